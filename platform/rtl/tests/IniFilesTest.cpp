/*
 * Parses INI text held in memory or loaded from files, then checks what the lookups return. The
 * first test builds the object from one string that mixes line endings, duplicates and a stray
 * key. The second writes small files in different encodings to a temporary folder and reads them
 * back through the path constructor.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/rtl/IniFiles.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

TEST(IniFiles, SectionsInFileOrderAndNamesWithoutRegardToCase) {
  const TMemIniFile ini = TMemIniFile::DepuisTexte(
      u"cle=hors section\r\n"
      u"; commentaire\r\n"
      u"[Module_B]\r\n"
      u"  Fichier = b.zip  \r\n"
      u"\r\n"
      u"[Configuration]\n"
      u"CheminMiseAJour=https://exemple/a=b\n"
      u"[module_a]\n"
      u"Fichier=a.zip\n"
      u"Fichier=ignoré\n"
      u"[MODULE_B]\n"
      u"Langues=1036,2057\n");
  // A section keeps the spelling and place of its first header: [MODULE_B] adds Langues to
  // Module_B and gives no fourth entry.
  EXPECT_EQ(ini.ReadSections(), (std::vector<String>{u"Module_B", u"Configuration", u"module_a"}));
  EXPECT_EQ(ini.ReadString(u"module_b", u"FICHIER", u"?"), u"b.zip");
  EXPECT_EQ(ini.ReadString(u"Module_B", u"Langues", u"?"), u"1036,2057");
  // The line is split at its first equals sign, so the one inside the address stays in the value.
  EXPECT_EQ(ini.ReadString(u"Configuration", u"CheminMiseAJour", u""), u"https://exemple/a=b");
  EXPECT_EQ(ini.ReadString(u"Module_A", u"Fichier", u""), u"a.zip");
  EXPECT_EQ(ini.ReadString(u"Module_A", u"Absente", u"défaut"), u"défaut");
  EXPECT_EQ(ini.ReadString(u"Absente", u"cle", u""), u"");
  EXPECT_TRUE(ini.SectionExists(u"CONFIGURATION"));
  EXPECT_FALSE(ini.SectionExists(u"Module_"));
}

TEST(IniFiles, FileReadWithItsMarkOrUtf8AndMissingFileIsEmpty) {
  const test::DossierTemporaire temporaire;
  const std::filesystem::path& dossier = temporaire.Chemin();
  std::ofstream(dossier / "utf8.lng", std::ios::binary) << "\xEF\xBB\xBF[Français]\nNom=Élève\n";
  // The length 16 is needed: the mark FF FE and seven two-byte units contain zero bytes, and a
  // plain literal would end at the first.
  std::ofstream(dossier / "utf16.lng", std::ios::binary)
      << std::string("\xFF\xFE[\0a\0]\0\n\0x\0=\0\xE9\0", 16);
  std::ofstream(dossier / "sansmarque.lng", std::ios::binary) << "[a]\nx=\xC3\xA9t\xC3\xA9\n";

  EXPECT_EQ(TMemIniFile(UTF8ToString((dossier / "utf8.lng").string())).ReadString(u"français", u"nom", u""),
            u"Élève");
  EXPECT_EQ(TMemIniFile(UTF8ToString((dossier / "utf16.lng").string())).ReadString(u"a", u"x", u""), u"é");
  EXPECT_EQ(TMemIniFile(UTF8ToString((dossier / "sansmarque.lng").string())).ReadString(u"a", u"x", u""),
            u"été");
  EXPECT_TRUE(TMemIniFile(UTF8ToString((dossier / "absent.lng").string())).ReadSections().empty());
}

}  // namespace
}  // namespace orv
