/*
 * Holds a line as a point and a direction, and derives its equation to find where it crosses a
 * height.
 */
#include "foundation/text/Geometrie2D.h"

namespace orv {

TPoint2D TPoint2D::Moins(const TPoint2D& APoint) const {
  return TPoint2D(FCoord[0] - APoint.FCoord[0], FCoord[1] - APoint.FCoord[1]);
}

bool TPoint2D::EstVecteurNul() const { return FCoord[0] == 0.0 && FCoord[1] == 0.0; }

void TDroite2D::ConstructFrom2Point(const TPoint2D& AP1, const TPoint2D& AP2) {
  FVecteur = AP2.Moins(AP1);
  FPoint = AP1;
}

bool TDroite2D::GetEquationForme(double& AA, double& AB, double& AC) const {
  if (FVecteur.EstVecteurNul()) {
    AA = AB = AC = 0.0;
    return false;
  }
  AA = FVecteur.Y();
  AB = -FVecteur.X();
  // The line from (1, 0) to (3, 4) gives a = 4, b = -2 and c = -4.
  AC = FVecteur.X() * FPoint.Y() - FPoint.X() * FVecteur.Y();
  return true;
}

bool TDroite2D::CalcXFromY(double AY, double& AX) const {
  double a, b, c;
  // With a at zero, x is not determined by y. For the line above, y = 2 gives x = 2; AX is
  // untouched on failure.
  if (!GetEquationForme(a, b, c) || a == 0.0) return false;
  AX = -(b * AY + c) / a;
  return true;
}

void TDroite2D::SetVecteur(const TPoint2D* AVecteur) {
  if (AVecteur) FVecteur.Assign(*AVecteur);
}

void TDroite2D::SetPoint(const TPoint2D* APoint) {
  if (APoint) FPoint.Assign(*APoint);
}

}  // namespace orv
