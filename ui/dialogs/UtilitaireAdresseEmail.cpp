/*
 * Marks ill-formed addresses by colour, in a font or in a cell's colour value. The font versions
 * differ only in the check they run and share ColorerPolice for the result. EditerDesAdresses uses
 * the check for several addresses, so one address or a list can be given to it.
 */
#include "ui/dialogs/UtilitaireAdresseEmail.h"

#include "mail/OutilsAdresseMail.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Ressources.h"
#include "ui/dialogs/Chaines_AdresseEmail.h"

namespace orv {

namespace {

// For editing, the window-text colour undoes the red left by an earlier text; otherwise a
// well-formed address leaves the font as it was.
bool ColorerPolice(bool AValide, TFont& AFont, bool AEstPourEdition) {
  if (!AValide)
    AFont.SetColor(kCouleurAdresseMalFormee);
  else if (AEstPourEdition)
    AFont.SetColor(clWindowText);
  return AValide;
}

}  // namespace

bool TUtilitaireAdresseEmail::SetFontPourAdresseMail(StringView AAdresseMail, TFont& AFont, bool AEstPourEdition) {
  return ColorerPolice(TOutilsAdresseMail::EstCorrectementFormee(AAdresseMail), AFont, AEstPourEdition);
}

bool TUtilitaireAdresseEmail::SetFontPourMultiAdressesMail(StringView AAdressesMail, TFont& AFont,
                                                           bool AEstPourEdition) {
  return ColorerPolice(TOutilsAdresseMail::SontCorrectementFormees(AAdressesMail), AFont, AEstPourEdition);
}

bool TUtilitaireAdresseEmail::SetFontPourMultiAdressesMail(StringView AAdressesMail, TColor& AFontColor) {
  const bool valide = TOutilsAdresseMail::SontCorrectementFormees(AAdressesMail);
  if (!valide) AFontColor = kCouleurAdresseMalFormee;
  return valide;
}

void TUtilitaireAdresseEmail::EditerDesAdresses(StringView AAdresseMail, TCustomEdit& AEdit) {
  AEdit.SetParentShowHint(false);
  AEdit.SetShowHint(false);
  // Emptied first, so that a corrected address does not keep the message of the previous one.
  AEdit.SetHint(u"");
  AEdit.SetText(AAdresseMail);
  if (!SetFontPourMultiAdressesMail(AAdresseMail, AEdit.Font(), true)) {
    // A single ";" is enough to choose the message for several addresses.
    AEdit.SetHint(
        LoadResString(AAdresseMail.find(u';') != StringView::npos ? RS_AdressesMalFormees : RS_AdresseMalFormee));
    AEdit.SetShowHint(true);
  }
  AEdit.Invalidate();
}

}  // namespace orv
