// The queue of a server's messages on the console: the entity's extension that receives them,
// keeps each for 20 whole seconds at most and asks the entity for a refresh so that the display
// extension (AfficheurMessagesServeurAS.h) shows them. TGestionASMessagesServeur is the receiver of
// a signalled server, subscribed to the server's notifications; the controller client adds
// messages of its own through SurAjoutMessage. GUI thread only.
#pragma once

#include <vector>

#include "administration/entites/GestionServeurAdministre.h"
#include "administration/entites/I_MessagesServeur.h"
#include "shell/traitements/TachePlanifiee.h"

namespace orv {

class TGestionASMessages : public TObjetInterfacable, public INotificationMessagesServeur {
  ORV_CLASSE(TGestionASMessages, TObjetInterfacable, INotificationMessagesServeur)
public:
  // Made and registered as AEntite's extension of this class, owned by the entity and refreshed by
  // its complete refreshes. AHorloge: the local date and time (nullptr reads Now).
  static TGestionASMessages* Creer(TEntiteAdministrable& AEntite, SourceDateTime AHorloge = nullptr);
  // Built owned, not registered: Creer registers it.
  explicit TGestionASMessages(TEntiteAdministrable& AEntite, SourceDateTime AHorloge = nullptr);

  // Drops the old messages, appends this one dated now and asks the entity for a refresh of the
  // views every refresh asks.
  void SurAjoutMessage(const String& AMessage, const String& ATitre, bool AFormatHTML) override;
  // Drops the old messages, then takes the first one; false, and nothing changed, when none is left.
  bool PrendreMessage(TypeMessagesServeur& AMessage);

  size_t NombreMessages() const { return FMessages.size(); }

protected:
  // Registers the object under TGestionASMessages (whatever its class) in AEntite.
  static void Enregistrer(TEntiteAdministrable& AEntite, std::unique_ptr<TGestionASMessages> AObjet);

  TEntiteAdministrable& FEntite;

private:
  // Removes the leading run of messages older than 20 whole seconds.
  void Purger();

  std::vector<TypeMessagesServeur> FMessages;
  SourceDateTime FHorloge;
};

// The receiver of a signalled server: subscribed to the server's message notifications as long as
// it lives.
class TGestionASMessagesServeur : public TGestionASMessages {
  ORV_CLASSE(TGestionASMessagesServeur, TGestionASMessages)
public:
  // As TGestionASMessages::Creer, then joins AInvocateur, the multicast invoker of
  // INotificationMessagesServeur of the server's interlocutor.
  static TGestionASMessagesServeur* Creer(TEntiteAdministrable& AEntite, const Ref<IInvocateurMultiple>& AInvocateur,
                                          SourceDateTime AHorloge = nullptr);
  TGestionASMessagesServeur(TEntiteAdministrable& AEntite, const Ref<IInvocateurMultiple>& AInvocateur,
                            SourceDateTime AHorloge = nullptr);
  // Leaves the invoker.
  ~TGestionASMessagesServeur() override;

private:
  Ref<IInvocateurMultiple> FInvocateur;
};

}  // namespace orv
