// The backup frequency as the backup tab offers it: six choices, from every hour to once a day (or
// from 1 to 24 minutes when the common option sauvegardeserveur.enminutes makes the server count
// in minutes), and the conversions between a choice, a number of backups a day and a number of
// hours between two backups.
#pragma once

#include <cstdint>

namespace orv {

class TCustomComboBox;

class TUtilitaireParametresSauvegarde {
public:
  TUtilitaireParametresSauvegarde() = delete;

  // Empties the box and adds the six choices.
  static void RemplirComboBoxFrequenceSauvegardes(TCustomComboBox& AComboBox);
  // 0 gives 24 backups a day, 1 12, 2 6, 3 4, 4 2, 5 1; any other index 0.
  static int32_t ConvertirItemIndexEnFrequenceSauvegarde(int32_t AItemIndex);
  // 1 gives the choice 5, 2 4, 4 3, 6 2, 12 1; any other frequency (24 included) 0.
  static int32_t ConvertirFrequenceSauvegardeEnItemIndex(int32_t AFrequence);
  // 2 hours give the choice 1, 4 2, 6 3, 12 4, 24 5; any other number (1 included) 0.
  static int32_t ConvertirNbHeureEnItemIndexFrequence(int32_t ANbHeures);
  // Whether the server counts its backup period in minutes.
  static bool EnMinutes();
};

}  // namespace orv
