#!/usr/bin/env python3
"""Test programs and libraries are compiled as unity builds: several files in one unit, in an order
that changes as files are added. Two files of one test program that declare the same name at file
level (a helper function, a constant, a class, an alias, a macro), or two files of one library folder
that declare the same file-local name (in an unnamed namespace, static) or macro, would collide one
day. This check lists such names, per test program (the test folders of one top folder make one
program) and per library (the folders an orv_library call of a CMakeLists.txt names; each layer of
an orv_couches call is a library of one folder), and the using-directives at global scope of these
files, which reach every file compiled after them in a unit.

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


def noms_de_fichier(chemin, internes_seuls=False, directives=None):
    """The names a file declares outside any function or class body; with internes_seuls, only
    those of internal linkage (in an unnamed namespace or static) and the macros. The using-directives
    of its global scope go to directives, when given."""
    with open(chemin, encoding='utf-8', errors='replace') as f:
        texte = sans_commentaires_ni_chaines(f.read())
    noms = {}
    annulees = set(re.findall(r'^\s*#\s*undef\s+(\w+)', texte, flags=re.M))
    for ligne in texte.splitlines():
        m = re.match(r'\s*#\s*define\s+(\w+)', ligne)
        if m and m.group(1) not in annulees:
            noms.setdefault(m.group(1), None)
    texte = re.sub(r'^\s*#.*$', '', texte, flags=re.M)
    # Declarations at namespace level: the text between two top-level ends (";" or a body), with
    # namespace braces not counted as bodies.
    profondeur = 0
    pile = []  # for a namespace brace: 'anonyme' or 'nomme'; False for a body
    morceau = []

    def retenir(declaration):
        d = declaration.strip()
        if directives is not None and not pile and d.startswith('using namespace'):
            directives.append(' '.join(d.split()))
        if not internes_seuls or 'anonyme' in pile or re.match(r'(inline\s+)?static\b', d):
            analyser(declaration, noms)
    i = 0
    while i < len(texte):
        c = texte[i]
        if c == '{':
            entete = ''.join(morceau)
            espace = re.search(r'\bnamespace\b([\w:\s]*)$', entete) if profondeur == 0 else None
            if espace:
                pile.append('nomme' if espace.group(1).strip() else 'anonyme')
                morceau = []
            else:
                if profondeur == 0:
                    retenir(entete)
                    morceau = []
                pile.append(False)
                profondeur += 1
        elif c == '}':
            if pile:
                if not pile.pop():
                    profondeur -= 1
            morceau = []
        elif c == ';' and profondeur == 0:
            retenir(''.join(morceau))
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


def doublons(groupes, racine, internes_seuls, directives):
    """Names declared by several files of one group: (group, name, files). The files' using-directives
    at global scope go to directives, as (file, directive)."""
    for groupe, fichiers in sorted(groupes.items()):
        par_nom = collections.defaultdict(list)
        for f in sorted(fichiers):
            globales = []
            noms = noms_de_fichier(f, internes_seuls, globales)
            directives.extend((os.path.relpath(f, racine), d) for d in globales)
            for nom, cle in noms.items():
                par_nom[nom].append((os.path.relpath(f, racine), cle))
        for nom, declarations in sorted(par_nom.items()):
            cles = {cle or f for f, cle in declarations}
            if len(cles) > 1:
                yield groupe, nom, [f for f, _ in declarations]


def bibliotheques(racine):
    """Folder (relative to racine) -> the library whose units compile its files, for the libraries
    built from several folders."""
    appel = re.compile(r'orv_library\(\s*(\w+)\s+DIRS\s+([^)]*?)\s*(?:\b(?:DEPS|PRIVE|ENTETES)\b|\))', re.S)
    resultat = {}
    for dossier, sous, fichiers in os.walk(racine):
        sous[:] = [s for s in sous if not s.startswith(('.', 'build'))]
        if 'CMakeLists.txt' not in fichiers:
            continue
        with open(os.path.join(dossier, 'CMakeLists.txt'), encoding='utf-8') as f:
            texte = re.sub(r'#[^\n]*', '', f.read())
        for m in appel.finditer(texte):
            for d in m.group(2).split():
                relatif = os.path.relpath(os.path.normpath(os.path.join(dossier, d)), racine)
                resultat[relatif] = m.group(1)
    return resultat


def main():
    racine = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                             os.path.join(os.path.dirname(__file__), '..'))
    programmes = collections.defaultdict(list)
    dossiers = collections.defaultdict(list)
    cibles = bibliotheques(racine)
    for dossier, sous, fichiers in os.walk(racine):
        sous[:] = [s for s in sous if not s.startswith(('.', 'build'))]
        relatif = os.path.relpath(dossier, racine)
        parties = relatif.split(os.sep)
        sources = [os.path.join(dossier, f) for f in fichiers if f.endswith('.cpp')]
        if 'tests' in parties:
            programmes[parties[0]].extend(sources)
        elif parties[0] == 'bench' and len(parties) > 1:
            # One benchmark program per folder of bench/.
            programmes[os.path.join(*parties[:2])].extend(sources)
        elif parties[0] not in ('.', 'tools', 'fuzz', 'bench'):
            # A library's units hold files of any of its folders.
            dossiers[cibles.get(relatif, relatif)].extend(sources)
    erreurs = 0
    directives = []
    for programme, nom, ou in doublons(programmes, racine, False, directives):
        erreurs += 1
        print(f'{programme}: "{nom}" is declared at file level by {len(ou)} test files: ' + ', '.join(ou))
    for dossier, nom, ou in doublons(dossiers, racine, True, directives):
        erreurs += 1
        print(f'{dossier}: "{nom}" is a file-local name or macro of {len(ou)} files: ' + ', '.join(ou))
    # A using-directive at global scope reaches the files after it in the unit, and the system
    # headers they include: a name of ours then clashes with the system's (sockaddr_in).
    for fichier, directive in directives:
        erreurs += 1
        print(f'{fichier}: "{directive}" at global scope reaches the files compiled after it in its unit: '
              'put the file\'s code in the namespace instead.')
    if erreurs:
        print(f'{erreurs} unity build hazard(s): name file-level helpers of a file its own way (e.g. with the '
              'file\'s subject), and keep using-directives inside a namespace.')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
