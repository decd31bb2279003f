// The installed type-ahead matcher, and the text it is given.
#include "lists/cells/ParseurListe.h"

#include <utility>

namespace orv {

namespace {

TParseurListe& ParseurInstalle() {
  static TParseurListe parseur;
  return parseur;
}

}  // namespace

TMatchParse ParserListe(StringView ATexte, const std::vector<TypeInfosCell>& ACellules, TypeDrawCell AGenre) {
  const TParseurListe& parseur = ParseurInstalle();
  if (!parseur) return TMatchParse{};
  return parseur(ATexte.substr(0, kLongueurMaxParseur), ACellules, AGenre);
}

TParseurListe InstallerParseurListe(TParseurListe AParseur) {
  return std::exchange(ParseurInstalle(), std::move(AParseur));
}

}  // namespace orv
