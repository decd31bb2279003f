// The JSON document model of the console: nlohmann's value type (objects,
// arrays, strings, numbers, Booleans, null), declared here without the
// library's heavy header. Objects keep their members in the order they were
// added (TMembresJSON), and find them by name through an index. This unit gives
// the two crossings every JSON exchange goes through: UTF-8 text to a
// document, refusing what does not parse without raising, and a document back
// to compact UTF-8 text. Units that walk or build documents include
// <nlohmann/json.hpp> in their .cpp only.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/rtl/MembresJSON.h"

namespace orv {

using TJSONValue = nlohmann::basic_json<TMembresJSON>;

// Documents from outside nest at most this deep.
inline constexpr int kProfondeurMaximaleJSON = 256;

// The value that the UTF-8 text holds (a leading byte-order mark is
// skipped); nil when the text does not parse, holds more than one value or
// nests deeper than kProfondeurMaximaleJSON. Never raises.
std::unique_ptr<TJSONValue> ParserJSON(std::string_view ATexteUtf8) noexcept;

// The compact UTF-8 text of a value. Strings that are not valid UTF-8 have
// their bad bytes replaced by U+FFFD, so writing never fails.
std::string JSONEnTexteUtf8(const TJSONValue& AValeur);

}  // namespace orv
