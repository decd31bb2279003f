/*
 * Checks the digests of texts, byte arrays and streams against known vectors and against the
 * md5sum program. The text, byte and stream functions must agree on the same content, and hashing
 * a stream must not move its position.
 */
#include "system/crypto/Hachage.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/Stream.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

std::string Hexa(const TBytes& AB) {
  static const char kHex[] = "0123456789abcdef";
  std::string s;
  for (uint8_t o : AB) {
    // High half first, so 0xBA gives "ba", in lower case like the expected digests.
    s += kHex[o >> 4];
    s += kHex[o & 0xF];
  }
  return s;
}

TEST(Hachage, StandardVectors) {
  struct {
    uint64_t algorithme;
    const char16_t* texte;
    const char* empreinte;
  } cas[] = {
      {BCRYPT_SHA256_ALG_HANDLE, u"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {BCRYPT_SHA256_ALG_HANDLE, u"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {BCRYPT_MD5_ALG_HANDLE, u"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {BCRYPT_SHA1_ALG_HANDLE, u"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {BCRYPT_SHA384_ALG_HANDLE, u"abc",
       "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
      {BCRYPT_SHA512_ALG_HANDLE, u"abc",
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd"
       "454d4423643ce80e2a9ac94fa54ca49f"},
      // Texts are hashed as their UTF-8 bytes.
      {BCRYPT_MD5_ALG_HANDLE, u"é", "66ddcd97cfdeabb2f6fb8a999b4bc76f"},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(Hexa(HacherChaine(c.algorithme, c.texte)), c.empreinte) << c.algorithme;
    // Two hexadecimal digits stand for one byte: the 32 digits of an MD5 digest mean 16 bytes.
    EXPECT_EQ(TailleEmpreinte(c.algorithme) * 2, static_cast<int>(std::strlen(c.empreinte)));
  }
  EXPECT_EQ(Hexa(CalculerSha256Chaine(u"")), cas[0].empreinte);
  EXPECT_EQ(CalculerMd5Chaine(u"abc"), CalculerMd5(TBytes{0x61, 0x62, 0x63}));
  EXPECT_EQ(CalculerSha256(TBytes{0x61, 0x62, 0x63}), CalculerSha256Chaine(u"abc"));
  EXPECT_TRUE(EmpreintesEgales(CalculerMd5Chaine(u"x"), CalculerMd5Chaine(u"x")));
  // Digests of different lengths, here 16 and 32 bytes, compare as unequal.
  EXPECT_FALSE(EmpreintesEgales(CalculerMd5Chaine(u"x"), CalculerSha256Chaine(u"x")));
}

TEST(Hachage, UnknownAlgorithmIsRefused) {
  try {
    HacherChaine(0x71, u"abc");
    // Reached only if no exception was raised; without it the test would pass silently.
    ADD_FAILURE() << "accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Le pseudo-handle cryptographique 71 n'est pas géré sur ce système");
  }
}

// md5sum's answer for a file, run with an argument vector.
std::string Md5sum(const std::string& AFichier) {
  int tube[2];
  if (pipe(tube) != 0) return {};
  pid_t p = fork();
  if (p == 0) {
    dup2(tube[1], 1);
    close(tube[0]);
    execlp("md5sum", "md5sum", AFichier.c_str(), static_cast<char*>(nullptr));
    // Reached only when md5sum can't be started. The output is then empty and the caller's
    // comparison fails.
    _exit(127);
  }
  // The parent must close its own copy of the write end, or the read loop would never see the end
  // of the data.
  close(tube[1]);
  std::string sortie;
  char tampon[256];
  ssize_t n;
  while ((n = read(tube[0], tampon, sizeof tampon)) > 0) sortie.append(tampon, static_cast<size_t>(n));
  close(tube[0]);
  // Waiting comes after reading, as a child blocked on a full pipe would never finish.
  waitpid(p, nullptr, 0);
  return sortie.substr(0, sortie.find(' '));
}

TEST(Hachage, AFileStreamIsHashedWholeAndKeepsItsPosition) {
  test::DossierTemporaire dossier;
  const std::string fichier = (dossier.Chemin() / "donnees.bin").string();
  {
    // The inner block closes the file, so all its bytes are written before the stream opens it.
    std::ofstream f(fichier, std::ios::binary);
    // The term i / 256 shifts each block of 256 bytes, so neighbouring blocks differ and a skipped
    // or repeated one would change the digest.
    for (int i = 0; i < 40000; ++i) f.put(static_cast<char>(i * 7 + i / 256));
  }
  TFileStream flux(UTF8ToString(fichier), fmOpenRead);
  // Starting in the middle shows that the whole file is hashed, not just the rest.
  flux.SetPosition(12345);
  EXPECT_EQ(Hexa(CalculerMd5Flux(flux)), Md5sum(fichier));
  EXPECT_EQ(flux.Position(), 12345);

  TBytesStream memoire(TBytes{0x61, 0x62, 0x63});
  memoire.SetPosition(2);
  EXPECT_EQ(CalculerSha256Flux(memoire), CalculerSha256Chaine(u"abc"));
  EXPECT_EQ(memoire.Position(), 2);
}

}  // namespace
}  // namespace orv
