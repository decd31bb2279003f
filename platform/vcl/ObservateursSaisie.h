// The user's input as the GUI thread receives it, for code that must know that someone is at the
// console (the inactivity monitor of the console lock). The windows' library feeds every key,
// mouse button, mouse move and wheel turn its application receives to the observers registered
// here, before any window handles it; the roles without windows feed nothing. An observer only
// hears: it cannot swallow or change the input. GUI thread only.
#pragma once

#include <cstdint>

#include "platform/rtl/Types.h"

namespace orv {

enum TGenreSaisie : uint8_t {
  gsToucheEnfoncee,
  gsToucheRelachee,
  // A press, a release or a double click of any mouse button.
  gsBoutonSouris,
  gsMouvementSouris,
  gsMolette,
};

struct TEvenementSaisie {
  TGenreSaisie Genre = gsToucheEnfoncee;
  // Where the pointer is on the screen (meaningful for the mouse's input).
  TPoint PointEcran{};
  // One of the application's windows is the active window.
  bool ApplicationActive = false;
};

class IObservateurSaisie {
public:
  virtual void SurSaisie(const TEvenementSaisie& AEvenement) = 0;

protected:
  ~IObservateurSaisie() = default;
};

// Registers AObservateur for as long as this object lives. Registering or ending a registration
// while the observers are being told is safe: one registered then hears the next input, one whose
// registration ended hears no more.
class TInscriptionObservateurSaisie {
public:
  explicit TInscriptionObservateurSaisie(IObservateurSaisie& AObservateur);
  ~TInscriptionObservateurSaisie();
  TInscriptionObservateurSaisie(const TInscriptionObservateurSaisie&) = delete;
  TInscriptionObservateurSaisie& operator=(const TInscriptionObservateurSaisie&) = delete;

private:
  IObservateurSaisie& FObservateur;
};

// Tells every registered observer, in registration order. The windows' library calls it; tests
// may too.
void SignalerSaisie(const TEvenementSaisie& AEvenement);
// How many observers are registered (the windows' library skips its work when none is).
int NombreObservateursSaisie();

}  // namespace orv
