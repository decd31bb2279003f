// The HTTP client configuration read from its parameter file, which any program of the machine may
// have written: reading either stops with an exception or gives a record that, written back and
// read again, writes the same element (lists, kind, TLS switch and credentials alike).
#include "system/proxyconfig/ConfigClientsHttp.h"
#include "foundation/text/XMLUtils.h"
#include "fuzz/Commun.h"
#include "platform/rtl/Stream.h"
#include "system/DeclarerClassesSysteme.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser(DeclarerClassesSysteme);
  Ref<IDOMDocument> document = NouveauDocumentDOM();
  TBytesStream entree(Octets(AOctets, ATaille));
  if (!document->loadFromStream(entree) || !document->documentElement()) return 0;
  TypeConfigClientsHttp config;
  try {
    config.LireXml(document->documentElement());
  } catch (const Exception&) {
    return 0;
  }
  const Ref<IDOMElement> premier = TXMLUtils::NouveauDocumentAvecRacine(u"ROOT")->documentElement();
  config.EcrireXml(premier);
  TypeConfigClientsHttp relue;
  relue.LireXml(premier);
  const Ref<IDOMElement> second = TXMLUtils::NouveauDocumentAvecRacine(u"ROOT")->documentElement();
  relue.EcrireXml(second);
  ORV_FUZZ_VERIFIER(premier->xml() == second->xml());
  ORV_FUZZ_VERIFIER(relue.FTabProxiesConnus == config.FTabProxiesConnus);
  return 0;
}
