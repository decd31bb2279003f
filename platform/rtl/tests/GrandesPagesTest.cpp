#include "platform/rtl/GrandesPages.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace orv {
namespace {

// Every byte of the rounded-up size belongs to the region: an element placed at its end by a
// caller that counted on the rounding is written and read back.
TEST(GrandesPages, RegionAligneeRemplieDeZerosEtUtilisableJusquaLaTailleArrondie) {
  const std::size_t demandes[] = {1, cTailleGrandePage, cTailleGrandePage + 1, 3 * cTailleGrandePage - 7};
  for (const std::size_t demande : demandes) {
    SCOPED_TRACE(demande);
    const std::size_t avant = OctetsGrandesPages();
    auto* region = static_cast<unsigned char*>(ReserverGrandesPages(demande));
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(region) % cTailleGrandePage, 0u);
    const std::size_t taille = (demande + cTailleGrandePage - 1) / cTailleGrandePage * cTailleGrandePage;
    const std::size_t places[] = {0, demande / 2, taille - 1};
    for (const std::size_t i : places) EXPECT_EQ(region[i], 0) << i;
    for (const std::size_t i : places) region[i] = static_cast<unsigned char>(i % 251 + 1);
    for (const std::size_t i : places) EXPECT_EQ(region[i], i % 251 + 1) << i;
    // Counted while reserved, where the heap's counts do not see it.
    EXPECT_EQ(OctetsGrandesPages(), avant + taille);
    LibererGrandesPages(region, demande);
    EXPECT_EQ(OctetsGrandesPages(), avant);
  }
}

TEST(GrandesPages, TailleImpossibleDonneNulSansRienReserver) {
  EXPECT_EQ(ReserverGrandesPages(0), nullptr);
  EXPECT_EQ(ReserverGrandesPages(SIZE_MAX - 1), nullptr);
}

}  // namespace
}  // namespace orv
