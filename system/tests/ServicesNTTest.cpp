/*
 * Exercises the service control layer that presents systemd units through Windows service states,
 * start modes and error texts. Most tests drive it through a fake service manager whose units
 * carry scripted properties and replies and which logs the commands it receives. State changes are
 * timed on a fake clock that the fake wait advances, so long timeouts run without sleeping.
 * Installation tests write unit files into a temporary folder and compare them byte for byte, then
 * read them back. The last test talks to the real systemd and skips itself where that is
 * impossible. The tick source and the installation folder are process-wide settings, so whoever
 * sets one must reset it before another test runs.
 */
#include "system/windows/ServicesNT.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "foundation/object/AttenteBloquante.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "tests/support/AttendreException.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

// The clock of the waits: moved only by the fake waiting handle below.
uint64_t GServicesNTEssaiTemps = 0;
uint64_t ServicesNTEssaiHorloge() { return GServicesNTEssaiTemps; }

// Waits without sleeping: time moves one millisecond at a time until the condition holds.
class TServicesNTEssaiAttente : public TObjetInterfacable, public IAttente {
  ORV_CLASSE(TServicesNTEssaiAttente, TObjetInterfacable, IAttente, IReveilThread)
public:
  explicit TServicesNTEssaiAttente(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}
  void Reveiller() override {}
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}
  // The timeout argument is ignored: the loop ends only when the condition holds, so a condition
  // that never becomes true hangs the test. Conditions based on elapsed time do end, because each
  // failed check advances the clock they read. A condition that already holds costs 0 ms.
  void Attendre(const Ref<IConditionFinDAttente>& ACondition, int64_t) override {
    ++Attentes;
    while (!ACondition->EstAtteinte(false, true)) ++GServicesNTEssaiTemps;
  }
  bool EstEnAttente() override { return false; }
  Ref<IInterface> DebutAttente() override { return nullptr; }
  void FinAttente(const Ref<IInterface>&) override {}
  // Counts calls to Attendre, not milliseconds, so a test can tell that no wait was started at
  // all.
  int Attentes = 0;
};

// Builds one snapshot of a unit's properties. AAttente fills both the start and the stop hint, so
// the same helper serves either direction, and the zero defaults mean no progress, no hint and no
// exit status.
TypeProprietesUnite ServicesNTEssaiEtat(const char16_t* AActif, uint32_t AProgression = 0, uint32_t AAttente = 0,
                                        int32_t AStatut = 0) {
  TypeProprietesUnite p;
  p.ActiveState = AActif;
  p.Progression = AProgression;
  p.AttenteDemarrageMs = AAttente;
  p.AttenteArretMs = AAttente;
  p.ExecMainStatus = AStatut;
  return p;
}

class ServicesNTEtat : public testing::Test {
protected:
  void SetUp() override {
    // Restarting from the same value keeps each test independent of the time spent by the one
    // before.
    GServicesNTEssaiTemps = 100000;
    // The code under test must read the same clock that the fake wait advances. With another tick
    // source, the measured durations would stay at 0 and deadlines would not follow the simulated
    // time.
    DefinirSourceTickCount(&ServicesNTEssaiHorloge);
  }
  // The source is global, so it is withdrawn here; the systemd test uses a real blocking wait and
  // must not run on a clock that stands still.
  void TearDown() override { DefinirSourceTickCount(nullptr); }

  // Asks for the state and gives the milliseconds it took on the fake clock.
  uint64_t Changer(uint32_t ADemande, bool& AResultat) {
    const uint64_t debut = GServicesNTEssaiTemps;
    // If the call throws, the assignment does not happen and AResultat keeps the caller's value.
    // The state reached and the exit code land in the fixture's fields, which keep their values
    // from one call to the next within a test.
    AResultat =
        TServiceControlManager::ChangerEtatServiceNT(FGestionnaire, u"srv", ADemande, FAttente, FObtenu, FExitCode);
    return GServicesNTEssaiTemps - debut;
  }

  TGestionnaireServicesFactice FGestionnaire;
  Ref<TServicesNTEssaiAttente> FAttente = orv::Creer<TServicesNTEssaiAttente>(true);
  // Neither 99 nor the -1 below is a value the tests expect, so a matching result shows that the
  // call really wrote its output.
  uint32_t FObtenu = 99;
  int32_t FExitCode = -1;
};

TEST_F(ServicesNTEtat, DejaDansLEtatDemandeNiCommandeNiAttente) {
  FGestionnaire.Unite(u"srv").Proprietes = ServicesNTEssaiEtat(u"active");
  bool resultat = false;
  EXPECT_EQ(Changer(kEtatServiceNTDemarre, resultat), 0u);
  EXPECT_TRUE(resultat);
  EXPECT_EQ(FObtenu, kEtatServiceNTDemarre);
  // The empty log and the zero wait count matter as much as the result: a request for the current
  // state must return before it sends anything.
  EXPECT_TRUE(FGestionnaire.Commandes().empty());
  EXPECT_EQ(FAttente->Attentes, 0);
}

TEST_F(ServicesNTEtat, ArretRefuseEnCoursDArretAttendLArret) {
  auto& unite = FGestionnaire.Unite(u"srv");
  unite.Proprietes = ServicesNTEssaiEtat(u"deactivating");
  // The refusal alone would be an error, as the next test shows for an active unit. Here the unit
  // is already deactivating, so the refusal is taken as a stop under way and the call waits for
  // the scripted "inactive".
  unite.ReponseArret = kErreurControleRefuse;
  unite.EtatsScriptes = {ServicesNTEssaiEtat(u"deactivating"), ServicesNTEssaiEtat(u"deactivating"),
                         ServicesNTEssaiEtat(u"deactivating"), ServicesNTEssaiEtat(u"inactive")};
  bool resultat = false;
  Changer(kEtatServiceNTArrete, resultat);
  EXPECT_TRUE(resultat);
  EXPECT_EQ(FObtenu, kEtatServiceNTArrete);
  // The refused stop is still logged, and exactly once: the wait must not send the command again.
  EXPECT_EQ(FGestionnaire.Commandes(), std::vector<String>{u"stop srv"});
}

TEST_F(ServicesNTEtat, CommandesRefuseesNommentLAppel) {
  struct Cas {
    const char16_t* Actif;
    uint32_t Demande;
    int Erreur;
    const char16_t* Appel;
  };
  const Cas cas[] = {
      {u"active", kEtatServiceNTArrete, kErreurControleRefuse, u"ControlService"},  // not stopping: an error
      {u"inactive", kEtatServiceNTDemarre, kErreurAccesRefuse, u"StartService"},
  };
  for (const Cas& c : cas) {
    auto& unite = FGestionnaire.Unite(u"srv");
    unite.Proprietes = ServicesNTEssaiEtat(c.Actif);
    // Both replies get the same error, so the requested state alone decides which call fails and
    // is named in the message.
    unite.ReponseArret = unite.ReponseDemarrage = c.Erreur;
    bool resultat = false;
    test::AttendreException([&] { Changer(c.Demande, resultat); },
                            [&](const Exception& AE) {
                              // rfind with start position 0 can match only at the beginning, so
                              // this is a "starts with" test. The text after "0x" is left free
                              // here.
                              EXPECT_EQ(AE.Message().rfind(String(u"Erreur interne (") + c.Appel + u", 0x", 0), 0u)
                                  << UTF8Encode(AE.Message());
                            });
  }
  TGestionnaireServicesFactice vide;
  bool resultat = false;
  // An unknown unit fails at the opening step, before any start is tried, and the message carries
  // code 2. The requested state 4 is the started state, the value that "active" maps to.
  test::AttendreException(
      [&] { TServiceControlManager::ChangerEtatServiceNT(vide, u"absent", 4, FAttente, FObtenu, FExitCode); },
      [&](const Exception& AE) { EXPECT_EQ(AE.Message().rfind(u"Erreur interne (OpenService, 0x00000002)", 0), 0u); });
  EXPECT_FALSE(resultat);
}

// A start that stays pending without progress ends after the wait hint (10000 ms when none),
// counted from the first check one step after the command; progress moves the deadline.
TEST_F(ServicesNTEtat, DemarrageBloqueFinitApresLIndicationDAttente) {
  struct Cas {
    uint32_t Attente;
    bool Progression;
    uint64_t Minimum, Maximum;
  };
  // The lower bounds of the first two rows are the hint plus 1000 ms: 10000 + 1000 = 11000 and
  // 3000 + 1000 = 4000. Each upper bound there leaves 2100 ms of slack. The third row has the same
  // hint as the second, but its minimum of 7000 lies above the second row's maximum of 6100, so it
  // can pass only if progress really moved the deadline.
  const Cas cas[] = {{0, false, 11000, 13100}, {3000, false, 4000, 6100}, {3000, true, 7000, 13100}};
  for (const Cas& c : cas) {
    auto& unite = FGestionnaire.Unite(u"srv");
    unite.Proprietes = ServicesNTEssaiEtat(u"inactive");
    // The manager is shared by the three rows, so states left from the previous row must go before
    // the new script is added.
    unite.EtatsScriptes.clear();
    // With progress: the check point grows on the first five reads, then stays.
    for (uint32_t i = 0; i < 6; ++i)
      unite.EtatsScriptes.push_back(ServicesNTEssaiEtat(u"activating", c.Progression ? i : 0, c.Attente, 7));
    bool resultat = true;
    const uint64_t duree = Changer(kEtatServiceNTDemarre, resultat);
    EXPECT_FALSE(resultat);
    // On a timeout the call returns false without throwing and reports the pending state it last
    // saw, not "stopped".
    EXPECT_EQ(FObtenu, kEtatServiceNTDemarrageEnCours);
    EXPECT_GE(duree, c.Minimum) << c.Attente;
    EXPECT_LE(duree, c.Maximum) << c.Attente;
  }
}

TEST_F(ServicesNTEtat, DemarrageEchoueDonneLeStatutDuProcessus) {
  auto& unite = FGestionnaire.Unite(u"srv");
  unite.Proprietes = ServicesNTEssaiEtat(u"inactive");
  // "failed" maps to the same stopped state as "inactive", so the wait for a start has to end
  // there instead of running to its deadline. The process status 203 is what tells the caller why.
  unite.EtatsScriptes = {ServicesNTEssaiEtat(u"activating"), ServicesNTEssaiEtat(u"failed", 0, 0, 203)};
  bool resultat = true;
  Changer(kEtatServiceNTDemarre, resultat);
  EXPECT_FALSE(resultat);
  EXPECT_EQ(FObtenu, kEtatServiceNTArrete);
  EXPECT_EQ(FExitCode, 203);

  // Deleting: the unit is gone, its state is 0 as asked.
  Changer(kEtatServiceNTInconnu, resultat);
  EXPECT_TRUE(resultat);
  EXPECT_EQ(FObtenu, kEtatServiceNTInconnu);
  EXPECT_FALSE(FGestionnaire.Existe(u"srv"));
}

TEST(ServicesNTTextes, EtatsEtModesDeDemarrage) {
  // Several unit states share one number: "reloading" counts as started (4), and "failed" as
  // stopped (1). Empty or unlisted text gives 0, the unknown state.
  const std::pair<const char16_t*, uint32_t> etats[] = {{u"active", 4},   {u"activating", 2}, {u"deactivating", 3},
                                                        {u"inactive", 1}, {u"failed", 1},     {u"reloading", 4},
                                                        {u"", 0},         {u"maintenance", 0}};
  for (const auto& [actif, etat] : etats) EXPECT_EQ(EtatServiceNTDeUnite(actif), etat) << UTF8Encode(actif);
  const std::pair<const char16_t*, uint32_t> modes[] = {
      {u"enabled", 2}, {u"disabled", 3}, {u"masked", 4}, {u"static", 5}, {u"", 5}};
  for (const auto& [fichier, mode] : modes) EXPECT_EQ(ModeDemarrageServiceNTDeUnite(fichier), mode);

  // The position in the table is the state number, so the order must not change. Entries 0 and 8
  // lie outside the named states 1 to 7 and give an empty label.
  const char16_t* textesEtats[] = {u"",
                                   u"Arrêté",
                                   u"Démarrage en cours",
                                   u"Arrêt en cours",
                                   u"Démarré",
                                   u"Redémarrage en cours",
                                   u"Va être suspendu",
                                   u"Suspendu",
                                   u""};
  // Indexed by start mode: 0, 1 and 2 share one label, while 5 and above have none. A "static"
  // unit, mode 5, therefore shows an empty start mode.
  const char16_t* textesModes[] = {
      u"Automatique", u"Automatique", u"Automatique", u"Manuel", u"Désactivé", u"", u"", u"", u""};
  for (uint32_t i = 0; i < 9; ++i) {
    TypeInfosServiceNT infos;
    // One number goes into both fields, so a single loop checks the two tables; both need nine
    // entries to match its bound.
    infos.Etat = infos.ModeDemarrage = i;
    EXPECT_EQ(LibelleEtatServiceNT(infos), textesEtats[i]) << i;
    EXPECT_EQ(LibelleModeDemarrageServiceNT(infos), textesModes[i]) << i;
  }
}

// Compared byte for byte, including the final newline. A literal % is doubled in Description and
// ExecStart, and $ is doubled in ExecStart, because systemd would expand them otherwise. The X-
// line keeps its single %, since systemd ignores keys with that prefix. Each argument is quoted
// separately, so "Mon \"Serveur\"" stays one argument, and "-svc" comes last.
constexpr std::string_view kServicesNTUniteAttendue = R"([Unit]
Description=Kerbel - Norvane 2026 à 100%%
X-Kerbel-Description=Serveur de test 50%
Requires=reseau.service base-1.service
After=reseau.service base-1.service
Wants=network-online.target
After=network-online.target
StartLimitIntervalSec=1800

[Service]
Type=simple
ExecStart="/opt/kerbel/Serveur Orvalis/serveur" "-Serveur" "Mon \"Serveur\"" "$$HOME" "%%n" "-svc"
User=orvalis
Restart=on-failure
RestartSec=60

[Install]
WantedBy=multi-user.target
)";

class ServicesNTInstallation : public testing::Test {
protected:
  // Installation accepts only programs under this folder, so it has to be set before
  // InstallerServiceNT is called.
  void SetUp() override { TServiceControlManager::DefinirDossierInstallation(u"/opt/kerbel"); }
  void TearDown() override { TServiceControlManager::DefinirDossierInstallation({}); }

  // Returns a new value at each call, so a test can alter its own copy. The parameters combine a
  // leading space, a quoted argument with inner quotes, a $ and a %, to exercise both splitting
  // and escaping.
  TypeInstallationServiceNT Installation() const {
    return {u"SERVEUROV20252Servicee1175c70",
            u"Norvane 2026 à 100%",
            u"Serveur de test 50%",
            u"/opt/kerbel/Serveur Orvalis/serveur",
            uR"( -Serveur "Mon \"Serveur\"" $HOME %n)",
            TypeLoginOffusque::Create(u"orvalis"),
            TypeMotDePasseOffusque::Create(u"MotDePasseSecret"),
            {u"reseau", u"base-1"},
            true,
            true};
  }

  // Must stay declared before FGestionnaire, whose initializer calls FDossier.Sous: members are
  // built in declaration order.
  test::DossierTemporaire FDossier;
  TGestionnaireServicesFactice FGestionnaire{FDossier.Sous("")};
};

TEST_F(ServicesNTInstallation, FichierDUniteEtRelecture) {
  ASSERT_TRUE(TServiceControlManager::InstallerServiceNT(FGestionnaire, Installation()));
  const std::string fichier = FDossier.Lire("SERVEUROV20252Servicee1175c70.service");
  EXPECT_EQ(fichier, kServicesNTUniteAttendue);
  // The installation data holds a password, but the unit file is readable by every user (0644
  // below), so the password must not reach it.
  EXPECT_EQ(fichier.find("MotDePasseSecret"), std::string::npos);
  EXPECT_EQ(std::filesystem::status(FDossier / "SERVEUROV20252Servicee1175c70.service").permissions(),
            std::filesystem::perms(0644));

  TypeInfosServiceNT infos;
  ASSERT_TRUE(TServiceControlManager::GetInfosServiceNT(FGestionnaire, u"SERVEUROV20252Servicee1175c70", infos, true));
  // Reading back undoes the escaping: "100%%" in the file becomes "100%" again, and the command
  // line below returns with single $ and % signs.
  EXPECT_EQ(infos.Titre, u"Kerbel - Norvane 2026 à 100%");
  EXPECT_EQ(infos.Description, u"Serveur de test 50%");
  EXPECT_EQ(infos.Executable, uR"("/opt/kerbel/Serveur Orvalis/serveur" -Serveur "Mon \"Serveur\"" $HOME %n -svc)");
  EXPECT_EQ(infos.Etat, kEtatServiceNTArrete);
  EXPECT_EQ(infos.ModeDemarrage, 2u);
  EXPECT_TRUE(infos.Version.Numeros.empty());
}

TEST_F(ServicesNTInstallation, ValeursDangereusesRefuseesSansFichier) {
  using Modification = void (*)(TypeInstallationServiceNT&);
  // Each entry spoils one field of an otherwise valid installation, so a wrong acceptance points
  // to one rule. A line break in a value would begin a new directive in the unit file, and a final
  // backslash would join the next line to it. "/opt/kerbelx" shares the folder's text but not the
  // folder, so the comparison must respect the path separator. "/opt/kerbel/../../usr/bin/sh"
  // begins with the folder yet resolves to /usr/bin/sh.
  const Modification cas[] = {
      [](TypeInstallationServiceNT& AA) { AA.Identifiant = u"../etc/passwd"; },
      [](TypeInstallationServiceNT& AA) { AA.Identifiant = u"a/b"; },
      [](TypeInstallationServiceNT& AA) { AA.Identifiant = u""; },
      [](TypeInstallationServiceNT& AA) { AA.Identifiant = String(201, u'a'); },
      [](TypeInstallationServiceNT& AA) { AA.Executable = u"/usr/bin/sh"; },
      [](TypeInstallationServiceNT& AA) { AA.Executable = u"/opt/kerbel/../../usr/bin/sh"; },
      [](TypeInstallationServiceNT& AA) { AA.Executable = u"/opt/kerbelx/serveur"; },
      [](TypeInstallationServiceNT& AA) { AA.Executable = u"serveur"; },
      [](TypeInstallationServiceNT& AA) { AA.Executable = u"/opt/kerbel/serveur\nExecStartPre=/bin/sh"; },
      [](TypeInstallationServiceNT& AA) { AA.Titre = u"Titre\nExecStartPre=/bin/sh"; },
      [](TypeInstallationServiceNT& AA) { AA.Description = u"Description\r\nUser=root"; },
      [](TypeInstallationServiceNT& AA) { AA.Description = u"suite\\"; },
      [](TypeInstallationServiceNT& AA) { AA.ParametresLigneDeCommande = u"-a \"b\nc\""; },
      [](TypeInstallationServiceNT& AA) {
        // Requires= separates names with spaces, so "x y" would read as two units. One bad name
        // refuses the whole installation, even beside a good one.
        AA.Dependances = {u"ok", u"x y"};
      },
      [](TypeInstallationServiceNT& AA) { AA.NomCompte = TypeLoginOffusque::Create(u"root\nGroup=root"); },
      [](TypeInstallationServiceNT& AA) { AA.NomCompte = TypeLoginOffusque::Create(u"AUTORITE NT\\Service"); },
  };
  for (size_t i = 0; i < std::size(cas); ++i) {
    TypeInstallationServiceNT installation = Installation();
    cas[i](installation);
    EXPECT_FALSE(TServiceControlManager::InstallerServiceNT(FGestionnaire, installation)) << i;
  }
  // Refusal has to come before any effect: no file, not even a partial one, and no command to the
  // manager.
  EXPECT_TRUE(std::filesystem::is_empty(FDossier.Chemin()));
  EXPECT_TRUE(FGestionnaire.Commandes().empty());
  EXPECT_FALSE(TServiceControlManager::DesinstallerServiceNT(FGestionnaire, u"../x"));
}

TEST_F(ServicesNTInstallation, SansOptionsNiCompte) {
  TypeInstallationServiceNT installation = Installation();
  installation.AjouterPrefixe = installation.DemarrageDiffere = false;
  installation.Dependances.clear();
  installation.NomCompte = TypeLoginOffusque::Create(u"");
  installation.ParametresLigneDeCommande.clear();
  // Calls the text builder directly, without writing a file. The folder is passed with a trailing
  // slash here and without one in SetUp; both forms must accept the same program.
  const auto texte = TexteUniteServiceNT(installation, u"/opt/kerbel/");
  ASSERT_TRUE(texte.has_value());
  // Empty options must drop their whole line, not leave a key without a value. The title prefix is
  // searched with its space and dash, so the X- key, which has no space there, does not match.
  for (const char* absent : {"Kerbel - ", "Requires=", "After=", "Wants=", "User="})
    EXPECT_EQ(texte->find(absent), std::string::npos) << absent;
  // The line break in the searched text proves that "-svc" is the sole argument: it is added even
  // when there are no parameters.
  EXPECT_NE(texte->find("ExecStart=\"/opt/kerbel/Serveur Orvalis/serveur\" \"-svc\"\n"), std::string::npos);
}

class ServicesNTListe : public testing::Test {
protected:
  void Ajouter(const char16_t* ANom, const char16_t* ATitre, const char16_t* AExecutable, const char16_t* AActif) {
    auto& p = FGestionnaire.Unite(ANom).Proprietes;
    p.Description = ATitre;
    p.ExecStart = {AExecutable, u"-svc"};
    p.ActiveState = AActif;
  }
  void SetUp() override {
    // The units differ in one respect at a time: "b" has no title prefix, "f" has it in lower
    // case, "a" has capitals in its path, and "Norvane-e" carries the criterion in its service
    // name only.
    Ajouter(u"a", u"Kerbel - Norvane 2026", u"/opt/Kerbel/Norvane/serveur", u"active");
    Ajouter(u"b", u"Norvane 2026", u"/opt/kerbel/norvane/serveur", u"active");
    Ajouter(u"c", u"Kerbel - beta", u"/opt/kerbel/autre/serveur", u"inactive");
    Ajouter(u"d", u"Kerbel - Alpha", u"/opt/kerbel/norvane/outil", u"inactive");
    Ajouter(u"Norvane-e", u"Kerbel - Gamma", u"/srv/gamma", u"inactive");
    Ajouter(u"f", u"kerbel - minuscules", u"/opt/kerbel/norvane/serveur", u"active");
  }
  std::vector<String> Titres(const String& ACritere, const String& AFiltre) {
    std::vector<String> titres;
    for (const auto& infos : TServiceControlManager::ListerServicesKerbel(FGestionnaire, ACritere, AFiltre, false))
      titres.push_back(infos.Titre);
    // The order returned by the listing is kept, so the comparisons check sorting as well as
    // selection.
    return titres;
  }
  TGestionnaireServicesFactice FGestionnaire;
};

TEST_F(ServicesNTListe, PrefixeCritereFiltreEtOrdre) {
  using Liste = std::vector<String>;
  // "b" and "f" drop out because the prefix must match with exact case. Sorting ignores case: a
  // plain character comparison would put "beta" after "Norvane 2026".
  EXPECT_EQ(Titres(u"", u""),
            (Liste{u"Kerbel - Alpha", u"Kerbel - beta", u"Kerbel - Gamma", u"Kerbel - Norvane 2026"}));
  // The criterion in the display name, or failing that in the service name; exact case.
  EXPECT_EQ(Titres(u"Norvane", u""), (Liste{u"Kerbel - Gamma", u"Kerbel - Norvane 2026"}));
  // Unit "d" has "norvane" in its program path, yet nothing is found: the criterion does not look
  // at paths.
  EXPECT_EQ(Titres(u"norvane", u""), Liste{});
  // The executable filter compares the program's path in lower case.
  EXPECT_EQ(Titres(u"", u"/OPT/KERBEL/NORVANE/"), (Liste{u"Kerbel - Alpha", u"Kerbel - Norvane 2026"}));
  FGestionnaire.DefinirErreurGlobale(kErreurAccesRefuse);
  // A manager that refuses the request gives an empty list, not an exception, so a caller cannot
  // tell this case from having no services.
  EXPECT_EQ(Titres(u"", u""), Liste{});
}

TEST_F(ServicesNTListe, DesinstallationDesServicesKerbel) {
  String message;
  TServiceControlManager::DesinstallerServicesKerbel(FGestionnaire, u"Norvane", message);
  // One sentence per service, in title order, joined by a line break with none at the end. The
  // wording follows each unit's state: Gamma was inactive, Norvane 2026 active. Both units are
  // removed all the same.
  EXPECT_EQ(message,
            u"Le service Kerbel - Gamma est arrêté, vous devez fermer le gestionnaire des services Windows et "
            u"recommencer l'opération ou redémarrer Windows.\r\nLe service Kerbel - Norvane 2026 est lancé ...");
  EXPECT_FALSE(FGestionnaire.Existe(u"a"));
  EXPECT_FALSE(FGestionnaire.Existe(u"Norvane-e"));
  // "b" contains the criterion in its title but lacks the prefix, so bulk removal must leave it
  // alone.
  EXPECT_TRUE(FGestionnaire.Existe(u"b"));
}

// Only where the machine's services are systemd units and the test may manage them.
TEST(ServicesNTSystemd, InstallationDemarrageArretSuppression) {
  // This check stays first, because what follows creates and starts a real unit on the machine.
  // GTEST_SKIP returns from the test at once.
  if (!SystemdEstLeGestionnaire() || ::geteuid() != 0)
    GTEST_SKIP() << "systemd is not PID 1 here, or not root: the real service manager is not tried";
  const String ident = u"KerbelTestOrvalis";
  TServiceControlManager::DefinirDossierInstallation(u"/usr/bin");
  // The shell ignores the trailing "-svc" (it becomes $0 of the script).
  const bool installe = TServiceControlManager::InstallerServiceNT(
      ident, u"Test", u"Service d'essai", u"/usr/bin/sh", u"-c \"sleep 600\"", TypeLoginOffusque::Create(u""),
      TypeMotDePasseOffusque::Create(u""), {}, true, false);
  // Reset before the assertion, since a failed ASSERT_TRUE leaves the test immediately and would
  // let "/usr/bin" stay in force for later tests.
  TServiceControlManager::DefinirDossierInstallation({});
  ASSERT_TRUE(installe);
  auto attente = orv::Creer<TAttenteBloquante>(true);
  uint32_t etat = 0;
  int32_t code = 0;
  // From here on the checks are EXPECT, not ASSERT, so that a failure still lets the stop and the
  // removal below run and clean up the machine.
  EXPECT_TRUE(TServiceControlManager::ChangerEtatServiceNT(ident, kEtatServiceNTDemarre, attente, etat, code));
  bool liste = false;
  // The machine may hold other services that match, so the loop looks for this one by name and
  // prefixed title instead of comparing the whole list.
  for (const auto& infos : TServiceControlManager::ListerServicesKerbel(u"Test", u"", false))
    liste = liste || (infos.Ident == ident && infos.Titre == u"Kerbel - Test");
  EXPECT_TRUE(liste);
  TServiceControlManager::ChangerEtatServiceNT(ident, kEtatServiceNTArrete, attente, etat, code);
  EXPECT_EQ(etat, kEtatServiceNTArrete);
  EXPECT_TRUE(TServiceControlManager::DesinstallerServiceNT(ident));
}

}  // namespace
}  // namespace orv
