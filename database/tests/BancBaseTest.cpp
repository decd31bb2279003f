// The check that runs before the database benchmarks time two bases against each other: it must
// see a difference in what they hold or in any answer they give, and end the run when it does.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "database/tests/XiEssais.h"
#include "database/tests/essai/BancBaseEssai.h"

namespace orv {

namespace {

using test::TypePersonneEssai;

// A side whose rows or answers a case alters.
class TCoteAltereBanc : public test::TCoteXiBancEssai {
public:
  using test::TCoteXiBancEssai::TCoteXiBancEssai;

  // FLignes works on the vector about to be returned, so a case can falsify a row without writing
  // to the table.
  std::vector<test::TypeLigneBancEssai> Lignes() override {
    std::vector<test::TypeLigneBancEssai> lignes = TCoteXiBancEssai::Lignes();
    if (FLignes) FLignes(lignes);
    return lignes;
  }
  // With an offset of 1 even the answer for nobody changes, from 0 to 1.
  uint32_t NumeroDIdent(uint32_t AIdent) override { return TCoteXiBancEssai::NumeroDIdent(AIdent) + FDecalageIdent; }
  uint32_t ChercherNomPrenom(const String& ANom, const String& APrenom) override {
    return TCoteXiBancEssai::ChercherNomPrenom(ANom, APrenom) + FDecalageNomPrenom;
  }
  TNumerosArticles ChercherNom(const String& ANom) override {
    TNumerosArticles numeros = TCoteXiBancEssai::ChercherNom(ANom);
    // pop_back on an empty vector is undefined, so a Nom that finds nobody keeps its empty answer.
    if (FPerdreDernierNom && !numeros.empty()) numeros.pop_back();
    return numeros;
  }
  TNumerosArticles OrdreNomPrenom() override {
    TNumerosArticles numeros = TCoteXiBancEssai::OrdreNomPrenom();
    if (FInverserOrdre) std::reverse(numeros.begin(), numeros.end());
    return numeros;
  }

  // With no function and the default values below, the side answers exactly as its parent class
  // does; each case sets one of them.
  std::function<void(std::vector<test::TypeLigneBancEssai>&)> FLignes;
  uint32_t FDecalageIdent = 0;
  uint32_t FDecalageNomPrenom = 0;
  bool FPerdreDernierNom = false;
  bool FInverserOrdre = false;
};

class BancBaseTest : public testing::Test {
protected:
  // Both bases receive the same rows in the same order. The checks are EXPECT because GoogleTest's
  // ASSERT macros return from the function and cannot be used in a constructor.
  BancBaseTest() {
    for (test::TBaseXiEssai* base : {FBaseA.get(), FBaseB.get()}) {
      for (test::TypeVilleEssai v : FDonnees.Villes) EXPECT_NE(base->FVilles->AjouterArticle(&v), 0u);
      for (const TypePersonneEssai& p : FDonnees.Personnes) EXPECT_NE(base->FPersonnes->AjouterArticle(&p), 0u);
    }
  }

  test::TRestaurationOptionsXi FOptions;
  // The order of these fields matters: the samples are drawn from the data, and the two sides
  // dereference the tables of bases that must already exist.
  test::TypeDonneesBancEssai FDonnees = test::GenererDonneesBancEssai(20, 300, 7);
  std::vector<TypePersonneEssai> FEchantillons = test::EchantillonsBancEssai(FDonnees, 50, 8);
  std::unique_ptr<test::TBaseXiEssai> FBaseA = CreerPossede<test::TBaseXiEssai>();
  std::unique_ptr<test::TBaseXiEssai> FBaseB = CreerPossede<test::TBaseXiEssai>();
  test::TCoteXiBancEssai FCoteA{*FBaseA->FPersonnes};
  TCoteAltereBanc FCoteB{*FBaseB->FPersonnes};
};

TEST_F(BancBaseTest, MemesLignesMemesReponses) {
  EXPECT_EQ(test::DifferenceBancEssai(FCoteA, FCoteB, FEchantillons), u"");
  // Samples that find several persons of one Nom, and one that finds nobody.
  size_t plusieurs = 0;
  // Without a Nom shared by several persons, dropping the last number found would only ever be
  // tried on one-element answers.
  for (const TypePersonneEssai& p : FEchantillons) plusieurs += FCoteA.ChercherNom(p.Nom).size() > 1 ? 1 : 0;
  EXPECT_GT(plusieurs, 0u);
  // The last sample carries an Ident that no row has, which puts the answer 0 among those
  // compared.
  EXPECT_EQ(FCoteA.NumeroDIdent(FEchantillons.back().Ident), 0u);
}

TEST_F(BancBaseTest, ChaqueDifferenceEstVue) {
  struct TypeCasBanc {
    const char* Nom;
    std::function<void(TCoteAltereBanc&, test::TBaseXiEssai&)> Alterer;
    // Start of the expected message. What follows it depends on the generated data and is not
    // compared.
    StringView Debut;
  };
  const TypeCasBanc cas[] = {
      {"un Prenom changé dans la base",
       [](TCoteAltereBanc&, test::TBaseXiEssai& ABase) {
         TypePersonneEssai p = ABase.FPersonnes->Lire(5);
         p.Prenom += u"é";
         // ASSERT_TRUE returns from the lambda only; the comparison that follows still runs.
         ASSERT_TRUE(ABase.FPersonnes->ModifierArticle(5, &p));
       },
       u"ligne 5 : "},
      {"une personne supprimée",
       [](TCoteAltereBanc&, test::TBaseXiEssai& ABase) {
         // The rows were added without any deletion, so the count, 300, is also the number of the
         // last article. Removing it leaves 299 rows.
         ASSERT_TRUE(ABase.FPersonnes->SupprimerArticle(ABase.FPersonnes->NombreArticles()));
       },
       u"nombre de lignes : 300 / 299"},
      {"Actif différent",
       [](TCoteAltereBanc& ACote, test::TBaseXiEssai&) {
         ACote.FLignes = [](std::vector<test::TypeLigneBancEssai>& ALignes) {
           // Index 9 is reported as row 10, since the messages number rows from 1.
           ALignes[9].Personne.Actif = !ALignes[9].Personne.Actif;
         };
       },
       u"ligne 10 : "},
      {"ordre de l'index", [](TCoteAltereBanc& ACote, test::TBaseXiEssai&) { ACote.FInverserOrdre = true; },
       u"ordre (Nom, Prenom) : "},
      {"recherche d'Ident", [](TCoteAltereBanc& ACote, test::TBaseXiEssai&) { ACote.FDecalageIdent = 1; }, u"Ident "},
      {"recherche de (Nom, Prenom)", [](TCoteAltereBanc& ACote, test::TBaseXiEssai&) { ACote.FDecalageNomPrenom = 1; },
       u"("},
      {"recherche de Nom", [](TCoteAltereBanc& ACote, test::TBaseXiEssai&) { ACote.FPerdreDernierNom = true; },
       u"Nom "},
  };
  for (const TypeCasBanc& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A new base for each case keeps one alteration from showing up in the next; FCoteA, which no
    // case touches, remains the reference.
    auto base = CreerPossede<test::TBaseXiEssai>();
    for (test::TypeVilleEssai v : FDonnees.Villes) base->FVilles->AjouterArticle(&v);
    for (const TypePersonneEssai& p : FDonnees.Personnes) base->FPersonnes->AjouterArticle(&p);
    TCoteAltereBanc cote(*base->FPersonnes);
    c.Alterer(cote, *base);
    const String difference = test::DifferenceBancEssai(FCoteA, cote, FEchantillons);
    // substr accepts a length beyond the end, so an empty difference fails the comparison here and
    // does not throw.
    EXPECT_EQ(difference.substr(0, c.Debut.size()), c.Debut) << UTF8Encode(difference);
  }
}

TEST_F(BancBaseTest, UneDifferenceTermineLeProgramme) {
  FCoteB.FPerdreDernierNom = true;
  // GoogleTest runs the statement in a child process and checks both its exit code and what it
  // wrote to stderr, so the exit does not stop the other tests.
  EXPECT_EXIT(test::ExigerAccordBancEssai(FCoteA, FCoteB, FEchantillons), testing::ExitedWithCode(1),
              "Les deux bases diffèrent : Nom ");
}

}  // namespace

}  // namespace orv
