// Fuzz target of the postal letters' addresses: UTF-16 texts (a country, then the address fields)
// go through the country check and into the letter's "ObjMaileva" object, which must always read
// back as well-formed XML whatever characters the addresses hold.
#include "foundation/text/XmlDom.h"
#include "fuzz/ApplicationFuzz.h"
#include "fuzz/Commun.h"
#include "platform/rtl/Stream.h"
#include "printing/cibles/CibleRapportMailEva.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orv::fuzz::PreparerApplicationFuzz();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser();
  // The bytes as UTF-16 code units, fields separated by U+0000.
  const String texte = TexteUtf16(AOctets, ATaille);
  std::vector<String> champs(6);
  size_t rang = 0;
  for (char16_t c : texte) {
    if (c == u'\0') {
      if (++rang == champs.size()) break;
      continue;
    }
    champs[rang] += c;
  }
  TCibleRapportMailEva::PaysAccepte(champs[0]);
  TypeDestinataireMaileva destinataire;
  destinataire.Pays = champs[0];
  destinataire.Nom = champs[1];
  destinataire.AdresseLigne1 = champs[2];
  destinataire.Ville = champs[3];
  const TBytes objet =
      TCibleRapportMailEva::EcrireObjMaileva(champs[4], 7, champs[5], 46093.5, champs[1], destinataire, u"JVBERi0=");
  Ref<IDOMDocument> document = NouveauDocumentDOM();
  TBytesStream flux(objet);
  ORV_FUZZ_VERIFIER(document->loadFromStream(flux));
  return 0;
}
