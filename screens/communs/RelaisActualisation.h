// A frame's refresh as a view the entity or an import holds by reference: the frame keeps the
// relay, gives it out, and cuts it when it goes, so that a refresh arriving later does nothing.
#pragma once

#include <functional>

#include "foundation/object/ObjetInterfacable.h"
#include "shell/traitements/ServiceKerbelActualisation.h"

namespace orv {

class TRelaisActualisation : public TObjetInterfacable, public IActualisable {
  ORV_CLASSE(TRelaisActualisation, TObjetInterfacable, IActualisable)
public:
  explicit TRelaisActualisation(std::function<void()> AActualiser)
      : TObjetInterfacable(true), FActualiser(std::move(AActualiser)) {}
  void Actualiser() override {
    if (FActualiser) FActualiser();
  }
  void Couper() { FActualiser = nullptr; }

private:
  std::function<void()> FActualiser;
};

}  // namespace orv
