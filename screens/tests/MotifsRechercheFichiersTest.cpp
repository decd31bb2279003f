// The name patterns of the base file search: the items made from the banner's nine extensions, and
// which names a pattern text matches.
#include "screens/serveurs/MotifsRechercheFichiers.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

const std::vector<String> kExtensionsBases{u".orv",      u".sauvs", u".archs", u".zips", u".arch.zip",
                                           u".sauv.zip", u".sauv",  u".arch",  u".bak"};

TEST(MotifsRechercheFichiers, TheNineExtensionsGiveNineItemsAndAllOfThem) {
  const TypeMotifsRecherche motifs = MotifsRecherche(kExtensionsBases, u"*.bak");
  ASSERT_EQ(motifs.Items.size(), 10u);
  EXPECT_EQ(motifs.Items[0], u"*.orv");
  EXPECT_EQ(motifs.Items[9], u"*.orv;*.sauvs;*.archs;*.zips;*.arch.zip;*.sauv.zip;*.sauv;*.arch;*.bak");
  EXPECT_EQ(motifs.Selection, 8);
  EXPECT_EQ(MotifsRecherche(kExtensionsBases, u"").Selection, 0);
  EXPECT_EQ(MotifsRecherche(kExtensionsBases, motifs.Items[9]).Selection, 9);
  // One extension: no "all" item; an extension whose last part is there already is left out of it.
  EXPECT_EQ(MotifsRecherche({u".orv"}, u"").Items, (std::vector<String>{u"*.orv"}));
  EXPECT_EQ(MotifsRecherche({u".zip", u".arch.zip"}, u"").Items.back(), u"*.zip");
}

TEST(MotifsRechercheFichiers, NamesMatchTheirExtensionWhateverTheCase) {
  const struct {
    StringView Fichier, Texte;
    bool Attendu;
  } cas[] = {
      {u"lycee.arch.zip", u"*.arch.zip", true},
      {u"lycee.arch.zip", u"*.zip", true},
      {u"lycee.arch.zip", u"*.sauv.zip", false},
      {u"lycee.sauv.zip", u"*.orv;*.sauv.zip", true},
      {u"LYCEE.ORV", u"*.orv", true},
      {u"lycee.orv", u"*.ORV", true},
      {u"lycee.orv", u"lycee", false},
      {u"lycee", u"*.orv", false},
      {u"lycee.orvx", u"*.orv", false},
      {u"dossier.orv/lycee", u"*.orv", false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Fichier) + " " + UTF8Encode(c.Texte));
    EXPECT_EQ(NomCorrespondAuxMotifs(c.Fichier, c.Texte), c.Attendu);
  }
}

}  // namespace
}  // namespace orv
