// Booleans as text, as the classic run-time writes and reads them: "-1" and
// "0" (or True and False), and a reading that accepts any number (non-zero
// is true) or the words True and False in any case. Settings files written
// by earlier versions of the console hold these forms.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// "-1" / "0", or "True" / "False" with AUtiliserNoms.
String BoolToStr(bool AValeur, bool AUtiliserNoms = false);
bool TryStrToBool(StringView ATexte, bool& AValeur);
// Raises EConvertError naming the text.
bool StrToBool(StringView ATexte);

}  // namespace orv
