// The SMTP settings and the sender account read from a parameter file, whatever its content:
// reading either stops with an exception or gives records that, written back and read again, give
// the same elements (the token's expiry, which goes through the wall clock, within a second).
#include <cstdlib>

#include "foundation/text/XMLUtils.h"
#include "foundation/time/HeureSysteme.h"
#include "fuzz/Commun.h"
#include "mail/DeclarerClassesMail.h"
#include "mail/PersistanceXmlParametresSmtp.h"

namespace orv::fuzz {
namespace {

Ref<IDOMElement> NoeudVide() { return TXMLUtils::NouveauDocumentAvecRacine(u"ConfigSMTP")->documentElement(); }

// The written elements with the expiry left out, and the expiry apart.
String SansExpiration(const Ref<IDOMElement>& ANoeud, String& AExpiration) {
  const Ref<IDOMNode> jeton = SelectionnerNoeud(ANoeud, u"JetonAcces");
  AExpiration = TXMLUtils::ValeurAttribut(jeton, u"Expiration");
  if (jeton) TXMLUtils::AffecterAttribut(jeton, u"Expiration", u"");
  return ANoeud->xml();
}

void VerifierConfig(const Ref<IDOMNode>& ARacine) {
  TypeConfigSmtp config;
  try {
    LireConfigSmtpXml(ARacine, config);
  } catch (const Exception&) {
    return;
  }
  Ref<IDOMElement> premier = NoeudVide();
  EcrireConfigSmtpXml(premier, config);
  TypeConfigSmtp relue;
  LireConfigSmtpXml(premier, relue);
  Ref<IDOMElement> second = NoeudVide();
  EcrireConfigSmtpXml(second, relue);
  String expiration1, expiration2;
  ORV_FUZZ_VERIFIER(SansExpiration(premier, expiration1) == SansExpiration(second, expiration2));
  ORV_FUZZ_VERIFIER(expiration1.empty() == expiration2.empty());
  if (!expiration1.empty()) {
    ORV_FUZZ_VERIFIER(expiration1.size() == 24 && expiration2.size() == 24);
    ORV_FUZZ_VERIFIER(std::llabs(ChaineISO8601EnHeureSystemeMs(expiration1) -
                                 ChaineISO8601EnHeureSystemeMs(expiration2)) < 1000);
  }
}

void VerifierExpediteur(const Ref<IDOMNode>& ARacine) {
  TypeInfoExpediteurSmtp info;
  LireInfoExpediteurXml(ARacine, info);
  Ref<IDOMElement> premier = NoeudVide();
  EcrireInfoExpediteurXml(premier, info);
  TypeInfoExpediteurSmtp relue;
  LireInfoExpediteurXml(premier, relue);
  Ref<IDOMElement> second = NoeudVide();
  EcrireInfoExpediteurXml(second, relue);
  ORV_FUZZ_VERIFIER(premier->xml() == second->xml());
}

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser(DeclarerClassesMail);
  Ref<IDOMDocument> document = NouveauDocumentDOM();
  TBytesStream entree(Octets(AOctets, ATaille));
  if (!document->loadFromStream(entree) || !document->documentElement()) return 0;
  const Ref<IDOMNode> racine = document->documentElement();
  VerifierConfig(racine);
  VerifierExpediteur(racine);
  return 0;
}
