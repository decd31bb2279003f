// The measures of realised fonts, kept per font, and the widths of the texts
// measured in each: measuring a text or laying it out does not realise its
// font again, and a text measured again (a list's pictograms, cell after
// cell) is not shaped again. Included by .cpp files of platform/vcl only;
// used from the GUI thread.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QString>

#include <vector>

#include "platform/rtl/String.h"
#include "platform/vcl/Graphics.h"

namespace orv {

// The measures of PoliceQt(AFont); the reference stays valid until the next
// call on the same thread.
const QFontMetrics& MetriquesPolice(const TFont& AFont);

// The font as text is drawn (PoliceQt, grey-level anti-aliasing, never by
// colour components), kept with its measures: a font realised once draws
// every run after without being resolved again. Valid as MetriquesPolice.
const QFont& PoliceTexteRetenue(const TFont& AFont);

// The glyph a painter on an image draws for the one character AChar in the
// text font (PoliceTexteRetenue, resolved against the application's font as a
// new painter resolves it), ready to draw at its baseline origin; nullptr
// when it must be shaped: a character outside the common and Latin scripts,
// one the font's own face lacks (the fallback faces take it), or a face the
// raster engine draws as outlines rather than from its glyph cache. Kept per
// font and character; valid as MetriquesPolice.
const QGlyphRun* GlypheRetenu(const TFont& AFont, char16_t AChar);

// The advance of the text in the font: horizontalAdvance of its measures,
// kept for the next time, or summed from its characters' advances where
// LargeursPrefixesSuiviesPolice can.
int LargeurTexte(const TFont& AFont, StringView ATexte);

// TextWidth of each prefix of the text followed by ASuite (AResultat[n]: its first n code units
// then ASuite, n from 0 to its length), from one pass over its characters with their advances kept
// per font, when the font's face is known to draw each of them as it draws it alone (the rules of
// its layout tables leave these characters and neighbours alone); false otherwise, AResultat then
// meaning nothing. Texts of such characters are measured so by LargeurTexte too.
bool LargeursPrefixesSuiviesPolice(const TFont& AFont, StringView ATexte, StringView ASuite,
                                   std::vector<int>& AResultat);

// The width of each prefix of the text (AResultat[n] for its first n code units) as the sum of its
// characters' own advances in the text font, rounded: a guide to where a text may be cut, not its
// shaped width. The advances of common characters are kept per font.
void EstimerLargeursPrefixesPolice(const TFont& AFont, StringView ATexte, std::vector<int>& AResultat);

// The cell height (ascent + descent) of the face at AReference pixels, kept
// per face: a font given by its cell height is realised from it.
double HauteurCelluleFace(const QString& AFamille, int AReference);

// Forgets every font's measures and widths: installing or removing a font
// can change the face a name realises.
void OublierMetriquesPolices();

// A view of the text as a QString, without copying it: valid while the text is.
inline QString VueQString(StringView ATexte) {
  return QString::fromRawData(reinterpret_cast<const QChar*>(ATexte.data()), static_cast<qsizetype>(ATexte.size()));
}

// A copy of the text as a QString, for what keeps it.
inline QString VersQString(StringView ATexte) {
  return QString(reinterpret_cast<const QChar*>(ATexte.data()), static_cast<qsizetype>(ATexte.size()));
}

}  // namespace orv
