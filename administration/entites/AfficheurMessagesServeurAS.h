// Shows a server's queued messages (GestionASMessagesServeur.h) one after another, each in a
// message box closing by itself after 10 seconds, while the server is the entity on screen and
// the application is not waiting. An extension of the entity, asked at every refresh. GUI thread
// only.
#pragma once

#include "administration/entites/GestionServeurAdministre.h"

namespace orv {

class TAfficheurMessagesServeurAS : public TObjetInterfacable, public IActualisable {
  ORV_CLASSE(TAfficheurMessagesServeurAS, TObjetInterfacable, IActualisable)
public:
  // Made and registered as AEntite's extension of this class, owned by the entity and asked at
  // every refresh.
  static TAfficheurMessagesServeurAS* Creer(TEntiteAdministrable& AEntite);
  // Built owned, not registered: Creer registers it.
  explicit TAfficheurMessagesServeurAS(TEntiteAdministrable& AEntite);

  // Shows the messages when the entity is shown and the application's wait service is not waiting.
  void Actualiser() override;
  // Takes the messages one by one and shows each, or drops it while the main window is minimised.
  // Nothing when already showing (a refresh from inside a message box).
  void AfficherMessages();

private:
  bool FAffichageEnCours = false;
  TEntiteAdministrable& FEntite;
};

}  // namespace orv
