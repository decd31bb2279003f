// What a login asks for: the login information the caller builds and hands to the client login.
// The base carries what every login sends to the server's login service; the console's own
// variant adds the typed login and password (and learns the user's kind and ident from the
// authentication); the token variant describes a login made again with a reconnection token.
//
// Descriptions only feed traces: none shows a login, a password, a fingerprint or a token.
// GUI thread only.
#pragma once

#include <cstdint>

#include <memory>

#include "database/base/BaseXi.h"
#include "foundation/object/ObjetInterfacable.h"
#include "users/connexion/ServicesLogin.h"
#include "users/evenements/EvenementsBaseUtilisateurs.h"

namespace orv {

class IInfosLogin : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{205A16A1-158F-42CA-95FC-B45E72DAD9EE}");
  virtual String GetGUIDService() = 0;
  virtual void SetGUIDService(const String& AValeur) = 0;
  virtual TypeGenreBaseDemandee GetGenreBaseDemandee() = 0;
  virtual void SetGenreBaseDemandee(TypeGenreBaseDemandee AValeur) = 0;
  virtual String GetIdentifiantBase() = 0;
  virtual void SetIdentifiantBase(const String& AValeur) = 0;
  virtual TypeModeDeLogin GetModeLogin() = 0;
  virtual void SetModeLogin(TypeModeDeLogin AValeur) = 0;
  virtual TypeMethodeDeLogin GetMethodeLogin() = 0;
  virtual void SetMethodeLogin(TypeMethodeDeLogin AValeur) = 0;
  virtual TypeStatutConnexion GetStatutDemande() = 0;
  virtual void SetStatutDemande(TypeStatutConnexion AValeur) = 0;
  virtual TypeDemandeJeton GetDemanderJeton() = 0;
  virtual void SetDemanderJeton(TypeDemandeJeton AValeur) = 0;
  // The text traces show of this login.
  virtual String GetDescription() = 0;
  // The kind of login, sent to the server's InitialiserLogin.
  virtual String GetContexte() = 0;

protected:
  ~IInfosLogin() = default;
};

// The console's own login, besides IInfosLogin (which the same objects provide).
class IInfosLoginKerbel : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{9BF929FC-D9EC-48C1-8530-E370E162E9E9}");
  virtual TypeLoginOffusque GetLogin() = 0;
  virtual void SetLogin(const TypeLoginOffusque& AValeur) = 0;
  virtual TypeMotDePasseOffusque GetMotDePasse() = 0;
  virtual void SetMotDePasse(const TypeMotDePasseOffusque& AValeur) = 0;
  virtual TypeMotDePasseOffusque GetEmpreinteMotDePasse() = 0;
  // Also empties the clear password: the next login proves the fingerprint.
  virtual void SetEmpreinteMotDePasse(const TypeMotDePasseOffusque& AValeur) = 0;
  // False at creation; nothing here sets it.
  virtual bool GetIndicateur() = 0;
  virtual uint8_t GetGenreUtilisateur() = 0;
  virtual uint32_t GetIdentUtilisateur() = 0;
  virtual void SetUtilisateur(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) = 0;

protected:
  ~IInfosLoginKerbel() = default;
};

// A token login, besides IInfosLogin (which the same objects provide).
class IInfosLoginParToken : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{C52B14BE-BCEF-43BA-9C1D-BA0CBD4EA3FC}");
  virtual uint8_t GetGenreToken() = 0;
  virtual TypeMotDePasseOffusque GetToken() = 0;

protected:
  ~IInfosLoginParToken() = default;
};

// Built auto-free.
class TInfosLogin : public TObjetInterfacable, public IInfosLogin {
  ORV_CLASSE(TInfosLogin, TObjetInterfacable, IInfosLogin)
public:
  TInfosLogin(String AGUIDService, TypeGenreBaseDemandee AGenreBaseDemandee, String AIdentifiantBase,
              TypeModeDeLogin AModeLogin, TypeMethodeDeLogin AMethodeLogin, TypeStatutConnexion AStatutDemande,
              TypeDemandeJeton ADemanderJeton);

  String GetGUIDService() override { return FGUIDService; }
  void SetGUIDService(const String& AValeur) override { FGUIDService = AValeur; }
  TypeGenreBaseDemandee GetGenreBaseDemandee() override { return FGenreBaseDemandee; }
  void SetGenreBaseDemandee(TypeGenreBaseDemandee AValeur) override { FGenreBaseDemandee = AValeur; }
  String GetIdentifiantBase() override { return FIdentifiantBase; }
  void SetIdentifiantBase(const String& AValeur) override { FIdentifiantBase = AValeur; }
  TypeModeDeLogin GetModeLogin() override { return FModeLogin; }
  void SetModeLogin(TypeModeDeLogin AValeur) override { FModeLogin = AValeur; }
  TypeMethodeDeLogin GetMethodeLogin() override { return FMethodeLogin; }
  void SetMethodeLogin(TypeMethodeDeLogin AValeur) override { FMethodeLogin = AValeur; }
  TypeStatutConnexion GetStatutDemande() override { return FStatutDemande; }
  void SetStatutDemande(TypeStatutConnexion AValeur) override { FStatutDemande = AValeur; }
  TypeDemandeJeton GetDemanderJeton() override { return FDemanderJeton; }
  void SetDemanderJeton(TypeDemandeJeton AValeur) override { FDemanderJeton = AValeur; }
  String GetDescription() override { return Description(); }
  String GetContexte() override { return Contexte(); }

  // "<class name> ()".
  virtual String Description();
  // Empty here.
  virtual String Contexte();

private:
  String FGUIDService;
  TypeGenreBaseDemandee FGenreBaseDemandee;
  String FIdentifiantBase;
  TypeModeDeLogin FModeLogin;
  TypeMethodeDeLogin FMethodeLogin;
  TypeStatutConnexion FStatutDemande;
  TypeDemandeJeton FDemanderJeton;
};

// The console's login: login and password as the administrator typed them. Built auto-free.
class TInfosLoginKerbel : public TInfosLogin, public IInfosLoginKerbel {
  ORV_CLASSE(TInfosLoginKerbel, TInfosLogin, IInfosLogin, IInfosLoginKerbel)
public:
  // With a users-base manager and the standard method, the login follows the changes of the
  // logged-in user's row in every users base the manager creates: a changed login or password
  // there becomes this login's login and password fingerprint.
  TInfosLoginKerbel(String AGUIDService, TypeGenreBaseDemandee AGenreBaseDemandee, String AIdentifiantBase,
                    TypeLoginOffusque ALogin, TypeMotDePasseOffusque AMotDePasse, TypeModeDeLogin AModeLogin,
                    TypeMethodeDeLogin AMethodeLogin, TypeStatutConnexion AStatutDemande,
                    TypeDemandeJeton ADemanderJeton,
                    const Ref<IGestionNetBaseUtilisateurs>& AGestionBaseUtilisateurs = nullptr);
  ~TInfosLoginKerbel() override;

  TypeLoginOffusque GetLogin() override { return FLogin; }
  void SetLogin(const TypeLoginOffusque& AValeur) override { FLogin = AValeur; }
  TypeMotDePasseOffusque GetMotDePasse() override { return FMotDePasse; }
  void SetMotDePasse(const TypeMotDePasseOffusque& AValeur) override { FMotDePasse = AValeur; }
  TypeMotDePasseOffusque GetEmpreinteMotDePasse() override { return FEmpreinteMotDePasse; }
  void SetEmpreinteMotDePasse(const TypeMotDePasseOffusque& AValeur) override;
  bool GetIndicateur() override { return FIndicateur; }
  uint8_t GetGenreUtilisateur() override { return FGenreUtilisateur; }
  uint32_t GetIdentUtilisateur() override { return FIdentUtilisateur; }
  void SetUtilisateur(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) override;

  // "Standard", "ServiceWindows", "RelogAuto" by login method, "???" for another value.
  String Contexte() override;

private:
  TypeLoginOffusque FLogin;
  TypeMotDePasseOffusque FMotDePasse;
  TypeMotDePasseOffusque FEmpreinteMotDePasse;
  bool FIndicateur = false;
  uint8_t FGenreUtilisateur = 0;
  uint32_t FIdentUtilisateur = 0;
  std::unique_ptr<TGestionEvenementsBaseUtilisateurs> FSuiviModificationsLogin;
};

// The follower of one users base for a login information: after a modification of users, the row
// of the logged-in user (user kind 0, same ident, standard method) gives the login its login and
// password fingerprint. Owned by its base.
class TAbonneModificationDeLogin : public TCustomAbonneEvenementsBaseUtilisateurs {
  ORV_CLASSE(TAbonneModificationDeLogin, TCustomAbonneEvenementsBaseUtilisateurs)
public:
  // AInfosLogin (borrowed) outlives the subscriber: it frees it when it goes.
  TAbonneModificationDeLogin(TBaseXiUTI* ABaseXiUTI, TNetBaseUTI* ANetBaseUTI, TInfosLoginKerbel* AInfosLogin);
  ~TAbonneModificationDeLogin() override;

  // Joins (true) or leaves (false) the notifications of the users table.
  void Abonner(bool AAbonner) override;
  void SurOperation(const TypeOperationXi& AOperation);

private:
  TInfosLoginKerbel* FInfosLogin;
};

// Builds the follower of each new users base, after freeing one of the same class the base may
// still hold. Built auto-free.
class TInstanciateurAbonneModificationDeLogin : public TCustomInstanciateurAbonneEvenementsBaseUtilisateurs {
  ORV_CLASSE(TInstanciateurAbonneModificationDeLogin, TCustomInstanciateurAbonneEvenementsBaseUtilisateurs)
public:
  explicit TInstanciateurAbonneModificationDeLogin(TInfosLoginKerbel* AInfosLogin)
      : TCustomInstanciateurAbonneEvenementsBaseUtilisateurs(true), FInfosLogin(AInfosLogin) {}

  TObject* InstancierAbonne(TBaseXiUTI* ABaseXiUTI, TNetBaseUTI* ANetBaseUTI) override;

private:
  TInfosLoginKerbel* FInfosLogin;  // borrowed
};

// A login made again with a token. Built auto-free.
class TInfosLoginParToken : public TInfosLogin, public IInfosLoginParToken {
  ORV_CLASSE(TInfosLoginParToken, TInfosLogin, IInfosLogin, IInfosLoginParToken)
public:
  static constexpr uint8_t cGenreTokenRelogin = 4;

  TInfosLoginParToken(String AGUIDService, TypeGenreBaseDemandee AGenreBaseDemandee, String AIdentifiantBase,
                      TypeModeDeLogin AModeLogin, TypeMethodeDeLogin AMethodeLogin, TypeStatutConnexion AStatutDemande,
                      TypeDemandeJeton ADemanderJeton, uint8_t AGenreToken, TypeMotDePasseOffusque AToken);
  // The relogin after a login that obtained AStatutObtenu: an automatic request becomes the
  // request of what was obtained (modification or consultation), method ML_ReloginAuto, kind
  // "Relogin", no service GUID.
  TInfosLoginParToken(const Ref<IInfosLogin>& AInfosLogin, TypeStatutConnexion AStatutObtenu,
                      TypeMotDePasseOffusque AToken);

  uint8_t GetGenreToken() override { return FGenreToken; }
  TypeMotDePasseOffusque GetToken() override { return FToken; }

  // "<class name> (token = <fingerprint>)": eight hexadecimal digits of the SHA-256 of the
  // token, never the token.
  String Description() override;
  // "SAV", "Mobile", "SSO", "SAVAppli", "Relogin" by token kind 0 to 4, "???" for another.
  String Contexte() override;

private:
  uint8_t FGenreToken;
  TypeMotDePasseOffusque FToken;
};

}  // namespace orv
