// The rights of the connected user of the users base: the right objects a session filler puts into
// the session's extensions under the GUID of their interface. A screen asks the session for the
// interface before it lets the user act; an absent interface is an absent right. Each object
// answers from the session's identity (TQuiUTI) and the users base the users-base manager holds;
// every query is false when there is no base.
//
// GUI thread only. The identity is the session's: the right objects borrow it and die with the
// session.
#pragma once

#include <cstdint>

#include "foundation/containers/TypeEnsemble.h"
#include "users/connexion/QuiUTI.h"
#include "users/sessions/AdminServeurAnonyme.h"

namespace orv {

// Holding the interface is the right to administer the users.
class IDroitAdministrationUtilisateurs : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{05186F99-023E-4DD9-9810-74E544722F51}");

protected:
  ~IDroitAdministrationUtilisateurs() = default;
};

// Rule S (ANumeroServeurDonnees): the user is in the base and is super administrator or
// administrator of that data server.
class IDroitGestionServeur : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{5703DEC5-7F40-49E4-A69D-1D51D2933776}");
  // The user holds FU_AdminBasePotentiel.
  virtual bool PeutGererServeurs() = 0;
  virtual bool PeutGererServeurDonnees(uint32_t ANumeroServeurDonnees) = 0;
  // Rule S; for a GA_Admin profile, a user who is not super administrator must also be assigned to
  // the server through that very profile. A missing profile raises the missing-article error.
  virtual bool PeutAffecterGroupe(uint32_t ANumeroServeurDonnees, uint32_t ANumeroGroupe) = 0;
  virtual bool PeutModifierServeurDonnees(uint32_t ANumeroServeurDonnees) = 0;
  // The secondary server exists and rule S holds for its data server.
  virtual bool PeutGererServeurSecondaire(uint32_t ANumeroServeurSecondaire) = 0;

protected:
  ~IDroitGestionServeur() = default;
};

class IDroitGestionSecuriteUTI : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{C1E4043C-15CC-4E09-AEE4-AC0EC6D9633C}");
  // The number is the connected user's.
  virtual bool EstUtilisateurConnecte(uint32_t ANumeroUtilisateur) = 0;
  virtual bool PeutGererSecurite() = 0;
  // True for the user's own number.
  virtual bool PeutGererSecuriteUtilisateur(uint32_t ANumeroUtilisateur) = 0;
  // The two password operations on another user; the screens that ask them fix their meaning.
  virtual bool PeutModifierMotDePasseUtilisateur(uint32_t ANumeroUtilisateur, uint32_t AArgument) = 0;
  virtual bool PeutReinitialiserMotDePasseUtilisateur(uint32_t ANumeroUtilisateur, uint32_t AArgument) = 0;
  virtual bool EstSuperAdministrateur() = 0;

protected:
  ~IDroitGestionSecuriteUTI() = default;
};

// An optional helper a base may hold in its extensions: may the connected user (first argument)
// change the password of another user (with the second argument of the password operation).
// No class of the console implements it.
class IGestionnaireDroitModifMdPUtilisateur : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{87127188-5940-4D58-8AA5-DEAB14476949}");
  virtual bool PeutModifierMotDePasse(uint32_t ANumeroUtilisateur, uint32_t AArgument) = 0;

protected:
  ~IGestionnaireDroitModifMdPUtilisateur() = default;
};

class IDroitHebergement : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{951B6418-A962-4C93-9981-A8329BE84D7D}");
  virtual bool AccesConsoleHebergement() = 0;

protected:
  ~IDroitHebergement() = default;
};

class IDroitsAdministrationMetier : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{C90C7ADC-436D-4B0C-B726-9BF0AE5FF4D4}");
  // "Droit non géré (%x)" for a code the class does not know.
  virtual bool Autorise(uint32_t ACodeDroit) = 0;

protected:
  ~IDroitsAdministrationMetier() = default;
};

class IDroitsApi : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{5DEE2F79-03CD-4B51-BFAC-3381C44B4A5C}");
  // A copy of the API rights.
  virtual TypeEnsemble<String> GetDroits() = 0;

protected:
  ~IDroitsApi() = default;
};

// The base of the right objects; freed with its last reference.
class TDroit : public TObjetInterfacable {
  ORV_CLASSE(TDroit, TObjetInterfacable)
public:
  TDroit() : TObjetInterfacable(true) {}
};

class TDroitAdministrationUtilisateurs : public TDroit, public IDroitAdministrationUtilisateurs {
  ORV_CLASSE(TDroitAdministrationUtilisateurs, TDroit, IDroitAdministrationUtilisateurs)
};

// Bits 0 to 3 of the server-administration right.
class TDroitAdministrationServeurSuperAdministrateur : public TDroitAdministrationServeur {
  ORV_CLASSE(TDroitAdministrationServeurSuperAdministrateur, TDroitAdministrationServeur)
public:
  TDroitAdministrationServeurSuperAdministrateur() : TDroitAdministrationServeur(true, 15) {}
};

// The state shared by the rights that answer from the users base: the users-base manager and the
// connected user.
class TDroitUTI : public TDroit {
  ORV_CLASSE(TDroitUTI, TDroit)
public:
  TDroitUTI(Ref<IGestionBaseUtilisateurs> AGestionBase, TQuiUTI* AQui);

protected:
  // The users base; nil when there is none.
  TBaseXiUTI* Base() const { return FGestionBase ? FGestionBase->GetBaseXiUTI() : nullptr; }
  // The connected user's row is in the users base.
  bool UtilisateurExiste() const;
  // The connected user's row is in the base and holds FU_SuperAdministrateur.
  bool EstSuperAdministrateurUTI() const;

  Ref<IGestionBaseUtilisateurs> FGestionBase;
  TQuiUTI* FQui;  // the session's
};

class TDroitGestionServeurAdministratifOV : public TDroitUTI, public IDroitGestionServeur {
  ORV_CLASSE(TDroitGestionServeurAdministratifOV, TDroitUTI, IDroitGestionServeur)
public:
  using TDroitUTI::TDroitUTI;

  bool PeutGererServeurs() override;
  bool PeutGererServeurDonnees(uint32_t ANumeroServeurDonnees) override { return RegleS(ANumeroServeurDonnees); }
  bool PeutAffecterGroupe(uint32_t ANumeroServeurDonnees, uint32_t ANumeroGroupe) override;
  bool PeutModifierServeurDonnees(uint32_t ANumeroServeurDonnees) override { return RegleS(ANumeroServeurDonnees); }
  bool PeutGererServeurSecondaire(uint32_t ANumeroServeurSecondaire) override;

private:
  bool RegleS(uint32_t ANumeroServeurDonnees);
};

// The rules R1 (managing security) and R2 (the two password operations) are the subclass's.
class TDroitGestionSecuriteUTIAdministratif : public TDroitUTI, public IDroitGestionSecuriteUTI {
  ORV_CLASSE(TDroitGestionSecuriteUTIAdministratif, TDroitUTI, IDroitGestionSecuriteUTI)
public:
  using TDroitUTI::TDroitUTI;

  bool EstUtilisateurConnecte(uint32_t ANumeroUtilisateur) override;
  bool PeutGererSecurite() override { return RegleGestionSecurite(); }
  bool PeutGererSecuriteUtilisateur(uint32_t ANumeroUtilisateur) override;
  bool PeutModifierMotDePasseUtilisateur(uint32_t ANumeroUtilisateur, uint32_t AArgument) override {
    return RegleModificationMotDePasse(ANumeroUtilisateur, AArgument);
  }
  bool PeutReinitialiserMotDePasseUtilisateur(uint32_t ANumeroUtilisateur, uint32_t AArgument) override {
    return RegleReinitialisationMotDePasse(ANumeroUtilisateur, AArgument);
  }
  bool EstSuperAdministrateur() override { return EstSuperAdministrateurUTI(); }

protected:
  virtual bool RegleGestionSecurite() = 0;
  virtual bool RegleModificationMotDePasse(uint32_t ANumeroUtilisateur, uint32_t AArgument) = 0;
  virtual bool RegleReinitialisationMotDePasse(uint32_t ANumeroUtilisateur, uint32_t AArgument) = 0;
};

// R1: the user holds FU_AdminBasePotentiel. R2: the user is in the base and is super administrator,
// or the base's IGestionnaireDroitModifMdPUtilisateur allows it and the target user is in the base
// and is no super administrator.
class TDroitGestionSecuriteUTIAdministratifOV : public TDroitGestionSecuriteUTIAdministratif {
  ORV_CLASSE(TDroitGestionSecuriteUTIAdministratifOV, TDroitGestionSecuriteUTIAdministratif)
public:
  using TDroitGestionSecuriteUTIAdministratif::TDroitGestionSecuriteUTIAdministratif;

protected:
  bool RegleGestionSecurite() override;
  bool RegleModificationMotDePasse(uint32_t ANumeroUtilisateur, uint32_t AArgument) override {
    return RegleMotDePasse(ANumeroUtilisateur, AArgument);
  }
  bool RegleReinitialisationMotDePasse(uint32_t ANumeroUtilisateur, uint32_t AArgument) override {
    return RegleMotDePasse(ANumeroUtilisateur, AArgument);
  }

private:
  bool RegleMotDePasse(uint32_t ANumeroUtilisateur, uint32_t AArgument);
};

// Mode 0: the user is in the base and may use the hosting console; mode 1: the user administers
// the base's current data server; other modes: never.
class TDroitHebergementAdministratif : public TDroitUTI, public IDroitHebergement {
  ORV_CLASSE(TDroitHebergementAdministratif, TDroitUTI, IDroitHebergement)
public:
  TDroitHebergementAdministratif(Ref<IGestionBaseUtilisateurs> AGestionBase, TQuiUTI* AQui, uint8_t AMode);

  bool AccesConsoleHebergement() override;

private:
  uint8_t FMode;
};

// The business rights: each code maps to a level (NiveauDroit). Level 0: super administrator;
// level 1: administrator of the product's data server; level 2: administrator of the base's current
// data server (both only for a TQuiUTIBaseProduit); other levels: never.
class TDroitsAdministrationMetierAdministratif : public TDroitUTI, public IDroitsAdministrationMetier {
  ORV_CLASSE(TDroitsAdministrationMetierAdministratif, TDroitUTI, IDroitsAdministrationMetier)
public:
  using TDroitUTI::TDroitUTI;

  bool Autorise(uint32_t ACodeDroit) override;

protected:
  // 0x01000001 and 0x01FFFFFF: 1; 0x01000002 to 0x01000004: 0; 0x01FFFFFE: 2; any other code raises
  // "Droit non géré (%x)".
  virtual int32_t NiveauDroit(uint32_t ACodeDroit);
  [[noreturn]] static void DroitNonGere(uint32_t ACodeDroit);
};

// Also 0x02000001 to 0x02000009: level 0 for 0x02000006, level 1 for the others.
class TDroitsAdministrationMetierAdministratifOV : public TDroitsAdministrationMetierAdministratif {
  ORV_CLASSE(TDroitsAdministrationMetierAdministratifOV, TDroitsAdministrationMetierAdministratif)
public:
  using TDroitsAdministrationMetierAdministratif::TDroitsAdministrationMetierAdministratif;

protected:
  int32_t NiveauDroit(uint32_t ACodeDroit) override;
};

class TDroitsApi : public TDroit, public IDroitsApi {
  ORV_CLASSE(TDroitsApi, TDroit, IDroitsApi)
public:
  explicit TDroitsApi(TypeEnsemble<String> ADroits) : FDroits(std::move(ADroits)) {}

  TypeEnsemble<String> GetDroits() override { return FDroits; }

private:
  TypeEnsemble<String> FDroits;
};

Ref<IDroitsApi> CreerDroitsApi(const TypeEnsemble<String>& ADroits);

}  // namespace orv
