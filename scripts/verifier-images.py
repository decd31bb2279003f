#!/usr/bin/env python3
"""Checks that every picture the code loads by name is built into the program, so that no window
shows the red square that stands for a missing picture.

    verifier-images.py [--lister] [root]

The names loaded are found in the sources of the program (tests, test programs, benchmarks and
fuzz targets left out), written as literals where:
- a loading call takes them: ChargerPngDepuisRessource, GetImageCache, LoadFromResourceName...,
  SetImagePng, SetIcone, ChargerImage, CreatePng, CreerImagePng... (a JPEG loader needs a "JPEG"
  resource, a bitmap loader a "BITMAP" one, the others raw data);
- a name that says it holds pictures is given one: an identifier made of Image, Icone, Diode or
  Logo (plural too) and more words, after a prefix k, F, A or Nom or none, on the left of "="
  (constants and tables of them, fields, designated initialisers);
- a frame pattern is given with its count, u"Prefix%.2d", N (the frames 00 to N-1);
- a prefix is followed by a country code, u"flag" + CodePays(...) (the program's country codes);
- an HTML fragment names one: resourceid=\"name\".
The pictures built in are the entries of orv_ressources_integrees and the folders of
orv_images_nommees in the build files (test programs' tables left out); names are compared without
regard to case, as resources are found. Each name without a picture is reported with the place
that loads it, and the check fails.
--lister prints every name found with its first place.

Before checking, the script checks itself on a small planted tree (one loaded name without picture
among names that have one) and stops with status 3 if it does not report exactly that name.
"""
import os
import re
import sys
import tempfile

DOSSIERS_EXCLUS = {"tests", "essais", "bench", "fuzz", "tools", ".git", "node_modules"}
APPELS = {
    "ChargerPngDepuisRessource": "RCDATA", "GetImageCache": "RCDATA", "GetImage": "RCDATA",
    "LoadFromResourceName": "RCDATA", "LoadFromResourceNameNoDPI": "RCDATA", "SetImagePng": "RCDATA",
    "GetBaliseImgCache": "RCDATA", "GetBaliseImg": "RCDATA", "SetIcone": "RCDATA", "ChargerImage": "RCDATA",
    "CreatePng": "RCDATA", "CreateImage": "RCDATA", "CreerImagePng": "RCDATA",
    "ChargerJpegDepuisRessource": "JPEG",
    "ChargerBitmapDepuisRessource": "BITMAP", "BitmapLoadFromResourceName": "BITMAP",
}
RE_APPEL = re.compile(r"\b(" + "|".join(APPELS) + r')\((?:[^()";]|\([^()]*\))*?u"([^"]+)"\s*[,)]')
RE_AFFECTATION = re.compile(r"(?<![\w])(?:k|F|A|Nom)?(?:Image|Icone|Diode|Logo)s?(?![a-z])\w*\s*(?:\[\w*\])*\s*"
                            r"(?<![=!<>])=(?!=)\s*(\{[^;]*|[^;{}]*)")
RE_LITTERAL = re.compile(r'u"([^"\\]*)"')
RE_MOTIF = re.compile(r'u"(\w+)%\.2d"\s*,\s*(\d+)')
RE_PAYS = re.compile(r'u"(\w+)"\s*\+\s*CodePays\(')
RE_BALISE = re.compile(r'resourceid=\\"(\w+)\\"')
RE_CODES_PAYS = re.compile(r"kCodesPays\{([^}]*)\}")
RE_RESSOURCES = re.compile(r"orv_ressources_integrees\(\s*(\S+)([^)]*)\)", re.S)
RE_ENTREE = re.compile(r"\b([A-Za-z0-9_#]+):([A-Za-z0-9_.#+-]+):")
RE_IMAGES_NOMMEES = re.compile(r"orv_images_nommees\(\s*(\w+)\s+(\S+)\s*\)")


def sources(racine):
    for dossier, sous, fichiers in os.walk(racine):
        sous[:] = sorted(d for d in sous if d not in DOSSIERS_EXCLUS and not d.startswith("build"))
        for f in sorted(fichiers):
            if f.endswith((".cpp", ".h")):
                yield os.path.join(dossier, f)


def codes_pays(racine):
    chemin = os.path.join(racine, "system", "environnement", "InformationApplication.cpp")
    try:
        with open(chemin, encoding="utf-8") as f:
            m = RE_CODES_PAYS.search(f.read())
    except OSError:
        return []
    return RE_LITTERAL.findall(m.group(1)) if m else []


def noms_charges(racine):
    """[(name, expected type or None, file, line)] of every picture name the code loads."""
    pays = codes_pays(racine)
    trouves = []
    for chemin in sources(racine):
        with open(chemin, encoding="utf-8", errors="replace") as f:
            texte = f.read()
        relatif = os.path.relpath(chemin, racine)

        def ajouter(nom, type_, position):
            if nom:
                trouves.append((nom, type_, relatif, texte.count("\n", 0, position) + 1))
        for m in RE_APPEL.finditer(texte):
            ajouter(m.group(2), APPELS[m.group(1)], m.start())
        for m in RE_AFFECTATION.finditer(texte):
            for l in RE_LITTERAL.finditer(m.group(1)):
                if "%" not in l.group(1):
                    ajouter(l.group(1), None, m.start(1) + l.start())
        for m in RE_MOTIF.finditer(texte):
            for i in range(int(m.group(2))):
                ajouter(f"{m.group(1)}{i:02d}", "RCDATA", m.start())
        for m in RE_PAYS.finditer(texte):
            for code in pays:
                ajouter(m.group(1) + code, "RCDATA", m.start())
        for m in RE_BALISE.finditer(texte):
            ajouter(m.group(1), "RCDATA", m.start())
    return trouves


def images_integrees(racine):
    """{lower-case name: {types}} of the resources the build files put into the program."""
    images = {}
    for dossier, sous, fichiers in os.walk(racine):
        sous[:] = [d for d in sous if d not in (".git",) and not d.startswith("build")]
        if "CMakeLists.txt" not in fichiers:
            continue
        with open(os.path.join(dossier, "CMakeLists.txt"), encoding="utf-8") as f:
            texte = re.sub(r"#[^\n]*", "", f.read())
        for m in RE_RESSOURCES.finditer(texte):
            if m.group(1).endswith("_tests") or "essai" in m.group(1):
                continue
            for e in RE_ENTREE.finditer(m.group(2)):
                images.setdefault(e.group(2).lower(), set()).add(e.group(1).upper())
        for m in RE_IMAGES_NOMMEES.finditer(texte):
            sous_dossier = os.path.join(dossier, m.group(2))
            if not os.path.isdir(sous_dossier):
                continue
            for f in os.listdir(sous_dossier):
                nom, extension = os.path.splitext(f)
                type_ = {".png": "RCDATA", ".jpg": "JPEG"}.get(extension)
                if type_:
                    images.setdefault(nom.lower(), set()).add(type_)
    return images


def manquants(racine):
    images = images_integrees(racine)
    fautes, vus = [], set()
    for nom, type_, fichier, ligne in noms_charges(racine):
        types = images.get(nom.lower())
        if types and (type_ is None or type_ in types):
            continue
        if (nom.lower(), type_) in vus:
            continue
        vus.add((nom.lower(), type_))
        genre = f' ("{type_}")' if type_ else ""
        fautes.append(f'{fichier}:{ligne}: picture "{nom}"{genre} is loaded but not built into the program')
    return fautes


def verifier_soi_meme():
    with tempfile.TemporaryDirectory() as racine:
        os.makedirs(os.path.join(racine, "ui", "images"))
        with open(os.path.join(racine, "ui", "images", "Ronde.png"), "wb") as f:
            f.write(b"")
        with open(os.path.join(racine, "ui", "CMakeLists.txt"), "w", encoding="utf-8") as f:
            f.write("orv_ressources_integrees(orv_ui FONCTION R FICHIERS RCDATA:Presente:a.png JPEG:Fond:b.jpg)\n"
                    "orv_images_nommees(IMAGES images)\n"
                    "orv_ressources_integrees(ui_tests FONCTION E FICHIERS RCDATA:Plantee:c.png)\n")
        with open(os.path.join(racine, "ui", "Fenetre.cpp"), "w", encoding="utf-8") as f:
            f.write('constexpr char16_t kImageFond[] = u"fond";\n'
                    'void F() { GetImageCache(u"PRESENTE"); SetIcone(u"Ronde"); ChargerJpegDepuisRessource(u"Fond");\n'
                    '  ChargerPngDepuisRessource(u"Plantee"); }\n')
        fautes = manquants(racine)
    return len(fautes) == 1 and '"Plantee"' in fautes[0] and fautes[0].startswith("ui/Fenetre.cpp:3:")


def main(arguments):
    lister = "--lister" in arguments
    arguments = [a for a in arguments if a != "--lister"]
    racine = arguments[0] if arguments else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    if not verifier_soi_meme():
        print("verifier-images: the check does not find the picture planted without a resource", file=sys.stderr)
        return 3
    if lister:
        vus = set()
        for nom, type_, fichier, ligne in noms_charges(racine):
            if nom.lower() not in vus:
                vus.add(nom.lower())
                print(f"{nom}\t{type_ or '-'}\t{fichier}:{ligne}")
    fautes = manquants(racine)
    for faute in fautes:
        print(faute, file=sys.stderr)
    if fautes:
        print(f"verifier-images: {len(fautes)} picture(s) without resource; the console's are drawn by "
              "scripts/generer-images-console.py", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
