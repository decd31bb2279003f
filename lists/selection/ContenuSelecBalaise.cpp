/*
 * Keeps the rows of a selection list, grouped under categories, together with the user's choice
 * while the list is refilled, sorted, opened or closed. A fill enters through AvantRemplissage,
 * which either rebuilds the table from the subclass's rows or keeps the articles, and
 * RestaurerCoches later puts the chosen and unchecked article sets back. Because a rebuild empties
 * the table, the choice crosses it as references and not as article numbers. The choice lives both
 * in the two article sets and in each row's Selection, expressed relative to its initial state, so
 * both must move together. FReconstruire holds for one fill only.
 */
#include "lists/selection/ContenuSelecBalaise.h"

#include <algorithm>
#include <utility>

#include "foundation/time/GroupementMilliers.h"

namespace orv {

namespace {

std::unique_ptr<TTableAffBalaise> CreerTable(TContenuSelecBalaise* AContenu) {
  // The content outlives its table: the methods reach it through a borrowed pointer, and a subclass
  // customises them by overriding the content's operations.
  return std::make_unique<TTableAffBalaise>(
      [AContenu](uint32_t ANumero, const TypeContenuLigne& ALigne, int32_t ACol) {
        return AContenu->GetTexteChamp(ANumero, ALigne, ACol);
      },
      [AContenu](uint32_t ANumero, const TypeContenuLigne& ALigne, bool AValeur) {
        AContenu->SurDeploiementArticle(ANumero, ALigne, AValeur);
      },
      [AContenu](TypeContenuLigne& ALigne, uint32_t ANumeroRef) { AContenu->RemplirContenuRef(ALigne, ANumeroRef); });
}

// These four fields identify a row across a rebuild, when its article number can no longer be
// relied on. SuivreReferences compares the same four, so a field added here must be added there
// too.
TypeInfoSelectionBalaise ReferenceDe(const TypeContenuLigne& ALigne) {
  return {ALigne.NumeroRef, ALigne.GenreLigne, ALigne.ComplementRef, ALigne.ChaineComplementRef};
}

bool ContientCategorie(const std::vector<TypeContenuLigne>& ALignes, const TypeContenuLigne& ALigne) {
  return std::any_of(ALignes.begin(), ALignes.end(),
                     [&](const TypeContenuLigne& ACategorie) { return ACategorie.MemeRefQue(ALigne); });
}

// Such a row cannot be chosen itself but shows a check summing up others, so GetEtatCocheAff takes
// its state from the group and not from CheckInitiale.
bool EstCumulTotal(const TypeContenuLigne& ALigne) {
  return ALigne.A(cNonSelectionnable) && ALigne.A(cCumulableSiCheck);
}

}  // namespace

// CreerTable receives this before the object is fully built: its lambdas may only store the
// pointer, and must not run until construction ends. The downcast holds because CreerTable makes
// exactly a TTableAffBalaise.
TContenuSelecBalaise::TContenuSelecBalaise(bool AAutoLiberation)
    : TContenuSelecAff<TypeContenuLigne>(AAutoLiberation, CreerTable(this)),
      FTableBalaise(static_cast<TTableAffBalaise*>(&Table())) {
  // Both labels count when they are called, so they follow the current rows; they show distinct
  // elements, not rows.
  FLibelleSelection = [this] { return FormaterEntierAvecSeparateurMilliers(NombreElementsChoisis()); };
  FLibelleExtraction = [this] { return FormaterEntierAvecSeparateurMilliers(NombreElements()); };
}

// A negative index stands for the row being created, whose content is kept apart in the table. An
// index without content gives a default row, since the result of LireLigne is ignored here.
TypeContenuLigne TContenuSelecBalaise::GetLigne(int32_t ALigne) const {
  if (ALigne < 0) return FTableBalaise->FContenuCreation;
  TypeContenuLigne contenu;
  LireLigne(ALigne, contenu);
  return contenu;
}

// AContenu is overwritten even on failure, so a caller never keeps values from an earlier row.
bool TContenuSelecBalaise::LireLigne(int32_t ALigne, TypeContenuLigne& AContenu) const {
  const TypeContenuLigne* contenu = ContenuDeLigne(ALigne);
  AContenu = contenu != nullptr ? *contenu : TypeContenuLigne{};
  return contenu != nullptr;
}

// A recorded change wins over the initial state: a row with CheckInitiale cEtatCoche and Selection
// cSelectionMoins ends as cEtatDecoche. Without a change the initial state is returned as is,
// mixed states included.
TypeEtatCoche TContenuSelecBalaise::EtatFinal(const TypeContenuLigne& ALigne) {
  if (ALigne.A(cNonSelectionnable)) return cEtatDecoche;
  switch (ALigne.Selection) {
    case cSelectionPlus: return cEtatCoche;
    case cSelectionMoins: return cEtatDecoche;
    default: return ALigne.CheckInitiale;
  }
}

// The state must match exactly: an unchanged row whose initial state is mixed is returned neither
// for cEtatCoche nor for cEtatDecoche.
std::vector<uint32_t> TContenuSelecBalaise::GetArticlesDEtat(TypeEtatCoche AEtat) const {
  std::vector<uint32_t> articles;
  TXiTableAffListeSelec<TypeContenuLigne>& table = FTableBalaise->Table();
  for (const uint32_t numero : table.GetNumeros()) {
    const TypeContenuLigne& ligne = *table.Contenu(numero);
    if (!ligne.A(cElementMasque) && !ligne.A(cNonSelectionnable) && EtatFinal(ligne) == AEtat)
      articles.push_back(numero);
  }
  return articles;
}

void TContenuSelecBalaise::GetReferencesDEtat(TypeEnsemble<uint32_t>& AReferences, TypeGenreLigne AGenreLigne,
                                              TypeEtatCoche AEtat) const {
  std::vector<uint32_t> references;
  for (const uint32_t numero : GetArticlesDEtat(AEtat))
    if (const TypeContenuLigne& ligne = *FTableBalaise->Table().Contenu(numero); ligne.GenreLigne == AGenreLigne)
      references.push_back(ligne.NumeroRef);
  AReferences = TypeEnsemble<uint32_t>(std::span<const uint32_t>(references));
}

int32_t TContenuSelecBalaise::CompterElements(bool AChoisisSeulement) const {
  // Rows of the same kind and number are one element.
  std::vector<std::pair<TypeGenreLigne, uint32_t>> elements;
  TXiTableAffListeSelec<TypeContenuLigne>& table = FTableBalaise->Table();
  for (const uint32_t numero : table.GetNumeros()) {
    const TypeContenuLigne& ligne = *table.Contenu(numero);
    // Cumulative categories are totals of other rows, so counting them would count their content
    // twice.
    if (ligne.A(cElementMasque) || ligne.A(cNonSelectionnable) || (ligne.A(cCategorie) && ligne.A(cCumulableSiCheck)))
      continue;
    // Any initial state other than cEtatDecoche counts as chosen here, so an unchanged mixed row
    // is counted although GetArticlesDEtat(cEtatCoche) leaves it out.
    if (AChoisisSeulement && !(ligne.Selection == cSelectionPlus ||
                               (ligne.Selection == cSelectionInitiale && ligne.CheckInitiale != cEtatDecoche)))
      continue;
    elements.emplace_back(ligne.GenreLigne, ligne.NumeroRef);
  }
  // std::unique drops only neighbouring duplicates, hence the sort. Three rows (A, 5), (B, 5), (A,
  // 5) become (A, 5), (A, 5), (B, 5) and count as 2.
  std::sort(elements.begin(), elements.end());
  return static_cast<int32_t>(std::unique(elements.begin(), elements.end()) - elements.begin());
}

int32_t TContenuSelecBalaise::NombreElements() const { return CompterElements(false); }
int32_t TContenuSelecBalaise::NombreElementsChoisis() const { return CompterElements(true); }

void TContenuSelecBalaise::AvantRemplissage(TListeSelec& AListe, bool AGarderSelection) {
  // The decision is saved before Reconstruire runs, because the Trier call inside it can clear
  // FReconstruire. RestaurerCoches reads this copy.
  FReconstruit = FReconstruire;
  if (FReconstruire) {
    Reconstruire(AListe, AGarderSelection);
  } else {
    // Same rows, same article numbers: the choice stays as it is.
    FSelectionGardee = FArticlesSelectionnes;
    FDecochesGardes = FArticlesDecoches;
  }
  // Reset last, after any change made by Trier: a request to keep the rows is worth one fill, and
  // the next one rebuilds unless asked again.
  FReconstruire = true;
}

// Works in a fixed order: save the old choice and the open categories, empty the table, let
// RemplirLignes fill it, then reapply what was saved to the new rows. Everything needed from the
// old rows must be copied before ViderLignes.
void TContenuSelecBalaise::Reconstruire(TListeSelec& AListe, bool AGarderSelection) {
  TXiTableAffListeSelec<TypeContenuLigne>& table = FTableBalaise->Table();
  AvantReconstruction(AListe, AGarderSelection);
  // Brings cDeployee up to date first, since the loop below sorts the old categories into open and
  // closed by that flag.
  AccorderDeploiements();
  std::vector<TypeContenuLigne> deployees, repliees;
  // An empty table has no choice to keep, so a first fill takes the selection declared by the rows
  // even when AGarderSelection is true.
  FGarderSelection = AGarderSelection && table.NombreArticles() > 0;
  FReferencesSelection.clear();
  FReferencesDecochees.clear();
  FArticlesChoisis.Vider();
  if (!FGarderSelection) {
    FArticlesSelectionnes.Vider();
    FArticlesDecoches.Vider();
  }
  for (const uint32_t numero : table.GetNumeros()) {
    const TypeContenuLigne& ligne = *table.Contenu(numero);
    if (ligne.A(cCategorie)) (ligne.A(cDeployee) ? deployees : repliees).push_back(ligne);
    // An article present in both sets is saved as selected only.
    if (FArticlesSelectionnes.Contient(numero))
      FReferencesSelection.push_back(ReferenceDe(ligne));
    else if (FArticlesDecoches.Contient(numero))
      FReferencesDecochees.push_back(ReferenceDe(ligne));
  }

  FTableBalaise->ViderLignes();
  RemplirLignes();
  ApresChangementCoche(AListe);
  if (FTableBalaise->FMethodeStringTri) FTableBalaise->CalculerStringsTri();

  // In a list without check column the categories holding a row to select open.
  TypeEnsemble<uint32_t> ancetresAOuvrir;
  if (!AListe.AvecOption(cSelecAvecCheck)) {
    std::vector<uint32_t> ancetres;
    const TypeEnsemble<uint32_t> aSelectionner = ArticlesDesRefsSelectionnees();
    // Climbs from each row to select up to the root, where the parent number is 0. A shared
    // ancestor may be pushed several times, which does no harm to the Contient test.
    for (const uint32_t numero : aSelectionner.Elements())
      for (uint32_t p = FTableBalaise->GetNumeroParent(numero); p != 0; p = FTableBalaise->GetNumeroParent(p))
        ancetres.push_back(p);
    ancetresAOuvrir = TypeEnsemble<uint32_t>(std::span<const uint32_t>(ancetres));
  }

  std::vector<uint32_t> choisis;
  for (const uint32_t numero : table.GetNumeros()) {
    TypeContenuLigne ligne = table.LireArticle(numero);
    if (ligne.Selection == cSelectionPlus) choisis.push_back(numero);
    if (!ligne.A(cCategorie)) continue;
    if (FGarderSelection) {
      // A category keeps the state it had before; a new one takes its declared state.
      bool deployee = ligne.A(cDeployee) || ancetresAOuvrir.Contient(numero);
      // The earlier state has the last word: a category the user had closed stays closed even if
      // it holds a row to select.
      if (ContientCategorie(deployees, ligne))
        deployee = true;
      else if (ContientCategorie(repliees, ligne))
        deployee = false;
      if (deployee)
        ligne.Cliquabilite.Inclure(cDeployee);
      else
        ligne.Cliquabilite.Exclure(cDeployee);
      // Set along with cDeployee, otherwise the next AccorderDeploiements would overwrite the flag
      // with the old value.
      ligne.FEstDeploye = deployee;
    }
    // Recounted from zero on each rebuild. Of four rows listed under a category, one masked and
    // one non-selectable, the count is 2.
    ligne.NbSousNoeudsSelectionnables = 0;
    for (const uint32_t fils : FTableBalaise->GetListeFils(numero, false)) {
      const TypeContenuLigne* descendant = table.Contenu(fils);
      if (descendant == nullptr || descendant->A(cElementMasque) || descendant->A(cNonSelectionnable) ||
          descendant->A(cEchoSelectionVersFils))
        continue;
      ++ligne.NbSousNoeudsSelectionnables;
      FTableBalaise->FGenreLigneCourant = descendant->GenreLigne;
    }
    table.ModifierArticle(numero, ligne);
  }

  if (FGarderSelection) SuivreReferences(AListe);
  Trier(&AListe, AListe.ColonneTri1(), AListe.ColonneTri2());
  FTableBalaise->Actualiser();
  // Rows the fill declared as cSelectionPlus become the choice only when no earlier one is kept;
  // RestaurerCoches adds them to the selected set.
  if (!FGarderSelection) FArticlesChoisis = TypeEnsemble<uint32_t>(std::span<const uint32_t>(choisis));
}

// Marks the new rows that match a saved reference. Selection is worked out against the new initial
// state: a row that was checked gets cSelectionPlus if it now starts unchecked, but
// cSelectionInitiale if it now starts checked.
void TContenuSelecBalaise::SuivreReferences(TListeSelec& AListe) {
  const auto contient = [](const std::vector<TypeInfoSelectionBalaise>& AReferences, const TypeContenuLigne& ALigne) {
    return std::any_of(AReferences.begin(), AReferences.end(), [&](const TypeInfoSelectionBalaise& ARef) {
      return ARef.NumeroRef == ALigne.NumeroRef && ARef.GenreLigne == ALigne.GenreLigne &&
             ARef.ComplementRef == ALigne.ComplementRef && ARef.ChaineComplementRef == ALigne.ChaineComplementRef;
    });
  };
  TXiTableAffListeSelec<TypeContenuLigne>& table = FTableBalaise->Table();
  for (const uint32_t numero : table.GetNumeros()) {
    TypeContenuLigne ligne = table.LireArticle(numero);
    if (ligne.A(cNonSelectionnable)) continue;
    const bool choisie = contient(FReferencesSelection, ligne);
    // A row found in neither list keeps the Selection given by the fill.
    if (!choisie && !contient(FReferencesDecochees, ligne)) continue;
    ligne.Selection =
        SelectionDeChangement(GetEtatCocheAff(AListe, numero, ligne), choisie ? cEtatCoche : cEtatDecoche);
    table.ModifierArticle(numero, ligne);
  }
}

// Relies on the flags and sets left by the last AvantRemplissage. If the rows were kept, article
// numbers are still valid and the saved sets are copied back whole.
void TContenuSelecBalaise::RestaurerCoches() {
  if (!FReconstruit) {
    FArticlesSelectionnes = FSelectionGardee;
    FArticlesDecoches = FDecochesGardes;
  } else if (FGarderSelection) {
    // The sets were emptied by the fill: only the rows found again by reference are chosen.
    const std::vector<uint32_t> selection = FTableBalaise->ArticlesDesInfosSelection(FReferencesSelection);
    const std::vector<uint32_t> decoches = FTableBalaise->ArticlesDesInfosSelection(FReferencesDecochees);
    FArticlesSelectionnes.Union(FArticlesSelectionnes, TypeEnsemble<uint32_t>(std::span<const uint32_t>(selection)));
    FArticlesDecoches.Union(FArticlesDecoches, TypeEnsemble<uint32_t>(std::span<const uint32_t>(decoches)));
  } else {
    FArticlesSelectionnes.Union(FArticlesSelectionnes, FArticlesChoisis);
  }
}

// FEstDeploye is the source and cDeployee the copy. Rows where they already agree are not
// rewritten.
void TContenuSelecBalaise::AccorderDeploiements() {
  TXiTableAffListeSelec<TypeContenuLigne>& table = FTableBalaise->Table();
  for (const uint32_t numero : table.GetNumeros()) {
    const TypeContenuLigne& ligne = *table.Contenu(numero);
    if (ligne.FEstDeploye == ligne.A(cDeployee)) continue;
    TypeContenuLigne copie = ligne;
    if (copie.FEstDeploye)
      copie.Cliquabilite.Inclure(cDeployee);
    else
      copie.Cliquabilite.Exclure(cDeployee);
    table.ModifierArticle(numero, copie);
  }
}

// Expresses a state as a change from the initial one. Equality is tested first, so going back to
// the start erases the change. A mixed state reached through the default branch becomes
// cSelectionMoins from a checked row and cSelectionPlus from an unchecked one.
TypeSelectionLigne TContenuSelecBalaise::SelectionDeChangement(TypeEtatCoche AInitial, TypeEtatCoche ACourant) {
  if (ACourant == AInitial) return cSelectionInitiale;
  switch (ACourant) {
    case cEtatDecoche:
    case cEtatPseudoMixte: return cSelectionMoins;
    case cEtatCoche:
    case cEtatPseudoCoche: return cSelectionPlus;
    default: return AInitial != cEtatDecoche ? cSelectionMoins : cSelectionPlus;
  }
}

// Once the base class has handled the change, each row's Selection is derived again from the two
// article sets. A row in neither set falls back to its initial state, which clears an earlier
// mark.
bool TContenuSelecBalaise::TraiterChangementSelection(TListeSelec& AListe, bool AAjout, bool AHorsClicGrille,
                                                      TypeLignesSelec& ASelectionnees, TypeLignesSelec& ADecochees) {
  const bool resultat =
      TContenuSelecAff::TraiterChangementSelection(AListe, AAjout, AHorsClicGrille, ASelectionnees, ADecochees);
  TXiTableAffListeSelec<TypeContenuLigne>& table = FTableBalaise->Table();
  for (const uint32_t numero : table.GetNumeros()) {
    TypeContenuLigne ligne = table.LireArticle(numero);
    const TypeEtatCoche initial = GetEtatCocheAff(AListe, numero, ligne);
    const TypeEtatCoche courant = FArticlesSelectionnes.Contient(numero) ? cEtatCoche
                                  : FArticlesDecoches.Contient(numero)   ? cEtatDecoche
                                                                         : initial;
    // A non-selectable row takes no change of its own, even if its number is in one of the sets.
    if (courant != initial && ligne.A(cNonSelectionnable)) continue;
    const TypeSelectionLigne selection = SelectionDeChangement(initial, courant);
    if (selection == ligne.Selection) continue;
    ligne.Selection = selection;
    table.ModifierArticle(numero, ligne);
  }
  ApresChangementCoche(AListe);
  return resultat;
}

void TContenuSelecBalaise::ApresChangementTri(TListeSelec& AListe) {
  FReconstruire = true;
  AListe.Actualiser(true);
}

void TContenuSelecBalaise::ApresConfiguration(TListeSelec&) { FReconstruire = true; }

// Opening or closing categories does not alter the rows, so the next fill may keep articles and
// choice. The flag must be cleared before the refresh.
void TContenuSelecBalaise::SurBoutonDeploiement(TListeSelec& AListe, bool) {
  FReconstruire = false;
  AListe.Actualiser(true);
}

// The base class runs first, then cDeployee is aligned, because EstLigneRecherchable and the next
// rebuild read that flag.
void TContenuSelecBalaise::SurDeploiement(TListeSelec& AListe, int32_t ALigne, bool ADeploye) {
  TContenuSelecAff::SurDeploiement(AListe, ALigne, ADeploye);
  AccorderDeploiements();
}

void TContenuSelecBalaise::Trier(TListeSelec* AListe, int32_t AColonneTri1, int32_t AColonneTri2) {
  // After a sort by the user the rows are re-sorted, not rebuilt.
  if (AListe != nullptr && AListe->EstConfiguree()) FReconstruire = false;
  TContenuSelecAff::Trier(AListe, AColonneTri1, AColonneTri2);
}

// With neither checks nor multiple selection, a validated creation returns rows marked
// cSelectionPlus to their initial state, so an earlier choice does not remain beside the new one.
// cSelectionMoins marks are left alone.
void TContenuSelecBalaise::SurCreation(TListeSelec& AListe, TypeEtatValidation AEtat) {
  TContenuSelecAff::SurCreation(AListe, AEtat);
  if (AEtat != cValidationOk || AListe.AvecOption(cSelecAvecCheck) || AListe.AvecOption(cSelecAvecMultiSelection))
    return;
  TXiTableAffListeSelec<TypeContenuLigne>& table = FTableBalaise->Table();
  for (const uint32_t numero : table.GetNumeros()) {
    if (table.Contenu(numero)->Selection != cSelectionPlus) continue;
    TypeContenuLigne ligne = table.LireArticle(numero);
    ligne.Selection = cSelectionInitiale;
    table.ModifierArticle(numero, ligne);
  }
}

void TContenuSelecBalaise::CreerArticle(const TypeContenuLigne&, uint32_t& ANumero) { ANumero = 1; }

// With a check column several rows can be chosen at any time; with multiple selection alone, only
// while Shift or Ctrl is held at the moment of the call.
bool TContenuSelecBalaise::ChoixMultipleEnCours(TListeSelec& AListe) {
  if (AListe.AvecOption(cSelecAvecCheck)) return true;
  const TShiftState touches = ModificateursEnfonces();
  return AListe.AvecOption(cSelecAvecMultiSelection) && (touches.Contient(ssShift) || touches.Contient(ssCtrl));
}

// The refusals depend on the list as well as the row: a cumulative total can be clicked only where
// checks are shown, whereas an imposed row is refused only there. The base class decides on what
// remains.
bool TContenuSelecBalaise::ArticleSelectionnable(TListeSelec& AListe, uint32_t ANumero,
                                                 const TypeContenuLigne& AContenu, int32_t AColonne) {
  const bool avecCoche = AListe.AvecOption(cSelecAvecCheck);
  if (AContenu.A(cNonSelectionnable) && (!AContenu.A(cCumulableSiCheck) || !avecCoche)) return false;
  if (AContenu.A(cSelectionImposee) && avecCoche) return false;
  if (AContenu.A(cNonMultiSelectionnable) && ChoixMultipleEnCours(AListe)) return false;
  return TContenuSelecAff::ArticleSelectionnable(AListe, ANumero, AContenu, AColonne);
}

// A cumulative total can be toggled unless FCumulSansEsclave is set; other non-selectable rows are
// read-only.
bool TContenuSelecBalaise::EstCocheLectureSeule(int32_t ALigne) {
  const TypeContenuLigne* ligne = ContenuDeLigne(ALigne);
  if (ligne == nullptr) return false;
  if (ligne->A(cNonSelectionnable)) return !(ligne->A(cCumulableSiCheck) && !ligne->FCumulSansEsclave);
  return ligne->A(cSelectionImposee) || ligne->A(cNonMultiSelectionnable);
}

// A non-selectable row still shows a check if it is a total that can be toggled, or if its
// selection is imposed. An index without content answers true.
bool TContenuSelecBalaise::AvecCoche(int32_t ALigne) {
  const TypeContenuLigne* ligne = ContenuDeLigne(ALigne);
  return ligne == nullptr || !ligne->A(cNonSelectionnable) || !EstCocheLectureSeule(ALigne) ||
         ligne->A(cSelectionImposee);
}

bool TContenuSelecBalaise::CocheGeree(const TypeContenuLigne& AContenu) {
  return !((AContenu.A(cNonSelectionnable) && !AContenu.A(cCumulableSiCheck)) || AContenu.A(cSelectionImposee) ||
           AContenu.A(cNonMultiSelectionnable));
}

// A row of the special kind stays out of the general check unless it is declared non-exclusive.
bool TContenuSelecBalaise::ParticipeCocheGenerale(const TypeContenuLigne& AContenu) {
  if (AContenu.GenreLigne == cGenreLigneSpeciale && !AContenu.A(cSpecialeNonExclusive)) return false;
  return !AContenu.A(cNonSelectionnable) && !AContenu.A(cElementMasque);
}

TypeEtatCoche TContenuSelecBalaise::GetEtatCocheAff(TListeSelec& AListe, uint32_t ANumero,
                                                    const TypeContenuLigne& AContenu) {
  return EstCumulTotal(AContenu) ? EtatCocheGroupeType(AListe, ANumero) : AContenu.CheckInitiale;
}

bool TContenuSelecBalaise::EstLectureSeule(TListeSelec&, int32_t, int32_t ALigne) {
  if (ALigne == -1) return false;
  const TypeContenuLigne* ligne = ContenuDeLigne(ALigne);
  return ligne != nullptr && ligne->A(cNonSelectionnable);
}

// An open category is skipped by the search, while a closed one can be found.
bool TContenuSelecBalaise::EstLigneRecherchable(TListeSelec&, int32_t ALigne) {
  const TypeContenuLigne* ligne = ContenuDeLigne(ALigne);
  return ligne == nullptr || !(ligne->A(cCategorie) && ligne->A(cDeployee));
}

void TContenuSelecBalaise::SurLigneTrouvee(TListeSelec& AListe, int32_t ALigne) {
  TContenuSelecAff::SurLigneTrouvee(AListe, ALigne);
  FTableBalaise->ToutDeployer(true);
}

// Leaves a reference made of kind and number alone. A subclass whose rows need the complements to
// be told apart overrides this, and the table reaches it through its third callback.
void TContenuSelecBalaise::RemplirContenuRef(TypeContenuLigne& ALigne, uint32_t) {
  ALigne.ComplementRef = 0;
  ALigne.ChaineComplementRef.clear();
}

}  // namespace orv
