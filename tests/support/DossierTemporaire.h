// A fresh temporary folder for one test, removed with its content afterwards;
// the registry's hives are put in it too, so that tests never touch the
// machine's or the user's.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/rtl/String.h"

namespace orv::test {

class DossierTemporaire {
public:
  DossierTemporaire() {
    char modele[] = "/tmp/orv-fondation-XXXXXX";
    if (!mkdtemp(modele)) ADD_FAILURE() << "mkdtemp";
    FChemin = modele;
    setenv("ORV_REGISTRE_MACHINE", (FChemin / "machine").c_str(), 1);
    setenv("ORV_REGISTRE_UTILISATEUR", (FChemin / "utilisateur").c_str(), 1);
  }
  ~DossierTemporaire() {
    unsetenv("ORV_REGISTRE_MACHINE");
    unsetenv("ORV_REGISTRE_UTILISATEUR");
    std::error_code ec;
    std::filesystem::remove_all(FChemin, ec);
  }
  DossierTemporaire(const DossierTemporaire&) = delete;
  DossierTemporaire& operator=(const DossierTemporaire&) = delete;

  const std::filesystem::path& Chemin() const { return FChemin; }
  // A path under the folder, as the console's strings hold it.
  String Sous(const std::string& relatif) const { return UTF8ToString((FChemin / relatif).string()); }

  // The bytes of a file (empty when it is missing).
  static std::string LireFichier(const std::filesystem::path& fichier) {
    std::ifstream f(fichier, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  std::string Lire(const std::string& relatif) const { return LireFichier(FChemin / relatif); }

private:
  std::filesystem::path FChemin;
};

}  // namespace orv::test
