// The subscriber of a communication sequencer: what the sequencer tells about its point and its
// channels, always on the sequencer's thread and in the order things happen. The communication
// thread puts a queueing proxy in front of the real subscriber, which is then called on its own
// thread. The interface is invocable: a subscriber may live in another process.
#pragma once

#include <cstdint>

#include "comm/channels/Canaux.h"
#include "foundation/object/TypeInfo.h"
#include "foundation/serialisation/InterfaceInvocable.h"
#include "platform/rtl/String.h"

namespace orv {

// How bad an error is: it concerns one operation, the channel is lost, or the peer does not speak
// the same framing.
ORV_ENUMERATION(TypeGraviteErreurCommunication, uint8_t, gecPonctuelle, gecFatale, gecIncompatibilite);

// TraiterActivation: the point is active and the first openings are started.
// TraiterDesactivation: every channel is closed and the point deactivated; always the last call.
// TraiterOuvertureCanal: a channel is connected; ANomCanal is its descriptor (a JSON object).
// TraiterFermetureCanal: a channel is being closed.
// TraiterEnvoiDonnees: a write with a non-zero exchange id has completed.
// TraiterReceptionDonnees: data arrived (a whole message when framed or in message mode); what the
//   subscriber leaves in ADonnees of an unframed channel is kept in front of the next read's bytes.
// TraiterErreur: an error; ACanal is kAucunCanal when no channel is concerned.
// TraiterTrace: a trace line.
ORV_INTERFACE_INVOCABLE(IAbonneCommunication, IInterface, "{0BB182BD-AF95-47E5-8BDC-2413E9C9DD7E}",
  (void, TraiterActivation),
  (void, TraiterDesactivation),
  (void, TraiterOuvertureCanal, (valeur, THandleCanal, ACanal), (const, String, ANomCanal)),
  (void, TraiterFermetureCanal, (valeur, THandleCanal, ACanal)),
  (void, TraiterEnvoiDonnees, (valeur, THandleCanal, ACanal), (valeur, int32_t, AIdEchange)),
  (void, TraiterReceptionDonnees, (valeur, THandleCanal, ACanal), (var, TBytes, ADonnees)),
  (void, TraiterErreur, (valeur, THandleCanal, ACanal), (const, String, AMessage),
   (valeur, TypeGraviteErreurCommunication, AGravite)),
  (void, TraiterTrace, (const, String, ATrace)));

}  // namespace orv
