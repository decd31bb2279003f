// The bytes a peer writes on a framed channel: they arrive in pieces (the first input byte sets
// their size) and are cut into messages as the sequencer does. Whatever the bytes, reading never
// crashes, never asks for more room than the cap allows, and every message it gives frames back to
// exactly the bytes it was taken from.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "comm/channels/TramesCanal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  constexpr uint32_t kPlafond = 1 << 20;
  if (ATaille == 0) return 0;
  const size_t morceau = 1 + AOctets[0] % 64;
  const uint8_t* flux = AOctets + 1;
  const size_t total = ATaille - 1;
  TTamponReception tampon;
  uint32_t taille = kTailleLectureCanal;
  size_t lus = 0;  // bytes of the stream taken by messages
  size_t recus = 0;
  while (recus < total) {
    if (taille > kPlafond + kTailleEnTeteTrame + kTailleLectureCanal) std::abort();
    const size_t n = std::min({morceau, size_t{taille}, total - recus});
    std::memcpy(tampon.PreparerLecture(taille), flux + recus, n);
    tampon.ValiderLecture(n);
    recus += n;
    TBytes message;
    bool incorrect = false;
    while (ExtraireMessage(tampon, taille, message, incorrect, kPlafond)) {
      TBytes trame = message;
      EncapsulerMessage(trame);
      if (lus + trame.size() > recus || std::memcmp(trame.data(), flux + lus, trame.size()) != 0) std::abort();
      lus += trame.size();
    }
    if (incorrect) return 0;
    if (tampon.Taille() != recus - lus) std::abort();
  }
  return 0;
}
