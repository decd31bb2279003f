// The tab "Liste des plannings" of the network controller client: the title "Plannings de" and the
// connected user's name, the plannings list (a "new" row to create one, a double click to rename
// or administer one), its context menu of planning and system-service commands, and the button
// that installs, starts or administers the selected planning. A user who may not administer
// plannings sees the reason instead of the list. Refreshed with the entity, never while a name is
// being typed in the list. Made by its maker each time the tab is shown. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "administration/controleur/ClientControleurServeurOV.h"
#include "administration/entites/MoteurAffichageAS.h"
#include "screens/serveurs/LancementPlanning.h"
#include "ui/forms/KBSkinFrame.h"

namespace orv {

class TContenuServeurDonnees;
class TGestionServeurAdministre;
class TImageList;
class TKBButton;
class TKBPanelTitre;
class TKBSkinPanel;
class TListeSelec;
class TPopupMenu;
class TRelaisActualisation;

// What the tests give in place of the machine: the service states, this workstation, whether the
// console runs as an administrator, whether the internal menu shows.
struct TypeEnvironnementListePlannings {
  TLecteurEtatServiceNT EtatService;
  std::optional<TypePosteLocal> Poste;
  std::optional<bool> Administrateur;
  std::optional<bool> MenuInterne;
};

class TFrameASListeServeurDonneesModeLanceur : public TKBSkinFrame {
public:
  // AEntite is borrowed and outlives the frame.
  TFrameASListeServeurDonneesModeLanceur(TComponent* AOwner, TGestionServeurAdministre& AEntite,
                                         const TypeParametresFrameASListeServeurDonneesOV& AParametres,
                                         TypeEnvironnementListePlannings AEnvironnement = {});
  ~TFrameASListeServeurDonneesModeLanceur() override;

  TKBSkinPanel* PanelPrincipal;
  TKBPanelTitre* PanelTitreListe;
  TKBSkinPanel* PanelBouton;
  TKBButton* BtnInstallerService;
  TKBSkinPanel* PanelListe;

  TListeSelec* Liste() const { return FListe; }
  TContenuServeurDonnees* Contenu() const { return FContenu.get(); }
  TPopupMenu* MenuListe() const { return FMenuListe; }

  // The title, then the rows read again (the selected plannings kept), unless a name is being
  // typed in the list.
  void Actualiser();
  void InitialiserPopupMenuListePlannings(TPopupMenu& AMenu, TListeSelec& AListe, const TypeLignesSelec& ALignes);
  void BtnInstallerServiceClick();
  void PanelPrincipalResize();
  void SurChangementSelection();
  void SurEditionEnCours(bool AEnCours) { FEditionEnCours = AEnCours; }

protected:
  void ApresCreation() override;

private:
  class THote;

  bool EstAdministrateur() const;
  // The GUID of the one selected planning, read-only in its window.
  void VoirGuid();

  TGestionServeurAdministre& FEntite;
  TypeParametresFrameASListeServeurDonneesOV FParametres;
  TypeEnvironnementListePlannings FEnvironnement;
  std::unique_ptr<THote> FHote;
  Ref<TRelaisActualisation> FRelais;
  TListeSelec* FListe = nullptr;
  TPopupMenu* FMenuListe = nullptr;
  TImageList* FImagesMenu = nullptr;
  std::unique_ptr<TContenuServeurDonnees> FContenu;
  bool FEditionEnCours = false;
};

// Makes the plannings frame for the controller client's tab "LISTEPLANNINGS".
class TInstanciateurFrameASListeServeurDonneesOV : public TInstanciateurFrameAS {
  ORV_CLASSE(TInstanciateurFrameASListeServeurDonneesOV, TInstanciateurFrameAS)
public:
  TInstanciateurFrameASListeServeurDonneesOV(TEntiteAdministrable* AEntite,
                                             const TypeParametresFrameASListeServeurDonneesOV& AParametres);
  // Raises EInvalidCast for an entity that is not an administered server.
  TControl* CreerFrame(TComponent* AOwner) override;

private:
  TypeParametresFrameASListeServeurDonneesOV FParametres;
};

}  // namespace orv
