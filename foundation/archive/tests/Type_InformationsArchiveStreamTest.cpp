/*
 * Checks the packing of a Unix time into a DOS date, then the archive information record filled
 * from a real file whose modification time is set by hand.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>

#include "foundation/archive/Type_InformationsArchiveStream.h"
#include "platform/rtl/FileStream.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

TEST(InformationsArchiveStream, PackedDosDateOfTheLastWrite) {
  // 2024-03-05 14:07:09 in Paris (UTC+1 in March): 09 rounds down to 08.
  const int64_t t = 1709644029;
  // Seconds are stored in units of two, so 9 becomes 4. The hour is 14 and not 13, which shows
  // that the conversion does not use UTC.
  const int32_t attendu = ((2024 - 1980) << 25) | (3 << 21) | (5 << 16) | (14 << 11) | (7 << 5) | 4;
  EXPECT_EQ(DateHeureDos(t), attendu);
  EXPECT_EQ(DateHeureDos(0), -1);  // 1970: before the DOS epoch

  const test::DossierTemporaire dossier;
  const auto chemin = dossier / "archive";
  {
    // The file is closed at the end of this block, before its time is set.
    TFileStream f(UTF8ToString(chemin.string()), fmCreate);
    f.WriteBuffer("x", 1);
  }
  const timespec temps[2] = {{t, 0}, {t, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, chemin.c_str(), temps, 0), 0);
  TFileStream f(UTF8ToString(chemin.string()), fmOpenRead);
  TypeInformationsArchiveStream info;
  info.SetDerniereModificationForFileStream(f);
  info.SetBaseDirectory(u"C:\\Bases\\");
  EXPECT_TRUE(info.AvecDerniereModification);
  EXPECT_EQ(info.DerniereModification, attendu);
  EXPECT_TRUE(info.AvecBaseDirectory);
  EXPECT_EQ(info.BaseDirectory, u"C:\\Bases\\");
  // A field that was not set keeps its flag false.
  EXPECT_FALSE(info.AvecAttributsExternes);
}

}  // namespace
}  // namespace orv
