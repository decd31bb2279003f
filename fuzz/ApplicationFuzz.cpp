#include "fuzz/ApplicationFuzz.h"

#include <cstdlib>

#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/Forms.h"

// Targets that make controls load fonts: fontconfig reaches a pattern's values through offsets, not
// pointers, so the values of the patterns the toolkit keeps cached until the end look lost to the
// leak checker.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace orv::fuzz {

// The project's fonts.conf, given by a unit the build generates.
const char* FichierFontsConfFuzz();

void PreparerApplicationFuzz() {
  static bool prete = false;
  if (prete) return;
  prete = true;
  setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
  setenv("QT_FONT_DPI", "96", 1);
  setenv("QT_SCALE_FACTOR", "1", 1);
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  setenv("FONTCONFIG_FILE", FichierFontsConfFuzz(), 1);
  // Kept until the process ends: libFuzzer leaves by exit(), and Qt's application must not be
  // destroyed while static objects of Qt still refer to it.
  static auto* boucle = new TBoucleMessages();
  static auto* application = new TApplication(*boucle);
  (void)application;
}

}  // namespace orv::fuzz
