// The bag of objects a connection keeps while it is being re-established: whoever takes part in
// the re-establishment stores what it needs under its class, and the bag is emptied when the
// re-establishment ends, however it ends. Created by the state-machine information object when it
// enters the mode. GUI thread only.
#pragma once

#include <memory>

#include "comm/services/InterlocuteursPublies.h"

namespace orv {

// What only the information object that made the bag may do with it.
class IPriveeInfosRetablissementConnexion : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{5961CF80-C8CE-4852-B7EF-0FAE80C5795D}");
  // Frees the owned objects and forgets the others.
  virtual void Vider() = 0;

protected:
  ~IPriveeInfosRetablissementConnexion() = default;
};

// Built auto-free.
class TInfosRetablissementConnexion : public TObjetInterfacable,
                                      public IInfosRetablissementConnexion,
                                      public IPriveeInfosRetablissementConnexion {
  ORV_CLASSE(TInfosRetablissementConnexion, TObjetInterfacable, IInfosRetablissementConnexion,
             IPriveeInfosRetablissementConnexion)
public:
  TInfosRetablissementConnexion();
  ~TInfosRetablissementConnexion() override;

  TDictionnaireObjetParClasse& GetObjets() override { return *FObjets; }
  void Vider() override { FObjets->Vider(); }

private:
  std::unique_ptr<TDictionnaireObjetParClasse> FObjets;
};

}  // namespace orv
