// Grouped rows: where a grouped row's arrow, buttons and text lie, and the
// expanding and collapsing the grid asks of the data model, with the
// selection carried across by article (the rows move, the articles stay).
#include <algorithm>
#include <span>

#include "lists/grid/KerbelListe.h"

namespace orv {

namespace {

// Works out horizontal positions inside a grouped row, tests the mouse against them, and changes
// which groups are open. Positions build on IndentationCumul: DebutTexteCumul adds the arrow to
// it, and the buttons are laid out from there. An expansion records the selected articles, lets
// the data interface change the rows, then has AppliquerDeploiement resize the grid and put the
// selection back. FArticlesParLigne links both ends, pairing old rows with articles until the
// restore clears it. Data rows count from 1 and grid rows from 0 with the fixed ones first, so
// conversions shift by FFixedRows - 1.
bool EstDessinLigne(TypeDessinCumul ADessin) {
  return ADessin == dcLigne || ADessin == dcLigneCustom || ADessin == dcTitre;
}

}  // namespace

// False when the row has no article or the data interface has no group record for it. The article
// number is written after the record is filled, so it is the one the row gave.
bool TKerbelListe::GetInfoCumulLigne(int32_t ARow, TypeInfoCumul& AInfo) {
  uint32_t article = 0;
  if (!ArticleDeLigne(ARow, article) || !FInterfaceurListe->GetInfoCumul(article, AInfo)) return false;
  AInfo.NumeroArticle = article;
  return true;
}

// ---------------------------------------------------------------------------
// Geometry

int32_t TKerbelListe::IndentationCumul(const TypeInfoCumul& AInfo, bool AAvecMarge) const {
  // Without the margin the level steps of the custom and whole-line cases drop out too; only
  // column widths can still add to x.
  const int32_t m = AAvecMarge ? MargeCellule() : 0;
  const int32_t w0 = FTailleZero.cx;
  const int32_t ligne = FDrawInfo.EffectiveVertLineWidth;
  const int32_t derniere = FDrawInfo.GetIndexCol(pcLeftCenter, vPartielle);
  // A column counts only where it is on screen: fixed, or scrolled from the
  // first scrolled one to the last partly visible one.
  const auto aLEcran = [&](int32_t ACol) { return ACol < FFixedCols || (ACol >= FTopLeft.X && ACol <= derniere); };
  int32_t x = m;
  if (AInfo.CustomColIndex >= 0) {
    // Two zero-widths per level below the first, less CustomIndentNegatif. Level 4 with a negative
    // indent of 1 gives 4 - 1 - 1 = 2 steps, so 4 * w0; the max stops a large negative indent from
    // pulling x left of the margin.
    if (AAvecMarge) x += 2 * w0 * std::max(AInfo.FLevel - AInfo.CustomIndentNegatif - 1, 0);
    for (int32_t i = 0; i < AInfo.CustomColIndex && i < FColCount; ++i)
      if (aLEcran(i)) x += GetLargeurColonneAffichee(i) + ligne;
  } else if (EstDessinLigne(AInfo.DessinCumul)) {
    // A row drawn as one line ignores the columns: with a margin of 4 and w0 of 7, level 3 starts
    // at 4 + 2 * 7 * 2 = 32.
    if (AAvecMarge) x += 2 * w0 * std::max(AInfo.FLevel - 1, 0);
  } else {
    // Each level takes one column.
    for (int32_t i = 0; i + 1 < AInfo.FLevel && i < FColCount; ++i)
      if (aLEcran(i)) x += GetLargeurColonneAffichee(i) + ligne;
  }
  return x;
}

// Integer arithmetic: a zero 13 high gives 26 / 3 = 8 for a closed arrow and 7 for an open one.
int32_t TKerbelListe::TailleFlecheHauteur(int32_t AHauteurZero, bool AOuverte) {
  return AHauteurZero * 2 / 3 - (AOuverte ? 1 : 0);
}

// A title reserves no room for an arrow, so its text starts right at the indentation.
int32_t TKerbelListe::DebutTexteCumul(const TypeInfoCumul& AInfo) const {
  if (AInfo.DessinCumul == dcTitre) return IndentationCumul(AInfo, true);
  return IndentationCumul(AInfo, true) + TailleFleche(false) + MargeCellule();
}

// The hit zone runs up to the start of the text, so the margin after the arrow responds as well.
// Both ends count.
bool TKerbelListe::DansFlecheCumul(const TypeInfoCumul& AInfo, int32_t AX) const {
  return AX >= IndentationCumul(AInfo, true) && AX <= DebutTexteCumul(AInfo);
}

int32_t TKerbelListe::TailleBoutonCumul() const { return TailleCarreInterieur(2); }

// Buttons take the place where the text would start. With that start at 40, buttons 16 wide and a
// gap of 4, index 2 lies at 40 + 2 * 20 = 80. A negative index counts as 0.
int32_t TKerbelListe::GaucheBoutonCumul(const TypeInfoCumul& AInfo, int32_t AIndex) const {
  return DebutTexteCumul(AInfo) + std::max(AIndex, 0) * (TailleBoutonCumul() + EspaceTitre());
}

// The empty case needs its own return: index -1 would be raised to 0 and the result would lie one
// button too far right.
int32_t TKerbelListe::FinBoutonsCumul(const TypeInfoCumul& AInfo) const {
  if (AInfo.BoutonsCumul.empty()) return DebutTexteCumul(AInfo);
  return GaucheBoutonCumul(AInfo, static_cast<int32_t>(AInfo.BoutonsCumul.size()) - 1) + TailleBoutonCumul();
}

// Returns the button's index, or -1 in a gap or outside; ABouton is written only on a hit. Both
// edges count, and the leftmost match wins.
int32_t TKerbelListe::BoutonCumulEnX(const TypeInfoCumul& AInfo, int32_t AX, TypeBoutonCumul& ABouton) const {
  const int32_t taille = TailleBoutonCumul();
  for (size_t i = 0; i < AInfo.BoutonsCumul.size(); ++i) {
    const int32_t gauche = GaucheBoutonCumul(AInfo, static_cast<int32_t>(i));
    if (AX >= gauche && AX <= gauche + taille) {
      ABouton = AInfo.BoutonsCumul[i];
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

// Only the left edge changes. The first case shifts it relative to the cell, while the other
// replaces it with a position computed from the grid's left, column 0 standing for level 1.
TRect TKerbelListe::RectTexteCumul(int32_t ACol, const TRect& ARect, const TypeInfoCumul& AInfo) const {
  TRect r = ARect;
  if (AInfo.CustomLastLevelOrRepetitionIndent != 0) {
    r.Left += TailleFleche(true) * AInfo.CustomLastLevelOrRepetitionIndent + MargeCellule();
  } else {
    // In a list of one level per column, each column starts its text where
    // the level it stands for does.
    r.Left = DebutTexteCumul(TypeInfoCumul::CreateLevel(AInfo.FEstDeploye, ACol + 1, AInfo.FLevelMax, dcCellule));
  }
  return r;
}

// The mouse's questions on the grouped row of ARow, its record completed by
// its columns (a custom column moves the arrow).
int32_t TKerbelListe::BoutonCumulEnX(int32_t ARow, int32_t AX) {
  TypeInfoCumul info;
  TypeInfosCell infos;
  TypeBoutonCumul bouton = bcPlus;
  return InfosCumulLigne(ARow, info, infos) ? BoutonCumulEnX(info, AX, bouton) : -1;
}

bool TKerbelListe::DansFlecheCumul(int32_t ARow, int32_t AX) {
  TypeInfoCumul info;
  TypeInfosCell infos;
  return InfosCumulLigne(ARow, info, infos) && DansFlecheCumul(info, AX);
}

// Does nothing when the row yields no group record; whether the expansion took place is not
// reported to the caller.
void TKerbelListe::DeployerLigneCumul(int32_t ARow, bool ADeployer) {
  TypeInfoCumul info;
  TypeInfosCell infos;
  if (InfosCumulLigne(ARow, info, infos)) DeployerLigneCumul(info, ADeployer);
}

// ---------------------------------------------------------------------------
// Expanding and collapsing

bool TKerbelListe::DeployerLigneCumul(const TypeInfoCumul& AInfo, bool ADeployer) {
  // Asking for the state the group already has returns false, with no call to the data interface
  // and no event.
  if (ADeployer == AInfo.FEstDeploye || !AInfo.EstDeployable()) return false;
  if (!FInterfaceurListe || (FListePanneau && FListePanneau->RechercheIncrementaleAffichee())) return false;
  bool conserver = false;
  std::vector<uint32_t> lignes;
  // Must come before Deployer: afterwards the same row numbers may belong to other articles.
  const std::vector<uint32_t> articles = ArticlesSelection(conserver, lignes);
  const bool fait = FInterfaceurListe->Deployer(AInfo.NumeroArticle, ADeployer, conserver, lignes);
  if (fait) AppliquerDeploiement(ADeployer, AInfo.NumeroArticle, articles, conserver, lignes);
  // Raised last, so a handler finds the grid already resized and the selection restored.
  if (fait && SurDeploiementCumul) SurDeploiementCumul(AInfo.NumeroArticle, ADeployer);
  return fait;
}

bool TKerbelListe::DeployerTout(bool ADeployer) {
  if (!FInterfaceurListe || !FInterfaceurListe->GetIndexAffichage()) return false;
  if (FListePanneau && FListePanneau->RechercheIncrementaleAffichee()) return false;
  bool conserver = false;
  std::vector<uint32_t> lignes;
  const std::vector<uint32_t> articles = ArticlesSelection(conserver, lignes);
  const bool fait = FInterfaceurListe->DeployerTout(ADeployer, conserver, lignes);
  // Article 0 stands for the whole list here. SurDeploiementCumul is not raised on this path.
  if (fait) AppliquerDeploiement(ADeployer, 0, articles, conserver, lignes);
  return fait;
}

// Opens the groups so that levels 1 to ANiveau show. Asking for the deepest level is a plain full
// expansion, reported as true whatever DeployerTout returned; otherwise everything is collapsed
// first and the upper levels are reopened.
bool TKerbelListe::DeployerJusquAuNiveau(int32_t ANiveau) {
  if (!FInterfaceurListe || (FListePanneau && FListePanneau->RechercheIncrementaleAffichee())) return false;
  if (ANiveau == FNombreNiveaux) {
    DeployerTout(true);
    return true;
  }
  bool fait = DeployerTout(false);
  IIndexAffichageListe* index = FInterfaceurListe->GetIndexAffichage();
  if (ANiveau > 1 && index) {
    // The articles of the levels above ANiveau, level by level from the first.
    std::vector<uint32_t> aDeployer;
    std::vector<uint32_t> niveau;
    FInterfaceurListe->GetEnfants(niveau, 0, false, true);
    // For ANiveau 3, the first pass takes level 1 and fetches level 2, the second takes level 2,
    // and the loop stops. Level 3 is shown but not itself opened. An empty level ends the walk
    // early in a shallower tree.
    for (int32_t n = 1; n < ANiveau && !niveau.empty(); ++n) {
      aDeployer.insert(aDeployer.end(), niveau.begin(), niveau.end());
      std::vector<uint32_t> suivant;
      for (uint32_t article : niveau) {
        std::vector<uint32_t> enfants;
        FInterfaceurListe->GetEnfants(enfants, article, false, true);
        suivant.insert(suivant.end(), enfants.begin(), enfants.end());
      }
      niveau = std::move(suivant);
    }
    bool conserver = false;
    std::vector<uint32_t> lignes;
    fait = FInterfaceurListe->DeployerArticles(aDeployer, true, conserver, lignes);
    DefinirNombreLignes(index->NombreLignes(), 1, 0);
  }
  return fait;
}

void TKerbelListe::AppliquerDeploiement(bool ADeployer, uint32_t AArticle,
                                        const std::vector<uint32_t>& AArticlesSelection, bool AConserver,
                                        const std::vector<uint32_t>& ALignes) {
  IIndexAffichageListe* index = FInterfaceurListe ? FInterfaceurListe->GetIndexAffichage() : nullptr;
  if (!index) return;
  // The new row count has to be in place before the selection is restored, since that step reads
  // heights and tests cells at the new rows.
  SetDimensions(FColCount, index->NombreLignes() + FFixedRows, false);
  if (FListePanneau) FListePanneau->Redisposer();
  if (AConserver) {
    // When the data interface follows the selection itself, it is handed the kept rows as well as
    // the grid.
    if (FInterfaceurListe->SuitSelection()) FInterfaceurListe->AffecterSelection(&ALignes);
    for (uint32_t ligne : ALignes)
      if (ligne > 0) FSelection.Ajouter(ligne);
  } else {
    RestaurerSelectionArticles(AArticlesSelection);
  }
  if (FListePanneau) FListePanneau->DoDeploiement(ADeployer, AArticle);
  Invalidate();
}

// ---------------------------------------------------------------------------
// The selection by article

std::vector<uint32_t> TKerbelListe::ArticlesSelection(bool& AConserver, std::vector<uint32_t>& ALignes) {
  // Also leaves FArticlesParLigne filled, which RestaurerSelectionArticles needs later to trace
  // selected cells.
  SauverArticlesSelection();
  std::vector<uint32_t> articles;
  articles.reserve(FArticlesParLigne.size());
  for (const auto& [ligne, article] : FArticlesParLigne) articles.push_back(article);
  AConserver = false;
  // These are the raw selected rows, so they need not match the articles one for one: rows without
  // an article stay in, and rows selected only through cells are not there.
  ALignes.assign(FSelection.Elements().begin(), FSelection.Elements().end());
  return articles;
}

void TKerbelListe::SauverArticlesSelection() {
  IIndexAffichageListe* index = FInterfaceurListe ? FInterfaceurListe->GetIndexAffichage() : nullptr;
  if (!index || FInterfaceurListe->SuitSelection()) return;
  FArticlesParLigne.clear();
  // Every article is asked before any is filed: the owner's look-ups, far
  // apart in a long list, then overlap. The rows come in ascending order.
  const auto lignes = FSelection.Elements();
  std::vector<uint32_t> articles(lignes.size());
  for (size_t i = 0; i < lignes.size(); ++i) articles[i] = index->ArticleDeLigne(static_cast<int32_t>(lignes[i]));
  FArticlesParLigne.reserve(lignes.size());
  for (size_t i = 0; i < lignes.size(); ++i)
    if (articles[i] != 0) FArticlesParLigne.emplace_back(static_cast<int32_t>(lignes[i]), articles[i]);
  if (FSelectionCellules.Cellules().empty()) return;
  // The selected cells' rows, keyed by data row as the rows are, merged in.
  const auto parLigne = [](const std::pair<int32_t, uint32_t>& AA, const std::pair<int32_t, uint32_t>& AB) {
    return AA.first < AB.first;
  };
  std::vector<int32_t> lignesCellules;
  for (const TListCoord& cellule : FSelectionCellules.Cellules())
    if (const int32_t ligne = cellule.Y - FFixedRows + 1; ligne > 0) lignesCellules.push_back(ligne);
  // Several selected cells can share a row; sorting and removing repeats leaves one look-up per
  // row, in the ascending order the merge needs.
  std::sort(lignesCellules.begin(), lignesCellules.end());
  lignesCellules.erase(std::unique(lignesCellules.begin(), lignesCellules.end()), lignesCellules.end());
  // Marks where the entries from selected rows end. It is kept as an offset because appending may
  // reallocate the vector and invalidate iterators.
  const auto finLignes = static_cast<std::ptrdiff_t>(FArticlesParLigne.size());
  for (const int32_t ligne : lignesCellules) {
    // Searches only the first, sorted part, as new entries are being appended behind it. The
    // comparison looks at the row alone, so the 0 given as article has no effect.
    if (std::binary_search(FArticlesParLigne.begin(), FArticlesParLigne.begin() + finLignes,
                           std::pair<int32_t, uint32_t>{ligne, 0}, parLigne))
      continue;
    if (const uint32_t article = index->ArticleDeLigne(ligne); article != 0)
      FArticlesParLigne.emplace_back(ligne, article);
  }
  // Joins the two ascending runs into one, which the lower_bound in RestaurerSelectionArticles
  // relies on.
  std::inplace_merge(FArticlesParLigne.begin(), FArticlesParLigne.begin() + finLignes, FArticlesParLigne.end(),
                     parLigne);
}

void TKerbelListe::RestaurerSelectionArticles(const std::vector<uint32_t>& AArticles) {
  IIndexAffichageListe* index = FInterfaceurListe ? FInterfaceurListe->GetIndexAffichage() : nullptr;
  if (AArticles.empty() || !index || FInterfaceurListe->SuitSelection()) return;
  if (!FOptions.Contient(goCellSelect)) {
    // The rows are all asked first, then checked with their heights read
    // together (see SauverArticlesSelection).
    std::vector<int32_t> grille(AArticles.size());
    for (size_t i = 0; i < AArticles.size(); ++i) {
      const int32_t ligne = index->LigneDeArticle(AArticles[i]);
      // An article that no longer has a row, for instance inside a collapsed group, becomes -1 and
      // is dropped below. With 2 fixed rows, data row 4 is grid row 5.
      grille[i] = ligne > 0 ? ligne + FFixedRows - 1 : -1;
    }
    std::vector<int32_t> hauteurs(AArticles.size());
    HauteursLignes(grille, hauteurs);
    std::vector<uint32_t> lignes;
    lignes.reserve(AArticles.size());
    for (size_t i = 0; i < AArticles.size(); ++i)
      if (grille[i] >= 0 && CelluleSelectionnable(TListCoord{0, grille[i]}, false, hauteurs[i], AArticles[i]))
        lignes.push_back(static_cast<uint32_t>(grille[i] - FFixedRows + 1));
    FSelection.AffecterTableau(lignes);
  } else if (!FArticlesParLigne.empty()) {
    // Limits the restored cells to the articles passed in, even if FArticlesParLigne holds more.
    const TypeEnsemble<uint32_t> gardes{std::span<const uint32_t>(AArticles)};
    // Each cell follows its article to its new row, in the selection's
    // order (its first cell stays the anchor); the others go.
    std::vector<TListCoord> cellules;
    for (const TListCoord& c : FSelectionCellules.Cellules()) {
      const int32_t ancienne = c.Y - FFixedRows + 1;
      const auto trouve =
          std::lower_bound(FArticlesParLigne.begin(), FArticlesParLigne.end(), ancienne,
                           [](const std::pair<int32_t, uint32_t>& AP, int32_t ALigne) { return AP.first < ALigne; });
      // lower_bound may stop on a later row, hence the equality test. A cell in a fixed row gives
      // 0 or less, finds no entry and is dropped.
      if (trouve == FArticlesParLigne.end() || trouve->first != ancienne || !gardes.Contient(trouve->second)) continue;
      const int32_t ligne = index->LigneDeArticle(trouve->second);
      const TListCoord nouvelle{c.X, ligne + FFixedRows - 1};
      if (ligne > 0 && CelluleSelectionnable(nouvelle, false)) cellules.push_back(nouvelle);
    }
    // Emptied only now because the loop above was still reading it.
    FSelectionCellules.Vider();
    for (const TListCoord& c : cellules) FSelectionCellules.Ajouter(c);
  }
  // The pairs describe the rows before the change, so they must not serve a second restore.
  FArticlesParLigne.clear();
}

}  // namespace orv
