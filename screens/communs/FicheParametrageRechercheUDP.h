// The window "Paramétrage avancé recherche UDP": the UDP port and the IPv4 multicast group of the
// network search for servers, with a button that puts the defaults back. Opened by the search
// window's settings button. GUI thread only.
#pragma once

#include "comm/discovery/ParametresRechercheUDP.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TKBButton;
class TKBEdit;
class TKBLabel;
class TKBSkinPanel;

class TFicheParametrageRechercheUDP : public TKBSkinForm {
public:
  explicit TFicheParametrageRechercheUDP(TComponent* AOwner);

  TKBLabel* LabelPort = nullptr;
  TKBEdit* EditPort = nullptr;
  TKBLabel* LabelGroupeMulticastIPV4 = nullptr;
  TKBEdit* EditAdresseMulticastIPV4 = nullptr;
  TKBSkinPanel* PanelBtns = nullptr;
  TKBButton* BoutonValider = nullptr;
  TKBButton* BoutonReInitialiser = nullptr;
  TKBButton* BoutonAnnuler = nullptr;

  // Shows the parameters and keeps the defaults.
  void Preparer(const TypeParametresRechercheUDP& AParametres, const TypeParametresRechercheUDP& ADefauts);
  // The parameters the fields hold (read when the window is validated).
  TypeParametresRechercheUDP ParametresSaisis() const;

  void BoutonReInitialiserClick();
  void EditPortExit();
  void EditAdresseMulticastIPV4Exit();

private:
  TypeParametresRechercheUDP FDefauts;
};

// Runs the window: true and the new parameters when it is validated.
bool ParametrerRechercheUDP(TypeParametresRechercheUDP& AParametres, const TypeParametresRechercheUDP& ADefauts);

}  // namespace orv
