#!/usr/bin/env python3
"""Writes the program's small pictures of our own design (16 x 16 PNG, colour
type 6, transparent ground): the check marks and crosses of list cells, the
framed check boxes of list cells, a yellow padlock (16 x 16 and a small 12 x 12 form for the
rows of a child), the colour palette, the cursor of the import's field header row (a dark
triangle pointing down, as a column's field is chosen from a menu under it), and a strip of six
button states (96 x 16) used by the tests.
Run from the repository root:
  python3 scripts/generer-images-dessin.py ui/drawing/ressources
"""
import os
import struct
import sys
import zlib

T = 16
VIDE = (0, 0, 0, 0)


def coche(x, y):
    """A check mark two pixels thick: down from (3, 8) to (6, 11), up to (12, 4)."""
    for (x0, y0, x1, y1) in ((3, 8, 6, 11), (6, 11, 12, 5)):
        if x0 <= x <= x1:
            yl = y0 + (y1 - y0) * (x - x0) // (x1 - x0)
            if yl <= y <= yl + 1:
                return True
    return False


def croix(x, y):
    return 3 <= x <= 12 and (abs(x - y) <= 0 or abs(x + y - 15) <= 0 or abs(x - y) == 1 or abs(x + y - 15) == 1)


def cercle(x, y):
    d = (x - 7.5) ** 2 + (y - 7.5) ** 2
    return 25 <= d <= 42


def verrou(x, y):
    """A padlock: a shackle (a ring two pixels thick, upper half) over a full body."""
    if 3 <= x <= 12 and 7 <= y <= 13:
        return True
    d = (x - 7.5) ** 2 + (y - 6.5) ** 2
    return y <= 6 and 6.25 <= d <= 16


def curseur_tri(x, y):
    """A triangle pointing down: eight pixels wide on row 5, one pixel narrower each side per row."""
    return 5 <= y <= 8 and 4 + (y - 5) <= x <= 11 - (y - 5)


def image(fonction, couleur):
    return lambda x, y: couleur if fonction(x, y) else VIDE


def palette(x, y):
    if x < 2 or x > 13 or y < 2 or y > 13:
        return VIDE
    return [(220, 40, 40, 255), (40, 160, 60, 255), (40, 90, 220, 255), (240, 190, 40, 255)][(x >= 8) + 2 * (y >= 8)]


def case_cochee(x, y):
    if x in (1, 14) and 1 <= y <= 14 or y in (1, 14) and 1 <= x <= 14:
        return (40, 90, 160, 255)
    return (40, 90, 160, 255) if coche(x, y) else (255, 255, 255, 255) if 1 < x < 14 and 1 < y < 14 else VIDE


def case_cadre(taille, cadre, fond, marque):
    """A framed box of the side given, a check mark (scaled from the 16-pixel
    one) of the colour given inside it, or none."""
    def pixel(x, y):
        d = taille - 1
        if x in (0, d) and 0 <= y <= d or y in (0, d) and 0 <= x <= d:
            return cadre
        if marque is not None and coche(x * 16 // taille, y * 16 // taille):
            return marque
        return fond
    return pixel


BLEU_CADRE = (40, 90, 160, 255)
GRIS_CADRE = (170, 170, 170, 255)
BLANC = (255, 255, 255, 255)
GRIS_FOND = (236, 236, 236, 255)
VERT = (30, 150, 50, 255)
GRIS = (130, 130, 130, 255)
VERT_PALE = (140, 190, 150, 255)
GRIS_PALE = (190, 190, 190, 255)

# Name, frame, background, mark: each in its normal (16) and small (12) size.
CASES = [
    ("CocheVerteAvecCadre", BLEU_CADRE, BLANC, VERT),
    ("CocheGriseAvecCadre", BLEU_CADRE, BLANC, GRIS),
    ("CocheVideAvecCadre", BLEU_CADRE, BLANC, None),
    ("CocheCocheeInactiveAvecCadre", GRIS_CADRE, GRIS_FOND, VERT_PALE),
    ("CocheCocheeGriseInactiveAvecCadre", GRIS_CADRE, GRIS_FOND, GRIS_PALE),
    ("cocheInactiveAvecCadre", GRIS_CADRE, GRIS_FOND, None),
]

ETATS = [(60, 140, 60), (150, 150, 150), (40, 90, 220), (120, 30, 30), (200, 200, 40), (220, 100, 80)]


def bande(x, y):
    r, v, b = ETATS[x // T]
    return (r, v, b, 255 if 2 <= x % T <= 13 and 2 <= y <= 13 else 128)


IMAGES = {
    "coche-verte.png": (T, image(coche, (30, 150, 50, 255))),
    "coche-grise.png": (T, image(coche, (150, 150, 150, 255))),
    "coche-croix-rouge.png": (T, image(croix, (210, 40, 40, 255))),
    "coche-croix-grise.png": (T, image(croix, (150, 150, 150, 255))),
    "coche-skinee.png": (T, case_cochee),
    "verrou-jaune.png": (T, image(verrou, (225, 175, 20, 255))),
    "coche-absence-personnalisee.png": (T, image(cercle, (150, 150, 150, 255))),
    "palette-des-couleurs.png": (T, palette),
    "bande-six-etats.png": (6 * T, bande),
    "tri-curseur.png": (T, image(curseur_tri, (70, 70, 70, 255))),
}
for nom, cadre, fond, marque in CASES:
    base = nom[0].upper() + nom[1:]
    IMAGES["cases/" + nom + ".png"] = (T, case_cadre(T, cadre, fond, marque))
    IMAGES["cases/" + base + "Petit.png"] = ((12, 12), case_cadre(12, cadre, fond, marque))


def morceau(type_, donnees):
    return (struct.pack(">I", len(donnees)) + type_ + donnees +
            struct.pack(">I", zlib.crc32(type_ + donnees) & 0xFFFFFFFF))


def png(taille, pixel):
    largeur, hauteur = taille if isinstance(taille, tuple) else (taille, T)
    lignes = b""
    for y in range(hauteur):
        lignes += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(largeur))
    return (b"\x89PNG\r\n\x1a\n" +
            morceau(b"IHDR", struct.pack(">IIBBBBB", largeur, hauteur, 8, 6, 0, 0, 0)) +
            morceau(b"IDAT", zlib.compress(lignes, 9)) + morceau(b"IEND", b""))


def main():
    os.makedirs(os.path.join(sys.argv[1], "cases"), exist_ok=True)
    for nom, (largeur, pixel) in IMAGES.items():
        with open(os.path.join(sys.argv[1], nom), "wb") as f:
            f.write(png(largeur, pixel))


if __name__ == "__main__":
    main()
