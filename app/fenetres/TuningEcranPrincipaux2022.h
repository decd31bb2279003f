// The look of the main screens' top: the bar that holds the menu tool bar and
// the title buttons and drags a window without border (TBorderPanel), the
// text-only rounded button of the title panels (the assistance button derives
// from it), the dark colour of the tool bar's colour set given to the bar,
// the border and title panels and the flat buttons, and the tool bar's text
// following the window's activation.
#pragma once

#include <span>

#include "platform/rtl/Couleurs.h"
#include "platform/rtl/String.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBSkinPanel.h"

namespace orv {

class TCustomForm;
class TKBPanelTitre;
class TKBToolBar;

// The tool bar's text while its window is active, and while it is not.
inline constexpr TColor kCouleurTexteBarreActive = 0xFFFFFF;
inline constexpr TColor kCouleurTexteBarreInactive = 0xC5C5C5;

// A bar of 24 pixels along the top of its window; a left press on it moves
// the window with the mouse.
class TBorderPanel : public TKBSkinPanel {
public:
  explicit TBorderPanel(TCustomForm* AFenetre);

protected:
  void MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) override;

private:
  TCustomForm* FFenetre;
};

// A button that shows only its caption, centred on a white rounded face over
// its face colour, in bold Tahoma 9, as high as its title panel less 4.
class TBoutonSansImageEcranPrincipaux : public TKBFlatBoutonImage {
public:
  // ACouleurTexteActif: the caption while the button is hot, pressed or
  // focused; ACouleurTexte otherwise.
  TBoutonSansImageEcranPrincipaux(TKBPanelTitre* AOwner, StringView ALibelle, TColor ACouleurFond,
                                  TColor ACouleurTexteActif, TColor ACouleurTexte);

  // With a parent: takes its font, caption and size, then its parent's height less 4.
  void SetParent(TWinControl* AParent) override;
  // The caption's colour as the next paint draws it.
  TColor CouleurTexteCourante();

protected:
  void Paint() override;

private:
  TColor FCouleurTexteActif;
  TColor FCouleurTexte;
  String FLibelle;
};

// The dark colour of the tool bar's colour set becomes the bar's background
// and the colour of every border panel, title panel and flat button's face.
void AppliquerTuningEcranPrincipal(TKBToolBar& AToolBar, std::span<TBorderPanel* const> ABordures,
                                   std::span<TKBPanelTitre* const> ATitres,
                                   std::span<TKBFlatBoutonImage* const> ABoutons);

// The window of the tool bar is activated (AActive) or deactivated: the
// bar's text turns white or grey, and the bar is redrawn when it changed.
// The main window calls it on each change of its activation.
void ActivationFenetreEcranPrincipal(TKBToolBar* AToolBar, bool AActive);

}  // namespace orv
