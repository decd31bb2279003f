/*
 * Exercises the sorted indexes of a table against results worked out by hand or by a simpler
 * model. The tests add, change and delete articles through the table, which passes the changes on
 * to its indexes, then read the index by order, rank, key search or walk. An index may hold
 * changes as pending until it is read, so several tests read it on purpose between two changes to
 * reach both the pending entries and the tree. An article number of 0 stands for none: an addition
 * refused or a search without result. Searches take a level: 0 compares the whole key, 1 leaves
 * out its last field.
 */
#include "database/tables/IndexComparaison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "database/tables/ParcoursXi.h"
#include "database/tests/IndexEssais.h"
#include "database/tests/XiEssais.h"
#include "foundation/text/TypesUtiles.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

using test::PersonneIndex;
using test::TypePersonneIndex;

// Record whose key is a byte array, for the one test that needs keys of variable length; Code only
// tells the records apart and is in no index.
struct TypeEmpreinteIndex {
  uint32_t Code;
  TBytes Empreinte;
};
ORV_ENREGISTREMENT(TypeEmpreinteIndex, Code, Empreinte);

class TXiEmpreintesIndex : public TXi<TypeEmpreinteIndex> {
  ORV_CLASSE(TXiEmpreintesIndex, TXi<TypeEmpreinteIndex>)
};

// Gives each test an empty table of its own. Members are built in the order they are declared and
// destroyed in reverse, so FOptions exists before the table and outlives it.
class IndexComparaisonTest : public testing::Test {
protected:
  test::TRestaurationOptionsXi FOptions;
  std::unique_ptr<test::TXiPersonnesIndex> FXi = CreerPossede<test::TXiPersonnesIndex>();
};

TEST_F(IndexComparaisonTest, DoublonsDUnIndexUniqueSelonLeFiltre) {
  struct Cas {
    const char16_t* Filtre;
    bool ActifPremier;
    bool ActifSecond;
    bool SecondAccepte;
    int32_t Nombre;
  };
  // The filter decides which articles the unique index sees, and only two articles it sees can
  // clash. With "Actif", a first active and a second inactive article are both accepted and Nombre
  // is 1; with "!Actif", two active ones are both outside and Nombre is 0. Without a filter the
  // Boolean does not count, so two inactive articles clash as well.
  const Cas cas[] = {
      {u"", true, true, false, 1},         {u"", false, false, false, 1},
      {u"Actif", true, true, false, 1},    {u"Actif", true, false, true, 1},
      {u"Actif", false, false, true, 0},   {u"Actif", false, true, true, 1},
      {u"!Actif", false, false, false, 1}, {u"!Actif", true, true, true, 0},
      {u"!Actif", false, true, true, 1},   {u"!Actif", true, false, true, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << UTF8Encode(c.Filtre) << " " << c.ActifPremier << c.ActifSecond);
    auto xi = CreerPossede<test::TXiPersonnesIndex>();
    auto* index = xi->DeclarerIndex(true, {u"Nom"}, -1, c.Filtre);
    // An index with a filter does not count as declared, even though DeclarerIndex made it; only
    // the rows with an empty filter expect true.
    EXPECT_EQ(index->EstDeclare(), c.Filtre[0] == 0);
    ASSERT_NE(xi->AjouterArticle(PersonneIndex(1, u"Dupont", u"", c.ActifPremier)), 0u);
    // The name differs from the first by case alone, which the index takes as the same key. The
    // codes 1 and 2 differ but are not part of the key.
    const uint32_t second = xi->AjouterArticle(PersonneIndex(2, u"DUPONT", u"", c.ActifSecond));
    EXPECT_EQ(second != 0, c.SecondAccepte);
    // The error code and the refusing hook are read only after a refusal, and the hook must be the
    // index itself, so a refusal from elsewhere would not pass.
    if (!c.SecondAccepte) {
      EXPECT_EQ(xi->GetDerniereErreur(), cErreurXiAjoutRefuse);
      EXPECT_EQ(xi->GetHookRefusant(), index);
    }
    EXPECT_EQ(index->Nombre(), c.Nombre);
  }
}

TEST_F(IndexComparaisonTest, ModificationsEtModes) {
  auto* index = FXi->DeclarerIndex(true, {u"Nom"}, -1, u"Actif");
  const uint32_t b = FXi->AjouterArticle(PersonneIndex(1, u"b"));
  const uint32_t d = FXi->AjouterArticle(PersonneIndex(2, u"d"));
  // The third article is inactive: the table accepts it and gives it a number, but the filter
  // keeps it out of the index.
  const uint32_t c = FXi->AjouterArticle(PersonneIndex(3, u"c", u"", false));
  EXPECT_EQ(index->Numeros(), (TNumerosArticles{b, d}));

  // From not indexed to unique: at its sorted place.
  EXPECT_TRUE(FXi->ModifierArticle(c, PersonneIndex(3, u"c")));
  EXPECT_EQ(index->Numeros(), (TNumerosArticles{b, c, d}));
  // Ranks start at 1, so the middle one of three articles has rank 2.
  EXPECT_EQ(index->RangDuNumero(c), 2);

  // Only a field outside the key: the tree does not change.
  const int32_t version = index->GetVersion();
  // The name also goes from c to C. The comparison ignores case, so the key counts as unchanged
  // and the version stays, although the stored text is different.
  EXPECT_TRUE(FXi->ModifierArticle(c, PersonneIndex(99, u"C", u"autre", true, 7)));
  EXPECT_EQ(index->GetVersion(), version);

  // A key moved forward and backward, a duplicate refused, then out of the index.
  EXPECT_TRUE(FXi->ModifierArticle(b, PersonneIndex(1, u"e")));
  EXPECT_EQ(index->Numeros(), (TNumerosArticles{c, d, b}));
  EXPECT_TRUE(FXi->ModifierArticle(b, PersonneIndex(1, u"a")));
  EXPECT_EQ(index->Numeros(), (TNumerosArticles{b, c, d}));
  // The name D clashes with the d of another article. The refusal leaves the article under its
  // former key a, which the order read after the next change confirms.
  EXPECT_FALSE(FXi->ModifierArticle(b, PersonneIndex(1, u"D")));
  EXPECT_EQ(FXi->GetDerniereErreur(), cErreurXiModificationRefusee);
  EXPECT_EQ(FXi->GetHookRefusant(), index);
  // Once inactive, this article leaves the index and frees its key: the same change to D that was
  // refused just before is now accepted.
  EXPECT_TRUE(FXi->ModifierArticle(d, PersonneIndex(2, u"d", u"", false)));
  EXPECT_EQ(index->Numeros(), (TNumerosArticles{b, c}));
  EXPECT_TRUE(FXi->ModifierArticle(b, PersonneIndex(1, u"D")));
  EXPECT_EQ(index->Numeros(), (TNumerosArticles{c, b}));
  ASSERT_TRUE(FXi->SupprimerArticle(c));
  EXPECT_EQ(index->Numeros(), (TNumerosArticles{b}));
}

TEST_F(IndexComparaisonTest, ModificationsDUnIndexNonUnique) {
  auto* index = FXi->DeclarerIndex(false, {u"Nom"});
  const uint32_t a = FXi->AjouterArticle(PersonneIndex(1, u"m"));
  const uint32_t b = FXi->AjouterArticle(PersonneIndex(2, u"m"));
  // Still pending, then in the tree: both paths of a change.
  EXPECT_TRUE(FXi->ModifierArticle(b, PersonneIndex(2, u"a")));
  EXPECT_EQ(index->Numeros(), (TNumerosArticles{b, a}));
  EXPECT_TRUE(FXi->ModifierArticle(b, PersonneIndex(2, u"z")));
  EXPECT_EQ(index->Numeros(), (TNumerosArticles{a, b}));
  // Both keys are now z. Equal keys of a non-unique index follow the article numbers, so the first
  // article added comes first again, although it was the last one changed.
  EXPECT_TRUE(FXi->ModifierArticle(a, PersonneIndex(1, u"z")));
  EXPECT_EQ(index->Numeros(), (TNumerosArticles{a, b}));
  // The key passed is the stored record itself: a search needs only a pointer to a record of the
  // table's type. The article counts itself among the equal ones, hence 2.
  EXPECT_EQ(index->CompterArticles(&*FXi->PointeurArticle(a), 0), 2);
}

// A key of one number field is searched through the values kept in the tree alone: equal values
// found from the first one in index order, across leaves, after changes and deletions.
TEST_F(IndexComparaisonTest, RechercheSurUnNombreSeulDansUnArbreAPlusieursNiveaux) {
  auto* index = FXi->DeclarerIndex(false, {u"Valeur"});
  std::vector<uint32_t> valeurs;
  std::vector<uint32_t> numeros;
  for (uint32_t i = 0; i < 600; ++i) {
    // One article in seven takes the largest 32-bit value and the others a value from 0 to 10, so
    // each value has a long run of equal keys. For example i = 4 gives 52 % 11 = 8.
    valeurs.push_back(i % 7 == 3 ? 0xFFFFFFFFu : (i * 13) % 11);
    numeros.push_back(FXi->AjouterArticle(PersonneIndex(i, u"n", u"", true, valeurs.back())));
  }
  // Works on one article in five: the even positions (0, 10, 20...) are deleted and the odd ones
  // (5, 15, 25...) move to the value 7, so that run grows while others shrink. A 0 in numeros
  // marks a deleted article for the model below.
  for (uint32_t i = 0; i < 600; i += 5) {
    if (i % 2 == 0) {
      ASSERT_TRUE(FXi->SupprimerArticle(numeros[i]));
      numeros[i] = 0;
    } else {
      valeurs[i] = 7;
      ASSERT_TRUE(FXi->ModifierArticle(numeros[i], PersonneIndex(i, u"n", u"", true, valeurs[i])));
    }
  }
  // 11, 12 and 0xFFFFFFFE belong to no article. They test a search that ends between two runs, and
  // one that ends just before the largest value.
  for (const uint32_t cherchee : {0u, 1u, 6u, 7u, 10u, 11u, 12u, 0xFFFFFFFEu, 0xFFFFFFFFu}) {
    TNumerosArticles attendus;
    // Going through the articles in the order they were added gives the expected order directly,
    // since equal keys are sorted by article number and all additions came before the deletions.
    for (uint32_t i = 0; i < 600; ++i)
      if (numeros[i] != 0 && valeurs[i] == cherchee) attendus.push_back(numeros[i]);
    const TypePersonneIndex clef = PersonneIndex(0, u"", u"", true, cherchee);
    EXPECT_EQ(index->ChercherArticles(&clef, 0), attendus) << cherchee;
    EXPECT_EQ(index->ChercherArticle(&clef, 0), attendus.empty() ? 0u : attendus.front()) << cherchee;
  }
}

// The articles of many values at once are those the search of each finds, the values ascending: over the tree's images
// (a plain index, one filtered on a Boolean, runs of equal values across leaves, values far apart and both ends of the
// range) and without them (a descending key). A key of another kind is refused.
TEST_F(IndexComparaisonTest, ArticlesDePlusieursValeursDUnSeulParcours) {
  auto* simple = FXi->DeclarerIndex(false, {u"Valeur"});
  auto* filtre = FXi->DeclarerIndex(false, {u"Valeur"}, -1, u"Actif");
  auto* descendant = FXi->DeclarerIndex(false, {u"!Valeur"});
  auto* texte = FXi->DeclarerIndex(false, {u"Nom"});
  // 900 articles: values 0 to 299 three times, 40 in a run of 200 spanning several leaves, the
  // ends of the range; one article in seven out of the filtered index.
  for (uint32_t i = 0; i < 900; ++i) {
    // The run of 40 covers i from 500 to 699 and replaces the values those articles would have
    // had. Thus 7 is left with two articles, i = 7 and i = 307, because i = 607 falls in the run.
    const uint32_t valeur = i >= 500 && i < 700 ? 40u : i == 11 ? 0xFFFFFFFFu : i % 300;
    ASSERT_NE(FXi->AjouterArticle(PersonneIndex(i, u"n", u"", i % 7 != 0, valeur)), 0u);
  }
  // Reference result: sorts the values, drops repeats, then searches them one at a time. The
  // ascending order holds for the descending index too, since it comes from the list of values and
  // not from the index.
  const auto unParUn = [&](TIndexComparaison<test::TypePersonneIndex>* AIndex, std::vector<uint32_t> AValeurs) {
    std::sort(AValeurs.begin(), AValeurs.end());
    AValeurs.erase(std::unique(AValeurs.begin(), AValeurs.end()), AValeurs.end());
    TNumerosArticles numeros;
    for (const uint32_t valeur : AValeurs) {
      const TNumerosArticles trouves = AIndex->ChercherTous(PersonneIndex(0, u"", u"", true, valeur));
      numeros.insert(numeros.end(), trouves.begin(), trouves.end());
    }
    return numeros;
  };
  // The third list is unsorted, repeats 3 and asks for 1000, which no article has: the call must
  // sort, count 3 once and skip 1000. The fourth has both ends of the range and an absent value
  // next to the top.
  const std::vector<std::vector<uint32_t>> cas = {
      {7}, {40}, {299, 3, 3, 40, 0, 1000}, {0, 0xFFFFFFFFu, 0xFFFFFFFEu}, {2, 150, 298},
  };
  std::vector<uint32_t> dense;
  // The 160 even values from 0 to 318 ask for many neighbouring runs in one call; those from 300
  // up have no article.
  for (uint32_t v = 0; v < 320; v += 2) dense.push_back(v);
  std::vector<std::vector<uint32_t>> tous = cas;
  tous.push_back(dense);
  for (auto* index : {simple, filtre, descendant}) {
    for (const std::vector<uint32_t>& valeurs : tous) {
      SCOPED_TRACE(testing::Message() << (index == simple   ? "simple"
                                          : index == filtre ? "filtre"
                                                            : "descendant")
                                      << " " << valeurs.size() << " valeurs, la première " << valeurs[0]);
      const TNumerosArticles attendus = unParUn(index, valeurs);
      EXPECT_EQ(index->ChercherArticlesDeValeurs(valeurs), attendus);
    }
  }
  // The run gives 200 articles, and i = 40 and i = 340 give two more; i = 640 is already in the
  // run.
  EXPECT_EQ(simple->ChercherArticlesDeValeurs({40}).size(), 202u);
  // The empty list is tested here and not in the loop above, whose trace message reads the first
  // value of each list.
  EXPECT_TRUE(simple->ChercherArticlesDeValeurs({}).empty());
  test::AttendreException<EArgumentException>([&] { texte->ChercherArticlesDeValeurs({1}); },
                                              u"Valeur de clé d'un autre type que le champ de l'index");
}

// A byte-array key is ordered by length, then byte by byte; the tree keeps an image of its length
// and first bytes. Arrays that share that image (same length and first seven bytes, or any length
// from 255 up) still sort and are found by the whole comparison, across several leaves.
TEST_F(IndexComparaisonTest, CleTableauOctetsDansUnArbreAPlusieursNiveaux) {
  // While this object lives, the index checks its own order when it is read and raises an
  // exception if it is wrong; VerificationDeLOrdre shows the messages.
  test::TVerificationIndexes verification;
  auto xi = CreerPossede<TXiEmpreintesIndex>();
  auto* index = xi->DeclarerIndex(true, {u"Empreinte"});
  // With a fixed seed, and the remainder used instead of a library distribution, the same arrays
  // are drawn in each run, so a failure can be reproduced.
  std::mt19937 alea(130);
  const auto tirer = [&] {
    // The lengths sit on both sides of the two bounds of the image: seven bytes kept, and lengths
    // told apart only below 255.
    static constexpr size_t longueurs[] = {0, 1, 2, 6, 7, 8, 9, 12, 254, 255, 256, 300};
    TBytes octets(longueurs[alea() % std::size(longueurs)], 0);
    // Few distinct bytes, mostly at the end, so that many arrays share their image.
    for (size_t i = 0; i < octets.size(); ++i)
      octets[i] = static_cast<uint8_t>(i + 3 >= octets.size() || alea() % 8 == 0 ? (alea() % 3) * 0x7F : 0);
    return octets;
  };
  // Same order as the index: the shorter array first, whatever its bytes, so {0xFE} comes before
  // {0, 0}. The map below uses it both to sort and to decide that two arrays are equal.
  const auto avant = [](const TBytes& AA, const TBytes& AB) {
    return AA.size() != AB.size() ? AA.size() < AB.size() : AA < AB;
  };
  std::map<TBytes, uint32_t, decltype(avant)> modele(avant);
  for (uint32_t i = 0; i < 700; ++i) {
    TBytes octets = tirer();
    // Worked out before the insertion, because the unique index must accept exactly the arrays the
    // model does not have yet. The array is copied into the record and moved into the model only
    // once accepted.
    const bool nouveau = !modele.contains(octets);
    const uint32_t numero = xi->AjouterArticle(TypeEmpreinteIndex{i, octets});
    EXPECT_EQ(numero != 0, nouveau) << i;
    if (numero != 0) modele.emplace(std::move(octets), numero);
  }
  // Some deleted.
  size_t rang = 0;
  // Deletes the entries at positions 4, 13, 22 and so on. The iterator moves on through erase when
  // an entry goes and by itself when it stays, while rang advances in both cases.
  for (auto it = modele.begin(); it != modele.end(); ++rang) {
    if (rang % 9 != 4) {
      ++it;
      continue;
    }
    ASSERT_TRUE(xi->SupprimerArticle(it->second));
    it = modele.erase(it);
  }
  // Random draws repeat, above all among the short arrays; this makes sure that enough distinct
  // keys are left for the comparison to mean something.
  ASSERT_GT(modele.size(), 200u);
  TNumerosArticles attendus;
  for (const auto& [octets, numero] : modele) attendus.push_back(numero);
  EXPECT_EQ(index->Numeros(), attendus);
  for (uint32_t i = 0; i < 300; ++i) {
    // Drawn from the same generator, so some keys are in the index and others were deleted or
    // never added; the model tells which answer is due.
    const TypeEmpreinteIndex clef{0, tirer()};
    const auto trouve = modele.find(clef.Empreinte);
    EXPECT_EQ(index->ChercherArticle(&clef, 0), trouve == modele.end() ? 0u : trouve->second) << i;
  }
}

TEST_F(IndexComparaisonTest, RecherchesParNiveauEtOrdreDesNoms) {
  auto* index = FXi->DeclarerIndex(false, {u"Nom", u"Prenom"});
  const uint32_t n1 = FXi->AjouterArticle(PersonneIndex(1, u"Martin", u"Zoé"));
  const uint32_t n2 = FXi->AjouterArticle(PersonneIndex(2, u"Durand", u"Paul"));
  const uint32_t n3 = FXi->AjouterArticle(PersonneIndex(3, u"MARTIN", u"éric"));
  const uint32_t n4 = FXi->AjouterArticle(PersonneIndex(4, u"Martin", u"Adam"));
  const uint32_t n5 = FXi->AjouterArticle(PersonneIndex(5, u"Martinez", u"Eva"));

  // At level 1 only the name counts, so the first name Ève is ignored and the three Martin come
  // back in the order Adam, éric, Zoé. At level 0 it counts, and no article has it.
  const TypePersonneIndex clef = PersonneIndex(0, u"martin", u"Ève");
  EXPECT_EQ(index->ChercherArticles(&clef, 1), (TNumerosArticles{n4, n3, n1}));
  EXPECT_EQ(index->CompterArticles(&clef, 1), 3);
  EXPECT_EQ(index->ChercherArticle(&clef, 1), n4);
  EXPECT_EQ(index->ChercherObjetsArticles(&clef, 1).size(), 3u);
  EXPECT_EQ(index->ChercherArticle(&clef, 0), 0u);
  // Martine lies between Martin and Martinez. Finding nothing shows that leaving out the first
  // name does not turn the search into one by prefix.
  const TypePersonneIndex absente = PersonneIndex(0, u"Martine");
  EXPECT_EQ(index->ChercherArticle(&absente, 1), 0u);
  EXPECT_TRUE(index->ChercherArticles(&absente, 1).empty());
  EXPECT_EQ(index->CompterArticles(&absente, 1), 0);
  EXPECT_EQ(index->Numeros(), (TNumerosArticles{n2, n4, n3, n1, n5}));

  // Typed searches: a record with the key fields only, or the article read.
  EXPECT_EQ(index->ChercherValeurs(String(u"durand")), n2);
  EXPECT_EQ(index->ChercherValeurs(String(u"martin"), String(u"ÉRIC")), n3);
  TypePersonneIndex lu{};
  EXPECT_TRUE(index->ChercherValeursEtLire(lu, String(u"MARTINEZ")));
  EXPECT_EQ(lu.Code, 5u);
  EXPECT_FALSE(index->ChercherValeursEtLire(lu, String(u"Personne")));
  test::AttendreException<EArgumentException>([&] { index->ChercherValeurs(uint32_t{3}); },
                                              u"Valeur de clé d'un autre type que le champ de l'index");

  // Names in the user's collation: accents and case do not lead.
  auto xi = CreerPossede<test::TXiPersonnesIndex>();
  auto* noms = xi->DeclarerIndex(true, {u"Nom"});
  for (const char16_t* nom : {u"Zoé", u"émile", u"Eva", u"adam", u"Éric", u"ÉLODIE"}) {
    ASSERT_NE(xi->AjouterArticle(PersonneIndex(0, nom)), 0u);
  }
  std::vector<String> ordre;
  for (uint32_t numero : noms->Numeros()) ordre.push_back(xi->LireArticle(numero).Nom);
  // Sorting by character codes would put the accented capitals after Zoé. Here É sorts as E, and
  // the following letters decide: l, m, r, v.
  EXPECT_EQ(ordre, (std::vector<String>{u"adam", u"ÉLODIE", u"émile", u"Éric", u"Eva", u"Zoé"}));
  EXPECT_EQ(xi->AjouterArticle(PersonneIndex(0, u"EVA")), 0u);
}

// Names that share their first eight letters (without regard to case and accents) share the image the
// tree keeps: a search reads the articles of that run, a batch at a time, and a run too long to walk
// is searched by comparisons. Runs of every length around those bounds, keys present and absent,
// against a filter of the index's own order.
TEST_F(IndexComparaisonTest, RecherchesDansLesSuitesDeNomsAuMemeDebut) {
  test::TVerificationIndexes verification;
  auto* index = FXi->DeclarerIndex(false, {u"Nom", u"Prenom"});
  // A run of 14 (five names, one absent), one of 41 (four names), names alone in their run of 15, 16
  // and 17 articles.
  const std::vector<std::pair<String, int32_t>> noms = {
      {u"Dupontel", 1},  {u"dupontela", 3}, {u"DUPONTELB", 7}, {u"Dupontél", 0},  {u"dupontÉlb", 3}, {u"Lefebvre", 9},
      {u"lefebvrea", 8}, {u"LEFEBVRÉ", 16}, {u"Lefebvreb", 8}, {u"Dupontek", 15}, {u"Dupontem", 17}, {u"Dupon", 16}};
  const std::vector<String> prenoms = {u"Anne", u"anne", u"Zoé", u"zoe", u"Éric", u"Bob"};
  std::mt19937 alea(1302);
  for (const auto& [nom, taille] : noms) {
    // The remainder stops before the last first name, so Bob is in no article and is searched in
    // vain under each name. The size 0 of Dupontél does the same for a name that shares its start
    // with present ones.
    for (int32_t j = 0; j < taille; ++j)
      ASSERT_NE(FXi->AjouterArticle(PersonneIndex(0, nom, prenoms[alea() % (prenoms.size() - 1)])), 0u);
  }
  const TNumerosArticles ordre = index->Numeros();
  // The model compares with the library's own text comparison, so it decides alike on accents,
  // case and the trailing space of one searched name.
  const auto egaux = [](const String& AA, const String& AB) {
    int32_t r;
    ComparerTextesSansCasse(AA, AB, r);
    return r == 0;
  };
  // Absent names around the runs: Dupontej and Dupontez fall outside the neighbouring Duponte
  // runs, Lefebvrez shares the start of the run of 41 but has no article, and Dupo and the empty
  // name are shorter than the eight letters.
  std::vector<String> nomsCherches = {u"Dupontela ", u"Dupontej", u"Dupontez", u"Lefebvrez", u"Dupo", u""};
  for (const auto& [nom, taille] : noms) nomsCherches.push_back(nom);
  for (const String& nom : nomsCherches) {
    for (const String& prenom : prenoms) {
      const TypePersonneIndex clef = PersonneIndex(0, nom, prenom);
      TNumerosArticles memeNom;
      TNumerosArticles memeCle;
      // Filtering the whole index in its own order gives the expected lists, so the first element
      // is also what a search for a single article must return.
      for (uint32_t numero : ordre) {
        const TypePersonneIndex p = FXi->LireArticle(numero);
        if (!egaux(p.Nom, nom)) continue;
        memeNom.push_back(numero);
        if (egaux(p.Prenom, prenom)) memeCle.push_back(numero);
      }
      const std::string cas = UTF8Encode(nom + u" " + prenom);
      EXPECT_EQ(index->ChercherArticles(&clef, 1), memeNom) << cas;
      EXPECT_EQ(index->ChercherArticle(&clef, 1), memeNom.empty() ? 0u : memeNom.front()) << cas;
      EXPECT_EQ(index->ChercherArticles(&clef, 0), memeCle) << cas;
      EXPECT_EQ(index->ChercherArticle(&clef, 0), memeCle.empty() ? 0u : memeCle.front()) << cas;
    }
  }

  // The same runs under a unique index: a (Nom, Prenom) already there in any case is refused, the
  // others go in their place (the order checked at every insertion).
  auto uniques = CreerPossede<test::TXiPersonnesIndex>();
  auto* unique = uniques->DeclarerIndex(true, {u"Nom", u"Prenom"});
  std::vector<TypePersonneIndex> acceptes;
  for (const auto& [nom, taille] : noms) {
    for (int32_t j = 0; j < 2 * taille; ++j) {
      // The added letter, a to d, allows at most 6 x 4 = 24 spellings of a first name. A name
      // tried 32 times, such as LEFEBVRÉ, must therefore repeat some, and both acceptances and
      // refusals occur.
      const TypePersonneIndex p =
          PersonneIndex(0, nom, prenoms[alea() % prenoms.size()] + String(1, static_cast<char16_t>(u'a' + alea() % 4)));
      const bool repete = std::any_of(acceptes.begin(), acceptes.end(), [&](const TypePersonneIndex& AP) {
        return egaux(AP.Nom, p.Nom) && egaux(AP.Prenom, p.Prenom);
      });
      const uint32_t numero = uniques->AjouterArticle(p);
      ASSERT_EQ(numero == 0, repete) << UTF8Encode(p.Nom + u" " + p.Prenom);
      if (numero != 0) acceptes.push_back(p);
    }
  }
  ASSERT_GT(acceptes.size(), 100u);
  for (const TypePersonneIndex& p : acceptes) {
    const uint32_t numero = unique->ChercherArticle(&p, 0);
    ASSERT_NE(numero, 0u);
    // Compares the first name as it was written: since no other case of it could enter, the
    // article found must be the one added with this spelling.
    EXPECT_EQ(uniques->LireArticle(numero).Prenom, p.Prenom);
  }
}

// Names that differ only by how many marks one letter carries, around the number of marks an image
// keeps: each search finds its own article, by the Nom alone and with a Prenom after it.
TEST_F(IndexComparaisonTest, RecherchesDeNomsChargesDeMarques) {
  // Builds an e followed by the given number of combining acute accents, so two names differ in
  // length alone.
  const auto nom = [](int32_t AMarques) { return u"e" + String(static_cast<size_t>(AMarques), u'\u0301'); };
  for (const std::vector<String>& champs : {std::vector<String>{u"Nom"}, std::vector<String>{u"Nom", u"Prenom"}}) {
    auto xi = CreerPossede<test::TXiPersonnesIndex>();
    auto* index = xi->DeclarerIndex(true, champs);
    // All 35 names must enter the unique index: if two of them counted as equal, the second would
    // be refused and the test would stop.
    for (int32_t marques = 10; marques <= 45; ++marques)
      if (marques != 30) ASSERT_NE(xi->AjouterArticle(PersonneIndex(0, nom(marques), u"Anne")), 0u) << marques;
    for (int32_t marques = 10; marques <= 46; ++marques) {
      const TypePersonneIndex clef = PersonneIndex(0, nom(marques), u"Anne");
      const uint32_t numero = index->ChercherArticle(&clef, 0);
      // 30 was left out between present neighbours and 46 is one past the longest, so both an
      // inner gap and the end of the index must give 0.
      if (marques == 30 || marques == 46) {
        EXPECT_EQ(numero, 0u) << champs.size() << " " << marques;
        continue;
      }
      ASSERT_NE(numero, 0u) << champs.size() << " " << marques;
      EXPECT_EQ(xi->LireArticle(numero).Nom, nom(marques)) << champs.size() << " " << marques;
    }
  }
}

TEST_F(IndexComparaisonTest, TrierNumerosEtDeclarations) {
  auto* index = FXi->DeclarerIndex(false, {u"Nom"}, -1, u"Actif");
  const uint32_t c = FXi->AjouterArticle(PersonneIndex(1, u"c"));
  const uint32_t a = FXi->AjouterArticle(PersonneIndex(2, u"a"));
  const uint32_t x = FXi->AjouterArticle(PersonneIndex(3, u"b", u"", false));
  // The list is both filtered and sorted: x is inactive, 9999 is no article, and the repeated c
  // stays. With true as second argument the repeat goes too, leaving a and c.
  EXPECT_EQ(index->TrierNumeros({c, x, a, 9999, c}, false), (TNumerosArticles{a, c, c}));
  EXPECT_EQ(index->TrierNumeros({c, x, a, 9999, c}, true), (TNumerosArticles{a, c}));
  EXPECT_FALSE(index->EstDeclare());
  EXPECT_FALSE(index->EstUnique());
  EXPECT_EQ(index->ToString(), u"TIndexComparaison [Nom]");

  // The comparison stands in for a list of fields. Without a filter the index counts as declared
  // and includes the inactive article x; without fields, its text has no bracketed part.
  auto* surMethode = FXi->DeclarerIndexSurMethode(
      true, [](const TypePersonneIndex& AP, const TypePersonneIndex& AQ, int32_t) -> int32_t {
        return AP.Code < AQ.Code ? -1 : (AP.Code > AQ.Code ? 1 : 0);
      });
  EXPECT_TRUE(surMethode->EstDeclare());
  EXPECT_TRUE(surMethode->EstUnique());
  EXPECT_EQ(surMethode->Numeros(), (TNumerosArticles{c, a, x}));
  EXPECT_EQ(surMethode->ToString(), u"TIndexComparaison");

  // Installs the index by the general entry point, with the comparison made from field names and
  // the mode given by a function. It comes after the additions, so it must fill itself from the
  // three articles in the table.
  auto* interne = TIndexComparaison_::Installer<TIndexComparaisonInterne_>(
      FXi.get(), TComparateurChamps::CreerDepuisChamps({u"Code"}, FXi->GetInfosChamps()),
      TProcModeIndex_(&TAuxDeclIndex::DeclIndexNonUnique), nullptr);
  EXPECT_EQ(interne->ToString(), u"IndexReferencement : TIndexComparaisonInterne_ [Code]");
  EXPECT_EQ(interne->Nombre(), 3) << "the articles already there are indexed";

  test::AttendreException<EExceptionErreurCreationIndex>([&] { FXi->DeclarerIndex(true, {u"Inconnu"}); },
                                                         [](const EExceptionErreurCreationIndex&) {});
  // A filter must name a Boolean field, and Nom is a text. The message repeats the filter as it
  // was given, with its exclamation mark.
  test::AttendreException<EExceptionErreurCreationIndex>(
      [&] { FXi->DeclarerIndex(true, {u"Nom"}, -1, u"!Nom"); },
      u"Champ booléen de filtre d'index inconnu : !Nom");
}

TEST_F(IndexComparaisonTest, RendreCleUnique) {
  auto* index = FXi->DeclarerIndex(true, {u"Code", u"Nom"});
  // All the articles share the code 1, so the name alone decides whether a key is taken. The names
  // include one attempt already used for a.b, and all five for x.
  for (const char16_t* nom : {u"photo.jpg", u"a.b", u"a_dupl.b", u"sans", u"x", u"x_dupl", u"x_dupl_dupl",
                              u"x_dupl_dupl_dupl", u"x_dupl_dupl_dupl_dupl", u"x_dupl_dupl_dupl_dupl_dupl"}) {
    ASSERT_NE(FXi->AjouterArticle(PersonneIndex(1, nom)), 0u);
  }
  struct Cas {
    const char16_t* Nom;
    bool Resultat;
    const char16_t* Apres;
  };
  // The suffix goes before the extension, or at the end when there is none, and is added again
  // while the key is taken: a.b passes over a_dupl.b. After five suffixes the method gives up and
  // returns false, but the record keeps the last name tried, so a caller must look at the result.
  const Cas cas[] = {
      {u"photo.jpg", true, u"photo_dupl.jpg"}, {u"a.b", true, u"a_dupl_dupl.b"},
      {u"sans", true, u"sans_dupl"},           {u"x", false, u"x_dupl_dupl_dupl_dupl_dupl"},
  };
  for (const Cas& c : cas) {
    TypePersonneIndex p = PersonneIndex(1, c.Nom);
    EXPECT_EQ(index->RendreCleUnique(&p), c.Resultat) << UTF8Encode(c.Nom);
    EXPECT_EQ(p.Nom, c.Apres);
  }
  TypePersonneIndex photo = PersonneIndex(1, u"photo_dupl.jpg");
  ASSERT_NE(FXi->AjouterArticle(photo), 0u);
  photo.Nom = u"photo.jpg";
  EXPECT_TRUE(index->RendreCleUnique(&photo));
  EXPECT_EQ(photo.Nom, u"photo_dupl_dupl.jpg");

  auto* sansTexte = FXi->DeclarerIndex(false, {u"Code"});
  TypePersonneIndex p = PersonneIndex(1, u"photo.jpg");
  // With no text field in the key there is nothing to lengthen: the call fails at once and leaves
  // the record as it was.
  EXPECT_FALSE(sansTexte->RendreCleUnique(&p));
  EXPECT_EQ(p.Nom, u"photo.jpg");
}

// Comparisons and modes that a test turns inconsistent after the fact.
struct TypeReglagesVerifOrdre {
  // The defaults are consistent. Signe at -1 reverses the order, ToutEgal makes all records equal,
  // and ModesInverses exchanges the modes 1 and 2.
  int32_t Signe = 1;
  bool ToutEgal = false;
  bool ModesInverses = false;
};

TEST_F(IndexComparaisonTest, VerificationDeLOrdre) {
  struct Cas {
    const char16_t* Message;
    std::vector<uint32_t> Valeurs;  // 1: unique, 2: non-unique
    std::vector<uint32_t> Codes;
    TypeReglagesVerifOrdre Reglages;
  };
  // Each row is sorted correctly first, then made wrong. In the last one, codes 2 and 1 put the
  // second article first; once all is equal, the article numbers should ascend but read 2 then 1.
  // In the second, equal codes may stand together because one is unique and the other not;
  // exchanging the modes reverses their expected order.
  const Cas cas[] = {
      {u"Erreur de tri !", {1, 1}, {1, 2}, {-1, false, false}},
      {u"Erreur de tri (mode indexation) !", {1, 2}, {5, 5}, {1, false, true}},
      {u"Erreur de tri (doublon) !", {1, 1}, {1, 2}, {1, true, false}},
      {u"Erreur de tri (numéros articles sur tri non unique)", {2, 2}, {2, 1}, {1, true, false}},
  };
  for (const Cas& c : cas) {
    auto xi = CreerPossede<test::TXiPersonnesIndex>();
    TypeReglagesVerifOrdre reglages;
    auto* index = TIndexComparaison_::Installer<TIndexComparaison_>(
        xi.get(), std::vector<TInfoChamp*>{},
        TComparateurContenu_([&reglages](const void* AA, const void* AB, int32_t) -> int32_t {
          if (reglages.ToutEgal) return 0;
          const uint32_t ca = static_cast<const TypePersonneIndex*>(AA)->Code;
          const uint32_t cb = static_cast<const TypePersonneIndex*>(AB)->Code;
          return reglages.Signe * (ca < cb ? -1 : (ca > cb ? 1 : 0));
        }),
        nullptr, TProcModeIndex_([&reglages](const void* AA) {
          const uint32_t v = static_cast<const TypePersonneIndex*>(AA)->Valeur;
          // Valeur holds the mode of the article, and 3 - v turns 1 into 2 and 2 into 1.
          return static_cast<TypeModeIndexation>(reglages.ModesInverses ? 3 - v : v);
        }),
        nullptr);
    for (std::size_t i = 0; i < c.Codes.size(); ++i) {
      ASSERT_NE(xi->AjouterArticle(PersonneIndex(c.Codes[i], u"", u"", true, c.Valeurs[i])), 0u);
    }
    test::TVerificationIndexes verification;
    // This reading must come before the settings change: it puts the two articles in the tree
    // while the comparison is still consistent, and passes the check.
    EXPECT_EQ(index->Nombre(), 2);
    reglages = c.Reglages;
    {
      // Turns the check off for this block only. At the closing brace the former state returns,
      // and the same call then raises.
      test::TVerificationIndexes sansVerification(false);
      EXPECT_EQ(index->Nombre(), 2) << "no check while the option is off";
    }
    test::AttendreException([&] { index->Nombre(); },
                            [&](const Exception& AE) {
                              EXPECT_EQ(AE.Message(), c.Message);
                              // Compares the exact type, so an exception of a derived class would
                              // not do.
                              EXPECT_EQ(typeid(AE), typeid(Exception));
                            });
  }
}

// A walk that changes its current article: never backward, never the same article twice in a
// row, and it ends.
TEST_F(IndexComparaisonTest, ParcoursQuiChangeLeCourant) {
  enum Action { Supprimer, Avancer, Reculer };
  for (const Action action : {Supprimer, Avancer, Reculer}) {
    for (const bool unique : {true, false}) {
      SCOPED_TRACE(testing::Message() << action << " " << unique);
      auto xi = CreerPossede<test::TXiPersonnesIndex>();
      auto* index = xi->DeclarerIndex(unique, {u"Code"});
      for (uint32_t code = 10; code <= 100; code += 10) xi->AjouterArticle(PersonneIndex(code, u""));
      TypeParcoursXi p;
      p.InitialiserSurIndex(index);
      std::vector<uint32_t> codes;
      uint32_t precedent = 0;
      int32_t pas = 0;
      while (p.Suivant()) {
        // Bounds the walk, so that one that goes round in circles fails the test instead of
        // hanging it.
        ASSERT_LT(++pas, 50);
        ASSERT_NE(p.Courant(), precedent);
        precedent = p.Courant();
        // The code is read before the action, as a deleted article can no longer be read
        // afterwards.
        const uint32_t code = xi->LireArticle(p.Courant()).Code;
        if (!codes.empty()) {
          EXPECT_GE(code, codes.back());
        }
        codes.push_back(code);
        if (code != 30 && code != 60) continue;
        switch (action) {
          case Supprimer: ASSERT_TRUE(xi->SupprimerArticle(p.Courant())); break;
          case Avancer: ASSERT_TRUE(xi->ModifierArticle(p.Courant(), PersonneIndex(code + 15, u""))); break;
          case Reculer: ASSERT_TRUE(xi->ModifierArticle(p.Courant(), PersonneIndex(code - 25, u""))); break;
        }
      }
      EXPECT_FALSE(p.Suivant());
      // Moved forward, the current article takes the walk with it: 30 becomes 45, so 40 is passed
      // over and 50 comes next; 60 becomes 75 and 70 is passed over in the same way. Deleted or
      // moved back to 5, it ends the walk at 30, and the step at 60 is not reached.
      if (action == Avancer) {
        EXPECT_EQ(codes, (std::vector<uint32_t>{10, 20, 30, 50, 60, 80, 90, 100}));
      } else {
        EXPECT_EQ(codes, (std::vector<uint32_t>{10, 20, 30}));
      }
    }
  }

  // From a key, with another article inserted before the current one meanwhile.
  auto* index = FXi->DeclarerIndex(false, {u"Code"});
  for (uint32_t code : {10u, 20u, 20u, 30u}) FXi->AjouterArticle(PersonneIndex(code, u""));
  const TypePersonneIndex clef = PersonneIndex(20, u"");
  TypeParcoursXi p;
  ASSERT_TRUE(p.InitialiserSurClef(index, &clef, 0));
  std::vector<uint32_t> vus;
  // Each turn adds an article of code 5, which shifts the ranks of all that follow. The walk must
  // still go from the first 20 to the second and stop at 30, so it cannot rely on a rank kept from
  // before.
  while (p.Suivant() && p.CourantCorrespond(&clef, 0)) {
    vus.push_back(p.Courant());
    FXi->AjouterArticle(PersonneIndex(5, u""));
  }
  EXPECT_EQ(vus.size(), 2u);
}

TEST_F(IndexComparaisonTest, RangsEnCacheEtParcoursComplet) {
  auto* index = FXi->DeclarerIndex(false, {u"Valeur"});
  // The values repeat after 101 articles, so the ranks also cover equal keys.
  for (uint32_t i = 0; i < 300; ++i) FXi->AjouterArticle(PersonneIndex(i, u"", u"", true, (i * 37) % 101));
  const TNumerosArticles numeros = index->Numeros();
  ASSERT_EQ(numeros.size(), 300u);
  for (int32_t rang = 1; rang <= 300; ++rang) {
    EXPECT_EQ(index->NumeroDuRang(rang), numeros[static_cast<std::size_t>(rang - 1)]);
    EXPECT_EQ(index->RangDuNumero(numeros[static_cast<std::size_t>(rang - 1)]), rang);
  }
  // Backward and after a change: the cache does not answer for another number.
  EXPECT_EQ(index->RangDuNumero(numeros[10]), 11);
  EXPECT_EQ(index->RangDuNumero(numeros[3]), 4);
  ASSERT_TRUE(FXi->SupprimerArticle(numeros[0]));
  // Deleting the first article moves this one from rank 4 to 3, so a rank remembered before the
  // deletion would be wrong. The deleted number has rank 0, and ranks 0 and 300 are outside the
  // 299 left.
  EXPECT_EQ(index->RangDuNumero(numeros[3]), 3);
  EXPECT_EQ(index->RangDuNumero(numeros[0]), 0);
  EXPECT_EQ(index->NumeroDuRang(0), 0u);
  EXPECT_EQ(index->NumeroDuRang(300), 0u);
}

// A comparison that raises in the middle of a batch.
TEST_F(IndexComparaisonTest, ExceptionDuComparateurPendantUnLot) {
  int32_t comparaisons = 0;
  int32_t levee = 0;
  auto* index = FXi->DeclarerIndexSurMethode(
      false, [&](const TypePersonneIndex& AP, const TypePersonneIndex& AQ, int32_t) -> int32_t {
        // Nothing is counted while levee is 0. Once set, the comparison of exactly that rank
        // raises, which lets the test choose where the work is cut short.
        if (levee != 0 && ++comparaisons == levee) throw Exception(u"comparaison impossible");
        return AP.Valeur < AQ.Valeur ? -1 : (AP.Valeur > AQ.Valeur ? 1 : 0);
      });
  for (uint32_t i = 0; i < 500; ++i) FXi->AjouterArticle(PersonneIndex(i, u"", u"", true, (i * 7919) % 1000));
  // Reading the count puts the first 500 articles in the tree, so the next 1000 wait as a batch to
  // be merged into one that already has entries.
  EXPECT_EQ(index->Nombre(), 500);
  for (uint32_t i = 0; i < 1000; ++i) FXi->AjouterArticle(PersonneIndex(i, u"", u"", true, (i * 7907) % 1000));
  for (const int32_t rang : {500, 9000, 12000}) {
    comparaisons = 0;
    levee = rang;
    test::AttendreException([&] { index->Nombre(); }, u"comparaison impossible");
    levee = 0;
    // After the exception, a plain reading must finish the batch and count all 1500 articles. A
    // right count means nothing is pending any more, so the loop stops there; a wrong one is
    // recorded and the next rank is tried.
    if (index->Nombre() == FXi->NombreArticles()) break;
    ADD_FAILURE() << rang;
  }
  EXPECT_EQ(index->Nombre(), FXi->NombreArticles());
  TypeParcoursXi p;
  p.InitialiserSurIndex(index);
  std::set<uint32_t> vus;
  uint32_t valeur = 0;
  while (p.Suivant()) {
    const TypePersonneIndex article = FXi->LireArticle(p.Courant());
    EXPECT_GE(article.Valeur, valeur);
    valeur = article.Valeur;
    // A right count could hide one article lost and another present twice; the set catches the
    // repeat, and its final size any loss.
    EXPECT_TRUE(vus.insert(p.Courant()).second);
  }
  EXPECT_EQ(vus.size(), static_cast<std::size_t>(FXi->NombreArticles()));

  // In a unique search the change is refused by the exception, and nothing is half done.
  auto xi = CreerPossede<test::TXiPersonnesIndex>();
  auto* unique = xi->DeclarerIndexSurMethode(
      true, [&](const TypePersonneIndex& AP, const TypePersonneIndex& AQ, int32_t) -> int32_t {
        if (levee != 0 && ++comparaisons == levee) throw Exception(u"comparaison impossible");
        return AP.Code < AQ.Code ? -1 : (AP.Code > AQ.Code ? 1 : 0);
      });
  // The codes are the even numbers 0 to 198, so 51 is free and only the exception can stop its
  // insertion.
  for (uint32_t i = 0; i < 100; ++i) xi->AjouterArticle(PersonneIndex(i * 2, u""));
  comparaisons = 0;
  levee = 3;
  test::AttendreException([&] { xi->AjouterArticle(PersonneIndex(51, u"")); }, u"comparaison impossible");
  // The counter must start again from 0: it raises only when it equals levee, and it already
  // reached 3 in the addition before.
  comparaisons = 0;
  test::AttendreException([&] { xi->ModifierArticle(unique->NumeroDuRang(10), PersonneIndex(51, u"")); },
                          u"comparaison impossible");
  levee = 0;
  EXPECT_EQ(xi->NombreArticles(), 100);
  EXPECT_EQ(unique->Nombre(), 100);
  // Rank 10 still holds code 18 (0, 2, 4... up to the tenth), so the interrupted change left both
  // record and index alone. The key 51 can then be added after the 26 codes 0 to 50, at rank 27.
  EXPECT_EQ(xi->LireArticle(unique->NumeroDuRang(10)).Code, 18u);
  EXPECT_NE(xi->AjouterArticle(PersonneIndex(51, u"")), 0u);
  EXPECT_EQ(unique->RangDuNumero(unique->Chercher(PersonneIndex(51, u""))), 27);

  // A deletion needs no comparison: it goes through, and the index follows the table.
  comparaisons = 0;
  // From here the very first comparison would raise, so reading a rank and deleting must both do
  // without any.
  levee = 1;
  const uint32_t supprime = unique->NumeroDuRang(5);
  ASSERT_TRUE(xi->SupprimerArticle(supprime));
  levee = 0;
  EXPECT_EQ(unique->Nombre(), xi->NombreArticles());
  EXPECT_EQ(unique->RangDuNumero(supprime), 0);
}

// A hook that reads every field: it hears of a one-field write as of a whole record's change.
class THookTemoinChamp : public THookXi {
  ORV_CLASSE(THookTemoinChamp, THookXi)
public:
  using THookXi::THookXi;
  bool FRefuser = false;
  std::vector<TypePersonneIndex> FNouveaux;
  TNumerosArticles FApres;

  // Notes a copy of the whole new record before answering, so a refused write is noted as well.
  // FRefuser lets the test choose the answer.
  bool AccepteModification(uint32_t, const void*, const void* ANouveauContenu) override {
    FNouveaux.push_back(*static_cast<const TypePersonneIndex*>(ANouveauContenu));
    return !FRefuser;
  }
  void ApresModification(uint32_t ANumero) override { FApres.push_back(ANumero); }
  // The witness takes no part in transactions: it has no state to hand over, and a rollback does
  // not remove what it has noted.
  std::unique_ptr<TObject> InitTrans() override { return nullptr; }
  void Rollback(TObject*) override {}
  void Commit(TObject*) override {}
};

// One Boolean written alone: the indexes filtered on it and those whose comparison may read it
// follow; an index that does not read it is not called; refusals and rollbacks leave it as it was.
TEST_F(IndexComparaisonTest, EcritureDUnChampSeul) {
  test::TVerificationIndexes verification;
  auto* actifs = FXi->DeclarerIndex(false, {u"Nom"}, -1, u"Actif");
  auto* uniques = FXi->DeclarerIndex(true, {u"Prenom"}, -1, u"Actif");
  auto* parValeur = FXi->DeclarerIndex(false, {u"Valeur"});
  // Sorts active articles first, then by code. A comparison given as a function does not tell
  // which fields it reads, so this index must follow a write to any of them.
  auto* parMethode = FXi->DeclarerIndexSurMethode(
      false, [](const TypePersonneIndex& AP, const TypePersonneIndex& AQ, int32_t) -> int32_t {
        return AP.Actif != AQ.Actif ? (AP.Actif ? -1 : 1) : (AP.Code < AQ.Code ? -1 : (AP.Code > AQ.Code ? 1 : 0));
      });
  // The table takes ownership through the unique_ptr; the pointer kept here serves only to set the
  // refusal and read the notes.
  auto* temoin = static_cast<THookTemoinChamp*>(FXi->AjouterHook(std::make_unique<THookTemoinChamp>(FXi.get())));
  const TInfoChamp& actif = *FXi->GetInfosChamps().GetInfoChamp(u"Actif");
  const uint32_t a = FXi->AjouterArticle(PersonneIndex(1, u"a", u"x", true, 5));
  // Shares the first name x with the first article, which the unique index allows because this one
  // is inactive.
  const uint32_t b = FXi->AjouterArticle(PersonneIndex(2, u"b", u"x", false, 4));
  const uint32_t c = FXi->AjouterArticle(PersonneIndex(3, u"c", u"y", true, 3));
  ASSERT_EQ(actifs->Numeros(), (TNumerosArticles{a, c}));
  const int32_t versionValeur = parValeur->GetVersion();
  // The new value is passed by address and must have the type of the field, here a bool.
  const auto ecrire = [&](uint32_t ANumero, bool AValeur) { return FXi->ModifierChamp(ANumero, actif, &AValeur); };

  // Out of the filtered indexes from the tree, and back in at its place.
  EXPECT_TRUE(ecrire(a, false));
  EXPECT_EQ(FXi->GetDerniereErreur(), cErreurXiAucune);
  EXPECT_EQ(actifs->Numeros(), (TNumerosArticles{c}));
  EXPECT_EQ(parMethode->Numeros(), (TNumerosArticles{c, a, b}));
  ASSERT_EQ(temoin->FNouveaux.size(), 1u);
  // Refers to an element of the vector, so it is good only until the next write adds another one.
  const TypePersonneIndex& nouveau = temoin->FNouveaux[0];
  EXPECT_TRUE(nouveau.Code == 1 && nouveau.Nom == u"a" && nouveau.Prenom == u"x" && !nouveau.Actif &&
              nouveau.Valeur == 5);
  EXPECT_EQ(temoin->FApres, (TNumerosArticles{a}));
  // Accepted only because the first article has just gone inactive and freed the first name x.
  // Making that one active again further down is refused for the same reason.
  EXPECT_TRUE(ecrire(b, true));
  EXPECT_EQ(actifs->Numeros(), (TNumerosArticles{b, c}));
  EXPECT_EQ(uniques->Numeros(), (TNumerosArticles{b, c}));
  EXPECT_EQ(parMethode->Numeros(), (TNumerosArticles{b, c, a}));
  EXPECT_EQ(parValeur->GetVersion(), versionValeur) << "an index that does not read the field is not touched";

  // A duplicate of the unique index refused: nothing changes.
  EXPECT_FALSE(ecrire(a, true));
  EXPECT_EQ(FXi->GetDerniereErreur(), cErreurXiModificationRefusee);
  EXPECT_EQ(FXi->GetHookRefusant(), uniques);
  EXPECT_FALSE(FXi->LireArticle(a).Actif);

  // Added and changed before the index is read: the pending entry follows.
  const uint32_t d = FXi->AjouterArticle(PersonneIndex(4, u"d", u"z", true, 1));
  EXPECT_TRUE(ecrire(d, false));
  EXPECT_TRUE(ecrire(c, false));
  EXPECT_EQ(actifs->Numeros(), (TNumerosArticles{b}));

  temoin->FRefuser = true;
  EXPECT_FALSE(ecrire(b, false));
  EXPECT_EQ(FXi->GetHookRefusant(), temoin);
  EXPECT_TRUE(FXi->LireArticle(b).Actif);
  temoin->FRefuser = false;

  // Rolled back: the field and the index as before the level.
  FXi->InitTrans();
  EXPECT_TRUE(ecrire(b, false));
  EXPECT_TRUE(ecrire(d, true));
  EXPECT_EQ(actifs->Numeros(), (TNumerosArticles{d}));
  FXi->Rollback();
  EXPECT_TRUE(FXi->LireArticle(b).Actif);
  EXPECT_FALSE(FXi->LireArticle(d).Actif);
  EXPECT_EQ(actifs->Numeros(), (TNumerosArticles{b}));
  // The active article comes first, then the inactive ones by code: 1, 3, 4. The rollback must
  // restore this index as well, though it has no filter on the field.
  EXPECT_EQ(parMethode->Numeros(), (TNumerosArticles{b, a, c, d}));

  // A run of writes finds the indexes declared after it began.
  TCustomXi::TEcritureChamp serie(*FXi, actif);
  auto* parCode = FXi->DeclarerIndex(false, {u"Code"}, -1, u"Actif");
  ASSERT_EQ(parCode->Numeros(), (TNumerosArticles{b}));
  const bool vrai = true;
  EXPECT_TRUE(serie.Ecrire(c, &vrai));
  EXPECT_EQ(parCode->Numeros(), (TNumerosArticles{b, c}));
  EXPECT_EQ(actifs->Numeros(), (TNumerosArticles{b, c}));

  // No article has the number 99: the write returns false with its own error code. A text field is
  // a misuse of the call instead, and raises an exception.
  EXPECT_FALSE(ecrire(99, true));
  EXPECT_EQ(FXi->GetDerniereErreur(), cErreurXiModificationInexistant);
  const String texte = u"t";
  test::AttendreException([&] { FXi->ModifierChamp(a, *FXi->GetInfosChamps().GetInfoChamp(u"Nom"), &texte); },
                          u"Erreur interne : champ inconnu ou d'un autre type que celui attendu : Nom");
}

}  // namespace
}  // namespace orv
