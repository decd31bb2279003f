/*
 * Expands one macro list into a constant table of pictogram names and codes, with its size and
 * strict ascending order checked at compile time. The table is served either as a read-only view
 * or as a newly allocated list that the caller owns.
 */
#include "foundation/properties/PiktFontCodes.h"

namespace orv {

namespace {

// The word is turned into text: an entry Abc would be named "C_icon_Abc".
#define ORV_DETAIL_LIGNE_TABLE_PIKT(mot, code) TypeCodePiktNomme{u"C_icon_" #mot, code},
constexpr TypeCodePiktNomme TableCodesPiktDeclares[] = {ORV_CODES_PIKT(ORV_DETAIL_LIGNE_TABLE_PIKT)};
#undef ORV_DETAIL_LIGNE_TABLE_PIKT

static_assert(std::size(TableCodesPiktDeclares) == NombreCodesPikt);

constexpr bool CodesPiktCroissants() {
  for (size_t i = 1; i < std::size(TableCodesPiktDeclares); ++i)
    if (TableCodesPiktDeclares[i - 1].Code >= TableCodesPiktDeclares[i].Code) return false;
  return true;
}
static_assert(CodesPiktCroissants(), "the codes are declared once each, by ascending code");

}  // namespace

std::span<const TypeCodePiktNomme> TableCodesPikt() { return TableCodesPiktDeclares; }

std::unique_ptr<TypeListeCodesPikt> CreerListeCodesPikt() {
  auto liste = std::make_unique<TypeListeCodesPikt>();
  liste->reserve(std::size(TableCodesPiktDeclares));
  for (const TypeCodePiktNomme& code : TableCodesPiktDeclares)
    liste->push_back({String(code.Nom), static_cast<uintptr_t>(code.Code)});
  return liste;
}

}  // namespace orv
