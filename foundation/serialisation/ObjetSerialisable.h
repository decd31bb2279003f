// Serialisable objects: the base of the objects that travel between
// processes, into base files and into traces. The formatter writes the
// object's class name (from the meta-information registry), the object writes
// its own values; a reader recreates the object from the name through the
// instanciator hung on the class's meta-information.
//
// A class that travels:
//
//   class TErreurX : public TObjetSerialisable {
//     ORV_CLASSE(TErreurX, TObjetSerialisable)
//   public:
//     using TObjetSerialisable::TObjetSerialisable;     // (bool AAutoLiberation)
//     void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
//       TObjetSerialisable::Serialiser(AFormateur, AFormat);   // inherited values first
//       AFormateur.WriteString(FTexte);
//     }
//     void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
//       TObjetSerialisable::Deserialiser(AFormateur, AFormat);
//       FTexte = AFormateur.ReadString();
//     }
//   };
//
// and, so that it can be read, DeclarerClasseSerialisable<TErreurX>() in its
// folder's declaration function. Writing needs no declaration.
#pragma once

#include <type_traits>

#include "foundation/object/MetaInfo.h"
#include "foundation/serialisation/FormatSerialisation.h"

namespace orv {

class TObjetSerialisable;

class IInstanciateurObjetSerialisable : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{A664AAF8-770B-407F-A93F-BDA33DEF5137}");
  // A new instance of the class, not yet referenced nor owned: the caller puts
  // it in a Ref (auto-free) or a std::unique_ptr.
  virtual TObjetSerialisable* InstancierSerialisable(bool AAutoLiberation) = 0;
};

class TObjetSerialisable : public TObjetInterfacable, public IFSTout, public IAvecMetaInfoClasse {
  ORV_CLASSE(TObjetSerialisable, TObjetInterfacable, IFSTout, IAvecMetaInfoClasse)
public:
  explicit TObjetSerialisable(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}

  // The content (empty here); subclasses write their values after the
  // inherited ones.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  // The meta-information of the object's class, with its instanciators.
  Ref<IMetaInfoClasse> GetMetaInfoClasse() override;

  // Class operations, for a class of this hierarchy. DeclarerInstanciateurs
  // hangs two TInstanciateurObjetSerialisable on the meta-information, as
  // IInstanciateur and as IInstanciateurObjetSerialisable;
  // DeclarerMetaInfoClasse returns the class's meta-information, declaring
  // its instanciators the first time.
  static void DeclarerInstanciateurs(const ClassInfo* AClasse, IMetaInfoClasse& AMetaInfo);
  static Ref<IMetaInfoClasse> DeclarerMetaInfoClasse(const ClassInfo* AClasse);
};

// Builds instances of one TObjetSerialisable class. Built auto-free.
class TInstanciateurObjetSerialisable : public TCustomInstanciateur, public IInstanciateurObjetSerialisable {
  ORV_CLASSE(TInstanciateurObjetSerialisable, TCustomInstanciateur, IInstanciateurObjetSerialisable)
public:
  using TCustomInstanciateur::TCustomInstanciateur;
  // Owned by the caller (built with auto-free false).
  std::unique_ptr<TObject> Instancier() override;
  TObjetSerialisable* InstancierSerialisable(bool AAutoLiberation) override;
};

// The class's meta-information, after ADeclarerInstanciateurs has hung its
// instanciators on it the first time (under the registry's lock, so that two
// threads declaring a class add them once).
Ref<IMetaInfoClasse> DeclarerMetaInfoClasseAvec(const ClassInfo* AClasse,
                                                void (*ADeclarerInstanciateurs)(const ClassInfo*, IMetaInfoClasse&));

// Declares the class C (a TObjetSerialisable or a serialisable exception) so
// that readers can recreate it by name; calling it again changes nothing.
template <class C>
Ref<IMetaInfoClasse> DeclarerClasseSerialisable() {
  static_assert(!std::is_abstract_v<C>, "an abstract class cannot be read");
  if constexpr (std::is_base_of_v<TObjetSerialisable, C>) {
    static_assert(std::is_constructible_v<C, bool>, "the reader builds it with (bool AAutoLiberation)");
  } else {
    static_assert(std::is_constructible_v<C, String>, "the reader builds it with (String AMessage)");
    static_assert(std::is_same_v<decltype(&C::Relancer), void (C::*)() const>,
                  "a serialisable exception class declares itself with ORV_EXCEPTION_SERIALISABLE");
  }
  return C::DeclarerMetaInfoClasse(C::StaticClassType());
}

}  // namespace orv
