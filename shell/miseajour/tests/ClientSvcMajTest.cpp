// The application's update client over a low-level client that records what it is asked and
// answers what the test sets: the version chosen, the install decisions, what a refusal or a
// failure does to a user's request and to an automatic one, and the journal source.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "shell/miseajour/ClientSvcMaj.h"
#include "system/environnement/InformationApplication.h"

namespace orv {
namespace {

class TClientBasNiveauEnregistreur : public TObjetInterfacable, public IClientBasNiveauSvcMaj {
  ORV_CLASSE(TClientBasNiveauEnregistreur, TObjetInterfacable, IClientBasNiveauSvcMaj)
public:
  // APropre is the version of the running application, the one the client compares candidates
  // with; the other application details are the same in every test.
  explicit TClientBasNiveauEnregistreur(const TypeVersion& APropre)
      : TObjetInterfacable(true),
        Information(Creer<TInformationApplication>(true, u"ORVALIS", PKB_OV, GAI_AdminServeurDonnees, APropre,
                                                   uint8_t{1}, FRANCE, uint8_t{0})
                        .get()) {}

  Ref<IInformationApplication> GetInformationApplication() override { return Information; }
  TypeParamClientSvcMaj GetParam() override { return Param; }
  void SetParam(const TypeParamClientSvcMaj& AParam) override { Param = AParam; }
  bool EstConnecte() override { return true; }
  bool EstLanceEnModeMaj() override { return ModeMaj; }
  TypeVersion GetMeilleureVersion() override { return Meilleure; }
  void SetMeilleureVersion(const TypeVersion& AVersion) override { Meilleure = AVersion; }
  // Only 1 reads as active, so the client sees the initial -1 as inactive. The tests read the
  // field itself to tell a flag nobody touched (-1) from one explicitly switched off (0).
  bool GetMajProgrammeeActive() override { return MajProgrammeeActive == 1; }
  void SetMajProgrammeeActive(bool AActive) override { MajProgrammeeActive = AActive ? 1 : 0; }
  bool EstArretePourMaj() override { return Arrete; }
  // AForcer changes only the logged word, "force" or "cache"; the answer is Derniere either way. A
  // test that leaves Derniere unset therefore answers with an empty version.
  void ChercherDerniereVersionEx(bool AForcer, TypeVersion& AVersion) override {
    Noter("ChercherDerniereVersionEx " + std::string(AForcer ? "force" : "cache"));
    AVersion = Derniere;
  }
  // Exactly one version can be ready. While Prete is left empty, a request for 2026.0.3.0 finds
  // nothing ready.
  bool VersionDisponible(const TypeVersion& AVersion) override { return AVersion == Prete; }
  void TelechargerVersion(const TypeVersion& AVersion) override { Noter("TelechargerVersion", AVersion); }
  int32_t NombreAutresClientsDeMemeExecutable() override { return 0; }
  // The call is logged before the throw, so a failed install still shows in Travaux. Arrete
  // becomes true only on success, which is how EstArretePourMaj then reports that the program is
  // stopping.
  void InstallerVersion(const TypeVersion& AVersion) override {
    Noter("InstallerVersion", AVersion);
    if (!ErreurInstallation.empty()) throw Exception(ErreurInstallation);
    Arrete = true;
  }
  bool ServiceTelechargementAccessible() override { return true; }
  bool DroitDEcrireDans(const String&) override { return true; }
  // Logs only the first category and the page index, for example "GetJournal MAJ 3". The empty
  // check keeps an empty span from being indexed.
  String GetJournal(std::span<const String> ACategories, int32_t AIndiceJournal) override {
    Noter("GetJournal " + UTF8Encode(ACategories.empty() ? String() : ACategories[0]) + " " +
          std::to_string(AIndiceJournal));
    return Journal;
  }
  // The interval goes before the version in the log, as in "InstallerVersionAEchoue 5 2026.0.3.0".
  // The answer is EchecRecent whatever the interval, so a test has to check the interval through
  // the log.
  bool InstallerVersionAEchoue(const TypeVersion& AVersion, int32_t AIntervalle) override {
    Noter("InstallerVersionAEchoue " + std::to_string(AIntervalle), AVersion);
    return EchecRecent;
  }
  String LaVersionEstInstallee(const TypeVersion&) override { return {}; }
  String InstallerVersionMajeure(const TypeVersion&) override { return {}; }
  // An empty RaisonRefus means the stop is accepted, and any other text is both the refusal and
  // its reason. The out parameter is written in both cases.
  bool ArretPossiblePourDemandeMaj(String& ARaisonRefus) override {
    ARaisonRefus = RaisonRefus;
    return RaisonRefus.empty();
  }
  void Demarrer() override {}
  void Arreter() override {}
  void AttendreConnexionServiceMaj() override {}
  bool MajProgrammee(TypeProduitKerbel&, TypeGenreApplicationKerbel&, TypeVersion&, int32_t&,
                     TypeNatureDelaiAvantMaj&) override {
    return false;
  }
  void AjouterAbonne(const Ref<IAbonneClientSvcMaj>&) override {}
  void EnleverAbonne(const Ref<IAbonneClientSvcMaj>&) override {}

  // The downloads and installs asked, in order.
  std::vector<std::string> Travaux() const {
    std::vector<std::string> travaux;
    // The space after "InstallerVersion" matters: without it, the prefix would also match the
    // "InstallerVersionAEchoue ..." entries, which are questions and not installs.
    for (const std::string& appel : Appels)
      if (appel.starts_with("Telecharger") || appel.starts_with("InstallerVersion ")) travaux.push_back(appel);
    return travaux;
  }

  Ref<IInformationApplication> Information;
  TypeParamClientSvcMaj Param;
  bool ModeMaj = false;
  TypeVersion Meilleure;
  TypeVersion Derniere;
  TypeVersion Prete;
  // -1 until set.
  int MajProgrammeeActive = -1;
  bool Arrete = false;
  bool EchecRecent = false;
  String RaisonRefus;
  String ErreurInstallation;
  String Journal;
  // Grows for the whole life of the object and is never cleared, so a test that calls the client
  // twice on one bench sees the calls of both.
  std::vector<std::string> Appels;

private:
  // A version without numbers counts as no version, and the call is then logged alone. Otherwise
  // the version is appended as written: three numbers stay "2026.0.3", and four give "2026.0.3.7".
  void Noter(const std::string& AAppel, const TypeVersion& AVersion = {}) {
    Appels.push_back(AVersion.Numeros.empty() ? AAppel : AAppel + " " + UTF8Encode(AVersion.EnChaine()));
  }
};

struct TBancClientApplicationSvcMaj {
  explicit TBancClientApplicationSvcMaj(const TypeVersion& APropre)
      : BasNiveau(Creer<TClientBasNiveauEnregistreur>(APropre)),
        Client(Creer<TClientSvcMajNonGraphiqueSecondaire>(Ref<IClientBasNiveauSvcMaj>(BasNiveau.get()))) {}
  // Must stay declared before Client: members are initialised in declaration order, and Client's
  // initialiser reads BasNiveau. The concrete type is kept so that tests can reach the fields and
  // the log.
  Ref<TClientBasNiveauEnregistreur> BasNiveau;
  Ref<TClientSvcMajNonGraphiqueSecondaire> Client;
};

TEST(ClientSvcMajTest, MettreAJourWithNothingNewerInstallsNothingAndSetsTheScheduledUpdatesFromTheSettings) {
  struct Cas {
    bool DerniereVersion;
    int MajProgrammeeActive;
  };
  // The running, best and latest versions are all 2026.0.1.0, so only the settings differ. Without
  // osmDerniereVersion the flag must end at 0, with it at 1; since it starts at -1, both results
  // prove that the client set it.
  for (const Cas& cas : {Cas{false, 0}, Cas{true, 1}}) {
    SCOPED_TRACE(cas.DerniereVersion);
    TBancClientApplicationSvcMaj banc({2026, 0, 1, 0});
    banc.BasNiveau->Meilleure = {2026, 0, 1, 0};
    banc.BasNiveau->Derniere = {2026, 0, 1, 0};
    if (cas.DerniereVersion) banc.BasNiveau->Param.OptionsMaj.Inclure(osmDerniereVersion);
    EXPECT_FALSE(banc.Client->MettreAJour());
    EXPECT_TRUE(banc.BasNiveau->Travaux().empty());
    EXPECT_EQ(banc.BasNiveau->MajProgrammeeActive, cas.MajProgrammeeActive);
    // A user's request asks the service, not its cache.
    EXPECT_EQ(banc.BasNiveau->Appels.at(0), "ChercherDerniereVersionEx force");
  }
}

TEST(ClientSvcMajTest, TheVersionInstalledDependsOnTheOwnAndTheRequestedVersionsAndTheLatest) {
  struct Cas {
    // Propre is the running version, Demandee the one passed to InstallerVersion, and Derniere
    // what the search answers.
    TypeVersion Propre, Demandee, Derniere;
    // The best version expected after the call. It is recorded even when nothing is installed: in
    // the first row 2026.0.3.200 is kept although no work follows.
    TypeVersion Meilleure;
    std::vector<std::string> Travaux;
  };
  // In the rows that ask for 2026.0.3, a latest version of 2026.0.3.7 supplies the missing 7,
  // while a latest version of 2026.0.4.0 differs in its third number and leaves the request at
  // 2026.0.3.
  const std::vector<Cas> cas{
      // A special version only over a special version.
      {{2026, 0, 1, 0}, {2026, 0, 3, 200}, {2026, 0, 1, 0}, {2026, 0, 3, 200}, {}},
      {{2026, 0, 1, 200},
       {2026, 0, 1, 201},
       {2026, 0, 1, 0},
       {2026, 0, 1, 201},
       {"TelechargerVersion 2026.0.1.201", "InstallerVersion 2026.0.1.201"}},
      // A normal version only over a normal one.
      {{2026, 0, 1, 200}, {2026, 0, 3, 0}, {2026, 0, 3, 0}, {2026, 0, 3, 0}, {}},
      // The latest version's build when its first three numbers are the ones asked.
      {{2026, 0, 1, 0},
       {2026, 0, 3},
       {2026, 0, 3, 7},
       {2026, 0, 3, 7},
       {"TelechargerVersion 2026.0.3.7", "InstallerVersion 2026.0.3.7"}},
      {{2026, 0, 1, 0},
       {2026, 0, 3},
       {2026, 0, 4, 0},
       {2026, 0, 3},
       {"TelechargerVersion 2026.0.3", "InstallerVersion 2026.0.3"}},
      // Nothing older or equal.
      {{2026, 0, 3, 7}, {2026, 0, 3, 7}, {2026, 0, 3, 7}, {2026, 0, 3, 7}, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Propre.EnChaine() + u" <- " + c.Demandee.EnChaine()));
    TBancClientApplicationSvcMaj banc(c.Propre);
    banc.BasNiveau->Derniere = c.Derniere;
    const bool installe = !c.Travaux.empty();
    // The second argument is false, so a version that is not ready may be downloaded first; Prete
    // stays empty here, which is why each install is preceded by a download. The third marks a
    // user's request.
    EXPECT_EQ(banc.Client->InstallerVersion(c.Demandee, false, false), installe);
    EXPECT_EQ(banc.BasNiveau->Meilleure, c.Meilleure);
    EXPECT_EQ(banc.BasNiveau->Travaux(), c.Travaux);
    // Nothing to install: the scheduled updates stop; an install that stops the program leaves them.
    EXPECT_EQ(banc.BasNiveau->MajProgrammeeActive, installe ? -1 : 0);
  }
}

TEST(ClientSvcMajTest, ARefusedStopOrAFailedInstallFailsAUserRequestAndIsSilentForAnAutomaticOne) {
  // Each case fills in only one of the two texts, so Refus + Erreur is exactly the message a
  // user's request must raise.
  struct Cas {
    String Refus, Erreur;
  };
  for (const Cas& c : {Cas{u"Une saisie est en cours.", u""}, Cas{u"", u"Le dossier est en lecture seule."}}) {
    for (const bool automatique : {false, true}) {
      SCOPED_TRACE(UTF8Encode(c.Refus + c.Erreur) + (automatique ? " auto" : " user"));
      TBancClientApplicationSvcMaj banc({2026, 0, 1, 0});
      banc.BasNiveau->ModeMaj = true;
      banc.BasNiveau->Derniere = {2026, 0, 3, 0};
      // The ready version equals the latest one, so both ways of installing can go ahead without a
      // download.
      banc.BasNiveau->Prete = {2026, 0, 3, 0};
      banc.BasNiveau->RaisonRefus = c.Refus;
      banc.BasNiveau->ErreurInstallation = c.Erreur;
      // Both calls run on the same bench and its log accumulates, so the checks below look at
      // whether there is work and of what kind, not at how much.
      for (const bool derniere : {false, true}) {
        const auto installer = [&] {
          return derniere ? banc.Client->InstallerDerniereVersion(automatique)
                          : banc.Client->InstallerVersion({2026, 0, 3, 0}, true, automatique);
        };
        // Reset on each pass, because the first automatic call leaves 1 and would hide whether the
        // second one sets the flag itself.
        banc.BasNiveau->MajProgrammeeActive = -1;
        if (automatique) {
          // An automatic request turns the problem into a false result and switches scheduled
          // updates on, whereas a user's request raises it and leaves the flag at -1.
          EXPECT_FALSE(installer());
          EXPECT_EQ(banc.BasNiveau->MajProgrammeeActive, 1);
        } else {
          try {
            installer();
            ADD_FAILURE() << "no failure";
          } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.Refus + c.Erreur);
          }
          EXPECT_EQ(banc.BasNiveau->MajProgrammeeActive, -1);
        }
        // A refusal stops before anything is installed; the ready version is not downloaded.
        EXPECT_EQ(banc.BasNiveau->Travaux().empty(), !c.Refus.empty());
        for (const std::string& travail : banc.BasNiveau->Travaux()) EXPECT_FALSE(travail.starts_with("Telecharger"));
      }
    }
  }
}

TEST(ClientSvcMajTest, AnAutomaticUpdateOutsideUpdateModeFollowsTheSettingsTheReadinessAndTheRecentFailures) {
  struct Cas {
    bool MajDemarrage, Prete, SiPrete, EchecRecent;
    bool Installe;
  };
  // In order: updates at startup switched off; ready version installed; readiness required but
  // missing; readiness missing but not required, so the version is downloaded; ready version held
  // back by a recent failure.
  const std::vector<Cas> cas{
      {false, true, true, false, false}, {true, true, true, false, true}, {true, false, true, false, false},
      {true, false, false, false, true}, {true, true, true, true, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.MajDemarrage << c.Prete << c.SiPrete << c.EchecRecent);
    TBancClientApplicationSvcMaj banc({2026, 0, 1, 0});
    banc.BasNiveau->Param.MajDemarrage = c.MajDemarrage;
    banc.BasNiveau->Derniere = {2026, 0, 3, 0};
    if (c.Prete) banc.BasNiveau->Prete = {2026, 0, 3, 0};
    banc.BasNiveau->EchecRecent = c.EchecRecent;
    EXPECT_EQ(banc.Client->InstallerVersion({2026, 0, 3, 0}, c.SiPrete, true), c.Installe);
    EXPECT_EQ(banc.BasNiveau->Travaux().empty(), !c.Installe);
    // An automatic update reads the cache.
    EXPECT_EQ(banc.BasNiveau->Appels.at(0), "ChercherDerniereVersionEx cache");
  }
  // The latest version: no readiness asked, a failure within 5 days only.
  TBancClientApplicationSvcMaj banc({2026, 0, 1, 0});
  // Needed for anything to happen: the first row above shows that an automatic update outside
  // update mode installs nothing without this setting.
  banc.BasNiveau->Param.MajDemarrage = true;
  banc.BasNiveau->Derniere = {2026, 0, 3, 0};
  EXPECT_TRUE(banc.Client->InstallerDerniereVersion(true));
  // Comparing the whole log fixes the order as well: search, failure check, download, install. Any
  // further logged call would make the test fail.
  EXPECT_EQ(banc.BasNiveau->Appels,
            (std::vector<std::string>{"ChercherDerniereVersionEx cache", "InstallerVersionAEchoue 5 2026.0.3.0",
                                      "TelechargerVersion 2026.0.3.0", "InstallerVersion 2026.0.3.0"}));
  EXPECT_EQ(banc.BasNiveau->Meilleure, (TypeVersion{2026, 0, 3, 0}));
}

TEST(ClientSvcMajTest, TheJournalIsReadByPageAndExtractionFails) {
  TBancClientApplicationSvcMaj banc({2026, 0, 1, 0});
  banc.BasNiveau->Journal = u"<Journal><Evenement Statut=\"1\"/></Journal>";
  Ref<ISourceJournalEvenements> source(banc.Client.get());
  // The category and the page index must reach the low-level client unchanged, and the text set in
  // Journal comes back as a document.
  Ref<IDOMDocument> document = source->GetDocumentJournal({u"MAJ"}, 3);
  ASSERT_TRUE(document);
  EXPECT_EQ(banc.BasNiveau->Appels, (std::vector<std::string>{"GetJournal MAJ 3"}));
  try {
    source->GetDocumentExtraction({});
    ADD_FAILURE() << "no failure";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Extraction sur ce journal non implémentée");
  }
  Ref<IClientSvcMajSecondaire> secondaire;
  // The secondary interface is reached by query, as a holder of the plain interface would do, and
  // it answers false for the next major version, 2027.0.0.0.
  ASSERT_TRUE(Supports(banc.Client->CommeIInterface(), secondaire));
  EXPECT_FALSE(secondaire->InstallerVersionCompatible({2027, 0, 0, 0}));
}

}  // namespace
}  // namespace orv
