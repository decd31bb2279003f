// The image trace of the screen-content debugger: while it is switched on,
// the drawing code records the pictogram characters, the PNG resources and
// the text runs it draws, each distinct string once, in the order first met.
// Off by default; recording does nothing while off. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object/TypeInfo.h"
#include "platform/rtl/String.h"

namespace orv {

// What a trace entry is: pictogram characters, a PNG resource name, a text run.
ORV_ENUMERATION(TDebugType, uint8_t, dtPiktChar, dtPng, dtTextBrut);

class TDebuggerListeImage {
public:
  static bool Actif();
  static void SetActif(bool AActif);

  // Each adds a non-empty string to its kind's set while the trace is on.
  static void TraceImgRessource(StringView ANomRessource);
  static void TracePiktFontChar(StringView AChars);
  static void TraceTexteBrut(StringView ATexte);
  // Empties every set (the switch stays as it is).
  static void Reset();
  // The strings of a kind, in the order first recorded.
  static const std::vector<String>& Liste(TDebugType AType);
};

}  // namespace orv
