// A line of a base's history as the about-the-base window lists it (an operation on the base with
// its date, its text, whether it was started by hand and whether it succeeded). The file-base
// service sends the server's history in this form and the window's display table keeps it as
// received.
#pragma once

#include <cstdint>

#include "foundation/object/TypeInfo.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/String.h"

namespace orv {

struct TypeAffOperationBase {
  // The display table's sort field, and the row's reference.
  uint32_t FValeurTri = 0;
  TDateTime Date = 0;
  String StrOperation;
  bool OperationManuelle = false;
  bool OperationReussie = false;
  // Details shown as the hint of the operation's text.
  String StrHint;
};
ORV_ENREGISTREMENT(TypeAffOperationBase, FValeurTri, Date, StrOperation, OperationManuelle, OperationReussie, StrHint);

}  // namespace orv
