/*
 * Converts text between strings with mixed line breaks and the toolkit's document form, where a
 * single LF stands for each break, and fits a plain-text editor into a control's window.
 * TexteDocumentEditeur produces that LF form from a string and TexteBrutEditeur reads it from a
 * document; TexteCRLFEditeur and CouperTexteEditeur both take it as input. The functions share no
 * state.
 */
#include "platform/vcl/EditeurTexteQt.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/SaisieQt.h"

namespace orv {

namespace {

bool SautEditeur(char16_t AC) { return AC == u'\r' || AC == u'\n' || AC == 0x2028 || AC == 0x2029; }

}  // namespace

std::vector<String> LignesTexteEditeur(StringView ATexte) {
  // Starting with one empty line means an empty text gives one line, and "a\r\n" gives "a" and "".
  std::vector<String> lignes(1);
  for (size_t i = 0; i < ATexte.size(); ++i) {
    const char16_t c = ATexte[i];
    if (SautEditeur(c)) {
      // Skips the LF of a CR LF pair, which would otherwise count as a second break.
      if (c == u'\r' && i + 1 < ATexte.size() && ATexte[i + 1] == u'\n') ++i;
      lignes.emplace_back();
    } else {
      lignes.back() += c;
    }
  }
  return lignes;
}

QString TexteDocumentEditeur(StringView ATexte) {
  QString resultat;
  resultat.reserve(static_cast<qsizetype>(ATexte.size()));
  for (size_t i = 0; i < ATexte.size(); ++i) {
    const char16_t c = ATexte[i];
    if (SautEditeur(c)) {
      if (c == u'\r' && i + 1 < ATexte.size() && ATexte[i + 1] == u'\n') ++i;
      resultat += QLatin1Char('\n');
    } else {
      resultat += QChar(c);
    }
  }
  return resultat;
}

QString TexteBrutEditeur(const QTextDocument& ADocument) {
  // The raw text marks breaks with separator characters; each is replaced one for one below, so
  // positions still match the document's.
  QString texte = ADocument.toRawText();
  for (QChar& c : texte)
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = QLatin1Char('\n');
  return texte;
}

String TexteCRLFEditeur(const QString& ADocument) {
  String texte;
  texte.reserve(static_cast<size_t>(ADocument.size() + ADocument.count(QLatin1Char('\n'))));
  for (const QChar c : ADocument) {
    if (c == QLatin1Char('\n'))
      texte += u"\r\n";
    else
      texte += c.unicode();
  }
  return texte;
}

QString CouperTexteEditeur(const QString& ADocument, size_t AMaximum, size_t AUnitesSaut) {
  size_t longueur = 0;
  qsizetype fin = 0;
  while (fin < ADocument.size()) {
    const size_t taille = ADocument[fin] == QLatin1Char('\n') ? AUnitesSaut : 1;
    // A break that does not fit whole is left out: "ab\nc" with a maximum of 3 and two units a
    // break gives "ab".
    if (longueur + taille > AMaximum) break;
    longueur += taille;
    ++fin;
  }
  // Only a real cut drops a trailing high surrogate; a text that fits whole is returned unchanged.
  if (fin < ADocument.size() && fin > 0 && ADocument[fin - 1].isHighSurrogate()) --fin;
  return ADocument.left(fin);
}

void PlacerEditeurTexte(QWidget& AFenetre, QPlainTextEdit& AEditeur) {
  auto* disposition = new QHBoxLayout(&AFenetre);
  disposition->setContentsMargins(0, 0, 0, 0);
  // The platform's editor covers the whole control, whatever height it would choose.
  AEditeur.setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  // The layout makes the editor a child of AFenetre, which then frees it.
  disposition->addWidget(&AEditeur);
  AFenetre.setFocusProxy(&AEditeur);
  AEditeur.setTabChangesFocus(true);
  AEditeur.setLineWrapMode(QPlainTextEdit::WidgetWidth);
  AEditeur.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void AppliquerCouleursEditeur(QPlainTextEdit& AEditeur, TColor AFond, TColor ATexte) {
  QPalette palette = AEditeur.palette();
  palette.setColor(QPalette::Base, CouleurQt(AFond));
  palette.setColor(QPalette::Window, CouleurQt(AFond));
  palette.setColor(QPalette::Text, CouleurQt(ATexte));
  AEditeur.setPalette(palette);
}

int NombreLignesAfficheesEditeur(const QTextDocument& ADocument) {
  int nombre = 0;
  // A block not laid out yet has no rows and counts as one.
  for (QTextBlock bloc = ADocument.begin(); bloc.isValid(); bloc = bloc.next())
    nombre += bloc.layout() ? std::max(1, bloc.layout()->lineCount()) : 1;
  return nombre;
}

}  // namespace orv
