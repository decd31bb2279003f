/*
 * Checks THourglass, a progress dial, at three levels: the tick angles and remaining-time text it
 * computes, the number of repaints it makes, and its final picture against a stored reference.
 * Everything starts from DefinirProgression, which takes a start time, a range and a position. The
 * repaint and picture tests need a form that is really shown, with its events processed; the
 * computed values need only a control owned by a form.
 */
#include "ui/wait/Hourglass.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// A TDateTime counts in days, so one second is 1/86400.
constexpr double kSeconde = 1.0 / 86400;

struct FormeSablier {
  // The form owns the three controls, so the raw pointers hold as long as Forme. The events are
  // processed at the end so that the first paint is over before a test counts repaints.
  FormeSablier() : Forme(std::make_unique<TForm>(nullptr)) {
    Forme->SetBounds(20, 20, 400, 200);
    Forme->SetColor(clWhite);
    for (int i = 0; i < 3; ++i) {
      Sabliers[i] = new THourglass(Forme.get());
      Sabliers[i]->SetParent(Forme.get());
      Sabliers[i]->SetBounds(10 + i * 110, 10, 100, 100);
    }
    Forme->Show();
    TraiterEvenements();
  }
  std::unique_ptr<TForm> Forme;
  THourglass* Sabliers[3];
};

TEST(THourglass, TheTicksFillTheDialClockwiseFromTheTop) {
  TForm forme(nullptr);
  auto* s = new THourglass(&forme);
  EXPECT_EQ(s->Font().Size(), 7);
  EXPECT_TRUE(s->Font().Style().Contient(fsBold));
  EXPECT_EQ(s->Font().Color(), TColor(0x4B4B4B));
  s->DefinirProgression(Now(), 0, 100, 50);
  // Half the range is 180 degrees from the top, 270: one tick each 10 degrees up to 440, the end
  // at 450 excluded, so 18 ticks. The full range gives 36, and an empty range none.
  std::vector<int> attendu;
  for (int a = 270; a <= 440; a += 10) attendu.push_back(a);
  EXPECT_EQ(s->AnglesGraduations(), attendu);
  s->DefinirProgression(Now(), 0, 100, 0);
  EXPECT_TRUE(s->AnglesGraduations().empty());
  s->DefinirProgression(Now(), 0, 100, 100);
  EXPECT_EQ(s->AnglesGraduations().size(), 36u);
  s->DefinirProgression(Now(), 5, 5, 5);
  EXPECT_TRUE(s->AnglesGraduations().empty());
}

TEST(THourglass, OnlyAMoveOfMoreThanFourDegreesRepaints) {
  FormeSablier f;
  THourglass& s = *f.Sabliers[0];
  // One percent is 3.6 degrees. The positions 0.5 and 1.0 move the hand by 1.8 and 3.6 degrees,
  // under the threshold; 1.2 makes 4.32 and repaints.
  const int avant = s.NombreDessins();
  const TDateTime debut = Now();
  s.DefinirProgression(debut, 0, 100, 0.5);
  s.DefinirProgression(debut, 0, 100, 1.0);
  EXPECT_EQ(s.NombreDessins(), avant);
  s.DefinirProgression(debut, 0, 100, 1.2);
  EXPECT_EQ(s.NombreDessins(), avant + 1);
  s.DefinirProgression(debut, 0, 100, 2.0);  // 0.8 since the last repaint
  EXPECT_EQ(s.NombreDessins(), avant + 1);
  // Hidden, nothing is drawn; the next run starts again from 0.
  s.Hide();
  s.DefinirProgression(debut, 0, 100, 50);
  s.ReinitialiserRafraichissement();
  s.Show();
  TraiterEvenements();
  // Counted after the paint that Show causes, so that the one repaint expected below comes from
  // the progression alone.
  const int montre = s.NombreDessins();
  s.DefinirProgression(debut, 0, 100, 1.2);
  EXPECT_EQ(s.NombreDessins(), montre + 1);
}

TEST(THourglass, RemainingTime) {
  TForm forme(nullptr);
  auto* s = new THourglass(&forme);
  const TDateTime maintenant = EncodeDateTime(2026, 3, 2, 10, 0, 10, 0);
  const TDateTime debut = maintenant - 10 * kSeconde;
  struct Cas {
    double Min, Max, Position;
    const char16_t* Attendu;
  };
  // Ten seconds have passed in each case. At 30 of 100 the rest is 10 x 70 / 30 = 23.3 s, shown as
  // 24; at the maximum nothing is left, yet the text still says 1s.
  const Cas cas[] = {
      {0, 100, 30, u"24s restante(s)"},  // 23.3 s left
      {0, 100, 0, u""},                  // no rate known at the minimum
      {0, 100, 100, u"1s restante(s)"},
      {50, 150, 80, u"24s restante(s)"},  // the same share done from another minimum
      {50, 150, 40, u""},                 // below the minimum
      {100, 100, 100, u""},
  };
  for (const Cas& c : cas) {
    s->DefinirProgression(debut, c.Min, c.Max, c.Position);
    EXPECT_EQ(s->TexteRestant(maintenant), String(c.Attendu)) << c.Min << ".." << c.Max << " at " << c.Position;
  }
}

// Half done after 10 s; at the minimum (no time text); an empty range (outline and disc only).
TEST(THourglassReference, ThreeDials) {
  // The text is part of the picture, so the comparison means something only with the expected
  // fonts; without them the test stops here.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  FormeSablier f;
  const TDateTime debut = Now() - 10 * kSeconde;
  f.Sabliers[0]->DefinirProgression(debut, 0, 100, 50);
  f.Sabliers[1]->DefinirProgression(debut, 0, 100, 0);
  // A progression that has not moved from 0 does not repaint by itself, so the paint is asked for;
  // the empty range below is treated alike.
  f.Sabliers[1]->Repaint();
  f.Sabliers[2]->DefinirProgression(debut, 40, 40, 40);
  f.Sabliers[2]->Repaint();
  TraiterEvenements();
  TBitmap planche;
  // Three dials of 100 pixels at steps of 110, the spacing they have on the form.
  planche.SetSize(330, 100);
  for (int i = 0; i < 3; ++i) planche.Canvas().Draw(i * 110, 0, *CaptureControle(*f.Sabliers[i]));
  EXPECT_TRUE(ComparerAvecReference(planche, "sablier"));
}

}  // namespace
}  // namespace orv
