// List boxes: a column of texts (Items) the user picks one or several of,
// drawn by the control or entry by entry by its owner (OnDrawItem), with a
// vertical scroll bar when the entries do not all fit. The forms' lists,
// the drop-down lists of the grid and of the combo boxes, the search
// results and the suggestion lists are list boxes, some shown as popup
// windows (DefinirFenetreSurgissante). Coordinates are the control's own,
// its frame included. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/OwnerDrawState.h"
#include "platform/vcl/StdCtrls.h"

namespace orv {

// Drawn by the control, or by its owner with one height for all entries
// (ItemHeight) or one each (OnMeasureItem).
enum TListBoxStyle : uint8_t { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };

using TDrawItemEvent =
    std::function<void(TWinControl& AControl, int AIndex, const TRect& ARect, TOwnerDrawState AState)>;
using TMeasureItemEvent = std::function<void(TWinControl& AControl, int AIndex, int& AHeight)>;

class TCustomListBox : public TCustomControl {
public:
  explicit TCustomListBox(TComponent* AOwner);
  ~TCustomListBox() override;

  // The entries; changing them redraws the list and keeps the selection on
  // the entries it was on.
  TStrings& Items();
  const TStrings& Items() const;
  void SetItems(const TStrings& AValue) { Items().Assign(AValue); }

  // The focused entry (with MultiSelect) or the selected one; -1: none.
  // Setting it selects that entry alone and brings it into view; it raises
  // no OnClick.
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int AValue);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool AValue);
  // With MultiSelect: Shift extends from the last entry clicked and Ctrl
  // adds one (true, the default); false: each click adds or removes one.
  bool ExtendedSelect() const { return FExtendedSelect; }
  void SetExtendedSelect(bool AValue) { FExtendedSelect = AValue; }
  bool Selected(int AIndex) const;
  void SetSelected(int AIndex, bool AValue);
  // The number of selected entries with MultiSelect; -1 without, as the
  // platform answers.
  int SelCount() const;
  void ClearSelection();

  // The first entry shown.
  int TopIndex() const { return FTopIndex; }
  void SetTopIndex(int AValue);
  // The height of an entry: by default the toolkit's row height for the
  // font; with lbOwnerDrawVariable, OnMeasureItem may change it entry by entry.
  int ItemHeight() const;
  void SetItemHeight(int AValue);
  TListBoxStyle Style() const { return FStyle; }
  void SetStyle(TListBoxStyle AValue);
  // The entry under APoint; outside every entry: -1 when AExisting, else
  // Count when the point is in the list's area below the last entry.
  int ItemAtPos(TPoint APoint, bool AExisting) const;
  // Where entry AIndex is drawn, from the top entry shown (above it: a
  // rectangle above the area).
  TRect ItemRect(int AIndex) const;
  // The number of entries the area shows whole (at least 1).
  int LignesVisibles() const;
  bool Sorted() const { return FSorted; }
  void SetSorted(bool AValue);
  // The height is cut to whole entries (true, the default).
  bool IntegralHeight() const { return FIntegralHeight; }
  void SetIntegralHeight(bool AValue);
  // Typing selects the first entry that starts with what was typed within
  // AutoCompleteDelay milliseconds of the previous key (true, the default).
  bool AutoComplete() const { return FAutoComplete; }
  void SetAutoComplete(bool AValue) { FAutoComplete = AValue; }
  int AutoCompleteDelay() const { return FAutoCompleteDelay; }
  void SetAutoCompleteDelay(int AValue) { FAutoCompleteDelay = AValue; }
  // A one-pixel frame (bsSingle, the default) or none.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle AValue);
  // The entry under the mouse, -1 when none: drawn with odHotLight.
  int EntreeSurvolee() const { return FSurvol; }

  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

protected:
  // Draws entry AIndex in ARect on Canvas; the brush and font colours are
  // already those of its state. OnDrawItem when set (or an owner-drawn
  // style), else the entry's text on the filled rectangle.
  virtual void DrawItem(int AIndex, const TRect& ARect, TOwnerDrawState AState);
  virtual void MeasureItem(int AIndex, int& AHeight);
  // After every scroll: by the scroll bar, the wheel, the keyboard or code.
  virtual void DefilementListe() {}
  // After entries were added, inserted or deleted, or the list cleared.
  virtual void ElementsModifies() {}

  void Paint() override;
  void Resize() override;
  bool CanResize(int& AWidth, int& AHeight) override;
  bool DoMouseWheel(TShiftState AShift, int ADelta, TPoint AMousePos) override;
  void KeyDown(Word& AKey, TShiftState AShift) override;
  void KeyPress(char16_t& AKey) override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) override;
  void MouseMove(TShiftState AShift, int AX, int AY) override;
  void MouseLeave() override;
  void FontChanged() override;
  void FocusRecu() override { Invalidate(); }
  void FocusPerdu() override { Invalidate(); }
  bool WantSpecialKey(Word AKey) override;

private:
  class Entrees;
  friend class Entrees;
  // The entries' heights from OnMeasureItem, for lbOwnerDrawVariable.
  int HauteurEntree(int AIndex) const;
  int Bord() const { return FBorderStyle == bsSingle ? 1 : 0; }
  TRect ZoneEntrees() const;
  void ActualiserDefilement();
  // The height cut anew after what it depends on changed.
  void AjusterHauteurEntiere();
  void AmenerEnVue(int AIndex);
  void DeplacerCurseur(int AIndex, TShiftState AShift);
  void SelectionnerPlage(int ADe, int AA);
  void EntreeInseree(int AIndex);
  void EntreeSupprimee(int AIndex);
  void EntreesVidees();
  void DefinirSurvol(int AIndex);

  std::unique_ptr<Entrees> FItems;
  TScrollBar* FBarre = nullptr;  // a child, freed with the control
  std::vector<uint8_t> FSelection;
  mutable std::vector<int> FHauteurs;
  int FItemIndex = -1;
  int FAncre = -1;
  int FTopIndex = 0;
  int FItemHeight = 0;  // 0: the toolkit's row height
  int FSurvol = -1;
  bool FMultiSelect = false;
  bool FExtendedSelect = true;
  bool FSorted = false;
  bool FIntegralHeight = true;
  bool FAutoComplete = true;
  int FAutoCompleteDelay = 500;
  TListBoxStyle FStyle = lbStandard;
  TBorderStyle FBorderStyle = bsSingle;
  String FFrappe;
  uint64_t FDerniereFrappe = 0;
  bool FDefilementEnCours = false;
};

class TListBox : public TCustomListBox {
public:
  using TCustomListBox::TCustomListBox;
};

}  // namespace orv
