// The platform's small input box: a caption, a prompt, one edit and the "OK"
// and "Annuler" buttons, run modally (the custom dictionaries editor asks
// for a word with it). Enter answers OK, Escape cancels. GUI thread only.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr char16_t RS_BoutonOK[] = u"OK";
inline constexpr char16_t RS_BoutonAnnuler[] = u"Annuler";

// Shows the box with AValeur in the edit, all of it selected; true on OK,
// AValeur then holding the edited text; false on cancel (or the box closed),
// AValeur unchanged.
bool InputQuery(StringView ATitre, StringView AInvite, String& AValeur);

}  // namespace orv
