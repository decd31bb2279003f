/*
 * Holds what the concrete service proxies share: the state they carry, the part of it that is
 * serialised, its trace form, and the last step of an outgoing call, where the encoded request
 * goes to the invoker. Serialiser and Deserialiser must keep the same field order, because
 * subclasses append their own content after these fields. The client type, the implementation and
 * the invoker are not written, so a proxy read from a stream keeps the constructor's client type
 * and has neither of the others until they are set.
 */
#include "comm/services/ProxyServiceInvocable.h"

#include "comm/services/Chaines_Services.h"
#include "foundation/serialisation/Formateur.h"
#include "foundation/serialisation/InfoServiceInvocable.h"
#include "platform/rtl/Format.h"

namespace orv {

TProxyServiceInvocable::TProxyServiceInvocable(bool AAutoLiberation)
    : TObjetSerialisable(AAutoLiberation), FTypeDeClient(kTypeClientTous), FAsynchronePossible(false) {}

TProxyServiceInvocable::TProxyServiceInvocable(bool AAutoLiberation, const Guid& AGuidService,
                                               uint32_t ATypeDeClient, bool AAsynchronePossible)
    : TObjetSerialisable(AAutoLiberation),
      FGuidService(AGuidService),
      FTypeDeClient(ATypeDeClient),
      FAsynchronePossible(AAsynchronePossible) {}

void TProxyServiceInvocable::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Serialiser(AFormateur, AFormat);
  AFormateur.WriteGUID(FGuidService);
  AFormateur.WriteBoolean(FAsynchronePossible);
}

void TProxyServiceInvocable::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Deserialiser(AFormateur, AFormat);
  FGuidService = AFormateur.ReadGUID();
  FAsynchronePossible = AFormateur.ReadBoolean();
}

void TProxyServiceInvocable::SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  EcrireTrace(AFormateur, AFormat);
}

void TProxyServiceInvocable::EcrireTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  ElementTrace(AFormateur, u"Classe", [&] { AFormateur.WriteString(ClassName()); });
  ElementTrace(AFormateur, u"Service", [&] { AFormateur.WriteGUID(FGuidService); });
  ElementTrace(AFormateur, u"AsynchronePossible", [&] { AFormateur.WriteBoolean(FAsynchronePossible); });
}

void TProxyServiceInvocable::InvoquerDistant(TBytes& AReponse, int32_t AIndice, TBytes& ARequete,
                                             uint32_t AAutorisations) {
  if (!FInvocateur) throw Exception(Format(RS_ProxySansInvocateur_S, {FGuidService.ToString()}));
  // Held for the call: the proxy may be given another invoker meanwhile.
  Ref<IInvocateurService> invocateur = FInvocateur;
  invocateur->Invoquer(AReponse, FGuidService, AIndice, ARequete, AAutorisations, FAsynchronePossible);
  // Swapping with an empty temporary frees the buffer itself, where clear() would keep its
  // capacity. When Invoquer raises, this line is not reached and the caller still holds the
  // request bytes.
  TBytes().swap(ARequete);
}

}  // namespace orv
