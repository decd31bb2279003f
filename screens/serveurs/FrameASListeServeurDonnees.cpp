/*
 * Lists the plannings of the connected user's base and offers the commands that fit the state of
 * the selected one. The constructor builds only the panels; ApresCreation adds the list, and the
 * first Actualiser that finds a user with sufficient rights creates the content behind it. Later
 * refreshes from the entity come through a relay to the same Actualiser, which refills the table,
 * redraws the list and restores the selection. Selection changes come back through the list's host
 * and set the button, while the context menu is rebuilt at each opening. Both hand their work to
 * the content, which acts on the list's current selection.
 */
#include "screens/serveurs/FrameASListeServeurDonnees.h"

#include "administration/entites/GestionServeurAdministre.h"
#include "administration/serveurs/I_GestionServeursAdministres.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "lists/grid/KerbelListe.h"
#include "lists/panel/KBSkinListe.h"
#include "lists/selection/ListeSelec.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Ressources.h"
#include "screens/communs/RelaisActualisation.h"
#include "screens/serveurs/Chaines_ServeursADistance.h"
#include "screens/serveurs/Chaines_ServeursDonnees.h"
#include "screens/serveurs/ContenuServeurDonnees.h"
#include "system/windows/OutilsSysteme.h"
#include "system/windows/ServicesNT.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/Chaines_Saisies.h"
#include "ui/dialogs/FicheTexteSansEdition.h"
#include "ui/dialogs/GuidServeur.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/menus/MenuInterne.h"
#include "users/connexion/QuiUTI.h"
#include "users/schema/TableUTI_ServeurDonnees.h"
#include "users/stockage/InstanciateursBaseUTI.h"

namespace orv {

namespace {

constexpr int32_t kMargePlannings = 6;

// Gives null when there is no base, no open session, or a connected object of another type.
// Actualiser treats all these cases alike, as nobody connected.
TQuiUTI* QuiConnectePlannings(IGestionBaseUtilisateurs* AGestionBase) {
  TBaseXiUTI* base = AGestionBase ? AGestionBase->GetBaseXiUTI() : nullptr;
  return base != nullptr && base->GetSession() ? dynamic_cast<TQuiUTI*>(base->GetQui()) : nullptr;
}

}  // namespace

// The list's host: its selection changes and the start and end of its entries reach the frame.
class TFrameASListeServeurDonneesModeLanceur::THote : public TObjetInterfacable, public IContainerListeSelec {
  ORV_CLASSE(THote, TObjetInterfacable, IContainerListeSelec)
public:
  // The frame owns its host through a unique_ptr and the list receives a plain pointer to it, so
  // the host must live until the list is freed.
  explicit THote(TFrameASListeServeurDonneesModeLanceur& AFrame) : TObjetInterfacable(false), FFrame(AFrame) {}
  void SurChangementSelection(TListeSelec&) override { FFrame.SurChangementSelection(); }
  void SurFinValidation(TListeSelec&, TypeEtatValidation) override {}
  void SurModificationLigne(TListeSelec&, int32_t, int32_t) override {}
  // The flag set here makes Actualiser stop before it touches the rows.
  void SurEditionEnCours(TListeSelec&, bool AEnCours) override { FFrame.SurEditionEnCours(AEnCours); }
  void SurDemandeTaille(TListeSelec&, int32_t, int32_t) override {}

private:
  TFrameASListeServeurDonneesModeLanceur& FFrame;
};

// FListe stays null until ApresCreation, which is why the methods reached by resize or refresh
// events test it first.
TFrameASListeServeurDonneesModeLanceur::TFrameASListeServeurDonneesModeLanceur(
    TComponent* AOwner, TGestionServeurAdministre& AEntite,
    const TypeParametresFrameASListeServeurDonneesOV& AParametres, TypeEnvironnementListePlannings AEnvironnement)
    : TKBSkinFrame(AOwner),
      FEntite(AEntite),
      FParametres(AParametres),
      FEnvironnement(std::move(AEnvironnement)),
      FHote(std::make_unique<THote>(*this)),
      FRelais(Creer<TRelaisActualisation>([this] { Actualiser(); })) {
  SetBounds(0, 0, 720, 400);

  PanelPrincipal = &Creer<TKBSkinPanel>(*this);
  PanelPrincipal->SetParent(this);
  PanelPrincipal->SetAlign(alClient);
  PanelPrincipal->SetBorderWidth(2);
  PanelPrincipal->SetBevelOuter(bvNone);
  PanelPrincipal->OnResize = [this](TComponent&) { PanelPrincipalResize(); };

  PanelTitreListe = &Creer<TKBPanelTitre>(*this);
  PanelTitreListe->SetParent(PanelPrincipal);
  PanelTitreListe->SetAlignWithMargins(true);
  PanelTitreListe->SetAlign(alTop);

  PanelBouton = &Creer<TKBSkinPanel>(*this);
  PanelBouton->SetParent(PanelPrincipal);
  PanelBouton->SetAlignWithMargins(true);
  PanelBouton->SetAlign(alBottom);
  PanelBouton->SetHeight(27);
  PanelBouton->SetBevelOuter(bvNone);
  PanelBouton->SetShowCaption(false);

  BtnInstallerService = &Creer<TKBButton>(*this);
  BtnInstallerService->SetParent(PanelBouton);
  BtnInstallerService->SetAutoSize(false);
  BtnInstallerService->SetAlignWithMargins(true);
  BtnInstallerService->SetAlign(alRight);
  BtnInstallerService->SetWidth(69);
  BtnInstallerService->SetHeight(21);
  BtnInstallerService->OnClick = [this](TComponent&) { BtnInstallerServiceClick(); };

  PanelListe = &Creer<TKBSkinPanel>(*this);
  PanelListe->SetParent(PanelPrincipal);
  PanelListe->SetAlignWithMargins(true);
  PanelListe->SetAlign(alClient);
  PanelListe->SetBevelOuter(bvNone);
  PanelListe->SetShowCaption(false);

  // A refresh that arrives before ApresCreation finds no list and returns at once.
  FEntite.AbonnerActualisation(Ref<IActualisable>(FRelais.get()), false);
}

// The list holds plain pointers to the content and to the host. It therefore lets go of the
// content before that is destroyed, and is itself freed in this body, while FHote still exists;
// leaving it to the base class would free it after the members are gone.
TFrameASListeServeurDonneesModeLanceur::~TFrameASListeServeurDonneesModeLanceur() {
  if (FListe) FListe->DetacherContenu();
  FContenu.reset();
  if (FListe) {
    FListe->SetParent(nullptr);
    Liberer(FListe);
    FListe = nullptr;
  }
  FEntite.DesabonnerActualisation(Ref<IActualisable>(FRelais.get()), false);
  // The relay's callback captures this, so it is cut before the frame disappears, whoever still
  // holds a reference to the relay.
  FRelais->Couper();
}

// Creates the list and sets it up completely before the first Actualiser, which does nothing
// without it.
void TFrameASListeServeurDonneesModeLanceur::ApresCreation() {
  SetAlign(alClient);
  PanelTitreListe->SetCaption(u"");
  FListe = new TListeSelec(this, FHote.get());
  FListe->SetParent(PanelListe);
  // The editable columns first: the list's columns take their editability when they are made.
  FListe->SetColonnesEditables({1, 2, 3, 4, 5}, {1});
  // Widths pair with columns by position: column 1 gets 200, column 3 gets 250.
  FListe->SetColonnes({1, 2, 3, 4, 5}, {200, 150, 250, 150, 150}, {}, {});
  FListe->SetBounds(0, 0, PanelListe->ClientWidth(), PanelListe->ClientHeight());
  FListe->SetAlign(alClient);
  FListe->SetNombreLignesFixes(1);
  FListe->SetLibellesCreation(LoadResString(RS_CreerUnPlanning), LoadResString(RS_CreerUnPlanning));
  FListe->SetFournisseurMenuContextuel([this](TPopupMenu& AMenu, TListeSelec& AListe, const TypeLignesSelec& ALignes) {
    InitialiserPopupMenuListePlannings(AMenu, AListe, ALignes);
  });
  // FContenu is read at each hover, not captured, because it is created later and stays null while
  // no user with sufficient rights has been seen. Without it the cursor stays the default one.
  FListe->FFiltreSurvolCellule = [this](TListeSelec&, int32_t ALigne, int32_t AColonne, bool AHors, TCursor& ACurseur) {
    ACurseur = !AHors && FContenu && FContenu->EstCelluleAdministrable(ALigne, AColonne) ? crHandPoint : crDefault;
  };
  FListe->ListeChoix().SetAvecBouton(bExport, false);
  BtnInstallerService->SetCaption(LoadResString(RS_Installer));
  BtnInstallerService->SetVisible(false);
  Actualiser();
}

// A value given in the environment wins over the machine's. The system is queried in both cases,
// since the argument of value_or is evaluated before the call.
bool TFrameASListeServeurDonneesModeLanceur::EstAdministrateur() const {
  return FEnvironnement.Administrateur.value_or(UtilisateurEstAdministrateur());
}

// Can be called at any time and as often as wanted. Nothing happens without a list, and during an
// entry only the title changes, since refilling the rows would disturb the text being typed.
void TFrameASListeServeurDonneesModeLanceur::Actualiser() {
  if (!FListe) return;
  IGestionBaseUtilisateurs* gestion = FParametres.BaseUtilisateurs.get();
  TQuiUTI* qui = QuiConnectePlannings(gestion);
  if (qui != nullptr) PanelTitreListe->SetCaption(LoadResString(RS_PlanningsDe) + u" " + qui->GetLibelle(5));
  if (FEditionEnCours) return;
  // Taken before the table is refilled, and as planning numbers, because row positions may change
  // when plannings are added or removed.
  const std::vector<uint32_t> selection = FContenu ? FContenu->NumerosSelection() : std::vector<uint32_t>{};
  if (qui != nullptr && (qui->EstSuperAdministrateur() || qui->EstAdminBasePotentiel())) {
    FListe->SetVisible(true);
    PanelPrincipal->SetCaption(u"");
    // The content is created once and kept for later refreshes, even if the list is hidden in
    // between.
    if (!FContenu) {
      const Ref<IGestionBaseUtilisateurs> base(gestion);
      const String nomDns = FEnvironnement.Poste ? FEnvironnement.Poste->NomDns : String();
      auto table = std::make_unique<TTableAffServeurDonnees>(base, FParametres.InstanciateurParametresServiceNT,
                                                             FEnvironnement.EtatService, nomDns);
      FContenu = std::make_unique<TContenuServeurDonnees>(
          std::move(table), FEntite, base, FParametres.ParametresConnexion,
          FParametres.InstanciateurParametresServiceNT, FParametres.CheminServeurCompatible,
          FParametres.InvocateurDemandesAction, FEnvironnement.Poste.value_or(PosteLocalDuSysteme()));
      // The list only borrows the content; FContenu stays the owner, hence the detaching in the
      // destructor.
      FListe->SetContenu(FContenu.get(),
                         {cSelecAvecLigneNouveau, cSelecEditableDoubleClic, cSelecSupprAvecInfoFantome});
    }
    // The order matters: the table is read again, the list then redraws from it, and only then can
    // the saved numbers be matched to rows.
    FContenu->GetTableServeurDonnees().Remplir();
    FListe->Actualiser(true);
    FContenu->GetTableServeurDonnees().SelectionnerNumeros(*FContenu, *FListe, selection);
    PanelPrincipalResize();
  } else {
    FListe->SetVisible(false);
    // A known user without the rights sees the reason and a general title, which replaces the one
    // with his name set above. With nobody connected, or user number 0, both texts are emptied.
    if (qui != nullptr && qui->GetNumeroUtilisateur() != 0) {
      PanelPrincipal->SetCaption(LoadResString(RS_DroitsInsuffisants) + u" " +
                                 LoadResString(RS_PasAutorisationAdministrerPlanning));
      PanelTitreListe->SetCaption(LoadResString(RS_Plannings));
    } else {
      PanelPrincipal->SetCaption(u"");
      PanelTitreListe->SetCaption(u"");
    }
  }
  // Called in every case that reaches this point, because the state of a planning can change while
  // the selection stays the same.
  SurChangementSelection();
}

// Starts by hiding the button, so that no selected planning means no button. Otherwise the caption
// follows the row's stored state: no service gives RS_Installer, a service that is off gives
// RS_Demarrer, and the rest gives RS_Administrer.
void TFrameASListeServeurDonneesModeLanceur::SurChangementSelection() {
  BtnInstallerService->SetVisible(false);
  const TypeAffServeurDonnees* planning = FContenu && FListe ? FContenu->PlanningSelectionne(*FListe) : nullptr;
  if (planning == nullptr) return;
  const StringView libelle = !planning->ServiceNTInstalle              ? RS_Installer
                             : planning->Etat == ESA_EteintAvecService ? RS_Demarrer
                                                                       : RS_Administrer;
  BtnInstallerService->SetCaption(LoadResString(libelle));
  // A planning located on other workstations keeps the button only when it is off without a
  // service. With ESA_EteintAvecService there, the button stays hidden.
  BtnInstallerService->SetVisible(planning->EtatLocalisation != SurAutresPostes ||
                                  planning->Etat == ESA_EteintSansService);
}

// One call serves the three captions; the content works out what to do from the selected planning.
void TFrameASListeServeurDonneesModeLanceur::BtnInstallerServiceClick() {
  if (FContenu && FListe) FContenu->InstallerServiceSelection(*FListe, true);
}

// Equal minimum and maximum pin the list to one height. A panel 400 high with the list at Top 0
// gives 394, and a width of 720 gives 714.
void TFrameASListeServeurDonneesModeLanceur::PanelPrincipalResize() {
  if (!FListe) return;
  const int32_t hauteur = PanelPrincipal->Height() - FListe->Top() - kMargePlannings;
  FListe->SetHauteurMin(hauteur);
  FListe->SetHauteurMax(hauteur);
  FListe->SetWidth(PanelPrincipal->Width() - kMargePlannings);
}

// Fills the menu from scratch at each opening. The root is cleared before the early returns, so
// without content or a selected planning the menu is empty. Unsuitable commands are hidden or
// greyed.
void TFrameASListeServeurDonneesModeLanceur::InitialiserPopupMenuListePlannings(TPopupMenu& AMenu, TListeSelec& AListe,
                                                                                const TypeLignesSelec&) {
  TMenuItem& racine = AMenu.Items();
  racine.Clear();
  // Stays -1, meaning no image, for an administrator or when the shield cannot be loaded.
  // Otherwise it is 0, the index of the only image in the list.
  int bouclier = -1;
  if (!EstAdministrateur()) {
    TBitmap image;
    if (ChargerBouclierUAC(image)) {
      // The image list is created once and then emptied and refilled, so repeated openings do not
      // pile up images.
      if (!FImagesMenu) FImagesMenu = &Creer<TImageList>(*this);
      FImagesMenu->Clear();
      FImagesMenu->SetWidth(image.Width());
      FImagesMenu->SetHeight(image.Height());
      FImagesMenu->Add(image, nullptr);
      AMenu.SetImages(FImagesMenu);
      bouclier = 0;
    }
  }
  if (!FContenu) return;
  const TypeAffServeurDonnees* selection = FContenu->PlanningSelectionne(AListe);
  if (selection == nullptr) return;
  // A copy, so that the tests below do not depend on a row inside the content's table.
  const TypeAffServeurDonnees planning = *selection;
  TTableAffServeurDonnees& table = FContenu->GetTableServeurDonnees();
  // The menu judges the service by the state asked for here, whereas the button relies on
  // ServiceNTInstalle and Etat stored in the row.
  const uint32_t etatService = table.EtatServiceNT(planning.IdentifiantServiceWindows);
  const bool installe = etatService != kEtatServiceNTInconnu;
  const bool ailleurs = planning.EtatLocalisation == SurAutresPostes;
  const bool eteint = planning.Etat == ESA_EteintSansService || planning.Etat == ESA_EteintAvecService;
  // The commands keep this pointer and run after this method has returned, so they act on the
  // selection at the time of the click.
  TListeSelec* liste = &AListe;
  // A caption of "-" is passed as it is, since the VCL draws it as a separator; others are
  // resource names to load. An empty function leaves the item without a click handler.
  const auto ajouter = [&racine](StringView ALibelle, bool AVisible, bool AActif, int AImage,
                                 std::function<void()> AFaire) {
    TMenuItem& element = racine.Add(std::make_unique<TMenuItem>(nullptr));
    element.SetCaption(ALibelle == u"-" ? String(u"-") : LoadResString(ALibelle));
    element.SetVisible(AVisible);
    element.SetEnabled(AActif);
    if (AImage >= 0) element.SetImageIndex(AImage);
    if (AFaire) element.OnClick = [AFaire = std::move(AFaire)](TComponent&) { AFaire(); };
  };
  // Shown for an installed service that is not stopped, on this side only. A stopped one is hidden
  // here and gets the start command below.
  ajouter(RS_AdministrerLePlanning, installe && etatService != kEtatServiceNTArrete && !ailleurs, true, -1,
          [this, liste] { FContenu->InstallerServiceSelection(*liste, true); });
  ajouter(RS_Dupliquer, true, !ailleurs, -1, [this, liste] { FContenu->Dupliquer(*liste); });
  // A planning that is running cannot be deleted: the command is hidden. One that is off but
  // located elsewhere shows it greyed.
  ajouter(RS_SupprimerPlanning, eteint, eteint && !ailleurs, -1, [this, liste] {
    FContenu->SupprimerPlanning(*liste);
    liste->Actualiser(true);
  });
  ajouter(u"-", planning.Etat == ESA_EteintSansService, true, -1, nullptr);
  // The enabling test is the button's visibility rule written the other way round: not elsewhere,
  // or off without a service.
  ajouter(RS_ExecuterServiceWindows, !installe, !(ailleurs && planning.Etat != ESA_EteintSansService), bouclier,
          [this, liste] { FContenu->InstallerServiceSelection(*liste, true); });
  ajouter(RS_DemarrerServiceWindows, installe, !ailleurs && etatService == kEtatServiceNTArrete, bouclier,
          [this, liste] { FContenu->InstallerServiceSelection(*liste, true); });
  // The start, stop and delete commands are visible together once the service is installed. In a
  // state that is neither stopped nor started, all three are greyed.
  ajouter(RS_ArreterServiceWindowsAssocie, installe, !ailleurs && etatService == kEtatServiceNTDemarre, bouclier,
          [this, liste] { FContenu->ArreterServiceSelection(*liste); });
  // The false flag asks for removal through the method that installs with true.
  ajouter(RS_SupprimerServiceWindowsAssocie, installe, !ailleurs && etatService == kEtatServiceNTArrete, bouclier,
          [this, liste] { FContenu->InstallerServiceSelection(*liste, false); });
  const bool interne = FEnvironnement.MenuInterne.value_or(MenuInterneVisible());
  ajouter(u"-", interne, true, -1, nullptr);
  ajouter(RS_VoirGUID, interne, true, -1, [this] { VoirGuid(); });
}

// Reads the selection again at the click and gives up unless exactly one planning is selected.
// Without a user base the text is built from a null table.
void TFrameASListeServeurDonneesModeLanceur::VoirGuid() {
  if (!FContenu) return;
  const std::vector<uint32_t> numeros = FContenu->NumerosSelection();
  if (numeros.size() != 1) return;
  TBaseXiUTI* base = FParametres.BaseUtilisateurs ? FParametres.BaseUtilisateurs->GetBaseXiUTI() : nullptr;
  AfficherTexteSansEdition(
      LoadResString(RS_TitreGuid),
      TexteGuidServeur(base ? base->GetTable<TXiServeurDonnees>() : nullptr, nullptr, numeros.front(), 0, u""));
}

TInstanciateurFrameASListeServeurDonneesOV::TInstanciateurFrameASListeServeurDonneesOV(
    TEntiteAdministrable* AEntite, const TypeParametresFrameASListeServeurDonneesOV& AParametres)
    : TInstanciateurFrameAS(AEntite), FParametres(AParametres) {}

// A null entity fails the cast as well and raises the same exception. The frame is created with
// the default environment, so it reads its states from the machine itself.
TControl* TInstanciateurFrameASListeServeurDonneesOV::CreerFrame(TComponent* AOwner) {
  auto* entite = dynamic_cast<TGestionServeurAdministre*>(FEntite);
  if (!entite) throw EInvalidCast(LoadResString(SInvalidCast));
  return &Creer<TFrameASListeServeurDonneesModeLanceur>(*AOwner, *entite, FParametres);
}

}  // namespace orv
