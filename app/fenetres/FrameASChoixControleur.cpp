/*
 * Shows the controller's address and port held by a connection manager and lets them be edited.
 * Edits go through the two change hooks straight into the manager; Actualiser goes the other way,
 * writing the manager's address, port and state into the fields, the gauge and the defaults
 * button. The maker further down builds a frame over an entity and its manager, and the last
 * function puts such makers into the two tab tables.
 */
#include "app/fenetres/FrameASChoixControleur.h"

#include "administration/controleur/ClientControleurServeurOV.h"
#include "administration/entites/ServeurAdministre.h"
#include "administration/extensions/GestionASConnexionServeur.h"
#include "administration/serveurov/GestionServeurAdministreServeurOV.h"
#include "administration/serveurs/GestionConnexionServeur.h"
#include "app/fenetres/Chaines_ChoixControleur.h"
#include "platform/vcl/ActnList.h"
#include "platform/win/Ressources.h"
#include "screens/communs/FrameConnexionServeurAvecDecouverte.h"
#include "screens/communs/TablesOnglets.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/wait/KBGaugeInfinie.h"

namespace orv {

TFrameASChoixControleur::TFrameASChoixControleur(TComponent* AOwner, TEntiteAdministrable& AEntite,
                                                 const Ref<IGestionConnexionServeur>& AGestion, int32_t ANombreNumeros,
                                                 uint32_t AProduitsAcceptes, uint32_t AGenresAcceptes)
    : TFrameASChoixServeur(AOwner, AEntite, ANombreNumeros, AProduitsAcceptes, AGenresAcceptes, false,
                           LoadResString(RS_RechercherControleurReseau),
                           LoadResString(RS_ControleursReseauAccessibles)),
      FGestion(AGestion) {
  FGauge = &Creer<TKBGaugeInfinie>(*this);
  FGauge->SetParent(PanelParametreConnexionServeur);
  FGauge->SetBounds(0, 0, 174, 15);
  FGauge->Demarrer();
  BtnValeursParDefaut = &Creer<TKBButton>(*this);
  BtnValeursParDefaut->SetParent(PanelTitreChoixServeur);
  BtnValeursParDefaut->SetAlign(alRight);
  BtnValeursParDefaut->SetCaption(LoadResString(RS_ValeursParDefaut));
  BtnValeursParDefaut->OnClick = [this](TComponent&) { Reinitialiser(); };
  // Bound to the mouse press, which comes before the click: SortirSaisie has run by the time
  // Reinitialiser starts.
  const auto sortir = [this](TComponent&, TMouseButton, TShiftState, int, int) { SortirSaisie(); };
  BtnValeursParDefaut->OnMouseDown = sortir;
  // An entity of another type, or one without an action, leaves the button as the base class set
  // it up.
  if (auto* serveur = dynamic_cast<TGestionServeurAdministre*>(&AEntite); serveur && serveur->Action())
    BtnDeconnecter->SetAction(serveur->Action());
  BtnDeconnecter->OnMouseDown = sortir;
  PlacerGauge();
}

TFrameASChoixControleur::~TFrameASChoixControleur() {
  // Stopped, then freed while its parent panel still exists, since the base class is destroyed
  // after this body. PlacerGauge and Actualiser test the pointer, hence the reset to null.
  if (FGauge) FGauge->Arreter();
  Liberer(FGauge);
  FGauge = nullptr;
}

void TFrameASChoixControleur::InitialiserTextes() {
  TFrame_ConnexionServeurAvecDecouverte& connexion = Connexion();
  connexion.LabelAdresseIP->SetCaption(LoadResString(RS_AdresseIPOuNomDeDomaine));
  connexion.LabelPortTCP->SetCaption(LoadResString(RS_PortTCPControleur));
  connexion.LabelRechercheUDP->SetCaption(LoadResString(RS_RechercheControleurEtablissement));
  // The port first shown is the default one, whatever the manager holds; Actualiser then puts
  // GetPort in its place. Without a manager the address starts empty.
  connexion.InitialiserConnexion(FGestion ? FGestion->GetAdresse() : String(), kPortControleurParDefaut, true);
  PanelTitreChoixServeur->SetCaption(u" " + LoadResString(RS_ConnexionAuControleur));
  LabelAccesDirect->SetVisible(false);
}

void TFrameASChoixControleur::SurChangementAdresse(const String& AAdresse) {
  if (FGestion) FGestion->SetAdresse(AAdresse);
}

void TFrameASChoixControleur::SurChangementPort(uint16_t APort) {
  if (FGestion) FGestion->SetPort(APort);
}

void TFrameASChoixControleur::Actualiser() {
  if (!FGauge || !FGestion) return;
  // State 0 enables the defaults button and passes true to InitialiserConnexion; in the other
  // states both are off. State 1 alone shows the gauge, and then only if the disconnect button is
  // visible.
  const uint8_t etat = FGestion->GetEtatConnexion();
  FGauge->SetVisible(BtnDeconnecter->Visible() && etat == 1);
  PlacerGauge();
  Connexion().InitialiserConnexion(FGestion->GetAdresse(), FGestion->GetPort(), etat == 0);
  BtnValeursParDefaut->SetEnabled(etat == 0);
}

void TFrameASChoixControleur::Reinitialiser() {
  // The manager changes first, then the fields are read back from it, so the screen shows what it
  // really holds.
  if (FGestion) FGestion->Reinitialiser();
  Actualiser();
}

void TFrameASChoixControleur::PlacerGauge() {
  if (!FGauge) return;
  FGauge->SetTop(PanelParametreConnexionServeur->Height() / 2);
  // In a panel 374 wide, the gauge of 174 gets left = (374 - 174) / 2 = 100.
  FGauge->SetLeft((PanelParametreConnexionServeur->Width() - FGauge->Width()) / 2);
}

void TFrameASChoixControleur::Resize() {
  // The base class goes first, because the gauge is placed from the size of a panel that its
  // layout may change.
  TFrameASChoixServeur::Resize();
  PlacerGauge();
}

TControl* TInstanciateurFrameASChoixControleur::CreerFrame(TComponent* AOwner) {
  // Without an entity or an owner there is nothing to build on: the caller gets null and must
  // expect it.
  if (!FEntite || !AOwner) return nullptr;
  auto& frame = Creer<TFrameASChoixControleur>(*AOwner, *FEntite, FGestion, 2, 16u, 32u);
  frame.SetAlign(alClient);
  return &frame;
}

void AjouterOngletsConnexionControleur(TTableOngletsClientControleur& AClientControleur,
                                       TTableOngletsServeurOV& AServeurOV) {
  AClientControleur.Ajouter(
      kOngletConnexionControleur,
      [](TGestionServeurAdministreClientControleurServeurOV& AEntite, const TypeParametresFrameASListeServeurDonneesOV&,
         const TypeParametresFrameOVUtilisateurs&) -> Ref<IInstanciateurFrameAS> {
        return Ref<IInstanciateurFrameAS>(Creer<TInstanciateurFrameASChoixControleur>(
                                              &AEntite, Ref<IGestionConnexionServeur>(AEntite.GestionConnexion().get()))
                                              .get());
      });
  AServeurOV.Ajouter(
      kOngletServeurConnexionControleur,
      [](TGestionServeurAdministreServeurOV& AEntite,
         const TypeParametresFramesServeurOV&) -> Ref<IInstanciateurFrameAS> {
        auto* connexion = AEntite.Get<TGestionASConnexionServeurOV>();
        // A data server without the connection extension gets no maker for this tab.
        if (!connexion) return nullptr;
        return Ref<IInstanciateurFrameAS>(
            Creer<TInstanciateurFrameASChoixControleur>(
                &AEntite, Ref<IGestionConnexionServeur>(static_cast<IGestionConnexionControleur*>(connexion)))
                .get());
      });
}

}  // namespace orv
