/*
 * Builds the page that shows and edits who is assigned to a planning, and the factory that opens
 * it on a given planning. The page works either on one planning fixed at creation or on the
 * selection of a left-hand list. PlanningsConcernes decides between the two, and the buttons,
 * titles and right-hand list are refreshed from its answer. A selection change in the left list
 * comes back through THote to ActualiserAffectations, which points one shared content object at
 * the planning. The model buttons then act on the planning held by that content, so it must be set
 * before they are used.
 */
#include "screens/utilisateurs/FicheListesAffectationUtilisateurs.h"

#include "administration/entites/GestionServeurAdministre.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/object/InterfaceExtensible.h"
#include "lists/selection/ListeSelec.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Ressources.h"
#include "screens/utilisateurs/Chaines_AffectationsUtilisateurs.h"
#include "screens/utilisateurs/ContenuOV_AffectationsUtilisateurs.h"
#include "screens/utilisateurs/ContenuSelecModeleUtilisateur.h"
#include "screens/utilisateurs/ContenuSelecServeurDonnees.h"
#include "screens/utilisateurs/ServiceBaseUTI.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/FicheTexteSkin.h"
#include "ui/skin/InterfacesFiches.h"
#include "users/connexion/QuiUTI.h"
#include "users/schema/ServiceServeurDonnees.h"
#include "users/schema/TableUTI_ServeurDonnees.h"
#include "users/stockage/InstanciateursBaseUTI.h"

namespace orv {

namespace {

constexpr int32_t kColPlanningFiche = 1;
constexpr int32_t kColLoginFiche = 0;
constexpr int32_t kColNomFiche = 1;
constexpr int32_t kLargeurGauche = 250;
constexpr int32_t kEcartDroit = 10;
constexpr int32_t kLongueurNomModele = 255;
constexpr TypeCodeChar kPictoAideModele = 0xF128;
constexpr StringView kAideFiche = u"MFicheAffectationUtilisateurs";
constexpr StringView kAideModele = u"MFicheModeleAffectation";

// AProprietaire is the owning component while AParent is only where the panel is drawn, so a panel
// nested in another still belongs to the page. The caption starts hidden and appears only when
// MontrerTexteAffectations gives it a text.
TKBSkinPanel& CreerPanneauAffectations(TComponent& AProprietaire, TWinControl& AParent, TAlign AAlign) {
  TKBSkinPanel& panneau = Creer<TKBSkinPanel>(AProprietaire);
  panneau.SetParent(&AParent);
  panneau.SetAlign(AAlign);
  panneau.SetBevelOuter(bvNone);
  panneau.SetShowCaption(false);
  return panneau;
}

TKBPanelTitre& CreerTitreAffectations(TComponent& AProprietaire, TWinControl& AParent) {
  TKBPanelTitre& titre = Creer<TKBPanelTitre>(AProprietaire);
  titre.SetParent(&AParent);
  titre.SetAlign(alTop);
  titre.SetHeight(26);
  return titre;
}

// The caption of a panel shown alone (empty: none).
void MontrerTexteAffectations(TKBSkinPanel& APanneau, StringView ATexte) {
  APanneau.SetCaption(ATexte);
  APanneau.SetShowCaption(!ATexte.empty());
}

// Looks the help service up at each call and gives an empty reference when the application has not
// registered it, so callers must test the result.
Ref<IMonsieurFiche> ServicePagesAideAffectations() {
  if (!TSingletonDictionnaireExtensions::Connait(IMonsieurFiche::IID)) return {};
  Ref<IMonsieurFiche> service;
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(service);
  return service;
}

}  // namespace

// Receives the events of both lists on behalf of the page. It keeps a plain reference to the page,
// which owns it through FHote, so it must not be used beyond the page's life.
class TFicheListesAffectationUtilisateurs::THote : public TObjetInterfacable, public IContainerListeSelec {
  ORV_CLASSE(THote, TObjetInterfacable, IContainerListeSelec)
public:
  explicit THote(TFicheListesAffectationUtilisateurs& AFiche) : TObjetInterfacable(false), FFiche(AFiche) {}
  void SurChangementSelection(TListeSelec& AListe) override {
    // Both lists share this host, so the sender is compared: a selection among the assignments
    // must not reload them. Events raised during construction, before the assignments content
    // exists, are dropped by ActualiserAffectations.
    if (&AListe == FFiche.ListePlannings) FFiche.ActualiserAffectations();
  }
  void SurFinValidation(TListeSelec&, TypeEtatValidation) override {}
  void SurModificationLigne(TListeSelec&, int32_t, int32_t) override {}
  void SurEditionEnCours(TListeSelec&, bool) override {}
  void SurDemandeTaille(TListeSelec&, int32_t, int32_t) override {}

private:
  TFicheListesAffectationUtilisateurs& FFiche;
};

// APlanning is 0 when no planning is imposed. The host is created in the initialiser list because
// both lists receive its pointer as they are built. The contents are attached after the controls,
// and the layout and first refresh come last since they read what the earlier steps set.
TFicheListesAffectationUtilisateurs::TFicheListesAffectationUtilisateurs(TComponent* AOwner,
                                                                         Ref<IGestionBaseUtilisateurs> ABase,
                                                                         Ref<IInformationApplication> AInformation,
                                                                         uint32_t APlanning)
    : TKBSkinFrame(AOwner),
      FBase(std::move(ABase)),
      FInformation(std::move(AInformation)),
      FPlanning(APlanning),
      FHote(std::make_unique<THote>(*this)) {
  SetBounds(0, 0, 900, 560);
  PanelPrincipal = &CreerPanneauAffectations(*this, *this, alClient);
  PanelGauche = &CreerPanneauAffectations(*this, *PanelPrincipal, alNone);
  // Starting width only: PanelPrincipalPostResize replaces it with kLargeurGauche at the end of
  // the constructor and at each resize.
  PanelGauche->SetWidth(233);
  TitreListeProfils = &CreerTitreAffectations(*this, *PanelGauche);
  TitreListeProfils->SetCaption(u" " + LoadResString(RS_TitrePlanningsAffectations));
  PanelDroit = &CreerPanneauAffectations(*this, *PanelPrincipal, alNone);
  PanelTitreUtilisateurs = &CreerTitreAffectations(*this, *PanelDroit);
  PanelTitreUtilisateurs->SetCaption(u" " + LoadResString(RS_TitreAffectationsProfils));
  // Without application information the page behaves as for GAI_AdminControleur, so the help and
  // the model buttons are shown.
  const TypeGenreApplicationKerbel genre = FInformation ? FInformation->GetGenre() : GAI_AdminControleur;
  if (genre != GAI_Monoposte) PanelTitreUtilisateurs->SetIdentifiantAide(kAideFiche);
  PanelBoutons = &CreerPanneauAffectations(*this, *PanelDroit, alBottom);
  PanelBoutons->SetHeight(34);
  PanelListe = &CreerPanneauAffectations(*this, *PanelDroit, alClient);

  ibtnAppliquerModele = &Creer<TKBButton>(*this);
  ibtnAppliquerModele->SetParent(PanelBoutons);
  ibtnAppliquerModele->SetCaption(LoadResString(RS_AppliquerModeleAffectations));
  ibtnAppliquerModele->SetLeft(0);
  ibtnAppliquerModele->SetTop(6);
  ibtnAppliquerModele->OnClick = [this](TComponent&) { ibtnAppliquerModeleClick(); };
  ibtnCreerModele = &Creer<TKBButton>(*this);
  ibtnCreerModele->SetParent(PanelBoutons);
  ibtnCreerModele->SetCaption(LoadResString(RS_EnregistrerModeleAffectations));
  ibtnCreerModele->SetLeft(ibtnAppliquerModele->Left() + ibtnAppliquerModele->Width() + 6);
  ibtnCreerModele->SetTop(6);
  ibtnCreerModele->OnClick = [this](TComponent&) { ibtnCreerModeleClick(); };
  BtnMonsieurFiche = &Creer<TKBFlatBoutonImage>(*this);
  BtnMonsieurFiche->SetParent(PanelBoutons);
  BtnMonsieurFiche->SetAutosize(false);
  // Placed 26 from the right edge for a width of 22, which leaves a margin of 4: in a panel 400
  // wide it spans 374 to 396. The right anchor keeps that margin when the panel is resized.
  BtnMonsieurFiche->SetBounds(PanelBoutons->Width() - 26, 6, 22, 22);
  BtnMonsieurFiche->SetAnchors(TAnchors{akTop, akRight});
  BtnMonsieurFiche->DefinirPicto(kPictoAideModele, clNone);
  if (const Ref<IMonsieurFiche> aide = ServicePagesAideAffectations())
    BtnMonsieurFiche->SetHint(aide->TitreFiche(kAideModele));
  BtnMonsieurFiche->OnClick = [this](TComponent&) { BtnMonsieurFicheClick(); };
  // Models are offered neither in single-seat use nor on a client; the three controls are still
  // created there, so the rest of the code can use them without a null test.
  const bool modeles = genre != GAI_Monoposte && genre != GAI_Client;
  ibtnCreerModele->SetVisible(modeles);
  ibtnAppliquerModele->SetVisible(modeles);
  BtnMonsieurFiche->SetVisible(modeles);

  ListePlannings = new TListeSelec(this, FHote.get());
  ListePlannings->SetParent(PanelGauche);
  // This top is the reference for the layout: PanelPrincipalPostResize reads it back and changes
  // only the width and height.
  ListePlannings->SetTop(TitreListeProfils->Top() + TitreListeProfils->Height() + 5);
  ListePlannings->SetColonnes({kColPlanningFiche}, {200}, {}, {});
  ListePlannings->SetNombreLignesFixes(1);

  ListeAffectations = new TListeSelec(this, FHote.get());
  ListeAffectations->SetParent(PanelListe);
  ListeAffectations->SetAlign(alClient);
  ListeAffectations->SetNombreLignesFixes(1);
  ListeAffectations->SetColonnes({kColLoginFiche, kColNomFiche}, {150, 150}, {}, {});
  ListeAffectations->SetColonnesEditables({kColLoginFiche, kColNomFiche}, {});
  ListeAffectations->SetFournisseurMenuContextuel(
      [this](TPopupMenu& AMenu, TListeSelec& AListe, const TypeLignesSelec& ALignes) {
        TMenuItem& item = Creer<TMenuItem>(AMenu);
        item.SetCaption(LoadResString(RS_RetirerDuProfil));
        // The rows are captured by copy because the click comes after this function has returned,
        // when the caller's ALignes may be gone. The list is captured by reference and must
        // outlive the menu.
        item.OnClick = [this, &AListe, ALignes](TComponent&) {
          if (FContenuAffectations && FContenuAffectations->ConfirmerSuppression(AListe, ALignes))
            AListe.Actualiser(true);
        };
        AMenu.Items().Add(item);
      });
  PanelPrincipal->OnResize = [this](TComponent&) { PanelPrincipalPostResize(); };

  // Without an open base neither content is created; the lists stay empty and Actualiser shows the
  // connection message instead.
  if (TBaseXiUTI* base = Base()) {
    FContenuAffectations = std::make_unique<TContenuOV_AffectationsUtilisateurs>(FBase, FInformation);
    // A fixed planning counts only if the table still has it. A number that is 0 or unknown brings
    // the left list back, so the page remains usable.
    if (FPlanning != 0 && base->GetTable<TXiServeurDonnees>()->ArticleExiste(FPlanning)) {
      PanelGauche->SetVisible(false);
    } else {
      PanelGauche->SetVisible(true);
      // The user is asked for only when a session exists. Without one, or for a user with neither
      // administrator right, FContenuPlannings stays null and the left list offers no planning.
      auto* qui = base->GetSession() ? dynamic_cast<TQuiUTI*>(base->GetQui()) : nullptr;
      if (qui != nullptr && (qui->EstSuperAdministrateur() || qui->EstAdminBasePotentiel())) {
        FContenuPlannings = Creer<TContenuSelecServeurDonnees>(*base);
        ListePlannings->SetContenu(FContenuPlannings.get(), TypeOptionsListeSelec{cSelecAvecMultiSelection});
      }
    }
  }
  // Must follow the choice of PanelGauche's visibility, because the position of the right panel
  // depends on it.
  PanelPrincipalPostResize();
  Actualiser();
}

TFicheListesAffectationUtilisateurs::~TFicheListesAffectationUtilisateurs() {
  // The contents go first; the lists are the page's components and go with it.
  for (TListeSelec* liste : {ListePlannings, ListeAffectations})
    if (liste != nullptr) liste->DetacherContenu();
  // The lists were given raw pointers to these contents, hence the detachment before either is
  // released.
  FContenuAffectations.reset();
  FContenuPlannings = nullptr;
}

// Null when there is no base manager or when it has no base to give; callers test it before use.
TBaseXiUTI* TFicheListesAffectationUtilisateurs::Base() const { return FBase ? FBase->GetBaseXiUTI() : nullptr; }

// The plannings the page currently works on: the fixed one alone, otherwise the rows selected in
// the left list. The table is checked at each call, so a fixed planning deleted while the page is
// open stops being returned and the list selection takes over, or nothing when that list has no
// content.
std::vector<uint32_t> TFicheListesAffectationUtilisateurs::PlanningsConcernes() const {
  TBaseXiUTI* base = Base();
  if (base != nullptr && FPlanning != 0 && base->GetTable<TXiServeurDonnees>()->ArticleExiste(FPlanning))
    return {FPlanning};
  if (!FContenuPlannings) return {};
  return GetServeursDonneesSelectionnes(*FContenuPlannings, *ListePlannings);
}

void TFicheListesAffectationUtilisateurs::MettreAJourBoutons(const std::vector<uint32_t>& APlannings) {
  ibtnAppliquerModele->SetEnabled(!APlannings.empty());
  // A model is recorded from a single source planning, so a selection of none or of several
  // disables this button.
  ibtnCreerModele->SetEnabled(APlannings.size() == 1);
}

// Full refresh: base state, list of plannings, title, then the assignments. It does nothing while
// FOccupe is set.
void TFicheListesAffectationUtilisateurs::Actualiser() {
  if (FOccupe) return;
  TBaseXiUTI* base = Base();
  if (base == nullptr) {
    PanelGauche->SetVisible(false);
    PanelDroit->SetVisible(false);
    MontrerTexteAffectations(*PanelPrincipal, LoadResString(RS_ConnexionControleurAffectations));
    return;
  }
  PanelDroit->SetVisible(true);
  // Removes the connection message that an earlier refresh without a base may have left.
  MontrerTexteAffectations(*PanelPrincipal, u"");
  // The list is reloaded before PlanningsConcernes reads its selection, so the numbers used below
  // match the current rows.
  if (FContenuPlannings) ListePlannings->Actualiser(true);
  const std::vector<uint32_t> plannings = PlanningsConcernes();
  MettreAJourBoutons(plannings);
  // Same test as in PlanningsConcernes; the two must stay in step, or the title would describe
  // another source than the plannings returned.
  const bool depuisListe = !(FPlanning != 0 && base->GetTable<TXiServeurDonnees>()->ArticleExiste(FPlanning));
  if (!depuisListe) {
    PanelTitreUtilisateurs->SetCaption(u" " + LoadResString(RS_TitreAffectationsProfils));
  } else if (!plannings.empty()) {
    // The title names the first selected planning. With an empty selection or a row that can't be
    // read, the previous title stays.
    TypeServeurDonnees planning;
    if (base->GetTable<TXiServeurDonnees>()->LireServeurDonnees(plannings.front(), planning))
      PanelTitreUtilisateurs->SetCaption(u" " + planning.NomSysteme + u" : " +
                                         LoadResString(RS_TitreAffectationsProfils));
  }
  ActualiserAffectations();
}

// Reloads the right side alone, without touching the left list, which makes it suitable as the
// answer to that list's selection event. It has no effect until the assignments content exists.
void TFicheListesAffectationUtilisateurs::ActualiserAffectations() {
  if (FOccupe || !FContenuAffectations) return;
  const std::vector<uint32_t> plannings = PlanningsConcernes();
  MettreAJourBoutons(plannings);
  if (plannings.size() == 1) {
    // One content object serves every planning shown, so its planning and rebuild flag are set
    // before it is handed to the list again.
    FContenuAffectations->SetPlanning(plannings.front());
    if (FPlanning != 0) FContenuAffectations->SetPlanningConnecte(FPlanning);
    FContenuAffectations->FReconstruire = true;
    ListeAffectations->SetContenu(
        FContenuAffectations.get(),
        TypeOptionsListeSelec{cSelecAvecMultiSelection, cSelecSupprAvecInfoFantome, cSelecDropAvecInfoFantome});
    ListeAffectations->SetVisible(true);
    MontrerTexteAffectations(*PanelDroit, u"");
  } else {
    // With no planning or several, the list is hidden and the panel's caption asks for a
    // selection. The content keeps the planning it had.
    MontrerTexteAffectations(*PanelDroit, LoadResString(RS_SelectionnezUnPlanning));
    ListeAffectations->SetVisible(false);
  }
}

void TFicheListesAffectationUtilisateurs::ibtnAppliquerModeleClick() {
  TBaseXiUTI* base = Base();
  if (base == nullptr || !FContenuAffectations) return;
  uint32_t modele = 0;
  // Choosing a model can end in validation with number 0, meaning no model, which is treated like
  // a cancellation.
  if (!ChoisirModeleAffectation(modele, *base) || modele == 0) return;
  if (PoserQuestionOuiNon(LoadResString(RS_ConfirmerApplicationModele)) != mrYes) return;
  try {
    ServiceBaseUTI<IServiceServeurDonnees>(base)->AppliquerUnModele(FContenuAffectations->Planning(), modele);
  } catch (const Exception&) {
    AfficherInformation(LoadResString(RS_ImpossibleAppliquerModele), LoadResString(RS_TitreCreationModeleImpossible));
  }
  // Runs after a failure too, so the list shows what the base really holds. The content is null as
  // long as no single planning has been displayed.
  if (ListeAffectations->Contenu() != nullptr) ListeAffectations->Actualiser(true);
}

void TFicheListesAffectationUtilisateurs::ibtnCreerModeleClick() {
  TBaseXiUTI* base = Base();
  if (base == nullptr || !FContenuAffectations) return;
  TypeServeurDonnees planning;
  // The planning is read again for its name; if it can no longer be read, nothing is asked or
  // created.
  if (!base->GetTable<TXiServeurDonnees>()->LireServeurDonnees(FContenuAffectations->Planning(), planning)) return;
  String nom = LoadResString(RS_PrefixeNomModele) + planning.NomSysteme;
  // The proposed name goes in through nom and the user's entry comes back in it, so the call below
  // sends the edited text. Refusing the entry leaves the server untouched.
  if (!SaisirTexte(LoadResString(RS_TitreCreerModele), kLongueurNomModele, LoadResString(RS_LibelleNomModele), false,
                   nom, true))
    return;
  try {
    uint32_t numero = 0;
    ServiceBaseUTI<IServiceModeleServeurDonnees>(base)->CreerDepuisServeurDonneesEtNom(FContenuAffectations->Planning(),
                                                                                       nom, numero);
  } catch (const Exception&) {
    AfficherInformation(LoadResString(RS_ModeleNomExistant), LoadResString(RS_TitreCreationModeleImpossible));
  }
}

void TFicheListesAffectationUtilisateurs::BtnMonsieurFicheClick() {
  if (const Ref<IMonsieurFiche> aide = ServicePagesAideAffectations()) aide->AfficherFiche(kAideModele);
}

// Places by hand the two panels created with alNone. At a width of 900 with the left panel
// visible, the right one starts at 250 + 10 = 260 and is 640 wide; with the left panel hidden it
// starts at 0 and takes the full 900. Widths and heights are floored at 0, so a main panel 200
// wide gives 0 rather than -60.
void TFicheListesAffectationUtilisateurs::PanelPrincipalPostResize() {
  const int32_t hauteur = PanelPrincipal->Height();
  PanelGauche->SetBounds(0, 0, kLargeurGauche, hauteur);
  const int32_t gauche = PanelGauche->Visible() ? PanelGauche->Width() + kEcartDroit : 0;
  PanelDroit->SetBounds(gauche, PanelGauche->Top(), std::max(PanelPrincipal->Width() - gauche, 0), hauteur);
  // Uses the height just given to PanelDroit, so this must come after it. For a height of 560 and
  // a list top of 31, the list is 560 - 31 - 6 = 523 high.
  ListePlannings->SetBounds(0, ListePlannings->Top(), PanelGauche->Width(),
                            std::max(PanelDroit->Height() - ListePlannings->Top() - 6, 0));
}

// Only stores what identifies the planning; CreerFrame turns it into a number, so the lookup uses
// the table as it is when the page is opened.
TInstanciateurFrameAffectationUtilisateurs::TInstanciateurFrameAffectationUtilisateurs(
    TEntiteAdministrable* AEntite, Ref<IGestionBaseUtilisateurs> ABase, Ref<IInformationApplication> AInformation,
    StringView AIdentifiantServeur, StringView ANomPlanning)
    : TInstanciateurFrameAS(AEntite),
      FBase(std::move(ABase)),
      FInformation(std::move(AInformation)),
      FIdentifiantServeur(AIdentifiantServeur),
      FNomPlanning(ANomPlanning) {}

// Finds the planning by its identifier first, then by name, and creates the page on it. When
// neither matches, or no base is open, planning stays 0 and the page opens without a fixed
// planning. AOwner is dereferenced and must not be null.
TControl* TInstanciateurFrameAffectationUtilisateurs::CreerFrame(TComponent* AOwner) {
  uint32_t planning = 0;
  if (TBaseXiUTI* base = FBase ? FBase->GetBaseXiUTI() : nullptr) {
    auto* plannings = base->GetTable<TXiServeurDonnees>();
    if (!FIdentifiantServeur.empty()) planning = plannings->NumeroServeurDonneesDeGUID(FIdentifiantServeur);
    String nom = FNomPlanning;
    // The administered server's name is used only when no name was given. An entity that is null
    // or of another type leaves nom empty, and the search is skipped.
    if (nom.empty())
      if (auto* entite = dynamic_cast<TGestionServeurAdministre*>(FEntite)) nom = entite->Nom();
    for (const uint32_t numero : plannings->GetNumeros()) {
      // Stops as soon as a number is known: if the identifier gave 7, the loop ends on its first
      // pass without reading a row. Otherwise the first row whose name is exactly equal wins, even
      // if a later one has the same name.
      if (planning != 0 || nom.empty()) break;
      TypeServeurDonnees serveur;
      if (plannings->LireServeurDonnees(numero, serveur) && serveur.NomSysteme == nom) planning = numero;
    }
  }
  return &Creer<TFicheListesAffectationUtilisateurs>(*AOwner, FBase, FInformation, planning);
}

}  // namespace orv
