// The low-level update client against nothing and against the fake update service (a separate
// process on a private sockets' folder): the wait for readiness, the reconnection on the client's
// own clock (driven by the test), the record the service asks for, the settings and what they
// send, the failures that never reach the service, and the stop the service asks for.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "comm/interlocutor/Connecteurs.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "foundation/properties/OptionsCommunProduits.h"
#include "foundation/serialisation/DeclarerClassesServices.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "foundation/text/LigneDeCommande.h"
#include "platform/loop/BouclePrincipale.h"
#include "platform/win/Systeme.h"
#include "shell/miseajour/ClientBasNiveauSvcMaj.h"
#include "shell/miseajour/ClientSvcMaj.h"
#include "shell/miseajour/ErreursSvcMaj.h"
#include "shell/miseajour/EvenementsSvcMaj.h"
#include "system/environnement/InformationApplication.h"
#include "system/threads/AttenteApplication.h"
#include "system/windows/LancementADistance.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/TournerBoucle.h"

namespace orv {
namespace {

uint64_t gTickClientSvcMaj = 0;
uint64_t TickClientSvcMaj() { return gTickClientSvcMaj; }
constexpr uint64_t kTickDepartClientSvcMaj = 5000000;

// Counts what the interlocutor tells: its errors (a connection that failed is one) and the ends of
// its connector's activity (an attempt is over, and another may start).
class TCompteurErreursSvcMaj : public TObjetInterfacable, public IAbonneInterlocuteur {
  ORV_CLASSE(TCompteurErreursSvcMaj, TObjetInterfacable, IAbonneInterlocuteur)
public:
  TCompteurErreursSvcMaj() : TObjetInterfacable(true) {}
  void SurConnexion(const Ref<IInterlocuteur>&) override {}
  void SurDeconnexion(const Ref<IInterlocuteur>&) override {}
  void SurVerificationContraintesApplicatives(const Guid&, std::unique_ptr<Exception>&) override {}
  void SurAjoutIdentifiantImage(const Guid&) override {}
  void SurSuppressionIdentifiantImage(const Guid&) override {}
  void SurTrace(const String&) override {}
  void SurErreur(const Ref<IInterlocuteur>&, const String&, bool) override { ++Erreurs; }
  void SurEnvoiNotification(const Ref<IInterlocuteur>&, const Guid&, uint32_t, bool&) override {}
  void SurActivationConnecteur() override {}
  void SurDesactivationConnecteur() override { ++Fins; }
  int Erreurs = 0;
  int Fins = 0;
};

class TAbonneClientSvcMajEssai : public TObjetInterfacable, public IAbonneClientSvcMaj {
  ORV_CLASSE(TAbonneClientSvcMajEssai, TObjetInterfacable, IAbonneClientSvcMaj)
public:
  TAbonneClientSvcMajEssai() : TObjetInterfacable(true) {}
  void SurArretPourMaj() override { ++Arrets; }
  void SurMajProgrammee(TypeProduitKerbel, TypeGenreApplicationKerbel, const TypeVersion&, int32_t,
                        TypeNatureDelaiAvantMaj) override {}
  void SurMajAnnulee() override {}
  int Arrets = 0;
};

std::string LireFichierClientSvcMaj(const std::filesystem::path& AChemin) {
  std::ifstream flux(AChemin);
  std::stringstream contenu;
  contenu << flux.rdbuf();
  return contenu.str();
}

// One client of the console (the remote administration of data servers, version 2026.1, France)
// with its own loop, parameter file and sockets' folder. AArguments: the process's command line.
struct TBancClientSvcMaj {
  explicit TBancClientSvcMaj(const test::DossierTemporaire& ADossier, std::vector<String> AArguments = {},
                             const std::string& AContenuParametres = {})
      : Boucle(&HorlogeMonotoneMs),
        Attente(Creer<TAttenteApplicationVcl>(true, Boucle).get()),
        FichierParametres(ADossier / "console.xcfg") {
    AArguments.insert(AArguments.begin(), CheminExecutable());
    TLigneDeCommande::DefinirArguments(std::move(AArguments));
    TSingletonLancementADistance::Finaliser();
    if (!AContenuParametres.empty()) std::ofstream(FichierParametres) << AContenuParametres;
    Persistance = Ref<IPersistanceParametresApplicatif>(
        TPersistanceParametresApplicatif::Create(UTF8ToString(FichierParametres.string()), nullptr, u"2026.1.0.0")
            .get());
    Information = Ref<IInformationApplication>(
        Creer<TInformationApplication>(true, u"ORVALIS", PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 1, 0, 0},
                                       uint8_t{1}, FRANCE, uint8_t{0})
            .get());
    gTickClientSvcMaj = kTickDepartClientSvcMaj;
    Client = Creer<TClientBasNiveauSvcMajNonGraphique>(
        Information, Attente, Persistance, nullptr, TypeParamClientSvcMaj::ParDefaut(), nullptr,
        TEnvironnementClientSvcMaj{ADossier.Chemin().string(), &TickClientSvcMaj});
  }
  ~TBancClientSvcMaj() {
    Client->Arreter();
    Client = nullptr;
    TLigneDeCommande::DefinirArguments({});
    TSingletonLancementADistance::Finaliser();
  }

  TBoucleMessages Boucle;
  Ref<IAttente> Attente;
  std::filesystem::path FichierParametres;
  Ref<IPersistanceParametresApplicatif> Persistance;
  Ref<IInformationApplication> Information;
  Ref<TClientBasNiveauSvcMaj> Client;
};

// The fake update service on the update pipe of ADossier, once it listens.
struct TFauxServiceSvcMaj {
  TFauxServiceSvcMaj(const test::DossierTemporaire& ADossier, std::vector<std::string> AOptions)
      : Processus(Arguments(ADossier, std::move(AOptions)), true) {
    Pret = Processus.Demarre() && Processus.LireLigne(20000) == "pret";
  }
  static std::vector<std::string> Arguments(const test::DossierTemporaire& ADossier,
                                            std::vector<std::string> AOptions) {
    std::vector<std::string> arguments{test::ProgrammeFauxServiceMiseAJour(), "--canal",
                                       UTF8Encode(kTubeServiceMiseAJour), "--dossier", ADossier.Chemin().string()};
    arguments.insert(arguments.end(), AOptions.begin(), AOptions.end());
    return arguments;
  }
  // The next line the fake printed about a call.
  std::string Ligne() { return Processus.LireLigne(10000); }

  test::ProcessusExterne Processus;
  bool Pret = false;
};

class ClientBasNiveauSvcMajTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The parameters' serialisers and the program's expectations of the service's descriptions:
    // a test of the application's end before this one may have finalised their registries.
    DeclarerClassesServices();
    DeclarerInterfacesSvcMaj();
  }
  void TearDown() override { OptionsCommunProduits().SimulerMajDisponible = false; }

  // Demarrer, then the loop until the client is ready. The wait for readiness runs on the test's
  // clock: should the service never answer, its deadline is made to pass after 10 s of the loop.
  static bool Connecter(TBancClientSvcMaj& ABanc) {
    const auto garde =
        ABanc.Boucle.AjouterMinuterie(10000, [] { gTickClientSvcMaj += kDelaiAttentePretAServirMs + 1; });
    ABanc.Client->Demarrer();
    ABanc.Boucle.SupprimerMinuterie(garde);
    return test::TournerBoucleJusqua(
        ABanc.Boucle, [&] { return ABanc.Client->EstConnecte(); }, 10000);
  }

  test::DossierTemporaire FDossier;
};

template <class F>
std::string MessageEAbort(F AAppel) {
  try {
    AAppel();
  } catch (const EAbort& e) {
    return UTF8Encode(e.Message());
  }
  return "pas d'abandon";
}

TEST_F(ClientBasNiveauSvcMajTest, WithoutServiceDemarrerReturnsCallsAbortAndTheConnectorIsAskedEvery30Seconds) {
  TBancClientSvcMaj banc(FDossier);
  const Ref<TCompteurErreursSvcMaj> compteur = Creer<TCompteurErreursSvcMaj>();
  banc.Client->Interlocuteur()->GetAbonnes()->Ajouter(Ref<IAbonneInterlocuteur>(compteur.get()), false);

  const auto debut = std::chrono::steady_clock::now();
  banc.Client->Demarrer();
  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::milliseconds(3500));
  EXPECT_FALSE(banc.Client->EstConnecte());
  EXPECT_EQ(compteur->Erreurs, 1);
  EXPECT_EQ(MessageEAbort([&] {
              banc.Client->VersionDisponible(TypeVersion{2026, 2});
            }),
            "La connexion avec le service de mise à jour n'est pas établie.");

  // The reconnection falls due on the client's clock: at 30000 ms, then 30000 ms after that.
  for (const uint64_t echeance : {30000u, 60000u}) {
    SCOPED_TRACE(echeance);
    // The attempt before is over: one asked while its thread ends would be no new attempt.
    ASSERT_TRUE(test::TournerBoucleJusqua(
        banc.Boucle, [&] { return compteur->Fins >= compteur->Erreurs; }, 10000));
    const int avant = compteur->Erreurs;
    EXPECT_EQ(TServicesApplication::ProchaineEcheance(dsiIdle), kTickDepartClientSvcMaj + echeance);
    gTickClientSvcMaj = kTickDepartClientSvcMaj + echeance - 1;
    TServicesApplication::Invoquer(dsiIdle);
    gTickClientSvcMaj = kTickDepartClientSvcMaj + echeance;
    ASSERT_TRUE(test::TournerBoucleJusqua(
        banc.Boucle, [&] { return compteur->Erreurs > avant; }, 10000));
    EXPECT_EQ(compteur->Erreurs, avant + 1);
    EXPECT_EQ(TServicesApplication::ProchaineEcheance(dsiIdle), kTickDepartClientSvcMaj + echeance + 30000);
  }
  banc.Client->Interlocuteur()->GetAbonnes()->Retirer(Ref<IAbonneInterlocuteur>(compteur.get()));
}

TEST_F(ClientBasNiveauSvcMajTest, TheServiceGetsTheRecordWithTheEffectiveOptionsAndOnlyRealChangesAreSent) {
  TFauxServiceSvcMaj service(FDossier, {"--delai-pret", "50", "--droit-ecrire", "0"});
  ASSERT_TRUE(service.Pret);
  // Stored: a fixed hour at 2:30, but no automatic update.
  TBancClientSvcMaj banc(FDossier, {},
                         "<?xml version=\"1.0\"?><ROOT><TypeParamClientSvcMajV1 MajAutomatique=\"0\" "
                         "MajHeureFixe=\"-1\" MajDerniereVersion=\"0\" HeureMaj=\"150\" MajDemarrage=\"0\"/></ROOT>");
  EXPECT_EQ(banc.Client->GetParam().HeureMaj, 150);
  ASSERT_TRUE(Connecter(banc));

  EXPECT_EQ(service.Ligne(),
            "svcmaj GetInfoMaj produit=ORV_win64 composant=adminserveur pays=FR version=2026.1.0.0 "
            "options=- heure=0");
  EXPECT_EQ(service.Ligne(), "svcmaj GetInfoMaj processus=" + std::to_string(IdentifiantProcessusCourant()) +
                                 " executable=" + UTF8Encode(CheminExecutable()));
  EXPECT_EQ(service.Ligne(), "svcmaj PretAServir");

  TypeParamClientSvcMaj param = banc.Client->GetParam();
  param.MajDemarrage = true;
  banc.Client->SetParam(param);
  param.OptionsMaj = {osmMajAutomatique, osmMajHeureFixe};
  param.HeureMaj = 200;
  banc.Client->SetParam(param);
  // The first change sent nothing: the next line is the second's.
  EXPECT_EQ(service.Ligne(), "svcmaj ChangerOptionsMaj " + std::to_string(IdentifiantProcessusCourant()) + " AH 200");
  EXPECT_NE(LireFichierClientSvcMaj(banc.FichierParametres).find("HeureMaj=\"200\" MajDemarrage=\"-1\""),
            std::string::npos);

  // A service that cannot write beside the executable is not asked to install.
  String dossier = CheminExecutable();
  dossier.erase(dossier.find_last_of(u'/') + 1);
  try {
    banc.Client->InstallerVersion(TypeVersion{2026, 2});
    ADD_FAILURE() << "installed";
  } catch (const EAbort&) {
    ADD_FAILURE() << "silent abort";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Le service de mise à jour ne parvient pas à écrire dans le dossier " + dossier + u".");
  }
  EXPECT_EQ(service.Ligne(), "svcmaj DroitDEcrireDans " + UTF8Encode(dossier));
  EXPECT_TRUE(banc.Client->ServiceTelechargementAccessible());
  EXPECT_EQ(service.Ligne(), "svcmaj ServiceTelechargementAccessible");

  // This service does not declare the major versions.
  EXPECT_EQ(MessageEAbort([&] { banc.Client->LaVersionEstInstallee(TypeVersion{2027}); }),
            "Le service de mise à jour est obsolète et ne permet pas des mises à jour majeures.");
}

// The application's client over this one: the service's journal page read as events, and a folder
// the service cannot write in, which fails a user's request only.
TEST_F(ClientBasNiveauSvcMajTest, TheApplicationClientReadsTheServicesJournalAndFailsOnlyAUsersInstall) {
  // The events' classes: a test of the application's end before this one may have finalised them.
  DeclarerErreursSvcMaj();
  DeclarerEvenementsSvcMaj();
  const std::string page = test::CheminDonneesEssai("/miseajour/tests/fixtures/journal-svcmaj.xml");
  TFauxServiceSvcMaj service(FDossier, {"--droit-ecrire", "0", "--derniere", "2026.2.0.0", "--journal", page});
  ASSERT_TRUE(service.Pret);
  TBancClientSvcMaj banc(FDossier, {u"-maj"});
  ASSERT_TRUE(Connecter(banc));
  const Ref<TClientSvcMajNonGraphiqueSecondaire> client =
      Creer<TClientSvcMajNonGraphiqueSecondaire>(Ref<IClientBasNiveauSvcMaj>(banc.Client.get()));

  const Ref<IDOMDocument> document = client->GetDocumentJournal({u"MAJ", u"ERR"}, 2);
  ASSERT_TRUE(document && document->documentElement());
  const TListeNoeudsDOM elements = document->documentElement()->selectNodes(u"EVENTS/EVENT");
  ASSERT_GE(elements.size(), 2u);
  for (const Ref<IDOMNode>& element : elements) {
    const Ref<IEvenementJournal> evenement = LireEvenementSvcMaj(element);
    ASSERT_TRUE(evenement);
    EXPECT_EQ(evenement->GetTexte(), TXMLUtils::ValeurTexte(element, u"MESSAGE", u""));
  }
  EXPECT_EQ(LireEvenementSvcMaj(elements[0])->GetTexte(),
            u"Orvalis Serveur – La nouvelle version 2026.1.0.4 est disponible.");

  String dossier = CheminExecutable();
  dossier.erase(dossier.find_last_of(u'/') + 1);
  try {
    client->InstallerVersion(TypeVersion{2026, 2, 0, 0}, false, false);
    ADD_FAILURE() << "installed";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Le service de mise à jour ne parvient pas à écrire dans le dossier " + dossier + u".");
  }
  EXPECT_FALSE(client->InstallerVersion(TypeVersion{2026, 2, 0, 0}, false, true));
  EXPECT_TRUE(banc.Client->GetMajProgrammeeActive());
  std::vector<std::string> lignes;
  for (std::string ligne = service.Ligne(); !ligne.empty(); ligne = service.Ligne()) {
    lignes.push_back(ligne);
    if (lignes.size() == 20) break;
    if (std::count(lignes.begin(), lignes.end(), "svcmaj DroitDEcrireDans " + UTF8Encode(dossier)) == 2) break;
  }
  EXPECT_NE(std::find(lignes.begin(), lignes.end(), "svcmaj GetJournal MAJ,ERR 2"), lignes.end());
  // Neither request reached the install.
  for (const std::string& ligne : lignes) EXPECT_FALSE(ligne.starts_with("svcmaj InstallerVersion ")) << ligne;
}

TEST_F(ClientBasNiveauSvcMajTest, AServiceOfMajorVersionsReceivesTheProductIdentifiersAndTheBestOne) {
  TFauxServiceSvcMaj service(FDossier, {"--majeure", "1", "--executable", "/opt/orvalis/2027/console"});
  ASSERT_TRUE(service.Pret);
  TBancClientSvcMaj banc(FDossier);
  ASSERT_TRUE(Connecter(banc));
  for (int i = 0; i < 3; ++i) service.Ligne();  // the record and the readiness

  EXPECT_EQ(banc.Client->LaVersionEstInstallee(TypeVersion{2027, 0, 1}), u"/opt/orvalis/2027/console");
  EXPECT_EQ(service.Ligne(), "svcmaj LaVersionEstInstallee ORV,ORV_win64,ORV_osx64 ORV_win64 adminserveur FR 2027.0.1");
  TypeVersion derniere;
  banc.Client->ChercherDerniereVersionEx(true, derniere);
  EXPECT_EQ(derniere, (TypeVersion{2026, 1, 0, 0}));
  EXPECT_EQ(service.Ligne(), "svcmaj ChercherDerniereVersionEx true");
  // The best version is not changed by looking.
  EXPECT_EQ(banc.Client->GetMeilleureVersion(), TypeVersion());
}

struct CasArretSvcMaj {
  std::vector<String> Arguments;
  const char* Relancer;
};

TEST_F(ClientBasNiveauSvcMajTest, TheServiceStopsTheProgramAndOnlyUpdateModeIsNotStartedAgain) {
  const CasArretSvcMaj cas[] = {{{}, "true"}, {{u"-maj"}, "false"}};
  for (const CasArretSvcMaj& c : cas) {
    SCOPED_TRACE(c.Relancer);
    test::DossierTemporaire dossier;
    TFauxServiceSvcMaj service(dossier, {});
    ASSERT_TRUE(service.Pret);
    TBancClientSvcMaj banc(dossier, c.Arguments);
    const TEnregistrementBouclePrincipale principale(banc.Boucle);
    const Ref<TAbonneClientSvcMajEssai> abonne = Creer<TAbonneClientSvcMajEssai>();
    banc.Client->AjouterAbonne(Ref<IAbonneClientSvcMaj>(abonne.get()));
    ASSERT_TRUE(Connecter(banc));
    for (int i = 0; i < 3; ++i) service.Ligne();

    ASSERT_TRUE(service.Processus.EcrireLigne("arret"));
    EXPECT_TRUE(test::TournerBoucleJusqua(
        banc.Boucle, [&] { return banc.Client->EstArretePourMaj(); }, 10000));
    EXPECT_EQ(service.Ligne(), "svcmaj ArretPossiblePourMaj true []");
    EXPECT_EQ(service.Ligne(), std::string("svcmaj ArretPourMaj ") + c.Relancer);
    EXPECT_TRUE(banc.Client->EstArretePourMaj());
    EXPECT_FALSE(banc.Client->EstConnecte());
    EXPECT_EQ(abonne->Arrets, 1);
    EXPECT_TRUE(banc.Boucle.EstTermine());
    banc.Client->EnleverAbonne(Ref<IAbonneClientSvcMaj>(abonne.get()));
  }
}

TEST_F(ClientBasNiveauSvcMajTest, WithoutStoredSettingsTheDefaultsAreSavedNarrowedOnAReadOnlyNetworkFolder) {
  struct CasParametres {
    std::vector<String> Arguments;
    const char* Attendu;
  };
  const String inaccessible = FDossier.Sous("absent/console");
  const CasParametres cas[] = {
      {{}, "MajAutomatique=\"-1\" MajHeureFixe=\"0\" MajDerniereVersion=\"0\" HeureMaj=\"0\" MajDemarrage=\"-1\""},
      {{u"-CopieLocale", u"-ExeOriginal", inaccessible},
       "MajAutomatique=\"0\" MajHeureFixe=\"0\" MajDerniereVersion=\"0\" HeureMaj=\"0\" MajDemarrage=\"0\""},
  };
  for (const CasParametres& c : cas) {
    SCOPED_TRACE(c.Attendu);
    test::DossierTemporaire dossier;
    TBancClientSvcMaj banc(dossier, c.Arguments);
    EXPECT_NE(LireFichierClientSvcMaj(banc.FichierParametres).find(c.Attendu), std::string::npos)
        << LireFichierClientSvcMaj(banc.FichierParametres);
  }
}

TEST_F(ClientBasNiveauSvcMajTest, AFixedHourUpdateIsScheduledOnlyForAReadyBestVersionOrWhenSimulated) {
  TFauxServiceSvcMaj service(FDossier, {});
  ASSERT_TRUE(service.Pret);
  TBancClientSvcMaj banc(FDossier);
  ASSERT_TRUE(Connecter(banc));
  for (int i = 0; i < 3; ++i) service.Ligne();
  TypeParamClientSvcMaj param = banc.Client->GetParam();
  param.OptionsMaj = {osmMajAutomatique, osmMajHeureFixe};
  // Twelve hours from now: far from the warnings given in the two hours before an update, whose
  // cancellation would be due at once whatever the time of day the test runs.
  const std::time_t maintenant = std::time(nullptr);
  std::tm local{};
  localtime_r(&maintenant, &local);
  param.HeureMaj = (local.tm_hour * 60 + local.tm_min + 12 * 60) % (24 * 60);
  banc.Client->SetParam(param);
  EXPECT_EQ(service.Ligne(), "svcmaj ChangerOptionsMaj " + std::to_string(IdentifiantProcessusCourant()) + " AH " +
                                 std::to_string(param.HeureMaj));
  banc.Client->SetMeilleureVersion(TypeVersion{2026, 3});
  banc.Client->SetMajProgrammeeActive(true);
  const auto programmee = [&] { return banc.Client->Notificateur()->ProchaineEcheanceMs().has_value(); };
  EXPECT_FALSE(programmee());

  // An older version changes nothing, but the client schedules again: with the simulation on, the
  // update is now scheduled for the best version.
  OptionsCommunProduits().SimulerMajDisponible = true;
  EXPECT_FALSE(programmee());
  ASSERT_TRUE(service.Processus.EcrireLigne("nouvelle 2026.2"));
  EXPECT_TRUE(test::TournerBoucleJusqua(banc.Boucle, programmee, 10000));
  EXPECT_EQ(banc.Client->GetMeilleureVersion(), (TypeVersion{2026, 3}));

  OptionsCommunProduits().SimulerMajDisponible = false;
  banc.Client->SetMajProgrammeeActive(true);
  EXPECT_FALSE(programmee());

  // The best version, announced ready.
  ASSERT_TRUE(service.Processus.EcrireLigne("nouvelle 2026.3"));
  EXPECT_TRUE(test::TournerBoucleJusqua(banc.Boucle, programmee, 10000));

  // Stopped: nothing is scheduled any more, and scheduling again does not fail.
  banc.Client->Arreter();
  EXPECT_EQ(banc.Client->Notificateur(), nullptr);
  banc.Client->SetMajProgrammeeActive(true);
}

}  // namespace
}  // namespace orv
