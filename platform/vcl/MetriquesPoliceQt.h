// The measures of realised fonts, kept per font: measuring a text or laying
// it out does not realise its font again. Included by .cpp files of
// platform/vcl only; used from the GUI thread.
#pragma once

#include <QFontMetrics>
#include <QString>

#include "platform/rtl/String.h"
#include "platform/vcl/Graphics.h"

namespace orv {

// The measures of PoliceQt(AFont); the reference stays valid until the next
// call on the same thread.
const QFontMetrics& MetriquesPolice(const TFont& AFont);

// A view of the text as a QString, without copying it: valid while the text is.
inline QString VueQString(StringView ATexte) {
  return QString::fromRawData(reinterpret_cast<const QChar*>(ATexte.data()), static_cast<qsizetype>(ATexte.size()));
}

// A copy of the text as a QString, for what keeps it.
inline QString VersQString(StringView ATexte) {
  return QString(reinterpret_cast<const QChar*>(ATexte.data()), static_cast<qsizetype>(ATexte.size()));
}

}  // namespace orv
