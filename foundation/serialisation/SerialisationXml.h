// The XML form of objects: the element carries the object's class name in
// its attribute "metainfo" and the object writes its own attributes and
// children. Used by the event objects of the update service and of the
// event journal.
#pragma once

#include "foundation/object/MetaInfo.h"
#include "foundation/serialisation/DocumentXml.h"

namespace orv {

class IFSSerialisableXml : public IAvecMetaInfoClasse {
public:
  static constexpr Guid IID = Guid::Litteral("{23BB7126-8B8B-4CB9-BE79-090D70ECFAD3}");
  virtual void SerialiserDansXml(TNoeudXml ANoeud) = 0;
  virtual void DeserialiserDepuisXml(TNoeudXml ANoeud) = 0;
};

class TFSSerialisationXml {
public:
  TFSSerialisationXml() = delete;

  // Writes the object into ANoeudPere; nil writes nothing. The object must
  // provide IAvecMetaInfoClasse and IFSSerialisableXml (EIntfCastError).
  static void SerialiserDansXml(TNoeudXml ANoeudPere, IInterface* AInterface);
  // The object written into ANoeudPere, nil when the element names none. An
  // undeclared name fails with "Meta info inconnue " and the name.
  static Ref<IInterface> DeserialiserDepuisXml(TNoeudXml ANoeudPere);
};

}  // namespace orv
