/*
 * Checks an options object that combines a bit mask, a mark and a list of verification reports
 * found by name. Whether a lookup returns null or raises depends on the 0x08 bit, which giving
 * reports sets by itself.
 */
#include "foundation/results/OptionsVerification.h"

#include <gtest/gtest.h>

#include "tests/support/AttendreException.h"

namespace orv {
namespace {

Ref<TRapportVerification> Rapport(StringView ANom) { return Creer<TRapportVerification>(true, ANom); }

TEST(OptionsVerification, WithoutReports) {
  Ref<IOptionsVerification> options = CreerOptionsVerification(0x24);
  EXPECT_EQ(options->GetOptions(), 0x24);
  EXPECT_FALSE(options->GetMarque());
  options->SetMarque(true);
  EXPECT_TRUE(options->GetMarque());
  EXPECT_TRUE(options->GetRapports().empty());
  // 0x24 does not contain 0x08, so the lookup gives null instead of raising.
  EXPECT_EQ(options->RapportParNom(u"Eleves"), nullptr);

  // The reports flag given without reports: no name is known.
  test::AttendreException<EListError>([&] { CreerOptionsVerification(0x08)->RapportParNom(u"Eleves"); },
                                      SGenericItemNotFound);
}

TEST(OptionsVerification, ReportsByName) {
  const TableauRapportsVerification rapports{Rapport(u"Eleves"), Rapport(u"Profs")};
  Ref<IOptionsVerification> options = CreerOptionsVerification(0x25, rapports);
  // The reports add their flag to the mask: 0x25 | 0x08 = 0x2D.
  EXPECT_EQ(options->GetOptions(), 0x2D);
  EXPECT_EQ(options->GetRapports(), rapports);
  EXPECT_EQ(options->RapportParNom(u"Profs"), rapports[1].get());
  // Names are compared with their case, so profs does not find Profs.
  test::AttendreException<EListError>([&] { options->RapportParNom(u"profs"); }, SGenericItemNotFound);

  const TableauRapportsVerification doublons{Rapport(u"Eleves"), Rapport(u"Eleves")};
  // A repeated name is refused at creation, before any lookup.
  test::AttendreException<EListError>([&] { CreerOptionsVerification(0, doublons); }, SGenericDuplicateItem);
}

}  // namespace
}  // namespace orv
