// The column of a selection list: each grid column shows one content column (or, as "Check", the
// check boxes), asking the list's content for every cell text, look and title it draws.
#pragma once

#include <vector>

#include "lists/grid/InfoColonne.h"
#include "lists/selection/TypesListeSelec.h"

namespace orv {

class TListeSelec;
class THtmlDocument;

class TInfoColonneListeSelec : public TInfoColonne {
public:
  TInfoColonneListeSelec(TListeSelec* AListeSelec, StringView ANom, int32_t AColContenu, int32_t ALargeur,
                         StringView ADefaultHintCelluleTitre, bool AEditable);

  String NomClasse() const override { return u"TInfoColonneListeSelec"; }
  bool GetInfosCell(uint32_t AArticle, TListZiZDrawState& AEtat, TypeInfosCell& AInfos) override;
  // The cells with a picture, which the column draws itself.
  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect) override;
  // The fixed bottom (total) rows: the content's totals, their caption, hint and double click.
  bool GetFixedInfosCell(uint32_t AArticle, TypeFixedCellKind AKind, int32_t ARow, TListZiZDrawState& AEtat,
                         TypeInfosCell& AInfos) override;
  bool GetFixedBottomTitleInfosCell(int32_t ARow, TListZiZDrawState& AEtat, TypeInfosCell& AInfos) override;
  void DoubleClickFixedBottomRow(int32_t ACol, int32_t ABottomRow) override;
  String HintFixedBottomRow(int32_t ARow) override;
  // In-place edits go through the list.
  bool EditableAvecProcedureEdition() override { return FColContenu >= 0 && Editable(); }
  bool AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AResultat,
                                 bool& AContinuer) override;
  // The creation row: the content's text of row -1 (the check column draws nothing there).
  void DessinerCelluleCreation(int32_t ACol, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat) override;
  // Grouped rows: the content's options, texts and pictograms of the row's cells; with check boxes
  // the row's text moves to the column after the check column and each cell draws itself.
  bool CompleterInfosCumul(uint32_t AArticle, TypeInfoCumul& ACumul, TypeInfosCell& AInfos) override;
  bool DessinerCumulPersonnalise(uint32_t AArticle, const TRect& ARectTexte, const TRect& ARectBande,
                                 TListZiZDrawState AEtat, TypeInfoCumul& AInfo) override;
  // What the content paints over a cell after the grid's paint.
  void DessinerCelluleOverlay(int32_t ACol, int32_t ARow, const TRect& ARect, TCanvas& ACanvas, bool ASurLigneCreation,
                              bool& ARafraichir) override;

  int32_t ColContenu() const { return FColContenu; }
  // The room the column's pictures need beside the widest text.
  int32_t MargeLargeurMaxCol() const { return FMargeLargeurMaxCol; }
  // The content row of an article of the grid; -1 when it shows none.
  int32_t LigneContenu(uint32_t AArticle) const;

  // The check box of content row ALigne, or with ATitre the general check box.
  void DessinerCoche(int32_t ALigne, const TRect& ARect, bool ATitre = false);
  // The buttons a cell or a title carries: the title's buttons are declared to the column, the
  // others are the grid's pictogram buttons of this cell, placed in ARect, which they narrow.
  void DessinerBoutonsCellule(int32_t ACol, int32_t ARow, const std::vector<TypeBoutonCellule>& ABoutons, TRect& ARect);
  // A clickable zone over ARect of the cell carrying AHint (none for an empty hint).
  void DeclarerZoneClic(int32_t ACol, int32_t ARow, const TRect& ARect, StringView AHint);

private:
  // What a data cell shows once its options are read.
  struct TCelluleADessiner {
    String Texte;
    const TGraphic* Image = nullptr;
    TypeOptionsAffichageImageCellule OptionsImage = TypeOptionsAffichageImageCellule::Create();
    TypeInfoChar Picto;
    TypeOptionsAffichageImageCellule OptionsPicto = TypeOptionsAffichageImageCellule::Create();
    THtmlDocument* Document = nullptr;
    TListZiZDrawState Etat;  // the grid's state, selection as the list colours it
  };
  // Whether a cell's look needs the column's own drawing rather than a plain record.
  bool DessinPropre(const TypeOptionsAffichageCellule& AOptions) const;
  // Steps shared by data cells and grouped rows' cells once the rectangle and the shown column are
  // known: the picture, texts, buttons, margins and the content's own drawing after.
  void DessinerDonnees(int32_t ACol, int32_t ARow, int32_t ALigne, int32_t AColonne, TRect ARect,
                       TListZiZDrawState AEtat, TypeOptionsAffichageCellule& AOptions, bool ADessiner);
  void DessinerContenuCellule(int32_t ACol, int32_t ARow, const TCelluleADessiner& ACellule, TRect ARect,
                              const TypeOptionsAffichageCellule& AOptions);
  // Fills a cell record from a text and its options (the bottom rows).
  static void RemplirInfosCellule(TListZiZDrawState& AEtat, TypeInfosCell& AInfos, StringView ATexte,
                                  const TypeOptionsAffichageCellule& AOptions);

  TListeSelec* FListeSelec;  // owns the grid, which owns the column
  int32_t FColContenu;
  int32_t FMargeLargeurMaxCol = 0;
};

}  // namespace orv
