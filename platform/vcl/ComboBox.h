// Combo boxes: a closed box showing the chosen entry (or a line of text the
// user may type, csDropDown), and a list of the entries that drops down under
// it as a popup window never activated, so that the focus stays in the box.
// The entries may be drawn by the owner, in the list and in the closed box
// alike (DrawItem with odComboBoxEdit for the latter). The filters, choosers
// and the grid's in-cell drop-downs are combo boxes. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/OwnerDrawState.h"
#include "platform/vcl/StdCtrls.h"

namespace orv {

// A box with a line of text and a drop-down list (csDropDown), the line of
// text over a list always shown (csSimple), a box showing the chosen entry
// (csDropDownList), the same drawn by the owner with one height for all
// entries or one each.
enum TComboBoxStyle : uint8_t { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TCustomComboBox : public TCustomControl {
public:
  explicit TCustomComboBox(TComponent* AOwner);
  ~TCustomComboBox() override;

  TStrings& Items();
  const TStrings& Items() const;
  void SetItems(const TStrings& AValue) { Items().Assign(AValue); }
  // The chosen entry, -1: none. Setting it shows that entry's text and
  // raises neither OnChange nor OnSelect.
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int AValue);
  // The line's text, or the chosen entry's. Setting it in a box without a
  // line of text chooses the entry of that text (none when absent).
  String Text() const;
  void SetText(StringView AValue);
  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle AValue);
  // The rows the open list shows at most (8 by default).
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int AValue) { FDropDownCount = AValue < 1 ? 1 : AValue; }
  // The height of an entry (the toolkit's row height for the font by
  // default); the closed box is 6 pixels higher.
  int ItemHeight() const;
  void SetItemHeight(int AValue);
  // Opens or closes the list (OnDropDown, AdjustDropDown, then the list;
  // OnCloseUp once it is closed).
  bool DroppedDown() const { return FDroppedDown; }
  void SetDroppedDown(bool AValue);
  // The width of the open list: at least the box's (0, the default: the
  // box's).
  int LargeurListe() const { return FLargeurListe; }
  void SetLargeurListe(int AValue) { FLargeurListe = AValue; }
  bool Sorted() const { return FSorted; }
  void SetSorted(bool AValue);
  // Typing completes the line with the first entry that starts with it, or
  // chooses that entry in a box without a line (true by default).
  bool AutoComplete() const { return FAutoComplete; }
  void SetAutoComplete(bool AValue);
  // The longest text the line takes (0: no limit).
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int AValue);
  TEditCharCase CharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase AValue);
  // The list: a popup window, or a child of the box under its line for
  // csSimple.
  TCustomListBox& Liste() const;
  // During DrawItem, the surface the entry is drawn on (the list's or the
  // box's); the box's otherwise.
  TCanvas& Canvas();

  // The user changed the text (typing, or an entry chosen when OnSelect is
  // not set).
  TNotifyEvent OnChange;
  // The user chose an entry in the list or with the keys.
  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;
  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

protected:
  // Draws entry AIndex (in the list, or in the closed box with
  // odComboBoxEdit) on Canvas, its brush and font colours already those of
  // its state: OnDrawItem when set, else the text on the filled rectangle.
  virtual void DrawItem(int AIndex, const TRect& ARect, TOwnerDrawState AState);
  virtual void MeasureItem(int AIndex, int& AHeight);
  // Just before the list opens, after OnDropDown: descendants size it
  // (LargeurListe, DropDownCount) to what it will show.
  virtual void AdjustDropDown() {}
  // After entries were added, inserted or deleted, or the list cleared.
  virtual void ElementsModifies() {}
  // After ItemIndex changed, whoever changed it.
  virtual void ItemIndexModifie() {}
  // Where the closed box shows its entry (or its line of text).
  TRect ZoneContenu() const;
  virtual void Change();
  virtual void Select();
  virtual void DropDown();
  virtual void CloseUp();

  void Paint() override;
  void Resize() override;
  bool CanResize(int& AWidth, int& AHeight) override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) override;
  void KeyDown(Word& AKey, TShiftState AShift) override;
  void KeyPress(char16_t& AKey) override;
  bool WantSpecialKey(Word AKey) override;
  void FocusRecu() override { Invalidate(); }
  void FocusPerdu() override;
  void FontChanged() override;
  void EnabledChanged() override;

private:
  class ListeDeroulante;
  friend class ListeDeroulante;
  struct Impl;

  bool AvecLigne() const { return FStyle == csDropDown || FStyle == csSimple; }
  bool DessineParProprietaire() const { return FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable; }
  TRect ZoneBouton() const;
  void CreerListe();
  void PlacerEnfants();
  // The closed box takes its height from its entries'.
  void AjusterHauteur();
  void DefinirIndex(int AValue, bool AEcrireLigne = true);
  void Choisir(int AIndex);
  void LigneEditee();
  void ListeModifiee();
  void DessinerEntree(TCanvas& ACanvas, int AIndex, const TRect& ARect, TOwnerDrawState AState);

  std::unique_ptr<Impl> FImpl;
  ListeDeroulante* FListe = nullptr;  // owned as a component of the box
  TCanvas* FCanvasDessin = nullptr;
  int FItemIndex = -1;
  TComboBoxStyle FStyle = csDropDown;
  int FDropDownCount = 8;
  int FItemHeight = 0;
  bool FDroppedDown = false;
  int FLargeurListe = 0;
  bool FSorted = false;
  bool FAutoComplete = true;
  int FMaxLength = 0;
  TEditCharCase FCharCase = ecNormal;
  String FFrappe;
  uint64_t FDerniereFrappe = 0;
};

class TComboBox : public TCustomComboBox {
public:
  using TCustomComboBox::TCustomComboBox;
};

}  // namespace orv
