// The interlocutor of a connection stack: an interlocutor bound to one connector of a
// communication service (local pipe client or server, socket client). Each channel the connector
// opens gets its own intermediary, to which the interlocutor at once declares its routes; the
// channels' errors and traces reach the interlocutor's subscribers.
//
//   Ref<TInterlocuteurServiceCommunication> i =
//       Creer<TInterlocuteurServiceCommunication>(0x54u, connecteur, descripteur, false);
//   i->ActiverConnecteur(true);   // channels open, routes are declared and learned
//   ...
//   i->Fermer();                  // deactivates, then detaches the connector
//
// Everything runs on the GUI thread; channel events arrive one at a time in the idle passes of the
// communication service.
#pragma once

#include <optional>

#include "comm/interlocutor/Interlocuteur.h"
#include "comm/interlocutor/IntermediaireServiceCommunication.h"

namespace orv {

class TInterlocuteurServiceCommunication : public TInterlocuteur {
  ORV_CLASSE(TInterlocuteurServiceCommunication, TInterlocuteur)
public:
  // Built active, without image, target or declarant; subscribes to the connector's channel events.
  TInterlocuteurServiceCommunication(uint32_t ARoles, const Ref<IConnecteurServiceCommunication>& AConnecteur,
                                     const Ref<IRefJsonObject>& AInfoProtection, bool AIsolation,
                                     std::optional<Guid> AIdOrigine = std::nullopt,
                                     TypeClasseFormatSerialisation AFormat = nullptr);
  ~TInterlocuteurServiceCommunication() override;

  // The base's close, then: unsubscribes, lets the new intermediaries go and detaches the connector.
  void Fermer() override;

  // The intermediaries waiting for their first data (tests).
  const Ref<TListeNouveauxIntermediaires>& ListeNouveaux() const { return FListeNouveaux; }

private:
  class TDelegueAbonneCommunicationPourInterlocuteur;

  void TraiterOuvertureCanal(THandleCanal ACanal, const String& ANomCanal);
  void TraiterErreurCanal(const String& AMessage, TypeGraviteErreurCommunication AGravite);
  IAbonneInterlocuteur* Diffuseur();
  void LibererConnecteur();

  Ref<IConnecteurServiceCommunication> FConnecteurService;
  Ref<TListeNouveauxIntermediaires> FListeNouveaux;
  Ref<TReferenceIndirecte<TInterlocuteurServiceCommunication>> FReference;
  Ref<IAbonneCommunication> FDelegue;
};

}  // namespace orv
