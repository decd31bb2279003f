#!/usr/bin/python3
"""Checks that the parameters declared in the files a change touches follow .clang-tidy (AValeur).

    scripts/verifier-noms-parametres.py [base] [--corriger]

The change is what scripts/base-changement.sh measures from (the last commit that passed CI on this
machine, or the base given). Each changed source is parsed by clang-tidy through a compile database
of a build without unity units or precompiled headers (build-noms, configured on first use); a
changed header is checked through its own source, or a source that includes it. Only the naming is
judged here: a unit clang cannot compile (the build checks that) still has its parameters checked as
far as it was read. --corriger renames them in place (aValeur -> AValeur, valeur -> AValeur,
nom_fichier -> ANomFichier), declarations and uses alike; a parameter that a lambda captures
implicitly ("[&]") gets no safe fix from clang-tidy and is renamed by hand.
"""
import glob, json, os, re, subprocess, sys, tempfile
from concurrent.futures import ThreadPoolExecutor

import yaml

RACINE = os.path.realpath(os.path.join(os.path.dirname(__file__), '..'))
DOSSIER = os.environ.get('NOMS_BUILD_DIR', 'build-noms')


def nom_conforme(nom):
    m = re.match(r'^[aA]([A-Z0-9].*)$', nom)
    reste = m.group(1) if m else nom
    morceaux = [p for p in reste.split('_') if p]
    return 'A' + ''.join(p[0].upper() + p[1:] for p in morceaux)


def base_du_changement(arg):
    return subprocess.check_output(
        ['bash', '-c', 'source scripts/base-changement.sh "$1"; echo "$base"', '_', arg], text=True).strip()


def configurer():
    """Two configurations cover every source (the fuzz targets want the sanitizers, the benchmarks
    refuse them); their compile databases are joined into the one clang-tidy reads."""
    base = os.path.join(DOSSIER, 'compile_commands.json')
    if os.path.exists(base):
        return
    env = dict(os.environ, CC='clang-14', CXX='clang++-14')
    communs = ['-G', 'Ninja', '-DORV_PCH=OFF', '-DORV_UNITE_ESSAIS=0', '-DORV_UNITE_BIBLIOTHEQUES=0',
               '-DCMAKE_EXPORT_COMPILE_COMMANDS=ON']
    variantes = {'fuzz': ['-DCMAKE_BUILD_TYPE=Sanitaire', '-DORV_SANITIZE=ON', '-DORV_FUZZ=ON', '-DORV_GUI=ON',
                          '-DORV_BENCH=OFF'],
                 'bench': ['-DCMAKE_BUILD_TYPE=Essais', '-DORV_GUI=OFF', '-DORV_BENCH=ON']}
    unites = {}
    for nom, options in variantes.items():
        dossier = os.path.join(DOSSIER, nom)
        subprocess.run(['cmake', '-S', '.', '-B', dossier] + communs + options, env=env, check=True,
                       stdout=subprocess.DEVNULL)
        for e in json.load(open(os.path.join(dossier, 'compile_commands.json'))):
            unites.setdefault(e['file'], e)
    with open(base, 'w') as f:
        json.dump(list(unites.values()), f)


def unites_a_analyser(changes):
    unites = {os.path.relpath(e['file'], RACINE)
              for e in json.load(open(os.path.join(DOSSIER, 'compile_commands.json')))
              if os.path.realpath(e['file']).startswith(RACINE + '/') and os.path.exists(e['file'])
              and not os.path.realpath(e['file']).startswith(os.path.realpath(DOSSIER) + '/')}
    choisies = {f for f in changes if f in unites}
    for h in (f for f in changes if f.endswith('.h')):
        soeur = h[:-2] + '.cpp'
        if soeur in unites:
            choisies.add(soeur)
            continue
        inclusion = '#include "%s"' % h
        for u in sorted(unites):
            with open(u, encoding='utf-8', errors='replace') as f:
                if inclusion in f.read():
                    choisies.add(u)
                    break
    return sorted(choisies)


def renommer(dossier_corrections, suivis):
    """Applies the renamings clang-tidy exported, each name made conforming from its current text."""
    par_fichier = {}
    for y in glob.glob(os.path.join(dossier_corrections, '*.yaml')):
        for diag in (yaml.safe_load(open(y)) or {}).get('Diagnostics', []):
            if diag.get('DiagnosticName') != 'readability-identifier-naming':
                continue
            for r in diag['DiagnosticMessage'].get('Replacements', []):
                chemin = os.path.relpath(os.path.realpath(r['FilePath']), RACINE)
                if chemin in suivis:
                    par_fichier.setdefault(chemin, {})[r['Offset']] = r['Length']
    for chemin, corrections in par_fichier.items():
        donnees = open(chemin, 'rb').read()
        for debut in sorted(corrections, reverse=True):
            fin = debut + corrections[debut]
            ancien = donnees[debut:fin].decode()
            # Only names are replaced: an implicit capture ("[&]") comes as an empty insertion.
            if not re.fullmatch(r'[A-Za-z_][A-Za-z0-9_]*', ancien):
                continue
            nouveau = nom_conforme(ancien).encode()
            donnees = donnees[:debut] + nouveau + donnees[fin:]
        open(chemin, 'wb').write(donnees)
    return sum(len(c) for c in par_fichier.values())


def main():
    os.chdir(RACINE)
    args = [a for a in sys.argv[1:] if a != '--corriger']
    corriger = '--corriger' in sys.argv[1:]
    base = base_du_changement(args[0] if args else '')
    changes = subprocess.check_output(['git', 'diff', '--name-only', '--diff-filter=AMR', base, '--',
                                       '*.cpp', '*.h'], text=True).split()
    changes = [f for f in changes if os.path.exists(f)]
    if not changes:
        print('Parameter names: no source changed since %s.' % base[:12])
        return 0
    configurer()
    a_analyser = unites_a_analyser(changes)
    suivis = set(changes)
    corrections = tempfile.mkdtemp(prefix='noms-parametres-')

    def analyser(indice_unite):
        indice, unite = indice_unite
        commande = ['clang-tidy-14', '-p', DOSSIER, '--quiet', '--header-filter=.*', unite]
        if corriger:
            commande.insert(1, '--export-fixes=%s/%d.yaml' % (corrections, indice))
        sortie = subprocess.run(commande, capture_output=True, text=True).stdout
        fautes = []
        for ligne in sortie.splitlines():
            m = re.match(r'^(/[^:]+):\d+:\d+: warning: .*\[readability-identifier-naming\]$', ligne)
            if m:
                chemin = os.path.relpath(os.path.realpath(m.group(1)), RACINE)
                if chemin in suivis:
                    fautes.append(chemin + ligne[len(m.group(1)):])
        return fautes

    with ThreadPoolExecutor(os.cpu_count()) as pool:
        fautes = sorted({f for liste in pool.map(analyser, enumerate(a_analyser)) for f in liste})
    if corriger:
        print('Parameter names: %d renamed in the files changed since %s.' % (renommer(corrections, suivis), base[:12]))
        return 0
    for f in fautes:
        print(f)
    if fautes:
        print('Parameters of the changed files are named AValeur (.clang-tidy): %d to rename '
              '(scripts/verifier-noms-parametres.py %s --corriger).' % (len(fautes), base[:12]))
        return 1
    print('Parameter names: the %d sources changed since %s follow .clang-tidy.' % (len(a_analyser), base[:12]))
    return 0


sys.exit(main())
