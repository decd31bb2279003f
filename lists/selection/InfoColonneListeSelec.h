// The column of a selection list: each grid column shows one content column (or, as "Check", the
// check boxes), asking the list's content for every cell text, look and title it draws.
#pragma once

#include "lists/grid/InfoColonne.h"

namespace orv {

class TListeSelec;

class TInfoColonneListeSelec : public TInfoColonne {
public:
  TInfoColonneListeSelec(TListeSelec* AListeSelec, StringView ANom, int32_t AColContenu, int32_t ALargeur,
                         StringView ADefaultHintCelluleTitre, bool AEditable);

  String NomClasse() const override { return u"TInfoColonneListeSelec"; }
  bool GetInfosCell(uint32_t AArticle, TListZiZDrawState& AEtat, TypeInfosCell& AInfos) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect) override;

  int32_t ColContenu() const { return FColContenu; }
  // The content row of an article of the grid; -1 when it shows none.
  int32_t LigneContenu(uint32_t AArticle) const;

private:
  TListeSelec* FListeSelec;  // owns the grid, which owns the column
  int32_t FColContenu;
  int32_t FMargeLargeurMaxCol = 0;
};

}  // namespace orv
