/*
 * Checks how a security descriptor becomes a POSIX owner, group, mode and named entries, and how
 * such a policy is put on a file. The first tests need no files: SDDL text goes through LireSddl,
 * and the descriptor then goes with two group ids to PolitiquePosixDepuisDescripteur. The fixture
 * tests build policies by hand, apply them to a file in a temporary directory and read the result
 * back as ACL text or with stat.
 */
#include "platform/win/PolitiquePosix.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/win/AclPosix.h"
#include "platform/win/Sddl.h"
#include "platform/win/tests/SortieGetfacl.h"

namespace orv {
namespace {

// BU stands for group 500 and BA for group 27 in the cases below.
constexpr TypeGroupesProduit kGroupes{500u, 27u};

struct CasPolitique {
  const char16_t* Sddl;
  std::optional<uint32_t> Proprietaire;
  std::optional<uint32_t> Groupe;
  uint32_t Mode;
  std::vector<TypeEntreeAclPosix> Entrees;
};

TEST(PolitiquePosix, WhatDescriptorsStandFor) {
  // A POSIX group entry that matches shuts out "other", so a named group must carry what everyone
  // gets as well. With write denied to group 100 and all allowed to everyone, group 100 ends with
  // 5 (r-x) while the mode stays 0777.
  const CasPolitique cas[] = {
      {u"D:NO_ACCESS_CONTROL", {}, {}, 0777, {}},
      {u"O:S-1-22-1-1000", 1000u, {}, 0700, {}},
      {u"D:", {}, {}, 0, {}},
      // Network logons do not reach local objects: the pipe rights give every local user all.
      {u"D:(D;;GA;;;NU)(A;;GA;;;WD)", {}, {}, 0777, {}},
      {u"O:S-1-22-1-1000G:S-1-22-2-100D:(A;;FA;;;S-1-22-1-1000)(A;;GR;;;S-1-22-2-100)", 1000u, 100u, 0740, {}},
      {u"O:SYD:(A;;GA;;;SY)(A;;GA;;;BA)(A;;0x1;;;BU)", 0u, {}, 0700, {{true, 27, 7}, {true, 500, 4}}},
      {u"D:(A;;GA;;;LS)(A;;GXGR;;;S-1-22-1-7)", {}, {}, 0, {{false, 0, 7}, {false, 7, 5}}},
      // The first entry that mentions a right decides it.
      {u"D:(D;;GW;;;S-1-22-2-100)(A;;GA;;;WD)", {}, {}, 0777, {{true, 100, 5}}},
      {u"D:(A;;GA;;;WD)(D;;GW;;;S-1-22-2-100)", {}, {}, 0777, {{true, 100, 7}}},
      {u"O:BAG:BUD:(D;;GA;;;BU)(A;;GA;;;AU)", 0u, 500u, 0707, {}},
      // Inherit-only entries do not apply to the object; unknown accounts name nobody.
      {u"D:(A;IO;GA;;;WD)(A;;GA;;;S-1-5-21-1-2-3-1001)", {}, {}, 0, {}},
  };
  for (const CasPolitique& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Sddl));
    TypeDescripteurSecurite d;
    ASSERT_EQ(LireSddl(c.Sddl, d), 0);
    TypePolitiquePosix p;
    ASSERT_EQ(PolitiquePosixDepuisDescripteur(d, kGroupes, p), 0);
    EXPECT_EQ(p.Proprietaire, c.Proprietaire);
    EXPECT_EQ(p.Groupe, c.Groupe);
    EXPECT_EQ(p.Mode, c.Mode) << std::oct << p.Mode;
    EXPECT_EQ(p.Entrees, c.Entrees);
  }
}

TEST(PolitiquePosix, OwnersAndGroupsThatAreNoLocalAccountAreRefused) {
  // The second and third texts swap the two kinds of id: a group SID as owner, a user SID as
  // group. G:BU fails only because no group ids are passed here; with kGroupes it gives group 500.
  for (const char16_t* sddl : {u"O:WD", u"O:S-1-22-2-100", u"G:S-1-22-1-100", u"G:BU"}) {
    TypeDescripteurSecurite d;
    ASSERT_EQ(LireSddl(sddl, d), 0);
    TypePolitiquePosix p;
    EXPECT_EQ(PolitiquePosixDepuisDescripteur(d, {}, p), EINVAL) << UTF8Encode(sddl);
  }
}

class AclPosixTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char modele[] = "/tmp/orv-acl-XXXXXX";
    ASSERT_NE(mkdtemp(modele), nullptr);
    FDossier = modele;
    FFichier = FDossier + "/cle";
    std::ofstream(FFichier) << "x";
  }
  void TearDown() override { std::filesystem::remove_all(FDossier); }

  std::string FDossier;
  std::string FFichier;
};

TEST_F(AclPosixTest, APolicyReplacesTheRightsOfTheFile) {
  TypePolitiquePosix p;
  p.Mode = 0640;
  // The mask is the union of the group class: r-- for user 65534 and the owning group, rw- for
  // group 100, hence rw-. The owning group still keeps the r-- of mode 0640.
  p.Entrees = {{false, 65534, 4}, {true, 100, 6}};
  ASSERT_EQ(AppliquerPolitiquePosix(FFichier, p), 0);
  EXPECT_EQ(test::SortieGetfacl(FFichier),
            "user::rw-\nuser:65534:r--\ngroup::r--\ngroup:100:rw-\nmask::rw-\nother::---\n\n");
  // Without named entries the earlier ones go and only the mode is left.
  p.Mode = 0600;
  p.Entrees.clear();
  ASSERT_EQ(AppliquerPolitiquePosix(FFichier, p), 0);
  EXPECT_EQ(test::SortieGetfacl(FFichier), "user::rw-\ngroup::---\nother::---\n\n");
}

TEST_F(AclPosixTest, OwnerAndGroupAreSetAndLinksAreNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "changing the owner needs root";
  TypePolitiquePosix p;
  p.Proprietaire = 65534;
  p.Groupe = 100;
  p.Mode = 0660;
  ASSERT_EQ(AppliquerPolitiquePosix(FFichier, p), 0);
  struct stat etat{};
  ASSERT_EQ(stat(FFichier.c_str(), &etat), 0);
  EXPECT_EQ(etat.st_uid, 65534u);
  EXPECT_EQ(etat.st_gid, 100u);
  EXPECT_EQ(etat.st_mode & 07777, 0660u);

  const std::string lien = FDossier + "/lien";
  ASSERT_EQ(symlink(FFichier.c_str(), lien.c_str()), 0);
  // A mode unlike the one on the file, so that a followed link would show in the stat below.
  p.Mode = 0666;
  EXPECT_EQ(AppliquerPolitiquePosix(lien, p), ELOOP);
  ASSERT_EQ(stat(FFichier.c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 07777, 0660u);
}

}  // namespace
}  // namespace orv
