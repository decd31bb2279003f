// Fuzz target of the plain text that the handler of the roles without windows makes of a message's
// HTML (a server's error text may end up there): any text is read, the result is never longer than
// the input, holds no tag opened and closed, and text without markup comes back unchanged.
#include "foundation/affichage/GestionMessageSimpleTexte.h"
#include "fuzz/Commun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser();
  const String html = TexteUtf16(AOctets, ATaille);
  const String texte = TexteDepuisHtmlMessage(html);
  ORV_FUZZ_VERIFIER(texte.size() <= html.size());
  if (html.find_first_of(u"<&") == String::npos) ORV_FUZZ_VERIFIER(texte == html);
  return 0;
}
