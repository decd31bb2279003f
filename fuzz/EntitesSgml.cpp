// Fuzz target of the character entities of markup texts (HTML mail, support
// requests, translation files): decoding a text's entities, looking an
// entity up by name, and the way back: a text escaped and made ASCII with
// entities decodes to the same text.
#include "foundation/text/EntiteHtml.h"
#include "foundation/text/FragmentSgml.h"
#include "fuzz/Commun.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Encodages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser();
  const TEntitesHtml& html = TEntitesHtmlParDefaut::GetEntites();
  const String texte = TexteUtf16(AOctets, ATaille);

  for (bool garderAscii : {false, true}) {
    try {
      DecoderEntitesSgml(texte, html, garderAscii);
    } catch (const Exception&) {
    }
  }
  Ref<IEntiteSgml> entite;
  if (html.TryChercherEntiteParNom(texte, entite)) {
    const String nommee = entite->FormeNommee();
    ORV_FUZZ_VERIFIER(nommee.size() > 2 && nommee.front() == u'&' && nommee.back() == u';');
    const Ref<IEntiteSgml> relue = html.ChercherEntiteParNom(StringView(nommee).substr(1, nommee.size() - 2));
    ORV_FUZZ_VERIFIER(relue->Caractere() == entite->Caractere());
    ORV_FUZZ_VERIFIER(DecoderEntitesSgml(entite->FormeNumerique(), html, false) == entite->Texte());
  }

  const String ascii =
      RemplacerCaracteresNonEncodablesParEntites(EchapperCaracteresHtml(texte, true), TEncoding::ASCII(), html);
  for (char16_t c : ascii) ORV_FUZZ_VERIFIER(c < 128);
  ORV_FUZZ_VERIFIER(DecoderEntitesSgml(ascii, html, false) == texte);
  SupprimerBalises(texte, true);
  return 0;
}
