#!/usr/bin/env python3
"""Where compile time goes, from the JSON files clang writes with -ftime-trace.

Usage: profil-compilation.py <build folder> [--haut N]

Configure a clang build with CMAKE_CXX_FLAGS=-ftime-trace (and CCACHE_DISABLE=1 while building, so
that every unit is compiled), build it, then run this on the build folder. It prints:
- per unit: total, front end (parsing and instantiation) and back end (optimisation, code);
- per header: the parse time it costs summed over every unit that includes it (a header's time holds
  the headers it includes), with the number of units;
- per template: instantiation time summed over the units, with the number of instantiations;
- the front end's and back end's sums.
"""
import argparse
import collections
import json
import os
import sys


def lire(chemin):
    try:
        with open(chemin, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def principal():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("dossier")
    p.add_argument("--haut", type=int, default=30, help="lines per table")
    args = p.parse_args()

    unites = []  # (total, frontend, backend, name)
    entetes = collections.defaultdict(lambda: [0.0, 0])  # header -> [us, units]
    modeles = collections.defaultdict(lambda: [0.0, 0])  # template -> [us, count]
    fonctions = collections.defaultdict(lambda: [0.0, 0])  # optimised function -> [us, count]
    for racine, _, fichiers in os.walk(args.dossier):
        for nom in fichiers:
            if not nom.endswith(".json") or not (".cpp." in nom or ".cxx." in nom or ".hxx." in nom):
                continue
            donnees = lire(os.path.join(racine, nom))
            if not isinstance(donnees, dict) or "traceEvents" not in donnees:
                continue
            evts = [e for e in donnees["traceEvents"] if e.get("ph") == "X"]
            # clang sums each kind of event of a unit in one "Total <kind>" event.
            totaux = {e["name"][6:]: e["dur"] for e in evts if e["name"].startswith("Total ")}
            unites.append((totaux.get("ExecuteCompiler", 0), totaux.get("Frontend", 0), totaux.get("Backend", 0),
                           os.path.relpath(os.path.join(racine, nom), args.dossier)))
            # Nested "Source" events: count a header once per unit, at its outermost inclusion.
            vus = {}
            for e in evts:
                detail = e.get("args", {}).get("detail", "")
                if e["name"] == "Source":
                    vus[detail] = vus.get(detail, 0) + e["dur"]
                elif e["name"] in ("InstantiateClass", "InstantiateFunction"):
                    cle = detail.split("<", 1)[0] + "<>" if "<" in detail else detail
                    modeles[cle][0] += e["dur"]
                    modeles[cle][1] += 1
                elif e["name"] == "OptFunction":
                    fonctions[detail][0] += e["dur"]
                    fonctions[detail][1] += 1
            for entete, duree in vus.items():
                entetes[entete][0] += duree
                entetes[entete][1] += 1
    if not unites:
        sys.exit("no -ftime-trace JSON file under " + args.dossier)

    def s(us):
        return us / 1e6

    n = args.haut
    print(f"{len(unites)} units: total {s(sum(u[0] for u in unites)):.1f} s, front end "
          f"{s(sum(u[1] for u in unites)):.1f} s, back end {s(sum(u[2] for u in unites)):.1f} s\n")
    print("Units by total (s: total front back)")
    for t, f, b, nom in sorted(unites, reverse=True)[:n]:
        print(f"{s(t):8.1f} {s(f):8.1f} {s(b):8.1f}  {nom}")
    print("\nHeaders by parse time summed over units (s, units)")
    for entete, (us, k) in sorted(entetes.items(), key=lambda x: -x[1][0])[:n]:
        print(f"{s(us):8.1f} {k:5d}  {entete}")
    print("\nTemplates by instantiation time summed over units (s, instantiations)")
    for m, (us, k) in sorted(modeles.items(), key=lambda x: -x[1][0])[:n]:
        print(f"{s(us):8.1f} {k:6d}  {m[:150]}")
    print("\nFunctions by optimisation time summed over units (s, units)")
    for m, (us, k) in sorted(fonctions.items(), key=lambda x: -x[1][0])[:n]:
        print(f"{s(us):8.1f} {k:6d}  {m[:150]}")


if __name__ == "__main__":
    principal()
