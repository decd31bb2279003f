// The inactivity monitor in the windows' application: the input reaches it through the
// application's own input feed, as a user's would.
#include <gtest/gtest.h>

#include <memory>

#include "platform/vcl/Edits.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Simulation.h"
#include "shell/traitements/ControleurActiviteUtilisateur.h"

namespace orv {
namespace {

TDateTime gDateFenetresEssai = 46000.5;
TDateTime DateFenetresEssai() { return gDateFenetresEssai; }

class TControleurFenetresEssai : public TControleurActiviteUtilisateur {
public:
  using TControleurActiviteUtilisateur::TControleurActiviteUtilisateur;
  int Inactivites = 0;

protected:
  void SurInactivite() override { ++Inactivites; }
};

TEST(ControleurActiviteFenetres, AKeyTypedInAWindowRestartsTheCountdown) {
  // The test moves the date on: a repeated run starts from the same one.
  gDateFenetresEssai = 46000.5;
  auto forme = std::make_unique<TForm>(nullptr);
  forme->SetBounds(40, 40, 240, 120);
  auto* saisie = new TEdit(forme.get());
  saisie->SetParent(forme.get());
  saisie->SetBounds(10, 10, 100, 24);
  forme->Show();
  saisie->SetFocus();
  TraiterEvenements();

  AvancerTemps(0);
  const Ref<TControleurFenetresEssai> controleur =
      Creer<TControleurFenetresEssai>(true, nullptr, 300, &DateFenetresEssai);
  controleur->Activer(nullptr);
  AvancerTemps(200'000);
  gDateFenetresEssai += 200.0 / 86400.0;
  SimulerTouche(VK_F1);
  EXPECT_NEAR(controleur->GetFinDelai(), 46000.5 + 500.0 / 86400.0, 1e-9);
  AvancerTemps(200'000);
  EXPECT_EQ(controleur->Inactivites, 0);
  AvancerTemps(100'000);
  EXPECT_EQ(controleur->Inactivites, 1);
  EXPECT_FALSE(controleur->EstActif());
}

}  // namespace
}  // namespace orv
