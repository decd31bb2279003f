// Reassembling one 64 MiB frame that arrives in 64 KiB reads, as the communication sequencer does
// (room made in the receive buffer, the read copied in, the frame cut out), against the anchor:
// two memcpy of 64 MiB, the least any reassembly costs (into the buffer, out to the message).
// A reassembly that copies what it already holds at each read would be some thousand times slower.
#include <algorithm>
#include <cstring>

#include "bench/foundation/Ancre.h"
#include "comm/channels/TramesCanal.h"

namespace orv {
namespace {

using bench::Chronometrer;

constexpr size_t kTailleTrame = size_t{64} << 20;
constexpr size_t kTailleLecture = size_t{64} << 10;

void BM_ReassemblageTrame(benchmark::State& state) {
  TBytes trame(kTailleTrame - kTailleEnTeteTrame);
  for (size_t i = 0; i < trame.size(); i += 4096) trame[i] = static_cast<uint8_t>(i >> 12);
  EncapsulerMessage(trame);

  auto notre = [&] {
    TBytes message;
    const double t = Chronometrer([&] {
      TTamponReception tampon;
      uint32_t taille = kTailleLectureCanal;
      bool incorrect = false;
      for (size_t lus = 0; lus < trame.size();) {
        const size_t n = std::min({size_t{taille}, kTailleLecture, trame.size() - lus});
        std::memcpy(tampon.PreparerLecture(taille), trame.data() + lus, n);
        tampon.ValiderLecture(n);
        lus += n;
        if (ExtraireMessage(tampon, taille, message, incorrect, kTailleMaxTrameParDefaut)) break;
      }
      benchmark::DoNotOptimize(message.data());
    });
    if (message.size() != trame.size() - kTailleEnTeteTrame) state.SkipWithError("frame not reassembled");
    return t;
  };
  TBytes tampon(trame.size()), sortie(trame.size());
  auto ancre = [&] {
    return Chronometrer([&] {
      std::memcpy(tampon.data(), trame.data(), trame.size());
      std::memcpy(sortie.data(), tampon.data(), tampon.size());
      benchmark::DoNotOptimize(sortie.data());
    });
  };
  bench::MesurerContreAncres(state, notre, {{"memcpy_x2", ancre}});
}
BENCHMARK(BM_ReassemblageTrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace orv
