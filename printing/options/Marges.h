// Margins and gutters of printouts: four values in one unit (centimetres, inches or pixels) turned
// into device pixels at the resolution of the printing of the moment. Positions: 0 left or
// horizontal, 1 top or vertical, 2 right, 3 bottom. Pixels round halves up (2.5 gives 3, -2.5
// gives -2), unlike the converter.
#pragma once

#include <array>

#include "printing/dessin/ConvertisseurUnitesImp.h"

namespace orv {

class TMargesBase {
public:
  TypeUniteImp Unite() const { return FUnite; }
  void SetUnite(TypeUniteImp AUnite) { FUnite = AUnite; }
  double Valeur(int ARang) const { return FVals[static_cast<size_t>(ARang)]; }
  void SetValeur(int ARang, double AValeur) { FVals[static_cast<size_t>(ARang)] = AValeur; }
  // The value in device pixels; 0 for a unit without conversion.
  int32_t GetValeurEnPixels(int ARang) const;
  void Assign(const TMargesBase& ASource) {
    FVals = ASource.FVals;
    FUnite = ASource.FUnite;
  }
  friend bool operator==(const TMargesBase&, const TMargesBase&) = default;

protected:
  std::array<double, 4> FVals{};
  TypeUniteImp FUnite = impCentimetre;
};

class TMargeVerticale : public TMargesBase {
public:
  double Vertical() const { return FVals[1]; }
  void SetVertical(double AValeur) { FVals[1] = AValeur; }
  int32_t VerticalEnPixels() const { return GetValeurEnPixels(1); }
};

class TGouttieres : public TMargesBase {
public:
  double Horizontal() const { return FVals[0]; }
  void SetHorizontal(double AValeur) { FVals[0] = AValeur; }
  double Vertical() const { return FVals[1]; }
  void SetVertical(double AValeur) { FVals[1] = AValeur; }
  int32_t HorizontalEnPixels() const { return GetValeurEnPixels(0); }
  int32_t VerticalEnPixels() const { return GetValeurEnPixels(1); }
};

class TMarges : public TMargesBase {
public:
  double Gauche() const { return FVals[0]; }
  void SetGauche(double AValeur) { FVals[0] = AValeur; }
  double Haut() const { return FVals[1]; }
  void SetHaut(double AValeur) { FVals[1] = AValeur; }
  double Droite() const { return FVals[2]; }
  void SetDroite(double AValeur) { FVals[2] = AValeur; }
  double Bas() const { return FVals[3]; }
  void SetBas(double AValeur) { FVals[3] = AValeur; }
  int32_t GaucheEnPixels() const { return GetValeurEnPixels(0); }
  int32_t HautEnPixels() const { return GetValeurEnPixels(1); }
  int32_t DroiteEnPixels() const { return GetValeurEnPixels(2); }
  int32_t BasEnPixels() const { return GetValeurEnPixels(3); }
  // Writing a value in pixels turns all four into pixels.
  void SetGaucheEnPixels(int32_t AValeur) { SetEnPixels(0, AValeur); }
  void SetHautEnPixels(int32_t AValeur) { SetEnPixels(1, AValeur); }
  void SetDroiteEnPixels(int32_t AValeur) { SetEnPixels(2, AValeur); }
  void SetBasEnPixels(int32_t AValeur) { SetEnPixels(3, AValeur); }
  // Millimetres: centimetres x 10, inches / 0.3937007874015748 x 10, pixels (rounded) as printer
  // pixels turned into screen pixels then millimetres; 0 otherwise.
  double EnMillimetres(double AValeur, bool AEstHorizontale) const;
  double GetValeurEnMillimetres(int ARang) const {
    return EnMillimetres(FVals[static_cast<size_t>(ARang)], ARang % 2 == 0);
  }
  double GaucheEnMillimetres() const { return GetValeurEnMillimetres(0); }
  double HautEnMillimetres() const { return GetValeurEnMillimetres(1); }
  double DroiteEnMillimetres() const { return GetValeurEnMillimetres(2); }
  double BasEnMillimetres() const { return GetValeurEnMillimetres(3); }

private:
  void SetEnPixels(int ARang, int32_t AValeur);
};

class TMargesHautEtBas : public TMargesBase {
public:
  double Haut() const { return FVals[1]; }
  void SetHaut(double AValeur) { FVals[1] = AValeur; }
  double Bas() const { return FVals[3]; }
  void SetBas(double AValeur) { FVals[3] = AValeur; }
  int32_t HautEnPixels() const { return GetValeurEnPixels(1); }
  int32_t BasEnPixels() const { return GetValeurEnPixels(3); }
};

}  // namespace orv
