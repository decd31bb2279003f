/*
 * Drives the colour picking window through simulated clicks, drags, wheel notches and keystrokes,
 * then checks the chosen colour, the fields and the custom slots. Two tests go through the
 * dialogue component, whose Execute opens the window modally, while the others open the window
 * directly through the fixture. The expected colours are TColor values, laid out as blue, green,
 * red from the high byte down, so 0x3797F4 has red F4, green 97 and blue 37. The debugging option
 * is global state shared by the tests, so the fixture saves it and restores it.
 */
#include "ui/dialogs/KBPickColorDialog.h"

#include <gtest/gtest.h>

#include <functional>

#include "foundation/properties/OptionsLibrairies.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/inputs/KBNumericEdit.h"
#include "ui/tests/FenetreModaleEssai.h"

namespace orv {
namespace {

// Copies the lines into UTF-8 strings so that a whole list can be compared with one EXPECT_EQ; an
// empty list gives an empty vector.
std::vector<std::string> LignesChoixCouleur(const TStrings& ALignes) {
  std::vector<std::string> lignes;
  for (int i = 0; i < ALignes.Count(); ++i) lignes.push_back(UTF8Encode(ALignes.Strings(i)));
  return lignes;
}

// A shown window at the top-left corner, the debugging option as asked; both put back after the test.
class ChoixCouleurEssai : public testing::Test {
protected:
  ~ChoixCouleurEssai() override { OptionsLibrairies().EspionStructureKerbel = FEspion; }

  // The option is set before the window is built, since the hexadecimal field's visibility depends
  // on it. The click on BtnOpenPerso comes before Show, so the window appears already widened. The
  // events are processed before returning, so tests start from a settled window. The caller owns
  // the result.
  std::unique_ptr<TKBPickColorDialog> Ouvrir(TColor ACouleur, bool AEspion = false) {
    OptionsLibrairies().EspionStructureKerbel = AEspion;
    auto fiche = std::make_unique<TKBPickColorDialog>(nullptr);
    fiche->SetCouleurInitiale(ACouleur);
    fiche->BtnOpenPerso->Click();
    fiche->SetLeft(0);
    fiche->SetTop(0);
    fiche->Show();
    TraiterEvenements();
    return fiche;
  }

  // Initialised when the fixture is built, before Ouvrir can overwrite the option, so the
  // destructor puts back the value found at the start.
  bool FEspion = OptionsLibrairies().EspionStructureKerbel;
};

TEST_F(ChoixCouleurEssai, ExecuteGivesTheCustomLinesToTheSlotsAndWritesTheSixteenBackOnOk) {
  // Slot1 is the colour expected in PnlClr[0]. Ecrite is in capitals because the line written back
  // is put in capitals before the comparison.
  struct Cas {
    const char* Ligne;
    TColor Slot1;
    const char* Ecrite;
  };
  // A line that is no number reads as an empty slot, as a line without "=".
  const Cas cas[] = {{"ColorA=000000ff", clRed, "COLORA=000000FF"}, {"ColorA=zz", clWhite, "COLORA=00FFFFFF"}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Ligne);
    TKBColorDialog dialogue(nullptr);
    TStringList lignes;
    lignes.Add(UTF8ToString(c.Ligne));
    dialogue.SetCustomColors(lignes);
    dialogue.SetColor(clRed);
    // The callback has to be handed over before Execute, which does not return until the modal
    // window closes; the click on OK at its end is what makes Execute return true.
    test::DansFenetreModale<TKBPickColorDialog>([&](TKBPickColorDialog& AFiche) {
      EXPECT_EQ(UTF8Encode(AFiche.Caption()), "Choix de couleur");
      EXPECT_EQ(AFiche.PnlClr[0]->Color(), c.Slot1);
      // The tile bevel marks the slot holding the current colour. With "ColorA=zz" the slot is
      // white while the colour is red, so no slot is marked.
      EXPECT_EQ(AFiche.PnlClr[0]->BevelKind(), c.Slot1 == clRed ? bkTile : bkNone);
      EXPECT_EQ(AFiche.PnlClr[1]->Color(), clWhite);
      EXPECT_EQ(AFiche.PnlClr[1]->BevelKind(), bkNone);
      EXPECT_EQ(AFiche.CouleurChoisie(), clRed);
      // Only the left part shows at first.
      EXPECT_EQ(AFiche.ClientWidth(), 245);
      EXPECT_FALSE(AFiche.BtnHelp->Visible());
      SimulerClic(*AFiche.BtnOK, TPoint{10, 10});
    });
    ASSERT_TRUE(dialogue.Execute());
    const std::vector<std::string> ecrites = LignesChoixCouleur(dialogue.CustomColors());
    // A single line went in and sixteen come out, ColorA to ColorP, the empty slots being written
    // as white. The assertion also protects the indexes 0 and 15 used below.
    ASSERT_EQ(ecrites.size(), 16u);
    std::string premiere = ecrites[0];
    // The first line is compared without regard to case. The cast to unsigned char is needed
    // because toupper is undefined for negative char values.
    for (char& ch : premiere) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(premiere, c.Ecrite);
    EXPECT_EQ(ecrites[1], "ColorB=00FFFFFF");
    EXPECT_EQ(ecrites[15], "ColorP=00FFFFFF");
    EXPECT_EQ(dialogue.Color(), clRed);
  }
}

TEST_F(ChoixCouleurEssai, CancellingChangesNothingAndTheOptionsAct) {
  TKBColorDialog dialogue(nullptr);
  TStringList lignes;
  lignes.Add(u"ColorA=00123456");
  dialogue.SetCustomColors(lignes);
  dialogue.SetColor(0x3797F4);
  dialogue.SetOptions({cdFullOpen, cdShowHelp});
  test::DansFenetreModale<TKBPickColorDialog>([](TKBPickColorDialog& AFiche) {
    EXPECT_EQ(AFiche.ClientWidth(), 525);
    EXPECT_FALSE(AFiche.BtnOpenPerso->Enabled());
    EXPECT_TRUE(AFiche.BtnHelp->Visible());
    EXPECT_EQ(AFiche.EdR->Value(), 0xF4);
    EXPECT_EQ(AFiche.EdG->Value(), 0x97);
    EXPECT_EQ(AFiche.EdB->Value(), 0x37);
    // Choosing the slot changes the window's colour to 0x123456, so the cancel that follows has
    // something to discard.
    AFiche.PnlClrClick(0);
    EXPECT_EQ(AFiche.CouleurChoisie(), 0x123456);
    SimulerClic(*AFiche.BtnCancel, TPoint{10, 10});
  });
  EXPECT_FALSE(dialogue.Execute());
  EXPECT_EQ(dialogue.Color(), 0x3797F4);
  // After a cancel the list still has its one line: it is not filled up to sixteen as it is after
  // OK.
  EXPECT_EQ(LignesChoixCouleur(dialogue.CustomColors()), std::vector<std::string>{"ColorA=00123456"});

  dialogue.SetOptions({cdPreventFullOpen});
  // This callback presses no button, and Execute is still expected to return false.
  test::DansFenetreModale<TKBPickColorDialog>([](TKBPickColorDialog& AFiche) {
    EXPECT_EQ(AFiche.ClientWidth(), 245);
    EXPECT_FALSE(AFiche.BtnOpenPerso->Enabled());
  });
  EXPECT_FALSE(dialogue.Execute());
}

TEST_F(ChoixCouleurEssai, ClickingACellChoosesItsColourAndOutlinesIt) {
  auto fiche = Ouvrir(clRed);
  struct Cas {
    TPoint Centre;  // in the honeycomb
    TPoint Bord;    // a point of the cell's left edge
    TColor Couleur;
    TColor Contour;
  };
  const Cas cas[] = {
      {{4 * 26 + 12, 4 * 21 + 13}, {104, 97}, clWhite, clBlack},
      {{52 + 12, 13}, {52, 13}, 0x1F4CC3, clWhite},
  };
  for (const Cas& c : cas) {
    SimulerClic(*fiche->ImgPolygon, c.Centre);
    TraiterEvenements();
    EXPECT_EQ(fiche->CouleurChoisie(), c.Couleur);
    // The outline is read from the bitmap itself, on the cell's left edge: black around the white
    // cell, white around the darker one.
    EXPECT_EQ(fiche->ImgPolygon->Picture().Bitmap().Canvas().Pixels(c.Bord.X, c.Bord.Y), c.Contour);
    EXPECT_EQ(RGB(static_cast<uint8_t>(fiche->EdR->Value()), static_cast<uint8_t>(fiche->EdG->Value()),
                  static_cast<uint8_t>(fiche->EdB->Value())),
              c.Couleur);
    EXPECT_EQ(fiche->TSLCourante(), ConvertirRGBEnTSL(c.Couleur));
  }
  // Outside every cell nothing changes.
  SimulerClic(*fiche->ImgPolygon, TPoint{2, 2});
  EXPECT_EQ(fiche->CouleurChoisie(), 0x1F4CC3);
  fiche->Hide();
}

TEST_F(ChoixCouleurEssai, DraggingInTheFieldAndOnTheArrowSetsHueSaturationAndLuminance) {
  auto fiche = Ouvrir(clRed);
  SimulerSouris(*fiche->ImgMireHSL, ActionSouris::Appui, mbLeft, TPoint{10, 10});
  // Hue is the horizontal position and saturation is 240 minus the vertical one: x 120 gives hue
  // 120, y 60 gives saturation 180.
  SimulerSouris(*fiche->ImgMireHSL, ActionSouris::Deplacement, mbLeft, TPoint{120, 60});
  EXPECT_EQ(fiche->TSLCourante().Teinte, 120);
  EXPECT_EQ(fiche->TSLCourante().Saturation, 180);
  EXPECT_EQ(fiche->EdH->Value(), 120);
  EXPECT_EQ(fiche->EdS->Value(), 180);
  // The luminance is kept: the new colour is the one the fields show.
  EXPECT_EQ(fiche->CouleurChoisie(), ConvertirTSLEnRGB(fiche->TSLCourante()));
  // Past the edges the drag goes on and the values stop at their limits: x 300 gives hue 240, y
  // -20 gives saturation 240.
  SimulerSouris(*fiche->ImgMireHSL, ActionSouris::Deplacement, mbLeft, TPoint{300, -20});
  SimulerSouris(*fiche->ImgMireHSL, ActionSouris::Relache, mbLeft, TPoint{300, -20});
  EXPECT_EQ(fiche->TSLCourante().Teinte, 240);
  EXPECT_EQ(fiche->TSLCourante().Saturation, 240);

  struct Cas {
    int Y;
    int Luminance;
  };
  // The arrow's panel is 252 high, the bar 240: below 240 the arrow stops.
  const Cas cas[] = {{60, 180}, {0, 240}, {400, 0}, {-5, 240}};
  for (const Cas& c : cas) {
    SimulerSouris(*fiche->PanelArrow, ActionSouris::Appui, mbLeft, TPoint{5, 100});
    SimulerSouris(*fiche->PanelArrow, ActionSouris::Deplacement, mbLeft, TPoint{5, c.Y});
    EXPECT_EQ(fiche->TSLCourante().Luminance, c.Luminance) << c.Y;
    EXPECT_EQ(fiche->EdL->Value(), c.Luminance) << c.Y;
    SimulerSouris(*fiche->PanelArrow, ActionSouris::Relache, mbLeft, TPoint{5, c.Y});
  }
  EXPECT_EQ(fiche->CouleurChoisie(), ConvertirTSLEnRGB(fiche->TSLCourante()));

  // A notch towards the user lowers the luminance by one, away raises it; over the bar or the arrow.
  fiche->EdL->SetValue(100);
  SimulerMolette(*fiche->PanelDegradeL, -120, TPoint{4, 100});
  EXPECT_EQ(fiche->EdL->Value(), 99);
  SimulerMolette(*fiche->PanelArrow, 120, TPoint{4, 100});
  SimulerMolette(*fiche->PanelArrow, 120, TPoint{4, 100});
  EXPECT_EQ(fiche->EdL->Value(), 101);
  EXPECT_EQ(fiche->TSLCourante().Luminance, 101);
  fiche->Hide();
}

TEST_F(ChoixCouleurEssai, TheFieldsChangeTheColour) {
  auto fiche = Ouvrir(clRed);
  fiche->EdG->SetValue(0x80);
  EXPECT_EQ(fiche->CouleurChoisie(), 0x0080FF);
  EXPECT_EQ(fiche->TSLCourante(), ConvertirRGBEnTSL(0x0080FF));
  EXPECT_EQ(fiche->EdH->Value(), fiche->TSLCourante().Teinte);
  fiche->EdH->SetValue(160);
  // Without saturation the colour is a grey, so the red, green and blue fields must agree whatever
  // the hue.
  fiche->EdS->SetValue(0);
  EXPECT_EQ(fiche->CouleurChoisie(), ConvertirTSLEnRGB(fiche->TSLCourante()));
  EXPECT_EQ(fiche->EdR->Value(), fiche->EdG->Value());
  EXPECT_EQ(fiche->EdG->Value(), fiche->EdB->Value());
  fiche->Hide();
}

TEST_F(ChoixCouleurEssai, CustomSlotsTakeTheNewColourAndWhiteSlotsAreNoChoice) {
  auto fiche = Ouvrir(clRed);
  fiche->BtnAddPersoClick();
  EXPECT_EQ(fiche->PnlClr[0]->Color(), clRed);
  EXPECT_EQ(fiche->PnlClr[0]->BevelKind(), bkTile);
  // The same colour again takes no second slot.
  SimulerClic(*fiche->BtnAddPerso, TPoint{10, 10});
  EXPECT_EQ(fiche->PnlClr[1]->Color(), clWhite);

  // An empty slot is no colour; a filled one is chosen.
  fiche->EdB->SetValue(0xFF);
  SimulerClic(*fiche->PnlClr[5], TPoint{10, 10});
  EXPECT_EQ(fiche->CouleurChoisie(), 0xFF00FF);
  SimulerClic(*fiche->PnlClr[0], TPoint{10, 10});
  EXPECT_EQ(fiche->CouleurChoisie(), clRed);
  EXPECT_EQ(fiche->EdB->Value(), 0);

  // Once the sixteen are full, a seventeenth colour replaces the last one.
  for (int i = 1; i <= 16; ++i) {
    fiche->EdG->SetValue(i);
    fiche->BtnAddPersoClick();
  }
  // Slot 0 holds red, so greens 1 to 15 fill slots 1 to 15 and green 16 overwrites slot 15. Slot
  // 14 therefore keeps 14, and green 15 is gone.
  EXPECT_EQ(fiche->PnlClr[14]->Color(), RGB(0xFF, 14, 0));
  EXPECT_EQ(fiche->PnlClr[15]->Color(), RGB(0xFF, 16, 0));
  EXPECT_EQ(fiche->PnlClr[15]->BevelKind(), bkTile);
  EXPECT_EQ(fiche->PnlClr[14]->BevelKind(), bkNone);
  fiche->Hide();
}

TEST_F(ChoixCouleurEssai, TheHexadecimalFieldShowsOnlyWhenDebuggingAndTakesHexadecimalDigits) {
  {
    // The inner block destroys this window before the second one is opened with the option on.
    auto fiche = Ouvrir(clRed);
    EXPECT_FALSE(fiche->EdHexColor->Visible());
    EXPECT_FALSE(fiche->LblHashTag->Visible());
    fiche->Hide();
  }
  auto fiche = Ouvrir(clRed, true);
  ASSERT_TRUE(fiche->EdHexColor->Visible());
  EXPECT_EQ(UTF8Encode(fiche->EdHexColor->Text()), "0000FF");
  // Simulated characters go to the focused control, so the field needs the focus and the caret
  // must be at the start.
  fiche->EdHexColor->SetFocus();
  TraiterEvenements();
  fiche->EdHexColor->SetSelStart(0);
  SimulerCaracteres(u"g");
  TraiterEvenements();
  EXPECT_EQ(UTF8Encode(fiche->EdHexColor->Text()), "0000FF");
  EXPECT_EQ(fiche->CouleurChoisie(), clRed);
  SimulerCaracteres(u"a");
  TraiterEvenements();
  // The digit replaces the one after the caret instead of being inserted, so the text stays six
  // digits long. The first two digits are blue, hence A0 in EdB.
  EXPECT_EQ(UTF8Encode(fiche->EdHexColor->Text()), "A000FF");
  EXPECT_EQ(fiche->CouleurChoisie(), 0xA000FF);
  EXPECT_EQ(fiche->EdB->Value(), 0xA0);
  EXPECT_EQ(fiche->EdHexColor->SelStart(), 1);
  fiche->Hide();
}

TEST_F(ChoixCouleurEssai, TheOpenWindowAsShown) {
  // The picture depends on the fonts, so the test stops here if their check fails, before
  // comparing any pixels.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  auto fiche = Ouvrir(0x3797F4);
  fiche->EdL->SetValue(150);
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*fiche), "choix-couleur"));
  fiche->Hide();
}

}  // namespace
}  // namespace orv
