// The bytes a peer writes on a framed channel: they arrive in pieces (the first input byte sets
// their size) and are cut into messages as the sequencer does, under the default cap of a frame.
// Whatever the bytes, reading never crashes, never holds more room than twice the bytes received
// and two read steps (the run also stops on any allocation above 256 MB, whatever length a header
// announces), and every message it gives frames back to exactly the bytes it was taken from.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "comm/channels/TramesCanal.h"
#include "fuzz/Commun.h"

extern "C" int LLVMFuzzerInitialize(int* AArgc, char*** AArgv) {
  orv::fuzz::LimiterAllocations(AArgc, AArgv, 256);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  constexpr uint32_t kPlafond = kTailleMaxTrameParDefaut;
  if (ATaille == 0) return 0;
  const size_t morceau = 1 + AOctets[0] % 64;
  const uint8_t* flux = AOctets + 1;
  const size_t total = ATaille - 1;
  TTamponReception tampon;
  uint32_t taille = kTailleLectureCanal;
  size_t lus = 0;  // bytes of the stream taken by messages
  size_t recus = 0;
  while (recus < total) {
    uint8_t* place = tampon.PreparerLecture(taille);
    // The room follows the bytes received: a read grows it by as many as are kept, one step at least.
    if (tampon.Taille() + tampon.Libre() > 2 * recus + 2 * size_t{kTailleLectureCanal}) std::abort();
    const size_t n = std::min({morceau, size_t{taille}, total - recus});
    std::memcpy(place, flux + recus, n);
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
