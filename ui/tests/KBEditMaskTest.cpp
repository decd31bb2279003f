#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "foundation/properties/PiktFontCodes.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ServicesApplication.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBInfoTypeWindow.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {
namespace {

constexpr StringView kMasqueDateEssai = u"!90\\/90\\/0000;1;_";

// A shown form with a date field (a calendar icon) and a second field that
// holds the focus first; the errors that reach the event loop are kept.
struct FormeMasqueEssai {
  FormeMasqueEssai()
      : moniteurs(DefinirMoniteursEssai({{Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 740), 96, true}})),
        portee([this](std::exception_ptr AErreur) {
          try {
            std::rethrow_exception(AErreur);
          } catch (const EDBEditError& e) {
            erreurs.push_back(UTF8Encode(e.Message()));
          }
        }) {
    AvancerTemps(0);
    forme.SetBounds(100, 100, 320, 120);
    autre.SetParent(&forme);
    autre.SetBounds(10, 50, 160, 20);
    autre.SetTabOrder(0);
    masque.SetParent(&forme);
    masque.SetBounds(10, 10, 160, 20);
    masque.SetEditMask(kMasqueDateEssai);
    masque.DefinirIcone(String(1, static_cast<char16_t>(C_icon_calendar)), clNone);
    masque.OnExit = [this](TComponent&) { ++sorties; };
    forme.Show();
    TraiterEvenements();
  }
  void Focaliser() {
    masque.SetFocus();
    masque.SetSelStart(0);
    TraiterEvenements();
  }
  void Touche(Word AVk) {
    SimulerTouche(AVk);
    TraiterEvenements();
  }
  TPoint CentreIcone() const {
    const TRect zone = masque.RectZoneIcone();
    return TPoint{(zone.Left + zone.Right) / 2, (zone.Top + zone.Bottom) / 2};
  }

  GardeEssai moniteurs;
  std::vector<std::string> erreurs;
  TPorteeGestionnaireException portee;
  TForm forme{nullptr};
  TEdit& autre = *new TEdit(&forme);
  TKBEditMask& masque = *new TKBEditMask(&forme);
  int sorties = 0;
};

TEST(TKBEditMask, AnIncompleteDateRaisesAfterOneBeepOnLeavingAndOnEnter) {
  FormeMasqueEssai f;
  f.Focaliser();
  CompteurBips bips;
  SimulerCaracteres(u"1203");
  TraiterEvenements();
  f.Touche(VK_TAB);
  ASSERT_EQ(f.erreurs.size(), 1u);
  EXPECT_EQ(f.erreurs[0], UTF8Encode(RS_SaisieMasqueIncorrecte));
  EXPECT_EQ(bips.Nombre(), 1);
  EXPECT_EQ(f.sorties, 0);
  EXPECT_TRUE(f.masque.Focused()) << "the field keeps the user";
  // Enter with mrOk: the same check, once, and nothing committed.
  f.Touche(VK_RETURN);
  EXPECT_EQ(f.erreurs.size(), 2u);
  EXPECT_EQ(bips.Nombre(), 2);
  EXPECT_EQ(f.sorties, 0);
  // Whole: Enter commits it once, without a beep.
  f.masque.SetSelStart(6);
  SimulerCaracteres(u"2024");
  TraiterEvenements();
  f.Touche(VK_RETURN);
  EXPECT_EQ(f.erreurs.size(), 2u);
  EXPECT_EQ(bips.Nombre(), 2);
  EXPECT_EQ(f.sorties, 1);
  // mrNone keeps the key from everything.
  f.masque.OnModalResult = [](TComponent&, TModalResult& AResultat) { AResultat = mrNone; };
  f.masque.SetSelStart(6);
  SimulerCaracteres(u"20");
  f.Touche(VK_RETURN);
  EXPECT_EQ(f.sorties, 1);
  EXPECT_EQ(f.erreurs.size(), 2u);
}

TEST(TKBEditMask, OnValiderSaisieAloneDecidesWhetherTheTextIsTaken) {
  FormeMasqueEssai f;
  int appels = 0;
  bool accepter = false;
  f.masque.OnValiderSaisie = [&](TComponent&, bool& ATraite) {
    ++appels;
    ATraite = accepter;
  };
  f.Focaliser();
  CompteurBips bips;
  SimulerCaracteres(u"12032024");
  TraiterEvenements();
  ASSERT_EQ(f.masque.Text(), u"12/03/2024");
  f.Touche(VK_TAB);
  ASSERT_EQ(f.erreurs.size(), 1u) << "refused even though the mask is filled";
  EXPECT_EQ(bips.Nombre(), 1);
  EXPECT_TRUE(f.masque.Focused());
  EXPECT_EQ(f.sorties, 0);
  // Accepted: even a text that leaves the mask half empty goes.
  accepter = true;
  f.masque.SetSelStart(6);
  SimulerTouche(VK_DELETE);
  SimulerTouche(VK_DELETE);
  TraiterEvenements();
  appels = 0;
  f.Touche(VK_RETURN);
  EXPECT_EQ(appels, 1) << "Enter asks once";
  EXPECT_EQ(f.sorties, 1);
  f.Touche(VK_TAB);
  EXPECT_EQ(f.erreurs.size(), 1u);
  EXPECT_EQ(bips.Nombre(), 1);
  EXPECT_TRUE(f.autre.Focused());
}

// The icon's press and release leave the focus in the other field: neither
// the press (as on a frame) nor the release takes it.
TEST(TKBEditMask, TheIconRaisesItsEventsWithoutMovingTheFocus) {
  FormeMasqueEssai f;
  std::vector<std::string> evenements;
  f.masque.OnButtonDown = [&evenements](TComponent&) { evenements.push_back("down"); };
  f.masque.OnButtonUp = [&evenements](TComponent&) { evenements.push_back("up"); };
  f.autre.SetFocus();
  TraiterEvenements();
  ASSERT_TRUE(f.autre.Focused());
  const TPoint p = f.CentreIcone();
  const GardeEssai curseur = DefinirPositionCurseurEssai(f.masque.ClientToScreen(p));
  SimulerSouris(f.masque, ActionSouris::Appui, mbLeft, p);
  TraiterEvenements();
  EXPECT_EQ(evenements, (std::vector<std::string>{"down"}));
  EXPECT_TRUE(f.autre.Focused()) << "the press took the focus";
  SimulerSouris(f.masque, ActionSouris::Relache, mbLeft, p);
  TraiterEvenements();
  EXPECT_EQ(evenements, (std::vector<std::string>{"down", "up"}));
  EXPECT_TRUE(f.autre.Focused()) << "the release took the focus";
  EXPECT_FALSE(f.masque.Entre());
  // Pressed while focused, the field keeps the focus; held while the focus
  // goes elsewhere, leaving ends the press, and the release then gives the
  // field nothing back.
  f.masque.SetFocus();
  TraiterEvenements();
  SimulerSouris(f.masque, ActionSouris::Appui, mbLeft, p);
  TraiterEvenements();
  EXPECT_TRUE(f.masque.Focused());
  f.autre.SetFocus();
  TraiterEvenements();
  EXPECT_EQ(evenements, (std::vector<std::string>{"down", "up", "down", "up"}));
  SimulerSouris(f.masque, ActionSouris::Relache, mbLeft, p);
  TraiterEvenements();
  EXPECT_TRUE(f.autre.Focused());
  EXPECT_EQ(evenements.size(), 4u);
  // A held icon is released by the watch after 5 s.
  SimulerSouris(f.masque, ActionSouris::Appui, mbLeft, p);
  TraiterEvenements();
  for (int i = 0; i < 50; ++i) AvancerTemps(100);
  EXPECT_EQ(evenements.size(), 6u);
  EXPECT_EQ(evenements.back(), "up");
  SimulerSouris(f.masque, ActionSouris::Relache, mbLeft, p);
  TraiterEvenements();
  EXPECT_EQ(evenements.size(), 6u);
  EXPECT_TRUE(f.autre.Focused());
}

TEST(TKBEditMask, TheTipStands20PixelsRightOfTheFieldAndTheFrameIsInsetByOne) {
  FormeMasqueEssai f;
  f.Focaliser();
  f.masque.AfficherInfo(u"Date incomplète");
  ASSERT_NE(f.masque.FenetreInfo(), nullptr);
  const TPoint origine = f.masque.ClientToScreen(TPoint{0, 0});
  EXPECT_EQ(f.masque.FenetreInfo()->Left(), origine.X + 2 + f.masque.Width() + 20);
  f.masque.AfficherInfo(u"");
  EXPECT_EQ(f.masque.FenetreInfo(), nullptr);
  // The frame: two pixels of the selection colour from the second row on.
  const TColor selection = ColorToRGB(GetCouleurSelection());
  auto image = CaptureControle(f.masque);
  EXPECT_NE(ColorToRGB(image->Canvas().Pixels(0, 10)), selection);
  EXPECT_EQ(ColorToRGB(image->Canvas().Pixels(1, 10)), selection);
  EXPECT_EQ(ColorToRGB(image->Canvas().Pixels(2, 10)), selection);
  EXPECT_EQ(ColorToRGB(image->Canvas().Pixels(f.masque.Width() - 2, 10)), selection);
  EXPECT_EQ(f.masque.Height(), 20);
  f.autre.SetFocus();
  TraiterEvenements();
  image = CaptureControle(f.masque);
  EXPECT_NE(ColorToRGB(image->Canvas().Pixels(1, 10)), selection) << "no frame without the focus";
}

// --- Pictures ---

// A read-only date field holds the focus (its frame, no caret), above an
// empty one; both show the calendar icon.
void DessinerMasques() {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  TForm forme{nullptr};
  forme.SetColor(clWhite);
  forme.SetBounds(40, 40, 170, 66);
  const auto ajouter = [&forme](int ATop) -> TKBEditMask& {
    auto& e = *new TKBEditMask(&forme);
    e.SetParent(&forme);
    e.SetBounds(10, ATop, 150, 20);
    e.SetEditMask(kMasqueDateEssai);
    e.DefinirIcone(String(1, static_cast<char16_t>(C_icon_calendar)), clNone);
    return e;
  };
  TKBEditMask& focalise = ajouter(10);
  focalise.SetText(u"12/03/2024");
  focalise.SetReadOnly(true);
  focalise.SetTabOrder(0);
  ajouter(36);
  forme.Show();
  TraiterEvenements();
  // Bounded in real time: under load the X server activates the form late.
  if (SessionXvfb::EstSousXvfb())
    ASSERT_TRUE(AttendreFenetreActive(forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  focalise.SetFocus();
  TraiterEvenements();
  if (SessionXvfb::EstSousXvfb()) ASSERT_TRUE(AttendreFocus(focalise)) << "le focus n'a pas été donné en 10 s";
  ASSERT_TRUE(focalise.Focused());
  focalise.SetSelStart(0);
  focalise.SetSelLength(0);
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(forme), "edit-masque"));
}

TEST(TKBEditMaskReference, FocusedWithItsFrameAndAnIcon) { DessinerMasques(); }
TEST(TKBEditMaskReferenceSousXvfb, FocusedWithItsFrameAndAnIcon) { DessinerMasques(); }

TEST(TKBEditMaskReference, TheSamePictureUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("TKBEditMaskReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
