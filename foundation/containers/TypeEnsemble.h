// TypeEnsemble<T>: a sorted set without duplicates held in a value: the
// selection of every list grid (row numbers), and the sets of strings,
// numbers, GUIDs, classes and interlocutors used across the console. A plain
// array searched by bisection: appending values that arrive in ascending
// order is constant time, copying a set copies one reference, and the array
// is copied only when a copy that shares it is changed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <type_traits>

#include "foundation/containers/ComparateurParDefaut.h"
#include "foundation/containers/TableauPartage.h"

namespace orv {

template <class T>
class TypeEnsemble : public TEnregistrementTableau<T> {
  using Base = TEnregistrementTableau<T>;
  using Base::FCount;
  using Base::FItems;
  using Base::LibererEntre;
  using Base::Verifier;

public:
  // Below this number of values, AffecterTableau adds them one by one; from it
  // on, it sorts a copy (unless already in order). Values that need finalisation cost more to move.
  static constexpr int32_t SeuilTri = std::is_trivially_destructible_v<T> ? 60 : 3000;

  TypeEnsemble() noexcept = default;
  TypeEnsemble(std::initializer_list<T> AValeurs) { AffecterTableau(std::span<const T>(AValeurs)); }
  explicit TypeEnsemble(std::span<const T> AValeurs) { AffecterTableau(AValeurs); }

  // Count 0; the storage is kept (values that need finalisation are released).
  void Vider() { Base::ViderItems(); }

  // Adds the value at its place; false when it is already there.
  bool Ajouter(const T& AValeur) {
    Verifier();
    return ComparateurParDefaut<T>::Avec([&](auto AComparer) {
      if (FCount == 0 || AComparer(FItems[FCount - 1], AValeur) < 0) {
        PreparerAjout();
        FItems.DonneesModifiables()[FCount++] = AValeur;
        return true;
      }
      int32_t place;
      if (Rechercher(0, AValeur, place, AComparer)) return false;
      InsererA(place, AValeur);
      return true;
    });
  }

  bool Contient(const T& AValeur) const {
    int32_t place;
    return Chercher(AValeur, place);
  }

  // True and the index of the value, or false and the place where it would go.
  bool Chercher(const T& AValeur, int32_t& AIndice) const {
    Verifier();
    return ComparateurParDefaut<T>::Avec([&](auto AComparer) { return Rechercher(0, AValeur, AIndice, AComparer); });
  }

  // Removes the value; false when it was not there.
  bool Enlever(const T& AValeur) {
    int32_t place;
    if (!Chercher(AValeur, place)) return false;
    FItems.Unifier();
    T* items = FItems.DonneesModifiables();
    std::move(items + place + 1, items + FCount, items + place);
    --FCount;
    LibererEntre(FCount, FCount + 1);
    return true;
  }

  // The content becomes the distinct values of the array.
  void AffecterTableau(std::span<const T> AValeurs) {
    Verifier();
    const TableauPartage<T> garde = FItems;  // the values may lie in the current storage
    const int32_t n = static_cast<int32_t>(AValeurs.size());
    FCount = 0;
    if (n < SeuilTri) {
      FItems = TableauPartage<T>(n);
      for (const T& v : AValeurs) Ajouter(v);
      return;
    }
    TableauPartage<T> copie(AValeurs);
    T* items = copie.DonneesModifiables();
    ComparateurParDefaut<T>::Avec([&](auto AComparer) {
      const auto avant = [&](const T& AA, const T& AB) { return AComparer(AA, AB) < 0; };
      // Arrays often come strictly ascending already (numbers gathered by a walk in ascending
      // order): one look at each pair, nothing to sort or merge.
      int32_t croissants = 1;
      while (croissants < n && avant(items[croissants - 1], items[croissants])) ++croissants;
      if (croissants == n) {
        FCount = n;
        return;
      }
      if (!std::is_sorted(items + croissants - 1, items + n, avant)) std::sort(items, items + n, avant);
      FCount = static_cast<int32_t>(
          std::unique(items, items + n, [&](const T& AA, const T& AB) { return AComparer(AA, AB) == 0; }) - items);
    });
    FItems = std::move(copie);
    LibererEntre(FCount, n);
  }

  // Adds the values of the array.
  void AjouterTableau(std::span<const T> AValeurs) {
    Verifier();
    if (AValeurs.empty()) return;
    Union(*this, TypeEnsemble(AValeurs));
  }

  // The set becomes A ∪ B (an element of both taken once).
  void Union(const TypeEnsemble& AA, const TypeEnsemble& AB) {
    AA.Verifier();
    AB.Verifier();
    if (AB.FCount == 0) {
      *this = AA;
      return;
    }
    if (AA.FCount == 0) {
      *this = AB;
      return;
    }
    TableauPartage<T> resultat(AA.FCount + AB.FCount);
    T* sortie = resultat.DonneesModifiables();
    const T *a = AA.FItems.Donnees(), *finA = a + AA.FCount;
    const T *b = AB.FItems.Donnees(), *finB = b + AB.FCount;
    int32_t n = 0;
    ComparateurParDefaut<T>::Avec([&](auto AComparer) {
      while (a != finA && b != finB) {
        const int32_t c = AComparer(*a, *b);
        if (c < 0) {
          sortie[n++] = *a++;
        } else if (c > 0) {
          sortie[n++] = *b++;
        } else {
          sortie[n++] = *a++;
          ++b;
        }
      }
    });
    sortie = std::copy(a, finA, sortie + n);
    sortie = std::copy(b, finB, sortie);
    FCount = static_cast<int32_t>(sortie - resultat.DonneesModifiables());
    FItems = std::move(resultat);
  }

  // The set becomes the elements of A that B does not contain, in order.
  void Difference(const TypeEnsemble& AA, const TypeEnsemble& AB) {
    AA.Verifier();
    AB.Verifier();
    if (AA.FCount == 0 || AB.FCount == 0) {
      *this = AA;
      return;
    }
    TableauPartage<T> resultat(AA.FCount);
    T* sortie = resultat.DonneesModifiables();
    int32_t n = 0;
    ComparateurParDefaut<T>::Avec([&](auto AComparer) {
      int32_t debut = 0;
      for (const T& v : AA.Elements())
        if (!AB.Rechercher(debut, v, debut, AComparer)) sortie[n++] = v;
    });
    FCount = n;
    FItems = std::move(resultat);
  }

  // Removes the elements of the array.
  void EnleverTableau(std::span<const T> AValeurs) {
    if (!AValeurs.empty()) EnleverEnsemble(TypeEnsemble(AValeurs));
  }

  // Removes the elements of the other set; answers how many were removed.
  int32_t EnleverEnsemble(const TypeEnsemble& AAutre) {
    Verifier();
    AAutre.Verifier();
    if (&AAutre == this) {
      const int32_t n = FCount;
      Vider();
      return n;
    }
    const int32_t avant = FCount;
    Difference(*this, AAutre);
    return avant - FCount;
  }

  // Same count and equal elements one by one.
  friend bool operator==(const TypeEnsemble& AA, const TypeEnsemble& AB) {
    if (AA.FCount != AB.FCount) return false;
    const auto ea = AA.Elements(), eb = AB.Elements();
    return ComparateurParDefaut<T>::Avec([&](auto AComparer) {
      for (size_t i = 0; i < ea.size(); ++i)
        if (AComparer(ea[i], eb[i]) != 0) return false;
      return true;
    });
  }

private:
  // Bisection from ADebut: true and the index when found, else false and the
  // place where the value would be inserted.
  template <class C>
  bool Rechercher(int32_t ADebut, const T& AValeur, int32_t& APlace, C& AComparer) const {
    const T* items = FItems.Donnees();
    return RechercheDichotomique(
        ADebut, FCount - 1, [&](int32_t AI) { return AComparer(items[AI], AValeur); }, APlace);
  }

  // Room for one more item in an array of this set's own.
  void PreparerAjout() {
    if (FCount == FItems.Longueur())
      FItems.Redimensionner(CalculerCapaciteListe(FCount), FCount);
    else
      FItems.Unifier();
  }

  void InsererA(int32_t APlace, const T& AValeur) {
    if (APlace < 0 || APlace > FCount) ErreurEtendue();
    PreparerAjout();
    T* items = FItems.DonneesModifiables();
    std::move_backward(items + APlace, items + FCount, items + FCount + 1);
    items[APlace] = AValeur;
    ++FCount;
  }
};

}  // namespace orv
