#include "platform/vcl/Edits.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

#include <algorithm>
#include <memory>

#include "platform/rtl/Casse.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/SaisieQt.h"

namespace orv {

namespace {

// The toolkit's own limit when the edit has none: a single line of a million
// characters is already more than any field shows, and a paste of a huge
// clipboard stops there.
constexpr int kLongueurEditMax = 1 << 20;

}  // namespace

// The toolkit's line edit inside the control: it edits, and it hands the
// icon zone's presses, the painting hooks, the clipboard keys and the context
// menu to the control. The icon zone stands for a frame around the text: a
// press there moves no focus.
class TCustomEdit::TLigneEditQt : public QLineEdit, public TZoneSansFocusQt {
public:
  TLigneEditQt(TCustomEdit& AEdit, QWidget* AParent) : QLineEdit(AParent), FEdit(AEdit) {}

  bool FAppuiZone = false;

  bool AppuiSansFocus(const QMouseEvent& AEvenement) const override {
    return AEvenement.button() == Qt::LeftButton && DansZone(AEvenement.position().toPoint());
  }

protected:
  void paintEvent(QPaintEvent* AEvent) override {
    QLineEdit::paintEvent(AEvent);
    QPainter peintre(this);
    if (text().isEmpty()) {
      // The text area alone, its origin inside the frame.
      const int cadre = FEdit.LargeurCadre();
      const TRect client = FEdit.ClientRect();
      peintre.save();
      peintre.translate(cadre, cadre);
      peintre.setClipRect(0, 0, client.Width(), client.Height());
      TPeintreQt peintreClient{peintre};
      TCanvasQt canvasClient(peintreClient, client);
      canvasClient.Font().Assign(FEdit.Font());
      const bool remplace = FEdit.PeindreTexteVide(canvasClient);
      peintre.restore();
      if (!remplace && !FEdit.TextHint().empty()) PeindreIndication(peintre);
    }
    TPeintreQt peintreQt{peintre};
    TCanvasQt canvas(peintreQt, Rect(0, 0, width(), height()));
    canvas.Font().Assign(FEdit.Font());
    FEdit.PeindreCadre(canvas);
  }

  // A left press in the icon zone belongs to the zone, not to the text.
  bool AppuiZone(const QMouseEvent* AEvent) {
    const QPoint p = AEvent->position().toPoint();
    if (AEvent->button() != Qt::LeftButton || !DansZone(p)) return false;
    FAppuiZone = true;
    FEdit.ClicZoneIcone(true, TPoint{p.x(), p.y()});
    return true;
  }

  void mousePressEvent(QMouseEvent* AEvent) override {
    if (AppuiZone(AEvent)) return;
    const QPoint p = AEvent->position().toPoint();
    // The platform places the caret first; the control then hears the press
    // and may change the selection.
    const std::weak_ptr<const bool> vie = FEdit.JetonVie();
    QLineEdit::mousePressEvent(AEvent);
    TMouseButton bouton;
    if (!vie.expired() && BoutonSaisieQt(AEvent->button(), bouton))
      FEdit.MouseDown(bouton, EtatSaisieQt(AEvent->modifiers(), AEvent->buttons()), p.x(), p.y());
  }

  void mouseReleaseEvent(QMouseEvent* AEvent) override {
    const QPoint p = AEvent->position().toPoint();
    if (FAppuiZone && AEvent->button() == Qt::LeftButton) {
      FAppuiZone = false;
      FEdit.ClicZoneIcone(false, TPoint{p.x(), p.y()});
      return;
    }
    const std::weak_ptr<const bool> vie = FEdit.JetonVie();
    QLineEdit::mouseReleaseEvent(AEvent);
    if (vie.expired()) return;
    TMouseButton bouton;
    if (BoutonSaisieQt(AEvent->button(), bouton)) {
      if (bouton == mbLeft && rect().contains(p)) FEdit.Click();
      if (!vie.expired()) FEdit.MouseUp(bouton, EtatSaisieQt(AEvent->modifiers(), AEvent->buttons()), p.x(), p.y());
    }
  }

  void mouseDoubleClickEvent(QMouseEvent* AEvent) override {
    if (AppuiZone(AEvent)) return;
    const QPoint p = AEvent->position().toPoint();
    const std::weak_ptr<const bool> vie = FEdit.JetonVie();
    QLineEdit::mouseDoubleClickEvent(AEvent);
    if (vie.expired()) return;
    TMouseButton bouton;
    if (!BoutonSaisieQt(AEvent->button(), bouton)) return;
    if (bouton == mbLeft) FEdit.DblClick();
    TShiftState etat = EtatSaisieQt(AEvent->modifiers(), AEvent->buttons());
    etat.Inclure(ssDouble);
    if (!vie.expired()) FEdit.MouseDown(bouton, etat, p.x(), p.y());
  }

  void mouseMoveEvent(QMouseEvent* AEvent) override {
    const QPoint p = AEvent->position().toPoint();
    const std::weak_ptr<const bool> vie = FEdit.JetonVie();
    FEdit.MouseMove(EtatSaisieQt(AEvent->modifiers(), AEvent->buttons()), p.x(), p.y());
    if (!vie.expired() && !FAppuiZone) QLineEdit::mouseMoveEvent(AEvent);
  }

  void keyPressEvent(QKeyEvent* AEvent) override {
    // The clipboard commands go through the control, which bounds a paste
    // and refuses a copy when it must.
    if (AEvent->matches(QKeySequence::Copy)) {
      FEdit.CopyToClipboard();
    } else if (AEvent->matches(QKeySequence::Cut)) {
      FEdit.CutToClipboard();
    } else if (AEvent->matches(QKeySequence::Paste)) {
      FEdit.PasteFromClipboard();
    } else {
      QLineEdit::keyPressEvent(AEvent);
      return;
    }
    AEvent->accept();
  }

  void focusInEvent(QFocusEvent* AEvent) override {
    // The toolkit selects all on a focus by the keyboard only; the control's
    // AutoSelect decides, for the keyboard and for code alike.
    const Qt::FocusReason raison = AEvent->reason();
    const bool parSouris = raison == Qt::MouseFocusReason;
    QFocusEvent copie(AEvent->type(), parSouris ? raison : Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&copie);
    if (!parSouris && FEdit.AutoSelect() && raison != Qt::PopupFocusReason && raison != Qt::ActiveWindowFocusReason)
      selectAll();
  }

  void contextMenuEvent(QContextMenuEvent* AEvent) override {
    bool traite = false;
    const QPoint p = mapTo(&WidgetQt(FEdit), AEvent->pos());
    const TPoint point = AEvent->reason() == QContextMenuEvent::Mouse ? TPoint{p.x(), p.y()} : TPoint{-1, -1};
    const std::weak_ptr<const bool> vie = FEdit.JetonVie();
    FEdit.DoContextPopup(point, traite);
    if (traite || vie.expired() || !FEdit.FMenuAutorise) return;
    // The control's own menu takes the place of the toolkit's; it runs before
    // this returns and may free the control: nothing of it is touched after.
    if (FEdit.MontrerPopupMenu(point)) return;
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    Rebrancher(*menu);
    menu->exec(AEvent->globalPos());
  }

private:
  bool DansZone(QPoint AP) const {
    const TRect zone = FEdit.RectZoneIcone();
    return zone.Width() > 0 && AP.x() >= zone.Left && AP.x() < zone.Right && AP.y() >= zone.Top && AP.y() < zone.Bottom;
  }

  // The menu's clipboard and delete commands take the control's road. The
  // toolkit's actions are known by their shortcut, shown after a tab (their
  // names and texts vary with its version and language); delete, which has
  // none, follows paste.
  void Rebrancher(QMenu& AMenu) {
    const auto raccourci = [](const QAction& AAction, QKeySequence::StandardKey ATouche) {
      return AAction.text().endsWith(QLatin1Char('\t') + QKeySequence(ATouche).toString(QKeySequence::NativeText));
    };
    bool apresColler = false;
    for (QAction* action : AMenu.actions()) {
      const QString nom = action->objectName();
      void (TCustomEdit::*commande)() = nullptr;
      bool copie = false;
      if (nom == QLatin1String("edit-copy") || raccourci(*action, QKeySequence::Copy)) {
        commande = &TCustomEdit::CopyToClipboard;
        copie = true;
      } else if (nom == QLatin1String("edit-cut") || raccourci(*action, QKeySequence::Cut)) {
        commande = &TCustomEdit::CutToClipboard;
        copie = true;
      } else if (nom == QLatin1String("edit-paste") || raccourci(*action, QKeySequence::Paste)) {
        commande = &TCustomEdit::PasteFromClipboard;
      } else if (nom == QLatin1String("edit-delete") || (apresColler && !action->isSeparator())) {
        commande = &TCustomEdit::ClearSelection;
      }
      apresColler = commande == &TCustomEdit::PasteFromClipboard;
      if (!commande) continue;
      if (copie && !FEdit.CopiePossible()) action->setEnabled(false);
      QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
      TCustomEdit* edit = &FEdit;
      QObject::connect(action, &QAction::triggered, this, [edit, commande] { (edit->*commande)(); });
    }
  }

  void PeindreIndication(QPainter& APeintre) {
    QStyleOptionFrame option;
    initStyleOption(&option);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    r = r.marginsRemoved(textMargins());
    // The toolkit's own margins around the text of a line edit.
    r.adjust(2, 1, -2, -1);
    APeintre.setFont(font());
    APeintre.setPen(palette().color(QPalette::PlaceholderText));
    const QString texte = fontMetrics().elidedText(QStringDe(FEdit.TextHint()), Qt::ElideRight, r.width());
    APeintre.drawText(r, static_cast<int>(alignment()), texte);
  }

  TCustomEdit& FEdit;
};

// Keeps every text the platform edits to what the control accepts: the
// case, and no half of a pair left by a cut at the length limit.
class TCustomEdit::TValidateurEdit : public QValidator {
public:
  explicit TValidateurEdit(TCustomEdit& AEdit) : FEdit(AEdit) {}
  State validate(QString& ATexte, int& APosition) const override {
    const String accepte = FEdit.TexteAccepte(SansSurrogatsIsoles(ATexte.toStdU16String()));
    if (accepte.size() != static_cast<size_t>(ATexte.size()) || QStringDe(accepte) != ATexte) {
      ATexte = QStringDe(accepte);
      APosition = std::min(APosition, static_cast<int>(ATexte.size()));
    }
    return Acceptable;
  }

private:
  TCustomEdit& FEdit;
};

struct TCustomEdit::Impl {
  TLigneEditQt* Ligne = nullptr;  // a child of the control's window, which frees it
  std::unique_ptr<TValidateurEdit> Validateur;
  // Set while the control itself writes the platform's text.
  int EcritureInterne = 0;
};

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner), FImpl(std::make_unique<Impl>()) {
  auto* disposition = new QHBoxLayout(FWidget.get());
  disposition->setContentsMargins(0, 0, 0, 0);
  FImpl->Ligne = new TLigneEditQt(*this, FWidget.get());
  // The platform's editor covers the whole control, whatever height it would choose.
  FImpl->Ligne->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  disposition->addWidget(FImpl->Ligne);
  FWidget->setFocusProxy(FImpl->Ligne);
  FImpl->Ligne->setMaxLength(kLongueurEditMax);
  FImpl->Validateur = std::make_unique<TValidateurEdit>(*this);
  FImpl->Ligne->setValidator(FImpl->Validateur.get());
  QObject::connect(FImpl->Ligne, &QLineEdit::textChanged, FWidget.get(), [this] {
    if (FImpl->EcritureInterne == 0) Invalidate();
    Change();
  });
  QObject::connect(FImpl->Ligne, &QLineEdit::textEdited, FWidget.get(), [this] { FModified = true; });
  SetTabStop(true);
  SetCursor(crIBeam);
  // An edit has its own background, not its parent's.
  SetParentColor(false);
  SetColor(clWindow);
  SetBounds(0, 0, 121, 21);
  FontChanged();
  ColorChanged();
  AppliquerGlisser();
}

TCustomEdit::~TCustomEdit() {
  // The line edit goes with the window, after this object: it must not call
  // back into it, nor keep a validator that is about to go.
  QObject::disconnect(FImpl->Ligne, nullptr, FWidget.get(), nullptr);
  FImpl->Ligne->setValidator(nullptr);
}

String TCustomEdit::Text() const { return FImpl->Ligne->text().toStdU16String(); }

String TCustomEdit::TexteAccepte(StringView AValue) const {
  String texte(AValue.substr(0, LongueurSansCoupure(AValue, static_cast<size_t>(FMaxLength))));
  switch (FCharCase) {
    case ecUpperCase: return MajusculesInvariant(texte);
    case ecLowerCase: return MinusculesInvariant(texte);
    case ecNormal: break;
  }
  return texte;
}

void TCustomEdit::SetText(StringView AValue) {
  const String texte = TexteAccepte(AValue);
  ++FImpl->EcritureInterne;
  FImpl->Ligne->setText(QStringDe(texte));
  --FImpl->EcritureInterne;
  FModified = false;
  Invalidate();
}

void TCustomEdit::DefinirTexteAffiche(StringView ATexte, int ACurseur) {
  ++FImpl->EcritureInterne;
  FImpl->Ligne->setValidator(nullptr);
  if (FImpl->Ligne->text() != QStringDe(ATexte)) FImpl->Ligne->setText(QStringDe(ATexte));
  FImpl->Ligne->setValidator(FImpl->Validateur.get());
  FImpl->Ligne->setCursorPosition(ACurseur);
  --FImpl->EcritureInterne;
  Invalidate();
}

void TCustomEdit::SetMaxLength(int AValue) {
  FMaxLength = std::max(0, AValue);
  FImpl->Ligne->setMaxLength(FMaxLength > 0 ? FMaxLength : kLongueurEditMax);
  // The toolkit cuts what lies beyond; a pair it cut in two loses its half.
  const String texte = Text();
  if (TexteAccepte(texte) != texte) SetText(texte);
}

bool TCustomEdit::ReadOnly() const { return FImpl->Ligne->isReadOnly(); }

void TCustomEdit::SetReadOnly(bool AValue) { FImpl->Ligne->setReadOnly(AValue); }

int TCustomEdit::SelStart() const {
  QLineEdit& l = *FImpl->Ligne;
  return l.hasSelectedText() ? l.selectionStart() : l.cursorPosition();
}

void TCustomEdit::SetSelStart(int AValue) {
  FImpl->Ligne->deselect();
  FImpl->Ligne->setCursorPosition(std::clamp(AValue, 0, static_cast<int>(FImpl->Ligne->text().size())));
}

int TCustomEdit::SelLength() const { return FImpl->Ligne->selectionLength(); }

void TCustomEdit::SetSelLength(int AValue) {
  QLineEdit& l = *FImpl->Ligne;
  const int debut = SelStart();
  l.setSelection(debut, std::clamp(AValue, 0, static_cast<int>(l.text().size()) - debut));
}

String TCustomEdit::SelText() const { return FImpl->Ligne->selectedText().toStdU16String(); }

void TCustomEdit::SetSelText(StringView AValue) {
  QLineEdit& l = *FImpl->Ligne;
  // What fits in the room the limit leaves once the selection is gone.
  const size_t reste = static_cast<size_t>(l.text().size() - l.selectionLength());
  size_t place = FMaxLength > 0 ? static_cast<size_t>(FMaxLength) - std::min(reste, size_t(FMaxLength))
                                : static_cast<size_t>(kLongueurEditMax) - std::min(reste, size_t(kLongueurEditMax));
  const size_t longueur = place == 0 ? 0 : LongueurSansCoupure(AValue, place);
  l.insert(QStringDe(AValue.substr(0, longueur)));
}

void TCustomEdit::SelectAll() { FImpl->Ligne->selectAll(); }

void TCustomEdit::ClearSelection() {
  if (!ReadOnly() && FImpl->Ligne->hasSelectedText()) FImpl->Ligne->del();
}

void TCustomEdit::SetPasswordChar(char16_t AValue) {
  if (AValue == FPasswordChar) return;
  FPasswordChar = AValue;
  FImpl->Ligne->setEchoMode(AValue != 0 ? QLineEdit::Password : QLineEdit::Normal);
  // The character shown is the style's business: a rule of the line edit's
  // own, which the application's style sheet leaves alone.
  FImpl->Ligne->setStyleSheet(
      AValue != 0 ? QStringLiteral("QLineEdit { lineedit-password-character: %1; }").arg(int(AValue)) : QString());
  AppliquerGlisser();
}

void TCustomEdit::SetAlignment(TAlignment AValue) {
  FAlignment = AValue;
  Qt::Alignment a = Qt::AlignVCenter;
  a |= AValue == taRightJustify ? Qt::AlignRight : AValue == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
  FImpl->Ligne->setAlignment(a);
}

void TCustomEdit::SetCharCase(TEditCharCase AValue) {
  if (AValue == FCharCase) return;
  FCharCase = AValue;
  const String texte = Text();
  if (TexteAccepte(texte) != texte) SetText(texte);
}

void TCustomEdit::SetTextHint(StringView AValue) {
  FTextHint = String(AValue);
  Invalidate();
}

void TCustomEdit::SetBorderStyle(TBorderStyle AValue) {
  FBorderStyle = AValue == bsNone ? bsNone : bsSingle;
  FImpl->Ligne->setFrame(FBorderStyle != bsNone);
  Invalidate();
}

bool TCustomEdit::CanUndo() const { return FImpl->Ligne->isUndoAvailable(); }

void TCustomEdit::Undo() { FImpl->Ligne->undo(); }

bool TCustomEdit::CopiePossible() const { return FCopieAutorisee && FPasswordChar == 0; }

void TCustomEdit::CopyToClipboard() {
  if (!CopiePossible() || !FImpl->Ligne->hasSelectedText()) return;
  Clipboard().SetAsText(SelText());
}

void TCustomEdit::CutToClipboard() {
  if (!CopiePossible() || ReadOnly() || !FImpl->Ligne->hasSelectedText()) return;
  Clipboard().SetAsText(SelText());
  ClearSelection();
}

void TCustomEdit::PasteFromClipboard() {
  if (ReadOnly()) return;
  // Only what the field can hold is taken from the clipboard.
  const size_t limite = FMaxLength > 0 ? static_cast<size_t>(FMaxLength) : static_cast<size_t>(kLongueurEditMax);
  String texte = Clipboard().TexteBorne(limite);
  // A single line: the paste stops at the first line's end.
  const size_t fin = texte.find_first_of(u"\r\n");
  if (fin != String::npos) texte.resize(fin);
  SetSelText(texte);
}

void TCustomEdit::DefinirZoneIcone(int ALargeur) {
  FLargeurZone = std::max(0, ALargeur);
  AppliquerMarges();
}

void TCustomEdit::AppliquerMarges() {
  FImpl->Ligne->setTextMargins(0, 0, FLargeurZone, 0);
  Invalidate();
}

int TCustomEdit::LargeurCadre() const {
  if (FBorderStyle == bsNone) return 0;
  QStyleOptionFrame option;
  option.initFrom(FImpl->Ligne);
  option.lineWidth = FImpl->Ligne->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, FImpl->Ligne);
  return option.lineWidth;
}

TRect TCustomEdit::RectZoneIcone() const {
  if (FLargeurZone <= 0) return TRect{};
  const int cadre = LargeurCadre();
  return Rect(std::max(cadre, Width() - cadre - FLargeurZone), cadre, Width() - cadre, Height() - cadre);
}

TRect TCustomEdit::ClientRect() const {
  const int cadre = LargeurCadre();
  return Rect(0, 0, std::max(0, Width() - 2 * cadre - FLargeurZone), std::max(0, Height() - 2 * cadre));
}

void TCustomEdit::Invalidate() {
  TWinControl::Invalidate();
  FImpl->Ligne->update();
}

void TCustomEdit::Repaint() {
  TWinControl::Repaint();
  FImpl->Ligne->repaint();
}

void TCustomEdit::AutoriserCopie(bool AValue) {
  FCopieAutorisee = AValue;
  AppliquerGlisser();
}

void TCustomEdit::AutoriserMenuContextuel(bool AValue) { FMenuAutorise = AValue; }

void TCustomEdit::AutoriserGlisser(bool AValue) {
  FGlisserAutorise = AValue;
  AppliquerGlisser();
}

void TCustomEdit::AppliquerGlisser() {
  // Dragging the text out copies it.
  FImpl->Ligne->setDragEnabled(FGlisserAutorise && CopiePossible());
}

void TCustomEdit::AccepterTexteDepose(bool AValue) { FImpl->Ligne->setAcceptDrops(AValue); }

void TCustomEdit::Change() {
  if (ChangementBloque()) return;
  if (OnChange) OnChange(*this);
}

void TCustomEdit::FontChanged() {
  FImpl->Ligne->setFont(PoliceQt(Font()));
  ColorChanged();
}

void TCustomEdit::ColorChanged() {
  QPalette palette = FImpl->Ligne->palette();
  palette.setColor(QPalette::Base, CouleurQt(Color()));
  palette.setColor(QPalette::Text, CouleurQt(Font().Color()));
  FImpl->Ligne->setPalette(palette);
}

}  // namespace orv
