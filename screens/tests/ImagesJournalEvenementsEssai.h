// The pictures of the event journal's levels and of its send-to-assistance button, built into the
// screens' test program: the journal frame and the security settings window that holds it draw them.
#pragma once

#include <span>

#include "platform/win/Ressources.h"

namespace orv {

std::span<const TRessourceIntegree> ImagesJournalEvenementsEssai();

}  // namespace orv
