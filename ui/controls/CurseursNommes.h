// The console's named mouse cursors: 42 cursor numbers, each shown with the
// "CURSOR" resource of its name. The pictures are built into the program and
// a resource module may replace them; controls use the numbers as their
// cursor (the flat image button takes 25, the click cursor). GUI thread only.
#pragma once

#include <span>

#include "platform/rtl/String.h"
#include "platform/vcl/Controls.h"
#include "platform/win/Ressources.h"

namespace orv {

// Cursor 25, "CurseurClic": what the mouse shows over a link or a button.
inline constexpr TCursor crCurseurClic = 25;

struct TCurseurNomme {
  TCursor Numero;
  StringView Nom;
};

// The 42 cursors by number, 1 "CurseurDoubleClic" to 42 "CurseurSuppression".
std::span<const TCurseurNomme> CurseursNommes();

// Declares the cursor pictures built into the program in the program's
// module; called once by the program's start-up.
void DeclarerRessourcesControles();

// Gives every number of the table the cursor of its name in AModule (the
// module holding the program's resources by default); a number whose
// resource is missing or unreadable gets the default cursor. Called by the
// graphical start-up, once the resource module is loaded.
void EnregistrerCurseursNommes(HMODULE AModule = FindResourceHInstance(HInstance()));

}  // namespace orv
