// The legal notices window: the outside components the maker's applications use, each with its
// licence, for the application families of a mask. A name or a licence whose web address is known
// is a link that the desktop opens; the others are plain black text. Opened by the about box's
// "Crédits aux composants". GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/rtl/Types.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TKBButton;
class TKBLabel;
class TKBSkinPanel;

// One component of the table: its name and site, its licence and the licence's address, and the
// application families (a mask of bits) that use it. An empty address opens nothing.
struct TypeMentionLegale {
  StringView Nom;
  StringView UrlNom;
  StringView Info;
  StringView UrlInfo;
  uint8_t Masque;
};
extern const TypeMentionLegale TableMentionsLegales[30];

// A row shown: its two labels and what they open.
struct TypeLigneMentionLegale {
  TKBLabel* LabelNom = nullptr;
  String Nom;
  String UrlNom;
  TKBLabel* LabelInfo = nullptr;
  String Info;
  String UrlInfo;
};

class TFicheMentionsLegales : public TKBSkinForm {
public:
  explicit TFicheMentionsLegales(TComponent* AOwner);

  TKBLabel* LabelExplication = nullptr;
  TKBLabel* LabelModele = nullptr;
  TKBLabel* LabelInfoModele = nullptr;
  TKBSkinPanel* PanelFermer = nullptr;
  TKBButton* BtnFermer = nullptr;

  // Makes the window, prepares it, shows it modally and frees it.
  static void Afficher(uint8_t AMasque, StringView AProduit);
  // The rows of the components of the families of AMasque, in the table's order (ATable: the
  // program's table unless another is given).
  void Preparer(uint8_t AMasque, StringView AProduit, std::span<const TypeMentionLegale> ATable = TableMentionsLegales);

  const std::vector<TypeLigneMentionLegale>& Lignes() const { return FLignes; }
  // What a click on a row's name or licence opens (nothing without an address).
  void LabelModeleClick(size_t ALigne);
  void LabelInfoModeleClick(size_t ALigne);

protected:
  void DoShow() override;
  void Activate() override;

private:
  TKBLabel& Cloner(const TKBLabel& AModele, StringView ACaption, bool AAvecAdresse, std::function<void()> AClic);
  void MettreEnPage();

  std::vector<TypeLigneMentionLegale> FLignes;
  TPoint FTailleContenu{0, 0};
  String FProduit;
  bool FPrepare = false;
};

}  // namespace orv
