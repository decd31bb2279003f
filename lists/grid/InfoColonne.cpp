/*
 * Computes a column's default width, paints its title with up to three buttons, decides where the
 * tree connectors go, and keeps the tables of columns. Title painting runs from
 * DessinerCelluleTitre to DessinerTitreAvecBoutons, which shares FRectDisposition with
 * PlacerBoutonTitre: each placed button narrows it and the content gets what is left. A column
 * also works before a grid is set: declarations are kept, the default width is a scaled constant
 * and titles are not drawn. The tables hold raw pointers and the creation-order one owns the
 * columns too, so the others must drop a column before it is freed.
 */
#include "lists/grid/InfoColonne.h"

#include <algorithm>

#include "lists/grid/KerbelListe.h"
#include "ui/controls/DrawControlsSimples.h"
#include "ui/drawing/Dpi.h"

namespace orv {

namespace {

// The margin on each side of a cell's text, at 96 DPI.
constexpr int32_t kMargeTexte96 = 4;

// Runs AAction with the canvas font in AStyle; the style comes back however
// AAction ends.
template <class F>
void AvecStyle(TCanvas& ACanvas, TFontStyles AStyle, F&& AAction) {
  // Avant is read while the guard is built, before the new style is set; the destructor then
  // restores it even when AAction throws.
  struct Garde {
    TFont& Police;
    TFontStyles Avant;
    ~Garde() { Police.SetStyle(Avant); }
  } garde{ACanvas.Font(), ACanvas.Font().Style()};
  ACanvas.Font().SetStyle(AStyle);
  AAction();
}

bool CumulDessineEnCellules(const TypeInfoCumul& ACumul) {
  return ACumul.DessinCumul == dcCellule || ACumul.DessinCumul == dcCustom;
}

}  // namespace

// ---------------------------------------------------------------------------
// TAbstractInfoColonne

void TAbstractInfoColonne::InitialiserDefauts() {
  TAbstractInfoColonneBase::InitialiserDefauts();
  FStatInfosCell.clear();
}

TCanvas* TAbstractInfoColonne::GetCanvas() { return FListe ? &FListe->GetCanvasDessin() : nullptr; }

void TAbstractInfoColonne::SetFixed(bool AFixed) {
  TAbstractInfoColonneBase::SetFixed(AFixed);
  // Clearing the flag stops here: this method gives back neither the column's display nor
  // Autorisee, which fixing it took away.
  if (!AFixed) return;
  if (FListe) FListe->SetColonneVisibleNumero(Numero, false);
  Autorisee = false;
}

// The width comes from the first source available: the sample cell in its own style, then the
// wider of the bold short title and the initial-width text, then a run of FNombreDefaultChar
// zeros, then the default width scaled to the resolution. The first three are measured texts and
// get the margins, twice 4 = 8 pixels at 96 DPI; the scaled default gets none.
int32_t TAbstractInfoColonne::GetLargeurDefaultAuDPI() {
  const int32_t dpi = DPICourant();
  if (!FListe) return EchelleDPI(FLargeurDefautDPI96, dpi);
  // The canvas is shared with titles and other drawing, so the cell font must be applied before
  // any text is measured.
  FListe->AppliquerPoliceCellule();
  TCanvas& canvas = FListe->GetCanvasDessin();
  const int32_t marges = 2 * EchelleDPI(kMargeTexte96, dpi);
  auto mesurer = [&](StringView ATexte) { return CalculerTailleTexteAuDPI(&canvas.Font(), ATexte, dpi).cx + marges; };
  int32_t largeur = 0;
  if (ChaineTypeCol.Initialized()) {
    AvecStyle(canvas, ChaineTypeCol.FFontStyle, [&] { largeur = mesurer(ChaineTypeCol.ToString(iceDefault)); });
  } else if (ChaineLargeurInitialeUC.empty()) {
    if (FNombreDefaultChar <= 0)
      largeur = EchelleDPI(FLargeurDefautDPI96, dpi);
    else
      largeur = mesurer(String(static_cast<size_t>(FNombreDefaultChar), u'0'));
  } else {
    AvecStyle(canvas, canvas.Font().Style() + TFontStyles{fsBold},
              [&] { largeur = std::max(mesurer(TitreCourt), mesurer(ChaineLargeurInitialeUC)); });
  }
  return largeur;
}

// Draws the horizontal branch for levels strictly between 0 and FLevelMax. With FLevel 2 of 3 and
// no custom column, column 1 gets it; with a check column, column 2 gets it as well. At FLevel 3
// of 3 there is none, and column 0 is left out when it holds the check boxes.
bool TAbstractInfoColonne::TraitHorizontalCumul(uint32_t, int32_t AColonne, const TypeInfoCumul& ACumul) {
  if (!CumulDessineEnCellules(ACumul)) return false;
  const bool coche = FListe && FListe->AvecColonneCoche();
  if (coche && AColonne == 0) return false;
  const bool niveauIntermediaire = ACumul.FLevel > 0 && ACumul.FLevel < ACumul.FLevelMax;
  if (ACumul.CustomColIndex == -1 && niveauIntermediaire && AColonne == ACumul.FLevel - 1) return true;
  return coche && niveauIntermediaire && AColonne == ACumul.FLevel;
}

// Draws the vertical lines of the levels that enclose this one. With FLevel 3, no custom column
// and no check column, columns 0 and 1 get a line; with a check column, column 0 is left out and
// columns 1 and 2 get one. A CustomColIndex of 2 gives lines to the columns before index 2.
bool TAbstractInfoColonne::TraitVerticalCumul(uint32_t, int32_t AColonne, const TypeInfoCumul& ACumul) {
  if (!CumulDessineEnCellules(ACumul)) return false;
  const bool coche = FListe && FListe->AvecColonneCoche();
  if (coche && AColonne == 0) return false;
  if (ACumul.CustomColIndex == -1 && ACumul.FLevel > 1 && AColonne < ACumul.FLevel - 1) return true;
  if (coche && ACumul.FLevel > 1 && AColonne <= ACumul.FLevel - 1) return true;
  return ACumul.CustomColIndex > 0 && AColonne < ACumul.CustomColIndex;
}

// Column groups lay their titles out through the grid's group layout; a
// grid without groups, or whose group layout places nothing, draws each
// column's own title.
void TAbstractInfoColonne::DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect) {
  if (!FListe || !FListe->AvecGroupesColonnes()) {
    DessinerTitre(ARect, TitreLong, TitreCourt);
    return;
  }
  // The group over this column, on this row, draws its title over all its
  // shown members; a column without group may take the empty title rows.
  TRect r = ARect;
  // Both outcomes below draw in r and not in ARect, so the rectangle counts as the layout leaves
  // it. An id of 0 means that no group covers this cell.
  const int32_t id = FListe->PlacerTitreColonneGroupe(Nom, ACol + 1, r, ARow, false, false, this);
  TGroupeColonne groupe;
  if (id != 0 && FListe->GroupeParIdEtRang(id, groupe, ARow)) {
    // groupe is a local copy, so the mark reaches the grid only through SetGroupe.
    groupe.PeintureOk = true;
    FListe->SetGroupe(groupe);
    DessinerTitreAvecBoutons(r, groupe.Titre, groupe.Titre, groupe.BtnPopup, groupe.BtnAction, groupe.BtnParametres,
                             true, TCtrlColors{}, {}, false);
    return;
  }
  DessinerTitre(r, TitreLong, TitreCourt);
}

void TAbstractInfoColonne::DeclarerBtnTitreAction(const TypeInfoChar& AInfo, StringView AHint, TNotifyEvent AOnClick,
                                                  StringView ATexte) {
  // The declaration is recorded with or without a grid. It must copy AOnClick before the move
  // below, which would otherwise leave an empty handler to record.
  FDeclarationAction = TDeclarationBoutonTitre{true, AInfo, String(AHint), AOnClick, String(ATexte), nullptr};
  if (FListe) {
    FListe->BoutonTitreAction(FBtnTitleAction, AInfo, AHint, std::move(AOnClick), ATexte);
  } else if (FBtnTitleAction) {
    // Without a grid no button can be made: one that exists takes the new hint and caption, while
    // the handler stays in the declaration.
    FBtnTitleAction->SetHint(AHint);
    FBtnTitleAction->SetCaption(ATexte);
  }
}

void TAbstractInfoColonne::DeclarerBtnTitreParametre(StringView AHint, TNotifyEvent AOnClick) {
  FDeclarationParametre = TDeclarationBoutonTitre{true, TypeInfoChar{}, String(AHint), AOnClick, String(), nullptr};
  if (FListe)
    FListe->BoutonTitreParametre(FBtnTitleParametre, AHint, std::move(AOnClick));
  else if (FBtnTitleParametre)
    FBtnTitleParametre->SetHint(AHint);
}

void TAbstractInfoColonne::DeclarerBtnTitrePopup(TKBPopupMenu* APopupMenu, StringView AHint, TNotifyEvent AOnClick) {
  FDeclarationPopup = TDeclarationBoutonTitre{true, TypeInfoChar{}, String(AHint), AOnClick, String(), APopupMenu};
  if (FListe)
    FListe->BoutonTitrePopup(FBtnTitlePopupMenu, APopupMenu, AHint, std::move(AOnClick));
  else if (FBtnTitlePopupMenu)
    FBtnTitlePopupMenu->SetHint(AHint);
}

void TAbstractInfoColonne::DessinerTitre(const TRect& ARect, StringView ATitreLong, StringView ATitreCourt) {
  DessinerTitreAvecBoutons(ARect, ATitreLong, ATitreCourt, FBtnTitlePopupMenu, FBtnTitleAction, FBtnTitleParametre,
                           false, ParametresCouleursTitre, StylePolice, TitrePersonnalise);
}

// Aligns on FRectDisposition as it stands, so the caller sets it first and narrows it after each
// button; otherwise the next button would land on the same place.
void TAbstractInfoColonne::PlacerBoutonTitre(TDrawButton& ABouton, int AAlignH, int AAlignV) {
  ABouton.SetBoundsRect(
      CalculerRectAligne(ABouton.GetWidth(), ABouton.GetHeight(), FRectDisposition, AAlignH, AAlignV));
  ABouton.SetVisible(true);
}

// Works in two rounds. The buttons first reserve their room at the edges and the content is drawn
// in what remains; then, with the rectangles of the drawn content known, the action and menu
// buttons move up against it. The options button stays at the right edge.
void TAbstractInfoColonne::DessinerTitreAvecBoutons(const TRect& ARect, StringView ATexteLong, StringView ATexteCourt,
                                                    TDrawButton* ABoutonMenu, TDrawButton* ABoutonAction,
                                                    TDrawButton* ABoutonParametre, bool ATexteSeul,
                                                    const TCtrlColors& ACouleurs, TFontStyles AStyle,
                                                    bool APersonnalise) {
  if (!FListe) return;
  FRectDisposition = ARect;
  const int32_t marge = FListe->MargeCellule();
  TPicTextPosition position = FTitrePicTxtPosition;
  if (ABoutonMenu || ABoutonAction || ABoutonParametre) {
    // With buttons, a picture is centred and the text beside it.
    if (position == ptpLeftPicCenterTxt)
      position = ptpCenterPicRightTxt;
    else if (position == ptpRightPicCenterTxt)
      position = ptpCenterPicLeftTxt;
    // This first pass takes the whole rectangle, before the buttons narrow it; the content pass
    // further down covers only the remainder. Its two result rectangles are of no use.
    TContenuTitreListe fond;
    fond.Zone = FRectDisposition;
    TRect ignoreA, ignoreB;
    FListe->DessinerContenuTitre(*this, fond, ignoreA, ignoreB);
    // With a rectangle from 0 to 100, a spacing of 4 and three buttons 16 wide, the right edge
    // goes to 96, then 80 after the options button and 64 after the menu button; the action button
    // moves the left edge to 16. The content gets 16 to 64.
    if (ABoutonParametre) {
      FRectDisposition.Right -= FListe->EspaceTitre();
      if (ABoutonParametre->GetWidth() < FRectDisposition.Width()) {
        PlacerBoutonTitre(*ABoutonParametre, 1, 2);
        FRectDisposition.Right -= ABoutonParametre->GetWidth();
      }
    }
    if (ABoutonMenu && ABoutonMenu->GetWidth() < FRectDisposition.Width()) {
      PlacerBoutonTitre(*ABoutonMenu, 1, 2);
      FRectDisposition.Right -= ABoutonMenu->GetWidth();
    }
    if (ABoutonAction && ABoutonAction->GetWidth() < FRectDisposition.Width()) {
      // The centred place is provisional: what matters here is the height and the reserved width,
      // as the final x is computed from the content below.
      PlacerBoutonTitre(*ABoutonAction, 2, 2);
      FRectDisposition.Left += ABoutonAction->GetWidth();
    }
  }

  TContenuTitreListe contenu;
  contenu.Zone = FRectDisposition;
  contenu.TexteLong = String(ATexteLong);
  contenu.TexteCourt = String(ATexteCourt);
  contenu.Position = position;
  // The order is a priority: a picture wins over a pictogram, and a shape is used when neither is
  // set and FShape is valid. ATexteSeul, as passed for group titles, skips all three.
  if (!ATexteSeul && FImage) {
    contenu.Genre = TContenuTitreListe::Image;
  } else if (!ATexteSeul && FPiktFontTitre.Initialized()) {
    contenu.Genre = TContenuTitreListe::Pictogramme;
  } else if (ATexteSeul || FShapeInfosTitre.FShape == csInvalid) {
    contenu.Genre = TContenuTitreListe::Texte;
    if (ATexteLong.empty() && ATexteCourt.empty()) contenu.Genre = TContenuTitreListe::Rien;
    if (APersonnalise) {
      contenu.Couleurs = ACouleurs;
      contenu.Style = AStyle;
    } else {
      contenu.Couleurs = TCtrlColors{clNone, clNone, clNone, clNone};
    }
  } else {
    contenu.Genre = TContenuTitreListe::Forme;
  }
  TRect rectA, rectB;
  FListe->DessinerContenuTitre(*this, contenu, rectA, rectB);
  // A title of text alone notes its text rectangle twice.
  if (contenu.Genre == TContenuTitreListe::Texte || contenu.Genre == TContenuTitreListe::Rien) rectA = rectB;

  // The buttons close up to the content: the action button just left of
  // it, the options button just right of it.
  const bool visibleA = ABoutonAction && ABoutonAction->GetVisible();
  const bool visibleM = ABoutonMenu && ABoutonMenu->GetVisible();
  if (visibleA) {
    const TRect b = ABoutonAction->GetBoundsRect();
    // With content starting at 40, a button 16 wide and a margin of 4, x is 20. The maximum keeps
    // the button from leaving the cell on the left when the content fills it.
    const int32_t x = std::max(ARect.Left, std::min(rectA.Left, rectB.Left) - b.Width() - marge);
    ABoutonAction->SetBoundsRect(Rect(x, b.Top, x + b.Width(), b.Bottom));
  }
  if (visibleM) {
    int32_t finContenu;
    // When both rectangles start inside the cell, the one reaching furthest right ends the
    // content. Otherwise rectA decides, unless it ends at or before the cell's left edge, and then
    // rectB does.
    if (ARect.Left < rectA.Left && ARect.Left < rectB.Left)
      finContenu = std::max(rectA.Right, rectB.Right);
    else
      finContenu = rectA.Right <= ARect.Left ? rectB.Right : rectA.Right;
    const TRect b = ABoutonMenu->GetBoundsRect();
    // The layout's right edge is where this button's reserved place begins, so long content cannot
    // push it over the options button.
    const int32_t x = std::min(FRectDisposition.Right, marge + finContenu);
    ABoutonMenu->SetBoundsRect(Rect(x, b.Top, x + b.Width(), b.Bottom));
  }
}

// Gives the bare text width, without the margins GetLargeurDefaultAuDPI adds. It sets only the
// style, so the face and size are those the canvas has at the time; ALargeur is untouched when the
// result is False.
bool TAbstractInfoColonne::LargeurTexteCellule(int32_t& ALargeur) {
  if (!ChaineTypeCol.Initialized()) return false;
  TCanvas* canvas = GetCanvas();
  if (!canvas) return false;
  AvecStyle(*canvas, ChaineTypeCol.FFontStyle,
            [&] { ALargeur = canvas->TextWidth(ChaineTypeCol.ToString(iceDefault)); });
  return true;
}

void TAbstractInfoColonne::LibererBoutonsTitre() {
  FStatInfosCell.clear();
  for (TDrawButton** bouton : {&FBtnTitleAction, &FBtnTitlePopupMenu, &FBtnTitleParametre}) {
    // The field is cleared before the grid removes the button, so nothing that runs during the
    // removal can reach it through the column.
    TDrawButton* b = *bouton;
    *bouton = nullptr;
    if (b && FListe) FListe->SupprimerControle(b);
  }
}

// ---------------------------------------------------------------------------
// Tables

TAbstractInfoColonne* TTableInfoColonne::ColonneParNom(StringView ANom) const {
  for (TAbstractInfoColonne* colonne : FColonnes)
    if (colonne->Nom == ANom) return colonne;
  return nullptr;
}

TAbstractInfoColonne* TTableInfoColonne::ColonneParRang(int32_t ARang) const {
  if (ARang < 1 || ARang > Count()) return nullptr;
  return FColonnes[static_cast<size_t>(ARang) - 1];
}

TAbstractInfoColonne* TTableInfoColonne::ColonneParNumero(int32_t ANumero) const {
  for (TAbstractInfoColonne* colonne : FColonnes)
    if (colonne->Numero == ANumero) return colonne;
  return nullptr;
}

int32_t TTableInfoColonne::IndexOf(const TAbstractInfoColonne* AColonne) const {
  const auto it = std::find(FColonnes.begin(), FColonnes.end(), AColonne);
  return it == FColonnes.end() ? -1 : static_cast<int32_t>(it - FColonnes.begin());
}

TAbstractInfoColonne* TTableInfoColonneOrdreCreation::Ajouter(std::unique_ptr<TAbstractInfoColonne> AColonne) {
  // Both vectors get their room before either changes: once the reserves succeed, neither push can
  // fail and leave the two tables out of step.
  FColonnes.reserve(FColonnes.size() + 1);
  FProprietes.reserve(FProprietes.size() + 1);
  FColonnes.push_back(AColonne.get());
  FProprietes.push_back(std::move(AColonne));
  return FColonnes.back();
}

void TTableInfoColonneOrdreCreation::Vider() {
  // The borrowed pointers go first and the owners are swapped into a local, so the columns are
  // destroyed at the end, when both tables are already empty.
  FColonnes.clear();
  std::vector<std::unique_ptr<TAbstractInfoColonne>> colonnes;
  colonnes.swap(FProprietes);
}

void TTableInfoColonneOrdreCreation::Supprimer(const TAbstractInfoColonne* AColonne) {
  const int32_t i = IndexOf(AColonne);
  if (i < 0) return;
  FColonnes.erase(FColonnes.begin() + i);
  // Held in a local so that the column is destroyed on return, after both tables have lost their
  // entry and their indexes agree again.
  std::unique_ptr<TAbstractInfoColonne> colonne = std::move(FProprietes[static_cast<size_t>(i)]);
  FProprietes.erase(FProprietes.begin() + i);
}

void TTableInfoColonneOrdonnee::Deplacer(int32_t ADe, int32_t AVers) {
  if (ADe < 0 || AVers < 0 || ADe >= Count() || AVers >= Count() || ADe == AVers) return;
  TAbstractInfoColonne* colonne = FColonnes[static_cast<size_t>(ADe)];
  // AVers counts in the final order. Moving index 0 to 2 in A, B, C, D first leaves B, C, D, then
  // gives B, C, A, D.
  FColonnes.erase(FColonnes.begin() + ADe);
  FColonnes.insert(FColonnes.begin() + AVers, colonne);
}

void TTableInfoColonneOrdonnee::Retirer(const TAbstractInfoColonne* AColonne) {
  // Removing a column that is absent changes nothing, and the others keep their order.
  FColonnes.erase(std::remove(FColonnes.begin(), FColonnes.end(), AColonne), FColonnes.end());
}

}  // namespace orv
