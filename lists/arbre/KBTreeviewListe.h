// The tree view of the console: a list panel with one column showing the visible nodes of a tree
// model (TTableAffTreeList) as indented rows with expand arrows, check marks, pictures, an HTML or
// plain caption and optional counts. It adds the tree's own interaction: expanding and collapsing,
// checking by mouse and space bar, editing a caption in place, creating and deleting nodes with the
// built-in buttons, moving nodes with the arrow buttons or by drag and drop, and keeping the
// selection by node across updates. Screens (the remote file explorer, the structure spy, the HTML
// node tree) reach the model only through the operations and events below. Made by
// CreerSkinListe<TKBTreeviewListe>. GUI thread only; every event is raised from the user's action
// or the operation that causes it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/containers/TypeEnsemble.h"
#include "foundation/properties/PiktFontCombinaisons.h"
#include "lists/arbre/TreeviewDragInfo.h"
#include "lists/panel/KBSkinListe.h"
#include "lists/tables/TableAffTreeList.h"

namespace orv {

class TInfoColonneTreeList;
class TGraphic;

class TKBTreeviewListe : public TKBCustomSkinListe {
public:
  // The view's events: those of the tree model, with the view as sender.
  using TTVNodeEvent = std::function<void(TComponent& ASender, uint32_t ANumero, const TypeTreeNode& ANode)>;
  using TTVCheckNodeEvent =
      std::function<void(TComponent& ASender, uint32_t ANumero, const TypeTreeNode& ANode, TypeCheckContext AContext)>;
  using TTVAcceptNodeEvent =
      std::function<void(TComponent& ASender, uint32_t ANumero, const TypeTreeNode& ANode, bool& AAccept)>;
  using TTVAcceptEditingEvent = std::function<void(TComponent& ASender, uint32_t ANumero, const TypeTreeNode& ANode,
                                                   String& AText, bool& AAccept)>;
  using TTVNodeStringEvent =
      std::function<void(TComponent& ASender, uint32_t ANumero, const TypeTreeNode& ANode, String& AText)>;
  using TTVDeletingEvent =
      std::function<void(TComponent& ASender, const std::vector<uint32_t>& ANumeros, bool& AAccept)>;
  using TTVEtatFlecheEvent = std::function<void(TComponent& ASender, const std::vector<uint32_t>& ANumeros,
                                                bool& AEtatFlecheBas, bool& AEtatFlecheHaut)>;
  using TTVUpDownEvent = std::function<void(TComponent& ASender, const TypeNodeInfo& AOrigin,
                                            const TypeNodeInfo& ADestination, bool& AAccept)>;
  using TTVNodeCountEvent =
      std::function<TypeInfosCell(TComponent& ASender, uint32_t ANumero, const TypeTreeNode& ANode)>;
  using TTVDragCreateEvent =
      std::function<bool(TComponent& ASender, const TypeNodeInfo& AOrigin, TDragControlKerbel& ACustomDragCtrl)>;
  using TTVDragInfosEvent = std::function<void(TComponent& ASender, TDragControlKerbel& ADragInfos, TDragState AState,
                                               const TypeNodeInfo& AOrigin, const TypeNodeInfo& ADestination)>;
  using TTVDropInfosEvent = std::function<void(TComponent& ASender, TDragObject* ADragInfos,
                                               TDropTargetInfo ATargetInfo, const TypeNodeInfo& AOrigin,
                                               TypeNodeInfo& ADestination, TypeDropKind& ADropKind, bool& AAccept)>;

  explicit TKBTreeviewListe(TComponent* AOwner);
  ~TKBTreeviewListe() override;
  // The panel's construction, then the tree's settings (CreerSkinListe calls it).
  void Construire();

  // --- Properties ---
  bool ActiverCreation() const;
  void SetActiverCreation(bool AValeur);
  bool ActiverDragDrop() const;
  void SetActiverDragDrop(bool AValeur);
  bool ActiverEdition() const;
  void SetActiverEdition(bool AValeur);
  bool ActiverMultiSelection() const;
  void SetActiverMultiSelection(bool AValeur);
  bool ActiverSuppression() const;
  void SetActiverSuppression(bool AValeur);
  bool ShowChildCount() const { return FShowChildCount; }
  void SetShowChildCount(bool AValeur);
  bool ShowCheckCount() const { return FShowCheckCount; }
  void SetShowCheckCount(bool AValeur);
  bool ShowLines() const { return FShowLines; }
  void SetShowLines(bool AValeur);
  bool ShowNodePath() const { return FShowNodePath; }
  void SetShowNodePath(bool AValeur);
  bool LockButtons() const { return FLockButtons; }
  void SetLockButtons(bool AValeur);
  bool VariableRowHeight() const { return FVariableRowHeight; }
  void SetVariableRowHeight(bool AValeur);
  bool VariableIconSpacing() const { return FVariableIconSpacing; }
  void SetVariableIconSpacing(bool AValeur);

  // The pictures the nodes' picture indexes refer to: pictograms first, then icons (owned).
  std::vector<TypeInfoChar>& Pictogrammes() { return FPictogrammes; }
  std::vector<std::unique_ptr<TGraphic>>& Icones() { return FIcones; }

  // --- Events ---
  TTVAcceptEditingEvent OnNodeEditing;
  TTVNodeEvent OnNodeEdited;
  TTVNodeEvent OnNodeExpanded;
  TTVNodeEvent OnNodeCollapsed;
  TTVAcceptNodeEvent OnNodeExpanding;
  TTVAcceptNodeEvent OnNodeCollapsing;
  TTVDragInfosEvent OnDragInfos;
  TTVDropInfosEvent OnDropInfos;
  TTVDragCreateEvent OnDragCreate;
  TTVAcceptNodeEvent OnNodeChecking;
  TTVCheckNodeEvent OnNodeChecked;
  TTVUpDownEvent OnNodeUpDown;
  TTVAcceptNodeEvent OnNodeChanging;
  TTVNodeEvent OnNodeChange;
  TTVDeletingEvent OnNodeDeleting;
  TTVEtatFlecheEvent OnNodeAcceptUpDown;
  TTVNodeCountEvent OnNodeCountInfos;
  // Setting one routes the list's hint requests of the data rows to the view.
  void SetOnNodeAccederHint(TTVNodeStringEvent AEvenement);
  void SetOnNodeForcerHint(TTVAcceptNodeEvent AEvenement);
  const TTVNodeStringEvent& OnNodeAccederHint() const { return FOnNodeAccederHint; }
  const TTVAcceptNodeEvent& OnNodeForcerHint() const { return FOnNodeForcerHint; }

  // --- Operations for the screens (node numbers; 0 is the root where a parent is expected) ---
  // APosition: 2 first child, 3 last child.
  uint32_t AjouterNoeud(uint32_t ANumeroPere, uint8_t APosition, const TypeTreeNode& ANode);
  uint32_t AjouterNoeudFils(uint32_t ANumeroPere, const TypeTreeNode& ANode) {
    return AjouterNoeud(ANumeroPere, cPositionDernierFils, ANode);
  }
  // Takes the owner's fields of ANode; the tree's own (links, expansion, rank) stay as stored,
  // and a changed check mark goes through the check rules.
  void ModifierNoeud(uint32_t ANumero, const TypeTreeNode& ANode);
  void SupprimerNoeuds(const std::vector<uint32_t>& ANumeros);
  void Vider();
  // Raises EExceptionArticleInexistant for a number that names no node.
  TypeTreeNode GetNoeud(uint32_t ANumero) const;
  bool TryGetNoeud(uint32_t ANumero, TypeTreeNode& ANode) const;
  std::vector<uint32_t> GetNumerosNoeuds() const;
  std::vector<uint32_t> GetFils(uint32_t ANumero) { return FTableArbre->GetListeFils(ANumero, true, false); }
  int32_t GetNombreFils(uint32_t ANumero) { return FTableArbre->GetNombreFils(ANumero); }
  uint32_t GetNumeroPere(uint32_t ANumero) { return FTableArbre->GetNumeroPere(ANumero); }
  uint32_t FrereSuivant(uint32_t ANumero) { return FTableArbre->FrereSuivant(ANumero); }
  uint32_t FrerePrecedent(uint32_t ANumero) { return FTableArbre->FrerePrecedent(ANumero); }
  uint32_t PremierNoeud() { return FTableArbre->PremierNoeud(); }
  int32_t NombreNoeuds() { return FTableArbre->NombreNoeuds(); }
  int32_t NiveauMax() const { return FTableArbre->NiveauMax(); }
  // The first node, in storage order, whose Data is AData; 0 when none.
  uint32_t NoeudDeData(const TObject* AData) const;
  // Whether AAncetre is met going up from ANumero's parent (a node is not its own ancestor).
  bool EstAncetre(uint32_t ANumero, uint32_t AAncetre) const;
  // The node of the row under (AX, AY) of the grid; 0 in the title row, outside the rows.
  uint32_t NoeudSousPoint(int32_t AX, int32_t AY, TypeTreeNode& ANode);
  // The node of the lowest selected row; 0 when nothing is selected.
  uint32_t GetNoeudCourant() const;
  std::vector<uint32_t> GetNoeudsSelectionnes() const;
  void SelectionnerNoeud(uint32_t ANumero);
  void SelectionnerNoeuds(const std::vector<uint32_t>& ANumeros);
  void AfficherNoeud(uint32_t ANumero);
  void SetDeploye(uint32_t ANumero, bool ARecursif);
  bool EditerNoeudCourant();
  void BasculerCoche(uint32_t ANumero);
  void Redessiner();

  // The model, for the column and the tests.
  TTableAffTreeList& TableArbre() const { return *FTableArbre; }
  TInfoColonneTreeList& ColonneArbre() const { return *FColonne; }
  // Rows and nodes: the data rank R (from 1) shows ArticleAuRang(R); the grid row is R + FixedRows - 1.
  bool GetInfosNoeudDeRang(int32_t ARang, TypeNodeInfo& AInfo) const;
  bool GetInfosNoeudDeLigne(int32_t ARow, TypeNodeInfo& AInfo) const {
    return GetInfosNoeudDeRang(ARow - FListe->FixedRows() + 1, AInfo);
  }
  int32_t LigneDeNoeud(uint32_t ANumero) const;
  // The node's grouped-row record as the grid reads it (the model's, completed by the column).
  bool InfosCumulNoeud(uint32_t ANumero, TypeInfoCumul& AInfo);
  // The number of data rows follows the model; rows as tall as their nodes' lines when asked.
  void ActualiserLignes();
  // The plus button's action: a new empty node edited in place, removed again when editing
  // cannot start.
  void AjouterNoeudUtilisateur();
  // The list's deletion: the selected nodes and their descendants.
  void SupprimerSelection();
  bool FClicSurLigneCourante = false;

  // --- The panel's operations the view extends or replaces ---
  void DoBoutonFlecheClick(int32_t ASens) override;
  bool DoUpdateEtatBoutonsFleches(bool& ABasEnabled, bool& AHautEnabled) override;
  void DoDeploiement(bool ADeployer, uint32_t AArticle) override;
  void MettreAJourBoutons() override;
  void AjusterCouleurs(std::array<TColor, 9>& ATable1, std::array<TColor, 5>& ATable2) override;
  void AvantAppuiSouris(TMouseButton AButton, TShiftState AShift, int32_t AX, int32_t AY) override;
  void RelacheSouris(TMouseButton AButton, TShiftState AShift, int32_t AX, int32_t AY) override;
  void RelaisToucheGrille(Word& AKey, TShiftState AShift) override;
  // The model's update opens with the list's; the nodes of the selected rows are saved then and
  // selected again at their new rows when it closes. Whether the model's update opened.
  bool DebutMiseAJourPanneau() override;
  void FinMiseAJourPanneau() override;
  void SelectionChangee() override;
  void SurSuppression() override;
  bool CreationGlisser(const TListCoord& AOrigine, TDragControlKerbel& AObjet) override;
  void InfosSurvolGlisser(TDragControlKerbel& AObjet, TDragState AEtat, const TListCoord& AOrigine,
                          const TListCoord& ADestination) override;
  void InfosGlisser(TDragObject* ADragObject, TDropTargetInfo ACible, const TListCoord& AOrigine,
                    const TListCoord& ADestination) override;
  void ChangeScale(int AM, int AD) override;
  void DoPostResize() override;

private:
  void ConfigureTreeview();
  // The grid's edit option AOption, and the built-in button that goes with it when there is one.
  void SetOptionZiZ(TZiZOption AOption, bool AValeur, const TypeBoutonInterne* ABouton);
  void AjusterLargeurColonne();
  uint32_t NoeudDeLigneDonnees(int32_t ALigne) const;
  // The view's hint handlers, routed from the list's when the screen sets its events.
  String AccederHintNoeud(int32_t ARow);
  bool ForcerHintNoeud(int32_t ARow);
  // Drag and drop of nodes (the view's own rules; see the drag unit).
  bool DemarrerGlisser(const TListCoord& AOrigine, TDragControlKerbel& AObjet);
  void JugerGlisser(TDragControlKerbel& AObjet, TDragState AEtat, const TListCoord& AOrigine,
                    const TListCoord& ADestination);
  void DeposerGlisser(TDragObject* ADragObject, TDropTargetInfo ACible, const TListCoord& AOrigine,
                      const TListCoord& ADestination);

  std::unique_ptr<TTableAffTreeList> FTableArbre;
  TInfoColonneTreeList* FColonne = nullptr;  // owned by the grid
  TypeEnsemble<uint32_t> FSelectionSauvee;
  bool FShowChildCount = false;
  bool FShowCheckCount = false;
  bool FShowLines = true;
  bool FShowNodePath = false;
  bool FLockButtons = false;
  bool FVariableRowHeight = false;
  bool FVariableIconSpacing = false;
  std::vector<TypeInfoChar> FPictogrammes;
  std::vector<std::unique_ptr<TGraphic>> FIcones;
  TTVNodeStringEvent FOnNodeAccederHint;
  TTVAcceptNodeEvent FOnNodeForcerHint;
};

}  // namespace orv
