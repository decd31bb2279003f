// The services the fake controller publishes beside the example service, shared by the peer and
// the tests that call it: a method that calls a callback twice then lets it go (which ends it on
// the caller's side), a method that raises a registered serialisable exception, a method that
// has the peer broadcast a notification to every connected console, and a method that never
// answers while the peer keeps running.
#pragma once

#include <functional>

#include "comm/services/ServiceInvocable.h"
#include "foundation/serialisation/ExceptionSerialisable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"

namespace orv::essais {

ORV_INTERFACE_INVOCABLE(ICallbackPairEssai, IInterface, "{3D8A61F0-2B47-4C95-9E1A-7F0C4B2D6E83}",
                        (void, Avancer, (valeur, int32_t, APas)));

ORV_INTERFACE_INVOCABLE(INotifPairEssai, IInterface, "{A16E0C39-5F82-4B7D-8C04-E2B9D1F37A56}",
                        (void, Annoncer, (const, String, ATexte)));

ORV_INTERFACE_INVOCABLE(IServicePairEssai, IInterface, "{6C2F9B14-0E73-4A58-B1D6-93E4A7C05F21}",
                        (void, Rappeler, (const, Ref<ICallbackPairEssai>, ACallback)),
                        (void, Refuser, (const, String, AMotif)), (void, Diffuser, (const, String, ATexte)),
                        (void, Bloquer));

// The exception Refuser raises; registered on both ends, so that it crosses as its own class.
class ERefusPairEssai : public EExceptionSerialisable {
  ORV_EXCEPTION_SERIALISABLE(ERefusPairEssai, EExceptionSerialisable)
};

// Declares the interfaces and the exception class.
void DeclarerServicesPairEssai();

// The description of IServicePairEssai, its callback parameter served by the callback
// serialiser: the same on the calling and the serving side.
Ref<IInfoServiceInvocable> DescriptionServicePairEssai();

class TServicePairEssai : public TServiceInvocable, public IServicePairEssai {
  ORV_CLASSE(TServicePairEssai, TServiceInvocable, IServicePairEssai)
public:
  using TServiceInvocable::TServiceInvocable;

  void Rappeler(const Ref<ICallbackPairEssai>& ACallback) override;
  void Refuser(const String& AMotif) override { throw ERefusPairEssai(AMotif); }
  void Diffuser(const String& ATexte) override {
    if (SurDiffusion) SurDiffusion(ATexte);
  }
  void Bloquer() override {
    if (SurBlocage) SurBlocage();
  }

  // What Diffuser broadcasts through; what Bloquer waits in (it returns only when the peer stops).
  std::function<void(const String&)> SurDiffusion;
  std::function<void()> SurBlocage;

protected:
  void DeclarerProxies() override;
};

}  // namespace orv::essais
