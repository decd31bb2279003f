/*
 * Cuts a dotted address into its parts, from left to right, each copied into its own String.
 */
#include "foundation/object/FabriqueurAdresseCollection.h"

namespace orv {

std::vector<String> TFabriqueurAdresseCollection::SplitAdresse(StringView AAdresse) {
  std::vector<String> parties;
  if (AAdresse.empty()) return parties;
  std::size_t debut = 0;
  for (;;) {
    const std::size_t point = AAdresse.find(u'.', debut);
    if (point == StringView::npos) {
      // The rest after the last dot, even when empty: "a." gives "a" and "".
      parties.emplace_back(AAdresse.substr(debut));
      return parties;
    }
    parties.emplace_back(AAdresse.substr(debut, point - debut));
    debut = point + 1;
  }
}

}  // namespace orv
