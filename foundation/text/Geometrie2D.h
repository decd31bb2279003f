// Points, vectors and lines of the plane, used when graphic objects are drawn
// (where a slanted edge crosses a given height).
#pragma once

#include <array>
#include <cstddef>

namespace orv {

// A point or a vector: coordinates by position, 0 for x and 1 for y.
class TPoint2D {
public:
  TPoint2D() = default;
  TPoint2D(double AX, double AY) : FCoord{AX, AY} {}

  void Assign(const TPoint2D& APoint) { FCoord = APoint.FCoord; }
  // Self minus APoint.
  TPoint2D Moins(const TPoint2D& APoint) const;
  void SetNull() { FCoord = {0.0, 0.0}; }
  // Both coordinates exactly 0.
  bool EstVecteurNul() const;

  double Coord(int AIndex) const { return FCoord[static_cast<size_t>(AIndex)]; }
  void SetCoord(int AIndex, double AValeur) { FCoord[static_cast<size_t>(AIndex)] = AValeur; }
  double X() const { return FCoord[0]; }
  double Y() const { return FCoord[1]; }

private:
  std::array<double, 2> FCoord{0.0, 0.0};
};

// The line FPoint + t x FVecteur.
class TDroite2D {
public:
  TDroite2D() = default;

  void ConstructFrom2Point(const TPoint2D& AP1, const TPoint2D& AP2);
  // AA x X + AB x Y + AC = 0; false (and three zeros) for a null vector.
  bool GetEquationForme(double& AA, double& AB, double& AC) const;
  // False for a null vector or a horizontal line.
  bool CalcXFromY(double AY, double& AX) const;

  const TPoint2D& Vecteur() const { return FVecteur; }
  const TPoint2D& Point() const { return FPoint; }
  // Copy the coordinates of the argument; a null pointer changes nothing.
  void SetVecteur(const TPoint2D* AVecteur);
  void SetPoint(const TPoint2D* APoint);

private:
  TPoint2D FVecteur;
  TPoint2D FPoint;
};

}  // namespace orv
