// A column of the list of a data server's backups and archives: it draws its cell of each backup
// or archive from the window's table of rows, its part of the two title rows (the kind and the date
// over both rows, the counts under one band "Données"), and its cell of the bottom row, which shows
// the base in service from the window's second table. The window owns both tables; the grid owns
// the columns. GUI thread only.
#pragma once

#include "screens/communs/InfoColonneOVCommun.h"
#include "screens/serveurs/TableAffOV_ListeSauvegardesEtArchives.h"
#include "screens/serveurs/Type_ColonneSauvegardesEtArchives.h"

namespace orv {

// The title band over the count columns, as a column group of the first title row.
inline constexpr int32_t kGroupeColonnesDonnees = 1;

// The kind of a row as the list writes it; empty for an unknown kind.
String TexteTypeArchi(TypeEnumereTypeArchi AType);
// A row's date as the list writes it: day, month and two-digit year with the user's date
// separator, two spaces, hours and minutes.
String TexteDateArchi(TDateTime ADate);

class TInfoColonneOVListeSauvegardesEtArchives : public TInfoColonneOVCommun {
public:
  // Named by the column's enumerator, of its default width, titled with its label.
  TInfoColonneOVListeSauvegardesEtArchives(const TXiAffichageListeArchi& ATableAffichage,
                                           const TXiAffichageListeArchi& ATableAffBaseCourante,
                                           TypeColonneSauvegardesEtArchives AColonne);
  String NomClasse() const override { return u"TInfoColonneOVListeSauvegardesEtArchives"; }

  bool GetFixedInfosCell(uint32_t AArticle, TypeFixedCellKind AKind, int32_t ARow, TListZiZDrawState& AEtat,
                         TypeInfosCell& AInfos) override;
  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect) override;

  TypeColonneSauvegardesEtArchives GenreColonne() const { return FGenreColonne; }
  // The text of this column for a row.
  String TexteCellule(const TypeAffichageListeArchi& ALigne) const;

private:
  void DessinerTexteCellule(const TRect& ARect, const TypeAffichageListeArchi& ALigne, TListZiZDrawState AEtat);
  void RemplirInfosCellule(const TypeAffichageListeArchi& ALigne, TypeInfosCell& AInfos) const;

  const TXiAffichageListeArchi& FTableAffichage;
  const TXiAffichageListeArchi& FTableAffBaseCourante;
  TypeColonneSauvegardesEtArchives FGenreColonne;
};

}  // namespace orv
