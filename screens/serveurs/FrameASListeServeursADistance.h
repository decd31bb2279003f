// The tab of the remote-servers entity: the title of the list, the selection list of the saved
// remote servers (name, host, port, description; a "new" row to add one, a double click to change a
// cell, a dragged row or the context menu to remove one) and the "Administrer" button that switches
// the console to the chosen server. The rows are read again whenever the list service changes.
// Made by its maker each time the tab is shown, freed by the main window. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "administration/entites/MoteurAffichageAS.h"
#include "administration/serveurs/ListeServeursAdministresADistance.h"
#include "ui/forms/KBSkinFrame.h"

namespace orv {

class TContenuServeursADistance;
class TEntiteAdministrable;
class TKBButton;
class TKBPanelTitre;
class TKBSkinPanel;
class TListeSelec;
class TPopupMenu;

class TFrameASListeServeursADistance : public TKBSkinFrame {
public:
  // AEntite is borrowed (its action requests switch the console). An empty title shows "Liste des
  // serveurs administrés à distance", an empty caption of the "new" row "Administrer un nouveau
  // serveur".
  TFrameASListeServeursADistance(TComponent* AOwner, TEntiteAdministrable* AEntite,
                                 Ref<IListeServeursAdministresADistance> AListeServeurs, uint16_t APortDefaut,
                                 StringView ATitreListe, StringView ALibelleNouveau);
  ~TFrameASListeServeursADistance() override;

  // Once, after construction: the content made and attached, the rows read and shown.
  void Initialiser();

  TKBSkinPanel* PanelPrincipal;
  TKBPanelTitre* PanelTitreListe;
  TKBSkinPanel* PanelBouton;
  TKBButton* BtnAdministrer;
  TKBSkinPanel* PanelListe;

  TListeSelec* Liste() const { return FListe; }
  TContenuServeursADistance* Contenu() const { return FContenu.get(); }
  TPopupMenu* MenuListe() const { return FMenuListe; }

  void BtnAdministrerClick();
  // Rebuilds the list's context menu: with one selected row, "Administrer" and "Supprimer
  // l'administration à distance"; else nothing.
  void InitialiserPopupMenuListeServeurs();
  // The list fills the main panel under its title, whatever the frame's height.
  void PanelPrincipalResize();
  // BtnAdministrer enabled exactly when one row is selected.
  void SurChangementSelection();

protected:
  // Builds the list.
  void ApresCreation() override;

private:
  class THote;
  class TAbonneListe;

  void SupprimerClick();

  TEntiteAdministrable* FEntite;
  Ref<IListeServeursAdministresADistance> FListeServeurs;
  std::unique_ptr<THote> FHote;
  Ref<TAbonneListe> FAbonne;
  TListeSelec* FListe = nullptr;
  TPopupMenu* FMenuListe = nullptr;
  std::unique_ptr<TContenuServeursADistance> FContenu;
  uint16_t FPortDefaut;
  String FLibelleNouveau;
};

// Makes the list's frame for the tab of the remote-servers entity.
class TInstanciateurFrameASListeServeursADistance : public TInstanciateurFrameAS {
  ORV_CLASSE(TInstanciateurFrameASListeServeursADistance, TInstanciateurFrameAS)
public:
  TInstanciateurFrameASListeServeursADistance(TEntiteAdministrable* AEntite,
                                              Ref<IListeServeursAdministresADistance> AListeServeurs,
                                              uint16_t APortDefaut, StringView ATitreListe, StringView ALibelleNouveau);
  // The frame, initialised.
  TControl* CreerFrame(TComponent* AOwner) override;

private:
  Ref<IListeServeursAdministresADistance> FListeServeurs;
  uint16_t FPortDefaut;
  String FTitreListe;
  String FLibelleNouveau;
};

}  // namespace orv
