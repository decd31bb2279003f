/*
 * Stores an object in a DOM element and rebuilds it from there: the class name goes into an
 * attribute, the object then writes the rest into the same element, and reading looks the name up,
 * creates an instance and hands it that element. The meta info lock covers the name and instance
 * steps and ends before the object's own XML code runs. A separate helper sets a document's XPath
 * prefixes and turns the document model's refusal into an argument error.
 */
#include "foundation/serialisation/SerialisationXml.h"

#include "foundation/serialisation/Chaines_Serialisation.h"
#include "foundation/text/Chaines_Xml.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

namespace {

constexpr StringView kAttributMetaInfo = u"metainfo";

// A missing interface becomes an exception here, so callers dereference the result without testing
// it.
template <Interface I>
Ref<I> Exiger(IInterface* AInterface) {
  Ref<I> resultat = Interroger<I>(AInterface);
  if (!resultat) throw EIntfCastError(String(SIntfCastError));
  return resultat;
}

}  // namespace

void TFSSerialisationXml::SerialiserDansXml(const Ref<IDOMNode>& ANoeudPere, IInterface* AInterface) {
  if (!AInterface) return;
  // Only an element carries the name (anything else would lose it silently).
  Ref<IDOMElement> element = Exiger<IDOMElement>(ANoeudPere.get());
  {
    TVerrouMetaInfo verrou;
    Ref<IMetaInfoClasse> info = Exiger<IAvecMetaInfoClasse>(AInterface)->GetMetaInfoClasse();
    element->setAttribute(kAttributMetaInfo, info->GetNom());
  }
  Exiger<IFSSerialisableXml>(AInterface)->SerialiserDansXml(ANoeudPere);
}

Ref<IInterface> TFSSerialisationXml::DeserialiserDepuisXml(const Ref<IDOMNode>& ANoeudPere) {
  const String nom = TXMLUtils::ValeurAttribut(ANoeudPere, kAttributMetaInfo);
  // A nil object leaves no attribute behind, so an empty name reads back as nil rather than as an
  // error.
  if (nom.empty()) return nullptr;
  Ref<IInterface> objet;
  {
    TVerrouMetaInfo verrou;
    Ref<IMetaInfo> info = TSingletonMetaInfo::GetMetaInfoParNom(nom);
    if (!info) throw Exception(String(RS_MetaInfoInconnue) + nom);
    objet = Exiger<IInstanciateur>(info.get())->InstancierInterface();
  }
  Exiger<IFSSerialisableXml>(objet.get())->DeserialiserDepuisXml(ANoeudPere);
  return objet;
}

void TExtensionsMsxml::SetSelectionNamespaces(const Ref<IDOMDocument>& ADocument, StringView AValeur) {
  if (!ADocument) throw EArgumentException(String(RS_DOMNoeudAbsent));
  // A refused value is a bad argument of this call; the document model's own
  // text is kept.
  try {
    ADocument->setSelectionNamespaces(AValeur);
  } catch (const EDOMException& e) {
    throw EArgumentException(e.Message());
  }
}

}  // namespace orv
