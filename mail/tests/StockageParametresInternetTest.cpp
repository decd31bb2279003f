// Where the SMTP settings are kept (the shared parameter file, the registry key) and the store
// that reads them: older sections, rights of the shared file, atomic writes, the registry's
// unconfirmed readings and token values, the version count and the wait for a token refresh.
#include "mail/settings/StockageParametresInternet.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "foundation/time/HeureSysteme.h"
#include "mail/Chaines_Messagerie.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/win/CleRegistre.h"
#include "platform/win/Sid.h"
#include "system/environnement/DossiersApplication.h"
#include "system/environnement/InformationApplication.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "system/windows/DroitsWindows.h"
#include "tests/support/AttendreException.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv {
namespace {

// A complete, confirmed set of settings: server, port 587, client name, and identifier with
// password. Tests take it as a base and change one part, so each difference they look for comes
// from that change. The kind of authentication is left at its default; the OAuth tests set it
// themselves.
TypeConfigSmtp StockageSmtpConfigComplete() {
  TypeConfigSmtp config;
  config.NomServeur = u"smtp.ecole.fr";
  config.PortTcpServeur = 587;
  config.NomClient = u"poste";
  config.AvecAuthentification = true;
  config.Identifiant = TypeLoginOffusque::Create(u"secretariat");
  config.MotDePasse = TypeMotDePasseOffusque::Create(u"m0t");
  config.Confirmes = true;
  return config;
}

// A confirmed sender with a fixed display name; only the address varies. EnvoyerSurLeServeur keeps
// its default, so a test that needs it true sets it afterwards.
TypeInfoExpediteurSmtp StockageSmtpCompte(StringView AAdresse) {
  TypeInfoExpediteurSmtp info;
  info.NomEtAdresse = TypeNomEtAdresseEMail::Create(u"Secrétariat", AAdresse);
  info.Confirmes = true;
  return info;
}

// Rights of a file or folder as octal bits. When stat fails, the structure is still all zero: the
// failure is recorded with the path and 0 is returned, so the caller's comparison with 0660 or
// 02770 fails too.
uint32_t StockageSmtpMode(const String& AChemin) {
  struct stat etat {};
  EXPECT_EQ(::stat(UTF8Encode(AChemin).c_str(), &etat), 0) << UTF8Encode(AChemin);
  // The mask keeps the set-group-ID bit as well as the nine rwx bits; with 0777 a folder in 02770
  // would read as 0770.
  return etat.st_mode & 07777;
}

// Places the shared parameter file inside a temporary folder. SetUp writes the registry values for
// locks and for the users group, then redirects the common data folder; the storage objects made
// by Stockage() work from there. The tests also reach the file directly, through FFichier, to
// prepare or inspect it without going through the storage.
class StockageSmtpFichierTest : public testing::Test {
protected:
  void SetUp() override {
    TCleRegistre cle;
    // These are ASSERT checks because a fatal failure in SetUp keeps the test body from running:
    // without the key, the tests would fail later for reasons harder to read.
    ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Kerbel\\Systeme", KEY_WRITE), 0);
    ASSERT_EQ(cle.EcrireValeur(kReglageDossierVerrous, TValeurRegistre::Chaine(FDossier.Sous("verrous"))), 0);
    // The product's users group: one this process belongs to.
    String groupe;
    // The name is looked up from the process's own effective group. An ordinary process may give
    // its files only to a group it belongs to, so the test needs no root rights.
    ASSERT_TRUE(NomCompteLocal(SidGroupeLocal(::getegid()), groupe));
    ASSERT_EQ(cle.EcrireValeur(kValeurGroupeUtilisateurs, TValeurRegistre::Chaine(groupe)), 0);
    auto surcharges = CreerSurchargeRepertoiresWindows();
    // FSociete below must name a folder under this same "commun"; change one and the other must
    // follow, or EcrireFichier and Contenu would use another file than the storage.
    surcharges->Ajouter(kSurchargeDonneesCommunes, FDossier.Sous("commun"));
    FInformation = Ref<IInformationApplication>(
        Creer<TInformationApplication>(true, GetCodeProduit(PKB_OV), PKB_OV, GAI_AdminServeurDonnees,
                                       TypeVersion{2026, 4, 6, 0}, uint8_t{1}, FRANCE, uint8_t{0}));
    FDossiers = Ref<IDossierSpecial>(Creer<TDossierSpecial>(true, FInformation, nullptr, surcharges));
    // The final slash matters: the tests append "Commun" straight to this string.
    FSociete = FDossier.Sous("commun/Kerbel/");
    FFichier = FSociete + u"Commun/Config.xcfg";
  }

  // A new storage on the file strategy, with no wait object and no other collaborators. By default
  // it carries the option that makes the accounts read as not sending through the server; pass 0
  // to see the stored value.
  Ref<IStockageParametresInternet> Stockage(uint8_t AOptions = kOptionStockageJamaisEnvoiSurServeur) {
    return Ref<IStockageParametresInternet>(Creer<TStockageParametresInternet>(
        true, kGenreStrategieFichierParametres, AOptions, FInformation, FDossiers, nullptr, nullptr, nullptr, nullptr));
  }

  // Puts the given sections, unchanged, inside a ROOT element and replaces the whole file. Folder
  // and file get whatever rights the process's umask gives, so the rights checked after a write
  // are the storage's doing.
  void EcrireFichier(const std::string& ASections) {
    std::filesystem::create_directories(UTF8Encode(FSociete + u"Commun"));
    // The stream is a temporary: it is flushed and closed at the end of this statement, so a
    // storage that reads next finds the complete file.
    std::ofstream(UTF8Encode(FFichier)) << "<?xml version=\"1.0\"?><ROOT VERSION=\"2026.4.6.0\">" << ASections
                                        << "</ROOT>";
  }

  // The raw text, so that tests can look for section tags and compare two states of the file byte
  // for byte.
  std::string Contenu() { return test::LireFichierTexte(UTF8Encode(FFichier)); }

  test::DossierTemporaire FDossier;
  Ref<IInformationApplication> FInformation;
  Ref<IDossierSpecial> FDossiers;
  String FSociete;
  String FFichier;
};

// Reading without a file doesn't raise: it gives one unconfirmed sender and an unconfirmed
// configuration. Only asking for the parameters to send with, through GetParametresEmail, turns
// this incomplete state into an EAbort.
TEST_F(StockageSmtpFichierTest, MissingFileReadsAsUnconfirmedDefaults) {
  auto stockage = Stockage();
  const TypeParametresSmtp parametres = stockage->LireParametresSmtp();
  // Fatal on failure, because the next line indexes the first sender.
  ASSERT_EQ(parametres.ComptesExpediteur.InfoExpediteurs.size(), 1u);
  EXPECT_FALSE(parametres.ComptesExpediteur.InfoExpediteurs[0].Confirmes);
  EXPECT_FALSE(parametres.ConfigSmtp.Confirmes);
  EXPECT_TRUE(parametres.ParametresIncomplets());
  EXPECT_EQ(parametres.ConfigSmtp.Identifiant.ValeurEnClair(), u"");
  test::AttendreException<EAbort>([&] { stockage->GetParametresEmail(); }, RS_ParametresEnvoiEMailsIncomplets);
}

// One ParametresSMTP section fills both the sender accounts and the server configuration, each
// taken as confirmed. Writing then adds InfoExpediteur and ConfigSMTP beside the older section,
// which stays in the file.
TEST_F(StockageSmtpFichierTest, OlderSectionReadAsBothHalvesAndKeptOnWrite) {
  EcrireFichier(
      "<ParametresSMTP><NomExpediteur>Secrétariat</NomExpediteur><AdresseExpediteur>secretariat@ecole.fr"
      "</AdresseExpediteur><NomServeur>smtp.ecole.fr</NomServeur><PortIpServeur>465</PortIpServeur>"
      "<EnvoyerSurLeServeur>true</EnvoyerSurLeServeur></ParametresSMTP>");
  auto stockage = Stockage();
  const TypeParametresSmtp lus = stockage->LireParametresSmtp();
  const TypeInfoExpediteurSmtp info = lus.ComptesExpediteur.GetInfoExpediteur();
  EXPECT_TRUE(info.Confirmes);
  EXPECT_EQ(info.NomEtAdresse.Adresse, u"secretariat@ecole.fr");
  EXPECT_EQ(lus.ComptesExpediteur.CompteUtilise, u"secretariat@ecole.fr");
  // The section says true; the default option of Stockage() makes it read false.
  EXPECT_FALSE(lus.ComptesExpediteur.EnvoyerSurLeServeur);
  EXPECT_TRUE(lus.ConfigSmtp.Confirmes);
  EXPECT_EQ(lus.ConfigSmtp.NomServeur, u"smtp.ecole.fr");
  EXPECT_EQ(lus.ConfigSmtp.PortTcpServeur, 465);

  TypeParametresSmtp ecrits = lus;
  // Two senders: only the first is kept.
  ecrits.ComptesExpediteur.InfoExpediteurs.push_back(StockageSmtpCompte(u"autre@ecole.fr"));
  stockage->EcrireParametresSmtp(ecrits);
  const std::string contenu = Contenu();
  EXPECT_NE(contenu.find("<ParametresSMTP>"), std::string::npos);
  EXPECT_NE(contenu.find("<InfoExpediteur VERSION=\"1\">"), std::string::npos);
  EXPECT_NE(contenu.find("<ConfigSMTP VERSION=\"1\">"), std::string::npos);
  EXPECT_EQ(contenu.find("autre@ecole.fr"), std::string::npos);
  // Owner and group may read and write, others have no access. On the folder, the leading 2 of
  // 02770 is the set-group-ID bit: on Linux, files created there take the folder's group, so
  // members of the users group can share them.
  EXPECT_EQ(StockageSmtpMode(FFichier), 0660u);
  EXPECT_EQ(StockageSmtpMode(FSociete + u"Commun"), 02770u);

  // Rewritten whole: a second write leaves one section of each.
  stockage->EcrireParametresSmtp(ecrits);
  const std::string reecrit = Contenu();
  // Searches again from one character after the first match; npos means that there is no second
  // ConfigSMTP section.
  EXPECT_EQ(reecrit.find("<ConfigSMTP", reecrit.find("<ConfigSMTP") + 1), std::string::npos);
}

// Makes a real write fail through the process's file size limit, then checks three things: the
// error message, the unchanged bytes of the file, and that the same storage still reads the
// earlier server name.
TEST_F(StockageSmtpFichierTest, FailedWriteRaisesAndLeavesThePreviousFile) {
  auto stockage = Stockage();
  stockage->EcrireConfigSmtp(StockageSmtpConfigComplete());
  const std::string avant = Contenu();
  TypeConfigSmtp autre = StockageSmtpConfigComplete();
  // A name of 4000 characters makes the new content far longer than the 16 bytes allowed below.
  autre.NomServeur = std::u16string(4000, u's');
  // Writes beyond a few bytes fail, the temporary file is left unfinished.
  rlimit ancienne{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &ancienne), 0);
  // Going over the limit sends SIGXFSZ, whose default action ends the process. Once it is ignored,
  // the write returns an error instead, which the storage can report.
  const auto ancienSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limite = ancienne;
  // Only the soft limit is lowered. The hard limit stays as it was, so the process can raise the
  // soft one back without privileges.
  limite.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
  const String attendu = Format(RS_ErreurEcritureFichier, {FSociete});
  // The outcome is kept in a bool and checked after the limit and the signal handler are restored:
  // the limit covers the whole process, so test output sent to a file could fail as well.
  const bool leve = [&] {
    try {
      stockage->EcrireConfigSmtp(autre);
    } catch (const Exception& e) {
      return e.Message() == attendu;
    }
    return false;
  }();
  ::setrlimit(RLIMIT_FSIZE, &ancienne);
  std::signal(SIGXFSZ, ancienSignal);
  EXPECT_TRUE(leve);
  EXPECT_EQ(Contenu(), avant);
  EXPECT_EQ(stockage->LireConfigSmtp().NomServeur, u"smtp.ecole.fr");
}

// Counts the notifications that the sender accounts were written; the test compares the count
// after each kind of write.
struct TAbonneStockageSmtp : TObjetInterfacable, IAbonneEcritureComptesExpediteur {
  ORV_CLASSE(TAbonneStockageSmtp, TObjetInterfacable, IAbonneEcritureComptesExpediteur)
  explicit TAbonneStockageSmtp(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}
  void ComptesExpediteurEcrits() override { ++Appels; }
  int Appels = 0;
};

// The number follows changes of the configuration, not calls: two equal reads leave it at 1, new
// settings bring it to 2, and writing back what was just read keeps 2. The subscriber is told by
// EcrireComptesExpediteur but not by EcrireParametresSmtp, although that call writes accounts too.
TEST_F(StockageSmtpFichierTest, VersionCountAndSubscriber) {
  auto stockage = Stockage();
  auto abonne = Creer<TAbonneStockageSmtp>(true);
  stockage->SetAbonneEcritureComptesExpediteur(Ref<IAbonneEcritureComptesExpediteur>(abonne));
  stockage->LireConfigSmtp();
  stockage->LireConfigSmtp();
  EXPECT_EQ(stockage->GetNumeroModificationConfigSmtp(), 1);
  TypeParametresSmtp parametres;
  parametres.ComptesExpediteur.AjouterInfoExpediteur(StockageSmtpCompte(u"secretariat@ecole.fr"));
  parametres.ConfigSmtp = StockageSmtpConfigComplete();
  stockage->EcrireParametresSmtp(parametres);
  EXPECT_EQ(abonne->Appels, 0);
  EXPECT_EQ(stockage->GetNumeroModificationConfigSmtp(), 2);
  // Writes exactly what was read, so nothing differs and the number must not move.
  stockage->EcrireConfigSmtp(stockage->LireConfigSmtp());
  EXPECT_EQ(stockage->GetNumeroModificationConfigSmtp(), 2);
  stockage->EcrireComptesExpediteur(parametres.ComptesExpediteur);
  EXPECT_EQ(abonne->Appels, 1);
}

// A sender kept elsewhere that sends through the server.
struct TComptesServeurStockageSmtpEssai : TObjetInterfacable, IStrategieComptesExpediteur {
  ORV_CLASSE(TComptesServeurStockageSmtpEssai, TObjetInterfacable, IStrategieComptesExpediteur)
  explicit TComptesServeurStockageSmtpEssai(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}
  TypeComptesExpediteur Lire() override {
    TypeInfoExpediteurSmtp info = StockageSmtpCompte(u"s@ecole.fr");
    info.EnvoyerSurLeServeur = true;
    // The flag is set on the sender before it is wrapped, so the accounts built from it can show
    // the same value.
    return ComptesDUnExpediteur(info);
  }
  void Ecrire(const TypeComptesExpediteur&) override {}
};

// The option acts on the accounts, not on the sender: with it, LireComptesExpediteur and
// LireParametresSmtp answer false, while GetInfoExpediteur still gives the sender's own true. With
// options 0, all three answer true.
TEST_F(StockageSmtpFichierTest, SendingOnTheServerReadFalseWithTheOption) {
  for (const uint8_t options : {uint8_t{0}, kOptionStockageJamaisEnvoiSurServeur}) {
    auto stockage = Stockage(options);
    stockage->SetStrategieComptesExpediteur(
        Ref<IStrategieComptesExpediteur>(Creer<TComptesServeurStockageSmtpEssai>(true)));
    const bool attendu = options == 0;
    EXPECT_EQ(stockage->LireComptesExpediteur().EnvoyerSurLeServeur, attendu);
    EXPECT_EQ(stockage->LireParametresSmtp().ComptesExpediteur.EnvoyerSurLeServeur, attendu);
    EXPECT_TRUE(stockage->GetInfoExpediteur().EnvoyerSurLeServeur);
    // Nil restores the file's strategy.
    stockage->SetStrategieComptesExpediteur(nullptr);
    // No file was written in this test, so the file's strategy answers with its defaults, where
    // the flag is false.
    EXPECT_FALSE(stockage->GetInfoExpediteur().EnvoyerSurLeServeur);
  }
}

// ---------------------------------------------------------------------------------------------

class StockageSmtpRegistreTest : public testing::Test {
protected:
  // Opens the current user's key, creating it when absent, with a new handle at each call. The
  // check is an EXPECT because an ASSERT can't be used in a function that returns a value.
  TCleRegistre Cle() {
    TCleRegistre cle;
    EXPECT_EQ(cle.Creer(HKEY_CURRENT_USER, kCleRegistreParametresSmtp, KEY_ALL_ACCESS), 0);
    return cle;
  }
  // A value exists when reading it returns 0; every other result code counts as absent.
  bool Existe(StringView ANom) {
    TValeurRegistre valeur;
    return Cle().LireValeur(ANom, valeur) == 0;
  }

  test::DossierTemporaire FDossier;
  TStrategieConfigSmtpRegistre FStrategie{false};
};

// Separates two outcomes. A missing identifier or an unknown kind leaves the values readable but
// unconfirmed; OAuth without Pkce or with an unreadable expiry drops the whole reading, so even
// the server name written to the key comes back empty.
TEST_F(StockageSmtpRegistreTest, UnconfirmedOrFailedReadings) {
  const struct {
    const char* Cas;
    // Written in addition to the server name, port and authentication flag common to the cases.
    std::vector<std::pair<StringView, TValeurRegistre>> Valeurs;
    bool Confirmes;
    String NomServeur;  // empty: the defaults
  } cas[] = {
      {"complete",
       {{u"IdentifiantChiffre", TValeurRegistre::Binaire(OffusquerOctets(TBytes{'a'}))},
        {u"MotDePasseChiffre", TValeurRegistre::Binaire(OffusquerOctets(TBytes{'b'}))}},
       true,
       u"smtp.ecole.fr"},
      {"sans identifiant",
       {{u"MotDePasseChiffre", TValeurRegistre::Binaire(OffusquerOctets(TBytes{'b'}))}},
       false,
       u"smtp.ecole.fr"},
      {"genre inconnu",
       {{u"IdentifiantChiffre", TValeurRegistre::Binaire(OffusquerOctets(TBytes{'a'}))},
        {u"MotDePasseChiffre", TValeurRegistre::Binaire(OffusquerOctets(TBytes{'b'}))},
        {u"GenreAuthentification", TValeurRegistre::Chaine(u"oauth")}},
       false,
       u"smtp.ecole.fr"},
      {"OAuth sans Pkce",
       {{u"IdentifiantChiffre", TValeurRegistre::Binaire(OffusquerOctets(TBytes{'a'}))},
        {u"MotDePasseChiffre", TValeurRegistre::Binaire(OffusquerOctets(TBytes{'b'}))},
        {u"GenreAuthentification", TValeurRegistre::Chaine(u"OAuth")}},
       false,
       u""},
      {"expiration illisible",
       {{u"GenreAuthentification", TValeurRegistre::Chaine(u"OAuth")},
        {u"Pkce", TValeurRegistre::Entier32(1)},
        {u"ExpirationJetonAcces", TValeurRegistre::Chaine(u"demain")}},
       false,
       u""},
  };
  // A case must not see values left by the one before: "sans identifiant" expects
  // IdentifiantChiffre to be absent, and "complete" has just written it.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    const test::DossierTemporaire dossierCas;
    TCleRegistre cle = Cle();
    ASSERT_EQ(cle.EcrireValeur(u"NomServeur", TValeurRegistre::Chaine(u"smtp.ecole.fr")), 0);
    ASSERT_EQ(cle.EcrireValeur(u"PortIpServeur", TValeurRegistre::Entier32(587)), 0);
    ASSERT_EQ(cle.EcrireValeur(u"AvecAuthentification", TValeurRegistre::Entier32(1)), 0);
    for (const auto& [nom, valeur] : c.Valeurs) ASSERT_EQ(cle.EcrireValeur(nom, valeur), 0);
    const TypeConfigSmtp lue = FStrategie.Lire();
    EXPECT_EQ(lue.Confirmes, c.Confirmes);
    EXPECT_EQ(lue.NomServeur, c.NomServeur);
    // The port tells the two outcomes apart as the name does: 587 for "genre inconnu", whose
    // values are kept, and 0 for "expiration illisible", which falls back to the defaults.
    EXPECT_EQ(lue.PortTcpServeur, c.NomServeur.empty() ? 0 : 587);
  }
}

// Writes a full OAuth configuration, checks the raw values in the key, then reads it back through
// the strategy. A second write without tokens must remove those already stored.
TEST_F(StockageSmtpRegistreTest, WrittenValuesAndTokens) {
  TypeConfigSmtp config = StockageSmtpConfigComplete();
  config.TLSImplicite = true;
  // Conflicts on purpose with TLSImplicite: the absence of encryption wins, and TLSImplicite is
  // stored as 0.
  config.SansChiffrement = true;
  config.GenreAuthentification = gasOAuth;
  config.ConfigOAuth.IdClient = TypeLoginOffusque::Create(u"client-1");
  config.ConfigOAuth.PointTermJeton = u"https://login/token";
  config.ConfigOAuth.Scenario = soaDeviceGrant;
  config.ConfigOAuth.AvecJetons = true;
  config.ConfigOAuth.JetonAcces = TypeMotDePasseOffusque::Create(u"acces");
  config.ConfigOAuth.JetonActualisation = TypeMotDePasseOffusque::Create(u"actualisation");
  // One hour ahead, in milliseconds on the tick count, which has no meaning outside this run of
  // the system; hence the conversion to a date when it is stored.
  config.ConfigOAuth.ExpirationJetonAcces = static_cast<int64_t>(LireTickCount()) + 3600000;
  FStrategie.Ecrire(config);

  // Starts from a value that is neither 0 nor 1, so the final 0 can only come from the registry.
  uint32_t tls = 9;
  TValeurRegistre valeur;
  ASSERT_EQ(Cle().LireValeur(u"TLSImplicite", valeur), 0);
  ASSERT_TRUE(valeur.LireEntier32(tls));
  EXPECT_EQ(tls, 0u);
  // The expiry is the UTC date of the tick count: another run reads the same moment.
  ASSERT_EQ(Cle().LireValeur(u"ExpirationJetonAcces", valeur), 0);
  String texte;
  ASSERT_TRUE(valeur.LireChaine(texte));
  EXPECT_NEAR(static_cast<double>(ChaineISO8601EnTickCount(texte)),
              static_cast<double>(config.ConfigOAuth.ExpirationJetonAcces), 5.0);
  // 24 characters is the length of YYYY-MM-DDThh:mm:ss.mmmZ: 10 for the date, 1 for the T, 12 for
  // the time with milliseconds, 1 for the Z.
  EXPECT_EQ(texte.size(), 24u);
  EXPECT_EQ(texte.back(), u'Z');

  const TypeConfigSmtp lue = FStrategie.Lire();
  EXPECT_TRUE(lue.Confirmes);
  EXPECT_TRUE(lue.Equals(config) || !lue.TLSImplicite);
  EXPECT_EQ(lue.GenreAuthentification, gasOAuth);
  EXPECT_EQ(lue.ConfigOAuth.Scenario, soaDeviceGrant);
  EXPECT_TRUE(lue.ConfigOAuth.AvecJetons);
  EXPECT_EQ(lue.ConfigOAuth.JetonAcces.ValeurEnClair(), u"acces");
  EXPECT_NEAR(static_cast<double>(lue.ConfigOAuth.ExpirationJetonAcces),
              static_cast<double>(config.ConfigOAuth.ExpirationJetonAcces), 1000.0);
  EXPECT_EQ(lue.Identifiant.ValeurEnClair(), u"secretariat");

  // The token strings are still filled in config; the flag alone decides that the three values are
  // deleted.
  config.ConfigOAuth.AvecJetons = false;
  FStrategie.Ecrire(config);
  for (StringView nom : {u"ExpirationJetonAcces", u"JetonAcces", u"JetonActualisation"}) EXPECT_FALSE(Existe(nom));
  EXPECT_FALSE(FStrategie.Lire().ConfigOAuth.AvecJetons);
}

// Names match with their exact case, and a refused text leaves the output untouched: after
// "codegrant" the scenario is still soaDeviceGrant. Each variable starts from another value than
// the one expected, so a conversion that wrote nothing would show.
TEST_F(StockageSmtpRegistreTest, TextFormsOfTheEnumerations) {
  TypeScenarioOAuth scenario = soaCodeGrant;
  EXPECT_TRUE(TexteEnScenarioOAuth(u"DeviceGrant", scenario));
  EXPECT_EQ(scenario, soaDeviceGrant);
  EXPECT_FALSE(TexteEnScenarioOAuth(u"codegrant", scenario));
  EXPECT_EQ(scenario, soaDeviceGrant);
  TypeGenreAuthentificationSmtp genre = gasOAuth;
  EXPECT_TRUE(TexteEnGenreAuthentificationSmtp(u"IdentifiantMotDePasse", genre));
  EXPECT_EQ(genre, gasIdentifiantMotDePasse);
  EXPECT_FALSE(TexteEnGenreAuthentificationSmtp(u"", genre));
}

// ---------------------------------------------------------------------------------------------

// A refresh that runs for a given number of checks, then ends with the given state.
class TServiceStockageSmtpEssai : public TObjetInterfacable, public IServiceKerbelActualisationJetonsOAuthSmtp {
  ORV_CLASSE(TServiceStockageSmtpEssai, TObjetInterfacable, IServiceKerbelActualisationJetonsOAuthSmtp, IServiceKerbel)
public:
  explicit TServiceStockageSmtpEssai(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}
  bool GetActif() override { return true; }
  void SetActif(bool) override {}
  bool Executer() override { return true; }
  bool Entrer() override { return true; }
  void Sortir() override {}
  // Each check uses up one turn before answering, so n turns give n - 1 true answers: from 4, the
  // count goes 3, 2, 1 with true, then 0 with false. At 0 it stays there.
  bool EnCours() override {
    if (ToursRestants > 0) --ToursRestants;
    return ToursRestants > 0;
  }
  // Uses no turn itself: it reports a refresh in progress while turns remain, and EtatFinal
  // afterwards. Both arguments are ignored.
  uint8_t MettreAJourJetons(const Ref<IStockageParametresInternet>&, const Ref<ISessionsClientsHttp>&) override {
    ++Demandes;
    return ToursRestants > 0 ? kEtatJetonsActualisationEnCours : EtatFinal;
  }
  // Only counts the request. The turns go on until EnCours has used them up, like a refresh that
  // takes time to stop.
  void Arreter() override { ++Arrets; }
  int ToursRestants = 0;
  uint8_t EtatFinal = kEtatJetonsValide;
  int Demandes = 0;
  int Arrets = 0;
};

// Global because the factory is a plain function pointer and can't carry the fixture. It returns
// this same object at each call, so the tests read the counters of the very service that the
// storage uses.
Ref<TServiceStockageSmtpEssai> GServiceStockageSmtp;
Ref<IServiceKerbelActualisationJetonsOAuthSmtp> FabriqueServiceStockageSmtp() {
  return Ref<IServiceKerbelActualisationJetonsOAuthSmtp>(GServiceStockageSmtp);
}

// Asks the condition until it answers true.
class TAttenteStockageSmtpEssai : public TObjetInterfacable, public IAttente {
  ORV_CLASSE(TAttenteStockageSmtpEssai, TObjetInterfacable, IAttente, IReveilThread)
public:
  explicit TAttenteStockageSmtpEssai(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}
  void Reveiller() override {}
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}
  // Runs in the calling thread with neither pause nor deadline: a condition that never becomes
  // true would hang the test. Tours counts the checks that answered false.
  void Attendre(const Ref<IConditionFinDAttente>& ACondition, int64_t ADelai) override {
    ++Attentes;
    EXPECT_EQ(ADelai, 0);
    while (!ACondition->EstAtteinte(Arret, true)) ++Tours;
  }
  bool EstEnAttente() override { return false; }
  Ref<IInterface> DebutAttente() override { return nullptr; }
  void FinAttente(const Ref<IInterface>&) override {}
  // Handed to the condition at each check; true plays the stop of the application.
  bool Arret = false;
  int Attentes = 0;
  int Tours = 0;
};

// Joins a storage to a scripted refresh service and a wait that needs no thread, so the course of
// a refresh depends only on the number of turns a test sets.
class StockageSmtpJetonsTest : public testing::Test {
protected:
  void SetUp() override {
    GServiceStockageSmtp = Creer<TServiceStockageSmtpEssai>(true);
    // Installed before the storage is made, so that it can only obtain the test's service; the
    // previous factory is kept for TearDown.
    FAncienne = DefinirFabriqueServiceActualisationJetonsOAuthSmtp(&FabriqueServiceStockageSmtp);
    FAttente = Creer<TAttenteStockageSmtpEssai>(true);
    FStockage = Creer<TStockageParametresInternet>(true, uint8_t{9}, kOptionStockageJamaisEnvoiSurServeur, nullptr,
                                                   nullptr, nullptr, Ref<IAttente>(FAttente), nullptr, nullptr);
  }
  // The storage goes first, while its service and factory are still in place, because its
  // destruction stops a running refresh and waits for its end.
  void TearDown() override {
    FStockage = nullptr;
    DefinirFabriqueServiceActualisationJetonsOAuthSmtp(FAncienne);
    GServiceStockageSmtp = nullptr;
  }

  TFabriqueServiceActualisationJetonsOAuthSmtp FAncienne = nullptr;
  Ref<TAttenteStockageSmtpEssai> FAttente;
  Ref<TStockageParametresInternet> FStockage;
};

// Without waiting, the call returns at once with the refresh in progress and the wait object
// unused. With waiting, it makes one wait, which uses up the turns, then returns the final state,
// whether success or failure.
TEST_F(StockageSmtpJetonsTest, UpdateWithOrWithoutWaiting) {
  for (const uint8_t final : {kEtatJetonsValide, kEtatJetonsEchecActualisation}) {
    GServiceStockageSmtp->ToursRestants = 4;
    GServiceStockageSmtp->EtatFinal = final;
    EXPECT_EQ(FStockage->MettreAJourJetonsOAuth(false), kEtatJetonsActualisationEnCours);
    EXPECT_EQ(FStockage->GetEtatMajJetonsOAuth(), kEtatJetonsActualisationEnCours);
    EXPECT_EQ(FAttente->Attentes, 0);
    EXPECT_EQ(FStockage->MettreAJourJetonsOAuth(true), final);
    EXPECT_EQ(FStockage->GetEtatMajJetonsOAuth(), final);
    EXPECT_EQ(FAttente->Attentes, 1);
    // Back to zero, so the second final state is also checked against exactly one wait.
    FAttente->Attentes = 0;
  }
  // Arret stayed false throughout, so no wait had a reason to stop the refresh.
  EXPECT_EQ(GServiceStockageSmtp->Arrets, 0);
}

// Two ways to stop a refresh: the application's stop seen during a wait, and the destruction of
// the storage. Each must call Arreter once, hence 1 and then 2.
TEST_F(StockageSmtpJetonsTest, StopOfTheApplicationAndDestructionStopTheRefresh) {
  GServiceStockageSmtp->ToursRestants = 3;
  FAttente->Arret = true;
  FStockage->MettreAJourJetonsOAuth(true);
  EXPECT_EQ(GServiceStockageSmtp->Arrets, 1);  // once, however many turns the wait takes

  GServiceStockageSmtp->ToursRestants = 5;
  FAttente->Attentes = 0;
  // Drops the fixture's reference, which destroys the storage with five turns left. The service
  // outlives it through the global reference, so its counters can still be read.
  FStockage = nullptr;
  EXPECT_EQ(GServiceStockageSmtp->Arrets, 2);
  EXPECT_EQ(FAttente->Attentes, 1);
  // Destruction waited to the end: the five turns were used up, not merely asked to stop.
  EXPECT_EQ(GServiceStockageSmtp->ToursRestants, 0);
}

// An in-memory configuration whose OAuth access token has expired.
struct TConfigStockageSmtpEssai : TObjetInterfacable, IStrategieConfigSmtp {
  ORV_CLASSE(TConfigStockageSmtpEssai, TObjetInterfacable, IStrategieConfigSmtp)
  explicit TConfigStockageSmtpEssai(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}
  // Config is read again at each call, so a test can change it between two calls and the storage
  // sees the new value.
  TypeConfigSmtp Lire() override { return Config.Dupliquer(); }
  void Ecrire(const TypeConfigSmtp& AConfig) override { Config = AConfig.Dupliquer(); }
  TypeConfigSmtp Config;
};
// A fixed confirmed sender, so that in the test below only the configuration can make the
// parameters incomplete. Writes are dropped.
struct TComptesStockageSmtpEssai : TObjetInterfacable, IStrategieComptesExpediteur {
  ORV_CLASSE(TComptesStockageSmtpEssai, TObjetInterfacable, IStrategieComptesExpediteur)
  explicit TComptesStockageSmtpEssai(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}
  TypeComptesExpediteur Lire() override { return ComptesDUnExpediteur(StockageSmtpCompte(u"s@ecole.fr")); }
  void Ecrire(const TypeComptesExpediteur&) override {}
};

// Two refusals from GetParametresEmail. With complete settings, the token no longer valid raises
// the message asking for a refresh. Once the configuration is unconfirmed, the same token state
// gives the EAbort for incomplete parameters, so completeness is judged before the token.
TEST_F(StockageSmtpJetonsTest, ParametersForSending) {
  auto config = Creer<TConfigStockageSmtpEssai>(true);
  config->Config = StockageSmtpConfigComplete();
  config->Config.GenreAuthentification = gasOAuth;
  config->Config.ConfigOAuth.IdClient = TypeLoginOffusque::Create(u"client-1");
  config->Config.ConfigOAuth.PointTermJeton = u"https://login/token";
  config->Config.ConfigOAuth.PointTermAutorisation = u"https://login/authorize";
  config->Config.ConfigOAuth.Etendue = u"smtp";
  // Tokens are declared present but no expiry is set, so its default value is what counts as
  // expired.
  config->Config.ConfigOAuth.AvecJetons = true;
  config->Config.ConfigOAuth.JetonAcces = TypeMotDePasseOffusque::Create(u"acces");
  config->Config.ConfigOAuth.JetonActualisation = TypeMotDePasseOffusque::Create(u"actualisation");
  FStockage->SetStrategieConfigSmtp(Ref<IStrategieConfigSmtp>(config));
  FStockage->SetStrategieComptesExpediteur(Ref<IStrategieComptesExpediteur>(Creer<TComptesStockageSmtpEssai>(true)));
  test::AttendreException<Exception>([&] { FStockage->GetParametresEmail(); }, RS_MajNecessaireJetonsOAuthSmtp);
  config->Config.Confirmes = false;
  test::AttendreException<EAbort>([&] { FStockage->GetParametresEmail(); }, RS_ParametresEnvoiEMailsIncomplets);
}

}  // namespace
}  // namespace orv
