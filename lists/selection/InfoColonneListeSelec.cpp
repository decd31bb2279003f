/*
 * Translates what a selection list's content answers (texts, options, pictograms, hints, check
 * states) into the cell records the grid paints. For a data cell the grid's article is first
 * converted to a content row, then the content fills the display options, and only then are text
 * and look read from them. A False answer leaves the cell without a record, for the column's own
 * drawing. The fixed bottom rows follow a shorter path through one shared record filler, while the
 * creation row is painted directly and edits are passed to the list.
 */
#include "lists/selection/InfoColonneListeSelec.h"

#include "lists/grid/KerbelListe.h"
#include "lists/selection/ListeSelec.h"
#include "ui/drawing/Dpi.h"

namespace orv {

TInfoColonneListeSelec::TInfoColonneListeSelec(TListeSelec* AListeSelec, StringView ANom, int32_t AColContenu,
                                               int32_t ALargeur, StringView ADefaultHintCelluleTitre, bool AEditable)
    : TInfoColonne(ANom, ALargeur, ADefaultHintCelluleTitre), FListeSelec(AListeSelec), FColContenu(AColContenu) {
  // Set in the body because the member is inherited and cannot appear in the initialiser list.
  FEditable = AEditable;
}

// The index counts displayed rows from 1 and the content from 0: index row 5 gives content row 4,
// while 0 or a negative answer gives -1. A missing grid, interface or index also gives -1, so
// callers must test the sign before using the row.
int32_t TInfoColonneListeSelec::LigneContenu(uint32_t AArticle) const {
  IInterfaceurListe* interfaceur = Liste() != nullptr ? Liste()->InterfaceurListe() : nullptr;
  IIndexAffichageListe* index = interfaceur != nullptr ? interfaceur->GetIndexAffichage() : nullptr;
  if (index == nullptr) return -1;
  const int32_t ligne = index->LigneDeArticle(AArticle);
  return ligne > 0 ? ligne - 1 : -1;
}

bool TInfoColonneListeSelec::GetInfosCell(uint32_t AArticle, TListZiZDrawState& AEtat, TypeInfosCell& AInfos) {
  TContenuSelec* contenu = FListeSelec->Contenu();
  const int32_t ligne = LigneContenu(AArticle);
  if (contenu == nullptr || ligne < 0) return false;
  TListeSelec& liste = *FListeSelec;
  // Content column -1 stands for the check boxes, so the text path below is not taken for it.
  if (FColContenu == -1) {
    if (!contenu->AvecCoche(ligne)) {
      // A row without a check box still gets an empty record and True; False would send the cell
      // to the column's own drawing.
      AInfos.CreateStd(u"");
      return true;
    }
    TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(Liste(), ligne, false);
    // The check column has no content column of its own, so the list's first column is asked in
    // order to learn whether the row is a grouped one.
    if (!liste.Colonnes().empty()) contenu->GetOptionsAffichageCellule(liste, liste.Colonnes()[0], ligne, options);
    const bool petite =
        options.FTypeCellule != caa_Cumul && !contenu->EstLigneCumul(liste, ligne) && !contenu->AvecGrandeCoche(ligne);
    // One reason is enough to grey the box: the list disabled, the list read-only, or this row's
    // check locked.
    const bool inactive =
        !liste.Enabled() || liste.AvecOption(cSelecLectureSeule) || !contenu->EstCocheModifiable(ligne);
    AInfos.CreateCoche(TListeSelec::FormeCoche(liste.GetEtatCoche(ligne), inactive), petite);
    return true;
  }
  TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(Liste(), ligne, false);
  // Alignment and editability are set before the content is asked, so they serve as defaults that
  // it can override.
  if (liste.AvecOption(cSelecCentrer)) options.HAlign = taCenter;
  options.EstEditable = !AEtat.Contient(gdNotEditable) && liste.EstCelluleEditable(FColContenu, ligne);
  const bool avecTexte = contenu->GetOptionsAffichageCellule(liste, FColContenu, ligne, options);
  // Carries a refusal made by the content back to the grid's state; this happens before the early
  // exits, so cells drawn by the column get it too.
  if (!options.EstEditable) AEtat.Inclure(gdNotEditable);
  if (DessinPropre(options) || contenu->DessineApresCellule(liste, FColContenu, ligne)) return false;
  // A merged run shows its first column's content over all its columns.
  int32_t colonne = FColContenu;
  // May move colonne back to the start of the merged run, which is why the picture, pictogram and
  // text below are asked for colonne and not for FColContenu.
  const int32_t etendue = liste.GetEtendueFusion(colonne, options);
  // A cell with a picture is drawn by DessinerCellule: the grid's records carry no picture object.
  TypeOptionsAffichageImageCellule optionsImage = TypeOptionsAffichageImageCellule::Create();
  // The picture's width plus a DPI-scaled 8 is noted before leaving, since MargeLargeurMaxCol
  // reports it for sizing the column.
  if (const TGraphic* image = contenu->GetImageCellule(liste, colonne, ligne, optionsImage)) {
    FMargeLargeurMaxCol = image->Width() + AdapterAuDPIEcran(8);
    return false;
  }
  TypeOptionsAffichageImageCellule optionsPicto = TypeOptionsAffichageImageCellule::Create();
  const TypeInfoChar picto = contenu->GetInfoCharCellule(liste, colonne, ligne, optionsPicto);
  // A pictogram with a hint has its clickable zone, which the column places itself.
  if (picto.Initialized() && !optionsPicto.Hint.empty()) return false;
  // A total cell shows no text beside a picture; a cell that answered no text shows none.
  String texte = avecTexte ? contenu->GetTexteCellule(liste, colonne, ligne) : String();
  if (options.FAfficherEnHtml) {
    AInfos.CreateHtmlStd(texte);
  } else {
    AInfos.CreateStd(texte, options.HAlign);
  }
  // Only the run's first column declares the span. With columns 2 to 4 merged, column 2 gets a
  // span of 3, while 3 and 4 carry the same text without one.
  if (etendue > 1 && colonne == FColContenu) AInfos.ColSpan = etendue;
  AInfos.FVAlign = options.VAlign;
  if (picto.Initialized())
    AInfos.AddElementsToCell({TElementInfo::CreatePiktFont(picto, optionsPicto.VAlign)}, optionsPicto.HAlign);
  AInfos.SetFontStyle(options.FontStyles);
  // The undefined colour is a marker, not a colour to paint: the record then keeps its own font
  // colour.
  if (options.FontColor != cCouleurPoliceNonDefinie) AInfos.SetFontColor(options.FontColor);
  if (options.FTypeCellule == caa_Total) {
    AInfos.FLookCell = lcTotal;
    AInfos.FTotalStyle = options.FTotalStyle;
  }
  bool forcer = false;
  AInfos.FHint = contenu->GetHintCellule(liste, FColContenu, ligne, forcer);
  // The content's hint is kept only when it insists through forcer; otherwise the record carries
  // none.
  if (!forcer) AInfos.FHint.clear();
  return true;
}

void TInfoColonneListeSelec::RemplirInfosCellule(TListZiZDrawState& AEtat, TypeInfosCell& AInfos, StringView ATexte,
                                                 const TypeOptionsAffichageCellule& AOptions) {
  // Replaces the caller's state entirely with the one derived from the options.
  AEtat = AOptions.GetState();
  if (AOptions.FFixedCell) {
    AInfos.CreateStd(ATexte, AOptions.HAlign);
  } else if (AOptions.FTypeCellule == caa_Total) {
    AInfos.CreateStd(ATexte, AOptions.HAlign);
    AInfos.AppliquerLookTotal(AOptions.FTotalStyle);
    // Alignment and font styles are applied after the total look, so those of the options have the
    // last word.
    AInfos.FTxtHAlign = AOptions.HAlign;
    AInfos.SetFontStyle(AOptions.FontStyles);
  } else {
    AInfos.CreateStd(ATexte, AOptions.HAlign);
    AInfos.SetFontStyle(AOptions.FontStyles);
    if (AOptions.FontColor != cCouleurPoliceNonDefinie) AInfos.SetFontColor(AOptions.FontColor);
  }
}

bool TInfoColonneListeSelec::GetFixedInfosCell(uint32_t AArticle, TypeFixedCellKind AKind, int32_t ARow,
                                               TListZiZDrawState& AEtat, TypeInfosCell& AInfos) {
  if (AKind != fckFixedBottomRow) return TInfoColonne::GetFixedInfosCell(AArticle, AKind, ARow, AEtat, AInfos);
  TContenuSelec* contenu = FListeSelec->Contenu();
  // The check column has no total, so its bottom cell is an empty record.
  if (contenu == nullptr || FColContenu < 0) {
    AInfos.CreateStd(u"");
    return true;
  }
  TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(Liste(), ARow, false);
  options.InitTotal(tsDarkTotal);
  // The options go to the content along with the request, so the text must be obtained before the
  // record is filled from them.
  const String texte = contenu->GetTexteLigneFixeBas(*FListeSelec, FColContenu, ARow, options);
  RemplirInfosCellule(AEtat, AInfos, texte, options);
  return true;
}

bool TInfoColonneListeSelec::GetFixedBottomTitleInfosCell(int32_t ARow, TListZiZDrawState& AEtat,
                                                          TypeInfosCell& AInfos) {
  TContenuSelec* contenu = FListeSelec->Contenu();
  TListeSelec& liste = *FListeSelec;
  // The caption stands in the columns before the first total column: the last of them gives it.
  const int32_t indice = liste.GetDecalageColonnes() - 1 - (liste.AvecOption(cSelecAvecCheck) ? 1 : 0);
  // With an offset of 4 and a check column, the index is 4 - 1 - 1 = 2, the third displayed
  // column; without checks it is 3. An offset of 1 with checks gives -1: no column precedes the
  // totals, and the caption stays blank.
  if (contenu == nullptr || indice < 0 || indice >= static_cast<int32_t>(liste.ColonnesAffichees().size())) {
    AInfos.CreateStd(u"");
    return true;
  }
  TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(Liste(), ARow, false);
  options.InitTotal(tsDarkTotal);
  // Pushes the caption towards the totals that start on its right.
  options.HAlign = taRightJustify;
  const String texte =
      contenu->GetTexteLigneFixeBas(liste, liste.ColonnesAffichees()[static_cast<size_t>(indice)], ARow, options);
  RemplirInfosCellule(AEtat, AInfos, texte, options);
  return true;
}

void TInfoColonneListeSelec::DoubleClickFixedBottomRow(int32_t /*ACol*/, int32_t ABottomRow) {
  // Unlike the bottom texts, this also reaches the content from the check column, with column -1;
  // the hint below does the same.
  if (TContenuSelec* contenu = FListeSelec->Contenu())
    contenu->SurDoubleClicLigneFixeBas(*FListeSelec, FColContenu, ABottomRow);
}

String TInfoColonneListeSelec::HintFixedBottomRow(int32_t ARow) {
  TContenuSelec* contenu = FListeSelec->Contenu();
  return contenu != nullptr ? contenu->GetHintLigneFixeBas(*FListeSelec, FColContenu, ARow) : String();
}

void TInfoColonneListeSelec::DessinerCelluleCreation(int32_t /*ACol*/, int32_t /*ARow*/, const TRect& ARect,
                                                     TListZiZDrawState /*AEtat*/) {
  TContenuSelec* contenu = FListeSelec->Contenu();
  if (contenu == nullptr || FColContenu < 0 || Liste() == nullptr) return;
  // Row -1 designates the creation row to the content.
  const String texte = contenu->GetTexteCellule(*FListeSelec, FColContenu, -1);
  if (texte.empty()) return;
  Liste()->DrawStdCell(ARect, texte, {}, taLeftJustify, {}, clNone, bsSolid, taVerticalCenter);
}

bool TInfoColonneListeSelec::AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AResultat,
                                                       bool& AContinuer) {
  // Without a grid the list receives an empty rectangle. The outcome travels through AResultat and
  // AContinuer; the True returned does not depend on it.
  const TRect rect = Liste() != nullptr ? Liste()->CellRect(ACol, ARow, false) : TRect();
  FListeSelec->AppliquerProcedureEdition(ACol, ARow, rect, AResultat, AContinuer);
  return true;
}

}  // namespace orv
