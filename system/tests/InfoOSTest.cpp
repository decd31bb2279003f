/*
 * Runs the capability probe and checks the restriction flags it leaves on Linux, then the one-line
 * system description and the helpers that turn numeric codes into names. The flags sit in one
 * process-wide record that callers can also write to, so what one test sets is still there for the
 * next.
 */
#include "system/windows/InfoOS.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include "system/windows/CapacitesSysteme.h"

namespace orv {
namespace {

TEST(CapacitesSysteme, OnLinuxOnlyTheFacilitiesWithoutCounterpartAreMarked) {
  // Raised before the first probe because it has to survive both: the probe may set its own flags
  // but must not reset the whole record.
  RestrictionsApiWindows().SpellCheckerFactoryErreurCOM = true;  // set by the spell checker's start-up
  DetecterCapacitesSysteme();
  const TypeRestrictionsApiWindows& r = RestrictionsApiWindows();
  EXPECT_TRUE(r.Definies);
  EXPECT_TRUE(r.ServicesSansConsole);
  EXPECT_TRUE(r.SansMasterkeyDPAPI);
  EXPECT_FALSE(r.UrlEscapeAnsi);
  EXPECT_FALSE(r.WinhttpSansSupportTls1_3);
  EXPECT_FALSE(r.SansSupportPseudoHandlesBCrypt);
  EXPECT_FALSE(r.SansSupportChaCha20);
  EXPECT_TRUE(r.InformationsComplementairesUserAgent.empty());
  // A second probe changes nothing.
  DetecterCapacitesSysteme();
  EXPECT_TRUE(RestrictionsApiWindows().SpellCheckerFactoryErreurCOM);
}

TEST(InfoOS, DescriptionOfANativeSystemHasNoRestrictionsPart) {
  DetecterCapacitesSysteme();
  const String d = DescriptionOS();
  // With a start position of 0, rfind can match only at index 0, which makes this a prefix test.
  EXPECT_EQ(d.rfind(u"Version=", 0), 0u) << UTF8Encode(d);
  EXPECT_NE(d.find(u";Type=VER_NT_WORKSTATION;ArchitectureProcesseur="), String::npos);
  EXPECT_EQ(d.find(u"RestrictionsApiWindows"), String::npos);
  utsname u{};
  uname(&u);
  if (std::string(u.machine) == "x86_64") {
    EXPECT_EQ(InfosOS().ProcesseurArchitecture, u"PROCESSOR_ARCHITECTURE_AMD64");
  }
  // Only the first two characters of the kernel release are compared, so "6.8.0" asks for a
  // version starting with "6.".
  EXPECT_EQ(InfosOS().Version.rfind(UTF8ToString(std::string(u.release).substr(0, 2)), 0), 0u);

  // Works on a copy, so the added text does not reach later readers of the system information.
  TypeInfoOS avecRestrictions = InfosOS();
  avecRestrictions.InformationsComplementaires = u"WINE";
  EXPECT_EQ(avecRestrictions.EnChaine(), d + u";RestrictionsApiWindows=WINE");
}

TEST(InfoOS, UnnamedTypesAndArchitecturesAreEightHexDigits) {
  EXPECT_EQ(TexteTypeProduit(4), u"00000004");
  EXPECT_EQ(TexteTypeProduit(3), u"VER_NT_SERVER");
  EXPECT_EQ(TexteArchitectureProcesseur(0), u"PROCESSOR_ARCHITECTURE_INTEL");
  EXPECT_EQ(TexteArchitectureProcesseur(6), u"PROCESSOR_ARCHITECTURE_IA64");
  // 12 has no name here and comes out as 0xC padded to eight upper-case digits.
  EXPECT_EQ(TexteArchitectureProcesseur(12), u"0000000C");
}

}  // namespace
}  // namespace orv
