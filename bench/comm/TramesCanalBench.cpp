// Reassembling one 64 MiB frame that arrives in 64 KiB reads, as the communication sequencer does
// (room made in the receive buffer, the read copied in, the frame cut out and handed over), against
// two anchors: two memcpy of 64 MiB between buffers already touched (ratio_memcpy_x2), and the same
// into new memory (ratio_memcpy_x2_pages_neuves). A frame handed over is new memory each time, so
// ours pays the first touch of 64 MiB of pages that the first anchor does not: where page faults
// are slow (virtual machines) that alone separates the two anchors. A reassembly that copies what it
// already holds at each read would be some thousand times slower than either.
#include <algorithm>
#include <cstring>
#include <memory>

#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "comm/channels/TramesCanal.h"

namespace orv {
namespace {

using bench::Chronometrer;

const size_t kTailleTrame = bench::TailleBanc<size_t>(size_t{64} << 20);
constexpr size_t kTailleLecture = size_t{64} << 10;

void BM_ReassemblageTrame(benchmark::State& AState) {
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
    if (message.size() != trame.size() - kTailleEnTeteTrame) AState.SkipWithError("frame not reassembled");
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
  auto ancrePagesNeuves = [&] {
    return Chronometrer([&] {
      auto tampon = std::make_unique_for_overwrite<uint8_t[]>(trame.size());
      auto sortie = std::make_unique_for_overwrite<uint8_t[]>(trame.size());
      std::memcpy(tampon.get(), trame.data(), trame.size());
      std::memcpy(sortie.get(), tampon.get(), trame.size());
      benchmark::DoNotOptimize(sortie.get());
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"memcpy_x2", ancre}, {"memcpy_x2_pages_neuves", ancrePagesNeuves}});
}
BENCHMARK(BM_ReassemblageTrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::IterationsBanc(10));

}  // namespace
}  // namespace orv
