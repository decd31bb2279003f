# Sourced by the checks of changed lines: sets `base` to the commit a change is measured from, namely
# the one given as first argument, else the last commit that passed CI on this machine (kept by
# .ci/run in CI_STATE) when it is an ancestor of HEAD, else the parent of HEAD.
ETAT=${CI_STATE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvalis/ci}
base=${1:-}
if [ -z "$base" ] && [ -f "$ETAT/dernier-vert" ]; then
  candidat=$(cat "$ETAT/dernier-vert")
  if git merge-base --is-ancestor "$candidat" HEAD 2>/dev/null; then base=$candidat; fi
fi
if [ -z "$base" ]; then
  base=$(git rev-parse --verify -q HEAD~1 || git hash-object -t tree /dev/null)
fi
