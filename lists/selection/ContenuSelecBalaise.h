// The content of the tree-shaped selection lists of the users screens (families and sub-families,
// the rights of a modification profile, user templates, profiles per planning): a subclass adds
// its rows in RemplirLignes at each fill; the user's selection, checks and expanded categories are
// carried over the rebuild by reference; each row says what may be chosen, checked, expanded and
// counted; the choice is read back by GetReferencesDEtat. The content owns its table. GUI thread
// only.
#pragma once

#include <cstdint>
#include <vector>

#include "lists/selection/ContenuSelecAff.h"
#include "lists/selection/TableAffBalaise.h"

namespace orv {

class TContenuSelecBalaise : public TContenuSelecAff<TypeContenuLigne> {
public:
  explicit TContenuSelecBalaise(bool AAutoLiberation = false);

  TTableAffBalaise& GetTable() const { return *FTableBalaise; }
  // The record of a row; for a negative row the creation row's record; the empty record when the
  // row shows no article.
  TypeContenuLigne GetLigne(int32_t ALigne) const;
  bool LireLigne(int32_t ALigne, TypeContenuLigne& AContenu) const;
  // The articles, in article order, whose final check state is AEtat (hidden and non-selectable
  // rows left out), and the reference numbers of those of kind AGenreLigne.
  std::vector<uint32_t> GetArticlesDEtat(TypeEtatCoche AEtat) const;
  void GetReferencesDEtat(TypeEnsemble<uint32_t>& AReferences, TypeGenreLigne AGenreLigne, TypeEtatCoche AEtat) const;
  // The final check state of a row.
  static TypeEtatCoche EtatFinal(const TypeContenuLigne& ALigne);
  // The user's change that makes a row go from its initial state to ACourant.
  static TypeSelectionLigne SelectionDeChangement(TypeEtatCoche AInitial, TypeEtatCoche ACourant);

  // What the counting labels show: the elements, and the elements chosen.
  int32_t NombreElements() const;
  int32_t NombreElementsChoisis() const;

  // --- The list's contract, for these rows.
  void ApresChangementTri(TListeSelec& AListe) override;
  bool TraiterChangementSelection(TListeSelec& AListe, bool AAjout, bool AHorsClicGrille,
                                  TypeLignesSelec& ASelectionnees, TypeLignesSelec& ADecochees) override;
  void ApresConfiguration(TListeSelec& AListe) override;
  bool AvecCoche(int32_t ALigne) override;
  void SurDeploiement(TListeSelec& AListe, int32_t ALigne, bool ADeploye) override;
  void SurBoutonDeploiement(TListeSelec& AListe, bool AEnfonce) override;
  void SurCreation(TListeSelec& AListe, TypeEtatValidation AEtat) override;
  void Trier(TListeSelec* AListe, int32_t AColonneTri1, int32_t AColonneTri2) override;
  bool EstLectureSeule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne) override;
  bool EstCocheLectureSeule(int32_t ALigne) override;
  bool EstLigneRecherchable(TListeSelec& AListe, int32_t ALigne) override;
  void SurLigneTrouvee(TListeSelec& AListe, int32_t ALigne) override;
  TypeEtatCoche GetEtatCocheAff(TListeSelec& AListe, uint32_t ANumero, const TypeContenuLigne& AContenu) override;
  bool CocheGeree(const TypeContenuLigne& AContenu) override;
  // Rows come only from RemplirLignes: a validated creation adds none (the list refreshes).
  void CreerArticle(const TypeContenuLigne& AContenu, uint32_t& ANumero) override;
  void RestaurerCoches() override;
  void InitialiserCoches(TListeSelec&) override {}
  void AvantRemplissage(TListeSelec& AListe, bool AGarderSelection) override;
  bool ArticleSelectionnable(TListeSelec& AListe, uint32_t ANumero, const TypeContenuLigne& AContenu,
                             int32_t AColonne) override;
  bool ParticipeCocheGenerale(const TypeContenuLigne& AContenu) override;

  // --- What a subclass gives.
  // Adds the rows through the table's AjouterLigne, depth first.
  virtual void RemplirLignes() = 0;
  virtual String GetTexteChamp(uint32_t /*ANumeroArticle*/, const TypeContenuLigne& /*ALigne*/, int32_t /*ACol*/) {
    return {};
  }
  virtual void SurDeploiementArticle(uint32_t /*ANumeroArticle*/, const TypeContenuLigne& /*ALigne*/,
                                     bool /*AValeur*/) {}
  virtual void RemplirContenuRef(TypeContenuLigne& ALigne, uint32_t ANumeroRef);
  virtual void AvantReconstruction(TListeSelec& /*AListe*/, bool /*AGarderSelection*/) {}

  // The next fill rebuilds the rows.
  bool FReconstruire = true;
  // The last rebuild kept the selection, and found rows to keep.
  bool FGarderSelection = false;
  // The references of the rows chosen and unchecked when the last rebuild began.
  std::vector<TypeInfoSelectionBalaise> FReferencesSelection;
  std::vector<TypeInfoSelectionBalaise> FReferencesDecochees;

private:
  void Reconstruire(TListeSelec& AListe, bool AGarderSelection);
  // The rows found again by the references kept take the user's change again (the subclass gives
  // every row its initial choice).
  void SuivreReferences(TListeSelec& AListe);
  // Categories follow what the grid expanded or collapsed.
  void AccorderDeploiements();
  // A multiple choice is under way: a check column, or several rows chosen with Shift or Ctrl.
  static bool ChoixMultipleEnCours(TListeSelec& AListe);
  int32_t CompterElements(bool AChoisisSeulement) const;

  TTableAffBalaise* FTableBalaise;  // owned through the generic content
  // The rows the last rebuild chose itself (added as chosen) when the selection was not kept, and
  // the sets kept over a fill that did not rebuild (the article numbers still name the same rows).
  TypeEnsemble<uint32_t> FArticlesChoisis;
  TypeEnsemble<uint32_t> FSelectionGardee;
  TypeEnsemble<uint32_t> FDecochesGardes;
  bool FReconstruit = false;
};

}  // namespace orv
