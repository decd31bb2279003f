// A column of the table overview: one field of the copied table (or the article number), titled
// with the field's name and declared type, its cells drawn by the value's kind; the kinds not
// drawn show their text in navy. Owned by its grid. GUI thread only.
#pragma once

#include <cstdint>

#include "debug/tables/TableXiData.h"
#include "lists/grid/InfoColonne.h"

namespace orv {

class TKBCustomSkinListe;

// The colour of the texts whose kind has no drawing of its own.
inline constexpr TColor kCouleurNonDessine = 0x800000;

class TInfoColXi : public TInfoColonne {
public:
  // Makes the column on AListe (which owns it): ALong, then for a field a line with its type,
  // as title; the number of columns so far after it as name. AIndex >= 0 moves it to that
  // place (from 0). Answers the column.
  static TInfoColXi& CreateCol(TKBCustomSkinListe& AListe, TAffichageTableXi* AAffichageXi, int32_t AIndex,
                               StringView ALong, TInfoChamp* AChamp, TCustomXi* ATable, TInfoChamp* AParent);

  String NomClasse() const override { return u"TInfoColXi"; }
  bool GetInfosCell(uint32_t AArticle, TListZiZDrawState& AEtat, TypeInfosCell& AInfos) override;
  bool CompleterInfosCumul(uint32_t AArticle, TypeInfoCumul& ACumul, TypeInfosCell& AInfos) override;

  TInfoChamp* FChamp = nullptr;  // nil for the number column
  TCustomXi* FTable = nullptr;
  TInfoChamp* FParent = nullptr;
  TypeAffichable FTypeAff = sUInt;
  int32_t FIndexChamp = 0;
  TAffichageTableXi* FAffichageXi = nullptr;  // borrowed: the window's table outlives its grid's columns

  // The title of a column of AChamp: ALong, then the field's type ("nil" without type).
  static String TitreColonne(StringView ALong, const TInfoChamp* AChamp);

  // Through CreerColonne: ANom, titled ALong (already with its type line), cell AIndexChamp.
  TInfoColXi(StringView ANom, StringView ALong, TAffichageTableXi* AAffichageXi, TInfoChamp* AChamp,
             int32_t AIndexChamp);

protected:
  // The sample cell the column's width is taken from.
  void PreparerChaineTypeCol();
};

}  // namespace orv
