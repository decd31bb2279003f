// A server's client/server security settings against the fake data server run as its own process:
// loading sends no setting back, the boxes follow their bits and the bits without a box are kept
// through a save, a save sends every setting in the server's order, the server's verdict on the
// settings is read; and the texts of each level of the slider.
#include <gtest/gtest.h>

#include <fstream>

#include "screens/parametres/DonneesSecuriteClientServeur.h"
#include "screens/parametres/SourceJournalSecurite.h"
#include "screens/parametres/TableAffEvenement.h"
#include "screens/tests/ServeurSecuriteEssai.h"

namespace orv {
namespace {

using DonneesSecurite = test::ServeurSecuriteEssai;

// Follows one value through load, change and save: 0x10A is 0x100 + 0x8 + 0x2, where 0x2 has no
// box. Unchecking one box removes 0x8 and leaves 0x102, which is the 258 sent to the server.
TEST_F(DonneesSecurite, LoadingSendsNothingAndASaveSendsEverySettingKeepingTheBitsWithoutABox) {
  // A fatal failure inside Demarrer only leaves Demarrer; this wrapper ends the test too, before
  // it uses a server that did not start.
  ASSERT_NO_FATAL_FAILURE(
      Demarrer({"--securite", "1", "--securite-interdiction", "0x10A", "--securite-incoherente", "1"}));
  Ref<IServiceSecuriteServeurTCP> service;
  ASSERT_TRUE(FCache->GetServiceSecurite(service));
  // The result is dropped on purpose: a call returns the lines written since the one before, so
  // this leaves only those of the load for the next check.
  LignesPair("securite");
  TDonneesSecuriteClientServeur donnees;
  donnees.Charger(*service);
  EXPECT_EQ(LignesPair("securite"), (std::vector<std::string>{"securite GetParametres"}));
  EXPECT_EQ(donnees.NiveauSecurite, 2);
  EXPECT_TRUE(donnees.FiltrageDesApplications);
  EXPECT_FALSE(donnees.GererParInterdiction);
  // This answer comes from the option given to the fake server at the start, and reading it must
  // not prevent the load.
  EXPECT_FALSE(donnees.Consistant) << "the server says no client could connect";
  EXPECT_EQ(donnees.Cases,
            (std::array<bool, kNombreCasesInterdiction>{false, false, true, false, false, false, false, true}));
  // Two boxes are ticked but three bits are set: the value is rebuilt from the boxes plus the bits
  // kept aside at loading.
  EXPECT_EQ(donnees.ValeurInterdiction(), 0x10Au);
  // The mode chooses which of the two lists is in use: the controlled addresses while
  // GererParInterdiction is false, the forbidden ones once it is true, as checked after the save.
  EXPECT_EQ(donnees.ListeControleesOuInterdites(), ParametreSecurite_AdresseControlee);
  EXPECT_EQ(donnees.Listes[ParametreSecurite_AdresseInterdite].NomsBlocsIp, (std::vector<String>{u"10.9.0.0/16"}));
  EXPECT_EQ(donnees.Listes[ParametreSecurite_AdresseServeur].HintsBlocsIp,
            (std::vector<String>{u"Adresses IP de 192.168.1.0 à 192.168.1.255"}));

  // "Contrôler toutes les adresses", a box unchecked and a block added to the privileged list.
  donnees.GererParInterdiction = true;
  // This box stands for 0x8, the only bit that differs between the value loaded and the value
  // saved.
  donnees.Cases[ciServeurInterdireClient] = false;
  donnees.Listes[ParametreSecurite_AdressePrivilegiee].IntegrerBlocs(-1, {TypeBlocIp::Create({10, 0, 0, 1}, 32)});
  donnees.Enregistrer(*service);
  // The order matters as well as the content: address blocks, level, options, then the bits. The
  // level is sent although it was not changed.
  EXPECT_EQ(
      LignesPair("securite"),
      (std::vector<std::string>{"securite SetBlocsIpBlacklistage 0 1 1 1 0 0 0 0 0", "securite SetNiveauSecurite 2",
                                "securite SetOptionsSecurite 1 1", "securite SetInterdictionApplication 258"}));
  EXPECT_EQ(donnees.ListeControleesOuInterdites(), ParametreSecurite_AdresseInterdite);

  // Read back: the server kept what was sent, bit 0x2 included.
  TDonneesSecuriteClientServeur relues;
  // A second object is loaded so that the values compared come from the server and not from what
  // the first one still holds.
  relues.Charger(*service);
  EXPECT_EQ(relues.ValeurInterdiction(), 0x102u);
  EXPECT_TRUE(relues.GererParInterdiction);
  EXPECT_EQ(relues.Listes[ParametreSecurite_AdressePrivilegiee].NomsBlocsIp, (std::vector<String>{u"10.0.0.1/32"}));
}

// A page of the server's journal, written where the fake server reads it.
void EcrireJournal(const test::DossierTemporaire& ADossier, int APage, const std::string& AEvenements, bool ASuivante) {
  // The stream is a temporary, closed at the end of the statement, so the page is complete before
  // the server is asked for it. Opening it again replaces the old content, which the refresh test
  // relies on.
  std::ofstream(ADossier.Chemin() / ("page" + std::to_string(APage) + ".xml"))
      << "<ROOT><JOURNALSUIVANT>" << (ASuivante ? "true" : "false") << "</JOURNALSUIVANT><EVENTS>" << AEvenements
      << "</EVENTS></ROOT>";
}
// The texts go into the XML as they are, so a message must not contain characters such as < or &.
std::string EvenementSecurite(const std::string& ADate, const std::string& AMessage) {
  return "<EVENT><CATEGORIE>SECURITE</CATEGORIE><STATUT>1</STATUT><MESSAGE>" + AMessage + "</MESSAGE><DATE>" + ADate +
         "</DATE></EVENT>";
}

// The first display must stop after page 1, although that page announces another, and the refresh
// after page 0. The lines the server records show which pages were really asked for.
TEST_F(DonneesSecurite, TheSecurityJournalIsReadFromTheServersJournalServiceAndARefreshAddsOnlyTheNewEvents) {
  test::DossierTemporaire journal;
  // Kept in a variable because the refresh needs the same two events again, followed by new ones.
  const std::string premiers = EvenementSecurite("2026-03-02T08:00:00", "Adresse 10.9.1.2 suspendue") +
                               EvenementSecurite("2026-03-02T08:05:00", "Saturation UDP");
  EcrireJournal(journal, 0, premiers, true);
  EcrireJournal(journal, 1, EvenementSecurite("2026-03-01T22:00:00", "Niveau de sécurité modifié"), true);
  EcrireJournal(journal, 2, EvenementSecurite("2026-02-20T22:00:00", "Jamais lu au départ"), false);
  ASSERT_NO_FATAL_FAILURE(Demarrer({"--securite", "1", "--journal", journal.Chemin().string()}));
  LignesPair("securite");
  TTableAffEvenement table(Ref<ISourceJournalEvenements>(Creer<TSourceJournalSecurite>(*FCache).get()), {u"SECURITE"},
                           {}, nullptr, [] { return 46083.5; });
  table.AfficherLesPremiersEvenements();
  EXPECT_EQ(LignesPair("journal"),
            (std::vector<std::string>{"journal GetJournal SECURITE 0", "journal GetJournal SECURITE 1"}));
  // Two events from page 0 and one from page 1; the one on page 2 was not fetched.
  EXPECT_EQ(table.NombreEvenementsVisibles(), 3);
  // The server's code SECURITE is shown under its readable name.
  EXPECT_EQ(table.GetCategories(), (std::vector<String>{u"Sécurité"}));

  // Page 0 now holds the two known events and two new ones. Adding the known ones again would give
  // 7 instead of the 5 expected.
  EcrireJournal(
      journal, 0,
      premiers + EvenementSecurite("2026-03-02T09:00:00", "Un") + EvenementSecurite("2026-03-02T09:30:00", "Deux"),
      true);
  table.Raffraichir();
  // One page is enough here: it contains events already in the table, so the older pages are not
  // read again.
  EXPECT_EQ(LignesPair("journal"), (std::vector<std::string>{"journal GetJournal SECURITE 0"}));
  EXPECT_EQ(table.NombreEvenementsVisibles(), 5);
  // The newest event, of 09:30, is at this rank although the page lists it last.
  EXPECT_EQ(table.Contenu(table.ArticleAuRang(1))->Msg, u"Deux");
}

// The server is started without the options of the other tests, so the source has no journal to
// read. The table must then stay empty instead of passing an error on to the screen.
TEST_F(DonneesSecurite, WithoutTheJournalServiceTheJournalIsEmptyAndNothingIsRaised) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  TTableAffEvenement table(Ref<ISourceJournalEvenements>(Creer<TSourceJournalSecurite>(*FCache).get()), {u"SECURITE"},
                           {}, nullptr, [] { return 46083.5; });
  EXPECT_NO_THROW(table.AfficherLesPremiersEvenements());
  EXPECT_EQ(table.NombreArticlesIndex(), 0);
  // The categories come from the events read, so the SECURITE asked for above does not appear by
  // itself.
  EXPECT_TRUE(table.GetCategories().empty());
}

// Needs no server, hence a plain TEST under another suite name than the fixture's. Positions run
// from 1 to 4, and a few lines are sampled at each.
TEST(DonneesSecuriteTextes, EachPositionOfTheSliderHasItsTitleAndThreeLines) {
  const TypeTextesNiveauSecurite desactive = TextesNiveauSecurite(1);
  EXPECT_EQ(desactive.Titre, u"Désactivé");
  EXPECT_EQ(desactive.Limitation,
            u"- Aucune protection contre les tentatives de saturation UDP du serveur (dénis de service)");
  EXPECT_EQ(TextesNiveauSecurite(2).Protection,
            u"- Protection des identifiants et mots de passe des utilisateurs (1 minute de blocage après 5 essais)");
  EXPECT_EQ(TextesNiveauSecurite(3).Titre, u"Niveau moyen");
  // The two levels are compared with each other: they must share the same logging line, whatever
  // its wording.
  EXPECT_EQ(TextesNiveauSecurite(3).Journalisation, TextesNiveauSecurite(2).Journalisation);
  const TypeTextesNiveauSecurite eleve = TextesNiveauSecurite(4);
  EXPECT_EQ(eleve.Titre, u"Niveau élevé");
  EXPECT_EQ(eleve.Journalisation,
            u"- Journalisation de la saturation UDP du serveur et de la liste des dernières connexions TCP toutes les "
            u"10 minutes");
  EXPECT_EQ(eleve.Limitation, u"- Limitation du nombre de tentatives de connexion UDP par seconde (50)");
}

}  // namespace
}  // namespace orv
