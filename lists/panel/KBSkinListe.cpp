/*
 * Assembles a grid, its two scroll bars, the count labels and the sort cursors into one panel and
 * keeps their sizes, colours and texts in step. Construire must follow the constructor, since much
 * of the code uses the grid it makes without a test. Size changes lead to Reorganiser, which
 * measures the grid, places the bars around it and then feeds them the final measurements. Between
 * DebutMiseAJourPanneau and FinMiseAJourPanneau a layout request is only flagged in
 * FMiseAJourDifferee and runs once at the end. Paint draws the frame from the positions the layout
 * left.
 */
#include "lists/panel/KBSkinListe.h"

#include <algorithm>
#include <set>

#include "foundation/time/GroupementMilliers.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/menus/KBPopupMenu.h"
#include "ui/menus/MenuContextuel.h"

namespace orv {

TKBCustomSkinListe::TKBCustomSkinListe(TComponent* AOwner) : TKBCustomSkinPanel(AOwner) {
  const int32_t dpi = DpiControle();
  FLargeurAscenseurV = GetSystemMetricsForDpi(SM_CXVSCROLL, dpi) + 2;
  FHauteurAscenseurH = GetSystemMetricsForDpi(SM_CYHSCROLL, dpi) + 2;
  FHauteurZoneLibre = 0;
  // Nothing is laid out before the window exists.
  FMiseAJourEnCours = true;
}

// The order matters: the colour set is read from the grid, so the grid comes first, and the two
// label objects wrap labels that belong to the horizontal bar, so they come after it.
void TKBCustomSkinListe::Construire() {
  FListe = CreerListe();
  FListe->SetName(u"Liste");
  FListe->SetParent(this);
  AppliquerJeuCouleurs(FListe->JeuCouleurs());
  FAscenseurV = new TKBAscenseurVListe(this, *this);
  FAscenseurV->SetParent(this);
  FAscenseurH = new TKBAscenseurHListe(this, *this);
  FAscenseurH->SetParent(this);
  // Parenting gave the bars the panel's colour: theirs is the grey background.
  FAscenseurV->SetColor(GetCouleurFondGris());
  FAscenseurH->SetColor(GetCouleurFondGris());
  FLibelleExtraction = std::make_unique<TInfosLibelle>(*this, FAscenseurH->LabelExtraction());
  FLibelleSelection = std::make_unique<TInfosLibelle>(*this, FAscenseurH->LabelSelection());
  FZoneLibre = std::make_unique<TInfosZoneLibre>(*this);
  FNiveauCourant = 0;
  FCumul = 0;
  SetColor(GetCouleurFond());
  TControl::SetShowHint(true);
  // The qualified call runs TControl's own SetVisible, not an override in the button's class.
  FAscenseurV->BoutonInterne(bExport).TControl::SetVisible(true);
  FListe->SetCouleurLigneCreation(EstModeSombre() ? clBlack : TColor{0xFFFFFF});
  SetBounds(FListe->Left(), FListe->Top(), FListe->Width(), FListe->Height());
  InstallerRelaisGlisser(*this);
  AppliquerNiveauTaille(1);
  FListe->ReinitialiserZoom(false);
  // Opens the way to layouts but runs none: a request flagged during construction is not replayed
  // here, and the next call of Reorganiser, for instance from CreateWnd or Resize, does the work.
  FMiseAJourEnCours = false;
}

TKBCustomSkinListe::~TKBCustomSkinListe() {
  // Set first, so that Invalidate does nothing while the parts below are taken down.
  FEnDestruction = true;
  DetacherRecherche();
  FermerVisuTableAff();
  // The statistics hold the grid: they go before it.
  FermerStatistiques(nullptr);
  QuitterModeTableur();
  // The grid goes first, while the panel it asks is whole.
  if (FListe) {
    FListe->Terminer();
    delete FListe;
    // Methods that test FListe, such as ActualiserAffichageTri, now see that the grid is gone.
    FListe = nullptr;
  }
  FMenuContextuel.reset();
  FCurseursTri = {};
  FLibelleExtraction.reset();
  FLibelleSelection.reset();
  FFixedRightCols.clear();
  FFixedBottomRows.clear();
  FZoneLibre.reset();
}

TKerbelListe* TKBCustomSkinListe::CreerListe() { return ::orv::CreerListe<TKerbelListe>(this, this); }

int32_t TKBCustomSkinListe::DpiControle() const { return FDpi > 0 ? FDpi : DPICourant(); }

bool TKBCustomSkinListe::AscenseurVVisible() const { return FAscenseurV && FAscenseurV->Visible(); }

bool TKBCustomSkinListe::BarreVerticaleActive() { return AscenseurVVisible() && FAscenseurV->ScrollBar().Enabled(); }

// --- Update bracket ---

bool TKBCustomSkinListe::DebutMiseAJourPanneau() {
  // False means that a bracket is already open. Only the caller that got true may call
  // FinMiseAJourPanneau, or an inner caller would close the outer bracket early.
  if (FMiseAJourEnCours) return false;
  FMiseAJourDifferee = 0;
  FMiseAJourEnCours = true;
  FListe->DebutMiseAJour();
  return true;
}

void TKBCustomSkinListe::FinMiseAJourPanneau() {
  // The grid ends its own update while the panel's flag is still set, so a layout it asks for is
  // flagged and merged with the others instead of running at once.
  FListe->FinMiseAJour();
  ReappliquerHauteurDefautFixedBottomRows();
  FMiseAJourEnCours = false;
  // The bars go before the layout because Reorganiser reads their visibility to size the grid.
  if (FMiseAJourDifferee & kDiffereAscenseurs) {
    FMiseAJourDifferee &= ~kDiffereAscenseurs;
    NoterMiseAJour("Ascenseurs");
    FAscenseurV->MettreAJourVisibilite();
    FAscenseurH->MettreAJourVisibilite();
  }
  if (FMiseAJourDifferee & kDiffereDisposition) {
    FMiseAJourDifferee &= ~kDiffereDisposition;
    Reorganiser();
  }
  MettreAJourBoutons();
}

// --- Layout ---

void TKBCustomSkinListe::NoterMiseAJour(const char* AEtape) {
  // Keeps the journal bounded: once full, it loses its oldest half in one go, so the costly shift
  // at the front of the container is not paid on each entry.
  if (FJournalMiseAJour.size() >= kJournalMiseAJourMax)
    FJournalMiseAJour.erase(FJournalMiseAJour.begin(), FJournalMiseAJour.begin() + kJournalMiseAJourMax / 2);
  FJournalMiseAJour.emplace_back(AEtape);
}

void TKBCustomSkinListe::Reorganiser() {
  // The flag is the only thing kept, so many requests inside a bracket cost one layout.
  if (FMiseAJourEnCours) {
    FMiseAJourDifferee |= kDiffereDisposition;
    return;
  }
  if (!FListe || !FAscenseurV || !FAscenseurH) return;
  NoterMiseAJour("Reorganiser");
  MasquerToast();
  const int32_t w = ClientWidth();
  const int32_t h = ClientHeight();
  int32_t lg = 0, ht = 0;
  // Spreadsheet mode reserves a left margin as wide as the row count with two leading spaces, and
  // a top margin of 1.2 times the height of the reference digit, for the headings that Paint draws
  // last.
  if (FModeTableur) {
    lg = FListe->GetCanvasDessin().TextWidth(u"  " + IntToStr(FListe->RowCount()));
    ht = static_cast<int32_t>(1.2 * FListe->TailleZero().cy);
  }
  const bool vVisible = FAscenseurV->Visible();
  const bool hVisible = FAscenseurH->Visible();
  // One pixel goes to the left border and the right side gives up the bar or one more pixel. A
  // width of 800 without margin leaves 780 beside a bar of 19, and 798 without a bar.
  int32_t wd = w - lg - 1 - (vVisible ? FLargeurAscenseurV : 1);
  int32_t hd = h - ht - 1 - (hVisible ? FHauteurAscenseurH : 1);
  TListZiZDrawInfo d;
  // Measures the grid for a size it does not have yet; its real bounds are set only near the end.
  FListe->CalcDrawInfoXY(d, wd, hd, 1);
  // Beside the content unless every column fits under a shown horizontal
  // bar; always beside fixed right columns.
  bool b = true;
  if (FFixedRightCols.empty() && hVisible) b = !FAscenseurH->ScrollBar().Enabled();
  if (vVisible) {
    // The grid is never wider than the columns it can show: hidden ones on
    // the left are taken back while they fit.
    bool premier = true;
    for (int32_t col = FListe->LeftCol() - 1; col >= FListe->FixedCols(); --col) {
      // With 500 available, a content edge at 380, hidden columns of 60 then 80 and a line of 1,
      // the edge moves to 440; the next step would reach 521, so the grid stops at 440.
      const int32_t x =
          d.CoinFixeDroitX + FListe->GetLargeurColonneAffichee(col) + (premier ? 0 : d.EffectiveHorzLineWidth);
      premier = false;
      if (x > wd) break;
      d.CoinFixeDroitX = x;
    }
    wd = std::min(wd, d.CoinFixeDroitX);
  }
  // The free zone's height is worked out from the width, so it waits for the final one. Both
  // dimensions may have changed since the first measurement, hence the second.
  hd -= CalculerHauteurZoneLibre(wd);
  FListe->CalcDrawInfoXY(d, wd, hd, 1);
  int32_t hv = hd + 2;
  int32_t yh = h - FHauteurAscenseurH;
  if (!FFixedBottomRows.empty()) {
    // The grid shrinks to the rows it shows, taking back hidden rows above
    // while they fit; the horizontal bar comes right under the bottom rows.
    int32_t y = d.CoinFixeDroitY;
    int32_t reste = hd - y;
    for (int32_t r = FListe->TopRow() - 1; r >= FListe->FixedRows(); --r) {
      const int32_t hr = FListe->GetHauteurLigne(r);
      // A row without height takes no room and must not add a line width to the total.
      if (hr <= 0) continue;
      reste -= hr;
      if (reste < 0) break;
      const int32_t suivant = y + hr + d.EffectiveVertLineWidth;
      if (suivant > hd) break;
      y = suivant;
    }
    const int32_t minimum = FAscenseurV->HauteurMinimale();
    // However few rows are shown, the grid keeps the height the vertical bar needs as a minimum.
    hd = std::max(y, minimum);
    hv = std::max(minimum, d.ListBoundaryY + 2);
    yh = ht + hd + 1;
  }
  // Either right after the content or against the panel's right edge, as decided by b above.
  const int32_t xv = b ? lg + wd + 1 : w - FAscenseurV->Width();
  FAscenseurV->SetBounds(xv, 0, FLargeurAscenseurV, std::max(hv, FAscenseurV->HauteurMinimale()));
  if (hVisible) {
    int32_t partieFixe = 0;
    // Right edge of the last fixed column plus its line, so the bar knows which part does not
    // scroll; it stays 0 without fixed columns.
    if (FListe->FixedCols() > 0)
      partieFixe =
          FListe->CellRectInfo(std::max(0, FListe->FixedCols() - 1), 0, d, false).Right + d.EffectiveHorzLineWidth + 1;
    FAscenseurH->SetLargeurPartieFixe(partieFixe);
    FAscenseurH->SetAColleContenu(b);
    if (b)
      FAscenseurH->SetBounds(lg, yh, d.ListBoundaryX + 1, FHauteurAscenseurH);
    else
      FAscenseurH->SetBounds(lg, yh, xv, FHauteurAscenseurH);
    FAscenseurH->DisposerControles();
  }
  // Outside spreadsheet mode the grid starts at 1,1, which leaves the first pixel row and column
  // to the frame drawn by Paint.
  if (FModeTableur)
    FListe->SetBounds(lg, ht, wd, hd);
  else
    FListe->SetBounds(1, 1, wd, hd);
  // Measured again from the bounds just set: the bars must get their ranges from the real grid,
  // not from the trial sizes above.
  FListe->CalcDrawInfo(d);
  if (vVisible) {
    FAscenseurV->MettreAJourDefilement(d);
    FAscenseurV->SynchroniserPosition();
  }
  if (hVisible) {
    FAscenseurH->MettreAJourDefilement(d);
    FAscenseurH->SynchroniserPosition();
  }
  FListe->AppliquerConsignesBordures();
  PlacerRecherche();
  Invalidate();
}

void TKBCustomSkinListe::Invalidate() {
  // A repaint request during destruction could reach a grid that is being deleted.
  if (FEnDestruction || ComponentState().Contient(csDestroying)) return;
  TKBCustomSkinPanel::Invalidate();
  if (FListe) FListe->Invalidate();
}

std::unique_ptr<TypeDicoDebug> TKBCustomSkinListe::InfosDebug(TypeDebugGeneriques ACategories) {
  std::unique_ptr<TypeDicoDebug> dico = GetInfosDebug();
  std::unique_ptr<TypeDicoDebug> grille = FListe->InfosDebug(ACategories);
  dico->Fusionner(grille);
  if (FSansCalculAutoHauteurTitre)
    dico->Ajouter(dgInfos, u"Calcul automatique des hauteurs titre désactivé");
  else if (!FListe->CalculAutoHauteursTitre())
    dico->Ajouter(dgInfos, u"Calcul automatique des hauteurs titre incompatible");
  if (!FFixedBottomRows.empty())
    dico->Ajouter(dgInfos, Format(u"<div>%d FixedBottomRows</div>", {static_cast<int32_t>(FFixedBottomRows.size())}));
  if (!FFixedRightCols.empty()) dico->Ajouter(dgInfosColonnes, TableColonnesFixesDroite());
  dico->Ajouter(dgInfos, Format(u"NombreTris: %d", {FNombreTris}));
  // Goes through both cursors whatever the number of sorts, since a cursor outlives a lowered
  // FNombreTris.
  for (int32_t i = 1; i <= 2; ++i)
    if (const TCurseurTri* c = CurseurTriExistant(i))
      dico->Ajouter(dgInfos, Format(u"- Tri%d : %s", {i, GetColonneTri(i)}));
  if (ACategories.Contient(dgInfosMenu)) {
    TPopupMenu* menu = PopupMenu() ? PopupMenu() : &GetPopupMenu();
    if (auto* kb = dynamic_cast<TKBPopupMenu*>(menu)) {
      // Runs the menu's handler first, so that items it adds or changes on opening appear in the
      // table. Because the handler really runs, with whatever it changes, this is done only when
      // the menu category is asked for.
      if (kb->OnPopup) kb->OnPopup(*kb);
      dico->Ajouter(dgInfosMenu, TKBPopupMenu::MenuEnTableHtml(*kb));
    }
  }
  return dico;
}

void TKBCustomSkinListe::CreateWnd() {
  TKBCustomSkinPanel::CreateWnd();
  // The layout needs the client size, so the first useful one comes once the window exists.
  Reorganiser();
}

void TKBCustomSkinListe::Resize() {
  TKBCustomSkinPanel::Resize();
  Reorganiser();
}

void TKBCustomSkinListe::AppliquerNiveauTaille(int32_t ANiveau) {
  const int32_t dpi = DpiControle();
  FListe->SetStyleHauteurLignes(ANiveau);
  // Heights before DPI scaling: level 0 gives 18, level 1 gives 22 and any other value 26.
  const int32_t hauteur = ANiveau == 0 ? 18 : ANiveau == 1 ? 22 : 26;
  FListe->SetDefaultRowHeight(EchelleDPI(hauteur, dpi));
  FListe->SetHauteursTitre(EchelleDPI(30, dpi), EchelleDPI(18, dpi));
  // The font ratio is 1: the reference digit is measured with the same canvas font.
}

// --- Colours, skin, menus ---

void TKBCustomSkinListe::AppliquerJeuCouleurs(const TJeuxCouleurs& AJeu) {
  FListe->AppliquerJeuCouleurs(AJeu);
  // Must follow the grid's own update, since it adjusts the colour tables the grid holds.
  AjusterCouleurs(FListe->TableCouleursEtat(), FListe->TableCouleursCumul());
}

void TKBCustomSkinListe::AppliquerSkin() {
  AppliquerJeuCouleurs(FListe->JeuCouleurs());
  FListe->Invalidate();
}

TKBPopupMenu& TKBCustomSkinListe::GetPopupMenu() {
  // Made on first use and then set as the control's popup menu, so later calls return the same
  // object.
  if (!FPopupMenu) {
    FPopupMenu = new TKBPopupMenu(this);
    SetPopupMenu(FPopupMenu);
  }
  return *FPopupMenu;
}

TMenuContextuel& TKBCustomSkinListe::GetMenuContextuel() {
  if (!FMenuContextuel) FMenuContextuel = std::make_unique<TMenuContextuel>(GetPopupMenu());
  return *FMenuContextuel;
}

void TKBCustomSkinListe::SetAvecColonneCoche(bool AValeur) {
  FListe->SetAvecColonneCoche(AValeur);
  // The check boxes sit in column 0, which has to be fixed to stay in view. Turning the option off
  // leaves the number of fixed columns as it is.
  if (AValeur && FListe->FixedCols() < 1) FListe->SetFixedCols(1);
  Reorganiser();
}

void TKBCustomSkinListe::SetAvecZoom(bool AValeur) {
  FListe->SetAvecZoom(AValeur);
  FAscenseurH->MettreAJourVisibilite();
}

void TKBCustomSkinListe::PreparerMenuExport() { FAscenseurV->PreparerMenuExport(); }

// Left end of the frame. It normally starts after the check column: a column of 24 with a line of
// 1 gives 25. Without a fixed column and with the horizontal bar enabled, column 0 may be scrolled
// away, so the frame starts at 0.
int32_t TKBCustomSkinListe::GaucheCadre() const {
  if (!FListe->AvecColonneCoche() || FListe->ColCount() == 0) return 0;
  if (FListe->FixedCols() == 0 && FAscenseurH->ScrollBar().Enabled()) return 0;
  return FListe->GetLargeurColonneAffichee(0) + FListe->ListLineWidth();
}

void TKBCustomSkinListe::Paint() {
  TKBCustomSkinPanel::Paint();
  TCanvas& canvas = Canvas();
  PeindreZoneLibre(canvas);
  const int32_t droite =
      AscenseurVVisible() ? FAscenseurV->Left() + FAscenseurV->Width() : FListe->Left() + FListe->Width() + 1;
  const int32_t basGrille = FListe->Top() + FListe->Height();
  // The frame closes under the lowest part shown: the horizontal bar, else the fixed bottom rows,
  // else the grid itself.
  const int32_t bas = FAscenseurH->Visible()     ? FAscenseurH->Top() + FAscenseurH->Height()
                      : FFixedBottomRows.empty() ? basGrille + 1
                                                 : basGrille + HauteurFixedBottomRows();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(GetCouleurBordure());
  canvas.FrameRect(Rect(GaucheCadre(), 0, droite, bas));
  // The frame is interrupted over the gap after a list breaker.
  canvas.Pen().SetColor(FListe->CouleurFond());
  // Drawn after the frame because it paints over the top border in the background colour. With a
  // right edge at 200, a line of 1 and a gap of 4, x is 201 and pixels 193 to 200 are covered,
  // LineTo leaving out its end point.
  const int32_t g = FListe->EcartSeparation();
  for (int32_t i = 0; i < FListe->ColonnesAffichees().Count(); ++i) {
    const TAbstractInfoColonne* colonne = FListe->GetInfoColonneAffichee(i);
    if (!colonne || !colonne->FIsListBreaker) continue;
    const int32_t x = colonne->FRect.Right + FListe->ListLineWidth();
    canvas.MoveTo(x - 2 * g, 0);
    canvas.LineTo(x, 0);
  }
  // With both bars shown, two filled rectangles close the corner: one from the horizontal bar's
  // end to the vertical bar, one from the vertical bar's foot down to the horizontal bar's top.
  // Each takes the colour of the bar it extends.
  if (AscenseurVVisible() && FAscenseurH->Visible()) {
    canvas.Pen().SetColor(GetCouleurBordure());
    canvas.Brush().SetColor(FAscenseurH->Color());
    canvas.Rectangle(Rect(FAscenseurH->Left() + FAscenseurH->Width() - 1, FAscenseurH->Top(), FAscenseurV->Left() + 1,
                          FAscenseurH->Top() + FAscenseurH->Height()));
    canvas.Brush().SetColor(FAscenseurV->Color());
    canvas.Rectangle(Rect(FAscenseurV->Left(), FAscenseurV->Top() + FAscenseurV->Height() - 1,
                          FAscenseurV->Left() + FAscenseurV->Width(), FAscenseurH->Top() + 1));
  }
  DessinerEnTetesTableur();
}

// --- Levels, sort cursors, labels ---

void TKBCustomSkinListe::SetNombreTris(int32_t AValeur) {
  // Values outside 0 to 2 are brought back, so 5 gives 2. Raising the number creates the missing
  // cursors; lowering it deletes none, so a cursor finds its column again when the number goes
  // back up.
  const int32_t valeur = std::clamp(AValeur, 0, 2);
  if (valeur != FNombreTris) {
    FNombreTris = valeur;
    for (int32_t i = 1; i <= valeur; ++i) GetCurseurTri(i);
  }
  ActualiserAffichageTri();
}

TCurseurTri& TKBCustomSkinListe::GetCurseurTri(int32_t AIdxTri) {
  // An index other than 2 leads to cursor 1. A cursor made here has column 0, meaning no column
  // yet.
  std::unique_ptr<TCurseurTri>& c = FCurseursTri[static_cast<size_t>(AIdxTri == 2 ? 1 : 0)];
  if (!c) c = std::make_unique<TCurseurTri>(*this, AIdxTri == 2 ? 2 : 1);
  return *c;
}

// Never creates a cursor, unlike GetCurseurTri, so callers must expect null.
TCurseurTri* TKBCustomSkinListe::CurseurTriExistant(int32_t AIdxTri) const {
  if (AIdxTri != 1 && AIdxTri != 2) return nullptr;
  return FCurseursTri[static_cast<size_t>(AIdxTri - 1)].get();
}

void TKBCustomSkinListe::PreparerCurseurTri(int32_t AIdxTri) {
  if (AIdxTri != 1 && AIdxTri != 2) return;
  GetCurseurTri(AIdxTri);
  ActualiserAffichageTri();
}

String TKBCustomSkinListe::GetColonneTri(int32_t AIdxTri) const {
  const TCurseurTri* c = CurseurTriExistant(AIdxTri);
  return c && c->NumeroColonne() > 0 ? c->GetNomColonne() : String();
}

void TKBCustomSkinListe::SetColonneTri(int32_t AIdxTri, StringView ANom) {
  if (AIdxTri != 1 && AIdxTri != 2) return;
  // The name becomes a number in the cursor, which checks it and comes back through
  // DeplacerCurseurTri if it has to move.
  GetCurseurTri(AIdxTri).SetNomColonne(ANom);
}

void TKBCustomSkinListe::DeplacerCurseurTri(int32_t AIdxTri, int32_t ANumero, int8_t ASens) {
  AppliquerTri(GetCurseurTri(AIdxTri), ANumero, ASens);
  ActualiserAffichageTri();
}

bool TKBCustomSkinListe::SurAutoriserTri(int32_t AX, int32_t AY, StringView ANomColonne) {
  // Without a handler each sort is accepted.
  bool accepte = true;
  if (OnAutoriserTri) OnAutoriserTri(*this, AX, AY, ANomColonne, accepte);
  return accepte;
}

int8_t TKBCustomSkinListe::SensTri(int32_t ANiveau) {
  const TCurseurTri* c = CurseurTriExistant(ANiveau);
  return c ? c->SensTri() : 1;
}

void TKBCustomSkinListe::OuvrirMenuTri(TPoint APointEcran) {
  // The inversion flags are cleared before the menu is built, so a choice left from an earlier
  // opening does not carry over.
  for (int32_t i = 1; i <= 2; ++i)
    if (TCurseurTri* c = CurseurTriExistant(i)) c->SetInversionPopup(false);
  ConstruireMenuTri();
  if (FMenuTri) FMenuTri->Popup(APointEcran.X, APointEcran.Y);
}

void TKBCustomSkinListe::ActualiserAffichageTri() {
  if (FListe) FListe->Invalidate();
}

int32_t TKBCustomSkinListe::NumeroColonneTri(int32_t ANiveau) {
  // A cursor above the active number of sorts may still exist and hold a column; it is reported as
  // 0 here.
  if (ANiveau < 1 || ANiveau > FNombreTris) return 0;
  const TCurseurTri* c = CurseurTriExistant(ANiveau);
  return c ? c->NumeroColonne() : 0;
}

void TKBCustomSkinListe::ReplacerCurseursTri() {
  // Gives each active cursor its own column again: if the column is still acceptable nothing
  // moves, otherwise SetNumeroColonne looks for the nearest one. A cursor without a column is left
  // alone.
  for (int32_t i = 1; i <= FNombreTris; ++i)
    if (TCurseurTri* c = CurseurTriExistant(i); c && c->NumeroColonne() > 0) c->SetNumeroColonne(c->NumeroColonne());
}

void TKBCustomSkinListe::ActualiserLibelles() {
  // The label objects exist only once Construire has made them, so an earlier call does nothing.
  if (!FLibelleExtraction) return;
  TKBLabel& extraction = FLibelleExtraction->Label();
  if (extraction.Visible()) {
    if (FLibelleExtraction->Automatique())
      FLibelleExtraction->SetCaption(FormaterEntierAvecSeparateurMilliers(FListe->RowCount() - FListe->FixedRows()));
    const TColor fond = FLibelleExtraction->CustomColor();
    if (fond == clNone)
      extraction.SetParentColor(true);
    else
      extraction.SetColor(fond);
    const TColor texte = FLibelleExtraction->FontColor();
    // Comes after the background is set, because the contrast is computed from the label's
    // resulting colour.
    extraction.Font().SetColor(texte == clNone ? ChoisirCouleurTexteContrastee(extraction.Color()) : texte);
  }
  TKBLabel& selection = FLibelleSelection->Label();
  if (selection.Visible()) {
    const int32_t lignes = FListe->NombreLignesSelectionnees();
    const TGridCellsSelection& cellules = FListe->SelectionCellules();
    // The owner's colour wins, then the grid's selection colour if rows or cells are selected,
    // then grey for an empty selection.
    if (FLibelleSelection->CustomColor() != clNone) {
      selection.SetColor(FLibelleSelection->CustomColor());
      selection.Font().SetColor(ChoisirCouleurTexteContrastee(FLibelleSelection->CustomColor()));
    } else if (lignes > 0 || !cellules.EstVide()) {
      selection.SetColor(FListe->CouleurSelectionCourante());
      selection.Font().SetColor(GetCouleurTexteSelection());
    } else {
      selection.SetColor(TColor{0x808080});
      selection.Font().SetColor(clBlack);
    }
    if (FLibelleSelection->Automatique()) {
      if (FListe->Options().Contient(goCellSelect)) {
        // The sets keep distinct columns and rows. A block of 3 rows by 2 columns reads 3x2, while
        // 4 cells in a single row read 4, since a size is shown only from two of each.
        std::set<int32_t> colonnes, rangees;
        for (const TListCoord& c : cellules.Cellules()) {
          colonnes.insert(c.X);
          rangees.insert(c.Y);
        }
        if (colonnes.size() >= 2 && rangees.size() >= 2)
          FLibelleSelection->SetCaption(IntToStr(static_cast<int32_t>(rangees.size())) + u"x" +
                                        IntToStr(static_cast<int32_t>(colonnes.size())));
        else
          FLibelleSelection->SetCaption(FormaterEntierAvecSeparateurMilliers(cellules.Count()));
      } else {
        FLibelleSelection->SetCaption(FormaterEntierAvecSeparateurMilliers(lignes));
      }
    }
  }
  // Called last, so the handler sees finished labels. A handler that changes a label colour
  // re-enters this method through the setter.
  if (OnAfficherInfos) OnAfficherInfos(*this);
}

// --- The grid's notices ---

void TKBCustomSkinListe::ActualiserBarreHorizontale() {
  // The grid is made before the bars, so a notice it sends in between finds no bar.
  if (FAscenseurH) FAscenseurH->MettreAJourVisibilite();
}

void TKBCustomSkinListe::ActiverBouton(StringView ANom, bool AActif) {
  if (!FAscenseurH) return;
  // Names must match exactly; an unknown one changes nothing.
  if (ANom == u"ZoomPlus") FAscenseurH->BoutonZoomPlus().SetEnabled(AActif);
  if (ANom == u"ZoomMoins") FAscenseurH->BoutonZoomMoins().SetEnabled(AActif);
}

}  // namespace orv
