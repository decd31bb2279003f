#!/usr/bin/env python3
"""Writes the pictures of the column chooser (PNG, colour type 6, transparent ground): the sign of a
column that may group rows (16 x 16, active in blue, inactive in grey), and the grouping level
marks, one strip of six 16 x 16 states per level (levels 1 to 9, then the no-grouping mark), of
which the chooser shows the first state.
Run from the repository root:
  python3 scripts/generer-images-colonnes.py lists/colonnes/ressources
"""
import os
import struct
import sys
import zlib

T = 16
VIDE = (0, 0, 0, 0)

# Digits 3 wide and 5 high, drawn twice as large.
CHIFFRES = {
    1: ["010", "110", "010", "010", "111"],
    2: ["111", "001", "111", "100", "111"],
    3: ["111", "001", "111", "001", "111"],
    4: ["101", "101", "111", "001", "001"],
    5: ["111", "100", "111", "001", "111"],
    6: ["111", "100", "111", "101", "111"],
    7: ["111", "001", "010", "010", "010"],
    8: ["111", "101", "111", "101", "111"],
    9: ["111", "101", "111", "001", "111"],
}


def sigma(x, y):
    """A capital sigma two pixels thick: a top bar, a bottom bar and a point at the middle left."""
    if 3 <= x <= 12 and 2 <= y <= 3:
        return True
    if 3 <= x <= 12 and 12 <= y <= 13:
        return True
    if 4 <= y <= 7 and x - 3 in (y - 4, y - 3):
        return True
    if 8 <= y <= 11 and x - 3 in (11 - y, 12 - y):
        return True
    return False


def signe(couleur):
    return lambda x, y: couleur if sigma(x, y) else VIDE


# The six states of a level mark: normal, hot, pressed, disabled, checked, checked and hot.
FONDS = [(40, 90, 170), (60, 120, 210), (20, 60, 130), (170, 170, 170), (30, 130, 60), (50, 160, 80)]


def bande(marque):
    def pixel(x, y):
        etat, xl = divmod(x, T)
        if xl in (0, T - 1) or y in (0, T - 1):
            return VIDE
        if marque(xl, y):
            return (255, 255, 255, 255)
        return FONDS[etat] + (255,)
    return pixel


def chiffre(n):
    motif = CHIFFRES[n]

    def marque(x, y):
        cx, cy = (x - 5) // 2, (y - 3) // 2
        return 0 <= cx < 3 and 0 <= cy < 5 and 5 <= x and 3 <= y and motif[cy][cx] == "1"
    return marque


def sans(x, y):
    """A cross: no grouping."""
    return 4 <= x <= 11 and (abs(x - y) <= 0 or abs(x + y - 15) <= 0)


IMAGES = {
    "sigma.png": (T, signe((30, 60, 150, 255))),
    "sigma-inactif.png": (T, signe((160, 160, 160, 255))),
    "cumul-sans.png": (6 * T, bande(sans)),
}
for niveau in range(1, 10):
    IMAGES["deployer-pour-liste-%d.png" % niveau] = (6 * T, bande(chiffre(niveau)))


def morceau(type_, donnees):
    return (struct.pack(">I", len(donnees)) + type_ + donnees +
            struct.pack(">I", zlib.crc32(type_ + donnees) & 0xFFFFFFFF))


def png(largeur, pixel):
    lignes = b""
    for y in range(T):
        lignes += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(largeur))
    return (b"\x89PNG\r\n\x1a\n" +
            morceau(b"IHDR", struct.pack(">IIBBBBB", largeur, T, 8, 6, 0, 0, 0)) +
            morceau(b"IDAT", zlib.compress(lignes, 9)) + morceau(b"IEND", b""))


def main():
    os.makedirs(sys.argv[1], exist_ok=True)
    for nom, (largeur, pixel) in IMAGES.items():
        with open(os.path.join(sys.argv[1], nom), "wb") as f:
            f.write(png(largeur, pixel))


if __name__ == "__main__":
    main()
