// The statistics source of one grid: the statistics worker reads the
// grid's displayed columns, their cells, the panel's sort columns and
// grouping levels through it, and shows its results back in the grid (a
// column highlighted or selected, cells framed). The panel makes it when it
// enters its spreadsheet mode and keeps it by reference; it holds the grid
// borrowed (the panel leaves that mode before its grid goes). GUI thread only.
#pragma once

#include "lists/cells/GenStatsObject.h"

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
  void GetColonnes(std::vector<TAbstractInfoColonneBase*>& AColonnes, String& ANomTri1, String& ANomTri2) override;
  // Nine captions; a level button of the panel replaces the caption of its
  // level (a button whose level falls outside the nine is left out).
  void GetLibellesNiveaux(TLibellesNiveaux& ALibelles) override;
  TAbstractInfoColonneBase* GetColonne(int32_t AIndex) override;
  void GetLibelleCellule(String& ALibelle, const TListCoord& ACellule) override;
  void MettreEnEvidenceColonne(TAbstractInfoColonneBase* AColonne,
                               TAbstractInfoColonneBase* AColonneSurlignee) override;
  // The frames are drawn into the grid's bitmap after a repaint and shown at
  // once: they stay until the next paint.
  void MontrerCellules(const std::vector<TListCoord>& ACellules) override;

private:
  TKerbelListe* FListe;
};

}  // namespace orv
