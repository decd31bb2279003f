/*
 * Runs a TPatienceInterlocuteur against a fake party, on a clock that moves when a test moves it.
 * Starting an exchange sets the hourglass and disables the form at once; the wait window comes on
 * an idle turn later than 3000 ms after the start, and ending the exchange undoes both. Each test
 * goes through Debuter, then Passer, then TerminerEchange, called directly or from the fake's
 * interruption handler.
 */
#include "ui/wait/PatienceInterlocuteur.h"

#include <gtest/gtest.h>

#include <vector>

#include "comm/tests/FauxInterlocuteur.h"
#include "foundation/object/ServicesApplication.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/wait/KBMerePatience.h"

namespace orv {
namespace {

using essais::TFauxInterlocuteur;

// A hidden wait window is found too, so the tests check Visible() separately; null means that none
// is in the screen's list.
TKBMerePatience* FenetreAttente() {
  for (int i = 0; i < Screen().FormCount(); ++i)
    if (auto* f = dynamic_cast<TKBMerePatience*>(Screen().Forms(i))) return f;
  return nullptr;
}

// A call to a fake party registered with the wait, time driven by the test,
// the idle turns run as the main loop runs them.
class PatienceInterlocuteur : public testing::Test {
protected:
  void SetUp() override {
    AvancerTemps(0);
    // The screen is shared between tests, so a cursor left by another one would spoil the return
    // to crDefault checked here.
    Screen().SetCursor(crDefault);
    FFiche.Show();
  }
  // The clock moves before the idle turn, so that the turn already sees the new time.
  void Passer(uint64_t AMs) {
    AvancerTemps(AMs);
    TServicesApplication::Invoquer(dsiIdle);
  }
  void Debuter(TPatienceInterlocuteur& APatience, int32_t AId) {
    APatience.DebuterEchange(FInterlocuteur->Moi(), Guid(), Guid(), AId, 0);
  }

  Ref<TFauxInterlocuteur> FInterlocuteur = Creer<TFauxInterlocuteur>();
  TForm FFiche{nullptr};
};

TEST_F(PatienceInterlocuteur, ACallEndingWithinThreeSecondsShowsNoWindowButTheHourglassAndDisabledForms) {
  Ref<TPatienceInterlocuteur> patience = Creer<TPatienceInterlocuteur>(true);
  Debuter(*patience, 1);
  EXPECT_EQ(Screen().Cursor(), crHourGlass);
  EXPECT_FALSE(FFiche.Enabled());
  Passer(2999);
  EXPECT_EQ(FenetreAttente(), nullptr);
  patience->TerminerEchange(FInterlocuteur->Moi(), 1);
  EXPECT_EQ(Screen().Cursor(), crDefault);
  EXPECT_TRUE(FFiche.Enabled());
  EXPECT_EQ(patience->Progression(), nullptr);
  // 7999 ms after the start: the ended exchange must not open its window late.
  Passer(5000);
  EXPECT_EQ(FenetreAttente(), nullptr);
}

TEST_F(PatienceInterlocuteur, PastThreeSecondsTheWindowShowsAndItsButtonAbortsTheCallOnce) {
  Ref<TPatienceInterlocuteur> patience = Creer<TPatienceInterlocuteur>(true);
  // As the interlocutor does, the interrupted call ends its exchange.
  FInterlocuteur->SurInterruption = [&](int32_t AId, const String&) {
    patience->TerminerEchange(FInterlocuteur->Moi(), AId);
  };
  Debuter(*patience, 7);
  Passer(3000);
  EXPECT_EQ(FenetreAttente(), nullptr) << "at the deadline itself, nothing yet";
  Passer(1);
  TKBMerePatience* f = FenetreAttente();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->Visible());
  EXPECT_FALSE(FFiche.Enabled());
  EXPECT_TRUE(f->Enabled());
  ASSERT_TRUE(f->BoutonInterrompre()->Visible());
  // Taken while the window lives: once the call has ended, f may dangle and only this token can be
  // consulted.
  const std::weak_ptr<const bool> vie = f->JetonVie();

  SimulerClic(*f->BoutonInterrompre(), TPoint{10, 10});
  Passer(10);
  ASSERT_EQ(FInterlocuteur->Interruptions.size(), 1u);
  EXPECT_EQ(FInterlocuteur->Interruptions[0].IdEchange, 7);
  EXPECT_EQ(FInterlocuteur->Interruptions[0].Message, u"Appel interrompu sur demande de l'utilisateur");
  EXPECT_TRUE(vie.expired()) << "the call's end frees the window";
  EXPECT_TRUE(FFiche.Enabled());
  EXPECT_EQ(Screen().Cursor(), crDefault);
  // One more idle turn, to catch an abort sent twice for one click.
  Passer(10);
  EXPECT_EQ(FInterlocuteur->Interruptions.size(), 1u);
}

TEST_F(PatienceInterlocuteur, AWaitWithoutInterruptionShowsNoButtonAndNeverAborts) {
  Ref<TPatienceInterlocuteur> patience = Creer<TPatienceInterlocuteur>(false);
  Debuter(*patience, 2);
  Passer(4000);
  TKBMerePatience* f = FenetreAttente();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->Visible());
  EXPECT_FALSE(f->BoutonInterrompre()->Visible());
  Passer(60000);
  EXPECT_TRUE(FInterlocuteur->Interruptions.empty());
  patience->TerminerEchange(FInterlocuteur->Moi(), 2);
  EXPECT_EQ(FenetreAttente(), nullptr);
  EXPECT_TRUE(FFiche.Enabled());
}

}  // namespace
}  // namespace orv
