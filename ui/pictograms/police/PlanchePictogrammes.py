#!/usr/bin/python3
"""Contact sheet of the pictogram font: every named code at 16 and 32 pixels, its code and the word of
its name under it, on pages of 120 to look at before a change of the font is committed.

    PlanchePictogrammes.py <codes header> <font .ttf> <output folder>

Writes planche-1.png, planche-2.png, ... (python3-pil) and prints how each code is drawn: from the
icon set alone, composed from two icons, or by hand.
"""
import os
import re
import sys

from PIL import Image, ImageDraw, ImageFont

DOSSIER = os.path.dirname(os.path.abspath(__file__))
TEXTE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
COLONNES, LIGNES = 10, 12
LARGEUR, HAUTEUR = 132, 84


def lire_codes(chemin):
    with open(chemin, encoding="utf-8") as f:
        return [(m.group(1), int(m.group(2), 16)) for m in re.finditer(r"X\((\w+), 0x([0-9A-F]{4})\)", f.read())]


def sources():
    """How each code is drawn, from the generator's two inputs beside this script."""
    genre = {}
    with open(os.path.join(DOSSIER, "IconesPictogrammes.tsv"), encoding="utf-8") as f:
        for ligne in f:
            champs = ligne.split("#", 1)[0].rstrip("\n").split("\t")
            if len(champs) == 3:
                genre[int(champs[0], 16)] = "composed" if "+" in champs[2] else "icon set"
    with open(os.path.join(DOSSIER, "Pictogrammes.txt"), encoding="utf-8") as f:
        for ligne in f:
            mots = ligne.split("#", 1)[0].split()
            if mots:
                genre[int(mots[0], 16)] = "hand-drawn"
    return genre


def couper(mot, n=21):
    return [mot[i:i + n] for i in range(0, len(mot), n)][:2]


def main(arguments):
    if len(arguments) != 3:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    codes = lire_codes(arguments[0])
    petite, grande = ImageFont.truetype(arguments[1], 16), ImageFont.truetype(arguments[1], 32)
    texte = ImageFont.truetype(TEXTE, 10)
    genre = sources()
    couleurs = {"icon set": (0, 0, 0), "composed": (0, 70, 160), "hand-drawn": (150, 60, 0)}
    os.makedirs(arguments[2], exist_ok=True)
    par_page = COLONNES * LIGNES
    for page in range(0, len(codes), par_page):
        image = Image.new("RGB", (COLONNES * LARGEUR, LIGNES * HAUTEUR), "white")
        dessin = ImageDraw.Draw(image)
        for i, (mot, code) in enumerate(codes[page:page + par_page]):
            x, y = (i % COLONNES) * LARGEUR, (i // COLONNES) * HAUTEUR
            dessin.rectangle([x, y, x + LARGEUR - 1, y + HAUTEUR - 1], outline=(220, 220, 220))
            couleur = couleurs.get(genre.get(code), (255, 0, 0))
            dessin.text((x + 8, y + 14), chr(code), font=petite, fill=couleur)
            dessin.text((x + 40, y + 4), chr(code), font=grande, fill=couleur)
            dessin.text((x + 80, y + 6), f"{code:04X}", font=texte, fill=(120, 120, 120))
            for n, morceau in enumerate(couper(mot)):
                dessin.text((x + 4, y + 44 + n * 12), morceau, font=texte, fill=(0, 0, 0))
        image.save(os.path.join(arguments[2], f"planche-{page // par_page + 1}.png"))
    compte = {g: sum(1 for _, c in codes if genre.get(c) == g) for g in couleurs}
    print(", ".join(f"{g}: {n}" for g, n in compte.items()) + f"; {len(codes)} codes")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
