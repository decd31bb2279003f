// A grouped data model for the grid's tests: a tree of articles shown depth
// first, the children of a closed article hidden, each article with children
// a grouped row of its depth, the others detail rows of the last level. It does not follow the grid's selection (the
// grid keeps it by article), and answers an expansion with the new rows.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "lists/cells/InterfaceurListeBase.h"

namespace orv {

class TInterfaceurCumulsEssai : public TInterfaceurListeBase, public IIndexAffichageListe {
  ORV_CLASSE(TInterfaceurCumulsEssai, TInterfaceurListeBase)
public:
  // The levels below the grouped ones: a grouped row of depth d is level d
  // of ANiveauMax; the articles without children are at ANiveauMax.
  TInterfaceurCumulsEssai(int32_t ANiveauMax, TypeDessinCumul ADessin);

  // Adds AArticle under AParent (0: first level), after its siblings, open.
  void Ajouter(uint32_t AArticle, uint32_t AParent);
  void SetDeploye(uint32_t AArticle, bool ADeploye) { FDeployes[AArticle] = ADeploye; }
  bool EstDeploye(uint32_t AArticle) const;
  // What a grouped record gets besides its level.
  TypeGestionFlecheSansFils GestionFlecheSansFils = gfssInvisible;
  TypeOptionsCumul Options{ocSelectionnable, ocDeployable};
  // Changes a record before it is given (buttons, options, colours).
  std::function<void(TypeInfoCumul& ACumul)> Ajuster;
  // The number of expansion requests answered.
  int32_t Demandes = 0;

  uint16_t GetEtatTri() override { return FEtatTri; }
  void SetEtatTri(uint16_t AEtat) override { FEtatTri = AEtat; }
  bool GetInfoCumul(uint32_t AArticle, TypeInfoCumul& ACumul) override;
  bool Deployer(uint32_t AArticle, bool ADeployer, bool& AConserver, std::vector<uint32_t>& ALignes) override;
  bool DeployerArticles(const std::vector<uint32_t>& AArticles, bool ADeployer, bool& AConserver,
                        std::vector<uint32_t>& ALignes) override;
  bool DeployerTout(bool ADeployer, bool& AConserver, std::vector<uint32_t>& ALignes) override;
  void GetEnfants(std::vector<uint32_t>& AArticles, uint32_t AArticle, bool ARecursif, bool AOrdreAffichage) override;
  uint32_t GetParent(uint32_t AArticle) override;
  bool AvecFils(uint32_t AArticle) override;
  IIndexAffichageListe* GetIndexAffichage() override { return this; }
  bool AvecRegroupement() override { return true; }
  void AffecterSelection(const std::vector<uint32_t>*) override {}
  void AjouterSelection(uint32_t) override {}
  void RetirerSelection(uint32_t) override {}
  void NombreLignesModifie() override {}
  bool SuitSelection() override { return false; }
  String GetNomUnite() override { return u"InterfaceurCumulsEssai"; }

  uint32_t ArticleDeLigne(int32_t ALigne) override;
  int32_t LigneDeArticle(uint32_t AArticle) override;
  int32_t NombreLignes() override;

private:
  int32_t Profondeur(uint32_t AArticle);
  const std::vector<uint32_t>& Lignes();

  int32_t FNiveauMax;
  TypeDessinCumul FDessin;
  std::map<uint32_t, std::vector<uint32_t>> FEnfants;  // 0: the first level
  std::map<uint32_t, uint32_t> FParents;
  std::map<uint32_t, bool> FDeployes;
  std::vector<uint32_t> FLignes;  // the shown articles, rebuilt after each change
  bool FLignesAJour = false;
  uint16_t FEtatTri = 0x0101;
};

}  // namespace orv
