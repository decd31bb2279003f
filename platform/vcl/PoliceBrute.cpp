/*
 * Wraps a Qt raw font so that single glyphs can be inspected or painted straight from font bytes.
 * The constructor loads the bytes once and the other methods read that one font. Drawing and
 * outlining take the same path: check that the character is supported, turn it into a glyph index,
 * then ask for the glyph's path. A font that failed to load makes both of them stop at the first
 * check.
 */
#include "platform/vcl/PoliceBrute.h"

#include <QByteArray>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QString>

#include "platform/vcl/GraphicsQt.h"

namespace orv {

struct TPoliceBrute::Donnees {
  QRawFont Police;
};

TPoliceBrute::TPoliceBrute(std::span<const uint8_t> AOctets, double ATaillePixels)
    : FDonnees(std::make_unique<Donnees>()) {
  const QByteArray octets(reinterpret_cast<const char*>(AOctets.data()), static_cast<qsizetype>(AOctets.size()));
  FDonnees->Police.loadFromData(octets, ATaillePixels, QFont::PreferNoHinting);
}

// Defaulted here rather than in the header because the unique_ptr needs Donnees to be complete
// when it deletes it.
TPoliceBrute::~TPoliceBrute() = default;

bool TPoliceBrute::Valide() const { return FDonnees->Police.isValid(); }

String TPoliceBrute::Famille() const { return FDonnees->Police.familyName().toStdU16String(); }

String TPoliceBrute::Style() const { return FDonnees->Police.styleName().toStdU16String(); }

bool TPoliceBrute::SupporteCaractere(char32_t ACaractere) const {
  return Valide() && FDonnees->Police.supportsCharacter(static_cast<uint>(ACaractere));
}

void TPoliceBrute::Dessiner(char32_t ACaractere, TBitmap& ABitmap, int AX, int AY, TColor ACouleur) const {
  if (!SupporteCaractere(ACaractere)) return;
  const char32_t texte[] = {ACaractere};
  // A character beyond U+FFFF takes two UTF-16 units in the string but is still one character, so
  // the test below counts glyphs, not units.
  const QList<quint32> glyphes = FDonnees->Police.glyphIndexesForString(QString::fromUcs4(texte, 1));
  if (glyphes.size() != 1) return;
  QPainter peintre(&ImageQt(ABitmap));
  peintre.setRenderHint(QPainter::Antialiasing);
  // Glyph paths have their origin on the baseline. With AY 10 and an ascent of 12 the baseline
  // falls at 22.
  peintre.translate(AX, AY + FDonnees->Police.ascent());
  peintre.fillPath(FDonnees->Police.pathForGlyph(glyphes.front()), CouleurQt(ACouleur));
}

std::vector<TElementContour> TPoliceBrute::Contour(char32_t ACaractere) const {
  std::vector<TElementContour> elements;
  if (!SupporteCaractere(ACaractere)) return elements;
  const char32_t texte[] = {ACaractere};
  const QList<quint32> glyphes = FDonnees->Police.glyphIndexesForString(QString::fromUcs4(texte, 1));
  if (glyphes.size() != 1) return elements;
  const QPainterPath chemin = FDonnees->Police.pathForGlyph(glyphes.front());
  elements.reserve(static_cast<size_t>(chemin.elementCount()));
  for (int i = 0; i < chemin.elementCount(); ++i) {
    const QPainterPath::Element e = chemin.elementAt(i);
    TElementContour::TGenre genre = TElementContour::ecLigne;
    switch (e.type) {
      case QPainterPath::MoveToElement: genre = TElementContour::ecDebut; break;
      case QPainterPath::LineToElement: genre = TElementContour::ecLigne; break;
      // A cubic curve takes three elements: this one holds the first control point, and the two
      // data elements after it hold the second control point and the end point.
      case QPainterPath::CurveToElement: genre = TElementContour::ecCourbe; break;
      case QPainterPath::CurveToDataElement: genre = TElementContour::ecControleCourbe; break;
    }
    elements.push_back({genre, e.x, e.y});
  }
  return elements;
}

}  // namespace orv
