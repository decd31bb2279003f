// The selection list's changes of rows: in-place edits, pencil edits, creation from the creation
// row, deletion, moves by the arrow buttons, the keys and the quick search. The list changes no
// data itself: each action is asked of the content, then the list reloads and tells its host.
#include <algorithm>
#include <climits>

#include "foundation/text/TypesUtiles.h"
#include "lists/grid/KerbelListe.h"
#include "lists/panel/AscenseursListe.h"
#include "lists/panel/KBSkinListe.h"
#include "lists/selection/ListeSelec.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "ui/forms/KBDragControlKerbel.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {

namespace {

constexpr Word kToucheF2 = 0x71;

bool EstDans(const std::vector<int32_t>& AListe, int32_t AValeur) {
  return std::find(AListe.begin(), AListe.end(), AValeur) != AListe.end();
}

}  // namespace

// ---------------------------------------------------------------------------
// Coordinates and notifications

TypeCoordListeSelec TListeSelec::GetCoordContenu(const TListCoord& ACellule) const {
  // The pair (-1, -1) stands for no cell. It becomes column 0 and a rank equal to the number of
  // rows that are not fixed: 11 grid rows with 1 fixed give rank 10.
  if (ACellule.X == -1 && ACellule.Y == -1)
    return TypeCoordListeSelec::Create(0, FGrille->RowCount() - FGrille->FixedRows());
  return TypeCoordListeSelec::Create(GetColonneContenu(ACellule.X), GetLigneContenu(ACellule.Y));
}

TListCoord TListeSelec::GetCoordGrille(const TypeCoordListeSelec& ACoord) const {
  // Content column -1 is the check column, which a check list shows as grid column 0. Other
  // columns go through the display order.
  const int32_t colonne = ACoord.Colonne == -1 && AvecOption(cSelecAvecCheck) ? 0 : GetColonneListe(ACoord.Colonne);
  return TListCoord{colonne, GetLigneListe(ACoord.Rang)};
}

// The kinds sent from here are 0 for a creation, 1 for an edit, 2 for a deletion and 3 for a move.
// An edit gives its row; a creation passes -1, and deletions and moves pass INT32_MIN because no
// single row describes them.
void TListeSelec::SignalerModification(int32_t AGenre, int32_t ALigne) {
  if (FConteneur != nullptr) FConteneur->SurModificationLigne(*this, AGenre, ALigne);
}

void TListeSelec::SignalerEditionEnCours(bool AEnCours) {
  if (FConteneur != nullptr) FConteneur->SurEditionEnCours(*this, AEnCours);
}

int32_t TListeSelec::PremiereLigneGrille() const {
  // The grid counts both the selected rows and their numbers from 1, the content from 0, hence the
  // subtraction. -1 means that nothing is selected.
  return FGrille->NombreLignesSelectionnees() > 0 ? static_cast<int32_t>(FGrille->LigneSelectionnee(1)) - 1 : -1;
}

// ---------------------------------------------------------------------------
// Permissions

bool TListeSelec::ListeChoixSurRequeteModification(const TListCoord& ACellule) {
  const TypeCoordListeSelec coord = GetCoordContenu(ACellule);
  // A column that is not one of the content's, such as the check column, is accepted without
  // asking; the editable test only makes sense for content columns.
  if (coord.Colonne < 0) return true;
  return EstCelluleEditable(coord.Colonne, coord.Rang);
}

bool TListeSelec::ListeChoixSurRequeteCreation() {
  return !AvecOption(cSelecLectureSeule) && FContenu != nullptr && FContenu->PeutCreer(*this);
}

bool TListeSelec::ListeChoixSurRequeteSuppression() {
  if (AvecOption(cSelecLectureSeule) || FContenu == nullptr) return false;
  // Emptied first so that the reason of an earlier request does not linger: ListeChoixDragTitle
  // also uses this text when the content gives no title.
  FMessageSuppression.clear();
  return FContenu->PeutSupprimer(*this, GetLignesATraiter(), FMessageSuppression);
}

TypeLignesSelec TListeSelec::GetLignesEditablesColonne(int32_t AColonne) {
  TypeLignesSelec lignes;
  // When the list has both a selection and checks, an edit of a real column applies to the rows
  // selected in the grid. Column -1, the checks themselves, and the other lists use
  // GetLignesSelectionnees instead.
  if (AColonne != -1 && FAvecSelectionEtCoche) {
    for (int32_t i = 1; i <= FGrille->NombreLignesSelectionnees(); ++i) {
      const int32_t ligne = static_cast<int32_t>(FGrille->LigneSelectionnee(i)) - 1;
      if (EstCelluleEditable(AColonne, ligne)) lignes.push_back(ligne);
    }
    return lignes;
  }
  for (const int32_t ligne : GetLignesSelectionnees())
    if (EstCelluleEditable(AColonne, ligne)) lignes.push_back(ligne);
  return lignes;
}

// ---------------------------------------------------------------------------
// Editing

void TListeSelec::InvaliderCellule(int32_t AColonne, int32_t ALigne) {
  // Set before the early return on purpose: a cell that is not displayed has no rectangle to
  // repaint, but RedessinerSiNecessaire will still redraw the whole grid afterwards.
  FRedessinEnAttente = true;
  const int32_t ligne = GetLigneListe(ALigne);
  if (GetColonneListe(AColonne) < 0 || ligne < 0 || ligne >= FGrille->RowCount()) return;
  // The cell with the columns merged with it on that row.
  TypeOptionsAffichageCellule options;
  if (FContenu != nullptr) FContenu->GetOptionsAffichageCellule(*this, AColonne, ALigne, options);
  int32_t colonne = AColonne;
  TRect rect = GetRectCelluleContenu(ALigne, AColonne);
  GetRectFusion(ALigne, rect, colonne, options, false);
  FGrille->InvalidateRect(rect);
  // The in-cell controls keep their own painting.
  for (int i = 0; i < FGrille->ControlCount(); ++i) {
    TControl* enfant = FGrille->Controls(i);
    const TRect bords = enfant->BoundsRect();
    // Strict comparisons, so a control that only touches the cell is left alone: with a cell from
    // 100 to 200, a control starting at 200 is not repainted.
    if (bords.Left < rect.Right && rect.Left < bords.Right && bords.Top < rect.Bottom && rect.Top < bords.Bottom)
      enfant->Invalidate();
  }
}

void TListeSelec::RedessinerSiNecessaire() {
  // The request is used up by the first call, so several changed cells cost a single full redraw.
  if (!FRedessinEnAttente) return;
  FRedessinEnAttente = false;
  FGrille->Invalidate();
}

// ALigne goes in as the edited row and comes back as the row the content leaves it on. With
// AFinEdition false the end of the edit is not announced here: ListeChoixSurTerminerEdition does
// it once the grid closes its editor.
bool TListeSelec::EditerCelluleLigne(int32_t& ALigne, int32_t AColonne, const TRect& /*ARect*/, bool AFinEdition) {
  // Tested before the start is announced, so that a refused cell never leaves the host waiting for
  // an end.
  if (FContenu == nullptr || EstLigneNouveau(ALigne) || !EstDans(FColonnesEditables, AColonne)) return false;
  SignalerEditionEnCours(true);
  FTickDernierClic = LireTickCount();
  const int32_t ancienne = ALigne;
  bool ok = false;
  try {
    InvaliderCellule(AColonne, ALigne);
    ok = FContenu->EditerCellule(*this, cEditSelecCellule, AColonne, ALigne);
    if (ok) {
      SignalerModification(1, ancienne);
      // A result one row further down is a request to go on to the next row, not a move, so the
      // selection follows only from two rows down.
      if (ALigne > ancienne + 1) SetSelectionEtDecochees({ALigne}, {});
      if (Showing()) Actualiser(true);
    }
    RedessinerSiNecessaire();
  } catch (const std::exception& e) {
    // The content may take the exception over, and the edit then simply counts as failed. If it
    // declines, the exception goes on to the caller, after the end of the edit has been announced
    // when that is this method's job.
    if (!FContenu->OffrirExceptionEdition(cEditSelecCellule, e)) {
      if (AFinEdition) SignalerEditionEnCours(false);
      throw;
    }
    ok = false;
  }
  if (AFinEdition) SignalerEditionEnCours(false);
  return ok;
}

void TListeSelec::AppliquerProcedureEdition(int32_t AColonneGrille, int32_t ALigneGrille, const TRect& ARect,
                                            TypeToucheDeValidation& ATouche, bool& AContinuer) {
  ATouche = tvAucune;
  AContinuer = false;
  const int32_t colonne = GetColonneContenu(AColonneGrille);
  int32_t ligne = GetLigneContenu(ALigneGrille);
  if (EstLigneNouveau(ligne)) {
    const bool ok = EtapeCreation(colonne, ARect, false);
    // Creation goes on while a column is left to fill. With creation columns 2 and 5, validating 2
    // continues and validating 5 stops, unless the list chains creations, in which case a new one
    // begins.
    AContinuer =
        ok && (AvecOption(cSelecItererCreation) || FColonnesCreation.empty() || FColonnesCreation.back() != colonne);
    // The grid goes on to the next column of the new row only when told which way.
    if (AContinuer) ATouche = tvRetour;
    return;
  }
  // The content may move the edited row: the same column is edited again where the row went,
  // and the next row's edit is left to the grid.
  int32_t ancienne = ligne;
  // Take row 4. If it comes back as 5, the loop ends and the grid goes on to the next row. If it
  // comes back as 9 or as 2, the same column is edited again there, and for 9 the selection moves
  // first. If it comes back as 4, the edit is over. A refused edit leaves the loop wherever the
  // row is.
  do {
    ancienne = ligne;
    const bool ok = EditerCelluleLigne(ligne, colonne, ARect, false);
    AContinuer = ok && ligne == ancienne + 1;
    if (ligne > ancienne + 1) {
      SetSelectionEtDecochees({ligne}, {});
      TraiterSelection(true, true);
      Actualiser(true);
    }
    if (!ok) break;
  } while (ligne > ancienne + 1 || ligne < ancienne);
  if (!EstLigneNouveau(ligne)) AdapterHauteurLigne(ligne, false, false);
  if (FGrille->EditionEnCours()) FValidableParDoubleClic = !(AContinuer || AvecOption(cSelecSansColorierSelection));
  TraiterSelection(true, true);
  if (AContinuer) ATouche = tvRetour;
}

TypeEtatValidation TListeSelec::EditerCellulesLigne(TypeModeEditionSelec AMode, int32_t ALigne,
                                                    const std::vector<int32_t>& AColonnes) {
  // Stays at abort when no column could be edited, so the caller does not take an untouched row
  // for a validated one. Skipped columns leave the state as it is.
  TypeEtatValidation etat = cValidationAbort;
  for (const int32_t c : AColonnes) {
    if (GetIndiceAffichage(c) < 0 || EstLigneNouveau(ALigne) || AvecOption(cSelecLectureSeule) ||
        FContenu->EstLectureSeule(*this, -1, ALigne) || !EstCelluleEditable(c, ALigne))
      continue;
    InvaliderCellule(c, ALigne);
    // The content gets a copy of the row number, so the columns that remain are still edited on
    // ALigne.
    int32_t copie = ALigne;
    const bool ok = FContenu->EditerCellule(*this, AMode, c, copie);
    FGrille->Invalidate();
    // One refused cell ends the row. The cells accepted before it have already been announced to
    // the host one by one.
    if (!ok) {
      etat = cValidationAbort;
      break;
    }
    etat = cValidationOk;
    SignalerModification(1, ALigne);
  }
  return etat;
}

bool TListeSelec::EditerLigne(int32_t& ALigne) {
  // The content hears of a row edit twice: here, where it may refuse it before anything is
  // announced, and at the end with the outcome of the cells.
  if (FContenu == nullptr || !FContenu->ValiderEditionLigne(*this, cValidationDebut, ALigne)) return false;
  SignalerEditionEnCours(true);
  TypeEtatValidation etat = cValidationAbort;
  int32_t avant = ALigne;
  bool ok = false;
  try {
    etat = EditerCellulesLigne(cEditSelecLigne, ALigne, FColonnesEditables);
    // The closing call may change ALigne, so the row the host knows is kept for the notification.
    avant = ALigne;
    ok = FContenu->ValiderEditionLigne(*this, etat, ALigne);
  } catch (...) {
    // The content hears that the edit was abandoned; the fault goes on to the caller.
    FContenu->ValiderEditionLigne(*this, cValidationAbort, ALigne);
    SignalerEditionEnCours(false);
    throw;
  }
  if (ok && etat == cValidationOk) SignalerModification(1, avant);
  SignalerEditionEnCours(false);
  return ok;
}

void TListeSelec::BoutonCrayonClick() {
  if (FGrille->EditionEnCours() || FContenu == nullptr) return;
  // Read once before the loop, because the reloads inside it could change the selection while the
  // rows are being walked.
  const TypeLignesSelec lignes = GetLignesATraiter();
  if (lignes.empty()) return;
  size_t i = 0;
  int32_t ligne = lignes[0];
  try {
    for (;;) {
      const int32_t ancienne = ligne;
      if (!EditerLigne(ligne)) break;
      // The edit may have led to the list being hidden; there is then nothing to reload and no
      // next row to offer.
      if (!Showing()) break;
      Actualiser(true);
      // With a single row, or in a check list, the content leads: the loop goes on as long as the
      // validation returns another row, so row 4 coming back as 5 has 5 edited next. Otherwise the
      // selected rows are taken in turn, for instance 2, 5 then 7.
      if (lignes.size() == 1 || AvecOption(cSelecAvecCheck)) {
        if (ligne == ancienne) break;
      } else if (i + 1 < lignes.size()) {
        ligne = lignes[++i];
      } else {
        break;
      }
    }
  } catch (...) {
    FGrille->Invalidate();
    throw;
  }
}

bool TListeSelec::EtapeCreation(int32_t AColonne, const TRect& /*ARect*/, bool AFinEdition) {
  // The creation row cannot be filled while an existing row is being edited.
  if (FGrille->EditionEnCours() && !EstLigneNouveau(GetLigneContenu(FGrille->CelluleEditee().Y))) return false;
  if (FContenu == nullptr) return false;
  SignalerEditionEnCours(true);
  // Called once per column, with FEtatCreation carrying the progress from one call to the next.
  // With creation columns 1 and 3, column 1 starts the creation and leaves it pending, and column
  // 3 completes it. Any state other than pending starts afresh.
  if (FEtatCreation != cValidationEnAttente) FEtatCreation = cValidationDebut;
  FContenu->SurCreation(*this, FEtatCreation);
  bool resultat = false;
  if (EstDans(FColonnesCreation, AColonne)) {
    // The row does not exist yet, so the content is given -1.
    int32_t ligne = -1;
    bool edite = false;
    try {
      edite = FContenu->EditerCellule(*this, cEditSelecNouveau, AColonne, ligne);
    } catch (...) {
      FContenu->SurCreation(*this, FEtatCreation);
      if (AFinEdition) SignalerEditionEnCours(false);
      throw;
    }
    FEtatCreation = !edite                                 ? cValidationAbort
                    : FColonnesCreation.back() == AColonne ? cValidationOk
                                                           : cValidationEnAttente;
    resultat = FEtatCreation != cValidationAbort;
  } else {
    // A column that takes no part in the creation abandons it, even when earlier columns were
    // already filled.
    FEtatCreation = cValidationAbort;
  }
  try {
    // The content learns the outcome before the reload, which can then show the row it has
    // created.
    FContenu->SurCreation(*this, FEtatCreation);
    if (FEtatCreation == cValidationOk) {
      resultat = true;
      Actualiser(true);
      SignalerModification(0, -1);
      FEtatCreation = cValidationDebut;
    }
  } catch (const std::exception& e) {
    if (!FContenu->OffrirExceptionEdition(cEditSelecNouveau, e)) {
      if (AFinEdition) SignalerEditionEnCours(false);
      throw;
    }
    // The state may still say that the creation succeeded; this does no harm, since the next step
    // restarts from any state that is not pending.
    resultat = false;
  }
  if (AFinEdition) SignalerEditionEnCours(false);
  return resultat;
}

void TListeSelec::ListeChoixSurTerminerEdition() {
  // Closes the edit that AppliquerProcedureEdition left open by passing false for AFinEdition.
  SignalerEditionEnCours(false);
  FListeChoix->MontrerSelection();
}

// ---------------------------------------------------------------------------
// Deletion

void TListeSelec::SupprimerSelection() {
  if (FContenu == nullptr) return;
  const TypeLignesSelec lignes = GetLignesATraiter();
  String message;
  try {
    // A refusal is explained by the content itself. An empty list of rows or a declined
    // confirmation changes nothing, and neither the reload nor the deletion notice takes place.
    if (!FContenu->PeutSupprimer(*this, lignes, message)) {
      FContenu->SignalerSuppressionImpossible(*this, lignes);
    } else if (!lignes.empty() && FContenu->ConfirmerSuppression(*this, lignes)) {
      FContenu->Supprimer(*this, lignes);
      SignalerModification(2, INT32_MIN);
      // The selected rows may be gone or hold other data after the deletion, so the selection is
      // emptied and handled as a change of selection before the reload.
      if (FAvecSelectionEtCoche && FGrille->NombreLignesSelectionnees() > 0) {
        FListeChoix->DeselectionnerTout();
        ListeChoixSurSelection();
      }
      Actualiser(true);
    }
  } catch (const std::exception& e) {
    if (FContenu->OffrirExceptionEdition(cEditSelecSuppression, e)) return;
    throw;
  }
  SignalerEditionEnCours(false);
}

void TListeSelec::BoutonPoubelleClick() {
  if (!AvecOption(cSelecLectureSeule)) SupprimerSelection();
}

void TListeSelec::ListeChoixSurSuppression() {
  if (!AvecOption(cSelecLectureSeule)) SupprimerSelection();
}

// ---------------------------------------------------------------------------
// Moves

void TListeSelec::EtatBoutonsFleches(bool& ABas, bool& AHaut) {
  ABas = false;
  AHaut = false;
  // The arrows move one row at a time, so both stay disabled unless exactly one row is selected.
  if (FColonnesAffichees.empty() || FContenu == nullptr || !AvecOption(cSelecAvecBoutonsFleches) ||
      FGrille->NombreLignesSelectionnees() != 1)
    return;
  const int32_t c0 = FColonnesAffichees.front();
  const int32_t s = PremiereLigneGrille();
  int32_t precedente = -1, suivante = -1;
  // The neighbours are asked of the content, since the row to exchange with need not be the one
  // just above or below; -1 means there is none on that side.
  FContenu->GetLignesVoisines(*this, s, precedente, suivante);
  // No moves are offered while the quick search is shown.
  const bool recherche = FListeChoix->RechercheVisible();
  const auto origine = TypeCoordListeSelec::Create(c0, s);
  ABas = !recherche && s < FNombreLignes - 1 && suivante != -1 &&
         FContenu->PeutDeplacer(*this, origine, TypeCoordListeSelec::Create(c0, suivante), false);
  AHaut = !recherche && s > 0 && precedente != -1 &&
          FContenu->PeutDeplacer(*this, origine, TypeCoordListeSelec::Create(c0, precedente), false);
}

void TListeSelec::BoutonFlecheClick(int32_t ASens) {
  if (FColonnesAffichees.empty() || FContenu == nullptr) return;
  const int32_t c0 = FColonnesAffichees.front();
  const int32_t s = PremiereLigneGrille();
  int32_t precedente = -1, suivante = -1;
  FContenu->GetLignesVoisines(*this, s, precedente, suivante);
  // Zero counts as up, like the negative values.
  const auto destination = TypeCoordListeSelec::Create(c0, ASens <= 0 ? precedente : suivante);
  const int32_t r = FContenu->Deplacer(*this, TypeCoordListeSelec::Create(c0, s), destination);
  if (r >= 0) {
    // The user's pending changes are kept by row number, so they are exchanged along with the
    // rows. Moving row 3 to 4 swaps the changes of 3 and 4, and the grid, which counts from 1,
    // selects its row 5.
    FChangements.Echanger(s, r);
    FGrille->SetLignesSelectionnees({r + 1});
  }
  Actualiser(true);
  SignalerModification(3, INT32_MIN);
}

// ---------------------------------------------------------------------------
// Keys and quick search

void TListeSelec::ListeChoixKeyDown(uint16_t& AKey, TShiftState AShift) {
  if (AKey == VK_DELETE && AvecOption(cSelecSupprSansInfoFantome) && !AvecOption(cSelecLectureSeule)) {
    SupprimerSelection();
  } else if (AKey == kToucheF2 && AvecOption(cSelecEditableCrayon)) {
    BoutonCrayonClick();
  }
  // The content gets the key after the list has acted on it, including one that has just started a
  // deletion or an edit.
  if (FContenu != nullptr) FContenu->SurToucheEnfoncee(*this, AKey, AShift);
}

int32_t TListeSelec::RechercherTexte(StringView ATexte) {
  return FContenu != nullptr ? FContenu->RechercherTexte(*this, ATexte) : -1;
}

// An ordered search returns the first row whose text is not before the one typed; it needs a
// column sorted in ascending order. Among Anne, Bruno and David, "c" gives row 2. An unordered
// search wants a row that begins with the text: "br" gives row 1 and "c" gives -1.
int32_t TListeSelec::ChercherLigne(StringView ATexte, bool AOrdonnee, int32_t APremiere, int32_t AColonne,
                                   const std::function<bool(int32_t ALigne)>& AFiltre) {
  if (FContenu == nullptr) return -1;
  for (int32_t r = std::max(0, APremiere); r < FNombreLignes; ++r) {
    if (AFiltre && !AFiltre(r)) continue;
    const String t = FContenu->GetTexteRecherche(*this, AColonne, r);
    int32_t comparaison = 0;
    if (AOrdonnee) {
      ComparerTextesSansCasse(ATexte, t, comparaison);
      if (comparaison <= 0) return r;
    } else if (t.size() >= ATexte.size()) {
      ComparerTextesSansCasse(ATexte, StringView(t).substr(0, ATexte.size()), comparaison);
      if (comparaison == 0) return r;
    }
  }
  if (!AOrdonnee) return -1;
  // In an ordered list a text beyond the last one still leads somewhere: to the last row the
  // filter accepts, even if it lies before APremiere.
  for (int32_t r = FNombreLignes - 1; r >= 0; --r)
    if (!AFiltre || AFiltre(r)) return r;
  return -1;
}

int32_t TListeSelec::ListeChoixSurParseur(StringView ATexte) {
  if (AvecOption(cSelecSansParseur) || FNombreLignes <= 0 || ATexte.empty() || FContenu == nullptr) return -1;
  int32_t r = RechercherTexte(ATexte);
  // With -2 the content leaves the search to the list; other results are taken as its answer.
  if (r == -2) {
    // The column set for the search comes first, then the sorted column, then the first one
    // displayed, and 0 when none is displayed.
    const int32_t colonne = FRechercheColonne >= 0       ? FRechercheColonne
                            : EstTriee()                 ? FColonneTri1
                            : FColonnesAffichees.empty() ? 0
                                                         : FColonnesAffichees.front();
    r = ChercherLigne(ATexte, FRechercheOrdonnee, FRechercheLigneDebut, colonne,
                      [this](int32_t ALigne) { return FContenu->EstLigneRecherchable(*this, ALigne); });
  }
  if (r < 0) return r;
  // Outside check lists the grid expects a row counted from 1, so content row 0 is returned as 1.
  // In a check list the content is told of the row found and the number is returned unchanged.
  if (!AvecOption(cSelecAvecCheck)) return r + 1;
  FContenu->SurLigneTrouvee(*this, r);
  return r;
}

// ---------------------------------------------------------------------------
// Buttons

void TListeSelec::MettreAJourBoutons() {
  // The rows acted on are read once, and only for a button that follows them.
  TypeLignesSelec lignes;
  bool lues = false;
  const auto lignesATraiter = [&]() -> const TypeLignesSelec& {
    if (!lues) lignes = GetLignesATraiter();
    lues = true;
    return lignes;
  };
  if (AvecOption(cSelecSupprPoubelle)) {
    if (TKBSkinListeBoutonImage* poubelle = FListeChoix->AscenseurV().BoutonInterneExistant(bPoubelle))
      if (poubelle->Visible()) poubelle->SetEnabled(!lignesATraiter().empty());
  }
  if (AvecOption(cSelecEditableCrayon)) {
    if (TKBSkinListeBoutonImage* crayon = FListeChoix->AscenseurV().BoutonInterneExistant(bCrayon)) {
      // Called for its effect: it fills the list of rows that the loop below goes through, unless
      // the bin button has already done so.
      lignesATraiter();
      bool actif = false;
      for (const int32_t ligne : lignes) {
        // One editable cell in one of the rows is enough to enable the pencil; without rows it
        // stays disabled.
        for (const int32_t c : FColonnesAffichees) actif = actif || EstCelluleEditable(c, ligne);
        if (actif) break;
      }
      crayon->SetEnabled(actif);
    }
  }
  // The sort box never runs past the grid's right edge: with a grid 300 wide, a box at 220 and a
  // list needing 150, it gets 80.
  if (FGrille->Width() > FComboBoxTri->Left() && FComboBoxTri->Items().Count() > 0)
    FComboBoxTri->SetWidth(std::min(FGrille->Width() - FComboBoxTri->Left(), FComboBoxTri->CalculerLargeurListe()));
}

}  // namespace orv

namespace orv {

// ---------------------------------------------------------------------------
// Dragging rows

namespace {

constexpr StringView kTitreGlisserDefaut = u"Sélection";

}  // namespace

bool TListeSelec::ListeChoixDragCreate(const TListCoord& AOrigine, int32_t AValeurGlisser) {
  if (FContenu == nullptr) return false;
  // With both options the drag is a reordering by the list itself, so it starts without asking the
  // content and is announced as an edit.
  if (AvecOption(cSelecDropAvecInfoFantome) && AvecOption(cSelecAvecBoutonsFleches)) {
    SignalerEditionEnCours(true);
    return true;
  }
  return FContenu->PeutCommencerGlisser(*this, AValeurGlisser, GetCoordContenu(AOrigine));
}

void TListeSelec::ListeChoixDragInfos(TDragControlKerbel& AInfos, TDragState AEtat, const TListCoord& AOrigine,
                                      const TListCoord& ADestination) {
  if (FContenu == nullptr) return;
  const TypeCoordListeSelec origine = GetCoordContenu(AOrigine);
  const TypeCoordListeSelec destination = GetCoordContenu(ADestination);
  AInfos.SetAcceptDrag(FContenu->PeutDeplacer(*this, origine, destination, true));
  if (AvecOption(cSelecDropAvecInfoFantome) && AvecOption(cSelecAvecBoutonsFleches)) {
    AInfos.SetLookDragAction(dlaChangerPosition);
    // The line is drawn on the side where the row will land: above the target when moving up,
    // below it when moving down.
    AInfos.OverlayLine = destination.Rang < origine.Rang ? TDragControlKerbel::dlpTop : TDragControlKerbel::dlpBottom;
  }
  // Called last, so that the content can still change what the list has just set.
  FContenu->SurInfosGlisser(*this, &AInfos, AEtat, origine, destination);
}

void TListeSelec::ListeChoixOnDropInfos(TDragObject* AInfos, TDropTargetInfo ACible, const TListCoord& AOrigine,
                                        const TListCoord& ADestination) {
  if (FContenu == nullptr) return;
  const TypeCoordListeSelec origine = GetCoordContenu(AOrigine);
  const TypeCoordListeSelec destination = GetCoordContenu(ADestination);
  // Asked again at the drop itself, for the cell where the row is really released.
  if (ACible == dtiExchangePos && FContenu->PeutDeplacer(*this, origine, destination, true)) {
    const int32_t r = FContenu->Deplacer(*this, origine, destination);
    if (r >= 0) {
      FChangements.Echanger(origine.Rang, r);
      FGrille->SetLignesSelectionnees({r + 1});
    }
    SignalerEditionEnCours(false);
    Actualiser(true);
    SignalerModification(3, INT32_MIN);
  }
  // The content hears of the drop whatever its kind, after any move and reload; the coordinates
  // are still those from before the move.
  FContenu->SurDeposer(*this, AInfos, ACible, origine, destination);
}

String TListeSelec::ListeChoixDragTitle(int32_t AColonne, int32_t ALigne) {
  String titre =
      FContenu != nullptr ? FContenu->GetTitreGlisser(*this, GetCoordContenu(TListCoord{AColonne, ALigne})) : String();
  // The content's title comes first, then the message left by the last deletion request, then the
  // default.
  if (titre.empty()) titre = FMessageSuppression;
  if (titre.empty()) titre = String(kTitreGlisserDefaut);
  return titre;
}

}  // namespace orv
