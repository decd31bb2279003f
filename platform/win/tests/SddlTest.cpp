/*
 * Checks the reading and writing of security descriptors as SDDL text. LireSddl fills a
 * descriptor, EcrireSddl turns it back into one canonical text, and the round trip also passes
 * through the self-relative binary form. Texts in other spellings must come out canonical, and
 * malformed or oversized ones must be refused with EINVAL.
 */
#include "platform/win/Sddl.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/win/DescripteurAutoRelatif.h"

namespace orv {
namespace {

std::string U8(StringView AS) { return UTF8Encode(AS); }

TEST(Sddl, ThePipeRightsAreTwoEntries) {
  TypeDescripteurSecurite d;
  ASSERT_EQ(LireSddl(u"D:(D;;GA;;;NU)(A;;GA;;;WD)", d), 0);
  EXPECT_EQ(d.EtatDacl, ED_Liste);
  EXPECT_FALSE(d.Proprietaire);
  ASSERT_EQ(d.Aces.size(), 2u);
  EXPECT_EQ(d.Aces[0].Type, ACCESS_DENIED_ACE_TYPE);
  EXPECT_EQ(d.Aces[0].Masque, GENERIC_ALL);
  EXPECT_EQ(SidEnTexteLitteral(d.Aces[0].Sid), u"S-1-5-2");
  EXPECT_EQ(d.Aces[1].Type, ACCESS_ALLOWED_ACE_TYPE);
  EXPECT_EQ(d.Aces[1].Masque, GENERIC_ALL);
  EXPECT_EQ(SidEnTexteLitteral(d.Aces[1].Sid), u"S-1-1-0");
  EXPECT_EQ(EcrireSddl(d), u"D:(D;;GA;;;NU)(A;;GA;;;WD)");
}

TEST(Sddl, AbsentNullAndEmptyListsDiffer) {
  // One descriptor serves all three reads, so each must replace the list state left by the one
  // before. A null list lets everyone in, while an empty one lets nobody in.
  TypeDescripteurSecurite d;
  ASSERT_EQ(LireSddl(u"O:SY", d), 0);
  EXPECT_EQ(d.EtatDacl, ED_Absente);
  ASSERT_EQ(LireSddl(u"D:NO_ACCESS_CONTROL", d), 0);
  EXPECT_EQ(d.EtatDacl, ED_Nulle);
  ASSERT_EQ(LireSddl(u"D:", d), 0);
  EXPECT_EQ(d.EtatDacl, ED_Liste);
  EXPECT_TRUE(d.Aces.empty());
}

// Texts as the writer gives them: read and written back unchanged, and through the binary form too.
TEST(Sddl, CanonicalTextsRoundTrip) {
  // Includes the edges of the format: a mask of 0 and one with all bits set, a SID without
  // sub-authorities (S-1-5), the largest sub-authority, and an authority above 32 bits, written as
  // twelve hex digits.
  const char16_t* textes[] = {
      u"",
      u"D:",
      u"D:NO_ACCESS_CONTROL",
      u"D:PNO_ACCESS_CONTROL",
      u"O:BAG:SYD:PAI(A;OICI;FA;;;BU)(A;;GR;;;S-1-22-1-1000)",
      u"O:S-1-5-21-1004336348-1177238915-682003330-512",
      u"G:S-1-22-2-100D:ARAI(A;ID;0x1200a9;;;AU)(D;IO;GXGW;;;IU)",
      u"D:(A;NP;GAGXGWGR;;;LS)(A;;0x0;;;NS)(A;OICINPIOID;0xffffffff;;;S-1-5)",
      u"O:S-1-0x010000000000-7-4294967295",
  };
  for (const char16_t* texte : textes) {
    SCOPED_TRACE(U8(texte));
    TypeDescripteurSecurite d;
    ASSERT_EQ(LireSddl(texte, d), 0);
    EXPECT_EQ(EcrireSddl(d), texte);
    std::vector<uint8_t> octets;
    ASSERT_EQ(EcrireDescripteurAutoRelatif(d, octets), 0);
    TypeDescripteurSecurite relu;
    ASSERT_EQ(LireDescripteurAutoRelatif(octets, relu), 0);
    EXPECT_EQ(relu, d);
  }
}

TEST(Sddl, OtherSpellingsReadAsTheirCanonicalText) {
  // Canonical means owner before group, P before AI, OI before CI, and a short name where one
  // exists: 268435456 is 0x10000000, hence GA. The authority 4294967296 is 2^32, the first value
  // that needs the hex form.
  const std::pair<const char16_t*, const char16_t*> cas[] = {
      {u"G:SYO:BA", u"O:BAG:SY"},
      {u"D:(A;;GWGX;;;WD)", u"D:(A;;GXGW;;;WD)"},
      {u"D:(A;;0x1F01FF;;;WD)", u"D:(A;;FA;;;WD)"},
      {u"D:(A;;268435456;;;S-1-1-0)", u"D:(A;;GA;;;WD)"},
      {u"D:AIP(A;CIOI;GA;;;S-1-5-32-545)", u"D:PAI(A;OICI;GA;;;BU)"},
      {u"O:S-1-4294967296", u"O:S-1-0x000100000000"},
  };
  for (auto [lu, ecrit] : cas) {
    TypeDescripteurSecurite d;
    ASSERT_EQ(LireSddl(lu, d), 0) << U8(lu);
    EXPECT_EQ(EcrireSddl(d), ecrit) << U8(lu);
  }
}

TEST(Sddl, MalformedTextsAreRefusedWithEinval) {
  // Numbers just past their range are among these: a mask and a sub-authority of 2^32, an
  // authority of 2^48, and a SID with 16 sub-authorities where 15 is the most. Lower-case letters
  // and stray spaces are refused as well.
  const char16_t* textes[] = {
      u"D:(X;;GA;;;WD)",     u"D:(A;;GA;;;XX)",   u"D:(A;;GA;;;WD",       u"D:(A;;;;;WD)",
      u"D:(A;;GA;;;WD;x)",   u"D:(A;;GA;x;;WD)",  u"D:(A;ZZ;GA;;;WD)",    u"D:(A;;GAG;;;WD)",
      u"D:(A;;0x100000000;;;WD)", u"d:(A;;GA;;;WD)", u" D:",             u"D: (A;;GA;;;WD)",
      u"O:BAO:SY",           u"D:D:",             u"D:PP",                u"S:(AU;SA;GA;;;WD)",
      u"D:NO_ACCESS_CONTROL(A;;GA;;;WD)",         u"O:",                  u"O:S-1-5-",
      u"O:S-2-5",            u"O:S-1-5-4294967296", u"O:S-1-0x1000000000000",
      u"O:S-1-1-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16",                  u"X:",
  };
  for (const char16_t* texte : textes) {
    TypeDescripteurSecurite d;
    // Filled in beforehand to show that a refused text leaves the caller's descriptor as it was.
    d.Proprietaire = SidSysteme();
    EXPECT_EQ(LireSddl(texte, d), EINVAL) << U8(texte);
    EXPECT_EQ(d.Proprietaire, SidSysteme()) << U8(texte);
  }
}

TEST(Sddl, AnAccessListOverItsSizeLimitIsRefused) {
  // Each entry for everyone takes 20 bytes; the list has an 8-byte header and at most 65,535 bytes.
  auto texte = [](int AN) {
    String s = u"D:";
    for (int i = 0; i < AN; ++i) s += u"(A;;GR;;;WD)";
    return s;
  };
  TypeDescripteurSecurite d;
  // 8 + 3276 * 20 = 65,528 still fits; one more entry makes 65,548.
  EXPECT_EQ(LireSddl(texte(3276), d), 0);
  EXPECT_EQ(LireSddl(texte(3277), d), EINVAL);
}

}  // namespace
}  // namespace orv
