/*
 * Paints a strip of zones and lets the mouse select them singly, by toggling or by dragging over a
 * range. Paint computes the total and the number captions, lays the zones out according to FMode
 * (widths proportional to values in 0, a fixed width in 1, equal widths otherwise), then draws
 * them. The rectangles it stores in FZones serve ZoneEn, on which the mouse, cursor and hint
 * methods depend. FZoneAppuyee and FZoneSurvolee carry a press and a drag from MouseDown through
 * MouseMove to MouseUp. An optional attached control, FControleAnnexe, is placed after the
 * equal-width zones and receives the mouse events that fall on it.
 */
#include "ui/controls/DrawZoneRects.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/Format.h"
#include "platform/rtl/FormatFloat.h"
#include "ui/controls/ContenuBouton.h"
#include "ui/drawing/DessinCanvas.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/skin/Dpi.h"

namespace orv {

namespace {
// The hexadecimal colours are in TColor's order, blue then green then red: 0x000080 is a dark red.
constexpr TColor kBordure = 0x4B4B4B;
constexpr TColor kJourNonChoisi = 0x776E6B;
constexpr TColor kFerie = 0x000080;
constexpr TColor kCadreSelection = 0xE47501;  // RGB(1, 117, 228)
constexpr uint8_t kVersLaDroite = 2;

bool DansRectZone(const TRect& AR, int AX, int AY) {
  return AX >= AR.Left && AX < AR.Right && AY >= AR.Top && AY < AR.Bottom;
}

TRect Reunion(const TRect& AA, const TRect& AB) {
  return Rect(std::min(AA.Left, AB.Left), std::min(AA.Top, AB.Top), std::max(AA.Right, AB.Right),
              std::max(AA.Bottom, AB.Bottom));
}
}  // namespace

// Writes a whole number without decimals and any other with as many significant digits as its
// integer part has characters, plus ADecimales. For 12.34 and 1 decimal that is 2 + 1 = 3 digits.
// A minus sign counts as a character, so a negative number may get one digit more.
String FormaterNombre(double AX, int ADecimales) {
  const double entier = std::trunc(AX);
  // Beyond what an integer holds the general form writes it as well.
  if (!std::isfinite(AX) || std::fabs(entier) >= 1e18)
    return FloatToStrF(AX, ffGeneral, 15, 0, TFormatSettings::Francais());
  const String texteEntier = IntToStr(static_cast<int64_t>(entier));
  if (AX == entier) return texteEntier;
  // Clamped because the integer part alone may already have 18 digits.
  const int precision = std::clamp(static_cast<int>(texteEntier.size()) + ADecimales, 1, 18);
  return FloatToStrF(AX, ffGeneral, precision, 0, TFormatSettings::Francais());
}

void TDrawZoneRects::InitControl() {
  FRemplirCellule = true;
  FAutoSize = true;
  FZoneSurvolee = -1;
  FZoneAppuyee = -1;
  SetColors(TCtrlColors::CreateMulti(clNone, GetCouleurFond(), kBordure, 0));
}

void TDrawZoneRects::DoneControl() { FControleAnnexe.reset(); }

// Absolute values, so that a negative value still takes its share of the width and cannot cancel a
// positive one.
void TDrawZoneRects::CalculerTotal() {
  FTotal = 0;
  for (const TZoneRect& z : FZones) FTotal += std::fabs(z.FValue);
}

// Needs an up-to-date FTotal. With a total above 0 the caption is a percentage, 1 out of 8 giving
// 12.5 in the French format; the sign of the value is kept. With no total it is the zone's
// displayed number, and that only when FAfficherNumCaption is set.
void TDrawZoneRects::CalculerNumCaptions() {
  if (FTotal > 0 || FAfficherNumCaption) {
    for (TZoneRect& z : FZones) {
      if (FTotal > 0)
        z.FNumCaption = FormaterNombre(z.FValue * 100 / FTotal, 1) + u"%";
      else
        z.FNumCaption = IntToStr(z.FNumeroAffiche);
    }
  }
  // Paint computes the captions again only when this is raised, so whoever changes the values must
  // raise it.
  FRecalculerNumCaption = false;
}

// An index matching no zone, such as -1, clears the whole selection. Neither redraws nor tells the
// owner.
void TDrawZoneRects::SelectionnerSeule(int AI) {
  for (size_t i = 0; i < FZones.size(); ++i) {
    if (static_cast<int>(i) == AI)
      FZones[i].FStates.Inclure(zsSelected);
    else
      FZones[i].FStates.Exclure(zsSelected);
  }
}

int TDrawZoneRects::ZoneEn(int AX, int AY) const {
  for (size_t i = 0; i < FZones.size(); ++i) {
    const TZoneRect& z = FZones[i];
    if (!DansRectZone(z.FRect, AX, AY)) continue;
    // The search ends at the first zone containing the point, even a disabled or invisible one.
    // Where two zones overlap by a pixel, the one on the left is found.
    if (z.FStates.Contient(zsDisabled) || z.FStates.Contient(zsInvisible)) return -1;
    return static_cast<int>(i);
  }
  return -1;
}

// Two nested outlines, coloured outside and white inside, drawn with a clear brush so that the
// zones under them stay visible. The next DrawOn paints over them.
void TDrawZoneRects::DessinerCadreSelection(const TRect& AR) {
  TCanvas* c = GetDrawingCanvas();
  if (!c) return;
  c->Pen().SetWidth(1);
  c->Brush().SetStyle(bsClear);
  c->Pen().SetColor(kCadreSelection);
  c->Rectangle(AR);
  c->Pen().SetColor(clWhite);
  c->Rectangle(Rect(AR.Left + 1, AR.Top + 1, AR.Right - 1, AR.Bottom - 1));
  c->Brush().SetStyle(bsSolid);
}

void TDrawZoneRects::CadrerZone(int AI, TColor ACouleur) {
  TCanvas* c = GetDrawingCanvas();
  // MouseMove passes -1 when no zone is hovered, which must draw nothing.
  if (!c || AI < 0 || AI >= static_cast<int>(FZones.size())) return;
  c->Pen().SetWidth(1);
  c->Pen().SetColor(ACouleur);
  c->Brush().SetStyle(bsClear);
  c->Rectangle(FZones[static_cast<size_t>(AI)].FRect);
  c->Brush().SetStyle(bsSolid);
}

int TDrawZoneRects::GetHeight() {
  ApplyFontAndColors();
  return 2 * AdapterALaPolice(Zoom(2)) + FCharSize.cy;
}

int TDrawZoneRects::GetWidth() {
  const int l = TDrawControl::GetWidth();
  // In mode 1 FLargeurMax is set by Paint to what the zones need, so the control gets no wider
  // than them.
  return FLargeurMax > 0 ? std::min(l, FLargeurMax) : l;
}

// A maximum width wins over a set width, and the zones count only without either. Modes 0 and 3
// reckon at least three zones: two zones with a text height of 16 ask for 3 * 16 * 5 = 240 in mode
// 0 and 96 in mode 3.
int TDrawZoneRects::GetPreferredWidth() {
  if (FLargeurMax > 0) return Zoom(AdapterALaPolice(FLargeurMax));
  if (FWidth != 0) return Zoom(AdapterALaPolice(FWidth));
  const int c = static_cast<int>(FZones.size());
  const int hc = FCharSize.cy;
  switch (FMode) {
    case 0: return std::max(3, c) * hc * 5;
    case 1: return FLargeurZone * c;
    case 3: return std::max(3, c) * hc * 2;
    default: return c * hc;
  }
}

// Outside mode 3 a zone simply has its own colour. In mode 3 the state decides first, then the
// alternation by index when the two alternating colours differ; when they are equal, a selected
// zone uses its own colour, with 0 meaning none set.
TColor TDrawZoneRects::CouleurZone(size_t AI) const {
  const TZoneRect& z = FZones[AI];
  if (FMode != 3) return z.FColor;
  if (z.FStates.Contient(zsDisabled) || z.FStates.Contient(zsFerie)) return FCouleurInactive;
  const bool choisie = z.FStates.Contient(zsSelected);
  if (FCouleurPaire != FCouleurImpaire) {
    const TColor c = AI % 2 == 0 ? FCouleurPaire : FCouleurImpaire;
    return choisie ? c : ModulerLuminositeSaturation(true, c, 41, 83);
  }
  if (choisie) return z.FColor != 0 ? z.FColor : FCouleurPaire;
  return kJourNonChoisi;
}

void TDrawZoneRects::DessinerZone(TCanvas& AC, const TZoneRect& AZ, TColor ACouleur) {
  if (AZ.FBrushStyle == bsClear) return;
  AC.Pen().SetColor(FColors.FBorderColor);
  AC.Brush().SetStyle(bsSolid);
  AC.Brush().SetColor(ACouleur);
  AC.Rectangle(AZ.FRect);
  // A hatched zone is drawn twice, the solid colour first and the hatching over it.
  if (AZ.FBrushStyle != bsSolid) {
    AC.Brush().SetStyle(AZ.FBrushStyle);
    AC.Brush().SetColor(AZ.FHatchColor);
    AC.Rectangle(AZ.FRect);
    AC.Brush().SetStyle(bsSolid);
  }
}

// One kind of content is drawn, in this order: the caption with its pictogram, the pictogram
// alone, then the number caption if it is to be shown. Only modes 0 and 3 draw the number.
void TDrawZoneRects::DessinerContenuZone(TCanvas& AC, const TZoneRect& AZ) {
  const TRect& f = AZ.FRect;
  const int chiffre = FCharSize.cx;
  const int marge = AdapterAuDPIEcran(2);
  TContenuBouton contenu;
  contenu.Espacement = marge;
  contenu.Layout = FLayout;
  contenu.AlignTexte = static_cast<uint8_t>(AZ.FTxtHAlign);
  contenu.AlignImage = static_cast<uint8_t>(AZ.FPicHAlign);
  // Paint has just set the brush to the zone's colour; it is read here before the brush is made
  // clear for the text.
  contenu.Couleur = AC.Brush().Color();
  AC.Brush().SetStyle(bsClear);
  if (!AZ.FCaption.empty()) {
    contenu.Caption = AZ.FCaption;
    contenu.TextExtent = AC.TextExtent(AZ.FCaption);
    if (AZ.FPiktFont.Initialized()) contenu.Picto = &AZ.FPiktFont;
    DessinerContenuBouton(AC, f, contenu);
  } else if (AZ.FPiktFont.Initialized()) {
    contenu.Picto = &AZ.FPiktFont;
    const int l = f.Width() - 2;
    const int h = f.Height() - 2;
    // One pixel inside the zone, then the margin on both sides: a zone from 0 to 20 with a margin
    // of 2 leaves 3 to 17.
    TRect r = Rect(f.Left + (f.Width() - l) / 2, f.Top + (f.Height() - h) / 2, 0, 0);
    r.Right = r.Left + l - marge;
    r.Bottom = r.Top + h;
    r.Left += marge;
    DessinerContenuBouton(AC, r, contenu);
  } else if (FAfficherNumCaption && !AZ.FNumCaption.empty()) {
    if (FMode == 0) {
      // A percentage is left out rather than cut when the zone is narrower than four characters.
      if (f.Width() >= 4 * chiffre) {
        contenu.Caption = AZ.FNumCaption;
        contenu.TextExtent = AC.TextExtent(AZ.FNumCaption);
        DessinerContenuBouton(AC, Rect(f.Left + marge, f.Top, f.Right - marge, f.Bottom), contenu);
      }
    } else if (FMode == 3) {
      if (AZ.FStates.Contient(zsFerie)) {
        AC.Font().SetColor(kFerie);
        AC.Font().SetStyle(TFontStyles{fsBold});
        DessinerTexteCentreDansRect(AC, f, u"F", atCentre, TypeOptionsTexte{otUneLigne}, clNone);
      } else if (f.Width() < 2 * chiffre) {
        // Too narrow for two digits, the zone shows the last one: 12 becomes 2. The test above
        // ensures that the caption is not empty.
        DessinerTexteCentreDansRect(AC, f, StringView(AZ.FNumCaption).substr(AZ.FNumCaption.size() - 1), atCentre,
                                    TypeOptionsTexte{otUneLigne}, clNone);
      } else {
        DessinerTexteCentreDansRect(AC, f, AZ.FNumCaption, atCentre, TypeOptionsTexte{otUneLigne}, clNone);
      }
    }
  }
  AC.Brush().SetStyle(bsSolid);
}

void TDrawZoneRects::Paint() {
  TCanvas& c = *GetDrawingCanvas();
  // The total comes first, since the captions and the widths of mode 0 are divided by it.
  CalculerTotal();
  if (FRecalculerNumCaption) CalculerNumCaptions();
  ApplyFontAndColors();
  const int nombre = static_cast<int>(FZones.size());
  const int hc = FCharSize.cy;
  if (FMode == 1) {
    // Every zone is as wide as the model text, or one character without it. The extra pixel per
    // zone in FLargeurMax is the gap left between them.
    FLargeurZone = FTexteModele.empty() ? FCharSize.cx : c.TextWidth(FTexteModele);
    FLargeurMax = (FLargeurZone + 1) * nombre;
  }
  TRect r = GetBoundsRect();
  r.Top += 1;
  r.Bottom -= 1;
  c.Brush().SetColor(FColors.FClientColor == clNone ? GetCouleurFond() : FColors.FClientColor);
  int disponible = r.Width();
  int fin = r.Right;
  int x = r.Left;
  if (disponible <= 0) return;
  // The zones laid out this time; those past a cut are not drawn.
  int posees = nombre;
  bool debordement = false;
  if (FMode == 0) {
    if (FTotal > 0) {
      for (int i = 0; i < nombre; ++i) {
        TZoneRect& z = FZones[static_cast<size_t>(i)];
        // At least 2 pixels, so that a tiny value keeps a visible zone.
        const int w = std::max(2, static_cast<int>(std::trunc(disponible * std::fabs(z.FValue) / FTotal)));
        z.FRect = Rect(x, r.Top, x + w, r.Bottom);
        // The next zone starts before the extra pixel is added, so neighbours share a border line.
        // Three equal values over 100 pixels give 0-34, 33-67 and 66-100, the last one being
        // stretched to the edge.
        x = z.FRect.Right;
        if (i < nombre - 1)
          z.FRect.Right += 1;
        else
          z.FRect.Right = r.Right;
      }
    }
  } else if (FMode == 1) {
    // Emptied first, so that the zones past a cut keep no old rectangle for ZoneEn to find.
    for (TZoneRect& z : FZones) z.FRect = TRect{};
    const int w = FLargeurZone;
    for (int i = 0; i < nombre; ++i) {
      TZoneRect& z = FZones[static_cast<size_t>(i)];
      z.FRect = Rect(x, r.Top, x + w, r.Bottom);
      x = z.FRect.Right + 1;
      fin = x;
      if (z.FRect.Right > r.Right) {
        // The overflow mark appears when zones are missing or when the last one shows barely 4
        // pixels or less. With a width of 20, a last zone from 84 to 104 in a strip ending at 100
        // is just trimmed; the same zone followed by another raises the mark.
        if (i < nombre - 1 || z.FRect.Right - r.Right > w - 4) {
          fin = r.Right - hc;
          debordement = true;
        } else {
          fin = r.Right;
        }
        z.FRect.Right = r.Right;
        posees = i + 1;
        break;
      }
    }
  } else if (nombre > 0) {
    int w;
    if (FControleAnnexe) {
      const int hauteur = r.Height();
      // The attached control must have the origin and the canvases of this one before it is drawn
      // below.
      FControleAnnexe->SetOrigine(FOrigine);
      FControleAnnexe->SetCanvases(FCanvas, FCanvasDirect);
      disponible -= hauteur + 1;
      // The attached control is a square of the row's height, one pixel after the last zone. With
      // a width of 200, a height of 20 and 7 zones, w is (179 - 20) / 7 = 22, the zones end at 154
      // and the square spans 155 to 175.
      w = std::max(2, (disponible - hauteur) / nombre);
      FControleAnnexe->SetBoundsRect(
          Rect(nombre * w + r.Left + 1, r.Top, nombre * w + r.Left + 1 + hauteur, r.Top + hauteur));
      FControleAnnexe->SetVisible(true);
      FControleAnnexe->DrawOn(FEtats.Contient(dcsHot), FCharSize);
    } else {
      w = std::max(2, disponible / nombre);
    }
    for (TZoneRect& z : FZones) {
      z.FRect = Rect(x, r.Top, x + w, r.Bottom);
      x = z.FRect.Right;
      fin = x;
    }
  }
  // Spreads the pixels lost by the division over the last zones, from the right. For 5 zones over
  // 103 pixels, w is 20 and k is 3: the last three become 40-61, 61-82 and 82-103, and the second
  // starts one pixel earlier, at 19. Mode 0 has left fin at the right edge and is not changed
  // here.
  if ((FMode == 0 || FMode == 2) && r.Right - fin > 0 && nombre > 0) {
    int k = (r.Right - fin) % nombre;
    for (int i = nombre - 1; i >= 0 && k >= 0; --i, --k) {
      FZones[static_cast<size_t>(i)].FRect.Left += k - 1;
      FZones[static_cast<size_t>(i)].FRect.Right += k;
    }
  }
  c.Brush().SetStyle(bsSolid);
  // Filled before the zones are drawn. In modes 1 and 3 the fill stops at fin, which in mode 3
  // spares the attached control already drawn beyond it.
  c.FillRect(Rect(r.Left, r.Top, FMode == 1 || FMode == 3 ? fin : r.Right, r.Bottom));
  c.Pen().SetColor(FColors.FBorderColor);
  c.Pen().SetWidth(1);
  c.Font().SetStyle(TFontStyles{});
  for (int i = 0; i < posees; ++i) {
    const TZoneRect& z = FZones[static_cast<size_t>(i)];
    if (z.FRect.Right > r.Right) break;
    if (z.FStates.Contient(zsInvisible) || z.FRect.Width() <= 0) continue;
    const TColor couleur = CouleurZone(static_cast<size_t>(i));
    DessinerZone(c, z, couleur);
    if (z.FRect.Width() > FCharSize.cx) {
      c.Font().SetColor(ChoisirCouleurTexteContrastee(couleur));
      c.Brush().SetColor(couleur);
      DessinerContenuZone(c, z);
      // DessinerContenuZone may have set bold, which must not pass to the next zone.
      c.Font().SetStyle(TFontStyles{});
    }
  }
  if (debordement) {
    r.Right += hc / 3;
    DessinerTriangleDansRect(c, r, r.Height() - 2, kVersLaDroite, 1, 1, clWhite, GetCouleurRouge());
  }
}

void TDrawZoneRects::MouseDown(TShiftState AShift, int AX, int AY) {
  TDrawControl::MouseDown(AShift, AX, AY);
  if (!Selectionnable()) return;
  // The attached control is asked first, and a press on it selects no zone.
  if (FControleAnnexe && FControleAnnexe->Contient(TPoint{AX, AY})) {
    FControleAnnexe->MouseDown(AShift, AX, AY);
    return;
  }
  FZoneAppuyee = ZoneEn(AX, AY);
  if (FZoneAppuyee < 0) return;
  const int i = FZoneAppuyee;
  TZoneRect& z = FZones[static_cast<size_t>(i)];
  if (FModeSelection == 3) {
    if (z.FStates.Contient(zsSelected))
      z.FStates.Exclure(zsSelected);
    else
      z.FStates.Inclure(zsSelected);
  } else {
    SelectionnerSeule(i);
  }
  // Taken after this press has changed the selection: MouseMove starts again from this copy at
  // every step of a drag.
  if (FModeSelection >= 2) FZonesInitiales = FZones;
  // A toggled-off zone is reported as such: the owner follows the selection.
  if (FOnSelection) FOnSelection(*this, i, i, z.FStates.Contient(zsSelected));
  DrawOn(false, FCharSize);
}

void TDrawZoneRects::MouseMove(TShiftState AShift, int AX, int AY) {
  TDrawControl::MouseMove(AShift, AX, AY);
  if (!Selectionnable()) return;
  if (FControleAnnexe) {
    if (FControleAnnexe->Contient(TPoint{AX, AY})) {
      FControleAnnexe->MouseMove(AShift, AX, AY);
      FControleAnnexe->DrawOn(true, FCharSize);
    } else if (FControleAnnexe->FEtats.Contient(dcsHot)) {
      FControleAnnexe->DrawOn(false, FCharSize);
    }
  }
  const int z = ZoneEn(AX, AY);
  // Nothing to do while the mouse stays in the same zone, which also spares the owner repeated
  // calls during a drag.
  if (z == FZoneSurvolee) return;
  if (AShift.Contient(ssLeft) && FZoneAppuyee >= 0 && z >= 0 && z != FZoneAppuyee) {
    FZoneSurvolee = z;
    // In this mode the single selection follows the mouse, so no range is built and the saved copy
    // is not used.
    if (FModeSelection == 1) {
      SelectionnerSeule(z);
      if (FOnSelection) FOnSelection(*this, z, z, true);
      DrawOn(false, FCharSize);
      DessinerCadreSelection(FZones[static_cast<size_t>(z)].FRect);
      return;
    }
    // Going back to the state saved at the press lets a range shrink: a drag from zone 2 to 5,
    // then back to 3, leaves 2 and 3 changed. The pressed zone's state is given to the whole
    // range. Any other change made to FZones since the press is lost.
    FZones = FZonesInitiales;
    const bool etat = FZones[static_cast<size_t>(FZoneAppuyee)].FStates.Contient(zsSelected);
    const int debut = std::min(z, FZoneAppuyee);
    const int finale = std::max(z, FZoneAppuyee);
    for (int i = debut; i <= finale; ++i) {
      if (etat)
        FZones[static_cast<size_t>(i)].FStates.Inclure(zsSelected);
      else
        FZones[static_cast<size_t>(i)].FStates.Exclure(zsSelected);
    }
    if (FOnSelection) FOnSelection(*this, debut, finale, etat);
    DrawOn(false, FCharSize);
    // Drawn after DrawOn, whose repainting would erase it.
    DessinerCadreSelection(
        Reunion(FZones[static_cast<size_t>(debut)].FRect, FZones[static_cast<size_t>(finale)].FRect));
    return;
  }
  // Plain hovering redraws two outlines instead of the whole strip: the old zone gets its normal
  // border back, the new one a contrasting border.
  CadrerZone(FZoneSurvolee, FColors.FBorderColor);
  FZoneSurvolee = z;
  CadrerZone(z, ChoisirCouleurTexteContrastee(FColors.FBorderColor));
}

bool TDrawZoneRects::MouseUp(TShiftState AShift, int AX, int AY) {
  TDrawControl::MouseUp(AShift, AX, AY);
  // Saved before the reset, which takes place even when no selection is possible. The zone
  // reported to FOnClicZone is the one pressed, wherever the button is released, and the redraw
  // removes the frame left by a drag.
  const int appuyee = FZoneAppuyee;
  FZoneAppuyee = -1;
  FZoneSurvolee = -1;
  if (!Selectionnable()) return false;
  if (appuyee >= 0) {
    DrawOn(false, FCharSize);
    if (FOnClicZone) FOnClicZone(*this, appuyee);
  }
  if (FControleAnnexe && FControleAnnexe->Contient(TPoint{AX, AY})) FControleAnnexe->MouseUp(AShift, AX, AY);
  return appuyee >= 0;
}

void TDrawZoneRects::MouseEnter() {
  FZoneSurvolee = -1;
  FZoneAppuyee = -1;
}

// Leaving drops the press, so a later release reports no click and coming back does not resume the
// drag.
void TDrawZoneRects::MouseLeave() {
  FZoneSurvolee = -1;
  FZoneAppuyee = -1;
}

void TDrawZoneRects::Click() {
  // Decided by where the press began, not by where the mouse is now.
  if (FControleAnnexe && FControleAnnexe->Contient(FMouseDownPos)) {
    FControleAnnexe->Click();
    const FinAppui fin{*this};
    return;
  }
  TDrawControl::Click();
}

// Moves the point into the strip, so the caller's coordinates change: with zones from 0 to 100, an
// AX of 150 becomes 99. Fails only when there is no zone.
bool TDrawZoneRects::HitTest(int& AX, int& AY) {
  if (FZones.empty()) return false;
  const TRect& premiere = FZones.front().FRect;
  const TRect& derniere = FZones.back().FRect;
  // The inner maximum keeps the upper bound from falling below the lower one when a rectangle is
  // empty, as std::clamp requires.
  AX = std::clamp(AX, premiere.Left + 1, std::max(premiere.Left + 1, derniere.Right - 1));
  AY = std::clamp(AY, premiere.Top + 1, std::max(premiere.Top + 1, premiere.Bottom - 1));
  return true;
}

TCursor TDrawZoneRects::CursorAt(int AX, int AY, TCursor ADefault) {
  if (FModeSelection != 0 && GetEnabled() && ZoneEn(AX, AY) >= 0) return crHandPoint;
  return ADefault;
}

String TDrawZoneRects::HintAt(int AX, int AY) {
  const int i = ZoneEn(AX, AY);
  if (i < 0) {
    if (FControleAnnexe && FControleAnnexe->Contient(TPoint{AX, AY})) return FControleAnnexe->HintAt(AX, AY);
    return String();
  }
  const TZoneRect& z = FZones[static_cast<size_t>(i)];
  // A zone without a caption gets only its own hint, even an empty one; the caption and the share
  // below are for zones that have a caption.
  if (!z.FHint.empty() || z.FCaption.empty()) return z.FHint;
  String texte;
  if (TCanvas* c = GetDrawingCanvas()) {
    ApplyFontAndColors();
    if (c->TextWidth(z.FCaption) > z.FRect.Width()) texte = z.FCaption;
  }
  // Computed again because the values may have changed since the last Paint. A value of 2 in a
  // total of 8 adds 25 (2/8), after the caption when that did not fit.
  CalculerTotal();
  if (FTotal > 0) {
    if (!texte.empty()) texte += u"\r\n";
    texte += Format(u" %s (%s/%s)", {FormaterNombre(z.FValue * 100 / FTotal, 3), FormaterNombre(z.FValue, 3),
                                     FormaterNombre(FTotal, 3)});
  }
  return texte;
}

}  // namespace orv
