// Answered by an interlocutor that serves a remote base: the base of tables it serves is a copy of
// a base held elsewhere, so its changes are made on the remote side, its transactions cannot run
// there and it emits no modification commands. An interlocutor that does not answer it serves a
// local base.
#pragma once

#include "foundation/object/Interface.h"

namespace orv {

class IInterlocuteurBaseDistante : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{2B7F4E90-31C6-4D8A-9E52-6A0D1F83C4B7}");
  virtual bool ServitBaseDistante() = 0;

protected:
  ~IInterlocuteurBaseDistante() = default;
};

// Whether AInterlocuteur (may be nil) serves a remote base.
template <class I>
bool ServitBaseDistante(I* AInterlocuteur) {
  Ref<IInterlocuteurBaseDistante> distant = Interroger<IInterlocuteurBaseDistante>(AInterlocuteur);
  return distant && distant->ServitBaseDistante();
}

}  // namespace orv
