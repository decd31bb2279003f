#include "platform/vcl/MetriquesPoliceQt.h"

#include <QFontMetricsF>
#include <QRawFont>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/vcl/GraphicsQt.h"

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

struct MetriquesRetenues {
  ClePolice Cle;
  std::unique_ptr<QFontMetrics> Metriques;
  std::unique_ptr<QFont> PoliceTexte;  // made on first use
  std::unordered_map<String, int, HachageTexte, std::equal_to<>> Largeurs;
  // The face of one-character runs, for the application font it was resolved against.
  std::unique_ptr<QRawFont> Face;
  QFont PoliceApplication;
  std::unordered_map<char16_t, std::optional<QGlyphRun>> Glyphes;
  // The advances of single characters in the text font (a negative one not yet measured).
  std::vector<double> Avances;
};

// A handful of fonts are in use at a time; the most recent come first.
constexpr size_t kPolicesRetenues = 32;
// The widths kept per font; past that they start again (a list's texts repeat
// from one cell to the next, not across thousands of them).
constexpr size_t kLargeursRetenues = 1024;
// Longer texts are measured every time: they are rarely measured twice.
constexpr size_t kLongueurRetenue = 64;

// Never freed: fonts must not be released after the application object.
std::vector<MetriquesRetenues>& Retenues() {
  thread_local auto& retenues = *new std::vector<MetriquesRetenues>;
  return retenues;
}

MetriquesRetenues& Retenue(const TFont& AFont) {
  std::vector<MetriquesRetenues>& retenues = Retenues();
  const auto trouvee = std::find_if(retenues.begin(), retenues.end(),
                                    [&](const MetriquesRetenues& AM) { return AM.Cle.Designe(AFont); });
  if (trouvee != retenues.end()) {
    std::rotate(retenues.begin(), trouvee, trouvee + 1);
    return retenues.front();
  }
  if (retenues.size() >= kPolicesRetenues) retenues.pop_back();
  MetriquesRetenues nouvelles;
  nouvelles.Cle = ClePolice{AFont.Name(), AFont.Height(), AFont.PixelsPerInch(), AFont.Style(), AFont.Quality()};
  nouvelles.Metriques = std::make_unique<QFontMetrics>(PoliceQt(AFont));
  retenues.insert(retenues.begin(), std::move(nouvelles));
  return retenues.front();
}

}  // namespace

const QFontMetrics& MetriquesPolice(const TFont& AFont) { return *Retenue(AFont).Metriques; }

const QFont& PoliceTexteRetenue(const TFont& AFont) {
  MetriquesRetenues& retenue = Retenue(AFont);
  if (!retenue.PoliceTexte) {
    QFont police = PoliceQt(AFont);
    police.setStyleStrategy(static_cast<QFont::StyleStrategy>(police.styleStrategy() | QFont::NoSubpixelAntialias));
    retenue.PoliceTexte = std::make_unique<QFont>(police);
  }
  return *retenue.PoliceTexte;
}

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

int LargeurTexte(const TFont& AFont, StringView ATexte) {
  MetriquesRetenues& retenue = Retenue(AFont);
  if (ATexte.size() > kLongueurRetenue) return retenue.Metriques->horizontalAdvance(VueQString(ATexte));
  const auto trouvee = retenue.Largeurs.find(ATexte);
  if (trouvee != retenue.Largeurs.end()) return trouvee->second;
  if (retenue.Largeurs.size() >= kLargeursRetenues) retenue.Largeurs.clear();
  const int largeur = retenue.Metriques->horizontalAdvance(VueQString(ATexte));
  retenue.Largeurs.emplace(String(ATexte), largeur);
  return largeur;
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
