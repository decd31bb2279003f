/*
 * Declares the models' single index, unique on the name, so two models cannot share one.
 */
#include "users/schema/TableUTI_ModeleServeurDonnees.h"

namespace orv {

TXiModeleServeurDonnees_Base::TXiModeleServeurDonnees_Base() {
  FIndexNom = DeclarerIndex(true, {u"NomModeleServeurDonnees"});
}

}  // namespace orv
