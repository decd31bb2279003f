/*
 * Tests the button control together with the QPushButton inside it: modal results, linked actions,
 * word wrap and fonts. Simulated mouse and key input goes in through the control, and the effects
 * are read both from the control's properties and from the Qt button.
 */
#include <gtest/gtest.h>
#include <QPushButton>

#include <memory>

#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// The Qt button is a descendant of the control's widget, not the widget itself, so it has to be
// searched for.
QPushButton& BoutonQt(TCustomButton& ABouton) {
  auto* bouton = WidgetQt(ABouton).findChild<QPushButton*>();
  EXPECT_NE(bouton, nullptr);
  return *bouton;
}

TButton& NouveauBoutonPoussoir(TWinControl& AParent, StringView ACaption, int AGauche = 10) {
  auto& bouton = Creer<TButton>(AParent);
  bouton.SetParent(&AParent);
  bouton.SetBounds(AGauche, 10, 75, 25);
  bouton.SetCaption(ACaption);
  return bouton;
}

TEST(TCustomButton, AClickSetsTheModalResultThatEndsTheModalRun) {
  TForm dialogue(nullptr);
  dialogue.SetBounds(60, 60, 200, 80);
  TButton& annuler = NouveauBoutonPoussoir(dialogue, u"Annuler");
  TButton& sept = NouveauBoutonPoussoir(dialogue, u"Sept", 100);
  sept.SetModalResult(7);
  int clics = 0;
  sept.OnClick = [&](TComponent&) { ++clics; };
  // ShowModal blocks until a result is set, so the clicks are posted beforehand and run inside the
  // modal loop.
  BoucleEssais().Poster([&] {
    // A button without a modal result leaves the run going.
    SimulerClic(annuler, TPoint{10, 10});
    EXPECT_TRUE(dialogue.EstModale());
    SimulerClic(sept, TPoint{10, 10});
  });
  EXPECT_EQ(dialogue.ShowModal(), 7);
  EXPECT_EQ(clics, 1);
  EXPECT_FALSE(dialogue.Visible());
}

TEST(TCustomButton, ALinkedActionGivesItsCaptionAndEnabledStateAndRunsOnceAClick) {
  TForm forme(nullptr);
  forme.SetBounds(30, 30, 200, 80);
  TButton& bouton = NouveauBoutonPoussoir(forme, u"Avant");
  auto* action = new TAction(&forme);
  action->SetCaption(u"&Enregistrer");
  int executions = 0;
  action->OnExecute = [&](TComponent&) { ++executions; };
  bouton.SetAction(action);
  EXPECT_EQ(bouton.Caption(), u"&Enregistrer");
  EXPECT_EQ(BoutonQt(bouton).text(), QStringLiteral("&Enregistrer"));
  forme.Show();
  TraiterEvenements();

  SimulerClic(bouton, TPoint{10, 10});
  EXPECT_EQ(executions, 1);
  // The accelerator clicks it once too: the toolkit does not take Alt+E for itself.
  SimulerTouche('E', {ssAlt});
  EXPECT_EQ(executions, 2);
  // Focused, the button is clicked by the space bar and by Enter.
  bouton.SetFocus();
  TraiterEvenements();
  SimulerTouche(VK_SPACE);
  SimulerTouche(VK_RETURN);
  // Two executions so far, plus one for the space bar and one for Enter.
  EXPECT_EQ(executions, 4);

  action->SetCaption(u"Enregistrer &sous");
  EXPECT_EQ(BoutonQt(bouton).text(), QStringLiteral("Enregistrer &sous"));
  action->SetEnabled(false);
  EXPECT_FALSE(bouton.Enabled());
  EXPECT_FALSE(BoutonQt(bouton).isEnabled());
  SimulerClic(bouton, TPoint{10, 10});
  EXPECT_EQ(executions, 4);
  action->SetEnabled(true);
  EXPECT_TRUE(bouton.Enabled());

  // An OnClick set by the code runs in the action's place.
  int clics = 0;
  bouton.OnClick = [&](TComponent&) { ++clics; };
  SimulerClic(bouton, TPoint{10, 10});
  EXPECT_EQ(clics, 1);
  EXPECT_EQ(executions, 4);
  bouton.OnClick = nullptr;

  // Freed first, the action leaves the button unlinked; freed first, a button leaves the action.
  delete action;
  EXPECT_EQ(bouton.Action(), nullptr);
  SimulerClic(bouton, TPoint{10, 10});
  auto* autre = new TAction(&forme);
  auto* second = new TButton(nullptr);
  second->SetAction(autre);
  delete second;
  // If the freed button had stayed linked, this change of caption would reach a dead object.
  autre->SetCaption(u"Sans bouton");
  // Unlinking does not undo what the action gave: the button keeps the last caption it received.
  EXPECT_EQ(bouton.Caption(), u"Enregistrer &sous");
}

TEST(TCustomButton, AnActionThatFreesTheButtonsFormEndsTheClick) {
  // Allocated by hand because the action deletes the form, and its button with it, while the click
  // is still being handled. The action has no owner, so it outlives the form.
  auto* forme = new TForm(nullptr);
  forme->SetBounds(30, 30, 200, 80);
  TButton& bouton = NouveauBoutonPoussoir(*forme, u"Fermer");
  TAction action(nullptr);
  action.OnExecute = [&](TComponent&) { delete forme; };
  bouton.SetAction(&action);
  forme->Show();
  TraiterEvenements();
  SimulerClic(bouton, TPoint{10, 10});
  // Getting here without a crash is the result; there is no form left to examine.
  SUCCEED();
}

TEST(TCustomButton, WordWrapCutsTheCaptionIntoLinesAsWideAsTheButton) {
  TButton bouton(nullptr);
  bouton.SetBounds(0, 0, 70, 40);
  bouton.SetCaption(u"Appliquer à tous");
  EXPECT_EQ(BoutonQt(bouton).text(), QStringLiteral("Appliquer à tous"));
  bouton.SetWordWrap(true);
  // At 70 pixels the caption breaks at the first space, and \"à tous\" stays together on the
  // second line. At 300 pixels the same caption needs no break.
  EXPECT_EQ(BoutonQt(bouton).text(), QStringLiteral("Appliquer\nà tous"));
  bouton.SetWidth(300);
  EXPECT_EQ(BoutonQt(bouton).text(), QStringLiteral("Appliquer à tous"));
}

// The caption keeps the control's font when the button leaves the style's
// font out, and follows it when it changes afterwards.
TEST(TCustomButton, TheCaptionKeepsTheControlsFontWithoutTheStylesFont) {
  TButton bouton(nullptr);
  bouton.Font().SetName(u"DejaVu Sans Mono");
  bouton.Font().SetHeight(-17);
  bouton.SetCaption(u"Valider");
  bouton.SetStyleElements({seClient, seBorder});
  EXPECT_EQ(BoutonQt(bouton).font().family(), PoliceQt(bouton.Font()).family());
  // A negative height gives the character size in pixels, so -17 becomes a pixel size of 17.
  EXPECT_EQ(BoutonQt(bouton).font().pixelSize(), 17);
  bouton.Font().SetStyle({fsBold});
  EXPECT_TRUE(BoutonQt(bouton).font().bold());
  EXPECT_EQ(BoutonQt(bouton).font().pixelSize(), 17);
}

}  // namespace
}  // namespace orv
