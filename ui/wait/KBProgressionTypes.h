// The kinds of busy animation the endless gauge draws and the captions it can
// add under it (the wait windows and the small gauges of the forms).
#pragma once

#include <cstdint>

#include "foundation/object/KbSet.h"
#include "foundation/object/TypeInfo.h"
#include "ui/skin/KBSkinData.h"

namespace orv {

// TProgressionAnimation, the animation styles, is the skins' (KBSkinData.h).
ORV_ENUMERATION(TProgressCaption, uint8_t, pcPerCent, pcElapsed, pcMinMax);
using TProgressCaptions = KbSet<TProgressCaption, pcPerCent, pcMinMax>;

}  // namespace orv
