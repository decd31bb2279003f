// The operations of the users list's context menu on the selected users: one postal code, town,
// region, country, dialling code, families or status for all of them, their passwords reset, given
// or to be changed, a new PIN for one user, their outside identifiers erased, and their deletion.
// Each sends one call for all the users concerned when the server offers one, then the list is
// refreshed from the users base. Registered in the application's extension dictionary as the
// list's operations; the content's deletion (the Delete key) goes through the same routine.
// GUI thread only.
#pragma once

#include <cstdint>

#include "lists/selection/ContenuSelec.h"
#include "screens/utilisateurs/EcrListeUtilisateurs.h"

namespace orv {

class TOperationsListeUtilisateurs : public TObjetInterfacable, public IOperationsListeUtilisateurs {
  ORV_CLASSE(TOperationsListeUtilisateurs, TObjetInterfacable, IOperationsListeUtilisateurs)
public:
  TOperationsListeUtilisateurs() : TObjetInterfacable(true) {}

  bool Executer(TypeOperationListeUtilisateurs AOperation, uint32_t AFamille, TContenuAffUtilisateur& AContenu,
                TListeSelec& AListe) override;
  bool PeutForcerChangementMotDePasse(TContenuAffUtilisateur& AContenu, TListeSelec& AListe) override;
};

// The label of the deleted rows (the last row's name, or its login without surname); false when
// it is empty.
bool PeutSupprimerUtilisateurs(TContenuAffUtilisateur& AContenu, const TypeLignesSelec& ALignes, String& ALibelle);
// Deletes the users of ALignes after the refusals and the question; true when the question was
// answered Yes.
bool SupprimerUtilisateurs(TContenuAffUtilisateur& AContenu, const TypeLignesSelec& ALignes);

}  // namespace orv
