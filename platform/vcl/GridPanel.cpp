/*
 * Places a panel's children in a grid of rows and columns, and asks for a new layout when sizes,
 * counts or cell positions change. Such changes end in the panel's Realign, which an open
 * BeginUpdate holds back for rows and columns. The layout pass, AlignControls, sizes both axes
 * through Dimensionner and Repartir, sums the sizes into edges and gives each control its
 * rectangle. Children come in through AddControl or through a parent change reported to
 * ControlChange; FEnAjout keeps the first route from starting the second. The collections own
 * their items on the heap, so a reference to an item lasts until that item is removed.
 */
#include "platform/vcl/GridPanel.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/Format.h"

namespace orv {

namespace {

void VerifierIndex(int AIndex, int ACount) {
  if (AIndex < 0 || AIndex >= ACount) throw EListError(Format(SListIndexError, {AIndex}));
}

}  // namespace

// ---- Rows and columns ----

void TCellItem::SetSizeStyle(TSizeStyle AValue) {
  if (AValue == FSizeStyle) return;
  FSizeStyle = AValue;
  FCollection.Modifie();
}

void TCellItem::SetValue(double AValue) {
  // Compared before the clamp: a negative value is stored as 0, so giving the same negative value
  // again lays the grid out once more.
  if (AValue == FValue) return;
  FValue = std::max(0.0, AValue);
  FCollection.Modifie();
}

TCellItem& TCellCollection::Items(int AIndex) const {
  VerifierIndex(AIndex, Count());
  return *FItems[static_cast<size_t>(AIndex)];
}

TCellItem& TCellCollection::Add() {
  FItems.push_back(std::unique_ptr<TCellItem>(new TCellItem(*this)));
  Modifie();
  return *FItems.back();
}

// Control items are not renumbered: after column 0 goes, a control in column 1 keeps that number
// and shows in what was column 2.
void TCellCollection::Delete(int AIndex) {
  VerifierIndex(AIndex, Count());
  FItems.erase(FItems.begin() + AIndex);
  Modifie();
}

void TCellCollection::Clear() {
  FItems.clear();
  Modifie();
}

void TCellCollection::EndUpdate() {
  // An EndUpdate without its BeginUpdate is ignored, which keeps the counter from going negative.
  if (FMiseAJour == 0) return;
  if (--FMiseAJour == 0 && FModifie) Modifie();
}

// Inside an update this only records that a layout is due. The outermost EndUpdate calls it again
// with the counter at 0, which clears the flag and lays out once.
void TCellCollection::Modifie() {
  FModifie = FMiseAJour > 0;
  if (!FModifie) FPanel.Realign();
}

// ---- Controls and their cells ----

void TControlItem::Placer(int AColumn, int ARow, int AColumnSpan, int ARowSpan) {
  AColumnSpan = std::max(1, AColumnSpan);
  ARowSpan = std::max(1, ARowSpan);
  // The item itself is left out of the test, so a control may move or widen over cells it already
  // holds. The test comes before the fields are written: a refusal leaves the old position whole.
  if (!FCollection.Libre(AColumn, ARow, AColumnSpan, ARowSpan, this))
    throw EGridPanelException(Format(RS_GrilleCelluleOccupee_DD, {AColumn, ARow}));
  FColumn = AColumn, FRow = ARow, FColumnSpan = AColumnSpan, FRowSpan = ARowSpan;
  FCollection.FPanel.Realign();
}

TControlItem& TControlCollection::Items(int AIndex) const {
  VerifierIndex(AIndex, Count());
  return *FItems[static_cast<size_t>(AIndex)];
}

int TControlCollection::IndexOf(const TControl& AControl) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->FControl == &AControl) return static_cast<int>(i);
  return -1;
}

TControlItem* TControlCollection::ControlItems(int AColumn, int ARow) const {
  for (const auto& item : FItems)
    if (item->Couvre(AColumn, ARow)) return item.get();
  return nullptr;
}

TControl* TControlCollection::Controls(int AColumn, int ARow) const {
  TControlItem* item = ControlItems(AColumn, ARow);
  return item ? item->FControl : nullptr;
}

// Two rectangles are apart when one starts at or after the other's end on either axis. An item in
// column 0 with a span of 2 ends at 2: in the same row, column 1 is refused and column 2 is free.
bool TControlCollection::Libre(int AColumn, int ARow, int AColumnSpan, int ARowSpan, const TControlItem* AItem) const {
  for (const auto& item : FItems) {
    if (item.get() == AItem) continue;
    const bool disjoints = item->FColumn >= AColumn + AColumnSpan || AColumn >= item->FColumn + item->FColumnSpan ||
                           item->FRow >= ARow + ARowSpan || ARow >= item->FRow + item->FRowSpan;
    if (!disjoints) return false;
  }
  return true;
}

TControlItem& TControlCollection::AddControl(TControl& AControl, int AColumn, int ARow) {
  const int index = IndexOf(AControl);
  TControlItem* item = index >= 0 ? FItems[static_cast<size_t>(index)].get() : nullptr;
  if (AColumn < 0 || ARow < 0) {
    // Without a full position, a control that already has an item keeps its cell and its spans.
    if (item) return *item;
    // Chosen before the item is created, so that a grid that cannot grow raises with the
    // collection unchanged.
    FPanel.CelluleLibre(AColumn, ARow);
  } else if (!Libre(AColumn, ARow, 1, 1, item)) {
    throw EGridPanelException(Format(RS_GrilleCelluleOccupee_DD, {AColumn, ARow}));
  }
  if (!item) {
    FItems.push_back(std::unique_ptr<TControlItem>(new TControlItem(*this, AControl)));
    item = FItems.back().get();
  }
  item->FColumn = AColumn, item->FRow = ARow;
  // A control moved to a given cell loses its former spans; only that single cell was checked.
  item->FColumnSpan = item->FRowSpan = 1;
  if (AControl.Parent() != &FPanel) {
    // The item exists before the parent changes, and the guard clears FEnAjout even when SetParent
    // throws.
    FEnAjout = &AControl;
    struct Fin {
      TControl*& Champ;
      ~Fin() { Champ = nullptr; }
    } fin{FEnAjout};
    AControl.SetParent(&FPanel);
  } else {
    FPanel.Realign();
  }
  return *item;
}

void TControlCollection::RemoveControl(TControl& AControl) {
  const int index = IndexOf(AControl);
  if (index < 0) return;
  FItems.erase(FItems.begin() + index);
  FPanel.Realign();
}

// ---- The panel ----

TCustomGridPanel::TCustomGridPanel(TComponent* AOwner) : TCustomPanel(AOwner) {
  // Both axes are filled before the first EndUpdate, so no layout sees a grid with columns but no
  // rows.
  FColumns.BeginUpdate();
  FRows.BeginUpdate();
  for (int i = 0; i < 2; ++i) {
    FColumns.Add();
    FRows.Add();
  }
  FColumns.EndUpdate();
  FRows.EndUpdate();
}

TCustomGridPanel::~TCustomGridPanel() = default;

void TCustomGridPanel::ControlChange(TControl& AControl, bool AInserting) {
  TCustomPanel::ControlChange(AControl, AInserting);
  if (!AInserting) {
    // The panel's own end frees its children after its collections are gone.
    if (!ComponentState().Contient(csDestroying)) FControlItems.RemoveControl(AControl);
    return;
  }
  // AddControl is already dealing with this control, or it has its cell; adding it again would
  // give it another place.
  if (&AControl == FControlItems.FEnAjout || FControlItems.IndexOf(AControl) >= 0) return;
  FControlItems.AddControl(AControl);
}

// The axis that can grow is the outer loop. A 2 x 2 grid is searched as (0,0), (1,0), (0,1), (1,1)
// in column, row order with emAddRows; when full it gains row 2 and gives (0,2).
void TCustomGridPanel::CelluleLibre(int& AColumn, int& ARow) {
  const bool parColonnes = FExpandStyle == emAddColumns;
  const int exterieur = parColonnes ? FColumns.Count() : FRows.Count();
  const int interieur = parColonnes ? FRows.Count() : FColumns.Count();
  for (int e = 0; e < exterieur; ++e)
    for (int i = 0; i < interieur; ++i) {
      const int colonne = parColonnes ? e : i, ligne = parColonnes ? i : e;
      if (!FControlItems.ControlItems(colonne, ligne)) {
        AColumn = colonne, ARow = ligne;
        return;
      }
    }
  // With nothing on the inner axis, a new row or column would still hold no cell.
  if (FExpandStyle == emFixedSize || interieur == 0) throw EGridPanelException(String(RS_GrilleTailleFixe));
  // The new row (or column) is sized as the last one.
  TCellCollection& cellules = parColonnes ? FColumns : FRows;
  TCellItem* dernier = cellules.Count() > 0 ? &cellules.Items(cellules.Count() - 1) : nullptr;
  // The fields are written directly, so the layout must wait until they are set; otherwise it
  // would use the default share of 50 %. The pointer to the last item survives Add, since only the
  // vector's pointers move.
  cellules.BeginUpdate();
  TCellItem& nouveau = cellules.Add();
  nouveau.FAutoAdded = true;
  if (dernier) {
    nouveau.FSizeStyle = dernier->FSizeStyle;
    nouveau.FValue = dernier->FValue;
  }
  cellules.EndUpdate();
  AColumn = parColonnes ? exterieur : 0;
  ARow = parColonnes ? 0 : exterieur;
}

// A spanning control counts with its whole size in every row or column it covers, not a part of
// it. Hidden controls are ignored, and with none left the size is 0.
int TCustomGridPanel::TailleAuto(int AIndex, bool AColonne) const {
  int taille = 0;
  for (const auto& item : FControlItems.FItems) {
    const TControl& c = *item->FControl;
    const int debut = AColonne ? item->FColumn : item->FRow;
    const int etendue = AColonne ? item->FColumnSpan : item->FRowSpan;
    if (c.Visible() && AIndex >= debut && AIndex < debut + etendue)
      taille = std::max(taille, AColonne ? c.ControlWidth() : c.ControlHeight());
  }
  return taille;
}

void TCustomGridPanel::Repartir(TCellCollection& ACellules, int AEtendue, bool AColonnes) {
  // Fixed sizes first, automatic ones at their largest control.
  int reste = AEtendue;
  double totalPourcent = 0;
  int nombrePourcent = 0;
  for (int i = 0; i < ACellules.Count(); ++i) {
    TCellItem& c = *ACellules.FItems[static_cast<size_t>(i)];
    if (c.FSizeStyle == ssAbsolute)
      c.FSize = std::max(0, static_cast<int>(std::trunc(c.FValue)));
    else if (c.FSizeStyle == ssAuto)
      c.FSize = TailleAuto(i, AColonnes);
    else {
      totalPourcent += c.FValue;
      ++nombrePourcent;
      continue;
    }
    reste -= c.FSize;
  }
  // The percent ones share what is left in proportion to their values, the
  // last of them taking the pixels the truncations left over; nothing is
  // left to share when the fixed sizes overflow.
  reste = std::max(0, reste);
  // Kept apart from the shrinking remainder so that all shares have the same base. With 100
  // pixels, a fixed 20 and three values of 50, 80 are shared: 26, 26, then 28 for the last.
  const int aPartager = reste;
  for (const auto& item : ACellules.FItems) {
    TCellItem& c = *item;
    if (c.FSizeStyle != ssPercent) continue;
    if (--nombrePourcent == 0) {
      c.FSize = reste;
      break;
    }
    // Values that add up to nothing leave everything to the last one.
    const double part = totalPourcent > 0 ? c.FValue / totalPourcent : 0;
    c.FSize = std::clamp(static_cast<int>(std::trunc(aPartager * part)), 0, reste);
    reste -= c.FSize;
  }
}

void TCustomGridPanel::Dimensionner(const TRect& ARect) {
  FOrigine = TPoint{ARect.Left, ARect.Top};
  Repartir(FColumns, ARect.Width(), true);
  Repartir(FRows, ARect.Height(), false);
}

// Sizes the grid afresh from the client area, so the result does not wait for a layout; the stored
// sizes and origin are overwritten on the way. Spans play no part.
TRect TCustomGridPanel::CellRect(int AColumn, int ARow) {
  VerifierIndex(AColumn, FColumns.Count());
  VerifierIndex(ARow, FRows.Count());
  TRect client = ClientRect();
  AdjustClientRect(client);
  Dimensionner(client);
  int x = FOrigine.X, y = FOrigine.Y;
  for (int i = 0; i < AColumn; ++i) x += FColumns.Items(i).FSize;
  for (int j = 0; j < ARow; ++j) y += FRows.Items(j).FSize;
  return Rect(x, y, x + FColumns.Items(AColumn).FSize, y + FRows.Items(ARow).FSize);
}

void TCustomGridPanel::AlignControls(TControl*, TRect& ARect) {
  Dimensionner(ARect);
  // The cells' edges, kept from one layout to the next.
  std::vector<int>& xs = FBordsX;
  std::vector<int>& ys = FBordsY;
  // Each list holds one edge more than there are cells, so the end of the last cell is a valid
  // index. Sizes 26, 26, 28 from 0 give 0, 26, 52, 80; column 1 with a span of 2 runs from 26 to
  // 80.
  xs.assign(1, FOrigine.X);
  ys.assign(1, FOrigine.Y);
  for (const auto& colonne : FColumns.FItems) xs.push_back(xs.back() + colonne->FSize);
  for (const auto& ligne : FRows.FItems) ys.push_back(ys.back() + ligne->FSize);
  for (const auto& item : FControlItems.FItems) {
    // A control whose cell went with its row or column stays where it is.
    if (item->FColumn < 0 || item->FRow < 0 || item->FColumn >= FColumns.Count() || item->FRow >= FRows.Count())
      continue;
    // A span reaching past the grid is cut at its last edge.
    const int fx = std::min(FColumns.Count(), item->FColumn + item->FColumnSpan);
    const int fy = std::min(FRows.Count(), item->FRow + item->FRowSpan);
    PlacerDansCellule(*item->FControl, Rect(xs[static_cast<size_t>(item->FColumn)], ys[static_cast<size_t>(item->FRow)],
                                            xs[static_cast<size_t>(fx)], ys[static_cast<size_t>(fy)]));
  }
}

// The cell is a copy, so the margins can be taken off it before either alignment or anchors are
// applied.
void TCustomGridPanel::PlacerDansCellule(TControl& AControl, TRect ACellule) {
  if (AControl.AlignWithMargins()) {
    const TMargins& m = AControl.Margins();
    ACellule = Rect(ACellule.Left + m.Left(), ACellule.Top + m.Top(), ACellule.Right - m.Right(),
                    ACellule.Bottom - m.Bottom());
  }
  const TRect& r = ACellule;
  const int w = AControl.Width(), h = AControl.Height();
  switch (AControl.Align()) {
    case alClient: AControl.SetBoundsRect(r); return;
    case alTop: AControl.SetBounds(r.Left, r.Top, r.Width(), h); return;
    case alBottom: AControl.SetBounds(r.Left, r.Bottom - h, r.Width(), h); return;
    case alLeft: AControl.SetBounds(r.Left, r.Top, w, r.Height()); return;
    case alRight: AControl.SetBounds(r.Right - w, r.Top, w, r.Height()); return;
    case alNone: break;
  }
  // Unaligned: anchored on both sides it stretches, on one it keeps to it,
  // on none it is centred.
  const TAnchors a = AControl.Anchors();
  int x = 0, y = 0, largeur = w, hauteur = h;
  if (a.Contient(akLeft) && a.Contient(akRight))
    x = r.Left, largeur = r.Width();
  else if (a.Contient(akLeft))
    x = r.Left;
  else if (a.Contient(akRight))
    x = r.Right - w;
  else
    x = r.Left + (r.Width() - w) / 2;
  if (a.Contient(akTop) && a.Contient(akBottom))
    y = r.Top, hauteur = r.Height();
  else if (a.Contient(akTop))
    y = r.Top;
  else if (a.Contient(akBottom))
    y = r.Bottom - h;
  else
    y = r.Top + (r.Height() - h) / 2;
  AControl.SetBounds(x, y, largeur, hauteur);
}

}  // namespace orv
