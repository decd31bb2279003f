/*
 * Keeps the drawn controls in the order they were added, which settles both the drawing order and
 * the index the host passes back. A paint goes in two steps: PreparerDessin places and hides every
 * control, then DessinerVisibles draws those made visible in between. FDessinEnCours is up from
 * one to the other, so redrawings in that span do not show the buffer themselves. ControleEn turns
 * a point into an index for the mouse, hover, click and hint methods.
 */
#include "ui/controls/ListeControlesDessines.h"

namespace orv {

TListeControlesDessines::TListeControlesDessines(TKBDoubleBufferedCtrl& AHote) : FHote(AHote) {
  FHote.SetControlesHeberges(this);
}

TListeControlesDessines::~TListeControlesDessines() {
  // Detached first, so that the host is not left pointing at a list being emptied.
  FHote.SetControlesHeberges(nullptr);
  // Freed last first, as they were made.
  while (!FControles.empty()) FControles.pop_back();
}

void TListeControlesDessines::Ajouter(PtrControleDessine<TDrawControl> AControle) {
  // Null is dropped here because the loops below dereference each entry untested.
  if (!AControle) return;
  if (!AControle->FOnApresDessin)
    AControle->FOnApresDessin = [this](TDrawControl&) {
      if (!FDessinEnCours) FHote.MontrerBuffer();
    };
  FControles.push_back(std::move(AControle));
}

void TListeControlesDessines::PreparerDessin(TPoint AOrigine) {
  FDessinEnCours = true;
  for (const auto& c : FControles) {
    c->SetOrigine(AOrigine);
    c->SetVisible(false);
  }
}

void TListeControlesDessines::DessinerVisibles(TCanvas&, TSize ACharSize) {
  for (const auto& c : FControles)
    if (c->GetVisible()) c->DrawOn(false, ACharSize);
  // Lowered only after the last DrawOn. A PreparerDessin without this call would leave later
  // redrawings unshown.
  FDessinEnCours = false;
}

void TListeControlesDessines::DefinirOrigine(TPoint AOrigine) {
  for (const auto& c : FControles) c->SetOrigine(AOrigine);
}

// The lowest index wins where controls overlap. The -1 for no control must not be passed on: cast
// to size_t it is out of range and at() throws.
int TListeControlesDessines::ControleEn(int AX, int AY, bool AInclureInactifs) const {
  for (size_t i = 0; i < FControles.size(); ++i) {
    TDrawControl& c = *FControles[i];
    if ((AInclureInactifs || c.GetEnabled()) && c.Contient(TPoint{AX, AY})) return static_cast<int>(i);
  }
  return -1;
}

void TListeControlesDessines::MouseDown(int AIndex, TShiftState AShift, int AX, int AY) {
  Controle(AIndex).MouseDown(AShift, AX, AY);
}

void TListeControlesDessines::MouseMove(int AIndex, TShiftState AShift, int AX, int AY) {
  Controle(AIndex).MouseMove(AShift, AX, AY);
}

void TListeControlesDessines::DessinerSurvol(int AIndex, TSize ACharSize) { Controle(AIndex).DrawOn(true, ACharSize); }

void TListeControlesDessines::Click(int AIndex) { Controle(AIndex).Click(); }

String TListeControlesDessines::Hint(int AIndex, int AX, int AY) const {
  // Controle is not const, hence the direct at(), with the same range check.
  return FControles.at(static_cast<size_t>(AIndex))->HintAt(AX, AY);
}

}  // namespace orv
