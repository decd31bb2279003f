/*
 * Forwards one title as both titles to the base, then clears FEditable.
 */
#include "screens/communs/InfoColonneOVCommun.h"

namespace orv {

TInfoColonneOVCommun::TInfoColonneOVCommun(StringView ANom, int32_t ALargeur, StringView ATitre)
    : TAbstractInfoColonne(ANom, ATitre, ATitre, ALargeur, u"", false, nullptr) {
  FEditable = false;
}

}  // namespace orv
