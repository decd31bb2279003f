#!/usr/bin/env python3
"""Writes the console's named cursors, of our own design: a 32 x 32 arrow
(white, edged in black, hot spot at its tip, the top-left pixel) with a small
sign at the bottom right that tells the cursor's meaning (a coloured brush,
an arrow, a forbidden sign, a cross...). Each goes into a cursor file of one
PNG image, "<name>.cur", as the program's "CURSOR" resources hold them.
Run from the repository root:
  python3 scripts/generer-curseurs.py ui/controls/ressources/curseurs
"""
import os
import struct
import sys
import zlib

T = 32
VIDE = (0, 0, 0, 0)
NOIR = (0, 0, 0, 255)
BLANC = (255, 255, 255, 255)
ROUGE = (220, 30, 30, 255)
VERT = (30, 160, 60, 255)
BLEU = (30, 80, 220, 255)
ORANGE = (240, 140, 20, 255)
GRIS = (128, 128, 128, 255)


def fleche(x, y):
    """The arrow: its outline black, inside white; None outside."""
    def dedans(x, y):
        if y < 0 or x < 0:
            return False
        if y <= 16:
            return x <= y * 11 // 16
        # The tail, going down right from the arrow's bottom.
        return 17 <= y <= 21 and 4 + (y - 17) <= x <= 6 + (y - 17)
    if not dedans(x, y):
        return None
    bord = not all(dedans(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
    return NOIR if bord else BLANC


def disque(cx, cy, r, couleur, bord=NOIR):
    def f(x, y):
        d = (x - cx) ** 2 + (y - cy) ** 2
        if d <= (r - 1) ** 2:
            return couleur
        if d <= r * r:
            return bord
        return None
    return f


def carre(couleur):
    def f(x, y):
        if 19 <= x <= 30 and 19 <= y <= 30:
            return NOIR if x in (19, 30) or y in (19, 30) else couleur
        return None
    return f


def pinceau(couleur):
    """A brush: a square of paint under a short handle."""
    peinture = carre(couleur)

    def f(x, y):
        if 23 <= x <= 25 and 13 <= y <= 18:
            return NOIR
        return peinture(x, y)
    return f


def fleche_signe(direction):
    """A small arrow with a handle bar pointing one way (or both ways)."""
    def f(x, y):
        u, v = x - 24, y - 24  # centre of the sign
        if abs(u) > 7 or abs(v) > 7:
            return None
        sens = {"bas": (0, 1), "haut": (0, -1), "droite": (1, 0), "gauche": (-1, 0)}
        dirs = direction if isinstance(direction, tuple) else (direction,)
        for d in dirs:
            dx, dy = sens[d]
            a, b = u * dx + v * dy, abs(u * dy - v * dx)  # along, across
            if -6 <= a <= 2 and b <= 0:
                return NOIR
            if 2 <= a <= 6 and b <= 6 - a:
                return NOIR
        if len(dirs) == 1:
            dx, dy = sens[dirs[0]]
            a, b = u * dx + v * dy, abs(u * dy - v * dx)
            if a == -7 and b <= 4:
                return NOIR
        return None
    return f


def croix(couleur):
    def f(x, y):
        u, v = x - 24, y - 24
        if abs(u) > 6 or abs(v) > 6:
            return None
        if abs(u - v) <= 1 or abs(u + v) <= 1:
            return couleur
        return None
    return f


def interdit(x, y):
    u, v = x - 24, y - 24
    d = u * u + v * v
    if 30 <= d <= 49:
        return ROUGE
    if d < 30 and abs(u + v) <= 1:
        return ROUGE
    return None


def plus(couleur):
    def f(x, y):
        u, v = x - 24, y - 24
        if (abs(u) <= 1 and abs(v) <= 6) or (abs(v) <= 1 and abs(u) <= 6):
            return couleur
        return None
    return f


def points(n, couleur):
    """N dots in a row: a double click shows two, a long click three."""
    def f(x, y):
        for i in range(n):
            cx = 20 + i * 5
            if (x - cx) ** 2 + (y - 26) ** 2 <= 4:
                return couleur
        return None
    return f


def lettre(motif, couleur):
    """A 5 x 7 letter drawn at the bottom right, each row a string of '#' and '.'."""
    def f(x, y):
        u, v = x - 21, y - 21
        if 0 <= v < len(motif) and 0 <= u < len(motif[0]) and motif[v][u] == "#":
            return couleur
        return None
    return f


def sablier(couleur):
    def f(x, y):
        u, v = x - 24, y - 24
        if abs(v) > 6 or abs(u) > 6:
            return None
        if abs(v) == 6 or abs(u) == abs(v):
            return couleur
        return None
    return f


def silhouette(x, y):
    u, v = x - 24, y - 24
    if u * u + (v + 3) ** 2 <= 6:
        return BLEU
    if v >= 1 and abs(u) <= 5 - (v < 3) and v <= 6:
        return BLEU
    return None


def cadenas(x, y):
    u, v = x - 24, y - 24
    if -1 <= v <= 6 and abs(u) <= 5:
        return ORANGE
    if -6 <= v <= -2 and 3 <= abs(u) <= 4:
        return NOIR
    if v == -6 and abs(u) <= 4:
        return NOIR
    return None


LETTRES = {
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "2": [".###.", "#...#", "....#", "..##.", ".#...", "#....", "#####"],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
}

# The 42 names by number, and each one's sign.
CURSEURS = [
    ("CurseurDoubleClic", points(2, NOIR)),
    ("CurseurClicDroit", lettre(LETTRES["D"], BLEU)),
    ("CurseurFlecheAvecPoigneeVersLeBas", fleche_signe("bas")),
    ("CurseurFlecheAvecPoigneeVersLeHaut", fleche_signe("haut")),
    ("CurseurFlecheAvecPoigneeDoubleVerticale", fleche_signe(("haut", "bas"))),
    ("CurseurFlecheAvecPoigneeVersLaDroite", fleche_signe("droite")),
    ("CurseurFlecheAvecPoigneeVersLaGauche", fleche_signe("gauche")),
    ("CurseurFlecheAvecPoigneeDoubleHorizontale", fleche_signe(("gauche", "droite"))),
    ("CurseurAbsence", lettre(LETTRES["A"], ROUGE)),
    ("CurseurRetard", lettre(LETTRES["R"], ORANGE)),
    ("CurseurEclusion", lettre(LETTRES["E"], ROUGE)),
    ("CurseurSensInterdit", interdit),
    ("CurseurPinceau", pinceau(NOIR)),
    ("CurseurPinceauBleu", pinceau(BLEU)),
    ("CurseurPinceauMagenta", pinceau((230, 0, 200, 255))),
    ("CurseurPinceauViolet", pinceau((130, 40, 180, 255))),
    ("CurseurPinceauBleuClair", pinceau((90, 190, 250, 255))),
    ("CurseurPinceauOrange", pinceau(ORANGE)),
    ("CurseurPinceauRouge", pinceau(ROUGE)),
    ("CurseurPinceauVert", pinceau(VERT)),
    ("CurseurCliclong", points(3, NOIR)),
    ("CurseurMainOuverte", lettre(LETTRES["H"], NOIR)),
    ("CurseurCreationCours", plus(VERT)),
    ("CurseurInfirmerie", plus(ROUGE)),
    ("CurseurClic", points(1, NOIR)),
    ("CurseurPinceauGris", pinceau(GRIS)),
    ("CurseurAssistantActive", lettre(LETTRES["A"], BLEU)),
    ("CurseurPeriodeCloturee", cadenas),
    ("CurseurPinceauBlanc", pinceau(BLANC)),
    ("CurseurCtrl+Clic", lettre(LETTRES["C"], NOIR)),
    ("CurseurInclureDans", disque(24, 24, 6, VERT)),
    ("CurseurDeplacerIci", fleche_signe(("haut", "bas", "gauche", "droite"))),
    ("CurseurCalcul2", lettre(LETTRES["2"], NOIR)),
    ("CurseurDevoirCloture", lettre(LETTRES["T"], ORANGE)),
    ("CurseurSilhouetteEleve", silhouette),
    ("CurseurAppelVerrouille", lettre(LETTRES["V"], ORANGE)),
    ("CurseurSeuil", sablier(NOIR)),
    ("CurseurActionImpossible", croix(ROUGE)),
    ("CurseurChangerGroupe", lettre(LETTRES["G"], BLEU)),
    ("CurseurChangerListe", lettre(LETTRES["L"], BLEU)),
    ("CurseurChangerOrdre", lettre(LETTRES["O"], BLEU)),
    ("CurseurSuppression", croix(NOIR)),
]


def pixels(signe):
    lignes = []
    for y in range(T):
        ligne = []
        for x in range(T):
            p = signe(x, y)
            if p is None:
                p = fleche(x, y)
            ligne.append(p if p is not None else VIDE)
        lignes.append(ligne)
    return lignes


def png(lignes):
    brut = b"".join(b"\x00" + b"".join(bytes(p) for p in ligne) for ligne in lignes)

    def morceau(genre, donnees):
        return struct.pack(">I", len(donnees)) + genre + donnees + struct.pack(">I", zlib.crc32(genre + donnees))
    entete = struct.pack(">IIBBBBB", T, T, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + morceau(b"IHDR", entete) + morceau(b"IDAT", zlib.compress(brut, 9)) +
            morceau(b"IEND", b""))


def fichier_curseur(image, x, y):
    """A cursor file of one PNG image: directory, one entry (hot spot x, y), the image."""
    repertoire = struct.pack("<HHH", 0, 2, 1)
    entree = struct.pack("<BBBBHHII", T, T, 0, 0, x, y, len(image), 6 + 16)
    return repertoire + entree + image


def main():
    dossier = sys.argv[1]
    os.makedirs(dossier, exist_ok=True)
    for nom, signe in CURSEURS:
        with open(os.path.join(dossier, nom + ".cur"), "wb") as f:
            f.write(fichier_curseur(png(pixels(signe)), 0, 0))
    if len(CURSEURS) != 42:
        raise SystemExit("42 cursors expected")


if __name__ == "__main__":
    main()
