// Whether printing can go ahead at all, told to the user in French when it cannot: no printer, no
// default printer, a printer that does not answer. The printer target asks it before it reads a
// printer's settings; the report options before they measure a printer's unprintable margins.
// The settings of the current printer come back as a job's record (TParametresImprimante): there
// is no printer-wide block to lock and unlock. GUI thread only.
#pragma once

#include "platform/vcl/Printers.h"

namespace orv {

class TUtilitaireGestionImprimante {
public:
  TUtilitaireGestionImprimante() = delete;

  // True when printing can go ahead; otherwise the user has been told why.
  static bool ImprimanteDisponible();
  // True when there are printers and the current printer number is valid; a number past the
  // list's end (a printer was removed) is first brought back to the default printer. Never
  // raises, shows nothing.
  static bool ImprimanteParDefautExiste();
  // The settings a job on the current printer starts from. A current number past the list's end
  // makes the first printer current and answers False; a printer that does not answer is told to
  // the user and answers False.
  static bool GetPrinterHandle(TParametresImprimante& AParametres);
};

}  // namespace orv
