// TypeListe<T>: a list held in a value, items in the order they were added,
// remembering whether they still arrived in ascending order so that lookups
// can bisect. Copying a list copies one reference; the item array is copied
// only when a copy that shares it is changed.
#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <new>
#include <initializer_list>
#include <span>
#include <type_traits>

#include "foundation/containers/ComparateurParDefaut.h"
#include "foundation/containers/TableauPartage.h"

namespace orv {

template <class T>
class TypeListe : public TEnregistrementTableau<T> {
  using Base = TEnregistrementTableau<T>;
  using Base::FCount;
  using Base::FItems;
  using Base::Verifier;

public:
  TypeListe() noexcept = default;
  TypeListe(std::initializer_list<T> AValeurs) { AjouterTableau(std::span<const T>(AValeurs)); }
  explicit TypeListe(std::span<const T> AValeurs) { AjouterTableau(AValeurs); }
  TypeListe(const TypeListe&) noexcept = default;
  TypeListe& operator=(const TypeListe&) noexcept = default;
  TypeListe(TypeListe&& AAutre) noexcept : Base(std::move(AAutre)), FNonTrie(std::exchange(AAutre.FNonTrie, false)) {}
  TypeListe& operator=(TypeListe&& AAutre) noexcept {
    Base::operator=(std::move(AAutre));
    FNonTrie = std::exchange(AAutre.FNonTrie, false);
    return *this;
  }

  // Set once an item arrived before the one added just before it; cleared
  // only by emptying the list.
  bool NonTrie() const noexcept { return FNonTrie; }

  void Ajouter(const T& AValeur) {
    Verifier();
    if (FCount == FItems.Longueur()) {
      T valeur(AValeur);  // it may lie in the storage about to move
      FItems.Redimensionner(CalculerCapaciteListe(FCount), FCount);
      Placer(valeur);
    } else {
      FItems.Unifier();
      Placer(AValeur);
    }
  }
  void AjouterListe(const TypeListe& AListe) {
    AListe.Verifier();
    // Holding the other list's array keeps it readable when it is this one's.
    const TableauPartage<T> source = AListe.FItems;
    AjouterTableau(std::span<const T>(source.Donnees(), static_cast<size_t>(AListe.FCount)));
  }
  // Appends the values; room for them is reserved at once.
  void AjouterTableau(std::span<const T> AValeurs) {
    Verifier();
    if (AValeurs.empty()) return;
    const int32_t n = static_cast<int32_t>(AValeurs.size());
    if (AValeurs.size() > static_cast<size_t>(INT32_MAX - FCount)) throw std::bad_alloc();
    // Values that lie in the current storage stay readable while it is replaced.
    const auto avant = [](const T* AA, const T* AB) { return std::compare_three_way()(AA, AB) < 0; };
    const bool dansLeStockage = !FItems.EstNil() && !avant(AValeurs.data(), FItems.Donnees()) &&
                                avant(AValeurs.data(), FItems.Donnees() + FItems.Longueur());
    const TableauPartage<T> garde = dansLeStockage ? FItems : TableauPartage<T>();
    if (FCount + n > FItems.Longueur())
      FItems.Redimensionner(CalculerCapaciteListe(FCount + n), FCount);
    else
      FItems.Unifier();
    for (const T& v : AValeurs) Placer(v);
  }

  // The index of the first item equal to the value, else -Count - 1: a scan
  // while the list is unsorted or short, a bisection otherwise.
  int32_t IndiceDe(const T& AValeur) const {
    Verifier();
    const T* items = FItems.Donnees();
    return ComparateurParDefaut<T>::Avec([&](auto AComparer) {
      if (FNonTrie || FCount < 8) {
        for (int32_t i = 0; i < FCount; ++i)
          if (AComparer(items[i], AValeur) == 0) return i;
        return -FCount - 1;
      }
      const T* p = std::lower_bound(items, items + FCount, AValeur,
                                    [&](const T& AA, const T& AB) { return AComparer(AA, AB) < 0; });
      if (p != items + FCount && AComparer(*p, AValeur) == 0) return static_cast<int32_t>(p - items);
      return -FCount - 1;
    });
  }
  bool Contient(const T& AValeur) const { return IndiceDe(AValeur) >= 0; }

  // Removes every item equal to the value, keeping the order of the others;
  // answers how many were removed.
  int32_t Enlever(const T& AValeur) {
    Verifier();
    const int32_t premier = IndiceDe(AValeur);
    if (premier < 0) return 0;
    FItems.Unifier();
    T* items = FItems.DonneesModifiables();
    const int32_t avant = FCount;
    ComparateurParDefaut<T>::Avec([&](auto AComparer) {
      FCount = static_cast<int32_t>(
          std::remove_if(items + premier, items + FCount, [&](const T& AV) { return AComparer(AV, AValeur) == 0; }) -
          items);
    });
    Base::LibererEntre(FCount, avant);
    return avant - FCount;
  }

  // A negative index counts from the end; with AFin, 0 stands for Count (the
  // end bound of a range).
  void NormaliserIndice(int32_t& AIndice, bool AFin) const noexcept {
    if (AFin && AIndice == 0)
      AIndice = FCount;
    else if (AIndice < 0)
      AIndice += FCount;
  }

  // Replaces an item (same index rule); an item out of order with its
  // neighbours marks the list unsorted.
  void SetItem(int32_t AIndice, const T& AValeur) {
    Verifier();
    NormaliserIndice(AIndice, false);
    if (AIndice < 0 || AIndice >= FCount) ErreurEtendue();
    const T valeur = AValeur;
    FItems.Unifier();
    T* items = FItems.DonneesModifiables();
    if (!FNonTrie)
      ComparateurParDefaut<T>::Avec([&](auto AComparer) {
        FNonTrie = (AIndice > 0 && AComparer(valeur, items[AIndice - 1]) < 0) ||
                   (AIndice + 1 < FCount && AComparer(items[AIndice + 1], valeur) < 0);
      });
    items[AIndice] = valeur;
  }

  // Count 0 and sorted again; the storage is kept (values that need
  // finalisation are released).
  void Vider() {
    Base::ViderItems();
    FNonTrie = false;
  }

private:
  // Stores a value past the last item, in an array of this list's own with room for it.
  void Placer(const T& AValeur) {
    T* items = FItems.DonneesModifiables();
    if (FCount > 0 && !FNonTrie && ComparateurParDefaut<T>::Comparer(AValeur, items[FCount - 1]) < 0)
      FNonTrie = true;
    items[FCount++] = AValeur;
  }

  bool FNonTrie = false;
};

// The pieces of a text cut at a separator: the text is trimmed of the
// characters up to the space, cut at the first separator, the part before it
// kept (untrimmed on its right), and the rest cut again the same way. An
// empty text gives an empty list.
TypeListe<String> DecouperEnListe(StringView ATexte, StringView ASeparateur);

}  // namespace orv
