// The group boxes: the content area with and without a caption, the height fitted to a content,
// the enabled state passed down, and the check-box group box's title, gap and events.
#include "ui/controls/KBGroupBox.h"

#include <gtest/gtest.h>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"

namespace orv {
namespace {

// Checks the layout, enabled state and events of the group boxes, then their picture. The layout
// tests dock or fit a content and compare it with RectangleContenu, which takes the frame, the
// padding and the caption band into account. The check-box variant is driven through its title
// control, by a simulated click and by its setters, while a counter follows OnCBClick.
// DessinerCadres draws the three kinds of frame for a comparison with one reference image, both
// directly and in an X session started by the last test.
TEST(TKBGroupBox, WithoutCaptionTheContentStartsAtThePadding) {
  TForm forme(nullptr);
  forme.SetBounds(0, 0, 300, 200);
  // Indexed by avecTitre: 0 without a caption, 1 with one.
  int hauts[2] = {};
  int bande = 0;
  for (int avecTitre = 0; avecTitre < 2; ++avecTitre) {
    auto& boite = Creer<TKBGroupBox>(forme);
    boite.SetParent(&forme);
    boite.SetBounds(0, 0, 200, 120);
    if (avecTitre) boite.SetCaption(u"Réglages");
    auto& enfant = Creer<TKBSkinPanel>(forme);
    enfant.SetParent(&boite);
    enfant.SetHeight(20);
    enfant.SetAlign(alTop);
    hauts[avecTitre] = enfant.Top();
    EXPECT_EQ(enfant.Top(), boite.RectangleContenu().Top);
    // TextHeight measures with the canvas's current font, so the box's font must be selected first
    // or the band would not match the caption's.
    boite.Canvas().SetFont(boite.Font());
    bande = boite.Canvas().TextHeight(u"0");
  }
  // The padding and the frame's line; the caption band only with a caption.
  EXPECT_EQ(hauts[0], 5 + 2);
  // With a text height of 14, for example, the child would move from 7 to 21.
  EXPECT_EQ(hauts[1], hauts[0] + bande);
}

TEST(TKBGroupBox, HeightFittedToAContent) {
  TForm forme(nullptr);
  forme.SetBounds(0, 0, 300, 300);
  for (TAlign alignement : {alNone, alTop, alLeft}) {
    auto& boite = Creer<TKBGroupBox>(forme);
    boite.SetParent(&forme);
    boite.SetBounds(0, 0, 100, 100);
    boite.SetCaption(u"Cadre");
    boite.SetAlign(alignement);
    // Read after the alignment is set, since docking at the left already changes the height.
    const int avant = boite.Height();
    // 80 is the height wanted for the content, not for the box, which ends up taller. Docked at
    // the left, the box takes its height from the form and the call must leave it alone.
    boite.AjusterHauteur(80);
    if (alignement == alLeft)
      EXPECT_EQ(boite.Height(), avant);
    else
      EXPECT_EQ(boite.RectangleContenu().Height(), 80) << static_cast<int>(alignement);
    // The box stays on the form for the next turns; undocked, it no longer takes room from the box
    // that follows.
    boite.SetAlign(alNone);
  }
}

TEST(TKBGroupBox, DisablingReachesNestedControlsOnlyWithGestionActivation) {
  for (bool gestion : {true, false}) {
    TForm forme(nullptr);
    auto& boite = Creer<TKBGroupBox>(forme);
    boite.SetParent(&forme);
    boite.SetGestionActivation(gestion);
    // The plain panel puts the check box two levels down, so the test fails if only direct
    // children are disabled.
    auto& panneau = Creer<TPanel>(forme);
    panneau.SetParent(&boite);
    auto& imbrique = Creer<TKBCheckBox>(forme);
    imbrique.SetParent(&panneau);
    boite.SetEnabled(false);
    EXPECT_FALSE(boite.Enabled());
    // Enabled tells a control's own state: without GestionActivation it stays true although the
    // parent is disabled.
    EXPECT_EQ(panneau.Enabled(), !gestion);
    EXPECT_EQ(imbrique.Enabled(), !gestion);
  }
}

TEST(TKBCheckBoxGroupBox, TitleGapFollowsTheCheckBoxAndEvents) {
  TForm forme(nullptr);
  forme.SetBounds(0, 0, 400, 200);
  auto& boite = Creer<TKBCheckBoxGroupBox>(forme);
  boite.SetParent(&forme);
  boite.SetBounds(10, 10, 300, 120);
  forme.Show();
  TraiterEvenements();
  const int espace = boite.Canvas().TextWidth(u" ");
  // The width is a divisor below, so the test stops here if it is zero.
  ASSERT_GT(espace, 0);
  for (StringView titre : {StringView(u"Envoi"), StringView(u"Envoi des courriels de la console")}) {
    boite.SetCaption(titre);
    EXPECT_EQ(boite.Caption(), titre);
    EXPECT_EQ(boite.CaseTitre()->Caption(), titre);
    // The qualified call reads the inherited caption, which holds filler instead of the title: as
    // many characters as whole spaces fit in the check box's width. A width of 100 with spaces of
    // 4 gives 25.
    EXPECT_EQ(static_cast<int>(boite.TCustomGroupBox::Caption().size()), boite.CaseTitre()->Width() / espace);
  }
  int clics = 0;
  boite.OnCBClick() = [&](TComponent&) { ++clics; };
  TKBCheckBox& caseTitre = *boite.CaseTitre();
  AvancerTemps(1000);
  SimulerClic(caseTitre, TPoint{6, caseTitre.Height() / 2});
  TraiterEvenements();
  EXPECT_TRUE(boite.CBChecked());
  EXPECT_EQ(clics, 1);
  // The state goes back to unchecked with the counter still at 1, so the SetCBChecked below is a
  // real change and brings it to 2.
  boite.SetCBCheckedSansEvenement(false);
  EXPECT_FALSE(boite.CBChecked());
  EXPECT_EQ(clics, 1);
  boite.SetCBChecked(true);
  EXPECT_EQ(clics, 2);
}

void DessinerCadres() {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  TForm forme(nullptr);
  forme.SetBounds(0, 0, 420, 150);
  forme.SetColor(clWhite);
  auto& sansTitre = Creer<TKBGroupBox>(forme);
  sansTitre.SetParent(&forme);
  sansTitre.SetBounds(10, 10, 120, 120);
  auto& avecTitre = Creer<TKBGroupBox>(forme);
  avecTitre.SetParent(&forme);
  avecTitre.SetBounds(145, 10, 120, 120);
  avecTitre.SetCaption(u"Réglages");
  auto& aCocher = Creer<TKBCheckBoxGroupBox>(forme);
  aCocher.SetParent(&forme);
  aCocher.SetBounds(280, 10, 130, 120);
  aCocher.SetCaption(u"Courriels");
  aCocher.SetCBCheckedSansEvenement(true);
  // The casts give the braced list a single element type; pointers to different classes would not
  // let the loop deduce one.
  for (TKBCustomGroupBox* boite :
       {static_cast<TKBCustomGroupBox*>(&sansTitre), static_cast<TKBCustomGroupBox*>(&avecTitre),
        static_cast<TKBCustomGroupBox*>(&aCocher)}) {
    auto& libelle = Creer<TKBCheckBox>(forme);
    libelle.SetParent(boite);
    libelle.SetCaption(u"Option");
    libelle.SetAlign(alTop);
    // No focus frame in the picture.
    libelle.SetTabStop(false);
  }
  // The title's check box belongs to the group box and is not among the controls the loop creates,
  // so it needs its own call.
  aCocher.CaseTitre()->SetTabStop(false);
  forme.Show();
  TraiterEvenements();
  // Under a real X server the capture has to wait until the window is exposed and active.
  if (SessionXvfb::EstSousXvfb())
    ASSERT_TRUE(AttendreFenetreActive(forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(forme), "cadres-groupes"));
}

TEST(TKBGroupBoxReference, FramesWithAndWithoutCaption) { DessinerCadres(); }
TEST(TKBGroupBoxReferenceSousXvfb, FramesWithAndWithoutCaption) { DessinerCadres(); }

TEST(TKBGroupBoxReference, TheSamePictureUnderARealXServer) {
  SessionXvfb session;
  // The suite's SousXvfb suffix lets the filter pick the drawing test alone, so this test does not
  // start itself again in the session.
  const SessionXvfb::Resultat r = session.ExecuterEssai("TKBGroupBoxReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
