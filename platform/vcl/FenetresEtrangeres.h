// The windows of other programs that the application's windows own (a dialog a helper program opened
// for one of our forms): the window-closing service lists them with ours and asks them to close when
// the console closes. Under X11 only; none on other window systems. Nothing but the window manager's
// close request is ever sent to another program's window. GUI thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/rtl/String.h"

namespace orv {

struct TFenetreEtrangere {
  // The window's X identifier.
  uint32_t Identifiant = 0;
  // The class part of its WM_CLASS, and its title (_NET_WM_NAME, else WM_NAME).
  String Classe;
  String Titre;
};

// The top-level windows of the display that are not ours and whose transient-for chain leads to one
// of ours, in the window manager's order (its client list; without one, the root's children).
// Read from another program: every list and text is bounded, a chain longer than 32 windows or one
// that loops owns nothing.
std::vector<TFenetreEtrangere> FenetresEtrangeresPossedees();

// The class part of a WM_CLASS value ("instance\0class\0", Latin-1); empty when it holds none.
// Outside input: another program writes it.
String ClasseDeWmClass(std::span<const uint8_t> AValeur);

// Sends WM_DELETE_WINDOW to the window, if it is still one FenetresEtrangeresPossedees lists and it
// takes that request (its WM_PROTOCOLS); whether the request was sent.
bool DemanderFermetureFenetreEtrangere(const TFenetreEtrangere& AFenetre);

}  // namespace orv
