/*
 * Checks what the event service and its logger send to the system log, with a datagram socket in a
 * temporary folder in place of the machine's own. A test writes one event, receives one datagram
 * and splits it with LireJournalEvenementsWindows into priority, identifier and message. Other
 * tests cover the source name, the reconnection after a lost socket and the launch of the log
 * viewer.
 */
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <fstream>

#include "foundation/logging/JournalEvenementsWindows.h"
#include "foundation/logging/tests/JournalSystemeFactice.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv {
namespace {

// "<priority>Mmm dd hh:mm:ss identifier[pid]: message"
struct Datagramme {
  // Stays at -1 when the header cannot be read, so a comparison with a real priority fails.
  int Priorite = -1;
  std::string Identifiant;
  std::string Message;
};

Datagramme LireJournalEvenementsWindows(const std::string& ABrut) {
  Datagramme d;
  // The header up to the message must have the shape of the C library's.
  const size_t fin = ABrut.find("]: ");
  // Searching backwards from the end of the header finds the bracket of the process number even if
  // the identifier holds one too.
  const size_t crochet = ABrut.rfind('[', fin);
  const std::string entete = ABrut.substr(0, fin == std::string::npos ? 0 : fin + 1);
  EXPECT_THAT(entete, testing::MatchesRegex("<[0-9]+>[A-Z][a-z]{2} [ 1-3][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} "
                                            "[^[]*\\[[0-9]+\\]"));
  // A failed expectation does not leave the function, so the cuts below need this guard.
  if (fin == std::string::npos || crochet == std::string::npos) return d;
  // stoi stops at the '>': "<11>Jan" gives 11.
  d.Priorite = std::stoi(ABrut.substr(1));
  const size_t debut = ABrut.find('>') + 1 + 16;  // "Mmm dd hh:mm:ss "
  d.Identifiant = ABrut.substr(debut, crochet - debut);
  d.Message = ABrut.substr(fin + 3);
  return d;
}

class JournalEvenementsWindows : public ::testing::Test {
protected:
  test::DossierTemporaire FDossier;
  // Declared after the folder that holds its socket and before the service that takes its path;
  // members are built in this order.
  test::JournalSystemeFactice FJournal{FDossier.Chemin() / "log"};
  Ref<IJournalEvenements> FService = Creer<TJournalEvenementsWindows>(
      true, u"/opt/orvalis/AdminServeurOV.exe", u"2025", FJournal.Chemin());
};

TEST_F(JournalEvenementsWindows, ErrorEventCarriesItsPriorityAndThreeLines) {
  FService->Ecrire(u"BASE", u"Anomalie", u"Connexion perdue", u"Délai dépassé");
  const Datagramme d = LireJournalEvenementsWindows(FJournal.Recevoir());
  EXPECT_EQ(d.Priorite, 8 + 3);  // user facility, error
  EXPECT_EQ(d.Identifiant, "AdminServeurOV 2025");
  EXPECT_EQ(d.Message, "BASE\nConnexion perdue\nDélai dépassé");
}

TEST_F(JournalEvenementsWindows, PriorityTextsAreComparedExactly) {
  // The priority is the facility times 8 plus the level: 8 is facility 1, 80 is facility 10.
  // Another case, a missing letter or an empty text falls back on 8 + 3.
  const std::pair<StringView, int> cas[] = {
      {u"Informations", 8 + 6},   {u"informations", 8 + 3}, {u"Information", 8 + 3},
      {u"Avertissement", 8 + 4},  {u"Anomalie", 8 + 3},     {u"SuccesSecurite", 80 + 5},
      {u"EchecSecurite", 80 + 4}, {u"", 8 + 3},
  };
  for (const auto& [priorite, attendue] : cas) {
    // Read back before the next event, so each datagram is matched with its own case.
    FService->Ecrire(u"Application", priorite, u"a", u"b");
    EXPECT_EQ(LireJournalEvenementsWindows(FJournal.Recevoir()).Priorite, attendue) << UTF8Encode(priorite);
  }
  EXPECT_EQ(IdentifiantEvenementDeCategorie(u"Application"), 10u);
  EXPECT_EQ(IdentifiantEvenementDeCategorie(u"application"), 1u);
  EXPECT_EQ(IdentifiantEvenementDeCategorie(u"BASE"), 1u);
}

TEST_F(JournalEvenementsWindows, SourceIsTheProgramNameAndTheVintage) {
  // Both kinds of slash end the folder part, and a name without folder or extension passes
  // unchanged.
  const std::pair<StringView, StringView> cas[] = {
      {u"/opt/x/AdminServeurOV.exe", u"AdminServeurOV 2025"},
      {u"C:\\Programmes\\Kerbel\\AdminServeurOV.exe", u"AdminServeurOV 2025"},
      {u"AdminServeurOV", u"AdminServeurOV 2025"},
  };
  for (const auto& [programme, source] : cas)
    EXPECT_EQ(TEventLogger(programme, u"2025").NomSource(), source);
}

// A journal that is not there loses the message without a word, and is
// reached again at the next message once it is back.
TEST_F(JournalEvenementsWindows, MissingJournalIsSilentAndRetried) {
  // No socket exists at this path yet; building the logger does not need one.
  TEventLogger logger(u"prog", u"2025", (FDossier.Chemin() / "absent").string());
  EXPECT_NO_THROW(logger.EcrireMessageErreur(u"perdu", 1, 0));
  EXPECT_FALSE(logger.SourceOuverte());
  {
    // Closing this socket at the end of the block leaves its file behind, so the next send finds a
    // path with no listener.
    test::JournalSystemeFactice tardif(FDossier.Chemin() / "absent");
    logger.EcrireMessageInformation(u"reçu", 1, 0);
    EXPECT_TRUE(logger.SourceOuverte());
    EXPECT_EQ(LireJournalEvenementsWindows(tardif.Recevoir()).Message, "reçu");
  }
  // The journal went away: the send fails, silently, and the next one reconnects.
  EXPECT_NO_THROW(logger.EcrireMessageAvertissement(u"perdu", 1, 0));
  EXPECT_FALSE(logger.SourceOuverte());
}

TEST_F(JournalEvenementsWindows, ViewerIsStartedByName) {
  const auto bin = FDossier.Chemin() / "bin";
  std::filesystem::create_directories(bin);
  const auto temoin = FDossier.Chemin() / "lance";
  {
    std::ofstream script(bin / "gnome-logs");
    // The colon is built into the shell, so the script works with a PATH that holds nothing but
    // this folder.
    script << "#!/bin/sh\n: > '" << temoin.string() << "'\n";
  }
  // Without the execute right the script could not be started by name.
  std::filesystem::permissions(bin / "gnome-logs", std::filesystem::perms::owner_all);
  {
    test::SurchargeEnvironnement environnement;
    environnement.Definir("PATH", bin.string());
    EXPECT_TRUE(FService->OuvrirObservateur());
  }
  // The viewer runs on its own, so its mark may come later: up to 200 waits of 10 ms, about two
  // seconds.
  for (int i = 0; i < 200 && !std::filesystem::exists(temoin); ++i) usleep(10000);
  EXPECT_TRUE(std::filesystem::exists(temoin));

  test::SurchargeEnvironnement environnement;
  // This folder is never created, so no viewer can be found and the call returns false.
  environnement.Definir("PATH", (FDossier.Chemin() / "vide").string());
  EXPECT_FALSE(FService->OuvrirObservateur());
}

}  // namespace
}  // namespace orv
