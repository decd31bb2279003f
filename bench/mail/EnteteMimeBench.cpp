// Encoding of mail header lines against a linear anchor: the same bytes
// written as one single encoded word (every byte in the "Q" form, no choice
// made), which is the least any encoder of the line does.
// - a 60-character subject with three accented words;
// - an adversarial line of 40 words, accented and plain in turn (20 gaps to
//   join, which an exhaustive search of the joins could not finish).
// Each iteration encodes the line 10 000 times with both; "ratio_mot_unique"
// is our processor time over the anchor's. Target: 3 or less for both.
#include <benchmark/benchmark.h>

#include "bench/foundation/Ancre.h"
#include "mail/EncodageEnteteMime.h"

namespace orv {
namespace {

constexpr int kRepetitions = 10'000;

String MotUnique(StringView ALigne) {
  static constexpr char16_t kHexa[] = u"0123456789ABCDEF";
  const std::string octets = UTF8Encode(ALigne);
  String texte = u"=?utf-8?Q?";
  texte.reserve(octets.size() * 3 + 12);
  for (const char c : octets) {
    const auto o = static_cast<unsigned char>(c);
    if ((o >= '0' && o <= '9') || (o >= 'A' && o <= 'Z') || (o >= 'a' && o <= 'z') || o == '!' || o == '*' ||
        o == '+' || o == '-' || o == '/') {
      texte += static_cast<char16_t>(o);
    } else {
      texte += u'=';
      texte += kHexa[o >> 4];
      texte += kHexa[o & 15];
    }
  }
  texte += u"?=";
  return texte;
}

void Mesurer(benchmark::State& AState, const String& ALigne) {
  bench::MesurerContreAncres(
      AState,
      [&] {
        return bench::ChronometrerCpu([&] {
          for (int i = 0; i < kRepetitions; ++i)
            benchmark::DoNotOptimize(TEncodageEnteteMime::EncoderEntete(ALigne, false));
        });
      },
      {{"mot_unique", [&] {
          return bench::ChronometrerCpu([&] {
            for (int i = 0; i < kRepetitions; ++i) benchmark::DoNotOptimize(MotUnique(ALigne));
          });
        }}});
}

void BM_EncoderEntete_Sujet(benchmark::State& AState) {
  // 60 characters after "Subject: ".
  Mesurer(AState, u"Subject: R\u00e9union des professeurs : bilan de l'\u00e9t\u00e9, pr\u00e9visions 2027");
}
BENCHMARK(BM_EncoderEntete_Sujet)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EncoderEntete_MotsAlternes(benchmark::State& AState) {
  String ligne = u"Subject:";
  for (int i = 0; i < 20; ++i) ligne += u" \u00e9t\u00e9 plan";
  Mesurer(AState, ligne);
}
BENCHMARK(BM_EncoderEntete_MotsAlternes)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
