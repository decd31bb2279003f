// Raised when an article is asked for by a number that names none (a lookup that must find its
// article, a typed read of a missing article). Carries the table and the number; with the library
// option debug the message starts with the table's class name.
#pragma once

#include <cstdint>

#include "foundation/object/ClassInfo.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

class TCustomXi;

class EExceptionArticleInexistant : public Exception, public TObject {
  ORV_CLASSE(EExceptionArticleInexistant, Exception)
public:
  // ATable may be nil.
  EExceptionArticleInexistant(TCustomXi* ATable, uint32_t ANumero);

  TCustomXi* GetTable() const { return FTable; }
  uint32_t GetNumero() const { return FNumero; }

private:
  TCustomXi* FTable;  // not owned
  uint32_t FNumero;
};

}  // namespace orv
