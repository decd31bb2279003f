/*
 * Puts the pages of the users base in four tabs and keeps the active one up to date. The base
 * constructor makes a message label, a page control and four hidden tabs; the concrete frame's
 * constructor then calls CreerPages, which fills the requested tabs and ends in InitialiserPages,
 * where the tabs or the message are chosen. Later refreshes go through ActualiserPageActive,
 * whether they come from a change of tab or from the administered server's relay. The concrete
 * frame also saves the display settings, and the last class creates it for an entity.
 */
#include "screens/utilisateurs/FrameOV_Utilisateurs.h"

#include "administration/entites/ServeurAdministre.h"
#include "administration/extensions/GestionASParametresAffichage.h"
#include "foundation/object/InterfaceExtensible.h"
#include "platform/vcl/PageControl.h"
#include "screens/communs/RelaisActualisation.h"
#include "screens/utilisateurs/Chaines_ListeUtilisateurs.h"
#include "screens/utilisateurs/EcrListeUtilisateurs.h"
#include "system/environnement/InformationApplication.h"
#include "ui/controls/KBLabel.h"
#include "ui/forms/I_Saisies.h"
#include "ui/inputs/KBComCtrls.h"
#include "users/schema/TableUTI_Utilisateur.h"
#include "users/stockage/InstanciateursBaseUTI.h"

namespace orv {

namespace {

// Indexed by the ordinal of TypePageFicheUtilisateurs: a page added or moved in the enumeration
// must be added or moved here too.
constexpr StringView kCaptionsPages[4] = {RS_PageListeUtilisateurs, RS_PageProfilsUtilisation,
                                          RS_PageAffectationProfils, RS_PageUtilisateursBase};

// Bit n stands for page n. With kPagesControleur, 7, pages 0 to 2 pass, while page 3 gives 7 & 8 =
// 0 and is left out.
bool PageDemandee(TypePagesFicheUtilisateurs APages, int APage) { return (APages & (1u << APage)) != 0; }

}  // namespace

// The pages asked and the import manager are left unnamed because they only matter to CreerPages.
// That call cannot be made from here: during this constructor a virtual call to CreerFicheListe
// would not reach the derived class.
TFicheOVUtilisateurs::TFicheOVUtilisateurs(TComponent* AOwner, const Ref<IGestionBaseUtilisateurs>& ABaseUtilisateurs,
                                           const Ref<IGestionDroitsFonctionnelsAdmin>& ADroits,
                                           const Ref<IGestionParamsAffListeUtilisateurs>& AParametres,
                                           TypePagesFicheUtilisateurs, int32_t ANumeroPlanning,
                                           const Ref<IGestionImportUtilisateurs>&,
                                           const Ref<IPersistanceColonnes>& APersistance)
    : TKBSkinFrame(AOwner),
      FBaseUtilisateurs(ABaseUtilisateurs),
      FDroits(ADroits),
      FInformationApplication(GetInformationApplication(true)),
      FParametres(AParametres),
      FPersistanceColonnes(APersistance),
      FNumeroPlanning(ANumeroPlanning),
      FFabrique(TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IFabriquePagesUtilisateurs>(true)) {
  SetBounds(0, 0, 900, 560);
  SetAlign(alClient);
  // The label and the page control both fill the frame. The message is read when the page control
  // is hidden, and its caption is emptied when the tabs are shown.
  LblMessage = &Creer<TKBLabel>(*this);
  LblMessage->SetParent(this);
  LblMessage->SetAlign(alClient);
  LblMessage->SetAlignment(taCenter);
  LblMessage->SetLayout(tlCenter);
  LblMessage->SetWordWrap(true);
  PageControlUtilisateurs = &Creer<TKBPageControl>(*this);
  PageControlUtilisateurs->SetParent(this);
  PageControlUtilisateurs->SetAlign(alClient);
  PageControlUtilisateurs->OnChange = [this](TComponent&) { PageControlUtilisateursChange(); };
  // The four tabs are made in the order of the enumeration, so an index in TabSheets is also a
  // page ordinal. They stay hidden until CreerPages has a control to put in them.
  for (TTabSheet*& page : TabSheets) {
    page = &Creer<TTabSheet>(*this);
    page->SetPageControl(PageControlUtilisateurs);
    page->SetTabVisible(false);
  }
}

TFicheOVUtilisateurs::~TFicheOVUtilisateurs() {
  // The pages go before the page control that holds them.
  if (FFicheListe) {
    FFicheListe->SetParent(nullptr);
    Liberer(FFicheListe);
    FFicheListe = nullptr;
  }
  // The slot of PFU_Liste stays null, since the list is kept in FFicheListe and was freed just
  // above.
  for (TControl*& page : FPages)
    if (page) {
      page->SetParent(nullptr);
      Liberer(page);
      page = nullptr;
    }
}

// A page that is not asked for, or that no maker provides, leaves its tab hidden and its pointer
// null; the other methods test for that.
void TFicheOVUtilisateurs::CreerPages(TypePagesFicheUtilisateurs APages,
                                      const Ref<IGestionImportUtilisateurs>& AGestionImport) {
  TypeContextePageUtilisateurs contexte{FBaseUtilisateurs, FDroits, FInformationApplication, FNumeroPlanning};
  for (int page = PFU_Liste; page <= PFU_UtilisateursBase; ++page) {
    if (!PageDemandee(APages, page)) continue;
    TControl* controle = nullptr;
    if (page == PFU_Liste) {
      FFicheListe = CreerFicheListe(AGestionImport);
      controle = FFicheListe;
    } else if (FFabrique) {
      // The control is kept in FPages as well as placed in its tab, because refreshing and freeing
      // go through that array.
      controle = FPages[page] = FFabrique->CreerPage(static_cast<TypePageFicheUtilisateurs>(page), this, contexte);
    }
    if (!controle) continue;
    controle->SetParent(TabSheets[page]);
    controle->SetAlign(alClient);
    TabSheets[page]->SetTabVisible(true);
  }
  InitialiserPages();
}

TFicheListeUtilisateurs* TFicheOVUtilisateurs::CreerFicheListe(const Ref<IGestionImportUtilisateurs>& AGestionImport) {
  return &Creer<TFicheListeUtilisateurs>(*this, FBaseUtilisateurs, FParametres, FNumeroPlanning, nullptr,
                                         AGestionImport, FPersistanceColonnes);
}

// Chooses between the tabs and the message. A missing accessor, a missing base, a missing table
// and an empty table all lead to the message.
void TFicheOVUtilisateurs::InitialiserPages() {
  // The controller client keeps an empty base until the first download: a base without any user
  // (a downloaded one holds at least its supervisor) is not loaded either.
  TBaseXiUTI* base = FBaseUtilisateurs ? FBaseUtilisateurs->GetBaseXiUTI() : nullptr;
  const TXiUtilisateur* utilisateurs = base != nullptr ? base->GetTable<TXiUtilisateur>() : nullptr;
  if (utilisateurs == nullptr || utilisateurs->NombreArticles() == 0) {
    // Hiding the page control also stops the refreshes, as ActualiserPageActive returns when it is
    // not visible.
    PageControlUtilisateurs->SetVisible(false);
    LblMessage->SetCaption(RS_ConnecterControleurPourInformations);
    return;
  }
  PageControlUtilisateurs->SetVisible(true);
  LblMessage->SetCaption(u"");
  for (int page = 0; page < 4; ++page) TabSheets[page]->SetCaption(kCaptionsPages[page]);
  TTabSheet* active = nullptr;
  // The first visible tab among the list, profiles and assignments is opened; the base users page
  // is only the fallback. With pages 1 and 2 shown, for instance, the profiles open.
  for (int page = PFU_Liste; page <= PFU_Affectations && !active; ++page)
    if (TabSheets[page]->TabVisible()) active = TabSheets[page];
  PageControlUtilisateurs->SetActivePage(active ? active : TabSheets[PFU_UtilisateursBase]);
  ActualiserPageActive();
}

// During an input the refresh is dropped, not postponed, so that the page is not reloaded under
// the user's hands. The page is updated by the next refresh or change of tab.
void TFicheOVUtilisateurs::ActualiserPageActive() {
  if (TSingletonGestionSaisies::EstEnSaisie() || !PageControlUtilisateurs->Visible()) return;
  TTabSheet* active = PageControlUtilisateurs->ActivePage();
  // Finds the ordinal of the active tab. The list refreshes itself, while the other pages are
  // refreshed by the maker that created them.
  for (int page = PFU_Liste; page <= PFU_UtilisateursBase; ++page) {
    if (TabSheets[page] != active) continue;
    if (page == PFU_Liste) {
      if (FFicheListe) FFicheListe->Actualiser();
    } else if (FPages[page] && FFabrique) {
      FFabrique->ActualiserPage(static_cast<TypePageFicheUtilisateurs>(page), *FPages[page]);
    }
  }
}

// ---------------------------------------------------------------------------

namespace {

// A free function, because its result is needed as an argument of the base constructor, before the
// frame exists. The settings are loaded first if they were not yet; nil comes back when the entity
// lacks the extension or the list parameters.
Ref<IGestionParamsAffListeUtilisateurs> ParametresListe(TGestionServeurAdministre& AEntite) {
  TGestionASParametresAffichage* affichage = AEntite.Get<TGestionASParametresAffichage>();
  if (!affichage) return nullptr;
  affichage->ChargerSiNecessaire();
  TParametresListeUtilisateurs* parametres = affichage->ParametresListe();
  return parametres ? Ref<IGestionParamsAffListeUtilisateurs>(parametres) : nullptr;
}

Ref<IPersistanceColonnes> PersistanceListe(TGestionServeurAdministre& AEntite) {
  TGestionASParametresAffichage* affichage = AEntite.Get<TGestionASParametresAffichage>();
  if (!affichage) return nullptr;
  return affichage->ColonnesUtilisateurs().Persistance();
}

}  // namespace

TFrameASUtilisateursPlanning::TFrameASUtilisateursPlanning(TComponent* AOwner, TGestionServeurAdministre& AEntite,
                                                           const Ref<IGestionBaseUtilisateurs>& ABaseUtilisateurs,
                                                           const Ref<IGestionDroitsFonctionnelsAdmin>& ADroits,
                                                           TypePagesFicheUtilisateurs APages,
                                                           TFournisseurVersionsUtilisateurs* AVersions,
                                                           const Ref<IGestionImportUtilisateurs>& AGestionImport)
    : TFicheOVUtilisateurs(AOwner, ABaseUtilisateurs, ADroits, ParametresListe(AEntite), APages, 0, AGestionImport,
                           PersistanceListe(AEntite)),
      FEntite(AEntite),
      FVersions(AVersions),
      FRelais(Creer<TRelaisActualisation>([this] { ActualiserPageActive(); })) {
  // Called in the body, once FVersions is set: CreerFicheListe reads it, and from this constructor
  // the virtual call does reach this class's override.
  CreerPages(APages, AGestionImport);
  // The subscription comes last, so a refresh from the entity finds the pages already built.
  FEntite.AbonnerActualisation(Ref<IActualisable>(FRelais.get()), false);
}

// The relay is unsubscribed, then cut, so that a reference to it still held elsewhere can no
// longer call into the frame. The list can still be used in this body, because the base destructor
// that frees the pages runs after it.
TFrameASUtilisateursPlanning::~TFrameASUtilisateursPlanning() {
  FEntite.DesabonnerActualisation(Ref<IActualisable>(FRelais.get()), false);
  FRelais->Couper();
  // The list writes its layout as it goes; the settings are saved once it is gone.
  if (FicheListe()) {
    TFicheListeUtilisateurs* liste = FicheListe();
    liste->Liste()->SauverColonnes();
  }
  if (TGestionASParametresAffichage* affichage = FEntite.Get<TGestionASParametresAffichage>()) affichage->Enregistrer();
}

// Differs from the base version in passing the versions provider, and 0 in place of the planning
// number.
TFicheListeUtilisateurs* TFrameASUtilisateursPlanning::CreerFicheListe(
    const Ref<IGestionImportUtilisateurs>& AGestionImport) {
  return &Creer<TFicheListeUtilisateurs>(*this, FBaseUtilisateurs, FParametres, 0, FVersions, AGestionImport,
                                         FPersistanceColonnes);
}

// ---------------------------------------------------------------------------

TInstanciateurFrameOVUtilisateurs::TInstanciateurFrameOVUtilisateurs(
    TEntiteAdministrable* AEntite, const TypeParametresFrameOVUtilisateurs& AParametres)
    : TInstanciateurFrameAS(AEntite), FParametres(AParametres) {}

// Defined here because the header only forward-declares TFournisseurVersionsUtilisateurs, and the
// unique_ptr needs the complete type to destroy it.
TInstanciateurFrameOVUtilisateurs::~TInstanciateurFrameOVUtilisateurs() = default;

// A null entity raises as well, since the cast then gives null. The frame only borrows the
// versions provider: when there is one, this object must outlive the frames it makes.
TControl* TInstanciateurFrameOVUtilisateurs::CreerFrame(TComponent* AOwner) {
  auto* entite = dynamic_cast<TGestionServeurAdministre*>(FEntite);
  if (!entite) throw EInvalidCast(LoadResString(SInvalidCast));
  return &Creer<TFrameASUtilisateursPlanning>(
      *AOwner, *entite, Ref<IGestionBaseUtilisateurs>(FParametres.BaseUtilisateurs.get()), FParametres.Droits,
      FParametres.GenreListe, FVersions.get(), FParametres.Import);
}

}  // namespace orv
