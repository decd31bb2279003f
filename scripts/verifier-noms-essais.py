#!/usr/bin/env python3
"""Test programs are compiled as unity builds: several test files in one unit, in an order that
changes as files are added. Two files of one program that declare the same name at file level
(a helper function, a constant, a class, an alias, a macro) would collide one day. This check lists
such names, per test program (the test folders of one top folder make one program).

    scripts/verifier-noms-essais.py [root]
"""
import collections
import os
import re
import sys

NON_DECLARATIONS = {
    'TEST', 'TEST_F', 'TEST_P', 'TYPED_TEST', 'TYPED_TEST_P', 'TYPED_TEST_SUITE', 'TYPED_TEST_SUITE_P',
    'REGISTER_TYPED_TEST_SUITE_P', 'INSTANTIATE_TEST_SUITE_P', 'INSTANTIATE_TYPED_TEST_SUITE_P',
    'GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST', 'MATCHER', 'MATCHER_P', 'MATCHER_P2', 'ACTION',
    'ACTION_P', 'operator', 'main', 'ORV_DECLARER_CLASSE',
}
MOTS_CLES = {'const', 'constexpr', 'static', 'inline', 'extern', 'thread_local', 'auto', 'void',
             'bool', 'int', 'unsigned', 'char', 'double', 'float', 'long', 'short', 'signed', 'typename',
             'template', 'volatile', 'mutable', 'consteval', 'constinit', 'final', 'override', 'noexcept',
             'return', 'public', 'private', 'protected', 'virtual', 'explicit', 'struct', 'class',
             'enum', 'union'}


def sans_commentaires_ni_chaines(texte):
    motif = re.compile(r'//[^\n]*|/\*.*?\*/|R"([^(]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|'
                       r"'(?:\\.|[^'\\\n])*'", re.S)

    def remplacer(m):
        t = m.group(0)
        if t.startswith('//') or t.startswith('/*'):
            return '\n' * t.count('\n')
        return '""' + '\n' * t.count('\n')
    return motif.sub(remplacer, texte)


def noms_de_fichier(chemin):
    """The names a file declares outside any function or class body."""
    with open(chemin, encoding='utf-8', errors='replace') as f:
        texte = sans_commentaires_ni_chaines(f.read())
    noms = {}
    for ligne in texte.splitlines():
        m = re.match(r'\s*#\s*define\s+(\w+)', ligne)
        if m:
            noms.setdefault(m.group(1), None)
    texte = re.sub(r'^\s*#.*$', '', texte, flags=re.M)
    # Declarations at namespace level: the text between two top-level ends (";" or a body), with
    # namespace braces not counted as bodies.
    profondeur = 0
    pile = []  # True for a namespace brace
    morceau = []
    i = 0
    while i < len(texte):
        c = texte[i]
        if c == '{':
            entete = ''.join(morceau)
            est_namespace = profondeur == 0 and re.search(r'\bnamespace\b[\w:\s]*$', entete) is not None
            if est_namespace:
                pile.append(True)
                morceau = []
            else:
                if profondeur == 0:
                    analyser(entete, noms)
                    morceau = []
                pile.append(False)
                profondeur += 1
        elif c == '}':
            if pile:
                if not pile.pop():
                    profondeur -= 1
            morceau = []
        elif c == ';' and profondeur == 0:
            analyser(''.join(morceau), noms)
            morceau = []
        elif profondeur == 0:
            morceau.append(c)
        i += 1
    return noms


def analyser(declaration, noms):
    d = ' '.join(declaration.split())
    if not d or d.startswith(('using namespace', 'extern "', 'static_assert', 'template class')):
        return
    # A namespace alias may be declared again for the same namespace, a using-declaration for the
    # same entity: they count by what they name.
    if re.match(r'^namespace\s+\w+\s*=', d):
        return
    m = re.match(r'^using\s+([\w:]*::)?(\w+)$', d)
    if m:
        noms[m.group(2)] = 'using ' + (m.group(1) or '') + m.group(2)
        return
    d = re.sub(r'^template\s*<.*?>\s*', '', d)
    m = re.match(r'^(?:enum\s+(?:class\s+)?|struct\s+|class\s+|union\s+)(\w+)', d)
    if m:
        noms.setdefault(m.group(1), None)
        return
    m = re.match(r'^using\s+(\w+)\s*=', d)
    if m:
        noms.setdefault(m.group(1), None)
        return
    premier = re.match(r'^(\w+)', d)
    if premier and premier.group(1) in NON_DECLARATIONS:
        return
    if re.search(r'\boperator\b', d):
        return
    # The declared name: the last identifier before the first "(", "=", "[" or "{" at top level,
    # or the last identifier of the declaration.
    m = re.match(r'^([^(=\[{]*)', d)
    tete = m.group(1) if m else d
    tete = re.sub(r'<[^<>]*>', '', re.sub(r'<[^<>]*>', '', tete))
    jetons = re.findall(r'[A-Za-z_]\w*', tete)
    identifiants = [x for x in jetons if x not in MOTS_CLES]
    # One word before "(" is a macro's use, not a declaration.
    if identifiants and len(jetons) >= 2:
        nom = identifiants[-1]
        # A member defined outside its class ("T::Nom") declares no name of the file.
        if re.search(r'::\s*~?' + nom + r'\s*$', tete):
            return
        if nom not in NON_DECLARATIONS:
            noms.setdefault(nom, None)


def main():
    racine = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                             os.path.join(os.path.dirname(__file__), '..'))
    programmes = collections.defaultdict(list)
    for dossier, sous, fichiers in os.walk(racine):
        sous[:] = [s for s in sous if not s.startswith(('.', 'build'))]
        relatif = os.path.relpath(dossier, racine)
        parties = relatif.split(os.sep)
        if 'tests' not in parties:
            continue
        for f in fichiers:
            if f.endswith('.cpp'):
                programmes[parties[0]].append(os.path.join(dossier, f))
    erreurs = 0
    for programme, fichiers in sorted(programmes.items()):
        par_nom = collections.defaultdict(list)
        for f in sorted(fichiers):
            for nom, cle in noms_de_fichier(f).items():
                par_nom[nom].append((os.path.relpath(f, racine), cle))
        for nom, declarations in sorted(par_nom.items()):
            ou = [f for f, _ in declarations]
            cles = {cle or f for f, cle in declarations}
            if len(cles) > 1:
                erreurs += 1
                print(f'{programme}: "{nom}" is declared at file level by {len(ou)} test files: '
                      + ', '.join(ou))
    if erreurs:
        print(f'{erreurs} name(s) declared by several test files of one program: test programs are '
              'unity builds, give file-level helpers names of their own (e.g. with the file\'s subject).')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
