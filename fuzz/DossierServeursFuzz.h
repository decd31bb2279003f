// What the fuzz targets of the servers' records share: a folder of the process, removed when it
// ends, whose lock folder the machine's settings name, and the files written in it.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/win/CleRegistre.h"
#include "platform/win/RucheRegistre.h"
#include "system/environnement/PersistanceParametresApplicatif.h"

namespace orv::fuzz {

inline const std::filesystem::path& DossierServeursFuzz() {
  static const std::filesystem::path dossier = [] {
    static const auto d = std::filesystem::temp_directory_path() / ("fuzz_serveurs_" + std::to_string(getpid()));
    std::atexit([] {
      std::error_code ignore;
      std::filesystem::remove_all(d, ignore);
    });
    std::filesystem::create_directories(d / "verrous");
    TCleRegistre cle;
    if (cle.Creer(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Kerbel\\Systeme", KEY_WRITE) == 0)
      cle.EcrireValeur(kReglageDossierVerrous, TValeurRegistre::Chaine(UTF8ToString((d / "verrous").string())));
    return d;
  }();
  return dossier;
}

// Writes the bytes as the file ANom of the folder (its set-aside copy removed); its path.
inline String EcrireFichierServeursFuzz(const std::string& ANom, const uint8_t* AOctets, size_t ATaille) {
  const std::filesystem::path fichier = DossierServeursFuzz() / ANom;
  std::error_code ignore;
  std::filesystem::remove(UTF8Encode(NomFichierCorrompu(UTF8ToString(fichier.string()))), ignore);
  std::ofstream(fichier, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(AOctets), static_cast<std::streamsize>(ATaille));
  return UTF8ToString(fichier.string());
}

inline std::string LireFichierServeursFuzz(const String& AFichier) {
  std::ifstream flux(UTF8Encode(AFichier), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>());
}

}  // namespace orv::fuzz
