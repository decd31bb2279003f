/*
 * Checks that input observers are told in the order they registered, and that registrations
 * changed during a signal take hold without upsetting it. An ObservateurCompteur counts its calls
 * and can run a callback in the middle of one; a TInscriptionObservateurSaisie keeps its observer
 * registered while it lives.
 */
#include "platform/vcl/ObservateursSaisie.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace orv {
namespace {

class ObservateurCompteur : public IObservateurSaisie {
public:
  int Nombre = 0;
  std::function<void()> PendantSignalement;
  void SurSaisie(const TEvenementSaisie&) override {
    ++Nombre;
    if (PendantSignalement) PendantSignalement();
  }
};

TEST(ObservateursSaisie, RegistrationsStartedOrEndedWhileObserversAreToldTakeEffectAtTheNextInput) {
  ObservateurCompteur premier, second, tardif;
  std::unique_ptr<TInscriptionObservateurSaisie> inscriptionSecond, inscriptionTardif;
  premier.PendantSignalement = [&] {
    // The second one goes before its turn; a new one waits for the next input.
    inscriptionSecond.reset();
    if (!inscriptionTardif) inscriptionTardif = std::make_unique<TInscriptionObservateurSaisie>(tardif);
  };
  {
    // The order of registration is the order of telling.
    TInscriptionObservateurSaisie inscriptionPremier(premier);
    inscriptionSecond = std::make_unique<TInscriptionObservateurSaisie>(second);
    EXPECT_EQ(NombreObservateursSaisie(), 2);
    // The first observer ends the second's registration before its turn, so that one stays at 0.
    // The late one is registered but not told yet, and the total is again 2.
    SignalerSaisie({gsToucheEnfoncee, {}, true});
    EXPECT_EQ(premier.Nombre, 1);
    EXPECT_EQ(second.Nombre, 0);
    EXPECT_EQ(tardif.Nombre, 0);
    EXPECT_EQ(NombreObservateursSaisie(), 2);
    SignalerSaisie({gsMolette, {3, 4}, true});
    EXPECT_EQ(premier.Nombre, 2);
    EXPECT_EQ(tardif.Nombre, 1);
  }
  inscriptionTardif.reset();
  EXPECT_EQ(NombreObservateursSaisie(), 0);
  SignalerSaisie({gsToucheEnfoncee, {}, true});
  EXPECT_EQ(premier.Nombre, 2);
}

}  // namespace
}  // namespace orv
