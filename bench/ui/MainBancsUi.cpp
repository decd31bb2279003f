// The windows' benchmarks share one main: the controls and the drawing need the toolkit's application
// (offscreen unless another platform is asked for) and the pictogram font installed, as at the console's start;
// 96 DPI and the project's pinned fonts, as the drawing tests have them, so that both sides of a benchmark draw
// with the same font files on every machine.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/Forms.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORV_BANC_SOUS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(ORV_BANC_SOUS_ASAN)
// fontconfig reaches a pattern's values through offsets, not pointers: the values of the patterns
// the toolkit keeps cached until the end look lost to the leak checker.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace orv::bench {
// The project's fonts.conf, given by a unit the build generates.
const char* FichierFontsConfBancs();
}  // namespace orv::bench

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QT_FONT_DPI", "96", 1);
  setenv("QT_SCALE_FACTOR", "1", 1);
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  setenv("FONTCONFIG_FILE", orv::bench::FichierFontsConfBancs(), 1);
  orv::TBoucleMessages boucle;
  orv::TApplication application(boucle);
  orv::DeclarerPictogrammes();
  if (orv::ChargerPolicePikt() == 0) {
    std::fprintf(stderr, "La police des pictogrammes n'a pu être installée.\n");
    return 2;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
