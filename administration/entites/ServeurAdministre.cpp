#include "administration/entites/ServeurAdministre.h"

#include "administration/entites/Chaines_Entites.h"
#include "administration/entites/ExceptionsASAuthentification.h"
#include "administration/entites/GestionOptionsDynamiques.h"
#include "administration/entites/MoteurAffichageAS.h"
#include "comm/interlocutor/InterfacesInterlocuteur.h"
#include "comm/interlocutor/UtilitaireInterlocuteursDistants.h"
#include "comm/services/Chaines_Services.h"
#include "comm/services/InvocateursMultiples.h"
#include "comm/services/ListeProxiesServicesInvocables.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/properties/AfficheurInformation.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "foundation/text/FragmentSgml.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/ActnList.h"
#include "system/crypto/Chiffreur.h"
#include "system/environnement/InformationApplication.h"
#include "system/windows/OutilsSysteme.h"
#include "users/connexion/GestionnaireLoginClient.h"
#include "users/login/SecretAuthentification.h"

namespace orv {

namespace {

// The eleven %s are filled by position in GetMessageInaccessible; adding or moving one means
// changing the argument list there too.
constexpr StringView kFormatInaccessible =
    u"<div style=\"font-size: 12px;\"><p style=\"font-weight: bold;\">%s</p><div>%s</div><ul><li>%s</li><li>%s</li>"
    u"<li>%s</li><li>%s</li><li><a href=\"%s\">%s</a></li></ul><div style=\"color: red;\" id=\"%s\" "
    u"title=\"%s\">%s</div></div>";
// The group of the entities' main actions.
constexpr int kGroupeActionEntite = 42;
constexpr StringView kIdErreurConnexion = u"IDErreurConnexion";
// The version label's full form.
constexpr uint32_t kLibelleVersionComplet = 4;

// Splits on CR LF and returns at least one line: "a\r\nb" finds the break at 1, restarts at 3 and
// gives "a" and "b". An empty text gives one empty line, and a final break gives a last empty
// line.
std::vector<String> Lignes(StringView ATexte) {
  std::vector<String> lignes;
  size_t debut = 0;
  for (;;) {
    size_t fin = ATexte.find(u"\r\n", debut);
    lignes.emplace_back(ATexte.substr(debut, fin == StringView::npos ? StringView::npos : fin - debut));
    if (fin == StringView::npos) return lignes;
    debut = fin + 2;
  }
}

String NomPays(TypePaysDistribution APays) {
  return GetEnumName(InfoTypeDe(static_cast<TypePaysDistribution*>(nullptr)), APays);
}

}  // namespace

void DeclarerInterfacesServeurAdministre() {
  DeclarerInterfaceInvocable<IAbonneGestionServeurAdministre>();
  DeclarerInterfaceInvocable<IAbonneEvenementLoginServeurAdministre>();
}

template <class I>
TAbonnesServeur<I>::TAbonnesServeur()
    : FInvocateur(Interroger<IInvocateurMultiple>(
          TInvocateurMultiple::CreerPour(InfoServiceInvocable<I>(), geiPoursuivre, nullptr))) {}

// The constructor's template body is in this source file, so other units can link only against the
// instantiations made here: a new subscriber interface needs its own line.
template class TAbonnesServeur<IAbonneGestionServeurAdministre>;
template class TAbonnesServeur<IAbonneEvenementLoginServeurAdministre>;

// Both outputs are set in every case. A state other than stopped or in service has no diode, and
// its label depends on whether the server is local.
void DiodeEtLibelleEtat(TypeEtatServeurAdministre AEtat, bool ALocal, String& ADiode, String& ALibelle) {
  switch (AEtat) {
    case ESA_Arrete:
      ADiode = u"DiodeRouge";
      ALibelle = RS_EtatArrete;
      return;
    case ESA_EnService:
      ADiode = u"DiodeVerte";
      ALibelle = RS_EtatEnService;
      return;
    default: ADiode.clear(); ALibelle = ALocal ? RS_EtatEteint : RS_EtatInaccessible;
  }
}

// ---- TConditionAttenteTraitementDiffere

TConditionAttenteTraitementDiffere::TConditionAttenteTraitementDiffere(const Ref<IGestionTraitementDiffere>& AGestion,
                                                                       SourceTickCount AHorloge)
    : TObjetInterfacable(true),
      FGestion(AGestion),
      FHorloge(AHorloge ? AHorloge : LireTickCount),
      FLimite(FHorloge() + kDelaiMs) {}

// The wait ends when the application stops, when deferred work is pending, or when the time limit
// has passed. The comparison is strict: with a limit of 1000, tick 1000 still waits and tick 1001
// ends it. A null manager leaves the two other conditions.
bool TConditionAttenteTraitementDiffere::EstAtteinte(bool AArretApplication, bool /*ATraitementAutorise*/) {
  // Latched: once reached, the condition stays reached even if the pending work has gone by the
  // next call.
  if (!FTerminee) {
    FTerminee = AArretApplication || (FGestion && FGestion->ExisteTraitementsEnAttente()) || FHorloge() > FLimite;
  }
  return FTerminee;
}

// ---- TTraitementDiffereMiseAJour

TTraitementDiffereMiseAJour::TTraitementDiffereMiseAJour(const TypeVersion& AVersion,
                                                         const Ref<IClientSvcMaj>& AClientMaj, bool ACompatible)
    : TTraitementDiffere(true), FVersion(AVersion), FClientMaj(AClientMaj), FCompatible(ACompatible) {}

TypeEtatTraitementDiffere TTraitementDiffereMiseAJour::GetEtatExecution(bool AApplicationTerminee) {
  // Kept for Executer, which receives no argument and must not start an installation while the
  // application is closing.
  FApplicationTerminee = AApplicationTerminee;
  return TTraitementDiffere::GetEtatExecution(AApplicationTerminee);
}

bool TTraitementDiffereMiseAJour::Executer() {
  if (!FClientMaj) return true;
  // The best version may have risen since this task was queued. A task for version 3 finds 4
  // recorded, 4 <= 3 is false, and it installs nothing, leaving the work to the task queued for 4.
  if (FClientMaj->GetMeilleureVersion() <= FVersion && !FApplicationTerminee) {
    Ref<IClientSvcMajSecondaire> installeur = Interroger<IClientSvcMajSecondaire>(FClientMaj);
    if (installeur) installeur->InstallerVersion(FVersion, FCompatible, true);
  }
  return true;
}

// ---- TGestionServeurAdministre

TGestionServeurAdministre::TGestionServeurAdministre(
    const Ref<IVerrouillageAdministrationAuthentification>& AVerrouillage,
    const Ref<IGestionTraitementDiffere>& AGestionTraitementDiffere,
    const Ref<IInformationApplication>& AInformationApplicationConsole, bool ACreationSuperAdministrateurPermise,
    StringView AIcone, StringView AIcone64, TypeGenreApplicationKerbel AGenreApplication, const Ref<IAttente>& AAttente,
    SourceTickCount AHorloge)
    : TEntiteAdministrable(AVerrouillage, AGestionTraitementDiffere, AIcone, AIcone64, AHorloge),
      FAttente(AAttente),
      FCreationSuperAdministrateurPermise(ACreationSuperAdministrateurPermise),
      FInformationApplicationConsole(AInformationApplicationConsole) {
  FLocal = false;
  FVerrouille = true;
  FDossierSpecial = nullptr;
  FEstAdministrateurWindows = UtilisateurEstAdministrateur();

  // The two notifiers come first because the session manager receives them at its creation.
  FNotifieurChangementSession = Creer<TNotifieurChangementSession>();
  FNotifieurEventImpactantSession = Creer<TNotifieurEventImpactantSession>();
  FGestionSessions = Creer<TGestionSessionsUtilisateurs>(AInformationApplicationConsole, CreerGestionSessionCourante(),
                                                         FNotifieurChangementSession, FNotifieurEventImpactantSession,
                                                         0, nullptr, nullptr);

  FPaysDistribution = AInformationApplicationConsole->GetPaysDistribution();
  FVersionCourte = AInformationApplicationConsole->GetVersion().VersionCourte();

  // The reference for VerifierCompatibilite: everything is copied from the console's own
  // information except the application genre, which is the expected server's.
  FInformationApplicationServeur = Creer<TInformationApplication>(
      true, AInformationApplicationConsole->GetIdentifiant(), AInformationApplicationConsole->GetProduit(),
      AGenreApplication, AInformationApplicationConsole->GetVersion(),
      AInformationApplicationConsole->GetArchitecture(), AInformationApplicationConsole->GetPaysDistribution(),
      AInformationApplicationConsole->GetEnvironnement());
  // Until the server's own details are applied, the displayed information is this same reference
  // object. Later updates replace FInformationApplication and leave FInformationApplicationServeur
  // as it was.
  FInformationApplication = FInformationApplicationServeur;
}

TGestionServeurAdministre::~TGestionServeurAdministre() {
  // An exception leaving a destructor would end the program, so failures to hide windows or to
  // stop sessions are absorbed here.
  try {
    FermerProgressions();
  } catch (...) {
    // A window that cannot be hidden goes with its reference below all the same.
  }
  FProgressions.clear();
  // The action's handlers capture this object, so the action is destroyed before the sessions are
  // taken down.
  FAction.reset();
  if (FGestionSessions) {
    try {
      FGestionSessions->Arreter();
    } catch (...) {
      // A session that fails to close goes with the manager all the same.
    }
    // Outside the try above, so the manager is emptied whether or not Arreter succeeded.
    FGestionSessions->Vider();
    FGestionSessions = nullptr;
  }
}

void TGestionServeurAdministre::AfterConstruction() {
  TEntiteAdministrable::AfterConstruction();
  DeclarerFabriquesSessions();
  // The returned pointer is dropped on purpose: the entity owns the extension.
  TGestionActualisationMoteurAffichage::Creer(*this);
  // Created without an owner component, so the unique_ptr alone decides when the action is
  // destroyed.
  FAction = std::make_unique<TAction>(nullptr);
  FAction->SetGroupIndex(kGroupeActionEntite);
  FAction->OnUpdate = [this](TComponent&) { MettreAJourAction(); };
  FAction->OnExecute = [this](TComponent&) { ExecuterAction(); };
}

std::unique_ptr<TGestionOptionsDynamiques> TGestionServeurAdministre::CreerGestionOptionsDynamiques() {
  return nullptr;
}

// Null for any role, in which case VerifierReponseAuthentification has no channel to encrypt.
Ref<IInterlocuteur> TGestionServeurAdministre::GetInterlocuteurDeRole(int32_t /*ARoles*/) { return nullptr; }

void TGestionServeurAdministre::GetDiodeEtLibelle(String& ADiode, String& ALibelle) {
  DiodeEtLibelleEtat(GetEtat(), FLocal, ADiode, ALibelle);
}

// Unlocking changes just the flag. Locking also tells the subscribers, closes the client session
// and forgets the remembered login, in that order, so subscribers hear of the logout before this
// method closes the session. Locking twice repeats all of it.
void TGestionServeurAdministre::SetVerrouille(bool AVerrouille) {
  // Set before the notification, so a subscriber that reads the state sees it already locked.
  FVerrouille = AVerrouille;
  if (!AVerrouille) return;
  FAbonnesLogin.Notifier([](IAbonneEvenementLoginServeurAdministre& AAbonne) { AAbonne.SurDeLogin(true); });
  if (FGestionSessions) FGestionSessions->FermerSessionCouranteCliente();
  // Without this, ReAuthentifier could log in again after a lock with no action from the user.
  FLoginMemorise = TypeLoginOffusque();
  FMotDePasseMemorise = TypeMotDePasseOffusque();
}

String TGestionServeurAdministre::GetMessageInaccessible() {
  if (FLocal) return String(RS_ServiceLocalArrete);
  std::vector<String> lignes = Lignes(RS_ListeVerificationsServeurInaccessible);
  for (String& ligne : lignes) ligne = EchapperCaracteresHtml(ligne, false);
  // The identifier comes from files other programs write: it goes into attributes, where a double
  // quote would end them.
  String identifiant = EchapperCaracteresHtml(FIdentifiant, true);
  return Format(kFormatInaccessible, {RS_ServeurInaccessible, lignes[0], lignes[1], lignes[2], lignes[3], lignes[4],
                                      identifiant, lignes[5], kIdErreurConnexion, identifiant, lignes[6]});
}

String TGestionServeurAdministre::GetLibelleVersion(uint32_t AFormat) {
  bool complet = false;
  bool autre = false;
  GetOptionsLibelleVersion(complet, autre);
  // The full form is added to the flags the caller passed; it does not replace them.
  if (complet) AFormat |= kLibelleVersionComplet;
  return FInformationApplication ? FInformationApplication->LibelleVersion(4, AFormat) : String();
}

void TGestionServeurAdministre::SurChangementsLibelles(StringView ANom, StringView ADescriptif) {
  // Repeated refreshes with the same labels notify nobody. Past this test both fields are stored
  // first, so subscribers read the new pair.
  if (ANom == StringView(FNom) && ADescriptif == StringView(FDescriptif)) return;
  FNom = String(ANom);
  FDescriptif = String(ADescriptif);
  FAbonnes.Notifier([this](IAbonneGestionServeurAdministre& AAbonne) { AAbonne.SurModificationLibelles(this); });
}

// Selects a tab only when none is current and the server is not off, so it does not take over an
// existing choice. An unknown identifier does nothing; a known but inaccessible tab is replaced by
// the first accessible one in index order, if there is one.
void TGestionServeurAdministre::SelectionnerOnglet(StringView AIdentifiant) {
  TCollectionAffichage* onglets = CollectionAffichage();
  if (onglets == nullptr || onglets->ObjetAffichageCourant() != nullptr || EstEteint()) return;
  TObjetAffichage* onglet = onglets->GetItemFromID(AIdentifiant);
  if (onglet == nullptr) return;
  if (!onglet->EstAccessible()) {
    onglet = nullptr;
    for (int32_t i = 0; i < onglets->Nombre() && onglet == nullptr; ++i) {
      TObjetAffichage* candidat = onglets->GetItemFromIndex(i);
      if (candidat->EstAccessible()) onglet = candidat;
    }
    if (onglet == nullptr) return;
  }
  // While locked, the collection is set directly, without going through the tab control. Once
  // unlocked the control makes the selection, and without a control nothing is selected.
  if (FVerrouille) {
    onglets->SetObjetAffichageCourant(onglet);
  } else if (FControleAffichage != nullptr) {
    FControleAffichage->SelectionnerOnglet(onglet);
  }
}

// Stops the server in a fixed order: refreshes are cut and the tabs emptied and disabled, then
// comes the wait, then the stop request. The console is locked last, whatever happened before.
// Refreshes are not switched on again here.
void TGestionServeurAdministre::ArreterApplication() {
  SetActualisationActive(false);
  if (CollectionAffichage() != nullptr) CollectionAffichage()->SetObjetAffichageCourant(nullptr);
  try {
    if (FControleAffichage != nullptr) {
      FControleAffichage->SetActif(false);
      FControleAffichage->Rafraichir(true);
    }
    // The wait ends early once deferred work is pending; kDelaiMs bounds it both in the condition
    // and in the call. Without a wait object the stop request follows at once.
    if (FAttente) {
      FAttente->Attendre(Creer<TConditionAttenteTraitementDiffere>(FGestionTraitementDiffere, Horloge()),
                         TConditionAttenteTraitementDiffere::kDelaiMs);
    }
    GetService<IServiceAdministrationApplicatifServeur>()->StopperApplication();
  } catch (...) {
    // A server that cannot be told leaves the console as locked as one that stopped.
  }
  // A second try block, so that locking is attempted even when the stop request failed, and its
  // own failure does not reach the caller.
  try {
    if (FVerrouillage) FVerrouillage->SetVerrouille(true);
  } catch (...) {
  }
}

void TGestionServeurAdministre::SaisirLibelles() {
  if (!Deverrouiller()) return;
  const Ref<ISaisieLibellesServeurAdministre> fiche = FenetreServeurAdministre<ISaisieLibellesServeurAdministre>();
  if (!fiche) return;
  // The form edits copies, so a cancelled entry leaves the entity's labels as they were.
  String nom = FNom;
  String descriptif = FDescriptif;
  if (!fiche->Saisir(RS_SaisieLibellesServeur, nom, descriptif)) return;
  try {
    // The fields are not changed here even on success: the server gets the new labels and a
    // refresh is requested. If the call fails, the refresh is skipped and the error is shown.
    GetService<IServiceAdministrationApplicatifServeur>()->AffecterLibelles(nom, descriptif);
    DemanderActualisation(true, 0, 0);
  } catch (const Exception& E) {
    AfficherErreur(E.Message());
  }
}

void TGestionServeurAdministre::AjouterProgression(const Guid& AId, const Ref<IProgression>& AProgression) {
  // A second progression under the same identifier replaces the first without hiding it.
  FProgressions[AId] = AProgression;
}

// Drops the reference without hiding the window; an unknown identifier is ignored.
void TGestionServeurAdministre::RetirerProgression(const Guid& AId) { FProgressions.erase(AId); }

bool TGestionServeurAdministre::TryGetProgression(const Guid& AId, Ref<IProgression>& AProgression) const {
  auto trouve = FProgressions.find(AId);
  // An entry holding a null reference counts as not found, so a true result guarantees a usable
  // progression.
  AProgression = trouve == FProgressions.end() ? nullptr : trouve->second;
  return static_cast<bool>(AProgression);
}

// Hides the windows but leaves the entries in the map. Masquer must not lead to RetirerProgression
// for the entry being visited, as erasing it would invalidate the loop's iterator.
void TGestionServeurAdministre::FermerProgressions() {
  std::exception_ptr erreur;
  for (auto& [id, progression] : FProgressions) {
    if (!progression) continue;
    try {
      progression->Masquer();
    } catch (...) {
      // The other windows are hidden all the same; the first error is passed on.
      if (!erreur) erreur = std::current_exception();
    }
  }
  if (erreur) std::rethrow_exception(erreur);
}

// Null when no factory is available, so the caller must test the result. AForcerLocal shows the
// console machine's files even for a remote server.
Ref<IGUIChoixFichier> TGestionServeurAdministre::ChoisirFichier(bool AForcerLocal, TOpenOptions AOptions) {
  if (FLocal || AForcerLocal) {
    const Ref<IFabriqueChoixFichiersLocaux> fabrique = FenetreServeurAdministre<IFabriqueChoixFichiersLocaux>();
    return fabrique ? fabrique->ChoixFichier(AOptions) : nullptr;
  }
  const Ref<IFabriqueChoixFichiersADistance> fabrique = FenetreServeurAdministre<IFabriqueChoixFichiersADistance>();
  if (!fabrique) return nullptr;
  // The remote file service is requested only at this point, once a factory is known to exist, so
  // a console without windows does not ask for it.
  return fabrique->ChoixFichier(GetService<IServiceSystemeFichiersADistance>(), FAttente, AOptions);
}

Ref<IGUIChoixRepertoire> TGestionServeurAdministre::ChoisirRepertoire(bool AForcerLocal, TOpenOptions AOptions) {
  if (FLocal || AForcerLocal) {
    const Ref<IFabriqueChoixFichiersLocaux> fabrique = FenetreServeurAdministre<IFabriqueChoixFichiersLocaux>();
    return fabrique ? fabrique->ChoixRepertoire(AOptions) : nullptr;
  }
  const Ref<IFabriqueChoixFichiersADistance> fabrique = FenetreServeurAdministre<IFabriqueChoixFichiersADistance>();
  if (!fabrique) return nullptr;
  return fabrique->ChoixRepertoire(GetService<IServiceSystemeFichiersADistance>(), FAttente, AOptions);
}

bool TGestionServeurAdministre::TryGetDroitAdministration(Ref<IDroitAdministrationServeur>& ADroit) {
  // Cleared first, so that every false return leaves the output null.
  ADroit = nullptr;
  if (!FGestionSessions) return false;
  const Ref<IAccesseurLectureSessionCourante> accesseur = FGestionSessions->GetAccesseurSessionCourante();
  const Ref<ISessionUtilisateur> session = accesseur ? accesseur->GetSessionCourante() : nullptr;
  // An invalidated session has no rights left.
  if (!session || !session->EstValide()) return false;
  Ref<IInterface> droit;
  if (!session->TryGetExtension(IDroitAdministrationServeur::IID, droit) || !droit) return false;
  ADroit = Interroger<IDroitAdministrationServeur>(droit);
  return static_cast<bool>(ADroit);
}

// Does not return: it throws with the service's GUID in the message.
void TGestionServeurAdministre::LeverServiceNonRecense(const Guid& AGuid) {
  throw EProxyNonRecense_GraveNePasIgnorer(Format(RS_ServiceNonRecense, {AGuid.ToString()}));
}

// Compatible means same product, same genre and equal versions once both have gone through the
// same TypeVersion construction. The result is recorded through NoterCompatibiliteServeur in both
// cases, while FDerniereErreur is written only on a refusal.
bool TGestionServeurAdministre::VerifierCompatibilite(const Ref<IInformationApplication>& AInfoServeur) {
  bool compatible = false;
  IInformationApplication& attendue = *FInformationApplicationServeur;
  if (AInfoServeur->GetProduit() == attendue.GetProduit() && AInfoServeur->GetGenre() == attendue.GetGenre()) {
    TypeVersion console(attendue.GetVersion(), 2, true);
    TypeVersion serveur(AInfoServeur->GetVersion(), 2, true);
    int32_t comparaison = TypeVersion::Comparer(console, serveur);
    compatible = comparaison == 0;
    // A console older than the server stops reconnecting. A newer console, or a different product
    // or genre, is refused as well but leaves reconnection as it was.
    if (comparaison < 0) ActiverReconnexion(false);
  }
  // An update is considered for remote servers only, and even when the two are compatible, since
  // this test compares the full versions.
  if (!FLocal) {
    Ref<IClientSvcMaj> client = ClientMiseAJour();
    if (client && client->GetMeilleureVersion() < AInfoServeur->GetVersion()) {
      // Recorded before queuing, so one version is queued once: with 3 as best and a server at 4,
      // the best becomes 4 and a task is queued; the next check finds 4 < 4 false.
      client->SetMeilleureVersion(AInfoServeur->GetVersion());
      FGestionTraitementDiffere->Ajouter(
          Creer<TTraitementDiffereMiseAJour>(AInfoServeur->GetVersion(), client, compatible), true);
    }
  }
  if (!compatible) FDerniereErreur = TexteIncompatibilite(*AInfoServeur);
  NoterCompatibiliteServeur(compatible);
  return compatible;
}

String TGestionServeurAdministre::TexteIncompatibilite(IInformationApplication& AInfoServeur) {
  String texte = Format(RS_ApplicationsIncompatibles_SS,
                        {FInformationApplicationConsole->LibelleVersion(4, kLibelleVersionNomApplication),
                         AInfoServeur.LibelleVersion(4, kLibelleVersionNomApplication)});
  TypePaysDistribution paysConsole = FInformationApplicationConsole->GetPaysDistribution();
  TypePaysDistribution paysServeur = AInfoServeur.GetPaysDistribution();
  // The distribution country is not part of the compatibility test; the extra line informs the
  // user and is not what caused the refusal.
  if (paysConsole != paysServeur) {
    texte += u"\r\n";
    texte += Format(RS_PaysDistributionDifferents_SS, {NomPays(paysConsole), NomPays(paysServeur)});
  }
  return texte;
}

void TGestionServeurAdministre::MettreAJourInformationApplication(const TypeVersion& AVersion, uint8_t APlateforme,
                                                                  uint8_t APays) {
  // The new object is built from the current one, changing the version, platform and country. Its
  // values are read before AppliquerInformationApplication replaces the reference that keeps it
  // alive.
  IInformationApplication& actuelle = *FInformationApplication;
  AppliquerInformationApplication(Creer<TInformationApplication>(
      true, actuelle.GetIdentifiant(), actuelle.GetProduit(), actuelle.GetGenre(), AVersion, APlateforme,
      static_cast<TypePaysDistribution>(APays), actuelle.GetEnvironnement()));
}

// The stop action's label is derived from the information, so a replacement must pass through here
// for the two to stay in step.
void TGestionServeurAdministre::AppliquerInformationApplication(const Ref<IInformationApplication>& AInfo) {
  FInformationApplication = AInfo;
  FLibelleActionArret = Format(RS_ArreterApplication_S, {AInfo->LibelleVersion(4, kLibelleVersionNomApplication)});
}

// ---- The console's login on the server

namespace {

// The role of the server application's interlocutor: its channel takes the login's key.
constexpr int32_t kRoleApplicationServeurAuthentifiee = 0x100;

// Overwrites a clear secret when the scope ends.
struct TEffaceurTexte {
  // A reference, so the eraser must be declared after its text: locals are destroyed in reverse
  // order, and the text still exists when it is wiped.
  String& Texte;
  ~TEffaceurTexte() { EffacerChaine(Texte); }
};

// Size alone is not enough: bytes that cannot be decoded, or that decode to an empty text, count
// as empty too. The clear copy is wiped before returning.
bool TexteVide(const TValeurOffusquee& AValeur) {
  if (AValeur.Taille() == 0) return true;
  String clair;
  if (!TryDesoffusquerChaine(AValeur.Octets(), clair)) return true;
  const bool vide = clair.empty();
  EffacerChaine(clair);
  return vide;
}

}  // namespace

void TGestionServeurAdministre::MemoriserLoginMotDePasse(StringView ALogin, StringView AMotDePasse) {
  FLoginMemorise = TypeLoginOffusque::Create(ALogin);
  FMotDePasseMemorise = TypeMotDePasseOffusque::Create(AMotDePasse);
}

// Hands the remembered pair out once: after a success both are replaced by empty texts, so a
// second call returns false until MemoriserLoginMotDePasse is called again. On false both outputs
// are empty. The clear texts returned are the caller's to wipe.
bool TGestionServeurAdministre::ReprendreLoginMotDePasse(String& ALogin, String& AMotDePasse) {
  EffacerChaine(ALogin);
  EffacerChaine(AMotDePasse);
  if (TexteVide(FLoginMemorise.ValeurOffusquee) || TexteVide(FMotDePasseMemorise.ValeurOffusquee)) return false;
  ALogin = FLoginMemorise.ValeurEnClair();
  AMotDePasse = FMotDePasseMemorise.ValeurEnClair();
  MemoriserLoginMotDePasse(u"", u"");
  return true;
}

// True means the user must log in. False means no interactive login is needed: either a token was
// obtained, or there is no authentication service and both outputs are untouched. The outputs are
// written only after SeLoguer accepts.
bool TGestionServeurAdministre::AuthentifierAutomatiquement(bool ACasHeberge, TypeJetonLogin& AJeton,
                                                            uint32_t& AIdentUtilisateur) {
  Ref<IServiceASAuthentification> service;
  if (!TryGetServiceAuthentification(service)) return false;
  TBytes donneesOpaques;
  // Outside the try: a failure of this call goes up to the caller instead of falling back to the
  // interactive login.
  const TBytes reponse = service->AuthentificationNecessaire(ACasHeberge, donneesOpaques);
  if (reponse.empty()) return true;
  try {
    // The key is a machine setting provisioned with the servers: without it the server's answer
    // cannot be checked, and the user logs in.
    const TBytes cleOffusquee = CleAuthentificationAutomatiqueOffusquee();
    if (cleOffusquee.empty()) return true;
    Ref<IChiffreur> chiffreur;
    {
      TBytes cle = DesoffusquerOctets(cleOffusquee);
      // The clear key is wiped at the end of this block, as soon as the cipher exists, and also if
      // creating the cipher raises.
      TEffaceurOctets effaceur{cle};
      chiffreur = CreerChiffreurAes(cle, TBytes());
    }
    uint32_t ident = 0;
    bool creation = false;
    VerifierReponseAuthentification(*chiffreur, reponse, ident, creation);
    // Credentials remembered from an earlier user login must not be reused by ReAuthentifier after
    // an automatic one.
    MemoriserLoginMotDePasse(u"", u"");
    TypeJetonLogin jeton;
    String refus;
    if (!service->SeLoguer(donneesOpaques, jeton, refus)) {
      AfficherInformation(refus);
      return true;
    }
    AJeton = jeton;
    AIdentUtilisateur = ident;
    return false;
  } catch (const Exception&) {
    // A server whose answer cannot be read is not trusted without the user: the interactive
    // login follows, and reports it if it happens again.
    return true;
  }
}

// Proves knowledge of the password without passing it to the service: the calls below carry the
// login's digest, then the opaque data encrypted with a cipher derived from the login and the
// password's digest. The same opaque data ties the calls of one attempt together. Any failure
// throws, and the outputs are written only at the very end.
void TGestionServeurAdministre::Authentifier(StringView ALogin, StringView AMotDePasse, TypeJetonLogin& AJeton,
                                             uint32_t& AIdentUtilisateur) {
  const Ref<IServiceASAuthentification> service = GetService<IServiceASAuthentification>();
  TBytes donneesOpaques = service->InitialiserLogin();
  if (donneesOpaques.empty()) throw Exception(String(RS_DemandeAuthentificationRejetee));
  const TypeLoginOffusque login = TypeLoginOffusque::Create(ALogin);
  // Must precede the password's digest: the answer brings the random value that goes into it and
  // the comparison modes for both login and password.
  const TypeReponseIdentificationASUtilisateur identification =
      service->IdentifierUtilisateur(donneesOpaques, CalculerEmpreinteLoginOffusquee(login).Octets());
  const TypeMotDePasseOffusque empreinte = CalculerEmpreinteMotDePasse(
      TypeMotDePasseOffusque::Create(AMotDePasse), identification.AleaPourEmpreinteMotDePasse,
      !identification.ModeComparaisonMotDePasse.EstVide());
  const Ref<IChiffreur> chiffreur = CreerChiffreurDefi(login, identification.ModeComparaisonLogin, empreinte);
  const TBytes defi = chiffreur->ChiffrerOctets(donneesOpaques);
  const TBytes reponse = service->AuthentifierUtilisateur(donneesOpaques, defi);
  // An empty answer is a refusal, with no text from the server to show; a refusal from SeLoguer
  // carries its own.
  if (reponse.empty()) throw ESAEchecAuthentification(String());
  uint32_t ident = 0;
  bool creation = false;
  // The server's answer is checked with the same cipher before SeLoguer asks for a token, so the
  // check works in both directions.
  VerifierReponseAuthentification(*chiffreur, reponse, ident, creation);
  TypeJetonLogin jeton;
  String refus;
  if (!service->SeLoguer(donneesOpaques, jeton, refus)) throw ESAEchecAuthentification(refus);
  AJeton = jeton;
  AIdentUtilisateur = ident;
}

void TGestionServeurAdministre::VerifierReponseAuthentification(IChiffreur& AChiffreur, const TBytes& AReponse,
                                                                uint32_t& AIdentUtilisateur, bool& ANecessiteCreation) {
  TypeReponseAuthentificationASUtilisateur reponse;
  // Declared after the answer it refers to, so the secret is wiped on every way out, including the
  // exceptions below.
  TEffaceurOctets effaceurSecret{reponse.SecretChiffrement};
  {
    TBytes clair;
    TEffaceurOctets effaceurClair{clair};
    // A failed decryption and an unreadable content raise the same error, before any output is
    // written.
    if (!AChiffreur.TryDechiffrerOctets(AReponse, clair) || !LireReponseAuthentificationAS(clair, reponse))
      throw Exception(String(RS_ServeurCompromis));
  }
  AIdentUtilisateur = reponse.IdentUtilisateur;
  ANecessiteCreation = reponse.NecessiteCreationSuperAdministrateur;
  // The channel takes the key here, before the callers go on to SeLoguer. Without an interlocutor
  // the step is skipped.
  if (const Ref<IInterlocuteur> interlocuteur = GetInterlocuteurDeRole(kRoleApplicationServeurAuthentifiee))
    ChiffrerCanal(interlocuteur, reponse.SecretChiffrement);
}

// Asks until the account is created or the user cancels; false means cancelled or no form
// available. Errors while fetching the password options go up, whereas those of the creation are
// shown and the form comes back.
bool TGestionServeurAdministre::CreerSuperAdministrateur(TypeLoginOffusque& ALogin) {
  const Ref<IServiceASGestionUtilisateurs> service = GetService<IServiceASGestionUtilisateurs>();
  int32_t tailleMin = 0;
  TypeOptionsGenerationMotDePasse options;
  service->RecupererOptionsGenerationMotDePasse(tailleMin, options);
  const Ref<IFormulaireCreationUtilisateurAS> formulaire = FenetreServeurAdministre<IFormulaireCreationUtilisateurAS>();
  if (!formulaire) return false;
  for (;;) {
    String nom;
    String prenom;
    String login;
    String motDePasse;
    // Declared inside the loop, so each attempt starts with blank fields and the previous login
    // and password are wiped first.
    TEffaceurTexte effaceurLogin{login};
    TEffaceurTexte effaceurMotDePasse{motDePasse};
    if (!formulaire->SaisirUtilisateur(RS_TitreNouvelUser, RS_Explication, options, tailleMin, FInformationApplication,
                                       nom, prenom, login, motDePasse))
      return false;
    try {
      service->CreerPremierSuperAdministrateur(nom, prenom, TypeLoginOffusque::Create(login),
                                               TypeMotDePasseOffusque::Create(motDePasse));
      // Lets a following ReAuthentifier log in with the new account without asking for the
      // password again.
      MemoriserLoginMotDePasse(login, motDePasse);
      ALogin = TypeLoginOffusque::Create(login);
      return true;
    } catch (const Exception& e) {
      AfficherErreur(e.Message());
    }
  }
}

// Replaces the current session by logging in with the remembered pair, which this consumes. With
// nothing remembered it locks at once, before touching the refresh or the session.
void TGestionServeurAdministre::ReAuthentifier(TypeJetonLogin& AJeton, uint32_t& AIdentUtilisateur, bool ANotifier) {
  String login;
  String motDePasse;
  TEffaceurTexte effaceurLogin{login};
  TEffaceurTexte effaceurMotDePasse{motDePasse};
  if (!ReprendreLoginMotDePasse(login, motDePasse)) {
    if (FVerrouillage) FVerrouillage->AppliquerVerrouillage(true);
    return;
  }
  // Refreshes are suspended while the old session is closed and the new one is not yet open; they
  // resume below after a success or a caught failure.
  SetActualisationActive(false);
  if (FGestionSessions) FGestionSessions->FermerSessionCouranteCliente();
  bool echec = false;
  try {
    Authentifier(login, motDePasse, AJeton, AIdentUtilisateur);
    // The notification is inside the try, so an exception it lets through counts as a failed login
    // and locks the console, although AJeton and AIdentUtilisateur are already set.
    if (ANotifier) {
      const TypeLoginOffusque loginOffusque = TypeLoginOffusque::Create(login);
      const TypeJetonLogin jeton = AJeton;
      const uint32_t ident = AIdentUtilisateur;
      FAbonnesLogin.Notifier([&](IAbonneEvenementLoginServeurAdministre& AAbonne) {
        AAbonne.SurReussiteLogin(loginOffusque, jeton, ident);
      });
    }
  } catch (const Exception&) {
    echec = true;
  }
  SetActualisationActive(true);
  // The lock comes after the refresh has resumed, so the refresh is not left suspended by a failed
  // login.
  if (echec && FVerrouillage) FVerrouillage->AppliquerVerrouillage(true);
}

}  // namespace orv
