#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "foundation/properties/PiktFontCodes.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/PoliceBrute.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/win/Ressources.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"
#include "ui/pictograms/DeclarerPictogrammes.h"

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

// The darkness (0 white, 255 black) of each pixel of a glyph drawn in black at 16 pixels, the height
// of a list cell.
std::vector<int> Encre16(const TPoliceBrute& APolice, char32_t ACode) {
  TBitmap bitmap;
  bitmap.SetSize(16, 16);
  bitmap.Canvas().Brush().SetColor(clWhite);
  bitmap.Canvas().FillRect(TRect{0, 0, 16, 16});
  APolice.Dessiner(ACode, bitmap, 0, 0, clBlack);
  std::vector<int> encre;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) encre.push_back(255 - GetRValue(ColorToRGB(bitmap.Canvas().Pixels(x, y))));
  return encre;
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

// Every pictogram at 16 pixels, in code order, 24 to a row of 20-pixel cells.
TEST(PolicePikt, ReferenceImage) {
  const TBytes octets = OctetsPolicePikt();
  TPoliceBrute police(octets, 16);
  ASSERT_TRUE(police.Valide());
  TBitmap bitmap;
  bitmap.SetSize(24 * 20, 24 * 20);
  bitmap.Canvas().Brush().SetColor(clWhite);
  bitmap.Canvas().FillRect(TRect{0, 0, 24 * 20, 24 * 20});
  int i = 0;
  for (const TypeCodePiktNomme& code : TableCodesPikt()) {
    police.Dessiner(code.Code, bitmap, (i % 24) * 20 + 2, (i / 24) * 20 + 2, clBlack);
    ++i;
  }
  // The drawing is the same from run to run: four pixels of slack, fewer than the smallest glyph
  // (the downward angle) darkens, so that a glyph gone missing fails the comparison.
  EXPECT_TRUE(ComparerAvecReference(bitmap, "police-pikt-16", 8, 4.0 / (480 * 480)));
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
  int Generer(const std::string& ADefinitions, const std::filesystem::path& ASortie, std::string* AMessage = nullptr,
              const std::vector<std::string>& AOptions = {}) {
    std::filesystem::path definitions = ADefinitions;
    if (definitions.is_relative()) definitions = FDossier / "definitions.txt";
    return ExecuterScript(
        {"/usr/bin/python3", Dossier + "/pictograms/police/GenererPolicePikt.py",
         Dossier + "/../foundation/properties/PiktFontCodes.h", definitions.string(), ASortie.string()},
        AMessage, AOptions);
  }
  // The generator's options go between the script and its three paths.
  static int ExecuterScript(std::vector<std::string> AArguments, std::string* AMessage,
                            const std::vector<std::string>& AOptions) {
    AArguments.insert(AArguments.begin() + 2, AOptions.begin(), AOptions.end());
    return test::Executer(AArguments, AMessage);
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

// A code the font drew as its placeholder (a frame around its code in hexadecimal) would show users a
// number where a picture belongs: at 16 pixels each glyph differs from its placeholder in many pixels.
TEST_F(PolicePiktGenerateur, NoGlyphIsAPlaceholder) {
  ASSERT_EQ(Generer(Dossier + "/pictograms/police/Pictogrammes.txt", FDossier / "temoins.ttf", nullptr, {"--temoins"}),
            0);
  const std::string octetsTemoins = FDossier.Lire("temoins.ttf");
  const TPoliceBrute temoins(std::span(reinterpret_cast<const uint8_t*>(octetsTemoins.data()), octetsTemoins.size()),
                             16);
  ASSERT_TRUE(temoins.Valide());
  const TBytes octets = OctetsPolicePikt();
  const TPoliceBrute police(octets, 16);
  ASSERT_TRUE(police.Valide());

  const auto ecarts = [](const std::vector<int>& AGauche, const std::vector<int>& ADroite) {
    int n = 0;
    for (size_t i = 0; i < AGauche.size(); ++i) n += std::abs(AGauche[i] - ADroite[i]) > 96;
    return n;
  };
  // Two placeholders differ only by their digits: the measure tells them apart, barely.
  EXPECT_GT(ecarts(Encre16(temoins, 0xE900), Encre16(temoins, 0xE901)), 0);
  EXPECT_LT(ecarts(Encre16(temoins, 0xE900), Encre16(temoins, 0xE901)), 24);
  for (const TypeCodePiktNomme& code : TableCodesPikt()) {
    const std::vector<int> encre = Encre16(police, code.Code);
    EXPECT_GT(std::count_if(encre.begin(), encre.end(), [](int e) { return e > 128; }), 3)
        << std::hex << uint32_t{code.Code} << ": next to no ink at 16 pixels";
    EXPECT_GE(ecarts(encre, Encre16(temoins, code.Code)), 24)
        << std::hex << uint32_t{code.Code} << " draws like its placeholder";
  }
}

// Every code has a picture, drawn one way only, from an icon the set has.
TEST_F(PolicePiktGenerateur, RefusesACodeWithoutItsPicture) {
  std::ifstream source(Dossier + "/pictograms/police/IconesPictogrammes.tsv");
  const std::string table((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
  const auto remplacer = [&](const std::string& AAvant, const std::string& AApres) {
    std::string t = table;
    const size_t p = t.find(AAvant);
    EXPECT_NE(p, std::string::npos) << AAvant;
    if (p != std::string::npos) t.replace(p, AAvant.size(), AApres);
    return t;
  };
  const struct {
    std::string Table;
    std::string Message;
  } cas[] = {
      {remplacer("E901\tencouragement\tthumb-up\n", ""), "U+E901 encouragement"},
      {remplacer("E901\tencouragement\tthumb-up\n", "E901\tencouragement\tthumb-up\nF188\tbug\tbug\n"), "U+F188 bug"},
      {remplacer("\tthumb-up\n", "\tthumb-upp\n"), "thumb-upp"},
      {remplacer("\tencouragement\t", "\tencourager\t"), "encouragement"},
      {remplacer("\tthumb-up\n", "\tthumb-up+alert@xx\n"), "thumb-up+alert@xx"},
      {remplacer("\tthumb-up\n", "\temoticon-neutral\n"), "drawn like"},
  };
  for (const auto& c : cas) {
    std::ofstream(FDossier / "table.tsv") << c.Table;
    std::string message;
    EXPECT_NE(Generer(Dossier + "/pictograms/police/Pictogrammes.txt", FDossier / "refus.ttf", &message,
                      {"--table", (FDossier / "table.tsv").string()}),
              0)
        << c.Message;
    EXPECT_NE(message.find("GenererPolicePikt:"), std::string::npos) << message;
    EXPECT_NE(message.find(c.Message), std::string::npos) << message;
    EXPECT_FALSE(std::filesystem::exists(FDossier / "refus.ttf")) << c.Message;
  }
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
