// The item array of the console's own containers (sets, lists, hash maps,
// mappings): a reference-counted array that copies share. A container copies
// it before changing it when someone else holds it too (copy on write), so
// copying a container costs one reference and an iteration sees the content
// as it was when it started.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace orv {

// Growth of the containers' arrays: 8 while the count is at most 7, then the
// count and half of it. Raises std::bad_alloc beyond the largest array.
int32_t CalculerCapaciteListe(int32_t ACount);

// Raise the containers' errors: "Erreur de vérification d'étendue" (ERangeError),
// "Initialisation manquante" and "Doublons non autorisés" (EListError).
[[noreturn]] void ErreurEtendue();
[[noreturn]] void ErreurInitialisation();
[[noreturn]] void ErreurDoublon();

template <class T>
class TableauPartage {
public:
  TableauPartage() noexcept = default;
  // An array of ALongueur value-initialised items (nil for 0).
  explicit TableauPartage(int32_t ALongueur) : FBloc(Allouer(ALongueur)) {
    if (FBloc) InitialiserItems(Items(FBloc), ALongueur);
  }
  TableauPartage(std::span<const T> AValeurs) : FBloc(Allouer(static_cast<int32_t>(AValeurs.size()))) {
    if (FBloc) std::uninitialized_copy(AValeurs.begin(), AValeurs.end(), Items(FBloc));
  }
  TableauPartage(const TableauPartage& AAutre) noexcept : FBloc(AAutre.FBloc) {
    if (FBloc) FBloc->Refs.fetch_add(1, std::memory_order_relaxed);
  }
  TableauPartage(TableauPartage&& AAutre) noexcept : FBloc(std::exchange(AAutre.FBloc, nullptr)) {}
  TableauPartage& operator=(const TableauPartage& AAutre) noexcept {
    TableauPartage(AAutre).Echanger(*this);
    return *this;
  }
  TableauPartage& operator=(TableauPartage&& AAutre) noexcept {
    TableauPartage(std::move(AAutre)).Echanger(*this);
    return *this;
  }
  ~TableauPartage() { Relacher(FBloc); }

  void Echanger(TableauPartage& AAutre) noexcept { std::swap(FBloc, AAutre.FBloc); }

  int32_t Longueur() const noexcept { return FBloc ? FBloc->Longueur : 0; }
  bool EstNil() const noexcept { return FBloc == nullptr; }
  // How many holders share the array (0 for nil).
  int32_t NombreReferences() const noexcept {
    return FBloc ? FBloc->Refs.load(std::memory_order_acquire) : 0;
  }
  bool EstPartage() const noexcept { return FBloc && FBloc->Refs.load(std::memory_order_acquire) > 1; }

  const T* Donnees() const noexcept { return FBloc ? Items(FBloc) : nullptr; }
  // Writing through this pointer is for a holder that made the array its own
  // first (Unifier, Redimensionner).
  T* DonneesModifiables() noexcept { return FBloc ? Items(FBloc) : nullptr; }
  std::span<const T> Elements() const noexcept { return {Donnees(), static_cast<size_t>(Longueur())}; }
  const T& operator[](int32_t AI) const noexcept { return Items(FBloc)[AI]; }

  // Makes this holder the only one of its array (copied when shared).
  void Unifier() {
    if (EstPartage()) Redimensionner(FBloc->Longueur, FBloc->Longueur);
  }

  // Gives this holder an array of its own of ALongueur items (nil for 0):
  // the first AUtiles items (at most) are kept, the others value-initialised.
  void Redimensionner(int32_t ALongueur, int32_t AUtiles) {
    if (ALongueur <= 0) {
      Relacher(std::exchange(FBloc, nullptr));
      return;
    }
    const int32_t garder = std::min({AUtiles, Longueur(), ALongueur});
    if (FBloc && !EstPartage() && Simple) {
      // Sole holder of plain data: the allocator may grow the block in place.
      Bloc* nouveau = static_cast<Bloc*>(std::realloc(FBloc, TailleBloc(ALongueur)));
      if (!nouveau) throw std::bad_alloc();
      FBloc = nouveau;
      FBloc->Longueur = ALongueur;
      InitialiserItems(Items(FBloc) + garder, ALongueur - garder);
      return;
    }
    Bloc* nouveau = Allouer(ALongueur);
    T* cible = Items(nouveau);
    try {
      if (FBloc && !EstPartage()) {
        std::uninitialized_move_n(Items(FBloc), garder, cible);
      } else if (FBloc) {
        std::uninitialized_copy_n(Items(FBloc), garder, cible);
      }
      try {
        InitialiserItems(cible + garder, ALongueur - garder);
      } catch (...) {
        std::destroy_n(cible, garder);
        throw;
      }
    } catch (...) {
      std::free(nouveau);
      throw;
    }
    Relacher(std::exchange(FBloc, nouveau));
  }
  void Redimensionner(int32_t ALongueur) { Redimensionner(ALongueur, ALongueur); }

private:
  // Items that can be moved by copying bytes and left without destruction.
  static constexpr bool Simple = std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>;
  static_assert(alignof(T) <= alignof(std::max_align_t));

  struct Bloc {
    std::atomic<int32_t> Refs;
    int32_t Longueur;
  };
  static constexpr size_t DecalageItems = (sizeof(Bloc) + alignof(T) - 1) / alignof(T) * alignof(T);

  static T* Items(Bloc* AB) noexcept {
    return std::launder(reinterpret_cast<T*>(reinterpret_cast<char*>(AB) + DecalageItems));
  }
  static size_t TailleBloc(int32_t AN) {
    if (static_cast<size_t>(AN) > (SIZE_MAX - DecalageItems) / sizeof(T)) throw std::bad_alloc();
    return DecalageItems + static_cast<size_t>(AN) * sizeof(T);
  }
  static Bloc* Allouer(int32_t AN) {
    if (AN <= 0) return nullptr;
    void* memoire = std::malloc(TailleBloc(AN));
    if (!memoire) throw std::bad_alloc();
    Bloc* b = ::new (memoire) Bloc;
    b->Refs.store(1, std::memory_order_relaxed);
    b->Longueur = AN;
    return b;
  }
  static void InitialiserItems(T* AItems, int32_t AN) {
    if (AN <= 0) return;
    if constexpr (Simple && std::is_trivially_default_constructible_v<T>)
      std::memset(static_cast<void*>(AItems), 0, static_cast<size_t>(AN) * sizeof(T));
    else
      std::uninitialized_value_construct_n(AItems, AN);
  }
  static void Relacher(Bloc* AB) noexcept {
    if (AB && AB->Refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      if constexpr (!Simple) std::destroy_n(Items(AB), AB->Longueur);
      AB->~Bloc();
      std::free(AB);
    }
  }

  Bloc* FBloc = nullptr;
};

// Forward iteration over the first items of a shared array, which the
// iterator holds: the containers' begin() and end(), walking the content as
// it was when the walk began.
template <class T>
class TIterateurTableau {
public:
  TIterateurTableau(TableauPartage<T> ATableau, int32_t APosition)
      : FTableau(std::move(ATableau)), FPosition(APosition) {}
  const T& operator*() const { return FTableau[FPosition]; }
  TIterateurTableau& operator++() {
    ++FPosition;
    return *this;
  }
  bool operator!=(const TIterateurTableau& AFin) const { return FPosition != AFin.FPosition; }

private:
  TableauPartage<T> FTableau;
  int32_t FPosition;
};

// What the sorted set and the list share: a count and the shared array whose
// first Count items they hold. A count beyond the array would be a record used
// without initialisation; constructors and moves never leave one, and every
// operation checks it.
template <class T>
class TEnregistrementTableau {
public:
  int32_t Count() const noexcept { return FCount; }
  // The items in order (a view on the storage: valid until the record changes).
  std::span<const T> Elements() const {
    Verifier();
    return {FItems.Donnees(), static_cast<size_t>(FCount)};
  }
  // The item at an index; a negative index counts from the end (-1 is the
  // last). Raises ERangeError outside.
  const T& GetItem(int32_t AIndice) const {
    Verifier();
    if (AIndice < 0) AIndice += FCount;
    if (AIndice < 0 || AIndice >= FCount) ErreurEtendue();
    return FItems[AIndice];
  }
  // A new array of the items.
  std::vector<T> EnTableau() const {
    const auto e = Elements();
    return std::vector<T>(e.begin(), e.end());
  }
  // The storage itself, trimmed to the count (shared, not copied).
  TableauPartage<T> GetTableau() {
    Verifier();
    if (FItems.Longueur() != FCount) FItems.Redimensionner(FCount);
    return FItems;
  }

  // Forward iteration over the record as it was when the iteration began
  // (the iterator holds the storage; a change of the record then copies it).
  using TIterateurFwd = TIterateurTableau<T>;
  TIterateurFwd begin() const {
    Verifier();
    return TIterateurFwd(FItems, 0);
  }
  TIterateurFwd end() const { return TIterateurFwd(TableauPartage<T>(), FCount); }

protected:
  TEnregistrementTableau() noexcept = default;
  TEnregistrementTableau(const TEnregistrementTableau&) noexcept = default;
  TEnregistrementTableau& operator=(const TEnregistrementTableau&) noexcept = default;
  TEnregistrementTableau(TEnregistrementTableau&& AAutre) noexcept
      : FCount(std::exchange(AAutre.FCount, 0)), FItems(std::move(AAutre.FItems)) {}
  TEnregistrementTableau& operator=(TEnregistrementTableau&& AAutre) noexcept {
    FItems = std::move(AAutre.FItems);
    FCount = std::exchange(AAutre.FCount, 0);
    return *this;
  }
  ~TEnregistrementTableau() = default;

  void Verifier() const {
    if (FCount > FItems.Longueur()) ErreurInitialisation();
  }
  // Count 0, the storage kept.
  void ViderItems() {
    Verifier();
    LibererEntre(0, FCount);
    FCount = 0;
  }
  // Releases values left in the storage past the count (references,
  // strings), so that the storage past the count always holds empty values.
  void LibererEntre(int32_t ADebut, int32_t AFin) {
    if constexpr (!std::is_trivially_destructible_v<T>) {
      if (FItems.EstPartage()) {
        if (ADebut == 0) FItems = TableauPartage<T>();
        return;
      }
      T* items = FItems.DonneesModifiables();
      for (int32_t i = ADebut; i < AFin; ++i) items[i] = T();
    }
  }

  int32_t FCount = 0;
  TableauPartage<T> FItems;
};

// Bisection over positions ABas..AHaut; AComparer(position) compares the
// element there with the one sought (-1, 0, 1). True and its position when
// found, else false and the place where it would be inserted.
template <class F>
bool RechercheDichotomique(int32_t ABas, int32_t AHaut, F&& AComparer, int32_t& APlace) {
  while (ABas <= AHaut) {
    const int32_t milieu = static_cast<int32_t>((static_cast<uint32_t>(ABas) + static_cast<uint32_t>(AHaut)) >> 1);
    const int32_t c = AComparer(milieu);
    if (c < 0) {
      ABas = milieu + 1;
    } else if (c > 0) {
      AHaut = milieu - 1;
    } else {
      APlace = milieu;
      return true;
    }
  }
  APlace = ABas;
  return false;
}

}  // namespace orv
