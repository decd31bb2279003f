/*
 * Splits a text on a separator by cutting pieces off the front of a shrinking, trimmed view.
 */
#include "foundation/text/TypeListe.h"

namespace orv {

namespace {
StringView SansBlancs(StringView s) {
  while (!s.empty() && s.front() <= u' ') s.remove_prefix(1);
  while (!s.empty() && s.back() <= u' ') s.remove_suffix(1);
  return s;
}
}  // namespace

TypeListe<String> DecouperEnListe(StringView ATexte, StringView ASeparateur) {
  TypeListe<String> liste;
  StringView reste = SansBlancs(ATexte);
  while (!reste.empty()) {
    const size_t position = ASeparateur.empty() ? StringView::npos : reste.find(ASeparateur);
    if (position == StringView::npos) {
      liste.Ajouter(String(reste));
      break;
    }
    // Only the remainder is trimmed: "a ; b" on ";" gives "a " and "b". A trailing separator adds
    // no empty piece.
    liste.Ajouter(String(reste.substr(0, position)));
    reste = SansBlancs(reste.substr(position + ASeparateur.size()));
  }
  return liste;
}

}  // namespace orv
