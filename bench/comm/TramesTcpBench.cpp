// Reading the stream of the TCP link with the network controller: 10,000 frames, host descriptions
// (compressed) and 4 KiB network orders in turn, received in 1,460-byte segments, put in the
// reception buffer and cut into orders, each network order's channel bytes handed over. The anchor
// is the least any reader does: zlib's uncompress of each compressed content and one copy of every
// byte of the stream (ratio_uncompress_copie). A reader that re-reads or copies its buffered bytes
// at each segment, or inflates through needless growth, shows here.
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "comm/tcp/EnvoiHost.h"
#include "comm/tcp/TramesTcp.h"

namespace orv {
namespace {

using bench::ChronometrerCpu;

constexpr int kNombreTrames = 10000;
constexpr size_t kTailleSegment = 1460;
constexpr size_t kTailleOrdreReseau = 4096;

class TramesTcpBenchFormat : public TFormatTramesTcp {
public:
  size_t Octets = 0;

protected:
  void TransmettreOrdreReseau(const sockaddr_in&, TypeIdentConnexion, TBytes&& ADonnees) override {
    Octets += ADonnees.size();
  }
};

struct TramesTcpBenchFlux {
  TBytes Octets;
  // The compressed contents and their inflated sizes (the anchor's work).
  std::vector<std::pair<TBytes, size_t>> Compresses;
};

TramesTcpBenchFlux TramesTcpBenchConstruire() {
  TEnvoiHostClient client;
  client.FGenreProduit = PKB_OV;
  client.FGenreApplication = GAI_AdminServeurDonnees;
  client.FVersion = {2026, 4, 6};
  client.FHost = u"poste-administration";
  client.FIdSession = u"DOMAINE\\utilisateur";
  TBytes host;
  client.Serialiser(VHC_HostClient, host);
  TBytes canal(kTailleOrdreReseau);
  for (size_t i = 0; i < canal.size(); ++i) canal[i] = static_cast<uint8_t>(i * 131 + (i >> 7));
  TramesTcpBenchFlux flux;
  for (int i = 0; i < kNombreTrames; ++i) {
    TBytes trame;
    if (i % 2 == 0) {
      TListeMorceaux morceaux{host};
      trame = ConstruireTrameTcp(static_cast<TypeIdentConnexion>(i), CM_ENVOYER_HOST, morceaux);
      flux.Compresses.emplace_back(TBytes(trame.begin() + kTailleEnTeteTrameTcp, trame.end()),
                                   kTailleEnTeteContenuTcp + host.size());
    } else {
      trame = ConstruireTrameOrdreReseau(static_cast<TypeIdentConnexion>(i), canal);
    }
    flux.Octets.insert(flux.Octets.end(), trame.begin(), trame.end());
  }
  return flux;
}

void BM_LectureTramesTcp(benchmark::State& AState) {
  const TramesTcpBenchFlux flux = TramesTcpBenchConstruire();
  auto notre = [&] {
    TramesTcpBenchFormat format;
    int ordres = 0;
    const double t = ChronometrerCpu([&] {
      TPtrBufferDynamique buffer(TBufferDynamique::Create());
      const sockaddr_in adresse{};
      for (size_t i = 0; i < flux.Octets.size(); i += kTailleSegment) {
        buffer->Put(flux.Octets.data() + i, static_cast<int64_t>(std::min(kTailleSegment, flux.Octets.size() - i)));
        TypeIdentConnexion ident = 0;
        int32_t ordre = 0;
        TBytes donnees;
        while (format.ExtraireTrame(*buffer, 0, ident, ordre, donnees)) {
          format.TraiterOrdre(adresse, 0, ident, ordre, donnees);
          ++ordres;
        }
      }
    });
    if (ordres != kNombreTrames || format.Octets != kNombreTrames / 2 * kTailleOrdreReseau)
      AState.SkipWithError("frames not all read");
    return t;
  };
  TBytes copie(flux.Octets.size());
  TBytes inflate(64 << 10);
  auto ancre = [&] {
    return ChronometrerCpu([&] {
      for (const auto& [compresse, taille] : flux.Compresses) {
        uLongf n = inflate.size();
        ::uncompress(inflate.data(), &n, compresse.data(), compresse.size());
        benchmark::DoNotOptimize(inflate.data());
      }
      std::memcpy(copie.data(), flux.Octets.data(), flux.Octets.size());
      benchmark::DoNotOptimize(copie.data());
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"uncompress_copie", ancre}});
}
BENCHMARK(BM_LectureTramesTcp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::IterationsBanc(20));

}  // namespace
}  // namespace orv
