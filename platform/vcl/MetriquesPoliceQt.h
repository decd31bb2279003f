// The measures of realised fonts, kept per font, and the widths of the texts
// measured in each: measuring a text or laying it out does not realise its
// font again, and a text measured again (a list's pictograms, cell after
// cell) is not shaped again. Included by .cpp files of platform/vcl only;
// used from the GUI thread.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QString>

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

// The advance of the text in the font: horizontalAdvance of its measures,
// kept for the next time.
int LargeurTexte(const TFont& AFont, StringView ATexte);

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
