// Delegation parameter sets read from outside: an XML element of a host's file (any format
// version) or the serialised form sent by a peer. Whatever the bytes, reading either stops with an
// exception or gives a set that, written and read again, writes the same element or the same bytes;
// what is written is always well-formed XML.
#include <cstddef>
#include <cstdint>

#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/text/XMLUtils.h"
#include "fuzz/Commun.h"
#include "fuzz/DelegationFuzz.h"
#include "platform/rtl/Stream.h"
#include "users/DeclarerClassesUtilisateurs.h"
#include "users/delegation/ParametresDelegationAuthentification.h"

namespace orv::fuzz {
namespace {

Ref<TParametresDelegationAuthentification> Nouveau() { return Creer<TParametresDelegationAuthentification>(true); }

String Ecrire(TParametresDelegationAuthentification& AParametres) {
  Ref<IDOMDocument> document = TXMLUtils::NouveauDocumentAvecRacine(u"Parametres");
  AParametres.EcrireXML(document->documentElement(), true);
  return document->documentElement()->xml();
}

void VerifierXml(const uint8_t* AOctets, size_t ATaille, int32_t AVersion) {
  Ref<TParametresDelegationAuthentification> lu = Nouveau();
  try {
    Ref<IDOMDocument> document = TLectureXmlDelegation::ChargerTexte(TexteUtf16(AOctets, ATaille));
    if (!document->documentElement()) return;
    lu->LireXML(document->documentElement(), AVersion);
  } catch (const Exception&) {
    return;
  }
  const String premier = Ecrire(*lu);
  Ref<IDOMDocument> relu = TLectureXmlDelegation::ChargerTexte(premier);
  ORV_FUZZ_VERIFIER(relu->documentElement());
  Ref<TParametresDelegationAuthentification> second = Nouveau();
  second->LireXML(relu->documentElement(), 3);
  ORV_FUZZ_VERIFIER(second->GetProtocole() == lu->GetProtocole());
  ORV_FUZZ_VERIFIER(second->GetId() == lu->GetId());
  ORV_FUZZ_VERIFIER(second->GetIdSourceIdentifiant() == lu->GetIdSourceIdentifiant());
  ORV_FUZZ_VERIFIER(second->GetActif() == lu->GetActif());
  ORV_FUZZ_VERIFIER(second->GetModes() == lu->GetModes());
}

void VerifierSerialise(const uint8_t* AOctets, size_t ATaille) {
  Ref<TParametresDelegationAuthentification> lu = Nouveau();
  if (!DeserialiserDelegation(Octets(AOctets, ATaille), *lu)) return;
  const TBytes premier = SerialiserDelegation(*lu);
  Ref<TParametresDelegationAuthentification> second = Nouveau();
  ORV_FUZZ_VERIFIER(DeserialiserDelegation(premier, *second));
  ORV_FUZZ_VERIFIER(SerialiserDelegation(*second) == premier);
  ORV_FUZZ_VERIFIER(second->GetEntityIdForce() == lu->GetEntityIdForce());
}

}  // namespace
}  // namespace orv::fuzz

// The first byte chooses: odd, the serialised form; even, XML of version (byte / 2) mod 4.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  orv::fuzz::Initialiser();
  static const bool declare = (orv::DeclarerClassesUtilisateurs(), true);
  (void)declare;
  if (ATaille == 0) return 0;
  if (AOctets[0] & 1)
    orv::fuzz::VerifierSerialise(AOctets + 1, ATaille - 1);
  else
    orv::fuzz::VerifierXml(AOctets + 1, ATaille - 1, (AOctets[0] / 2) % 4);
  return 0;
}
