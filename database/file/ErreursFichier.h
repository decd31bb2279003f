// Failures around base files that travel between the console and a server: the errors of the
// extraction of a hosted archive (results shown to the user), and the exceptions of the management
// of a file kept on the remote side.
#pragma once

#include "foundation/results/Resultat.h"
#include "foundation/serialisation/Version.h"

namespace orv {

class TErreurExtracteurArchiveIdent : public TErreur {
  ORV_CLASSE(TErreurExtracteurArchiveIdent, TErreur)
public:
  using TErreur::TErreur;
  String GetMessage() override;
};

class TErreurExtracteurArchiveNumeroHebergement : public TErreur {
  ORV_CLASSE(TErreurExtracteurArchiveNumeroHebergement, TErreur)
public:
  using TErreur::TErreur;
  String GetMessage() override;
};

// The archive was made by a newer version than the hosted one. Counts as an error. Content: the
// result's, then the file's version and the hosted version.
class TErreurExtracteurVersionNonSupportee : public TResultat {
  ORV_CLASSE(TErreurExtracteurVersionNonSupportee, TResultat)
public:
  using TResultat::TResultat;
  TErreurExtracteurVersionNonSupportee(bool AAutoLiberation, TypeVersion AVersionFichier, TypeVersion AVersionHebergee);

  String GetMessage() override;
  bool EstErreur() override { return true; }

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  TypeVersion FVersionFichier;
  TypeVersion FVersionHebergee;
};

// Content: the message, then the title.
class EExceptionGestionFichierADistance : public EExceptionSerialisable {
  ORV_EXCEPTION_SERIALISABLE(EExceptionGestionFichierADistance, EExceptionSerialisable)
  EExceptionGestionFichierADistance(String AMessage, String ATitre);

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  String FTitre;
};

// The remote side asks the console to save under another name.
class EExceptionGFADDemandeEnregistrerSous : public EExceptionGestionFichierADistance {
  ORV_EXCEPTION_SERIALISABLE(EExceptionGFADDemandeEnregistrerSous, EExceptionGestionFichierADistance)
};

}  // namespace orv
