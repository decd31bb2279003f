/*
 * Enters interface names and parameter classes in the registry through two small templates, so
 * that one line covers one interface or one parameter kind. DeclarerParametre builds on
 * DeclarerInterface, and the string array class declares itself at the end.
 */
#include "foundation/results/DeclarerClassesTypes.h"

#include "foundation/results/CustomArray.h"

namespace orv {

namespace {

template <Interface I>
void DeclarerInterface(StringView ANom) {
  // The returned value is dropped: the call is made for the entry that ties the identifier to the
  // name.
  TSingletonMetaInfo::GetMetaInfo(I::IID, ANom);
}

// The parameter class (linked with its kind, declared on the way), then its
// interface's name.
template <class I>
void DeclarerParametre(StringView ANomInterface) {
  DeclarerClasseSerialisable<TParametre<I>>();
  DeclarerInterface<I>(ANomInterface);
}

}  // namespace

void DeclarerClassesTypes() {
  DeclarerInterface<IAvecMetaInfoTypeDonnee>(u"IAvecMetaInfoTypeDonnee");
  DeclarerInterface<IAvecClasseParametre>(u"IAvecClasseParametre");
  // The name is written out beside the type because the template takes it as a plain text, so both
  // must be changed together. This line declares TParametre<IParametreBooleen>, then names
  // IParametreBooleen.
  DeclarerParametre<IParametreBooleen>(u"IParametreBooleen");
  DeclarerParametre<IParametreByte>(u"IParametreByte");
  DeclarerParametre<IParametreBytes>(u"IParametreBytes");
  DeclarerParametre<IParametreCardinal>(u"IParametreCardinal");
  DeclarerParametre<IParametreDateTime>(u"IParametreDateTime");
  DeclarerParametre<IParametreDouble>(u"IParametreDouble");
  DeclarerParametre<IParametreInt64>(u"IParametreInt64");
  DeclarerParametre<IParametreInteger>(u"IParametreInteger");
  DeclarerParametre<IParametreIntegerDynArray>(u"IParametreIntegerDynArray");
  DeclarerParametre<IParametreString>(u"IParametreString");

  DeclarerInterface<IInstanciateurArray>(u"IInstanciateurArray");
  DeclarerInterface<IAvecMetaInfoTypeElements>(u"IAvecMetaInfoTypeElements");
  DeclarerInterface<IAvecClasseArray>(u"IAvecClasseArray");
  TArrayOfString::DeclarerMetaInfoClasse(TArrayOfString::StaticClassType());
}

}  // namespace orv
