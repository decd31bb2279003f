/*
 * Pins down the binary form of a property tree and how its reader reacts to unusual or broken
 * input. A block is the six letters TLVtlv, a 4-byte little-endian count, then one record per
 * property: name length, name, one kind byte, value size, value. A nested tree, kind 6, has no
 * size field, since a complete block follows its kind byte. Most tests build such bytes by hand
 * with the helpers below and compare them with what EcrireTLV produces, or feed them to LireTLV
 * and check the tree, the returned number or the exception.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "foundation/properties/SauvegardeurTLV.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Stream.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

TBytes Ecrire(const TProprietes& AP) {
  TBytesStream flux;
  TSauvegardeurTLV::EcrireTLV(&AP, flux);
  return flux.Bytes();
}

// Returns what LireTLV returns, which the tests below show to be the number of records of unknown
// kind. The position check also makes each caller prove that a skipped record was passed over in
// full, so this helper suits only input that is one complete block with nothing after it.
int32_t LireSauvegardeurTLV(const TBytes& AOctets, TProprietes& AP) {
  TBytesStream flux(AOctets);
  const int32_t resultat = TSauvegardeurTLV::LireTLV(AP, flux);
  EXPECT_EQ(flux.Position(), flux.Size()) << "le bloc est lu jusqu'à son dernier octet";
  return resultat;
}

TBytes Concat(std::initializer_list<TBytes> AParties) {
  TBytes r;
  for (const TBytes& p : AParties) r.insert(r.end(), p.begin(), p.end());
  return r;
}

TBytes TexteSauvegardeurTLV(std::string_view AS) { return TBytes(AS.begin(), AS.end()); }

// Must stay defined above the fixture, which copies it at start-up: objects at namespace scope in
// one source file are initialised in the order of their definitions.
const TBytes Magique = TexteSauvegardeurTLV("TLVtlv");

// A tree with an Integer, an accented String and a nested tree:
// {age: 42, nom: "Élodie", sous: {x: true}}.
const TBytes FixtureSauvegardeurTLV = Concat({
    Magique,        {3, 0, 0, 0}, {3, 0, 0, 0},  TexteSauvegardeurTLV("age"), {0},          {4, 0, 0, 0},
    {42, 0, 0, 0},  {3, 0, 0, 0}, TexteSauvegardeurTLV("nom"),  {4},          {7, 0, 0, 0}, {0xC3, 0x89},
    TexteSauvegardeurTLV("lodie"), {4, 0, 0, 0}, TexteSauvegardeurTLV("sous"), {6},          Magique,      {1, 0, 0, 0},
    {1, 0, 0, 0},   TexteSauvegardeurTLV("x"),   {5},           {1, 0, 0, 0}, {1},
});

TEST(SauvegardeurTLV, ArbreVideEnDixOctets) {
  TProprietes vide;
  EXPECT_EQ(Ecrire(vide), Concat({Magique, {0, 0, 0, 0}}));
  // The property added beforehand shows that reading replaces the content of the tree instead of
  // merging into it.
  TProprietes p;
  p.Ajouter(u"reste", 1);
  EXPECT_EQ(LireSauvegardeurTLV(Ecrire(vide), p), 0);
  EXPECT_EQ(p.NbProprietes(), 0);

  // A null tree differs from an empty one: nothing at all is written, not even the header and the
  // zero count.
  TBytesStream flux;
  TSauvegardeurTLV(flux).Ecrire(nullptr);
  EXPECT_EQ(flux.Size(), 0);
}

TEST(SauvegardeurTLV, UnEntier) {
  TProprietes p;
  p.Ajouter(u"a", 5);
  EXPECT_EQ(Ecrire(p), Concat({Magique, {1, 0, 0, 0}, {1, 0, 0, 0}, {'a'}, {0}, {4, 0, 0, 0}, {5, 0, 0, 0}}));
}

TEST(SauvegardeurTLV, AllerRetourOctetPourOctet) {
  TProprietes p;
  // Added in the reverse of the expected order: the fixture holds age, nom, sous, so the bytes
  // don't depend on the order of insertion. The dotted path creates the nested tree by itself.
  p.Ajouter(u"sous.x", true);
  p.Ajouter(u"nom", u"Élodie");
  p.Ajouter(u"age", 42);
  EXPECT_EQ(Ecrire(p), FixtureSauvegardeurTLV);

  TProprietes lu;
  EXPECT_EQ(LireSauvegardeurTLV(FixtureSauvegardeurTLV, lu), 0);
  EXPECT_EQ(lu.Get(u"age", 0), 42);
  EXPECT_EQ(lu.Get(u"nom", u""), u"Élodie");
  EXPECT_TRUE(lu.Get(u"sous.x", false));
  EXPECT_EQ(Ecrire(lu), FixtureSauvegardeurTLV);
}

// Covers each kind with values at the edges: negative and large numbers, the lowest and highest
// set elements, a blob holding a zero byte, and the empty text, blob and tree. The last line
// compares the bytes, which also covers what the value comparison leaves out.
TEST(SauvegardeurTLV, TousLesGenres) {
  TProprietes p;
  p.Ajouter(u"i", -1);
  p.Ajouter(u"c", uint32_t{0xFFFFFFFEu});
  p.Ajouter(u"l", int64_t{-1234567890123});
  p.Ajouter(u"d", 0.1);
  p.Ajouter(u"dt", TypeValeurProp::DepuisDateTime(46023.5));
  p.Ajouter(u"s", u"");
  p.Ajouter(u"b", false);
  p.AjouterSet(u"e", TypeByteSet{uint8_t{0}, uint8_t{9}, uint8_t{255}});
  p.AjouterBlob(u"blob", "\x00\xFF", 2);
  p.Ajouter(u"vide", TypeValeurProp::CreateBlobVide());
  p.Ajouter(u"arbre", TypeValeurProp(std::make_shared<TProprietes>()));

  TProprietes lu;
  EXPECT_EQ(LireSauvegardeurTLV(Ecrire(p), lu), 0);
  ASSERT_EQ(lu.NbProprietes(), p.NbProprietes());
  for (int32_t i = 0; i < p.NbProprietes(); ++i) {
    String nomA, nomB;
    TypeValeurProp a, b;
    p.GetPropNumero(i, nomA, a);
    lu.GetPropNumero(i, nomB, b);
    EXPECT_EQ(nomA, nomB);
    // Nested trees are checked by their count, here zero, and kept out of the value comparison
    // used for the other kinds.
    if (a.TypeProp() == tvProprietes)
      EXPECT_EQ(b.EnProprietes()->NbProprietes(), 0);
    else
      EXPECT_TRUE(a == b) << i;
  }
  EXPECT_EQ(lu.GetAvecException(u"s").EnString(), u"");
  EXPECT_EQ(Ecrire(lu), Ecrire(p));
}

// Records an older reader does not understand are skipped.
TEST(SauvegardeurTLV, LectureTolerante) {
  // Kind 0 with a size of 8 instead of 4. The reader passes over the 8 bytes and drops the
  // property, but as the kind itself is known the result stays 0.
  const TBytes entierDeHuitOctets = Concat({{1, 0, 0, 0}, {'a'}, {0}, {8, 0, 0, 0}, TBytes(8, 7)});
  const TBytes genreInconnu = Concat({{1, 0, 0, 0}, {'b'}, {12}, {3, 0, 0, 0}, {1, 2, 3}});
  // A valid record placed after the odd one: it is read correctly only if the skip ended on the
  // exact byte.
  const TBytes suivant = Concat({{1, 0, 0, 0}, {'z'}, {0}, {4, 0, 0, 0}, {9, 0, 0, 0}});

  TProprietes p;
  EXPECT_EQ(LireSauvegardeurTLV(Concat({Magique, {2, 0, 0, 0}, entierDeHuitOctets, suivant}), p), 0);
  EXPECT_FALSE(p.ProprieteExiste(u"a"));
  EXPECT_EQ(p.Get(u"z", 0), 9);

  // Kind 12 is unknown, so its 3 bytes are skipped and counted. The count of 1 property afterwards
  // also confirms that the z left by the previous reading was cleared first.
  EXPECT_EQ(LireSauvegardeurTLV(Concat({Magique, {2, 0, 0, 0}, genreInconnu, suivant}), p), 1);
  EXPECT_EQ(p.NbProprietes(), 1);

  // One unknown record at each of the two levels: the number returned adds up the nested levels,
  // hence 2.
  const TBytes imbrique = Concat({Magique,
                                  {2, 0, 0, 0},
                                  genreInconnu,
                                  {1, 0, 0, 0},
                                  {'n'},
                                  {6},
                                  Magique,
                                  {2, 0, 0, 0},
                                  genreInconnu,
                                  suivant});
  EXPECT_EQ(LireSauvegardeurTLV(imbrique, p), 2);
  EXPECT_EQ(p.Get(u"n.z", 0), 9);
}

TEST(SauvegardeurTLV, NomsLusCommeDesChemins) {
  // The record's name holds a dot, and the value is then found under the path a.b: names are
  // interpreted as paths when read, not kept as plain text.
  const TBytes pointe = Concat({Magique, {1, 0, 0, 0}, {3, 0, 0, 0}, TexteSauvegardeurTLV("a.b"), {5}, {1, 0, 0, 0}, {1}});
  TProprietes p;
  LireSauvegardeurTLV(pointe, p);
  EXPECT_TRUE(p.Get(u"a.b", false));

  const TBytes debutPoint =
      Concat({Magique, {1, 0, 0, 0}, {2, 0, 0, 0}, TexteSauvegardeurTLV(".b"), {5}, {1, 0, 0, 0}, {1}});
  TBytesStream flux(debutPoint);
  test::AttendreException<EExceptionProprietePathInvalide>([&] { TSauvegardeurTLV::LireTLV(p, flux); },
                                                           u"Séparateur \".\" mal placé dans \".b\"");
}

// Each case breaks one field, and the exact message is compared. The count FF FF FF FF reads as -1
// in signed little-endian, and the size FE FF FF FF as -2, which gets the message about an empty
// size. The wrong header is reported in hexadecimal, six bytes as twelve digits.
TEST(SauvegardeurTLV, ErreursDeFormat) {
  struct Cas {
    TBytes octets;
    const char16_t* message;
  };
  const TBytes unEntier = Concat({{1, 0, 0, 0}, {'a'}, {0}, {4, 0, 0, 0}, {5, 0, 0, 0}});
  const Cas cas[] = {
      {Concat({TexteSauvegardeurTLV("TLVtlw"), {0, 0, 0, 0}}), u"Header \"TLVtlv\" non respecté, trouvé $544C56746C77"},
      {Concat({Magique, {0xFF, 0xFF, 0xFF, 0xFF}}), u"Corruption : header indique -1 propriétés"},
      {Concat({Magique, {1, 0, 0, 0}, {0, 0, 0, 0}}), u"Corruption : nom de propriété vide"},
      {Concat({Magique, {1, 0, 0, 0}, {1, 0, 0, 0}, {'a'}, {4}, {0xFE, 0xFF, 0xFF, 0xFF}}),
       u"Corruption : taille de propriété vide"},
  };
  for (const Cas& c : cas) {
    TProprietes p;
    TBytesStream flux(c.octets);
    test::AttendreException<EExceptionSauvegardeurTLV>([&] { TSauvegardeurTLV::LireTLV(p, flux); }, c.message);
  }

  TProprietes p;
  // Two records with the same name: the second is refused by the list itself, so the exception is
  // EListError and not the one of this format. The first value stays in the tree.
  TBytesStream flux(Concat({Magique, {2, 0, 0, 0}, unEntier, unEntier}));
  EXPECT_THROW(TSauvegardeurTLV::LireTLV(p, flux), EListError);
  EXPECT_EQ(p.Get(u"a", 0), 5) << "ce qui précède l'erreur reste lu";

  // The tree accepts an empty name but this format does not: the writer refuses what its own
  // reader would reject.
  TProprietes nomVide;
  nomVide.Ajouter(u"", 1);
  TBytesStream sortie;
  test::AttendreException<EExceptionSauvegardeurTLV>([&] { TSauvegardeurTLV::EcrireTLV(&nomVide, sortie); },
                                                     u"EcrireTLV : écriture d'une propriété de nom vide");
}

// Every cut of the file ends inside the block: the stream's read error, and
// the values read before the cut.
TEST(SauvegardeurTLV, FichierTronque) {
  for (size_t longueur = 0; longueur < FixtureSauvegardeurTLV.size(); ++longueur) {
    TProprietes p;
    TBytesStream flux(TBytes(FixtureSauvegardeurTLV.begin(), FixtureSauvegardeurTLV.begin() + static_cast<ptrdiff_t>(longueur)));
    test::AttendreException<EReadError>([&] { TSauvegardeurTLV::LireTLV(p, flux); }, u"Erreur de lecture du flux");
    // The record of age ends at byte 26: 6 of header, 4 of count, 4 of name length, 3 of name, 1
    // of kind, 4 of size and 4 of value. At 25 bytes the property is absent, from 26 on it is
    // there.
    EXPECT_EQ(p.ProprieteExiste(u"age"), longueur >= 26) << longueur;
  }
}

// Reads the bytes under an address-space limit of 256 MiB above the current
// size: any large allocation fails. Exits 0 on the stream's read error.
[[noreturn]] void LireSousLimiteMemoire(const TBytes& AOctets) {
  std::ifstream statut("/proc/self/status");
  std::string ligne;
  uint64_t kiB = 0;
  while (std::getline(statut, ligne))
    if (ligne.rfind("VmSize:", 0) == 0) kiB = std::stoull(ligne.substr(7));
  // VmSize is given in kB, so the shift by 10 turns it into bytes, and 256 shifted by 20 is 256
  // MiB. Starting from the current size leaves the same margin whatever the process has already
  // mapped.
  const rlim_t limite = (kiB << 10) + (rlim_t{256} << 20);
  const rlimit r{limite, limite};
  setrlimit(RLIMIT_AS, &r);
  try {
    TProprietes p;
    TBytesStream flux(AOctets);
    TSauvegardeurTLV::LireTLV(p, flux);
  } catch (const EReadError&) {
    _exit(0);
  } catch (...) {
    _exit(1);
  }
  _exit(2);
}

TEST(SauvegardeurTLVDeathTest, LongueursAnnonceesVerifieesAvantAllocation) {
  // F0 FF FF 7F is 0x7FFFFFF0, or 2,147,483,632 bytes: positive, so it passes a test for negative
  // lengths, yet far above the 256 MiB margin. Only three bytes really follow.
  const TBytes nomGeant = Concat({Magique, {1, 0, 0, 0}, {0xF0, 0xFF, 0xFF, 0x7F}, TexteSauvegardeurTLV("abc")});
  const TBytes texteGeant =
      Concat({Magique, {1, 0, 0, 0}, {1, 0, 0, 0}, {'s'}, {4}, {0xF0, 0xFF, 0xFF, 0x7F}, TexteSauvegardeurTLV("abc")});
  const TBytes blobGeant =
      Concat({Magique, {1, 0, 0, 0}, {1, 0, 0, 0}, {'s'}, {8}, {0xF0, 0xFF, 0xFF, 0x7F}, TexteSauvegardeurTLV("abc")});
  // A size other than 4 for kind 0 leads to the skipping of the value, so this case checks that
  // the skip too is bounded by the stream.
  const TBytes sautGeant =
      Concat({Magique, {1, 0, 0, 0}, {1, 0, 0, 0}, {'s'}, {0}, {0xF0, 0xFF, 0xFF, 0x7F}});
  EXPECT_EXIT(LireSousLimiteMemoire(nomGeant), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(LireSousLimiteMemoire(texteGeant), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(LireSousLimiteMemoire(blobGeant), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(LireSousLimiteMemoire(sautGeant), testing::ExitedWithCode(0), "");
}

// Each level takes 16 bytes and holds one property of kind 6, whose value is the next level; an
// empty block closes the innermost one. Exactly ProfondeurMax levels are accepted, while 100000
// levels, about 1.6 MB, must end in an exception and not in a recursion as deep as the input.
TEST(SauvegardeurTLV, ImbricationBornee) {
  auto imbrique = [](int ANiveaux) {
    const TBytes niveau = Concat({Magique, {1, 0, 0, 0}, {1, 0, 0, 0}, {'a'}, {6}});
    TBytes octets;
    for (int i = 0; i < ANiveaux; ++i) octets.insert(octets.end(), niveau.begin(), niveau.end());
    return Concat({octets, Magique, {0, 0, 0, 0}});
  };
  TProprietes p;
  EXPECT_EQ(LireSauvegardeurTLV(imbrique(TSauvegardeurTLV::ProfondeurMax), p), 0);
  TBytesStream flux(imbrique(100000));
  EXPECT_THROW(TSauvegardeurTLV::LireTLV(p, flux), EReadError);
}

TEST(SauvegardeurTLV, RewindRevientAuDebut) {
  TProprietes p;
  p.Ajouter(u"a", 5);
  TBytesStream flux;
  auto s = CreerPossede<TSauvegardeurTLV>(flux);
  s->Ecrire(&p);
  // Writing leaves the stream at its end and Lire uses the same stream, so without this call there
  // would be nothing left to read.
  s->Rewind();
  TProprietes lu;
  EXPECT_EQ(s->Lire(lu), 0);
  EXPECT_EQ(lu.Get(u"a", 0), 5);
}

}  // namespace
}  // namespace orv
