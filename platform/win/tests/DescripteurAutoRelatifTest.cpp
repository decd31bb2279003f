/*
 * Checks the conversion between TypeDescripteurSecurite and the self-relative binary form of a
 * security descriptor, with SDDL text as the readable side. Two byte tables fix the layout: the
 * writer must produce them and the reader must accept them. The remaining tests damage one table
 * byte by byte, cut it short, or give the writer values that the form cannot hold.
 */
#include "platform/win/DescripteurAutoRelatif.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/win/Sddl.h"

namespace orv {
namespace {

// "D:(A;;GA;;;WD)"
constexpr uint8_t kToutPourTousLesUtilisateurs[] = {
    0x01, 0x00, 0x04, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // revision, controls, owner, group
    0x00, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00,                          // audit list, access list
    0x02, 0x00, 0x1C, 0x00, 0x01, 0x00, 0x00, 0x00,                          // list: revision, size, count
    0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x00, 0x10,                          // allow, size 20, GENERIC_ALL
    0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,  // S-1-1-0
};

// "O:BAG:SYD:P(A;OICI;FA;;;BU)": the access list first, then the owner, then the group.
constexpr uint8_t kProprietaireGroupeEtListe[] = {
    0x01, 0x00, 0x04, 0x90, 0x34, 0x00, 0x00, 0x00, 0x44, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x20, 0x00, 0x01, 0x00, 0x00, 0x00,
    0x00, 0x03, 0x18, 0x00, 0xFF, 0x01, 0x1F, 0x00,
    0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x20, 0x00, 0x00, 0x00, 0x21, 0x02, 0x00, 0x00,  // BU
    0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x20, 0x00, 0x00, 0x00, 0x20, 0x02, 0x00, 0x00,  // BA
    0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x12, 0x00, 0x00, 0x00,                          // SY
};

// Goes from SDDL to bytes through the structure. A failing step is recorded and the function still
// returns what it has, so the caller's comparison fails too.
std::vector<uint8_t> OctetsDescripteurAutoRelatif(StringView ASddl) {
  TypeDescripteurSecurite d;
  EXPECT_EQ(LireSddl(ASddl, d), 0);
  std::vector<uint8_t> octets;
  EXPECT_EQ(EcrireDescripteurAutoRelatif(d, octets), 0);
  return octets;
}

std::vector<uint8_t> Vecteur(std::span<const uint8_t> AO) { return {AO.begin(), AO.end()}; }

TEST(DescripteurAutoRelatif, BytesAsWindowsLaysThemOut) {
  EXPECT_EQ(OctetsDescripteurAutoRelatif(u"D:(A;;GA;;;WD)"), Vecteur(kToutPourTousLesUtilisateurs));
  EXPECT_EQ(OctetsDescripteurAutoRelatif(u"O:BAG:SYD:P(A;OICI;FA;;;BU)"), Vecteur(kProprietaireGroupeEtListe));
  // A null list is present without an offset; an absent one is not present.
  std::vector<uint8_t> nulle(20, 0);
  nulle[0] = 1;
  nulle[2] = 0x04;
  nulle[3] = 0x80;
  EXPECT_EQ(OctetsDescripteurAutoRelatif(u"D:NO_ACCESS_CONTROL"), nulle);
  nulle[2] = 0;
  EXPECT_EQ(OctetsDescripteurAutoRelatif(u""), nulle);
}

TEST(DescripteurAutoRelatif, ReadsBackWhatItWrote) {
  TypeDescripteurSecurite d;
  // The input is the table, not the writer's output, so a mistake shared by writer and reader
  // cannot cancel out here.
  ASSERT_EQ(LireDescripteurAutoRelatif(kProprietaireGroupeEtListe, d), 0);
  EXPECT_EQ(EcrireSddl(d), u"O:BAG:SYD:P(A;OICI;FA;;;BU)");
}

TEST(DescripteurAutoRelatif, DamagedBytesAreRefused) {
  // The table is 48 bytes long: the access list starts at 20 and takes 28. A list size of 0x1D
  // (29) therefore overruns by one byte, and an offset of 0x30 (48) points just past the end. The
  // entry needs 8 bytes plus a 12-byte SID, so 0x13 (19) is one too few.
  auto avec = [](size_t APos, uint8_t AValeur) {
    std::vector<uint8_t> o = Vecteur(kToutPourTousLesUtilisateurs);
    o[APos] = AValeur;
    return o;
  };
  const std::pair<const char*, std::vector<uint8_t>> cas[] = {
      {"descriptor revision", avec(0, 2)},
      {"not self-relative", avec(3, 0x00)},
      {"audit list present", avec(2, 0x14)},
      {"unknown control", avec(2, 0x0C)},
      {"list offset in the header", avec(16, 0x04)},
      {"list offset past the end", avec(16, 0x30)},
      {"list revision", avec(20, 3)},
      {"list size past the end", avec(22, 0x1D)},
      {"more entries than the list holds", avec(24, 2)},
      {"audit entry type", avec(28, 2)},
      {"unknown entry flag", avec(29, 0x40)},
      {"entry shorter than its SID", avec(30, 0x13)},
      {"SID revision", avec(36, 2)},
      {"16 sub-authorities", avec(37, 16)},
      {"owner offset past the end", avec(4, 0x40)},
  };
  for (const auto& [raison, octets] : cas) {
    TypeDescripteurSecurite d;
    EXPECT_EQ(LireDescripteurAutoRelatif(octets, d), EINVAL) << raison;
  }
  // Every proper prefix, from 0 to 47 bytes, must be refused without reading beyond the span.
  for (size_t n = 0; n < sizeof kToutPourTousLesUtilisateurs; ++n) {
    TypeDescripteurSecurite d;
    EXPECT_EQ(LireDescripteurAutoRelatif(std::span(kToutPourTousLesUtilisateurs, n), d), EINVAL) << n;
  }
}

// Each fault is put right before the next is introduced, so each refusal has one cause.
TEST(DescripteurAutoRelatif, ValuesTheFormCannotHoldAreNotWritten) {
  TypeDescripteurSecurite d;
  d.EtatDacl = ED_Liste;
  d.Aces.push_back({2, 0, GENERIC_ALL, SidMonde()});
  std::vector<uint8_t> octets;
  EXPECT_EQ(EcrireDescripteurAutoRelatif(d, octets), EINVAL);
  d.Aces[0].Type = ACCESS_ALLOWED_ACE_TYPE;
  // A SID holds at most 15 sub-authorities.
  d.Aces[0].Sid.SousAutorites.assign(16, 0);
  EXPECT_EQ(EcrireDescripteurAutoRelatif(d, octets), EINVAL);
  d.Aces[0].Sid = SidMonde();
  // The list size is a 16-bit field. With 20 bytes per entry and an 8-byte header, 3276 entries
  // take 65528 bytes and fit, while 3277 take 65548 and do not.
  d.Aces.resize(3277, d.Aces[0]);
  EXPECT_EQ(EcrireDescripteurAutoRelatif(d, octets), EINVAL);
  EXPECT_TRUE(octets.empty());
}

}  // namespace
}  // namespace orv
