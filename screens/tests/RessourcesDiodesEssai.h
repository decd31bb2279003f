// The state diodes' pictures built into the screens' test program: the plannings list draws them
// beside each data server.
#pragma once

#include <span>

#include "platform/win/Ressources.h"

namespace orv {

std::span<const TRessourceIntegree> RessourcesDiodesEssai();

}  // namespace orv
