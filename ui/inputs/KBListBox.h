// The skinned list box of the forms (masks to add, dictionary words,
// spelling suggestions, search results), and the drop-down list the list
// grid opens under a cell for its in-cell choosers: a borderless popup that
// closes itself when the user picks an entry, presses Escape, clicks
// elsewhere or switches application, and reports by events (OnHide each time
// it closes, OnCloseAccept when an entry was picked). The grid holds it
// through TAutoCloseListBoxAbstractLinker. GUI thread only.
#pragma once

#include <memory>

#include "platform/vcl/ListBox.h"
#include "ui/inputs/AbstractAutoCloseListBox.h"

namespace orv {

class TKBListBox : public TCustomListBox {
public:
  // Prepared as the skinned controls are (the platform style draws only
  // its border), bold standard font in the theme's text colour, on the
  // input background.
  explicit TKBListBox(TComponent* AOwner);

  // Gives itself the focus when it can; whether it has it.
  bool EssayerDonnerFocus();
};

// The private message that closes the open list once a focus change is over.
inline constexpr unsigned WM_FERMER_LISTE_AUTO = 0x2400;

class TAutoCloseListBox : public TKBListBox {
public:
  // Hidden, drawn entry by entry, a popup window on top of AOwner's window
  // with a shadow. AOwner (the grid) is the window the list opens over,
  // gives the focus back to and measures the combo rectangle from; it must
  // outlive the list or be the first to go (the list then forgets it).
  explicit TAutoCloseListBox(TWinControl* AOwner);
  ~TAutoCloseListBox() override;

  // Opens the list: see DropDown of TAbstractAutoCloseListBox.
  void Deplier(TPoint APos, const TStrings& AItems, int ARefWidth, int ARefHeight, int AItemIndex);
  // Closes it (the focus back to the owner when it was open); OnHide.
  void Fermer();
  // Closes it, then OnCloseAccept: the owner reads ItemIndex.
  void Accepter();
  // The next entry (AVersLeBas) or the previous one: the grid's arrow keys.
  void DeplacerSelection(bool AVersLeBas);
  // The width the entries ask: the widest text, a scroll bar when they do
  // not all fit, and the height of "0" for the margins.
  int CalculerLargeur();

  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int AValue) { FDropDownCount = AValue; }
  const TRect& ComboRect() const { return FComboRect; }
  void SetComboRect(const TRect& AValue) { FComboRect = AValue; }
  TWinControl* Proprietaire() const;
  // The entry framed under the mouse, -1: none.
  int EntreeChaude() const { return FEntreeChaude; }
  const TAbstractAutoCloseListBox::TDrawItemEvent& GetOnDrawItem() const { return FOnDrawItem; }
  void SetOnDrawItem(TAbstractAutoCloseListBox::TDrawItemEvent AValue) { FOnDrawItem = std::move(AValue); }

  TNotifyEvent OnCloseAccept;
  TNotifyEvent OnHide;

  // While the list is open its bounds stay those it opened with.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void MessagePersonnalise(unsigned AId, WPARAM AWParam, LPARAM ALParam) override;

protected:
  void DrawItem(int AIndex, const TRect& ARect, TOwnerDrawState AState) override;
  void DefilementListe() override;
  void VisibleChanged() override;
  void FocusPerdu() override;
  // Another application took the activation (or the owner's window moved).
  void ModeAnnule() override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int AX, int AY) override;
  void MouseMove(TShiftState AShift, int AX, int AY) override;
  void KeyUp(Word& AKey, TShiftState AShift) override;
  bool WantSpecialKey(Word AKey) override;
  void Paint() override;

private:
  // The hot frame: every entry shown framed in the background, then the
  // entry under APoint framed in the selection colour.
  void DessinerSurvol(TPoint APoint);

  int FTopIndexVu = 0;
  TRect FRectPlacement{};  // screen coordinates
  TRect FComboRect{};      // the owner's client coordinates
  bool FAppuiNonClient = false;
  // The entry framed as hot, -1: none.
  int FEntreeChaude = -1;
  int FDropDownCount = 8;
  TAbstractAutoCloseListBox::TDrawItemEvent FOnDrawItem;
  TWinControl* FProprietaire;
  std::weak_ptr<const bool> FVieProprietaire;
};

// The grid's drop-down list: forwards the abstract operations to the list
// it owns.
class TAutoCloseListBoxAbstractLinker : public TAbstractAutoCloseListBox {
public:
  explicit TAutoCloseListBoxAbstractLinker(TWinControl* AOwner);
  static std::unique_ptr<TAutoCloseListBoxAbstractLinker> CreateControl(TWinControl* AOwner) {
    return std::make_unique<TAutoCloseListBoxAbstractLinker>(AOwner);
  }
  ~TAutoCloseListBoxAbstractLinker() override;

  TAutoCloseListBox& ListBox() const { return *FListBox; }

  TNotifyEvent GetOnCloseAccept() const override { return FListBox->OnCloseAccept; }
  void SetOnCloseAccept(TNotifyEvent AValue) override { FListBox->OnCloseAccept = std::move(AValue); }
  TNotifyEvent GetOnHide() const override { return FListBox->OnHide; }
  void SetOnHide(TNotifyEvent AValue) override { FListBox->OnHide = std::move(AValue); }
  TDrawItemEvent GetOnDrawItem() const override { return FListBox->GetOnDrawItem(); }
  void SetOnDrawItem(TDrawItemEvent AValue) override { FListBox->SetOnDrawItem(std::move(AValue)); }
  int GetItemIndex() const override { return FListBox->ItemIndex(); }
  void SetItemIndex(int AValue) override { FListBox->SetItemIndex(AValue); }
  TFont& GetFont() override { return FListBox->Font(); }
  TCanvas& GetCanvas() override { return FListBox->Canvas(); }
  void SetDropDownCount(int AValue) override { FListBox->SetDropDownCount(AValue); }
  void SetBoundsRect(const TRect& AValue) override { FListBox->SetBoundsRect(AValue); }
  void SetComboRect(const TRect& AValue) override { FListBox->SetComboRect(AValue); }
  bool DroppedDown() const override { return FListBox->Visible(); }
  void Hide() override { FListBox->Fermer(); }
  void DropDown(TPoint APos, const TStrings& AItems, int ARefWidth, int ARefHeight, int AItemIndex) override {
    FListBox->Deplier(APos, AItems, ARefWidth, ARefHeight, AItemIndex);
  }

private:
  struct LibererListe {
    void operator()(TAutoCloseListBox* AListe) const;
  };
  std::unique_ptr<TAutoCloseListBox, LibererListe> FListBox;
};

}  // namespace orv
