// A row of equal drawn buttons sharing one cell of the list's grid, each with
// a caption, a pictogram, a colour and a counter: independent toggles, an
// exclusive choice, or an exclusive choice that may be emptied. The grid
// creates it for its cells (CreerControleDessine) and its owner fills the
// buttons. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/properties/PiktFontCombinaisons.h"
#include "ui/controls/KBDrawControls.h"

namespace orv {

class TDrawGroupButtons : public TDrawControl {
  ORV_CLASSE(TDrawGroupButtons, TDrawControl)
public:
  using TDrawControl::TDrawControl;

  enum TGroupButtonColor : uint8_t {
    clrRed,
    clrLightRed,
    clrOrange,
    clrLightOrange,
    clrGreen,
    clrLightGreen,
    clrBlue,
    clrLightBlue,
    clrGray
  };

  struct TGroupButton {
    TRect FRect;
    TRect FDrawTextRect;
    TRect FDrawPicRect;
    TGroupButtonColor FActiveClr = clrBlue;
    String FCaption;
    String FHint;
    TAlignment FTextAlign = taCenter;
    TAlignment FPicHAlign = taCenter;
    bool FEnabled = true;
    bool FChecked = false;
    uint32_t FNumero = 0;
    int32_t FTag = 0;
    TObject* FData = nullptr;
    // Shown as " x%d" when above 0.
    int32_t FCompteurMulti = 0;
    TypeInfoChar FInfoChar;
    bool FPictoLeftPos = false;
  };

  // The owner may refuse a press by setting AAccepter to false: the checks
  // then go back to what they were.
  using TClicBouton = std::function<void(TDrawGroupButtons& ASender, int AIndice, bool& AAccepter)>;

  int Count() const { return static_cast<int>(FButtons.size()); }
  bool GetChecked(int AI) const;
  using TDrawControl::GetCaption;
  String GetCaption(int AI) const;
  // Unless the mode is 2 every button is unchecked first; in mode 1 AValue
  // becomes true. Redrawn.
  void SetChecked(int AI, bool AValue);
  int BoutonEn(int AX, int AY) const;
  TColor CouleurBouton(int AI) const;
  // The buttons' rectangles from the bounds.
  void MiseEnPlaceBoutons();

  int GetHeight() override;
  int GetPreferredWidth() override;
  void PaintClient() override;
  void Paint() override;
  void MouseDown(TShiftState AShift, int AX, int AY) override;
  void MouseMove(TShiftState AShift, int AX, int AY) override;
  TCursor CursorAt(int AX, int AY, TCursor ADefault) override;
  String HintAt(int AX, int AY) override;

  std::vector<TGroupButton> FButtons;
  int FBoutonSurvole = -1;
  // 0 exclusive that may be emptied, 1 exclusive, 2 independent toggles.
  uint8_t FModeGroupe = 0;
  TClicBouton FOnClicBouton;

private:
  int Espace();
  bool Valide(int AI) const { return AI >= 0 && AI < Count(); }
};

}  // namespace orv
