"""Fingerprints of what a target of a build folder is made of, the same in every clone of the
repository, wherever it lies: the commands that build the target (compiler and flags, with the
clone's folders taken out), the content of every source and header it is compiled from (as the
build's dependency log knows them, and the files each unity unit includes) and the system libraries
it links (by name). Used by empreintes-fuzz.py and essais-inchanges.py."""
import hashlib
import os
import re
import subprocess

PRODUITS = ('.o', '.a', '.so', '.gch', '.pch')
RACINE = os.path.realpath(os.path.join(os.path.dirname(__file__), '..'))
LANCEUR = re.compile(r'^(\S*/)?env( \S+=\S*)* \S*ccache ', re.MULTILINE)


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


class Construction:
    """A build folder, whose targets' fingerprints share one cache of file digests."""

    def __init__(self, dossier):
        self.dossier = os.path.realpath(dossier)
        self.cache = {}
        self.dossiers = ((self.dossier, b'<construction>'), (RACINE, b'<sources>'))

    def relatif(self, chemin):
        chemin = os.path.realpath(chemin) if os.path.isabs(chemin) else chemin
        if chemin.startswith(self.dossier + os.sep):
            return '<construction>/' + chemin[len(self.dossier) + 1:]
        if chemin.startswith(RACINE + os.sep):
            return '<sources>/' + chemin[len(RACINE) + 1:]
        return chemin

    def ninja(self, *arguments):
        return subprocess.run(['ninja', '-C', self.dossier, '-t', *arguments], check=True,
                              capture_output=True, text=True).stdout

    def fichier(self, chemin):
        return empreinte_fichier(chemin, self.cache, self.dossiers)

    def empreinte(self, nom_ninja, sans=(), sans_commandes=()):
        """A hash object fed with what the target (its ninja name) is made of, but for the inputs
        named in `sans` (as relatif() names them) and the parts of its commands that name one of
        `sans_commandes`: a compile command naming one is left out whole, any other loses the words
        that name one."""
        h = hashlib.sha256()
        commandes = self.ninja('commands', nom_ninja)
        commandes = commandes.replace(self.dossier, '<construction>').replace(RACINE, '<sources>')
        # The compiler cache and its settings, before the compiler, change nothing in what it makes.
        commandes = LANCEUR.sub('', commandes)
        if sans_commandes:
            gardees = []
            for ligne in commandes.splitlines():
                if any(marque in ligne for marque in sans_commandes):
                    if ' -c ' in ligne:
                        continue
                    ligne = ' '.join(m for m in ligne.split(' ')
                                     if not any(marque in m for marque in sans_commandes))
                gardees.append(ligne)
            commandes = '\n'.join(gardees) + '\n'
        h.update(commandes.encode())
        # In the order of the names with the clone's folders taken out, the same in every clone.
        entrees = []
        for entree in self.ninja('inputs', nom_ninja).split():
            absolu = entree if os.path.isabs(entree) else os.path.join(self.dossier, entree)
            entrees.append((self.relatif(absolu), absolu))
            entrees.extend((self.relatif(f), f) for f in fichiers_unite(absolu))
        for nom, absolu in sorted(entrees):
            if nom in sans:
                continue
            if (nom.endswith(PRODUITS) or programme_construit(nom, absolu)) and not nom.startswith('<sources>/'):
                if nom.startswith('<construction>/'):
                    continue  # built from inputs already counted
                h.update(('lib ' + nom + '\n').encode())
                continue
            h.update((nom + ' ' + self.fichier(absolu) + '\n').encode())
        return h
