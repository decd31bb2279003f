// The statistics source of one grid: the statistics worker reads the
// grid's displayed columns, their cells, the panel's sort columns and
// grouping levels through it, and shows its results back in the grid (a
// column highlighted or selected, cells selected). The panel makes it when it
// enters its spreadsheet mode and keeps it by reference; it holds the grid
// borrowed (the panel leaves that mode before its grid goes). GUI thread only.
#pragma once

#include "lists/tables/GenStatsObject.h"

namespace orv {

class TKerbelListe;

// "Niveau %d": the caption of a grouping level without button of its own.
inline constexpr char16_t RS_LibelleNiveau[] = u"Niveau %d";

class TGenStatsObjectListe : public TGenStatsObject {
  ORV_CLASSE(TGenStatsObjectListe, TGenStatsObject)
public:
  explicit TGenStatsObjectListe(TKerbelListe& AListe) : FListe(&AListe) {}

  TKerbelListe& Liste() const { return *FListe; }

  bool PreparerColonne(TAbstractInfoColonneBase* AColonne) override;
  std::vector<TAbstractInfoColonneBase*> GetColonnes(String& ANomTri1, String& ANomTri2) override;
  // Nine names; a level button of the panel replaces the name of its level
  // (a button whose level falls outside the nine is left out).
  TNomsNiveaux GetNomsNiveaux() override;
  TAbstractInfoColonneBase* GetColonne(int32_t AIndex) override;
  String TexteCoordonnees(const TListCoord& ACoord) override;
  void MarquerColonnes(TAbstractInfoColonneBase* ASelection, TAbstractInfoColonneBase* ASurbrillance) override;
  // The cells become the grid's cell selection, the first one current and
  // brought into view.
  void SelectionnerCellules(const std::vector<TListCoord>& ACellules) override;

private:
  TKerbelListe* FListe;
};

}  // namespace orv
