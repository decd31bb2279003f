/*
 * Tests a row of grouped buttons inside a real form at 96 DPI. The fixture fills in the buttons,
 * shows the form and pumps events, so that the host's painting places the group before a test
 * reads button rectangles or clicks their centres. Tests that change what is drawn repaint and
 * pump events again before looking at the result. The cases cover the layout, the three press
 * modes, a handler's refusal, hints and a reference picture.
 */
#include "ui/controls/DrawGroupButtons.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/ListeControlesDessines.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/KBDoubleBufferedCtrl.h"

namespace orv {
namespace {

// A host showing one row of grouped buttons at ARect.
class HoteGroupe : public TKBDoubleBufferedCtrl {
public:
  HoteGroupe(TComponent* AOwner, const TRect& ARect)
      : TKBDoubleBufferedCtrl(AOwner), Liste(*this), Groupe(Liste.Creer<TDrawGroupButtons>()), FRect(ARect) {
    SetColor(clWhite);
  }
  // Must stay declared before Groupe: members are initialised in declaration order, and Groupe is
  // a reference obtained by calling Creer on this list.
  TListeControlesDessines Liste;
  TDrawGroupButtons& Groupe;

protected:
  void DessinerContenu() override {
    Groupe.SetBoundsRect(FRect);
    Groupe.SetVisible(true);
  }

private:
  TRect FRect;
};

struct GroupeSurForme {
  // The comma expression fixes the order: drawing resources are declared and the screen is set to
  // 96 DPI before the form is created, so pixel values in the tests do not depend on the machine.
  explicit GroupeSurForme(const TRect& ARect, std::vector<String> ACaptions)
      : Dpi(Screen().PixelsPerInch()),
        Forme((DeclarerRessourcesDessin(), Screen().SetPixelsPerInch(96), std::make_unique<TForm>(nullptr))) {
    Forme->SetBounds(20, 20, 340, 80);
    Hote = new HoteGroupe(Forme.get(), ARect);
    Hote->SetParent(Forme.get());
    Hote->SetBounds(0, 0, 320, 60);
    for (const String& c : ACaptions) {
      TDrawGroupButtons::TGroupButton b;
      b.FCaption = c;
      Hote->Groupe.FButtons.push_back(b);
    }
    // Set before the form is shown, so the first layout already uses the width of ARect.
    Hote->Groupe.FAutoSize = false;
    Forme->Show();
    TraiterEvenements();
  }
  ~GroupeSurForme() {
    // The form goes first, while the screen is still at 96 DPI. It owns the host, so Hote dangles
    // from here on.
    Forme.reset();
    Screen().SetPixelsPerInch(Dpi);
  }
  TDrawGroupButtons& G() { return Hote->Groupe; }
  // The rectangle comes from the last layout, so the form must have been painted, and AI must be a
  // valid index because nothing checks it here.
  TPoint Centre(int AI) {
    const TRect r = G().FButtons[static_cast<size_t>(AI)].FRect;
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  void Cliquer(int AI) {
    SimulerClic(*Hote, Centre(AI));
    TraiterEvenements();
  }
  std::vector<bool> Coches() {
    std::vector<bool> v;
    for (int i = 0; i < G().Count(); ++i) v.push_back(G().GetChecked(i));
    return v;
  }
  // Declared before Forme so that it reads the screen's DPI before Forme's initialiser changes it
  // to 96.
  const int Dpi;
  std::unique_ptr<TForm> Forme;
  HoteGroupe* Hote;
};

TEST(TDrawGroupButtons, ThreeButtonsShareTheirWidthWithFourPixelGaps) {
  GroupeSurForme f(Rect(0, 0, 100, 20), {u"A", u"B", u"C"});
  std::vector<std::pair<int, int>> bords;
  for (const auto& b : f.G().FButtons) bords.emplace_back(b.FRect.Left, b.FRect.Right);
  // Two gaps of 4 leave 92 pixels, and 92 / 3 truncates to 30. The lefts are then 0, 34 and 68,
  // and the last button takes the remainder up to 100, which makes it 32 wide.
  EXPECT_EQ(bords, (std::vector<std::pair<int, int>>{{0, 30}, {34, 64}, {68, 100}}));
  EXPECT_EQ(f.G().BoutonEn(32, 5), -1) << "a gap belongs to no button";
  // Indexes outside the row are accepted: 7 gives an empty caption and -1 reads as unchecked.
  EXPECT_EQ(f.G().GetCaption(7), u"");
  EXPECT_FALSE(f.G().GetChecked(-1));
  EXPECT_EQ(f.G().CouleurBouton(0), RGB(102, 153, 255));
}

TEST(TDrawGroupButtons, ThePressChecksByMode) {
  struct Cas {
    uint8_t Mode;
    std::vector<bool> Avant;
    int Clic;
    std::vector<bool> Apres;
  };
  const Cas cas[] = {
      {1, {false, true, false}, 1, {false, true, false}},   // exclusive: stays checked
      {0, {false, true, false}, 1, {false, false, false}},  // may be emptied
      {0, {false, true, false}, 2, {false, false, true}},
      {2, {true, false, true}, 1, {true, true, true}},  // toggles: the others keep theirs
      {2, {true, false, true}, 0, {false, false, true}},
  };
  for (const Cas& c : cas) {
    GroupeSurForme f(Rect(0, 0, 300, 24), {u"Un", u"Deux", u"Trois"});
    f.G().FModeGroupe = c.Mode;
    for (size_t i = 0; i < c.Avant.size(); ++i) f.G().FButtons[i].FChecked = c.Avant[i];
    int appels = 0;
    // The acceptance flag is left untouched, so these cases also show that a click is accepted
    // unless the handler says otherwise.
    f.G().FOnClicBouton = [&](TDrawGroupButtons&, int AIndice, bool&) {
      ++appels;
      EXPECT_EQ(AIndice, c.Clic);
    };
    f.Cliquer(c.Clic);
    EXPECT_EQ(f.Coches(), c.Apres) << "mode " << int(c.Mode) << ", click on " << c.Clic;
    EXPECT_EQ(appels, 1);
  }
}

TEST(TDrawGroupButtons, ARefusedClickPutsTheChecksBack) {
  GroupeSurForme f(Rect(0, 0, 300, 24), {u"Un", u"Deux", u"Trois"});
  f.G().FModeGroupe = 1;
  f.G().FButtons[0].FChecked = true;
  // The handler runs between the change and its confirmation: button 2 is already checked when it
  // is called, and clearing AAccepter brings back the state from before the press, with button 0
  // checked.
  f.G().FOnClicBouton = [](TDrawGroupButtons& AGroupe, int, bool& AAccepter) {
    EXPECT_TRUE(AGroupe.GetChecked(2)) << "the handler sees the new checks";
    AAccepter = false;
  };
  f.Cliquer(2);
  EXPECT_EQ(f.Coches(), (std::vector<bool>{true, false, false}));
  // A disabled button takes no press.
  f.G().FButtons[1].FEnabled = false;
  f.G().FOnClicBouton = [](TDrawGroupButtons&, int, bool&) { ADD_FAILURE() << "no press on a disabled button"; };
  f.Cliquer(1);
  EXPECT_EQ(f.Coches(), (std::vector<bool>{true, false, false}));
}

TEST(TDrawGroupButtons, TheCounterAndTheHintOfACutCaption) {
  GroupeSurForme f(Rect(0, 0, 100, 24), {u"Caption", u"OK"});
  f.G().FButtons[0].FCompteurMulti = 3;
  f.G().FButtons[0].FChecked = true;
  // The counter and the check were set after the first paint, so a new one is needed before the
  // text rectangle is read.
  f.Hote->Repaint();
  TraiterEvenements();
  const TPoint c0 = f.Centre(0);
  const TPoint c1 = f.Centre(1);
  EXPECT_LT(f.G().FButtons[0].FDrawTextRect.Right, f.G().FButtons[0].FRect.Right - 10)
      << "the counter keeps its room at the right";
  EXPECT_EQ(f.G().HintAt(c0.X, c0.Y), u"Caption x3");
  EXPECT_EQ(f.G().HintAt(c1.X, c1.Y), u"") << "fits: no hint";
  f.G().FButtons[0].FHint = u"Aide";
  EXPECT_EQ(f.G().HintAt(c0.X, c0.Y), u"Aide");
  f.G().FButtons[0].FEnabled = false;
  EXPECT_EQ(f.G().HintAt(c0.X, c0.Y), u"") << "a disabled button has none";
}

// Checked in each colour, one with a counter, one hovered, one disabled.
TEST(TDrawGroupButtonsReference, ARowOfButtons) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  GroupeSurForme f(Rect(4, 4, 316, 28), {u"Rouge", u"Vert", u"Bleu", u"Gris", u"Aucun"});
  auto& b = f.G().FButtons;
  b[0].FActiveClr = TDrawGroupButtons::clrRed;
  b[0].FChecked = true;
  b[1].FActiveClr = TDrawGroupButtons::clrGreen;
  b[1].FChecked = true;
  b[1].FCompteurMulti = 3;
  b[2].FActiveClr = TDrawGroupButtons::clrBlue;
  b[2].FChecked = true;
  b[3].FEnabled = false;
  // Mode 2 lets several buttons stay checked together, as three are here.
  f.G().FModeGroupe = 2;
  f.Hote->Repaint();
  TraiterEvenements();
  // The hover state comes from a real mouse move, so it is simulated after the repaint and its
  // events are pumped before the capture.
  SimulerSouris(*f.Hote, ActionSouris::Deplacement, mbLeft, f.Centre(4));
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*f.Hote), "boutons-groupes"));
}

}  // namespace
}  // namespace orv
