// The list copied as text: each cell's text is what the cell shows, drawn
// onto the recording canvas, or the export form of its record; the lines go
// to the clipboard or to the incremental search.
#include <algorithm>
#include <map>
#include <utility>

#include "lists/grid/InfoColonne.h"
#include "lists/grid/KerbelListe.h"
#include "platform/vcl/Clipbrd.h"
#include "ui/html/DocumentHtml.h"

namespace orv {

namespace {

// Turns the grid's rows into lines of separated text, returned to the caller or put on the
// clipboard. ExtraireLignesTexte leads: it writes the title and data lines, LignesFixesBasTexte
// then adds the panel's bottom rows, and ColonnesFixesDroiteTexte comes last and lengthens the
// lines already there. A cell's text is taken from its record by TexteExportCellule, or from
// TexteCelluleDessinee, which draws the cell and reads back what was recorded. These steps share
// the canvas in FCanvasExportCSV and the work cell FMetaInfosCellTravail, so whoever opens the
// canvas has to release it.
inline constexpr char16_t RS_SelectionCopiee[] = u"La sélection a été copiée dans le presse-papiers";
inline constexpr char16_t RS_LignesCopiees[] = u"Les lignes ont été copiées dans le presse-papiers";
inline constexpr char16_t RS_ListeCopiee[] = u"La liste a été copiée dans le presse-papiers";

// The range 1 to 0x20 takes in the space as well as tabs and line breaks: with ';' as separator, a
// b and a;b are quoted but a-b is not.
bool AGuillemeter(StringView ACellule, char16_t ASeparateur) {
  for (const char16_t c : ACellule)
    if (c == u'"' || c == ASeparateur || (c >= 1 && c <= 0x20)) return true;
  return false;
}

void AjouterCellule(String& ALigne, StringView ACellule, char16_t ASeparateur) {
  if (!AGuillemeter(ACellule, ASeparateur)) {
    ALigne.append(ACellule);
    return;
  }
  ALigne.push_back(u'"');
  for (const char16_t c : ACellule) {
    // A quote inside a quoted cell is doubled, so that it is not read as the closing one: 5" x
    // becomes "5"" x".
    if (c == u'"') ALigne.push_back(u'"');
    ALigne.push_back(c);
  }
  ALigne.push_back(u'"');
}

}  // namespace

String TKerbelListe::LigneTexte(const std::vector<String>& ACellules, char16_t ASeparateur) {
  // A line made of one empty cell is written as a pair of quotes, which tells it from a line
  // without cells, written as nothing.
  if (ACellules.size() == 1 && ACellules[0].empty()) return u"\"\"";
  String ligne;
  for (size_t i = 0; i < ACellules.size(); ++i) {
    // The separator goes between cells, so empty cells keep their place: a, empty, b with ';'
    // gives a;;b.
    if (i > 0) ligne.push_back(ASeparateur);
    AjouterCellule(ligne, ACellules[i], ASeparateur);
  }
  return ligne;
}

String TKerbelListe::TexteLignes(const std::vector<String>& ALignes) {
  size_t taille = 0;
  // The 2 is the line break added below; the last line gets one too, so the reserved size is
  // exact.
  for (const String& ligne : ALignes) taille += ligne.size() + 2;
  String texte;
  texte.reserve(taille);
  for (const String& ligne : ALignes) {
    texte.append(ligne);
    texte.append(u"\r\n");
  }
  return texte;
}

void TKerbelListe::CopierTexteDansPressePapier(StringView ATexte, StringView AMessage) {
  // With nothing to copy, the clipboard keeps its content and no message is shown.
  if (ATexte.empty()) return;
  Clipboard().SetAsText(ATexte);
  AfficherToast(AMessage);
}

void TKerbelListe::AfficherToast(StringView AMessage) {
  if (FListePanneau) FListePanneau->AfficherToastCopie(AMessage);
}

String TKerbelListe::TexteExportHtml(const TypeInfosCell& AInfos) {
  // The order matters: a text set for the export wins over the parsed document, and drawing is the
  // last resort.
  if (!AInfos.CustomExportCSV.empty()) return AInfos.CustomExportCSV;
  if (AInfos.FHtmlDoc) return AInfos.FHtmlDoc->ToPlainText(false, true);
  // The text drawn as HTML onto a recording canvas: what it records.
  const bool ouvert = FCanvasExportCSV != nullptr;
  // A canvas already opened by the caller is reused and left open; one created here is released on
  // both ways out.
  TCanvasExportCSV& canvas = ouvert ? *FCanvasExportCSV : CreerCanvasExport(meCSV);
  const TRect r{0, 0, Width(), Height()};
  canvas.PrepareNextCellExportCSV(r);
  String texte;
  try {
    DrawStdHTML(r, AInfos.FTexte, {}, true);
    texte = canvas.GetTexte();
  } catch (...) {
    // Without this release, a failed drawing would leave the canvas in place and the next call
    // would take it for its caller's.
    if (!ouvert) LibererCanvasExport();
    throw;
  }
  if (!ouvert) LibererCanvasExport();
  return texte;
}

// False means that the record was never filled, and callers may then use another text. A filled
// record returns true even if its text is empty.
bool TKerbelListe::TexteExportCellule(const TypeInfosCell& AInfos, String& ATexte) {
  ATexte.clear();
  if (!AInfos.Initialized()) return false;
  ATexte = AInfos.FDrawCell == dwHtml ? TexteExportHtml(AInfos) : AInfos.ToString(iceCsv);
  return true;
}

// Needs the recording canvas to be open already, otherwise the text is empty. The record is left
// in FMetaInfosCellTravail, where ExtraireLignesTexte reads the span after the call.
String TKerbelListe::TexteCelluleDessinee(int32_t ACol, int32_t ARow) {
  if (!FCanvasExportCSV) return String();
  TCanvasExportCSV& canvas = *FCanvasExportCSV;
  TAbstractInfoColonne* colonne = GetInfoColonneAffichee(ACol);
  // The height is at least 1, so that a row of no height still gives a rectangle to draw in.
  const TRect r{0, 0, GetLargeurColonneAffichee(ACol), std::max(1, GetHauteurLigne(ARow))};
  // Only the texts count: the calls recorded for the previous cell go.
  canvas.Vider();
  canvas.PrepareNextCellExportCSV(r);
  if (!colonne) return String();
  TMetaInfosCell& travail = FMetaInfosCellTravail;
  // The work cell is reused from cell to cell: what the previous one left must go before the
  // column fills it.
  travail.Invalider();
  DisposerCelluleMatrice(travail, ACol, ARow, r, cCentral);
  if (ARow < FFixedRows) {
    AppliquerPoliceTitre();
    colonne->DessinerCelluleTitre(ACol, ARow, r);
  } else {
    AppliquerPoliceCellule();
    // The column is asked for a record first. A filled record is drawn by the grid; if there is
    // none and the column answered false, the column draws the cell itself. An answer of true with
    // an unfilled record draws nothing.
    travail.FResultatGetInfosCell = InfosCelluleColonne(ACol, ARow, r, travail.Infos());
    travail.FInitialized = true;
    if (travail.Infos().Initialized()) {
      travail.Infos().FCellRect = r;
      travail.Infos().FCellPos = TListCoord{ACol, ARow};
      DessinerInfosCellule(travail.Infos(), {}, false);
    } else if (!travail.FResultatGetInfosCell) {
      colonne->DessinerCellule(ACol, ARow, r, {});
    }
  }
  String texte = canvas.GetTexte();
  // A cell that recorded a picture but no text is represented by its hint: the column's default
  // one in a title row, the panel's in a data row when hints were asked for.
  if (texte.empty() && canvas.FGraphic) {
    if (ARow < FFixedRows) {
      texte = colonne->FDefaultHintCelluleTitre;
    } else if (FHintCopie && FListePanneau) {
      int32_t largeurSup = 0;
      // The panel counts columns and rows from 1, without the fixed rows: with one fixed row, grid
      // cell (0, 1) is asked for as (1, 1).
      texte = FListePanneau->SurAccederHint(ACol + 1, ARow - FFixedRows + 1, colonne->Nom, largeurSup);
    }
  }
  return texte;
}

// Adds the bottom rows to AResultat and returns the index of each added line, which
// ColonnesFixesDroiteTexte needs to find them again. The panel must exist: the caller checks it.
std::vector<size_t> TKerbelListe::LignesFixesBasTexte(std::vector<String>& AResultat, char16_t ASeparateur,
                                                      bool AListeEntiere) {
  std::vector<size_t> lignes;
  const int32_t nombre = FListePanneau->NombreLignesFixesBas();
  // Bottom rows belong to the copy of the whole list; a selection copy gets an empty index list,
  // hence no footer cells either.
  if (!AListeEntiere || nombre <= 0) return lignes;
  struct Fin {
    TKerbelListe& Liste;
    // The destructor releases the canvas even if a column raises while it fills or draws its cell.
    ~Fin() { Liste.LibererCanvasExport(); }
  } fin{*this};
  TCanvasExportCSV& canvas = CreerCanvasExport(meCSV);
  const int32_t titre = std::max(0, FListePanneau->DecalageColonnes());
  std::vector<String> cellules;
  for (int32_t b = 0; b < nombre; ++b) {
    cellules.clear();
    if (titre >= FColCount) {
      // The caption would cover every column: the line keeps its cells, empty.
      cellules.resize(static_cast<size_t>(FColCount));
    } else if (titre >= 1) {
      // The caption sits in the last column before the offset. With an offset of 2 and 5 columns:
      // one empty cell, the caption, then columns 2 to 4, five cells in all.
      cellules.resize(static_cast<size_t>(titre - 1));
      String texte;
      // The caption is asked of the first column after the offset, though it is written one column
      // before it.
      if (TAbstractInfoColonne* colonne = GetInfoColonneAffichee(titre)) {
        TypeInfosCell infos;
        TListZiZDrawState etat{gdFixed, gdNotEditable};
        colonne->GetFixedBottomTitleInfosCell(b, etat, infos);
        TexteExportCellule(infos, texte);
      }
      cellules.push_back(std::move(texte));
    }
    for (int32_t c = titre; c < FColCount;) {
      TAbstractInfoColonne* colonne = GetInfoColonneAffichee(c);
      if (!colonne) {
        cellules.emplace_back();
        ++c;
        continue;
      }
      TypeInfosCell infos;
      // Bottom cells count their columns from the offset, not from the grid's first column.
      infos.FCellPos = TListCoord{c - titre, b};
      TListZiZDrawState etat;
      String texte;
      if (colonne->GetFixedInfosCell(0, fckFixedBottomRow, b, etat, infos)) {
        TexteExportCellule(infos, texte);
      } else {
        // Without a record, the column draws the cell; the canvas is emptied first so that the
        // previous cell's text is not read again.
        const TRect r{0, 0, GetLargeurColonneAffichee(c), std::max(1, FListePanneau->HauteurLigneFixeBas(b))};
        canvas.Vider();
        canvas.PrepareNextCellExportCSV(r);
        AppliquerPoliceCellule();
        colonne->DessinerFixedBottomRow(c - titre, b, r, {});
        texte = canvas.GetTexte();
      }
      cellules.push_back(std::move(texte));
      // A span below 1 counts as 1, otherwise the loop would not move on. A span of 3 at column 2
      // writes the text and two empty cells, then goes on at column 5.
      const int32_t etendue = std::max<int32_t>(1, infos.ColSpan);
      for (int32_t k = 1; k < etendue && static_cast<int32_t>(cellules.size()) < FColCount; ++k)
        cellules.emplace_back();
      c += etendue;
    }
    // The index is taken before the line is added, so it is that of the new line.
    lignes.push_back(AResultat.size());
    AResultat.push_back(LigneTexte(cellules, ASeparateur));
  }
  return lignes;
}

// Appends the panel's right columns to lines that already exist. It relies on their order:
// ALignesTitre title lines first, then one line for each entry of ALignesDonnees, while ALignesBas
// gives the bottom lines by index.
void TKerbelListe::ColonnesFixesDroiteTexte(std::vector<String>& AResultat, char16_t ASeparateur, int32_t ALignesTitre,
                                            const std::vector<int32_t>& ALignesDonnees,
                                            const std::vector<size_t>& ALignesBas) {
  const int32_t nombre = FListePanneau->NombreColonnesFixesDroite();
  if (nombre <= 0) return;
  struct Fin {
    TKerbelListe& Liste;
    ~Fin() { Liste.LibererCanvasExport(); }
  } fin{*this};
  CreerCanvasExport(meCSV);
  // Left to right as shown: the first of the panel's right columns is the rightmost.
  std::vector<TAbstractInfoColonne*> colonnes;
  // The panel's rank of each column kept. Missing columns are skipped, so the position in colonnes
  // is not enough: with ranks 2 and 0 present, position 1 is rank 0.
  std::vector<int32_t> rangs;
  for (int32_t j = nombre - 1; j >= 0; --j) {
    if (TAbstractInfoColonne* colonne = FListePanneau->ColonneFixeDroite(j)) {
      colonnes.push_back(colonne);
      rangs.push_back(j);
    }
  }
  // Each right cell is quoted as every other cell, so that a tab, a line
  // break or a quote in it cannot shift what is pasted.
  auto ajouter = [&](String& ALigne, StringView ATexte) {
    ALigne.push_back(u'\t');
    AjouterCellule(ALigne, ATexte, ASeparateur);
  };
  std::vector<String> cellules;
  for (int32_t t = 0; t < ALignesTitre && t < static_cast<int32_t>(AResultat.size()); ++t) {
    cellules.clear();
    for (size_t i = 0; i < colonnes.size(); ++i) {
      TAbstractInfoColonne& colonne = *colonnes[i];
      TGroupeColonne groupe;
      // A group's title is written once, on its first column; the neighbours that belong to it get
      // empty cells. A group without a title borrows that of the column.
      if (!FGroupesColonnes.empty() && GroupeDeColonne(colonne.Nom, groupe, t)) {
        cellules.push_back(!groupe.Titre.empty()        ? groupe.Titre
                           : !colonne.TitreLong.empty() ? colonne.TitreLong
                                                        : colonne.TitreCourt);
        while (i + 1 < colonnes.size() && groupe.NomsColonnes.Contient(colonnes[i + 1]->Nom)) {
          cellules.emplace_back();
          ++i;
        }
        continue;
      }
      String texte = !colonne.TitreLong.empty() ? colonne.TitreLong : colonne.TitreCourt;
      // A column without a long or short title may still supply a title record, whose export text
      // is used.
      if (texte.empty()) {
        TypeInfosCell infos;
        TListZiZDrawState etat{gdFixed, gdNotEditable};
        colonne.GetTitleInfosCellAtypique(t, etat, infos);
        TexteExportCellule(infos, texte);
      }
      cellules.push_back(std::move(texte));
    }
    String& ligne = AResultat[static_cast<size_t>(t)];
    ligne.push_back(u'\t');
    ligne.append(LigneTexte(cellules, ASeparateur));
  }
  const bool avecCumuls = FInterfaceurListe && FInterfaceurListe->AvecRegroupement();
  for (size_t k = 0; k < ALignesDonnees.size(); ++k) {
    const size_t indice = static_cast<size_t>(ALignesTitre) + k;
    if (indice >= AResultat.size()) break;
    const int32_t r = ALignesDonnees[k];
    uint32_t article = 0;
    const bool avecArticle = ArticleDeLigne(r, article) && article != 0;
    for (size_t i = 0; i < colonnes.size(); ++i) {
      TAbstractInfoColonne& colonne = *colonnes[i];
      TypeInfosCell infos;
      String texte;
      TypeInfoCumul cumul;
      // The order of the tests matters: the column can complete the total only after GetInfoCumul
      // has found it, and the levels are compared last. A row at its deepest level takes the
      // ordinary path below.
      if (avecCumuls && avecArticle && FInterfaceurListe->GetInfoCumul(article, cumul) &&
          [&] {
            cumul.Initialized = true;
            cumul.NumeroArticle = article;
            return colonne.CompleterInfosCumul(article, cumul, infos);
          }() &&
          cumul.FLevel < cumul.FLevelMax) {
        if (!TexteExportCellule(infos, texte)) texte = cumul.Texte;
      } else {
        // The column may have filled part of the record before the test failed, so the ordinary
        // path starts from a new one.
        infos = TypeInfosCell();
        infos.FCellPos = TListCoord{rangs[i], r};
        TListZiZDrawState etat;
        if (colonne.GetFixedInfosCell(article, fckFixedRightCol, r, etat, infos)) TexteExportCellule(infos, texte);
      }
      ajouter(AResultat[indice], texte);
    }
  }
  // The footer cells, beside the bottom rows.
  int32_t pieds = 0;
  for (const int32_t j : rangs) pieds = std::max(pieds, FListePanneau->NombreCellulesPied(j));
  // Footer cells need a bottom line to stand on: columns with 1 and 3 footer cells beside 2 bottom
  // lines give 2 passes.
  pieds = std::min(pieds, static_cast<int32_t>(ALignesBas.size()));
  // The creation row has a place in the grid but no line in the text, so the row number handed to
  // the column is one more than the line's index.
  const int32_t creation = FZiZOptions.Contient(AvecCreation) ? 1 : 0;
  for (int32_t j = 0; j < pieds; ++j) {
    const size_t indice = ALignesBas[static_cast<size_t>(j)];
    for (size_t i = 0; i < colonnes.size(); ++i) {
      String texte;
      // A column with fewer footer cells than its neighbours still adds an empty cell, which keeps
      // the next columns aligned.
      if (j < FListePanneau->NombreCellulesPied(rangs[i])) {
        TypeInfosCell infos;
        TListZiZDrawState etat;
        if (colonnes[i]->GetFixedInfosCell(0, fckFooter, static_cast<int32_t>(indice) + creation, etat, infos))
          TexteExportCellule(infos, texte);
      }
      ajouter(AResultat[indice], texte);
    }
  }
}

// Builds the lines in the order titles, data, bottom rows, right columns. ANiveau keeps the rows
// of one level, a negative value keeps them all. When the text goes to the clipboard, the returned
// list is empty.
std::vector<String> TKerbelListe::ExtraireLignesTexte(char16_t ASeparateur, bool AAvecHint, int32_t ANiveau,
                                                      bool ASelectionSeule, bool AVersPressePapier) {
  std::vector<String> resultat;
  // The displayed columns must match the grid's column count, since the loops below look columns
  // up by grid index; otherwise nothing is extracted.
  if (FColonnesAffichees.Count() != FColCount) return resultat;
  const bool creation = FZiZOptions.Contient(AvecCreation);
  // With AvecCreation one fixed row is not a title: 2 fixed rows give 1 title line.
  const int32_t lignesTitre = std::max(0, creation ? FFixedRows - 1 : FFixedRows);
  resultat.reserve(static_cast<size_t>(std::max(0, creation ? FRowCount - 1 : FRowCount)));

  // Whatever raises, the recording, the hint switch and the owner's
  // position are given back.
  struct Fin {
    TKerbelListe& Liste;
    // Set once the owner's position has been saved, so that the destructor never restores a
    // position that was not.
    bool Pointeurs = false;
    ~Fin() {
      Liste.FCalculExportEnCours = false;
      Liste.FHintCopie = false;
      Liste.LibererCanvasExport();
      if (Liste.FListePanneau) {
        Liste.FListePanneau->MasquerProgression();
        if (Pointeurs) Liste.FListePanneau->SurRestaurerPointeurs();
      }
    }
  } fin{*this};
  FHintCopie = AAvecHint;
  CreerCanvasExport(meCSV);
  if (FListePanneau) FListePanneau->DebuterTraitement();

  // The range, and for a selection copy the selected columns of each row.
  int32_t colDebut = 0, colFin = FColCount - 1;
  int32_t ligneDebut = FFixedRows, ligneFin = FRowCount - 1;
  const bool modeCellules = FOptions.Contient(goCellSelect);
  // Grid row to selected columns. In row mode the column list stays empty: the presence of the row
  // is what counts.
  std::map<int32_t, std::vector<int32_t>> carte;
  if (ASelectionSeule) {
    if (modeCellules && !FSelectionCellules.Cellules().empty()) {
      // The bounds start reversed, so the first usable cell sets both ends and the others widen
      // them.
      colDebut = FColCount, colFin = -1, ligneDebut = FRowCount, ligneFin = -1;
      for (const TListCoord& c : FSelectionCellules.Cellules()) {
        if (c.X < 0 || c.X >= FColCount || c.Y < FFixedRows || c.Y >= FRowCount) continue;
        colDebut = std::min(colDebut, c.X), colFin = std::max(colFin, c.X);
        ligneDebut = std::min(ligneDebut, c.Y), ligneFin = std::max(ligneFin, c.Y);
        carte[c.Y].push_back(c.X);
      }
    } else if (!modeCellules || FSelectionCellules.Cellules().empty()) {
      ligneDebut = FRowCount, ligneFin = -1;
      for (const uint32_t d : FSelection.Elements()) {
        // The row selection counts from 1 after the fixed rows: with 2 fixed rows, element 1 is
        // grid row 2. Element 0 falls on a fixed row and is dropped.
        const int32_t r = static_cast<int32_t>(d) + FFixedRows - 1;
        if (r < FFixedRows || r >= FRowCount) continue;
        ligneDebut = std::min(ligneDebut, r), ligneFin = std::max(ligneFin, r);
        carte[r];
      }
    }
    // A selection with no usable row falls back to the whole list, which then also gets its title
    // lines and bottom rows.
    if (carte.empty()) {
      colDebut = 0, colFin = FColCount - 1, ligneDebut = FFixedRows, ligneFin = FRowCount - 1;
    }
  }
  const bool selection = !carte.empty();
  // The lookup would add a missing row to the map; the data loop calls this after checking that
  // the row is there.
  auto colonneSelectionnee = [&](int32_t ARow, int32_t ACol) {
    if (!selection || !modeCellules) return true;
    const std::vector<int32_t>& cols = carte[ARow];
    return std::find(cols.begin(), cols.end(), ACol) != cols.end();
  };

  std::vector<String> cellules;
  cellules.reserve(static_cast<size_t>(std::max(0, FColCount)));

  // Title lines: a column repeating the title of the line above writes it once.
  if (!selection) {
    // The last title written for each column. A title equal to it leaves an empty cell; a
    // different one replaces it.
    std::vector<String> memoire(static_cast<size_t>(std::max(0, FColCount)));
    for (int32_t t = 0; t < lignesTitre; ++t) {
      cellules.clear();
      for (int32_t c = 0; c < FColCount; ++c) {
        TAbstractInfoColonne* colonne = GetInfoColonneAffichee(c);
        TGroupeColonne groupe;
        if (colonne && !FGroupesColonnes.empty() && GroupeDeColonne(colonne->Nom, groupe, t)) {
          cellules.push_back(groupe.Titre.empty() ? TexteCelluleDessinee(c, t) : groupe.Titre);
          while (c + 1 < FColCount) {
            TAbstractInfoColonne* suivante = GetInfoColonneAffichee(c + 1);
            // The group's title covers neighbours only: the first column outside the group ends
            // it, even if another member comes later.
            if (!suivante || !groupe.NomsColonnes.Contient(suivante->Nom)) break;
            cellules.emplace_back();
            ++c;
          }
          continue;
        }
        String texte = TexteCelluleDessinee(c, t);
        String& memoireCol = memoire[static_cast<size_t>(c)];
        if (texte == memoireCol) {
          cellules.emplace_back();
        } else {
          memoireCol = texte;
          cellules.push_back(std::move(texte));
        }
      }
      resultat.push_back(LigneTexte(cellules, ASeparateur));
    }
  }

  // Data lines, and the grid row of each.
  std::vector<int32_t> lignesDonnees;
  const bool avecCumuls = FInterfaceurListe && FInterfaceurListe->AvecRegroupement();
  if (FListePanneau && ligneDebut <= ligneFin) {
    // The owner's position is saved before it is moved to the first row, and the flag is set right
    // after, so that a later exception still restores it.
    FListePanneau->SurSauverPointeurs();
    fin.Pointeurs = true;
    FListePanneau->SurAccederAuPremier(TListCoord{0, ligneDebut});
  }
  for (int32_t r = ligneDebut; r <= ligneFin; ++r) {
    if (FListePanneau) FListePanneau->AfficherProgression(ligneDebut, ligneFin, r);
    // Rows of no height are hidden and are not copied; in a selection, neither are the unselected
    // rows lying between the selected ones.
    if (GetHauteurLigne(r) == 0 || (selection && !carte.count(r))) continue;
    if (ANiveau >= 0 && !FNiveauxLignesExport.empty()) {
      if (r >= static_cast<int32_t>(FNiveauxLignesExport.size())) break;
      if (FNiveauxLignesExport[static_cast<size_t>(r)].Level != ANiveau) continue;
    }
    uint32_t article = 0;
    TypeInfoCumul cumul;
    if (avecCumuls) {
      // In a grouped list the row is reached by its article. If none is found, article stays 0 and
      // the cells are drawn; without grouping that is the case for all rows.
      if (ArticleDeLigne(r, article) && article != 0 && FInterfaceurListe->GetInfoCumul(article, cumul)) {
        cumul.Initialized = true;
        cumul.NumeroArticle = article;
      }
    } else if (FListePanneau && r > ligneDebut) {
      FListePanneau->SurAvancer(TListCoord{0, r});
    }
    cellules.clear();
    for (int32_t c = colDebut; c <= colFin;) {
      if (FListePanneau) {
        int32_t genre = idxAjouter;
        // The panel may put a text before the cell, in place of it, or in place of the rest of the
        // line; genre says which. An empty text adds no cell.
        String texte = FListePanneau->IndexationLigne(c, r - FFixedRows, genre);
        if (!texte.empty()) cellules.push_back(std::move(texte));
        if (genre == idxRemplacerLigne) break;
        if (genre == idxRemplacerCellule) {
          ++c;
          continue;
        }
      }
      const bool choisie = colonneSelectionnee(r, c);
      // The covered cells of a span show nothing: empty cells, never beyond
      // the line's column count.
      auto ajouterEtendue = [&](int32_t AEtendue) {
        for (int32_t k = 1; k < AEtendue && static_cast<int32_t>(cellules.size()) < FColCount; ++k)
          cellules.emplace_back();
        c += std::max<int32_t>(1, AEtendue);
      };
      auto texteDessine = [&] {
        // An unselected column leaves an empty cell, so that the selected ones stay under one
        // another from line to line.
        if (!choisie) {
          cellules.emplace_back();
          ++c;
          return;
        }
        cellules.push_back(TexteCelluleDessinee(c, r));
        // The record the drawing left in the work cell gives the span.
        ajouterEtendue(FAvecFusionCellules ? FMetaInfosCellTravail.Infos().ColSpan : 1);
      };
      if (article == 0) {
        texteDessine();
        continue;
      }
      TMetaInfosCell& travail = FMetaInfosCellTravail;
      travail.Invalider();
      const TRect rect{0, 0, GetLargeurColonneAffichee(c), std::max(1, GetHauteurLigne(r))};
      // The flag is raised for this one call; if it raises, the destructor of Fin lowers it.
      FCalculExportEnCours = avecCumuls;
      RemplirMetaCellule(travail, rect, article, cumul, c, r, TypeCellBorders());
      FCalculExportEnCours = false;
      const TypeInfoCumul& infoCumul = travail.InfosCumulGardees();
      if (infoCumul.Initialized && infoCumul.NumeroArticle != 0) {
        // The text of such a grouped row stands for the whole line, so the columns after it are
        // not written. A checkbox in the first column is the exception: the loop goes on after it.
        if (infoCumul.DessinCumul == dcLigne || infoCumul.DessinCumul == dcTitre) {
          String texte;
          if (!TexteExportCellule(travail.Infos(), texte)) texte = infoCumul.Texte;
          // Neither the record nor the total has a text: the cell is drawn instead and the line
          // goes on column by column.
          if (texte.empty()) {
            texteDessine();
            continue;
          }
          cellules.push_back(std::move(texte));
          if (FAvecColonneCoche && c == 0 && travail.Infos().FDrawCell == dwCoche) {
            c += std::max<int32_t>(1, travail.Infos().ColSpan);
            continue;
          }
          break;
        }
        texteDessine();
        continue;
      }
      if (!travail.FResultatGetInfosCell) {
        texteDessine();
        continue;
      }
      String texte;
      // An unselected cell stays empty, but its span still counts, so the next column is the right
      // one.
      if (choisie) TexteExportCellule(travail.Infos(), texte);
      cellules.push_back(std::move(texte));
      ajouterEtendue(travail.Infos().ColSpan);
    }
    resultat.push_back(LigneTexte(cellules, ASeparateur));
    lignesDonnees.push_back(r);
  }
  if (FListePanneau) {
    FListePanneau->MasquerProgression();
    // The position is given back here and the flag lowered, so that the destructor does not
    // restore it a second time.
    if (fin.Pointeurs) FListePanneau->SurRestaurerPointeurs();
    fin.Pointeurs = false;
  }
  LibererCanvasExport();
  if (FListePanneau) {
    // The bottom rows come before the right columns, which need their indexes. Both open a canvas
    // of their own, hence the release just above.
    const std::vector<size_t> lignesBas = LignesFixesBasTexte(resultat, ASeparateur, !selection);
    if (!modeCellules)
      ColonnesFixesDroiteTexte(resultat, ASeparateur, selection ? 0 : lignesTitre, lignesDonnees, lignesBas);
  }

  if (AVersPressePapier) {
    // The selection takes precedence over the level; a selection that fell back to the whole list
    // is announced as lines or as a list.
    const String message = selection ? RS_SelectionCopiee : ANiveau != -1 ? RS_LignesCopiees : RS_ListeCopiee;
    const String texte = TexteLignes(resultat);
    resultat.clear();
    CopierTexteDansPressePapier(texte, message);
  }
  return resultat;
}

}  // namespace orv
