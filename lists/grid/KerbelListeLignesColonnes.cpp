// The grid's rows and columns as its panel sets and reads them: counts and
// fixed parts, default and individual sizes, options, data rows and the
// scroll origin. Each change ends in a repaint; inside an update bracket the
// width and height changes are only noted, and the bracket's end runs them
// once.
#include <algorithm>
#include <cstdint>

#include "lists/grid/KerbelListe.h"
#include "ui/drawing/Dpi.h"

namespace orv {

// ---------------------------------------------------------------------------
// Counts and fixed parts

void TKerbelListe::SetColCount(int32_t AValeur) {
  if (AValeur == FColCount) return;
  // The old fixed count is kept because the lines below may lower FFixedCols, and the scroll
  // origin is reset at the end only when they did.
  const int32_t fixes = FFixedCols;
  if (AValeur == 0) {
    // A list without columns keeps no fixed one (not -1).
    FFixedCols = 0;
  } else {
    // Zero columns is a valid count, but a negative one becomes a single column. At least one
    // scrolled column stays beside the fixed ones: with 3 fixed columns, a new count of 3 leaves 2
    // fixed and a count of 1 leaves none.
    if (AValeur < 0) AValeur = 1;
    if (FFixedCols >= AValeur) FFixedCols = AValeur - 1;
  }
  SetDimensions(AValeur, FRowCount, true);
  // Fewer fixed columns: the view starts again at the first scrolled one, as
  // SetFixedCols does (the origin would stay past the fixed part, or past the
  // last column).
  if (FFixedCols != fixes) Initialiser();
}

// Unlike the columns, the rows cannot go down to none: zero or a negative count becomes 1.
void TKerbelListe::SetRowCount(int32_t AValeur) {
  if (AValeur == FRowCount) return;
  if (AValeur <= 0) AValeur = 1;
  // The fixed rows are lowered before the grid shrinks, so they do not exceed the new count. They
  // may fill it: with 3 fixed rows, a count of 2 leaves 2 fixed rows and no scrolled one.
  if (AValeur < FFixedRows) SetFixedRows(AValeur);
  SetDimensions(FColCount, AValeur, true);
}

void TKerbelListe::SetFixedCols(int32_t AValeur) {
  if (AValeur == FFixedCols) return;
  // A negative count would place the scrolled part before the first column.
  if (AValeur < 0) throw EInvalidListOperation(RS_IndiceGrilleHorsLimites);
  FFixedCols = AValeur;
  if (FColCount < AValeur) SetColCount(AValeur);
  Initialiser();
  Invalidate();
}

void TKerbelListe::SetFixedRows(int32_t AValeur) {
  if (AValeur == FFixedRows) return;
  if (AValeur < 0) throw EInvalidListOperation(RS_IndiceGrilleHorsLimites);
  FFixedRows = AValeur;
  // The grid grows when it is too short for its fixed rows. FFixedRows is already stored, so
  // SetRowCount finds it no larger than the new count and does not call back here.
  if (FRowCount < AValeur) SetRowCount(AValeur);
  Initialiser();
  Invalidate();
}

void TKerbelListe::SetListLineWidth(int32_t AValeur) {
  if (AValeur == FListLineWidth) return;
  FListLineWidth = AValeur;
  Invalidate();
}

// An unchanged value is not a reason to return early, because the call also drops the individual
// widths. An empty FColWidths stands for columns that all have the default width.
void TKerbelListe::SetDefaultColWidth(int32_t ALargeur) {
  FColWidths.clear();
  FDefaultColWidth = std::max(ALargeur, FDefaultMinColWidth);
  // Inside an update bracket only the flag is raised; FinMiseAJour then synchronises the widths
  // and repaints once for all the changes.
  if (FMiseAJourEnCours) {
    FChangementsDifferes |= kChangementLargeurs;
    return;
  }
  SynchroniserLargeursColonnes();
  Invalidate();
}

void TKerbelListe::SetDefaultMinColWidth(int32_t ALargeur) {
  if (ALargeur == FDefaultMinColWidth) return;
  // The default follows the minimum upwards, so that columns sized from it later do not start
  // below the limit.
  if (FDefaultColWidth < ALargeur) FDefaultColWidth = ALargeur;
  if (FColWidths.empty()) AjusterEtendues(FColWidths, FColCount, FDefaultColWidth);
  FDefaultMinColWidth = ALargeur;
  // The width of column i sits at index i + 1. Widths under the new minimum are raised and the
  // others stay: with a minimum of 40, widths of 30 and 70 become 40 and 70. Lowering the minimum
  // narrows no column.
  for (int32_t i = 0; i < NombreEtendues(FColWidths); ++i) {
    int32_t& largeur = FColWidths[static_cast<size_t>(i) + 1];
    largeur = std::max(largeur, ALargeur);
  }
  SynchroniserLargeursColonnes();
  Invalidate();
}

void TKerbelListe::SetDefaultRowHeight(int32_t AHauteur) {
  FRowHeights.clear();
  FDefaultRowHeight = AHauteur;
  SignalerHauteursModifiees();
}

// The notice about the stored heights goes out at once, even inside an update bracket, while the
// follow-up work and the repaint wait for FinMiseAJour.
void TKerbelListe::SignalerHauteursModifiees() {
  HauteursStockeesModifiees();
  if (FMiseAJourEnCours) {
    FChangementsDifferes |= kChangementHauteurs;
    return;
  }
  HauteursLignesChangees();
  Invalidate();
}

void TKerbelListe::SetCouleurLigneCreation(TColor ACouleur) {
  if (ACouleur == FCouleurLigneCreation) return;
  FCouleurLigneCreation = ACouleur;
  Invalidate();
}

// ---------------------------------------------------------------------------
// Options

void TKerbelListe::SetOptions(TListOptions AOptions) {
  if (AOptions == FOptions) return;
  const bool cellules = AOptions.Contient(goCellSelect);
  // Switching between row and cell selection drops what the former mode had selected. This is done
  // before FOptions is replaced, so the clearing still runs under the old options.
  if (cellules && !FOptions.Contient(goCellSelect)) DeselectionnerTout();
  if (!cellules && FOptions.Contient(goCellSelect)) FSelectionCellules.Vider();
  FOptions = AOptions;
  Invalidate();
}

void TKerbelListe::SetZiZOptions(TZiZOptions AOptions) {
  if (AOptions == FZiZOptions) return;
  // A grid without selection cannot have multiple selection, so the first option removes the
  // second from the set before it is stored.
  if (AOptions.Contient(SansSelection)) AOptions = AOptions - TZiZOptions{AvecMultiSelec};
  // The creation row is the last fixed row: it needs one.
  if (AOptions.Contient(AvecCreation) && !FZiZOptions.Contient(AvecCreation) && FFixedRows == 0) SetFixedRows(1);
  FZiZOptions = AOptions;
}

// ---------------------------------------------------------------------------
// Data rows

void TKerbelListe::SetNombreLignesDonnees(int32_t ANombre, bool AMontrer) {
  // The caller counts data rows only and the fixed rows are added here: 100 data rows under 2
  // fixed ones make a grid of 102 rows.
  SetDimensions(FColCount, ANombre + FFixedRows, AMontrer);
  if (AMontrer) MontrerSelection();
}

void TKerbelListe::DefinirNombreLignes(int32_t ANombre, int32_t AMode, int32_t APremiere) {
  SetDimensions(FColCount, ANombre + FFixedRows, true);
  // APremiere counts data rows from 1, while the top row is a grid index from 0. With 2 fixed
  // rows, a first row of 1 gives index 2, the first scrolled row. Zero or less leaves the origin
  // to SetDimensions.
  if (APremiere > 0) SetTopRow(APremiere + FFixedRows - 1);
  const bool enConstruction = ComponentState().Contient(csLoading) || ComponentState().Contient(csDesigning);
  // Only mode 2 brings the selection into view. While the component is loading or being designed,
  // this is done only if its window handle already exists.
  if (AMode == 2 && (!enConstruction || HandleAllocated())) MontrerSelection();
}

// ---------------------------------------------------------------------------
// Sizes

void TKerbelListe::SetLargeurColonneAffichee(int32_t ACol, int32_t ALargeur) {
  // The array must hold an entry for each column before one of them can be changed, so an empty
  // one is first filled with the default width.
  if (FColWidths.empty()) AjusterEtendues(FColWidths, FColCount, FDefaultColWidth);
  if (ACol < 0 || ACol >= FColCount) throw EInvalidListOperation(RS_IndiceGrilleHorsLimites);
  // A width under the minimum is raised to it without an error, whereas a column out of range
  // raises an exception.
  FColWidths[static_cast<size_t>(ACol) + 1] = std::max(ALargeur, FDefaultMinColWidth);
  if (FMiseAJourEnCours) {
    FChangementsDifferes |= kChangementLargeurs;
    return;
  }
  SynchroniserLargeursColonnes();
  Invalidate();
}

// Stores one row's height and keeps the caches in step with it. The height is taken as given,
// without a minimum; 0 hides the row.
void TKerbelListe::SetHauteurLigne(int32_t ARow, int32_t AHauteur) {
  if (FRowHeights.empty()) AjusterEtendues(FRowHeights, FRowCount, FDefaultRowHeight);
  if (ARow < 0 || ARow >= FRowCount) throw EInvalidListOperation(RS_IndiceGrilleHorsLimites);
  FRowHeights[static_cast<size_t>(ARow) + 1] = AHauteur;
  FLignesVisiblesAJour = false;
  // FHorsDefaut lists, in row order, the rows whose height differs from the default. It can be
  // patched only if it is up to date and was built for the current default; otherwise it is left
  // alone, to be read again from FRowHeights.
  if (FHorsDefautAJour && FDefautHorsDefaut == FDefaultRowHeight) {
    // The list follows the one change: one entry added, changed or removed.
    const auto p = FHorsDefaut.begin() + (PremiereHorsDefaut(ARow) - FHorsDefaut.cbegin());
    const bool present = p != FHorsDefaut.end() && p->Ligne == ARow;
    // A row back at the default height leaves the list. With a default of 18, setting row 7 to 30
    // adds the entry {7, 30}, and setting it to 18 again removes that entry.
    if (AHauteur == FDefaultRowHeight) {
      if (present) FHorsDefaut.erase(p);
    } else if (present) {
      p->Hauteur = AHauteur;
    } else {
      FHorsDefaut.insert(p, TLigneHorsDefaut{ARow, AHauteur});
    }
    // The remembered searches and the runs of hidden rows are positions in FHorsDefaut, or depend
    // on its heights, so they do not survive a change to it.
    OublierDeriveesHorsDefaut();
  }
  if (FMiseAJourEnCours) {
    FChangementsDifferes |= kChangementHauteurs;
    return;
  }
  HauteursLignesChangees();
  Invalidate();
}

void TKerbelListe::SetHauteursLignes(std::span<const TLigneHorsDefaut> AHauteurs) {
  if (AHauteurs.empty()) return;
  if (FRowHeights.empty()) AjusterEtendues(FRowHeights, FRowCount, FDefaultRowHeight);
  // The rows changed, then the list of other heights brought up to date in
  // one merge and one notice for all.
  std::vector<int32_t> changees;
  // Run at the normal end and also just before the exception for a bad row, so that the heights
  // already written are reflected in the list and on screen.
  const auto conclure = [&] {
    if (changees.empty()) return;
    FLignesVisiblesAJour = false;
    if (FHorsDefautAJour && FDefautHorsDefaut == FDefaultRowHeight) {
      std::sort(changees.begin(), changees.end());
      // A row given twice with different heights can be noted twice. The merge needs each row once
      // and in rising order; it reads the height from FRowHeights, so the last one given counts.
      changees.erase(std::unique(changees.begin(), changees.end()), changees.end());
      std::vector<TLigneHorsDefaut> fusion;
      fusion.reserve(FHorsDefaut.size() + changees.size());
      auto p = FHorsDefaut.cbegin();
      for (const int32_t ligne : changees) {
        for (; p != FHorsDefaut.cend() && p->Ligne < ligne; ++p) fusion.push_back(*p);
        // The old entry of a changed row is skipped, and a new one is written only if the height
        // is not the default. With a default of 18, entries {2, 30}, {5, 0}, {9, 40} and the
        // changes 5 to 18 and 7 to 25 give {2, 30}, {7, 25}, {9, 40}.
        if (p != FHorsDefaut.cend() && p->Ligne == ligne) ++p;
        if (const int32_t h = FRowHeights[static_cast<size_t>(ligne) + 1]; h != FDefaultRowHeight)
          fusion.push_back(TLigneHorsDefaut{ligne, h});
      }
      fusion.insert(fusion.end(), p, FHorsDefaut.cend());
      FHorsDefaut.swap(fusion);
      OublierDeriveesHorsDefaut();
    }
    if (FMiseAJourEnCours) {
      FChangementsDifferes |= kChangementHauteurs;
      return;
    }
    HauteursLignesChangees();
    Invalidate();
  };
  changees.reserve(AHauteurs.size());
  // Rows far apart in a long grid: every stored height is asked for before
  // any is compared, so that the reads overlap.
  for (const TLigneHorsDefaut& h : AHauteurs)
    if (h.Ligne >= 0 && h.Ligne < FRowCount) __builtin_prefetch(FRowHeights.data() + h.Ligne + 1, 1);
  for (const TLigneHorsDefaut& h : AHauteurs) {
    // A bad row stops the call, but the rows before it in the span keep their new heights.
    if (h.Ligne < 0 || h.Ligne >= FRowCount) {
      conclure();
      throw EInvalidListOperation(RS_IndiceGrilleHorsLimites);
    }
    int32_t& stockee = FRowHeights[static_cast<size_t>(h.Ligne) + 1];
    // Rows that already have the height asked are not noted. If no row changes, conclure returns
    // without dropping a cache or repainting.
    if (stockee == h.Hauteur) continue;
    stockee = h.Hauteur;
    changees.push_back(h.Ligne);
  }
  conclure();
}

int32_t TKerbelListe::HauteurStyleLignes() const {
  return FStyleHauteurLignes == 0 ? 18 : FStyleHauteurLignes == 1 ? 22 : 26;
}

// Title heights are computed automatically as long as the title rows keep the standard height
// adapted to the screen. A single one with another stored height turns this off for all of them.
// The creation row, last of the fixed rows, is left out of the test.
bool TKerbelListe::CalculAutoHauteursTitre() const {
  if (FListePanneau && FListePanneau->SansCalculAutoHauteursTitre()) return false;
  if (FRowHeights.empty()) return true;
  const int32_t creation = FZiZOptions.Contient(AvecCreation) ? 1 : 0;
  const int32_t standard = AdapterAuDPIEcran(HauteurCarreStandard());
  for (int32_t r = 0; r < FFixedRows - creation; ++r)
    if (GetHauteurLigneStockee(r) != standard) return false;
  return true;
}

int32_t TKerbelListe::GetHauteurLigne(int32_t ARow) const {
  const int32_t creation = FZiZOptions.Contient(AvecCreation) ? 1 : 0;
  // Automatic heights concern the title rows only. A lone title row takes the title height; with
  // two rows and column groups, the first takes the group height. In the remaining layouts only
  // the last title row is adjusted, and only while the panel has sorts. The other cases fall
  // through to the stored height.
  if (ARow >= 0 && ARow < FFixedRows - creation && CalculAutoHauteursTitre()) {
    if (FFixedRows == creation + 1 && ARow == 0) return ValeurZoomeeSansDPI(FHauteurTitre);
    if (FFixedRows == creation + 2 && AvecGroupesColonnes())
      return ValeurZoomeeSansDPI(ARow == 0 ? FHauteurTitreGroupe : FHauteurTitre);
    if (FListePanneau && FListePanneau->NombreTris() > 0 && ARow == FFixedRows - creation - 1)
      return ValeurZoomeeSansDPI(FHauteurTitre);
  }
  if (ARow >= FFixedRows) {
    // When a search mask exists it alone decides, and the panel is not asked. A row past the end
    // of the mask counts as shown.
    if (FMasqueRecherche) {
      if (static_cast<size_t>(ARow) < FMasqueRecherche->size() && (*FMasqueRecherche)[static_cast<size_t>(ARow)])
        return 0;
    } else if (FListePanneau && FListePanneau->RechercheIncrementaleAffichee() &&
               FListePanneau->LigneFiltreeParRecherche(ARow)) {
      return 0;
    }
  }
  return ValeurZoomeeSansDPI(GetHauteurLigneStockee(ARow));
}

// Rebuilds the list of other heights by reading the stored ones in row order, which gives the
// sorted list that the binary searches need.
const std::vector<TKerbelListe::TLigneHorsDefaut>& TKerbelListe::LireLignesHorsDefaut() const {
  FHorsDefaut.clear();
  const int32_t n = std::min(NombreEtendues(FRowHeights), FRowCount);
  for (int32_t r = 0; r < n; ++r)
    if (const int32_t h = FRowHeights[static_cast<size_t>(r) + 1]; h != FDefaultRowHeight)
      FHorsDefaut.push_back(TLigneHorsDefaut{r, h});
  OublierDeriveesHorsDefaut();
  // The default is kept beside the list because membership depends on it: after a change of
  // default, the same stored heights give another list.
  FDefautHorsDefaut = FDefaultRowHeight;
  FHorsDefautAJour = true;
  return FHorsDefaut;
}

// Gives the heights GetHauteurLigne would give, for many rows at once. The list of other heights
// is used only when no search hides rows and the list matches the current default; otherwise each
// row is asked one by one. If the spans differ in length, only the shorter length is handled.
void TKerbelListe::HauteursLignes(std::span<const int32_t> ALignes, std::span<int32_t> AHauteurs) const {
  const size_t n = std::min(ALignes.size(), AHauteurs.size());
  if (FMasqueRecherche || RechercheFiltreLignes() || !FHorsDefautAJour || FDefautHorsDefaut != FDefaultRowHeight) {
    for (size_t i = 0; i < n; ++i) AHauteurs[i] = GetHauteurLigne(ALignes[i]);
    return;
  }
  const int32_t defaut = ValeurZoomeeSansDPI(FDefaultRowHeight);
  const size_t autres = FHorsDefaut.size();
  if (n >= 64 && autres >= 16) {
    // Many rows asked among many others: the others in a table addressed by
    // row, half empty, where a row is found (or not) in a probe or two.
    int decalage = 32 - 5;
    while ((size_t{1} << (32 - decalage)) < 2 * autres) --decalage;
    // The table size is a power of two, at least 32 and at least twice the entries: 20 entries
    // need 40 places and get 64. The mask is then 63, and wraps a probe from the last place to the
    // first.
    const size_t masque = (size_t{1} << (32 - decalage)) - 1;
    const auto place = [decalage](int32_t ALigne) {
      return static_cast<size_t>((static_cast<uint32_t>(ALigne) * 0x9E3779B1u) >> decalage);
    };
    // Each place holds an index into FHorsDefaut, or -1 when free. At least half stay free, which
    // is what ends the probing loops below.
    std::vector<int32_t> table(masque + 1, -1);
    for (size_t k = 0; k < autres; ++k) {
      size_t j = place(FHorsDefaut[k].Ligne);
      while (table[j] >= 0) j = (j + 1) & masque;
      table[j] = static_cast<int32_t>(k);
    }
    for (size_t i = 0; i < n; ++i) {
      const int32_t ligne = ALignes[i];
      // Title rows can have computed heights that are not in the list, so fixed rows and rows out
      // of range go through GetHauteurLigne.
      if (ligne < FFixedRows || ligne >= FRowCount) {
        AHauteurs[i] = GetHauteurLigne(ligne);
        continue;
      }
      int32_t hauteur = defaut;
      // Reaching a free place proves that the row is not in the table, and the default height
      // stands.
      for (size_t j = place(ligne); table[j] >= 0; j = (j + 1) & masque) {
        const TLigneHorsDefaut& autre = FHorsDefaut[static_cast<size_t>(table[j])];
        if (autre.Ligne == ligne) {
          hauteur = ValeurZoomeeSansDPI(autre.Hauteur);
          break;
        }
      }
      AHauteurs[i] = hauteur;
    }
    return;
  }
  for (size_t i = 0; i < n; ++i) {
    const int32_t ligne = ALignes[i];
    if (ligne < FFixedRows || ligne >= FRowCount) {
      AHauteurs[i] = GetHauteurLigne(ligne);
      continue;
    }
    // A search without branches: the rows asked come in no order.
    const TLigneHorsDefaut* p = FHorsDefaut.data();
    // Halves the range until one entry is left, the only one that can match. Seeking row 8 among
    // 3, 8 and 12: the first step passes 3, the second stays on 8. The entry is compared once more
    // afterwards, as the row may be absent.
    for (size_t reste = FHorsDefaut.size(); reste > 1;) {
      const size_t moitie = reste / 2;
      p = p[moitie - 1].Ligne < ligne ? p + moitie : p;
      reste -= moitie;
    }
    AHauteurs[i] = !FHorsDefaut.empty() && p->Ligne == ligne ? ValeurZoomeeSansDPI(p->Hauteur) : defaut;
  }
}

void TKerbelListe::PreparerSautsMasquees() const {
  if (FMasqueesAJour) return;
  // The runs of hidden rows (stored height 0, one after the other), so that
  // a walk crosses each at once: a search hides rows by the thousand.
  const size_t n = FHorsDefaut.size();
  FFinsMasquees.resize(n);
  FDebutsMasquees.resize(n);
  // Tells whether an entry continues the hidden run of the entry before it. It reads AK - 1, so
  // both loops make sure that AK is at least 1.
  const auto suite = [this](size_t AK) {
    return FHorsDefaut[AK].Hauteur == 0 && FHorsDefaut[AK - 1].Hauteur == 0 &&
           FHorsDefaut[AK].Ligne == FHorsDefaut[AK - 1].Ligne + 1;
  };
  // Each entry copies its neighbour, hence the ends are filled backwards and the starts forwards.
  // They are positions in the list, not rows: for hidden rows 4, 5, 6 and a row 9 of height 30,
  // the ends are 3, 3, 3, 4 and the starts 0, 0, 0, 3.
  for (size_t k = n; k-- > 0;)
    FFinsMasquees[k] = k + 1 < n && suite(k + 1) ? FFinsMasquees[k + 1] : static_cast<uint32_t>(k + 1);
  for (size_t k = 0; k < n; ++k)
    FDebutsMasquees[k] = k > 0 && suite(k) ? FDebutsMasquees[k - 1] : static_cast<uint32_t>(k);
  FMasqueesAJour = true;
}

// Finds the first entry at or after ARow, or the end of the list if there is none. The last two
// rows searched are remembered with their positions.
std::vector<TKerbelListe::TLigneHorsDefaut>::const_iterator TKerbelListe::PremiereHorsDefaut(int32_t ARow) const {
  const std::vector<TLigneHorsDefaut>& autres = LignesHorsDefaut();
  if (FMemoHorsDefautValide)
    for (const auto& [ligne, position] : FMemoHorsDefaut)
      if (ligne == ARow) return autres.begin() + static_cast<std::ptrdiff_t>(position);
  const auto p = std::lower_bound(autres.begin(), autres.end(), ARow,
                                  [](const TLigneHorsDefaut& AL, int32_t AR) { return AL.Ligne < AR; });
  // A long list of other heights (rows hidden by the thousand) is searched
  // far apart in memory: the row asked is kept for the next walk.
  if (!FMemoHorsDefautValide) FMemoHorsDefaut.fill({-1, 0});
  // The newest search takes the first slot and pushes the former one to the second; the older one
  // is forgotten.
  FMemoHorsDefaut[1] = FMemoHorsDefaut[0];
  FMemoHorsDefaut[0] = {ARow, static_cast<size_t>(p - autres.begin())};
  FMemoHorsDefautValide = true;
  return p;
}

// Adds up the heights from ADebut up to but not including AFin, with ATrait for the line of each
// shown row. Fixed rows are left out, and an empty range gives 0.
int32_t TKerbelListe::EtendueLignes(int32_t ADebut, int32_t AFin, int32_t ATrait) const {
  ADebut = std::max(ADebut, FFixedRows);
  AFin = std::min(AFin, FRowCount);
  if (ADebut >= AFin) return 0;
  int64_t total = 0;
  if (RechercheFiltreLignes()) {
    ParcourirLignes(ADebut, [&](int32_t ALigne, int32_t AHauteur) {
      if (ALigne >= AFin) return false;
      total += int64_t{AHauteur} + ATrait;
      return true;
    });
  } else {
    const int32_t defaut = ValeurZoomeeSansDPI(FDefaultRowHeight);
    const int64_t pas = defaut > 0 ? int64_t{defaut} + ATrait : 0;
    // The sum first treats all rows as default, then corrects the exceptions. At zoom 1, 10 rows
    // of 18 with a line of 1 make 190; a row of 30 adds 12 and a hidden row takes away 19, which
    // gives 183.
    total = pas * (AFin - ADebut);
    if (!FRowHeights.empty()) {
      const std::vector<TLigneHorsDefaut>& autres = LignesHorsDefaut();
      for (auto p = PremiereHorsDefaut(ADebut); p != autres.end() && p->Ligne < AFin; ++p) {
        const int32_t h = ValeurZoomeeSansDPI(p->Hauteur);
        total += (h > 0 ? int64_t{h} + ATrait : 0) - pas;
      }
    }
  }
  // The sum is made in 64 bits, so a very long grid stops at INT32_MAX instead of overflowing.
  return static_cast<int32_t>(std::clamp<int64_t>(total, 0, INT32_MAX));
}

void TKerbelListe::LignesFiltreesChangees() {
  FLignesVisiblesAJour = false;
  Invalidate();
}

// Copies the grid's widths into the displayed column records and tells the panel about each one
// that changed. Inside an update bracket it does nothing.
void TKerbelListe::SynchroniserLargeursColonnes() {
  if (FMiseAJourEnCours) return;
  const int32_t n = std::min(FColCount, FColonnesAffichees.Count());
  for (int32_t i = 0; i < n; ++i) {
    TAbstractInfoColonne* colonne = FColonnesAffichees[static_cast<size_t>(i)];
    const int32_t largeur = GetLargeurColonneAffichee(i);
    if (colonne->Largeur == largeur) continue;
    colonne->Largeur = largeur;
    if (FListePanneau) {
      FListePanneau->ActualiserBarreHorizontale();
      FListePanneau->SurTailleColonneChangee(colonne->Numero);
    }
  }
  if (FListePanneau) {
    FListePanneau->ActualiserBarreHorizontale();
    FListePanneau->GrilleLargeursColonnesChangees();
  }
}

void TKerbelListe::LargeursParDefaut() {
  // The default widths pass through SetLargeurColonneAffichee, so the minimum column width applies
  // to them too.
  DansMiseAJour([this] {
    const int32_t n = std::min(FColCount, FColonnesAffichees.Count());
    for (int32_t i = 0; i < n; ++i)
      SetLargeurColonneAffichee(i, FColonnesAffichees[static_cast<size_t>(i)]->GetLargeurDefaultAuDPI());
  });
}

int32_t TKerbelListe::LargeurColonneCoche() const {
  if (FColCount == 0 || !FAvecColonneCoche) return 0;
  // Without fixed columns the check column scrolls with the rest, and it takes no room once the
  // origin has left column 0.
  if (FFixedCols == 0 && FTopLeft.X != 0) return 0;
  return GetLargeurColonneAffichee(0) + FListLineWidth;
}

// ---------------------------------------------------------------------------
// Scroll origin

void TKerbelListe::SetLeftCol(int32_t ALeftCol) {
  if (ALeftCol != FTopLeft.X) MoveTopLeft(ALeftCol, FTopLeft.Y);
}

void TKerbelListe::SetTopRow(int32_t ATopRow) {
  if (ATopRow != FTopLeft.Y) MoveTopLeft(FTopLeft.X, ATopRow);
}

// ---------------------------------------------------------------------------
// The update bracket

void TKerbelListe::DebutMiseAJour() {
  // Brackets do not nest: opening one inside another has no effect, and the first FinMiseAJour
  // closes it.
  if (FMiseAJourEnCours) return;
  FMiseAJourEnCours = true;
  FChangementsDifferes = 0;
}

void TKerbelListe::FinMiseAJour() {
  // The pending set is emptied first: an action that raises leaves nothing
  // noted for a later bracket.
  const uint8_t differes = FChangementsDifferes;
  FChangementsDifferes = 0;
  if (!FMiseAJourEnCours) return;
  // The bracket must be closed before the deferred work, because SynchroniserLargeursColonnes
  // returns at once while the flag is set.
  FMiseAJourEnCours = false;
  if (differes & kChangementLargeurs) SynchroniserLargeursColonnes();
  if (differes & kChangementHauteurs) {
    FLignesVisiblesAJour = false;
    HauteursLignesChangees();
  }
  if (differes & kChangementGroupes) ReconstruireGroupesColonnes();
  Invalidate();
}

}  // namespace orv
