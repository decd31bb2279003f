/*
 * Refuses a service description whose options, or those of one of its methods, use bits reserved
 * for the interlocutor, raising at the first offender.
 */
#include "comm/interlocutor/AutorisationsServices.h"

#include "comm/interlocutor/Chaines_Interlocuteur.h"
#include "comm/interlocutor/InterfacesInterlocuteur.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

// Only the offending bits go into the message, with the service's name.
void Verifier(IInfoServiceInvocable& AInfo, uint32_t ABits) {
  if (const uint32_t reserves = ABits & kAutReserveesInterlocuteur)
    throw Exception(Format(RS_AutorisationsReservees, {AInfo.GetNomService(), static_cast<int64_t>(reserves)}));
}

}  // namespace

void VerifierAutorisationsService(IInfoServiceInvocable& AInfo) {
  Verifier(AInfo, AInfo.GetAutorisationsSpeciales());
  // A null method entry is skipped.
  for (int32_t i = 0; i < AInfo.GetNombreMethodes(); ++i)
    if (TInfoMethodeServiceInvocable* methode = AInfo.GetMethode(i)) Verifier(AInfo, methode->AutorisationsSpeciales);
}

}  // namespace orv
