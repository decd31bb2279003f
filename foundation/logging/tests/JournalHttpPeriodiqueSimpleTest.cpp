/*
 * Checks a journal that writes its lines to one file per day or per month. TJournalHorloge
 * replaces the clock, so a test moves Heure to make the journal change file, then reads the files
 * back by name. A journal writes nothing until ModifierActif(true). Purging, deletion by name,
 * file locks and the ready-made sessions journal are covered too.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <gmock/gmock.h>

#include <fstream>

#include "foundation/logging/JournalHttpPeriodiqueSimple.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// A periodic journal on a clock of the test's choosing.
class TJournalHorloge : public TJournalHttpPeriodiqueSimple {
  ORV_CLASSE(TJournalHorloge, TJournalHttpPeriodiqueSimple)
public:
  using TJournalHttpPeriodiqueSimple::TJournalHttpPeriodiqueSimple;
  // File names and line dates both follow this value: with the default below, a daily journal
  // writes to 2026-01-04.log.
  TDateTime Maintenant() override { return Heure; }
  TDateTime Heure = EncodeDateTime(2026, 1, 4, 10, 0, 0, 0);
};

class JournalPeriodique : public ::testing::Test {
protected:
  // AParJour chooses between names such as 2026-01-04.log and 2026-01.log, and AControle asks for
  // a line at each change of state.
  Ref<TJournalHorloge> Nouveau(bool AParJour, uint8_t AModeDate, int ATailleMo = 0, bool AControle = false) {
    return Creer<TJournalHorloge>(u"Essai", FDossier.Sous("journaux/*.log"), 1, AParJour, AModeDate, AControle,
                                  ATailleMo, false, u" (essai)");
  }
  std::string Lire(const std::string& ANom) const { return FDossier.Lire("journaux/" + ANom); }
  void Creer4Mo(const std::string& ANom) {
    // No journal has written yet, so the folder may not exist.
    fs::create_directories(FDossier.Chemin() / "journaux");
    std::ofstream(FDossier.Chemin() / "journaux" / ANom).close();
    // Lengthens the empty file to 4194304 bytes without writing any content.
    fs::resize_file(FDossier.Chemin() / "journaux" / ANom, 4 * 1048576);
  }
  std::vector<String> Noms(IAdministrationJournal& AJ) {
    std::vector<String> noms;
    for (const auto& f : AJ.ListerFichiers()) noms.push_back(f.Nom);
    return noms;
  }

  test::DossierTemporaire FDossier;
};

TEST_F(JournalPeriodique, LinesWithTheirDateModesAndMargins) {
  // Of these calls three leave a line: the text written before activation and the null JSON value
  // are dropped. One indentation is two spaces.
  auto j = Nouveau(true, kDateAucune);
  j->Ecrire(u"inactif");
  j->ModifierActif(true);
  j->Indenter();
  j->Ecrire(u"a");
  j->Desindenter();
  j->FormaterEtEcrire(u"%s=%d", {u"n", 2});
  const TJSONValue valeur = {{"cle", "é"}};
  j->EcrireJSON(&valeur);
  j->EcrireJSON(nullptr);
  EXPECT_EQ(Lire("2026-01-04.log"), "  a\r\nn=2\r\n{\"cle\":\"é\"}\r\n");

  auto locale = Nouveau(true, kDateLocale);
  locale->ModifierActif(true);
  // 6 milliseconds must come out as 006, and 60 as 060 in the ISO form below.
  locale->Heure = EncodeDateTime(2026, 1, 5, 9, 8, 7, 6);
  locale->Ecrire(u"x");
  locale = nullptr;  // releases the file
  // Writes to the same 2026-01-05.log, which the previous journal would otherwise still hold. The
  // expected text ends its date with the local offset, +01:00 in January.
  auto iso = Nouveau(true, kDateIso8601);
  iso->ModifierActif(true);
  iso->Heure = EncodeDateTime(2026, 1, 5, 9, 8, 7, 60);
  iso->Ecrire(u"y");
  EXPECT_EQ(Lire("2026-01-05.log"), "05/01/2026 09:08:07:006 : x\r\n2026-01-05T09:08:07.060+01:00 : y\r\n");
}

TEST_F(JournalPeriodique, ControlLinesOnEveryChangeOfState) {
  auto j = Nouveau(true, kDateAucune, 0, true);
  // Four calls, two lines: asking for the state the journal is already in writes nothing.
  j->ModifierActif(false);
  j->ModifierActif(true);
  j->ModifierActif(true);
  j->ModifierActif(false);
  EXPECT_EQ(Lire("2026-01-04.log"), "Trace activée (essai)\r\nTrace désactivée (essai)\r\n");
}

TEST_F(JournalPeriodique, NewMonthStartsANewFileWithTheHeader) {
  auto j = Nouveau(false, kDateAucune);
  j->SetEntete(u"Journal d'essai");
  j->ModifierActif(true);
  // One minute before the month ends; the next date is one second into February. Each file gets
  // the header once, however many lines follow.
  j->Heure = EncodeDateTime(2026, 1, 31, 23, 59, 0, 0);
  j->Ecrire(u"janvier 1");
  j->Ecrire(u"janvier 2");
  j->Heure = EncodeDateTime(2026, 2, 1, 0, 0, 1, 0);
  j->Ecrire(u"février");
  EXPECT_EQ(Lire("2026-01.log"), "Journal d'essai\r\njanvier 1\r\njanvier 2\r\n");
  EXPECT_EQ(Lire("2026-02.log"), "Journal d'essai\r\nfévrier\r\n");
  EXPECT_EQ(j->NomFichierCourant(), FDossier.Sous("journaux/2026-02.log"));
  EXPECT_EQ(j->GetTypeContenu(), u"text/plain");
}

// 10 MB in all and three files of 4 MB: the new day's file leaves the two newest.
TEST_F(JournalPeriodique, PurgeKeepsTheNewestFilesWithinTheSize) {
  for (const char* nom : {"2026-01-01.log", "2026-01-02.log", "2026-01-03.log"}) Creer4Mo(nom);
  // Does not match the *.log pattern, so the purge must leave it alone.
  std::ofstream(FDossier.Chemin() / "journaux" / "autre.txt") << "hors famille";
  auto j = Nouveau(true, kDateAucune, 10);
  j->ModifierActif(true);
  // The first line of the day triggers the purge: 12 MB exceeds 10, and dropping the oldest file
  // leaves 8 MB plus the new one.
  j->Ecrire(u"jour 4");
  EXPECT_EQ(Noms(*j), (std::vector<String>{u"2026-01-02.log", u"2026-01-03.log", u"2026-01-04.log"}));
  EXPECT_TRUE(fs::exists(FDossier.Chemin() / "journaux" / "autre.txt"));
}

TEST_F(JournalPeriodique, AdministrationTakesPlainNamesOfTheFamilyOnly) {
  auto j = Nouveau(true, kDateAucune);
  j->ModifierActif(true);
  j->Ecrire(u"x");
  j->Heure = EncodeDateTime(2026, 1, 5, 10, 0, 0, 0);
  j->Ecrire(u"y");
  // Has the right extension but lies one level above the journal's folder, within reach of
  // "../secret".
  std::ofstream(FDossier.Chemin() / "secret.log") << "hors du dossier";
  // The extension may be left out; both forms give the same path.
  EXPECT_EQ(j->CheminFichier(u"2026-01-04"), FDossier.Sous("journaux/2026-01-04.log"));
  EXPECT_EQ(j->CheminFichier(u"2026-01-04.log"), FDossier.Sous("journaux/2026-01-04.log"));
  // A separator of either kind is refused, even when the target would stay below the folder.
  // Asking for the path throws, while deleting ignores the name quietly.
  for (StringView refuse : {u"../secret", u"../secret.log", u"/tmp/x.log", u"a/b.log", u"a\\b"}) {
    EXPECT_THROW(j->CheminFichier(refuse), EArgumentException) << UTF8Encode(refuse);
    EXPECT_NO_THROW(j->SupprimerFichier(refuse));
  }
  EXPECT_TRUE(fs::exists(FDossier.Chemin() / "secret.log"));

  // A name as listed deletes that file; the current one is closed first and
  // made again by the next line.
  ASSERT_EQ(Noms(*j), (std::vector<String>{u"2026-01-04.log", u"2026-01-05.log"}));
  j->SupprimerFichier(u"2026-01-04.log");
  j->SupprimerFichier(u"2026-01-05.log");
  EXPECT_TRUE(Noms(*j).empty());
  j->Ecrire(u"z");
  EXPECT_EQ(Lire("2026-01-05.log"), "z\r\n");
}

TEST_F(JournalPeriodique, UnreachableFileLosesTheLineSilently) {
  auto j = Nouveau(true, kDateAucune);
  j->ModifierActif(true);
  // Another journal object holds today's file: its lock denies this one.
  auto autre = Nouveau(true, kDateAucune);
  autre->ModifierActif(true);
  autre->Ecrire(u"premier");
  // The line is dropped, not kept for later: it is absent from the file read below.
  EXPECT_NO_THROW(j->Ecrire(u"perdue"));
  // Destroying the other journal frees the lock, and the same object then writes without being
  // activated again.
  autre = nullptr;
  j->Ecrire(u"second");
  EXPECT_EQ(Lire("2026-01-04.log"), "premier\r\nsecond\r\n");

  // A folder that cannot be made.
  std::ofstream(FDossier.Chemin() / "fichier") << "";
  // Its path goes through a plain file, so the folder cannot be created.
  auto bloque = Creer<TJournalHorloge>(u"Bloque", FDossier.Sous("fichier/sous/*.log"), 1, true, kDateAucune,
                                       false, 0, false, u"");
  bloque->ModifierActif(true);
  EXPECT_NO_THROW(bloque->Ecrire(u"x"));
}

TEST_F(JournalPeriodique, UsersSessionsJournal) {
  // This journal runs on the real clock, hence the patterns instead of fixed dates.
  Ref<IAdministrationJournal> j = CreerJournalSessionsUtilisateurs(FDossier.Sous("donnees"));
  EXPECT_EQ(j->GetNom(), u"SessionsUtilisateurs");
  EXPECT_FALSE(j->EstActif());
  j->ModifierActif(true);
  j->Ecrire(u"Connexion de DUPONT");
  const String courant = j->NomFichierCourant();
  EXPECT_THAT(UTF8Encode(courant),
              testing::MatchesRegex(".*/donnees/Journaux/SessionsUtilisateurs/[0-9]{4}-[0-9]{2}-[0-9]{2}[.]log"));
  const std::string contenu = test::LireFichierTexte(UTF8Encode(courant));
  const std::string date = "[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[.][0-9]{3}(Z|[+-][0-9]{2}:[0-9]{2})";
  // The pattern must match the whole content, so the file holds exactly the activation line and
  // the message, both dated.
  EXPECT_THAT(contenu, testing::MatchesRegex(date + " : Trace activée\r\n" + date + " : Connexion de DUPONT\r\n"));
}

}  // namespace
}  // namespace orv
