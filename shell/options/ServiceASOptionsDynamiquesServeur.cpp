/*
 * Puts the values of several option sets into one XML document and returns its text.
 */
#include "shell/options/ServiceASOptionsDynamiquesServeur.h"

#include "foundation/text/XMLUtils.h"

namespace orv {

String ConstruireXMLOptionsDynamiques(const std::vector<TOptionsWrapper*>& AWrappers, bool AReinitialiser) {
  const Ref<IDOMDocument> document = TXMLUtils::NouveauDocumentAvecRacine(u"root");
  const Ref<IDOMNode> racine(document->documentElement());
  for (TOptionsWrapper* wrapper : AWrappers) {
    const Ref<IDOMElement> element = TXMLUtils::AjouterNoeudFils(racine, u"optionsdyn");
    element->setAttribute(u"nom", wrapper->FNom);
    // EcrireXML sees only FValeurs: Initialiser rebuilds it from the live record, dropping pending
    // edits, whereas Appliquer keeps those edits and pushes them into the record.
    if (AReinitialiser)
      wrapper->Initialiser();
    else
      wrapper->Appliquer();
    wrapper->EcrireXML(Ref<IDOMNode>(element));
  }
  return document->xml();
}

}  // namespace orv
