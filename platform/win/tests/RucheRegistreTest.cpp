/*
 * Checks a registry hive held in memory and its text form. Keys are created first, values are
 * written into them, and EnTexte and DepuisTexte carry the whole hive to text and back. Other
 * tests take single values built from raw bytes and read them as text, list or integer, where
 * lengths and terminators matter. The rest fix what is refused: bad key paths, oversized data and
 * texts that do not parse.
 */
#include <gtest/gtest.h>

#include "platform/win/RucheRegistre.h"

namespace orv {
namespace {

TEST(RucheRegistre, TextFormOfEveryTypeIsPinnedAndReadsBack) {
  TRucheRegistre ruche;
  // The backslashes at both ends are dropped, and the missing parents Software and Software\Kerbel
  // are created too.
  ASSERT_EQ(ruche.CreerCle(u"\\Software\\Kerbel\\Traces\\"), 0);
  ruche.EcrireValeur(u"Software\\Kerbel\\Traces", u"EtatsServeur", TValeurRegistre::Entier32(2));
  ASSERT_EQ(ruche.CreerCle(u"Software\\Kerbel\\Divers"), 0);
  const String d = u"Software\\Kerbel\\Divers";
  ruche.EcrireValeur(d, u"Nom", TValeurRegistre::Chaine(u"Élève \"n°1\" \\ tab\t\u0001"));
  ruche.EcrireValeur(d, u"Dossier", TValeurRegistre::ChaineExpansible(u"%HOME%/Documents"));
  ruche.EcrireValeur(d, u"Liste", TValeurRegistre::MultiChaine({u"un", u"deux"}));
  ruche.EcrireValeur(d, u"Grand", TValeurRegistre::Entier64(0x100000000ull));
  ruche.EcrireValeur(d, u"Octets", TValeurRegistre::Binaire({0x01, 0xAB, 0xFF}));
  // An empty name is allowed, and a type without a text form of its own is written as hex with its
  // number, here hex(5).
  ruche.EcrireValeur(d, u"", TValeurRegistre{5, {0x00, 0x01}});
  ruche.EcrireValeur(d, u"Seul", TValeurRegistre::Chaine(String(1, char16_t(0xD800))));

  // The output is sorted, not in order of creation: Divers comes before Traces though it was made
  // later, and the empty value name comes first. The literal is split after \xB0 because the digit
  // 1 would otherwise join the hex escape.
  const std::string attendu =
      "KerbelRegistre 1\n"
      "[Software]\n"
      "[Software\\Kerbel]\n"
      "[Software\\Kerbel\\Divers]\n"
      "\"\"=hex(5):00,01\n"
      "\"Dossier\"=expand:\"%HOME%/Documents\"\n"
      "\"Grand\"=qword:0000000100000000\n"
      "\"Liste\"=multi:\"un\",\"deux\"\n"
      "\"Nom\"=\"\xC3\x89l\xC3\xA8ve \\\"n\xC2\xB0" "1\\\" \\\\ tab\\t\\u0001\"\n"
      "\"Octets\"=hex:01,ab,ff\n"
      "\"Seul\"=\"\\ud800\"\n"
      "[Software\\Kerbel\\Traces]\n"
      "\"EtatsServeur\"=dword:00000002\n";
  EXPECT_EQ(ruche.EnTexte(), attendu);

  TRucheRegistre relue;
  ASSERT_EQ(TRucheRegistre::DepuisTexte(attendu, relue), TRucheRegistre::ResultatLecture::Lue);
  // Writing the hive that was read must give the same bytes, so nothing is lost or reordered on
  // the way.
  EXPECT_EQ(relue.EnTexte(), attendu);
  String texte;
  ASSERT_TRUE(relue.Valeur(d, u"nom")->LireChaine(texte));
  EXPECT_EQ(texte, u"Élève \"n°1\" \\ tab\t\u0001");
  std::vector<String> liste;
  ASSERT_TRUE(relue.Valeur(d, u"Liste")->LireMultiChaine(liste));
  EXPECT_EQ(liste, (std::vector<String>{u"un", u"deux"}));
  uint64_t grand = 0;
  ASSERT_TRUE(relue.Valeur(d, u"GRAND")->LireEntier64(grand));
  EXPECT_EQ(grand, 0x100000000ull);
}

TEST(RucheRegistre, KeysAndValueNamesIgnoreCaseAndParentsExist) {
  TRucheRegistre ruche;
  ruche.CreerCle(u"SOFTWARE\\Kerbel\\SurchargeRepertoiresWindows");
  EXPECT_TRUE(ruche.CleExiste(u"software\\kerbel"));
  EXPECT_TRUE(ruche.CleExiste(u"Software\\KERBEL\\surchargerepertoireswindows\\"));
  EXPECT_FALSE(ruche.CleExiste(u"Software\\Autre"));
  // Writing a value does not create its key; a missing key gives ENOENT.
  EXPECT_EQ(ruche.EcrireValeur(u"Software\\Autre", u"x", TValeurRegistre::Entier32(1)), ENOENT);
  ruche.EcrireValeur(u"software\\kerbel", u"Écran", TValeurRegistre::Entier32(1));
  // Case is ignored beyond ASCII too, so É and é name the same value, and this second write
  // replaces 1 with 2.
  ruche.EcrireValeur(u"SOFTWARE\\KERBEL", u"éCRAN", TValeurRegistre::Entier32(2));
  uint32_t v = 0;
  ASSERT_TRUE(ruche.Valeur(u"Software\\Kerbel", u"ÉCRAN")->LireEntier32(v));
  EXPECT_EQ(v, 2u);
  // The first spelling of the key is kept.
  EXPECT_NE(ruche.EnTexte().find("[SOFTWARE\\Kerbel]"), std::string::npos);
}

TEST(RucheRegistre, InvalidKeyPathsAndSizesAreRefused) {
  TRucheRegistre ruche;
  // Refused in turn: an empty part between two backslashes, a line break, which the line-based
  // text form could not hold, and a part of 256 characters.
  EXPECT_EQ(ruche.CreerCle(u"a\\\\b"), EINVAL);
  EXPECT_EQ(ruche.CreerCle(u"a\nb"), EINVAL);
  EXPECT_EQ(ruche.CreerCle(String(256, u'x')), EINVAL);
  // The key must exist, or the write could fail for that reason and not for the one byte over the
  // limit.
  ruche.CreerCle(u"a");
  EXPECT_EQ(ruche.EcrireValeur(u"a", u"v", TValeurRegistre::Binaire(TBytes(kTailleMaxDonneesValeur + 1))),
            EINVAL);
}

TEST(RucheRegistre, TextsGivenAsBytesAreCutAtTheirFirstNullAndGetATerminator) {
  // The bytes are UTF-16 with the low byte first, so 'a', 0 is one character. The first array has
  // no terminator and gets one. The second is cut after its first null character, which also drops
  // the odd last byte.
  const uint8_t sansFin[] = {'a', 0, 'b', 0};
  const uint8_t avecReste[] = {'a', 0, 0, 0, 'z', 0, 'q'};
  EXPECT_EQ(TValeurRegistre::DepuisOctets(REG_SZ, sansFin, 4).Donnees, (TBytes{'a', 0, 'b', 0, 0, 0}));
  EXPECT_EQ(TValeurRegistre::DepuisOctets(REG_SZ, avecReste, 7).Donnees, (TBytes{'a', 0, 0, 0}));
  // The null character right after b's terminator is an empty text and ends the list, so c is not
  // read.
  const uint8_t multi[] = {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0, 'c', 0};
  std::vector<String> textes;
  ASSERT_TRUE(TValeurRegistre::DepuisOctets(REG_MULTI_SZ, multi, 12).LireMultiChaine(textes));
  EXPECT_EQ(textes, (std::vector<String>{u"a", u"b"}));
  // A DWORD of the wrong size keeps its bytes and is not read as an integer.
  const uint8_t trois[] = {1, 2, 3};
  uint32_t v;
  TValeurRegistre court = TValeurRegistre::DepuisOctets(REG_DWORD, trois, 3);
  EXPECT_FALSE(court.LireEntier32(v));
  TRucheRegistre ruche;
  ruche.CreerCle(u"k");
  ruche.EcrireValeur(u"k", u"court", court);
  EXPECT_NE(ruche.EnTexte().find("\"court\"=hex(4):01,02,03"), std::string::npos);
}

TEST(RucheRegistre, BufferReadsTakeTheBytesWhateverTheType) {
  struct Cas {
    TValeurRegistre Valeur;
    StringView Texte;
    bool EstEntier;
    uint32_t Entier;
  };
  // The integer 0x00420041 lies in memory as 41 00 42 00, which reads as "AB". Three bytes are
  // completed with a zero: x, 0, y gives "xy" and 0x00790078. Without bytes the integer is 0, but
  // more than four are no integer, which rules out "ab" with its terminator (six bytes).
  const Cas cas[] = {
      {TValeurRegistre::Chaine(u"ab"), u"ab", false, 0},
      {TValeurRegistre::Entier32(0x00420041), u"AB", true, 0x00420041},
      {TValeurRegistre{REG_BINARY, TBytes{'x', 0, 'y'}}, u"xy", true, 0x0079'0078},
      {TValeurRegistre{REG_BINARY, TBytes{}}, u"", true, 0},
      {TValeurRegistre{REG_BINARY, TBytes{'a', 0, 0, 0, 'b', 0}}, u"a", false, 0},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(c.Valeur.TexteTampon(), c.Texte);
    // Starts at 0 to show below that a failed read leaves it alone.
    uint32_t v = 0;
    EXPECT_EQ(c.Valeur.LireEntierTampon(v), c.EstEntier);
    EXPECT_EQ(v, c.EstEntier ? c.Entier : 0u);
  }
}

TEST(RucheRegistre, TextsThatDoNotParseAreCorruptAndNewerVersionsUnknown) {
  using R = TRucheRegistre::ResultatLecture;
  // A text with nothing but comments needs no header, and a byte order mark, CRLF, spaces around
  // "=" and short dwords are accepted. "2" is a version not known, while "1x" is no version at all
  // and counts as corrupt. The last text is one long comment line that would pass but for its
  // size.
  struct Cas {
    std::string texte;
    R attendu;
  } cas[] = {
      {"", R::Lue},
      {"\n; rien\n# rien\n", R::Lue},
      {"\xEF\xBB\xBFKerbelRegistre 1\r\n[a]\r\n\"v\" = dword:1\r\n", R::Lue},
      {"KerbelRegistre 2\n[a]\n", R::VersionInconnue},
      {"KerbelRegistre 1x\n", R::Corrompue},
      {"[a]\n", R::Corrompue},
      {"KerbelRegistre 1\n\"v\"=dword:1\n", R::Corrompue},
      {"KerbelRegistre 1\n[a]\n\"v=dword:1\n", R::Corrompue},
      {"KerbelRegistre 1\n[a]\n\"v\"=dword:123456789\n", R::Corrompue},
      {"KerbelRegistre 1\n[a]\n\"v\"=hex:1,2\n", R::Corrompue},
      {"KerbelRegistre 1\n[a]\n\"v\"=\"\xFF\"\n", R::Corrompue},
      {"KerbelRegistre 1\n[a]\n\"v\"=\"x\\q\"\n", R::Corrompue},
      {"KerbelRegistre 1\n[a]\n\"v\"=\"x\" reste\n", R::Corrompue},
      {"KerbelRegistre 1\n[a\\\\b]\n", R::Corrompue},
      {"KerbelRegistre 1\n[a]\n\"v\"=hex:" + std::string(3 * (kTailleMaxDonneesValeur + 1), '0') + "\n",
       R::Corrompue},
      {std::string(kTailleMaxFichierRuche + 1, ';'), R::Corrompue},
  };
  for (const Cas& c : cas) {
    TRucheRegistre ruche;
    std::string erreur;
    // Cut to 60 bytes because two of the texts are as large as the size limits.
    EXPECT_EQ(TRucheRegistre::DepuisTexte(c.texte, ruche, &erreur), c.attendu) << c.texte.substr(0, 60);
    if (c.attendu != R::Lue) {
      // A failed read hands over no keys, even when valid lines came before the bad one.
      EXPECT_TRUE(ruche.Vide());
    }
  }
}

}  // namespace
}  // namespace orv
