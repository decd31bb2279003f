// The plannings of the users' assignments page: what each connected identity sees, and the
// plannings of the rows selected.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lists/essais/BasePlanningsEssai.h"
#include "lists/selection/ListeSelec.h"
#include "platform/rtl/Encodages.h"
#include "platform/vcl/Forms.h"
#include "screens/tests/EcransEssai.h"
#include "screens/utilisateurs/ContenuSelecServeurDonnees.h"
#include "screens/utilisateurs/ContenuSelecUtilisateursAffectables.h"
#include "tests/support/TournerBoucle.h"

namespace orv {
namespace {

class ContenuSelecServeurDonneesEssai : public test::EcransEssai {
protected:
  // The names listed for the user connected (0: an identity the base does not know).
  std::vector<std::string> Noms(uint32_t AUtilisateur) {
    B.Connecter(AUtilisateur);
    Liste->Actualiser(false);
    std::vector<std::string> noms;
    for (int32_t ligne = 0; ligne < Liste->NombreLignes(); ++ligne)
      noms.push_back(UTF8Encode(Contenu->GetTexteCellule(*Liste, 1, ligne)));
    return noms;
  }

  test::TBasePlanningsEssai B;
  Ref<TContenuSelecServeurDonnees> Contenu = Creer<TContenuSelecServeurDonnees>(*B.Base);
  std::unique_ptr<TForm> Forme = [] {
    auto forme = std::make_unique<TForm>(nullptr);
    forme->SetBounds(0, 0, 300, 300);
    return forme;
  }();
  TListeSelec* Liste = [this] {
    auto* liste = new TListeSelec(Forme.get());
    liste->SetParent(Forme.get());
    liste->SetAlign(alClient);
    liste->SetColonnes({1}, {200}, {}, {});
    liste->SetNombreLignesFixes(1);
    liste->SetContenu(Contenu.get(), {cSelecAvecMultiSelection});
    return liste;
  }();
};

TEST_F(ContenuSelecServeurDonneesEssai, EachIdentitySeesThePlanningsItAdministers) {
  Forme->Show();
  TraiterEvenements();
  EXPECT_EQ(Contenu->GetTitreColonne(*Liste, 1, -1), u"Nom");
  const std::vector<std::string> tous{"Lycée Nord", "collège", "Annexe", "Brevet", "alpha"};
  EXPECT_EQ(Noms(B.Super), tous);
  EXPECT_EQ(Noms(B.Admin), (std::vector<std::string>{"Lycée Nord", "Annexe"}));
  // In a profile of the planning, but not an administration one.
  EXPECT_TRUE(Noms(B.Simple).empty());
  EXPECT_TRUE(Noms(0).empty());

  Noms(B.Super);
  Liste->SetLignesSelectionnees({1, 4});
  EXPECT_EQ(GetServeursDonneesSelectionnes(*Contenu, *Liste), (std::vector<uint32_t>{B.College, B.Alpha}));
}

// The users that may be put into a profile of a planning: those already in it checked, the
// connected administrator locked in his own profile, and why none can be when there is none.
TEST_F(ContenuSelecServeurDonneesEssai, TheUsersChoiceOfAProfileChecksItsMembersAndLocksTheConnectedOne) {
  EXPECT_EQ(CandidatsAffectation(*B.Base, B.Nord, B.GroupeAdmin), (std::vector<uint32_t>{B.Claire, B.Admin}));
  EXPECT_EQ(CandidatsAffectation(*B.Base, B.Nord, B.GroupeConsult), (std::vector<uint32_t>{B.Simple}));
  B.Connecter(B.Admin);
  const Ref<TContenuSelecUtilisateursAffectables> choix = Creer<TContenuSelecUtilisateursAffectables>(
      *B.Base, CandidatsAffectation(*B.Base, B.Nord, B.GroupeAdmin), B.Nord, B.GroupeAdmin, B.Admin, nullptr);
  TForm forme(nullptr);
  forme.SetBounds(0, 0, 300, 200);
  auto* liste = new TListeSelec(&forme);
  liste->SetParent(&forme);
  liste->SetAlign(alClient);
  liste->SetColonnes({0, 1}, {100, 150}, {}, {});
  liste->SetNombreLignesFixes(1);
  liste->SetContenu(choix.get(), {cSelecAvecMultiSelection, cSelecAvecCheck, cSelecToujoursValidable});
  forme.Show();
  TraiterEvenements();
  EXPECT_EQ(choix->GetTitreColonne(*liste, 0, -1), u"Id. de connexion");
  ASSERT_EQ(liste->NombreLignes(), 2);
  // In the logins' order.
  EXPECT_EQ(choix->GetTexteCellule(*liste, 0, 0), u"claire");
  EXPECT_EQ(choix->GetTexteCellule(*liste, 0, 1), u"paul.martin");
  for (int32_t ligne = 0; ligne < 2; ++ligne) EXPECT_EQ(choix->GetEtatCoche(*liste, ligne), cEtatCoche) << ligne;
  EXPECT_TRUE(choix->EstCocheModifiable(0));
  EXPECT_FALSE(choix->EstCocheModifiable(1));
  bool forcer = false;
  EXPECT_EQ(choix->GetHintCellule(*liste, 0, 1, forcer),
            u"Un administrateur ne peut pas se désaffecter du planning sur lequel il est connecté.");
  EXPECT_TRUE(forcer);

  // Everyone who is not a super-administrator already has another profile in that planning.
  const uint32_t modification = B.AjouterGroupe(u"Modification", GA_Modif);
  EXPECT_FALSE(ChoisirUtilisateursAAffecter(*B.Base, B.Nord, modification, B.Admin, nullptr));
  ASSERT_FALSE(TextesMessages().empty());
  EXPECT_EQ(TextesMessages().back(), u"Pas d'utilisateur disponible.");
}

}  // namespace
}  // namespace orv
