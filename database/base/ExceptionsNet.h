// The exceptions of the database engine: each carries the result that collected the errors met on
// the way (nil when there is none). Most of them travel: a server's failure is rebuilt in the
// console with its result and its own fields, then raised again as its own class. The abandons of
// reading build the title and the message shown to the user from their cause.
#pragma once

#include <cstdint>

#include "foundation/results/Resultat.h"

namespace orv {

class EExceptionNet : public EResultat {
  ORV_EXCEPTION_SERIALISABLE(EExceptionNet, EResultat)
};

// A class of the family without fields of its own.
#define ORV_EXCEPTION_NET(Classe, Parent)      \
  class Classe : public Parent {               \
    ORV_EXCEPTION_SERIALISABLE(Classe, Parent) \
  }

ORV_EXCEPTION_NET(EExceptionAbandonUtilisateur, EExceptionNet);
ORV_EXCEPTION_NET(EExceptionDeserializationNetDonnee, EExceptionNet);
ORV_EXCEPTION_NET(EExceptionLectureStream, EExceptionNet);
ORV_EXCEPTION_NET(EExceptionLectureFichier, EExceptionNet);
ORV_EXCEPTION_NET(EExceptionFormatFichierInconnu, EExceptionNet);
ORV_EXCEPTION_NET(EExceptionFichierManquant, EExceptionNet);
ORV_EXCEPTION_NET(EExceptionLectureCommandesSurConversion, EExceptionNet);
ORV_EXCEPTION_NET(EExceptionLectureConflitCommandeCreationArticleInitial, EExceptionNet);
ORV_EXCEPTION_NET(EExceptionAbandonEcriture, EExceptionNet);
ORV_EXCEPTION_NET(EExceptionSerializationNetDonnee, EExceptionNet);
ORV_EXCEPTION_NET(EExceptionEcritureFichier, EExceptionNet);
ORV_EXCEPTION_NET(EExceptionEcritureFichierPhysique, EExceptionEcritureFichier);
ORV_EXCEPTION_NET(EExceptionEcritureDisqueNonPret, EExceptionEcritureFichier);
ORV_EXCEPTION_NET(EExceptionEcritureCommande, EExceptionNet);
ORV_EXCEPTION_NET(EExceptionSerialisationArticle, EExceptionNet);
ORV_EXCEPTION_NET(EExceptionDeserialisationArticle, EExceptionNet);
ORV_EXCEPTION_NET(EExceptionVerrouillageFichier, EExceptionNet);
ORV_EXCEPTION_NET(EExceptionControlePostLecture, EExceptionNet);
ORV_EXCEPTION_NET(EExceptionControlePreEcriture, EExceptionNet);
ORV_EXCEPTION_NET(EExceptionArretServeurNecessaire, EExceptionNet);
ORV_EXCEPTION_NET(EExceptionArretClientNecessaire, EExceptionNet);

#undef ORV_EXCEPTION_NET

// Why reading was abandoned. Ordinals 1, 2 and 4 to 8 are not produced here; met in a peer's
// exception they give the default texts.
enum TypeCauseAbandonLecture : uint32_t {
  PasDErreur = 0,
  VersionUlterieure = 3,
  ResterSilencieux = 9,
  CausePreRenseignee = 10,
  BaseClientNonConsultable = 11,
  ServiceWebRGPDInjoignable = 12,
  ErreurInconnue = 13,
};
inline constexpr uint32_t kDerniereCauseAbandonLecture = ErreurInconnue;

// Content: the result's, then the cause (UInt32 ordinal; read tolerantly: an ordinal above the
// last one becomes PasDErreur) and the title.
class EExceptionAbandonLecture : public EExceptionNet {
  ORV_EXCEPTION_SERIALISABLE(EExceptionAbandonLecture, EExceptionNet)
  EExceptionAbandonLecture(Ref<IResultat> AResultat, TypeCauseAbandonLecture ACause);

  TypeCauseAbandonLecture Cause() const { return FCause; }
  void SetCause(TypeCauseAbandonLecture ACause) { FCause = ACause; }
  const String& Titre() const { return FTitre; }
  void SetTitre(String ATitre) { FTitre = std::move(ATitre); }

  // Sets the title and the message that the cause calls for.
  virtual void DeterminerMessageEtTitreSelonCause();

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  TypeCauseAbandonLecture FCause = PasDErreur;
  String FTitre;
};

// The base was written by a newer version of the product. Content: the abandon's, then the web
// site's address, whether the product offers an update command, whether it runs as a read-only
// consultation edition, the product's name and the version read in the base.
class EExceptionAbandonLectureVersionUlterieure : public EExceptionAbandonLecture {
  ORV_EXCEPTION_SERIALISABLE(EExceptionAbandonLectureVersionUlterieure, EExceptionAbandonLecture)
  EExceptionAbandonLectureVersionUlterieure(Ref<IResultat> AResultat, String AURLSiteWeb, bool ACommandeMAJ,
                                            bool AEnConsult, String ANomProduit, String AVersionLue);

  void DeterminerMessageEtTitreSelonCause() override;

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  String FURLSiteWeb;
  bool FCommandeMAJ = false;
  bool FEnConsult = false;
  String FNomProduit;
  String FVersionLue;
};

// Reading was abandoned so that the named backup file is read instead. Content: the result's, then
// the backup file's name.
class EExceptionAbandonPourRecuperationBackup : public EExceptionNet {
  ORV_EXCEPTION_SERIALISABLE(EExceptionAbandonPourRecuperationBackup, EExceptionNet)
  EExceptionAbandonPourRecuperationBackup(Ref<IResultat> AResultat, String ANomFichierBackup);

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  String FNomFichierBackup;
};

// Raises an exception of class E carrying AErreur.
template <class E>
[[noreturn]] void LeverExceptionNet(const Ref<IErreur>& AErreur) {
  throw E(Ref<IResultat>(AErreur));
}

}  // namespace orv
