// The meta-information registry: the name under which each kind of object
// travels, and, hung on it as an extension, the instanciator that creates an
// empty object from that name alone. Writers ask for the meta-information of
// a class (its name is the original class name upper-cased); readers look a
// name up and instantiate through the IInstanciateur found on it.
//
// Declaring a class that travels (done by its unit's declaration function,
// called from DeclarerClassesFondation):
//   Ref<IMetaInfoClasse> mi = TSingletonMetaInfo::GetMetaInfoClasse(TErreur::StaticClassType());
//   if (!Supports<IInstanciateur>(mi))
//     mi->AjouterExtension(IInstanciateur::IID, Creer<TInstanciateurX>(TErreur::StaticClassType()));
// Declaring a kind without class: TSingletonMetaInfo::GetMetaInfo(guid, u"INTEGER", {u"LONGINT"}).
// Reading a name:
//   TVerrouMetaInfo verrou;   // held around the lookup and the creation
//   Ref<IInstanciateur> i = Interroger<IInstanciateur>(TSingletonMetaInfo::GetMetaInfoParNom(nom));
//
// Names compare without regard to case through invariant upper-casing. Looking
// an unknown name up leaves nothing behind, so a peer sending names cannot
// grow the registry.
#pragma once

#include <initializer_list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "foundation/object/ClasseFinalisable.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/object/ObjetInterfacable.h"
#include "platform/rtl/InstanceGlobale.h"

namespace orv {

class IMetaInfoClasse;

class IMetaInfo : public IInterfaceExtensible {
public:
  static constexpr Guid IID = Guid::Litteral("{BD0B6898-ECD0-4D46-A6B3-E849B318AFCF}");
  virtual String GetNom() = 0;
};

class IMetaInfoClasse : public IMetaInfo {
public:
  static constexpr Guid IID = Guid::Litteral("{1032C9E9-1AF3-4EB9-BB34-476839E930CA}");
  virtual const ClassInfo* GetClasse() = 0;
  // Nil for the root class.
  virtual Ref<IMetaInfoClasse> GetMetaInfoClasseParente() = 0;
};

class IAvecMetaInfoClasse : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{754F21B9-99BF-4CA4-99E3-26A933E11CAA}");
  // The meta-information of the object's own class, from the registry.
  virtual Ref<IMetaInfoClasse> GetMetaInfoClasse() = 0;
};

class IInstanciateur : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{5449CB8D-ED4A-4D07-BB78-D8E2E1175E9C}");
  // A new object, not yet referenced (the caller owns it), or nil.
  virtual std::unique_ptr<TObject> Instancier() = 0;
  // The new object's IInterface, or nil (also when the object has none).
  virtual Ref<IInterface> InstancierInterface() = 0;
};

// A declared kind: identifier and name (as declared). Built auto-free.
class TMetaInfo : public TObjetInterfacableExtensible, public IMetaInfo, public IAvecMetaInfoClasse {
  ORV_CLASSE(TMetaInfo, TObjetInterfacableExtensible, IMetaInfo, IAvecMetaInfoClasse)
public:
  TMetaInfo(const Guid& AGuid, String ANom);

  String GetNom() override { return FNom; }
  const Guid& GetGuid() const { return FGuid; }
  Ref<IMetaInfoClasse> GetMetaInfoClasse() override;
  bool AjouterExtension(const Guid& AGuid, const Ref<IAvecConteneur>& AExtension) override {
    return TObjetInterfacableExtensible::AjouterExtension(AGuid, AExtension);
  }

private:
  Guid FGuid;
  String FNom;
};

// A class: its upper-cased name, the class, its parent's meta-information.
class TMetaInfoClasse : public TMetaInfo, public IMetaInfoClasse {
  ORV_CLASSE(TMetaInfoClasse, TMetaInfo, IMetaInfoClasse)
public:
  TMetaInfoClasse(const ClassInfo* AClasse, Ref<IMetaInfoClasse> AParent);

  const ClassInfo* GetClasse() override { return FClasse; }
  Ref<IMetaInfoClasse> GetMetaInfoClasseParente() override { return FParent; }
  String GetNom() override { return TMetaInfo::GetNom(); }
  bool AjouterExtension(const Guid& AGuid, const Ref<IAvecConteneur>& AExtension) override {
    return TMetaInfo::AjouterExtension(AGuid, AExtension);
  }

private:
  const ClassInfo* FClasse;
  Ref<IMetaInfoClasse> FParent;
};

// The registry itself, without lock (the process-wide one is TSingletonMetaInfo).
class TListeMetaInfo : public TObject {
  ORV_CLASSE(TListeMetaInfo, TObject)
public:
  TListeMetaInfo() = default;

  // The meta-information of AGuid, created with ANom and the aliases when the
  // identifier is new (otherwise the names given now are ignored).
  Ref<IMetaInfo> GetMetaInfo(const Guid& AGuid, StringView ANom,
                             std::initializer_list<StringView> AAutresNoms = {});
  // The class's meta-information, created with its ancestors' when needed;
  // nil for a nil class.
  Ref<IMetaInfoClasse> GetMetaInfoClasse(const ClassInfo* AClasse);
  // The one meta-information under that name; nil when none or several.
  Ref<IMetaInfo> GetMetaInfoParNom(StringView ANom) const;

  // The number of distinct names known.
  size_t NombreNoms() const { return FAssocStringInterface.size(); }

private:
  std::vector<Ref<IMetaInfo>>& ListeDuNom(StringView ANom);

  // Declared in this order so that the identifiers go first on destruction.
  std::unordered_map<String, std::vector<Ref<IMetaInfo>>> FAssocStringInterface;
  std::unordered_map<Guid, Ref<IMetaInfo>> FAssocGuidInterface;
};

// The process-wide registry, created on first use, freed by the early
// finalisers. Its operations may be called from any thread.
class TSingletonMetaInfo : public TClasseFinalisable {
public:
  static Ref<IMetaInfo> GetMetaInfo(const Guid& AGuid, StringView ANom,
                                    std::initializer_list<StringView> AAutresNoms = {});
  static Ref<IMetaInfoClasse> GetMetaInfoClasse(const ClassInfo* AClasse);
  static Ref<IMetaInfo> GetMetaInfoParNom(StringView ANom);
  static size_t NombreNoms();

  // The registry's critical section (recursive), held by readers around a
  // name lookup and the instanciation that follows. TVerrouMetaInfo holds it
  // for a scope.
  static void EntrerSectionCritique();
  static void SortirSectionCritique();

  static void Finaliser();

private:
  static TListeMetaInfo& Liste();
  static std::recursive_mutex& SectionCritique();
  static inline TInstanceGlobale<TListeMetaInfo> FListe;
};

class TVerrouMetaInfo {
public:
  TVerrouMetaInfo() { TSingletonMetaInfo::EntrerSectionCritique(); }
  ~TVerrouMetaInfo() { TSingletonMetaInfo::SortirSectionCritique(); }
  TVerrouMetaInfo(const TVerrouMetaInfo&) = delete;
  TVerrouMetaInfo& operator=(const TVerrouMetaInfo&) = delete;
};

// Abstract factory bound to a class, hung on the class's meta-information.
// Built auto-free; subclasses define Instancier.
class TCustomInstanciateur : public TObjetInterfacable, public IInstanciateur {
  ORV_CLASSE(TCustomInstanciateur, TObjetInterfacable, IInstanciateur)
public:
  explicit TCustomInstanciateur(const ClassInfo* AClasse);

  // The new object, which frees itself when its last reference goes (nobody
  // else holds it).
  Ref<IInterface> InstancierInterface() override;
  const ClassInfo* GetClasse() const { return FClasse; }

protected:
  const ClassInfo* FClasse;
};

}  // namespace orv
