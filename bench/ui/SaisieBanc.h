// Typing for the windows' benchmarks: one key pressed and released in the
// widget that has the focus, as the keyboard sends it, then what it asked
// painted; and the long text the editors' benchmarks type into.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <iterator>

#include "bench/Fumee.h"
#include "platform/rtl/String.h"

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

// 50 000 French words (a smoke run a hundredth of them) in lines of 60, with an address now and then:
// the text of the editors' benchmarks.
inline String TexteEditeurBanc() {
  static const char16_t* const mots[] = {u"le",      u"chat",    u"dort", u"près",  u"de",     u"la",
                                         u"fenêtre", u"pendant", u"que",  u"les",   u"élèves", u"révisent",
                                         u"leurs",   u"emplois", u"du",   u"temps", u"chaque", u"semaine"};
  String texte;
  for (int i = 0, n = TailleBanc(50000); i < n; ++i) {
    if (i > 0) texte += i % 60 == 0 ? u"\r\n" : u" ";
    texte += i % 997 == 0 ? u"www.exemple.fr" : mots[i % std::size(mots)];
  }
  return texte;
}

}  // namespace orv::bench
