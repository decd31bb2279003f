// The zip archives against their anchors. Each iteration runs both sides on
// the same bytes; "ratio_<anchor>" is our time over the anchor's.
// - Adding a 64 MiB buffer (deflate, CRC-32 and the archive's headers)
//   against raw zlib deflate at level 6 of the same bytes; "compression" is
//   compressed size over original size.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/Zip.h"

namespace orv {
namespace {

// Text-like data: words of a small vocabulary with numbers, so that deflate
// does real work (neither incompressible noise nor a single repeated line).
TBytes Donnees(size_t ATaille, uint32_t AGraine = 1) {
  static const char* const mots[] = {"cours ", "salle ", "professeur ", "classe ", "groupe ",
                                     "lundi ", "mardi ", "semaine ", "mathématiques ", "histoire ",
                                     "\n", "; ", "élève ", "absence ", "note "};
  std::mt19937 gen(AGraine);
  TBytes b;
  b.reserve(ATaille + 32);
  while (b.size() < ATaille) {
    const std::string mot = (gen() % 4 == 0) ? std::to_string(gen() % 10000) + " " : mots[gen() % 15];
    b.insert(b.end(), mot.begin(), mot.end());
  }
  b.resize(ATaille);
  return b;
}

size_t DeflateZlib(const TBytes& AEntree, TBytes& ASortie) {
  z_stream z{};
  deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  ASortie.resize(deflateBound(&z, AEntree.size()));
  z.next_in = const_cast<uint8_t*>(AEntree.data());
  z.avail_in = static_cast<uInt>(AEntree.size());
  z.next_out = ASortie.data();
  z.avail_out = static_cast<uInt>(ASortie.size());
  deflate(&z, Z_FINISH);
  const size_t n = z.total_out;
  deflateEnd(&z);
  return n;
}

void BM_Zip_Ajout64Mio(benchmark::State& AState) {
  const TBytes donnees = Donnees(bench::TailleBanc<size_t>(size_t{64} << 20));
  TBytesStream source(donnees);
  TBytes sortieZlib;
  size_t compresse = 0;
  bench::MesurerContreAncres(
      AState,
      [&] {
        TMemoryStream archive;
        archive.AjusterCapacite(int64_t(donnees.size()));
        return bench::Chronometrer([&] {
          TZipFile zip;
          zip.Open(&archive, zmWrite);
          source.SetPosition(0);
          zip.Add(source, u"données.txt");
          zip.Close();
        });
      },
      {{"zlib", [&] { return bench::Chronometrer([&] { compresse = DeflateZlib(donnees, sortieZlib); }); }}});
  AState.counters["compression"] = double(compresse) / double(donnees.size());
  AState.SetBytesProcessed(int64_t(AState.iterations()) * int64_t(donnees.size()));
}
BENCHMARK(BM_Zip_Ajout64Mio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::IterationsBanc(5));

}  // namespace
}  // namespace orv
