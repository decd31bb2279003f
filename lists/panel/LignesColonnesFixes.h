// The rows a list panel keeps under the scrolled rows whatever the scroll
// (totals, footers) and the columns it keeps at the right edge. The panel
// owns them in two lists; the grid reserves their room in its draw info and
// paints them through the column descriptors. A bottom row follows the
// grid's default row height until it is given a height of its own; a right
// column follows the grid's default column width likewise. GUI thread only.
#pragma once

#include <cstdint>

namespace orv {

class TAbstractInfoColonne;
class TKBCustomSkinListe;
class TKerbelListe;

class TypeFixedBottomRow {
public:
  // The row follows the default height.
  explicit TypeFixedBottomRow(TKBCustomSkinListe& ASkinListe);
  TypeFixedBottomRow(const TypeFixedBottomRow&) = delete;
  TypeFixedBottomRow& operator=(const TypeFixedBottomRow&) = delete;

  // The height in pixels now: the default row height at the height zoom,
  // else the row's own height (at 96 DPI) at the zoom its size calls for,
  // then at the control's resolution.
  int32_t GetRowHeight() const;
  // A height of its own (at 96 DPI); the panel is laid out again.
  void SetRowHeight(int32_t AValeur);
  bool DefaultRowHeight() const { return FDefaultRowHeight; }
  int32_t RowHeight() const { return FRowHeight; }
  // A row that follows the default takes AHauteur as its height value.
  void ReprendreHauteurDefaut(int32_t AHauteur) {
    if (FDefaultRowHeight) FRowHeight = AHauteur;
  }
  // The own height scaled by a change of resolution.
  void MettreAEchelle(int32_t AM, int32_t AD);

private:
  TKBCustomSkinListe* FSkinListe;
  TKerbelListe* FKerbelListe;
  int32_t FRowHeight = 0;
  bool FDefaultRowHeight = true;
};

class TypeFixedRightCol {
public:
  // A column shown through ADescripteur (borrowed from the grid; nil: the
  // column takes no room), with AFooterCellCnt footer cells, at the default width.
  TypeFixedRightCol(TKBCustomSkinListe& ASkinListe, TAbstractInfoColonne* ADescripteur, int32_t AFooterCellCnt);
  TypeFixedRightCol(const TypeFixedRightCol&) = delete;
  TypeFixedRightCol& operator=(const TypeFixedRightCol&) = delete;

  // The grid's default column width, else the column's own (not scaled).
  int32_t GetColWidth() const;
  void SetColWidth(int32_t AValeur);
  bool DefaultColWidth() const { return FDefaultColWidth; }
  TAbstractInfoColonne* InfoColonne() const { return FInfoColonne; }
  int32_t FooterCellCnt() const { return FFooterCellCnt; }
  void MettreAEchelle(int32_t AM, int32_t AD);

private:
  TKBCustomSkinListe* FSkinListe;
  TKerbelListe* FKerbelListe;
  int32_t FColWidth = 0;
  TAbstractInfoColonne* FInfoColonne;
  int32_t FFooterCellCnt;
  bool FDefaultColWidth = true;
};

}  // namespace orv
