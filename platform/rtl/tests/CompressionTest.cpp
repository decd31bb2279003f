#include <gtest/gtest.h>

#include <random>
#include <string_view>
#include <vector>

#include "platform/rtl/Compression.h"

namespace orv {
namespace {

std::vector<uint8_t> OctetsCompression(std::string_view AS) { return std::vector<uint8_t>(AS.begin(), AS.end()); }

// Text-like bytes that compress, with a stretch of noise that does not.
std::vector<uint8_t> Donnees() {
  std::vector<uint8_t> d;
  std::mt19937 alea(7);
  for (int i = 0; i < 4000; ++i)
    for (char c : std::string_view("entrée du journal numéro ")) d.push_back(static_cast<uint8_t>(c));
  for (int i = 0; i < 20000; ++i) d.push_back(static_cast<uint8_t>(alea()));
  return d;
}

// Compresses with the input given in three pieces and an output buffer of 61 bytes.
std::vector<uint8_t> Compresser(const std::vector<uint8_t>& ADonnees) {
  std::vector<uint8_t> sortie;
  TDeflateur deflateur;
  uint8_t tampon[61];
  const size_t tiers = ADonnees.size() / 3;
  const size_t coupures[] = {0, tiers, 2 * tiers, ADonnees.size()};
  for (int morceau = 0; morceau < 3; ++morceau) {
    const bool fin = morceau == 2;
    deflateur.Entree(ADonnees.data() + coupures[morceau], coupures[morceau + 1] - coupures[morceau]);
    TEtapeCompression etape;
    do {
      etape = deflateur.Compresser(tampon, sizeof tampon, fin);
      EXPECT_FALSE(etape.Erreur);
      sortie.insert(sortie.end(), tampon, tampon + etape.Produit);
    } while (etape.Produit == sizeof tampon || (fin && !etape.Termine));
  }
  return sortie;
}

// Inflates, giving the input 100 bytes at a time to a buffer of 37 bytes.
// False when the stream is corrupt or ends early.
bool Decompresser(const std::vector<uint8_t>& ACompresse, std::vector<uint8_t>& ASortie) {
  TInflateur inflateur;
  uint8_t tampon[37];
  size_t donne = 0;
  for (;;) {
    if (inflateur.EntreeRestante() == 0 && donne < ACompresse.size()) {
      const size_t n = std::min<size_t>(100, ACompresse.size() - donne);
      inflateur.Entree(ACompresse.data() + donne, n);
      donne += n;
    }
    const TEtapeCompression etape = inflateur.Decompresser(tampon, sizeof tampon);
    if (etape.Erreur) return false;
    ASortie.insert(ASortie.end(), tampon, tampon + etape.Produit);
    if (etape.Termine) return true;
    if (etape.Produit == 0 && inflateur.EntreeRestante() == 0 && donne == ACompresse.size()) return false;
  }
}

TEST(Compression, Crc32IsTheZipOneAndChains) {
  const std::vector<uint8_t> chiffres = OctetsCompression("123456789");
  EXPECT_EQ(Crc32(chiffres), 0xCBF43926u);  // the published check value
  const uint32_t debut = Crc32(std::span(chiffres).first(4));
  EXPECT_EQ(Crc32(std::span(chiffres).subspan(4), debut), 0xCBF43926u);
  EXPECT_EQ(Crc32({}, 0x1234u), 0x1234u);
}

TEST(Compression, PiecesThroughSmallBuffersMakeOneRawDeflateStream) {
  const std::vector<uint8_t> donnees = Donnees();
  const std::vector<uint8_t> compresse = Compresser(donnees);
  EXPECT_LT(compresse.size(), donnees.size());
  std::vector<uint8_t> relu;
  ASSERT_TRUE(Decompresser(compresse, relu));
  EXPECT_EQ(relu, donnees);

  // Nothing at all still makes a complete stream.
  std::vector<uint8_t> vide;
  ASSERT_TRUE(Decompresser(Compresser({}), vide));
  EXPECT_TRUE(vide.empty());
}

TEST(Compression, TruncatedOrCorruptStreamsAreReported) {
  const std::vector<uint8_t> compresse = Compresser(Donnees());
  std::vector<uint8_t> sortie;
  EXPECT_FALSE(Decompresser(std::vector<uint8_t>(compresse.begin(), compresse.begin() + compresse.size() / 2),
                            sortie));
  sortie.clear();
  // Block type 3 does not exist.
  EXPECT_FALSE(Decompresser({0xFF, 0xFF, 0xFF, 0xFF}, sortie));
}

TEST(Compression, ZlibStreamsInflateWithinTheirCap) {
  const std::vector<uint8_t> donnees = Donnees();
  const std::vector<uint8_t> zlib = CompresserZlib(donnees);
  ASSERT_GT(zlib.size(), 2u);
  EXPECT_EQ(zlib[0], 0x78);  // a zlib header, deflate with a 32 KiB window
  std::vector<uint8_t> sortie;
  EXPECT_EQ(DecompresserZlib(zlib, donnees.size(), sortie), TResultatZlib::Correct);
  EXPECT_EQ(sortie, donnees);
  EXPECT_EQ(DecompresserZlib(zlib, donnees.size() - 1, sortie), TResultatZlib::TropGrand);
  EXPECT_TRUE(sortie.empty());
  // Bytes after the end do not count; a stream cut short, a wrong checksum or a raw deflate do.
  std::vector<uint8_t> suivi = zlib;
  suivi.push_back(0);
  EXPECT_EQ(DecompresserZlib(suivi, donnees.size(), sortie), TResultatZlib::Correct);
  std::vector<uint8_t> somme = zlib;
  somme.back() ^= 1;
  EXPECT_EQ(DecompresserZlib(somme, donnees.size(), sortie), TResultatZlib::Corrompu);
  EXPECT_EQ(DecompresserZlib(std::span(zlib).first(zlib.size() - 5), donnees.size(), sortie),
            TResultatZlib::Corrompu);
  EXPECT_EQ(DecompresserZlib(Compresser(donnees), donnees.size(), sortie), TResultatZlib::Corrompu);
  EXPECT_EQ(DecompresserZlib(CompresserZlib({}), 0, sortie), TResultatZlib::Correct);
}

}  // namespace
}  // namespace orv
