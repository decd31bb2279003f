// The hover feedback over the title rows: where a click would sort, the
// column's title area is framed with the arrow of that sort; where the
// column may be moved, the area is tinted. Drawn on the window only.
#include "lists/grid/KerbelListe.h"
#include "platform/vcl/GPGraphics.h"
#include "ui/drawing/DessinCanvas.h"

namespace orv {

namespace {

constexpr uint8_t kSurvolTitre = 16;
constexpr uint8_t kOpaciteDeplacement = 30;

}  // namespace

void TKerbelListe::RetourVisuelTitres(int32_t ACol, int32_t AX, int32_t AY) {
  TAbstractInfoColonne* colonne = ACol >= 0 && ACol < FColCount ? GetInfoColonneAffichee(ACol) : nullptr;
  const bool tri = ACol >= 0 && FListePanneau && FListePanneau->NombreTris() > 0 && !(FAvecColonneCoche && ACol == 0);
  const bool deplacement = ACol >= 0 && FOptions.Contient(goColMoving) &&
                           (!FListePanneau || FListePanneau->SurAutoriserDeplacementColonne(ACol, ACol));
  if (!tri && !deplacement) {
    if (FDrapeauxSurvol != 0) EffacerRetourVisuel();
    FDrapeauxSurvol = 0;
    return;
  }
  EffacerRetourVisuel();
  bool accepte = false;
  if (tri) {
    FDrapeauxSurvol = kSurvolTitre;
    accepte = FListePanneau->SurAutoriserTri(AX, AY, colonne ? colonne->Nom : String());
    // Without data, sorting again on the one sort column changes nothing.
    if (accepte && !FInterfaceurListe && FListePanneau->NombreTris() == 1 && colonne && colonne == ColonneTriee())
      accepte = false;
  }
  TRect r = CellRect(ACol, 0, false);
  r.Top = 0;
  r.Bottom = BasTitres(FDrawInfo);
  if (deplacement) {
    const TColor couleur = CouleurSelectionCourante();
    TGPGraphics graphiques(GetCanvasControle());
    graphiques.FillRectangle(
        TGPSolidBrush(MakeColor(kOpaciteDeplacement, GetRValue(couleur), GetGValue(couleur), GetBValue(couleur))),
        TGPRect{r.Left, r.Top, r.Width(), r.Height()});
    FRetourVisuelDessine = true;
  } else if (accepte) {
    DessinerCadreSuivi(r);
  } else {
    FCelluleSurvolee = TListCoord{-1, -1};
    FDrapeauxSurvol = 0;
    return;
  }
  if (accepte) {
    // Up for a column without sort cursor or sorted ascending, down for a
    // descending one.
    uint8_t orientation = otrHaut;
    for (int32_t niveau = 1; colonne && niveau <= FListePanneau->NombreTris(); ++niveau)
      if (FListePanneau->NumeroColonneTri(niveau) == colonne->Numero && FListePanneau->SensTri(niveau) < 0)
        orientation = otrBas;
    int32_t y = 0;
    const int32_t taille = TailleFlecheTri(r, y);
    const TColor couleur = CouleurSelectionCourante();
    DessinerTriangle(GetCanvasControle(), r.Left + (r.Width() - taille) / 2, y, taille, orientation, couleur, couleur);
    FRetourVisuelDessine = true;
  }
  FDrapeauxSurvol = kSurvolTitre;
  PresenterFenetre();
  DemarrerMinuterie(kMinuterieSurvol, 150);
}

}  // namespace orv
