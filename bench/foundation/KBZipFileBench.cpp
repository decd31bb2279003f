// Raw copy of zip entries against its anchor: 1000 entries copied from one
// archive file to another through the compressed-entry stream (out of the
// source, into the destination, nothing recompressed) against a plain copy
// of the source file. Each iteration runs both; "ratio_copie" is our time
// over the anchor's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "foundation/archive/KBZipFile.h"

namespace orv {
namespace {

// Text-like entries, each different.
TBytes Donnees(size_t ATaille, uint32_t AGraine) {
  std::mt19937 gen(AGraine);
  TBytes b;
  b.reserve(ATaille + 8);
  while (b.size() < ATaille) {
    const std::string mot = std::to_string(gen() % 100000) + (gen() % 8 == 0 ? "\n" : " ");
    b.insert(b.end(), mot.begin(), mot.end());
  }
  b.resize(ATaille);
  return b;
}

void BM_Zip_CopieBrute1000Entrees(benchmark::State& AState) {
  namespace fs = std::filesystem;
  const fs::path dossier = fs::temp_directory_path() / ("orv-bench-zip-" + std::to_string(getpid()));
  fs::create_directories(dossier);
  const String source = UTF8ToString((dossier / "source.zip").string());
  const String cible = UTF8ToString((dossier / "cible.zip").string());
  const fs::path copie = dossier / "copie.zip";
  const int entrees = bench::TailleBanc(1000);
  {
    TZipFile zip;
    zip.Open(source, zmWrite);
    for (int i = 0; i < entrees; ++i)
      zip.Add(Donnees(64 * 1024 + size_t(i) * 37, uint32_t(i)), AsciiVersString("entree" + std::to_string(i)));
  }
  bench::MesurerContreAncres(
      AState,
      [&] {
        return bench::Chronometrer([&] {
          TKBZipFile src;
          src.Open(source, zmRead);
          TKBZipFile dst;
          dst.Open(cible, zmWrite);
          for (int i = 0; i < src.FileCount(); ++i) dst.AjouterFluxCompresse(u"", *src.RecupererFluxCompresse(i));
          dst.Close();
        });
      },
      {{"copie", [&] {
          return bench::Chronometrer(
              [&] { fs::copy_file(fs::path(UTF8Encode(source)), copie, fs::copy_options::overwrite_existing); });
        }}});
  AState.counters["taille_Mio"] = double(fs::file_size(fs::path(UTF8Encode(source)))) / (1 << 20);
  fs::remove_all(dossier);
}
BENCHMARK(BM_Zip_CopieBrute1000Entrees)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsBanc(10));

}  // namespace
}  // namespace orv
