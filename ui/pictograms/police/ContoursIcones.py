"""Outlines of the pictogram font taken from an icon set: the Material Design Icons font of the Debian
package fonts-materialdesignicons-webfont (SIL Open Font License 1.1, icons under CC BY 4.0; the
licence is LICENCE-MaterialDesignIcons.txt beside this file).

The table IconesPictogrammes.tsv gives, per pictogram code, the icon that shows its meaning:

    <code in hex> <TAB> <word of the code's name> <TAB> <icon>[+<badge>[@<corner>]]

where an icon or a badge is a name of the set, followed by ":m" to mirror it left to right, ":r" to
turn it a quarter turn anticlockwise or ":t" to turn it a half turn. An icon alone is copied as it is,
scaled from the icon font's em and baseline to the pictogram font's grid. With a badge, the icon keeps
its size and the badge, at about half size, sits in a corner (bd bottom right, the default; bg bottom
left; hd top right; hg top left); the icon is cut away around the badge so that the two stay apart at
16 pixels, as the icon set's own "account-plus" does. Turned, mirrored and composed icons are cut into
short straight pieces (too short to see at any size the console draws).
"""
import logging
import math
import re

try:
    import pyclipper
except ImportError:
    raise SystemExit("GenererPolicePikt: python3-pyclipper is missing (scripts/setup.sh installs it)")
from fontTools.pens.basePen import BasePen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

# The icon font's post table carries two spare bytes that fontTools reports each time it is read.
logging.getLogger("fontTools.ttLib.tables._p_o_s_t").setLevel(logging.ERROR)

POLICE_ICONES = "/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf"
COINS = {"bd": (1, 0), "bg": (0, 0), "hd": (1, 1), "hg": (0, 1)}
TAILLE_BADGE = 0.56   # share of the em a badge's box takes
MARGE_BADGE = 55      # grid units cut away around a badge
PAS_COURBE = 10       # grid units per straight piece when a curve is flattened for cutting
PRECISION = 8         # clipper works in integers: grid units times this


class ErreurIcone(Exception):
    pass


def lire_table(chemin, codes):
    """The table's entries {code: (icon, badge or None, corner)}, checked against the named codes."""
    mots = {code: mot for mot, code in codes}
    table = {}
    with open(chemin, encoding="utf-8") as f:
        for numero, ligne in enumerate(f, 1):
            ligne = ligne.split("#", 1)[0].rstrip()
            if not ligne.strip():
                continue
            lieu = f"{chemin}:{numero}"
            champs = ligne.split("\t")
            if len(champs) != 3:
                raise ErreurIcone(f"{lieu}: code, word and icon expected, separated by tabs")
            code_texte, mot, icone = (c.strip() for c in champs)
            try:
                code = int(code_texte, 16)
            except ValueError:
                raise ErreurIcone(f"{lieu}: code expected, not {code_texte!r}")
            if code not in mots:
                raise ErreurIcone(f"{lieu}: U+{code:04X} is not a named code")
            if mots[code] != mot:
                raise ErreurIcone(f"{lieu}: U+{code:04X} is {mots[code]}, not {mot}")
            if code in table:
                raise ErreurIcone(f"{lieu}: U+{code:04X} given twice")
            m = re.fullmatch(r"([a-z0-9-]+(?::[mrt])?)(?:\+([a-z0-9-]+(?::[mrt])?)(?:@(bd|bg|hd|hg))?)?", icone)
            if not m:
                raise ErreurIcone(f"{lieu}: icon, or icon+badge[@corner], expected, not {icone!r}")
            table[code] = (m.group(1), m.group(2), m.group(3) or "bd")
    return table


class _PenAplatissant(BasePen):
    """Records an outline as closed polygons, curves cut into short straight pieces."""

    def __init__(self):
        super().__init__(None)
        self.polygones = []
        self._courant = []

    def _moveTo(self, p):
        self._courant = [p]

    def _lineTo(self, p):
        self._courant.append(p)

    def _qCurveToOne(self, p1, p2):
        p0 = self._courant[-1]
        n = max(2, math.ceil((math.dist(p0, p1) + math.dist(p1, p2)) / PAS_COURBE))
        for i in range(1, n + 1):
            t = i / n
            a, b, c = (1 - t) ** 2, 2 * t * (1 - t), t * t
            self._courant.append((a * p0[0] + b * p1[0] + c * p2[0], a * p0[1] + b * p1[1] + c * p2[1]))

    def _curveToOne(self, p1, p2, p3):
        p0 = self._courant[-1]
        n = max(2, math.ceil((math.dist(p0, p1) + math.dist(p1, p2) + math.dist(p2, p3)) / PAS_COURBE))
        for i in range(1, n + 1):
            t = i / n
            a, b, c, d = (1 - t) ** 3, 3 * t * (1 - t) ** 2, 3 * t * t * (1 - t), t ** 3
            self._courant.append((a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0],
                                  a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]))

    def _closePath(self):
        if len(self._courant) >= 3:
            self.polygones.append(self._courant)
        self._courant = []

    _endPath = _closePath


class Icones:
    """The icon font, read once; draws its icons into the pictogram font's glyphs."""

    def __init__(self, chemin, unites, bas):
        try:
            self._police = TTFont(chemin)
        except Exception as e:  # a missing file or bytes that are no font
            raise ErreurIcone(f"{chemin}: the icon font cannot be read ({e}); scripts/setup.sh installs it")
        self._glyf = self._police["glyf"]
        self._noms = set(self._police.getGlyphOrder()) - {".notdef"}
        em = self._police["head"].unitsPerEm
        # The icon font's em square, from its descender up, becomes the grid's 0..unites; the
        # pictogram font puts the grid's 0 at "bas".
        descente = self._police["hhea"].descent
        self._echelle = unites / em
        self._decalage_y = -descente * self._echelle
        self._unites = unites
        self._bas = bas

    def existe(self, nom):
        return nom in self._noms

    def verifier(self, table):
        for code, (icone, badge, _) in sorted(table.items()):
            for nom in (icone, badge):
                if nom is not None and not self.existe(nom.split(":")[0]):
                    raise ErreurIcone(f"U+{code:04X}: the icon set has no icon {nom!r}")

    def dessiner(self, entree, pen):
        """Draws a table entry into a TrueType pen, in font units."""
        icone, badge, coin = entree
        if badge is None and ":" not in icone:
            s = self._echelle
            self._glyf[icone].draw(TransformPen(pen, (s, 0, 0, s, 0, self._decalage_y + self._bas)), self._glyf)
            return
        for polygone in self._compose(icone, badge, coin):
            pen.moveTo(polygone[0])
            for p in polygone[1:]:
                pen.lineTo(p)
            pen.closePath()

    def _polygones(self, nom, echelle, dx, dy):
        """The icon's outline as clipper polygons, turned or mirrored about the centre of its box,
        scaled then moved (grid units, times PRECISION)."""
        nom, _, transformation = nom.partition(":")
        plat = _PenAplatissant()
        s = self._echelle
        self._glyf[nom].draw(TransformPen(plat, (s, 0, 0, s, 0, self._decalage_y)), self._glyf)
        m = self._unites / 2
        points = []
        for p in plat.polygones:
            if transformation == "m":
                p = [(2 * m - x, y) for x, y in p]
            elif transformation == "r":
                p = [(2 * m - y, x) for x, y in p]
            elif transformation == "t":
                p = [(2 * m - x, 2 * m - y) for x, y in p]
            points.append([(round((x * echelle + dx) * PRECISION), round((y * echelle + dy) * PRECISION)) for x, y in p])
        return points

    def _union(self, polygones):
        c = pyclipper.Pyclipper()
        c.AddPaths(polygones, pyclipper.PT_SUBJECT, True)
        return c.Execute(pyclipper.CT_UNION, pyclipper.PFT_NONZERO, pyclipper.PFT_NONZERO)

    def _compose(self, icone, badge, coin):
        base = self._union(self._polygones(icone, 1.0, 0, 0))
        if badge is None:
            return self._contours(base)
        cote = self._unites * TAILLE_BADGE
        cx, cy = COINS[coin]
        signe = self._union(self._polygones(badge, TAILLE_BADGE, cx * (self._unites - cote), cy * (self._unites - cote)))
        decoupe = pyclipper.PyclipperOffset()
        decoupe.AddPaths(signe, pyclipper.JT_ROUND, pyclipper.ET_CLOSEDPOLYGON)
        halo = decoupe.Execute(MARGE_BADGE * PRECISION)
        c = pyclipper.Pyclipper()
        c.AddPaths(base, pyclipper.PT_SUBJECT, True)
        c.AddPaths(halo, pyclipper.PT_CLIP, True)
        reste = c.Execute(pyclipper.CT_DIFFERENCE, pyclipper.PFT_NONZERO, pyclipper.PFT_NONZERO)
        return self._contours(self._union(reste + signe))

    def _contours(self, polygones):
        polygones = pyclipper.CleanPolygons(polygones, PRECISION / 2)
        # TrueType fills clockwise contours (y upwards): clipper gives outer contours anticlockwise.
        return [[(x / PRECISION, y / PRECISION + self._bas) for x, y in reversed(p)] for p in polygones if len(p) >= 3]
