/*
 * Gives the update service's errors their stored form and their displayed text. A class with
 * fields of its own writes the TErreur part first and then those fields, and reads them back in
 * the same sequence; the messages are formatted from the same fields at the moment they are asked
 * for. The registration at the end lets an error that arrives inside a result be rebuilt as its
 * own class, so it has to run before such a result is read.
 */
#include "shell/miseajour/ErreursSvcMaj.h"

#include "foundation/serialisation/ObjetSerialisable.h"
#include "platform/rtl/Format.h"
#include "shell/miseajour/Chaines_MiseAJour.h"

namespace orv {

// The own fields follow the error's data, strings and 32-bit integers as the formatter writes them.
#define ORV_SERIALISATION_ERREUR_SVCMAJ(Classe, Ecrire, Lire)                                \
  void Classe::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {   \
    TErreur::Serialiser(AFormateur, AFormat);                                                \
    Ecrire;                                                                                  \
  }                                                                                          \
  void Classe::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) { \
    TErreur::Deserialiser(AFormateur, AFormat);                                              \
    Lire;                                                                                    \
  }

// The third argument must undo the second call for call, since the reads follow the order of the
// writes. Where a class has two fields, the parentheses make the pair a single macro argument and
// the comma operator runs its calls from left to right.
ORV_SERIALISATION_ERREUR_SVCMAJ(TSvcMajErreurVersionInexistante, AFormateur.WriteString(FVersion),
                                FVersion = AFormateur.ReadString())
ORV_SERIALISATION_ERREUR_SVCMAJ(TSvcMajErreurVersionEnCours, AFormateur.WriteString(FVersion),
                                FVersion = AFormateur.ReadString())
ORV_SERIALISATION_ERREUR_SVCMAJ(TSvcMajErreurConnecWinHttp, AFormateur.WriteInteger(FCode),
                                FCode = AFormateur.ReadInteger())
ORV_SERIALISATION_ERREUR_SVCMAJ(TSvcMajErreurPlaceDisqueInsuffisante,
                                (AFormateur.WriteInteger(FMoRestants), AFormateur.WriteString(FLecteur)),
                                (FMoRestants = AFormateur.ReadInteger(), FLecteur = AFormateur.ReadString()))
ORV_SERIALISATION_ERREUR_SVCMAJ(TSvcMajErreurTypeMimeNonValide,
                                (AFormateur.WriteString(FTypeMime), AFormateur.WriteString(FContenuReponse)),
                                (FTypeMime = AFormateur.ReadString(), FContenuReponse = AFormateur.ReadString()))
ORV_SERIALISATION_ERREUR_SVCMAJ(TSvcMajErreurFichierNonSigne, AFormateur.WriteString(FCodeErreur),
                                FCodeErreur = AFormateur.ReadString())
ORV_SERIALISATION_ERREUR_SVCMAJ(TSvcMajErreurInstallation, AFormateur.WriteString(FListeProcessus),
                                FListeProcessus = AFormateur.ReadString())

#undef ORV_SERIALISATION_ERREUR_SVCMAJ

String TSvcMajErreurVersionInexistante::GetMessage() { return Format(RS_SvcMajVersionInexistante_S, {FVersion}); }
String TSvcMajErreurVersionEnCours::GetMessage() { return Format(RS_SvcMajVersionEnCours_S, {FVersion}); }
String TSvcMajErreurConnecWinHttp::GetMessage() { return Format(RS_ErrConnecWinHttp_D, {FCode}); }
// The drive comes first in the text although it is stored second.
String TSvcMajErreurPlaceDisqueInsuffisante::GetMessage() {
  return Format(RS_SvcMajPlaceDisqueInsuffisante_SD, {FLecteur, FMoRestants});
}
// Only the MIME type is shown; the response content is left to callers that ask for it through
// GetContenuReponse.
String TSvcMajErreurTypeMimeNonValide::GetMessage() { return Format(RS_SvcMajTypeMimeNonValide_S, {FTypeMime}); }
String TSvcMajErreurFichierNonSigne::GetMessage() { return Format(RS_SvcMajFichierNonSigne_S, {FCodeErreur}); }
String TSvcMajErreurInstallation::GetMessage() { return Format(RS_SvcMajInstallation_S, {FListeProcessus}); }
// With no field to insert, the text is used as it stands, and the class keeps the serialisation it
// inherits from TErreur.
String TSvcMajErreurSignature::GetMessage() { return String(RS_SvcMajSignature); }

// A new error class needs a line here as well as its serialisation pair above; the order of the
// lines differs from the header's.
void DeclarerErreursSvcMaj() {
  DeclarerClasseSerialisable<TSvcMajErreurVersionInexistante>();
  DeclarerClasseSerialisable<TSvcMajErreurConnecWinHttp>();
  DeclarerClasseSerialisable<TSvcMajErreurInstallation>();
  DeclarerClasseSerialisable<TSvcMajErreurVersionEnCours>();
  DeclarerClasseSerialisable<TSvcMajErreurTypeMimeNonValide>();
  DeclarerClasseSerialisable<TSvcMajErreurFichierNonSigne>();
  DeclarerClasseSerialisable<TSvcMajErreurPlaceDisqueInsuffisante>();
  DeclarerClasseSerialisable<TSvcMajErreurSignature>();
}

}  // namespace orv
