/*
 * Decides from the environment which display the toolkit would use, and tries a real connection
 * only when that is an X server.
 */
#include "platform/vcl/Affichage.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace orv {

bool AffichageDisponible() {
  const char* plateforme = std::getenv("QT_QPA_PLATFORM");
  if (plateforme && *plateforme && !std::string_view(plateforme).starts_with("xcb")) {
    // Drawing into memory shows nobody anything.
    const std::string_view nom(plateforme);
    if (nom.starts_with("offscreen") || nom.starts_with("minimal")) return false;
    if (nom.starts_with("wayland")) return std::getenv("WAYLAND_DISPLAY") != nullptr;
    return true;
  }
  const char* ecran = std::getenv("DISPLAY");
  if (!ecran || !*ecran) return false;
  // xcb_connect gives back an object even when the connection fails, so the error check decides,
  // and the object has to be disconnected either way.
  const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connexion(xcb_connect(nullptr, nullptr),
                                                                               &xcb_disconnect);
  return connexion && !xcb_connection_has_error(connexion.get());
}

}  // namespace orv
