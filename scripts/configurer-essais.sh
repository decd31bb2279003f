#!/usr/bin/env bash
# Configures the one test build: the options of the console's build (scripts/options-construction.sh)
# with AddressSanitizer and UndefinedBehaviorSanitizer at -O1 with line tables, warnings as errors,
# every target (windows' tests, benchmarks, test peers, fuzz targets).
# The README's test command, CI's fuzzing and the developers' builds use it, so that they share the
# compiler cache.
#   scripts/configurer-essais.sh <build folder> [more cmake options]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:?dossier de construction}
shift
# shellcheck source=scripts/options-construction.sh
source scripts/options-construction.sh
cmake -S . -B "$BUILD_DIR" "${OPTIONS_CONSTRUCTION[@]}" -DCMAKE_BUILD_TYPE=Sanitaire \
  -DORV_SANITIZE=ON -DORV_FUZZ=ON -DORV_BENCH_SANITAIRE=ON -DORV_WERROR=ON "$@"
