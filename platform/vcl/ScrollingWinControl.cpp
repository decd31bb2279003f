#include "platform/vcl/ScrollingWinControl.h"

#include <QApplication>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "platform/vcl/Panel.h"

namespace orv {

namespace {

// Ranges and positions stay within what a scroll bar of the system holds.
constexpr int kLimiteDefilement = 65535;

int BorneDefilement(int AValeur) { return std::clamp(AValeur, 0, kLimiteDefilement); }

// Room the content window takes beyond a child that makes it grow, so that
// children placed one after the other make it grow only now and then.
constexpr int kMargeContenu = 256;

}  // namespace

// --- TControlScrollBar ---

TControlScrollBar::TControlScrollBar(TScrollingWinControl& AControl, TScrollBarKind AKind)
    : FControl(AControl), FKind(AKind) {}

int TControlScrollBar::Epaisseur() const {
  if (FSize > 0) return FSize;
  // At the resolution of the control's form (the screen's outside a form).
  int dpi = Screen().PixelsPerInch();
  for (const TControl* c = &FControl; c; c = c->Parent())
    if (auto* forme = dynamic_cast<const TCustomForm*>(c)) {
      dpi = forme->PixelsPerInch();
      break;
    }
  return GetSystemMetricsForDpi(FKind == sbVertical ? SM_CXVSCROLL : SM_CYHSCROLL, dpi);
}

void TControlScrollBar::SetRange(int AValue) {
  AValue = BorneDefilement(AValue);
  if (AValue == FRange) return;
  FRange = AValue;
  FControl.MettreAJourBarres();
}

void TControlScrollBar::SetPosition(int AValue) { FControl.Positionner(*this, AValue); }

void TControlScrollBar::SetVisible(bool AValue) {
  if (AValue == FVisible) return;
  FVisible = AValue;
  if (!AValue) FControl.Positionner(*this, 0);
  FControl.MettreAJourBarres();
}

void TControlScrollBar::SetIncrement(int AValue) {
  FIncrement = std::clamp(AValue, 1, kLimiteDefilement);
  FControl.MettreAJourBarres();
}

void TControlScrollBar::SetMargin(int AValue) {
  AValue = BorneDefilement(AValue);
  if (AValue == FMargin) return;
  FMargin = AValue;
  if (FControl.FAutoScroll) FControl.Realign();
}

void TControlScrollBar::SetSize(int AValue) {
  AValue = std::clamp(AValue, 0, 1000);
  if (AValue == FSize) return;
  FSize = AValue;
  FControl.MettreAJourBarres();
}

// --- TScrollingWinControl ---

struct TScrollingWinControl::Impl {
  // Children of the control's window, which frees them.
  QScrollBar* Barres[2] = {nullptr, nullptr};
  // Set while the toolkit's bars are brought in line with ours: their
  // signals then say nothing the user did.
  bool Actualisation = false;
  // The children's windows' parent once AutoScroll was set, a child of the
  // control's window under the bars (which frees it). It paints nothing:
  // the control shows through it. Decalage: the sum of the scroll moves
  // made since; a child's place in the content is its bounds less it.
  // Etendue: the part of the content the window covers, every child's
  // place within it.
  QWidget* Contenu = nullptr;
  QPoint Decalage;
  QRect Etendue;
  QScrollBar& Barre(const TControlScrollBar& ABarre) const { return *Barres[ABarre.Kind()]; }
};

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner)
    : TWinControl(AOwner), FHorz(*this, sbHorizontal), FVert(*this, sbVertical), FImpl(std::make_unique<Impl>()) {
  for (TControlScrollBar* barre : {&FHorz, &FVert}) {
    auto* qt = new QScrollBar(barre->Kind() == sbHorizontal ? Qt::Horizontal : Qt::Vertical, FWidget.get());
    FImpl->Barres[barre->Kind()] = qt;
    // The keys stay with the control: a bar never takes the focus.
    qt->setFocusPolicy(Qt::NoFocus);
    // The drag is followed here (sliderMoved), whatever Tracking says.
    qt->setTracking(false);
    qt->hide();
    QObject::connect(qt, &QAbstractSlider::actionTriggered, FWidget.get(), [this, barre](int AAction) {
      if (!FImpl->Actualisation) ActionBarre(*barre, AAction);
    });
    QObject::connect(qt, &QAbstractSlider::sliderMoved, FWidget.get(), [this, barre](int APosition) {
      if (!FImpl->Actualisation) GlissementBarre(*barre, APosition);
    });
    QObject::connect(qt, &QAbstractSlider::sliderReleased, FWidget.get(), [this, barre] {
      if (!FImpl->Actualisation) RelacheBarre(*barre);
    });
  }
}

TScrollingWinControl::~TScrollingWinControl() = default;

void TScrollingWinControl::SetAutoScroll(bool AValue) {
  if (AValue == FAutoScroll) return;
  FAutoScroll = AValue;
  if (AValue && !FImpl->Contenu) CreerContenu();
  Realign();
}

void TScrollingWinControl::CreerContenu() {
  auto* contenu = new QWidget(FWidget.get());
  // Moves without a button go only to the windows that follow the mouse:
  // over the content's empty parts they reach the control through it.
  contenu->setMouseTracking(true);
  contenu->lower();
  FImpl->Contenu = contenu;
  // A window moved to another parent loses the focus: the child that had it
  // takes it back once in the content.
  QPointer<QWidget> focus = QApplication::focusWidget();
  if (focus && !FWidget->isAncestorOf(focus)) focus = nullptr;
  // The children's windows already there move in, in their stacking order.
  std::vector<QWidget*> enfants;
  for (int i = 0; i < ControlCount(); ++i)
    if (QWidget& w = WidgetQt(*Controls(i)); w.parentWidget() == FWidget.get()) enfants.push_back(&w);
  for (QObject* o : std::vector<QObject*>(FWidget->children().begin(), FWidget->children().end())) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || std::find(enfants.begin(), enfants.end(), w) == enfants.end()) continue;
    const bool masque = w->isHidden();
    const TControl& c = static_cast<TWidgetControle*>(w)->Controle();
    w->setParent(contenu);
    const TPoint origine = OrigineFenetreEnfant(c.BoundsRect());
    w->setGeometry(c.Left() + origine.X, c.Top() + origine.Y, c.Width(), c.Height());
    if (!masque) w->show();
  }
  PlacerContenu();
  contenu->show();
  if (focus && focus->isVisible() && !focus->hasFocus()) focus->setFocus(Qt::OtherFocusReason);
}

void TScrollingWinControl::PlacerContenu() {
  const Impl& d = *FImpl;
  const TPoint origine = OrigineClient();
  const QPoint place(origine.X + d.Decalage.x() + d.Etendue.left(), origine.Y + d.Decalage.y() + d.Etendue.top());
  if (d.Contenu->pos() != place) d.Contenu->move(place);
  if (d.Contenu->size() != d.Etendue.size()) d.Contenu->resize(d.Etendue.size());
}

QWidget& TScrollingWinControl::FenetreEnfants() {
  return FImpl && FImpl->Contenu ? *FImpl->Contenu : TWinControl::FenetreEnfants();
}

TPoint TScrollingWinControl::OrigineFenetreEnfant(const TRect& ABounds) {
  if (!FImpl || !FImpl->Contenu) return TWinControl::OrigineFenetreEnfant(ABounds);
  Impl& d = *FImpl;
  const QRect place(ABounds.Left - d.Decalage.x(), ABounds.Top - d.Decalage.y(), std::max(1, ABounds.Width()),
                    std::max(1, ABounds.Height()));
  if (!d.Etendue.contains(place)) {
    const QRect avant = d.Etendue;
    QRect e = avant.isEmpty() ? place : avant.united(place);
    e.adjust(e.left() < avant.left() ? -kMargeContenu : 0, e.top() < avant.top() ? -kMargeContenu : 0,
             e.right() > avant.right() ? kMargeContenu : 0, e.bottom() > avant.bottom() ? kMargeContenu : 0);
    d.Etendue = e;
    // The content's origin moved: the windows in it follow, so that each
    // stays where its bounds put it.
    if (e.topLeft() != avant.topLeft() && !avant.isEmpty()) {
      const QPoint ecart = avant.topLeft() - e.topLeft();
      for (QObject* o : d.Contenu->children())
        if (auto* w = qobject_cast<QWidget*>(o)) w->move(w->pos() + ecart);
    }
  }
  PlacerContenu();
  return TPoint{-d.Decalage.x() - d.Etendue.left(), -d.Decalage.y() - d.Etendue.top()};
}

TRect TScrollingWinControl::ClientRect() const {
  const int bord = EpaisseurBord();
  const int w = Width() - 2 * bord - (FVert.FMontree ? FVert.Epaisseur() : 0);
  const int h = Height() - 2 * bord - (FHorz.FMontree ? FHorz.Epaisseur() : 0);
  return Rect(0, 0, std::max(0, w), std::max(0, h));
}

TPoint TScrollingWinControl::OrigineClient() const { return TPoint{EpaisseurBord(), EpaisseurBord()}; }

void TScrollingWinControl::EnfantPlace(TControl&) {
  if (FAutoScroll) Realign();
}

int TScrollingWinControl::PositionMax(const TControlScrollBar& ABarre) const {
  const TRect client = ClientRect();
  const int etendue = ABarre.Kind() == sbHorizontal ? client.Width() : client.Height();
  return std::max(0, ABarre.PorteeEffective() - etendue);
}

void TScrollingWinControl::Positionner(TControlScrollBar& ABarre, int APosition) {
  APosition = std::clamp(APosition, 0, std::min(PositionMax(ABarre), kLimiteDefilement));
  const int ecart = APosition - ABarre.FPosition;
  if (ecart == 0) return;
  ABarre.FPosition = APosition;
  // Without AutoScroll the control shows its content at −Position itself.
  if (FAutoScroll) {
    const int dx = ABarre.Kind() == sbHorizontal ? -ecart : 0, dy = ABarre.Kind() == sbVertical ? -ecart : 0;
    // The content window moves as a whole, every child window with it;
    // moved one by one, each would have the toolkit work out again what it
    // uncovers and covers (hundreds of children make a wheel notch slow).
    // The children's bounds follow: their windows, already there, stay.
    if (FImpl && FImpl->Contenu) {
      FImpl->Decalage += QPoint(dx, dy);
      PlacerContenu();
    }
    DeplacerEnfants(dx, dy);
  }
  if (FImpl) {
    FImpl->Actualisation = true;
    struct Fin {
      bool& Drapeau;
      ~Fin() { Drapeau = false; }
    } fin{FImpl->Actualisation};
    FImpl->Barre(ABarre).setValue(APosition);
    FImpl->Barre(ABarre).setSliderPosition(APosition);
  }
  PositionChangee(ABarre.Kind());
  Invalidate();
}

void TScrollingWinControl::MettreAJourBarres() {
  if (FMiseAJourBarres || !FImpl) return;
  const TRect avant = ClientRect();
  {
    FMiseAJourBarres = true;
    struct Fin {
      bool& Drapeau;
      ~Fin() { Drapeau = false; }
    } fin{FMiseAJourBarres};
    const int bord = EpaisseurBord();
    const int largeur = std::max(0, Width() - 2 * bord), hauteur = std::max(0, Height() - 2 * bord);
    // A bar shown narrows the other side: it may call for the other bar.
    bool horz = false, vert = false;
    for (int passe = 0; passe < 3; ++passe) {
      const bool h = FHorz.PorteeEffective() > largeur - (vert ? FVert.Epaisseur() : 0);
      const bool v = FVert.PorteeEffective() > hauteur - (horz ? FHorz.Epaisseur() : 0);
      if (h == horz && v == vert) break;
      horz = h, vert = v;
    }
    FHorz.FMontree = horz;
    FVert.FMontree = vert;
    for (TControlScrollBar* barre : {&FHorz, &FVert}) Positionner(*barre, barre->FPosition);

    const TRect client = ClientRect();
    FImpl->Actualisation = true;
    struct FinActualisation {
      bool& Drapeau;
      ~FinActualisation() { Drapeau = false; }
    } finActualisation{FImpl->Actualisation};
    for (TControlScrollBar* barre : {&FHorz, &FVert}) {
      QScrollBar& qt = FImpl->Barre(*barre);
      const bool horizontale = barre->Kind() == sbHorizontal;
      if (horizontale)
        qt.setGeometry(bord, bord + client.Height(), client.Width(), barre->Epaisseur());
      else
        qt.setGeometry(bord + client.Width(), bord, barre->Epaisseur(), client.Height());
      qt.setRange(0, PositionMax(*barre));
      qt.setPageStep(std::max(1, horizontale ? client.Width() : client.Height()));
      qt.setSingleStep(barre->FIncrement);
      qt.setValue(barre->FPosition);
      qt.setVisible(barre->FMontree);
      // Over the children that scrolled under it.
      qt.raise();
    }
  }
  if (ClientRect() != avant) Realign();
}

void TScrollingWinControl::CalculerPortees() {
  int horz = 0, vert = 0, margeDroite = 0, margeBas = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl& c = *Controls(i);
    if (!c.Visible()) continue;
    const bool m = c.AlignWithMargins();
    const int largeur = c.Width() + (m ? c.Margins().Left() + c.Margins().Right() : 0);
    const int hauteur = c.Height() + (m ? c.Margins().Top() + c.Margins().Bottom() : 0);
    const TAnchors ancres = c.Anchors();
    // Children tied to the right or bottom edge follow the client area: they
    // make no range of their own, but keep their room.
    switch (c.Align()) {
      case alLeft:
      case alNone:
        if (c.Align() == alLeft || !ancres.Contient(akRight))
          horz = std::max(horz, FHorz.FPosition + c.Left() + c.Width() + (m ? c.Margins().Right() : 0));
        break;
      case alRight: margeDroite += largeur; break;
      default: break;
    }
    switch (c.Align()) {
      case alTop:
      case alNone:
        if (c.Align() == alTop || !ancres.Contient(akBottom))
          vert = std::max(vert, FVert.FPosition + c.Top() + c.Height() + (m ? c.Margins().Bottom() : 0));
        break;
      case alBottom: margeBas += hauteur; break;
      default: break;
    }
  }
  FHorz.FRange = BorneDefilement(horz + margeDroite + FHorz.FMargin);
  FVert.FRange = BorneDefilement(vert + margeBas + FVert.FMargin);
}

void TScrollingWinControl::AdjustClientRect(TRect& ARect) {
  // Scrolled, the aligned children share the whole content, placed at
  // −Position.
  if (FAutoScroll)
    ARect = Rect(ARect.Left - FHorz.FPosition, ARect.Top - FVert.FPosition,
                 ARect.Left - FHorz.FPosition + std::max(FHorz.FRange, ARect.Width()),
                 ARect.Top - FVert.FPosition + std::max(FVert.FRange, ARect.Height()));
  TWinControl::AdjustClientRect(ARect);
}

void TScrollingWinControl::AlignControls(TControl* AControl, TRect& ARect) {
  TRect r = ARect;
  for (int passe = 0; passe < 3; ++passe) {
    TWinControl::AlignControls(AControl, r);
    if (FAutoScroll) CalculerPortees();
    const TRect avant = ClientRect();
    MettreAJourBarres();
    // A bar that came or went changed the room: once more.
    if (ClientRect() == avant) break;
    r = ClientRect();
    AdjustClientRect(r);
  }
}

void TScrollingWinControl::ScrollInView(const TControl* AControl) {
  if (!AControl) return;
  TRect r = AControl->BoundsRect();
  const TWinControl* parent = AControl->Parent();
  for (; parent && parent != this; parent = parent->Parent()) {
    r.Left += parent->Left(), r.Right += parent->Left();
    r.Top += parent->Top(), r.Bottom += parent->Top();
  }
  if (parent != this) return;
  const TRect client = ClientRect();
  const auto amener = [this](TControlScrollBar& ABarre, int ADebut, int AFin, int AEtendue) {
    if (ADebut < 0) {
      Positionner(ABarre, ABarre.FPosition + ADebut);
    } else if (AFin > AEtendue) {
      // Larger than the client area: its start first.
      if (AFin - ADebut > AEtendue) AFin = ADebut + AEtendue;
      Positionner(ABarre, ABarre.FPosition + AFin - AEtendue);
    }
  };
  amener(FHorz, r.Left, r.Right, client.Width());
  amener(FVert, r.Top, r.Bottom, client.Height());
}

void TScrollingWinControl::DefilementNotifie(TScrollBarKind, TScrollCode, int&) {}

void TScrollingWinControl::MouvementUtilisateur(TControlScrollBar& ABarre, TScrollCode ACode, int APosition) {
  DefilementNotifie(ABarre.Kind(), ACode, APosition);
  if (ACode != scTrack || ABarre.FTracking) Positionner(ABarre, APosition);
  if (ACode != scTrack) {
    int fin = ABarre.FPosition;
    DefilementNotifie(ABarre.Kind(), scEndScroll, fin);
  }
}

void TScrollingWinControl::ActionBarre(TControlScrollBar& ABarre, int AActionQt) {
  QScrollBar& qt = FImpl->Barre(ABarre);
  const TRect client = ClientRect();
  const int page = std::max(1, ABarre.Kind() == sbHorizontal ? client.Width() : client.Height());
  int position = ABarre.FPosition;
  TScrollCode code;
  switch (AActionQt) {
    case QAbstractSlider::SliderSingleStepAdd: code = scLineDown, position += ABarre.FIncrement; break;
    case QAbstractSlider::SliderSingleStepSub: code = scLineUp, position -= ABarre.FIncrement; break;
    case QAbstractSlider::SliderPageStepAdd: code = scPageDown, position += page; break;
    case QAbstractSlider::SliderPageStepSub: code = scPageUp, position -= page; break;
    case QAbstractSlider::SliderToMinimum: code = scTop, position = 0; break;
    case QAbstractSlider::SliderToMaximum: code = scBottom, position = PositionMax(ABarre); break;
    case QAbstractSlider::SliderMove:
      // A drag is followed by sliderMoved; this is the wheel over the bar.
      if (qt.isSliderDown()) return;
      position = qt.sliderPosition();
      code = position >= ABarre.FPosition ? scLineDown : scLineUp;
      break;
    default: return;
  }
  MouvementUtilisateur(ABarre, code, position);
  // The toolkit applies its own step after this signal: the position set wins.
  FImpl->Actualisation = true;
  qt.setSliderPosition(ABarre.FPosition);
  FImpl->Actualisation = false;
}

void TScrollingWinControl::GlissementBarre(TControlScrollBar& ABarre, int APosition) {
  MouvementUtilisateur(ABarre, scTrack, APosition);
}

void TScrollingWinControl::RelacheBarre(TControlScrollBar& ABarre) {
  MouvementUtilisateur(ABarre, scPosition, FImpl->Barre(ABarre).sliderPosition());
}

bool TScrollingWinControl::DoMouseWheel(TShiftState AShift, int ADelta, TPoint AMousePos) {
  if (TWinControl::DoMouseWheel(AShift, ADelta, AMousePos)) return true;
  if (ADelta == 0) return false;
  return ADelta < 0 ? DoMouseWheelDown(AShift, AMousePos) : DoMouseWheelUp(AShift, AMousePos);
}

bool TScrollingWinControl::DoMouseWheelDown(TShiftState AShift, TPoint) {
  if (!FUseWheelForScrolling) return false;
  TControlScrollBar& barre = AShift.Contient(ssShift) ? FHorz : FVert;
  if (!barre.FMontree) return false;
  MouvementUtilisateur(barre, scLineDown, barre.FPosition + barre.FIncrement);
  return true;
}

bool TScrollingWinControl::DoMouseWheelUp(TShiftState AShift, TPoint) {
  if (!FUseWheelForScrolling) return false;
  TControlScrollBar& barre = AShift.Contient(ssShift) ? FHorz : FVert;
  if (!barre.FMontree) return false;
  MouvementUtilisateur(barre, scLineUp, barre.FPosition - barre.FIncrement);
  return true;
}

// --- TScrollBox, TCustomFrame ---

TScrollBox::TScrollBox(TComponent* AOwner) : TScrollingWinControl(AOwner) {
  TControlStyle style = ControlStyle();
  style.Inclure(csAcceptsControls);
  SetControlStyle(style);
  SetAutoScroll(true);
  SetBounds(0, 0, 185, 41);
}

void TScrollBox::SetBorderStyle(TBorderStyle AValue) {
  if (AValue == FBorderStyle) return;
  FBorderStyle = AValue;
  // The client area moved: every child is placed anew.
  DeplacerEnfants(0, 0);
  Realign();
  Invalidate();
}

void TScrollBox::PeindreFenetre() {
  if (FBorderStyle != bsSingle) return;
  TRect r = Rect(0, 0, Width(), Height());
  Frame3D(CanvasControle(), r, clBtnShadow, clBtnHighlight, 1);
  Frame3D(CanvasControle(), r, cl3DDkShadow, cl3DLight, 1);
}

TCustomFrame::TCustomFrame(TComponent* AOwner) : TScrollingWinControl(AOwner) {
  TControlStyle style = ControlStyle();
  style.Inclure(csAcceptsControls);
  style.Inclure(csParentBackground);
  SetControlStyle(style);
  SetAutoScroll(true);
  SetBounds(0, 0, 320, 240);
}

}  // namespace orv
