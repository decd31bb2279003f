// The data side of a list whose rows a window keeps itself in a vector: data row n shows article n,
// without grouping, sort or drawn controls. The window sets the count and draws the cells from its
// own rows; the grid keeps the selection by row. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "lists/cells/InterfaceurListeBase.h"

namespace orv {

class TInterfaceurListeLignes : public TInterfaceurListeBase, public IIndexAffichageListe {
  ORV_CLASSE(TInterfaceurListeLignes, TInterfaceurListeBase)
public:
  explicit TInterfaceurListeLignes(bool AAutoLiberation) : TInterfaceurListeBase(AAutoLiberation) {}

  void DefinirNombre(int32_t ANombre) { FNombre = ANombre < 0 ? 0 : ANombre; }

  uint16_t GetEtatTri() override { return 0; }
  void SetEtatTri(uint16_t) override {}
  bool GetInfoCumul(uint32_t, TypeInfoCumul&) override { return false; }
  bool Deployer(uint32_t, bool, bool& AConserver, std::vector<uint32_t>& ALignes) override;
  bool DeployerArticles(const std::vector<uint32_t>&, bool, bool& AConserver, std::vector<uint32_t>& ALignes) override;
  bool DeployerTout(bool, bool& AConserver, std::vector<uint32_t>& ALignes) override;
  void GetEnfants(std::vector<uint32_t>& AArticles, uint32_t AArticle, bool, bool) override;
  uint32_t GetParent(uint32_t) override { return 0; }
  bool AvecFils(uint32_t) override { return false; }
  IIndexAffichageListe* GetIndexAffichage() override { return this; }
  bool AvecRegroupement() override { return false; }
  void AffecterSelection(const std::vector<uint32_t>*) override {}
  void AjouterSelection(uint32_t) override {}
  void RetirerSelection(uint32_t) override {}
  void NombreLignesModifie() override {}
  bool SuitSelection() override { return false; }
  String GetNomUnite() override { return u"InterfaceurListeLignes"; }

  uint32_t ArticleDeLigne(int32_t ALigne) override;
  int32_t LigneDeArticle(uint32_t AArticle) override;
  int32_t NombreLignes() override { return FNombre; }

private:
  int32_t FNombre = 0;
};

}  // namespace orv
