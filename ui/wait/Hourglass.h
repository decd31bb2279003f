// The small circular progress dial the list shows over its grid while a long
// operation on its rows runs (the incremental search, the copy): a ring of
// ticks that fills clockwise from the top, a pictogram in the middle and the
// estimated remaining time under it. Drawn through the double-buffered host;
// repainted only when the dial moved by more than 4 degrees. GUI thread only.
#pragma once

#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/String.h"
#include "ui/drawing/KBDoubleBufferedCtrl.h"

namespace orv {

class THourglass : public TKBDoubleBufferedCtrl {
public:
  explicit THourglass(TComponent* AOwner);

  // Stores the values; repaints at once only when the range is not empty, the
  // dial is visible and the position moved by more than 1/90 of the range
  // since the last repaint.
  void DefinirProgression(TDateTime ADebut, double AMin, double AMax, double APosition);
  // The next run repaints from the start.
  void ReinitialiserRafraichissement() { FDernierePosition = 0; }

  // The remaining-time text at AMaintenant; empty while no time can be
  // estimated (empty range, position still at the minimum).
  String TexteRestant(TDateTime AMaintenant) const;
  // The start angles of the ticks drawn now (degrees, 270 at the top).
  std::vector<int> AnglesGraduations() const;
  // How many times the dial was drawn (for the tests).
  int NombreDessins() const { return FNombreDessins; }

protected:
  void DessinerContenu() override;
  void Dessiner(int AWidth, int AHeight);

private:
  TDateTime FDebut = 0;
  double FMin = 0;
  double FMax = 0;
  double FPosition = 0;
  double FDernierePosition = 0;
  int FNombreDessins = 0;
};

}  // namespace orv
