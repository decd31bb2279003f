/*
 * Provides the default behaviour of parameter serialisers: releasing containers, comparing
 * serialisers and guarding sizes. FForme counts only while FAvecForme is set; Deserialiser clears
 * that flag, after which Forme and CreerConteneurSimple throw. Releasing goes through the virtual
 * PositionnerConteneur and FinaliserValeur, so derived kinds bring their own handling of the
 * value.
 */
#include "foundation/serialisation/SerialisateurParametre.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "foundation/serialisation/Chaines_Serialisation.h"
#include "foundation/serialisation/Formateur.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

TSerialisateurParametre* Objet(ISerialisateurParametre* ASerialisateur) {
  return dynamic_cast<TSerialisateurParametre*>(ASerialisateur);
}

}  // namespace

// ---- TSerialisateurParametre

void TSerialisateurParametre::LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) {
  if (!AConteneur) return;
  std::unique_ptr<TConteneurParametre> conteneur(AConteneur);
  // The container may have been pointed at a value outside itself. Moving it back to its own
  // storage first means that the value finalised is the container's own and not the caller's.
  PositionnerConteneur(*AConteneur, AConteneur->AdresseStockage());
  FinaliserValeur(AConteneur->AdresseValeur(), ALiberer);
}

bool TSerialisateurParametre::EstCompatibleAvec(ISerialisateurParametre* AAutre) {
  return AAutre && Taille() == AAutre->Taille() && Alignement() == AAutre->Alignement();
}

void TSerialisateurParametre::EcrireDescription(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  ElementTrace(AFormateur, u"Classe", [&] { AFormateur.WriteString(ClassName()); });
}

bool TSerialisateurParametre::MemeEncodage(TSerialisateurParametre& AAutre) {
  return ClassType() == AAutre.ClassType();
}

void TSerialisateurParametre::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Deserialiser(AFormateur, AFormat);
  OublierFormeMemoire();
}

const TypeFormeMemoire& TSerialisateurParametre::Forme() {
  if (!FAvecForme) throw EInvalidOperation(Format(RS_SansFormeMemoire_S, {ClassName()}));
  return FForme;
}

std::unique_ptr<TConteneurParametre> TSerialisateurParametre::CreerConteneurSimple(StringView ANom) {
  return CreerPossede<TConteneurParametre>(String(ANom), Forme(), Taille());
}

int32_t TSerialisateurParametre::Taille32(int64_t ATaille) {
  // The check is made in 64 bits, before the cast: 2147483647 passes, 2147483648 and -1 throw.
  if (ATaille < 0 || ATaille > std::numeric_limits<int32_t>::max()) throw ERangeError(String(SRangeError));
  return static_cast<int32_t>(ATaille);
}

int32_t TSerialisateurParametre::LireTaille(IFormatter& AFormateur) {
  const uint32_t taille = AFormateur.ReadCardinal();
  // A Cardinal of 0x80000000 or more would turn negative in the cast, so the read fails instead.
  if (taille > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) throw EReadError(String(RS_ErreurLectureFlux));
  return static_cast<int32_t>(taille);
}

bool TSerialisateurParametre::MemesEncodages(ISerialisateurParametre* AA, ISerialisateurParametre* AB) {
  TSerialisateurParametre* a = Objet(AA);
  TSerialisateurParametre* b = Objet(AB);
  // A null, or a serialiser outside this class family, gives a null cast and so the answer false.
  return a && b && a->MemeEncodage(*b);
}

}  // namespace orv
