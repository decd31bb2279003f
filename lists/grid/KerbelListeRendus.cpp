// The renderers of plain cells: the state background, the standard, fixed,
// editable, shaded and deactivated cells, and the text layout they all end
// in, with the search words highlighted; the choice of a renderer by the
// kind of a filled cell record. On a recording canvas they only record.
#include <algorithm>

#include "lists/grid/KerbelListe.h"
#include "lists/grid/SurlignageRecherche.h"
#include "lists/grid/TraceRendu.h"
#include "mail/OutilsAdresseMail.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Canvas.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/KBPngImage.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/EchappementHtml.h"

namespace orv {
namespace {

// A TColor holds blue in its high byte and red in the low one: this is red AD, green D8, blue E6.
constexpr TColor kFondMotTrouve = 0xE6D8AD;

// Blanks and control characters off both ends.
StringView Rogne(StringView ATexte) {
  // Everything up to the plain space is cut, while a non-breaking space (U+00A0) stays. The result
  // is a view into ATexte, not a copy, and must not outlive it; a text of blanks only comes back
  // empty.
  size_t debut = 0, fin = ATexte.size();
  while (debut < fin && ATexte[debut] <= u' ') ++debut;
  while (fin > debut && ATexte[fin - 1] <= u' ') --fin;
  return ATexte.substr(debut, fin - debut);
}

TypeAlignementTexte AlignementTexte(TAlignment AAlign) {
  // Whatever is neither right nor centre goes to the left.
  return AAlign == taRightJustify ? atDroite : AAlign == taCenter ? atCentre : atGauche;
}

// Saves a canvas's brush style and puts it back.
struct GardeStyleBrosse {
  // Holds a reference, so the canvas must outlive the guard. Only the style is put back; a colour
  // set meanwhile stays.
  TCanvas& Canvas;
  TBrushStyle Style;
  explicit GardeStyleBrosse(TCanvas& ACanvas) : Canvas(ACanvas), Style(ACanvas.Brush().Style()) {}
  ~GardeStyleBrosse() { Canvas.Brush().SetStyle(Style); }
};

}  // namespace

bool TKerbelListe::EstModeCalculTaille() {
  // The tests run in this order so that the recorder's mode is read only when the current canvas
  // has no handle and a recorder exists. EstModeCalculInfoCell does the same for the other mode.
  return CanvasSansHandle() && FCanvasExportCSV && FCanvasExportCSV->FModeExport == meCalcSize;
}

bool TKerbelListe::EstModeCalculInfoCell() {
  return CanvasSansHandle() && FCanvasExportCSV && FCanvasExportCSV->FModeExport == meCalcInfoCell;
}

// Sets the font and brush of the current canvas, then hands the text to it if it is a recorder.
// The rectangle returned is the recorded text's; it has no size when the canvas is no recorder or
// the text has no width.
TRect TKerbelListe::ExporterTexteAuPoint(TPoint APoint, StringView ATexte, TFontStyles AStyle, TColor ACouleurTexte,
                                         TColor ACouleurFond) {
  TCanvas& canvas = GetCanvasDessin();
  canvas.Font().SetStyle(AStyle);
  canvas.Font().SetColor(ACouleurTexte);
  canvas.Brush().SetColor(ACouleurFond);
  // The cast is the test: an ordinary canvas gives null, and nothing is drawn on it.
  auto* enregistreur = dynamic_cast<TCanvasExportCSV*>(&canvas);
  if (!enregistreur) return TRect{APoint.X, APoint.Y, APoint.X, APoint.Y};
  const TSize taille = enregistreur->AjouterTexte(APoint.X, APoint.Y, ATexte);
  if (taille.cx <= 0) return TRect{APoint.X, APoint.Y, APoint.X, APoint.Y};
  return TRect{APoint.X, APoint.Y, APoint.X + taille.cx, APoint.Y + taille.cy};
}

TRect TKerbelListe::ExporterTexte(const TRect& ARect, int32_t AMarge, StringView ATexte, TFontStyles AStyle,
                                  TColor ACouleurTexte, TColor ACouleurFond) {
  const TRect r =
      ExporterTexteAuPoint(TPoint{ARect.Left + AMarge, ARect.Top}, ATexte, AStyle, ACouleurTexte, ACouleurFond);
  // Without recorded text the result falls back to the empty rectangle at the cell's left, the
  // same one the painting path returns for an empty text.
  return r.Width() > 0 ? r : RectVideGauche(ARect);
}

void TKerbelListe::FillStdCell(const TRect& ARect, TListZiZDrawState AEtat) {
  TTraceRendu trace(*this, u"FillStdCell");
  TCanvas& canvas = GetCanvasDessin();
  // The brush gets its former style back on return, but the state's colour stays in it.
  GardeStyleBrosse garde(canvas);
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(CouleurFondCellule(AEtat));
  canvas.FillRect(ARect);
}

TRect TKerbelListe::DrawStdCell(const TRect& ARect, StringView ATexte, TListZiZDrawState AEtat, TAlignment AAlign,
                                TFontStyles AStyle, TColor ACouleur, TBrushStyle ABrosse, TVerticalAlignment AVAlign,
                                int32_t AMarge) {
  // Fixed cells have their own renderer, which uses the standard margin: AMarge is not passed on.
  if (AEtat.Contient(gdFixed)) return DrawFixedCell(ARect, ATexte, AEtat, AAlign, AStyle, ACouleur, ABrosse, AVAlign);
  TTraceRendu trace(*this, u"DrawStdCell");
  // -1 stands for the standard margin. Any other value is given for 100 % and scaled with the
  // zoom.
  const int32_t marge = AMarge == -1 ? MargeCellule() : ValeurZoomee(AMarge);
  // A recording takes the trimmed text and the background the cell would have unselected. The
  // state is copied before gdSelected is taken out, so AEtat itself keeps it.
  if (CanvasSansHandle())
    return ExporterTexte(ARect, marge, Rogne(ATexte), AStyle, ACouleur,
                         CouleurFondCellule(TListZiZDrawState(AEtat).Exclure(gdSelected)));
  TCanvas& canvas = GetCanvasDessin();
  // With a clear brush the background already painted stays visible under the text; with any other
  // style the cell is filled first.
  if (ABrosse == bsClear) {
    canvas.Brush().SetStyle(bsClear);
  } else {
    canvas.Brush().SetStyle(ABrosse);
    canvas.Brush().SetColor(CouleurFondCellule(AEtat));
    canvas.FillRect(ARect);
  }
  canvas.Font().SetColor(CouleurTexteCellule(AEtat, ACouleur));
  return DessinerTexteCellule(ARect, ATexte, AEtat, marge, AAlign, AVAlign, AStyle, {otSansPointsSuspension});
}

// Paints the fixed background, then chooses the content: a cell marked gdNotEditable or drawn with
// a clear brush gets plain text, any other looks like an input field inside the fixed colour.
TRect TKerbelListe::DrawFixedCell(const TRect& ARect, StringView ATexte, TListZiZDrawState AEtat, TAlignment AAlign,
                                  TFontStyles AStyle, TColor ACouleur, TBrushStyle ABrosse,
                                  TVerticalAlignment AVAlign) {
  TTraceRendu trace(*this, u"DrawFixedCell");
  const int32_t marge = MargeCellule();
  // Used for the background colours only. The test further down looks at AEtat, since this copy
  // carries gdNotEditable in every case.
  const TListZiZDrawState nonEditable = TListZiZDrawState(AEtat).Inclure(gdNotEditable);
  if (CanvasSansHandle())
    return ExporterTexte(ARect, marge, Rogne(ATexte), AStyle, ACouleur,
                         CouleurFondCellule(TListZiZDrawState(nonEditable).Exclure(gdSelected)));
  TCanvas& canvas = GetCanvasDessin();
  const TColor couleur = CouleurTexteCellule(AEtat, ACouleur);
  canvas.Font().SetColor(couleur);
  if (ABrosse == bsClear) {
    canvas.Brush().SetStyle(bsClear);
  } else {
    canvas.Brush().SetStyle(ABrosse);
    canvas.Brush().SetColor(CouleurFondCellule(nonEditable));
    canvas.FillRect(ARect);
  }
  if (AEtat.Contient(gdNotEditable) || ABrosse == bsClear)
    return DessinerTexteCellule(ARect, ATexte, AEtat, marge, AAlign, AVAlign, AStyle, {otSansPointsSuspension});
  // The brush still holds the fixed background set just above; it becomes the colour of the bands
  // above and below the input area.
  return DessinerCelluleEditable(ARect, ATexte, AEtat, canvas.Brush().Color(), AAlign, ACouleur, AStyle);
}

TRect TKerbelListe::DessinerCelluleEditable(const TRect& ARect, StringView ATexte, TListZiZDrawState AEtat,
                                            TColor ABande, TAlignment AAlign, TColor ACouleur, TFontStyles AStyle) {
  const int32_t m = MargeCellule();
  if (CanvasSansHandle())
    return ExporterTexte(ARect, m, Rogne(ATexte), AStyle, ACouleur,
                         CouleurFondCellule(TListZiZDrawState(AEtat).Exclure(gdSelected)));
  TCanvas& canvas = GetCanvasDessin();
  canvas.Brush().SetStyle(bsSolid);
  // A selected cell is filled in one colour, without bands.
  if (AEtat.Contient(gdSelected)) {
    canvas.Brush().SetColor(FCouleurSelection);
    canvas.FillRect(ARect);
  } else {
    canvas.Brush().SetColor(GetCouleurFondSaisie(false));
    canvas.FillRect(ARect);
    canvas.Brush().SetColor(ABande);
    // The bands are as high as the cell margin and clipped to the cell. From 10 to 30 with a
    // margin of 3 they cover 10 to 13 and 27 to 30; in a cell from 10 to 12 both shrink to the
    // cell itself.
    canvas.FillRect(TRect{ARect.Left, ARect.Top, ARect.Right, std::min(ARect.Bottom, ARect.Top + m)});
    canvas.FillRect(TRect{ARect.Left, std::max(ARect.Top, ARect.Bottom - m), ARect.Right, ARect.Bottom});
  }
  // Tested after the painting, so an empty cell still gets its background and bands.
  if (ATexte.empty()) return RectVideGauche(ARect);
  canvas.Font().SetColor(CouleurTexteCellule(AEtat, ACouleur));
  // A clear brush keeps the text from painting its own background over the bands.
  canvas.Brush().SetStyle(bsClear);
  return DessinerTexteCellule(ARect, ATexte, AEtat, m, AAlign, taVerticalCenter, AStyle, {otSansPointsSuspension});
}

TRect TKerbelListe::DrawShadeCell(const TRect& ARect, StringView ATexte, TListZiZDrawState AEtat, TAlignment AAlign,
                                  TFontStyles AStyle, int32_t AMarge) {
  TTraceRendu trace(*this, u"DrawShadeCell");
  const int32_t marge = AMarge == -1 ? MargeCellule() : ValeurZoomee(AMarge);
  TCanvas& canvas = GetCanvasDessin();
  if (CanvasSansHandle())
    return ExporterTexte(ARect, marge, Rogne(ATexte), AStyle, canvas.Font().Color(), canvas.Brush().Color());
  // The selection is shown only if the grid allows selecting cells; otherwise a selected cell is
  // greyed like the others.
  if (FOptions.Contient(goCellSelect) && AEtat.Contient(gdSelected)) {
    FillStdCell(ARect, AEtat);
  } else {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(FCouleurFondGrise);
    canvas.Font().SetColor(FCouleurTexteGrise);
    canvas.FillRect(ARect);
  }
  return DessinerTexteCellule(ARect, ATexte, AEtat, marge, AAlign, taVerticalCenter, AStyle, {otSansPointsSuspension});
}

void TKerbelListe::DrawDeactivatedCell(const TRect& ARect) {
  TTraceRendu trace(*this, u"DrawDeactivatedCell");
  // There is no text to record, so a recording canvas is left untouched.
  if (CanvasSansHandle()) return;
  TCanvas& canvas = GetCanvasDessin();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(FCouleursEtat[8]);
  canvas.FillRect(ARect);
  canvas.Pen().SetColor(FCouleurLignes);
  // A short dash, the same size at every zoom: it only says "nothing here".
  const int32_t cx = ARect.Left + ARect.Width() / 2;
  // LineTo does not draw its end point, so the dash is 8 pixels in an even width and 9 in an odd
  // one, centred in both. From 0, a width of 20 gives pixels 6 to 13 and a width of 21 gives 6 to
  // 14, with 6 free on either side.
  const int32_t cy = ARect.Top + ARect.Height() / 2;
  canvas.MoveTo(cx - 4, cy);
  canvas.LineTo(ARect.Width() % 2 == 0 ? cx + 4 : cx + 5, cy);
}

// Lays out the trimmed text in three possible ways: DessinerTexteAuPoint without words to mark,
// the HTML engine when a text to be highlighted wraps, or character backgrounds with the text over
// them on a single line. The background must be painted before the call, and the result is the
// area the text takes.
TRect TKerbelListe::DessinerTexteCellule(const TRect& ARect, StringView ATexte, TListZiZDrawState AEtat,
                                         int32_t AMargeGauche, TAlignment AAlign, TVerticalAlignment AVAlign,
                                         TFontStyles AStyle, TypeOptionsTexte AOptions) {
  TCanvas& canvas = GetCanvasDessin();
  // Set before any measuring, since a bold text is wider than a plain one.
  canvas.Font().SetStyle(AStyle);
  const StringView texte = Rogne(ATexte);
  if (texte.empty()) return RectVideGauche(ARect);
  // Search words are not marked while printing.
  const bool surlignage = !FMotsRecherche.empty() && FCanvasImpression == nullptr;

  const int32_t lh = canvas.TextHeight(u"0");
  const int32_t m = MargeCellule();
  TRect r = ARect;
  TVerticalAlignment valign = AVAlign;
  // Half a margin is kept above and below if a line still fits; otherwise the full height is used
  // and the text centred whatever AVAlign says. With lines of 15 and a margin of 4, the cell needs
  // 19.
  if (ARect.Height() >= lh + 2 * (m / 2)) {
    r.Top += m / 2;
    r.Bottom -= m / 2;
  } else {
    valign = taVerticalCenter;
  }
  // AMargeGauche shifts only text aligned to the left. For the other alignments it matters only as
  // -1, which removes the side margins.
  if (AAlign == taLeftJustify) {
    r.Left += AMargeGauche;
    r.Right -= m;
  } else if (AMargeGauche != -1) {
    r.Left += m;
    r.Right -= m;
  }
  // Margins wider than the cell would give a negative width.
  const int32_t largeur = std::max(0, r.Width());
  const int32_t disponible = r.Height();
  const bool deuxLignes = disponible >= 2 * lh;
  int32_t hauteurTexte = lh;
  if (deuxLignes) {
    const TRect besoin = CalculerRectTexte(canvas, r.Left, r.Top, largeur, texte, AlignementTexte(AAlign), AStyle, {});
    hauteurTexte = besoin.Height();
    // A text too high is cut to whole lines, so that none shows by half: 50 pixels with lines of
    // 15 give 50 - 5 = 45, three lines.
    if (hauteurTexte > disponible) hauteurTexte = disponible - disponible % lh;
  }
  // Top alignment is the default. Centring shares the free height: with 50 available and 45 used,
  // the text starts 2 pixels lower.
  int32_t haut = r.Top;
  if (valign == taAlignBottom)
    haut = r.Bottom - hauteurTexte;
  else if (valign == taVerticalCenter)
    haut = r.Top + (disponible - hauteurTexte) / 2;
  TypeOptionsTexte options = AOptions;
  if (!deuxLignes) options.Inclure(otUneLigne);

  if (deuxLignes && surlignage) {
    // Measures whether the text really wraps at this width; having room for two lines does not
    // mean that it needs them.
    const TRect mesure = CalculerRectTexte(canvas, 0, 0, largeur, texte, AlignementTexte(AAlign), AStyle, {});
    if (mesure.Height() > lh) {
      // Wrapped: the HTML engine lays the text out and marks the words.
      const String style = AAlign == taRightJustify ? u"text-align: right;"
                           : AAlign == taCenter     ? u"text-align: center;"
                                                    : u"";
      // The text is escaped before it enters the fragment, so its own "<" or "&" show as
      // characters, and its line breaks are kept.
      const String fragment = Format(u"<div style=\"%s\">%s</div>", {style, EncoderEnHtmlAvecSautsDeLigne(texte)});
      THtmlDocument& document = PreparerDocumentHtml(fragment);
      // The document takes the canvas's font, so that a highlighted cell looks like its
      // neighbours.
      document.SetDefaultFont(canvas.Font().Name(), canvas.Font().Size(), AStyle);
      document.SetLineSpacing(lsMemo);
      return DessinerDocumentHtml(TRect{r.Left, haut, r.Right, r.Bottom}, document, AEtat, nullptr, 2, true);
    }
    // The text fits on one line after all: these options replace the caller's, which lets the
    // marking below apply.
    options = TypeOptionsTexte{otUneLigne, otSansPointsSuspension};
  }

  // Each pair is the start and the end of a hit in texte, the end excluded. The list stays empty
  // for several lines or on a recording canvas, and the text is then drawn normally.
  std::vector<std::pair<size_t, size_t>> plages;
  if (surlignage && options.Contient(otUneLigne) && !CanvasSansHandle())
    plages = PlagesMotsRecherche(texte, FMotsRecherche);
  if (plages.empty())
    return DessinerTexteAuPoint(canvas, r.Left, haut, largeur, r.Bottom - haut, texte, AlignementTexte(AAlign), AStyle,
                                options, clNone);

  // One line with hits: the background of each character, light blue under
  // a hit, then the text over it.
  const int32_t largeurTexte = canvas.TextWidth(texte);
  // TextOut below is given a left edge, so centred and right-aligned texts are placed here from
  // their measured width.
  int32_t x0 = r.Left;
  if (AAlign == taRightJustify)
    x0 = r.Right - largeurTexte;
  else if (AAlign == taCenter)
    x0 = r.Left + (largeur - largeurTexte) / 2;
  const TColor couleurBrosse = canvas.Brush().Color();
  // With a clear brush its colour says nothing about what is on screen, so the background of the
  // cell's state is used for the characters without a hit.
  const TColor base = canvas.Brush().Style() == bsClear ? CouleurFondCellule(AEtat) : couleurBrosse;
  canvas.Brush().SetStyle(bsSolid);
  for (size_t i = 0; i < texte.size();) {
    size_t suivant = i + 1;
    // A surrogate pair takes two positions but is one character: it is measured and coloured as a
    // whole.
    if (suivant < texte.size() && texte[i] >= 0xD800 && texte[i] <= 0xDBFF) ++suivant;
    // Both edges are measured from the start of the text and not added up character by character,
    // so rounding does not build up and the backgrounds stay under the drawn letters.
    const int32_t gauche = x0 + canvas.TextWidth(texte.substr(0, i));
    const int32_t droite = x0 + canvas.TextWidth(texte.substr(0, suivant));
    i = suivant;
    if (gauche >= r.Right) break;
    // A character counts as touched when it lies entirely in a hit: for the range 2 to 5, those at
    // 2, 3 and 4.
    const bool touche = std::any_of(plages.begin(), plages.end(),
                                    [&](const auto& AP) { return AP.first < suivant && suivant <= AP.second; });
    canvas.Brush().SetColor(touche ? kFondMotTrouve : base);
    // The backgrounds are clipped to the text area, so a hit that runs past it does not colour the
    // margin or the next cell.
    canvas.FillRect(TRect{std::max(gauche, r.Left), haut, std::min(droite, r.Right), haut + lh});
  }
  // The text is drawn in one go with a clear brush; a filled one would cover the backgrounds just
  // painted.
  canvas.Brush().SetStyle(bsClear);
  canvas.TextOut(x0, haut, texte);
  canvas.Brush().SetColor(couleurBrosse);
  return TRect{x0, haut, x0 + largeurTexte, haut + lh};
}

// Chooses the renderer from the record's kind, then registers the cell's hint. The renderers that
// take a brush get bsClear, so the background must have been painted beforehand.
void TKerbelListe::DessinerContenuCellule(TypeInfosCell& AInfos, TListZiZDrawState AEtat) {
  const TRect& r = AInfos.FCellRect;
  switch (AInfos.FDrawCell) {
    // Nothing is drawn here for these kinds, but they leave the switch like the others and their
    // hint is still registered below.
    case dwDefault:
    case dwPeriode:
    case dwCustom:
    case dwSplittedCell:
    case dwDrawCtrl: break;
    case dwImage: {
      TKBPngImage* image = AInfos.FNomRes.empty() ? nullptr : GetImageCache(AInfos.FNomRes);
      const TypeRectsElementTexte rects =
          DrawPicCell(r, image, AEtat, AInfos.FSinglePicHAlign, AInfos.FSingleElementInfo.FVAlign, AInfos.FTexte,
                      AInfos.FTxtHAlign, AInfos.FFontStyle, AInfos.FFontColor, bsClear);
      // The picture has a hint of its own, limited to the rectangle it was actually drawn in; the
      // whole cell's hint follows at the end.
      AjouterZoneHint(AInfos.FSingleElementInfo.FHintPng, rects.RectElement, false);
      break;
    }
    case dwShapeTxt:
      DrawShapeCell(r, AInfos.FSingleElementInfo.FInfoShape, AEtat, AInfos.FSinglePicHAlign,
                    AInfos.FSingleElementInfo.FVAlign, AInfos.FTexte, AInfos.FTxtHAlign, AInfos.FFontStyle,
                    AInfos.FFontColor, bsClear);
      break;
    case dwPiktFont:
      DrawPiktFontCell(r, AInfos.FSingleElementInfo.FInfoChar, AEtat, AInfos.FSinglePicHAlign,
                       AInfos.FSingleElementInfo.FVAlign, AInfos.FTexte, AInfos.FTxtHAlign, AInfos.FFontStyle,
                       AInfos.FFontColor, bsClear);
      break;
    case dwHtml:
      // A document prepared earlier is drawn directly; otherwise the HTML is taken from the
      // record's text.
      if (AInfos.FHtmlDoc)
        DrawStdHTMLCache(r, AInfos.FHtmlDoc, AEtat, nullptr, true);
      else
        DrawStdHTML(r, AInfos.FTexte, AEtat, true);
      break;
    case dwCoche: DrawStdCoche(r, AInfos.FTypeCoche, AInfos.FCocheFille); break;
    case dwMail: {
      TColor couleur = AInfos.FFontColor;
      // A badly formed address keeps its text and is only coloured, in the red meant for a
      // selected or an unselected background.
      if (!TOutilsAdresseMail::SontCorrectementFormees(AInfos.ToString()))
        couleur = GetCouleurRouge(AEtat.Contient(gdSelected));
      DrawStdCell(r, AInfos.ToString(), AEtat, AInfos.FTxtHAlign, AInfos.FFontStyle, couleur, bsClear, AInfos.FVAlign,
                  -1);
      break;
    }
    default:
      // The other kinds are drawn as the text the record gives for itself, in its own alignment,
      // style and colour.
      DrawStdCell(r, AInfos.ToString(), AEtat, AInfos.FTxtHAlign, AInfos.FFontStyle, AInfos.FFontColor, bsClear,
                  AInfos.FVAlign, -1);
      break;
  }
  // A zero shown as blank gets no hint either, so the pointer does not reveal a value the cell
  // hides. This concerns only the numeric kinds listed, and only when FAffZero is azVide.
  const bool zeroVide =
      (AInfos.FDrawCell == dwNombre || AInfos.FDrawCell == dwDuree || AInfos.FDrawCell == dwValTexte) &&
      AInfos.FAffZero == azVide && AInfos.FValue == 0;
  if (!zeroVide) AjouterZoneHint(AInfos.FHint, r, false);
}

}  // namespace orv
