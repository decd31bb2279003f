// The display table of the tree-shaped selection lists: rows are added parents first, each finding
// its parent by its level; categories become group lines that expand and collapse; rows sort by a
// sort text, special rows first, creation order last. Rows are found again after a rebuild by their
// four-field reference (the key index). Its content (TContenuSelecBalaise) owns it. GUI thread only.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "lists/selection/TypesContenuLigne.h"
#include "lists/tables/TableAff.h"

namespace orv {

class TTableAffBalaise : public TTableAff<TypeContenuLigne> {
public:
  TTableAffBalaise(TypeMethodeGetTexteChamp AMethodeGetTexteChamp,
                   TypeMethodeSurDeploiementArticle AMethodeSurDeploiementArticle,
                   TypeMethodeRemplirContenuRef AMethodeRemplirContenuRef);

  // Adds a row under the last row added one level up since the last rebuild (a top row when there
  // is none) and answers its article number.
  uint32_t AjouterLigne(TypeGenreLigne AGenreLigne, uint32_t ANumeroRef, uint32_t AComplementRef,
                        TypeIndentation AIndentation, TypeCliquabiliteLigne ACliquabilite, TypeEtatCoche ACheckInitiale,
                        TypeSelectionLigne ASelection = cSelectionInitiale);
  uint32_t AjouterLigneAvecStringTri(TypeGenreLigne AGenreLigne, uint32_t ANumeroRef, uint32_t AComplementRef,
                                     TypeIndentation AIndentation, TypeCliquabiliteLigne ACliquabilite,
                                     StringView AStringTri, TypeEtatCoche ACheckInitiale,
                                     TypeSelectionLigne ASelection = cSelectionInitiale);
  // For each reference in turn, the articles that show it.
  std::vector<uint32_t> ArticlesDesInfosSelection(const std::vector<TypeInfoSelectionBalaise>& AReferences);

  // Empties the rows and what the adding of rows remembers (levels, creation order).
  void ViderLignes();
  // The sort texts of every row from FMethodeStringTri, prefixed by their rank character.
  void CalculerStringsTri();
  // The number of levels added since the last rebuild.
  int32_t NombreNiveaux() const { return static_cast<int32_t>(FDernierArticleParIndentation.size()); }

  // The display table's rules for these rows.
  bool EstToutDeploye() override;
  bool ToutDeployer(bool AValeur) override;
  void SetNumeroRef(TypeContenuLigne& AContenu, uint32_t AValeur) override;
  uint32_t GetNumeroRef(const TypeContenuLigne& AContenu) override { return AContenu.NumeroRef; }
  bool ContenuVisible(const TypeContenuLigne& AContenu) override { return !AContenu.A(cElementMasque); }
  int32_t ComparerColonne(const TypeContenuLigne& AA, const TypeContenuLigne& AB, int32_t ACol) override;
  String GetTexteColonne(uint32_t ANumeroArticle, const TypeContenuLigne& AContenu, int32_t ACol) override;
  void GetOptionsCumul(uint32_t ANumeroArticle, const TypeContenuLigne& AContenu,
                       TypeOptionsAffichageCumul& AOptions) override;
  // A category's band reads its row's text (column 0).
  bool GetInfosCumulArticle(uint32_t ANumeroArticle, TypeInfoCumul& AInfos) override;
  bool EstDeployable(uint32_t, const TypeContenuLigne& AContenu) override { return AContenu.FEstDeployable; }
  void SurDeploiement(uint32_t ANumeroArticle, const TypeContenuLigne& AContenu, bool AValeur) override;

  TComparaisonContenuLigne FMethodeComparaison;
  TypeMethodeGetString FMethodeStringTri;
  TypeMethodeGetTexteChamp FMethodeGetTexteChamp;
  TypeMethodeSurDeploiementArticle FMethodeSurDeploiementArticle;
  TypeMethodeRemplirContenuRef FMethodeRemplirContenuRef;
  int32_t FCompteurCreation = 0;
  // The kind under which a reference number from outside is looked up.
  TypeGenreLigne FGenreLigneCourant = 0;

private:
  std::unordered_map<TypeIndentation, uint32_t> FDernierArticleParIndentation;
};

}  // namespace orv
