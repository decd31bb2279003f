/*
 * Keeps the display order of the articles together with its inverse, the row of each article, so
 * that a lookup in either direction is one array access. Sorting permutes the order and then
 * rebuilds the inverse. The parent links and the open or closed states live in separate maps and
 * do not alter the rows: closing an article hides nothing here. Links come first, since a grouped
 * record or an expansion is refused for an article without children. The setters log a write, then
 * pass the value to the base class, where the signalling methods fetch it again.
 */
#include "lists/essais/InterfaceurListeEssai.h"

#include <algorithm>
#include <numeric>

namespace orv {

TInterfaceurListeEssai::TInterfaceurListeEssai(bool AAutoLiberation, int32_t ANombre,
                                               std::vector<std::string>* AJournal)
    : TInterfaceurListeBase(AAutoLiberation), FJournal(AJournal), FOrdre(static_cast<size_t>(std::max(ANombre, 0))) {
  std::iota(FOrdre.begin(), FOrdre.end(), 1u);
  IndexerLignes();
}

void TInterfaceurListeEssai::IndexerLignes() {
  // The order holds every article once: each entry is written.
  FLignes.resize(FOrdre.size());
  const uint32_t* ordre = FOrdre.data();
  int32_t* lignes = FLignes.data();
  const size_t n = FOrdre.size();
  // The writes land anywhere in the table: each entry's line is asked for a
  // few entries ahead, so that the misses overlap.
  constexpr size_t kAvance = 96;
  // With n = 100 this loop handles i = 0 to 3 and the one below 4 to 99. With n = 96 or less only
  // the second runs, so the look-ahead stays inside the order.
  size_t i = 0;
  for (; i + kAvance < n; ++i) {
    __builtin_prefetch(lignes + ordre[i + kAvance] - 1, 1);
    lignes[ordre[i] - 1] = static_cast<int32_t>(i) + 1;
  }
  for (; i < n; ++i) lignes[ordre[i] - 1] = static_cast<int32_t>(i) + 1;
}

TInterfaceurListeEssai::~TInterfaceurListeEssai() {
  // The journal must outlive the model, since this entry is written during destruction.
  if (FJournal) FJournal->push_back("libere");
}

void TInterfaceurListeEssai::Noter(const char* AOperation, bool ANil) {
  if (FJournal) FJournal->push_back(std::string(AOperation) + (ANil ? "(nil)" : ""));
}

void TInterfaceurListeEssai::TrierSur(const std::vector<int32_t>& AClefs, bool ADecroissant) {
  // The comparisons read the key at article - 1, so too few keys leave the order as it was; extra
  // keys are ignored.
  if (AClefs.size() < FOrdre.size()) return;
  const int32_t* clefs = AClefs.data();
  // Descending swaps the operands, so ties keep the order they had before the call. From the
  // initial order, keys 5, 9, 5 give articles 2, 1, 3 descending and 1, 3, 2 ascending.
  if (ADecroissant)
    std::stable_sort(FOrdre.begin(), FOrdre.end(),
                     [clefs](uint32_t AA, uint32_t AB) { return clefs[AB - 1] < clefs[AA - 1]; });
  else
    std::stable_sort(FOrdre.begin(), FOrdre.end(),
                     [clefs](uint32_t AA, uint32_t AB) { return clefs[AA - 1] < clefs[AB - 1]; });
  IndexerLignes();
}

void TInterfaceurListeEssai::DefinirParent(uint32_t AArticle, uint32_t AParent) {
  FParents[AArticle] = AParent;
  // A new parent starts open; one already known keeps its state.
  FDeployes.try_emplace(AParent, true);
}

void TInterfaceurListeEssai::SignalerChangement(int32_t AKind) {
  const TSurActualisationDonnees rappel = GetSurActualisationDonnees();
  if (rappel) rappel(AKind);
}

void TInterfaceurListeEssai::SignalerDetachement() {
  const TSurDetachementInterfaceur rappel = GetSurDetachement();
  if (rappel) rappel();
}

bool TInterfaceurListeEssai::GetInfoCumul(uint32_t AArticle, TypeInfoCumul& ACumul) {
  if (!AvecFils(AArticle)) return false;
  int32_t niveau = 1;
  // The level is one plus the number of ancestors: under a first-level parent it is 2. The links
  // must not form a cycle, or this walk would not end.
  for (uint32_t p = GetParent(AArticle); p != 0; p = GetParent(p)) ++niveau;
  ACumul = TypeInfoCumul::CreateLevel(FDeployes[AArticle], niveau, niveau, dcLigne);
  ACumul.OptionsCumul.Inclure(ocSelectionnable);
  ACumul.Initialized = true;
  ACumul.NumeroArticle = AArticle;
  return true;
}

bool TInterfaceurListeEssai::Deployer(uint32_t AArticle, bool ADeployer, bool& AConserver,
                                      std::vector<uint32_t>& ALignes) {
  AConserver = false;
  ALignes.clear();
  // True is returned only for a real change of state. ALignes stays empty even then.
  if (!AvecFils(AArticle) || FDeployes[AArticle] == ADeployer) return false;
  FDeployes[AArticle] = ADeployer;
  return true;
}

bool TInterfaceurListeEssai::DeployerArticles(const std::vector<uint32_t>& AArticles, bool ADeployer, bool& AConserver,
                                              std::vector<uint32_t>& ALignes) {
  bool change = false;
  // Deployer stands left of the || so that it runs for each article; the other way round, the
  // first change would skip the rest.
  for (uint32_t article : AArticles) change = Deployer(article, ADeployer, AConserver, ALignes) || change;
  return change;
}

bool TInterfaceurListeEssai::DeployerTout(bool ADeployer, bool& AConserver, std::vector<uint32_t>& ALignes) {
  std::vector<uint32_t> parents;
  // A parent whose children have since moved elsewhere is still listed; Deployer turns it down.
  for (const auto& [article, deploye] : FDeployes) parents.push_back(article);
  return DeployerArticles(parents, ADeployer, AConserver, ALignes);
}

void TInterfaceurListeEssai::GetEnfants(std::vector<uint32_t>& AArticles, uint32_t AArticle, bool ARecursif,
                                        bool AOrdreAffichage) {
  AArticles.clear();
  auto descend = [&](uint32_t AArticleVu) {
    uint32_t parent = GetParent(AArticleVu);
    if (parent == AArticle) return true;
    // For AArticle 0 with ARecursif the climb ends on 0, so every article matches; without it,
    // just those of the first level.
    while (ARecursif && parent != 0) {
      parent = GetParent(parent);
      if (parent == AArticle) return true;
    }
    return false;
  };
  std::vector<uint32_t> tous = FOrdre;
  if (!AOrdreAffichage) std::sort(tous.begin(), tous.end());
  for (uint32_t article : tous)
    if (descend(article)) AArticles.push_back(article);
}

uint32_t TInterfaceurListeEssai::GetParent(uint32_t AArticle) {
  const auto trouve = FParents.find(AArticle);
  return trouve == FParents.end() ? 0 : trouve->second;
}

bool TInterfaceurListeEssai::AvecFils(uint32_t AArticle) {
  return std::any_of(FParents.begin(), FParents.end(), [&](const auto& AP) { return AP.second == AArticle; });
}

void TInterfaceurListeEssai::SetSurActualisationDonnees(TSurActualisationDonnees AProc) {
  // AProc is tested before the move, after which it may no longer tell whether a callback was
  // given.
  Noter("SurActualisationDonnees", !AProc);
  TInterfaceurListeBase::SetSurActualisationDonnees(std::move(AProc));
}

void TInterfaceurListeEssai::SetSurDetachement(TSurDetachementInterfaceur AProc) {
  Noter("SurDetachement", !AProc);
  TInterfaceurListeBase::SetSurDetachement(std::move(AProc));
}

void TInterfaceurListeEssai::SetSurOrdreColonnes(TSurOrdreColonnes AProc) {
  Noter("SurOrdreColonnes", !AProc);
  TInterfaceurListeBase::SetSurOrdreColonnes(std::move(AProc));
}

void TInterfaceurListeEssai::SetDrawControlManager(IDrawControlManager* AManager) {
  Noter("DrawControlManager", AManager == nullptr);
  TInterfaceurListeBase::SetDrawControlManager(AManager);
}

void TInterfaceurListeEssai::SetSelectionManager(ISelectionManagerListe* AManager) {
  Noter("SelectionManager", AManager == nullptr);
  TInterfaceurListeBase::SetSelectionManager(AManager);
}

void TInterfaceurListeEssai::AffecterSelection(const std::vector<uint32_t>* ALignes) {
  // A null list logs "AffecterSelection(nil)", an empty one the bare name, and rows 2 and 5
  // "AffecterSelection 2 5".
  if (!ALignes) return Noter("AffecterSelection", true);
  std::string entree = "AffecterSelection";
  for (uint32_t ligne : *ALignes) entree += " " + std::to_string(ligne);
  if (FJournal) FJournal->push_back(entree);
}

void TInterfaceurListeEssai::AjouterSelection(uint32_t ALigne) {
  if (FJournal) FJournal->push_back("AjouterSelection " + std::to_string(ALigne));
}

void TInterfaceurListeEssai::RetirerSelection(uint32_t ALigne) {
  if (FJournal) FJournal->push_back("RetirerSelection " + std::to_string(ALigne));
}

uint32_t TInterfaceurListeEssai::ArticleDeLigne(int32_t ALigne) {
  if (ALigne < 1 || ALigne > NombreLignes()) return 0;
  return FOrdre[static_cast<size_t>(ALigne) - 1];
}

int32_t TInterfaceurListeEssai::LigneDeArticle(uint32_t AArticle) {
  // 0 is caught here because the index below would wrap.
  if (AArticle == 0 || AArticle > FLignes.size()) return 0;
  return FLignes[AArticle - 1];
}

}  // namespace orv
