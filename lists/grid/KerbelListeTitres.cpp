// The renderers of the column titles (the fixed title rows): a text that
// takes its long or short caption by the room it has, with an optional frame;
// a picture, pictogram or shape placed against its caption; a check mark.
// They draw on the grid's drawing canvas in the title font and the grid's
// title colours; on a recording canvas they only record their text.
#include <algorithm>

#include "lists/grid/KerbelListe.h"
#include "lists/grid/TraceRendu.h"
#include "ui/drawing/DessinFormes.h"
#include "ui/drawing/KBPngImage.h"

namespace orv {

// Paints the ground first, then the text over it, and returns the text's rectangle. ACouleurTexte,
// ACouleurFond and AStyle count only with ARempli, where clNone falls back to the title's own
// colour; without it they are ignored. clNone for ACadre means no frame in both cases.
TRect TKerbelListe::DrawTitleExt(const TRect& ARect, StringView ATexte, TColor ACadre, TAlignment AAlign,
                                 TVerticalAlignment AVAlign, bool ARempli, TColor ACouleurTexte, TColor ACouleurFond,
                                 TFontStyles AStyle) {
  TTraceRendu trace(*this, u"DrawTitleExt");
  AppliquerPoliceTitre();
  const int32_t m = MargeCellule();
  // A recording canvas gets the text with the whole ARect, so this return has to come before the
  // first use of a brush or pen.
  if (CanvasSansHandle()) return ExporterTexte(ARect, m, ATexte, {fsBold}, FCouleurTexteTitre, FCouleurFondTitre);
  TCanvas& canvas = GetCanvasDessin();
  TRect r = ARect;
  TFontStyles style{fsBold};
  TColor couleurTexte = FCouleurTexteTitre;
  if (ARempli) {
    const TColor fond = ACouleurFond == clNone ? FCouleurFondTitre : ACouleurFond;
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(fond);
    canvas.FillRect(r);
    if (ACadre != clNone) {
      // The frame stands 2 pixels inside the filled ground and the text area 2 more: with ARect
      // 0,0,100,20 the frame is 2,2,98,18 and the text gets 4,4,96,16. The brush still holds the
      // ground colour, so the inside of the frame keeps it.
      r = TRect{r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2};
      canvas.Pen().SetColor(ACadre);
      canvas.Rectangle(r);
      r = TRect{r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2};
    }
    if (ACouleurTexte != clNone) couleurTexte = ACouleurTexte;
    style = AStyle;
  } else {
    // The usual title: a frame, a ring of the fixed lines' colour, then the
    // title background; the text always bold in the title colour.
    if (ACadre != clNone) {
      canvas.Pen().SetColor(ACadre);
      canvas.Brush().SetStyle(bsSolid);
      canvas.Brush().SetColor(ACadre);
      canvas.Rectangle(r);
      // Nested rectangles are painted from the outside in: with ARect 0,0,100,20 the frame colour
      // covers it whole, the fixed lines' colour 1,1,99,19 and the title ground 2,2,98,18. In
      // another order the larger fill would hide the smaller ones.
      r = TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
      canvas.Brush().SetColor(FCouleurLignesFixes);
      canvas.FillRect(r);
      r = TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    }
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(FCouleurFondTitre);
    canvas.FillRect(r);
  }
  // An empty text still gets its ground, which is how DessinerElementEtTitre and the Fond content
  // clear a title. The rectangle returned comes from ARect, not from r as reduced by the frame.
  if (ATexte.empty()) return RectVideGauche(ARect);
  canvas.Font().SetColor(couleurTexte);
  // With a clear brush the text leaves the ground just painted visible behind its letters.
  canvas.Brush().SetStyle(bsClear);
  return DessinerTexteCellule(r, ATexte, TListZiZDrawState{gdFixed}, -1, AAlign, AVAlign, style, {});
}

// Chooses one caption and hands it to DrawTitleExt, centred both ways. Without a short caption
// nothing is measured and the long one is drawn whatever its size; a short one is taken without
// checking that it fits.
TRect TKerbelListe::DrawTitle(const TRect& ARect, StringView ATitreLong, StringView ATitreCourt, bool ARempli,
                              TColor ACadre, TColor ACouleurTexte, TColor ACouleurFond, TFontStyles AStyle) {
  TTraceRendu trace(*this, u"DrawTitle");
  StringView titre = ATitreLong;
  if (!ATitreCourt.empty()) {
    // The font has to be set before TextExtent, or the caption would be measured in whatever font
    // the canvas last used.
    AppliquerPoliceTitre();
    const TSize mesure = GetCanvasDessin().TextExtent(ATitreLong);
    const bool mesureLargeurs = EstModeCalculTaille();
    if (mesureLargeurs && !FOptions.Contient(goColSizing) && !ATitreLong.empty()) {
      // The automatic widths of a grid the user does not size fit the long caption.
      titre = ATitreLong;
    } else if (mesure.cy > ARect.Height() || mesure.cx > ARect.Width() || mesureLargeurs) {
      // A long caption 120 wide in a title 100 wide gives way to the short one; one 80 wide stays
      // if its height fits too. A measuring pass that gets here takes the short one whatever the
      // sizes.
      titre = ATitreCourt;
    }
  }
  return DrawTitleExt(ARect, titre, ACadre, taCenter, taVerticalCenter, ARempli, ACouleurTexte, ACouleurFond, AStyle);
}

// Clears the ground, fits the caption to the width the element leaves, then draws the element and
// last the caption beside it. The two centred positions fall back to a side position by calling
// the method again. A null or empty element is accepted.
TypeRectsElementTexte TKerbelListe::DessinerElementEtTitre(const TRect& ARect, const TGraphic* AImage,
                                                           const TypeInfoChar* APicto, const TShapeInfos* AForme,
                                                           TPicTextPosition APosition, StringView ATitreLong,
                                                           StringView ATitreCourt) {
  TypeRectsElementTexte resultat;
  DrawTitleExt(ARect, u"", clNone, taCenter, taVerticalCenter, false, clNone, clNone, {});
  // At most one element is drawn: an image goes before a pictogram and a pictogram before a shape,
  // and one that is empty or not initialised gives up its turn.
  const bool image = AImage && !AImage->Empty();
  const bool picto = !image && APicto && APicto->Initialized();
  const bool forme = !image && !picto && AForme && AForme->Initialized();
  TCanvas& canvas = GetCanvasDessin();
  const int32_t s = EspaceTitre();
  const int32_t largeur = ARect.Width();
  const int32_t hauteur = ARect.Height();
  TPicTextPosition position = APosition;
  String titre(ATitreLong.empty() ? ATitreCourt : ATitreLong);

  int32_t tw = 0, th = 0, ew = 0;
  // Sets tw and th for the current titre, so it has to run again when titre changes.
  auto mesurer = [&] {
    AppliquerPoliceTitre();
    const TSize t = canvas.TextExtent(titre);
    tw = t.cx;
    th = t.cy;
  };
  if (!titre.empty()) mesurer();
  if (image)
    ew = std::min(AImage->Width(), largeur);
  else
    ew = th;  // a glyph or a shape: a square of the text's height

  // On a recording canvas the caption chosen above is kept, without shortening or dropping it.
  if (!titre.empty() && !CanvasSansHandle()) {
    // Caption, space and element have to fit side by side: with largeur 100, tw 90, s 4 and ew 16
    // the sum of 110 is too wide, and a short caption 50 wide brings it to 70. The flag is set by
    // this first test alone, even when there is no short caption to take.
    resultat.TitreCourtUtilise = largeur < tw + s + ew;
    if (resultat.TitreCourtUtilise && !ATitreLong.empty() && !ATitreCourt.empty()) {
      titre = String(ATitreCourt);
      mesurer();
    }
    resultat.TexteReduit = largeur < tw + s + ew;
    if (resultat.TexteReduit) {
      // With height for more than two lines, the caption is measured again within the width left
      // beside the element. The placing below then works with this tw and th, the height held to
      // the title's.
      if (hauteur > 2 * th && th < largeur - ew - s) {
        const TRect r = CalculerRectTexte(canvas, 0, 0, largeur - s - ew, titre, atGauche, {fsBold}, {});
        tw = r.Width();
        th = std::min(r.Height(), hauteur);
      }
      // A caption needs at least twice the height of a digit: with largeur 40, s 4, ew 16 and
      // digits 13 high, 20 pixels are left where 26 are needed.
      if (largeur - s - ew < 2 * canvas.TextHeight(u"0")) {
        // No room for a caption: the element alone, centred.
        const bool aGauche = position == ptpRightPicCenterTxt || position == ptpCenterPicLeftTxt;
        const int32_t x = aGauche ? ARect.Left : ARect.Right;
        resultat.RectTexte = TRect{x, ARect.Top, x, ARect.Bottom};
        titre.clear();
        // The empty titre leads to the branch without a caption, where this position means
        // centred.
        position = ptpCenterPicRightTxt;
      }
    }
  }

  // Draws the element in AZone with the horizontal alignment AAlign, centred
  // vertically; its placed rectangle.
  auto dessinerElement = [&](const TRect& AZone, TAlignment AAlign) {
    if (image) return DessinerImageDansRect(canvas, AZone, AImage, AAlign, taVerticalCenter);
    if (picto) return DrawPiktFontType(AZone, *APicto, {}, AAlign, taVerticalCenter, FCouleurFondTitre);
    if (!forme) return RectVideGauche(AZone);
    const int32_t z = ValeurZoomee(1);
    // The first call measures the shape in the zone; the second draws it in the rectangle placed
    // from that size.
    const TypeResultatForme mesure = DessinerFormeAvecTexte(canvas, AForme->FShape, AZone, AForme->Colors,
                                                            AForme->FText, AForme->FPerimetre, true, false);
    int32_t w = mesure.RectForme.Width();
    // Shapes other than the two rectangles are held to the default row height less a zoomed pixel
    // on both sides: with FDefaultRowHeight 20 and z 1, at most 18 wide.
    if (AForme->FShape != csRect && AForme->FShape != csRoundRect) w = std::min(w, FDefaultRowHeight - 2 * z);
    const TRect place = CalculerRectAligne(w, mesure.RectForme.Height(), AZone, AAlign, taVerticalCenter);
    DessinerFormeAvecTexte(canvas, AForme->FShape, place, AForme->Colors, AForme->FText, AForme->FPerimetre, false,
                           true);
    return place;
  };

  if (!titre.empty()) {
    // The title renderers fill the rectangle they are given, so the caption's has to stop at the
    // element drawn before it; an overlap would paint the element over.
    TRect texte = ARect;
    switch (position) {
      case ptpLeftPicCenterTxt:
        resultat.RectElement =
            dessinerElement(TRect{ARect.Left + s, ARect.Top, ARect.Right, ARect.Bottom}, taLeftJustify);
        texte.Left = resultat.RectElement.Right;
        // titre goes in as the long caption with no short one, so that DrawTitle does not choose a
        // second time.
        resultat.RectTexte = DrawTitle(texte, titre, u"", false, clNone, clNone, clNone, {});
        break;
      case ptpRightPicCenterTxt:
        resultat.RectElement =
            dessinerElement(TRect{ARect.Left, ARect.Top, ARect.Right - s, ARect.Bottom}, taRightJustify);
        texte.Right = resultat.RectElement.Left;
        resultat.RectTexte = DrawTitle(texte, titre, u"", false, clNone, clNone, clNone, {});
        break;
      case ptpCenterPicLeftTxt: {
        // Text, space and element are centred as one group: with ARect.Left 0, largeur 100, tw 40,
        // s 4 and ew 16 the text runs from 20 to 60 and the element starts at 64. A wide caption
        // pushes the element right, but no further than ew + s from the right edge.
        const int32_t gauche = std::min(ARect.Right - s - ew, (largeur - tw - s - ew) / 2 + ARect.Left + tw + s);
        // No room left of the element for the text: the element goes right.
        if (gauche - s < ARect.Left)
          return DessinerElementEtTitre(ARect, AImage, APicto, AForme, ptpRightPicCenterTxt, titre, u"");
        resultat.RectElement = dessinerElement(TRect{gauche, ARect.Top, ARect.Right, ARect.Bottom}, taLeftJustify);
        texte.Right = gauche - s;
        resultat.RectTexte =
            DrawTitleExt(texte, titre, clNone, taRightJustify, taVerticalCenter, false, clNone, clNone, {});
        break;
      }
      case ptpCenterPicRightTxt: {
        // The same numbers put the element at 20 and, if it is 16 wide, the text at 40. A group
        // too wide gives a negative offset and goes to the left position, which does not call
        // again. The division truncates towards zero, so one pixel too many still gives 0 and
        // stays here.
        const int32_t gauche = (largeur - tw - s - ew) / 2 + ARect.Left;
        if (gauche < ARect.Left)
          return DessinerElementEtTitre(ARect, AImage, APicto, AForme, ptpLeftPicCenterTxt, titre, u"");
        resultat.RectElement = dessinerElement(TRect{gauche, ARect.Top, ARect.Right, ARect.Bottom}, taLeftJustify);
        texte.Left = resultat.RectElement.Right + s;
        resultat.RectTexte =
            DrawTitleExt(texte, titre, clNone, taLeftJustify, taVerticalCenter, false, clNone, clNone, {});
        break;
      }
    }
  } else {
    // Without a caption the side positions keep their side, s away from the edge, and both centred
    // ones centre the element.
    const TRect zone{ARect.Left + s, ARect.Top, ARect.Right - s, ARect.Bottom};
    const TAlignment align = position == ptpLeftPicCenterTxt    ? taLeftJustify
                             : position == ptpRightPicCenterTxt ? taRightJustify
                                                                : taCenter;
    resultat.RectElement = dessinerElement(zone, align);
  }
  // The zone needs the placed rectangle, so it is added after drawing. The early returns above
  // have already passed here in their nested call, so a pictogram is added once.
  if (picto) AjouterZoneHintPikt(*APicto, resultat.RectElement);
  return resultat;
}

TypeRectsElementTexte TKerbelListe::DrawPicTitle(const TRect& ARect, const TGraphic* AImage, TPicTextPosition APosition,
                                                 StringView ATitreLong, StringView ATitreCourt) {
  TTraceRendu trace(*this, u"DrawPicTitle");
  return DessinerElementEtTitre(ARect, AImage, nullptr, nullptr, APosition, ATitreLong, ATitreCourt);
}

TypeRectsElementTexte TKerbelListe::DrawPiktFontTitle(const TRect& ARect, const TypeInfoChar& APicto,
                                                      TPicTextPosition APosition, StringView ATitreLong,
                                                      StringView ATitreCourt) {
  TTraceRendu trace(*this, u"DrawPiktFontTitle");
  // The defaults are filled in on a copy, which leaves the caller's pictogram unchanged.
  TypeInfoChar picto = APicto;
  // The overlay colour is replaced only when there is neither an overlay nor an overlay text;
  // otherwise the caller's colour stays.
  if (picto.InfoSuperposition.Superposition == fsNone && picto.InfoSuperposition.SuperposText.empty())
    picto.InfoSuperposition.SuperposClr = fcBaseColor;
  if (picto.FontColor == clNone) picto.FontColor = FCouleurTexteTitre;
  return DessinerElementEtTitre(ARect, nullptr, &picto, nullptr, APosition, ATitreLong, ATitreCourt);
}

TypeRectsElementTexte TKerbelListe::DrawShapeTitle(const TRect& ARect, const TShapeInfos& AForme,
                                                   TPicTextPosition APosition, StringView ATitreLong,
                                                   StringView ATitreCourt) {
  TTraceRendu trace(*this, u"DrawShapeTitle");
  TShapeInfos forme = AForme;
  // A shape without a font colour takes the title's; its other three colours are passed on as they
  // are.
  if (forme.Colors.FFontColor == clNone)
    forme.Colors = TCtrlColors::CreateMulti(FCouleurTexteTitre, forme.Colors.FClientColor, forme.Colors.FBorderColor,
                                            forme.Colors.FBackgroundColor);
  return DessinerElementEtTitre(ARect, nullptr, nullptr, &forme, APosition, ATitreLong, ATitreCourt);
}

TRect TKerbelListe::DrawStdCocheTitle(const TRect& ARect, TypeCocheSelec AGenre) {
  TTraceRendu trace(*this, u"DrawStdCocheTitle");
  // A title that starts within the first displayed column gets the grid's ground instead of the
  // title's: with that column 24 wide, Left 0 is filled and Left 24 is not. This happens even when
  // there is no check image to draw.
  if (FAvecColonneCoche && !CanvasSansHandle() && ARect.Left < GetLargeurColonneAffichee(0)) {
    TCanvas& canvas = GetCanvasDessin();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(FCouleurFond);
    canvas.FillRect(ARect);
  }
  const TKBPngImage* image = GetImageCoche(AGenre, false);
  if (!image) return RectVideGauche(ARect);
  return DrawPicCell(ARect, image, {}, taCenter, taVerticalCenter, u"", taLeftJustify, {}, clNone, bsClear).RectElement;
}

// Sends a title's content to the renderer of its kind. The image, pictogram and shape come from
// the column, the captions and the position from AContenu.
void TKerbelListe::DessinerContenuTitre(TAbstractInfoColonne& AColonne, const TContenuTitreListe& AContenu,
                                        TRect& ARectImage, TRect& ARectTexte) {
  // Cleared first, because the Fond and Rien kinds do not set them.
  ARectImage = TRect();
  ARectTexte = TRect();
  const TRect& zone = AContenu.Zone;
  switch (AContenu.Genre) {
    case TContenuTitreListe::Fond: DrawTitle(zone, u"", u"", false, clNone, clNone, clNone, {}); break;
    case TContenuTitreListe::Rien: break;
    case TContenuTitreListe::Texte: {
      const TCtrlColors& c = AContenu.Couleurs;
      ARectTexte = DrawTitle(zone, AContenu.TexteLong, AContenu.TexteCourt, false, c.FBorderColor, c.FFontColor,
                             c.FBackgroundColor, AContenu.Style);
      // A plain text has no element, so both rectangles are the text's.
      ARectImage = ARectTexte;
      break;
    }
    case TContenuTitreListe::Image:
    case TContenuTitreListe::Pictogramme:
    case TContenuTitreListe::Forme: {
      TypeRectsElementTexte r;
      if (AContenu.Genre == TContenuTitreListe::Image)
        r = DrawPicTitle(zone, AColonne.FImage.get(), AContenu.Position, AContenu.TexteLong, AContenu.TexteCourt);
      else if (AContenu.Genre == TContenuTitreListe::Pictogramme)
        r = DrawPiktFontTitle(zone, AColonne.FPiktFontTitre, AContenu.Position, AContenu.TexteLong,
                              AContenu.TexteCourt);
      else
        r = DrawShapeTitle(zone, AColonne.FShapeInfosTitre, AContenu.Position, AContenu.TexteLong, AContenu.TexteCourt);
      ARectImage = r.RectElement;
      ARectTexte = r.RectTexte;
      break;
    }
  }
}

}  // namespace orv
