// The XML form of objects: the element carries the object's class name in
// its attribute "metainfo" and the object writes its own attributes and
// children. Used by the event objects of the update service and of the
// event journal.
#pragma once

#include "foundation/object/MetaInfo.h"
#include "foundation/text/XmlDom.h"

namespace orv {

class IFSSerialisableXml : public IAvecMetaInfoClasse {
public:
  static constexpr Guid IID = Guid::Litteral("{23BB7126-8B8B-4CB9-BE79-090D70ECFAD3}");
  virtual void SerialiserDansXml(const Ref<IDOMNode>& ANoeud) = 0;
  virtual void DeserialiserDepuisXml(const Ref<IDOMNode>& ANoeud) = 0;
};

class TFSSerialisationXml {
public:
  TFSSerialisationXml() = delete;

  // Writes the object into the element ANoeudPere; nil writes nothing. The
  // node must be an element, the object must provide IAvecMetaInfoClasse and
  // IFSSerialisableXml (EIntfCastError).
  static void SerialiserDansXml(const Ref<IDOMNode>& ANoeudPere, IInterface* AInterface);
  // The object written into ANoeudPere, nil when the element names none (or
  // is nil). An undeclared name fails with "Meta info inconnue " and the name.
  static Ref<IInterface> DeserialiserDepuisXml(const Ref<IDOMNode>& ANoeudPere);
};

// Operations on documents that the original XML engine offered beyond the
// document model.
class TExtensionsMsxml {
public:
  TExtensionsMsxml() = delete;
  // The prefixes usable in the document's XPath selections, as declarations
  // "xmlns:a='uri' xmlns:b=\"uri\"". Raises EArgumentException when the text
  // is not a list of such declarations, or when there is no document.
  static void SetSelectionNamespaces(const Ref<IDOMDocument>& ADocument, StringView AValeur);
};

}  // namespace orv
