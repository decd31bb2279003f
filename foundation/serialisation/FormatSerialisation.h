// Serialisation formats: what an object writes depends on why it is written
// (completely for a remote call, shortly for a trace, in the form kept by the
// descriptions of invocable services, as named elements). A format is a
// stateless class object; an object declares what it writes for a purpose by
// implementing that purpose's selecting interface, and a format whose
// interface the object lacks falls back on its parent format.
//
// Naming a format: TFSTout::Classe() (a TypeClasseFormatSerialisation), handed
// to the formatter: AFormateur.EcrireObjet(objet, TFSTout::Classe()). The
// format reaching the object (AFormat) is always the one the call started
// with, so that the object writes its sub-objects in the same form.
//
// A class implementing several selecting interfaces gives each its own pair
// of methods: IFSTout's are Serialiser/Deserialiser, the others carry their
// purpose in their names (SerialiserPourTrace, SerialiserElements...).
//
// Adding a format elsewhere: derive from the parent format, implement
// Serialiser/Deserialiser with AppelerSelection and fall back on the parent's
// (see TFSElements in the .cpp).
#pragma once

#include "foundation/object/ClassInfo.h"
#include "foundation/object/Interface.h"

namespace orv {

class IFormatter;
class TCustomFormatSerialisation;

// A format "class": the single object of a format class.
using TypeClasseFormatSerialisation = const TCustomFormatSerialisation*;

// Selecting interfaces.

class IFSTout : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{F6766612-2D48-4121-A057-46E58AF0585A}");
  virtual void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
};

class IFSPourTrace : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{D4A6F564-CD4E-408B-98B6-96CCB6025934}");
  virtual void SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual void DeserialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
};

class IFSSerialisationGeneriqueV1 : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{A6E66493-A0F3-40A1-B608-D3DE6A9E895D}");
  virtual void SerialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual void DeserialiserGeneriqueV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
};

class IFSSerialisationGeneriqueV1SousParametre : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{F18F7CF8-43DF-40B9-A7EB-CBDA817A9AE6}");
  virtual void SerialiserSousParametre(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual void DeserialiserSousParametre(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
};

class IFSElements : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{AAFF827C-3801-422D-9B48-C8EE525F3E50}");
  virtual void SerialiserElements(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual void DeserialiserElements(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
};

// The values kept when the base parameters of a database are saved.
class IFSPersistanceParametresBase : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{E211CD26-B586-4000-8FB5-59DD884B73DD}");
  virtual void SerialiserPersistance(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual void DeserialiserPersistance(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
};

// The values kept by a rollback transaction.
class IFSRollbackTransaction : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{950F3C2A-D23D-4E2A-8E52-F6DE9C56AF95}");
  virtual void SerialiserRollback(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual void DeserialiserRollback(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
};

// The object's own IInterface (nil when it has none): how formats and
// formatters reach objects given as objects (interfaced objects, serialisable
// exceptions).
IInterface* ObtenirIInterface(TObject* AObjet);

// Calls AMethode of the selecting interface I of AInstance with the
// formatter and the format; false when the instance lacks I.
template <Interface I>
bool AppelerSelection(IInterface* AInstance, void (I::*AMethode)(IFormatter&, TypeClasseFormatSerialisation),
                      IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  Ref<I> selection = Interroger<I>(AInstance);
  if (!selection) return false;
  ((*selection).*AMethode)(AFormateur, AFormat);
  return true;
}

// The root of the formats. Its "class methods" are the virtual methods of the
// format's single object: `this` is the format the call came through, also
// while a parent's rule runs.
class TCustomFormatSerialisation : public TObject {
  ORV_CLASSE(TCustomFormatSerialisation, TObject)
public:
  // Writes (reads) the content of the instance; nil does nothing.
  virtual void Serialiser(IInterface* AInstance, IFormatter& AFormateur) const = 0;
  virtual void Deserialiser(IInterface* AInstance, IFormatter& AFormateur) const = 0;

  // The same for an object, through its IInterface; an object without one is
  // skipped.
  void SerialiserObjet(TObject* AObjet, IFormatter& AFormateur) const;
  void DeserialiserObjet(TObject* AObjet, IFormatter& AFormateur) const;

protected:
  TCustomFormatSerialisation() = default;
};

// Everything: the content of remote calls, answers and base files. An
// instance without IFSTout is skipped.
class TFSTout : public TCustomFormatSerialisation {
  ORV_CLASSE(TFSTout, TCustomFormatSerialisation)
public:
  static TypeClasseFormatSerialisation Classe();
  void Serialiser(IInterface* AInstance, IFormatter& AFormateur) const override;
  void Deserialiser(IInterface* AInstance, IFormatter& AFormateur) const override;
};

// The short form of traces. Write-only: reading does nothing.
class TFSPourTrace : public TFSTout {
  ORV_CLASSE(TFSPourTrace, TFSTout)
public:
  static TypeClasseFormatSerialisation Classe();
  void Serialiser(IInterface* AInstance, IFormatter& AFormateur) const override;
  void Deserialiser(IInterface* AInstance, IFormatter& AFormateur) const override;
};

// The form kept by the descriptions of invocable services.
class TFSSerialisationGeneriqueV1 : public TFSTout {
  ORV_CLASSE(TFSSerialisationGeneriqueV1, TFSTout)
public:
  static TypeClasseFormatSerialisation Classe();
  void Serialiser(IInterface* AInstance, IFormatter& AFormateur) const override;
  void Deserialiser(IInterface* AInstance, IFormatter& AFormateur) const override;
};

// The parts of a record parameter inside a service description.
class TFSSerialisationGeneriqueV1SousParametre : public TFSSerialisationGeneriqueV1 {
  ORV_CLASSE(TFSSerialisationGeneriqueV1SousParametre, TFSSerialisationGeneriqueV1)
public:
  static TypeClasseFormatSerialisation Classe();
  void Serialiser(IInterface* AInstance, IFormatter& AFormateur) const override;
  void Deserialiser(IInterface* AInstance, IFormatter& AFormateur) const override;
};

// Named elements.
class TFSElements : public TFSTout {
  ORV_CLASSE(TFSElements, TFSTout)
public:
  static TypeClasseFormatSerialisation Classe();
  void Serialiser(IInterface* AInstance, IFormatter& AFormateur) const override;
  void Deserialiser(IInterface* AInstance, IFormatter& AFormateur) const override;
};

}  // namespace orv
