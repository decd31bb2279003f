#!/usr/bin/env python3
"""Checks, in a configured build folder, that every unit reusing another target's precompiled header
compiles over it: clang refuses a header precompiled with other options than the unit's ("is pie
differs in PCH file vs. current file") and the sanitizer build, which has none, never sees it.

The units that reuse a header are grouped by their options (include folders, definitions and file
names aside) and the smallest unit of each group is compiled, with the headers it needs: a target
whose options differ from the others' is a group of its own. Cheap: a few units, not a build.

    scripts/verifier-entetes-precompilees.py <build folder> [--jobs N] [--liste]

--liste only prints the groups and the unit chosen for each. Fails (status 1) when a unit does not
compile, 2 when the folder has no unit reusing a header (configured without them).
"""
import argparse
import json
import os
import re
import shlex
import subprocess
import sys
from collections import defaultdict

# Options that do not make a unit's header differ from its carrier's.
OPTIONS_AVEC_VALEUR = {"-o", "-MT", "-MF", "-MQ", "-c", "-isystem", "-iquote", "-idirafter"}
PREFIXES_SANS_EFFET = ("-I", "-D", "-MD", "-MMD", "-W", "-fdiagnostics-color")


def entete_reutilise(arguments):
    """The precompiled header a unit loads, or None."""
    for i, argument in enumerate(arguments[:-2]):
        if argument == "-Xclang" and arguments[i + 1] == "-include-pch" and arguments[i + 2] == "-Xclang":
            return arguments[i + 3]
    return None


def signature(arguments, fichier):
    """The unit's options that count for a precompiled header, in order."""
    retenues = []
    saut = False
    for argument in arguments[1:]:
        if saut:
            saut = False
            continue
        if argument in OPTIONS_AVEC_VALEUR:
            saut = True
            continue
        if argument == fichier or argument.startswith(PREFIXES_SANS_EFFET):
            continue
        retenues.append(argument)
    return tuple(retenues)


def cible_de(chemin):
    """The target whose CMakeFiles folder holds a path ("<target>.dir")."""
    trouve = re.search(r"/([^/]+)\.dir/", chemin)
    return trouve.group(1) if trouve else None


def taille_unite(fichier):
    """What compiling a unit costs, about: the bytes of the files it includes from the build's units."""
    try:
        with open(fichier, encoding="utf-8") as f:
            texte = f.read()
    except OSError:
        return 0
    dossier = os.path.dirname(fichier)
    total = len(texte)
    for inclus in re.findall(r'^#include "([^"]+)"', texte, re.M):
        try:
            total += os.path.getsize(os.path.join(dossier, inclus))
        except OSError:
            pass
    return total


def main():
    analyse = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    analyse.add_argument("dossier")
    analyse.add_argument("--jobs", type=int, default=2)
    analyse.add_argument("--liste", action="store_true")
    options = analyse.parse_args()

    with open(os.path.join(options.dossier, "compile_commands.json"), encoding="utf-8") as f:
        commandes = json.load(f)
    groupes = defaultdict(list)
    for commande in commandes:
        arguments = shlex.split(commande["command"])
        entete = entete_reutilise(arguments)
        if not entete or "-emit-pch" in arguments:
            continue
        sortie = arguments[arguments.index("-o") + 1]
        # A target's own header is compiled with its own options.
        if cible_de(entete) == cible_de(sortie):
            continue
        groupes[(entete, signature(arguments, commande["file"]))].append((commande["file"], sortie))
    if not groupes:
        print(f"{options.dossier}: aucune unité ne reprend l'en-tête précompilé d'une autre cible "
              "(configuré sans en-têtes précompilés ?)", file=sys.stderr)
        return 2

    choisies = []
    for (entete, _), unites in sorted(groupes.items()):
        # A unit whose source the build writes needs the program that writes it: one that exists once
        # configured is taken first.
        fichier, sortie = min(unites, key=lambda u: (not os.path.exists(u[0]), taille_unite(u[0]), u[0]))
        choisies.append(sortie)
        cibles = sorted({cible_de(s) for _, s in unites})
        print(f"{cible_de(entete)}: {len(unites)} unité(s) de {', '.join(cibles)} -> {sortie}")
    if options.liste:
        return 0
    resultat = subprocess.run(["ninja", "-C", options.dossier, f"-j{options.jobs}", *choisies], check=False)
    if resultat.returncode != 0:
        print("Une unité ne se compile pas sur l'en-tête précompilé qu'elle reprend (voir ci-dessus).",
              file=sys.stderr)
        return 1
    print(f"{len(choisies)} unité(s) compilée(s) sur les en-têtes précompilés qu'elles reprennent.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
