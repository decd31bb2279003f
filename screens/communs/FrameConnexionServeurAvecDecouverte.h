// The frame of a server's address and TCP port, each changed by a click that opens an in-place
// input over it, with a button that searches the local network for the server. The screens that
// choose the network controller or a remote server embed it and hear its changes through its
// events. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "ui/forms/KBSkinFrame.h"

namespace orv {

class TKBFlatBoutonImage;
class TKBLabel;
class TKBPanelEdit;

class TFrame_ConnexionServeurAvecDecouverte : public TKBSkinFrame {
public:
  // The search button gets the search pictogram; it stays hidden until ActiverRechercheUDP.
  explicit TFrame_ConnexionServeurAvecDecouverte(TComponent* AOwner);

  TKBLabel* LabelAdresseIP = nullptr;
  TKBPanelEdit* EditAdresseIP = nullptr;
  TKBLabel* LabelPortTCP = nullptr;
  TKBPanelEdit* EditPortTCP = nullptr;
  TKBLabel* LabelRechercheUDP = nullptr;
  TKBFlatBoutonImage* BtnRechercheUDP = nullptr;

  // Shows the address and the port; enables or disables the two fields and the search button.
  void InitialiserConnexion(StringView AAdresse, uint16_t APortTCP, bool AActif);
  // Shows the search label and button and keeps what the search window needs.
  void ActiverRechercheUDP(int32_t ANombreNumeros, uint32_t AProduitsAcceptes, uint32_t AGenresAcceptes,
                           bool AAvecNomBase, StringView ATitre, StringView AConsigne);
  uint16_t PortTCP() const { return FPortTCP; }

  // The clicks on the fields and the search button (what the mouse does).
  void EditAdresseIPClick();
  void EditPortTCPClick();
  void BtnRechercheUDPClick();

  // The address announced, after its blanks were taken out of an IP address; never empty.
  std::function<void(const String& AAdresse)> SurChangementAdresse;
  // A new port that the check accepted.
  std::function<void(uint16_t APort)> SurChangementPort;
  // The port input was validated.
  std::function<void()> SurModification;
  // An input or a search has ended.
  std::function<void()> SurFinSaisie;

private:
  void AnnoncerAdresse(StringView ATexte);
  void AnnoncerPort(uint16_t APort);
  // The port input; true when a port was validated.
  bool SaisirPort();

  uint16_t FPortTCP = 0;
  int32_t FNombreNumeros = 3;
  uint32_t FProduitsAcceptes = 0;
  uint32_t FGenresAcceptes = 0;
  bool FAvecNomBase = false;
  String FTitre;
  String FConsigne;
};

// An address as it is announced: an IP address without its blanks, any other text as typed.
String AdresseAnnoncee(StringView ATexte);

}  // namespace orv
