/*
 * Checks the helpers used while the program is busy: one disables the visible forms and later
 * enables them again, the other shows progress through the mouse cursor. The forms are shown on
 * the shared Screen(), and each change of activation is followed by TraiterEvenements before
 * ActiveForm is read. Both helpers are held by Ref, and two of the tests rely on the last release
 * to undo what the helper changed.
 */
#include "ui/wait/DesactivateurFenetres.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/wait/ProgressionCurseurVcl.h"

namespace orv {
namespace {

// A form that asks to stay usable, as the wait window does.
class FicheResteActive : public TForm, public IRequeteFenetreDesactivable {
public:
  using TForm::TForm;
  bool DoitResterActive() override { return true; }
};

TEST(TDesactivateurFenetres, DisablesTheOtherFormsAndGivesBackTheActivationSkippingAFormFreedMeanwhile) {
  TForm a(nullptr), b(nullptr), cachee(nullptr);
  // Held by pointer, unlike the other forms, so that it can be destroyed between Desactiver and
  // Reactiver.
  auto c = std::make_unique<TForm>(nullptr);
  FicheResteActive attente(nullptr);
  attente.Show();
  a.Show();
  c->Show();
  b.Show();
  ActiverFenetre(b);
  TraiterEvenements();
  ASSERT_EQ(Screen().ActiveForm(), &b);

  Ref<IDesactivateurFenetres> d = CreerDesactivateurFenetres();
  d->Desactiver();
  EXPECT_FALSE(a.Enabled());
  EXPECT_FALSE(b.Enabled());
  EXPECT_FALSE(c->Enabled());
  EXPECT_TRUE(attente.Enabled()) << "the form that must stay active is left alone";
  EXPECT_TRUE(cachee.Enabled()) << "a hidden form is not taken";
  ActiverFenetre(attente);
  TraiterEvenements();

  c.reset();  // closed while the others wait
  TraiterEvenements();
  ASSERT_EQ(Screen().ActiveForm(), &attente);
  d->Reactiver();
  TraiterEvenements();
  EXPECT_TRUE(a.Enabled());
  EXPECT_TRUE(b.Enabled());
  EXPECT_EQ(Screen().ActiveForm(), &b) << "the form active before is active again";

  // A second pairing holds nothing of the first.
  d->Desactiver();
  EXPECT_FALSE(a.Enabled());
  d->Reactiver();
  EXPECT_TRUE(a.Enabled());
}

TEST(TDesactivateurFenetres, ReleasingTheLastReferenceEnablesTheFormsAgain) {
  TForm a(nullptr);
  TForm deja(nullptr);
  a.Show();
  deja.Show();
  deja.SetEnabled(false);
  {
    // The reference ends with this block and Reactiver is not called, so the enabling checked
    // below must come from the release itself.
    Ref<IDesactivateurFenetres> d = CreerDesactivateurFenetres();
    d->Desactiver();
    EXPECT_FALSE(a.Enabled());
  }
  EXPECT_TRUE(a.Enabled());
  EXPECT_FALSE(deja.Enabled()) << "a form disabled by someone else stays so";
}

TEST(TProgressionCurseurVcl, OnlyTheShownStateTouchesTheCursorAndValuesAreKept) {
  Screen().SetCursor(crDefault);
  {
    Ref<IProgression> p = CreerProgressionCurseur();
    EXPECT_EQ(p->GetMax(), 0);
    p->SetMax(10);
    p->SetValeur(4);
    p->Avancer(3);
    EXPECT_EQ(p->GetValeur(), 4) << "Avancer moves no value";
    EXPECT_EQ(Screen().Cursor(), crDefault) << "hidden, it leaves the cursor alone";
    p->Afficher();
    EXPECT_TRUE(p->EstVisible());
    EXPECT_EQ(Screen().Cursor(), crHourGlass);
    // Put back by hand so that the next step has something to change; the hourglass left by
    // Afficher would otherwise pass the check by itself.
    Screen().SetCursor(crDefault);
    p->Avancer(1);
    EXPECT_EQ(Screen().Cursor(), crHourGlass) << "shown, a step sets the hourglass again";
    EXPECT_EQ(p->GetValeur(), 4);
    EXPECT_FALSE(p->EstInterrompue());
    EXPECT_EQ(p->GetInfoLocale(), (TRect{0, 0, 0, 0}));
  }
  EXPECT_EQ(Screen().Cursor(), crDefault) << "released while shown, it gives the default cursor back";
}

}  // namespace
}  // namespace orv
