/*
 * Builds the banner for a controller client and ties it to that entity. The constructor lays out
 * the controls, SetEntite subscribes a small counted relay to the entity, and from then on state
 * changes and refreshes reach the banner through that relay. The connection level steers the rest:
 * which tab is brought forward, whether the lock is released and whether the password command
 * shows. The maker at the end has to set the entity before it collects the menus, because the
 * first menu entry carries the entity's action.
 */
#include "app/fenetres/FrameBandeauClientControleurOV.h"

#include "administration/controleur/ClientControleur.h"
#include "administration/controleur/ClientControleurServeurOV.h"
#include "administration/entites/EditionMotDePasse.h"
#include "administration/entites/MoteurAffichageAS.h"
#include "app/fenetres/Chaines_BandeauClientControleur.h"
#include "app/fenetres/GestionMenuConfiguration.h"
#include "foundation/object/InterfaceExtensible.h"
#include "platform/vcl/ActnList.h"
#include "platform/win/Ressources.h"
#include "screens/communs/FicheAProposDe.h"
#include "shell/traitements/ServiceKerbelActualisation.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/skin/KBSkinData.h"

namespace orv {

// The banner as the entity's refresh observer and subscriber: the entity holds it counted, the
// banner detaches it when it goes, after which it does nothing.
class TFrameBandeauClientControleurOV::TAbonne : public TObjetInterfacable,
                                                 public IActualisable,
                                                 public IAbonneGestionServeurAdministre {
  ORV_CLASSE(TAbonne, TObjetInterfacable, IActualisable, IAbonneGestionServeurAdministre)
public:
  // ABandeau is a plain pointer that keeps nothing alive, so the banner has to call Detacher
  // before it is destroyed.
  explicit TAbonne(TFrameBandeauClientControleurOV* ABandeau) : TObjetInterfacable(true), FBandeau(ABandeau) {}
  void Detacher() { FBandeau = nullptr; }
  void Actualiser() override {
    if (FBandeau) FBandeau->Actualiser();
  }
  // Only state changes matter to the banner; signals and caption changes are deliberately left
  // without effect.
  void SurSignalement(TGestionServeurAdministre*) override {}
  void SurChangementEtat(TGestionServeurAdministre* AGestion) override {
    if (FBandeau) FBandeau->SurChangementEtat(AGestion);
  }
  void SurModificationLibelles(TGestionServeurAdministre*) override {}

private:
  TFrameBandeauClientControleurOV* FBandeau;
};

TFrameBandeauClientControleurOV::TFrameBandeauClientControleurOV(TComponent* AOwner, TKBSkinData* ASkinData,
                                                                 TColor ACouleur, Ref<IInterface> ASessions,
                                                                 Ref<IInterface> AAttente)
    : TKBSkinFrame(AOwner, ASkinData), FSessions(std::move(ASessions)), FAttente(std::move(AAttente)) {
  PanelEtat = &PreparerBandeau(*this, 897, 120, ACouleur);
  PanelEtat->OnResize = [this](TComponent&) { PanelEtatPostResize(); };

  LabelGestionDesPlannings = &Creer<TKBLabel>(*this);
  LabelGestionDesPlannings->SetParent(PanelEtat);
  LabelGestionDesPlannings->SetLeft(5);
  LabelGestionDesPlannings->SetTop(9);
  LabelEtat = &Creer<TKBLabel>(*this);
  LabelEtat->SetParent(PanelEtat);
  LabelEtat->SetLeft(5);
  LabelEtat->SetTop(41);

  // The separator belongs to the frame itself, not to PanelEtat. Its left of 5 plus its width of
  // 892 ends at 897, the width asked for the banner, and the left and right anchors keep both
  // margins when the frame is resized.
  PanelSeparation = &Creer<TKBSkinPanel>(*this);
  PanelSeparation->SetParent(this);
  PanelSeparation->SetBounds(5, 73, 892, 1);
  PanelSeparation->SetAnchors({akLeft, akTop, akRight});
  PanelSeparation->SetBevelOuter(bvNone);
  PanelSeparation->SetShowCaption(false);

  BtnAction = &Creer<TKBButton>(*this);
  BtnAction->SetParent(PanelEtat);
  // Leaves 6 pixels at the right: with a panel 897 wide the button starts at 897 - 77 - 6 = 814.
  // PanelEtatPostResize applies the same rule later, so the two margins must stay equal.
  BtnAction->SetBounds(PanelEtat->Width() - 77 - 6, 10, 77, 22);

  ActionListControleur = &Creer<TActionList>(*this);
  ActionModifierMotDePasse = &Creer<TAction>(*this);
  ActionModifierMotDePasse->SetActionList(ActionListControleur);
  ActionModifierMotDePasse->SetCategory(u"FICHIER");
  ActionModifierMotDePasse->OnExecute = [this](TComponent&) { ActionModifierMotDePasseExecute(); };
  ActionModifierMotDePasse->OnUpdate = [this](TComponent&) { ActionModifierMotDePasseUpdate(); };
}

// Without a relay no entity was ever followed and there is nothing to undo. The relay is detached
// first, so that a call arriving while the subscriptions are withdrawn, or through a reference
// still held elsewhere, no longer reaches a banner being destroyed. The entity is borrowed and
// must still exist at this point.
TFrameBandeauClientControleurOV::~TFrameBandeauClientControleurOV() {
  if (!FAbonne) return;
  FAbonne->Detacher();
  if (FEntite) {
    FEntite->DesabonnerActualisation(Ref<IActualisable>(FAbonne.get()), false);
    FEntite->Abonnes().Desabonner(Ref<IAbonneGestionServeurAdministre>(FAbonne.get()));
  }
}

void TFrameBandeauClientControleurOV::ApresCreation() {
  LabelGestionDesPlannings->Font().SetSize(18);
  LabelGestionDesPlannings->Font().SetStyle(TFontStyles{fsBold});
  LabelGestionDesPlannings->SetCaption(LoadResString(RS_GestionDesPlannings));
  ActionModifierMotDePasse->SetCaption(LoadResString(RS_ModifierMotDePasse));
  LabelEtat->Font().SetSize(14);
  LabelEtat->Font().SetStyle(TFontStyles{fsBold});
  // The skin has no colour of its own for separators: its middle colour draws the line.
  const TKBSkinData* donnees = GetKBSkinData();
  PanelSeparation->SetColor(donnees ? donnees->JeuCouleurs().CouleurMoyen : JeuCouleursNeutre().CouleurMoyen);
}

// A null entity leaves the banner without subscription, button action or state text. Otherwise the
// same relay is registered twice, for state changes and for refreshes, and the destructor has to
// withdraw both. The final Actualiser shows the current state at once instead of waiting for the
// first notification.
void TFrameBandeauClientControleurOV::SetEntite(TGestionServeurAdministreClientControleur* AEntite) {
  FEntite = AEntite;
  if (!FEntite) return;
  FAbonne = Creer<TAbonne>(this);
  FEntite->Abonnes().Abonner(Ref<IAbonneGestionServeurAdministre>(FAbonne.get()));
  FEntite->AbonnerActualisation(Ref<IActualisable>(FAbonne.get()), false);
  BtnAction->SetAction(FEntite->Action());
  Actualiser();
}

// Without an entity the level is 0, which the callers treat as not connected.
uint8_t TFrameBandeauClientControleurOV::NiveauConnexion() { return FEntite ? FEntite->GetNiveauConnexion() : 0; }

void TFrameBandeauClientControleurOV::Actualiser() {
  if (FEntite) LabelEtat->SetCaption(FEntite->GetTexteEtatConnexion());
}

// The text is refreshed even when AGestion is null; the other steps need it. The level is read
// from FEntite, not from AGestion. Level 4 brings the plannings tab forward, level 3 leaves tabs
// and lock alone, and any other level, such as 0 or 2, releases the lock.
void TFrameBandeauClientControleurOV::SurChangementEtat(TGestionServeurAdministre* AGestion) {
  Actualiser();
  if (!AGestion) return;
  AGestion->DemanderActualisation(true, 0, 0);
  switch (NiveauConnexion()) {
    case 4: {
      TCollectionAffichage* onglets = AGestion->CollectionAffichage();
      TObjetAffichage* onglet = onglets ? onglets->GetItemFromID(kOngletListePlannings) : nullptr;
      if (!onglet) break;
      // While locked, the tab is only made current in the collection; otherwise the display
      // control selects it. With neither a lock nor a display control, the current tab stays as it
      // is.
      if (AGestion->EstVerrouille())
        onglets->SetObjetAffichageCourant(onglet);
      else if (AGestion->ControleAffichage())
        AGestion->ControleAffichage()->SelectionnerOnglet(onglet);
      break;
    }
    case 3: break;
    default:
      if (AGestion->Verrouillage()) AGestion->Verrouillage()->SetVerrouille(false);
      break;
  }
}

void TFrameBandeauClientControleurOV::PanelEtatPostResize() {
  BtnAction->SetLeft(PanelEtat->Width() - BtnAction->Width() - 6);
}

void TFrameBandeauClientControleurOV::ActionModifierMotDePasseUpdate() {
  // Only while connected, and when the console has the password window.
  const uint8_t niveau = NiveauConnexion();
  // Level 3 counts as connected here although it does not bring the plannings tab forward: at 3 or
  // 4 the command can show, at 2 it is hidden.
  const bool connecte = niveau == 3 || niveau == 4;
  ActionModifierMotDePasse->SetVisible(connecte && EditionMotDePasseDisponible());
}

void TFrameBandeauClientControleurOV::ActionModifierMotDePasseExecute() {
  // A refused unlock ends the command before the user base is asked for, so the password window
  // opens only after Deverrouiller has succeeded.
  if (!FEntite || !FEntite->Deverrouiller()) return;
  EditerMotDePasse(Ref<IGestionBaseUtilisateurs>(FEntite->BaseUtilisateurs().get()));
}

std::vector<TypeInfosMenus> TFrameBandeauClientControleurOV::GetInfosMenus() {
  const String fichier = LoadResString(RS_MenuFichierBandeau);
  // Each entry pairs a menu path with its actions: the first path stops at the file menu, the
  // second goes one level deeper. Without an entity the first action is null.
  return {TypeInfosMenus::Creer({fichier}, {false}, {0}, {FEntite ? FEntite->Action() : nullptr}, {{}}),
          TypeInfosMenus::Creer({fichier, LoadResString(RS_MenuUtilitairesBandeau)}, {false, true}, {0, 0},
                                {ActionModifierMotDePasse}, {{}})};
}

void TFrameBandeauClientControleurOV::AfficherAPropos() {
  // The information is looked up at each call, so the box shows whatever is registered at that
  // moment; when nothing is found, no box opens.
  const Ref<IInformationApplication> information =
      TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IInformationApplication>(true);
  if (information) AfficherAProposDe(information);
}

TInstanciateurFrameBandeauClientControleurOV::TInstanciateurFrameBandeauClientControleurOV(Ref<IInterface> ASessions,
                                                                                           Ref<IInterface> AAttente)
    : TObjetInterfacable(true), FSessions(std::move(ASessions)), FAttente(std::move(AAttente)) {}

TControl* TInstanciateurFrameBandeauClientControleurOV::CreerFrameBandeau(
    TComponent* AOwner, TMainMenu& AMenu, TEntiteAdministrable* AEntite, TKBSkinData* ASkinData, TColor ACouleurFond,
    const String&, TGestionMenuConfiguration* AGestionMenuConfiguration, std::vector<TypeInfosMenus>& AInfosMenus,
    Ref<IFournisseurActionsAssistance>& AFournisseurAssistance) {
  auto& bandeau = Creer<TFrameBandeauClientControleurOV>(*AOwner, ASkinData, ACouleurFond, FSessions, FAttente);
  // An entity of another type gives null here, and SetEntite then leaves the banner unattached.
  // AOwner must not be null, since it is dereferenced to create the banner.
  bandeau.SetEntite(dynamic_cast<TGestionServeurAdministreClientControleur*>(AEntite));
  bandeau.SetMenu(&AMenu);
  AInfosMenus = bandeau.GetInfosMenus();
  if (AGestionMenuConfiguration) {
    // The banner may go before the menu: a command that outlives it does nothing.
    TFrameBandeauClientControleurOV* cible = &bandeau;
    AGestionMenuConfiguration->Action_APropos.OnExecute = [cible, vie = bandeau.JetonVie()](TComponent&) {
      if (!vie.expired()) cible->AfficherAPropos();
    };
    AGestionMenuConfiguration->Action_AProposDeLaBase.SetVisible(false);
    AGestionMenuConfiguration->Action_AProposDeLaBase.OnExecute = nullptr;
  }
  // The assistance actions come with the assistance windows: none yet.
  AFournisseurAssistance = nullptr;
  // The banner was created under AOwner, so the caller receives a pointer to use, not to free.
  return &bandeau;
}

}  // namespace orv
