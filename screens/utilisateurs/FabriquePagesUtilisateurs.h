// The makers of the users frame's pages besides its list (the usage profiles, the assignments in
// the profiles), as one table the windows register in the application's extension dictionary: each
// page's screen adds its line to RemplirFabriquesPagesUtilisateurs. A page without maker has no tab.
// GUI thread only.
#pragma once

#include <functional>
#include <map>

#include "screens/utilisateurs/FrameOV_Utilisateurs.h"

namespace orv {

class TTableFabriquesPagesUtilisateurs : public TObjetInterfacable, public IFabriquePagesUtilisateurs {
  ORV_CLASSE(TTableFabriquesPagesUtilisateurs, TObjetInterfacable, IFabriquePagesUtilisateurs)
public:
  using TCreateur = std::function<TControl*(TComponent* AOwner, const TypeContextePageUtilisateurs& AContexte)>;
  using TActualisation = std::function<void(TControl& AControle)>;

  TTableFabriquesPagesUtilisateurs() : TObjetInterfacable(true) {}
  // Replaces the maker of that page when there was one.
  void Ajouter(TypePageFicheUtilisateurs APage, TCreateur ACreateur, TActualisation AActualisation);

  TControl* CreerPage(TypePageFicheUtilisateurs APage, TComponent* AOwner,
                      const TypeContextePageUtilisateurs& AContexte) override;
  void ActualiserPage(TypePageFicheUtilisateurs APage, TControl& AControle) override;

private:
  struct TypeFabrique {
    TCreateur Creer;
    TActualisation Actualiser;
  };
  std::map<TypePageFicheUtilisateurs, TypeFabrique> FFabriques;
};

// One line per page that a screen of this folder makes.
void RemplirFabriquesPagesUtilisateurs(TTableFabriquesPagesUtilisateurs& ATable);

}  // namespace orv
