#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "database/tests/essai/NetBaseEssai.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "tests/support/AttendreException.h"
#include "tests/support/DossierTemporaire.h"

using namespace orv;

namespace {

// A new base file made with two towns, closed, then read back by another base.
TEST(NetBaseEcritureTest, NouvelleBaseFichierPuisRelecture) {
  test::DossierTemporaire dossier;
  const String chemin = dossier.Sous("neuve.essai");
  String nom;
  {
    test::TEnvironnementNetBaseEssai base;
    int32_t appelsCreateur = 0;
    Ref<IErreur> resultat;
    base.FNetBase->NouvelleBaseFichier(
        resultat, chemin,
        [&](TNetBase& ABase) {
          ++appelsCreateur;
          EXPECT_EQ(&ABase, base.FNetBase.get());
        },
        true, false, {}, nullptr);
    EXPECT_EQ(appelsCreateur, 1);
    EXPECT_TRUE(base.FNetBase->EstPrete());
    EXPECT_EQ(base.FNetBase->GetChemin(), chemin);
    EXPECT_EQ(base.FNetBase->GetEtat() & (1u << TNetBase::cEtatCreationFichier), 0u);
    nom = base.FNetBase->GetNom();
    EXPECT_EQ(nom.size(), 38u);
    base.AjouterVille(1, u"Lyon");
    base.AjouterVille(2, u"Nantes");
    base.FNetBase->Enregistrer(resultat, nullptr, 0, 0);
    base.FNetBase->Fermer();
    EXPECT_TRUE(base.FNetBase->GetChemin().empty());
  }
  ASSERT_TRUE(std::filesystem::exists(dossier / "neuve.essai"));
  test::TEnvironnementNetBaseEssai relue;
  relue.FNetBase->LireBaseDepuisFichiers(chemin, {}, nullptr, false, nullptr, nullptr);
  EXPECT_EQ(relue.Villes(), (std::vector<String>{u"Lyon", u"Nantes"}));
  EXPECT_EQ(relue.FNetBase->GetNom(), nom);
}

// The events of a new base in memory, with and without making it ready.
TEST(NetBaseEcritureTest, EvenementsDeNouvelle) {
  struct Cas {
    bool Prete;
    std::vector<TypeEvenementNetBase> Attendus;
  };
  const Cas cas[] = {
      {false, {evt_GestionProxiesSurOuvertureBase, evt_InitialisationParametresUtilisateurs}},
      {true,
       {evt_GestionProxiesSurOuvertureBase, evt_InitialisationParametresUtilisateurs, evt_ChargementBaseChange,
        evt_FinLectureDonnees, evt_FinLectureBase, evt_FinLectureParametresUtilisateurs}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Prete);
    test::TEnvironnementNetBaseEssai base;
    Ref<IErreur> resultat;
    base.FNetBase->Nouvelle(resultat, nullptr, c.Prete, true);
    EXPECT_EQ(base.FEvenements, c.Attendus);
    EXPECT_EQ(base.FNetBase->EstPrete(), c.Prete);
    EXPECT_TRUE(base.FNetBase->GetDrapeauEntete1());
    EXPECT_TRUE(base.FNetBase->GetGestionSecret());
    EXPECT_FALSE(base.FNetBase->NetTables().empty());
  }
}

// A creator that fails closes the new base and passes the failure on.
TEST(NetBaseEcritureTest, EchecDuCreateur) {
  test::TEnvironnementNetBaseEssai base;
  Ref<IErreur> resultat;
  EXPECT_ANY_THROW(base.FNetBase->Nouvelle(
      resultat, [](TNetBase&) { throw Exception(u"refus"); }, true, false));
  EXPECT_FALSE(base.FNetBase->EstPrete());
  ASSERT_FALSE(base.FEvenements.empty());
  EXPECT_EQ(base.FEvenements.back(), evt_ApresFermetureBase);
}

// The path becomes a full path; evt_NomBaseChange fires only when it changes.
TEST(NetBaseEcritureTest, Chemin) {
  test::DossierTemporaire dossier;
  test::TEnvironnementNetBaseEssai base;
  const std::filesystem::path courant = std::filesystem::current_path();
  std::filesystem::current_path(dossier.Chemin());
  const bool accepte = base.FNetBase->SetChemin(u"sous/../base.essai", true);
  std::filesystem::current_path(courant);
  EXPECT_TRUE(accepte);
  EXPECT_EQ(base.FNetBase->GetChemin(), dossier.Sous("base.essai"));
  const size_t changements = std::count(base.FEvenements.begin(), base.FEvenements.end(), evt_NomBaseChange);
  EXPECT_EQ(changements, 1u);
  base.FNetBase->SetChemin(dossier.Sous("base.essai"), true);
  EXPECT_EQ(std::count(base.FEvenements.begin(), base.FEvenements.end(), evt_NomBaseChange), 1);
}

// The open file written into a stream as a block reads back; without an open file it is refused.
TEST(NetBaseEcritureTest, EcrireFichierDans) {
  test::DossierTemporaire dossier;
  test::TEnvironnementNetBaseEssai base;
  Ref<IErreur> resultat;
  base.FNetBase->NouvelleBaseFichier(resultat, dossier.Sous("flux.essai"), nullptr, true, false, {}, nullptr);
  base.AjouterVille(3, u"Brest");
  base.FNetBase->Enregistrer(resultat, nullptr, 0, 0);
  TBytesStream flux;
  {
    TBinaryFormatter cible(&TEncoding::UTF8(), &flux, false);
    base.FNetBase->EcrireFichierDans(static_cast<IBinaryFormatter&>(cible));
  }
  test::TEnvironnementNetBaseEssai lue;
  lue.LireFlux(flux.Bytes(), 2);
  EXPECT_EQ(lue.Villes(), (std::vector<String>{u"Brest"}));

  test::TEnvironnementNetBaseEssai fermee;
  TBytesStream vide;
  TBinaryFormatter cible(&TEncoding::UTF8(), &vide, false);
  test::AttendreException<EExceptionEcritureFichier>(
      [&] { fermee.FNetBase->EcrireFichierDans(static_cast<IBinaryFormatter&>(cible)); },
      u"Echec VerifierValiditeFichiersOuverts");
}

}  // namespace
