/*
 * Owns the master configuration, keeps it in step with its file and with the system's proxy
 * settings, and runs the treatments handed to it. Callers work on copies: Modifier applies a
 * change to the master only if the copy's revision is current, then refreshes the copy.
 * FSectionCritique guards the master and the list of treatments, and FEvenement wakes the thread
 * after a change. The thread then steps the treatments and writes the file if the revision differs
 * from the last one read or written. It ends once a stop is asked and no treatment is left.
 */
#include "system/proxyconfig/ThreadConfigClientsHttp.h"

#include "foundation/properties/RestrictionsApiWindows.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/win/Sid.h"
#include "system/windows/DroitsWindows.h"
#include "system/windows/ErreursWindows.h"
#include "system/windows/OutilsSysteme.h"

namespace orv {

namespace {

// The system settings are looked at only when a wait of 10 s runs out with nothing to do, so 50 s
// is the shortest interval between two of these checks, not an exact period.
constexpr int32_t kDelaiAttenteConfigHttpMs = 10000;
constexpr uint64_t kPeriodeConfigSystemeMs = 50000;
// Octal mode: read and write for the owner and the group, nothing for others.
constexpr uint32_t kModeFichierConfigHttp = 0660;

// The product's users group, -1 when the system does not know it.
int64_t GroupeFichierConfigHttp() {
  // The result is wider than a gid so that -1 cannot be mistaken for a real group.
  uint32_t gid = 0;
  if (GidDeGroupe(UTF8Encode(GroupeUtilisateursProduit()), gid) != 0) return -1;
  return gid;
}

// A name with a slash is an address, not a server name. Callers check before Modifier, so a
// refused name changes nothing. An empty name passes.
void VerifierNomServeurConfigHttp(StringView ANom) {
  if (ANom.find(u'/') != StringView::npos) throw Exception(String(RS_NomServeurAvecBarreOblique));
}

// The file name is later appended directly to this folder: "/a/b" becomes "/a/b/", and an empty
// folder becomes "/".
String AvecSeparateurFinalConfigHttp(StringView ADossier) {
  String dossier(ADossier);
  if (dossier.empty() || dossier.back() != u'/') dossier += u'/';
  return dossier;
}

}  // namespace

TThreadConfigClientsHttp::TThreadConfigClientsHttp(StringView ANomDossierFichierConfig, StringView AUserAgent,
                                                   TOuvertureParametresConfigClientsHttp AOuvrirFichier)
    : TKBThread(nullptr, true),
      FNomDossierASurveiller(AvecSeparateurFinalConfigHttp(ANomDossierFichierConfig)),
      FOuvrirFichier(std::move(AOuvrirFichier)) {
  // Every wake-up of the thread, the stop included, goes through this event, so the construction
  // fails without it.
  if (int code = FEvenement.Creer()) throw CreerExceptionErreurWindowsRes(RS_ErreurInterne_DSS, code, u"CreateEvent");
  const TypeRestrictionsApiWindows& restrictions = RestrictionsApiWindows();
  FConfig.SetUserAgent(AUserAgent);
  FConfig.SetUtiliserVersionsTLSDuSysteme(restrictions.UtiliserVersionsTLSDuSysteme);
  FConfig.SetSansSupportTls1_3(restrictions.WinhttpSansSupportTls1_3);
  FConfig.AjouterExceptionProxiesConnue(u"127.0.0.1");
  FConfig.AjouterExceptionProxiesConnue(u"localhost");
  // The WinHTTP notation for server names without a dot.
  FConfig.AjouterExceptionProxiesConnue(u"<local>");
  FConfig.AjouterUrlTest(ReglageSysteme(kReglageUrlTestParDefaut1, kUrlTestParDefaut1));
  FConfig.AjouterUrlTest(ReglageSysteme(kReglageUrlTestParDefaut2, kUrlTestParDefaut2));
}

TThreadConfigClientsHttp::~TThreadConfigClientsHttp() {
  // The body uses the fields: it ends before they go.
  DemanderArret();
  // Can take as long as the treatments still in progress, since the thread does not stop before
  // they are complete.
  WaitFor();
}

void TThreadConfigClientsHttp::SignalerEvenement() { FEvenement.Signaler(); }

// The treatment is in the list before the signal, so the woken thread finds it; the lock is
// released first so that the thread can take it at once.
void TThreadConfigClientsHttp::AjouterTraitement(const Ref<ITraitementConfigClientsHttp>& ATraitement) {
  {
    std::lock_guard verrou(FSectionCritique);
    FTraitementsEnCours.push_back(ATraitement);
  }
  SignalerEvenement();
}

void TThreadConfigClientsHttp::DemanderArret() {
  // Set before the signal and read with the matching acquire in TraiterEvenement, so the thread
  // woken by it sees the request.
  FArretDemande.store(true, std::memory_order_release);
  SignalerEvenement();
}

// True when AConfig was replaced by a newer copy. The system settings are read before the
// comparison because they may themselves move the master's revision.
bool TThreadConfigClientsHttp::VerifierChangementConfig(TypeConfigClientsHttp& AConfig, bool AVerifierConfigSysteme) {
  std::lock_guard verrou(FSectionCritique);
  if (AVerifierConfigSysteme) RelireConfigSysteme();
  if (AConfig.FRevision == FConfig.FRevision) return false;
  AConfig = FConfig.Dupliquer();
  return true;
}

// True means that AConfig was replaced, not that the change was made. With a copy at revision 5
// and a master at 7, nothing is applied and the copy becomes 7: the caller must decide again from
// fresh values. With both at 7 and a change that moves the master to 8, the copy becomes 8. If the
// change leaves the revision at 7, the result is false.
bool TThreadConfigClientsHttp::Modifier(TypeConfigClientsHttp& AConfig,
                                        const TModificationConfigClientsHttp& AModification) {
  bool rafraichie = false;
  {
    std::lock_guard verrou(FSectionCritique);
    if (AConfig.FRevision != FConfig.FRevision) {
      AConfig = FConfig.Dupliquer();
      return true;
    }
    // Runs under the lock, right after the revision check, so no other thread can change the
    // master between the two.
    AModification(FConfig);
    if (FConfig.FRevision != AConfig.FRevision) {
      AConfig = FConfig.Dupliquer();
      rafraichie = true;
    }
  }
  // Wakes the thread to write the file; if the revision did not move, it finds nothing to write.
  SignalerEvenement();
  return rafraichie;
}

// As in the methods below, the function may capture its arguments by reference because Modifier
// calls it before returning and does not keep it.
bool TThreadConfigClientsHttp::SetAnciennesVersionsTLS(bool AAnciennesVersionsTLS, TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig,
                  [&](TypeConfigClientsHttp& AMaitre) { AMaitre.SetAnciennesVersionsTLS(AAnciennesVersionsTLS); });
}

bool TThreadConfigClientsHttp::SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp AGenre,
                                                   TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& AMaitre) { AMaitre.SetGenreConfigProxy(AGenre); });
}

bool TThreadConfigClientsHttp::SetProxyHttpKerbel(StringView AProxy, TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& AMaitre) { AMaitre.SetProxyHttpKerbel(AProxy); });
}

bool TThreadConfigClientsHttp::SetProxyHttpsKerbel(StringView AProxy, TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& AMaitre) { AMaitre.SetProxyHttpsKerbel(AProxy); });
}

bool TThreadConfigClientsHttp::SetUrlConfigProxies(StringView AUrl, TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& AMaitre) { AMaitre.SetUrlConfigProxies(AUrl); });
}

bool TThreadConfigClientsHttp::SetTabExceptionsProxiesKerbel(const std::vector<String>& ATabExceptions,
                                                             TypeConfigClientsHttp& AConfig) {
  // Copied before the lock is taken, so the list applied is independent of AConfig and of the
  // master, whichever list the caller passed.
  const std::vector<String> exceptions = ATabExceptions;
  return Modifier(AConfig, [&](TypeConfigClientsHttp& AMaitre) { AMaitre.SetTabExceptionsProxiesKerbel(exceptions); });
}

bool TThreadConfigClientsHttp::AjouterProxyConnu(StringView AProxy, TypeConfigClientsHttp& AConfig) {
  VerifierNomServeurConfigHttp(AProxy);
  return Modifier(AConfig, [&](TypeConfigClientsHttp& AMaitre) { AMaitre.AjouterProxyConnu(AProxy); });
}

bool TThreadConfigClientsHttp::AjouterExceptionProxiesConnue(StringView AException, TypeConfigClientsHttp& AConfig) {
  VerifierNomServeurConfigHttp(AException);
  return Modifier(AConfig, [&](TypeConfigClientsHttp& AMaitre) { AMaitre.AjouterExceptionProxiesConnue(AException); });
}

// Only the new name is checked, so an old name that breaks the rule can still be renamed.
bool TThreadConfigClientsHttp::RenommerProxyConnu(StringView AAvant, StringView AApres,
                                                  TypeConfigClientsHttp& AConfig) {
  VerifierNomServeurConfigHttp(AApres);
  return Modifier(AConfig, [&](TypeConfigClientsHttp& AMaitre) {
    // Both steps are one modification, so no other thread sees the list between them. Removing
    // first matters when the two names are the same: in the other order the name would disappear.
    AMaitre.SupprimerProxyConnu(AAvant);
    AMaitre.AjouterProxyConnu(AApres);
  });
}

bool TThreadConfigClientsHttp::RenommerExceptionProxiesConnue(StringView AAvant, StringView AApres,
                                                              TypeConfigClientsHttp& AConfig) {
  VerifierNomServeurConfigHttp(AApres);
  return Modifier(AConfig, [&](TypeConfigClientsHttp& AMaitre) {
    AMaitre.SupprimerExceptionProxiesConnue(AAvant);
    AMaitre.AjouterExceptionProxiesConnue(AApres);
  });
}

// The whole list is handled under one revision check: with an outdated copy, none of the proxies
// is removed.
bool TThreadConfigClientsHttp::SupprimerTabProxiesConnus(const std::vector<String>& ATabProxies,
                                                         TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& AMaitre) {
    for (const String& proxy : ATabProxies) AMaitre.SupprimerProxyConnu(proxy);
  });
}

bool TThreadConfigClientsHttp::SupprimerTabExceptionsProxiesConnues(const std::vector<String>& ATabExceptions,
                                                                    TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& AMaitre) {
    for (const String& exception : ATabExceptions) AMaitre.SupprimerExceptionProxiesConnue(exception);
  });
}

// No check for slashes here or for test addresses: these are full addresses, which contain them.
bool TThreadConfigClientsHttp::AjouterUrlConfigProxiesConnue(StringView AUrl, TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& AMaitre) { AMaitre.AjouterUrlConfigProxiesConnue(AUrl); });
}

bool TThreadConfigClientsHttp::AjouterUrlTest(StringView AUrl, TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& AMaitre) { AMaitre.AjouterUrlTest(AUrl); });
}

bool TThreadConfigClientsHttp::RenommerUrlConfigProxiesConnue(StringView AAvant, StringView AApres,
                                                              TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& AMaitre) {
    AMaitre.SupprimerUrlConfigProxiesConnue(AAvant);
    AMaitre.AjouterUrlConfigProxiesConnue(AApres);
  });
}

bool TThreadConfigClientsHttp::RenommerUrlTest(StringView AAvant, StringView AApres, TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& AMaitre) {
    AMaitre.SupprimerUrlTest(AAvant);
    AMaitre.AjouterUrlTest(AApres);
  });
}

bool TThreadConfigClientsHttp::SupprimerTabUrlConfigProxiesConnues(const std::vector<String>& ATabUrl,
                                                                   TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& AMaitre) {
    for (const String& url : ATabUrl) AMaitre.SupprimerUrlConfigProxiesConnue(url);
  });
}

bool TThreadConfigClientsHttp::SupprimerTabUrlTest(const std::vector<String>& ATabUrl, TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& AMaitre) {
    for (const String& url : ATabUrl) AMaitre.SupprimerUrlTest(url);
  });
}

// Makes the product's own proxy settings those of the system, then follows the system.
bool TThreadConfigClientsHttp::CopierConfigKerbelVersConfigSysteme(TypeConfigClientsHttp& AConfig) {
  return Modifier(AConfig, [&](TypeConfigClientsHttp& AMaitre) {
    TypeInfoProxyHttp::SetConfigProxyParDefaut(AMaitre.ConstruireInfoProxyDeGenre(gcpConfigKerbel));
    // Read back under the same lock, so that the master already holds the new system settings when
    // its kind changes. Otherwise it would use the old ones until the next periodic check.
    RelireConfigSysteme();
    AMaitre.SetGenreConfigProxy(gcpConfigSysteme);
  });
}

bool TThreadConfigClientsHttp::AppliquerPropositionModifConfig(
    const TypePropositionModifConfigClientsHttp& AProposition, TypeConfigClientsHttp& AConfig) {
  const TypePropositionModifConfigClientsHttp proposition = AProposition.Dupliquer();
  return Modifier(AConfig, [&](TypeConfigClientsHttp& AMaitre) { AMaitre.AppliquerPropositionModif(proposition); });
}

// Called by workers as well as other threads. When it fails, a non-zero ASchemaRetenu names the
// scheme for which credentials are lacking.
bool TThreadConfigClientsHttp::TryGetInfoAuthProxy(StringView AProxy, uint32_t ASchemas, uint32_t APremierSchema,
                                                   uint32_t& ASchemaRetenu, TypeInfoAuthHttp& AInfoAuth) {
  bool resultat = false;
  bool deplacee = false;
  {
    std::lock_guard verrou(FSectionCritique);
    // The search itself may change the master; comparing revisions detects this, and the thread is
    // then woken to save it.
    const int32_t revision = FConfig.FRevision;
    resultat = FConfig.TryGetInfoAuthProxy(AProxy, ASchemas, APremierSchema, ASchemaRetenu, AInfoAuth);
    deplacee = FConfig.FRevision != revision;
  }
  if (deplacee) SignalerEvenement();
  return resultat;
}

// The credentials are saved with the configuration, hence the signal; it is sent once the lock is
// released.
void TThreadConfigClientsHttp::SetInfoAuthProxy(StringView AProxy, const TypeInfoAuthHttp& AInfoAuth) {
  {
    std::lock_guard verrou(FSectionCritique);
    FConfig.SetInfoAuthProxy(AProxy, AInfoAuth.Dupliquer());
  }
  SignalerEvenement();
}

std::vector<String> TThreadConfigClientsHttp::GetTabProxiesAvecInfoAuth() {
  std::lock_guard verrou(FSectionCritique);
  return FConfig.GetTabProxiesAvecInfoAuth();
}

void TThreadConfigClientsHttp::SupprimerInfoAuthDeProxies(const std::vector<String>& ATabProxies) {
  bool deplacee = false;
  {
    std::lock_guard verrou(FSectionCritique);
    const int32_t revision = FConfig.FRevision;
    // Proxies without credentials are no obstacle: the thread is woken only if the revision moved
    // in the end.
    for (const String& proxy : ATabProxies) FConfig.SupprimerInfoAuthDeProxy(proxy);
    deplacee = FConfig.FRevision != revision;
  }
  if (deplacee) SignalerEvenement();
}

// --- The thread ---

void TThreadConfigClientsHttp::DoTerminate() {
  TKBThread::DoTerminate();
  // Set before the waiters are woken, so that they find the thread marked as ended when they look.
  FTermine.store(true, std::memory_order_release);
  // Nobody would otherwise wake those who wait for a treatment that will never complete.
  std::lock_guard verrou(FSectionCritique);
  // Treatments can remain here when the body ended by an exception, since a normal stop waits for
  // the list to be empty.
  for (const Ref<ITraitementConfigClientsHttp>& traitement : FTraitementsEnCours)
    if (auto* base = dynamic_cast<TTraitementConfigClientsHttp*>(traitement.get())) base->ReveillerAttente();
}

// The caller must hold FSectionCritique. Unchanged settings return early, so the periodic check
// neither touches the master nor wakes the thread for nothing.
void TThreadConfigClientsHttp::RelireConfigSysteme() {
  const TypeInfoProxyHttp info = TypeInfoProxyHttp::GetConfigProxyParDefaut();
  if (info == FInfoProxyParDefautSysteme) return;
  FInfoProxyParDefautSysteme = info;
  FConfig.AffecterInfoProxySysteme(info);
  SignalerEvenement();
}

// Removes the names with a slash that a file may contain although the methods for adding refuse
// them. The caller must hold FSectionCritique and have set FRevisionDerniereEcriture first: the
// removals then count as unsaved changes and the cleaned lists get written.
void TThreadConfigClientsHttp::Nettoyer() {
  const int32_t revision = FConfig.FRevision;
  // Copies: the removals change the lists walked.
  for (const String& proxy : std::vector<String>(FConfig.FTabProxiesConnus))
    if (proxy.find(u'/') != String::npos) FConfig.SupprimerProxyConnu(proxy);
  for (const String& exception : std::vector<String>(FConfig.FTabExceptionsProxiesConnues))
    if (exception.find(u'/') != String::npos) FConfig.SupprimerExceptionProxiesConnue(exception);
  if (FConfig.FRevision != revision) SignalerEvenement();
}

void TThreadConfigClientsHttp::TraiterModifExterne(const Ref<IPersistanceParametresApplicatif>& APersistance) {
  // Read outside the lock, so that file access does not hold up the threads using the master.
  APersistance->LireFichier();
  {
    std::lock_guard verrou(FSectionCritique);
    FConfig.LireXml(APersistance->GetNodeRoot());
    RelireConfigSysteme();
    // Marks what was just read as already saved; without this the thread would write the file back
    // after each outside change. It must come before Nettoyer, whose removals do have to be
    // written.
    FRevisionDerniereEcriture = FConfig.FRevision;
    Nettoyer();
  }
  ReveillerControleur();
}

// One pass of work, entirely under the lock, so a treatment's step has to be short and must not
// wait for a thread that needs the master. The result tells the caller to write the file, which it
// does after the lock is released.
bool TThreadConfigClientsHttp::TraiterEvenement(const Ref<IPersistanceParametresApplicatifPartages>& APersistance,
                                                bool& AFin) {
  std::lock_guard verrou(FSectionCritique);
  // A copy, because completed treatments are erased from the list during the walk; its references
  // also keep them alive until the end of the pass.
  const std::vector<Ref<ITraitementConfigClientsHttp>> traitements = FTraitementsEnCours;
  for (const Ref<ITraitementConfigClientsHttp>& traitement : traitements) {
    traitement->Traiter(FConfig);
    if (traitement->EstAcheve()) std::erase(FTraitementsEnCours, traitement);
  }
  bool ecrire = false;
  // After the steps, so that the changes they made to the master are saved in the same pass.
  if (FRevisionDerniereEcriture != FConfig.FRevision) {
    FConfig.EcrireXml(APersistance->GetNodeRoot());
    FRevisionDerniereEcriture = FConfig.FRevision;
    ecrire = true;
  }
  // A stop request alone is not enough: the loop goes on until the last treatment is complete, so
  // those waiting for one get their result.
  AFin = FArretDemande.load(std::memory_order_acquire) && FTraitementsEnCours.empty();
  return ecrire;
}

// Loads the file, reports the end of the initialisation, then waits in turn for events, changes in
// the folder and time-outs.
void TThreadConfigClientsHttp::Execute() {
  Ref<IPersistanceParametresApplicatifPartages> persistance =
      FOuvrirFichier(FNomDossierASurveiller + String(kNomFichierConfigClientsHttp));
  // Proxy passwords are in the file: never more than the product's users may read it.
  persistance->SetDroitsFichier(kModeFichierConfigHttp, GroupeFichierConfigHttp());
  persistance->SetTraitementModifExterne(
      Ref<ITraitementModifExternePersistanceApplicatif>(Creer<TTraitementModifExterneConfigClientsHttp>(true, *this)));
  // Runs on every way out, exceptions included. The handler refers to this thread, so it is
  // detached before the file object is released.
  struct TLiberationFichierConfigHttp {
    Ref<IPersistanceParametresApplicatifPartages>& Persistance;
    ~TLiberationFichierConfigHttp() {
      Persistance->SetTraitementModifExterne(nullptr);
      Persistance = nullptr;
    }
  } liberation{persistance};

  {
    // The first reading follows the same order as an outside change: file, system settings,
    // revision noted as saved, then the clean-up.
    std::lock_guard verrou(FSectionCritique);
    FConfig.LireXml(persistance->GetNodeRoot());
    RelireConfigSysteme();
    FProchaineVerificationSysteme = LireTickCount() + kPeriodeConfigSystemeMs;
    FRevisionDerniereEcriture = FConfig.FRevision;
    Nettoyer();
  }
  // Comes after the loading, so whoever waits for it finds the master filled from the file and the
  // system.
  SignalerFinInitialisation();

  TSurveillanceDossier surveillance;
  StringView appel;
  // The whole folder is watched: name changes cover a file replaced by renaming, last-write
  // changes a file rewritten in place.
  if (int code = surveillance.Ouvrir(FNomDossierASurveiller,
                                     FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE, appel))
    throw CreerExceptionErreurWindowsRes(RS_ErreurInterne_DSS, code, u"FindFirstChangeNotification");
  // The file was read before the watch began; this check catches a change made in between, which
  // no notification would report.
  persistance->VerifierModifExterne();

  for (bool fin = false; !fin;) {
    int code = 0;
    switch (surveillance.Attendre(FEvenement, code, appel, kDelaiAttenteConfigHttpMs)) {
      // This is the wake-up by FEvenement, not necessarily the end: TraiterEvenement decides that
      // through fin.
      case TypeReveilSurveillance::rsFin:
        if (TraiterEvenement(persistance, fin)) {
          // Done without the lock; the controller is woken afterwards, once the file holds the new
          // state.
          persistance->EcrireFichier();
          ReveillerControleur();
        }
        break;
      case TypeReveilSurveillance::rsModification: persistance->VerifierModifExterne(); break;
      case TypeReveilSurveillance::rsDelaiEcoule: {
        std::lock_guard verrou(FSectionCritique);
        const uint64_t maintenant = LireTickCount();
        if (maintenant >= FProchaineVerificationSysteme) {
          // Counted from now rather than from the missed time, so a long busy spell is followed by
          // one check, not several.
          FProchaineVerificationSysteme = maintenant + kPeriodeConfigSystemeMs;
          RelireConfigSysteme();
        }
        break;
      }
      case TypeReveilSurveillance::rsEchec:
        // Ends the loop and the thread. The wait is reported under the name of the Windows
        // function corresponding to the call that failed.
        throw CreerExceptionErreurWindowsRes(
            RS_ErreurInterne_DSS, code, appel == u"poll" ? u"WaitForMultipleObjects" : u"FindNextChangeNotification");
    }
  }
}

}  // namespace orv
