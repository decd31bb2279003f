// The memory stream against the practical limit: the same values written with
// a plain append into a std::vector<uint8_t> and read back through a pointer
// with a bounds check. Each iteration runs both; "ratio" is stream time over
// vector time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/Fumee.h"
#include "platform/rtl/Stream.h"

namespace orv {
namespace {

const int kEntiers = bench::TailleBanc<int>(10'000'000);
const int kChaines = bench::TailleBanc<int>(1'000'000);

// Grows by append with no reserve, so the cost of reallocations is part of the time measured.
class AncreVecteur {
public:
  void Ecrire(const void* AP, size_t AN) {
    const auto* b = static_cast<const uint8_t*>(AP);
    FOctets.insert(FOctets.end(), b, b + AN);
  }
  void Lire(void* AP, size_t AN) {
    // FPosition never passes the size, so this subtraction cannot wrap, whereas FPosition + AN
    // could overflow for a huge AN.
    if (AN > FOctets.size() - FPosition) throw std::out_of_range("fin des données");
    std::memcpy(AP, FOctets.data() + FPosition, AN);
    FPosition += AN;
  }
  void Rembobiner() { FPosition = 0; }

private:
  std::vector<uint8_t> FOctets;
  size_t FPosition = 0;
};

// Gives the stream the same three methods as AncreVecteur, so that AllerRetour runs the same code
// on either.
class FluxMemoire {
public:
  void Ecrire(const void* AP, size_t AN) { FFlux.WriteBuffer(AP, static_cast<int64_t>(AN)); }
  void Lire(void* AP, size_t AN) { FFlux.ReadBuffer(AP, static_cast<int64_t>(AN)); }
  void Rembobiner() { FFlux.SetPosition(0); }

private:
  TMemoryStream FFlux;
};

const std::vector<std::string>& Textes() {
  // Built once, on the first call; the comparison made before the timed loop triggers it, so no
  // measured pass pays for it. The count of 1024 lets callers pick a text with i & 1023.
  static const std::vector<std::string> textes = [] {
    std::vector<std::string> t;
    for (int i = 0; i < 1024; ++i) {
      std::string s(20, 'a');
      for (int j = 0; j < 20; ++j) s[j] = char('a' + (i * 7 + j * 3) % 26);
      t.push_back(std::move(s));
    }
    return t;
  }();
  return textes;
}

// Writes the mixed integers and the strings, reads them all back and returns
// a checksum of what was read.
template <typename Support>
int64_t AllerRetour() {
  Support s;
  const auto& textes = Textes();
  for (int i = 0; i < kEntiers; ++i) {
    // Widths of 4, 8 and 1 bytes alternate, 13 bytes for three values, so most values land
    // unaligned. The multiplication copies i into both 32-bit halves: 4 gives 0x0000000400000004.
    switch (i % 3) {
      case 0: { const int32_t v = i * 7 - 5; s.Ecrire(&v, sizeof v); break; }
      case 1: { const int64_t v = int64_t(i) * 0x100000001; s.Ecrire(&v, sizeof v); break; }
      default: { const uint8_t v = uint8_t(i); s.Ecrire(&v, sizeof v); break; }
    }
  }
  for (int i = 0; i < kChaines; ++i) {
    const std::string& t = textes[i & 1023];
    const int32_t longueur = static_cast<int32_t>(t.size());
    s.Ecrire(&longueur, sizeof longueur);
    s.Ecrire(t.data(), t.size());
  }

  // The stream has one position for writing and reading, left at the end by the writes.
  s.Rembobiner();
  // Summed modulo 2^64: the values read are any 64-bit numbers.
  uint64_t somme = 0;
  // No type is stored with the values, so the reads must follow the same i % 3 sequence as the
  // writes.
  for (int i = 0; i < kEntiers; ++i) {
    switch (i % 3) {
      case 0: {
        int32_t v;
        s.Lire(&v, sizeof v);
        // A negative value wraps: the first one, -5, adds 2^64 - 5, which amounts to subtracting
        // 5.
        somme += static_cast<uint64_t>(v);
        break;
      }
      case 1: {
        int64_t v;
        s.Lire(&v, sizeof v);
        somme += static_cast<uint64_t>(v);
        break;
      }
      default: {
        uint8_t v;
        s.Lire(&v, sizeof v);
        somme += static_cast<uint64_t>(v);
        break;
      }
    }
  }
  std::string texte;
  for (int i = 0; i < kChaines; ++i) {
    int32_t longueur;
    s.Lire(&longueur, sizeof longueur);
    // Checked before the resize, where a negative length would turn into an enormous size_t.
    if (longueur < 0 || longueur > 1 << 20) throw std::runtime_error("longueur invalide");
    texte.resize(static_cast<size_t>(longueur));
    s.Lire(texte.data(), texte.size());
    somme += static_cast<uint64_t>(texte[0]);
  }
  return static_cast<int64_t>(somme);
}

template <typename F>
double Chronometrer(F&& AF) {
  const auto debut = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(AF());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

void BM_FluxMemoire_EntiersEtChaines(benchmark::State& AState) {
  // Both supports must give the same checksum before anything is timed.
  if (AllerRetour<AncreVecteur>() != AllerRetour<FluxMemoire>()) {
    AState.SkipWithError("contenus différents");
    return;
  }
  double flux = 0, ancre = 0;
  for (auto _ : AState) {
    const double a = Chronometrer(AllerRetour<AncreVecteur>);
    const double f = Chronometrer(AllerRetour<FluxMemoire>);
    AState.SetIterationTime(f);
    flux += f;
    ancre += a;
  }
  // Seconds become milliseconds, then the library divides by the iterations: 0.2 s over 4
  // iterations shows 50.
  AState.counters["ancre_ms"] = benchmark::Counter(ancre * 1e3, benchmark::Counter::kAvgIterations);
  AState.counters["ratio"] = ancre > 0 ? flux / ancre : 0;
}
// Manual time makes the reported figure the stream's alone, though each iteration also runs the
// anchor.
BENCHMARK(BM_FluxMemoire_EntiersEtChaines)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
