#include "foundation/containers/TypeEnsemble.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "foundation/containers/Chaines_Conteneurs.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

template <class T>
std::vector<T> Contenu(const TypeEnsemble<T>& AE) {
  return std::vector<T>(AE.Elements().begin(), AE.Elements().end());
}

TEST(TypeEnsembleTest, AjouterTrieEtRefuseLesDoublons) {
  TypeEnsemble<int32_t> e;
  EXPECT_TRUE(e.Ajouter(5));
  EXPECT_TRUE(e.Ajouter(3));
  EXPECT_FALSE(e.Ajouter(5));
  EXPECT_EQ(Contenu(e), (std::vector<int32_t>{3, 5}));
  EXPECT_TRUE(e.Contient(3));
  EXPECT_FALSE(e.Contient(4));
  int32_t place = -1;
  EXPECT_FALSE(e.Chercher(4, place));
  EXPECT_EQ(place, 1);
}

TEST(TypeEnsembleTest, CardinalComparesUnsigned) {
  TypeEnsemble<uint32_t> e{0x80000000u, 1u, 0xFFFFFFFFu};
  EXPECT_EQ(Contenu(e), (std::vector<uint32_t>{1u, 0x80000000u, 0xFFFFFFFFu}));
}

TEST(TypeEnsembleTest, GetItemCountsFromTheEndAndChecksTheRange) {
  const TypeEnsemble<int32_t> e{3, 5};
  EXPECT_EQ(e.GetItem(-1), 5);
  EXPECT_EQ(e.GetItem(-2), 3);
  EXPECT_EQ(e.GetItem(0), 3);
  for (int32_t indice : {2, -3, 100})
    test::AttendreException<ERangeError>([&] { (void)e.GetItem(indice); }, u"Erreur de vérification d'étendue");
  test::AttendreException<ERangeError>([] { (void)TypeEnsemble<int32_t>().GetItem(0); },
                                       u"Erreur de vérification d'étendue");
}

TEST(TypeEnsembleTest, BothConstructionPathsGiveTheSameSet) {
  // Below the threshold values are added one by one, from it on the copy is sorted.
  for (int n : {59, 60, 200}) {
    std::vector<int32_t> valeurs;
    for (int i = 0; i < n; ++i) valeurs.push_back((i * 37) % 23 - 11);
    const std::set<int32_t> attendu(valeurs.begin(), valeurs.end());
    const std::vector<int32_t> distinctes(attendu.begin(), attendu.end());
    EXPECT_EQ(Contenu(TypeEnsemble<int32_t>(valeurs)), distinctes) << n;
    // Values already in order, repeats included, skip the sort but not the merging of repeats.
    std::sort(valeurs.begin(), valeurs.end());
    EXPECT_EQ(Contenu(TypeEnsemble<int32_t>(valeurs)), distinctes) << n;
  }
  TypeEnsemble<String> chaines(std::vector<String>(5000, u"x"));
  EXPECT_EQ(chaines.Count(), 1);
  // Strictly ascending up to a point, then what breaks that run: nothing, a repeat of the last
  // value, a smaller value, or an ascending tail starting below the run.
  for (const std::vector<int32_t>& fin :
       {std::vector<int32_t>{}, std::vector<int32_t>{99}, std::vector<int32_t>{5, 100}, std::vector<int32_t>{50, 51}}) {
    std::vector<int32_t> valeurs;
    for (int32_t i = 0; i < 100; ++i) valeurs.push_back(i);
    valeurs.insert(valeurs.end(), fin.begin(), fin.end());
    const std::set<int32_t> attendu(valeurs.begin(), valeurs.end());
    EXPECT_EQ(Contenu(TypeEnsemble<int32_t>(valeurs)), std::vector<int32_t>(attendu.begin(), attendu.end()))
        << fin.size();
  }
}

TEST(TypeEnsembleTest, CopyOnWrite) {
  TypeEnsemble<uint32_t> a{1, 2, 3};
  TypeEnsemble<uint32_t> b = a;
  EXPECT_EQ(a.Elements().data(), b.Elements().data()) << "a copy shares the storage";
  EXPECT_TRUE(b.Ajouter(4));
  EXPECT_EQ(Contenu(a), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(Contenu(b), (std::vector<uint32_t>{1, 2, 3, 4}));

  TypeEnsemble<uint32_t> c = a;
  EXPECT_TRUE(a.Enlever(2));
  EXPECT_EQ(Contenu(c), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(Contenu(a), (std::vector<uint32_t>{1, 3}));

  // The shared array handed out by GetTableau is not changed by the set afterwards.
  TableauPartage<uint32_t> tableau = a.GetTableau();
  EXPECT_EQ(tableau.Longueur(), 2);
  a.Vider();
  a.Ajouter(9);
  EXPECT_EQ(std::vector<uint32_t>(tableau.Elements().begin(), tableau.Elements().end()),
            (std::vector<uint32_t>{1, 3}));

  // Strings too, and a moved-from set is an empty set.
  TypeEnsemble<String> s{u"b", u"a"};
  TypeEnsemble<String> t = s;
  t.Ajouter(u"c");
  EXPECT_EQ(s.Count(), 2);
  TypeEnsemble<String> u = std::move(s);
  EXPECT_EQ(s.Count(), 0);
  EXPECT_TRUE(s.Ajouter(u"z"));
  EXPECT_EQ(u.Count(), 2);
}

TEST(TypeEnsembleTest, IterationSeesTheSetAsItWas) {
  TypeEnsemble<int32_t> e{1, 2, 3};
  std::vector<int32_t> vus;
  for (int32_t v : e) {
    vus.push_back(v);
    e.Ajouter(v + 10);
  }
  EXPECT_EQ(vus, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(e.Count(), 6);
}

TEST(TypeEnsembleTest, SetOperationsMatchTheStandardAlgorithms) {
  std::mt19937 aleatoire(42);
  for (int essai = 0; essai < 20; ++essai) {
    std::uniform_int_distribution<uint32_t> valeur(0, essai % 2 ? 50 : 100000);
    std::vector<uint32_t> va(aleatoire() % 3000), vb(aleatoire() % 3000);
    for (auto& v : va) v = valeur(aleatoire);
    for (auto& v : vb) v = valeur(aleatoire);
    const TypeEnsemble<uint32_t> A(va), B(vb);
    std::set<uint32_t> sa(va.begin(), va.end()), sb(vb.begin(), vb.end());
    ASSERT_EQ(Contenu(A), std::vector<uint32_t>(sa.begin(), sa.end()));

    std::vector<uint32_t> uni, diff;
    std::set_union(sa.begin(), sa.end(), sb.begin(), sb.end(), std::back_inserter(uni));
    std::set_difference(sa.begin(), sa.end(), sb.begin(), sb.end(), std::back_inserter(diff));

    TypeEnsemble<uint32_t> u;
    u.Union(A, B);
    EXPECT_EQ(Contenu(u), uni);
    TypeEnsemble<uint32_t> a2 = A;
    a2.AjouterTableau(vb);
    EXPECT_EQ(Contenu(a2), uni);

    TypeEnsemble<uint32_t> d;
    d.Difference(A, B);
    EXPECT_EQ(Contenu(d), diff);
    TypeEnsemble<uint32_t> a3 = A;
    EXPECT_EQ(a3.EnleverEnsemble(B), static_cast<int32_t>(sa.size() - diff.size()));
    EXPECT_EQ(Contenu(a3), diff);
    TypeEnsemble<uint32_t> a4 = A;
    a4.EnleverTableau(vb);
    EXPECT_EQ(Contenu(a4), diff);
    EXPECT_EQ(Contenu(A), std::vector<uint32_t>(sa.begin(), sa.end())) << "operands unchanged";
  }
}

TEST(TypeEnsembleTest, OperationsOnItself) {
  TypeEnsemble<int32_t> e{1, 2, 3};
  e.Union(e, e);
  EXPECT_EQ(Contenu(e), (std::vector<int32_t>{1, 2, 3}));
  e.AffecterTableau(e.Elements());
  EXPECT_EQ(Contenu(e), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(e.EnleverEnsemble(e), 3);
  EXPECT_EQ(e.Count(), 0);
}

TEST(TypeEnsembleTest, EqualityAndArrays) {
  const TypeEnsemble<int32_t> a{3, 1, 2}, b{1, 2, 3}, c{1, 2};
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == c);
  EXPECT_EQ(a.EnTableau(), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_TRUE(TypeEnsemble<int32_t>().EnTableau().empty());
}

TEST(TypeEnsembleTest, ReferencesAreReleasedWhenRemoved) {
  auto partage = std::make_shared<int>(0);
  TypeEnsemble<std::shared_ptr<int>> e;
  e.Ajouter(partage);
  EXPECT_EQ(partage.use_count(), 2);
  e.Enlever(partage);
  EXPECT_EQ(partage.use_count(), 1);
  e.Ajouter(partage);
  e.Vider();
  EXPECT_EQ(partage.use_count(), 1);
}

// A type of this test only, so that replacing its comparer touches nothing else.
enum class Rang : int32_t {};
int32_t OrdreInverse(const Rang& AA, const Rang& AB) { return AA < AB ? 1 : AB < AA ? -1 : 0; }

// Replaces the comparer, tells on the error output what the set then does and
// what a second replacement gives, and ends the process.
[[noreturn]] void RemplacerEtDire() {
  ComparateurParDefaut<Rang>::Remplacer(&OrdreInverse);
  TypeEnsemble<Rang> e{Rang{1}, Rang{3}, Rang{2}};
  std::string ordre;
  for (Rang r : Contenu(e)) ordre += std::to_string(static_cast<int32_t>(r));
  std::string seconde = "acceptée";
  test::AttendreException<ENotSupportedException>(
      [] { ComparateurParDefaut<Rang>::Remplacer(&OrdreInverse); },
      [&](const ENotSupportedException& AX) { seconde = UTF8Encode(AX.Message()); });
  std::fprintf(stderr, "ordre %s ; seconde : %s\n", ordre.c_str(), seconde.c_str());
  std::exit(0);
}

// The replacement holds for the rest of the process: it is made in a child
// process, so that the test program keeps the natural order and the test can
// run again.
TEST(TypeEnsembleTest, DefaultComparerIsReplacedOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RemplacerEtDire(), testing::ExitedWithCode(0),
              "ordre 321 ; seconde : Réaffectation double non autorisée");
}

}  // namespace
}  // namespace orv
