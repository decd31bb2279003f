#!/usr/bin/env bash
# Configures the one test build: clang, AddressSanitizer and UndefinedBehaviorSanitizer at -O1 with line
# tables, warnings as errors, every target (windows' tests, benchmarks, test peers, fuzz targets).
# The README's test command, CI's fuzzing and the developers' builds use it, so that they share the
# compiler cache.
#   scripts/configurer-essais.sh <build folder> [more cmake options]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:?dossier de construction}
shift
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Sanitaire \
  -DORV_SANITIZE=ON -DORV_FUZZ=ON -DORV_GUI=ON -DORV_BENCH=ON -DORV_BENCH_SANITAIRE=ON -DORV_PCH=OFF \
  -DORV_WERROR=ON "$@"
