// The drawn controls of a double-buffered control: the list owns them,
// installs itself as the host's hosted controls, hides them before the host
// draws and draws the visible ones after, and hands the press, the moves, the
// release and the hint to the control under the pointer. A control redrawn
// outside the host's drawing (a press, a new caption) is shown at once.
// GUI thread only.
#pragma once

#include <vector>

#include "platform/vcl/Controls.h"
#include "ui/controls/KBDrawControls.h"
#include "ui/drawing/KBDoubleBufferedCtrl.h"

namespace orv {

class TListeControlesDessines : public TControlesHeberges {
public:
  // Installs itself on AHote, which must outlive it.
  explicit TListeControlesDessines(TKBDoubleBufferedCtrl& AHote);
  ~TListeControlesDessines() override;
  TListeControlesDessines(const TListeControlesDessines&) = delete;
  TListeControlesDessines& operator=(const TListeControlesDessines&) = delete;

  // A new control of class T on the host's buffer and window canvases, kept
  // by the list.
  template <class T>
  T& Creer(bool ADirect = false, TCursor ACurseur = crDefault) {
    PtrControleDessine<T> controle =
        CreerControleDessine<T>(&FHote, &FHote.Buffer().Canvas(), &FHote.CanvasFenetre(), ADirect, ACurseur);
    T& r = *controle;
    Ajouter(PtrControleDessine<TDrawControl>(controle.release()));
    return r;
  }
  // Kept by the list; unless the control has its own, its redrawings are
  // shown on the host at once.
  void Ajouter(PtrControleDessine<TDrawControl> AControle);
  TDrawControl& Controle(int AIndex) { return *FControles.at(static_cast<size_t>(AIndex)); }

  int Nombre() const override { return static_cast<int>(FControles.size()); }
  void PreparerDessin(TPoint AOrigine) override;
  void DessinerVisibles(TCanvas& ACanvas, TSize ACharSize) override;
  void DefinirOrigine(TPoint AOrigine) override;
  // The first visible control (enabled unless AInclureInactifs) under the point.
  int ControleEn(int AX, int AY, bool AInclureInactifs) const override;
  void MouseDown(int AIndex, TShiftState AShift, int AX, int AY) override;
  void MouseMove(int AIndex, TShiftState AShift, int AX, int AY) override;
  void DessinerSurvol(int AIndex, TSize ACharSize) override;
  void Click(int AIndex) override;
  String Hint(int AIndex, int AX, int AY) const override;

private:
  TKBDoubleBufferedCtrl& FHote;
  std::vector<PtrControleDessine<TDrawControl>> FControles;
  // Between the host's preparation and its drawing of the controls: the
  // host's own paint shows the redrawings.
  bool FDessinEnCours = false;
};

}  // namespace orv
