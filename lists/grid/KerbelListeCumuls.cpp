// The grouped rows and the total rows: their backgrounds by level and by
// total style, the renderers of their cells, and where the text of a cell
// lies for the in-place editor and the hints.
#include <algorithm>

#include "lists/grid/KerbelListe.h"
#include "lists/grid/TraceRendu.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {
// Picks the colours of grouped and total rows, draws their cells and works out where a cell's text
// lies for editing. The renderers take their background from CouleurFondCumul or CouleursTotal,
// fill the cell, then lay the text or picture over it; on a canvas without a handle, DrawStdCumul
// and DrawTotalCell hand text and colours to ExporterTexte instead. A level has a colour of its
// own while it is below the number of levels, or when that number is 0 or less. For editing,
// RectEdition finds the cell and RectZoneTexteCellule reduces it to one line of text.
bool TKerbelListe::NiveauAvecCouleur(int32_t ANiveau, int32_t ANiveaux) { return ANiveaux <= 0 || ANiveau < ANiveaux; }

// The selection comes first, then the number of levels picks the palette. ANiveaux of -1 stands
// for the list's own number. A level without a colour gets the background of an ordinary cell that
// cannot be edited.
TColor TKerbelListe::CouleurFondCumul(TListZiZDrawState AEtat, int32_t ANiveau, int32_t ANiveaux) const {
  if (AEtat.Contient(gdSelected)) return CouleurSelectionCourante();
  if (ANiveaux == -1) ANiveaux = FNombreNiveaux;
  if (!NiveauAvecCouleur(ANiveau, ANiveaux)) return CouleurFondCellule(TListZiZDrawState(AEtat).Inclure(gdNotEditable));
  if (ANiveaux <= 2) return FJeuxCouleurs.CouleurClaire;
  // FCouleursCumul: dark, middle, light, then the two greys.
  if (ANiveaux <= 5) {
    // With 4 levels: level 1 is middle, 2 light, 3 the first grey, and level 4 has already left as
    // an ordinary cell. The second grey is reached by level 4 of 5.
    switch (ANiveau) {
      case 1: return FJeuxCouleurs.CouleurMoyen;
      case 2: return FJeuxCouleurs.CouleurClaire;
      case 3: return FCouleursCumul[3];
      default: return ANiveau <= 0 ? FJeuxCouleurs.CouleurMoyen : FCouleursCumul[4];
    }
  }
  if (ANiveau <= 1) return FCouleursCumul[0];
  // The index is capped to stay within the five colours: level 3 takes entry 2, level 7 of 8 takes
  // entry 4.
  return FCouleursCumul[static_cast<size_t>(std::min(ANiveau, 5) - 1)];
}

TColor TKerbelListe::CouleurTexteCumul(TListZiZDrawState AEtat, int32_t ANiveau, int32_t ANiveaux) const {
  if (AEtat.Contient(gdSelected)) return GetCouleurTexteSelection();
  // The text colour is derived from the background, so a change to the level colours carries over
  // to it.
  return ChoisirCouleurTexteContrastee(CouleurFondCumul(AEtat, ANiveau, ANiveaux));
}

void TKerbelListe::CouleursTotal(TListZiZDrawState AEtat, TypeTotalStyle AStyle, TColor& AFond, TColor& ATexte) const {
  if (AEtat.Contient(gdSelected)) {
    AFond = FCouleurSelection;
    ATexte = GetCouleurTexteSelection();
    return;
  }
  if (AStyle == tsDarkTotal) {
    AFond = AEtat.Contient(gdAlternate1) ? 0x4B4B4B : 0x776E6B;
    ATexte = 0xFFFFFF;
  } else {
    // The lighter grey needs the second alternation alone; a state with neither or both gets the
    // darker one.
    AFond = !AEtat.Contient(gdAlternate1) && AEtat.Contient(gdAlternate2) ? 0xEDEDED : 0xE2E2E2;
    ATexte = 0x000000;
  }
}

// True means that the cell has the look of a total, even when the canvas has no handle and nothing
// was painted.
bool TKerbelListe::RemplirFondTotal(const TypeInfosCell& AInfos, const TRect& ARect, TListZiZDrawState AEtat) {
  if (AInfos.FLookCell != lcTotal) return false;
  TColor fond, texte;
  CouleursTotal(AEtat, AInfos.FTotalStyle, fond, texte);
  // A custom colour of 0 means none. Any other replaces the total's background, that of a selected
  // cell included.
  if (AInfos.FCustomBkgColor != 0) fond = AInfos.FCustomBkgColor;
  if (!CanvasSansHandle()) {
    TCanvas& canvas = GetCanvasDessin();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(fond);
    canvas.FillRect(ARect);
  }
  return true;
}

TRect TKerbelListe::DrawStdCumul(const TRect& ARect, StringView ATexte, TListZiZDrawState AEtat, int32_t ANiveau,
                                 int32_t ANiveaux, TAlignment AAlign, TFontStyles AStyle, TColor ACouleur) {
  TTraceRendu trace(*this, u"DrawStdCumul");
  if (CanvasSansHandle()) {
    // Exported colours leave the selection out, so the same row gives the same result selected or
    // not.
    const TListZiZDrawState sansSelection = TListZiZDrawState(AEtat).Exclure(gdSelected);
    return ExporterTexte(ARect, 0, ATexte, AStyle, CouleurTexteCumul(sansSelection, ANiveau, ANiveaux),
                         CouleurFondCumul(sansSelection, ANiveau, ANiveaux));
  }
  TCanvas& canvas = GetCanvasDessin();
  const TColor fond = CouleurFondCumul(AEtat, ANiveau, ANiveaux);
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(fond);
  canvas.FillRect(ARect);
  // Here 0 asks for the colour that suits the level; the total cells use clNone for that.
  canvas.Font().SetColor(ACouleur != 0 ? ACouleur : CouleurTexteCumul(AEtat, ANiveau, ANiveaux));
  canvas.Font().SetStyle(AStyle);
  // The background is already painted at this point: DrawPicCumul passes an empty text to get just
  // that.
  if (ATexte.empty()) return RectVideGauche(ARect);
  // A grouped row's text stays on its line, cut without an ellipsis.
  canvas.Brush().SetStyle(bsClear);
  const TRect r = DessinerTexteCellule(ARect, ATexte, {}, MargeCellule(), AAlign, taVerticalCenter, AStyle,
                                       {otUneLigne, otSansPointsSuspension});
  canvas.Brush().SetColor(fond);
  return r;
}

TypeRectsElementTexte TKerbelListe::DrawPicCumul(const TRect& ARect, const TGraphic* AImage, TAlignment AImageAlign,
                                                 TVerticalAlignment AImageVAlign, TListZiZDrawState AEtat,
                                                 StringView ATexte, int32_t ANiveau, int32_t ANiveaux,
                                                 TAlignment ATexteAlign) {
  TTraceRendu trace(*this, u"DrawPicCumul");
  DrawStdCumul(ARect, u"", AEtat, ANiveau, ANiveaux, ATexteAlign, {}, 0);
  // The clear brush lets the level's background, painted just before, show behind the picture and
  // the bold text.
  return DessinerElementEtTexte(ARect, AImage, nullptr, nullptr, AImageAlign, AImageVAlign, AEtat, ATexte, ATexteAlign,
                                {fsBold}, clBlack, bsClear, true);
}

TRect TKerbelListe::DrawEditableCumul(const TRect& ARect, StringView ATexte, TListZiZDrawState AEtat, TAlignment AAlign,
                                      int32_t ANiveau, int32_t ANiveaux, TFontStyles AStyle) {
  TTraceRendu trace(*this, u"DrawEditableCumul");
  // The text follows the colour of ordinary cells and the theme, not the contrast with the level's
  // background.
  return DessinerCelluleEditable(ARect, ATexte, AEtat, CouleurFondCumul(AEtat, ANiveau, ANiveaux), AAlign,
                                 CouleurTexteCellule(AEtat, clBlack), AStyle);
}

TypeRectsElementTexte TKerbelListe::DrawPicEditableCumul(const TRect& ARect, const TGraphic* AImage,
                                                         TAlignment AImageAlign, TVerticalAlignment AImageVAlign,
                                                         TListZiZDrawState AEtat, StringView ATexte, int32_t ANiveau,
                                                         int32_t ANiveaux, TAlignment ATexteAlign) {
  TTraceRendu trace(*this, u"DrawPicEditableCumul");
  // An empty text paints the editable background first; the picture and text must come after it or
  // they would be covered.
  DrawEditableCumul(ARect, u"", AEtat, ATexteAlign, ANiveau, ANiveaux, {});
  return DessinerElementEtTexte(ARect, AImage, nullptr, nullptr, AImageAlign, AImageVAlign, AEtat, ATexte, ATexteAlign,
                                {fsBold}, clBlack, bsClear, true);
}

TRect TKerbelListe::DrawTotalCell(const TRect& ARect, StringView ATexte, TListZiZDrawState AEtat, TAlignment AAlign,
                                  TypeTotalStyle AStyleTotal, TFontStyles AStyle, TColor ACouleur,
                                  TVerticalAlignment AVAlign) {
  TTraceRendu trace(*this, u"DrawTotalCell");
  const int32_t m = MargeCellule();
  TColor fond, texte;
  CouleursTotal(AEtat, AStyleTotal, fond, texte);
  // A given colour wins over that of the total style, and over the selection's text colour too.
  if (ACouleur != clNone) texte = ACouleur;
  if (CanvasSansHandle()) return ExporterTexte(ARect, m, ATexte, AStyle, texte, fond);
  TCanvas& canvas = GetCanvasDessin();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(fond);
  canvas.Font().SetColor(texte);
  canvas.FillRect(ARect);
  return DessinerTexteCellule(ARect, ATexte, AEtat, m, AAlign, AVAlign, AStyle, {otSansPointsSuspension});
}

TRect TKerbelListe::DrawEditableTotalCell(const TRect& ARect, StringView ATexte, TListZiZDrawState AEtat,
                                          TAlignment AAlign, TypeTotalStyle AStyleTotal, TFontStyles AStyle,
                                          TColor ACouleur) {
  TTraceRendu trace(*this, u"DrawEditableTotalCell");
  TColor fond, texte;
  CouleursTotal(AEtat, AStyleTotal, fond, texte);
  // The total style gives the background alone; without a given colour, the text takes that of an
  // ordinary cell.
  const TColor couleur = ACouleur != clNone ? ACouleur : CouleurTexteCellule(AEtat, clNone);
  return DessinerCelluleEditable(ARect, ATexte, AEtat, fond, AAlign, couleur, AStyle);
}

TRect TKerbelListe::RectZoneTexteCellule(int32_t ACol, int32_t ARow, int32_t AMarge) {
  TRect r;
  TEtendueCellule etendue;
  // A merged cell's text lies in the whole merged area, not in the rectangle of the one cell asked
  // for.
  if (FAvecFusionCellules && EtendueCellule(TListCoord{ACol, ARow}, etendue, true) && etendue.Nombre > 1)
    r = etendue.Rect;
  else
    r = CellRect(ACol, ARow, true);
  // The grouped rows' own text start comes with their geometry; until then
  // a grouped row's text lies where any cell's does.
  if (AMarge <= 0) return r;
  const int32_t lh = FTailleZero.cy > 0 ? FTailleZero.cy : GetCanvasDessin().TextHeight(u"0");
  // With a line of 16 and a margin of 3, a cell 30 high starts its text 3 below the top; one 20
  // high lacks the 22 needed and centres it, 2 below the top.
  if (r.Height() >= lh + 2 * AMarge) {
    r.Top += AMarge;
  } else {
    r.Top += (r.Height() - lh) / 2;
  }
  r.Left += AMarge;
  r.Right -= AMarge;
  // The height is that of one line, however tall the cell is.
  r.Bottom = r.Top + lh;
  return r;
}

TRect TKerbelListe::RectZoneTexteSousRect(const TRect& ARect) {
  // The cell is found by the centre of the rectangle. If no cell lies there, the rectangle comes
  // back unchanged and the flag is not raised.
  const TListCoord c = CalcCoordFromPoint((ARect.Left + ARect.Right) / 2, (ARect.Top + ARect.Bottom) / 2, FDrawInfo);
  if (c.X < 0 || c.Y < 0) return ARect;
  FRectEditionPersonnalise = true;
  return RectZoneTexteCellule(c.X, c.Y, MargeCellule());
}

TRect TKerbelListe::RectEdition(const TRect& ARect) {
  if (!FEditionEnCours || FCelluleEditee.X < 0 || FCelluleEditee.Y < 0) return RectZoneTexteSousRect(ARect);
  const TRect cellule = CellRect(FCelluleEditee.X, FCelluleEditee.Y, true);
  // An edited cell with an empty rectangle cannot place the editor, so the cell under the proposed
  // rectangle is used.
  if (cellule.Width() <= 0 || cellule.Height() <= 0) return RectZoneTexteSousRect(ARect);
  FRectEditionPersonnalise = true;
  return RectZoneTexteCellule(FCelluleEditee.X, FCelluleEditee.Y, MargeCellule());
}

void TKerbelListe::AjusterRectangle(TRect& ARect, const TRect& APropose) { ARect = RectEdition(APropose); }

int32_t TKerbelListe::GetTailleFonte() { return TaillePoliceEdition(); }

}  // namespace orv
