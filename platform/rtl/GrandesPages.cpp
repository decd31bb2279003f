#include "platform/rtl/GrandesPages.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>

namespace orv {

namespace {
std::atomic<std::size_t> GOctetsReserves{0};

std::size_t ArrondirAGrandesPages(std::size_t AOctets) {
  return (AOctets + cTailleGrandePage - 1) & ~(cTailleGrandePage - 1);
}
}  // namespace

void* ReserverGrandesPages(std::size_t AOctets) {
  if (AOctets == 0 || AOctets > SIZE_MAX - 2 * cTailleGrandePage) return nullptr;
  const std::size_t octets = ArrondirAGrandesPages(AOctets);
  // One huge page more than needed, so that an aligned stretch lies inside; the ends are given back.
  const std::size_t reserve = octets + cTailleGrandePage;
  void* brut = mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (brut == MAP_FAILED) return nullptr;
  const auto debut = reinterpret_cast<std::uintptr_t>(brut);
  const std::uintptr_t aligne = (debut + cTailleGrandePage - 1) & ~std::uintptr_t{cTailleGrandePage - 1};
  if (aligne > debut) munmap(brut, aligne - debut);
  const std::uintptr_t fin = debut + reserve;
  if (fin > aligne + octets) munmap(reinterpret_cast<void*>(aligne + octets), fin - (aligne + octets));
  // A system without transparent huge pages refuses the advice: the region stays in small pages.
  madvise(reinterpret_cast<void*>(aligne), octets, MADV_HUGEPAGE);
  GOctetsReserves += octets;
  return reinterpret_cast<void*>(aligne);
}

void LibererGrandesPages(void* ARegion, std::size_t AOctets) {
  if (ARegion == nullptr) return;
  munmap(ARegion, ArrondirAGrandesPages(AOctets));
  GOctetsReserves -= ArrondirAGrandesPages(AOctets);
}

std::size_t OctetsGrandesPages() { return GOctetsReserves.load(); }

}  // namespace orv
