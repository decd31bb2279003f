// The tab of the remote-servers entity: the title of the list, the list of the saved remote
// servers (name, host, port, description) and the "Administrer" button that switches the console
// to the chosen server; its context menu also removes a server from the list. Made by its maker
// each time the tab is shown, freed by the main window. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "administration/entites/MoteurAffichageAS.h"
#include "ui/forms/KBSkinFrame.h"

namespace orv {

class TContenuServeursADistance;
class TEntiteAdministrableListeServeursADistance;
class TKBButton;
class TKBListView;
class TKBPanelTitre;
class TKBSkinPanel;
class TMenuItem;
class TPopupMenu;
class TTableAffServeurADistance;

class TFrameASListeServeursADistance : public TKBSkinFrame {
public:
  // AEntite is borrowed. An empty title shows "Liste des serveurs administrés à distance".
  TFrameASListeServeursADistance(TComponent* AOwner, TEntiteAdministrableListeServeursADistance* AEntite,
                                 uint16_t APortDefaut, StringView ATitreListe, StringView ALibelleNouveau);
  ~TFrameASListeServeursADistance() override;

  // Once, after construction: the rows are read from the list service and shown.
  void Initialiser();

  TKBSkinPanel* PanelPrincipal;
  TKBPanelTitre* PanelTitreListe;
  TKBSkinPanel* PanelBouton;
  TKBButton* BtnAdministrer;
  TKBSkinPanel* PanelListe;

  TKBListView* Liste() const { return FListe; }
  TPopupMenu* MenuListe() const { return FMenuListe; }
  // The caption of a new server's row (empty: the default one).
  const String& LibelleNouveau() const { return FLibelleNouveau; }
  // The selected row, -1 for none.
  int32_t LigneSelectionnee() const;

  void BtnAdministrerClick();
  // Rebuilds the list's context menu: with one selected row, "Administrer" and "Supprimer
  // l'administration à distance"; else nothing.
  void InitialiserPopupMenuListeServeurs();

protected:
  // Builds the list.
  void ApresCreation() override;

private:
  void SurSelection();
  void Afficher(int32_t ALigneSelectionnee);
  void SupprimerClick();

  TEntiteAdministrableListeServeursADistance* FEntite;
  TKBListView* FListe = nullptr;
  TPopupMenu* FMenuListe = nullptr;
  std::unique_ptr<TTableAffServeurADistance> FTable;
  std::unique_ptr<TContenuServeursADistance> FContenu;
  uint16_t FPortDefaut;
  String FLibelleNouveau;
};

// Makes the list's frame for the tab of the remote-servers entity.
class TInstanciateurFrameASListeServeursADistance : public TInstanciateurFrameAS {
  ORV_CLASSE(TInstanciateurFrameASListeServeursADistance, TInstanciateurFrameAS)
public:
  TInstanciateurFrameASListeServeursADistance(TEntiteAdministrableListeServeursADistance* AEntite, uint16_t APortDefaut,
                                              StringView ATitreListe, StringView ALibelleNouveau);
  // The frame, initialised.
  TControl* CreerFrame(TComponent* AOwner) override;

private:
  uint16_t FPortDefaut;
  String FTitreListe;
  String FLibelleNouveau;
};

}  // namespace orv
