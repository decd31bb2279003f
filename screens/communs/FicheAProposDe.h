// The about box of the console: the product's picture, the flag of the distribution country, the
// icon of the application kind and the application's title, with the link "Crédits aux composants"
// that opens the legal notices of the outside components. The banners of the servers and the
// configuration menu's "A propos ..." make it, prepare it with the application information and
// show it modally; a data server's banner adds the server it administers (its name and the
// application it runs) under the console's name. A picture the program does not carry hides its
// image: the box never shows a stand-in. GUI thread only.
#pragma once

#include <cstdint>

#include "foundation/properties/EnumerationsPartagees.h"
#include "foundation/properties/I_InformationApplication.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TImage;
class TKBButton;
class TKBLabel;
class TKBSkinPanel;

// What a product gives its about box: the name of its picture and of the icon of each kind of
// application (empty: no icon).
class IAProposDe : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{BD022741-9915-4E45-895D-0E91470C68DE}");
  virtual String GetNomImageAPropos() = 0;
  virtual String GetNomIconeProduit(TypeGenreApplicationKerbel AGenre) = 0;

protected:
  ~IAProposDe() = default;
};

class TFicheAProposDe : public TKBSkinForm {
public:
  explicit TFicheAProposDe(TComponent* AOwner);

  TImage* Image1 = nullptr;
  TImage* ImageFlagPays = nullptr;
  TKBSkinPanel* PanelNom = nullptr;
  TImage* ImageIconeProduit = nullptr;
  TKBLabel* LabelNomApplication = nullptr;
  // The administered server, hidden without one.
  TKBLabel* LabelContexte = nullptr;
  TKBLabel* LabelWebML = nullptr;
  TKBSkinPanel* PanelFermer = nullptr;
  TKBButton* BtnFermer = nullptr;

  // Keeps the information and fills the box; called before it is shown.
  void Preparer(const Ref<IInformationApplication>& AInformationApplication);
  // The server the console administers: its name and what it runs; before Preparer.
  void DefinirContexte(const String& ANomServeur, const Ref<IInformationApplication>& AInformationServeur);
  // Opens the legal notices of every component, under the application's short title.
  void LabelWebMLClick();

protected:
  // The product's names; the base box has neither picture nor icon.
  virtual String NomImageAPropos() { return {}; }
  virtual String NomIconeProduit(TypeGenreApplicationKerbel) { return {}; }
  void Activate() override;

private:
  void MettreEnPage();
  void PlacerPanelNom();

  Ref<IInformationApplication> FInformationApplication;
  String FNomServeur;
  Ref<IInformationApplication> FInformationServeur;
  int32_t FLargeurContenu;
};

// The product's about box.
class TFicheAProposDeOV : public TFicheAProposDe, public IAProposDe {
public:
  using TFicheAProposDe::TFicheAProposDe;

  // IInterface: not counted; the box belongs to whoever made it.
  HRESULT QueryInterface(const Guid& AIid, void** AObj) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  String GetNomImageAPropos() override;
  String GetNomIconeProduit(TypeGenreApplicationKerbel AGenre) override;

protected:
  String NomImageAPropos() override { return GetNomImageAPropos(); }
  String NomIconeProduit(TypeGenreApplicationKerbel AGenre) override { return GetNomIconeProduit(AGenre); }
};

// Makes the product's box, prepares it with AInformationApplication (and the server administered,
// when AInformationServeur is given), shows it modally and frees it.
void AfficherAProposDe(const Ref<IInformationApplication>& AInformationApplication, const String& ANomServeur = {},
                       const Ref<IInformationApplication>& AInformationServeur = nullptr);

}  // namespace orv
