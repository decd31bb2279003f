// What the HTML viewer does with the pointer over its document: the zone's pointer events, the
// selection, the hover effects, the in-place editors and the tool tip. Here without selection
// and without editor: the events go to the owner, nothing is selected, no editor opens.
#include "platform/vcl/Clipbrd.h"
#include "ui/html/InLineHtml.h"
#include "ui/html/KBHTMLViewer.h"

namespace orv {

void TKBCustomHTMLViewer::EffacerSelection() {
  FAncre = TPoint{0, 0};
  if (FSelection) FSelection->clear();
  FLienSurvole = nullptr;
  FControleSurvole = nullptr;
}

void TKBCustomHTMLViewer::SelectionnerTout() {}

String TKBCustomHTMLViewer::TexteSelection() const { return String(); }

void TKBCustomHTMLViewer::CopierSelection() {
  // An empty selection leaves the clipboard as it is.
  const String texte = TexteSelection();
  if (!texte.empty()) Clipboard().SetAsText(texte);
}

void TKBCustomHTMLViewer::FermerEditeur() {
  FControleSurvole = nullptr;
  FEditeur = nullptr;
  FNoeudEdite = nullptr;
}

void TKBCustomHTMLViewer::ZoneMouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  if (OnMouseDown) OnMouseDown(*this, AButton, AShift, AX, AY);
}

void TKBCustomHTMLViewer::ZoneMouseMove(TShiftState AShift, int AX, int AY) {
  if (OnMouseMove) OnMouseMove(*this, AShift, AX, AY);
}

void TKBCustomHTMLViewer::ZoneMouseUp(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  if (OnMouseUp) OnMouseUp(*this, AButton, AShift, AX, AY);
}

void TKBCustomHTMLViewer::ZoneHint(int, int, String&) {}

void TKBCustomHTMLViewer::EffacerLienSurvole() {
  if (!FLienSurvole) return;
  FLienSurvole = nullptr;
  RafraichirSurcouche();
}

void TKBCustomHTMLViewer::EffacerControleSurvole() {
  if (!FControleSurvole) return;
  FControleSurvole->Over = false;
  FDocument->ReDrawNode(FZone->CanvasDessin(), *FControleSurvole);
  FControleSurvole = nullptr;
  RafraichirSurcouche();
}

void TKBCustomHTMLViewer::LeverSurvolNoeud(TShiftState) {}

void TKBCustomHTMLViewer::LeverSortieNoeud(TShiftState AShift) {
  if (!FNoeudSortie || !NodeOnMouseOut) return;
  NodeOnMouseOut(*this, AShift, FNoeudSortie->OnMouseOut(), FNoeudSortie);
}

}  // namespace orv
