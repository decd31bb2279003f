// The menus an administered entity's banner gives the main window: the path
// of parent menus from the bar down and the actions placed in the last one.
// The window merges them into its bar by group index when the entity is
// selected and takes them out again at the next change of entity. GUI thread
// only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/object/Interface.h"
#include "foundation/object/KbSet.h"
#include "platform/rtl/Couleurs.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Menus.h"
#include "ui/controls/ActionAssistance.h"

namespace orv {

class TBitmap;
class TControl;
class TEntiteAdministrable;
class TGestionMenuConfiguration;
class TKBSkinData;
class TKBSkinFrame;
class TKBSkinPanel;

enum TypeOptionFabricationMenus : uint8_t {
  OFM_Break = 0,     // a line precedes the item
  OFM_Elevation = 1  // the item carries the administrator's shield while the process is not one
};
using TypeOptionsFabricationMenus = KbSet<TypeOptionFabricationMenus, OFM_Break, OFM_Elevation>;

struct TypeInfosMenuPere {
  String Caption;
  bool Break = false;      // a line precedes the menu when it is made
  int32_t GroupIndex = 0;  // taken as a byte
};

struct TypeAction {
  TAction* Action = nullptr;
  TypeOptionsFabricationMenus Options;
};

struct TypeInfosMenus {
  // The parent menus from the bar down.
  std::vector<TypeInfosMenuPere> MenusPeres;
  // The actions placed in the last parent menu.
  std::vector<TypeAction> Actions;

  // The i-th parent takes the i-th caption, break and group index, the i-th
  // action the i-th options; a shorter array leaves the rest at their defaults
  // (no break, group 0, no option).
  static TypeInfosMenus Creer(const std::vector<String>& AMenusPeres, const std::vector<bool>& ABreaks,
                              const std::vector<int32_t>& AGroupIndex, const std::vector<TAction*>& AActions,
                              const std::vector<TypeOptionsFabricationMenus>& AOptions);
};

// What makes an entity's banner for the main window.
class IInstanciateurFrameAdminServeur : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{1B9F5E7F-DCD6-4EB0-B831-CA4DB276641A}");

  virtual TControl* CreerFrameBandeau(TComponent* AOwner, TMainMenu& AMenu, TEntiteAdministrable* AEntite,
                                      TKBSkinData* ASkinData, TColor ACouleurFond,
                                      const String& ALogoEnteteFicheAssistance,
                                      TGestionMenuConfiguration* AGestionMenuConfiguration,
                                      std::vector<TypeInfosMenus>& AInfosMenus,
                                      Ref<IFournisseurActionsAssistance>& AFournisseurAssistance) = 0;

protected:
  ~IInstanciateurFrameAdminServeur() = default;
};

// Bound to a parent menu the merge made: the menu shows while one of its
// items does, under its caption.
class TActionVerifierFilsVisible : public TAction {
public:
  TActionVerifierFilsVisible(TComponent* AOwner, StringView ALibelle, TMenuItem& AMenu);
  bool Update() override;

  String FLibelle;
  TMenuItem* FMenu;

private:
  std::weak_ptr<const bool> FVivant;
};

// The items the merge added to the bar, by group (0 or 1), to take them out.
struct TypeMenusAjoutes {
  struct Enregistrement {
    TMenuItem* Element;
    std::weak_ptr<const bool> Vivant;
  };
  std::vector<Enregistrement> Groupes[2];
};

// What the merge needs of the window: it owns the items and actions made,
// and its shield (nullptr for none) marks the items that need elevation while
// the process is not an administrator.
struct TypeFenetreFusion {
  TComponent& Fenetre;
  TMainMenu& Menu;
  const TBitmap* Bouclier = nullptr;
  bool Administrateur = false;
};

// The frame of a banner sized ALargeur x AHauteur in ACouleur, its height kept between AHauteur and
// 240, and its state panel: 70 pixels along its top, in the banner's colour.
TKBSkinPanel& PreparerBandeau(TKBSkinFrame& ABandeau, int ALargeur, int AHauteur, TColor ACouleur);

// Inserts AItem among AMenu's items by group index (as an unsigned byte),
// then lines, then items without command nor sub-items, then captions in the
// user's order ignoring case; AItem takes the group index.
void InsererOrdonne(TMenuItem& AMenu, TMenuItem& AItem, int32_t AGroupIndex);

// Merges the banners' menus into the bar and records what was added under AGroupe.
void FusionnerMenus(const TypeFenetreFusion& AFenetre, TypeMenusAjoutes& AMenusAjoutes, int AGroupe,
                    const std::vector<TypeInfosMenus>& AInfos);
// Takes the items recorded under AGroupe out of the bar (the window still owns them).
void SupprimerMenusAjoutes(TypeMenusAjoutes& AMenusAjoutes, int AGroupe);

}  // namespace orv
