// The connected user of a session opened on the users base: the identity that answers, from the
// client users base, who the user is (number, name, login, e-mail) and whether the user is a super
// administrator or administers a data server. The right objects of the session ask it; the screens
// ask it through IQuiUtilisateurUTI.
//
// GUI thread only. Owned by its session (not freed by its references).
#pragma once

#include <cstdint>
#include <functional>

#include "system/crypto/Qui.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {

class IQuiUtilisateurUTI : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{7B1A5077-D5AA-48EA-8E72-163AF84FAF64}");
  virtual uint32_t GetNumeroUtilisateur() = 0;
  virtual uint32_t GetIdentUtilisateur() = 0;
  // The user's CAS identifier in clear; empty without a base or without one.
  virtual String GetIdentifiantCas() = 0;

protected:
  ~IQuiUtilisateurUTI() = default;
};

class TQuiUTIBaseProduit;

class TQuiUTI : public TQui, public IQuiUtilisateurUTI {
  ORV_CLASSE(TQuiUTI, TQui, IQuiUtilisateurUTI)
public:
  // AGestionBase gives the users base of the session (it may have none).
  TQuiUTI(Ref<IGestionBaseUtilisateurs> AGestionBase, uint32_t AIdentUtilisateur);

  // ---- The identity
  int32_t GetNumero() override { return static_cast<int32_t>(FIdentUtilisateur); }
  int32_t GetIndiceArticle() override { return static_cast<int32_t>(GetNumeroUtilisateur()); }
  uint8_t GetCodeProfil() override { return 0; }
  // Forgets the user's number.
  void Reinitialiser() override;
  // The user's display name in that layout; empty when the user is not in the base.
  String GetLibelle(int32_t AMiseEnForme) override;
  // Empty when the user is not in the base.
  TypeLoginOffusque GetLogin() override;
  TypeMotDePasseOffusque GetMotDePasse() override;
  // The e-mail address in clear; empty when the user is not in the base.
  String GetTexteAnnexe() override;
  // The user is in the base and holds FU_SuperAdministrateur.
  bool GetIndicateur() override { return EstSuperAdministrateur(); }

  // ---- IQuiUtilisateurUTI
  // Found from the ident on the first call made with a base, then kept; 0 when absent.
  uint32_t GetNumeroUtilisateur() override;
  uint32_t GetIdentUtilisateur() override { return FIdentUtilisateur; }
  String GetIdentifiantCas() override;

  // The users base of the session; nil when there is none.
  TBaseXiUTI* GetBase() const;
  const Ref<IGestionBaseUtilisateurs>& GetGestionBase() const { return FGestionBase; }

  bool EstSuperAdministrateur();
  bool EstAdminBasePotentiel();
  // False without a base; true for the reserved user, or when the user is assigned to that data
  // server through a GA_Admin profile.
  bool EstAdministrateurServeurDonnees(uint32_t ANumeroServeurDonnees);
  // The same for the base's current data server (its reserved one); false without a base;
  // "Test non pertinent" when the base has none.
  bool EstAdministrateurServeurDonneesCourant();
  // The identity typed when it is a TQuiUTIBaseProduit, nil otherwise.
  bool EstQuiBaseProduit(TQuiUTIBaseProduit*& AQui);

private:
  // Fields, in order.
  uint32_t FNumeroUtilisateur = 0;
  Ref<IGestionBaseUtilisateurs> FGestionBase;
  uint32_t FIdentUtilisateur;
};

// The data server of the product base, asked with the argument 1; 0 when there is none.
using TFournisseurServeurDonneesProduit = std::function<uint32_t(int32_t)>;

// The connected user of a product whose own base lives on one data server of the users base.
class TQuiUTIBaseProduit : public TQuiUTI {
  ORV_CLASSE(TQuiUTIBaseProduit, TQuiUTI)
public:
  TQuiUTIBaseProduit(Ref<IGestionBaseUtilisateurs> AGestionBase, uint32_t AIdentUtilisateur,
                     TFournisseurServeurDonneesProduit AFournisseur);

  // Also forgets the product's data server.
  void Reinitialiser() override;
  // False without a base; else EstAdministrateurServeurDonnees of the product's data server.
  bool EstAdministrateurServeurDonneesProduit();

private:
  uint32_t FServeurDonneesProduit = 0;
  TFournisseurServeurDonneesProduit FFournisseur;
};

}  // namespace orv
