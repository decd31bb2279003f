/*
 * Supplies the default behaviour of a selection list's content, plus the set-up of the display
 * options for cells and titles. The content defaults work out their answers from the list passed
 * in (its options, its checked, selected and unchecked rows, its search panel) and keep nothing
 * between calls. They reach cell texts, titles and check-box rules through virtual calls, so a
 * derived content that overrides one of those also changes these results. The option records start
 * from a standard state, are then specialised for a total, a group row or HTML, and are finally
 * turned into a draw state.
 */
#include "lists/selection/ContenuSelec.h"

#include <algorithm>

#include "foundation/affichage/GestionMessageSimple.h"
#include "lists/grid/KerbelListe.h"
#include "lists/selection/Chaines_ListeSelec.h"
#include "lists/selection/ListeSelec.h"

namespace orv {

namespace {

// The rows kept while the grid's search panel shows only some of them.
TypeLignesSelec LignesAffichees(TListeSelec& AListe, TypeLignesSelec ALignes) {
  if (!AListe.RechercheAffichee()) return ALignes;
  std::erase_if(ALignes, [&](int32_t ALigne) { return !AListe.LigneAffichee(ALigne); });
  return ALignes;
}

}  // namespace

int32_t TContenuSelec::GetNombreLignes(TListeSelec& AListe) { return AListe.NombreLignes(); }

void TContenuSelec::AppliquerEtatCoche(TListeSelec& AListe, TypeEtatCoche AEtat, const TypeLignesSelec& ALignes) {
  for (const int32_t ligne : ALignes) {
    // EstSelectionnable only seeds the answer; ControlerSelection receives it by reference and has
    // the last word, so the order matters. Column -1 stands for the whole row.
    bool autorise = EstSelectionnable(AListe, ligne, -1);
    ControlerSelection(AListe, ligne, -1, autorise);
    if (autorise) AListe.ModifierCoche(ligne, AEtat == cEtatDecoche ? 0 : 1, 0, true);
  }
}

// Checked means the checked rows equal, element by element, the shown rows that have a check box.
// With boxes on rows 0, 1 and 3, {0, 1, 3} gives checked, {0, 1} mixed and an empty list
// unchecked. The built side is ascending, so LignesCochees must use the same order to match.
TypeEtatCoche TContenuSelec::GetEtatCocheGeneral(TListeSelec& AListe) {
  const TypeLignesSelec cochees = AListe.LignesCochees();
  if (cochees.empty()) return cEtatDecoche;
  TypeLignesSelec avecCoche;
  for (int32_t ligne = 0; ligne < AListe.NombreLignes(); ++ligne)
    if (AvecCoche(ligne)) avecCoche.push_back(ligne);
  return LignesAffichees(AListe, std::move(avecCoche)) == cochees ? cEtatCoche : cEtatMixte;
}

bool TContenuSelec::GetLignesCocheGenerale(TListeSelec& AListe, TypeEtatCoche AEtatCourant, TypeLignesSelec& ALignes) {
  // On False, ALignes is left as the caller passed it.
  if (AListe.AvecOption(cSelecSansCocheGenerale) || !AvecCoche(-1)) return false;
  TypeLignesSelec initiales;
  TypeLignesSelec figees;  // checked at the start and not editable
  for (const auto& [ligne, etat] : AListe.EtatsCochesInitiaux()) {
    if (etat != cEtatCoche) continue;
    initiales.push_back(ligne);
    if (!EstCocheModifiable(ligne)) figees.push_back(ligne);
  }
  const auto editablesPuisFigees = [&]() {
    TypeLignesSelec lignes;
    for (int32_t ligne = 0; ligne < AListe.NombreLignes(); ++ligne)
      if (EstCocheModifiable(ligne)) lignes.push_back(ligne);
    // Frozen rows are not editable, so appending them creates no duplicate, but the result is no
    // longer in ascending order.
    lignes.insert(lignes.end(), figees.begin(), figees.end());
    return lignes;
  };
  // Picks the rows to be checked after a click on the general box. Take rows 0 to 3, with 0 and 2
  // checked at the start and 0 not editable: unchecked gives {0, 2}, checked gives {0}, mixed
  // gives {1, 2, 3, 0}. With no initial checks, unchecked also takes every editable row.
  switch (AEtatCourant) {
    case cEtatDecoche: ALignes = initiales.empty() ? editablesPuisFigees() : initiales; break;
    case cEtatCoche: ALignes = figees; break;
    case cEtatMixte: ALignes = editablesPuisFigees(); break;
    default: break;
  }
  // Filtering comes last, so even frozen rows drop out while the search panel hides them.
  ALignes = LignesAffichees(AListe, std::move(ALignes));
  return true;
}

void TContenuSelec::SurDeploiement(TListeSelec& AListe, int32_t /*ALigne*/, bool ADeploye) {
  if (!ADeploye && AListe.AvecOption(cSelecSelectionCellule)) AListe.OublierCellulesSelectionnees();
}

void TContenuSelec::SignalerSuppressionImpossible(TListeSelec& /*AListe*/, const TypeLignesSelec& /*ALignes*/) {
  AfficherInformation(RS_SelectionNonSupprimable, RS_SuppressionImpossibleListe);
}

bool TContenuSelec::EstValidationParDoubleClic(TListeSelec& AListe) {
  return AListe.LignesSelectionnees().Count() == 1 && AListe.LignesDecochees().Count() == 0;
}

bool TContenuSelec::PeutSupprimer(TListeSelec& AListe, const TypeLignesSelec& /*ALignes*/, String& AMessage) {
  // Cleared first, so a refusal from this default carries no message.
  AMessage.clear();
  return AListe.AvecOption(cSelecSupprPoubelle) || AListe.AvecOption(cSelecSupprAvecInfoFantome) ||
         AListe.AvecOption(cSelecSupprSansInfoFantome);
}

bool TContenuSelec::PeutCommencerGlisser(TListeSelec& AListe, int32_t /*AValeurGlisser*/,
                                         const TypeCoordListeSelec& /*AOrigine*/) {
  return AListe.AvecOption(cSelecSupprAvecInfoFantome);
}

String TContenuSelec::GetHintCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne, bool& AForcer) {
  AForcer = false;
  if (AColonne == -1) return {};
  // Negative rows are titles, so the row number itself serves as the title line.
  if (ALigne < 0) return GetTitreColonne(AListe, AColonne, ALigne);
  return GetTexteCellule(AListe, AColonne, ALigne);
}

int32_t TContenuSelec::GetHauteurLigne(TListeSelec& AListe, int32_t /*ALigne*/) { return AListe.HauteurLigneDefaut(); }

bool TContenuSelec::EstValidable(TListeSelec& AListe, const TypeLignesSelec& /*ASelectionnees*/,
                                 const TypeLignesSelec& /*ADecochees*/) {
  // The arrays received are ignored; the list's own sets decide, and unchecking a row is enough on
  // its own.
  return AListe.LignesSelectionnees().Count() > 0 || AListe.LignesDecochees().Count() > 0;
}

bool TContenuSelec::OffrirExceptionEdition(int32_t AGenre, const std::exception& AException) {
  // An exception outside the project's own hierarchy makes the cast give null, and the hook is not
  // called.
  const auto* propre = dynamic_cast<const Exception*>(&AException);
  return propre != nullptr && GererExceptionEdition(AGenre, *propre);
}

// ---------------------------------------------------------------------------
// Display options

TypeOptionsAffichageCellule TypeOptionsAffichageCellule::Create(TKerbelListe* AListe, int32_t ARang, bool AFixedCell) {
  TypeOptionsAffichageCellule o;
  o.FListe = AListe;
  o.FRang = ARang;
  // Must precede the fixed-cell branch, because it sets FontColor to 0 and would overwrite the
  // undefined colour.
  o.InitStandard();
  // Both bounds on the same row: the merge range starts as that single row.
  o.RowsViewAFusionner[0] = ARang;
  o.RowsViewAFusionner[1] = ARang;
  if (AFixedCell) {
    o.FFixedCell = true;
    o.FontColor = cCouleurPoliceNonDefinie;
  }
  return o;
}

void TypeOptionsAffichageCellule::InitStandard() {
  FTypeCellule = caa_Standard;
  FAfficherEnHtml = false;
  FConserverFondCelluleHtml = true;
  HAlign = taLeftJustify;
  VAlign = taAlignTop;
  FontStyles = TFontStyles{};
  Indentation = 0;
  MargeGauche = 0;
  FontColor = 0;
  FontColorMemeSurSelection = false;
  BrushStyle = bsSolid;
  DecalageDroiteTexte = -1;
}

void TypeOptionsAffichageCellule::InitTotal(TypeTotalStyle ATotalStyle) {
  FTypeCellule = caa_Total;
  HAlign = taRightJustify;
  FTotalStyle = ATotalStyle;
  FontStyles = TFontStyles{fsBold};
  FontColor = cCouleurPoliceNonDefinie;
}

void TypeOptionsAffichageCellule::InitCumul(int32_t ALvl, bool AEditable) {
  FTypeCellule = caa_Cumul;
  // Can only withdraw editing: a cell already read-only stays so even when AEditable is True.
  EstEditable = EstEditable && AEditable;
  HAlign = taLeftJustify;
  FTotalStyle = TypeTotalStyle{};
  FontStyles = TFontStyles{fsBold};
  FontColor = 0;
  FusionLigneEntiere = true;
  // FLevelMax is reset only when the level changes (level 2 gives 3); a repeated call with the
  // same level keeps a maximum set in between.
  if (ALvl != InfosCumul.FLevel) {
    InfosCumul.FLevel = ALvl;
    InfosCumul.FLevelMax = ALvl + 1;
  }
  FFixedCell = false;
}

void TypeOptionsAffichageCellule::AfficherHtml(bool AConserverFondCellule) {
  FAfficherEnHtml = true;
  FConserverFondCelluleHtml = AConserverFondCellule;
  // With False the brush style stays as it was.
  if (AConserverFondCellule) BrushStyle = bsClear;
}

TListZiZDrawState TypeOptionsAffichageCellule::GetState() const {
  TListZiZDrawState etat;
  if (FEstSelectionne) etat.Inclure(gdSelected);
  if (!EstEditable) etat.Inclure(gdNotEditable);
  // The alternation receives the selected and not-editable flags already set, while gdFixed is
  // added afterwards and so is not part of its input. The rank is passed plus one: rank 0 goes in
  // as 1.
  if (AlternerCouleurs && FListe != nullptr) etat = FListe->EtatAlternance(FRang + 1, etat);
  if (FFixedCell) etat.Inclure(gdFixed);
  return etat;
}

void TypeOptionsAffichageTitre::FusionnerCellules(const std::vector<int32_t>& AColonnes, TypeLigneTitre ATopRow,
                                                  TypeLigneTitre ABottomRow) {
  FCelluleFusionnee = true;
  FColsContenuFusion = AColonnes;
  FTopRowFusion = ATopRow;
  FBottomRowFusion = ABottomRow;
}

void TypeOptionsAffichageTitre::AjouterBoutonParametres(StringView AHint, TNotifyEvent AOnClick) {
  TypeBoutonCellule bouton;
  bouton.GenreBouton = GB_Parametre;
  bouton.Hint = String(AHint);
  bouton.OnClick = std::move(AOnClick);
  // Buttons accumulate in call order, with no check for duplicates.
  FBoutonsCellule.push_back(std::move(bouton));
}

void TypeOptionsAffichageTitre::AjouterBoutonPopup(TPopupMenu* APopupMenu, StringView AHint, TNotifyEvent AOnClick) {
  TypeBoutonCellule bouton;
  bouton.GenreBouton = GB_Popup;
  // The menu pointer is stored as given; the menu is neither copied nor freed here.
  bouton.PopupMenu = APopupMenu;
  bouton.Hint = String(AHint);
  bouton.OnClick = std::move(AOnClick);
  FBoutonsCellule.push_back(std::move(bouton));
}

}  // namespace orv
