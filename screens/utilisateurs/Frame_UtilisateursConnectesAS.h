// The tab "Utilisateurs connectés" of a data server: a title over the connected users' list, wired
// to the server through the entity's information service. The title carries " (*)" while the server
// said at the last rebuild that it is in exclusive mode. The frame follows the entity's refreshes.
// Made by its maker each time the tab is shown, freed by the main window. GUI thread only.
#pragma once

#include "administration/entites/MoteurAffichageAS.h"
#include "lists/cells/ChoixColonnes.h"
#include "screens/utilisateurs/TableAffUtilisateursConnectes.h"
#include "ui/forms/KBSkinFrame.h"

namespace orv {

class TFrameUtilisateurConnecte;
class TGestionServeurAdministre;
class TKBPanelTitre;
class TRelaisActualisation;

class TFrameUtilisateursConnectesAS : public TKBSkinFrame {
public:
  // AEntite outlives the frame. AGestion may be nil (no application column). AMaintenant: the time
  // the durations count to (the local time when nil).
  TFrameUtilisateursConnectesAS(TComponent* AOwner, TGestionServeurAdministre& AEntite,
                                const Ref<IGestionColonneApplication>& AGestion,
                                TAffichageListeUtilisateurConnecte::THorloge AMaintenant = nullptr);
  ~TFrameUtilisateursConnectesAS() override;

  TKBPanelTitre* PanelTitreConnections = nullptr;
  TFrameUtilisateurConnecte* FrameUtilisateurConnecte = nullptr;

  // The list rebuilt from the server, then the title.
  void Actualiser();

private:
  void DefinirTitre();

  TGestionServeurAdministre& FEntite;
  Ref<TRelaisActualisation> FRelais;
};

// Makes the tab's frame; the entity's list of tabs gives it a column manager of its own.
class TInstanciateurUtilisateurConnectesAS : public TInstanciateurFrameAS {
  ORV_CLASSE(TInstanciateurUtilisateurConnectesAS, TInstanciateurFrameAS)
public:
  TInstanciateurUtilisateurConnectesAS(TGestionServeurAdministre& AEntite,
                                       const Ref<IGestionColonneApplication>& AGestion);
  TControl* CreerFrame(TComponent* AOwner) override;

private:
  TGestionServeurAdministre& FServeur;
  Ref<IGestionColonneApplication> FGestion;
};

}  // namespace orv
