// The files a user joins to a support mail, zipped as one attachment: 50 MB of mixed files (text,
// CSV, random "pictures") written as the zip, against zlib's own raw deflate at the same level over
// the same bytes read from the same files ("ratio_zlib", target at most 1.1). Then the size check
// over 500 MB of joined files: it must stop once the zip passes its limit; "octets_lus" counts what
// the process read from files during the check (from /proc/self/io), which must stay near the
// limit's worth, whatever the files' total.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "assistance/modele/FichiersJointsAssistance.h"
#include "bench/foundation/Ancre.h"
#include "foundation/DeclarerClasses.h"
#include "platform/rtl/Stream.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

struct Dossier {
  fs::path Chemin;
  Dossier() {
    char modele[] = "/tmp/orv-bench-assistance-XXXXXX";
    Chemin = mkdtemp(modele);
  }
  ~Dossier() { fs::remove_all(Chemin); }
};

void Ecrire(const fs::path& AChemin, const std::string& AOctets) {
  std::ofstream(AChemin, std::ios::binary).write(AOctets.data(), static_cast<std::streamsize>(AOctets.size()));
}

// 50 files of about 1 MB: a third each of text, CSV and random bytes.
std::vector<fs::path> FichiersMelanges(const fs::path& ADossier) {
  std::mt19937 aleatoire(266);
  static const char* const kMots[] = {"élève", "classe", "salle", "lundi", "groupe", "option", "cours", "B12"};
  std::vector<fs::path> fichiers;
  for (int i = 0; i < 50; ++i) {
    std::string octets;
    octets.reserve(1 << 20);
    const char* extension = i % 3 == 0 ? ".txt" : i % 3 == 1 ? ".csv" : ".png";
    while (octets.size() < (1u << 20)) {
      if (i % 3 == 2) {
        octets.push_back(static_cast<char>(aleatoire()));
      } else {
        octets += kMots[aleatoire() % 8];
        octets += i % 3 == 1 ? (aleatoire() % 6 == 0 ? "\n" : ";") : " ";
        octets += std::to_string(aleatoire() % 1000);
      }
    }
    fichiers.push_back(ADossier / ("fichier" + std::to_string(i) + extension));
    Ecrire(fichiers.back(), octets);
  }
  return fichiers;
}

// zlib alone: each file read whole, then deflated raw at the default level, as the zip entries are.
double DeflateZlib(const std::vector<fs::path>& AFichiers) {
  return bench::ChronometrerCpu([&] {
    std::vector<unsigned char> sortie(1 << 16);
    for (const fs::path& chemin : AFichiers) {
      std::ifstream fichier(chemin, std::ios::binary);
      std::string octets((std::istreambuf_iterator<char>(fichier)), std::istreambuf_iterator<char>());
      z_stream z{};
      deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
      z.next_in = reinterpret_cast<Bytef*>(octets.data());
      z.avail_in = static_cast<uInt>(octets.size());
      int etat = Z_OK;
      while (etat != Z_STREAM_END) {
        z.next_out = sortie.data();
        z.avail_out = static_cast<uInt>(sortie.size());
        etat = deflate(&z, Z_FINISH);
      }
      crc32(0, reinterpret_cast<const Bytef*>(octets.data()), static_cast<uInt>(octets.size()));
      benchmark::DoNotOptimize(z.total_out);
      deflateEnd(&z);
    }
  });
}

void BM_ZipFichiersLibres(benchmark::State& AState) {
  DeclarerClassesFondation();
  Dossier dossier;
  const std::vector<fs::path> fichiers = FichiersMelanges(dossier.Chemin);
  auto libres = Creer<TPieceJointeFichiersLibres>(true);
  for (const fs::path& chemin : fichiers) libres->AjouterFichier(UTF8ToString(chemin.string()));
  int64_t taille = 0;
  bench::MesurerContreAncres(AState,
                             [&] {
                               TMemoryStream zip;
                               zip.AjusterCapacite(64 << 20);
                               const double t = bench::ChronometrerCpu([&] {
                                 if (!libres->EcrireContenu(zip)) AState.SkipWithError("zip refusé");
                               });
                               taille = zip.Size();
                               return t;
                             },
                             {{"zlib", [&] { return DeflateZlib(fichiers); }}});
  AState.counters["taille_zip"] = static_cast<double>(taille);
}
BENCHMARK(BM_ZipFichiersLibres)->UseManualTime()->Unit(benchmark::kMillisecond);

int64_t OctetsLus() {
  std::ifstream io("/proc/self/io");
  std::string cle;
  int64_t valeur = 0;
  while (io >> cle >> valeur)
    if (cle == "rchar:") return valeur;
  return 0;
}

// 50 files of 10 MB: the first holds random bytes, the others are left sparse (the check must
// never reach them, and the machine need not hold 500 MB for it).
void BM_TailleAcceptable500Mo(benchmark::State& AState) {
  DeclarerClassesFondation();
  Dossier dossier;
  auto libres = Creer<TPieceJointeFichiersLibres>(true);
  std::mt19937 aleatoire(500);
  for (int i = 0; i < 50; ++i) {
    const fs::path chemin = dossier.Chemin / ("image" + std::to_string(i) + ".png");
    if (i == 0) {
      std::string octets(10 << 20, '\0');
      for (char& o : octets) o = static_cast<char>(aleatoire());
      Ecrire(chemin, octets);
    } else {
      Ecrire(chemin, {});
      fs::resize_file(chemin, 10 << 20);
    }
    libres->AjouterFichier(UTF8ToString(chemin.string()));
  }
  int64_t lus = 0;
  for (auto _ : AState) {
    const int64_t avant = OctetsLus();
    if (libres->TailleAcceptable()) AState.SkipWithError("500 Mo acceptés");
    lus = OctetsLus() - avant;
  }
  AState.counters["octets_lus"] = static_cast<double>(lus);
  AState.counters["limite"] = static_cast<double>(libres->GetTailleMaximum());
}
BENCHMARK(BM_TailleAcceptable500Mo)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv

BENCHMARK_MAIN();
