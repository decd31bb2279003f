// The simple drawn controls: a picture, a push button with six-state
// pictures, pictogram and caption, a read-only value box, an invisible
// clickable zone, and the check box and radio button. The list's cells and
// titles and the double-buffered hosts show them; made by
// CreerControleDessine (KBDrawControls.h). GUI thread only.
#pragma once

#include <memory>

#include "foundation/properties/PiktFontCombinaisons.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "ui/controls/KBDrawControls.h"
#include "ui/drawing/DessinCanvas.h"
#include "ui/drawing/KBPngImage.h"

namespace orv {

// A picture loaded from the program's resources or a pictogram.
class TDrawPictoClass : public TDrawControl {
  ORV_CLASSE(TDrawPictoClass, TDrawControl)
public:
  using TDrawControl::TDrawControl;

  // AHauteur high, ALargeur wide (AHauteur when 0), the picture as large; redrawn.
  void SetTaillePicto(int AHauteur, int ALargeur);
  // The picture's size only; no redraw.
  void SetDimensionsPicto(int ATaille);
  // A pictogram of that glyph, without colour of its own.
  void SetPictoCode(TypeCodeChar ACode, int AHauteur, int ALargeur);
  void SetPicto(const TypeInfoChar& AInfo, int AHauteur, int ALargeur);
  // AInfoBas shows while pressed or checked.
  void SetPictos(const TypeInfoChar& AInfo, const TypeInfoChar& AInfoBas, int AHauteur, int ALargeur);
  // The PNG resource AName (a strip of six states when FSixEtats), at its
  // stored size; the picture's size adapted to the font. A missing resource
  // gives the 16-pixel substitute and leaves the sizes; any other failure
  // reaches the caller.
  void ChargerImage(StringView AName);

  void DoneControl() override;

  bool FSixEtats = false;
  std::unique_ptr<TKBPngImage> FImage;
  TypeInfoChar FPicto;
  TypeInfoChar FPictoDown;
  int FPictoWidth = 0;
  int FPictoHeight = 0;
};

// A picture; it never takes the mouse for itself.
class TDrawImage : public TDrawPictoClass {
  ORV_CLASSE(TDrawImage, TDrawPictoClass)
public:
  using TDrawPictoClass::TDrawPictoClass;

  void Paint() override;
  int GetHeight() override;
  int GetPreferredWidth() override;
  bool CapturesMouse() override { return false; }
};

// The picture of a button's state: disabled wins, then pressed (down when
// also checked), then checked (hot or not), then hot.
EnumFBITypeImage EtatImageBouton(bool AEnabled, bool ADown, bool AChecked, bool AHot);

class TDrawButton : public TDrawPictoClass {
  ORV_CLASSE(TDrawButton, TDrawPictoClass)
public:
  using TDrawPictoClass::TDrawPictoClass;

  // The plus sign instead of a picture.
  void SetSignePlus(bool AValue);
  // Where FMenu opens: under the button.
  TPoint PointMenu() { return GetPointSousBouton(); }
  // The state the button draws now.
  EnumFBITypeImage EtatCourant();

  void MeasureText() override;
  void Paint() override;
  int GetWidth() override;
  int GetHeight() override;
  int GetPreferredWidth() override;
  // A non-empty caption frames the button.
  void SetCaption(StringView AValue) override;
  void InitControl() override;
  void DoneControl() override;
  // After a press on it: FOnClick, then the menu when there is one; the
  // press ends in every case.
  void Click() override;
  // Opens FMenu at (AX, AY) on the screen; a descendant that has one does.
  virtual void DropDownMenu(int, int) {}

  bool FChecked = false;
  bool FAvecCadre = true;
  TGraphicsEtats FStateImages;
  // The menu attached to the button (borrowed): menus are components.
  TComponent* FMenu = nullptr;
  int FEspacement = 2;
  uint8_t FAlignTexte = 2;
  uint8_t FAlignPicto = 2;
  bool FSignePlus = false;
  bool FPictoAGauche = false;
};

// A read-only box showing a value of kind FFormat: 0 FTexte, 1 a number with
// FDecimales decimals, 2 its integer part, 3 a number followed by the unit
// FTexte, 4 a time of day, 5 a duration in hours, 6 a date (nothing for 0).
class TDrawEdit : public TDrawControl {
  ORV_CLASSE(TDrawEdit, TDrawControl)
public:
  using TDrawControl::TDrawControl;

  // The number as the box shows it (kinds 1 to 3), with the console's
  // French separators.
  String FormaterValeur(double AValeur);
  // The text the box shows for its kind and value.
  String TexteAffiche();

  TCursor GetCursor() override { return GetEnabled() ? crIBeam : crDefault; }
  void Paint() override;
  int GetHeight() override;
  int GetPreferredWidth() override;
  void InitControl() override;

  String FTexte;
  uint8_t FAlignement = 0;
  int FMarge = 2;
  int FNbCaracteres = 0;
  uint8_t FFormat = 0;
  double FValeur = 0;
  TypeInfoChar FPicto;
  int FDecimales = 0;

private:
  int MargeH();
  int MargeV();
};

// An invisible rectangle that only takes clicks, the cursor and a hint.
class TTransparentZoneClick : public TDrawControl {
  ORV_CLASSE(TTransparentZoneClick, TDrawControl)
public:
  using TDrawControl::TDrawControl;

  // Shown, sized and placed.
  void Placer(int AX, int AY, int AW, int AH);
  void PlacerRect(const TRect& AR);

  void Paint() override {}
  void Redraw() override {}
  int GetPreferredWidth() override { return 0; }
};

// The check box and the radio button: a mark and a caption after it.
class TDrawCBRB : public TDrawControl {
  ORV_CLASSE(TDrawCBRB, TDrawControl)
public:
  using TDrawControl::TDrawControl;

  virtual void PaintMark(const TRect& ARect, const TEtatDessinCoche& AEtat) = 0;
  virtual void SetChecked(uint8_t AValue) { FChecked = AValue; }

  void MeasureText() override;
  void Paint() override;
  int GetPreferredWidth() override;

  // 0 unchecked, 1 checked, 2 the check box's third state.
  uint8_t FChecked = 0;
  TFontStyles FFontStyle;
};

class TDrawCheckbox : public TDrawCBRB {
  ORV_CLASSE(TDrawCheckbox, TDrawCBRB)
public:
  using TDrawCBRB::TDrawCBRB;

  void PaintMark(const TRect& ARect, const TEtatDessinCoche& AEtat) override;
  int GetHeight() override;
  // Any checked state becomes unchecked, unchecked becomes checked.
  void Click() override;
};

class TDrawRadioButton : public TDrawCBRB {
  ORV_CLASSE(TDrawRadioButton, TDrawCBRB)
public:
  using TDrawCBRB::TDrawCBRB;

  void PaintMark(const TRect& ARect, const TEtatDessinCoche& AEtat) override;
  int GetHeight() override;
  // Checks it; it never unchecks itself (its owner does, through FOnChecked).
  void Click() override;
  // With FOnChecked the owner redraws (and unchecks the group's others);
  // without, the button redraws itself.
  void SetChecked(uint8_t AValue) override;
  // The group, then the owner told again.
  void SetGroupe(int AGroupe);

  TEvenementDessine FOnChecked;
  int FGroupe = 0;
};

}  // namespace orv
