// The list view in report style, over the toolkit's tree view: captioned
// columns of given widths, rows made of a caption and sub-items (one a
// column after the first) with an optional small image before the caption,
// and one selected row, chosen by code or by the user, with OnSelectItem for
// the row left and the row taken. The skinned list view of the console only
// prepares it. GUI thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/Controls.h"

namespace orv {

class TCustomImageList;
class TCustomListView;
class TListItem;

class TListColumn {
public:
  const String& Caption() const { return FCaption; }
  void SetCaption(StringView AValue);
  // Pixels; 50 by default; follows the user's resizing.
  int Width() const { return FWidth; }
  void SetWidth(int AValue);
  int Index() const { return FIndex; }
  // How the column's texts sit in it; left by default.
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment AValue);

private:
  friend class TListColumns;
  friend class TCustomListView;
  TListColumn(TCustomListView& AListView, int AIndex) : FListView(AListView), FIndex(AIndex) {}
  TCustomListView& FListView;
  int FIndex;
  String FCaption;
  int FWidth = 50;
  TAlignment FAlignment = taLeftJustify;
};

class TListColumns {
public:
  // A new last column.
  TListColumn& Add();
  int Count() const { return static_cast<int>(FColumns.size()); }
  // Raises EListError outside 0..Count-1.
  TListColumn& Items(int AIndex) const;
  void Clear();

private:
  friend class TCustomListView;
  explicit TListColumns(TCustomListView& AListView) : FListView(AListView) {}
  TCustomListView& FListView;
  std::vector<std::unique_ptr<TListColumn>> FColumns;
};

// The texts of a row's columns after the first.
class TListSubItems {
public:
  void Add(StringView AText);
  int Count() const { return static_cast<int>(FTexts.size()); }
  // Raise EListError outside 0..Count-1.
  const String& Strings(int AIndex) const;
  void SetStrings(int AIndex, StringView AText);
  void Clear();

private:
  friend class TListItem;
  explicit TListSubItems(TListItem& AItem) : FItem(AItem) {}
  TListItem& FItem;
  std::vector<String> FTexts;
};

class TListItem {
public:
  const String& Caption() const { return FCaption; }
  void SetCaption(StringView AValue);
  TListSubItems& SubItems() { return FSubItems; }
  const TListSubItems& SubItems() const { return FSubItems; }
  // The row's image in the view's SmallImages; -1 (the default): none.
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int AValue);
  // The row's place in the list; it follows deletions.
  int Index() const;
  bool Selected() const;
  // Selects the row (the one selected before is left) or leaves it.
  void SetSelected(bool AValue);
  // Where the row is drawn, in the view's client coordinates; empty while
  // it is scrolled out of sight.
  TRect DisplayRect() const;

private:
  friend class TListItems;
  friend class TListSubItems;
  explicit TListItem(TCustomListView& AListView) : FListView(AListView), FSubItems(*this) {}
  void Modifie();
  TCustomListView& FListView;
  String FCaption;
  TListSubItems FSubItems;
  int FImageIndex = -1;
};

class TListItems {
public:
  // A new last row, with no caption and no sub-item.
  TListItem& Add();
  // The same at AIndex (0..Count), the rows from there moving down.
  TListItem& Insert(int AIndex);
  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises EListError outside 0..Count-1.
  TListItem& Item(int AIndex) const;
  // Frees the row; a selected row leaves nothing selected.
  void Delete(int AIndex);
  void Clear();

private:
  friend class TCustomListView;
  friend class TListItem;
  explicit TListItems(TCustomListView& AListView) : FListView(AListView) {}
  TCustomListView& FListView;
  std::vector<std::unique_ptr<TListItem>> FItems;
};

// The row whose selection changed, and whether it is now selected.
using TLVSelectItemEvent = std::function<void(TComponent& ASender, TListItem& AItem, bool ASelected)>;
// The column whose header was clicked.
using TLVColumnClickEvent = std::function<void(TComponent& ASender, TListColumn& AColumn)>;
// The row double-clicked (the row under the mouse).
using TLVItemEvent = std::function<void(TComponent& ASender, TListItem& AItem)>;

class TCustomListView : public TWinControl {
public:
  explicit TCustomListView(TComponent* AOwner);
  ~TCustomListView() override;

  TListColumns& Columns() { return FColumns; }
  TListItems& Items() { return FItems; }
  // The selected row, nullptr for none.
  TListItem* Selected() const { return FSelected; }
  // Selects the row (nullptr: none). OnSelectItem is raised for the row
  // left, then for the row taken.
  void SetSelected(TListItem* AItem);
  // Whether a horizontal scroll bar may show (when the columns are wider than the view); true by
  // default. The vertical one shows whenever the rows do not fit.
  bool BarreHorizontale() const { return FBarreHorizontale; }
  void SetBarreHorizontale(bool AValue);
  // The images of the rows (borrowed: the list outlives the view, or is
  // taken away first); nullptr: none.
  TCustomImageList* SmallImages() const { return FSmallImages; }
  void SetSmallImages(TCustomImageList* AValue);

  TLVSelectItemEvent OnSelectItem;
  TLVColumnClickEvent OnColumnClick;
  TLVItemEvent OnDblClickItem;

protected:
  virtual void SelectItem(TListItem& AItem, bool ASelected);
  void FontChanged() override;
  void StyleElementsChanged() override;

private:
  friend class TListColumn;
  friend class TListColumns;
  friend class TListItem;
  friend class TListItems;
  struct Impl;
  void ActualiserColonnes();
  void ActualiserLigne(int AIndex);
  void AjouterLigne(int AIndex);
  void EnleverLigne(int AIndex);
  // The toolkit's selection became the row AIndex (-1: none).
  void SelectionQt(int AIndex);

  std::unique_ptr<Impl> FImpl;
  TListColumns FColumns;
  TListItems FItems;
  TListItem* FSelected = nullptr;
  bool FBarreHorizontale = true;
  TCustomImageList* FSmallImages = nullptr;
};

class TListView : public TCustomListView {
public:
  using TCustomListView::TCustomListView;
};

}  // namespace orv
