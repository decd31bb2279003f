#!/usr/bin/env bash
# Builds the fuzz targets of the test build (folder given as argument, build-fuzz by default; the
# README's command makes the same build in build/, which CI passes), then runs
# every fuzz target on its corpus for FUZZ_SECONDS seconds (30 by default), several at a time (up to
# FUZZ_JOBS, the number of processors by default). Fails when a target crashes, leaks, times out or
# allocates beyond the limit; prints each target's executions and coverage.
#
#   scripts/fuzz.sh                          # 30 s per target
#   FUZZ_SECONDS=600 FUZZ_JOBS=4 scripts/fuzz.sh build-fuzz
#   FUZZ_SKIP_UNCHANGED=1 scripts/fuzz.sh     # as CI does
#
# Inputs found along the way are kept for the next runs, of every clone of this machine, in
# FUZZ_STATE (~/.cache/orvalis/fuzz by default) under corpus/<target>/. With FUZZ_SKIP_UNCHANGED=1,
# a target whose fingerprint (scripts/empreintes-fuzz.py: its sources, headers, flags, starting
# corpus and dictionary) is that of a clean run of at least as long on this machine is not run
# again. The same goes for a target whose fingerprint stands in fuzz/empreintes-propres.txt, the
# record of clean runs kept with the sources: every run rewrites it with the targets that are clean
# at their current fingerprint, and committing it spares a fresh machine the fuzzing of readers
# nobody changed since. A failing input is saved as <build>/fuzz/artefacts/<target>-crash-… (or leak-, timeout-,
# oom-) and replays with <build>/fuzz/fuzz_<target> <file>.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

BUILD_DIR=${1:-build-fuzz}
SECONDES=${FUZZ_SECONDS:-30}
TACHES=${FUZZ_JOBS:-$(nproc)}
ETAT=${FUZZ_STATE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvalis/fuzz}
RELEVE=fuzz/empreintes-propres.txt
# A corpus kept from run to run is reduced to the inputs that matter past this many files.
CORPUS_MAX=4000

# The test build carries the fuzz targets: a folder the README's command built is used as it is.
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  bash scripts/configurer-essais.sh "$BUILD_DIR" > /dev/null
fi
cmake --build "$BUILD_DIR" --parallel "${BUILD_JOBS:-$(nproc)}"

FUZZ="$BUILD_DIR/fuzz"
mkdir -p "$ETAT/corpus" "$ETAT/empreintes" "$FUZZ/artefacts" "$FUZZ/journaux"
export UBSAN_OPTIONS=print_stacktrace=1

lancer() {
  local nom=$1
  local options=(-max_total_time="$SECONDES" -rss_limit_mb=2048 -malloc_limit_mb=1024 -timeout=10
                 -print_final_stats=1 -artifact_prefix="$FUZZ/artefacts/$nom-")
  [ -f "fuzz/dictionnaires/$nom.dict" ] && options+=(-dict="fuzz/dictionnaires/$nom.dict")
  local corpus="$ETAT/corpus/$nom"
  mkdir -p "$corpus" "$FUZZ/corpus/$nom"
  if "$FUZZ/fuzz_$nom" "${options[@]}" "$corpus" "$FUZZ/corpus/$nom" \
      > "$FUZZ/journaux/$nom.log" 2>&1; then
    echo ok > "$FUZZ/journaux/$nom.etat"
    if [ -n "${empreintes[$nom]:-}" ]; then
      echo "${empreintes[$nom]} $SECONDES" > "$ETAT/empreintes/$nom.$$"
      mv "$ETAT/empreintes/$nom.$$" "$ETAT/empreintes/$nom"
    fi
    if [ "$(find "$corpus" -type f | wc -l)" -gt "$CORPUS_MAX" ]; then
      rm -rf "$corpus.reduit.$$" && mkdir "$corpus.reduit.$$"
      if "$FUZZ/fuzz_$nom" -merge=1 -rss_limit_mb=2048 -malloc_limit_mb=1024 -timeout=10 \
          "$corpus.reduit.$$" "$corpus" >> "$FUZZ/journaux/$nom.log" 2>&1; then
        rm -rf "$corpus" && mv "$corpus.reduit.$$" "$corpus"
      else
        rm -rf "$corpus.reduit.$$"
      fi
    fi
  else
    echo "ÉCHEC (code $?)" > "$FUZZ/journaux/$nom.etat"
  fi
}

declare -A empreintes=()
while read -r nom empreinte; do
  empreintes[$nom]=$empreinte
done < <(python3 scripts/empreintes-fuzz.py "$BUILD_DIR")

# Clean runs recorded with the sources: name, fingerprint, seconds.
declare -A releve=()
if [ -f "$RELEVE" ]; then
  while read -r nom empreinte secondes; do
    [ -n "${nom:-}" ] && [ "${nom:0:1}" != "#" ] && releve[$nom]="$empreinte $secondes"
  done < "$RELEVE"
fi

# propre <name> <fingerprint seconds>: whether that record is a clean run of the target as it is now.
propre() {
  local empreinte secondes
  read -r empreinte secondes <<< "$2"
  [ -n "${empreintes[$1]:-}" ] && [ "$empreinte" = "${empreintes[$1]}" ] && [ "${secondes:-0}" -ge "$SECONDES" ]
}

cibles=()
inchangees=()
for programme in "$FUZZ"/fuzz_*; do
  [ -x "$programme" ] || continue
  nom=${programme##*/fuzz_}
  if [ "${FUZZ_SKIP_UNCHANGED:-0}" = 1 ]; then
    if { [ -f "$ETAT/empreintes/$nom" ] && propre "$nom" "$(cat "$ETAT/empreintes/$nom")"; } ||
       propre "$nom" "${releve[$nom]:-}"; then
      inchangees+=("$nom")
      continue
    fi
  fi
  cibles+=("$nom")
done
if [ "${#inchangees[@]}" -gt 0 ]; then
  echo "=== Unchanged since a clean run of ${SECONDES} s or more (this machine or $RELEVE), not run again:" \
       "${inchangees[*]} ==="
fi
echo "=== Fuzzing ${#cibles[@]} targets, ${SECONDES} s each, ${TACHES} at a time ==="
rm -f "$FUZZ"/journaux/*.etat
for nom in "${cibles[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$TACHES" ]; do wait -n || true; done
  lancer "$nom" &
done
wait

echec=0
printf '%-32s %14s %8s %8s  %s\n' target executions cov ft result
for nom in "${cibles[@]}"; do
  journal="$FUZZ/journaux/$nom.log"
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$journal" | tail -1)
  couverture=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$journal" | tail -1 || true)
  etat=$(cat "$FUZZ/journaux/$nom.etat" 2>/dev/null || echo "ÉCHEC (no result)")
  printf '%-32s %14s %8s %8s  %s\n' "$nom" "${executions:-?}" \
    "$(awk '{print $2}' <<< "$couverture")" "$(awk '{print $4}' <<< "$couverture")" "$etat"
  if [ "$etat" != ok ]; then
    echec=1
    echo "--- $journal (end) ---"
    tail -40 "$journal"
  else
    [ -n "${empreintes[$nom]:-}" ] && releve[$nom]="${empreintes[$nom]} $SECONDES"
  fi
done

# The record keeps the targets that exist and are clean at their current fingerprint (a longer run
# recorded before is kept as it is).
{
  echo "# Clean fuzzing runs: target, fingerprint (scripts/empreintes-fuzz.py), seconds. Written by scripts/fuzz.sh."
  for nom in $(printf '%s\n' "${!empreintes[@]}" | sort); do
    if [ -n "${releve[$nom]:-}" ] && propre "$nom" "${releve[$nom]}"; then
      echo "$nom ${releve[$nom]}"
    elif [ -f "$ETAT/empreintes/$nom" ] && propre "$nom" "$(cat "$ETAT/empreintes/$nom")"; then
      echo "$nom $(cat "$ETAT/empreintes/$nom")"
    fi
  done
} > "$RELEVE.$$"
mv "$RELEVE.$$" "$RELEVE"
exit $echec
