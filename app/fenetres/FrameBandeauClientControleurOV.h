// The banner the main window shows above the tabs while the network controller's client is the
// current entity: "Gestion des plannings", the connection state, the connect/disconnect button, the
// entity's menu entries ("Fichier", and the password change under "Utilitaires") and the about
// box. It follows the entity's state: once logged in the plannings tab comes forward, and a lost
// connection releases the console's lock. GUI thread only.
#pragma once

#include <vector>

#include "app/fenetres/UtilitairesAffichageAdminServeur.h"
#include "ui/forms/KBSkinFrame.h"

namespace orv {

class TAction;
class TActionList;
class TGestionServeurAdministre;
class TGestionServeurAdministreClientControleur;
class TKBButton;
class TKBLabel;
class TKBSkinPanel;

class TFrameBandeauClientControleurOV : public TKBSkinFrame {
public:
  // ASessions and AAttente are the console's, kept for the windows the banner opens.
  TFrameBandeauClientControleurOV(TComponent* AOwner, TKBSkinData* ASkinData, TColor ACouleur,
                                  Ref<IInterface> ASessions, Ref<IInterface> AAttente);
  // Leaves the entity's subscribers and refreshes.
  ~TFrameBandeauClientControleurOV() override;

  TKBSkinPanel* PanelEtat;
  TKBLabel* LabelGestionDesPlannings;
  TKBLabel* LabelEtat;
  TKBSkinPanel* PanelSeparation;
  TKBButton* BtnAction;
  TActionList* ActionListControleur;
  TAction* ActionModifierMotDePasse;

  // AEntite (borrowed, a controller client) is followed from here on.
  void SetEntite(TGestionServeurAdministreClientControleur* AEntite);
  TGestionServeurAdministreClientControleur* Entite() const { return FEntite; }
  void SetMenu(TMainMenu* AMenu) { FMenu = AMenu; }
  // "Fichier" with the entity's action; "Fichier" then "Utilitaires" with the password change.
  std::vector<TypeInfosMenus> GetInfosMenus();
  // The about box of the controller once connected, else of the console.
  void AfficherAPropos();
  // The connection state's text.
  void Actualiser();
  void SurChangementEtat(TGestionServeurAdministre* AGestion);
  void PanelEtatPostResize();
  void ActionModifierMotDePasseUpdate();
  void ActionModifierMotDePasseExecute();

protected:
  void ApresCreation() override;
  // The entity's connection level (0 no link ... 4 logged in).
  virtual uint8_t NiveauConnexion();

private:
  class TAbonne;

  Ref<IInterface> FSessions;
  Ref<IInterface> FAttente;
  TGestionServeurAdministreClientControleur* FEntite = nullptr;
  TMainMenu* FMenu = nullptr;
  Ref<TAbonne> FAbonne;
};

// Makes the controller client's banner for the main window.
class TInstanciateurFrameBandeauClientControleurOV : public TObjetInterfacable, public IInstanciateurFrameAdminServeur {
  ORV_CLASSE(TInstanciateurFrameBandeauClientControleurOV, TObjetInterfacable, IInstanciateurFrameAdminServeur)
public:
  // Auto-free.
  TInstanciateurFrameBandeauClientControleurOV(Ref<IInterface> ASessions, Ref<IInterface> AAttente);

  TControl* CreerFrameBandeau(TComponent* AOwner, TMainMenu& AMenu, TEntiteAdministrable* AEntite,
                              TKBSkinData* ASkinData, TColor ACouleurFond, const String& ALogoEnteteFicheAssistance,
                              TGestionMenuConfiguration* AGestionMenuConfiguration,
                              std::vector<TypeInfosMenus>& AInfosMenus,
                              Ref<IFournisseurActionsAssistance>& AFournisseurAssistance) override;

private:
  Ref<IInterface> FSessions;
  Ref<IInterface> FAttente;
};

}  // namespace orv
