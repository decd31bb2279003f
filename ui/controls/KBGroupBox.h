// The framed group of controls of the console's windows: the platform's group box in the theme
// font, with a 5-pixel padding, no caption band when it has no caption, a height that can be fitted
// to its content, and an enabled state passed down to every descendant (GestionActivation). The
// check-box group box puts a check box in the caption's place, which screens use to switch a whole
// group of settings on and off. GUI thread only.
#pragma once

#include <memory>

#include "platform/vcl/GroupBox.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/skin/InterfacesFiches.h"
#include "ui/skin/KBTransmetteurActivation.h"

namespace orv {

class TKBCustomGroupBox : public TCustomGroupBox, public IClientRectAtypique, public ITransmetteurActivable {
public:
  explicit TKBCustomGroupBox(TComponent* AOwner);
  ~TKBCustomGroupBox() override;

  // Whether a change of the enabled state reaches the descendants (true by default).
  bool GestionActivation() const { return FGestionActivation; }
  void SetGestionActivation(bool AValue) { FGestionActivation = AValue; }

  // IClientRectAtypique: the whole box through AdjustClientRect.
  TRect RectangleContenu() override;
  // The content area becomes exactly AHauteurContenu high; nothing for a box aligned left, right
  // or client.
  void AjusterHauteur(int AHauteurContenu);
  // The same with the height of its top- and bottom-aligned children.
  void AjusterHauteurAuContenu();

  // ITransmetteurActivable, through the box's relay.
  TNotifyEvent GetSurActivation() override;
  void SetSurActivation(TNotifyEvent AEvent) override;
  void MAJActivationDesDescandants(bool AActivation) override;

protected:
  void EnabledChanged() override;
  // Without a caption, the caption band is given back to the content.
  void AdjustClientRect(TRect& ARect) override;
  // The box's colour under the frame and caption.
  void Paint() override;

private:
  std::unique_ptr<TKBTransmetteurActivation> FTransmetteurActivation;
  bool FGestionActivation = true;
};

class TKBGroupBox : public TKBCustomGroupBox {
public:
  using TKBCustomGroupBox::TKBCustomGroupBox;
};

class TKBCustomCheckBoxGroupBox : public TKBCustomGroupBox {
public:
  explicit TKBCustomCheckBoxGroupBox(TComponent* AOwner);
  ~TKBCustomCheckBoxGroupBox() override;

  // The title check box's caption; the frame leaves a gap as wide as the check box.
  const String& Caption() const;
  void SetCaption(StringView AValue);
  bool CBChecked() const;
  void SetCBChecked(bool AValue);
  TCheckBoxState CBState() const;
  void SetCBState(TCheckBoxState AValue);
  bool CBAllowGrayed() const;
  void SetCBAllowGrayed(bool AValue);
  TNotifyEvent& OnCBClick();
  // Checked without OnCBClick, then repainted.
  void SetCBCheckedSansEvenement(bool AValue);

  TKBCheckBox* CaseTitre() const { return FCaseTitre; }

private:
  TKBCheckBox* FCaseTitre = nullptr;
};

class TKBCheckBoxGroupBox : public TKBCustomCheckBoxGroupBox {
public:
  using TKBCustomCheckBoxGroupBox::TKBCustomCheckBoxGroupBox;
};

}  // namespace orv
