/*
 * Reads one integer from the registry, opening the key afresh at each call so that a changed
 * setting is seen by the next one.
 */
#include "system/windows/VCLRegis.h"

#include "platform/rtl/Format.h"
#include "platform/win/CleRegistre.h"

namespace orv::VCLRegis {

int32_t TRegistre::LireEntier(StringView ANom, int32_t ADefaut, int AVue) {
  // Only the flag is reset; fErrorMessage may still hold an earlier failure, so it has meaning
  // only while fWasError is true.
  fWasError = false;
  REGSAM acces = KEY_READ;
  if (AVue == 1) acces |= KEY_WOW64_32KEY;
  if (AVue == 2) acces |= KEY_WOW64_64KEY;
  TCleRegistre cle;
  if (int code = cle.Ouvrir(HKEY_LOCAL_MACHINE, Racine, acces)) {
    fWasError = true;
    fErrorMessage = Format(u"Échec à l'ouverture de la clé de registre \"%s\". Erreur #%d", {Racine, code});
    return ADefaut;
  }
  TValeurRegistre valeur;
  uint32_t v = 0;
  if (cle.LireValeur(ANom, valeur) != 0 || !valeur.LireEntierTampon(v)) {
    fWasError = true;
    fErrorMessage = Format(u"Key \"%s\" not found in path \"%s\"", {ANom, Racine});
    return ADefaut;
  }
  // The 32 bits are kept as they are: a stored 0xFFFFFFFF is answered as -1.
  return static_cast<int32_t>(v);
}

}  // namespace orv::VCLRegis
