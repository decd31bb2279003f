// The services of the fake data server, shared by the peer and the tests that call it: the base
// fetch (the base of the test schema as a length-prefixed NetBase block, the caller's command
// target registered), a test edit service over the towns (each edit one base transaction on the
// server, in the caller's session), and the description of the modification-command notification
// the server broadcasts to the registered targets only; a method records a notification command
// that runs the local test service of the recipient. The fetch, the opening of a session and
// saving carry no annex data; the exclusive use may be switched while it is on.
#pragma once

#include "comm/services/InterlocuteursPublies.h"
#include "foundation/results/ServicesCommunication.h"
#include "foundation/serialisation/ExceptionSerialisable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"

namespace orv::test {

ORV_INTERFACE_INVOCABLE(IServiceBaseServeurEssai, IInterface, "{8E0B6A21-4C37-4F92-A1D5-3B7E90C4F618}",
                        (TBytes, ChargerBase, (const, Guid, ACibleCommandes),
                         (const, Ref<ICallbackFinFabricationFlux>, ACallback), (valeur, bool, ACopieClient)));

ORV_INTERFACE_INVOCABLE(IServiceEditionServeurEssai, IInterface, "{2F91C4D8-70B6-4E1A-9C35-D6A8E21F0B74}",
                        (uint32_t, CreerVille, (const, String, ANom)),
                        (void, RenommerVille, (valeur, uint32_t, AIdent), (const, String, ANom)),
                        (void, SupprimerVille, (valeur, uint32_t, AIdent)),
                        (void, CreerVillePuisRefuser, (const, String, ANom), (const, String, AMotif)),
                        (void, Enregistrer), (Guid, OuvrirSession), (void, ModeExclusif, (valeur, bool, AActif)),
                        (void, Notifier, (const, Guid, ADestinataire), (const, String, ATexte)));

// The clients' local test service a notification command runs (each client declares its proxy).
ORV_INTERFACE_INVOCABLE(INotifServeurDonneesEssai, IInterface, "{C47E2A95-1D3B-4F60-8B29-5E0A7D16F3C8}",
                        (void, Annoncer, (const, String, ATexte)));

// What CreerVillePuisRefuser raises after its change; registered on both ends.
class ERefusServeurDonneesEssai : public EExceptionSerialisable {
  ORV_EXCEPTION_SERIALISABLE(ERefusServeurDonneesEssai, EExceptionSerialisable)
};

// The authorisation the command notifications carry, for the base's target filter.
inline constexpr uint32_t kAutCibleCommandesEssai = 0x40000;

// Declares the interfaces and the exception class.
void DeclarerServicesServeurDonneesEssai();
// The fetch, its callback parameter served by the callback serialiser (the same on both ends).
Ref<IInfoServiceInvocable> DescriptionServiceBaseServeurEssai();
// The edit service, with the flags of its methods (the same on both ends).
Ref<IInfoServiceInvocable> DescriptionServiceEditionServeurEssai();
// The command notification, its method carrying kAutCibleCommandesEssai (the same on both ends).
Ref<IInfoServiceInvocable> DescriptionNotificationCommandesEssai();

}  // namespace orv::test
