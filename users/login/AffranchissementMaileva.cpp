/*
 * Turns a postage kind into its display text, and decides from page count, duplex and landscape
 * printing whether a letter exceeds the sheet limit.
 */
#include "users/login/AffranchissementMaileva.h"

#include "platform/win/Ressources.h"
#include "users/login/Chaines_Login.h"

namespace orv {

String StrAffranchissementMaileva(TypeAffranchissementMailevaKerbel AAffranchissement) {
  switch (AAffranchissement) {
    case AMKB_LETTRE_GRAND_COMPTE: return LoadResString(RS_AMKB_LettreGrandCompte);
    case AMKB_ECOPLI_GRAND_COMPTE: return LoadResString(RS_AMKB_EcopliGrandCompte);
    case AMKB_LETTRE_VERTE:
    case AMKB_STD_LETTRE_PRIORITAIRE: return LoadResString(RS_AMKB_LettreVerte);
    case AMKB_ECOPLI_ECONOMIQUE: return LoadResString(RS_AMKB_EcopliEconomique);
  }
  return String();
}

bool TropDeFeuillesMaileva(int32_t ANombrePages, bool ACibleMaileva, bool APaysage) {
  constexpr int32_t kMailevaFeuillesMax = 5;
  // Widened to 64 bits so that adding one cannot overflow at the largest page count.
  int64_t feuilles = ANombrePages;
  // Rounds up: 9 pages give 5 sheets, and landscape then makes 6, one too many.
  if (ACibleMaileva) feuilles = (feuilles + 1) / 2;
  if (APaysage || feuilles > kMailevaFeuillesMax) ++feuilles;
  return feuilles > kMailevaFeuillesMax;
}

}  // namespace orv
