#!/usr/bin/env python3
"""Checks, in a configured build folder, that every unit reusing another target's precompiled header
can load it: clang refuses a header precompiled with other options than the unit's ("is pie differs
in PCH file vs. current file"), and the sanitizer build, which has none, never sees it.

The headers reused are built (nothing else), then each unit's own compile command, on an empty
source instead of its files, loads its header and stops there: the options that clang compares are
the command's, so a refusal shows as it would in the build, for a fraction of a second a unit.

    scripts/verifier-entetes-precompilees.py <build folder> [--jobs N]

Fails (status 1) when a unit cannot load its header, 2 when the folder has no unit reusing one
(configured without them).
"""
import argparse
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

# Options whose value follows them, dropped with it: the output and its dependency file.
OPTIONS_SORTIE = {"-o", "-MT", "-MF", "-MQ"}


def entete_reutilise(arguments):
    """The precompiled header a unit loads, or None."""
    for i in range(len(arguments) - 3):
        if arguments[i:i + 3] == ["-Xclang", "-include-pch", "-Xclang"]:
            return arguments[i + 3]
    return None


def cible_de(chemin):
    """The target whose CMakeFiles folder holds a path ("<target>.dir")."""
    trouve = re.search(r"/([^/]+)\.dir/", chemin)
    return trouve.group(1) if trouve else None


def commande_sur(arguments, fichier, vide):
    """The unit's command, without launcher, output or dependency file, on the empty source."""
    while arguments and (arguments[0] == "env" or "=" in arguments[0] or
                         os.path.basename(arguments[0]) == "ccache"):
        arguments = arguments[1:]
    retenus = []
    saut = False
    for argument in arguments:
        if saut:
            saut = False
        elif argument in OPTIONS_SORTIE:
            saut = True
        elif argument in ("-MD", "-MMD", "-c"):
            pass
        elif argument == fichier:
            retenus.append(vide)
        else:
            retenus.append(argument)
    return retenus + ["-fsyntax-only"]


def main():
    analyse = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    analyse.add_argument("dossier")
    analyse.add_argument("--jobs", type=int, default=2)
    options = analyse.parse_args()
    dossier = os.path.abspath(options.dossier)

    with open(os.path.join(dossier, "compile_commands.json"), encoding="utf-8") as f:
        commandes = json.load(f)
    unites = []
    for commande in commandes:
        arguments = shlex.split(commande["command"])
        entete = entete_reutilise(arguments)
        if not entete or "-emit-pch" in arguments or "-o" not in arguments:
            continue
        sortie = arguments[arguments.index("-o") + 1]
        # A target's own header is compiled with its own options.
        if cible_de(entete) != cible_de(sortie):
            unites.append((commande, arguments, entete, sortie))
    if not unites:
        print(f"{options.dossier}: aucune unité ne reprend l'en-tête précompilé d'une autre cible "
              "(configuré sans en-têtes précompilés ?)", file=sys.stderr)
        return 2

    entetes = sorted({os.path.relpath(entete, dossier) for _, _, entete, _ in unites})
    if subprocess.run(["ninja", "-C", dossier, f"-j{options.jobs}", *entetes], check=False).returncode != 0:
        print("Un en-tête précompilé ne se construit pas.", file=sys.stderr)
        return 1

    with tempfile.TemporaryDirectory() as temporaire:
        vide = os.path.join(temporaire, "vide.cpp")
        open(vide, "w", encoding="utf-8").close()

        def essayer(unite):
            commande, arguments, entete, sortie = unite
            resultat = subprocess.run(commande_sur(arguments, commande["file"], vide), cwd=commande["directory"],
                                      capture_output=True, text=True, check=False)
            return unite, resultat

        refusees = 0
        with ThreadPoolExecutor(options.jobs) as executeur:
            for (commande, _, entete, sortie), resultat in executeur.map(essayer, unites):
                if resultat.returncode != 0:
                    refusees += 1
                    print(f"{sortie}: refuse l'en-tête de {cible_de(entete)}\n{resultat.stderr.strip()}",
                          file=sys.stderr)
    cibles = {cible_de(sortie) for _, _, _, sortie in unites}
    if refusees:
        print(f"{refusees} unité(s) sur {len(unites)} ne chargent pas l'en-tête précompilé qu'elles reprennent.",
              file=sys.stderr)
        return 1
    print(f"{len(unites)} unités de {len(cibles)} cibles chargent les en-têtes précompilés qu'elles reprennent "
          f"({', '.join(cible_de(e) for e in entetes)}).")
    return 0


if __name__ == "__main__":
    sys.exit(main())
