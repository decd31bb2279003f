/*
 * Keeps found files in a memory table with one comparison index per column, so changing the sort
 * column means reading through another index and not sorting again. NumeroLigne turns a column and
 * a rank into an article number, and LireLigne reads that article.
 */
#include "screens/serveurs/TableRechercheFichiers.h"

#include "foundation/text/TypesUtiles.h"

namespace orv {

namespace {

template <class V>
int32_t Comparer(const V& AA, const V& AB) {
  // Sizes are 64-bit: a difference returned as int32_t could overflow and reverse the order.
  return AA < AB ? -1 : (AB < AA ? 1 : 0);
}

}  // namespace

TXiLigne::TXiLigne() {
  FIndex[0] = DeclarerIndexSurMethode(false, [](const TypeLigne& AA, const TypeLigne& AB, int32_t) -> int32_t {
    // Preset to equal, in case the comparison leaves it unset.
    int32_t resultat = 0;
    ComparerTextesSansCasse(AA.Nom, AB.Nom, resultat);
    return resultat;
  });
  FIndex[1] = DeclarerIndexSurMethode(false, [](const TypeLigne& AA, const TypeLigne& AB, int32_t) -> int32_t {
    int32_t resultat = 0;
    ComparerTextesSansCasse(AA.Dossier, AB.Dossier, resultat);
    return resultat;
  });
  FIndex[2] = DeclarerIndexSurMethode(
      false, [](const TypeLigne& AA, const TypeLigne& AB, int32_t) { return Comparer(AA.Taille, AB.Taille); });
  FIndex[3] = DeclarerIndexSurMethode(
      false, [](const TypeLigne& AA, const TypeLigne& AB, int32_t) { return Comparer(AA.DateModif, AB.DateModif); });
}

int32_t TXiLigne::NombreLignes() const { return FIndex[0]->Nombre(); }

uint32_t TXiLigne::NumeroLigne(int32_t AColonne, int32_t ALigne) const {
  // The column is checked before it indexes FIndex; 0 means "no row" to LireLigne.
  if (AColonne < 0 || AColonne >= 4 || ALigne < 1 || ALigne > NombreLignes()) return 0;
  return FIndex[AColonne]->NumeroDuRang(ALigne);
}

bool TXiLigne::LireLigne(int32_t AColonne, int32_t ALigne, TypeLigne& ALigneLue) const {
  const uint32_t numero = NumeroLigne(AColonne, ALigne);
  return numero != 0 && EssayerLireArticle(numero, ALigneLue);
}

}  // namespace orv
