/*
 * Lets the user arrange the columns of a printed list to scale, the width of the printed zone
 * being held both in millimetres and in pixels. Those two values are the shared scale, and column
 * widths are converted only while both are above zero. AppliquerLargeurs turns the stored widths
 * into pixels, and ColonneRedimensionnee does the reverse after a drag. PlacerSeparateur then
 * moves a vertical bar to the end of the zone, from which the band, the hatching and the resize
 * feedback take their position. Sorts, moves and width changes go to the handler if one is set,
 * otherwise to FGestionnaire.
 */
#include "printing/fenetres/KBSkinListeParametrable.h"

#include <algorithm>
#include <cmath>

#include "lists/grid/InfoColonne.h"
#include "lists/grid/KerbelListe.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Ressources.h"
#include "printing/dessin/ConvertisseurUnitesImp.h"
#include "printing/fenetres/Chaines_ImpressionListe.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/drawing/DessinCanvas.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {

namespace {

// Gap between the band and the list. PlacerSeparateur adds it to the bar's height, so that the bar
// crosses it without a break.
constexpr int kMargeBasBande = 3;
constexpr int kLargeurSeparation = 2;
constexpr int kLargeurBarreRetour = 4;

// The triangles' height: the band's less 2 or 3, so that it is odd.
int HauteurTriangle(int AHauteurBande) {
  // A band of 20 gives 18, which is even, so 17; a band of 21 gives 19. An odd height has a middle
  // row, on which PeindreBande centres its line.
  const int h = AHauteurBande - 2;
  return h % 2 == 1 ? h : h - 1;
}

}  // namespace

TKBSkinListeParametrable::TKBSkinListeParametrable(TComponent* AOwner)
    : TKBGroupBox(AOwner), FConvertisseur(std::make_unique<TConvertisseurUnitesImp>(ghcImprimante)) {
  // Setting the size can already reach Resize while FListe is null, which is why AppliquerLargeurs
  // and PlacerSeparateur test it.
  SetBounds(0, 0, 400, 150);

  FPanelZoneImprimee = &Creer<TKBSkinPanel>(*this);
  FPanelZoneImprimee->SetParent(this);
  FPanelZoneImprimee->SetBevelOuter(bvNone);
  FPanelZoneImprimee->SetShowCaption(false);
  FPanelZoneImprimee->SetParentColor(true);
  FPanelZoneImprimee->SetAlign(alTop);
  FPanelZoneImprimee->SetHeight(kHauteurBande);
  FPanelZoneImprimee->SetAlignWithMargins(true);
  FPanelZoneImprimee->Margins().SetBounds(0, 0, 0, kMargeBasBande);
  FPanelZoneImprimee->OnPaint = [this](TComponent&) { PeindreBande(FPanelZoneImprimee->Canvas()); };

  FListe = CreerSkinListe<TKBSkinListe>(this);
  FListe->SetParent(this);
  FListe->SetAlign(alClient);
  TKerbelListe& grille = FListe->Liste();
  grille.SetFixedCols(0);
  grille.SetOptions(TListOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goColSizing, goColMoving});
  grille.SetZiZOptions(TZiZOptions{AvecModification});
  // A narrow column may shrink to one pixel, the floor AppliquerLargeurs also uses; a larger
  // minimum would distort the scale.
  grille.SetDefaultMinColWidth(1);
  FListe->SetNombreTris(1);
  FListe->SetScrollBars(ssHorizontal);
  FListe->LibelleExtraction().SetVisible(false);
  FListe->LibelleSelection().SetVisible(false);
  FListe->SetShowHint(true);
  FListe->SetShowHintTitre(true);
  FListe->AfficherZoneLibre(
      true, u"- " + LoadResString(RS_ConseilOrdreColonnes) + u"\r\n- " + LoadResString(RS_ConseilLargeurColonnes));
  FListe->SurTailleColonneChangeeEvt = [this](TComponent&, int32_t ANumero) { ColonneRedimensionnee(ANumero); };
  FListe->OnColumnMoved = [this](TComponent&, int32_t ADe, int32_t AVers) { ColonneDeplacee(ADe, AVers); };
  FListe->SurTrierColonnes = [this](TKBCustomSkinListe& ASender, const TKBCustomSkinListe::TypeTrisChanges& AChanges) {
    if (SurTrierColonnes)
      SurTrierColonnes(ASender, AChanges);
    else if (FGestionnaire)
      FGestionnaire->TrierColonnes(AChanges);
  };
  FListe->OnTopLeftChanged = [this](TComponent&) { Defilement(); };
  FListe->SurAccederHintEvt = [this](TComponent&, int32_t ACol, int32_t ARow, StringView, int32_t&) {
    return HintCellule(ACol, ARow);
  };
  grille.SetSurPeinture([this](TKerbelListe& AGrille, int32_t APhase, bool&) {
    if (APhase == 2) HachurerHorsZone(AGrille);
  });
  grille.SetSurDessinRedimensionnement(
      [this](TKerbelListe& AGrille, TCanvas& ACanvas, int32_t AColonne, const TRect& ABande) {
        DessinerRetourTaille(AGrille, ACanvas, AColonne, ABande);
      });
  FListe->OnMouseMove = [this](TComponent&, TShiftState, int, int AY) {
    TKerbelListe& g = FListe->Liste();
    if (g.EtatSouris() != 0) return;
    g.SetCursor(AY >= g.BasTitres(g.DrawInfoDisposition()) ? g.DragCursor() : crDefault);
  };

  // Not aligned, since it floats over the band and the list. It stays hidden until
  // PlacerSeparateur has a scale to place it by, and its colour also serves for the hatching.
  FPanelSeparation = &Creer<TKBSkinPanel>(*this);
  FPanelSeparation->SetParent(this);
  FPanelSeparation->SetBevelOuter(bvNone);
  FPanelSeparation->SetShowCaption(false);
  FPanelSeparation->SetParentBackground(false);
  FPanelSeparation->SetColor(GetCouleurGrisFonce());
  FPanelSeparation->SetWidth(kLargeurSeparation);
  FPanelSeparation->SetVisible(false);

  // Needs FListe, so it cannot come earlier. The height is not adjusted yet, as there is no
  // parent.
  SetNombreLignesTitre(1);
  SetCaption(u" " + LoadResString(RS_OrganisationColonnes) + u" ");
}

TKBSkinListeParametrable::~TKBSkinListeParametrable() {
  // Runs first, while this object, which the grid's handlers refer to, is still whole.
  if (FListe) FListe->Liste().Terminer();
}

void TKBSkinListeParametrable::Loaded() {
  TKBGroupBox::Loaded();
  // Set again because the properties read from the form may have replaced the constructor's
  // caption.
  SetCaption(u" " + LoadResString(RS_OrganisationColonnes) + u" ");
}

int32_t TKBSkinListeParametrable::NombreLignesTitre() const { return FListe->Liste().FixedRows(); }

void TKBSkinListeParametrable::SetNombreLignesTitre(int32_t AValeur) {
  TKerbelListe& grille = FListe->Liste();
  // The rows are counted first because a grid must have more rows than fixed ones: 3 title lines
  // make 4 rows, 3 of them fixed.
  grille.SetRowCount(AValeur + 1);
  grille.SetFixedRows(AValeur);
  AjusterHauteur();
}

int32_t TKBSkinListeParametrable::NombreTris() const { return FListe->GetNombreTris(); }

void TKBSkinListeParametrable::SetNombreTris(int32_t AValeur) { FListe->SetNombreTris(AValeur); }

void TKBSkinListeParametrable::SetRapportPositionHorsZone(double AValeur) {
  // Written as a negation so that NaN, for which both comparisons are false, is refused along with
  // 0, negatives and values above 1. The former ratio then stays.
  if (!(AValeur > 0 && AValeur <= 1)) return;
  FRapportPositionHorsZone = AValeur;
  FLargeurZonePixels = static_cast<int32_t>(std::trunc(FRapportPositionHorsZone * Width()));
  AppliquerLargeurs();
  NotifierInfosColonne();
}

void TKBSkinListeParametrable::SetLargeurZoneMM(double AValeur) {
  // A negative width becomes 0, which switches the scale off: both conversions then return 0
  // instead of dividing by zero.
  FLargeurZoneMM = std::max(0.0, AValeur);
  AppliquerLargeurs();
}

double TKBSkinListeParametrable::PixelsEnMillimetres(double APixels) const {
  if (FLargeurZoneMM <= 0 || FLargeurZonePixels <= 0) return 0;
  // For a zone of 190 mm over 380 pixels, 100 pixels give 100 * 190 / 380 = 50 mm.
  return APixels * FLargeurZoneMM / FLargeurZonePixels;
}

int32_t TKBSkinListeParametrable::MillimetresEnPixels(double AMillimetres) const {
  if (FLargeurZoneMM <= 0 || FLargeurZonePixels <= 0) return 0;
  return ArrondiImpression(AMillimetres * FLargeurZonePixels / FLargeurZoneMM);
}

int32_t TKBSkinListeParametrable::HauteurNecessaire() {
  // The list panel's advice lines take their own room under the rows, measured at its width.
  const int32_t conseils = FListe->CalculerHauteurZoneLibre(FListe->Width());
  return FListe->HauteurTotale() + conseils + kHauteurBande + 3 * FListe->Liste().DefaultRowHeight();
}

void TKBSkinListeParametrable::AjusterHauteur() {
  // The constructor gets here before there is a parent; SetParent calls again once there is one.
  if (!Parent() || ComponentState().Contient(csLoading)) return;
  SetHeight(HauteurNecessaire());
}

void TKBSkinListeParametrable::SetParent(TWinControl* AParent) {
  TKBGroupBox::SetParent(AParent);
  // A null parent, as when the control is removed, ends here. Otherwise the order counts:
  // SurDefinirColonne may define the columns, and AppliquerLargeurs can then convert their
  // millimetres.
  if (!AParent) return;
  AjusterHauteur();
  BringToFront();
  if (SurDefinirColonne) SurDefinirColonne(*this);
  AppliquerLargeurs();
}

void TKBSkinListeParametrable::Resize() {
  TKBGroupBox::Resize();
  // The zone is a share of the whole width: a ratio of 0.75 over 401 pixels gives 300.75, cut to
  // 300. Columns keep their millimetres and change in pixels.
  FLargeurZonePixels = static_cast<int32_t>(std::trunc(FRapportPositionHorsZone * Width()));
  AppliquerLargeurs();
}

void TKBSkinListeParametrable::AppliquerLargeurs() {
  if (!FListe || FApplicationEnCours) return;
  if (FLargeurZoneMM > 0 && FLargeurZonePixels > 0) {
    FApplicationEnCours = true;
    TKerbelListe& grille = FListe->Liste();
    // The grid's column-resized handler stays out of what is set here.
    auto gestionnaire = std::move(FListe->SurTailleColonneChangeeEvt);
    // Moving from the handler does not promise to leave it empty, so it is cleared explicitly.
    FListe->SurTailleColonneChangeeEvt = nullptr;
    for (int32_t i = 0; i < grille.ColCount(); ++i) {
      TAbstractInfoColonne* colonne = grille.GetInfoColonneAffichee(i);
      if (!colonne) continue;
      // LargeurMM is in tenths of a millimetre. It is rounded to whole millimetres before scaling,
      // so the width drawn agrees with the one in the hint: 254 is 25.4, rounded to 25, and at 2
      // pixels per millimetre gives 50.
      const int32_t pixels = std::max(1, MillimetresEnPixels(ArrondiImpression(colonne->LargeurMM / 10.0)));
      grille.SetLargeurColonneAffichee(i, pixels);
      colonne->Largeur = pixels;
    }
    FListe->SurTailleColonneChangeeEvt = std::move(gestionnaire);
    FApplicationEnCours = false;
  }
  PlacerSeparateur();
}

void TKBSkinListeParametrable::NotifierInfosColonne() {
  if (ActualiserPointeurInfosColonne)
    ActualiserPointeurInfosColonne(*this);
  else if (FGestionnaire)
    FGestionnaire->InfosColonneChangees();
}

void TKBSkinListeParametrable::ColonneRedimensionnee(int32_t ANumero) {
  if (FApplicationEnCours) return;
  TAbstractInfoColonne* colonne = FListe->Liste().GetInfoColonne(ANumero);
  if (!colonne) return;
  // Without a scale the stored width is kept, as the conversion would return 0. The factor of 10
  // yields tenths: 101 pixels at 0.5 mm each are 50.5 mm, stored as 505.
  if (FLargeurZoneMM > 0 && FLargeurZonePixels > 0)
    colonne->LargeurMM = ArrondiImpression(PixelsEnMillimetres(colonne->Largeur * 10.0));
  PlacerSeparateur();
  NotifierInfosColonne();
}

void TKBSkinListeParametrable::ColonneDeplacee(int32_t ADe, int32_t AVers) {
  // The move is announced last, after the bar is placed and the column information has been
  // notified.
  PlacerSeparateur();
  NotifierInfosColonne();
  if (SurColonneDeplacee)
    SurColonneDeplacee(*this, ADe, AVers);
  else if (FGestionnaire)
    FGestionnaire->ColonneDeplacee(ADe, AVers);
}

void TKBSkinListeParametrable::Defilement() {
  const TKerbelListe& grille = FListe->Liste();
  int32_t decalage = 0;
  // Adds up the columns scrolled out on the left, with their lines: two of 50 and 30 pixels with
  // lines of 1 give 51 + 31 = 82, stored as -82 to shift the bar and the band.
  for (int32_t i = grille.FixedCols(); i < grille.LeftCol() && i < grille.ColCount(); ++i)
    decalage += grille.GetLargeurColonneAffichee(i) + grille.ListLineWidth();
  FDecalageDefilement = -decalage;
  PlacerSeparateur();
}

// The grid's left edge in the band's coordinates; SeparateurDansGrille goes the other way and
// gives the bar's place in the grid's.
int32_t TKBSkinListeParametrable::OrigineGrille() const {
  const TKerbelListe& grille = FListe->Liste();
  return FListe->Left() + grille.Left() - FPanelZoneImprimee->Left();
}

int32_t TKBSkinListeParametrable::SeparateurDansGrille() const {
  return FPanelSeparation->Left() - FListe->Left() - FListe->Liste().Left();
}

void TKBSkinListeParametrable::PlacerSeparateur() {
  if (!FListe) return;
  if (FLargeurZoneMM <= 0 || FLargeurZonePixels <= 0) {
    FPanelZoneImprimee->Invalidate();
    return;
  }
  const TKerbelListe& grille = FListe->Liste();
  int32_t totalPixels = 0;
  double totalMM = 0;
  // Goes on until the zone is filled, so the last column may pass its end; the negative remainder
  // then brings the bar back. In a zone of 190 mm and 380 pixels, columns of 200 and 240 pixels
  // (100 and 120 mm) with lines of 1 make 442 pixels and 220 mm; the -30 mm left are -60 pixels,
  // and the bar goes to 382.
  for (int32_t i = 0; i < grille.ColCount() && totalPixels < FLargeurZonePixels; ++i) {
    const TAbstractInfoColonne* colonne = grille.GetInfoColonneAffichee(i);
    if (!colonne) break;
    totalPixels += grille.GetLargeurColonneAffichee(i) + grille.ListLineWidth();
    totalMM += colonne->LargeurMM / 10.0;
  }
  const int32_t gauche = FPanelZoneImprimee->Left() + OrigineGrille() + FDecalageDefilement + totalPixels +
                         MillimetresEnPixels(FLargeurZoneMM - totalMM);
  FPanelSeparation->SetBounds(gauche, FPanelZoneImprimee->Top(), kLargeurSeparation,
                              FPanelZoneImprimee->Height() + kMargeBasBande + FListe->Liste().Height());
  FPanelSeparation->SetVisible(true);
  FPanelSeparation->BringToFront();
  FPanelZoneImprimee->Invalidate();
  FListe->Liste().Invalidate();
}

String TKBSkinListeParametrable::LibelleZone() const {
  const String texte = LoadResString(RS_ZoneImprimee) + u" " + IntToStr(ArrondiImpression(FLargeurZoneMM)) + u" " +
                       LoadResString(RS_UniteMm);
  return Format(u" %s ", {texte});
}

void TKBSkinListeParametrable::PeindreBande(TCanvas& ACanvas) {
  const TRect bande = FPanelZoneImprimee->ClientRect();
  const TColor gris = GetCouleurGrisFonce();
  ACanvas.Font().Assign(Font());
  ACanvas.Font().SetSize(10);
  ACanvas.Font().SetStyle(TFontStyles{fsBold});
  ACanvas.Font().SetColor(gris);
  const int hauteur = HauteurTriangle(bande.Height());
  const int largeurTriangle = TailleTriangle(hauteur, otrGauche).cx;
  const int milieu = bande.Height() / 2;
  const int gauche = OrigineGrille() + FDecalageDefilement;
  const int fin = FPanelSeparation->Visible() ? FPanelSeparation->Left() - FPanelZoneImprimee->Left() : bande.Right;
  // Left edge of the right triangle, which ends one width short of the bar: with a width of 9 and
  // the bar at 300, it covers 282 to 291.
  const int droite = fin - 2 * largeurTriangle;
  DessinerTriangle(ACanvas, gauche, milieu - hauteur / 2, hauteur, otrGauche, gris, gris);
  DessinerTriangle(ACanvas, droite, milieu - hauteur / 2, hauteur, otrDroite, gris, gris);
  const int trait = std::max(1, AdapterAuDPIEcran(2));
  ACanvas.Brush().SetStyle(bsSolid);
  ACanvas.Brush().SetColor(gris);
  ACanvas.FillRect(TRect{gauche + largeurTriangle, milieu - trait / 2, droite, milieu - trait / 2 + trait});
  const String libelle = LibelleZone();
  const TSize taille = ACanvas.TextExtent(libelle);
  const int centre = (gauche + droite + largeurTriangle) / 2;
  const TRect rectLibelle{centre - taille.cx / 2, 0, centre - taille.cx / 2 + taille.cx, bande.Height()};
  // The label's background is filled first to interrupt the line, then the brush is cleared so
  // that the text is drawn straight onto it.
  ACanvas.Brush().SetColor(FPanelZoneImprimee->Color());
  ACanvas.FillRect(rectLibelle);
  ACanvas.Brush().SetStyle(bsClear);
  DessinerTexteCentreDansRect(ACanvas, rectLibelle, libelle, atCentre, TypeOptionsTexte{}, clNone);
}

void TKBSkinListeParametrable::HachurerHorsZone(TKerbelListe& AGrille) {
  if (!FPanelSeparation->Visible()) return;
  const int32_t debut = SeparateurDansGrille();
  if (debut >= AGrille.ClientWidth()) return;
  TCanvas& canvas = AGrille.GetCanvasDessin();
  canvas.Brush().SetStyle(bsBDiagonal);
  canvas.Brush().SetColor(FPanelSeparation->Color());
  // Once the bar is scrolled out on the left, its position is negative and the whole grid is
  // hatched.
  canvas.FillRect(TRect{std::max(0, debut), 0, AGrille.ClientWidth(), AGrille.ClientHeight()});
  canvas.Brush().SetStyle(bsSolid);
}

int32_t TKBSkinListeParametrable::PositionRetourTaille(int32_t AColonne, int32_t ALargeur, bool& ASurSeparateur) const {
  const TKerbelListe& grille = FListe->Liste();
  const int32_t largeurMM = ArrondiImpression(PixelsEnMillimetres(ALargeur));
  const int32_t separateur = SeparateurDansGrille();
  int32_t fin = 0;
  int32_t autresMM10 = 0;
  for (int32_t i = 0; i < grille.ColCount(); ++i) {
    // Its stored width is the one from before the drag; the width being tried, ALargeur, is added
    // after the loop.
    if (i == AColonne) continue;
    fin += grille.GetLargeurColonneAffichee(i);
    if (fin < separateur) fin += grille.ListLineWidth();
    if (const TAbstractInfoColonne* colonne = grille.GetInfoColonneAffichee(i)) autresMM10 += colonne->LargeurMM;
  }
  fin += ALargeur;
  // Compared in whole millimetres, because a few pixels can separate equal widths. In a zone of
  // 190 mm, others at 1204 tenths round to 120, so a column of 70 fills it exactly and the mark
  // goes onto the bar.
  ASurSeparateur = FPanelSeparation->Visible() &&
                   largeurMM + ArrondiImpression(autresMM10 / 10.0) == ArrondiImpression(FLargeurZoneMM);
  return ASurSeparateur ? separateur : fin;
}

void TKBSkinListeParametrable::DessinerRetourTaille(TKerbelListe& AGrille, TCanvas& ACanvas, int32_t AColonne,
                                                    const TRect& ABande) {
  const int32_t largeurMM = ArrondiImpression(PixelsEnMillimetres(ABande.Width()));
  bool exact = false;
  const int32_t x = PositionRetourTaille(AColonne, ABande.Width(), exact);
  const TColor rouge = GetCouleurRouge();
  ACanvas.Brush().SetStyle(bsSolid);
  ACanvas.Brush().SetColor(rouge);
  ACanvas.FillRect(TRect{x - kLargeurBarreRetour / 2, ABande.Top, x + kLargeurBarreRetour / 2, ABande.Bottom});
  const int32_t rangee = AGrille.DefaultRowHeight();
  const int32_t basBande = AGrille.BasTitres(AGrille.DrawInfoDisposition());
  if (exact) {
    const int32_t taille = std::max(3, rangee / 2);
    DessinerTriangle(ACanvas, x - kLargeurBarreRetour / 2 - TailleTriangle(taille, otrDroite).cx, basBande - taille / 2,
                     taille, otrDroite, rouge, rouge);
    DessinerTriangle(ACanvas, x + kLargeurBarreRetour / 2, basBande - taille / 2, taille, otrGauche, rouge, rouge);
  }
  ACanvas.Font().Assign(AGrille.Font());
  ACanvas.Font().SetSize(12);
  ACanvas.Font().SetStyle(TFontStyles{fsBold});
  ACanvas.Font().SetColor(AGrille.Font().Color());
  const String texte = Format(u"%d %s", {largeurMM, LoadResString(RS_UniteMm)});
  const TSize taille = ACanvas.TextExtent(texte);
  // Keeps the text inside the grid. The inner max matters when the text is wider than the grid:
  // std::clamp is undefined if its upper bound is below the lower.
  const int32_t gauche = std::clamp(ABande.Right + 4, 0, std::max(0, AGrille.ClientWidth() - taille.cx));
  // The text starts 1.1 rows above the bottom of the titles, 22 pixels for a row of 20.
  const int32_t haut = basBande - static_cast<int32_t>(std::lround(1.1 * rangee));
  ACanvas.Brush().SetStyle(bsClear);
  ACanvas.TextOut(gauche, haut, texte);
  ACanvas.Brush().SetStyle(bsSolid);
}

String TKBSkinListeParametrable::HintCellule(int32_t ACol, int32_t ARow) const {
  // The first title row gets no hint; an empty string is returned, as for a position without a
  // column.
  if (ARow <= 0) return String();
  const TAbstractInfoColonne* colonne = FListe->Liste().GetInfoColonneAffichee(ACol);
  if (!colonne) return String();
  return Format(u"%s %s", {IntToStr(ArrondiImpression(colonne->LargeurMM / 10.0)), LoadResString(RS_UniteMm)});
}

}  // namespace orv
