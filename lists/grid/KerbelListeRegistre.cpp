// The grid's column registry: every column by creation (owning, numbered
// from 1), in the user's order and as displayed. The operations here keep
// the three tables consistent (the displayed columns in the user's order,
// the column count the number displayed, the numbers the creation
// positions) and answer the look-ups by name, number and position. Also the
// spreadsheet cell names, the majority cell kind, the default step after an
// edit and the end of the type-ahead.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>

#include "foundation/logging/TraceSimple.h"
#include "lists/grid/KerbelListe.h"

namespace orv {

namespace {

// The panel shows its fixed right columns itself: the grid never displays them.
bool Affichable(const TAbstractInfoColonne& AColonne) { return AColonne.Autorisee && AColonne.FCadran != cRight; }

}  // namespace

// ---------------------------------------------------------------------------
// Registration and order

int32_t TKerbelListe::AjouterColonne(std::unique_ptr<TAbstractInfoColonne> AColonne) {
  // The creation table takes ownership here; the pointer it returns is what the two other tables
  // share without owning it.
  TAbstractInfoColonne* colonne = FColonnesOrdreCreation.Ajouter(std::move(AColonne));
  // Taken after the addition, so the first column gets 1 and the number equals the rank in the
  // creation table.
  colonne->Numero = FColonnesOrdreCreation.Count();
  colonne->SetListe(this);
  // A width read back from the saved settings wins over the default one for the current screen
  // resolution.
  if (!colonne->FLargeurLuePersistance) colonne->Largeur = colonne->GetLargeurDefaultAuDPI();
  FColonnesOrdonnees.Ajouter(colonne);
  FColonnesAffichees.Ajouter(colonne);
  // The new column's number becomes the last step of the edit order. AjouterColonneFixeDroite adds
  // no step.
  FOrdreEditionCreation.push_back(FColonnesOrdreCreation.Count());
  AppliquerColonnes();
  return FColonnesOrdreCreation.Count();
}

// The column is registered and ordered but not put among the displayed ones, so neither the column
// count nor the widths change. The reference returned belongs to the registry and ends with the
// column's removal.
TAbstractInfoColonne& TKerbelListe::AjouterColonneFixeDroite(std::unique_ptr<TAbstractInfoColonne> AColonne) {
  TAbstractInfoColonne* colonne = FColonnesOrdreCreation.Ajouter(std::move(AColonne));
  colonne->Numero = FColonnesOrdreCreation.Count();
  colonne->FCadran = cRight;
  colonne->SetListe(this);
  if (!colonne->FLargeurLuePersistance) colonne->Largeur = colonne->GetLargeurDefaultAuDPI();
  FColonnesOrdonnees.Ajouter(colonne);
  return *colonne;
}

// Everything that holds the column or its name lets go of it first, and only then is it destroyed.
// An unknown number returns false and changes nothing.
bool TKerbelListe::SupprimerColonne(int32_t ANumero) {
  TAbstractInfoColonne* colonne = FColonnesOrdreCreation.ColonneParNumero(ANumero);
  if (!colonne) return false;
  // The panel's right column goes before its descriptor.
  if (colonne->FCadran == cRight && FListePanneau) FListePanneau->OublierColonneFixeDroite(*colonne);
  // The groups know their columns by name, so this must be done while the descriptor can still be
  // read.
  for (TGroupeColonne& groupe : FGroupesColonnes) groupe.NomsColonnes.Enlever(colonne->Nom);
  colonne->LibererBoutonsTitre();
  // The last paint's cells point to their column: forgotten before it goes.
  InvaliderMatrice();
  FMetaInfosCellTravail.Invalider();
  // The two tables that do not own the column drop their pointer before the owning one destroys
  // it; colonne must not be used after Supprimer.
  FColonnesOrdonnees.Retirer(colonne);
  FColonnesAffichees.Retirer(colonne);
  FColonnesOrdreCreation.Supprimer(colonne);
  // Closes the gap in the numbers: after the removal of 2 out of 1 to 4, the old 3 becomes 2 and
  // the old 4 becomes 3. A number kept elsewhere from before the call may now mean another column.
  for (int32_t i = 0; i < FColonnesOrdreCreation.Count(); ++i)
    FColonnesOrdreCreation[static_cast<size_t>(i)]->Numero = i + 1;
  // The widths follow the columns that moved left (the count alone would
  // leave each its neighbour's width).
  AppliquerColonnes();
  return true;
}

void TKerbelListe::ViderColonnes() {
  // Same order as for a single removal: title buttons and cached cells first, while the
  // descriptors still exist.
  for (TAbstractInfoColonne* colonne : FColonnesOrdreCreation) colonne->LibererBoutonsTitre();
  InvaliderMatrice();
  FMetaInfosCellTravail.Invalider();
  // The owning table is emptied last, so the other two do not hold pointers to destroyed columns.
  FColonnesAffichees.Vider();
  FColonnesOrdonnees.Vider();
  FColonnesOrdreCreation.Vider();
  FOrdreEditionCreation.clear();
  SetColCount(0);
  Initialiser();
  ViderGroupesColonnes(false);
}

// Brings the grid in line with the displayed table: the count first, since widths are set by
// displayed index, then each column's own width inside one update. To be called after each change
// of that table that can shift columns.
void TKerbelListe::AppliquerColonnes() {
  SetColCount(FColonnesAffichees.Count());
  // Inside an update already under way, the group change is added to the postponed ones without
  // dropping those already noted.
  if (FMiseAJourEnCours) FChangementsDifferes |= kChangementGroupes;
  DansMiseAJour([this] {
    // The smaller of the two counts keeps the index valid on both sides, should the grid's count
    // differ from the table's.
    const int32_t n = std::min(FColCount, FColonnesAffichees.Count());
    for (int32_t i = 0; i < n; ++i) {
      TAbstractInfoColonne* colonne = FColonnesAffichees[static_cast<size_t>(i)];
      // One column's refusal leaves the others their widths; it is traced.
      try {
        SetLargeurColonneAffichee(i, colonne->Largeur);
      } catch (const Exception& e) {
        TTraceSimple::FormatterEtTracer(u"Affichage", u"Liste %s : largeur de la colonne %s non appliquée : %s",
                                        {Name(), colonne->Nom, e.Message()}, 1);
      }
    }
  });
}

// Rebuilds the displayed table in the user's order: with C, A, B ordered and A, C displayed, it
// becomes C, A. The column count and the widths are left alone, so callers follow with
// AppliquerColonnes.
void TKerbelListe::ReordonnerColonnesAffichees() {
  std::vector<TAbstractInfoColonne*> retenues;
  TTableInfoColonneOrdonnee restantes;
  // A working copy of what is displayed, from which each column is struck once found. The
  // displayed table itself is emptied only when the new order is complete.
  for (TAbstractInfoColonne* c : FColonnesAffichees) restantes.Ajouter(c);
  for (TAbstractInfoColonne* c : FColonnesOrdonnees) {
    // Once all the displayed columns are placed, the rest of the order holds only hidden ones.
    if (restantes.empty()) break;
    if (restantes.IndexOf(c) < 0) continue;
    retenues.push_back(c);
    restantes.Retirer(c);
  }
  FColonnesAffichees.Vider();
  // A column that is no longer allowed, or that belongs to the panel's right side, drops out of
  // the display here even if it was in it.
  for (TAbstractInfoColonne* c : retenues)
    if (Affichable(*c)) FColonnesAffichees.Ajouter(c);
}

// The two lists run in parallel, one number and one visibility per position; lists of unequal
// length are refused before anything is touched. A column not named remains in the creation table
// only.
void TKerbelListe::RestaurerOrdreColonnes(const std::vector<int32_t>& ANumeros, const std::vector<bool>& AVisibles) {
  if (ANumeros.size() != AVisibles.size()) return;
  FColonnesOrdonnees.Vider();
  FColonnesAffichees.Vider();
  for (size_t k = 0; k < ANumeros.size(); ++k) {
    // A number serves as a rank here, which works because the creation table keeps the two equal.
    // An unknown number gives null and is passed over.
    TAbstractInfoColonne* colonne = FColonnesOrdreCreation.ColonneParRang(ANumeros[k]);
    // A number named twice by a damaged layout places its column once.
    if (!colonne || FColonnesOrdonnees.IndexOf(colonne) >= 0) continue;
    FColonnesOrdonnees.Ajouter(colonne);
    if (AVisibles[k] && colonne->FCadran != cRight) FColonnesAffichees.Ajouter(colonne);
  }
  SetColCount(FColonnesAffichees.Count());
}

void TKerbelListe::DeplacerColonneNumero(int32_t ANumero, int32_t APosition) {
  if (APosition <= 0) return;
  TAbstractInfoColonne* colonne = FColonnesOrdreCreation.ColonneParRang(ANumero);
  if (!colonne) return;
  // Positions count from 1 and indexes from 0, and a position past the end means the last place:
  // with five columns, position 9 gives min(8, 4), so index 4.
  const int32_t cible = std::min(APosition - 1, FColonnesOrdonnees.Count() - 1);
  const int32_t actuelle = FColonnesOrdonnees.IndexOf(colonne);
  if (actuelle < 0 || actuelle == cible) return;
  FColonnesOrdonnees.Deplacer(actuelle, cible);
  // The move is made in the user's order only; the displayed table is derived from it, then the
  // widths follow their columns.
  ReordonnerColonnesAffichees();
  AppliquerColonnes();
}

void TKerbelListe::DeplacerColonne(StringView ANom, int32_t APosition) {
  // An unknown name gives -1, and the call then does nothing.
  const int32_t numero = NumeroColonne(ANom);
  if (numero > 0) DeplacerColonneNumero(numero, APosition);
}

// Carries a move of displayed columns over to both tables. ADe and AVers count displayed columns
// from 0; indexes out of range leave the tables alone, but the repaint and the notice to the panel
// still take place.
void TKerbelListe::ColonneDeplacee(int32_t ADe, int32_t AVers) {
  const int32_t n = FColonnesAffichees.Count();
  if (ADe >= 0 && ADe < n && AVers >= 0 && AVers < n) {
    TAbstractInfoColonne* colonne = FColonnesAffichees[static_cast<size_t>(ADe)];
    // Both places in the user's order are looked up before either table moves, since a move shifts
    // the indexes. With A, B, C, D ordered and C hidden, moving displayed column 0 to 2 translates
    // to 0 and 3.
    const int32_t de = FColonnesOrdonnees.IndexOf(colonne);
    const int32_t vers = FColonnesOrdonnees.IndexOf(FColonnesAffichees[static_cast<size_t>(AVers)]);
    if (de >= 0 && vers >= 0) {
      FColonnesAffichees.Deplacer(ADe, AVers);
      FColonnesOrdonnees.Deplacer(de, vers);
    }
  }
  Invalidate();
  if (FListePanneau) FListePanneau->GrilleColonneDeplacee(ADe, AVers);
}

void TKerbelListe::LigneDeplacee(int32_t ADe, int32_t AVers) {
  Invalidate();
  if (FListePanneau) FListePanneau->GrilleLigneDeplacee(ADe, AVers);
}

void TKerbelListe::SetOrdreEditionCreation(int32_t ANumero, int32_t AEtape) {
  // Steps count from 1. A step outside the list is ignored, and the number itself is not checked.
  if (AEtape >= 1 && AEtape <= static_cast<int32_t>(FOrdreEditionCreation.size()))
    FOrdreEditionCreation[static_cast<size_t>(AEtape) - 1] = ANumero;
}

// ---------------------------------------------------------------------------
// Look-ups

TAbstractInfoColonne* TKerbelListe::GetInfoColonne(int32_t ANumero) const {
  return FColonnesOrdreCreation.ColonneParRang(ANumero);
}

TAbstractInfoColonne* TKerbelListe::GetInfoColonneAffichee(int32_t ACol) const {
  // Callers pass a grid column counted from 0, the tables take a rank from 1;
  // GetInfoColonneOrdonnee converts in the same way.
  return FColonnesAffichees.ColonneParRang(ACol + 1);
}

TAbstractInfoColonne* TKerbelListe::InfoColonneAfficheeRang(int32_t ARang) const {
  return FColonnesAffichees.ColonneParRang(ARang);
}

TAbstractInfoColonne* TKerbelListe::GetInfoColonneOrdonnee(int32_t AIndex) const {
  return FColonnesOrdonnees.ColonneParRang(AIndex + 1);
}

TAbstractInfoColonne* TKerbelListe::InfoColonneParNom(StringView ANom) const {
  // Searches the user's order, so hidden columns are found too; InfoColonneAfficheeParNom finds
  // only those displayed.
  return FColonnesOrdonnees.ColonneParNom(ANom);
}

TAbstractInfoColonne* TKerbelListe::InfoColonneAfficheeParNom(StringView ANom) const {
  return FColonnesAffichees.ColonneParNom(ANom);
}

int32_t TKerbelListe::IndiceColonne(StringView ANom) const {
  const TAbstractInfoColonne* colonne = FColonnesOrdonnees.ColonneParNom(ANom);
  // Gives the position in the user's order counted from 1, in spite of the 0 that an index may
  // suggest, and -1 for an unknown name.
  return colonne ? FColonnesOrdonnees.IndexOf(colonne) + 1 : -1;
}

int32_t TKerbelListe::NumeroColonne(StringView ANom) const {
  const TAbstractInfoColonne* colonne = InfoColonneParNom(ANom);
  return colonne ? colonne->Numero : -1;
}

int32_t TKerbelListe::NumeroColonneAffichee(int32_t ARang) const {
  const TAbstractInfoColonne* colonne = FColonnesAffichees.ColonneParRang(ARang);
  return colonne ? colonne->Numero : -1;
}

int32_t TKerbelListe::NumeroColonneOrdonnee(int32_t ARang) const {
  const TAbstractInfoColonne* colonne = FColonnesOrdonnees.ColonneParRang(ARang);
  return colonne ? colonne->Numero : -1;
}

int32_t TKerbelListe::RangAffichageColonne(int32_t ANumero) const {
  const TAbstractInfoColonne* colonne = FColonnesOrdreCreation.ColonneParNumero(ANumero);
  // Three answers: the rank from 1 for a displayed column, 0 for one that exists but is hidden
  // (IndexOf gives -1, plus 1), and -1 for an unknown number. A test for "displayed" must
  // therefore be > 0.
  return colonne ? FColonnesAffichees.IndexOf(colonne) + 1 : -1;
}

int32_t TKerbelListe::RangColonne(int32_t ANumero) const {
  const TAbstractInfoColonne* colonne = FColonnesOrdreCreation.ColonneParNumero(ANumero);
  return colonne ? FColonnesOrdonnees.IndexOf(colonne) + 1 : -1;
}

String TKerbelListe::GetNomColonne(int32_t ANumero) const {
  const TAbstractInfoColonne* colonne = FColonnesOrdreCreation.ColonneParNumero(ANumero);
  return colonne ? colonne->Nom : String();
}

String TKerbelListe::GetNomColonneAffichee(int32_t ARang) const {
  const TAbstractInfoColonne* colonne = FColonnesAffichees.ColonneParRang(ARang);
  return colonne ? colonne->Nom : String();
}

bool TKerbelListe::ColonneAfficheeNumero(int32_t ANumero) const {
  return FColonnesAffichees.ColonneParNumero(ANumero) != nullptr;
}

bool TKerbelListe::ColonneAffichee(StringView ANom) const { return FColonnesAffichees.ColonneParNom(ANom) != nullptr; }

// ---------------------------------------------------------------------------
// Widths and visibility by column

int32_t TKerbelListe::GetLargeurColonneNumero(int32_t ANumero) const {
  const TAbstractInfoColonne* colonne = FColonnesOrdreCreation.ColonneParNumero(ANumero);
  // For a number without a descriptor, the number is read as a displayed position: 3 asks the grid
  // for the width of column 2.
  return colonne ? colonne->Largeur : GetLargeurColonneAffichee(ANumero - 1);
}

void TKerbelListe::SetLargeurColonneNumero(int32_t ANumero, int32_t ALargeur) {
  TAbstractInfoColonne* colonne = FColonnesOrdreCreation.ColonneParNumero(ANumero);
  if (!colonne) return;
  // The width is stored even for a hidden column; AppliquerColonnes passes it to the grid when the
  // column is shown.
  colonne->Largeur = ALargeur;
  const int32_t i = FColonnesAffichees.IndexOf(colonne);
  if (i >= 0) SetLargeurColonneAffichee(i, ALargeur);
}

int32_t TKerbelListe::GetLargeurColonne(StringView ANom) const {
  const TAbstractInfoColonne* colonne = InfoColonneParNom(ANom);
  // An unknown name gets the width of the first displayed column.
  return colonne ? colonne->Largeur : GetLargeurColonneAffichee(0);
}

void TKerbelListe::SetLargeurColonne(StringView ANom, int32_t ALargeur) {
  if (const TAbstractInfoColonne* colonne = InfoColonneParNom(ANom)) SetLargeurColonneNumero(colonne->Numero, ALargeur);
}

void TKerbelListe::SetColonneVisibleNumero(int32_t ANumero, bool AVisible) {
  TAbstractInfoColonne* colonne = FColonnesOrdreCreation.ColonneParNumero(ANumero);
  // Does nothing to the tables when the column is already in the state asked for, which spares a
  // needless rebuild.
  if (colonne && (FColonnesAffichees.IndexOf(colonne) >= 0) != AVisible) {
    if (AVisible) {
      if (Affichable(*colonne)) FColonnesAffichees.Ajouter(colonne);
      // The column was added at the end; this puts it at its place in the user's order before the
      // widths are applied.
      ReordonnerColonnesAffichees();
      AppliquerColonnes();
    } else {
      // A column that must always be visible stays, whatever is asked.
      if (!colonne->ToujoursVisible) FColonnesAffichees.Retirer(colonne);
      AppliquerColonnes();
    }
  }
  // Runs for each request to hide, even one that changed nothing.
  if (!AVisible && FListePanneau) FListePanneau->ReplacerCurseursTri();
}

void TKerbelListe::SetColonneVisible(StringView ANom, bool AVisible) {
  if (const TAbstractInfoColonne* colonne = InfoColonneParNom(ANom)) SetColonneVisibleNumero(colonne->Numero, AVisible);
}

// ---------------------------------------------------------------------------
// Spreadsheet names

String TKerbelListe::NomColonneTableur(int32_t ACol) {
  // Letters as a spreadsheet names its columns: after "Z" come "AA".."AZ",
  // "BA"... (bijective base 26).
  if (ACol < 0) return String();
  String nom;
  // Counted in 64 bits, so the largest column index can take the + 1 without overflowing.
  int64_t n = int64_t{ACol} + 1;
  while (n > 0) {
    // There is no zero letter: taking 1 off before each division maps 1..26 to A..Z. Column 25
    // gives "Z", 26 gives "AA", 701 gives "ZZ" and 702 "AAA".
    --n;
    nom.insert(nom.begin(), static_cast<char16_t>(u'A' + n % 26));
    n /= 26;
  }
  return nom;
}

// Data rows count from 1 after the fixed ones: with one fixed row, row 1 is "1" and the fixed row
// itself "0".
String TKerbelListe::NomLigneTableur(int32_t ARow) const { return IntToStr(int64_t{ARow} - FFixedRows + 1); }

String TKerbelListe::NomCellule(int32_t ACol, int32_t ARow) const {
  // With one fixed row, column 27 and row 3 give "AB3".
  return NomColonneTableur(ACol) + NomLigneTableur(ARow);
}

// ---------------------------------------------------------------------------
// Other operations

TypeDrawCell TKerbelListe::TypeCelluleMajoritaire(const std::vector<TypeInfosCell>& ACellules) {
  // Counts the cells by kind and keeps the most frequent. Cells of the default kind and empty text
  // cells do not vote; if none votes, the answer is dwDefault.
  std::map<TypeDrawCell, int32_t> comptes;
  for (const TypeInfosCell& cellule : ACellules) {
    if (cellule.FDrawCell == dwDefault) continue;
    if (cellule.FDrawCell == dwTexte && cellule.FTexte.empty()) continue;
    ++comptes[cellule.FDrawCell];
  }
  TypeDrawCell majoritaire = dwDefault;
  int32_t meilleur = 0;
  // The map runs in ascending order: a tie keeps the lowest kind.
  for (const auto& [genre, compte] : comptes)
    if (compte > meilleur) {
      meilleur = compte;
      majoritaire = genre;
    }
  return majoritaire;
}

TListCoord TKerbelListe::OffsetSuivantParDefaut(TypeToucheDeValidation ATouche) const {
  // In this mode Enter moves to the right instead of down, and the keys other than Enter and Tab
  // do not move at all.
  if (FActionSouris == 4) {
    // A new row is edited from column to column.
    if (ATouche == tvRetour || ATouche == tvTabulationAvant) return TListCoord{1, 0};
    return TListCoord{0, 0};
  }
  // The offset is relative, column first, then row, and is not bounded here: the caller must check
  // that the cell it leads to exists.
  switch (ATouche) {
    case tvRetour:
    case tvFlecheBas:
    case tvPageBas: return TListCoord{0, 1};
    case tvTabulationAvant:
    case tvFin:
    case tvFlecheDroite: return TListCoord{1, 0};
    case tvFlecheHaut:
    case tvPageHaut: return TListCoord{0, -1};
    case tvTabulationArriere:
    case tvDebut:
    case tvFlecheGauche: return TListCoord{-1, 0};
    case tvAucune: break;
  }
  return TListCoord{0, 0};
}

void TKerbelListe::MarquerEditionCellule(const TListCoord& ACellule) {
  // The previous edit is cancelled first, so that the cancelling cannot touch the state set below
  // for the new cell.
  AnnulerEtatEdition();
  ClampInView(ACellule);
  FEditionEnCours = true;
  FCelluleEditee = ACellule;
  Invalidate();
}

// Forgets the last match and the typed text. The state is reset last because the test inside needs
// its old value to tell whether a search was running.
void TKerbelListe::ReinitialiserSaisieRapide() {
  FResultatSaisieRapide = TMatchParse{};
  if (!FTexteRechercheClavier.empty()) {
    FTexteRechercheClavier.clear();
    if (FEtatSaisieRapide != 0) {
      // The timer belongs to the window, so it is stopped only if the window has been created.
      if (HandleAllocated()) ArreterMinuterie(kMinuterieRecherche);
      Invalidate();
    }
  }
  FEtatSaisieRapide = 0;
}

}  // namespace orv
