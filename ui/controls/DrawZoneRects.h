// A strip of zones drawn in one cell of the list's grid: shares of a total
// (widths proportional to the values, with their percentages), fixed-width
// zones, equal zones, or a row of days with alternating colours and holidays.
// Zones can be chosen by a click or by dragging over a range. The grid makes
// it with CreerControleDessine and its owner fills the zones. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/object/KbSet.h"
#include "foundation/properties/PiktFontCombinaisons.h"
#include "platform/vcl/Graphics.h"
#include "ui/controls/KBDrawControls.h"

namespace orv {

// The number as the strip writes it: with ADecimales significant digits after
// its integer part when it has a fractional part (French separator), else the
// integer alone.
String FormaterNombre(double AX, int ADecimales);

// The states of a zone; zsFerie: a holiday, drawn as "F" in the day mode.
ORV_ENUMERATION(TZoneState, uint8_t, zsSelected, zsDisabled, zsInvisible, zsFerie);
using TZoneStatesDessin = KbSet<TZoneState, zsSelected, zsFerie>;

class TDrawZoneRects : public TDrawControl {
  ORV_CLASSE(TDrawZoneRects, TDrawControl)
public:
  using TDrawControl::TDrawControl;

  using TZoneStates = TZoneStatesDessin;

  struct TZoneRect {
    TRect FRect;  // computed at each paint
    TColor FColor = clNone;
    String FCaption;
    TAlignment FPicHAlign = taCenter;
    TAlignment FTxtHAlign = taCenter;
    String FNumCaption;
    String FHint;
    TypeInfoChar FPiktFont;
    TZoneStates FStates;
    double FValue = 0;
    int32_t FNumeroAffiche = 0;
    TBrushStyle FBrushStyle = bsSolid;
    TColor FHatchColor = clNone;
    uint32_t FNumero = 0;
    int32_t FTag = 0;
    TObject* FData = nullptr;
  };

  using TClicZone = std::function<void(TDrawZoneRects& ASender, int AIndice)>;
  using TSelectionZones = std::function<void(TDrawZoneRects& ASender, int ADebut, int AFin, bool ASelection)>;

  void CalculerNumCaptions();
  void SelectionnerSeule(int AI);
  // The active zone under the point, -1 for none (a disabled or invisible
  // zone counts as none).
  int ZoneEn(int AX, int AY) const;
  void DessinerCadreSelection(const TRect& AR);

  void Paint() override;
  int GetHeight() override;
  int GetWidth() override;
  int GetPreferredWidth() override;
  void InitControl() override;
  void DoneControl() override;
  void MouseDown(TShiftState AShift, int AX, int AY) override;
  void MouseMove(TShiftState AShift, int AX, int AY) override;
  // Answers whether a zone had been pressed.
  bool MouseUp(TShiftState AShift, int AX, int AY) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void Click() override;
  // Moves the point into the span of the zones; true when there is a zone.
  bool HitTest(int& AX, int& AY) override;
  TCursor CursorAt(int AX, int AY, TCursor ADefault) override;
  String HintAt(int AX, int AY) override;

  std::vector<TZoneRect> FZones;
  std::vector<TZoneRect> FZonesInitiales;
  TClicZone FOnClicZone;
  TSelectionZones FOnSelection;
  int FZoneSurvolee = -1;
  int FZoneAppuyee = -1;
  bool FAfficherNumCaption = false;
  bool FRecalculerNumCaption = false;
  double FTotal = 0;
  TColor FCouleurPaire = clNone;
  TColor FCouleurImpaire = clNone;
  TColor FCouleurInactive = clNone;
  // 0 proportional, 1 fixed width, 2 equal widths, 3 days (equal widths).
  uint8_t FMode = 0;
  int FLargeurMax = 0;
  int FLargeurZone = 0;
  String FTexteModele;
  // Shown right of the zones in the equal-width and day modes; owned.
  PtrControleDessine<TDrawControl> FControleAnnexe;
  // 0 none, 1 one zone, 2 one zone or a dragged range, 3 toggle one zone or a dragged range.
  uint8_t FModeSelection = 0;

private:
  bool Selectionnable() { return GetEnabled() && FModeSelection != 0; }
  void CadrerZone(int AI, TColor ACouleur);
  TColor CouleurZone(size_t AI) const;
  void DessinerZone(TCanvas& AC, const TZoneRect& AZ, TColor ACouleur);
  void DessinerContenuZone(TCanvas& AC, const TZoneRect& AZ);
  void CalculerTotal();
};

}  // namespace orv
