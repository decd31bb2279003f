// What the selection list does around the cells while the user scrolls and clicks: the in-cell
// controls a content lends it (let go while the grid scrolls, its rows change or it is resized),
// the end of a scroll by the list's timer, and the HTML cells (their links, the block a click
// marks in a selected cell).
#include <algorithm>

#include "lists/grid/ControleParesseux.h"
#include "lists/grid/KerbelListe.h"
#include "lists/panel/KBSkinListe.h"
#include "lists/selection/ListeSelec.h"
#include "platform/vcl/ExtCtrls.h"
#include "ui/html/BlockHtml.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/InLineHtml.h"

namespace orv {

// ---------------------------------------------------------------------------
// Scrolling and in-cell controls

void TListeSelec::DebutDefilement(unsigned AIntervalle) {
  if (!FDefilementEnCours) {
    LibererControlesCellules();
    FDefilementEnCours = true;
  }
  // The wait starts again from now.
  FTimerDefilement->SetEnabled(false);
  FTimerDefilement->SetInterval(AIntervalle);
  FTimerDefilement->SetEnabled(true);
}

void TListeSelec::ListeChoixOnBeforeScroll() { DebutDefilement(500); }

void TListeSelec::ListeChoixPreTopLeftChanged() { DebutDefilement(50); }

void TListeSelec::OnTimeoutScroll() {
  FGrille->Invalidate();
  LibererControlesCellules();
  FTimerDefilement->SetEnabled(false);
  FDefilementEnCours = false;
}

void TListeSelec::LibererControlesCellules() {
  if (!Showing()) return;
  // A control of the base class that is in use stays; the others go.
  std::erase_if(FControlesDansCellules, [](const std::unique_ptr<TControleParesseuxBase>& AControle) {
    return AControle->ClassType() != TControleParesseuxBase::StaticClassType() || AControle->PeutEtreLibere();
  });
  if (FContenu != nullptr) FContenu->SurLiberationControles(*this);
}

void TListeSelec::PreterControleCellule(std::unique_ptr<TControleParesseuxBase> AControle, uint16_t AParametre) {
  if (!AControle) return;
  AControle->Initialiser(*FGrille, AParametre, FDefilementEnCours);
  FControlesDansCellules.push_back(std::move(AControle));
}

void TListeSelec::InformerDefilementControle(TControleParesseuxBase& AControle) {
  AControle.SetDefilementEnCours(FDefilementEnCours);
}

void TListeSelec::ListeChoixResize() {
  if (!FControlesDansCellules.empty()) {
    FGrille->Invalidate();
    LibererControlesCellules();
  }
}

// ---------------------------------------------------------------------------
// HTML cells

void TListeSelec::ListeChoixHtmlBeforeBrowse(int32_t AColonneGrille, int32_t ALigneGrille, THtmlContent& ALien,
                                             bool& AExecuter) {
  if (FContenu == nullptr) return;
  FContenu->AvantNavigationHtml(*this, GetColonneContenu(AColonneGrille), GetLigneContenu(ALigneGrille), &ALien,
                                AExecuter);
}

void TListeSelec::ListeChoixHtmlNodeMouseUp(int32_t AColonneGrille, int32_t ALigneGrille,
                                            const std::vector<THtmlBlock*>& ABlocs,
                                            const std::vector<THtmlInLine*>& AInlines, TMouseButton AButton,
                                            TShiftState AShift, const TPoint& APoint) {
  // The innermost block under the mouse (the document lists its nodes outermost first).
  THtmlBlock* bloc = ABlocs.empty() ? nullptr : ABlocs.back();
  FBlocHtmlSelectionne = bloc;
  FVersionArbreBloc = bloc != nullptr && bloc->Document() != nullptr ? bloc->Document()->VersionArbre() : 0;
  FGrille->Invalidate();
  if (FContenu == nullptr) return;
  THtmlContent* noeud = !AInlines.empty() ? static_cast<THtmlContent*>(AInlines.back()) : bloc;
  FContenu->SurClicNoeudHtml(*this, GetColonneContenu(AColonneGrille), GetLigneContenu(ALigneGrille), noeud, AButton,
                             AShift, APoint);
}

THtmlBlock* TListeSelec::GetBlocHtml(const THtmlDocument* ADocument) const {
  if (ADocument == nullptr || FBlocHtmlSelectionne == nullptr || ADocument->VersionArbre() != FVersionArbreBloc)
    return nullptr;
  // The tree in which it was clicked, unchanged since: the block is still one of its nodes.
  const auto& noeuds = ADocument->FlatChildNodes();
  const auto trouve = std::find(noeuds.begin(), noeuds.end(), FBlocHtmlSelectionne);
  return trouve != noeuds.end() ? dynamic_cast<THtmlBlock*>(*trouve) : nullptr;
}

}  // namespace orv
