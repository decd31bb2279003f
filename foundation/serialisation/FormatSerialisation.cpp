/*
 * Chooses which pair of methods an object uses to write or read itself. Each format asks the
 * instance for its selecting interface and calls it; when the interface is missing, the parent
 * format's rule runs, down to TFSTout. The formats hold no data, and each exists as one object
 * returned by Classe(), whose address identifies it.
 */
#include "foundation/serialisation/FormatSerialisation.h"

#include "foundation/object/MetaInfo.h"
#include "foundation/object/ObjetInterfacable.h"

namespace orv {

// Tries the most direct route first. The pointer returned is borrowed: no reference is added, so
// it is valid only as long as the object.
IInterface* ObtenirIInterface(TObject* AObjet) {
  if (!AObjet) return nullptr;
  if (auto* interfacable = dynamic_cast<TObjetInterfacable*>(AObjet)) return interfacable->CommeIInterface();
  // One IInterface in the object: it is its identity.
  if (auto* interface = dynamic_cast<IInterface*>(AObjet)) return interface;
  // Several (a serialisable exception): the one of its meta-information, or
  // of its content.
  if (auto* avec = dynamic_cast<IAvecMetaInfoClasse*>(AObjet)) return avec;
  // A dynamic_cast to a base present several times gives null, hence these more precise targets.
  // The result is null when the object has none of them.
  return dynamic_cast<IFSTout*>(AObjet);
}

void TCustomFormatSerialisation::SerialiserObjet(TObject* AObjet, IFormatter& AFormateur) const {
  // The call is virtual, so the rule applied is that of the actual format.
  if (IInterface* instance = ObtenirIInterface(AObjet)) Serialiser(instance, AFormateur);
}

void TCustomFormatSerialisation::DeserialiserObjet(TObject* AObjet, IFormatter& AFormateur) const {
  if (IInterface* instance = ObtenirIInterface(AObjet)) Deserialiser(instance, AFormateur);
}

// TFSTout

TypeClasseFormatSerialisation TFSTout::Classe() {
  // Built at the first call and shared afterwards; the language makes this initialisation
  // thread-safe.
  static const TFSTout format;
  return &format;
}

void TFSTout::Serialiser(IInterface* AInstance, IFormatter& AFormateur) const {
  // The result is ignored because there is no parent rule to try: an instance without IFSTout
  // writes nothing.
  AppelerSelection(AInstance, &IFSTout::Serialiser, AFormateur, this);
}

void TFSTout::Deserialiser(IInterface* AInstance, IFormatter& AFormateur) const {
  AppelerSelection(AInstance, &IFSTout::Deserialiser, AFormateur, this);
}

// TFSPourTrace

TypeClasseFormatSerialisation TFSPourTrace::Classe() {
  static const TFSPourTrace format;
  return &format;
}

void TFSPourTrace::Serialiser(IInterface* AInstance, IFormatter& AFormateur) const {
  // The qualified call runs the parent's rule on this same object, so IFSTout::Serialiser receives
  // the trace format and can pass it on to its sub-objects.
  if (!AppelerSelection(AInstance, &IFSPourTrace::SerialiserPourTrace, AFormateur, this))
    TFSTout::Serialiser(AInstance, AFormateur);
}

// Overridden to stay empty; the inherited method would otherwise read a full content that a trace
// does not hold.
void TFSPourTrace::Deserialiser(IInterface*, IFormatter&) const {}

// TFSSerialisationGeneriqueV1

TypeClasseFormatSerialisation TFSSerialisationGeneriqueV1::Classe() {
  static const TFSSerialisationGeneriqueV1 format;
  return &format;
}

void TFSSerialisationGeneriqueV1::Serialiser(IInterface* AInstance, IFormatter& AFormateur) const {
  if (!AppelerSelection(AInstance, &IFSSerialisationGeneriqueV1::SerialiserGeneriqueV1, AFormateur, this))
    TFSTout::Serialiser(AInstance, AFormateur);
}

void TFSSerialisationGeneriqueV1::Deserialiser(IInterface* AInstance, IFormatter& AFormateur) const {
  // Falls back under the same condition as Serialiser, so an object reads with the interface it
  // wrote with.
  if (!AppelerSelection(AInstance, &IFSSerialisationGeneriqueV1::DeserialiserGeneriqueV1, AFormateur, this))
    TFSTout::Deserialiser(AInstance, AFormateur);
}

// TFSSerialisationGeneriqueV1SousParametre

TypeClasseFormatSerialisation TFSSerialisationGeneriqueV1SousParametre::Classe() {
  static const TFSSerialisationGeneriqueV1SousParametre format;
  return &format;
}

void TFSSerialisationGeneriqueV1SousParametre::Serialiser(IInterface* AInstance, IFormatter& AFormateur) const {
  // Falls back in two stages: an object with only IFSTout fails here, fails again in
  // TFSSerialisationGeneriqueV1, and is written by TFSTout, with AFormat still naming this format.
  if (!AppelerSelection(AInstance, &IFSSerialisationGeneriqueV1SousParametre::SerialiserSousParametre,
                        AFormateur, this))
    TFSSerialisationGeneriqueV1::Serialiser(AInstance, AFormateur);
}

void TFSSerialisationGeneriqueV1SousParametre::Deserialiser(IInterface* AInstance,
                                                            IFormatter& AFormateur) const {
  if (!AppelerSelection(AInstance, &IFSSerialisationGeneriqueV1SousParametre::DeserialiserSousParametre,
                        AFormateur, this))
    TFSSerialisationGeneriqueV1::Deserialiser(AInstance, AFormateur);
}

// TFSElements

TypeClasseFormatSerialisation TFSElements::Classe() {
  static const TFSElements format;
  return &format;
}

// The pattern to follow for a new format: one selecting interface, then the direct parent when it
// is missing.
void TFSElements::Serialiser(IInterface* AInstance, IFormatter& AFormateur) const {
  if (!AppelerSelection(AInstance, &IFSElements::SerialiserElements, AFormateur, this))
    TFSTout::Serialiser(AInstance, AFormateur);
}

void TFSElements::Deserialiser(IInterface* AInstance, IFormatter& AFormateur) const {
  // As when writing, a missing IFSElements leads to the complete form, so both directions must
  // keep the same fallback.
  if (!AppelerSelection(AInstance, &IFSElements::DeserialiserElements, AFormateur, this))
    TFSTout::Deserialiser(AInstance, AFormateur);
}

}  // namespace orv
