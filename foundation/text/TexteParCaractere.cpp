/*
 * Cuts a text into base characters with their combining marks, passes each slice to a callback,
 * and records for each code unit returned the bounds of its slice in the source.
 */
#include "foundation/text/TexteParCaractere.h"

namespace orv {
namespace {

bool EstMarqueCombinante(char16_t AC) {
  return (AC >= 0x0300 && AC <= 0x036F) || (AC >= 0x1AB0 && AC <= 0x1AFF) || (AC >= 0x1DC0 && AC <= 0x1DFF) ||
         (AC >= 0x20D0 && AC <= 0x20FF) || (AC >= 0xFE20 && AC <= 0xFE2F);
}

}  // namespace

TTexteTransforme TransformerParCaractere(StringView ATexte, const std::function<String(StringView)>& ATransformer) {
  TTexteTransforme r;
  r.N.reserve(ATexte.size());
  r.Debut.reserve(ATexte.size());
  r.Fin.reserve(ATexte.size());
  const size_t n = ATexte.size();
  for (size_t i = 0; i < n;) {
    size_t fin = i + 1;
    if (fin < n && ATexte[i] >= 0xD800 && ATexte[i] <= 0xDBFF && ATexte[fin] >= 0xDC00 && ATexte[fin] <= 0xDFFF) ++fin;
    while (fin < n && EstMarqueCombinante(ATexte[fin])) ++fin;
    // "e" plus U+0301 at 4, turned into "e", gives one unit with Debut 4 and Fin 6; an empty
    // return adds nothing.
    for (char16_t c : ATransformer(ATexte.substr(i, fin - i))) {
      r.N.push_back(c);
      r.Debut.push_back(i);
      r.Fin.push_back(fin);
    }
    i = fin;
  }
  return r;
}

}  // namespace orv
