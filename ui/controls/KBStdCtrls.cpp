/*
 * Adapts standard controls to the skin and adds sizing, grouping and scroll tracking. A button
 * measures its caption whenever its text, font or scale changes, takes the new bounds, then packs
 * its group, so a single caption change can move its neighbours. The scroll bar turns scroll codes
 * into one begin and one end notification, with a timer standing in when no end code arrives. The
 * edit-like panel paints itself and holds its height to the standard one, while the list view and
 * track bar only receive their style and font.
 */
#include "ui/controls/KBStdCtrls.h"

#include <algorithm>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/MiseEnPageTexte.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/Polices.h"
#include "ui/skin/Dpi.h"
#include "ui/skin/PreparationControles.h"

namespace orv {

namespace {

// The end of a scroll when no end code comes: 250 ms after the last step.
constexpr unsigned kDelaiFinDefilement = 250;

TRect Reduire(const TRect& ARect, int ADx, int ADy) {
  return Rect(ARect.Left + ADx, ARect.Top + ADy, ARect.Right - ADx, ARect.Bottom - ADy);
}

}  // namespace

// --- TKBButton ---

TKBButton::TKBButton(TComponent* AOwner) : TCustomButton(AOwner) {
  DesactiverPendantAction = false;
  PreparerBouton(this);
  InitialiserPoliceStandard(&Font());
  FGroupeAlignement = taRightJustify;
  FGroupeAlignementIndex = -1;
  SetParentFont(false);
  FAutoSize = true;
  AjusterTaille();
}

void TKBButton::SetAutoSize(bool AValue) {
  FAutoSize = AValue;
  AjusterTaille();
}

void TKBButton::Loaded() {
  TCustomButton::Loaded();
  AjusterTaille();
}

void TKBButton::ChangeScale(int AM, int AD) {
  TCustomButton::ChangeScale(AM, AD);
  if (FAutoSize) AjusterTaille();
}

void TKBButton::TexteModifie() {
  TCustomButton::TexteModifie();
  AjusterTaille();
}

void TKBButton::FontChanged() {
  TCustomButton::FontChanged();
  AjusterTaille();
}

void TKBButton::AjusterTaille() {
  // While the form is being read, caption, font and bounds are still incomplete; Loaded calls this
  // again once they are set.
  if (ComponentState().Contient(csReading)) return;
  if (FAutoSize) {
    const int dpi = DPICourant();
    const auto e = [dpi](int ALongueur) { return EchelleDPI(ALongueur, dpi); };
    const unsigned format = DT_NOPREFIX | (WordWrap() ? DT_WORDBREAK : 0u);
    FTailleMesuree = CalculerTailleTexteFormateAuDPI(&Font(), Caption(), Rect(0, 0, e(Width()), Height()), format, dpi);
    // At 96 DPI a caption 50 wide gives 2 * 15 + 50 = 80, while one 30 wide gives 60 and is raised
    // to 69.
    const int largeur = std::max(2 * e(15) + FTailleMesuree.cx, e(69));
    const int hauteur = std::max(e(8) + FTailleMesuree.cy, e(22));
    // Keeping the right edge means moving Left: a button at 100, 69 wide, that grows to 80 goes to
    // 89, and its right edge stays at 169.
    if (FGroupeAlignement == taRightJustify)
      SetBounds(Left() + Width() - largeur, Top(), largeur, hauteur);
    else
      SetBounds(Left(), Top(), largeur, hauteur);
  }
  // Packing reads the widths, so it comes after the resize; it also runs when auto size is off.
  if (FGroupeAlignementIndex != -1) AlignerGroupe();
}

// The index -1 is not filtered out here, so callers in this class test it before they list or pack
// a group.
bool TKBButton::ListerGroupe(std::vector<TKBButton*>& AListe, bool ATrier) const {
  AListe.clear();
  const TWinControl* parent = Parent();
  if (!parent) return false;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    auto* bouton = dynamic_cast<TKBButton*>(parent->Controls(i));
    if (!bouton || bouton->FGroupeAlignementIndex != FGroupeAlignementIndex) continue;
    auto place = AListe.end();
    // An insertion sort: the strict comparison places a button after those with an equal Left.
    // Lefts 10, 80, 10 in the parent's order give first, third, second.
    if (ATrier)
      place = std::find_if(AListe.begin(), AListe.end(),
                           [bouton](const TKBButton* AAutre) { return AAutre->Left() > bouton->Left(); });
    AListe.insert(place, bouton);
  }
  return !AListe.empty();
}

void TKBButton::AlignerGroupe() {
  std::vector<TKBButton*> liste;
  if (!ListerGroupe(liste, true)) return;
  const int ecart = EchelleDPI(6, DPICourant());
  const int n = static_cast<int>(liste.size());
  if (FGroupeAlignement == taRightJustify) {
    // The walk goes from right to left because each button is placed against its already moved
    // right neighbour. With three buttons 69 wide at 50, 100 and 200 and a gap of 6, a call on the
    // middle one moves it to 200 - 69 - 6 = 125, then puts the first at 50. The rightmost button
    // never moves.
    for (int i = n - 2; i >= 0; --i)
      if (liste[i] == this || Left() >= liste[i]->Left())
        liste[i]->SetLeft(liste[i + 1]->Left() - liste[i]->Width() - ecart);
  } else {
    for (int i = 1; i < n; ++i)
      if (liste[i] == this || liste[i]->Left() >= Left())
        liste[i]->SetLeft(liste[i - 1]->Left() + liste[i - 1]->Width() + ecart);
  }
}

void TKBButton::SetGroupeAlignementIndex(int AValue) {
  if (AValue == FGroupeAlignementIndex) return;
  FGroupeAlignementIndex = AValue;
  if (AValue != -1) AlignerGroupe();
}

void TKBButton::SetGroupeAlignement(TAlignment AValue) {
  if (AValue == FGroupeAlignement) return;
  FGroupeAlignement = AValue;
  if (FGroupeAlignementIndex == -1) return;
  std::vector<TKBButton*> liste;
  ListerGroupe(liste, false);
  // The field is written directly, since calling the setter would list the group again for each
  // button. Nothing moves here; the new side counts from the next resize or packing.
  for (TKBButton* bouton : liste) bouton->FGroupeAlignement = AValue;
}

void TKBButton::SetElevationRequired(bool AValue) {
  if (AValue == FElevationRequired) return;
  FElevationRequired = AValue;
  TBitmap bouclier;
  SetImageImposee(AValue && ChargerBouclierUAC(bouclier) ? &bouclier : nullptr);
}

void TKBButton::Click() {
  if (!DesactiverPendantAction || !Action()) return TCustomButton::Click();
  // The repaint shows the disabled state at once, before the action occupies the GUI thread.
  SetEnabled(false);
  Repaint();
  // The action may free the button: it is enabled again only if it is still there.
  struct Fin {
    TKBButton& Bouton;
    std::weak_ptr<const bool> Vie;
    ~Fin() {
      if (Vie.expired()) return;
      Bouton.SetEnabled(true);
      Bouton.Repaint();
    }
  } fin{*this, JetonVie()};
  TCustomButton::Click();
}

// --- TKBScrollBar ---

TKBScrollBar::TKBScrollBar(TComponent* AOwner) : TScrollBar(AOwner) {
  PreparerControleStandard(this, kElementsStyleS0);
  FDefilementEnCours = false;
}

// The timer's handler captures this bar, so the timer goes first, before the other members are
// destroyed.
TKBScrollBar::~TKBScrollBar() { FMinuterie.reset(); }

void TKBScrollBar::CreateWnd() {
  TScrollBar::CreateWnd();
  PreparerControleFenetre(this, kElementsStyleS0);
}

void TKBScrollBar::DebutDefilement() {
  FDefilementEnCours = true;
  if (OnBeginScroll) OnBeginScroll(*this);
}

void TKBScrollBar::FinDefilement() {
  FDefilementEnCours = false;
  if (FMinuterie) FMinuterie->SetEnabled(false);
  if (OnEndScroll) OnEndScroll(*this);
}

// Pushes the end of the scroll back to 250 ms from now: calls at 100 and 200 ms end it at 450 ms.
// The timer is made on first use.
void TKBScrollBar::RelancerMinuterie() {
  if (!FMinuterie) {
    FMinuterie = std::make_unique<TTimer>(nullptr);
    FMinuterie->SetEnabled(false);
    FMinuterie->SetInterval(kDelaiFinDefilement);
    FMinuterie->OnTimer = [this](TComponent&) { FinDefilement(); };
  }
  // Switching the timer off and on restarts its interval from zero.
  FMinuterie->SetEnabled(false);
  FMinuterie->SetEnabled(true);
}

void TKBScrollBar::Scroll(TScrollCode AScrollCode, int& AScrollPos) {
  switch (AScrollCode) {
    case scLineUp:
    case scLineDown:
    case scPageUp:
    case scPageDown:
      if (FDefilementEnCours)
        RelancerMinuterie();
      else
        DebutDefilement();
      break;
    case scTrack:
      // Dragging sends scTrack repeatedly; only the first of a run begins a scroll. FDernierCode
      // is therefore updated after the switch, so that this test still sees the previous code.
      if (FDernierCode != scTrack) DebutDefilement();
      break;
    case scPosition:
    case scTop:
    case scBottom:
    case scEndScroll:
      if (FDefilementEnCours) FinDefilement();
      break;
  }
  FDernierCode = AScrollCode;
  TScrollBar::Scroll(AScrollCode, AScrollPos);
}

void TKBScrollBar::Change() {
  bool accepte = true;
  if (OnBeforeChange) OnBeforeChange(*this, accepte);
  if (accepte) TScrollBar::Change();
}

void TKBScrollBar::SetPositionSansEvenement(int AValue) {
  struct Remettre {
    TKBScrollBar& Barre;
    TNotifyEvent Change;
    TScrollEvent Defilement;
    ~Remettre() {
      Barre.OnChange = std::move(Change);
      Barre.OnScroll = std::move(Defilement);
    }
  } remettre{*this, std::move(OnChange), std::move(OnScroll)};
  // A moved-from handler is not guaranteed to be empty, so both are cleared explicitly before the
  // position changes.
  OnChange = nullptr;
  OnScroll = nullptr;
  SetPosition(AValue);
}

void TKBScrollBar::DefinirParametres(int AMin, int AMax, int APosition, int APageSize) {
  // Compared before the setters below overwrite the old range, position and page.
  const bool repeindre = APosition == Position() && APageSize == PageSize() && (AMin != Min() || AMax != Max());
  // With a page of 50 and a new maximum of 30, the old page would not fit the range, so it is
  // cleared before SetParams.
  if (AMax < PageSize()) SetPageSize(0);
  SetParams(APosition, AMin, AMax);
  // A page larger than the range would be refused by the bar: it is left.
  if (Max() >= APageSize && APageSize <= Max() - Min() + 1) SetPageSize(APageSize);
  if (repeindre && HandleAllocated()) Repaint();
}

// --- TKBPanelEdit ---

TKBPanelEdit::TKBPanelEdit(TComponent* AOwner) : TCustomPanel(AOwner) {
  PreparerControleStandard(this, kElementsStyleS0);
  SetBevelEdges({beLeft, beTop, beRight, beBottom});
  SetBevelInner(bvNone);
  SetBevelOuter(bvNone);
  SetBevelKind(bkNone);
  SetBorderStyle(bsNone);
  SetAlignment(taLeftJustify);
  SetColor(clWhite);
  InitialiserPoliceGras(&Font(), clWindowText);
  SetParentFont(false);
  SetTabStop(false);
}

// A client height of 22 and a text height of 16 give a top of 3 and a bottom of 19.
TRect TKBPanelEdit::RectangleTexte(int32_t) {
  const int h = Canvas().TextHeight(u"0");
  const int t = (ClientHeight() - h) / 2;
  return Rect(3, t, ClientWidth() - 3, t + h);
}

bool TKBPanelEdit::CanAutoSize(int& AWidth, int& AHeight) {
  const bool resultat = TCustomPanel::CanAutoSize(AWidth, AHeight);
  // The height is overwritten after the base class has answered, so whatever it proposed is
  // dropped while its result and width are kept.
  AHeight = HauteurControleStandard();
  return resultat;
}

bool TKBPanelEdit::CanResize(int& AWidth, int& AHeight) {
  const bool resultat = TCustomPanel::CanResize(AWidth, AHeight);
  AHeight = HauteurControleStandard();
  return resultat;
}

void TKBPanelEdit::EnabledChanged() {
  TCustomPanel::EnabledChanged();
  Repaint();
}

void TKBPanelEdit::Paint() {
  TCustomPanel::Paint();
  TCanvas& c = Canvas();
  TRect r = Reduire(ClientRect(), 1, 1);
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(GetCouleurFondSaisie(!Enabled()));
  c.FillRect(r);
  if (!Caption().empty()) {
    c.Brush().SetStyle(bsClear);
    c.Font().Assign(Font());
    c.Font().SetColor(Enabled() ? Font().Color() : clInactiveCaptionText);
    // Together with the first inset of 1, this starts the text 3 pixels in from each side, as
    // RectangleTexte does, so an input opened there lines up with the caption.
    r = Reduire(r, 2, 1);
    const unsigned alignement = Alignment() == taRightJustify ? DT_RIGHT
                                : Alignment() == taCenter     ? DT_CENTER
                                                              : DT_LEFT;
    DrawTextW(c, Caption(), r, alignement | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  // Drawing the caption left the brush clear; the frame needs it solid again, and comes last so
  // that the background cannot cover it.
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(GetCouleurGrisFonce());
  c.FrameRect(ClientRect());
}

// --- TKBListView, TKBTrackBar ---

TKBListView::TKBListView(TComponent* AOwner) : TCustomListView(AOwner) {
  PreparerControleFenetre(this, kElementsStyleS2);
  InitialiserPoliceStandard(&Font());
  SetBounds(Left(), Top(), 100, 60);
}

TKBTrackBar::TKBTrackBar(TComponent* AOwner) : TTrackBar(AOwner) {
  PreparerControleStandard(this, kElementsStyleS2);
  InitialiserPoliceStandard(&Font());
}

}  // namespace orv
