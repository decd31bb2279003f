// Formatting for the logging units, which never raise to their callers: a
// pattern that does not format gives nothing to write.
#pragma once

#include <initializer_list>
#include <optional>

#include "platform/rtl/Format.h"

namespace orv {

inline std::optional<String> FormatSansErreur(StringView AFormat, std::initializer_list<FormatArg> AArgs) {
  try {
    return Format(AFormat, AArgs);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace orv
