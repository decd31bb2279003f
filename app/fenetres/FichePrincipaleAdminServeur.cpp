/*
 * Runs the main window of a server administration console, showing one administrable entity at a
 * time with its banner, menus, tabs and working area. The constructor builds the fixed controls,
 * DoCreate adds the remaining ones, InitialiserServices stores the services and subscribes,
 * AppliquerPersonnalisation applies colours and pictures, and DoShow fits the layout; later steps
 * use what earlier ones made. SurChangementServeurActif swaps the current entity, held in
 * FEntiteCourante. Tab changes, server switches and shutdowns are queued as deferred treatments,
 * which check again that the window and entity still exist and end in AfficherFrame,
 * SurChangementServeurActif or MettreAJourEtatEntite.
 */
#include "app/fenetres/FichePrincipaleAdminServeur.h"

#include <algorithm>

#include "administration/entites/GestionOptionsDynamiques.h"
#include "administration/entites/MoteurAffichageAS.h"
#include "administration/entites/ServicesServeurAdministre.h"
#include "administration/serveurs/GestionServeurAdministreSignale.h"
#include "administration/serveurs/ListeServeursAdministresADistance.h"
#include "app/fenetres/ControleServeurAdministrable.h"
#include "app/fenetres/GestionMenuConfigurationAdminServeur.h"
#include "app/fenetres/KBControleCollectionAffichageAS.h"
#include "app/fenetres/MenuKerbel.h"
#include "app/fenetres/TuningBoutonAssistance2022.h"
#include "app/fenetres/TuningEcranPrincipaux2022.h"
#include "assistance/fenetres/FicheAssistance.h"
#include "debug/options/FicheParametrageKerbel.h"
#include "foundation/affichage/ServicesFiches.h"
#include "foundation/object/ServicesApplication.h"
#include "foundation/properties/OptionsAdminServeur.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/loop/BouclePrincipale.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/ServicesApplication.h"
#include "platform/vcl/TrayIcon.h"
#include "screens/communs/FicheSaisieConnexionClient.h"
#include "shell/options/WrappersOptionsConsole.h"
#include "system/environnement/InformationApplication.h"
#include "system/windows/OutilsSysteme.h"
#include "system/windows/ProcessusExternes.h"
#include "system/windows/SurchargeRepertoires.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/KBPngImage.h"
#include "ui/forms/I_Saisies.h"
#include "ui/html/BlockHtml.h"
#include "ui/html/KBHTMLViewer.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/menus/KBToolBar.h"
#include "ui/skin/GestionSkin.h"
#include "ui/skin/InterfacesFiches.h"

namespace orv {

// The lock button as the console lock sees it.
class TModeleBoutonVerrouFenetre : public TObjetInterfacable, public IModeleBoutonVerrou {
  ORV_CLASSE(TModeleBoutonVerrouFenetre, TObjetInterfacable, IModeleBoutonVerrou)
public:
  explicit TModeleBoutonVerrouFenetre(TKBFlatBoutonImage& ABouton) : TObjetInterfacable(true), FBouton(ABouton) {}
  bool GetEnfonce() override { return FBouton.EstEnfonce(); }
  void SetEnfonce(bool AEnfonce) override { FBouton.SetEnfonceSansEvenement(AEnfonce); }
  void SetIndications(StringView AIndicationEnfonce, StringView AIndicationRelache) override {
    FBouton.SetHintEnfonce(AIndicationEnfonce);
    FBouton.SetHintNonEnfonce(AIndicationRelache);
  }
  void SetPictogramme(uint16_t ACaractere, uint16_t ASurimpression) override {
    FBouton.DefinirPictoEtSurcouche(ACaractere, ASurimpression, clNone, clNone);
  }
  void SetGroupIndex(int32_t AGroupIndex) override { FBouton.SetGroupIndex(AGroupIndex); }
  void SetAllowAllUp(bool AAllowAllUp) override { FBouton.SetAllowAllUp(AAllowAllUp); }
  void SetVisible(bool AVisible) override { FBouton.SetVisible(AVisible); }
  void SetShowHint(bool AShowHint) override { FBouton.SetShowHint(AShowHint); }
  void SetDrawButtonFace(bool ADrawButtonFace) override { FBouton.SetDrawButtonFace(ADrawButtonFace); }
  void SetTabStop(bool ATabStop) override { FBouton.SetTabStop(ATabStop); }
  void SetSurAppui(TypeSurAppui ASurAppui) override {
    // The callback is captured by value because the handler outlives this call. It receives true
    // for the right button and false for the left; the middle button is ignored, and an empty
    // callback makes a press do nothing. A second call replaces the earlier handler.
    FBouton.OnMouseDown = [ASurAppui](TComponent&, TMouseButton AButton, TShiftState, int, int) {
      if (ASurAppui && (AButton == mbLeft || AButton == mbRight)) ASurAppui(AButton == mbRight);
    };
  }
  // The point (0, height) in the button's own coordinates is its bottom left corner. A button 20
  // high whose top left corner is at (300, 40) on the screen gives (300, 60).
  TPoint GetPointBasGaucheEcran() override { return FBouton.ClientToScreen(TPoint{0, FBouton.Height()}); }

private:
  // Held by reference and not owned: the button must outlive the model. InitialiserServices wraps
  // BtnVerrou, which belongs to the window.
  TKBFlatBoutonImage& FBouton;
};

namespace {

// The working area's scroll box: its sizing query goes to the window first.
class TScrollBoxConteneur : public TKBScrollBox {
public:
  using TKBScrollBox::TKBScrollBox;
  std::function<bool(int&, int&)> SurCanResize;

protected:
  // A refusal by the base class stands and the window is not asked. Without a callback the base's
  // agreement is enough, which matters while the box is being built: Composant sets its parent and
  // alignment before CreerComposants assigns SurCanResize.
  bool CanResize(int& AWidth, int& AHeight) override {
    if (!TKBScrollBox::CanResize(AWidth, AHeight)) return false;
    return !SurCanResize || SurCanResize(AWidth, AHeight);
  }
};

// Owner and parent are separate on purpose: the owner governs how long the control lives, the
// parent where it is drawn. The returned pointer is a plain reference kept in a field, since the
// control belongs to AOwner.
template <class T>
T* Composant(TComponent& AOwner, TWinControl* AParent, TAlign AAlign) {
  T& composant = Creer<T>(AOwner);
  composant.SetParent(AParent);
  composant.SetAlign(AAlign);
  return &composant;
}

// The group is set before the item joins its parent, so it enters the menu with its final number.
// Siblings are created in rising group order, for example 190, 190, 200, 200 under the file menu;
// keep that order when inserting an item, as menu merging works by these numbers. The caption may
// be empty when an action is attached afterwards.
TMenuItem* Element(TComponent& AOwner, TMenuItem& AParent, StringView ACaption, uint8_t AGroupe) {
  TMenuItem& element = Creer<TMenuItem>(AOwner);
  element.SetCaption(ACaption);
  element.SetGroupIndex(AGroupe);
  AParent.Add(element);
  return &element;
}

}  // namespace

// ---- Creation

TFormePrincipaleAdminServeur::TFormePrincipaleAdminServeur(TComponent* AOwner, SourceTickCount AHorloge,
                                                           std::optional<bool> AAdministrateur)
    : TKBFenetrePrincipaleCommune(AOwner, AHorloge),
      FAdministrateur(AAdministrateur.value_or(UtilisateurEstAdministrateur())),
      FHorloge(AHorloge) {
  // The administrator state is settled by now: the caller's value if there is one, otherwise the
  // answer of UtilisateurEstAdministrateur. No service is known at this stage, so the handlers
  // installed here must cope with null services.
  CreerComposants();
}

// Nothing is undone here: subscriptions, the refresh service and the current entity are released
// in DoDestroy.
TFormePrincipaleAdminServeur::~TFormePrincipaleAdminServeur() = default;

// Builds the part of the window that depends on neither services nor product. The lambdas capture
// this, which holds because the controls they are set on belong to the window. Parents are created
// before their children, since Composant attaches a control as soon as it is made.
void TFormePrincipaleAdminServeur::CreerComposants() {
  TComponent& moi = *this;
  // The starting size equals the minimum size. AppliquerTailleMinimale can replace both when the
  // product supplies its own minimum.
  SetBounds(0, 0, 1024, 650);
  Constraints().SetMinWidth(1024);
  Constraints().SetMinHeight(650);

  PanelListeServeurs = Composant<TKBSkinPanel>(moi, this, alLeft);
  PanelListeServeurs->SetWidth(105);
  // Starts hidden; MettreAJourVisibiliteBarre decides when the list of servers is worth showing
  // and widens the window if needed.
  PanelListeServeurs->SetVisible(false);
  PanelServeurActif = Composant<TKBSkinPanel>(moi, this, alClient);
  PanelBandeauServeur = Composant<TKBSkinPanel>(moi, PanelServeurActif, alTop);
  PanelBandeauServeur->SetHeight(120);
  ImageBandeau = Composant<TImage>(moi, PanelBandeauServeur, alLeft);
  ImageBandeau->SetBounds(0, 0, 64, 110);
  ImageBandeau->SetAlignWithMargins(true);
  ImageBandeau->Margins().SetBounds(10, 10, 0, 0);
  ImageBandeau->SetShowHint(true);

  MainToolBar = Composant<TKBToolBar>(moi, PanelBandeauServeur, alTop);
  MainToolBar->SetAutoSize(true);
  MainToolBar->SetShowCaptions(true);
  PanelBoutons = Composant<TKBPanelTitre>(moi, PanelBandeauServeur, alRight);
  PanelBoutons->SetNiveauTitre(TT_CommandesApplication);
  ImageDrapeau = &Creer<TImage>(moi);
  ImageDrapeau->SetParent(PanelBoutons);
  ImageDrapeau->SetBounds(0, 0, 20, 19);
  BtnVerrou = &Creer<TKBFlatBoutonImage>(moi);
  BtnVerrou->SetParent(PanelBoutons);
  BtnVerrou->SetBounds(0, 0, 20, 20);
  BtnVerrou->SetCursor(crHandPoint);

  PanelPilotageServeur = Composant<TKBSkinPanel>(moi, PanelServeurActif, alClient);
  PanelBarreNavigation = Composant<TKBSkinPanel>(moi, PanelPilotageServeur, alLeft);
  PanelBarreNavigation->SetWidth(210);
  ImageProduit = Composant<TImage>(moi, PanelBarreNavigation, alBottom);
  ImageProduit->SetHeight(104);
  ImageProduit->SetAlignWithMargins(true);
  // The arguments are left, top, right and bottom: the existing top margin is read back and kept,
  // while the sides go to 0 and the bottom to 8.
  ImageProduit->Margins().SetBounds(0, ImageProduit->Margins().Top(), 0, 8);
  ImageProduit->SetCenter(true);
  // Kept in a variable of its own type because SurCanResize belongs to the local class; the
  // window's field then refers to the same object.
  auto* conteneur = Composant<TScrollBoxConteneur>(moi, PanelPilotageServeur, alClient);
  conteneur->SurCanResize = [this](int& ALargeur, int& AHauteur) {
    return ScrollBoxContainerCanResize(ALargeur, AHauteur);
  };
  ScrollBoxContainer = conteneur;
  ScrollBoxContainer->SetAlignWithMargins(true);
  ScrollBoxContainer->Margins().SetBounds(10, 10, 10, 10);
  ScrollBoxContainer->HorzScrollBar().SetVisible(false);
  ScrollBoxContainer->VertScrollBar().SetVisible(false);
  ScrollBoxContainer->DefilerAvecMolette = true;
  // The rounded panel is the surface that frames, the HTML message, the error label and the lock
  // picture share. Its size here is provisional: DoShow and AfficherFrame recompute it from the
  // scroll box.
  SkinPanelArrondi = Composant<TKBSkinPanel>(moi, ScrollBoxContainer, alNone);
  SkinPanelArrondi->SetBounds(0, 0, 417, 201);
  LabelErreur = Composant<TKBLabel>(moi, SkinPanelArrondi, alClient);
  LabelErreur->SetAlignment(taCenter);
  LabelErreur->SetLayout(tlCenter);
  LabelErreur->SetWordWrap(true);
  LabelErreur->SetVisible(false);
  KBHtmlViewer = Composant<TKBHTMLViewer>(moi, SkinPanelArrondi, alNone);
  KBHtmlViewer->SetVisible(false);
  KBHtmlViewer->HorzScrollBar().SetVisible(false);
  KBHtmlViewer->VertScrollBar().SetVisible(false);
  KBHtmlViewer->SetCursorEdit(crHandPoint);
  // Both viewer handlers just drop the sender and forward. The booleans and texts are passed by
  // reference, so what the window's methods write goes back to the viewer.
  KBHtmlViewer->OnBeforeBrowse = [this](TComponent&, THtmlContent* ANoeud, bool& AExecuter) {
    KBHtmlViewerBeforeBrowse(ANoeud, AExecuter);
  };
  KBHtmlViewer->OnHint = [this](TComponent&, const std::vector<THtmlContent*>& ANoeuds, String& ATexte) {
    KBHtmlViewerHint(ANoeuds, ATexte);
  };

  ActionsMainMenu = &Creer<TActionList>(moi);
  // Creates an action owned by the window and registers it in ActionsMainMenu. The lambda captures
  // by reference, which is enough because it is called within this method alone.
  auto action = [&](StringView ACategorie, StringView ACaption, int AGroupe) {
    TAction& a = Creer<TAction>(moi);
    a.SetCategory(ACategorie);
    a.SetCaption(ACaption);
    a.SetGroupIndex(AGroupe);
    a.SetActionList(ActionsMainMenu);
    return &a;
  };
  ActionQuitter = action(u"Fichier", u"&Quitter", 200);
  // Closing the window, rather than ending the program directly, lets the OnCloseQuery handler set
  // at the end of this method refuse while an edit is in progress.
  ActionQuitter->OnExecute = [this](TComponent&) { Close(); };
  ActionAjoutServeur = action(u"Fichier", u"Ajouter un serveur ...", 125);
  // An empty identifier: the registry draws the new server's.
  ActionAjoutServeur->OnExecute = [this](TComponent&) {
    // The menu exists before InitialiserServices has supplied the registry, hence the test.
    if (FGestionServeursAdministres) FGestionServeursAdministres->LancerServeurCompatible(u"");
  };
  ActionAjoutServeur->OnUpdate = [this](TComponent&) { ActionAjoutServeurUpdate(); };
  CmdDeclenchementExceptionServeur = action(u"", u"Déclencher une exception sur le service", 0);
  CmdDeclenchementExceptionServeur->OnExecute = [this](TComponent&) { CmdDeclenchementExceptionServeurExecute(); };
  CmdDeclenchementExceptionServeur->OnUpdate = [this](TComponent&) { CmdDeclenchementExceptionServeurUpdate(); };

  MainMenu = &Creer<TMainMenu>(moi);
  TMenuItem& barre = MainMenu->Items();
  CmdFichier = Element(moi, barre, u"&Fichier", 1);
  N3 = Element(moi, *CmdFichier, u"-", 190);
  Ajouterunserveur = Element(moi, *CmdFichier, u"", 190);
  // The item was created with an empty caption because the action brings its own, which
  // ActionAjoutServeurUpdate later changes to the text given by the registry.
  Ajouterunserveur->SetAction(ActionAjoutServeur);
  N2 = Element(moi, *CmdFichier, u"-", 200);
  CmdQuitter = Element(moi, *CmdFichier, u"", 200);
  CmdQuitter->SetAction(ActionQuitter);
  CmdConfiguration = Element(moi, barre, u"Configuration", 10);
  MenuKerbel1 = Element(moi, barre, u"MenuKerbel", 240);
  CmdOptionsdebug = Element(moi, *MenuKerbel1, u"Options debug AdminServeur", 0);
  CmdOptionsDebugServeur = Element(moi, *MenuKerbel1, u"Options debug Serveur", 0);
  ExplorerOptionsdebugServeur = Element(moi, *MenuKerbel1, u"Explorer Options debug Serveur", 101);
  N1 = Element(moi, *MenuKerbel1, u"-", 101);
  CmdDeclencherException = Element(moi, *MenuKerbel1, u"Déclencher une exception", 101);
  CmdDeclencherExceptionServeur = Element(moi, *MenuKerbel1, u"", 101);
  CmdDeclencherExceptionServeur->SetAction(CmdDeclenchementExceptionServeur);

  PopupMenuTrayIcon = &Creer<TPopupMenu>(moi);
  CmdOuvrir = Element(moi, PopupMenuTrayIcon->Items(), u"Ouvrir ...", 0);
  CmdOuvrir->OnClick = [this](TComponent&) { TrayIconDblClick(); };
  TrayIcon = &Creer<TTrayIcon>(moi);
  TrayIcon->SetBalloonTitle(u"Titre ballon");
  TrayIcon->SetPopupMenu(PopupMenuTrayIcon);
  TrayIcon->OnDblClick = [this](TComponent&) { TrayIconDblClick(); };

  BtnVerrou->OnClick = [this](TComponent&) { BtnVerrouClick(); };
  PanelPilotageServeur->OnPaint = [this](TComponent&) {
    DessinerCadrePilotage(PanelPilotageServeur->Canvas(), Screen().PixelsPerInch());
  };
  CmdOptionsdebug->OnClick = [this](TComponent&) { CmdOptionsdebugClick(); };
  CmdOptionsDebugServeur->OnClick = [this](TComponent&) { CmdOptionsDebugServeurClick(); };
  ExplorerOptionsdebugServeur->OnClick = [this](TComponent&) { ExplorerOptionsdebugServeurClick(); };
  // The exception is thrown on purpose and nothing catches it here: it has to leave the handler to
  // exercise the program's general error handling.
  CmdDeclencherException->OnClick = [](TComponent&) {
    throw Exception(String(RS_ExceptionTestRapportErreurMenuKerbel));
  };
  // The answer is inverted: SortirSiEnSaisie returning true means an edit still holds the screen,
  // so the window must stay open.
  OnCloseQuery = [](TComponent&, bool& ACanClose) { ACanClose = !TSingletonGestionSaisies::SortirSiEnSaisie(false); };
}

// Second stage of construction: registers the window with the application's services and adds the
// controls that CreerComposants leaves out. The lock picture and start button are made here, after
// the HTML viewer, so that they lie over it. The base class runs last, once controls and menu are
// in place.
void TFormePrincipaleAdminServeur::DoCreate() {
  SetPosition(poScreenCenter);
  // The window implements several interfaces, so the cast picks the one the service list works
  // with. DoDestroy removes the window through the same cast.
  TServicesApplication::Ajouter(Ref<IServiceKerbel>(static_cast<IServiceKerbel*>(this)), dsiIdle, psiIndifferent,
                                false);
  // The periodic work runs: the tabs follow the entity's state between its own refreshes.
  SetActif(true);
  // Drives the window through IActualisable, which is the parameterless Actualiser. DoDestroy must
  // unsubscribe and stop it before the window goes.
  FServiceActualisation = std::make_unique<TServiceKerbelActualisation>(10, FHorloge);
  FServiceActualisation->SetActif(true);
  FServiceActualisation->Abonner(Ref<IActualisable>(static_cast<IActualisable*>(this)), false);

  FControleCollectionAffichage = &Creer<TKBControleCollectionAffichageAS>(*this);
  FControleCollectionAffichage->SetParent(PanelBarreNavigation);
  FControleCollectionAffichage->SetAlign(alClient);
  FControleCollectionAffichage->SetAlignWithMargins(true);
  FControleCollectionAffichage->Margins().SetBounds(12, 0, 0, 0);
  // The tab control's event does not change the display itself: CollectionAffichageChange queues
  // the work, so the control is not altered in the middle of its own notification.
  FControleCollectionAffichage->FOnChangementAffichage = [this](TComponent& ASender, TObjetAffichage& AObjet) {
    CollectionAffichageChange(ASender, AObjet);
  };

  // Fills the rounded panel, over whatever the panel shows, and stays hidden until
  // MettreAJourAffichageVerrouillage finds the console locked.
  FImageVerrouillage = Composant<TImage>(*this, SkinPanelArrondi, alClient);
  FImageVerrouillage->SetVisible(false);
  FImageVerrouillage->SetStretch(true);
  FBoutonDemarrer = &Creer<TKBFlatBoutonImage>(*this);
  FBoutonDemarrer->SetParent(SkinPanelArrondi);
  FBoutonDemarrer->OnClick = [this](TComponent&) { BoutonDemarrerClick(); };

  // Configurer answers whether this menu may be shown at all, and the top entry follows that
  // answer.
  MenuKerbel1->SetVisible(TMenuKerbel::Configurer(*MenuKerbel1, nullptr, {}));

  FBarreServeurs = &Creer<TBarreServeursAdministrables>(*this, FAdministrateur);
  FBarreServeurs->SetParent(PanelListeServeurs);
  FBarreServeurs->SetAlign(alClient);

  InitialiserBarreOutils();

  CmdFichier->SetCaption(RS_CmdFichier);
  CmdConfiguration->SetCaption(RS_CmdConfiguration);
  CmdOuvrir->SetCaption(RS_CmdOuvrir);
  ActionQuitter->SetCaption(RS_CmdQuitter);

  // The platform's tool bar carries no menu: the window's own menu bar shows MainMenu, merged
  // menus included.
  SetMenu(nullptr);
  SetMenu(MainMenu);

  // -1 means no elevation image. A user who is not an administrator gets a shield beside the entry
  // that adds a server. If the shield cannot be loaded, the menu simply has no image list.
  FRangImageElevation = -1;
  if (!FAdministrateur) {
    TBitmap bouclier;
    if (ChargerBouclierUAC(bouclier)) {
      FImagesMenu = &Creer<TImageList>(*this);
      // The list takes the bitmap's own dimensions before the picture is added, because an image
      // list cuts what it receives into cells of its size; other dimensions could give zero or
      // several images.
      FImagesMenu->SetWidth(bouclier.Width());
      FImagesMenu->SetHeight(bouclier.Height());
      MainMenu->SetImages(FImagesMenu);
      FImagesMenu->Add(bouclier, nullptr);
      // Exactly one image proves that the shield went in whole. Its rank is then 1 - 1 = 0, which
      // is what the menu item receives.
      if (FImagesMenu->Count() == 1) {
        FRangImageElevation = FImagesMenu->Count() - 1;
        Ajouterunserveur->SetImageIndex(FRangImageElevation);
      }
    }
  }
  TKBFenetrePrincipaleCommune::DoCreate();
}

// Moves the tool bar and the button panel out of the banner panel into a border panel of their
// own, then applies the common look. The border is kept in FBordure because
// AppliquerPersonnalisation applies the look again once the colours are known.
void TFormePrincipaleAdminServeur::InitialiserBarreOutils() {
  TBorderPanel& bordure = *new TBorderPanel(this);  // the window owns and frees it
  MainToolBar->SetParent(&bordure);
  MainToolBar->SetAlign(alLeft);
  PanelBoutons->SetParent(&bordure);
  PanelBoutons->SetAlign(alRight);
  FBordure = &bordure;
  TBorderPanel* bordures[] = {&bordure};
  TKBPanelTitre* titres[] = {PanelBoutons};
  std::vector<TKBFlatBoutonImage*> boutons;
  // Takes the direct children that are image buttons and skips the rest. At this point the panel
  // holds the flag, a TImage that is left out, and the lock button.
  for (int i = 0; i < PanelBoutons->ControlCount(); ++i)
    if (auto* bouton = dynamic_cast<TKBFlatBoutonImage*>(PanelBoutons->Controls(i))) boutons.push_back(bouton);
  AppliquerTuningEcranPrincipal(*MainToolBar, bordures, titres, boutons);
}

// ---- Services and personalisation

void TFormePrincipaleAdminServeur::InitialiserServices(
    const Ref<ISessionsClientsHttp>& ASessionsClientsHttp, const Ref<IAttente>& AAttente,
    const Ref<IGestionTraitementDiffere>& AGestionTraitementDiffere,
    const Ref<IListeServeursAdministresADistance>& AListeServeursADistance,
    const Ref<IVerrouillageAdministrationAuthentification>& AVerrouillage,
    const Ref<IGestionServeursAdministres>& AGestionServeursAdministres, const Ref<IGestionSkin>& AGestionSkin,
    const Ref<IInformationApplication>& AInformationApplication, const Ref<IMonsieurFiche>& AMonsieurFiche) {
  // Called once the controls exist. Services may be null: the subscriptions and calls below test
  // them one by one, so a missing lock or registry costs the matching function and not the
  // start-up.
  FSessionsClientsHttp = ASessionsClientsHttp;
  FAttente = AAttente;
  FGestionTraitementDiffere = AGestionTraitementDiffere;
  FListeServeursADistance = AListeServeursADistance;
  FVerrouillage = AVerrouillage;
  FGestionServeursAdministres = AGestionServeursAdministres;
  FGestionSkin = AGestionSkin;
  FInformationApplication = AInformationApplication;
  FMonsieurFiche = AMonsieurFiche;

  // A provisional title: MettreAJourTitre replaces it with the entity's own as soon as one is
  // shown.
  if (FInformationApplication) SetCaption(FInformationApplication->LibelleVersion(4, 2));
  if (FVerrouillage)
    FVerrouillage->GetNotifications().Ajouter(
        PtrMethodeDe<&TFormePrincipaleAdminServeur::SurNotificationVerrouillage>(this), false);
  if (FGestionServeursAdministres)
    FGestionServeursAdministres->GetInvocateurAbonnes()->Ajouter(CommeAbonne(IAbonneGestionServeursAdministres::IID),
                                                                 false);
  FModeleBoutonVerrou = Creer<TModeleBoutonVerrouFenetre>(*BtnVerrou);
  // The lock sets up the button through the model, and the same model is kept in the window so
  // that later calls to ActualiserBouton reach the same button.
  if (FVerrouillage) FVerrouillage->InitialiserBouton(*FModeleBoutonVerrou);
  // The panel that receives the frames and messages is skinned here, before any entity is shown.
  if (FGestionSkin) FGestionSkin->AppliquerSkin(SkinPanelArrondi, 1);
  PanelBoutons->AjouterControle(BtnVerrou, TKBPanelTitre::kZoneDroite, 5);
  // Hidden until an entity on show offers assistance; it opens the window on that entity's provider.
  FBoutonAssistance = new TBoutonAssistance(PanelBoutons, FJeuxCouleurs);
  FBoutonAssistance->SetVisible(false);
  FBoutonAssistance->OnClick = [this](TComponent&) { AfficherAssistance(); };
  PanelBoutons->AjouterControle(ImageDrapeau, TKBPanelTitre::kZoneDroite, 5);
  // Runs without border, titles or buttons: the pass over the whole set is made by
  // InitialiserBarreOutils and again by AppliquerPersonnalisation.
  AppliquerTuningEcranPrincipal(*MainToolBar, {}, {}, {});
}

// The provider belongs to the entity on show: the banner factory fills it in and
// SurChangementServeurActif clears it, so the test covers the time when no entity offers one. The
// dialog lives for the length of this call.
void TFormePrincipaleAdminServeur::AfficherAssistance() {
  if (!FFournisseurAssistance) return;
  TFicheAssistance fiche(this, FFournisseurAssistance);
  fiche.ShowModal();
}

// Receives what varies from one product to another. It must run after DoCreate, which creates the
// lock picture and start button, and after InitialiserServices, whose registry and application
// data it reads. The banner factories are just stored here; SurChangementServeurActif calls one of
// them for each entity it shows.
void TFormePrincipaleAdminServeur::AppliquerPersonnalisation(
    bool ADistance, StringView ANomImageProduit, StringView ANomImageVerrouillage,
    StringView ALogoEnteteFicheAssistance, bool AStrechImageVerrouillage, StringView ANomImageBoutonDemarrer,
    StringView AIdentifiantMFicheDemarrer, const TJeuxCouleurs& AJeuxCouleurs, TColor ACouleurFond,
    bool AOcculterModificationLibelles, const Ref<IInstanciateurFrameAdminServeur>& AInstanciateurFrameBandeau,
    const Ref<IInstanciateurFrameAdminServeur>& AInstanciateurFrameBandeauEntiteInstanciateur,
    TypeAffichagesConfigAdminWindows AOptionsAdminConfigSuppl, int32_t AMinHeight, int32_t AMinWidth) {
  FJeuxCouleurs = AJeuxCouleurs;
  FCouleurFond = ACouleurFond;
  FInstanciateurFrameBandeau = AInstanciateurFrameBandeau;
  FInstanciateurFrameBandeauEntiteInstanciateur = AInstanciateurFrameBandeauEntiteInstanciateur;
  FOcculterModificationLibelles = AOcculterModificationLibelles;
  FLogoEnteteFicheAssistance = String(ALogoEnteteFicheAssistance);
  // Zero means that the product imposes nothing. AppliquerTailleMinimale then leaves that
  // dimension alone, and a zero width also lets MettreAJourVisibiliteBarre adjust the window's
  // width to the bar.
  FLargeurMinimale = AMinWidth;
  FHauteurMinimale = AMinHeight;

  // 2. The flag of a country other than the first one.
  const bool drapeau = FInformationApplication && FInformationApplication->GetPaysDistribution() != FRANCE;
  ImageDrapeau->SetVisible(drapeau);
  if (drapeau) {
    // The resource name is built from the country, so it may not exist for some of them. The flag
    // is decoration: a failure hides it and the start-up goes on.
    try {
      const std::unique_ptr<TKBPngImage> image =
          ChargerPngDepuisRessource(u"flag" + CodePays(FInformationApplication->GetPaysDistribution()));
      ImageDrapeau->Picture().SetGraphic(image.get());
      ImageDrapeau->SetAutoSize(true);
      ImageDrapeau->SetStretch(false);
      ImageDrapeau->SetCenter(true);
    } catch (const std::exception&) {
      ImageDrapeau->SetVisible(false);
    }
  }

  // 3.
  BtnVerrou->SetVisible(false);
  PanelListeServeurs->SetColor(clGrayText);
  LabelErreur->Font().SetStyle({fsBold});
  // Only the text is prepared here. Actualiser makes the label visible when the registry has
  // neither a server nor an entity able to create one.
  LabelErreur->SetCaption(
      Format(RS_ProblemeInstallation_S, {FInformationApplication ? FInformationApplication->GetNomProduit() : u""}));

  // 4.
  FGestionMenuConfiguration = &Creer<TGestionMenuConfigurationAdminServeur>(
      *this, nullptr, FSessionsClientsHttp, FAttente, std::optional<bool>(FAdministrateur));
  // This first menu manager has no entity. SurChangementServeurActif frees it and attaches another
  // one built for the entity shown.
  FGestionMenuConfiguration->Attacher(*CmdConfiguration);

  // 5.
  if (TEntiteAdministrable* instanciateur =
          FGestionServeursAdministres ? FGestionServeursAdministres->GetEntiteInstanciateurServeurs() : nullptr) {
    // The invoker is kept in a field so that DoDestroy can unsubscribe from this very object
    // without asking the registry for the entity again.
    FAbonnesDemandeAction = instanciateur->InvocateurDemandesAction();
    if (FAbonnesDemandeAction)
      FAbonnesDemandeAction->Ajouter(CommeAbonne(IAbonneDemandeActionSurEntiteAdministrable::IID), false);
  }

  // 6. and 7.
  FOptionsConfigAdminWindows = {};
  // Remote administration gets the empty set, even if the product passes extra pages. Locally the
  // set is cawServices plus those extras. SurChangementServeurActif hands the result to the
  // configuration menu of each entity shown.
  if (!ADistance) FOptionsConfigAdminWindows = TypeAffichagesConfigAdminWindows{cawServices} + AOptionsAdminConfigSuppl;
  // Both entries concern a server installed on this machine, one of them opening its directory in
  // the explorer, hence their absence in remote administration.
  CmdOptionsDebugServeur->SetVisible(!ADistance);
  ExplorerOptionsdebugServeur->SetVisible(!ADistance);

  // 8. to 11.
  PanelPilotageServeur->SetColor(FCouleurFond);
  // The top of the main screen takes the display's colour set.
  MainToolBar->JeuCouleursBarre = FJeuxCouleurs;
  TBorderPanel* bordures[] = {FBordure};
  TKBPanelTitre* titres[] = {PanelBoutons};
  // The look is applied again because the tool bar's colour set has just changed; the first pass,
  // in DoCreate, ran before the product's colours were known.
  AppliquerTuningEcranPrincipal(*MainToolBar, bordures, titres, {});
  // The button may have been built by InitialiserServices with the colours held at that time, so
  // its face is brought into line here.
  if (FBoutonAssistance) FBoutonAssistance->SetFaceColor(FJeuxCouleurs.CouleurSombre);
  if (!ANomImageVerrouillage.empty()) {
    try {
      if (const std::unique_ptr<TJPEGImage> image = ChargerJpegDepuisRessource(ANomImageVerrouillage))
        FImageVerrouillage->Picture().SetGraphic(image.get());
    } catch (const std::exception&) {
      // A picture the program lacks leaves the lock's picture empty: the console still starts.
    }
  }
  // Applied even when no picture was loaded, and replaces the value set in DoCreate.
  FImageVerrouillage->SetStretch(AStrechImageVerrouillage);
  // The button needs both a picture and a sheet to open. With one of them missing it is hidden,
  // and FIdentifiantMFicheDemarrer is not set, which MettreAJourAffichageVerrouillage also tests
  // before showing the button.
  if (!ANomImageBoutonDemarrer.empty() && !AIdentifiantMFicheDemarrer.empty()) {
    FIdentifiantMFicheDemarrer = String(AIdentifiantMFicheDemarrer);
    FBoutonDemarrer->SetImagePng(ANomImageBoutonDemarrer);
    // The button sits 20 pixels from the right and bottom edges. In a panel with a client width of
    // 417, a button 100 wide gets Left = 417 - 100 - 20 = 297. The anchors are set after the
    // position because they preserve the distances found at that moment.
    FBoutonDemarrer->SetLeft(SkinPanelArrondi->ClientWidth() - FBoutonDemarrer->Width() - 20);
    FBoutonDemarrer->SetTop(SkinPanelArrondi->ClientHeight() - FBoutonDemarrer->Height() - 20);
    FBoutonDemarrer->SetAnchors({akRight, akBottom});
    FBoutonDemarrer->SetVisible(true);
  } else {
    FBoutonDemarrer->SetVisible(false);
  }
  if (!ANomImageProduit.empty()) {
    if (const std::unique_ptr<TKBPngImage> image = ChargerPngDepuisRessource(ANomImageProduit)) {
      ImageProduit->Picture().SetGraphic(image.get());
      // The image is docked at the bottom of the navigation bar, so giving it the picture's height
      // leaves the rest of the bar to the tabs.
      ImageProduit->SetHeight(image->Height());
    }
  }
}

// The server bar is initialised this late because it needs the services, the colours and the tool
// bar's height. Its visibility is settled before the rounded panel is sized, since showing it
// changes the room left to the working area. The base class comes last, on a finished layout.
void TFormePrincipaleAdminServeur::DoShow() {
  FBarreServeurs->Initialiser(FJeuxCouleurs, FCouleurFond, FGestionServeursAdministres, FGestionTraitementDiffere,
                              FOcculterModificationLibelles, MainToolBar->Height());
  MettreAJourVisibiliteBarre(0);
  FControleCollectionAffichage->SetJeuxCouleurs(FJeuxCouleurs);
  SkinPanelArrondi->SetBounds(SkinPanelArrondi->Left(), SkinPanelArrondi->Top(), ScrollBoxContainer->ClientWidth(),
                              ScrollBoxContainer->ClientHeight());
  TKBFenetrePrincipaleCommune::DoShow();
}

// Undoes the registrations made by DoCreate, InitialiserServices and AppliquerPersonnalisation, so
// that no notice reaches a window being destroyed. A subscription added to one of those methods
// needs its counterpart here.
void TFormePrincipaleAdminServeur::DoDestroy() {
  TKBFenetrePrincipaleCommune::DoDestroy();
  if (FAbonnesDemandeAction) {
    FAbonnesDemandeAction->Retirer(CommeAbonne(IAbonneDemandeActionSurEntiteAdministrable::IID));
    FAbonnesDemandeAction = nullptr;
  }
  if (FServiceActualisation) {
    // Unsubscribes with the same interface pointer as in DoCreate, then stops the service.
    FServiceActualisation->Desabonner(Ref<IActualisable>(static_cast<IActualisable*>(this)), false);
    FServiceActualisation->Arreter();
  }
  if (FVerrouillage) {
    FVerrouillage->GetNotifications().Retirer(
        PtrMethodeDe<&TFormePrincipaleAdminServeur::SurNotificationVerrouillage>(this));
    // Cleared at once, so the null tests in the code called below skip the lock from here on.
    FVerrouillage = nullptr;
  }
  // Going to a null entity reuses the normal switch: it unsubscribes from the server, removes the
  // merged menus and frees the frames while the controls they use still exist.
  SurChangementServeurActif(FEntiteCourante, nullptr, false);
  if (FGestionServeursAdministres)
    FGestionServeursAdministres->GetInvocateurAbonnes()->Retirer(CommeAbonne(IAbonneGestionServeursAdministres::IID));
  TServicesApplication::Enlever(Ref<IServiceKerbel>(static_cast<IServiceKerbel*>(this)));
  // The image list belongs to the window, so the menu lets go of it before the owned components
  // are destroyed.
  MainMenu->SetImages(nullptr);
  // Nothing queued runs on the window from here.
  FVivant.reset();
}

HRESULT TFormePrincipaleAdminServeur::QueryInterface(const Guid& AIid, void** AObj) {
  // With several base interfaces, the address differs from one to another: each branch stores the
  // pointer of the interface asked for. A subscriber interface added to the window needs its
  // branch here, otherwise CommeAbonne finds only what the base class knows.
  if (AIid == IActualisable::IID) {
    *AObj = static_cast<IActualisable*>(this);
  } else if (AIid == IAbonneDemandeActionSurEntiteAdministrable::IID) {
    *AObj = static_cast<IAbonneDemandeActionSurEntiteAdministrable*>(this);
  } else if (AIid == IAbonneGestionServeurAdministre::IID) {
    *AObj = static_cast<IAbonneGestionServeurAdministre*>(this);
  } else if (AIid == IAbonneGestionServeursAdministres::IID) {
    *AObj = static_cast<IAbonneGestionServeursAdministres*>(this);
  } else {
    return TKBFenetrePrincipaleCommune::QueryInterface(AIid, AObj);
  }
  return S_OK;
}

// Subscribing and unsubscribing both come through here with the same IID and so hand over the same
// pointer. The void pointer is read back as IInterface, which requires the subscriber interfaces
// to begin with their IInterface part. The result code is not examined, so the IID must be one
// QueryInterface knows.
Ref<IInterface> TFormePrincipaleAdminServeur::CommeAbonne(const Guid& AIid) {
  void* interface = nullptr;
  QueryInterface(AIid, &interface);
  return Ref<IInterface>(static_cast<IInterface*>(interface));
}

// ---- The registry's notices

void TFormePrincipaleAdminServeur::SurAjoutServeur(TGestionServeurAdministre*) { MettreAJourVisibiliteBarre(0); }

// The notice comes while the registry still counts the server, hence the 1 given to the bar: with
// two servers, 2 - 1 = 1 is left and the bar is no longer needed. If the removed server is the one
// on show, the window lets go of it so that FEntiteCourante does not point to it any longer.
void TFormePrincipaleAdminServeur::SurSuppressionServeur(TGestionServeurAdministre* AGestion) {
  if (FInformationApplication) SetCaption(FInformationApplication->LibelleVersion(4, 2));
  MettreAJourVisibiliteBarre(1);
  if (AGestion && AGestion == FEntiteCourante) SurChangementServeurActif(AGestion, nullptr, false);
}

// Swaps the entity in a fixed order: the old one is detached, what was built for it is removed,
// FEntiteCourante changes, then the new one is installed. Either entity may be null; a null new
// entity leaves the window empty, as DoDestroy and SurSuppressionServeur use it. ADeverrouiller
// asks for an unlock attempt at the end.
void TFormePrincipaleAdminServeur::SurChangementServeurActif(TEntiteAdministrable* AAncienneGestion,
                                                             TEntiteAdministrable* ANouvelleGestion,
                                                             bool ADeverrouiller) {
  // 1. The old entity lets the window go.
  if (AAncienneGestion) {
    AAncienneGestion->SetActualisationActive(false);
    // Only a TGestionServeurAdministre has state notices to unsubscribe from; the entity that
    // creates servers may be of another type, and the cast then gives null.
    if (auto* serveur = dynamic_cast<TGestionServeurAdministre*>(AAncienneGestion))
      serveur->GetInvocateurAbonnes()->Retirer(CommeAbonne(IAbonneGestionServeurAdministre::IID));
    // The entity's display control is cleared if it is still this window's, so one that another
    // owner has set since is left alone.
    if (AAncienneGestion->ControleAffichage() == FControleCollectionAffichage)
      AAncienneGestion->SetControleAffichage(nullptr);
    ImageBandeau->SetHint(u"");
  } else if (FControleCollectionAffichage) {
    FControleCollectionAffichage->SetCollection(nullptr);
  }
  // 2. and 3. Its menus, configuration menu, banner and frame go.
  SupprimerMenusAjoutes(FMenusAjoutes, 0);
  // The merged menus have already been removed, as they came with the banner freed below. Pointers
  // are reset right after each release, because methods called later in this switch test them to
  // know whether something is there.
  Liberer(FGestionMenuConfiguration);
  FGestionMenuConfiguration = nullptr;
  FFournisseurAssistance = nullptr;
  Liberer(FFrameBandeau);
  FFrameBandeau = nullptr;
  Liberer(FFrameCourante);
  FFrameCourante = nullptr;
  if (FControleCollectionAffichage) FControleCollectionAffichage->SetCollection(nullptr);

  // 4. and 5.
  FEntiteCourante = ANouvelleGestion;
  if (TEntiteAdministrable* entite = ANouvelleGestion) {
    ImageBandeau->Picture().SetGraphic(GetImageCache(entite->Icone64()));
    FGestionMenuConfiguration = &Creer<TGestionMenuConfigurationAdminServeur>(
        *this, entite, FSessionsClientsHttp, FAttente, std::optional<bool>(FAdministrateur));
    // The permitted pages must be known before the menu is attached and its visibilities computed.
    FGestionMenuConfiguration->FPagesConfigAdminWindows = FOptionsConfigAdminWindows;
    FGestionMenuConfiguration->Attacher(*CmdConfiguration);
    FGestionMenuConfiguration->ReinitialiserVisibilites();

    // The entity that creates servers has its own banner factory; an ordinary server takes the
    // common one. Either may be null, in which case there is no banner frame and the list of menus
    // stays empty.
    const bool instanciateur =
        FGestionServeursAdministres && entite == FGestionServeursAdministres->GetEntiteInstanciateurServeurs();
    const Ref<IInstanciateurFrameAdminServeur>& fabrique =
        instanciateur ? FInstanciateurFrameBandeauEntiteInstanciateur : FInstanciateurFrameBandeau;
    std::vector<TypeInfosMenus> menus;
    if (fabrique)
      FFrameBandeau = fabrique->CreerFrameBandeau(
          this, *MainMenu, entite, FGestionSkin ? FGestionSkin->GetSkinData(0) : nullptr, FCouleurFond,
          FLogoEnteteFicheAssistance, FGestionMenuConfiguration, menus, FFournisseurAssistance);
    TBitmap bouclier;
    // The shield is loaded for a user without administrator rights. When it cannot be loaded, the
    // merge gets a null bitmap and goes on without the picture.
    const bool avecBouclier = !FAdministrateur && ChargerBouclierUAC(bouclier);
    FusionnerMenus(TypeFenetreFusion{*this, *MainMenu, avecBouclier ? &bouclier : nullptr, FAdministrateur},
                   FMenusAjoutes, 0, menus);

    if (auto* serveur = dynamic_cast<TGestionServeurAdministre*>(entite))
      serveur->GetInvocateurAbonnes()->Ajouter(CommeAbonne(IAbonneGestionServeurAdministre::IID), false);
    entite->SetControleAffichage(FControleCollectionAffichage);
    ImageBandeau->SetHint(entite->GetTexteInfo());
    // The frame is hidden while it is being placed: alignment passes over hidden controls, so its
    // height is still its own when the banner panel takes it. Once visible, it fills the panel.
    if (FFrameBandeau) {
      FFrameBandeau->SetVisible(false);
      FFrameBandeau->SetParent(PanelBandeauServeur);
      FFrameBandeau->SetAlign(alClient);
      PanelBandeauServeur->SetHeight(FFrameBandeau->Height());
      FFrameBandeau->SetVisible(true);
    }
    // The entity is refreshed first so that its accessibility is current. MettreAJourEtatEntite
    // then enables or disables the tab control, and the collection is given to a control already
    // in the right state.
    entite->Actualiser();
    MettreAJourEtatEntite(entite);
    FControleCollectionAffichage->SetCollection(entite->CollectionAffichage());
    // With an inaccessible entity the tab control is disabled, so the display is requested
    // directly: AfficherFrame then shows the entity's message in place of a frame.
    if (!FControleCollectionAffichage->Enabled())
      AfficherFrame(entite->CollectionAffichage() ? entite->CollectionAffichage()->ObjetAffichageCourant() : nullptr);
    if (FVerrouillage && FModeleBoutonVerrou) FVerrouillage->ActualiserBouton(*FModeleBoutonVerrou);
    MettreAJourTitre();
    // Background refreshing starts once the window is fully set up for the entity; the switch to
    // another entity turns it off first.
    entite->SetActualisationActive(true);
    // An unlock is attempted only on a server that answers and is still locked. Its result is not
    // used, as the lock's own notices update the window.
    if (ADeverrouiller && entite->EstAccessible() && entite->EstVerrouille()) entite->Deverrouiller();
  }
  // 6. and 7.
  if (FBoutonAssistance) FBoutonAssistance->SetVisible(static_cast<bool>(FFournisseurAssistance));
  // Runs for a null entity too, since the assistance button may have just appeared or vanished and
  // the panel's width depends on it.
  ArrangerPanelBoutons();
}

// ---- The servers' notices

void TFormePrincipaleAdminServeur::SurChangementEtat(TGestionServeurAdministre* AGestion) {
  if (!FControleCollectionAffichage || !AGestion) return;
  // A server that has gone off may leave an edit or dialog open on its data, so the update is
  // queued and runs once these are closed. Other states are shown at once.
  if (AGestion->EstEteint()) {
    if (FGestionTraitementDiffere)
      FGestionTraitementDiffere->Ajouter(
          Ref<ITraitementDiffere>(Creer<TTraitementDifferePassageALEtatEteint>(AGestion, *this).get()), false);
  } else {
    MettreAJourEtatEntite(AGestion);
  }
  // The title shows the server's state and login: it follows the server's notices.
  if (AGestion == FEntiteCourante) MettreAJourTitre();
}

void TFormePrincipaleAdminServeur::SurModificationLibelles(TGestionServeurAdministre* AGestion) {
  // Notices about a server that is not on show are ignored, as the hint and title describe the
  // current entity.
  if (AGestion && AGestion == FEntiteCourante) {
    ImageBandeau->SetHint(AGestion->GetTexteInfo());
    MettreAJourTitre();
  }
}

// ---- Action requests

TGestionServeurAdministreSignale* TFormePrincipaleAdminServeur::TrouverServeur(StringView AIdentifiantUnique) const {
  // Compares identifiers in invariant lower case, so "AB12" finds "ab12". Null entries are passed
  // over, and null is returned without a registry or a match. The registry keeps ownership of the
  // result.
  if (!FGestionServeursAdministres) return nullptr;
  const String cle = MinusculesInvariant(AIdentifiantUnique);
  for (TGestionServeurAdministreSignale* serveur : FGestionServeursAdministres->GetServeurs())
    if (serveur && MinusculesInvariant(serveur->Identifiant()) == cle) return serveur;
  return nullptr;
}

// Queues the switch instead of doing it during the request, which may come from a control that the
// switch would affect. An unknown identifier is silently ignored, and the treatment checks the
// registry again when it runs.
void TFormePrincipaleAdminServeur::BasculerVers(const String& AIdentifiantUnique) {
  TGestionServeurAdministreSignale* serveur = TrouverServeur(AIdentifiantUnique);
  if (!serveur || !FGestionTraitementDiffere) return;
  FGestionTraitementDiffere->Ajouter(
      Ref<ITraitementDiffere>(
          Creer<TTraitementDiffereChangementServeurAdministre>(serveur, *this, FGestionServeursAdministres).get()),
      true);
}

void TFormePrincipaleAdminServeur::Actualiser(const String& AIdentifiantUnique) {
  // The request is dropped when the server is unknown or when a bar refresh is already waiting
  // under the same treatment identifier, which keeps repeated requests from piling up.
  TGestionServeurAdministreSignale* serveur = TrouverServeur(AIdentifiantUnique);
  if (!serveur || !FGestionTraitementDiffere ||
      FGestionTraitementDiffere->ExisteTraitement(kIdTraitementDiffActualisationBarre))
    return;
  FGestionTraitementDiffere->Ajouter(
      Ref<ITraitementDiffere>(Creer<TTraitementDiffereActualisationBarre>(serveur, FBarreServeurs, *this).get()), true);
}

// Called by the refresh service. The identifiers are copied before the requests are made, so the
// second loop works on text and TrouverServeur looks each server up afresh.
void TFormePrincipaleAdminServeur::Actualiser() {
  if (!FGestionServeursAdministres) return;
  const std::vector<TGestionServeurAdministreSignale*> serveurs = FGestionServeursAdministres->GetServeurs();
  LabelErreur->SetVisible(serveurs.empty() && !FGestionServeursAdministres->GetEntiteInstanciateurServeurs());
  std::vector<String> identifiants;
  for (TGestionServeurAdministreSignale* serveur : serveurs)
    if (serveur) identifiants.push_back(serveur->Identifiant());
  for (const String& identifiant : identifiants) Actualiser(identifiant);
}

// ---- The window's operations

void TFormePrincipaleAdminServeur::SetLargeurClient(int32_t ALargeur) { SetWidth(Width() + ALargeur - ClientWidth()); }

void TFormePrincipaleAdminServeur::MettreAJourVisibiliteBarre(int32_t ANombreRetires) {
  // The bar is useful when there is a choice: an entity able to create servers, or more than one
  // server. The count is made signed before the subtraction, so 0 servers less 1 removed gives -1;
  // unsigned arithmetic would wrap to a huge number and show the bar.
  bool visible = OptionsAdminServeur().ForcerVisibiliteBarre;
  if (!visible && FGestionServeursAdministres)
    visible = FGestionServeursAdministres->GetEntiteInstanciateurServeurs() ||
              static_cast<int32_t>(FGestionServeursAdministres->GetServeurs().size()) - ANombreRetires > 1;
  // Stopping when nothing changes also keeps the window from growing or shrinking again at each
  // call.
  if (visible == PanelListeServeurs->Visible()) return;
  PanelListeServeurs->SetVisible(visible);
  // With no imposed width, the window absorbs the bar so that the working area keeps its size.
  // With a bar of 105 and a window 1024 wide outside and 1008 inside, the client width asked for
  // is 1113 and SetLargeurClient sets 1024 + 1113 - 1008 = 1129.
  if (FLargeurMinimale == 0)
    SetLargeurClient(ClientWidth() + (visible ? PanelListeServeurs->Width() : -PanelListeServeurs->Width()));
}

void TFormePrincipaleAdminServeur::MettreAJourEtatEntite(TEntiteAdministrable* AEntite) {
  // Brings the tabs, lock button and working area into line with the entity's state. The tab
  // control is enabled first, because AfficherFrame reads that state to choose between a frame and
  // the message.
  if (!FControleCollectionAffichage || !AEntite) return;
  FControleCollectionAffichage->SetEnabled(AEntite->EstAccessible());
  BtnVerrou->SetVisible(AEntite->BoutonVerrouVisible());
  // An entity without a lock button must not be covered by the lock picture, so hiding is forced
  // whenever the button is not visible.
  MettreAJourAffichageVerrouillage(!BtnVerrou->Visible());
  if (TCollectionAffichage* collection = FControleCollectionAffichage->Collection()) {
    if (!FControleCollectionAffichage->Enabled())
      AfficherFrame(collection->ObjetAffichageCourant());
    else if (!collection->ObjetAffichageCourant())
      FControleCollectionAffichage->SetCollection(collection);
  }
  ArrangerPanelBoutons();
}

// Fills the working area in one of three ways: the frame of the given display object, just its
// caption when the entity is locked or has no frame factory, or the entity's message in HTML when
// the tab control is disabled. A null object with enabled tabs leaves the area empty.
void TFormePrincipaleAdminServeur::AfficherFrame(TObjetAffichage* AObjetAffichage) {
  // Marks the change as in progress until the method ends, early returns and exceptions included.
  // EtatApresSaisie reads the mark and keeps treatments waiting, so a message loop run while a
  // frame is being created cannot start a second change. The mark goes back to false and not to
  // its earlier value, so calls must not nest.
  struct Drapeau {
    bool& Valeur;
    explicit Drapeau(bool& AValeur) : Valeur(AValeur) { Valeur = true; }
    ~Drapeau() { Valeur = false; }
  } enCours(FChangementAffichageEnCours);

  // The previous frame goes before the next is created, and the pointer is cleared so that a
  // failure further down does not leave a freed frame in place.
  Liberer(FFrameCourante);
  FFrameCourante = nullptr;
  if (FControleCollectionAffichage->Enabled()) {
    KBHtmlViewer->SetVisible(false);
    auto* affichage = dynamic_cast<TAffichageAS*>(AObjetAffichage);
    if (!affichage) return;
    if ((affichage->Entite() && affichage->Entite()->EstVerrouille()) || !affichage->Instanciateur()) {
      SkinPanelArrondi->SetCaption(affichage->Libelle);
      return;
    }
    // Hidden while the frame is created and sized, then shown again below whether creation
    // succeeded or not.
    SkinPanelArrondi->SetVisible(false);
    SkinPanelArrondi->SetCaption(u"");
    SkinPanelArrondi->SetAlign(alNone);
    TControl* frame = nullptr;
    try {
      frame = affichage->Instanciateur()->CreerFrame(this);
      if (frame) {
        // Component names must be unique within an owner. The frames belong to the window, so
        // clearing the name avoids a clash with another instance of the same frame.
        frame->SetName(u"");
        // The frame's own size is noted before alignment stretches it; ScrollBoxContainerCanResize
        // uses it later as a lower limit.
        FLargeurFrame = frame->Width();
        FHauteurFrame = frame->Height();
        // The panel takes the larger of frame and box in each direction: a frame of 600 x 900 in a
        // box of 800 x 500 gives 800 x 900, filling the width and scrolling down.
        SkinPanelArrondi->SetBounds(0, 0, std::max(FLargeurFrame, ScrollBoxContainer->ClientWidth()),
                                    std::max(FHauteurFrame, ScrollBoxContainer->ClientHeight()));
        frame->SetParent(SkinPanelArrondi);
        frame->SetAlign(alClient);
        FFrameCourante = frame;
      }
    } catch (const std::exception&) {
      // The working area stays empty: a tab whose frame cannot be made must not take the window down.
      Liberer(frame);
      FFrameCourante = nullptr;
    }
    SkinPanelArrondi->SetVisible(true);
    return;
  }
  // The tabs are disabled from here on. The panel returns to the size of the box because the frame
  // shown before may have made it larger.
  SkinPanelArrondi->SetBounds(SkinPanelArrondi->Left(), SkinPanelArrondi->Top(), ScrollBoxContainer->ClientWidth(),
                              ScrollBoxContainer->ClientHeight());
  const int largeur = SkinPanelArrondi->ClientWidth();
  const int hauteur = SkinPanelArrondi->ClientHeight();
  KBHtmlViewer->SetBounds(0, 0, largeur, hauteur);
  KBHtmlViewer->ChargerHtml(FEntiteCourante ? FEntiteCourante->GetMessageInaccessible() : String());
  // The message is laid out at full width to learn its real size, and the viewer is then reduced
  // to it and centred. A document of 300 x 80 in a panel of 800 x 500 lands at (250, 210). The
  // limits keep the viewer at one pixel or more and within the panel, which must itself be at
  // least one pixel in size.
  const TRect document = KBHtmlViewer->CalculerTailleDocument(largeur);
  const int largeurVue = std::clamp(document.Width(), 1, largeur);
  const int hauteurVue = std::clamp(document.Height(), 1, hauteur);
  KBHtmlViewer->SetBounds((largeur - largeurVue) / 2, (hauteur - hauteurVue) / 2, largeurVue, hauteurVue);
  // Made before the lock picture and the start button, the viewer stays under them.
  KBHtmlViewer->SetVisible(true);
}

void TFormePrincipaleAdminServeur::MettreAJourTitre() {
  // Without an entity the title already in place stays, such as the version text set by
  // SurSuppressionServeur.
  if (FEntiteCourante) SetCaption(FEntiteCourante->GetTitre());
}

void TFormePrincipaleAdminServeur::AppliquerTailleMinimale() {
  // The old constraints are lifted first, zero meaning no limit: with a minimum of 650 still in
  // force, a requested height of 500 would be refused. The new minimum is read back from the
  // window, so it matches the size really obtained.
  if (FHauteurMinimale > 0) {
    Constraints().SetMinHeight(0);
    Constraints().SetMaxHeight(0);
    SetHeight(FHauteurMinimale);
    Constraints().SetMinHeight(Height());
  }
  if (FLargeurMinimale > 0) {
    Constraints().SetMinWidth(0);
    Constraints().SetMaxWidth(0);
    SetWidth(FLargeurMinimale);
    Constraints().SetMinWidth(Width());
  }
}

// Showing needs three things: hiding is not forced, a lock service exists and it is locked. When
// the picture is already in the wanted state nothing is touched, so the panel laid out by
// AfficherFrame is not reset.
void TFormePrincipaleAdminServeur::MettreAJourAffichageVerrouillage(bool AForcerMasquage) {
  const bool montrer = !AForcerMasquage && FVerrouillage && FVerrouillage->GetVerrouille();
  if (FImageVerrouillage->Visible() == montrer) return;
  if (montrer && FFrameCourante) {
    // Placed again, the picture comes over the frame made after it.
    FImageVerrouillage->SetParent(nullptr);
    FImageVerrouillage->SetParent(SkinPanelArrondi);
  }
  FImageVerrouillage->SetVisible(montrer);
  FBoutonDemarrer->SetVisible(montrer && !FIdentifiantMFicheDemarrer.empty());
  // While locked, the margins go so that the picture covers the whole area; they come back with
  // the unlock.
  ScrollBoxContainer->SetAlignWithMargins(!montrer);
  if (montrer) {
    KBHtmlViewer->SetVisible(false);
    SkinPanelArrondi->SetAlign(alClient);
    // The picture may just have been put back on top of the panel, so the start button is raised
    // over it.
    FBoutonDemarrer->BringToFront();
  } else {
    // The size of 200 x 200 is provisional: AfficherFrame sets the real bounds when it next shows
    // a frame or a message.
    SkinPanelArrondi->SetAlign(alNone);
    SkinPanelArrondi->SetBounds(SkinPanelArrondi->Left(), SkinPanelArrondi->Top(), 200, 200);
  }
}

void TFormePrincipaleAdminServeur::BtnVerrouClick() {
  if (!FVerrouillage) return;
  // Unlocking goes through the entity, which may refuse; the button is therefore refreshed from
  // the lock's real state, as the click may have changed its look. Locking needs no agreement, and
  // the window follows through SurNotificationVerrouillage.
  if (FVerrouillage->GetVerrouille()) {
    if (FEntiteCourante) FEntiteCourante->Deverrouiller();
    if (FModeleBoutonVerrou) FVerrouillage->ActualiserBouton(*FModeleBoutonVerrou);
  } else {
    FVerrouillage->SetVerrouille(true);
  }
}

void TFormePrincipaleAdminServeur::TrayIconDblClick() {
  // The icon is hidden first because AmenerAuPremierPlan takes its visibility as the sign that the
  // window is in the notification area. A minimised window is restored before the minimum size is
  // applied, so that the size set is that of the normal window.
  TrayIcon->SetVisible(false);
  if (WindowState() == wsMinimized) SetWindowState(wsNormal);
  AppliquerTailleMinimale();
  Show();
  ActiverFenetre(*this);
}

void TFormePrincipaleAdminServeur::AmenerAuPremierPlan() {
  if (TrayIcon->Visible())
    TrayIconDblClick();
  else
    TKBFenetrePrincipaleCommune::AmenerAuPremierPlan();
}

void TFormePrincipaleAdminServeur::DessinerCadrePilotage(TCanvas& ACanvas, int APixelsParPouce) {
  // Draws nested one-pixel rectangles around the area to the right of the navigation bar,
  // shrinking by one pixel on each side per turn. The loop includes its upper limit: at 96 dots
  // per inch the thickness is 2 and three rectangles are drawn, at 144 it is 3 and four are drawn.
  ACanvas.Brush().SetColor(FJeuxCouleurs.CouleurFoncee);
  TRect cadre{PanelBarreNavigation->Width(), 0, PanelPilotageServeur->Width(), PanelPilotageServeur->Height()};
  const int epaisseur = 2 * APixelsParPouce / 96;
  for (int i = 0; i <= epaisseur; ++i) {
    ACanvas.FrameRect(cadre);
    cadre = TRect{cadre.Left + 1, cadre.Top + 1, cadre.Right - 1, cadre.Bottom - 1};
  }
}

void TFormePrincipaleAdminServeur::ActionAjoutServeurUpdate() {
  // Follows the registry, whose wording and permission to add a server may change while the
  // program runs. The separator is tied to the entry so that it does not remain alone in the menu.
  if (!FGestionServeursAdministres) return;
  ActionAjoutServeur->SetCaption(FGestionServeursAdministres->GetTitreMenuAjoutServeur());
  ActionAjoutServeur->SetVisible(FGestionServeursAdministres->AjoutServeurPossible());
  N3->SetVisible(ActionAjoutServeur->Visible());
}

void TFormePrincipaleAdminServeur::BoutonDemarrerClick() {
  if (FMonsieurFiche) FMonsieurFiche->AfficherFiche(FIdentifiantMFicheDemarrer);
}

bool TFormePrincipaleAdminServeur::ScrollBoxContainerCanResize(int& ANewWidth, int& ANewHeight) {
  // The box still has its old size when this is called, so the proposed dimensions are used. The
  // panel follows the box but does not go below the frame's own size, as in AfficherFrame. The
  // resize is accepted in every case.
  if (FFrameCourante)
    SkinPanelArrondi->SetBounds(SkinPanelArrondi->Left(), SkinPanelArrondi->Top(), std::max(FLargeurFrame, ANewWidth),
                                std::max(FHauteurFrame, ANewHeight));
  return true;
}

void TFormePrincipaleAdminServeur::KBHtmlViewerBeforeBrowse(THtmlContent* AHC, bool& AExecute) {
  // The viewer must not navigate: links in the message carry a server identifier in place of an
  // address, and a click opens the entry of that server for editing.
  AExecute = false;
  if (!AHC || !FListeServeursADistance) return;
  const String identifiant = AHC->URL();
  // Only a server of the saved list: the command line's server ("tcp") and an identifier the list
  // does not hold (any more) are left alone, without an error for the user.
  TypeServeurAdministreADistance serveur;
  bool trouve = false;
  for (const TypeServeurAdministreADistance& candidat : FListeServeursADistance->GetServeurs())
    if (!identifiant.empty() && candidat.Identifiant == identifiant) {
      serveur = candidat;
      trouve = true;
      break;
    }
  if (!trouve) return;
  // The dialog works on a copy, and the saved list is changed only if the user confirms and the
  // port is accepted. The identifier read from the link designates the entry to replace.
  if (SaisirServeurADistance(serveur, FListeServeursADistance->GetPortsInterdits()))
    FListeServeursADistance->ModifierServeur(identifiant, serveur);
}

bool TFormePrincipaleAdminServeur::SaisirServeurADistance(TypeServeurAdministreADistance& AServeur,
                                                          const std::vector<uint16_t>& APortsInterdits) {
  // Returns true only for a confirmed and valid entry. AServeur is written after both checks, so a
  // cancelled dialog or a refused port leaves the caller's data untouched.
  if (!FInformationApplication) return false;
  TFicheSaisieConnexionClient fiche(this);
  const TypeParametresRechercheUDP parametres;
  fiche.Preparer(*FInformationApplication, parametres, parametres, false, 3, 0, 0, APortsInterdits,
                 AServeur.AdresseServeur, AServeur.PortServeur, AServeur.Nom);
  fiche.SetCaption(RS_TitreAjouterServeur);
  if (fiche.ShowModal() != mrOk) return false;
  // Starts from the present port; VerifierPortSaisi receives the variable and can replace it
  // before it is stored.
  uint16_t port = AServeur.PortServeur;
  if (!fiche.VerifierPortSaisi(false, port)) return false;
  // Spaces around the host name are removed, while the description is kept as typed.
  AServeur.AdresseServeur = String(Trim(fiche.EditNomDHote->Text()));
  AServeur.PortServeur = port;
  AServeur.Nom = fiche.EditDescription->Text();
  return true;
}

void TFormePrincipaleAdminServeur::KBHtmlViewerHint(const std::vector<THtmlContent*>& AHCs, String& AHint) {
  // The error block is recognised by its identifier and carries the server's identifier in its
  // title. The first such block settles the matter; if its server is no longer in the registry,
  // the hint stays as it was. A null node fails the cast and is passed over.
  for (THtmlContent* noeud : AHCs) {
    if (!dynamic_cast<THtmlBlock*>(noeud) || noeud->Id() != kIdErreurConnexionMessage) continue;
    TGestionServeurAdministreSignale* serveur = TrouverServeur(noeud->Title());
    if (!serveur) return;
    AHint = serveur->DerniereErreur().empty() ? String(RS_AucunMessageDisponible) : serveur->DerniereErreur();
    return;
  }
}

// Compares the tabs with the entity's present state and redraws them only if something changed,
// since this runs again and again while the program is idle.
void TFormePrincipaleAdminServeur::ExecuterTachePeriodique() {
  if (!FControleCollectionAffichage) return;
  TCollectionAffichage* collection = FControleCollectionAffichage->Collection();
  if (!collection) return;
  TypeChangementsUpdateCollectionAffichage changements;
  collection->Update(FEntiteCourante, changements);
  if (!changements.EstVide()) FControleCollectionAffichage->Rafraichir(false);
}

// The wrappers are handed over with their ownership, so the options screen disposes of them.
// Without a skin service it receives a null skin.
void TFormePrincipaleAdminServeur::CmdOptionsdebugClick() {
  std::vector<std::unique_ptr<TOptionsWrapper>> wrappers;
  wrappers.push_back(std::make_unique<TOptionsWrapperAdminServeur>());
  wrappers.push_back(std::make_unique<TOptionsWrapperCommunProduits>());
  wrappers.push_back(std::make_unique<TOptionsWrapperLibrairies>());
  AfficherOptionsDynamiques(std::move(wrappers), RS_TitreOptionsDynamiques,
                            FGestionSkin ? FGestionSkin->GetSkinData(1) : nullptr, false);
}

void TFormePrincipaleAdminServeur::CmdOptionsDebugServeurClick() {
  auto* serveur = dynamic_cast<TGestionServeurAdministre*>(FEntiteCourante);
  // The cheap tests come first: unlocking may ask something of the user, so it is not attempted on
  // an entity of another type or one that does not answer.
  if (!serveur || !serveur->EstAccessible() || !serveur->Deverrouiller()) return;
  if (std::unique_ptr<TGestionOptionsDynamiques> options = serveur->CreerGestionOptionsDynamiques())
    options->ChargerOptionsServeur();
}

void TFormePrincipaleAdminServeur::ExplorerOptionsdebugServeurClick() {
  if (!FGestionServeursAdministres) return;
  // Looks for an executable on this machine and opens the directory derived from its path; when
  // none is found, nothing happens.
  const String executable = FGestionServeursAdministres->ChercherExecutableCompatible();
  if (!executable.empty()) OuvrirDansExplorateur(RepertoireInterneApplication(executable));
}

void TFormePrincipaleAdminServeur::CmdDeclenchementExceptionServeurUpdate() {
  // The entry is enabled for whatever entity is shown; the execution below makes the finer check
  // that it is a server and can be unlocked.
  CmdDeclenchementExceptionServeur->SetEnabled(FEntiteCourante != nullptr);
}

void TFormePrincipaleAdminServeur::CmdDeclenchementExceptionServeurExecute() {
  auto* serveur = dynamic_cast<TGestionServeurAdministre*>(FEntiteCourante);
  if (!serveur || !serveur->Deverrouiller()) return;
  try {
    serveur->GetService<IServiceAdministrationApplicatifServeur>()->GenererException();
  } catch (...) {
    // The server's error path is what is tried: what comes back here is of no use to the user.
  }
}

// For a lock, an edit in progress or something just closed above the window sends the update to
// the queue. The two tests run in that order, so menus and windows are not closed while an edit
// still holds the screen. An unlock, or a lock with nothing in the way, is shown immediately, as
// is the case without a queue.
void TFormePrincipaleAdminServeur::SurNotificationVerrouillage(bool AEtat) {
  // Locking waits for the edit in progress, the menus and the windows above this one to be done;
  // unlocking shows at once.
  if (!AEtat || (!TSingletonGestionSaisies::SortirSiEnSaisie(true) && !FermerMenusEtFichesAuDessus(this)) ||
      !FGestionTraitementDiffere) {
    SurChangementVerrouillage();
    return;
  }
  FGestionTraitementDiffere->AjouterNotifyEvent([this](TComponent&) { SurChangementVerrouillage(); }, this, false,
                                                false);
}

void TFormePrincipaleAdminServeur::SurChangementVerrouillage() {
  // Once the main loop has ended the program is closing, and rebuilding the display would be
  // pointless.
  if (const TBoucleMessages* boucle = BouclePrincipale(); boucle && boucle->EstTermine()) return;
  // The lock is read again instead of passing on the notified state, because it may have changed
  // while this call was queued. The picture is placed before the frame is freed, so the content is
  // covered first.
  MettreAJourAffichageVerrouillage(!BtnVerrou->Visible());
  if (FVerrouillage && FVerrouillage->GetVerrouille()) {
    // A locked console keeps no frame alive under the picture. After unlocking, the tab control is
    // refreshed so that the display is requested anew.
    Liberer(FFrameCourante);
    FFrameCourante = nullptr;
  } else if (FControleCollectionAffichage && FControleCollectionAffichage->Collection()) {
    FControleCollectionAffichage->Rafraichir(true);
  }
  if (FVerrouillage && FModeleBoutonVerrou) FVerrouillage->ActualiserBouton(*FModeleBoutonVerrou);
}

void TFormePrincipaleAdminServeur::CollectionAffichageChange(TComponent&, TObjetAffichage& AObjetAffichage) {
  // Runs inside the tab control's event, so the frame is not replaced here: the treatment waits
  // until no edit and no other display change is in progress. Without a queue the selection
  // changes nothing in the working area.
  if (!FGestionTraitementDiffere) return;
  FGestionTraitementDiffere->Ajouter(
      Ref<ITraitementDiffere>(Creer<TTraitementDiffereChangementAffichage>(&AObjetAffichage, *this).get()), true);
}

void TFormePrincipaleAdminServeur::ArrangerPanelBoutons() {
  // The layout is redone first because the width needed depends on which buttons are visible. Call
  // this after showing or hiding one of the panel's buttons.
  PanelBoutons->ForcerMiseEnPage();
  PanelBoutons->SetWidth(PanelBoutons->LargeurNecessaire(true));
}

// ---- Deferred treatments

namespace {

// Gives null both for a null object and for a display object that is not a TAffichageAS.
TEntiteAdministrable* EntiteDe(TObjetAffichage* AObjet) {
  auto* affichage = dynamic_cast<TAffichageAS*>(AObjet);
  return affichage ? affichage->Entite() : nullptr;
}

// Whether the registry still holds the entity (the server bar may have removed it meanwhile).
bool EstDansRegistre(IGestionServeursAdministres* ARegistre, const TEntiteAdministrable* AEntite) {
  // Pointers are compared and the entity is not read, so the question can be asked about one that
  // may already have been destroyed.
  if (!ARegistre || !AEntite) return false;
  if (ARegistre->GetEntiteInstanciateurServeurs() == AEntite) return true;
  const std::vector<TGestionServeurAdministreSignale*> serveurs = ARegistre->GetServeurs();
  return std::any_of(serveurs.begin(), serveurs.end(),
                     [AEntite](TGestionServeurAdministreSignale* AServeur) { return AServeur == AEntite; });
}

// Common rule for treatments that change the display: given up when the program is ending or the
// window is gone, kept waiting during an edit or while AfficherFrame is at work, run otherwise.
TypeEtatTraitementDiffere EtatApresSaisie(bool AApplicationTerminee, TFormePrincipaleAdminServeur* AFenetre) {
  if (AApplicationTerminee || !AFenetre) return ETD_AAbandonner;
  if (TSingletonGestionSaisies::SortirSiEnSaisie(false) || AFenetre->ChangementAffichageEnCours()) return ETD_EnAttente;
  return ETD_AExecuter;
}

}  // namespace

TTraitementDiffereChangementAffichage::TTraitementDiffereChangementAffichage(TObjetAffichage* AObjetAffichage,
                                                                             TFormePrincipaleAdminServeur& AFenetre)
    : TTraitementDiffereAbonneEntiteAdministrable(EntiteDe(AObjetAffichage)),
      TTraitementDiffereFenetre(AFenetre),
      FObjetAffichage(AObjetAffichage),
      FAvecEntite(EntiteDe(AObjetAffichage) != nullptr) {}

TypeEtatTraitementDiffere TTraitementDiffereChangementAffichage::GetEtatExecution(bool AApplicationTerminee) {
  return EtatApresSaisie(AApplicationTerminee, Fenetre());
}

bool TTraitementDiffereChangementAffichage::Executer() {
  // A display object without entity has nothing the base watches: it stands while its window does.
  if (!TTraitementDiffereAbonneEntiteAdministrable::Executer() && FAvecEntite) return true;
  // Past this point the entity, if there was one, is still there. FAvecEntite was noted at
  // creation to tell an object that had no entity from one whose entity has gone since, which ends
  // the treatment above without any display.
  TFormePrincipaleAdminServeur* fenetre = Fenetre();
  if (!fenetre) return true;
  // An entity that has become inaccessible while the treatment was waiting gets no frame: a null
  // object leaves the choice between the message and an empty area to the tab control's state.
  if (FObjetAffichage && FEntite && !FEntite->EstAccessible())
    fenetre->AfficherFrame(nullptr);
  else
    fenetre->AfficherFrame(FObjetAffichage);
  return true;
}

TTraitementDiffereChangementServeurAdministre::TTraitementDiffereChangementServeurAdministre(
    TGestionServeurAdministreSignale* AEntite, TFormePrincipaleAdminServeur& AFenetre,
    const Ref<IGestionServeursAdministres>& AGestionServeursAdministres)
    : TTraitementDiffere(true),
      TTraitementDiffereFenetre(AFenetre),
      FEntite(AEntite),
      FGestionServeursAdministres(AGestionServeursAdministres) {}

TypeEtatTraitementDiffere TTraitementDiffereChangementServeurAdministre::GetEtatExecution(bool AApplicationTerminee) {
  return EtatApresSaisie(AApplicationTerminee, Fenetre());
}

// The entity was stored as a plain pointer, so its presence in the registry is checked before use.
// If the window or the server has gone, the treatment ends without doing anything; returning true
// marks it as finished.
bool TTraitementDiffereChangementServeurAdministre::Executer() {
  TFormePrincipaleAdminServeur* fenetre = Fenetre();
  if (!fenetre || !EstDansRegistre(FGestionServeursAdministres.get(), FEntite)) return true;
  // The switch is announced through the registry's subscribers, the window being one of them, so
  // that other subscribers learn of it too. The old entity is read now, not at creation, because
  // another switch may have taken place in between.
  Interroger<IAbonneGestionServeursAdministres>(FGestionServeursAdministres->GetInvocateurAbonnes()->GetDiffuseur())
      ->SurChangementServeurActif(fenetre->EntiteCourante(), FEntite, false);
  // Unlocking is a separate treatment, hence the false given above: the new server is on show
  // before the user is asked for anything.
  if (const Ref<IGestionTraitementDiffere>& traitements = fenetre->GestionTraitementDiffere())
    traitements->Ajouter(
        Ref<ITraitementDiffere>(Creer<TTraitementDiffereDeverrouillerGestionServeurAdministre>(FEntite).get()), true);
  return true;
}

TTraitementDifferePassageALEtatEteint::TTraitementDifferePassageALEtatEteint(TGestionServeurAdministre* AEntite,
                                                                             TFormePrincipaleAdminServeur& AFenetre)
    : TTraitementDiffereApresSortieSaisieEtFermetureFiches(true, &AFenetre),
      TTraitementDiffereFenetre(AFenetre),
      FEntite(AEntite) {}

TypeEtatTraitementDiffere TTraitementDifferePassageALEtatEteint::GetEtatExecution(bool AApplicationTerminee) {
  // Kept for Executer, which has no such argument and must not touch the window when the program
  // is ending.
  FApplicationTerminee = AApplicationTerminee;
  if (!Fenetre()) return ETD_AAbandonner;
  return TTraitementDiffereApresSortieSaisieEtFermetureFiches::GetEtatExecution(AApplicationTerminee);
}

bool TTraitementDifferePassageALEtatEteint::Executer() {
  TFormePrincipaleAdminServeur* fenetre = Fenetre();
  if (FApplicationTerminee || !fenetre) return true;
  // The entity is used only if the window still shows it or the registry still holds it; otherwise
  // the stored pointer may no longer be valid.
  if (fenetre->EntiteCourante() == FEntite || EstDansRegistre(fenetre->GestionServeursAdministres(), FEntite))
    fenetre->MettreAJourEtatEntite(FEntite);
  return true;
}

TTraitementDiffereActualisationBarre::TTraitementDiffereActualisationBarre(TEntiteAdministrable* AEntite,
                                                                           TBarreServeursAdministrables* ABarre,
                                                                           TFormePrincipaleAdminServeur& AFenetre)
    : TTraitementDiffere(true, kIdTraitementDiffActualisationBarre),
      TTraitementDiffereFenetre(AFenetre),
      FEntite(AEntite),
      FBarre(ABarre),
      FIdentifiantUnique(AEntite ? AEntite->Identifiant() : String()) {}

TypeEtatTraitementDiffere TTraitementDiffereActualisationBarre::GetEtatExecution(bool AApplicationTerminee) {
  // Does not wait for the end of an edit by itself, unlike the treatments that replace the frame:
  // it merely updates one control of the bar. The base class decides once the window is known to
  // exist.
  if (!Fenetre()) return ETD_AAbandonner;
  return TTraitementDiffere::GetEtatExecution(AApplicationTerminee);
}

bool TTraitementDiffereActualisationBarre::Executer() {
  // The bar finds the control by the identifier copied at creation: the entity is not read.
  if (Fenetre() && FBarre) FBarre->ActualiserControle(FIdentifiantUnique, nullptr);
  return true;
}

}  // namespace orv
