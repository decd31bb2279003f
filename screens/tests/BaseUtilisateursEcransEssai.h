// What the users screens' tests share: the users-base manager over a test base, and the
// connected user's security rights.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/object/InterfaceExtensible.h"
#include "users/connexion/DroitsUTI.h"
#include "users/stockage/tests/essai/BaseUTIEssai.h"
#include "users/stockage/tests/essai/GestionNetBaseNeutreEssai.h"

namespace orv::test {

// The manager of one test base, always loaded.
class TGestionBaseUTIEcransEssai : public TGestionNetBaseNeutreEssai {
public:
  TBaseXiUTI* GetBaseXiUTI() override { return Base.get(); }
  std::unique_ptr<TBaseXiUTIEssai> Base = CreerPossede<TBaseXiUTIEssai>();
};

// The connected user (AConnecte, 0: nobody of the base), superadministrator or not, who may manage
// everyone's security or nobody's.
class TDroitsSecuriteUTIEssai : public TObjetInterfacable, public IDroitGestionSecuriteUTI {
  ORV_CLASSE(TDroitsSecuriteUTIEssai, TObjetInterfacable, IDroitGestionSecuriteUTI)
public:
  TDroitsSecuriteUTIEssai(uint32_t AConnecte, bool ASuperAdministrateur, bool ASecurite = true)
      : TObjetInterfacable(true), FConnecte(AConnecte), FSuper(ASuperAdministrateur), FSecurite(ASecurite) {}
  bool EstUtilisateurConnecte(uint32_t ANumero) override { return FConnecte != 0 && ANumero == FConnecte; }
  bool PeutGererSecurite() override { return FSecurite; }
  bool PeutGererSecuriteUtilisateur(uint32_t) override { return FSecurite; }
  bool PeutModifierMotDePasseUtilisateur(uint32_t, uint32_t) override { return FSecurite; }
  bool PeutReinitialiserMotDePasseUtilisateur(uint32_t, uint32_t) override { return FSecurite; }
  bool EstSuperAdministrateur() override { return FSuper; }

private:
  uint32_t FConnecte;
  bool FSuper;
  bool FSecurite;
};

}  // namespace orv::test
