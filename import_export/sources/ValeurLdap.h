// The text the directory import reads from a value of an attribute, by the kind of value the
// directory's schema gives the attribute: text as it is, booleans as "VRAI"/"FAUX", integers in
// decimal, times in the short date-time form of the user's settings (local time), and a fixed
// text for bytes and security descriptors. The value comes from the directory: anything that
// does not read as its kind gives an empty text, never an error.
#pragma once

#include <string_view>

#include "platform/rtl/String.h"
#include "platform/win/ClientLdap.h"

namespace orv {

String TexteValeurLdap(TypeValeurLdap AType, std::string_view AValeur);

}  // namespace orv
