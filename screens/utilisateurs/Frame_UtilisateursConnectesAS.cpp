/*
 * Puts a title panel above the list of connected users and keeps both in step with the
 * administered entity. The constructor gives the inner list frame its service, action object and
 * column manager, then subscribes a relay to the entity. A refresh coming through the relay runs
 * Actualiser, which rebuilds the list first, since the title reads the exclusive mode from it.
 */
#include "screens/utilisateurs/Frame_UtilisateursConnectesAS.h"

#include "administration/entites/GestionServeurAdministre.h"
#include "platform/win/Ressources.h"
#include "screens/communs/RelaisActualisation.h"
#include "screens/utilisateurs/ActionUtilisateursConnectesAS.h"
#include "screens/utilisateurs/Chaines_UtilisateursConnectes.h"
#include "screens/utilisateurs/FrameUtilisateursConnectes.h"
#include "ui/controls/KBPanelTitre.h"

namespace orv {

TFrameUtilisateursConnectesAS::TFrameUtilisateursConnectesAS(TComponent* AOwner, TGestionServeurAdministre& AEntite,
                                                             const Ref<IGestionColonneApplication>& AGestion,
                                                             TAffichageListeUtilisateurConnecte::THorloge AMaintenant)
    : TKBSkinFrame(AOwner), FEntite(AEntite), FRelais(Creer<TRelaisActualisation>([this] { Actualiser(); })) {
  SetBounds(0, 0, 451, 304);
  SetAlign(alClient);
  PanelTitreConnections = &Creer<TKBPanelTitre>(*this);
  PanelTitreConnections->SetParent(this);
  PanelTitreConnections->SetAlignWithMargins(true);
  PanelTitreConnections->SetAlign(alTop);
  PanelTitreConnections->SetHeight(26);
  PanelTitreConnections->SetExpanded(false);

  FrameUtilisateurConnecte =
      &Creer<TFrameUtilisateurConnecte>(*this, ServiceInfosServeur(FEntite), std::move(AMaintenant));
  FrameUtilisateurConnecte->SetAction(
      Ref<IActionAffichageUtilisateurConnecte>(Creer<TActionUtilisateursConnectesAS>(FEntite).get()));
  FrameUtilisateurConnecte->SetParent(this);
  FrameUtilisateurConnecte->SetAlign(alClient);
  FrameUtilisateurConnecte->SetGestionColonneApplication(AGestion);
  DefinirTitre();
  // Subscribed last, because Actualiser dereferences the title panel and the inner frame, both
  // null until the lines above have run.
  FEntite.AbonnerActualisation(Ref<IActualisable>(FRelais.get()), false);
}

// The relay is reference-counted and its callback captures this, so it is unsubscribed, with the
// same false flag as in the constructor, then cut before the frame's members go.
TFrameUtilisateursConnectesAS::~TFrameUtilisateursConnectesAS() {
  FEntite.DesabonnerActualisation(Ref<IActualisable>(FRelais.get()), false);
  FRelais->Couper();
}

void TFrameUtilisateursConnectesAS::Actualiser() {
  FrameUtilisateurConnecte->Actualiser();
  DefinirTitre();
}

void TFrameUtilisateursConnectesAS::DefinirTitre() {
  // Built afresh from the resource, so repeated refreshes never pile up marks.
  String titre = LoadResString(RS_ListeUtilisateurs);
  if (FrameUtilisateurConnecte->ServeurModeExclusif()) titre += u" (*)";
  PanelTitreConnections->SetCaption(titre);
}

TInstanciateurUtilisateurConnectesAS::TInstanciateurUtilisateurConnectesAS(
    TGestionServeurAdministre& AEntite, const Ref<IGestionColonneApplication>& AGestion)
    : TInstanciateurFrameAS(&AEntite), FServeur(AEntite), FGestion(AGestion) {}

TControl* TInstanciateurUtilisateurConnectesAS::CreerFrame(TComponent* AOwner) {
  return &Creer<TFrameUtilisateursConnectesAS>(*AOwner, FServeur, FGestion);
}

}  // namespace orv
