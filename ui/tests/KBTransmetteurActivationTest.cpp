/*
 * Checks how an enabled state travels down a tree of controls. A container changes its own state,
 * then hands the new value to its relay, which sets the children; a nested container is set like
 * the others, but its contents follow only if it relays in turn. The Fenetre fixture builds such a
 * tree on a shown form and counts clicks and activation events, and the last test calls the static
 * relay function directly with a list of controls to leave alone.
 */
#include "ui/skin/KBTransmetteurActivation.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// A container with a relay, as the skinned panel and the group box have one:
// its own state changes first, then, with GestionActivation, its descendants'.
template <class Base>
class TConteneurRelais : public Base, public ITransmetteurActivable {
public:
  explicit TConteneurRelais(TComponent* AOwner) : Base(AOwner), FRelais(this) {}
  TNotifyEvent GetSurActivation() override { return FRelais.GetSurActivation(); }
  void SetSurActivation(TNotifyEvent AEvent) override { FRelais.SetSurActivation(std::move(AEvent)); }
  void MAJActivationDesDescandants(bool AActivation) override { FRelais.MAJActivationDesDescandants(AActivation); }
  bool GestionActivation = true;

protected:
  // The base class runs first, and the value passed down is read from the container itself, so the
  // descendants receive the state it has just taken.
  void EnabledChanged() override {
    Base::EnabledChanged();
    if (GestionActivation) MAJActivationDesDescandants(this->Enabled());
  }

private:
  TKBTransmetteurActivation FRelais;
};

class TEtiquetteEssai : public TGraphicControl {
public:
  using TGraphicControl::TGraphicControl;
};

// A panel with a relay holding a group box (relaying or not) with a label
// inside, and an edit; on a shown form.
struct Fenetre {
  // The controls are given Forme as owner and are destroyed with it, so the raw pointers below
  // must not outlive the fixture.
  explicit Fenetre(bool AGroupeRelaie) {
    Forme.SetBounds(30, 30, 300, 200);
    Panneau = new TConteneurRelais<TPanel>(&Forme);
    Panneau->SetParent(&Forme);
    Panneau->SetBounds(0, 0, 300, 200);
    Groupe = new TConteneurRelais<TPanel>(&Forme);
    Groupe->GestionActivation = AGroupeRelaie;
    Groupe->SetParent(Panneau);
    Groupe->SetBounds(10, 10, 150, 80);
    Etiquette = new TEtiquetteEssai(&Forme);
    Etiquette->SetParent(Groupe);
    Etiquette->SetBounds(5, 5, 60, 16);
    Saisie = new TPanel(&Forme);
    Saisie->SetParent(Panneau);
    Saisie->SetBounds(10, 120, 120, 24);
    // The handlers capture this, so a Fenetre must stay where it was built and not be copied or
    // moved.
    Saisie->OnClick = [this](TComponent&) { ++Clics; };
    Panneau->SetSurActivation([this](TComponent& ASender) {
      EXPECT_EQ(&ASender, Panneau);
      // A relaying group must have enabled its label by the time the event fires. The second
      // operand covers the other group, which leaves its label out of the exchange.
      EXPECT_TRUE(Etiquette->Enabled() || !Groupe->GestionActivation) << "fired after the descendants";
      ++Activations;
    });
    Forme.Show();
    TraiterEvenements();
  }
  TForm Forme{nullptr};
  TConteneurRelais<TPanel>* Panneau;
  TConteneurRelais<TPanel>* Groupe;
  TEtiquetteEssai* Etiquette;
  TPanel* Saisie;
  int Clics = 0;
  int Activations = 0;
};

// A click apart from the one before: two close in time would make a double click.
void CliquerSeul(TControl& AControle) {
  AvancerTemps(1000);
  SimulerClic(AControle, TPoint{20, 10});
}

TEST(TransmetteurActivation, DisablingAPanelReachesItsDescendantsAndStopsTheirInput) {
  for (const bool groupeRelaie : {true, false}) {
    SCOPED_TRACE(groupeRelaie);
    Fenetre f(groupeRelaie);
    CliquerSeul(*f.Saisie);
    ASSERT_EQ(f.Clics, 1) << "an enabled edit hears the click";
    EXPECT_TRUE(f.Saisie->Focused());

    f.Panneau->SetEnabled(false);
    EXPECT_FALSE(f.Groupe->Enabled()) << "the group box is set in all cases";
    EXPECT_EQ(f.Etiquette->Enabled(), !groupeRelaie) << "entered only by the group box's own relay";
    EXPECT_FALSE(f.Saisie->Enabled());
    EXPECT_EQ(f.Activations, 0) << "disabling tells nobody";
    CliquerSeul(*f.Saisie);
    // The count is still 1, so the disabled edit did not hear this second click, and it has lost
    // the focus it had gained from the first.
    EXPECT_EQ(f.Clics, 1);
    EXPECT_FALSE(f.Saisie->Focused());

    f.Panneau->SetEnabled(true);
    // True in both rounds for different reasons: with a relaying group the label is enabled again,
    // without one it was not disabled at all.
    EXPECT_TRUE(f.Etiquette->Enabled());
    EXPECT_TRUE(f.Saisie->Enabled());
    // One activation gives one event, even when the nested group relays as well.
    EXPECT_EQ(f.Activations, 1);
    CliquerSeul(*f.Saisie);
    EXPECT_EQ(f.Clics, 2);
  }
}

TEST(TransmetteurActivation, IgnoredControlsAreNeitherSetNorEntered) {
  TForm forme(nullptr);
  auto* ignore = new TPanel(&forme);
  ignore->SetParent(&forme);
  auto* dedans = new TPanel(&forme);
  dedans->SetParent(ignore);
  auto* autre = new TPanel(&forme);
  autre->SetParent(&forme);
  TControl* const ignores[] = {ignore};
  // The list holds only the outer panel. The inner one keeps its state because an ignored control
  // is not entered, while the panel beside them is disabled.
  TKBTransmetteurActivation::TransmettreActivation(&forme, false, ignores);
  EXPECT_TRUE(ignore->Enabled());
  EXPECT_TRUE(dedans->Enabled());
  EXPECT_FALSE(autre->Enabled());
  TEtiquetteEssai etiquette(nullptr);
  TKBTransmetteurActivation::TransmettreActivation(&etiquette, false);
  EXPECT_TRUE(etiquette.Enabled()) << "a control without children has nothing to relay";
}

}  // namespace
}  // namespace orv
