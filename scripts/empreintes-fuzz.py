#!/usr/bin/env python3
"""Prints one line per fuzz target of a build folder: its name and a fingerprint of what it is made
of (scripts/empreintes.py), its starting corpus (below) and its dictionary. A target whose
fingerprint is the one of its last clean run has nothing new to fuzz. The targets of one library
share a program (fuzz/CMakeLists.txt): a target's fingerprint leaves out the other targets' sources
and objects and the program's table of targets, which do not change what it runs.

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

    # name -> (program, source)
    programmes = {}
    with open(os.path.join(dossier_fuzz, 'programmes', 'cibles.txt'), encoding='utf-8') as f:
        for ligne in f:
            if ligne.strip():
                nom, programme, source = ligne.split()
                programmes[nom] = (programme, source)

    generateur = os.path.join(RACINE, 'fuzz', 'GenererCorpus.cpp')
    for cible in cibles:
        programme, source = programmes[cible]
        autres = [(nom, s) for nom, (p, s) in programmes.items() if p == programme and nom != cible]
        sans = {'<sources>/fuzz/' + s for _, s in autres if s != source}
        sans.add('<construction>/fuzz/programmes/' + programme + '.cpp')
        sans_commandes = ['/fuzz_objets_' + nom + '.dir/' for nom, _ in autres]
        h = construction.empreinte('fuzz/fuzz_' + cible, sans, sans_commandes)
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
