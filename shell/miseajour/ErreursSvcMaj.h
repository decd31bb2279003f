// The errors particular to the update service. The service sends them back inside the result
// exception of a refused or failed call; the program only reads them (their classes are declared
// at start-up so that they are rebuilt as themselves) and shows their message. Each is read as
// the error's data, then its own fields in order.
#pragma once

#include <cstdint>

#include "foundation/results/Resultat.h"

namespace orv {

// The response content of a download that came with an unexpected MIME type.
class IErreurTypeMimeNonValide : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{78D86EC1-8609-4030-9B20-338C6A8262D1}");
  virtual String GetContenuReponse() = 0;

protected:
  ~IErreurTypeMimeNonValide() = default;
};

// The version asked for does not exist.
class TSvcMajErreurVersionInexistante : public TErreur {
  ORV_CLASSE(TSvcMajErreurVersionInexistante, TErreur)
public:
  explicit TSvcMajErreurVersionInexistante(bool AAutoLiberation) : TErreur(AAutoLiberation) {}
  TSvcMajErreurVersionInexistante(bool AAutoLiberation, StringView AVersion)
      : TErreur(AAutoLiberation), FVersion(AVersion) {}
  String GetMessage() override;
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  String FVersion;
};

// The version is already being downloaded.
class TSvcMajErreurVersionEnCours : public TErreur {
  ORV_CLASSE(TSvcMajErreurVersionEnCours, TErreur)
public:
  explicit TSvcMajErreurVersionEnCours(bool AAutoLiberation) : TErreur(AAutoLiberation) {}
  TSvcMajErreurVersionEnCours(bool AAutoLiberation, StringView AVersion)
      : TErreur(AAutoLiberation), FVersion(AVersion) {}
  String GetMessage() override;
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  String FVersion;
};

// The download server could not be reached; FCode is the HTTP layer's error code.
class TSvcMajErreurConnecWinHttp : public TErreur {
  ORV_CLASSE(TSvcMajErreurConnecWinHttp, TErreur)
public:
  explicit TSvcMajErreurConnecWinHttp(bool AAutoLiberation) : TErreur(AAutoLiberation) {}
  TSvcMajErreurConnecWinHttp(bool AAutoLiberation, int32_t ACode) : TErreur(AAutoLiberation), FCode(ACode) {}
  String GetMessage() override;
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  int32_t FCode = 0;
};

// Not enough room left on the drive for the download.
class TSvcMajErreurPlaceDisqueInsuffisante : public TErreur {
  ORV_CLASSE(TSvcMajErreurPlaceDisqueInsuffisante, TErreur)
public:
  explicit TSvcMajErreurPlaceDisqueInsuffisante(bool AAutoLiberation) : TErreur(AAutoLiberation) {}
  TSvcMajErreurPlaceDisqueInsuffisante(bool AAutoLiberation, int32_t AMoRestants, StringView ALecteur)
      : TErreur(AAutoLiberation), FMoRestants(AMoRestants), FLecteur(ALecteur) {}
  String GetMessage() override;
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  int32_t FMoRestants = 0;
  String FLecteur;
};

// The download came with an unexpected MIME type; the response content is kept.
class TSvcMajErreurTypeMimeNonValide : public TErreur, public IErreurTypeMimeNonValide {
  ORV_CLASSE(TSvcMajErreurTypeMimeNonValide, TErreur, IErreurTypeMimeNonValide)
public:
  explicit TSvcMajErreurTypeMimeNonValide(bool AAutoLiberation) : TErreur(AAutoLiberation) {}
  TSvcMajErreurTypeMimeNonValide(bool AAutoLiberation, StringView ATypeMime, StringView AContenuReponse)
      : TErreur(AAutoLiberation), FTypeMime(ATypeMime), FContenuReponse(AContenuReponse) {}
  String GetMessage() override;
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  String GetContenuReponse() override { return FContenuReponse; }

  String FTypeMime;
  String FContenuReponse;
};

// The downloaded file's signature did not verify.
class TSvcMajErreurFichierNonSigne : public TErreur {
  ORV_CLASSE(TSvcMajErreurFichierNonSigne, TErreur)
public:
  explicit TSvcMajErreurFichierNonSigne(bool AAutoLiberation) : TErreur(AAutoLiberation) {}
  TSvcMajErreurFichierNonSigne(bool AAutoLiberation, StringView ACodeErreur)
      : TErreur(AAutoLiberation), FCodeErreur(ACodeErreur) {}
  String GetMessage() override;
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  String FCodeErreur;
};

// Running processes keep the installation from starting.
class TSvcMajErreurInstallation : public TErreur {
  ORV_CLASSE(TSvcMajErreurInstallation, TErreur)
public:
  explicit TSvcMajErreurInstallation(bool AAutoLiberation) : TErreur(AAutoLiberation) {}
  TSvcMajErreurInstallation(bool AAutoLiberation, StringView AListeProcessus)
      : TErreur(AAutoLiberation), FListeProcessus(AListeProcessus) {}
  String GetMessage() override;
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  String FListeProcessus;
};

// The machine cannot check the signatures of what the service downloads. No own field.
class TSvcMajErreurSignature : public TErreur {
  ORV_CLASSE(TSvcMajErreurSignature, TErreur)
public:
  using TErreur::TErreur;
  String GetMessage() override;
};

// Declares the eight classes so that they are read back as themselves.
void DeclarerErreursSvcMaj();

}  // namespace orv
