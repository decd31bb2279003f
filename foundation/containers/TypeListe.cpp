/*
 * Consumes a view of the text from the left, copying each piece out.
 */
#include "foundation/containers/TypeListe.h"

#include "foundation/text/Chaine.h"

namespace orv {

TypeListe<String> DecouperEnListe(StringView ATexte, StringView ASeparateur) {
  TypeListe<String> liste;
  StringView reste = Rogner(ATexte);
  while (!reste.empty()) {
    // An empty separator would match at 0 forever without advancing.
    const size_t position = ASeparateur.empty() ? StringView::npos : reste.find(ASeparateur);
    if (position == StringView::npos) {
      liste.Ajouter(String(reste));
      break;
    }
    liste.Ajouter(String(reste.substr(0, position)));
    // For "a," the rest is empty, so no empty last piece follows.
    reste = Rogner(reste.substr(position + ASeparateur.size()));
  }
  return liste;
}

}  // namespace orv
