// What every cell renderer of the grid shares: the trace of its name while
// it runs (kept by the grid when its paint spy is on), and the empty
// rectangle it answers when it drew nothing.
#pragma once

#include "lists/grid/KerbelListe.h"

namespace orv {

class TTraceRendu {
public:
  TTraceRendu(TKerbelListe& AListe, const char16_t* ANom) : FListe(AListe) { FListe.DebutTraceDessin(ANom); }
  ~TTraceRendu() { FListe.FinTraceDessin(); }
  TTraceRendu(const TTraceRendu&) = delete;
  TTraceRendu& operator=(const TTraceRendu&) = delete;

private:
  TKerbelListe& FListe;
};

// Nothing drawn: the empty rectangle at the cell's left edge.
constexpr TRect RectVideGauche(const TRect& ARect) { return TRect{ARect.Left, ARect.Top, ARect.Left, ARect.Bottom}; }

}  // namespace orv
