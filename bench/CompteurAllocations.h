// Counting the bytes a stretch of a benchmark allocates through new and has not freed yet (the allocator's
// own rounding included: malloc_usable_size): set gOctetsAlloues to 0, gCompterAllocations to true, run,
// read; gAppelsAllocation counts the calls to new the same way. The program replaces the global new and delete for it
// (CompteurAllocations.cpp, linked into the programs that measure memory), only without the address sanitizer, which
// owns them: under it ORV_BANC_SOUS_ASAN is defined and nothing is counted.
#pragma once

#include <atomic>
#include <cstdint>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORV_BANC_SOUS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ORV_BANC_SOUS_ASAN 1
#endif

namespace orv::bench {

extern std::atomic<bool> gCompterAllocations;
extern std::atomic<int64_t> gOctetsAlloues;
extern std::atomic<int64_t> gAppelsAllocation;

}  // namespace orv::bench
