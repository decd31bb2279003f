/*
 * Joins a tree model to a one-column list grid. ConfigureTreeview creates the model and the
 * column, passes the model's events on with the view as sender, and gives the grid the model's
 * data interface. The model speaks in node numbers and the grid in rows, so the operations keep
 * converting between a node's number, its data rank from 1 and its grid row. Changes go to the
 * model, whose refresh callback brings ActualiserLignes to fit the grid to the visible nodes.
 * DebutMiseAJourPanneau and FinMiseAJourPanneau bracket larger changes and carry the selection
 * across them by node number, since ranks move meanwhile. Construire must run before the node
 * operations, which use the model it creates.
 */
#include "lists/arbre/KBTreeviewListe.h"

#include <algorithm>

#include "database/tables/ExceptionArticleInexistant.h"
#include "lists/arbre/InfoColonneTreeList.h"
#include "platform/vcl/Graphics.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {

namespace {

// Pixels at 96 dpi, before scaling.
constexpr int32_t kHauteurLigne = 16;

}  // namespace

TKBTreeviewListe::TKBTreeviewListe(TComponent* AOwner) : TKBCustomSkinListe(AOwner) {}

TKBTreeviewListe::~TKBTreeviewListe() {
  // The grid goes with the panel and may still ask its data interface: it lets go first.
  if (FListe) FListe->SetInterfaceurListe(nullptr);
  // The callback captures the view, and the model is destroyed after this body has run: emptied
  // here, it cannot call ActualiserLignes on a view that is being torn down.
  if (FTableArbre) FTableArbre->FSurActualisation = nullptr;
}

// The panel comes first: ConfigureTreeview uses FListe without testing it.
void TKBTreeviewListe::Construire() {
  TKBCustomSkinListe::Construire();
  ConfigureTreeview();
}

void TKBTreeviewListe::ConfigureTreeview() {
  TKerbelListe& l = *FListe;
  // Both option sets start empty, so editing, deletion, multi-selection and drag and drop stay off
  // until the matching SetActiver method includes their option.
  l.SetOptions(TListOptions{});
  l.SetZiZOptions(TZiZOptions{});
  SetFixedRows(0);
  SetFixedCols(0);
  SetNombreLignesDonnees(0, 0);
  const int32_t dpi = DpiControle();
  // At 144 dpi the row is 16 * 144 / 96 = 24 pixels high; at 120 dpi, 20.
  l.SetDefaultRowHeight(dpi == 96 ? kHauteurLigne : MulDiv(kHauteurLigne, dpi, 96));
  // The expand arrows take their size from the font's digit height.
  l.MesurerZero();
  l.SetColor(GetCouleurFondClair());
  l.SetShowHint(true);
  SetScrollBars(ssVertical);

  // Until the model exists, the methods that test FTableArbre, such as ActualiserLignes and
  // SelectionChangee, skip the tree's part, so the grid settings above may trigger them.
  FTableArbre = std::make_unique<TTableAffTreeList>();
  TTableAffTreeList& t = *FTableArbre;
  // The forwarders look up the view's event when they are called, not now, so a screen can set or
  // replace its handler at any later time. Without a handler, AAccept keeps the value the model
  // gave it.
  t.OnNodeExpanding = [this](TObject*, uint32_t ANumero, const TypeTreeNode& ANode, bool& AAccept) {
    if (OnNodeExpanding) OnNodeExpanding(*this, ANumero, ANode, AAccept);
  };
  t.OnNodeCollapsing = [this](TObject*, uint32_t ANumero, const TypeTreeNode& ANode, bool& AAccept) {
    if (OnNodeCollapsing) OnNodeCollapsing(*this, ANumero, ANode, AAccept);
  };
  // Collapsing a node without children reaches the screen through the same OnNodeCollapsing event.
  t.OnNodeCollapsingSansFils = t.OnNodeCollapsing;
  t.OnNodeChecked = [this](TObject*, uint32_t ANumero, const TypeTreeNode& ANode, TypeCheckContext AContexte) {
    if (OnNodeChecked) OnNodeChecked(*this, ANumero, ANode, AContexte);
  };
  t.OnNodeDeleting = [this](TObject*, const std::vector<uint32_t>& ANumeros, bool& AAccept) {
    // Deletion is accepted unless the screen's handler says otherwise, whatever value came in.
    AAccept = true;
    if (OnNodeDeleting) OnNodeDeleting(*this, ANumeros, AAccept);
  };
  t.FSurActualisation = [this] { ActualiserLignes(); };

  auto colonne = std::make_unique<TInfoColonneTreeList>(*this);
  // The plain pointer is taken before the move, which leaves the unique_ptr empty; the grid then
  // owns the column and FColonne only refers to it.
  FColonne = colonne.get();
  AjouterColonne(std::move(colonne));
  // The grid reads a row's grouping record (selectable, editable, draggable) through the data
  // interface: the column completes the model's.
  t.Interfaceur()->SetProcGetInfosCumul(
      [this](uint32_t AArticle, TypeInfoCumul& ACumul) { return InfosCumulNoeud(AArticle, ACumul); });
  // Attached after the column and the grouping callback: once the grid can query its rows,
  // InfosCumulNoeud needs FColonne to be set.
  SetInterfaceurListe(Ref<IInterfaceurListe>(t.Interfaceur().get()));

  OnBoutonPlusClick = [this](TComponent&) { AjouterNoeudUtilisateur(); };
  OnBoutonCrayonClick = [this](TComponent&) { EditerNoeudCourant(); };

  LibelleExtraction().SetVisible(false);
  LibelleSelection().SetVisible(false);
  SetAvecBouton(bDeploiement, true);
  AjusterLargeurColonne();
  MettreAJourBoutons();
}

void TKBTreeviewListe::AjusterLargeurColonne() {
  // The single column fills the width left beside the cells. A panel narrower than that margin,
  // say 10 pixels against 17, gives 0 and not -7.
  if (FListe->ColCount() > 0) FListe->SetLargeurColonneAffichee(0, std::max(0, Width() - LargeurHorsCellules()));
}

// --- Properties ---

bool TKBTreeviewListe::ActiverCreation() const { return GetAvecBouton(bPlus); }

void TKBTreeviewListe::SetActiverCreation(bool AValeur) { SetAvecBouton(bPlus, AValeur); }

bool TKBTreeviewListe::ActiverDragDrop() const { return FListe->ZiZOptions().Contient(AvecDragDrop); }

void TKBTreeviewListe::SetActiverDragDrop(bool AValeur) { SetOptionZiZ(AvecDragDrop, AValeur, nullptr); }

bool TKBTreeviewListe::ActiverEdition() const { return FListe->ZiZOptions().Contient(AvecModification); }

void TKBTreeviewListe::SetActiverEdition(bool AValeur) {
  // The address of a local is enough, as SetOptionZiZ reads the button before it returns.
  const TypeBoutonInterne crayon = bCrayon;
  SetOptionZiZ(AvecModification, AValeur, &crayon);
}

bool TKBTreeviewListe::ActiverMultiSelection() const { return FListe->ZiZOptions().Contient(AvecMultiSelec); }

void TKBTreeviewListe::SetActiverMultiSelection(bool AValeur) { SetOptionZiZ(AvecMultiSelec, AValeur, nullptr); }

bool TKBTreeviewListe::ActiverSuppression() const { return FListe->ZiZOptions().Contient(AvecSuppression); }

void TKBTreeviewListe::SetActiverSuppression(bool AValeur) {
  const TypeBoutonInterne poubelle = bPoubelle;
  SetOptionZiZ(AvecSuppression, AValeur, &poubelle);
}

// The option set is copied, changed and written back whole, so the other options keep their state.
// A null ABouton means the option has no built-in button, and the buttons are then left as they
// are.
void TKBTreeviewListe::SetOptionZiZ(TZiZOption AOption, bool AValeur, const TypeBoutonInterne* ABouton) {
  TZiZOptions options = FListe->ZiZOptions();
  AValeur ? options.Inclure(AOption) : options.Exclure(AOption);
  FListe->SetZiZOptions(options);
  if (ABouton == nullptr) return;
  SetAvecBouton(*ABouton, AValeur);
  MettreAJourBoutons();
}

void TKBTreeviewListe::SetShowChildCount(bool AValeur) {
  FShowChildCount = AValeur;
  Redessiner();
}

void TKBTreeviewListe::SetShowCheckCount(bool AValeur) {
  FShowCheckCount = AValeur;
  Redessiner();
}

void TKBTreeviewListe::SetShowLines(bool AValeur) {
  FShowLines = AValeur;
  Redessiner();
}

void TKBTreeviewListe::SetLockButtons(bool AValeur) {
  FLockButtons = AValeur;
  Redessiner();
}

void TKBTreeviewListe::SetShowNodePath(bool AValeur) {
  // Setting the same value again must stop here, or a second true would add one more row for the
  // title.
  if (AValeur == FShowNodePath) return;
  FShowNodePath = AValeur;
  if (AValeur) {
    // The count grows before row 0 becomes fixed, so the title gets a row of its own: 5 data rows
    // become 6 rows. ActualiserLignes then sets the data rows again from the model, with the new
    // offset.
    SetRowCount(std::max(1, FListe->RowCount() + 1));
    SetFixedRows(1);
    FListe->SetHauteurLigne(0, FListe->DefaultRowHeight());
  } else {
    SetFixedRows(0);
  }
  ActualiserLignes();
}

void TKBTreeviewListe::SetVariableRowHeight(bool AValeur) {
  // ActualiserLignes sets heights only while the option is on, so turning it off has to bring the
  // data rows back to the default height here.
  if (FVariableRowHeight && !AValeur) {
    // The qualified call opens the list's update alone; the view's override would also open the
    // model's and save the selection, which new heights do not need.
    const bool ouverte = TKBCustomSkinListe::DebutMiseAJourPanneau();
    for (int32_t r = FListe->FixedRows(); r < FListe->RowCount(); ++r)
      FListe->SetHauteurLigne(r, FListe->DefaultRowHeight());
    if (ouverte) TKBCustomSkinListe::FinMiseAJourPanneau();
  }
  FVariableRowHeight = AValeur;
  ActualiserLignes();
}

void TKBTreeviewListe::SetVariableIconSpacing(bool AValeur) {
  FVariableIconSpacing = AValeur;
  ActualiserLignes();
}

void TKBTreeviewListe::SetOnNodeAccederHint(TTVNodeStringEvent AEvenement) {
  FOnNodeAccederHint = std::move(AEvenement);
  // The hook is installed even for an empty event: AccederHintNoeud then answers with the caption.
  SurAccederHintEvt = [this](TComponent&, int32_t, int32_t ARow, StringView, int32_t&) {
    return AccederHintNoeud(ARow);
  };
}

void TKBTreeviewListe::SetOnNodeForcerHint(TTVAcceptNodeEvent AEvenement) {
  FOnNodeForcerHint = std::move(AEvenement);
  SurForcerHint = [this](TComponent&, int32_t ALigne, StringView) { return ForcerHintNoeud(ALigne); };
}

// The caption is the starting text and the event may rewrite it. A rank without a node gives an
// empty hint.
String TKBTreeviewListe::AccederHintNoeud(int32_t ARow) {
  TypeNodeInfo info;
  if (!GetInfosNoeudDeRang(ARow, info)) return String();
  String texte = info.Node.Caption;
  if (FOnNodeAccederHint) FOnNodeAccederHint(*this, info.Numero, info.Node, texte);
  return texte;
}

bool TKBTreeviewListe::ForcerHintNoeud(int32_t ARow) {
  TypeNodeInfo info;
  // The hint is forced only when a handler sets this to true; no node or no handler means no.
  bool accepte = false;
  if (GetInfosNoeudDeRang(ARow, info) && FOnNodeForcerHint) FOnNodeForcerHint(*this, info.Numero, info.Node, accepte);
  return accepte;
}

// --- Rows ---

void TKBTreeviewListe::ActualiserLignes() {
  // May be called before the grid or the model exists, and then does nothing.
  if (!FListe || !FTableArbre) return;
  const int32_t nombre = FTableArbre->NombreArticlesIndex();
  SetNombreLignesDonnees(nombre, 0);
  if (FVariableRowHeight) {
    const bool ouverte = TKBCustomSkinListe::DebutMiseAJourPanneau();
    for (int32_t rang = 1; rang <= nombre; ++rang) {
      const TypeTreeNode* noeud = FTableArbre->Noeud(FTableArbre->ArticleAuRang(rang));
      // A missing node or a line count under 1 still gets one line. With a default height of 16, a
      // node of 3 lines gets a row of 48.
      const int32_t lignes = noeud ? std::max(1, noeud->NombreLignes) : 1;
      FListe->SetHauteurLigne(rang + FListe->FixedRows() - 1, FListe->DefaultRowHeight() * lignes);
    }
    if (ouverte) TKBCustomSkinListe::FinMiseAJourPanneau();
  }
}

void TKBTreeviewListe::ChangeScale(int AM, int AD) {
  TKBCustomSkinListe::ChangeScale(AM, AD);
  // Without a column the tree is not set up yet, and the panel's own scaling is enough.
  if (!FColonne) return;
  AjusterLargeurColonne();
  // Here it is the view's own update that opens, so the selected nodes are saved and selected
  // again around the refresh.
  const bool ouverte = DebutMiseAJourPanneau();
  ActualiserLignes();
  if (ouverte) FinMiseAJourPanneau();
}

void TKBTreeviewListe::DoPostResize() {
  TKBCustomSkinListe::DoPostResize();
  if (FColonne) AjusterLargeurColonne();
}

void TKBTreeviewListe::AjusterCouleurs(std::array<TColor, 9>& ATable1, std::array<TColor, 5>&) {
  // One background for every level: no level is shaded apart from another.
  const TColor fond = EstModeSombre() ? TColor{0x000000} : TColor{0xFFFFFF};
  // Entries 0 to 7 are set; the ninth entry and the second table keep the caller's colours.
  for (size_t i = 0; i < 8; ++i) ATable1[i] = fond;
}

// --- Updates ---

bool TKBTreeviewListe::DebutMiseAJourPanneau() {
  TKBCustomSkinListe::DebutMiseAJourPanneau();
  if (!FTableArbre) return false;
  const bool ouverte = FTableArbre->DebutMiseAJour();
  // The selection is saved only when this call is the one that opened the model's update;
  // otherwise the numbers already saved stay as they are.
  if (ouverte) {
    // Emptied first, so that nodes saved by an earlier update are not selected again.
    FSelectionSauvee.Vider();
    for (const uint32_t n : GetNoeudsSelectionnes()) FSelectionSauvee.Ajouter(n);
  }
  return ouverte;
}

void TKBTreeviewListe::FinMiseAJourPanneau() {
  // The order of the tests matters: the model's update must be closed even when no selection was
  // saved, so the count is tested last.
  if (FTableArbre && FTableArbre->FinMiseAJour() && FSelectionSauvee.Count() != 0) {
    FListe->DeselectionnerTout();
    for (const uint32_t n : FSelectionSauvee.Elements()) {
      // Ranks are asked again after the update: a node saved at rank 3 and now at rank 5 gets row
      // 5 selected. A node without a rank above 0 drops out of the selection.
      const int32_t rang = FTableArbre->RangArticle(n);
      if (rang > 0) FListe->SelectionnerLigne(static_cast<uint32_t>(rang));
    }
  }
  TKBCustomSkinListe::FinMiseAJourPanneau();
}

// --- Nodes ---

uint32_t TKBTreeviewListe::AjouterNoeud(uint32_t ANumeroPere, uint8_t APosition, const TypeTreeNode& ANode) {
  return FTableArbre->AjouterFils(ANumeroPere, APosition, ANode);
}

void TKBTreeviewListe::ModifierNoeud(uint32_t ANumero, const TypeTreeNode& ANode) {
  TypeTreeNode stocke;
  // An unknown number changes nothing and raises nothing.
  if (!FTableArbre->EssayerLireArticle(ANumero, stocke)) return;
  const bool cocheChangee = ANode.Checked != stocke.Checked || ANode.CheckType != stocke.CheckType;
  // Starts from the stored node, so a field not copied below keeps its stored value. A new field
  // that belongs to the owner must be added to this list, or changes to it are lost.
  TypeTreeNode noeud = stocke;
  noeud.IdString = ANode.IdString;
  noeud.ClassInfo = ANode.ClassInfo;
  noeud.ExtendedInfo = ANode.ExtendedInfo;
  noeud.Data = ANode.Data;
  noeud.Tag = ANode.Tag;
  noeud.NumeroData = ANode.NumeroData;
  noeud.Numeros = ANode.Numeros;
  noeud.Caption = ANode.Caption;
  noeud.Enabled = ANode.Enabled;
  noeud.LockEnableCheck = ANode.LockEnableCheck;
  noeud.CheckType = ANode.CheckType;
  noeud.CheckCtrls = ANode.CheckCtrls;
  noeud.LeftImageIndex = ANode.LeftImageIndex;
  noeud.LeftImageIndexExpanded = ANode.LeftImageIndexExpanded;
  noeud.RightImageIndex = ANode.RightImageIndex;
  noeud.CustomIdInteger = ANode.CustomIdInteger;
  noeud.CustomSortIndex = ANode.CustomSortIndex;
  noeud.NombreLignes = ANode.NombreLignes;
  noeud.HasChildren = ANode.HasChildren;
  noeud.ActionDrop = ANode.ActionDrop;
  noeud.IndexDropIn = ANode.IndexDropIn;
  noeud.FontColor = ANode.FontColor;
  noeud.FontStyles = ANode.FontStyles;
  // The document is shared by the node's copies: dropping the node's reference frees it with the last.
  noeud.HtmlDocument = ANode.HtmlDocument;
  FTableArbre->ModifierArticle(ANumero, noeud);
  // Checked is deliberately absent from the copies above: the stored mark stays until Cocher
  // applies the new one, so the check rules see the change. A new CheckType alone also goes
  // through them.
  if (cocheChangee) FTableArbre->Cocher(ANumero, ANode.Checked, ccConstraints);
  Redessiner();
}

void TKBTreeviewListe::SupprimerNoeuds(const std::vector<uint32_t>& ANumeros) {
  // The update keeps the surviving nodes selected when the deletion shifts their rows.
  const bool ouverte = DebutMiseAJourPanneau();
  FTableArbre->SupprimerNoeuds(ANumeros);
  if (ouverte) FinMiseAJourPanneau();
}

void TKBTreeviewListe::Vider() {
  FTableArbre->Vider();
  ActualiserLignes();
}

TypeTreeNode TKBTreeviewListe::GetNoeud(uint32_t ANumero) const {
  TypeTreeNode noeud;
  if (!TryGetNoeud(ANumero, noeud)) throw EExceptionArticleInexistant(FTableArbre.get(), ANumero);
  return noeud;
}

bool TKBTreeviewListe::TryGetNoeud(uint32_t ANumero, TypeTreeNode& ANode) const {
  const TypeTreeNode* noeud = FTableArbre->Noeud(ANumero);
  // On failure ANode is left as the caller passed it.
  if (noeud == nullptr) return false;
  ANode = *noeud;
  return true;
}

std::vector<uint32_t> TKBTreeviewListe::GetNumerosNoeuds() const {
  const TNumerosArticles numeros = FTableArbre->GetNumeros();
  std::vector<uint32_t> resultat(numeros.begin(), numeros.end());
  // Ascending order makes NoeudDeData predictable: if nodes 4 and 9 share the same Data, it
  // returns 4.
  std::sort(resultat.begin(), resultat.end());
  return resultat;
}

// Linear in the number of nodes. A null AData matches the lowest-numbered node whose Data is null.
uint32_t TKBTreeviewListe::NoeudDeData(const TObject* AData) const {
  for (const uint32_t n : GetNumerosNoeuds())
    if (const TypeTreeNode* noeud = FTableArbre->Noeud(n); noeud && noeud->Data == AData) return n;
  return 0;
}

// Climbs the parent links: for node 8 under 5 under 2, it compares AAncetre with 5, then with 2.
// The walk stops at a parent of 0 before comparing, so the root, number 0, is never reported as an
// ancestor; an unknown ANumero gives false.
bool TKBTreeviewListe::EstAncetre(uint32_t ANumero, uint32_t AAncetre) const {
  const TypeTreeNode* noeud = FTableArbre->Noeud(ANumero);
  // Bounded: a parent link that loops cannot hold the walk.
  for (int32_t pas = 0; noeud != nullptr && noeud->NumeroPere != 0 && pas <= FTableArbre->NombreArticles(); ++pas) {
    if (noeud->NumeroPere == AAncetre) return true;
    noeud = FTableArbre->Noeud(noeud->NumeroPere);
  }
  return false;
}

bool TKBTreeviewListe::GetInfosNoeudDeRang(int32_t ARang, TypeNodeInfo& AInfo) const {
  // Reset first, so that a caller ignoring a false result finds an empty record and not an older
  // node.
  AInfo = TypeNodeInfo{};
  if (ARang < 1 || ARang > FTableArbre->NombreArticlesIndex()) return false;
  const uint32_t numero = FTableArbre->ArticleAuRang(ARang);
  const TypeTreeNode* noeud = FTableArbre->Noeud(numero);
  if (noeud == nullptr) return false;
  AInfo.Numero = numero;
  AInfo.Node = *noeud;
  AInfo.AbsoluteIndex = ARang - 1;
  // Top-level nodes have 0 as parent and their siblings are listed in the root's record. The
  // branch for a missing parent makes the whole expression a temporary copy, which the const
  // reference keeps alive until the method ends.
  const std::vector<uint32_t>& freres =
      noeud->NumeroPere == 0
          ? FTableArbre->GetRacine().NumerosFils
          : (FTableArbre->Noeud(noeud->NumeroPere) ? FTableArbre->Noeud(noeud->NumeroPere)->NumerosFils
                                                   : std::vector<uint32_t>{});
  const auto it = std::find(freres.begin(), freres.end(), numero);
  // The position among the siblings, from 0: node 6 in the list 4, 9, 6 gives 2. It is -1 when the
  // parent does not list the node.
  AInfo.Index = it == freres.end() ? -1 : static_cast<int32_t>(it - freres.begin());
  return true;
}

// Rank 3 is grid row 2 without the title row and row 3 with it. The result is -1 for an unknown
// node or one without a row, so callers must test it before using it as a row.
int32_t TKBTreeviewListe::LigneDeNoeud(uint32_t ANumero) const {
  const int32_t rang = FTableArbre->Noeud(ANumero) ? FTableArbre->RangArticle(ANumero) : 0;
  return rang > 0 ? rang + FListe->FixedRows() - 1 : -1;
}

uint32_t TKBTreeviewListe::NoeudDeLigneDonnees(int32_t ALigne) const {
  if (ALigne < 1 || ALigne > FTableArbre->NombreArticlesIndex()) return 0;
  return FTableArbre->ArticleAuRang(ALigne);
}

// The model fills the record, the column completes it, and the last two fields are set after both
// so that neither can leave them otherwise. The cell record exists for the column's signature and
// is dropped.
bool TKBTreeviewListe::InfosCumulNoeud(uint32_t ANumero, TypeInfoCumul& AInfo) {
  if (!FTableArbre->GetInfosCumul(ANumero, AInfo)) return false;
  TypeInfosCell infos;
  FColonne->CompleterInfosCumul(ANumero, AInfo, infos);
  AInfo.Initialized = true;
  AInfo.NumeroArticle = ANumero;
  return true;
}

uint32_t TKBTreeviewListe::NoeudSousPoint(int32_t AX, int32_t AY, TypeTreeNode& ANode) {
  const TListCoord cellule = FListe->MouseCoord(AX, AY);
  // Rejects the title row, and negative rows as well. Below, grid row 4 is rank 4 with the title
  // row and rank 5 without.
  if (cellule.Y < FListe->FixedRows()) return 0;
  const uint32_t numero = NoeudDeLigneDonnees(cellule.Y - FListe->FixedRows() + 1);
  if (numero == 0 || !TryGetNoeud(numero, ANode)) return 0;
  return numero;
}

uint32_t TKBTreeviewListe::GetNoeudCourant() const {
  const int32_t nombre = FListe->NombreLignesSelectionnees();
  // Selected rows are indexed from 1, so the count itself designates the last one. With several
  // rows selected this can differ from the first element of GetNoeudsSelectionnes, which the
  // editing and space bar paths use.
  return nombre == 0 ? 0 : NoeudDeLigneDonnees(static_cast<int32_t>(FListe->LigneSelectionnee(nombre)));
}

// Selected rows without a node are left out, so an empty result means there is no node to act on.
std::vector<uint32_t> TKBTreeviewListe::GetNoeudsSelectionnes() const {
  std::vector<uint32_t> noeuds;
  for (const uint32_t ligne : FListe->Selection().Elements())
    if (const uint32_t n = NoeudDeLigneDonnees(static_cast<int32_t>(ligne))) noeuds.push_back(n);
  return noeuds;
}

// --- Selection ---

void TKBTreeviewListe::AfficherNoeud(uint32_t ANumero) {
  FTableArbre->RendreVisible(ANumero);
  FListe->DeselectionnerTout();
  // Taken after RendreVisible, which can move the rows. Without a rank the selection stays empty.
  const int32_t rang = FTableArbre->Noeud(ANumero) ? FTableArbre->RangArticle(ANumero) : 0;
  if (rang > 0) FListe->SelectionnerLigne(static_cast<uint32_t>(rang));
  FListe->MontrerSelection();
  FListe->Invalidate();
}

// Raises OnNodeChange itself once the node is selected. An unknown number, or 0, just clears the
// selection and raises no event here.
void TKBTreeviewListe::SelectionnerNoeud(uint32_t ANumero) {
  FListe->DeselectionnerTout();
  AfficherNoeud(ANumero);
  const int32_t rang = FTableArbre->Noeud(ANumero) ? FTableArbre->RangArticle(ANumero) : 0;
  if (rang > 0) {
    FListe->SelectionnerLigne(static_cast<uint32_t>(rang));
    if (OnNodeChange) OnNodeChange(*this, ANumero, *FTableArbre->Noeud(ANumero));
  }
  Redessiner();
}

void TKBTreeviewListe::SelectionnerNoeuds(const std::vector<uint32_t>& ANumeros) {
  FListe->DeselectionnerTout();
  for (const uint32_t n : ANumeros) FTableArbre->RendreVisible(n);
  // Making a later node visible moves the rows of the earlier ones: rows are taken at the end.
  std::vector<int32_t> lignes;
  for (const uint32_t n : ANumeros)
    if (const int32_t rang = FTableArbre->Noeud(n) ? FTableArbre->RangArticle(n) : 0; rang > 0) lignes.push_back(rang);
  FListe->SetLignesSelectionnees(lignes);
  FListe->MontrerSelection();
  Redessiner();
}

void TKBTreeviewListe::SelectionChangee() {
  TKBCustomSkinListe::SelectionChangee();
  if (!OnNodeChange || !FTableArbre) return;
  const std::vector<uint32_t> noeuds = GetNoeudsSelectionnes();
  // An empty selection is announced as number 0 with a blank node, so handlers must test the
  // number before using the node. With several rows selected, the first one is announced.
  if (noeuds.empty())
    OnNodeChange(*this, 0, TypeTreeNode{});
  else
    OnNodeChange(*this, noeuds.front(), *FTableArbre->Noeud(noeuds.front()));
}

void TKBTreeviewListe::SetDeploye(uint32_t ANumero, bool ARecursif) {
  // Expanding shifts the rows below, and the update keeps the selection on the same nodes.
  const bool ouverte = DebutMiseAJourPanneau();
  FTableArbre->DeployerNoeud(ANumero, ARecursif);
  if (ouverte) FinMiseAJourPanneau();
}

void TKBTreeviewListe::DoDeploiement(bool ADeployer, uint32_t AArticle) {
  TKBCustomSkinListe::DoDeploiement(ADeployer, AArticle);
  const TypeTreeNode* noeud = FTableArbre->Noeud(AArticle);
  // Handlers get a copy, so one that modifies or deletes the node does not lose its own argument.
  // An article without a node is announced with a blank one.
  const TypeTreeNode copie = noeud ? *noeud : TypeTreeNode{};
  if (ADeployer && OnNodeExpanded) OnNodeExpanded(*this, AArticle, copie);
  if (!ADeployer && OnNodeCollapsed) OnNodeCollapsed(*this, AArticle, copie);
}

void TKBTreeviewListe::Redessiner() {
  // A request made while the model's update is open is dropped, not kept for later.
  if (FTableArbre && FTableArbre->EnMiseAJour()) return;
  if (FListe) FListe->Invalidate();
}

// --- Checks, mouse and keys ---

void TKBTreeviewListe::BasculerCoche(uint32_t ANumero) {
  const TypeTreeNode* noeud = FTableArbre->Noeud(ANumero);
  // An unknown node, one without a check box and a disabled one are left alone.
  if (noeud == nullptr || noeud->CheckType == ncNone || !noeud->Enabled) return;
  // The context ccUserAction separates this from the ccConstraints of ModifierNoeud.
  // OnNodeChecking is not asked here: RelacheSouris asks it before calling.
  FTableArbre->Cocher(ANumero, !noeud->Checked, ccUserAction);
  Redessiner();
}

void TKBTreeviewListe::AvantAppuiSouris(TMouseButton AButton, TShiftState AShift, int32_t AX, int32_t AY) {
  TKBCustomSkinListe::AvantAppuiSouris(AButton, AShift, AX, AY);
  // Notes, at the press, whether the node was already the current one; RelacheSouris edits the
  // caption only then. A first click therefore selects and a later one edits, while a double click
  // or another button clears the flag.
  FClicSurLigneCourante = false;
  if (AButton != mbLeft || AShift.Contient(ssDouble)) return;
  TypeTreeNode noeud;
  const uint32_t sous = NoeudSousPoint(AX, AY, noeud);
  FClicSurLigneCourante = sous != 0 && sous == GetNoeudCourant();
}

void TKBTreeviewListe::RelacheSouris(TMouseButton AButton, TShiftState AShift, int32_t AX, int32_t AY) {
  TKBCustomSkinListe::RelacheSouris(AButton, AShift, AX, AY);
  TypeTreeNode noeud;
  const uint32_t numero = NoeudSousPoint(AX, AY, noeud);
  TypeInfoCumul cumul;
  if (numero == 0 || !noeud.Enabled || !InfosCumulNoeud(numero, cumul)) return;
  const int32_t x0 = FListe->DebutTexteCumul(cumul);
  const int32_t h = FListe->DefaultRowHeight();
  const bool avecCoche = noeud.CheckType != ncNone;
  // The check box takes a zone as wide as the default row height. With x0 = 40 and h = 16, a
  // release from 40 to 56 toggles the mark and one from 57 on can edit; without a check box,
  // editing starts at 40.
  if (avecCoche && AX >= x0 && AX <= x0 + h) {
    bool accepte = true;
    if (OnNodeChecking) OnNodeChecking(*this, numero, noeud, accepte);
    if (accepte) {
      BasculerCoche(numero);
      FListe->Invalidate();
    }
    // Returns even when the handler refused, so a click on the check box does not go on to edit
    // the caption.
    return;
  }
  if (FClicSurLigneCourante && AX >= (avecCoche ? x0 + h : x0)) {
    // Cleared before editing starts, so one press opens the editor at most once.
    FClicSurLigneCourante = false;
    const int32_t ligne = LigneDeNoeud(numero);
    if (ligne >= 0) FListe->EditerCelluleSimple(TListCoord{0, ligne});
  }
}

void TKBTreeviewListe::RelaisToucheGrille(Word& AKey, TShiftState AShift) {
  TKBCustomSkinListe::RelaisToucheGrille(AKey, AShift);
  if (AKey == VK_SPACE) {
    const std::vector<uint32_t> noeuds = GetNoeudsSelectionnes();
    // With several nodes selected, only the first is toggled.
    if (!noeuds.empty()) BasculerCoche(noeuds.front());
  } else if (AKey == VK_ADD) {
    // Goes through the button's event and not straight to AjouterNoeudUtilisateur, so a screen
    // that replaced the button's action gets the key too.
    if (ActiverCreation() && OnBoutonPlusClick) OnBoutonPlusClick(*this);
  } else if (AKey == VK_F1 + 1) {
    // VK_F1 + 1 is the F2 key.
    if (ActiverEdition()) EditerNoeudCourant();
  }
}

// --- Editing, creating, deleting ---

bool TKBTreeviewListe::EditerNoeudCourant() {
  const std::vector<uint32_t> noeuds = GetNoeudsSelectionnes();
  if (noeuds.empty()) return false;
  const int32_t ligne = LigneDeNoeud(noeuds.front());
  if (ligne < 0 || !FListe->ZiZOptions().Contient(AvecModification)) return false;
  FListe->EditerCelluleSimple(TListCoord{0, ligne});
  return true;
}

void TKBTreeviewListe::AjouterNoeudUtilisateur() {
  const std::vector<uint32_t> selection = GetNoeudsSelectionnes();
  const uint32_t pere = selection.empty() ? 0 : selection.front();
  // The new node goes first under the first selected node, or at the top level when nothing is
  // selected.
  const uint32_t nouveau = FTableArbre->AjouterFils(pere, cPositionPremierFils, DefaultTreeNode(u"", nullptr));
  if (nouveau == 0) return;
  // The parent is expanded before the row is computed, as a child of a collapsed node has no row.
  // With the parent at rank 2, the new first child is at rank 3.
  if (pere != 0) FTableArbre->DeployerNoeud(pere, false);
  const int32_t ligne = LigneDeNoeud(nouveau);
  FListe->DeselectionnerTout();
  if (ligne >= 0) FListe->SelectionnerLigne(static_cast<uint32_t>(FTableArbre->RangArticle(nouveau)));
  bool commence = false;
  if (ligne >= 0 && FListe->ZiZOptions().Contient(AvecModification)) {
    FListe->EditerCelluleSimple(TListCoord{0, ligne});
    commence = true;
  }
  if (!commence) SupprimerNoeuds({nouveau});
}

void TKBTreeviewListe::SupprimerSelection() {
  SupprimerNoeuds(GetNoeudsSelectionnes());
  // Read after the deletion: whatever node is selected by then becomes the current one. If none
  // is, the number is 0 and the selection ends up empty.
  SelectionnerNoeud(GetNoeudCourant());
}

void TKBTreeviewListe::SurSuppression() {
  SupprimerSelection();
  TKBCustomSkinListe::SurSuppression();
}

// --- Built-in buttons and arrows ---

void TKBTreeviewListe::MettreAJourBoutons() {
  TKBCustomSkinListe::MettreAJourBoutons();
  // The panel may refresh its buttons before the tree is set up.
  if (!FListe || !FTableArbre || !FAscenseurV) return;
  const bool selection = FListe->NombreLignesSelectionnees() > 0;
  const bool lignes = FTableArbre->NombreArticlesIndex() > 0;
  if (GetAvecBouton(bPoubelle)) {
    // The delete button needs a selection and, when the screen set a request handler, its consent.
    // The handler is asked about the first selected row alone, given as a grid row.
    bool actif = selection;
    if (selection && SurRequeteSuppressionEvt) {
      const int32_t ligne = static_cast<int32_t>(FListe->LigneSelectionnee(1)) + FListe->FixedRows() - 1;
      actif = SurRequeteSuppressionEvt(*this, TListCoord{0, ligne});
    }
    GetBoutonInterne(bPoubelle).SetEnabled(actif);
  }
  if (GetAvecBouton(bDeploiement)) GetBoutonInterne(bDeploiement).SetEnabled(lignes);
  if (GetAvecBouton(bExport)) GetBoutonInterne(bExport).SetEnabled(lignes);
  if (GetAvecBouton(bCrayon)) GetBoutonInterne(bCrayon).SetEnabled(selection);
}

void TKBTreeviewListe::DoBoutonFlecheClick(int32_t ASens) {
  // A move needs exactly one selected node; the base class is called in either case.
  if (FListe->NombreLignesSelectionnees() == 1) {
    TypeNodeInfo origine;
    if (GetInfosNoeudDeRang(static_cast<int32_t>(FListe->LigneSelectionnee(1)), origine)) {
      bool accepte = true;
      const uint32_t voisin =
          ASens > 0 ? FTableArbre->FrereSuivant(origine.Numero) : FTableArbre->FrerePrecedent(origine.Numero);
      // Without a neighbour on that side there is no destination to show the handler, so the event
      // is skipped and MonterDescendre decides alone.
      if (OnNodeUpDown && voisin != 0) {
        TypeNodeInfo destination;
        GetInfosNoeudDeRang(FTableArbre->RangArticle(voisin), destination);
        OnNodeUpDown(*this, origine, destination, accepte);
      }
      if (accepte && FTableArbre->MonterDescendre(origine.Numero, ASens)) {
        FListe->DeselectionnerTout();
        // The node has changed rows, so its rank is asked again and the selection follows the
        // node, not the old row.
        const int32_t rang = FTableArbre->RangArticle(origine.Numero);
        if (rang > 0) FListe->SelectionnerLigne(static_cast<uint32_t>(rang));
      }
    }
  }
  TKBCustomSkinListe::DoBoutonFlecheClick(ASens);
}

bool TKBTreeviewListe::DoUpdateEtatBoutonsFleches(bool& ABasEnabled, bool& AHautEnabled) {
  ABasEnabled = false;
  AHautEnabled = false;
  if (!FTableArbre) return true;
  // The screen's handler replaces the model's rule entirely and is asked whatever the number of
  // selected rows, none included; the model's rule applies to a single selected row. Both arrows
  // stay off unless one of them turns them on.
  if (OnNodeAcceptUpDown) {
    OnNodeAcceptUpDown(*this, GetNoeudsSelectionnes(), ABasEnabled, AHautEnabled);
  } else if (FListe->NombreLignesSelectionnees() == 1) {
    if (const uint32_t n = GetNoeudCourant()) FTableArbre->EtatFleches(n, ABasEnabled, AHautEnabled);
  }
  return true;
}

}  // namespace orv
