#!/usr/bin/env bash
# The lines a change adds or modifies are laid out as .clang-format says (files left as they are
# elsewhere). The change: everything since the last commit that passed CI on this machine (kept by
# .ci/run in CI_STATE), or the last commit alone when none is known.
#
#   scripts/verifier-format.sh [base]        # a base commit given replaces the recorded one
#   git clang-format-14 <base>               # lays out one's own changed lines
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/base-changement.sh "${1:-}"

sortie=$(git clang-format-14 --binary clang-format-14 --diff --extensions c,cc,cpp,cxx,h,hpp "$base" -- 2>&1 || true)
case "$sortie" in
  "" | *"no modified files to format"* | *"did not modify any files"*)
    echo "Layout: the lines changed since ${base:0:12} follow .clang-format."
    exit 0 ;;
esac
echo "$sortie"
echo "Lines changed since ${base:0:12} do not follow .clang-format: run git clang-format-14 ${base:0:12}"
exit 1
