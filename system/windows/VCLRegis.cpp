#include "system/windows/VCLRegis.h"

#include "platform/rtl/Format.h"
#include "platform/win/CleRegistre.h"

namespace orv::VCLRegis {

int32_t TRegistre::LireEntier(StringView ANom, int32_t ADefaut, int AVue) {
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
  if (cle.LireValeur(ANom, valeur) != 0 || valeur.Donnees.size() > 4) {
    fWasError = true;
    fErrorMessage = Format(u"Key \"%s\" not found in path \"%s\"", {ANom, Racine});
    return ADefaut;
  }
  // Read into a 4-byte integer, as the value's bytes are.
  uint32_t v = 0;
  for (size_t i = 0; i < valeur.Donnees.size(); ++i) v |= static_cast<uint32_t>(valeur.Donnees[i]) << (8 * i);
  return static_cast<int32_t>(v);
}

}  // namespace orv::VCLRegis
