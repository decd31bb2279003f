/*
 * Binds a lent control to its grid and cell parameter, leaving FEnUsage unchanged.
 */
#include "lists/grid/ControleParesseux.h"

namespace orv {

void TControleParesseuxBase::Initialiser(TKerbelListe& AGrille, uint16_t AParametre, bool ADefilementEnCours) {
  FGrille = &AGrille;
  FParametre = AParametre;
  FDefilementEnCours = ADefilementEnCours;
}

}  // namespace orv
