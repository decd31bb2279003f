/*
 * Chooses the title and message shown when reading a base is abandoned, and carries the
 * exceptions' own fields through a formatter. Each class writes its parent's content first and
 * then its own fields, and reads them back in the same sequence. No field name goes with the
 * values, so that sequence is the contract between both sides: a field added, removed or moved in
 * Serialiser needs the same change in Deserialiser.
 */
#include "database/base/ExceptionsNet.h"

#include "database/base/Chaines_NetDonnees.h"
#include "platform/rtl/Format.h"

namespace orv {

// ---- EExceptionAbandonLecture

EExceptionAbandonLecture::EExceptionAbandonLecture(Ref<IResultat> AResultat, TypeCauseAbandonLecture ACause)
    : EExceptionNet(std::move(AResultat)), FCause(ACause) {}

// A case either returns, with the texts kept or set, or breaks out of the switch to the general
// texts at the end.
void EExceptionAbandonLecture::DeterminerMessageEtTitreSelonCause() {
  switch (FCause) {
    // Leaves the title and message exactly as they were.
    case ResterSilencieux: return;
    case CausePreRenseignee:
      // A message already present is kept together with its title. With an empty message the
      // general texts apply, and they replace the title too, even one set earlier.
      if (!Message().empty()) return;
      break;
    case BaseClientNonConsultable:
      FTitre = String(RS_TitreConsultationBaseClientImpossible);
      SetMessage(String(RS_CertificatIntervenantSAVManquant));
      return;
    case ServiceWebRGPDInjoignable:
      FTitre = String(RS_TitreConsultationBaseClientImpossible);
      SetMessage(String(RS_ServiceWebRGPDInjoignable));
      return;
    // PasDErreur, VersionUlterieure, ErreurInconnue and the ordinals without an enumerator come
    // here.
    default: break;
  }
  FTitre = String(RS_TitreLectureBaseImpossible);
  SetMessage(String(RS_LectureFichierDonneesImpossible));
}

void EExceptionAbandonLecture::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  EExceptionNet::Serialiser(AFormateur, AFormat);
  // The ordinal itself travels, so renumbering the enumeration would change what a peer
  // understands.
  AFormateur.WriteLongWord(static_cast<uint32_t>(FCause));
  AFormateur.WriteString(FTitre);
}

void EExceptionAbandonLecture::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  EExceptionNet::Deserialiser(AFormateur, AFormat);
  // Kept as a plain integer until its range is checked: 13 is accepted, 14 becomes PasDErreur.
  // Ordinals such as 5, which have no enumerator, pass unchanged; the enumeration's fixed uint32_t
  // type can hold them.
  const uint32_t cause = AFormateur.ReadLongWord();
  // A cause this program does not know (a newer peer's) reads as the lowest one.
  FCause = cause <= kDerniereCauseAbandonLecture ? static_cast<TypeCauseAbandonLecture>(cause) : PasDErreur;
  FTitre = AFormateur.ReadString();
}

// ---- EExceptionAbandonLectureVersionUlterieure

EExceptionAbandonLectureVersionUlterieure::EExceptionAbandonLectureVersionUlterieure(Ref<IResultat> AResultat,
                                                                                     String AURLSiteWeb,
                                                                                     bool ACommandeMAJ, bool AEnConsult,
                                                                                     String ANomProduit,
                                                                                     String AVersionLue)
    : EExceptionAbandonLecture(std::move(AResultat), VersionUlterieure),
      FURLSiteWeb(std::move(AURLSiteWeb)),
      FCommandeMAJ(ACommandeMAJ),
      FEnConsult(AEnConsult),
      FNomProduit(std::move(ANomProduit)),
      FVersionLue(std::move(AVersionLue)) {}

// Replaces the parent's choice without looking at the cause, so even ResterSilencieux does not
// keep the earlier texts here. The fields must be filled first, by the constructor or by
// Deserialiser.
void EExceptionAbandonLectureVersionUlterieure::DeterminerMessageEtTitreSelonCause() {
  SetTitre(Format(FEnConsult ? RS_TitreMAJVersionConsultation_S : RS_TitreMAJVersion_S, {FNomProduit}));
  String message = String(RS_InstallerDerniereVersion) + u" " + FVersionLue;
  // The message ends with one way to update: the menu path when the product has an update command,
  // otherwise the web site's address.
  if (FCommandeMAJ)
    message += Format(RS_CheminCommandeMAJ_SS, {String(RS_MenuAssistance), String(RS_CommandeMiseAJour)});
  else
    message += Format(RS_LienSiteWeb_S, {FURLSiteWeb});
  SetMessage(std::move(message));
}

void EExceptionAbandonLectureVersionUlterieure::Serialiser(IFormatter& AFormateur,
                                                           TypeClasseFormatSerialisation AFormat) {
  // The parent writes the result, the cause and the title; the five fields below follow them.
  EExceptionAbandonLecture::Serialiser(AFormateur, AFormat);
  AFormateur.WriteString(FURLSiteWeb);
  AFormateur.WriteBoolean(FCommandeMAJ);
  AFormateur.WriteBoolean(FEnConsult);
  AFormateur.WriteString(FNomProduit);
  AFormateur.WriteString(FVersionLue);
}

void EExceptionAbandonLectureVersionUlterieure::Deserialiser(IFormatter& AFormateur,
                                                             TypeClasseFormatSerialisation AFormat) {
  EExceptionAbandonLecture::Deserialiser(AFormateur, AFormat);
  FURLSiteWeb = AFormateur.ReadString();
  // Two booleans in a row: exchanged on one side only, they would still read without an error, but
  // with their meanings swapped.
  FCommandeMAJ = AFormateur.ReadBoolean();
  FEnConsult = AFormateur.ReadBoolean();
  FNomProduit = AFormateur.ReadString();
  FVersionLue = AFormateur.ReadString();
}

// ---- EExceptionAbandonPourRecuperationBackup

EExceptionAbandonPourRecuperationBackup::EExceptionAbandonPourRecuperationBackup(Ref<IResultat> AResultat,
                                                                                 String ANomFichierBackup)
    : EExceptionNet(std::move(AResultat)), FNomFichierBackup(std::move(ANomFichierBackup)) {}

void EExceptionAbandonPourRecuperationBackup::Serialiser(IFormatter& AFormateur,
                                                         TypeClasseFormatSerialisation AFormat) {
  // The parent's content goes first, because the reader consumes it before it asks for the file
  // name.
  EExceptionNet::Serialiser(AFormateur, AFormat);
  AFormateur.WriteString(FNomFichierBackup);
}

void EExceptionAbandonPourRecuperationBackup::Deserialiser(IFormatter& AFormateur,
                                                           TypeClasseFormatSerialisation AFormat) {
  EExceptionNet::Deserialiser(AFormateur, AFormat);
  FNomFichierBackup = AFormateur.ReadString();
}

}  // namespace orv
