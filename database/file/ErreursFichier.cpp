/*
 * Gives the archive extraction errors their texts and carries the versions or the title of a
 * failure through a formatter. Each Serialiser writes the content of its parent class first and
 * then its own fields, and the matching Deserialiser reads them in the same order. These methods
 * write no field names or marks of their own, so a field added, removed or moved on one side must
 * be changed on the other too.
 */
#include "database/file/ErreursFichier.h"

#include "database/file/Chaines_ErreursFichier.h"
#include "platform/rtl/Format.h"

namespace orv {

String TErreurExtracteurArchiveIdent::GetMessage() { return String(RS_ArchiveIdentIncorrect); }

String TErreurExtracteurArchiveNumeroHebergement::GetMessage() { return String(RS_ArchiveNumeroHebergementIncorrect); }

TErreurExtracteurVersionNonSupportee::TErreurExtracteurVersionNonSupportee(bool AAutoLiberation,
                                                                           TypeVersion AVersionFichier,
                                                                           TypeVersion AVersionHebergee)
    : TResultat(AAutoLiberation),
      FVersionFichier(std::move(AVersionFichier)),
      FVersionHebergee(std::move(AVersionHebergee)) {}

String TErreurExtracteurVersionNonSupportee::GetMessage() {
  // The text is built on request from the two versions, so the side that deserialised the result
  // composes it itself from what it read.
  return Format(RS_ArchiveVersionNonSupportee_SS, {FVersionFichier.EnChaine(), FVersionHebergee.EnChaine()});
}

void TErreurExtracteurVersionNonSupportee::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TResultat::Serialiser(AFormateur, AFormat);
  FVersionFichier.Serialiser(AFormateur);
  FVersionHebergee.Serialiser(AFormateur);
}

void TErreurExtracteurVersionNonSupportee::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  // The parent's part must be consumed first, or the versions would be read from its bytes.
  TResultat::Deserialiser(AFormateur, AFormat);
  FVersionFichier.Deserialiser(AFormateur);
  FVersionHebergee.Deserialiser(AFormateur);
}

// The message goes to the parent class, which also serialises it; only the title is kept here.
EExceptionGestionFichierADistance::EExceptionGestionFichierADistance(String AMessage, String ATitre)
    : EExceptionSerialisable(std::move(AMessage)), FTitre(std::move(ATitre)) {}

void EExceptionGestionFichierADistance::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Serialiser(AFormateur, AFormat);
  AFormateur.WriteString(FTitre);
}

void EExceptionGestionFichierADistance::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Deserialiser(AFormateur, AFormat);
  FTitre = AFormateur.ReadString();
}

}  // namespace orv
