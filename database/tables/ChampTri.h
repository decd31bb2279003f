// A sort field: an unsigned 32-bit field of a table's records that holds each article's 1-based
// rank in a chosen order, so that lists sort and filter on it like on any other field. It is
// brought up to date on request (MettreAJour) through writes of that field alone, which the
// table's hooks that read it, indexes and transactions see like any other change; it re-sorts only
// when the ranks it finds no longer follow the order.
//
//   Ref<IChampTri> tri = CreerChampTri(xi, xi->GetInfosChamps().GetInfoChamp(u"Rang"), comparaison);
//   tri->MettreAJour();
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "database/tables/CustomXi.h"
#include "foundation/object/Interface.h"
#include "foundation/object/TypeInfo.h"

namespace orv {

class TInfoChamp;

// Where a sort field's last order stands: it still holds, a pair of neighbours is out of order,
// or it names a number without an article (the order of the numbers in use is then to take again).
enum class TypeEtatOrdre { Valide, Desordre, Perime };

// The unsigned 32-bit field at AOffset of a record (sort ranks, parent and reference numbers).
inline uint32_t LireCardinal(const void* AContenu, int32_t AOffset) {
  uint32_t valeur = 0;
  std::memcpy(&valeur, static_cast<const std::byte*>(AContenu) + AOffset, sizeof valeur);
  return valeur;
}

// The state of AOrdre, numbers of AXi in the order last found: every number must name an article,
// the ranks stored at AOffsetRang ascend strictly, and each pair of neighbours compares (AComparer
// over two records, as a comparison of contents at level 0) below zero, or equal with the smaller
// number first. The comparison must leave the table as it is.
template <class C>
TypeEtatOrdre EtatSuiteOrdonnee(const TCustomXi& AXi, const TNumerosArticles& AOrdre, int32_t AOffsetRang,
                                C&& AComparer) {
  for (const uint32_t numero : AOrdre)
    if (!AXi.ArticleExiste(numero)) return TypeEtatOrdre::Perime;
  if (AOrdre.empty()) return TypeEtatOrdre::Valide;
  // How many records ahead the walk asks for the one it will read.
  constexpr std::size_t cAvance = 8;
  // Each article is read once: the right-hand one of a pair is the left-hand one of the next.
  uint32_t a = AOrdre[0];
  const void* contenuA = AXi.ContenuSansControle(a);
  uint32_t rangA = LireCardinal(contenuA, AOffsetRang);
  for (std::size_t i = 1; i < AOrdre.size(); ++i) {
    // In the order's sequence the records lie apart: the one read some steps on is asked for now.
    if (i + cAvance < AOrdre.size()) __builtin_prefetch(AXi.ContenuSansControle(AOrdre[i + cAvance]));
    const uint32_t b = AOrdre[i];
    const void* contenuB = AXi.ContenuSansControle(b);
    const uint32_t rangB = LireCardinal(contenuB, AOffsetRang);
    if (rangA >= rangB) return TypeEtatOrdre::Desordre;
    const int32_t c = AComparer(contenuA, contenuB);
    if (c > 0 || (c == 0 && a > b)) return TypeEtatOrdre::Desordre;
    a = b;
    contenuA = contenuB;
    rangA = rangB;
  }
  return TypeEtatOrdre::Valide;
}

// A check of a sort field's order run in one call (EtatSuiteOrdonnee with the field's comparison,
// for a table that compares its records without going through a comparison of contents each time).
using TVerificationOrdre_ = std::function<TypeEtatOrdre(const TNumerosArticles& AOrdre, int32_t AOffsetRang)>;

class IChampTri : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{B2AA5DAD-EEF1-4960-BDFF-1587D550BBC6}");
  // Brings every article's field up to date.
  virtual void MettreAJour() = 0;
};

class TChampTri : public TObjetInterfacable, public IChampTri {
  ORV_CLASSE(TChampTri, TObjetInterfacable, IChampTri)
public:
  // AChampTri: an unsigned 32-bit field of the table's records (checked). AVerification, when given,
  // must answer exactly what the walk with AComparaison would. Built auto-freed (Creer<…>(true, …)).
  TChampTri(bool AAutoLiberation, TCustomXi* AXi, const TInfoChamp* AChampTri, TComparateurContenu_ AComparaison,
            TVerificationOrdre_ AVerification = nullptr);

  // Nothing under two articles. Otherwise checks the last order against the stored ranks and the
  // comparison; when a pair of neighbours fails, sorts the numbers again and rewrites every
  // article with its rank (1..n).
  virtual void MettreAJour() override;

  const TNumerosArticles& GetDernierOrdre() const { return FDernierOrdre; }

protected:
  uint32_t Rang(const void* AContenu) const;
  // The numbers in the order of the field (those of articles that exist).
  virtual TNumerosArticles Trier(const TNumerosArticles& ANumeros);

  TCustomXi* FXi;  // not owned
  const TInfoChamp* FChampTri;
  TComparateurContenu_ FComparaison;
  TVerificationOrdre_ FVerification;
  TNumerosArticles FDernierOrdre;

private:
  TypeEtatOrdre EtatOrdre() const;
};

// The order is a tree order over a parent field (the number of the parent article, 0 for a
// root): each article comes right after its parent's subtree starts, siblings ordered by the
// caller's comparison and then by number. Parent links that loop end an ancestor chain at the
// first number already in it.
class TChampTriAvecParente : public TChampTri {
  ORV_CLASSE(TChampTriAvecParente, TChampTri)
public:
  // AChampParent: an unsigned 32-bit field of the same records (checked).
  TChampTriAvecParente(bool AAutoLiberation, TCustomXi* AXi, const TInfoChamp* AChampTri,
                       const TInfoChamp* AChampParent, TComparateurContenu_ AComparaison);

  void MettreAJour() override;

protected:
  TNumerosArticles Trier(const TNumerosArticles& ANumeros) override;

private:
  int32_t ComparerEnArbre(const void* AContenu1, const void* AContenu2, int32_t ANiveau);
  uint32_t Parent(const void* AContenu) const;
  // The numbers from the article up to its root (the article first).
  void ConstruireChaine(const void* AContenu, TNumerosArticles& AChaine) const;

  TComparateurContenu_ FComparaisonAppelant;
  int32_t FOffsetParent;
  TNumerosArticles FChaine1;
  TNumerosArticles FChaine2;
};

Ref<IChampTri> CreerChampTri(TCustomXi* AXi, const TInfoChamp* AChampTri, TComparateurContenu_ AComparaison,
                             TVerificationOrdre_ AVerification = nullptr);
Ref<IChampTri> CreerChampTriAvecParente(TCustomXi* AXi, const TInfoChamp* AChampTri, const TInfoChamp* AChampParent,
                                        TComparateurContenu_ AComparaison);

// The description of the field named of the table, checked to be of the type given; raises an
// internal error naming the field otherwise (for the typed factories of TXi<T>).
const TInfoChamp* ChampCalculeDeNom(const TCustomXi* AXi, StringView ANomChamp, PTypeInfo ATypeInfo);

// The same factories over fields given by name (unsigned 32-bit, checked as ChampCalculeDeNom does).
Ref<IChampTri> CreerChampTriNomme(TCustomXi* AXi, StringView ANomChamp, TComparateurContenu_ AComparaison);
Ref<IChampTri> CreerChampTriAvecParenteNomme(TCustomXi* AXi, StringView ANomChamp, StringView ANomChampParent,
                                             TComparateurContenu_ AComparaison);

}  // namespace orv
