// The start signals of the local data servers: a server that starts calls SignalerDemarrageServeur
// on the "Declaration" pipe of its product, kind, country and version; the console that owns that
// pipe passes the signal on to the other consoles over the "Diffusion" pipe. Header only: the data
// servers declare the same interfaces.
#pragma once

#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "foundation/serialisation/InterfaceInvocable.h"
#include "platform/rtl/Format.h"

namespace orv {

ORV_INTERFACE_INVOCABLE(IServiceSignalerServeurAdministrable, IInterface, "{9A611487-5134-4B32-A455-E130266D5DEA}",
                        (void, SignalerDemarrageServeur));

ORV_INTERFACE_INVOCABLE(INotifieurSignalementServeurAdministrable, IInterface, "{DFE4F734-E8CA-4C06-9EAC-4F37C600DB45}",
                        (void, SignalerDemarrageServeur));

// The option of the single method of both interfaces, the same on both ends of the pipes.
inline constexpr uint32_t kOptionSignalerDemarrageServeur = 256;
inline constexpr StringView kCanalDeclaration = u"Declaration";
inline constexpr StringView kCanalDiffusion = u"Diffusion";

// The description of either interface, as both ends give it.
template <class I>
Ref<IInfoServiceInvocable> InfoServiceSignalement() {
  Ref<IInfoServiceInvocable> info = InfoServiceInvocable<I>();
  info->ChercherMethode(u"SignalerDemarrageServeur")->AutorisationsSpeciales = kOptionSignalerDemarrageServeur;
  return info;
}

// "<base>\Declaration" or "<base>\Diffusion".
inline String NomCanalSignalement(StringView ANomBase, StringView ACanal) {
  return Format(u"%s\\%s", {String(ANomBase), String(ACanal)});
}

}  // namespace orv
