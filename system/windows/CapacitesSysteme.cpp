#include "system/windows/CapacitesSysteme.h"

namespace orv {

void DetecterCapacitesSysteme() {
  TypeRestrictionsApiWindows& r = RestrictionsApiWindows();
  if (r.Definies) return;
  r.Definies = true;
  // Every facility the console uses has its Linux counterpart (our own URL escaping, languages
  // from the environment, OpenSSL for hashes, ciphers, TLS 1.3, SNI, PFX and elliptic curves,
  // Qt for drawing and themes), so the older paths stay off, except for two facilities that do
  // not exist here at all:
  // - no console is allocated for a program (a Linux process has its terminal or none);
  r.ServicesSansConsole = true;
  // - no DPAPI master key, hence no domain controller to ask.
  r.SansMasterkeyDPAPI = true;
}

}  // namespace orv
