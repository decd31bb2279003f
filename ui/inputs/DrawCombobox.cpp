/*
 * Paints a one-line choice and drives a drop-down list shared with other boxes. A click goes
 * through Click to DropDown, which binds the list's events to this box and opens it; the list then
 * answers through SurAcceptation when an entry is picked and through SurFermeture when it closes.
 * FDeroule tells that the list is open for this box, so it has to follow both. Paint leaves in
 * FTextRect the room against which HintAt measures the text.
 */
#include "ui/inputs/DrawCombobox.h"

#include <algorithm>

#include "ui/drawing/DessinCanvas.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/skin/Dpi.h"

namespace orv {

namespace {
// The arrow part's faces when hot or open: fixed greys, whatever the theme.
constexpr TColor kHautFleche = 0xF8F8F8;
constexpr TColor kBasFleche = 0xE2E2E2;
constexpr TColor kCadreFleche = 0x776E6B;
constexpr TColor kTriangle = 0x4B4B4B;
constexpr uint8_t kVersLeBas = 3;
}  // namespace

// Also false while FItems is null, as it is before InitControl and after DoneControl.
bool TDrawCombobox::IndiceValide() const { return FItems && FIndiceChoisi >= 0 && FIndiceChoisi < FItems->Count(); }

String TDrawCombobox::GetItemText() const { return IndiceValide() ? FItems->Strings(FIndiceChoisi) : String(); }

void TDrawCombobox::InitControl() { FItems = std::make_unique<TStringList>(); }

void TDrawCombobox::DoneControl() {
  // The list outlives its boxes: left open with handlers bound to this box, it
  // would call into a freed object when it closes.
  if (FDeroule && FListe) {
    // The handlers go before Hide, so that closing the list cannot call SurFermeture, which draws,
    // on a box being torn down.
    FListe->SetOnCloseAccept(nullptr);
    FListe->SetOnHide(nullptr);
    FListe->SetOnDrawItem(nullptr);
    FListe->Hide();
  }
  FDeroule = false;
  FItems.reset();
}

void TDrawCombobox::MeasureText() {
  if (TCanvas* c = GetDrawingCanvas()) c->Font().SetStyle(TFontStyles{fsBold});
}

int TDrawCombobox::GetHeight() {
  ApplyFontAndColors();
  return FCharSize.cy + 2 * AdapterALaPolice(Zoom(2));
}

// A square for the arrow plus the characters, two at least: a height of 20 with 15 characters of 7
// gives 125.
int TDrawCombobox::GetPreferredWidth() { return GetHeight() + std::max(2, FNbCaracteres) * FCharSize.cx; }

void TDrawCombobox::Paint() {
  TCanvas& c = *GetDrawingCanvas();
  const TRect r = GetBoundsRect();
  const bool actif = FEtats.Contient(dcsHot) || FDeroule;
  MeasureText();
  c.Pen().SetWidth(1);
  c.Pen().SetColor(actif ? GetCouleurSelection() : GetCouleurGrisFonce());
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(GetCouleurFondSaisie());
  c.Rectangle(r);
  c.Brush().SetStyle(bsClear);
  const int marge = (r.Height() - FCharSize.cy) / 2;
  const TRect t = Rect(r.Left + marge, r.Top + marge, r.Right - marge, r.Bottom - marge);
  FTextRect = t;
  if (IndiceValide()) {
    c.Font().SetColor(GetCouleurTexte(FEnabled));
    if (FOnDrawItem)
      FOnDrawItem(*this, false, c, FIndiceChoisi, t);
    else
      DessinerTexteDansRect(c, t, FItems->Strings(FIndiceChoisi), atGauche, TFontStyles{fsBold},
                            TypeOptionsTexte{otUneLigne, otSansPointsSuspension}, clNone);
  }
  TRect a = t;
  // The arrow part comes out square inside the margin: in a box 120 by 24 with a margin of 4, it
  // runs from 4 + 96 = 100 to 116, 16 wide and 16 high.
  a.Left += r.Width() - r.Height();
  c.Brush().SetStyle(bsSolid);
  if (actif) {
    const int milieu = a.Top + a.Height() / 2;
    c.Brush().SetColor(kHautFleche);
    c.FillRect(Rect(a.Left, a.Top, a.Right, milieu));
    c.Brush().SetColor(kBasFleche);
    c.FillRect(Rect(a.Left, milieu, a.Right, a.Bottom));
    c.Brush().SetColor(kCadreFleche);
    c.FrameRect(a);
  } else {
    c.Brush().SetColor(GetCouleurFondSaisie());
    c.FillRect(a);
  }
  const int taille = r.Height() / 3;
  const int stylo = c.Pen().Width();
  const int x = a.Left + (a.Width() - taille) / 2 - stylo;
  const int y = a.Top + (a.Height() - taille) / 2 + stylo;
  DessinerTriangle(c, x, y, taille, kVersLeBas, kTriangle, kTriangle);
  // The text was drawn over the full width and the arrow then covered its end; the room counted
  // for it stops at the triangle.
  FTextRect.Right = x;
}

void TDrawCombobox::DropDown() {
  ApplyFontAndColors();
  FDeroule = true;
  if (!FListe) {
    FDeroule = false;
    return;
  }
  // Bound anew at each opening, since the list may still hold another box's handlers; the null
  // below clears a drawing handler for the same reason.
  FListe->SetOnCloseAccept([this](TComponent&) { SurAcceptation(); });
  FListe->SetOnHide([this](TComponent&) { SurFermeture(); });
  FListe->SetComboRect(GetBoundsRect());
  if (FOnDrawItem)
    FListe->SetOnDrawItem([this](TComponent&, int AIndex, const TRect& ARect, TOwnerDrawState) {
      FOnDrawItem(*this, true, FListe->GetCanvas(), AIndex, ARect);
    });
  else
    FListe->SetOnDrawItem(nullptr);
  if (TCanvas* c = GetDrawingCanvas()) FListe->GetFont().SetSize(c->Font().Size());
  TPoint position = GetPosition();
  if (FOnGetDropDownPos) FOnGetDropDownPos(*this, position);
  FListe->DropDown(position, *FItems, GetWidth(), GetHeight(), FIndiceChoisi);
}

void TDrawCombobox::SurAcceptation() {
  FDeroule = false;
  // Stored before FOnChange, whose handler can thus read the new choice from the box.
  FIndiceChoisi = FListe->GetItemIndex();
  if (FOnChange) FOnChange(*this, FIndiceChoisi);
  Redraw();
}

void TDrawCombobox::SurFermeture() {
  FDeroule = false;
  FDown = false;
  DrawOn(false, FCharSize);
}

void TDrawCombobox::MouseDown(TShiftState AShift, int AX, int AY) {
  TDrawControl::MouseDown(AShift, AX, AY);
  if (FDeroule && FListe) {
    FListe->Hide();
    // Cleared after the base has handled the press, so that the Click ending it does not reopen
    // the list.
    FDown = false;
  }
}

String TDrawCombobox::HintAt(int, int) {
  const String texte = GetItemText();
  if (texte.empty()) return FHint;
  TCanvas* c = GetDrawingCanvas();
  if (!c) return FHint;
  ApplyFontAndColors();
  MeasureText();
  if (c->TextWidth(texte) <= FTextRect.Width()) return FHint;
  return FHint.empty() ? texte : FHint + u"\r\n" + texte;
}

void TDrawCombobox::Click() {
  if (!GetEnabled()) return;
  const FinAppui fin{*this};
  if (FDown) DropDown();
}

}  // namespace orv
