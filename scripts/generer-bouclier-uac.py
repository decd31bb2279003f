#!/usr/bin/env python3
"""Writes the shield pictogram of actions that need elevation: a 16 x 16 PNG
(colour type 6) of our own design, a blue and gold quartered shield with a dark
outline on a transparent ground. Run from the repository root:
  python3 scripts/generer-bouclier-uac.py ui/drawing/ressources/bouclier-uac.png
"""
import struct
import sys
import zlib

TAILLE = 16
TRANSPARENT = (255, 0, 255, 0)
CONTOUR = (20, 40, 90, 255)
BLEU = (40, 100, 200, 255)
OR = (240, 190, 40, 255)


def retrait(y):
    """Columns left out on each side at row y (straight sides, then a point);
    None outside the shield."""
    if y < 1 or y > 14:
        return None
    return max(0, y - 8)


def pixel(x, y):
    k = retrait(y)
    if k is None or x < 1 + k or x > 14 - k:
        return TRANSPARENT
    if y in (1, 14) or x in (1 + k, 14 - k):
        return CONTOUR
    return BLEU if (x < 8) == (y < 8) else OR


def morceau(type_, donnees):
    return (struct.pack(">I", len(donnees)) + type_ + donnees +
            struct.pack(">I", zlib.crc32(type_ + donnees) & 0xFFFFFFFF))


def main():
    lignes = b""
    for y in range(TAILLE):
        lignes += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(TAILLE))
    png = (b"\x89PNG\r\n\x1a\n" +
           morceau(b"IHDR", struct.pack(">IIBBBBB", TAILLE, TAILLE, 8, 6, 0, 0, 0)) +
           morceau(b"IDAT", zlib.compress(lignes, 9)) + morceau(b"IEND", b""))
    with open(sys.argv[1], "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
