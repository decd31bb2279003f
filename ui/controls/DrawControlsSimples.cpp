/*
 * Implements the simple drawn controls: picture, button, value box, click zone, check box and
 * radio button. They paint on the canvas GetDrawingCanvas gives them, and their size methods
 * compute from the zoom, the font and the picture's size. Paint picks the look from the enabled,
 * pressed, checked and hot states, and in most controls records where text and picture went in
 * FTextRect and FPictureRect. The Click methods act only on an enabled control that is pressed,
 * and change the checked state before calling the handler.
 */
#include "ui/controls/DrawControlsSimples.h"

#include <algorithm>
#include <cmath>

#include "foundation/time/FormatsDate.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/win/Ressources.h"
#include "ui/controls/ContenuBouton.h"
#include "ui/drawing/DessinGdiPlus.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/skin/Dpi.h"

namespace orv {

namespace {
// The glyph of the plus sign.
constexpr TypeCodeChar kGlyphePlus = 0xF141;

TypeInfoChar PictoSimple(TypeCodeChar ACode) { return TypeInfoChar::CreateBasic(ACode, clNone, efsNormal, rNormal); }
}  // namespace

// Picture or pictogram.

void TDrawPictoClass::SetTaillePicto(int AHauteur, int ALargeur) {
  FHeight = AHauteur;
  // A width of 0 asks for a square: (16, 0) gives 16 by 16.
  FWidth = ALargeur != 0 ? ALargeur : AHauteur;
  FPictoWidth = FWidth;
  FPictoHeight = AHauteur;
  Redraw();
}

// Changes the picture's size only: FHeight and FWidth stay as they are, and no redraw is asked
// for.
void TDrawPictoClass::SetDimensionsPicto(int ATaille) {
  FPictoWidth = ATaille;
  FPictoHeight = ATaille;
}

void TDrawPictoClass::SetPictoCode(TypeCodeChar ACode, int AHauteur, int ALargeur) {
  FPicto = PictoSimple(ACode);
  SetTaillePicto(AHauteur, ALargeur);
}

void TDrawPictoClass::SetPicto(const TypeInfoChar& AInfo, int AHauteur, int ALargeur) {
  FPicto = AInfo;
  SetTaillePicto(AHauteur, ALargeur);
}

void TDrawPictoClass::SetPictos(const TypeInfoChar& AInfo, const TypeInfoChar& AInfoBas, int AHauteur, int ALargeur) {
  FPicto = AInfo;
  FPictoDown = AInfoBas;
  SetTaillePicto(AHauteur, ALargeur);
}

void TDrawPictoClass::ChargerImage(StringView AName) {
  FImage = std::make_unique<TKBPngImage>();
  // A loaded picture takes the place of both pictograms, so they are cleared before the load.
  FPicto.Reset();
  FPictoDown.Reset();
  try {
    FImage->LoadFromResourceNameNoDPI(AName);
  } catch (const EResNotFound&) {
    TGestionPngImage::GenericPngLoadFromRessError(FImage.get(), 16);
    return;
  }
  // A six-state picture is a strip of equal images side by side, so one state is a sixth of the
  // width: 96 pixels give 16 before the font scaling.
  FPictoWidth = AdapterALaPolice(FSixEtats ? FImage->Width() / 6 : FImage->Width());
  FPictoHeight = AdapterALaPolice(FImage->Height());
}

void TDrawPictoClass::DoneControl() { FImage.reset(); }

void TDrawImage::Paint() {
  TCanvas& canvas = *GetDrawingCanvas();
  // A loaded picture wins over a pictogram and is drawn at the control's position, without being
  // centred in its bounds.
  if (FImage) {
    canvas.Draw(FPosition.X, FPosition.Y, *FImage);
    return;
  }
  if (!FPicto.Initialized()) return;
  if (FColors.FFontColor != clNone) canvas.Font().SetColor(FColors.FFontColor);
  FPictureRect = DessinerPictoDansRect(canvas, GetBoundsRect(), FPicto, 2);
}

int TDrawImage::GetHeight() {
  if (FImage) return AdapterALaPolice(Zoom(FImage->Height()));
  if (FPicto.Initialized()) return Zoom(FHeight);
  return 0;
}

int TDrawImage::GetPreferredWidth() { return Zoom(AdapterALaPolice(FPictoWidth)); }

// Button.

EnumFBITypeImage EtatImageBouton(bool AEnabled, bool ADown, bool AChecked, bool AHot) {
  // The tests run by priority: disabled hides everything else, and pressed comes before checked
  // and hot. A checked button therefore shows FBITI_Down both when pressed and at rest, and
  // FBITI_DownMouseOn only when hovered.
  if (!AEnabled) return FBITI_Disabled;
  if (ADown) return AChecked ? FBITI_Down : FBITI_Click;
  if (AChecked) return AHot ? FBITI_DownMouseOn : FBITI_Down;
  return AHot ? FBITI_MouseOn : FBITI_Normal;
}

EnumFBITypeImage TDrawButton::EtatCourant() {
  return EtatImageBouton(GetEnabled(), FDown || FForcedDown, FChecked, FEtats.Contient(dcsHot));
}

void TDrawButton::InitControl() {
  FAvecCadre = true;
  FEspacement = 2;
  FAlignTexte = 2;
  FAlignPicto = 2;
}

void TDrawButton::DoneControl() {
  for (auto& image : FStateImages) image.reset();
  TDrawPictoClass::DoneControl();
}

void TDrawButton::SetSignePlus(bool AValue) {
  FSignePlus = AValue;
  // Paint leaves this pictogram out while the sign is on, but GetHeight looks at FPicto to choose
  // the picture's height over the text's.
  if (AValue) FPicto = PictoSimple(kGlyphePlus);
}

void TDrawButton::SetCaption(StringView AValue) {
  // A caption brings the frame back; clearing the caption leaves the frame setting alone.
  if (!AValue.empty()) FAvecCadre = true;
  TDrawPictoClass::SetCaption(AValue);
}

void TDrawButton::MeasureText() {
  TCanvas* canvas = GetDrawingCanvas();
  // Without a canvas or a caption the extent falls back to one character's size, so no stale
  // measure is kept.
  FTextExtent = canvas && !FCaption.empty() ? canvas->TextExtent(FCaption) : FCharSize;
}

int TDrawButton::GetPreferredWidth() {
  if (GetDrawingCanvas()) ApplyFontAndColors();
  int largeur = Zoom(FPictoWidth);
  // The text's height serves as the padding around it: a 16 pixel picture with a 50 by 13 caption
  // gives 16 + 50 + 13 = 79.
  if (!FCaption.empty()) largeur += FTextExtent.cx + FTextExtent.cy;
  return largeur;
}

int TDrawButton::GetWidth() {
  if (FAutoSize) return GetPreferredWidth();
  // A fixed width is only an upper limit: the button never gets wider than its content needs.
  return std::min(TDrawPictoClass::GetWidth(), GetPreferredWidth());
}

int TDrawButton::GetHeight() {
  if (FPicto.Initialized() || FPictoDown.Initialized()) return Zoom(FPictoHeight);
  return FCharSize.cy + 2 * AdapterALaPolice(Zoom(2));
}

void TDrawButton::Paint() {
  TCanvas& canvas = *GetDrawingCanvas();
  const EnumFBITypeImage etat = EtatCourant();
  // Must come before the content is built, which takes the picture of this state from
  // FStateImages.
  if (FImage) TGestionPngImage::AddOrUpdateState(FStateImages, FImage.get(), etat);
  ApplyFontAndColors();
  if (FRemplirCellule) MeasureText();
  // A size never set is taken from the character height, and stays in the fields for later
  // measures.
  if (FPictoHeight == 0) FPictoHeight = FCharSize.cy;
  if (FPictoWidth == 0) FPictoWidth = FPictoHeight;
  TRect r = GetBoundsRect();

  TColor couleur = canvas.Brush().Color();

  // Drawn before the pictogram's colour is chosen, because a pressed button reads the brush again
  // after this call.
  DessinerFondBouton6Etats(canvas, r, etat, FAvecCadre, FCaption.empty(), clNone, clNone, clNone);
  TypeInfoChar picto;
  const bool avecPicto = FPicto.Initialized() && !FSignePlus;
  if (avecPicto) {
    // Works on a copy, so the pressed variant and the colours filled in below do not alter the
    // control's own pictogram.
    picto = FPicto;
    // Pressed, the pictogram lies on the face; otherwise on the client colour.
    const bool enfonce = etat == FBITI_Click || etat == FBITI_Down || etat == FBITI_DownMouseOn;
    if (enfonce && FPictoDown.Initialized()) picto = FPictoDown;
    couleur = enfonce ? canvas.Brush().Color() : FColors.FClientColor;
    // A pictogram's own colour wins; the control's font colour only fills in when it has none.
    if (picto.FontColor == clNone && FColors.FFontColor != clNone) picto.FontColor = FColors.FFontColor;
    TypeInfoSuperposition& signe = picto.InfoSuperposition;
    if (signe.Superposition == fsNone && signe.SuperposText.empty()) signe.SuperposClr = fcBaseColor;
  }
  r.Left += 1;
  r.Right -= 1;

  TContenuBouton contenu;
  contenu.Caption = FCaption;
  contenu.Picto = avecPicto ? &picto : nullptr;
  contenu.Image = FImage ? FStateImages[etat].get() : nullptr;
  contenu.SignePlus = FSignePlus;
  contenu.TaillePlus = TSize{Zoom(FPictoWidth), Zoom(FPictoHeight)};
  contenu.Espacement = std::max(2, AdapterAuDPIEcran(FEspacement));
  contenu.TextExtent = FTextExtent;
  contenu.Couleur = couleur;
  contenu.Layout = FLayout;
  contenu.AlignTexte = FAlignTexte;
  contenu.AlignImage = FAlignPicto;
  contenu.ImageAGauche = FPictoAGauche;
  const TRectsContenuBouton rects = DessinerContenuBouton(canvas, r, contenu);
  FTextRect = rects.Texte;
  FPictureRect = rects.Image;
}

void TDrawButton::Click() {
  if (!GetEnabled() || !FDown) return;
  // Held until the method returns, so its destructor runs after the handler and the menu, on an
  // exception too.
  const FinAppui fin{*this};
  if (FOnClick) FOnClick(*this);
  if (FMenu) {
    const TPoint p = PointMenu();
    DropDownMenu(p.X, p.Y);
  }
}

// Value box.

void TDrawEdit::InitControl() {
  FAlignement = 0;
  FMarge = 2;
  FFormat = 0;
}

// The lower bounds keep text off the frame even with a margin of 0: 2 pixels at the sides, 1 above
// and below.
int TDrawEdit::MargeH() { return std::max(2, AdapterAuDPIEcran(FMarge)); }
int TDrawEdit::MargeV() { return std::max(1, AdapterAuDPIEcran(FMarge)); }

int TDrawEdit::GetHeight() {
  ApplyFontAndColors();
  return 2 * MargeV() + FCharSize.cy;
}

int TDrawEdit::GetPreferredWidth() {
  ApplyFontAndColors();
  int largeur = std::max(FNbCaracteres, 2) * FCharSize.cx + 2 * MargeH();
  // Adds a square as high as the text plus half a side margin. With 7 by 13 characters, 5 of them
  // and margins of 2, the box is 39 wide, and 39 + 17 + 1 - 4 = 53 with a pictogram.
  if (FPicto.Initialized()) largeur += GetHeight() + MargeH() / 2 - 2 * MargeV();
  return largeur;
}

String TDrawEdit::FormaterValeur(double AValeur) {
  // Truncates towards zero without rounding: 2.9 gives 2 and -2.9 gives -2.
  if (FFormat == 2) return Format(u"%d", {static_cast<int64_t>(std::trunc(AValeur))});
  // Builds the pattern first: 2 decimals give "%.2f", and 3.5 then comes out as "3,50" with the
  // French settings.
  const String motif = Format(u"%%.%df", {FDecimales});
  return Format(motif, {AValeur}, TFormatSettings::Francais());
}

String TDrawEdit::TexteAffiche() {
  switch (FFormat) {
    case 1:
    case 2: return FormaterValeur(FValeur);
    case 3: return FormaterValeur(FValeur) + u" " + FTexte;
    case 4: return FormaterHeureSelonLocale(FValeur, {});
    case 5: return FormaterDureeEnHeures(FValeur, {});
    case 6: {
      // Zero or less stands for no date and shows an empty box.
      if (FValeur <= 0) return String();
      String affichage, masque, vide;
      CalculerFormatsSaisieDate(affichage, masque, vide);
      return FormatDateTime(affichage, FValeur, TFormatSettings::Francais());
    }
    default: return FTexte;
  }
}

void TDrawEdit::Paint() {
  TCanvas& canvas = *GetDrawingCanvas();
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetColor(FEtats.Contient(dcsHot) ? GetCouleurSelection() : GetCouleurGrisFonce());
  canvas.Brush().SetStyle(bsSolid);
  // The box keeps the enabled look: only its text greys out.
  canvas.Brush().SetColor(GetCouleurFondSaisie(false));
  TRect r = GetBoundsRect();
  canvas.Rectangle(r);
  // From here on r is the inside of the box, without the margins; the pictogram may narrow it
  // further.
  r = Rect(r.Left + MargeH(), r.Top + MargeV(), r.Right - MargeH(), r.Bottom - MargeV());

  const String texte = TexteAffiche();
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().SetColor(GetCouleurTexte(GetEnabled()));
  if (FPicto.Initialized()) {
    // Takes back part of the vertical margin so the pictogram can be taller than the text; its top
    // edge lies one pixel inside the box.
    const TRect zone = Rect(r.Left, r.Top - (MargeV() - 1), r.Right, r.Bottom + 1);
    const TRect picto = DessinerPictoDansRect(canvas, zone, FPicto, 1);
    FPictureRect = picto;
    // The text ends half a margin before the pictogram, so a right-aligned value does not run
    // under it.
    r.Right = picto.Left - MargeH() / 2;
  }
  TFontStyles style = canvas.Font().Style();
  // Set after the pictogram is drawn, so that bold applies to the value only.
  style.Inclure(fsBold);
  canvas.Font().SetStyle(style);
  const TypeAlignementTexte alignement = FAlignement == 1 ? atDroite : FAlignement == 2 ? atCentre : atGauche;
  FTextRect = r;
  DessinerTexteCentreDansRect(canvas, r, texte, alignement, TypeOptionsTexte{otUneLigne, otSansPointsSuspension},
                              clNone);
}

// Clickable zone.

void TTransparentZoneClick::Placer(int AX, int AY, int AW, int AH) {
  // Placing a hidden zone also shows it again.
  SetVisible(true);
  FWidth = AW;
  FHeight = AH;
  SetPosition(TPoint{AX, AY});
}

void TTransparentZoneClick::PlacerRect(const TRect& AR) { Placer(AR.Left, AR.Top, AR.Width(), AR.Height()); }

// Check box and radio button.

void TDrawCBRB::MeasureText() {
  TCanvas* canvas = GetDrawingCanvas();
  if (!canvas) return;
  // Paint draws the caption in this same style; measuring in another would give a wrong width.
  canvas->Font().SetStyle(FFontStyle);
  FTextExtent = canvas->TextExtent(FCaption);
}

int TDrawCBRB::GetPreferredWidth() {
  ApplyFontAndColors();
  const int hauteur = GetHeight();
  // The second height is room for the gap between mark and caption: a height of 11 and a 40 pixel
  // caption give 62.
  return FCaption.empty() ? hauteur : 2 * hauteur + FTextExtent.cx;
}

void TDrawCBRB::Paint() {
  TCanvas& canvas = *GetDrawingCanvas();
  const int cote = GetHeight();
  const bool survol = FEtats.Contient(dcsHot);
  TEtatDessinCoche etat;
  etat.Coche = FChecked != 0;
  // Value 2 is the grey state and counts as checked too, since it is not 0.
  etat.Grise = FChecked == 2;
  etat.Actif = GetEnabled();
  etat.Survol = survol;
  PaintMark(Rect(FPosition.X, FPosition.Y, FPosition.X + cote, FPosition.Y + cote), etat);
  if (FCaption.empty()) return;

  ApplyFontAndColors();
  TRect texte = GetBoundsRect();
  // The gap is a third of the character height: 13 gives 4, so the caption starts 15 pixels in
  // after an 11 pixel mark.
  texte.Left += cote + FCharSize.cy / 3;
  FTextRect = texte;
  // The hot look only refreshes the mark over the caption already drawn.
  if (survol && FColors.FBackgroundColor == 0) return;
  // A font colour set on the control is kept even when disabled; only the default one greys out.
  if (!GetEnabled() && FColors.FFontColor == clNone) canvas.Font().SetColor(GetCouleurTexte(false));
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().SetStyle(FFontStyle);
  DessinerTexteCentreDansRect(canvas, texte, FCaption, atGauche, TypeOptionsTexte{otUneLigne}, clNone);
}

void TDrawCheckbox::PaintMark(const TRect& ARect, const TEtatDessinCoche& AEtat) {
  TCanvas& canvas = *GetDrawingCanvas();
  const std::unique_ptr<TGPGraphics> g = CreerGraphicsGdiPlus(canvas);
  TEtatDessinCoche etat = AEtat;
  etat.Genre = 0;
  DessinerCaseACocher(*g, canvas, ARect, etat);
}

int TDrawCheckbox::GetHeight() { return AdapterALaPolice(Zoom(11)); }

void TDrawCheckbox::Click() {
  if (!GetEnabled() || !FDown) return;
  const FinAppui fin{*this, true};
  // Both 1 and 2 go to 0, so a click leaves the grey state but never sets it.
  SetChecked(FChecked == 0 ? 1 : 0);
  if (FOnClick) FOnClick(*this);
}

void TDrawRadioButton::PaintMark(const TRect& ARect, const TEtatDessinCoche& AEtat) {
  TCanvas& canvas = *GetDrawingCanvas();
  const std::unique_ptr<TGPGraphics> g = CreerGraphicsGdiPlus(canvas);
  TEtatDessinCoche etat = AEtat;
  etat.Genre = 1;
  TPen plume;
  // The pen is put back after the drawing because the canvas is shared with what is painted next.
  plume.Assign(canvas.Pen());
  DessinerBoutonRadio(*g, canvas, ARect, etat);
  canvas.Pen().Assign(plume);
}

int TDrawRadioButton::GetHeight() { return AdapterALaPolice(Zoom(13)); }

void TDrawRadioButton::Click() {
  if (!GetEnabled() || !FDown) return;
  const FinAppui fin{*this, true};
  // A click only ever checks: clicking a button already checked leaves it so, and still calls the
  // handlers.
  SetChecked(1);
  if (FOnClick) FOnClick(*this);
}

void TDrawRadioButton::SetChecked(uint8_t AValue) {
  FChecked = AValue;
  // A handler replaces the redraw, so whoever sets FOnChecked must see to the repainting.
  if (FOnChecked)
    FOnChecked(*this);
  else
    Redraw();
}

void TDrawRadioButton::SetGroupe(int AGroupe) {
  FGroupe = AGroupe;
  // Applies the unchanged value again so that FOnChecked runs with the new group already in place.
  SetChecked(FChecked);
}

}  // namespace orv
