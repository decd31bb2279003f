// What the tests of the administered entities share: an entity that writes its steps (and the unlocks
// it was asked) in a journal,
// on the manual clock of the application tests, and the deferred-treatment manager on a registered
// main loop, with a helper that runs the main-loop queue until nothing more is ready.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "administration/entites/GestionServeurAdministre.h"
#include "shell/traitements/ImplGestionTraitementDiffere.h"
#include "shell/traitements/tests/EssaiTraitements.h"

namespace orv::test {

// Tabs that say when they go.
class TCollectionJournal : public TCollectionAffichage {
public:
  explicit TCollectionJournal(std::string& AJournal) : TCollectionAffichage(nullptr), FJournal(AJournal) {}
  ~TCollectionJournal() override { FJournal += "~onglets;"; }

private:
  std::string& FJournal;
};

class TEntiteEssai : public TEntiteAdministrable {
  ORV_CLASSE(TEntiteEssai, TEntiteAdministrable)
public:
  TEntiteEssai(const Ref<IGestionTraitementDiffere>& AGestion, std::string& AJournal, StringView ANom = u"Serveur A",
               StringView ADescriptif = u"")
      : TEntiteAdministrable(nullptr, AGestion, u"IconeServeur", u"IconeServeur64", HorlogeEssai), FJournal(AJournal) {
    FNom = String(ANom);
    FDescriptif = String(ADescriptif);
    FConstruite = true;
  }
  ~TEntiteEssai() override { FJournal += "~entite;"; }

  std::unique_ptr<TCollectionAffichage> CreerCollectionAffichage() override {
    FJournal += FConstruite ? "onglets;" : "onglets-avant-constructeur;";
    return std::make_unique<TCollectionJournal>(FJournal);
  }
  void SetVerrouille(bool AVerrouille) override { FVerrouille = AVerrouille; }
  uint8_t GetTypeEntite() override { return 3; }
  bool EstAccessible() override { return true; }
  String GetMessageInaccessible() override { return String(); }
  bool Deverrouiller() override {
    FJournal += "deverrouiller;";
    return FDeverrouillage;
  }

  // What Deverrouiller answers.
  bool FDeverrouillage = true;

private:
  std::string& FJournal;
  bool FConstruite = false;
};

class TEntitesEssai : public TBoucleTraitementsEssai {
protected:
  ~TEntitesEssai() override {
    LibererEntite(FEntite);
    FGestion->Terminer();
  }

  // Passes of the main-loop queue until none runs anything more.
  void Passes() {
    for (int i = 0; i < 100 && !FGestion->ExecuterTraitement(true); ++i) {
    }
  }

  std::string FJournal;
  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  std::unique_ptr<TEntiteEssai> FEntite = CreerPossede<TEntiteEssai>(FGestion, FJournal);
};

}  // namespace orv::test
