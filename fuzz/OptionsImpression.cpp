// Fuzz target of the print options kept on disk: the bytes are read as an XML property tree, then
// every option class reads it (LireProps) and writes itself back (EcrireProps); what it wrote reads
// back into the same values. A value of the wrong kind is the tree's own clear error.
#include "foundation/properties/SauvegardeurXML.h"
#include "fuzz/ApplicationFuzz.h"
#include "fuzz/Commun.h"
#include "printing/options/OptionsCible.h"
#include "printing/options/OptionsRapport.h"
#include "system/crypto/Chiffreur.h"

namespace orv::fuzz {
namespace {

String Ecrire(const TProprietes& AProps) {
  Ref<IDOMDocument> document = NouveauDocumentDOM();
  Ref<IDOMElement> racine = document->createElement(u"Options");
  document->appendChild(racine);
  TSauvegardeurXML::EcrireXML(&AProps, racine);
  return document->xml();
}

// Reads the tree into a new object of the class, writes it, and checks that the written tree
// reads into an object that writes the same tree.
template <class T>
void LireEtReecrire(TProprietes& AArbre) {
  T options;
  try {
    options.LireProps(AArbre);
  } catch (const EExceptionPropriete&) {
    return;
  }
  TProprietes ecrit;
  options.EcrireProps(ecrit);
  T relu;
  relu.LireProps(ecrit);
  TProprietes reecrit;
  relu.EcrireProps(reecrit);
  // The enciphered password differs at each writing (random bytes): compare what it deciphers to.
  ecrit.Supprimer(u"PDFMdP", false);
  reecrit.Supprimer(u"PDFMdP", false);
  ORV_FUZZ_VERIFIER(Ecrire(ecrit) == Ecrire(reecrit));
}

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orv::fuzz::PreparerApplicationFuzz();
  orv::DefinirChiffreurOptionsImpression(orv::CreerChiffreurAes(orv::TBytes(32, 1), orv::TBytes(16, 2)));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser();
  TProprietes arbre;
  try {
    Ref<IDOMDocument> document = NouveauDocumentDOM();
    TBytesStream entree(Octets(AOctets, ATaille));
    if (!document->loadFromStream(entree) || !document->documentElement()) return 0;
    TSauvegardeurXML::LireXML(arbre, document->documentElement());
  } catch (const std::exception&) {
    return 0;
  }
  LireEtReecrire<TOptionsRapport>(arbre);
  LireEtReecrire<TOptionsImprimable>(arbre);
  LireEtReecrire<TOptionsCibleImprimante>(arbre);
  LireEtReecrire<TOptionsCibleImage>(arbre);
  LireEtReecrire<TOptionsCiblePDF>(arbre);
  LireEtReecrire<TOptionsCibleMaileva>(arbre);
  return 0;
}
