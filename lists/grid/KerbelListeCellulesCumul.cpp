// The cells of grouped rows in the paint: a grouped row of a list of rows
// is one band across the list, drawn by its last visible cell; in a list of
// one level per column each cell is drawn on its own, the arrow in the
// column of its level; repeated cells are shaded; detail rows are ordinary
// rows but for their indentation.
#include <algorithm>

#include "lists/grid/KerbelListe.h"

namespace orv {

void TKerbelListe::DessinerContenuCumul(const TRect& ARect, const TypeInfoCumul& AInfo, TypeInfosCell& AInfos,
                                        TListZiZDrawState AEtat) {
  if (ARect.Right <= ARect.Left) return;
  const bool rempli = AInfos.Initialized();
  if (AInfo.OptionsCumul.Contient(ocEditable) && AInfo.AvecCouleurs && AInfo.FCelluleCumul != ccRepetition) {
    DrawEditableCumul(ARect, rempli ? StringView() : StringView(AInfo.Texte), AEtat,
                      rempli ? AInfos.FTxtHAlign : taLeftJustify, AInfo.FLevel, AInfo.FLevelMax, {fsBold});
    if (!rempli) return;
    AInfos.FCellRect = ARect;
    DessinerInfosCellule(AInfos, AEtat, true);
    return;
  }
  if (rempli) {
    AInfos.FCellRect = ARect;
    DessinerInfosCellule(AInfos, AEtat, AInfo.AvecCouleurs);
    return;
  }
  const TColor couleur = CouleurTexteCumul(AEtat, AInfo.FLevel, AInfo.FLevelMax);
  const TAlignment align = AInfo.DessinCumul == dcTitre ? taCenter : taLeftJustify;
  if (CanvasSansHandle()) {
    ExporterTexte(ARect, 0, AInfo.Texte, {fsBold}, couleur, CouleurFondCumul(AEtat, AInfo.FLevel, AInfo.FLevelMax));
    return;
  }
  TCanvas& canvas = GetCanvasDessin();
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().SetColor(couleur);
  DessinerTexteCellule(ARect, AInfo.Texte, AEtat, 0, align, taVerticalCenter, {fsBold},
                       {otUneLigne, otSansPointsSuspension});
}

bool TKerbelListe::DessinerCelluleCumul(TMetaInfosCell& ACellule) {
  TypeInfosCell& infos = InfosMetaCellule(ACellule);
  TypeInfoCumul& info = ACellule.InfosCumul();
  TListZiZDrawState etat = ACellule.FState;
  const TRect r = ACellule.FCellRect;
  const int32_t col = ACellule.FPositionCell.X;
  const uint32_t article = ACellule.FNumeroArticle;
  const bool sansEcran = CanvasSansHandle();
  const bool detail = info.FLevel >= info.FLevelMax;
  const bool groupe = !detail || info.DessinCumul == dcTitre;
  // The check column keeps its own cell.
  if (col == 0 && FAvecColonneCoche) return false;
  if (sansEcran) {
    etat.Exclure(gdFixed);
    if ((groupe && !info.OptionsCumul.Contient(ocEditable)) || (detail && infos.NonEditable))
      etat.Inclure(gdNotEditable);
    else
      etat.Exclure(gdNotEditable);
  }
  TAbstractInfoColonne* colonne = ACellule.FInfoCol;
  TCanvas& canvas = GetCanvasDessin();
  const auto fond = [&](const TRect& AR) {
    if (sansEcran) return;
    if (info.AvecCouleurs)
      DrawStdCumul(AR, u"", etat, info.FLevel, info.FLevelMax, taLeftJustify, {}, 0);
    else
      FillStdCell(AR, etat);
  };
  // Where the text starts after the arrow and the buttons drawn in ARect.
  const auto flecheEtBoutons = [&](const TRect& ARect) {
    if (!sansEcran) DessinerFlecheCumul(canvas, article, ARect, info, etat, false);
    int32_t x = DebutTexteCumul(info);
    if (!info.BoutonsCumul.empty()) x = DessinerBoutonsCumul(ARect, info, etat).Right;
    if (infos.Initialized() && !info.OptionsCumul.Contient(ocEditable)) x -= MargeCellule();
    return x;
  };

  if (info.DessinCumul == dcLigne || info.DessinCumul == dcLigneCustom || info.DessinCumul == dcTitre) {
    if (!groupe) {
      if (info.DessinCumul != dcLigneCustom || info.CustomColIndex >= 0) return false;
      if (!infos.Initialized()) return false;
      infos.FCellRect = r;
      infos.FCellRect.Left = std::max(r.Left, DebutTexteCumul(info));
      if (!sansEcran) FillStdCell(r, etat);
      DessinerInfosCellule(infos, etat, false);
      return true;
    }
    const int32_t largeurListe =
        FStructPaint.FDrawInfo.ListWidth > 0 ? FStructPaint.FDrawInfo.ListWidth : ClientWidth();
    const TRect bande = Rect(LargeurColonneCoche(), r.Top, largeurListe, r.Bottom);
    if (info.DessinCumul != dcLigneCustom) {
      if (sansEcran) {
        // The grouped text is recorded once, in the first column.
        if (col == 0) DessinerContenuCumul(r, info, infos, etat);
        return true;
      }
      // One band across the list, drawn by the last visible cell over the others.
      if (col != FStructPaint.FDrawInfo.GetIndexCol(pcLeftCenter, vPartielle)) return true;
      if (FListePanneau && FListePanneau->ModeTableur() &&
          ListeContientLigne(FSelectionCellules, ACellule.FPositionCell.Y))
        etat.Inclure(gdSelected);
      fond(bande);
      const int32_t x = flecheEtBoutons(r);
      DessinerContenuCumul(Rect(x, r.Top, bande.Right, r.Bottom), info, infos, etat);
      return true;
    }
    fond(r);
    const int32_t colFleche = info.CustomColIndex >= 0 ? info.CustomColIndex : 0;
    const int32_t x = col == colFleche ? flecheEtBoutons(r) : FinBoutonsCumul(info);
    const TRect texte = Rect(x < r.Right ? std::max(r.Left, x) : r.Left, r.Top, r.Right, r.Bottom);
    DessinerContenuCumul(texte, info, infos, etat);
    if (colonne && !sansEcran) colonne->DessinerCumulPersonnalise(article, texte, bande, etat, info);
    return true;
  }

  // One level per column.
  const bool repetee = info.FCelluleCumul == ccRepetition;
  if (repetee) {
    if (!info.OptionsCumul.Contient(ocEditable)) info.OptionsCumul.Exclure(ocSelectionnable);
    if (infos.Initialized() && infos.FFontColor == 0) infos.FFontColor = FCouleurTexteGrise;
    TRect texte = RectTexteCumul(col, r, info);
    if (infos.Initialized() && !info.OptionsCumul.Contient(ocEditable)) texte.Left -= MargeCellule();
    if (infos.Initialized()) {
      if (!sansEcran) DrawShadeCell(r, u"", etat, taLeftJustify, {});
      DessinerContenuCumul(texte, info, infos, TListZiZDrawState(etat).Exclure(gdSelected));
    } else if (info.OptionsCumul.Contient(ocEditable)) {
      DrawStdCell(texte, info.Texte, etat, taCenter, {}, clNone, bsSolid, taVerticalCenter);
    } else {
      DrawShadeCell(r, u"", etat, taLeftJustify, {});
    }
    return true;
  }
  if (!groupe) {
    if (info.CustomLastLevelOrRepetitionIndent <= 0 || !infos.Initialized()) return false;
    if (!sansEcran) FillStdCell(r, etat);
    infos.FCellRect = r;
    infos.FCellRect.Left += TailleFleche(true) * info.CustomLastLevelOrRepetitionIndent + MargeCellule();
    DessinerInfosCellule(infos, etat, false);
    return true;
  }
  fond(r);
  int32_t colFleche = info.CustomColIndex >= 0 ? info.CustomColIndex : info.FLevel - 1;
  // A level column scrolled out of view: the column at its place on screen.
  if (info.CustomColIndex < 0 && colFleche >= FFixedCols && colFleche < FTopLeft.X)
    colFleche = FTopLeft.X + colFleche - FFixedCols;
  // The row's own text stands in the column of its level only; the other
  // columns show what their records hold.
  TRect texte = r;
  if (col == colFleche) texte.Left = std::max(r.Left, flecheEtBoutons(r));
  if (col == colFleche || infos.Initialized()) DessinerContenuCumul(texte, info, infos, etat);
  if (info.DessinCumul == dcCustom && colonne && !sansEcran) {
    const int32_t largeurListe =
        FStructPaint.FDrawInfo.ListWidth > 0 ? FStructPaint.FDrawInfo.ListWidth : ClientWidth();
    colonne->DessinerCumulPersonnalise(article, r, Rect(FinBoutonsCumul(info), r.Top, largeurListe, r.Bottom), etat,
                                       info);
  }
  return true;
}

}  // namespace orv
