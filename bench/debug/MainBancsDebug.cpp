// The developer tools' benchmarks share one main: the windows need the toolkit's application (offscreen unless
// another platform is asked for), at 96 DPI with the project's pinned fonts, so that both sides of a benchmark
// lay text out with the same font files on every machine.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/Forms.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORV_BANC_DEBUG_SOUS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(ORV_BANC_DEBUG_SOUS_ASAN)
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
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
