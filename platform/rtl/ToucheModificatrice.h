// Whether a modifier key of the keyboard is held down right now. The query is injectable: the
// graphical application installs the real one at start-up; without it (tests, headless runs) every
// key reads as up.
#pragma once

#include <cstdint>

namespace orv {

enum TypeToucheModificatrice : uint8_t { tmMaj, tmCtrl, tmAlt };

using TypeRequeteToucheModificatrice = bool (*)(TypeToucheModificatrice ATouche);

// False when no query is installed.
bool ToucheModificatriceEnfoncee(TypeToucheModificatrice ATouche);
// Installs the query (nil: every key up again); returns the previous one.
TypeRequeteToucheModificatrice SetRequeteToucheModificatrice(TypeRequeteToucheModificatrice ARequete);

}  // namespace orv
