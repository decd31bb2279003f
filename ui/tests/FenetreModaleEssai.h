// Acting inside a modal window of the tests: once a visible form of type F is
// up (within 30 s of real time), an action runs in it; a
// window the action leaves open is then cancelled, so that a fault fails the
// test instead of hanging it. Post it before the call that shows the window.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv::test {

template <class F>
void DansFenetreModale(std::function<void(F&)> AAction,
                       std::chrono::steady_clock::time_point ALimite = std::chrono::steady_clock::now() +
                                                                       std::chrono::seconds(30)) {
  BoucleEssais().Poster([AAction = std::move(AAction), ALimite]() mutable {
    const auto chercher = [] {
      F* fiche = nullptr;
      for (int i = 0; i < Screen().FormCount(); ++i)
        if (auto* f = dynamic_cast<F*>(Screen().Forms(i)); f && f->Visible()) fiche = f;
      return fiche;
    };
    if (!chercher()) {
      ASSERT_TRUE(std::chrono::steady_clock::now() < ALimite) << "la fenêtre ne s'est pas ouverte";
      // Posted again, the toolkit's events left to the loop: a command they run (a menu's click)
      // may open the window modally, which must not happen inside this very task.
      DansFenetreModale<F>(std::move(AAction), ALimite);
      return;
    }
    TraiterEvenements();
    F* fiche = chercher();
    if (!fiche) return DansFenetreModale<F>(std::move(AAction), ALimite);
    AAction(*fiche);
    TraiterEvenements();
    if (fiche->ModalResult() == mrNone) fiche->SetModalResult(mrCancel);
  });
}

}  // namespace orv::test
