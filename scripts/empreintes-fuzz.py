#!/usr/bin/env python3
"""Prints one line per fuzz target of a build folder: its name and a fingerprint of what it is made
of, the same in every clone of the repository, wherever it lies. The fingerprint covers the commands
that build the target (compiler and flags, with the clone's folders taken out), the content of every
source and header it is compiled from (as the build's dependency log knows them, and the files each
unity unit includes), the system libraries it links (by name), its starting corpus (below) and its
dictionary. A target whose fingerprint is the one of its last clean run has nothing new to fuzz.

    scripts/empreintes-fuzz.py <build folder> [target ...]
"""
import hashlib
import os
import subprocess
import sys

PRODUITS = ('.o', '.a', '.so', '.gch', '.pch')


def empreinte_fichier(chemin, cache, dossiers=()):
    """The file's digest, with the clone's folders named in it (generated files name them) taken out."""
    if chemin not in cache:
        try:
            with open(chemin, 'rb') as f:
                contenu = f.read()
        except OSError:
            contenu = b'absent'
        for dossier, remplacement in dossiers:
            contenu = contenu.replace(dossier.encode(), remplacement)
        cache[chemin] = hashlib.sha256(contenu).hexdigest()
    return cache[chemin]


def fichiers_unite(chemin):
    """The files a unity unit of the build (cmake/OrvTargets.cmake, orv_unite) includes: the build
    lists the unit, not them, as the input of its object."""
    if os.sep + 'unites' + os.sep not in chemin or not chemin.endswith('.cpp'):
        return []
    try:
        with open(chemin, encoding='utf-8') as f:
            lignes = f.read().splitlines()
    except OSError:
        return []
    dossier = os.path.dirname(chemin)
    return [os.path.realpath(os.path.join(dossier, l[len('#include "'):-1]))
            for l in lignes if l.startswith('#include "') and l.endswith('"')]


def programme_construit(nom, chemin):
    """Whether a file of the build is a program it built (its bytes differ from clone to clone)."""
    if not nom.startswith('<construction>/') or not os.access(chemin, os.X_OK):
        return False
    try:
        with open(chemin, 'rb') as f:
            return f.read(4) == b'\x7fELF'
    except OSError:
        return False


def main():
    construction = os.path.realpath(sys.argv[1])
    racine = os.path.realpath(os.path.join(os.path.dirname(__file__), '..'))
    dossier_fuzz = os.path.join(construction, 'fuzz')
    cibles = sys.argv[2:] or sorted(
        n[len('fuzz_'):] for n in os.listdir(dossier_fuzz)
        if n.startswith('fuzz_') and os.access(os.path.join(dossier_fuzz, n), os.X_OK))

    def relatif(chemin):
        chemin = os.path.realpath(chemin) if os.path.isabs(chemin) else chemin
        if chemin.startswith(construction + os.sep):
            return '<construction>/' + chemin[len(construction) + 1:]
        if chemin.startswith(racine + os.sep):
            return '<sources>/' + chemin[len(racine) + 1:]
        return chemin

    def ninja(*arguments):
        return subprocess.run(['ninja', '-C', construction, '-t', *arguments], check=True,
                              capture_output=True, text=True).stdout

    generateur = os.path.join(racine, 'fuzz', 'GenererCorpus.cpp')
    cache = {}
    dossiers = ((construction, b'<construction>'), (racine, b'<sources>'))
    for cible in cibles:
        nom_ninja = 'fuzz/fuzz_' + cible
        h = hashlib.sha256()
        commandes = ninja('commands', nom_ninja)
        commandes = commandes.replace(construction, '<construction>').replace(racine, '<sources>')
        h.update(commandes.encode())
        # In the order of the names with the clone's folders taken out, the same in every clone.
        entrees = []
        for entree in ninja('inputs', nom_ninja).split():
            absolu = entree if os.path.isabs(entree) else os.path.join(construction, entree)
            entrees.append((relatif(absolu), absolu))
            entrees.extend((relatif(f), f) for f in fichiers_unite(absolu))
        for nom, absolu in sorted(entrees):
            if (nom.endswith(PRODUITS) or programme_construit(nom, absolu)) and not nom.startswith('<sources>/'):
                if nom.startswith('<construction>/'):
                    continue  # built from inputs already counted
                h.update(('lib ' + nom + '\n').encode())
                continue
            h.update((nom + ' ' + empreinte_fichier(absolu, cache, dossiers) + '\n').encode())
        # The starting corpus is written by the project's writers, some with random salts or the
        # date: it counts by the names of its inputs and the source of the program writing them (the
        # writers' own sources are those of the target's libraries, counted above).
        h.update(('corpus ' + empreinte_fichier(generateur, cache) + '\n').encode())
        dossier = os.path.join(dossier_fuzz, 'corpus', cible)
        if os.path.isdir(dossier):
            for nom in sorted(os.listdir(dossier)):
                h.update(('corpus ' + nom + '\n').encode())
        dictionnaire = os.path.join(racine, 'fuzz', 'dictionnaires', cible + '.dict')
        if os.path.exists(dictionnaire):
            h.update(('dict ' + empreinte_fichier(dictionnaire, cache) + '\n').encode())
        print(cible, h.hexdigest())


if __name__ == '__main__':
    main()
