/*
 * Shared plumbing for the fuzz targets: process-wide set-up that runs once, then helpers called
 * for each input. Set-up state lives in function-local statics, because inputs arrive one after
 * another in the same process and must not pay for it again. The object helpers mirror each other,
 * both using a UTF-8 binary formatter with the same type setting, so what one writes the other can
 * read.
 */
#include "fuzz/Commun.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "foundation/DeclarerClasses.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "fuzz/ServiceFuzz.h"

namespace orv::fuzz {

void Initialiser() {
  static std::once_flag fait;
  std::call_once(fait, [] {
    setenv("TZ", "Europe/Paris", 1);
    tzset();
    // The registry's hives live under this folder: nothing of the user's is read or written.
    static char modele[] = "/tmp/orv-fuzz-XXXXXX";
    // mkdtemp replaces the X's in place, so the static array then holds the real path, which the
    // exit handler reads without a capture.
    if (const char* dossier = mkdtemp(modele)) {
      setenv("XDG_CONFIG_HOME", dossier, 1);
      std::atexit([] {
        std::error_code ignoree;
        std::filesystem::remove_all(modele, ignoree);
      });
    }
    DeclarerClassesFondation();
    DeclarerServiceFuzz();
  });
}

void Initialiser(void (*ADeclarerClasses)()) {
  Initialiser();
  static std::once_flag fait;
  // One flag serves every function pointer: only the first one passed in a process is run.
  std::call_once(fait, ADeclarerClasses);
}

void LimiterAllocations(int* AArgc, char*** AArgv, int AMegaoctets) {
  // The fuzzer keeps the arguments for the whole run: they live as long as the process (one call
  // a process, from the target's start-up).
  static std::string option;
  static std::vector<char*> arguments;
  option = "-malloc_limit_mb=" + std::to_string(AMegaoctets);
  arguments.assign(*AArgv, *AArgv + *AArgc);
  arguments.push_back(option.data());
  // The closing null is stored but not counted: 3 arguments become 5 entries and a count of 4.
  arguments.push_back(nullptr);
  *AArgc = static_cast<int>(arguments.size()) - 1;
  *AArgv = arguments.data();
}

void Echec(const char* ACondition, const char* AFichier, int ALigne) {
  std::fprintf(stderr, "%s:%d: round trip broken: %s\n", AFichier, ALigne, ACondition);
  std::abort();
}

String TexteUtf16(const uint8_t* AOctets, size_t ATaille) { return UTF8ToString(Texte(AOctets, ATaille)); }

TBytes EcrireObjetBinaire(IInterface* AObjet) {
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  static_cast<IBinaryFormatter&>(*formateur).EcrireInterface(AObjet, TFSTout::Classe());
  return flux.Bytes();
}

Ref<IInterface> LireObjetBinaire(const TBytes& AOctets) {
  TBytesStream flux(AOctets);
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  return static_cast<IBinaryFormatter&>(*formateur).LireInterface(TFSTout::Classe());
}

namespace {

struct TFichierDuProcessusFuzz {
  std::filesystem::path FChemin;
  ~TFichierDuProcessusFuzz() {
    // The error_code overload does not throw, which would end the process from a destructor.
    std::error_code erreur;
    std::filesystem::remove(FChemin, erreur);
  }
};

}  // namespace

String EcrireFichierDuProcessus(const std::string& ANom, const uint8_t* AOctets, size_t ATaille) {
  static std::map<std::string, std::unique_ptr<TFichierDuProcessusFuzz>> fichiers;
  std::unique_ptr<TFichierDuProcessusFuzz>& fichier = fichiers[ANom];
  if (!fichier) {
    fichier = std::make_unique<TFichierDuProcessusFuzz>();
    fichier->FChemin =
        std::filesystem::temp_directory_path() / ("fuzz_" + std::to_string(std::random_device{}()) + "_" + ANom);
  }
  {
    // Truncating drops the previous input's tail: 4 bytes after 10 leave 4. The block closes the
    // stream, flushing it before the path is returned.
    std::ofstream flux(fichier->FChemin, std::ios::binary | std::ios::trunc);
    flux.write(reinterpret_cast<const char*>(AOctets), static_cast<std::streamsize>(ATaille));
  }
  return UTF8ToString(fichier->FChemin.string());
}

}  // namespace orv::fuzz
