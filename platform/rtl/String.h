// Text as the console handles it: UTF-16 strings (like every interface text and
// every name the servers send), with the conversions used at the boundaries
// (wire, files, libraries), which speak UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

using String = std::u16string;
using StringView = std::u16string_view;
using TBytes = std::vector<uint8_t>;

// UTF-16 -> UTF-8. Lone surrogates become U+FFFD.
std::string UTF8Encode(StringView AS);
// UTF-8 -> UTF-16. Invalid sequences from outside become U+FFFD, never a crash.
String UTF8ToString(std::string_view AS);
// Plain ASCII literal to String (for internal names built from char data).
String AsciiVersString(std::string_view AS);
// Without the characters up to the blank (codes 0 to 32) at both ends.
StringView Trim(StringView AS);

}  // namespace orv
