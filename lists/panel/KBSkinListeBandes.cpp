// The list panel's size arithmetic, its fixed bottom rows and fixed right
// columns, the free text zone under the grid and the table-view window.
#include <algorithm>
#include <cmath>

#include "lists/panel/KBSkinListe.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {

namespace {

// The function-local static is built on the first call, so the registration works from any
// start-up code, whatever the order in which translation units are initialised. The whole program
// shares this one reference, not each panel.
Ref<IInstanciateurVisuTableAff>& InstanciateurGlobal() {
  static Ref<IInstanciateurVisuTableAff> instanciateur;
  return instanciateur;
}

}  // namespace

// Replaces whatever factory was registered before. With an empty reference, OuvrirVisuTableAff
// finds null and opens nothing; a window already open stays, since the panel holds its own
// reference to it.
void DefinirInstanciateurVisuTableAff(Ref<IInstanciateurVisuTableAff> AInstanciateur) {
  InstanciateurGlobal() = std::move(AInstanciateur);
}

// Lends the pointer without ownership: it is null until a factory is registered, and the next
// registration may end its life, so it should not be stored.
IInstanciateurVisuTableAff* InstanciateurVisuTableAff() { return InstanciateurGlobal().get(); }

// --- Sizes ---

int32_t TKBCustomSkinListe::HauteurFixedBottomRows() const {
  // Adds the row heights only; the lines between the rows are counted in HauteurHorsCellules, so a
  // total needs both.
  int32_t somme = 0;
  for (const auto& ligne : FFixedBottomRows) somme += ligne->GetRowHeight();
  return somme;
}

// ARang counts from 0, and a rank outside the list gives 0 rather than an error.
int32_t TKBCustomSkinListe::HauteurFixedBottomRow(int32_t ARang) const {
  if (ARang < 0 || ARang >= static_cast<int32_t>(FFixedBottomRows.size())) return 0;
  return FFixedBottomRows[static_cast<size_t>(ARang)]->GetRowHeight();
}

// An entry whose descriptor is null takes no width, though LargeurHorsCellules still counts it,
// since that method goes by the size of the list.
int32_t TKBCustomSkinListe::LargeurFixedRightCols() const {
  int32_t somme = 0;
  for (const auto& colonne : FFixedRightCols)
    if (colonne->InfoColonne()) somme += colonne->GetColWidth();
  return somme;
}

// Everything in the height that is not a row: the top edge, the grid lines and the scroll bar, or
// 1 pixel in its place. With bottom rows, one more line separates them from the last grid row. For
// 5 rows, 1-pixel lines, 2 bottom rows, no table mode and a hidden bar: 1 + 5 + 1 + 1 = 8.
int32_t TKBCustomSkinListe::HauteurHorsCellules() {
  TListZiZDrawInfo d;
  // Fills in the line widths read just below; the structure must not be used before this call.
  FListe->CalcFixedInfo(d, 0, 0);
  const int32_t lr = d.EffectiveVertLineWidth;
  const int32_t bas = static_cast<int32_t>(FFixedBottomRows.size());
  int32_t h = FModeTableur ? FListe->Top() : 1;
  h += lr * (bas > 0 ? FListe->RowCount() : FListe->RowCount() - 1);
  h += FAscenseurH->Visible() ? FHauteurAscenseurH : 1;
  if (bas >= 2) h += lr * (bas - 1);
  return h;
}

// The same count across the width. For 4 columns, 1-pixel lines, a visible 17-pixel bar, 3 fixed
// right columns and no table mode: 1 + 3 + 17 + 2 = 23.
int32_t TKBCustomSkinListe::LargeurHorsCellules() {
  TListZiZDrawInfo d;
  FListe->CalcFixedInfo(d, 0, 0);
  const int32_t lc = d.EffectiveHorzLineWidth;
  const int32_t droite = static_cast<int32_t>(FFixedRightCols.size());
  int32_t w = FModeTableur ? FListe->Left() : 1;
  w += lc * (FListe->ColCount() - 1);
  w += AscenseurVVisible() ? FLargeurAscenseurV : 1;
  if (droite >= 2) w += lc * (droite - 1);
  return w;
}

// The floor is what the vertical scroll bar needs, plus the horizontal bar when it shows. Rows are
// added only until they pass that floor, so a long list is not walked to its end.
int32_t TKBCustomSkinListe::HauteurMinimale() {
  const int32_t m = FAscenseurV->HauteurMinimale() + (FAscenseurH->Visible() ? FHauteurAscenseurH : 0);
  int32_t h = HauteurHorsCellules();
  for (int32_t r = 0; r < FListe->RowCount(); ++r) {
    h += FListe->GetHauteurLigne(r);
    if (h > m) return m;
  }
  // Reached only when the grid rows alone stay within the floor; the bottom rows are added here
  // and may carry the result above it.
  return std::max(h + HauteurFixedBottomRows(), m);
}

int32_t TKBCustomSkinListe::HauteurTotale() {
  int32_t h = HauteurHorsCellules() + HauteurFixedBottomRows();
  for (int32_t r = 0; r < FListe->RowCount(); ++r) h += FListe->GetHauteurLigne(r);
  // A list with few rows still gets the minimal height, so the result is never below
  // HauteurMinimale.
  return std::max(h, HauteurMinimale());
}

int32_t TKBCustomSkinListe::LargeurTotale() {
  int32_t w = LargeurHorsCellules() + LargeurFixedRightCols();
  for (int32_t c = 0; c < FListe->ColCount(); ++c) w += FListe->GetLargeurColonneAffichee(c);
  return w;
}

// Works from the default row height, not from the real height of each row. For 10 rows of 20
// pixels, 1-pixel lines and a hidden bar: 9 + 200 + 1 + 1 = 211.
int32_t TKBCustomSkinListe::HauteurPourLignes(int32_t ANombre) {
  TListZiZDrawInfo d;
  FListe->CalcFixedInfo(d, 0, 0);
  return (ANombre - 1) * d.EffectiveVertLineWidth + ANombre * FListe->DefaultRowHeight() + 1 +
         (FAscenseurH->Visible() ? FHauteurAscenseurH : 1);
}

// Gives the column its present width plus the room left in the panel. In a panel of 500 with a
// total of 450, a column of 100 gets 150. The difference is signed: a total wider than the panel
// makes the column narrower.
int32_t TKBCustomSkinListe::LargeurPourRemplir(int32_t ANumero) {
  return Width() + FListe->GetLargeurColonneNumero(ANumero) - LargeurTotale();
}

// An unknown name gives 0, which is not a measured width.
int32_t TKBCustomSkinListe::LargeurPourRemplirColonne(StringView ANom) {
  const int32_t numero = FListe->NumeroColonne(ANom);
  return numero < 0 ? 0 : LargeurPourRemplir(numero);
}

namespace {

// Where ACellule stands in the matrix (column, line); (-1, -1) when it is not there.
TListCoord PlaceDansMatrice(const TypeStructPaint& AS, const TMetaInfosCell* ACellule) {
  // Compares addresses, not contents, so ACellule must point into this same matrix. Cellule takes
  // the line first, while the returned coordinate holds the column first.
  for (int32_t l = 0; l < AS.FNbRowsVisible; ++l)
    for (int32_t c = 0; c < AS.FNBColsVisible; ++c)
      if (AS.Cellule(l, c) == ACellule) return TListCoord{c, l};
  return TListCoord{-1, -1};
}

}  // namespace

// ACoord is reset before any return, so a miss cannot leave the caller with an old position. The
// position found is the cell's place in the visible matrix, not a column number of the list.
TMetaInfosCell* TKBCustomSkinListe::CelluleFixedRightColsSousPoint(TPoint APoint, TListCoord& ACoord) {
  ACoord = TListCoord{-1, -1};
  if (FFixedRightCols.empty()) return nullptr;
  TMetaInfosCell* cellule = FListe->GetMetaInfosCellSousPoint(APoint, cRight);
  if (cellule) ACoord = PlaceDansMatrice(FListe->StructPaint(), cellule);
  return cellule;
}

// Unlike the right columns, the position is read from the cell itself, with no search through the
// matrix.
TMetaInfosCell* TKBCustomSkinListe::CelluleFixedBottomRowsSousPoint(TPoint APoint, TListCoord& ACoord) {
  ACoord = TListCoord{-1, -1};
  if (FFixedBottomRows.empty()) return nullptr;
  TMetaInfosCell* cellule = FListe->GetMetaInfosCellSousPoint(APoint, cBottom);
  if (cellule) ACoord = cellule->FPositionCell;
  return cellule;
}

void TKBCustomSkinListe::ReappliquerHauteurDefautFixedBottomRows() {
  for (auto& ligne : FFixedBottomRows) ligne->ReprendreHauteurDefaut(FListe->DefaultRowHeight());
  Invalidate();
}

// The inherited scaling runs first, then the fixed columns and rows, which hold their own sizes.
// The scroll bars are tested for null before their controls are laid out again.
void TKBCustomSkinListe::ChangeScale(int AM, int AD) {
  TKBCustomSkinPanel::ChangeScale(AM, AD);
  for (auto& colonne : FFixedRightCols) colonne->MettreAEchelle(AM, AD);
  for (auto& ligne : FFixedBottomRows) ligne->MettreAEchelle(AM, AD);
  if (FAscenseurV) FAscenseurV->DisposerControles();
  if (FAscenseurH) FAscenseurH->DisposerControles();
}

// --- Fixed bottom rows and fixed right columns ---

void TKBCustomSkinListe::SetNombreLignesFixesBas(int32_t ANombre) {
  // A negative count is taken as 0. Rows already there are kept: going from 3 to 5 adds two at the
  // end, going from 5 to 3 destroys the last two, and any pointer to those becomes invalid.
  const size_t nombre = static_cast<size_t>(std::max(0, ANombre));
  while (FFixedBottomRows.size() < nombre) FFixedBottomRows.push_back(std::make_unique<TypeFixedBottomRow>(*this));
  if (FFixedBottomRows.size() > nombre) FFixedBottomRows.resize(nombre);
  PreparerMenuExport();
  Reorganiser();
}

void TKBCustomSkinListe::SetDecalageColonnes(int32_t ANombre) {
  FDecalageColonnes = ANombre;
  Reorganiser();
}

// The grid takes the descriptor over; the panel's entry keeps only its address. The returned
// reference survives later additions, because the vector moves its unique_ptr elements and not the
// objects they point to.
TypeFixedRightCol& TKBCustomSkinListe::AjouterColonneFixeDroite(std::unique_ptr<TAbstractInfoColonne> ADescripteur,
                                                                int32_t ANombreCellulesPied) {
  TAbstractInfoColonne& descripteur = FListe->AjouterColonneFixeDroite(std::move(ADescripteur));
  FFixedRightCols.push_back(std::make_unique<TypeFixedRightCol>(*this, &descripteur, ANombreCellulesPied));
  Reorganiser();
  return *FFixedRightCols.back();
}

// Matches by address, so another descriptor of the same name is left alone. This removes the
// panel's entry only; the grid's descriptor is not touched here.
void TKBCustomSkinListe::OublierColonneFixeDroite(const TAbstractInfoColonne& ADescripteur) {
  std::erase_if(FFixedRightCols, [&ADescripteur](const std::unique_ptr<TypeFixedRightCol>& AColonne) {
    return AColonne->InfoColonne() == &ADescripteur;
  });
  Reorganiser();
}

// The panel's entries go first: they point to descriptors handed to the grid, and would dangle if
// the grid dropped its columns before them.
void TKBCustomSkinListe::ViderColonnes() {
  FFixedRightCols.clear();
  FListe->ViderColonnes();
}

// Null has two meanings here: a rank outside the list, or an entry that has no descriptor.
TAbstractInfoColonne* TKBCustomSkinListe::ColonneFixeDroite(int32_t ARang) {
  if (ARang < 0 || ARang >= static_cast<int32_t>(FFixedRightCols.size())) return nullptr;
  return FFixedRightCols[static_cast<size_t>(ARang)]->InfoColonne();
}

int32_t TKBCustomSkinListe::LargeurColonneFixeDroite(int32_t ARang) {
  if (ARang < 0 || ARang >= static_cast<int32_t>(FFixedRightCols.size())) return 0;
  return FFixedRightCols[static_cast<size_t>(ARang)]->GetColWidth();
}

int32_t TKBCustomSkinListe::NombreCellulesPied(int32_t ARang) {
  if (ARang < 0 || ARang >= static_cast<int32_t>(FFixedRightCols.size())) return 0;
  return FFixedRightCols[static_cast<size_t>(ARang)]->FooterCellCnt();
}

// Both edges of a column count as inside, so on a shared edge the first column met wins. A column
// of no width never matches.
String TKBCustomSkinListe::NomColonneEnX(int32_t AX) {
  const auto contient = [AX](const TAbstractInfoColonne* AColonne) {
    return AColonne && AColonne->FRect.Right > AColonne->FRect.Left && AX >= AColonne->FRect.Left &&
           AX <= AColonne->FRect.Right;
  };
  // Beyond the boundary only the fixed right columns are searched. Elsewhere they are left out, as
  // are columns with no display rank, whose rectangle must not answer for a place on screen. With
  // no match the name is empty.
  if (AX > FListe->DrawInfoDisposition().ListBoundaryX) {
    for (const auto& colonne : FFixedRightCols)
      if (contient(colonne->InfoColonne())) return colonne->InfoColonne()->Nom;
    return String();
  }
  for (const TAbstractInfoColonne* colonne : FListe->ColonnesOrdreCreation())
    if (colonne->FCadran != cRight && FListe->RangAffichageColonne(colonne->Numero) > 0 && contient(colonne))
      return colonne->Nom;
  return String();
}

String TKBCustomSkinListe::TableColonnesFixesDroite() const {
  String table = u"<table border=\"1\"><tr><th>Rang</th><th>Nom</th><th>Titre</th><th>Largeur</th><th>Rect</th></tr>";
  int32_t rang = 0;
  for (const auto& colonne : FFixedRightCols) {
    // Counted before the null test, so the rank shown remains the place in the list, even after a
    // skipped entry. It starts at 1, whereas ColonneFixeDroite counts from 0.
    ++rang;
    const TAbstractInfoColonne* d = colonne->InfoColonne();
    if (!d) continue;
    const TRect& r = d->FRect;
    table += u"<tr>" + Format(u"<td>%d</td>", {rang}) + Format(u"<td>%s</td>", {d->Nom}) +
             Format(u"<td>%s</td>", {d->TitreLong}) + Format(u"<td>%d</td>", {d->Largeur}) +
             Format(u"<td>%s</td>", {Format(u"(%d,%d) (%d,%d)", {r.Left, r.Top, r.Right, r.Bottom})}) + u"</tr>";
  }
  return table + u"</table>";
}

// Goes by the descriptor's quadrant and does not look in FFixedRightCols; null gives false.
bool TKBCustomSkinListe::EstColonneFixeDroite(const TAbstractInfoColonne* ADescripteur) {
  return ADescripteur && ADescripteur->FCadran == cRight;
}

int32_t TKBCustomSkinListe::MargeCumul() const { return 2 * (FListe->MargeCellule() + FListe->TailleZero().cy); }

// --- Free text zone ---

void TKBCustomSkinListe::AfficherZoneLibre(bool AVisible, StringView ACaption) {
  // Changes the label only. The height kept in FHauteurZoneLibre follows at the next
  // CalculerHauteurZoneLibre.
  FZoneLibre->SetVisible(AVisible);
  FZoneLibre->SetCaption(ACaption);
}

int32_t TKBCustomSkinListe::CalculerHauteurZoneLibre(int32_t AWd) {
  // Reset first, so that a hidden or empty zone also stops PeindreZoneLibre, which reads this
  // field.
  FHauteurZoneLibre = 0;
  if (FZoneLibre->Caption().empty() || !FZoneLibre->Visible()) return 0;
  // Measured at the width it is drawn in (the cell margin off both sides),
  // so that no wrapped line falls outside the zone.
  const int32_t largeur = std::max(1, AWd - 2 * FListe->MargeCellule());
  const TRect r = CalculerRectTexte(FListe->GetCanvasDessin(), 0, 0, largeur, FZoneLibre->Caption(), atGauche,
                                    TFontStyles{}, TypeOptionsTexte{});
  // The text gets a fifth more than its height, but never less than one and a half default rows.
  // With rows of 20, a text of 16 gives max(19, 30) = 30, and one of 48 gives max(57, 30) = 57.
  FHauteurZoneLibre = std::max(static_cast<int32_t>(std::trunc(1.2 * r.Height())),
                               static_cast<int32_t>(std::trunc(1.5 * FListe->DefaultRowHeight())));
  return FHauteurZoneLibre;
}

void TKBCustomSkinListe::PeindreZoneLibre(TCanvas& ACanvas) {
  // Relies on the height stored by CalculerHauteurZoneLibre, which must therefore have run before
  // the painting.
  if (FHauteurZoneLibre <= 0) return;
  ACanvas.Brush().SetStyle(bsClear);
  const int32_t a = FListe->Top() + FListe->Height();
  // When there are fixed bottom rows and the horizontal bar shows, the text starts lower by the
  // bar's height; the border line below is still drawn at the grid's bottom edge.
  const int32_t y = !FFixedBottomRows.empty() && FAscenseurH->Visible() ? a + FHauteurAscenseurH : a;
  const int32_t marge = FListe->MargeCellule();
  const TRect zone = Rect(marge, y, FListe->Width() - marge, y + FHauteurZoneLibre);
  // The measure of the layout's: the grid's font.
  ACanvas.Font().Assign(FListe->GetCanvasDessin().Font());
  const String& texte = FZoneLibre->Caption();
  const TRect mesure =
      CalculerRectTexte(ACanvas, 0, 0, std::max(1, zone.Width()), texte, atGauche, TFontStyles{}, TypeOptionsTexte{});
  // Several lines read better from the left.
  const bool plusieursLignes = mesure.Height() > ACanvas.TextHeight(u"0");
  DessinerTexteCentreDansRect(ACanvas, zone, texte, plusieursLignes ? atGauche : atCentre, TypeOptionsTexte{}, clNone);
  ACanvas.Pen().SetColor(GetCouleurBordure());
  ACanvas.Pen().SetWidth(1);
  ACanvas.MoveTo(0, a);
  ACanvas.LineTo(FListe->Left() + FListe->Width(), a);
}

// --- Table-view window ---

void TKBCustomSkinListe::OuvrirVisuTableAff() {
  // One window per panel: a second call shows the existing one again instead of creating another.
  if (FFicheVisuTableAff) {
    if (TCustomForm* fiche = FFicheVisuTableAff->GetFiche()) fiche->Show();
    return;
  }
  IInstanciateurVisuTableAff* instanciateur = InstanciateurVisuTableAff();
  if (!instanciateur) return;
  // The window opens at the right of the grid or of the vertical bar, whichever reaches further. A
  // grid 600 wide with a 17-pixel bar at 600 gives 617, then turned into screen coordinates.
  const int32_t droite = std::max(FListe->Width(), FAscenseurV->Left() + FAscenseurV->Width());
  const TPoint position = ClientToScreen(TPoint{droite, 0});
  Ref<IHandlerEventFicheVisuTableAff> handler(Creer<THandlerEventFicheVisuTableAff>(*this));
  Ref<IInterfaceurListe> interfaceur(FListe->InterfaceurListe());
  Ref<IFicheVisuTableAff> fiche = instanciateur->CreerFicheVisu(
      *this, position, std::move(interfaceur), std::move(handler), GetKBSkinData(), FSwitchVisuTableAff);
  // The member is set only once there is a window, so after a failure the next call tries again.
  if (!fiche) return;
  FFicheVisuTableAff = std::move(fiche);
  // Closed by the user, the window frees itself; the panel lets it go.
  if (TCustomForm* forme = FFicheVisuTableAff->GetFiche())
    forme->OnClose = [this](TComponent&, TCloseAction& AAction) {
      AAction = caFree;
      FFicheVisuTableAff = Ref<IFicheVisuTableAff>();
    };
}

void TKBCustomSkinListe::FermerVisuTableAff() {
  if (!FFicheVisuTableAff) return;
  // The member is emptied before the form is touched, so code run by the closing already finds no
  // window, while the local reference keeps the object alive to the end.
  Ref<IFicheVisuTableAff> fiche = std::move(FFicheVisuTableAff);
  FFicheVisuTableAff = Ref<IFicheVisuTableAff>();
  if (TCustomForm* forme = fiche->GetFiche()) {
    // The handler captures the panel, so it is removed first; otherwise a late close could call
    // into a panel that is gone. Release, unlike a direct delete, lets the form finish its pending
    // messages.
    forme->OnClose = nullptr;
    forme->Hide();
    forme->Release();
  }
}

// Turns the article number into a display line through the index. Without an interface, an index
// or a line above 0 it returns false and leaves the current selection as it was.
bool THandlerEventFicheVisuTableAff::SurSelectionArticle(uint32_t ANumeroArticle) {
  TKerbelListe& liste = FListe->Liste();
  IInterfaceurListe* interfaceur = liste.InterfaceurListe();
  IIndexAffichageListe* index = interfaceur ? interfaceur->GetIndexAffichage() : nullptr;
  const int32_t ligne = index ? index->LigneDeArticle(ANumeroArticle) : 0;
  if (ligne <= 0) return false;
  liste.DeselectionnerTout();
  liste.SetLignesSelectionnees({ligne});
  liste.MontrerSelection();
  return true;
}

}  // namespace orv
