// A data cell drawn from its record: split cells laid out and drawn part by
// part, the export's own text, deactivated cells, the background, totals and
// hatching, then the rows of elements a cell carries at its left, right or
// centre (pictograms, shapes, pictures, drawn controls) and the renderer of
// its kind in the room they leave. Also the drawn controls repainted after
// the cells, and a click on one of them passed to the panel.
#include <algorithm>
#include <cmath>

#include "lists/grid/KerbelListe.h"
#include "ui/controls/KBDrawControls.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/KBPngImage.h"

namespace orv {

namespace {

// Side 1 is the right; any other value packs to the left, which is also how centred rows are drawn
// once their start has been moved.
TAlignment AlignementDuCote(int32_t ACote) { return ACote == 1 ? taRightJustify : taLeftJustify; }

// Saves the record's rectangle and style and puts them back.
struct GardeRecord {
  // Held by reference, so the record must outlive the guard. Only the rectangle, font style and
  // font colour come back; other changes to the record remain.
  TypeInfosCell& Infos;
  TRect Rect;
  TFontStyles Style;
  TColor Couleur;
  explicit GardeRecord(TypeInfosCell& AInfos)
      : Infos(AInfos), Rect(AInfos.FCellRect), Style(AInfos.FFontStyle), Couleur(AInfos.FFontColor) {}
  ~GardeRecord() {
    Infos.FCellRect = Rect;
    Infos.FFontStyle = Style;
    Infos.FFontColor = Couleur;
  }
};

}  // namespace

// Shares the cell along one axis. With one size description per part, parts with a reference text
// get its measure plus margins, and the others a percentage of the rest. In 200 pixels, a part of
// 48 leaves 152, so 25 and 75 percent give 38 and 114. Without matching descriptions the shares
// are equal.
void TKerbelListe::DecoupageCellule(const TRect& ACellRect, TypeInfosCell& AInfos) {
  std::vector<TypeInfosCell>& parts = AInfos.FSplittedCells;
  const int32_t n = static_cast<int32_t>(parts.size());
  if (n == 0) return;
  const bool horizontal = AInfos.FSens == sHorizontal;
  const int32_t debut = horizontal ? ACellRect.Left : ACellRect.Top;
  const int32_t fin = horizontal ? ACellRect.Right : ACellRect.Bottom;
  const int32_t etendue = std::max(0, fin - debut);

  std::vector<int32_t> tailles(static_cast<size_t>(n), 0);
  bool jusquAuBord = true;
  if (static_cast<int32_t>(AInfos.FInfosSplit.size()) == n) {
    // The parts with a reference text first: the others share what is left.
    TCanvas& canvas = GetCanvasDessin();
    const TFontStyles styleAvant = canvas.Font().Style();
    int32_t fixes = 0;
    int32_t pourcents = 0;
    for (int32_t i = 0; i < n; ++i) {
      const TypeInfoSplit& split = AInfos.FInfosSplit[static_cast<size_t>(i)];
      if (split.FChaineRef.empty()) {
        pourcents += split.FRatioPerCent;
        continue;
      }
      // The text is measured in the part's own style, since bold text is usually wider. The canvas
      // style is put back after the loop.
      canvas.Font().SetStyle(parts[static_cast<size_t>(i)].FFontStyle);
      const TSize taille = canvas.TextExtent(split.FChaineRef);
      tailles[static_cast<size_t>(i)] = (horizontal ? taille.cx : taille.cy) + 2 * MargeCellule();
      fixes += tailles[static_cast<size_t>(i)];
    }
    canvas.Font().SetStyle(styleAvant);
    const int32_t reste = std::max(0, etendue - fixes);
    for (int32_t i = 0; i < n; ++i) {
      const TypeInfoSplit& split = AInfos.FInfosSplit[static_cast<size_t>(i)];
      if (split.FChaineRef.empty())
        tailles[static_cast<size_t>(i)] =
            static_cast<int32_t>(std::lround(static_cast<double>(reste) * split.FRatioPerCent / 100.0));
    }
    // Percentages below 100 leave the end of the cell empty on purpose; from 100 up, the last part
    // is stretched to the edge.
    jusquAuBord = pourcents >= 100;
  } else {
    std::fill(tailles.begin(), tailles.end(), etendue / n);
  }

  int32_t position = debut;
  for (int32_t i = 0; i < n; ++i) {
    TypeInfosCell& part = parts[static_cast<size_t>(i)];
    // Parts that no longer fit are cut at the edge, and those after them come out empty.
    int32_t limite = std::min(fin, position + tailles[static_cast<size_t>(i)]);
    // Takes up what rounding loses: 100 pixels in three equal parts give 33, 33 and 34.
    if (i == n - 1 && jusquAuBord) limite = fin;
    part.FCellRect = horizontal ? TRect{position, ACellRect.Top, limite, ACellRect.Bottom}
                                : TRect{ACellRect.Left, position, ACellRect.Right, limite};
    part.FCellPos = AInfos.FCellPos;
    // Nested splits are laid out at once, so DessinerSousCellules can walk down the tree without
    // computing any rectangle.
    if (part.FDrawCell == dwSplittedCell) DecoupageCellule(part.FCellRect, part);
    position = limite;
  }
}

void TKerbelListe::DessinerSousCellules(TypeInfosCell& AInfos, TListZiZDrawState AEtat, bool ATransparent) {
  if (!AInfos.FHint.empty()) AjouterZoneHint(AInfos.FHint, AInfos.FCellRect, false);
  for (TypeInfosCell& part : AInfos.FSplittedCells) {
    if (part.FDrawCell == dwSplittedCell)
      DessinerSousCellules(part, AEtat, ATransparent);
    else
      DessinerInfosCellule(part, AEtat, ATransparent);
  }
}

// Settles the cases that need no painting first: a split cell, a CSV text, a recording canvas, a
// deactivated cell. Then come background, total colours and hatching, each over the one before,
// then the elements, which narrow the free room, and last the content in what remains.
void TKerbelListe::DessinerInfosCellule(TypeInfosCell& AInfos, TListZiZDrawState AEtat, bool ATransparent) {
  const TRect r = AInfos.FCellRect;
  TCanvas& canvas = GetCanvasDessin();

  if (AInfos.FDrawCell == dwSplittedCell) {
    if (!AInfos.FSplittedCells.empty()) {
      DecoupageCellule(r, AInfos);
      DessinerSousCellules(AInfos, AEtat, ATransparent);
    }
    return;
  }
  if (FCanvasExportCSV && FCanvasExportCSV->FModeExport == meCSV && !AInfos.CustomExportCSV.empty()) {
    ExporterTexteAuPoint(TPoint{r.Left, r.Top}, AInfos.CustomExportCSV, AInfos.FFontStyle, AInfos.FFontColor, clWhite);
    return;
  }
  if (CanvasSansHandle()) {
    // A recording takes the cell's whole text at its margin.
    canvas.TextRect(r, r.Left + MargeCellule(), r.Top, AInfos.ToString());
    return;
  }
  if (AEtat.Contient(gdDeactivate)) {
    DrawDeactivatedCell(r);
    return;
  }

  // From here on the record's rectangle, style and colour are changed just for drawing; the guard
  // restores them on each of the return paths below.
  GardeRecord garde(AInfos);
  TColor fond;
  if (ATransparent) {
    AInfos.FFontStyle.Inclure(fsBold);
    // The caller has already painted the background, so its colour is read from the brush. The
    // brush must still hold that colour when this method is called with ATransparent.
    fond = canvas.Brush().Color();
    // A font colour of 0 means that none was chosen; the same reading applies to FCustomBkgColor.
    if (AInfos.FFontColor == 0) AInfos.FFontColor = ChoisirCouleurTexteContrastee(fond);
  } else {
    fond = AInfos.FCustomBkgColor != 0 ? AInfos.FCustomBkgColor : CouleurFondCellule(AEtat);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(fond);
    canvas.FillRect(r);
    if (AEtat.Contient(gdFixed) && !AEtat.Contient(gdNotEditable))
      DessinerCelluleEditable(r, u"", AEtat, fond, AInfos.FTxtHAlign, AInfos.FFontColor, AInfos.FFontStyle);
  }

  if (AInfos.FLookCell == lcTotal) {
    TColor fondTotal = 0, texteTotal = 0;
    CouleursTotal(AEtat, AInfos.FTotalStyle, fondTotal, texteTotal);
    if (AInfos.FFontColor == 0) AInfos.FFontColor = texteTotal;
    // A background set on the record wins over the total's. fond is updated along with it because
    // drawn controls take it as their own background.
    if (AInfos.FCustomBkgColor == 0) fond = fondTotal;
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(fond);
    canvas.FillRect(r);
  }

  if (AInfos.BrushHatch != cbhNot) {
    canvas.Brush().SetStyle(AInfos.BrushHatch == cbhBDiagonal ? bsBDiagonal : bsDiagCross);
    canvas.Brush().SetColor(AInfos.HatchColor);
    canvas.FillRect(r);
    canvas.Brush().SetStyle(bsSolid);
  }

  // The rows of elements, each in an equal share of the cell.
  const int32_t nombreCotes = static_cast<int32_t>(AInfos.FLeftElementInfos.size() + AInfos.FRightElementInfos.size() +
                                                   AInfos.FCenterElementInfos.size());
  // The single control of a dwDrawCtrl cell counts only when no row holds an element; otherwise
  // the rows are drawn and the kind's renderer follows.
  const bool controleSeul = AInfos.FDrawCell == dwDrawCtrl && nombreCotes == 0;
  const int32_t n = controleSeul ? 1 : nombreCotes;
  TRect libre = r;
  int32_t part = 0;
  if (n > 0) {
    const int32_t e = EspaceElements();
    const int32_t q = RectCarre(r, 1).Width();
    // One gap before each element and one after the last: a width of 100 with 3 elements and gaps
    // of 4 gives (100 - 16) / 3 = 28. Only drawn controls use this share, as their greatest width.
    part = (r.Width() - (n + 1) * e) / n;
    if (!AInfos.FLeftElementInfos.empty()) {
      libre.Left += e;
      DessinerElements(AInfos.FLeftElementInfos, 0, AEtat, libre, part, fond);
    }
    if (!AInfos.FRightElementInfos.empty()) {
      libre.Right -= e;
      DessinerElements(AInfos.FRightElementInfos, 1, AEtat, libre, part, fond);
    }
    if (!AInfos.FCenterElementInfos.empty()) {
      // Centred elements are the whole content.
      const int32_t k = static_cast<int32_t>(AInfos.FCenterElementInfos.size());
      // Reckons each element as q wide: with a width of 100, q at 16, a gap of 4 and 2 elements,
      // the row takes 36 and starts 32 from the left.
      libre.Left += (r.Width() - k * q - (k - 1) * e) / 2;
      DessinerElements(AInfos.FCenterElementInfos, 0, AEtat, libre, part, fond);
      return;
    }
  }

  if (controleSeul) {
    DessinerElements({AInfos.FSingleElementInfo}, AInfos.FSinglePicHAlign == taRightJustify ? 1 : 0, AEtat, libre, part,
                     fond);
    return;
  }
  AppliquerPoliceCellule();
  canvas.Font().SetStyle(AInfos.FFontStyle);
  // The renderers read their rectangle from the record, so the narrowed room is handed over there.
  AInfos.FCellRect = libre;
  if (n == 0) {
    DessinerRenduCellule(AInfos, AEtat);
    return;
  }
  // The elements are drawn: the renderer shows the cell's own text only
  // (the record's text joins the elements' texts, for a copy or an export).
  TypeInfosCell contenu = AInfos;
  contenu.FLeftElementInfos.clear();
  contenu.FRightElementInfos.clear();
  // The kind is read before Invalider and written back after it, so that DessinerRenduCellule
  // still picks the right renderer. All of this happens on a copy, and the caller's record keeps
  // its elements.
  const TypeDrawCell genre = contenu.FDrawCell;
  contenu.Invalider();
  contenu.FDrawCell = genre;
  DessinerRenduCellule(contenu, AEtat);
}

void TKerbelListe::DessinerRenduCellule(TypeInfosCell& AInfos, TListZiZDrawState AEtat) {
  if (AInfos.FDrawCell == dwDefault)
    DrawStdCell(AInfos.FCellRect, AInfos.ToString(), AEtat, AInfos.FTxtHAlign, AInfos.FFontStyle, AInfos.FFontColor,
                bsClear, AInfos.FVAlign, -1);
  else
    DessinerContenuCellule(AInfos, AEtat);
}

// Draws one row of elements from its edge inwards, so in a right-hand row the first element is the
// outermost. ALibre is both input and result: it loses each element and a gap, and the caller goes
// on with what is left.
void TKerbelListe::DessinerElements(const std::vector<TElementInfo>& AElements, int32_t ACote, TListZiZDrawState AEtat,
                                    TRect& ALibre, int32_t APart, TColor AFond) {
  const int32_t e = EspaceElements();
  const int32_t q = RectCarre(ALibre, 1).Width();
  const TAlignment align = AlignementDuCote(ACote);
  for (const TElementInfo& element : AElements) {
    TRect rect;
    switch (element.FKind) {
      case pkPikt: rect = DrawPiktFontType(ALibre, element.FInfoChar, AEtat, align, element.FVAlign, clNone); break;
      case pkShapePF:
        rect = DrawShapePiktFont(ALibre, element.FInfoChar, element.FInfoShape, align, element.FVAlign);
        break;
      case pkShapeTxt:
        rect = DrawShapeText(ALibre, element.Texte(), element.FInfoShape.FShape, element.FInfoShape.Colors,
                             element.FInfoShape.FPerimetre, align, element.FVAlign);
        break;
      case pkPng:
        rect = DessinerElementEtTexte(ALibre, GetImageCache(element.FText), nullptr, nullptr, align, element.FVAlign,
                                      AEtat, u"", taLeftJustify, {}, clNone, bsClear, false)
                   .RectElement;
        break;
      case pkDrawCtrl: {
        TDrawControl* controle = element.FDrawCtrl;
        // Without a control a place q wide is still reserved, so the neighbouring elements do not
        // move.
        if (!controle) {
          rect = ACote == 1 ? TRect{ALibre.Right - q, ALibre.Top, ALibre.Right, ALibre.Bottom}
                            : TRect{ALibre.Left, ALibre.Top, ALibre.Left + q, ALibre.Bottom};
          break;
        }
        // An automatic width is cut to the equal share: a default width of 80 with a share of 28
        // gives 28. A share of zero or less leaves the width alone.
        if (controle->FAutoSize && !controle->FRemplirCellule && APart > 0)
          controle->SetWidth(std::min(controle->GetDefaultWidth(), APart));
        // Placed in the free room by the side and the element's alignment;
        // a control that fills the cell takes all of it.
        if (controle->FRemplirCellule) {
          // Nothing is left in ALibre after this, so elements placed later in the row get no room.
          rect = ALibre;
        } else {
          // A height of zero or less means the full height of the room, and a greater one is
          // limited to it.
          const int32_t hauteur =
              controle->GetHeight() > 0 ? std::min(controle->GetHeight(), ALibre.Height()) : ALibre.Height();
          rect = CalculerRectAligne(std::min(controle->GetWidth(), std::max(0, ALibre.Width())), hauteur, ALibre, align,
                                    element.FVAlign);
        }
        // The control is only placed and made visible here; RedessinerControlesDessines draws the
        // visible ones from its own list.
        controle->SetBoundsRect(rect);
        controle->SetVisible(true);
        TCtrlColors couleurs = controle->GetColors();
        couleurs.FClientColor = AFond;
        couleurs.FBackgroundColor = AFond;
        controle->SetColors(couleurs);
        break;
      }
      default:
        // An empty element keeps its place at the row's end.
        rect = ACote == 1 ? TRect{ALibre.Right - q, ALibre.Top, ALibre.Right, ALibre.Bottom}
                          : TRect{ALibre.Left, ALibre.Top, ALibre.Left + q, ALibre.Bottom};
        break;
    }
    if (element.FKind != pkEmpty && !element.FHintPng.empty()) AjouterZoneHint(element.FHintPng, rect, true);
    // With a right edge at 200, an element starting at 184 and a gap of 4, the room now ends at
    // 180.
    if (ACote == 1)
      ALibre.Right = rect.Left - e;
    else
      ALibre.Left = rect.Right + e;
  }
}

// Each call draws one half of the visible controls: those with dcsDirect when AOverlay is true,
// the others when it is false. Both calls are needed to draw them all.
void TKerbelListe::RedessinerControlesDessines(bool AOverlay, TypeDrawCtrlKind AGenre) {
  KbSet<TypeDrawCtrlKind, dckInnerCells, dckFixedCellsOverlay> genres;
  const TListeControlesGrille& liste = ListeControlesCadran(CadranDuType(AGenre), 1, genres);
  for (const PtrControleDessine<TDrawControl>& controle : liste)
    if (controle && controle->GetVisible() && controle->FEtats.Contient(dcsDirect) == AOverlay)
      controle->DrawOn(false, FTailleZero);
}

// The control handles the click even when there is no panel to tell. The cell is looked up after
// Click, so the panel hears of the list as the click left it, and article stays 0 if the row
// yields none.
void TKerbelListe::ClicControleDessine(TDrawControl& AControle, int32_t AX, int32_t AY) {
  if (!Enabled()) return;
  AControle.Click();
  if (!FListePanneau) return;
  const TListCoord cellule = MouseCoord(AX, AY);
  uint32_t article = 0;
  ArticleDeLigne(cellule.Y, article);
  FListePanneau->SurClicControleDessine(AControle, article, GetInfoColonneAffichee(cellule.X), dckInnerCells);
}

}  // namespace orv
