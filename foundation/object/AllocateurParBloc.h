// Block allocators: structures that create and drop many small records of one
// size (journal operations, B-tree nodes, table articles) take them from here
// instead of the general heap. Memory comes in blocks of growing size, released
// elements are recycled last-freed-first, and everything goes back at once on
// Clear. TAllocateurRawObjects serves constructed instances of one class.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ORV_EMPOISONNER(adresse, taille) ASAN_POISON_MEMORY_REGION((adresse), (taille))
#define ORV_DESEMPOISONNER(adresse, taille) ASAN_UNPOISON_MEMORY_REGION((adresse), (taille))
#else
#define ORV_EMPOISONNER(adresse, taille) ((void)(adresse), (void)(taille))
#define ORV_DESEMPOISONNER(adresse, taille) ((void)(adresse), (void)(taille))
#endif

namespace orv {

// Header at the start of every block, followed by the elements.
struct TypeBlocMemoire {
  void* Adresse;                          // first element of the block
  int32_t NbElems;                        // elements in the block
  bool GrandesPages;                      // a region of ReserverGrandesPages, not of the heap
  TypeBlocMemoire* BlocPrecedent;         // block obtained before this one
};
using TypePtrBlocMemoire = TypeBlocMemoire*;
static_assert(sizeof(TypeBlocMemoire) == 24);

class TAllocateurParBloc {
public:
  // The element size is rounded up to a multiple of 8; no memory is taken yet.
  TAllocateurParBloc(int32_t ATailleElement, int32_t ANbElemsPremierBloc);
  virtual ~TAllocateurParBloc();
  TAllocateurParBloc(const TAllocateurParBloc&) = delete;
  TAllocateurParBloc& operator=(const TAllocateurParBloc&) = delete;

  // An element of TailleElement() bytes, 8-aligned; its content is not cleared.
  void* Allouer() {
    void* element;
    if (FAddrRecyclage != nullptr) {
      element = FAddrRecyclage;
      ORV_DESEMPOISONNER(element, FTailleBloc);
      std::memcpy(&FAddrRecyclage, element, sizeof(void*));
    } else {
      if (FNbElemsAvantNouvelleAlloc == 0) NouveauBloc();
      element = FAddrElementLibre;
      FAddrElementLibre = static_cast<std::byte*>(FAddrElementLibre) + FTailleBloc;
      --FNbElemsAvantNouvelleAlloc;
      ORV_DESEMPOISONNER(element, FTailleBloc);
    }
    ++FNbElemsAlloues;
    if (FOffsetOwner != 0) EcrireOwner(element, this);
    return element;
  }

  // Gives an element back; it is the next one Allouer hands out.
  void Liberer(void* AElement) {
    if (FOffsetOwner != 0) EcrireOwner(AElement, nullptr);
    std::memcpy(AElement, &FAddrRecyclage, sizeof(void*));
    FAddrRecyclage = AElement;
    --FNbElemsAlloues;
    // The owner slot stays readable: an instance may give itself back and its
    // allocator then looks at the slot.
    ORV_EMPOISONNER(AElement, FOffsetOwner != 0 ? FOffsetOwner : FTailleBloc);
  }

  // Once the blocks of this allocator hold cOctetsAvantGrandesPages, the next ones are regions of
  // huge pages (see GrandesPages.h), for elements read at random in large numbers: a structure of
  // tens of megabytes is then reached through a few address translations. Small structures keep
  // heap blocks. Call before the first allocation.
  static constexpr std::size_t cOctetsAvantGrandesPages = std::size_t{4} << 20;
  void AutoriserGrandesPages() { FGrandesPagesAutorisees = true; }

  // Releases every block; the next block has the initial count again.
  virtual void Clear();
  // ANombre elements are about to be asked for: the next block, when one is needed, holds what the
  // current one lacks for them at least. The blocks after it grow as they would have.
  void Prevoir(int32_t ANombre);

  int32_t TailleElement() const { return FTailleBloc; }
  int32_t OffsetOwner() const { return FOffsetOwner; }
  int32_t NbElemsAlloues() const { return FNbElemsAlloues; }
  int32_t NbElementsProchaineAlloc() const { return FNbElementsProchaineAlloc; }

protected:
  // Grows the element by an 8-byte slot that holds the allocator while the
  // element is handed out (nil once given back). Called by subclasses before
  // the first allocation.
  void ReserverSlotOwner();
  void* LireOwner(const void* AElement) const {
    void* owner;
    std::memcpy(&owner, static_cast<const std::byte*>(AElement) + FOffsetOwner, sizeof owner);
    return owner;
  }

  // Calls AAction on every element handed out and not yet given back,
  // provided elements carry an owner slot. AAction may give the element back.
  template <class Action>
  void PourChaqueElementVivant(Action&& AAction);

private:
  void EcrireOwner(void* AElement, void* AOwner) {
    std::memcpy(static_cast<std::byte*>(AElement) + FOffsetOwner, &AOwner, sizeof AOwner);
  }
  void NouveauBloc();
  // The block of AN elements at least from a region of huge pages (nullptr when there is none);
  // AN grows to what the region holds.
  TypeBlocMemoire* BlocGrandesPages(int32_t& AN);
  // The bytes of a block of huge pages of AN elements.
  std::size_t OctetsBlocGrandesPages(int32_t AN) const;

  TypePtrBlocMemoire FDernierBloc = nullptr;
  std::size_t FOctetsBlocs = 0;  // in every block
  bool FGrandesPagesAutorisees = false;
  int32_t FNbElemsAlloues = 0;
  int32_t FTailleBloc;
  int32_t FOffsetOwner = 0;
  int32_t FNbElementsProchaineAlloc;
  int32_t FNbElemsPremierBloc;
  int32_t FNbElementsPrevus = 0;  // the least count of the next block (Prevoir), 0 for none
  int32_t FNbElemsAvantNouvelleAlloc = 0;
  void* FAddrRecyclage = nullptr;
  void* FAddrElementLibre = nullptr;
};

template <class Action>
void TAllocateurParBloc::PourChaqueElementVivant(Action&& AAction) {
  if (FOffsetOwner == 0) return;
  // In the newest block only the elements already handed out count.
  int32_t nonUtilises = FNbElemsAvantNouvelleAlloc;
  for (TypePtrBlocMemoire bloc = FDernierBloc; bloc != nullptr; bloc = bloc->BlocPrecedent) {
    auto* element = static_cast<std::byte*>(bloc->Adresse);
    const int32_t nb = bloc->NbElems - nonUtilises;
    nonUtilises = 0;
    for (int32_t i = 0; i < nb; ++i, element += FTailleBloc) {
      if (LireOwner(element) != nullptr) AAction(static_cast<void*>(element));
    }
  }
}

// Instances of T taken from blocks. An instance is constructed in place by
// AllouerObjet and destroyed by DetruireObjet; Clear destroys every live one
// when T needs it (or when asked to at creation).
template <class T>
class TAllocateurRawObjects : public TAllocateurParBloc {
  static_assert(alignof(T) <= 8, "elements are only 8-aligned");

public:
  TAllocateurRawObjects(int32_t ATailleBlocInitial, bool ADestructeurNecessaire)
      : TAllocateurParBloc(static_cast<int32_t>(sizeof(T)), ATailleBlocInitial),
        FDestructeurNecessaire(ADestructeurNecessaire) {
    if (FDestructeurNecessaire || FCleanupNecessaire) ReserverSlotOwner();
  }
  ~TAllocateurRawObjects() override { TAllocateurRawObjects::Clear(); }

  template <class... Args>
  T* AllouerObjet(Args&&... AArgs) {
    void* element = Allouer();
    try {
      return ::new (element) T(std::forward<Args>(AArgs)...);
    } catch (...) {
      Liberer(element);
      throw;
    }
  }

  void DetruireObjet(T* AObjet) {
    if (AObjet == nullptr) return;
    if (FDestructeurNecessaire || FCleanupNecessaire) {
      AObjet->~T();
      // The destructor may have given the memory back itself.
      if (LireOwner(AObjet) == nullptr) return;
    }
    Liberer(AObjet);
  }

  void DetruireTousLesObjets() {
    PourChaqueElementVivant([this](void* AElement) {
      static_cast<T*>(AElement)->~T();
      if (LireOwner(AElement) != nullptr) Liberer(AElement);
    });
  }

  void Clear() override {
    if (NbElemsAlloues() > 0 && (FDestructeurNecessaire || FCleanupNecessaire)) DetruireTousLesObjets();
    TAllocateurParBloc::Clear();
  }

private:
  bool FDestructeurNecessaire;
  // T has members that must be finalised (strings, references, containers).
  bool FCleanupNecessaire = !std::is_trivially_destructible_v<T>;
};

}  // namespace orv
