/*
 * Runs a modal list window whose rows, stored layout and opening action come from a subclass
 * through virtual methods. The modes and settings are given first, then Preparer builds the
 * tables, the columns and the model once and sizes the window. FModes decides where the rows come
 * from and whether a file can be opened, by the button or the context menu. The layout is read
 * back while the grid is built, and saved after a change of columns and when the window closes.
 */
#include "screens/serveurs/EcrListeSauvegardesEtArchives.h"

#include <algorithm>

#include "lists/cells/InterfaceurListeLignes.h"
#include "lists/grid/KerbelListe.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Ressources.h"
#include "screens/serveurs/Chaines_SauvegardesEtArchives.h"
#include "screens/serveurs/InfoColonneOV_ListeSauvegardesEtArchives.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/menus/KBPopupMenu.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

constexpr int32_t kHauteurPanelBouton = 26;
constexpr int32_t kLargeurBouton = 69;

// Both buttons carry mrCancel, which is what closes the modal window for the close button, as it
// has no handler. The opening button therefore also ends the window once its handler has run.
TKBButton& CreerBouton(TComponent& AProprietaire, TWinControl& AParent) {
  auto& bouton = Creer<TKBButton>(AProprietaire);
  bouton.SetParent(&AParent);
  bouton.SetAlign(alRight);
  bouton.SetWidth(kLargeurBouton);
  bouton.SetModalResult(mrCancel);
  return bouton;
}

}  // namespace

TFicheListeSauvegardesEtArchives::TFicheListeSauvegardesEtArchives(TComponent* AOwner) : TKBSkinForm(AOwner, 1) {
  DefinirTailleClient(*this, 572, 311);
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(100);
  SetPosition(poMainFormCenter);
  SetKeyPreview(true);
  SetCaption(LoadResString(RS_SA_TitreListe));

  PanelBouton = &Creer<TKBSkinPanel>(*this);
  PanelBouton->SetParent(this);
  PanelBouton->SetBevelOuter(bvNone);
  PanelBouton->SetShowCaption(false);
  PanelBouton->SetParentColor(true);
  PanelBouton->SetAlign(alBottom);
  PanelBouton->SetHeight(kHauteurPanelBouton);
  BtnClose = &CreerBouton(*this, *PanelBouton);
  BtnClose->SetCaption(LoadResString(RS_SA_Fermer));
  BtnClose->SetCancel(true);
  BtnOuvrir = &CreerBouton(*this, *PanelBouton);
  BtnOuvrir->SetLeft(0);

  ListeArchives = CreerSkinListe<TKBSkinListe>(this);
  ListeArchives->SetAlign(alClient);
  ListeArchives->SetParent(this);
  ListeArchives->SetAvecBouton(bCle, true);
  ListeArchives->SetAvecBouton(bExport, false);
  TKerbelListe& liste = ListeArchives->Liste();
  liste.SetDefaultMinColWidth(5);
  // The columns are sized by hand, and their widths kept with the layout.
  TListOptions options = liste.Options();
  options.Inclure(goColSizing);
  liste.SetOptions(options);
  liste.SetFixedCols(0);
  ListeArchives->SurSelection = [this](TComponent&) { ListeArchivesSurSelection(); };
  ListeArchives->SurRequeteCreationEvt = [](TComponent&, const TListCoord&) { return false; };
  ListeArchives->OnBoutonCleClick = [this](TComponent&) { PersonnaliserColonnes(); };
  ListeArchives->GetPopupMenu().OnPopup = [this](TComponent&) { ConstruireMenuContextuel(); };
  DefinirModes(0);
}

TFicheListeSauvegardesEtArchives::~TFicheListeSauvegardesEtArchives() {
  // Terminer runs while the tables and the model still exist: members are destroyed after this
  // body, and the columns were built on references to the tables.
  if (ListeArchives) ListeArchives->Liste().Terminer();
}

String TFicheListeSauvegardesEtArchives::LibelleConsulter() { return LoadResString(RS_SA_Consulter); }

String TFicheListeSauvegardesEtArchives::LibelleOuvrir() { return LoadResString(RS_SA_Ouvrir); }

// Must come before Preparer, which picks the source of the rows from FModes. The modes combine as
// bits: 5 is 4 + 1, so the button shows and the rows come from the settings. The button starts
// disabled until a row is selected.
void TFicheListeSauvegardesEtArchives::DefinirModes(uint8_t AModes) {
  FModes = AModes;
  BtnOuvrir->OnClick = nullptr;
  if (FModes & kModeListeOuverture) {
    BtnOuvrir->SetVisible(true);
    BtnOuvrir->SetEnabled(false);
    BtnOuvrir->SetCaption(LibelleOuvrir());
    BtnOuvrir->OnClick = [this](TComponent&) { BtnRestauBaseClick(); };
    // Right of the close button's left, so that the opening stands left of it.
    BtnOuvrir->SetLeft(BtnClose->Left() - 1);
  } else {
    BtnOuvrir->SetVisible(false);
  }
}

// Read by RemplirTables, and only in the mode that lists from the settings, so a call after
// Preparer changes nothing on the screen.
void TFicheListeSauvegardesEtArchives::DefinirParametres(const TypeParametresSauvegarde& ASauvegarde,
                                                         const TypeParametresArchivage& AArchivage) {
  FParametresSauvegarde = ASauvegarde;
  FParametresArchivage = AArchivage;
}

void TFicheListeSauvegardesEtArchives::DoShow() {
  Preparer();
  TKBSkinForm::DoShow();
}

// Not to be called from a constructor of this class, since it reaches pure virtual methods. The
// flag is set before the work, so a nested call returns at once, and the call from DoShow does
// nothing when the opener has already prepared the window.
void TFicheListeSauvegardesEtArchives::Preparer() {
  if (FColonnesConstruites) return;
  FColonnesConstruites = true;
  TKerbelListe& liste = ListeArchives->Liste();
  // 1.
  ListeArchives->ViderColonnes();
  liste.ViderGroupesColonnes(false);
  ListeArchives->SetNombreLignesFixesBas(1);
  ListeArchives->SetDecalageColonnes(0);
  // 2.
  RemplirTables();
  // 3.
  for (int32_t c = 0; c < kNombreColonnesSauvegardesEtArchives; ++c) {
    const auto colonne = static_cast<TypeColonneSauvegardesEtArchives>(c);
    ListeArchives->AjouterColonne(
        CreerColonne<TInfoColonneOVListeSauvegardesEtArchives>(*FTableArchives, *FTableBaseCourante, colonne));
  }
  liste.SetFixedRows(2);
  for (int32_t c = 0; c < kNombreColonnesSauvegardesEtArchives; ++c) {
    const auto colonne = static_cast<TypeColonneSauvegardesEtArchives>(c);
    if (TUtilitaireColonneSauvegardesEtArchives::EstColonneCompte(colonne))
      liste.AjouterGroupeColonnes(TUtilitaireColonneSauvegardesEtArchives::NomColonne(colonne), kGroupeColonnesDonnees,
                                  0, LoadResString(RS_SA_Donnees));
  }
  // 4.
  FModele = Creer<TInterfaceurListeLignes>(true);
  FModele->DefinirNombre(FTableArchives->NombreLignes());
  ListeArchives->SetInterfaceurListe(Ref<IInterfaceurListe>(FModele.get()));
  ListeArchives->DefinirNombreLignes(FTableArchives->NombreLignes(), 0, 0);
  // No row starts selected, and the direct call in the last step brings the opening button in line
  // with that.
  liste.AnnulerSelection();
  // 5.
  for (int32_t c = 0; c < kNombreColonnesSauvegardesEtArchives; ++c) {
    const auto colonne = static_cast<TypeColonneSauvegardesEtArchives>(c);
    liste.SetColonneVisible(TUtilitaireColonneSauvegardesEtArchives::NomColonne(colonne),
                            TUtilitaireColonneSauvegardesEtArchives::VisibleParDefaut(colonne));
  }
  // 6. A saved layout overrides the default visibility.
  if (const Ref<IPersistanceColonnes> persistance = GetPersistanceColonnes(kClePersistanceListeSauvegardes))
    ListeArchives->ChargerColonnes(*persistance, kElementsPersistanceListeSauvegardes);
  // 7.
  AjusterTaille();
  ListeArchivesSurSelection();
}

// Replaces both tables, so it may run only while no column refers to the old ones; Preparer
// empties the columns first. The second table gets exactly one row, for the base in service.
void TFicheListeSauvegardesEtArchives::RemplirTables() {
  FTableArchives = CreerPossede<TXiAffichageListeArchi>();
  const TArrayOfTypeAffichageListeArchi lignes =
      (FModes & kModeListeDepuisParametres) ? GetListeDepuisParametres(FParametresSauvegarde, FParametresArchivage)
                                            : GetListeDuServeur();
  for (const TypeAffichageListeArchi& ligne : lignes) FTableArchives->AjouterArticle(ligne);
  FTableBaseCourante = CreerPossede<TXiAffichageListeArchi>();
  FTableBaseCourante->AjouterArticle(GetLigneBaseCourante());
}

void TFicheListeSauvegardesEtArchives::AjusterTaille() {
  int32_t largeur = ListeArchives->LargeurTotale();
  int32_t hauteur = ListeArchives->HauteurTotale() + PanelBouton->Height();
  if (TCustomForm* principale = Application() ? Application()->MainForm() : nullptr; principale && principale != this) {
    // The list takes at most four fifths of the main form: for a main form 1000 wide, a list of
    // 1200 is cut to 800 and one of 600 stays as it is. The multiplication comes first because 4 /
    // 5 alone is 0 in integers. Without another main form there is no cap.
    largeur = std::min(largeur, principale->Width() * 4 / 5);
    hauteur = std::min(hauteur, principale->Height() * 4 / 5);
  }
  DefinirTailleClient(*this, largeur, hauteur);
}

void TFicheListeSauvegardesEtArchives::ListeArchivesSurSelection() {
  BtnOuvrir->SetEnabled(ListeArchives->NombreLignesSelectionnees() > 0);
}

void TFicheListeSauvegardesEtArchives::BtnRestauBaseClick() {
  TypeAffichageListeArchi ligne;
  const auto selection = static_cast<int32_t>(ListeArchives->Liste().LigneSelectionnee(1));
  // The menu entry is enabled even when no row is selected, so the check has to be here: a row
  // that cannot be read, or a table not yet built, ends the action silently.
  if (!FTableArchives || !FTableArchives->LireLigne(selection, ligne)) return;
  MettreEnServiceArchive(ligne.CheminCompletBase, ligne.Format, ligne.TypeArchi, ligne.DateArchi);
}

void TFicheListeSauvegardesEtArchives::ConstruireMenuContextuel() {
  TKBPopupMenu& menu = ListeArchives->GetPopupMenu();
  // The same menu object serves every popup; without this, entries would pile up. Outside the
  // opening mode it stays empty.
  menu.Items().Clear();
  if (!(FModes & kModeListeOuverture)) return;
  TMenuItem& ouvrir = Creer<TMenuItem>(menu);
  ouvrir.SetCaption(LibelleOuvrir());
  ouvrir.SetEnabled(true);
  ouvrir.OnClick = [this](TComponent&) { BtnRestauBaseClick(); };
  menu.Items().Add(ouvrir);
}

void TFicheListeSauvegardesEtArchives::PersonnaliserColonnes() {
  std::vector<String> fixes;
  for (const auto colonne : {ColSA_Type, ColSA_Date})
    fixes.push_back(TUtilitaireColonneSauvegardesEtArchives::NomColonne(colonne));
  ListeArchives->PersonnaliserColonnes(fixes);
  SauverColonnes();
  AjusterTaille();
}

void TFicheListeSauvegardesEtArchives::SauverColonnes() {
  // Before the grid is built there is no layout to keep, and saving then would replace the stored
  // one with that of a grid without its columns.
  if (!FColonnesConstruites) return;
  if (const Ref<IPersistanceColonnes> persistance = GetPersistanceColonnes(kClePersistanceListeSauvegardes))
    ListeArchives->SauverColonnes(*persistance, kElementsPersistanceListeSauvegardes);
}

void TFicheListeSauvegardesEtArchives::DoClose(TCloseAction& AAction) {
  // Kept as the window closes rather than when it is freed: its opener writes the display settings
  // in between, and a width changed by hand would otherwise wait for the next opening.
  SauverColonnes();
  TKBSkinForm::DoClose(AAction);
}

}  // namespace orv
