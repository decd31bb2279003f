/*
 * Sets the screen's one cursor directly, with no nesting count: whichever indicator acted last
 * decides its shape.
 */
#include "ui/wait/ProgressionCurseurVcl.h"

#include "platform/vcl/Forms.h"

namespace orv {

TProgressionCurseurVcl::~TProgressionCurseurVcl() { Masquer(); }

void TProgressionCurseurVcl::Avancer(int32_t) {
  if (FAffichee) Screen().SetCursor(crHourGlass);
}

void TProgressionCurseurVcl::Afficher() {
  FAffichee = true;
  Screen().SetCursor(crHourGlass);
}

void TProgressionCurseurVcl::Masquer() {
  // Without this test, destroying an indicator that was never shown would reset a cursor set
  // elsewhere.
  if (!FAffichee) return;
  Screen().SetCursor(crDefault);
  FAffichee = false;
}

Ref<IProgression> CreerProgressionCurseur() { return Creer<TProgressionCurseurVcl>(); }

}  // namespace orv
