// Reading integer settings of the machine, such as the trace levels under
// "Software\Kerbel\Traces" (the value named after the tracer). Failures are kept in the object
// and the caller's default is answered.
#pragma once

#include <cstdint>

#include "platform/rtl/String.h"

namespace orv::VCLRegis {

class TRegistre {
public:
  // The key path under HKEY_LOCAL_MACHINE.
  String Racine;

  // AVue: 0 the default view, 1 the 32-bit view, 2 the 64-bit view (one store on Linux).
  int32_t LireEntier(StringView ANom, int32_t ADefaut, int AVue = 0);

  bool fWasError = false;
  String fErrorMessage;
};

}  // namespace orv::VCLRegis
