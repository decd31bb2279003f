// What the translation tests share: a program of their own in a fresh folder (its language file,
// its modules, its registry hives), the language environment they set, and the translation's
// process-wide state put back as a new process has it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "foundation/text/LigneDeCommande.h"
#include "foundation/translation/ChainesRessources.h"
#include "foundation/translation/DictionnaireTraductions.h"
#include "foundation/translation/LanguesPreferees.h"
#include "platform/rtl/Zip.h"
#include "platform/win/Ressources.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv::test {

class EnvironnementTraduction : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* nom : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) FEnvironnement.Retirer(nom);
    Reinitialiser();
    DefinirNomFichierModulePrincipal(CheminProgramme());
    TLigneDeCommande::DefinirArguments({CheminProgramme()});
  }

  void TearDown() override {
    Reinitialiser();
    DefinirNomFichierModulePrincipal(u"");
    TLigneDeCommande::DefinirArguments({});
  }

  // The translation as before its first use: no dictionary, no module attached, no language set.
  static void Reinitialiser() {
    TSingletonDictionnaireTraductions::Finaliser();
    EnumModules([](TLibModule& AModule) {
      if (AModule.ResInstance != AModule.Instance) FreeLibrary(AModule.ResInstance);
      AModule.ResInstance = AModule.Instance;
    });
    OublierResolutionsRessources();
    FixerLanguesForcees({});
  }

  String CheminProgramme() const { return UTF8ToString((FDossier / "console").string()); }
  String Chemin(const std::string& ANom) const { return UTF8ToString((FDossier / ANom).string()); }

  void EcrireFichier(const std::string& ANom, const std::string& AContenu) const {
    std::ofstream(FDossier / ANom, std::ios::binary) << AContenu;
  }
  void EcrireFichierLangue(const std::string& AContenu) const { EcrireFichier("console.lng", AContenu); }

  void Arguments(std::vector<String> AArguments) const {
    AArguments.insert(AArguments.begin(), CheminProgramme());
    TLigneDeCommande::DefinirArguments(std::move(AArguments));
  }

  // A module beside the program with these translations.
  void EcrireModule(const std::string& ANom, const std::map<uint16_t, std::vector<TypeChaineTraduite>>& ALangues,
                    StringView AVersion = u"1.0.0.0") const {
    EcrireModuleRessources(Chemin(ANom), ALangues, AVersion);
  }

  // A zip beside the program with these entries as they are (hand-made resources).
  void EcrireZip(const std::string& ANom, const std::vector<std::pair<String, TBytes>>& AEntrees) const {
    TZipFile zip;
    zip.Open(Chemin(ANom), zmWrite);
    for (const auto& [entree, contenu] : AEntrees) zip.Add(contenu, entree);
    zip.Close();
  }
  static TBytes Octets(const std::string& ATexte) { return TBytes(ATexte.begin(), ATexte.end()); }

  // The folder holds the registry's hives too.
  DossierTemporaire FTemporaire;
  const std::filesystem::path FDossier = FTemporaire.Chemin();
  // The language variables the tests set, given back afterwards.
  SurchargeEnvironnement FEnvironnement;
};

}  // namespace orv::test
