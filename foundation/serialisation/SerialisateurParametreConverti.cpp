/*
 * Serialises values of one type by way of a second, wire value. A container carries both: the
 * type's own value in its storage and the wire value in sub-container 0. Writing converts, then
 * lets the wire serialiser write; reading lets it read, then converts back. The wire value is
 * emptied after use, so the container can serve again.
 */
#include "foundation/serialisation/SerialisateurParametreConverti.h"

#include <cstring>

#include "foundation/serialisation/Chaines_Serialisation.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

TSerialisateurParametre& ObjetTransmis(const Ref<ISerialisateurParametre>& ASerialisateur) {
  auto* objet = dynamic_cast<TSerialisateurParametre*>(ASerialisateur.get());
  // Both conditions matter: the cast gives access to MemeEncodage and EcrireDescription, and
  // without a memory form the wire serialiser could not hold the intermediate value.
  if (!objet || !ASerialisateur->FormeMemoire())
    throw EInvalidOperation(Format(RS_SansFormeMemoire_S, {TSerialisateurParametreConverti::StaticClassType()->Nom()}));
  return *objet;
}

}  // namespace

TSerialisateurParametreConverti::TSerialisateurParametreConverti(PTypeInfo AType,
                                                                 Ref<ISerialisateurParametre> ATransmis)
    : TSerialisateurParametre(true), FTransmission(*AType->Transmission), FTransmis(std::move(ATransmis)) {
  // Called only for its check, so that an unusable wire serialiser is refused at construction and
  // not during a call.
  ObjetTransmis(FTransmis);
  // The size and operations are those of the type itself, while Taille() and Alignement() answer
  // for the wire type.
  DefinirFormeMemoire({AType->Taille, FTransmission.Alignement, AType->Operations});
}

TConteneurParametre* TSerialisateurParametreConverti::CreerConteneur(StringView ANom) {
  std::unique_ptr<TConteneurParametre> conteneur = CreerConteneurSimple(ANom);
  conteneur->SetNombreSousConteneurs(1);
  try {
    conteneur->SetSousConteneurs(0, FTransmis->CreerConteneur(ANom));
  } catch (...) {
    // The container is handed over with release() because LibererConteneur takes ownership and
    // frees it; keeping it in the unique_ptr as well would free it twice.
    LibererConteneur(conteneur.release(), false);
    throw;
  }
  return conteneur.release();
}

void TSerialisateurParametreConverti::LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) {
  if (!AConteneur) return;
  // The wire container must go back to the serialiser that made it, and before the base call,
  // which frees the outer container.
  if (AConteneur->NombreSousConteneurs() > 0) FTransmis->LibererConteneur(AConteneur->SousConteneurs(0), false);
  AConteneur->SetNombreSousConteneurs(0);
  TSerialisateurParametre::LibererConteneur(AConteneur, ALiberer);
}

void TSerialisateurParametreConverti::CopierValeur(const void* ASource, void* ADestination, bool) {
  const TOperationsValeur* operations = Forme().Operations;
  // Copier replaces a live value, so the destination must already be constructed; a type without
  // operations is copied as plain bytes.
  if (operations)
    operations->Copier(ASource, ADestination);
  else
    std::memcpy(ADestination, ASource, static_cast<size_t>(Forme().Taille));
}

void TSerialisateurParametreConverti::FinaliserValeur(void* AAdresse, bool) {
  const TOperationsValeur* operations = Forme().Operations;
  if (operations) {
    // Destroying and constructing again leaves an empty but live value, which can be assigned to
    // or finalised once more.
    operations->Detruire(AAdresse);
    operations->Construire(AAdresse);
  } else {
    std::memset(AAdresse, 0, static_cast<size_t>(Forme().Taille));
  }
}

void TSerialisateurParametreConverti::EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                   TypeClasseFormatSerialisation AFormat, bool AEnPlace) {
  TConteneurParametre& transmis = *AConteneur.SousConteneurs(0);
  FTransmission.VersTransmis(AConteneur.AdresseValeur(), transmis.AdresseValeur());
  try {
    FTransmis->EcrireValeur(transmis, AFormateur, AFormat, AEnPlace);
  } catch (...) {
    FTransmis->FinaliserValeur(transmis.AdresseValeur(), false);
    throw;
  }
  FTransmis->FinaliserValeur(transmis.AdresseValeur(), false);
}

void TSerialisateurParametreConverti::LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                 TypeClasseFormatSerialisation AFormat, bool AEnPlace) {
  TConteneurParametre& transmis = *AConteneur.SousConteneurs(0);
  try {
    FTransmis->LireValeur(transmis, AFormateur, AFormat, AEnPlace);
    // The conversion runs inside the try because the wire value is already filled by then and has
    // to be emptied if the conversion throws.
    FTransmission.DepuisTransmis(transmis.AdresseValeur(), AConteneur.AdresseValeur());
  } catch (...) {
    FTransmis->FinaliserValeur(transmis.AdresseValeur(), false);
    throw;
  }
  FTransmis->FinaliserValeur(transmis.AdresseValeur(), false);
}

bool TSerialisateurParametreConverti::MemeEncodage(TSerialisateurParametre& AAutre) {
  // A peer's description holds the wire type's serialiser, so the wire serialiser does the
  // comparing; the base test on this object's own class would not match it.
  return ObjetTransmis(FTransmis).MemeEncodage(AAutre);
}

void TSerialisateurParametreConverti::EcrireDescription(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  ObjetTransmis(FTransmis).EcrireDescription(AFormateur, AFormat);
}

}  // namespace orv
