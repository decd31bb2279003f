#include "ui/drawing/Dpi.h"

#include "platform/vcl/Canvas.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "ui/drawing/Polices.h"

namespace orv {

int32_t DPICourant() { return Screen().PixelsPerInch(); }

int32_t AdapterAuDPIEcran(int32_t ALongueur) { return EchelleDPI(ALongueur, DPICourant()); }

int32_t EchelleDPI(int32_t ALongueur, int32_t ADpi) {
  return static_cast<int32_t>(int64_t{ALongueur} * ADpi / kPixelsParPouceEcran);
}

bool MiseALEchelleActive() { return DPICourant() > kPixelsParPouceEcran; }

int32_t AdapterALaPolice(int32_t ALongueur) {
  if (!MiseALEchelleActive()) return ALongueur;
  TBitmap mesure;
  mesure.SetSize(1, 1);
  TCanvas& canvas = mesure.Canvas();
  InitialiserPoliceStandard(&canvas.Font());
  const int taille = canvas.Font().Size();
  canvas.Font().SetPixelsPerInch(DPICourant());
  canvas.Font().SetSize(taille);
  return static_cast<int32_t>(int64_t{ALongueur} * canvas.TextHeight(u"0") / 14);
}

}  // namespace orv
