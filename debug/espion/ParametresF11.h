// What the structure spy keeps from one opening to the next in a run: the
// debug categories shown, the efficiency and pictures check boxes, whether
// invisible controls are listed, and what the overlay draws. The application
// object holds one, reset at start-up, copied into the spy at each opening
// and back when it closes; never written to disk.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/object/TypeInfo.h"

namespace orv {

// What the selection overlay draws besides the current control's outline.
ORV_ENUMERATION(TDrawingType, uint8_t, dtControls, dtMargins, dtControl, dtFindFormControls, dtFindTVControls, dtNone);

struct TypeParametresF11 {
  std::array<bool, 6> CheckBoxDebugState{};  // by TypeDebugGenerique
  bool ShowEfficiency = false;
  bool ShowPictures = false;
  bool ShowInvisibles = false;
  TDrawingType DrawingType = dtControls;

  // Everything shown, the overlay on the control and its children, the
  // categories Erreur, Recommandation and Infos.
  void Reset();
};

}  // namespace orv
