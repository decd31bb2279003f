#!/usr/bin/python3
"""Draws the pictures of our own design that the console's windows load by name, and writes them
where the build takes them into the program:

- app/fenetres/ressources/: the servers' icons of the server bar (48 x 48) and of the banner
  (64 x 64), the state diodes (16 x 16 and 24 x 24), a data server's base buttons (20 x 20), the bar's scroll arrows (strips of six button states:
  normal, disabled, click, down, hot, hot and down; 32 x 16 each), the tabs' icons (strips of three
  states: normal, inactive, current or hot; 32 x 32 each), the product's logo, the assistance
  logo, the flags of the distribution countries (16 x 16), the small icons of the lists' cells
  (16 x 16: the kinds of application, the user's own password, the exclusive-use states) and the picture of the locked
  console (JPEG, 480 x 320) and the about box's picture (JPEG, 401 x 201);
- ui/wait/ressources/: the frames of the wait gauge's animations (the butterfly and the bee, ten
  frames of 96 x 96; the squares, twenty-six frames of 128 x 64).

Icons are glyphs of the icon set the pictogram font is made of (Material Design Icons, package
fonts-materialdesignicons-webfont, SIL Open Font License 1.1), white on a plain shape; every other
picture is plain vector drawing; the logo's word is written with DejaVu Sans Bold
(fonts-dejavu-core). Shapes are drawn four times larger, then reduced: their edges are smooth.
Run from the repository root with the system's Python (python3-pil, python3-fonttools):
  /usr/bin/python3 scripts/generer-images-console.py
The output depends only on this script and the two fonts.
"""
import math
import os
import sys

import logging

from fontTools.ttLib import TTFont
from PIL import Image, ImageDraw, ImageFont

POLICE_ICONES = "/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf"
POLICE_TEXTE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FENETRES = "app/fenetres/ressources"
PATIENCE = "ui/wait/ressources"
S = 4  # drawing scale before reduction
# The icon font's post table carries two spare bytes that fontTools reports each time it is read.
logging.getLogger("fontTools.ttLib.tables._p_o_s_t").setLevel(logging.ERROR)

BLANC = (255, 255, 255, 255)
BLEU = (33, 97, 170)
SARCELLE = (0, 121, 121)
GRIS_INACTIF = (158, 158, 158)


def _codes_icones():
    police = TTFont(POLICE_ICONES)
    return {nom: code for code, nom in police.getBestCmap().items()}


CODES = _codes_icones()


class Toile:
    """A picture drawn at S times its size, reduced when written."""

    def __init__(self, largeur, hauteur, fond=(0, 0, 0, 0)):
        self.largeur, self.hauteur = largeur, hauteur
        self.image = Image.new("RGBA", (largeur * S, hauteur * S), fond)
        self.dessin = ImageDraw.Draw(self.image)

    def _p(self, points):
        return [(x * S, y * S) for x, y in points]

    def polygone(self, points, couleur):
        self.dessin.polygon(self._p(points), fill=couleur)

    def rectangle(self, x0, y0, x1, y1, couleur, rayon=0):
        boite = [x0 * S, y0 * S, x1 * S - 1, y1 * S - 1]
        if rayon:
            self.dessin.rounded_rectangle(boite, radius=rayon * S, fill=couleur)
        else:
            self.dessin.rectangle(boite, fill=couleur)

    def ellipse(self, cx, cy, rx, ry, couleur, angle=0.0, contour=None, epaisseur=0):
        n = 72
        points = []
        for i in range(n):
            t = 2 * math.pi * i / n
            x, y = rx * math.cos(t), ry * math.sin(t)
            points.append((cx + x * math.cos(angle) - y * math.sin(angle), cy + x * math.sin(angle) + y * math.cos(angle)))
        self.dessin.polygon(self._p(points), fill=couleur)
        if contour:
            self.dessin.line(self._p(points + points[:1]), fill=contour, width=round(epaisseur * S), joint="curve")

    def disque(self, cx, cy, r, couleur):
        self.dessin.ellipse([(cx - r) * S, (cy - r) * S, (cx + r) * S, (cy + r) * S], fill=couleur)

    def trait(self, points, couleur, epaisseur):
        self.dessin.line(self._p(points), fill=couleur, width=round(epaisseur * S), joint="curve")
        for x, y in (points[0], points[-1]):
            self.disque(x, y, epaisseur / 2, couleur)

    def glyphe(self, nom, cx, cy, taille, couleur):
        """The icon set's glyph nom, its em square of side taille centred on (cx, cy)."""
        police = ImageFont.truetype(POLICE_ICONES, round(taille * S))
        texte = chr(CODES[nom])
        # The em square is centred, not the ink: icons keep their own place in their square.
        avance = police.getlength(texte)
        haut, bas = police.getmetrics()
        self.dessin.text((cx * S - avance / 2, cy * S - (haut + bas) / 2), texte, font=police, fill=couleur)

    def texte(self, chaine, x, cy, taille, couleur):
        police = ImageFont.truetype(POLICE_TEXTE, round(taille * S))
        _, y0, _, y1 = police.getbbox(chaine)
        self.dessin.text((x * S, cy * S - (y0 + y1) / 2), chaine, font=police, fill=couleur)
        return police.getlength(chaine) / S

    def coller(self, autre, x, y):
        self.image.alpha_composite(autre.image, (x * S, y * S))

    def reduite(self):
        return self.image.convert("RGBa").resize((self.largeur, self.hauteur), Image.LANCZOS).convert("RGBA")


def ecrire(dossier, nom, toile, format_="PNG"):
    os.makedirs(dossier, exist_ok=True)
    chemin = os.path.join(dossier, nom)
    image = toile.reduite()
    if format_ == "JPEG":
        image.convert("RGB").save(chemin, "JPEG", quality=90, optimize=False, progressive=False)
    else:
        image.save(chemin, "PNG", optimize=False, compress_level=9)


def plus_fonce(couleur, f=0.75):
    return tuple(round(c * f) for c in couleur[:3]) + (255,)


def plus_clair(couleur, f=0.35):
    return tuple(round(c + (255 - c) * f) for c in couleur[:3]) + (255,)


def opaque(couleur):
    return tuple(couleur[:3]) + (255,)


# ---- Icons of the servers: a white glyph on a rounded square

def tuile(cote, couleur, glyphe):
    t = Toile(cote, cote)
    marge = cote / 16
    rayon = cote / 5
    t.rectangle(marge, marge, cote - marge, cote - marge, plus_fonce(couleur, 0.8), rayon)
    t.rectangle(marge, marge, cote - marge, cote - marge - cote / 24, opaque(couleur), rayon)
    t.glyphe(glyphe, cote / 2, cote / 2, cote * 0.66, BLANC)
    return t


ICONES_SERVEURS = [
    # name, colour, glyph; each at 48 pixels, and at 64 under name + "64"
    ("IconeServeur", BLEU, "server"),
    ("IconeConsoleChoixPlanning", SARCELLE, "lan"),
    ("IconeAjouterServeur", BLEU, "server-plus"),
]

# The four base buttons of a data server's banner (20 pixels): close, open, reopen, create.
ICONES_BASE = [
    ("ConsoleSystemeFermer", (200, 40, 40), "close"),
    ("ConsoleSystemeOuvrir", BLEU, "folder"),
    ("ConsoleSystemeRouvrir", BLEU, "history"),
    ("ConsoleSystemeNouveau", SARCELLE, "file-outline"),
]

ICONES_PETITES = [
    # name, colour, glyph; at 16 pixels: the kinds of application of the lists' application column,
    # the mark of a password the user chose in the users list, the exclusive-use states of the
    # connected users' list, the levels of the event journal's events and its button that sends the
    # journal to the assistance, and the information and warning marks beside a profile's rights
    ("IdentificationApplicationClientOV", BLEU, "monitor"),
    ("IdentificationApplicationServeurHttpOV", SARCELLE, "web"),
    ("IdentificationApplicationServiceWebOV", SARCELLE, "xml"),
    ("IdentificationApplicationClientEchangeDataOV", BLEU, "swap-horizontal"),
    ("IdentificationApplicationMonoposteOV", BLEU, "laptop"),
    ("IdentificationApplicationServeurOV", BLEU, "server"),
    ("IdentificationApplicationControleurOV", SARCELLE, "lan"),
    ("IconeMdpPersonnalise", (170, 110, 20), "key-variant"),
    ("ConnexionModeExclusif", (200, 90, 0), "lock"),
    ("ConnexionModeExclusifVerrouille", (120, 120, 120), "block-helper"),
    # the information and warning marks beside the rows of a profile's rights
    ("infos", BLEU, "information-variant"),
    ("AttentionPetit", (215, 120, 0), "exclamation"),
    ("EvenementInformation", BLEU, "information-variant"),
    ("EvenementAvertissement", (214, 130, 0), "exclamation"),
    ("EvenementErreur", (200, 40, 40), "close"),
    ("EnvoyerJournalSav", SARCELLE, "send"),
    # the operations of a base's history, started by hand or by the server itself
    ("OperationManuelle", BLEU, "account"),
    ("OperationAutomatique", SARCELLE, "autorenew"),
]


# ---- Diodes: a lit disc with a darker rim

def diode(couleur, cote=16):
    k = cote / 16
    t = Toile(cote, cote)
    t.disque(8 * k, 8 * k, 6 * k, plus_fonce(couleur, 0.7))
    t.disque(8 * k, 8 * k, 5 * k, opaque(couleur))
    t.disque(6.5 * k, 6.5 * k, 2 * k, plus_clair(couleur, 0.6))
    return t


# Each at 16 pixels (the server bar), and at 24 under name + "24" (a data server's banner).
DIODES = [("DiodeVerte", (46, 170, 60)), ("DiodeRouge", (214, 40, 40)), ("DiodeGris", (150, 150, 150))]


# ---- The bar's scroll arrows: six button states side by side

def fleche(glyphe):
    largeur, hauteur = 32, 16
    t = Toile(6 * largeur, hauteur)
    # normal, disabled, click, down, hot, hot and down
    etats = [((235, 235, 235, 255), None), ((160, 160, 160, 160), None), (BLANC, (255, 255, 255, 90)),
             (BLANC, (255, 255, 255, 70)), (BLANC, (255, 255, 255, 50)), (BLANC, (255, 255, 255, 90))]
    for i, (couleur, fond) in enumerate(etats):
        x = i * largeur
        if fond:
            t.rectangle(x + 2, 1, x + largeur - 2, hauteur - 1, fond, 4)
        t.glyphe(glyphe, x + largeur / 2, hauteur / 2, 22, couleur)
    return t


FLECHES = [("ConsoleFlecheHautPlanning", "chevron-up"), ("ConsoleFlecheBasPlanning", "chevron-down")]


# ---- Tabs: a white glyph on a disc, in three states (normal, inactive, current or hot)

def onglet(couleur, glyphe):
    cote = 32
    t = Toile(3 * cote, cote)
    for i, fond in enumerate((opaque(couleur), opaque(GRIS_INACTIF), plus_fonce(couleur, 0.78))):
        x = i * cote
        t.disque(x + cote / 2, cote / 2, cote / 2 - 1, fond)
        t.glyphe(glyphe, x + cote / 2, cote / 2, cote * 0.6, BLANC)
    return t


ONGLETS = [
    ("ConsoleConnexionControleur", SARCELLE, "lan-connect"),
    ("ConsoleParametreConnexion", BLEU, "web"),
    ("ConsoleUtilisateursReseau", (106, 62, 180), "account-multiple"),
    ("ConsoleUtilisateurConnecte", (46, 125, 50), "account-check"),
    ("ConsoleSauvegardeArchive", (178, 92, 0), "archive"),
    ("ConsoleParametreSecurite", (176, 32, 32), "security"),
    ("ConsoleJournal", (69, 90, 100), "book-open-variant"),
    ("ConsoleMiseAJour", (2, 112, 180), "sync"),
    ("ConsoleServeurDistant", (48, 63, 159), "server-network"),
    ("ConsoleListeServeur", BLEU, "format-list-bulleted"),
]


# ---- The product: its logo, the assistance logo and the locked console's picture

def logo():
    t = Toile(132, 32)
    icone = tuile(32, BLEU, "timetable")
    t.coller(icone, 0, 0)
    t.texte("Orvalis", 38, 16, 19, (40, 52, 64, 255))
    return t


def logo_assistance():
    return tuile(32, (0, 137, 123), "help-circle-outline")


def logo_editeur():
    """The maker's name at the foot of the assistance window."""
    t = Toile(112, 28)
    t.coller(tuile(28, (0, 137, 123), "help-circle-outline"), 0, 0)
    t.texte("Kerbel", 34, 14, 17, (40, 52, 64, 255))
    return t


def accueil():
    largeur, hauteur = 480, 320
    t = Toile(largeur, hauteur)
    haut, bas = (226, 234, 244), (176, 194, 218)
    for y in range(hauteur):
        f = y / (hauteur - 1)
        t.rectangle(0, y, largeur, y + 1, tuple(round(a + (b - a) * f) for a, b in zip(haut, bas)) + (255,))
    t.disque(largeur / 2, 130, 76, (255, 255, 255, 235))
    t.glyphe("lock", largeur / 2, 130, 110, opaque(BLEU))
    marque = Toile(200, 40)
    longueur = marque.texte("Orvalis", 0, 20, 30, (40, 52, 64, 255))
    t.texte("Orvalis", largeur / 2 - longueur / 2, 250, 30, (40, 52, 64, 255))
    return t


def a_propos():
    """The about box's picture: the product's name over a calendar on a light ground."""
    largeur, hauteur = 401, 201
    t = Toile(largeur, hauteur)
    haut, bas = (236, 242, 250), (190, 206, 228)
    for y in range(hauteur):
        f = y / (hauteur - 1)
        t.rectangle(0, y, largeur, y + 1, tuple(round(a + (b - a) * f) for a, b in zip(haut, bas)) + (255,))
    t.disque(96, 100, 62, (255, 255, 255, 235))
    t.glyphe("calendar-clock", 96, 100, 84, opaque(BLEU))
    t.texte("Orvalis", 178, 100, 40, (40, 52, 64, 255))
    return t


# ---- Flags of the distribution countries: 16 x 11 on a 16 x 16 transparent ground

def drapeau(dessiner):
    t = Toile(16, 16)
    haut = 2.5
    dessiner(t, 0, haut, 16, haut + 11)
    # A thin outline keeps a white band apart from a white ground.
    t.dessin.rectangle([0, haut * S, 16 * S - 1, (haut + 11) * S - 1], outline=(0, 0, 0, 70), width=S // 2)
    return t


def bandes_verticales(*couleurs, parts=None):
    parts = parts or [1] * len(couleurs)

    def dessiner(t, x0, y0, x1, y1):
        total, x = sum(parts), x0
        for couleur, part in zip(couleurs, parts):
            l = (x1 - x0) * part / total
            t.rectangle(x, y0, x + l, y1, couleur)
            x += l
    return dessiner


def bandes_horizontales(*couleurs):
    def dessiner(t, x0, y0, x1, y1):
        h = (y1 - y0) / len(couleurs)
        for i, couleur in enumerate(couleurs):
            t.rectangle(x0, y0 + i * h, x1, y0 + (i + 1) * h, couleur)
    return dessiner


ROUGE, BLANC_D, BLEU_D = (206, 17, 38, 255), (255, 255, 255, 255), (0, 57, 150, 255)


def suisse(t, x0, y0, x1, y1):
    t.rectangle(x0, y0, x1, y1, (218, 41, 28, 255))
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    t.rectangle(cx - 1.2, cy - 4, cx + 1.2, cy + 4, BLANC_D)
    t.rectangle(cx - 4, cy - 1.2, cx + 4, cy + 1.2, BLANC_D)


def etoile(cx, cy, r, branches=5, rapport=0.42, debut=-math.pi / 2):
    points = []
    for i in range(2 * branches):
        rr = r if i % 2 == 0 else r * rapport
        a = debut + i * math.pi / branches
        points.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return points


def maroc(t, x0, y0, x1, y1):
    t.rectangle(x0, y0, x1, y1, (193, 39, 45, 255))
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    pointes = etoile(cx, cy + 0.3, 3.6, rapport=1)[::2]
    ordre = [pointes[i % 5] for i in (0, 2, 4, 1, 3, 0)]
    t.trait(ordre, (0, 98, 51, 255), 0.7)


def canada(t, x0, y0, x1, y1):
    bandes_verticales((216, 6, 33, 255), BLANC_D, (216, 6, 33, 255), parts=[1, 2, 1])(t, x0, y0, x1, y1)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    t.polygone(etoile(cx, cy - 0.3, 3.3, branches=7, rapport=0.55), (216, 6, 33, 255))
    t.rectangle(cx - 0.35, cy + 1.5, cx + 0.35, cy + 4, (216, 6, 33, 255))


def royaume_uni(t, x0, y0, x1, y1):
    bleu, rouge = (1, 33, 105, 255), (200, 16, 46, 255)
    t.rectangle(x0, y0, x1, y1, bleu)
    t.trait([(x0, y0), (x1, y1)], BLANC_D, 2.4)
    t.trait([(x0, y1), (x1, y0)], BLANC_D, 2.4)
    t.trait([(x0, y0), (x1, y1)], rouge, 0.9)
    t.trait([(x0, y1), (x1, y0)], rouge, 0.9)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    t.rectangle(cx - 2, y0, cx + 2, y1, BLANC_D)
    t.rectangle(x0, cy - 2, x1, cy + 2, BLANC_D)
    t.rectangle(cx - 1.1, y0, cx + 1.1, y1, rouge)
    t.rectangle(x0, cy - 1.1, x1, cy + 1.1, rouge)


def etats_unis(t, x0, y0, x1, y1):
    rouge = (178, 34, 52, 255)
    h = (y1 - y0) / 13
    for i in range(13):
        t.rectangle(x0, y0 + i * h, x1, y0 + (i + 1) * h, rouge if i % 2 == 0 else BLANC_D)
    t.rectangle(x0, y0, x0 + 7, y0 + 7 * h, (60, 59, 110, 255))
    for ligne in range(3):
        for colonne in range(3):
            t.disque(x0 + 1.3 + colonne * 2.2, y0 + 1.1 + ligne * 1.9, 0.45, BLANC_D)


DRAPEAUX = [
    ("flagFR", bandes_verticales(BLEU_D, BLANC_D, ROUGE)),
    ("flagIT", bandes_verticales((0, 140, 69, 255), BLANC_D, (205, 33, 42, 255))),
    ("flagBE", bandes_verticales((20, 20, 20, 255), (253, 218, 36, 255), (239, 51, 64, 255))),
    ("flagCH", suisse),
    ("flagNL", bandes_horizontales((174, 28, 40, 255), BLANC_D, (33, 70, 139, 255))),
    ("flagDE", bandes_horizontales((20, 20, 20, 255), (221, 0, 0, 255), (255, 206, 0, 255))),
    ("flagGB", royaume_uni),
    ("flagMA", maroc),
    ("flagCA", canada),
    ("flagUS", etats_unis),
]


# ---- The wait gauge's frames

def papillon(i, n):
    cote = 96
    t = Toile(cote, cote)
    ouverture = 0.25 + 0.75 * abs(math.cos(math.pi * i / n))
    cx, cy = cote / 2, cote / 2
    haute, basse, contour = (242, 128, 24, 255), (250, 190, 60, 255), (120, 60, 10, 255)
    for sens in (-1, 1):
        for (dx, dy, rx, ry, angle, couleur) in ((20, -12, 20, 15, -0.5, haute), (15, 14, 13, 11, 0.5, basse)):
            t.ellipse(cx + sens * dx * ouverture, cy + dy, rx * ouverture, ry, couleur,
                      angle=sens * angle, contour=contour, epaisseur=1.5)
        t.disque(cx + sens * 19 * ouverture, cy - 14, 3.5 * ouverture + 0.5, (255, 240, 200, 255))
        t.trait([(cx, cy - 20), (cx + sens * 6, cy - 33), (cx + sens * 10, cy - 36)], (60, 40, 30, 255), 1.5)
    t.ellipse(cx, cy, 4, 22, (60, 40, 30, 255))
    return t


def abeille(i, n):
    cote = 96
    t = Toile(cote, cote)
    battement = math.sin(2 * math.pi * i / n)
    cx, cy = cote / 2 + 6, cote / 2 + 8
    aile = (190, 225, 250, 200)
    for decalage, base in ((-6, -0.9), (6, -0.6)):
        angle = base + 0.55 * battement
        t.ellipse(cx + decalage + 14 * math.cos(angle - math.pi / 2), cy - 10 + 14 * math.sin(angle - math.pi / 2),
                  8, 16, aile, angle=angle, contour=(90, 130, 170, 255), epaisseur=1.2)
    t.ellipse(cx, cy, 26, 17, (250, 196, 30, 255), contour=(60, 40, 10, 255), epaisseur=1.5)
    for x in (-9, 3, 15):
        demi = 17 * math.sqrt(max(0.0, 1 - (x / 26) ** 2)) - 1.5
        t.rectangle(cx + x - 2.5, cy - demi, cx + x + 2.5, cy + demi, (40, 30, 20, 255))
    t.disque(cx - 29, cy - 2, 9, (40, 30, 20, 255))
    t.disque(cx - 32, cy - 4, 2, BLANC)
    t.polygone([(cx + 25, cy - 3), (cx + 34, cy), (cx + 25, cy + 3)], (40, 30, 20, 255))
    t.trait([(cx - 33, cy - 9), (cx - 38, cy - 22), (cx - 43, cy - 25)], (40, 30, 20, 255), 1.5)
    return t


def carres(i, n):
    largeur, hauteur = 128, 64
    t = Toile(largeur, hauteur)
    couleurs = [(33, 97, 170), (0, 121, 121), (106, 62, 180)]
    for k in range(3):
        phase = 2 * math.pi * (i / n - k / 6)
        taille = 16 + 14 * max(0.0, math.cos(phase))
        cx, cy = 24 + 40 * k, hauteur / 2
        angle = math.pi / 4 * max(0.0, math.cos(phase))
        coins = [(cx + taille / 2 * math.cos(angle + a * math.pi / 2 + math.pi / 4) * math.sqrt(2),
                  cy + taille / 2 * math.sin(angle + a * math.pi / 2 + math.pi / 4) * math.sqrt(2)) for a in range(4)]
        t.polygone(coins, opaque(couleurs[k]))
    return t


ANIMATIONS = [("LoaderSequencePap", 10, papillon), ("LoaderSequenceAb", 10, abeille), ("LoaderSequenceCube", 26, carres)]


def main():
    for nom, couleur, glyphe in ICONES_SERVEURS:
        ecrire(FENETRES, nom + ".png", tuile(48, couleur, glyphe))
        ecrire(FENETRES, nom + "64.png", tuile(64, couleur, glyphe))
    for nom, couleur, glyphe in ICONES_PETITES:
        ecrire(FENETRES, nom + ".png", tuile(16, couleur, glyphe))
    for nom, couleur, glyphe in ICONES_BASE:
        ecrire(FENETRES, nom + ".png", tuile(20, couleur, glyphe))
    for nom, couleur in DIODES:
        ecrire(FENETRES, nom + ".png", diode(couleur))
        ecrire(FENETRES, nom + "24.png", diode(couleur, 24))
    for nom, glyphe in FLECHES:
        ecrire(FENETRES, nom + ".png", fleche(glyphe))
    for nom, couleur, glyphe in ONGLETS:
        ecrire(FENETRES, nom + ".png", onglet(couleur, glyphe))
    ecrire(FENETRES, "IconeLogoOV.png", logo())
    ecrire(FENETRES, "AssistanceLogoOV.png", logo_assistance())
    ecrire(FENETRES, "AssistanceLogoKerbel.png", logo_editeur())
    ecrire(FENETRES, "AProposBaseOV.png", tuile(64, BLEU, "database"))
    ecrire(FENETRES, "AccueilOVServeur.jpg", accueil(), "JPEG")
    ecrire(FENETRES, "APropos_OV.jpg", a_propos(), "JPEG")
    for nom, dessiner in DRAPEAUX:
        ecrire(FENETRES, nom + ".png", drapeau(dessiner))
    for prefixe, nombre, dessiner in ANIMATIONS:
        for i in range(nombre):
            ecrire(PATIENCE, f"{prefixe}{i:02d}.png", dessiner(i, nombre))


if __name__ == "__main__":
    sys.exit(main())
