/*
 * Structural edits here change the parents' child lists and the nodes' parent numbers, then call
 * Actualiser with the parts of the derived state to bring up to date. Actualiser hands them to
 * Parcourir, one walk from the root that writes back the ranks, levels and visible flags that
 * differ, then re-applies the check rules through Cocher. Between DebutMiseAJour and FinMiseAJour
 * the refreshes are skipped, and the closing call runs a full one. FCheminDernier and FNombreRangs
 * let appends at the end of the tree take their rank at once, so an operation that may change the
 * tree's order must clear FCheminValide.
 */
#include "lists/tables/TableAffTreeList.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "database/tables/CalculChampBool.h"
#include "foundation/serialisation/InfosChamps.h"
#include "ui/html/DocumentHtml.h"

namespace orv {

namespace {

// FilsDe returns a reference, so its answer for an unknown node has to be an object that outlives
// the call.
const std::vector<uint32_t> cAucunFils;

// Zero-based index of the first occurrence, or -1 when absent: in {4, 9}, 9 gives 1 and 7 gives
// -1. Callers must test for -1 before using it as an offset.
int32_t Position(const std::vector<uint32_t>& AListe, uint32_t ANumero) {
  const auto it = std::find(AListe.begin(), AListe.end(), ANumero);
  return it == AListe.end() ? -1 : static_cast<int32_t>(it - AListe.begin());
}

// Drops every occurrence, so a number listed twice is gone after one call; an absent number leaves
// the list as it was.
void Retirer(std::vector<uint32_t>& AListe, uint32_t ANumero) {
  AListe.erase(std::remove(AListe.begin(), AListe.end(), ANumero), AListe.end());
}

}  // namespace

TypeTreeNode DefaultTreeNode(StringView ACaption, TObject* AData) {
  TypeTreeNode noeud;
  noeud.Caption = String(ACaption);
  noeud.Data = AData;
  return noeud;
}

TypeTreeNode DefaultHtmlTreeNode(StringView AHTML, TObject* AData) {
  TypeTreeNode noeud = DefaultTreeNode(u"", AData);
  noeud.HtmlDocument = std::make_shared<THtmlDocument>();
  noeud.HtmlDocument->SetHTMLString(AHTML);
  return noeud;
}

// ---------------------------------------------------------------------------
// Construction

TTableAffTreeList::TTableAffTreeList() {
  const TInfosChamps& champs = GetInfosChamps();
  // Holds all nodes, hidden ones included, by rank. It must accept equal keys, because a node that
  // is not appended at the end keeps the ChampTri of the record given by the caller, 0 by default,
  // until a refresh numbers it.
  FIndexArbre = TIndexComparaison_::Installer<TIndexComparaison_>(
      this, TComparateurChamps::CreerDepuisChamps({u"ChampTri"}, champs), TAuxDeclIndex::DeclIndexNonUnique, nullptr);
  std::unique_ptr<TFiltreChampBool> filtre;
  TProcModeIndex_ mode = ConstruireFiltreChampBool(this, u"Visible", false, filtre);
  // Same order as FIndexArbre but filtered on Visible. The filter is filled in by the call above
  // and handed over to this index together with the mode built with it.
  FIndexVisibles = TIndexComparaison_::Installer<TIndexComparaison_>(
      this, TComparateurChamps::CreerDepuisChamps({u"ChampTri"}, champs), std::move(mode),
      std::unique_ptr<TObject>(std::move(filtre)));
  // A node is visible at the top level, or below a visible and expanded parent.
  FCalculVisibiliteArbre =
      CreerCalculChampBoolAvecParente(this, champs.GetInfoChamp(u"Visible"), champs.GetInfoChamp(u"NumeroPere"),
                                      [this](uint32_t, const void* AContenu) {
                                        const auto* noeud = static_cast<const TypeTreeNode*>(AContenu);
                                        if (noeud->NumeroPere == 0) return true;
                                        const TypeTreeNode* pere = Noeud(noeud->NumeroPere);
                                        return pere != nullptr && pere->Visible && pere->EstDeploye;
                                      });
  SetIndexCourant(FIndexVisibles);
  SetArborescent(true);
  FRacine = DefaultTreeNode(u"", nullptr);
  FRacine.Visible = true;
  FRacine.EstDeploye = true;
}

// The call resolves to this class's own Vider, since a derived part no longer exists at this
// point.
TTableAffTreeList::~TTableAffTreeList() { Vider(); }

// ---------------------------------------------------------------------------
// Reading and writing nodes

bool TTableAffTreeList::LireNoeudOuRacine(uint32_t ANumero, TypeTreeNode& ANode) const {
  if (ANumero == 0) {
    ANode = FRacine;
    return true;
  }
  const TypeTreeNode* noeud = Noeud(ANumero);
  if (noeud == nullptr) return false;
  ANode = *noeud;
  return true;
}

// Neither branch touches FCheminValide, so a caller that changes a child list or a parent must
// clear it itself. Writing the root only assigns FRacine and goes through no table call.
bool TTableAffTreeList::Ecrire(uint32_t ANumero, const TypeTreeNode& ANode) {
  if (ANumero == 0) {
    FRacine = ANode;
    return true;
  }
  return TCustomXi::ModifierArticle(ANumero, &ANode);
}

// The reference points into the node's own record, so it must not be kept across a write or an
// event. Callers that write while looping over the children take a copy first.
const std::vector<uint32_t>& TTableAffTreeList::FilsDe(uint32_t ANumero) const {
  if (ANumero == 0) return FRacine.NumerosFils;
  const TypeTreeNode* noeud = Noeud(ANumero);
  return noeud != nullptr ? noeud->NumerosFils : cAucunFils;
}

std::vector<uint32_t>& TTableAffTreeList::FilsModifiables(uint32_t ANumero) {
  if (ANumero == 0) return FRacine.NumerosFils;
  // There is no null check: the caller must already know that the node exists, as the adding
  // operations do once they have found the parent.
  return static_cast<TypeTreeNode*>(ContenuSansControle(ANumero))->NumerosFils;
}

bool TTableAffTreeList::EssayerLireArticle(uint32_t ANumero, TypeTreeNode& ANode) {
  const TypeTreeNode* noeud = Noeud(ANumero);
  if (noeud == nullptr) return false;
  ANode = *noeud;
  return true;
}

// An outside caller may change the children, the parent or the rank, so the remembered path to the
// last node can no longer be relied on. Internal writes call the TCustomXi version and keep the
// path.
bool TTableAffTreeList::ModifierArticle(uint32_t ANumero, const TypeTreeNode& ANode) {
  FCheminValide = false;
  return ANumero != 0 && TCustomXi::ModifierArticle(ANumero, &ANode);
}

// Climbs from ADescendant by parent numbers. With 12 under 8 under 3, asking about 12 and 3 visits
// 12, 8, 3 and answers true. A 0 on either side gives false, as the climb ends on reaching 0.
bool TTableAffTreeList::EstDescendantOuLuiMeme(uint32_t ADescendant, uint32_t ANumero) const {
  // Bounded by the node count: a loop written by an owner does not hang the walk up.
  uint32_t courant = ADescendant;
  for (int32_t pas = 0; courant != 0 && pas <= NombreArticles(); ++pas) {
    if (courant == ANumero) return true;
    const TypeTreeNode* noeud = Noeud(courant);
    if (noeud == nullptr) return false;
    courant = noeud->NumeroPere;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Refresh

void TTableAffTreeList::Actualiser(uint8_t AParties) {
  // The requested parts need not be remembered during an update, because FinMiseAJour asks for all
  // of them.
  if (FEnMiseAJour) return;
  if (FDiffere > 0) {
    FPartiesDifferees |= AParties;
    return;
  }
  {
    // The inner block ends before FSurActualisation is called, so the suspension object is already
    // destroyed when the view is told.
    TSuspensionNotifications suspension(*this);
    std::vector<uint32_t> cochables;
    const int32_t atteints = Parcourir(AParties, cochables);
    // Check rules do not move nodes nor change what shows, so they come after the one walk.
    for (const uint32_t numero : cochables) {
      const TypeTreeNode* noeud = Noeud(numero);
      // Writing the mark a node already has makes Cocher apply the radio, group, parent and
      // enabling rules again. ccConstraints keeps it from pushing the mark down to linked
      // children.
      if (noeud != nullptr) Cocher(numero, noeud->Checked, ccConstraints);
    }
    // Nodes out of the root's reach (an owner's own writes) follow the rule by their parent field.
    if ((AParties & cVisibilite) && atteints < NombreArticles()) FCalculVisibiliteArbre->MettreAJour();
  }
  if (FSurActualisation) FSurActualisation();
}

int32_t TTableAffTreeList::Parcourir(uint8_t AParties, std::vector<uint32_t>& ACochables) {
  const bool renumeroter = (AParties & cRenumerotation) != 0;
  const bool visibilite = (AParties & cVisibilite) != 0;
  if (renumeroter) {
    FNombreMaxImagesGauche = 0;
    FNiveauMax = 1;
  }
  // Each node once, even when an owner listed it twice or under itself: a node is marked with the
  // walk's generation (the marks and the pile are kept from one walk to the next).
  FMarques.resize(static_cast<size_t>(Etendue()), 0);
  // When the counter wraps to 0, old marks could equal a new generation and hide nodes from the
  // walk. The marks are then wiped and counting restarts at 1, since 0 means not yet visited.
  if (++FGeneration == 0) {
    std::fill(FMarques.begin(), FMarques.end(), 0);
    FGeneration = 1;
  }
  const uint32_t base = GetNumeroBase();
  std::vector<TypeEtape>& pile = FPile;
  pile.clear();
  const auto empiler = [&pile](const std::vector<uint32_t>& AFils, int32_t ANiveau, bool AMontre) {
    // Pushed in reverse so that the first child is popped first: {5, 6, 7} goes on as 7, 6, 5 and
    // comes off as 5, 6, 7. A child's own children are pushed above its siblings, which gives the
    // depth-first order.
    for (auto it = AFils.rbegin(); it != AFils.rend(); ++it) pile.push_back({*it, ANiveau, AMontre});
  };
  empiler(FRacine.NumerosFils, 1, true);
  int32_t rang = 1;
  uint32_t dernier = 0;
  TypeTreeNode tampon;
  while (!pile.empty()) {
    const TypeEtape etape = pile.back();
    pile.pop_back();
    const TypeTreeNode* noeud = Noeud(etape.Numero);
    if (noeud == nullptr || FMarques[etape.Numero - base - 1] == FGeneration) continue;
    FMarques[etape.Numero - base - 1] = FGeneration;
    // For a part that was not asked for, the stored value is taken, so the comparison below sees
    // no difference and leaves that field alone.
    const int32_t champTri = renumeroter ? rang : noeud->ChampTri;
    const int32_t niveau = renumeroter ? etape.Niveau : noeud->Level;
    const bool visible = visibilite ? etape.PereMontreFils : noeud->Visible;
    if (renumeroter) {
      FNombreMaxImagesGauche = std::max(FNombreMaxImagesGauche, static_cast<int32_t>(noeud->LeftImageIndex.size()));
      FNiveauMax = std::max(FNiveauMax, etape.Niveau);
    }
    // A node already in place is not written again: the indexes and the grid hear only of changes.
    if (noeud->ChampTri != champTri || noeud->Level != niveau || noeud->Visible != visible) {
      tampon = *noeud;
      tampon.ChampTri = champTri;
      tampon.Level = niveau;
      tampon.Visible = visible;
      TCustomXi::ModifierArticle(etape.Numero, &tampon);
      // The write can invalidate the pointer, and the code below needs the node's new Visible to
      // decide what its children show.
      noeud = Noeud(etape.Numero);
    }
    if ((AParties & cReglesCoches) && noeud->CheckType != ncNone) ACochables.push_back(etape.Numero);
    ++rang;
    dernier = etape.Numero;
    // Children show only if this node is itself visible and expanded, so a collapsed ancestor
    // hides its whole branch while the expanded flags below it stay as they are.
    empiler(noeud->NumerosFils, etape.Niveau + 1, noeud->Visible && noeud->EstDeploye);
  }
  if (renumeroter) {
    // The path to the last node in tree order, where the next appended nodes will come.
    FCheminDernier.clear();
    // Climbs from the last node by parent numbers, then reverses the result to start at the top
    // level. The size test stops the climb if the parent numbers form a loop.
    for (uint32_t n = dernier; n != 0 && FCheminDernier.size() <= static_cast<size_t>(rang);) {
      const TypeTreeNode* noeud = Noeud(n);
      if (noeud == nullptr) break;
      FCheminDernier.push_back(n);
      n = noeud->NumeroPere;
    }
    std::reverse(FCheminDernier.begin(), FCheminDernier.end());
    // rang is the next free rank, so after three nodes it is 4 and three ranks have been handed
    // out.
    FNombreRangs = rang - 1;
    FCheminValide = true;
  }
  return rang - 1;
}

bool TTableAffTreeList::DebutMiseAJour() {
  // Updates do not nest: a second call returns false, and the first FinMiseAJour ends the update
  // whoever calls it.
  if (FEnMiseAJour) return false;
  FEnMiseAJour = true;
  return true;
}

bool TTableAffTreeList::FinMiseAJour() {
  if (!FEnMiseAJour) return false;
  // Must be cleared before the refresh, which returns at once while the flag is set.
  FEnMiseAJour = false;
  Actualiser(cToutesParties);
  return true;
}

// ---------------------------------------------------------------------------
// Adding

uint32_t TTableAffTreeList::AjouterFils(uint32_t ANumeroPere, uint8_t APosition, const TypeTreeNode& ANode) {
  // Any other position would store a node listed nowhere.
  if (APosition != cPositionPremierFils && APosition != cPositionDernierFils) return 0;
  TypeTreeNode d = ANode;
  const TypeTreeNode* pere = ANumeroPere == 0 ? &FRacine : Noeud(ANumeroPere);
  if (pere == nullptr) return 0;
  if (ANumeroPere == 0) d.Visible = true;
  d.Level = ANumeroPere == 0 ? 1 : pere->Level + 1;
  d.NumeroPere = ANumeroPere;
  // Under a parent that controls its children's state, the new node starts disabled if the parent
  // has a check mark that is not checked, and otherwise takes the parent's own Enabled.
  if (pere->CheckCtrls.Contient(ccDisableCascade))
    d.Enabled = pere->CheckType != ncNone && !pere->Checked ? false : pere->Enabled;
  // A node appended under the last node in tree order or one of its ancestors comes last: its rank
  // is known now, and the refresh then finds it in place rather than rewriting it.
  const size_t profondeurPere = ANumeroPere == 0 ? 0 : static_cast<size_t>(std::max(pere->Level, 0));
  // With the path {3, 8, 12}, a node appended under 8 has a parent depth of 2 and
  // FCheminDernier[1] is 8, so it comes last in the tree. The path becomes {3, 8, new}. Appending
  // under a node off the path fails the test and leaves the ranks to the next refresh.
  const bool enFin = FCheminValide && APosition == cPositionDernierFils &&
                     (ANumeroPere == 0 || (profondeurPere >= 1 && profondeurPere <= FCheminDernier.size() &&
                                           FCheminDernier[profondeurPere - 1] == ANumeroPere));
  if (enFin) d.ChampTri = FNombreRangs + 1;
  const uint32_t numero = AjouterArticleEnDeplacant(&d);
  if (numero == 0) return 0;
  if (enFin) {
    FCheminDernier.resize(profondeurPere);
    FCheminDernier.push_back(numero);
    ++FNombreRangs;
  } else {
    FCheminValide = false;
  }
  std::vector<uint32_t>& fils = FilsModifiables(ANumeroPere);
  if (APosition == cPositionPremierFils)
    fils.insert(fils.begin(), numero);
  else
    fils.push_back(numero);
  Actualiser(cToutesParties);
  return numero;
}

uint32_t TTableAffTreeList::AjouterFrere(uint32_t ANumeroFrere, uint8_t APosition, const TypeTreeNode& ANode) {
  FCheminValide = false;
  if (APosition > cPositionDernierFils) return 0;
  // The parent and level come from the sibling, whatever the caller put in ANode.
  const TypeTreeNode* frere = Noeud(ANumeroFrere);
  if (frere == nullptr) return 0;
  const uint32_t numeroPere = frere->NumeroPere;
  const TypeTreeNode* pere = numeroPere == 0 ? &FRacine : Noeud(numeroPere);
  if (pere == nullptr) return 0;
  TypeTreeNode d = ANode;
  d.Level = frere->Level;
  d.NumeroPere = numeroPere;
  if (pere->CheckType != ncNone && !pere->Checked) d.Enabled = false;
  const uint32_t numero = AjouterArticleEnDeplacant(&d);
  if (numero == 0) return 0;
  std::vector<uint32_t>& fils = FilsModifiables(numeroPere);
  // If the parent's list does not name the sibling, the position is -1 and the node goes to the
  // end. In {4, 9}, placing after 4 inserts at index 1 and gives {4, new, 9}.
  const int32_t position = Position(fils, ANumeroFrere);
  switch (APosition) {
    case cPositionAvant: fils.insert(position < 0 ? fils.end() : fils.begin() + position, numero); break;
    case cPositionApres: fils.insert(position < 0 ? fils.end() : fils.begin() + position + 1, numero); break;
    case cPositionPremierFils: fils.insert(fils.begin(), numero); break;
    default: fils.push_back(numero);
  }
  Actualiser(cToutesParties);
  return numero;
}

// ---------------------------------------------------------------------------
// Reading the structure

int32_t TTableAffTreeList::IndiceFrere(uint32_t ANumero) {
  const TypeTreeNode* noeud = Noeud(ANumero);
  // For a top-level node the parent number is 0, so the search runs in the root's own list.
  return noeud == nullptr ? -1 : Position(FilsDe(noeud->NumeroPere), ANumero);
}

int32_t TTableAffTreeList::GetNombreFils(uint32_t ANumero) { return static_cast<int32_t>(FilsDe(ANumero).size()); }

// Starts at 1 and adds one for the node and for each of its ancestors: 0 or an unknown number
// gives 1, a top-level node 2, its child 3. That is one more than the Level a refresh stores. The
// bound ends the climb if parent numbers loop.
int32_t TTableAffTreeList::Niveau(uint32_t ANumero) {
  int32_t niveau = 1;
  for (uint32_t courant = ANumero; courant != 0 && niveau <= NombreArticles() + 1; ++niveau) {
    const TypeTreeNode* noeud = Noeud(courant);
    if (noeud == nullptr) break;
    courant = noeud->NumeroPere;
  }
  return niveau;
}

uint32_t TTableAffTreeList::PremierFils(uint32_t ANumero) {
  const std::vector<uint32_t>& fils = FilsDe(ANumero);
  return fils.empty() ? 0 : fils.front();
}

uint32_t TTableAffTreeList::DernierFils(uint32_t ANumero) {
  const std::vector<uint32_t>& fils = FilsDe(ANumero);
  return fils.empty() ? 0 : fils.back();
}

// Goes through the index of all nodes, so the answer may be a node that is hidden at the moment.
// Ranks in the index start at 1.
uint32_t TTableAffTreeList::PremierNoeud() { return FIndexArbre->Nombre() > 0 ? FIndexArbre->NumeroDuRang(1) : 0; }

uint32_t TTableAffTreeList::DernierNoeud() {
  const int32_t nombre = FIndexArbre->Nombre();
  return nombre > 0 ? FIndexArbre->NumeroDuRang(nombre) : 0;
}

uint32_t TTableAffTreeList::FrereSuivant(uint32_t ANumero) {
  const TypeTreeNode* noeud = Noeud(ANumero);
  if (noeud == nullptr) return 0;
  const std::vector<uint32_t>& fils = FilsDe(noeud->NumeroPere);
  const int32_t position = Position(fils, ANumero);
  // 0 for the last child as well as for a node its parent does not list; in {4, 9}, 4 gives 9 and
  // 9 gives 0.
  return position >= 0 && position + 1 < static_cast<int32_t>(fils.size()) ? fils[position + 1] : 0;
}

uint32_t TTableAffTreeList::FrerePrecedent(uint32_t ANumero) {
  const TypeTreeNode* noeud = Noeud(ANumero);
  if (noeud == nullptr) return 0;
  const std::vector<uint32_t>& fils = FilsDe(noeud->NumeroPere);
  const int32_t position = Position(fils, ANumero);
  return position > 0 ? fils[position - 1] : 0;
}

uint32_t TTableAffTreeList::GetNumeroPere(uint32_t ANumero) {
  const TypeTreeNode* noeud = Noeud(ANumero);
  return noeud != nullptr ? noeud->NumeroPere : 0;
}

// ---------------------------------------------------------------------------
// The display table's operations

bool TTableAffTreeList::GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul) {
  const TypeTreeNode* noeud = Noeud(ANumero);
  if (noeud == nullptr) return false;
  AInfosCumul = TypeInfoCumul::CreateLevel(noeud->EstDeploye, noeud->Level, Niveau(ANumero), dcLigneCustom);
  AInfosCumul.AvecCouleurs = false;
  return true;
}

// Both flags are ignored: the answer is the direct children in list order. A caller must be ready
// for the place holder 0, which is no node's number. It also makes AFils true for a node whose
// children are still to be loaded.
std::vector<uint32_t> TTableAffTreeList::GetListeFils(uint32_t ANumeroPere, bool, bool) {
  const std::vector<uint32_t>& fils = FilsDe(ANumeroPere);
  if (!fils.empty()) return fils;
  // Children not loaded yet: one place holder, so that the grid offers to expand the node.
  const TypeTreeNode* noeud = ANumeroPere == 0 ? &FRacine : Noeud(ANumeroPere);
  if (noeud != nullptr && noeud->HasChildren) return {0};
  return {};
}

bool TTableAffTreeList::AFils(uint32_t ANumero) { return !GetListeFils(ANumero, true, false).empty(); }

uint32_t TTableAffTreeList::GetNumeroParent(uint32_t ANumero) { return GetNumeroPere(ANumero); }

bool TTableAffTreeList::Deployer(uint32_t ANumero, bool ADeployer, bool, std::vector<uint32_t>& ANumeros) {
  ANumeros.clear();
  return Deployer(ANumero, ADeployer);
}

bool TTableAffTreeList::ToutDeployer(bool ADeployer, bool, std::vector<uint32_t>& ANumeros) {
  ANumeros.clear();
  {
    // One visibility pass for the whole tree rather than one per node.
    ++FDiffere;
    // An event handler called by Deployer may throw. The counter must come back down, or later
    // refreshes would be deferred for good.
    try {
      for (const uint32_t numero : TCustomXi::GetNumeros()) Deployer(numero, ADeployer);
    } catch (...) {
      --FDiffere;
      throw;
    }
    --FDiffere;
  }
  // Taken and reset in one step, so a later deferral starts from nothing. It is 0 when no node
  // changed or when an update is in progress, and no refresh is needed here then.
  const uint8_t parties = std::exchange(FPartiesDifferees, 0);
  if (parties != 0) Actualiser(parties);
  return true;
}

// Leaves do not count, nor do nodes whose children are not loaded yet. A tree in which no node has
// listed children answers false.
bool TTableAffTreeList::EstToutDeploye() {
  bool avecFils = false;
  for (const uint32_t numero : Numeros()) {
    const TypeTreeNode* noeud = Noeud(numero);
    if (noeud->NumerosFils.empty()) continue;
    if (!noeud->EstDeploye) return false;
    avecFils = true;
  }
  return avecFils;
}

// ---------------------------------------------------------------------------
// Expansion

bool TTableAffTreeList::PeutChangerDeploiement(uint32_t ANumero, const TypeTreeNode& ANode) {
  // A node with neither listed nor announced children has nothing to open or close, so its owner
  // is not asked.
  if (ANode.NumerosFils.empty() && !ANode.HasChildren) return false;
  bool accepter = true;
  // The node's present state picks the event, as the requested state is not known here. Without a
  // handler the change is accepted.
  if (ANode.EstDeploye) {
    if (OnNodeCollapsing) OnNodeCollapsing(this, ANumero, ANode, accepter);
  } else if (OnNodeExpanding) {
    OnNodeExpanding(this, ANumero, ANode, accepter);
  }
  return accepter;
}

// Works on a copy, asks the owner, then writes the flag and refreshes visibility alone, since
// opening or closing moves no rank. False when the node is unknown, has no children or the owner
// refuses.
bool TTableAffTreeList::Deployer(uint32_t ANumero, bool ADeployer) {
  TypeTreeNode noeud;
  if (!EssayerLireArticle(ANumero, noeud)) return false;
  if (!PeutChangerDeploiement(ANumero, noeud)) return false;
  if (noeud.HasChildren && noeud.NumerosFils.empty() && OnNodeExpanding) {
    // The handler may have loaded the children.
    if (!EssayerLireArticle(ANumero, noeud) || noeud.NumerosFils.empty()) return false;
  }
  noeud.EstDeploye = ADeployer;
  Ecrire(ANumero, noeud);
  Actualiser(cVisibilite);
  return true;
}

void TTableAffTreeList::DeployerRecursif(uint32_t ANumero, bool ADeployer, bool ARecursif) {
  if (!Deployer(ANumero, ADeployer) || !ARecursif) return;
  // Depth first, children in list order; a refusal stops the descent below that node only.
  std::vector<uint32_t> pile(FilsDe(ANumero).rbegin(), FilsDe(ANumero).rend());
  while (!pile.empty()) {
    const uint32_t numero = pile.back();
    pile.pop_back();
    if (!Deployer(numero, ADeployer)) continue;
    // Read after Deployer, because the owner may have loaded these children during that very call.
    const std::vector<uint32_t>& fils = FilsDe(numero);
    pile.insert(pile.end(), fils.rbegin(), fils.rend());
  }
}

void TTableAffTreeList::DeployerNoeud(uint32_t ANumero, bool ARecursif) { DeployerRecursif(ANumero, true, ARecursif); }

void TTableAffTreeList::ReplierNoeud(uint32_t ANumero, bool ARecursif) { DeployerRecursif(ANumero, false, ARecursif); }

// Opens the ancestors from the nearest one up to the top level and gives up at the first one that
// cannot be opened. A node already visible causes no event.
void TTableAffTreeList::RendreVisible(uint32_t ANumero) {
  const TypeTreeNode* noeud = Noeud(ANumero);
  if (noeud == nullptr || noeud->Visible) return;
  uint32_t ascendant = noeud->NumeroPere;
  for (int32_t pas = 0; ascendant != 0 && pas <= NombreArticles(); ++pas) {
    if (!Deployer(ascendant, true)) return;
    ascendant = GetNumeroPere(ascendant);
  }
}

// Changes only the caller's copy, so the caller must write it afterwards. The shortened child list
// and the flag then go out in a single write.
void TTableAffTreeList::ReplierSiVide(uint32_t ANumero, TypeTreeNode& ANode) {
  if (!ANode.EstDeploye || !ANode.NumerosFils.empty()) return;
  bool accepter = true;
  if (OnNodeCollapsingSansFils) OnNodeCollapsingSansFils(this, ANumero, ANode, accepter);
  if (accepter) ANode.EstDeploye = false;
}

// ---------------------------------------------------------------------------
// Checks

void TTableAffTreeList::SetActif(uint32_t ANumero, bool AActif) {
  TypeTreeNode noeud;
  if (!EssayerLireArticle(ANumero, noeud)) return;
  noeud.Enabled = AActif;
  // Enabling also lifts the lock, which would otherwise make Cocher ignore the node and
  // PasserActif disable it again. The children are not touched.
  if (AActif) noeud.LockEnableCheck = false;
  Ecrire(ANumero, noeud);
}

// Writes the whole record, so ANode must be a current copy. The event comes after the write, and a
// handler reading the tree already sees the new mark.
void TTableAffTreeList::EcrireCoche(uint32_t ANumero, TypeTreeNode& ANode, bool ACoche, TypeCheckContext AContexte) {
  ANode.Checked = ACoche;
  Ecrire(ANumero, ANode);
  if (OnNodeChecked) OnNodeChecked(this, ANumero, ANode, AContexte);
}

// Sets Enabled on everything below ANumero but not on ANumero itself. A child is enabled only if
// its parent is enabled, and also checked when it has a check mark. Under a checked node, an
// unchecked box is thus enabled while its own children are disabled.
void TTableAffTreeList::PasserActif(uint32_t ANumero, bool AValeur) {
  std::vector<uint32_t> pile{ANumero};
  TypeTreeNode enfant;
  for (size_t pas = 0; !pile.empty() && pas <= static_cast<size_t>(NombreArticles()) + 1; ++pas) {
    const uint32_t numero = pile.back();
    pile.pop_back();
    const TypeTreeNode* p = numero == 0 ? &FRacine : Noeud(numero);
    if (p == nullptr) continue;
    const bool actifPere = p->CheckType != ncNone ? p->Checked && p->Enabled : p->Enabled;
    // Copied because the writes in the loop can invalidate p and the list it holds.
    const std::vector<uint32_t> fils = p->NumerosFils;
    for (const uint32_t f : fils) {
      if (!EssayerLireArticle(f, enfant)) continue;
      enfant.Enabled = actifPere && AValeur && !enfant.LockEnableCheck;
      Ecrire(f, enfant);
    }
    pile.insert(pile.end(), fils.rbegin(), fils.rend());
  }
}

// Writes the mark first, then repairs what it upset: radio buttons stop after their siblings,
// while other marks go on to the check group, the children and the ancestors. A node without a
// check mark or with a locked one is left alone.
void TTableAffTreeList::Cocher(uint32_t ANumero, bool ACoche, TypeCheckContext AContexte) {
  TypeTreeNode noeud;
  if (!EssayerLireArticle(ANumero, noeud) || noeud.CheckType == ncNone || noeud.LockEnableCheck) return;
  const bool ancien = noeud.Checked;
  EcrireCoche(ANumero, noeud, ACoche, AContexte);
  if (noeud.CheckCtrls.Contient(ccDisableCascade)) PasserActif(ANumero, ACoche);

  const uint32_t numeroPere = noeud.NumeroPere;
  const std::vector<uint32_t> freres = FilsDe(numeroPere);
  if (noeud.CheckType == ncRadio) {
    std::vector<uint32_t> coches;
    for (const uint32_t f : freres) {
      const TypeTreeNode* frere = Noeud(f);
      if (frere != nullptr && frere->CheckType == ncRadio && frere->Checked) coches.push_back(f);
    }
    // With radio buttons 4, 5 and 6 and 4 checked, clearing 4 leaves none, so 4 is checked again
    // and OnNodeChecked has been raised twice. If none was checked before, the first radio button
    // in the list is taken.
    if (coches.empty()) {
      // A radio button is not cleared by itself.
      uint32_t acocher = 0;
      if (ancien) {
        acocher = ANumero;
      } else {
        for (const uint32_t f : freres) {
          const TypeTreeNode* frere = Noeud(f);
          if (frere != nullptr && frere->CheckType == ncRadio) {
            acocher = f;
            break;
          }
        }
      }
      TypeTreeNode cible;
      if (acocher != 0 && EssayerLireArticle(acocher, cible)) EcrireCoche(acocher, cible, true, AContexte);
    } else if (coches.size() > 1) {
      // Checking 5 while 4 is checked finds {4, 5}, keeps 5 and clears 4. When the call was not to
      // check a node, the first checked one in list order wins.
      const uint32_t garde = ACoche ? ANumero : coches.front();
      TypeTreeNode autre;
      for (const uint32_t f : coches) {
        if (f == garde || !EssayerLireArticle(f, autre)) continue;
        EcrireCoche(f, autre, false, AContexte);
        if (autre.CheckCtrls.Contient(ccDisableCascade)) PasserActif(f, false);
      }
    }
    return;
  }

  // Check group: one of the group stays checked.
  if (!ACoche && noeud.GroupIndex >= 0) {
    uint32_t premier = 0;
    bool unCoche = false;
    for (const uint32_t f : freres) {
      const TypeTreeNode* frere = Noeud(f);
      if (frere == nullptr || frere->GroupIndex != noeud.GroupIndex) continue;
      if (premier == 0) premier = f;
      unCoche = unCoche || frere->Checked;
    }
    if (!unCoche && premier != 0) Cocher(premier, true, ccConstraints);
  }

  // Down to the children, for the user's own changes only.
  if (AContexte == ccUserAction && noeud.CheckCtrls.Contient(ccCheckedLink)) {
    // A copy, because each nested call writes nodes and raises events. The children are passed
    // ccUserAction too, so the change goes on down through those that also have ccCheckedLink.
    const std::vector<uint32_t> fils = noeud.NumerosFils;
    for (const uint32_t f : fils) {
      const TypeTreeNode* enfant = Noeud(f);
      if (enfant != nullptr && !enfant->LockEnableCheck) Cocher(f, ACoche, ccUserAction);
    }
  }

  // Up through the ancestors.
  const TypeTreeNode* pere = Noeud(numeroPere);
  // The link is tested on the direct parent only; once it is there, the loop below goes on through
  // the higher ancestors without testing them.
  if (pere == nullptr || !pere->CheckCtrls.Contient(ccCheckedLink)) return;
  TypeTreeNode ascendant;
  uint32_t numeroAscendant = numeroPere;
  for (int32_t pas = 0; numeroAscendant != 0 && pas <= NombreArticles(); ++pas) {
    if (!EssayerLireArticle(numeroAscendant, ascendant)) break;
    // An ancestor is checked when at least one direct child box or toggle is checked; radio
    // buttons do not count. With children 5 and 6 checked, clearing 5 changes nothing above, and
    // clearing 6 as well clears the parent. An ancestor already right is not written and raises no
    // event.
    bool unFilsCoche = false;
    for (const uint32_t f : ascendant.NumerosFils) {
      const TypeTreeNode* enfant = Noeud(f);
      if (enfant != nullptr && (enfant->CheckType == ncCheck || enfant->CheckType == ncToggle) && enfant->Checked) {
        unFilsCoche = true;
        break;
      }
    }
    if (unFilsCoche != ascendant.Checked) {
      EcrireCoche(numeroAscendant, ascendant, unFilsCoche, AContexte);
      if (ascendant.CheckCtrls.Contient(ccDisableCascade)) PasserActif(numeroAscendant, unFilsCoche);
    }
    numeroAscendant = ascendant.NumeroPere;
  }
}

// ---------------------------------------------------------------------------
// Moving

bool TTableAffTreeList::DeplacerNoeud(uint32_t ANumero, uint32_t ANumeroCible, TypeDropKind AKind) {
  TypeTreeNode n;
  TypeTreeNode t;
  // All the records are copied first and written at the end, and the target must be a real node:
  // the root cannot be one.
  if (!EssayerLireArticle(ANumero, n) || !EssayerLireArticle(ANumeroCible, t)) return false;
  // A node under itself would leave the tree.
  if (EstDescendantOuLuiMeme(ANumeroCible, ANumero)) return false;
  FCheminValide = false;
  const uint32_t ancienPere = n.NumeroPere;
  if (AKind == dkInside) {
    const auto inserer = [&t](std::vector<uint32_t>& AFils, uint32_t ANumero) {
      if (t.IndexDropIn == idiInsertFirst)
        AFils.insert(AFils.begin(), ANumero);
      else
        AFils.push_back(ANumero);
    };
    if (ancienPere == ANumeroCible) {
      // Within the same parent: one record, the node listed once.
      Retirer(t.NumerosFils, ANumero);
      inserer(t.NumerosFils, ANumero);
      Ecrire(ANumeroCible, t);
    } else {
      TypeTreeNode ancien;
      if (!LireNoeudOuRacine(ancienPere, ancien)) return false;
      // The old parent and the target are two different records here, so each is changed in its
      // own copy. The old parent may be marked collapsed if this was its last child.
      Retirer(ancien.NumerosFils, ANumero);
      ReplierSiVide(ancienPere, ancien);
      inserer(t.NumerosFils, ANumero);
      Ecrire(ancienPere, ancien);
      Ecrire(ANumeroCible, t);
    }
    n.NumeroPere = ANumeroCible;
    // Only the moved node's level is set here; the refresh at the end gives its descendants
    // theirs.
    n.Level = t.Level + 1;
    Ecrire(ANumero, n);
    // Opens the target so that the moved node shows. Its owner may refuse, and the move stands all
    // the same.
    DeployerNoeud(ANumeroCible, false);
  } else {
    const uint32_t nouveauPere = t.NumeroPere;
    if (nouveauPere == ancienPere) {
      TypeTreeNode pere;
      if (!LireNoeudOuRacine(nouveauPere, pere)) return false;
      std::vector<uint32_t>& fils = pere.NumerosFils;
      const int32_t depuis = Position(fils, ANumero);
      const int32_t vers = Position(fils, ANumeroCible);
      if (depuis < 0 || vers < 0) return false;
      fils.erase(fils.begin() + depuis);
      // The node takes the index the target had before the removal. In {4, 9, 12}, moving 4 onto
      // 12 gives {9, 12, 4}, and moving 12 onto 4 gives {12, 4, 9}: after the target going down,
      // before it going up. AKind plays no part within one parent.
      fils.insert(fils.begin() + vers, ANumero);
      Ecrire(nouveauPere, pere);
    } else {
      TypeTreeNode pere;
      TypeTreeNode ancien;
      if (!LireNoeudOuRacine(nouveauPere, pere) || !LireNoeudOuRacine(ancienPere, ancien)) return false;
      std::vector<uint32_t>& fils = pere.NumerosFils;
      const int32_t vers = Position(fils, ANumeroCible);
      // The new parent's list does not hold the node yet, so the target's index needs no
      // correction: with the target at 1, dkBottom inserts at 2 and dkUp at 1. An unlisted target
      // sends the node to the end.
      const auto place = vers < 0 ? fils.end() : fils.begin() + vers + (AKind == dkBottom ? 1 : 0);
      fils.insert(place, ANumero);
      Retirer(ancien.NumerosFils, ANumero);
      ReplierSiVide(ancienPere, ancien);
      Ecrire(nouveauPere, pere);
      Ecrire(ancienPere, ancien);
      n.NumeroPere = nouveauPere;
      n.Level = t.Level;
      Ecrire(ANumero, n);
    }
  }
  // A move changes ranks, levels and what shows; the check rules are not run again.
  Actualiser(cRenumerotation | cVisibilite);
  return true;
}

bool TTableAffTreeList::MonterDescendre(uint32_t ANumero, int32_t ASens) {
  FCheminValide = false;
  const TypeTreeNode* noeud = Noeud(ANumero);
  if (noeud == nullptr) return false;
  const uint32_t numeroPere = noeud->NumeroPere;
  TypeTreeNode pere;
  if (!LireNoeudOuRacine(numeroPere, pere)) return false;
  std::vector<uint32_t>& fils = pere.NumerosFils;
  const int32_t position = Position(fils, ANumero);
  // Any ASens that is not positive means up. In {4, 9, 12}, moving 9 down gives {4, 12, 9}, while
  // moving 12 down would need index 3, so nothing is swapped and false is returned.
  const int32_t autre = position + (ASens > 0 ? 1 : -1);
  const bool deplace = position >= 0 && autre >= 0 && autre < static_cast<int32_t>(fils.size());
  if (deplace) std::swap(fils[position], fils[autre]);
  Ecrire(numeroPere, pere);
  Actualiser(cRenumerotation);
  return deplace;
}

void TTableAffTreeList::EtatFleches(uint32_t ANumero, bool& ABas, bool& AHaut) {
  ABas = false;
  AHaut = false;
  const TypeTreeNode* noeud = Noeud(ANumero);
  if (noeud == nullptr) return;
  const std::vector<uint32_t>& fils = FilsDe(noeud->NumeroPere);
  const int32_t position = Position(fils, ANumero);
  if (position < 0) return;
  // The same limits as in MonterDescendre: an arrow is on exactly when a swap with the neighbour
  // on that side is possible, so an only child has neither.
  AHaut = position > 0;
  ABas = position < static_cast<int32_t>(fils.size()) - 1;
}

void TTableAffTreeList::TrierFils(uint32_t ANumero, bool AActualiser) {
  FCheminValide = false;
  TypeTreeNode noeud;
  if (!LireNoeudOuRacine(ANumero, noeud) || noeud.NumerosFils.empty()) return;
  const auto cle = [this](uint32_t AFils) {
    const TypeTreeNode* fils = Noeud(AFils);
    // Numbers that name no node sort to the end. Nodes left at the default of -1 come before those
    // given an index of 0 or more, and the stable sort keeps equal ones in their present order.
    return fils != nullptr ? fils->CustomSortIndex : INT32_MAX;
  };
  std::stable_sort(noeud.NumerosFils.begin(), noeud.NumerosFils.end(),
                   [&cle](uint32_t AA, uint32_t AB) { return cle(AA) < cle(AB); });
  Ecrire(ANumero, noeud);
  // A caller sorting several parents can pass false and refresh once at the end; until then the
  // rows keep their old ranks.
  if (AActualiser) Actualiser(cRenumerotation);
}

// ---------------------------------------------------------------------------
// Deleting

void TTableAffTreeList::SupprimerNoeuds(const std::vector<uint32_t>& ANumeros) {
  FCheminValide = false;
  std::vector<uint32_t> ensemble;
  std::vector<uint32_t> pile;
  for (const uint32_t numero : ANumeros)
    if (ArticleExiste(numero)) pile.push_back(numero);
  // Guarded by the count of nodes: a node listed under itself is taken once.
  std::vector<uint8_t> vus(static_cast<size_t>(Etendue()), 0);
  const uint32_t base = GetNumeroBase();
  while (!pile.empty()) {
    const uint32_t numero = pile.back();
    pile.pop_back();
    // Covers a node asked for together with its ancestor too: it is reached twice but enters the
    // set once.
    if (!ArticleExiste(numero) || vus[numero - base - 1] != 0) continue;
    vus[numero - base - 1] = 1;
    ensemble.push_back(numero);
    const std::vector<uint32_t>& fils = Noeud(numero)->NumerosFils;
    pile.insert(pile.end(), fils.begin(), fils.end());
  }
  // The owner receives the whole set, descendants included, in ascending number order and not in
  // tree order. If it refuses, nothing is deleted.
  std::sort(ensemble.begin(), ensemble.end());
  bool accepter = true;
  if (OnNodeDeleting) OnNodeDeleting(this, ensemble, accepter);
  if (!accepter || ensemble.empty()) return;
  TypeTreeNode pere;
  // Only the nodes asked for need removing from a parent's list; for the descendants added above,
  // the parent goes with them. Each node is looked up again because the handler may have changed
  // the tree.
  for (const uint32_t numero : ANumeros) {
    const TypeTreeNode* noeud = Noeud(numero);
    if (noeud == nullptr) continue;
    const uint32_t numeroPere = noeud->NumeroPere;
    if (numeroPere == 0) {
      Retirer(FRacine.NumerosFils, numero);
    } else if (EssayerLireArticle(numeroPere, pere)) {
      Retirer(pere.NumerosFils, numero);
      ReplierSiVide(numeroPere, pere);
      Ecrire(numeroPere, pere);
    }
  }
  // Comes after the lists are corrected, since the parent numbers are read from the records
  // deleted here.
  SupprimerArticles(ensemble);
  // Removing nodes leaves gaps but not disorder: ranks 1, 2, 3 without 2 are still in order, so no
  // renumbering is asked for. FCheminValide was cleared above, so the next append does not take
  // its rank from the old count.
  Actualiser(cVisibilite);
}

void TTableAffTreeList::Vider() {
  FRacine.NumerosFils.clear();
  FCheminDernier.clear();
  // An empty path with no rank handed out is exact for an empty tree, so the first node appended
  // to the root gets rank 1 straight away. The root's other fields are kept.
  FCheminValide = true;
  FNombreRangs = 0;
  TXiTableAffListe<TypeTreeNode>::Vider();
}

}  // namespace orv
