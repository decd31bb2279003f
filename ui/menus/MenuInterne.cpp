/*
 * Decides whether a menu shows from an option and a registry marker, keeping the marker's answer
 * for the life of the process.
 */
#include "ui/menus/MenuInterne.h"

#include <mutex>

#include "foundation/properties/OptionsCommunProduits.h"
#include "platform/win/CleRegistre.h"

namespace orv {

namespace {

bool LireInterrupteurMachine() {
  TValeurRegistre valeur;
  // A value that is missing or cannot be read as a 32-bit integer hides the menu just as a
  // different number does.
  if (LireValeurRegistre(HKEY_LOCAL_MACHINE, kCleMenuKerbel, kValeurMenuKerbel, valeur) != 0) return false;
  uint32_t marqueur = 0;
  return valeur.LireEntier32(marqueur) && marqueur == kMarqueurMenuKerbel;
}

}  // namespace

bool MenuInterneVisible() {
  // The option is tested at each call, outside the single read, so a change to it takes effect at
  // once.
  if (!OptionsCommunProduits().VerifRegistreMenuKerbel) return true;
  static std::once_flag lu;
  static bool visible = false;
  std::call_once(lu, [] { visible = LireInterrupteurMachine(); });
  return visible;
}

}  // namespace orv
