// The column of a selection list: each grid column shows one content column (or, as "Check", the
// check boxes), asking the list's content for every cell text, look and title it draws.
#pragma once

#include "lists/grid/InfoColonne.h"
#include "lists/selection/TypesListeSelec.h"

namespace orv {

class TListeSelec;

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

  int32_t ColContenu() const { return FColContenu; }
  // The room the column's pictures need beside the widest text.
  int32_t MargeLargeurMaxCol() const { return FMargeLargeurMaxCol; }
  // The content row of an article of the grid; -1 when it shows none.
  int32_t LigneContenu(uint32_t AArticle) const;

private:
  // Fills a cell record from a text and its options (the bottom rows).
  static void RemplirInfosCellule(TListZiZDrawState& AEtat, TypeInfosCell& AInfos, StringView ATexte,
                                  const TypeOptionsAffichageCellule& AOptions);

  TListeSelec* FListeSelec;  // owns the grid, which owns the column
  int32_t FColContenu;
  int32_t FMargeLargeurMaxCol = 0;
};

}  // namespace orv
