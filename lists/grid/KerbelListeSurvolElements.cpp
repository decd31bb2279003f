// The hover feedback of the inputs of HTML cells and of the grouped rows:
// the input under the pointer is tinted on the window, the arrow or button
// of a grouped row under it drawn hot, with the clicking hand.
#include <algorithm>
#include <vector>

#include "lists/grid/KerbelListe.h"
#include "platform/vcl/GPGraphics.h"
#include "ui/controls/CurseursNommes.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/InLineHtml.h"

namespace orv {

namespace {

constexpr uint8_t kOpaciteEntree = 30;

}  // namespace

// True when an input lies under the pointer, which ends RetourVisuelSurvol there; false lets the
// same move go on to the grouped rows and cells, after the old tint, if there is one, is erased.
bool TKerbelListe::SurvolEntreeHtml(int32_t AX, int32_t AY) {
  THtmlInLine* entree = nullptr;
  for (THtmlDocument* document : FDocumentsHtmlPeints)
    if (document && document->HitTestInline(AX, AY, TypeHtmlsInLine{hiInput}, entree) && entree) break;
  if (!entree) {
    if (FEntreeHtmlSurvolee) {
      FEntreeHtmlSurvolee = nullptr;
      EffacerRetourVisuel();
      SetCursor(FCurseurNormal);
    }
    return false;
  }
  if (entree == FEntreeHtmlSurvolee) return true;
  EffacerRetourVisuel();
  // Set after the erase, because RafraichirEcran nulls this pointer.
  FEntreeHtmlSurvolee = entree;
  // The input's boxes as drawn (its zone when it has none).
  const TRect r = entree->ZoneRect();
  const TColor couleur = CouleurSelectionCourante();
  TGPGraphics graphiques(GetCanvasControle());
  graphiques.FillRectangle(
      TGPSolidBrush(MakeColor(kOpaciteEntree, GetRValue(couleur), GetGValue(couleur), GetBValue(couleur))),
      TGPRect{r.Left, r.Top, r.Width(), r.Height()});
  FRetourVisuelDessine = true;
  PresenterFenetre();
  DemarrerMinuterie(kMinuterieSurvol, 150);
  FCelluleSurvolee = TListCoord{-1, -1};
  SetCursor(crCurseurClic);
  return true;
}

}  // namespace orv

namespace orv {

namespace {

constexpr uint8_t kSurvolCumul = 32;

}  // namespace

// Handles grouped rows above the deepest level only. The zone's rectangle, kept in FRectSuivi
// while bit 32 is set, serves as the identity of what is hot: the same zone again means nothing to
// redraw.
bool TKerbelListe::SurvolCumul(int32_t AX, int32_t AY) {
  const TListCoord cellule = MouseCoord(AX, AY);
  TypeInfoCumul info;
  TypeInfosCell infos;
  uint32_t article = 0;
  TRect zone{};
  int32_t bouton = -1;
  if (cellule.X >= 0 && cellule.Y >= FFixedRows && InfosCumulLigne(cellule.Y, info, infos) &&
      info.FLevel < info.FLevelMax && ArticleDeLigne(cellule.Y, article)) {
    const TRect r = CellRect(cellule.X, cellule.Y, false);
    TypeBoutonCumul genre = bcPlus;
    // The arrow is tried first and leaves bouton at -1; the arrow of a group without children
    // counts only with gfssACalculer, otherwise the buttons are tried.
    if (DansFlecheCumul(info, AX) && (AvecEnfants(article) || info.GestionFlecheSansFils == gfssACalculer)) {
      zone = Rect(IndentationCumul(info, true), r.Top, DebutTexteCumul(info), r.Bottom);
    } else if ((bouton = BoutonCumulEnX(info, AX, genre)) >= 0) {
      const int32_t gauche = GaucheBoutonCumul(info, bouton);
      zone = Rect(gauche, r.Top, gauche + TailleBoutonCumul(), r.Bottom);
    }
    // When neither arrow nor button is hit, the zone still has its initial width of 0.
    if (zone.Right > zone.Left) {
      if ((FDrapeauxSurvol & kSurvolCumul) && zone == FRectSuivi) return true;
      EffacerRetourVisuel();
      if (bouton >= 0)
        DessinerBoutonCumul(GetCanvasControle(), zone, info, {}, genre, true);
      else
        DessinerFlecheCumul(GetCanvasControle(), article, r, info, {}, true);
      FRetourVisuelDessine = true;
      PresenterFenetre();
      FRectSuivi = zone;
      FDrapeauxSurvol = kSurvolCumul;
      // With no cell remembered, leaving the arrow for the rest of its row draws the cell's
      // feedback again.
      FCelluleSurvolee = TListCoord{-1, -1};
      SetCursor(crCurseurClic);
      DemarrerMinuterie(kMinuterieSurvol, 150);
      return true;
    }
  }
  // Reached when the pointer is on no arrow or button; the bit limits the erase to this method's
  // own feedback, and false hands the move on.
  if (FDrapeauxSurvol & kSurvolCumul) {
    EffacerRetourVisuel();
    FDrapeauxSurvol = 0;
    FRectSuivi = TRect{};
    SetCursor(FCurseurNormal);
  }
  return false;
}

}  // namespace orv
