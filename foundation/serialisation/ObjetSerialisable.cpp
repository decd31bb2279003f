/*
 * Hangs instanciators on a class's registered meta-information and builds objects through them.
 * GetMetaInfoClasse and DeclarerMetaInfoClasse both end in DeclarerMetaInfoClasseAvec, so asking
 * an object for its meta-information also declares its class if needed.
 */
#include "foundation/serialisation/ObjetSerialisable.h"

namespace orv {

void TObjetSerialisable::Serialiser(IFormatter&, TypeClasseFormatSerialisation) {}
void TObjetSerialisable::Deserialiser(IFormatter&, TypeClasseFormatSerialisation) {}

Ref<IMetaInfoClasse> TObjetSerialisable::GetMetaInfoClasse() { return DeclarerMetaInfoClasse(ClassType()); }

void TObjetSerialisable::DeclarerInstanciateurs(const ClassInfo* AClasse, IMetaInfoClasse& AMetaInfo) {
  AMetaInfo.AjouterExtension(IInstanciateur::IID, Creer<TInstanciateurObjetSerialisable>(AClasse));
  AMetaInfo.AjouterExtension(IInstanciateurObjetSerialisable::IID,
                             Creer<TInstanciateurObjetSerialisable>(AClasse));
}

Ref<IMetaInfoClasse> TObjetSerialisable::DeclarerMetaInfoClasse(const ClassInfo* AClasse) {
  return DeclarerMetaInfoClasseAvec(AClasse, &DeclarerInstanciateurs);
}

Ref<IMetaInfoClasse> DeclarerMetaInfoClasseAvec(const ClassInfo* AClasse,
                                                void (*ADeclarerInstanciateurs)(const ClassInfo*, IMetaInfoClasse&)) {
  TVerrouMetaInfo verrou;
  Ref<IMetaInfoClasse> info = TSingletonMetaInfo::GetMetaInfoClasse(AClasse);
  // The IInstanciateur extension marks a class as already declared, so the function passed in must
  // add it, or it would run again on the next call. A null meta-information is returned as it is.
  if (info && !Supports<IInstanciateur>(info)) ADeclarerInstanciateurs(AClasse, *info);
  return info;
}

std::unique_ptr<TObject> TInstanciateurObjetSerialisable::Instancier() {
  return std::unique_ptr<TObject>(InstancierSerialisable(false));
}

TObjetSerialisable* TInstanciateurObjetSerialisable::InstancierSerialisable(bool AAutoLiberation) {
  std::unique_ptr<TObjetInterfacable> objet(FClasse->Creer<TObjetInterfacable>(AAutoLiberation));
  auto* serialisable = dynamic_cast<TObjetSerialisable*>(objet.get());
  // Ownership leaves the unique_ptr only once the cast has succeeded; otherwise the object is
  // deleted here and null is returned.
  if (serialisable) objet.release();
  return serialisable;
}

}  // namespace orv
