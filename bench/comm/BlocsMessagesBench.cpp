// A message block of a channel, enciphered into a one-block frame and read back (split, deciphered,
// checked, payload taken out), against raw EVP AES-256-CBC enciphering and deciphering the same
// bytes on prepared contexts ("ratio_evp", our time over the anchor's: 1.18 is 0.85x throughput).
// With compression (bit 0x400) on compressible data, against zlib level 6 plus EVP on the
// compressed size, inflated back ("ratio_zlib_evp").
//
// The anchors reuse their buffers; the blocks are new memory each time, and glibc gives the top of
// its heap back to the system as soon as 128 KiB are free there, so every iteration would pay the
// first touch of its pages again (very slow under a virtual machine): the process keeps its freed
// memory instead, as a console busy with other work does.
#include <malloc.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <vector>

#include "bench/foundation/Ancre.h"
#include "comm/interlocutor/BlocsMessages.h"

namespace orv {
namespace {

constexpr Guid kSourceBench = Guid::Litteral("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
constexpr Guid kCibleBench = Guid::Litteral("{11223344-5566-7788-99AA-BBCCDDEEFF00}");

// Enciphers then deciphers ATaille bytes of AEntree with EVP contexts made once; the clear bytes
// land in ASortie.
struct TAesBrutBench {
  TAesBrutBench() {
    const std::vector<uint8_t> cle(32, 7);
    aes = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
    chiffrement = EVP_CIPHER_CTX_new();
    dechiffrement = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex2(chiffrement, aes, cle.data(), nullptr, nullptr);
    EVP_DecryptInit_ex2(dechiffrement, aes, cle.data(), nullptr, nullptr);
  }
  ~TAesBrutBench() {
    EVP_CIPHER_CTX_free(chiffrement);
    EVP_CIPHER_CTX_free(dechiffrement);
    EVP_CIPHER_free(aes);
  }
  void AllerRetour(const uint8_t* AEntree, size_t ATaille, std::vector<uint8_t>& ASortie) {
    const uint8_t iv[16] = {};
    chiffre.resize(ATaille + 16);
    int n = 0, m = 0;
    EVP_EncryptInit_ex2(chiffrement, nullptr, nullptr, iv, nullptr);
    EVP_EncryptUpdate(chiffrement, chiffre.data(), &n, AEntree, static_cast<int>(ATaille));
    EVP_EncryptFinal_ex(chiffrement, chiffre.data() + n, &m);
    const int tailleChiffre = n + m;
    ASortie.resize(static_cast<size_t>(tailleChiffre) + 16);
    EVP_DecryptInit_ex2(dechiffrement, nullptr, nullptr, iv, nullptr);
    EVP_DecryptUpdate(dechiffrement, ASortie.data(), &n, chiffre.data(), tailleChiffre);
    EVP_DecryptFinal_ex(dechiffrement, ASortie.data() + n, &m);
    ASortie.resize(static_cast<size_t>(n + m));
  }
  EVP_CIPHER* aes;
  EVP_CIPHER_CTX* chiffrement;
  EVP_CIPHER_CTX* dechiffrement;
  std::vector<uint8_t> chiffre;
};

double AllerRetourBloc(TClesCanal& ACles, uint32_t AAutorisations, const TBytes& ADonnees, benchmark::State& AState) {
  TBytes relu;
  const double t = bench::Chronometrer([&] {
    const TBytes trame = ConstruireTrameBlocs(
        kVersionProtocoleBlocs, {ConstruireBloc(ACles, AAutorisations, kSourceBench, kCibleBench, 1, ADonnees)});
    relu = LireBloc(ACles, DecouperTrameBlocs(trame).at(0)).Donnees;
    benchmark::DoNotOptimize(relu.data());
  });
  if (relu.size() != ADonnees.size()) AState.SkipWithError("block not read back");
  return t;
}

void GarderMemoireLibereeBench() {
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
}

void BM_BlocChiffreEtRelu(benchmark::State& AState) {
  GarderMemoireLibereeBench();
  const TBytes donnees(static_cast<size_t>(AState.range(0)), 0x5A);
  TClesCanal cles;
  TAesBrutBench brut;
  std::vector<uint8_t> sortie;
  bench::MesurerContreAncres(AState, [&] { return AllerRetourBloc(cles, 0x104, donnees, AState); },
                             {{"evp", [&] {
                                 return bench::Chronometrer([&] {
                                   brut.AllerRetour(donnees.data(), donnees.size(), sortie);
                                   benchmark::DoNotOptimize(sortie.data());
                                 });
                               }}});
  AState.SetBytesProcessed(static_cast<int64_t>(AState.iterations()) * AState.range(0));
}
BENCHMARK(BM_BlocChiffreEtRelu)
    ->Arg(1 << 10)
    ->Arg(64 << 10)
    ->Arg(1 << 20)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_BlocCompresseChiffreEtRelu(benchmark::State& AState) {
  GarderMemoireLibereeBench();
  // Text-like data: a few hundred distinct lines repeated.
  TBytes donnees;
  for (int i = 0; donnees.size() < static_cast<size_t>(AState.range(0)); ++i) {
    const std::string ligne = "ligne " + std::to_string(i % 397) + " : valeur=" + std::to_string(i * 31 % 1009) + "\n";
    donnees.insert(donnees.end(), ligne.begin(), ligne.end());
  }
  donnees.resize(static_cast<size_t>(AState.range(0)));
  TClesCanal cles;
  TAesBrutBench brut;
  std::vector<uint8_t> compresse, clair, inflate;
  bench::MesurerContreAncres(AState, [&] { return AllerRetourBloc(cles, 0x504, donnees, AState); },
                             {{"zlib_evp", [&] {
                                 return bench::Chronometrer([&] {
                                   uLongf taille = compressBound(donnees.size());
                                   compresse.resize(taille);
                                   compress2(compresse.data(), &taille, donnees.data(), donnees.size(), 6);
                                   brut.AllerRetour(compresse.data(), taille, clair);
                                   uLongf tailleInflate = donnees.size();
                                   inflate.resize(tailleInflate);
                                   uncompress(inflate.data(), &tailleInflate, clair.data(), clair.size());
                                   benchmark::DoNotOptimize(inflate.data());
                                 });
                               }}});
  AState.SetBytesProcessed(static_cast<int64_t>(AState.iterations()) * AState.range(0));
}
BENCHMARK(BM_BlocCompresseChiffreEtRelu)->Arg(64 << 10)->Arg(1 << 20)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orv
