// Fuzz target of the XML files of property trees (parameter files, print
// options, import formats): the document's root element is read as a tree,
// which is written under a new document; that text reads into the same tree
// and is written identical.
#include "foundation/properties/SauvegardeurXML.h"
#include "fuzz/Commun.h"

namespace orv::fuzz {
namespace {

String Ecrire(const TProprietes& AProps) {
  Ref<IDOMDocument> document = NouveauDocumentDOM();
  Ref<IDOMElement> racine = document->createElement(u"Racine");
  document->appendChild(racine);
  TSauvegardeurXML::EcrireXML(&AProps, racine);
  return document->xml();
}

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser();
  TProprietes lues;
  try {
    Ref<IDOMDocument> document = NouveauDocumentDOM();
    TBytesStream entree(Octets(AOctets, ATaille));
    if (!document->loadFromStream(entree) || !document->documentElement()) return 0;
    TSauvegardeurXML::LireXML(lues, document->documentElement());
  } catch (const std::exception&) {
    return 0;
  }
  const String ecrit = Ecrire(lues);
  Ref<IDOMDocument> relu = NouveauDocumentDOM();
  ORV_FUZZ_VERIFIER(relu->loadxml(ecrit));
  TProprietes relues;
  TSauvegardeurXML::LireXML(relues, relu->documentElement());
  ORV_FUZZ_VERIFIER(Ecrire(relues) == ecrit);
  return 0;
}
