// The errors of the client-server tables: a change that would leave a reference invalid, the
// deletion of a referenced article, a change of a protected field, a change or a creation the
// table refused. With the library option debug their texts name the references at fault.
#pragma once

#include <cstdint>
#include <vector>

#include "database/tables/HookXi.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

class TReferencement;
class TCustomXi;

ORV_EXCEPTION(EOperationImpossibleCS, Exception);

class EExceptionReferencementInvalide : public EOperationImpossibleCS {
public:
  // The references whose value is invalid (not owned).
  explicit EExceptionReferencementInvalide(std::vector<TReferencement*> AReferencements);
  std::vector<TReferencement*> FReferencements;
};

class EExceptionReferencementArticleSurSuppression : public EOperationImpossibleCS {
public:
  // AReferencements: every reference to the table; with debug, those that reference ANumero are
  // kept in FReferencements and named in the text with the referencing numbers.
  EExceptionReferencementArticleSurSuppression(TCustomXi* ATable, uint32_t ANumero,
                                               const std::vector<TReferencement*>& AReferencements);
  std::vector<TReferencement*> FReferencements;
  TCustomXi* FTable;  // not owned
  uint32_t FNumeroArticle;
};

class EExceptionModificationIdent : public Exception {
public:
  EExceptionModificationIdent();
};

class EExceptionModificationImpossible : public EOperationImpossibleCS {
public:
  EExceptionModificationImpossible();
};

class EExceptionCreationImpossible : public EOperationImpossibleCS {
public:
  explicit EExceptionCreationImpossible(TCustomXi* ATable);
};

}  // namespace orv
