// The OAuth token refresh of the SMTP settings against a real token endpoint (oauthlib behind
// Python's HTTPS server on loopback, its certificate trusted in private stores), on an injected
// clock: the request body, the reading of the answer, when a refresh starts and when it waits, the
// blocking variant; and the checks before a sending with a scripted editor and message service.
#include "mail/settings/ActualisationJetonsOAuthSmtp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "foundation/logging/TraceSimple.h"
#include "foundation/object/AttenteBloquante.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/text/Hexa.h"
#include "mail/Chaines_Messagerie.h"
#include "mail/settings/DemandeParametresInternet.h"
#include "mail/tests/PointTermJetonsEssai.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "system/crypto/Certificat.h"
#include "system/crypto/MagasinCertificats.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "system/http/SessionsClientsHttp.h"
#include "tests/support/AttendreException.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv {
namespace {

constexpr int64_t kMinuteJetonsOAuthEssai = 60000;

// In milliseconds. The tests move it by hand and do not put it back, so expiries are computed from
// its present value. The time source is a plain function pointer, hence a global.
std::atomic<int64_t> GHorlogeJetonsOAuthEssai{1000000000};
uint64_t HorlogeJetonsOAuthEssai() { return static_cast<uint64_t>(GHorlogeJetonsOAuthEssai.load()); }

std::string TexteJetonsOAuthEssai(const TBytes& AOctets) { return std::string(AOctets.begin(), AOctets.end()); }

// The access token is a marker: a test that still reads "ancien-acces" knows that no answer was
// applied.
TypeConfigOAuthSmtp ConfigOAuthJetonsEssai(StringView AId, StringView ASecret, StringView AActualisation) {
  TypeConfigOAuthSmtp config;
  config.IdClient = TypeLoginOffusque::Create(AId);
  config.SecretClient = TypeMotDePasseOffusque::Create(ASecret);
  config.JetonActualisation = TypeMotDePasseOffusque::Create(AActualisation);
  config.JetonAcces = TypeMotDePasseOffusque::Create(u"ancien-acces");
  return config;
}

// Pins the form encoding and the order of the fields: a space becomes "+", "é" its two UTF-8 bytes
// "%C3%A9", a real "+" becomes "%2B", and "~._-" stays as it is. Empty values keep their name and
// "=".
TEST(JetonsOAuthCorps, FormBodyByteForByte) {
  const struct {
    String Id, Secret, Actualisation;
    const char* Attendu;
  } cas[] = {
      {u"client 1", u"s3c ret/é&=", u"rt+1~._-",
       "grant_type=refresh_token&client_id=client+1&client_secret=s3c+ret%2F%C3%A9%26%3D"
       "&refresh_token=rt%2B1~._-"},
      {u"c", u"", u"", "grant_type=refresh_token&client_id=c&client_secret=&refresh_token="},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Attendu);
    EXPECT_EQ(
        TexteJetonsOAuthEssai(CorpsRequeteActualisationJetons(ConfigOAuthJetonsEssai(c.Id, c.Secret, c.Actualisation))),
        c.Attendu);
  }
}

// An answer is taken whole or leaves the configuration untouched. Status and type are compared
// strictly: "200 " and "Application/json" are refused, while a parameter after the type is
// allowed. The lifetime may be a number or a string of digits, so "60" gives 60000 ms; "36x", 1e3,
// a negative value and one that would overflow once turned into milliseconds are refused. Without
// a new refresh token the old one, R1, is kept.
TEST(JetonsOAuthReponse, OnlyAFullJsonAnswerIsTaken) {
  DefinirSourceTickCount(&HorlogeJetonsOAuthEssai);
  const int64_t maintenant = GHorlogeJetonsOAuthEssai.load();
  const char* complet = R"({"access_token":"A2","expires_in":3600,"refresh_token":"R2"})";
  const struct {
    const char* Statut;
    const char* Type;
    const char* Corps;
    bool Accepte;
    const char* Actualisation;  // the refresh token afterwards
    int64_t Duree;              // the lifetime taken, ms
  } cas[] = {
      {"200", "application/json", complet, true, "R2", 3600000},
      {"200", "application/json; charset=utf-8", R"({"access_token":"A2","expires_in":"60"})", true, "R1", 60000},
      {"201", "application/json", complet, false, "R1", 0},
      {"200 ", "application/json", complet, false, "R1", 0},
      {"200", "Application/json", complet, false, "R1", 0},
      {"200", "text/plain", complet, false, "R1", 0},
      {"200", "application/json", R"({"access_token":"A2","refresh_token":"R2"})", false, "R1", 0},
      {"200", "application/json", R"({"expires_in":3600})", false, "R1", 0},
      {"200", "application/json", R"({"access_token":"A2","expires_in":"36x"})", false, "R1", 0},
      {"200", "application/json", R"({"access_token":"A2","expires_in":1e3})", false, "R1", 0},
      {"200", "application/json", R"({"access_token":"A2","expires_in":-5})", false, "R1", 0},
      {"200", "application/json", R"({"access_token":"A2","expires_in":9223372036854775807})", false, "R1", 0},
      {"200", "application/json", R"({"access_token":7,"expires_in":3600})", false, "R1", 0},
      {"200", "application/json", R"([{"access_token":"A2","expires_in":3600}])", false, "R1", 0},
      {"200", "application/json", R"({"access_token":"A2","expires_in":3600)", false, "R1", 0},
      {"200", "application/json", "", false, "R1", 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.Statut) + " " + c.Type + " " + c.Corps);
    TypeConfigOAuthSmtp config = ConfigOAuthJetonsEssai(u"c", u"s", u"R1");
    // A sentinel that no accepted case can give, as these expiries are the clock plus at least
    // 60000: finding 7 afterwards shows the field was not written.
    config.ExpirationJetonAcces = 7;
    const std::string corps = c.Corps;
    EXPECT_EQ(InterpreterReponseJetons(TBytes(corps.begin(), corps.end()), UTF8ToString(c.Statut), UTF8ToString(c.Type),
                                       config),
              c.Accepte);
    EXPECT_EQ(config.JetonActualisation.ValeurEnClair(), UTF8ToString(c.Actualisation));
    EXPECT_EQ(config.JetonAcces.ValeurEnClair(), c.Accepte ? u"A2" : u"ancien-acces");
    EXPECT_EQ(config.ExpirationJetonAcces, c.Accepte ? maintenant + c.Duree : 7);
  }
  DefinirSourceTickCount(nullptr);
}

// ---------------------------------------------------------------------------------------------

// The settings kept in memory; counts the writes of the configuration.
struct TConfigJetonsOAuthEssai : TObjetInterfacable, IStrategieConfigSmtp {
  ORV_CLASSE(TConfigJetonsOAuthEssai, TObjetInterfacable, IStrategieConfigSmtp)
  explicit TConfigJetonsOAuthEssai(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}
  // A duplicate goes out and a duplicate comes in, so the store cannot change Config except
  // through Ecrire. Tests assign Config directly to play an outside change, which the count of
  // writes does not include.
  TypeConfigSmtp Lire() override { return Config.Dupliquer(); }
  void Ecrire(const TypeConfigSmtp& AConfig) override {
    Config = AConfig.Dupliquer();
    ++Ecritures;
  }
  TypeConfigSmtp Config;
  int Ecritures = 0;
};

struct TComptesJetonsOAuthEssai : TObjetInterfacable, IStrategieComptesExpediteur {
  ORV_CLASSE(TComptesJetonsOAuthEssai, TObjetInterfacable, IStrategieComptesExpediteur)
  explicit TComptesJetonsOAuthEssai(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}
  TypeComptesExpediteur Lire() override { return Comptes; }
  void Ecrire(const TypeComptesExpediteur& AComptes) override { Comptes = AComptes; }
  TypeComptesExpediteur Comptes;
};

// A wait that runs the idle services until its condition holds, as the application's loop does.
class TAttenteJetonsOAuthEssai : public TObjetInterfacable, public IAttente {
  ORV_CLASSE(TAttenteJetonsOAuthEssai, TObjetInterfacable, IAttente, IReveilThread)
public:
  explicit TAttenteJetonsOAuthEssai(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}
  void Reveiller() override {}
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}
  // The limit is taken on the real clock, since the injected one stands still unless a test moves
  // it. On time-out the wait just returns and leaves it to the test's checks to fail. The two
  // arguments say that the application is not stopping and that notifications may be processed.
  void Attendre(const Ref<IConditionFinDAttente>& ACondition, int64_t) override {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!ACondition->EstAtteinte(false, true) && std::chrono::steady_clock::now() < limite) {
      TServicesApplication::Invoquer(dsiIdle);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  bool EstEnAttente() override { return false; }
  Ref<IInterface> DebutAttente() override { return nullptr; }
  void FinAttente(const Ref<IInterface>&) override {}
};

// The token endpoint and a store whose OAuth configuration points to it.
class JetonsOAuthEssai : public test::PointTermJetonsEssai {
protected:
  void SetUp() override {
    // The clock comes first because ConfigSmtp derives an expiry from it, and FUrl is set before
    // ConfigSmtp copies it into the configuration.
    DefinirSourceTickCount(&HorlogeJetonsOAuthEssai);
    // The three lines are the client id, its secret and the refresh token the endpoint accepts;
    // they must match what ConfigSmtp writes.
    DemarrerPointTermJetons({{"client", "client 1\ns3c ret/é\nrt1"}});
    // A skip or a fatal failure in a helper does not leave SetUp by itself. TearDown copes with
    // the members left null by testing FService.
    if (IsSkipped() || HasFatalFailure()) return;
    FUrl = FBase + u"/oauth2/token";
    FConfig = Creer<TConfigJetonsOAuthEssai>(true);
    FConfig->Config = ConfigSmtp(u"rt1");
    FComptes = Creer<TComptesJetonsOAuthEssai>(true);
    TypeInfoExpediteurSmtp info;
    info.NomEtAdresse = TypeNomEtAdresseEMail::Create(u"Secrétariat", u"secretariat@ecole.fr");
    info.Confirmes = true;
    FComptes->Comptes.AjouterInfoExpediteur(info);
    // Built with the option that makes the store read "send through the server" as false, so the
    // local settings are used. It shares FSessions with the service and gets the wait that runs
    // the idle services.
    FStockage = Ref<IStockageParametresInternet>(
        Creer<TStockageParametresInternet>(true, kGenreStrategieFichierParametres, kOptionStockageJamaisEnvoiSurServeur,
                                           nullptr, nullptr, FSessions, FAttente, nullptr, nullptr));
    FStockage->SetStrategieConfigSmtp(Ref<IStrategieConfigSmtp>(FConfig));
    FStockage->SetStrategieComptesExpediteur(Ref<IStrategieComptesExpediteur>(FComptes));
    FService = Creer<TServiceKerbelActualisationJetonsOAuthSmtp>(true);
  }

  void TearDown() override {
    if (FService) {
      // The running refresh is ended while the endpoint, the store and the injected clock still
      // exist; they are released after it, the clock last.
      FService->Arreter();
      Terminer();
    }
    FService = nullptr;
    FStockage = nullptr;
    FPair.reset();
    DefinirSourceTickCount(nullptr);
  }

  // Complete OAuth settings whose access token expired 1 ms ago, so that by default a call to Etat
  // has to start a refresh; ExpireDans changes that.
  TypeConfigSmtp ConfigSmtp(StringView AActualisation) {
    TypeConfigSmtp config;
    config.NomServeur = u"smtp.ecole.fr";
    config.PortTcpServeur = 587;
    config.NomClient = u"poste";
    config.AvecAuthentification = true;
    config.Identifiant = TypeLoginOffusque::Create(u"secretariat@ecole.fr");
    config.GenreAuthentification = gasOAuth;
    config.ConfigOAuth = ConfigOAuthJetonsEssai(u"client 1", u"s3c ret/é", AActualisation);
    config.ConfigOAuth.PointTermJeton = FUrl;
    config.ConfigOAuth.PointTermAutorisation = u"https://127.0.0.1/autoriser";
    config.ConfigOAuth.Etendue = u"smtp";
    config.ConfigOAuth.AvecJetons = true;
    config.ConfigOAuth.ExpirationJetonAcces = GHorlogeJetonsOAuthEssai.load() - 1;
    config.Confirmes = true;
    return config;
  }

  void ExpireDans(int64_t AMs) { FConfig->Config.ConfigOAuth.ExpirationJetonAcces = GHorlogeJetonsOAuthEssai + AMs; }
  // Not a mere reading: this call starts the refresh when one is due and reports the state that
  // results.
  uint8_t Etat() { return FService->MettreAJourJetons(FStockage, FSessions); }
  // Runs the idle services until the refresh has ended.
  void Terminer() {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (FService->EnCours() && std::chrono::steady_clock::now() < limite) {
      TServicesApplication::Invoquer(dsiIdle);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(FService->EnCours());
  }
  // The body of the next request the endpoint received.
  std::string Corps() {
    const std::string ligne = FPair->LireLigne(5000);
    // With 0 as position, rfind matches at the start only. Any other line, or none, comes back as
    // text that no expected body equals, so the failing check shows it.
    if (ligne.rfind("CORPS ", 0) != 0) return "(aucune requête) " + ligne;
    // Two hex digits per byte after the six characters of the prefix: (size - 6) / 2 is size / 2 -
    // 3. "CORPS 6162" has 10 characters, hence 2 bytes, "ab". The prefix check above keeps the
    // result from going below zero.
    std::string octets(ligne.size() / 2 - 3, '\0');
    return HexaEnOctets(UTF8ToString(ligne.substr(6)), reinterpret_cast<uint8_t*>(octets.data()), octets.size())
               ? octets
               : "(illisible)";
  }
  bool AucuneRequete() { return FPair->LireLigne(200).empty(); }

  String FUrl;
  Ref<TConfigJetonsOAuthEssai> FConfig;
  Ref<TComptesJetonsOAuthEssai> FComptes;
  Ref<IAttente> FAttente = Creer<TAttenteJetonsOAuthEssai>(true);
  Ref<IStockageParametresInternet> FStockage;
  Ref<TServiceKerbelActualisationJetonsOAuthSmtp> FService;
};

const char* const kCorpsJetonsOAuthEssaiRt1 =
    "grant_type=refresh_token&client_id=client+1&client_secret=s3c+ret%2F%C3%A9&refresh_token=rt1";

TEST_F(JetonsOAuthEssai, RefreshWithinTheLastFiveMinutesWhileStillValid) {
  TTraceSimple traceHttp(u"ClientsHttp", FDossier.Sous("trace.txt"), false, 3, false);
  traceHttp.Activer(3);

  ExpireDans(6 * kMinuteJetonsOAuthEssai);
  EXPECT_EQ(Etat(), kEtatJetonsValide);
  EXPECT_FALSE(FService->EnCours());
  EXPECT_TRUE(AucuneRequete());

  ExpireDans(4 * kMinuteJetonsOAuthEssai);
  // The control file holds the answer back, so the refresh is still running at the next calls. The
  // state stays valid because the old token has four minutes left, and the second Etat must not
  // send a second request.
  Controle("attente", "");
  EXPECT_EQ(Etat(), kEtatJetonsValide);
  EXPECT_TRUE(FService->EnCours());
  EXPECT_EQ(Etat(), kEtatJetonsValide);
  std::filesystem::remove(FDossier / "controle/attente");
  Terminer();
  EXPECT_EQ(Corps(), kCorpsJetonsOAuthEssaiRt1);
  EXPECT_TRUE(AucuneRequete());

  const TypeConfigSmtp stockee = FConfig->Config;
  EXPECT_EQ(FConfig->Ecritures, 1);
  EXPECT_EQ(stockee.ConfigOAuth.ExpirationJetonAcces, GHorlogeJetonsOAuthEssai + 3600000);
  EXPECT_NE(stockee.ConfigOAuth.JetonAcces.ValeurEnClair(), u"ancien-acces");
  EXPECT_NE(stockee.ConfigOAuth.JetonActualisation.ValeurEnClair(), u"rt1");
  EXPECT_EQ(Etat(), kEtatJetonsValide);

  traceHttp.Desactiver();
  const std::string ecrit = test::LireFichierTexte(FDossier / "trace.txt");
  // "s3c" is the part of the secret that reads the same in clear and form-encoded ("s3c ret/é" and
  // "s3c+ret%2F%C3%A9"), so one search finds both forms.
  for (const String& secret : {String(u"s3c"), String(u"rt1"), stockee.ConfigOAuth.JetonAcces.ValeurEnClair(),
                               stockee.ConfigOAuth.JetonActualisation.ValeurEnClair()})
    EXPECT_EQ(ecrit.find(UTF8Encode(secret)), std::string::npos) << UTF8Encode(secret);
}

TEST_F(JetonsOAuthEssai, FailedRefreshWaits) {
  // A refusal or an unusable answer would be the same again, so only a changed configuration leads
  // to a new attempt; a cut connection may be passing, so it is tried again after 10 minutes.
  const struct {
    const char* Mode;
    int64_t Attente;  // before a new attempt for the same configuration; 0: until it changes
  } cas[] = {{"400", 0}, {"texte", 0}, {"coupure", 10 * kMinuteJetonsOAuthEssai}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Mode);
    // The service remembers the failure, so each case takes a new one.
    FService = Creer<TServiceKerbelActualisationJetonsOAuthSmtp>(true);
    FConfig->Config = ConfigSmtp(u"rt1");
    Controle("mode", c.Mode);
    EXPECT_EQ(Etat(), kEtatJetonsActualisationEnCours);
    Terminer();
    EXPECT_EQ(Corps(), kCorpsJetonsOAuthEssaiRt1);
    EXPECT_EQ(Etat(), kEtatJetonsEchecActualisation);
    // One millisecond short of the delay: 599999 ms after a cut. For the other modes nearly an
    // hour goes by, which shows that time alone does not reopen them.
    GHorlogeJetonsOAuthEssai += (c.Attente ? c.Attente : 60 * kMinuteJetonsOAuthEssai) - 1;
    EXPECT_EQ(Etat(), kEtatJetonsEchecActualisation);
    EXPECT_TRUE(AucuneRequete());
    // A failed refresh writes nothing. The count is still 0 in the later cases because the test
    // assigns Config directly.
    EXPECT_EQ(FConfig->Ecritures, 0);

    if (c.Attente) {
      GHorlogeJetonsOAuthEssai += 1;
    } else {
      // The user obtains new tokens.
      FConfig->Config.ConfigOAuth.JetonActualisation = TypeMotDePasseOffusque::Create(u"rt9");
    }
    // The second attempt may fail too: only the fact that it starts and the token in its body
    // matter here.
    Controle("mode", "400");
    EXPECT_EQ(Etat(), kEtatJetonsActualisationEnCours);
    Terminer();
    EXPECT_NE(Corps().find(c.Attente ? "refresh_token=rt1" : "refresh_token=rt9"), std::string::npos);
  }
}

TEST_F(JetonsOAuthEssai, ConfigurationEditedDuringTheRequest) {
  // The first answer is held back so that the edit falls inside the request; the mode leaves the
  // refresh token out of the answer.
  Controle("attente", "");
  Controle("mode", "sans_actualisation");
  EXPECT_EQ(Etat(), kEtatJetonsActualisationEnCours);
  // The user edits the configuration meanwhile; the endpoint knows the new refresh token.
  FStockage->EcrireConfigSmtp(ConfigSmtp(u"rt2"));
  Controle("client", "client 1\ns3c ret/é\nrt2");
  EXPECT_EQ(Etat(), kEtatJetonsActualisationEnCours);
  std::filesystem::remove(FDossier / "controle/attente");
  // One call covers both requests: the service stays busy until the one for the edited
  // configuration is answered too.
  Terminer();
  EXPECT_EQ(Corps(), kCorpsJetonsOAuthEssaiRt1);
  EXPECT_NE(Corps().find("refresh_token=rt2"), std::string::npos);
  // The first answer was dropped: one write by the user, one by the second answer.
  EXPECT_EQ(FConfig->Ecritures, 2);
  const TypeConfigOAuthSmtp stockee = FConfig->Config.ConfigOAuth;
  EXPECT_NE(stockee.JetonAcces.ValeurEnClair(), u"ancien-acces");
  // The second answer carries no refresh token, so the user's rt2 stays.
  EXPECT_EQ(stockee.JetonActualisation.ValeurEnClair(), u"rt2");
  EXPECT_EQ(stockee.ExpirationJetonAcces, GHorlogeJetonsOAuthEssai + 3600000);
  EXPECT_EQ(Etat(), kEtatJetonsValide);
}

// Each step adds a condition that is checked before the previous ones, so the results give the
// order: sending through the server, incomplete settings, no OAuth, and last the token. The
// stopped service reports a failure for the expired token instead of starting a request.
TEST_F(JetonsOAuthEssai, StatesBeforeTheToken) {
  FService->Arreter();
  EXPECT_EQ(Etat(), kEtatJetonsEchecActualisation);
  FConfig->Config.GenreAuthentification = gasIdentifiantMotDePasse;
  // The password keeps the settings complete after the switch; otherwise the state would be the
  // incomplete one.
  FConfig->Config.MotDePasse = TypeMotDePasseOffusque::Create(u"m0t");
  EXPECT_EQ(Etat(), kEtatJetonsSansOAuth);
  FConfig->Config.PortTcpServeur = 0;
  EXPECT_EQ(Etat(), kEtatJetonsConfigIncomplete);
  FComptes->Comptes.EnvoyerSurLeServeur = true;
  EXPECT_EQ(Etat(), kEtatJetonsConfigIncomplete);  // the store's option reads it false
  const Ref<IStockageParametresInternet> sansOption(Creer<TStockageParametresInternet>(
      true, kGenreStrategieFichierParametres, uint8_t{0}, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
  sansOption->SetStrategieConfigSmtp(Ref<IStrategieConfigSmtp>(FConfig));
  sansOption->SetStrategieComptesExpediteur(Ref<IStrategieComptesExpediteur>(FComptes));
  EXPECT_EQ(FService->MettreAJourJetons(sansOption, FSessions), kEtatJetonsEnvoiSurServeur);
  EXPECT_TRUE(AucuneRequete());
}

TEST_F(JetonsOAuthEssai, BlockingRefresh) {
  const Ref<IAttente> attente = Creer<TAttenteBloquante>(true);
  for (const char* mode : {"normal", "400", "coupure"}) {
    SCOPED_TRACE(mode);
    Controle("mode", mode);
    // A local copy: the function updates the configuration it is given and the store is not
    // involved. On failure the access token and the expiry stay as they were.
    TypeConfigOAuthSmtp config = ConfigSmtp(u"rt1").ConfigOAuth;
    const bool accepte = std::string(mode) == "normal";
    EXPECT_EQ(ActualiserJetonsOAuthSynchrone(*FSessions, attente, config), accepte);
    EXPECT_EQ(Corps(), kCorpsJetonsOAuthEssaiRt1);
    EXPECT_EQ(config.JetonAcces.ValeurEnClair() != u"ancien-acces", accepte);
    EXPECT_EQ(config.ExpirationJetonAcces == GHorlogeJetonsOAuthEssai + 3600000, accepte);
  }
}

// ---------------------------------------------------------------------------------------------

// The settings dialog and the message service, scripted; both write what happens in one journal.
class TEditeurJetonsOAuthEssai : public TObjetInterfacable, public IEditeurParametresEMails {
  ORV_CLASSE(TEditeurJetonsOAuthEssai, TObjetInterfacable, IEditeurParametresEMails)
public:
  TEditeurJetonsOAuthEssai(bool AAutoLiberation, std::vector<std::string>& AJournal)
      : TObjetInterfacable(AAutoLiberation), FJournal(AJournal) {}
  bool Editer(TypeParametresSmtp& AParametres, const Ref<IGestionnaireMethodeEnvoiEMail>&, uint8_t AOptions,
              TCustomTraceur*, const Ref<IInterface>&) override {
    FJournal.push_back("editeur " + std::to_string(AOptions));
    if (Reponses.empty()) return false;
    // The pair is copied by the binding, so erasing the front element does not leave confirme and
    // port dangling.
    const auto [confirme, port] = Reponses.front();
    Reponses.erase(Reponses.begin());
    // The port is written even for a cancelled edit, which lets the tests check that the callers
    // drop it.
    AParametres.ConfigSmtp.PortTcpServeur = port;
    return confirme;
  }
  bool PeutEditer() override { return true; }
  std::vector<std::pair<bool, uint16_t>> Reponses;  // confirmed, the port then entered

private:
  std::vector<std::string>& FJournal;
};

class TAfficheurJetonsOAuthEssai : public TObjetInterfacable, public IAfficheurInformation {
  ORV_CLASSE(TAfficheurJetonsOAuthEssai, TObjetInterfacable, IAfficheurInformation)
public:
  TAfficheurJetonsOAuthEssai(bool AAutoLiberation, std::vector<std::string>& AJournal)
      : TObjetInterfacable(AAutoLiberation), FJournal(AJournal) {}
  int32_t AfficherInformation(StringView ATexte, StringView, bool) override {
    FJournal.push_back(UTF8Encode(ATexte));
    return 6;
  }

private:
  std::vector<std::string>& FJournal;
};

class TGestionnaireJetonsOAuthEssai : public TObjetInterfacable, public IGestionnaireMethodeEnvoiEMail {
  ORV_CLASSE(TGestionnaireJetonsOAuthEssai, TObjetInterfacable, IGestionnaireMethodeEnvoiEMail)
public:
  explicit TGestionnaireJetonsOAuthEssai(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}
  // Returning null is enough for the tests: the counts show whether the checks let the sending get
  // as far as asking for its method and converter.
  Ref<IMethodeEnvoiEMail> GetMethodeEnvoiEMail(const TypeParametresSmtp&) override {
    ++Methodes;
    return nullptr;
  }
  Ref<IConvertisseurEMail> GetConvertisseurEMail(const TypeParametresSmtp&) override {
    ++Convertisseurs;
    return nullptr;
  }
  Ref<IProtectionEnvoi> GetProtectionEnvoi(const TypeParametresSmtp&) override { return nullptr; }
  void AjouterConstructeur(const Ref<IConstructeurMethodeEnvoiEMail>&) override {}
  int Methodes = 0;
  int Convertisseurs = 0;
};

class JetonsOAuthAvantEnvoiEssai : public JetonsOAuthEssai {
protected:
  void SetUp() override {
    JetonsOAuthEssai::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    FEditeur = Creer<TEditeurJetonsOAuthEssai>(true, FJournal);
    FGestionnaire = Creer<TGestionnaireJetonsOAuthEssai>(true);
    FStockage->SetEditeurParametres(Ref<IEditeurParametresEMails>(FEditeur));
    FStockage->SetGestionnaireMethodeEnvoiEMail(Ref<IGestionnaireMethodeEnvoiEMail>(FGestionnaire));
    // ObtenirParametresEmailValides takes no argument and finds the store and the message service
    // in this process-wide dictionary.
    TSingletonDictionnaireExtensions::AjouterExtensions({IStockageParametresInternet::IID}, Ref<IInterface>(FStockage));
    TSingletonDictionnaireExtensions::AjouterExtensions(
        {IAfficheurInformation::IID}, Ref<IInterface>(Creer<TAfficheurJetonsOAuthEssai>(true, FJournal)));
  }
  void TearDown() override {
    // Left in the dictionary, this store would outlive the test and be found by the next one.
    TSingletonDictionnaireExtensions::SupprimerExtension(IStockageParametresInternet::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IAfficheurInformation::IID);
    // The store's own refresh service ends with the store.
    FStockage = nullptr;
    // Last, because the base class ends the endpoint and takes the clock away.
    JetonsOAuthEssai::TearDown();
  }

  std::vector<std::string> FJournal;
  Ref<TEditeurJetonsOAuthEssai> FEditeur;
  Ref<TGestionnaireJetonsOAuthEssai> FGestionnaire;
};

const std::string kIncompletsJetonsOAuthEssai = UTF8Encode(RS_ParametresEnvoiEMailsIncomplets);
const std::string kEchecJetonsOAuthEssai = UTF8Encode(RS_EchecMajJetonsOAuthSmtp);
const std::string kCompleterJetonsOAuthEssai = UTF8Encode(RS_CompleterParametresSMTP);

TEST_F(JetonsOAuthAvantEnvoiEssai, ValidParametersShowNothing) {
  ExpireDans(60 * kMinuteJetonsOAuthEssai);
  ObtenirParametresEmailValides();
  EXPECT_EQ(FGestionnaire->Methodes, 1);
  EXPECT_EQ(FGestionnaire->Convertisseurs, 1);
  EXPECT_TRUE(FJournal.empty());
  EXPECT_TRUE(AucuneRequete());
}

// The editor has no scripted reply here and thus cancels, and the call aborts with the reason of
// the case. A failed refresh shows its message before the editor opens; incomplete settings open
// it without any message.
TEST_F(JetonsOAuthAvantEnvoiEssai, IncompleteOrFailedRefreshOpensTheEditor) {
  const struct {
    const char* Cas;
    uint16_t Port;
    const char* Mode;
    std::vector<std::string> Journal;
    std::string Raison;
  } cas[] = {
      {"incomplets", 0, "normal", {"editeur 0"}, kIncompletsJetonsOAuthEssai},
      {"echec", 587, "400", {kEchecJetonsOAuthEssai, "editeur 0"}, kEchecJetonsOAuthEssai},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    FJournal.clear();
    FConfig->Config = ConfigSmtp(u"rt1");
    FConfig->Config.PortTcpServeur = c.Port;
    // A refused configuration is not tried again until it changes, so each case gets a refresh
    // token of its own.
    FConfig->Config.ConfigOAuth.JetonActualisation = TypeMotDePasseOffusque::Create(UTF8ToString(c.Cas));
    Controle("mode", c.Mode);
    test::AttendreException<EAbort>([&] { ObtenirParametresEmailValides(); }, UTF8ToString(c.Raison));
    EXPECT_EQ(FJournal, c.Journal);
    EXPECT_EQ(FGestionnaire->Methodes, 0);
  }
}

TEST_F(JetonsOAuthAvantEnvoiEssai, SuccessfulRefreshWaitedFor) {
  // An expired token: the refresh runs, is waited for, and the parameters are given.
  ObtenirParametresEmailValides();
  EXPECT_TRUE(FJournal.empty());
  EXPECT_EQ(FGestionnaire->Methodes, 1);
  EXPECT_EQ(Corps(), kCorpsJetonsOAuthEssaiRt1);
}

// A confirmed edit that leaves the port at 0 is asked again. Replies 0, 0, 587 give three editions
// and true; a cancel ends the loop with false at once, even though 587 was typed with it.
TEST_F(JetonsOAuthAvantEnvoiEssai, VerificationLoopsWhileConfirmedSettingsStayIncomplete) {
  const struct {
    const char* Cas;
    std::vector<std::pair<bool, uint16_t>> Reponses;
    bool Resultat;
    size_t Editions;
  } cas[] = {
      {"complets ensuite", {{true, 0}, {true, 0}, {true, 587}}, true, 3},
      {"annule", {{true, 0}, {false, 587}}, false, 2},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    FJournal.clear();
    FConfig->Config.PortTcpServeur = 0;
    FEditeur->Reponses = c.Reponses;
    EXPECT_EQ(TUtilitaireMailSMTP::VerificationParamSMTP(), c.Resultat);
    std::vector<std::string> attendu;
    // Each round shows the message first, then the editor, so three editions give six journal
    // entries.
    for (size_t i = 0; i < c.Editions; ++i) {
      attendu.push_back(kCompleterJetonsOAuthEssai);
      attendu.push_back("editeur 0");
    }
    EXPECT_EQ(FJournal, attendu);
  }
  // Complete settings: nothing asked.
  FJournal.clear();
  FConfig->Config.PortTcpServeur = 587;
  EXPECT_TRUE(TUtilitaireMailSMTP::VerificationParamSMTP());
  EXPECT_TRUE(FJournal.empty());
}

// The store's option gives 1 and Masquer gives 2, added together: both give "editeur 3".
TEST_F(JetonsOAuthAvantEnvoiEssai, EditorOptionsAndWriteBack) {
  const struct {
    uint8_t OptionsStockage;
    bool Masquer;
    const char* Journal;
  } cas[] = {{0, false, "editeur 0"},
             {0, true, "editeur 2"},
             {kOptionStockageEditeurOption1, false, "editeur 1"},
             {kOptionStockageEditeurOption1, true, "editeur 3"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Journal);
    FJournal.clear();
    // The options are given when a store is built, so each case makes its own, over the same
    // settings.
    const Ref<IStockageParametresInternet> stockage(
        Creer<TStockageParametresInternet>(true, kGenreStrategieFichierParametres, c.OptionsStockage, nullptr, nullptr,
                                           nullptr, nullptr, nullptr, nullptr));
    stockage->SetStrategieConfigSmtp(Ref<IStrategieConfigSmtp>(FConfig));
    stockage->SetStrategieComptesExpediteur(Ref<IStrategieComptesExpediteur>(FComptes));
    stockage->SetEditeurParametres(Ref<IEditeurParametresEMails>(FEditeur));
    // Masquer also serves as the answer of the editor, so both a confirmed and a cancelled edit
    // are checked: the first adds one write and stores 25, the second writes nothing and leaves
    // 587.
    FEditeur->Reponses = {{c.Masquer, 25}};  // confirmed half the time
    const int ecritures = FConfig->Ecritures;
    EXPECT_EQ(TDemandeParametresInternet::EditerParametres(stockage, c.Masquer, nullptr), c.Masquer);
    EXPECT_EQ(FJournal, std::vector<std::string>{c.Journal});
    EXPECT_EQ(FConfig->Ecritures, ecritures + (c.Masquer ? 1 : 0));
    EXPECT_EQ(FConfig->Config.PortTcpServeur, c.Masquer ? 25 : 587);
    FConfig->Config.PortTcpServeur = 587;
  }
}

// No fixture here, so no store is registered, provided the other tests took theirs out. With true
// the call gives null; without it, it raises an error naming the interface's IID.
TEST(JetonsOAuthExtension, MissingStoreRaisesOrGivesNil) {
  EXPECT_FALSE(GetStockageParametresInternet(true));
  test::AttendreException<EExtensionNonSupportee_GraveNePasIgnorer>(
      [] { GetStockageParametresInternet(); },
      u"Extension non recensée " + IStockageParametresInternet::IID.ToString());
}

}  // namespace
}  // namespace orv
