/*
 * Answers the grid for a flat list: every unfold request ends in Deployer, which reports no
 * change, and rows and articles convert one to one within FNombre, 0 meaning none.
 */
#include "lists/cells/InterfaceurListeLignes.h"

namespace orv {

bool TInterfaceurListeLignes::Deployer(uint32_t, bool, bool& AConserver, std::vector<uint32_t>& ALignes) {
  AConserver = false;
  ALignes.clear();
  return false;
}

bool TInterfaceurListeLignes::DeployerArticles(const std::vector<uint32_t>&, bool, bool& AConserver,
                                               std::vector<uint32_t>& ALignes) {
  return Deployer(0, false, AConserver, ALignes);
}

bool TInterfaceurListeLignes::DeployerTout(bool, bool& AConserver, std::vector<uint32_t>& ALignes) {
  return Deployer(0, false, AConserver, ALignes);
}

void TInterfaceurListeLignes::GetEnfants(std::vector<uint32_t>& AArticles, uint32_t AArticle, bool, bool) {
  AArticles.clear();
  // Article 0 stands for the root, whose children are all the rows; any other article leaves the
  // list empty.
  if (AArticle != 0) return;
  for (int32_t i = 1; i <= FNombre; ++i) AArticles.push_back(static_cast<uint32_t>(i));
}

uint32_t TInterfaceurListeLignes::ArticleDeLigne(int32_t ALigne) {
  return ALigne >= 1 && ALigne <= FNombre ? static_cast<uint32_t>(ALigne) : 0;
}

int32_t TInterfaceurListeLignes::LigneDeArticle(uint32_t AArticle) {
  // The cast relies on DefinirNombre keeping FNombre at 0 or more: -1 would become a huge bound.
  // With 3 rows, article 4 gives 0.
  return AArticle >= 1 && AArticle <= static_cast<uint32_t>(FNombre) ? static_cast<int32_t>(AArticle) : 0;
}

}  // namespace orv
