// The one place where the console reads its command line: the start-up code
// picks the role of the process from it ("maj" selects update mode), the
// console reads the switches of a one-off remote server, and the translation,
// parameter-file and error-report code read their own switches.
// Switches are written "-Nom" or "/Nom", compared exactly; the argument "--"
// hides itself and everything after it.
#pragma once

#include <vector>

#include "foundation/object/ClasseFinalisable.h"
#include "platform/rtl/String.h"

namespace orv {

class TLigneDeCommande : public TClasseNonInstanciable {
public:
  // Parameters before the first "--" (all of them when there is none).
  static int32_t ParamCount();
  // Parameter N (0 is the program's path); empty above ParamCount.
  static String ParamStr(int32_t AN);
  static bool IemeParametreEst(int32_t AN, StringView ACommutateur);
  static bool ParametrePresent(StringView ACommutateur);
  // The parameter after the switch. False when the switch is absent (aValeur
  // untouched) or when that parameter is itself an option (aValeur set anyway).
  static bool ValeurParam(StringView ACommutateur, String& AValeur);
  static bool ParametreEstUneOption(StringView AParam);

  // The process's argument list is read from the system on first use; the
  // start-up code (and tests) may give it instead. Resets the cached count.
  static void DefinirArguments(std::vector<String> AArguments);
};

}  // namespace orv
