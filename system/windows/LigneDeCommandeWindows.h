// Command lines written as one text, the way the console's callers and the switches of its first
// start give them: cut into arguments, and arguments joined back, by the Windows rules (blanks
// separate arguments, double quotes group them, backslashes escape a double quote), so that a text
// meant for the original platform reaches a program as the same arguments.
#pragma once

#include <vector>

#include "platform/rtl/String.h"

namespace orv {

// The arguments of a command line (no program name in front): spaces and tabs separate them; a
// double quote opens or closes a quoted part, in which blanks belong to the argument; inside a
// quoted part two double quotes give one; 2n backslashes before a double quote give n and the
// quote acts, 2n+1 give n and a literal double quote; other backslashes are kept. "" alone is an
// empty argument.
std::vector<String> DecouperLigneDeCommandeWindows(StringView ALigne);

// The argument written so that the cutting above gives it back whole: unchanged when it is not
// empty and holds no blank or double quote, else between double quotes with its double quotes and
// the backslashes before them (or before the closing quote) escaped.
String CiterArgumentWindows(StringView AArgument);

}  // namespace orv
