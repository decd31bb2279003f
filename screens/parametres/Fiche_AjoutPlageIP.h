// The window "Saisie des adresses IP" that adds or changes a block of an IP block list: either one
// block ("Par bloc": its first address and a mask chosen among those that keep that address first
// in its block) or a range ("Par plage": a first and a last address, turned into the aligned
// blocks that cover it exactly). IPv4 and IPv6. Opened modally by TypeEditionBlocsIp. GUI thread
// only.
#pragma once

#include <array>
#include <cstdint>

#include "administration/extensions/ServiceASAdministrationDistance.h"
#include "comm/channels/AdressesIp.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TKBButton;
class TKBComboBox;
class TKBGroupBox;
class TKBLabel;
class TKBListBox;
class TKBPanelEdit;
class TKBRadioButton;
class TKBSkinPanel;

// The mask entry of prefix length ANombreBits: for IPv4 "/n;mask" with ";class" for /0, /8, /16,
// /24 and /32; for IPv6 "/n" alone.
String EntreeMasque(int32_t ANombreBits, bool AIPv6);
// The 1-based position, from the most significant bit, of the lowest set bit of the address; 0
// for the all-zero address. Shorter prefixes would not keep the address first in its block.
int32_t LongueurSignificative(const TBytes& AAdresse);

class TFicheAjoutePlageIP : public TKBSkinForm {
public:
  explicit TFicheAjoutePlageIP(TComponent* AOwner);

  TKBSkinPanel* KBSkinPanel1 = nullptr;
  TKBRadioButton* irdbtnConfigMasque = nullptr;
  TKBRadioButton* irdbtnConfigPlage = nullptr;
  TKBGroupBox* KBGroupBox1 = nullptr;
  TKBSkinPanel* pnlConfigMasque = nullptr;
  TKBLabel* lblInformationsBloc = nullptr;
  TKBLabel* lblAdresseDebut = nullptr;
  TKBPanelEdit* KBPanelEditIPDebut = nullptr;
  TKBLabel* KBLabel3 = nullptr;
  TKBLabel* lblMasque = nullptr;
  TKBComboBox* icmbxMasque = nullptr;
  TKBLabel* lblIndicationPlageAutorisee = nullptr;
  TKBSkinPanel* pnlConfigPlage = nullptr;
  TKBLabel* lblInformationsPlage = nullptr;
  TKBLabel* lblPlageDebut = nullptr;
  TKBPanelEdit* KBPanelEditPlageDebut = nullptr;
  TKBLabel* lblPlageFin = nullptr;
  TKBPanelEdit* KBPanelEditPlageFin = nullptr;
  TKBLabel* lblPlagesAutorisees = nullptr;
  TKBListBox* ilstbxMasquesAAjouter = nullptr;
  TKBButton* btnAnnuler = nullptr;
  TKBButton* btnOk = nullptr;

  // Shows an existing block on the "Par bloc" page, its range on the other.
  void ChargerBloc(const TypeBlocIp& ABloc);
  // What the window gives once validated: the block, or the blocks of the range.
  TypeBlocsIp BlocsSaisis() const;

  // What the in-place fields do with a validated text; false, with "Adresse invalide" shown and
  // nothing changed, for a text that is no address.
  bool SaisirAdresseBloc(StringView ATexte);
  bool SaisirDebutPlage(StringView ATexte);
  bool SaisirFinPlage(StringView ATexte);
  // The masks offered for the current address, the one of prefix ANombreBits chosen.
  void RemplirMasques(int32_t ANombreBits);
  void icmbxMasqueSelect();
  void RadioConfigClick();

  const TypeBlocIp& BlocCourant() const { return FBloc; }
  const TypePlageIp& PlageCourante() const { return FPlage; }

private:
  void OuvrirSaisie(TKBPanelEdit* APanel, bool (TFicheAjoutePlageIP::*ASaisie)(StringView));
  void ActualiserBlocsPlage();
  int LargeurElement(TCanvas& ACanvas);
  void DessinerElement(TCanvas& ACanvas, int AIndex, const TRect& ARect, bool ABoiteFermee);

  TypeBlocIp FBloc;
  TypePlageIp FPlage;
  // Where the mask list draws its three columns (0 until measured) and the width of an IPv6 entry.
  std::array<int, 4> FPositions{};
  int FPositionIPv6 = 0;
};

}  // namespace orv
