/*
 * Gives a label the font and colours of its look, fits its size to its text and decides whether
 * its hint is worth showing. AppliquerStyle is the centre: the constructor, a change of look, the
 * mouse and, for the link looks, a font change all end there. The caption feeds the hint while
 * FHintSuitCaption holds, and HintShow then empties a hint that would repeat what is already
 * readable.
 */
#include "ui/controls/KBLabel.h"

#include "platform/vcl/MiseEnPageTexte.h"
#include "ui/controls/CurseursNommes.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/Polices.h"

namespace orv {

namespace {

constexpr int32_t kTailleStandard = 8;

}  // namespace

TKBCustomLabel::TKBCustomLabel(TComponent* AOwner) : TCustomLabel(AOwner) {
  SetTransparent(true);
  SetParentColor(false);
  SetParentFont(false);
  SetParentShowHint(false);
  SetWidth(20);
  SetShowAccelChar(false);
  AppliquerStyle(false);
  SetStyleElements({seBorder});
}

void TKBCustomLabel::AppliquerStyle(bool ASurvole) {
  if (FApplicationEnCours) return;
  FApplicationEnCours = true;
  // The destructor lowers the flag on every way out; left raised, it would block each later change
  // of look.
  struct Fin {
    bool& Drapeau;
    ~Fin() { Drapeau = false; }
  } fin{FApplicationEnCours};

  TFont& police = Font();
  switch (FLblStyle) {
    case lDefault: InitialiserPolice(&police, {}, kTailleStandard, GetCouleurTexte(Enabled())); break;
    case lHyperText: {
      // clWindowText stands for a colour nobody chose and gives way to the link colour; another
      // colour is kept, as are the size and the styles other than the underline.
      const TColor couleur = police.Color() == clWindowText ? GetCouleurLien() : police.Color();
      TFontStyles styles = police.Style();
      if (ASurvole && Enabled())
        styles.Inclure(fsUnderline);
      else
        styles.Exclure(fsUnderline);
      InitialiserPolice(&police, styles, police.Size(), couleur);
      SetCursor(crCurseurClic);
      break;
    }
    case lBaseConnaissance: {
      TFontStyles styles = police.Style();
      styles.Inclure(fsUnderline);
      InitialiserPolice(&police, styles, police.Size(), GetCouleurLien());
      // This look is underlined at all times, so the mouse shows through the grey fill, which
      // needs the label opaque while hovered.
      if (ASurvole && Enabled()) {
        SetTransparent(false);
        SetColor(GetCouleurFondGris());
      } else {
        SetTransparent(true);
      }
      SetCursor(crCurseurClic);
      break;
    }
    case LMainInformation: InitialiserPolice(&police, {fsBold}, kTailleStandard, GetCouleurTexte(Enabled())); break;
    case lDark:
      InitialiserPolice(&police, {}, kTailleStandard, GetCouleurTexte(true));
      SetColor(GetCouleurFondGris());
      break;
    case lWarning: InitialiserPolice(&police, {fsBold, fsItalic}, kTailleStandard, GetCouleurRouge(false)); break;
  }
  // A dark label is opaque on its grey band; the others let the parent show.
  if (FLblStyle != lBaseConnaissance) SetTransparent(FLblStyle != lDark);
  Canvas().SetFont(police);
  Invalidate();
}

void TKBCustomLabel::ChangeScale(int AM, int AD) {
  TCustomLabel::ChangeScale(AM, AD);
  AdjustBounds();
}

void TKBCustomLabel::FontChanged() {
  // Changes made inside AppliquerStyle come back here and stop at its flag.
  if (EstStyleLien(FLblStyle))
    AppliquerStyle(false);
  else
    TCustomLabel::FontChanged();
}

void TKBCustomLabel::MouseEnter() {
  TCustomLabel::MouseEnter();
  if (EstStyleLien(FLblStyle)) AppliquerStyle(true);
}

void TKBCustomLabel::MouseLeave() {
  TCustomLabel::MouseLeave();
  if (EstStyleLien(FLblStyle)) AppliquerStyle(false);
}

// The inherited method computes both sides, then the aligned one is put back: a top-aligned label
// 300 wide with a text of 80 by 13 becomes 300 by 13.
bool TKBCustomLabel::CanAutoSize(int& AWidth, int& AHeight) {
  const int largeur = AWidth, hauteur = AHeight;
  TCustomLabel::CanAutoSize(AWidth, AHeight);
  switch (Align()) {
    case alTop:
    case alBottom: AWidth = largeur; break;
    case alLeft:
    case alRight: AHeight = hauteur; break;
    case alClient:
      AWidth = largeur;
      AHeight = hauteur;
      break;
    case alNone: break;
  }
  return true;
}

void TKBCustomLabel::TexteModifie() {
  // The base method is called because TKBLabel::SetHint would stop the hint from following the
  // caption.
  if (FHintSuitCaption && !ComponentState().Contient(csDesigning)) TControl::SetHint(Caption());
  TCustomLabel::TexteModifie();
}

int TKBCustomLabel::HintShow(THintInfo& AHintInfo) {
  if (FHintSuitCaption && Hint() == Caption() && !ComponentState().Contient(csDesigning)) {
    TCanvas& canvas = Canvas();
    canvas.SetFont(Font());
    // The measure starts from the client width, at which a wrapping caption breaks its lines. In a
    // label 100 wide, an unwrapped caption of 140 keeps its hint; one of 80 that also fits in
    // height loses it.
    TRect mesure = ClientRect();
    // The label writes its "&" as text: it measures it so. (The platform's
    // flag that keeps wide characters from breaking changes nothing here.)
    unsigned format = DT_CALCRECT | DT_NOPREFIX;
    if (WordWrap()) format |= DT_WORDBREAK;
    DrawTextW(canvas, Caption(), mesure, format);
    if (mesure.Width() > Width()) {
      // Cut across: the hint stays.
    } else if (mesure.Height() <= Height()) {
      AHintInfo.HintStr.clear();
    } else if (mesure.Height() <= canvas.TextHeight(u"0")) {
      // One line in a label only too short: nothing is hidden.
      AHintInfo.HintStr.clear();
    }
  }
  if (OnHint) OnHint(*this, AHintInfo);
  return TCustomLabel::HintShow(AHintInfo);
}

void TKBLabel::SetLblStyle(TypeLblStyle AValue) {
  FLblStyle = AValue;
  AppliquerStyle(false);
}

void TKBLabel::SetHint(StringView AValue) {
  TControl::SetHint(AValue);
  FHintSuitCaption = false;
}

void TKBLabel::CalculerTailleAuto(TRect& ARect, int ALargeur, bool AIgnorerAlignement) {
  const bool autoSize = AutoSize();
  const TAlign align = Align();
  // AutoSize goes off first so that the width can be set without being fitted at once, and turning
  // it on again makes the label compute its size even if it was on before.
  SetAutoSize(false);
  if (AIgnorerAlignement) SetAlign(alNone);
  if ((Align() == alNone || Align() == alLeft || Align() == alRight) && ALargeur != 0) SetWidth(ALargeur);
  SetAutoSize(true);
  // Read before the alignment returns, since realigning may change the bounds again.
  ARect = ClientRect();
  if (Align() != align) SetAlign(align);
  if (!autoSize) SetAutoSize(false);
}

}  // namespace orv
