/*
 * Stores each inserted row as a list item whose caption is the key and whose first subitem is the
 * value, under two columns created by the constructor.
 */
#include "platform/vcl/ValueListEditor.h"

namespace orv {

TValueListEditor::TValueListEditor(TComponent* AOwner) : TCustomListView(AOwner) {
  TListColumn& cle = Columns().Add();
  cle.SetCaption(u"Key");
  cle.SetWidth(200);
  TListColumn& valeur = Columns().Add();
  valeur.SetCaption(u"Value");
  valeur.SetWidth(200);
  SetBarreHorizontale(false);
}

void TValueListEditor::SetTitleCaptions(StringView AKey, StringView AValue) {
  Columns().Items(0).SetCaption(AKey);
  Columns().Items(1).SetCaption(AValue);
}

void TValueListEditor::SetColWidths(int AKey, int AValue) {
  Columns().Items(0).SetWidth(AKey);
  Columns().Items(1).SetWidth(AValue);
}

void TValueListEditor::InsertRow(StringView AKey, StringView AValue) {
  TListItem& ligne = Items().Add();
  ligne.SetCaption(AKey);
  // Added even when the value is empty, because Values reads subitem 0.
  ligne.SubItems().Add(AValue);
}

}  // namespace orv
