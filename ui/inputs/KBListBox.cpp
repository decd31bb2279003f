#include "ui/inputs/KBListBox.h"

#include <algorithm>

#include "platform/vcl/Forms.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "platform/vcl/Moniteurs.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/Polices.h"
#include "ui/skin/PreparationControles.h"

namespace orv {

// --- TKBListBox ---

TKBListBox::TKBListBox(TComponent* AOwner) : TCustomListBox(AOwner) {
  PreparerControleFenetre(this, TStyleElements{seBorder});
  InitialiserPoliceGras(&Font(), clWindowText);
  SetColor(GetCouleurFondSaisie(!Enabled()));
}

bool TKBListBox::EssayerDonnerFocus() { return DonnerFocus(this); }

// --- TAutoCloseListBox ---

namespace {

bool PointDans(const TRect& ARect, TPoint APoint) {
  return APoint.X >= ARect.Left && APoint.X < ARect.Right && APoint.Y >= ARect.Top && APoint.Y < ARect.Bottom;
}

// The focus back to AControle, its form activated first: the list is a
// window of its own, and a focus given inside a window that is not the
// active one only waits for that window.
void RendreFocus(TWinControl* AControle) {
  if (!AControle) return;
  for (TWinControl* p = AControle; p; p = p->Parent())
    if (auto* forme = dynamic_cast<TCustomForm*>(p)) {
      if (forme->Visible()) ActiverFenetre(*forme);
      break;
    }
  DonnerFocus(AControle);
}

}  // namespace

TAutoCloseListBox::TAutoCloseListBox(TWinControl* AOwner)
    : TKBListBox(nullptr),
      FProprietaire(AOwner),
      FVieProprietaire(AOwner ? AOwner->JetonVie() : std::weak_ptr<const bool>()) {
  SetVisible(false);
  TControlStyle style = ControlStyle();
  style.Inclure(csCaptureMouse);
  style.Inclure(csClickEvents);
  SetControlStyle(style);
  SetStyle(lbOwnerDrawFixed);
  SetExtendedSelect(false);
  // Its height is the one it opens with, whole entries or not.
  SetIntegralHeight(false);
  DefinirFenetreSurgissante({osDessus, osOmbre}, AOwner);
  // A press on the scroll bar is no pick: the bar's moves say it was touched.
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* barre = dynamic_cast<TScrollBar*>(Controls(i))) {
      barre->OnScroll = [this, suite = barre->OnScroll](TComponent& ASender, TScrollCode ACode, int& APosition) {
        FAppuiNonClient = true;
        if (suite) suite(ASender, ACode, APosition);
      };
    }
}

TAutoCloseListBox::~TAutoCloseListBox() = default;

TWinControl* TAutoCloseListBox::Proprietaire() const { return FVieProprietaire.expired() ? nullptr : FProprietaire; }

int TAutoCloseListBox::CalculerLargeur() {
  TCanvas& canvas = Canvas();
  const int h = canvas.TextHeight(u"0");
  const int n = Items().Count();
  if (n == 0) return 5 * h;
  int largeur = 0;
  for (int i = 0; i < n; ++i) largeur = std::max(largeur, canvas.TextWidth(Items().Strings(i)));
  if (n > FDropDownCount) largeur += GetSystemMetrics(SM_CXVSCROLL);
  return largeur + h;
}

void TAutoCloseListBox::Deplier(TPoint APos, const TStrings& AItems, int ARefWidth, int ARefHeight, int AItemIndex) {
  TWinControl* proprietaire = Proprietaire();
  const int d = EchelleDPI(4, DPICourant());
  const int h = Canvas().TextHeight(u"0");
  Items().Assign(AItems);

  const TPoint origine = proprietaire ? proprietaire->ClientToScreen(TPoint{0, 0}) : TPoint{0, 0};
  const int gauche = origine.X + APos.X;
  const int haut = origine.Y + APos.Y;
  const int largeur = std::max(CalculerLargeur(), ARefWidth);
  const int n = std::min(Items().Count(), FDropDownCount);
  int hauteur = d + (d + h) * n;
  const int dessous = haut + ARefHeight + 1;
  int sommet = dessous;
  // Cut to the larger room of the monitor's work area, upwards when the
  // room above is the larger; without a monitor, under the cell as asked.
  if (TMonitor* moniteur = proprietaire ? Screen().MonitorFromWindow(*proprietaire, mdNull) : nullptr) {
    const TRect zone = moniteur->WorkareaRect();
    if (zone.Bottom < dessous + hauteur) {
      hauteur = std::min(hauteur, std::max(dessous - zone.Top, zone.Bottom - dessous));
      if (zone.Bottom - dessous < dessous - zone.Top) sommet = haut - hauteur;
    }
  }

  SetItemHeight(d + h);
  // Opened again while open: shown anew, so that its window takes the
  // activation back with the focus.
  SetVisible(false);
  FRectPlacement = Rect(gauche, sommet, gauche + largeur, sommet + hauteur);
  SetVisible(true);
  SetBoundsEcran(gauche, sommet, largeur, hauteur);
  SetItemIndex(AItemIndex);
  DonnerFocus(this);
}

void TAutoCloseListBox::Fermer() {
  FComboRect = TRect{};
  if (Visible()) RendreFocus(Proprietaire());
  SetVisible(false);
  if (OnHide) OnHide(*this);
}

void TAutoCloseListBox::Accepter() {
  Fermer();
  if (OnCloseAccept) OnCloseAccept(*this);
}

void TAutoCloseListBox::DeplacerSelection(bool AVersLeBas) { SetItemIndex(ItemIndex() + (AVersLeBas ? 1 : -1)); }

void TAutoCloseListBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (Visible() && EstSurgissante()) {
    ALeft = FRectPlacement.Left;
    ATop = FRectPlacement.Top;
    AWidth = FRectPlacement.Width();
    AHeight = FRectPlacement.Height();
  }
  TKBListBox::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TAutoCloseListBox::MessagePersonnalise(unsigned AId, WPARAM AWParam, LPARAM ALParam) {
  TKBListBox::MessagePersonnalise(AId, AWParam, ALParam);
  if (AId == WM_FERMER_LISTE_AUTO && Visible()) Fermer();
}

void TAutoCloseListBox::DrawItem(int AIndex, const TRect& ARect, TOwnerDrawState AState) {
  if (FOnDrawItem) return FOnDrawItem(*this, AIndex, ARect, AState);
  TKBListBox::DrawItem(AIndex, ARect, AState);
}

void TAutoCloseListBox::DefilementListe() {
  TKBListBox::DefilementListe();
  if (Visible()) FTopIndexVu = TopIndex();
}

void TAutoCloseListBox::VisibleChanged() {
  TKBListBox::VisibleChanged();
  if (Visible()) FTopIndexVu = TopIndex();
  FEntreeChaude = -1;
}

void TAutoCloseListBox::FocusPerdu() {
  TKBListBox::FocusPerdu();
  if (!Visible() || Focused()) return;
  // The list's own scroll bar is part of the list: the keys come back to it.
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* enfant = dynamic_cast<TWinControl*>(Controls(i)); enfant && enfant->Focused()) {
      DonnerFocus(this);
      return;
    }
  TWinControl* proprietaire = Proprietaire();
  if (proprietaire) {
    const TPoint curseur = Mouse().CursorPos();
    const TPoint origine = proprietaire->ClientToScreen(TPoint{0, 0});
    // A click on the cell that opened the list is the grid's: it closes or
    // reopens the list itself.
    if (PointDans(FComboRect, TPoint{curseur.X - origine.X, curseur.Y - origine.Y})) {
      RendreFocus(proprietaire);
      return;
    }
  }
  // Closed once the focus change is over, not in its middle.
  PostMessage(*this, WM_FERMER_LISTE_AUTO, 0, 0);
}

void TAutoCloseListBox::ModeAnnule() {
  TKBListBox::ModeAnnule();
  if (Visible()) Fermer();
}

void TAutoCloseListBox::MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  if (Visible() && AButton == mbLeft) FAppuiNonClient = false;
  TKBListBox::MouseDown(AButton, AShift, AX, AY);
}

void TAutoCloseListBox::MouseUp(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  TKBListBox::MouseUp(AButton, AShift, AX, AY);
  if (!Visible() || AButton != mbLeft) return;
  if (FAppuiNonClient) {
    FAppuiNonClient = false;
    return;
  }
  // OnHide, OnCloseAccept, then OnHide again: owners rely on that order.
  Accepter();
  Fermer();
}

void TAutoCloseListBox::MouseMove(TShiftState AShift, int AX, int AY) {
  // The hot frame is the list's own hover look: the platform's (a paint of
  // the whole list at each entry crossed) only runs while the button drags
  // the selection.
  if (AShift.Contient(ssLeft))
    TKBListBox::MouseMove(AShift, AX, AY);
  else
    TControl::MouseMove(AShift, AX, AY);
  if (Visible()) DessinerSurvol(TPoint{AX, AY});
}

void TAutoCloseListBox::KeyUp(Word& AKey, TShiftState AShift) {
  TKBListBox::KeyUp(AKey, AShift);
  if (!Visible()) return;
  if (AKey == VK_RETURN) {
    AKey = 0;
    Accepter();
  } else if (AKey == VK_ESCAPE) {
    AKey = 0;
    Fermer();
  }
}

bool TAutoCloseListBox::WantSpecialKey(Word AKey) {
  return AKey == VK_RETURN || AKey == VK_ESCAPE || TKBListBox::WantSpecialKey(AKey);
}

void TAutoCloseListBox::DessinerSurvol(TPoint APoint) {
  const int chaude = ItemAtPos(APoint, true);
  if (chaude == FEntreeChaude) return;
  TCanvas& canvas = CanvasFenetre();
  canvas.Brush().SetStyle(bsSolid);
  // Only the frame shown is erased, in the input background, and only the
  // two entries are shown again: framing every entry shown cost a drawing
  // of each row at each move.
  if (FEntreeChaude >= FTopIndexVu && FEntreeChaude < Items().Count()) {
    const TRect r = ItemRect(FEntreeChaude);
    canvas.Brush().SetColor(GetCouleurFondSaisie(!Enabled()));
    canvas.FrameRect(r);
    PresenterFenetre(r);
  }
  FEntreeChaude = chaude;
  if (chaude >= 0) {
    const TRect r = ItemRect(chaude);
    canvas.Brush().SetColor(GetCouleurSelection());
    canvas.FrameRect(r);
    PresenterFenetre(r);
  }
}

void TAutoCloseListBox::Paint() {
  TKBListBox::Paint();
  // A paint empties the window's overlay: the hot frame is drawn again.
  const int chaude = FEntreeChaude;
  if (Visible() && chaude >= 0 && chaude < Items().Count()) {
    Canvas().Brush().SetStyle(bsSolid);
    Canvas().Brush().SetColor(GetCouleurSelection());
    Canvas().FrameRect(ItemRect(chaude));
  }
}

// --- TAutoCloseListBoxAbstractLinker ---

TAutoCloseListBoxAbstractLinker::TAutoCloseListBoxAbstractLinker(TWinControl* AOwner) {
  auto* liste = new TAutoCloseListBox(AOwner);
  static_cast<TComponent*>(liste)->AfterConstruction();
  FListBox.reset(liste);
}

TAutoCloseListBoxAbstractLinker::~TAutoCloseListBoxAbstractLinker() = default;

void TAutoCloseListBoxAbstractLinker::LibererListe::operator()(TAutoCloseListBox* AListe) const { Liberer(AListe); }

}  // namespace orv
