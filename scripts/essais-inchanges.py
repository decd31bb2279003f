#!/usr/bin/env python3
"""Chooses the tests of a build folder worth running again: those of the test programs whose
fingerprint differs from the one they had when they last passed on this machine. A program's
fingerprint covers what it is made of (scripts/empreintes.py: its sources, headers, flags, the fake
peers it depends on), every file of the repository that is not C++ (fixtures, the peers written in
Python, the build's and CI's settings) but the fuzz corpora's and the development scripts of
scripts/ (a script the build runs counts as the input of what it makes), and the machine's installed
packages. A test that no program
of the build runs (a CMake script) is always run.

    essais-inchanges.py choisir <build folder> <state folder>
        prints the tests to run as CTest's -I argument ("0,0,0,n,…"), nothing when none; the
        fingerprints are kept in the build folder for the next command
    essais-inchanges.py garder <build folder> <state folder>
        after the chosen tests passed: records their programs' fingerprints as passed

With ORV_TOUS_ESSAIS=1, every test is chosen.
"""
import hashlib
import json
import os
import subprocess
import sys

from empreintes import RACINE, Construction

SOURCES = ('.cpp', '.h', '.hpp', '.c', '.cc')
PAQUETS = '/var/lib/dpkg/status'


def empreinte_commune(construction):
    """What every test program's run depends on besides its own sources."""
    h = hashlib.sha256()
    fichiers = subprocess.run(['git', '-C', RACINE, 'ls-files', '-z'], check=True,
                              capture_output=True).stdout.decode().split('\0')
    for nom in sorted(f for f in fichiers if f):
        if nom.endswith(SOURCES) or nom.endswith('.md') or nom.startswith(('fuzz/', 'scripts/')):
            continue
        h.update((nom + ' ' + construction.fichier(os.path.join(RACINE, nom)) + '\n').encode())
    h.update(('paquets ' + construction.fichier(PAQUETS) + '\n').encode())
    return h.hexdigest()


def releve(chemin):
    resultat = {}
    try:
        with open(chemin, encoding='utf-8') as f:
            for ligne in f:
                morceaux = ligne.split()
                if len(morceaux) == 2:
                    resultat[morceaux[0]] = morceaux[1]
    except OSError:
        pass
    return resultat


def ecrire(chemin, empreintes):
    os.makedirs(os.path.dirname(chemin), exist_ok=True)
    with open(chemin + '.tmp', 'w', encoding='utf-8') as f:
        for programme in sorted(empreintes):
            f.write(programme + ' ' + empreintes[programme] + '\n')
    os.replace(chemin + '.tmp', chemin)


def choisir(construction, etat):
    liste = json.loads(subprocess.run(
        ['ctest', '--test-dir', construction.dossier, '--show-only=json-v1'],
        check=True, capture_output=True, text=True).stdout)
    commune = empreinte_commune(construction)
    empreintes = {}
    a_lancer = []
    passes = releve(etat)
    tous = os.environ.get('ORV_TOUS_ESSAIS') == '1'
    for numero, essai in enumerate(liste['tests'], start=1):
        programme = os.path.realpath(essai.get('command', [''])[0])
        if not programme.startswith(construction.dossier + os.sep):
            a_lancer.append(numero)
            continue
        nom = programme[len(construction.dossier) + 1:]
        if nom not in empreintes:
            h = construction.empreinte(nom)
            h.update(('commune ' + commune + '\n').encode())
            empreintes[nom] = h.hexdigest()
        if tous or passes.get(nom) != empreintes[nom]:
            a_lancer.append(numero)
    ecrire(os.path.join(construction.dossier, 'empreintes-essais.txt'), empreintes)
    passes_avant = sum(1 for nom in empreintes if passes.get(nom) == empreintes[nom])
    print(f'{len(empreintes)} test programs, {passes_avant} unchanged since they last passed here: '
          f'{len(a_lancer)} of {len(liste["tests"])} tests to run', file=sys.stderr)
    if a_lancer:
        print('0,0,0,' + ','.join(str(n) for n in a_lancer))


def garder(construction, etat):
    passes = releve(etat)
    passes.update(releve(os.path.join(construction.dossier, 'empreintes-essais.txt')))
    ecrire(etat, passes)


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ('choisir', 'garder'):
        sys.exit(__doc__)
    construction = Construction(sys.argv[2])
    etat = os.path.join(sys.argv[3], 'essais-passes-' + os.path.basename(construction.dossier) + '.txt')
    (choisir if sys.argv[1] == 'choisir' else garder)(construction, etat)


if __name__ == '__main__':
    main()
