// A data model for the grid's tests: N articles (1..N) shown in the order of
// a key (stable: equal keys keep the articles' order), optionally grouped
// under parents, that logs what the grid writes into it and calls back the
// grid's callbacks when a test asks.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "lists/cells/InterfaceurListeBase.h"

namespace orv {

class TInterfaceurListeEssai : public TInterfaceurListeBase, public IIndexAffichageListe {
  ORV_CLASSE(TInterfaceurListeEssai, TInterfaceurListeBase)
public:
  // Articles 1..ANombre, in that order, none grouped. AJournal (borrowed,
  // nil: none) receives "<operation>" or "<operation>(nil)" for each write
  // of a callback or manager, then "libere" when the model goes.
  TInterfaceurListeEssai(bool AAutoLiberation, int32_t ANombre, std::vector<std::string>* AJournal);
  ~TInterfaceurListeEssai() override;

  // The display order: articles sorted on AClefs[article - 1], stably
  // (descending with ADecroissant).
  void TrierSur(const std::vector<int32_t>& AClefs, bool ADecroissant = false);
  const std::vector<uint32_t>& Ordre() const { return FOrdre; }
  // AArticle's parent (0: first level); a parent is a grouped row.
  void DefinirParent(uint32_t AArticle, uint32_t AParent);
  void SetAvecIndex(bool AAvecIndex) { FAvecIndex = AAvecIndex; }
  // The model's side of a change or of its going away, as the real one calls
  // them: through a copy of the callback, which the grid may clear.
  void SignalerChangement(int32_t AKind);
  void SignalerDetachement();
  int32_t NombreLignesModifiees() const { return FNombreLignesModifiees; }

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
  IIndexAffichageListe* GetIndexAffichage() override { return FAvecIndex ? this : nullptr; }
  bool AvecRegroupement() override { return !FParents.empty(); }
  void SetSurActualisationDonnees(TSurActualisationDonnees AProc) override;
  void SetSurDetachement(TSurDetachementInterfaceur AProc) override;
  void SetSurOrdreColonnes(TSurOrdreColonnes AProc) override;
  void SetDrawControlManager(IDrawControlManager* AManager) override;
  void SetSelectionManager(ISelectionManagerListe* AManager) override;
  void AffecterSelection(const std::vector<uint32_t>* ALignes) override;
  void AjouterSelection(uint32_t ALigne) override;
  void RetirerSelection(uint32_t ALigne) override;
  void NombreLignesModifie() override { ++FNombreLignesModifiees; }
  // Whether the model follows the grid's selection (else the grid keeps it by article).
  bool Suivre = true;
  bool SuitSelection() override { return Suivre; }
  String GetNomUnite() override { return u"InterfaceurListeEssai"; }

  uint32_t ArticleDeLigne(int32_t ALigne) override;
  int32_t LigneDeArticle(uint32_t AArticle) override;
  int32_t NombreLignes() override { return static_cast<int32_t>(FOrdre.size()); }

private:
  void Noter(const char* AOperation, bool ANil);

  std::vector<std::string>* FJournal;
  std::vector<uint32_t> FOrdre;  // article of each row
  std::vector<int32_t> FLignes;  // row of each article (index: article - 1)
  void IndexerLignes();
  std::map<uint32_t, uint32_t> FParents;
  std::map<uint32_t, bool> FDeployes;
  bool FAvecIndex = true;
  uint16_t FEtatTri = 0x0101;
  int32_t FNombreLignesModifiees = 0;
};

}  // namespace orv
