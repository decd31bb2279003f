// The results of mail sending that servers send back: a server's answer in the binary form of
// remote calls (first byte 0) and a mail-sending event of a server's journal in its XML form
// (first byte 1). Whatever the bytes, reading either raises or gives a result that, written and
// read again, says the same.
#include <memory>

#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/text/XMLUtils.h"
#include "fuzz/Commun.h"
#include "mail/DeclarerClassesMail.h"
#include "mail/ResultatEnvoiCourriers.h"

namespace orv::fuzz {
namespace {

void Binaire(const uint8_t* AOctets, size_t ATaille) {
  TBytesStream entree(Octets(AOctets, ATaille));
  auto lecteur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &entree, false);
  std::unique_ptr<TResultatEnvoiMailServeur> lu;
  try {
    lu = LireObjet<TResultatEnvoiMailServeur>(static_cast<IBinaryFormatter&>(*lecteur), TFSTout::Classe());
  } catch (const Exception&) {
    return;
  }
  if (!lu) return;
  TBytesStream sortie;
  auto ecrivain = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &sortie, false);
  static_cast<IBinaryFormatter&>(*ecrivain).EcrireObjet(lu.get(), TFSTout::Classe());
  sortie.SetPosition(0);
  std::unique_ptr<TResultatEnvoiMailServeur> relu =
      LireObjet<TResultatEnvoiMailServeur>(static_cast<IBinaryFormatter&>(*ecrivain), TFSTout::Classe());
  ORV_FUZZ_VERIFIER(relu && relu->GetMessage() == lu->GetMessage());
  ORV_FUZZ_VERIFIER(relu->NbResultats() == lu->NbResultats());
}

void Journal(const uint8_t* AOctets, size_t ATaille) {
  Ref<IDOMDocument> document = NouveauDocumentDOM();
  TBytesStream entree(Octets(AOctets, ATaille));
  if (!document->loadFromStream(entree) || !document->documentElement()) return;
  Ref<TResultatEnvoiCourrier> lu = Creer<TResultatEnvoiCourrier>(true);
  try {
    lu->DeserialiserDepuisXml(document->documentElement());
  } catch (const Exception&) {
    return;
  }
  Ref<IDOMElement> ecrit = TXMLUtils::NouveauDocumentAvecRacine(u"EVENT")->documentElement();
  lu->SerialiserDansXml(ecrit);
  Ref<TResultatEnvoiCourrier> relu = Creer<TResultatEnvoiCourrier>(true);
  relu->DeserialiserDepuisXml(ecrit);
  ORV_FUZZ_VERIFIER(relu->GenreUtilisateur() == lu->GenreUtilisateur());
  ORV_FUZZ_VERIFIER(relu->IdentUtilisateur() == lu->IdentUtilisateur());
  ORV_FUZZ_VERIFIER(relu->GetTexteResume() == lu->GetTexteResume());
  ORV_FUZZ_VERIFIER(relu->NbResultats() == lu->NbResultats());
  // Recipients are written as logins, trimmed: two may become one, none is added.
  ORV_FUZZ_VERIFIER(relu->DestinatairesEnEchec().Count() <= lu->DestinatairesEnEchec().Count());
}

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv::fuzz;
  Initialiser(orv::DeclarerClassesMail);
  if (ATaille == 0) return 0;
  if (AOctets[0] & 1)
    Journal(AOctets + 1, ATaille - 1);
  else
    Binaire(AOctets + 1, ATaille - 1);
  return 0;
}
