#!/usr/bin/python3
"""Builds the pictogram font "Pikt-Font" (TrueType) from an icon set and the project's own glyphs.

    GenererPolicePikt.py [--table T] [--icones F] [--temoins] <codes header> <definitions> <output .ttf>

The codes header is foundation/properties/PiktFontCodes.h: its X(word, 0xCODE) lines are the named codes.
Each named code is drawn one of two ways, never both:

- from the icon set (ContoursIcones.py): the table IconesPictogrammes.tsv beside this file (or the
  one --table names) gives the icon of the Material Design Icons font (or the one --icones names),
  alone or with a badge;
- by hand: the definitions file (Pictogrammes.txt) gives simple shapes on a 1000-unit grid (x to
  the right, y upwards, the glyph's box from 0 to 1000 both ways):

    <code in hex>  <shape> ; <shape> ; ...

    rect x0 y0 x1 y1 [radius]     filled rectangle, rounded corners when a radius is given
    cadre x0 y0 x1 y1 width [radius]
                                  rectangular frame of that line width (rounded when a radius is given)
    disque cx cy r                filled disc
    anneau cx cy r width          ring: outer radius r
    poly x y x y ...              filled polygon (at least three points)
    trait width x y x y ...       polyline of that width, round joins and ends

A shape written with a leading "-" is cut out of the shapes under it (it must not overlap another cut
out). A named code drawn neither way, or both ways, stops the generator: no code is left without a
picture. The font also has U+0000 (the empty glyph 0, which every character without a glyph of its
own falls back on), U+0001, U+0020 and U+FFFD: 569 glyphs in all.

--temoins writes instead the font of placeholders the tests compare with: every named code a rounded
frame holding the last three hexadecimal digits of its code, the picture a code would have if it
had none of its own.

The output depends only on the inputs (fixed dates), and is checked before it is written: cmap
equal to the code table plus the four extra characters, family and version strings, no two codes
drawn alike. The icon set's copyright and licence go into the font's name table.
"""
import math
import os
import re
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

from ContoursIcones import POLICE_ICONES, ErreurIcone, Icones, lire_table

FAMILLE = "Pikt-Font"
STYLE = "Regular"
VERSION = "Version 4.5"
# 2020-01-01 in seconds since 1904-01-01, the font's own epoch: a fixed date keeps builds identical.
DATE_FIXE = 3660681600
UNITES = 1000
BAS = -150  # the grid's 0 in font units: the glyphs stand from the descender to the ascender
EXTRAS = {0x0000: ".notdef", 0x0001: "uni0001", 0x0020: "space", 0xFFFD: "uniFFFD"}
TABLE_ICONES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "IconesPictogrammes.tsv")
# The icon set's notices, carried by the font itself (the licence asks that every copy carry them).
COPYRIGHT = ("Pictograms from Material Design Icons: (c) 2014, Austin Andrews (http://materialdesignicons.com/), "
             "with Reserved Font Name Material Design Icons; (c) 2014, Google (http://www.google.com/design/)")
LICENCE = ("The pictograms taken from Material Design Icons are licensed under the SIL Open Font License, "
           "Version 1.1, the icons themselves under the Creative Commons Attribution 4.0 International "
           "Public License; the full text is in LICENCE-MaterialDesignIcons.txt beside this font.")
ADRESSE_LICENCE = "https://openfontlicense.org"


class ErreurDefinition(Exception):
    pass


def lire_codes(chemin):
    codes = []
    with open(chemin, encoding="utf-8") as f:
        for ligne in f:
            m = re.match(r"^\s*X\((\w+), 0x([0-9A-F]{4})\)", ligne)
            if m:
                codes.append((m.group(1), int(m.group(2), 16)))
    if len(codes) != 565 or len({c for _, c in codes}) != len(codes) or len({n for n, _ in codes}) != len(codes):
        raise ErreurDefinition(f"{chemin}: 565 distinct names and codes expected, {len(codes)} read")
    return codes


def lire_definitions(chemin, connus):
    definitions = {}
    with open(chemin, encoding="utf-8") as f:
        for numero, ligne in enumerate(f, 1):
            ligne = ligne.split("#", 1)[0].strip()
            if not ligne:
                continue
            code_texte, _, reste = ligne.partition(" ")
            try:
                code = int(code_texte, 16)
            except ValueError:
                raise ErreurDefinition(f"{chemin}:{numero}: code expected, not {code_texte!r}")
            if code not in connus:
                raise ErreurDefinition(f"{chemin}:{numero}: U+{code:04X} is not a named code")
            if code in definitions:
                raise ErreurDefinition(f"{chemin}:{numero}: U+{code:04X} defined twice")
            formes = []
            for morceau in reste.split(";"):
                mots = morceau.split()
                if not mots:
                    continue
                creux = mots[0].startswith("-")
                nom = mots[0].lstrip("-")
                try:
                    nombres = [float(m) for m in mots[1:]]
                except ValueError:
                    raise ErreurDefinition(f"{chemin}:{numero}: numbers expected after {nom}")
                formes.append((nom, nombres, creux, f"{chemin}:{numero}"))
            if not formes:
                raise ErreurDefinition(f"{chemin}:{numero}: no shape for U+{code:04X}")
            definitions[code] = formes
    return definitions


# ---- Contours: lists of points (x, y, on_curve), grid coordinates.

def aire(points):
    s = 0.0
    for i, (x0, y0, _) in enumerate(points):
        x1, y1, _ = points[(i + 1) % len(points)]
        s += x0 * y1 - x1 * y0
    return s / 2


def oriente(points, horaire):
    """TrueType fills clockwise contours (y upwards); a cut-out turns the other way."""
    if (aire(points) < 0) != horaire:
        points = list(reversed(points))
    return points


def cercle(cx, cy, r):
    # Eight quadratic arcs: on-curve points every 45 degrees, control points between them.
    points = []
    k = r / math.cos(math.pi / 8)
    for i in range(8):
        a = i * math.pi / 4
        points.append((cx + r * math.cos(a), cy + r * math.sin(a), True))
        b = a + math.pi / 8
        points.append((cx + k * math.cos(b), cy + k * math.sin(b), False))
    return points


def rectangle(x0, y0, x1, y1, r=0.0):
    x0, x1 = min(x0, x1), max(x0, x1)
    y0, y1 = min(y0, y1), max(y0, y1)
    r = min(r, (x1 - x0) / 2, (y1 - y0) / 2)
    if r <= 0:
        return [(x0, y0, True), (x1, y0, True), (x1, y1, True), (x0, y1, True)]
    return [
        (x0 + r, y0, True), (x1 - r, y0, True), (x1, y0, False), (x1, y0 + r, True),
        (x1, y1 - r, True), (x1, y1, False), (x1 - r, y1, True), (x0 + r, y1, True),
        (x0, y1, False), (x0, y1 - r, True), (x0, y0 + r, True), (x0, y0, False),
    ]


def segment(x0, y0, x1, y1, largeur):
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy)
    if n == 0:
        return None
    px, py = -dy / n * largeur / 2, dx / n * largeur / 2
    return [(x0 + px, y0 + py, True), (x1 + px, y1 + py, True), (x1 - px, y1 - py, True), (x0 - px, y0 - py, True)]


def contours_forme(nom, n, creux, lieu):
    def attendu(condition, texte):
        if not condition:
            raise ErreurDefinition(f"{lieu}: {nom}: {texte}")

    pleins, trous = [], []
    if nom == "rect":
        attendu(len(n) in (4, 5), "x0 y0 x1 y1 [radius] expected")
        pleins.append(rectangle(*n))
    elif nom == "cadre":
        attendu(len(n) in (5, 6), "x0 y0 x1 y1 width [radius] expected")
        x0, y0, x1, y1, l = n[:5]
        r = n[5] if len(n) == 6 else 0.0
        attendu(0 < 2 * l < min(abs(x1 - x0), abs(y1 - y0)), "the width leaves no inside")
        pleins.append(rectangle(x0, y0, x1, y1, r))
        trous.append(rectangle(min(x0, x1) + l, min(y0, y1) + l, max(x0, x1) - l, max(y0, y1) - l, max(r - l, 0)))
    elif nom == "disque":
        attendu(len(n) == 3 and n[2] > 0, "cx cy r expected")
        pleins.append(cercle(*n))
    elif nom == "anneau":
        attendu(len(n) == 4 and 0 < n[3] < n[2], "cx cy r width expected")
        pleins.append(cercle(n[0], n[1], n[2]))
        trous.append(cercle(n[0], n[1], n[2] - n[3]))
    elif nom == "poly":
        attendu(len(n) >= 6 and len(n) % 2 == 0, "at least three points expected")
        pleins.append([(n[i], n[i + 1], True) for i in range(0, len(n), 2)])
    elif nom == "trait":
        attendu(len(n) >= 5 and len(n) % 2 == 1 and n[0] > 0, "width and at least two points expected")
        l = n[0]
        points = [(n[i], n[i + 1]) for i in range(1, len(n), 2)]
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            s = segment(x0, y0, x1, y1, l)
            if s:
                pleins.append(s)
        for x, y in points:
            pleins.append(cercle(x, y, l / 2))
    else:
        raise ErreurDefinition(f"{lieu}: unknown shape {nom!r}")
    attendu(not (creux and (trous or len(pleins) > 1)), "only a single rect, disc or polygon can be cut out")
    for c in pleins + trous:
        for x, y, _ in c:
            attendu(-100 <= x <= 1100 and -100 <= y <= 1100, "a point lies outside the grid")
    if creux:
        return [oriente(c, False) for c in pleins]
    return [oriente(c, True) for c in pleins] + [oriente(c, False) for c in trous]


# ---- Placeholders (--temoins): a rounded frame and three hexadecimal digits drawn as seven segments.

SEGMENTS = {  # a top, b top right, c bottom right, d bottom, e bottom left, f top left, g middle
    "0": "abcdef", "1": "bc", "2": "abdeg", "3": "abcdg", "4": "bcfg", "5": "acdfg", "6": "acdefg",
    "7": "abc", "8": "abcdefg", "9": "abcdfg", "A": "abcefg", "B": "cdefg", "C": "adef", "D": "bcdeg",
    "E": "adefg", "F": "aefg",
}


def forme_generee(code):
    formes = [("cadre", [60, 60, 940, 940, 60, 150], False, "generated")]
    largeur, hauteur, trait, ecart = 160, 380, 56, 80
    x = 500 - (3 * largeur + 2 * ecart) / 2
    y0, y1 = 310, 310 + hauteur
    ym = (y0 + y1) / 2
    for chiffre in f"{code:04X}"[1:]:
        xa, xb = x, x + largeur
        bouts = {
            "a": (xa, y1, xb, y1), "b": (xb, y1, xb, ym), "c": (xb, ym, xb, y0), "d": (xa, y0, xb, y0),
            "e": (xa, y0, xa, ym), "f": (xa, ym, xa, y1), "g": (xa, ym, xb, ym),
        }
        for s in SEGMENTS[chiffre]:
            # Square ends: each segment a rectangle reaching half the line width past its ends.
            xa0, ya0, xb0, yb0 = bouts[s]
            formes.append(("rect", [min(xa0, xb0) - trait / 2, min(ya0, yb0) - trait / 2,
                                    max(xa0, xb0) + trait / 2, max(ya0, yb0) + trait / 2], False, "generated"))
        x += largeur + ecart
    return formes


def glyphe(formes):
    pen = TTGlyphPen(None)
    for nom, n, creux, lieu in formes:
        for contour in contours_forme(nom, n, creux, lieu):
            # Rounded to whole font units; the first point must be on the curve.
            points = [(round(x), round(y) + BAS, sur) for x, y, sur in contour]
            while not points[0][2]:
                points = points[1:] + points[:1]
            pen.moveTo(points[0][:2])
            i = 1
            while i < len(points):
                x, y, sur = points[i]
                if sur:
                    pen.lineTo((x, y))
                    i += 1
                else:
                    suivant = points[(i + 1) % len(points)]
                    pen.qCurveTo((x, y), suivant[:2])
                    i += 2
            pen.closePath()
    return pen.glyph()


def vide():
    return TTGlyphPen(None).glyph()


def glyphe_icone(icones, entree):
    pen = TTGlyphPen(None)
    icones.dessiner(entree, pen)
    return pen.glyph()


def verifier_couverture(codes, definitions, table):
    """Which way each named code is drawn; a code drawn neither way or both ways is refused."""
    sans = [f"U+{code:04X} {nom}" for nom, code in codes if code not in definitions and code not in table]
    deux = [f"U+{code:04X} {nom}" for nom, code in codes if code in definitions and code in table]
    if sans:
        raise ErreurDefinition(f"{len(sans)} code(s) with neither an icon nor a hand-drawn glyph: "
                               + ", ".join(sans[:10]) + (", ..." if len(sans) > 10 else ""))
    if deux:
        raise ErreurDefinition(f"{len(deux)} code(s) both with an icon and hand-drawn: " + ", ".join(deux[:10])
                               + (", ..." if len(deux) > 10 else ""))


def construire(codes, dessiner_code, notices):
    ordre = [".notdef", "uni0001", "space", "uniFFFD"] + [f"C_icon_{nom}" for nom, _ in codes]
    glyphes = {".notdef": vide(), "uni0001": vide(), "space": vide()}
    glyphes["uniFFFD"] = glyphe([("cadre", [150, 50, 850, 950, 70], False, "replacement"),
                                 ("trait", [70, 330, 680, 500, 780, 670, 680, 500, 540, 500, 400], False,
                                  "replacement"),
                                 ("disque", [500, 230, 55], False, "replacement")])
    cmap = dict(EXTRAS)
    for nom, code in codes:
        nom_glyphe = f"C_icon_{nom}"
        glyphes[nom_glyphe] = dessiner_code(code)
        cmap[code] = nom_glyphe

    fb = FontBuilder(UNITES, isTTF=True)
    fb.font.recalcTimestamp = False
    fb.setupGlyphOrder(ordre)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(glyphes)
    metriques = {}
    for nom in ordre:
        g = glyphes[nom]
        g.recalcBounds(fb.font["glyf"])
        metriques[nom] = (UNITES if nom != "space" else UNITES // 3, getattr(g, "xMin", 0))
    fb.setupHorizontalMetrics(metriques)
    fb.setupHorizontalHeader(ascent=UNITES + BAS, descent=BAS)
    noms = {"familyName": FAMILLE, "styleName": STYLE, "version": VERSION,
            "uniqueFontIdentifier": f"{FAMILLE} {STYLE} {VERSION}",
            "fullName": f"{FAMILLE} {STYLE}", "psName": f"{FAMILLE}-{STYLE}"}
    if notices:
        noms.update({"copyright": COPYRIGHT, "licenseDescription": LICENCE, "licenseInfoURL": ADRESSE_LICENCE})
    fb.setupNameTable(noms)
    fb.setupOS2(sTypoAscender=UNITES + BAS, sTypoDescender=BAS, usWinAscent=UNITES + BAS, usWinDescent=-BAS)
    fb.setupPost()
    fb.setupHead(unitsPerEm=UNITES, created=DATE_FIXE, modified=DATE_FIXE, fontRevision=4.5)
    fb.font["head"].created = DATE_FIXE
    fb.font["head"].modified = DATE_FIXE
    return fb.font


def verifier(chemin, codes):
    police = TTFont(chemin)
    # U+0000 maps to glyph 0, which a character map cannot tell from no entry at all.
    attendu = {code for _, code in codes} | (set(EXTRAS) - {0})
    cmap = police.getBestCmap()
    if set(cmap) != attendu:
        raise ErreurDefinition(f"{chemin}: the character map differs from the code table")
    for nom, code in codes:
        if cmap[code] != f"C_icon_{nom}":
            raise ErreurDefinition(f"{chemin}: U+{code:04X} maps to {cmap[code]}")
    if len(police.getGlyphOrder()) != 569:
        raise ErreurDefinition(f"{chemin}: 569 glyphs expected")
    noms = police["name"]
    if noms.getDebugName(1) != FAMILLE or noms.getDebugName(2) != STYLE or noms.getDebugName(5) != VERSION:
        raise ErreurDefinition(f"{chemin}: family, style or version not as expected")
    # Two codes drawn alike would show one picture for two meanings.
    glyf = police["glyf"]
    vus = {}
    for nom, code in codes:
        g = glyf[f"C_icon_{nom}"]
        empreinte = (tuple(g.getCoordinates(glyf)[0]), tuple(g.getCoordinates(glyf)[1]))
        if empreinte in vus:
            raise ErreurDefinition(f"U+{code:04X} {nom} is drawn like {vus[empreinte]}")
        vus[empreinte] = nom


def main(arguments):
    table_icones, police_icones, temoins = TABLE_ICONES, POLICE_ICONES, False
    while arguments and arguments[0].startswith("--"):
        option = arguments.pop(0)
        if option == "--temoins":
            temoins = True
        elif option in ("--table", "--icones") and arguments:
            valeur = arguments.pop(0)
            if option == "--table":
                table_icones = valeur
            else:
                police_icones = valeur
        else:
            arguments = []
    if len(arguments) != 3:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    chemin_codes, chemin_definitions, chemin_sortie = arguments
    try:
        codes = lire_codes(chemin_codes)
        if temoins:
            police = construire(codes, lambda code: glyphe(forme_generee(code)), False)
        else:
            definitions = lire_definitions(chemin_definitions, {code for _, code in codes})
            table = lire_table(table_icones, codes)
            verifier_couverture(codes, definitions, table)
            icones = Icones(police_icones, UNITES, BAS)
            icones.verifier(table)
            police = construire(codes, lambda code: glyphe(definitions[code]) if code in definitions
                                else glyphe_icone(icones, table[code]), True)
        police.save(chemin_sortie)
        verifier(chemin_sortie, codes)
    except (ErreurDefinition, ErreurIcone) as e:
        print(f"GenererPolicePikt: {e}", file=sys.stderr)
        if os.path.exists(chemin_sortie):
            os.remove(chemin_sortie)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
