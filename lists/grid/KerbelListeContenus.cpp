// What the grid's cells hold: the grid stores no cell, it asks the data
// interface which article a row shows and whether that row is a grouped
// row, and asks the row's column descriptor to fill the cell's record.
// Painting, selection, keys, mouse, export, statistics and hints all start
// here, as do the spans of cells over the columns after them. Also the
// registration of the columns the grid shows.
#include <algorithm>
#include <cmath>

#include "lists/grid/KerbelListe.h"
#include "ui/controls/KBDrawControls.h"
#include "ui/drawing/KBPngImage.h"

namespace orv {

namespace {

// The margin of a cell's content and the gap between the parts of a
// title, at 96 DPI.
constexpr int32_t kMargeCellule96 = 4;
constexpr int32_t kEspaceTitre96 = 3;

bool DessinCumulCellule(const TypeInfoCumul& ACumul) {
  return ACumul.DessinCumul == dcCellule || ACumul.DessinCumul == dcCustom;
}

}  // namespace

// ---------------------------------------------------------------------------
// Columns

int32_t TKerbelListe::ValeurZoomee(int32_t ALongueur96) const {
  return static_cast<int32_t>(std::nearbyint(AuDpi(ALongueur96) * FFacteurZoomHauteur));
}

int32_t TKerbelListe::MargeCellule() const { return ValeurZoomee(kMargeCellule96); }

int32_t TKerbelListe::EspaceTitre() const { return ValeurZoomee(kEspaceTitre96); }

int32_t TKerbelListe::TailleCarre() const { return ValeurZoomee(HauteurCarreStandard() - AuDpi(2)); }

int32_t TKerbelListe::MargeCarre(int32_t AGenre) const {
  const int32_t v = (AGenre >= 1 && AGenre <= 3 ? AGenre : 0) + (FStyleHauteurLignes != 0 ? 1 : 0);
  return AuDpi(v);
}

TRect TKerbelListe::RectCarre(const TRect& ARect, int32_t AGenre) const {
  const int32_t marge = MargeCarre(AGenre);
  const int32_t cote = TailleCarre() - 2 * marge;
  return Rect(ARect.Left, ARect.Top + marge, ARect.Left + cote, ARect.Top + marge + cote);
}

int32_t TKerbelListe::LargeurContenuCellule(const TypeInfosCell& AInfos) {
  int32_t nombre = 0;
  int32_t largeur = 0;
  auto compter = [&](const TElementInfo& AElement) {
    switch (AElement.FKind) {
      case pkEmpty: return;
      case pkPikt: largeur += RectCarre(AInfos.FCellRect, 0).Width(); break;
      case pkShapePF: largeur += TailleCarre(); break;
      case pkShapeTxt: largeur += GetCanvasDessin().TextWidth(AElement.Texte()); break;
      case pkPng:
        // The picture the element names, from the application's image cache.
        if (const TKBPngImage* image = GetImageCache(AElement.FText)) largeur += image->Width();
        break;
      case pkDrawCtrl:
        if (AElement.FDrawCtrl) largeur += AElement.FDrawCtrl->GetWidth();
        break;
    }
    ++nombre;
  };
  compter(AInfos.FSingleElementInfo);
  for (const auto* liste : {&AInfos.FLeftElementInfos, &AInfos.FCenterElementInfos, &AInfos.FRightElementInfos})
    for (const TElementInfo& element : *liste) compter(element);
  if (largeur <= 0) return 0;
  return largeur + nombre * EspaceTitre() + MargeCellule();
}

// ---------------------------------------------------------------------------
// Rows and articles

bool TKerbelListe::ArticleDeLigne(int32_t ARow, uint32_t& AArticle, bool ARegroupesSeuls) {
  AArticle = 0;
  if (ARow < FFixedRows || ARow >= FRowCount || !FInterfaceurListe) return false;
  if (ARegroupesSeuls && !FInterfaceurListe->AvecRegroupement()) return false;
  IIndexAffichageListe* index = FInterfaceurListe->GetIndexAffichage();
  if (!index) return false;
  // Data rows are counted from 1, after the title rows.
  AArticle = index->ArticleDeLigne(ARow - FFixedRows + 1);
  return AArticle != 0;
}

bool TKerbelListe::AvecEnfants(uint32_t AArticle) {
  if (FInterfaceurListe && FInterfaceurListe->AvecRegroupement()) return FInterfaceurListe->AvecFils(AArticle);
  return true;
}

// ---------------------------------------------------------------------------
// Cell records

bool TKerbelListe::InfosCelluleColonne(int32_t ACol, int32_t ARow, const TRect& ARect, TypeInfosCell& AInfos) {
  AInfos = TypeInfosCell();
  AInfos.FCellRect = ARect;
  AInfos.FCellPos = TListCoord{ACol, ARow};
  uint32_t article = 0;
  TAbstractInfoColonne* colonne = GetInfoColonneAffichee(ACol);
  if (!ArticleDeLigne(ARow, article) || !colonne) return false;
  // The column may ask the grid while it answers: the mark tells it so.
  struct Marque {
    bool& Collecte;
    ~Marque() { Collecte = false; }
  } marque{FCollecteInfosCell};
  FCollecteInfosCell = true;
  TListZiZDrawState etat;
  bool rempli = false;
  try {
    rempli = colonne->GetInfosCell(article, etat, AInfos);
  } catch (...) {
    AInfos = TypeInfosCell();
    throw;
  }
  if (rempli) {
    AInfos.FCellRect = ARect;
    AInfos.FCellPos = TListCoord{ACol, ARow};
    if (!AInfos.NonEditable) AInfos.NonEditable = etat.Contient(gdNotEditable);
  }
  return rempli;
}

bool TKerbelListe::InfosCumulLigne(int32_t ARow, TypeInfoCumul& ACumul, TypeInfosCell& AInfos) {
  ACumul = TypeInfoCumul();
  AInfos = TypeInfosCell();
  uint32_t article = 0;
  if (!ArticleDeLigne(ARow, article) || !FInterfaceurListe->GetInfoCumul(article, ACumul)) {
    ACumul = TypeInfoCumul();
    return false;
  }
  ACumul.NumeroArticle = article;
  for (int32_t i = 0; i < FColonnesAffichees.Count(); ++i) {
    TypeInfoCumul cumul = ACumul;
    if (CompleterCumulColonne(*FColonnesAffichees[static_cast<size_t>(i)], cumul, AInfos, i)) {
      ACumul = std::move(cumul);
      break;
    }
  }
  return true;
}

bool TKerbelListe::InfosCumulCellule(int32_t ACol, int32_t ARow, TypeInfoCumul& ACumul, TypeInfosCell& AInfos,
                                     uint32_t AArticle) {
  ACumul = TypeInfoCumul();
  AInfos = TypeInfosCell();
  uint32_t article = AArticle;
  if (article == 0 && !ArticleDeLigne(ARow, article)) return false;
  TAbstractInfoColonne* colonne = GetInfoColonneAffichee(ACol);
  if (!colonne || !FInterfaceurListe) return false;
  if (!FInterfaceurListe->GetInfoCumul(article, ACumul)) {
    ACumul = TypeInfoCumul();
    return false;
  }
  ACumul.NumeroArticle = article;
  return CompleterCumulColonne(*colonne, ACumul, AInfos, ACol);
}

bool TKerbelListe::CompleterCumulColonne(TAbstractInfoColonne& AColonne, TypeInfoCumul& ACumul, TypeInfosCell& AInfos,
                                         int32_t ACol) {
  const uint32_t article = ACumul.NumeroArticle;
  if (DessinCumulCellule(ACumul)) {
    if (AColonne.TraitHorizontalCumul(article, ACol, ACumul))
      ACumul.FCelluleCumul = ccPremiereCelluleDeNiveau;
    else if (AColonne.TraitVerticalCumul(article, ACol, ACumul))
      ACumul.FCelluleCumul = ccRepetition;
  }
  // A column that fills no record still gets the row's grouped look.
  const bool rempli = AColonne.CompleterInfosCumul(article, ACumul, AInfos);
  if (!rempli) AInfos = TypeInfosCell();
  if (FAvecColonneCoche) {
    // The check column takes the first place: the grouped row's text starts after it.
    if (ACumul.DessinCumul == dcLigne || ACumul.DessinCumul == dcLigneCustom || ACumul.DessinCumul == dcTitre) {
      ACumul.CustomColIndex = std::max(ACumul.CustomColIndex, 1);
    } else if (ACumul.CustomColIndex < 0) {
      ACumul.CustomColIndex = ACumul.FLevel;
      ACumul.CustomIndentNegatif = ACumul.FLevel != 0 ? 1 : 0;
    }
  }
  if (DessinCumulCellule(ACumul)) {
    ACumul.FCelluleCumul = ccNonDefinie;
    if (AColonne.TraitVerticalCumul(article, ACol, ACumul)) ACumul.FCelluleCumul = ccRepetition;
  }
  if (FListePanneau && FListePanneau->ModeTableur()) ACumul.OptionsCumul.Inclure(ocSelectionnable);
  return rempli;
}

TListZiZDrawState TKerbelListe::EtatDessinInfos(const TypeInfosCell& AInfos, int32_t AIndexAlternance) {
  TListZiZDrawState etat;
  if (AInfos.Alterne) etat.Inclure(AIndexAlternance == 2 ? gdAlternate2 : gdAlternate1);
  if (AInfos.NonEditable) etat.Inclure(gdNotEditable);
  return etat;
}

// ---------------------------------------------------------------------------
// Spans

int32_t TKerbelListe::ColSpanCellule(const TListCoord& ACellule) {
  TypeInfoCumul cumul;
  TypeInfosCell infos;
  if (InfosCumulCellule(ACellule.X, ACellule.Y, cumul, infos) &&
      (cumul.FLevel < cumul.FLevelMax || cumul.DessinCumul == dcTitre))
    return infos.ColSpan;
  if (InfosCelluleColonne(ACellule.X, ACellule.Y, TRect(), infos)) return infos.ColSpan;
  return 0;
}

bool TKerbelListe::EtendueCellule(const TListCoord& ACellule, TEtendueCellule& AEtendue, bool ADepuisDebut) {
  AEtendue = TEtendueCellule{ACellule.X, ACellule.X, 1, TRect(), false};
  // A recording canvas has no cells on screen to merge.
  if (FCanvasExportCSV || !FInterfaceurListe) return false;
  const bool fixe = ACellule.X < FFixedCols;
  int32_t candidate = ADepuisDebut ? (fixe ? 0 : FFixedCols) : ACellule.X;
  while (candidate <= ACellule.X) {
    const int32_t nombre = ColSpanCellule(TListCoord{candidate, ACellule.Y});
    if (nombre > 0 && candidate + nombre - 1 >= ACellule.X) {
      // A span never leaves the grid, nor its part of it.
      int32_t derniere = candidate + nombre - 1;
      bool coupee = false;
      if (derniere > FColCount - 1) {
        derniere = FColCount - 1;
        coupee = true;
      }
      if (fixe && derniere > FFixedCols - 1) {
        derniere = FFixedCols - 1;
        coupee = true;
      }
      const TRect premiere = CellRect(candidate, ACellule.Y, false);
      const TRect derniereCellule = CellRect(derniere, ACellule.Y, false);
      AEtendue =
          TEtendueCellule{candidate, derniere, derniere - candidate + 1,
                          Rect(premiere.Left, premiere.Top, derniereCellule.Right, derniereCellule.Bottom), coupee};
      return true;
    }
    candidate += std::max(1, nombre);
  }
  return false;
}

bool TKerbelListe::EtendueCelluleFixe(int32_t ACol, int32_t, TEtendueCellule& AEtendue, int32_t& ALargeur,
                                      int32_t ALargeurMax) {
  AEtendue = TEtendueCellule{ACol, ACol, 1, TRect(), false};
  ALargeur = std::min(ALargeurMax, GetLargeurColonneAffichee(ACol));
  return false;
}

TListCoord TKerbelListe::PremiereCelluleEtendue(const TListCoord& ACellule) {
  TEtendueCellule etendue;
  if (EtendueCellule(ACellule, etendue, true)) return TListCoord{etendue.PremiereColonne, ACellule.Y};
  return ACellule;
}

// ---------------------------------------------------------------------------
// Export, statistics

bool TKerbelListe::InfosCelluleExport(TypeInfosCell& AInfos, String& ATexte, const TListCoord& ACellule,
                                      TypeInfoCellExport AGenre) {
  AInfos = TypeInfosCell();
  ATexte.clear();
  TypeInfoCumul cumul;
  TypeInfosCell infosCumul;
  TRect rect;
  bool groupe;
  if (AGenre == iceParseur) {
    groupe = InfosCumulCellule(ACellule.X, ACellule.Y, cumul, infosCumul);
  } else {
    groupe = InfosCumulLigne(ACellule.Y, cumul, infosCumul);
    rect = CellRect(ACellule.X, ACellule.Y, true);
  }
  if (!groupe || cumul.FLevel >= cumul.FLevelMax) {
    // A cell that a span covers, other than its first, holds nothing of its own.
    if (InfosCelluleColonne(ACellule.X, ACellule.Y, rect, AInfos)) {
      if (PremiereCelluleEtendue(ACellule).X != ACellule.X) AInfos = TypeInfosCell();
    } else {
      // A cell the column draws itself: what its drawing leaves in the
      // recording the caller opened makes it a plain text cell.
      AInfos = TypeInfosCell();
      if (String dessine; TexteCelluleEnregistree(ACellule, rect, dessine)) AInfos.CreateStd(dessine);
    }
  } else {
    AInfos = std::move(infosCumul);
    if (AGenre == iceParseur && !AInfos.Initialized()) AInfos.CreateStd(cumul.Texte);
  }
  // The search compares many records against each typed letter: each comes
  // with its search text already made.
  if (AGenre == iceParseur && AInfos.Initialized()) AInfos.PreparerChaineParseur();
  AInfos.FCellRect = rect;
  AInfos.FCellPos = ACellule;
  AInfos.Level = cumul.FLevel;
  if (AInfos.Initialized()) ATexte = AInfos.ToString(AGenre);
  return AInfos.Initialized();
}

}  // namespace orv
