// The display-query objects of the data servers and of the secondary servers: they hold the tables
// the lists of the console read and add no query of their own.
#pragma once

#include "database/base/BaseXi.h"
#include "users/schema/TableUTI_ServeurSecondaire.h"

namespace orv {

class TRequetesVisuServeurDonnees : public TRequetesXi {
  ORV_CLASSE(TRequetesVisuServeurDonnees, TRequetesXi)
public:
  explicit TRequetesVisuServeurDonnees(TXiServeurDonnees* AServeursDonnees) : FServeursDonnees(AServeursDonnees) {}

protected:
  TXiServeurDonnees* FServeursDonnees;  // the base's
};

class TRequetesVisuServeurSecondaire : public TRequetesXi {
  ORV_CLASSE(TRequetesVisuServeurSecondaire, TRequetesXi)
public:
  TRequetesVisuServeurSecondaire(TXiServeurDonnees* AServeursDonnees, TXiServeurSecondaire* AServeursSecondaires)
      : FServeursDonnees(AServeursDonnees), FServeursSecondaires(AServeursSecondaires) {}

protected:
  // The base's.
  TXiServeurDonnees* FServeursDonnees;
  TXiServeurSecondaire* FServeursSecondaires;
};

}  // namespace orv
