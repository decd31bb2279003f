// A new PIN for one user of the users list: refused before anything is asked of the server unless
// the controller is reached (client console), the connected user is a superadministrator and the
// user chose to type a PIN; then confirmed, drawn by the server and shown once in its message box.
// The console keeps no copy of the PIN. GUI thread only.
#pragma once

#include <cstdint>

#include "foundation/properties/I_InformationApplication.h"
#include "users/stockage/InstanciateursBaseUTI.h"

namespace orv {

// True when a new PIN was drawn and shown.
bool ReinitialiserCodePINUtilisateur(TBaseXiUTI& ABase, const Ref<IInformationApplication>& AInformationApplication,
                                     uint32_t ANumeroUtilisateur);

}  // namespace orv
