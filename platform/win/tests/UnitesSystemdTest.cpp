/*
 * Checks the quoting, splitting and line reading of systemd unit text. Words go through
 * CiterMotUnite and back through DecouperMotsUnite, while ValeurLigneUnite and LireLignesUnite are
 * checked on whole values and lines.
 */
#include "platform/win/UnitesSystemd.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Every word written by CiterMotUnite comes back whole from the splitting, whatever it holds.
TEST(UnitesSystemd, MotsCitesRelusEntiers) {
  const std::vector<std::string> mots = {"",   "simple", "avec blanc", "\"guillemets\"", "a\\b", "fin\\", "50%",
                                         "%n", "$HOME",  "${X}",       "'apos'",         "é ü",  "a;b",   "-svc"};
  std::string ligne;
  for (const std::string& mot : mots) {
    const auto cite = CiterMotUnite(mot);
    ASSERT_TRUE(cite.has_value()) << mot;
    // The empty word has to be written as visible quotes, or relus would hold one entry fewer than
    // mots.
    ligne += (ligne.empty() ? "" : " ") + *cite;
  }
  const auto relus = DecouperMotsUnite(ligne);
  ASSERT_TRUE(relus.has_value());
  EXPECT_EQ(*relus, mots);
  EXPECT_EQ(*CiterMotUnite("100% $x"), "\"100%% $$x\"");
}

TEST(UnitesSystemd, CaracteresDeControleRefuses) {
  // The explicit length 3 keeps the NUL inside the string; a plain literal would stop at "a".
  for (const std::string& mot : std::vector<std::string>{"a\nb", "a\rb", std::string("a\0b", 3), "\x7f", "\t"}) {
    EXPECT_FALSE(CiterMotUnite(mot).has_value());
    EXPECT_FALSE(ValeurLigneUnite(mot, false).has_value());
  }
  // A trailing backslash would join the next line of the unit to this value.
  EXPECT_FALSE(ValeurLigneUnite("suite\\", false).has_value());
  EXPECT_EQ(ValeurLigneUnite("100 %", true), "100 %%");
  EXPECT_EQ(ValeurLigneUnite("100 %", false), "100 %");
}

TEST(UnitesSystemd, LignesEtMotsLus) {
  // The split is at the first equals sign, so "X-Cle==a=b" reads as the value "=a=b".
  const auto lignes = LireLignesUnite(
      "[Unit]\r\n# Description=commentaire\n ; x=y\nDescription = Titre  \n"
      "sans egal\nX-Cle==a=b\n\n[Service]\nExecStart=\"/a b\" c\n");
  const std::vector<std::pair<std::string, std::string>> attendues = {
      {"Description", "Titre"}, {"X-Cle", "=a=b"}, {"ExecStart", "\"/a b\" c"}};
  EXPECT_EQ(lignes, attendues);
  EXPECT_EQ(LireLignesUnite("a=1\nb=2\nc=3", 2).size(), 2u);

  using Mots = std::vector<std::string>;
  EXPECT_EQ(DecouperMotsUnite("  a  'b c'\t\"d\\\"e\" f\\ g 'h\\i' "), (Mots{"a", "b c", "d\"e", "f g", "h\\i"}));
  EXPECT_EQ(DecouperMotsUnite(""), Mots{});
  for (const char* faux : {"\"ouvert", "'ouvert", "fin\\"}) EXPECT_FALSE(DecouperMotsUnite(faux).has_value()) << faux;
}

}  // namespace
}  // namespace orv
