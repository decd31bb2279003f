#include "ui/inputs/KBComCtrls.h"

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/MiseEnPageTexte.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/Polices.h"
#include "ui/skin/KBSkinData.h"
#include "ui/skin/PreparationControles.h"

namespace orv {

namespace {
constexpr int kHauteurOngletsA96 = 20;
constexpr int kPasMolette = 120;
}  // namespace

// --- TKBPageControl ---

TKBPageControl::TKBPageControl(TComponent* AOwner) : TPageControl(AOwner) {}

void TKBPageControl::ChangeScale(int AM, int AD) {
  TPageControl::ChangeScale(AM, AD);
  // From the resolution rather than the last height, so that rescalings
  // one after the other never drift by their roundings.
  FDpi = MulDiv(FDpi, AM, AD);
  FHauteurOnglets = EchelleDPI(kHauteurOngletsA96, FDpi);
  if (HandleAllocated()) SetTabHeight(FHauteurOnglets);
}

void TKBPageControl::CreateWnd() {
  TPageControl::CreateWnd();
  SetTabHeight(FHauteurOnglets);
}

// --- TKBScrollBox ---

TKBScrollBox::TKBScrollBox(TComponent* AOwner) : TScrollBox(AOwner) {
  PreparerControleFenetre(this, TStyleElements{});
  InitialiserPoliceStandard(&Font());
  SetAutoScroll(true);
  SetBorderStyle(bsNone);
  SetColor(GetCouleurFond());
  SetParentColor(false);
  SetUseWheelForScrolling(true);
  HorzScrollBar().SetMargin(0);
  VertScrollBar().SetMargin(0);
  FMinuterie = &Creer<TTimer>(*this);
  FMinuterie->SetEnabled(false);
  FMinuterie->SetInterval(1);
  FMinuterie->OnTimer = [this](TComponent&) { FinRedimensionnement(); };
}

TKBScrollBox::~TKBScrollBox() { DestroyComponents(); }

void TKBScrollBox::AjusterBarres() {
  // Hiding or showing a bar realigns, which comes back here.
  if (FAjustement) return;
  FAjustement = true;
  struct Fin {
    bool& Drapeau;
    ~Fin() { Drapeau = false; }
  } fin{FAjustement};
  HorzScrollBar().SetVisible(Width() < HorzScrollBar().Range());
  VertScrollBar().SetVisible(Height() < VertScrollBar().Range());
}

void TKBScrollBox::ChangeScale(int AM, int AD) {
  TScrollBox::ChangeScale(AM, AD);
  AjusterBarres();
}

void TKBScrollBox::PostResize() {
  if (OnPostResize) OnPostResize(*this);
}

void TKBScrollBox::CreateWnd() {
  TScrollBox::CreateWnd();
  InitialiserPoliceStandard(&Font());
}

void TKBScrollBox::AdjustClientRect(TRect& ARect) {
  TScrollBox::AdjustClientRect(ARect);
  AjusterBarres();
}

void TKBScrollBox::AlignControls(TControl* AControl, TRect& ARect) {
  TScrollBox::AlignControls(AControl, ARect);
  AjusterBarres();
}

void TKBScrollBox::Resize() {
  TScrollBox::Resize();
  if (ComponentState().Contient(csLoading) || ComponentState().Contient(csDestroying)) return;
  // Each change of size starts the wait again: the owner hears of the last.
  FMinuterie->SetEnabled(false);
  FMinuterie->SetEnabled(true);
}

void TKBScrollBox::VisibleChanged() {
  TScrollBox::VisibleChanged();
  if (Visible() && FMinuterie->Enabled()) FinRedimensionnement();
}

void TKBScrollBox::FinRedimensionnement() {
  FMinuterie->SetEnabled(false);
  PostResize();
}

bool TKBScrollBox::DefilerMolette(int ADelta) {
  TControlScrollBar& barre = VertScrollBar();
  if (!DefilerAvecMolette || !barre.IsScrollBarVisible()) return false;
  barre.SetPosition(barre.Position() + ADelta);
  return true;
}

// The box's own step, in place of the bar's increment; else the platform's.
bool TKBScrollBox::DoMouseWheelDown(TShiftState AShift, TPoint AMousePos) {
  return DefilerMolette(kPasMolette) || TScrollBox::DoMouseWheelDown(AShift, AMousePos);
}

bool TKBScrollBox::DoMouseWheelUp(TShiftState AShift, TPoint AMousePos) {
  return DefilerMolette(-kPasMolette) || TScrollBox::DoMouseWheelUp(AShift, AMousePos);
}

void TKBScrollBox::DefilementNotifie(TScrollBarKind AKind, TScrollCode ACode, int& APosition) {
  const TScrollEvent& evenement = AKind == sbHorizontal ? OnHScroll : OnVScroll;
  if (evenement) evenement(*this, ACode, APosition);
  TScrollBox::DefilementNotifie(AKind, ACode, APosition);
}

// --- TKBToolBar ---

TKBToolBar::TKBToolBar(TComponent* AOwner)
    : TToolBar(AOwner), JeuCouleursBarre(JeuCouleursNeutre()), CouleurFondBoutons(GetCouleurFond()) {
  PreparerControleFenetre(this, TStyleElements{});
  SetTransparent(false);
  SetFont(Screen().MenuFont());
}

// The bar's colour is filled before the paint; nothing else to draw.
bool TKBToolBar::CustomDraw(const TRect&, TCustomDrawStage) { return true; }

bool TKBToolBar::CustomDrawButton(TToolButton& AButton, TCustomDrawState AState, TTBCustomDrawFlags& AFlags) {
  AFlags = TTBCustomDrawFlags{tbNoOffset};
  TRect r = Rect(AButton.Left(), 0, AButton.Left() + AButton.Width(), Height());
  // A button down (its menu open) or pressed is the selected one.
  const bool choisi = AState.Contient(cdsSelected) || AState.Contient(cdsChecked);
  TColor texte, fond;
  if (choisi) {
    texte = JeuCouleursBarre.CouleurClaire;
    fond = JeuCouleursBarre.CouleurFoncee;
  } else if (AState.Contient(cdsHot)) {
    texte = CouleurTexteBoutons;
    fond = JeuCouleursBarre.CouleurFoncee;
  } else {
    texte = AButton.Enabled() ? CouleurTexteBoutons : JeuCouleursBarre.CouleurMoyen;
    fond = CouleurFondBoutons;
  }
  TCanvas& canvas = Canvas();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(fond);
  canvas.FillRect(r);
  canvas.Font().SetColor(texte);
  canvas.Brush().SetStyle(bsClear);
  DrawTextW(canvas, AButton.Caption(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  return true;
}

}  // namespace orv
