#include "comm/channels/TramesCanal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/win/CleRegistre.h"
#include "system/windows/OutilsSysteme.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/PicAllocation.h"

namespace orv {
namespace {

TBytes EnTete(uint64_t ALongueur) {
  TBytes octets(std::begin(kSignatureTrame), std::end(kSignatureTrame));
  for (size_t i = 0; i < 8; ++i) octets.push_back(static_cast<uint8_t>(ALongueur >> (8 * i)));
  return octets;
}

TBytes TrameTramesCanal(TBytes APayload) {
  EncapsulerMessage(APayload);
  return APayload;
}

TTamponReception Recus(const TBytes& AOctets) { return TTamponReception(TBytes(AOctets)); }

TEST(TramesCanal, CinqOctetsDonnentLEnTeteAttendu) {
  constexpr uint8_t attendu[] = {0xA0, 0x4B, 0x65, 0x72, 0x62, 0x4E, 0x65, 0x74, 0x02, 0x07, 0xD8,
                                 0x7B, 0x02, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05};
  EXPECT_EQ(TrameTramesCanal({1, 2, 3, 4, 5}), TBytes(std::begin(attendu), std::end(attendu)));
}

TEST(TramesCanal, DeuxTramesDansUnTamponDonnentDeuxMessagesDansLOrdre) {
  TBytes octets = TrameTramesCanal({1, 2, 3});
  const TBytes seconde = TrameTramesCanal({4});
  octets.insert(octets.end(), seconde.begin(), seconde.end());
  TTamponReception tampon = Recus(octets);
  uint32_t taille = 999;
  TBytes message;
  bool incorrect = true;
  ASSERT_TRUE(ExtraireMessage(tampon, taille, message, incorrect, kTailleMaxTrameParDefaut));
  EXPECT_EQ(message, (TBytes{1, 2, 3}));
  EXPECT_EQ(taille, kTailleLectureCanal);
  ASSERT_TRUE(ExtraireMessage(tampon, taille, message, incorrect, kTailleMaxTrameParDefaut));
  EXPECT_EQ(message, (TBytes{4}));
  EXPECT_FALSE(ExtraireMessage(tampon, taille, message, incorrect, kTailleMaxTrameParDefaut));
  EXPECT_FALSE(incorrect);
  EXPECT_TRUE(tampon.EstVide());
}

TEST(TramesCanal, TrameIncompleteDemandeLesOctetsManquantsArrondisA16KioSansDepasserLesOctetsRecus) {
  struct Cas {
    size_t Payload, Recus;
    uint32_t TailleAttendue;
  };
  // 16 bytes or fewer never suffice: the size stays as it was (7 here). A buffer holding exactly the
  // bytes received has no room left: the read asks for the bytes missing, at most as many as were
  // received (one step at least).
  for (const Cas& c : {Cas{40000, 16, 7}, Cas{40000, 10, 7}, Cas{40000, 20010, 32768}, Cas{40000, 16384, 16384},
                       Cas{16384, 17, 16384}, Cas{16369, 17, 16384}, Cas{0, 16, 7}, Cas{40000, 18, 16384},
                       Cas{kTailleMaxTrameParDefaut, 18, 16384}, Cas{kTailleMaxTrameParDefaut, 100000, 114688}}) {
    TBytes octets = EnTete(uint64_t{c.Payload} * kMultiplicateurLongueurTrame);
    octets.resize(c.Recus, 0x5A);
    TTamponReception tampon = Recus(octets);
    uint32_t taille = 7;
    TBytes message;
    bool incorrect = false;
    EXPECT_FALSE(ExtraireMessage(tampon, taille, message, incorrect, kTailleMaxTrameParDefaut));
    EXPECT_FALSE(incorrect);
    EXPECT_EQ(taille, c.TailleAttendue) << c.Payload << " " << c.Recus;
    EXPECT_EQ(tampon.Taille(), c.Recus);
  }
}

TEST(TramesCanal, EnTeteRefuse) {
  TBytes signature = TrameTramesCanal({1, 2});
  signature[3] ^= 0x20;
  const struct {
    const char* Nom;
    TBytes Octets;
  } cas[] = {
      {"signature", signature},
      // The decimal value once written for the multiplier: not a multiple of it.
      {"longueur non multiple", EnTete(3278363718u)},
      {"longueur negative", EnTete(0x80000000ull * kMultiplicateurLongueurTrame)},
      {"au-dela du plafond", EnTete((uint64_t{kTailleMaxTrameParDefaut} + 1) * kMultiplicateurLongueurTrame)},
      {"produit hors 64 bits", EnTete(~uint64_t{0})},
  };
  for (const auto& c : cas) {
    TBytes octets = c.Octets;
    octets.push_back(0);
    TTamponReception tampon = Recus(octets);
    uint32_t taille = kTailleLectureCanal;
    TBytes message;
    bool incorrect = false;
    EXPECT_FALSE(ExtraireMessage(tampon, taille, message, incorrect, kTailleMaxTrameParDefaut)) << c.Nom;
    EXPECT_TRUE(incorrect) << c.Nom;
    EXPECT_EQ(taille, kTailleLectureCanal) << c.Nom;  // no room is asked for
  }
  // The cap itself is accepted.
  TTamponReception tampon = Recus([] {
    TBytes t = EnTete(uint64_t{100} * kMultiplicateurLongueurTrame);
    t.push_back(0);
    return t;
  }());
  uint32_t taille = 0;
  TBytes message;
  bool incorrect = false;
  EXPECT_FALSE(ExtraireMessage(tampon, taille, message, incorrect, 100));
  EXPECT_FALSE(incorrect);
  EXPECT_FALSE(ExtraireMessage(tampon, taille, message, incorrect, 99));
  EXPECT_TRUE(incorrect);
}

TEST(TramesCanal, UneGrandeTrameLueParMorceauxGardeSaPlaceEtArriveEntiere) {
  const size_t payload = 1 << 20;
  TBytes source(payload);
  for (size_t i = 0; i < payload; ++i) source[i] = static_cast<uint8_t>(i * 7);
  const TBytes trame = TrameTramesCanal(source);
  TTamponReception tampon;
  uint32_t taille = kTailleLectureCanal;
  TBytes message;
  bool incorrect = false;
  size_t lus = 0;
  const uint8_t* place = nullptr;
  int deplacements = 0;
  while (lus < trame.size()) {
    uint8_t* ou = tampon.PreparerLecture(taille);
    if (ou - tampon.Taille() != place) ++deplacements;
    place = ou - tampon.Taille();
    const size_t n = std::min<size_t>({taille, 65536, trame.size() - lus});
    std::memcpy(ou, trame.data() + lus, n);
    tampon.ValiderLecture(n);
    lus += n;
    if (ExtraireMessage(tampon, taille, message, incorrect, kTailleMaxTrameParDefaut)) break;
    ASSERT_FALSE(incorrect);
  }
  EXPECT_EQ(message, source);
  // The room doubles when the bytes received filled it: from 32 KiB to the megabyte, a few moves,
  // not one a read.
  EXPECT_LE(deplacements, 8);
}

// A peer's bytes read as the sequencer reads them, ALecture bytes at most a read; the bytes kept
// are handed back.
struct TLectureTrame {
  size_t Lus = 0;
  size_t Deplacements = 0;
  uint32_t TailleMax = 0;
};
TLectureTrame LireCommeLeSequenceur(TTamponReception& ATampon, const TBytes& AOctets, size_t ALecture) {
  TLectureTrame r;
  uint32_t taille = kTailleLectureCanal;
  const uint8_t* place = nullptr;
  TBytes message;
  bool incorrect = false;
  while (r.Lus < AOctets.size()) {
    uint8_t* ou = ATampon.PreparerLecture(taille);
    if (ou - ATampon.Taille() != place) ++r.Deplacements;
    place = ou - ATampon.Taille();
    r.TailleMax = std::max(r.TailleMax, taille);
    const size_t n = std::min<size_t>({taille, ALecture, AOctets.size() - r.Lus});
    std::memcpy(ou, AOctets.data() + r.Lus, n);
    ATampon.ValiderLecture(n);
    r.Lus += n;
    EXPECT_FALSE(ExtraireMessage(ATampon, taille, message, incorrect, kTailleMaxTrameParDefaut));
    EXPECT_FALSE(incorrect);
  }
  return r;
}

// A header that announces the largest frame, then a few bytes or a few megabytes of it: what the
// channel holds follows the bytes received, whatever the length announced, and short reads do not
// copy the frame again at every read.
TEST(TramesCanal, UneGrandeTrameAnnonceeNeCouteQueLesOctetsRecus) {
  if (!test::TPicAllocation::Disponible()) GTEST_SKIP() << "no sanitizer allocator to count with";
  struct Cas {
    size_t Recus, Lecture;
    int64_t PicMax;
    size_t DeplacementsMax;
  };
  for (const Cas& c :
       {Cas{18, 16384, 1 << 20, 1}, Cas{8 << 20, 65536, 32 << 20, 12}, Cas{8 << 20, 4096, 32 << 20, 12}}) {
    TBytes octets = EnTete(uint64_t{kTailleMaxTrameParDefaut} * kMultiplicateurLongueurTrame);
    octets.resize(c.Recus, 0x5A);
    TLectureTrame r;
    int64_t pic = 0;
    {
      const test::TPicAllocation compte;
      TTamponReception tampon;
      r = LireCommeLeSequenceur(tampon, octets, c.Lecture);
      pic = compte.Pic();
      EXPECT_EQ(tampon.Taille(), c.Recus);
    }
    RecordProperty("pic_" + std::to_string(c.Recus) + "_" + std::to_string(c.Lecture), std::to_string(pic));
    EXPECT_LT(pic, c.PicMax) << c.Recus << " " << c.Lecture;
    EXPECT_LE(r.Deplacements, c.DeplacementsMax) << c.Recus << " " << c.Lecture;
    EXPECT_LE(r.TailleMax, std::max<size_t>(c.Recus, kTailleLectureCanal)) << c.Recus << " " << c.Lecture;
  }
}

TEST(TramesCanal, PlafondReglableParLaMachine) {
  const test::DossierTemporaire dossier;  // the machine's hive in it
  EXPECT_EQ(TailleMaxTrameCanal(), kTailleMaxTrameParDefaut);
  TCleRegistre cle;
  ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, KEY_WRITE), 0);
  ASSERT_EQ(cle.EcrireValeur(kValeurTailleMaxTrameCanal, TValeurRegistre::Entier32(1 << 20)), 0);
  EXPECT_EQ(TailleMaxTrameCanal(), 1u << 20);
}

}  // namespace
}  // namespace orv
