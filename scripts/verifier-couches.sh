#!/usr/bin/env bash
# Checks the include graph of the folders whose sub-folders are layers (foundation/, app/, database/, users/,
# administration/, ui/, lists/, printing/, import_export/, app/console/): a layer includes only itself, the layers under it, platform/ and
# the folders below its own; never a layer above it, the folder's root (its start-up declarations) or a later
# folder. The order of a folder's layers is the one its CMakeLists.txt builds (ORV_COUCHES_FONDATION,
# ORV_COUCHES_APP, ORV_COUCHES_BASE_DONNEES, ORV_COUCHES_UTILISATEURS, ORV_COUCHES_ADMINISTRATION,
# ORV_COUCHES_UI, ORV_COUCHES_LISTES, ORV_COUCHES_IMPRESSION, ORV_COUCHES_IMPORT_EXPORT, ORV_COUCHES_CONSOLE), bottom first. Tests (<layer>/tests/, and
# lists/essais/) sit above everything and are not checked. app/console/ is a folder of its own above every
# other one, not a layer of app/: a folder that has app/ below it sees only app/'s own layers.
# Prints each wrong include as "file:line: include" and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

erreurs=0
resume=()
# Matched in the shell rather than by a command a line: the folders hold thousands of includes.
motif_include='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)"'

# verifier_dossier <folder> <layer list variable> <folders below it...>
verifier_dossier() {
  local dossier_racine=$1 variable=$2
  shift 2
  local dessous=("$@")
  local -a couches
  mapfile -t couches < <(
    awk -v debut="set($variable" 'index($0, debut) == 1 { dans = 1 } dans { print; if (index($0, ")")) exit }' \
      "$dossier_racine/CMakeLists.txt" |
      sed "s/set($variable//; s/[()]//g" | tr -s ' \t' '\n' | sed '/^$/d')
  if [ ${#couches[@]} -eq 0 ]; then
    echo "verifier-couches: no layer list ($variable) in $dossier_racine/CMakeLists.txt" >&2
    exit 2
  fi

  local -A rang=()
  local i
  for i in "${!couches[@]}"; do rang[${couches[$i]}]=$i; done

  local dossier couche fichier ligne texte cible autre bas permis
  for dossier in "$dossier_racine"/*/; do
    couche=$(basename "$dossier")
    [ "$couche" = tests ] && continue
    # Test-only fakes (lists/essais/) sit above every layer, as the tests do.
    [ "$couche" = essais ] && continue
    [ "$dossier_racine/$couche" = app/console ] && continue
    if [ -z "${rang[$couche]+x}" ]; then
      echo "$dossier_racine/$couche: a sub-folder that is no layer (add it to $variable)"
      erreurs=$((erreurs + 1))
      continue
    fi
    while IFS=: read -r fichier ligne texte; do
      [[ $texte =~ $motif_include ]] && cible=${BASH_REMATCH[1]} || cible=$texte
      permis=false
      case "$cible" in
        platform/*) permis=true ;;
        "$dossier_racine"/*/*)
          autre=${cible#"$dossier_racine"/}
          autre=${autre%%/*}
          if [ -n "${rang[$autre]+x}" ] && [ "${rang[$autre]}" -le "${rang[$couche]}" ]; then permis=true; fi
          ;;
        *)
          for bas in "${dessous[@]}"; do
            [[ "$cible" == "$bas"/* ]] && permis=true
          done
          # app/console/ stands above every other folder: app/ below a folder means its low chain.
          if [[ "$cible" == app/console/* && "$dossier_racine" != app/console ]]; then permis=false; fi
          ;;
      esac
      $permis && continue
      echo "$fichier:$ligne: $couche includes \"$cible\""
      erreurs=$((erreurs + 1))
    done < <(grep -rnE --include='*.h' --include='*.cpp' --exclude-dir=tests '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$dossier" || true)
  done
  resume+=("$dossier_racine (${couches[*]})")
}

verifier_dossier foundation ORV_COUCHES_FONDATION
if [ -f app/CMakeLists.txt ]; then
  verifier_dossier app ORV_COUCHES_APP foundation system comm
fi
if [ -f database/CMakeLists.txt ]; then
  verifier_dossier database ORV_COUCHES_BASE_DONNEES foundation system comm
fi
if [ -f users/CMakeLists.txt ]; then
  verifier_dossier users ORV_COUCHES_UTILISATEURS foundation system comm database
fi
if [ -f administration/CMakeLists.txt ]; then
  verifier_dossier administration ORV_COUCHES_ADMINISTRATION foundation system comm database users app
fi
if [ -f ui/CMakeLists.txt ]; then
  verifier_dossier ui ORV_COUCHES_UI foundation system comm database users administration mail
fi
if [ -f lists/CMakeLists.txt ]; then
  verifier_dossier lists ORV_COUCHES_LISTES foundation system comm database users administration mail ui
fi
if [ -f import_export/CMakeLists.txt ]; then
  verifier_dossier import_export ORV_COUCHES_IMPORT_EXPORT foundation system comm app database users administration mail \
    ui lists printing screens
fi

if [ -f printing/CMakeLists.txt ]; then
  verifier_dossier printing ORV_COUCHES_IMPRESSION foundation system comm app database users administration mail ui lists
fi

if [ -f app/console/CMakeLists.txt ]; then
  verifier_dossier app/console ORV_COUCHES_CONSOLE foundation system comm app database users administration mail ui
fi

if [ "$erreurs" -gt 0 ]; then
  echo "verifier-couches: $erreurs include(s) against the layers" >&2
  exit 1
fi
echo "verifier-couches: layers in order: ${resume[*]}"
