#include "platform/rtl/Json.h"

#include <nlohmann/json.hpp>

namespace orv {

namespace {
struct TropProfond {};
}  // namespace

std::unique_ptr<TJSONValue> ParserJSON(std::string_view ATexteUtf8) noexcept {
  using Evenement = TJSONValue::parse_event_t;
  // The parser itself is iterative; the bound protects what walks a
  // document recursively afterwards (writing it, copying it).
  const auto limiter = [](int AProfondeur, Evenement AEvenement, TJSONValue&) {
    if ((AEvenement == Evenement::object_start || AEvenement == Evenement::array_start) &&
        AProfondeur >= kProfondeurMaximaleJSON)
      throw TropProfond{};
    return true;
  };
  try {
    TJSONValue valeur = TJSONValue::parse(ATexteUtf8.begin(), ATexteUtf8.end(), limiter, false);
    if (valeur.is_discarded()) return nullptr;
    return std::make_unique<TJSONValue>(std::move(valeur));
  } catch (...) {
    return nullptr;
  }
}

std::string JSONEnTexteUtf8(const TJSONValue& AValeur) {
  return AValeur.dump(-1, ' ', false, TJSONValue::error_handler_t::replace);
}

}  // namespace orv
