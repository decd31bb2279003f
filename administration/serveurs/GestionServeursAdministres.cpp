/*
 * Registers the servers a console administers and keeps that set in step with its source, which is
 * the command line, the active remote list or the machine-wide list of installed servers. Entities
 * enter FEntites through Enregistrer and leave it through Retirer; subscribers are told by the
 * callers of those two, after a registration and before a removal. FPersistance exists only in
 * local mode, so testing it for null doubles as the mode test. Remote additions and user removals
 * pass through deferred treatments that check again, when they run, that their target still makes
 * sense. After ArreterGestionServeurs, FArretee turns late reloads and queued additions into
 * no-ops.
 */
#include "administration/serveurs/GestionServeursAdministres.h"

#include <algorithm>

#include "administration/serveurs/Chaines_Serveurs.h"
#include "administration/serveurs/GestionSignalementServeursAdministrables.h"
#include "comm/channels/ResolutionNom.h"
#include "comm/services/InvocateursMultiples.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "foundation/serialisation/Progression.h"
#include "foundation/text/KBPath.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Processus.h"
#include "platform/win/Ressources.h"
#include "platform/win/Systeme.h"
#include "system/environnement/InformationApplication.h"

namespace orv {
namespace {

// A service of the application, nil when the application has none.
template <Interface I>
Ref<I> ServiceApplication() {
  return TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<I>(true);
}

// One pause of the launch loop: over once AAttenteMs have gone by on the clock, or when the
// application stops.
class TConditionPauseLancement : public TObjetInterfacable, public IConditionFinDAttente {
  ORV_CLASSE(TConditionPauseLancement, TObjetInterfacable, IConditionFinDAttente)
public:
  // The end tick is fixed at construction, so each pause needs a new condition. Built at tick 1000
  // for 200 ms, it is met from tick 1200 on; reused for the next pause, it would be met at once.
  TConditionPauseLancement(SourceTickCount AHorloge, int64_t AAttenteMs)
      : TObjetInterfacable(true), FHorloge(AHorloge), FFin(AHorloge() + static_cast<uint64_t>(AAttenteMs)) {}
  bool EstAtteinte(bool AArretApplication, bool) override { return AArretApplication || FHorloge() >= FFin; }

private:
  SourceTickCount FHorloge;
  uint64_t FFin;
};

// The folder of an executable's path: up to and including its last separator.
String DossierExecutable(StringView AChemin) {
  // Only '/' counts as a separator. "/opt/app/serveur" gives "/opt/app/", and a bare "serveur"
  // gives an empty string.
  const size_t p = AChemin.find_last_of(u'/');
  return p == StringView::npos ? String() : String(AChemin.substr(0, p + 1));
}

}  // namespace

String NomBaseTubesSignalement(IInformationApplication& AInformation) {
  const TypeVersion version = AInformation.GetVersion();
  return Format(u"\\\\.\\pipe\\Kerbel\\%s\\%s\\%s\\%d.%d.%d",
                {AInformation.GetIdentifiant(), AInformation.GetCodeGenre(),
                 CodePays(AInformation.GetPaysDistribution()), static_cast<int64_t>(version.GetNumeroOuZero(0)),
                 static_cast<int64_t>(version.GetNumeroOuZero(1)), static_cast<int64_t>(version.GetNumeroOuZero(2))});
}

Ref<TFabriqueConnecteursClientsSockets> CreerFabriqueSocket(StringView AAdresse, uint16_t APort, String& AErreur) {
  // Cleared first because callers read an empty AErreur as success; a message left from an earlier
  // call would look like a failure.
  AErreur.clear();
  sockaddr_storage adresse{};
  try {
    // No AI_PASSIVE: the address is one to connect to, never to listen on.
    const std::vector<sockaddr_storage> adresses =
        ResoudreNom(AAdresse, IntToStr(APort), 0, kFamilleNonPrecisee, kTypeSocketFlux, 0);
    // Inside the try as well, so an Exception raised while choosing the address is reported
    // through AErreur like one from the resolver.
    adresse = ChoisirAdresseIPv4DePreference(adresses);
  } catch (const Exception& E) {
    AErreur = E.Message();
    adresse = sockaddr_storage{};
  }
  return Creer<TFabriqueConnecteursClientsSockets>(adresse);
}

// ---- TAbonneListeServeursAdministresADistance

void TAbonneListeServeursAdministresADistance::SurAjoutServeurAdministreADistance(const String& AIdentifiant) {
  // FGestion is null once the registry has detached this subscriber; a notification that still
  // arrives after that is dropped.
  if (FGestion) FGestion->TraiterAjoutServeurADistance(AIdentifiant);
}

// Handled at once, unlike an addition, which is queued.
void TAbonneListeServeursAdministresADistance::SurModificationServeurAdministreADistance(const String& AIdentifiant) {
  if (FGestion) FGestion->TraiterModificationServeurADistance(AIdentifiant);
}

// Also handled at once: the registry's entity is freed before this call returns, so whoever
// removed the entry from the list must not use the entity afterwards.
void TAbonneListeServeursAdministresADistance::SurSuppressionServeurAdministreADistance(const String& AIdentifiant) {
  if (FGestion) FGestion->TraiterSuppressionServeurADistance(AIdentifiant);
}

// ---- TGestionServeursAdministres

TGestionServeursAdministres::TGestionServeursAdministres(
    const Ref<IInstanciateurGestionServeurAdministre>& AInstanciateur, StringView ANomBaseTubes,
    int32_t ANombreMaximumServeurs, StringView ATitreMenuAjoutServeur, StringView AMessageConfirmationAjoutServeur,
    StringView AMessageConfirmationSuppressionServeurSansSWin,
    StringView AMessageConfirmationSuppressionServeurAvecSWin,
    const TypeInfosAdministrationADistance& AInfosAdministrationADistance,
    const Ref<IListeServeursAdministresADistance>& AListeServeursADistance,
    const Ref<IGestionTraitementDiffere>& AGestionTraitementDiffere,
    const Ref<IInformationApplication>& AInformationApplication, const Ref<IAttente>& AAttente,
    const Ref<IDossierSpecial>& ADossierSpecial, const Ref<IRefJsonObject>& ADescription, std::string ADossierTubes,
    SourceTickCount AHorloge, String AExecutableConsole)
    : TObjetInterfacable(true),
      FInformationApplication(AInformationApplication),
      FAttente(AAttente),
      FDossierSpecial(ADossierSpecial),
      FInstanciateur(AInstanciateur),
      FListeServeursADistance(AListeServeursADistance),
      FGestionTraitementDiffere(AGestionTraitementDiffere),
      FInfosAdministrationADistance(AInfosAdministrationADistance),
      FNombreMaximumServeurs(ANombreMaximumServeurs),
      FTitreMenuAjoutServeur(ATitreMenuAjoutServeur),
      FMessageConfirmationAjoutServeur(AMessageConfirmationAjoutServeur),
      FMessageConfirmationSuppressionServeurSansSWin(AMessageConfirmationSuppressionServeurSansSWin),
      FMessageConfirmationSuppressionServeurAvecSWin(AMessageConfirmationSuppressionServeurAvecSWin),
      FAbonnes(Interroger<IInvocateurMultiple>(TInvocateurMultiple::CreerPour(
          InfoServiceInvocable<IAbonneGestionServeursAdministres>(), geiPoursuivre, nullptr))),
      FDescription(ADescription),
      FDossierTubes(std::move(ADossierTubes)),
      FHorloge(AHorloge ? AHorloge : LireTickCount),
      FExecutableConsole(AExecutableConsole.empty() ? CheminExecutable() : std::move(AExecutableConsole)) {
  // The mode is settled here for the signal side: the persistence and the signal manager are
  // created together or not at all. ModeADistance, by contrast, asks the list again on each call.
  if (!FInfosAdministrationADistance.Active_MonoServeur && !ModeADistance()) {
    FPersistance = std::make_unique<TPersistanceInfosServeursAdministres>(FInformationApplication, *FDossierSpecial,
                                                                          FInformationApplication->GetCodeGenre());
    FGestionSignalement = Creer<TGestionSignalementServeursAdministrables>(
        this, FGestionTraitementDiffere, ANomBaseTubes, FAttente, FDescription, FDossierTubes);
  }
  // Created in every mode but subscribed only when there is a list. It holds a plain pointer to
  // this registry, so it must be detached before the registry goes.
  FAbonneListe = Creer<TAbonneListeServeursAdministresADistance>(this);
  if (FListeServeursADistance)
    FListeServeursADistance->GetInvocateurAbonnes()->Ajouter(
        Ref<IInterface>(static_cast<IAbonneListeServeursAdministresADistance*>(FAbonneListe.get())), false);
}

// Covers a registry destroyed without an explicit stop. After an earlier stop, the entities, the
// list subscriber and the signal manager are already gone, and those steps find nothing to do.
TGestionServeursAdministres::~TGestionServeursAdministres() {
  ArreterGestionServeurs();
  FPersistance.reset();
}

bool TGestionServeursAdministres::ModeADistance() {
  return FListeServeursADistance && FListeServeursADistance->GetActive();
}

IAbonneGestionServeursAdministres& TGestionServeursAdministres::Diffuseur() {
  // The broadcaster lives as long as the invoker, which the registry holds.
  return *Interroger<IAbonneGestionServeursAdministres>(FAbonnes->GetDiffuseur());
}

void TGestionServeursAdministres::NotifierAjout(TGestionServeurAdministre* AServeur) {
  Diffuseur().SurAjoutServeur(AServeur);
}

void TGestionServeursAdministres::NotifierSuppression(TGestionServeurAdministre* AServeur) {
  Diffuseur().SurSuppressionServeur(AServeur);
}

// The vector is a snapshot in registration order, but its pointers are borrowed: each is valid
// only until Retirer frees that entity.
std::vector<TGestionServeurAdministreSignale*> TGestionServeursAdministres::GetServeurs() {
  std::vector<TGestionServeurAdministreSignale*> serveurs;
  serveurs.reserve(FEntites.size());
  for (const TypeEntite& entite : FEntites) serveurs.push_back(entite.second.get());
  return serveurs;
}

// The returned pointer survives later registrations, because FEntites holds each entity through a
// unique_ptr and only the pairs move when the vector grows.
TGestionServeurAdministreSignale* TGestionServeursAdministres::GetServeur(StringView AIdentifiant) {
  for (const TypeEntite& entite : FEntites)
    if (entite.first == AIdentifiant) return entite.second.get();
  return nullptr;
}

TGestionServeurAdministreSignale* TGestionServeursAdministres::Enregistrer(
    StringView AIdentifiant, std::unique_ptr<TGestionServeurAdministreSignale> AEntite) {
  // The check comes before the insertion, so a refused duplicate leaves the registered entity and
  // the order of FEntites untouched.
  if (ExisteServeur(AIdentifiant)) {
    LibererEntite(AEntite);
    throw EListError(String(SGenericDuplicateItem));
  }
  FEntites.emplace_back(String(AIdentifiant), std::move(AEntite));
  return FEntites.back().second.get();
}

// Tells no subscriber. Callers that must announce the removal call NotifierSuppression first,
// while the entity is still registered and usable.
void TGestionServeursAdministres::Retirer(StringView AIdentifiant) {
  const auto it = std::find_if(FEntites.begin(), FEntites.end(),
                               [&](const TypeEntite& AEntite) { return AEntite.first == AIdentifiant; });
  if (it == FEntites.end()) return;
  // The entity is taken out of FEntites before it is freed, so code that runs during the release
  // cannot find a half-destroyed entity through GetServeur or GetServeurs.
  std::unique_ptr<TGestionServeurAdministreSignale> entite = std::move(it->second);
  FEntites.erase(it);
  LibererEntite(entite);
}

Ref<IFabriqueConnecteursServicesCommunication> TGestionServeursAdministres::FabriqueTube(StringView ANomTube) {
  return Ref<IFabriqueConnecteursServicesCommunication>(
      Creer<TFabriqueConnecteursClientsTubesNommes>(ANomTube, FDossierTubes).get());
}

void TGestionServeursAdministres::DemarrerGestionServeurs(std::unique_ptr<TEntiteAdministrable> AEntite) {
  if (FEntiteInstanciateur) LibererEntite(std::move(FEntiteInstanciateur));
  FEntiteInstanciateur = std::move(AEntite);
  // The command line is tested first and so wins over an active remote list. Its address must
  // resolve: otherwise the error is shown and the application is asked to end, as there would be
  // no server to administer.
  if (FInfosAdministrationADistance.Active_MonoServeur) {
    if (!AjouterServeurADistance(FInfosAdministrationADistance.AdresseServeur,
                                 FInfosAdministrationADistance.PortServeur, kIdentifiantServeurLigneDeCommande, u"",
                                 u"", true)) {
      if (const Ref<IApplicationConsoleAS> application = ServiceApplication<IApplicationConsoleAS>())
        application->TerminerApplication();
    }
  } else if (ModeADistance()) {
    // Errors are not shown here: an entry whose address does not resolve still gets its entity,
    // carrying the error, and the loop goes on to the next one.
    for (const TypeServeurAdministreADistance& serveur : FListeServeursADistance->GetServeurs())
      AjouterServeurADistance(serveur.AdresseServeur, serveur.PortServeur, serveur.Identifiant, serveur.Nom,
                              serveur.Description, false);
  } else {
    // Silent, so these first entities are registered without SurAjoutServeur, whereas the two
    // remote branches announce each server they add.
    ChargerServeursSignales(true);
  }
}

bool TGestionServeursAdministres::AjouterServeurADistance(StringView AAdresse, uint16_t APort, StringView AIdentifiant,
                                                          StringView ANom, StringView ADescriptif,
                                                          bool AAfficherErreur) {
  String erreur;
  const Ref<TFabriqueConnecteursClientsSockets> fabrique = CreerFabriqueSocket(AAdresse, APort, erreur);
  // Leaves before anything is registered, so there is nothing to undo.
  if (AAfficherErreur && !erreur.empty()) {
    AfficherInformation(erreur, u"");
    return false;
  }
  // The entity is registered first, since a duplicate identifier raises here, then given its
  // address, labels and possible error. NotifierAjout comes last so that subscribers receive a
  // complete entity.
  TGestionServeurAdministreSignale* entite = Enregistrer(
      AIdentifiant,
      FInstanciateur->CreerGestionServeur(Ref<IFabriqueConnecteursServicesCommunication>(fabrique.get()), u""));
  entite->SetAdresse(AAdresse);
  entite->SetIdentifiant(AIdentifiant);
  entite->SurChangementsLibelles(ANom, ADescriptif);
  if (!erreur.empty()) entite->TraiterErreur(erreur);
  NotifierAjout(entite);
  return true;
}

// Each listed entry falls into one of four cases. Known with the console's version: refreshed and
// connected. Known with another version: removed. Unknown with the console's version: created.
// Unknown with another version: ignored. Only listed entries are visited, so a registered server
// that is absent from the list stays as it is.
void TGestionServeursAdministres::ChargerServeursSignales(bool ASilencieux) {
  if (!FPersistance || FArretee) return;
  const TypeInfosServeurs infos = FPersistance->GetInfosServeursAdministres();
  const TypeVersion versionConsole = FInformationApplication->GetVersion();
  for (const TypeInfosServeurAdministre& info : infos.InfosServeursSignales) {
    // Refers to the local copy of the list, not to FEntites, so the key stays valid after Retirer
    // has freed the entity.
    const String& cle = info.IdentifiantServiceWindows;
    const bool memeVersion = info.Version == versionConsole;
    if (TGestionServeurAdministreSignale* entite = GetServeur(cle)) {
      if (memeVersion) {
        entite->AffecterInfosServeur(info.Nom, info.Descriptif, info.CheminCompletExe);
        entite->MettreAJourInformationApplication(info.Version, info.Plateforme, info.PaysDistribution);
        // Subscribers hear of the signal after the information is refreshed and before Connecter
        // is called, so they read the new name and path.
        if (!ASilencieux)
          entite->Abonnes().Notifier(
              [entite](IAbonneGestionServeurAdministre& AAbonne) { AAbonne.SurSignalement(entite); });
        entite->Connecter();
      } else {
        // Announced before Retirer, which frees the entity that the subscribers receive.
        if (!ASilencieux) NotifierSuppression(entite);
        Retirer(cle);
      }
    } else if (memeVersion) {
      // Filled in completely before it is registered. The service identifier serves as both key
      // and identifier, which lets the next reading find this entity through GetServeur(cle).
      std::unique_ptr<TGestionServeurAdministreSignale> nouvelle =
          FInstanciateur->CreerGestionServeur(FabriqueTube(info.NomTubeNomme), info.GUID);
      nouvelle->SetIdentifiant(cle);
      nouvelle->SetIdentifiantServiceWindows(cle);
      nouvelle->AffecterInfosServeur(info.Nom, info.Descriptif, info.CheminCompletExe);
      nouvelle->MettreAJourInformationApplication(info.Version, info.Plateforme, info.PaysDistribution);
      TGestionServeurAdministreSignale* entite = Enregistrer(cle, std::move(nouvelle));
      if (!ASilencieux) NotifierAjout(entite);
    }
  }
}

void TGestionServeursAdministres::SupprimerServeur(TGestionServeurAdministre* AServeur, bool AConfirmer) {
  // Gives null for a null argument as well as for an entity of another type; in both cases nothing
  // is removed.
  auto* entite = dynamic_cast<TGestionServeurAdministreSignale*>(AServeur);
  if (entite == nullptr) return;
  if (ModeADistance()) {
    if (AConfirmer && PoserQuestionOuiNon(LoadResString(RS_ConfirmationSuppressionAdministrationADistance)) != mrYes)
      return;
    // The entity leaves when the list tells the removal.
    FListeServeursADistance->SupprimerServeur(entite->Identifiant());
    return;
  }
  const String service = entite->IdentifiantServiceWindows();
  const bool installe = entite->ServiceWindowsInstalle();
  if (AConfirmer) {
    // The question depends on whether a system service is installed, since accepting then deletes
    // that service too.
    const String& question =
        installe ? FMessageConfirmationSuppressionServeurAvecSWin : FMessageConfirmationSuppressionServeurSansSWin;
    if (PoserQuestionOuiNon(question) != mrYes) return;
  }
  // Without the configuration service, this step is skipped and the rest of the removal still
  // takes place.
  if (installe)
    if (const Ref<IConfigurationServicesWindows> configuration = ServiceApplication<IConfigurationServicesWindows>())
      configuration->GererServiceWindows(GASW_Suppression, service, nullptr, false, false);
  // The saved entry must go too, or the next ChargerServeursSignales would register the server
  // again. FPersistance is null for the command-line server, which has no such entry.
  if (FPersistance) FPersistance->SupprimerServeur(service);
  // Copied because Retirer takes a view and frees the entity the identifier comes from.
  const String cle = entite->Identifiant();
  NotifierSuppression(entite);
  Retirer(cle);
}

// The treatment holds a counted reference, so the registry is still alive when it runs, though it
// may have been stopped by then.
void TGestionServeursAdministres::TraiterAjoutServeurADistance(StringView AIdentifiant) {
  FGestionTraitementDiffere->Ajouter(
      Ref<ITraitementDiffere>(
          Creer<TTraitementDiffereAjoutServeurADistance>(Ref<TGestionServeursAdministres>(this), AIdentifiant).get()),
      true);
}

// If the same addition is queued twice, the second run finds the identifier registered and
// returns, where Enregistrer would raise EListError.
void TGestionServeursAdministres::AjouterServeurADistanceDeListe(StringView AIdentifiant) {
  // The entry may have left the list, or the registry stopped, since the addition was queued.
  if (FArretee || !FListeServeursADistance || ExisteServeur(AIdentifiant)) return;
  for (const TypeServeurAdministreADistance& serveur : FListeServeursADistance->GetServeurs())
    if (serveur.Identifiant == AIdentifiant) {
      AjouterServeurADistance(serveur.AdresseServeur, serveur.PortServeur, AIdentifiant, serveur.Nom,
                              serveur.Description, false);
      return;
    }
}

// Carries over the name and description only; the entity keeps the connector factory it was
// created with.
void TGestionServeursAdministres::TraiterModificationServeurADistance(StringView AIdentifiant) {
  TGestionServeurAdministreSignale* entite = GetServeur(AIdentifiant);
  // The addition may still be queued. Nothing is lost, because it reads the entry when it runs and
  // so picks up the new labels.
  if (entite == nullptr) return;
  const TypeServeurAdministreADistance serveur = FListeServeursADistance->GetServeur(AIdentifiant);
  entite->SurChangementsLibelles(serveur.Nom, serveur.Description);
}

void TGestionServeursAdministres::TraiterSuppressionServeurADistance(StringView AIdentifiant) {
  TGestionServeurAdministreSignale* entite = GetServeur(AIdentifiant);
  // Reached when the removal overtakes a queued addition; that addition then no longer finds the
  // entry in the list and adds nothing.
  if (entite == nullptr) return;
  NotifierSuppression(entite);
  Retirer(AIdentifiant);
}

// Among executables of the console's version and architecture, picks the one sharing the deepest
// folder with the console. For a console in /opt/app/console/, a server in /opt/app/serveur/ beats
// one in /opt/autre/. The result is empty when none qualifies or outside local mode.
String TGestionServeursAdministres::ChercherExecutableCompatible() {
  if (!FPersistance) return {};
  const TypeVersion version = FInformationApplication->GetVersion();
  const uint8_t architecture = FInformationApplication->GetArchitecture();
  String meilleur;
  String choisi;
  for (const TypeInfosExecutable& executable : FPersistance->GetInfosServeursAdministres().InfosExecutables) {
    // The list is open to every account: only a regular file this process may run is a candidate.
    if (executable.Version != version || static_cast<uint8_t>(executable.Plateforme) != architecture ||
        !EstFichierExecutable(executable.CheminCompletExe))
      continue;
    // Every path shares "/": a candidate whose only common folder with the console is the root
    // shares none, or any executable anywhere would do.
    String commun = TPath::RepertoireCommun(FExecutableConsole, DossierExecutable(executable.CheminCompletExe));
    if (commun == u"/") commun.clear();
    // The strict comparison settles two cases: on a tie the first listed executable stays, and an
    // empty common folder never beats the empty starting value, so such a candidate is rejected.
    // Length measures depth here because the common folders all lead to the same console path.
    if (commun.size() > meilleur.size()) {
      meilleur = commun;
      choisi = executable.CheminCompletExe;
    }
  }
  return choisi;
}

// Starts the server through a temporary entity that never enters FEntites, then waits for the real
// one. That one is registered by ChargerServeursSignales when the new server signals itself, and
// is recognised by the GUID given to the temporary entity.
void TGestionServeursAdministres::LancerServeurCompatible(StringView AGUID) {
  // An empty message means that no confirmation is asked.
  if (!FMessageConfirmationAjoutServeur.empty() && PoserQuestionOuiNon(FMessageConfirmationAjoutServeur) != mrYes)
    return;
  const String executable = ChercherExecutableCompatible();
  if (executable.empty()) {
    AfficherErreur(LoadResString(RS_AucunExecutableCompatible));
    return;
  }
  Ref<IProgression> progression;
  if (const Ref<IFabriqueProgression> fabrique = ServiceApplication<IFabriqueProgression>()) {
    progression =
        fabrique->CreerProgression(TKBPatienceOptions{KBPOInfinie}, LoadResString(RS_PatienceDemarrageApplication));
    if (progression) progression->Afficher();
  }
  const String guid = AGUID.empty() ? CreateGUID().ToString() : String(AGUID);
  std::unique_ptr<TGestionServeurAdministreSignale> temporaire =
      FInstanciateur->CreerGestionServeur(FabriqueTube(u""), guid);
  // Can be called twice: the first call clears progression and the second does nothing. This
  // happens when SaisirLibelles throws, since the catch block closes again.
  auto fermer = [&progression] {
    if (progression && progression->EstVisible()) progression->Masquer();
    progression = nullptr;
  };
  try {
    temporaire->AffecterInfosServeur(temporaire->Nom(), temporaire->Descriptif(), executable);
    temporaire->InstallerServiceWindows(true, false, true);
    // Computed after the installation, whose duration therefore does not count. From tick 10000
    // the limit is 25000, which allows about 75 pauses of 200 ms.
    const uint64_t limite = Maintenant() + kDelaiLancementServeurMs;
    do {
      // The wait is what lets the deferred start signals run and fill FEntites; a plain sleep
      // would block them on this same thread. The condition reads the same clock as the limit, so
      // both follow a substituted AHorloge.
      FAttente->Attendre(Creer<TConditionPauseLancement>(FHorloge, kPasAttenteLancementServeurMs),
                         kPasAttenteLancementServeurMs);
      // The scan restarts from the beginning after each wait, because entities may have been added
      // or removed meanwhile and no iterator would remain valid.
      for (const TypeEntite& entite : FEntites) {
        // GetServeur cannot be used, as local entities are keyed by service identifier and not by
        // GUID. An entity that is registered but still off does not count, and the wait goes on.
        if (entite.second->IdentifiantServeur() == guid && !entite.second->EstEteint()) {
          // The progress display is closed before SaisirLibelles, so it is not left showing during
          // that call.
          fermer();
          entite.second->SaisirLibelles();
          LibererEntite(temporaire);
          return;
        }
      }
    } while (Maintenant() <= limite && !FArretee);
  } catch (...) {
    fermer();
    LibererEntite(temporaire);
    throw;
  }
  // Reached when the limit has passed or the registry was stopped. The method ends without a
  // message, and only the temporary entity is freed.
  fermer();
  LibererEntite(temporaire);
}

bool TGestionServeursAdministres::AjoutServeurPossible() {
  if (FInfosAdministrationADistance.Active_MonoServeur || ModeADistance() || FNombreMaximumServeurs == 0) return false;
  // The cast keeps the comparison signed. With a maximum of 3, two servers allow another and three
  // do not; a negative maximum allows none, whereas compared as unsigned it would become huge and
  // allow any number.
  return static_cast<int64_t>(FEntites.size()) < FNombreMaximumServeurs;
}

TypeEtatServeurAdministre TGestionServeursAdministres::GetEtatServeur(StringView AIdentifiant) {
  TGestionServeurAdministreSignale* entite = GetServeur(AIdentifiant);
  // An unknown identifier is reported as off and without a service, so callers need not check that
  // it exists first.
  return entite ? entite->GetEtat() : ESA_EteintSansService;
}

// Entities are removed from the last registered to the first, without telling subscribers. Each
// key is copied before Retirer, which erases the pair that holds it.
void TGestionServeursAdministres::ArreterGestionServeurs() {
  if (FEntiteInstanciateur) LibererEntite(std::move(FEntiteInstanciateur));
  while (!FEntites.empty()) Retirer(String(FEntites.back().first));
  if (FAbonneListe) {
    // Detached before it is unsubscribed, so a notification arriving in between no longer reaches
    // the registry.
    FAbonneListe->Detacher();
    if (FListeServeursADistance)
      FListeServeursADistance->GetInvocateurAbonnes()->Retirer(
          Ref<IInterface>(static_cast<IAbonneListeServeursAdministresADistance*>(FAbonneListe.get())));
    FAbonneListe = nullptr;
  }
  // Stopped explicitly before the reference is dropped, since releasing the reference alone does
  // not end the manager if something else still holds it.
  if (FGestionSignalement) {
    FGestionSignalement->Arreter();
    FGestionSignalement = nullptr;
  }
  // From here on, reloads and queued additions return at once, and a launch loop still waiting
  // ends after its current pass.
  FArretee = true;
}

// ---- Deferred treatments

bool TTraitementDiffereAjoutServeurADistance::Executer() {
  FGestion->AjouterServeurADistanceDeListe(FIdentifiant);
  return true;
}

TTraitementDiffereSupprimerServeur::TTraitementDiffereSupprimerServeur(const Ref<IGestionServeursAdministres>& AGestion,
                                                                       TGestionServeurAdministre* AServeur,
                                                                       bool AConfirmer)
    : TTraitementDiffereAbonneEntiteAdministrable(AServeur), FGestion(AGestion), FConfirmer(AConfirmer) {}

bool TTraitementDiffereSupprimerServeur::Executer() {
  // A false result from the base means the entity went while the removal was queued. FEntite must
  // not be used then, and the treatment still returns true.
  if (!TTraitementDiffereAbonneEntiteAdministrable::Executer()) return true;
  // The confirmation, if requested, is asked here, when the treatment runs, and not when the
  // command was queued.
  FGestion->SupprimerServeur(dynamic_cast<TGestionServeurAdministre*>(FEntite), FConfirmer);
  return true;
}

}  // namespace orv
