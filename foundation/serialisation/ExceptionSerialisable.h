// Serialisable exceptions: a failure inside a server call reaches the caller
// as the same failure (same class, message and extra data). An
// EExceptionSerialisable is raised and caught like any exception and is also
// written and read through a formatter under its class name; the reader
// raises it again as its own class (Relancer). Exceptions of other classes
// travel inside an EExceptionRendueSerialisable, which keeps their message
// and their class name.
//
// A subclass declares itself with ORV_EXCEPTION_SERIALISABLE (which gives it
// its class information, the constructor from a message and Relancer),
// writes its own fields after the inherited ones, and is declared with
// DeclarerClasseSerialisable<EMonException>() so that it can be read:
//
//   class EMonException : public EExceptionSerialisable {
//     ORV_EXCEPTION_SERIALISABLE(EMonException, EExceptionSerialisable)
//     void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
//       EExceptionSerialisable::Serialiser(AFormateur, AFormat);
//       AFormateur.WriteLongInt(FCode);
//     }
//     ...
//   };
//
// The communication layer sends a caught exception with EcrireException and,
// on the other side, raises what it reads with LireEtRelancerException.
#pragma once

#include <exception>

#include "foundation/object/MetaInfo.h"
#include "foundation/serialisation/Formateur.h"
#include "foundation/serialisation/ObjetSerialisable.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

class EExceptionSerialisable : public Exception, public TObject, public IFSTout, public IAvecMetaInfoClasse {
  ORV_CLASSE(EExceptionSerialisable, Exception)
public:
  using SignatureConstructeur = EExceptionSerialisable*(String);

  explicit EExceptionSerialisable(String AMessage);
  EExceptionSerialisable(const EExceptionSerialisable& AAutre);
  ~EExceptionSerialisable() override;

  // Its interfaces are not counted: references never free the exception.
  HRESULT QueryInterface(const Guid& AIid, void** AObj) override;
  int32_t _AddRef() override { return 1; }
  int32_t _Release() override { return 1; }
  // The class's interface table (extended by ORV_EXCEPTION_SERIALISABLE's
  // interface list in subclasses).
  virtual bool ObtenirInterfaceDeClasse(const Guid& AIid, void** AObj);
  IInterface* CommeIInterface() noexcept { return static_cast<IFSTout*>(this); }

  // The message.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  Ref<IMetaInfoClasse> GetMetaInfoClasse() override;

  // Raises a copy of the exception as its own class.
  [[noreturn]] virtual void Relancer() const;

  // Class operations: one TInstanciateurExceptionSerialisable hung on the
  // class's meta-information as IInstanciateur, the first time.
  static void DeclarerInstanciateurs(const ClassInfo* AClasse, IMetaInfoClasse& AMetaInfo);
  static Ref<IMetaInfoClasse> DeclarerMetaInfoClasse(const ClassInfo* AClasse);
};

#define ORV_EXCEPTION_SERIALISABLE(Classe, Parent, ...)                       \
  ORV_CLASSE(Classe, Parent __VA_OPT__(, ) __VA_ARGS__)                       \
  using Parent::Parent;                                                       \
  [[noreturn]] void Relancer() const override { throw *this; }                \
public:

class EExceptionSerialisableAvecTitre : public EExceptionSerialisable {
  ORV_EXCEPTION_SERIALISABLE(EExceptionSerialisableAvecTitre, EExceptionSerialisable)
  EExceptionSerialisableAvecTitre(String AMessage, String ATitre);

  // The title shown above the message.
  const String& Titre() const { return FTitre; }
  void SetTitre(String ATitre) { FTitre = std::move(ATitre); }

  // The message, then the title.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  String FTitre;
};

// An exception of a class that does not travel, carried with its message and
// the name of its class.
class EExceptionRendueSerialisable : public EExceptionSerialisable {
  ORV_EXCEPTION_SERIALISABLE(EExceptionRendueSerialisable, EExceptionSerialisable)
  EExceptionRendueSerialisable(String AMessage, String ANomClasseExceptionOrigine);

  const String& NomClasseExceptionOrigine() const { return FNomClasseExceptionOrigine; }

  // The message, then the class name.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  String FNomClasseExceptionOrigine;
};

// Builds instances of one serialisable exception class, with an empty
// message. Built auto-free.
class TInstanciateurExceptionSerialisable : public TCustomInstanciateur {
  ORV_CLASSE(TInstanciateurExceptionSerialisable, TCustomInstanciateur)
public:
  using TCustomInstanciateur::TCustomInstanciateur;
  std::unique_ptr<TObject> Instancier() override;
};

// The class name of any exception: its class information when it has one,
// otherwise its C++ type without the namespace of the console.
String NomClasseException(const std::exception& AException);

// Writes a caught exception as it travels (format TFSTout): itself when it is
// serialisable, otherwise an EExceptionRendueSerialisable with its message
// and class name.
void EcrireException(IFormatter& AFormateur, const std::exception& AException);
// Reads what EcrireException wrote and raises it as its own class. Anything
// but an exception fails with EInvalidCast.
[[noreturn]] void LireEtRelancerException(IFormatter& AFormateur);

}  // namespace orv
