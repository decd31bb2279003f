/*
 * Handles what parameters of every kind have in common: the name and flag around the value, and
 * the link between class and data kind. The value itself goes through the virtual SerialiserValeur
 * and DeserialiserValeur, which TParametre forwards to its kind's table.
 */
#include "foundation/results/CustomParametre.h"

#include "foundation/serialisation/Formateur.h"

namespace orv {

// The order here is the stream's layout; Deserialiser must read the same items in the same order.
void TCustomParametre::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Serialiser(AFormateur, AFormat);
  AFormateur.WriteString(FNom);
  AFormateur.WriteBoolean(FLibererValeur);
  SerialiserValeur(AFormateur, AFormat);
}

void TCustomParametre::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Deserialiser(AFormateur, AFormat);
  FNom = AFormateur.ReadString();
  FLibererValeur = AFormateur.ReadBoolean();
  // Read last: if it raises, the name and flag have already been replaced.
  DeserialiserValeur(AFormateur, AFormat);
}

// Unlike Serialiser, skips the inherited part and wraps each item in a named element; each Debut
// needs its Fin.
void TCustomParametre::SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  AFormateur.DebutEcritureElement(u"Nom");
  AFormateur.WriteString(FNom);
  AFormateur.FinEcritureElement();
  AFormateur.DebutEcritureElement(u"LibererValeur");
  AFormateur.WriteBoolean(FLibererValeur);
  AFormateur.FinEcritureElement();
  AFormateur.DebutEcritureElement(u"Valeur");
  SerialiserValeur(AFormateur, AFormat);
  AFormateur.FinEcritureElement();
}

// ASource must not be null. TParametre::Assigner calls this before converting the source to its
// own kind.
void TCustomParametre::Assigner(ICustomParametre* ASource) {
  FNom = ASource->GetNom();
  FLibererValeur = ASource->GetLibererValeur();
}

Ref<IMetaInfoClasse> TCustomParametre::GetMetaInfoClasse() {
  // The lambda runs, if at all, during this call, so capturing this is enough.
  return LierClasseEtType<IAvecMetaInfoTypeDonnee, TAvecMetaInfoTypeDonnee, IAvecClasseParametre,
                          TAvecClasseParametre>(TObjetSerialisable::DeclarerMetaInfoClasse(ClassType()),
                                                ClassType(), [this] { return MetaInfoTypeDonnee(); },
                                                &IAvecClasseParametre::ProposerClasseParametre);
}

Ref<IMetaInfoClasse> TCustomParametre::DeclarerMetaInfoClasseAvecType(const ClassInfo* AClasse,
                                                                      Ref<IMetaInfo> (*ATypeDonnee)()) {
  // Without an instance, the kind comes from a function pointer. Whichever of the two paths runs
  // first creates the link; the other finds it and changes nothing.
  return LierClasseEtType<IAvecMetaInfoTypeDonnee, TAvecMetaInfoTypeDonnee, IAvecClasseParametre,
                          TAvecClasseParametre>(TObjetSerialisable::DeclarerMetaInfoClasse(AClasse), AClasse,
                                                ATypeDonnee, &IAvecClasseParametre::ProposerClasseParametre);
}

}  // namespace orv
