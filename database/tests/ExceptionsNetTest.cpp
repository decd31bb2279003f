/*
 * Checks the texts that exceptions and error results build, and that they keep their class and
 * fields through a binary stream. The exception round trips share one path: EcrireException fills
 * a FluxExceptionsNet, the bytes are read from position 0, and LireEtRelancerException throws the
 * rebuilt object, which a catch clause for the expected class examines. That clause leaves by
 * return or continue, so reaching the ADD_FAILURE behind it means nothing was thrown. The
 * remaining tests call the text builder directly, patch serialised bytes, or pass a result through
 * EcrireInterface and LireInterface.
 */
#include "database/base/ExceptionsNet.h"

#include <gtest/gtest.h>

#include "database/file/ErreursFichier.h"
#include "foundation/serialisation/BinaryFormatter.h"

namespace orv {
namespace {

struct FluxExceptionsNet {
  // Must stay declared before formateur, whose initialiser takes its address. Destruction runs in
  // reverse, so the formatter goes before the stream it points to. Writing and reading share one
  // position, which is why a test that reads back through the same object first calls
  // SetPosition(0).
  TBytesStream flux;
  std::unique_ptr<TBinaryFormatter> formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IFormatter& f() { return static_cast<IBinaryFormatter&>(*formateur); }
};

struct CasAbandonLecture {
  TypeCauseAbandonLecture Cause;
  const char16_t* Message;  // before
  const char16_t* TitreAttendu;
  const char16_t* MessageAttendu;
};

TEST(ExceptionsNet, TheCauseOfAnAbandonGivesItsTitleAndMessage) {
  constexpr const char16_t* kTitreDefaut = u"Lecture de la base impossible";
  constexpr const char16_t* kMessageDefaut = u"Lecture de ce fichier de données impossible !";
  constexpr const char16_t* kTitreClient = u"Consultation de la base client impossible !";
  const CasAbandonLecture cas[] = {
      {CausePreRenseignee, u"", kTitreDefaut, kMessageDefaut},
      {CausePreRenseignee, u"Base verrouillée", u"titre", u"Base verrouillée"},
      {ResterSilencieux, u"", u"titre", u""},
      {BaseClientNonConsultable, u"x", kTitreClient,
       u"Il vous manque le certificat \"Intervenant SAV\" pour lire des bases client !!!"},
      {ServiceWebRGPDInjoignable, u"x", kTitreClient, u"Service Web RGPD injoignable"},
      {ErreurInconnue, u"x", kTitreDefaut, kMessageDefaut},
      {static_cast<TypeCauseAbandonLecture>(5), u"x", kTitreDefaut, kMessageDefaut},
  };
  // Each row starts with the title "titre", so a row expecting "titre" shows that the title was
  // left alone. CausePreRenseignee keeps a message already set and falls back to the default texts
  // when it is empty; ResterSilencieux leaves both as they are, even with an empty message. The
  // value 5, cast from an integer, gets the same default texts as ErreurInconnue.
  for (const CasAbandonLecture& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.Cause));
    EExceptionAbandonLecture abandon(nullptr, c.Cause);
    abandon.SetMessage(c.Message);
    abandon.SetTitre(u"titre");
    abandon.DeterminerMessageEtTitreSelonCause();
    EXPECT_EQ(abandon.Titre(), c.TitreAttendu);
    EXPECT_EQ(abandon.Message(), c.MessageAttendu);
  }
}

TEST(ExceptionsNet, AnUnknownCauseReadBackBecomesTheLowest) {
  EExceptionAbandonLecture abandon(nullptr, ErreurInconnue);
  abandon.SetTitre(u"Titre");
  FluxExceptionsNet ecrit;
  abandon.Serialiser(ecrit.f(), TFSTout::Classe());
  // The cause is located from the end of the bytes: the title "Titre" takes 5 characters after a
  // 4-byte length, and the cause takes the 4 bytes before that. Size - 13 is therefore its lowest
  // byte. Changing the title's length means changing the 5 below.
  TBytes octets = ecrit.flux.Bytes();
  // The message (empty), the nil result, then the cause and the title.
  const size_t positionCause = octets.size() - 4 - 5 - 4;
  ASSERT_EQ(octets[positionCause], ErreurInconnue);
  // 20 is outside the causes the reader accepts. It comes back as PasDErreur, and the title that
  // follows is still read correctly, so the replacement does not shift the stream.
  octets[positionCause] = 20;
  TBytesStream flux(octets);
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  EExceptionAbandonLecture relu(nullptr, ErreurInconnue);
  relu.Deserialiser(static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe());
  EXPECT_EQ(relu.Cause(), PasDErreur);
  EXPECT_EQ(relu.Titre(), u"Titre");
}

TEST(ExceptionsNet, ANewerVersionAbandonTravelsWithItsFieldsAndBuildsTheSameTexts) {
  for (bool commandeMAJ : {true, false}) {
    SCOPED_TRACE(commandeMAJ);
    EExceptionAbandonLectureVersionUlterieure abandon(nullptr, u"https://kerbel.example/maj", commandeMAJ, true,
                                                      u"Vardex", u"2027.1");
    // The texts are built before writing because the message and title travel with the fields.
    // After the trip the same call is repeated on the copy, which shows that the fields alone are
    // enough to rebuild identical texts.
    abandon.DeterminerMessageEtTitreSelonCause();
    EXPECT_EQ(abandon.Titre(), u"Mettez à jour votre version de consultation de Vardex !");
    EXPECT_EQ(abandon.Message(),
              commandeMAJ ? u"Pour pouvoir ouvrir cette base, vous devez installer la dernière version de 2027.1 "
                            u"(Assistance > Mise à jour...)"
                          : u"Pour pouvoir ouvrir cette base, vous devez installer la dernière version de 2027.1 "
                            u"(<a href=\"https://kerbel.example/maj\">https://kerbel.example/maj</a>)");

    FluxExceptionsNet ecrit;
    EcrireException(ecrit.f(), abandon);
    FluxExceptionsNet lecture;
    // The bytes are copied into a second stream, so reading depends on nothing held by the writing
    // formatter. Write leaves the position after the last byte, hence the return to 0.
    lecture.flux.Write(ecrit.flux.Memory(), ecrit.flux.Size());
    lecture.flux.SetPosition(0);
    try {
      LireEtRelancerException(lecture.f());
    } catch (EExceptionAbandonLectureVersionUlterieure& relu) {
      EXPECT_EQ(relu.Cause(), VersionUlterieure);
      EXPECT_EQ(relu.FURLSiteWeb, u"https://kerbel.example/maj");
      EXPECT_EQ(relu.FCommandeMAJ, commandeMAJ);
      EXPECT_TRUE(relu.FEnConsult);
      EXPECT_EQ(relu.FNomProduit, u"Vardex");
      EXPECT_EQ(relu.FVersionLue, u"2027.1");
      EXPECT_EQ(relu.Titre(), abandon.Titre());
      EXPECT_EQ(relu.Message(), abandon.Message());
      relu.DeterminerMessageEtTitreSelonCause();
      EXPECT_EQ(relu.Titre(), abandon.Titre());
      EXPECT_EQ(relu.Message(), abandon.Message());
      continue;
    }
    // Reached when LireEtRelancerException returns normally. An exception of an unrelated class
    // passes the catch clause and leaves the test body, where gtest reports it.
    ADD_FAILURE() << "not raised again as its own class";
  }
  // The fourth argument is FEnConsult: with false, the title names the product without mentioning
  // consultation.
  EExceptionAbandonLectureVersionUlterieure horsConsultation(nullptr, u"", true, false, u"Vardex", u"2027.1");
  horsConsultation.DeterminerMessageEtTitreSelonCause();
  EXPECT_EQ(horsConsultation.Titre(), u"Mettez à jour Vardex !");
}

TEST(ExceptionsNet, ExceptionsCarryTheirResultAndTravelWithIt) {
  EExceptionAbandonPourRecuperationBackup abandon(
      Ref<IResultat>(Creer<TErreur>(true, u"Base endommagée")->CommeIResultat()), u"base.bak");
  // No message was given to the exception: it takes the one of the result it carries.
  EXPECT_EQ(abandon.Message(), u"Base endommagée");
  FluxExceptionsNet ecrit;
  EcrireException(ecrit.f(), abandon);
  ecrit.flux.SetPosition(0);
  try {
    LireEtRelancerException(ecrit.f());
  } catch (const EExceptionAbandonPourRecuperationBackup& relu) {
    EXPECT_EQ(relu.FNomFichierBackup, u"base.bak");
    ASSERT_TRUE(relu.Resultat());
    EXPECT_EQ(relu.Resultat()->GetMessage(), u"Base endommagée");
    return;
  }
  ADD_FAILURE() << "not raised again as its own class";
}

TEST(ExceptionsNet, ArchiveExtractionErrorsGiveTheirTexts) {
  // Versions are printed with as many numbers as they hold: four give 2026.0.1.4, two give 2025.1,
  // without padding zeros.
  Ref<TErreurExtracteurVersionNonSupportee> version =
      Creer<TErreurExtracteurVersionNonSupportee>(true, TypeVersion{2026, 0, 1, 4}, TypeVersion{2025, 1});
  EXPECT_TRUE(version->EstErreur());
  const String attendu =
      u"Le fichier a été généré avec une version supérieure (2026.0.1.4) à celle qui est hébergée (2025.1).\r\n"
      u"Demandez à ce que l'on vous installe la dernière version dans « Mon compte > Changement de version »";
  EXPECT_EQ(version->GetMessage(), attendu);

  FluxExceptionsNet ecrit;
  ecrit.f().EcrireInterface(version->CommeIResultat(), TFSTout::Classe());
  ecrit.flux.SetPosition(0);
  // The object read back is queried for IResultat, and its message must equal the one built before
  // writing.
  Ref<IResultat> relu = Interroger<IResultat>(ecrit.f().LireInterface(TFSTout::Classe()));
  ASSERT_TRUE(relu);
  EXPECT_EQ(relu->GetMessage(), attendu);

  EXPECT_EQ(Creer<TErreurExtracteurArchiveIdent>(true)->GetMessage(),
            u"Le contenu de l'archive ne correspond pas à la base courante");
  EXPECT_EQ(Creer<TErreurExtracteurArchiveNumeroHebergement>(true)->GetMessage(),
            u"Le numéro saisi lors de la génération des fichiers  n'est pas compatible avec votre n° "
            u"d'hébergement.");
}

TEST(ExceptionsNet, ARemoteSaveAsRequestTravelsWithItsTitle) {
  EExceptionGFADDemandeEnregistrerSous demande(u"Le fichier a changé", u"Enregistrer sous");
  FluxExceptionsNet ecrit;
  EcrireException(ecrit.f(), demande);
  ecrit.flux.SetPosition(0);
  try {
    LireEtRelancerException(ecrit.f());
  } catch (const EExceptionGFADDemandeEnregistrerSous& relu) {
    EXPECT_EQ(relu.Message(), u"Le fichier a changé");
    EXPECT_EQ(relu.FTitre, u"Enregistrer sous");
    return;
  }
  ADD_FAILURE() << "not raised again as its own class";
}

}  // namespace
}  // namespace orv
