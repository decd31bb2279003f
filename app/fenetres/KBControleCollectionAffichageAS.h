// The tab strip of the entities in the main window: the selected entity's tabs stacked down the
// strip, each as wide as it, drawn with its three-state icon and its caption; the current tab on
// the light shade of the strip's colour set, the tab under the mouse on its dark shade. A click on
// a tab (or the strip's own choice of a current tab when it is given a collection or refreshed)
// tells the main window which display to show: the tab, or the current page of its pages.
// GUI thread only.
#pragma once

#include <cstdint>

#include "foundation/properties/JeuxCouleurs.h"
#include "ui/controls/KBControleCollectionAffichage.h"

namespace orv {

class IImageOngletAS;
class TOngletAS;

class TKBControleCollectionAffichageAS : public TKBControleCollectionAffichage {
public:
  // Tabs of the entities' kind, stacked vertically.
  explicit TKBControleCollectionAffichageAS(TComponent* AOwner);

  // The colour set of the tabs' backgrounds, given by the main window.
  const TJeuxCouleurs& GetJeuxCouleurs() const { return FJeuxCouleurs; }
  void SetJeuxCouleurs(const TJeuxCouleurs& AJeuxCouleurs);

  // The base's handling (OnPageActivate), then the display to show is told, then the tabs are laid
  // out again.
  void SelectionnerOnglet(TGraphicTab& AOnglet, bool AParClic) override;
  using TKBControleCollectionAffichage::SelectionnerOnglet;
  // Every tab takes the strip's width first.
  void MettreEnPage() override;

  // A display must be shown (the strip as sender).
  TNotifyActionObjetAffichage FOnChangementAffichage;

private:
  TJeuxCouleurs FJeuxCouleurs{};
};

// A tab of an entity: its icon at the left, its caption after it; no separator.
class TGraphicOngletAS : public TGraphicTab {
public:
  TGraphicOngletAS(TKBControleCollectionAffichageAS& ABande, TObjetAffichage& AObjet);

  // The icon drawn now (nil without icon): inactive when the tab or the strip is disabled, active
  // when the tab is current or under the mouse, else normal.
  IImageOngletAS* ImageCourante() const;
  // Where the icon is drawn: at the left, centred down the tab.
  TRect RectIcone() const;

  void DessinerLibelle() override;
  void DessinerSeparateur() override {}
  void DessinerFondCourant() override;
  void DessinerFondSurvole() override;
  void DessinerFondNormal() override;
  void PreparerPolice() override;
  // Starts after the icon and a tenth of its width; three lines of "0" high.
  TRect RectLibelle() override;
  // The height in the vertical strip: the icon's and a tenth, or the text's rectangle when higher.
  int LargeurPourMode(uint8_t AMode) override;

private:
  TOngletAS* Onglet() const;
  void DessinerFondArrondi(TColor ACouleur);
  void DessinerIcone();
  TSize TailleIcone() const;
};

}  // namespace orv
