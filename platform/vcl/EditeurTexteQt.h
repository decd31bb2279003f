// What the memo and the rich edit share over the toolkit's plain-text editor:
// a text's lines whatever its line breaks, the document's text with one
// character a line break (its non-breaking spaces kept), the same text with
// CR LF, the cut of a text to a length, and the rows a wrapped document
// shows. Included by .cpp files of platform/vcl only.
#pragma once

#include <QString>

#include <cstddef>
#include <vector>

#include "platform/rtl/String.h"
#include "platform/vcl/Graphics.h"

class QPlainTextEdit;
class QTextDocument;
class QWidget;

namespace orv {

// The editors' own limit when they have none: a paste or a drop of a huge
// text stops there.
inline constexpr size_t kLongueurEditeurMax = size_t{16} << 20;

// The lines of a text broken at CR LF, CR or LF (and at the toolkit's line
// and paragraph separators).
std::vector<String> LignesTexteEditeur(StringView ATexte);

// A text in any line breaks as the editor's document holds it: LF between
// its lines.
QString TexteDocumentEditeur(StringView ATexte);

// The document's characters with LF between its lines. Unlike the toolkit's
// plain text, non-breaking spaces stay what they are.
QString TexteBrutEditeur(const QTextDocument& ADocument);

// A document text (LF between lines) with CR LF between its lines.
String TexteCRLFEditeur(const QString& ADocument);

// The first characters of a document text within AMaximum, a line break
// counting AUnitesSaut (two for the memo's CR LF, one for the rich edit), a
// surrogate pair never split.
QString CouperTexteEditeur(const QString& ADocument, size_t AMaximum, size_t AUnitesSaut);

// AEditeur placed over the whole of AFenetre (a control's window), which
// hands it the focus; lines wrapped at the width, Tab left to the form.
void PlacerEditeurTexte(QWidget& AFenetre, QPlainTextEdit& AEditeur);

// The editor's background, its margins' and its text's colours.
void AppliquerCouleursEditeur(QPlainTextEdit& AEditeur, TColor AFond, TColor ATexte);

// The rows the document shows, a wrapped line counting for each of its rows.
int NombreLignesAfficheesEditeur(const QTextDocument& ADocument);

}  // namespace orv
