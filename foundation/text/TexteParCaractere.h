#pragma once

// Texts turned written character by written character, keeping where each
// part of the result comes from (search highlighting in lists and documents).

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/rtl/String.h"

namespace orv {

// A text turned written character by written character (a code point with the combining marks after it, a
// surrogate pair whole) by ATransformer, with, for each unit of the result, where the written character it
// comes from begins and ends: a match found in N then covers exactly the characters written, whatever the
// turning adds or removes.
struct TTexteTransforme {
  String N;
  std::vector<size_t> Debut;
  std::vector<size_t> Fin;
};
TTexteTransforme TransformerParCaractere(StringView ATexte, const std::function<String(StringView)>& ATransformer);

}  // namespace orv
