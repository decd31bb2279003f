/*
 * Converts lengths between resolutions, either through the process-wide DPICourant or, for
 * TypeTailleCibleDPI, through the form that holds the control. The target size keeps each length
 * as it was given, beside the resolution of that moment, and converts only on reading, so repeated
 * changes of resolution add up no rounding.
 */
#include "ui/skin/Dpi.h"

#include "platform/vcl/Canvas.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "ui/drawing/Polices.h"

namespace orv {

bool MiseALEchelleActive() { return DPICourant() > kPixelsParPouceEcran; }

int32_t AdapterALaPolice(int32_t ALongueur) {
  if (!MiseALEchelleActive()) return ALongueur;
  TBitmap mesure;
  mesure.SetSize(1, 1);
  TCanvas& canvas = mesure.Canvas();
  InitialiserPoliceStandard(&canvas.Font());
  // The size in points is read before the resolution changes and set again after it, so that the
  // font's pixel height is computed anew for DPICourant.
  const int taille = canvas.Font().Size();
  canvas.Font().SetPixelsPerInch(DPICourant());
  canvas.Font().SetSize(taille);
  // Multiplied in 64 bits, then truncated: a length of 100 with a "0" 21 pixels high gives 2100 /
  // 14 = 150.
  return static_cast<int32_t>(int64_t{ALongueur} * canvas.TextHeight(u"0") / 14);
}

int32_t HauteurControleStandard() { return AdapterAuDPIEcran(20); }

int32_t HauteurCocheMenu() { return GetSystemMetricsForDpi(SM_CYMENUCHECK, DPICourant()); }

namespace {

// The resolution of a control: its form's, the screen's outside a form.
int32_t DpiDe(const TControl* AControle) {
  const TControl* c = AControle;
  while (c && c->Parent()) c = c->Parent();
  if (const auto* forme = dynamic_cast<const TCustomForm*>(c)) return forme->PixelsPerInch();
  return Screen().PixelsPerInch();
}

bool EnConception(const TControl* AControle) { return AControle && AControle->ComponentState().Contient(csDesigning); }

}  // namespace

// DPIHauteur copies DPILargeur, which must therefore stay declared before it.
TypeTailleCibleDPI::TypeTailleCibleDPI(const TControl* AControle)
    : Controle(AControle), DPILargeur(DpiDe(AControle)), DPIHauteur(DPILargeur) {}

int32_t TypeTailleCibleDPI::DpiControle() const { return EnConception(Controle) ? 0 : DpiDe(Controle); }

void TypeTailleCibleDPI::SetLargeur(int32_t AValeur) {
  Largeur = AValeur;
  DPILargeur = DpiControle();
}

void TypeTailleCibleDPI::SetHauteur(int32_t AValeur) {
  Hauteur = AValeur;
  DPIHauteur = DpiControle();
}

int32_t TypeTailleCibleDPI::Lire(int32_t ALongueur, int32_t ADpi) const {
  // A length kept at design time (no resolution) is read as it was set.
  if (EnConception(Controle) || ADpi == 0) return ALongueur;
  // A width of 20 set at 96 reads 144 * 20 / 96 = 30 on a form at 144.
  return static_cast<int32_t>(int64_t{DpiDe(Controle)} * ALongueur / ADpi);
}

int32_t TypeTailleCibleDPI::GetLargeur() const { return Lire(Largeur, DPILargeur); }
int32_t TypeTailleCibleDPI::GetHauteur() const { return Lire(Hauteur, DPIHauteur); }

}  // namespace orv
