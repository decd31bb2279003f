// Fuzz target of the format patterns, which come from translation modules
// and settings: Format with arguments of every kind, FormatFloat with any
// value, and the number parsers (a number read is written back and reads
// again the same). The first byte chooses, the next eight are the value.
#include <cmath>
#include <cstring>

#include "fuzz/Commun.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace {

// Written with 15 significant digits, a value this close to the largest double rounds up beyond
// it ("1,79769313486232E308") and cannot be read back: the round trips leave those out.
bool Relisible(double AValeur) { return std::isfinite(AValeur) && std::fabs(AValeur) < 1.797693134862315e308; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser();
  if (ATaille < 9) return 0;
  const uint8_t choix = AOctets[0];
  double valeur;
  std::memcpy(&valeur, AOctets + 1, sizeof valeur);
  int64_t entier;
  std::memcpy(&entier, AOctets + 1, sizeof entier);
  const String motif = TexteUtf16(AOctets + 9, ATaille - 9);
  const TFormatSettings& reglages = choix & 1 ? TFormatSettings::Invariant() : TFormatSettings::Francais();

  try {
    Format(motif, {static_cast<int32_t>(entier), valeur, u"texte", entier, u'c', static_cast<uint32_t>(entier),
                   static_cast<const void*>(AOctets)},
           reglages);
  } catch (const EConvertError&) {
  }
  FormatFloat(motif, valeur, reglages);

  // Numbers read back as they were written.
  double lu = 0;
  if (TryStrToFloat(motif, lu, reglages) && Relisible(lu)) {
    const String ecrit = FloatToStr(lu, reglages);
    double relu = 0;
    ORV_FUZZ_VERIFIER(TryStrToFloat(ecrit, relu, reglages));
    ORV_FUZZ_VERIFIER(FloatToStr(relu, reglages) == ecrit);
  }
  int64_t n = 0;
  if (TryStrToInt64(motif, n)) {
    int64_t relu = 0;
    ORV_FUZZ_VERIFIER(TryStrToInt64(IntToStr(n), relu) && relu == n);
  }
  if (Relisible(valeur)) {
    double relu = 0;
    ORV_FUZZ_VERIFIER(TryStrToFloat(FloatToStr(valeur, reglages), relu, reglages));
  }
  return 0;
}
