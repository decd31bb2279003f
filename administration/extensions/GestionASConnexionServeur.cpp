/*
 * Drives the link of a data server to its controller from copies of the state and parameters that
 * only Actualiser rewrites. Commands go straight to the service, then ask for a burst of
 * refreshes, and it is through these that the copies catch up. A question of the server takes a
 * longer path: the notification builds its text, queues a deferred treatment, and a yes there
 * comes back into Connecter with one confirmation flag set. The service is looked up again for
 * each operation, and when it is not offered the operation ends quietly.
 */
#include "administration/extensions/GestionASConnexionServeur.h"

#include "administration/extensions/Chaines_Extensions.h"
#include "administration/serveurs/GestionServeurAdministreSignale.h"
#include "comm/services/GestionnaireInvocateursMultiplesCS.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "platform/win/Ressources.h"

namespace orv {

namespace {

// 4000 / 400 makes about ten refreshes after each command.
constexpr int64_t kDureeActualisationRapideMs = 4000;
constexpr int64_t kDelaiActualisationRapideMs = 400;
// The countdown question: a confirmation with yes and no, modal, stacked as usual.
constexpr uint8_t kGenreQuestion = GM_Confirmation;
constexpr TypeBoutonsMessage kBoutonsQuestion = BM_Oui | BM_Non;

}  // namespace

// One of three templates is chosen by the two flags, and its arguments must follow the template's
// order: old machine, new machine, old addresses, new addresses. A rename alone uses the
// two-argument form with the machines; without a rename the address form is used, whatever
// AAdressesChangees says.
String TexteConfirmationPosteOuAdressesIP(bool APosteChange, const String& AAncienPoste, const String& ANouveauPoste,
                                          bool AAdressesChangees, const String& AAnciennesAdresses,
                                          const String& ANouvellesAdresses) {
  String detail;
  if (APosteChange && AAdressesChangees)
    detail = Format(LoadResString(RS_ReinitialiserNomEtAdresse_SSSS),
                    {AAncienPoste, ANouveauPoste, AAnciennesAdresses, ANouvellesAdresses});
  else if (APosteChange)
    detail = Format(LoadResString(RS_ReinitialiserNom_SS), {AAncienPoste, ANouveauPoste});
  else
    detail = Format(LoadResString(RS_ReinitialiserAdresse_SS), {AAnciennesAdresses, ANouvellesAdresses});
  return LoadResString(RS_PlanningAssocieAutrePoste) + u"\r\n" + detail + u"\r\n" +
         LoadResString(RS_ConfirmezLancement);
}

String TexteConfirmationReInitialisationAdresseEcoute(const String& AAncienneAdresse,
                                                      bool APlusieursAdressesPossibles) {
  String message = Format(LoadResString(RS_EcouteImpossible_S), {AAncienneAdresse}) + u"\r\n" +
                   LoadResString(RS_ConfirmezLancementReinitialisationAdresse);
  // Joined to the question mark without a separator: the product has always worded it so.
  if (APlusieursAdressesPossibles) message += LoadResString(RS_ConseilAdresseEcoute);
  return message;
}

// GetService is still pure at this level, so the constructor cannot read the server: both copies
// start at zero and stay so until the first Actualiser.
TGestionASConnexionServeur::TGestionASConnexionServeur(TGestionServeurAdministre& AGestion,
                                                       const Ref<IInvocateurMultiple>& AInvocateurNotifications)
    : TObjetInterfacable(false),
      FGestionServeurAdministre(&AGestion),
      FInvocateurNotifications(AInvocateurNotifications) {
  FInfosEtatConnexion = {};
  FParametresConnexion = {};
  if (FInvocateurNotifications)
    FInvocateurNotifications->Ajouter(
        Ref<IInterface>(static_cast<INotificationCSConfirmationConnexionPosteDifferent*>(this)), false);
}

TGestionASConnexionServeur::~TGestionASConnexionServeur() {
  // The cast must name the same interface as in the constructor: with several bases, another one
  // would give another address than the subscribed one.
  if (FInvocateurNotifications)
    FInvocateurNotifications->Retirer(
        Ref<IInterface>(static_cast<INotificationCSConfirmationConnexionPosteDifferent*>(this)));
}

void TGestionASConnexionServeur::Enregistrer() {
  // The key is this base class even when the object is a subclass, so a search by
  // TGestionASConnexionServeur finds the product's form.
  FGestionServeurAdministre->AjouterExtension(TGestionASConnexionServeur::StaticClassType(), this, true, true, true);
}

void TGestionASConnexionServeur::DemanderActualisationRapide() {
  FGestionServeurAdministre->DemanderActualisationPendant(kDureeActualisationRapideMs, kDelaiActualisationRapideMs);
}

// ---- State and parameters

void TGestionASConnexionServeur::Actualiser() {
  Ref<IServiceASConnexionServeurSecondaireOV> service;
  // Without the service the former copies stay, and the getters go on answering the last known
  // values.
  if (!GetService(service)) return;
  FInfosEtatConnexion = service->GetInfosEtatConnexion();
  FParametresConnexion = service->GetParametresConnexion();
}

uint8_t TGestionASConnexionServeur::GetEtatConnexion() {
  // The search wins over the connection: with both flags set the answer is 1, not 2.
  if (FInfosEtatConnexion.EnRecherche) return 1;
  if (FInfosEtatConnexion.Connecte) return 2;
  return 0;
}

// FParametresConnexion is left alone here: GetPort answers the old port until a refresh has reread
// it. A failure of the service goes up to the caller, as in SetAdresse and Reinitialiser, whereas
// Connecter and Deconnecter show it.
void TGestionASConnexionServeur::SetPort(uint16_t APort) {
  Ref<IServiceASConnexionServeurSecondaireOV> service;
  if (!GetService(service)) return;
  service->SetPortTCP(APort);
  DemanderActualisationRapide();
}

void TGestionASConnexionServeur::SetAdresse(const String& AAdresse) {
  Ref<IServiceASConnexionServeurSecondaireOV> service;
  if (!GetService(service)) return;
  service->SetAdresseIP(AAdresse);
  DemanderActualisationRapide();
}

void TGestionASConnexionServeur::Reinitialiser() {
  Ref<IServiceASConnexionServeurSecondaireOV> service;
  if (!GetService(service)) return;
  service->InitialiserParametres();
  DemanderActualisationRapide();
}

// ---- Connection

void TGestionASConnexionServeur::BasculerConnexion() {
  // Judged on the last copy, without asking the server: 1 and 2 both lead to Deconnecter, so a
  // search under way can be stopped too.
  if (GetEtatConnexion() != 0)
    Deconnecter();
  else
    Connecter(TypeConfirmationSurConnexion{});
}

void TGestionASConnexionServeur::Connecter(const TypeConfirmationSurConnexion& AConfirmations) {
  try {
    Ref<IServiceASConnexionServeurSecondaireOV> service;
    if (!GetService(service)) return;
    // Without the dialog's window the login cannot be asked: nothing is sent.
    const Ref<IDialogueLoginAS> dialogue = FenetreServeurAdministre<IDialogueLoginAS>();
    if (!dialogue) return;
    String login;
    String motDePasse;
    // Declared after the two strings, so it is destroyed before them and still finds them alive;
    // it runs on every way out from here, a cancelled dialogue and an exception included.
    struct Effacement {
      String& Login;
      String& MotDePasse;
      ~Effacement() {
        EffacerChaine(Login);
        EffacerChaine(MotDePasse);
      }
    } effacement{login, motDePasse};
    if (!dialogue->DemanderLoginEtMotDePasse(u"", u"", u"", login, motDePasse)) return;
    const TypeLoginOffusque loginOffusque = TypeLoginOffusque::Create(login);
    const TypeMotDePasseOffusque motDePasseOffusque = TypeMotDePasseOffusque::Create(motDePasse);
    // The entity holds the login before its subscribers hear of it, and both steps precede the
    // connection, so a failure of SeConnecter does not undo them. The subscribers receive the
    // login only, not the password.
    FGestionServeurAdministre->MemoriserLogin(loginOffusque, motDePasseOffusque);
    FGestionServeurAdministre->AbonnesLogin().Notifier(
        [&](IAbonneEvenementLoginServeurAdministre& AAbonne) { AAbonne.SurMemorisationLogin(loginOffusque); });
    service->SeConnecter(loginOffusque, motDePasseOffusque, AConfirmations);
    DemanderActualisationRapide();
  } catch (const EAbort&) {
    throw;  // silent by nature: the main loop swallows it
  } catch (const Exception& e) {
    AfficherInformation(e.Message(), u"");
  }
}

void TGestionASConnexionServeur::Deconnecter() {
  try {
    // Comes before the service is even looked up: a refused unlocking leaves the link as it is.
    if (!FGestionServeurAdministre->Deverrouiller()) return;
    Ref<IServiceASConnexionServeurSecondaireOV> service;
    if (!GetService(service)) return;
    service->SeDeconnecter();
    DemanderActualisationRapide();
  } catch (const EAbort&) {
    throw;
  } catch (const Exception& e) {
    AfficherInformation(e.Message(), u"");
  }
}

// ---- The server's questions

void TGestionASConnexionServeur::SurDemandeConfirmationPosteOuAdressesIP(bool APosteChange, const String& AAncienPoste,
                                                                         const String& ANouveauPoste,
                                                                         bool AAdressesChangees,
                                                                         const String& AAnciennesAdresses,
                                                                         const String& ANouvellesAdresses) {
  // A question that arrives while locked is dropped, not kept for the unlocking.
  if (FGestionServeurAdministre->EstVerrouille()) return;
  const String message = TexteConfirmationPosteOuAdressesIP(APosteChange, AAncienPoste, ANouveauPoste,
                                                            AAdressesChangees, AAnciennesAdresses, ANouvellesAdresses);
  TypeConfirmationSurConnexion confirmations;
  // Only the flag of the question asked is set; the reset of the listening address has its own,
  // set in the other handler.
  confirmations.ConfirmerChangementPosteOuAdressesIP = true;
  DemanderConfirmation(message, confirmations);
}

void TGestionASConnexionServeur::SurDemandeConfirmationReInitialisationAdresseEcoute(const String& AAncienneAdresse,
                                                                                     bool APlusieursAdressesPossibles) {
  if (FGestionServeurAdministre->EstVerrouille()) return;
  const String message = TexteConfirmationReInitialisationAdresseEcoute(AAncienneAdresse, APlusieursAdressesPossibles);
  TypeConfirmationSurConnexion confirmations;
  confirmations.ConfirmerReInitialisationAdresseIPEcoute = true;
  DemanderConfirmation(message, confirmations);
}

void TGestionASConnexionServeur::DemanderConfirmation(const String& AMessage,
                                                      const TypeConfirmationSurConnexion& AConfirmations) {
  const Ref<IGestionTraitementDiffere>& gestion = FGestionServeurAdministre->GestionTraitementDiffere();
  // An entity without a deferred queue loses the question, and nothing is sent to the server.
  if (!gestion) return;
  gestion->Ajouter(
      orv::Creer<TTraitementDiffereAfficherMessageErreurConnexionControleur>(this, AConfirmations, AMessage), true);
}

// ---- The deferred question

TTraitementDiffereAfficherMessageErreurConnexionControleur::TTraitementDiffereAfficherMessageErreurConnexionControleur(
    TGestionASConnexionServeur* AGestionConnexion, const TypeConfirmationSurConnexion& AConfirmations,
    StringView AMessage)
    : TTraitementDiffereAbonneEntiteAdministrable(&AGestionConnexion->Entite()),
      FGestionConnexion(AGestionConnexion),
      FConfirmations(AConfirmations),
      FMessage(AMessage) {}

// The base's check must come first, since FGestionConnexion is a plain pointer that is valid only
// while the entity lives. A yes does not connect by itself: Connecter still asks for the login and
// password, and cancelling there sends nothing.
bool TTraitementDiffereAfficherMessageErreurConnexionControleur::Executer() {
  // The entity, and the extension it owns, went while the question waited.
  if (!TTraitementDiffereAbonneEntiteAdministrable::Executer()) return true;
  // A countdown left alone answers no: only the administrator's yes re-associates the planning.
  if (AfficherMessageAvecDelai(FMessage, u"", kDelaiMs, kGenreQuestion, kBoutonsQuestion, true, EM_ParDefaut, false) ==
      mrYes)
    FGestionConnexion->Connecter(FConfirmations);
  return true;
}

// ---- The product's form

TGestionASConnexionServeurOV* TGestionASConnexionServeurOV::Creer(TGestionServeurAdministreSignale& AGestion) {
  // Without an interlocutor the invoker stays nil: the extension is still made and registered, but
  // no question reaches it.
  Ref<IInvocateurMultiple> invocateur;
  if (const Ref<TInterlocuteurServiceCommunication>& interlocuteur = AGestion.Interlocuteur())
    invocateur = interlocuteur->GetGestionnaireInvocateursMultiples()
                     ->GetInvocateur<INotificationCSConfirmationConnexionPosteDifferent>();
  return TGestionASConnexionServeur::Creer<TGestionASConnexionServeurOV>(AGestion, invocateur);
}

bool TGestionASConnexionServeurOV::GetService(Ref<IServiceASConnexionServeurSecondaireOV>& AService) {
  return Entite().TryGetServiceType(AService);
}

}  // namespace orv
