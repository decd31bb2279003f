/*
 * Puts the toolkit's plain text editor behind a memo whose text uses CR LF line breaks. The
 * editor's document holds one character per break while Text, the selection positions and
 * MaxLength count two, so lengths and positions are converted on the way in and out. TMemoLines
 * gives the same text as a list: it is read from the editor when needed, changed in memory, and
 * written back whole through SetText. Each change of the document, by the user or by code, comes
 * back through the textChanged connection, which tells the lines first and then raises OnChange.
 */
#include "platform/vcl/Memo.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <vector>

#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/EditeurTexteQt.h"
#include "platform/vcl/SaisieQt.h"

namespace orv {

namespace {

// Breaks go between the lines, with none after the last: "a" and "b" give "a", CR LF, "b". An
// empty list gives an empty text.
String JoindreLignesMemo(const std::vector<String>& ALignes) {
  String texte;
  for (size_t i = 0; i < ALignes.size(); ++i) {
    if (i > 0) texte += u"\r\n";
    texte += ALignes[i];
  }
  return texte;
}

// The length of a text once its line breaks are CR LF.
size_t LongueurTexteMemo(const QString& ADocument) {
  // The document has one character per break, so "a", break, "b" counts 3 + 1 = 4.
  return static_cast<size_t>(ADocument.size() + ADocument.count(QLatin1Char('\n')));
}

}  // namespace

// The toolkit's editor inside the control: Enter for the form when the memo
// does not want it, and typed or inserted text kept within MaxLength.
class TCustomMemo::TEditeurTexteQt : public QPlainTextEdit {
public:
  TEditeurTexteQt(TCustomMemo& AMemo, QWidget* AParent) : QPlainTextEdit(AParent), FMemo(AMemo) {}

protected:
  void keyPressEvent(QKeyEvent* AEvent) override {
    const bool entree = AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter;
    // Tab moves the focus (the form's navigation) unless the memo wants it.
    const bool tab = AEvent->key() == Qt::Key_Tab || AEvent->key() == Qt::Key_Backtab;
    const bool modifie = AEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if ((entree && !FMemo.FWantReturns) || (tab && !modifie && !FMemo.FWantTabs)) {
      // An ignored key event goes on to the parent widget, which is how Enter and Tab leave the
      // editor.
      AEvent->ignore();
      return;
    }
    if (AEvent->matches(QKeySequence::Paste)) {
      // Pasting is done here rather than by the toolkit so that the limit applies. Place counts
      // the selected text as free, since the insertion replaces it.
      if (!isReadOnly()) InsererBorne(Clipboard().TexteBorne(FMemo.Place()));
      AEvent->accept();
      return;
    }
    // A typed character that the limit leaves no room for is dropped (a line
    // break takes two).
    const QString texte = entree ? QStringLiteral("\r\n") : AEvent->text();
    const bool insere = entree || (!texte.isEmpty() && texte[0] >= QLatin1Char(' '));
    // In a full memo with one character selected the room is 1: a letter may replace it, but
    // Enter, which needs 2, is dropped.
    if (!isReadOnly() && insere && static_cast<size_t>(texte.size()) > FMemo.Place()) {
      AEvent->accept();
      return;
    }
    QPlainTextEdit::keyPressEvent(AEvent);
  }

  void insertFromMimeData(const QMimeData* ASource) override {
    if (!ASource || !ASource->hasText() || isReadOnly()) return;
    // Each character costs at least one unit of room, so nothing beyond the first Place characters
    // could fit. InsererBorne then does the exact count.
    InsererBorne(ASource->text().left(static_cast<qsizetype>(FMemo.Place())).toStdU16String());
  }

private:
  // ATexte, its line breaks counted as two, within the room left.
  void InsererBorne(const String& ATexte) {
    const size_t place = FMemo.Place();
    String texte;
    size_t longueur = 0;
    for (size_t i = 0; i < ATexte.size(); ++i) {
      const char16_t c = ATexte[i];
      const bool saut = c == u'\r' || c == u'\n';
      const size_t taille = saut ? 2 : 1;
      // With room for 4, "ab", CR LF, "cd" takes a and b (2) and the break (4), then stops at c. A
      // break that does not fit whole is left out.
      if (longueur + taille > place) break;
      // Steps over the LF of a pair so that it makes one break; a lone CR or a lone LF makes one
      // as well.
      if (saut && c == u'\r' && i + 1 < ATexte.size() && ATexte[i + 1] == u'\n') ++i;
      texte += saut ? u'\n' : c;
      longueur += taille;
    }
    // The cut may fall inside a surrogate pair; its first half is not inserted alone.
    if (!texte.empty() && texte.back() >= 0xD800 && texte.back() <= 0xDBFF) texte.pop_back();
    // Inserting at the cursor replaces the selection, as Place assumed when it counted the room.
    textCursor().insertText(QStringDe(texte));
    ensureCursorVisible();
  }

  TCustomMemo& FMemo;
};

struct TCustomMemo::Impl {
  TEditeurTexteQt* Editeur = nullptr;  // a child of the control's window, which frees it
};

// --- TMemoLines ---

const std::vector<String>& TMemoLines::Lignes() const {
  if (!FLignesAJour) {
    // LignesTexteEditeur has to return at least one line, even for an empty text, because back()
    // is called on the result.
    FLignes = LignesTexteEditeur(FEditeur.Text());
    // A final break does not start another line: "a", CR LF counts one line, and an empty text
    // counts none.
    if (FLignes.back().empty()) FLignes.pop_back();
    FLignesAJour = true;
  }
  return FLignes;
}

int TMemoLines::Count() const { return static_cast<int>(Lignes().size()); }

const String& TMemoLines::Strings(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) ErreurIndex(AIndex);
  return Lignes()[static_cast<size_t>(AIndex)];
}

void* TMemoLines::Objects(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) ErreurIndex(AIndex);
  // The memo keeps no objects: each valid index reads as nullptr, and those given to SetObjects
  // and InsertObject are dropped.
  return nullptr;
}

void TMemoLines::SetStrings(int AIndex, StringView AValue) {
  // Count also reloads FLignes when it is stale, so this check is what makes the direct access
  // below valid. The other editing methods depend on it in the same way.
  if (AIndex < 0 || AIndex >= Count()) ErreurIndex(AIndex);
  Changing();
  FLignes[static_cast<size_t>(AIndex)] = String(AValue);
  Modifier();
}

void TMemoLines::SetObjects(int AIndex, void*) {
  if (AIndex < 0 || AIndex >= Count()) ErreurIndex(AIndex);
}

void TMemoLines::InsertObject(int AIndex, StringView AS, void*) {
  // An index equal to Count is allowed and appends.
  if (AIndex < 0 || AIndex > Count()) ErreurIndex(AIndex);
  Changing();
  FLignes.insert(FLignes.begin() + AIndex, String(AS));
  Modifier();
}

void TMemoLines::Delete(int AIndex) {
  if (AIndex < 0 || AIndex >= Count()) ErreurIndex(AIndex);
  Changing();
  FLignes.erase(FLignes.begin() + AIndex);
  Modifier();
}

void TMemoLines::Clear() {
  // An empty list returns without any notification or write.
  if (Count() == 0) return;
  Changing();
  FLignes.clear();
  Modifier();
}

// Marks the list as different from the editor. Inside an update bracket the flag stays up, so
// several edits end in one write.
void TMemoLines::Modifier() {
  FEnAttente = true;
  Changed();
}

void TMemoLines::Changed() {
  // Written once the last update bracket closes.
  if (FEnAttente && UpdateCount() == 0) {
    // Lowered before the write, so that a Changed reached during SetText does not write the list
    // again.
    FEnAttente = false;
    std::vector<String> lignes = std::move(FLignes);
    FEcriture = true;
    FEditeur.SetText(JoindreLignesMemo(lignes));
    FEcriture = false;
    // Read back at the next use: the editor may have cut the text at its limit.
    FLignesAJour = false;
  }
  TStrings::Changed();
}

// --- TCustomMemo ---

TCustomMemo::TCustomMemo(TComponent* AOwner) : TWinControl(AOwner), FImpl(std::make_unique<Impl>()) {
  FImpl->Editeur = new TEditeurTexteQt(*this, FWidget.get());
  PlacerEditeurTexte(*FWidget, *FImpl->Editeur);
  FImpl->Editeur->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FImpl->Editeur->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The lines are told before Change raises OnChange, so keep this order for handlers that read
  // the list.
  QObject::connect(FImpl->Editeur, &QPlainTextEdit::textChanged, FWidget.get(), [this] {
    FLines.TexteChange();
    Change();
  });
  SetTabStop(true);
  SetCursor(crIBeam);
  SetParentColor(false);
  SetColor(clWindow);
  SetBounds(0, 0, 185, 89);
  // Gives the editor its first font and, through ColorChanged, its first colours.
  FontChanged();
}

// The handler uses FLines and Change, so the link is cut before the members go; the editor itself
// is freed later, with the control's window.
TCustomMemo::~TCustomMemo() { QObject::disconnect(FImpl->Editeur, nullptr, FWidget.get(), nullptr); }

String TCustomMemo::Text() const { return TexteCRLFEditeur(TexteBrutEditeur(*FImpl->Editeur->document())); }

void TCustomMemo::SetText(StringView AValue) {
  QString document = TexteDocumentEditeur(AValue);
  // Cut at the limit, a line break counting two and a pair never split.
  if (FMaxLength > 0) document = CouperTexteEditeur(document, static_cast<size_t>(FMaxLength), 2);
  // setPlainText would reset the caret and the undo history, so an identical text leaves the
  // editor alone and OnChange is not raised.
  if (document == TexteBrutEditeur(*FImpl->Editeur->document())) return;
  FImpl->Editeur->setPlainText(document);
}

void TCustomMemo::SetMaxLength(int AValue) {
  // Zero or less means no limit of its own; Place then falls back on kLongueurEditeurMax.
  FMaxLength = std::max(0, AValue);
  // Passes the current text through the cut. If it already fits, SetText returns early and the
  // caret does not move.
  SetText(Text());
}

// The room left for an insertion that replaces the selection. With a limit of 10, "ab", break,
// "cd" counts 6; if "b", break, "c" is selected, 4 of those are free, so 2 are taken and 8 remain.
size_t TCustomMemo::Place() const {
  const size_t limite = FMaxLength > 0 ? static_cast<size_t>(FMaxLength) : kLongueurEditeurMax;
  const QTextCursor curseur = FImpl->Editeur->textCursor();
  // selectedText marks breaks with the paragraph separator, which LongueurTexteMemo would count as
  // one, hence the replacement.
  const size_t selection =
      LongueurTexteMemo(curseur.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
  const size_t occupe = LongueurTexteMemo(FImpl->Editeur->toPlainText()) - selection;
  // A text already over the limit gives 0; the unsigned subtraction would wrap around.
  return occupe >= limite ? 0 : limite - occupe;
}

bool TCustomMemo::ReadOnly() const { return FImpl->Editeur->isReadOnly(); }

void TCustomMemo::SetReadOnly(bool AValue) { FImpl->Editeur->setReadOnly(AValue); }

void TCustomMemo::SetScrollBars(TScrollStyle AValue) {
  FScrollBars = AValue;
  const bool vertical = AValue == ssVertical || AValue == ssBoth;
  const bool horizontal = AValue == ssHorizontal || AValue == ssBoth;
  FImpl->Editeur->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  FImpl->Editeur->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TCustomMemo::SetWordWrap(bool AValue) {
  FWordWrap = AValue;
  FImpl->Editeur->setLineWrapMode(AValue ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TCustomMemo::SetWantTabs(bool AValue) {
  FWantTabs = AValue;
  FImpl->Editeur->setTabChangesFocus(!AValue);
}

bool TCustomMemo::WantSpecialKey(Word AKey) {
  // Uses the flags that keyPressEvent tests; the two have to agree on who gets Tab and Enter.
  return (AKey == VK_TAB && FWantTabs) || (AKey == VK_RETURN && FWantReturns);
}

int TCustomMemo::PositionTexte(int APositionDocument) const {
  const QTextBlock bloc = FImpl->Editeur->document()->findBlock(APositionDocument);
  // One extra character for each break before the position, which is the block's number. In "ab",
  // break, "cd", the c is at 3 in the document and at 3 + 1 = 4 in the text.
  return APositionDocument + (bloc.isValid() ? bloc.blockNumber() : 0);
}

// The inverse of PositionTexte, walking the blocks. In "ab", CR LF, "cd", position 4 leaves 4 - (2
// + 2) = 0 in the second block, so document position 3. Negative positions count as 0, and those
// past the end stop at the end of the last block.
int TCustomMemo::PositionDocument(int APositionTexte) const {
  int reste = std::max(0, APositionTexte);
  for (QTextBlock bloc = FImpl->Editeur->document()->begin(); bloc.isValid(); bloc = bloc.next()) {
    // A block's length includes its separator, which is taken off here.
    const int longueur = bloc.length() - 1;
    if (reste <= longueur || !bloc.next().isValid()) return bloc.position() + std::min(reste, longueur);
    // A position inside the CR LF pair counts as the line's end.
    reste -= longueur + 2;
    if (reste < 0) return bloc.position() + longueur;
  }
  return 0;
}

int TCustomMemo::SelStart() const { return PositionTexte(FImpl->Editeur->textCursor().selectionStart()); }

void TCustomMemo::SetSelStart(int AValue) {
  QTextCursor curseur = FImpl->Editeur->textCursor();
  // Moves the anchor along with the caret, so any selection is dropped.
  curseur.setPosition(PositionDocument(AValue));
  FImpl->Editeur->setTextCursor(curseur);
  FImpl->Editeur->ensureCursorVisible();
}

int TCustomMemo::SelLength() const {
  const QTextCursor curseur = FImpl->Editeur->textCursor();
  // Both ends are converted before subtracting, so a selected line break counts two.
  return PositionTexte(curseur.selectionEnd()) - PositionTexte(curseur.selectionStart());
}

void TCustomMemo::SetSelLength(int AValue) {
  QTextCursor curseur = FImpl->Editeur->textCursor();
  const int debut = SelStart();
  curseur.setPosition(PositionDocument(debut));
  // In "ab", CR LF, "cd" from 1, a length of 3 selects "b" and the break. A length of 2 would end
  // inside the CR LF pair, so it selects just "b".
  curseur.setPosition(PositionDocument(debut + std::max(0, AValue)), QTextCursor::KeepAnchor);
  FImpl->Editeur->setTextCursor(curseur);
  FImpl->Editeur->ensureCursorVisible();
}

String TCustomMemo::SelText() const {
  QString texte = FImpl->Editeur->textCursor().selectedText();
  // Gives CR LF like Text, so the length of the result agrees with SelLength.
  texte.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  return texte.toStdU16String();
}

void TCustomMemo::SelectAll() { FImpl->Editeur->selectAll(); }

int TCustomMemo::NombreLignesAffichees() const { return NombreLignesAfficheesEditeur(*FImpl->Editeur->document()); }

void TCustomMemo::Change() {
  if (OnChange) OnChange(*this);
}

void TCustomMemo::FontChanged() {
  FImpl->Editeur->setFont(PoliceQt(Font()));
  // The text colour belongs to the font, so a new font has to reapply the colours too.
  ColorChanged();
}

void TCustomMemo::ColorChanged() { AppliquerCouleursEditeur(*FImpl->Editeur, Color(), Font().Color()); }

}  // namespace orv
