#include "database/tables/ChampTri.h"

#include <algorithm>

#include "database/tables/Chaines_Xi.h"
#include "foundation/serialisation/InfosChamps.h"

namespace orv {

namespace {

void VerifierChamp(const TInfoChamp* AChamp, PTypeInfo ATypeInfo) {
  if (AChamp == nullptr) throw Exception(String(RS_ChampCalculeInvalide));
  if (AChamp->GetTypeInfo() != ATypeInfo) throw Exception(String(RS_ChampCalculeInvalide) + AChamp->GetNomChamp());
}

}  // namespace

const TInfoChamp* ChampCalculeDeNom(const TCustomXi* AXi, StringView ANomChamp, PTypeInfo ATypeInfo) {
  const TInfoChamp* champ = AXi->GetInfosChamps().GetInfoChamp(ANomChamp);
  if (champ == nullptr || champ->GetTypeInfo() != ATypeInfo)
    throw Exception(String(RS_ChampCalculeInvalide) + String(ANomChamp));
  return champ;
}

TChampTri::TChampTri(bool AAutoLiberation, TCustomXi* AXi, const TInfoChamp* AChampTri,
                     TComparateurContenu_ AComparaison, TVerificationOrdre_ AVerification)
    : TObjetInterfacable(AAutoLiberation),
      FXi(AXi),
      FChampTri(AChampTri),
      FComparaison(std::move(AComparaison)),
      FVerification(std::move(AVerification)) {
  VerifierChamp(AChampTri, TypeInfo<uint32_t>());
}

uint32_t TChampTri::Rang(const void* AContenu) const { return LireCardinal(AContenu, FChampTri->GetOffset()); }

TypeEtatOrdre TChampTri::EtatOrdre() const {
  if (FVerification) return FVerification(FDernierOrdre, FChampTri->GetOffset());
  return EtatSuiteOrdonnee(*FXi, FDernierOrdre, FChampTri->GetOffset(),
                           [this](const void* AA, const void* AB) { return FComparaison(AA, AB, 0); });
}

void TChampTri::MettreAJour() {
  const int32_t nombre = FXi->NombreArticles();
  if (nombre < 2) return;
  // As many distinct numbers as articles, each naming one: the last order holds them all.
  TypeEtatOrdre etat = FDernierOrdre.size() == static_cast<std::size_t>(nombre) ? EtatOrdre() : TypeEtatOrdre::Perime;
  if (etat == TypeEtatOrdre::Perime) {
    FDernierOrdre = FXi->GetNumeros();
    etat = EtatOrdre();
  }
  if (etat == TypeEtatOrdre::Valide) return;
  FDernierOrdre = Trier(FDernierOrdre);
  // The ranks are written in number order, which is about the order of the articles in memory:
  // in sorted order every record written would be a cache miss of its own. An article that keeps
  // its rank is not written; the others have that field alone written.
  const uint32_t base = FXi->GetNumeroBase();
  std::vector<uint32_t> rangs(static_cast<std::size_t>(FXi->Etendue()), 0);
  for (std::size_t i = 0; i < FDernierOrdre.size(); ++i)
    rangs[FDernierOrdre[i] - base - 1] = static_cast<uint32_t>(i + 1);
  for (std::size_t i = 0; i < rangs.size(); ++i) {
    const uint32_t rang = rangs[i];
    const uint32_t numero = base + 1 + static_cast<uint32_t>(i);
    // A hook may have deleted an article meanwhile.
    const void* contenu = rang != 0 ? FXi->ContenuOuNil(numero) : nullptr;
    if (contenu == nullptr || Rang(contenu) == rang) continue;
    // A refusal leaves that article's rank as it was.
    FXi->ModifierChamp(numero, *FChampTri, &rang);
  }
}

TNumerosArticles TChampTri::Trier(const TNumerosArticles& ANumeros) {
  return FXi->TrierNumeros(ANumeros, nullptr, FComparaison, false);
}

TChampTriAvecParente::TChampTriAvecParente(bool AAutoLiberation, TCustomXi* AXi, const TInfoChamp* AChampTri,
                                           const TInfoChamp* AChampParent, TComparateurContenu_ AComparaison)
    : TChampTri(AAutoLiberation, AXi, AChampTri, nullptr), FComparaisonAppelant(std::move(AComparaison)) {
  VerifierChamp(AChampParent, TypeInfo<uint32_t>());
  FOffsetParent = AChampParent->GetOffset();
  FComparaison = [this](const void* AA, const void* AB, int32_t ANiveau) { return ComparerEnArbre(AA, AB, ANiveau); };
}

uint32_t TChampTriAvecParente::Parent(const void* AContenu) const { return LireCardinal(AContenu, FOffsetParent); }

void TChampTriAvecParente::ConstruireChaine(const void* AContenu, TNumerosArticles& AChaine) const {
  AChaine.clear();
  AChaine.push_back(FXi->NumeroDeContenu(AContenu));
  const void* contenu = AContenu;
  for (;;) {
    const uint32_t parent = Parent(contenu);
    // A root, a parent that does not exist, or a loop of parent links ends the chain.
    if (parent == 0 || std::find(AChaine.begin(), AChaine.end(), parent) != AChaine.end()) return;
    contenu = FXi->ContenuOuNil(parent);
    if (contenu == nullptr) return;
    AChaine.push_back(parent);
  }
}

int32_t TChampTriAvecParente::ComparerEnArbre(const void* AContenu1, const void* AContenu2, int32_t ANiveau) {
  if (Parent(AContenu1) == Parent(AContenu2)) return FComparaisonAppelant(AContenu1, AContenu2, ANiveau);
  const uint32_t numero1 = FXi->NumeroDeContenu(AContenu1);
  const uint32_t numero2 = FXi->NumeroDeContenu(AContenu2);
  ConstruireChaine(AContenu1, FChaine1);
  if (std::find(FChaine1.begin() + 1, FChaine1.end(), numero2) != FChaine1.end()) return 1;
  ConstruireChaine(AContenu2, FChaine2);
  if (std::find(FChaine2.begin() + 1, FChaine2.end(), numero1) != FChaine2.end()) return -1;
  auto i1 = FChaine1.rbegin();
  auto i2 = FChaine2.rbegin();
  for (; i1 != FChaine1.rend() && i2 != FChaine2.rend(); ++i1, ++i2) {
    if (*i1 == *i2) continue;
    const int32_t c = FComparaisonAppelant(FXi->ContenuSansControle(*i1), FXi->ContenuSansControle(*i2), ANiveau);
    if (c != 0) return c;
    return *i1 < *i2 ? -1 : 1;
  }
  return 0;
}

TNumerosArticles TChampTriAvecParente::Trier(const TNumerosArticles& ANumeros) {
  // Each family sorted on its own, then laid out parent first: the order of ComparerEnArbre with
  // comparisons between siblings only. An article whose parent does not exist is a root.
  const uint32_t base = FXi->GetNumeroBase();
  const auto etendue = static_cast<std::size_t>(FXi->Etendue());
  std::vector<TNumerosArticles> familles(etendue + 1);  // by parent - base; 0: the roots
  for (const uint32_t numero : ANumeros) {
    const void* contenu = FXi->ContenuOuNil(numero);
    if (contenu == nullptr) continue;
    const uint32_t parent = Parent(contenu);
    familles[parent != 0 && FXi->ArticleExiste(parent) ? parent - base : 0].push_back(numero);
  }
  for (TNumerosArticles& famille : familles)
    if (famille.size() > 1) famille = FXi->TrierNumeros(famille, nullptr, FComparaisonAppelant, false);
  TNumerosArticles ordre;
  ordre.reserve(ANumeros.size());
  std::vector<std::pair<const TNumerosArticles*, std::size_t>> pile{{&familles[0], 0}};
  while (!pile.empty()) {
    auto& [famille, suivant] = pile.back();
    if (suivant == famille->size()) {
      pile.pop_back();
      continue;
    }
    const uint32_t numero = (*famille)[suivant++];
    ordre.push_back(numero);
    const TNumerosArticles& enfants = familles[numero - base];
    if (!enfants.empty()) pile.emplace_back(&enfants, 0);
  }
  // Parent links that loop leave articles out of every root's reach: the comparison of whole
  // chains decides then.
  if (ordre.size() != ANumeros.size()) return TChampTri::Trier(ANumeros);
  return ordre;
}

void TChampTriAvecParente::MettreAJour() {
  try {
    TChampTri::MettreAJour();
  } catch (...) {
    FChaine1.clear();
    FChaine2.clear();
    throw;
  }
  FChaine1.clear();
  FChaine2.clear();
}

Ref<IChampTri> CreerChampTri(TCustomXi* AXi, const TInfoChamp* AChampTri, TComparateurContenu_ AComparaison,
                             TVerificationOrdre_ AVerification) {
  return Creer<TChampTri>(true, AXi, AChampTri, std::move(AComparaison), std::move(AVerification));
}

Ref<IChampTri> CreerChampTriAvecParente(TCustomXi* AXi, const TInfoChamp* AChampTri, const TInfoChamp* AChampParent,
                                        TComparateurContenu_ AComparaison) {
  return Creer<TChampTriAvecParente>(true, AXi, AChampTri, AChampParent, std::move(AComparaison));
}

Ref<IChampTri> CreerChampTriNomme(TCustomXi* AXi, StringView ANomChamp, TComparateurContenu_ AComparaison) {
  return CreerChampTri(AXi, ChampCalculeDeNom(AXi, ANomChamp, TypeInfo<uint32_t>()), std::move(AComparaison));
}

Ref<IChampTri> CreerChampTriAvecParenteNomme(TCustomXi* AXi, StringView ANomChamp, StringView ANomChampParent,
                                             TComparateurContenu_ AComparaison) {
  return CreerChampTriAvecParente(AXi, ChampCalculeDeNom(AXi, ANomChamp, TypeInfo<uint32_t>()),
                                  ChampCalculeDeNom(AXi, ANomChampParent, TypeInfo<uint32_t>()),
                                  std::move(AComparaison));
}

}  // namespace orv
