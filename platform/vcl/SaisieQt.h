// What the text-entry units of platform/vcl share on the toolkit's side: the
// keys and buttons of a mouse event, a canvas over a widget being painted,
// and the cut of a text to a length that never splits a surrogate pair.
// Included by .cpp files of platform/vcl only.
#pragma once

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "platform/vcl/CanvasQt.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/GraphicsQt.h"

namespace orv {

inline TShiftState EtatSaisieQt(Qt::KeyboardModifiers AModificateurs, Qt::MouseButtons ABoutons) {
  TShiftState etat;
  if (AModificateurs & Qt::ShiftModifier) etat.Inclure(ssShift);
  if (AModificateurs & Qt::AltModifier) etat.Inclure(ssAlt);
  if (AModificateurs & Qt::ControlModifier) etat.Inclure(ssCtrl);
  if (ABoutons & Qt::LeftButton) etat.Inclure(ssLeft);
  if (ABoutons & Qt::RightButton) etat.Inclure(ssRight);
  if (ABoutons & Qt::MiddleButton) etat.Inclure(ssMiddle);
  return etat;
}

inline bool BoutonSaisieQt(Qt::MouseButton AQt, TMouseButton& ABouton) {
  switch (AQt) {
    case Qt::LeftButton: ABouton = mbLeft; return true;
    case Qt::RightButton: ABouton = mbRight; return true;
    case Qt::MiddleButton: ABouton = mbMiddle; return true;
    default: return false;
  }
}

// The first AMaximum units of ATexte (all of it for 0), one less when the
// cut would leave the first half of a pair.
inline size_t LongueurSansCoupure(StringView ATexte, size_t AMaximum) {
  if (AMaximum == 0 || ATexte.size() <= AMaximum) return ATexte.size();
  size_t n = AMaximum;
  if (ATexte[n - 1] >= 0xD800 && ATexte[n - 1] <= 0xDBFF) --n;
  return n;
}

// Removes the halves of pairs that lost their other half (a platform cut in
// the middle of a pair).
inline String SansSurrogatsIsoles(StringView ATexte) {
  String resultat;
  resultat.reserve(ATexte.size());
  for (size_t i = 0; i < ATexte.size(); ++i) {
    const char16_t c = ATexte[i];
    const bool haut = c >= 0xD800 && c <= 0xDBFF, bas = c >= 0xDC00 && c <= 0xDFFF;
    if (haut && i + 1 < ATexte.size() && ATexte[i + 1] >= 0xDC00 && ATexte[i + 1] <= 0xDFFF) {
      resultat += c;
      resultat += ATexte[++i];
    } else if (!haut && !bas) {
      resultat += c;
    }
  }
  return resultat;
}

inline QString QStringDe(StringView ATexte) {
  return QString::fromUtf16(ATexte.data(), static_cast<qsizetype>(ATexte.size()));
}

}  // namespace orv
