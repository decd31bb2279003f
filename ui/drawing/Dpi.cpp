/*
 * Finds the resolution the windows use and scales lengths to it.
 */
#include "ui/drawing/Dpi.h"

#include "platform/vcl/Forms.h"

namespace orv {

int32_t DPICourant() {
  const TApplication* application = Application();
  if (application && application->MainForm()) return application->MainForm()->PixelsPerInch();
  return Screen().PixelsPerInch();
}

int32_t AdapterAuDPIEcran(int32_t ALongueur) { return EchelleDPI(ALongueur, DPICourant()); }

int32_t EchelleDPI(int32_t ALongueur, int32_t ADpi) {
  // The product is formed in 64 bits so it cannot overflow; 5 at 120 gives 600 / 96 = 6.
  return static_cast<int32_t>(int64_t{ALongueur} * ADpi / kPixelsParPouceEcran);
}

}  // namespace orv
