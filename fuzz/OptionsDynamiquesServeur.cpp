// Fuzz target of a server's dynamic options, as the server sends them: the bytes as the exchanged
// XML, each "optionsdyn" element read into the server wrapper of its set. Whatever the server
// sends, reading fills the wrapper's own record or raises a property or conversion error or the error of a name given
// twice, and the console's own options never change.
#include "foundation/text/XMLUtils.h"
#include "fuzz/Commun.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Stream.h"
#include "shell/options/WrappersOptionsConsole.h"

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
  TOptionsWrapperCommunProduitsAS produits;
  TOptionsWrapperCommunProduitsFichiersInternetAS internet;
  TOptionsWrapperLibrairiesAS librairies;
  TOptionsWrapperDebugAS debug;
  TOptionsWrapper* wrappers[] = {&produits, &internet, &librairies, &debug};
  for (const Ref<IDOMNode>& noeud : document->selectNodes(u"/root/optionsdyn")) {
    const String nom = TXMLUtils::ValeurAttribut(noeud, u"nom");
    for (TOptionsWrapper* wrapper : wrappers) {
      if (wrapper->FNom != nom) continue;
      try {
        wrapper->LireXML(noeud);
      } catch (const EExceptionPropriete&) {
      } catch (const EConvertError&) {
      } catch (const EListError&) {  // a name given twice at one level
      }
    }
  }
  ORV_FUZZ_VERIFIER(librairies.FOptions != &OptionsLibrairies());
  ORV_FUZZ_VERIFIER(OptionsLibrairies().xi.SeuilSuppressionMultiple == 20 && !OptionsLibrairies().debug);
  ORV_FUZZ_VERIFIER(OptionsDebug().TimeoutResoluteurIntegre == 180);
  ORV_FUZZ_VERIFIER(OptionsCommunProduits().SMS.PortServeurTest == 443);
  ORV_FUZZ_VERIFIER(OptionsCommunProduitsFichiersInternet().DureeVieMaxPolling == 120);
  ORV_FUZZ_VERIFIER(librairies.FOptions->xi.decalagenumeros <= cDecalageFixe);
  return 0;
}
