/*
 * Implements a plain-text edit control around a QPlainTextEdit, adding length limits, line
 * colouring, underlined marks, clickable links and painted bands above and below the text. User
 * input reaches the inner editor first, which filters it and hands pastes, drops and clicks to the
 * control. Text changes come back through signals that refresh the lines, links and events.
 * Positions are document positions, where a line break counts as one character. Marks and links
 * are kept as document cursors, so they move with the edits around them, and both are sent to the
 * editor as a single list.
 */
#include "platform/vcl/RichEdit.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/EditeurTexteQt.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/MetriquesPoliceQt.h"
#include "platform/vcl/SaisieQt.h"

namespace orv {

namespace {

// The addresses shown as links: a scheme followed by its address, or a
// host starting with "www."; the punctuation that ends a sentence is not
// part of it.
const QRegularExpression& ExpressionLien() {
  // The greedy middle part backs up until the last character is not sentence punctuation, so a
  // closing bracket and full stop after an address stay outside the link. At least one character
  // must follow the scheme. The expression is built once and reused.
  static const QRegularExpression expression(
      QStringLiteral(R"((?:\b(?:https?|ftp|file)://|\bmailto:|\bwww\.)[^\s<>"]*[^\s<>".,;:!?')\]])"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
  return expression;
}

// The end of the text counts as space, so LimiteMot does not take it for the start of a word and
// its callers need no separate bounds test.
bool EspaceMot(const QString& ATexte, int APosition) {
  return APosition >= ATexte.size() || ATexte[APosition].isSpace();
}

// Both positions must lie inside the document. The anchor is at ADebut and the caret at AFin, and
// Qt moves both as text is inserted or removed before them.
QTextCursor CurseurPlage(QTextDocument& ADocument, int ADebut, int AFin) {
  QTextCursor curseur(&ADocument);
  curseur.setPosition(ADebut);
  curseur.setPosition(AFin, QTextCursor::KeepAnchor);
  return curseur;
}

}  // namespace

// Colours each block of the document by the control's coloration.
// Colours the document's lines with the control's rule. A line is coloured when it is about to be painted or when
// its formats are asked for, and again after each change of its text: a long text shows at once, its first screen
// coloured, and the rest is coloured as it scrolls into view.
class ColorationBlocs : public QObject {
public:
  ColorationBlocs(QTextDocument* ADocument, TColorationLigne AColoration)
      : QObject(ADocument), FDocument(ADocument), FColoration(std::move(AColoration)) {
    // A line coloured under an earlier rule holds another generation.
    static int generations = 0;
    // Generations start at 1, so none equals -1, the state Qt gives a line by default and the one
    // used here for lines still to be coloured.
    FGeneration = ++generations;
    connect(ADocument, &QTextDocument::contentsChange, this, &ColorationBlocs::Change);
  }

  // Runs both when a rule is replaced and when the document is destroyed. In the second case the
  // guarded pointer is already null when the document deletes its children, and the lines must not
  // be touched.
  ~ColorationBlocs() override {
    // The formats of the lines go with the rule.
    if (FDocument.isNull()) return;
    // While this is set Change returns at once, so a change signal raised from here cannot reset
    // line states during the walk.
    FEnCours = true;
    for (QTextBlock bloc = FDocument->begin(); bloc.isValid(); bloc = bloc.next()) {
      // Lines that this rule has not coloured, or that changed since, are passed over.
      if (bloc.userState() != FGeneration) continue;
      bloc.setUserState(-1);
      // A line the rule examined without finding anything to colour looks the same without the
      // rule and needs no repaint.
      if (bloc.layout()->formats().isEmpty()) continue;
      bloc.layout()->clearFormats();
      FDocument->markContentsDirty(bloc.position(), bloc.length());
    }
  }

  // Does nothing when the line already carries this rule's generation, so calling it for every
  // visible line at each paint is cheap.
  void Colorer(const QTextBlock& ABloc) {
    if (!ABloc.isValid() || ABloc.userState() == FGeneration) return;
    const QString texte = ABloc.text();
    // The view points into texte and is valid just for this call, so the rule must not keep it.
    const StringView ligne(reinterpret_cast<const char16_t*>(texte.utf16()), static_cast<size_t>(texte.size()));
    QList<QTextLayout::FormatRange> plages;
    for (const TFormatCaracteres& f : FColoration(ligne)) {
      // Ranges are cut to the line: on a line of 10 characters, start 8 with length 5 becomes 8
      // and 2, while start 12 becomes 10 with length 0 and is dropped.
      const int debut = std::clamp(f.Debut, 0, static_cast<int>(texte.size()));
      const int longueur = std::clamp(f.Longueur, 0, static_cast<int>(texte.size()) - debut);
      if (longueur == 0) continue;
      QTextCharFormat format;
      format.setForeground(CouleurQt(f.Couleur));
      format.setFontWeight(f.Gras ? QFont::Bold : QFont::Normal);
      if (f.Ondule) {
        format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        format.setUnderlineColor(CouleurQt(f.Couleur));
      }
      plages.append(QTextLayout::FormatRange{debut, longueur, format});
    }
    // Former formats matter even when the new list is empty: they have to be replaced by nothing,
    // and the line painted again.
    const bool avant = !ABloc.layout()->formats().isEmpty();
    QTextBlock bloc = ABloc;
    // Marked before the early return below, otherwise a line with nothing to colour would go
    // through the rule again at each paint.
    bloc.setUserState(FGeneration);
    if (!avant && plages.isEmpty()) return;
    bloc.layout()->setFormats(plages);
    FEnCours = true;
    FDocument->markContentsDirty(bloc.position(), bloc.length());
    FEnCours = false;
  }

private:
  // Resets each line from the change's start to the end of the added text: pasting three lines'
  // worth of text into a line resets three lines. If the end falls past the last block, the walk
  // goes on to the end of the document. Formats stay in place until Colorer replaces them.
  void Change(int APosition, int /*ARetires*/, int AAjoutes) {
    if (FEnCours) return;
    // The changed lines are coloured again when next painted.
    QTextBlock bloc = FDocument->findBlock(APosition);
    const QTextBlock dernier = FDocument->findBlock(APosition + AAjoutes);
    while (bloc.isValid()) {
      bloc.setUserState(-1);
      if (bloc == dernier) break;
      bloc = bloc.next();
    }
  }

  QPointer<QTextDocument> FDocument;
  TColorationLigne FColoration;
  int FGeneration = 0;
  bool FEnCours = false;
};

// What the control keeps about its editor. The editor and the colouring are owned by Qt parents,
// so neither is freed through this structure.
struct TCustomRichEdit::Impl {
  TEditeurRicheQt* Editeur = nullptr;  // a child of the control's window, which frees it
  // A child of the document, which frees it with itself.
  QPointer<ColorationBlocs> Coloration;
  // Marks and links are held apart because they change at different times;
  // AppliquerSelectionsSupplementaires joins them.
  QList<QTextEdit::ExtraSelection> Marques;
  QList<QTextEdit::ExtraSelection> Liens;
  // The selection last told to OnSelectionChange.
  int DernierDebut = 0, DerniereFin = 0;
};

// The toolkit's editor inside the control: it edits, and it hands pastes,
// drops, Enter, Tab, Insert, the context menu and the links' clicks to the
// control's rules.
class TCustomRichEdit::TEditeurRicheQt : public QPlainTextEdit {
public:
  TEditeurRicheQt(TCustomRichEdit& AEdit, QWidget* AParent) : QPlainTextEdit(AParent), FEdit(AEdit) {}

  // The margins beside the text, which the scroll area keeps out of its view.
  void DefinirMarges(int AGauche, int ADroite) { setViewportMargins(AGauche, 0, ADroite, 0); }

protected:
  // Handles the control's own keys first, then checks the room left, and passes on to the toolkit
  // what remains. Each branch that deals with the key itself accepts the event, so that it does
  // not also reach the parent.
  void keyPressEvent(QKeyEvent* AEvent) override {
    const bool entree = AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter;
    const bool tab = AEvent->key() == Qt::Key_Tab || AEvent->key() == Qt::Key_Backtab;
    // The keypad flag is dropped so that keypad keys compare like those of the main keyboard.
    const Qt::KeyboardModifiers modificateurs = AEvent->modifiers() & ~Qt::KeypadModifier;
    const bool modifie = modificateurs & (Qt::ControlModifier | Qt::AltModifier);
    // An ignored key goes on to the parent widget, which can use Enter or Tab for its own
    // purposes. Shift+Enter still breaks the line when FWantReturns is off.
    if ((entree && !FEdit.FWantReturns && !(modificateurs & Qt::ShiftModifier)) ||
        (tab && !modifie && !FEdit.FWantTabs)) {
      AEvent->ignore();
      return;
    }
    if (AEvent->matches(QKeySequence::Paste)) {
      FEdit.PasteFromClipboard();
      AEvent->accept();
      return;
    }
    if (AEvent->key() == Qt::Key_Insert && modificateurs == Qt::NoModifier) {
      FEdit.SetModeRemplacement(!overwriteMode());
      AEvent->accept();
      return;
    }
    const QString texte = entree ? QStringLiteral("\n") : AEvent->text();
    // Keys such as Backspace and Delete carry a control character as their text; they insert
    // nothing and must keep working when the text is full.
    const bool insere = entree || (!texte.isEmpty() && texte[0] >= QLatin1Char(' ') && texte[0] != QChar(0x7F));
    if (insere && !isReadOnly()) {
      // Overwriting a character of the line takes no room.
      const QTextCursor curseur = textCursor();
      // At the end of a line there is no character to overwrite, so typing there lengthens the
      // text even in overwrite mode.
      const bool remplace = overwriteMode() && !entree && !curseur.hasSelection() && !curseur.atBlockEnd();
      if (!remplace && static_cast<size_t>(texte.size()) > FEdit.Place()) {
        // The key is accepted although nothing is inserted, so a full editor swallows it and does
        // not pass it to the parent.
        AEvent->accept();
        return;
      }
    }
    if (entree && (AEvent->modifiers() & Qt::ShiftModifier)) {
      // The toolkit would break the row inside the line: a line break it is.
      QKeyEvent simple(AEvent->type(), AEvent->key(), AEvent->modifiers() & ~Qt::ShiftModifier, AEvent->text());
      QPlainTextEdit::keyPressEvent(&simple);
      // The toolkit answered on the copy, so its verdict is carried back to the event that Qt is
      // delivering.
      AEvent->setAccepted(simple.isAccepted());
      return;
    }
    QPlainTextEdit::keyPressEvent(AEvent);
  }

  bool canInsertFromMimeData(const QMimeData* ASource) const override { return ASource && ASource->hasText(); }

  // The menu's paste and the drops come here; the keyboard's paste goes to
  // the control first.
  void insertFromMimeData(const QMimeData* ASource) override {
    if (!ASource || !ASource->hasText() || isReadOnly()) return;
    // Cut before the conversion, so that an enormous source is not converted whole; the limit of
    // the control itself is applied later, in SetSelText.
    const String texte = ASource->text().left(static_cast<qsizetype>(kLongueurEditeurMax)).toStdU16String();
    // The toolkit uses this one method for pastes and drops alike. FDepot separates them: a drop
    // is inserted directly, a paste follows the same CollerTexte path as the keyboard's.
    if (FDepot) {
      if (FEdit.FAccepteDepot) FEdit.SetSelText(texte);
    } else {
      FEdit.CollerTexte(texte);
    }
  }

  void dragEnterEvent(QDragEnterEvent* AEvent) override {
    if (!FEdit.FAccepteDepot) return AEvent->ignore();
    QPlainTextEdit::dragEnterEvent(AEvent);
  }

  void dragMoveEvent(QDragMoveEvent* AEvent) override {
    if (!FEdit.FAccepteDepot) return AEvent->ignore();
    QPlainTextEdit::dragMoveEvent(AEvent);
  }

  void dropEvent(QDropEvent* AEvent) override {
    if (!FEdit.FAccepteDepot) return AEvent->ignore();
    // Set just around the toolkit's handling, which calls insertFromMimeData before it returns.
    FDepot = true;
    QPlainTextEdit::dropEvent(AEvent);
    FDepot = false;
  }

  // Colours the visible lines before the toolkit paints them, so that they appear coloured from
  // their first paint. The walk stops at the first line whose top is below the view, which keeps
  // the cost independent of the length of the text.
  void paintEvent(QPaintEvent* AEvent) override {
    if (ColorationBlocs* coloration = FEdit.FImpl->Coloration.data()) {
      const int hauteur = viewport()->height();
      const QPointF decalage = contentOffset();
      for (QTextBlock bloc = firstVisibleBlock(); bloc.isValid(); bloc = bloc.next()) {
        const QRectF cadre = blockBoundingGeometry(bloc).translated(decalage);
        if (cadre.top() > hauteur) break;
        if (bloc.isVisible()) coloration->Colorer(bloc);
      }
    }
    if (document()->isEmpty()) {
      // Under the caret, which the toolkit's painting draws next.
      QPainter peintre(viewport());
      const QRect zone = viewport()->geometry();
      // Moves the origin from the viewport's corner to the editor's, margins included: with a left
      // margin of 20, x = 20 on the canvas is the viewport's left edge. The painter ends with this
      // block, before the toolkit opens its own on the same viewport.
      peintre.translate(-zone.left(), -zone.top());
      TPeintreQt acces{peintre};
      const TRect client = FEdit.ClientRect();
      TCanvasQt canvas(acces, client);
      canvas.SetFont(FEdit.Font());
      canvas.Brush().SetColor(FEdit.Color());
      FEdit.PeindreVide(canvas);
    }
    QPlainTextEdit::paintEvent(AEvent);
  }

  void mousePressEvent(QMouseEvent* AEvent) override {
    const QPoint p = AEvent->position().toPoint();
    // Remembered at the press so that the release can check that it ends on the same link; other
    // buttons clear it.
    FLienAppuye = AEvent->button() == Qt::LeftButton ? LienSous(p) : String();
    // A handler run from here may destroy the control and this editor with it. The token is a
    // local copy, so it can be tested afterwards without touching either object.
    const std::weak_ptr<const bool> vie = FEdit.JetonVie();
    QPlainTextEdit::mousePressEvent(AEvent);
    TMouseButton bouton;
    if (!vie.expired() && BoutonSaisieQt(AEvent->button(), bouton)) {
      // Handlers receive coordinates of the control's window, not of the viewport, so bands,
      // border and margins are included.
      const QPoint c = mapTo(&WidgetQt(FEdit), p);
      FEdit.MouseDown(bouton, EtatSaisieQt(AEvent->modifiers(), AEvent->buttons()), c.x(), c.y());
    }
  }

  void mouseReleaseEvent(QMouseEvent* AEvent) override {
    const QPoint p = AEvent->position().toPoint();
    const std::weak_ptr<const bool> vie = FEdit.JetonVie();
    QPlainTextEdit::mouseReleaseEvent(AEvent);
    if (vie.expired()) return;
    TMouseButton bouton;
    if (BoutonSaisieQt(AEvent->button(), bouton)) {
      const QPoint c = mapTo(&WidgetQt(FEdit), p);
      FEdit.MouseUp(bouton, EtatSaisieQt(AEvent->modifiers(), AEvent->buttons()), c.x(), c.y());
    }
    // A click on a link, not a selection that started on it.
    String lien;
    // Taking the link empties the member, so a later release without its own press on a link
    // cannot fire the event again.
    lien.swap(FLienAppuye);
    // The token is tested again because MouseUp may have run a handler that destroyed the control;
    // the tests after it read this object.
    if (vie.expired() || AEvent->button() != Qt::LeftButton || lien.empty() || textCursor().hasSelection()) return;
    if (LienSous(p) == lien && FEdit.OnLinkClick) FEdit.OnLinkClick(FEdit, lien);
  }

  void mouseMoveEvent(QMouseEvent* AEvent) override {
    QPlainTextEdit::mouseMoveEvent(AEvent);
    // The pointer's shape is left alone during a drag, and when there are no links there is
    // nothing to look up.
    if (AEvent->buttons() == Qt::NoButton && !FEdit.FImpl->Liens.isEmpty())
      viewport()->setCursor(LienSous(AEvent->position().toPoint()).empty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
  }

  void contextMenuEvent(QContextMenuEvent* AEvent) override {
    bool traite = false;
    const QPoint p = mapTo(&WidgetQt(FEdit), AEvent->pos());
    const std::weak_ptr<const bool> vie = FEdit.JetonVie();
    // A menu asked for from the keyboard has no mouse point, which (-1, -1) tells the handler.
    FEdit.DoContextPopup(AEvent->reason() == QContextMenuEvent::Mouse ? TPoint{p.x(), p.y()} : TPoint{-1, -1}, traite);
    // Leaving on either condition matters: a handled request must not show a second menu, and an
    // expired token means this object no longer exists.
    if (traite || vie.expired()) return;
    std::unique_ptr<QMenu> menu(createStandardContextMenu(AEvent->pos()));
    menu->exec(AEvent->globalPos());
  }

private:
  // The address of the link under a point of the viewport, empty without one.
  String LienSous(QPoint APoint) const {
    if (FEdit.FImpl->Liens.isEmpty()) return {};
    // This gives the nearest caret place, which for a click on the right half of character 4 is 5.
    // The caret drawn there lies to the right of the point, so the test below steps back to 4.
    const QTextCursor curseur = cursorForPosition(APoint);
    // The character under the point, not the nearest caret place after it.
    const QRect rect = cursorRect(curseur);
    int position = curseur.position();
    if (APoint.x() < rect.left() && position > 0) --position;
    return FEdit.LienA(position);
  }

  TCustomRichEdit& FEdit;
  // True just while dropEvent runs the toolkit's own handling.
  bool FDepot = false;
  String FLienAppuye;
};

// Builds the editor as a child of the control's window and connects it before applying the
// defaults. The connections use the window as their context, so Qt drops them if the window goes.
TCustomRichEdit::TCustomRichEdit(TComponent* AOwner) : TWinControl(AOwner), FImpl(std::make_unique<Impl>()) {
  auto* editeur = new TEditeurRicheQt(*this, FWidget.get());
  FImpl->Editeur = editeur;
  PlacerEditeurTexte(*FWidget, *editeur);
  editeur->setFrameShape(QFrame::NoFrame);
  // The text margins take the text's background.
  editeur->setAutoFillBackground(true);
  // Qt gives a document a margin of its own; removing it leaves MargesTexte in sole charge of the
  // space beside the text.
  editeur->document()->setDocumentMargin(0);
  QObject::connect(editeur, &QPlainTextEdit::textChanged, FWidget.get(), [this] {
    FLines.TexteChange();
    Change();
  });
  // This signal tells where the text changed, which textChanged does not, so just the touched
  // lines are searched for links.
  QObject::connect(editeur->document(), &QTextDocument::contentsChange, FWidget.get(),
                   [this](int APosition, int, int AAjoutes) {
                     if (FEnableURLs) RechercherLiens(APosition, APosition + AAjoutes);
                   });
  // One move can raise both signals below, so the ends are compared with those last reported and
  // the event fires once. Swapping caret and anchor over the same range is not reported.
  const auto selection = [this] {
    const QTextCursor curseur = FImpl->Editeur->textCursor();
    const int debut = curseur.selectionStart(), fin = curseur.selectionEnd();
    if (debut == FImpl->DernierDebut && fin == FImpl->DerniereFin) return;
    FImpl->DernierDebut = debut;
    FImpl->DerniereFin = fin;
    SelectionChange();
  };
  QObject::connect(editeur, &QPlainTextEdit::cursorPositionChanged, FWidget.get(), selection);
  QObject::connect(editeur, &QPlainTextEdit::selectionChanged, FWidget.get(), selection);
  AppliquerBarres();
  SetTabStop(true);
  SetCursor(crIBeam);
  SetParentColor(false);
  SetColor(clWindow);
  SetBounds(0, 0, 185, 89);
  // Sends the colours as well, through ColorChanged, so it comes after SetColor.
  FontChanged();
}

// The editor belongs to the window, which outlives this body. Its signals run lambdas that use
// this object and FImpl, so they are cut before either is torn down.
TCustomRichEdit::~TCustomRichEdit() {
  QObject::disconnect(FImpl->Editeur, nullptr, FWidget.get(), nullptr);
  QObject::disconnect(FImpl->Editeur->document(), nullptr, FWidget.get(), nullptr);
}

// True is accepted and changes nothing, since the editor holds no other kind of text.
void TCustomRichEdit::SetPlainText(bool AValue) {
  if (!AValue) throw EInvalidOperation(u"L'éditeur ne prend que du texte brut");
}

String TCustomRichEdit::Text() const { return TexteCRLFEditeur(TexteBrutEditeur(*FImpl->Editeur->document())); }

void TCustomRichEdit::SetText(StringView AValue) {
  QString document = TexteDocumentEditeur(AValue);
  if (FMaxLength > 0) document = CouperTexteEditeur(document, static_cast<size_t>(FMaxLength), 1);
  // Setting the text already shown leaves the caret, the selection and the undo history alone and
  // raises no change event; setPlainText would reset them.
  if (document == TexteBrutEditeur(*FImpl->Editeur->document())) return;
  FImpl->Editeur->setPlainText(document);
}

// The seed is constant, so equal texts give equal values here. Different texts can collide, so an
// equal value suggests an unchanged text without proving it.
uint64_t TCustomRichEdit::EmpreinteTexte() const {
  return qHash(FImpl->Editeur->document()->toRawText(), size_t(0x6b626d656d6f3031));
}

// Qt counts the separator that closes the last paragraph, so an empty document has one character.
// Two lines of 3 and 2 characters give 6, the break between them included.
int TCustomRichEdit::GetTextLen() const { return FImpl->Editeur->document()->characterCount() - 1; }

void TCustomRichEdit::SetMaxLength(int AValue) {
  FMaxLength = std::max(0, AValue);
  // The new limit is already stored, so passing the text back through SetText cuts it. Zero, or a
  // negative value turned into zero, means no limit of the control's own.
  if (FMaxLength > 0 && GetTextLen() > FMaxLength) SetText(Text());
}

// Room left for an insertion, counting the selection as free because the insertion replaces it.
// With a limit of 10, 8 characters and 3 of them selected, 5 are kept and 5 may be inserted.
size_t TCustomRichEdit::Place() const {
  const size_t limite = FMaxLength > 0 ? static_cast<size_t>(FMaxLength) : kLongueurEditeurMax;
  const QTextCursor curseur = FImpl->Editeur->textCursor();
  const size_t occupe = static_cast<size_t>(GetTextLen() - (curseur.selectionEnd() - curseur.selectionStart()));
  // The comparison comes first because the subtraction is unsigned and would wrap to a huge value
  // when the text exceeds the limit.
  return occupe >= limite ? 0 : limite - occupe;
}

bool TCustomRichEdit::ReadOnly() const { return FImpl->Editeur->isReadOnly(); }

void TCustomRichEdit::SetReadOnly(bool AValue) {
  if (AValue == ReadOnly()) return;
  FImpl->Editeur->setReadOnly(AValue);
  ReadOnlyChanged();
}

void TCustomRichEdit::SetWordWrap(bool AValue) {
  FWordWrap = AValue;
  FImpl->Editeur->setLineWrapMode(AValue ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TCustomRichEdit::SetWantTabs(bool AValue) {
  FWantTabs = AValue;
  // Qt's setting says the opposite of FWantTabs: true means that Tab moves the focus.
  FImpl->Editeur->setTabChangesFocus(!AValue);
}

void TCustomRichEdit::SetScrollBars(TScrollStyle AValue) {
  FScrollBars = AValue;
  AppliquerBarres();
}

void TCustomRichEdit::SetHideScrollBars(bool AValue) {
  FHideScrollBars = AValue;
  AppliquerBarres();
}

// Combines both scroll settings, so either setter can call it. A direction outside FScrollBars has
// its bar off; otherwise FHideScrollBars chooses between a bar shown when needed and one shown
// permanently.
void TCustomRichEdit::AppliquerBarres() {
  const bool vertical = FScrollBars == ssVertical || FScrollBars == ssBoth;
  const bool horizontal = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
  const Qt::ScrollBarPolicy montree = FHideScrollBars ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn;
  FImpl->Editeur->setVerticalScrollBarPolicy(vertical ? montree : Qt::ScrollBarAlwaysOff);
  FImpl->Editeur->setHorizontalScrollBarPolicy(horizontal ? montree : Qt::ScrollBarAlwaysOff);
}

// Uses the same two flags as the editor's keyPressEvent; the two must agree, or a key would be
// claimed here and refused there.
bool TCustomRichEdit::WantSpecialKey(Word AKey) {
  return (AKey == VK_TAB && FWantTabs) || (AKey == VK_RETURN && FWantReturns);
}

int TCustomRichEdit::SelStart() const { return FImpl->Editeur->textCursor().selectionStart(); }

// Setting the position without keeping the anchor drops the selection, so SelLength has to be set
// after SelStart.
void TCustomRichEdit::SetSelStart(int AValue) {
  QTextCursor curseur = FImpl->Editeur->textCursor();
  curseur.setPosition(std::clamp(AValue, 0, GetTextLen()));
  FImpl->Editeur->setTextCursor(curseur);
  FImpl->Editeur->ensureCursorVisible();
}

int TCustomRichEdit::SelLength() const {
  const QTextCursor curseur = FImpl->Editeur->textCursor();
  return curseur.selectionEnd() - curseur.selectionStart();
}

void TCustomRichEdit::SetSelLength(int AValue) {
  QTextCursor curseur = FImpl->Editeur->textCursor();
  const int debut = curseur.selectionStart();
  curseur.setPosition(debut);
  // The start stays and the caret goes to the end: from 4 in a text of 10, a length of 20 selects
  // 4 to 10. A negative length counts as 0.
  curseur.setPosition(std::clamp(debut + std::max(0, AValue), 0, GetTextLen()), QTextCursor::KeepAnchor);
  FImpl->Editeur->setTextCursor(curseur);
  FImpl->Editeur->ensureCursorVisible();
}

String TCustomRichEdit::SelText() const {
  QString texte = FImpl->Editeur->textCursor().selectedText();
  // Qt returns selected text with U+2029 between paragraphs, so those are turned into line feeds
  // before the conversion.
  texte.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return TexteCRLFEditeur(texte);
}

// Replaces the selection, or inserts at the caret, cutting the text to the room left. It does not
// look at ReadOnly, so the paste and drop paths test that before they get here.
void TCustomRichEdit::SetSelText(StringView AValue) {
  const QString texte = CouperTexteEditeur(TexteDocumentEditeur(AValue), Place(), 1);
  QTextCursor curseur = FImpl->Editeur->textCursor();
  curseur.insertText(texte);
  FImpl->Editeur->setTextCursor(curseur);
  FImpl->Editeur->ensureCursorVisible();
}

void TCustomRichEdit::SelectAll() { FImpl->Editeur->selectAll(); }

void TCustomRichEdit::ClearSelection() {
  if (ReadOnly()) return;
  QTextCursor curseur = FImpl->Editeur->textCursor();
  curseur.removeSelectedText();
  FImpl->Editeur->setTextCursor(curseur);
}

bool TCustomRichEdit::CanUndo() const { return FImpl->Editeur->document()->isUndoAvailable(); }

void TCustomRichEdit::Undo() { FImpl->Editeur->undo(); }

void TCustomRichEdit::CopyToClipboard() { FImpl->Editeur->copy(); }

void TCustomRichEdit::CutToClipboard() {
  if (!ReadOnly()) FImpl->Editeur->cut();
}

void TCustomRichEdit::PasteFromClipboard() {
  // The length is bounded while reading the clipboard, so a huge content is not fetched whole just
  // to be cut afterwards.
  if (!ReadOnly()) CollerTexte(Clipboard().TexteBorne(kLongueurEditeurMax));
}

void TCustomRichEdit::CollerTexte(StringView ATexte) { SetSelText(ATexte); }

TPoint TCustomRichEdit::CaretPos() const {
  const QTextCursor curseur = FImpl->Editeur->textCursor();
  // X is the column and Y the line, both from 0. Lines are those of the text: a wrapped line
  // counts as one.
  return TPoint{curseur.positionInBlock(), curseur.blockNumber()};
}

TPoint TCustomRichEdit::PointCurseurEcran() const {
  const QRect rect = FImpl->Editeur->cursorRect();
  const QPoint p = FImpl->Editeur->viewport()->mapToGlobal(rect.topLeft());
  return TPoint{p.x(), p.y()};
}

int TCustomRichEdit::NombreLignesAffichees() const { return NombreLignesAfficheesEditeur(*FImpl->Editeur->document()); }

int TCustomRichEdit::IndexPremierCaractere(int ALigne) const {
  if (ALigne < 0) return -1;
  const QTextBlock bloc = FImpl->Editeur->document()->findBlockByNumber(ALigne);
  return bloc.isValid() ? bloc.position() : -1;
}

// The point is measured from the editor's corner, so the viewport's offset, which holds the
// margins, is taken off. A point away from the text gives the nearest caret place.
int TCustomRichEdit::CaractereAuPoint(TPoint APoint) const {
  const QPoint origine = FImpl->Editeur->viewport()->pos();
  return FImpl->Editeur->cursorForPosition(QPoint(APoint.X, APoint.Y) - origine).position();
}

TPoint TCustomRichEdit::PointDuCaractere(int AIndex) const {
  QTextCursor curseur(FImpl->Editeur->document());
  curseur.setPosition(std::clamp(AIndex, 0, GetTextLen()));
  // Adds back the viewport offset that CaractereAuPoint removes, so both methods share one origin.
  const QPoint p = FImpl->Editeur->cursorRect(curseur).topLeft() + FImpl->Editeur->viewport()->pos();
  return TPoint{p.x(), p.y()};
}

// Finds word starts, as Ctrl+arrow movement needs them. In "ab cd" the boundaries are 0, 2, 3 and
// 5: going right from 0 skips 2, a space, and gives 3; going left from 3 gives 0. Without a word
// on that side the result is the start or the end of the text.
int TCustomRichEdit::LimiteMot(int AIndex, bool AVersLaGauche) const {
  const QString texte = TexteBrutEditeur(*FImpl->Editeur->document());
  const int longueur = static_cast<int>(texte.size());
  const int index = std::clamp(AIndex, 0, longueur);
  QTextBoundaryFinder limites(QTextBoundaryFinder::Word, texte);
  limites.setPosition(index);
  if (AVersLaGauche) {
    // Back to a boundary followed by a word, the one that starts at AIndex excluded.
    for (int p = limites.toPreviousBoundary(); p >= 0; p = limites.toPreviousBoundary())
      if (!EspaceMot(texte, p)) return p;
    return 0;
  }
  for (int p = limites.toNextBoundary(); p >= 0; p = limites.toNextBoundary())
    if (!EspaceMot(texte, p)) return p;
  return longueur;
}

void TCustomRichEdit::DefinirMarques(const std::vector<TMarqueTexte>& AMarques) {
  QTextDocument& document = *FImpl->Editeur->document();
  const int longueur = GetTextLen();
  QList<QTextEdit::ExtraSelection> marques;
  marques.reserve(static_cast<qsizetype>(AMarques.size()));
  for (const TMarqueTexte& m : AMarques) {
    const int debut = std::clamp(m.Debut, 0, longueur);
    // The end is computed from the start as given, so a mark from -2 with length 5 covers 0 to 3
    // and is not shifted to 0 to 5.
    const int fin = std::clamp(m.Debut + std::max(0, m.Longueur), debut, longueur);
    // A mark left empty by the cut is dropped, so Marques can return fewer marks than were given.
    if (fin == debut) continue;
    QTextEdit::ExtraSelection& s = marques.emplace_back();
    s.cursor = CurseurPlage(document, debut, fin);
    s.format.setUnderlineStyle(m.Style == smPointille ? QTextCharFormat::DotLine : QTextCharFormat::WaveUnderline);
    s.format.setUnderlineColor(CouleurQt(m.Couleur));
  }
  FImpl->Marques = std::move(marques);
  AppliquerSelectionsSupplementaires();
}

// Read back from the cursors, so the positions are those of now, after any edits, and not those
// passed to DefinirMarques.
std::vector<TMarqueTexte> TCustomRichEdit::Marques() const {
  std::vector<TMarqueTexte> marques;
  for (const QTextEdit::ExtraSelection& s : FImpl->Marques) {
    const QColor c = s.format.underlineColor();
    marques.push_back(TMarqueTexte{
        s.cursor.selectionStart(), s.cursor.selectionEnd() - s.cursor.selectionStart(),
        s.format.underlineStyle() == QTextCharFormat::DotLine ? smPointille : smVague,
        RGB(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()))});
  }
  return marques;
}

void TCustomRichEdit::EffacerMarques() {
  if (FImpl->Marques.isEmpty()) return;
  FImpl->Marques.clear();
  AppliquerSelectionsSupplementaires();
}

// The editor has one list of extra selections and each call replaces it whole, so links and marks
// have to be sent together.
void TCustomRichEdit::AppliquerSelectionsSupplementaires() {
  if (FImpl->Liens.isEmpty()) return FImpl->Editeur->setExtraSelections(FImpl->Marques);
  FImpl->Editeur->setExtraSelections(FImpl->Liens + FImpl->Marques);
}

void TCustomRichEdit::SetEnableURLs(bool AValue) {
  if (AValue == FEnableURLs) return;
  FEnableURLs = AValue;
  if (AValue) {
    RechercherLiens(0, GetTextLen());
  } else {
    FImpl->Liens.clear();
    // Once the links are gone mouseMoveEvent no longer sets the pointer, which would otherwise
    // keep the hand if it was over a link.
    FImpl->Editeur->viewport()->setCursor(Qt::IBeamCursor);
    AppliquerSelectionsSupplementaires();
  }
}

// Searches again the whole lines touched by the range, since an edit in one place can lengthen,
// split or create a link that starts earlier on the line. Links on other lines are kept, their
// cursors having followed the edit.
void TCustomRichEdit::RechercherLiens(int ADebut, int AFin) {
  QTextDocument& document = *FImpl->Editeur->document();
  const QTextBlock premier = document.findBlock(ADebut);
  QTextBlock dernier = document.findBlock(AFin);
  if (!dernier.isValid()) dernier = document.lastBlock();
  if (!premier.isValid()) return;
  // A block's length includes its separator: a line of 5 characters at 10 has length 6, so a is
  // 15, the end of its text.
  const int de = premier.position(), a = dernier.position() + dernier.length() - 1;
  // The links of these lines before, and as they are now.
  QList<QTextEdit::ExtraSelection>& liens = FImpl->Liens;
  std::vector<std::pair<int, int>> avant, apres;
  qsizetype garde = 0;
  for (qsizetype i = 0; i < liens.size(); ++i) {
    const QTextCursor& c = liens[i].cursor;
    // The bounds are inclusive so that a link whose text was deleted, now an empty range at the
    // edge of these lines, is removed as well.
    if (c.selectionEnd() >= de && c.selectionStart() <= a) {
      avant.emplace_back(c.selectionStart(), c.selectionEnd());
    } else {
      // Kept links are moved down over the removed ones in place, garde being the next free slot;
      // the resize then drops the tail.
      if (garde != i) liens[garde] = liens[i];
      ++garde;
    }
  }
  liens.resize(garde);
  for (QTextBlock bloc = premier; bloc.isValid() && bloc.position() <= a; bloc = bloc.next()) {
    QRegularExpressionMatchIterator it = ExpressionLien().globalMatch(bloc.text());
    while (it.hasNext()) {
      const QRegularExpressionMatch m = it.next();
      // The match counts from the start of the line, so the block's position is added: a match at
      // 4 in a line starting at 20 begins at 24.
      const int debut = bloc.position() + static_cast<int>(m.capturedStart());
      const int fin = debut + static_cast<int>(m.capturedLength());
      apres.emplace_back(debut, fin);
      QTextEdit::ExtraSelection& s = liens.emplace_back();
      s.cursor = CurseurPlage(document, debut, fin);
      s.format.setForeground(QColor(0, 0, 255));
      s.format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
      s.format.setAnchor(true);
    }
  }
  // Typing that moves no link's ends leaves the painting as it is.
  if (avant != apres) AppliquerSelectionsSupplementaires();
}

// The end is excluded: a link from 5 to 9 answers for 5 to 8. The list is searched in full because
// RechercherLiens appends new links at its end, out of text order.
String TCustomRichEdit::LienA(int APosition) const {
  for (const QTextEdit::ExtraSelection& s : FImpl->Liens)
    if (APosition >= s.cursor.selectionStart() && APosition < s.cursor.selectionEnd())
      return s.cursor.selectedText().toStdU16String();
  return {};
}

void TCustomRichEdit::DefinirBandes(int AHaut, int ABas, int ABordure) {
  FBandeHaut = std::max(0, AHaut);
  FBandeBas = std::max(0, ABas);
  FBordure = std::max(0, ABordure);
  // The bands are room left free by the layout around the editor. With a border of 1 and a top
  // band of 20 the editor starts at 21; RectTexte repeats this arithmetic and must change with it.
  FWidget->layout()->setContentsMargins(FBordure, FBordure + FBandeHaut, FBordure, FBordure + FBandeBas);
  Invalidate();
}

void TCustomRichEdit::MargesTexte(int AGauche, int ADroite) {
  FMargeGauche = std::max(0, AGauche);
  FMargeDroite = std::max(0, ADroite);
  AppliquerMarges();
}

void TCustomRichEdit::AppliquerMarges() { FImpl->Editeur->DefinirMarges(FMargeGauche, FMargeDroite); }

TRect TCustomRichEdit::RectTexte() const {
  // The maximum keeps the rectangle from turning inside out when the control is smaller than its
  // borders and bands.
  const int droite = std::max(FBordure, Width() - FBordure);
  const int haut = FBordure + FBandeHaut;
  return Rect(FBordure, haut, droite, std::max(haut, Height() - FBordure - FBandeBas));
}

// Same size as RectTexte but with its origin at (0, 0), matching the editor-based coordinates used
// when the empty text is painted.
TRect TCustomRichEdit::ClientRect() const {
  const TRect texte = RectTexte();
  return Rect(0, 0, texte.Width(), texte.Height());
}

void TCustomRichEdit::PeindreFenetre() {
  TCanvas& canvas = CanvasControle();
  const TRect cadre = Rect(0, 0, Width(), Height());
  const TRect texte = RectTexte();
  // A band of height 0 is passed as a default rectangle, so PeindreBandes receives both arguments
  // in every case.
  const TRect haut = FBandeHaut > 0 ? Rect(FBordure, FBordure, texte.Right, texte.Top) : TRect{};
  const TRect bas = FBandeBas > 0 ? Rect(FBordure, texte.Bottom, texte.Right, texte.Bottom + FBandeBas) : TRect{};
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(Color());
  // The whole surface is filled first because the bands and border lie outside the editor, which
  // paints just its own area.
  canvas.FillRect(cadre);
  PeindreBandes(canvas, haut, bas, cadre);
}

// Receives clicks in the control's coordinates, including those the editor forwards. A left click
// outside the text, border included, goes to ClicBande, which may destroy the control; the token
// is tested before the inherited handling.
void TCustomRichEdit::MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  const TRect texte = RectTexte();
  const bool dansTexte = AX >= texte.Left && AX < texte.Right && AY >= texte.Top && AY < texte.Bottom;
  const std::weak_ptr<const bool> vie = JetonVie();
  if (AButton == mbLeft && !dansTexte) ClicBande(TPoint{AX, AY});
  if (!vie.expired()) TWinControl::MouseDown(AButton, AShift, AX, AY);
}

void TCustomRichEdit::AccepterDepot(bool AValue) {
  FAccepteDepot = AValue;
  FImpl->Editeur->setAcceptDrops(AValue);
  // Qt delivers drags over a scroll area to its viewport, so the viewport needs the setting as
  // well.
  FImpl->Editeur->viewport()->setAcceptDrops(AValue);
}

bool TCustomRichEdit::ModeRemplacement() const { return FImpl->Editeur->overwriteMode(); }

void TCustomRichEdit::SetModeRemplacement(bool AValue) {
  // ModeRemplacementChange is thus called for real changes alone, whether they come from the
  // Insert key or from code.
  if (AValue == FImpl->Editeur->overwriteMode()) return;
  FImpl->Editeur->setOverwriteMode(AValue);
  ModeRemplacementChange();
}

int TCustomRichEdit::HauteurLigne() const { return MetriquesPolice(Font()).height(); }

void TCustomRichEdit::Change() {
  if (OnChange) OnChange(*this);
}

void TCustomRichEdit::SelectionChange() {
  if (OnSelectionChange) OnSelectionChange(*this);
}

void TCustomRichEdit::FontChanged() {
  FImpl->Editeur->setFont(PoliceQt(Font()));
  // The text colour is part of the font, so a new font means applying the colours again; that also
  // repaints.
  ColorChanged();
}

void TCustomRichEdit::Invalidate() {
  TWinControl::Invalidate();
  // The viewport is a separate widget, so it is asked for its own repaint beside the window's.
  FImpl->Editeur->viewport()->update();
}

void TCustomRichEdit::ColorChanged() {
  AppliquerCouleursEditeur(*FImpl->Editeur, Color(), Font().Color());
  Invalidate();
}

void TCustomRichEdit::DefinirColoration(TColorationLigne AColoration) {
  // Deleted before the new rule is built, so the old formats are cleared from the lines first.
  // Deleting nothing is harmless, and an empty rule simply leaves the text uncoloured.
  delete FImpl->Coloration.data();
  if (AColoration) FImpl->Coloration = new ColorationBlocs(FImpl->Editeur->document(), std::move(AColoration));
}

TFormatCaracteres TCustomRichEdit::FormatAuCaractere(int AIndex) const {
  TFormatCaracteres r;
  const QTextBlock bloc = FImpl->Editeur->document()->findBlock(AIndex);
  if (!bloc.isValid()) return r;
  // The line may not have been painted yet, so it is coloured on demand before its formats are
  // read.
  if (ColorationBlocs* coloration = FImpl->Coloration.data()) coloration->Colorer(bloc);
  const int colonne = AIndex - bloc.position();
  r.Debut = AIndex;
  r.Longueur = 1;
  for (const QTextLayout::FormatRange& plage : bloc.layout()->formats()) {
    // The loop goes on after a match, so where ranges overlap the last one decides. With none
    // covering the character, colour and style keep their initial values.
    if (colonne < plage.start || colonne >= plage.start + plage.length) continue;
    const QColor c = plage.format.foreground().color();
    r.Couleur = RGB(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()));
    r.Gras = plage.format.fontWeight() >= QFont::Bold;
    r.Ondule = plage.format.underlineStyle() == QTextCharFormat::WaveUnderline;
  }
  return r;
}

}  // namespace orv
