#include "import_export/utilisateurs/DroitMotDePasseImport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "users/connexion/DroitsFonctionnels.h"

namespace orv {
namespace {

// Grants every authorisation but the one mirroring position 220, or that one alone; remembers the
// user and data server it was asked about.
class TDroitsEssai : public TObjetInterfacable, public IGestionDroitsFonctionnelsAdmin {
  ORV_CLASSE(TDroitsEssai, TObjetInterfacable, IGestionDroitsFonctionnelsAdmin)
public:
  explicit TDroitsEssai(bool AAvecMotDePasse) : TObjetInterfacable(true), FAvecMotDePasse(AAvecMotDePasse) {}

  void DroitsGroupe(TypeAutorisationsFonctionnellesAdmin&, uint32_t) override {}
  bool ModifierDroitsGroupe(uint32_t, const TypeAutorisationsFonctionnellesAdmin&) override { return false; }
  void DroitsUtilisateurServeur(TypeAutorisationsFonctionnellesAdmin& AAutorisations, uint32_t ANumeroUtilisateur,
                                uint32_t ANumeroServeurDonnees) override {
    Utilisateur = ANumeroUtilisateur;
    Serveur = ANumeroServeurDonnees;
    const auto positions = PositionsAutorisationsFonctionnellesAdmin();
    for (size_t i = 0; i < positions.size(); ++i)
      AAutorisations[i] = (positions[i] == cDroitFonctionnelMotDePasseImport) == FAvecMotDePasse;
  }
  bool DroitSupplementaire1() override { return true; }
  bool DroitSupplementaire2() override { return true; }
  bool DroitSupplementaire3() override { return true; }
  bool DroitSupplementaire4() override { return true; }

  uint32_t Utilisateur = 0, Serveur = 99;

private:
  bool FAvecMotDePasse;
};

TEST(DroitMotDePasseImport, PasswordsOnlyWithTheRightsServiceAndSuperAdministratorOrPosition220) {
  EXPECT_FALSE(PeutImporterMotsDePasse(nullptr, true, 5, 0));

  auto sans = Creer<TDroitsEssai>(false);
  EXPECT_TRUE(PeutImporterMotsDePasse(sans.get(), true, 5, 0));
  EXPECT_FALSE(PeutImporterMotsDePasse(sans.get(), false, 5, 0));

  auto avec = Creer<TDroitsEssai>(true);
  EXPECT_TRUE(PeutImporterMotsDePasse(avec.get(), false, 7, 3));
  EXPECT_EQ(avec->Utilisateur, 7u);
  EXPECT_EQ(avec->Serveur, 3u);
}

}  // namespace
}  // namespace orv
