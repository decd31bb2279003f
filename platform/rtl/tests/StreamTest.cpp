/*
 * Exercises memory, file and descriptor streams through the same reading, writing and seeking
 * calls. Suite supplies numbered bytes, so a value read back also tells which position it came
 * from. Read may return fewer bytes than asked, whereas ReadBuffer raises when it cannot deliver
 * them all. The file tests share a fixture with a temporary folder, and several depend on which
 * streams are still open at a given moment.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/Stream.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

// Bytes 1, 2, 3 and so on, wrapping to 0 after 255: in Suite(300) the byte at index 255 is 0.
TBytes Suite(size_t AN) {
  TBytes b(AN);
  std::iota(b.begin(), b.end(), uint8_t(1));
  return b;
}

TEST(MemoryStream, ReservedCapacityTakesAMebibyteWithoutReallocation) {
  constexpr int64_t kMio = 1 << 20;
  TMemoryStream flux;
  flux.AjusterCapacite(kMio);
  const uint8_t* memoire = flux.Memory();
  const TBytes bloc = Suite(1000);
  // 1 MiB is 1048 blocks of 1000 bytes plus 576, so the last write is cut to land exactly on the
  // reserved capacity. One byte more could force a reallocation.
  for (int64_t ecrit = 0; ecrit < kMio;)
    ecrit += flux.Write(bloc.data(), std::min<int64_t>(1000, kMio - ecrit));
  EXPECT_EQ(flux.Memory(), memoire);
  EXPECT_EQ(flux.Size(), kMio);
  EXPECT_EQ(flux.Capacity(), kMio);
  flux.AjusterCapacite(10);  // never shrinks
  EXPECT_EQ(flux.Memory(), memoire);
}

TEST(MemoryStream, ReadsStopAtTheEndAndReadBufferRaises) {
  TBytesStream flux(Suite(10));
  uint8_t tampon[16] = {};
  flux.SetPosition(6);
  // From position 6 of 10, four bytes remain and the first of them is 7. A short read is not an
  // error, and at the end the count is 0.
  EXPECT_EQ(flux.Read(tampon, 16), 4);
  EXPECT_EQ(tampon[0], 7);
  EXPECT_EQ(flux.Read(tampon, 16), 0);
  EXPECT_EQ(flux.Read(tampon, -1), 0);

  flux.SetPosition(8);
  try {
    flux.ReadBuffer(tampon, 3);
    FAIL() << "ReadBuffer past the end";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), u"Erreur de lecture du flux");
  }
  // A negative count raises here, while Read above merely returns 0 for it.
  EXPECT_THROW(flux.ReadBuffer(tampon, -1), EReadError);
  // The position is set again so that this check does not depend on where the failed reads left
  // it. Exactly two bytes remain from 8.
  flux.SetPosition(8);
  EXPECT_NO_THROW(flux.ReadBuffer(tampon, 2));
}

TEST(MemoryStream, SeekingAndSizing) {
  TMemoryStream flux;
  const TBytes octets = Suite(4);
  flux.WriteBuffer(octets.data(), 4);

  // Before 0 is refused and the position stays.
  EXPECT_THROW(flux.Seek(-5, soCurrent), EStreamError);
  EXPECT_THROW(flux.Seek(-1, soBeginning), EStreamError);
  EXPECT_EQ(flux.Position(), 4);
  EXPECT_EQ(flux.Seek(-1, soEnd), 3);

  // Writing beyond the end leaves zeros in the gap.
  flux.Seek(2, soEnd);
  // The write happens at 4 + 2 = 6, so positions 4 and 5 form the gap and the size becomes 7.
  flux.WriteBuffer(octets.data(), 1);
  EXPECT_EQ(TBytes(flux.Memory(), flux.Memory() + flux.Size()), (TBytes{1, 2, 3, 4, 0, 0, 1}));

  // Shrinking pulls the position back; growing again reads zeros, not the
  // bytes that were cut off.
  flux.SetSize(2);
  EXPECT_EQ(flux.Position(), 2);
  flux.SetSize(4);
  EXPECT_EQ(TBytes(flux.Memory(), flux.Memory() + 4), (TBytes{1, 2, 0, 0}));
  EXPECT_THROW(flux.SetSize(-1), EStreamError);

  flux.Clear();
  EXPECT_EQ(flux.Size(), 0);
  EXPECT_EQ(flux.Position(), 0);
  EXPECT_EQ(flux.Memory(), nullptr);
}

// Filled at once, the content is what the filler wrote, whatever was there before; a filler that
// raises leaves the stream empty, not holding bytes nobody wrote.
TEST(MemoryStream, FilledAtOnceHoldsExactlyWhatWasWritten) {
  TMemoryStream flux;
  const TBytes avant = Suite(8);
  flux.WriteBuffer(avant.data(), 8);
  // Three bytes replace the eight already there. The size must drop to 3 and the position go back
  // to 0, ready for reading.
  flux.Remplir(3, [](uint8_t* AOctets) {
    for (uint8_t i = 0; i < 3; ++i) AOctets[i] = uint8_t(20 + i);
  });
  EXPECT_EQ(flux.Position(), 0);
  EXPECT_EQ(TBytes(flux.Memory(), flux.Memory() + flux.Size()), (TBytes{20, 21, 22}));

  const TBytes grand = Suite(100);
  flux.Remplir(100, [&](uint8_t* AOctets) { std::copy(grand.begin(), grand.end(), AOctets); });
  EXPECT_EQ(TBytes(flux.Memory(), flux.Memory() + flux.Size()), grand);

  TBytesStream court(Suite(10));
  // The filler asks a 10-byte stream for 50 and raises midway. Its exception must reach the
  // caller, with the stream already emptied.
  EXPECT_THROW(flux.Remplir(50, [&](uint8_t* AOctets) { court.ReadBuffer(AOctets, 50); }), EReadError);
  EXPECT_EQ(flux.Size(), 0);
  EXPECT_EQ(flux.Position(), 0);
  EXPECT_THROW(flux.Remplir(-1, [](uint8_t*) {}), EStreamError);
}

TEST(MemoryStream, GrowthIsAmortised) {
  TMemoryStream flux;
  int reallocations = 0;
  const uint8_t* memoire = nullptr;
  for (int i = 0; i < 1'000'000; ++i) {
    flux.Write(&i, sizeof i);
    // A changed address reveals a reallocation, and the first allocation counts as one. The loop
    // writes about 4 MB in 4-byte pieces: growing by a fixed small step would exceed the bound,
    // growing by doubling stays below it.
    if (flux.Memory() != memoire) ++reallocations, memoire = flux.Memory();
  }
  EXPECT_LT(reallocations, 30);
}

TEST(Stream, CopyFrom) {
  TBytesStream source(Suite(10));
  TBytesStream cible;

  source.SetPosition(7);
  EXPECT_EQ(cible.CopyFrom(source, 0), 10);  // 0: the whole source, from its beginning
  EXPECT_EQ(cible.Bytes(), Suite(10));

  source.SetPosition(7);
  // From position 7 the bytes 8 and 9 are copied, leaving the source at 9 with a single byte, too
  // few for the next request of 2.
  EXPECT_EQ(cible.CopyFrom(source, 2), 2);  // from the source's position
  EXPECT_EQ(cible.Bytes().back(), 9);
  EXPECT_THROW(cible.CopyFrom(source, 2), EReadError);  // one byte left
}

class FichierTest : public ::testing::Test {
protected:
  String Chemin(const char* ANom) const { return FTemporaire.Sous(ANom); }

  // Must stay declared before FDossier, whose initialiser calls it: members are initialised in
  // declaration order.
  test::DossierTemporaire FTemporaire;
  const std::filesystem::path FDossier = FTemporaire.Chemin();
};

TEST_F(FichierTest, MemoryStreamSavesAndLoadsFiles) {
  TBytesStream ecrit(Suite(300));
  ecrit.SaveToFile(Chemin("données.bin"));

  TMemoryStream lu;
  lu.LoadFromFile(Chemin("données.bin"));
  EXPECT_EQ(TBytes(lu.Memory(), lu.Memory() + lu.Size()), Suite(300));
  EXPECT_EQ(lu.Position(), 0);
}

TEST_F(FichierTest, FileStreamReadsWritesSeeksAndSizes) {
  const String chemin = Chemin("f.bin");
  {
    TFileStream f(chemin, fmCreate);
    // The descriptor carries close-on-exec, so programs started by this process do not inherit the
    // open file.
    EXPECT_TRUE(fcntl(f.Handle(), F_GETFD) & FD_CLOEXEC);
    const TBytes octets = Suite(10);
    f.WriteBuffer(octets.data(), 10);
    EXPECT_EQ(f.Size(), 10);
    EXPECT_EQ(f.Position(), 10);
    // Truncating below the current position, 10, brings it back to the new end.
    f.SetSize(4);
    EXPECT_EQ(f.Position(), 4);
    EXPECT_THROW(f.Seek(-1, soBeginning), EStreamError);
  }
  TFileStream f(chemin, fmOpenRead);
  uint8_t tampon[8];
  EXPECT_EQ(f.Read(tampon, 8), 4);
  EXPECT_THROW(f.ReadBuffer(tampon, 1), EReadError);
  EXPECT_THROW(f.WriteBuffer(tampon, 1), EWriteError);  // opened for reading only
  {
    // The reader f is still open on the same file. It was opened without a share flag, so it does
    // not stop this create.
    TFileStream g(chemin, fmCreate);  // empties an existing file
    EXPECT_EQ(g.Size(), 0);
  }
}

TEST_F(FichierTest, ShareFlagsLockBetweenOpens) {
  const String chemin = Chemin("partage.bin");
  // The temporary stream is closed at the end of the statement, so it holds no lock when the cases
  // start.
  TFileStream(chemin, fmCreate).WriteBuffer("abc", 3);
  struct Cas {
    uint16_t premier, second;
    bool refuse;
  } cas[] = {
      {fmOpenReadWrite | fmShareExclusive, fmOpenRead | fmShareExclusive, true},
      {fmOpenRead | fmShareDenyWrite, fmOpenRead | fmShareDenyWrite, false},
      {fmOpenRead | fmShareDenyWrite, fmOpenReadWrite | fmShareExclusive, true},
      {fmOpenRead | fmShareDenyRead, fmOpenRead | fmShareDenyWrite, true},
      {fmOpenRead | fmShareDenyNone, fmOpenRead | fmShareExclusive, false},
      {fmOpenRead, fmOpenRead | fmShareExclusive, false},
  };
  for (const auto& c : cas) {
    // Stays open while the second open is tried, and is closed at the end of each turn so that its
    // lock does not reach the next case. Two readers that deny writing can coexist, while
    // fmShareDenyRead refuses even another reader.
    TFileStream premier(chemin, c.premier);
    if (c.refuse) {
      try {
        TFileStream second(chemin, c.second);
        ADD_FAILURE() << std::hex << c.premier << " then " << c.second;
      } catch (const EFOpenError& e) {
        EXPECT_NE(e.Message().find(u"Impossible d'ouvrir le fichier " + chemin + u" : "),
                  String::npos);
      }
    } else {
      EXPECT_NO_THROW((TFileStream{chemin, c.second})) << std::hex << c.premier << " " << c.second;
    }
  }
  // A locked file is not emptied by a create that is refused.
  TFileStream premier(chemin, fmOpenRead | fmShareExclusive);
  EXPECT_THROW((TFileStream{chemin, fmCreate | fmShareExclusive}), EFCreateError);
  EXPECT_EQ(std::filesystem::file_size(FDossier / "partage.bin"), 3u);
}

TEST_F(FichierTest, OpenFailuresNameTheFileAndTheReason) {
  struct Cas {
    const char* nom;
    uint16_t mode;
    const char16_t* debut;
  } cas[] = {
      {"absent.bin", fmOpenRead, u"Impossible d'ouvrir le fichier "},
      {"absent/f.bin", fmCreate, u"Impossible de créer le fichier "},
      {"", fmOpenRead, u"Impossible d'ouvrir le fichier "},  // the folder itself
  };
  for (const auto& c : cas) {
    const String chemin = Chemin(c.nom);
    try {
      TFileStream f(chemin, c.mode);
      ADD_FAILURE() << c.nom;
    } catch (const EStreamError& e) {
      // A failed create has its own exception class. Both kinds are caught through EStreamError,
      // so the cast tells them apart.
      EXPECT_EQ(dynamic_cast<const EFCreateError*>(&e) != nullptr, c.mode == fmCreate);
      const String attendu = c.debut + chemin + u" : ";
      EXPECT_EQ(e.Message().substr(0, attendu.size()), attendu);
      EXPECT_GT(e.Message().size(), attendu.size()) << e.what();  // the system's reason
    }
  }
}

TEST(HandleStream, ReadsADescriptorItDoesNotOwn) {
  int tube[2];
  ASSERT_EQ(pipe(tube), 0);
  ASSERT_EQ(write(tube[1], "xyz", 3), 3);
  // With the writing end closed, a Read that goes on after the three bytes meets the end of the
  // data instead of waiting for more.
  close(tube[1]);
  {
    THandleStream flux(tube[0]);
    char tampon[8];
    EXPECT_EQ(flux.Read(tampon, 8), 3);
    EXPECT_THROW(flux.Position(), EStreamError);  // a pipe has no position
  }
  // F_GETFD gives -1 on a closed descriptor, so 0 shows that destroying the stream left it open.
  EXPECT_EQ(fcntl(tube[0], F_GETFD), 0);  // still open
  close(tube[0]);
}

}  // namespace
}  // namespace orv
