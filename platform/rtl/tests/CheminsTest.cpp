/*
 * Splits paths in pure text, with "/" as the separator: one table feeds the four functions, and no
 * file is touched.
 */
#include "platform/rtl/Chemins.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(Chemins, PartsOfALocalPath) {
  struct Cas {
    StringView Chemin, Dossier, Nom, Extension, SansExtension;
  };
  // In each row Dossier + Nom gives Chemin back, and so does SansExtension + Extension. A dot in a
  // folder starts no extension ("/a.d/b"), while ".profil" is all extension, which leaves "/a/".
  constexpr Cas cas[] = {
      {u"/a/b.txt", u"/a/", u"b.txt", u".txt", u"/a/b"},
      {u"b.tar.gz", u"", u"b.tar.gz", u".gz", u"b.tar"},
      {u"/a.d/b", u"/a.d/", u"b", u"", u"/a.d/b"},
      {u"/a/.profil", u"/a/", u".profil", u".profil", u"/a/"},
      {u"/", u"/", u"", u"", u"/"},
      {u"dossier/", u"dossier/", u"", u"", u"dossier/"},
      {u"", u"", u"", u"", u""},
      {u"C:\\x\\y.z", u"", u"C:\\x\\y.z", u".z", u"C:\\x\\y"},  // "\" is no separator here
  };
  for (const Cas& c : cas) {
    const std::string quoi(c.Chemin.begin(), c.Chemin.end());
    EXPECT_EQ(DossierDuChemin(c.Chemin), c.Dossier) << quoi;
    EXPECT_EQ(NomDuChemin(c.Chemin), c.Nom) << quoi;
    EXPECT_EQ(ExtensionDuChemin(c.Chemin), c.Extension) << quoi;
    EXPECT_EQ(CheminSansExtension(c.Chemin), c.SansExtension) << quoi;
  }
}

}  // namespace
}  // namespace orv
