/*
 * Keeps one meta-information object per declared identifier or class and finds it again by
 * upper-cased name. TSingletonMetaInfo takes the section, then passes each call to a list created
 * on first use, which does the searching and creating. Several objects may share a name: class
 * lookups tell them apart by class pointer, while a lookup by name alone gives up. Instanciators
 * turn a bare new object into one owned by its references.
 */
#include "foundation/object/MetaInfo.h"

#include "platform/rtl/Casse.h"

namespace orv {

// TMetaInfo

TMetaInfo::TMetaInfo(const Guid& AGuid, String ANom)
    : TObjetInterfacableExtensible(true), FGuid(AGuid), FNom(std::move(ANom)) {}

Ref<IMetaInfoClasse> TMetaInfo::GetMetaInfoClasse() {
  return TSingletonMetaInfo::GetMetaInfoClasse(ClassType());
}

TMetaInfoClasse::TMetaInfoClasse(const ClassInfo* AClasse, Ref<IMetaInfoClasse> AParent)
    : TMetaInfo(Guid{}, MajusculesInvariant(AClasse->Nom())),
      FClasse(AClasse),
      FParent(std::move(AParent)) {}

// TListeMetaInfo

std::vector<Ref<IMetaInfo>>& TListeMetaInfo::ListeDuNom(StringView ANom) {
  // Creates an empty list for a new name, so callers that only look a name up must use find
  // instead.
  return FAssocStringInterface[MajusculesInvariant(ANom)];
}

Ref<IMetaInfo> TListeMetaInfo::GetMetaInfo(const Guid& AGuid, StringView ANom,
                                           std::initializer_list<StringView> AAutresNoms) {
  if (auto it = FAssocGuidInterface.find(AGuid); it != FAssocGuidInterface.end()) return it->second;
  Ref<IMetaInfo> info = Creer<TMetaInfo>(AGuid, String(ANom));
  FAssocGuidInterface.emplace(AGuid, info);
  ListeDuNom(ANom).push_back(info);
  // The same object is listed under each alias: INTEGER with alias LONGINT gives two names and one
  // object. An alias that equals ANom once upper-cased would list it twice, and GetMetaInfoParNom
  // would then return nil.
  for (StringView alias : AAutresNoms) ListeDuNom(alias).push_back(info);
  return info;
}

Ref<IMetaInfoClasse> TListeMetaInfo::GetMetaInfoClasse(const ClassInfo* AClasse) {
  if (!AClasse) return nullptr;
  // A kind without class, or another class of the same name, may be in this list, so only the
  // class pointer decides.
  for (const Ref<IMetaInfo>& info : ListeDuNom(AClasse->Nom())) {
    Ref<IMetaInfoClasse> classe = Interroger<IMetaInfoClasse>(info);
    if (classe && classe->GetClasse() == AClasse) return classe;
  }
  // Ancestors are created first, up to the nil parent of the root, so the new object can hold its
  // parent from construction.
  Ref<IMetaInfoClasse> parent = GetMetaInfoClasse(AClasse->Parent());
  Ref<IMetaInfoClasse> info = Creer<TMetaInfoClasse>(AClasse, std::move(parent));
  ListeDuNom(AClasse->Nom()).push_back(info);
  return info;
}

Ref<IMetaInfo> TListeMetaInfo::GetMetaInfoParNom(StringView ANom) const {
  auto it = FAssocStringInterface.find(MajusculesInvariant(ANom));
  // With two objects under one name the choice would be arbitrary, so the answer is nil.
  if (it == FAssocStringInterface.end() || it->second.size() != 1) return nullptr;
  return it->second.front();
}

// TSingletonMetaInfo

namespace {
// Recursive because a thread holding TVerrouMetaInfo takes it again inside GetMetaInfoParNom.
TInstanceGlobale<std::recursive_mutex> GSectionMetaInfo;
}  // namespace

std::recursive_mutex& TSingletonMetaInfo::SectionCritique() { return GSectionMetaInfo.Obtenir(); }

// Called with the section held.
TListeMetaInfo& TSingletonMetaInfo::Liste() {
  return FListe.Obtenir([] {
    EnregistrerFinaliseur<TSingletonMetaInfo>(cfFinalisationPrecoce);
    return std::make_unique<TListeMetaInfo>();
  });
}

Ref<IMetaInfo> TSingletonMetaInfo::GetMetaInfo(const Guid& AGuid, StringView ANom,
                                               std::initializer_list<StringView> AAutresNoms) {
  std::lock_guard verrou(SectionCritique());
  return Liste().GetMetaInfo(AGuid, ANom, AAutresNoms);
}

Ref<IMetaInfoClasse> TSingletonMetaInfo::GetMetaInfoClasse(const ClassInfo* AClasse) {
  std::lock_guard verrou(SectionCritique());
  return Liste().GetMetaInfoClasse(AClasse);
}

Ref<IMetaInfo> TSingletonMetaInfo::GetMetaInfoParNom(StringView ANom) {
  std::lock_guard verrou(SectionCritique());
  return Liste().GetMetaInfoParNom(ANom);
}

size_t TSingletonMetaInfo::NombreNoms() {
  std::lock_guard verrou(SectionCritique());
  return Liste().NombreNoms();
}

void TSingletonMetaInfo::EntrerSectionCritique() { SectionCritique().lock(); }
void TSingletonMetaInfo::SortirSectionCritique() { SectionCritique().unlock(); }

void TSingletonMetaInfo::Finaliser() {
  std::unique_ptr<TListeMetaInfo> liste;
  {
    std::lock_guard verrou(SectionCritique());
    liste = FListe.Retirer();
  }
  // Freed outside the section: releasing meta-informations may run their
  // extensions' destructors.
  liste.reset();
}

// TCustomInstanciateur

TCustomInstanciateur::TCustomInstanciateur(const ClassInfo* AClasse)
    : TObjetInterfacable(true), FClasse(AClasse) {}

Ref<IInterface> TCustomInstanciateur::InstancierInterface() {
  // Until release is called, this pointer frees the object on the early return or on an exception.
  std::unique_ptr<TObject> objet = Instancier();
  auto* interfacable = dynamic_cast<TObjetInterfacable*>(objet.get());
  if (!interfacable) return nullptr;
  // The reference is taken before automatic freeing is switched on, so the object already has a
  // holder at that moment.
  Ref<IInterface> resultat(interfacable->CommeIInterface());
  // Held only through the returned reference: it must free itself with it.
  objet.release();
  interfacable->LibererDesQuePossible();
  return resultat;
}

}  // namespace orv
