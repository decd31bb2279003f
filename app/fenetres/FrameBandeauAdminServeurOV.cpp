/*
 * Shows a data server's state, its base and its connected clients, and offers the commands on the
 * base file. Lire takes a snapshot of the entity; ActualiserBoutonAction and Actualiser turn it
 * into captions, buttons and a lamp. The entity's events reach them through TAbonne, and most
 * commands pass a lambda to OperationFichierBase. The order of the set-up counts: the entity is
 * attached first, then the main menu is given and the menu descriptions are read, and SetParent
 * needs both entity and menu to connect the recent-bases menus.
 */
#include "app/fenetres/FrameBandeauAdminServeurOV.h"

#include <utility>

#include "administration/entites/EditionMotDePasse.h"
#include "administration/extensions/GestionASFichierBase.h"
#include "administration/extensions/GestionASPublicationServeur.h"
#include "administration/serveurov/GestionServeurAdministreServeurOV.h"
#include "app/fenetres/Chaines_BandeauClientControleur.h"
#include "app/fenetres/Chaines_BandeauServeurOV.h"
#include "foundation/affichage/ControleAffichage.h"
#include "foundation/affichage/GroupesOngletsAffichages.h"
#include "foundation/object/InterfaceExtensible.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Image.h"
#include "platform/win/Ressources.h"
#include "screens/communs/MenuDernieresBasesOuvertes.h"
#include "screens/serveurs/CheminsADistance.h"
#include "screens/serveurs/ImplGestionOuvertureBasesExemples.h"
#include "shell/traitements/MiseAJourActions.h"
#include "system/windows/OutilsSysteme.h"
#include "system/windows/ProcessusExternes.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/controls/ServiceAssistance.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/KBPngImage.h"
#include "ui/menus/KBPopupMenu.h"
#include "ui/skin/KBSkinData.h"

namespace orv {

namespace {

// The width of the state and service buttons, unless their caption needs more.
constexpr int kLargeurBoutonsEtat = 190;
// The skin's cursor of the base buttons.
constexpr TCursor kCurseurBoutonsBase = 25;
// The skin's cursor of the base name of a local server (a click opens its folder).
constexpr TCursor kCurseurNomBase = 2;

}  // namespace

// The banner as the entity's refresh observer and subscriber: the entity holds it counted, the
// banner detaches it when it goes, after which it does nothing.
class TFrameBandeauServeurDonneesOV::TAbonne : public TObjetInterfacable,
                                               public IActualisable,
                                               public IAbonneGestionServeurAdministre {
  ORV_CLASSE(TAbonne, TObjetInterfacable, IActualisable, IAbonneGestionServeurAdministre)
public:
  explicit TAbonne(TFrameBandeauServeurDonneesOV* ABandeau) : TObjetInterfacable(true), FBandeau(ABandeau) {}
  // From here on each callback does nothing, even if a counted reference keeps this object alive
  // after the banner.
  void Detacher() { FBandeau = nullptr; }
  void Actualiser() override {
    if (FBandeau) FBandeau->Actualiser();
  }
  // ActualiserBoutonAction ends by calling Actualiser, so a signal refreshes the whole banner and
  // not just its button.
  void SurSignalement(TGestionServeurAdministre*) override {
    if (FBandeau) FBandeau->ActualiserBoutonAction();
  }
  void SurChangementEtat(TGestionServeurAdministre*) override {
    if (FBandeau) FBandeau->SurChangementEtat();
  }
  // Nothing to do: the entity's name is read again at each Actualiser.
  void SurModificationLibelles(TGestionServeurAdministre*) override {}

private:
  // Borrowed, not counted; null once the banner has detached itself.
  TFrameBandeauServeurDonneesOV* FBandeau;
};

// ---- Construction

TFrameBandeauServeurDonneesOV::TFrameBandeauServeurDonneesOV(TComponent* AOwner, TKBSkinData* ASkinData,
                                                             TColor ACouleur, Ref<ISessionsClientsHttp> ASessions,
                                                             Ref<IAttente> AAttente)
    : TKBSkinFrame(AOwner, ASkinData), FSessions(std::move(ASessions)), FAttente(std::move(AAttente)) {
  SetBounds(0, 0, 784, 120);
  // Equal bounds pin the height at 120. The panels take 40 and 33 from the top and 37 from the
  // bottom, which leaves 10 free between them.
  Constraints().SetMinHeight(120);
  Constraints().SetMaxHeight(120);
  SetColor(ACouleur);
  // Its height is fixed and its lines follow its width: it never scrolls.
  SetAutoScroll(false);
  // Runs before the actions exist. The click handlers set there read the action pointers through
  // this when the click comes, so the order does no harm.
  Placer();

  // Must exist before the first CreerAction, which attaches the new action to it.
  ActionListServeurDonnees = &Creer<TActionList>(*this);
  ActionOuvrirBase = &CreerAction(RS_BandeauOVOuvrirBase, 1, [this](TComponent&) {
    OperationFichierBase([](TGestionASFichierBase& AFichier) { AFichier.OuvrirBase(); }, true);
  });
  // Has no execute handler: SetParent uses this action to find its item in the main menu, and the
  // reopening itself goes through RouvrirBaseDuMenu.
  ActionReouvrirBase = &CreerAction(RS_BandeauOVRouvrirBase, 2, nullptr);
  ActionNouvelleBase = &CreerAction(RS_BandeauOVNouvelleBase, 4, [this](TComponent&) {
    OperationFichierBase([](TGestionASFichierBase& AFichier) { AFichier.CreerBase(); }, true);
  });
  ActionFermerBase = &CreerAction(RS_BandeauOVFermerBase, 12, [this](TComponent&) {
    OperationFichierBase([](TGestionASFichierBase& AFichier) { AFichier.FermerBase(); }, false);
  });
  ActionEnregistrer = &CreerAction(RS_BandeauOVEnregistrer, 8, [this](TComponent&) {
    OperationFichierBase([](TGestionASFichierBase& AFichier) { AFichier.EnregistrerBase(); }, false);
  });
  ActionEnregistrerSous = &CreerAction(RS_BandeauOVEnregistrerSous, 9, [this](TComponent&) {
    OperationFichierBase([](TGestionASFichierBase& AFichier) { AFichier.EnregistrerBaseSous(); }, false);
  });
  ActionCreerUneCopieDeLaBase = &CreerAction(RS_BandeauOVCreerCopie, 10, [this](TComponent&) {
    OperationFichierBase([](TGestionASFichierBase& AFichier) { AFichier.CreerUneCopieDeLaBase(); }, false);
  });
  ActionPreparerAnneeSuivante = &CreerAction(RS_BandeauOVPreparerAnneeSuivante, 12, [this](TComponent&) {
    OperationFichierBase([](TGestionASFichierBase& AFichier) { AFichier.PreparerAnneeSuivante(); }, false);
  });
  ActionOuvrirBaseExemple = &CreerAction(RS_BandeauOVOuvrirBaseExemple, 6, [this](TComponent&) {
    OperationFichierBase(
        [](TGestionASFichierBase& AFichier) {
          TGestionOuvertureBasesExemples::Ouvrir(Ref<IGestionOuvertureFichierBaseExemple>(&AFichier));
        },
        true);
  });
  // The inner Format joins the two extensions, the outer one puts the result into the caption.
  const String chiffreeRecuperation =
      Format(String(RS_BandeauOVChiffree), {Format(String(RS_BandeauOVDeuxExtensions), {u".archs", u".sauvs"})});
  ActionRecupererBaseChiffree = &CreerAction(chiffreeRecuperation, 2, [this](TComponent&) {
    OperationFichierBase([](TGestionASFichierBase& AFichier) { AFichier.RecupererBaseChiffree(); }, false);
  });
  ActionRecupererBaseCompactee = &CreerAction(RS_BandeauOVCompressee, 1, [this](TComponent&) {
    OperationFichierBase([](TGestionASFichierBase& AFichier) { AFichier.RecupererBaseCompactee(u""); }, false);
  });
  ActionDechiffrerSeulement = &CreerAction(RS_BandeauOVDechiffrerSeulement, 4, [this](TComponent&) {
    OperationFichierBase([](TGestionASFichierBase& AFichier) { AFichier.DechiffrerSeulement(); }, false);
  });
  // Both archive commands call FabriquerArchive: true makes the compressed form, false the
  // encrypted one.
  ActionFabriquerArchiveBaseCompressee = &CreerAction(RS_BandeauOVCompressee, 11, [this](TComponent&) {
    OperationFichierBase([](TGestionASFichierBase& AFichier) { AFichier.FabriquerArchive(true); }, false);
  });
  const String chiffreeArchive = Format(String(RS_BandeauOVChiffree), {u"*.archs"});
  ActionFabriquerArchiveBaseChiffree = &CreerAction(chiffreeArchive, 12, [this](TComponent&) {
    OperationFichierBase([](TGestionASFichierBase& AFichier) { AFichier.FabriquerArchive(false); }, false);
  });
  ActionConvertirUneBase = &CreerAction(RS_BandeauOVConvertirBase, 1, [this](TComponent&) {
    OperationFichierBase([](TGestionASFichierBase& AFichier) { AFichier.ConvertirBase(); }, false);
  });
  ActionRechercherBase = &CreerAction(RS_BandeauOVRechercherBase, 3, [this](TComponent&) { RechercherBase(); });
  ActionModifierMotDePasse = &CreerAction(RS_ModifierMotDePasse, 4, [this](TComponent&) {
    // Deverrouiller is asked only when there is an entity, and a refusal ends the command before
    // the password editor opens.
    if (!FEntite || !Deverrouiller()) return;
    EditerMotDePasse(FEntite->GestionASBaseUTI().GestionBaseUtilisateurs());
  });
  ActionFabriquerArchiveChiffree = &CreerAction(chiffreeArchive, 3, [this](TComponent&) {
    OperationFichierBase([](TGestionASFichierBase& AFichier) { AFichier.FabriquerArchive(false); }, false);
  });
  // The enabling rules need the whole state: one update for all.
  for (int i = 0; i < ActionListServeurDonnees->ActionCount(); ++i)
    ActionListServeurDonnees->Actions(i)->OnUpdate = [this](TComponent&) { MettreAJourActions(); };

  // Created without an owner, because the unique_ptr alone must free it.
  FActionAssocier = std::make_unique<TAction>(nullptr);
  FActionAssocier->SetCaption(RS_BandeauOVAssocierBase);
  FActionAssocier->OnExecute = [this](TComponent&) { ActionAssocierExecute(); };
  // Stays outside the action list, hence its update handler is set by hand below.
  FActionHebergement = &Creer<TAction>(*this);
  FActionHebergement->SetGroupIndex(1);
  FActionHebergement->SetCaption(Format(String(RS_BandeauOVGenererHebergement), {u""}));
  FActionHebergement->OnExecute = [this](TComponent&) { GenererFichiersHebergement(); };
  FActionHebergement->OnUpdate = [this](TComponent&) { MettreAJourActions(); };

  // The association popup: open, reopen, the two archive recoveries, new, sample base.
  FPopupAssocier = &Creer<TKBPopupMenu>(*this);
  // A null action gives a bare item, used as the heading of a submenu; AParent may be the popup's
  // root or such a heading.
  const auto ajouter = [this](TMenuItem& AParent, TAction* AAction) -> TMenuItem& {
    auto& element = Creer<TMenuItem>(*this);
    if (AAction) element.SetAction(AAction);
    AParent.Add(element);
    return element;
  };
  ajouter(FPopupAssocier->Items(), ActionOuvrirBase);
  // Kept because SetParent hands it to the recent-bases manager, together with the main menu's
  // item.
  FMenuAssocierReouvrir = &ajouter(FPopupAssocier->Items(), ActionReouvrirBase);
  TMenuItem& recuperer = ajouter(FPopupAssocier->Items(), nullptr);
  recuperer.SetCaption(RS_BandeauOVRecupererArchive);
  ajouter(recuperer, ActionRecupererBaseCompactee);
  ajouter(recuperer, ActionRecupererBaseChiffree);
  ajouter(FPopupAssocier->Items(), ActionNouvelleBase);
  ajouter(FPopupAssocier->Items(), ActionOuvrirBaseExemple);

  // Registered last, once the actions and their handlers are in place. The destructor takes the
  // list out again.
  TSingletonMiseAJourActions::Ajouter(*ActionListServeurDonnees);
}

TAction& TFrameBandeauServeurDonneesOV::CreerAction(StringView ACaption, int AGroupIndex, TNotifyEvent AExecute) {
  auto& action = Creer<TAction>(*this);
  action.SetActionList(ActionListServeurDonnees);
  action.SetCategory(u"FICHIER");
  action.SetCaption(ACaption);
  action.SetGroupIndex(AGroupIndex);
  // May be null, as for the reopen action.
  action.OnExecute = std::move(AExecute);
  return action;
}

void TFrameBandeauServeurDonneesOV::Placer() {
  const auto panneau = [this](TWinControl* AParent, TAlign AAlign, int AHauteur) -> TKBSkinPanel& {
    auto& panel = Creer<TKBSkinPanel>(*this);
    panel.SetParent(AParent);
    panel.SetAlign(AAlign);
    panel.SetHeight(AHauteur);
    panel.SetBevelOuter(bvNone);
    panel.SetShowCaption(false);
    // The panels take the colour of their parent, so the colour given to the constructor shows
    // throughout.
    panel.SetParentColor(true);
    return panel;
  };
  PanelEtat = &panneau(this, alTop, 40);
  // Moves the right-hand buttons when the width changes; see PanelEtatResize.
  PanelEtat->OnResize = [this](TComponent&) { PanelEtatResize(); };
  LabelEtat = &Creer<TKBLabel>(*this);
  LabelEtat->SetParent(PanelEtat);
  LabelEtat->SetLeft(5);
  LabelEtat->SetTop(7);
  ImageDiode = &Creer<TImage>(*this);
  ImageDiode->SetParent(PanelEtat);
  ImageDiode->SetBounds(0, 8, 24, 24);
  // Hidden until Actualiser knows the state.
  ImageDiode->SetVisible(false);
  LabelEtatConnexionControleur = &Creer<TKBLabel>(*this);
  LabelEtatConnexionControleur->SetParent(PanelEtat);
  LabelEtatConnexionControleur->SetTop(12);
  BtnAction = &Creer<TKBButton>(*this);
  BtnAction->SetParent(PanelEtat);
  BtnAction->SetAutoSize(false);
  // In a panel 784 wide the left edge is 784 - 190 - 6 = 588. The right anchor then keeps the
  // margin of 6.
  BtnAction->SetBounds(PanelEtat->Width() - 190 - 6, 9, 190, 22);
  BtnAction->SetAnchors({akTop, akRight});

  PanelBase = &panneau(this, alTop, 33);
  // Panels docked at the top stack in the order of their Top: 40 puts this one under PanelEtat.
  PanelBase->SetTop(40);
  LabelNomBase = &Creer<TKBLabel>(*this);
  LabelNomBase->SetParent(PanelBase);
  LabelNomBase->SetLeft(5);
  LabelNomBase->SetTop(7);
  // Reacts to the right button alone; the other buttons do nothing here.
  LabelNomBase->OnMouseUp = [this](TComponent&, TMouseButton ABouton, TShiftState, int, int) {
    if (ABouton == mbRight) LabelNomBaseClicDroit();
  };
  PanelBouton = &panneau(PanelBase, alRight, 33);
  // Room for four buttons at a step of 24: their left edges are 59, 83, 107 and 131. The last one,
  // 20 wide, ends at 151, 4 short of the edge.
  PanelBouton->SetWidth(155);
  const auto bouton = [this](StringView AImage, StringView AHint, int AGauche) -> TKBFlatBoutonImage& {
    auto& b = Creer<TKBFlatBoutonImage>(*this);
    b.SetParent(PanelBouton);
    b.SetAutosize(false);
    b.SetButtonStates(bs1Etat);
    b.AppliquerStyleSimple();
    b.SetImagePng(AImage);
    b.SetBounds(AGauche, 6, 20, 21);
    b.SetHint(AHint);
    b.SetShowHint(true);
    b.SetCursor(kCurseurBoutonsBase);
    return b;
  };
  // From left to right: close, open, reopen, create, against the right edge.
  BtnFermerBase = &bouton(u"ConsoleSystemeFermer", RS_BandeauOVHintFermerBase, 155 - 4 * 24);
  BtnOuvrirBase = &bouton(u"ConsoleSystemeOuvrir", RS_BandeauOVHintOuvrirBase, 155 - 3 * 24);
  ReouvreBtn = &bouton(u"ConsoleSystemeRouvrir", RS_BandeauOVHintRouvrirBase, 155 - 2 * 24);
  BtnCreerBase = &bouton(u"ConsoleSystemeNouveau", RS_BandeauOVHintCreerBase, 155 - 24);
  BtnFermerBase->OnClick = [this](TComponent&) { BtnFermerBaseClick(); };
  // Goes through the action, so the button and the menu entry share one handler.
  BtnOuvrirBase->OnClick = [this](TComponent&) { ActionOuvrirBase->Execute(); };
  ReouvreBtn->OnClick = [this](TComponent&) { ReouvreBtnClick(); };
  BtnCreerBase->OnClick = [this](TComponent&) { ActionNouvelleBase->Execute(); };
  BtnActnServiceWindows = &Creer<TKBButton>(*this);
  // Sits at the right of the same panel as PanelBouton. They do not show together once
  // ActualiserBoutonAction has run: this button appears in state 0, PanelBouton from state 4 on.
  BtnActnServiceWindows->SetParent(PanelBase);
  BtnActnServiceWindows->SetAutoSize(false);
  BtnActnServiceWindows->SetBounds(PanelBase->Width() - 190 - 6, 5, 190, 22);
  BtnActnServiceWindows->SetAnchors({akTop, akRight});
  BtnActnServiceWindows->SetVisible(false);

  PanelClients = &panneau(this, alBottom, 37);
  LabelClientsConnectes = &Creer<TKBLabel>(*this);
  LabelClientsConnectes->SetParent(PanelClients);
  LabelClientsConnectes->SetAlign(alLeft);
  LabelClientsConnectes->Margins().SetLeft(127);
  LabelClientsConnectes->SetAlignWithMargins(true);
  LabelClientsConnectesV = &Creer<TKBLabel>(*this);
  LabelClientsConnectesV->SetParent(PanelClients);
  LabelClientsConnectesV->SetAlign(alClient);
  LabelClientsConnectesV->SetAlignWithMargins(true);
  PanelSeparation = &Creer<TKBSkinPanel>(*this);
  PanelSeparation->SetParent(this);
  // One pixel high at 120 - 37 = 83, which is the top edge of PanelClients.
  PanelSeparation->SetBounds(0, 120 - 37, 784, 1);
  PanelSeparation->SetAnchors({akLeft, akBottom, akRight});
  PanelSeparation->SetBevelOuter(bvNone);
  PanelSeparation->SetShowCaption(false);

  // Empty for now: the manager created in SetParent receives it as the popup to fill.
  PopupReouvrir = &Creer<TKBPopupMenu>(*this);
}

void TFrameBandeauServeurDonneesOV::ApresCreation() {
  LabelEtat->Font().SetSize(18);
  LabelEtat->Font().SetStyle(TFontStyles{fsBold});
  LabelEtatConnexionControleur->Font().SetSize(12);
  LabelEtatConnexionControleur->Font().SetStyle(TFontStyles{fsBold});
  LabelNomBase->Font().SetSize(14);
  LabelNomBase->Font().SetStyle(TFontStyles{fsBold});
  LabelClientsConnectes->Font().SetSize(10);
  LabelClientsConnectes->SetCaption(RS_BandeauOVClientsConnectes);
  LabelClientsConnectesV->Font().SetSize(10);
  LabelClientsConnectesV->SetCaption(u"");
  // The skin has no colour of its own for separators: its middle colour draws the line.
  const TKBSkinData* donnees = GetKBSkinData();
  PanelSeparation->SetColor(donnees ? donnees->JeuCouleurs().CouleurMoyen : JeuCouleursNeutre().CouleurMoyen);
  // The shield appears when the console does not run with administrator's rights.
  BtnActnServiceWindows->SetElevationRequired(!ConsoleAdministrateur());
}

TFrameBandeauServeurDonneesOV::~TFrameBandeauServeurDonneesOV() {
  // Taken out first, so that no action update runs on a banner being destroyed.
  TSingletonMiseAJourActions::Enlever(*ActionListServeurDonnees);
  if (FAbonne) {
    // Cut off before the unsubscribing, so a notification that arrives in between finds no banner.
    FAbonne->Detacher();
    // The entity is borrowed: if one was attached, it must still be alive here.
    if (FEntite) {
      FEntite->DesabonnerActualisation(Ref<IActualisable>(FAbonne.get()), false);
      FEntite->Abonnes().Desabonner(Ref<IAbonneGestionServeurAdministre>(FAbonne.get()));
    }
  }
  // This manager holds the menu items and a callback on this banner, so it goes while they still
  // exist.
  FGestionDBO.reset();
  FActionAssocier.reset();
}

// ---- The entity

void TFrameBandeauServeurDonneesOV::AttacherEntite(TGestionServeurAdministreServeurOV* AEntite) {
  // A null entity is accepted and leaves a banner without data. Call this once per banner: the
  // destructor unsubscribes just the FAbonne it finds.
  FEntite = AEntite;
  if (!FEntite) return;
  FAbonne = Creer<TAbonne>(this);
  // Subscribed before the first display, so a change that comes after the reading is not missed.
  FEntite->Abonnes().Abonner(Ref<IAbonneGestionServeurAdministre>(FAbonne.get()));
  FEntite->AbonnerActualisation(Ref<IActualisable>(FAbonne.get()), false);
  ActualiserBoutonAction();
}

void TFrameBandeauServeurDonneesOV::Lire(TypeLectureBandeauServeurOV& ALecture) {
  // Reset first: without an entity the caller gets the default values and nothing left from an
  // earlier reading.
  ALecture = TypeLectureBandeauServeurOV();
  if (!FEntite) return;
  ALecture.Etat = FEntite->EtatBandeau();
  ALecture.EtatEntite = FEntite->GetEtat();
  ALecture.Libelle = FEntite->Nom();
  ALecture.Local = FEntite->EstLocal();
  ALecture.CanalConnecte = FEntite->EstConnecte();
  ALecture.ServiceWindowsInstalle = FEntite->ServiceWindowsInstalle();
  // Without the base file extension AvecFichierBase and Base keep their defaults, and Actualiser
  // leaves the base name alone.
  if (const TGestionASFichierBase* fichier = FEntite->Get<TGestionASFichierBase>()) {
    ALecture.AvecFichierBase = true;
    ALecture.Base = fichier->InfosBaseChargee();
  }
}

String TFrameBandeauServeurDonneesOV::TexteClientsConnectes() {
  auto* publication = FEntite ? FEntite->Get<TGestionASPublicationServeurOV>() : nullptr;
  // An empty text stands for no entity or no publication extension; Actualiser then hides the
  // heading too.
  return publication ? publication->GetTexteClientsConnectes() : String();
}

bool TFrameBandeauServeurDonneesOV::Deverrouiller() { return FEntite && FEntite->Deverrouiller(); }

TGestionASFichierBase* TFrameBandeauServeurDonneesOV::FichierBase() {
  return FEntite ? FEntite->Get<TGestionASFichierBase>() : nullptr;
}

void TFrameBandeauServeurDonneesOV::DemanderActualisationForcee() {
  if (FEntite) FEntite->DemanderActualisation(true, 0, 0);
}

bool TFrameBandeauServeurDonneesOV::ConsoleAdministrateur() {
  // Asked once per banner, then remembered. A failed query is remembered as well, as false.
  if (!FConsoleAdministrateur) {
    // Unknown, the shield is shown: the system asks for the rights when they are missing anyway.
    try {
      FConsoleAdministrateur = UtilisateurEstAdministrateur();
    } catch (const Exception&) {
      FConsoleAdministrateur = false;
    }
  }
  return *FConsoleAdministrateur;
}

void TFrameBandeauServeurDonneesOV::SurChangementEtat() {
  // The display comes first and the tab second, so the banner already shows the new state when a
  // tab opens.
  ActualiserBoutonAction();
  SelectionnerOngletInitial();
}

// The connection parameters' tab once the server can be worked on, when no tab shows yet (the
// entity's choice, which falls back on the first available tab). The tabs' availability follows the
// state that just changed: it is read again first.
void TFrameBandeauServeurDonneesOV::SelectionnerOngletInitial() {
  if (!FEntite) return;
  TCollectionAffichage* onglets = FEntite->CollectionAffichage();
  // Leaves when there are no tabs, when one is already showing (the user's choice is kept) or when
  // the server is off.
  if (!onglets || onglets->ObjetAffichageCourant() || FEntite->EstEteint()) return;
  TypeChangementsUpdateCollectionAffichage changements;
  onglets->Update(FEntite, changements);
  FEntite->SelectionnerOnglet(kOngletParametresConnexion);
}

// ---- State and display

void TFrameBandeauServeurDonneesOV::ActualiserBoutonAction() {
  TypeLectureBandeauServeurOV lecture;
  Lire(lecture);
  TAction* action = nullptr;
  if (FEntite) {
    // The banner's state picks the command: 0 and 1 remove the server, 2 and 3 use the entity's
    // own action, 4 associates a base, and from 5 on it is the service action. In state 2 or 3 the
    // action may be null.
    switch (lecture.Etat) {
      case 0:
      case 1: action = &FEntite->ActionSupprimer(); break;
      case 2:
      case 3: action = FEntite->Action(); break;
      case 4: action = FActionAssocier.get(); break;
      default: action = &FEntite->ActionService(); break;
    }
    // Updated before it goes onto the button, so the caption measured below is the current one.
    if (action) action->Update();
  }
  // Assigned only when it differs, so a refresh does not bind the same action again.
  if (BtnAction->Action() != action) BtnAction->SetAction(action);
  // Removing a server or starting its system service needs the administrator's rights.
  BtnAction->SetElevationRequired(lecture.Etat <= 1 && lecture.ServiceWindowsInstalle && !ConsoleAdministrateur());
  // Comes after the shield is set, because the shield adds to the width needed.
  AjusterLargeurBouton(*BtnAction);
  // The entity is tested as well, because without one the snapshot holds default values and the
  // lines below use FEntite.
  const bool serviceVisible = lecture.Etat == 0 && FEntite;
  BtnActnServiceWindows->SetVisible(serviceVisible);
  if (serviceVisible) {
    FEntite->ActionServiceWindows().Update();
    BtnActnServiceWindows->SetAction(&FEntite->ActionServiceWindows());
    AjusterLargeurBouton(*BtnActnServiceWindows);
  }
  // The base buttons make sense from state 4 on, the state in which a base can be associated.
  PanelBouton->SetVisible(lecture.Etat >= 4);
  // Actualiser takes a snapshot of its own, after the action updates above.
  Actualiser();
}

void TFrameBandeauServeurDonneesOV::Actualiser() {
  TypeLectureBandeauServeurOV lecture;
  Lire(lecture);
  // 1.
  if (FGestionDBO) FGestionDBO->ActualiserMenus();
  // 2.
  ActionOuvrirBaseExemple->SetVisible(lecture.Local);
  // 3.
  LabelNomBase->SetCursor(crDefault);
  // The base name is written first; the switch on the state may then replace it, so the two steps
  // cannot be swapped.
  if (lecture.AvecFichierBase) {
    LabelNomBase->SetCaption(PartieNomADistance(lecture.Base.NomFichier));
    if (lecture.Local) LabelNomBase->SetCursor(kCurseurNomBase);
    GestionFichierBaseUpdate(lecture);
  }
  // 4.
  switch (lecture.Etat) {
    // In state 0 the label tells about the Windows service instead of a base. The tests go in
    // order: not installed, then connected, and what remains counts as stopped.
    case 0:
      if (!lecture.ServiceWindowsInstalle)
        LabelNomBase->SetCaption(RS_BandeauOVAucunServiceWindows);
      else if (lecture.CanalConnecte)
        LabelNomBase->SetCaption(RS_BandeauOVConnexionServiceWindows);
      else
        LabelNomBase->SetCaption(RS_BandeauOVServiceWindowsArrete);
      break;
    case 1: LabelNomBase->SetCaption(RS_BandeauOVPlanningInconnu); break;
    case 4:
      // Fills in only when no name was written above, so the name of a base is kept.
      if (LabelNomBase->Caption().empty()) LabelNomBase->SetCaption(RS_BandeauOVAucuneBaseAssociee);
      break;
    default: break;
  }
  // 5.
  String etat = lecture.Libelle + u" ";
  // This text follows the entity's own state, a different scale from lecture.Etat, which drives
  // the rest of the banner.
  switch (lecture.EtatEntite) {
    case ESA_EteintSansService:
    case ESA_EteintAvecService:
    case ESA_Arrete: etat += RS_BandeauOVIndisponible; break;
    case ESA_EnService: etat += RS_BandeauOVEnService; break;
    default: break;
  }
  LabelEtat->SetCaption(etat);
  // 6.
  ImageDiode->SetVisible(lecture.Etat != 0);
  // Stays empty when no lamp fits, and then nothing is drawn below. In state 2, for example, a
  // connected channel gives red, an installed service without a channel gives grey, and neither
  // leaves the name empty.
  StringView diode;
  switch (lecture.Etat) {
    case 1:
    case 3:
    case 4:
    case 5: diode = kDiodeRouge24; break;
    case 6:
    case 7: diode = kDiodeVerte24; break;
    default:
      if (lecture.CanalConnecte)
        diode = kDiodeRouge24;
      else if (lecture.ServiceWindowsInstalle)
        diode = kDiodeGris24;
      break;
  }
  // 7.
  LabelEtatConnexionControleur->SetCaption(u"");
  // State 7 thus joins a green lamp with the text about the lost controller, while state 5 has a
  // red lamp and asks to be put in service.
  if (lecture.Etat == 2 || lecture.Etat == 3 || lecture.Etat == 7)
    LabelEtatConnexionControleur->SetCaption(RS_BandeauOVDeconnecteControleur);
  else if (lecture.Etat == 5)
    LabelEtatConnexionControleur->SetCaption(RS_BandeauOVAMettreEnService);
  // Measured after the caption is set, since the lamp and the text follow its end. At 100 % scale,
  // a label at 5 and 300 wide ends at 305: the lamp goes to 315, ends at 339, and the text starts
  // at 345.
  const int droiteEtat = LabelEtat->Left() + LabelEtat->Width();
  LabelEtatConnexionControleur->SetLeft(droiteEtat + AdapterAuDPIEcran(40));
  if (!diode.empty()) {
    ImageDiode->SetLeft(droiteEtat + AdapterAuDPIEcran(10));
    AfficherDiode(diode);
  }
  // 8.
  LabelClientsConnectesV->SetCaption(u"");
  // The clients are asked for in states 4 to 6. Elsewhere the value stays empty, and the next line
  // hides the heading with it.
  if (lecture.Etat >= 4 && lecture.Etat <= 6) LabelClientsConnectesV->SetCaption(TexteClientsConnectes());
  LabelClientsConnectes->SetVisible(!LabelClientsConnectesV->Caption().empty());
}

void TFrameBandeauServeurDonneesOV::AfficherDiode(StringView ANom) {
  const TKBPngImage* image = GetImageCache(ANom);
  ImageDiode->Picture().SetGraphic(image);
  // Centred in the panel: with a height of 40 and an image of 24 the top is 8. Without an image
  // the bounds stay as they are.
  if (image)
    ImageDiode->SetBounds(ImageDiode->Left(), (PanelEtat->Height() - image->Height()) / 2, image->Width(),
                          image->Height());
  FNomDiode = String(ANom);
}

// The button keeps its width unless its caption (and shield) needs more: it then grows to the left,
// its right edge kept, so that the whole caption is read.
void TFrameBandeauServeurDonneesOV::AjusterLargeurBouton(TKBButton& ABouton) {
  const TSize texte = CalculerTailleTexteAuDPI(&ABouton.Font(), ABouton.Caption(), DPICourant());
  // At 100 % scale, a caption of 150 needs 150 + 30 = 180 and the button stays at 190; with the
  // shield it needs 150 + 50 = 200 and the left edge moves 10 to the left.
  const int largeur = std::max(AdapterAuDPIEcran(kLargeurBoutonsEtat),
                               texte.cx + AdapterAuDPIEcran(ABouton.ElevationRequired() ? 2 * 15 + 20 : 2 * 15));
  // Nothing is moved when the width already fits, which spares a new layout at each refresh.
  if (largeur == ABouton.Width()) return;
  ABouton.SetBounds(ABouton.Left() + ABouton.Width() - largeur, ABouton.Top(), largeur, ABouton.Height());
}

void TFrameBandeauServeurDonneesOV::PanelEtatResize() {
  // Uses the present width, which AjusterLargeurBouton may have made larger than 190.
  BtnAction->SetLeft(PanelEtat->Width() - BtnAction->Width() - 6);
  // This button lies in PanelBase, but both panels are docked across the frame and have the same
  // width.
  BtnActnServiceWindows->SetLeft(PanelEtat->Width() - BtnActnServiceWindows->Width() - 6);
}

void TFrameBandeauServeurDonneesOV::LabelNomBaseClicDroit() {
  TypeLectureBandeauServeurOV lecture;
  Lire(lecture);
  // The path belongs to the server's machine, so the folder is opened for a local server alone,
  // and only with a loaded base whose file is known.
  if (!lecture.Local || !lecture.Base.BaseChargee || lecture.Base.NomFichier.empty()) return;
  // The folder alone: the file manager opens it.
  OuvrirDansExplorateur(PartieRepertoireADistance(lecture.Base.NomFichier));
}

// ---- Menus

void TFrameBandeauServeurDonneesOV::SetParent(TWinControl* AParent) {
  TKBSkinFrame::SetParent(AParent);
  // Wires the menus once: it leaves when the parent is removed, when the manager already exists,
  // or when the menu or entity has not been given yet.
  if (!AParent || FGestionDBO || !FMenuPrincipal || !FEntite) return;
  // Depth first, the main menu's item bound to the reopen command.
  std::function<TMenuItem*(TMenuItem&)> chercher = [&](TMenuItem& AMenu) -> TMenuItem* {
    for (int i = 0; i < AMenu.Count(); ++i) {
      TMenuItem* element = AMenu.Items(i);
      if (element->Action() == ActionReouvrirBase) return element;
      if (TMenuItem* trouve = chercher(*element)) return trouve;
    }
    return nullptr;
  };
  FMenuReouvrirPrincipal = chercher(FMenuPrincipal->Items());
  TGestionASFichierBase* fichier = FichierBase();
  // The manager stays null in this case, so the next SetParent tries again.
  if (!FMenuReouvrirPrincipal || !fichier) return;
  TypeOptionsMenuDernieresBasesOuvertes options;
  // The files of a remote server are not on this machine, so looking for them here would tell
  // nothing.
  if (!FEntite->EstLocal()) options.Inclure(ODB_SansVerifierExistanceFichier);
  // One manager serves three places: the main menu's item, the association popup's item and the
  // popup of the reopen button.
  FGestionDBO = std::make_unique<TGestionMenuDernieresBasesOuvertes>(
      Ref<IGestionDernieresBasesOuvertes>(fichier),
      std::vector<TMenuItem*>{FMenuReouvrirPrincipal, FMenuAssocierReouvrir}, std::vector<TPopupMenu*>{PopupReouvrir},
      options, [this](TComponent& ASender) { RouvrirBaseDuMenu(ASender); });
  FGestionDBO->ActualiserMenus();
}

std::vector<TypeInfosMenus> TFrameBandeauServeurDonneesOV::GetInfosMenus() {
  const String fichier = LoadResString(RS_MenuFichierBandeau);
  // Nine fixed slots, told apart by their index. Slots 5, 6 and 8 are left at their defaults, and
  // so is slot 3 when there is no entity.
  std::vector<TypeInfosMenus> menus(9);
  // The option sets follow the order of the actions: the fifth, a break, goes with
  // ActionEnregistrer, and the actions after it have none.
  menus[0] = TypeInfosMenus::Creer(
      {fichier}, {false}, {0},
      {ActionOuvrirBase, ActionReouvrirBase, ActionNouvelleBase, ActionFermerBase, ActionEnregistrer,
       ActionEnregistrerSous, ActionCreerUneCopieDeLaBase, ActionPreparerAnneeSuivante, ActionOuvrirBaseExemple},
      {{}, {}, {}, {}, {OFM_Break}});
  menus[1] =
      TypeInfosMenus::Creer({fichier, LoadResString(RS_BandeauOVRecupererArchive)}, {false, false}, {0, 3},
                            {ActionRecupererBaseChiffree, ActionRecupererBaseCompactee, ActionDechiffrerSeulement}, {});
  menus[2] = TypeInfosMenus::Creer({fichier, LoadResString(RS_BandeauOVFabriquerArchive)}, {false, false}, {0, 11},
                                   {ActionFabriquerArchiveBaseCompressee, ActionFabriquerArchiveBaseChiffree}, {});
  // These two actions belong to the entity and cannot be listed without it.
  if (FEntite)
    menus[3] = TypeInfosMenus::Creer({fichier}, {false}, {0},
                                     {&FEntite->ActionArreterApplication(), &FEntite->ActionServiceWindows()},
                                     {{OFM_Break}, {OFM_Elevation}});
  menus[4] = TypeInfosMenus::Creer({fichier, LoadResString(RS_MenuUtilitairesBandeau)}, {false, true}, {0, 50},
                                   {ActionConvertirUneBase, ActionRechercherBase, ActionModifierMotDePasse}, {});
  menus[7] = TypeInfosMenus::Creer({fichier, LoadResString(RS_BandeauOVHebergement)}, {false, true}, {0, 22},
                                   {FActionHebergement}, {});
  return menus;
}

// ---- Instanciator

TInstanciateurFrameBandeauServeurOV::TInstanciateurFrameBandeauServeurOV(Ref<ISessionsClientsHttp> ASessions,
                                                                         Ref<IAttente> AAttente)
    : TObjetInterfacable(true), FSessions(std::move(ASessions)), FAttente(std::move(AAttente)) {}

TControl* TInstanciateurFrameBandeauServeurOV::CreerFrameBandeau(
    TComponent* AOwner, TMainMenu& AMenu, TEntiteAdministrable* AEntite, TKBSkinData* ASkinData, TColor ACouleurFond,
    const String& ALogoEnteteFicheAssistance, TGestionMenuConfiguration* AGestionMenuConfiguration,
    std::vector<TypeInfosMenus>& AInfosMenus, Ref<IFournisseurActionsAssistance>& AFournisseurAssistance) {
  auto& bandeau = Creer<TFrameBandeauServeurDonneesOV>(*AOwner, ASkinData, ACouleurFond, FSessions, FAttente);
  // An entity of another type becomes null here, and the banner is then made without data.
  bandeau.AttacherEntite(dynamic_cast<TGestionServeurAdministreServeurOV*>(AEntite));
  // Given before the frame gets its parent, because SetParent searches this menu for the reopen
  // item.
  bandeau.SetMenuPrincipal(&AMenu);
  // Read after the entity is attached, since slot 3 depends on it.
  AInfosMenus = bandeau.GetInfosMenus();
  bandeau.BrancherActionsAPropos(AGestionMenuConfiguration);
  // Cleared first, so the caller gets null and not an old provider when no assistance service is
  // registered.
  AFournisseurAssistance = nullptr;
  Ref<IServiceAssistance> assistance;
  if (TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(assistance) && assistance)
    AFournisseurAssistance =
        assistance->CreerFournisseur(BA_AdminServeurOVAvecBase, bandeau.Entite(), ALogoEnteteFicheAssistance);
  return &bandeau;
}

}  // namespace orv
