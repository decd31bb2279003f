/*
 * Class tests compare addresses up the parent chain, so a class must have a single ClassInfo;
 * function-local statics, built on first call, provide it for TObject and Exception.
 */
#include "foundation/object/ClassInfo.h"

namespace orv {

bool ClassInfo::InheritsFrom(const ClassInfo* AClasse) const noexcept {
  for (const ClassInfo* c = this; c; c = c->FParent)
    if (c == AClasse) return true;
  return false;
}

TObject::~TObject() = default;

const ClassInfo* TObject::StaticClassType() noexcept {
  static const ClassInfo info(u"TObject", nullptr);
  return &info;
}

template <>
const ClassInfo* ClassInfoDe<Exception>() noexcept {
  static const ClassInfo info(u"Exception", TObject::StaticClassType());
  return &info;
}

}  // namespace orv
