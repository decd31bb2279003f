// The data model of a tree shown in a list: a display table whose articles are the tree's nodes.
// Each node keeps its parent's number and the ordered numbers of its children; a root record held
// outside the table lists the top-level nodes. After every change the model derives each node's
// rank in tree order (a node before its children), its level and whether it is visible (every
// ancestor expanded): the list's rows are the visible nodes in rank order. On top of that it keeps
// check marks (radio buttons among siblings, check groups, cascades between a node and its
// children), children loaded on demand, moves and deletion of whole subtrees, and asks its owner
// through events before it expands, collapses or deletes. The tree view list owns one; the screens
// that show a tree (remote files, structure spy, HTML node tree) fill and read it through the view
// or through ITreeTabAffList. GUI thread only; events are raised inside the operation that causes
// them and a handler may change the tree.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/object/KbSet.h"
#include "lists/tables/XiTableAffListe.h"
#include "platform/rtl/Couleurs.h"
#include "platform/vcl/Graphics.h"

namespace orv {

class THtmlDocument;

ORV_ENUMERATION(TypeNodeCheck, uint8_t, ncNone, ncRadio, ncCheck, ncToggle);
ORV_ENUMERATION(TypeChildCheckCtrl, uint8_t, ccDisableCascade, ccCheckedLink);
using TypeChildCheckCtrls = KbSet<TypeChildCheckCtrl, ccDisableCascade, ccCheckedLink>;
// The elements of TypeActionDrop: a dragged node may go inside this one; before or after it.
ORV_ENUMERATION(TypeElementActionDrop, uint8_t, adDropIn, adMovePos);
using TypeActionDrop = KbSet<TypeElementActionDrop, adDropIn, adMovePos>;
ORV_ENUMERATION(TypeIndexDropIn, uint8_t, idiAppendLast, idiInsertFirst);
ORV_ENUMERATION(TypeDropKind, uint8_t, dkUp, dkBottom, dkInside);
ORV_ENUMERATION(TypeCheckContext, uint8_t, ccUserAction, ccConstraints);

// One node. Its HTML document, when set, replaces Caption; it is shared by the node and the
// copies of its record and goes with the last of them. Data is the owner's: the tree never frees it.
// The fields a refresh reads of every node come first, together in memory; the descriptor below
// lists the fields in their usual order.
struct TypeTreeNode {
  int32_t ChampTri = 0;
  bool Visible = false;
  uint32_t NumeroPere = 0;
  bool EstDeploye = false;
  int32_t Level = 0;
  std::vector<uint32_t> NumerosFils;
  TypeNodeCheck CheckType = ncNone;
  std::vector<int32_t> LeftImageIndex;
  int32_t NombreLignes = 1;
  TFontStyles FontStyles;
  TColor FontColor = 0;
  String IdString;
  String ClassInfo;
  String ExtendedInfo;
  TObject* Data = nullptr;
  int32_t Tag = 0;
  uint32_t NumeroData = 0;
  std::vector<uint32_t> Numeros;
  int32_t CustomIdInteger = 0;
  int32_t CustomSortIndex = -1;
  std::shared_ptr<THtmlDocument> HtmlDocument;
  String Caption;
  bool Checked = false;
  bool Enabled = true;
  bool LockEnableCheck = false;
  TypeChildCheckCtrls CheckCtrls;
  TypeNodeCheck AlignAsCheckType = ncNone;
  int32_t GroupIndex = -1;
  std::vector<int32_t> LeftImageIndexExpanded;
  std::vector<int32_t> RightImageIndex;
  bool HasChildren = false;
  TypeActionDrop ActionDrop{adMovePos};
  TypeIndexDropIn IndexDropIn = idiAppendLast;
};
// The fields the table addresses by name (the document and the font style stay out).
ORV_ENREGISTREMENT(TypeTreeNode, ChampTri, Visible, NumeroPere, EstDeploye, Level, NumerosFils, NombreLignes, FontColor,
                   IdString, ClassInfo, ExtendedInfo, Tag, NumeroData, Numeros, CustomIdInteger, CustomSortIndex,
                   Caption, Checked, Enabled, LockEnableCheck, CheckType, AlignAsCheckType, GroupIndex, LeftImageIndex,
                   LeftImageIndexExpanded, RightImageIndex, HasChildren, IndexDropIn);

TypeTreeNode DefaultTreeNode(StringView ACaption, TObject* AData);
// A node whose text is a new HTML document of AHTML.
TypeTreeNode DefaultHtmlTreeNode(StringView AHTML, TObject* AData);

// The events of a tree (the sender first).
using TProcNodeEvent = std::function<void(TObject* ASender, uint32_t ANumero, const TypeTreeNode& ANode)>;
using TProcCheckNodeEvent =
    std::function<void(TObject* ASender, uint32_t ANumero, const TypeTreeNode& ANode, TypeCheckContext AContext)>;
using TProcAcceptNodeEvent =
    std::function<void(TObject* ASender, uint32_t ANumero, const TypeTreeNode& ANode, bool& AAccept)>;
using TProcAcceptEditingEvent =
    std::function<void(TObject* ASender, uint32_t ANumero, const TypeTreeNode& ANode, String& AText, bool& AAccept)>;
using TProcNodeStringEvent =
    std::function<void(TObject* ASender, uint32_t ANumero, const TypeTreeNode& ANode, String& AText)>;
using TProcDeletingEvent = std::function<void(TObject* ASender, const std::vector<uint32_t>& ANumeros, bool& AAccept)>;
using TProcEtatFlecheEvent = std::function<void(TObject* ASender, const std::vector<uint32_t>& ANumeros,
                                                bool& AEtatFlecheBas, bool& AEtatFlecheHaut)>;

// Position codes of the adding operations.
inline constexpr uint8_t cPositionAvant = 0;
inline constexpr uint8_t cPositionApres = 1;
inline constexpr uint8_t cPositionPremierFils = 2;
inline constexpr uint8_t cPositionDernierFils = 3;

// A tree's own operations. Node numbers are never 0; 0 stands for the root where a node is
// expected. The display table's operations are reached through the table's data interface.
class ITreeTabAffList : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{412E288C-9A2A-40D9-8A1A-AC17A8AEA31C}");
  // The new node's number; 0 when the parent (sibling) is unknown or the position is not one of
  // the operation's (2 and 3 for a child, 0 to 3 for a sibling).
  virtual uint32_t AjouterFils(uint32_t ANumeroPere, uint8_t APosition, const TypeTreeNode& ANode) = 0;
  virtual uint32_t AjouterFrere(uint32_t ANumeroFrere, uint8_t APosition, const TypeTreeNode& ANode) = 0;
  virtual uint32_t ArticleAuRang(int32_t ARang) const = 0;
  virtual int32_t RangArticle(uint32_t ANumero) const = 0;
  virtual void TrierFils(uint32_t ANumero, bool AActualiser) = 0;
  virtual int32_t IndiceFrere(uint32_t ANumero) = 0;
  virtual int32_t GetNombreFils(uint32_t ANumero) = 0;
  virtual int32_t Niveau(uint32_t ANumero) = 0;
  virtual uint32_t PremierFils(uint32_t ANumero) = 0;
  virtual uint32_t DernierFils(uint32_t ANumero) = 0;
  virtual uint32_t DernierNoeud() = 0;
  virtual uint32_t FrereSuivant(uint32_t ANumero) = 0;
  virtual uint32_t FrerePrecedent(uint32_t ANumero) = 0;
  virtual int32_t NombreNoeuds() = 0;
  virtual int32_t NombreArticlesIndex() const = 0;
  virtual uint32_t PremierNoeud() = 0;
  virtual bool EnMiseAJour() = 0;
  virtual TNumerosArticles GetNumeros() const = 0;
  virtual uint32_t GetNumeroPere(uint32_t ANumero) = 0;
  virtual void ReplierNoeud(uint32_t ANumero, bool ARecursif) = 0;
  virtual void DeployerNoeud(uint32_t ANumero, bool ARecursif) = 0;
  virtual void RendreVisible(uint32_t ANumero) = 0;
  virtual void SetActif(uint32_t ANumero, bool AActif) = 0;
  virtual void SupprimerNoeuds(const std::vector<uint32_t>& ANumeros) = 0;
  virtual bool DebutMiseAJour() = 0;
  virtual bool FinMiseAJour() = 0;
  virtual void Vider() = 0;
  // False when either node is unknown, or when the target is the node or one of its descendants.
  virtual bool DeplacerNoeud(uint32_t ANumero, uint32_t ANumeroCible, TypeDropKind AKind) = 0;
  // ASens: +1 down, -1 up.
  virtual bool MonterDescendre(uint32_t ANumero, int32_t ASens) = 0;
  virtual void EtatFleches(uint32_t ANumero, bool& ABas, bool& AHaut) = 0;
  virtual bool PeutChangerDeploiement(uint32_t ANumero, const TypeTreeNode& ANode) = 0;
  virtual void Cocher(uint32_t ANumero, bool ACoche, TypeCheckContext AContexte) = 0;
  virtual bool EssayerLireArticle(uint32_t ANumero, TypeTreeNode& ANode) = 0;
  // Writes a node's record as given: no refresh, no rule.
  virtual bool ModifierArticle(uint32_t ANumero, const TypeTreeNode& ANode) = 0;
  virtual TypeTreeNode GetRacine() = 0;
  virtual void SetRacine(const TypeTreeNode& ANode) = 0;

protected:
  ~ITreeTabAffList() = default;
};

class TTableAffTreeList : public TXiTableAffListe<TypeTreeNode>, public ITreeTabAffList {
  ORV_CLASSE(TTableAffTreeList, TXiTableAffListe<TypeTreeNode>, ITreeTabAffList)
public:
  TTableAffTreeList();
  ~TTableAffTreeList() override;

  // ITreeTabAffList.
  uint32_t AjouterFils(uint32_t ANumeroPere, uint8_t APosition, const TypeTreeNode& ANode) override;
  uint32_t AjouterFrere(uint32_t ANumeroFrere, uint8_t APosition, const TypeTreeNode& ANode) override;
  uint32_t ArticleAuRang(int32_t ARang) const override { return TXiTableAffListe_::ArticleAuRang(ARang); }
  int32_t RangArticle(uint32_t ANumero) const override { return TXiTableAffListe_::RangArticle(ANumero); }
  void TrierFils(uint32_t ANumero, bool AActualiser) override;
  // -1 for a top-level node and for no node.
  int32_t IndiceFrere(uint32_t ANumero) override;
  int32_t GetNombreFils(uint32_t ANumero) override;
  int32_t Niveau(uint32_t ANumero) override;
  uint32_t PremierFils(uint32_t ANumero) override;
  uint32_t DernierFils(uint32_t ANumero) override;
  uint32_t DernierNoeud() override;
  uint32_t FrereSuivant(uint32_t ANumero) override;
  uint32_t FrerePrecedent(uint32_t ANumero) override;
  int32_t NombreNoeuds() override { return NombreArticles(); }
  int32_t NombreArticlesIndex() const override { return TXiTableAffListe_::NombreArticlesIndex(); }
  uint32_t PremierNoeud() override;
  bool EnMiseAJour() override { return FEnMiseAJour; }
  TNumerosArticles GetNumeros() const override { return TCustomXi::GetNumeros(); }
  uint32_t GetNumeroPere(uint32_t ANumero) override;
  void ReplierNoeud(uint32_t ANumero, bool ARecursif) override;
  void DeployerNoeud(uint32_t ANumero, bool ARecursif) override;
  void RendreVisible(uint32_t ANumero) override;
  void SetActif(uint32_t ANumero, bool AActif) override;
  void SupprimerNoeuds(const std::vector<uint32_t>& ANumeros) override;
  bool DebutMiseAJour() override;
  bool FinMiseAJour() override;
  void Vider() override;
  bool DeplacerNoeud(uint32_t ANumero, uint32_t ANumeroCible, TypeDropKind AKind) override;
  bool MonterDescendre(uint32_t ANumero, int32_t ASens) override;
  void EtatFleches(uint32_t ANumero, bool& ABas, bool& AHaut) override;
  bool PeutChangerDeploiement(uint32_t ANumero, const TypeTreeNode& ANode) override;
  void Cocher(uint32_t ANumero, bool ACoche, TypeCheckContext AContexte) override;
  bool EssayerLireArticle(uint32_t ANumero, TypeTreeNode& ANode) override;
  bool ModifierArticle(uint32_t ANumero, const TypeTreeNode& ANode) override;
  using TCustomXi::ModifierArticle;
  TypeTreeNode GetRacine() override { return FRacine; }
  void SetRacine(const TypeTreeNode& ANode) override {
    FRacine = ANode;
    FCheminValide = false;
  }

  // Expands or collapses one node (asking its owner; loading children on demand); whether done.
  bool Deployer(uint32_t ANumero, bool ADeployer);
  using TXiTableAffListe_::Deployer;

  // The display table's operations the tree answers itself.
  bool GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul) override;
  bool Deployer(uint32_t ANumero, bool ADeployer, bool AContexte, std::vector<uint32_t>& ANumeros) override;
  bool ToutDeployer(bool ADeployer, bool AContexte, std::vector<uint32_t>& ANumeros) override;
  std::vector<uint32_t> GetListeFils(uint32_t ANumeroPere, bool AFilsDirects, bool ATrier) override;
  bool AFils(uint32_t ANumero) override;
  uint32_t GetNumeroParent(uint32_t ANumero) override;
  bool EstToutDeploye() override;
  String NomClasseTable() const override { return u"TTableAffTreeList"; }

  // The stored node, nil when none (valid until the tree changes).
  const TypeTreeNode* Noeud(uint32_t ANumero) const { return Contenu(ANumero); }
  // Whether ADescendant is ANumero or lies below it.
  bool EstDescendantOuLuiMeme(uint32_t ADescendant, uint32_t ANumero) const;
  int32_t NiveauMax() const { return FNiveauMax; }
  int32_t NombreMaxImagesGauche() const { return FNombreMaxImagesGauche; }

  TProcAcceptNodeEvent OnNodeExpanding;
  TProcAcceptNodeEvent OnNodeCollapsing;
  TProcCheckNodeEvent OnNodeChecked;
  TProcAcceptNodeEvent OnNodeCollapsingSansFils;
  TProcDeletingEvent OnNodeDeleting;
  // Called at the end of every refresh (the view sets it).
  std::function<void()> FSurActualisation;

private:
  // The parts of a refresh.
  enum : uint8_t { cRenumerotation = 1, cReglesCoches = 2, cVisibilite = 4, cToutesParties = 7 };
  void Actualiser(uint8_t AParties);
  // One walk of the nodes reachable from the root, each before its children, children in list
  // order: the ranks and levels (renumbering) and the visible flags (visibility) it was asked
  // for, written where they changed, and the nodes with a check mark in ACochables in that order.
  // The number of nodes reached.
  int32_t Parcourir(uint8_t AParties, std::vector<uint32_t>& ACochables);

  // Writes a node's record (the root is held in place for 0); whether written.
  bool Ecrire(uint32_t ANumero, const TypeTreeNode& ANode);
  // Copies the node (the root for 0) into ANode; false when it names no node.
  bool LireNoeudOuRacine(uint32_t ANumero, TypeTreeNode& ANode) const;
  const std::vector<uint32_t>& FilsDe(uint32_t ANumero) const;
  // The children list of an existing node (the root's for 0), changed in place by the adding
  // operations: no index, rule or grid reads it from the table's notices, and writing the whole
  // record back would copy a large folder's list once for every child it receives. The refresh
  // that follows every add tells the grid.
  std::vector<uint32_t>& FilsModifiables(uint32_t ANumero);
  // A node expanded with no child left is marked collapsed when its owner accepts.
  void ReplierSiVide(uint32_t ANumero, TypeTreeNode& ANode);
  // Writes Checked and tells OnNodeChecked.
  void EcrireCoche(uint32_t ANumero, TypeTreeNode& ANode, bool ACoche, TypeCheckContext AContexte);
  void PasserActif(uint32_t ANumero, bool AValeur);
  void DeployerRecursif(uint32_t ANumero, bool ADeployer, bool ARecursif);

  bool FEnMiseAJour = false;
  Ref<IMajChampBool> FCalculVisibiliteArbre;
  TIndexComparaison_* FIndexArbre;  // hooks of the table
  TIndexComparaison_* FIndexVisibles;
  TypeTreeNode FRacine;
  int32_t FNombreMaxImagesGauche = 0;
  int32_t FNiveauMax = 1;
  // While expanding every node, the refreshes wait and run once at the end.
  int32_t FDiffere = 0;
  uint8_t FPartiesDifferees = 0;
  // The walk's working state, kept between refreshes.
  struct TypeEtape {
    uint32_t Numero;
    int32_t Niveau;
    bool PereMontreFils;  // the parent is visible and expanded (the root always)
  };
  std::vector<TypeEtape> FPile;
  std::vector<uint32_t> FMarques;
  uint32_t FGeneration = 0;
  // The nodes from the top level down to the last node in tree order, and the number of ranks
  // handed out, while no change but appends along that path happened since the last renumbering.
  std::vector<uint32_t> FCheminDernier;
  bool FCheminValide = true;
  int32_t FNombreRangs = 0;
};

}  // namespace orv
