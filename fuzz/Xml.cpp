// Fuzz target of XML loading through the document model (host descriptions,
// error reports, parameter files, import formats), from bytes in any
// declared encoding. A document that loads is written as text, which loads
// into the same text and content; saved to a stream (in UTF-8), it loads
// into the same content.
#include "foundation/text/XmlDom.h"
#include "fuzz/Commun.h"
#include "platform/rtl/Format.h"

namespace orv::fuzz {
namespace {

// The content of a node, whatever the way its text escapes characters: kind,
// name and value of each node, attributes in document order, then children;
// the document's declaration left out.
void Contenu(IDOMNode& ANoeud, String& AContenu) {
  if (ANoeud.nodeType() == PROCESSING_INSTRUCTION_NODE && ANoeud.nodeName() == u"xml") return;
  AContenu += u"<" + IntToStr(ANoeud.nodeType()) + u" " + ANoeud.nodeName() + u"=" + ANoeud.nodeValue();
  if (ANoeud.nodeType() == ELEMENT_NODE)
    for (const Ref<IDOMNode>& attribut : ANoeud.selectNodes(u"@*"))
      AContenu += u" @" + attribut->nodeName() + u"=" + attribut->nodeValue();
  for (const Ref<IDOMNode>& enfant : ANoeud.childNodes()) Contenu(*enfant, AContenu);
  AContenu += u">";
}

String Contenu(IDOMDocument& ADocument) {
  String contenu;
  Contenu(ADocument, contenu);
  return contenu;
}

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser();
  Ref<IDOMDocument> document = NouveauDocumentDOM();
  TBytesStream entree(Octets(AOctets, ATaille));
  if (!document->loadFromStream(entree)) return 0;
  const String texte = document->xml();
  Ref<IDOMDocument> relu = NouveauDocumentDOM();
  ORV_FUZZ_VERIFIER(relu->loadxml(texte));
  ORV_FUZZ_VERIFIER(relu->xml() == texte);
  ORV_FUZZ_VERIFIER(Contenu(*relu) == Contenu(*document));

  TBytesStream sauve;
  document->saveToStream(sauve);
  sauve.SetPosition(0);
  Ref<IDOMDocument> recharge = NouveauDocumentDOM();
  ORV_FUZZ_VERIFIER(recharge->loadFromStream(sauve));
  ORV_FUZZ_VERIFIER(Contenu(*recharge) == Contenu(*document));
  try {
    document->selectNodes(u"//*[@nom]");
  } catch (const EDOMException&) {
  }
  return 0;
}
