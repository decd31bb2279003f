/*
 * Filters addresses by scheme, host and characters before handing them to the desktop opener, so
 * that a refused one raises an exception and starts no process.
 */
#include "ui/controls/ActionAssistance.h"

#include "foundation/properties/OptionsLibrairies.h"
#include "platform/rtl/Format.h"
#include "system/windows/ProcessusExternes.h"

namespace orv {

namespace {

// Whether ATexte starts with APrefixe, ASCII letters compared without case.
bool CommencePar(StringView ATexte, StringView APrefixe) {
  // Only ATexte is lowered, so APrefixe must be given in lower case.
  if (ATexte.size() < APrefixe.size()) return false;
  for (size_t i = 0; i < APrefixe.size(); ++i) {
    char16_t c = ATexte[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != APrefixe[i]) return false;
  }
  return true;
}

}  // namespace

bool AdresseAssistanceOuvrable(StringView AUrl) {
  size_t debutHote = 0;
  if (CommencePar(AUrl, u"https://"))
    debutHote = 8;
  else if (OptionsLibrairies().debug && CommencePar(AUrl, u"http://"))
    debutHote = 7;
  else
    return false;
  // A host: something before the path, the query or the fragment.
  if (debutHote >= AUrl.size() || AUrl[debutHote] == u'/' || AUrl[debutHote] == u'?' || AUrl[debutHote] == u'#')
    return false;
  // Refuses spaces, tabs, line breaks and other control characters anywhere in the address.
  for (const char16_t c : AUrl)
    if (c <= u' ' || c == 0x7F) return false;
  return true;
}

void OuvrirAdresseAssistance(StringView AUrl) {
  if (!AdresseAssistanceOuvrable(AUrl)) throw EAdresseAssistanceRefusee(Format(RS_AdresseAssistanceRefusee, {AUrl}));
  LancerProcessusExterne(AUrl, u"", u"", u"open", false, AffichageFenetreNormale, true);
}

}  // namespace orv
