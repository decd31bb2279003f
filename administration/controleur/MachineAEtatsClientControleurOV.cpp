/*
 * Drives the console's connection to its controller as a state machine that a main-loop service
 * steps. TraiterEtatCourant does the work of the current state; the interlocutor's events, the
 * dialog's answers and the disconnection handler arrive through small companion objects and mostly
 * just set a new state for the next step to act on. ChangerEtat is the one place where the state
 * is written after construction, so tracing, the attempt's start tick and the subscribers stay in
 * step with it. The typed login travels from the dialog to the login managers through the shared
 * information object.
 */
#include "administration/controleur/MachineAEtatsClientControleurOV.h"

#include <algorithm>
#include <array>

#include "administration/controleur/Chaines_Controleur.h"
#include "administration/entites/GestionASMessagesServeur.h"
#include "administration/serveurs/GestionServeurAdministreSignale.h"
#include "comm/services/GestionnaireInvocateursMultiplesCS.h"
#include "comm/services/InvocateursMultiples.h"
#include "comm/tcp/CompatibiliteApplications.h"
#include "database/netbase/ContextesSerialisationNetBase.h"
#include "foundation/affichage/ServicesFiches.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/I_DossiersApplication.h"
#include "foundation/serialisation/ExceptionSerialisable.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "system/environnement/InformationApplication.h"
#include "users/connexion/Chaines_Connexion.h"
#include "users/stockage/NetBaseUTI.h"

namespace orv {
namespace {

// Indexed by the state's numeric value, so the order must follow the enumeration exactly: a state
// inserted there without its name here shifts every later name in the trace.
constexpr std::array<StringView, 15> kNomsEtatsClientControleurOV{u"ECC_SuspendreRecherche",
                                                                  u"ECC_RechercheSuspendue",
                                                                  u"ECC_DeconnecteDuControleur",
                                                                  u"ECC_EnRechercheDuControleur",
                                                                  u"ECC_ControleurTrouveOuDeconnecteDuServeur",
                                                                  u"ECC_EnCoursDeConnexion",
                                                                  u"ECC_ConnecteAuControleur",
                                                                  u"ECC_InterlocuteurPret",
                                                                  u"ECC_ConnexionPrete",
                                                                  u"ECC_ServeurDonneesCharge",
                                                                  u"ECC_EnCoursDeSaisieDuLogin",
                                                                  u"ECC_LoginSaisi",
                                                                  u"ECC_EnCoursDeLogin",
                                                                  u"ECC_Logue",
                                                                  u"ECC_EnEdition"};

// The state flag of a loaded users base that asks for its release before a new login.
constexpr int32_t kEtatBaseALiberer = 13;

// The connection status a login asks for: a guest's, until the server grants more.
constexpr auto kStatutDemandeInvite = static_cast<TypeStatutConnexion>(7);

// Looks an optional service up in the application's extension dictionary. The reference stays null
// when nothing is registered, and the callers test it and go on without the service.
template <Interface I>
Ref<I> ExtensionApplicationControleur() {
  Ref<I> extension;
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(extension);
  return extension;
}

// Any step of the route to AInterlocuteur, as AConsole learned it, is an interlocutor of the
// remote-administration port.
bool RoutePassePortAdministrationDistante(const Ref<IInterlocuteur>& AConsole,
                                          const Ref<IInterlocuteur>& AInterlocuteur) {
  // One matching step is enough. Steps that are not interlocutors, or that carry no interlocutor
  // reference, are passed over before their roles are read.
  for (const TypeInfoEtapeItineraire& etape : AConsole->GetItineraire(AInterlocuteur->GetId()))
    if (etape.EstInterlocuteur && etape.Interlocuteur &&
        (etape.Interlocuteur->GetRoles() & kRolePortAdministrationADistance) != 0)
      return true;
  return false;
}

// The interlocutor's invoker of the server's disconnection notices; nil without a manager.
Ref<IInvocateurMultiple> InvocateurDeconnexion(IInterlocuteur& AInterlocuteur) {
  TGestionnaireInvocateursMultiplesCS* gestionnaire = AInterlocuteur.GetGestionnaireInvocateursMultiples();
  return gestionnaire ? gestionnaire->GetInvocateur(INotifCSDeconnexion::IID) : nullptr;
}

}  // namespace

// The bound is the size of the table: 14 gives ECC_EnEdition, while 15, which a cast could
// produce, gives "?" instead of reading past the end.
StringView NomEtatClientControleurOV(TypeEtatClientControleurOV AEtat) {
  return AEtat < kNomsEtatsClientControleurOV.size() ? kNomsEtatsClientControleurOV[AEtat] : StringView(u"?");
}

void DeclarerInterfacesMachineAEtatsClientControleurOV() {
  DeclarerInterfaceInvocable<IAbonneChangementEtatMachineAEtatsClientControleurOV>();
}

// ---- Companions

void TDelegueAbonneInterlocuteur::SurConnexion(const Ref<IInterlocuteur>& AInterlocuteur) {
  if (FMachine) FMachine->SurConnexion(AInterlocuteur);
}

void TDelegueAbonneInterlocuteur::SurDeconnexion(const Ref<IInterlocuteur>& AInterlocuteur) {
  if (FMachine) FMachine->SurDeconnexion(AInterlocuteur);
}

// Only the severity goes on; the interlocutor and the text of the error are dropped here.
void TDelegueAbonneInterlocuteur::SurErreur(const Ref<IInterlocuteur>&, const String&, bool AFatale) {
  if (FMachine) FMachine->SurErreur(AFatale);
}

// A connector that goes down counts as a lost link, just like SurDeconnexion, so the machine may
// be told twice of one loss and TraiterPerteLien has to bear it.
void TDelegueAbonneInterlocuteur::SurDesactivationConnecteur() {
  if (FMachine) FMachine->TraiterPerteLien();
}

// Once detached it answers true, the same answer as a step that changed nothing, so the loop is
// not asked to come back at once.
bool TServiceIdleClientLicenceAdminServeurOV::Executer() { return FMachine ? FMachine->TraiterEtatCourant() : true; }

std::optional<uint64_t> TServiceIdleClientLicenceAdminServeurOV::ProchaineEcheanceMs() {
  return FMachine ? FMachine->ProchaineEcheance() : std::nullopt;
}

// Once detached it leaves the three output arguments as the caller set them.
void TGestionVerificationMDPReseau::GetLoginInitial(String& ATexte, TypeLoginOffusque& ALogin, bool& AModifiable) {
  if (FMachine) FMachine->GetLoginInitial(ATexte, ALogin, AModifiable);
}

void TGestionVerificationMDPReseau::SurLoginSaisi(const TypeLoginOffusque& ALogin,
                                                  const TypeMotDePasseOffusque& AMotDePasse) {
  if (FMachine) FMachine->SurLoginSaisi(ALogin, AMotDePasse);
}

void TGestionVerificationMDPReseau::SurAnnulationLogin() {
  if (FMachine) FMachine->SurAnnulationLogin();
}

// ---- The machine

TMachineAEtatsClientControleurOV::TMachineAEtatsClientControleurOV(
    TGestionServeurAdministre* AEntite, const Ref<IGestionClient>& AClient,
    const Ref<IInformationsMachineAEtats>& AInformations, const Ref<IGestionMessagesEvenementsReseau>& AGestionMessages,
    const Ref<IInterlocuteur>& AInterlocuteur, const Ref<IVerrouillageAdministrationAuthentification>& AVerrouillage,
    const Ref<IManagerGestionnairesLoginClient>& AManagers, const Ref<IGestionNetBaseUtilisateurs>& ABaseUtilisateurs,
    SourceTickCount AHorloge)
    : TMachineAEtatsBase(false, AEntite->InformationApplication(), AInformations, AGestionMessages),
      FEntite(AEntite),
      FInterlocuteur(AInterlocuteur),
      FClient(AClient),
      FManagers(AManagers),
      FBaseUtilisateurs(ABaseUtilisateurs),
      FVerrouillage(AVerrouillage),
      FHorloge(AHorloge ? AHorloge : AEntite->Horloge()) {
  FInformations->SetTentativesActives(true);
  FAbonnesChangementEtat = Interroger<IInvocateurMultiple>(TInvocateurMultiple::CreerPour(
      InfoServiceInvocable<IAbonneChangementEtatMachineAEtatsClientControleurOV>(), geiPoursuivre, nullptr));

  // Without an instance folder the trace has no file: its lines are dropped.
  if (const Ref<IDossierSpecial> dossiers = ExtensionApplicationControleur<IDossierSpecial>())
    FTrace = CreerTraceEtatsServeur(dossiers->GetDossierInstance());
  else {
    // In this branch the trace is built by hand, so its level also has to be read and applied
    // here.
    FTrace = CreerPossede<TTraceSimple>(kNomTraceEtatsServeur, u"", true, 2, false);
    FTrace->Activer(NiveauTraceRegistre(kNomTraceEtatsServeur));
  }
  FTrace->Tracer(LoadResString(RS_TracesChangementsEtat), 1);

  // A companion is subscribed instead of the machine, so that a reference still held by the
  // invoker after the machine is gone reaches an object that can be detached.
  FAbonneInterlocuteur = Creer<TDelegueAbonneInterlocuteur>(this);
  FInterlocuteur->GetAbonnes()->Ajouter(Ref<IAbonneInterlocuteur>(FAbonneInterlocuteur.get()), false);

  FService = Creer<TServiceIdleClientLicenceAdminServeurOV>(this);
  // The service is registered before the construction is complete, but FActif is still false, so a
  // step does nothing until Activer is called.
  TServicesApplication::Ajouter(Ref<IServiceKerbel>(FService.get()), dsiBouclePrincApp, psiIndifferent, true);

  // On a blacklisting notice the handler cuts the link first, then tells the machine.
  const Ref<TGestionDeconnexionApplicatif> deconnexion = Creer<TGestionDeconnexionApplicatif>(
      [this](uint8_t, int64_t) { Deconnecter(); },
      [this](uint8_t AMode, int64_t ADelaiMs, int32_t, int32_t) { SurDeconnexionApplicative(AMode, ADelaiMs); });
  // One handler object is kept under two interfaces: the base passes notices to the first, and
  // SurConnexion subscribes the second to the controller's own notices.
  FGestionDeconnexion = Ref<IGestionDeconnexionApplicatif>(deconnexion.get());
  FNotifDeconnexion = Ref<INotifCSDeconnexion>(deconnexion.get());
  FVerificateur = Creer<TGestionVerificationMDPReseau>(this);
}

// Each companion is detached as well as withdrawn, because another holder may still keep a
// reference to it and it points to the machine without counting it.
TMachineAEtatsClientControleurOV::~TMachineAEtatsClientControleurOV() {
  FService->Detacher();
  TServicesApplication::Enlever(Ref<IServiceKerbel>(FService.get()));
  FAbonneInterlocuteur->Detacher();
  if (const Ref<IInvocateurMultiple> abonnes = FInterlocuteur->GetAbonnes())
    abonnes->Retirer(Ref<IAbonneInterlocuteur>(FAbonneInterlocuteur.get()));
  // The verifier is detached before the dialog is hidden, so anything the dialog calls back while
  // closing no longer reaches a machine under destruction.
  FVerificateur->Detacher();
  if (FDialogue) FDialogue->Masquer();
}

// This switch belongs to the service and is separate from FActif, which makes the step itself
// return early. The previous value is returned so that a caller can restore it.
bool TMachineAEtatsClientControleurOV::SetServiceActif(bool AActif) {
  const bool precedent = FService->GetActif();
  FService->SetActif(AActif);
  return precedent;
}

// The state is written before the trace and the subscribers are served, so a subscriber that reads
// GetEtat sees the new one.
void TMachineAEtatsClientControleurOV::ChangerEtat(TypeEtatClientControleurOV AEtat) {
  const TypeEtatClientControleurOV ancien = FEtat;
  FEtat = AEtat;
  // Only a real entry starts the clock and clears the old failure reason. Announcing
  // ECC_EnCoursDeConnexion again while already in it does not extend the attempt's time limit.
  if (AEtat == ECC_EnCoursDeConnexion && ancien != AEtat) {
    FTickDebutConnexion = Maintenant();
    FRaisonEchecLogin.clear();
  }
  FTrace->FormatterEtTracer(LoadResString(RS_PassageEtat),
                            {NomEtatClientControleurOV(ancien), NomEtatClientControleurOV(AEtat)}, 1);
  Interroger<IAbonneChangementEtatMachineAEtatsClientControleurOV>(FAbonnesChangementEtat->GetDiffuseur())
      ->SurChangementEtat(ancien, AEtat);
}

void TMachineAEtatsClientControleurOV::Deconnecter() {
  try {
    FClient->DesactiverConnecteur();
  } catch (const std::exception&) {
    // The link is going anyway; the machine goes on.
  }
}

// Does at most one state's work per call. An inactive machine, a message on screen or a step
// already running all give true with nothing done.
bool TMachineAEtatsClientControleurOV::TraiterEtatCourant() {
  if (!FActif || MessageEnAttenteAffiche() || FEnTraitement) return true;
  FEnTraitement = true;
  // The guard clears the flag on every way out, exceptions included; a flag left set would make
  // all later steps return at once.
  struct TFinTraitement {
    bool& EnTraitement;
    ~TFinTraitement() { EnTraitement = false; }
  } fin{FEnTraitement};

  const TypeEtatClientControleurOV etatInitial = FEtat;
  switch (FEtat) {
    // A passing state that does its clean-up and ends in ECC_RechercheSuspendue within the same
    // step. A link loss reported while Deconnecter runs leaves the state alone, because
    // TraiterPerteLien spares both of these states.
    case ECC_SuspendreRecherche:
      AfficherDialogueLogin(false, false);
      Deconnecter();
      FInformations->SetTentativesActives(false);
      ChangerEtat(ECC_RechercheSuspendue);
      FGestionMessages->AfficherMessage(GM_Deconnexion, false);
      break;
    // Chooses where to go after a loss. A new attempt needs an active interlocutor, no suspension,
    // a non-zero port and an address; with port 0, for example, the machine goes to
    // ECC_SuspendreRecherche.
    case ECC_DeconnecteDuControleur:
      FGestionMessages->AfficherMessage(GM_Deconnexion, false);
      if (FInterlocuteur->EstActif()) {
        AfficherDialogueLogin(false, false);
        if (!FConnexionSuspendue && FInformations->GetPort() != 0 && !FInformations->GetAdresse().empty())
          ChangerEtat(ECC_ControleurTrouveOuDeconnecteDuServeur);
        else
          ChangerEtat(ECC_SuspendreRecherche);
      } else
        ChangerEtat(ECC_RechercheSuspendue);
      break;
    case ECC_ControleurTrouveOuDeconnecteDuServeur:
      // The machine stays in this state, step after step, until the information object says that
      // the wait is over. The 0.25 minute given here equals the 15000 ms used by
      // ProchaineEcheance, and the two constants must change together.
      if (FInformations->EstTempsDeTenter(kIntervalleTentativesMinutes, 0, false)) {
        FInformations->NoterTentative();
        FTickDerniereTentative = Maintenant();
        // The state changes before the attempt starts: this stamps the start tick, and a
        // connection event raised during DefinirServeur is then not overwritten by an older state.
        ChangerEtat(ECC_EnCoursDeConnexion);
        AfficherDialogueLogin(false, false);
        try {
          FClient->DefinirServeur(FInformations->GetAdresse(), FInformations->GetPort());
        } catch (const std::exception&) {
          // A failed attempt ends like one that never answers: by the time-out.
        }
      }
      break;
    case ECC_InterlocuteurPret: try { TraiterInterlocuteurPret();
      } catch (const std::exception&) {
        // The disconnection notice that follows brings the machine back to ECC_DeconnecteDuControleur.
        Deconnecter();
      }
      break;
    case ECC_ConnexionPrete: TraiterEtatConnexionPrete(); break;
    // If the entity is no longer displayed, the dialog is hidden and the machine steps back to
    // ECC_ConnexionPrete, which opens it again once the entity is displayed.
    case ECC_EnCoursDeSaisieDuLogin:
      if (!FEntite->EstAffichee()) {
        AfficherDialogueLogin(false, false);
        ChangerEtat(ECC_ConnexionPrete);
      }
      break;
    case ECC_LoginSaisi: TraiterEtatLoginSaisi(); break;
    // The login given to the subscribers is the one SurLoginSaisi kept, since the information
    // object has already been emptied of it. The lock is optional and is released before editing
    // begins.
    case ECC_Logue:
      AfficherDialogueLogin(false, false);
      FEntite->AbonnesLogin().Notifier(
          [&](IAbonneEvenementLoginServeurAdministre& AAbonne) { AAbonne.SurMemorisationLogin(FLoginSaisi); });
      if (FVerrouillage) FVerrouillage->SetVerrouille(false);
      ChangerEtat(ECC_EnEdition);
      break;
    // The remaining states have no work of their own. They are left through an event, a call to
    // ChangerEtat or, for ECC_EnCoursDeConnexion, the time limit below.
    default: break;
  }

  // Compares the end of the step with its start, so the entity's subscribers hear once per step
  // even when ChangerEtat ran twice, as it does after a successful compatibility check.
  if (FEtat != etatInitial) {
    FEntite->Abonnes().Notifier([&](IAbonneGestionServeurAdministre& AAbonne) { AAbonne.SurChangementEtat(FEntite); });
    return false;
  }
  // The limit is strict: an attempt begun at tick 100000 still waits at 145000 and is given up at
  // 145001.
  if (FEtat == ECC_EnCoursDeConnexion && Maintenant() - FTickDebutConnexion > kDelaiMaxConnexionMs)
    ChangerEtat(ECC_SuspendreRecherche);
  return true;
}

// Gives the loop a wake-up tick for the two states that wait on time alone; the others need an
// outside event or the next ordinary pass.
std::optional<uint64_t> TMachineAEtatsClientControleurOV::ProchaineEcheance() {
  if (!FActif) return std::nullopt;
  switch (FEtat) {
    case ECC_ControleurTrouveOuDeconnecteDuServeur:
      // The step after the last attempt's wait (a new series is tried by the step that follows it).
      if (!FInformations->GetTentativesPossibles()) return std::nullopt;
      // With a last attempt at tick 200000 the answer is 215001. If that tick has passed, or no
      // attempt was made yet, the current tick is returned so that the due time is not in the
      // past.
      return std::max(FTickDerniereTentative + kIntervalleTentativesMs + 1, Maintenant());
    // The extra millisecond matches the strict comparison in TraiterEtatCourant; waking at exactly
    // 45000 ms would find the attempt not yet expired.
    case ECC_EnCoursDeConnexion: return FTickDebutConnexion + kDelaiMaxConnexionMs + 1;
    default: return std::nullopt;
  }
}

// While the entity is not displayed the state stays ECC_ConnexionPrete, so this whole method runs
// again at the next step. Once it is displayed, the dialog opens first and the proxies are
// prepared behind it.
void TMachineAEtatsClientControleurOV::TraiterEtatConnexionPrete() {
  try {
    if (FEntite->EstAffichee()) {
      ChangerEtat(ECC_EnCoursDeSaisieDuLogin);
      AfficherDialogueLogin(true, true);
    }
    const Ref<IInterlocuteur> controleur = GetInterlocuteurParRole(FInterlocuteur, cRoleInterlocuteurLogin);
    // The session context is set before PreparerProxies, so it is already in place for whatever is
    // exchanged through the proxies.
    controleur->SetContexteSerialisationParent(
        Ref<IContexteSerialisation>(Creer<TContexteSerialisationSessionUtilisateur>(FEntite->GestionSessions()).get()));
    controleur->PreparerProxies(nullptr);
  } catch (const std::exception& e) {
    EchecEtapeLogin(e);
  }
}

// Leaves ECC_LoginSaisi first, so that the same login is not sent twice, an answer that arrives
// during SeLoguer is not overwritten, and a failure is traced under ECC_EnCoursDeLogin.
void TMachineAEtatsClientControleurOV::TraiterEtatLoginSaisi() {
  try {
    ChangerEtat(ECC_EnCoursDeLogin);
    // The dialog stays visible during the login but takes no input, so a second login cannot be
    // typed over the one in progress.
    AfficherDialogueLogin(true, false);
    if (FBaseUtilisateurs) {
      // The users base may not be loaded. It is released only when it carries the flag, and before
      // the login managers start.
      TNetBaseUTI* base = FBaseUtilisateurs->GetNetBaseUTI();
      if (base != nullptr && base->EtatPositionne(kEtatBaseALiberer)) FBaseUtilisateurs->LibererBase();
    }
    // The managers keep what a relogin needs: the typed password leaves the information object as
    // soon as they have it, whatever the answer.
    const Ref<IInfosLogin> infos = FInformations->GetInfosLogin();
    // Cleared before the null test and before the call that may throw, so no path leaves the
    // password behind. The local reference keeps the object alive until SeLoguer has run.
    FInformations->SetInfosLogin(nullptr);
    // A missing object is raised as an exception so that it takes the same path as any other
    // failed step: reason kept, message shown, search suspended.
    if (!infos) throw Exception(u"Aucune information de login.");
    // These are the values SurLoginSaisi already gave; setting them again makes the request the
    // same whoever filled the information object.
    infos->SetModeLogin(static_cast<TypeModeDeLogin>(0));
    infos->SetStatutDemande(kStatutDemandeInvite);
    infos->SetDemanderJeton(static_cast<TypeDemandeJeton>(1));
    FManagers->SeLoguer(infos);
  } catch (const std::exception& e) {
    EchecEtapeLogin(e);
  }
}

// Leaves the state alone and traces the current one, so it has to be called before ChangerEtat for
// the trace to name the step that failed.
void TMachineAEtatsClientControleurOV::SignalerEchecLogin(const String& ARaison) {
  FRaisonEchecLogin = ARaison;
  FTrace->FormatterEtTracer(LoadResString(RS_EchecEtape_SS), {NomEtatClientControleurOV(FEtat), ARaison}, 1);
  AjouterMessageServeur(ARaison, LoadResString(RS_TitreEchecLoginControleur));
}

void TMachineAEtatsClientControleurOV::EchecEtapeLogin(const std::exception& AErreur) {
  String raison = MessageDe(AErreur);
  // Falls back on the exception's class name, because an empty RaisonEchecLogin means that no such
  // failure took place.
  if (raison.empty()) raison = NomClasseException(AErreur);
  SignalerEchecLogin(raison);
  ChangerEtat(ECC_SuspendreRecherche);
}

// Decides whether the peer may be used. It must have the login role, be reached without the
// remote-administration port, and pass the compatibility check; every refusal cuts the link.
void TMachineAEtatsClientControleurOV::TraiterInterlocuteurPret() {
  const Ref<IInterlocuteur> controleur = TrouverInterlocuteurParRole(FInterlocuteur, cRoleInterlocuteurLogin);
  if (!controleur) {
    Deconnecter();
    return;
  }
  if (RoutePassePortAdministrationDistante(FInterlocuteur, controleur)) {
    // The message is queued and shown before the link is cut. FEnTraitement is still set
    // meanwhile, so the loop cannot start another step behind it.
    FGestionMessages->AjouterMessage(GM_Deconnexion, FInformations->GetAdresse(), FInformations->GetPort(),
                                     LoadResString(RS_ConnexionPortAdministrationADistance), u"", {});
    FGestionMessages->AfficherMessage(GM_Deconnexion, false);
    Deconnecter();
    return;
  }
  const Ref<IInformationApplication> pair = InformationApplicationDeDescription(controleur->GetInfoProtection());
  const Ref<IInformationApplication> console = FEntite->InformationApplicationConsole();
  // The starting values are a refusal, so a peer or console without application information falls
  // into the default branch below.
  uint8_t raison = kRaisonGenreNonAccepte;
  TypeCompatibiliteApplications verdict = CA_ApplicationsIncompatibles;
  // A peer that does not say what it is cannot be a controller the console knows.
  if (pair && console) {
    TypeCriteresCompatibilite criteres;
    criteres.NombreNumeros = 2;
    // Products and kinds are given as bit masks, one bit at the position of each accepted
    // enumerator; accepting one more means adding its bit.
    criteres.ProduitsAcceptes = (1u << PKB_NONASSIGNE) | (1u << PKB_OV);
    criteres.GenresAcceptes = (1u << GAI_ServeurDonnees) | (1u << GAI_Controleur);
    criteres.ControlerPays = true;
    const TypeIdentiteApplication locale{console->GetProduit(), console->GetGenre(), console->GetPaysDistribution(),
                                         console->GetVersion()};
    const TypeIdentiteApplication distante{pair->GetProduit(), pair->GetGenre(), pair->GetPaysDistribution(),
                                           pair->GetVersion()};
    verdict = CompatibiliteApplications(locale, distante, criteres, raison);
  }
  // Only the three listed verdicts let the connection go on; any other value, including one added
  // later, is refused.
  switch (verdict) {
    case CA_MiseAJourInutile:
    case CA_MiseAJourPossible:
    case CA_VersionsCompatibles:
      FEntite->NoterCompatibiliteServeur(true);
      // Both changes are announced in a row. Subscribers therefore see ECC_ConnecteAuControleur,
      // although the next step already starts from ECC_ConnexionPrete.
      ChangerEtat(ECC_ConnecteAuControleur);
      ChangerEtat(ECC_ConnexionPrete);
      break;
    default:
      FEntite->NoterCompatibiliteServeur(false);
      if (pair && console)
        SignalerIncompatibilite(raison, *pair);
      else
        SignalerIncompatibilite(kRaisonGenreNonAccepte, *console);
      // The state is left at ECC_InterlocuteurPret; the loss notice then moves it to
      // ECC_DeconnecteDuControleur, without a login failure since that state comes before
      // ECC_ConnexionPrete.
      Deconnecter();
      break;
  }
}

void TMachineAEtatsClientControleurOV::SignalerIncompatibilite(uint8_t ARaison, IInformationApplication& APair) {
  const Ref<IInformationApplication> console = FEntite->InformationApplicationConsole();
  // This reason needs only the console's name, so APair is not read on this path.
  if (ARaison == kRaisonGenreNonAccepte) {
    AjouterMessageServeur(Format(LoadResString(RS_ParametresConnexionIncorrects), {console->GetNomApplication()}),
                          LoadResString(RS_TitreParametresConnexionIncorrects));
    return;
  }
  String libelleConsole = console->LibelleVersionDe(console->GetVersion(), 4, 2);
  String libellePair = APair.LibelleVersion(4, 0);
  // When the countries are the cause, the country codes are added, because the two version labels
  // alone might look the same.
  if (ARaison == kRaisonAutrePays) {
    libelleConsole += u" - " + CodePays(console->GetPaysDistribution());
    libellePair += u" - " + CodePays(APair.GetPaysDistribution());
  }
  AjouterMessageServeur(libelleConsole + u"\r\n" + libellePair, LoadResString(RS_TitreTelechargerVersionCompatible));
}

// Without a TGestionASMessages on the entity the message is not shown; a login failure is still
// traced and kept by SignalerEchecLogin.
void TMachineAEtatsClientControleurOV::AjouterMessageServeur(const String& AMessage, const String& ATitre) {
  if (TGestionASMessages* messages = FEntite->Get<TGestionASMessages>())
    messages->SurAjoutMessage(AMessage, ATitre, false);
}

// Reacts only to an interlocutor with the login role. The disconnection notices are subscribed
// before the state changes, so they are in place when the peer is examined.
void TMachineAEtatsClientControleurOV::SurConnexion(const Ref<IInterlocuteur>& AInterlocuteur) {
  if ((AInterlocuteur->GetRoles() & cRoleInterlocuteurLogin) == 0) return;
  if (const Ref<IInvocateurMultiple> invocateur = InvocateurDeconnexion(*AInterlocuteur))
    invocateur->Ajouter(Ref<IInterface>(FNotifDeconnexion), false);
  ChangerEtat(ECC_InterlocuteurPret);
}

// Mirrors SurConnexion: the same role test, then the notices are withdrawn. The departure of any
// other interlocutor does not touch the state.
void TMachineAEtatsClientControleurOV::SurDeconnexion(const Ref<IInterlocuteur>& AInterlocuteur) {
  if ((AInterlocuteur->GetRoles() & cRoleInterlocuteurLogin) == 0) return;
  if (const Ref<IInvocateurMultiple> invocateur = InvocateurDeconnexion(*AInterlocuteur))
    invocateur->Retirer(Ref<IInterface>(FNotifDeconnexion));
  TraiterPerteLien();
}

// A non-fatal error changes nothing; a fatal one ends the search instead of leading to another
// attempt.
void TMachineAEtatsClientControleurOV::SurErreur(bool AFatale) {
  if (AFatale) ChangerEtat(ECC_SuspendreRecherche);
}

// Relies on the numeric order of the states: 8 to 13 report a failed login, so ECC_EnCoursDeLogin
// (12) does while ECC_InterlocuteurPret (7) and ECC_EnEdition (14) do not. A second notice of the
// same loss finds ECC_DeconnecteDuControleur (2) and reports nothing more.
void TMachineAEtatsClientControleurOV::TraiterPerteLien() {
  // Lost between the login dialog and the editing: the login did not fail by an answer.
  if (FEtat >= ECC_ConnexionPrete && FEtat < ECC_EnEdition) SignalerEchecLogin(LoadResString(RS_LienControleurPerdu));
  if (FEntite->EstAffichee()) SortirDeSaisieEtFermerFiches(nullptr);
  // A search that is suspended, or about to be, stays so; otherwise the loss caused by its own
  // disconnection would start new attempts.
  if (FEtat != ECC_SuspendreRecherche && FEtat != ECC_RechercheSuspendue) ChangerEtat(ECC_DeconnecteDuControleur);
}

void TMachineAEtatsClientControleurOV::SurDeconnexionApplicative(uint8_t AMode, int64_t ADelaiMs) {
  if (AMode != MDA_AdresseIpBlacklistee) return;
  AjouterMessageServeur(LoadResString(RS_AccesServeurSuspendu), LoadResString(RS_TitreAccesControleurSuspendu));
  // A negative delay is raised to 0 before the cast, which would otherwise turn it into a huge
  // one. At tick 1000000 a delay of 600000 gives 1600000, and a delay of -5 gives 1000000.
  FFinBlacklistage = Maintenant() + static_cast<uint64_t>(std::max<int64_t>(ADelaiMs, 0));
}

// Creates the dialog at the first call, even one that only hides it. Without a factory or a dialog
// the call does nothing, and the next call tries again.
void TMachineAEtatsClientControleurOV::AfficherDialogueLogin(bool AAfficher, bool AAutoriserSaisie) {
  if (!FDialogue) {
    const Ref<IFabriqueDialogueVerificationMDP> fabrique =
        ExtensionApplicationControleur<IFabriqueDialogueVerificationMDP>();
    if (!fabrique) return;
    FDialogue = fabrique->CreerDialogueVerificationMDP(Ref<IGestionVerificationMDPReseau>(FVerificateur.get()));
    if (!FDialogue) return;
  }
  // Input is allowed before the dialog appears but forbidden only after it has been shown or
  // hidden, so the order differs between the two cases.
  if (AAutoriserSaisie) FDialogue->AutoriserSaisie();
  if (AAfficher)
    FDialogue->Afficher();
  else
    FDialogue->Masquer();
  if (!AAutoriserSaisie) FDialogue->InterdireSaisie();
}

void TMachineAEtatsClientControleurOV::GetLoginInitial(String& ATexte, TypeLoginOffusque& ALogin, bool& AModifiable) {
  ATexte.clear();
  ALogin = FEntite->DernierLogin();
  AModifiable = true;
}

// Keeps the login for the notification made in ECC_Logue and packs login and password into the
// information object. The password is not copied into a field of the machine.
void TMachineAEtatsClientControleurOV::SurLoginSaisi(const TypeLoginOffusque& ALogin,
                                                     const TypeMotDePasseOffusque& AMotDePasse) {
  FLoginSaisi = ALogin;
  const Ref<TInfosLoginKerbel> infos = Creer<TInfosLoginKerbel>(
      String(), static_cast<TypeGenreBaseDemandee>(1), String(), ALogin, AMotDePasse, static_cast<TypeModeDeLogin>(0),
      static_cast<TypeMethodeDeLogin>(0), kStatutDemandeInvite, static_cast<TypeDemandeJeton>(1), FBaseUtilisateurs);
  FInformations->SetInfosLogin(Ref<IInfosLogin>(infos.get()));
  // The state changes last, because TraiterEtatLoginSaisi takes the login from the information
  // object and fails when there is none.
  ChangerEtat(ECC_LoginSaisi);
}

}  // namespace orv
