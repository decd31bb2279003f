/*
 * Shows the temporary accesses in a sortable grid and lets the user withdraw some of them. When
 * the window is shown, the manager fills an in-memory table, which the grid reads through its
 * interfacer. A deletion only marks the row and hides it; the manager receives the marked table
 * when AppliquerModifications is called. Sorting and deleting both end in Actualiser, which brings
 * the index, the row count and the Cancel button back in step.
 */
#include "assistance/fenetres/ListeTokenSAV.h"

#include <algorithm>

#include "foundation/text/TypesUtiles.h"
#include "lists/cells/InfosCell.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/vcl/ActnList.h"
#include "platform/win/Ressources.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/dialogs/PanneauxDialogue.h"
#include "ui/forms/RegistreFiches.h"
#include "ui/menus/KBPopupMenu.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

// kTitres is indexed by the TypeColonneListe value itself, so its order must follow the
// enumeration. kColonnes gives the order in which the columns are added.
constexpr StringView kTitres[] = {RS_LTS_Genre, RS_LTS_Nom, RS_LTS_Prenom, RS_LTS_Validite};
constexpr TypeColonneListe kColonnes[] = {colGenre, colNom, colPrenom, colValidite};

}  // namespace

// --- The table ---

TTableAffTokenSAV::TTableAffTokenSAV() { DeclarerChamps(u"", u"", u"", u"", u"ChampTri", u"Visible"); }

uint32_t TTableAffTokenSAV::Ajouter(const TypeTokenSAV& AToken) { return AjouterArticle(&AToken); }

void TTableAffTokenSAV::SetColonneTri(TypeColonneListe AColonne) {
  FColonneTri = AColonne;
  // The index holds the rows already ordered, so a new sort column takes effect only once it is
  // rebuilt.
  ActualiserIndex();
}

int32_t TTableAffTokenSAV::ComparerContenus(const TypeTokenSAV& AA, const TypeTokenSAV& AB) {
  int32_t r = 0;
  switch (FColonneTri) {
    case colGenre: ComparerTextesSansCasse(AA.GenreRessource, AB.GenreRessource, r); break;
    case colNom: ComparerTextesSansCasse(AA.Nom, AB.Nom, r); break;
    case colPrenom: ComparerTextesSansCasse(AA.Prenom, AB.Prenom, r); break;
    case colValidite: ComparerReels(AA.DateFinValidite, AB.DateFinValidite, r); break;
  }
  // The comparison is multiplied by the sort direction: a negative direction turns -1 into 1 and
  // reverses the order, while equal rows stay at 0.
  return r * SensTri(1);
}

void TTableAffTokenSAV::Retirer(const std::vector<uint32_t>& ARangs) {
  // Ranks first, all of them: each withdrawal takes its row out of the index.
  std::vector<uint32_t> numeros;
  // With ranks 2 and 3 selected, withdrawing rank 2 at once would move the old rank 3 up to 2, and
  // rank 3 would then name the next row. Article numbers do not shift that way. A rank without an
  // article gives 0 and is skipped.
  for (const uint32_t rang : ARangs)
    if (const uint32_t numero = ArticleAuRang(static_cast<int32_t>(rang)); numero != 0) numeros.push_back(numero);
  for (const uint32_t numero : numeros) {
    const TypeTokenSAV* token = Contenu(numero);
    // An article that is already hidden is passed over, so a number met twice is counted once in
    // NbSupprimes.
    if (token == nullptr || !token->Visible) continue;
    // The stored row is read-only here: the change is made on a copy and goes through
    // ModifierArticle, which lets the table update its index. The row stays in the table with its
    // status, for the manager to find.
    TypeTokenSAV copie = *token;
    copie.Statut = supprime;
    copie.Visible = false;
    ModifierArticle(numero, &copie);
    ++NbSupprimes;
  }
}

// --- The window ---

TInfoColonneToken::TInfoColonneToken(TTableAffTokenSAV& ATable, TFicheListeTokenSAV& AFiche, TypeColonneListe AType)
    : TInfoColonne(NomColonne(AType), 25), FType(AType), FTableAff(ATable), FFiche(AFiche) {
  DefinirTitres(u"", LoadResString(kTitres[AType]));
  NombreMaxChar = 125;
}

String TInfoColonneToken::NomColonne(TypeColonneListe AType) {
  // The enumerator's own identifier serves as the column name; the sort handler compares against
  // the same text to find the column again.
  return GetEnumName(TypeInfo<TypeColonneListe>(), AType);
}

bool TInfoColonneToken::GetInfosCell(uint32_t AArticle, TListZiZDrawState& AEtat, TypeInfosCell& AInfos) {
  const TypeTokenSAV* token = FTableAff.Contenu(AArticle);
  if (token == nullptr) return false;
  // Striping follows the displayed rank, not the article number, so it stays regular after a sort
  // or a deletion: rank 3 gets gdAlternate1, rank 4 gdAlternate2.
  AEtat.Inclure(FTableAff.RangArticle(AArticle) % 2 != 0 ? gdAlternate1 : gdAlternate2);
  switch (FType) {
    case colGenre: AInfos.CreateStd(token->GenreRessource); break;
    case colNom: AInfos.CreateStd(token->Nom); break;
    case colPrenom: AInfos.CreateStd(token->Prenom); break;
    case colValidite: AInfos.CreateDate(token->DateFinValidite, TypeDateTimeFormat{dfAnnee4Digits}); break;
  }
  return true;
}

TFicheListeTokenSAV::TFicheListeTokenSAV(TComponent* AOwner)
    : TKBSkinForm(AOwner, 1), FTable(std::make_unique<TTableAffTokenSAV>()) {
  SetCaption(LoadResString(RS_LTS_Titre));
  SetBorderWidth(1);
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(100);
  SetPosition(poOwnerFormCenter);
  SetKeyPreview(true);
  SetResizeable(true);
  SetMaximiser(true);
  TKBSkinPanel& bas = CreerPanneauDialogue(*this, *this, alBottom, 26);
  const TRect marges{0, 2, 6, 2};
  BtnAnnuler = &CreerBoutonDialogue(*this, bas, LoadResString(RS_LTS_Annuler), mrCancel, alRight, marges);
  BtnAnnuler->SetWidth(69);
  BtnValider = &CreerBoutonDialogue(*this, bas, LoadResString(RS_LTS_Valider), mrOk, alRight, marges);
  BtnValider->SetWidth(69);

  ListeTokenSAV = CreerSkinListe<TKBSkinListe>(this);
  ListeTokenSAV->SetAlign(alClient);
  ListeTokenSAV->SetParent(this);
  TKerbelListe& liste = ListeTokenSAV->Liste();
  liste.SetFixedCols(0);
  liste.SetZiZOptions(TZiZOptions{AvecMultiSelec, AvecDragMulti, AvecSuppression, AvecDragDrop});
  ListeTokenSAV->SetInterfaceurListe(Ref<IInterfaceurListe>(FTable->Interfaceur().get()));
  for (const TypeColonneListe colonne : kColonnes)
    ListeTokenSAV->AjouterColonne(CreerColonne<TInfoColonneToken>(*FTable, *this, colonne));
  ListeTokenSAV->AppliquerColonnes();
  ListeTokenSAV->SetNombreTris(1);
  // The cursor counts columns from 1 and the enumeration from 0: colValidite, at index 3 of
  // kTitres, is column 4.
  ListeTokenSAV->GetCurseurTri(1).Placer(colValidite + 1, 1);
  ListeTokenSAV->SurTrierColonnes = [this](TKBCustomSkinListe&, const TKBCustomSkinListe::TypeTrisChanges&) {
    ListeTokenSAVSurTrierColonnes();
  };
  ListeTokenSAV->SetShowHint(true);
  ListeTokenSAV->SetAvecBouton(bPoubelle, true);
  ListeTokenSAV->SetAvecBouton(bExport, false);
  ListeTokenSAV->SurSuppressionEvt = [this](TComponent&) { SupprimerSelection(); };
  // Every creation request from the grid is refused.
  ListeTokenSAV->SurRequeteCreationEvt = [](TComponent&, const TListCoord&) { return false; };

  // The grid's context menu shows the action list's commands as the action list has them.
  ActionSupprimer = &Creer<TActionList>(*this);
  ActionSupprimerSelection = &Creer<TAction>(*this);
  ActionSupprimerSelection->SetActionList(ActionSupprimer);
  ActionSupprimerSelection->SetCaption(LoadResString(RS_LTS_SupprimerSelection));
  ActionSupprimerSelection->OnExecute = [this](TComponent&) { SupprimerSelection(); };
  ActionSupprimerSelection->OnUpdate = [this](TComponent&) {
    TKerbelListe& grille = ListeTokenSAV->Liste();
    ActionSupprimerSelection->SetVisible(grille.ZiZOptions().Contient(AvecSuppression));
    ActionSupprimerSelection->SetEnabled(grille.NombreLignesSelectionnees() > 0);
  };
  TKBPopupMenu& menu = ListeTokenSAV->GetPopupMenu();
  // Runs after the action has joined the list; an action attached later would get no menu item.
  for (int i = 0; i < ActionSupprimer->ActionCount(); ++i)
    menu.AjouterItem(u"", nullptr).SetAction(ActionSupprimer->Actions(i));
  // Refreshes the actions as the menu opens, so the delete command reflects the selection of that
  // moment.
  menu.OnPopup = [this](TComponent&) { ActionSupprimer->UpdateActions(); };
  DefinirTailleClient(*this, 530, 417);
}

TFicheListeTokenSAV::~TFicheListeTokenSAV() {
  // FTable is destroyed with this class's members, before the base class frees the components the
  // form owns. The grid must let go of the table first, or it would outlive the data it reads.
  if (ListeTokenSAV) ListeTokenSAV->SetInterfaceurListe(Ref<IInterfaceurListe>());
}

void TFicheListeTokenSAV::DoShow() {
  if (FGestionnaire) FGestionnaire->RemplirTable(*FTable);
  // Reset after the filling, so that only what the user does from here on counts as a change.
  FTable->NbModifies = 0;
  FTable->NbSupprimes = 0;
  Actualiser();
  TKBSkinForm::DoShow();
}

void TFicheListeTokenSAV::FenetreMontree(bool APremiere) {
  TKBSkinForm::FenetreMontree(APremiere);
  // The first show centres the window on its owner: where it was last closed wins over that.
  TypePlacementFenetre placement;
  if (APremiere && LirePlacementFenetre({}, {}, placement)) RestaurerPlacementFenetre({}, {}, 0);
}

void TFicheListeTokenSAV::DoClose(TCloseAction& AAction) {
  TKBSkinForm::DoClose(AAction);
  SauverPlacementFenetre(*this, {}, {});
}

bool TFicheListeTokenSAV::AppliquerModifications() {
  // Without a manager the answer is false and nothing is applied.
  return FGestionnaire && FGestionnaire->AppliquerModifications(*FTable);
}

void TFicheListeTokenSAV::ListeTokenSAVSurTrierColonnes() {
  TCurseurTri* curseur = ListeTokenSAV->CurseurTriExistant(1);
  if (curseur == nullptr) return;
  const String nom = curseur->GetNomColonne();
  // The cursor knows its column by name only, so the enumeration value is found by comparing
  // names. If none matches, the previous sort column stays.
  for (const TypeColonneListe colonne : kColonnes)
    if (TInfoColonneToken::NomColonne(colonne) == nom) {
      FTable->SetColonneTri(colonne);
      break;
    }
  Actualiser();
}

void TFicheListeTokenSAV::SupprimerSelection() {
  TKerbelListe& liste = ListeTokenSAV->Liste();
  std::vector<uint32_t> rangs;
  // Selected lines are numbered from 1. The ranks are copied out before the table changes under
  // the selection.
  for (int32_t i = 1; i <= liste.NombreLignesSelectionnees(); ++i) rangs.push_back(liste.LigneSelectionnee(i));
  FTable->Retirer(rangs);
  // After the withdrawal the same ranks name other rows, so the old selection must not remain.
  liste.AnnulerSelection();
  Actualiser();
}

void TFicheListeTokenSAV::Actualiser() {
  // The index comes first because the row count is taken from it: with 5 rows and 2 withdrawn, the
  // grid is given 3.
  FTable->ActualiserIndex();
  ListeTokenSAV->SetNombreLignesDonnees(FTable->NombreArticlesIndex(), 0);
  ListeTokenSAV->RepartirLargeurColonnes();
  ListeTokenSAV->Invalidate();
  // Cancel is enabled only once there is a change to give up: after two deletions, 0 + 2 > 0.
  BtnAnnuler->SetEnabled(FTable->NbModifies + FTable->NbSupprimes > 0);
}

void TFicheListeTokenSAV::Resize() {
  TKBSkinForm::Resize();
  // The grid is made partway through the constructor, so a resize before that point finds none.
  if (ListeTokenSAV) ListeTokenSAV->RepartirLargeurColonnes();
}

}  // namespace orv
