// Fuzz target of the application parameter files (".xcfg"), read from disk where any program of
// the machine may have written them. Whatever the file holds, reading never fails: either the file
// is kept and its document has a root named ROOT (in any case), or it is set aside whole under its
// corrupt name with the reason beside it and the document is a new empty one. A file that was kept
// is written back, and what was written reads and writes back to the same bytes.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/Commun.h"
#include "platform/rtl/Casse.h"
#include "platform/win/CleRegistre.h"
#include "platform/win/RucheRegistre.h"
#include "system/environnement/PersistanceParametresApplicatif.h"

namespace orv::fuzz {
namespace {

const std::filesystem::path& DossierParametres() {
  static const std::filesystem::path dossier = [] {
    static const auto d = std::filesystem::temp_directory_path() / ("fuzz_parametres_" + std::to_string(getpid()));
    std::atexit([] {
      std::error_code ignore;
      std::filesystem::remove_all(d, ignore);
    });
    std::filesystem::create_directories(d / "verrous");
    // The machine's settings (the lock folder) are read and written in a hive of the run's own.
    setenv("ORV_REGISTRE_MACHINE", (d / "machine").c_str(), 1);
    TCleRegistre cle;
    if (cle.Creer(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Kerbel\\Systeme", KEY_WRITE) == 0)
      cle.EcrireValeur(kReglageDossierVerrous, TValeurRegistre::Chaine(UTF8ToString((d / "verrous").string())));
    return d;
  }();
  return dossier;
}

std::string LireParametres(const std::filesystem::path& AFichier) {
  std::ifstream flux(AFichier, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>());
}

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  fuzz::Initialiser();
  const auto& dossier = fuzz::DossierParametres();
  const auto fichier = dossier / "config.xcfg";
  const auto corrompu = dossier / "config.corrompu.xcfg";
  std::error_code ignore;
  std::filesystem::remove(corrompu, ignore);
  std::filesystem::remove(dossier / "config.corrompu.xcfg.txt", ignore);
  {
    std::ofstream sortie(fichier, std::ios::binary | std::ios::trunc);
    sortie.write(reinterpret_cast<const char*>(AOctets), static_cast<std::streamsize>(ATaille));
  }
  const String chemin = UTF8ToString(fichier.string());
  auto p = TPersistanceParametresApplicatif::Create(chemin, nullptr, u"2026.4.6.0");
  const Ref<IDOMElement> racine = p->GetNodeRoot();
  ORV_FUZZ_VERIFIER(racine);
  ORV_FUZZ_VERIFIER(MajusculesInvariant(racine->nodeName()) == u"ROOT");
  if (p->GetCorrompu()) {
    ORV_FUZZ_VERIFIER(!std::filesystem::exists(fichier));
    ORV_FUZZ_VERIFIER(fuzz::LireParametres(corrompu) == fuzz::Texte(AOctets, ATaille));
    ORV_FUZZ_VERIFIER(!racine->hasChildNodes());
    return 0;
  }
  ORV_FUZZ_VERIFIER(p->EcrireFichier());
  const std::string ecrit = fuzz::LireParametres(fichier);
  auto relu = TPersistanceParametresApplicatif::Create(chemin, nullptr, u"2026.4.6.0");
  ORV_FUZZ_VERIFIER(!relu->GetCorrompu());
  ORV_FUZZ_VERIFIER(relu->EcrireFichier());
  ORV_FUZZ_VERIFIER(fuzz::LireParametres(fichier) == ecrit);
  return 0;
}
