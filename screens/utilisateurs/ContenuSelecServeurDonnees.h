// The plannings (data servers of the users base) the connected user administers, as the planning
// list of the users' assignments page shows them: every planning for a super-administrator, those
// in which he is in an administration profile for another administrator, none for an identity that
// is not a user of the base. GUI thread.
#pragma once

#include <cstdint>
#include <vector>

#include "lists/selection/KBSelecXi.h"
#include "users/schema/TableUTI_ServeurDonnees.h"

namespace orv {

class TBaseXiUTI;
class TListeSelec;

class TContenuSelecServeurDonnees : public TContenuSelecXiType<TypeServeurDonnees> {
  ORV_CLASSE(TContenuSelecServeurDonnees, TContenuSelecXi)
public:
  // ABase (borrowed) outlives the content.
  explicit TContenuSelecServeurDonnees(TBaseXiUTI& ABase);

  String GetTitreColonne(TListeSelec& AListe, int32_t AColonne, TypeLigneTitre ALigneTitre) override;
  String GetTexteColonne(uint32_t ANumero, const TypeServeurDonnees& AContenu, int32_t AColonne) override;
  bool GetOptionsAffichageContenu(TListeSelec& AListe, uint32_t ANumero, const TypeServeurDonnees& AContenu,
                                  int32_t AColonne, TypeOptionsAffichageCellule& AOptions) override;

  // Whether the connected identity may see that planning here.
  bool EstListe(uint32_t ANumeroServeurDonnees) const;

private:
  TBaseXiUTI& FBase;
};

// The numbers of the plannings whose rows are selected in AListe.
std::vector<uint32_t> GetServeursDonneesSelectionnes(TContenuSelecServeurDonnees& AContenu, TListeSelec& AListe);

}  // namespace orv
