/*
 * Routes a login to the manager registered for an interface that the login information supports.
 * Two results are kept: the current manager, chosen by SeLoguer and used by the logout, token and
 * reload calls, and the relogin information, which SeReloguer sends back through the same path.
 * Managers therefore have to be registered before a login. They share one event object, to which
 * TGestionReponseLogin subscribes for its lifetime.
 */
#include "users/connexion/ManagerGestionnairesLoginClient.h"

#include <utility>

#include "comm/services/InterlocuteursPublies.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "users/connexion/Chaines_Connexion.h"

namespace orv {

TManagerGestionnairesLoginClient::TManagerGestionnairesLoginClient(TCustomTraceur* ATraceur)
    : TObjetInterfacable(true),
      FGestionEvenements(Creer<TGestionEvenementsLogin>()),
      FFournisseurInterlocuteurPublic(Creer<TFournisseurInterlocuteurPublic>(cRoleInterlocuteurPublic)),
      FIdentifiantsSourceConnexion(TypeIdentifiantsSourceConnexion::Create(
          GSC_ClientLourd, TypeMotDePasseOffusque::Create(u""), {}, TypeMotDePasseOffusque::Create(u""))),
      FTraceur(ATraceur) {}

void TManagerGestionnairesLoginClient::EnregistrerGestionnaire(const Guid& AGUIDInfosLogin,
                                                               const Ref<IGestionnaireLoginClient>& AGestionnaire) {
  // On a duplicate GUID, emplace keeps the first manager and the exception leaves before the new
  // one receives the shared events and identifiers.
  if (!FGestionnaires.emplace(AGUIDInfosLogin, AGestionnaire).second) throw EListError(String(SGenericDuplicateItem));
  AGestionnaire->SetGestionEvenements(FGestionEvenements);
  AGestionnaire->SetIdentifiantsSourceConnexion(FIdentifiantsSourceConnexion);
}

// The relogin information stays: SeReloguer then passes its nil test but finds no manager until
// one is registered again.
void TManagerGestionnairesLoginClient::Vider() {
  FGestionnaireCourant = nullptr;
  FGestionnaires.clear();
}

TypeResultatReponseLogin TManagerGestionnairesLoginClient::SeLoguer(const Ref<IInfosLogin>& AInfosLogin) {
  return Loguer(AInfosLogin, false);
}

TypeResultatReponseLogin TManagerGestionnairesLoginClient::SeReloguer() {
  if (!FInfosRelogin) throw EInvalidOperation(String(RS_AucuneInformationRelogin));
  // The kept information may be replaced by this very login.
  const Ref<IInfosLogin> infos = FInfosRelogin;
  return Loguer(infos, true);
}

TypeResultatReponseLogin TManagerGestionnairesLoginClient::Loguer(const Ref<IInfosLogin>& AInfosLogin, bool ARelogin) {
  if (FTraceur)
    FTraceur->TracerChaine(u"%s () : AInfosLogin : %s",
                           {ARelogin ? u"SeReloguer" : u"SeLoguer", AInfosLogin->GetDescription()});
  const Ref<IGestionnaireLoginClient> gestionnaire = TrouverGestionnaire(AInfosLogin);
  // Set before the attempt, so a refused login still leaves its manager current. A relogin keeps
  // the manager of the last SeLoguer, even when another one handles the token information.
  if (!ARelogin) FGestionnaireCourant = gestionnaire;
  // Starting from the refused status means that a manager which reports nothing leaves the relogin
  // information as it was.
  TypeStatutConnexion statutObtenu = NonAutorise;
  TypeMotDePasseOffusque tokenReconnexion;
  const TypeResultatReponseLogin resultat = gestionnaire->SeLoguer(AInfosLogin, statutObtenu, tokenReconnexion);
  // A refusal does not clear what an earlier login left. For example, a login obtaining
  // AutoriseConsult stores a token login; if SeReloguer then ends with NonAutorise, that same
  // token login stays for the next try.
  if (statutObtenu == AutoriseModif || statutObtenu == AutoriseModifRestreinte || statutObtenu == AutoriseConsult)
    FInfosRelogin = Ref<IInfosLogin>(Creer<TInfosLoginParToken>(AInfosLogin, statutObtenu, tokenReconnexion));
  return resultat;
}

Ref<IGestionnaireLoginClient> TManagerGestionnairesLoginClient::TrouverGestionnaire(
    const Ref<IInfosLogin>& AInfosLogin) const {
  // The map is ordered by GUID, so when several registered interfaces match, the first in that
  // order wins, not the first registered. A manager registered under IInfosLogin would match
  // password and token logins alike.
  for (const auto& [guid, gestionnaire] : FGestionnaires) {
    void* interface = nullptr;
    if (AInfosLogin->QueryInterface(guid, &interface) == S_OK && interface != nullptr) {
      // A successful QueryInterface adds a reference. Only the answer matters here, so it is given
      // back at once; without this the login information would never be freed.
      static_cast<IInterface*>(interface)->_Release();
      return gestionnaire;
    }
  }
  // The class name comes from the object behind the interface; one that is not a TObject is
  // reported as "?".
  const auto* objet = dynamic_cast<const TObject*>(AInfosLogin.get());
  throw Exception(Format(RS_PasDeGestionnaireLogin, {objet ? objet->ClassName() : String(u"?")}));
}

IGestionnaireLoginClient& TManagerGestionnairesLoginClient::GestionnaireCourant() const {
  if (!FGestionnaireCourant) throw EInvalidOperation(String(RS_AucunGestionnaireLoginCourant));
  return *FGestionnaireCourant;
}

void TManagerGestionnairesLoginClient::SeDeloguer() { GestionnaireCourant().SeDeloguer(); }

void TManagerGestionnairesLoginClient::RetrouverJetonLogin(uint32_t AIdentServeurDonnees,
                                                           TypeProduitKerbel AGenreProduit,
                                                           TypeGenreApplicationKerbel AGenreApplication,
                                                           TypeStatutConnexion AStatut, uint8_t AGenreUtilisateur,
                                                           uint32_t AIdentUtilisateur) {
  GestionnaireCourant().RetrouverJetonLogin(AIdentServeurDonnees, AGenreProduit, AGenreApplication, AStatut,
                                            AGenreUtilisateur, AIdentUtilisateur);
}

void TManagerGestionnairesLoginClient::MemoriserInfosLoginService(const String& AIdentService,
                                                                  const TypeLoginOffusque& ALogin,
                                                                  const TypeMotDePasseOffusque& AEmpreinteNumerique) {
  // Goes straight to the login service, not through the current manager, so no earlier SeLoguer is
  // required here.
  const Ref<IInterlocuteur> interlocuteur = FFournisseurInterlocuteurPublic->GetInterlocuteur(cRoleInterlocuteurLogin);
  ServiceInterlocuteur<IServiceLoginKerbel>(interlocuteur)
      ->MemoriserInfosLoginService(AIdentService, ALogin, AEmpreinteNumerique);
}

void TManagerGestionnairesLoginClient::RechargerBaseUtilisateurs() {
  GestionnaireCourant().RechargerBaseUtilisateurs();
}

// --- TGestionReponseLogin ---

TGestionReponseLogin::TGestionReponseLogin(Ref<IManagerGestionnairesLoginClient> AManager, Ref<IInterface> AReference)
    : TObjetInterfacable(true), FManager(std::move(AManager)), FReference(std::move(AReference)) {
  // Uses FManager because AManager has already been moved from; it must not be nil.
  FManager->GetGestionEvenements()
      ->GetGestionnaireInvocateurs()
      ->GetInvocateurEvenement<TEvenementReponseLoginClient>()
      .Ajouter(Abonne(), false);
}

// FManager holds a reference, so the manager is still there to unsubscribe from. Without the
// removal, a later response would call a destroyed object.
TGestionReponseLogin::~TGestionReponseLogin() {
  FManager->GetGestionEvenements()
      ->GetGestionnaireInvocateurs()
      ->GetInvocateurEvenement<TEvenementReponseLoginClient>()
      .Retirer(Abonne());
}

// Subscribing and unsubscribing both take their value from here, so Retirer names the same method
// and object as Ajouter.
TEvenementReponseLoginClient TGestionReponseLogin::Abonne() {
  return PtrMethodeDe<&TGestionReponseLogin::TraiterReponseLogin>(this);
}

}  // namespace orv
