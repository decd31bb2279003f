// Fuzz target of the update settings' element, read from the application parameter file that any
// program of the machine may have written. Whatever the file holds, reading either says there is
// no element, fails with a conversion error, or gives settings that, written under a new root and
// read again, are the same.
#include "fuzz/Commun.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Stream.h"
#include "shell/miseajour/ParamClientSvcMaj.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  fuzz::Initialiser();
  const Ref<IDOMDocument> document = NouveauDocumentDOM();
  TBytesStream flux(fuzz::Octets(AOctets, ATaille));
  try {
    if (!document->loadFromStream(flux)) return 0;
  } catch (const Exception&) {
    return 0;
  }
  const Ref<IDOMElement> racine = document->documentElement();
  if (!racine) return 0;
  TypeParamClientSvcMaj lu;
  lu.HeureMaj = 42;
  const TypeParamClientSvcMaj avant = lu;
  bool present = false;
  try {
    present = lu.DeserialiserDepuisXml(Ref<IDOMNode>(racine));
  } catch (const EConvertError&) {
    ORV_FUZZ_VERIFIER(lu == avant);
    return 0;
  } catch (const EDOMException&) {
    ORV_FUZZ_VERIFIER(lu == avant);
    return 0;
  }
  if (!present) {
    ORV_FUZZ_VERIFIER(lu == avant);
    return 0;
  }
  const Ref<IDOMDocument> copie = NouveauDocumentDOM();
  ORV_FUZZ_VERIFIER(copie->loadxml(u"<ROOT/>"));
  lu.SerialiserDansXml(Ref<IDOMNode>(copie->documentElement()));
  TypeParamClientSvcMaj relu;
  ORV_FUZZ_VERIFIER(relu.DeserialiserDepuisXml(Ref<IDOMNode>(copie->documentElement())));
  ORV_FUZZ_VERIFIER(relu == lu);
  return 0;
}
