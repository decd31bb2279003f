/*
 * Converts the font's sizes to pixels through the converter of the current printing, and keeps its
 * three fields in a property tree.
 */
#include "printing/options/PoliceImpression.h"

namespace orv {

// ADelta is added in points, before the conversion: 8 with a delta of 2 converts 10. The minimum
// size isn't applied here.
int32_t TPoliceImpression::TailleSouhaiteeEnPixels(TypePica ADelta) const {
  return ConvertisseurImpression().PicasEnPixelsY(FTailleSouhaitee + ADelta);
}

int32_t TPoliceImpression::TailleMinEnPixels() const { return ConvertisseurImpression().PicasEnPixelsY(FTailleMin); }

void TPoliceImpression::LireProps(TProprietes& AProprietes) {
  AProprietes.Lier(u"TailleSouhaitee", FTailleSouhaitee, sLire);
  AProprietes.Lier(u"TailleMin", FTailleMin, sLire);
  AProprietes.Lier(u"Nom", FNom, sLire);
}

void TPoliceImpression::EcrireProps(TProprietes& AProprietes) const {
  AProprietes.Ajouter(u"TailleSouhaitee", TypeValeurProp(FTailleSouhaitee));
  AProprietes.Ajouter(u"TailleMin", TypeValeurProp(FTailleMin));
  AProprietes.Ajouter(u"Nom", TypeValeurProp(StringView(FNom)));
}

}  // namespace orv
