#include "users/schema/ComparateurChiffreSur.h"

#include <algorithm>

#include "foundation/serialisation/InfosChamps.h"
#include "platform/rtl/Debogueur.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

constexpr StringView cComparateurSurIllisible =
    u"%s.%s : valeur chiffrée impossible à déchiffrer, classée par ses octets";

// Both value types hold their bytes as their only field.
const TOctetsCompacts& ComparateurSurOctets(const void* AValeur) {
  static_assert(sizeof(TypeChaineChiffree) == sizeof(TOctetsCompacts) &&
                sizeof(TypeChaineChiffreeSensible) == sizeof(TOctetsCompacts));
  return static_cast<const TypeChaineChiffree*>(AValeur)->FValeurChiffree;
}

}  // namespace

TComparateurChaineChiffreeSur::TComparateurChaineChiffreeSur(bool AAutoLiberation,
                                                             Ref<TComparateurChaineChiffreeXi> AInterne,
                                                             StringView ANomChamp)
    : TObjetInterfacable(AAutoLiberation), FInterne(std::move(AInterne)), FNomChamp(ANomChamp) {}

int32_t TComparateurChaineChiffreeSur::Comparer(const void* AA, const void* AB) {
  try {
    return FInterne->Comparer(AA, AB);
  } catch (...) {
  }
  SignalerIllisible();
  const bool lisibleA = Dechiffrable(AA);
  const bool lisibleB = Dechiffrable(AB);
  if (lisibleA != lisibleB) return lisibleA ? -1 : 1;
  const TOctetsCompacts& a = ComparateurSurOctets(AA);
  const TOctetsCompacts& b = ComparateurSurOctets(AB);
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end())) return -1;
  return a == b ? 0 : 1;
}

bool TComparateurChaineChiffreeSur::Dechiffrable(const void* AValeur) const {
  const TOctetsCompacts& octets = ComparateurSurOctets(AValeur);
  if (octets.empty()) return true;
  try {
    const Ref<IFournisseurChiffreurs>& fournisseur = FInterne->FXi->GetFournisseurChiffreurs();
    if (!fournisseur) return false;
    Ref<IChiffreur> chiffreur = FInterne->FSensibiliteDonnees == SD_Sensible ? fournisseur->ChiffreurSensible(false)
                                                                             : fournisseur->ChiffreurNormal(false);
    TBytes clair;
    const bool lisible = chiffreur && chiffreur->TryDechiffrer(octets.data(), octets.size(), clair);
    std::fill(clair.begin(), clair.end(), uint8_t{0});
    return lisible;
  } catch (...) {
    return false;
  }
}

void TComparateurChaineChiffreeSur::SignalerIllisible() {
  if (FIllisibleSignale) return;
  FIllisibleSignale = true;
  OutputDebugString(Format(cComparateurSurIllisible, {FInterne->FXi->ClassName(), FNomChamp}));
}

void ProtegerComparateursChiffres(TXiClientServeur_& AXi) {
  for (TInfoChamp* champ : AXi.GetInfosChamps().GetListeChamps()) {
    auto* interne = dynamic_cast<TComparateurChaineChiffreeXi*>(champ->GetComparateur().get());
    if (interne == nullptr) continue;
    champ->SetComparateur(Ref<IComparateurNonType>(
        Creer<TComparateurChaineChiffreeSur>(true, Ref<TComparateurChaineChiffreeXi>(interne), champ->GetNomChamp())));
  }
}

}  // namespace orv
