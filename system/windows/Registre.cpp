/*
 * Opens a key under one of two registry roots, then reads or writes one text value. Each operation
 * clears fWasError first but leaves fErrorMessage alone, so the message has a meaning only while
 * the flag is set.
 */
#include "system/windows/Registre.h"

#include <algorithm>

#include "platform/rtl/Format.h"
#include "platform/win/CleRegistre.h"

namespace orv {

namespace {
// The size of the buffer the value is read into; a longer value is not read.
constexpr size_t kTailleMaxLecture = 16383;
}  // namespace

String TRegistre::Lire(uint32_t ARacine, StringView APath, StringView AKey) {
  fWasError = false;
  TCleRegistre cle;
  if (cle.Ouvrir(static_cast<HKEY>(ARacine), APath, KEY_READ) != 0) {
    fWasError = true;
    fErrorMessage = Format(u"OpenKey failed for path \"%s\"", {APath});
    return {};
  }
  TValeurRegistre valeur;
  // A missing value and one larger than 16383 end in the same error; a size of exactly 16383 is
  // still accepted.
  if (cle.LireValeur(AKey, valeur) != 0 || valeur.Donnees.size() > kTailleMaxLecture) {
    fWasError = true;
    fErrorMessage = Format(u"Key \"%s\" not found in path \"%s\"", {AKey, APath});
    return {};
  }
  return valeur.TexteTampon();
}

String TRegistre::LireClef(StringView APath, StringView AKey) {
  return Lire(HKEY_LOCAL_MACHINE, APath, AKey);
}

String TRegistre::LireUserClef(StringView APath, StringView AKey) {
  return Lire(HKEY_CURRENT_USER, APath, AKey);
}

void TRegistre::EcrireUserClef(StringView APath, StringView AKey, StringView AValue) {
  fWasError = false;
  TCleRegistre cle;
  if (cle.Creer(HKEY_CURRENT_USER, APath, KEY_ALL_ACCESS) != 0) {
    fWasError = true;
    fErrorMessage = Format(u"CreateKey failed for path \"%s\"", {APath});
    return;
  }
  // The key created just above stays in place when this write fails; the flag and message then
  // tell which of the two steps went wrong.
  if (cle.EcrireValeur(AKey, TValeurRegistre::Chaine(AValue)) != 0) {
    fWasError = true;
    fErrorMessage = Format(u"RegSetValueEx failed for path \"%s\" key \"%s\"", {APath, AKey});
  }
}

}  // namespace orv
