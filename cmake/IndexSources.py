#!/usr/bin/env python3
"""Writes the source index of a program, which the developer tools' source locator reads.

    IndexSources.py <index file> <source root> <folder>...

The index has three parts, in the line forms the locator parses:
- "program <name>;" then "uses" and one line per unit: "  <Unit> in '<absolute path of Unit.cpp>',"
  (the last ending with ";");
- "classes" and one line per class or structure a unit's header declares: "  <Class> = <Unit>,";
- per unit, "unit <Unit>;", "interface" and a "uses" clause of the units its header includes,
  "implementation" and a "uses" clause of those its source includes, then "end.". Each clause holds
  a comment line per folder ("// ui/skin") before the units included from it, and ends with ";".
Test folders, test helpers and the folders of benchmarks and fuzz targets are left out.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
CLASSE = re.compile(r'^(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?([A-Za-z_]\w*)\b(?!.*;\s*$)')
EXCLUS = {"tests", "essais"}


def sources(racine, dossiers):
    unites = {}
    entetes = {}
    for dossier in dossiers:
        for chemin, sous, fichiers in os.walk(os.path.join(racine, dossier)):
            sous[:] = sorted(d for d in sous if d not in EXCLUS)
            for f in sorted(fichiers):
                nom, ext = os.path.splitext(f)
                complet = os.path.join(chemin, f)
                if ext == ".cpp":
                    unites.setdefault(nom, complet)
                elif ext == ".h":
                    entetes.setdefault(nom, complet)
    return unites, entetes


def lire(chemin):
    try:
        with open(chemin, encoding="utf-8", errors="replace") as f:
            return f.read().splitlines()
    except OSError:
        return []


def clause(lignes, unites, soi):
    """The included units of a file, grouped by folder in the order they come."""
    groupes = []
    for ligne in lignes:
        m = INCLUDE.match(ligne)
        if not m:
            continue
        inclus = m.group(1)
        nom = os.path.splitext(os.path.basename(inclus))[0]
        if nom == soi or nom not in unites:
            continue
        dossier = os.path.dirname(inclus) or "."
        if not groupes or groupes[-1][0] != dossier:
            groupes.append((dossier, []))
        if nom not in groupes[-1][1]:
            groupes[-1][1].append(nom)
    sortie = ["uses"]
    for dossier, noms in groupes:
        sortie.append("  // " + dossier)
        sortie.extend("  " + n + "," for n in noms)
    if len(sortie) > 1 and not sortie[-1].lstrip().startswith("//"):
        sortie[-1] = sortie[-1][:-1] + ";"
    else:
        sortie.append("  ;")
    return sortie


def main():
    sortie, racine, dossiers = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3:]
    unites, entetes = sources(racine, dossiers)
    programme = os.path.basename(os.path.splitext(sortie)[0])
    lignes = ["program " + programme + ";", "", "uses"]
    noms = sorted(unites, key=str.lower)
    for i, nom in enumerate(noms):
        lignes.append("  %s in '%s'%s" % (nom, unites[nom], ";" if i == len(noms) - 1 else ","))
    lignes += ["", "classes"]
    classes = []
    vues = set()
    for nom in noms:
        for ligne in lire(entetes.get(nom, "")):
            m = CLASSE.match(ligne)
            if m and m.group(1) not in vues:
                vues.add(m.group(1))
                classes.append("  %s = %s," % (m.group(1), nom))
    if classes:
        classes[-1] = classes[-1][:-1] + ";"
    lignes += classes + [""]
    for nom in noms:
        lignes += ["unit " + nom + ";", "interface"]
        lignes += clause(lire(entetes.get(nom, "")), unites, nom)
        lignes += ["implementation"]
        lignes += clause(lire(unites[nom]), unites, nom)
        lignes += ["end.", ""]
    temporaire = sortie + ".tmp"
    with open(temporaire, "w", encoding="utf-8") as f:
        f.write("\n".join(lignes) + "\n")
    os.replace(temporaire, sortie)


if __name__ == "__main__":
    main()
