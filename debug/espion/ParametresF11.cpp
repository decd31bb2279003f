/*
 * Gives the spy's parameters their start-up values; Reset writes every field, so no earlier choice
 * survives it.
 */
#include "debug/espion/ParametresF11.h"

#include "ui/skin/InfosDebug.h"

namespace orv {

void TypeParametresF11::Reset() {
  ShowEfficiency = true;
  ShowPictures = true;
  ShowInvisibles = true;
  DrawingType = dtControls;
  CheckBoxDebugState.fill(false);
  for (const TypeDebugGenerique c : {dgErreur, dgRecommande, dgInfos}) CheckBoxDebugState[c] = true;
}

}  // namespace orv
