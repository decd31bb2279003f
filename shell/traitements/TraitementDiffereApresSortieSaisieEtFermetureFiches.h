// A deferred treatment that waits for the input in progress to end and for the other windows to
// close before it runs: the console's lock, the opening of a found base and the passage of a server
// to the off state are built on it. Queued in the idle queue; asked again at every pass (at least
// every 500 ms) until nothing is open any more.
#pragma once

#include "shell/traitements/I_GestionTraitementDiffere.h"

namespace orv {

class TControl;

class TTraitementDiffereApresSortieSaisieEtFermetureFiches : public TTraitementDiffere {
  ORV_CLASSE(TTraitementDiffereApresSortieSaisieEtFermetureFiches, TTraitementDiffere)
public:
  // AFiche: the calling window, kept open (nil: none, and the treatment runs at the first pass).
  // With one, asks at once to leave the input and close every other secondary window.
  TTraitementDiffereApresSortieSaisieEtFermetureFiches(bool AAutoLiberation, TControl* AFiche);

  // ETD_AAbandonner once the application terminates; ETD_EnAttente while, asked again, some window
  // stays open or in input; else ETD_AExecuter.
  TypeEtatTraitementDiffere GetEtatExecution(bool AApplicationTerminee) override;

protected:
  // Borrowed: the form services use it only to know which window to keep open.
  TControl* FFiche;
};

}  // namespace orv
