// The banner of the remote-servers entity, shown above its tab while it is the current entity:
// "Gestion des serveurs administrés à distance" in large bold letters. It adds no menu of its own;
// its maker binds the configuration menu's "A propos ..." to the application's about box. GUI
// thread only.
#pragma once

#include <functional>

#include "app/fenetres/UtilitairesAffichageAdminServeur.h"
#include "ui/forms/KBSkinFrame.h"

namespace orv {

class TEntiteAdministrableListeServeursADistance;
class TKBLabel;
class TKBSkinPanel;

class TFrameBandeauListeServeursADistance : public TKBSkinFrame {
public:
  // An empty caption shows "Gestion des serveurs administrés à distance".
  TFrameBandeauListeServeursADistance(TComponent* AOwner, TKBSkinData* ASkinData, TColor ACouleur, StringView ALibelle);

  TKBSkinPanel* PanelEtat;
  TKBLabel* LabelGestionDesPlannings;

  TEntiteAdministrableListeServeursADistance* Entite() const { return FEntite; }
  void SetEntite(TEntiteAdministrableListeServeursADistance* AEntite) { FEntite = AEntite; }

protected:
  // The caption's font: 18 points, bold.
  void ApresCreation() override;

private:
  TEntiteAdministrableListeServeursADistance* FEntite = nullptr;
};

// Makes the banner of the remote-servers entity for the main window.
class TInstanciateurFrameBandeauListeServeursADistance : public TObjetInterfacable,
                                                         public IInstanciateurFrameAdminServeur {
  ORV_CLASSE(TInstanciateurFrameBandeauListeServeursADistance, TObjetInterfacable, IInstanciateurFrameAdminServeur)
public:
  using TypeSurAPropos = std::function<void()>;
  // Auto-free. ASurAPropos: what "A propos ..." does while the banner is shown (nothing when
  // empty); ALibelle: the banner's caption, empty for the default one.
  TInstanciateurFrameBandeauListeServeursADistance(TypeSurAPropos ASurAPropos, StringView ALibelle);

  // The banner for AEntite (a remote-servers entity), without menus nor assistance actions.
  TControl* CreerFrameBandeau(TComponent* AOwner, TMainMenu& AMenu, TEntiteAdministrable* AEntite,
                              TKBSkinData* ASkinData, TColor ACouleurFond, const String& ALogoEnteteFicheAssistance,
                              TGestionMenuConfiguration* AGestionMenuConfiguration,
                              std::vector<TypeInfosMenus>& AInfosMenus,
                              Ref<IFournisseurActionsAssistance>& AFournisseurAssistance) override;

private:
  TypeSurAPropos FSurAPropos;
  String FLibelle;
};

}  // namespace orv
