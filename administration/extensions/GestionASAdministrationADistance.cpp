/*
 * Registers a client with the entity, then copies the server's remote-administration settings at
 * each refresh.
 */
#include "administration/extensions/GestionASAdministrationADistance.h"

namespace orv {

TGestionASAdministrationADistance* TGestionASAdministrationADistance::Creer(TGestionServeurAdministre& AGestion) {
  std::unique_ptr<TGestionASAdministrationADistance> objet(new TGestionASAdministrationADistance(AGestion));
  TGestionASAdministrationADistance* resultat = objet.get();
  // The entity takes ownership here. The pointer was copied beforehand because release() empties
  // objet.
  AGestion.AjouterExtension(StaticClassType(), objet.release(), true, true, true);
  return resultat;
}

void TGestionASAdministrationADistance::Actualiser() {
  Ref<IServiceASAdministrationDistance> service;
  // Without the service, the previous copy stays in place.
  if (!FGestionServeurAdministre->TryGetServiceType(service)) return;
  // Read whole before anything is kept, so that a failure leaves the copy as it was.
  TypeParametresAdministrationDistance parametres;
  TypeBlocsIp blocs;
  String message;
  service->GetParametresAdministration(parametres, blocs, message);
  // Reached only once the call has succeeded, so the three fields come from the same answer.
  FParametresAdministration = std::move(parametres);
  FBlocsIpAutorisees = std::move(blocs);
  FMessage = std::move(message);
}

}  // namespace orv
