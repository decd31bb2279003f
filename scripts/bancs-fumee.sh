#!/usr/bin/env bash
# Runs each benchmark of a build folder once, at its smallest size (the first of its arguments), for a
# handful of iterations: it proves that every benchmark still runs and that the checks it makes of its
# two sides' answers hold (a benchmark whose sides disagree stops with an error). The figures of such a
# run mean nothing and are not judged.
#   scripts/bancs-fumee.sh build
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}
shopt -s nullglob
programmes=("$BUILD_DIR"/bench/bench_*)
if [ ${#programmes[@]} -eq 0 ]; then
  echo "Aucun banc d'essai dans $BUILD_DIR/bench." >&2
  exit 1
fi
# The base benchmarks take their number of persons from the environment (a million by default).
export ORV_BANC_PERSONNES=${ORV_BANC_PERSONNES:-1000}
# The B-tree benchmarks take their number of keys from it (a million by default).
export ORV_BANC_CLES=${ORV_BANC_CLES:-10000}
export ORV_BANC_FUMEE=1
echec=0
for programme in "${programmes[@]}"; do
  [ -x "$programme" ] || continue
  # The smallest size of each benchmark family: the instance whose arguments are smallest.
  filtre=$("$programme" --benchmark_list_tests=true | /usr/bin/python3 -c '
import re, sys
familles = {}
for ligne in sys.stdin:
    nom = ligne.strip()
    if not nom:
        continue
    parties = nom.split("/")
    taille = tuple(int(p) for p in parties[1:] if p.lstrip("-").isdigit())
    if parties[0] not in familles or taille < familles[parties[0]][0]:
        familles[parties[0]] = (taille, nom)
choisis = ["^" + re.escape(nom) + "$" for _, nom in familles.values()]
print("|".join(choisis))')
  [ -n "$filtre" ] || continue
  debut=$(date +%s)
  if "$programme" --benchmark_filter="$filtre" --benchmark_min_time=0.000001 \
      --benchmark_format=console > "$programme.fumee.log" 2>&1; then
    echo "$(basename "$programme"): ok ($(( $(date +%s) - debut )) s)"
  else
    echo "$(basename "$programme"): ÉCHEC" >&2
    tail -30 "$programme.fumee.log" >&2
    echec=1
  fi
done
exit $echec
