#include "platform/vcl/MetriquesPoliceQt.h"

#include <QFontMetricsF>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/LiaisonsGlyphes.h"

namespace orv {

namespace {

// What decides how a font is realised; the name stands for its face.
struct ClePolice {
  String Nom;
  int Hauteur = 0;
  int PixelsPerInch = 0;
  TFontStyles Style;
  TFontQuality Qualite = fqDefault;

  bool Designe(const TFont& AFont) const {
    return Hauteur == AFont.Height() && PixelsPerInch == AFont.PixelsPerInch() && Style == AFont.Style() &&
           Qualite == AFont.Quality() && Nom == AFont.Name();
  }
};

// Looks a text up without copying it.
struct HachageTexte {
  using is_transparent = void;
  size_t operator()(StringView ATexte) const { return std::hash<StringView>{}(ATexte); }
};

// The characters whose advances are kept per font and whose ties are read per face: the common
// and Latin letters and signs, the general punctuation and the currency signs.
constexpr char16_t kPlagesLocales[][2] = {{0x0020, 0x0250}, {0x2000, 0x2070}, {0x20A0, 0x20D0}};

constexpr size_t NombreCaracteresLocaux() {
  size_t nombre = 0;
  for (const auto& plage : kPlagesLocales) nombre += plage[1] - plage[0];
  return nombre;
}

constexpr size_t kCaracteresLocaux = NombreCaracteresLocaux();

// The index of the character among those kept; -1 for the others.
inline int IndiceLocal(char16_t AChar) {
  int debut = 0;
  for (const auto& plage : kPlagesLocales) {
    if (AChar < plage[0]) return -1;
    if (AChar < plage[1]) return debut + (AChar - plage[0]);
    debut += plage[1] - plage[0];
  }
  return -1;
}

char16_t CaractereLocal(size_t AIndice) {
  for (const auto& plage : kPlagesLocales) {
    if (AIndice < size_t(plage[1] - plage[0])) return static_cast<char16_t>(plage[0] + AIndice);
    AIndice -= plage[1] - plage[0];
  }
  return 0;
}

// Whether the shaper handles the character, whatever the face, as one starter of a left-to-right
// run of the common and Latin scripts that no neighbour changes: no mark, control, format or
// separator character, none that a right-to-left run or a fraction draws otherwise, none that
// the shaper replaces by another before looking at the face's rules.
bool CaractereIsolable(char16_t AChar) {
  const QChar c(AChar);
  switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned: return false;
    default: break;
  }
  if (c.script() != QChar::Script_Common && c.script() != QChar::Script_Latin) return false;
  switch (c.direction()) {
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
    case QChar::DirWS:
    case QChar::DirON: break;
    default: return false;
  }
  if (c.decompositionTag() == QChar::Canonical && c.decomposition().size() == 1) return false;
  return AChar != 0x2044;  // the fraction slash turns its neighbouring digits into a fraction
}

// What the layout rules of one face do to the kept characters' glyphs; shared by the fonts
// realised from the face at every size.
struct FaceAnalysee {
  QString Famille;
  QString Style;
  QByteArray Gsub, Gpos, Gdef;
  std::vector<uint16_t> Glyphes;  // per kept character, in the face (0: not there)
  std::optional<TLiaisonsGlyphes> Liaisons;
};

// The advance of a kept character not measured yet, and of one that is not drawn alone as in
// a text.
constexpr int32_t kAvanceInconnue = -1;
constexpr int32_t kPasIsolable = -2;

// The pixels a character's glyph covers from its origin on the baseline, as the face's engine
// renders it at a whole pixel.
struct TEncreCaractere {
  int32_t Gauche = 0, Haut = 0, Droite = 0, Bas = 0;
  bool Mesuree = false;
  bool Vide = true;  // no ink (a blank)
};

struct MetriquesRetenues {
  ClePolice Cle;
  QFont Police;  // as measured
  std::unique_ptr<QFontMetrics> Metriques;
  int HauteurCellule = 0;                 // of Metriques
  std::unique_ptr<TPoliceDessin> Dessin;  // made on first use
  std::unordered_map<String, int, HachageTexte, std::equal_to<>> Largeurs;
  // The face of one-character runs, for the application font it was resolved against.
  std::unique_ptr<QRawFont> Face;
  QFont PoliceApplication;
  std::unordered_map<char16_t, std::optional<QGlyphRun>> Glyphes;
  // The advances of single characters in the text font (a negative one not yet measured).
  std::vector<double> Avances;
  // The face's ties (nullptr: not read yet) and, per kept character, its advance in 64ths of a
  // pixel as a text is measured, or kAvanceInconnue, or kPasIsolable.
  std::shared_ptr<const FaceAnalysee> Analyse;
  std::vector<int32_t> AvancesIsolees;
  // Per kept character, its glyph's pixels in the text font (measured on first use).
  std::vector<TEncreCaractere> Encres;
};

// A handful of fonts are in use at a time; the most recent come first.
constexpr size_t kPolicesRetenues = 32;
// The widths kept per font; past that they start again (a list's texts repeat
// from one cell to the next, not across thousands of them).
constexpr size_t kLargeursRetenues = 1024;
// Longer texts are measured every time: they are rarely measured twice.
constexpr size_t kLongueurRetenue = 64;

// Never freed: fonts must not be released after the application object. Held by pointer: moving
// the one just used to the front moves pointers, not the font's tables (texts in a bold and a
// plain font, one after the other, move it at every call).
std::vector<std::unique_ptr<MetriquesRetenues>>& Retenues() {
  thread_local auto& retenues = *new std::vector<std::unique_ptr<MetriquesRetenues>>;
  return retenues;
}

MetriquesRetenues& Retenue(const TFont& AFont) {
  std::vector<std::unique_ptr<MetriquesRetenues>>& retenues = Retenues();
  const auto trouvee =
      std::find_if(retenues.begin(), retenues.end(), [&](const auto& AM) { return AM->Cle.Designe(AFont); });
  if (trouvee != retenues.end()) {
    std::rotate(retenues.begin(), trouvee, trouvee + 1);
    return *retenues.front();
  }
  if (retenues.size() >= kPolicesRetenues) retenues.pop_back();
  auto nouvelles = std::make_unique<MetriquesRetenues>();
  nouvelles->Cle = ClePolice{AFont.Name(), AFont.Height(), AFont.PixelsPerInch(), AFont.Style(), AFont.Quality()};
  nouvelles->Police = PoliceQt(AFont);
  nouvelles->Metriques = std::make_unique<QFontMetrics>(nouvelles->Police);
  nouvelles->HauteurCellule = nouvelles->Metriques->ascent() + nouvelles->Metriques->descent();
  retenues.insert(retenues.begin(), std::move(nouvelles));
  return *retenues.front();
}

// Numbers the drawing fonts of the thread, from 1.
uint64_t NumeroPoliceDessin() {
  thread_local uint64_t dernier = 0;
  return ++dernier;
}

}  // namespace

const QFontMetrics& MetriquesPolice(const TFont& AFont) { return *Retenue(AFont).Metriques; }

int HauteurCellulePolice(const TFont& AFont) { return Retenue(AFont).HauteurCellule; }

const TPoliceDessin& PoliceDessinRetenue(const TFont& AFont) {
  MetriquesRetenues& retenue = Retenue(AFont);
  if (!retenue.Dessin) {
    QFont police = PoliceQt(AFont);
    police.setStyleStrategy(static_cast<QFont::StyleStrategy>(police.styleStrategy() | QFont::NoSubpixelAntialias));
    const QFontMetrics metriques(police);
    retenue.Dessin = std::make_unique<TPoliceDessin>(
        TPoliceDessin{police, metriques, metriques.ascent(), metriques.descent(), NumeroPoliceDessin()});
  }
  return *retenue.Dessin;
}

const QFont& PoliceTexteRetenue(const TFont& AFont) { return PoliceDessinRetenue(AFont).Police; }

namespace {

// The largest glyphs the raster engine draws from its glyph cache; larger ones it fills as outlines,
// through another call for a shaped run than for a glyph run.
constexpr int kTailleGlyphesCaches = 64;

std::optional<QGlyphRun> PreparerGlyphe(const QRawFont& AFace, char16_t AChar) {
  const QChar caractere(AChar);
  const QChar::Script ecriture = caractere.script();
  // Shaping a character of another script may pick another face; a lone surrogate is no character.
  if (caractere.isSurrogate() || ecriture > QChar::Script_Latin || ecriture == QChar::Script_Inherited) return {};
  if (!AFace.isValid() || AFace.pixelSize() >= kTailleGlyphesCaches) return {};
  const QList<quint32> glyphes = AFace.glyphIndexesForString(QString(caractere));
  if (glyphes.size() != 1 || glyphes.front() == 0) return {};
  QGlyphRun glyphe;
  glyphe.setRawFont(AFace);
  glyphe.setGlyphIndexes(glyphes);
  glyphe.setPositions({QPointF(0, 0)});
  return glyphe;
}

}  // namespace

const QGlyphRun* GlypheRetenu(const TFont& AFont, char16_t AChar) {
  const QFont& police = PoliceTexteRetenue(AFont);
  MetriquesRetenues& retenue = Retenue(AFont);
  // A decorated run draws its lines from the shaped text's measures.
  if (police.underline() || police.strikeOut() || police.overline()) return nullptr;
  const QFont application;
  if (!retenue.Face || !(retenue.PoliceApplication == application)) {
    // What a painter does with the font: the properties it leaves open come from the device's font.
    retenue.Face = std::make_unique<QRawFont>(QRawFont::fromFont(police.resolve(application)));
    retenue.PoliceApplication = application;
    retenue.Glyphes.clear();
  }
  auto trouve = retenue.Glyphes.find(AChar);
  if (trouve == retenue.Glyphes.end()) {
    if (retenue.Glyphes.size() >= kLargeursRetenues) retenue.Glyphes.clear();
    trouve = retenue.Glyphes.emplace(AChar, PreparerGlyphe(*retenue.Face, AChar)).first;
  }
  return trouve->second ? &*trouve->second : nullptr;
}

namespace {

// The faces read, the most recent first: a few are in use at a time.
constexpr size_t kFacesRetenues = 16;

std::vector<std::shared_ptr<const FaceAnalysee>>& FacesAnalysees() {
  thread_local auto& faces = *new std::vector<std::shared_ptr<const FaceAnalysee>>;
  return faces;
}

QByteArray TableFace(const QRawFont& AFace, const char (&AEtiquette)[5]) { return AFace.fontTable(AEtiquette); }

std::span<const uint8_t> OctetsTable(const QByteArray& ATable) {
  return {reinterpret_cast<const uint8_t*>(ATable.constData()), static_cast<size_t>(ATable.size())};
}

std::shared_ptr<const FaceAnalysee> AnalyserFace(const QFont& APolice) {
  auto face = std::make_shared<FaceAnalysee>();
  const QRawFont brute = QRawFont::fromFont(APolice);
  if (!brute.isValid()) return face;
  face->Famille = brute.familyName();
  face->Style = brute.styleName();
  face->Gsub = TableFace(brute, "GSUB");
  face->Gpos = TableFace(brute, "GPOS");
  face->Gdef = TableFace(brute, "GDEF");
  std::vector<std::shared_ptr<const FaceAnalysee>>& faces = FacesAnalysees();
  const auto trouvee = std::find_if(faces.begin(), faces.end(), [&](const auto& AFace) {
    return AFace->Famille == face->Famille && AFace->Style == face->Style && AFace->Gsub == face->Gsub &&
           AFace->Gpos == face->Gpos && AFace->Gdef == face->Gdef;
  });
  if (trouvee != faces.end()) {
    std::rotate(faces.begin(), trouvee, trouvee + 1);
    return faces.front();
  }
  // Faces that change by variations or lay out by the other family of tables are measured whole.
  const bool autresTables = !TableFace(brute, "morx").isEmpty() || !TableFace(brute, "mort").isEmpty() ||
                            !TableFace(brute, "kerx").isEmpty() || !TableFace(brute, "trak").isEmpty() ||
                            !TableFace(brute, "fvar").isEmpty();
  if (!autresTables) {
    QString caracteres;
    caracteres.reserve(kCaracteresLocaux);
    for (size_t i = 0; i < kCaracteresLocaux; ++i) caracteres += QChar(CaractereLocal(i));
    const QList<quint32> glyphes = brute.glyphIndexesForString(caracteres);
    if (static_cast<size_t>(glyphes.size()) == kCaracteresLocaux) {
      for (quint32 g : glyphes) face->Glyphes.push_back(g > 0xFFFF ? 0 : static_cast<uint16_t>(g));
      face->Liaisons = TLiaisonsGlyphes::Analyser(
          {OctetsTable(face->Gsub), OctetsTable(face->Gpos), OctetsTable(face->Gdef)}, face->Glyphes);
    }
  }
  if (faces.size() >= kFacesRetenues) faces.pop_back();
  faces.insert(faces.begin(), face);
  return face;
}

// The advance of a kept character alone in the font, in 64ths of a pixel, or kPasIsolable when
// the shaper draws it otherwise than by the face's own glyph for it.
int32_t MesurerIsole(const MetriquesRetenues& ARetenue, size_t AIndice) {
  const FaceAnalysee& face = *ARetenue.Analyse;
  const char16_t caractere = CaractereLocal(AIndice);
  if (!CaractereIsolable(caractere) || !face.Liaisons->Libre(AIndice)) return kPasIsolable;
  const QString texte(QChar{caractere});
  const QFont& police = ARetenue.Police;
  QTextLayout disposition(texte, police);
  disposition.beginLayout();
  disposition.createLine();
  disposition.endLayout();
  const QList<QGlyphRun> passes = disposition.glyphRuns();
  if (passes.size() != 1 || passes.front().glyphIndexes() != QList<quint32>{face.Glyphes[AIndice]} ||
      passes.front().rawFont().familyName() != face.Famille || passes.front().rawFont().styleName() != face.Style)
    return kPasIsolable;
  const double avance = QFontMetricsF(*ARetenue.Metriques).horizontalAdvance(texte) * 64;
  if (!(std::abs(avance) < 1e9) || avance != std::round(avance)) return kPasIsolable;
  return static_cast<int32_t>(avance);
}

// Walks the text as a run of characters the font draws alone, AVisiter(index, advance) for
// each; false at the first that is not one or that is tied to the one before it.
template <class F>
bool ParcourirIsoles(MetriquesRetenues& ARetenue, StringView ATexte, int& APrecedent, const F& AVisiter) {
  const TLiaisonsGlyphes& liaisons = *ARetenue.Analyse->Liaisons;
  for (char16_t c : ATexte) {
    const int indice = IndiceLocal(c);
    if (indice < 0) return false;
    int32_t& avance = ARetenue.AvancesIsolees[static_cast<size_t>(indice)];
    if (avance == kAvanceInconnue) avance = MesurerIsole(ARetenue, static_cast<size_t>(indice));
    if (avance == kPasIsolable) return false;
    if (APrecedent >= 0 && liaisons.Lies(static_cast<size_t>(APrecedent), static_cast<size_t>(indice))) return false;
    AVisiter(indice, avance);
    APrecedent = indice;
  }
  return true;
}

// Whether the font's face has been read and lets texts be measured character by character.
bool MesurableParCaractere(MetriquesRetenues& ARetenue) {
  if (!ARetenue.Analyse) {
    ARetenue.Analyse = AnalyserFace(ARetenue.Police);
    ARetenue.AvancesIsolees.assign(ARetenue.Analyse->Liaisons ? kCaracteresLocaux : 0, kAvanceInconnue);
  }
  return ARetenue.Analyse->Liaisons.has_value();
}

// A width in pixels as the toolkit rounds an advance in 64ths: halves up.
int ArrondiAvance(int64_t AAvance) { return static_cast<int>((AAvance + 32) >> 6); }

// The advance of the text, in 64ths of a pixel, when the font draws each of its characters as
// it draws it alone.
std::optional<int64_t> AvanceParCaractere(MetriquesRetenues& ARetenue, StringView ATexte) {
  if (!MesurableParCaractere(ARetenue)) return std::nullopt;
  int64_t somme = 0;
  int precedent = -1;
  if (!ParcourirIsoles(ARetenue, ATexte, precedent, [&](int, int32_t AAvance) { somme += AAvance; }))
    return std::nullopt;
  return somme;
}

}  // namespace

bool LargeursPrefixesSuiviesPolice(const TFont& AFont, StringView ATexte, StringView ASuite,
                                   std::vector<int>& AResultat) {
  MetriquesRetenues& retenue = Retenue(AFont);
  if (!MesurableParCaractere(retenue)) return false;
  // The text's characters each before the first of the suite, and the suite itself.
  int precedent = -1;
  int64_t suite = 0;
  int premierSuite = -1;
  if (!ParcourirIsoles(retenue, ASuite, precedent, [&](int AIndice, int32_t AAvance) {
        if (premierSuite < 0) premierSuite = AIndice;
        suite += AAvance;
      }))
    return false;
  AResultat.resize(ATexte.size() + 1);
  const TLiaisonsGlyphes& liaisons = *retenue.Analyse->Liaisons;
  int64_t somme = 0;
  size_t n = 0;
  AResultat[0] = ArrondiAvance(suite);
  precedent = -1;
  return ParcourirIsoles(
             retenue, ATexte, precedent,
             [&](int AIndice, int32_t AAvance) {
               somme += AAvance;
               AResultat[++n] = ArrondiAvance(somme + suite);
               if (premierSuite >= 0 && liaisons.Lies(static_cast<size_t>(AIndice), static_cast<size_t>(premierSuite)))
                 premierSuite = -2;
             }) &&
         premierSuite != -2;
}

bool AvancesPrefixesPolice(const TFont& AFont, StringView ATexte, std::vector<int64_t>& AResultat) {
  MetriquesRetenues& retenue = Retenue(AFont);
  if (!MesurableParCaractere(retenue)) return false;
  AResultat.resize(ATexte.size() + 1);
  AResultat[0] = 0;
  size_t n = 0;
  int precedent = -1;
  return ParcourirIsoles(retenue, ATexte, precedent, [&](int, int32_t AAvance) {
    AResultat[n + 1] = AResultat[n] + AAvance;
    ++n;
  });
}

int LargeurAvance(int64_t AAvance) { return ArrondiAvance(AAvance); }

int LargeurTexte(const TFont& AFont, StringView ATexte) {
  MetriquesRetenues& retenue = Retenue(AFont);
  if (const std::optional<int64_t> avance = AvanceParCaractere(retenue, ATexte)) return ArrondiAvance(*avance);
  if (ATexte.size() > kLongueurRetenue) return retenue.Metriques->horizontalAdvance(VueQString(ATexte));
  const auto trouvee = retenue.Largeurs.find(ATexte);
  if (trouvee != retenue.Largeurs.end()) return trouvee->second;
  if (retenue.Largeurs.size() >= kLargeursRetenues) retenue.Largeurs.clear();
  const int largeur = retenue.Metriques->horizontalAdvance(VueQString(ATexte));
  retenue.Largeurs.emplace(String(ATexte), largeur);
  return largeur;
}

namespace {

const TEncreCaractere& EncreCaractere(MetriquesRetenues& ARetenue, const QFont& APolice, size_t AIndice) {
  if (ARetenue.Encres.empty()) ARetenue.Encres.resize(kCaracteresLocaux);
  TEncreCaractere& encre = ARetenue.Encres[AIndice];
  if (!encre.Mesuree) {
    // The engine's box of the glyph: whole pixels around its outline, as its alpha map is cut.
    const QRectF boite = QFontMetricsF(APolice).boundingRect(QChar(CaractereLocal(AIndice)));
    encre.Mesuree = true;
    encre.Vide = !(boite.width() > 0 && boite.height() > 0);
    if (!encre.Vide) {
      encre.Gauche = static_cast<int32_t>(std::floor(boite.left()));
      encre.Haut = static_cast<int32_t>(std::floor(boite.top()));
      encre.Droite = static_cast<int32_t>(std::ceil(boite.right()));
      encre.Bas = static_cast<int32_t>(std::ceil(boite.bottom()));
    }
  }
  return encre;
}

int32_t Borne32(int64_t AValeur) {
  return static_cast<int32_t>(std::clamp<int64_t>(AValeur, INT32_MIN / 2, INT32_MAX / 2));
}

}  // namespace

bool EncreTextePolice(const TFont& AFont, StringView ATexte, TRect& AEncre) {
  const TPoliceDessin& dessin = PoliceDessinRetenue(AFont);
  MetriquesRetenues& retenue = Retenue(AFont);
  if (!MesurableParCaractere(retenue)) return false;
  int64_t plume = 0;  // in 64ths of a pixel
  int64_t gauche = INT64_MAX, haut = INT64_MAX, droite = INT64_MIN, bas = INT64_MIN;
  int precedent = -1;
  if (!ParcourirIsoles(retenue, ATexte, precedent, [&](int AIndice, int32_t AAvance) {
        const TEncreCaractere& encre = EncreCaractere(retenue, dessin.Police, static_cast<size_t>(AIndice));
        if (!encre.Vide) {
          // A glyph placed at a fraction of a pixel is drawn from the pixel it starts in, its
          // outline moved by the fraction: one pixel wider at most.
          const int64_t pixel = plume >= 0 ? plume / 64 : -((-plume + 63) / 64);
          gauche = std::min(gauche, pixel + encre.Gauche);
          droite = std::max(droite, pixel + encre.Droite + (plume % 64 != 0 ? 1 : 0));
          haut = std::min<int64_t>(haut, encre.Haut);
          bas = std::max<int64_t>(bas, encre.Bas);
        }
        plume += AAvance;
      }))
    return false;
  if (gauche > droite) {
    AEncre = TRect{};
    return true;
  }
  AEncre = TRect{Borne32(gauche), Borne32(dessin.Ascent + haut), Borne32(droite), Borne32(dessin.Ascent + bas)};
  return true;
}

void EstimerLargeursPrefixesPolice(const TFont& AFont, StringView ATexte, std::vector<int>& AResultat) {
  AResultat.assign(ATexte.size() + 1, 0);
  if (ATexte.empty()) return;
  // The characters of common texts: their advances are measured once per font.
  constexpr char16_t kAvancesRetenues = 0x0250;
  const QFont& police = PoliceTexteRetenue(AFont);
  std::vector<double>& avances = Retenue(AFont).Avances;
  if (avances.empty()) avances.assign(kAvancesRetenues, -1);
  const QFontMetricsF mesures(police);
  double somme = 0;
  for (size_t i = 0; i < ATexte.size(); ++i) {
    const char16_t c = ATexte[i];
    // A pair of surrogates is one character: its advance counts once its second half is there.
    if (QChar::isHighSurrogate(c) && i + 1 < ATexte.size() && QChar::isLowSurrogate(ATexte[i + 1])) {
      AResultat[i + 1] = static_cast<int>(std::lround(somme));
      somme += mesures.horizontalAdvance(QString(reinterpret_cast<const QChar*>(ATexte.data() + i), 2));
      ++i;
    } else if (c < kAvancesRetenues) {
      if (avances[c] < 0) avances[c] = mesures.horizontalAdvance(QChar(c));
      somme += avances[c];
    } else {
      somme += mesures.horizontalAdvance(QChar(c));
    }
    AResultat[i + 1] = static_cast<int>(std::lround(somme));
  }
}

namespace {

std::unordered_map<QString, double>& CellulesFaces() {
  thread_local auto& cellules = *new std::unordered_map<QString, double>;
  return cellules;
}

}  // namespace

double HauteurCelluleFace(const QString& AFamille, int AReference) {
  std::unordered_map<QString, double>& cellules = CellulesFaces();
  const QString cle = AFamille + QChar(u'/') + QString::number(AReference);
  if (const auto trouvee = cellules.find(cle); trouvee != cellules.end()) return trouvee->second;
  QFont police(AFamille);
  police.setPixelSize(AReference);
  const QFontMetricsF mesures(police);
  const double cellule = mesures.ascent() + mesures.descent();
  // A handful of faces are in use; a program that meets thousands starts again.
  if (cellules.size() >= kLargeursRetenues) cellules.clear();
  cellules.emplace(cle, cellule);
  return cellule;
}

void OublierMetriquesPolices() {
  Retenues().clear();
  CellulesFaces().clear();
}

}  // namespace orv
