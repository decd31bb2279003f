// The makers of the tabs' frames, one table for the controller client's tabs and one for a data
// server's: each maps a tab identifier to the function that makes its frame maker. Each screen's
// start-up declaration adds its tab; an identifier without maker answers nil, so that its tab shows
// its caption. The windows register both tables in the application's extension dictionary before
// the first entity builds its tabs. GUI thread only.
#pragma once

#include <functional>
#include <map>

#include "administration/controleur/ClientControleurServeurOV.h"
#include "administration/serveurov/GestionServeurAdministreServeurOV.h"

namespace orv {

// Tab identifier to maker, the maker called with AArgs.
template <class... AArgs>
class TTableCreateursOnglets {
public:
  using TCreateur = std::function<Ref<IInstanciateurFrameAS>(AArgs...)>;
  // Replaces the maker of that tab when there was one.
  void Ajouter(StringView AIdentifiantOnglet, TCreateur ACreateur) {
    FCreateurs.insert_or_assign(String(AIdentifiantOnglet), std::move(ACreateur));
  }
  // Nil for a tab without maker.
  Ref<IInstanciateurFrameAS> Creer(StringView AIdentifiantOnglet, AArgs... AArguments) const {
    const auto createur = FCreateurs.find(AIdentifiantOnglet);
    if (createur == FCreateurs.end() || !createur->second) return nullptr;
    return createur->second(AArguments...);
  }

private:
  std::map<String, TCreateur, std::less<>> FCreateurs;
};

class TTableOngletsClientControleur : public TObjetInterfacable, public IFabriqueInstanciateursFramesClientControleur {
  ORV_CLASSE(TTableOngletsClientControleur, TObjetInterfacable, IFabriqueInstanciateursFramesClientControleur)
public:
  using TTable = TTableCreateursOnglets<TGestionServeurAdministreClientControleurServeurOV&,
                                        const TypeParametresFrameASListeServeurDonneesOV&,
                                        const TypeParametresFrameOVUtilisateurs&>;

  TTableOngletsClientControleur() : TObjetInterfacable(true) {}
  void Ajouter(StringView AIdentifiantOnglet, TTable::TCreateur ACreateur) {
    FTable.Ajouter(AIdentifiantOnglet, std::move(ACreateur));
  }

  Ref<IInstanciateurFrameAS> CreerInstanciateur(StringView AIdentifiantOnglet,
                                                TGestionServeurAdministreClientControleurServeurOV& AEntite,
                                                const TypeParametresFrameASListeServeurDonneesOV& APlannings,
                                                const TypeParametresFrameOVUtilisateurs& AUtilisateurs) override {
    return FTable.Creer(AIdentifiantOnglet, AEntite, APlannings, AUtilisateurs);
  }

private:
  TTable FTable;
};

class TTableOngletsServeurOV : public TObjetInterfacable, public IFabriqueInstanciateursFramesServeurOV {
  ORV_CLASSE(TTableOngletsServeurOV, TObjetInterfacable, IFabriqueInstanciateursFramesServeurOV)
public:
  using TTable = TTableCreateursOnglets<TGestionServeurAdministreServeurOV&, const TypeParametresFramesServeurOV&>;

  TTableOngletsServeurOV() : TObjetInterfacable(true) {}
  void Ajouter(StringView AIdentifiantOnglet, TTable::TCreateur ACreateur) {
    FTable.Ajouter(AIdentifiantOnglet, std::move(ACreateur));
  }

  Ref<IInstanciateurFrameAS> CreerInstanciateur(StringView AIdentifiantOnglet,
                                                TGestionServeurAdministreServeurOV& AEntite,
                                                const TypeParametresFramesServeurOV& AParametres) override {
    return FTable.Creer(AIdentifiantOnglet, AEntite, AParametres);
  }

private:
  TTable FTable;
};

}  // namespace orv
