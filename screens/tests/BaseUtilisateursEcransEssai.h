// What the users screens' tests share: the users-base manager over a test base, its users, and
// the connected user's security rights.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/object/InterfaceExtensible.h"
#include "platform/rtl/String.h"
#include "users/connexion/DroitsUTI.h"
#include "users/schema/TableUTI_Utilisateur.h"
#include "users/stockage/tests/essai/BaseUTIEssai.h"
#include "users/stockage/tests/essai/GestionNetBaseNeutreEssai.h"

namespace orv::test {

// The manager of one test base, always loaded.
class TGestionBaseUTIEcransEssai : public TGestionNetBaseNeutreEssai {
public:
  TBaseXiUTI* GetBaseXiUTI() override { return Base.get(); }
  std::unique_ptr<TBaseXiUTIEssai> Base = CreerPossede<TBaseXiUTIEssai>();
};

// A user of the tests' bases, not yet added: a plain user with its identifier, names and login.
inline TypeUtilisateur UtilisateurEssai(TXiUtilisateur& ATable, uint32_t AIdent, StringView ANom, StringView APrenom,
                                        StringView ALogin) {
  TypeUtilisateur u;
  ATable.ArticleVide(&u);
  u.Ident = AIdent;
  u.Nom = String(ANom);
  u.Prenom = String(APrenom);
  u.FonctionsUtilisateur = {FU_UtilisateurBase};
  u.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(ALogin));
  return u;
}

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
