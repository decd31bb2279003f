// The grid's wheel on a real screen: the same turns as the offscreen tests,
// delivered by a real X server's window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "lists/essais/PanneauListeEssai.h"
#include "lists/grid/KerbelListe.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// Run by the next test, in a program of its own under Xvfb.
TEST(KerbelListeSousXvfb, TheWheelZoomsAndScrollsOnARealScreen) {
  ASSERT_TRUE(SessionXvfb::EstSousXvfb());
  TPanneauListeEssai panneau;
  auto forme = std::make_unique<TForm>(nullptr);
  forme->SetBounds(10, 10, 400, 300);
  TKerbelListe* liste = CreerListe(forme.get(), &panneau);
  liste->SetParent(forme.get());
  liste->SetBounds(0, 0, 320, 200);
  liste->SetDimensions(5, 40, false);
  forme->Show();
  TraiterEvenements();
  // The wheel goes through the window the server shows.
  ASSERT_TRUE(AttendreFenetreActive(*forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";

  SimulerMolette(*liste, -120, TPoint{40, 60});
  EXPECT_EQ(liste->TopRow(), 2);
  for (int i = 0; i < 6; ++i) SimulerMolette(*liste, 120, TPoint{40, 60}, {ssCtrl});
  EXPECT_EQ(liste->Zoom(), 6);
  EXPECT_EQ(liste->TopRow(), 2);
  liste->Terminer();
}

TEST(KerbelListeXvfb, TheWheelWorksOnARealScreen) {
  SessionXvfb session;
  SessionXvfb::Resultat r = session.ExecuterEssai("KerbelListeSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_THAT(r.Sortie, testing::HasSubstr("[  PASSED  ] 1 test")) << r.Sortie;
}

}  // namespace
}  // namespace orv
