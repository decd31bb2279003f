/*
 * Builds one data server's entity and turns the last readings of its extensions into what the
 * console shows. The connection and publication extensions feed LireEntreesEtatBandeau,
 * EtatBandeau reduces their flags to a number from 0 to 7, and the tabs, the diode, the texts and
 * the service action all derive from that number. EtatBandeau is more than a getter: it stores the
 * inputs and the state, and notifies the subscribers when the state changes. The main action goes
 * to the connection extension and the service action to the publication extension, while removal
 * is queued for the registry of servers.
 */
#include "administration/serveurov/GestionServeurAdministreServeurOV.h"

#include <utility>
#include <vector>

#include "administration/controleur/Chaines_Controleur.h"
#include "administration/entites/Chaines_Entites.h"
#include "administration/entites/GestionOptionsDynamiques.h"
#include "administration/extensions/GestionASAdministrationADistance.h"
#include "administration/extensions/GestionASArchivageEtSauvegarde.h"
#include "administration/extensions/GestionASConnexionServeur.h"
#include "administration/extensions/GestionASFichierBase.h"
#include "administration/extensions/GestionCacheParametresSecurite.h"
#include "administration/serveurov/Chaines_ServeurOV.h"
#include "administration/serveurov/FournisseurInfosFichierServeurOV.h"
#include "administration/serveurs/GestionServeursAdministres.h"
#include "administration/serveurs/ParametresServiceNTServeurOV.h"
#include "foundation/object/InterfaceExtensible.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Thread.h"
#include "platform/vcl/ActnList.h"
#include "platform/win/Ressources.h"
#include "shell/options/WrappersOptionsConsole.h"
#include "users/connexion/QuiUTI.h"

namespace orv {

namespace {

// The group of the system-service action, which the stop action joins.
constexpr int kGroupeActionsService = 41;

}  // namespace

// The order of the tests sets the priority. A planning in service wins over everything but a
// missing server or extension, so PublicationActive without Connecte gives 7 even while
// EnRecherche is true. Connecte then wins over EnRecherche, which wins over GUIDNonValide; a base
// loaded without a connection or a publication does not change the number, so with no other flag
// the result is 2.
uint8_t CalculerEtatBandeau(bool AConnecteAuServeur, const TypeEntreesEtatBandeau& AEntrees) {
  if (!AConnecteAuServeur || !AEntrees.ExtensionsPresentes) return 0;
  if (AEntrees.PublicationActive) return AEntrees.Connecte ? 6 : 7;
  if (AEntrees.Connecte) return AEntrees.BaseChargee ? 5 : 4;
  if (AEntrees.EnRecherche) return 3;
  if (AEntrees.GUIDNonValide) return 1;
  return 2;
}

// An identifier that matches none of the tests is active in every state, including 0. The
// connected users' tab needs a planning in service (6 or 7), whereas the publication and
// assignment tabs close at 7, when the controller link is down.
bool OngletServeurOVActif(StringView AIdentifiant, uint8_t AEtat, bool ABaseChargee) {
  if (AIdentifiant == kOngletParametresConnexion || AIdentifiant == kOngletUtilisateurs)
    return AEtat >= 4 && AEtat <= 6;
  if (AIdentifiant == kOngletUtilisateursConnectes) return AEtat == 6 || AEtat == 7;
  // A loaded base is enough by itself: in state 2 with ABaseChargee true this tab is active while
  // the publication tab is not.
  if (AIdentifiant == kOngletSauvegardeEtArchivage) return (AEtat >= 4 && AEtat <= 7) || ABaseChargee;
  return true;
}

namespace {

// The backups list's columns, which the windows register; nil without them (the roles without
// windows) or from another thread than the dictionary's.
Ref<IColonnesListeSauvegardes> ColonnesListeSauvegardes() {
  if (GetCurrentThreadId() != MainThreadID()) return nullptr;
  return TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IColonnesListeSauvegardes>(true);
}

// The data server's pictures: in the server bar and in the banner.
constexpr char16_t kIconeServeur[] = u"IconeServeur";
constexpr char16_t kIconeServeur64[] = u"IconeServeur64";

}  // namespace

// The base class is built first, then the two actions, then the extensions, each attached to this
// entity by its own Creer. The order of the extensions matters, because some of them read what an
// earlier one has set up.
TGestionServeurAdministreServeurOV::TGestionServeurAdministreServeurOV(
    const TypeContexteServeurOV& AContexte, const Ref<IFabriqueConnecteursServicesCommunication>& AFabriqueConnecteurs,
    StringView AIdentifiantServeur, const Ref<IVerrouillageAdministrationAuthentification>& AVerrouillage,
    const Ref<IPersistanceParametresApplicatif>& APersistance)
    // 1.
    : TGestionServeurAdministreSignaleOV(BaseUTIDifferee{}, AFabriqueConnecteurs, 1, AIdentifiantServeur, AVerrouillage,
                                         AContexte.GestionTraitementDiffere, AContexte.InformationApplication,
                                         AContexte.ClientSvcMajSecondaire, false, kIconeServeur, kIconeServeur64,
                                         GAI_ServeurDonnees, AContexte.Attente, AContexte.Description,
                                         AContexte.Horloge, AContexte.GestionnaireServices),
      // 2. (the wait service is kept by the entity itself)
      FSessionsHttp(AContexte.SessionsHttp) {
  // 3.
  ActionArreterApplication().SetGroupIndex(kGroupeActionsService);
  // 4.
  FActionService = std::make_unique<TAction>(nullptr);
  // Only a starting caption: MettreAJourActionService replaces it and sets the enabled flag at
  // each update of the action.
  FActionService->SetCaption(LoadResString(RS_MettreEnServicePlanning));
  FActionService->OnUpdate = [this](TComponent&) { MettreAJourActionService(); };
  FActionService->OnExecute = [this](TComponent&) { ExecuterActionService(); };
  FActionSupprimer = std::make_unique<TAction>(nullptr);
  FActionSupprimer->SetCaption(LoadResString(RS_SupprimerServeurPlanning));
  // This action has no OnUpdate, so its caption stays fixed and the conditions for removal are
  // checked when it runs.
  FActionSupprimer->OnExecute = [this](TComponent&) { ExecuterActionSupprimer(); };
  // 5.
  TGestionASFichierBase::Creer(*this, Ref<IFournisseurInfosFichier>(Creer<TFournisseurInfosFichierServeurOV>().get()));
  TGestionASPublicationServeurOV::Creer(static_cast<TGestionServeurAdministreSignale&>(*this));
  TGestionASConnexionServeurOV::Creer(static_cast<TGestionServeurAdministreSignale&>(*this));
  // Must come before the display settings below, which take the users base from
  // GestionASBaseUTI(). The event manager is dereferenced here, hence the requirement that the
  // context supplies one.
  CreerGestionASBaseUTI(*AContexte.GestionGlobaleEvenements, AContexte.FabriqueInstanciateurBaseUTI,
                        AContexte.HorlogeEtatBaseUTI);
  // The users base, the persistence and the backup columns may each be nil here; the columns are
  // nil off the main thread or when no window has registered them.
  TGestionASParametresAffichage::Creer(*this, GestionASBaseUTI().GestionBaseUtilisateurs(), APersistance,
                                       AContexte.SourceDPI, ColonnesListeSauvegardes());
  TGestionASCacheParametresSecurite::Creer(*this, static_cast<int32_t>(kRoleInterlocuteurSecurite));
  // After the base-file client, which it reads to know whether a base is in service.
  TGestionASArchivageEtSauvegarde::Creer(*this);
  TGestionASAdministrationADistance::Creer(*this);
}

// The handlers of both actions capture this. Releasing them in the destructor's body makes them go
// before any other field and before the base class, so no handler outlives the state it reads.
TGestionServeurAdministreServeurOV::~TGestionServeurAdministreServeurOV() {
  FActionService.reset();
  FActionSupprimer.reset();
}

// ---- Banner state

uint8_t TGestionServeurAdministreServeurOV::EtatBandeau() {
  // Nothing is cached between calls: each one reads the extensions again, so a change is noticed
  // only when somebody asks for the state.
  TypeEntreesEtatBandeau entrees;
  LireEntreesEtatBandeau(entrees);
  // Kept before the subscribers are told, since EstOngletActif reads the loaded base from this
  // copy.
  FEntreesBandeau = entrees;
  const uint8_t etat = CalculerEtatBandeau(InterlocuteurServeur() != nullptr, entrees);
  if (etat != FEtatBandeau) {
    // Stored before the notification: a subscriber that calls EtatBandeau again from
    // SurChangementEtat finds the same state and does not start a second round, unless the inputs
    // have changed meanwhile.
    FEtatBandeau = etat;
    Abonnes().Notifier([this](IAbonneGestionServeurAdministre& AAbonne) { AAbonne.SurChangementEtat(this); });
  }
  return etat;
}

void TGestionServeurAdministreServeurOV::LireEntreesEtatBandeau(TypeEntreesEtatBandeau& AEntrees) {
  // The reset comes first so that a missing extension leaves every flag false, whatever the caller
  // passed in. With ExtensionsPresentes false, CalculerEtatBandeau answers 0.
  AEntrees = TypeEntreesEtatBandeau();
  const auto* connexion = Get<TGestionASConnexionServeur>();
  const auto* publication = Get<TGestionASPublicationServeurOV>();
  if (connexion == nullptr || publication == nullptr) return;
  AEntrees.ExtensionsPresentes = true;
  AEntrees.EnRecherche = connexion->InfosEtatConnexion().EnRecherche;
  AEntrees.Connecte = connexion->InfosEtatConnexion().Connecte;
  AEntrees.GUIDNonValide = connexion->InfosEtatConnexion().GUIDNonValide;
  AEntrees.PublicationActive = publication->InfosEtatServeur().Actif;
  AEntrees.BaseChargee = publication->InfosEtatServeur().BaseChargee;
}

IGestionConnexionControleur* TGestionServeurAdministreServeurOV::GestionConnexionControleur() {
  return Get<TGestionASConnexionServeur>();
}

// True means that the publication extension was asked, not that the planning has changed state;
// the outcome shows in a later EtatBandeau.
bool TGestionServeurAdministreServeurOV::BasculerMiseEnService(bool AArreter) {
  auto* publication = Get<TGestionASPublicationServeurOV>();
  if (publication == nullptr) return false;
  if (AArreter)
    publication->ArreterMiseEnService();
  else
    publication->MettreEnService();
  return true;
}

// ---- Tabs

TypeParametresFramesServeurOV TGestionServeurAdministreServeurOV::ParametresFrames() {
  // Filled afresh at each call; the security tab's values and the journal kind keep the defaults
  // of the structure.
  TypeParametresFramesServeurOV parametres;
  parametres.SessionsHttp = FSessionsHttp;
  parametres.Attente = FAttente;
  parametres.BaseUtilisateurs = GestionASBaseUTI().GestionBaseUtilisateurs();
  parametres.InformationApplication = InformationApplicationConsole();
  parametres.IdentifiantServeur = IdentifiantServeur();
  return parametres;
}

std::unique_ptr<TCollectionAffichage> TGestionServeurAdministreServeurOV::CreerCollectionAffichage() {
  // Stays nil when the windows have registered no factory; the tabs are then still created, with a
  // nil frame maker.
  Ref<IFabriqueInstanciateursFramesServeurOV> fabrique;
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(fabrique);
  const TypeParametresFramesServeurOV parametres = ParametresFrames();

  struct TypeOnglet {
    StringView Identifiant;
    StringView Libelle;
    StringView Icone;
  };
  // The order of this list is the order in which the tabs are created. Each identifier is also the
  // key given to the frame factory and the one OngletServeurOVActif compares, so a new tab must
  // use the same constant in all three places.
  std::vector<TypeOnglet> descriptions{
      {.Identifiant = kOngletServeurConnexionControleur,
       .Libelle = RS_OngletConnexionControleur,
       .Icone = u"ConsoleConnexionControleur"},
      {.Identifiant = kOngletParametresConnexion,
       .Libelle = RS_OngletParametresPublication,
       .Icone = u"ConsoleParametreConnexion"},
      {.Identifiant = kOngletUtilisateurs,
       .Libelle = RS_OngletAffectationUtilisateurs,
       .Icone = u"ConsoleUtilisateursReseau"},
      {.Identifiant = kOngletUtilisateursConnectes,
       .Libelle = RS_OngletUtilisateursConnectes,
       .Icone = u"ConsoleUtilisateurConnecte"},
      {.Identifiant = kOngletSauvegardeEtArchivage,
       .Libelle = RS_OngletSauvegardesArchives,
       .Icone = u"ConsoleSauvegardeArchive"},
      {.Identifiant = kOngletParametresSecurite,
       .Libelle = RS_OngletParametresSecurite,
       .Icone = u"ConsoleParametreSecurite"},
      {.Identifiant = kOngletEmailsServeur, .Libelle = RS_OngletEnvoiEmails, .Icone = u"ConsoleJournal"},
      {.Identifiant = kOngletMiseAJour, .Libelle = RS_OngletMiseAJour, .Icone = u"ConsoleMiseAJour"},
      {.Identifiant = kOngletJournalAdmin, .Libelle = RS_OngletJournalOperations, .Icone = u"ConsoleJournal"}};
  // Only a local server gets the tenth tab, added at the end; a remote one has nine.
  if (FLocal)
    descriptions.push_back({.Identifiant = kOngletAdministrationDistance,
                            .Libelle = RS_OngletAdministrationADistance,
                            .Icone = u"ConsoleServeurDistant"});

  auto onglets = std::make_unique<TCollectionAffichage>(nullptr);
  for (const TypeOnglet& description : descriptions) {
    const Ref<IInstanciateurFrameAS> instanciateur =
        fabrique ? fabrique->CreerInstanciateur(description.Identifiant, *this, parametres) : nullptr;
    TOngletAS* onglet = onglets->Creer<TOngletAS>(description.Identifiant, this, instanciateur);
    onglet->Libelle = LoadResString(description.Libelle);
    onglet->SetIcone(description.Icone);
    // Every tab stays visible and only its active flag varies. As the test goes through
    // EtatBandeau, refreshing a tab can itself notify the subscribers of a new state.
    onglet->OnMiseAJour = [this](TObject*, TObjetAffichage& AObjet, TypeEtatObjetAffichage& AEtat) {
      AEtat.Visible = true;
      EstOngletActif(AObjet, AEtat.Actif);
    };
  }
  // A data server opens on its publication parameters.
  onglets->SetObjetAffichageCourant(onglets->GetItemFromID(kOngletParametresConnexion));
  return onglets;
}

void TGestionServeurAdministreServeurOV::EstOngletActif(TObjetAffichage& AOnglet, bool& AActif) {
  // Must run before the next statement, because it is this call that refreshes FEntreesBandeau.
  const uint8_t etat = EtatBandeau();
  AActif = OngletServeurOVActif(AOnglet.Identifiant(), etat,
                                FEntreesBandeau.ExtensionsPresentes && FEntreesBandeau.BaseChargee);
}

// ---- Texts and state

String TGestionServeurAdministreServeurOV::GetTitre() {
  // The inherited title is returned unchanged as soon as one link is missing: the users base, the
  // sessions, the current session or a TQuiUTI behind it. Otherwise the user's label is appended,
  // as in "Titre - Libellé connecté".
  String titre = TGestionServeurAdministreSignaleOV::GetTitre();
  const Ref<IGestionBaseUtilisateurs>& base = GestionASBaseUTI().GestionBaseUtilisateurs();
  if (!base || base->GetBaseXiUTI() == nullptr || !GestionSessions()) return titre;
  const Ref<IAccesseurLectureSessionCourante> accesseur = GestionSessions()->GetAccesseurSessionCourante();
  const Ref<ISessionUtilisateur> session = accesseur ? accesseur->GetSessionCourante() : nullptr;
  if (!session) return titre;
  if (auto* qui = dynamic_cast<TQuiUTI*>(session->GetQui()))
    titre += u" - " + qui->GetLibelle(5) + u" " + LoadResString(RS_Connecte);
  return titre;
}

String TGestionServeurAdministreServeurOV::GetMessageInaccessible() {
  // State 1 means that the planning's GUID is no longer valid; the text naming the planning is
  // given for a local server only, and every other case keeps the inherited message.
  if (FLocal && EtatBandeau() == 1) return Format(LoadResString(RS_PlanningNExistePlus), {FNom});
  return TGestionServeurAdministreSignaleOV::GetMessageInaccessible();
}

std::unique_ptr<TGestionOptionsDynamiques> TGestionServeurAdministreServeurOV::CreerGestionOptionsDynamiques() {
  // The wrappers are handed over with their ownership, in this order, to the options manager
  // returned to the caller.
  std::vector<std::unique_ptr<TOptionsWrapper>> wrappers;
  wrappers.push_back(std::make_unique<TOptionsWrapperCommunProduitsAS>());
  wrappers.push_back(std::make_unique<TOptionsWrapperCommunProduitsFichiersInternetAS>());
  wrappers.push_back(std::make_unique<TOptionsWrapperLibrairiesAS>());
  wrappers.push_back(std::make_unique<TOptionsWrapperDebugAS>());
  return std::make_unique<TGestionOptionsDynamiques>(this, std::move(wrappers));
}

void TGestionServeurAdministreServeurOV::MettreAJourAction() {
  if (!Action()) return;
  IGestionConnexionControleur* connexion = GestionConnexionControleur();
  // A missing connection extension counts as state 0, so the action offers to connect. State 1
  // offers to interrupt the attempt, and any other value to disconnect.
  switch (connexion ? connexion->GetEtatConnexion() : 0) {
    case 0: Action()->SetCaption(LoadResString(RS_SeConnecter)); break;
    case 1: Action()->SetCaption(LoadResString(RS_InterrompreControleur)); break;
    default: Action()->SetCaption(LoadResString(RS_SeDeconnecter)); break;
  }
}

void TGestionServeurAdministreServeurOV::ExecuterAction() {
  // Without a connection extension the action does nothing, although its caption still offers to
  // connect.
  if (IGestionConnexionControleur* connexion = GestionConnexionControleur()) connexion->BasculerConnexion();
}

// Folds the eight banner states into four: 0 is off, with or without an installed Windows service;
// 1 to 5 are stopped; 6 and 7 are in service. State 5, connected with its base loaded, is
// therefore still shown as stopped.
TypeEtatServeurAdministre TGestionServeurAdministreServeurOV::GetEtatEnLigne() {
  const uint8_t etat = EtatBandeau();
  if (etat == 0) return ServiceWindowsInstalle() ? ESA_EteintAvecService : ESA_EteintSansService;
  if (etat <= 5) return ESA_Arrete;
  return ESA_EnService;
}

void TGestionServeurAdministreServeurOV::GetOptionsLibelleVersion(bool& AFormatComplet, bool& AAutre) {
  AFormatComplet = true;
  AAutre = true;
}

void TGestionServeurAdministreServeurOV::GetDiodeEtLibelle(String& ADiode, String& ALibelle) {
  // The inherited call supplies the diode kept by the default case below. Its label is always
  // overwritten: unavailable for every state, then replaced for a server in service.
  TGestionServeurAdministreSignaleOV::GetDiodeEtLibelle(ADiode, ALibelle);
  ALibelle = LoadResString(RS_Indisponible);
  switch (GetEtatEnLigne()) {
    case ESA_EteintSansService: ADiode.clear(); break;
    // For a server that is off but has a Windows service, red tells that the service is running
    // and grey that it is not.
    case ESA_EteintAvecService: ADiode = ServiceWindowsLance() ? u"DiodeRouge" : u"DiodeGris"; break;
    case ESA_Arrete: ADiode = u"DiodeRouge"; break;
    case ESA_EnService:
      ADiode = u"DiodeVerte";
      ALibelle = LoadResString(RS_EtatEnService);
      break;
    default: break;
  }
}

String TGestionServeurAdministreServeurOV::GetLibelleActionServiceWindows(uint8_t AEtape) {
  switch (AEtape) {
    case 0: return LoadResString(RS_InstallerServiceServeur);
    case 1: return LoadResString(RS_DemarrerServiceServeur);
    default: return LoadResString(RS_ArreterServiceServeur);
  }
}

// Built anew at each call from the server's identifier, executable path and name.
Ref<IParametresServicesNT> TGestionServeurAdministreServeurOV::GetParametresServiceWindows() {
  return Ref<IParametresServicesNT>(CreerParametresServiceNTServeurOV(InformationApplication(), nullptr, nullptr,
                                                                      IdentifiantServeur(), FCheminCompletExe, FNom)
                                        .get());
}

// ---- Service and removal actions

void TGestionServeurAdministreServeurOV::MettreAJourActionService() {
  const uint8_t etat = EtatBandeau();
  // The action stays enabled in three states: 6 and 7, where it stops the service, and 5, where it
  // starts it. State 4 is not enough, because no base is loaded there.
  const bool enService = etat == 6 || etat == 7;
  FActionService->SetCaption(LoadResString(enService ? RS_ArreterMiseEnService : RS_MettreEnServicePlanning));
  FActionService->SetEnabled(enService || etat == 5);
}

void TGestionServeurAdministreServeurOV::ExecuterActionService() {
  // A refused unlock ends the action before anything is read or changed.
  if (!Deverrouiller()) return;
  TypeEntreesEtatBandeau entrees;
  LireEntreesEtatBandeau(entrees);
  if (!entrees.ExtensionsPresentes) return;
  // Read after the unlock rather than taken from the last refresh of the button, because the
  // server may have changed state since then.
  const uint8_t etat = EtatBandeau();
  if (etat != 5 && etat != 6 && etat != 7) return;
  // The first unlock may have asked a login; the second makes sure the session still holds.
  if (!Deverrouiller()) return;
  // State 5 passes false and puts the planning in service; 6 and 7 pass true and take it out.
  BasculerMiseEnService(etat != 5);
}

void TGestionServeurAdministreServeurOV::ExecuterActionSupprimer() {
  // The server's service is stopped first: a running one would put the removed server back.
  if (ServiceWindowsLance() && ActionServiceWindows().OnExecute)
    ActionServiceWindows().OnExecute(ActionServiceWindows());
  // Asked again after the stop: if the service still runs, the removal is dropped and nothing is
  // queued.
  if (ServiceWindowsLance()) return;
  Ref<IGestionServeursAdministres> registre;
  // Without a registry there is nobody to remove the server from, so the action ends quietly.
  if (!TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(registre) || !registre) return;
  // Queued rather than done on the spot: the registry owns this entity, and its action handler is
  // still running at this point.
  GestionTraitementDiffere()->Ajouter(Creer<TTraitementDiffereSupprimerServeur>(registre, this, true), true);
}

}  // namespace orv
