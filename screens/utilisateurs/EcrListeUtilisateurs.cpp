/*
 * Builds and drives the users page: a title bar with an optional sort-family combo, the list of
 * users, and a bottom bar for imports and for recovering an earlier configuration. The constructor
 * only makes the controls; FormCreate, reached through ApresCreation, then makes the table, its
 * content and the list, on which most handlers rely. A refresh from outside comes through the
 * relay returned by Vue() to Actualiser, which leads to ActualiserListe, where columns, rows and
 * selection are made again. The grouping flag FEtatRegroupement and the table's sort and displayed
 * families are shared by the title, the combo and the list, so they have to change together. Menu
 * entries all pass through ExecuterOperation, which hands the work to a service looked up at the
 * time of the call.
 */
#include "screens/utilisateurs/EcrListeUtilisateurs.h"

#include <algorithm>

#include "foundation/object/InterfaceExtensible.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Menus.h"
#include "screens/communs/RelaisActualisation.h"
#include "screens/utilisateurs/Chaines_ListeUtilisateurs.h"
#include "screens/utilisateurs/ContenuAffUtilisateur.h"
#include "system/environnement/InformationApplication.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/forms/I_Saisies.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/menus/KBPopupMenu.h"
#include "users/login/ColonnesUtilisateurs.h"

namespace orv {

namespace {

// Given to each family column, since LargeurColonneUtilisateurs is only asked about the fixed
// columns.
constexpr int32_t kLargeurColonneFamille = 200;
// A VCL shortcut is the key code plus modifier flags: 16384 for Ctrl and 86 for V make 16470.
constexpr TShortCut kCtrlV = 16470;
// The columns the user shows when needed: telephones and postal addresses.
constexpr int32_t kColonnesMasquees[] = {8, 9, 10, 11, 17, 18, 19, 20, 21, 22, 23, 24};
// Entered in this order when a user is created, and never hidden.
constexpr int32_t kColonnesCreation[] = {cColUtiLogin, cColUtiNom, cColUtiPrenom};

}  // namespace

// Neither the list nor its content exists when this returns, so ActualiserListe tests both for
// null. The relay's callback captures this page, which is why the destructor cuts it. AVersions is
// kept as a bare pointer and is not freed here: it has to outlive the page. A null AVersions or
// AGestionImport is accepted and hides the matching controls in FormCreate.
TFicheListeUtilisateurs::TFicheListeUtilisateurs(TComponent* AOwner, const Ref<IGestionBaseUtilisateurs>& AGestionBase,
                                                 const Ref<IGestionParamsAffListeUtilisateurs>& AParametres,
                                                 int32_t ANumeroPlanning, TFournisseurVersionsUtilisateurs* AVersions,
                                                 const Ref<IGestionImportUtilisateurs>& AGestionImport,
                                                 const Ref<IPersistanceColonnes>& APersistance)
    : TKBSkinFrame(AOwner),
      FPersistanceColonnes(APersistance),
      FGestionBase(AGestionBase),
      FInformationApplication(GetInformationApplication(true)),
      FParametres(AParametres),
      FVersions(AVersions),
      FNumeroPlanning(ANumeroPlanning),
      FGestionImport(AGestionImport),
      FRelais(Creer<TRelaisActualisation>([this] { Actualiser(); })) {
  SetBounds(0, 0, 900, 500);
  PanelTitre = &Creer<TKBPanelTitre>(*this);
  PanelTitre->SetParent(this);
  PanelTitre->SetAlign(alTop);
  PanelTitre->SetHeight(26);
  PanelTitre->SetBouton(TKBCustomPanelTitre::kBoutonAide, true);

  // It gets no parent here: FormCreate places it in the title bar with AjouterControle.
  CBOrdonnerRubriques = &Creer<TKBComboBox>(*this);
  CBOrdonnerRubriques->SetWidth(120);
  CBOrdonnerRubriques->OnChange = [this](TComponent&) { CBOrdonnerRubriquesChange(); };

  PanelBottom = &Creer<TKBSkinPanel>(*this);
  PanelBottom->SetParent(this);
  PanelBottom->SetAlign(alBottom);
  PanelBottom->SetHeight(28);
  PanelBottom->SetBevelOuter(bvNone);
  PanelBottom->SetShowCaption(false);

  BtnImporter = &Creer<TKBButton>(*this);
  BtnImporter->SetParent(PanelBottom);
  BtnImporter->SetAlign(alRight);
  BtnImporter->SetWidth(89);
  BtnImporter->SetCaption(RS_ImportLDAPUtilisateurs);
  BtnImporter->OnClick = [this](TComponent&) { BtnImporterClick(); };

  BtnImportAscii = &Creer<TKBButton>(*this);
  BtnImportAscii->SetParent(PanelBottom);
  BtnImportAscii->SetAlign(alRight);
  BtnImportAscii->SetWidth(87);
  BtnImportAscii->SetCaption(RS_ImportTexte);
  BtnImportAscii->OnClick = [this](TComponent&) { BtnImportAsciiClick(); };

  PanelRecupererUtilisateurs = &Creer<TKBSkinPanel>(*this);
  PanelRecupererUtilisateurs->SetParent(PanelBottom);
  PanelRecupererUtilisateurs->SetAlign(alLeft);
  PanelRecupererUtilisateurs->SetWidth(556);
  PanelRecupererUtilisateurs->SetBevelOuter(bvNone);
  PanelRecupererUtilisateurs->SetShowCaption(false);
  LabelRecupererUtilisateurs = &Creer<TKBLabel>(*this);
  LabelRecupererUtilisateurs->SetParent(PanelRecupererUtilisateurs);
  LabelRecupererUtilisateurs->SetAlign(alClient);
  LabelRecupererUtilisateurs->SetCaption(RS_RecupererConfigurationVersionPrecedente);
  CBVersions = &Creer<TKBComboBox>(*this);
  CBVersions->SetParent(PanelRecupererUtilisateurs);
  CBVersions->SetAlign(alRight);
  CBVersions->SetWidth(69);
  BtnValider = &Creer<TKBFlatBoutonImage>(*this);
  BtnValider->SetParent(PanelRecupererUtilisateurs);
  BtnValider->SetAlign(alRight);
  BtnValider->SetBounds(0, 0, 20, 22);
  BtnValider->SetShowHint(true);
  BtnValider->AppliquerStyleSimple();
  BtnValider->OnClick = [this](TComponent&) { BtnValiderClick(); };

  PanelListe = &Creer<TKBSkinPanel>(*this);
  PanelListe->SetParent(this);
  PanelListe->SetAlign(alClient);
  PanelListe->SetBevelOuter(bvNone);
  PanelListe->SetShowCaption(false);

  ShortCutActionList = &Creer<TActionList>(*this);
  ActionImportClipBoard = &Creer<TAction>(*this);
  ActionImportClipBoard->SetActionList(ShortCutActionList);
  ActionImportClipBoard->SetCaption(RS_ImportDepuisPressePapiers);
  ActionImportClipBoard->SetShortCut(kCtrlV);
  // The action serves the shortcut only; whether it may run is decided in
  // ActionImportClipBoardUpdate.
  ActionImportClipBoard->SetVisible(false);
  ActionImportClipBoard->OnExecute = [this](TComponent&) { ActionImportClipBoardExecute(); };
  ActionImportClipBoard->OnUpdate = [this](TComponent&) { ActionImportClipBoardUpdate(); };

  // The menu stays empty until it opens: SurMenuPopupListe fills it each time.
  MenuListe = &Creer<TKBPopupMenu>(*this);
  MenuListe->OnPopup = [this](TComponent&) { SurMenuPopupListe(*MenuListe); };
}

TFicheListeUtilisateurs::~TFicheListeUtilisateurs() {
  // Comes before any teardown: an import service may still hold the reference Vue() gave it, and
  // the relay's callback would otherwise reach a page half destroyed.
  FRelais->Couper();
  // The content goes first, then the list that borrowed it.
  if (FListe) FListe->DetacherContenu();
  FContenu.reset();
  if (FListe) {
    FListe->SetParent(nullptr);
    Liberer(FListe);
    FListe = nullptr;
  }
}

void TFicheListeUtilisateurs::ApresCreation() { FormCreate(); }

// Hands out the relay rather than the page, so a holder that keeps the reference prolongs the
// relay's life and not the page's.
Ref<IActualisable> TFicheListeUtilisateurs::Vue() { return Ref<IActualisable>(FRelais.get()); }

void TFicheListeUtilisateurs::FormCreate() {
  SetAlign(alClient);
  PanelTitre->SetCaption(RS_UtilisateursOrvalis);
  PanelTitre->SetIdentifiantAide(u"MFicheUtilisateurs");
  if (FVersions) {
    PanelRecupererUtilisateurs->SetVisible(true);
    RemplirComboVersions(*FVersions, *CBVersions);
  } else {
    PanelRecupererUtilisateurs->SetVisible(false);
  }
  BtnImporter->SetVisible(FGestionImport != nullptr);
  BtnImportAscii->SetVisible(FGestionImport != nullptr);
  CreerListeUtilisateurs();
  PanelTitre->AjouterControle(CBOrdonnerRubriques, 0, 5);
  // Must follow CreerListeUtilisateurs: when grouping is on it fills the combo from the content's
  // table. It also replaces the plain caption set at the top of this method.
  AfficherTitre();
}

// Works from the inside out: table, content, list, columns, and only then SetContenu, so the list
// receives its content once its columns and menus are set. The list stays hidden until the end.
void TFicheListeUtilisateurs::CreerListeUtilisateurs() {
  // Without display parameters the list starts flat.
  FEtatRegroupement = FParametres && FParametres->GetFamilleAvecCumul() ? 1 : 0;
  auto table = std::make_unique<TTableAffUtilisateur>(FGestionBase, FParametres, cColUtiLogin);
  FContenu =
      std::make_unique<TContenuAffUtilisateur>(std::move(table), FGestionBase, FInformationApplication,
                                               static_cast<uint32_t>(FNumeroPlanning), [this] { ActualiserListe(); });
  // The local pointer was moved into the content, so from here on the table is reached through its
  // new owner.
  TTableAffUtilisateur& t = FContenu->GetTableAff();
  t.Remplir(FEtatRegroupement != 0, t.FamilleTri(), t.FamilleAffichee());

  FListe = new TListeSelec(this);
  FListe->SetNombreLignesFixes(1);
  FListe->SetVisible(false);
  FListe->SetParent(PanelListe);
  FListe->SetBounds(0, 0, PanelListe->ClientWidth(), PanelListe->ClientHeight());
  FListe->SetAlign(alClient);
  FListe->SetColonnesTri(cColUtiLogin, -1);
  DefinirColonnes();

  TKBCustomSkinListe& panneau = FListe->ListeChoix();
  panneau.SetAvecBouton(bCumulEnListe, true);
  TKBFlatBoutonImage& bouton = panneau.GetBoutonInterne(bCumulEnListe);
  bouton.SetEnfonceSansEvenement(FEtatRegroupement != 0);
  bouton.SetEnabled(!t.FamillesUtilisateurs().empty());
  // Each click asks for the opposite of the present state: with FEtatRegroupement at 1,
  // SurRegroupement receives false.
  panneau.OnBoutonFamillesClick = [this](TComponent&) { SurRegroupement(FEtatRegroupement == 0); };

  FListe->SetPersistanceColonnes(FPersistanceColonnes, true);
  panneau.SetPopupMenuListe(MenuListe);
  panneau.SetPopupMenu(MenuListe);
  FListe->Grille().SetPopupMenu(MenuListe);
  FListe->SetContenu(FContenu.get(),
                     TypeOptionsListeSelec{cSelecAvecMultiSelection, cSelecAvecLigneNouveau, cSelecEditableDoubleClic,
                                           cSelecSupprAvecInfoFantome, cSelecItererCreation, cSansAjusterLargeurAuto,
                                           cSelecAvecColonnesManuelles, cSelecParseurSurColonneDeTri});
  FListe->SetVisible(true);
  RemplirComboOrdre();
}

// The vectors of columns, widths and keys run in parallel: each column must add one entry to all
// three. Family columns are numbered after the fixed ones, in the table's family order: with
// families 5 and 9, the column after cDerniereColonneUtilisateur shows 5 and the next one 9.
// ColonnesRubriques keeps that link for the table, and FFamillesColonnes keeps the order so that
// ActualiserListe can tell when the columns must be made again.
void TFicheListeUtilisateurs::DefinirColonnes() {
  TTableAffUtilisateur& table = FContenu->GetTableAff();
  std::vector<int32_t> colonnes;
  std::vector<int32_t> largeurs;
  std::vector<String> noms;
  for (int32_t c = 0; c <= cDerniereColonneUtilisateur; ++c) {
    colonnes.push_back(c);
    largeurs.push_back(LargeurColonneUtilisateurs(static_cast<TypeColonneUtilisateurs>(c)));
    noms.push_back(CleColonneUtilisateurs(static_cast<TypeColonneUtilisateurs>(c)));
  }
  FFamillesColonnes.clear();
  table.ColonnesRubriques().Vider();
  TBaseXiUTI* base = table.BaseChargee();
  int32_t colonne = cDerniereColonneUtilisateur + 1;
  for (const uint32_t famille : table.FamillesUtilisateurs()) {
    FFamillesColonnes.push_back(famille);
    table.ColonnesRubriques().Ajouter(static_cast<uint32_t>(colonne), famille);
    colonnes.push_back(colonne++);
    largeurs.push_back(kLargeurColonneFamille);
    // The key uses the family's ident and not its column number, which shifts when a family ahead
    // of it comes or goes. With no base loaded the ident is 0.
    const uint32_t ident = base != nullptr ? base->GetTable<TXiFamilleBU>()->IdentDeNumero(famille) : 0;
    noms.push_back(CleColonneUtilisateurs(kColonneUtilisateursFamille) + u"/" + IntToStr(ident));
  }
  FListe->SetColonnes(colonnes, largeurs,
                      std::vector<int32_t>(std::begin(kColonnesMasquees), std::end(kColonnesMasquees)), noms);
  // Every column can be edited except the LDAP identifier, family columns included.
  std::vector<int32_t> editables;
  for (const int32_t c : colonnes)
    if (c != cColUtiIdentLdap) editables.push_back(c);
  FListe->SetColonnesEditables(editables,
                               std::vector<int32_t>(std::begin(kColonnesCreation), std::end(kColonnesCreation)));
}

// An entry's position in the combo is the family's position in FamillesUtilisateurs, and
// CBOrdonnerRubriquesChange relies on it. Filling can also write a setting: when the sort family
// is 0 or gone, the first family is selected and stored. With families 4, 7 and 9, a sort family
// of 7 selects index 1, while 12 selects index 0 and stores 4. With no family, nothing is selected
// or stored.
void TFicheListeUtilisateurs::RemplirComboOrdre() {
  TTableAffUtilisateur& table = FContenu->GetTableAff();
  TStrings& items = CBOrdonnerRubriques->Items();
  items.Clear();
  const TNumerosArticles familles = table.FamillesUtilisateurs();
  for (const uint32_t famille : familles) items.Add(table.NomFamille(famille));
  const auto trouvee = std::find(familles.begin(), familles.end(), table.FamilleTri());
  if (table.FamilleTri() != 0 && trouvee != familles.end()) {
    CBOrdonnerRubriques->SetItemIndex(static_cast<int>(trouvee - familles.begin()));
  } else {
    CBOrdonnerRubriques->SetItemIndex(familles.empty() ? -1 : 0);
    if (FParametres && !familles.empty()) FParametres->SetNumeroFamilleCumul(familles.front());
  }
  CBOrdonnerRubriques->SetWidth(std::max(120, CBOrdonnerRubriques->CalculerLargeurListe()));
}

// While grouping is on, each call fills the combo again, so added, removed or renamed families
// show up with the title.
void TFicheListeUtilisateurs::AfficherTitre() {
  if (FEtatRegroupement != 0) {
    PanelTitre->SetCaption(RS_UtilisateursOrvalisOrdonnesPar);
    CBOrdonnerRubriques->SetVisible(true);
    RemplirComboOrdre();
  } else {
    PanelTitre->SetCaption(RS_UtilisateursOrvalis);
    CBOrdonnerRubriques->SetVisible(false);
  }
}

// The list is left alone while a row is being edited, because a refill would replace the rows
// under the entry. The recovery controls are updated in either case. ActualiserListe makes no such
// check itself, so a new caller that may run during an edit should come through here.
void TFicheListeUtilisateurs::Actualiser() {
  if (FContenu && !FContenu->EditionEnCours()) ActualiserListe();
  if (FVersions) {
    const bool possible = FVersions->RecuperationPossible();
    BtnValider->SetEnabled(possible);
    CBVersions->SetEnabled(possible);
  }
}

void TFicheListeUtilisateurs::ActualiserListe() {
  if (!FContenu || !FListe) return;
  TTableAffUtilisateur& table = FContenu->GetTableAff();
  // The selection is remembered as users, not rows, since row positions do not survive the refill.
  const std::vector<uint32_t> selection = FContenu->RefsSelectionnees();
  const TNumerosArticles familles = table.FamillesUtilisateurs();
  // A family added or removed changes the columns; the list keeps the layout of the others.
  if (!std::equal(familles.begin(), familles.end(), FFamillesColonnes.begin(), FFamillesColonnes.end())) {
    // Hidden while its columns are made again: a shown grid repaints at each column it gets.
    const bool visible = FListe->Visible();
    FListe->SetVisible(false);
    DefinirColonnes();
    FListe->SetVisible(visible);
  }
  // Grouping needs a family to group by. Only the page's state falls back to flat; the stored
  // preference is not touched. This precedes AfficherTitre and Remplir because both depend on the
  // flag.
  if (FEtatRegroupement != 0 && familles.empty()) FEtatRegroupement = 0;
  AfficherTitre();
  // The displayed family may have been removed since the last fill: the first remaining one takes
  // its place, or 0 when there is none.
  if (std::find(familles.begin(), familles.end(), table.FamilleAffichee()) == familles.end())
    table.SetFamilleAffichee(familles.empty() ? 0 : familles.front());
  FListe->ListeChoix().GetBoutonInterne(bCumulEnListe).SetEnabled(!familles.empty());
  table.Remplir(FEtatRegroupement != 0, table.FamilleTri(), table.FamilleAffichee());
  FListe->Actualiser(true);
  std::vector<uint32_t> articles;
  // One user can have several rows, for instance one under each group he belongs to: a selected
  // user with two rows gets both selected again.
  for (const uint32_t utilisateur : selection)
    for (const uint32_t article : table.ArticlesUtilisateur(utilisateur)) articles.push_back(article);
  if (!articles.empty()) FContenu->SelectionnerArticles(*FListe, articles);
  FContenu->DeployerRubriquesSelection(*FListe);
}

// Stores the choice, then refills the table before the list is told to redraw from it. The columns
// do not depend on grouping, so they are not defined again.
void TFicheListeUtilisateurs::SurRegroupement(bool ARegroupe) {
  if (FParametres) FParametres->SetFamilleAvecCumul(ARegroupe);
  FEtatRegroupement = ARegroupe ? 1 : 0;
  // Set without its event, because the button's click handler is what calls this method.
  FListe->ListeChoix().GetBoutonInterne(bCumulEnListe).SetEnfonceSansEvenement(ARegroupe);
  TTableAffUtilisateur& table = FContenu->GetTableAff();
  table.Remplir(ARegroupe, table.FamilleTri(), table.FamilleAffichee());
  AfficherTitre();
  FListe->Actualiser(true);
  FContenu->DeployerRubriquesSelection(*FListe);
}

void TFicheListeUtilisateurs::CBOrdonnerRubriquesChange() {
  const int index = CBOrdonnerRubriques->ItemIndex();
  TTableAffUtilisateur& table = FContenu->GetTableAff();
  const TNumerosArticles familles = table.FamillesUtilisateurs();
  // The families are read afresh and may be fewer than when the combo was filled; an index of -1
  // means no choice.
  if (index < 0 || static_cast<size_t>(index) >= familles.size()) return;
  const uint32_t famille = familles[static_cast<size_t>(index)];
  if (FParametres) FParametres->SetNumeroFamilleCumul(famille);
  // The groups of the selected users open under the new family.
  for (const uint32_t utilisateur : FContenu->RefsSelectionnees()) {
    TNumerosArticles rubriques = table.SousFamillesUtilisateur(famille, utilisateur);
    // A user with no sub-family in this family is counted under 0, so that group opens too. If one
    // selected user is in 31 and 32 and another in none, then 31, 32 and 0 are opened.
    if (rubriques.empty()) rubriques = {0};
    for (const uint32_t rubrique : rubriques) table.RubriquesDeployees().Ajouter(rubrique);
  }
  // The table takes the new family before Actualiser, because ActualiserListe refills from the
  // table's own sort family.
  table.Remplir(FEtatRegroupement != 0, famille, table.FamilleAffichee());
  Actualiser();
}

// There are two depths of refresh. With AActualiserListe the table is filled again whatever the
// operation reports, as the family entries ask; otherwise the list is only redrawn, and only if
// something changed. Without the operations service nothing happens.
void TFicheListeUtilisateurs::ExecuterOperation(TypeOperationListeUtilisateurs AOperation, uint32_t AFamille,
                                                bool AActualiserListe) {
  const Ref<IOperationsListeUtilisateurs> operations =
      TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IOperationsListeUtilisateurs>(true);
  if (!operations || !FContenu) return;
  const bool modifie = operations->Executer(AOperation, AFamille, *FContenu, *FListe);
  if (AActualiserListe)
    ActualiserListe();
  else if (modifie)
    FListe->Actualiser(true);
}

// Rebuilt at each opening, so the family entries and the enabled states match the present table
// and selection. Everything goes under the modify submenu except the deletion, which stays at the
// top level.
void TFicheListeUtilisateurs::SurMenuPopupListe(TPopupMenu& AMenu) {
  using Op = TypeOperationListeUtilisateurs;
  AMenu.Items().Clear();
  const auto ajouter = [this](TMenuItem& AParent, StringView ACaption, Op AOperation, bool AActualiserListe,
                              uint32_t AFamille = 0) -> TMenuItem& {
    TMenuItem& item = AParent.Add(std::make_unique<TMenuItem>(nullptr));
    item.SetCaption(ACaption);
    // The operation, flag and family are captured by value because the click comes after this
    // method has returned.
    item.OnClick = [this, AOperation, AActualiserListe, AFamille](TComponent&) {
      ExecuterOperation(AOperation, AFamille, AActualiserListe);
    };
    return item;
  };
  const auto sousMenu = [](TMenuItem& AParent, StringView ACaption) -> TMenuItem& {
    TMenuItem& item = AParent.Add(std::make_unique<TMenuItem>(nullptr));
    item.SetCaption(ACaption);
    return item;
  };
  TMenuItem& modifier = sousMenu(AMenu.Items(), RS_MenuModifier);
  TMenuItem& familles = sousMenu(modifier, RS_MenuFamilles);
  ajouter(familles, RS_MenuToutesLesFamilles, Op::ToutesLesFamilles, true);
  TTableAffUtilisateur& table = FContenu->GetTableAff();
  for (const uint32_t famille : table.FamillesUtilisateurs())
    ajouter(familles, table.NomFamille(famille), Op::Famille, true, famille).SetTag(static_cast<intptr_t>(famille));
  ajouter(modifier, RS_MenuCodePostal, Op::CodePostal, false);
  ajouter(modifier, RS_MenuVille, Op::Ville, false);
  ajouter(modifier, RS_MenuRegion, Op::Region, false);
  ajouter(modifier, RS_MenuPays, Op::Pays, false);
  TMenuItem& indicatif = sousMenu(modifier, RS_MenuIndicatifTelephonique);
  ajouter(indicatif, RS_MenuIndicatifFixe, Op::IndicatifFixe, false);
  ajouter(indicatif, RS_MenuIndicatifPortable, Op::IndicatifPortable, false);
  ajouter(modifier, String(RS_MenuStatutUtilisateur) + String(RS_PointsSuspension), Op::Statut, false);
  // Both password entries need at least one row whose password column can be edited.
  const bool motDePasseEditable = !FListe->GetLignesEditablesColonne(cColUtiMotDePasse).empty();
  ajouter(modifier, String(RS_MenuReinitialiserMotDePasse) + String(RS_PointsSuspension), Op::ReinitialiserMotDePasse,
          false)
      .SetEnabled(motDePasseEditable);
  ajouter(modifier, String(RS_MenuMotDePasse) + String(RS_PointsSuspension), Op::MotDePasse, false)
      .SetEnabled(motDePasseEditable);
  const Ref<IOperationsListeUtilisateurs> operations =
      TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IOperationsListeUtilisateurs>(true);
  // The service is asked only if it exists; without it the entry stays enabled.
  ajouter(modifier, RS_MenuForcerChangementMotDePasse, Op::ForcerChangementMotDePasse, false)
      .SetEnabled(!operations || operations->PeutForcerChangementMotDePasse(*FContenu, *FListe));
  ajouter(modifier, RS_MenuNouveauCodePIN, Op::NouveauCodePIN, false);
  ajouter(modifier, RS_MenuEffacerIdentifiantsCAS, Op::EffacerIdentifiantsCAS, false);
  ajouter(modifier, RS_MenuEffacerIdentifiantsWsFed, Op::EffacerIdentifiantsWsFed, false);
  ajouter(modifier, RS_MenuEffacerIdentifiantsSAML, Op::EffacerIdentifiantsSAML, false);
  ajouter(AMenu.Items(), RS_MenuSupprimerSelection, Op::Supprimer, false);
}

void TFicheListeUtilisateurs::BtnImporterClick() {
  if (FGestionImport) FGestionImport->ImporterLDAP(Vue());
}

void TFicheListeUtilisateurs::BtnImportAsciiClick() {
  if (FGestionImport) FGestionImport->ImporterTexte(Vue(), false);
}

// Same import as the text button, with the last argument telling it to read the clipboard.
void TFicheListeUtilisateurs::ActionImportClipBoardExecute() {
  if (FGestionImport) FGestionImport->ImporterTexte(Vue(), true);
}

// Ctrl+V has to keep its usual meaning in an input field, so the action is off during an entry. It
// is also off without an import service, as the import button is then hidden, and when the page or
// any of its parents is hidden: the loop climbs from the page and stops at the first hidden
// control.
void TFicheListeUtilisateurs::ActionImportClipBoardUpdate() {
  bool visible = BtnImportAscii->Visible() && !TSingletonGestionSaisies::EstEnSaisie();
  for (const TControl* c = this; c != nullptr && visible; c = c->Parent()) visible = c->Visible();
  ActionImportClipBoard->SetEnabled(visible);
}

// The version is chosen from the combo's text before the recovery starts. The refresh afterwards
// shows the resulting users and asks again whether a recovery is still possible, which sets the
// state of the button and the combo.
void TFicheListeUtilisateurs::BtnValiderClick() {
  if (!FVersions) return;
  ChoisirVersion(*FVersions, CBVersions->Text());
  FVersions->Recuperer();
  Actualiser();
}

}  // namespace orv
