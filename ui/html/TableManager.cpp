// The grid of a table and the sizes of its columns and rows: the rows and cells turned into a
// rectangular grid, the column constraints of the cells, the cells measured by the document, the
// column widths with their spans, shrinking and expanding, and the row heights. The passes that
// place and draw the cells are in PassesTableManager.cpp.
#include "ui/html/TableManager.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "ui/html/BlockHtml.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/RepartitionEtendues.h"

namespace orv {
namespace {

// Builds the grid of a table and computes its column widths and row heights. The constructor lays
// out Cells, where a covered place has a null Block, and derives the column constraints from it.
// Widths then come from ComputeColumnWidths, with ShrinkColumns or ExpandColumns adjusting
// FinalSize from the cached widths, and ComputeRowHeights measures the cells at those final
// widths, so it must come last. Spans are corrected in the blocks themselves, and the steps share
// the cached widths, Layout and TableSize.
bool EstLigne(const THtmlContent* ANode) {
  const auto* bloc = dynamic_cast<const THtmlBlock*>(ANode);
  return bloc != nullptr && bloc->BlockType() == hbTr;
}

// Trunc(AValeur x ANumerateur / ADenominateur) without rounding on the way: the widths are shared
// to the pixel.
int32_t Proportion(int64_t AValeur, int64_t ANumerateur, int64_t ADenominateur) {
  // The product is taken in 64 bits before dividing: 50 x 200 / 300 gives 33. A zero denominator
  // gives 0, so callers need no test of their own.
  return ADenominateur == 0 ? 0 : static_cast<int32_t>(AValeur * ANumerateur / ADenominateur);
}

// Searches at any depth, so a table inside an inline element of the cell is found too.
bool ContientTable(const THtmlContent& ANode) {
  for (const auto& enfant : ANode.ChildNodes()) {
    const auto* bloc = dynamic_cast<const THtmlBlock*>(enfant.get());
    if ((bloc != nullptr && bloc->BlockType() == hbTable) || ContientTable(*enfant)) return true;
  }
  return false;
}

}  // namespace

// Remembers measurements during one layout pass. Measuring a cell that holds a table lays that
// table out again, and with nested tables the work would multiply at each level.
struct TTableManager::TMesures {
  // The cells worth remembering: those holding a table.
  std::set<const THtmlBlock*> Cellules;
  struct TMesure {
    TSize Taille;
    // The lines of a right, centred or justified cell, which the drawing reads back.
    std::vector<THtmlBlock::TypeLineInfo> Lignes;
  };
  // The key is row, column, width and layout flag: the same cell gives another size at another
  // width, and only the layout pass records lines.
  std::map<std::tuple<int32_t, int32_t, int32_t, bool>, TMesure> ParCle;
  // The pass the measurements belong to; when the document starts another one, MeasureCell empties
  // the map.
  uint64_t Passe = 0;
};

TTableManager::TTableManager(THtmlBlock& ATable) : Table(&ATable), FMesures(std::make_unique<TMesures>()) {
  // The grid has to exist before its cells are searched for nested tables.
  BuildGrid();
  for (const auto& ligne : Cells)
    for (const auto& cellule : ligne)
      if (cellule.Block != nullptr && ContientTable(*cellule.Block)) FMesures->Cellules.insert(cellule.Block);
}

// Defined here because unique_ptr needs the complete TMesures to delete it, and the type is
// complete only in this file.
TTableManager::~TTableManager() = default;

// The table must belong to a document: the pointer is used without a test.
THtmlDocument& TTableManager::Document() const { return *Table->Document(); }

// At least one pixel separates the cells, even in a table without a border.
int32_t TTableManager::GetBorderSpacing() const { return std::max(1, Table->GetMaxBorderWidth()); }

size_t TTableManager::ToursMax() const {
  // The bound given to RepartirEtendues grows with the grid: 3 columns and 5 rows give 60. An
  // empty grid counts as one by one, so the bound is never 0.
  return 4 * static_cast<size_t>(std::max(MaxCols, 1)) * static_cast<size_t>(std::max(MaxRows, 1));
}

void TTableManager::MettreMaxColsAJour() {
  size_t plusLongue = 0;
  // Rows may differ in length, so code that goes through columns must check the size of each row.
  for (const auto& ligne : Cells) plusLongue = std::max(plusLongue, ligne.size());
  MaxCols = static_cast<int32_t>(plusLongue);
}

// The order matters: column spans first, then row spans, which insert places into the rows below,
// then the removal of empty columns, and finally the trimming of row spans to the places really
// left. Rows without children are not part of the grid.
void TTableManager::BuildGrid() {
  std::vector<THtmlBlock*> lignes;
  for (const auto& enfant : Table->FChildNodes)
    if (EstLigne(enfant.get()) && !enfant->FChildNodes.empty())
      lignes.push_back(static_cast<THtmlBlock*>(enfant.get()));
  // Both steps add to the same count, so the limit applies to the whole grid.
  size_t total = 0;
  bool dansLaLimite = PoserColonnes(lignes, total);
  if (dansLaLimite) {
    // A span followed by other cells can make a row longer than its number of children: three
    // cells, the first spanning two columns, take four places.
    MettreMaxColsAJour();
    dansLaLimite = PoserLignes(total);
  }
  if (!dansLaLimite || MaxRows == 0 || MaxCols == 0) {
    // Left empty: the table draws nothing.
    Cells.clear();
    MaxRows = MaxCols = 0;
  } else {
    MettreMaxColsAJour();
    SupprimerColonnesVides();
    BornerEtendues();
  }
  // Also runs for an empty grid, which resets the column lists and counters.
  ContraintesColonnes();
}

bool TTableManager::PoserColonnes(const std::vector<THtmlBlock*>& ALignes, size_t& ATotal) {
  MaxRows = static_cast<int32_t>(ALignes.size());
  size_t colonnes = 0;
  // At this stage the width of the table is the largest number of children in a row, spans not
  // counted; the spans are cut to it below.
  for (const THtmlBlock* ligne : ALignes) colonnes = std::max(colonnes, ligne->FChildNodes.size());
  MaxCols = static_cast<int32_t>(colonnes);
  if (MaxRows == 0 || MaxCols == 0) return true;
  Cells.reserve(ALignes.size());
  for (const THtmlBlock* ligne : ALignes) {
    std::vector<TypeCellSizes> cellules;
    cellules.reserve(ligne->FChildNodes.size());
    for (const auto& enfant : ligne->FChildNodes) {
      // Whatever the child is, it takes its place in the row (the reader puts only cells there).
      auto* bloc = dynamic_cast<THtmlBlock*>(enfant.get());
      const auto colonne = static_cast<int32_t>(cellules.size());
      int32_t etendue = bloc != nullptr ? bloc->FColSpan : 0;
      if (etendue > 0 && colonne + etendue > MaxCols) {
        // With MaxCols 3, a cell in column 1 spanning 5 is cut to 2, and one in column 2 has a
        // single place left, so its span becomes 0. The result is written back to the block, where
        // the later steps read it.
        etendue = MaxCols - colonne;
        if (etendue <= 1) etendue = 0;
        bloc->FColSpan = etendue;
      }
      const size_t ajout = 1 + static_cast<size_t>(std::max(etendue - 1, 0));
      // The limit is tested before the places are created, so a huge span costs no memory.
      if (ATotal + ajout > kCellulesMaxTable) return false;
      ATotal += ajout;
      // The block takes the first place and the rest of its span follows as places without a
      // block: a span of 3 gives one cell and two empty places.
      cellules.push_back(TypeCellSizes{{}, {}, bloc});
      cellules.resize(cellules.size() + ajout - 1);
    }
    Cells.push_back(std::move(cellules));
  }
  return true;
}

bool TTableManager::PoserLignes(size_t& ATotal) {
  // From the last row up: the places a cell covers below it are inserted at its column in each row
  // it spans, the rows below already holding the places of their own spans.
  struct TInsertion {
    size_t Colonne;
    size_t Nombre;
  };
  for (int32_t r = MaxRows - 1; r >= 0; --r) {
    // Entry i collects the insertions for row r + 1 + i.
    std::vector<std::vector<TInsertion>> parLigne;
    const auto& ligne = Cells[static_cast<size_t>(r)];
    for (size_t c = 0; c < ligne.size(); ++c) {
      THtmlBlock* bloc = ligne[c].Block;
      if (bloc == nullptr || bloc->FRowSpan <= 0) continue;
      // A span stops at the last row: in row 3 of 5, a span of 9 becomes 2.
      if (r + bloc->FRowSpan > MaxRows) bloc->FRowSpan = MaxRows - r;
      const int32_t dessous = bloc->FRowSpan - 1;
      if (dessous <= 0) continue;
      // A cell that spans both ways covers a rectangle, so each row below receives as many places
      // as the cell has columns.
      const size_t nombre = bloc->FColSpan > 1 ? static_cast<size_t>(bloc->FColSpan) : 1;
      if (ATotal + nombre * static_cast<size_t>(dessous) > kCellulesMaxTable) return false;
      ATotal += nombre * static_cast<size_t>(dessous);
      if (parLigne.size() < static_cast<size_t>(dessous)) parLigne.resize(static_cast<size_t>(dessous));
      for (int32_t i = 0; i < dessous; ++i) parLigne[static_cast<size_t>(i)].push_back(TInsertion{c, nombre});
    }
    // The insertions into one row come left to right, each at or after the end of the one before:
    // the row is rebuilt once.
    for (size_t i = 0; i < parLigne.size(); ++i) {
      if (parLigne[i].empty()) continue;
      auto& cible = Cells[static_cast<size_t>(r) + 1 + i];
      std::vector<TypeCellSizes> nouvelle;
      size_t source = 0;
      for (const TInsertion& insertion : parLigne[i]) {
        // Existing places are copied up to the column of the insertion, then the empty ones are
        // added. Inserting one place at column 0 of the row B, C gives an empty place, B, C.
        while (nouvelle.size() < insertion.Colonne) {
          if (source < cible.size()) {
            nouvelle.push_back(cible[source++]);
            continue;
          }
          // A row shorter than the column is first extended with empty places.
          if (++ATotal > kCellulesMaxTable) return false;
          nouvelle.emplace_back();
        }
        nouvelle.resize(nouvelle.size() + insertion.Nombre);
      }
      // What stood to the right of the last insertion is kept, moved along by the inserted places.
      nouvelle.insert(nouvelle.end(), cible.begin() + static_cast<std::ptrdiff_t>(source), cible.end());
      cible = std::move(nouvelle);
    }
  }
  return true;
}

void TTableManager::SupprimerColonnesVides() {
  // A column counts as occupied when a cell starts in it; one made up of covered places alone
  // would only add spacing.
  std::vector<bool> occupee(static_cast<size_t>(MaxCols), false);
  for (const auto& ligne : Cells)
    for (size_t c = 0; c < ligne.size(); ++c)
      if (ligne[c].Block != nullptr) occupee[c] = true;
  if (std::all_of(occupee.begin(), occupee.end(), [](bool AO) { return AO; })) return;
  for (auto& ligne : Cells) {
    size_t garde = 0;
    // Kept cells move left within the same row; garde never passes c, so nothing is overwritten
    // before it is read.
    for (size_t c = 0; c < ligne.size(); ++c)
      if (occupee[c]) ligne[garde++] = ligne[c];
    ligne.resize(garde);
  }
  MettreMaxColsAJour();
  // A span reaches no further than the empty places after its cell.
  for (auto& ligne : Cells) {
    size_t videsApres = 0;
    // Going from right to left, videsApres is the number of empty places between this cell and the
    // next. A span of 4 followed by 2 empty places becomes 3, and with none it becomes 0.
    for (size_t c = ligne.size(); c-- > 0;) {
      THtmlBlock* bloc = ligne[c].Block;
      if (bloc == nullptr) {
        ++videsApres;
        continue;
      }
      if (bloc->FColSpan > 0)
        bloc->FColSpan = videsApres == 0 ? 0 : std::min(bloc->FColSpan, static_cast<int32_t>(1 + videsApres));
      videsApres = 0;
    }
  }
}

void TTableManager::BornerEtendues() {
  for (size_t r = 0; r < Cells.size(); ++r)
    for (size_t c = 0; c < Cells[r].size(); ++c) {
      THtmlBlock* bloc = Cells[r][c].Block;
      if (bloc == nullptr || bloc->FRowSpan <= 0) continue;
      int32_t vides = 0;
      // Counts the empty places directly below the cell and stops at the first occupied one or at
      // a row too short. A span of 4 with one empty place below becomes 2, and with none it
      // becomes 0.
      for (size_t dessous = r + 1; dessous < Cells.size() && vides < bloc->FRowSpan - 1; ++dessous) {
        if (c >= Cells[dessous].size() || Cells[dessous][c].Block != nullptr) break;
        ++vides;
      }
      bloc->FRowSpan = vides == 0 ? 0 : std::min(bloc->FRowSpan, 1 + vides);
    }
}

// Gives each column the largest demand of the cells that start in it, then puts it in one of three
// classes: pixels, percent or no size. ExpandColumns chooses how to share the width from the
// counts of these classes.
void TTableManager::ContraintesColonnes() {
  const auto n = static_cast<size_t>(MaxCols);
  ColFixedWidth.assign(n, 0);
  ColPerCentWidth.assign(n, 0);
  CellWPaddings.assign(n, 0);
  SizePxColCnt = SizePerCentColCnt = NoSizeDefinedColCnt = 0;
  ReservedWidth = 0;
  for (const auto& ligne : Cells)
    for (size_t c = 0; c < ligne.size(); ++c) {
      THtmlBlock* bloc = ligne[c].Block;
      if (bloc == nullptr) continue;
      // The cell padding is the table's, once the cell has taken its style.
      if (!bloc->FAttrDecoded) {
        bloc->InheritStyles();
        bloc->FAttrDecoded = true;
      }
      // Within one cell a width in pixels takes precedence over a percentage.
      if (bloc->FWidth > 0)
        ColFixedWidth[c] = std::max(ColFixedWidth[c], bloc->FWidth);
      else if (bloc->FWidthPerCent > 0)
        ColPerCentWidth[c] = std::max(ColPerCentWidth[c], bloc->FWidthPerCent);
      CellWPaddings[c] = std::max(CellWPaddings[c], bloc->RealDPISize(bloc->FCellPadding));
    }
  int64_t somme = 0;
  for (const int32_t p : ColPerCentWidth) somme += p;
  // Percentages above 100 in total are scaled down. For 80 and 60 the sum is 140, which gives 57
  // and 42; the missing 1 goes to the first column with a percentage, making it 58.
  if (somme > 100) {
    int64_t nouvelle = 0;
    for (int32_t& p : ColPerCentWidth) {
      p = Proportion(p, 100, somme);
      nouvelle += p;
    }
    if (nouvelle < 100) {
      const auto premiere =
          std::find_if(ColPerCentWidth.begin(), ColPerCentWidth.end(), [](int32_t AP) { return AP > 0; });
      if (premiere != ColPerCentWidth.end()) *premiere += static_cast<int32_t>(100 - nouvelle);
    }
    // The cells take over the corrected percentage, so that they agree with their column.
    for (const auto& ligne : Cells)
      for (size_t c = 0; c < ligne.size(); ++c)
        if (THtmlBlock* bloc = ligne[c].Block; bloc != nullptr && bloc->FWidthPerCent > 0)
          bloc->FWidthPerCent = ColPerCentWidth[c];
  }
  int64_t reservee = 0;
  for (size_t c = 0; c < n; ++c) {
    // Different cells of a column may ask for pixels and percent; the column then counts as pixels
    // and its percentage is cleared, so it is counted once.
    if (ColFixedWidth[c] > 0) {
      ColFixedWidth[c] = std::max(ColFixedWidth[c], ColPerCentWidth[c]);
      ColPerCentWidth[c] = 0;
      ++SizePxColCnt;
    } else if (ColPerCentWidth[c] > 0) {
      ++SizePerCentColCnt;
    } else {
      ++NoSizeDefinedColCnt;
    }
    // A column of 100 pixels with a padding of 4 reserves 108; one without a fixed width reserves
    // its padding alone. The sum is kept in 64 bits until it is bounded.
    reservee += std::max(ColFixedWidth[c], 0) + 2 * int64_t{CellWPaddings[c]};
  }
  ReservedWidth = BornerGeometrieTable(reservee);
}

// Puts the cache in front of MesurerCellule. Cells without a nested table go straight through.
TSize TTableManager::MeasureCell(int32_t AWidth, int32_t ARow, int32_t ACol, bool ALayout) {
  THtmlBlock* cellule = Cells[static_cast<size_t>(ARow)][static_cast<size_t>(ACol)].Block;
  if (cellule == nullptr || !FMesures->Cellules.contains(cellule)) return MesurerCellule(AWidth, ARow, ACol, ALayout);
  THtmlDocument& document = Document();
  if (FMesures->Passe != document.FPasseMiseEnPage) {
    FMesures->ParCle.clear();
    FMesures->Passe = document.FPasseMiseEnPage;
  }
  const auto cle = std::make_tuple(ARow, ACol, AWidth, ALayout);
  // Lines are recorded only in the layout pass of an aligned cell, so only then is there something
  // to save or put back.
  const bool lignes = ALayout && cellule->HasExplicitHAlign();
  if (const auto trouve = FMesures->ParCle.find(cle); trouve != FMesures->ParCle.end()) {
    // The drawing reads the lines of this width, not those of a width measured since.
    if (lignes && cellule->FLinesInfo != nullptr) *cellule->FLinesInfo = trouve->second.Lignes;
    return trouve->second.Taille;
  }
  TMesures::TMesure mesure{MesurerCellule(AWidth, ARow, ACol, ALayout), {}};
  // Copied right after measuring, before another measurement of the same cell replaces its lines.
  if (lignes && cellule->FLinesInfo != nullptr) mesure.Lignes = *cellule->FLinesInfo;
  return FMesures->ParCle.emplace(cle, std::move(mesure)).first->second.Taille;
}

// Lays out the contents of a cell in the given width and returns the size they take, padding
// included. A width of 0 or less, or a covered place, gives an empty size.
TSize TTableManager::MesurerCellule(int32_t AWidth, int32_t ARow, int32_t ACol, bool ALayout) {
  THtmlBlock* cellule = Cells[static_cast<size_t>(ARow)][static_cast<size_t>(ACol)].Block;
  if (AWidth <= 0 || cellule == nullptr) return TSize{};
  THtmlDocument& document = Document();
  // The line state is left as it was found, also when the layout stops early.
  struct TFinLigne {
    THtmlDocument& D;
    ~TFinLigne() { D.ResetLine(); }
  } fin{document};
  const int32_t ph = cellule->GetPaddingLeft(0) + cellule->GetPaddingRight(0);
  const int32_t pv = cellule->GetPaddingTop() + cellule->GetPaddingBottom();
  // Both declared sizes include the padding, so they compare directly with AWidth and with the
  // measured height.
  const int32_t fw = cellule->RealSize(cellule->FWidth) + ph;
  const int32_t fh = cellule->RealSize(cellule->FHeight) + pv;
  // The style has to be in force before the layout, since the text is measured with it.
  document.ApplyNodeStyle(*cellule);
  int32_t largeur = AWidth;
  TSize resultat;
  bool aligne = false;
  bool placeeVerticalement = false;
  // With both sizes declared and enough room, or clipped contents, the cell already has its size.
  // The contents are still laid out, for their lines and their height.
  if (cellule->FWidth > 0 && cellule->FHeight > 0 && (cellule->ClipsOverflow() || AWidth >= fw)) {
    resultat = TSize{fw, fh};
    aligne = cellule->HasExplicitHAlign();
    placeeVerticalement = cellule->FVAlign == vaAlignCenter || cellule->FVAlign == vaAlignBottom;
    if (ALayout && aligne) largeur = fw;
  }
  // In a column wider than the declared width, the contents still wrap at the declared width.
  if (cellule->FWidth > 0 && largeur >= fw) largeur = fw;
  const int32_t gauche = cellule->GetPaddingLeft(0);
  const int32_t haut = cellule->GetPaddingTop();
  // The height available is that of the document's target area, not of the cell, so the contents
  // can show how tall they really are.
  const TRect contenu{gauche, haut, largeur - cellule->GetPaddingRight(0), haut + document.FDestRect.Height()};
  // When the padding leaves no room, the declared size found above is returned, or an empty one.
  if (contenu.Width() <= 0 || contenu.Height() <= 0) return resultat;
  TPoint plume{contenu.Left, contenu.Top};
  int32_t maxX = contenu.Left;
  // Right and centred lines are recorded by the pass whose widths are final, and read back while
  // the cell is drawn.
  const bool lignesAlignees = ALayout && cellule->HasExplicitHAlign();
  if (lignesAlignees) cellule->StartLinesInfo();
  const bool place = document.LayoutChildren(*cellule, contenu, plume, maxX);
  // The last line ends without a break that would have recorded it, so it is added here.
  if (lignesAlignees && document.FCurrInline != nullptr && document.FCurrInline->HasExplicitHAlign())
    cellule->AddLineInfo(document.FCurrInline, contenu, plume);
  int32_t bas = plume.Y + cellule->GetPaddingBottom();
  // A pen away from the left edge means an open line whose height is not yet in plume.Y.
  if (plume.X > contenu.Left) bas += document.CurrentLineHeight();
  // Returns the height of the contents rather than the declared one. ComputeRowHeights keeps it in
  // OrigSize.cy, while FinalSize.cy still receives at least the declared height.
  if (place && placeeVerticalement) return TSize{resultat.cx, std::min(fh, bas)};
  if (aligne) return resultat;
  resultat = TSize{std::max(maxX + cellule->GetPaddingRight(0), fw), bas};
  // A clipped cell may not grow past its declared sizes; a size that was not declared still
  // follows the contents.
  if (cellule->ClipsOverflow()) {
    if (cellule->FWidth > 0) resultat.cx = std::min(resultat.cx, fw);
    if (cellule->FHeight > 0) resultat.cy = std::min(resultat.cy, fh);
  }
  return resultat;
}

// Works on FinalSize or OrigSize as AUseFinal says, both reading and writing. It refills
// CacheColWidths and CacheLefts and returns the sum of the widths without the spacing between
// columns.
int32_t TTableManager::ComputeColumnWidths(bool AUseFinal) {
  const auto largeur = [AUseFinal](TypeCellSizes& AC) -> int32_t& {
    return AUseFinal ? AC.FinalSize.cx : AC.OrigSize.cx;
  };
  const auto n = static_cast<size_t>(MaxCols);
  CacheColWidths.assign(n, 0);
  CacheLefts.assign(n, 0);
  // A cell spanning columns counts here only when it spans rows too.
  const auto compte = [](const TypeCellSizes& AC) {
    return AC.Block != nullptr && (AC.Block->FColSpan <= 0 || AC.Block->FRowSpan > 0);
  };
  for (auto& ligne : Cells)
    for (size_t c = 0; c < ligne.size(); ++c)
      if (compte(ligne[c])) CacheColWidths[c] = std::max(CacheColWidths[c], largeur(ligne[c]));
  // Each counted cell takes the width of its column before the spans are shared out.
  for (auto& ligne : Cells)
    for (size_t c = 0; c < ligne.size(); ++c)
      if (compte(ligne[c])) largeur(ligne[c]) = CacheColWidths[c];
  int64_t total = 0;
  for (const int32_t w : CacheColWidths) total += w;
  if (total == 0) return 0;

  // The spanning cells in the order the step visits them, column by column and row by row.
  std::vector<TCelluleEtendue> etendues;
  for (size_t c = 0; c < n; ++c)
    for (auto& ligne : Cells)
      if (c < ligne.size() && ligne[c].Block != nullptr && ligne[c].Block->FColSpan > 1)
        etendues.push_back(TCelluleEtendue{c, static_cast<size_t>(ligne[c].Block->FColSpan), &largeur(ligne[c])});
  const int32_t espace = GetBorderSpacing();
  RepartirEtendues(CacheColWidths, etendues, espace, Layout == tlCollapsed, ToursMax());
  // The cells spanning no columns take their column's width; the step reads only the spanning
  // ones, so this once at its end is as every time a column grew.
  for (auto& ligne : Cells)
    for (size_t c = 0; c < ligne.size() && c < n; ++c)
      if (ligne[c].Block != nullptr && ligne[c].Block->FColSpan <= 0) largeur(ligne[c]) = CacheColWidths[c];
  total = 0;
  for (size_t c = 0; c < n; ++c) {
    // The left edge is the sum of the widths before it plus one spacing per column: widths of 50
    // and 30 with a spacing of 2 start at 0 and 52, and the total returned is 80.
    CacheLefts[c] = BornerGeometrieTable(total + static_cast<int64_t>(c) * espace);
    total += CacheColWidths[c];
  }
  return BornerGeometrieTable(total);
}

void TTableManager::ShrinkColumns() {
  // The next ComputeColumnWidths reads this state and passes it on to RepartirEtendues.
  Layout = tlCollapsed;
  // Spanning cells give up their old width, which would otherwise push the columns back to their
  // former size.
  for (auto& ligne : Cells)
    for (auto& cellule : ligne)
      if (cellule.Block != nullptr && cellule.Block->FColSpan > 0) cellule.FinalSize.cx = 0;
  const int32_t disponible = TableSize.cx;
  const auto n = static_cast<size_t>(MaxCols);
  const bool egales =
      std::all_of(CacheColWidths.begin(), CacheColWidths.end(), [&](int32_t AW) { return AW == CacheColWidths[0]; });
  std::vector<int32_t> largeurs = CacheColWidths;
  if (!egales) {
    // Columns no wider than an equal share keep their width and the others divide the rest in
    // proportion. For 50, 200 and 150 from an original 400 into 300, the share is 100: 50 stays,
    // and the others get 250/350 of their width, 142 and 107.
    const int32_t part = disponible / MaxCols;
    int64_t etroites = 0;
    for (const int32_t w : largeurs)
      if (w <= part) etroites += w;
    for (int32_t& w : largeurs)
      if (w > part) w = Proportion(w, disponible - etroites, WidthOrigine - etroites);
    for (auto& ligne : Cells)
      for (size_t c = 0; c < ligne.size() && c < n; ++c)
        if (ligne[c].Block != nullptr && ligne[c].Block->FColSpan <= 0) ligne[c].FinalSize.cx = largeurs[c];
    return;
  }
  // Equal columns are all scaled alike: three of 100 brought down to 150 become 50 each.
  for (auto& ligne : Cells)
    for (size_t c = 0; c < ligne.size() && c < n; ++c)
      if (ligne[c].Block != nullptr && ligne[c].Block->FColSpan <= 0 && ligne[c].FinalSize.cx > 0)
        ligne[c].FinalSize.cx = Proportion(largeurs[c], disponible, WidthOrigine);
}

void TTableManager::ExpandColumns() {
  // Only a table that declares a width is stretched; otherwise it keeps the width of its contents.
  if (Table->FWidth <= 0 && Table->FWidthPerCent <= 0) return;
  Layout = tlExpanded;
  for (auto& ligne : Cells)
    for (auto& cellule : ligne)
      if (cellule.Block != nullptr && cellule.Block->FColSpan > 0) cellule.FinalSize.cx = 0;
  const std::vector<int32_t> naturelles = CacheColWidths;
  const int32_t disponible = TableSize.cx;
  const auto n = static_cast<size_t>(MaxCols);
  const auto nonEtendue = [](const TypeCellSizes& AC) { return AC.Block != nullptr && AC.Block->FColSpan <= 0; };
  if (SizePerCentColCnt == 0) {
    const bool toutesEnPixels = SizePxColCnt == MaxCols;
    // The surplus goes to the columns without a size; when all have a size in pixels, it goes to
    // all of them.
    const int32_t parmi = toutesEnPixels ? MaxCols : NoSizeDefinedColCnt;
    if (parmi <= 0) return;
    const int32_t surplus = disponible - WidthOrigine;
    for (auto& ligne : Cells) {
      int32_t servies = 0;
      for (size_t c = 0; c < ligne.size() && c < n; ++c) {
        if (!nonEtendue(ligne[c]) || ligne[c].FinalSize.cx <= 0) continue;
        if (!toutesEnPixels && ColFixedWidth[c] > 0) continue;
        // The pixels left by the division go one each to the first cells served: a surplus of 10
        // among 3 gives 4, 3 and 3. The count restarts in each row.
        ligne[c].FinalSize.cx = naturelles[c] + surplus / parmi + (servies < surplus % parmi ? 1 : 0);
        ++servies;
      }
    }
    return;
  }
  std::vector<int32_t> largeurs = naturelles;
  std::vector<bool> ensemble(n, false);
  // Columns without a percentage keep their natural width, and the percentages apply to what
  // remains.
  int64_t gardees = 0;
  for (size_t c = 0; c < n; ++c)
    if (ColPerCentWidth[c] <= 0) gardees += naturelles[c];
  const int64_t reste = disponible - gardees;
  for (size_t c = 0; c < n; ++c) {
    if (ColPerCentWidth[c] <= 0) continue;
    // A percent column whose contents need more than its share keeps its natural width. With 300
    // remaining, a 20% column 90 wide exceeds its 60 and stays at 90, while a 50% column 120 wide
    // is below 150 and joins the sharing. As reste does not change in the loop, the order of the
    // columns has no effect.
    if (int64_t{naturelles[c]} * 100 > int64_t{ColPerCentWidth[c]} * reste)
      gardees += naturelles[c];
    else
      ensemble[c] = true;
  }
  const int64_t partageable = disponible - gardees;
  int64_t donne = 0;
  int32_t membres = 0;
  for (size_t c = 0; c < n; ++c)
    if (ensemble[c]) {
      // In the same example, 400 in all less 100 and 90 leaves 210 to share, and the 50% column
      // first takes 105.
      largeurs[c] = Proportion(ColPerCentWidth[c], partageable, 100);
      donne += largeurs[c];
      ++membres;
    }
  if (membres > 0) {
    // The sharing columns also divide equally what their percentages leave: the single one here
    // receives the other 105, and 100 + 90 + 210 fills the 400.
    const int64_t laisse = std::max<int64_t>(partageable - donne, 0);
    int32_t servies = 0;
    for (size_t c = 0; c < n; ++c)
      if (ensemble[c]) {
        largeurs[c] += static_cast<int32_t>(laisse / membres + (servies < laisse % membres ? 1 : 0));
        ++servies;
      }
  }
  for (auto& ligne : Cells)
    for (size_t c = 0; c < ligne.size() && c < n; ++c)
      if (nonEtendue(ligne[c])) ligne[c].FinalSize.cx = largeurs[c];
}

// Needs the final column widths, because the height of the text depends on where its lines break.
// Measuring in layout mode also records the aligned lines for the drawing.
void TTableManager::ComputeRowHeights() {
  for (size_t r = 0; r < Cells.size(); ++r)
    for (size_t c = 0; c < Cells[r].size(); ++c) {
      TypeCellSizes& cellule = Cells[r][c];
      if (cellule.Block == nullptr) continue;
      const TSize mesure = MeasureCell(cellule.FinalSize.cx, static_cast<int32_t>(r), static_cast<int32_t>(c), true);
      cellule.OrigSize.cy = mesure.cy;
      // A declared height is a minimum: taller contents make the cell grow.
      cellule.FinalSize.cy = std::max(mesure.cy, cellule.Block->RealSize(cellule.Block->FHeight));
    }
  CacheRowHeights.assign(Cells.size(), 0);
  const auto sansEtendue = [](const TypeCellSizes& AC) { return AC.Block == nullptr || AC.Block->FRowSpan <= 0; };
  for (size_t r = 0; r < Cells.size(); ++r) {
    // Cells spanning rows are left out, or their whole height would fall on their first row.
    for (const auto& cellule : Cells[r])
      if (sansEtendue(cellule)) CacheRowHeights[r] = std::max(CacheRowHeights[r], cellule.FinalSize.cy);
    for (auto& cellule : Cells[r])
      if (sansEtendue(cellule) && cellule.Block != nullptr) cellule.FinalSize.cy = CacheRowHeights[r];
  }
  // The cells spanning rows in the order the step visits them, row by row.
  std::vector<TCelluleEtendue> etendues;
  for (size_t r = 0; r < Cells.size(); ++r)
    for (auto& cellule : Cells[r])
      if (cellule.Block != nullptr && cellule.Block->FRowSpan > 1)
        etendues.push_back(TCelluleEtendue{r, static_cast<size_t>(cellule.Block->FRowSpan), &cellule.FinalSize.cy});
  // Rows use the same sharing as columns, but without the collapsed mode, since only widths are
  // shrunk.
  RepartirEtendues(CacheRowHeights, etendues, GetBorderSpacing(), false, ToursMax());
  // The cells spanning no rows take their row's height (the step reads only the spanning ones).
  for (size_t r = 0; r < Cells.size(); ++r)
    for (auto& autre : Cells[r])
      if (sansEtendue(autre) && autre.Block != nullptr) autre.FinalSize.cy = CacheRowHeights[r];
}

}  // namespace orv
