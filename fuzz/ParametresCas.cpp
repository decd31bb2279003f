// CAS records read from outside: the children of a host's XML element, or the XML text that a peer
// sends inside a serialised CAS set. Whatever the bytes, reading either stops with an exception or
// gives a record whose written text reads back to a record written the same way. The first rewrite
// may lose what the text form cannot keep (a value of blanks only, an empty value, an empty
// attribute name, which reads as its default); from then on the round trip is exact.
#include <cstddef>
#include <cstdint>

#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/text/XMLUtils.h"
#include "fuzz/Commun.h"
#include "fuzz/DelegationFuzz.h"
#include "platform/rtl/Stream.h"
#include "users/DeclarerClassesUtilisateurs.h"
#include "users/delegation/ParametresDelegationCas.h"

namespace orv::fuzz {
namespace {

String Ecrire(const TypeParamAuthCas& AParam) {
  Ref<IDOMDocument> document = TXMLUtils::NouveauDocumentAvecRacine(u"Cas");
  EcrireParamAuthCas(AParam, document->documentElement());
  return TXMLUtils::DocumentEnChaine(document, false);
}

TypeParamAuthCas Relire(StringView AXml) {
  TypeParamAuthCas param;
  InitialiserParamAuthCas(param);
  Ref<IDOMDocument> document = TLectureXmlDelegation::ChargerTexte(AXml);
  ORV_FUZZ_VERIFIER(document->documentElement());
  LireParamAuthCas(param, document->documentElement());
  return param;
}

void VerifierXml(const uint8_t* AOctets, size_t ATaille) {
  TypeParamAuthCas lu;
  InitialiserParamAuthCas(lu);
  std::vector<String> journal;
  try {
    Ref<IDOMDocument> document = TLectureXmlDelegation::ChargerTexte(TexteUtf16(AOctets, ATaille));
    if (!document->documentElement()) return;
    LireParamAuthCas(lu, document->documentElement(), &journal);
  } catch (const Exception&) {
    return;
  }
  const String second = Ecrire(Relire(Ecrire(lu)));
  ORV_FUZZ_VERIFIER(Ecrire(Relire(second)) == second);
}

void VerifierSerialise(const uint8_t* AOctets, size_t ATaille) {
  Ref<TParametresDelegationCas> lu = Creer<TParametresDelegationCas>(true);
  if (!DeserialiserDelegation(Octets(AOctets, ATaille), *lu)) return;
  Ref<TParametresDelegationCas> second = Creer<TParametresDelegationCas>(true);
  ORV_FUZZ_VERIFIER(DeserialiserDelegation(SerialiserDelegation(*lu), *second));
  const TBytes ecrit = SerialiserDelegation(*second);
  Ref<TParametresDelegationCas> troisieme = Creer<TParametresDelegationCas>(true);
  ORV_FUZZ_VERIFIER(DeserialiserDelegation(ecrit, *troisieme));
  ORV_FUZZ_VERIFIER(SerialiserDelegation(*troisieme) == ecrit);
  ORV_FUZZ_VERIFIER(troisieme->GetParamAuthCas() == second->GetParamAuthCas());
}

}  // namespace
}  // namespace orv::fuzz

// The first byte chooses: odd, a serialised CAS set; even, an XML element holding a record.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  orv::fuzz::Initialiser(&orv::DeclarerClassesUtilisateurs);
  if (ATaille == 0) return 0;
  if (AOctets[0] & 1)
    orv::fuzz::VerifierSerialise(AOctets + 1, ATaille - 1);
  else
    orv::fuzz::VerifierXml(AOctets + 1, ATaille - 1);
  return 0;
}
