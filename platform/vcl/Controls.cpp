/*
 * Joins the controls to the toolkit: TWidgetControle, the QWidget behind a control, turns Qt
 * events into calls of the control's methods, and the control writes its bounds, visibility,
 * colour and cursor back to that widget. A size change goes through SetBounds, which applies
 * limits and auto-sizing, then AppliquerBounds, which moves the widget and realigns the children.
 * A container's Realign places anchored children first, then aligned ones, then fits its own size,
 * with flags that stop these steps from calling each other endlessly. Colour, font, hint and
 * double-buffering settings flow from parent to child as long as the child keeps its matching
 * "parent" flag. Life tokens let code that runs after a handler, or later from the event loop,
 * find out that the control was freed.
 */
#include "platform/vcl/Controls.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>

#include "platform/vcl/CanvasQt.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/DragObject.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/HintWindow.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ServicesApplicationQt.h"

namespace orv {

namespace {

QPoint PointQt(TPoint AP) { return QPoint(AP.X, AP.Y); }
TPoint PointOrv(QPoint AP) { return TPoint{AP.x(), AP.y()}; }

TShiftState EtatTouches(Qt::KeyboardModifiers AModificateurs, Qt::MouseButtons ABoutons = Qt::NoButton) {
  TShiftState etat;
  if (AModificateurs & Qt::ShiftModifier) etat.Inclure(ssShift);
  if (AModificateurs & Qt::AltModifier) etat.Inclure(ssAlt);
  if (AModificateurs & Qt::ControlModifier) etat.Inclure(ssCtrl);
  if (ABoutons & Qt::LeftButton) etat.Inclure(ssLeft);
  if (ABoutons & Qt::RightButton) etat.Inclure(ssRight);
  if (ABoutons & Qt::MiddleButton) etat.Inclure(ssMiddle);
  return etat;
}

// False for a button other than these three, with ABouton left unset; the callers then hand the
// event to QWidget and stop.
bool BoutonSouris(Qt::MouseButton AQt, TMouseButton& ABouton) {
  switch (AQt) {
    case Qt::LeftButton: ABouton = mbLeft; return true;
    case Qt::RightButton: ABouton = mbRight; return true;
    case Qt::MiddleButton: ABouton = mbMiddle; return true;
    default: return false;
  }
}

// Global position of the last press taken by mousePressEvent. A double click updates it only when
// the control lacks csDoubleClicks, because the event is then treated as a press.
QPoint gDernierAppui;

}  // namespace

QPoint PositionDernierAppui() { return gDernierAppui; }

// Relies on Qt numbering its letters, digits and function keys in unbroken runs: Qt::Key_C is
// Key_A + 2 and gives 'A' + 2 = 'C'. A 7 from the numeric pad gives VK_NUMPAD0 + 7, one from the
// main row '7'. A key without an equivalent here gives 0.
Word CodeToucheVirtuelle(int AToucheQt, bool APaveNumerique) {
  if (AToucheQt >= Qt::Key_A && AToucheQt <= Qt::Key_Z) return static_cast<Word>('A' + (AToucheQt - Qt::Key_A));
  if (AToucheQt >= Qt::Key_0 && AToucheQt <= Qt::Key_9)
    return static_cast<Word>((APaveNumerique ? VK_NUMPAD0 : '0') + (AToucheQt - Qt::Key_0));
  if (AToucheQt >= Qt::Key_F1 && AToucheQt <= Qt::Key_F24) return static_cast<Word>(VK_F1 + (AToucheQt - Qt::Key_F1));
  switch (AToucheQt) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Plus: return APaveNumerique ? VK_ADD : Word{0xBB};
    case Qt::Key_Minus: return APaveNumerique ? VK_SUBTRACT : Word{0xBD};
    default: return 0;
  }
}

// --- TCotes, TSizeConstraints, TDragImageList ---

void TCotes::Definir(int ALeft, int ATop, int ARight, int ABottom) {
  // The four sides change together and are announced once, so that a listener which realigns does
  // so a single time, and not at all when nothing changed.
  if (ALeft == FLeft && ATop == FTop && ARight == FRight && ABottom == FBottom) return;
  FLeft = ALeft;
  FTop = ATop;
  FRight = ARight;
  FBottom = ABottom;
  if (FOnChange) FOnChange();
}

void TSizeConstraints::Definir(int& AChamp, int AValue) {
  // Negative limits are stored as 0, which Appliquer treats as no limit.
  AValue = std::max(0, AValue);
  if (AValue == AChamp) return;
  AChamp = AValue;
  if (FOnChange) FOnChange();
}

void TSizeConstraints::Appliquer(int& AWidth, int& AHeight) const {
  // The minimum is applied last and so wins over a smaller maximum: with a maximum of 100 and a
  // minimum of 120, a width of 200 becomes 100, then 120.
  if (FMaxWidth > 0) AWidth = std::min(AWidth, FMaxWidth);
  if (FMaxHeight > 0) AHeight = std::min(AHeight, FMaxHeight);
  AWidth = std::max(AWidth, FMinWidth);
  AHeight = std::max(AHeight, FMinHeight);
}

TDragImageList::TDragImageList() = default;
TDragImageList::~TDragImageList() = default;

void TDragImageList::SetWidth(int AWidth) {
  if (AWidth == FWidth) return;
  FWidth = std::max(0, AWidth);
  // The stored images were brought to the former size, so a new size empties the list; it has to
  // be set before images are added. SetHeight follows the same rule.
  Clear();
}

void TDragImageList::SetHeight(int AHeight) {
  if (AHeight == FHeight) return;
  FHeight = std::max(0, AHeight);
  Clear();
}

void TDragImageList::Clear() {
  FImages.clear();
  FMasques.clear();
}

int TDragImageList::Add(const TBitmap& ABitmap) { return AddMasked(ABitmap, clNone); }

int TDragImageList::AddMasked(const TBitmap& ABitmap, TColor AMaskColor) {
  // The list works on its own bitmap, brought to the list's size, and leaves the caller's as it
  // was. The mask colour goes to the same index of FMasques, so the two vectors must grow and
  // shrink together. The index of the new image is returned.
  auto image = std::make_unique<TBitmap>();
  image->Assign(ABitmap);
  image->SetSize(FWidth, FHeight);
  FImages.push_back(std::move(image));
  FMasques.push_back(AMaskColor);
  return Count() - 1;
}

void TDragImageList::SetDragImage(int AIndex, int AHotX, int AHotY) {
  FIndexGlisse = AIndex;
  FPointChaud = TPoint{AHotX, AHotY};
}

// --- TWidgetControle ---

TWidgetControle::TWidgetControle(TControl& AControle, bool AFenetre)
    : QWidget(nullptr, AFenetre ? Qt::Window : Qt::Widget), FControle(AControle) {
  // Without tracking, Qt reports moves only while a button is held, and MouseMove would miss the
  // plain ones.
  setMouseTracking(true);
  // mouseMoveEvent restarts this one-shot timer while the control's hint is shown, so the hint is
  // asked for again once the pointer has rested for the delay. The pointer may have gone elsewhere
  // by then, hence the test when it fires.
  FReaffichage.setSingleShot(true);
  QObject::connect(&FReaffichage, &QTimer::timeout, this, [this] {
    if (underMouse()) MontrerHint(mapFromGlobal(QCursor::pos()));
  });
}

bool TWidgetControle::event(QEvent* AEvent) {
  // An exception of the control's handlers goes to the application's
  // handler here, before it could unwind through the toolkit's frames.
  try {
    return EvenementControle(AEvent);
  } catch (...) {
    // An exception caught by an ellipsis has no name to pass on, so it is rethrown inside the
    // guarded call.
    ExecuterGarde([&] { std::rethrow_exception(std::current_exception()); });
    return true;
  }
}

bool TWidgetControle::EvenementControle(QEvent* AEvent) {
  // A control being destroyed hears nothing more of its window.
  if (FControle.ComponentState().Contient(csDestroying)) {
    AEvent->ignore();
    return false;
  }
  if (AEvent->type() == QEvent::ToolTip) {
    MontrerHint(static_cast<QHelpEvent*>(AEvent)->pos());
    return true;
  }
  // A window minimised or restored by the system changes nothing the
  // control decides.
  if (AEvent->type() == QEvent::WindowActivate || AEvent->type() == QEvent::WindowDeactivate)
    if (isWindow()) FControle.FenetreActivee(AEvent->type() == QEvent::WindowActivate);
  // A window moved by the system (the user, a maximisation) takes its new
  // place. A window in its normal state whose frame or client area stands
  // where the bounds put it has not moved: the toolkit may place the client
  // area rather than the frame there.
  if (AEvent->type() == QEvent::Move && isWindow()) {
    // pos() is the corner of the frame, geometry() that of the client area. With bounds at (100,
    // 100) and a frame 8 wide and 31 high, a pos() of (92, 69) still counts as unmoved in the
    // normal state, since the client area stands at (100, 100). In another state, such as
    // maximised, only pos() is compared.
    const QPoint voulu(FControle.FLeft, FControle.FTop);
    const bool deplacee =
        windowState() != Qt::WindowNoState ? pos() != voulu : pos() != voulu && geometry().topLeft() != voulu;
    if (deplacee) FControle.PositionFenetreChangee(x(), y());
  }
  // Qt sends these events to child widgets too when a parent is shown or hidden, so containers
  // inside a window learn of their effective visibility here. A graphic control has no window
  // handle to create and is passed over by the cast.
  if ((AEvent->type() == QEvent::Show || AEvent->type() == QEvent::Hide) && !AEvent->spontaneous())
    if (auto* conteneur = dynamic_cast<TWinControl*>(&FControle))
      conteneur->VisibiliteEffectiveChangee(AEvent->type() == QEvent::Show);
  return QWidget::event(AEvent);
}

void TWidgetControle::MontrerHint(QPoint APosition) {
  // Cleared first, so that a hint refused below leaves no delay with which mouseMoveEvent would
  // start the timer.
  FDelaiReaffichage = 0;
  if (!FControle.ShowHint()) return MasquerHintApplication();
  THintInfo info;
  info.HintControl = &FControle;
  info.CursorPos = PointOrv(APosition);
  info.CursorRect = FControle.ClientRect();
  info.HintStr = FControle.Hint();
  // The control's HintShow may change the application's colour.
  if (TApplication* application = Application()) info.HintColor = application->HintColor;
  if (QScreen* ecran = screen()) info.HintMaxWidth = ecran->geometry().width();
  // HintShow may rewrite the text, colour and other fields of info; a result other than 0, or an
  // empty text, refuses the hint.
  if (FControle.HintShow(info) != 0 || info.HintStr.empty()) return MasquerHintApplication();
  AfficherHintApplication(info, PointOrv(mapToGlobal(APosition)));
  if (HintWindowCourante()) FDelaiReaffichage = info.ReshowTimeout;
}

void TWidgetControle::paintEvent(QPaintEvent*) {
  // Two ways to paint: a control that keeps its painting goes through PeindreGardee, while the
  // others run Peindre directly on the widget at each paint event.
  if (FControle.FGardePeinture) return PeindreGardee();
  QPainter peintre(this);
  TPeintreQt acces{peintre};
  TCanvasQt canvas(acces, Rect(0, 0, width(), height()), Screen().PixelsPerInch());
  canvas.SetFont(FControle.Font());
  canvas.Brush().SetColor(FControle.Color());
  // CanvasControle hands out this pointer while Peindre runs. The canvas lives on the stack, so
  // Fin must clear the pointer even when a handler throws; declared after the canvas, it is
  // destroyed before it.
  FControle.FCanvasPeinture = &canvas;
  struct Fin {
    TControl& Controle;
    ~Fin() { Controle.FCanvasPeinture = nullptr; }
  } fin{FControle};
  FControle.Peindre(canvas);
}

void TWidgetControle::PeindreGardee() {
  TControl& c = FControle;
  if (!c.FDernierePeinture) {
    c.FDernierePeinture = std::make_unique<TBitmap>();
    c.FDernierePeinture->SetPixelFormat(pf32bit);
  }
  TBitmap& peinture = *c.FDernierePeinture;
  // A window without surface still gets a bitmap of 1 by 1, so that there is something to paint
  // on.
  const int w = std::max(1, width());
  const int h = std::max(1, height());
  // Peindre runs only when the control was invalidated or its size changed; otherwise the kept
  // bitmap is simply copied to the window. This is what lets an overlay be shown again cheaply.
  if (!c.FPeintureAJour || peinture.Width() != w || peinture.Height() != h) {
    peinture.SetSize(w, h);
    ImageQt(peinture).fill(Qt::transparent);
    // What was drawn on the overlay belonged to the former painting, so it goes with it.
    if (c.FSurcouche) ImageQt(*c.FSurcouche).fill(Qt::transparent);
    {
      TCanvasQt canvas(peinture);
      canvas.SetFont(c.Font());
      canvas.Brush().SetColor(c.Color());
      c.FCanvasPeinture = &canvas;
      struct Fin {
        TControl& Controle;
        ~Fin() { Controle.FCanvasPeinture = nullptr; }
      } fin{c};
      c.Peindre(canvas);
    }
    // Reached only when Peindre returned: after an exception the painting stays stale and the next
    // paint event tries again.
    c.FPeintureAJour = true;
    // A control that no longer covers its window after a change nobody
    // invalidated (a descendant's answer, say) has its parent painted
    // beneath it again from the next pass on.
    if (testAttribute(Qt::WA_OpaquePaintEvent) && !c.PeintureOpaque()) {
      setAttribute(Qt::WA_OpaquePaintEvent, false);
      if (QWidget* parent = parentWidget()) parent->update(geometry());
    }
  }
  QPainter peintre(this);
  peintre.drawImage(0, 0, ImageQt(peinture));
  if (c.FSurcouche) peintre.drawImage(0, 0, ImageQt(*c.FSurcouche));
}

void TWidgetControle::mousePressEvent(QMouseEvent* AEvent) {
  TMouseButton bouton;
  if (!BoutonSouris(AEvent->button(), bouton)) return QWidget::mousePressEvent(AEvent);
  // Marks a press that began on this control. The release consumes the mark, so a button pressed
  // elsewhere and released here raises no Click.
  if (bouton == mbLeft) FControle.FCliquee = true;
  gDernierAppui = AEvent->globalPosition().toPoint();
  const QPoint p = AEvent->position().toPoint();
  // An automatic drag begins before MouseDown, so the OnMouseDown handler already runs with the
  // drag under way.
  if (bouton == mbLeft && FControle.FDragMode == dmAutomatic && FControle.Enabled()) FControle.BeginDrag(false);
  FControle.MouseDown(bouton, EtatTouches(AEvent->modifiers(), AEvent->buttons()), p.x(), p.y());
}

void TWidgetControle::mouseReleaseEvent(QMouseEvent* AEvent) {
  TMouseButton bouton;
  if (!BoutonSouris(AEvent->button(), bouton)) return QWidget::mouseReleaseEvent(AEvent);
  const QPoint p = AEvent->position().toPoint();
  // A click handler may free the control (a strip rebuilt from its tab's click): then no release follows.
  const std::weak_ptr<const bool> vie = FControle.JetonVie();
  if (bouton == mbLeft && FControle.FCliquee) {
    // Cleared before Click, whose handler may run for long or free the control. A release outside
    // the control's rectangle raises no Click, but MouseUp is still called.
    FControle.FCliquee = false;
    if (rect().contains(p) && FControle.FControlStyle.Contient(csClickEvents)) FControle.Click();
  }
  // Qt no longer counts the released button among buttons(), so the shift state given to MouseUp
  // lacks it, whereas the state given to MouseDown contains the button just pressed.
  if (!vie.expired()) FControle.MouseUp(bouton, EtatTouches(AEvent->modifiers(), AEvent->buttons()), p.x(), p.y());
}

void TWidgetControle::mouseDoubleClickEvent(QMouseEvent* AEvent) {
  TMouseButton bouton;
  if (!BoutonSouris(AEvent->button(), bouton)) return QWidget::mouseDoubleClickEvent(AEvent);
  // A control deaf to double clicks hears a second press, then a click.
  if (!FControle.FControlStyle.Contient(csDoubleClicks)) return mousePressEvent(AEvent);
  // Qt sends press, release, double click, release. FCliquee is not set here, so the last release
  // raises no second Click: the control hears Click, DblClick, then MouseDown with ssDouble.
  if (bouton == mbLeft) FControle.DblClick();
  TShiftState etat = EtatTouches(AEvent->modifiers(), AEvent->buttons());
  etat.Inclure(ssDouble);
  const QPoint p = AEvent->position().toPoint();
  FControle.MouseDown(bouton, etat, p.x(), p.y());
}

void TWidgetControle::mouseMoveEvent(QMouseEvent* AEvent) {
  if (FDelaiReaffichage > 0 && HintWindowCourante() && ControleHintCourant() == &FControle)
    FReaffichage.start(FDelaiReaffichage);
  const QPoint p = AEvent->position().toPoint();
  FControle.MouseMove(EtatTouches(AEvent->modifiers(), AEvent->buttons()), p.x(), p.y());
}

void TWidgetControle::wheelEvent(QWheelEvent* AEvent) {
  const QPoint angle = AEvent->angleDelta();
  // A wheel tilted sideways, or one turned with a modifier that makes Qt swap the axes, has no
  // vertical part; its horizontal part is then used.
  const int delta = angle.y() != 0 ? angle.y() : angle.x();
  // An unhandled turn is ignored, so that Qt offers it to the parent widget, for instance a
  // scrolling container around the control.
  if (!FControle.DoMouseWheel(EtatTouches(AEvent->modifiers(), AEvent->buttons()), delta,
                              PointOrv(AEvent->globalPosition().toPoint())))
    AEvent->ignore();
}

void TWidgetControle::keyPressEvent(QKeyEvent* AEvent) {
  // Keys are routed before they reach any window of a control (Clavier.cpp):
  // one coming here is one a platform widget inside left over, on its way
  // up to the window.
  AEvent->ignore();
}

bool TWidgetControle::focusNextPrevChild(bool) {
  // Tab follows the controls' tab order (the form's navigation), never the
  // toolkit's own chain.
  return false;
}

void TWidgetControle::enterEvent(QEnterEvent*) {
  if (FControle.OnMouseEnter) FControle.OnMouseEnter(FControle);
  FControle.MouseEnter();
}

void TWidgetControle::leaveEvent(QEvent*) {
  FReaffichage.stop();
  MasquerHintDe(FControle, true);
  if (FControle.OnMouseLeave) FControle.OnMouseLeave(FControle);
  FControle.MouseLeave();
}

void TWidgetControle::resizeEvent(QResizeEvent*) {
  // Only a window the user resizes changes size behind the control's back.
  if (width() != FControle.FWidth || height() != FControle.FHeight)
    FControle.AppliquerBounds(FControle.FLeft, FControle.FTop, width(), height());
}

void TWidgetControle::contextMenuEvent(QContextMenuEvent* AEvent) {
  bool traite = false;
  // A menu called from the keyboard has no mouse position; (-1, -1) says so to the handler, and
  // MontrerPopupMenu then opens the menu at the control's corner.
  const TPoint p = AEvent->reason() == QContextMenuEvent::Mouse ? PointOrv(AEvent->pos()) : TPoint{-1, -1};
  FControle.DoContextPopup(p, traite);
  if (traite) return;
  // The menu runs before this returns, and its commands may free the
  // control and this window: nothing of them is touched afterwards.
  if (FControle.MontrerPopupMenu(p)) return;
  // Ignored, the request climbs to the parent widget, whose control may show a menu of its own.
  AEvent->ignore();
}

void TWidgetControle::closeEvent(QCloseEvent* AEvent) {
  // Qt must not close the window by itself: the event is refused in every case, and
  // FermetureDemandee decides what follows.
  AEvent->ignore();
  FControle.FermetureDemandee();
}

// --- TControl ---

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  // Qt aborts the process when a QWidget is created without a QApplication; this turns that case
  // into an exception the caller can catch, before a descendant creates the widget.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    throw EInvalidOperation(RS_ControleSansApplication);
  FFont.SetOnChange([this](TGraphicsObject&) { PoliceChangee(); });
  FMargins.FOnChange = [this] {
    if (FAlignWithMargins) RealignerParent();
  };
  // Passing the present size through SetBounds applies the new limits at once: a control 100 wide
  // given a minimum width of 120 becomes 120 wide.
  FConstraints.FOnChange = [this] { SetBounds(FLeft, FTop, FWidth, FHeight); };
}

TControl::~TControl() {
  // Expires first, so that a message still in the event loop, or a caller holding the token, sees
  // the control as gone during the rest of the destruction.
  FJetonVie.reset();
  // A hint outliving its control would stay on the screen.
  MasquerHintDe(*this, false);
  // Nor may a drag go on with its source or its target gone.
  OublierControleGlisse(*this);
  DestroyComponents();
  // Inside this destructor dynamic_cast no longer sees a TWinControl, so SetParent does not
  // release the window handle here; TWinControl::BeforeDestruction is where that is done.
  SetParent(nullptr);
}

void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  if (FParent) {
    TWinControl* ancien = FParent;
    // The former parent is told while the child is still in its list and FParent still points to
    // it; only then is the child taken out.
    ancien->ControlChange(*this, false);
    ancien->Enlever(this);
    FParent = nullptr;
    // Out of any window, a control's window goes (it comes back when shown
    // or asked for again).
    if (!AParent && !EstFenetre())
      if (auto* conteneur = dynamic_cast<TWinControl*>(this)) conteneur->LibererHandle();
    // QWidget::setParent also hides the widget, so a visible control needs the call to
    // AppliquerVisibilite at the end of this method to appear again.
    if (FWidget) FWidget->setParent(nullptr, EstFenetre() ? Qt::Window : Qt::Widget);
    if (!ancien->ComponentState().Contient(csDestroying)) ancien->Realign();
  }
  if (AParent) {
    FParent = AParent;
    // The child is in the list and its widget in place before ControlChange runs, so that the
    // container can already work with it there. The catch below undoes these steps in reverse when
    // the container throws.
    AParent->Inserer(this);
    FWidget->setParent(&AParent->FenetreEnfants());
    PlacerWidget();
    try {
      AParent->ControlChange(*this, true);
    } catch (...) {
      // A container that refuses the child (a full grid) leaves it outside.
      AParent->Enlever(this);
      FParent = nullptr;
      FWidget->setParent(nullptr, EstFenetre() ? Qt::Window : Qt::Widget);
      AppliquerVisibilite();
      throw;
    }
    // Inherited settings are taken before the final Realign, since a new font may change the size
    // the control asks for.
    if (FParentColor) AppliquerCouleurParent();
    if (auto* conteneur = dynamic_cast<TWinControl*>(this); conteneur && conteneur->FParentDoubleBuffered)
      conteneur->AppliquerDoubleBufferedParent();
    if (FParentFont) AppliquerPoliceParent();
    if (FParentShowHint) AppliquerShowHintParent();
    // The recorded distances were measured in the former parent. Until SetBounds or SetAnchors
    // measures them again, Ancrer leaves the control where it is.
    FAncresConnues = false;
    AParent->Realign();
  }
  if (FWidget) AppliquerVisibilite();
}

void TControl::AppliquerVisibilite() {
  // A control without a parent stays hidden even when FVisible is true, unless it is a window
  // itself; otherwise Qt would show it as a separate top-level window.
  FWidget->setVisible(FVisible && (FParent != nullptr || EstFenetre()));
}

bool TControl::CanResize(int&, int&) { return true; }

bool TControl::CanAutoSize(int&, int&) { return true; }

void TControl::SetAutoSize(bool AValue) {
  if (AValue == FAutoSize) return;
  FAutoSize = AValue;
  if (AValue) AdjustSize();
}

void TControl::AdjustSize() {
  // SetBounds below may realign the children, and Realign ends with another call to AdjustSize;
  // the flag ends that circle.
  if (!FAutoSize || FAjustementEnCours) return;
  FAjustementEnCours = true;
  struct Fin {
    bool& Drapeau;
    ~Fin() { Drapeau = false; }
  } fin{FAjustementEnCours};
  // The present size is passed unchanged: with FAutoSize set, SetBounds itself asks CanAutoSize
  // for the size that fits the content.
  SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TControl::SetControlStyle(TControlStyle AStyle) {
  if (AStyle == FControlStyle) return;
  FControlStyle = AStyle;
  Invalidate();
}

bool TControl::EffacerArrierePlan(TCanvas&) { return false; }

void TControl::Peindre(TCanvas& ACanvas) {
  // When EffacerArrierePlan returns true the control has painted its own background and the fill
  // is skipped. The content follows in either case, through PeindreFenetre.
  if (!EffacerArrierePlan(ACanvas) && RemplitArrierePlan()) {
    ACanvas.Brush().SetStyle(bsSolid);
    ACanvas.Brush().SetColor(FColor);
    ACanvas.FillRect(Rect(0, 0, FWidth, FHeight));
  }
  PeindreFenetre();
}

void TControl::PlacerWidget() {
  if (EstFenetre()) {
    // A window of fixed frame keeps its size against the user: code
    // changes it through the fixed size itself.
    if (FWidget->minimumSize() == FWidget->maximumSize())
      FWidget->setFixedSize(FWidth, FHeight);
    else
      FWidget->resize(FWidth, FHeight);
    FWidget->move(FLeft, FTop);
    return;
  }
  // The child's bounds are counted from the parent's client area, while its widget stands in the
  // parent's window for children; the origin makes up the difference between the two.
  const TPoint origine = FParent ? FParent->OrigineFenetreEnfant(BoundsRect()) : TPoint{0, 0};
  FWidget->setGeometry(FLeft + origine.X, FTop + origine.Y, FWidth, FHeight);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  int w = std::max(0, AWidth), h = std::max(0, AHeight);
  FConstraints.Appliquer(w, h);
  // A refusal by CanResize keeps the former size, but the new position is still applied further
  // down.
  if ((w != FWidth || h != FHeight) && !CanResize(w, h)) w = FWidth, h = FHeight;
  // The content's size wins over the one asked, within the limits.
  if (FAutoSize) {
    int aw = w, ah = h;
    if (CanAutoSize(aw, ah) && (aw != w || ah != h)) {
      aw = std::max(0, aw), ah = std::max(0, ah);
      if (CanResize(aw, ah)) w = aw, h = ah;
    }
  }
  // Applied a second time because CanResize and CanAutoSize may have moved the size outside the
  // limits.
  FConstraints.Appliquer(w, h);
  // Set while the parent's own pass places this control. The size then comes from the layout, so
  // it is not recorded as the explicit one, the anchor distances stay as they were, and the parent
  // is not notified again.
  const bool parAlignement = FParent && FParent->FAlignementEnCours;
  if (!parAlignement) FExplicitWidth = w, FExplicitHeight = h;
  AppliquerBounds(ALeft, ATop, w, h);
  if (!parAlignement && FParent && FAlign == alNone) {
    // Distances to the parent's right and bottom sides, which Ancrer keeps when the parent changes
    // size. In a client area 400 wide, a control at 300 with width 80 records 400 - 380 = 20.
    const TRect client = FParent->ClientRect();
    FAncreDroite = client.Width() - (FLeft + FWidth);
    FAncreBas = client.Height() - (FTop + FHeight);
    FAncresConnues = true;
  }
  if (FAlign != alNone)
    RealignerParent();
  else if (FParent && !parAlignement)
    FParent->EnfantPlace(*this);
}

int TControl::ControlHeight() const { return FHeight + (FAlignWithMargins ? FMargins.Top() + FMargins.Bottom() : 0); }

int TControl::ControlWidth() const { return FWidth + (FAlignWithMargins ? FMargins.Left() + FMargins.Right() : 0); }

void TControl::SetAnchors(TAnchors AAnchors) {
  if (AAnchors == FAnchors) return;
  FAnchors = AAnchors;
  // The distances are measured again from the present place, so changing the anchors moves nothing
  // by itself. Without a parent there is nothing to measure, and they stay unknown until SetBounds
  // runs under one.
  FAncresConnues = false;
  if (FParent) {
    const TRect client = FParent->ClientRect();
    FAncreDroite = client.Width() - (FLeft + FWidth);
    FAncreBas = client.Height() - (FTop + FHeight);
    FAncresConnues = true;
  }
}

void TControl::AppliquerBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  const bool tailleChangee = AWidth != FWidth || AHeight != FHeight;
  if (!tailleChangee && ALeft == FLeft && ATop == FTop) return;
  // The fields are written before PlacerWidget, because resizing the widget makes Qt call
  // resizeEvent, which compares its size with them and would otherwise come back here.
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  PlacerWidget();
  if (tailleChangee) {
    // Children are placed in the new size before Resize, so that an OnResize handler finds them
    // there.
    if (auto* conteneur = dynamic_cast<TWinControl*>(this)) conteneur->Realign();
    Resize();
  }
}

void TControl::PositionFenetreChangee(int ALeft, int ATop) {
  // The window already stands there, so only the fields follow; placing the widget again would
  // work against the user's move.
  FLeft = ALeft;
  FTop = ATop;
}

void TControl::RealignerParent(bool APrioritaire) {
  // During a pass of the parent the request is dropped, since that pass is already placing its
  // children. A control given priority comes first among siblings at the same place.
  if (FParent && !FParent->FAlignementEnCours) FParent->Realign(APrioritaire ? this : nullptr);
}

void TWinControl::EnableAlign() {
  if (FAlignementSuspendu == 0) return;
  // Suspensions nest: only the call that brings the count back to 0 realigns, once, and only when
  // a Realign was asked for meanwhile. A call without a matching suspension does nothing.
  if (--FAlignementSuspendu == 0 && FRealignementEnAttente) {
    FRealignementEnAttente = false;
    Realign();
  }
}

void TControl::SetAlign(TAlign AAlign) {
  if (AAlign == FAlign) return;
  FAlign = AAlign;
  RequestAlign();
}

void TControl::RequestAlign() { RealignerParent(); }

void TControl::SetAlignWithMargins(bool AValue) {
  if (AValue == FAlignWithMargins) return;
  FAlignWithMargins = AValue;
  RealignerParent();
}

void TControl::SetVisible(bool AValue) {
  if (AValue == FVisible) return;
  // Called with FVisible still holding the former value, whereas VisibleChanged sees the new one.
  VisibleChanging();
  FVisible = AValue;
  AppliquerVisibilite();
  // Shown again, it takes back its place from a sibling that moved up to it.
  RealignerParent(AValue);
  VisibleChanged();
}

void TControl::SetEnabled(bool AValue) {
  if (AValue == FEnabled) return;
  FEnabled = AValue;
  FWidget->setEnabled(AValue);
  Invalidate();
  EnabledChanged();
}

void TControl::SetColor(TColor AColor) {
  // A colour set directly cuts the link to the parent's, even when it equals the present one.
  // SetShowHint and SetDoubleBuffered treat their own parent flags the same way.
  FParentColor = false;
  if (AColor == FColor) return;
  FColor = AColor;
  QPalette palette = FWidget->palette();
  palette.setColor(QPalette::Window, CouleurQt(AColor));
  FWidget->setPalette(palette);
  Invalidate();
  ColorChanged();
  // Children that follow the parent take the colour through this same method, so it goes down the
  // tree and stops at a child with a colour of its own.
  if (auto* conteneur = dynamic_cast<TWinControl*>(this))
    for (TControl* enfant : conteneur->FControls)
      if (enfant->FParentColor) enfant->AppliquerCouleurParent();
}

void TControl::AppliquerCouleurParent() {
  if (!FParent) return;
  SetColor(FParent->FColor);
  // SetColor has just cleared the flag as if the colour were the control's own, so it is raised
  // again afterwards. The order matters here as in AppliquerShowHintParent and
  // AppliquerDoubleBufferedParent.
  FParentColor = true;
}

void TControl::SetParentColor(bool AValue) {
  FParentColor = AValue;
  if (AValue) AppliquerCouleurParent();
}

void TControl::PoliceChangee() {
  // The font announces a change in the same way whoever made it. FAppliquePolice tells a copy from
  // the parent, which keeps the link, from a direct change, which cuts it.
  if (!FAppliquePolice) FParentFont = false;
  Invalidate();
  FontChanged();
  if (auto* conteneur = dynamic_cast<TWinControl*>(this))
    for (TControl* enfant : conteneur->FControls)
      if (enfant->FParentFont) enfant->AppliquerPoliceParent();
}

void TControl::AppliquerPoliceParent() {
  if (!FParent) return;
  FAppliquePolice = true;
  struct Fin {
    bool& Drapeau;
    ~Fin() { Drapeau = false; }
  } fin{FAppliquePolice};
  FFont.Assign(FParent->FFont);
}

void TControl::SetParentFont(bool AValue) {
  FParentFont = AValue;
  if (AValue) AppliquerPoliceParent();
}

void TControl::SetShowHint(bool AValue) {
  FParentShowHint = false;
  FShowHint = AValue;
  if (auto* conteneur = dynamic_cast<TWinControl*>(this))
    for (TControl* enfant : conteneur->FControls)
      if (enfant->FParentShowHint) enfant->AppliquerShowHintParent();
}

void TControl::AppliquerShowHintParent() {
  if (!FParent) return;
  SetShowHint(FParent->FShowHint);
  FParentShowHint = true;
}

void TControl::SetParentShowHint(bool AValue) {
  FParentShowHint = AValue;
  if (AValue) AppliquerShowHintParent();
}

void TControl::SetCursor(TCursor ACursor) {
  FCursor = ACursor;
  // With no cursor of its own, a Qt widget shows its parent's.
  if (ACursor == crDefault)
    FWidget->unsetCursor();
  else
    FWidget->setCursor(CurseurQt(ACursor));
}

void TControl::Invalidate() {
  // Marks the kept painting stale before update() queues a paint event. Qt merges several such
  // requests, so repeated calls cost one painting.
  FPeintureAJour = false;
  DeclarerOpacite();
  FWidget->update();
}

void TControl::InvalidateRect(const TRect& ARect) {
  if (ARect.Right <= ARect.Left || ARect.Bottom <= ARect.Top) return;
  // The rectangle limits what Qt shows again, not what is redone: a control that keeps its
  // painting paints it whole at the next paint event.
  FPeintureAJour = false;
  DeclarerOpacite();
  FWidget->update(QRect(ARect.Left, ARect.Top, ARect.Right - ARect.Left, ARect.Bottom - ARect.Top));
}

void TControl::Repaint() {
  FPeintureAJour = false;
  DeclarerOpacite();
  // Paints before returning, unlike Invalidate, which waits for the event loop.
  FWidget->repaint();
}

void TControl::DeclarerOpacite() {
  // Before the toolkit's paint pass, which decides from it what to paint
  // beneath the window.
  const bool opaque = PeintureOpaque();
  if (opaque != FWidget->testAttribute(Qt::WA_OpaquePaintEvent)) FWidget->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

void TControl::Update() {
  // Delivers the paint request pending for the whole top-level window now, without handling other
  // events. A hidden control has nothing to show.
  if (FWidget->isVisible()) QCoreApplication::sendPostedEvents(FWidget->window(), QEvent::UpdateRequest);
}

TPoint TControl::ScreenToClient(TPoint APoint) const {
  TPoint p = PointOrv(FWidget->mapFromGlobal(PointQt(APoint)));
  if (auto* conteneur = dynamic_cast<const TWinControl*>(this)) {
    // Qt counts from the widget's corner, the control from its client area. With the client origin
    // at (0, 20), point (5, 25) of the widget is (5, 5) of the client area; ClientToScreen adds
    // the same offset back.
    const TPoint origine = conteneur->OrigineClient();
    p.X -= origine.X, p.Y -= origine.Y;
  }
  return p;
}

TPoint TControl::ClientToScreen(TPoint APoint) const {
  if (auto* conteneur = dynamic_cast<const TWinControl*>(this)) {
    const TPoint origine = conteneur->OrigineClient();
    APoint.X += origine.X, APoint.Y += origine.Y;
  }
  return PointOrv(FWidget->mapToGlobal(PointQt(APoint)));
}

void TControl::ChangeScale(int AM, int AD) {
  const int x = MulDiv(FLeft, AM, AD);
  const int y = MulDiv(FTop, AM, AD);
  // The far edge is scaled and the width deduced, so that neighbours which touched still touch. At
  // 3/2, with halves rounded up, left 1 and width 1 give 2 and 3 - 2 = 1; the width scaled alone
  // would give 2 and overlap a neighbour moved from 2 to 3.
  const int w = FControlStyle.Contient(csFixedWidth) ? FWidth : MulDiv(FLeft + FWidth, AM, AD) - x;
  const int h = FControlStyle.Contient(csFixedHeight) ? FHeight : MulDiv(FTop + FHeight, AM, AD) - y;
  FMargins.Definir(MulDiv(FMargins.FLeft, AM, AD), MulDiv(FMargins.FTop, AM, AD), MulDiv(FMargins.FRight, AM, AD),
                   MulDiv(FMargins.FBottom, AM, AD));
  // An inherited font is left to the parent, whose own scaled font reaches the child; scaling it
  // here as well would apply the factor twice.
  if (!FParentFont) FFont.SetHeight(MulDiv(FFont.Height(), AM, AD));
  SetBounds(x, y, w, h);
}

TCanvas& TControl::CanvasControle() {
  if (FCanvasPeinture) return *FCanvasPeinture;
  // Outside a paint event there is no surface to draw on. The canvas of a 1 by 1 bitmap with the
  // control's font serves to measure text; what is drawn on it is not shown.
  if (!FSurfaceHorsPeinture) {
    FSurfaceHorsPeinture = std::make_unique<TBitmap>();
    FSurfaceHorsPeinture->SetSize(1, 1);
  }
  TCanvas& canvas = FSurfaceHorsPeinture->Canvas();
  canvas.SetFont(FFont);
  return canvas;
}

void TControl::MessagePersonnalise(unsigned, WPARAM, LPARAM) {}

bool TControl::DoMouseWheel(TShiftState, int, TPoint) { return false; }

void TControl::KeyDown(Word& AKey, TShiftState AShift) {
  if (OnKeyDown) OnKeyDown(*this, AKey, AShift);
}

void TControl::KeyPress(char16_t& AKey) {
  if (OnKeyPress) OnKeyPress(*this, AKey);
}

void TControl::KeyUp(Word& AKey, TShiftState AShift) {
  if (OnKeyUp) OnKeyUp(*this, AKey, AShift);
}

bool TControl::TraiterAccelerateur(Word) { return false; }

bool IsAccel(Word AKey, StringView ACaption) {
  // The first single ampersand decides, and a doubled one is a literal character. In "A && &Bord"
  // the pair is skipped and B is the accelerator, in either case. Writing the bound as i + 1 keeps
  // an empty caption and a final ampersand from being read past their end.
  for (size_t i = 0; i + 1 < ACaption.size(); ++i) {
    if (ACaption[i] != u'&') continue;
    if (ACaption[i + 1] == u'&') {
      ++i;
      continue;
    }
    return QChar(ACaption[i + 1]).toUpper() == QChar(AKey).toUpper();
  }
  return false;
}

namespace {
// Set through RemplacerBip, it takes the place of Qt's beep; an empty function brings the beep
// back.
std::function<void(unsigned)> gSonnerie;
}  // namespace

void MessageBeep(unsigned AType) {
  if (gSonnerie) return gSonnerie(AType);
  QApplication::beep();
}

void RemplacerBip(std::function<void(unsigned)> ASonnerie) { gSonnerie = std::move(ASonnerie); }

TShiftState BoutonsSourisEnfonces() {
  TShiftState etat;
  // Without a graphical application there is no input state to ask for, so the set stays empty.
  // ModificateursEnfonces does likewise.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return etat;
  const Qt::MouseButtons boutons = QGuiApplication::mouseButtons();
  if (boutons & Qt::LeftButton) etat.Inclure(ssLeft);
  if (boutons & Qt::RightButton) etat.Inclure(ssRight);
  if (boutons & Qt::MiddleButton) etat.Inclure(ssMiddle);
  return etat;
}

TShiftState ModificateursEnfonces() {
  TShiftState etat;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return etat;
  const Qt::KeyboardModifiers touches = QGuiApplication::keyboardModifiers();
  if (touches & Qt::ShiftModifier) etat.Inclure(ssShift);
  if (touches & Qt::ControlModifier) etat.Inclure(ssCtrl);
  if (touches & Qt::AltModifier) etat.Inclure(ssAlt);
  return etat;
}

void TControl::SetStyleElements(TStyleElements AElements) {
  if (AElements == FStyleElements) return;
  FStyleElements = AElements;
  StyleElementsChanged();
}

int TControl::HintShow(THintInfo&) { return 0; }

void TControl::Click() {
  if (OnClick) OnClick(*this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(*this);
}

void TControl::MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  if (OnMouseDown) OnMouseDown(*this, AButton, AShift, AX, AY);
}

void TControl::MouseMove(TShiftState AShift, int AX, int AY) {
  if (OnMouseMove) OnMouseMove(*this, AShift, AX, AY);
}

void TControl::MouseUp(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  if (OnMouseUp) OnMouseUp(*this, AButton, AShift, AX, AY);
}

void TControl::Resize() {
  if (OnResize) OnResize(*this);
}

void TControl::DoContextPopup(TPoint AMousePos, bool& AHandled) {
  if (OnContextPopup) OnContextPopup(*this, AMousePos, AHandled);
}

void TControl::SetPopupMenu(TPopupMenu* AMenu) {
  FPopupMenu = AMenu;
  // The menu's life token is kept beside the raw pointer, so that a menu freed in the meantime can
  // be recognised without touching it.
  FPopupMenuVivant = AMenu ? AMenu->JetonVie() : std::weak_ptr<const bool>();
}

bool TControl::MontrerPopupMenu(TPoint AClient) {
  TPopupMenu* menu = PopupMenu();
  if (!menu || !menu->AutoPopup()) return false;
  // Two negative coordinates mean a call from the keyboard, and the menu opens at the client
  // corner. With only one negative, the point is used as given.
  const TPoint ecran = ClientToScreen(AClient.X < 0 && AClient.Y < 0 ? TPoint{0, 0} : AClient);
  // Set before Popup, so that the menu's handlers can tell which control it was opened on.
  menu->SetPopupComponent(this);
  menu->Popup(ecran.X, ecran.Y);
  return true;
}

void TControl::Livrer(Message AMessage) {
  // A handler may run an event loop of its own, during which further messages arrive. They are
  // queued and delivered by the outer call once the handler returns, so that two deliveries to one
  // control do not overlap.
  if (FEnLivraison) {
    FMessagesEnAttente.push_back(AMessage);
    return;
  }
  // The handler may free the control. This copy of the token outlives it and tells Fin whether
  // FEnLivraison may still be written.
  const std::weak_ptr<bool> vivant = FJetonVie;
  FEnLivraison = true;
  struct Fin {
    TControl& Controle;
    const std::weak_ptr<bool>& Vivant;
    ~Fin() {
      if (!Vivant.expired()) Controle.FEnLivraison = false;
    }
  } fin{*this, vivant};
  for (;;) {
    MessagePersonnalise(AMessage.Id, AMessage.WParam, AMessage.LParam);
    // The token is tested first: once the control is gone, its queue must not be read.
    if (vivant.expired() || FMessagesEnAttente.empty()) return;
    AMessage = FMessagesEnAttente.front();
    FMessagesEnAttente.pop_front();
  }
}

void PostMessage(TControl& AControl, unsigned AId, WPARAM AWParam, LPARAM ALParam) {
  TApplication* application = Application();
  if (!application) throw EInvalidOperation(RS_ControleSansApplication);
  std::weak_ptr<bool> vivant = AControl.FJetonVie;
  TControl* controle = &AControl;
  const TControl::Message message{AId, AWParam, ALParam};
  // The message is delivered later, from the event loop, and this call returns at once. The raw
  // pointer is used only after the token has shown that the control still lives.
  application->Boucle().Poster([vivant, controle, message] {
    if (!vivant.expired()) controle->Livrer(message);
  });
}

void TControl::BringToFront() {
  if (!FParent) return;
  auto& freres = FParent->FControls;
  // The end of FControls is the front and its beginning the back, in step with the stacking of the
  // widgets. The order also settles ties between aligned siblings, hence the Realign. FTabList is
  // left alone, so the tab order does not change.
  freres.erase(std::remove(freres.begin(), freres.end(), this), freres.end());
  freres.push_back(this);
  FWidget->raise();
  FParent->Realign();
  FParent->Invalidate();
}

void TControl::SendToBack() {
  if (!FParent) return;
  auto& freres = FParent->FControls;
  freres.erase(std::remove(freres.begin(), freres.end(), this), freres.end());
  freres.insert(freres.begin(), this);
  FWidget->lower();
  FParent->Realign();
  FParent->Invalidate();
}

// --- TWinControl ---

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
  FPadding.FOnChange = [this] { Realign(); };
  FWidget = std::make_unique<TWidgetControle>(*this, EstFenetre());
  // The paint fills the colour itself (Peindre), unless the control erases
  // its background or lets its parent's show through.
  FWidget->setAutoFillBackground(false);
  FWidget->setFocusPolicy(Qt::StrongFocus);
  QPalette palette = FWidget->palette();
  palette.setColor(QPalette::Window, CouleurQt(Color()));
  FWidget->setPalette(palette);
}

TWinControl::~TWinControl() {
  // Owned components go first, some of which may be children. The loop then frees children that
  // have another owner; it ends because a child's destructor calls SetParent(nullptr), which takes
  // it out of FControls.
  DestroyComponents();
  while (!FControls.empty()) Liberer(FControls.back());
}

void TWinControl::Inserer(TControl* AControl) {
  FControls.push_back(AControl);
  // Only controls that can take the focus as windows have a place in the tab order; a graphic
  // control is listed in FControls alone.
  if (auto* fenetre = dynamic_cast<TWinControl*>(AControl)) FTabList.push_back(fenetre);
}

void TWinControl::Enlever(TControl* AControl) {
  auto it = std::find(FControls.begin(), FControls.end(), AControl);
  if (it != FControls.end()) FControls.erase(it);
  FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), AControl), FTabList.end());
}

int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  const auto& liste = Parent()->FTabList;
  auto it = std::find(liste.begin(), liste.end(), this);
  return it == liste.end() ? -1 : static_cast<int>(it - liste.begin());
}

void TWinControl::SetTabOrder(int AValue) {
  const int actuel = TabOrder();
  if (actuel < 0) return;
  auto& liste = Parent()->FTabList;
  const int dernier = static_cast<int>(liste.size()) - 1;
  // A place beyond the end means the last one: 9 in a list of four becomes 3. The place counts
  // once the control is taken out, so in A, B, C, D moving A to 2 gives B, C, A, D.
  AValue = std::clamp(AValue, 0, dernier);
  if (AValue == actuel) return;
  liste.erase(liste.begin() + actuel);
  liste.insert(liste.begin() + AValue, this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& AList) const {
  // A container comes just before its own descendants, which gives the order in which Tab walks
  // through nested containers.
  for (TWinControl* enfant : FTabList) {
    AList.push_back(enfant);
    enfant->GetTabOrderList(AList);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* ACurControl, bool AGoForward, bool ACheckTabStop,
                                          bool ACheckParent) const {
  std::vector<TWinControl*> liste;
  GetTabOrderList(liste);
  if (liste.empty()) return nullptr;
  const int n = static_cast<int>(liste.size());
  const auto trouve = std::find(liste.begin(), liste.end(), ACurControl);
  // For a control not in the list the start is chosen so that the first step lands on the first
  // control going forward, (n - 1 + 1) % n = 0, or on the last going backward, (0 + n - 1) % n = n
  // - 1.
  const int depart = trouve != liste.end() ? static_cast<int>(trouve - liste.begin()) : (AGoForward ? n - 1 : 0);
  int i = depart;
  // Goes round the list once and tries the starting control last, so the result may be ACurControl
  // itself when no other qualifies, and nullptr when it does not qualify either.
  do {
    i = AGoForward ? (i + 1) % n : (i + n - 1) % n;
    TWinControl* c = liste[static_cast<size_t>(i)];
    if (c->CanFocus() && (!ACheckTabStop || c->TabStop()) && (!ACheckParent || c->Parent() == this)) return c;
  } while (i != depart);
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* ACurControl, bool AGoForward, bool ACheckTabStop) {
  // When tab stops are respected, descendants at any depth are candidates; when they are not, only
  // direct children are.
  if (TWinControl* suivant = FindNextControl(ACurControl, AGoForward, ACheckTabStop, !ACheckTabStop))
    suivant->SetFocus();
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(*this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(*this);
}

bool TWinControl::CanFocus() const {
  // A hidden or disabled ancestor is enough to refuse the focus, and the topmost one must be a
  // window: a control not yet placed in a form cannot take it.
  for (const TControl* c = this; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  const TControl* racine = this;
  while (racine->Parent()) racine = racine->Parent();
  return racine->EstFenetre();
}

void TWinControl::SetFocus() {
  if (!CanFocus()) throw EInvalidOperation(RS_FocaliserImpossible);
  FWidget->setFocus(Qt::OtherFocusReason);
}

// A hidden window has no focus, even when the toolkit has found no other control to take it.
bool TWinControl::Focused() const { return FWidget->hasFocus() && FWidget->isVisible(); }

void TWinControl::Realign(TControl* AControl) {
  // Placing children calls back here through their bounds; the flag makes those calls return.
  // While alignment is suspended the request is only noted, for EnableAlign to carry out.
  if (FAlignementEnCours || ComponentState().Contient(csDestroying)) return;
  if (FAlignementSuspendu > 0) {
    FRealignementEnAttente = true;
    return;
  }
  {
    // Lowered again at the end of this block, before AdjustSize: if the container then changes
    // size, its children must be able to be aligned once more.
    FAlignementEnCours = true;
    struct Fin {
      bool& Drapeau;
      ~Fin() { Drapeau = false; }
    } fin{FAlignementEnCours};
    // Anchored children follow the whole client area; the aligned ones then share what padding
    // leaves of it.
    Ancrer();
    TRect r = ClientRect();
    AdjustClientRect(r);
    AlignControls(AControl, r);
  }
  // Children placed: an auto-sized container follows them.
  AdjustSize();
}

bool TWinControl::CanAutoSize(int& AWidth, int& AHeight) {
  int droite = -1, bas = -1;
  for (const TControl* c : FControls) {
    if (!c->FVisible) continue;
    const bool m = c->FAlignWithMargins;
    droite = std::max(droite, c->FLeft + c->FWidth + (m ? c->FMargins.Right() : 0));
    bas = std::max(bas, c->FTop + c->FHeight + (m ? c->FMargins.Bottom() : 0));
  }
  // Without a visible child there is nothing to fit, and the present size is kept.
  if (droite < 0) return false;
  // What the client area leaves around it (a frame, scroll bars) stays.
  const TRect client = ClientRect();
  // With children reaching 150 to the right, a right padding of 5 and a frame taking 4 in all, the
  // width is 150 + 5 + 4 = 159.
  AWidth = droite + FPadding.Right() + (FWidth - client.Width());
  AHeight = bas + FPadding.Bottom() + (FHeight - client.Height());
  return true;
}

void TWinControl::DeplacerEnfants(int ADx, int ADy) {
  for (TControl* c : FControls) {
    c->FLeft += ADx;
    c->FTop += ADy;
    // The anchor distances move the opposite way, or the next Ancrer would undo the shift. A
    // control at 300, 80 wide, with 20 to its right in an area 400 wide, shifted by -30, stands at
    // 270 with 50 to its right: 400 - 50 - 80 = 270.
    c->FAncreDroite -= ADx;
    c->FAncreBas -= ADy;
    if (c->EstFenetre()) {
      c->PlacerWidget();
      continue;
    }
    // A child's window already there (its content window moved as a whole) is not placed again: with
    // hundreds of children, asking the toolkit for each costs a wheel notch dearly.
    const TPoint origine = OrigineFenetreEnfant(c->BoundsRect());
    const QRect place(c->FLeft + origine.X, c->FTop + origine.Y, c->FWidth, c->FHeight);
    if (c->FWidget->geometry() != place) c->FWidget->setGeometry(place);
  }
}

QWidget& TWinControl::FenetreEnfants() { return *FWidget; }

bool TWinControl::RemplitArrierePlan() const {
  // A control declared opaque covers its surface by its own painting. The parent shows through
  // only when the control supports it (csParentBackground) and the property asks for it.
  if (ControlStyle().Contient(csOpaque)) return false;
  return !(FParentBackground && ControlStyle().Contient(csParentBackground));
}

void TWinControl::SetParentBackground(bool AValue) {
  if (AValue == FParentBackground) return;
  FParentBackground = AValue;
  Invalidate();
}

void TWinControl::SetDoubleBuffered(bool AValue) {
  FParentDoubleBuffered = false;
  FDoubleBuffered = AValue;
  for (TControl* enfant : FControls)
    if (auto* conteneur = dynamic_cast<TWinControl*>(enfant); conteneur && conteneur->FParentDoubleBuffered)
      conteneur->AppliquerDoubleBufferedParent();
}

void TWinControl::AppliquerDoubleBufferedParent() {
  if (!Parent()) return;
  SetDoubleBuffered(Parent()->FDoubleBuffered);
  FParentDoubleBuffered = true;
}

void TWinControl::SetParentDoubleBuffered(bool AValue) {
  FParentDoubleBuffered = AValue;
  if (AValue) AppliquerDoubleBufferedParent();
}

void TWinControl::HandleNeeded() {
  if (FHandleAlloue) return;
  // The parent's handle comes first. The flag is raised before CreateWnd, so that a call made from
  // inside it returns at once instead of creating the window twice.
  if (Parent()) Parent()->HandleNeeded();
  FHandleAlloue = true;
  CreateWnd();
}

void TWinControl::BeforeDestruction() {
  // Done ahead of the destructor, in which virtual calls would no longer reach a descendant's
  // methods.
  LibererHandle();
  TControl::BeforeDestruction();
}

void TWinControl::LibererHandle() {
  // Children lose their handles before their container, the reverse of HandleNeeded, and they are
  // visited even when the container has none itself.
  for (TControl* enfant : FControls)
    if (auto* conteneur = dynamic_cast<TWinControl*>(enfant)) conteneur->LibererHandle();
  if (!FHandleAlloue) return;
  FHandleAlloue = false;
  DestroyWnd();
}

bool TWinControl::Showing() const { return FWidget->isVisible(); }

void TWinControl::VisibiliteEffectiveChangee(bool AMontree) {
  // The handle is created when the control is first really shown. Hiding keeps it; it goes with
  // LibererHandle.
  if (AMontree) HandleNeeded();
  ShowingChanged();
}

void TWinControl::AdjustClientRect(TRect& ARect) {
  ARect.Left += FPadding.Left();
  ARect.Top += FPadding.Top();
  ARect.Right -= FPadding.Right();
  ARect.Bottom -= FPadding.Bottom();
}

// Unaligned children keep their distances to the anchored right and bottom
// sides; anchored on both opposite sides, they stretch.
void TWinControl::Ancrer() {
  const TRect client = ClientRect();
  // SetBounds runs handlers that may add or remove children, so the loop goes over a copy of the
  // list.
  for (TControl* c : std::vector<TControl*>(FControls)) {
    if (c->FAlign != alNone || !c->FAncresConnues) continue;
    int l = c->FLeft, t = c->FTop, w = c->FWidth, h = c->FHeight;
    // For a control at 300, 80 wide and 20 from the right, an area grown from 400 to 500 gives,
    // anchored right only, 500 - 20 - 80 = 400 as its left; anchored on both sides, 500 - 20 - 300
    // = 180 as its width.
    if (c->FAnchors.Contient(akRight)) {
      if (c->FAnchors.Contient(akLeft))
        w = client.Width() - c->FAncreDroite - l;
      else
        l = client.Width() - c->FAncreDroite - w;
    }
    if (c->FAnchors.Contient(akBottom)) {
      if (c->FAnchors.Contient(akTop))
        h = client.Height() - c->FAncreBas - t;
      else
        t = client.Height() - c->FAncreBas - h;
    }
    // During the pass SetBounds does not record new distances, so a control stopped by its limits
    // finds its place again when the area grows back.
    c->SetBounds(l, t, w, h);
  }
}

void TWinControl::AlignControls(TControl* AControl, TRect& ARect) {
  TRect& r = ARect;
  // The order decides who gets the corners. In an area of 400 by 300, a top child 30 high takes
  // the whole width, a left child 100 wide then gets a height of 270, and alClient the remaining
  // 300 by 270. ARect is reduced along the way, so the caller receives what is left.
  for (TAlign alignement : {alTop, alBottom, alLeft, alRight, alClient}) {
    std::vector<TControl*> enfants;
    for (TControl* c : FControls)
      if (c->FAlign == alignement && c->FVisible) enfants.push_back(c);
    // Their place so far orders them, so that a control dropped above
    // another stays above it; at equal places the changed control comes
    // first, the others keep the insertion order.
    const auto place = [alignement](const TControl* AC) {
      switch (alignement) {
        case alTop: return AC->FTop;
        // Negated so that the lowest edge sorts first and stays nearest the bottom; alRight does
        // the same with the right edge.
        case alBottom: return -(AC->FTop + AC->FHeight);
        case alLeft: return AC->FLeft;
        case alRight: return -(AC->FLeft + AC->FWidth);
        default: return 0;
      }
    };
    std::stable_sort(enfants.begin(), enfants.end(), [&](const TControl* AA, const TControl* AB) {
      if (place(AA) != place(AB)) return place(AA) < place(AB);
      return alignement != alClient && AA == AControl && AB != AControl;
    });
    for (TControl* c : enfants) {
      const bool m = c->FAlignWithMargins;
      const int ml = m ? c->FMargins.Left() : 0, mt = m ? c->FMargins.Top() : 0;
      const int mr = m ? c->FMargins.Right() : 0, mb = m ? c->FMargins.Bottom() : 0;
      const int w = c->FWidth, h = c->FHeight;
      switch (alignement) {
        case alTop:
          c->SetBounds(r.Left + ml, r.Top + mt, r.Width() - ml - mr, h);
          // Reads the height after SetBounds, which limits or auto-sizing may have made different
          // from the one asked; the next child starts right below the real one. The other sides do
          // the same.
          r.Top += c->FHeight + mt + mb;
          break;
        case alBottom:
          c->SetBounds(r.Left + ml, r.Bottom - mb - h, r.Width() - ml - mr, h);
          r.Bottom -= c->FHeight + mt + mb;
          break;
        case alLeft:
          c->SetBounds(r.Left + ml, r.Top + mt, w, r.Height() - mt - mb);
          r.Left += c->FWidth + ml + mr;
          break;
        case alRight:
          c->SetBounds(r.Right - mr - w, r.Top + mt, w, r.Height() - mt - mb);
          r.Right -= c->FWidth + ml + mr;
          break;
        default:
          // Takes nothing off the rectangle, so several alClient children lie over one another in
          // the same place.
          c->SetBounds(r.Left + ml, r.Top + mt, r.Width() - ml - mr, r.Height() - mt - mb);
          break;
      }
    }
  }
}

void TWinControl::ChangeScale(int AM, int AD) {
  {
    // Raised for the container and its children alike, so that the scaling of one child does not
    // start a pass over siblings not yet scaled; a single Realign follows. Children come first, so
    // those with an inherited font receive the parent's scaled one afterwards.
    FAlignementEnCours = true;
    struct Fin {
      bool& Drapeau;
      ~Fin() { Drapeau = false; }
    } fin{FAlignementEnCours};
    for (TControl* enfant : std::vector<TControl*>(FControls)) enfant->ChangeScale(AM, AD);
    TControl::ChangeScale(AM, AD);
  }
  Realign();
}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) { FGardePeinture = true; }

TCanvas& TCustomControl::CanvasFenetre() {
  // The overlay lies over the kept painting and is drawn at any time, without running Paint. It
  // stays until EffacerSurcouche, a change of size or a new painting clears it, and what is drawn
  // on it appears at the next PresenterFenetre.
  if (!FSurcouche) {
    FSurcouche = std::make_unique<TBitmap>();
    FSurcouche->SetPixelFormat(pf32bit);
  }
  const int w = std::max(1, ClientWidth());
  const int h = std::max(1, ClientHeight());
  if (FSurcouche->Width() != w || FSurcouche->Height() != h) {
    FSurcouche->SetSize(w, h);
    // Premultiplied: what is drawn translucent over the transparent overlay
    // keeps its own opacity once shown over the painting.
    QImage& image = ImageQt(*FSurcouche);
    image = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
  }
  TCanvas& canvas = FSurcouche->Canvas();
  canvas.SetFont(Font());
  return canvas;
}

void TCustomControl::PresenterFenetre() {
  // Qt paints through the kept painting: no Paint unless it is stale.
  if (FWidget->isVisible()) FWidget->repaint();
}

void TCustomControl::PresenterFenetre(const TRect& ARect) {
  // Shows again just this part of the painting and its overlay, which is enough when little was
  // drawn.
  if (FWidget->isVisible()) FWidget->repaint(QRect(ARect.Left, ARect.Top, ARect.Width(), ARect.Height()));
}

void TCustomControl::EffacerSurcouche() {
  if (FSurcouche) ImageQt(*FSurcouche).fill(Qt::transparent);
  PresenterFenetre();
}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {
  FWidget = std::make_unique<TWidgetControle>(*this, false);
  FWidget->setFocusPolicy(Qt::NoFocus);
  // Stays hidden until SetParent gives it a place, since a widget without a parent would open as a
  // window of its own.
  FWidget->hide();
}

}  // namespace orv
