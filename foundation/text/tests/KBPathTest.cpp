/*
 * Joins, compares and expands paths in two flavours, one with Windows rules whatever the platform
 * and one with local rules. Joining lets an absolute part replace what precedes it, whereas the
 * variant for names from outside accepts a plain file name and throws on anything that could leave
 * the folder. The last tests work out the program's own folder and the layout of a development
 * tree.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/text/KBPath.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv {
namespace {

TEST(CheminWindows, Make) {
  EXPECT_EQ(TCheminWindows::Make(u"C:\\Data", u"base.orv"), u"C:\\Data\\base.orv");
  EXPECT_EQ(TCheminWindows::Make(u"C:\\Data\\", u"D:\\x.orv"), u"D:\\x.orv");
  EXPECT_EQ(TCheminWindows::Make(u"C:\\Data\\", u"\\\\srv\\partage\\x.orv"), u"\\\\srv\\partage\\x.orv");
  EXPECT_EQ(TCheminWindows::Make(u"", u"x"), u"x");
}

TEST(CheminWindows, Combine) {
  EXPECT_EQ(TCheminWindows::Combine({u"C:\\a", u"b\\", u"c"}), u"C:\\a\\b\\c");
  // A part with a drive or a share discards the parts before it.
  EXPECT_EQ(TCheminWindows::Combine({u"a", u"D:\\b", u"c"}), u"D:\\b\\c");
  EXPECT_EQ(TCheminWindows::Combine({u"a", u"", u"b"}), u"a\\b");
  // A single leading backslash is not absolute here and merges into one separator. In the local
  // flavour a leading slash does restart the path.
  EXPECT_EQ(TCheminWindows::Combine({u"a", u"\\b"}), u"a\\b");
  EXPECT_EQ(TCheminWindows::Combine({u"x", u"\\\\srv\\p", u"f"}), u"\\\\srv\\p\\f");
  try {
    TCheminWindows::Combine({u"a", u"x|y"});
    FAIL();
  } catch (const EArgumentException& e) {
    EXPECT_EQ(e.Message(), u"x|y contient des caractères interdits.");
  }
}

TEST(CheminWindows, RepertoireCommun) {
  // Case is ignored and the first path's spelling is returned. Bases and backup both begin with
  // ba, but the result stops at the last whole folder.
  EXPECT_EQ(TCheminWindows::RepertoireCommun(u"C:\\Data\\Bases", u"c:\\data\\backup"), u"C:\\Data\\");
  EXPECT_EQ(TCheminWindows::RepertoireCommun(u"C:\\Data", u"D:\\Data"), u"");
}

TEST(Path, LocalFlavour) {
  EXPECT_EQ(TPath::Make(u"/srv/data", u"base.orv"), u"/srv/data/base.orv");
  EXPECT_EQ(TPath::Make(u"/srv/data/", u"/tmp/x.orv"), u"/tmp/x.orv");
  EXPECT_EQ(TPath::Make(u"", u"x"), u"x");
  // The third argument asks for . and .. to be resolved: /srv/./data/../x becomes /srv/x.
  EXPECT_EQ(TPath::Make(u"/srv/./data", u"../x", true), u"/srv/x");
  EXPECT_EQ(TPath::Combine({u"/a", u"b/", u"c"}), u"/a/b/c");
  EXPECT_EQ(TPath::Combine({u"a", u"/b", u"c"}), u"/b/c");
  EXPECT_EQ(TPath::Combine({u"a", u"", u"b"}), u"a/b");
  EXPECT_THROW(TPath::Combine({u"a<b"}), EArgumentException);
  EXPECT_EQ(TPath::RepertoireCommun(u"/srv/Data/Bases", u"/srv/data/backup"), u"/srv/Data/");
  EXPECT_TRUE(TPath::Exists(u"/tmp"));
  EXPECT_FALSE(TPath::Exists(u"/tmp/inexistant-é-42"));
  EXPECT_EQ(TPath::RepertoireTemporaire().back(), u'/');
}

TEST(Path, NamesFromOutsideStayInTheirFolder) {
  // Both flavours must refuse both kinds of separator and drive letters, whatever the platform.
  // c:x has no separator, yet its drive prefix is enough.
  for (StringView nom : {u"../x", u"/etc/passwd", u"C:\\x", u"c:x", u"a/b", u"a\\b", u"..", u".", u"",
                         u"\\\\srv\\p"}) {
    EXPECT_THROW(TPath::CombinerNomExterieur(u"/srv/pj", nom), EArgumentException) << UTF8Encode(nom);
    EXPECT_THROW(TCheminWindows::CombinerNomExterieur(u"C:\\pj", nom), EArgumentException)
        << UTF8Encode(nom);
  }
  // Two dots that merely begin a longer name are no parent folder, so only the exact name .. may
  // be refused.
  EXPECT_EQ(TPath::CombinerNomExterieur(u"/srv/pj", u"..rapport é.pdf"), u"/srv/pj/..rapport é.pdf");
  EXPECT_EQ(TCheminWindows::CombinerNomExterieur(u"C:\\pj", u"x.pdf"), u"C:\\pj\\x.pdf");
}

TEST(Path, EnvironmentVariablesAreExpandedWithoutAShell) {
  test::SurchargeEnvironnement environnement;
  environnement.Definir("ORV_TEST_DOSSIER", "/srv/élèves");
  environnement.Retirer("ORV_TEST_ABSENT");
  // An unknown variable keeps its percent signs. In the third row the second % must open the
  // variable, not close a name begun at 50%.
  struct Cas {
    String entree, attendu;
  } cas[] = {
      {u"%ORV_TEST_DOSSIER%/x", u"/srv/élèves/x"},
      {u"%ORV_TEST_ABSENT%/x", u"%ORV_TEST_ABSENT%/x"},
      {u"50% de %ORV_TEST_DOSSIER%", u"50% de /srv/élèves"},
      {u"$(touch /tmp/orv_pwned)`id`%", u"$(touch /tmp/orv_pwned)`id`%"},
      {u"%%", u"%%"},
      {u"", u""},
  };
  for (const auto& c : cas)
    EXPECT_EQ(TPath::SubstituerVariablesDEnvironnement(c.entree), c.attendu) << UTF8Encode(c.entree);
  // The file would exist if a shell had run the touch command in the table.
  EXPECT_FALSE(TPath::Exists(u"/tmp/orv_pwned"));
}

TEST(Path, ModuleFolder) {
  const TypeNomEtPlateformeDossierBin d = TPath::DossierModule(true);
  EXPECT_EQ(d.Nom.back(), u'/');
  // This relies on the test program being named foundation_tests.
  EXPECT_TRUE(TPath::Exists(d.Nom + u"foundation_tests"));
  EXPECT_EQ(d.Plateforme, u"");
  EXPECT_EQ(TPath::RepertoireModuleAvecSousDossier(u"icu"), d.Nom + u"icu/");
  EXPECT_EQ(TPath::RepertoireModule(false), d.Nom);  // the code is linked into the program
}

TEST(Path, DevelopmentLayout) {
  TypeNomEtPlateformeDossierBin d;
  // The configuration and platform folders are taken off the end, leaving Bin/, and the platform
  // is put in lower case. In the second path no configuration precedes win64, so the folder stays
  // whole.
  d.InitDepuisDossier(u"/src/orvalis/Bin/Debug/Win64/");
  EXPECT_EQ(d.Nom, u"/src/orvalis/Bin/");
  EXPECT_EQ(d.Plateforme, u"win64");
  EXPECT_EQ(d.Configuration, u"Debug");
  d.InitDepuisDossier(u"/opt/orvalis/win64/");
  EXPECT_EQ(d.Nom, u"/opt/orvalis/win64/");
  EXPECT_EQ(d.Configuration, u"");
}

}  // namespace
}  // namespace orv
