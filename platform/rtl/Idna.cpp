#include "platform/rtl/Idna.h"

#include <idn2.h>

namespace orv {

bool EtiquetteIdnaEnAscii(StringView AEtiquette, String& AAscii) {
  bool ascii = true;
  for (char16_t c : AEtiquette)
    if (c > 127) ascii = false;
  if (ascii) {
    AAscii = String(AEtiquette);
    return true;
  }
  if (AEtiquette.find(u'.') != StringView::npos) return false;
  const std::string utf8 = UTF8Encode(AEtiquette);
  if (utf8.find('\0') != std::string::npos) return false;
  char* sortie = nullptr;
  const int code = idn2_to_ascii_8z(utf8.c_str(), &sortie, IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL);
  if (code != IDN2_OK || sortie == nullptr) {
    idn2_free(sortie);
    return false;
  }
  const std::string resultat(sortie);
  idn2_free(sortie);
  // The mapping may turn some characters into dots: such a text is not one label any more.
  if (resultat.empty() || resultat.find('.') != std::string::npos) return false;
  AAscii = UTF8ToString(resultat);
  return true;
}

}  // namespace orv
