/*
 * Checks the waiting gauge TKBGaugeInfinie: its bounds and caption texts, the life of its
 * animator, the pace of its frames and what they show. FormeJauge puts a gauge on a shown form,
 * AvancerTemps moves the time by hand, and the tests read the frame count, the frame index and the
 * picture from ThreadAnimation(). That animator exists between start and stop, so it is read after
 * Demarrer and before Arreter. Declared resources are not withdrawn, so each test that depends on
 * the frame pictures first declares the set it needs.
 */
#include "ui/wait/KBGaugeInfinie.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/properties/JeuxCouleurs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "platform/win/Ressources.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/wait/DeclarerPatience.h"

namespace orv {
namespace {

// A gauge on a shown form.
struct FormeJauge {
  explicit FormeJauge(TProgressionAnimation AType = atRotate, int AW = 120, int AH = 120)
      : Forme(std::make_unique<TForm>(nullptr)) {
    // The form is shown last, once the gauge has its parent, bounds and type, so its first
    // painting already has the final settings.
    Forme->SetBounds(20, 20, 300, 200);
    Jauge = new TKBGaugeInfinie(Forme.get());
    Jauge->SetParent(Forme.get());
    Jauge->SetBounds(10, 10, AW, AH);
    Jauge->SetAnimationType(AType);
    Forme->Show();
    TraiterEvenements();
  }
  std::unique_ptr<TForm> Forme;
  // Owned by Forme, which deletes it: the pointer is good as long as this structure lives.
  TKBGaugeInfinie* Jauge;
};

// Counts exact matches only. The cast is there because Canvas() is not const, though the pixels
// are just read.
int CompterPixels(const TBitmap& AImage, TColor ACouleur) {
  int n = 0;
  for (int y = 0; y < AImage.Height(); ++y)
    for (int x = 0; x < AImage.Width(); ++x)
      if (const_cast<TBitmap&>(AImage).Canvas().Pixels(x, y) == ACouleur) ++n;
  return n;
}

TEST(TKBGaugeInfinie, CreationValuesAndProgressBounds) {
  TForm forme(nullptr);
  auto* j = new TKBGaugeInfinie(&forme);
  EXPECT_EQ(j->Width(), 100);
  EXPECT_EQ(j->Height(), 20);
  EXPECT_TRUE(j->ParentColor());
  EXPECT_EQ(j->JeuCouleur().Nom, u"NEUTRE");
  EXPECT_EQ(j->JeuCouleur().CouleurSombre, TColor(0x4B4B4B));
  // The preferred height depends on the animation type: it changes below with SetAnimationType
  // alone, while the gauge's own height was never set.
  EXPECT_EQ(j->HauteurPreferee(), 22);
  j->SetAnimationType(atRotate);
  EXPECT_EQ(j->HauteurPreferee(), 168);

  // The bounds are given in reverse and come back in order, 0 and 100. The value 150 is then held
  // to the upper one.
  j->DefinirProgression(100, 0, 150);
  EXPECT_EQ(j->Min(), 0);
  EXPECT_EQ(j->Max(), 100);
  EXPECT_EQ(j->Position(), 100);
  j->DefinirProgression(5, 5, 150);  // an empty range holds nothing back
  EXPECT_EQ(j->Position(), 150);
  // Goes back to 0, not to the lower bound of 5, and leaves the maximum as it was.
  j->ReinitialiserProgression();
  EXPECT_EQ(j->Position(), 0);
  EXPECT_EQ(j->Max(), 5);
}

TEST(TKBGaugeInfinie, CaptionTexts) {
  const TDateTime debut = EncodeDateTime(2026, 3, 2, 10, 0, 0, 0);
  // A TDateTime counts days, so ten seconds are 10 / 86400. This value is passed as the current
  // time, which keeps the texts independent of the real clock.
  const TDateTime dixSecondes = debut + 10.0 / 86400;
  struct Cas {
    TProgressCaptions Legendes;
    int Min, Max, Valeur;
    TDateTime Debut;
    const char16_t* Attendu;
  };
  // A value of 0 gives no percentage, while 1 out of 200, half a percent, already reads 01%. When
  // both are asked for, the percentage replaces the "37 / 120" form; the elapsed time instead
  // stands on a line above it. An empty range gives no text.
  const Cas cas[] = {
      {{pcPerCent}, 0, 200, 1, 0, u"01%"},
      {{pcPerCent}, 0, 200, 0, 0, u""},
      {{pcPerCent}, 0, 200, 200, 0, u"100%"},
      {{pcMinMax}, 0, 120, 37, 0, u"37 / 120"},
      {{pcPerCent, pcMinMax}, 0, 120, 60, 0, u"50%"},
      {{pcMinMax}, 10, 10, 37, 0, u""},
      // 10 s for a quarter: 40 s in all, each counted from 1.
      {{pcElapsed}, 0, 100, 25, debut, u"11/41 s"},
      {{pcElapsed, pcPerCent}, 0, 100, 25, debut, u"11/41 s\r\n25%"},
      {{pcElapsed}, 0, 100, 0, debut, u""},  // no rate known yet
      {{pcElapsed}, 0, 100, 25, 0, u""},     // no start time (the still picture)
  };
  for (const Cas& c : cas) {
    TParametresImageJauge p;
    p.Captions = c.Legendes;
    p.Min = c.Min;
    p.Max = c.Max;
    p.Valeur = c.Valeur;
    p.Debut = c.Debut;
    EXPECT_EQ(TexteLegendeJauge(p, dixSecondes), String(c.Attendu)) << c.Valeur << " of " << c.Max;
  }
}

TEST(TKBGaugeInfinie, StartAutoMakesOneAnimatorEachTimeTheGaugeIsShown) {
  TForm forme(nullptr);
  forme.SetBounds(20, 20, 200, 100);
  auto* j = new TKBGaugeInfinie(&forme);
  j->SetParent(&forme);
  j->SetStartAuto(true);
  // StartAuto alone starts nothing: the animator is made when the gauge is shown.
  EXPECT_EQ(j->ThreadAnimation(), nullptr);
  forme.Show();
  TraiterEvenements();
  // Kept to compare addresses: the two further Show calls must not replace the animator.
  const TAnimationThread* premier = j->ThreadAnimation();
  ASSERT_NE(premier, nullptr);
  j->Show();
  forme.Show();
  TraiterEvenements();
  EXPECT_EQ(j->ThreadAnimation(), premier) << "shown again: still the one animator";
  j->Hide();
  EXPECT_EQ(j->ThreadAnimation(), nullptr);
  EXPECT_FALSE(j->EnMarche());
  j->Show();
  TraiterEvenements();
  EXPECT_NE(j->ThreadAnimation(), nullptr);
  // The gauge itself is not hidden here, only its form, and the animator must still go.
  forme.Hide();
  EXPECT_EQ(j->ThreadAnimation(), nullptr) << "its window hidden stops it too";
}

TEST(TKBGaugeInfinie, StoppingAStoppedGaugeOnlySetsTheStoppedColour) {
  FormeJauge f;
  TKBGaugeInfinie& j = *f.Jauge;
  j.SetParentColor(false);
  // Red marks the gauge so that the colour set by Arreter can be told from the one before, even
  // though nothing was running.
  j.SetColor(clRed);
  j.Arreter();
  EXPECT_EQ(j.Color(), j.CouleurArret());
  EXPECT_EQ(j.ThreadAnimation(), nullptr);
  // Started by hand, the animation colour shows; stopping gives the stopped one back.
  j.SetColor(clRed);
  j.Demarrer();
  EXPECT_TRUE(j.EnMarche());
  // Starts do not add up: after this second one, a single Arreter is enough to stop the gauge.
  j.Demarrer();
  j.Arreter();
  EXPECT_EQ(j.Color(), j.CouleurArret());
  EXPECT_FALSE(j.EnMarche());
}

TEST(TKBGaugeInfinie, FramesFollowTheTypePace) {
  struct Cas {
    TProgressionAnimation Type;
    int Duree;
    int Images;
  };
  // Time and frames expected: one frame every 20 for atRotate, every 200 for atAlternate, and 10
  // on average for atSpeedVariation.
  for (const Cas& c : {Cas{atRotate, 200, 10}, Cas{atAlternate, 1000, 5}, Cas{atSpeedVariation, 100, 10}}) {
    FormeJauge f(c.Type);
    AvancerTemps(0);
    f.Jauge->Demarrer();
    // Time moves in steps of 5, shorter than these intervals, so the frames fall due one after the
    // other as in a real run.
    for (int t = 0; t < c.Duree; t += 5) AvancerTemps(5);
    ASSERT_NE(f.Jauge->ThreadAnimation(), nullptr);
    EXPECT_EQ(f.Jauge->ThreadAnimation()->ImagesDessinees(), c.Images) << int(c.Type);
    f.Jauge->Arreter();
  }
}

// Every frame of the three animations declared with bytes that are no picture.
void DeclarerImagesIllisibles() {
  static const uint8_t kOctets[] = {0x89, 'P', 'N', 'G', 0, 0};
  // Two-digit names counted from 0, as in LoaderSequencePap00 to LoaderSequencePap09, and up to 25
  // for the cube: 46 in all. The names and the bytes are static, so the table's entries can refer
  // to them after this function has returned.
  static const std::vector<String> kNoms = [] {
    std::vector<String> noms;
    for (const auto& [motif, nombre] : {std::pair{u"LoaderSequencePap%.2d", 10}, std::pair{u"LoaderSequenceAb%.2d", 10},
                                        std::pair{u"LoaderSequenceCube%.2d", 26}})
      for (int i = 0; i < nombre; ++i) noms.push_back(Format(motif, {i}));
    return noms;
  }();
  std::vector<TRessourceIntegree> table;
  for (const String& nom : kNoms) table.push_back({u"RCDATA", nom, 0, kOctets});
  DeclarerRessourcesModule(HInstance(), table);
}

// The pixels within 24 of the colour on each channel.
int CompterPixelsProches(const TBitmap& AImage, TColor ACouleur) {
  int n = 0;
  for (int y = 0; y < AImage.Height(); ++y)
    for (int x = 0; x < AImage.Width(); ++x) {
      const TColor c = const_cast<TBitmap&>(AImage).Canvas().Pixels(x, y);
      // Each comparison adds 0 or 1. For RGB(242, 128, 24), a pixel counts with red from 218,
      // green from 104 to 152 and blue up to 48.
      n += std::abs(GetRValue(c) - GetRValue(ACouleur)) <= 24 && std::abs(GetGValue(c) - GetGValue(ACouleur)) <= 24 &&
           std::abs(GetBValue(c) - GetBValue(ACouleur)) <= 24;
    }
  return n;
}

// The program's frames: each animation shows its own pictures, which change along the frames, and
// never the fallback glyph.
TEST(TKBGaugeInfinie, TheProgramsFramesAreDrawnOverTheGround) {
  DeclarerRessourcesPatience();
  struct Cas {
    TProgressionAnimation Type;
    TColor Couleur;  // a colour of the animation's pictures
  };
  const Cas cas[] = {
      {atComboPapillon, RGB(242, 128, 24)}, {atComboAbeille, RGB(250, 196, 30)}, {atCarreKerbel, RGB(0, 121, 121)}};
  for (const Cas& c : cas) {
    FormeJauge f(c.Type, 168, 168);
    AvancerTemps(0);
    f.Jauge->Demarrer();
    // The reference holds until Arreter, so the animator is not touched after that call.
    const TAnimationThread& a = *f.Jauge->ThreadAnimation();
    std::set<uint64_t> images;
    for (int i = 0; i < 30; ++i) {
      AvancerTemps(20);
      EXPECT_GT(CompterPixelsProches(a.Buffer(), c.Couleur), 100)
          << "type " << int(c.Type) << ", frame " << a.BmpIndex();
      // The colour of the fallback glyph: a single pixel of it would mean that a picture could not
      // be read.
      EXPECT_EQ(CompterPixels(a.Buffer(), 0x0080CAFF), 0);
      // A signature of the picture shown: one pixel in four, by place.
      uint64_t signature = 0;
      for (int y = 0; y < a.Buffer().Height(); y += 2)
        for (int x = 0; x < a.Buffer().Width(); x += 2)
          signature = signature * 1099511628211u + const_cast<TBitmap&>(a.Buffer()).Canvas().Pixels(x, y);
      images.insert(signature);
    }
    EXPECT_GT(images.size(), 2u) << "type " << int(c.Type) << ": the pictures change along the frames";
    f.Jauge->Arreter();
  }
}

TEST(TKBGaugeInfinie, WithoutFramePicturesEveryFrameShowsTheFallbackGlyph) {
  DeclarerImagesIllisibles();
  // The orange of the fallback pictogram ($0080CAFF).
  const TColor orange = 0x0080CAFF;
  for (TProgressionAnimation type : {atComboPapillon, atComboAbeille, atCarreKerbel}) {
    FormeJauge f(type, 168, 168);
    AvancerTemps(0);
    f.Jauge->Demarrer();
    const TAnimationThread& a = *f.Jauge->ThreadAnimation();
    // The number of frames belongs to the type and does not drop when the pictures cannot be read.
    EXPECT_EQ(a.NombreImages(), type == atCarreKerbel ? 26 : 10);
    int indexVus = 0;
    // No frame has index -1, so the first one seen counts as a change. The counter counts changes
    // of index, not different indexes.
    int dernier = -1;
    for (int i = 0; i < 30; ++i) {
      AvancerTemps(20);
      if (a.BmpIndex() != dernier) ++indexVus;
      dernier = a.BmpIndex();
      EXPECT_GT(CompterPixels(a.Buffer(), orange), 40) << "type " << int(type) << ", frame " << a.BmpIndex();
    }
    EXPECT_GT(indexVus, 5) << "the pictures change along the frames";
    f.Jauge->Arreter();
  }
}

TEST(TKBGaugeInfinie, TheStillPictureIsDrawnWhenStopped) {
  FormeJauge f(at3CarresAdmin, 100, 20);
  auto image = CaptureControle(*f.Jauge);
  // The three squares in the theme red at phase 0, from the left edge.
  EXPECT_GT(CompterPixels(*image, GetCouleurRouge()), 3 * 12 * 10);
  EXPECT_EQ(image->Canvas().Pixels(3, 10), GetCouleurRouge());
  // The stopped colour may be a system colour, whereas a pixel holds a plain RGB value, hence the
  // conversion before comparing.
  EXPECT_EQ(image->Canvas().Pixels(95, 10), ConvertirCouleurSysteme(f.Jauge->CouleurArret()))
      << "the fourth place is empty";
}

// The seven types side by side, each after the same driven time, with captions.
TEST(TKBGaugeInfinieReference, TheSevenTypesWithTheirCaptions) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  DeclarerRessourcesPatience();
  struct Cas {
    TProgressionAnimation Type;
    TProgressCaptions Legendes;
    int Largeur;
    int Hauteur;
  };
  const Cas cas[] = {
      {at3CarresAdmin, {pcPerCent}, 120, 60},
      {atRotate, {pcPerCent}, 120, 120},
      {atAlternate, {pcMinMax}, 120, 120},
      {atSpeedVariation, {pcPerCent}, 120, 120},
      {atComboPapillon, {pcMinMax}, 120, 120},
      {atComboAbeille, {pcPerCent, pcMinMax}, 120, 120},
      // Its caption stands right of the picture: a wide gauge.
      {atCarreKerbel, {pcMinMax}, 250, 60},
  };
  TBitmap planche;
  // Four columns and two rows of 130 by 130 cells, each gauge set 5 pixels in. The seventh starts
  // at x 265 and is 250 wide, so it ends at 515 and takes up the last two cells.
  planche.SetSize(4 * 130, 2 * 130);
  planche.Canvas().Brush().SetColor(clWhite);
  planche.Canvas().FillRect(Rect(0, 0, planche.Width(), planche.Height()));
  int i = 0;
  for (const Cas& c : cas) {
    FormeJauge f(c.Type, c.Largeur, c.Hauteur);
    f.Jauge->SetProgressCaptions(c.Legendes);
    AvancerTemps(0);
    f.Jauge->Demarrer();
    f.Jauge->DefinirProgression(0, 100, 37);
    for (int t = 0; t < 400; t += 5) AvancerTemps(5);
    // The buffer is copied to the sheet while the gauge still runs, since the gauge and its form
    // go at the end of each turn.
    planche.Canvas().Draw(5 + (i % 4) * 130, 5 + (i / 4) * 130, f.Jauge->ThreadAnimation()->Buffer());
    ++i;
  }
  EXPECT_TRUE(ComparerAvecReference(planche, "jauge-types"));
}

}  // namespace
}  // namespace orv
