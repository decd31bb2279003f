/*
 * Turns the stored height or width of a fixed row or column into the size that applies now. The
 * size follows the grid's default until a setter stores another, clears the default flag and has
 * the panel laid out. From then on a change of resolution rescales the stored value.
 */
#include "lists/panel/LignesColonnesFixes.h"

#include <cmath>

#include "lists/panel/KBSkinListe.h"
#include "platform/rtl/Types.h"
#include "ui/drawing/Dpi.h"

namespace orv {

namespace {

// To the nearest integer, halves to the even neighbour.
int32_t ArrondiPair(double AValeur) { return static_cast<int32_t>(std::nearbyint(AValeur)); }

}  // namespace

TypeFixedBottomRow::TypeFixedBottomRow(TKBCustomSkinListe& ASkinListe)
    : FSkinListe(&ASkinListe), FKerbelListe(&ASkinListe.Liste()) {}

int32_t TypeFixedBottomRow::GetRowHeight() const {
  // The default height gets the zoom alone; it does not go through EchelleDPI.
  if (FDefaultRowHeight) return ArrondiPair(FKerbelListe->DefaultRowHeight() * FKerbelListe->FacteurZoomHauteur());
  // A row lower than a grouped row's margin is text-sized: it follows the height zoom.
  const double zoom =
      FRowHeight < FSkinListe->MargeCumul() ? FKerbelListe->FacteurZoomHauteur() : FKerbelListe->FacteurZoomLargeur();
  // Rounded before the DPI scaling: a height of 15 at zoom 1.5 gives 22.5, so 22 is what gets
  // scaled.
  return EchelleDPI(ArrondiPair(FRowHeight * zoom), FSkinListe->DpiControle());
}

void TypeFixedBottomRow::SetRowHeight(int32_t AValeur) {
  FDefaultRowHeight = false;
  FRowHeight = AValeur;
  FSkinListe->Reorganiser();
}

void TypeFixedBottomRow::MettreAEchelle(int32_t AM, int32_t AD) {
  if (!FDefaultRowHeight) FRowHeight = MulDiv(FRowHeight, AM, AD);
}

TypeFixedRightCol::TypeFixedRightCol(TKBCustomSkinListe& ASkinListe, TAbstractInfoColonne* ADescripteur,
                                     int32_t AFooterCellCnt)
    : FSkinListe(&ASkinListe),
      FKerbelListe(&ASkinListe.Liste()),
      FInfoColonne(ADescripteur),
      FFooterCellCnt(AFooterCellCnt) {}

int32_t TypeFixedRightCol::GetColWidth() const {
  return FDefaultColWidth ? FKerbelListe->DefaultColWidth() : FColWidth;
}

void TypeFixedRightCol::SetColWidth(int32_t AValeur) {
  FDefaultColWidth = false;
  FColWidth = AValeur;
  FSkinListe->Reorganiser();
}

void TypeFixedRightCol::MettreAEchelle(int32_t AM, int32_t AD) {
  // Only the stored width changes; no layout is asked for here, unlike in SetColWidth.
  if (!FDefaultColWidth) FColWidth = MulDiv(FColWidth, AM, AD);
}

}  // namespace orv
