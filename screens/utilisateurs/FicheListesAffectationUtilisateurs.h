// The page "Affectation dans les profils": for one planning, every usage profile with the users
// assigned to it, which an administrator of the planning changes (see ContenuOV_AffectationsUtilisateurs),
// and the models of assignments saved from it or applied to it. In the network controller's users
// frame the planning is chosen in the list on the left (the plannings the connected user administers);
// in a data server's tab the page shows that server's planning alone. Without a users base it only
// says the console must be connected to the controller. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "administration/entites/MoteurAffichageAS.h"
#include "foundation/properties/I_InformationApplication.h"
#include "ui/forms/KBSkinFrame.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {

class TContenuOV_AffectationsUtilisateurs;
class TContenuSelecServeurDonnees;
class TKBButton;
class TKBFlatBoutonImage;
class TKBPanelTitre;
class TKBSkinPanel;
class TListeSelec;

class TFicheListesAffectationUtilisateurs : public TKBSkinFrame {
public:
  // ABase: the users-base accessor (its base may be absent); APlanning: the page's own planning (0:
  // chosen in the list on the left).
  TFicheListesAffectationUtilisateurs(TComponent* AOwner, Ref<IGestionBaseUtilisateurs> ABase,
                                      Ref<IInformationApplication> AInformation, uint32_t APlanning);
  ~TFicheListesAffectationUtilisateurs() override;

  // Reads everything again (nothing while busy).
  void Actualiser();
  // The assignments list of the plannings concerned (nothing while busy).
  void ActualiserAffectations();
  // While busy, the refreshes do nothing.
  void SetOccupe(bool AOccupe) { FOccupe = AOccupe; }

  void ibtnAppliquerModeleClick();
  void ibtnCreerModeleClick();
  void BtnMonsieurFicheClick();
  void PanelPrincipalPostResize();

  // The plannings concerned: the page's own, or those selected on the left.
  std::vector<uint32_t> PlanningsConcernes() const;
  TContenuOV_AffectationsUtilisateurs* ContenuAffectations() const { return FContenuAffectations.get(); }
  TContenuSelecServeurDonnees* ContenuPlannings() const { return FContenuPlannings.get(); }

  TKBSkinPanel* PanelPrincipal = nullptr;
  TKBSkinPanel* PanelGauche = nullptr;
  TKBPanelTitre* TitreListeProfils = nullptr;
  TListeSelec* ListePlannings = nullptr;
  TKBSkinPanel* PanelDroit = nullptr;
  TKBPanelTitre* PanelTitreUtilisateurs = nullptr;
  TKBSkinPanel* PanelListe = nullptr;
  TListeSelec* ListeAffectations = nullptr;
  TKBSkinPanel* PanelBoutons = nullptr;
  TKBButton* ibtnAppliquerModele = nullptr;
  TKBButton* ibtnCreerModele = nullptr;
  TKBFlatBoutonImage* BtnMonsieurFiche = nullptr;

private:
  class THote;

  TBaseXiUTI* Base() const;
  void MettreAJourBoutons(const std::vector<uint32_t>& APlannings);

  Ref<IGestionBaseUtilisateurs> FBase;
  Ref<IInformationApplication> FInformation;
  uint32_t FPlanning;
  bool FOccupe = false;
  std::unique_ptr<THote> FHote;
  Ref<TContenuSelecServeurDonnees> FContenuPlannings;
  std::unique_ptr<TContenuOV_AffectationsUtilisateurs> FContenuAffectations;
};

// Makes the page for the tab "UTILISATEURS" of a data server: the planning of the server's GUID in
// the users base (or, without it, of the server's name), 0 while the base is not loaded.
class TInstanciateurFrameAffectationUtilisateurs : public TInstanciateurFrameAS {
  ORV_CLASSE(TInstanciateurFrameAffectationUtilisateurs, TInstanciateurFrameAS)
public:
  TInstanciateurFrameAffectationUtilisateurs(TEntiteAdministrable* AEntite, Ref<IGestionBaseUtilisateurs> ABase,
                                             Ref<IInformationApplication> AInformation, StringView AIdentifiantServeur,
                                             StringView ANomPlanning);
  TControl* CreerFrame(TComponent* AOwner) override;

private:
  Ref<IGestionBaseUtilisateurs> FBase;
  Ref<IInformationApplication> FInformation;
  String FIdentifiantServeur;
  String FNomPlanning;
};

}  // namespace orv
