// Types in the in-place fields a list opens, as a user would: each field that opens takes the next
// entry (a text typed over its content and ended by Return, or Escape), and a field opened past the
// last entry is left by Escape (the next "new" row of a list that creates row after row). It acts
// from the test loop's idle hook, which still runs the idle services, so that the field's own loop,
// the toolkit's events and a peer's answers all go on while it waits: a task posted again and again
// until a field opens would keep the loop from ever waiting. One at a time, on the GUI thread.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/vcl/ServicesApplication.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/essais/Simulation.h"
#include "tests/support/TournerBoucle.h"
#include "ui/forms/I_Saisies.h"

namespace orv::test {

class TSaisiesChamps {
public:
  // std::nullopt stands for Escape. AAvantRetour, when given, runs once the first entry is typed,
  // before its Return.
  explicit TSaisiesChamps(std::vector<std::optional<String>> ASaisies, std::function<void()> AAvantRetour = {})
      : FSaisies(std::move(ASaisies)), FAvantRetour(std::move(AAvantRetour)) {
    BoucleEssais().DefinirInactivite([this] {
      // After a key the field's loop must look again rather than wait.
      const bool agi = Avancer();
      return TServicesApplication::Invoquer(dsiIdle) && !agi;
    });
  }
  ~TSaisiesChamps() {
    BoucleEssais().DefinirInactivite([] { return TServicesApplication::Invoquer(dsiIdle); });
  }
  TSaisiesChamps(const TSaisiesChamps&) = delete;
  TSaisiesChamps& operator=(const TSaisiesChamps&) = delete;

  // The entries given to a field so far, the Escapes past the last one not counted.
  size_t Faites() const { return FSuivant; }
  // Whether a field opened past the last entry (and was left by Escape).
  bool Fini() const { return FFini; }

private:
  bool Avancer() {
    if (FEnCours) return false;
    IControleDynamiqueSaisie* editeur = TSingletonGestionSaisies::ControleDynamiqueSaisie();
    auto* champ = editeur ? dynamic_cast<TCustomEdit*>(editeur->GetHandle()) : nullptr;
    // The previous field stays registered until its loop has seen the key.
    if (!champ || TSingletonGestionSaisies::EtatSaisie() != esInit) return false;
    FEnCours = true;
    if (FSuivant < FSaisies.size() && FSaisies[FSuivant]) {
      champ->SelectAll();
      // Typing over the selection replaces it; an empty entry erases it.
      if (FSaisies[FSuivant]->empty())
        SimulerTouche(VK_BACK);
      else
        SimulerCaracteres(*FSaisies[FSuivant]);
      if (FSuivant == 0 && FAvantRetour) FAvantRetour();
      SimulerTouche(VK_RETURN);
    } else {
      FFini = FFini || FSuivant == FSaisies.size();
      SimulerTouche(VK_ESCAPE);
    }
    if (FSuivant < FSaisies.size()) ++FSuivant;
    FEnCours = false;
    return true;
  }

  std::vector<std::optional<String>> FSaisies;
  std::function<void()> FAvantRetour;
  size_t FSuivant = 0;
  bool FFini = false;
  bool FEnCours = false;
};

}  // namespace orv::test
