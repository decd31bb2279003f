// The binary formatter against what a hand-written encoder would do: the
// same values written little-endian into a std::vector<uint8_t> (memcpy for
// byte arrays, the run-time's UTF-8 conversions for strings) and read back
// through a pointer with a bounds check. The formatter is used as callers use
// it: through its interface, over a memory stream. "ratio_vecteur" is the
// formatter's processor time over the anchor's.
//
// Both sides grow buffers of tens of megabytes and free them: by default each
// such buffer is a fresh mapping whose pages fault in again at every pass, and
// on a loaded machine those faults cost more than the encoding and swing from
// run to run. While these measures run the allocator keeps what is freed in
// its heap, so that both sides are timed on memory already in place.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "foundation/serialisation/BinaryFormatter.h"

namespace orv {
namespace {

const int kScalaires = bench::TailleBanc<int>(10'000'000);
const int kChaines = bench::TailleBanc<int>(1'000'000);
const size_t kOctets = bench::TailleBanc<size_t>(size_t{64} << 20);

class AncreVecteur {
public:
  template <class T>
  void Ecrire(T AV) {
    EcrireOctets(&AV, sizeof AV);
  }
  void EcrireOctets(const void* AP, size_t AN) {
    const auto* b = static_cast<const uint8_t*>(AP);
    FOctets.insert(FOctets.end(), b, b + AN);
  }
  template <class T>
  T Lire() {
    T v;
    LireOctets(&v, sizeof v);
    return v;
  }
  void LireOctets(void* AP, size_t AN) {
    if (AN > FOctets.size() - FPosition) throw std::out_of_range("fin des données");
    std::memcpy(AP, FOctets.data() + FPosition, AN);
    FPosition += AN;
  }
  // A count read, checked against what remains.
  size_t LireCompte() {
    const int32_t n = Lire<int32_t>();
    if (n < 0 || static_cast<size_t>(n) > FOctets.size() - FPosition) throw std::out_of_range("compte");
    return static_cast<size_t>(n);
  }
  void EcrireChaine(StringView AS) {
    const std::string utf8 = UTF8Encode(AS);
    Ecrire(static_cast<int32_t>(utf8.size()));
    EcrireOctets(utf8.data(), utf8.size());
  }
  String LireChaine() {
    const size_t n = LireCompte();
    String s = UTF8ToString(std::string_view(reinterpret_cast<const char*>(FOctets.data() + FPosition), n));
    FPosition += n;
    return s;
  }
  void EcrireTableau(const TBytes& AOctets) {
    Ecrire(static_cast<int32_t>(AOctets.size()));
    EcrireOctets(AOctets.data(), AOctets.size());
  }
  TBytes LireTableau() {
    const size_t n = LireCompte();
    TBytes resultat(FOctets.data() + FPosition, FOctets.data() + FPosition + n);
    FPosition += n;
    return resultat;
  }

private:
  std::vector<uint8_t> FOctets;
  size_t FPosition = 0;
};

struct Formateur {
  TBytesStream flux;
  std::unique_ptr<TBinaryFormatter> formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IBinaryFormatter& f = *formateur;
};

const std::vector<String>& Textes() {
  static const std::vector<String> textes = [] {
    std::vector<String> t;
    for (int i = 0; i < 1024; ++i) {
      String s(12 + i % 16, u'a');
      for (size_t j = 0; j < s.size(); ++j) s[j] = static_cast<char16_t>(u'a' + (i * 7 + j * 3) % 26);
      if (i % 8 == 0) s[0] = u'é';
      t.push_back(std::move(s));
    }
    return t;
  }();
  return textes;
}

const TBytes& Octets() {
  static const TBytes octets = [] {
    TBytes o(kOctets);
    for (size_t i = 0; i < o.size(); ++i) o[i] = static_cast<uint8_t>(i * 131);
    return o;
  }();
  return octets;
}

// Each returns a checksum of what was read back.

int64_t ScalairesAncre() {
  AncreVecteur a;
  for (int i = 0; i < kScalaires; ++i) {
    switch (i % 5) {
      case 0: a.Ecrire<int32_t>(i * 7 - 5); break;
      case 1: a.Ecrire<double>(i * 0.5); break;
      case 2: a.Ecrire<uint8_t>(i & 1); break;
      case 3: a.Ecrire<int64_t>(int64_t{i} * 0x100000001); break;
      default: a.Ecrire<int16_t>(static_cast<int16_t>(i)); break;
    }
  }
  // Summed modulo 2^64: the values read are any 64-bit numbers.
  uint64_t somme = 0;
  for (int i = 0; i < kScalaires; ++i) {
    switch (i % 5) {
      case 0: somme += static_cast<uint64_t>(a.Lire<int32_t>()); break;
      case 1: somme += static_cast<uint64_t>(static_cast<int64_t>(a.Lire<double>())); break;
      case 2: somme += static_cast<uint64_t>(a.Lire<uint8_t>() != 0); break;
      case 3: somme += static_cast<uint64_t>(a.Lire<int64_t>()); break;
      default: somme += static_cast<uint64_t>(a.Lire<int16_t>()); break;
    }
  }
  return static_cast<int64_t>(somme);
}

int64_t ScalairesFormateur() {
  Formateur m;
  IBinaryFormatter& f = m.f;
  for (int i = 0; i < kScalaires; ++i) {
    switch (i % 5) {
      case 0: f.WriteLongInt(i * 7 - 5); break;
      case 1: f.WriteDouble(i * 0.5); break;
      case 2: f.WriteBoolean(i & 1); break;
      case 3: f.WriteInt64(int64_t{i} * 0x100000001); break;
      default: f.WriteSmallInt(static_cast<int16_t>(i)); break;
    }
  }
  m.flux.SetPosition(0);
  // Summed modulo 2^64: the values read are any 64-bit numbers.
  uint64_t somme = 0;
  for (int i = 0; i < kScalaires; ++i) {
    switch (i % 5) {
      case 0: somme += static_cast<uint64_t>(f.ReadLongInt()); break;
      case 1: somme += static_cast<uint64_t>(static_cast<int64_t>(f.ReadDouble())); break;
      case 2: somme += static_cast<uint64_t>(f.ReadBoolean()); break;
      case 3: somme += static_cast<uint64_t>(f.ReadInt64()); break;
      default: somme += static_cast<uint64_t>(f.ReadSmallInt()); break;
    }
  }
  return static_cast<int64_t>(somme);
}

int64_t OctetsAncre() {
  AncreVecteur a;
  a.EcrireTableau(Octets());
  const TBytes lu = a.LireTableau();
  return static_cast<int64_t>(lu.size()) + lu[lu.size() / 2];
}

int64_t OctetsFormateur() {
  Formateur m;
  m.f.WriteBytes(Octets());
  m.flux.SetPosition(0);
  const TBytes lu = m.f.ReadBytes();
  return static_cast<int64_t>(lu.size()) + lu[lu.size() / 2];
}

int64_t ChainesAncre() {
  const auto& textes = Textes();
  AncreVecteur a;
  for (int i = 0; i < kChaines; ++i) a.EcrireChaine(textes[i & 1023]);
  int64_t somme = 0;
  for (int i = 0; i < kChaines; ++i) somme += static_cast<int64_t>(a.LireChaine().size());
  return somme;
}

int64_t ChainesFormateur() {
  const auto& textes = Textes();
  Formateur m;
  for (int i = 0; i < kChaines; ++i) m.f.WriteString(textes[i & 1023]);
  m.flux.SetPosition(0);
  int64_t somme = 0;
  for (int i = 0; i < kChaines; ++i) somme += static_cast<int64_t>(m.f.ReadString().size());
  return somme;
}

// Freed memory stays in the heap while it lives; then the allocator's usual
// settings come back and the memory is given back.
class TTasGardeFormateur {
public:
  TTasGardeFormateur() {
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
  }
  ~TTasGardeFormateur() {
    mallopt(M_MMAP_MAX, 65536);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    malloc_trim(0);
  }
  TTasGardeFormateur(const TTasGardeFormateur&) = delete;
  TTasGardeFormateur& operator=(const TTasGardeFormateur&) = delete;
};

// Checks that both sides read back the same (which also brings the heap to
// its size), then times them side by side.
template <int64_t (*Ancre)(), int64_t (*Nous)()>
void Comparer(benchmark::State& AState) {
  const TTasGardeFormateur tas;
  if (Ancre() != Nous()) {
    AState.SkipWithError("contenus différents");
    return;
  }
  // Processor time: single-threaded work, measured apart from the machine's load.
  bench::MesurerContreAncres(
      AState, [] { return bench::ChronometrerCpu([] { benchmark::DoNotOptimize(Nous()); }); },
      {{"vecteur", [] { return bench::ChronometrerCpu([] { benchmark::DoNotOptimize(Ancre()); }); }}});
}

// Target: ratio 2 or less.
BENCHMARK(Comparer<ScalairesAncre, ScalairesFormateur>)
    ->Name("BM_Binaire_10M_Scalaires")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// Target: at least 70 % of the anchor's speed (ratio 1.43 or less).
BENCHMARK(Comparer<OctetsAncre, OctetsFormateur>)
    ->Name("BM_Binaire_64Mio_Octets")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// Target: ratio 1.5 or less.
BENCHMARK(Comparer<ChainesAncre, ChainesFormateur>)
    ->Name("BM_Binaire_1M_Chaines")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
