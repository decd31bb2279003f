/*
 * Holds the state behind a window's border, caption, help, toast and resize notice, and applies it
 * when a setter or platform event asks. The constructors end in InitialiserFiche; DoCreate later
 * clears the placement state and calls ApresCreation. The border setters store their flags first,
 * and AppliquerBordure then works out icons and style from them unless the window is borderless or
 * a child. Resize arms a short timer that leads through FinRedimensionnement to DoPostResize,
 * while showing the window flushes a pending notice before the fit to the monitor. Caption setters
 * only store and invalidate; Paint does the drawing.
 */
#include "ui/forms/KBForm.h"

#include <algorithm>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/PiktFontCodes.h"
#include "platform/vcl/ExtCtrls.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/skin/PreparationControles.h"

namespace orv {

namespace {

// One millisecond lets the pending resizes of a burst come first.
constexpr unsigned kDelaiPostResize = 1;
constexpr unsigned kDureeAnimation = 200;
// The help pictogram of the title bars.
constexpr TypeCodeChar kPictoAide = 0xF128;

}  // namespace

// Static because it runs before the base is constructed. While no main form exists, as when the
// main form itself is being created, the application stays the owner.
TComponent* TKBCustomForm::ProprietaireFiche(TComponent* AOwner) {
  TApplication* application = Application();
  if (application && application->MainForm() && AOwner == &ComposantApplication()) return application->MainForm();
  return AOwner;
}

TKBCustomForm::TKBCustomForm(TComponent* AOwner) : TCustomForm(ProprietaireFiche(AOwner)) {
  // Reads Owner() rather than AOwner, so a window created with the application component gets the
  // main form as its PopupParent.
  if (auto* proprietaire = dynamic_cast<TCustomForm*>(Owner())) SetPopupParent(proprietaire);
  TKBCustomForm::InitialiserFiche();
}

TKBCustomForm::TKBCustomForm(TComponent* AOwner, SansRemplacementProprietaire) : TCustomForm(AOwner) {
  TKBCustomForm::InitialiserFiche();
}

TKBCustomForm::~TKBCustomForm() {
  FToast.Liberer();
  // The timer's callback captures this, so the timer goes before the rest of the form is torn
  // down.
  FTimerPostResize.reset();
}

void TKBCustomForm::InitialiserFiche() {
  PreparerFiche(this);
  SetKeyPreview(true);
  SetFormStyle(fsNormal);
  SetPosition(poDesigned);
  FIdAide.clear();
  // Cleared before SetResizeable, because AppliquerBordure leaves the border alone while this flag
  // is set.
  FSansBordure = false;
  SetResizeable(false);
  FPointDemande = TPoint{0, 0};
  FPointDemandeDefini = false;
  SetBorderWidth(1);
  SetAutoScroll(false);
}

void TKBCustomForm::DoCreate() {
  Constraints().SetMinWidth(EchelleDPI(100, PixelsPerInch()));
  FPositionnee = false;
  FPointDemande = TPoint{0, 0};
  FDefilementMolette = false;
  TCustomForm::DoCreate();
  ApresCreation();
}

void TKBCustomForm::DoShow() {
  // Recorded before OnShow runs, so a handler that opens or raises another form cannot change
  // which one counts as the owner.
  if (!Parent()) PreparerPosition();
  FFermetureForcee = false;
  TCustomForm::DoShow();
}

bool TKBCustomForm::EstModale() { return FormState().Contient(fsModal); }

// --- Creation defaults ---

void TKBCustomForm::SetPosition(TPosition APosition) {
  switch (APosition) {
    case poDefault:
    case poDefaultPosOnly:
    case poDefaultSizeOnly: APosition = poDesigned; break;
    case poDesktopCenter: APosition = poScreenCenter; break;
    default: break;
  }
  // Relies on the order of the enumeration. An ignored value leaves the current position as it
  // was.
  if (APosition > poOwnerFormCenter) return;
  TCustomForm::SetPosition(APosition);
}

void TKBCustomForm::SetResizeable(bool AValue) {
  // Stored even when no border can be applied now, so that SetSansBordure(false) can bring the
  // right one back.
  FResizeable = AValue;
  AppliquerBordure();
}

void TKBCustomForm::AppliquerBordure() {
  // A child window has no border of its own: changing the frame would make
  // it a top-level window again.
  if (FSansBordure || Parent()) return;
  if (FResizeable) {
    // Maximiser has no visible effect on a form that is not sizeable; the flag is kept until it
    // becomes so.
    SetBorderIcons(FMaximiser ? TBorderIcons{biSystemMenu, biMaximize} : TBorderIcons{biSystemMenu});
    SetBorderStyle(bsSizeable);
  } else {
    SetBorderIcons({biSystemMenu});
    SetBorderStyle(bsSingle);
  }
}

void TKBCustomForm::SetMaximiser(bool AValue) {
  FMaximiser = AValue;
  SetResizeable(FResizeable);
}

void TKBCustomForm::SetSansBordure(bool AValue) {
  FSansBordure = AValue;
  if (AValue) {
    if (!Parent()) SetBorderStyle(bsNone);
  } else {
    SetResizeable(FResizeable);
  }
}

void TKBCustomForm::SetCadre(bool AValue) {
  FCadre = AValue;
  if (AValue) {
    TPadding& p = Padding();
    // Larger paddings are kept: 0, 5, 1, 2 becomes 2, 5, 2, 2. Turning the frame off later does
    // not restore the old values.
    p.SetBounds(std::max(p.Left(), 2), std::max(p.Top(), 2), std::max(p.Right(), 2), std::max(p.Bottom(), 2));
  }
  Invalidate();
}

void TKBCustomForm::SetParent(TWinControl* AParent) {
  // Only the passage from top-level to child; moving a child from one parent to another keeps its
  // bounds.
  if (AParent && !Parent()) {
    SetBorderWidth(0);
    SetPosition(poDesigned);
    SetBorderStyle(bsNone);
    SetDefaultMonitor(dmDesktop);
    // Lifts the minimum width DoCreate set, which would stop a narrow parent from shrinking the
    // child.
    Constraints().SetMinWidth(0);
    Constraints().SetMinHeight(0);
    SetBounds(0, 0, Width(), Height());
  }
  TCustomForm::SetParent(AParent);
}

// --- Caption ---

void TKBCustomForm::SetShowCaption(StringView AValue) {
  FShowCaption = String(AValue);
  Invalidate();
}

void TKBCustomForm::SetShowCaptionFormat(TypePCaptionFormat AValue) {
  FShowCaptionFormat = AValue;
  Invalidate();
}

void TKBCustomForm::SetShowCaptionHAlign(TAlignment AValue) {
  FShowCaptionHAlign = AValue;
  Invalidate();
}

void TKBCustomForm::SetShowCaptionVAlign(TVerticalAlignment AValue) {
  FShowCaptionVAlign = AValue;
  Invalidate();
}

void TKBCustomForm::Paint() {
  TCustomForm::Paint();
  TCanvas& canvas = Canvas();
  // Drawn before the caption, because its rectangle also fills the client area with the form's
  // colour.
  DessinerCadre(canvas);
  if (FShowCaption.empty()) {
    FShowCaptionRect = TRect{};
    return;
  }
  const TRect client = ClientRect();
  // A client area of 300 by 200 with a padding of 2 gives (2, 2) to (298, 198).
  const TRect r = Rect(client.Left + Padding().Left(), client.Top + Padding().Top(), client.Right - Padding().Right(),
                       client.Bottom - Padding().Bottom());
  FShowCaptionRect =
      DessinerCaption(canvas, Color(), r, FShowCaption, FShowCaptionHAlign, FShowCaptionVAlign, FShowCaptionFormat);
}

void TKBCustomForm::DessinerCadre(TCanvas& ACanvas) {
  if (!FCadre || !FSansBordure) return;
  ACanvas.Pen().SetStyle(psSolid);
  ACanvas.Pen().SetWidth(1);
  ACanvas.Pen().SetColor(GetCouleurBordure());
  ACanvas.Brush().SetStyle(bsSolid);
  ACanvas.Brush().SetColor(Color());
  // Around the whole client area: the window has no edge of its own here,
  // and a frame drawn two pixels short would lose its right and bottom
  // sides under the caption's background.
  ACanvas.Rectangle(ClientRect());
}

// --- Keyboard, closing, moving ---

void TKBCustomForm::KeyDown(Word& AKey, TShiftState AShift) {
  // OnKeyDown may set the key to 0, which keeps Escape from closing the window.
  TCustomForm::KeyDown(AKey, AShift);
  if (!Parent() && AKey == VK_ESCAPE) {
    AKey = 0;
    SysCommand(SC_CLOSE);
  }
}

bool TKBCustomForm::CloseQuery() {
  if (FFermetureForcee) return true;
  return TCustomForm::CloseQuery();
}

void TKBCustomForm::DemarrerDeplacement(TMouseButton AButton) {
  if (AButton != mbLeft) return;
  // Releases the mouse capture taken by the button press, which would otherwise hold the mouse
  // back from the move loop.
  SendCancelMode(this);
  SysCommand(SC_DRAGMOVE);
}

// --- Help ---

void TKBCustomForm::DefinirAide(StringView AIdAide, TKBFlatBoutonImage* ABouton) {
  FIdAide = String(AIdAide);
  if (!ABouton) return;
  ABouton->SetAutosize(true);
  // The handler captures this, so the button must not outlive the form.
  ABouton->OnClick = [this](TComponent& ASender) { AideClick(ASender); };
  ABouton->DefinirPicto(kPictoAide, clNone);
}

void TKBCustomForm::AideClick(TComponent& ASender) {
  if (ComponentState().Contient(csDesigning)) return;
  if (!FIdAide.empty()) {
    Ref<IMonsieurFiche> service;
    if (TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(service) && service) {
      service->AfficherFiche(FIdAide);
      return;
    }
  }
  if (OnBoutonAideTitreClick) OnBoutonAideTitreClick(ASender);
}

// --- Toast ---

void TKBCustomForm::AfficherToast(uint8_t AGenre, StringView ATexte, bool AOption) {
  FToast.Afficher(AGenre, ATexte, AOption);
}

void TKBCustomForm::AfficherToastTemporaire(uint8_t AGenre, StringView ATexte, bool AOption, int32_t ADelai) {
  FToast.AfficherTemporaire(AGenre, ATexte, AOption, ADelai);
}

bool TKBCustomForm::ToastVisible() { return FToast.Visible(); }

// --- Animations ---

void TKBCustomForm::AfficherAnime(unsigned AFlags) {
  if (Visible()) return;
  // AW_HIDE is masked out because it would turn the animation into a hiding one.
  AnimerFenetre(kDureeAnimation, AFlags & ~AW_HIDE);
  // Covers an animation that leaves the form hidden: it then appears without the effect.
  if (!Visible()) Show();
  Invalidate();
}

void TKBCustomForm::MasquerAnime(unsigned AFlags) {
  if (!Visible()) return;
  AnimerFenetre(kDureeAnimation, AFlags | AW_HIDE);
}

// --- Resizes ---

void TKBCustomForm::Resize() {
  TCustomForm::Resize();
  // Timers need the loop: a form resized before the application exists
  // has nobody to tell yet.
  if (ComponentState().Contient(csLoading) || !Application()) return;
  if (!FTimerPostResize)
    FTimerPostResize = MinuterieArretee(kDelaiPostResize, [this](TComponent&) { FinRedimensionnement(); });
  // Off then on restarts the countdown, so three resizes in quick succession give one
  // DoPostResize, after the last.
  FTimerPostResize->SetEnabled(false);
  FTimerPostResize->SetEnabled(true);
}

void TKBCustomForm::FinRedimensionnement() {
  // Stopped first, so it fires once per burst, and so a resize made inside DoPostResize can arm it
  // again.
  FTimerPostResize->SetEnabled(false);
  DoPostResize();
}

void TKBCustomForm::VisibleChanged() {
  TCustomForm::VisibleChanged();
  if (!Visible()) return;
  // Lays the content out at once instead of after the first display, and before the fit measures
  // the window.
  if (FTimerPostResize && FTimerPostResize->Enabled()) FinRedimensionnement();
  AjusterAEcran();
}

void TKBCustomForm::DoPostResize() {
  if (OnPostResize) OnPostResize(*this);
  // The caption is placed relative to the client area, so a new size moves it and the old drawing
  // must go.
  if (!FShowCaption.empty()) Invalidate();
}

}  // namespace orv
