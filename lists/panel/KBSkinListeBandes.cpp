// The list panel's size arithmetic, its fixed bottom rows and fixed right
// columns, the free text zone under the grid and the table-view window.
#include <algorithm>
#include <cmath>

#include "lists/panel/KBSkinListe.h"
#include "platform/vcl/Forms.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {

namespace {

Ref<IInstanciateurVisuTableAff>& InstanciateurGlobal() {
  static Ref<IInstanciateurVisuTableAff> instanciateur;
  return instanciateur;
}

}  // namespace

void DefinirInstanciateurVisuTableAff(Ref<IInstanciateurVisuTableAff> AInstanciateur) {
  InstanciateurGlobal() = std::move(AInstanciateur);
}

IInstanciateurVisuTableAff* InstanciateurVisuTableAff() { return InstanciateurGlobal().get(); }

// --- Sizes ---

int32_t TKBCustomSkinListe::HauteurFixedBottomRows() const {
  int32_t somme = 0;
  for (const auto& ligne : FFixedBottomRows) somme += ligne->GetRowHeight();
  return somme;
}

int32_t TKBCustomSkinListe::HauteurFixedBottomRow(int32_t ARang) const {
  if (ARang < 0 || ARang >= static_cast<int32_t>(FFixedBottomRows.size())) return 0;
  return FFixedBottomRows[static_cast<size_t>(ARang)]->GetRowHeight();
}

int32_t TKBCustomSkinListe::LargeurFixedRightCols() const {
  int32_t somme = 0;
  for (const auto& colonne : FFixedRightCols)
    if (colonne->InfoColonne()) somme += colonne->GetColWidth();
  return somme;
}

int32_t TKBCustomSkinListe::HauteurHorsCellules() {
  TListZiZDrawInfo d;
  FListe->CalcFixedInfo(d, 0, 0);
  const int32_t lr = d.EffectiveVertLineWidth;
  const int32_t bas = static_cast<int32_t>(FFixedBottomRows.size());
  int32_t h = FModeTableur ? FListe->Top() : 1;
  h += lr * (bas > 0 ? FListe->RowCount() : FListe->RowCount() - 1);
  h += FAscenseurH->Visible() ? FHauteurAscenseurH : 1;
  if (bas >= 2) h += lr * (bas - 1);
  return h;
}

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

int32_t TKBCustomSkinListe::HauteurMinimale() {
  const int32_t m = FAscenseurV->HauteurMinimale() + (FAscenseurH->Visible() ? FHauteurAscenseurH : 0);
  int32_t h = HauteurHorsCellules();
  for (int32_t r = 0; r < FListe->RowCount(); ++r) {
    h += FListe->GetHauteurLigne(r);
    if (h > m) return m;
  }
  return std::max(h + HauteurFixedBottomRows(), m);
}

int32_t TKBCustomSkinListe::HauteurTotale() {
  int32_t h = HauteurHorsCellules() + HauteurFixedBottomRows();
  for (int32_t r = 0; r < FListe->RowCount(); ++r) h += FListe->GetHauteurLigne(r);
  return std::max(h, HauteurMinimale());
}

int32_t TKBCustomSkinListe::LargeurTotale() {
  int32_t w = LargeurHorsCellules() + LargeurFixedRightCols();
  for (int32_t c = 0; c < FListe->ColCount(); ++c) w += FListe->GetLargeurColonneAffichee(c);
  return w;
}

int32_t TKBCustomSkinListe::HauteurPourLignes(int32_t ANombre) {
  TListZiZDrawInfo d;
  FListe->CalcFixedInfo(d, 0, 0);
  return (ANombre - 1) * d.EffectiveVertLineWidth + ANombre * FListe->DefaultRowHeight() + 1 +
         (FAscenseurH->Visible() ? FHauteurAscenseurH : 1);
}

int32_t TKBCustomSkinListe::LargeurPourRemplir(int32_t ANumero) {
  return Width() + FListe->GetLargeurColonneNumero(ANumero) - LargeurTotale();
}

int32_t TKBCustomSkinListe::LargeurPourRemplirColonne(StringView ANom) {
  const int32_t numero = FListe->NumeroColonne(ANom);
  return numero < 0 ? 0 : LargeurPourRemplir(numero);
}

TAbstractInfoColonne* TKBCustomSkinListe::CelluleFixedRightColsSousPoint(TPoint APoint, TListCoord& ACoord) {
  ACoord = TListCoord{-1, -1};
  const TListZiZDrawInfo& d = FListe->DrawInfoDisposition();
  if (FFixedRightCols.empty() || APoint.Y < 0 || APoint.Y > d.CoinFixeDroitY) return nullptr;
  for (size_t j = 0; j < FFixedRightCols.size(); ++j) {
    TAbstractInfoColonne* colonne = FFixedRightCols[j]->InfoColonne();
    if (!colonne || colonne->FRect.Right <= colonne->FRect.Left) continue;
    if (APoint.X < colonne->FRect.Left || APoint.X >= colonne->FRect.Right) continue;
    const TListCoord cellule = FListe->CalcCoordFromPoint(d.FixedBoundaryX, APoint.Y, d);
    if (cellule.Y < 0) return nullptr;
    ACoord = TListCoord{static_cast<int32_t>(j), cellule.Y};
    return colonne;
  }
  return nullptr;
}

TAbstractInfoColonne* TKBCustomSkinListe::CelluleFixedBottomRowsSousPoint(TPoint APoint, TListCoord& ACoord) {
  ACoord = TListCoord{-1, -1};
  const TListZiZDrawInfo& d = FListe->DrawInfoDisposition();
  if (FFixedBottomRows.empty() || APoint.Y < d.ListBoundaryY || APoint.Y >= d.CoinFixeDroitY) return nullptr;
  int32_t y = d.ListBoundaryY;
  int32_t rang = -1;
  for (size_t i = 0; i < FFixedBottomRows.size(); ++i) {
    const int32_t h = FFixedBottomRows[i]->GetRowHeight();
    if (APoint.Y < y + h) {
      rang = static_cast<int32_t>(i);
      break;
    }
    y += h + d.EffectiveVertLineWidth;
    if (APoint.Y < y) return nullptr;  // on the line between two rows
  }
  if (rang < 0) return nullptr;
  for (int32_t c = 0; c < FListe->ColonnesAffichees().Count(); ++c) {
    TAbstractInfoColonne* colonne = FListe->GetInfoColonneAffichee(c);
    if (!colonne || APoint.X < colonne->FRect.Left || APoint.X >= colonne->FRect.Right) continue;
    ACoord = TListCoord{c - FDecalageColonnes, rang};
    return colonne;
  }
  return nullptr;
}

void TKBCustomSkinListe::ReappliquerHauteurDefautFixedBottomRows() {
  for (auto& ligne : FFixedBottomRows) ligne->ReprendreHauteurDefaut(FListe->DefaultRowHeight());
  Invalidate();
}

void TKBCustomSkinListe::ChangeScale(int AM, int AD) {
  TKBCustomSkinPanel::ChangeScale(AM, AD);
  for (auto& colonne : FFixedRightCols) colonne->MettreAEchelle(AM, AD);
  for (auto& ligne : FFixedBottomRows) ligne->MettreAEchelle(AM, AD);
  if (FAscenseurV) FAscenseurV->DisposerControles();
  if (FAscenseurH) FAscenseurH->DisposerControles();
}

// --- Fixed bottom rows and fixed right columns ---

void TKBCustomSkinListe::SetNombreLignesFixesBas(int32_t ANombre) {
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

TypeFixedRightCol& TKBCustomSkinListe::AjouterColonneFixeDroite(TAbstractInfoColonne& ADescripteur,
                                                                int32_t ANombreCellulesPied) {
  ADescripteur.FCadran = cRight;
  FFixedRightCols.push_back(std::make_unique<TypeFixedRightCol>(*this, &ADescripteur, ANombreCellulesPied));
  Reorganiser();
  return *FFixedRightCols.back();
}

void TKBCustomSkinListe::ViderColonnes() {
  FFixedRightCols.clear();
  FListe->ViderColonnes();
}

TAbstractInfoColonne* TKBCustomSkinListe::ColonneFixeDroite(int32_t ARang) {
  if (ARang < 0 || ARang >= static_cast<int32_t>(FFixedRightCols.size())) return nullptr;
  return FFixedRightCols[static_cast<size_t>(ARang)]->InfoColonne();
}

int32_t TKBCustomSkinListe::LargeurColonneFixeDroite(int32_t ARang) {
  if (ARang < 0 || ARang >= static_cast<int32_t>(FFixedRightCols.size())) return 0;
  return FFixedRightCols[static_cast<size_t>(ARang)]->GetColWidth();
}

String TKBCustomSkinListe::NomColonneEnX(int32_t AX) {
  const auto contient = [AX](const TAbstractInfoColonne* AColonne) {
    return AColonne && AColonne->FRect.Right > AColonne->FRect.Left && AX >= AColonne->FRect.Left &&
           AX <= AColonne->FRect.Right;
  };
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

bool TKBCustomSkinListe::EstColonneFixeDroite(const TAbstractInfoColonne* ADescripteur) {
  return ADescripteur && ADescripteur->FCadran == cRight;
}

int32_t TKBCustomSkinListe::MargeCumul() const { return 2 * (FListe->MargeCellule() + FListe->TailleZero().cy); }

// --- Free text zone ---

void TKBCustomSkinListe::AfficherZoneLibre(bool AVisible, StringView ACaption) {
  FZoneLibre->SetVisible(AVisible);
  FZoneLibre->SetCaption(ACaption);
}

int32_t TKBCustomSkinListe::CalculerHauteurZoneLibre(int32_t AWd) {
  FHauteurZoneLibre = 0;
  if (FZoneLibre->Caption().empty() || !FZoneLibre->Visible()) return 0;
  const TRect r = CalculerRectTexte(FListe->GetCanvasDessin(), 0, 0, std::max(1, AWd), FZoneLibre->Caption(), atGauche,
                                    TFontStyles{}, TypeOptionsTexte{});
  FHauteurZoneLibre = std::max(static_cast<int32_t>(std::trunc(1.2 * r.Height())),
                               static_cast<int32_t>(std::trunc(1.5 * FListe->DefaultRowHeight())));
  return FHauteurZoneLibre;
}

void TKBCustomSkinListe::PeindreZoneLibre(TCanvas& ACanvas) {
  if (FHauteurZoneLibre <= 0) return;
  ACanvas.Font().Assign(FListe->GetCanvasDessin().Font());
  ACanvas.Brush().SetStyle(bsClear);
  const int32_t a = FListe->Top() + FListe->Height();
  const int32_t y = !FFixedBottomRows.empty() && FAscenseurH->Visible() ? a + FHauteurAscenseurH : a;
  const int32_t marge = FListe->MargeCellule();
  const TRect zone = Rect(marge, y, FListe->Width() - marge, y + FHauteurZoneLibre);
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
  if (FFicheVisuTableAff) {
    if (TForm* fiche = FFicheVisuTableAff->GetFiche()) fiche->Show();
    return;
  }
  IInstanciateurVisuTableAff* instanciateur = InstanciateurVisuTableAff();
  if (!instanciateur) return;
  const int32_t droite = std::max(FListe->Width(), FAscenseurV->Left() + FAscenseurV->Width());
  const TPoint position = ClientToScreen(TPoint{droite, 0});
  Ref<IHandlerEventFicheVisuTableAff> handler(Creer<THandlerEventFicheVisuTableAff>(*this));
  Ref<IInterfaceurListe> interfaceur(FListe->InterfaceurListe());
  Ref<IFicheVisuTableAff> fiche = instanciateur->CreerFicheVisu(*this, position, std::move(interfaceur),
                                                                std::move(handler), GetKBSkinData(), FSwitchVisuTableAff);
  if (!fiche) return;
  FFicheVisuTableAff = std::move(fiche);
  // Closed by the user, the window frees itself; the panel lets it go.
  if (TForm* forme = FFicheVisuTableAff->GetFiche())
    forme->OnClose = [this](TComponent&, TCloseAction& AAction) {
      AAction = caFree;
      FFicheVisuTableAff = Ref<IFicheVisuTableAff>();
    };
}

void TKBCustomSkinListe::FermerVisuTableAff() {
  if (!FFicheVisuTableAff) return;
  Ref<IFicheVisuTableAff> fiche = std::move(FFicheVisuTableAff);
  FFicheVisuTableAff = Ref<IFicheVisuTableAff>();
  if (TForm* forme = fiche->GetFiche()) {
    forme->OnClose = nullptr;
    forme->Hide();
    forme->Release();
  }
}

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
