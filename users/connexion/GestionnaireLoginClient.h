// The client login of one kind of login information: it runs the whole client side of the
// exchange with a server's login service (identification by the login's fingerprint, the
// password proven by a challenge, the session key installed on the channel, the server's login,
// the user's session, the account-security dialog, the users-base reload), logs out, finds a lost
// token again, and tells the login events. The manager of login managers
// (ManagerGestionnairesLoginClient.h) picks the one that handles a login information.
//
// Clear logins, passwords, fingerprints and the challenge key never reach a trace or an error
// text, and are overwritten after use. GUI thread only; remote calls are synchronous.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "comm/interlocutor/InterfacesInterlocuteur.h"
#include "comm/services/InvocateursMultiples.h"
#include "comm/tcp/InterfacesGestionSessions.h"
#include "foundation/logging/CustomTraceur.h"
#include "foundation/properties/I_InformationApplication.h"
#include "users/connexion/InfosLogin.h"
#include "users/login/SecurisationCompte.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {

// The roles of the interlocutors the login reaches.
inline constexpr uint32_t cRoleInterlocuteurLogin = 8;
inline constexpr uint32_t cRoleInterlocuteurPublic = 4;
inline constexpr uint32_t cRoleInterlocuteurServeursSecondaires = 2;
inline constexpr uint32_t cRoleCibleCommandesModification = 8192;

// The identity of the machine the user connects from (double authentication).
struct TypeIdentifiantsSourceConnexion {
  TypeGenreSourceConnexion FGenreSourceConnexion = GSC_ClientLourd;
  TypeMotDePasseOffusque FIdentifiantSysteme;
  std::vector<TypeMotDePasseOffusque> FAnciensIdentifiantsSysteme;
  TypeMotDePasseOffusque FLibelleSysteme;
  // Spares a new double-authentication step at the next login.
  TypeMotDePasseOffusque FJetonReconnexionDoubleAuth;

  // The four values given, the reconnection token empty.
  static TypeIdentifiantsSourceConnexion Create(TypeGenreSourceConnexion AGenre,
                                                const TypeMotDePasseOffusque& AIdentifiantSysteme,
                                                const std::vector<TypeMotDePasseOffusque>& AAnciensIdentifiants,
                                                const TypeMotDePasseOffusque& ALibelleSysteme);
  void AffecterJetonReconnexionDoubleAuth(const TypeMotDePasseOffusque& AJeton);
  void SupprimerJetonReconnexionDoubleAuth();
};

// The two login events.
using TEvenementReponseLoginClient =
    TypePtrMethode<uint8_t /*AGenreUtilisateur*/, uint32_t /*AIdentUtilisateur*/,
                   TypeStatutConnexion /*AStatutDemande*/, TypeStatutConnexion /*AStatutObtenu*/,
                   bool /*ARetrogradeEnConsult*/, TypeResultatReponseLogin /*AResultat*/, const String& /*AMessage*/>;
using TEvenementAnnulationLoginClient = TypePtrMethode<>;

class IGestionEvenementsLogin : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{A38E88B4-97A2-4EEC-BCBB-205FD9367877}");
  // Listeners join the invoker of their event type (GetInvocateurEvenement).
  virtual TGestionnaireInvocateursMultiples* GetGestionnaireInvocateurs() = 0;

protected:
  ~IGestionEvenementsLogin() = default;
};

// A listener's failure stops the broadcast and reaches the one who raised the event. Built
// auto-free.
class TGestionEvenementsLogin : public TObjetInterfacable, public IGestionEvenementsLogin {
  ORV_CLASSE(TGestionEvenementsLogin, TObjetInterfacable, IGestionEvenementsLogin)
public:
  TGestionEvenementsLogin();
  TGestionnaireInvocateursMultiples* GetGestionnaireInvocateurs() override { return FInvocateurs.get(); }

private:
  std::unique_ptr<TGestionnaireInvocateursMultiples> FInvocateurs;
};

// The account-security dialog: shown with what the server asks of the account; a non-zero answer
// ends the login (the console logs out).
class IGestionIHMSecurisationCompte : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{A7767286-C4DA-436F-8BA2-9C529C552356}");
  virtual int32_t TraiterSecurisationCompte(TypeInfosIHMSecurisationCompte& AInfos) = 0;

protected:
  ~IGestionIHMSecurisationCompte() = default;
};

// Run when the typed password no longer meets the security policy of the user's kind.
class IActionComplexiteMotDePasseSaisi : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{8EC53DA7-0221-47D2-9579-F6F102607A5C}");
  virtual void Executer() = 0;

protected:
  ~IActionComplexiteMotDePasseSaisi() = default;
};

class IGestionnaireLoginClient : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{7A80BA53-1CEB-45BE-B8DB-EB199D9126A9}");
  virtual void SetGestionEvenements(const Ref<IGestionEvenementsLogin>& AGestionEvenements) = 0;
  virtual void SetIdentifiantsSourceConnexion(const TypeIdentifiantsSourceConnexion& AIdentifiants) = 0;
  virtual TypeResultatReponseLogin SeLoguer(const Ref<IInfosLogin>& AInfosLogin, TypeStatutConnexion& AStatutObtenu,
                                            TypeMotDePasseOffusque& ATokenReconnexion) = 0;
  virtual void RetrouverJetonLogin(uint32_t AIdentServeurDonnees, TypeProduitKerbel AGenreProduit,
                                   TypeGenreApplicationKerbel AGenreApplication, TypeStatutConnexion AStatut,
                                   uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) = 0;
  // Logs out the current session (its id is the token obtained at login).
  virtual void SeDeloguer() = 0;
  virtual void RechargerBaseUtilisateurs() = 0;

protected:
  ~IGestionnaireLoginClient() = default;
};

// The data-server ident sent at login, asked with the value 1.
using TFournisseurIdentServeurDonnees = std::function<uint32_t(int32_t AValeur)>;

// What does not depend on the login protocol: the session, the account-security step, the
// users-base reload and the logout. Built auto-free.
class TGestionnaireLoginClientBase : public TObjetInterfacable, public IGestionnaireLoginClient {
  ORV_CLASSE(TGestionnaireLoginClientBase, TObjetInterfacable, IGestionnaireLoginClient)
public:
  // Every reference may be nil except AFournisseurInterlocuteur.
  TGestionnaireLoginClientBase(Ref<IInformationApplication> AInformationApplication,
                               Ref<IInterface> AModuleCommunication, Ref<IGestionSessionsUtilisateurs> AGestionSessions,
                               TFournisseurIdentServeurDonnees AFournisseurIdentServeurDonnees,
                               Ref<IGestionNetBaseUtilisateurs> AGestionBaseUtilisateurs,
                               Ref<IGestionIHMSecurisationCompte> AGestionIHMSecurisationCompte,
                               Ref<IFournisseurInterlocuteur> AFournisseurInterlocuteur);

  void SetGestionEvenements(const Ref<IGestionEvenementsLogin>& AGestionEvenements) override {
    FGestionEvenements = AGestionEvenements;
  }
  void SetIdentifiantsSourceConnexion(const TypeIdentifiantsSourceConnexion& AIdentifiants) override {
    FIdentifiantsSourceConnexion = AIdentifiants;
  }
  void RetrouverJetonLogin(uint32_t AIdentServeurDonnees, TypeProduitKerbel AGenreProduit,
                           TypeGenreApplicationKerbel AGenreApplication, TypeStatutConnexion AStatut,
                           uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) override;
  void SeDeloguer() override;
  // Frees the users base, builds a new one with its modification commands locked, downloads the
  // server's and reads it (the download is outside input: its errors propagate).
  void RechargerBaseUtilisateurs() override;

  // The login service on the interlocutor.
  virtual Ref<IServiceLogin> GetServiceLogin(const Ref<IInterlocuteur>& AInterlocuteur) = 0;

  const TypeIdentifiantsSourceConnexion& IdentifiantsSourceConnexion() const { return FIdentifiantsSourceConnexion; }

protected:
  // What the server's login gave back.
  struct TypeResultatEchange {
    TypeStatutConnexion StatutObtenu = NonAutorise;
    bool RetrogradeEnConsult = false;
    TypeJetonLogin JetonObtenu;
    TypeInfosIHMSecurisationCompte InfosIHMSecurisationCompte;
  };

  // The server's login with the opaque data; the double-authentication reconnection token is kept
  // when it succeeds.
  TypeResultatReponseLogin EchangerSeLoguer(const Ref<IServiceLogin>& AService, const Ref<IInfosLogin>& AInfosLogin,
                                            TBytes& ADonneesOpaques, TypeMotDePasseOffusque& ATokenReconnexion,
                                            TypeResultatEchange& AEchange);
  // The user's session, current from now on, and the token shared with the secondary servers when
  // AShare is set; whether a session was created.
  bool CreerSession(const Ref<IInterlocuteur>& AInterlocuteur, const Ref<IInfosLogin>& AInfosLogin,
                    const TypeResultatEchange& AEchange, uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                    bool APartagerJeton);
  // The account-security dialog when the server asks for it; a non-zero answer logs out.
  TypeResultatReponseLogin SecuriserCompte(TypeResultatEchange& AEchange);
  void FermerSessionCourante();
  // Among the interlocutors connected to the server's (AControleur), the target of the base's
  // modification commands: the loaded base's own interlocutor when it is among them, else the first
  // of that role; raises "Interlocuteur non trouvé." when none.
  Ref<IInterlocuteur> CibleCommandesModification(const Ref<IInterlocuteur>& AControleur);
  // Logout with that session id: remote failures are swallowed, and so are those of the
  // cancellation event's listeners.
  void Deloguer(const Guid& AIdSession);
  void DeclencherReponse(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur, TypeStatutConnexion AStatutDemande,
                         TypeStatutConnexion AStatutObtenu, bool ARetrogradeEnConsult,
                         TypeResultatReponseLogin AResultat);

  // Fields, in order.
  Ref<IInformationApplication> FInformationApplication;
  Ref<IInterface> FModuleCommunication;
  Ref<IGestionSessionsUtilisateurs> FGestionSessions;
  TFournisseurIdentServeurDonnees FFournisseurIdentServeurDonnees;
  Ref<IGestionNetBaseUtilisateurs> FGestionBaseUtilisateurs;
  Ref<IGestionIHMSecurisationCompte> FGestionIHMSecurisationCompte;
  Ref<IFournisseurInterlocuteur> FFournisseurInterlocuteur;
  Ref<IAccesseurLectureSessionCourante> FFournisseurSession;
  TypeIdentifiantsSourceConnexion FIdentifiantsSourceConnexion;
  Ref<IGestionEvenementsLogin> FGestionEvenements;
};

// The login of IInfosLoginKerbel information, over IServiceLoginKerbel. Built auto-free.
class TGestionnaireLoginClientKerbel : public TGestionnaireLoginClientBase {
  ORV_CLASSE(TGestionnaireLoginClientKerbel, TGestionnaireLoginClientBase)
public:
  // ATraceur (borrowed, may be nil) is told when a server hands an empty channel key.
  TGestionnaireLoginClientKerbel(Ref<IInterface> AModuleCommunication,
                                 Ref<IInformationApplication> AInformationApplication,
                                 Ref<IGestionNetBaseUtilisateurs> AGestionBaseUtilisateurs,
                                 TFournisseurIdentServeurDonnees AFournisseurIdentServeurDonnees,
                                 Ref<IFournisseurInterlocuteur> AFournisseurInterlocuteur,
                                 Ref<IGestionSessionsUtilisateurs> AGestionSessions,
                                 Ref<IGestionIHMSecurisationCompte> AGestionIHMSecurisationCompte,
                                 Ref<IActionComplexiteMotDePasseSaisi> AActionComplexiteMotDePasse,
                                 bool APartagerJetonServeursSecondaires, TCustomTraceur* ATraceur = nullptr);

  // The login. Raises EIntfCastError for information without IInfosLoginKerbel,
  // "Vous n'êtes temporairement plus autorisé à vous authentifier, veuillez réessayer plus tard."
  // when the server gives no opaque data (no event then); remote failures propagate. Otherwise the
  // response event is raised once, whatever the result.
  TypeResultatReponseLogin SeLoguer(const Ref<IInfosLogin>& AInfosLogin, TypeStatutConnexion& AStatutObtenu,
                                    TypeMotDePasseOffusque& ATokenReconnexion) override;
  // The IServiceLoginKerbel proxy of the interlocutor.
  Ref<IServiceLogin> GetServiceLogin(const Ref<IInterlocuteur>& AInterlocuteur) override;

private:
  // Whether the typed password still meets the policy of the user's kind; the complexity action
  // when it does not. A missing policy propagates the table's error.
  void VerifierComplexiteMotDePasse(const Ref<IInfosLoginKerbel>& AInfosKerbel, TypeModeDeLogin AModeLogin);

  Ref<IActionComplexiteMotDePasseSaisi> FActionComplexiteMotDePasse;
  bool FPartagerJetonServeursSecondaires;
  TCustomTraceur* FTraceur;  // borrowed
};

// The service I of the interlocutor's proxies: "Service non recensé {…}" when it has none,
// EIntfCastError when the proxy does not give it.
template <Interface I>
Ref<I> ServiceInterlocuteur(const Ref<IInterlocuteur>& AInterlocuteur) {
  Ref<I> service = Interroger<I>(AInterlocuteur->GetListeProxies()->GetServiceDeGuid(I::IID));
  if (!service) throw EIntfCastError(String(SIntfCastError));
  return service;
}

// The challenge cipher: AES-256-CBC keyed by SHA-384 of "$" + login + "-" + fingerprint + "$"
// (UTF-8), the login normalised when AModeComparaisonLogin is not exact. AEmpreinteMotDePasse is
// the fingerprint's text (64 upper-case hexadecimal digits).
Ref<IChiffreur> CreerChiffreurDefi(const TypeLoginOffusque& ALogin, TCompareOptions AModeComparaisonLogin,
                                   const TypeMotDePasseOffusque& AEmpreinteMotDePasse);

}  // namespace orv
