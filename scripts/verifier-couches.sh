#!/usr/bin/env bash
# Checks the include graph of the sources against the layers the build declares.
# - Top folders: the root CMakeLists.txt lists them bottom first (ORV_DOSSIERS); a folder includes
#   only platform/, itself and the folders before it in that list.
# - Layers: a folder whose CMakeLists.txt sets a list ORV_COUCHES_<NAME> (bottom first) has its
#   sub-folders as layers; a layer includes only itself and the layers under it, never a layer above
#   it nor the folder's root (its start-up declarations), which sits above every layer. Sub-folders
#   that use one another make one layer, written with "+" between them ("windows+crypto").
# Tests (any tests/ folder) and test-only helpers (essais/ folders) sit above everything and are not
# checked, nor are benchmarks, fuzz targets and the build's own programs (bench/, fuzz/, tools/).
# Prints each wrong include as "file:line: include" and fails when there is one. Before checking the
# sources, it checks itself on a small tree with planted wrong includes, and fails if it misses one.
#
#     scripts/verifier-couches.sh
set -euo pipefail
depot=$(cd "$(dirname "$0")/.." && pwd)

motif_grep='^[[:space:]]*#[[:space:]]*include[[:space:]]*"'
# Matched in the shell rather than by a command a line: the folders hold thousands of includes.
motif_include='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)"'

# liste_cmake <file> <variable>: the words of the first set(<variable>...) of a CMakeLists.txt.
liste_cmake() {
  [ -f "$1" ] || return 0
  awk -v debut="set($2" 'index($0, debut) == 1 { dans = 1 } dans { print; if (index($0, ")")) exit }' "$1" |
    sed -E "s/set\($2[A-Z_]*//; s/[()]//g" | tr -s ' \t' '\n' | sed '/^$/d'
}

# verifier <root>: checks the tree at <root>; prints the wrong includes, then one summary line on
# standard error; fails when there is one.
verifier() {
  cd "$1"
  local -a dossiers
  mapfile -t dossiers < <(liste_cmake CMakeLists.txt ORV_DOSSIERS)
  if [ ${#dossiers[@]} -eq 0 ]; then
    echo "verifier-couches: no folder list (ORV_DOSSIERS) in $1/CMakeLists.txt" >&2
    return 2
  fi
  local -A rang_dossier=()
  local i
  for i in "${!dossiers[@]}"; do rang_dossier[${dossiers[$i]}]=$i; done

  local erreurs=0 dossier sous couche groupe nom fichier ligne texte cible haut relatif autre
  local -a couches resume=()
  for dossier in "${dossiers[@]}"; do
    [ -d "$dossier" ] || continue
    mapfile -t couches < <(liste_cmake "$dossier/CMakeLists.txt" ORV_COUCHES_)
    local -A rang=()
    for i in "${!couches[@]}"; do
      for nom in ${couches[$i]//+/ }; do rang[$nom]=$i; done
    done
    if [ ${#couches[@]} -gt 0 ]; then
      resume+=("$dossier (${couches[*]})")
      for sous in "$dossier"/*/; do
        nom=$(basename "$sous")
        [ "$nom" = tests ] || [ "$nom" = essais ] && continue
        if [ -z "${rang[$nom]+x}" ]; then
          echo "$dossier/$nom: a sub-folder that is no layer (add it to the layer list of $dossier/CMakeLists.txt)"
          erreurs=$((erreurs + 1))
        fi
      done
    fi
    while IFS=: read -r fichier ligne texte; do
      [[ $texte =~ $motif_include ]] || continue
      cible=${BASH_REMATCH[1]}
      # A header of the file's own folder, or of a library outside the project.
      [[ $cible == */* ]] || continue
      haut=${cible%%/*}
      [ -n "${rang_dossier[$haut]+x}" ] || continue
      if [ "$haut" != "$dossier" ]; then
        if [ "$haut" != platform ] && [ "${rang_dossier[$haut]}" -gt "${rang_dossier[$dossier]}" ]; then
          echo "$fichier:$ligne: $dossier includes \"$cible\" (a folder above it)"
          erreurs=$((erreurs + 1))
        fi
        continue
      fi
      [ ${#couches[@]} -gt 0 ] || continue
      relatif=${fichier#"$dossier"/}
      # The folder's root sits above every layer.
      [[ $relatif == */* ]] || continue
      couche=${relatif%%/*}
      [ -n "${rang[$couche]+x}" ] || continue
      relatif=${cible#"$dossier"/}
      if [[ $relatif == */* ]]; then autre=${relatif%%/*}; else autre=.; fi
      if [ "$autre" = . ]; then
        echo "$fichier:$ligne: $dossier/$couche includes \"$cible\" (the folder's root)"
        erreurs=$((erreurs + 1))
      elif [ -z "${rang[$autre]+x}" ] || [ "${rang[$autre]}" -gt "${rang[$couche]}" ]; then
        echo "$fichier:$ligne: $dossier/$couche includes \"$cible\" (a layer above it)"
        erreurs=$((erreurs + 1))
      fi
    done < <(grep -rnE --include='*.h' --include='*.cpp' --exclude-dir=tests --exclude-dir=essais "$motif_grep" \
      "$dossier" || true)
    unset rang
  done

  if [ "$erreurs" -gt 0 ]; then
    echo "verifier-couches: $erreurs include(s) against the layers" >&2
    return 1
  fi
  echo "verifier-couches: folders in order: ${dossiers[*]}; layers in order: ${resume[*]}" >&2
}

# The check on a tree of the real build files and three planted sources: a folder including one
# above it, a layer including one above it, and a right file, which must pass.
auto_controle() {
  local essai sortie code=0
  essai=$(mktemp -d)
  trap 'rm -rf "$essai"' RETURN
  cp "$depot/CMakeLists.txt" "$essai/"
  local dossier
  for dossier in $(liste_cmake "$depot/CMakeLists.txt" ORV_DOSSIERS); do
    if [ -f "$depot/$dossier/CMakeLists.txt" ]; then
      mkdir -p "$essai/$dossier" && cp "$depot/$dossier/CMakeLists.txt" "$essai/$dossier/"
    fi
  done
  mkdir -p "$essai/mail" "$essai/ui/inputs" "$essai/shell/noyau"
  printf '#pragma once\n#include "shell/noyau/ApplicationKerbel.h"\n' > "$essai/mail/Plante.h"
  printf '#include "ui/inputs/Plante.h"\n\n#include "ui/menus/KBPopupMenu.h"\n' > "$essai/ui/inputs/Plante.cpp"
  printf '#include "mail/Plante.h"\n#include "shell/noyau/Bon.h"\n#include "platform/rtl/String.h"\n' \
    > "$essai/shell/noyau/Bon.cpp"
  sortie=$( (verifier "$essai") 2>&1) || code=$?
  if [ "$code" -ne 1 ] || [ "$(grep -c ': .* includes "' <<<"$sortie")" -ne 2 ] ||
     ! grep -q '^mail/Plante.h:2: mail includes "shell/noyau/ApplicationKerbel.h"' <<<"$sortie" ||
     ! grep -q '^ui/inputs/Plante.cpp:3: ui/inputs includes "ui/menus/KBPopupMenu.h"' <<<"$sortie"; then
    echo "verifier-couches: the check no longer finds the planted wrong includes (exit $code):" >&2
    echo "$sortie" >&2
    return 3
  fi
}

auto_controle
verifier "$depot"
