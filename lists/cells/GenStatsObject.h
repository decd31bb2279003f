// The statistics worker's side of a list: what the worker asks of the list
// whose cells it computes (its columns, their cell records, the grouping
// levels' captions, a cell's spreadsheet name) and how it shows its results
// back there (a column highlighted, cells framed). A list makes its own
// source (a TGenStatsObject descendant) when it enters its spreadsheet mode
// and keeps it through IDataSourceListe; the engine that reads it lives with
// the statistics windows. GUI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/object/ClassInfo.h"
#include "foundation/object/Interface.h"
#include "foundation/object/ObjetInterfacable.h"
#include "lists/cells/InfosCell.h"
#include "lists/cells/TypesListeKerbel.h"
#include "platform/rtl/String.h"

namespace orv {

class TAbstractInfoColonneBase;

// The captions of the nine grouping levels, level 1 first.
using TLibellesNiveaux = std::array<String, 9>;

class IDataSourceListe : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{3EA7D86D-54F3-455F-BDE4-0245FE879096}");

  // Fills the column's statistics records once; False for a column the list
  // does not display.
  virtual bool PreparerColonne(TAbstractInfoColonneBase* AColonne) = 0;
  // The displayed columns in display order, and the names of the columns of
  // sort levels 1 and 2 (empty when unset).
  virtual void GetColonnes(std::vector<TAbstractInfoColonneBase*>& AColonnes, String& ANomTri1, String& ANomTri2) = 0;
  // A cell's spreadsheet name ("B3").
  virtual void GetLibelleCellule(String& ALibelle, const TListCoord& ACellule) = 0;
  // The displayed column at AIndex (nil outside).
  virtual TAbstractInfoColonneBase* GetColonne(int32_t AIndex) = 0;
  virtual void GetLibellesNiveaux(TLibellesNiveaux& ALibelles) = 0;
  // AColonneSurlignee (when given) alone framed; AColonne (when given)
  // selected unless it already is.
  virtual void MettreEnEvidenceColonne(TAbstractInfoColonneBase* AColonne,
                                       TAbstractInfoColonneBase* AColonneSurlignee) = 0;
  // The cells framed on screen until the next paint, the first one brought into view.
  virtual void MontrerCellules(const std::vector<TListCoord>& ACellules) = 0;

protected:
  ~IDataSourceListe() = default;
};

// The worker's base: a source overrides the operations of IDataSourceListe.
class TGenStatsObject : public TObjetInterfacable, public IDataSourceListe {
  ORV_CLASSE(TGenStatsObject, TObjetInterfacable, IDataSourceListe)
public:
  // Freed with its last reference.
  TGenStatsObject() : TObjetInterfacable(true) {}

  // The worker's own data: the cell records it computes on (AColonne -1: a
  // selection of cells, else that column's), and their end.
  virtual void DefinirCellules(int32_t AColonne, const std::vector<TypeInfosCell>& ACellules) {
    FColonneCellules = AColonne;
    FCellules = ACellules;
  }
  virtual void ViderDonnees() {
    FColonneCellules = -1;
    FCellules.clear();
  }
  int32_t ColonneCellules() const { return FColonneCellules; }
  const std::vector<TypeInfosCell>& Cellules() const { return FCellules; }

private:
  int32_t FColonneCellules = -1;
  std::vector<TypeInfosCell> FCellules;
};

}  // namespace orv
