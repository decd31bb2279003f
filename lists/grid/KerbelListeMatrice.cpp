// The grid's side of the paint matrix: forgetting what the last paint
// built, merged cells folded into their first cell, and a visible cell drawn
// again into a recording canvas to learn its text and width.
#include <algorithm>
#include <utility>

#include "lists/grid/KerbelListe.h"

namespace orv {

void TKerbelListe::InvaliderMatrice() {
  for (TLigneMetaInfosCells& ligne : FStructPaint.FMatricesInfosCells) ligne.Invalider();
}

void TKerbelListe::DisposerCelluleMatrice(TMetaInfosCell& ACellule, int32_t ACol, int32_t ARow, const TRect& ARect,
                                          TypeCadran ACadran) {
  ACellule.AssignPosCellRect(ACol, ARow, ARect);
  ACellule.FCadran = ACadran;
  ACellule.FInfoCol = ColonneAffichee(ACol);
  ACellule.FLeftCol = ACol;
  ACellule.FRightCol = ACol;
  if (!FAvecFusionCellules) return;
  TEtendueCellule etendue;
  bool trouvee;
  if (ACadran == cRight || ACadran == cFooter) {
    int32_t largeur = 0;
    trouvee = EtendueCelluleFixe(ACol, ARow, etendue, largeur, ARect.Width());
  } else {
    trouvee = EtendueCellule(TListCoord{ACol, ARow}, etendue, true);
  }
  if (!trouvee) return;
  ACellule.FLeftCol = etendue.PremiereColonne;
  ACellule.FRightCol = etendue.DerniereColonne;
  ACellule.FCellRect = etendue.Rect;
}

bool TKerbelListe::RedirigerVersEtendue(TListCoord& ACellule, TRect& ARect) {
  if (!FAvecFusionCellules || ACellule.X < 0 || ACellule.Y < 0) return false;
  TEtendueCellule etendue;
  if (!EtendueCellule(ACellule, etendue, true) || etendue.PremiereColonne == ACellule.X) return false;
  ACellule.X = etendue.PremiereColonne;
  ARect = etendue.Rect;
  return true;
}

namespace {

TKerbelListe::TFournisseurHintImage& FournisseurHintImage() {
  static TKerbelListe::TFournisseurHintImage fournisseur;
  return fournisseur;
}

}  // namespace

void TKerbelListe::EnregistrerFournisseurHintImage(TFournisseurHintImage AFournisseur) {
  FournisseurHintImage() = std::move(AFournisseur);
}

bool TKerbelListe::TexteCelluleEnregistree(const TListCoord& ACellule, const TRect& ARect, String& ATexte) {
  ATexte.clear();
  if (!FCanvasExportCSV) return false;
  TCanvasExportCSV& canvas = *FCanvasExportCSV;
  TMetaInfosCell& travail = FMetaInfosCellTravail;
  travail.Invalider();
  DisposerCelluleMatrice(travail, ACellule.X, ACellule.Y, ARect, cCentral);
  canvas.PrepareNextCellExportCSV(ARect);
  DessinerCelluleMatrice(travail);
  ATexte = canvas.GetTexte();
  if (ATexte.empty() && canvas.FGraphic) {
    // A picture alone: its text from the panel, else from the application's provider.
    int32_t largeurSup = 0;
    const TAbstractInfoColonne* colonne = ColonneAffichee(ACellule.X);
    if (FListePanneau)
      ATexte = FListePanneau->SurAccederHint(ACellule.X + 1, ACellule.Y - FFixedRows + 1,
                                             colonne ? StringView(colonne->Nom) : StringView(), largeurSup);
    if (ATexte.empty() && FournisseurHintImage()) ATexte = FournisseurHintImage()(*canvas.FGraphic);
  }
  return !ATexte.empty();
}

TCanvasExportCSV& TKerbelListe::CreerCanvasExport(TModeExport AMode) {
  LibererCanvasExport();
  TCanvas& reference = GetCanvasDessin();
  AppliquerPoliceCellule();
  FCanvasExportPossede = TCanvasExportCSV::CreateCanvas(reference, MargeCellule(), EspaceTitre(), AMode);
  FCanvasExportCSV = FCanvasExportPossede.get();
  return *FCanvasExportCSV;
}

void TKerbelListe::LibererCanvasExport() {
  FCanvasExportCSV = nullptr;
  FCanvasExportPossede.reset();
}

void TKerbelListe::DessinerCelluleMatrice(TMetaInfosCell& ACellule) {
  if (!ACellule.FInitialized) {
    ACellule.FResultatGetInfosCell = InfosCelluleColonne(ACellule.FPositionCell.X, ACellule.FPositionCell.Y,
                                                         ACellule.FCellRect, ACellule.FInfosCell);
    ACellule.FInitialized = true;
  }
  if (!ACellule.FResultatGetInfosCell) return;
  const TRect& r = ACellule.FCellRect;
  GetCanvasDessin().TextRect(r, r.Left + MargeCellule(), r.Top, ACellule.FInfosCell.ToString());
}

void TKerbelListe::TexteCelluleAuPoint(String& ATexte, const TListCoord& ACellule, int32_t& ALargeur) {
  ATexte.clear();
  ALargeur = 0;
  // The canvas and the owner's position are given back whatever the drawing raises.
  struct Fin {
    TKerbelListe& Liste;
    ~Fin() {
      if (Liste.FListePanneau) Liste.FListePanneau->SurRestaurerPointeurs();
      Liste.LibererCanvasExport();
    }
  };
  TCanvasExportCSV& canvas = CreerCanvasExport(meCalcInfoCell);
  Fin fin{*this};
  if (FListePanneau) FListePanneau->SurSauverPointeurs();
  if (FStructPaint.FNbRowsVisible <= 0 || FStructPaint.FNBColsVisible <= 0) return;
  TMetaInfosCell* cellule = FStructPaint.CelluleGrille(ACellule, FFixedCols, FTopLeft.X);
  if (!cellule || cellule->FPositionCell != ACellule) return;
  if (FListePanneau) FListePanneau->SurAccederAuPremier(ACellule);
  canvas.PrepareNextCellExportCSV(cellule->FCellRect);
  DessinerCelluleMatrice(*cellule);
  ATexte = canvas.GetTexte();
  ALargeur = canvas.GetWidth();
}

}  // namespace orv
