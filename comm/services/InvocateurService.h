// What a calling-side proxy hands its request bytes to: an invoker sends them through an
// interlocutor and, unless the call is asynchronous, gives back the response bytes or raises the
// remote failure. The invokers themselves live beside the interlocutor's other services.
#pragma once

#include <cstdint>

#include "foundation/object/Interface.h"
#include "foundation/serialisation/ContexteSerialisation.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/String.h"

namespace orv {

class IInvocateurService : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{CE9E0713-0EB7-4B55-BEE5-1635DC1EADD8}");

  // The client-type mask of the calling side.
  virtual uint32_t GetTypeDeClient() = 0;
  // True for the invokers that never wait for a response.
  virtual bool EstSansReponse() = 0;
  // The interlocutor's serialisation context, set on the formatters of the parameters.
  virtual Ref<IContexteSerialisation> GetContexteSerialisation() = 0;
  // Sends the request of method AIndiceMethode of service AGuidService; AReponse gets the
  // response payload (empty when asynchronous). ARequete may be emptied.
  virtual void Invoquer(TBytes& AReponse, const Guid& AGuidService, int32_t AIndiceMethode, TBytes& ARequete,
                        uint32_t AAutorisations, bool AAsynchrone) = 0;

protected:
  ~IInvocateurService() = default;
};

}  // namespace orv
