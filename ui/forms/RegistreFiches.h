// What the console remembers per user in its registry key: the values of
// the Session key and where some windows were (the print preview, the import
// windows, the parameter window), under
// "Software\Kerbel\<product>\<major.minor>\". The console builds the key at
// start-up (InitialiserRegistre); before that, and after the module's
// finalisation, nothing is written and nothing is read. GUI thread only.
#pragma once

#include <vector>

#include "foundation/properties/I_InformationApplication.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"

namespace orv {

class TKBCustomForm;
class TMonitor;

// A remembered window: its restored rectangle on the screen, whether it was
// maximised, and the monitor nearest to its top-left corner.
struct TypePlacementFenetre {
  TRect Rect;
  bool Maximisee = false;
  TMonitor* Moniteur = nullptr;
};

// Builds the application's key from its product name and short version,
// once; later calls change nothing.
void InitialiserRegistre(IInformationApplication& AInfoApplication);
// The module's end: forgets the key (registered as a finaliser by
// InitialiserRegistre).
void FinaliserRegistre();
// The application's key, ending with "\"; empty before InitialiserRegistre.
String RacineRegistre();

// A string under the key's "Session" sub-key.
void EcrireValeurSession(StringView ANom, StringView AValeur);
// Empty when it cannot be read.
String LireValeurSession(StringView ANom);

// Remembers the form's restored rectangle and whether it is maximised, under
// "Windows\<part 1>\<part 2>…", named after the form's class and ASuffixe
// (the print preview keeps one per page orientation).
void SauverPlacementFenetre(TKBCustomForm& AForme, const std::vector<String>& AParties, StringView ASuffixe);
// What SauverPlacementFenetre wrote for a class; false when nothing was, or
// the stored text is not a placement.
bool LirePlacementFenetre(StringView ANomClasse, const std::vector<String>& AParties, StringView ASuffixe,
                          TypePlacementFenetre& APlacement);

// Reads a stored placement text (outside input: the user's hive file may
// hold anything): exactly five fields separated by ";" — maximised (a number,
// non-zero for true, or True / False), then the integers Top, Left, Bottom,
// Right. False, the outputs unchanged, for anything else.
bool DecoderPlacementFenetre(StringView ATexte, TRect& ARect, bool& AMaximisee);

}  // namespace orv
