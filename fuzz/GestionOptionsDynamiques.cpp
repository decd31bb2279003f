// Fuzz target of a server's dynamic options as the console loads them for the debugging tools: the
// bytes as the XML text the server's options service sends (UTF-8 on the wire), read by the
// console's loading into the server's four option sets (no editor, nothing sent back). Whatever the
// server sends, the reading fills the sets' own records or raises the damaged-document error, a
// property or conversion error or the error of a name given twice; the console's own options never
// change; and what was read, written by the sets and read again, writes the same text.
#include "administration/entites/GestionOptionsDynamiques.h"
#include "fuzz/Commun.h"
#include "platform/rtl/Exceptions.h"
#include "shell/options/ServiceASOptionsDynamiquesServeur.h"
#include "shell/options/WrappersOptionsConsole.h"

namespace orv::fuzz {
namespace {

std::vector<std::unique_ptr<TOptionsWrapper>> WrappersServeur() {
  std::vector<std::unique_ptr<TOptionsWrapper>> wrappers;
  wrappers.push_back(CreerPossede<TOptionsWrapperCommunProduitsAS>());
  wrappers.push_back(CreerPossede<TOptionsWrapperCommunProduitsFichiersInternetAS>());
  wrappers.push_back(CreerPossede<TOptionsWrapperLibrairiesAS>());
  wrappers.push_back(CreerPossede<TOptionsWrapperDebugAS>());
  return wrappers;
}

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  fuzz::Initialiser();
  TGestionOptionsDynamiques gestion(nullptr, fuzz::WrappersServeur());
  try {
    gestion.LireFluxXML(fuzz::TexteUtf16(AOctets, ATaille));
  } catch (const EExceptionPropriete&) {
    return 0;
  } catch (const EConvertError&) {
    return 0;
  } catch (const EListError&) {  // a name given twice at one level
    return 0;
  } catch (const Exception& e) {
    ORV_FUZZ_VERIFIER(e.Message().rfind(u"Document XML incorrect : ", 0) == 0);
    return 0;
  }
  ORV_FUZZ_VERIFIER(OptionsLibrairies().xi.SeuilSuppressionMultiple == 20 && !OptionsLibrairies().debug);
  ORV_FUZZ_VERIFIER(OptionsDebug().TimeoutResoluteurIntegre == 180);
  ORV_FUZZ_VERIFIER(OptionsCommunProduits().SMS.PortServeurTest == 443);
  ORV_FUZZ_VERIFIER(OptionsCommunProduitsFichiersInternet().DureeVieMaxPolling == 120);

  const String ecrit = ConstruireXMLOptionsDynamiques(gestion.Wrappers(), false);
  TGestionOptionsDynamiques relu(nullptr, fuzz::WrappersServeur());
  relu.LireFluxXML(ecrit);
  ORV_FUZZ_VERIFIER(ConstruireXMLOptionsDynamiques(relu.Wrappers(), false) == ecrit);
  return 0;
}
