// What the mains of the benchmark programs that draw share: the toolkit's settings and the run of the
// benchmarks. Included by a program's main only (it defines the leak checker's suppressions).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORV_BANCS_SOUS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(ORV_BANCS_SOUS_ASAN)
// fontconfig reaches a pattern's values through offsets, not pointers: the values of the patterns
// the toolkit keeps cached until the end look lost to the leak checker.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace orv::bench {

// Offscreen unless another platform is asked for, at 96 DPI without scaling, with the project's pinned
// fonts (AFontsConf, the fonts.conf the build gives), so that both sides of a benchmark lay text out
// with the same font files on every machine. Before the toolkit's application is made.
inline void PreparerToolkitBancs(const char* AFontsConf) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QT_FONT_DPI", "96", 1);
  setenv("QT_SCALE_FACTOR", "1", 1);
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  setenv("FONTCONFIG_FILE", AFontsConf, 1);
}

// Runs the benchmarks the command line asks for; 1 for an argument it does not know.
inline int ExecuterBancs(int AArgc, char** AArgv) {
  benchmark::Initialize(&AArgc, AArgv);
  if (benchmark::ReportUnrecognizedArguments(AArgc, AArgv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace orv::bench
