#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "platform/vcl/PoliceBrute.h"
#include "platform/win/Ressources.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/PiktFontCodes.h"

namespace orv {
namespace {

TBytes OctetsPolicePikt() {
  DeclarerPictogrammes();
  TBytes octets;
  // Resource names are found without regard to case.
  EXPECT_TRUE(TrouverRessource(HInstance(), RT_RCDATA, u"PiktFont", octets));
  return octets;
}

// The outline with its coordinates rounded to a hundredth of a pixel, as a text to compare.
std::string EmpreinteContourPikt(const std::vector<TElementContour>& AContour) {
  std::string texte;
  for (const TElementContour& e : AContour)
    texte += std::to_string(int{e.Genre}) + ":" + std::to_string(std::lround(e.X * 100)) + "," +
             std::to_string(std::lround(e.Y * 100)) + ";";
  return texte;
}

TEST(PolicePikt, GlyphsOfTheCodes) {
  const TBytes octets = OctetsPolicePikt();
  ASSERT_FALSE(octets.empty());
  TPoliceBrute police(octets, 64);
  ASSERT_TRUE(police.Valide());
  EXPECT_EQ(UTF8Encode(police.Famille()), "Pikt-Font");
  EXPECT_EQ(UTF8Encode(police.Style()), "Regular");

  std::set<char32_t> attendus;
  for (const TypeCodePiktNomme& code : TableCodesPikt()) attendus.insert(code.Code);
  // U+0000 is the font's glyph 0, the one every character without a glyph falls back on.
  const std::set<char32_t> extras = {0x0001, 0x0020, 0xFFFD};
  // The font engine draws a tab and a no-break space with the space's glyph.
  const std::set<char32_t> espaces = {0x0009, 0x00A0};
  for (char32_t c = 1; c <= 0xFFFF; ++c) {
    if (espaces.count(c)) continue;
    EXPECT_EQ(police.SupporteCaractere(c), attendus.count(c) + extras.count(c) == 1) << std::hex << uint32_t{c};
  }

  std::map<std::string, char32_t> contours;
  for (char32_t c : attendus) {
    const std::vector<TElementContour> contour = police.Contour(c);
    EXPECT_FALSE(contour.empty()) << std::hex << uint32_t{c};
    const auto [place, nouveau] = contours.emplace(EmpreinteContourPikt(contour), c);
    EXPECT_TRUE(nouveau) << std::hex << uint32_t{c} << " draws as " << uint32_t{place->second};
  }
  EXPECT_TRUE(police.Contour(0x0020).empty());
}

TEST(PolicePikt, NoFontFromOtherBytes) {
  const uint8_t octets[] = {0x00, 0x01, 0x00, 0x00, 0x00, 0x05, 0x00, 0x80};
  TPoliceBrute police(octets, 16);
  EXPECT_FALSE(police.Valide());
  EXPECT_FALSE(police.SupporteCaractere(0xF188));
  EXPECT_TRUE(police.Contour(0xF188).empty());
}

// The generator gives the same bytes as the font built into the program, and refuses definitions
// it cannot draw without writing anything.
class PolicePiktGenerateur : public testing::Test {
protected:
  int Generer(const std::string& ADefinitions, const std::filesystem::path& ASortie, std::string* AMessage = nullptr) {
    std::filesystem::path definitions = ADefinitions;
    if (definitions.is_relative()) definitions = FDossier / "definitions.txt";
    return test::Executer({"/usr/bin/python3", Dossier + "/pictograms/police/GenererPolicePikt.py",
                           Dossier + "/pictograms/PiktFontCodes.h", definitions.string(), ASortie.string()},
                          AMessage);
  }
  void EcrireDefinitions(const std::string& ATexte) { std::ofstream(FDossier / "definitions.txt") << ATexte; }

  const std::string Dossier = test::DossierDonneesEssai();
  test::DossierTemporaire FDossier;
};

TEST_F(PolicePiktGenerateur, SameBytesAsTheBuiltFont) {
  ASSERT_EQ(Generer(Dossier + "/pictograms/police/Pictogrammes.txt", FDossier / "police.ttf"), 0);
  const std::string genere = FDossier.Lire("police.ttf");
  const TBytes integre = OctetsPolicePikt();
  EXPECT_TRUE(genere.size() == integre.size() && std::equal(genere.begin(), genere.end(), integre.begin(),
                                                            [](char a, uint8_t b) { return uint8_t(a) == b; }));
}

TEST_F(PolicePiktGenerateur, RefusesBadDefinitions) {
  const char* cas[] = {
      "F188 disque 500 500 300\nF188 disque 500 500 200\n",     // defined twice
      "E000 disque 500 500 300\n",                              // not a named code
      "F188 etoile 500 500 300\n",                              // unknown shape
      "F188 disque 500 500\n",                                  // missing number
      "F188 rect 0 0 1000 1000 ; -trait 50 100 100 900 900\n",  // a stroke cannot be cut out
      "F188 cadre 0 0 100 100 60\n",                            // no inside left
      "F188 disque 500 500 3000\n",                             // outside the grid
  };
  for (const char* definitions : cas) {
    EcrireDefinitions(definitions);
    std::string message;
    EXPECT_NE(Generer("definitions.txt", FDossier / "refus.ttf", &message), 0) << definitions;
    EXPECT_NE(message.find("GenererPolicePikt:"), std::string::npos) << message;
    EXPECT_FALSE(std::filesystem::exists(FDossier / "refus.ttf")) << definitions;
  }
}

}  // namespace
}  // namespace orv
