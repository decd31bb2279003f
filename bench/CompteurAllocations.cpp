/*
 * Replaces the global new and delete with versions over malloc and free that keep a running
 * balance of bytes and a count of calls while the flag is on. The other forms all end in the two
 * that count, so no block is counted twice.
 */
#include "bench/CompteurAllocations.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace orv::bench {

std::atomic<bool> gCompterAllocations{false};
std::atomic<int64_t> gOctetsAlloues{0};
std::atomic<int64_t> gAppelsAllocation{0};

}  // namespace orv::bench

#ifndef ORV_BANC_SOUS_ASAN
void* operator new(std::size_t ATaille) {
  // malloc(0) may return null, which would be taken for a lack of memory; new has to give a real
  // pointer.
  void* p = std::malloc(ATaille == 0 ? 1 : ATaille);
  if (p == nullptr) throw std::bad_alloc();
  if (orv::bench::gCompterAllocations.load(std::memory_order_relaxed)) {
    orv::bench::gOctetsAlloues.fetch_add(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    orv::bench::gAppelsAllocation.fetch_add(1, std::memory_order_relaxed);
  }
  return p;
}
void* operator new[](std::size_t ATaille) { return ::operator new(ATaille); }
void* operator new(std::size_t ATaille, const std::nothrow_t&) noexcept {
  // The throwing form does the counting, and its exception becomes the null this form promises.
  try {
    return ::operator new(ATaille);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t ATaille, const std::nothrow_t& ASans) noexcept {
  return ::operator new(ATaille, ASans);
}
void operator delete(void* APointeur) noexcept {
  if (APointeur == nullptr) return;
  // The size must be read before the block is freed. A block allocated before counting began is
  // still subtracted, so the balance can go below zero.
  if (orv::bench::gCompterAllocations.load(std::memory_order_relaxed))
    orv::bench::gOctetsAlloues.fetch_sub(static_cast<int64_t>(malloc_usable_size(APointeur)),
                                         std::memory_order_relaxed);
  std::free(APointeur);
}
void operator delete[](void* APointeur) noexcept { ::operator delete(APointeur); }
void operator delete(void* APointeur, std::size_t) noexcept { ::operator delete(APointeur); }
void operator delete[](void* APointeur, std::size_t) noexcept { ::operator delete(APointeur); }
void operator delete(void* APointeur, const std::nothrow_t&) noexcept { ::operator delete(APointeur); }
void operator delete[](void* APointeur, const std::nothrow_t&) noexcept { ::operator delete(APointeur); }
#endif
