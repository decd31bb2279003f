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

#include <cstdint>
#include <vector>

#include "platform/rtl/String.h"
#include "platform/vcl/Graphics.h"

namespace orv {

// The measures of PoliceQt(AFont); the reference stays valid until the next
// call on the same thread.
const QFontMetrics& MetriquesPolice(const TFont& AFont);

// The cell height (ascent + descent) of MetriquesPolice, kept with it.
int HauteurCellulePolice(const TFont& AFont);

// The font as text is drawn (PoliceQt, grey-level anti-aliasing, never by
// colour components), kept with its measures: a font realised once draws
// every run after without being resolved again. Valid as MetriquesPolice.
const QFont& PoliceTexteRetenue(const TFont& AFont);

// PoliceTexteRetenue with its measures, as a canvas draws a run: its ascent
// and descent read once, and a number that no other font kept on this thread
// has had or will have, so that a painter whose font was set from it needs it
// set again only when the number differs. Valid as MetriquesPolice.
struct TPoliceDessin {
  QFont Police;
  QFontMetrics Metriques;
  int Ascent = 0;
  int Descent = 0;
  uint64_t Numero = 0;
};
const TPoliceDessin& PoliceDessinRetenue(const TFont& AFont);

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

// The advance of each prefix of the text in 64ths of a pixel (AResultat[n]: its first n code units),
// when the font's face draws each of its characters as it draws it alone and ties none to the next:
// LargeurTexte of its code units i to j is then LargeurAvance(AResultat[j] - AResultat[i]). False
// otherwise, AResultat then meaning nothing.
bool AvancesPrefixesPolice(const TFont& AFont, StringView ATexte, std::vector<int64_t>& AResultat);
// An advance in 64ths of a pixel as a width in pixels, rounded as LargeurTexte rounds it.
int LargeurAvance(int64_t AAvance);

// The width of each prefix of the text (AResultat[n] for its first n code units) as the sum of its
// characters' own advances in the text font, rounded: a guide to where a text may be cut, not its
// shaped width. The advances of common characters are kept per font.
void EstimerLargeursPrefixesPolice(const TFont& AFont, StringView ATexte, std::vector<int>& AResultat);

// The rectangle that holds every pixel the text touches when drawn unturned in the text font
// (PoliceTexteRetenue), from the top-left corner of its cell (its origin, the baseline an ascent
// below), with a margin for anti-aliasing and hinting; false when that is not known, the text
// having a character its face does not draw alone as LargeurTexte measures it. An empty text, or
// one of blanks, touches nothing: an empty rectangle.
bool EncreTextePolice(const TFont& AFont, StringView ATexte, TRect& AEncre);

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
