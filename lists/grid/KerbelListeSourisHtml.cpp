// The mouse over the HTML cells the last paint drew: their inputs take the
// press, their links show the hand and open at the click (after the panel's
// veto), and what lies under the mouse is handed to the panel.
#include <vector>

#include "lists/grid/KerbelListe.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/InLineHtml.h"

namespace orv {

bool TKerbelListe::EntreeHtmlAuPoint(int32_t AX, int32_t AY) {
  for (THtmlDocument* document : FDocumentsHtmlPeints) {
    THtmlInLine* entree = nullptr;
    if (document && document->HitTestInline(AX, AY, TypeHtmlsInLine{hiInput}, entree) && entree) return true;
  }
  return false;
}

bool TKerbelListe::SurvolHtml(THtmlDocument& ADocument, int32_t AX, int32_t AY, bool ARelache, TMouseButton AButton,
                              TShiftState AShift) {
  std::vector<THtmlBlock*> blocs;
  std::vector<THtmlInLine*> inlines;
  ADocument.GetContentsAt(TPoint{AX, AY}, blocs, inlines);
  if (blocs.empty() && inlines.empty()) return false;
  if (FListePanneau) {
    const TListCoord cellule = CalcCoordFromPoint(AX, AY, FDrawInfo);
    FListePanneau->SurHtmlNoeudSouris(ARelache, cellule.X, cellule.Y, blocs, inlines, AButton, AShift, TPoint{AX, AY});
  }
  return true;
}

THtmlContent* TKerbelListe::LienHtmlAuPoint(int32_t AX, int32_t AY) {
  for (THtmlDocument* document : FDocumentsHtmlPeints) {
    THtmlContent* noeud = nullptr;
    if (!document || !document->HitTest(AX, AY, noeud) || !noeud) continue;
    THtmlInLine* lien = THtmlDocument::GetAHrefParent(noeud);
    if (lien && !lien->URL().empty()) return lien;
  }
  return nullptr;
}

bool TKerbelListe::SurvolDocumentsHtml(int32_t AX, int32_t AY, TShiftState AShift) {
  if (THtmlContent* lien = LienHtmlAuPoint(AX, AY)) {
    FNoeudLienSurvole = lien;
    SetCursor(crHandPoint);
    return true;
  }
  // A handler may paint again: the list is walked on a copy.
  const std::vector<THtmlDocument*> documents = FDocumentsHtmlPeints;
  for (THtmlDocument* document : documents)
    if (document && SurvolHtml(*document, AX, AY, false, mbLeft, AShift)) break;
  return false;
}

bool TKerbelListe::RelacheDocumentsHtml(int32_t AX, int32_t AY, TMouseButton AButton, TShiftState AShift) {
  const std::vector<THtmlDocument*> documents = FDocumentsHtmlPeints;
  for (THtmlDocument* document : documents)
    if (document && SurvolHtml(*document, AX, AY, true, AButton, AShift)) return true;
  return false;
}

}  // namespace orv
