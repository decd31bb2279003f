/*
 * Carves blocks of memory into equal elements for Allouer, which comes here through NouveauBloc
 * once the current block is used up and no released element waits. The blocks are linked from
 * newest to oldest, and Clear walks that list to give them all back. The element size must be
 * settled before the first block, since element addresses and the release of huge-page regions are
 * computed from it.
 */
#include "foundation/object/AllocateurParBloc.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "platform/rtl/GrandesPages.h"

namespace orv {

namespace {
constexpr int32_t ArrondirA8(int32_t ATaille) { return (ATaille + 7) & ~7; }
constexpr std::size_t kOctetsBlocMax = 64 * 1024;
}  // namespace

// Eight bytes at least, because a released element keeps the link to the next free one in its
// first bytes. A size of 20 becomes 24.
TAllocateurParBloc::TAllocateurParBloc(int32_t ATailleElement, int32_t ANbElemsPremierBloc)
    : FTailleBloc(ArrondirA8(ATailleElement < 8 ? 8 : ATailleElement)),
      FNbElementsProchaineAlloc(ANbElemsPremierBloc < 1 ? 1 : ANbElemsPremierBloc),
      FNbElemsPremierBloc(FNbElementsProchaineAlloc) {}

TAllocateurParBloc::~TAllocateurParBloc() { TAllocateurParBloc::Clear(); }

void TAllocateurParBloc::ReserverSlotOwner() {
  assert(FDernierBloc == nullptr && FOffsetOwner == 0);
  // A size of 24 gives offset 24 and elements of 32 bytes; offset 0 means no slot.
  FOffsetOwner = FTailleBloc;
  FTailleBloc = ArrondirA8(FTailleBloc + 8);
}

void TAllocateurParBloc::Prevoir(int32_t ANombre) {
  // With 30 left in the current block, a request for 100 plans 70. Released elements are not
  // counted, and a smaller plan does not lower a larger one.
  const int32_t manque = ANombre - FNbElemsAvantNouvelleAlloc;
  if (manque > FNbElementsPrevus) FNbElementsPrevus = manque;
}

void TAllocateurParBloc::NouveauBloc() {
  const int32_t progression = FNbElementsProchaineAlloc;
  int32_t n = std::max(progression, FNbElementsPrevus);
  TypeBlocMemoire* bloc = nullptr;
  if (FGrandesPagesAutorisees && FOctetsBlocs >= cOctetsAvantGrandesPages) bloc = BlocGrandesPages(n);
  // When no region was obtained, n is unchanged and the heap serves the same count.
  if (bloc == nullptr) {
    const std::size_t octets = sizeof(TypeBlocMemoire) + static_cast<std::size_t>(FTailleBloc) * n;
    bloc = static_cast<TypeBlocMemoire*>(std::malloc(octets));
    if (bloc == nullptr) throw std::bad_alloc();
    bloc->GrandesPages = false;
    FOctetsBlocs += octets;
  }
  bloc->Adresse = reinterpret_cast<std::byte*>(bloc) + sizeof(TypeBlocMemoire);
  bloc->NbElems = n;
  bloc->BlocPrecedent = FDernierBloc;
  FDernierBloc = bloc;
  FAddrElementLibre = bloc->Adresse;
  FNbElemsAvantNouvelleAlloc = n;
  FNbElementsPrevus = 0;
  // Blocks grow by half up to a ceiling: the unused end of the newest block stays small.
  const int32_t plafond = std::max<int32_t>(1, static_cast<int32_t>(kOctetsBlocMax / FTailleBloc));
  // Computed from the growth count, not from n, so a forecast leaves growth alone: 10 gives 16,
  // then 25. A first count above the ceiling is kept.
  FNbElementsProchaineAlloc =
      progression >= plafond ? progression : std::min(plafond, progression + progression / 2 + 1);
  ORV_EMPOISONNER(bloc->Adresse, static_cast<std::size_t>(FTailleBloc) * n);
}

std::size_t TAllocateurParBloc::OctetsBlocGrandesPages(int32_t AN) const {
  const std::size_t octets = sizeof(TypeBlocMemoire) + static_cast<std::size_t>(FTailleBloc) * AN;
  return (octets + cTailleGrandePage - 1) / cTailleGrandePage * cTailleGrandePage;
}

TypeBlocMemoire* TAllocateurParBloc::BlocGrandesPages(int32_t& AN) {
  const std::size_t octets = OctetsBlocGrandesPages(AN);
  auto* bloc = static_cast<TypeBlocMemoire*>(ReserverGrandesPages(octets));
  if (bloc == nullptr) return nullptr;
  // The whole region is the block: its pages are touched only as its elements are handed out.
  AN = static_cast<int32_t>(std::min<std::size_t>((octets - sizeof(TypeBlocMemoire)) / FTailleBloc, INT32_MAX));
  bloc->GrandesPages = true;
  FOctetsBlocs += octets;
  return bloc;
}

void TAllocateurParBloc::Clear() {
  TypePtrBlocMemoire bloc = FDernierBloc;
  while (bloc != nullptr) {
    // Read first, because the link lies inside the memory about to be released.
    TypePtrBlocMemoire precedent = bloc->BlocPrecedent;
    ORV_DESEMPOISONNER(bloc->Adresse, static_cast<std::size_t>(FTailleBloc) * bloc->NbElems);
    if (bloc->GrandesPages) {
      // NbElems is at least the count the region was sized for, so rounding up again finds the
      // same byte size.
      LibererGrandesPages(bloc, OctetsBlocGrandesPages(bloc->NbElems));
    } else {
      std::free(bloc);
    }
    bloc = precedent;
  }
  FOctetsBlocs = 0;
  // Growth starts again from the initial count.
  FNbElementsProchaineAlloc = FNbElemsPremierBloc;
  FNbElementsPrevus = 0;
  FDernierBloc = nullptr;
  FNbElemsAlloues = 0;
  FNbElemsAvantNouvelleAlloc = 0;
  FAddrRecyclage = nullptr;
  FAddrElementLibre = nullptr;
}

}  // namespace orv
