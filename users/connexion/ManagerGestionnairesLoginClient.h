// The entry point of the client login: the login managers by the GUID of the login-information
// interface each one handles, the login events, and the relogin information kept after a login
// that obtained an authorised status. The controller client builds it, registers its one manager
// (for IInfosLoginKerbel), logs in and out through it and listens to its events
// (TGestionReponseLogin). GUI thread only.
#pragma once

#include <cstdint>
#include <map>

#include "users/connexion/GestionnaireLoginClient.h"

namespace orv {

class IManagerGestionnairesLoginClient : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{FEC9EDAE-4A0E-4225-8832-9454670BB96C}");
  virtual Ref<IGestionEvenementsLogin> GetGestionEvenements() = 0;
  // EListError "Doublons non autorisés" for a GUID already registered.
  virtual void EnregistrerGestionnaire(const Guid& AGUIDInfosLogin,
                                       const Ref<IGestionnaireLoginClient>& AGestionnaire) = 0;
  virtual void Vider() = 0;
  // "Pas de gestionnaire login pour "<class>"" when no registered manager handles the information.
  virtual TypeResultatReponseLogin SeLoguer(const Ref<IInfosLogin>& AInfosLogin) = 0;
  // Logs in again with the kept relogin information.
  virtual TypeResultatReponseLogin SeReloguer() = 0;
  // These three need a login first (EInvalidOperation otherwise).
  virtual void SeDeloguer() = 0;
  virtual void RetrouverJetonLogin(uint32_t AIdentServeurDonnees, TypeProduitKerbel AGenreProduit,
                                   TypeGenreApplicationKerbel AGenreApplication, TypeStatutConnexion AStatut,
                                   uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) = 0;
  virtual void MemoriserInfosLoginService(const String& AIdentService, const TypeLoginOffusque& ALogin,
                                          const TypeMotDePasseOffusque& AEmpreinteNumerique) = 0;
  virtual void RechargerBaseUtilisateurs() = 0;

protected:
  ~IManagerGestionnairesLoginClient() = default;
};

// Built auto-free.
class TManagerGestionnairesLoginClient : public TObjetInterfacable, public IManagerGestionnairesLoginClient {
  ORV_CLASSE(TManagerGestionnairesLoginClient, TObjetInterfacable, IManagerGestionnairesLoginClient)
public:
  // ATraceur (borrowed) may be nil; it is given login descriptions, never secrets.
  explicit TManagerGestionnairesLoginClient(TCustomTraceur* ATraceur = nullptr);

  Ref<IGestionEvenementsLogin> GetGestionEvenements() override { return FGestionEvenements; }
  void EnregistrerGestionnaire(const Guid& AGUIDInfosLogin,
                               const Ref<IGestionnaireLoginClient>& AGestionnaire) override;
  void Vider() override;
  TypeResultatReponseLogin SeLoguer(const Ref<IInfosLogin>& AInfosLogin) override;
  TypeResultatReponseLogin SeReloguer() override;
  void SeDeloguer() override;
  void RetrouverJetonLogin(uint32_t AIdentServeurDonnees, TypeProduitKerbel AGenreProduit,
                           TypeGenreApplicationKerbel AGenreApplication, TypeStatutConnexion AStatut,
                           uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) override;
  void MemoriserInfosLoginService(const String& AIdentService, const TypeLoginOffusque& ALogin,
                                  const TypeMotDePasseOffusque& AEmpreinteNumerique) override;
  void RechargerBaseUtilisateurs() override;

  // Nil before the first login with an authorised status.
  const Ref<IInfosLogin>& InfosRelogin() const { return FInfosRelogin; }

private:
  TypeResultatReponseLogin Loguer(const Ref<IInfosLogin>& AInfosLogin, bool ARelogin);
  Ref<IGestionnaireLoginClient> TrouverGestionnaire(const Ref<IInfosLogin>& AInfosLogin) const;
  IGestionnaireLoginClient& GestionnaireCourant() const;

  // Fields, in order.
  std::map<Guid, Ref<IGestionnaireLoginClient>> FGestionnaires;
  Ref<IGestionEvenementsLogin> FGestionEvenements;
  Ref<IFournisseurInterlocuteur> FFournisseurInterlocuteurPublic;
  Ref<IGestionnaireLoginClient> FGestionnaireCourant;
  TypeIdentifiantsSourceConnexion FIdentifiantsSourceConnexion;
  TCustomTraceur* FTraceur;  // borrowed
  Ref<IInfosLogin> FInfosRelogin;
};

// The base of the objects that react to login responses: subscribed from construction to
// destruction. Subclasses give TraiterReponseLogin. Built auto-free.
class IGestionReponseLogin : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{2522D93A-E12C-46FE-935D-43C748058A82}");

protected:
  ~IGestionReponseLogin() = default;
};

class TGestionReponseLogin : public TObjetInterfacable, public IGestionReponseLogin {
  ORV_CLASSE(TGestionReponseLogin, TObjetInterfacable, IGestionReponseLogin)
public:
  TGestionReponseLogin(Ref<IManagerGestionnairesLoginClient> AManager, Ref<IInterface> AReference);
  ~TGestionReponseLogin() override;

  virtual void TraiterReponseLogin(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                                   TypeStatutConnexion AStatutDemande, TypeStatutConnexion AStatutObtenu,
                                   bool ARetrogradeEnConsult, TypeResultatReponseLogin AResultat,
                                   const String& AMessage) = 0;

protected:
  const Ref<IInterface>& Reference() const { return FReference; }

private:
  TEvenementReponseLoginClient Abonne();

  Ref<IManagerGestionnairesLoginClient> FManager;
  Ref<IInterface> FReference;
};

}  // namespace orv
