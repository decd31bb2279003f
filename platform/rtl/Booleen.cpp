/*
 * Converts booleans to and from text; a reading tries a number first and compares the words only
 * when that fails, and StrToBool turns a refusal into an exception.
 */
#include "platform/rtl/Booleen.h"

#include "platform/rtl/Casse.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace orv {

String BoolToStr(bool AValeur, bool AUtiliserNoms) {
  if (AUtiliserNoms) return AValeur ? u"True" : u"False";
  return AValeur ? u"-1" : u"0";
}

bool TryStrToBool(StringView ATexte, bool& AValeur) {
  double nombre;
  if (TryStrToFloat(ATexte, nombre)) {
    AValeur = nombre != 0;
    return true;
  }
  const String majuscules = MajusculesInvariant(ATexte);
  if (majuscules == u"TRUE" || majuscules == u"FALSE") {
    AValeur = majuscules == u"TRUE";
    return true;
  }
  // AValeur has not been assigned on this path, so only a true result makes it usable.
  return false;
}

bool StrToBool(StringView ATexte) {
  bool valeur;
  if (!TryStrToBool(ATexte, valeur))
    throw EConvertError(u"'" + String(ATexte) + u"' n'est pas une valeur booléenne correcte");
  return valeur;
}

}  // namespace orv
