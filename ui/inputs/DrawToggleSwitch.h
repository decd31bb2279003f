// A drawn on/off switch with an optional text on each side (the left one
// names the off state, the right one the on state, the current one in bold),
// for the list's cells. Made by CreerControleDessine. GUI thread only.
#pragma once

#include "ui/controls/KBDrawControls.h"

namespace orv {

class TDrawToggleSwitch : public TDrawControl {
  ORV_CLASSE(TDrawToggleSwitch, TDrawControl)
public:
  using TDrawControl::TDrawControl;

  void SetValeur(bool AValue);

  // Both texts measured in the regular and the bold style.
  void MeasureText() override;
  void Paint() override;
  int GetHeight() override;
  int GetPreferredWidth() override;
  String HintAt(int AX, int AY) override;
  // After a press on it: the value flips, then FOnClick; the press ends in every case.
  void Click() override;

  bool FChecked = false;
  TRect FRectGauche;
  TRect FRectDroite;
  TSize FTailleGaucheNormal;
  TSize FTailleDroiteNormal;
  TSize FTailleGaucheGras;
  TSize FTailleDroiteGras;
  String FTexteGauche;
  String FTexteDroite;
};

}  // namespace orv
