/*
 * Exercises arrays through their string form, from single additions and searches to cloning,
 * serialisation and creation from a class name. Two helpers carry most tests: one builds an array
 * whose sorting and duplicate rules are set before the first value goes in, the other copies the
 * content out through the enumerator so that it can be compared as a whole. Calls within a test
 * build on each other, so an expected index often depends on the state the previous lines left.
 * Streams are either written by an array and read back, or assembled by hand to pair a capacity
 * with a count that does not fit it.
 */
#include "foundation/results/CustomArray.h"

#include <gtest/gtest.h>

#include <random>

#include "foundation/serialisation/tests/FormateursEssai.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

std::vector<String> Elements(const TArrayOfString& ATableau) {
  std::vector<String> elements;
  // The enumerator starts before the first element, so MoveNext has to succeed before GetCurrent
  // is read; an empty array gives an empty vector.
  for (auto it = ATableau.GetEnumerator(); it->MoveNext();) elements.push_back(it->GetCurrent());
  return elements;
}

std::unique_ptr<TArrayOfString> Tableau(std::initializer_list<StringView> AValeurs, bool AToujoursTrie = false,
                                        bool ADoublons = true) {
  auto tableau = CreerPossede<TArrayOfString>(0, 100);
  // Both rules are set while the array is empty, so that they govern each addition below: with
  // AToujoursTrie, b, a, a ends up as a, a, b.
  tableau->SetToujoursTrie(AToujoursTrie);
  tableau->SetDoublonsAutorises(ADoublons);
  for (StringView v : AValeurs) tableau->Ajouter(String(v));
  return tableau;
}

using Chaines = std::vector<String>;

TEST(CustomArray, AdditionsAppendOrGoToTheirSortedPlace) {
  auto libre = CreerPossede<TArrayOfString>(0, 100);
  EXPECT_TRUE(libre->GetTrie());
  EXPECT_EQ(libre->Ajouter(u"b"), 0);
  EXPECT_EQ(libre->Ajouter(u"a"), 1);
  EXPECT_EQ(libre->GetNombreElements(), 2);
  // Created with capacity 0 and increment 100, the array grows by a whole increment, so two
  // elements leave a capacity of 100.
  EXPECT_EQ(libre->GetTaille(), 100);
  EXPECT_FALSE(libre->GetTrie());

  // Equality ignores case: the duplicate is refused and its place reported.
  auto sansDoublons = Tableau({}, true, false);
  EXPECT_EQ(sansDoublons->Ajouter(u"b"), 0);
  EXPECT_EQ(sansDoublons->Ajouter(u"A"), 0);
  // The result 0 is the index of the "A" already stored, which keeps its own case; the return
  // value alone does not tell a refusal from an insertion at 0.
  EXPECT_EQ(sansDoublons->Ajouter(u"a"), 0);
  EXPECT_EQ(Elements(*sansDoublons), (Chaines{u"A", u"b"}));
  EXPECT_TRUE(sansDoublons->GetTrie());

  auto avecDoublons = Tableau({u"b", u"a", u"a"}, true);
  EXPECT_EQ(Elements(*avecDoublons), (Chaines{u"a", u"a", u"b"}));
  int32_t indice = -5;
  EXPECT_TRUE(avecDoublons->Rechercher(u"A", 0, nullptr, indice, 0, true));
  EXPECT_EQ(indice, 0);
  EXPECT_TRUE(avecDoublons->Rechercher(u"a", 0, nullptr, indice, 2, false));
  EXPECT_EQ(indice, 1) << "the last not above, towards the start";
  // A failed search from the start still sets the index: 3, after a, a, b, is where "c" would go
  // to keep the order.
  EXPECT_FALSE(avecDoublons->Rechercher(u"c", 0, nullptr, indice, 0, true));
  EXPECT_EQ(indice, 3);
  EXPECT_FALSE(avecDoublons->Rechercher(u"a", 0, nullptr, indice, 3, true));
  EXPECT_EQ(indice, 3) << "start outside the count";

  // Places chosen by the caller are refused while always sorted.
  avecDoublons->SetElement(0, u"z");
  avecDoublons->Inserer(u"z", 0);
  avecDoublons->Deplacer(0, 2);
  EXPECT_EQ(Elements(*avecDoublons), (Chaines{u"a", u"a", u"b"}));
}

TEST(CustomArray, InsertionsRemovalsAndMoves) {
  auto t = Tableau({u"a", u"b"});
  // An insertion index may equal the count, which appends: 2 is valid for a, b. With three
  // elements, 4 and -1 are ignored without an exception.
  t->Inserer(u"c", 2);
  t->Inserer(u"d", 4);
  t->Inserer(u"d", -1);
  EXPECT_EQ(Elements(*t), (Chaines{u"a", u"b", u"c"}));
  // The destination is the index the element has once moved: taking "a" from 0 to 2 shifts b and c
  // down and gives b, c, a.
  t->Deplacer(0, 2);
  EXPECT_EQ(Elements(*t), (Chaines{u"b", u"c", u"a"}));
  // Unlike an insertion, a move must end on an existing index, so 3 is already invalid for three
  // elements.
  t->Deplacer(0, 3);
  t->Deplacer(5, 0);
  t->Permuter(0, 9);
  EXPECT_EQ(Elements(*t), (Chaines{u"b", u"c", u"a"})) << "invalid indices change nothing";
  t->Permuter(0, 2);
  t->SetElement(1, u"C");
  t->SetElement(3, u"x");
  EXPECT_EQ(Elements(*t), (Chaines{u"a", u"C", u"b"}));
  // Out of range, ValeurA answers the null value and EstNul answers true, while Element raises;
  // callers choose between the two by the accessor they use.
  EXPECT_EQ(t->ValeurA(3), u"");
  EXPECT_TRUE(t->EstNul(3));
  EXPECT_FALSE(t->EstNul(0));
  test::AttendreException<ERangeError>([&] { t->Element(3); }, u"Erreur de vérification d'étendue");
  t->Supprimer(1);
  t->Supprimer(7);
  EXPECT_EQ(Elements(*t), (Chaines{u"a", u"b"}));

  auto x = Tableau({u"x", u"y", u"X", u"z", u"x"});
  // The second argument limits the removals, counted from the head: "x" and "X" go, the last "x"
  // stays. With -1 there is no limit, and the result is the number removed.
  EXPECT_EQ(x->SupprimerValeur(u"x", 2), 2);
  EXPECT_EQ(Elements(*x), (Chaines{u"y", u"z", u"x"}));
  EXPECT_EQ(x->SupprimerValeur(u"x", -1), 1);
  EXPECT_FALSE(x->SupprimerToutes(u"x"));
  x->Vider();
  EXPECT_EQ(x->GetNombreElements(), 0);
  EXPECT_EQ(x->GetTaille(), 100) << "the storage is kept";
  EXPECT_FALSE(x->GetEnumerator()->MoveNext());
}

TEST(CustomArray, WholeArraysAndTypedParameters) {
  auto t = Tableau({u"b", u"a"});
  t->SetModeComparaison(1);
  t->SetLibererElements(true);
  std::unique_ptr<TCustomArray> clone = t->Cloner();
  auto* copie = dynamic_cast<TArrayOfString*>(clone.get());
  ASSERT_TRUE(copie);
  EXPECT_EQ(Elements(*copie), (Chaines{u"b", u"a"}));
  EXPECT_EQ(copie->GetModeComparaison(), 1);
  EXPECT_TRUE(copie->GetLibererElements());
  // The order b, a is the one mode 1 asks for, yet the flag stays false: changing the mode after
  // the additions does not make the array count as sorted.
  EXPECT_FALSE(copie->GetTrie());

  // Source and destination are the same object here, so only the elements present at the start may
  // be appended; following the growing count would never end.
  copie->AjouterTableau(copie);
  EXPECT_EQ(Elements(*copie), (Chaines{u"b", u"a", u"b", u"a"}));
  copie->SupprimerTableau(Tableau({u"A"}).get());
  EXPECT_EQ(Elements(*copie), (Chaines{u"b", u"b"}));

  Ref<IParametreString> p = Creer<TParametreString>();
  p->SetValeur(u"c");
  // Index 2 also shows that the clone is independent: t still holds just b, a after the clone was
  // extended and reduced.
  EXPECT_EQ(t->AjouterParametre(p.get()), 2);
  t->GetElementParametre(0, p.get());
  EXPECT_EQ(p->GetValeur(), u"b");
  // Reading past the end overwrites the parameter with the null value, so it does not keep the "b"
  // of the previous read.
  t->GetElementParametre(9, p.get());
  EXPECT_EQ(p->GetValeur(), u"");
  p->SetValeur(u"z");
  t->SetElementParametre(1, p.get());
  t->InsererParametre(p.get(), 0);
  int32_t indice;
  EXPECT_TRUE(t->RechercherParametre(p.get(), 0, nullptr, indice, 3, false));
  EXPECT_EQ(indice, 2) << "z, b, z, c searched from its end";
  EXPECT_EQ(t->SupprimerParametre(p.get(), -1), 2);
  EXPECT_EQ(Elements(*t), (Chaines{u"b", u"c"}));

  // An array of strings accepts only a parameter that answers the string interface; an integer one
  // is refused by the interface cast, not converted.
  Ref<IParametreInteger> entier = Creer<TParametreInteger>();
  test::AttendreException<EIntfCastError>([&] { t->AjouterParametre(entier.get()); }, u"Interface non supportée");
}

TEST(CustomArray, TheBinaryFormKeepsSettingsElementsAndCapacity) {
  auto t = Tableau({u"a"});
  Binaire b;
  b.f().EcrireObjet(t.get(), TFSTout::Classe());
  // The class name comes first, in capitals and preceded by its length as a little-endian Integer:
  // 0E is 14, the letters of TARRAYOFSTRING.
  TBytes attendu = test::Hex("0E 00 00 00");
  for (char c : std::string("TARRAYOFSTRING")) attendu.push_back(static_cast<uint8_t>(c));
  const TBytes contenu =
      test::Hex("64 00 00 00 64 00 00 00 00 00 00 00 00 00 03 00 00 00 4E 49 4C 00 01 01 00 00 00 01 00 00 00 61");
  attendu.insert(attendu.end(), contenu.begin(), contenu.end());
  EXPECT_EQ(b.Octets(), attendu);

  auto reglages = Tableau({u"b", u"a", u"é"}, true, false);
  // The settings are moved away from the values Tableau gives, so that one lost in the stream
  // shows up. The capacity is set after the additions, which had raised it to 100.
  reglages->SetIncrementTaille(7);
  reglages->SetTaille(40);
  reglages->SetLibererElements(true);
  reglages->SetModeComparaison(1);
  Binaire r;
  r.f().EcrireObjet(reglages.get(), TFSTout::Classe());
  r.Rembobiner();
  std::unique_ptr<TArrayOfString> lu = LireObjet<TArrayOfString>(r.f(), TFSTout::Classe());
  ASSERT_TRUE(lu);
  EXPECT_EQ(Elements(*lu), Elements(*reglages));
  EXPECT_EQ(lu->GetTaille(), 40);
  EXPECT_EQ(lu->GetIncrementTaille(), 7);
  EXPECT_TRUE(lu->GetLibererElements());
  EXPECT_TRUE(lu->GetTrie());
  EXPECT_EQ(lu->GetModeComparaison(), 1);
  EXPECT_TRUE(lu->GetToujoursTrie());
  EXPECT_FALSE(lu->GetDoublonsAutorises());
  EXPECT_FALSE(lu->GetParamComparaison());
}

// Capacity, increment, flags, mode, nil, flags, then the count.
TBytes Entete(const char* ACapacite, const char* ANombre) {
  // The class name is absent because Deserialiser fills an existing object from its content;
  // EcrireObjet is what writes the name ahead of it.
  TBytes octets = test::Hex(ACapacite);
  for (const TBytes& partie :
       {test::Hex("64 00 00 00 00 00 00 00 00 00 03 00 00 00 4E 49 4C 00 01"), test::Hex(ANombre)})
    octets.insert(octets.end(), partie.begin(), partie.end());
  return octets;
}

TEST(CustomArray, MalformedStreamsAreReadSafely) {
  // A count above the capacity grows the storage.
  TBytes octets = Entete("00 00 00 00", "02 00 00 00");
  for (const TBytes& e : {test::Hex("01 00 00 00 61"), test::Hex("01 00 00 00 62")})
    octets.insert(octets.end(), e.begin(), e.end());
  Binaire petit(octets);
  auto t = CreerPossede<TArrayOfString>(0, 100);
  t->Deserialiser(petit.f(), TFSTout::Classe());
  EXPECT_EQ(Elements(*t), (Chaines{u"a", u"b"}));
  // Growth for a stream goes to the exact count, 2, and not to a full increment of 100.
  EXPECT_EQ(t->GetTaille(), 2);

  // A count that the stream cannot hold is refused before anything is sized.
  Binaire enorme(Entete("00 00 00 00", "FF FF FF 7F"));
  test::AttendreException<EReadError>([&] { t->Deserialiser(enorme.f(), TFSTout::Classe()); },
                                      u"Erreur de lecture du flux");
  // Read as a signed Integer, FF FF FF FF is -1, which must not pass as a count below the
  // capacity.
  Binaire negatif(Entete("00 00 00 00", "FF FF FF FF"));
  test::AttendreException<EReadError>([&] { t->Deserialiser(negatif.f(), TFSTout::Classe()); },
                                      u"Erreur de lecture du flux");
  // A capacity is only a number: a huge one allocates nothing.
  Binaire large(Entete("FF FF FF 7F", "00 00 00 00"));
  t->Deserialiser(large.f(), TFSTout::Classe());
  EXPECT_EQ(t->GetTaille(), 0x7FFFFFFF);
  EXPECT_EQ(t->GetNombreElements(), 0);
}

TEST(CustomArray, BisectionAndLinearSearchAgree) {
  // The seed is fixed and the draws use a plain modulo, so a failure can be reproduced with the
  // same strings.
  std::mt19937 aleatoire(20240611);
  const StringView lettres = u"aAbBcCéÉ";
  auto chaine = [&] {
    String s;
    // Lengths run from 1 to 5. Ignoring case, four letters give at most 4 + 16 + 64 + 256 + 1024 =
    // 1364 strings, so 10000 additions are bound to contain many duplicates.
    for (int n = 1 + static_cast<int>(aleatoire() % 5); n > 0; --n) s += lettres[aleatoire() % lettres.size()];
    return s;
  };
  auto t = Tableau({}, true);
  std::vector<String> valeurs;
  for (int i = 0; i < 10000; ++i) {
    valeurs.push_back(chaine());
    t->Ajouter(valeurs.back());
  }
  ASSERT_EQ(t->GetNombreElements(), 10000);
  for (int32_t i = 0; i + 1 < t->GetNombreElements(); ++i)
    ASSERT_LE(t->ComparerElements(i, i + 1, 0, nullptr), 0) << i;

  // Another comparison argument makes the search linear.
  Ref<TObjetInterfacable> autre = Creer<TObjetInterfacable>(true);
  for (int i = 0; i < 300; ++i) {
    // Odd rounds take a value known to be present, even rounds a random one that may be missing,
    // so both outcomes can be compared.
    const String v = i % 2 ? valeurs[aleatoire() % valeurs.size()] : chaine();
    for (bool versFin : {true, false}) {
      const int32_t debut = versFin ? 0 : t->GetNombreElements() - 1;
      int32_t parBisection, lineaire;
      const bool trouve = t->Rechercher(v, 0, nullptr, parBisection, debut, versFin);
      ASSERT_EQ(t->Rechercher(v, 0, autre->CommeIInterface(), lineaire, debut, versFin), trouve) << UTF8Encode(v);
      // Indices are compared only for a value that was found. Among equal elements both searches
      // must then stop on the same one: the first when going up, the last when going down.
      if (trouve) {
        ASSERT_EQ(parBisection, lineaire) << UTF8Encode(v);
      }
      if (i % 2) {
        ASSERT_TRUE(trouve) << "a value of the array";
      }
    }
  }
}

TEST(CustomArray, TraceFormNamesEachSettingAndElement) {
  auto t = Tableau({u"a", u"b"});
  Texte texte;
  TFSPourTrace::Classe()->SerialiserObjet(t.get(), texte.f());
  const std::string lignes = texte.Lignes();
  // Only the head and the tail of the trace are compared, since what follows the name
  // ParamComparaison is left open. The class name keeps its mixed case here, unlike in the binary
  // form.
  EXPECT_TRUE(lignes.starts_with(
      "Classe\r\n  TArrayOfString\r\nNombreElements\r\n  2\r\nTaille\r\n  100\r\nIncrementTaille\r\n  100\r\n"
      "LibererElements\r\n  false\r\nTrie\r\n  false\r\nModeComparaison\r\n  0\r\nToujoursTrie\r\n  false\r\n"
      "DoublonsAutorises\r\n  true\r\nParamComparaison\r\n"))
      << lignes;
  EXPECT_TRUE(lignes.ends_with("Elements\r\n  Element 0\r\n    a\r\n  Element 1\r\n    b\r\n")) << lignes;
}

TEST(CustomArray, ClassesAreCreatedByTheirInstanciatorsAndLinkedWithTheirKind) {
  Ref<IMetaInfo> info = TSingletonMetaInfo::GetMetaInfoParNom(u"TArrayOfString");
  ASSERT_TRUE(info);
  std::unique_ptr<TObject> objet = Interroger<IInstanciateur>(info)->Instancier();
  // The cast pointer borrows from objet, which owns the array and must stay alive until the last
  // check below.
  auto* tableau = dynamic_cast<TArrayOfString*>(objet.get());
  ASSERT_TRUE(tableau);
  EXPECT_EQ(tableau->GetTaille(), 0);
  EXPECT_EQ(tableau->GetIncrementTaille(), 100);
  std::unique_ptr<TCustomArray> autre = Interroger<IInstanciateurArray>(info)->InstancierArray(5, 3);
  EXPECT_EQ(autre->GetTaille(), 5);
  EXPECT_EQ(autre->GetIncrementTaille(), 3);

  Ref<IMetaInfo> chaines = TMethodesString::DeclarerMetaInfo();
  // The link is checked in both directions: from the array class to the kind of its elements, and
  // from that kind back to the array class.
  EXPECT_EQ(Interroger<IAvecMetaInfoTypeElements>(info)->GetMetaInfoTypeElements(), chaines);
  EXPECT_EQ(Interroger<IAvecClasseArray>(chaines)->GetMetaInfoClasseArray(), Interroger<IMetaInfoClasse>(info));
  EXPECT_EQ(tableau->GetMetaInfoClasse(), Interroger<IMetaInfoClasse>(info));
}

}  // namespace
}  // namespace orv
