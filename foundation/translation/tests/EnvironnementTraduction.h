// What the translation tests share: a program of their own in a fresh folder (its language file,
// its modules, its registry hives), the language environment they set, and the translation's
// process-wide state put back as a new process has it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/text/LigneDeCommande.h"
#include "foundation/translation/ChainesRessources.h"
#include "foundation/translation/DictionnaireTraductions.h"
#include "foundation/translation/LanguesPreferees.h"
#include "platform/rtl/Zip.h"
#include "platform/win/Ressources.h"

namespace orv::test {

class EnvironnementTraduction : public ::testing::Test {
protected:
  void SetUp() override {
    char modele[] = "/tmp/orv-traduction-XXXXXX";
    ASSERT_TRUE(mkdtemp(modele));
    FDossier = modele;
    for (const char* nom :
         {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "ORV_REGISTRE_MACHINE", "ORV_REGISTRE_UTILISATEUR"}) {
      const char* v = std::getenv(nom);
      FVariables[nom] = v ? std::optional<std::string>(v) : std::nullopt;
      unsetenv(nom);
    }
    setenv("ORV_REGISTRE_MACHINE", (FDossier / "machine").c_str(), 1);
    setenv("ORV_REGISTRE_UTILISATEUR", (FDossier / "utilisateur").c_str(), 1);
    Reinitialiser();
    DefinirNomFichierModulePrincipal(CheminProgramme());
    TLigneDeCommande::DefinirArguments({CheminProgramme()});
  }

  void TearDown() override {
    Reinitialiser();
    DefinirNomFichierModulePrincipal(u"");
    TLigneDeCommande::DefinirArguments({});
    for (const auto& [nom, valeur] : FVariables) {
      if (valeur)
        setenv(nom.c_str(), valeur->c_str(), 1);
      else
        unsetenv(nom.c_str());
    }
    std::error_code ec;
    std::filesystem::remove_all(FDossier, ec);
  }

  // The translation as before its first use: no dictionary, no module attached, no language set.
  static void Reinitialiser() {
    TSingletonDictionnaireTraductions::Finaliser();
    EnumModules([](TLibModule& aModule) {
      if (aModule.ResInstance != aModule.Instance) FreeLibrary(aModule.ResInstance);
      aModule.ResInstance = aModule.Instance;
    });
    OublierResolutionsRessources();
    FixerLanguesForcees({});
  }

  String CheminProgramme() const { return UTF8ToString((FDossier / "console").string()); }
  String Chemin(const std::string& aNom) const { return UTF8ToString((FDossier / aNom).string()); }

  void EcrireFichier(const std::string& aNom, const std::string& aContenu) const {
    std::ofstream(FDossier / aNom, std::ios::binary) << aContenu;
  }
  void EcrireFichierLangue(const std::string& aContenu) const { EcrireFichier("console.lng", aContenu); }

  void Arguments(std::vector<String> aArguments) const {
    aArguments.insert(aArguments.begin(), CheminProgramme());
    TLigneDeCommande::DefinirArguments(std::move(aArguments));
  }

  // A module beside the program with these translations.
  void EcrireModule(const std::string& aNom,
                    const std::map<uint16_t, std::vector<TypeChaineTraduite>>& aLangues,
                    StringView aVersion = u"1.0.0.0") const {
    EcrireModuleRessources(Chemin(aNom), aLangues, aVersion);
  }

  // A zip beside the program with these entries as they are (hand-made resources).
  void EcrireZip(const std::string& aNom, const std::vector<std::pair<String, TBytes>>& aEntrees) const {
    TZipFile zip;
    zip.Open(Chemin(aNom), zmWrite);
    for (const auto& [entree, contenu] : aEntrees) zip.Add(contenu, entree);
    zip.Close();
  }
  static TBytes Octets(const std::string& aTexte) { return TBytes(aTexte.begin(), aTexte.end()); }

  std::filesystem::path FDossier;

private:
  std::map<std::string, std::optional<std::string>> FVariables;
};

}  // namespace orv::test
