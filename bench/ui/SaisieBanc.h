// Typing for the windows' benchmarks: one key pressed and released in the
// widget that has the focus, as the keyboard sends it, then what it asked
// painted.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace orv::bench {

inline void TaperBanc(QChar ACaractere) {
  QWidget* cible = QApplication::focusWidget();
  if (!cible) return;
  const int touche = ACaractere.toUpper().unicode();
  QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier, QString(ACaractere));
  QApplication::sendEvent(cible, &appui);
  QKeyEvent relache(QEvent::KeyRelease, touche, Qt::NoModifier, QString(ACaractere));
  QApplication::sendEvent(cible, &relache);
  QApplication::processEvents();
}

}  // namespace orv::bench
