// What a paint of the grid leaves behind: one meta-cell per visible cell, in
// lines, with the layout the panel fixed before the paint. Hit tests, hints,
// the creation row and the fixed rows read the matrix of the last paint
// instead of asking the columns again; each paint first marks every cell as
// to be built again. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "lists/cells/InfosCell.h"
#include "lists/cells/TypesListeKerbel.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Graphics.h"
#include "ui/drawing/EtatDessin.h"

namespace orv {

class TAbstractInfoColonne;
class TAreneInfos;

// One visible cell as the last paint built it. The content record and the
// grouped-row information are made while the paint builds and draws the
// cell; a cell of the main regions gives them back once the paint is over
// (the grid makes them again from the same column, article and rectangle
// when a hint or a recording asks), so that a kept matrix costs little per
// visible cell. Its lines are drawn from FRectLignes: the right one at its
// right edge, FWidthVert wide, the bottom one at its bottom edge, FWidthHorz
// wide, and with FAvecLigneGauche one on its left, down to FBasLigneGauche.
class TMetaInfosCell {
public:
  TMetaInfosCell() { Invalider(); }

  // Not built: central part, no position, no article, no column, no record.
  void Invalider();
  void AssignPosCellRect(int32_t ACol, int32_t ARow, const TRect& ARect);

  // The content record, made empty on first use.
  TypeInfosCell& Infos();
  // The record kept, else an empty one.
  const TypeInfosCell& InfosGardees() const;
  bool AvecInfos() const { return FContenu != nullptr; }
  // The grouped-row information, made on first use (valid when its
  // Initialized flag is set).
  TypeInfoCumul& InfosCumul();
  const TypeInfoCumul& InfosCumulGardees() const;
  // The record and the grouped-row information given back.
  void LibererInfos();
  // Its record and grouped-row information, when it has none, made in
  // AArene's storage (APrevus: the cells the paint builds, the size of the
  // arena's first block); they must be given back before the arena is.
  void PreterInfos(TAreneInfos& AArene, size_t APrevus);
  // Its record lives in an arena.
  bool InfosPretees() const { return FContenu && FContenu->Pretee; }

  bool FInitialized = false;  // built in this paint; only built cells are drawn
  // Its record comes back from FColRemplie, the article and its rectangle
  // before a list breaker's gap (the main regions' cells).
  bool FRefaisable = false;
  bool FResultatGetInfosCell = false;
  bool FEchecColonne = false;  // its column failed an ordinary way while filling the record
  bool FAvecLigneGauche = false;
  TypeCadran FCadran = cCentral;
  TZiZDrawState FAlternance = gdAlternate1;
  TListZiZDrawState FState;
  TRect FCellRect;
  int32_t FWidthVert = 0;
  int32_t FWidthHorz = 0;
  TColor FColorHorz = clNone;
  TColor FColorVert = clNone;
  TListCoord FPositionCell{-1, -1};
  TRect FRectLignes;
  TAbstractInfoColonne* FInfoCol = nullptr;  // borrowed; nil for an empty cell
  int32_t FBasLigneGauche = 0;
  uint32_t FNumeroArticle = 0;
  int32_t FPropagateToJ = 0;      // last matrix column the cell covers
  int32_t FLeftCol = -1;          // first grid column the cell covers
  int32_t FRightCol = -1;         // last grid column the cell covers
  int32_t FColRemplie = -1;       // the grid column its record was asked of
  TColor FBrushColor = clWindow;  // background chosen for the cell
  TColor FFontColor = clWindowText;

  struct TContenu {
    TypeInfosCell Infos;
    TypeInfoCumul Cumul;
    bool Pretee = false;  // made in an arena
  };

private:
  // Frees a record made alone, only destroys one made in an arena.
  struct TRendreContenu {
    void operator()(TContenu* AContenu) const;
  };
  std::unique_ptr<TContenu, TRendreContenu> FContenu;
};

// The storage a paint makes the records of its main cells in: one block
// for the cells it builds instead of one per cell, given back whole when
// the paint ends, so that nothing of it is kept between paints.
class TAreneInfos {
public:
  TAreneInfos() = default;
  TAreneInfos(const TAreneInfos&) = delete;
  TAreneInfos& operator=(const TAreneInfos&) = delete;
  ~TAreneInfos() { Vider(); }

  // An empty record made in the arena; a new block (APrevus records, at
  // least as many as the last) when the last one is full.
  TMetaInfosCell::TContenu* Prendre(size_t APrevus);
  // Its blocks given back: the records made in them must be gone.
  void Vider();
  bool Vide() const { return FBlocs.empty(); }

private:
  struct TBloc {
    TMetaInfosCell::TContenu* Debut;
    size_t Taille;
    size_t Pris;
  };
  std::vector<TBloc> FBlocs;
};

// A line of the matrix: its cells (side by side: a line that gets more
// columns moves them), the grouped-row information of its article (valid
// when Initialized) and its grid row.
struct TLigneMetaInfosCells {
  std::vector<TMetaInfosCell> Cellules;
  TypeInfoCumul InfosCumul;
  int32_t Ligne = -1;

  // Every cell to be built again and the grouped-row information forgotten.
  void Invalider();
};

// The layout a paint runs on and the matrix it fills. The matrix's storage
// (its lines, their cells, the grid row of each line) is kept from paint to
// paint and sized by the screen: the lines the client area shows at the
// default row height and the cells the displayed columns need, grown when a
// paint needs more (smaller rows, more columns) and sized again, smaller if
// need be, when the screen changes. A paint of the same screen then makes no
// line nor cell, and what a grid keeps depends on its screen, not on its rows.
struct TypeStructPaint {
  // First: the cells' records made in it go before it does.
  TAreneInfos FAreneInfos;
  TListZiZDrawInfo FDrawInfo;
  std::vector<TypeCellBorders> FTabConsignes;  // border plan, one set per displayed column
  std::vector<TLigneMetaInfosCells> FMatricesInfosCells;
  TRect FRectClickCreation;
  TypeDelimiteurCadranMatrix FCadranMatrice;
  int32_t FNbRowsVisible = 0;
  int32_t FNBColsVisible = 0;
  std::vector<int32_t> FListYToRow;  // grid row (or fixed bottom row) of each matrix line

  TypeStructPaint() { FCadranMatrice.Reinitialiser(); }

  // The screen the storage is for: ALargeur x AHauteur pixels, rows
  // AHauteurLigne high (their line included), a grid of AColonnesGrille
  // columns showing ACellules cells a line. Another size, row height or
  // column count sizes the storage again.
  void AjusterEcran(int32_t ALargeur, int32_t AHauteur, int32_t AHauteurLigne, int32_t AColonnesGrille,
                    int32_t ACellules);
  // The matrix brought to ALignes lines of AColonnes cells, the cells
  // already there kept for the next paint; every line takes its row from
  // FListYToRow when it has one.
  void Dimensionner(int32_t ALignes, int32_t AColonnes);
  // The cell at matrix line ALigne, column AColonne; nil outside.
  TMetaInfosCell* Cellule(int32_t ALigne, int32_t AColonne) const;
  // The cell of the matrix that shows grid cell ACellule (the matrix column
  // of a scrolled column counts from AFirstScrolled); nil when the last
  // paint did not show it.
  TMetaInfosCell* CelluleGrille(const TListCoord& ACellule, int32_t AFixedCols, int32_t AFirstScrolled) const;

private:
  // The storage of the cells of the lines the last layout did not show,
  // kept empty for the next one.
  std::vector<std::vector<TMetaInfosCell>> FCellulesLibres;
  int32_t FLignesEcran = 0;    // lines kept
  int32_t FCellulesEcran = 0;  // cells kept a line
  bool FRetailler = false;     // the screen changed: storage above its size goes
  struct TCleEcran {
    int32_t Largeur = -1, Hauteur = -1, HauteurLigne = -1, Colonnes = -1;
    bool operator==(const TCleEcran&) const = default;
  } FCleEcran;
};

}  // namespace orv
