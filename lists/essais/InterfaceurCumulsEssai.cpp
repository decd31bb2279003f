/*
 * Serves a tree of articles to the grid as rows, with groups that fold and unfold. Ajouter builds
 * the tree in two maps, children by parent and parent by article, with 0 as the parent of the
 * roots. The row methods read the flat list that Lignes rebuilds on demand, after Ajouter or
 * Deployer has marked it stale.
 */
#include "lists/essais/InterfaceurCumulsEssai.h"

#include <algorithm>
#include <functional>

namespace orv {

TInterfaceurCumulsEssai::TInterfaceurCumulsEssai(int32_t ANiveauMax, TypeDessinCumul ADessin)
    : TInterfaceurListeBase(true), FNiveauMax(ANiveauMax), FDessin(ADessin) {}

// Children keep their order of addition. An article should be added once, and never as 0, which
// stands for the root.
void TInterfaceurCumulsEssai::Ajouter(uint32_t AArticle, uint32_t AParent) {
  FEnfants[AParent].push_back(AArticle);
  FParents[AArticle] = AParent;
  FLignesAJour = false;
}

bool TInterfaceurCumulsEssai::EstDeploye(uint32_t AArticle) const {
  const auto trouve = FDeployes.find(AArticle);
  // An article absent from the map counts as unfolded, so a new tree shows all its rows.
  return trouve == FDeployes.end() || trouve->second;
}

int32_t TInterfaceurCumulsEssai::Profondeur(uint32_t AArticle) {
  int32_t niveau = 1;
  // Climbs until parent 0: a root is at level 1, its child at level 2. The parents must not form a
  // loop, or this would not end.
  for (uint32_t p = GetParent(AArticle); p != 0; p = GetParent(p)) ++niveau;
  return niveau;
}

// Walks the tree depth first, skipping what lies under a folded group. With roots 1 and 3, and 2
// under 1, the rows are 1, 2, 3; once 1 is folded they are 1, 3. The returned reference shows the
// new content after the next rebuild.
const std::vector<uint32_t>& TInterfaceurCumulsEssai::Lignes() {
  if (FLignesAJour) return FLignes;
  FLignes.clear();
  const std::function<void(uint32_t)> parcourir = [&](uint32_t AParent) {
    const auto enfants = FEnfants.find(AParent);
    if (enfants == FEnfants.end()) return;
    for (uint32_t article : enfants->second) {
      FLignes.push_back(article);
      if (EstDeploye(article)) parcourir(article);
    }
  };
  parcourir(0);
  FLignesAJour = true;
  return FLignes;
}

bool TInterfaceurCumulsEssai::GetInfoCumul(uint32_t AArticle, TypeInfoCumul& ACumul) {
  const bool groupe = AvecFils(AArticle);
  // A group takes its depth as level, whereas an article without children takes FNiveauMax however
  // deep it is.
  ACumul = TypeInfoCumul::CreateLevel(groupe && EstDeploye(AArticle), groupe ? Profondeur(AArticle) : FNiveauMax,
                                      FNiveauMax, FDessin);
  ACumul.OptionsCumul = Options;
  ACumul.Initialized = true;
  ACumul.GestionFlecheSansFils = GestionFlecheSansFils;
  ACumul.Texte = u"Groupe " + IntToStr(static_cast<int32_t>(AArticle));
  ACumul.NumeroArticle = AArticle;
  // Comes last so that a test can alter any field set above.
  if (Ajuster) Ajuster(ACumul);
  // The detail rows answer too, at the last level.
  return true;
}

bool TInterfaceurCumulsEssai::Deployer(uint32_t AArticle, bool ADeployer, bool& AConserver,
                                       std::vector<uint32_t>& ALignes) {
  // Counts refused requests too, and one for each article when several are asked together.
  ++Demandes;
  AConserver = false;
  ALignes.clear();
  // Refuses an article without children or one already in the wanted state, which leaves the row
  // list valid.
  if (!AvecFils(AArticle) || EstDeploye(AArticle) == ADeployer) return false;
  FDeployes[AArticle] = ADeployer;
  FLignesAJour = false;
  return true;
}

bool TInterfaceurCumulsEssai::DeployerArticles(const std::vector<uint32_t>& AArticles, bool ADeployer, bool& AConserver,
                                               std::vector<uint32_t>& ALignes) {
  bool change = false;
  // Deployer stands before the || so that it runs for each article even after one has changed. An
  // empty AArticles leaves AConserver and ALignes untouched.
  for (uint32_t article : AArticles) change = Deployer(article, ADeployer, AConserver, ALignes) || change;
  return change;
}

bool TInterfaceurCumulsEssai::DeployerTout(bool ADeployer, bool& AConserver, std::vector<uint32_t>& ALignes) {
  std::vector<uint32_t> groupes;
  for (const auto& [article, enfants] : FEnfants)
    if (article != 0) groupes.push_back(article);
  return DeployerArticles(groupes, ADeployer, AConserver, ALignes);
}

// Lists each child before its own descendants, and includes those under folded groups, unlike
// Lignes.
void TInterfaceurCumulsEssai::GetEnfants(std::vector<uint32_t>& AArticles, uint32_t AArticle, bool ARecursif, bool) {
  AArticles.clear();
  const std::function<void(uint32_t)> ajouter = [&](uint32_t AParent) {
    const auto enfants = FEnfants.find(AParent);
    if (enfants == FEnfants.end()) return;
    for (uint32_t article : enfants->second) {
      AArticles.push_back(article);
      if (ARecursif) ajouter(article);
    }
  };
  ajouter(AArticle);
}

uint32_t TInterfaceurCumulsEssai::GetParent(uint32_t AArticle) {
  const auto trouve = FParents.find(AArticle);
  return trouve == FParents.end() ? 0 : trouve->second;
}

bool TInterfaceurCumulsEssai::AvecFils(uint32_t AArticle) {
  const auto trouve = FEnfants.find(AArticle);
  return trouve != FEnfants.end() && !trouve->second.empty();
}

uint32_t TInterfaceurCumulsEssai::ArticleDeLigne(int32_t ALigne) {
  const std::vector<uint32_t>& lignes = Lignes();
  // Rows count from 1, so row 1 is index 0; a row outside the list gives 0, which is no article.
  if (ALigne < 1 || ALigne > static_cast<int32_t>(lignes.size())) return 0;
  return lignes[static_cast<size_t>(ALigne) - 1];
}

int32_t TInterfaceurCumulsEssai::LigneDeArticle(uint32_t AArticle) {
  const std::vector<uint32_t>& lignes = Lignes();
  const auto trouve = std::find(lignes.begin(), lignes.end(), AArticle);
  // Gives 0 for an article hidden under a folded group as well as for an unknown one.
  return trouve == lignes.end() ? 0 : static_cast<int32_t>(trouve - lignes.begin()) + 1;
}

int32_t TInterfaceurCumulsEssai::NombreLignes() { return static_cast<int32_t>(Lignes().size()); }

}  // namespace orv
