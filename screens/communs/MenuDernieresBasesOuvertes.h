// The reopen items of a data server's banner: under each reopen menu item and in each pop-up menu,
// one item per recently opened base (its file's date and its path), a line, and "Paramétrage..."
// which opens the small window choosing how many bases the menus show. The list and the setting
// are the server's, read and changed through its base-file client; the banner creates the manager,
// refreshes it when the list changes and handles the click on a base. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/logging/CheminParDefautDerniereBase.h"
#include "foundation/object/KbSet.h"
#include "platform/vcl/Classes.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TKBButton;
class TKBComboBox;
class TKBLabel;
class TKBSkinPanel;
class TMenuItem;
class TPopupMenu;

// ODB_SansVerifierExistanceFichier: the bases whose file is missing are shown too.
enum TypeOptionMenuDernieresBasesOuvertes : uint8_t { ODB_SansVerifierExistanceFichier };
using TypeOptionsMenuDernieresBasesOuvertes =
    KbSet<TypeOptionMenuDernieresBasesOuvertes, ODB_SansVerifierExistanceFichier, ODB_SansVerifierExistanceFichier>;

class TGestionMenuDernieresBasesOuvertes {
public:
  // The menus are borrowed: they outlive the manager.
  TGestionMenuDernieresBasesOuvertes(Ref<IGestionDernieresBasesOuvertes> AGestionDBO,
                                     std::vector<TMenuItem*> AMenusReouvrir, std::vector<TPopupMenu*> AMenusContextuels,
                                     TypeOptionsMenuDernieresBasesOuvertes AOptions, TNotifyEvent ANotifyReouvrir);
  TGestionMenuDernieresBasesOuvertes(const TGestionMenuDernieresBasesOuvertes&) = delete;
  TGestionMenuDernieresBasesOuvertes& operator=(const TGestionMenuDernieresBasesOuvertes&) = delete;

  // Rebuilds every menu (nothing while refreshing is suspended).
  void ActualiserMenus();
  // The path of the base a reopen item stands for (its Tag is the base's rank).
  String GetBaseDuMenuReouvrir(const TMenuItem& AMenu);
  void BloquerActualisation(bool ABloquer) { FBloquerActualisation = ABloquer; }

  // What "Paramétrage..." runs: the setting window, and the new number given to the server on OK.
  void ParametrerNombreBases();

private:
  void AjouterElement(TMenuItem& AParent, StringView ACaption, intptr_t ATag, TNotifyEvent AOnClick, bool AVisible);

  Ref<IGestionDernieresBasesOuvertes> FGestionDernieresBasesOuvertes;
  TypeOptionsMenuDernieresBasesOuvertes FOptionsDernieresBasesOuvertes;
  bool FBloquerActualisation = false;
  std::vector<TMenuItem*> FMenusReouvrir;
  std::vector<TPopupMenu*> FMenusContextuels;
  TNotifyEvent FOnClickReouvrir;
};

// The setting window: how many recently opened bases the reopen menus show, from 1 to the maximum.
class TFicheNombreBases : public TKBSkinForm {
public:
  explicit TFicheNombreBases(TComponent* AOwner);

  TKBSkinPanel* PanelNombreBases = nullptr;
  TKBLabel* LabelNombreBases = nullptr;
  TKBLabel* LabelAfficherMenuRouvrir = nullptr;
  TKBComboBox* ComboNombreBases = nullptr;
  TKBButton* BtnValider = nullptr;
  TKBButton* BtnAnnuler = nullptr;

  // The number chosen (read after an OK), and the largest one offered.
  int32_t FNombre = 1;
  int32_t FMaximum = 1;

  // Valider is enabled only for another number than the current one.
  void MettreAJourBoutons();

protected:
  void DoShow() override;
  void Activate() override;
};

}  // namespace orv
