/*
 * Holds, for each registered page of the users frame, a function that makes its control and one
 * that refreshes it, and looks them up by page on request. RemplirFabriquesPagesUtilisateurs has
 * to fill the table before pages are asked for: an unregistered page gives a null control and its
 * refresh does nothing. The makers draw what a page needs from the context passed to CreerPage,
 * and the new control belongs to the owner given there.
 */
#include "screens/utilisateurs/FabriquePagesUtilisateurs.h"

#include "screens/utilisateurs/EcrListeProfilsUtilisateurs.h"
#include "screens/utilisateurs/FicheListesAffectationUtilisateurs.h"

namespace orv {

void TTableFabriquesPagesUtilisateurs::Ajouter(TypePageFicheUtilisateurs APage, TCreateur ACreateur,
                                               TActualisation AActualisation) {
  FFabriques.insert_or_assign(APage, TypeFabrique{std::move(ACreateur), std::move(AActualisation)});
}

TControl* TTableFabriquesPagesUtilisateurs::CreerPage(TypePageFicheUtilisateurs APage, TComponent* AOwner,
                                                      const TypeContextePageUtilisateurs& AContexte) {
  const auto fabrique = FFabriques.find(APage);
  // The maker is tested too, because calling an empty std::function would throw.
  return fabrique != FFabriques.end() && fabrique->second.Creer ? fabrique->second.Creer(AOwner, AContexte) : nullptr;
}

void TTableFabriquesPagesUtilisateurs::ActualiserPage(TypePageFicheUtilisateurs APage, TControl& AControle) {
  const auto fabrique = FFabriques.find(APage);
  if (fabrique != FFabriques.end() && fabrique->second.Actualiser) fabrique->second.Actualiser(AControle);
}

void RemplirFabriquesPagesUtilisateurs(TTableFabriquesPagesUtilisateurs& ATable) {
  ATable.Ajouter(
      PFU_Profils,
      [](TComponent* AOwner, const TypeContextePageUtilisateurs& AContexte) -> TControl* {
        return &Creer<TFicheProfilsUtilisateurs>(*AOwner, AContexte.BaseUtilisateurs, AContexte.Droits,
                                                 AContexte.InformationApplication);
      },
      [](TControl& AControle) {
        // The refresher receives a plain control; one of another class is ignored.
        if (auto* fiche = dynamic_cast<TFicheProfilsUtilisateurs*>(&AControle)) fiche->ActualiserProfils();
      });
  ATable.Ajouter(
      PFU_Affectations,
      [](TComponent* AOwner, const TypeContextePageUtilisateurs& AContexte) -> TControl* {
        return &Creer<TFicheListesAffectationUtilisateurs>(*AOwner, AContexte.BaseUtilisateurs,
                                                           AContexte.InformationApplication,
                                                           static_cast<uint32_t>(AContexte.NumeroPlanning));
      },
      [](TControl& AControle) {
        if (auto* fiche = dynamic_cast<TFicheListesAffectationUtilisateurs*>(&AControle)) fiche->Actualiser();
      });
}

}  // namespace orv
