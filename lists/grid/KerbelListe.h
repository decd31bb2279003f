// The list grid: the windowed control inside every list panel of the
// console. It keeps the columns (their descriptors, widths and order), the
// row heights, the current cell, the selection, the zoom level and its
// options; it stores no cell: each cell is filled by its column descriptor
// when painted, for the article the data model shows on that row. The panel
// around it (IPanneauListe) owns it, gives it its scroll bars, buttons and
// events, and ends it (Terminer) before freeing it. Made by CreerListe,
// which completes it once the whole class is built. GUI thread only.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/containers/TypeEnsemble.h"
#include "foundation/properties/JeuxCouleurs.h"
#include "foundation/properties/PiktFontCombinaisons.h"
#include "lists/cells/CanvasExportCSV.h"
#include "lists/cells/I_InterfaceurListe.h"
#include "lists/cells/InfoColonneBase.h"
#include "lists/cells/InfosCell.h"
#include "lists/cells/ParseurListe.h"
#include "lists/cells/PersistanceColonnes.h"
#include "lists/cells/TypesListeKerbel.h"
#include "lists/grid/ControlesCellules.h"
#include "lists/grid/Etendues.h"
#include "lists/grid/GridCellsSelection.h"
#include "lists/grid/InfoColonne.h"
#include "lists/grid/MatricePeinture.h"
#include "lists/grid/PanneauListe.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/EtatDessin.h"
#include "ui/forms/I_Saisies.h"
#include "ui/forms/KBDragControlKerbel.h"
#include "ui/html/VocabulaireHtml.h"
#include "ui/skin/InfosDebug.h"

namespace orv {

class TDragObject;
class THtmlContent;
class THtmlDocument;
class TKBPngImage;

// The span of a cell over the columns after it: its first and last
// columns, its count, the rectangle from the first cell's left-top to the
// last cell's right-bottom, and whether it was cut (at the last column or
// at the end of the fixed columns).
struct TEtendueCellule {
  int32_t PremiereColonne = 0;
  int32_t DerniereColonne = 0;
  int32_t Nombre = 1;
  TRect Rect;
  bool Coupee = false;
};

// What a title cell shows, for the grid's title renderer: nothing but its
// background (Fond), its texts, its picture, its pictogram or its shape, in
// Zone, with the picture placed at Position.
struct TContenuTitreListe {
  enum TGenre : uint8_t { Fond, Rien, Texte, Image, Pictogramme, Forme };
  TGenre Genre = Fond;
  TRect Zone;
  String TexteLong;
  String TexteCourt;
  TPicTextPosition Position = ptpLeftPicCenterTxt;
  TCtrlColors Couleurs;
  TFontStyles Style;
};

// What an element renderer placed: the text's rectangle, the element's
// (picture, pictogram or shape), and whether the text and the element did
// not both fit at their full width.
struct TypeRectsElementTexte {
  TRect RectTexte;
  TRect RectElement;
  bool TexteReduit = false;
  bool TitreCourtUtilise = false;  // a title's short caption replaced the long one
};

// The zoom levels: 1 the normal size, each level a point more.
inline constexpr int32_t kZoomMin = 1;
inline constexpr int32_t kZoomMax = 6;

class TKerbelListe : public TCustomControl,
                     public ISelectionManagerListe,
                     public IDrawControlManager,
                     public ICommandesDebug,
                     public IInfoDebug,
                     public ISaisieCustomEdition {
public:
  // The grid of APanneau (borrowed; nil: a grid without panel), owned by
  // AOwner when given.
  TKerbelListe(TComponent* AOwner, IPanneauListe* APanneau);
  ~TKerbelListe() override;

  // Ends the grid while its panel is whole: the panel closes what it shows
  // for it, the column order is saved, the data interface detached. The
  // panel calls it before it frees the grid; the destructor does the rest
  // for a grid freed without it (without asking the panel anything).
  void Terminer();

  // The interfaces of a component: not counted, the owner frees the grid.
  HRESULT QueryInterface(const Guid& AIid, void** AObj) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  // Dimensions.
  int32_t ColCount() const { return FColCount; }
  int32_t RowCount() const { return FRowCount; }
  int32_t FixedCols() const { return FFixedCols; }
  int32_t FixedRows() const { return FFixedRows; }
  int32_t DefaultColWidth() const { return FDefaultColWidth; }
  int32_t DefaultRowHeight() const { return FDefaultRowHeight; }
  int32_t DefaultMinColWidth() const { return FDefaultMinColWidth; }
  int32_t ListLineWidth() const { return FListLineWidth; }
  int32_t HauteurTitre() const { return FHauteurTitre; }
  int32_t HauteurTitreGroupe() const { return FHauteurTitreGroupe; }
  int32_t EcartSeparation() const { return FEcartSeparation; }
  // The row-height style: 18, 22 or 26 pixels at 96 DPI (0, 1, any other).
  void SetStyleHauteurLignes(int32_t AStyle);
  // The title rows' heights and the column-group title rows', in pixels.
  void SetHauteursTitre(int32_t ATitre, int32_t AGroupe) {
    FHauteurTitre = ATitre;
    FHauteurTitreGroupe = AGroupe;
  }
  const TEtendues& ColWidthsEtendues() const { return FColWidths; }
  const TEtendues& RowHeightsEtendues() const { return FRowHeights; }
  int32_t GetLargeurColonneAffichee(int32_t ACol) const {
    if (FColWidths.empty() || ACol < 0 || ACol >= NombreEtendues(FColWidths)) return FDefaultColWidth;
    return FColWidths[static_cast<size_t>(ACol) + 1];
  }
  int32_t GetHauteurLigneStockee(int32_t ARow) const {
    if (FRowHeights.empty() || ARow < 0 || ARow >= NombreEtendues(FRowHeights)) return FDefaultRowHeight;
    return FRowHeights[static_cast<size_t>(ARow) + 1];
  }
  // Counts and fixed parts. A count of 0 columns leaves no fixed column, a
  // row count below 1 becomes 1; the fixed parts shrink with the counts and
  // grow them. A change of the fixed parts brings the view back to the
  // first scrolled cell.
  void SetColCount(int32_t AValeur);
  void SetRowCount(int32_t AValeur);
  void SetFixedCols(int32_t AValeur);
  void SetFixedRows(int32_t AValeur);
  void SetDimensions(int32_t ANewColCount, int32_t ANewRowCount, bool AReindexer);
  void SetListLineWidth(int32_t AValeur);
  // Every column back to the new default (never below the minimum width).
  void SetDefaultColWidth(int32_t ALargeur);
  // Raises the default and every narrower column to the new minimum.
  void SetDefaultMinColWidth(int32_t ALargeur);
  // Every row back to the new default height.
  void SetDefaultRowHeight(int32_t AHauteur);
  TColor CouleurLigneCreation() const { return FCouleurLigneCreation; }
  void SetCouleurLigneCreation(TColor ACouleur);
  // The creation row's captions (nothing is written there without any) and
  // the column whose left edge starts them.
  void SetLibellesCreation(StringView ACourt, StringView ALong);
  const String& LibelleCreationCourt() const { return FLibelleCreationCourt; }
  const String& LibelleCreationLong() const { return FLibelleCreationLong; }
  void SetColonneCreation(int32_t AColonne);
  int32_t ColonneCreation() const { return FColonneCreation; }
  // Where the creation caption starts: right of the check column, else the
  // left of the creation column in the last paint's first line (0 when it
  // is not shown).
  int32_t DebutColonneCreation();

  // Data rows: ANombre rows after the fixed ones. With AMontrer the
  // selection is scrolled into view; DefinirNombreLignes also puts data row
  // APremiere at the top (when positive) and shows the selection in mode 2.
  void SetNombreLignesDonnees(int32_t ANombre, bool AMontrer);
  void DefinirNombreLignes(int32_t ANombre, int32_t AMode, int32_t APremiere);

  // Sizes. The setters raise EInvalidListOperation "Indice de grille hors
  // limites" for an index outside the grid (negative included: it would
  // write outside the storage); the getters answer the default there. A
  // column is never narrower than the minimum width; a height is stored as
  // given. Inside an update bracket the change is only noted.
  void SetLargeurColonneAffichee(int32_t ACol, int32_t ALargeur);
  void SetHauteurLigne(int32_t ARow, int32_t AHauteur);
  // The height row ARow is shown with: the title rows at the title heights
  // (when they are computed), a row the incremental search filtered out 0,
  // else its stored height; zoomed.
  int32_t GetHauteurLigne(int32_t ARow) const;
  // The rows whose stored height is not the default, ascending, with those
  // heights. A list where every other row has the default needs nothing per
  // row: the layout after a sort or a height change reads these few.
  struct TLigneHorsDefaut {
    int32_t Ligne;
    int32_t Hauteur;
  };
  const std::vector<TLigneHorsDefaut>& LignesHorsDefaut() const {
    // Asked at every walk of the rows: read again only after a change.
    if (FHorsDefautAJour && FDefautHorsDefaut == FDefaultRowHeight) [[likely]]
      return FHorsDefaut;
    return LireLignesHorsDefaut();
  }
  // The heights of many rows (Ligne: the grid's row), as that many
  // SetHauteurLigne calls in the same order would set them, except that a
  // row already at its height is left and that only a change is noticed.
  // An index outside the grid raises as SetHauteurLigne does, the rows
  // before it set.
  void SetHauteursLignes(std::span<const TLigneHorsDefaut> AHauteurs);
  // AHauteurs[i] = GetHauteurLigne(ALignes[i]), the rows in any order. While
  // no search filters rows and the rows of other heights are known, a
  // scrolled row's height comes from them, no stored height being read.
  void HauteursLignes(std::span<const int32_t> ALignes, std::span<int32_t> AHauteurs) const;
  // The pixels the scrolled rows ADebut to AFin - 1 take as shown (their
  // displayed heights), each shown row followed by ATrait.
  int32_t EtendueLignes(int32_t ADebut, int32_t AFin, int32_t ATrait) const;
  // The panel tells the grid that the open search filters other rows: the
  // rows' displayed heights are read again at the next layout.
  void LignesFiltreesChangees();
  // The panel lends its open search's hidden rows, one flag per grid row,
  // while the search shows (nil otherwise): the heights read them directly.
  void SetMasqueRecherche(const std::vector<uint8_t>* AMasque) {
    FMasqueRecherche = AMasque;
    LignesFiltreesChangees();
  }
  // Whether the title rows take the title heights: not when the panel says
  // so, nor when a title row was given a height of its own.
  bool CalculAutoHauteursTitre() const;
  // The displayed widths copied back to the column descriptors (what the
  // layout saves), the panel told of each changed column; nothing inside
  // an update bracket.
  void SynchroniserLargeursColonnes();
  // Every displayed column at its descriptor's default width.
  void LargeursParDefaut();
  // The width the check column takes at the left of the scrolled part
  // (with its line); 0 when there is none or it is scrolled away.
  int32_t LargeurColonneCoche() const;
  int32_t HauteurStyleLignes() const;
  int32_t HauteurCarreStandard() const { return std::min(22, HauteurStyleLignes()); }

  // Options. Switching to cell selection empties the row selection, and
  // back; no selection excludes multiple selection; a creation row needs a
  // fixed row.
  TListOptions Options() const { return FOptions; }
  void SetOptions(TListOptions AOptions);
  TZiZOptions ZiZOptions() const { return FZiZOptions; }
  void SetZiZOptions(TZiZOptions AOptions);
  bool EditableListe() const { return FEditable; }
  bool AvecZoom() const { return FAvecZoom; }
  void SetAvecZoom(bool AValeur) { FAvecZoom = AValeur; }

  // The selection of data rows (1-based). The following data interface
  // hears of each change.
  // The AIndex-th selected row in ascending order (from 1); 0 outside.
  uint32_t LigneSelectionnee(int32_t AIndex) const;
  int32_t NombreLignesSelectionnees() const { return static_cast<int32_t>(FSelection.Count()); }
  bool EstLigneSelectionnee(uint32_t ALigne) const;
  // Adds ALigne when its row may be selected, and moves the current cell
  // onto it; whether it was added (False for an unselectable row, which
  // leaves the current cell).
  bool SelectionnerLigne(uint32_t ALigne);
  bool DeselectionnerLigne(uint32_t ALigne);
  // The selection becomes the positive rows of ALignes that may be selected.
  void SetLignesSelectionnees(const std::vector<int32_t>& ALignes);
  void SelectionnerTout();
  void DeselectionnerTout();
  // Nothing selected, the current cell above the data rows.
  void AnnulerSelection();
  // Scrolls to the first selected row (cell) unless one is in view.
  void MontrerSelection();
  void MontrerCellulesSelectionnees();

  // The column registry: every column by creation (owned, Numero its
  // position + 1), in the user's order, and as displayed (display column i).
  // Removes the column of number ANumero (and its name from the groups);
  // the others are numbered again. False when there is none.
  bool SupprimerColonne(int32_t ANumero);
  void ViderColonnes();
  // The displayed columns applied to the grid: their count and widths,
  // inside an update bracket (one column's refusal leaves the others).
  void AppliquerColonnes();
  // The displayed columns in the user's order, the refused ones left out.
  void ReordonnerColonnesAffichees();
  // The user's order from a saved layout: ANumeros by creation rank, shown
  // where AVisibles says; the columns not named are left out of both
  // orders. Nothing when the arrays differ in length.
  void RestaurerOrdreColonnes(const std::vector<int32_t>& ANumeros, const std::vector<bool>& AVisibles);
  // Moves the column of creation rank ANumero to position APosition (from
  // 1) of the user's order.
  void DeplacerColonneNumero(int32_t ANumero, int32_t APosition);
  void DeplacerColonne(StringView ANom, int32_t APosition);
  // The user dragged display column ADe to display position AVers, or a row.
  void ColonneDeplacee(int32_t ADe, int32_t AVers);
  void LigneDeplacee(int32_t ADe, int32_t AVers);
  int32_t NombreColonnes() const { return FColonnesOrdreCreation.Count(); }
  // Column ANumero is edited at step AEtape (from 1) of a new row.
  void SetOrdreEditionCreation(int32_t ANumero, int32_t AEtape);
  const std::vector<int32_t>& OrdreEditionCreation() const { return FOrdreEditionCreation; }

  // Column look-ups: nil, -1, 0 or empty when there is no such column.
  TAbstractInfoColonne* GetInfoColonne(int32_t ANumero) const;
  // At display index ACol (from 0).
  TAbstractInfoColonne* GetInfoColonneAffichee(int32_t ACol) const;
  // At display position ARang (from 1).
  TAbstractInfoColonne* InfoColonneAfficheeRang(int32_t ARang) const;
  // At index AIndex (from 0) of the user's order.
  TAbstractInfoColonne* GetInfoColonneOrdonnee(int32_t AIndex) const;
  TAbstractInfoColonne* InfoColonneParNom(StringView ANom) const;
  TAbstractInfoColonne* InfoColonneAfficheeParNom(StringView ANom) const;
  // Position (from 1) of ANom in the user's order.
  int32_t IndiceColonne(StringView ANom) const;
  int32_t NumeroColonne(StringView ANom) const;
  int32_t NumeroColonneAffichee(int32_t ARang) const;
  int32_t NumeroColonneOrdonnee(int32_t ARang) const;
  // Display position + 1 of column ANumero: 0 when hidden, -1 when none.
  int32_t RangAffichageColonne(int32_t ANumero) const;
  // Position + 1 in the user's order: 0 when absent from it, -1 when none.
  int32_t RangColonne(int32_t ANumero) const;
  String GetNomColonne(int32_t ANumero) const;
  String GetNomColonneAffichee(int32_t ARang) const;
  bool ColonneAfficheeNumero(int32_t ANumero) const;
  bool ColonneAffichee(StringView ANom) const;
  // Widths by column: a number or name without column falls back to the
  // displayed width of index ANumero - 1 (of index 0 for a name).
  int32_t GetLargeurColonneNumero(int32_t ANumero) const;
  void SetLargeurColonneNumero(int32_t ANumero, int32_t ALargeur);
  int32_t GetLargeurColonne(StringView ANom) const;
  void SetLargeurColonne(StringView ANom, int32_t ALargeur);
  void SetColonneVisible(StringView ANom, bool AVisible);

  // Cell names of the spreadsheet mode: "A".."Z", then "AA".."AZ", "BA"...
  // for the display columns; data row numbers from 1; "B3".
  static String NomColonneTableur(int32_t ACol);
  String NomLigneTableur(int32_t ARow) const;
  String NomCellule(int32_t ACol, int32_t ARow) const;
  // The kind most cells of ACellules show (empty texts and unfilled cells
  // not counted; the first kind on a tie; dwDefault when none).
  static TypeDrawCell TypeCelluleMajoritaire(const std::vector<TypeInfosCell>& ACellules);
  // Where the edit goes after one ended with ATouche, when the panel does
  // not say: (columns, rows).
  TListCoord OffsetSuivantParDefaut(TypeToucheDeValidation ATouche) const;
  // The previous edit marks ended, ACellule scrolled into view and marked
  // as the cell being edited.
  void MarquerEditionCellule(const TListCoord& ACellule);
  // The action the last press armed (4: a row creation is pending).
  uint8_t ActionSouris() const { return FActionSouris; }
  void SetActionSouris(uint8_t AAction) { FActionSouris = AAction; }
  // Ends the type-ahead search: its text, its timer and its match forgotten.
  void ReinitialiserSaisieRapide();
  // What the key handling typed, and its search state (0 idle, else a
  // search was made).
  StringView TexteRechercheClavier() const { return FTexteRechercheClavier; }
  uint8_t EtatSaisieRapide() const { return FEtatSaisieRapide; }
  void NoterSaisieRapide(StringView ATexte, uint8_t AEtat) {
    FTexteRechercheClavier = String(ATexte);
    FEtatSaisieRapide = AEtat;
  }

  // Cells.
  TListCoord TopLeft() const { return FTopLeft; }
  int32_t TopRow() const { return FTopLeft.Y; }
  // The first scrolled row becomes ATopRow (the first scrolled column stays).
  void SetTopRow(int32_t ATopRow);
  int32_t LeftCol() const { return FTopLeft.X; }
  // The first scrolled column becomes ALeftCol (the first scrolled row stays).
  void SetLeftCol(int32_t ALeftCol);
  TListCoord Current() const { return FCurrent; }
  void AllerCellule(int32_t ACol, int32_t ARow);
  // The largest top-left at which the last cell is still fully shown.
  TListCoord CalcMaxTopLeft();
  // Stores the current cell when it lies in the grid; nobody is told.
  void SetCurrent(int32_t ACol, int32_t ARow);
  // The top-left becomes (ACol, ARow); the panel is told as after a scroll.
  void MoveTopLeft(int32_t ACol, int32_t ARow);
  // Back to the first scrolled cell (after a change of the fixed parts or a
  // layout load); the type-ahead ends.
  void ReinitialiserVue();
  void InvalidateGrid() { Invalidate(); }
  // The pixel rectangle of the block of cells ALeft..ARight x ATop..ABottom
  // in ADrawInfo, line widths added at the right and bottom with
  // AAvecLignes; with AClip only what is on screen. Empty when the block is
  // reversed or, with AClip, starts beyond what is shown.
  void RectangleBloc(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom, TRect& ARect, bool AAvecLignes,
                     const TListZiZDrawInfo& ADrawInfo, bool AClip);

  // The grid's four timers: the watch of the cursor leaving the grid (150
  // ms), the animated frames (40 ms), scrolling during a drag (250 ms) and
  // the end of the type-ahead. Starting one stops it first; all stop with
  // the grid.
  static constexpr int32_t kMinuterieSurvol = 1;
  static constexpr int32_t kMinuterieCadres = 2;
  static constexpr int32_t kMinuterieDefilementGlisser = 3;
  static constexpr int32_t kMinuterieRecherche = 4;
  static constexpr int32_t kNombreMinuteries = 4;
  void DemarrerMinuterie(int32_t AId, unsigned AIntervalleMs);
  void ArreterMinuterie(int32_t AId);
  bool MinuterieActive(int32_t AId) const;
  // The type-ahead ends after a pause that grows with what was typed.
  static unsigned IntervalleFinRecherche(int32_t ALongueurTapee);

  // The animated frames around copied cells (client coordinates): an empty
  // list stops them and repaints the grid.
  void SetRectsSurbrillance(const std::vector<TRect>& ARects);
  const std::vector<TRect>& RectsSurbrillance() const { return FRectsSurbrillance; }
  int32_t PhaseTirets() const { return FPhaseTirets; }
  void SetPhaseTirets(int32_t APhase) { FPhaseTirets = APhase; }
  int32_t LongueurTiret() const { return FLongueurTiret; }
  // Draws the frames at the current phase on ACanvas.
  void DessinerCadresAnimes(TCanvas& ACanvas) const;
  // The mouse state: 0 normal, 1 row sizing, 2 column sizing, 3 row moving,
  // 4 column moving, 5 selecting.
  uint8_t EtatSouris() const { return FEtatSouris; }
  void SetEtatSouris(uint8_t AEtat) { FEtatSouris = AEtat; }
  // The sizing (index, position) and moving (index, target) under way, as
  // the mouse handling keeps them.
  void SetSuiviSouris(int32_t ASizingIndex, int32_t ASizingPos, int32_t AMoveIndex, int32_t AMovePos) {
    FSizingIndex = ASizingIndex;
    FSizingPos = ASizingPos;
    FMoveIndex = AMoveIndex;
    FMovePos = AMovePos;
  }
  // Feedback drawn straight on the window, over the last paint: a resized
  // row's line (mouse state 1) or a resized column's translucent band and
  // arrows; a moved row (state 3) or column (state 4) shown at its target.
  // Gone at the next paint, or erased by EffacerRetourVisuel.
  void DessinerRetourTaille();
  void DessinerRetourDeplacement();
  void EffacerRetourVisuel();
  bool RetourVisuelDessine() const { return FRetourVisuelDessine; }
  // Called after the column-sizing feedback is drawn (canvas, column, band).
  using TSurDessinRedimensionnement =
      std::function<void(TKerbelListe& ASender, TCanvas& ACanvas, int32_t AColonne, const TRect& ARect)>;
  void SetSurDessinRedimensionnement(TSurDessinRedimensionnement AEvenement) {
    FSurDessinRedimensionnement = std::move(AEvenement);
  }
  // The double highlight frame around ARect (a statistics selection).
  void CadreSurbrillance(TCanvas& ACanvas, const TRect& ARect);
  // While the libraries' debug option is on, a small red button at the top-left of every HTML
  // document drawn in this paint, which keeps the document; the paint frees those of the paint
  // before first.
  void PlacerBoutonsDebugHtml();
  void LibererBoutonsDebugHtml();

  // Rescaling after a change of resolution: the row heights (unless the
  // user sizes rows) and the column widths follow the new scale; columns
  // the user may size take their default width there, except those read
  // from a saved layout.
  void ChangeScale(int AM, int AD) override;
  bool MisALEchelle() const { return FMisALEchelle; }

  // Geometry: the draw info of the five areas (fixed columns, scrolled
  // columns, fixed right columns; title rows, scrolled rows, fixed bottom
  // rows), points to cells, cells to rectangles. AMode 0 leaves the columns'
  // display rectangles alone, any other mode sets them; mode 2 also puts the
  // fixed bottom rows at the bottom of the client area. A width of 0 is the
  // control's width.
  void CalcFixedInfo(TListZiZDrawInfo& ADrawInfo, int32_t AWidth, int32_t AMode);
  void CalcDrawInfoXY(TListZiZDrawInfo& ADrawInfo, int32_t AWidth, int32_t AHeight, int32_t AMode);
  // The draw info of the control's own size, kept as the layout's.
  void CalcDrawInfo(TListZiZDrawInfo& ADrawInfo);
  // The draw info of the last layout (CalcDrawInfo), read by the hit tests
  // run on every mouse move.
  const TListZiZDrawInfo& DrawInfoDisposition() const { return FDrawInfo; }
  // The cell at (AX, AY); (-1, -1) outside the cells.
  TListCoord CalcCoordFromPoint(int32_t AX, int32_t AY, const TListZiZDrawInfo& ADrawInfo);
  TListCoord MouseCoord(int32_t AX, int32_t AY);
  // The rectangle of a block of cells, grid lines excluded; with AClip,
  // only what is on screen (empty when nothing is).
  TRect BoxRect(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom, bool AClip);
  TRect CellRect(int32_t ACol, int32_t ARow, bool AClip) { return BoxRect(ACol, ARow, ACol, ARow, AClip); }
  TRect CellRectInfo(int32_t ACol, int32_t ARow, const TListZiZDrawInfo& ADrawInfo, bool AClip);
  TRect CellRectEcran(int32_t ACol, int32_t ARow, bool AClip);
  // The largest top-left that still shows ACoord fully.
  TListCoord CalcMaxTopLeft(const TListCoord& ACoord, const TListZiZDrawInfo& ADrawInfo);
  // Scrolls so that ACoord is shown; nothing when it already is.
  void ClampInView(const TListCoord& ACoord);
  // Numbers of fully visible scrolled columns (AX; the last one not counted)
  // and rows (AY), each at least 1.
  TListCoord VisibleCounts(const TListZiZDrawInfo& ADrawInfo);
  // Whether (AX, AY) grabs a border: AState 1 a row's, 2 a column's, 0 none;
  // ANumero the row or column, ASizingPos the border.
  void CalcSizingState(int32_t AX, int32_t AY, int32_t& AState, int32_t& ANumero, int32_t& ASizingPos);
  // 0 inside the cells, 1 right of them only, 2 below only, 3 both.
  int32_t ZonePoint(TPoint APoint) const;
  // The first displayed column whose display rectangle holds AX; nil when none.
  TAbstractInfoColonne* ColonneEnX(int32_t AX) const;
  int32_t LargeurColonnesVisibles(const TListZiZDrawInfo& ADrawInfo);
  static void BornerCoord(TListCoord& ACoord, int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom);
  // The y of the line under the title rows (above the creation row).
  int32_t BasTitres(const TListZiZDrawInfo& ADrawInfo);

  // Permissions.
  bool AutoriserCreation(const TListCoord& ACellule);
  bool AutoriserModification(const TListCoord& ACellule);
  bool AutoriserSuppression(const TListCoord& ACellule);
  bool AutoriserDeplacement(const TListCoord& ACellule);
  bool EstLigneCreation(const TListCoord& ACellule) const;
  bool CelluleSelectionnable(const TListCoord& ACellule, bool ASansColonnesFixes);
  // The same with the row's height already known (GetHauteurLigne's), and
  // with the article the owner shows on the row when AArticle is not 0 (the
  // row the owner gave for it).
  bool CelluleSelectionnable(const TListCoord& ACellule, bool ASansColonnesFixes, int32_t AHauteurLigne,
                             uint32_t AArticle = 0);
  bool AutoriserSelection(const TListCoord& ACellule, bool ASansColonnesFixes);
  void SupprimerSelection();

  // Data interface.
  IInterfaceurListe* InterfaceurListe() const { return FInterfaceurListe.get(); }
  void SetInterfaceurListe(Ref<IInterfaceurListe> AValeur);
  void DetacherInterfaceur();
  void SurDetachementInterfaceur();
  void SurActualisationDonnees(int32_t AKind);
  const TypeEnsemble<uint32_t>& Selection() const { return FSelection; }
  TGridCellsSelection& SelectionCellules() { return FSelectionCellules; }

  // Column layout.
  void SetPersistanceColonnes(Ref<IFournisseurPersistanceColonnes> AValeur) {
    FPersistanceColonnes = std::move(AValeur);
  }
  IFournisseurPersistanceColonnes* PersistanceColonnes() const { return FPersistanceColonnes.get(); }
  // The column order merged with the saved one, then everything but the
  // availability and editability, to the provider's store.
  void SauverOrdreColonnes();
  // Writes the layout to APersistance: its resolution and AFlags, then per
  // column in the user's order 1 the rank (only when the grid holds no
  // provider), 2 the widths (only when the user sizes columns), 4 shown, 8
  // available, 16 editable, 32 the sort; 64 the grouping mode, 128 the levels.
  void SauverColonnes(IPersistanceColonnes& APersistance, uint32_t AFlags);
  // The current names with the saved ones inserted where the saved order
  // puts them (a saved name missing now goes after the last one met).
  static std::vector<String> FusionnerOrdreColonnes(std::vector<String> ANoms, const std::vector<String>& ASauves);
  // Applies the user's column choice: names in the chosen order, shown or
  // not; a name without column gets one from the provider's factory.
  void AppliquerChoixColonnes(const std::vector<std::pair<String, bool>>& AChoix);
  const TTableInfoColonneOrdreCreation& ColonnesOrdreCreation() const { return FColonnesOrdreCreation; }
  const TTableInfoColonneOrdonnee& ColonnesOrdonnees() const { return FColonnesOrdonnees; }
  const TTableInfoColonneOrdonnee& ColonnesAffichees() const { return FColonnesAffichees; }
  // Registers AColonne, which the grid owns from then on: its number, its
  // grid, its width (the default at the grid's resolution unless a saved
  // layout gave it), shown last. Answers the number of columns.
  int32_t AjouterColonne(std::unique_ptr<TAbstractInfoColonne> AColonne);
  // Registers the descriptor of one of the panel's fixed right columns,
  // which the grid owns from then on: it gets its number (sorts and saved
  // layouts name it like any column) and its place in the column order, but
  // the grid never shows it among its own columns.
  TAbstractInfoColonne& AjouterColonneFixeDroite(std::unique_ptr<TAbstractInfoColonne> AColonne);
  // Shows or hides the column of number ANumero (a column not allowed is
  // never shown, one always visible never hidden).
  void SetColonneVisibleNumero(int32_t ANumero, bool AVisible);
  // The check column (the first, ticking rows) is shown.
  bool AvecColonneCoche() const { return FAvecColonneCoche; }
  void SetAvecColonneCoche(bool AValeur) { FAvecColonneCoche = AValeur; }
  // A length given at 96 DPI at the grid's resolution and zoom, to the
  // nearest (halves to the even one).
  int32_t ValeurZoomee(int32_t ALongueur96) const;
  // Lengths of the cell layout: the margin of a cell's content, the gap
  // between the parts of a title, the side of the standard square box
  // (check boxes, arrows, buttons), the inset of a square box of a kind (1
  // to 3) and the square box of that kind at the left of ARect.
  int32_t MargeCellule() const;
  int32_t EspaceTitre() const;
  int32_t TailleCarre() const;
  int32_t MargeCarre(int32_t AGenre) const;
  TRect RectCarre(const TRect& ARect, int32_t AGenre) const;
  // The width a cell's content needs: its elements and their gaps, and the
  // cell's margin; 0 for a cell without elements.
  int32_t LargeurContenuCellule(const TypeInfosCell& AInfos);
  // Draws a title cell's content with the title renderers and notes where
  // its picture and its text went (empty when not drawn).
  virtual void DessinerContenuTitre(TAbstractInfoColonne& AColonne, const TContenuTitreListe& AContenu,
                                    TRect& ARectImage, TRect& ARectTexte);

  // Title renderers (the fixed title rows). A colour clNone is the grid's
  // title colour. The text of an unfilled title is bold in the title colour
  // whatever the caller passes; a framed unfilled title shows the frame, a
  // ring of the fixed lines' colour, then the background.
  TRect DrawTitleExt(const TRect& ARect, StringView ATexte, TColor ACadre, TAlignment AAlign,
                     TVerticalAlignment AVAlign, bool ARempli, TColor ACouleurTexte, TColor ACouleurFond,
                     TFontStyles AStyle);
  // The long caption when it fits the cell, else the short one.
  TRect DrawTitle(const TRect& ARect, StringView ATitreLong, StringView ATitreCourt, bool ARempli, TColor ACadre,
                  TColor ACouleurTexte, TColor ACouleurFond, TFontStyles AStyle);
  TypeRectsElementTexte DrawPicTitle(const TRect& ARect, const TGraphic* AImage, TPicTextPosition APosition,
                                     StringView ATitreLong, StringView ATitreCourt);
  TypeRectsElementTexte DrawPiktFontTitle(const TRect& ARect, const TypeInfoChar& APicto, TPicTextPosition APosition,
                                          StringView ATitreLong, StringView ATitreCourt);
  TypeRectsElementTexte DrawShapeTitle(const TRect& ARect, const TShapeInfos& AForme, TPicTextPosition APosition,
                                       StringView ATitreLong, StringView ATitreCourt);
  // The check picture of AGenre centred in the cell; its rectangle.
  TRect DrawStdCocheTitle(const TRect& ARect, TypeCocheSelec AGenre);
  // The layout of a picture, pictogram or shape title (one of the three).
  TypeRectsElementTexte DessinerElementEtTitre(const TRect& ARect, const TGraphic* AImage, const TypeInfoChar* APicto,
                                               const TShapeInfos* AForme, TPicTextPosition APosition,
                                               StringView ATitreLong, StringView ATitreCourt);

  // Cell renderers. Each paints on GetCanvasDessin and answers the
  // rectangle its content really took (the empty rectangle at the cell's
  // left edge when nothing was drawn); on a recording canvas (no device)
  // nothing is painted and only the texts are recorded.
  // The state with the alternation of ARow's data row added.
  TListZiZDrawState EtatAlternance(int32_t ARow, TListZiZDrawState AEtat) const;
  // Takes the colour set and derives every colour from it and the theme.
  void AppliquerJeuCouleurs(const TJeuxCouleurs& AJeu);
  const TJeuxCouleurs& JeuCouleurs() const { return FJeuxCouleurs; }
  TColor CouleurFondCellule(TListZiZDrawState AEtat) const;
  TColor CouleurTexteCellule(TListZiZDrawState AEtat, TColor ACouleur) const;
  // The selection's colour now: the accent while a cell is edited or while
  // the grid or its panel holds the focus of its form, else grey.
  TColor CouleurSelectionCourante() const;
  // Called at the start of each paint.
  void ActualiserCouleurSelection() { FCouleurSelection = CouleurSelectionCourante(); }
  TColor CouleurSelection() const { return FCouleurSelection; }
  TColor GetCouleurSurbrillance() const { return FCouleurSurbrillance; }
  const std::array<TColor, 9>& CouleursEtat() const { return FCouleursEtat; }
  // The tables a panel adjusts after a colour set (its AjusterCouleurs): the
  // state colours and the grouped rows' colours by level (1 to 4, then deeper).
  std::array<TColor, 9>& TableCouleursEtat() { return FCouleursEtat; }
  std::array<TColor, 5>& TableCouleursCumul() { return FCouleursCumul; }
  TColor CouleurFondGrise() const { return FCouleurFondGrise; }
  TColor CouleurTexteGrise() const { return FCouleurTexteGrise; }
  TColor CouleurSignePlus() const { return FCouleurSignePlus; }
  // The title colours and the grouped rows' hot-arrow brush the set gives
  // (the other arrow colours are fixed greys).
  TColor CouleurFondTitre() const { return FCouleurFondTitre; }
  TColor GetCouleurTexteTitre() const { return FCouleurTexteTitre; }
  TColor CouleurFlecheSurvol() const { return FCouleurFlecheSurvol; }
  // A length given at 96 DPI times the zoom only, to the nearest.
  int32_t ValeurZoomeeSansDPI(int32_t ALongueur) const;
  int32_t EspaceElements() const;

  // The hint zones of the last paint, read by the hint display.
  struct TypeDrawHint {
    bool FPicto = false;
    String FTexte;
    TRect FRect;
  };
  static TypeDrawHint CreateHint(StringView ATexte, const TRect& ARect, bool APicto);
  void AjouterZoneHint(StringView ATexte, const TRect& ARect, bool APicto);
  void AjouterZoneHintPikt(const TypeInfoChar& APicto, const TRect& ARect);
  void AjouterZoneHintForme(const TShapeInfos& AForme, const TRect& ARect);
  const std::vector<TypeDrawHint>& ZonesHint() const { return FZonesHint; }
  void ViderZonesHint() { FZonesHint.clear(); }

  // The trace of the renderer at work, kept only while the paint spy is on.
  void DebutTraceDessin(const char16_t* ANom);
  void FinTraceDessin();
  static void SetEspionPeinture(bool AActif) { FEspionPeinture = AActif; }
  StringView RenduActif() const { return FRenduActif; }

  // The recording pass.
  bool CanvasSansHandle() { return !GetCanvasDessin().HandleAllocated(); }
  bool EstModeCalculTaille();
  bool EstModeCalculInfoCell();
  TRect ExporterTexte(const TRect& ARect, int32_t AMarge, StringView ATexte, TFontStyles AStyle, TColor ACouleurTexte,
                      TColor ACouleurFond);
  TRect ExporterTexteAuPoint(TPoint APoint, StringView ATexte, TFontStyles AStyle, TColor ACouleurTexte,
                             TColor ACouleurFond);

  // The search words of the incremental search (upper case, no diacritics),
  // filled at each paint from the panel's text; highlighted in the cells.
  void SetMotsRecherche(std::vector<String> AMots) { FMotsRecherche = std::move(AMots); }
  const std::vector<String>& MotsRecherche() const { return FMotsRecherche; }
  // The words of a typed search text: split at blanks, upper-cased, without diacritics.
  static std::vector<String> MotsDeRecherche(StringView ATexte);

  void FillStdCell(const TRect& ARect, TListZiZDrawState AEtat);
  // AMarge -1: the cell margin, else a length at 96 DPI.
  TRect DrawStdCell(const TRect& ARect, StringView ATexte, TListZiZDrawState AEtat, TAlignment AAlign,
                    TFontStyles AStyle, TColor ACouleur, TBrushStyle ABrosse, TVerticalAlignment AVAlign,
                    int32_t AMarge = -1);
  TRect DrawFixedCell(const TRect& ARect, StringView ATexte, TListZiZDrawState AEtat, TAlignment AAlign,
                      TFontStyles AStyle, TColor ACouleur, TBrushStyle ABrosse, TVerticalAlignment AVAlign);
  TRect DrawShadeCell(const TRect& ARect, StringView ATexte, TListZiZDrawState AEtat, TAlignment AAlign,
                      TFontStyles AStyle, int32_t AMarge = -1);
  void DrawDeactivatedCell(const TRect& ARect);
  // The input background between two bands of the cell margin in ABande.
  TRect DessinerCelluleEditable(const TRect& ARect, StringView ATexte, TListZiZDrawState AEtat, TColor ABande,
                                TAlignment AAlign, TColor ACouleur, TFontStyles AStyle);
  // The text layout every text renderer ends in (AOptions: otUneLigne,
  // otSansPointsSuspension, otAvecPrefixe).
  TRect DessinerTexteCellule(const TRect& ARect, StringView ATexte, TListZiZDrawState AEtat, int32_t AMargeGauche,
                             TAlignment AAlign, TVerticalAlignment AVAlign, TFontStyles AStyle,
                             TypeOptionsTexte AOptions);
  // The renderer of a filled record by its kind, after the background.
  void DessinerContenuCellule(TypeInfosCell& AInfos, TListZiZDrawState AEtat);

  // Pictures, pictograms, shapes, check marks and HTML.
  TypeRectsElementTexte DrawPicCell(const TRect& ARect, const TGraphic* AImage, TListZiZDrawState AEtat,
                                    TAlignment AImageAlign, TVerticalAlignment AImageVAlign, StringView ATexte,
                                    TAlignment ATexteAlign, TFontStyles AStyle, TColor ACouleur, TBrushStyle ABrosse);
  TypeRectsElementTexte DrawPiktFontCell(const TRect& ARect, const TypeInfoChar& APicto, TListZiZDrawState AEtat,
                                         TAlignment AImageAlign, TVerticalAlignment AImageVAlign, StringView ATexte,
                                         TAlignment ATexteAlign, TFontStyles AStyle, TColor ACouleur,
                                         TBrushStyle ABrosse);
  TypeRectsElementTexte DrawShapeCell(const TRect& ARect, const TShapeInfos& AForme, TListZiZDrawState AEtat,
                                      TAlignment AImageAlign, TVerticalAlignment AImageVAlign, StringView ATexte,
                                      TAlignment ATexteAlign, TFontStyles AStyle, TColor ACouleur, TBrushStyle ABrosse);
  TypeRectsElementTexte DrawPicShadeCell(const TRect& ARect, const TGraphic* AImage, TAlignment AImageAlign,
                                         TVerticalAlignment AImageVAlign, TListZiZDrawState AEtat, StringView ATexte,
                                         TAlignment ATexteAlign, TFontStyles AStyle, int32_t AMarge = -1);
  // The element-and-text layout shared by the element renderers.
  TypeRectsElementTexte DessinerElementEtTexte(const TRect& ARect, const TGraphic* AImage, const TypeInfoChar* APicto,
                                               const TShapeInfos* AForme, TAlignment AImageAlign,
                                               TVerticalAlignment AImageVAlign, TListZiZDrawState AEtat,
                                               StringView ATexte, TAlignment ATexteAlign, TFontStyles AStyle,
                                               TColor ACouleur, TBrushStyle ABrosse, bool AAvecMarge);
  // AFond clNone: the state's background. The glyph's box.
  TRect DrawPiktFontType(const TRect& ARect, const TypeInfoChar& APicto, TListZiZDrawState AEtat, TAlignment AAlign,
                         TVerticalAlignment AVAlign, TColor AFond);
  // The glyph box of a pictogram of that ratio at the top left of ARect.
  TRect BoitePictogramme(const TRect& ARect, TypePiktFontRatio ARatio) const;
  TRect DrawShapeText(const TRect& ARect, StringView ATexte, TypeCharShape AForme, const TCtrlColors& ACouleurs,
                      TypePerimetre APerimetre, TAlignment AAlign, TVerticalAlignment AVAlign);
  TRect DrawShapePiktFont(const TRect& ARect, const TypeInfoChar& APicto, const TShapeInfos& AForme, TAlignment AAlign,
                          TVerticalAlignment AVAlign);
  TRect DrawStdCoche(const TRect& ARect, TypeCocheSelec AGenre, bool AFille);
  // The resource name of a check picture; empty for csPasDeCoche.
  static StringView NomImageCoche(TypeCocheSelec AGenre, bool APetite);
  static TKBPngImage* GetImageCoche(TypeCocheSelec AGenre, bool APetite);
  TRect DrawStdHTML(const TRect& ARect, StringView AHtml, TListZiZDrawState AEtat, bool ATransparent);
  TRect DrawStdHTMLCache(const TRect& ARect, THtmlDocument* ADocument, TListZiZDrawState AEtat, THtmlContent* ANoeud,
                         bool ATransparent);
  // AMode 0 a string, 1 a column's document, 2 the search highlight.
  TRect DessinerDocumentHtml(const TRect& ARect, THtmlDocument& ADocument, TListZiZDrawState AEtat,
                             THtmlContent* ANoeud, int32_t AMode, bool ATransparent);
  void InitialiserDocumentHtml(THtmlDocument& ADocument);
  THtmlDocument& PreparerDocumentHtml(StringView AHtml);
  // The shared document, nil before its first use.
  THtmlDocument* DocumentHtmlPartage() const { return FDocumentHtml.get(); }
  const std::vector<THtmlDocument*>& DocumentsHtmlPeints() const { return FDocumentsHtmlPeints; }
  void ViderDocumentsHtmlPeints() { FDocumentsHtmlPeints.clear(); }
  // The drawn-control list of a part and the kinds it shows (AMode 0
  // normal, 1 with the overlays, 2 the overlays only).
  const std::vector<PtrControleDessine<TDrawControl>>& ListeControlesCadran(
      TypeCadran ACadran, int32_t AMode, KbSet<TypeDrawCtrlKind, dckInnerCells, dckFixedCellsOverlay>& AGenres) const;
  static TypeCadran CadranDuType(TypeDrawCtrlKind AGenre);

  // Grouped rows and totals. ANiveaux -1: the grid's number of levels.
  TColor CouleurFondCumul(TListZiZDrawState AEtat, int32_t ANiveau, int32_t ANiveaux) const;
  TColor CouleurTexteCumul(TListZiZDrawState AEtat, int32_t ANiveau, int32_t ANiveaux) const;
  static bool NiveauAvecCouleur(int32_t ANiveau, int32_t ANiveaux);
  int32_t NombreNiveaux() const { return FNombreNiveaux; }
  void SetNombreNiveaux(int32_t ANombre) { FNombreNiveaux = ANombre; }
  void CouleursTotal(TListZiZDrawState AEtat, TypeTotalStyle AStyle, TColor& AFond, TColor& ATexte) const;
  bool RemplirFondTotal(const TypeInfosCell& AInfos, const TRect& ARect, TListZiZDrawState AEtat);
  // AColeur 0: the level's contrasting colour.
  TRect DrawStdCumul(const TRect& ARect, StringView ATexte, TListZiZDrawState AEtat, int32_t ANiveau, int32_t ANiveaux,
                     TAlignment AAlign, TFontStyles AStyle, TColor ACouleur);
  TypeRectsElementTexte DrawPicCumul(const TRect& ARect, const TGraphic* AImage, TAlignment AImageAlign,
                                     TVerticalAlignment AImageVAlign, TListZiZDrawState AEtat, StringView ATexte,
                                     int32_t ANiveau, int32_t ANiveaux, TAlignment ATexteAlign);
  TRect DrawEditableCumul(const TRect& ARect, StringView ATexte, TListZiZDrawState AEtat, TAlignment AAlign,
                          int32_t ANiveau, int32_t ANiveaux, TFontStyles AStyle);
  TypeRectsElementTexte DrawPicEditableCumul(const TRect& ARect, const TGraphic* AImage, TAlignment AImageAlign,
                                             TVerticalAlignment AImageVAlign, TListZiZDrawState AEtat,
                                             StringView ATexte, int32_t ANiveau, int32_t ANiveaux,
                                             TAlignment ATexteAlign);
  // ACouleur clNone: the style's text colour.
  TRect DrawTotalCell(const TRect& ARect, StringView ATexte, TListZiZDrawState AEtat, TAlignment AAlign,
                      TypeTotalStyle AStyleTotal, TFontStyles AStyle, TColor ACouleur, TVerticalAlignment AVAlign);
  TRect DrawEditableTotalCell(const TRect& ARect, StringView ATexte, TListZiZDrawState AEtat, TAlignment AAlign,
                              TypeTotalStyle AStyleTotal, TFontStyles AStyle, TColor ACouleur);
  // The grid hears of a column's document being freed, and stops hearing
  // when it goes first.
  void SuivreDocumentHtml(THtmlDocument& ADocument);
  void OublierDocumentsHtml();
  // Where the text of a cell lies (one line inset by AMarge when positive).
  TRect RectZoneTexteCellule(int32_t ACol, int32_t ARow, int32_t AMarge);
  TRect RectZoneTexteSousRect(const TRect& ARect);
  // For the in-place editors a column opens over the grid: their font size
  // (the zoomed cell font's) and their rectangle (the edited cell's text
  // line when a cell is being edited, else the text zone under ARect).
  int32_t TaillePoliceEdition() const { return TaillePoliceZoomee(); }
  TRect RectEdition(const TRect& ARect);
  bool RectEditionPersonnalise() const { return FRectEditionPersonnalise; }

  // Cell contents: the grid keeps none, it asks the data interface which
  // article a row shows and the column descriptor what the cell holds.
  // The article of ARow when it is a data row showing one (with
  // ARegroupesSeuls, only in a grouped list).
  bool ArticleDeLigne(int32_t ARow, uint32_t& AArticle, bool ARegroupesSeuls = false);
  bool AvecEnfants(uint32_t AArticle);
  // The record of the cell (ACol, ARow) in ARect, filled by its column;
  // cleared when nothing fills it. A column's exception clears the record
  // and goes on to the caller.
  bool InfosCelluleColonne(int32_t ACol, int32_t ARow, const TRect& ARect, TypeInfosCell& AInfos);
  // The grouped-row record of ARow, completed by the first column that does.
  bool InfosCumulLigne(int32_t ARow, TypeInfoCumul& ACumul, TypeInfosCell& AInfos);
  // The grouped-row record of the cell; AArticle 0: the row's.
  bool InfosCumulCellule(int32_t ACol, int32_t ARow, TypeInfoCumul& ACumul, TypeInfosCell& AInfos,
                         uint32_t AArticle = 0);
  bool CompleterCumulColonne(TAbstractInfoColonne& AColonne, TypeInfoCumul& ACumul, TypeInfosCell& AInfos,
                             int32_t ACol);
  // The draw-state bits a record asks for: its alternation (AIndexAlternance
  // 1 or 2) and not editable.
  static TListZiZDrawState EtatDessinInfos(const TypeInfosCell& AInfos, int32_t AIndexAlternance);
  int32_t ColSpanCellule(const TListCoord& ACellule);
  // The span covering ACellule: from its own column or, with ADepuisDebut,
  // from the first column of its part.
  bool EtendueCellule(const TListCoord& ACellule, TEtendueCellule& AEtendue, bool ADepuisDebut);
  // The same over the fixed right columns: the panel has none yet.
  bool EtendueCelluleFixe(int32_t ACol, int32_t ARow, TEtendueCellule& AEtendue, int32_t& ALargeur,
                          int32_t ALargeurMax);
  TListCoord PremiereCelluleEtendue(const TListCoord& ACellule);
  // The record and text of a cell for an export, the statistics or the search.
  bool InfosCelluleExport(TypeInfosCell& AInfos, String& ATexte, const TListCoord& ACellule, TypeInfoCellExport AGenre);
  // Fills AColonne's statistics records once; whether it is displayed.
  bool ValeursColonneStatistiques(TAbstractInfoColonne& AColonne);
  // The kept cell records (FInfosCellsMemorisees) become those of every row
  // of display column ACol, an empty one for a fixed row; ADeInfosCell: the
  // records of a cell-information collection, else of a content one.
  // AGenre: the form of the records (the type-ahead keeps iceParseur's).
  void CollecterInfosColonne(int32_t ACol, bool ADeInfosCell, TypeInfoCellExport AGenre = iceStat);
  const std::vector<TypeInfosCell>& InfosCellsMemorisees() const { return FInfosCellsMemorisees; }
  // Whole display columns marked selected, their cells in the cell list.
  // SelectionnerColonne changes one column and tells nobody;
  // SelectionnerColonneSeule replaces every selection by the column and
  // tells the panel; DeselectionnerColonnes empties the cell list when a
  // column was marked.
  void SelectionnerColonne(int32_t ACol, bool ASelectionner);
  void SelectionnerColonneSeule(int32_t ACol);
  void DeselectionnerColonnes();
  // The drawn text of a cell the last paint showed, and the width it needs:
  // the cell drawn again into a recording canvas, the owner's row iteration
  // set on its row. Empty and 0 for a cell the matrix does not hold.
  void TexteCelluleAuPoint(String& ATexte, const TListCoord& ACellule, int32_t& ALargeur);
  bool CollecteEnCours() const { return FCollecteInfosCell; }
  bool AvecFusionCellules() const { return FAvecFusionCellules; }
  void SetAvecFusionCellules(bool AValeur) { FAvecFusionCellules = AValeur; }

  // Column groups: adjacent columns under a common title, at a title row.
  // A group is the pair (identifier, row). Adds ANom to the group (AId,
  // ARang), made with ATitre when new; the group's index.
  int32_t AjouterGroupeColonnes(StringView ANom, int32_t AId, int32_t ARang, StringView ATitre);
  void SetTitreGroupeColonnes(int32_t AId, StringView ATitre, int32_t ARang);
  bool GroupeParIdEtRang(int32_t AId, TGroupeColonne& AGroupe, int32_t ARang) const;
  // The first group of row ARang that holds ANom.
  bool GroupeDeColonne(StringView ANom, TGroupeColonne& AGroupe, int32_t ARang) const;
  // Writes a group back at its index.
  void SetGroupe(const TGroupeColonne& AGroupe);
  bool AvecGroupesColonnes() const { return !FGroupesColonnes.empty(); }
  void ViderGroupesColonnes(bool AGarder);
  // The title cell ARect of the column ANom (display column AC1 - 1) widened
  // over its group's shown members at row ARang, and kept in the list; the
  // group's identifier. Without group there: 0, and with AEtendreVide (or
  // when the column has no group at all) the title stretched over the title
  // rows where it has none.
  int32_t PlacerTitreColonneGroupe(StringView ANom, int32_t AC1, TRect& ARect, int32_t ARang, bool AEtendreVide,
                                   bool AJusquAuVisible, TAbstractInfoColonne* AColonne);

  // Grouped rows. Geometry in the grid's client area (x 0 at the left edge
  // of the first column), read on the last layout's draw info: where a
  // grouped row's arrow starts (with or without the cell margin), its side
  // (AHauteurZero: the height of "0"; one less when open), where its buttons
  // and then its text start, and the text rectangle of a detail or repeated
  // cell of display column ACol.
  int32_t IndentationCumul(const TypeInfoCumul& AInfo, bool AAvecMarge) const;
  static int32_t TailleFlecheHauteur(int32_t AHauteurZero, bool AOuverte);
  int32_t TailleFleche(bool AOuverte) const { return TailleFlecheHauteur(FTailleZero.cy, AOuverte); }
  int32_t DebutTexteCumul(const TypeInfoCumul& AInfo) const;
  bool DansFlecheCumul(const TypeInfoCumul& AInfo, int32_t AX) const;
  int32_t TailleBoutonCumul() const;
  // The left of button AIndex of AInfo.BoutonsCumul; the right of the last
  // one (DebutTexteCumul without any); the button under AX (-1: none).
  int32_t GaucheBoutonCumul(const TypeInfoCumul& AInfo, int32_t AIndex) const;
  int32_t FinBoutonsCumul(const TypeInfoCumul& AInfo) const;
  int32_t BoutonCumulEnX(const TypeInfoCumul& AInfo, int32_t AX, TypeBoutonCumul& ABouton) const;
  TRect RectTexteCumul(int32_t ACol, const TRect& ARect, const TypeInfoCumul& AInfo) const;
  // Draws the arrow of a grouped row in its cell ARect (nothing for a title
  // row, or for a row that cannot have children by its arrow rule); answers
  // the span from the arrow's left to DebutTexteCumul. ASurvol: the hot look.
  TRect DessinerFlecheCumul(TCanvas& ACanvas, uint32_t AArticle, const TRect& ARect, const TypeInfoCumul& AInfo,
                            TListZiZDrawState AEtat, bool ASurvol);
  // The row's buttons after its arrow; the span from the cell's left to
  // their end and the gaps (the cell's left edge without buttons).
  TRect DessinerBoutonsCumul(const TRect& ARect, const TypeInfoCumul& AInfo, TListZiZDrawState AEtat);
  // One button's glyph; nothing on a recording canvas.
  void DessinerBoutonCumul(TCanvas& ACanvas, const TRect& ARect, const TypeInfoCumul& AInfo, TListZiZDrawState AEtat,
                           TypeBoutonCumul ABouton, bool ASurvol);
  // A cell of a grouped row in the paint; False when it is drawn as an
  // ordinary cell (a detail cell without indentation, the check column).
  bool DessinerCelluleCumul(TMetaInfosCell& ACellule);
  // A grouped row's content in ARect: its cell record, else its text.
  void DessinerContenuCumul(const TRect& ARect, const TypeInfoCumul& AInfo, TypeInfosCell& AInfos,
                            TListZiZDrawState AEtat);
  // The last key press expanded or collapsed the current grouped row: its
  // arrow takes the keyboard look until the next key or mouse press.
  void SetDeploiementClavier(bool AValeur) { FDeploiementClavier = AValeur; }
  bool DeploiementClavier() const { return FDeploiementClavier; }
  // Expanding and collapsing are asked of the data interface, which answers
  // with the new rows; the selection follows its articles. Each answers
  // False, changing nothing, while the incremental search is shown, without
  // a display index, or when the interface refuses.
  bool DeployerLigneCumul(const TypeInfoCumul& AInfo, bool ADeployer);
  // Told after a grouped row (its article) was expanded or collapsed.
  std::function<void(uint32_t ANumeroArticle, bool ADeployer)> SurDeploiementCumul;
  bool DeployerTout(bool ADeployer);
  // ANiveau = NombreNiveaux expands everything, 1 collapses everything,
  // between them the levels above ANiveau are expanded.
  bool DeployerJusquAuNiveau(int32_t ANiveau);
  void AppliquerDeploiement(bool ADeployer, uint32_t AArticle, const std::vector<uint32_t>& AArticlesSelection,
                            bool AConserver, const std::vector<uint32_t>& ALignes);
  // The selection by article, saved before a change of the rows and given
  // back after it (nothing when the interface follows the selection itself
  // or has no display index).
  std::vector<uint32_t> ArticlesSelection(bool& AConserver, std::vector<uint32_t>& ALignes);
  void SauverArticlesSelection();
  void RestaurerSelectionArticles(const std::vector<uint32_t>& AArticles);
  // The articles of the selected rows the last save recorded: (data row,
  // article) pairs in ascending row order, one per row.
  using TArticlesParLigne = std::vector<std::pair<int32_t, uint32_t>>;
  TArticlesParLigne& ArticlesParLigne() { return FArticlesParLigne; }
  // What a column layout holds (the flags of SauverColonnes and of the
  // panel's loading).
  static constexpr uint32_t kSauverRang = 1;
  static constexpr uint32_t kSauverLargeur = 2;
  static constexpr uint32_t kSauverVisible = 4;
  static constexpr uint32_t kSauverDisponible = 8;
  static constexpr uint32_t kSauverEditable = 16;
  static constexpr uint32_t kSauverTri = 32;
  static constexpr uint32_t kSauverCumul = 64;
  static constexpr uint32_t kSauverNiveaux = 128;
  // The kept cell records forgotten (their rows are about to move).
  void ViderInfosCellsMemorisees() { FInfosCellsMemorisees.clear(); }

  // The paint matrix. The panel's layout fixes it; each paint fills it.
  TypeStructPaint& StructPaint() { return FStructPaint; }
  // The border plan: one set per displayed column, a line between two
  // columns kept only when both want it (where the grid draws vertical lines).
  void AppliquerConsignesBordures();
  // The layout's part of a paint, run by the panel after it stored ADrawInfo
  // as the layout's: the quadrant limits, the visible lines (rows of height
  // 0 left out) and the matrix sized to them, its cells kept.
  void PreparerStructPaint(TypeStructPaint& AS, const TListZiZDrawInfo& ADrawInfo);
  // The layout's part from the grid as it is now: the layout's draw info,
  // the border plan and the paint structure.
  void DisposerPeinture();
  // The paint pass into the off-screen bitmap (nothing while suspended).
  void Peindre();
  // Fills the matrix region by region for this paint.
  void ConstruireMatrice(TypeStructPaint& AS, const TListZiZDrawInfo& ADrawInfo);
  // A built cell's article, rectangle, grouped-row look and content record.
  void RemplirMetaCellule(TMetaInfosCell& ACellule, const TRect& ARect, uint32_t AArticle,
                          const TypeInfoCumul& ALigneCumul, int32_t ACol, int32_t ARow, TypeCellBorders ABordures);
  // The cells of the block widened over the lines their borders refuse; with
  // APeindreSelection the selected ones take the selection's colours.
  void AjusterRectangles(TypeStructPaint& AS, int32_t AColDebut, int32_t AColFin, int32_t ALigneDebut,
                         int32_t ALigneFin, bool APeindreSelection);
  // Draws the matrix: the main block (the owner's data cursor kept in step
  // with its data lines), the fixed right columns, the fixed bottom rows.
  void PeindreMatrice(TypeStructPaint& AS);
  // A built cell: its lines, its background, then its content.
  void PeindreCelluleMatrice(TMetaInfosCell& ACellule);
  // The window's own canvas, for the feedback drawn straight on screen.
  TCanvas& GetCanvasControle() { return CanvasFenetre(); }
  // The paint spy: asked at phases 0 (before the pass), 1 (before the
  // cells) and 2 (after); False stops what follows. True without spy.
  using TSurPeinture = std::function<void(TKerbelListe& ASender, int32_t APhase, bool& AContinuer)>;
  void SetSurPeinture(TSurPeinture AEvenement) { FSurPeinture = std::move(AEvenement); }
  bool ConsulterSurPeinture(int32_t APhase);
  // Whether ASelection holds a cell of row ARow, or the cell ACellule (the
  // selection's index answers; its list keeps the order of selection).
  static bool ListeContientLigne(const TGridCellsSelection& ASelection, int32_t ARow);
  static bool ListeContientCellule(const TGridCellsSelection& ASelection, const TListCoord& ACellule);
  bool EnPeinture() const { return FEnPeinture; }
  void SetPeintureSuspendue(bool AValeur) { FPeintureSuspendue = AValeur; }
  // The count of paints asked while one ran.
  int32_t ReentreesPeinture() const { return FReentreesPeinture; }
  // Every cell of every line to be built again, the lines' grouped-row
  // information forgotten.
  void InvaliderMatrice();
  // The records the main regions' cells made for the paint given back, once
  // it is over: the matrix keeps only the cells' places and looks.
  void LibererInfosMatrice();
  // The content record and the grouped-row information of a matrix cell, the
  // paint's own while it runs, else asked again of the same column, article
  // and rectangle as the last paint did (the cell's look left as painted).
  TypeInfosCell& InfosMetaCellule(TMetaInfosCell& ACellule);
  const TypeInfoCumul& InfosCumulMetaCellule(TMetaInfosCell& ACellule);
  // A matrix cell laid out on grid cell (ACol, ARow) of ARect: with merged
  // cells, a cell inside a span takes the span's first and last columns and
  // its rectangle.
  void DisposerCelluleMatrice(TMetaInfosCell& ACellule, int32_t ACol, int32_t ARow, const TRect& ARect,
                              TypeCadran ACadran);
  // With merged cells, a point on ACellule inside a span goes to the span's
  // first cell and its rectangle; whether it moved.
  bool RedirigerVersEtendue(TListCoord& ACellule, TRect& ARect);

  // The text of a picture for the grids of the application, asked when a
  // cell shows only a picture and its panel gives no text; one at most
  // (nil: none).
  using TFournisseurHintImage = std::function<String(const TGraphic& AImage)>;
  static void EnregistrerFournisseurHintImage(TFournisseurHintImage AFournisseur);
  // A cell without record of its own drawn into the open recording canvas:
  // the text recorded, or for a picture alone the text the panel or the
  // provider gives it. Whether a text was found (none without recording).
  bool TexteCelluleEnregistree(const TListCoord& ACellule, const TRect& ARect, String& ATexte);

  // The recording canvas (at most one): while it lives, the grid draws into
  // it and nothing reaches the screen.
  TCanvasExportCSV& CreerCanvasExport(TModeExport AMode);
  void LibererCanvasExport();
  TCanvasExportCSV* CanvasExport() const { return FCanvasExportCSV; }

  // ===== The list copied as text =====
  // What OnIndexationLigne leaves after its text: the cell goes on, is
  // replaced, or the line ends.
  enum TypeIndexation : int32_t { idxAjouter, idxRemplacerCellule, idxRemplacerLigne };
  // One line of cells joined by ASeparateur: a cell holding a double quote,
  // the separator or a character from U+0001 to U+0020 is written between
  // double quotes, its quotes doubled; a line of one empty cell is "".
  static String LigneTexte(const std::vector<String>& ACellules, char16_t ASeparateur);
  // The lines, each followed by CR LF.
  static String TexteLignes(const std::vector<String>& ALignes);
  // What the list shows as lines of text: titles, data rows (ANiveau >= 0:
  // those of that grouping level only), the panel's bottom rows; the cells
  // of the panel's right columns end their lines. ASelectionSeule: the
  // selected rows or cells only, when there are any. AAvecHint: a picture
  // alone takes the panel's hint text. AVersPressePapier: the text goes to
  // the clipboard with the toast that says what was copied, and nothing is
  // answered.
  std::vector<String> ExtraireLignesTexte(char16_t ASeparateur, bool AAvecHint, int32_t ANiveau, bool ASelectionSeule,
                                          bool AVersPressePapier);
  // An empty text changes nothing and shows nothing.
  void CopierTexteDansPressePapier(StringView ATexte, StringView AMessage);
  void AfficherToast(StringView AMessage);
  // The text cell (ACol, ARow) draws onto the open recording canvas.
  String TexteCelluleDessinee(int32_t ACol, int32_t ARow);
  // The copied text of a cell record; False for a record not filled.
  bool TexteExportCellule(const TypeInfosCell& AInfos, String& ATexte);
  String TexteExportHtml(const TypeInfosCell& AInfos);
  // The grouping level of each grid row, filled by the export menu.
  std::vector<TypeInfosCell>& NiveauxLignesExport() { return FNiveauxLignesExport; }
  bool CalculExportEnCours() const { return FCalculExportEnCours; }
  // The panel's bottom rows as lines added to AResultat (a whole-list copy
  // only); the index of each. Then the panel's right columns' cells at the
  // end of the title, data and bottom lines.
  std::vector<size_t> LignesFixesBasTexte(std::vector<String>& AResultat, char16_t ASeparateur, bool AListeEntiere);
  void ColonnesFixesDroiteTexte(std::vector<String>& AResultat, char16_t ASeparateur, int32_t ALignesTitre,
                                const std::vector<int32_t>& ALignesDonnees, const std::vector<size_t>& ALignesBas);

  // Zoom.
  int32_t Zoom() const { return FZoom; }
  double FacteurZoomHauteur() const { return FFacteurZoomHauteur; }
  double FacteurZoomLargeur() const { return FFacteurZoomLargeur; }
  bool ZoomPossible();
  void ReinitialiserZoom(bool ARafraichir);
  void CalculerFacteursZoom();
  int32_t TaillePoliceZoomee() const;
  void AppliquerPoliceCellule();
  void AppliquerPoliceTitre();
  void MesurerZero();
  TSize TailleZero() const { return FTailleZero; }

  // Painting state.
  bool PeintureSuspendue() const { return FPeintureSuspendue; }
  bool EditionEnCours() const { return FEditionEnCours; }
  // A wheel turned over the panel around the grid, handled as over the grid.
  bool MoletteDuPanneau(TShiftState AShift, int ADelta, TPoint AMousePos) {
    return DoMouseWheel(AShift, ADelta, AMousePos);
  }
  TListCoord CelluleEditee() const { return FCelluleEditee; }
  void AnnulerEtatEdition();
  // The update bracket: while it is open, width, height and column-group
  // changes are only noted and nothing is repainted; its end runs the noted
  // actions (widths, the panel's notice, groups) and repaints once. It does
  // not nest: the first end closes it.
  void DebutMiseAJour();
  void FinMiseAJour();
  bool MiseAJourEnCours() const { return FMiseAJourEnCours; }
  // The pending actions of the open bracket (bits kChangementLargeurs...).
  uint8_t ChangementsDifferes() const { return FChangementsDifferes; }
  static constexpr uint8_t kChangementLargeurs = 1;
  static constexpr uint8_t kChangementHauteurs = 2;
  static constexpr uint8_t kChangementGroupes = 4;

  // Look-ups in the matrix of the last paint (coordinates of the matrix:
  // fixed columns and rows keep their number, scrolled ones count from the
  // first shown). 2 inside, 1 row outside, 0 column outside (row inside).
  int32_t EtatCoordonnee(const TListCoord& ACoord) const;
  // As EtatCoordonnee, or 3 inside but not drawn; ACellule set when inside.
  int32_t GetMetaInfosCell(const TListCoord& ACoord, TMetaInfosCell*& ACellule) const;
  TListCoord ConvertirCoordonnee(const TListCoord& ACellule) const;
  // The meta-cell where the (merged) cell of grid cell ACellule starts; nil
  // when the cell is not in the matrix.
  TMetaInfosCell* GetMetaInfosCellOrigine(const TListCoord& ACellule) const;
  // The drawn meta-cell under APoint in the bands of ACadran; a point on a
  // border belongs to the row above, the cell at the left.
  TMetaInfosCell* GetMetaInfosCellSousPoint(TPoint APoint, TypeCadran ACadran) const;
  // Grows AMatrice to ALignes lines of AColonnes cells (never shrinks it).
  static void DimensionnerMetaInfosCells(std::vector<TLigneMetaInfosCells>& AMatrice, int32_t ALignes,
                                         int32_t AColonnes);
  bool EstColonneVisible(const TListZiZDrawInfo& ADrawInfo, int32_t ACol) const;
  // Whether (ACol, ARow) is, or lies in the merged cell of, the edited cell.
  bool EstCelluleEnEdition(int32_t ACol, int32_t ARow);
  // After a resize that shows room after the last cell, the view moves back
  // (never into the fixed part).
  void AjusterTopLeft(int32_t ALargeur, int32_t AHauteur);
  void Invalidate() override;
  // The canvas the grid draws on: an export's or a print's while one runs,
  // else its off-screen bitmap's.
  TCanvas& GetCanvasDessin();
  TDragImageList* GetDragImages() override { return &FDragImages; }
  // The off-screen bitmap the grid paints into, sized by the paint.
  TBitmap& BitmapPeinture() { return *FBitmap; }
  IPanneauListe* Panneau() const { return FListePanneau; }
  TCursor CurseurNormal() const { return FCurseurNormal; }
  TColor CouleurFond() const { return FCouleurFond; }
  TColor FixedColor() const { return FFixedColor; }
  TColor CouleurLignes() const { return FCouleurLignes; }
  TColor CouleurLignesFixes() const { return FCouleurLignesFixes; }

  // The new virtual operations of the grid, in this order.
  virtual void Zoomer(int32_t APas);
  virtual void InfosGlisser(TDragObject* ADragObject, TDropTargetInfo ACible);
  virtual void TopLeftChanged();
  virtual void NombreLignesVaChanger();
  virtual void NombreLignesChange();
  virtual void PreTopLeftChanged(TListCoord AAncien, TListCoord ANouveau);
  virtual bool CreationOuModification();
  virtual bool Creer();
  virtual void Modifier();
  virtual bool Supprimer();
  virtual bool CreationAutorisee() { return true; }
  virtual bool ModificationAutorisee(Word AKey, TShiftState AShift);
  virtual void HauteursLignesChangees();
  // The frame of the cell being edited, in the highlight colour (end of
  // each paint).
  virtual void DessinerCadreEdition();
  // Draws one cell of the matrix on the drawing canvas (the screen's bitmap
  // or a recording canvas), read again from its column when the last paint
  // did not build it: the creation row through its column, a data cell from
  // its record (or by its column when it fills none), a title through its
  // column, with the last column's sizing grip.
  virtual void DessinerCelluleMatrice(TMetaInfosCell& ACellule);
  // Draws a cell from its record in the record's rectangle: a split cell by
  // its sub-cells; in a CSV export a record's own export text alone; a
  // deactivated cell's look alone; else the background (the record's, the
  // state's or a total's), the hatching, the rows of elements and the
  // renderer of its kind in the room they leave. ATransparent: over a
  // grouped row's band (bold, the band's background kept).
  void DessinerInfosCellule(TypeInfosCell& AInfos, TListZiZDrawState AEtat, bool ATransparent);
  // One row of elements in ALibre (ACote 0 from the left, 1 from the right),
  // which shrinks by each element and the spacing; a drawn control that
  // sizes itself gets at most APart pixels, and AFond as its colours.
  void DessinerElements(const std::vector<TElementInfo>& AElements, int32_t ACote, TListZiZDrawState AEtat,
                        TRect& ALibre, int32_t APart, TColor AFond);
  // The renderer of the record's kind in its rectangle.
  void DessinerRenduCellule(TypeInfosCell& AInfos, TListZiZDrawState AEtat);
  // The sub-cells of a split cell, laid out, each drawn in turn.
  void DessinerSousCellules(TypeInfosCell& AInfos, TListZiZDrawState AEtat, bool ATransparent);
  // The layout of a split cell in ACellRect: each sub-cell given its
  // rectangle and position, side by side (sHorizontal) or stacked. With one
  // split entry per sub-cell, one with a reference text takes that text's
  // size in its font style plus two margins, the others their rounded
  // percentage of the rest; else equal parts. The last part ends at the
  // edge (with percentages, when they add up to 100 or more).
  void DecoupageCellule(const TRect& ACellRect, TypeInfosCell& AInfos);
  // Draws the visible drawn controls of kind AGenre's list that draw on the
  // window (AOverlay) or on the bitmap (not AOverlay).
  void RedessinerControlesDessines(bool AOverlay, TypeDrawCtrlKind AGenre);
  // A click released on a drawn control of a data cell at (AX, AY): the
  // control's click, then the panel's handler with the cell's article and
  // column. Nothing on a disabled grid.
  void ClicControleDessine(TDrawControl& AControle, int32_t AX, int32_t AY);
  // The paint's step for one cell: its drawing, then the panel's OnDrawCell.
  // Anything escaping leaves the cell red and goes on to the paint.
  void DessinerMetaCellule(TMetaInfosCell& ACellule);
  // The matrix line of the last paint that shows grid row ARow among the
  // title and scrolled lines, or fixed bottom row ARow among the bottom
  // lines; -1 when none (a row out of view or of height 0 has none).
  int32_t LigneMatriceDeLigne(int32_t ARow) const;
  int32_t LigneMatriceDeLigneBas(int32_t ARow) const;
  // The look of a cell whose column failed: red hatching over the list
  // background, a red frame and " Erreur " (" X " when narrower) centred.
  // The failure's message is not shown.
  void DessinerCelluleErreur(const TRect& ARect);
  // The column's title, or the error look when the column fails.
  void DessinerTitreProtege(TAbstractInfoColonne& AColonne, int32_t ACol, int32_t ARow, const TRect& ARect);

  // --- Dragging rows and cells ---
  // A press on a selected row arms a drag (ActionSouris 64: moved or dropped
  // elsewhere, 8: dragged out to be deleted); the first move out of the
  // double-click rectangle makes the drag object and, with a title, starts
  // the drag. The owner judges each cell the drag passes over (the panel's
  // InfosSurvolGlisser), the grid veils the cell green or red, and the drop
  // is reported (InfosGlisser) or the selection deleted (Supprimer).
  // The private message a drag that starts with the cursor already outside
  // the grid posts: the grid tells its owner the drag is outside.
  static constexpr unsigned WM_GLISSERHORSCONTROLE = 0x2401;
  // The drag object of the drag armed or under way; nil when none.
  TDragControlKerbel* ObjetGlisse() const { return FObjetGlisse; }
  // Whether the drag object was made and the drag has not started yet.
  bool GlisserArme() const { return FGlisserArme; }
  // The pressed cell of the drag and the cell under it ((-1, -1) outside the
  // grid and outside a drag).
  TListCoord OrigineGlisser() const { return FDragInfos[0]; }
  TListCoord DestinationGlisser() const { return FDragInfos[1]; }
  // The owner's judgement of the cell under the drag holds for this move only: the next move
  // within the same cell asks again (a cell judged by the mouse's place in it).
  void RejugerGlisserDansCellule() { FRejugerGlisser = true; }
  void DragOver(TDragObject& ASource, int AX, int AY, TDragState AState, bool& AAccept) override;
  void DragDrop(TDragObject& ASource, int AX, int AY) override;

protected:
  void DoStartDrag(TDragObject*& ADragObject) override;
  void DoEndDrag(TControl* ATarget, int AX, int AY) override;

private:
  // The cell a drag over the grid at (AX, AY) points at: always a scrolled
  // cell, the nearest one when the point is beyond the list or in the fixed part.
  TListCoord CelluleSousGlisser(int32_t AX, int32_t AY);
  // The drop feedback over the destination: a green (accepted) or red veil,
  // with its triangle or its line.
  void DessinerVoileGlisser(TDragControlKerbel& AObjet, bool AAccepte);
  // The message of a drag started outside: a drag-over replayed as a leave.
  void GlisserHorsControle();
  // The end of every drag: no timer, no cells, no object, the window shown anew.
  void FinGlisser();
  // A drag armed by a move and never started (the button released before
  // the threshold): its object goes.
  void AbandonnerGlisserArme();

  std::unique_ptr<TDragControlKerbel> FObjetGlisseEnAttente;  // until the drag takes it
  TDragControlKerbel* FObjetGlisse = nullptr;
  bool FGlisserArme = false;
  bool FGlisserHorsControle = false;

public:
  // --- Window messages, the cursor, the context menu and the hints ---
  // The private message that fits a column to its content once a double
  // click on its border is over (the display column in the first parameter).
  static constexpr unsigned WM_AJUSTERCOLONNE = 9216;
  // Shows AMenu for the selection at APointEcran (screen; (-1, -1) for a
  // keyboard request): a keyboard request or a point outside the grid
  // anchors it at the bottom-right corner of the first selected cell (none
  // without selection); a point over the grid shows it only over a selected
  // cell. OnContextPopup may take the request first.
  void AfficherMenuContextuel(TPoint APointEcran, TPopupMenu* AMenu);
  // The text of the last paint's hint zone under APoint: the first
  // pictogram zone met from the latest one wins, else the latest text zone.
  String HintZoneEnPoint(TPoint APoint) const;
  // The cell drawn again into a recording canvas: ProcsPeinture then names
  // the renderers that drew it, in order (nothing with the spy off).
  void MesurerProcsPeinture(const TListCoord& ACellule);
  const std::vector<String>& ProcsPeinture() const { return FProcsPeinture; }
  // The cell under a client point, as two values.
  void CoordEnPoint(int32_t AX, int32_t AY, int32_t& ACol, int32_t& ARow);
  // The border the cursor showed at the last move: 0 none, 1 a row's, 2 a column's.
  uint8_t EtatCurseur() const { return FEtatCurseur; }
  // A double click on a column border is being handled: its release goes to nobody.
  bool DoubleClicTraite() const { return FDoubleClicTraite; }
  // A hint text (plain, or marked as HTML) in a block of AStyle and
  // ACouleurs at the drawing font's size, marked as HTML; empty for a blank
  // text. The plain text is escaped, its CR LF pairs made line breaks.
  String ConstruireHtmlHint(StringView ATexte, const TColorsArray& ACouleurs, TFontStyles AStyle);
  // The same around AHtml taken as it is, marked with AParametre.
  String ConstruireHtmlHintBrut(StringView AHtml, const TColorsArray& ACouleurs, TFontStyles AStyle,
                                int32_t AParametre);
  // AHint followed by the table of how the cell under (AX, AY) was filled,
  // marked as HTML. Every text of the data in it is escaped.
  String HintDiagnostic(StringView AHint, int32_t AX, int32_t AY);

  // --- The hover feedback, the Ctrl highlight, the screen refresh ---
  // What the hover feedback drew on the window (bits): 1 direct drawn
  // controls, 2 a column overlay, 4 a tracking frame, 8 the Ctrl highlight,
  // 16 a sort hint, 32 a hot grouped-row arrow or button.
  uint8_t DrapeauxSurvol() const { return FDrapeauxSurvol; }
  const TRect& RectSuivi() const { return FRectSuivi; }
  TListCoord CelluleSurvolee() const { return FCelluleSurvolee; }
  // The feedback of the pointer at (AX, AY) in zone AZone, drawn on the window.
  void RetourVisuelSurvol(TShiftState AShift, int32_t AX, int32_t AY, int32_t AZone);
  // The cursor over the panel's bands (AZone 1 to 3, ZonePoint): the one the
  // column under AX gives its bottom rows or its right column, else the
  // grid's own.
  TCursor CurseurBandeFixe(int32_t AX, int32_t AZone);
  // The tinted tracking frame over ARect.
  void DessinerCadreSuivi(const TRect& ARect);
  // Ctrl went down: the cell under the pointer gets the double frame
  // (not in the first column); whether it was drawn.
  bool SurbrillanceCtrl();
  // The window shown again from the bitmap, with the type-ahead frame.
  void RafraichirEcran();
  // The rectangle of the left fixed column on ARow, from x 0.
  TRect RectColonneGauche(int32_t ARow);
  // The rows the type-ahead found (grid rows, -1: none), whether the grid's
  // own parser found them, and the name of its method.
  void NoterLignesRecherche(int32_t APremiere, int32_t ADerniere, bool AParseurGrille, StringView AMethode);
  // The drop-down list of the cells' combo boxes is shown.
  bool ListeDeroulanteVisible() const;
  // The panel's toast hidden when one is shown, the window shown again from
  // the bitmap and the focus given to the grid.
  void MasquerToast();
  // A child window other than a combo box's drop-down list is open in the grid.
  bool FenetreEnfant() const { return FFenetreEnfant; }

  // The paint spy, one switch for every grid of the application: the
  // renderers that draw each cell are counted and named.
  static bool EspionPeintureActif() { return FEspionPeinture; }
  // The spy switched on (ATag > 0) or off, the grid repainted.
  void BasculerEspion(int32_t ATag);
  // The spy on, the cell drawn by the most renderers shown and its row selected.
  void MontrerPireCellule();
  TPoint PireCellule() const { return FPireCellule; }
  int32_t MaxProcsPeinture() const { return FMaxProcsPeinture; }
  // The click of an HTML cell's source button: the debugging tools' source
  // window opens on its document's HTML; the text validated there becomes
  // the document's and the grid is drawn again. Nothing without a source
  // window, nor for a document freed meanwhile.
  void OnShowSourceButtonClick(TDrawControl& ABouton);
  // The developer's reports (HTML): the grid's fixed counts, its columns
  // and column groups (ACategories holding dgInfosColonnes) and the
  // evaluation of the panel's SurAccederHint handler (dgSurAccederHint).
  std::unique_ptr<TypeDicoDebug> GetInfosDebug(TypeDebugGeneriques ACategories);
  // The panel's SurAccederHint handler against the cells' hints without it,
  // column by column, with a suggestion for each.
  String EvaluerSurAccederHint();
  // The evaluation written to a new file of the user's temporary folder,
  // that only the user may read, then opened by the desktop opener; its
  // path. Raises when it cannot be written.
  String ExporterRapportSurAccederHint();

protected:
  bool WantSpecialKey(Word AKey) override;
  void MessagePersonnalise(unsigned AId, WPARAM AWParam, LPARAM ALParam) override;
  bool EffacerArrierePlan(TCanvas& ACanvas) override;
  void FocusRecu() override;
  void FocusPerdu() override;
  void MouseEnter() override;
  void MouseLeave() override;
  int HintShow(THintInfo& AHintInfo) override;
  void DoContextPopup(TPoint AMousePos, bool& AHandled) override;
  void KeyUp(Word& AKey, TShiftState AShift) override;
  void ControlChange(TControl& AControl, bool AInserting) override;
  // Fits display column ACol to its content (the cells' measuring).
  virtual void AjusterLargeurColonneAuContenu(int32_t ACol) { AjusterLargeurColonne(ACol, true); }
  // The cursor over a sizing border at (AX, AY), kept while sizing; called
  // at each move and release.
  void ActualiserCurseurBord(int32_t AX, int32_t AY);
  // A double click pressed on a column border at (AX, AY): the column is
  // fitted once the release is over.
  void DoubleClicBordColonne(int32_t AX, int32_t AY);

private:
  uint8_t FEtatCurseur = 0;
  bool FCurseurBordPris = false;
  bool FCollecteProcs = false;
  std::vector<String> FProcsPeinture;
  // The Ctrl highlight on ACellule; whether it was drawn.
  bool SurbrillanceCellule(const TListCoord& ACellule);
  // The spy's count of the cell just drawn, as a badge over it.
  void DessinerBadgeEspion(const TMetaInfosCell& ACellule);
  int32_t FMaxProcsPeinture = 0;
  TPoint FPireCellule{0, 0};
  THtmlDocument* FDocumentSource = nullptr;  // the document a source window shows
  // The input of an HTML cell the pointer is on (compared, never read: it
  // may be gone).
  const void* FEntreeHtmlSurvolee = nullptr;
  // The hover feedback of a grouped row's arrow or button under (AX, AY):
  // drawn hot once with the clicking hand; whether the pointer is on one.
  bool SurvolCumul(int32_t AX, int32_t AY);
  // The hover feedback of an input of an HTML cell under (AX, AY): its zone
  // tinted once; whether the pointer is on one.
  bool SurvolEntreeHtml(int32_t AX, int32_t AY);
  uint8_t FDrapeauxSurvol = 0;
  TRect FRectSuivi{};
  TListCoord FCelluleSurvolee{-1, -1};
  TDrawControl* FControleSurvole = nullptr;
  bool FFenetreEnfant = false;
  bool FRechercheParseurGrille = true;
  String FMethodeRecherche;

public:
  // ICommandesDebug, IInfoDebug: the developer's diagnostics of the grid come
  // with its paint spy; until then no command and no text.
  std::unique_ptr<TDbgCommandList> CommandesDebug() override;
  std::unique_ptr<TypeDicoDebug> InfosDebug(TypeDebugGeneriques ACategories) override;

  // ISaisieCustomEdition.
  void AjusterRectangle(TRect& ARect, const TRect& APropose) override;
  int32_t GetTailleFonte() override;

  // ISelectionManagerListe.
  void AjouterLignesSelection(const std::vector<uint32_t>& ALignes) override;
  std::vector<uint32_t> LignesSelection() override;

  // IDrawControlManager: every control made is registered in the grid, which
  // owns it. The buttons are made; the other controls come with the cells'
  // drawing, and until then their factories make none. A click reaches the
  // event with the grid as sender (a drawn control is no component).
  TCellButton* CreerBoutonPng(StringView, StringView, StringView, TNotifyEvent, TypeDrawCtrlKind) override;
  TCellGroupedButton* CreerBoutonsGroupes(StringView, TNotifyEvent, TypeDrawCtrlKind) override;
  TDrawZoneRects* CreerZoneRects(TNotifyEvent, TypeDrawCtrlKind) override;
  TCellComboBox* CreerComboBox(StringView, StringView, TNotifyEvent, TypeDrawCtrlKind) override;
  TCellButton* CreerBoutonPlus(StringView, StringView, TNotifyEvent, int32_t, TypeDrawCtrlKind) override;
  TCellButton* CreerBoutonCode(StringView, TypeCodeChar, StringView, TNotifyEvent, int32_t, int32_t,
                               TypeDrawCtrlKind) override;
  TCellButton* CreerBoutonCodes(StringView, TypeCodeChar, TypeCodeChar, StringView, TNotifyEvent, int32_t, int32_t,
                                TypeDrawCtrlKind) override;
  TCellButton* CreerBoutonPictos(StringView, const TypeInfoChar&, const TypeInfoChar&, StringView, TNotifyEvent,
                                 int32_t, int32_t, TypeDrawCtrlKind) override;
  TCellButton* CreerBoutonPicto(StringView, const TypeInfoChar&, StringView, TNotifyEvent, int32_t, int32_t,
                                TypeDrawCtrlKind) override;
  TCellCheckbox* CreerCheckbox(StringView, StringView, StringView, TNotifyEvent, TypeDrawCtrlKind) override;
  TCellRadioButton* CreerRadioButton(StringView, StringView, StringView, int32_t, TNotifyEvent,
                                     TypeDrawCtrlKind) override;
  TCellToggleSwitch* CreerToggleSwitch(StringView, StringView, StringView, StringView, TNotifyEvent,
                                       TypeDrawCtrlKind) override;
  TCellImage* CreerImagePng(StringView, StringView, StringView, TypeDrawCtrlKind) override;
  TCellImage* CreerImagePicto(StringView, const TypeInfoChar&, StringView, int32_t, TypeDrawCtrlKind) override;
  TCellZoneClick* CreerZoneClick(StringView, StringView, TNotifyEvent, TypeDrawCtrlKind) override;
  TDrawEdit* CreerDrawEdit(StringView, StringView, TNotifyEvent, TypeDrawCtrlKind) override;
  void SupprimerControles() override;
  void SupprimerControle(TDrawControl* AControle) override;
  void SupprimerControlesClasse(const ClassInfo* AClasse) override;

  // The grid's drawn controls, by list: 0 the inner cells, 1 the fixed right
  // columns, 2 the fixed bottom rows and the overlays of fixed cells.
  using TListeControlesGrille = std::vector<PtrControleDessine<TDrawControl>>;
  const TListeControlesGrille& ControlesDessines(int32_t AListe) const {
    return FControlesDessines.at(static_cast<size_t>(AListe));
  }
  // Gives AControle the grid's callbacks and keeps it in the list of AKind.
  TDrawControl* EnregistrerControle(PtrControleDessine<TDrawControl> AControle, TypeDrawCtrlKind AKind);
  // The first control, lists 0 to 2, of class AClasse named ANom; nil when none.
  TDrawControl* ChercherControle(StringView ANom, const ClassInfo* AClasse) const;
  // The control that took the current mouse press; nil once it is removed.
  TDrawControl* ControleCapture() const { return FControleCapture; }
  void SetControleCapture(TDrawControl* AControle) { FControleCapture = AControle; }
  // The side of the square box of a kind, less its inset on both sides.
  int32_t TailleCarreInterieur(int32_t AGenre) const { return TailleCarre() - 2 * MargeCarre(AGenre); }
  // The title buttons of a column, in ABouton: made on the first call (the
  // settings and options buttons with their pictograms and default hints),
  // only their hint replaced afterwards; the action button's caption set in
  // both cases. A new options button keeps AMenu, which a click on it opens
  // under it.
  void BoutonTitreAction(TDrawButton*& ABouton, const TypeInfoChar& APicto, StringView AHint, TNotifyEvent AOnClick,
                         StringView ACaption);
  void BoutonTitreParametre(TDrawButton*& ABouton, StringView AHint, TNotifyEvent AOnClick);
  void BoutonTitrePopup(TDrawButton*& ABouton, TKBPopupMenu* AMenu, StringView AHint, TNotifyEvent AOnClick);

  // The end of construction, run by CreerListe once the whole grid exists:
  // the first scrolled cell and the current cell at the first cell after
  // the fixed ones, the typed search text emptied.
  virtual void Initialiser();

  // --- The user's selection, the mouse, the title sort clicks ---
  // The row selection becomes ASelection less its rows of height 0: the
  // following data interface hears of it only when it changed, the panel
  // always; the cell list and the column marks are emptied.
  void DefinirSelection(const TypeEnsemble<uint32_t>& ASelection);
  // Row mode: the cell's row alone; the rows from the anchor (or the
  // smallest selected row) to the cell's, replacing the selection.
  void SelectionnerLigneSeule(const TListCoord& ACellule);
  void SelectionnerPlageLignes(const TListCoord& ACellule);
  // Cell mode: the cell alone (the first cell of its span); the block from
  // AAncre to AFin, the anchor's corner first in the list.
  void SelectionnerCelluleSeule(const TListCoord& ACellule);
  void SelectionnerBlocCellules(const TListCoord& AAncre, const TListCoord& AFin);
  // Display columns ADe to AA (either order) selected, the others not.
  void SelectionnerColonnes(int32_t ADe, int32_t AA);
  // What a click on ACellule with AShift selects; False (nothing done) on a
  // title or a fixed column that may not be selected.
  bool SelectionnerAuClic(const TListCoord& ACellule, TShiftState AShift);
  // Rows added to the selection, nobody told; the selection ascending.
  void ChargerSelection(const std::vector<uint32_t>& ALignes);
  std::vector<uint32_t> TableauSelection() const {
    const auto lignes = FSelection.Elements();
    return std::vector<uint32_t>(lignes.begin(), lignes.end());
  }
  uint32_t AncreSelection() const { return FAncreSelection; }
  // The spreadsheet mode's statistics receive the selected cells.
  void ActualiserStatistiques();
  // The panel chooses what a click on ACellule selects (cells or rows).
  void ChoisirGenreSelection(const TListCoord& ACellule);
  // Whether (AX, AY) lies within the double-click distance of the press.
  bool DansZoneDoubleClic(int32_t AX, int32_t AY) const;
  TPoint PointAppui() const { return FPointAppui; }
  void OublierPointAppui() { FPointAppui = TPoint{-1, -1}; }
  // Prepares a press: the feedback flags cleared, the type-ahead ended, the
  // press point kept, the focus taken; whether the grid has the focus.
  bool PreparerAppui(int32_t AX, int32_t AY);
  // Every drawn control of the grid is told the mouse went up.
  void RelacherControlesDessines();
  // A click on the title of column ANomColonne at (AX, AY): the sort cursor
  // goes there, or turns round, or the sort menu opens (two cursors).
  void ClicTitreTri(StringView ANomColonne, int32_t AX, int32_t AY);
  // Runs AColonne's editor on the cell (ACol, ARow): on each part of a split
  // cell chosen by AMode (0 all, 1 those under ARect, their identifiers
  // added to AIds, 2 those whose identifier is in AIds), else on the cell.
  void AppliquerEditionCellule(TAbstractInfoColonne& AColonne, int32_t ACol, int32_t ARow,
                               TypeToucheDeValidation& AResultat, bool& AContinuer, int32_t AMode, const TRect& ARect,
                               std::vector<int32_t>& AIds);
  // The sort arrow of level ANiveau (1 or 2) in a title, and its size and top.
  void DessinerFlecheTri(const TRect& ARect, int32_t ANiveau);
  int32_t TailleFlecheTri(const TRect& ARect, int32_t& AY);
  // The rectangle of one line of text in ARect with the margin AMarge.
  TRect RectLigneTexte(const TRect& ARect, int32_t AMarge);
  std::vector<String> NomsColonnesAffichees() const;
  // The width the panel's fixed bottom cells of AColonne (grid column ACol)
  // need, drawn into a recording canvas: ALargeur grows to it. ADisponible:
  // the panel's width left for the cells.
  void LargeurCellulesBas(const TListZiZDrawInfo& ADrawInfo, TAbstractInfoColonne* AColonne, int32_t ACol,
                          int32_t& ALargeur, int32_t& ADisponible);
  // The counts changed: the panel lays itself out again.
  void DimensionsChangees(int32_t AAncienColCount, int32_t AAncienRowCount);
  // Opens the link a mail or link cell shows (only web and mail addresses).
  void OuvrirLienCellule(const TListCoord& ACellule);
  // An input of an HTML cell drawn by the last paint under the point.
  bool EntreeHtmlAuPoint(int32_t AX, int32_t AY);
  // The blocks and inlines of ADocument under the point, handed to the
  // panel (as a move, or as a release); whether there were any.
  bool SurvolHtml(THtmlDocument& ADocument, int32_t AX, int32_t AY, bool ARelache, TMouseButton AButton,
                  TShiftState AShift);
  // The HTML link the mouse is over (the hand shows), nil when none.
  THtmlContent* NoeudLienSurvole() const { return FNoeudLienSurvole; }

protected:
  void MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) override;
  void MouseMove(TShiftState AShift, int AX, int AY) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int AX, int AY) override;
  void Click() override;
  // What the drawn controls, the editors and the grouped rows give the
  // mouse: none of them here. The drawn control under APoint in zone AZone
  // (enabled ones only); the editor of a check-column cell tried (True: the
  // press is over); the editor started on a cell; a row creation started; a
  // drag started from the pressed cell (True: the move is over); the hover
  // feedback.
  virtual TDrawControl* ControleDessineEnPoint(TPoint APoint, int32_t AZone);
  virtual bool EssayerEditionCoche(const TListCoord& /*ACellule*/) { return false; }
  virtual void LancerEditionCellule(const TListCoord& ACellule);
  virtual void LancerCreationLigne(const TListCoord& ACellule);
  virtual bool EssayerDebutGlisser(TShiftState AShift, int32_t AX, int32_t AY);
  virtual void SurvolSouris(TShiftState AShift, int32_t AX, int32_t AY, int32_t AZone) {
    RetourVisuelSurvol(AShift, AX, AY, AZone);
  }
  // The grouped row of ARow: the button under AX (-1: none), whether AX
  // lies on its arrow, its expansion.
  virtual int32_t BoutonCumulEnX(int32_t ARow, int32_t AX);
  virtual bool DansFlecheCumul(int32_t ARow, int32_t AX);
  virtual void DeployerLigneCumul(int32_t ARow, bool ADeployer);

private:
  bool AppuiSurCellule(TMouseButton AButton, TShiftState AShift, int32_t AX, int32_t AY);
  // A double click on a cell of the panel's fixed bottom rows or fixed right
  // columns (data rows): the cell marked as edited while its descriptor acts.
  void DoubleClicBandeFixe(TPoint APoint);
  void RelacherSelonEtat(TMouseButton AButton, TShiftState AShift, int32_t AX, int32_t AY, bool AClic, bool& ARelayer,
                         bool& ATrier);
  void FinRedimensionnement();
  void FinDeplacement();
  void DeplacementAvecBouton(TShiftState AShift, int32_t AX, int32_t AY, const TListCoord& ACellule);
  void DemandeTriTitre(int32_t AX, int32_t AY);
  void PanneauAppuiSouris(TMouseButton AButton, TShiftState AShift, int32_t AX, int32_t AY);
  bool SurvolDocumentsHtml(int32_t AX, int32_t AY, TShiftState AShift);
  bool RelacheDocumentsHtml(int32_t AX, int32_t AY, TMouseButton AButton, TShiftState AShift);
  THtmlContent* LienHtmlAuPoint(int32_t AX, int32_t AY);

  uint32_t FAncreSelection = 0;
  TPoint FPointAppui{-1, -1};
  TListCoord FDerniereCelluleGlissee{-1, -1};
  bool FTailleEnCours = false;
  bool FDeplacementEnCours = false;
  bool FDoubleClicTraite = false;
  THtmlContent* FNoeudLienSurvole = nullptr;
  TRect FRetourDeplacement;

public:
  // ---- The keyboard, the type-ahead search, the drawn controls under a
  // point, the edit chains and the measuring of cells.
  // Keys: the panel hears them first; arrows, page keys, Home and End move
  // the current cell (Shift extends the selection, Ctrl jumps), Left and
  // Right walk grouped rows, Delete asks to delete the selection, Escape
  // gives up a pending creation. Typed characters search the sorted column.
  void KeyDown(Word& AKey, TShiftState AShift) override;
  void KeyPress(char16_t& AKey) override;
  // The next (previous) row below (above) ACellule's that may be selected;
  // whether one was found (ACellule's row left otherwise). Up stops at the
  // first data row without testing it.
  bool LigneSuivante(TListCoord& ACellule);
  bool LignePrecedente(TListCoord& ACellule);
  // The column of the panel's first sort level; nil when the list is not sorted.
  TAbstractInfoColonne* ColonneTriee() const;
  const TMatchParse& ResultatSaisieRapide() const { return FResultatSaisieRapide; }
  // The keyboard cue on the current grouped row (set by Left and Right);
  // a mouse press clears it.
  bool RepereClavier() const { return FRepereClavier; }
  void EffacerRepereClavier();
  // The first control of zone AZone under (AX, AY), in registration order,
  // shown and enabled (or AAccepterInactif); AMode 0 the zone's own kind, 1
  // with its overlay kind, 2 the overlay kind alone. Nil when none.
  TDrawControl* ControleEnPoint(int32_t AX, int32_t AY, TypeCadran AZone, int32_t AMode, bool AAccepterInactif) const;
  // The kind a control takes in a zone (overlay for a control that draws on the window).
  static TypeDrawCtrlKind KindControle(const TDrawControl& AControle, TypeCadran AZone);
  // Places AControle in the cell ARectCellule (its margins, size and
  // alignments) and shows it; its rectangle.
  TRect PlacerControle(TDrawControl& AControle, const TRect& ARectCellule, TAlignment AAlignH, bool AAvecMargeCellule,
                       TVerticalAlignment AAlignV, bool ASansMarge);
  TDrawButton* ChercherBouton(StringView ANom) const;
  // Edits ACellule through its column's editor, then the cells the panel
  // (or the validation key) leads to, while the editors go on; AMode 1 for
  // a chain a click at (AX, AY) started. Whether the last edit ended with
  // Enter. Nothing (False) when modification is refused.
  bool EditerCellule(TListCoord ACellule, int32_t AMode, int32_t AX, int32_t AY);
  bool EditerCelluleSimple(const TListCoord& ACellule) { return EditerCellule(ACellule, 0, 0, 0); }
  // Creates rows from the creation row by editing the columns of the
  // creation order, one row after the other while the panel agrees.
  void CreerParEdition(int32_t ACol);
  // The cell marked as being edited (its rectangle given to the panel);
  // with a rectangle of the caller's; the mark removed.
  void MarquerEdition(const TListCoord& ACellule);
  void MarquerEditionRect(const TListCoord& ACellule, const TRect& ARect);
  void EffacerEdition();
  void AmenerPourEdition(const TListCoord& ACellule);
  const TRect& RectEditionMarquee() const { return FRectEdition; }
  bool EnchainementEdition() const { return FEnchainementEdition; }
  // Measuring: a row's height for a text height, a text or an HTML
  // fragment in a column of width ALargeur (MesurerHauteurHtml False when the
  // fragment was not laid out whole), a width kept in a column's limits, a
  // column's automatic width (applied with AAppliquer).
  int32_t HauteurPourTexte(int32_t AHauteur) const;
  int32_t HauteurCelluleTexte(int32_t ALargeur, StringView ATexte, TFontStyles AStyle);
  bool MesurerHauteurHtml(int32_t ALargeur, StringView AHtml, int32_t& AHauteur);
  int32_t HauteurCelluleHtml(int32_t ALargeur, StringView AHtml);
  bool HauteurSuffisante(const TRect& ARect, int32_t AMarge, int32_t AHauteurLigne) const;
  int32_t BornerLargeurColonne(TAbstractInfoColonne* AColonne, int32_t ALargeur);
  int32_t AjusterLargeurColonne(int32_t ACol, bool AAppliquer);

private:
  // The selecting move of the keyboard, and the visible part kept around it.
  void SelectionnerAuClavier(const TListCoord& ANouvelle, TShiftState AShift);
  void GarderVisible(const TListCoord& ANouvelle, TListCoord& ANouveauHaut, const TListCoord& APage);
  // Left (ADeployer false) or Right on a grouped list: whether it acted.
  bool NaviguerCumul(bool ADeployer, TListCoord& ANouvelle);
  // The type-ahead's search of the sorted column: whether it searched, and
  // the match found in AResultat.
  bool ChercherColonneTriee(int32_t ADebut, bool ADebutSelection, TMatchParse& AResultat);
  // The width of a column's sample cell; 0 without one.
  int32_t LargeurEchantillon(TAbstractInfoColonne& AColonne);
  // The host callbacks of a drawn control: its font and colour (the titles'
  // for a picture in the titles, the cells' otherwise), and its picture
  // copied to the window when it redrew itself in the bitmap outside a paint.
  void AppliquerPoliceControle(TDrawControl& AControle);
  void RafraichirControleEcran(TDrawControl& AControle);
  // The drop-down list the combo boxes share, made with the first one.
  std::unique_ptr<TAbstractAutoCloseListBox> FLiaisonListeDeroulante;
  TMatchParse FResultatSaisieRapide;
  int32_t FPremiereLigneRecherche = 0;
  int32_t FDerniereLigneRecherche = 0;
  bool FRepereClavier = false;
  TShiftState FShiftClavier;  // the modifiers of the last key down, for the characters it types
  bool FEnchainementEdition = false;
  bool FRejugerGlisser = false;
  TRect FRectEdition;
  TRect FRectEditionEcran;
  // ---- end of the keyboard and edit block.

protected:
  // The pass into the bitmap, then the bitmap shown in one copy.
  void Paint() override;
  // The sort mark of level ANiveau (descending or not) in ARect; the sort
  // cursors draw it.
  virtual void DessinerMarqueTri(const TRect& ARect, int32_t ANiveau) { DessinerFlecheTri(ARect, ANiveau); }
  // The selection frames of the cell-selection mode, drawn over the cells:
  // the outline of the selected cells, on the sides where the neighbour is
  // not selected, in the highlight colour.
  virtual void DessinerCadresSelection();
  // The hover feedback over the titles at (AX, AY), over display column
  // ACol: the sort hint (a frame and the arrow of the sort a click would
  // give) and the move hint (a tint).
  void RetourVisuelTitres(int32_t ACol, int32_t AX, int32_t AY);
  // A visible direct drawn control lies in the client area; those controls
  // drawn again on the window, hot where AP is on one.
  bool ControleDirectVisible() const;
  void RedessinerControlesDirects(TPoint AP);
  // Every direct drawn control hidden (the hovered cell's column shows its
  // own again); the visible direct control drawn hot, nil when none.
  void MasquerControlesDirects();
  TDrawControl* ControleDirectChaud() const;
  // The zone of the cells of a point's zone (0 the cells, 1 right of them, 2
  // below, 3 both).
  static TypeCadran CadranDeZone(int32_t AZone);
  // The marks of the rows holding selected cells, on their left column.
  void DessinerBarresSelection();
  // The creation row drawn in its rectangle (FRectClickCreation).
  virtual void PeindreLigneCreation(const TRect& ARect);
  // The rectangle of the creation row's click zone; empty without one.
  virtual TRect RectLigneCreation(const TListZiZDrawInfo& ADrawInfo);
  bool DoMouseWheel(TShiftState AShift, int ADelta, TPoint AMousePos) override;
  virtual bool DoMouseWheelDown(TShiftState AShift, TPoint AMousePos);
  virtual bool DoMouseWheelUp(TShiftState AShift, TPoint AMousePos);

  // The grouped-row record the data interface gives for the article of ARow
  // (False for a row that is not a grouped row).
  virtual bool GetInfoCumulLigne(int32_t ARow, TypeInfoCumul& AInfo);
  // Operations whose work comes with the grid's later parts, with the answer
  // they give until then: no row index to rebuild, no drop-down list open,
  // the colour set of the theme.
  virtual void ReindexerLignes() {}
  virtual bool ListeDeroulanteOuverte() { return ListeDeroulanteVisible(); }
  virtual void FermerListeDeroulante();
  virtual void AppliquerJeuCouleursDefaut();

  // The column groups built again after their columns changed, with their
  // layout; run at the end of an update bracket that noted it.
  virtual void ReconstruireGroupesColonnes() {}

  // A tick of timer AId.
  virtual void MinuterieEchue(int32_t AId);
  // The cursor left the grid: the hover look goes (stopping its watch).
  virtual void ReinitialiserSurvol();
  // The type-ahead ends: its text is emptied, its timer stopped.
  virtual void TerminerRechercheClavier();
  // Whether a drag runs whose drop would place rows (neither a deletion nor
  // nothing): only then does the grid scroll under the dragged rows.
  virtual bool GlissementDefilant();
  // Timer 2: the frames move one pixel clockwise.
  void AvancerCadres();
  // Timer 3: one column or row towards the cursor when it is just outside
  // the data area.
  void DefilerPendantGlisser();

private:
  // Runs AAction inside an update bracket: opened, and closed also when it
  // raises, unless one is open already (its end then runs the noted actions).
  template <class F>
  void DansMiseAJour(F&& AAction) {
    if (FMiseAJourEnCours) {
      AAction();
      return;
    }
    DebutMiseAJour();
    try {
      AAction();
    } catch (...) {
      FinMiseAJour();
      throw;
    }
    FinMiseAJour();
  }
  // Step 7 of the pass: the matrix, then what is drawn over it.
  void PeindreCellulesEtSurcouches(TypeStructPaint& AS, const TListZiZDrawInfo& ADrawInfo);
  // The cells of one region built, left to right and top down from
  // (AGauche, AHaut); AFixe for the regions of fixed cells.
  void ConstruireRegion(TypeStructPaint& AS, const TListZiZDrawInfo& ADrawInfo, TypeCadranMatrix AColonnes,
                        TypeCadranMatrix ALignes, int32_t AGauche, int32_t AHaut, bool AFixe);
  // The panel's bands in the matrix: the fixed right columns beside the
  // title and data lines, the fixed bottom rows under every column, and the
  // footer cells where both meet.
  void ConstruireBandesFixes(TypeStructPaint& AS, const TListZiZDrawInfo& ADrawInfo);
  void ConstruireColonnesFixesDroite(TypeStructPaint& AS, const TListZiZDrawInfo& ADrawInfo, TypeCadranMatrix ALignes,
                                     int32_t AHaut);
  void ConstruireLignesFixesBas(TypeStructPaint& AS, const TListZiZDrawInfo& ADrawInfo, std::vector<int32_t>& AHauts);
  void ConstruirePieds(TypeStructPaint& AS, const TListZiZDrawInfo& ADrawInfo, const std::vector<int32_t>& AHauts);
  // The line under the titles, from AX1 to AX2 at AY, one screen pixel high.
  void DessinerLigneTitre(int32_t AX1, int32_t AY, int32_t AX2);
  // The span of a cell for the paint: none when a column's record fails.
  bool EtendueProtegee(const TListCoord& ACellule, TEtendueCellule& AEtendue, bool ADepuisDebut);
  // The columns of one part placed from its edge ABord up to ALimite (see CalcFixedInfo).
  void PlacerColonnes(TListZiZDrawInfo& ADrawInfo, int32_t ADebut, int32_t AFin, int32_t& ABord, int32_t ALimite,
                      TypePartieColonne APartie, int32_t ALigne, int32_t AHauteur, int32_t AMode);
  bool DeplacerHautParMolette(bool AVersLeBas, TShiftState AShift, TPoint AMousePos);
  void AjusterEtLaisserDisposer(int32_t ACols, int32_t ARows);
  void SauverEtLacher();
  static void InvaliderEnfants(TWinControl& AControle);
  // The former top-left is given; the panel is told, the grid repainted.
  void TopLeftMoved(TListCoord AAncien);
  // The geometry, the walks below and the paint all read a row's height
  // through GetHauteurLigne (the displayed height), so that a click finds the
  // row that is drawn there. While the search filters rows, rows of
  // displayed height 0 (hidden by it) are skipped through an index of the
  // scrolled rows of positive displayed height, with those heights, so that
  // a walk costs only the rows shown and reads nothing but the index. The
  // title rows, few and with heights of their own, are not in it. Without
  // the search a row shows its stored height, zoomed: the walk takes the
  // default between the rows of LignesHorsDefaut and needs no index.
  struct TLigneVisible {
    int32_t Ligne;
    int32_t Hauteur;
  };
  // Calls AVisiter(row, displayed height) for the shown rows from ADebut on,
  // forwards, until it answers false. The grid whose scrolled rows all have
  // the same displayed height, the grid with stored heights and the grid
  // with the index each get their own loop, inlined with the visitor.
  template <class F>
  void ParcourirLignes(int32_t ADebut, F&& AVisiter) const {
    int32_t ligne = ADebut < 0 ? 0 : ADebut;
    for (; ligne < FFixedRows && ligne < FRowCount; ++ligne) {
      const int32_t hauteur = GetHauteurLigne(ligne);
      if (hauteur > 0 && !AVisiter(ligne, hauteur)) return;
    }
    if (!ParIndexLignes()) {
      // The default rows between the few others, read from their list.
      const int32_t defaut = ValeurZoomeeSansDPI(FDefaultRowHeight);
      if (FRowHeights.empty()) {
        if (defaut <= 0) return;
        for (; ligne < FRowCount; ++ligne)
          if (!AVisiter(ligne, defaut)) return;
        return;
      }
      const std::vector<TLigneHorsDefaut>& autres = LignesHorsDefaut();
      auto p = PremiereHorsDefaut(ligne);
      while (ligne < FRowCount) {
        if (p != autres.end() && p->Ligne == ligne) {
          if (p->Hauteur == 0) {
            // A run of hidden rows crossed at once.
            PreparerSautsMasquees();
            p = autres.begin() + FFinsMasquees[static_cast<size_t>(p - autres.begin())];
            ligne = std::prev(p)->Ligne + 1;
            continue;
          }
          const int32_t hauteur = ValeurZoomeeSansDPI((p++)->Hauteur);
          if (hauteur > 0 && !AVisiter(ligne, hauteur)) return;
        } else if (defaut <= 0) {
          if (p == autres.end()) return;
          ligne = p->Ligne;
          continue;
        } else if (!AVisiter(ligne, defaut)) {
          return;
        }
        ++ligne;
      }
      return;
    }
    if (!IndexLignesVisiblesAJour()) IndexerLignesVisibles();
    const TLigneVisible* index = FLignesVisibles.data();
    const size_t n = FLignesVisibles.size();
    // Every walk of a layout starts at the same top row: found again without a search.
    size_t p = ligne == FDebutLigneVisible ? FPositionLigneVisible : PositionLigneVisible(ligne);
    for (; p < n; ++p)
      if (!AVisiter(index[p].Ligne, index[p].Hauteur)) return;
  }
  const std::vector<TLigneHorsDefaut>& LireLignesHorsDefaut() const;
  // The first entry of LignesHorsDefaut at or after ARow.
  std::vector<TLigneHorsDefaut>::const_iterator PremiereHorsDefaut(int32_t ARow) const;
  // The runs of hidden rows of LignesHorsDefaut, found again after a change.
  void PreparerSautsMasquees() const;
  // The stored heights changed otherwise than one by one (counts, moves, rescaling).
  void HauteursStockeesModifiees() {
    FLignesVisiblesAJour = false;
    FHorsDefautAJour = false;
  }
  // The stored heights changed: the panel hears it and the grid repaints, or
  // both wait for the end of the update bracket.
  void SignalerHauteursModifiees();
  // The position in the index of the first shown row from ARow on, kept for the next walk.
  size_t PositionLigneVisible(int32_t ARow) const;
  // The last row of positive displayed height at or before ARow (-1: none).
  int32_t LigneVisibleJusqua(int32_t ARow) const;
  void IndexerLignesVisibles() const;
  // Whether the open search decides rows' heights (rows it filters out show none).
  bool RechercheFiltreLignes() const;
  // Whether the walks read the index of shown rows: while the search filters
  // rows, and when most rows have heights of their own (rows hidden by the
  // thousand), where the index holds only the rows shown.
  bool ParIndexLignes() const {
    return RechercheFiltreLignes() ||
           (!FRowHeights.empty() && LignesHorsDefaut().size() > static_cast<size_t>(FRowCount) / 2);
  }
  // The index is rebuilt after a height change, and when the counts, the
  // zoom or the opening of the search changed since it was built.
  bool IndexLignesVisiblesAJour() const {
    return FLignesVisiblesAJour && FLignesIndexLignes == FRowCount && FFixesIndexLignes == FFixedRows &&
           FZoomIndexLignes == FFacteurZoomHauteur && FRechercheIndexLignes == RechercheFiltreLignes();
  }
  int32_t PositionColonne(int32_t ACol, const TListZiZDrawInfo& ADrawInfo, bool AClip);
  int32_t PositionLigne(int32_t ARow, const TListZiZDrawInfo& ADrawInfo, bool AClip);
  int32_t AuDpi(int32_t ALongueur96) const;

  // Dimensions and layout.
  int32_t FColCount = 5;
  int32_t FRowCount = 5;
  int32_t FFixedCols = 1;
  int32_t FFixedRows = 1;
  int32_t FDefaultColWidth = 64;
  int32_t FDefaultRowHeight = 0;
  int32_t FDefaultMinColWidth = 5;
  TEtendues FColWidths;
  TEtendues FRowHeights;
  mutable std::vector<TLigneVisible> FLignesVisibles;  // scrolled rows of positive displayed height, ascending
  mutable bool FLignesVisiblesAJour = false;
  mutable int32_t FLignesIndexLignes = -1;  // the counts it was built for
  mutable int32_t FFixesIndexLignes = -1;
  mutable double FZoomIndexLignes = 1.0;              // the zoom it was built at
  mutable bool FRechercheIndexLignes = false;         // whether the search filtered it
  mutable size_t FPositionLigneVisible = 0;           // where the last walk started
  mutable int32_t FDebutLigneVisible = -1;            // the row it was asked from (-1: none yet)
  mutable std::vector<TLigneHorsDefaut> FHorsDefaut;  // see LignesHorsDefaut
  // For each entry of FHorsDefaut of stored height 0: the entry just past
  // the run of hidden rows it belongs to, and the run's first entry
  // (PreparerSautsMasquees).
  mutable std::vector<uint32_t> FFinsMasquees;
  mutable std::vector<uint32_t> FDebutsMasquees;
  mutable bool FMasqueesAJour = false;
  // The last two answers of PremiereHorsDefaut (row, entry): every walk of a
  // layout starts from the same rows; forgotten with the runs.
  mutable std::array<std::pair<int32_t, size_t>, 2> FMemoHorsDefaut{};
  mutable bool FMemoHorsDefautValide = false;
  void OublierDeriveesHorsDefaut() const {
    FMasqueesAJour = false;
    FMemoHorsDefautValide = false;
  }
  mutable bool FHorsDefautAJour = false;
  mutable int32_t FDefautHorsDefaut = 0;  // the default height it was read against
  TListZiZDrawInfo FDrawInfo;
  int32_t FStyleHauteurLignes = 0;
  int32_t FHauteurTitre = 0;
  int32_t FHauteurTitreGroupe = 0;
  int32_t FListLineWidth = 1;
  TListOptions FOptions = kOptionsListeDefaut;
  TZiZOptions FZiZOptions{AvecMultiSelec};
  bool FEditable = true;
  TListCoord FTopLeft{0, 0};
  TListCoord FCurrent{0, 0};
  int32_t FSizingIndex = -1, FSizingPos = 0, FMoveIndex = -1, FMovePos = 0;
  TListCoord FDragInfos[2]{{-1, -1}, {-1, -1}};  // origin, destination

  // Drawn controls: declared before the columns, so that they outlive the
  // columns' pointers to their title buttons.
  std::array<TListeControlesGrille, 3> FControlesDessines;
  TDrawControl* FControleCapture = nullptr;

  // Columns.
  TTableInfoColonneOrdreCreation FColonnesOrdreCreation;
  TTableInfoColonneOrdonnee FColonnesOrdonnees;
  TTableInfoColonneOrdonnee FColonnesAffichees;
  std::vector<TGroupeColonne> FGroupesColonnes;
  std::vector<int32_t> FOrdreEditionCreation;
  Ref<IFournisseurPersistanceColonnes> FPersistanceColonnes;
  bool FAvecColonneCoche = false;
  bool FAvecFusionCellules = false;
  bool FCollecteInfosCell = false;  // a column is filling a record and may ask the grid
  int32_t FNombreNiveaux = 0;

  // Data and selection.
  Ref<IInterfaceurListe> FInterfaceurListe;
  TypeEnsemble<uint32_t> FSelection;
  TGridCellsSelection FSelectionCellules;
  TArticlesParLigne FArticlesParLigne;
  std::vector<TypeInfosCell> FInfosCellsMemorisees;
  std::vector<TypeInfosCell> FInfosCellsExport;

  // Painting.
  std::unique_ptr<TBitmap> FBitmap;
  TCanvasExportCSV* FCanvasExportCSV = nullptr;  // the recording canvas while an export draws
  std::unique_ptr<TCanvasExportCSV> FCanvasExportPossede;
  // The list copied as text.
  std::vector<TypeInfosCell> FNiveauxLignesExport;
  bool FCalculExportEnCours = false;
  bool FHintCopie = false;
  TypeStructPaint FStructPaint;
  TMetaInfosCell FMetaInfosCellTravail;  // a cell drawn outside a paint
  TCanvas* FCanvasImpression = nullptr;  // borrowed while printing
  std::vector<TRect> FRectsSurbrillance;
  int32_t FLongueurTiret = 0;
  int32_t FPhaseTirets = 0;
  std::unique_ptr<TTimer> FMinuteries[kNombreMinuteries];
  uint8_t FEtatSouris = 0;
  bool FMisALEchelle = false;
  std::vector<String> FMotsRecherche;
  const std::vector<uint8_t>* FMasqueRecherche = nullptr;  // the panel's, while its search shows
  TSize FTailleZero{0, 0};
  bool FEnPeinture = false;
  bool FPeintureSuspendue = false;
  int32_t FReentreesPeinture = 0;
  TSurPeinture FSurPeinture;

  // Colours.
  TColor FFixedColor = clWindow;
  TColor FCouleurFond = clWindow;
  TColor FCouleurLignes = clWindow;
  TColor FCouleurLignesFixes = clWindow;

  // Colours of the cells, derived from the colour set and the theme.
  TJeuxCouleurs FJeuxCouleurs{};
  std::array<TColor, 9> FCouleursEtat{};
  std::array<TColor, 5> FCouleursCumul{};  // levels 1 to 4, then deeper
  TColor FCouleurSelection = 0x776E6B;
  TColor FCouleurFondGrise = 0;
  TColor FCouleurTexteGrise = 0;
  TColor FCouleurSurbrillance = 0;
  TColor FCouleurSignePlus = 0;
  TColor FCouleurFondTitre = 0;
  TColor FCouleurTexteTitre = 0;
  TColor FCouleurFlecheSurvol = 0;
  std::vector<TypeDrawHint> FZonesHint;
  static inline bool FEspionPeinture = false;
  int32_t FNiveauTrace = 0;
  String FRenduActif;
  bool FRectEditionPersonnalise = false;
  // The shared HTML document and the documents of the columns laid out in this paint.
  std::unique_ptr<THtmlDocument> FDocumentHtml;
  std::vector<THtmlDocument*> FDocumentsHtmlPeints;
  // The node a document shows selected, and the background the node had.
  struct TNoeudHtmlSelectionne {
    THtmlContent* Noeud = nullptr;
    bool Selectionne = false;
    bool FondSauve = false;
    TColor Fond = 0;
  };
  std::map<const THtmlDocument*, TNoeudHtmlSelectionne> FNoeudsHtml;

  // Zoom.
  int32_t FZoom = 1;
  double FFacteurZoomHauteur = 1.0;
  double FFacteurZoomLargeur = 1.0;
  bool FAvecZoom = true;
  int FMoletteCumulee = 0;

  // Other state.
  bool FEditionEnCours = false;
  TListCoord FCelluleEditee{-1, -1};
  std::vector<TRect> FRectsEdition;
  bool FMiseAJourEnCours = false;
  int32_t FEcartSeparation = 0;
  IPanneauListe* FListePanneau;
  TDragImageList FDragImages;
  // The cursor shows what a band's column gave (CurseurBandeFixe).
  bool FCurseurBandePris = false;
  TCursor FCurseurNormal = crDefault;
  String FTexteRechercheClavier;
  uint8_t FEtatSaisieRapide = 0;
  uint8_t FActionSouris = 0;
  uint8_t FChangementsDifferes = 0;
  TColor FCouleurLigneCreation = clWindow;
  String FLibelleCreationCourt;
  String FLibelleCreationLong;
  int32_t FColonneCreation = 0;
  bool FRetourVisuelDessine = false;
  TSurDessinRedimensionnement FSurDessinRedimensionnement;
  bool FTermine = false;

  // Grouped rows.
  bool FDeploiementClavier = false;
};

// Makes a grid of the class T and completes it: the constructor of the whole
// class has run when Initialiser does. Owned by AOwner.
template <class T = TKerbelListe, class... A>
requires std::is_base_of_v<TKerbelListe, T> T* CreerListe(TComponent* AOwner, IPanneauListe* APanneau,
                                                          A&&... AArguments) {
  T* liste = new T(AOwner, APanneau, std::forward<A>(AArguments)...);
  if (!liste->ComponentState().Contient(csDestroying)) liste->Initialiser();
  return liste;
}

}  // namespace orv
