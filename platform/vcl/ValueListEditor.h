// The two-column table of keys and values (the platform's value list editor) as the statistics
// pages use it: a titled key column and a titled value column of given widths, rows appended in
// order, the whole row selected, a vertical scroll bar only. Read-only here: nothing is edited in
// place. GUI thread only.
#pragma once

#include "platform/vcl/ListView.h"

namespace orv {

class TValueListEditor : public TCustomListView {
public:
  // Columns titled "Key" and "Value", 200 pixels wide each, no row.
  explicit TValueListEditor(TComponent* AOwner);

  void SetTitleCaptions(StringView AKey, StringView AValue);
  const String& TitleKey() { return Columns().Items(0).Caption(); }
  const String& TitleValue() { return Columns().Items(1).Caption(); }
  void SetColWidths(int AKey, int AValue);

  // Appends a row.
  void InsertRow(StringView AKey, StringView AValue);
  int RowCount() { return Items().Count(); }
  // Raise EListError outside 0..RowCount-1.
  const String& Keys(int AIndex) { return Items().Item(AIndex).Caption(); }
  const String& Values(int AIndex) { return Items().Item(AIndex).SubItems().Strings(0); }
  // Every row gone.
  void Clear() { Items().Clear(); }
};

}  // namespace orv
