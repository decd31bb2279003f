// The statistics engine of a list in its spreadsheet mode ("Tableur et
// statistiques"): the grid hands it the cells the user selected, and it
// computes the table of numeric cells with its aggregates (minimum, maximum,
// sum, average, count per kind of cell), the distinct values, and the cells
// gathered into keyed groups with a value and a colour, which the statistics
// window's pages read through IDataAccess. What it needs of the list (its
// columns, a cell's name, the levels' names, marking columns and selecting
// cells) is IDataSourceListe, given by the grid's own engine. GUI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "foundation/containers/TypeEnsemble.h"
#include "foundation/object/ClassInfo.h"
#include "foundation/object/Interface.h"
#include "foundation/object/ObjetInterfacable.h"
#include "lists/cells/InfosCell.h"
#include "lists/cells/TypesListeKerbel.h"
#include "lists/tables/XiTableAffListe.h"
#include "platform/rtl/Couleurs.h"
#include "platform/rtl/String.h"

namespace orv {

class TAbstractInfoColonneBase;

// The names of the nine grouping levels, level 1 first.
using TNomsNiveaux = std::array<String, 9>;

// The colours of the groups by rank (mod 10), shared by the statistics pages.
inline constexpr std::array<TColor, 10> CouleursStatistiques = {0xC0DCC0, 0xFF6666, 0x66FFFF, 0x9966FF, 0x33CC99,
                                                                0xFF9966, 0x66CCFF, 0xFFCC66, 0x6699FF, 0xFFFF66};

// The cell kinds the engine counts as numbers, as texts, as clock values, and
// those whose group sums their values rather than counting cells.
bool EstTypeNumerique(TypeDrawCell AType);
bool EstTypeTexte(TypeDrawCell AType);
bool EstTypeHorloge(TypeDrawCell AType);
bool EstTypeValorise(TypeDrawCell AType);

// One row of the numeric table.
struct TLigneData {
  uint32_t FChampTri = 0;  // the table's sort field, always 0
  int32_t FColonne = 0;
  int32_t FLevel = 0;
  TypeDrawCell FType = dwDefault;
  // The row's cell, in the table's store (TXiStatsData::Valeur).
  int32_t FIndexValeur = -1;
};
ORV_ENREGISTREMENT(TLigneData, FChampTri, FColonne, FLevel, FType, FIndexValeur);

ORV_ENUMERATION(TFuncType, uint8_t, ftMin, ftMax, ftSum, ftAvg, ftCnt);
using TFuncResult = std::array<TypeInfosCell, 5>;

// The numeric cells of a computation, one row each, shown by kind, column
// and level; and the aggregate of the rows of one kind.
class TXiStatsData : public TXiTableAffListe<TLigneData> {
  ORV_CLASSE(TXiStatsData, TXiTableAffListe<TLigneData>)
public:
  TXiStatsData();

  // The numeric cells added, by kind.
  std::array<int32_t, 25> NbCellulesParType{};

  // The cells the rows are made from: the engine's list of a computation,
  // shared rather than copied (the engine copies its own list before anyone
  // changes it).
  void DefinirCellules(std::shared_ptr<const std::vector<TypeInfosCell>> ACellules) { FValeurs = std::move(ACellules); }
  // A row for each numeric cell of those cells. The rows are added in the
  // order the table shows them (kind, column, level, then cell order), each
  // with its rank already in the sort field, so that the index built from
  // them is in order at once and ActualiserIndex has nothing to move.
  void AjouterCellulesNumeriques();
  // The cell of a row, as the list gave it (CalculerFonctions hands out its
  // cells in the statistics look).
  const TypeInfosCell& Valeur(const TLigneData& ALigne) const {
    return (*FValeurs)[static_cast<size_t>(ALigne.FIndexValeur)];
  }
  // The counts zeroed and every row gone.
  void Vider() override;

  // The aggregate of the rows of kind AType, of column AColonne when it is
  // not negative, of level ANiveau when it is not negative, in the order the
  // rows were added; NaN values are skipped. False (five zero cells) when no
  // row was used or AType is not numeric.
  bool CalculerFonctions(TypeDrawCell AType, int32_t AColonne, int32_t ANiveau, TFuncResult& AResultat) const;

  int32_t ComparerContenus(const TLigneData& AA, const TLigneData& AB) override;
  String NomClasseTable() const override { return u"TXiStatsData"; }

private:
  // The rows of the numeric cells in the order of ComparerContenus (equal rows in cell order),
  // each with its rank; the kinds counted.
  void OrdonnerCellulesNumeriques(const std::vector<TypeInfosCell>& ACellules, std::vector<TLigneData>& ALignes);

  std::shared_ptr<const std::vector<TypeInfosCell>> FValeurs;
  // Kept from one computation to the next: fresh memory costs a page fault per page touched.
  std::vector<TLigneData> FLignesCellules;
  std::vector<TLigneData> FLignesOrdonnees;
  std::vector<int32_t> FDebutsSeaux;
};

// One group of cells: its key, its value (the sum of its cells' values for
// the valued kinds, else its number of cells), its colour and the kind of
// the cell that made it.
struct TGroupedValues {
  String FCaption;
  double FValue = 0;
  TColor FColor = 0;
  TypeDrawCell FType = dwDefault;
};

// For each group key, in the order the keys first appeared, the sorted
// 0-based positions of its cells in the cell list.
class TPositionsGroupes {
public:
  void Vider();
  // The index of ACle (from 0, in order of appearance), APosition added to
  // its set; ANouvelle tells a key seen for the first time.
  int32_t Ajouter(StringView ACle, int32_t APosition, bool& ANouvelle);
  const std::vector<String>& Cles() const { return FCles; }
  // Nil for an unknown key.
  const TypeEnsemble<int32_t>* Positions(StringView ACle) const;
  int32_t Count() const { return static_cast<int32_t>(FCles.size()); }

private:
  // Keys are looked up by view: a cell's key is written only when it is new.
  struct THachageCle {
    using is_transparent = void;
    size_t operator()(StringView ACle) const { return std::hash<StringView>{}(ACle); }
  };

  std::vector<String> FCles;
  std::vector<TypeEnsemble<int32_t>> FEnsembles;
  std::unordered_map<String, int32_t, THachageCle, std::equal_to<>> FIndices;
};

// The statistics source of one list.
class IDataSourceListe : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{24D2F7A6-5561-45EC-B997-638061354ECD}");

  // Fills the column's statistics cells once; false for a column the list
  // does not show.
  virtual bool PreparerColonne(TAbstractInfoColonneBase* AColonne) = 0;
  // The list's columns in the grid's order, and the names of the columns of
  // the first and second sort (empty when unset).
  virtual std::vector<TAbstractInfoColonneBase*> GetColonnes(String& ANomTri1, String& ANomTri2) = 0;
  // The name the user knows a cell position by ("B3").
  virtual String TexteCoordonnees(const TListCoord& ACoord) = 0;
  // The column at AIndex of the grid's list (nil outside).
  virtual TAbstractInfoColonneBase* GetColonne(int32_t AIndex) = 0;
  virtual TNomsNiveaux GetNomsNiveaux() = 0;
  // ASurbrillance (when given) alone highlighted; ASelection (when given)
  // selected unless it already is; the grid repainted.
  virtual void MarquerColonnes(TAbstractInfoColonneBase* ASelection, TAbstractInfoColonneBase* ASurbrillance) = 0;
  // The grid's selection becomes ACellules (column in X, row in Y), the
  // first one the current cell.
  virtual void SelectionnerCellules(const std::vector<TListCoord>& ACellules) = 0;
  // ANiveau becomes the level analysed (-1: all); with ACellules, they
  // replace the cells and everything is computed again. The cells are
  // handed over: a caller that keeps its own passes a copy.
  virtual void AnalyserCellules(int32_t ANiveau, std::optional<std::vector<TypeInfosCell>> ACellules) = 0;
  // The cells and the group positions emptied (the other results stay until
  // the next computation).
  virtual void Vider() = 0;

protected:
  ~IDataSourceListe() = default;
};

// Read access to the engine's results, its own objects.
class IDataAccess : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{3A2BB027-14CC-46B1-BC3B-3711F0AA1AEE}");
  virtual TXiStatsData& GetStatsData() = 0;
  virtual const std::vector<TGroupedValues>& GetGroupes() = 0;
  // The pages may empty and refill it in place to show one column.
  virtual std::vector<TypeInfosCell>& GetCellules() = 0;
  virtual const TPositionsGroupes& GetPositionsGroupes() = 0;

protected:
  ~IDataAccess() = default;
};

// The engine; the list's side of IDataSourceListe is its descendant's.
class TGenStatsObject : public TObjetInterfacable, public IDataSourceListe, public IDataAccess {
  ORV_CLASSE(TGenStatsObject, TObjetInterfacable, IDataSourceListe, IDataAccess)
public:
  // Freed with its last reference.
  TGenStatsObject() : TObjetInterfacable(true) {}

  void AnalyserCellules(int32_t ANiveau, std::optional<std::vector<TypeInfosCell>> ACellules) override;
  void Vider() override;

  TXiStatsData& GetStatsData() override { return FStatsData; }
  const std::vector<TGroupedValues>& GetGroupes() override { return FGroupes; }
  // The numeric table shares the list: it is copied first when still shared.
  std::vector<TypeInfosCell>& GetCellules() override;
  const TPositionsGroupes& GetPositionsGroupes() override { return FPositionsGroupes; }

  int32_t FiltreNiveau() const { return FFiltreNiveau; }

private:
  void Calculer();

  std::shared_ptr<std::vector<TypeInfosCell>> FCellules = std::make_shared<std::vector<TypeInfosCell>>();
  TPositionsGroupes FPositionsGroupes;
  TXiStatsData FStatsData;
  std::vector<TGroupedValues> FGroupes;
  int32_t FFiltreNiveau = -1;
  // The open-addressed set of the distinct numbers, kept from one computation to the next.
  std::vector<uint64_t> FNombresDistincts;
};

}  // namespace orv
