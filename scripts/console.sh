#!/usr/bin/env bash
# Sets up the machine, builds what the console needs (the program, with its fonts, pictures and texts
# built in) and starts it; the arguments go to the console. A second run rebuilds only what changed.
# The build folder is build-console (BUILD_DIR to change it); JOBS sets the number of compilations at
# once (the processors' count by default).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-console}
JOBS=${JOBS:-$(nproc)}

echo "== Installation des paquets nécessaires (scripts/setup.sh)"
bash scripts/setup.sh

# shellcheck source=scripts/options-construction.sh
source scripts/options-construction.sh
options=("${OPTIONS_CONSTRUCTION[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo)
# Configured again only when the options changed: the build itself runs CMake again when a build
# file changed.
if [ ! -f "$BUILD_DIR/build.ninja" ] || [ "$(cat "$BUILD_DIR/options-console" 2>/dev/null)" != "${options[*]}" ]; then
  echo "== Configuration de la construction ($BUILD_DIR)"
  cmake -S . -B "$BUILD_DIR" "${options[@]}"
  echo "${options[*]}" > "$BUILD_DIR/options-console"
fi

echo "== Construction de la console ($JOBS compilations à la fois ; la première prend du temps, voir README.md)"
debut=$(date +%s)
# Ninja prints one line per step, "[done/total]" first.
cmake --build "$BUILD_DIR" --target orvalis-console --parallel "$JOBS"
echo "== Console construite en $(( $(date +%s) - debut )) s"

if [ ! -x "$BUILD_DIR/app/orvalis-console" ]; then
  echo "La console ne démarre pas : l'application n'est pas construite." >&2
  exit 1
fi
echo "== Démarrage de la console ($BUILD_DIR/app/orvalis-console)"
exec "$BUILD_DIR/app/orvalis-console" "$@"
