// What a list grid asks of the panel around it: the answers of the panel's
// events (a permission, a creation), the panel's parts the grid reads (its
// scroll bars, its buttons, its incremental search, its spreadsheet mode)
// and the panel's work the grid starts (a re-layout, a refresh, its
// notifications). The grid holds its panel borrowed: the panel owns the grid
// and ends it (TKerbelListe::Terminer) before it goes. A grid without a panel
// behaves as under a panel without handlers: every permission granted, no
// creation, nothing relayed. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "lists/cells/InfosCell.h"
#include "lists/cells/TypesListeKerbel.h"
#include "platform/rtl/String.h"
#include "platform/vcl/Controls.h"

namespace orv {

class TAbstractInfoColonne;
class TDragObject;
class TDragControlKerbel;
class TDrawControl;
class TKBSkinListeBoutonImage;
class TKerbelListe;
class THtmlBlock;
class THtmlContent;
class THtmlInLine;
enum TypeToucheDeValidation : uint8_t;

class IPanneauListe {
public:
  // The panel's permission events, True without a handler.
  virtual bool SurRequeteCreation(const TListCoord& ACellule) = 0;
  virtual bool SurRequeteModification(const TListCoord& ACellule) = 0;
  virtual bool SurRequeteSuppression(const TListCoord& ACellule) = 0;
  virtual bool SurRequeteDeplacement(const TListCoord& ACellule) = 0;
  virtual bool SurRequeteSelection(const TListCoord& ACellule) = 0;
  // The row events: SurCreation answers False without a handler.
  virtual bool SurCreation() = 0;
  virtual void SurModification() = 0;
  virtual void SurSuppression() = 0;
  // Whether the user may resize column ACol; AAccept comes with the grid's
  // own answer (True for a scrolled column, False for a fixed one).
  virtual void SurAutoriserChangerTailleColonne(int32_t ACol, bool& AAccept) = 0;
  // After a deletion: the panel shows its contents again.
  virtual void RafraichirContenu() = 0;

  // The incremental search (a field over the list).
  virtual bool RechercheIncrementaleAffichee() = 0;
  // Closed and its text emptied.
  virtual void FermerRechercheIncrementale() = 0;
  virtual void ReinitialiserRechercheIncrementale() = 0;

  // The views that show the list's data besides the grid (its spreadsheet view).
  virtual void ActualiserVuesDependantes() = 0;
  virtual bool ModeTableur() = 0;
  virtual void QuitterModeTableur() = 0;
  virtual void ReconstruireChoixTri() = 0;
  // Lays the panel out again around the grid's new size; may raise.
  virtual void Redisposer() = 0;

  // The grid's notifications, relayed to the panel's events.
  virtual void GrilleTopLeftChanged() = 0;
  virtual void GrillePreTopLeftChanged(TListCoord AAncien, TListCoord ANouveau) = 0;
  virtual void GrilleNombreLignesVaChanger() = 0;
  virtual void GrilleNombreLignesChange() = 0;
  virtual void GrilleHauteursLignesChangees() = 0;
  virtual void InfosGlisser(TDragObject* ADragObject, TDropTargetInfo ACible, const TListCoord& AOrigine,
                            const TListCoord& ADestination) = 0;
  // A drag of the grid: its title for the pressed cell (OnDragTitle; empty
  // without a handler), whether it starts (OnDragCreate; True without a
  // handler), and the owner's judgement of each cell it passes over
  // (OnDragInfos): the owner sets the object's action, acceptance and overlay.
  virtual String TitreGlisser(int32_t /*ACol*/, int32_t /*ARow*/) { return String(); }
  virtual bool CreationGlisser(const TListCoord& /*AOrigine*/, TDragControlKerbel& /*AObjet*/) { return true; }
  virtual void InfosSurvolGlisser(TDragControlKerbel& /*AObjet*/, TDragState /*AEtat*/, const TListCoord& /*AOrigine*/,
                                  const TListCoord& /*ADestination*/) {}

  // The owner's row iteration, around a pass that draws data rows without
  // painting them: its position saved, set on the row of ACellule, restored
  // (in every case).
  virtual void SurSauverPointeurs() = 0;
  virtual void SurAccederAuPremier(const TListCoord& ACellule) = 0;
  // The next row of a walk (the paint's data lines): ACellule is its first cell.
  virtual void SurAvancer(const TListCoord& ACellule) = 0;
  virtual void SurRestaurerPointeurs() = 0;
  // OnDrawCell: a cell of the paint is complete (display column, grid row).
  virtual void SurDessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat) = 0;
  // OnDrawControlClick: a drawn control of a data cell was clicked, on the
  // row of article AArticle, in the display column AColonne (nil: none).
  // Nothing for a panel without handler.
  virtual void SurClicControleDessine(TDrawControl& /*AControle*/, uint32_t /*AArticle*/,
                                      TAbstractInfoColonne* /*AColonne*/, TypeDrawCtrlKind /*AGenre*/) {}
  // The text of a cell that shows only a picture (AColonne: display column +
  // 1, ALigne: data row), ALargeurSup the width it may add; empty for none.
  virtual String SurAccederHint(int32_t AColonne, int32_t ALigne, StringView ANomColonne, int32_t& ALargeurSup) = 0;

  // A built-in button of the panel ("ZoomPlus", "ZoomMoins"...), enabled or not.
  virtual void ActiverBouton(StringView ANom, bool AActif) = 0;
  // The panel's vertical scroll bar: its bar shown, and usable.
  virtual bool BarreVerticaleVisible() = 0;
  virtual bool BarreVerticaleActive() = 0;
  // An export of several lists at once is running over the panel.
  virtual bool AvecGestionExportCSVMultiListes() = 0;
  // Closes what the panel shows for the grid (its windows and menus), before
  // the grid goes.
  virtual void FermerAffichagesGrille() = 0;

  // The rows and columns of the grid as the panel shows them around it.
  // The panel's switch that keeps the title rows at their stored heights.
  virtual bool SansCalculAutoHauteursTitre() = 0;
  // The sort levels the panel shows (sort cursors over the titles), and the
  // number of the column sorted at level ANiveau (1..NombreTris; 0: none).
  virtual int32_t NombreTris() = 0;
  virtual int32_t NumeroColonneTri(int32_t ANiveau) = 0;
  // Whether the open incremental search filtered grid row ARow out.
  virtual bool LigneFiltreeParRecherche(int32_t ARow) = 0;
  // The sort cursors go back over their columns (after a column was hidden).
  virtual void ReplacerCurseursTri() = 0;
  // The horizontal scroll bar follows the widths; the column of number
  // ANumero changed width; the widths' change is over (the panel re-lays
  // itself out after it).
  virtual void ActualiserBarreHorizontale() = 0;
  virtual void SurTailleColonneChangee(int32_t ANumero) = 0;
  virtual void GrilleLargeursColonnesChangees() = 0;
  // What selecting cell ACellule selects, in cell-selection mode.
  virtual TypeCellSelectKind SurTypeSelection(const TListCoord& ACellule) = 0;
  // The selection's counts and marks are shown again.
  virtual void ActualiserAffichageSelection() = 0;
  // The user moved a column (display positions) or a row.
  virtual void GrilleColonneDeplacee(int32_t ADe, int32_t AVers) = 0;
  virtual void GrilleLigneDeplacee(int32_t ADe, int32_t AVers) = 0;
  // The panel's grouping mode and current level, saved with the columns.
  virtual int32_t ModeCumul() = 0;
  virtual int32_t NiveauCourant() = 0;
  // The panel's own update bracket (its layout waits for the end).
  virtual void DebutMiseAJour() = 0;
  virtual void FinMiseAJour() = 0;

  // What the paint asks of the panel: whether a disabled grid is veiled.
  virtual bool GriserSiDesactivee() = 0;

  // The grouping levels the panel offers, and its grouping-level buttons:
  // entry i < NombreNiveaux holds level NombreNiveaux - i, entry 9 the
  // no-grouping button; nil where the panel has none.
  virtual int32_t NombreNiveaux() = 0;
  virtual TKBSkinListeBoutonImage* BoutonNiveau(int32_t AEntree) = 0;

  // --- The user's selection, the mouse and the title sort clicks ---
  // Each answers as a panel without handlers until the panel overrides it.
  // OnSelectKind: what clicking ACellule selects, ADepart unless a handler
  // says otherwise.
  virtual TypeCellSelectKind SurGenreSelection(const TListCoord& /*ACellule*/, TypeCellSelectKind ADepart) {
    return ADepart;
  }
  // SurRequeteSelectionBloc: a range or a block replaced the selection.
  virtual void SurRequeteSelectionBloc() {}
  // OnMoletteListe: a wheel turn over the grid, before the grid scrolls or
  // zooms; True when the panel's owner took it.
  virtual bool SurMoletteListe(TShiftState /*AShift*/, int /*ADelta*/) { return false; }
  // The spreadsheet's statistics receive the selected cells' records, then
  // its window, when open, is refreshed; its state is reset when a drag
  // selection starts.
  virtual void StatistiquesSelection(const std::vector<TypeInfosCell>& /*ACellules*/) {}
  virtual void ReinitialiserEtatStatistiques() {}
  // The mouse relays (DoBeforeMouseDown, DoMouseDown, DoMouseMove,
  // DoMouseUp, Click). AppuiSouris may raise (the user's handler): the grid
  // traces and swallows it.
  virtual void AvantAppuiSouris(TMouseButton /*AButton*/, TShiftState /*AShift*/, int32_t /*AX*/, int32_t /*AY*/) {}
  virtual void AppuiSouris(TMouseButton /*AButton*/, TShiftState /*AShift*/, int32_t /*AX*/, int32_t /*AY*/) {}
  virtual void DeplacementSouris(TShiftState /*AShift*/, int32_t /*AX*/, int32_t /*AY*/) {}
  virtual void RelacheSouris(TMouseButton /*AButton*/, TShiftState /*AShift*/, int32_t /*AX*/, int32_t /*AY*/) {}
  virtual void ClicGrille() {}
  // A press first closes an overlay the panel shows over the grid (a
  // drop-down of its own): whether there was one.
  virtual bool FermerSurcouchePanneau() { return false; }
  // The incremental search's text is empty (a press closes an empty search).
  virtual bool RechercheIncrementaleVide() { return true; }
  // SurAutoriserDeplacementColonne: display column ADe may go to AVers.
  virtual bool SurAutoriserDeplacementColonne(int32_t /*ADe*/, int32_t /*AVers*/) { return true; }
  // OnHtmlBeforeBrowse: the link ALien of the HTML cell (ACol, ARow) is
  // about to open; AExecuter False keeps it closed.
  virtual void SurHtmlAvantNavigation(int32_t /*ACol*/, int32_t /*ARow*/, THtmlContent& /*ALien*/,
                                      bool& /*AExecuter*/) {}
  // OnHtmlNodeMouseMove (ARelache False) and OnHtmlNodeMouseUp: the blocks
  // and inlines of the HTML cell (ACol, ARow) under the mouse, with the
  // button released (mbLeft on a move), the keys held and the grid point.
  virtual void SurHtmlNoeudSouris(bool /*ARelache*/, int32_t /*ACol*/, int32_t /*ARow*/,
                                  const std::vector<THtmlBlock*>& /*ABlocs*/,
                                  const std::vector<THtmlInLine*>& /*AInlines*/, TMouseButton /*AButton*/,
                                  TShiftState /*AShift*/, const TPoint& /*APoint*/) {}
  // OnBoutonCumulClick: button ABouton of the grouped row of AArticle.
  virtual bool AvecClicBoutonCumul() { return false; }
  virtual void SurClicBoutonCumul(uint32_t /*AArticle*/, int32_t /*ABouton*/, const TRect& /*ARect*/) {}
  // The sort cursors: SurAutoriserTri (True without handler), the current
  // sort column, the direction of cursor ANiveau (1 ascending, -1
  // descending) and its move; the sort menu of two cursors, opened at a
  // screen point after both cursors' inversion marks are cleared.
  virtual bool SurAutoriserTri(int32_t /*AX*/, int32_t /*AY*/, StringView /*ANomColonne*/) { return true; }
  virtual void SetColonneTriCourante(int32_t /*ANumero*/) {}
  virtual int8_t SensTri(int32_t /*ANiveau*/) { return 1; }
  virtual void PlacerCurseurTri(int32_t /*ANiveau*/, int32_t /*ANumero*/, int8_t /*ASens*/) {}
  virtual void OuvrirMenuTri(TPoint /*APointEcran*/) {}
  // The panel's pop-up menu taken off while a cell's editor runs, then put back.
  virtual void SuspendreMenuContextuel() {}
  virtual void RetablirMenuContextuel() {}
  // The panel's name, for the trace.
  virtual String NomPanneau() { return String(); }
  // Grouped rows: a row (AArticle; 0 for every row) was expanded or
  // collapsed; the panel raises its event and refreshes its buttons.
  virtual void DoDeploiement(bool /*ADeployer*/, uint32_t /*AArticle*/) {}

  // The rows the panel keeps under the scrolled rows and the columns it
  // keeps at the right edge (none by default): their count, a bottom row's
  // height in pixels now, a right column's descriptor (nil: it takes no
  // space; the first is the rightmost) and width, and the leading grid
  // columns the bottom band leaves out of the column numbers it gives.
  virtual int32_t NombreLignesFixesBas() { return 0; }
  virtual int32_t HauteurLigneFixeBas(int32_t /*ARang*/) { return 0; }
  virtual int32_t NombreColonnesFixesDroite() { return 0; }
  virtual TAbstractInfoColonne* ColonneFixeDroite(int32_t /*ARang*/) { return nullptr; }
  virtual int32_t LargeurColonneFixeDroite(int32_t /*ARang*/) { return 0; }
  virtual int32_t DecalageColonnes() { return 0; }
  // The grid removes the descriptor of a right column: the panel drops that
  // column first.
  virtual void OublierColonneFixeDroite(const TAbstractInfoColonne& /*ADescripteur*/) {}
  // The footer cells right column ARang declares in the bottom rows.
  virtual int32_t NombreCellulesPied(int32_t /*ARang*/) { return 0; }
  // The panel's width left for the cells (less its border, lines and bar);
  // below 0 when it does not know it.
  virtual int32_t LargeurDisponibleCellules() { return -1; }
  // The ends of an in-place edit and of a new row's edit (True: the row
  // is kept), and the notice after each change of the selection.
  virtual void SurTerminerEdition() {}
  virtual bool SurTerminerCreation() { return true; }
  virtual void SelectionChangee() {}
  // The keyboard, the type-ahead and the edit chains. Each answers as a
  // panel without handler does until the panel gives it one.
  // A key reaches the panel before the grid handles it (its OnKeyDown, its
  // search closed on Escape); AKey 0 consumes it.
  virtual void RelaisToucheGrille(Word& /*AKey*/, TShiftState /*AShift*/) {}
  // Ctrl pressed alone: whether the cell under the mouse was outlined.
  virtual bool SurbrillanceCtrl() { return false; }
  // A key released on the grid: the list's shortcuts.
  virtual void RaccourcisClavier(Word /*AKey*/, TShiftState /*AShift*/) {}
  // SurParseur: the data row (from 1; below 0 none) the owner finds for the
  // typed text; False when the panel has no handler.
  virtual bool SurParseur(StringView /*ATexte*/, int32_t& /*ALigne*/) { return false; }
  // SurContinuerEdition: the offset (columns, rows) of the next cell to edit
  // after ACellule's edit ended with ATouche; False when the panel has no
  // handler (the grid's default then answers).
  virtual bool SurContinuerEdition(const TListCoord& /*ACellule*/, TypeToucheDeValidation /*ATouche*/,
                                   TListCoord& /*AOffset*/) {
    return false;
  }
  // OnEditCustomRect: the rectangle an edited cell is marked with.
  virtual void SurRectEdition(int32_t /*ACol*/, int32_t /*ARow*/, TRect& /*ARect*/) {}
  // OnCalcColWidth: False refuses the automatic width of ACol; a width
  // above 0 left in ALargeur is imposed.
  virtual bool SurCalculLargeurColonne(int32_t /*ACol*/, int32_t& /*ALargeur*/) { return true; }

  // --- The pointer entering and leaving, the hints, the table view ---
  // OnMouseEnter and OnMouseLeave of the panel, after the grid's own.
  virtual void SourisEntree() {}
  virtual void SourisSortie() {}
  // The panel's hint of the cell ACellule, written into AInfo: none here.
  virtual void HintCellule(THintInfo& /*AInfo*/, const TListCoord& /*ACellule*/) {}
  // OnBoutonCumulHint: the hint of button ABouton of the grouped row of
  // AArticle; asked only when the panel has one.
  virtual bool AvecHintBoutonCumul() { return false; }
  virtual String HintBoutonCumul(uint32_t /*AArticle*/, int32_t /*ABouton*/) { return String(); }
  // The panel's table view of its data is open (the grid's hints then show
  // their diagnostic).
  virtual bool VueTableOuverte() { return false; }
  // OnSelectCustomRect: the rectangle the hover feedback or the selection
  // marks draw for ACellule at stage AEtape; an empty one draws nothing.
  virtual void SurSelectionRectPerso(const TListCoord& /*ACellule*/, TypeCellSelectKind /*AGenre*/,
                                     TypeSelectRectDrawing /*AEtape*/, TRect& /*ARect*/) {}

  // ===== The list copied as text =====
  // OnIndexationLigne: a text written before cell (ACol, data row ARow)
  // and what follows it (ATypeIndexation, TKerbelListe::TypeIndexation).
  virtual String IndexationLigne(int32_t /*ACol*/, int32_t /*ARow*/, int32_t& /*ATypeIndexation*/) { return String(); }
  // The progress of a long walk: its start, each step, its end.
  virtual void DebuterTraitement() {}
  virtual void AfficherProgression(double /*AMin*/, double /*AMax*/, double /*APosition*/) {}
  virtual void MasquerProgression() {}
  // The toast that says what was copied.
  virtual void AfficherToastCopie(StringView /*AMessage*/) {}
  // Hides the panel's toast; whether one was shown.
  virtual bool FermerToast() { return false; }

  // ===== The developer's evaluation of the SurAccederHint handler =====
  // The panel's CSV export button shown, then clicked as by the user (its
  // menu drops down); nothing for a panel without it.
  virtual void CliquerBoutonExport() {}
  // Whether the panel has a SurAccederHint handler.
  virtual bool AvecSurAccederHint() { return false; }
  // The panel's hint of cell ACellule as it is without its SurAccederHint
  // handler (the handler is back after the call); empty for none. May raise.
  virtual String HintAutomatiqueCellule(const TListCoord& /*ACellule*/) { return String(); }

protected:
  ~IPanneauListe() = default;
};

// The owner's data cursor following the rows a pass visits: saved and put on the
// first row visited, moved on at each next one, given back when the pass ends
// (also when it raises). Without a panel it does nothing.
class TParcoursDonneesPanneau {
public:
  explicit TParcoursDonneesPanneau(IPanneauListe* APanneau) : FPanneau(APanneau) {}
  TParcoursDonneesPanneau(const TParcoursDonneesPanneau&) = delete;
  TParcoursDonneesPanneau& operator=(const TParcoursDonneesPanneau&) = delete;
  ~TParcoursDonneesPanneau() {
    if (FSauve) FPanneau->SurRestaurerPointeurs();
  }
  void Visiter(const TListCoord& ACellule) {
    if (!FPanneau) return;
    if (FSauve) {
      FPanneau->SurAvancer(ACellule);
      return;
    }
    FPanneau->SurSauverPointeurs();
    FSauve = true;
    FPanneau->SurAccederAuPremier(ACellule);
  }

private:
  IPanneauListe* FPanneau;
  bool FSauve = false;
};

}  // namespace orv
