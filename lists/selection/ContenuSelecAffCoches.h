// How the generic content keeps the choice of a list over a display table: the rows of one object
// chosen together, a group's check derived from its rows or spread to them, the general check box
// cycling by the records' own states, and the records a comparison declares incompatible never
// checked together. Included by ContenuSelecAff.h only.
#pragma once

#include "lists/selection/ContenuSelecAff.h"

namespace orv {

// Merges the chosen and the default-checked numbers in one pass, so a number present in both is
// handed over once. This needs both lists in ascending order. With chosen {2, 5}, default {3, 5}
// and unchecked {3}, AFaire gets 2 and then 5.
template <class T>
template <class F>
void TContenuSelecAff<T>::PourArticlesCoches(F&& AFaire) const {
  const auto a = FArticlesSelectionnes.Elements();
  const auto b = FArticlesCochesParDefaut.Elements();
  size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    uint32_t numero;
    if (j == b.size() || (i < a.size() && a[i] < b[j])) {
      numero = a[i++];
    } else if (i == a.size() || b[j] < a[i]) {
      numero = b[j++];
    } else {
      numero = a[i++];
      ++j;
    }
    if (!FArticlesDecoches.Contient(numero)) AFaire(numero);
  }
}

// Rebuilds one stored set from what the list reports: old members are dropped first, then the new
// ones are added with the other rows of their objects. ANouveaux is taken by value because it is
// trimmed on the way.
template <class T>
void TContenuSelecAff<T>::MettreAJourEnsemble(TListeSelec& AListe, bool AAjout, bool AHorsClicGrille,
                                              TypeEnsemble<uint32_t>& AEnsemble, TypeEnsemble<uint32_t> ANouveaux) {
  const bool avecCoches = AListe.AvecOption(cSelecAvecCheck);
  TXiTableAffListeSelec<T>& table = FTable->Table();
  // The loop removes from AEnsemble, so it walks a copy of it.
  const TypeEnsemble<uint32_t> anciens = AEnsemble;
  for (const uint32_t x : anciens.Elements()) {
    // A number whose record has left the table is dropped here, before its row or its object is
    // asked for.
    if (table.Contenu(x) == nullptr) {
      AEnsemble.Enlever(x);
      continue;
    }
    const std::vector<uint32_t> memes = FTable->ArticlesMemeReference({x});
    // Taking one row of an object out of a plain selection takes the object out.
    if (!avecCoches && !AAjout &&
        std::any_of(memes.begin(), memes.end(), [&](uint32_t AMeme) { return !ANouveaux.Contient(AMeme); }))
      for (const uint32_t meme : memes) ANouveaux.Enlever(meme);
    // A member whose row is hidden keeps its state unless the change is a click in the grid.
    const bool affiche = x != 0 && FTable->ArticleVisible(x) && FTable->LigneDeNumeroArticle(x) >= 0;
    // With AHorsClicGrille false every remaining old member goes. With it true only those with a
    // displayed row go, since the reported rows say nothing about the hidden ones. Members still
    // chosen come back through the union below.
    if (affiche || !AHorsClicGrille) {
      AEnsemble.Enlever(x);
      for (const uint32_t meme : memes) AEnsemble.Enlever(meme);
    }
  }
  std::vector<uint32_t> ajouts;
  for (const uint32_t n : ANouveaux.Elements()) {
    ajouts.push_back(n);
    for (const uint32_t meme : FTable->ArticlesMemeReference({n})) ajouts.push_back(meme);
  }
  AEnsemble.Union(AEnsemble, TypeEnsemble<uint32_t>(std::span<const uint32_t>(ajouts)));
}

// Turns the reported rows into record numbers, updates both sets, then rewrites ASelectionnees and
// ADecochees with the rows of the resulting sets. The caller's row lists therefore end up
// including the other rows of the same objects and the choices that were kept.
template <class T>
bool TContenuSelecAff<T>::TraiterChangementSelection(TListeSelec& AListe, bool AAjout, bool AHorsClicGrille,
                                                     TypeLignesSelec& ASelectionnees, TypeLignesSelec& ADecochees) {
  // Read before the sets change, so that it can be compared with the refusals found afterwards.
  const TypeEnsemble<uint32_t> refuses = FTable->ArticlesRefusesParFiltre();
  const TypeEnsemble<uint32_t> nouveaux = FTable->ArticlesDeLignes(ASelectionnees);
  const TypeEnsemble<uint32_t> nouveauxDecoches = FTable->ArticlesDeLignes(ADecochees);
  MettreAJourEnsemble(AListe, AAjout, AHorsClicGrille, FArticlesSelectionnes, nouveaux);
  MettreAJourEnsemble(AListe, AAjout, AHorsClicGrille, FArticlesDecoches, nouveauxDecoches);
  ApresChangementSelection(AListe);
  // True only without check boxes, when a stored set ended with another size than what was
  // reported. Clicking one row of an object shown on two rows, from an empty selection, reports 1
  // number and stores 2, so the result is true.
  const bool change = !AListe.AvecOption(cSelecAvecCheck) && (FArticlesSelectionnes.Count() != nouveaux.Count() ||
                                                              FArticlesDecoches.Count() != nouveauxDecoches.Count());
  if (!change) {
    // The filter may follow the choice: the rows that entered or left it are drawn again.
    const TypeEnsemble<uint32_t> apres = FTable->ArticlesRefusesParFiltre();
    // Only the records refused on one side and not on the other are redrawn. If {4, 6} were
    // refused before and {6, 9} are now, the rows of 4 and 9 are invalidated and 6 is left alone.
    if (!(apres == refuses)) {
      TypeEnsemble<uint32_t> entres, sortis;
      entres.Difference(apres, refuses);
      sortis.Difference(refuses, apres);
      entres.Union(entres, sortis);
      for (const uint32_t numero : entres.Elements())
        if (const int32_t ligne = FTable->LigneDeNumeroArticle(numero); ligne >= 0) AListe.Invalider(ligne);
    }
  }
  SauverReferences();
  FTable->LignesDeNumerosArticles(FArticlesSelectionnes.Elements(), FArticlesDecoches.Elements(), ASelectionnees,
                                  ADecochees);
  return change;
}

// ---------------------------------------------------------------------------
// States

template <class T>
TypeEtatCoche TContenuSelecAff<T>::EtatCocheGroupe(TListeSelec& AListe, uint32_t ANumero, bool ATypee) {
  // Derives a group's state from the records under it. ATypee true takes each one's own state and
  // leaves the user's choices aside; false takes the effective state, which comes back here for
  // nested groups. An expanded group is judged on its displayed rows, a folded one on all the
  // descendants whose content is visible.
  std::vector<uint32_t> descendants = FTable->GetListeFils(ANumero, false);
  if (FTable->EstDeployeArticle(ANumero)) GarderLignesAffichees(AListe, descendants);
  bool decoche = false, coche = false, mixte = false;
  for (const uint32_t fils : descendants) {
    const T* contenu = FTable->Table().Contenu(fils);
    if (contenu == nullptr || !FTable->ContenuVisible(*contenu)) continue;
    const TypeEtatCoche etat = ATypee ? GetEtatCocheAff(AListe, fils, *contenu) : EtatEffectif(AListe, fils);
    // A descendant that may not be chosen counts only when checked.
    if (etat != cEtatCoche && !ArticleSelectionnable(AListe, fils, *contenu, -1)) continue;
    (etat == cEtatDecoche ? decoche : etat == cEtatCoche || etat == cEtatPseudoCoche ? coche : mixte) = true;
  }
  // A group with nothing to count, because it is empty or all its rows were skipped, is unchecked.
  // Two checked rows give cEtatPseudoCoche; two checked and one unchecked give cEtatPseudoMixte.
  if (!coche && !mixte) return cEtatDecoche;
  return !decoche && !mixte ? cEtatPseudoCoche : cEtatPseudoMixte;
}

// The state before any choice kept in FArticlesSelectionnes or FArticlesDecoches is applied. It is
// the reference for deciding whether a choice has to be stored at all, and the state that mode 2
// goes back to.
template <class T>
TypeEtatCoche TContenuSelecAff<T>::EtatNaturel(TListeSelec& AListe, uint32_t ANumero) {
  const T* contenu = FTable->Table().Contenu(ANumero);
  if (contenu == nullptr) return cEtatDecoche;
  return EstCumulAvecCoches(ANumero) ? EtatCocheGroupe(AListe, ANumero, true)
                                     : GetEtatCocheAff(AListe, ANumero, *contenu);
}

// The natural state corrected by the stored choices; for a group, the choices of its descendants
// are already counted in.
template <class T>
TypeEtatCoche TContenuSelecAff<T>::EtatEffectif(TListeSelec& AListe, uint32_t ANumero) {
  const T* contenu = FTable->Table().Contenu(ANumero);
  if (contenu == nullptr) return cEtatDecoche;
  const TypeEtatCoche etat = EstCumulAvecCoches(ANumero) ? EtatCocheGroupe(AListe, ANumero, false)
                                                         : GetEtatCocheAff(AListe, ANumero, *contenu);
  // When the check of this record is not managed, stored choices are ignored. Otherwise
  // FArticlesSelectionnes is looked at first and wins over FArticlesDecoches.
  if (!CocheGeree(*contenu)) return etat;
  if (FArticlesSelectionnes.Contient(ANumero)) return cEtatCoche;
  if (FArticlesDecoches.Contient(ANumero)) return cEtatDecoche;
  return etat;
}

// Unlike EtatEffectif, this does not look up the row's own number in the two choice sets; for a
// group the choices of the descendants still count.
template <class T>
TypeEtatCoche TContenuSelecAff<T>::GetEtatCoche(TListeSelec& AListe, int32_t ALigne) {
  const T* contenu = ContenuDeLigne(ALigne);
  if (contenu == nullptr) return cEtatDecoche;
  const uint32_t numero = FTable->NumeroArticleDeLigne(ALigne);
  return EstCumulAvecCoches(numero) ? EtatCocheGroupe(AListe, numero, false)
                                    : GetEtatCocheAff(AListe, numero, *contenu);
}

// The records the general check box works on. Its displayed state and the effect of its click both
// start from this list, so they concern the same records.
template <class T>
std::vector<uint32_t> TContenuSelecAff<T>::ArticlesCandidats(TListeSelec& AListe) {
  std::vector<uint32_t> candidats;
  TXiTableAffListeSelec<T>& table = FTable->Table();
  for (const uint32_t numero : table.GetNumeros())
    if (FTable->ContenuVisible(*table.Contenu(numero))) candidats.push_back(numero);
  GarderLignesAffichees(AListe, candidats);
  return candidats;
}

// Checked records always count, but an unchecked one counts only if it takes part in the general
// check and may be chosen. One checked row beside one that the filter refuses therefore gives
// cEtatCoche, not cEtatMixte. With no candidate the box is unchecked.
template <class T>
TypeEtatCoche TContenuSelecAff<T>::GetEtatCocheGeneral(TListeSelec& AListe) {
  bool coche = false, decoche = false;
  for (const uint32_t numero : ArticlesCandidats(AListe)) {
    const TypeEtatCoche etat = EtatEffectif(AListe, numero);
    if (etat == cEtatDecoche) {
      const T& contenu = *FTable->Table().Contenu(numero);
      if (ParticipeCocheGenerale(contenu) && ArticleSelectionnable(AListe, numero, contenu, -1)) decoche = true;
    } else if (etat == cEtatCoche || etat == cEtatPseudoCoche) {
      coche = true;
    } else {
      // One partly checked record settles the answer, so the rest are not examined.
      return cEtatMixte;
    }
    if (coche && decoche) return cEtatMixte;
  }
  return coche ? cEtatCoche : cEtatDecoche;
}

// A negative row stands for the general check box. A row without a record depends on AvecCoche
// alone.
template <class T>
bool TContenuSelecAff<T>::EstCocheModifiable(int32_t ALigne) {
  if (ALigne < 0) return CocheGeneraleGeree();
  if (!AvecCoche(ALigne)) return false;
  const T* contenu = ContenuDeLigne(ALigne);
  return contenu == nullptr || CocheGeree(*contenu);
}

template <class T>
bool TContenuSelecAff<T>::DessinerCoche(TListeSelec& AListe, int32_t ALigne, const TRect& ARect, TypeEtatCoche AEtat,
                                        TCanvas& ACanvas) {
  const T* contenu = ContenuDeLigne(ALigne);
  return contenu == nullptr ||
         DessinerCocheAff(AListe, FTable->NumeroArticleDeLigne(ALigne), *contenu, ARect, AEtat, ACanvas);
}

// In the check box context a parent that spreads its check is accepted without asking the filter:
// ticking it acts on its children, and each of those is tested on its own when the check is
// applied.
template <class T>
bool TContenuSelecAff<T>::ArticleSelectionnable(TListeSelec& AListe, uint32_t ANumero, const T& AContenu,
                                                int32_t AColonne) {
  if (AListe.AvecOption(cSelecAvecCheck) && (!AListe.AvecOption(cSelecSelectionCellule) || AColonne == -1) &&
      EstParentPropageant(ANumero))
    return true;
  return !FTable->FFiltre || FTable->FFiltre(AContenu);
}

// Column -1 means the check box, and with a negative row the general one. A row without a record
// passes the record tests, but its box must still be modifiable.
template <class T>
bool TContenuSelecAff<T>::EstSelectionnable(TListeSelec& AListe, int32_t ALigne, int32_t AColonne) {
  if (AColonne == -1 && ALigne < 0) return CocheGeneraleGeree();
  const T* contenu = ContenuDeLigne(ALigne);
  if (AColonne == -1 && !EstCocheModifiable(ALigne)) return false;
  // The check box of a record the filter refuses cannot be ticked either.
  return contenu == nullptr ||
         (TContenuSelec::EstSelectionnable(AListe, ALigne, AColonne) &&
          ArticleSelectionnable(AListe, FTable->NumeroArticleDeLigne(ALigne), *contenu, AColonne));
}

// Without a comparison method, or when either row has no record, there is nothing to oppose the
// two rows and they count as compatible.
template <class T>
bool TContenuSelecAff<T>::SontCompatibles(TListeSelec&, int32_t ALigne, int32_t AAutreLigne) {
  if (!FMethodeComparaisonContenuLignes) return true;
  const T* a = ContenuDeLigne(ALigne);
  const T* b = ContenuDeLigne(AAutreLigne);
  return a == nullptr || b == nullptr || FMethodeComparaisonContenuLignes(*a, *b);
}

// ---------------------------------------------------------------------------
// Changing checks

template <class T>
void TContenuSelecAff<T>::AppliquerCocheArticle(TListeSelec& AListe, uint32_t ANumero, int32_t AMode, int32_t AOption) {
  // Applies a mode to the rows of one object: 0 unchecks, 1 checks, 2 goes back to the natural
  // state. Records whose check is not managed, or that may not be chosen, are skipped one by one.
  std::vector<uint32_t> faits;
  for (const uint32_t b : FTable->ArticlesMemeReference({ANumero})) {
    const T* contenu = FTable->Table().Contenu(b);
    if (contenu == nullptr || !CocheGeree(*contenu) || !ArticleSelectionnable(AListe, b, *contenu, -1)) continue;
    const TypeEtatCoche effectif = EtatEffectif(AListe, b);
    // Modes 0 and 1 are compared directly with the numeric value of the state, so the values of
    // cEtatDecoche and cEtatCoche must stay aligned with them.
    const bool change = AMode == 2 ? effectif != EtatNaturel(AListe, b) : AMode != static_cast<int32_t>(effectif);
    const int32_t ligne = FTable->LigneDeNumeroArticle(b);
    // For a displayed row the incompatible records are unchecked before the list is told of the
    // new check, so the two are not shown checked together. A record without a row gets the same
    // treatment further down, for mode 1 only.
    if (change && ligne >= 0) {
      DecocherIncompatibles(AListe, b, AMode);
      AListe.ModifierCoche(ligne, AMode, AOption, false);
    }
    if (change) {
      // Both sets forget the record first, then it is stored only where the wanted state differs
      // from the natural one. Unchecking a naturally checked record puts it in FArticlesDecoches;
      // unchecking a naturally unchecked one stores nothing. Mode 2 stops at the removal, which
      // leaves the natural state.
      FArticlesSelectionnes.Enlever(b);
      FArticlesDecoches.Enlever(b);
      const TypeEtatCoche naturel = EtatNaturel(AListe, b);
      if (AMode == 0 && naturel != cEtatDecoche) FArticlesDecoches.Ajouter(b);
      if (AMode == 1) {
        if (ligne < 0) DecocherIncompatibles(AListe, b, AMode);
        if (naturel != cEtatCoche) FArticlesSelectionnes.Ajouter(b);
      }
    }
    faits.push_back(b);
  }
  // Called after the loop, when the rows of the object have their final state, and once for each
  // record that was not skipped, even if its state did not have to change.
  for (size_t i = 0; i < faits.size(); ++i) ApresChangementCoche(AListe);
}

// Unchecks the checked records that the comparison refuses beside ANumero. It calls
// AppliquerCocheArticle with mode 0, which calls back here and returns at once on the mode test,
// so the recursion ends.
template <class T>
void TContenuSelecAff<T>::DecocherIncompatibles(TListeSelec& AListe, uint32_t ANumero, int32_t AMode) {
  if (!FMethodeComparaisonContenuLignes || AMode < 1 || AMode > 4) return;
  const T* contenu = FTable->Table().Contenu(ANumero);
  if (contenu == nullptr) return;
  // All found before the first is unchecked: unchecking changes the sets walked.
  std::vector<uint32_t> refuses;
  TXiTableAffListeSelec<T>& table = FTable->Table();
  PourArticlesCoches([&](uint32_t AAutre) {
    if (AAutre == ANumero) return;
    const T* autre = table.Contenu(AAutre);
    if (autre != nullptr && !FMethodeComparaisonContenuLignes(*contenu, *autre)) refuses.push_back(AAutre);
  });
  for (const uint32_t autre : refuses) AppliquerCocheArticle(AListe, autre, 0, 2);
}

// Returns true when there is nothing to spread, leaving the caller free to let the list change the
// row, and false once the children have been handled here.
template <class T>
bool TContenuSelecAff<T>::CocherEnfants(TListeSelec& AListe, uint32_t ANumeroParent, int32_t AMode, int32_t AAppel) {
  if (FTable->Table().Contenu(ANumeroParent) == nullptr || FTable->OrdreParents() == nullptr ||
      !OptionsCumul(ANumeroParent).FPropagerCoche)
    return true;
  std::vector<uint32_t> enfants = FTable->GetListeFils(ANumeroParent, false);
  if (FTable->EstDeployeArticle(ANumeroParent)) GarderLignesAffichees(AListe, enfants);
  if (enfants.empty()) return true;
  // A parent with a check of its own receives the mode like its children. One whose check is
  // derived from its rows is skipped, since its state follows from theirs.
  if (!EstCumulAvecCoches(ANumeroParent)) AppliquerCocheArticle(AListe, ANumeroParent, AMode, 1);
  for (const uint32_t enfant : enfants) {
    // A nested parent spreads to its own children. AAppel 2 keeps it from notifying the list,
    // which is told once, by the outermost call.
    if (EstParentPropageant(enfant)) {
      CocherEnfants(AListe, enfant, AMode, 2);
      continue;
    }
    // Restoring touches only the unchecked children.
    if (AMode == 2 && EtatEffectif(AListe, enfant) != cEtatDecoche) continue;
    const T* contenu = FTable->Table().Contenu(enfant);
    if (contenu != nullptr && FTable->ContenuVisible(*contenu)) AppliquerCocheArticle(AListe, enfant, AMode, 2);
  }
  if (AAppel == 1) AListe.TraiterChangementCoche(-1, AMode == 1 || AMode == 2);
  return false;
}

// Chooses the mode for a click on a parent. For a group whose rows are naturally checked,
// unchecked, unchecked, the state is mixed and a click checks all (1). The next unchecks all (0),
// and the one after restores the natural mix (2) because the typed state is cEtatPseudoMixte. A
// group without such a mix alternates between 1 and 0.
template <class T>
int32_t TContenuSelecAff<T>::EtatCibleGroupe(TListeSelec& AListe, uint32_t ANumero) {
  if (FTable->Table().Contenu(ANumero) == nullptr) return 1;
  switch (EtatEffectif(AListe, ANumero)) {
    case cEtatDecoche:
      return EstCumulAvecCoches(ANumero) && EtatCocheGroupe(AListe, ANumero, true) == cEtatPseudoMixte ? 2 : 1;
    case cEtatMixte:
    case cEtatPseudoMixte: return 1;
    default: return 0;
  }
}

template <class T>
void TContenuSelecAff<T>::ControlerSelection(TListeSelec& AListe, int32_t ALigne, int32_t AColonne, bool& AAutorise) {
  const uint32_t numero = ALigne >= 0 ? FTable->NumeroArticleDeLigne(ALigne) : 0;
  const T* contenu = numero != 0 ? FTable->Table().Contenu(numero) : nullptr;
  if (contenu == nullptr) return;
  if (AAutorise && AListe.AvecOption(cSelecAvecCheck) &&
      (!AListe.AvecOption(cSelecSelectionCellule) || AColonne == -1)) {
    if (EstParentPropageant(numero)) {
      // The content sets the descendants itself and refuses the list's own change of the row.
      AAutorise = CocherEnfants(AListe, numero, EtatCibleGroupe(AListe, numero), 1);
    } else {
      // A checked child is about to change under a parent that carries a check of its own. That
      // check would no longer hold for all the children, so it is removed first. A derived parent
      // needs nothing, as its state is recomputed.
      const uint32_t parent = FTable->GetNumeroParentContenu(contenu);
      if (parent != 0 && FTable->Table().Contenu(parent) != nullptr && !EstCumulAvecCoches(parent) &&
          EstParentPropageant(parent) && EtatEffectif(AListe, parent) == cEtatCoche &&
          EtatEffectif(AListe, numero) == cEtatCoche)
        AppliquerCocheArticle(AListe, parent, 0, 0);
    }
  }
  TContenuSelec::ControlerSelection(AListe, ALigne, AColonne, AAutorise);
}

// Any state other than cEtatDecoche, mixed ones included, is applied as a check.
template <class T>
void TContenuSelecAff<T>::AppliquerEtatCoche(TListeSelec& AListe, TypeEtatCoche AEtat, const TypeLignesSelec& ALignes) {
  const int32_t mode = AEtat == cEtatDecoche ? 0 : 1;
  for (const int32_t ligne : ALignes) {
    const uint32_t numero = FTable->NumeroArticleDeLigne(ligne);
    if (numero != 0 && EstParentPropageant(numero)) {
      // A folded parent spreads to its children here. An expanded one is left as it is, so only
      // the other rows named in ALignes change.
      if (!FTable->EstDeployeArticle(numero) && !EstCocheLectureSeule(ligne)) CocherEnfants(AListe, numero, mode, 1);
    } else if (EstSelectionnable(AListe, ligne, -1)) {
      AListe.ModifierCoche(ligne, mode, 0, true);
    }
    ApresChangementCoche(AListe);
  }
}

// Any change of a row's check, on or off, unchecks the records under it.
template <class T>
void TContenuSelecAff<T>::SurChangementCoche(TListeSelec& AListe, int32_t ALigne) {
  TContenuSelec::SurChangementCoche(AListe, ALigne);
  const uint32_t numero = FTable->NumeroArticleDeLigne(ALigne);
  if (numero == 0) return;
  for (const uint32_t fils : FTable->GetListeFils(numero, false)) AppliquerCocheArticle(AListe, fils, 0, 0);
}

template <class T>
bool TContenuSelecAff<T>::GetLignesCocheGenerale(TListeSelec& AListe, TypeEtatCoche AEtatCourant,
                                                 TypeLignesSelec& ALignes) {
  // A checked box unchecks, an unchecked one restores the natural states, a mixed one checks
  // everything.
  int32_t mode = AEtatCourant == cEtatCoche || AEtatCourant == cEtatPseudoCoche ? 0
                 : AEtatCourant == cEtatDecoche                                 ? 2
                                                                                : 1;
  std::vector<uint32_t> articles = ArticlesCandidats(AListe);
  // Steps that would be pointless are replaced. From a mixed box with all records naturally
  // checked, the click unchecks. From an unchecked box with all records naturally unchecked,
  // restoring would show no change, so it checks. With both kinds of record the box goes through
  // checked, unchecked, natural mix, then checked again.
  if (AEtatCourant == cEtatMixte || mode == 2) {
    TypeEtatsCoche naturels;
    for (const uint32_t numero : articles) naturels.Inclure(EtatNaturel(AListe, numero));
    if (AEtatCourant == cEtatMixte && naturels == TypeEtatsCoche{cEtatCoche}) mode = 0;
    if (mode == 2 && naturels == TypeEtatsCoche{cEtatDecoche}) mode = 1;
  }
  // The articles go in as candidates and, for modes 0 and 1, come out as the records to show
  // checked, so the rows must be computed after this call.
  const bool resultat = AppliquerCocheGenerale(AListe, mode, articles);
  ALignes = FTable->LignesDeNumerosArticles(articles);
  return resultat;
}

// Changes the sets directly instead of going through AppliquerCocheArticle for each candidate.
// Returns true when AArticles holds the records the list has to show checked, and false when the
// list has been refreshed here instead.
template <class T>
bool TContenuSelecAff<T>::AppliquerCocheGenerale(TListeSelec& AListe, int32_t AMode, std::vector<uint32_t>& AArticles) {
  TXiTableAffListeSelec<T>& table = FTable->Table();
  TypeEnsemble<uint32_t> candidats{std::span<const uint32_t>(AArticles)};
  if (AMode == 0) {
    // Old unchecked marks are cleared first; the loop then marks again only the records that are
    // naturally checked and may be chosen, as the others need no mark. Parents that spread and
    // groups get none.
    FArticlesDecoches.EnleverEnsemble(candidats);
    std::vector<uint32_t> decoches, gardes;
    for (const uint32_t numero : candidats.Elements()) {
      const bool parent = EstParentPropageant(numero);
      const bool groupe = EstCumulAvecCoches(numero);
      if (parent && !groupe) gardes.push_back(numero);
      if (parent || groupe) continue;
      const T* contenu = table.Contenu(numero);
      if (contenu != nullptr && EtatNaturel(AListe, numero) != cEtatDecoche &&
          ArticleSelectionnable(AListe, numero, *contenu, -1))
        decoches.push_back(numero);
    }
    FArticlesDecoches.Union(FArticlesDecoches, TypeEnsemble<uint32_t>(std::span<const uint32_t>(decoches)));
    TypeEnsemble<uint32_t> retires = candidats;
    retires.EnleverTableau(std::span<const uint32_t>(gardes));
    FArticlesSelectionnes.EnleverEnsemble(retires);
    // What stays checked is the choice outside the candidates. With {2, 5, 9} chosen and {2, 5} as
    // candidates, the list receives 9.
    TypeEnsemble<uint32_t> reste = FArticlesSelectionnes;
    reste.EnleverEnsemble(candidats);
    AArticles = Elements(reste);
    return true;
  }
  if (AMode == 2) {
    // Dropping the candidates from both sets is enough to bring back their natural states. The
    // saved references are emptied entirely, not just for the candidates.
    FArticlesSelectionnes.EnleverEnsemble(candidats);
    FArticlesDecoches.EnleverEnsemble(candidats);
    FRefsSelectionnees.clear();
    FRefsDecochees.clear();
    AListe.Actualiser(true);
    return false;
  }
  std::vector<uint32_t> coches;
  // Records already chosen are kept in the result from the start, since they are taken out of the
  // candidates below. Each must still be in the table, because its content is dereferenced without
  // a test.
  for (const uint32_t numero : FArticlesSelectionnes.Elements())
    if (ParticipeCocheGenerale(*table.Contenu(numero))) coches.push_back(numero);
  std::vector<uint32_t> ajoutes, parents, groupes;
  for (const uint32_t numero : candidats.Elements()) {
    if (!EstParentPropageant(numero)) continue;
    // Children are added even when their parent is folded. Groups with a derived check are then
    // taken out of the candidates, while the other parents stay and are remembered in enParents.
    for (const uint32_t fils : FTable->GetListeFils(numero, false))
      if (FTable->ContenuVisible(*table.Contenu(fils))) ajoutes.push_back(fils);
    (EstCumulAvecCoches(numero) ? groupes : parents).push_back(numero);
  }
  candidats.AjouterTableau(std::span<const uint32_t>(ajoutes));
  candidats.EnleverTableau(std::span<const uint32_t>(groupes));
  const TypeEnsemble<uint32_t> enParents{std::span<const uint32_t>(parents)};
  candidats.EnleverEnsemble(FArticlesSelectionnes);
  FArticlesDecoches.EnleverEnsemble(candidats);
  // In the table's sort order: of two incompatible records, the one shown last stays checked.
  const std::vector<uint32_t> ordre = FTable->FOrdreTri->TrierNumeros(Elements(candidats), false);
  for (const uint32_t numero : ordre) {
    const T& contenu = *table.Contenu(numero);
    if (!ArticleSelectionnable(AListe, numero, contenu, -1) || !ParticipeCocheGenerale(contenu)) continue;
    // Run before the record is added, so it can undo earlier turns of this loop. If 3 and 8 are
    // incompatible and come in that order, 3 is chosen, then 8 removes it, and the final filter
    // leaves only 8 of the two in coches.
    DecocherIncompatibles(AListe, numero, 1);
    // A parent is reported to the list through coches but is not stored as a choice here.
    if (!enParents.Contient(numero)) FArticlesSelectionnes.Ajouter(numero);
    coches.push_back(numero);
    ApresChangementCoche(AListe);
  }
  // Only the articles that end checked: one unchecked by a later incompatible one would be checked
  // again by the list.
  std::erase_if(coches, [&](uint32_t ANumero) {
    return FArticlesDecoches.Contient(ANumero) ||
           !(FArticlesSelectionnes.Contient(ANumero) || enParents.Contient(ANumero) ||
             FArticlesCochesParDefaut.Contient(ANumero));
  });
  AArticles = std::move(coches);
  return true;
}

// ---------------------------------------------------------------------------
// Editing and creation

template <class T>
bool TContenuSelecAff<T>::EditerCellule(TListeSelec& AListe, TypeModeEditionSelec AMode, int32_t AColonne,
                                        int32_t& ALigne) {
  const int32_t avant = ALigne;
  // Table updates are held back while the editor runs; the handler below lifts the block before
  // passing an exception on.
  FTable->FMiseAJourBloquee = true;
  T contenu{};
  uint32_t numero = 0;
  try {
    numero = FEditeur->OnEdit(AListe, AMode, AColonne, ALigne, contenu);
  } catch (...) {
    FTable->FMiseAJourBloquee = false;
    throw;
  }
  // The block stays only when a record was edited and the editor moved to another existing row.
  // With 10 rows, going from 3 to 4 keeps it, while going from 9 to 10 lifts it.
  if (numero == 0 || ALigne == avant || ALigne >= GetNombreLignes(AListe)) FTable->FMiseAJourBloquee = false;
  if (numero == 0) {
    FTable->Actualiser();
    return false;
  }
  if (AMode == cEditSelecCellule) CalculerColonnesTri(AListe, numero, contenu);
  ApresModificationArticle(numero, contenu);
  FTable->FArticlesModifies.Ajouter(numero);
  // In a plain selection the edited record joins the choice. If it has left the table or the
  // filter now refuses it, the whole selection is emptied.
  if (!AListe.AvecOption(cSelecAvecCheck)) {
    const T* stocke = FTable->Table().Contenu(numero);
    if (stocke == nullptr || !ArticleSelectionnable(AListe, numero, *stocke, -1))
      FArticlesSelectionnes.Vider();
    else
      FArticlesSelectionnes.Ajouter(numero);
  }
  return true;
}

template <class T>
bool TContenuSelecAff<T>::ValiderEditionLigne(TListeSelec& AListe, TypeEtatValidation AEtat, int32_t& ALigne) {
  const uint32_t numero = FEditeur->OnMultiEdit(AListe, AEtat, ALigne);
  // The editor returns only a number, so the content is read back from the table, and only for a
  // confirmed edit. The result depends on the number alone, whatever AEtat is.
  if (numero != 0 && AEtat == cValidationOk) {
    T contenu = FTable->Table().LireArticle(numero);
    CalculerColonnesTri(AListe, numero, contenu);
    FTable->FArticlesModifies.Ajouter(numero);
    ApresModificationArticle(numero, contenu);
  }
  return numero != 0;
}

template <class T>
void TContenuSelecAff<T>::SurCreation(TListeSelec& AListe, TypeEtatValidation AEtat) {
  const uint32_t numero = FEditeur->OnNouveau(AListe, AEtat);
  // In every phase but the opening one, the creation record is reset to a freshly initialised
  // content, after the editor has had its turn.
  if (AEtat != cValidationDebut) {
    FTable->FContenuCreation = T{};
    FTable->Table().InitialiserContenu(FTable->FContenuCreation);
  }
  T contenu{};
  if (numero == 0 || !FTable->Table().EssayerLireArticle(numero, contenu)) return;
  CalculerColonnesTri(AListe, numero, contenu);
  FTable->FArticlesModifies.Ajouter(numero);
  if (!AListe.AvecOption(cSelecAvecCheck)) {
    // The new record replaces the plain selection. With cSelecItererCreation the selection is left
    // empty instead.
    FArticlesSelectionnes.Vider();
    if (!AListe.AvecOption(cSelecItererCreation)) FArticlesSelectionnes.Ajouter(numero);
  }
  ApresModificationArticle(numero, contenu);
}

// ---------------------------------------------------------------------------
// Expanding, grouping buttons, drawing over cells

template <class T>
void TContenuSelecAff<T>::SurDeploiement(TListeSelec& AListe, int32_t ALigne, bool ADeploye) {
  TContenuSelec::SurDeploiement(AListe, ALigne, ADeploye);
  // Without check boxes, chosen records that are no longer visible leave the selection; checks on
  // hidden records are kept. The numbers are collected first so that the set is not changed while
  // it is walked.
  if (!AListe.AvecOption(cSelecAvecCheck)) {
    std::vector<uint32_t> caches;
    for (const uint32_t numero : FArticlesSelectionnes.Elements())
      if (!FTable->ArticleVisible(numero)) caches.push_back(numero);
    FArticlesSelectionnes.EnleverTableau(std::span<const uint32_t>(caches));
  }
  FTable->RecalculerVisibilite();
  // Folding or unfolding shifts the rows, so both sets are converted to row positions again after
  // visibility is recomputed.
  AListe.AppliquerSelection(FTable->LignesDeNumerosArticles(Elements(FArticlesSelectionnes)),
                            FTable->LignesDeNumerosArticles(Elements(FArticlesDecoches)));
}

template <class T>
void TContenuSelecAff<T>::SurClicBoutonCumul(TListeSelec& AListe, int32_t ALigne, TypeBoutonCumul ABouton,
                                             const TRect& ARect) {
  const T* contenu = ContenuDeLigne(ALigne);
  if (contenu == nullptr) return;
  const uint32_t numero = FTable->NumeroArticleDeLigne(ALigne);
  // The handler works on a copy, so if it returns false its changes are discarded and the stored
  // record stays as it was.
  T copie = *contenu;
  if (!SurClicBoutonCumulAff(AListe, numero, copie, ALigne, ABouton, ARect)) return;
  FTable->Table().ModifierArticle(numero, copie);
  ApresModificationArticle(numero, copie);
  AListe.Actualiser(true);
}

template <class T>
String TContenuSelecAff<T>::GetHintBoutonCumul(TListeSelec& AListe, int32_t ALigne, TypeBoutonCumul ABouton) {
  const T* contenu = ContenuDeLigne(ALigne);
  if (contenu == nullptr) return {};
  const T copie = *contenu;
  return GetHintBoutonCumulAff(AListe, FTable->NumeroArticleDeLigne(ALigne), copie, ALigne, ABouton);
}

template <class T>
void TContenuSelecAff<T>::ApresDessinCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne,
                                             const TypeOptionsAffichageCellule& AOptions, TCanvas& ACanvas,
                                             const TRect& ARect) {
  // The editor draws first, and returning true replaces the default drawing. Otherwise the content
  // is computed for this column only, with number 0 for a negative row.
  if (FEditeur->DessinerCellule(AListe, AColonne, ALigne, AOptions, ACanvas, ARect)) return;
  const uint32_t numero = ALigne >= 0 ? FTable->NumeroArticleDeLigne(ALigne) : 0;
  const T contenu = FTable->LireContenuCalcule(numero, {AColonne});
  DessinerCelluleElement(AListe, numero, contenu, AColonne, ALigne, AOptions, ACanvas, ARect);
}

}  // namespace orv
