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
  TableauPartage(const TableauPartage& autre) noexcept : FBloc(autre.FBloc) {
    if (FBloc) FBloc->Refs.fetch_add(1, std::memory_order_relaxed);
  }
  TableauPartage(TableauPartage&& autre) noexcept : FBloc(std::exchange(autre.FBloc, nullptr)) {}
  TableauPartage& operator=(const TableauPartage& autre) noexcept {
    TableauPartage(autre).Echanger(*this);
    return *this;
  }
  TableauPartage& operator=(TableauPartage&& autre) noexcept {
    TableauPartage(std::move(autre)).Echanger(*this);
    return *this;
  }
  ~TableauPartage() { Relacher(FBloc); }

  void Echanger(TableauPartage& autre) noexcept { std::swap(FBloc, autre.FBloc); }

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
  const T& operator[](int32_t i) const noexcept { return Items(FBloc)[i]; }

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

  static T* Items(Bloc* b) noexcept {
    return std::launder(reinterpret_cast<T*>(reinterpret_cast<char*>(b) + DecalageItems));
  }
  static size_t TailleBloc(int32_t n) {
    if (static_cast<size_t>(n) > (SIZE_MAX - DecalageItems) / sizeof(T)) throw std::bad_alloc();
    return DecalageItems + static_cast<size_t>(n) * sizeof(T);
  }
  static Bloc* Allouer(int32_t n) {
    if (n <= 0) return nullptr;
    void* memoire = std::malloc(TailleBloc(n));
    if (!memoire) throw std::bad_alloc();
    Bloc* b = ::new (memoire) Bloc;
    b->Refs.store(1, std::memory_order_relaxed);
    b->Longueur = n;
    return b;
  }
  static void InitialiserItems(T* items, int32_t n) {
    if (n <= 0) return;
    if constexpr (Simple && std::is_trivially_default_constructible_v<T>)
      std::memset(static_cast<void*>(items), 0, static_cast<size_t>(n) * sizeof(T));
    else
      std::uninitialized_value_construct_n(items, n);
  }
  static void Relacher(Bloc* b) noexcept {
    if (b && b->Refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      if constexpr (!Simple) std::destroy_n(Items(b), b->Longueur);
      b->~Bloc();
      std::free(b);
    }
  }

  Bloc* FBloc = nullptr;
};

}  // namespace orv
