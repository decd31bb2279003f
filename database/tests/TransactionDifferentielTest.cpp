// Random changes of a table with a unique and a non-unique index inside nested transaction
// levels, compared after every close with a model that snapshots the live articles at each
// opening.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "database/tables/IndexComparaison.h"
#include "database/tests/IndexEssais.h"
#include "database/tests/XiEssais.h"

namespace orv {
namespace {

using test::PersonneIndex;
using test::TypePersonneIndex;

// The live articles, and the free numbers as the table reported them after the last change
// (several numbers deleted in one call may leave free numbers above the last article).
struct TypeModeleTransactionDiff {
  // Ordered by number, so walking the map gives the live numbers in the ascending order that
  // Comparer expects from the table.
  std::map<uint32_t, TypePersonneIndex> Articles;
  std::vector<uint32_t> Libres;
};

class TransactionDifferentielTest : public testing::TestWithParam<uint32_t> {
protected:
  std::vector<uint32_t> LibresDeLaTable() const {
    std::vector<uint32_t> libres;
    for (int32_t i = 0; i < FXi->GetNumerosLibres().Count(); ++i) libres.push_back(FXi->GetNumerosLibres()[i]);
    return libres;
  }
  // After a change: numbers 1..extent are each either an article or a free number.
  void ReleverLibres() {
    // The free numbers are taken from the table rather than predicted; what is checked is that
    // they complete the articles. Articles 1 and 3 with 2 free give 1, 2, 3 and pass, but 2 in
    // both lists gives 1, 2, 2, 3 and fails at the third place.
    FModele.Libres = LibresDeLaTable();
    std::vector<uint32_t> tous = FModele.Libres;
    for (const auto& e : FModele.Articles) tous.push_back(e.first);
    std::sort(tous.begin(), tous.end());
    for (std::size_t i = 0; i < tous.size(); ++i) ASSERT_EQ(tous[i], i + 1);
  }
  // ASauf leaves out the article being modified, which may keep its own code. An addition passes
  // 0, which is no article's number since numbers start at 1.
  bool CodePris(uint32_t ACode, uint32_t ASauf) const {
    return std::any_of(FModele.Articles.begin(), FModele.Articles.end(),
                       [&](const auto& AE) { return AE.first != ASauf && AE.second.Code == ACode; });
  }
  TypePersonneIndex Aleatoire() {
    static const char16_t* const noms[] = {u"a", u"b", u"ab", u"un nom trop long pour tenir en place"};
    // With only 30 codes and 4 names, taken codes and equal names come up often, which exercises
    // the refusals of the unique index and the ties of the other one.
    return PersonneIndex(FAlea() % 30, noms[FAlea() % 4], u"", true, FAlea() % 5);
  }
  uint32_t NumeroAuHasard() {
    // The model must not be empty, as the modulo would divide by zero; the callers test this
    // first.
    auto i = FModele.Articles.begin();
    std::advance(i, FAlea() % FModele.Articles.size());
    return i->first;
  }

  void Comparer(const char* AApres) {
    SCOPED_TRACE(AApres);
    std::vector<uint32_t> numeros;
    for (const auto& [numero, personne] : FModele.Articles) {
      numeros.push_back(numero);
      const TypePersonneIndex lu = FXi->LireArticle(numero);
      ASSERT_EQ(std::tie(lu.Code, lu.Nom, lu.Valeur), std::tie(personne.Code, personne.Nom, personne.Valeur))
          << "article " << numero;
    }
    ASSERT_EQ(FXi->GetNumeros(), numeros);
    ASSERT_EQ(LibresDeLaTable(), FModele.Libres);
    // The expected index orders are rebuilt from the model by sorting tuples with the article
    // number last. Codes 20 for article 1 and 10 for article 2 give the order 2, 1.
    std::vector<std::tuple<uint32_t, uint32_t>> parCode;
    std::vector<std::tuple<String, uint32_t, uint32_t>> parNom;
    for (const auto& [numero, personne] : FModele.Articles) {
      parCode.emplace_back(personne.Code, numero);
      parNom.emplace_back(personne.Nom, personne.Code, numero);
    }
    std::sort(parCode.begin(), parCode.end());
    std::sort(parNom.begin(), parNom.end());
    std::vector<uint32_t> attenduCode, attenduNom;
    for (const auto& e : parCode) attenduCode.push_back(std::get<1>(e));
    for (const auto& e : parNom) attenduNom.push_back(std::get<2>(e));
    ASSERT_EQ(FParCode->Numeros(), attenduCode);
    ASSERT_EQ(FParNom->Numeros(), attenduNom);
  }

  test::TRestaurationOptionsXi FOptions;
  std::unique_ptr<test::TXiPersonnesIndex> FXi = CreerPossede<test::TXiPersonnesIndex>();
  TIndexComparaison<TypePersonneIndex>* FParCode = FXi->DeclarerIndex(true, {u"Code"});
  TIndexComparaison<TypePersonneIndex>* FParNom = FXi->DeclarerIndex(false, {u"Nom", u"Code"});
  // Seeded with the test parameter, so a failing seed draws the same numbers again when run again.
  std::mt19937 FAlea{GetParam()};
  TypeModeleTransactionDiff FModele;
};

TEST_P(TransactionDifferentielTest, ChangementsAleatoiresSousNiveauxImbriques) {
  // One snapshot per open level, innermost last: pushed at each InitTrans and popped at each
  // close, so its size is the current depth.
  std::vector<TypeModeleTransactionDiff> instantanes;
  for (int32_t pas = 0; pas < 3000; ++pas) {
    // A branch whose condition fails passes the draw on to the next ones. With no article, a draw
    // of 35 ends up emptying the table; with four levels open, a draw of 70 closes one; with none
    // open, a draw of 90 does nothing.
    const uint32_t tirage = FAlea() % 100;
    if (tirage < 30) {
      const TypePersonneIndex p = Aleatoire();
      const uint32_t numero = FXi->AjouterArticle(p);
      // The model has not changed yet, so it still tells whether the code was taken before the
      // call. A refusal returns 0 and leaves the model as it is.
      if (CodePris(p.Code, 0)) {
        ASSERT_EQ(numero, 0u) << "the unique index refuses a taken code";
      } else {
        // The first free number is served before the table grows. With none free the articles fill
        // 1 to size exactly, so the next number is size + 1.
        const uint32_t attendu =
            FModele.Libres.empty() ? static_cast<uint32_t>(FModele.Articles.size() + 1) : FModele.Libres.front();
        ASSERT_EQ(numero, attendu);
        FModele.Articles[numero] = p;
        ASSERT_NO_FATAL_FAILURE(ReleverLibres());
      }
    } else if (tirage < 50 && !FModele.Articles.empty()) {
      const uint32_t numero = NumeroAuHasard();
      const TypePersonneIndex p = Aleatoire();
      const bool modifie = FXi->ModifierArticle(numero, p);
      ASSERT_EQ(modifie, !CodePris(p.Code, numero));
      if (modifie) FModele.Articles[numero] = p;
    } else if (tirage < 62 && !FModele.Articles.empty()) {
      TNumerosArticles numeros{NumeroAuHasard()};
      // The second draw may repeat the first. The table must accept the duplicate, and erasing an
      // absent key from the map does nothing.
      if (FAlea() % 2 == 0) numeros.push_back(NumeroAuHasard());
      ASSERT_TRUE(FXi->SupprimerArticles(numeros));
      for (uint32_t numero : numeros) FModele.Articles.erase(numero);
      ASSERT_NO_FATAL_FAILURE(ReleverLibres());
    } else if (tirage < 64) {
      FXi->Vider();
      FModele.Articles.clear();
      ASSERT_NO_FATAL_FAILURE(ReleverLibres());
    } else if (tirage < 80 && instantanes.size() < 4) {
      FXi->InitTrans();
      instantanes.push_back(FModele);
    } else if (!instantanes.empty()) {
      if (FAlea() % 2 == 0) {
        // A commit keeps the current content and only drops the snapshot, whereas a rollback puts
        // the snapshot back, free numbers included.
        FXi->Commit();
        instantanes.pop_back();
        Comparer("commit");
      } else {
        FXi->Rollback();
        FModele = std::move(instantanes.back());
        instantanes.pop_back();
        Comparer("rollback");
      }
      // An assertion that fails inside Comparer only leaves Comparer, so the loop has to be
      // stopped here.
      if (HasFatalFailure()) return;
    }
  }
  // Levels still open are rolled back from the innermost out, which ends on the content held when
  // the outermost one was opened.
  while (!instantanes.empty()) {
    FXi->Rollback();
    FModele = std::move(instantanes.back());
    instantanes.pop_back();
  }
  Comparer("fin");
  EXPECT_EQ(FXi->GetInfosTransaction(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Graines, TransactionDifferentielTest, testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u));

}  // namespace
}  // namespace orv
