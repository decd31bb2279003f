// The colouring of e-mail address fields and cells: an ill-formed address, or one ill-formed part of
// several separated by ";", shows in red with a hint that says so. The e-mail settings, the users
// list's e-mail cells and every other address field of the console use it. GUI thread only.
#pragma once

#include "platform/rtl/Couleurs.h"
#include "platform/rtl/String.h"

namespace orv {

class TCustomEdit;
class TFont;

// The red of an ill-formed address.
inline constexpr TColor kCouleurAdresseMalFormee = 0x1E00DC;

class TUtilitaireAdresseEmail {
public:
  // Red when the address is not well formed (an empty one is not); otherwise, for an edit box, the
  // window-text colour. Whether it is well formed.
  static bool SetFontPourAdresseMail(StringView AAdresseMail, TFont& AFont, bool AEstPourEdition);
  // The same for several addresses separated by ";" (an empty text passes).
  static bool SetFontPourMultiAdressesMail(StringView AAdressesMail, TFont& AFont, bool AEstPourEdition);
  // For a list cell: the colour becomes red when one address is ill formed, and is left otherwise.
  static bool SetFontPourMultiAdressesMail(StringView AAdressesMail, TColor& AFontColor);
  // Puts the addresses in the edit box, coloured, with the hint that explains an ill-formed one.
  static void EditerDesAdresses(StringView AAdresseMail, TCustomEdit& AEdit);
};

}  // namespace orv
