#!/usr/bin/env bash
# Sets up the machine, builds the console and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build-console}
# The same compiler as the test build (scripts/test.sh), without the sanitizers.
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
if [ -x "$BUILD_DIR/app/orvalis-console" ]; then
  exec "$BUILD_DIR/app/orvalis-console" "$@"
fi
echo "La console ne démarre pas : l'application n'est pas construite."
exit 1
