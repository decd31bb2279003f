// The printing benchmarks share one main: the toolkit's application (offscreen unless another
// platform is asked for) and the project's pinned fonts, so that both sides of a benchmark measure
// with the same font files on every machine; the process is held on one processor, so that ours and
// the anchor meet the same caches.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <cstdio>
#include <cstdlib>

#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/Forms.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORV_BANC_IMPRESSION_SOUS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(ORV_BANC_IMPRESSION_SOUS_ASAN)
// fontconfig reaches a pattern's values through offsets, not pointers: the values of the patterns
// the toolkit keeps cached until the end look lost to the leak checker.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace orv::bench {
// The project's fonts.conf, given by a unit the build generates.
const char* FichierFontsConfBancsImpression();
}  // namespace orv::bench

int main(int argc, char** argv) {
  cpu_set_t processeurs;
  CPU_ZERO(&processeurs);
  if (sched_getaffinity(0, sizeof(processeurs), &processeurs) == 0) {
    for (int i = 0; i < CPU_SETSIZE; ++i) {
      if (CPU_ISSET(i, &processeurs)) {
        cpu_set_t un;
        CPU_ZERO(&un);
        CPU_SET(i, &un);
        sched_setaffinity(0, sizeof(un), &un);
        break;
      }
    }
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QT_FONT_DPI", "96", 1);
  setenv("QT_SCALE_FACTOR", "1", 1);
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  setenv("FONTCONFIG_FILE", orv::bench::FichierFontsConfBancsImpression(), 1);
  orv::TBoucleMessages boucle;
  orv::TApplication application(boucle);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
