/*
 * Fetches a server's options as XML, reads them into the wrappers held here, lets the editor work
 * on those wrappers and sends the result back through the same service. The wrappers are the only
 * state: the XML sent is built from them after the editing.
 */
#include "administration/entites/GestionOptionsDynamiques.h"

#include "administration/entites/Chaines_Entites.h"
#include "administration/entites/FenetresServeurAdministre.h"
#include "administration/entites/ServeurAdministre.h"
#include "foundation/text/Chaines_Xml.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Format.h"
#include "shell/options/ServiceASOptionsDynamiquesServeur.h"

namespace orv {

TGestionOptionsDynamiques::TGestionOptionsDynamiques(TGestionServeurAdministre* AGestionServeurAdministre,
                                                     std::vector<std::unique_ptr<TOptionsWrapper>> AWrappers)
    : FOptionsWrapper(std::move(AWrappers)), FGestionServeurAdministre(AGestionServeurAdministre) {}

TGestionOptionsDynamiques::~TGestionOptionsDynamiques() = default;

// The pointers are borrowed from FOptionsWrapper and must not outlive this object.
std::vector<TOptionsWrapper*> TGestionOptionsDynamiques::Wrappers() const {
  std::vector<TOptionsWrapper*> wrappers;
  wrappers.reserve(FOptionsWrapper.size());
  for (const auto& wrapper : FOptionsWrapper) wrappers.push_back(wrapper.get());
  return wrappers;
}

void TGestionOptionsDynamiques::LireFluxXML(StringView AXml) {
  const Ref<IDOMDocument> document = NouveauDocumentDOM();
  // Checked before a wrapper is touched, so a malformed text leaves the options as they were.
  if (!document->loadxml(AXml)) throw Exception(Format(RS_DocumentXmlIncorrect_S, {document->parseErrorReason()}));
  const Ref<IDOMElement> racine = document->documentElement();
  if (!racine) throw Exception(Format(RS_DocumentXmlIncorrect_S, {String()}));
  for (const Ref<IDOMNode>& noeud : racine->selectNodes(u"*")) {
    const String nom = TXMLUtils::ValeurAttribut(noeud, u"nom");
    for (const auto& wrapper : FOptionsWrapper) {
      if (wrapper->FNom != nom) continue;
      // When a wrapper raises here, the elements already read stay applied and the following ones
      // are not read. Two elements with the same name both go into the same wrapper, in document
      // order.
      wrapper->LireXML(noeud);
      break;
    }
  }
}

void TGestionOptionsDynamiques::ChargerOptionsServeur() {
  const Ref<IServiceASOptionsDynamiquesServeur> service =
      FGestionServeurAdministre->GetService<IServiceASOptionsDynamiquesServeur>();
  LireFluxXML(service->GetFluxXML());
  const Ref<IEditeurOptionsDynamiques> editeur = FenetreServeurAdministre<IEditeurOptionsDynamiques>();
  if (!editeur) return;
  std::vector<String> aEnregistrer;
  std::vector<String> aSupprimer;
  const std::vector<TOptionsWrapper*> wrappers = Wrappers();
  if (!editeur->Editer(wrappers, RS_OptionsDynamiquesServeur, aEnregistrer, aSupprimer)) return;
  // The editor received the wrappers themselves, not copies, so this XML carries the values as it
  // left them.
  service->SetFluxXML(ConstruireXMLOptionsDynamiques(wrappers, false), aEnregistrer, aSupprimer);
}

}  // namespace orv
