/*
 * Keeps the toast factory in a process-wide holder made by Definir; Get only reads it and gives
 * nil while there is none.
 */
#include "ui/skin/InterfacesFiches.h"

namespace orv {

Ref<IInstanciateurToast> TFabriqueToastGlobale::Get() {
  const Ref<IInstanciateurToast>* instanciateur = FInstanciateur.Existante();
  return instanciateur ? *instanciateur : Ref<IInstanciateurToast>();
}

void TFabriqueToastGlobale::Definir(Ref<IInstanciateurToast> AInstanciateur) {
  FInstanciateur.Obtenir([] {
    // Registered where the holder is made, so that whatever is created also gets released.
    EnregistrerFinaliseur<TFabriqueToastGlobale>(cfFinalisationPrecoce);
    return std::make_unique<Ref<IInstanciateurToast>>();
  }) = std::move(AInstanciateur);
}

}  // namespace orv
