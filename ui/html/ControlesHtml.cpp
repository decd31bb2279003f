// The form controls a document may hold, laid out on the line like any inline and painted by the
// engine: inputs by kind (check box, radio button, toggle switch, text field, chip, buttons), the
// closed drop-down list of a select and the text area with its text inside. Each raises the line's
// extra heights so that the line is tall enough for its frame, and goes to a new line when it does
// not fit on the one under way.
#include <algorithm>

#include "platform/vcl/Canvas.h"
#include "platform/vcl/GPGraphics.h"
#include "platform/vcl/MiseEnPageTexte.h"
#include "ui/drawing/DessinCanvas.h"
#include "ui/drawing/DessinFormes.h"
#include "ui/drawing/DessinGdiPlus.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/KBPngImage.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/InLineHtml.h"
#include "ui/html/LongueursHtml.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {
namespace {

// Inputs, selects and text areas follow one course: work out the frame, check that it fits the
// area, go to a new line if needed, paint unless the document is measuring, and move the pen, with
// the frame kept in the node's FRects. Both passes run through the same code, so whatever changes
// a size or the pen must stay outside the painting branches, or the passes would disagree. The
// line's height and its two extra heights are document state: inputs and selects save them before
// raising them, and ControleALaLigne uses that copy to end the old line.
constexpr TColor kCouleurSurvolControle = RGB(1, 116, 228);
constexpr TColor kCouleurCadreControle = RGB(107, 110, 119);
constexpr TColor kCouleurFlecheHaut = RGB(248, 248, 248);
constexpr TColor kCouleurFlecheBas = RGB(226, 226, 226);
constexpr TColor kCouleurFleche = RGB(75, 75, 75);
constexpr TColor kCouleurFondZoneDesactivee = RGB(245, 245, 245);

// Negative amounts shrink the rectangle, with no floor: one 4 pixels wide shrunk by 3 gets a width
// of -2. LayoutTextArea therefore tests the inner size before using it.
TRect Gonfler(const TRect& ARect, int32_t ADx, int32_t ADy) {
  return TRect{ARect.Left - ADx, ARect.Top - ADy, ARect.Right + ADx, ARect.Bottom + ADy};
}

}  // namespace

// AEtat must have been saved before the caller raised the line's heights; otherwise the line being
// ended would keep room for a control it does not hold. On true the pen is on the new line and the
// caller must place its frame again.
bool THtmlDocument::ControleALaLigne(THtmlInLine& ANode, const TEtatMiseEnPage& AEtat, int32_t AHautExtra,
                                     int32_t ABasExtra, const TRect& ARect, TPoint& APos, int32_t& AMaxX) {
  // The line under way goes on without the control, which starts the next.
  FLineSize = AEtat.LineSize;
  FIncreaseLineInputTop = AEtat.IncreaseTop;
  FIncreaseLineInputBottom = AEtat.IncreaseBottom;
  // NewLine is tested first, so the line is ended even for a node with hidden overflow, which is
  // then given up.
  if (!NewLine(ARect, APos, AMaxX) || ANode.FOverflowAttribute == oaHidden) {
    MarkNotFullyVisible(ANode);
    return false;
  }
  // The restore above took the control's extra heights off, so they are raised again for the line
  // it now starts.
  FIncreaseLineInputTop = std::max(FIncreaseLineInputTop, AHautExtra);
  FIncreaseLineInputBottom = std::max(FIncreaseLineInputBottom, ABasExtra);
  return true;
}

// Gives the frame's size without the node's paddings, and as a side effect leaves the picture's
// width in FInputGraphicWidth, which LayoutInput reads when it paints a button. Without a canvas
// the size is 0 by 0 and that field is left as it was.
TSize THtmlDocument::InputSize(THtmlInLine& ANode, const TRect& ARect, StringView AText) {
  // Sizes are the canvas's: outside a drawing there is none.
  if (FCanvas == nullptr) return TSize{};
  TCanvas& canvas = *FCanvas;
  const TSize m = canvas.TextExtent(u"M");
  // A height set on the node wins; otherwise an M 16 pixels high with a padding of 3 gives 22. The
  // width goes by the set width, then the size in characters, then the text.
  const int32_t hauteur = ANode.FHeight > 0 ? ANode.RealSize(ANode.FHeight) : m.cy + 2 * FInputPadding;
  int32_t largeur;
  if (ANode.FWidth > 0)
    largeur = ANode.RealSize(ANode.FWidth);
  else if (ANode.FInputSize > 0)
    // "size" comes from the document: kept within the lengths a node may have.
    largeur = BornerLongueurHtml(static_cast<double>(ANode.FInputSize) * m.cx);
  else
    largeur = AText.empty() ? 0 : canvas.TextWidth(AText);

  int32_t image = 0;
  // Floored at 0 because a set height may be smaller than the paddings: 4 with a padding of 3
  // would give -2.
  const int32_t hauteurImage = std::max(0, hauteur - 2 * FInputPadding);
  if (ANode.FPng != nullptr) {
    TRect place;
    const TRect zone{0, 0, std::max(1, ARect.Width()), hauteurImage};
    // The picture is fitted to the inner height and its resulting width is reserved; when no place
    // can be worked out, a width equal to the control's height is reserved instead.
    image = CalculerRectImage(zone, ANode.FPng, 0, 0, place) ? place.Width() : hauteur;
  } else if (ANode.FPiktCode != 0) {
    image = hauteurImage;
  }
  ANode.FInputGraphicWidth = image;
  // The gap is counted only between a picture and a text: 50 of text, a gap of 4 and a picture of
  // 16 make 70, the picture alone 16.
  if (image > 0) largeur += image + (AText.empty() ? 0 : FComponentSpace);

  // The minimum applies after the side spaces are added: a text of 40 with spaces of 4 gives 48,
  // raised to 60 if that is the minimum. A chip adds its whole height instead of the two spaces.
  switch (ANode.FInputAttribute) {
    case iaText:
    case iaCheckbox:
    case iaRadio:
    case iaToggleSwitch: largeur = std::max(largeur + 2 * FComponentSpace, FMinInputWidth); break;
    case iaChips: largeur = std::max(largeur + hauteur, FMinButtonWidth); break;
    case iaSubmit:
    case iaButton:
    case iaFlat:
      // Without caption the button is square.
      largeur = AText.empty() ? std::max(largeur, hauteur) : std::max(largeur + 2 * FComponentSpace, FMinButtonWidth);
      break;
    case iaHidden: break;
  }
  return TSize{largeur, hauteur};
}

// Centres on the height of an M rather than on the text itself, so the caption does not move up or
// down with its letters: in a zone 20 high an M of 16 starts 2 pixels down. Font and text colour
// must already be set on the canvas.
void THtmlDocument::DrawInputCaption(const TRect& ARect, StringView AText) {
  TCanvas& canvas = *FCanvas;
  TRect zone = ARect;
  zone.Left += FComponentSpace;
  zone.Top += (zone.Height() - canvas.TextHeight(u"M")) / 2;
  canvas.Brush().SetStyle(bsClear);
  DrawTextW(canvas, AText, zone, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// Reserves the line's heights, places the frame, wraps if it must, paints, then moves the pen. A
// hidden input returns true at once and leaves line and pen untouched.
bool THtmlDocument::LayoutInput(THtmlInLine& ANode, const TRect& ARect, TPoint& APos, int32_t& AMaxX) {
  const TypeInputAttribute type = ANode.FInputAttribute;
  if (type == iaHidden) return true;
  TCanvas& canvas = *FCanvas;
  const bool peinture = !Mesure();
  const int32_t base = ARect.Width();
  const int32_t p = std::min(FLineSpacingPx, ANode.RealDPISize(1));
  const int32_t hautPadding = ANode.GetPaddingTop();
  const int32_t basPadding = ANode.GetPaddingBottom();
  const int32_t hautExtra = hautPadding + p;
  const int32_t basExtra = basPadding + p;
  // Saved before the two heights below are raised, because ControleALaLigne needs the line as it
  // was without this control.
  const TEtatMiseEnPage etat = SauverEtat();
  FIncreaseLineInputTop = std::max(FIncreaseLineInputTop, hautExtra);
  FIncreaseLineInputBottom = std::max(FIncreaseLineInputBottom, basExtra);
  if (CheckOverflow(APos.Y, APos.Y + CurrentLineHeight(), ARect)) return false;
  // Reads the pen at each call, so calling it again after a line change gives the new start. The
  // space before the control is left out at the left edge and for the first item of the line.
  const auto debut = [&] {
    return APos.X + ANode.GetMarginLeft(base) + (APos.X > ARect.Left && !FFirstOfTheLine ? FComponentSpace : 0);
  };

  const bool desactive = ANode.Disabled();
  if (peinture) {
    canvas.Pen().SetStyle(psSolid);
    // p is 0 when the line spacing is 0, hence the floor of one pixel for the pen.
    canvas.Pen().SetWidth(std::max(1, p));
    canvas.Pen().SetColor(desactive ? CouleurFondDesactive() : kCouleurCadreControle);
    canvas.Font().SetColor(desactive ? CouleurTexteDesactive() : ANode.ColorFont());
  }

  TRect rect;
  if (type == iaCheckbox || type == iaRadio || type == iaToggleSwitch) {
    TSize taille;
    if (type == iaCheckbox)
      taille = TSize{ANode.RealDPISize(11), ANode.RealDPISize(11)};
    else if (type == iaRadio)
      taille = TSize{ANode.RealDPISize(13), ANode.RealDPISize(13)};
    else
      taille = TSize{2 * FDefaultCharHeight, FDefaultCharHeight};
    // Centres the shape on the text height: with an M of 15, a box of 11 starts 2 pixels below the
    // pen.
    const auto placer = [&] {
      const int32_t x = debut();
      const int32_t y = APos.Y + (canvas.TextHeight(u"M") - taille.cy) / 2;
      return TRect{x, y, x + taille.cx, y + taille.cy};
    };
    rect = placer();
    // A control already at the left edge does not wrap, since a new line would give it no more
    // width.
    if (rect.Right > ARect.Right && APos.X > ARect.Left) {
      if (!ControleALaLigne(ANode, etat, hautExtra, basExtra, ARect, APos, AMaxX)) return false;
      rect = placer();
    }
    if (peinture) {
      TEtatDessinCoche coche;
      coche.Coche = ANode.Checked();
      coche.Actif = !desactive;
      coche.Survol = ANode.Over;
      if (AvecGraphics()) {
        if (type == iaCheckbox)
          DessinerCaseACocher(*FGraphics, canvas, rect, coche);
        else if (type == iaRadio)
          DessinerBoutonRadio(*FGraphics, canvas, rect, coche);
        else
          DessinerInterrupteur(*FGraphics, canvas, rect, coche, ANode.RealSize(1));
      } else if (type == iaCheckbox) {
        DessinerCaseACocher(canvas, rect.Left, rect.Top, taille.cx, coche);
      } else if (type == iaRadio) {
        DessinerBoutonRadio(canvas, rect.Left, rect.Top, taille.cx, coche);
      }
      // Without anti-aliasing a switch has no plain form: its room stays empty.
    }
  } else {
    const String valeur = ANode.Value();
    TSize taille = InputSize(ANode, ARect, valeur);
    const auto placer = [&] {
      const int32_t x = debut();
      TRect r{x, APos.Y, x + taille.cx, APos.Y + taille.cy + hautPadding + basPadding};
      // Half of the extra height beyond the control's own paddings goes above it: extras of 6 and
      // 4 with paddings of 2 and 2 give 3. The extras were raised by at least the paddings plus p
      // on both sides, so the shift is at least p and the frame, enlarged by p below, does not
      // rise above the pen.
      const int32_t decalage = (FIncreaseLineInputTop + FIncreaseLineInputBottom - hautPadding - basPadding) / 2;
      r.Top += decalage;
      r.Bottom += decalage;
      return Gonfler(r, p, p);
    };
    rect = placer();
    FLineSize = std::max(FLineSize, taille.cy);
    // The earlier check did not know the control's height; the line may have grown with it, so the
    // room is checked again.
    if (CheckOverflow(APos.Y, APos.Y + CurrentLineHeight(), ARect)) return false;
    if (rect.Right > ARect.Right && APos.X > ARect.Left) {
      if (!ControleALaLigne(ANode, etat, hautExtra, basExtra, ARect, APos, AMaxX)) return false;
      // ControleALaLigne put back the old line's height, so the control's height must be counted
      // again on the new line.
      FLineSize = std::max(FLineSize, taille.cy);
      if (CheckOverflow(APos.Y, APos.Y + CurrentLineHeight(), ARect)) return false;
      rect = placer();
    }
    // A control wider than the area is cut at its right edge, after the wrap has had its chance.
    rect.Right = std::min(rect.Right, ARect.Right);
    FTextHappened = true;
    if (peinture) {
      switch (type) {
        case iaText:
          canvas.Brush().SetStyle(bsSolid);
          canvas.Brush().SetColor(ANode.ColorBack() != clNone ? ANode.ColorBack() : CouleurFenetre());
          if (ANode.Over && !desactive) canvas.Pen().SetColor(kCouleurSurvolControle);
          canvas.Rectangle(rect);
          DrawInputCaption(rect, valeur);
          break;
        case iaChips:
          canvas.Brush().SetStyle(bsSolid);
          canvas.Brush().SetColor(ANode.ColorBack() != clNone ? ANode.ColorBack() : CouleurFondPastille());
          if (ANode.Over)
            canvas.Pen().SetColor(CouleurCadreSurvolPastille());
          else
            canvas.Pen().SetStyle(psClear);
          // A chip has no plain form: without anti-aliasing its room stays empty.
          if (AvecGraphics())
            DessinerBoutonPilule(*FGraphics, canvas, rect, valeur, ANode.FPng, ANode.FHAlign == haRight ? 0 : 1);
          break;
        default: {
          // Disabled wins over the mouse states. A button held down while the pointer is elsewhere
          // takes FBITI_Click, not FBITI_DownMouseOn.
          EnumFBITypeImage etatBouton = FBITI_Normal;
          if (desactive)
            etatBouton = FBITI_Disabled;
          else if (ANode.Down() && ANode.Over)
            etatBouton = FBITI_DownMouseOn;
          else if (ANode.Down())
            etatBouton = FBITI_Click;
          else if (ANode.Over)
            etatBouton = FBITI_MouseOn;
          // The qualified name asks the base class directly and bypasses any override for inline
          // nodes.
          const bool encadre = ANode.THtmlContent::HasBorders();
          canvas.Brush().SetStyle(bsSolid);
          DessinerFondBouton6Etats(canvas, rect, etatBouton, encadre, valeur.empty(), clNone, clNone, clNone);
          // A picture takes precedence: the pictogram is used only when the node has no FPng.
          const bool pictogramme = ANode.FPng == nullptr && ANode.FPiktCode != 0;
          if (ANode.FPng == nullptr && !pictogramme) {
            DessinerTexteCentreDansRect(canvas, rect, valeur, atCentre, TypeOptionsTexte{otUneLigne}, clNone);
            break;
          }
          // The picture's place: centred without caption, else on the side the alignment gives.
          const int32_t largeurImage = ANode.FInputGraphicWidth;
          TRect zoneImage = Gonfler(rect, -FInputPadding, -FInputPadding);
          TRect zoneTexte = rect;
          if (valeur.empty()) {
            // A framed button without caption gives up one more pixel on each side, which keeps
            // the picture off the frame.
            if (encadre) zoneImage = Gonfler(zoneImage, -1, -1);
          } else if (ANode.FHAlign == haRight) {
            // Right alignment puts the picture on the left. For a frame from 100 to 200, a space
            // of 4 and a picture of 16, it takes 104 to 120 and the text 120 to 200; otherwise the
            // picture takes 180 to 196 and the text 100 to 180.
            zoneImage.Left = rect.Left + FComponentSpace;
            zoneImage.Right = zoneImage.Left + largeurImage;
            zoneTexte.Left = zoneImage.Right;
          } else {
            zoneImage.Right = rect.Right - FComponentSpace;
            zoneImage.Left = zoneImage.Right - largeurImage;
            zoneTexte.Right = zoneImage.Left;
          }
          if (ANode.FPng != nullptr) {
            if (!valeur.empty())
              DessinerTexteCentreDansRect(canvas, zoneTexte, valeur, atCentre, TypeOptionsTexte{otUneLigne}, clNone);
            DessinerImageDansRect(canvas, zoneImage, ANode.FPng, 2, 2);
          } else {
            // The background is painted a second time with the node's own colours; this must come
            // before the pictogram and the caption, which it would cover.
            if (ANode.ColorBack() != clNone)
              DessinerFondBouton6Etats(canvas, rect, etatBouton, encadre, valeur.empty(), ANode.ColorBack(),
                                       ANode.ColorFont(), clNone);
            TypeInfoChar info = ANode.GetInfoChar(false);
            // Hovering counts as down for the pictogram, as does any state other than normal and
            // disabled.
            info.PictoState = etatBouton == FBITI_Normal     ? efsNormal
                              : etatBouton == FBITI_Disabled ? efsDisabled
                                                             : efsDown;
            DessinerPictogramme(canvas, zoneImage, info, taCenter, taVerticalCenter, canvas.Brush().Color());
            if (!valeur.empty())
              DessinerTexteCentreDansRect(canvas, zoneTexte, valeur, atCentre, TypeOptionsTexte{otUneLigne}, clNone);
          }
          break;
        }
      }
    }
  }

  SetPenX(APos, rect.Right, AMaxX);
  FIgnoreSpace = false;
  // The first rectangle is the whole frame, the second its inside; p is taken off at top and
  // bottom because the frame was enlarged by it.
  ANode.FRects = {rect, TRect{rect.Left + FComponentSpace, rect.Top + FInputPadding + p, rect.Right - FComponentSpace,
                              rect.Bottom - FInputPadding - p}};
  return AvancerCote(ANode.GetMarginRight(base) + FComponentSpace, ARect, APos, AMaxX);
}

// Takes its width from the widest option, not from the one shown, so the choice does not change
// the layout. The box is split into a text part and an arrow part, kept in that order in FRects.
bool THtmlDocument::LayoutSelect(THtmlInLine& ANode, const TRect& ARect, TPoint& APos, int32_t& AMaxX) {
  TCanvas& canvas = *FCanvas;
  const int32_t base = ARect.Width();
  const int32_t p = ANode.RealDPISize(1);
  SetPenX(APos, APos.X + FComponentSpace, AMaxX);
  const TEtatMiseEnPage etat = SauverEtat();
  const int32_t hautExtra = ANode.GetPaddingTop() + p;
  const int32_t basExtra = ANode.GetPaddingBottom() + p;
  FIncreaseLineInputTop = std::max(FIncreaseLineInputTop, hautExtra);
  FIncreaseLineInputBottom = std::max(FIncreaseLineInputBottom, basExtra);
  if (CheckOverflow(APos.Y, APos.Y + CurrentLineHeight() + 2 * p, ARect)) return false;

  int32_t largeur = 0;
  for (const auto& enfant : ANode.FChildNodes)
    if (auto* option = dynamic_cast<THtmlInLine*>(enfant.get()); option != nullptr && option->FInLineType == hiOption)
      largeur = std::max(largeur, canvas.TextWidth(option->ClearText()));
  const int32_t hauteurTexte = canvas.TextHeight(u"M");
  const int32_t largeurFleche = hauteurTexte + 2 * p;
  const int32_t hauteurFleche = hauteurTexte;
  const int32_t gauche = ANode.GetMarginLeft(base);
  const int32_t droite = ANode.GetMarginRight(base);
  // The cap keeps text and arrow within the area. With a base of 300, spaces of 4, an arrow of 20,
  // a widest option of 80, a text height of 16 and margins of 5, the smaller of 272 and 106 is
  // taken, less the right margin: 101.
  largeur = std::min(base - 2 * FComponentSpace - largeurFleche, largeur + hauteurTexte + gauche + droite) - droite;
  const auto placer = [&] {
    const int32_t x = APos.X + gauche;
    return TRect{x - p, APos.Y - p, x + largeur + largeurFleche, APos.Y + hauteurFleche + 2 * p};
  };
  TRect rect = placer();
  if (rect.Right > ARect.Right && APos.X > ARect.Left) {
    if (!ControleALaLigne(ANode, etat, hautExtra, basExtra, ARect, APos, AMaxX)) return false;
    rect = placer();
  }
  rect.Right = std::min(rect.Right, ARect.Right);
  // When the cut frame is narrower than the arrow, the text part is empty and the arrow gets what
  // is left: a frame of 10 with an arrow of 20 gives 0 and 10.
  const TRect partieTexte{rect.Left, rect.Top, std::max(rect.Left, rect.Right - largeurFleche), rect.Bottom};
  const TRect partieFleche{partieTexte.Right, rect.Top, rect.Right, rect.Bottom};
  ANode.FRects = {partieTexte, partieFleche};
  SetPenX(APos, partieFleche.Right + FComponentSpace + droite, AMaxX);
  FTextHappened = true;
  FIgnoreSpace = false;
  // Rectangles, pen and line flags are settled by now, so measuring stops here; what follows
  // touches the canvas alone.
  if (Mesure()) return true;

  // Kept to be put back at the end, since the frame and the arrow box change the brush colour.
  const TColor pinceau = canvas.Brush().Color();
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetWidth(std::max(1, p));
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(CouleurFenetre());
  canvas.Font().SetColor(CouleurTexteDocument());
  canvas.Pen().SetColor(ANode.Over ? kCouleurSurvolControle : kCouleurCadreControle);
  canvas.Rectangle(rect);
  const String texte = ANode.ClearText();
  const bool enLigneDabord =
      !ANode.FChildNodes.empty() && dynamic_cast<const THtmlInLine*>(ANode.FChildNodes.front().get()) != nullptr;
  if (!texte.empty() || enLigneDabord) DrawInputCaption(partieTexte, texte);
  const int32_t marge = ANode.RealDPISize(2);
  const TRect boite{partieFleche.Left, partieFleche.Top + marge, partieFleche.Right - marge,
                    partieFleche.Bottom - marge};
  // Above a height of 1 both halves have at least one pixel row: 15 splits into 7 and 8.
  if (ANode.Over && boite.Height() > 1) {
    canvas.Brush().SetStyle(bsSolid);
    const int32_t milieu = boite.Top + boite.Height() / 2;
    canvas.Brush().SetColor(kCouleurFlecheHaut);
    canvas.FillRect(TRect{boite.Left, boite.Top, boite.Right, milieu});
    canvas.Brush().SetColor(kCouleurFlecheBas);
    canvas.FillRect(TRect{boite.Left, milieu, boite.Right, boite.Bottom});
    canvas.Brush().SetStyle(bsClear);
    canvas.Rectangle(boite);
  }
  // The arrow's box is shrunk by the pen's width so that the triangle stays inside the outline
  // drawn on hover.
  const int32_t epaisseur = canvas.Pen().Width();
  DessinerTriangleDansRect(canvas, Gonfler(boite, -epaisseur, -epaisseur), hauteurTexte / 3, otrBas, 2, 2,
                           kCouleurFleche, kCouleurFleche);
  canvas.Brush().SetColor(pinceau);
  return true;
}

// Laid out much like a block: it starts at the left edge, going to a new line if needed, and its
// children are laid out in a rectangle of their own inside the frame.
bool THtmlDocument::LayoutTextArea(THtmlInLine& ANode, const TRect& ARect, TPoint& APos, int32_t& AMaxX) {
  TCanvas& canvas = *FCanvas;
  const bool desactive = ANode.Disabled();
  TColor fond;
  TColor police;
  TColor cadre;
  if (desactive) {
    cadre = CouleurFondDesactive();
    police = CouleurTexteDesactive();
    fond = kCouleurFondZoneDesactivee;
  } else {
    cadre = ANode.Over ? kCouleurSurvolControle : kCouleurCadreControle;
    police = CouleurTexteDocument();
    fond = ANode.ColorBack() != clNone ? ANode.ColorBack() : CouleurFenetre();
  }
  const TSize boite = ANode.GetBoxSize(ARect, true);
  if (APos.X > ARect.Left && !NewLine(ARect, APos, AMaxX)) return false;
  if (CheckOverflow(APos.Y, APos.Y + boite.cy, ARect)) return false;
  const TRect rect = ANode.GetContentRect(ARect, APos);
  if (!Mesure()) {
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(cadre);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(fond);
    canvas.Font().SetColor(police);
    canvas.Rectangle(rect);
  }
  ANode.FRects = {rect};
  // Its text takes the colours of the frame it is written in.
  ANode.FColors[fcsBkg] = fond;
  ANode.FColors[fcsFont] = police;
  const TRect interieur = Gonfler(rect, -ANode.RealDPISize(6), -ANode.RealDPISize(3));
  // The children get a fresh line state, and the outer line's state is put back after them, so
  // their line heights do not leak into the line that holds the area.
  const TEtatMiseEnPage etat = SauverEtat();
  ResetLine();
  TPoint plume{interieur.Left, interieur.Top};
  // A copy, so that long text inside does not widen the outer content.
  int32_t maxX = AMaxX;
  // What does not fit the area is cut: the text area keeps its size.
  if (interieur.Width() > 0 && interieur.Height() > 0) LayoutChildren(ANode, interieur, plume, maxX);
  RestaurerEtat(etat);
  ApplyNodeStyle(ANode);
  // The pen moves by the box, not by the text: an area 80 high ends 80 below its top even if its
  // text would need 300. The maximum keeps the pen from moving back up.
  SetPenX(APos, rect.Left + boite.cx, AMaxX);
  APos.Y = std::max(APos.Y, rect.Top + boite.cy);
  FTextHappened = true;
  FIgnoreSpace = false;
  return true;
}

}  // namespace orv
