// The ciphers and the obfuscation against raw OpenSSL. Each iteration runs both sides on the same
// bytes; "ratio_<anchor>" is our time over the anchor's.
// - Obfuscating then revealing 32 bytes, against enciphering 48 bytes with AES-128-CBC through
//   EVP (key and IV set for every message, as each obfuscation starts its stream anew).
// - IChiffreur AES-256-CBC on 64 KiB and 1 MiB against EVP on a prepared context.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <vector>

#include "bench/foundation/Ancre.h"
#include "system/crypto/Chiffreur.h"
#include "system/crypto/Offuscation.h"

namespace orv {
namespace {

constexpr int kRepetitions = 2000;

void BM_Offuscation_32Octets(benchmark::State& AState) {
  const TBytes clair(32, 0x5A);
  const TBytes cle(16, 1), iv(16, 2);
  TBytes sortie(64);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  bench::MesurerContreAncres(
      AState,
      [&] {
        return bench::Chronometrer([&] {
          for (int i = 0; i < kRepetitions; ++i) {
            TBytes revele = DesoffusquerOctets(OffusquerOctets(clair));
            benchmark::DoNotOptimize(revele.data());
          }
        });
      },
      {{"evp_aes128_48", [&] {
          return bench::Chronometrer([&] {
            for (int i = 0; i < kRepetitions; ++i) {
              int n = 0, m = 0;
              EVP_EncryptInit_ex2(ctx, EVP_aes_128_cbc(), cle.data(), iv.data(), nullptr);
              EVP_EncryptUpdate(ctx, sortie.data(), &n, clair.data(), 48 - 16);
              EVP_EncryptUpdate(ctx, sortie.data() + n, &m, clair.data(), 16);
              n += m;
              EVP_EncryptFinal_ex(ctx, sortie.data() + n, &m);
              benchmark::DoNotOptimize(sortie.data());
            }
          });
        }}});
  EVP_CIPHER_CTX_free(ctx);
}
BENCHMARK(BM_Offuscation_32Octets)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ChiffreurAes256(benchmark::State& AState) {
  const size_t taille = static_cast<size_t>(AState.range(0));
  const TBytes clair(taille, 0x33);
  const TBytes cle(32, 1), iv(16, 2);
  Ref<IChiffreur> chiffreur = CreerChiffreurAes(cle, iv);
  TBytes sortie(taille + 16);
  EVP_CIPHER* aes = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex2(ctx, aes, cle.data(), nullptr, nullptr);
  bench::MesurerContreAncres(
      AState,
      [&] {
        return bench::Chronometrer([&] {
          TBytes chiffre = chiffreur->ChiffrerOctets(clair);
          benchmark::DoNotOptimize(chiffre.data());
        });
      },
      {{"evp", [&] {
          return bench::Chronometrer([&] {
            int n = 0, m = 0;
            EVP_EncryptInit_ex2(ctx, nullptr, nullptr, iv.data(), nullptr);
            EVP_EncryptUpdate(ctx, sortie.data(), &n, clair.data(), static_cast<int>(taille));
            EVP_EncryptFinal_ex(ctx, sortie.data() + n, &m);
            benchmark::DoNotOptimize(sortie.data());
          });
        }}});
  AState.SetBytesProcessed(static_cast<int64_t>(AState.iterations()) * static_cast<int64_t>(taille));
  EVP_CIPHER_CTX_free(ctx);
  EVP_CIPHER_free(aes);
}
BENCHMARK(BM_ChiffreurAes256)->Arg(64 << 10)->Arg(1 << 20)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orv
