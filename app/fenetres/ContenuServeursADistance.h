// What the remote-servers list shows and does, without its control: one row per server saved in
// the application's remote-servers list, in the order of their names (case ignored, the user's
// locale), the texts and titles of its four columns, the removal of a server after a confirmation
// and the switch of the console to the server of a row. The list service is the only store: the
// rows are read again from it after each removal. GUI thread only.
#pragma once

#include <cstdint>

#include "administration/serveurs/ListeServeursAdministresADistance.h"
#include "lists/affichages/TableAffServeurADistance.h"

namespace orv {

class TEntiteAdministrableListeServeursADistance;

class TContenuServeursADistance {
public:
  // ATable and AEntite are borrowed and outlive the content.
  TContenuServeursADistance(TTableAffServeurADistance& ATable, TEntiteAdministrableListeServeursADistance& AEntite,
                            uint16_t APortDefaut);

  TTableAffServeurADistance& TableServeurs() const { return FTable; }
  uint16_t PortDefaut() const { return FPortDefaut; }
  // "Nom", "Nom domaine", "Port", "Description" for columns 1 to 4; else empty.
  static String GetTitreColonne(int32_t AColonne);

  // Asks the main window, through the entity's action requests, to show the server of ALigne; no
  // row (-1) or a row that is not there does nothing.
  void Administrer(int32_t ALigne);
  // After the user's yes, the server of ALigne leaves the list service and the rows are read again;
  // no row or a row that is not there does nothing. Always false: the rows are already up to date.
  bool Supprimer(int32_t ALigne);

private:
  TTableAffServeurADistance& FTable;
  TEntiteAdministrableListeServeursADistance& FEntite;
  Ref<IListeServeursAdministresADistance> FListe;
  uint16_t FPortDefaut;
};

}  // namespace orv
