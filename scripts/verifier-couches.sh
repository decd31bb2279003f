#!/usr/bin/env bash
# Checks the include graph of foundation/: a layer includes only itself, the
# layers under it and platform/; never a layer above it, the folder's root (its
# start-up declarations) or a later folder. The order of the layers is the one
# foundation/CMakeLists.txt builds (ORV_COUCHES_FONDATION), bottom first. Tests
# (<layer>/tests/) sit above everything and are not checked.
# Prints each wrong include as "file:line: include" and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t couches < <(
  sed -n '/^set(ORV_COUCHES_FONDATION/,/)/p' foundation/CMakeLists.txt |
    sed 's/set(ORV_COUCHES_FONDATION//; s/[()]//g' | tr -s ' \t' '\n' | sed '/^$/d')
if [ ${#couches[@]} -eq 0 ]; then
  echo "verifier-couches: no layer list (ORV_COUCHES_FONDATION) in foundation/CMakeLists.txt" >&2
  exit 2
fi

declare -A rang
for i in "${!couches[@]}"; do rang[${couches[$i]}]=$i; done

erreurs=0
for dossier in foundation/*/; do
  couche=$(basename "$dossier")
  [ "$couche" = tests ] && continue
  if [ -z "${rang[$couche]+x}" ]; then
    echo "foundation/$couche: a sub-folder that is no layer (add it to ORV_COUCHES_FONDATION)"
    erreurs=$((erreurs + 1))
    continue
  fi
  while IFS=: read -r fichier ligne texte; do
    cible=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<<"$texte")
    case "$cible" in
      platform/*) continue ;;
      foundation/*/*)
        autre=${cible#foundation/}
        autre=${autre%%/*}
        if [ -n "${rang[$autre]+x}" ] && [ "${rang[$autre]}" -le "${rang[$couche]}" ]; then continue; fi
        ;;
    esac
    echo "$fichier:$ligne: $couche includes \"$cible\""
    erreurs=$((erreurs + 1))
  done < <(grep -rnE --include='*.h' --include='*.cpp' --exclude-dir=tests '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$dossier" || true)
done

if [ "$erreurs" -gt 0 ]; then
  echo "verifier-couches: $erreurs include(s) against the layers (${couches[*]})" >&2
  exit 1
fi
echo "verifier-couches: foundation layers in order (${couches[*]})"
