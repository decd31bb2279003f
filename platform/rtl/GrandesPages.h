// Memory for large structures read at random places, such as the nodes of the indexes of big
// in-memory tables: regions the system may back with huge pages, so that a lookup in tens of
// megabytes of nodes does not miss the processor's address-translation cache at nearly every node.
// A region is aligned on the huge-page size, zero-filled, and given back whole.
#pragma once

#include <cstddef>

namespace orv {

inline constexpr std::size_t cTailleGrandePage = std::size_t{2} << 20;

// A region of AOctets bytes rounded up to a multiple of cTailleGrandePage, aligned on it and
// zero-filled; nullptr when the system has no memory for it. Huge pages are asked for, not
// guaranteed: without them the region works the same.
void* ReserverGrandesPages(std::size_t AOctets);
// Gives back a region of ReserverGrandesPages, with the size it was asked for.
void LibererGrandesPages(void* ARegion, std::size_t AOctets);
// The bytes of the regions reserved and not given back, in the whole process: memory the heap's
// own counts do not see.
std::size_t OctetsGrandesPages();

}  // namespace orv
