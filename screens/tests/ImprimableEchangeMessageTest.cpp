// The PIN letter as a PDF through the console's own PDF maker: the letter's text in the private
// file the message utility prepared, which keeps its mode, then handed to the desktop's viewer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "foundation/object/InterfaceExtensible.h"
#include "platform/rtl/Encodages.h"
#include "screens/tests/EcransEssai.h"
#include "screens/utilisateurs/EchangeMessage.h"
#include "screens/utilisateurs/ImprimableEchangeMessage.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

// Builds a PIN letter, has the console turn it into a PDF and checks the file's mode, its text and
// what the desktop opener was given. SetUp puts a fake opener first on the search path and
// registers the PDF generator before the test body asks for a print. The fixture's own folder
// holds the opener and what it recorded.
class ImprimableEchangeMessageEssai : public test::EcransEssai {
protected:
  void SetUp() override {
    if (!test::CommandeDisponible("pdftotext")) {
      if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true") FAIL() << "pdftotext missing";
      GTEST_SKIP() << "pdftotext missing (poppler-utils)";
    }
    // A desktop opener that records what it is given.
    std::filesystem::create_directories(FDossier / "bin");
    test::EcrireFichier(FDossier / "bin" / "xdg-open",
                        "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + (FDossier / "ouvert").string() + "'\n");
    ::chmod((FDossier / "bin" / "xdg-open").c_str(), 0755);
    // The folder goes in front of the old value, so the fake opener wins while pdftotext is still
    // found.
    FEnvironnement.Definir("PATH", (FDossier / "bin").string() + ":" + std::getenv("PATH"));
    TSingletonDictionnaireExtensions::AjouterExtensions(
        {IGenerateurPdfHtml::IID}, Ref<IInterface>(Creer<TGenerateurPdfHtmlRapport>()->CommeIInterface()));
  }
  // gtest also runs this after a skip in SetUp, when no generator was added.
  void TearDown() override { TSingletonDictionnaireExtensions::SupprimerExtension(IGenerateurPdfHtml::IID); }

  test::DossierTemporaire FDossier;
  test::SurchargeEnvironnement FEnvironnement;
};

TEST_F(ImprimableEchangeMessageEssai, TheLetterIsWrittenInThePrivateFileAndOpened) {
  typeInfoDestinataireEchange destinataire;
  destinataire.Prenom = u"Léa";
  destinataire.Nom = u"Martin";
  TUtilitaireEchangeMessage utilitaire(
      Ref<IGestionEchangeMessage>(Creer<TGestionEchangeMessagePIN>(destinataire, nullptr, nullptr).get()));
  const Ref<IResultat> resultat = utilitaire.ImprimerMessage(LettreCodePIN(destinataire, u"Orvalis", u"4829"));
  ASSERT_FALSE(resultat);

  const std::string fichier = UTF8Encode(utilitaire.DernierFichierPdf());
  struct stat etat {};
  ASSERT_EQ(::stat(fichier.c_str(), &etat), 0);
  // Exactly owner read and write: 0640 or 0644 would fail.
  EXPECT_EQ(etat.st_mode & 0777, 0600u);
  std::string texte;
  ASSERT_EQ(test::Executer({"pdftotext", "-layout", fichier, "-"}, &texte), 0) << texte;
  EXPECT_NE(texte.find("Léa Martin,"), std::string::npos) << texte;
  EXPECT_NE(texte.find("4829"), std::string::npos) << texte;
  // The fake opener writes each argument on its own line, so this equality also proves that the
  // path was its only argument.
  EXPECT_EQ(FDossier.Lire("ouvert"), fichier + "\n");
}

}  // namespace
}  // namespace orv
