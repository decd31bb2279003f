// The texts of the delegation parameter sets that reach the user: the refusal to compare sets of
// two kinds, and the refusal of an XML text too large to be read.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// The own kind's name, then the other's.
inline constexpr StringView RS_ProtocoleIncorrect = u"Protocole incorrect :%s <> %s";
// The size read, then the limit, in bytes.
inline constexpr StringView RS_XmlDelegationTropVolumineux =
    u"Le document XML des paramètres de délégation est trop volumineux (%d octets, limite %d).";

}  // namespace orv
