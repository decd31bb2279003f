#include "database/tables/IndexCreation.h"

#include "database/tables/CustomXi.h"
#include "database/tables/ParcoursXi.h"

namespace orv {

namespace {
// Up to this many free numbers, one pass over them beats halving.
constexpr int32_t cSeuilDichotomieLibres = 7;
}  // namespace

TIndexCreation_::TIndexCreation_(TCustomXi* AXi) : TIndexXi(AXi, nullptr, nullptr) {}

uint32_t TIndexCreation_::RelatifDuRangDichotomie(const TEnsemble_Transactionnel& ALibres, uint32_t ARang) {
  // Before the i-th free number (0-based) there are F[i] - i - 1 numbers in use, a count that
  // never decreases along the set: the rank lies before the first free number where it reaches it.
  int32_t bas = 0;
  int32_t haut = ALibres.Count();
  while (bas < haut) {
    const int32_t milieu = bas + (haut - bas) / 2;
    if (ALibres[milieu] - static_cast<uint32_t>(milieu) - 1 < ARang) {
      bas = milieu + 1;
    } else {
      haut = milieu;
    }
  }
  return ARang + static_cast<uint32_t>(bas);
}

uint32_t TIndexCreation_::RelatifDuRangLineaire(const TEnsemble_Transactionnel& ALibres, uint32_t ARang) {
  uint32_t valeur = ARang;
  for (int32_t i = 0; i < ALibres.Count() && ALibres[i] <= valeur; ++i) ++valeur;
  return valeur;
}

uint32_t TIndexCreation_::NumeroDuRangLibres(uint32_t ABase, const TEnsemble_Transactionnel& ALibres,
                                             int32_t ANombre, int32_t ARang) {
  if (ARang <= 0 || ARang > ANombre) return 0;
  const uint32_t rang = static_cast<uint32_t>(ARang);
  const int32_t nbLibres = ALibres.Count();
  if (nbLibres == 0) return ABase + rang;
  if (rang >= ALibres[nbLibres - 1]) return ABase + rang + static_cast<uint32_t>(nbLibres);
  return ABase + (nbLibres > cSeuilDichotomieLibres ? RelatifDuRangDichotomie(ALibres, rang)
                                                    : RelatifDuRangLineaire(ALibres, rang));
}

int32_t TIndexCreation_::RangDuNumeroLibres(uint32_t ABase, const TEnsemble_Transactionnel& ALibres,
                                            uint32_t ANumero) {
  const uint32_t relatif = ANumero - ABase;
  int32_t position = 0;
  if (ALibres.Chercher(relatif, position)) return 0;
  return static_cast<int32_t>(relatif) - position;
}

void TIndexCreation_::Premier(int32_t& ARang, LeafNodeRef&, int32_t& AVersion, uint32_t& ANumero) {
  ARang = 1;
  AVersion = cVersionIndexInconnue;
  ANumero = NumeroDuRang(1);
}

void TIndexCreation_::Suivant(int32_t& ARang, LeafNodeRef&, int32_t&, uint32_t& ANumero) {
  ++ARang;
  ANumero = NumeroDuRang(ARang);
}

uint32_t TIndexCreation_::NumeroDuRang(int32_t ARang) {
  const TCustomXi* xi = GetXi();
  return NumeroDuRangLibres(xi->GetNumeroBase(), xi->GetNumerosLibres(), xi->NombreArticles(), ARang);
}

int32_t TIndexCreation_::RangDuNumero(uint32_t ANumero) {
  const TCustomXi* xi = GetXi();
  // Numbers outside the extent name no article either.
  if (!xi->ArticleExiste(ANumero)) return 0;
  return RangDuNumeroLibres(xi->GetNumeroBase(), xi->GetNumerosLibres(), ANumero);
}

TNumerosArticles TIndexCreation_::Numeros() { return GetXi()->GetNumeros(); }

int32_t TIndexCreation_::Nombre() { return GetXi()->NombreArticles(); }

}  // namespace orv
