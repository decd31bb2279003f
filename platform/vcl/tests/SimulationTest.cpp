/*
 * Drives simulated mouse, keyboard, wheel and clock input into real controls and compares what the
 * controls heard with an exact list. A probe control turns each notification into a short string.
 * The fixture shows a form, gives the probe the focus and empties the probe's journal, so that a
 * test sees only the input it caused itself. The AvancerTemps tests use no form: they move the
 * tick clock, which is shared by the whole process, and count timer firings or read the clock
 * back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/HorlogeMonotone.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// A probe that writes down every mouse and keyboard notification it hears.
class SondeSaisie : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  // Entries stand in the order heard, so a test compares sequences as well as contents. Tests
  // clear it between steps.
  std::vector<std::string> Journal;
  // Characters are kept apart from the journal, so one call can be checked for its key and its
  // character separately.
  String Caracteres;

protected:
  void MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) override {
    Noter("appui", AButton, AShift, AX, AY);
  }
  void MouseUp(TMouseButton AButton, TShiftState AShift, int AX, int AY) override {
    Noter("relâche", AButton, AShift, AX, AY);
  }
  void DblClick() override { Journal.push_back("double"); }
  void Click() override { Journal.push_back("clic"); }
  void MouseEnter() override { Journal.push_back("entrée"); }
  void MouseLeave() override { Journal.push_back("sortie"); }
  bool DoMouseWheel(TShiftState, int ADelta, TPoint) override {
    Journal.push_back("molette " + std::to_string(ADelta));
    return true;
  }
  void KeyDown(Word& AKey, TShiftState AShift) override {
    Journal.push_back("touche " + std::to_string(AKey) + (AShift.Contient(ssShift) ? " maj" : ""));
  }
  void KeyPress(char16_t& AKey) override { Caracteres += AKey; }

private:
  // Builds action, button, modifiers and point in that order, for example "appui gauche ctrl 5,7".
  // A button that is neither left nor right is written as " milieu".
  void Noter(const char* AQuoi, TMouseButton AButton, TShiftState AShift, int AX, int AY) {
    std::string s = std::string(AQuoi) + (AButton == mbLeft ? " gauche" : AButton == mbRight ? " droit" : " milieu");
    if (AShift.Contient(ssCtrl)) s += " ctrl";
    if (AShift.Contient(ssDouble)) s += " double";
    Journal.push_back(s + " " + std::to_string(AX) + "," + std::to_string(AY));
  }
};

// A shown form with the probe in its lower right part, focused.
class Simulation : public testing::Test {
protected:
  // The form must be shown and its events processed before the focus is asked for. The journal is
  // cleared last, which drops whatever showing and focusing may have recorded.
  void SetUp() override {
    Forme = std::make_unique<TForm>(nullptr);
    Forme->SetBounds(40, 40, 200, 150);
    // The form is passed as owner and keeps the probe, so the raw pointer is valid only as long as
    // Forme lives.
    Sonde = new SondeSaisie(Forme.get());
    Sonde->SetParent(Forme.get());
    Sonde->SetBounds(50, 40, 100, 80);
    Forme->Show();
    TraiterEvenements();
    Sonde->SetFocus();
    TraiterEvenements();
    Sonde->Journal.clear();
  }
  std::unique_ptr<TForm> Forme;
  SondeSaisie* Sonde = nullptr;
};

TEST_F(Simulation, AClickIsOnePressAndOneReleaseWithTheModifiersAtTheClientPoint) {
  SimulerClic(*Sonde, TPoint{5, 7}, mbLeft, {ssCtrl});
  // The cursor came from outside the window: it entered the control first.
  EXPECT_EQ(Sonde->Journal,
            (std::vector<std::string>{"entrée", "appui gauche ctrl 5,7", "clic", "relâche gauche ctrl 5,7"}));
  Sonde->Journal.clear();
  // The probe is 100 by 80, so 99,79 is its last pixel. The right button gives a press and a
  // release but no "clic", and there is no second "entrée" because the cursor is already inside.
  SimulerSouris(*Sonde, ActionSouris::Appui, mbRight, TPoint{99, 79});
  SimulerSouris(*Sonde, ActionSouris::Relache, mbRight, TPoint{99, 79});
  EXPECT_EQ(Sonde->Journal, (std::vector<std::string>{"appui droit 99,79", "relâche droit 99,79"}));
}

TEST_F(Simulation, TwoClicksMakeADoubleClickOnlyWithinTheDoubleClickTime) {
  SimulerClic(*Sonde, TPoint{10, 10});
  // No time is advanced between the two clicks, so the second press counts as the double one and
  // carries the double state.
  SimulerClic(*Sonde, TPoint{10, 10});
  EXPECT_EQ(std::count(Sonde->Journal.begin(), Sonde->Journal.end(), "double"), 1);
  EXPECT_EQ(std::count(Sonde->Journal.begin(), Sonde->Journal.end(), "appui gauche double 10,10"), 1);

  Sonde->Journal.clear();
  // The first move separates the next click from the pair above, the second separates the two
  // clicks from each other. Without the first, the click could pair with the earlier ones.
  AvancerTemps(GetDoubleClickTime() + 1);
  SimulerClic(*Sonde, TPoint{10, 10});
  AvancerTemps(GetDoubleClickTime() + 1);
  SimulerClic(*Sonde, TPoint{10, 10});
  EXPECT_EQ(std::count(Sonde->Journal.begin(), Sonde->Journal.end(), "double"), 0);

  Sonde->Journal.clear();
  // A double click can also be sent as a single action, with no earlier click to pair with.
  SimulerSouris(*Sonde, ActionSouris::DoubleClic, mbLeft, TPoint{3, 4});
  EXPECT_EQ(std::count(Sonde->Journal.begin(), Sonde->Journal.end(), "double"), 1);
}

TEST_F(Simulation, KeysAndCharactersReachTheFocusedControl) {
  ASSERT_TRUE(Sonde->Focused());
  // The journal is not cleared after this step, so the list checked below also proves that sending
  // characters raised no KeyDown.
  SimulerCaracteres(u"àé");
  EXPECT_EQ(Sonde->Caracteres, u"àé");
  Sonde->Caracteres.clear();
  // Return gives key 13 and the character \r, shifted A gives key 65 and "A", and F1 gives key 112
  // with no character.
  SimulerTouche(VK_RETURN);
  SimulerTouche('A', {ssShift});
  SimulerTouche(VK_F1);
  EXPECT_EQ(Sonde->Journal, (std::vector<std::string>{"touche 13", "touche 65 maj", "touche 112"}));
  EXPECT_EQ(Sonde->Caracteres, u"\rA");
}

TEST_F(Simulation, WheelEnterAndLeaveComeToTheControlUnderTheCursor) {
  SimulerEntree(*Sonde);
  SimulerMolette(*Sonde, -120, TPoint{20, 20});
  SimulerSortie(*Sonde);
  EXPECT_EQ(Sonde->Journal, (std::vector<std::string>{"entrée", "molette -120", "sortie"}));
}

TEST_F(Simulation, InputToAControlWhoseWindowIsHiddenIsRefused) {
  // Closing hides the form without destroying it, so the probe is still a valid object when the
  // click is refused.
  Forme->Close();
  EXPECT_THROW(SimulerClic(*Sonde, TPoint{1, 1}), EInvalidOperation);
}

TEST(AvancerTemps, ATimerFiresWhenItsIntervalHasPassedAndNotBefore) {
  AvancerTemps(0);
  TTimer minuterie(nullptr);
  minuterie.SetInterval(150);
  int coups = 0;
  minuterie.OnTimer = [&](TComponent&) { ++coups; };
  // 149 + 1 reaches the interval of 150 exactly. Another 149 makes 299, one short of the second
  // firing at 300.
  AvancerTemps(149);
  EXPECT_EQ(coups, 0);
  AvancerTemps(1);
  EXPECT_EQ(coups, 1);
  AvancerTemps(149);
  EXPECT_EQ(coups, 1);

  TTimer autre(nullptr);
  autre.SetInterval(150);
  int autres = 0;
  autre.OnTimer = [&](TComponent&) { ++autres; };
  // This move goes from 299 to 449. The new timer, started at 299, fires once at 449; the first
  // one passes 300 but not 450, hence two in all.
  AvancerTemps(150);
  EXPECT_EQ(autres, 1) << "une seule fois, pas une par tour de boucle";
  EXPECT_EQ(coups, 2);
}

TEST(AvancerTemps, TheRealClockComesBackWithoutGoingBack) {
  // The zero move comes before the reading, so that the exact difference of 5000 below leaves no
  // room for real time slipping in.
  AvancerTemps(0);
  const uint64_t avant = LireTickCount();
  AvancerTemps(5000);
  EXPECT_EQ(LireTickCount(), avant + 5000);
  // Real time runs on from here, so only a lower bound can be checked.
  RetablirTempsReel();
  EXPECT_GE(LireTickCount(), avant + 5000);
}

TEST(AvancerTemps, ATestsOwnSourceGivenBackToTheSystemClockLeavesTheNextTestsMovesWorking) {
  AvancerTemps(0);
  const uint64_t avant = LireTickCount();
  // The constant source is replaced at once by nullptr, which gives the clock back to the system.
  // The clock must then neither stay at 7 nor fall below the earlier reading, and must still
  // accept moves.
  DefinirSourceTickCount([]() -> uint64_t { return 7; });
  DefinirSourceTickCount(nullptr);
  RetablirTempsReel();
  EXPECT_GE(LireTickCount(), avant);
  const uint64_t depart = LireTickCount();
  AvancerTemps(5000);
  EXPECT_EQ(LireTickCount(), depart + 5000);
  RetablirTempsReel();
}

}  // namespace
}  // namespace orv
