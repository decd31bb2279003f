// The window tests' own resources (fixtures/), built into their program: a tab icon of three
// 32-pixel states side by side, blue, grey and orange ("OngletTroisEtats").
#pragma once

#include <span>

#include "platform/win/Ressources.h"

namespace orv {

std::span<const TRessourceIntegree> RessourcesFenetresEssai();

}  // namespace orv
