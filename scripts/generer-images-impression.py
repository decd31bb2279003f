#!/usr/bin/env python3
"""Writes the pictures of the list print settings (24 x 24 PNG, colour type 6,
transparent ground): a sheet standing (portrait) and a sheet lying (landscape),
each with its corner folded and a few lines of text, beside the orientation
choices.
Run from the repository root:
  python3 scripts/generer-images-impression.py printing/fenetres/ressources
"""
import os
import struct
import sys
import zlib

T = 24
VIDE = (0, 0, 0, 0)
CADRE = (70, 70, 70, 255)
FEUILLE = (255, 255, 255, 255)
TEXTE = (120, 150, 200, 255)
PLI = 5


def feuille(largeur, hauteur):
    """A sheet centred in the picture, its top right corner folded."""
    x0 = (T - largeur) // 2
    y0 = (T - hauteur) // 2
    x1 = x0 + largeur - 1
    y1 = y0 + hauteur - 1

    def pixel(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return VIDE
        # The fold: nothing beyond the diagonal, a frame on it and under it.
        dx = x - (x1 - PLI)
        dy = y - y0
        if dx > dy:
            return VIDE
        if dx == dy or (dx >= 0 and (dy == PLI and dx <= PLI) or (x == x1 - PLI and dy <= PLI)):
            return CADRE
        if x in (x0, x1) or y in (y0, y1):
            return CADRE
        if (y - y0) % 3 == 0 and y0 + PLI < y < y1 - 1 and x0 + 2 <= x <= x1 - 2:
            return TEXTE
        return FEUILLE
    return pixel


def morceau(type_, donnees):
    return (struct.pack(">I", len(donnees)) + type_ + donnees +
            struct.pack(">I", zlib.crc32(type_ + donnees) & 0xFFFFFFFF))


def png(pixel):
    lignes = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(T)) for y in range(T))
    return (b"\x89PNG\r\n\x1a\n" +
            morceau(b"IHDR", struct.pack(">IIBBBBB", T, T, 8, 6, 0, 0, 0)) +
            morceau(b"IDAT", zlib.compress(lignes, 9)) + morceau(b"IEND", b""))


def main():
    dossier = sys.argv[1]
    os.makedirs(dossier, exist_ok=True)
    for nom, pixel in (("imp-portrait.png", feuille(16, 22)), ("imp-paysage.png", feuille(22, 16))):
        with open(os.path.join(dossier, nom), "wb") as f:
            f.write(png(pixel))


if __name__ == "__main__":
    main()
