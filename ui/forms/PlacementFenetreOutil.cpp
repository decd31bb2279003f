/*
 * Chooses between the two placements by the rectangle's size alone: a rectangle whose width and
 * height are both zero counts as nothing kept, even when its corner is not at the origin.
 */
#include "ui/forms/PlacementFenetreOutil.h"

#include "ui/drawing/Dpi.h"
#include "ui/forms/KBForm.h"

namespace orv {

namespace {

constexpr int kLargeurFenetreOutil = 800;
constexpr int kHauteurFenetreOutil = 600;

}  // namespace

void PlacerFenetreOutil(const TRect& ARect, TKBCustomForm& AFiche) {
  if (ARect.Width() != 0 || ARect.Height() != 0) {
    AFiche.SetBounds(0, 0, ARect.Width(), ARect.Height());
    AFiche.PlacerEn(TPoint{ARect.Left, ARect.Top});
    return;
  }
  AFiche.SetPosition(poMainFormCenter);
  AFiche.SetWidth(AdapterAuDPIEcran(kLargeurFenetreOutil));
  AFiche.SetHeight(AdapterAuDPIEcran(kHauteurFenetreOutil));
}

}  // namespace orv
