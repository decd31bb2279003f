// The scaling the skinned controls build on, beside the screen scaling of the
// drawing layer: whether the windows are scaled, lengths given for the
// standard font, the standard heights, and a target size that follows its
// control's resolution (check boxes and radio buttons). GUI thread only.
#pragma once

#include <cstdint>

#include "ui/drawing/Dpi.h"

namespace orv {

class TControl;

// Whether the windows are above 96 pixels per inch (DPICourant).
bool MiseALEchelleActive();
// A length given for the standard font, scaled by the height of "0" in that
// font at DPICourant over 14 (its height at 96 pixels per inch) when the
// windows are scaled; unchanged, and no font made, otherwise.
int32_t AdapterALaPolice(int32_t ALongueur);
// The height of an edit or a check box: 20 at 96 pixels per inch.
int32_t HauteurControleStandard();
// The height of a menu's check mark at the main form's resolution; only
// while the application has a main form (else at the screen's).
int32_t HauteurCocheMenu();

// A width and a height set at one resolution and read at the control's
// current one: a length set at 96 pixels per inch reads x1.5 once the
// control is at 144.
struct TypeTailleCibleDPI {
  // Both lengths 0, at the control's current resolution.
  explicit TypeTailleCibleDPI(const TControl* AControle);

  void SetLargeur(int32_t AValeur);
  void SetHauteur(int32_t AValeur);
  int32_t GetLargeur() const;
  int32_t GetHauteur() const;

  const TControl* Controle;
  int32_t Largeur = 0;
  int32_t Hauteur = 0;
  // The resolution each length was set at (0: at design time).
  int32_t DPILargeur = 0;
  int32_t DPIHauteur = 0;

private:
  int32_t DpiControle() const;
  int32_t Lire(int32_t ALongueur, int32_t ADpi) const;
};

}  // namespace orv
