#!/usr/bin/env python3
"""Prints one line per fuzz target of a build folder: its name and a fingerprint of what it is made
of (scripts/empreintes.py), its starting corpus (below) and its dictionary. A target whose
fingerprint is the one of its last clean run has nothing new to fuzz.

    scripts/empreintes-fuzz.py <build folder> [target ...]
"""
import os
import sys

from empreintes import RACINE, Construction


def main():
    construction = Construction(sys.argv[1])
    dossier_fuzz = os.path.join(construction.dossier, 'fuzz')
    cibles = sys.argv[2:] or sorted(
        n[len('fuzz_'):] for n in os.listdir(dossier_fuzz)
        if n.startswith('fuzz_') and os.access(os.path.join(dossier_fuzz, n), os.X_OK))

    generateur = os.path.join(RACINE, 'fuzz', 'GenererCorpus.cpp')
    for cible in cibles:
        h = construction.empreinte('fuzz/fuzz_' + cible)
        # The starting corpus is written by the project's writers, some with random salts or the
        # date: it counts by the names of its inputs and the source of the program writing them (the
        # writers' own sources are those of the target's libraries, counted above).
        h.update(('corpus ' + construction.fichier(generateur) + '\n').encode())
        dossier = os.path.join(dossier_fuzz, 'corpus', cible)
        if os.path.isdir(dossier):
            for nom in sorted(os.listdir(dossier)):
                h.update(('corpus ' + nom + '\n').encode())
        dictionnaire = os.path.join(RACINE, 'fuzz', 'dictionnaires', cible + '.dict')
        if os.path.exists(dictionnaire):
            h.update(('dict ' + construction.fichier(dictionnaire) + '\n').encode())
        print(cible, h.hexdigest())


if __name__ == '__main__':
    main()
