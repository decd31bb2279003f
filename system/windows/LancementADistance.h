// Whether the console runs from a network drive, and how it was first started there. An
// installer's launcher may copy the executable from the network drive to a local folder and start
// the copy with the switches "CopieLocale" and "ExeOriginal <path on the network drive>"; the
// console reads them (and "DebugSimulerDistant", which makes a local start look remote) to know
// where it came from and to rebuild the command line of that first start.
#pragma once

#include "foundation/object/ClasseFinalisable.h"
#include "platform/rtl/InstanceGlobale.h"
#include "platform/rtl/String.h"

namespace orv {

// The state, read once from the command line and the executable's drive.
class TLancementADistance {
public:
  TLancementADistance();

  bool FEstLanceSurDisqueDistant;
  bool FEstInitialementLanceSurDisqueDistant;
  String FExeOriginalDistant;
};

class TSingletonLancementADistance : public TClasseFinalisable {
public:
  // The program runs from a drive that is not a local disk (or "DebugSimulerDistant" is given).
  static bool EstLanceSurDisqueDistant();
  // The switch "CopieLocale" is given: this is a local copy of a program on a network drive.
  static bool EstInitialementLanceSurDisqueDistant();
  // The value of the switch "ExeOriginal": the program's path on the network drive.
  static String ExeOriginalDistant();
  // The command line of the first start: the original executable, then every argument but the
  // switch "CopieLocale" and the switches "ExeOriginal" and "Contexte" with their values, each
  // followed by a blank. The executable and each argument are quoted by the Windows rules where
  // they hold a blank or a double quote, so that the line gives back the same arguments.
  static String LigneDeCommandeOriginale();

  // Frees the state: the next use reads it again.
  static void Finaliser();

private:
  static const TLancementADistance& Etat();
  static inline TInstanceGlobale<TLancementADistance> FInstance;
};

}  // namespace orv
