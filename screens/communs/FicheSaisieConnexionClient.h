// The window "Modifier le serveur": the address, TCP port and designation of a server typed by the
// administrator, or a server chosen by the network search, which closes the window at once. The
// remote servers' list opens it to add or change a server. GUI thread only.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "comm/discovery/RechercheServeursUDP.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class IInformationApplication;
class TKBButton;
class TKBEdit;
class TKBFlatBoutonImage;
class TKBLabel;
class TKBSkinPanel;

class TFicheSaisieConnexionClient : public TKBSkinForm {
public:
  explicit TFicheSaisieConnexionClient(TComponent* AOwner);

  TKBLabel* LabelExplications = nullptr;
  TKBSkinPanel* PanelSaisieManuelle = nullptr;
  TKBLabel* LabelNomDomaine = nullptr;
  TKBEdit* EditNomDHote = nullptr;
  TKBLabel* LabelPort = nullptr;
  TKBEdit* EditPort = nullptr;
  TKBLabel* LabelDescription = nullptr;
  TKBEdit* EditDescription = nullptr;
  TKBSkinPanel* PanelRechercheUDP = nullptr;
  TKBLabel* LabelRechercherServeurUDP = nullptr;
  TKBFlatBoutonImage* BtnRechercherServeurUDP = nullptr;
  TKBSkinPanel* PanelBoutons = nullptr;
  TKBButton* BtnValider = nullptr;
  TKBButton* BtnAnnuler = nullptr;

  // Keeps the arguments, shows the values and sizes the window to its visible panels.
  void Preparer(IInformationApplication& AInformation, const TypeParametresRechercheUDP& ADefauts,
                const TypeParametresRechercheUDP& AParametres, bool AAvecRecherche, int32_t ANombreNumeros,
                uint32_t AProduitsAcceptes, uint32_t AGenresAcceptes, std::span<const uint16_t> APortsInterdits,
                StringView AAdresse, uint16_t APort, StringView ADesignation);

  // The port field checked (warnings on, the forbidden ports given); AAfficher shows its message.
  bool VerifierPortSaisi(bool AAfficher, uint16_t& APort);
  void MettreAJourBoutonValider();
  void EditPortExit();
  void EditNomDHoteExit();
  void BtnRechercherServeurUDPClick();

  const TypeParametresRechercheUDP& Parametres() const { return FParametres; }
  bool ServeurChoisiParRecherche() const { return FChoixParRecherche; }
  // The server the search chose, while the address and port still match it.
  bool ServeurChoisi(TypeAffichageServeurUDP& AServeur) const;

private:
  IInformationApplication* FInformation = nullptr;  // borrowed for the window's run
  TypeParametresRechercheUDP FDefauts;
  TypeParametresRechercheUDP FParametres;
  int32_t FNombreNumeros = 3;
  uint32_t FProduitsAcceptes = 0;
  uint32_t FGenresAcceptes = 0;
  std::vector<uint16_t> FPortsInterdits;
  TypeAffichageServeurUDP FServeurChoisi;
  bool FAvecServeurChoisi = false;
  bool FChoixParRecherche = false;
};

// Runs the window. On OK: true, the trimmed address, the port, the designation (kept when the
// server was chosen by the search) and, when the address or port changed, the product kind of the
// chosen server (PKB_NONASSIGNE without one). AParametres receive the search parameters in every case.
bool SaisirConnexionClient(IInformationApplication& AInformation, const TypeParametresRechercheUDP& ADefauts,
                           TypeParametresRechercheUDP& AParametres, bool AAvecRecherche, int32_t ANombreNumeros,
                           uint32_t AProduitsAcceptes, uint32_t AGenresAcceptes,
                           std::span<const uint16_t> APortsInterdits, String& AAdresse, uint16_t& APort,
                           String& ADesignation, TypeProduitKerbel& AGenreProduit);

}  // namespace orv
