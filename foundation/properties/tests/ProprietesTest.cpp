/*
 * Exercises a tree of named, typed values reached by dotted paths such as "a.b.c". Writing creates
 * the nested trees on the way, reading walks them, and iteration flattens them back into full
 * paths. Names match without case, while value kinds match exactly: an integer is not accepted
 * where a 64-bit integer is asked for. The tests also fix which operations raise on a bad path or
 * kind and which just answer false or keep the default. Nested trees are held by shared pointer,
 * so a tree may be filled after it is added and may outlive its parent.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/properties/Proprietes.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

// Iteration yields the leaves with their full path, so intermediate trees do not appear in the
// result.
std::vector<String> Chemins(const TProprietes& AP) {
  std::vector<String> chemins;
  for (const auto& [chemin, valeur] : AP) chemins.push_back(chemin);
  return chemins;
}

TEST(Proprietes, UnCheminPointeCreeLesArbresIntermediaires) {
  TProprietes p;
  p.Ajouter(u"a.b.c", 5);
  // The count covers direct children only: "a" is one entry, whatever lies below it.
  EXPECT_EQ(p.NbProprietes(), 1);
  EXPECT_EQ(p.GetAvecException(u"a").TypeProp(), tvProprietes);
  EXPECT_EQ(p.GetAvecException(u"a.b").TypeProp(), tvProprietes);
  EXPECT_EQ(Chemins(p), std::vector<String>{u"a.b.c"});
  EXPECT_EQ(p.Get(u"A.B.C", 0), 5);
  EXPECT_TRUE(p.ProprieteExiste(u"a.B.c"));
  EXPECT_EQ(p.GetAvecException(u"a.").TypeProp(), tvProprietes) << "un point final est ignoré";
}

TEST(Proprietes, NomsSansCasseTriesEtUniques) {
  TProprietes p;
  p.Ajouter(u"x", 1);
  // Ajouter refuses a name that differs only by case and leaves the first value in place. Affecter
  // is the call that overwrites.
  test::AttendreException<EListError>([&] { p.Ajouter(u"X", 2); }, u"Doublons non autorisés");
  EXPECT_EQ(p.Get(u"x", 0), 1);
  p.Affecter(u"X", 3);
  String nom;
  TypeValeurProp v;
  p.GetPropNumero(0, nom, v);
  EXPECT_EQ(nom, u"x") << "le nom garde sa première écriture";
  EXPECT_EQ(v.EnInteger(), 3);

  TProprietes q;
  for (const char16_t* n : {u"Zèbre", u"largeur", u"Bande", u"ÉTAT", u"alpha"}) q.Ajouter(n, true);
  std::vector<String> noms;
  for (int32_t i = 0; i < q.NbProprietes(); ++i) {
    q.GetPropNumero(i, nom, v);
    noms.push_back(nom);
  }
  // The order ignores case and files É with E, between Bande and largeur. A plain comparison of
  // character codes would put ÉTAT after Zèbre.
  EXPECT_EQ(noms, (std::vector<String>{u"alpha", u"Bande", u"ÉTAT", u"largeur", u"Zèbre"}));
  // Five entries have indexes 0 to 4, so 5 is the first one refused.
  test::AttendreException<EExceptionProprieteInexistante>([&] { q.GetPropNumero(5, nom, v); },
                                                          u"Index propriété hors limites (5)");
}

TEST(Proprietes, ErreursDeChemin) {
  TProprietes p;
  p.Ajouter(u"x", 1);
  // "x" holds an integer, kind 0, and cannot have children. Writing and reading raise, while
  // ProprieteExiste and Supprimer below answer false for the same path. The two messages differ by
  // the accents of "sous-propriété".
  test::AttendreException<EExceptionProprietePathInvalide>(
      [&] { p.Ajouter(u"x.y", 2); }, u"Path invalide : sous-propriete de type 0 et non 6 (tvProprietes)");
  test::AttendreException<EExceptionProprietePathInvalide>(
      [&] { p.Get(u"x.y", 0); }, u"Path invalide : sous-propriété de type 0 et non 6 (tvProprietes)");
  EXPECT_FALSE(p.ProprieteExiste(u"x.y"));
  EXPECT_FALSE(p.Supprimer(u"x.y", true));
  // A misplaced separator raises even though a default is given: the default covers absent names,
  // not malformed paths.
  test::AttendreException<EExceptionProprietePathInvalide>([&] { p.Get(u".a", 0); },
                                                           u"Séparateur \".\" mal placé dans \".a\"");
  test::AttendreException<EExceptionProprieteInexistante>([&] { p.GetAvecException(u"z.w"); },
                                                          u"Propriété non trouvée : z.w");

  // A refused path writes nothing, not even the nested tree of its first name.
  test::AttendreException<EExceptionProprietePathInvalide>([&] { p.Ajouter(u"a..b", 2); },
                                                           u"Séparateur \".\" mal placé dans \".b\"");
  EXPECT_FALSE(p.ProprieteExiste(u"a"));
  EXPECT_EQ(p.NbProprietes(), 1);
}

// Each conversion demands its own kind, with no widening. The numbers in the messages are kinds: 0
// integer, 2 64-bit integer, 3 double, 5 boolean, 9 date.
TEST(Proprietes, ConversionsDeGenreExact) {
  test::AttendreException<EExceptionProprieteTypeMismatch>([] { TypeValeurProp(1.5).EnTDateTime(); },
                                                           u"Type mismatch : 9 attendu 3 trouvé");
  test::AttendreException<EExceptionProprieteTypeMismatch>([] { TypeValeurProp(1).EnInt64(); },
                                                           u"Type mismatch : 2 attendu 0 trouvé");
  // The literal has to be stored as a string although a pointer also converts to bool.
  EXPECT_EQ(TypeValeurProp(u"été").EnString(), u"été");
  EXPECT_EQ(TypeValeurProp(u"été").EnUTF8(), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(TypeValeurProp(uint32_t{4000000000u}).EnCardinal(), 4000000000u);
  EXPECT_EQ(TypeValeurProp(int64_t{-5}).EnInt64(), -5);
  // A plain double is stored as kind 3, so a date must go through DepuisDateTime to be readable as
  // one.
  EXPECT_EQ(TypeValeurProp::DepuisDateTime(46023.5).EnTDateTime(), 46023.5);

  TProprietes p;
  p.Ajouter(u"b", true);
  // The type of the default selects the kind expected. A present value of another kind raises and
  // does not fall back to the default.
  test::AttendreException<EExceptionProprieteTypeMismatch>([&] { p.Get(u"b", 0); },
                                                           u"Type mismatch : 0 attendu 5 trouvé");
  EXPECT_EQ(p.Get(u"absent", u"défaut"), u"défaut");
  EXPECT_TRUE(p.Get(u"absent", true));
}

TEST(Proprietes, Egalite) {
  // Nested trees compare by identity: two values holding this pointer are equal, but two separate
  // empty trees are not.
  auto arbre = std::make_shared<TProprietes>();
  struct Cas {
    TypeValeurProp a, b;
    bool egales;
  };
  // Kinds must match first, so integer 1 differs from cardinal 1. Doubles have a tolerance: a gap
  // of 1E-13 passes near 0 and 1, while a gap of about 1E-5 at 1E6 does not. Blobs compare length
  // and content; for sets, missing trailing bytes count as zero.
  const Cas cas[] = {
      {1, 1, true},
      {1, 2, false},
      {1, uint32_t{1}, false},
      {1.0, 1.0 + 1E-13, true},
      {1E6, 1E6 * (1 + 1E-11), false},
      {0.0, 1E-13, true},
      {1.0, TypeValeurProp::DepuisDateTime(1.0), false},
      {u"abc", u"abc", true},
      {u"abc", u"ABC", false},
      {true, true, true},
      {TypeValeurProp(arbre), TypeValeurProp(arbre), true},
      {TypeValeurProp(arbre), TypeValeurProp(std::make_shared<TProprietes>()), false},
      {TypeValeurProp::CreateBlob("ab", 2), TypeValeurProp::CreateBlob("ab", 2), true},
      {TypeValeurProp::CreateBlob("ab", 2), TypeValeurProp::CreateBlob("a", 1), false},
      {TypeValeurProp::CreateSet(1, "\x05"), TypeValeurProp::CreateSet(2, "\x05\x00"), true},
  };
  // The pointer difference prints the index of the failing row.
  for (const Cas& c : cas) EXPECT_EQ(c.a == c.b, c.egales) << &c - cas;
}

TEST(Proprietes, SupprimerEtElaguer) {
  TProprietes p;
  p.Ajouter(u"a.b.c", 1);
  // With false, the emptied tree "a.b" stays in place.
  EXPECT_TRUE(p.Supprimer(u"a.b.c", false));
  EXPECT_TRUE(p.ProprieteExiste(u"a.b"));
  EXPECT_FALSE(p.Supprimer(u"a.b.c", true));

  p.Ajouter(u"a.b.c", 1);
  p.Ajouter(u"a.d", 2);
  // With true, trees left empty are removed going up: "a.b" goes, but "a" stays because it still
  // holds "a.d". Removing that one then takes "a" away too.
  EXPECT_TRUE(p.Supprimer(u"a.b.c", true));
  EXPECT_FALSE(p.ProprieteExiste(u"a.b"));
  EXPECT_TRUE(p.ProprieteExiste(u"a.d"));
  EXPECT_TRUE(p.Supprimer(u"A.D", true));
  EXPECT_EQ(p.NbProprietes(), 0);
}

TEST(Proprietes, EnumerationDesFeuilles) {
  TProprietes p;
  p.Ajouter(u"b.y", 1);
  p.Ajouter(u"a", 2);
  p.Ajouter(u"b.x.z", 3);
  // An empty tree has no leaf, so it is missing from the enumeration and from a copy made leaf by
  // leaf.
  p.Ajouter(u"vide", TypeValeurProp(std::make_shared<TProprietes>()));
  p.Ajouter(u"c", u"t");
  EXPECT_EQ(Chemins(p), (std::vector<String>{u"a", u"b.x.z", u"b.y", u"c"}));

  // Written back one by one, the leaves rebuild the same paths.
  TProprietes copie;
  // MoveNext has to be called before the first Current.
  auto e = p.GetEnumerator();
  while (e.MoveNext()) copie.Affecter(e.Current().PathProp, e.Current().ValeurProp);
  EXPECT_EQ(Chemins(copie), Chemins(p));
  EXPECT_EQ(copie.Get(u"b.x.z", 0), 3);

  EXPECT_TRUE(Chemins(TProprietes()).empty());
}

ORV_ENUMERATION(TypeEssai, uint8_t, teA, teB);

TEST(Proprietes, Liaisons) {
  int32_t i = -7;
  uint32_t c = 0xFFFFFFFFu;
  int64_t l = int64_t{1} << 40;
  double d = 2.5;
  TDateTime dt = 46023.25;
  String s = u"Texte accentué";
  bool b = true;
  // 200 is not a declared value but fits the uint8_t base. LierEnum stores the number as it is and
  // gives it back unchanged.
  auto e = static_cast<TypeEssai>(200);
  TypeByteSet ensemble{uint8_t{3}, uint8_t{255}};

  // One list of bindings serves both directions, with the variables captured by reference, so
  // writing and reading cannot drift apart in path or kind.
  auto lier = [&](TProprietes& AP, TypeSensLiaison ASens) {
    AP.Lier(u"i", i, ASens);
    AP.Lier(u"n.c", c, ASens);
    AP.Lier(u"n.l", l, ASens);
    AP.Lier(u"d", d, ASens);
    AP.LierDateTime(u"dt", dt, ASens);
    AP.Lier(u"s", s, ASens);
    AP.Lier(u"b", b, ASens);
    AP.LierEnum(u"e", e, ASens);
    AP.LierSet(u"ens", ensemble, ASens);
  };
  TProprietes p;
  lier(p, sEcrire);
  EXPECT_EQ(p.GetAvecException(u"e").EnInteger(), 200);
  EXPECT_EQ(p.GetAvecException(u"dt").TypeProp(), tvTDateTime);

  // Clearing the variables first ensures that the values checked below come from the tree.
  i = 0, c = 0, l = 0, d = 0, dt = 0, s.clear(), b = false, e = teA, ensemble = {};
  lier(p, sLire);
  EXPECT_EQ(i, -7);
  EXPECT_EQ(c, 0xFFFFFFFFu);
  EXPECT_EQ(l, int64_t{1} << 40);
  EXPECT_EQ(d, 2.5);
  EXPECT_EQ(dt, 46023.25);
  EXPECT_EQ(s, u"Texte accentué");
  EXPECT_TRUE(b);
  EXPECT_EQ(static_cast<int>(e), 200);
  EXPECT_EQ(ensemble, (TypeByteSet{uint8_t{3}, uint8_t{255}}));

  // Absent paths leave the variables alone; a wrong kind raises.
  TProprietes vide;
  lier(vide, sLire);
  EXPECT_EQ(i, -7);
  TProprietes autre;
  autre.Ajouter(u"i", u"pas un entier");
  // Lier raises on a wrong kind, whereas LierEnum leaves its variable untouched in that case.
  EXPECT_THROW(autre.Lier(u"i", i, sLire), EExceptionProprieteTypeMismatch);
}

// Values of another kind under the name read as absent, never as their bytes.
TEST(Proprietes, BlobEnsembleEtEnumereVerifientLeGenre) {
  TProprietes p;
  p.Ajouter(u"v", int64_t{0x7FFF'FFFF'FFFF'FFFF});
  p.AjouterBlob(u"blob", "\x01\x02\x03", 3);
  p.AjouterSet(u"set", "\xFF\x0F", 2);
  p.Ajouter(u"texte", u"é");

  EXPECT_TRUE(p.GetBlob(u"v").empty());
  EXPECT_EQ(p.GetBlob(u"blob"), (TBytes{1, 2, 3}));
  // The buffer starts at 9 so that a refused read can be seen to write nothing.
  uint8_t octets[4] = {9, 9, 9, 9};
  EXPECT_FALSE(p.GetSet(u"v", octets, 4));
  EXPECT_FALSE(p.GetSet(u"blob", octets, 4));
  EXPECT_EQ(octets[0], 9);
  // The stored set has two bytes and the buffer four; the third byte goes from 9 to 0, so a longer
  // buffer does not keep stale bits.
  EXPECT_TRUE(p.GetSet(u"set", octets, 4));
  EXPECT_EQ(octets[0], 0xFF);
  EXPECT_EQ(octets[1], 0x0F);
  EXPECT_EQ(octets[2], 0);
  EXPECT_FALSE(p.GetSet(u"absent", octets, 4));

  // Starts from teB, which is not the zero value, so that a reset to zero would be noticed.
  auto e = TypeEssai::teB;
  p.LierEnum(u"texte", e, sLire);
  p.LierEnum(u"v", e, sLire);
  EXPECT_EQ(e, teB);
}

TEST(Proprietes, ArbreImbriqueAjoutePuisRempli) {
  TProprietes p;
  auto page = std::make_shared<TProprietes>();
  // The tree is shared, not copied: the width added to page afterwards is visible through p.
  p.Ajouter(u"Page", TypeValeurProp(page));
  page->Ajouter(u"Largeur", 210);
  EXPECT_EQ(p.Get(u"page.largeur", 0), 210);
  EXPECT_EQ(p.GetAvecException(u"Page").EnProprietes(), page);
  // A nested tree read out stays valid once removed from its parent.
  auto lu = p.GetAvecException(u"Page");
  // Emptying the parent drops its own reference; the value read out before still owns the tree.
  p.Vider();
  EXPECT_EQ(lu.EnProprietes()->Get(u"Largeur", 0), 210);
}

}  // namespace
}  // namespace orv
