// What the console's start-up registers for every list (the quick-search matcher, the column
// chooser, the statistics window), for a test that needs them as the program has them: registered
// while the object lives, then what was registered before comes back. The other tests' lists keep
// theirs, in whatever order the tests run (a real column chooser left behind opens a modal window
// that no test closes).
#pragma once

#include "lists/DeclarerClassesListes.h"
#include "lists/cells/ChoixColonnes.h"
#include "lists/cells/ParseurListe.h"
#include "lists/panel/FicheStatistiquesListe.h"

namespace orv::test {

class TDeclarationsListesEssai {
public:
  TDeclarationsListesEssai()
      : FParseur(InstallerParseurListe(nullptr)),
        FChoixColonnes(InstanciateurFicheChoixColonne()),
        FStatistiques(InstanciateurStatistiquesListe()) {
    InstanciateurFicheChoixColonne() = Ref<IInstanciateurFicheChoixColonne>();
    DefinirInstanciateurStatistiquesListe(Ref<IInstanciateurStatistiquesListe>());
    DeclarerClassesListes();
  }
  ~TDeclarationsListesEssai() {
    InstallerParseurListe(FParseur);
    InstanciateurFicheChoixColonne() = FChoixColonnes;
    DefinirInstanciateurStatistiquesListe(FStatistiques);
  }
  TDeclarationsListesEssai(const TDeclarationsListesEssai&) = delete;
  TDeclarationsListesEssai& operator=(const TDeclarationsListesEssai&) = delete;

private:
  TParseurListe FParseur;
  Ref<IInstanciateurFicheChoixColonne> FChoixColonnes;
  Ref<IInstanciateurStatistiquesListe> FStatistiques;
};

}  // namespace orv::test
