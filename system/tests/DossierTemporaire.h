// The temporary folder of the foundation's tests serves the system's tests too.
#pragma once

#include "foundation/tests/DossierTemporaire.h"
