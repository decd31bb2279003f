// The list panel's published properties, the relays of the grid's questions
// and notices to the owner's handlers, the forwarding operations, the copy
// of the list to the clipboard and the progress dial of long walks.
#include <algorithm>

#include "lists/panel/KBSkinListe.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/vcl/Clipbrd.h"

namespace orv {

namespace {

// Property setters change the grid or the two bars, then refresh what depends on the change: the
// buttons, the horizontal bar's range or the panel's layout. The grid's questions and notices
// arrive in relay methods, which call the owner's handler if one is set and otherwise fall back on
// a default or do nothing. Notices that can affect rows, selection or sizes also refresh the
// panel, some before the handler and some after it. DebuterTraitement must come before
// AfficherProgression, which measures its delay from the tick stored there.
inline constexpr char16_t RS_ListeCopieePressePapiers[] = u"La liste a été copiée dans le presse-papiers";

// The button of each published AvecBouton... index (6, the table view, has none).
bool IndexBoutonPublie(int32_t AIndex) { return AIndex >= 0 && AIndex <= 11 && AIndex != 6; }

}  // namespace

// --- Properties ---

void TKBCustomSkinListe::SetFixedCols(int32_t AValeur) {
  if (AValeur == FListe->FixedCols()) return;
  FListe->SetFixedCols(AValeur);
  Reorganiser();
}

void TKBCustomSkinListe::SetFixedRows(int32_t AValeur) {
  if (AValeur == FListe->FixedRows()) return;
  // The number of fixed rows enters the limits of the arrow buttons, hence the refresh after it.
  FListe->SetFixedRows(AValeur);
  MettreAJourBoutons();
}

void TKBCustomSkinListe::SetColCount(int32_t AValeur) {
  if (AValeur == FListe->ColCount()) return;
  FListe->SetColCount(AValeur);
  ActualiserBarreHDepuisGrille();
}

void TKBCustomSkinListe::SetRowCount(int32_t AValeur) { FListe->SetRowCount(AValeur); }

void TKBCustomSkinListe::ActualiserBarreHDepuisGrille() {
  // Before the window exists the grid has no size to scroll by: the first
  // layout gives the bar its range.
  if (!FAscenseurH || !HandleAllocated()) return;
  // The measures are computed afresh from the grid's current size, so callers must have applied
  // their change to the grid before coming here.
  TListZiZDrawInfo d;
  FListe->CalcDrawInfoXY(d, FListe->Width(), FListe->Height(), 0);
  FAscenseurH->MettreAJourDefilement(d);
}

// Until the window handle exists the answer is true, whatever the grid's own state; after that it
// is the grid's.
bool TKBCustomSkinListe::GetEnabled() const { return !HandleAllocated() || FListe->Enabled(); }

TScrollStyle TKBCustomSkinListe::GetScrollBars() const {
  const bool v = FAscenseurV->Visible(), h = FAscenseurH->Visible();
  return v && h ? ssBoth : v ? ssVertical : h ? ssHorizontal : ssNone;
}

void TKBCustomSkinListe::SetScrollBars(TScrollStyle AValeur) {
  // Only the scroll bars inside the two bars are set here. MettreAJourVisibilite then updates the
  // bars themselves, and the layout comes last so that it sees the result.
  FAscenseurV->ScrollBar().SetVisible(AValeur == ssVertical || AValeur == ssBoth);
  FAscenseurH->ScrollBar().SetVisible(AValeur == ssHorizontal || AValeur == ssBoth);
  FAscenseurV->MettreAJourVisibilite();
  FAscenseurH->MettreAJourVisibilite();
  Reorganiser();
}

bool TKBCustomSkinListe::GetAvecBouton(int32_t AIndex) const {
  // An unpublished index reads as false here and is ignored by the setter. A published button that
  // does not exist yet also reads as false.
  if (!IndexBoutonPublie(AIndex)) return false;
  const TKBSkinListeBoutonImage* bouton = FAscenseurV->BoutonInterneExistant(static_cast<TypeBoutonInterne>(AIndex));
  return bouton && bouton->Visible();
}

void TKBCustomSkinListe::SetAvecBouton(int32_t AIndex, bool AValeur) {
  if (!IndexBoutonPublie(AIndex)) return;
  // The qualified call runs TControl's own SetVisible, passing over any override in the button's
  // class.
  FAscenseurV->BoutonInterne(static_cast<TypeBoutonInterne>(AIndex)).TControl::SetVisible(AValeur);
  // The arrows go in pairs.
  if (AIndex == bFlecheHaut) FAscenseurV->BoutonInterne(bFlecheBas).TControl::SetVisible(AValeur);
  FAscenseurV->MettreAJourVisibilite();
}

void TKBCustomSkinListe::CliquerBoutonExport() {
  // The button is shown before the click and stays shown afterwards.
  SetAvecBouton(bExport, true);
  FAscenseurV->BoutonInterne(bExport).Click();
}

bool TKBCustomSkinListe::GetAvecBoutonSansCumul() const {
  const TKBSkinListeBoutonImage* bouton = FAscenseurV->BoutonNiveau(9);
  return bouton && bouton->Visible();
}

void TKBCustomSkinListe::SetAvecBoutonSansCumul(bool AValeur) {
  FAscenseurV->AfficherBoutonSansCumul(AValeur);
  FAscenseurV->MettreAJourVisibilite();
}

void TKBCustomSkinListe::SetNiveauCourant(int32_t AValeur) {
  // With three levels, 1 to 3 are accepted and 4 is refused. Level 0 is accepted only while the
  // no-grouping button is shown, and a refused value leaves the current level as it was.
  if (AValeur < 0 || AValeur > FNombreNiveaux || AValeur == FNiveauCourant) return;
  if (AValeur == 0 && !GetAvecBoutonSansCumul()) return;
  FNiveauCourant = AValeur;
}

void TKBCustomSkinListe::SetNombreNiveaux(int32_t AValeur) {
  if (AValeur < 0 || AValeur > 9 || AValeur == FNombreNiveaux) return;
  // The count is stored and given to the grid before the level buttons are rebuilt, then
  // visibility and layout follow. At the end a nonzero count selects level 1, since std::min(1, 5)
  // is 1.
  FNombreNiveaux = AValeur;
  FListe->SetNombreNiveaux(AValeur);
  FAscenseurV->ConstruireBoutonsNiveaux();
  if (AValeur == 0) FAscenseurV->AfficherBoutonSansCumul(false);
  FAscenseurV->MettreAJourVisibilite();
  FAscenseurV->DisposerControles();
  if (AValeur == 0)
    // Without levels no level can stay current (the setter refuses 0 once
    // the no-grouping button is hidden, and the layout would save the old one).
    FNiveauCourant = 0;
  else
    SetNiveauCourant(std::min(1, AValeur));
}

void TKBCustomSkinListe::SetGestionExportCSVMultiListes(Ref<IGestionExportCSVMultiListes> AValeur) {
  // A null reference is accepted: CopierListeCSV then uses the grid's own extraction.
  FGestionExportCSVMultiListes = std::move(AValeur);
  Reorganiser();
}

// --- Forwarding ---

void TKBCustomSkinListe::SetInterfaceurListe(Ref<IInterfaceurListe> AInterfaceur) {
  // The reference must be tested before it is moved into the grid below. Setting a null one leaves
  // the table view button as it is.
  if (AInterfaceur)
    FAscenseurV->BoutonInterne(bVisuTableAff).TControl::SetVisible(OptionsLibrairies().EspionStructureKerbel);
  FListe->SetInterfaceurListe(std::move(AInterfaceur));
}

void TKBCustomSkinListe::SetTopRow(int32_t ARow) {
  if (ARow != FListe->TopRow()) FListe->SetTopRow(ARow);
}

void TKBCustomSkinListe::SetLeftCol(int32_t ACol) {
  if (ACol != FListe->LeftCol()) FListe->SetLeftCol(ACol);
}

// Ranks count from 1, so any zero or negative answer from the grid becomes -1 and callers have a
// single value to test.
int32_t TKBCustomSkinListe::RangAfficheColonne(int32_t ANumero) const {
  const int32_t rang = FListe->RangAffichageColonne(ANumero);
  return rang > 0 ? rang : -1;
}

int32_t TKBCustomSkinListe::RangOrdreColonne(int32_t ANumero) const {
  const int32_t rang = FListe->RangColonne(ANumero);
  return rang > 0 ? rang : -1;
}

// --- Relays: requests and row events ---

bool TKBCustomSkinListe::SurRequeteCreation(const TListCoord& ACellule) {
  // No new row while the search shows a filtered list.
  if (RechercheIncrementaleAffichee()) return false;
  // With no handler the request is granted, as in the other requests that return a bool below.
  return SurRequeteCreationEvt ? SurRequeteCreationEvt(*this, ACellule) : true;
}

bool TKBCustomSkinListe::SurRequeteModification(const TListCoord& ACellule) {
  return SurRequeteModificationEvt ? SurRequeteModificationEvt(*this, ACellule) : true;
}

bool TKBCustomSkinListe::SurRequeteSuppression(const TListCoord& ACellule) {
  return SurRequeteSuppressionEvt ? SurRequeteSuppressionEvt(*this, ACellule) : true;
}

bool TKBCustomSkinListe::SurRequeteDeplacement(const TListCoord& ACellule) {
  return SurRequeteDeplacementEvt ? SurRequeteDeplacementEvt(*this, ACellule) : true;
}

bool TKBCustomSkinListe::SurRequeteSelection(const TListCoord& ACellule) {
  return SurRequeteSelectionEvt ? SurRequeteSelectionEvt(*this, ACellule) : true;
}

void TKBCustomSkinListe::SurRequeteSelectionBloc() {
  // While FModeTableur is set, the owner is not told of block selections.
  if (!FModeTableur && SurRequeteSelectionBlocEvt) SurRequeteSelectionBlocEvt(*this);
}

// Unlike the requests, the creation itself answers false when no handler is set.
bool TKBCustomSkinListe::SurCreation() { return SurCreationEvt ? SurCreationEvt(*this) : false; }

void TKBCustomSkinListe::SurModification() {
  if (SurModificationEvt) SurModificationEvt(*this);
}

void TKBCustomSkinListe::SurSuppression() {
  // The handler may change the rows, so the buttons are refreshed after it.
  if (SurSuppressionEvt) SurSuppressionEvt(*this);
  MettreAJourBoutons();
}

void TKBCustomSkinListe::SurTerminerEdition() {
  // The sender is the grid here, not the panel as in most relays; a handler that casts its sender
  // must expect that. SurTerminerCreation does the same.
  if (SurTerminerEditionEvt) SurTerminerEditionEvt(*FListe);
  MettreAJourBoutons();
}

bool TKBCustomSkinListe::SurTerminerCreation() {
  // The answer is held in a local so that the buttons can be refreshed after the handler and
  // before the grid receives it.
  const bool garder = SurTerminerCreationEvt ? SurTerminerCreationEvt(*FListe) : true;
  MettreAJourBoutons();
  return garder;
}

void TKBCustomSkinListe::SurAutoriserChangerTailleColonne(int32_t ACol, bool& AAccept) {
  if (SurAutoriserChangerTailleColonneEvt) SurAutoriserChangerTailleColonneEvt(*this, ACol, AAccept);
}

bool TKBCustomSkinListe::SurAutoriserDeplacementColonne(int32_t ACol, int32_t APosColDest) {
  // Each test can only withdraw permission: first the grid's option, then the reserved first
  // column, then the owner. The handler is not asked about a move already refused.
  bool permis = FListe->Options().Contient(goColMoving);
  // A reserved first column neither moves nor takes another's place.
  if (permis && GetAvecColonneCoche()) permis = ACol > 0 && APosColDest > 0;
  if (permis && SurAutoriserDeplacementColonneEvt) permis = SurAutoriserDeplacementColonneEvt(*this, ACol, APosColDest);
  return permis;
}

void TKBCustomSkinListe::SurSauverPointeurs() {
  if (SurSauverPointeursEvt) SurSauverPointeursEvt(*this);
}

bool TKBCustomSkinListe::AccederAuPremier(const TListCoord& ACellule) {
  return SurAccederAuPremierEvt ? SurAccederAuPremierEvt(*this, ACellule) : false;
}

bool TKBCustomSkinListe::Avancer(const TListCoord& ACellule) {
  return SurAvancerEvt ? SurAvancerEvt(*this, ACellule) : false;
}

void TKBCustomSkinListe::SurRestaurerPointeurs() {
  if (SurRestaurerPointeursEvt) SurRestaurerPointeursEvt(*this);
}

void TKBCustomSkinListe::SurDessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat) {
  if (OnDrawCell) OnDrawCell(*this, ACol, ARow, ARect, AEtat);
}

TypeCellSelectKind TKBCustomSkinListe::SurTypeSelection(const TListCoord& ACellule) {
  return SurGenreSelection(ACellule, ctkCell);
}

TypeCellSelectKind TKBCustomSkinListe::SurGenreSelection(const TListCoord& ACellule, TypeCellSelectKind ADepart) {
  TypeCellSelectKind genre = ADepart;
  // The handler replaces the starting kind by writing to genre; without one, ADepart comes back
  // unchanged.
  if (OnSelectKind) OnSelectKind(*this, ACellule, genre);
  return genre;
}

String TKBCustomSkinListe::IndexationLigne(int32_t ACol, int32_t ARow, int32_t& ATypeIndexation) {
  String texte;
  if (OnIndexationLigne) OnIndexationLigne(*this, ACol, ARow, ATypeIndexation, texte);
  return texte;
}

void TKBCustomSkinListe::SurClicControleDessine(TDrawControl& AControle, uint32_t AArticle,
                                                TAbstractInfoColonne* AColonne, TypeDrawCtrlKind AGenre) {
  if (OnDrawControlClick) OnDrawControlClick(AControle, AArticle, AColonne, AGenre);
}

String TKBCustomSkinListe::SurAccederHint(int32_t ACol, int32_t ARow, StringView ANomColonne, int32_t& ALargeurSup) {
  // HintAutomatiqueCellule clears this handler for the length of its call, so the empty string
  // returned here is what lets it obtain the hint without the owner's part.
  return SurAccederHintEvt ? SurAccederHintEvt(*this, ACol, ARow, ANomColonne, ALargeurSup) : String();
}

void TKBCustomSkinListe::DoDeploiement(bool ADeployer) {
  if (SurDeploiement) SurDeploiement(*this, ADeployer);
  MettreAJourBoutons();
}

bool TKBCustomSkinListe::DoDragCreate(const TListCoord& AOrigine, TDragControlKerbel* ADragCtrl) {
  return OnDragCreate ? OnDragCreate(*this, AOrigine, ADragCtrl) : true;
}

void TKBCustomSkinListe::DoDropInfos(TDragObject* ADragInfos, TDropTargetInfo ACible, const TListCoord& AOrigine,
                                     const TListCoord& ADestination) {
  // Without a handler the buttons are not refreshed either.
  if (!OnDropInfos) return;
  OnDropInfos(*this, ADragInfos, ACible, AOrigine, ADestination);
  MettreAJourBoutons();
}

String TKBCustomSkinListe::DoDragTitle(int32_t ACol, int32_t ARow, StringView ATexte) {
  // The handler receives only the cell's position, not ATexte; that text is the title only when no
  // handler is set.
  return OnDragTitle ? OnDragTitle(*this, ACol, ARow) : String(ATexte);
}

void TKBCustomSkinListe::DoBoutonFlecheClick(int32_t ASens) {
  // The refresh and the redraw come after the handler, so they show whatever it changed, and they
  // happen even without one.
  if (OnBoutonFlecheClick) OnBoutonFlecheClick(*this, ASens);
  MettreAJourBoutons();
  FListe->Invalidate();
}

// --- Relays: structure and scrolling ---

void TKBCustomSkinListe::GrilleColonneDeplacee(int32_t ADe, int32_t AVers) {
  // The layout is redone before the owner is told, so the handler sees the panel already arranged
  // for the new order.
  Reorganiser();
  if (OnColumnMoved) OnColumnMoved(*this, ADe, AVers);
}

void TKBCustomSkinListe::GrilleLigneDeplacee(int32_t ADe, int32_t AVers) {
  if (OnRowMoved) OnRowMoved(*this, ADe, AVers);
}

void TKBCustomSkinListe::GrilleLargeursColonnesChangees() {
  // The bar gets its new range first, and the layout comes after the handler so that it also
  // covers any change made there.
  ActualiserBarreHDepuisGrille();
  if (OnColWidthsChanged) OnColWidthsChanged(*this);
  Reorganiser();
}

void TKBCustomSkinListe::SurTailleColonneChangee(int32_t ANumero) {
  ActualiserBarreHDepuisGrille();
  if (SurTailleColonneChangeeEvt) SurTailleColonneChangeeEvt(*this, ANumero);
}

void TKBCustomSkinListe::GrillePreTopLeftChanged(TListCoord AAncien, TListCoord ANouveau) {
  if (OnPreTopLeftChanged) OnPreTopLeftChanged(*this, AAncien, ANouveau);
}

void TKBCustomSkinListe::GrilleTopLeftChanged() {
  // Both bars are brought back in step with the grid before the owner's handler runs. They are
  // tested for null because this notice is allowed to come before they exist.
  Reorganiser();
  if (FAscenseurV) FAscenseurV->SynchroniserPosition();
  if (FAscenseurH) FAscenseurH->SynchroniserPosition();
  if (OnTopLeftChanged) OnTopLeftChanged(*this);
}

void TKBCustomSkinListe::GrilleNombreLignesChange() {
  // Widths measured on the former rows no longer hold. An empty list differs in size from the
  // column count, which makes RepartirLargeurColonnes measure again.
  FPoidsColonnes.clear();
  MettreAJourBoutons();
  Reorganiser();
  if (FAscenseurV) {
    FAscenseurV->MettreAJourVisibilite();
    FAscenseurV->SynchroniserPosition();
  }
  if (OnRowCountChanged) OnRowCountChanged(*this);
}

void TKBCustomSkinListe::GrilleHauteursLignesChangees() {
  // The fixed bottom rows get their default height back before the layout, so that the panel is
  // arranged with the final heights.
  ReappliquerHauteurDefautFixedBottomRows();
  Reorganiser();
  if (OnRowHeightsChanged) OnRowHeightsChanged(*this);
}

// --- Selection changed ---

void TKBCustomSkinListe::SelectionChangee() {
  FListe->Repaint();
  // The count labels follow; their refresh fires SurAfficherInfos.
  ActualiserLibelles();
  if (FFicheVisuTableAff) {
    IInterfaceurListe* interfaceur = FListe->InterfaceurListe();
    IIndexAffichageListe* index = interfaceur ? interfaceur->GetIndexAffichage() : nullptr;
    if (index) {
      // Zero stands for no row to show, in which case the sheet keeps its present article.
      int32_t ligne = 0;
      if (!FListe->Options().Contient(goCellSelect)) {
        // In row selection the first selected row already counts from 1 and needs no conversion.
        ligne = static_cast<int32_t>(FListe->LigneSelectionnee(1));
      } else if (!FListe->SelectionCellules().EstVide()) {
        // Grid rows count from 0 with the fixed ones included, list rows from 1: with two fixed
        // rows, a cell at Y 2 is row 1 and one at Y 6 is row 5.
        ligne = FListe->SelectionCellules().Cellules().front().Y - FListe->FixedRows() + 1;
      }
      // An article number of zero is also passed over, so the sheet is called only with a real
      // one.
      if (ligne > 0)
        if (const uint32_t article = index->ArticleDeLigne(ligne)) FFicheVisuTableAff->AfficherArticle(article);
    }
  }
  if (FModeTableur) {
    // A range still being extended is counted once it is done.
    if (FListe->EtatSouris() != 5) ActualiserStatistiquesTableur();
  } else {
    // The owner's selection event is raised only outside FModeTableur; in that mode the statistics
    // are updated instead.
    if (SurSelection) SurSelection(*this);
    FListe->Invalidate();
  }
  MettreAJourBoutons();
}

// --- Copy and progress ---

void TKBCustomSkinListe::CopierListeCSV(int32_t ANiveau) {
  if (FListe->ColCount() == 0 || FListe->RowCount() == 0) return;
  // Here the multi-list manager comes first and ANiveau counts only without it, whereas
  // CopierListe looks at the export button first.
  if (!FGestionExportCSVMultiListes) {
    ExtraireListeVersPressePapiers(ANiveau);
    return;
  }
  FListe->CopierTexteDansPressePapier(FGestionExportCSVMultiListes->TexteListes(u'\t'), RS_ListeCopieePressePapiers);
}

void TKBCustomSkinListe::ExtraireListeVersPressePapiers(int32_t ANiveau) {
  FListe->ExtraireLignesTexte(u'\t', true, ANiveau, false, true);
}

void TKBCustomSkinListe::AfficherToastCopie(StringView AMessage) {
  // At the panel's bottom right, for two and a half seconds.
  AfficherToastTemporaire(0, AMessage, true, 2500);
}

void TKBCustomSkinListe::DebuterTraitement() {
  // Two readings of the start are kept: the date is handed to the dial, and the tick serves to
  // measure the delay before it appears.
  FDebutTraitement = Now();
  FDebutTraitementTick = LireTickCount();
}

void TKBCustomSkinListe::AfficherProgression(double AMin, double AMax, double APosition) {
  // Work finished within 500 milliseconds never shows the dial, which avoids a flicker on short
  // walks.
  if (LireTickCount() - FDebutTraitementTick <= 500) return;
  if (!FSablier) {
    // The dial is made at the first need and reused afterwards. It is hidden before it gets its
    // parent so that it does not appear at its initial position.
    FSablier = new THourglass(this);
    FSablier->TControl::SetVisible(false);
    FSablier->SetParent(this);
  }
  if (!FSablier->Visible()) {
    const TRect r = FListe->BoundsRect();
    const int32_t cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    // If the zoomed limit is 60, a 400 by 300 grid gives min(75, 60) and a dial 120 pixels wide; a
    // 200 by 120 grid gives 30 and a dial of 60.
    const int32_t demi = std::min(std::min(FListe->Width(), FListe->Height()) / 4, ValeurZoomee(60));
    FSablier->SetBounds(cx - demi, cy - demi, 2 * demi, 2 * demi);
    // Made after the grid, the dial stands in front of it.
    FSablier->TControl::SetVisible(true);
  }
  FSablier->DefinirProgression(FDebutTraitement, AMin, AMax, APosition);
}

void TKBCustomSkinListe::MasquerProgression() {
  if (!FSablier) return;
  // The dial is hidden, not destroyed. The next AfficherProgression past its delay finds it
  // invisible and centres it again on the grid's bounds of that moment.
  FSablier->TControl::SetVisible(false);
  FSablier->ReinitialiserRafraichissement();
}

}  // namespace orv
