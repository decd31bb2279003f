/*
 * Checks IP address arithmetic on byte arrays: 4 bytes for IPv4, 16 for IPv6, and none for the
 * empty address. The tests build up from parsing and printing to stepping and comparing, then to
 * ranges, blocks, and the splitting and merging that rest on them. The small helpers at the top
 * turn texts into addresses, blocks and ranges, so the tables stay readable, and turn block lists
 * back into one text. The last test replays a fixture of precomputed results through the same
 * helpers.
 */
#include "comm/channels/AdressesIp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/rtl/Exceptions.h"
#include "tests/support/AttendreException.h"
#include "tests/support/CheminsEssai.h"

namespace orv {
namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value: a bad text is
// reported with its content, and the test goes on with whatever the parser left.
TBytes Ip(StringView ATexte) {
  TBytes adresse;
  EXPECT_TRUE(TexteVersAdresseIp(ATexte, adresse)) << UTF8Encode(ATexte);
  return adresse;
}

TypeBlocIp Bloc(StringView ATexte) {
  const size_t barre = ATexte.find(u'/');
  return TypeBlocIp::Create(Ip(ATexte.substr(0, barre)), std::stoi(UTF8Encode(ATexte.substr(barre + 1))));
}

std::vector<TypeBlocIp> Blocs(std::initializer_list<StringView> ATextes) {
  std::vector<TypeBlocIp> blocs;
  for (StringView t : ATextes) blocs.push_back(Bloc(t));
  return blocs;
}

// Joins the blocks with single spaces and gives "" for an empty list, so a failed comparison shows
// both lists in readable form.
std::string Texte(const std::vector<TypeBlocIp>& ABlocs) {
  std::string texte;
  for (const TypeBlocIp& b : ABlocs) texte += (texte.empty() ? "" : " ") + UTF8Encode(BlocVersTexte(b));
  return texte;
}

// Both ends belong to the range: a /24 runs from .0 to .255.
TypePlageIp Plage(StringView ADebut, StringView AFin) { return {Ip(ADebut), Ip(AFin)}; }

TEST(AdressesIp, TextFormsOfIPv6) {
  struct Cas {
    StringView adresse;
    StringView complet, sansZeros, compact;
  };
  const Cas cas[] = {
      {u"2001:0db8:0000:0000:0000:ff00:0042:8329", u"2001:0db8:0000:0000:0000:ff00:0042:8329",
       u"2001:db8:0:0:0:ff00:42:8329", u"2001:db8::ff00:42:8329"},
      // The longer run; the first of two equal runs; a single zero group stays.
      {u"1:0:0:2:0:0:0:3", u"0001:0000:0000:0002:0000:0000:0000:0003", u"1:0:0:2:0:0:0:3", u"1:0:0:2::3"},
      {u"1:0:0:2:3:0:0:4", u"0001:0000:0000:0002:0003:0000:0000:0004", u"1:0:0:2:3:0:0:4", u"1::2:3:0:0:4"},
      {u"1:0:2:3:4:5:6:7", u"0001:0000:0002:0003:0004:0005:0006:0007", u"1:0:2:3:4:5:6:7", u"1:0:2:3:4:5:6:7"},
      {u"::", u"0000:0000:0000:0000:0000:0000:0000:0000", u"0:0:0:0:0:0:0:0", u"::"},
      {u"::1", u"0000:0000:0000:0000:0000:0000:0000:0001", u"0:0:0:0:0:0:0:1", u"::1"},
      {u"FE80::", u"fe80:0000:0000:0000:0000:0000:0000:0000", u"fe80:0:0:0:0:0:0:0", u"fe80::"},
  };
  for (const Cas& c : cas) {
    const TBytes adresse = Ip(c.adresse);
    EXPECT_EQ(AdresseIpVersTexte(adresse, fipComplet), c.complet);
    EXPECT_EQ(AdresseIpVersTexte(adresse, fipSansZerosDeTete), c.sansZeros);
    EXPECT_EQ(AdresseIpVersTexte(adresse, fipCompact), c.compact);
  }
  // A 4-byte address has a single form, so no format is given. No bytes at all print as an empty
  // text, but any other odd length, such as 3, raises.
  EXPECT_EQ(AdresseIpVersTexte(TBytes{192, 168, 1, 10}), u"192.168.1.10");
  EXPECT_EQ(AdresseIpVersTexte(TBytes{}), u"");
  test::AttendreException([] { AdresseIpVersTexte(TBytes{1, 2, 3}); }, u"Adresse IP invalide.");
}

// The empty text is valid and means the empty address, unlike in the socket address parser, which
// refuses it. Six groups beside "::" leave two for it to fill, as in "1:2:3:4:5:6::"; seven leave
// only one and are refused.
TEST(AdressesIp, ParsingIsStrict) {
  struct Cas {
    StringView texte;
    bool valide;
    TBytes octets;
  };
  const TBytes bouclage6{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  const Cas cas[] = {
      {u"", true, {}},
      {u"0.0.0.0", true, {0, 0, 0, 0}},
      {u"255.255.255.255", true, {255, 255, 255, 255}},
      {u"010.1.0.5", true, {10, 1, 0, 5}},
      {u"::1", true, bouclage6},
      {u"0:0:0:0:0:0:0:1", true, bouclage6},
      {u"1:2:3:4:5:6::", true, {0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 0, 0, 0}},
      {u"::1:2:3:4:5:6", true, {0, 0, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6}},
      {u"256.1.1.1", false, {}},
      {u"1.2.3", false, {}},
      {u"1.2.3.4.5", false, {}},
      {u"1..3.4", false, {}},
      {u" 1.2.3.4", false, {}},
      {u"1.2.3.-4", false, {}},
      {u"1::2::3", false, {}},
      {u"1:2:3:4:5:6:7::", false, {}},
      {u"1::2:3:4:5:6:7", false, {}},  // "::" stands for at least two groups
      {u"1:2:3:4:5:6:7", false, {}},
      {u"1:2:3:4:5:6:7:8:9", false, {}},
      {u":::", false, {}},
      {u":1:2:3:4:5:6:7", false, {}},
      {u"12345::", false, {}},
      {u"::ffff:1.2.3.4", false, {}},  // no embedded IPv4
      {u"fe80::1%3", false, {}},       // no zone
      {u"g::", false, {}},
  };
  for (const Cas& c : cas) {
    // The stray byte shows that an accepted text replaces the old content: for the empty text the
    // result must be empty, not {9}. After a refusal the content is not checked.
    TBytes adresse{9};
    EXPECT_EQ(TexteVersAdresseIp(c.texte, adresse), c.valide) << UTF8Encode(c.texte);
    if (c.valide) {
      EXPECT_EQ(adresse, c.octets) << UTF8Encode(c.texte);
    }
  }
}

TEST(AdressesIp, StepsAndComparison) {
  TBytes r;
  // The carry crosses bytes: .0.255 steps to .1.0 and back. At the highest or lowest address the
  // step returns false instead of wrapping around.
  EXPECT_TRUE(IncrementerAdresseIp(Ip(u"10.0.0.255"), r));
  EXPECT_EQ(r, Ip(u"10.0.1.0"));
  EXPECT_FALSE(IncrementerAdresseIp(Ip(u"255.255.255.255"), r));
  EXPECT_TRUE(DecrementerAdresseIp(Ip(u"10.0.1.0"), r));
  EXPECT_EQ(r, Ip(u"10.0.0.255"));
  EXPECT_FALSE(DecrementerAdresseIp(Ip(u"::"), r));
  EXPECT_LT(ComparerAdressesIp(Ip(u"255.255.255.255"), Ip(u"::")), 0);  // shorter first
  EXPECT_LT(ComparerAdressesIp(Ip(u"10.0.0.2"), Ip(u"10.0.0.10")), 0);
  EXPECT_EQ(ComparerAdressesIp(Ip(u"10.0.0.2"), Ip(u"10.0.0.2")), 0);
}

TEST(AdressesIp, RangeExtension) {
  struct Cas {
    TypePlageIp plage, autre;
    bool etendue;
    StringView fin;
  };
  // Ranges join when no address lies between them: .10 follows .9 directly, while .11 leaves a gap
  // and the range stays as it was. The highest IPv4 address does not touch "::", because addresses
  // of different lengths never join.
  const Cas cas[] = {
      {Plage(u"10.0.0.0", u"10.0.0.9"), Plage(u"10.0.0.2", u"10.0.0.5"), true, u"10.0.0.9"},    // inside
      {Plage(u"10.0.0.0", u"10.0.0.9"), Plage(u"10.0.0.5", u"10.0.0.20"), true, u"10.0.0.20"},  // overlapping
      {Plage(u"10.0.0.0", u"10.0.0.9"), Plage(u"10.0.0.10", u"10.0.0.20"), true, u"10.0.0.20"}, // touching
      {Plage(u"10.0.0.0", u"10.0.0.9"), Plage(u"10.0.0.11", u"10.0.0.20"), false, u"10.0.0.9"},
      {Plage(u"0.0.0.0", u"255.255.255.255"), Plage(u"::", u"::1"), false, u"255.255.255.255"},
      {Plage(u"0.0.0.0", u"255.255.255.255"), Plage(u"1.0.0.0", u"1.0.0.0"), true, u"255.255.255.255"},
  };
  // Taken by copy, because Etendre changes the range in place and the table is const.
  for (Cas c : cas) {
    EXPECT_EQ(c.plage.Etendre(c.autre), c.etendue) << UTF8Encode(AdresseIpVersTexte(c.autre.Debut));
    EXPECT_EQ(c.plage.Fin, Ip(c.fin));
  }
}

TEST(AdressesIp, BlocksMasksAndTables) {
  // Create clears the bits after the suffix, so .77 with /24 starts at .0.
  const TypeBlocIp bloc = TypeBlocIp::Create(Ip(u"192.168.1.77"), 24);
  EXPECT_EQ(bloc.Plage, Plage(u"192.168.1.0", u"192.168.1.255"));
  // Seven fixed bits leave the last bit of the first byte free, so the block spans both fc and fd.
  EXPECT_EQ(Bloc(u"fc00::/7").Plage, Plage(u"fc00::", u"fdff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"));
  // The upper bound follows the address length: 32 for 4 bytes, 128 for 16.
  test::AttendreException([] { TypeBlocIp::Create(Ip(u"192.168.1.77"), 33); },
                          u"Le suffixe /33 est hors bornes, sa valeur doit être comprise entre 0 et 32.");
  test::AttendreException([] { TypeBlocIp::Create(Ip(u"::"), -1); },
                          u"Le suffixe /-1 est hors bornes, sa valeur doit être comprise entre 0 et 128.");

  EXPECT_EQ(NombreBitsDuMasque(Ip(u"255.255.255.0")), 24);
  EXPECT_EQ(NombreBitsDuMasque(Ip(u"255.255.255.255")), 32);
  // 8 + 8 + 1 bits: the mask may end inside a byte.
  EXPECT_EQ(NombreBitsDuMasque(Ip(u"255.255.128.0")), 17);
  EXPECT_EQ(NombreBitsDuMasque(Ip(u"0.0.0.0")), 0);
  EXPECT_EQ(NombreBitsDuMasque(Ip(u"ffff:ffff:ffff:ffff::")), 64);

  struct Cas {
    StringView adresse;
    bool privee, bouclage;
  };
  const Cas cas[] = {
      {u"10.255.255.255", true, false}, {u"11.0.0.0", false, false},   {u"172.16.0.0", true, false},
      {u"172.31.255.255", true, false}, {u"172.32.0.0", false, false}, {u"192.168.44.1", true, false},
      {u"192.169.0.0", false, false},   {u"127.1.2.3", false, true},   {u"128.0.0.0", false, false},
      {u"fc00::1", true, false},        {u"fdff::", true, false},      {u"fe00::", false, false},
      {u"::1", false, true},            {u"::2", false, false},        {u"", false, false},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(EstAdressePrivee(Ip(c.adresse)), c.privee) << UTF8Encode(c.adresse);
    EXPECT_EQ(EstAdresseBouclage(Ip(c.adresse)), c.bouclage) << UTF8Encode(c.adresse);
  }
  // A search limited to the first blocks.
  const auto blocs = Blocs({u"10.0.0.0/8", u"172.16.0.0/12", u"192.168.0.0/16"});
  // The second argument is the last index searched, not a count: 2 still reaches the third block,
  // 1 stops before it.
  EXPECT_EQ(ChercherBlocIp(blocs, 2, Ip(u"192.168.3.4")), 2);
  EXPECT_EQ(ChercherBlocIp(blocs, 1, Ip(u"192.168.3.4")), -1);
}

TEST(AdressesIp, RangesToBlocks) {
  struct Cas {
    StringView debut, fin;
    std::string blocs;
  };
  // Each block is the largest that is both aligned on its start and within the range. From .1 to
  // .6: .1 is odd and stands alone, .2 takes two, .4 could open a block of four but only three
  // addresses remain, so it takes two, and .6 is left alone.
  const Cas cas[] = {
      {u"10.0.0.0", u"10.0.0.5", "10.0.0.0/30 10.0.0.4/31"},
      {u"10.0.0.1", u"10.0.0.6", "10.0.0.1/32 10.0.0.2/31 10.0.0.4/31 10.0.0.6/32"},
      {u"10.0.0.7", u"10.0.0.7", "10.0.0.7/32"},
      {u"0.0.0.0", u"255.255.255.255", "0.0.0.0/0"},
      {u"255.255.255.254", u"255.255.255.255", "255.255.255.254/31"},
      {u"::", u"ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", "::/0"},
      {u"::1", u"::1", "::1/128"},
  };
  for (const Cas& c : cas) EXPECT_EQ(Texte(PlageVersBlocs(Plage(c.debut, c.fin))), c.blocs);
  test::AttendreException([] { PlageVersBlocs(Plage(u"10.0.0.6", u"10.0.0.5")); }, u"Plage d'adresses IP vide.");
}

TEST(AdressesIp, MergingTwoLists) {
  struct Cas {
    std::vector<TypeBlocIp> liste1, liste2;
    std::string resultat;
  };
  // Touching blocks are merged into one range, then split again: .0/30 covers 0 to 3 and .4/30
  // covers 4 to 7, which together make .0/29. Within each list the blocks are given in ascending
  // order.
  const Cas cas[] = {
      {Blocs({u"10.0.0.0/30"}), Blocs({u"10.0.0.4/30"}), "10.0.0.0/29"},
      {Blocs({u"10.0.0.0/24"}), Blocs({u"10.0.1.0/24"}), "10.0.0.0/23"},
      {Blocs({u"10.0.0.0/24", u"10.0.2.0/24"}), Blocs({u"10.0.4.0/24", u"::/127"}),
       "10.0.0.0/24 10.0.2.0/24 10.0.4.0/24 ::/127"},
      // A block inside a block of the other list; equal starts.
      {Blocs({u"10.0.0.0/16"}), Blocs({u"10.0.4.0/24", u"10.0.5.0/24"}), "10.0.0.0/16"},
      {Blocs({u"10.0.0.0/24"}), Blocs({u"10.0.0.0/25"}), "10.0.0.0/24"},
      // The touching neighbour of the same list joins the run.
      {Blocs({u"10.0.0.0/25", u"10.0.0.128/26"}), Blocs({u"10.0.0.192/26"}), "10.0.0.0/24"},
      {Blocs({u"255.255.255.254/31"}), Blocs({u"::/128"}), "255.255.255.254/31 ::/128"},
      {{}, Blocs({u"10.0.0.0/8"}), "10.0.0.0/8"},
  };
  for (const Cas& c : cas) EXPECT_EQ(Texte(FusionnerBlocsIp(c.liste1, c.liste2)), c.resultat);
}

// Random ranges and lists against Python's ipaddress (summarize_address_range,
// collapse_addresses): see fixtures/generer_plages_ip.py.
TEST(AdressesIp, AgreesWithTheReference) {
  std::ifstream fichier(test::CheminDonneesEssai("/tests/fixtures/plages_ip.txt"));
  ASSERT_TRUE(fichier);
  std::string ligne;
  int plages = 0, fusions = 0;
  // Reads blocks up to a "|" or "=", which it consumes, or to the end of the line. Successive
  // calls on the same stream therefore read successive lists.
  auto lireBlocs = [](std::istringstream& AMots, std::vector<TypeBlocIp>& ABlocs) {
    std::string mot;
    while (AMots >> mot && mot != "|" && mot != "=") ABlocs.push_back(Bloc(UTF8ToString(mot)));
  };
  while (std::getline(fichier, ligne)) {
    std::istringstream mots(ligne);
    std::string genre;
    mots >> genre;
    if (genre == "P") {
      std::string debut, fin, egal;
      // The "=" must be taken here; otherwise lireBlocs would stop on it at once and return no
      // blocks.
      mots >> debut >> fin >> egal;
      std::vector<TypeBlocIp> attendus;
      lireBlocs(mots, attendus);
      EXPECT_EQ(PlageVersBlocs(Plage(UTF8ToString(debut), UTF8ToString(fin))), attendus) << ligne;
      ++plages;
    } else if (genre == "F") {
      // An "F" line holds the two lists to merge, then the expected result, so the three reads
      // must keep this order.
      std::vector<TypeBlocIp> liste1, liste2, attendus;
      lireBlocs(mots, liste1);
      lireBlocs(mots, liste2);
      lireBlocs(mots, attendus);
      EXPECT_EQ(Texte(FusionnerBlocsIp(liste1, liste2)), Texte(attendus)) << ligne;
      ++fusions;
    }
  }
  // Lines of another kind are skipped silently, so these counts make sure that both kinds were
  // really found and compared.
  EXPECT_GT(plages, 0);
  EXPECT_GT(fusions, 0);
}

}  // namespace
}  // namespace orv
