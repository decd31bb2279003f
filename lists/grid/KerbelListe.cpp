/*
 * Runs the grid between three partners: the panel it borrows, which may be null and is tested
 * before use; the data interface, whose callbacks are hooked on attaching and unhooked on
 * detaching; and the column persistence, saved before the grid lets go of it. The permission
 * methods test the grid's own options first and ask the panel last. Texts are measured and drawn
 * on one shared canvas, so a font method must run before a measure. Terminer, or failing that the
 * destructor, saves and releases once.
 */
#include "lists/grid/KerbelListe.h"

#include <algorithm>

#include "ui/drawing/Dpi.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/Polices.h"
#include "ui/html/DocumentHtml.h"
#include "ui/skin/PreparationControles.h"

namespace orv {
namespace {

// A notch of the wheel.
constexpr int kCranMolette = 120;

// The cells, the titles and the controls the grid hosts all draw on the
// drawing canvas in the grid's font: its face is taken again before each
// cell, so that no control's drawing and no measure made before the first
// paint decides the face of the texts that follow.
void PrendreFaceGrille(TFont& APolice, const TFont& AGrille) {
  // Size and style are left alone here: the callers set them right after, for cells, titles or
  // zoom measures.
  if (APolice.Name() != AGrille.Name()) APolice.SetName(AGrille.Name());
  if (APolice.Charset() != AGrille.Charset()) APolice.SetCharset(AGrille.Charset());
  if (APolice.Orientation() != AGrille.Orientation()) APolice.SetOrientation(AGrille.Orientation());
  if (APolice.Quality() != AGrille.Quality()) APolice.SetQuality(AGrille.Quality());
}

// The change kinds after which the model's rows are no longer those the
// incremental search looked at.
bool ChangementDesLignes(int32_t AKind) { return AKind == 0 || AKind == 2 || AKind == 3; }

// Runs AAction with painting suspended; painting comes back, and the grid is
// invalidated, however AAction ends.
template <class F>
void SansPeinture(bool& ASuspendue, TKerbelListe& AListe, F&& AAction) {
  // The guard sets the flag to false whatever it was before, then invalidates; in the reverse
  // order the grid would be invalidated while painting is still suspended.
  struct Garde {
    bool& Suspendue;
    TKerbelListe& Liste;
    ~Garde() {
      Suspendue = false;
      Liste.Invalidate();
    }
  } garde{ASuspendue, AListe};
  ASuspendue = true;
  AAction();
}

}  // namespace

TKerbelListe::TKerbelListe(TComponent* AOwner, IPanneauListe* APanneau)
    : TCustomControl(AOwner), FListePanneau(APanneau) {
  FCurseurNormal = Cursor();
  // Reached by Tab; double clicks are always delivered.
  SetTabStop(true);
  FFacteurZoomHauteur = 1.0;
  FFacteurZoomLargeur = 1.0;
  FBitmap = std::make_unique<TBitmap>();
  FDragImages.SetWidth(1);
  FDragImages.SetHeight(1);
  {
    TBitmap blanc;
    blanc.SetSize(1, 1);  // a size adds white pixels
    FDragImages.Add(blanc);
  }
  FFixedColor = GetCouleurFond();
  SetColor(FFixedColor);
  FCouleurFond = FFixedColor;
  FCouleurLignes = GetCouleurBordure();
  FCouleurLignesFixes = FCouleurLignes;
  // The grid buffers its own painting: nothing of the platform's, and no
  // style element of the skin (a list draws its own frame and lines).
  PreparerControleFenetre(this, {});
  FColCount = 5;
  FRowCount = 5;
  FFixedCols = 1;
  FFixedRows = 1;
  FListLineWidth = 1;
  FZiZOptions = TZiZOptions{AvecMultiSelec};
  // (-1, -1) lies outside any grid and stands for no cell noted yet.
  FDragInfos[0] = FDragInfos[1] = TListCoord{-1, -1};
  FOptions = kOptionsListeDefaut;
  FDefaultMinColWidth = 5;
  FDefaultColWidth = 64;
  FEditable = true;
  FAvecZoom = true;
  FHauteurTitre = AuDpi(30);
  FHauteurTitreGroupe = AuDpi(18);
  FEcartSeparation = AuDpi(5);
  // Sets FDefaultRowHeight, so it must come before SetBounds, which multiplies by it. The starting
  // width is 5 columns of 64, or 320 pixels.
  SetStyleHauteurLignes(0);
  AppliquerJeuCouleursDefaut();
  SetBounds(Left(), Top(), FColCount * FDefaultColWidth, FRowCount * FDefaultRowHeight);
  FSelection.Vider();
}

TKerbelListe::~TKerbelListe() {
  // The panel is going, or went: nothing is asked of it any more.
  FListePanneau = nullptr;
  OublierDocumentsHtml();
  // After Terminer this is skipped, so the column order is not saved a second time.
  if (!FTermine) {
    FTermine = true;
    SauverEtLacher();
  }
  // Frees the owned components while the grid's own members still exist; the base destructor would
  // do it after they are gone.
  DestroyComponents();
}

// The orderly end, while the panel can still answer: it closes its displays before the grid saves
// and releases. A second call does nothing.
void TKerbelListe::Terminer() {
  if (FTermine) return;
  FTermine = true;
  if (FListePanneau) FListePanneau->FermerAffichagesGrille();
  SauverEtLacher();
}

void TKerbelListe::SauverEtLacher() {
  if (FPersistanceColonnes) {
    // The order is saved while the persistence is still in its member. The reference then moves to
    // a local, which keeps the object alive through ListeDetruite and releases it afterwards.
    SauverOrdreColonnes();
    const Ref<IFournisseurPersistanceColonnes> persistance = std::move(FPersistanceColonnes);
    persistance->ListeDetruite();
  }
  if (FInterfaceurListe) DetacherInterfaceur();
}

// Hands out pointers to the grid itself without counting a reference, so they are valid only as
// long as the grid lives. IInterface is answered through ISelectionManagerListe, which gives one
// fixed pointer where several bases could serve.
HRESULT TKerbelListe::QueryInterface(const Guid& AIid, void** AObj) {
  if (AIid == ISelectionManagerListe::IID) {
    *AObj = static_cast<ISelectionManagerListe*>(this);
  } else if (AIid == IDrawControlManager::IID) {
    *AObj = static_cast<IDrawControlManager*>(this);
  } else if (AIid == ICommandesDebug::IID) {
    *AObj = static_cast<ICommandesDebug*>(this);
  } else if (AIid == IInfoDebug::IID) {
    *AObj = static_cast<IInfoDebug*>(this);
  } else if (AIid == ISaisieCustomEdition::IID) {
    *AObj = static_cast<ISaisieCustomEdition*>(this);
  } else if (AIid == IInterface::IID) {
    *AObj = static_cast<ISelectionManagerListe*>(this);
  } else {
    *AObj = nullptr;
    return E_NOINTERFACE;
  }
  return S_OK;
}

int32_t TKerbelListe::AuDpi(int32_t ALongueur96) const { return EchelleDPI(ALongueur96, DPICourant()); }

// ---------------------------------------------------------------------------
// Dimensions

void TKerbelListe::SetStyleHauteurLignes(int32_t AStyle) {
  const int32_t ancienne = FDefaultRowHeight;
  // Read before the style changes: the loop below recognises a standard title row by the height it
  // was stored with.
  const int32_t titreAvant = AdapterAuDPIEcran(HauteurCarreStandard());
  FStyleHauteurLignes = AStyle;
  FDefaultRowHeight = AuDpi(HauteurStyleLignes());
  // Without stored heights there is nothing to convert.
  if (FDefaultRowHeight == ancienne || FRowHeights.empty()) return;
  // The rows stored at the former default height take the new one, the title
  // rows at the former standard title height the new standard; a height of
  // their own (a hidden or sized row) stays.
  const int32_t titreApres = AdapterAuDPIEcran(HauteurCarreStandard());
  // The creation row is the last fixed row but is sized like a data row. With 2 fixed rows and
  // AvecCreation, row 0 is a title and row 1 follows the default height.
  const int32_t titres = FFixedRows - (FZiZOptions.Contient(AvecCreation) ? 1 : 0);
  for (int32_t ligne = 0; ligne < NombreEtendues(FRowHeights); ++ligne) {
    // The height of row n is stored at index n + 1. If the default goes from 20 to 26, a stored 20
    // becomes 26, while a hidden row's 0 and a sized row's 35 stay.
    int32_t& hauteur = FRowHeights[static_cast<size_t>(ligne) + 1];
    if (ligne < titres)
      hauteur = hauteur == titreAvant ? titreApres : hauteur;
    else if (hauteur == ancienne)
      hauteur = FDefaultRowHeight;
  }
  SignalerHauteursModifiees();
}

// An extent table that is empty has not been allocated and stays so; one in use is brought to the
// new count, with added entries at the default size. SetDimensions calls this both to apply a
// change and to go back.
void TKerbelListe::AjusterEtLaisserDisposer(int32_t ACols, int32_t ARows) {
  if (!FColWidths.empty()) AjusterEtendues(FColWidths, ACols, FDefaultColWidth);
  if (!FRowHeights.empty()) AjusterEtendues(FRowHeights, ARows, FDefaultRowHeight);
  HauteursStockeesModifiees();
  Invalidate();
  if (FListePanneau) FListePanneau->Redisposer();
}

void TKerbelListe::SetDimensions(int32_t ANewColCount, int32_t ANewRowCount, bool AReindexer) {
  // The counts the extents would refuse are refused before anything changes,
  // whether or not the extents are allocated yet.
  if (ANewColCount < 0 || ANewRowCount < 0) throw EInvalidListOperation(RS_TropDeLignesSupprimees);
  if (ANewColCount > kEtenduesMax || ANewRowCount > kEtenduesMax) throw EInvalidListOperation(RS_GrilleTropGrande);
  // What was remembered per cell belongs to the old dimensions.
  FInfosCellsMemorisees.clear();
  if (FListePanneau) {
    FListePanneau->ActualiserVuesDependantes();
    // With a data interface, the search is closed by SurActualisationDonnees when the rows change;
    // without one, this is where it is reset.
    if (!FInterfaceurListe) FListePanneau->ReinitialiserRechercheIncrementale();
  }
  const int32_t ancienCols = FColCount;
  const int32_t ancienRows = FRowCount;
  FColCount = ANewColCount;
  FRowCount = ANewRowCount;
  const int32_t fixes = FFixedCols;
  if (FFixedCols > ANewColCount) FFixedCols = ANewColCount;
  const bool lignesChangent = ANewRowCount != ancienRows;
  // Announced before the heights are adjusted, so the panel still finds the old rows' extents;
  // NombreLignesChange follows once the new ones are in place.
  if (lignesChangent) NombreLignesVaChanger();
  if (FFixedRows > ANewRowCount) FFixedRows = ANewRowCount;
  try {
    AjusterEtLaisserDisposer(FColCount, FRowCount);
    if (lignesChangent) NombreLignesChange();
    if (AReindexer) ReindexerLignes();
  } catch (...) {
    // The adjustment or a notification failed: the former counts return and the extents are
    // brought back to them before the exception goes on.
    FColCount = ancienCols;
    FRowCount = ancienRows;
    AjusterEtLaisserDisposer(FColCount, FRowCount);
    throw;
  }
  // Fewer columns than fixed ones, say 2 for 3, lower the fixed count, and the first scrolled cell
  // is then another one: the view starts afresh.
  if (FFixedCols != fixes) Initialiser();
  Invalidate();
}

// ---------------------------------------------------------------------------
// Cells

TListCoord TKerbelListe::CalcMaxTopLeft() {
  TListZiZDrawInfo info;
  CalcDrawInfo(info);
  // Works back from the last cell of the grid to the furthest top-left cell scrolling may reach;
  // DeplacerHautParMolette stops there.
  return CalcMaxTopLeft(TListCoord{FColCount - 1, FRowCount - 1}, info);
}

void TKerbelListe::AllerCellule(int32_t ACol, int32_t ARow) {
  if (ACol < 0 || ACol >= FColCount || ARow < 0 || ARow >= FRowCount) return;
  // Click acts on FCurrent, so the cell must be set first. A cell outside the grid is ignored.
  FCurrent = TListCoord{ACol, ARow};
  Click();
}

// A new grid starts at the first scrolled cell, as a view reset leaves it.
void TKerbelListe::Initialiser() { ReinitialiserVue(); }

// ---------------------------------------------------------------------------
// Permissions

bool TKerbelListe::EstLigneCreation(const TListCoord& ACellule) const {
  // The creation row is the last fixed one: with FFixedRows at 2 it is row 1.
  return FZiZOptions.Contient(AvecCreation) && FFixedRows == ACellule.Y + 1;
}

bool TKerbelListe::AutoriserCreation(const TListCoord& ACellule) {
  if (!EstLigneCreation(ACellule)) return false;
  // A grid without panel allows creation on that row; with one, an open incremental search refuses
  // before the panel is even asked.
  if (!FListePanneau) return true;
  if (FListePanneau->RechercheIncrementaleAffichee()) return false;
  return FListePanneau->SurRequeteCreation(ACellule);
}

bool TKerbelListe::AutoriserModification(const TListCoord& ACellule) {
  if (!FZiZOptions.Contient(AvecModification)) return false;
  return !FListePanneau || FListePanneau->SurRequeteModification(ACellule);
}

bool TKerbelListe::AutoriserSuppression(const TListCoord& ACellule) {
  if (!FZiZOptions.Contient(AvecSuppression) || ACellule.Y < FFixedRows) return false;
  // A cell in a fixed column counts only when the options let fixed columns be selected.
  if (ACellule.X < FFixedCols && !FZiZOptions.Contient(AvecSelectionFixedCol)) return false;
  return !FListePanneau || FListePanneau->SurRequeteSuppression(ACellule);
}

bool TKerbelListe::AutoriserDeplacement(const TListCoord& ACellule) {
  if (!FZiZOptions.Contient(AvecDragDrop) || ACellule.Y < FFixedRows || ACellule.X < FFixedCols) return false;
  return !FListePanneau || FListePanneau->SurRequeteDeplacement(ACellule);
}

bool TKerbelListe::CelluleSelectionnable(const TListCoord& ACellule, bool ASansColonnesFixes) {
  const bool dansLaGrille = ACellule.Y >= 0 && ACellule.Y < FRowCount;
  // A row outside the grid gets height 0 and is never looked up; the overload then refuses it.
  return CelluleSelectionnable(ACellule, ASansColonnesFixes, dansLaGrille ? GetHauteurLigne(ACellule.Y) : 0);
}

// The caller passes the row's height, and the article when it knows it, which spares looking them
// up again. With AArticle at 0, or without data interface, the subtotal is looked up by row.
bool TKerbelListe::CelluleSelectionnable(const TListCoord& ACellule, bool ASansColonnesFixes, int32_t AHauteurLigne,
                                         uint32_t AArticle) {
  const bool dansLaGrille = ACellule.Y >= 0 && ACellule.Y < FRowCount;
  // Spreadsheet mode comes before the other tests: fixed rows and the SansSelection option do not
  // matter there, only that the row exists and has a height.
  if (FListePanneau && FListePanneau->ModeTableur()) return dansLaGrille && AHauteurLigne > 0;
  if (FZiZOptions.Contient(SansSelection) || !dansLaGrille || AHauteurLigne == 0 || ACellule.Y < FFixedRows)
    return false;
  if (ASansColonnesFixes && ACellule.X < FFixedCols && !FZiZOptions.Contient(AvecSelectionFixedCol)) return false;
  TypeInfoCumul cumul;
  const bool cumulLigne = AArticle != 0 && FInterfaceurListe ? FInterfaceurListe->GetInfoCumul(AArticle, cumul)
                                                             : GetInfoCumulLigne(ACellule.Y, cumul);
  // A subtotal row is selectable only if its own options say so.
  if (cumulLigne) return cumul.OptionsCumul.Contient(ocSelectionnable);
  return true;
}

bool TKerbelListe::AutoriserSelection(const TListCoord& ACellule, bool ASansColonnesFixes) {
  if (!CelluleSelectionnable(ACellule, ASansColonnesFixes)) return false;
  if (FListePanneau && FListePanneau->ModeTableur()) return true;
  TypeInfoCumul cumul;
  // A subtotal that gets here has already passed its own option in CelluleSelectionnable, so the
  // panel is not asked about it.
  if (GetInfoCumulLigne(ACellule.Y, cumul)) return true;
  return !FListePanneau || FListePanneau->SurRequeteSelection(ACellule);
}

void TKerbelListe::SupprimerSelection() {
  if (FSelection.Count() == 0) return;
  const auto premiere = static_cast<int32_t>(FSelection.Elements()[0]);
  // Selected rows are numbered from 1 after the fixed rows: with 2 fixed rows, number 1 is grid
  // row 1 + 2 - 1 = 2. Permission is asked for the first selected row and stands for the whole
  // selection.
  if (AutoriserSuppression(TListCoord{FFixedCols, premiere + FFixedRows - 1})) Supprimer();
}

// ---------------------------------------------------------------------------
// Data interface

void TKerbelListe::SetInterfaceurListe(Ref<IInterfaceurListe> AValeur) {
  // The former interface is unhooked first, or its callbacks would go on reaching this grid.
  // AValeur holds a reference of its own, so setting the same interface again survives this.
  if (FInterfaceurListe) DetacherInterfaceur();
  FInterfaceurListe = std::move(AValeur);
  if (FInterfaceurListe) {
    // The callbacks capture this without keeping the grid alive; DetacherInterfaceur must clear
    // them before the grid is destroyed.
    FInterfaceurListe->SetSurActualisationDonnees([this](int32_t AKind) { SurActualisationDonnees(AKind); });
    FInterfaceurListe->SetSurDetachement([this]() { SurDetachementInterfaceur(); });
    FInterfaceurListe->SetDrawControlManager(this);
    FInterfaceurListe->SetSelectionManager(this);
    if (FListePanneau) FListePanneau->ReconstruireChoixTri();
  }
  // Done for a null interface too: the spreadsheet mode rests on the data that has just been
  // replaced.
  if (FListePanneau) FListePanneau->QuitterModeTableur();
}

void TKerbelListe::DetacherInterfaceur() {
  if (!FInterfaceurListe) return;
  // Released last: the model may go with this reference.
  const Ref<IInterfaceurListe> interfaceur = std::move(FInterfaceurListe);
  interfaceur->SetSelectionManager(nullptr);
  interfaceur->SetDrawControlManager(nullptr);
  interfaceur->SetSurActualisationDonnees(nullptr);
  interfaceur->SetSurDetachement(nullptr);
}

void TKerbelListe::SurDetachementInterfaceur() {
  // Saved while the interface is still attached; detaching comes after.
  if (FPersistanceColonnes) SauverOrdreColonnes();
  DetacherInterfaceur();
}

void TKerbelListe::SurActualisationDonnees(int32_t AKind) {
  if (!FListePanneau) return;
  // The search is closed before the dependent views are refreshed, and only for the kinds that
  // change the rows.
  if (FListePanneau->RechercheIncrementaleAffichee() && ChangementDesLignes(AKind))
    FListePanneau->FermerRechercheIncrementale();
  FListePanneau->ActualiserVuesDependantes();
}

void TKerbelListe::AjouterLignesSelection(const std::vector<uint32_t>& ALignes) {
  for (uint32_t ligne : ALignes) FSelection.Ajouter(ligne);
}

std::vector<uint32_t> TKerbelListe::LignesSelection() {
  const auto elements = FSelection.Elements();
  return std::vector<uint32_t>(elements.begin(), elements.end());
}

// ---------------------------------------------------------------------------
// Zoom

int32_t TKerbelListe::TaillePoliceZoomee() const {
  // Zoom level 1 is the normal size and each level adds one: a base size of 9 at level 3 gives 11.
  return GetTaillePolice(GetNiveauTaillePolice(), fontDefault) + FZoom - 1;
}

TCanvas& TKerbelListe::GetCanvasDessin() {
  // An export canvas wins over a print canvas, and the grid's bitmap serves when neither is set,
  // so measuring and drawing code need not know where its output goes.
  if (FCanvasExportCSV) return *FCanvasExportCSV;
  if (FCanvasImpression) return *FCanvasImpression;
  return FBitmap->Canvas();
}

// Drops any style left by a title or a sample cell, so each caller that wants bold or italic must
// set it after this call.
void TKerbelListe::AppliquerPoliceCellule() {
  TFont& police = GetCanvasDessin().Font();
  PrendreFaceGrille(police, Font());
  police.SetStyle({});
  const int32_t taille = TaillePoliceZoomee();
  if (police.Size() != taille) police.SetSize(taille);
}

void TKerbelListe::AppliquerPoliceTitre() {
  TFont& police = GetCanvasDessin().Font();
  PrendreFaceGrille(police, Font());
  police.SetStyle({fsBold});
  const int32_t taille = TaillePoliceZoomee();
  if (police.Size() != taille) police.SetSize(taille);
}

void TKerbelListe::MesurerZero() {
  AppliquerPoliceCellule();
  FTailleZero = GetCanvasDessin().TextExtent(u"0");
}

void TKerbelListe::CalculerFacteursZoom() {
  TCanvas& canvas = GetCanvasDessin();
  TFont& police = canvas.Font();
  PrendreFaceGrille(police, Font());
  police.SetStyle({});
  // Takes the zoom steps back off to measure the normal size: at level 3, a zoomed 11 gives 11 - 3
  // + 1 = 9. The second measure uses the zoomed size, and the font keeps it.
  police.SetSize(TaillePoliceZoomee() - FZoom + 1);
  const TSize normal = canvas.TextExtent(u"0");
  police.SetSize(TaillePoliceZoomee());
  const TSize zoome = canvas.TextExtent(u"0");
  // A measure of zero would make the divisions below meaningless, so the factors fall back to no
  // zoom.
  if (normal.cy <= 0 || normal.cx <= 0) {
    FFacteurZoomHauteur = FFacteurZoomLargeur = 1.0;
    return;
  }
  // A zero 15 pixels high that becomes 18 gives a height factor of 1.2.
  FFacteurZoomHauteur = static_cast<double>(zoome.cy) / normal.cy;
  FFacteurZoomLargeur = FFacteurZoomHauteur * zoome.cx / normal.cx;
}

bool TKerbelListe::ZoomPossible() {
  return FAvecZoom && FListePanneau && !FListePanneau->AvecGestionExportCSVMultiListes() &&
         FListePanneau->BarreVerticaleVisible();
}

void TKerbelListe::ReinitialiserZoom(bool ARafraichir) {
  if (FListePanneau) {
    // The buttons are set even when the zoom is already at its minimum, as they may not show it
    // yet.
    FListePanneau->ActiverBouton(u"ZoomMoins", false);
    FListePanneau->ActiverBouton(u"ZoomPlus", true);
  }
  if (FZoom == kZoomMin) return;
  FZoom = kZoomMin;
  // FZoom must be reset before this measure, since the font size is computed from it.
  MesurerZero();
  FFacteurZoomHauteur = FFacteurZoomLargeur = 1.0;
  if (ARafraichir) Invalidate();
}

void TKerbelListe::Zoomer(int32_t APas) {
  if (ZoomPossible()) {
    const int32_t niveau = std::clamp(FZoom + APas, kZoomMin, kZoomMax);
    // The buttons follow the clamped level: at either end the one that would go further is
    // switched off, even when the level has not changed.
    FListePanneau->ActiverBouton(u"ZoomMoins", niveau > kZoomMin);
    FListePanneau->ActiverBouton(u"ZoomPlus", niveau < kZoomMax);
    if (niveau != FZoom) {
      FZoom = niveau;
      // The factors come before the layout, so the panel arranges itself with those of the new
      // level.
      CalculerFacteursZoom();
      FListePanneau->Redisposer();
      Invalidate();
    }
  }
  // Reached even when zooming is not possible: an open drop-down list closes in either case.
  if (ListeDeroulanteOuverte()) FermerListeDeroulante();
}

// ---------------------------------------------------------------------------
// Wheel

bool TKerbelListe::DoMouseWheel(TShiftState AShift, int ADelta, TPoint AMousePos) {
  // The panel has first say; a turn it handles is not added to the count.
  if (FListePanneau && FListePanneau->SurMoletteListe(AShift, ADelta)) return true;
  // As the system counts them: a notch each time the turns add up to one,
  // the rest kept for the next turn.
  FMoletteCumulee += ADelta;
  bool traite = false;
  // A total of -300 gives two steps down and leaves -60, so a further -60 makes the next step.
  // Small turns of a fine wheel add up in the same way.
  while (FMoletteCumulee <= -kCranMolette || FMoletteCumulee >= kCranMolette) {
    const bool versLeBas = FMoletteCumulee < 0;
    FMoletteCumulee += versLeBas ? kCranMolette : -kCranMolette;
    // The step stands before the "or": the other way round, a first handled notch would keep the
    // following ones from running.
    traite = (versLeBas ? DoMouseWheelDown(AShift, AMousePos) : DoMouseWheelUp(AShift, AMousePos)) || traite;
  }
  return traite;
}

bool TKerbelListe::DoMouseWheelDown(TShiftState AShift, TPoint AMousePos) {
  return DeplacerHautParMolette(true, AShift, AMousePos);
}

bool TKerbelListe::DoMouseWheelUp(TShiftState AShift, TPoint AMousePos) {
  return DeplacerHautParMolette(false, AShift, AMousePos);
}

bool TKerbelListe::DeplacerHautParMolette(bool AVersLeBas, TShiftState AShift, TPoint) {
  // The notch only closes the open list, without scrolling the grid, and is reported as not
  // handled.
  if (ListeDeroulanteOuverte()) {
    FermerListeDeroulante();
    return false;
  }
  // The platform's own handling of a notch (none for a grid) answers while
  // a cell is edited.
  if (FEditionEnCours) return false;
  if (AShift.Contient(ssCtrl)) {
    Zoomer(AVersLeBas ? -1 : 1);
    return true;
  }
  if (!FListePanneau || !FListePanneau->BarreVerticaleActive()) return false;
  if (AVersLeBas) {
    const TListCoord maximum = CalcMaxTopLeft();
    // One row per notch, between the first row after the fixed ones and the furthest top row that
    // still fills the view.
    if (FTopLeft.Y < maximum.Y) SetTopRow(FTopLeft.Y + 1);
  } else if (FTopLeft.Y > FFixedRows) {
    SetTopRow(FTopLeft.Y - 1);
  }
  // True even at either end, where nothing moved: the notch counts as used.
  return true;
}

// ---------------------------------------------------------------------------
// The new virtual operations

void TKerbelListe::InfosGlisser(TDragObject* ADragObject, TDropTargetInfo ACible) {
  if (!FListePanneau) return;
  // A drop from another grid comes with the cell it was taken from there.
  const auto* glisse = dynamic_cast<TDragControlObject*>(ADragObject);
  const auto* source = glisse ? dynamic_cast<const TKerbelListe*>(glisse->Control()) : nullptr;
  // Each grid notes the start of a drag in its own FDragInfos[0], so a drag from another grid is
  // read there; this grid's own note could be an old one.
  const TListCoord origine = source && source != this ? source->FDragInfos[0] : FDragInfos[0];
  FListePanneau->InfosGlisser(ADragObject, ACible, origine, FDragInfos[1]);
}

void TKerbelListe::TopLeftChanged() {
  if (FListePanneau) FListePanneau->GrilleTopLeftChanged();
}

void TKerbelListe::NombreLignesVaChanger() {
  if (FListePanneau) FListePanneau->GrilleNombreLignesVaChanger();
}

void TKerbelListe::NombreLignesChange() {
  if (FListePanneau) FListePanneau->GrilleNombreLignesChange();
  // The data interface is told after the panel, and only if it follows the selection.
  if (FInterfaceurListe && FInterfaceurListe->SuitSelection()) FInterfaceurListe->NombreLignesModifie();
}

void TKerbelListe::PreTopLeftChanged(TListCoord AAncien, TListCoord ANouveau) {
  if (FListePanneau) FListePanneau->GrillePreTopLeftChanged(AAncien, ANouveau);
}

bool TKerbelListe::CreationOuModification() {
  return FZiZOptions.Contient(AvecCreation) || FZiZOptions.Contient(AvecModification);
}

bool TKerbelListe::Creer() { return FListePanneau && FListePanneau->SurCreation(); }

void TKerbelListe::Modifier() {
  SansPeinture(FPeintureSuspendue, *this, [this] {
    if (FListePanneau) FListePanneau->SurModification();
  });
}

bool TKerbelListe::Supprimer() {
  SansPeinture(FPeintureSuspendue, *this, [this] {
    if (FListePanneau) {
      // Both the deletion and the refresh run with painting suspended, so the rows are not painted
      // between the two.
      FListePanneau->SurSuppression();
      FListePanneau->RafraichirContenu();
    }
  });
  // Deleting may have taken the focus elsewhere. The result is that of giving it back, not of the
  // deletion.
  return DonnerFocus(this);
}

bool TKerbelListe::ModificationAutorisee(Word, TShiftState) { return true; }

void TKerbelListe::HauteursLignesChangees() {
  if (FListePanneau) FListePanneau->GrilleHauteursLignesChangees();
}

// ---------------------------------------------------------------------------
// Painting state

void TKerbelListe::AnnulerEtatEdition() {
  FEditionEnCours = false;
  // No cell is edited any more; the rectangles kept for the editing go with it, and the repaint
  // clears what was drawn there.
  FCelluleEditee = TListCoord{-1, -1};
  FRectsEdition.clear();
  Invalidate();
}

void TKerbelListe::InvaliderEnfants(TWinControl& AControle) {
  for (int i = 0; i < AControle.ControlCount(); ++i) {
    TControl* enfant = AControle.Controls(i);
    enfant->Invalidate();
    // Goes down into windowed children, whose own children would not be reached from the grid's
    // list.
    if (auto* fenetre = dynamic_cast<TWinControl*>(enfant)) InvaliderEnfants(*fenetre);
  }
}

void TKerbelListe::Invalidate() {
  // During an update nothing is invalidated, neither the grid nor its children, so whoever ends
  // the update has to call this again.
  if (FMiseAJourEnCours) return;
  TCustomControl::Invalidate();
  InvaliderEnfants(*this);
}

}  // namespace orv
