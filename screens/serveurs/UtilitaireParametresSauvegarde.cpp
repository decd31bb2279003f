/*
 * Fills the backup frequency combo box and converts between its item index and two ways of stating
 * the frequency: backups per day and hours between backups. The converters depend on the order of
 * the texts, so all of them must change together.
 */
#include "screens/serveurs/UtilitaireParametresSauvegarde.h"

#include "foundation/properties/OptionsCommunProduits.h"
#include "platform/vcl/ComboBox.h"
#include "platform/win/Ressources.h"
#include "screens/serveurs/Chaines_SauvegardesEtArchives.h"

namespace orv {

bool TUtilitaireParametresSauvegarde::EnMinutes() { return OptionsCommunProduits().sauvegardeserveur.enminutes; }

void TUtilitaireParametresSauvegarde::RemplirComboBoxFrequenceSauvegardes(TCustomComboBox& AComboBox) {
  // Both lists have the same intervals at the same ranks, so an index converts alike in either
  // unit.
  static constexpr StringView kHeures[] = {RS_PSA_ToutesLesHeures, RS_PSA_Toutes2Heures,  RS_PSA_Toutes4Heures,
                                           RS_PSA_Toutes6Heures,   RS_PSA_Toutes12Heures, RS_PSA_Toutes24Heures};
  static constexpr StringView kMinutes[] = {RS_PSA_1Min, RS_PSA_2Min,  RS_PSA_4Min,
                                            RS_PSA_6Min, RS_PSA_12Min, RS_PSA_24Min};
  AComboBox.Items().Clear();
  for (const StringView texte : EnMinutes() ? kMinutes : kHeures) AComboBox.Items().Add(LoadResString(texte));
}

// The result is 24 divided by the interval: index 3, every 6 hours, gives 4. No selection (-1)
// gives 0.
int32_t TUtilitaireParametresSauvegarde::ConvertirItemIndexEnFrequenceSauvegarde(int32_t AItemIndex) {
  switch (AItemIndex) {
    case 0: return 24;
    case 1: return 12;
    case 2: return 6;
    case 3: return 4;
    case 4: return 2;
    case 5: return 1;
    default: return 0;
  }
}

// Not an exact inverse: 0 or an unlisted frequency selects index 0, which converts back to 24.
int32_t TUtilitaireParametresSauvegarde::ConvertirFrequenceSauvegardeEnItemIndex(int32_t AFrequence) {
  switch (AFrequence) {
    case 1: return 5;
    case 2: return 4;
    case 4: return 3;
    case 6: return 2;
    case 12: return 1;
    default: return 0;
  }
}

// Takes the interval, not the frequency: 6 gives index 3 here and index 2 above.
int32_t TUtilitaireParametresSauvegarde::ConvertirNbHeureEnItemIndexFrequence(int32_t ANbHeures) {
  switch (ANbHeures) {
    case 2: return 1;
    case 4: return 2;
    case 6: return 3;
    case 12: return 4;
    case 24: return 5;
    default: return 0;
  }
}

}  // namespace orv
