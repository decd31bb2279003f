#!/usr/bin/env bash
# CI's check of what the sanitizer build cannot see, cheap enough for a 2-core machine:
# - the plain configuration (CMake's defaults with clang: precompiled headers on, RelWithDebInfo): one
#   unit of each kind that reuses another target's precompiled header compiles over it
#   (scripts/verifier-entetes-precompilees.py);
# - the console's own configuration (scripts/console.sh's options, no sanitizer): the platform's tests
#   build and pass there. Its allocator hands a freed block back at once, where the sanitizers' keeps
#   it aside: a list that takes a new object for a freed one at the same address fails here. The
#   folder is the same in every clone, so that the compiler cache serves it.
#   scripts/verifier-configuration-console.sh [jobs]
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${1:-$(nproc)}

mkdir -p build-simple build-console-ci
CC=clang CXX=clang++ cmake -S . -B build-simple -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > build-simple/configuration.log
python3 scripts/verifier-entetes-precompilees.py build-simple --jobs "$JOBS"

# shellcheck source=scripts/options-construction.sh
source scripts/options-construction.sh
cmake -S . -B build-console-ci "${OPTIONS_CONSTRUCTION[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  > build-console-ci/configuration.log
cmake --build build-console-ci --target platform_tests --parallel "$JOBS"
build-console-ci/platform/platform_tests --gtest_brief=1
