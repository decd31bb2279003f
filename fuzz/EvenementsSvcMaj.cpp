// Fuzz target of a page of the update service's journal: whatever the bytes, every element that
// names a class is either refused (a conversion error, or an unknown name for anything that is not
// one of the journal's events) or read as one of those events, whose text is shown without error
// and which, written on a new element and read again, shows the same text and writes the same
// attributes.
#include "shell/miseajour/EvenementsSvcMaj.h"
#include "foundation/serialisation/Chaines_Serialisation.h"
#include "foundation/serialisation/SerialisationXml.h"
#include "fuzz/Commun.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Stream.h"
#include "shell/miseajour/ErreursSvcMaj.h"

namespace {

// The service's errors are declared too: they are in the registry a page could name.
void DeclarerClassesJournalSvcMaj() {
  orv::DeclarerErreursSvcMaj();
  orv::DeclarerEvenementsSvcMaj();
}

orv::String EcrireSurNouvelElement(orv::IEvenementJournal& AEvenement, orv::Ref<orv::IDOMElement>& AElement) {
  const orv::Ref<orv::IDOMDocument> document = orv::NouveauDocumentDOM();
  ORV_FUZZ_VERIFIER(document->loadxml(u"<EVENT/>"));
  AElement = document->documentElement();
  orv::TFSSerialisationXml::SerialiserDansXml(orv::Ref<orv::IDOMNode>(AElement), &AEvenement);
  return AElement->xml();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  fuzz::Initialiser(DeclarerClassesJournalSvcMaj);
  const Ref<IDOMDocument> document = NouveauDocumentDOM();
  TBytesStream flux(fuzz::Octets(AOctets, ATaille));
  try {
    if (!document->loadFromStream(flux)) return 0;
  } catch (const Exception&) {
    return 0;
  }
  if (!document->documentElement()) return 0;
  for (const Ref<IDOMNode>& element : document->selectNodes(u"//*[@metainfo]")) {
    Ref<IEvenementJournal> evenement;
    try {
      evenement = LireEvenementSvcMaj(element);
    } catch (const EConvertError&) {
      continue;
    } catch (const Exception& e) {
      ORV_FUZZ_VERIFIER(e.Message().starts_with(RS_MetaInfoInconnue));
      continue;
    }
    if (!evenement) continue;
    ORV_FUZZ_VERIFIER(EstClasseEvenementSvcMaj(dynamic_cast<TObject&>(*evenement).ClassType()));
    const String texte = evenement->GetTexte();
    Ref<IDOMElement> copie;
    const String ecrit = EcrireSurNouvelElement(*evenement, copie);
    const Ref<IEvenementJournal> relu = LireEvenementSvcMaj(Ref<IDOMNode>(copie));
    ORV_FUZZ_VERIFIER(relu && relu->GetTexte() == texte);
    Ref<IDOMElement> copieRelue;
    ORV_FUZZ_VERIFIER(EcrireSurNouvelElement(*relu, copieRelue) == ecrit);
  }
  return 0;
}
