#!/usr/bin/env bash
# Sets up the machine, builds everything once and runs every test: one build, with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer (line tables only, -O1), warnings as errors, the
# windows' tests included (offscreen, the smoke test under Xvfb), the benchmarks, the test peers and
# the fuzz targets. Then each benchmark runs once at its smallest size: a smoke run that proves it
# still runs and that its two sides give equal answers (its ratios are not judged here).
# The console's own build (scripts/console.sh) has the same options (scripts/options-construction.sh),
# RelWithDebInfo and without the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build}
bash scripts/configurer-essais.sh "$BUILD_DIR" "$@"
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan-tiers.supp:print_suppressions=0}
ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$(nproc)" --timeout 900
bash scripts/bancs-fumee.sh "$BUILD_DIR"
