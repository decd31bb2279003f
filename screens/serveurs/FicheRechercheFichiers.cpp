/*
 * Searches a folder tree for files whose names match patterns, lists them as they are found, and
 * lets the user open or delete one. Rechercher is the entry: it builds the window, hands it the
 * patterns, the action and the folder chooser, and shows it modally. BtnRechercherClick starts a
 * walk, FParcours, tied to the message loop; its batches go into FTable and the list view, and
 * FinRecherche gives the controls back. FNumerosLignes runs parallel to the list rows and holds
 * each row's number in FTable, so rows must be added and removed in both together. FStockage keeps
 * the folder history, the patterns and the window's dimensions. While FMiseEnPage is set, the
 * combo handlers and the layout do nothing.
 */
#include "screens/serveurs/FicheRechercheFichiers.h"

#include <algorithm>

#include "administration/entites/VerrouillageAdministrationAuthentification.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/I_DossiersApplication.h"
#include "foundation/properties/I_PersistanceParametresApplicatif.h"
#include "foundation/text/TypesUtiles.h"
#include "platform/loop/BouclePrincipale.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/vcl/IconesSysteme.h"
#include "platform/win/Ressources.h"
#include "screens/serveurs/Chaines_RechercheFichiers.h"
#include "screens/serveurs/MotifsRechercheFichiers.h"
#include "screens/serveurs/ParcoursRechercheFichiers.h"
#include "screens/serveurs/StockageParametresRechercherBases.h"
#include "screens/serveurs/TableRechercheFichiers.h"
#include "system/windows/Fichiers.h"
#include "ui/controls/KBGroupBox.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

// The folder a search starts from when none was searched: the root of the file system.
constexpr StringView kRacineRecherche = u"/";

// "/srv" becomes "/srv/" and "/" stays as it is. An empty name becomes "/".
String AvecSeparateurFinal(StringView ADossier) {
  String dossier(ADossier);
  if (!dossier.ends_with(u'/')) dossier += u'/';
  return dossier;
}

// The console lock's inactivity watch stays off while the window is up, and comes back however
// it ends.
class TPauseVerrouRecherche {
public:
  explicit TPauseVerrouRecherche(Ref<IVerrouillageAdministrationAuthentification> AVerrou)
      : FVerrou(std::move(AVerrou)) {
    // The lock is optional: with a null reference the pause does nothing.
    if (FVerrou) FVerrou->ActiverControle(false);
  }
  ~TPauseVerrouRecherche() {
    if (FVerrou) FVerrou->ActiverControle(true);
  }
  // Not copyable: the end of a copy would switch the watch back on while the window is still up.
  TPauseVerrouRecherche(const TPauseVerrouRecherche&) = delete;
  TPauseVerrouRecherche& operator=(const TPauseVerrouRecherche&) = delete;

private:
  Ref<IVerrouillageAdministrationAuthentification> FVerrou;
};

// ATaille is a width for a panel on the left or right and a height for one at the top or bottom. A
// panel that fills its parent ignores it, which is why 0 is passed there.
TKBSkinPanel& PanneauRecherche(TComponent& AProprietaire, TWinControl& AParent, TAlign AAlign, int ATaille) {
  TKBSkinPanel& panneau = Creer<TKBSkinPanel>(AProprietaire);
  panneau.SetParent(&AParent);
  panneau.SetBevelOuter(bvNone);
  panneau.SetShowCaption(false);
  panneau.SetParentColor(true);
  if (AAlign == alLeft || AAlign == alRight)
    panneau.SetWidth(ATaille);
  else if (AAlign != alClient)
    panneau.SetHeight(ATaille);
  panneau.SetAlign(AAlign);
  return panneau;
}

TKBButton& BoutonRecherche(TComponent& AProprietaire, TWinControl& AParent, StringView ACaption) {
  TKBButton& bouton = Creer<TKBButton>(AProprietaire);
  bouton.SetParent(&AParent);
  bouton.SetCaption(ACaption);
  return bouton;
}

}  // namespace

// The controls are created before FStockage, because the history and the dimensions are applied to
// them. Resizes that come in between find FStockage null, hence the tests in Resize and Activate.
TRechercheFichiers::TRechercheFichiers(TComponent* AOwner, Ref<IPersistanceParametresApplicatif> APersistance)
    : TKBSkinForm(AOwner, 1) {
  SetCaption(LoadResString(RS_RF_RechercherUnFichier));
  DefinirTailleClient(*this, 596, 424);
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(100);
  SetKeyPreview(true);
  CreerControles();

  FStockage = std::make_unique<TStockageParametresRechercherBases>(std::move(APersistance));
  FStockage->InitialiserDimensions(*this);
  SetCaption(LoadResString(RS_RF_RechercherUneBase));
  FStockage->AjouterRepertoire(kRacineRecherche, true);
  RemplirHistorique(true);
  // Filling the history mutes ComboPathChange, so the current folder is read from the combo by
  // hand.
  FRepertoireCourant = String(Trim(ComboPath->Text()));
  BtnArreter->SetEnabled(false);
  // The pattern combo has not been filled yet; RemplirMotifs makes this test again once it has.
  MettreAJourBtnRechercher();
}

// The walk goes first, since its callbacks write to the table and the controls. The dimensions are
// then recorded before the save that is to include them.
TRechercheFichiers::~TRechercheFichiers() {
  FParcours.reset();
  FStockage->MemoriserDimensions(*this);
  FStockage->SauverSiNecessaire();
}

void TRechercheFichiers::CreerControles() {
  // Blocks DisposerControles while the controls are being made: a resize on the way would
  // otherwise place buttons whose pointers are not set yet. The layout is done once, at the end.
  FMiseEnPage = true;
  PanelBottom = &PanneauRecherche(*this, *this, alBottom, 40);
  BtnOuvrirFichier = &BoutonRecherche(*this, *PanelBottom, LoadResString(RS_RF_OuvrirFichierSelectionne));
  BtnOuvrirFichier->SetEnabled(false);
  BtnOuvrirFichier->OnClick = [this](TComponent&) { BtnOuvrirFichierClick(); };
  BtnAnnuler = &BoutonRecherche(*this, *PanelBottom, LoadResString(RS_RF_Annuler));
  BtnAnnuler->SetModalResult(mrCancel);
  BtnAnnuler->SetCancel(true);

  Panel3 = &PanneauRecherche(*this, *this, alTop, 96);
  Panel2 = &PanneauRecherche(*this, *Panel3, alRight, 110);
  BtnRechercher = &BoutonRecherche(*this, *Panel2, LoadResString(RS_RF_BoutonRechercher));
  BtnRechercher->SetAutoSize(false);
  BtnRechercher->OnClick = [this](TComponent&) { BtnRechercherClick(); };
  BtnArreter = &BoutonRecherche(*this, *Panel2, LoadResString(RS_RF_BoutonArreter));
  BtnArreter->SetAutoSize(false);
  BtnArreter->OnClick = [this](TComponent&) { BtnArreterClick(); };
  PanelTop = &PanneauRecherche(*this, *Panel3, alClient, 0);
  GBFichierExtension = &Creer<TKBGroupBox>(*this);
  GBFichierExtension->SetParent(PanelTop);
  GBFichierExtension->SetCaption(LoadResString(RS_RF_GroupeRechercher));
  GBFichierExtension->SetAlignWithMargins(true);
  GBFichierExtension->Margins().SetBounds(8, 6, 0, 4);
  GBFichierExtension->SetAlign(alClient);
  LabelNom = &Creer<TKBLabel>(*this);
  LabelNom->SetParent(GBFichierExtension);
  LabelNom->SetCaption(LoadResString(RS_RF_Nom));
  LabelDans = &Creer<TKBLabel>(*this);
  LabelDans->SetParent(GBFichierExtension);
  LabelDans->SetCaption(LoadResString(RS_RF_Dans));
  ComboRech = &Creer<TKBComboBox>(*this);
  ComboRech->SetParent(GBFichierExtension);
  ComboRech->SetStyle(csDropDown);
  ComboRech->OnChange = [this](TComponent&) { ComboRechChange(); };
  ComboPath = &Creer<TKBComboBox>(*this);
  ComboPath->SetParent(GBFichierExtension);
  ComboPath->SetStyle(csDropDown);
  ComboPath->SetAutoComplete(false);
  ComboPath->OnChange = [this](TComponent&) { ComboPathChange(); };
  BtnModifier = &BoutonRecherche(*this, *GBFichierExtension, u"...");
  BtnModifier->SetAutoSize(false);
  BtnModifier->OnClick = [this](TComponent&) { BtnModifierClick(); };

  Panel4 = &PanneauRecherche(*this, *this, alTop, 30);
  // Moved below Panel3 so that the top alignment ranks it second.
  Panel4->SetTop(Panel3->Height());
  LabelResultat = &Creer<TKBLabel>(*this);
  LabelResultat->SetParent(Panel4);
  LabelResultat->SetCaption(LoadResString(RS_RF_Resultats));
  LabelResultat->SetBounds(10, 8, 60, 15);
  Panel5 = &PanneauRecherche(*this, *Panel4, alClient, 0);
  Panel5->SetAlignWithMargins(true);
  // The left margin of 72 clears the label, which ends at 10 + 60 = 70.
  Panel5->Margins().SetBounds(72, 3, 8, 3);
  PanelTrouve = &Creer<TKBEdit>(*this);
  PanelTrouve->SetParent(Panel5);
  PanelTrouve->SetReadOnly(true);
  PanelTrouve->SetTabStop(false);
  PanelTrouve->SetAlign(alClient);

  PanelMain = &PanneauRecherche(*this, *this, alClient, 0);
  PanelContainer = &PanneauRecherche(*this, *PanelMain, alClient, 0);
  PanelContainer->SetAlignWithMargins(true);
  PanelContainer->Margins().SetBounds(8, 0, 8, 0);
  ListeRecherche = &Creer<TKBListView>(*this);
  ListeRecherche->SetParent(PanelContainer);
  ListeRecherche->SetAlign(alClient);
  ListeRecherche->SetSmallImages(&PetitesIconesSysteme());
  // The column order is a rule for the class: name 0, folder 1, size 2, date 3. A row's caption is
  // column 0, and its sub-items follow from column 1. The same index is passed to FTable when a
  // title is clicked.
  for (const auto& [titre, largeur] : {std::pair<StringView, int>{RS_RF_ColonneNom, 120},
                                       {RS_RF_ColonneDossier, 240},
                                       {RS_RF_ColonneTaille, 70},
                                       {RS_RF_ColonneModifie, 115}}) {
    TListColumn& colonne = ListeRecherche->Columns().Add();
    colonne.SetCaption(LoadResString(titre));
    colonne.SetWidth(largeur);
  }
  ListeRecherche->Columns().Items(2).SetAlignment(taRightJustify);
  // A deselection is announced by the same event and is left out.
  ListeRecherche->OnSelectItem = [this](TComponent&, TListItem&, bool ASelectionne) {
    if (ASelectionne) ListeRechercheSelection();
  };
  ListeRecherche->OnColumnClick = [this](TComponent&, TListColumn& AColonne) {
    ListeRechercheColumnClick(AColonne.Index());
  };
  ListeRecherche->OnDblClickItem = [this](TComponent&, TListItem&) { BtnOuvrirFichierClick(); };
  FMiseEnPage = false;
  DisposerControles();
}

// Converts a length given for 96 pixels per inch to the present density, rounded down: 25 at 144
// gives 37.
int TRechercheFichiers::Echelle(int AValeur) const { return AValeur * PixelsPerInch() / 96; }

void TRechercheFichiers::DisposerControles() {
  // Stops the layout from calling itself when a size set below raises a resize. The test on the
  // list, the last of the controls to be created, covers resizes that come before they exist.
  if (FMiseEnPage || !ListeRecherche) return;
  FMiseEnPage = true;
  // Bottom buttons, right-aligned.
  const int hauteurBouton = Echelle(25);
  const int basBoutons = (PanelBottom->Height() - hauteurBouton) / 2;
  BtnAnnuler->SetBounds(PanelBottom->Width() - Echelle(8) - Echelle(90), basBoutons, Echelle(90), hauteurBouton);
  BtnOuvrirFichier->SetBounds(BtnAnnuler->Left() - Echelle(6) - Echelle(190), basBoutons, Echelle(190), hauteurBouton);
  // The search buttons stay 13 from the right edge of their panel.
  const int largeurBouton = Panel2->Width() - Echelle(13) - Echelle(6);
  BtnRechercher->SetBounds(Panel2->Width() - Echelle(13) - largeurBouton, Echelle(14), largeurBouton, hauteurBouton);
  BtnArreter->SetBounds(BtnRechercher->Left(), BtnRechercher->Top() + hauteurBouton + Echelle(8), largeurBouton,
                        hauteurBouton);
  // In the group box: the combos after the wider label, the folder's beside its button.
  const int gauche = Echelle(10);
  const int debut = gauche + std::max(LabelNom->Width(), LabelDans->Width()) + Echelle(3);
  // At least 40 before scaling, so that a very narrow window does not give a negative width.
  const int largeurRech = std::max(Echelle(40), GBFichierExtension->ClientWidth() - debut - Echelle(5));
  ComboRech->SetBounds(debut, Echelle(22), largeurRech, ComboRech->Height());
  const int largeurModifier = Echelle(24);
  // Shortened by the width of the "..." button, which then ends on the same right edge as the
  // combo above.
  ComboPath->SetBounds(debut, Echelle(52), largeurRech - largeurModifier, ComboPath->Height());
  BtnModifier->SetBounds(ComboPath->Left() + ComboPath->Width(), ComboPath->Top(), largeurModifier,
                         ComboPath->Height());
  LabelNom->SetLeft(gauche);
  // The labels come after the combos because they are centred on the combos' heights.
  LabelNom->SetTop(ComboRech->Top() + (ComboRech->Height() - LabelNom->Height()) / 2);
  LabelDans->SetLeft(gauche);
  LabelDans->SetTop(ComboPath->Top() + (ComboPath->Height() - LabelDans->Height()) / 2);
  // The name and folder columns share what the size and date columns leave, as they did.
  TListColumns& colonnes = ListeRecherche->Columns();
  colonnes.Items(3).SetWidth(Echelle(115));
  colonnes.Items(2).SetWidth(Echelle(70));
  // What is left once the two fixed columns and a small margin are taken off, or 0 when the list
  // is too narrow.
  const int reste = std::max(0, ListeRecherche->ClientWidth() - Echelle(115) - Echelle(70) - Echelle(4));
  const int nom = colonnes.Items(0).Width();
  const int dossier = colonnes.Items(1).Width();
  // The name's share in thousandths, taken from the present widths so that a change made by the
  // user survives a resize. Widths of 120 and 240 give 333; with 400 to share, the name gets 133
  // and the folder the other 267. When both are 0 there is no share to keep, and 333 restores
  // about one third.
  const int milliemes = nom + dossier > 0 ? nom * 1000 / (nom + dossier) : 333;
  colonnes.Items(0).SetWidth(reste * milliemes / 1000);
  colonnes.Items(1).SetWidth(reste - colonnes.Items(0).Width());
  FMiseEnPage = false;
}

void TRechercheFichiers::Resize() {
  TKBSkinForm::Resize();
  DisposerControles();
  // Recorded at each change of size, not just at the end; FStockage is still null during the first
  // part of the construction.
  if (FStockage) FStockage->MemoriserDimensions(*this);
}

void TRechercheFichiers::Activate() {
  TKBSkinForm::Activate();
  DisposerControles();
  if (FStockage) FStockage->MemoriserDimensions(*this);
}

// Fills the patterns from the extensions asked for and those stored. The combo's events are muted
// meanwhile, or ComboRechChange would overwrite the stored patterns with a half-filled state.
void TRechercheFichiers::RemplirMotifs(const std::vector<String>& AExtensions) {
  const TypeMotifsRecherche motifs = MotifsRecherche(AExtensions, FStockage->Extensions());
  // The former value is put back instead of false, so that the method can also be called inside a
  // muted section.
  const bool miseEnPage = FMiseEnPage;
  FMiseEnPage = true;
  ComboRech->Items().Clear();
  for (const String& item : motifs.Items) ComboRech->Items().Add(item);
  ComboRech->SetItemIndex(motifs.Selection);
  FMiseEnPage = miseEnPage;
  MettreAJourBtnRechercher();
}

// With ASelectionner the first entry is selected, or none if the history is empty. Without it the
// method makes no selection, for use while the user is typing in the combo.
void TRechercheFichiers::RemplirHistorique(bool ASelectionner) {
  const bool miseEnPage = FMiseEnPage;
  FMiseEnPage = true;
  ComboPath->Items().Clear();
  for (const String& dossier : FStockage->HistoRepertoires()) ComboPath->Items().Add(dossier);
  if (ASelectionner) ComboPath->SetItemIndex(ComboPath->Items().Count() > 0 ? 0 : -1);
  FMiseEnPage = miseEnPage;
}

// A search needs three things: none running, a pattern that is not blank, and a folder that
// exists. Called after each event that can change one of them.
void TRechercheFichiers::MettreAJourBtnRechercher() {
  BtnRechercher->SetEnabled(!RechercheEnCours() && !Trim(ComboRech->Text()).empty() &&
                            DossierExiste(ComboPath->Text()));
}

void TRechercheFichiers::ComboPathChange() {
  if (FMiseEnPage) return;
  // The search reads this field and not the combo, so each way of changing the folder must update
  // it.
  FRepertoireCourant = String(Trim(ComboPath->Text()));
  // The text typed is the history's first entry now: the line is left as the user types it (an
  // entry selected would select the whole text and the next key would replace it).
  if (FStockage->AjouterRepertoire(FRepertoireCourant, false)) RemplirHistorique(false);
  MettreAJourBtnRechercher();
}

void TRechercheFichiers::ComboRechChange() {
  if (FMiseEnPage) return;
  FStockage->SetExtensions(ComboRech->Text());
  // The selected row may not match the new patterns; ListeRechercheSelection judges again at the
  // next selection.
  BtnOuvrirFichier->SetEnabled(false);
  MettreAJourBtnRechercher();
}

void TRechercheFichiers::BtnModifierClick() {
  if (!FChoixRepertoire) return;
  // The chooser receives FRepertoireCourant itself. On a cancel, the history and the combo stay as
  // they are.
  if (!FChoixRepertoire->ChoisirRepertoire(FRepertoireCourant, false, LoadResString(RS_RF_RechercherDans),
                                           LoadResString(RS_RF_Valider)))
    return;
  if (FStockage->AjouterRepertoire(FRepertoireCourant, false)) RemplirHistorique(true);
  const bool miseEnPage = FMiseEnPage;
  FMiseEnPage = true;
  // The history has the current folder first, so entry 0 is the one to show, even when the list
  // was not refilled. The event is muted because the folder is already recorded.
  ComboPath->SetItemIndex(0);
  FMiseEnPage = miseEnPage;
  MettreAJourBtnRechercher();
}

// ---- The search

void TRechercheFichiers::BtnRechercherClick() {
  if (RechercheEnCours()) return;
  TBoucleMessages* boucle = BouclePrincipale();
  // The walk is handed the message loop and cannot be made without it. The test comes before any
  // control is disabled, so that the window is left usable.
  if (!boucle) return;
  PanelTrouve->SetText(u"");
  // During the search the Stop button is the one left enabled; selecting a row in the list also
  // asks for a stop.
  for (TControl* controle :
       std::initializer_list<TControl*>{ComboRech, ComboPath, BtnModifier, BtnAnnuler, BtnOuvrirFichier, BtnRechercher})
    controle->SetEnabled(false);
  BtnArreter->SetEnabled(true);
  // The table, the row numbers and the list are emptied together, and before the walk is created,
  // since its callback fills all three.
  FTable = std::make_unique<TXiLigne>();
  FNumerosLignes.clear();
  ListeRecherche->Items().Clear();
  FNombreFichiers = 0;
  FNombreRepertoires = 0;
  // Back to the order of names, which a click on a column title may have switched off during the
  // search before.
  FTriParNom = true;
  FStockage->SauverSiNecessaire();
  // The callback adds the files of each batch one by one, while ADossiers is a running total and
  // replaces the former one. AjouterArticle returns the number that links the list row to its
  // article in the table.
  FParcours = std::make_unique<TParcoursRechercheFichiers>(
      *boucle, AvecSeparateurFinal(FRepertoireCourant), ComboRech->Text(),
      [this](std::vector<TypeLigne>& AFichiers, int32_t ADossiers) {
        for (const TypeLigne& ligne : AFichiers) {
          ++FNombreFichiers;
          AjouterUnFichierALaListe(ligne, FTable->AjouterArticle(ligne));
        }
        FNombreRepertoires = ADossiers;
        AfficherCompteurs(false);
      },
      [this](bool AStoppee) { FinRecherche(AStoppee); }, FAvantDossier);
}

// Called at the end of the walk, whether it was stopped or not. BtnRechercher is enabled with the
// others, then MettreAJourBtnRechercher decides again, in case the pattern is blank or the folder
// has gone. BtnOuvrirFichier is left as the selection made it.
void TRechercheFichiers::FinRecherche(bool AStoppee) {
  FParcours.reset();
  for (TControl* controle :
       std::initializer_list<TControl*>{BtnAnnuler, BtnRechercher, ComboRech, ComboPath, BtnModifier})
    controle->SetEnabled(true);
  BtnArreter->SetEnabled(false);
  MettreAJourBtnRechercher();
  AfficherCompteurs(AStoppee);
}

void TRechercheFichiers::AfficherCompteurs(bool AStoppee) {
  PanelTrouve->SetText(IntToStr(FNombreFichiers) + u" " + String(RS_RF_FichiersTrouvesSur) + u" " +
                       IntToStr(FNombreRepertoires) + u" " +
                       LoadResString(AStoppee ? RS_RF_DossiersParcourusStoppee : RS_RF_DossiersParcourus));
}

void TRechercheFichiers::BtnArreterClick() {
  BtnOuvrirFichier->SetEnabled(false);
  // Just a request: the controls are given back by FinRecherche, not here.
  if (FParcours) FParcours->Arreter();
}

// Adds a row to the list and its article number at the same rank in FNumerosLignes. With
// FTriParNom off, the row goes to the end, which keeps the order in which the caller sends them.
void TRechercheFichiers::AjouterUnFichierALaListe(const TypeLigne& ALigne, uint32_t ANumero) {
  TListItems& elements = ListeRecherche->Items();
  int rang = elements.Count();
  if (FTriParNom) {
    // The rows stay in the order of their names while they come.
    int bas = 0;
    int haut = elements.Count();
    while (bas < haut) {
      const int milieu = (bas + haut) / 2;
      int32_t comparaison = 0;
      // Looks for the first name greater than the new one, ignoring case. Among a, C, d, the name
      // B is compared with C, then with a, and goes to rank 1. Equal names move the search to the
      // right, so a duplicate lands after those already listed. The rows must already be in this
      // order.
      ComparerTextesSansCasse(elements.Item(milieu).Caption(), ALigne.Nom, comparaison);
      if (comparaison <= 0)
        bas = milieu + 1;
      else
        haut = milieu;
    }
    rang = bas;
  }
  TListItem& element = elements.Insert(rang);
  element.SetCaption(ALigne.Nom);
  // The folder must come first among the sub-items: CheminSelection reads it at index 0.
  element.SubItems().Add(ALigne.Dossier);
  element.SubItems().Add(TFile::TailleEnChaine(ALigne.Taille));
  element.SubItems().Add(DateTimeToStr(ALigne.DateModif));
  element.SetImageIndex(IndexPetiteIconeSysteme(ALigne.Dossier + ALigne.Nom));
  FNumerosLignes.insert(FNumerosLignes.begin() + rang, ANumero);
}

// Rebuilds the list from FTable in the order of the column clicked. The selection goes with the
// old rows, hence the disabled open button.
void TRechercheFichiers::ListeRechercheColumnClick(int AColonne) {
  BtnOuvrirFichier->SetEnabled(false);
  if (!FTable) return;
  // The rows now come in the table's order and must be appended as they are. Files found after the
  // click also go to the end, until a new search sorts by name again.
  FTriParNom = false;
  ListeRecherche->Items().Clear();
  FNumerosLignes.clear();
  const int32_t nombre = FTable->NombreLignes();
  // Ranks in the table count from 1, unlike those of the list. A rank that cannot be read is
  // skipped in both the list and the numbers, so the two stay in step.
  for (int32_t rang = 1; rang <= nombre; ++rang) {
    TypeLigne ligne;
    if (FTable->LireLigne(AColonne, rang, ligne)) AjouterUnFichierALaListe(ligne, FTable->NumeroLigne(AColonne, rang));
  }
}

void TRechercheFichiers::ListeRechercheSelection() {
  TListItem* element = ListeRecherche->Selected();
  if (!element) return;
  // Picking a file asks a running search to stop: the user has found something to work on.
  if (FParcours) FParcours->Arreter();
  // The name is tested against the patterns as they are now, which may have been edited since the
  // search.
  if (NomCorrespondAuxMotifs(element->Caption(), ComboRech->Text())) BtnOuvrirFichier->SetEnabled(true);
}

// Joins folder and name with nothing between them, so the folder column must end with its
// separator. Without a selected row the result is an empty string, which callers test.
String TRechercheFichiers::CheminSelection() const {
  const TListItem* element = ListeRecherche->Selected();
  if (!element || element->SubItems().Count() == 0) return {};
  return element->SubItems().Strings(0) + element->Caption();
}

void TRechercheFichiers::BtnOuvrirFichierClick() {
  // Also reached by a double click in the list, which does not look at the button: its state is
  // therefore tested here.
  if (!BtnOuvrirFichier->Enabled() || !FAction) return;
  const String chemin = CheminSelection();
  if (chemin.empty()) return;
  // The action decides. If it accepts the file, the window closes with mrOk; if not, the user is
  // told and can choose another.
  if (FAction->SurFichierTrouve(chemin))
    SetModalResult(mrOk);
  else
    AfficherInformation(LoadResString(RS_RF_OuvertureImpossible), u"");
}

// Deletes the selected file from the disk after a confirmation, then its row. The disk comes
// first, so that the list changes after a success alone.
void TRechercheFichiers::SupprimerSelection() {
  TListItem* element = ListeRecherche->Selected();
  if (!element) return;
  const String chemin = CheminSelection();
  if (PoserQuestionOuiNon(LoadResString(RS_RF_ConfirmerSuppression) + u"\r\n" + chemin) != mrYes) return;
  // A file that stays stays listed, and the user is told.
  if (SupprimerFichierOrdinaire(chemin) != 0) {
    AfficherErreur(LoadResString(RS_RF_SuppressionImpossible) + u"\r\n" + chemin);
    return;
  }
  // The rank is read before the row is deleted, as it serves for the numbers and the list alike.
  // The table is given the article number instead, since its order may differ from the one shown.
  const int rang = element->Index();
  if (FTable) FTable->SupprimerArticle(FNumerosLignes[static_cast<size_t>(rang)]);
  FNumerosLignes.erase(FNumerosLignes.begin() + rang);
  ListeRecherche->Items().Delete(rang);
  BtnOuvrirFichier->SetEnabled(false);
}

void TRechercheFichiers::KeyDown(Word& AKey, TShiftState AShift) {
  // The Delete key acts when the list has the focus; in the combos it must go on erasing text.
  // Setting AKey to 0 marks the key as handled.
  if (AKey == VK_DELETE && ActiveControl() == ListeRecherche && ListeRecherche->Selected()) {
    AKey = 0;
    SupprimerSelection();
    return;
  }
  TKBSkinForm::KeyDown(AKey, AShift);
}

TModalResult TRechercheFichiers::Rechercher(const std::vector<String>& AExtensions,
                                            const Ref<IActionFichierTrouve>& AAction,
                                            const Ref<IVerrouillageAdministrationAuthentification>& AVerrou,
                                            const Ref<IGUIChoixRepertoire>& AChoixRepertoire, StringView ATitre) {
  Ref<IListePersistanceParametresApplicatif> persistances;
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(persistances);
  // Declared before the window, so it is destroyed after it: the watch resumes once the window is
  // completely gone.
  const TPauseVerrouRecherche pause(AVerrou);
  // Without a registered list of persistences, the window is given a null one.
  TRechercheFichiers fiche(nullptr, persistances ? persistances->GetPersistance(NDS_Application) : nullptr);
  // Patterns, action and chooser are set before the window is shown: without an action nothing can
  // be opened, and without a chooser the "..." button does nothing.
  fiche.RemplirMotifs(AExtensions);
  fiche.DefinirAction(AAction);
  fiche.DefinirChoixRepertoire(AChoixRepertoire);
  if (!ATitre.empty()) fiche.SetCaption(ATitre);
  return fiche.ShowModal();
}

}  // namespace orv
