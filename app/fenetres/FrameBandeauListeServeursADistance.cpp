/*
 * Builds a plain title banner for the list of remote servers and adapts the configuration menu to
 * it. The banner only stores its entity and subscribes to nothing, so its text stays as built. The
 * maker carries the about callback and the caption from one banner to the next, and returns
 * neither menus nor assistance actions.
 */
#include "app/fenetres/FrameBandeauListeServeursADistance.h"

#include "app/fenetres/Chaines_ListeServeursADistance.h"
#include "app/fenetres/EntiteAdministrableListeServeursADistance.h"
#include "app/fenetres/GestionMenuConfiguration.h"
#include "screens/parametres/ActionMiseAJour.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"

namespace orv {

TFrameBandeauListeServeursADistance::TFrameBandeauListeServeursADistance(TComponent* AOwner, TKBSkinData* ASkinData,
                                                                         TColor ACouleur, StringView ALibelle)
    : TKBSkinFrame(AOwner, ASkinData) {
  PanelEtat = &PreparerBandeau(*this, 600, 80, ACouleur);

  LabelGestionDesPlannings = &Creer<TKBLabel>(*this);
  LabelGestionDesPlannings->SetParent(PanelEtat);
  LabelGestionDesPlannings->SetLeft(13);
  LabelGestionDesPlannings->SetTop(12);
  LabelGestionDesPlannings->SetCaption(ALibelle.empty() ? RS_GestionDeLaListeDesServeurs : ALibelle);
}

void TFrameBandeauListeServeursADistance::ApresCreation() {
  LabelGestionDesPlannings->Font().SetSize(18);
  LabelGestionDesPlannings->Font().SetStyle(TFontStyles{fsBold});
}

TInstanciateurFrameBandeauListeServeursADistance::TInstanciateurFrameBandeauListeServeursADistance(
    TypeSurAPropos ASurAPropos, StringView ALibelle)
    : TObjetInterfacable(true), FSurAPropos(std::move(ASurAPropos)), FLibelle(ALibelle) {}

TControl* TInstanciateurFrameBandeauListeServeursADistance::CreerFrameBandeau(
    TComponent* AOwner, TMainMenu&, TEntiteAdministrable* AEntite, TKBSkinData* ASkinData, TColor ACouleurFond,
    const String&, TGestionMenuConfiguration* AGestionMenuConfiguration, std::vector<TypeInfosMenus>& AInfosMenus,
    Ref<IFournisseurActionsAssistance>& AFournisseurAssistance) {
  auto& bandeau = Creer<TFrameBandeauListeServeursADistance>(*AOwner, ASkinData, ACouleurFond, FLibelle);
  // An entity of another type becomes null, which SetEntite simply stores.
  bandeau.SetEntite(dynamic_cast<TEntiteAdministrableListeServeursADistance*>(AEntite));
  // The vector belongs to the caller and may still hold the entries of an earlier banner.
  AInfosMenus.clear();
  if (AGestionMenuConfiguration) {
    // The callback is copied into the handler, so the command keeps working if the maker is freed
    // first. The test inside matters because calling an empty std::function throws.
    AGestionMenuConfiguration->Action_APropos.OnExecute = [surAPropos = FSurAPropos](TComponent&) {
      if (surAPropos) surAPropos();
    };
    // The update settings of the console, which remote administration keeps up to date; the
    // banner owns the command, which leaves the menu with it.
    AGestionMenuConfiguration->AjouterAction(kSecteurAPropos, Creer<TAction_MiseAJour>(bandeau), auDebut);
  }
  AFournisseurAssistance = nullptr;
  return &bandeau;
}

}  // namespace orv
