#include "tests/support/PicAllocation.h"

#include <atomic>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ORV_ALLOCATEUR_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORV_ALLOCATEUR_SANITIZER 1
#endif

// g++'s sanitizers ship no allocator interface header: there the counts are not kept.
#if defined(ORV_ALLOCATEUR_SANITIZER) && __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
#undef ORV_ALLOCATEUR_SANITIZER
#endif

namespace orv::test {

namespace {

// One count for the process: the hooks are installed once and stay (the allocator cannot take them
// back); they count only while a TPicAllocation lives.
std::atomic<bool> gCompte{false};
std::atomic<int64_t> gTenus{0};
std::atomic<int64_t> gPic{0};

#ifdef ORV_ALLOCATEUR_SANITIZER
void Allocation(const volatile void*, size_t ATaille) {
  if (!gCompte.load(std::memory_order_relaxed)) return;
  const int64_t tenus =
      gTenus.fetch_add(static_cast<int64_t>(ATaille), std::memory_order_relaxed) + static_cast<int64_t>(ATaille);
  int64_t pic = gPic.load(std::memory_order_relaxed);
  while (tenus > pic && !gPic.compare_exchange_weak(pic, tenus, std::memory_order_relaxed)) {
  }
}

void Liberation(const volatile void* APointeur) {
  if (!gCompte.load(std::memory_order_relaxed) || APointeur == nullptr) return;
  const void* p = const_cast<const void*>(APointeur);
  if (__sanitizer_get_ownership(p))
    gTenus.fetch_sub(static_cast<int64_t>(__sanitizer_get_allocated_size(p)), std::memory_order_relaxed);
}

bool InstallerCompteurs() { return __sanitizer_install_malloc_and_free_hooks(Allocation, Liberation) != 0; }
#else
bool InstallerCompteurs() { return false; }
#endif

bool Installes() {
  static const bool installes = InstallerCompteurs();
  return installes;
}

}  // namespace

TPicAllocation::TPicAllocation() {
  Installes();
  gTenus = 0;
  gPic = 0;
  gCompte = true;
}

TPicAllocation::~TPicAllocation() { gCompte = false; }

int64_t TPicAllocation::Pic() const { return gPic.load(); }

bool TPicAllocation::Disponible() { return Installes(); }

}  // namespace orv::test
