// The system configuration screen and its way in: the elevated start the launcher builds (and what
// it does when the role fails or the elevation is refused), the service entry points, the checks
// the elevated role makes of a request, the service actions against the service manager's fake,
// the screen's lists, deferred messages and service menu driven as a user would, and the
// certificate checks of a new binding with certificates made by openssl.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/object/InterfaceExtensible.h"
#include "lists/grid/KerbelListe.h"
#include "lists/selection/ListeSelec.h"
#include "platform/rtl/Processus.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/win/Sddl.h"
#include "screens/parametres/ActionsConfigAdminWindows.h"
#include "screens/parametres/AffichageConfigAdminWindows.h"
#include "screens/parametres/ConfigAdminServicesWindows.h"
#include "screens/parametres/FicheConfigAdminWindowsSkinnee.h"
#include "screens/tests/EcransEssai.h"
#include "system/crypto/Certificat.h"
#include "system/crypto/VerificationCertificatServeur.h"
#include "system/windows/EditeurSddl.h"
#include "tests/support/DossierTemporaire.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {
namespace {

// A wait that never waits: the service manager's fake answers at once.
class AttenteImmediate : public TObjetInterfacable, public IAttente {
  ORV_CLASSE(AttenteImmediate, TObjetInterfacable, IAttente)
public:
  AttenteImmediate() : TObjetInterfacable(true) {}
  // Returns without looking at the condition. The caller must therefore read the service's state
  // again itself, which goes forward by the states the test has prepared and not by time.
  void Attendre(const Ref<IConditionFinDAttente>&, int64_t) override {}
  bool EstEnAttente() override { return false; }
  // Nil is enough as the mark of a wait, because FinAttente does not look at what it is given.
  Ref<IInterface> DebutAttente() override { return nullptr; }
  void FinAttente(const Ref<IInterface>&) override {}
  void Reveiller() override {}
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}
};

// The fake, whose units reach the state asked for unless told to refuse.
class ServicesEssai : public TGestionnaireServicesFactice {
public:
  // Describes an installed and enabled unit. The command is made from the name: unit "a" runs
  // /opt/kerbel/a.
  void Ajouter(const String& ANom, const String& ADescription, StringView AEtat) {
    TypeUniteFactice& unite = Unite(ANom);
    unite.Proprietes.Description = ADescription;
    unite.Proprietes.ActiveState = String(AEtat);
    unite.Proprietes.UnitFileState = u"enabled";
    unite.Proprietes.ExecStart = {u"/opt/kerbel/" + ANom};
  }
  // The base class notes the command and gives the answer. The state follows only on 0, so a unit
  // whose ReponseDemarrage is an error keeps the state it had, as a refused start would leave it.
  int DemarrerUnite(const String& ANom) override {
    const int e = TGestionnaireServicesFactice::DemarrerUnite(ANom);
    if (e == 0) Unite(ANom).Proprietes.ActiveState = u"active";
    return e;
  }
  // The same rule for a stop: the unit becomes inactive only when the base class answers 0.
  int ArreterUnite(const String& ANom) override {
    const int e = TGestionnaireServicesFactice::ArreterUnite(ANom);
    if (e == 0) Unite(ANom).Proprietes.ActiveState = u"inactive";
    return e;
  }
};

// --- The launcher and the entry points

struct LanceurEssai {
  // These two fields choose the road: whether the program already has the rights, and the exit
  // code the elevated process will appear to give.
  bool Administrateur = false;
  int32_t CodeRole = 0;
  std::vector<std::vector<String>> Executions;
  std::vector<TypeParamConfigAdminWindows> Dialogues;

  // The functions keep a pointer to this object, so it must live at least as long as the
  // environment it hands out.
  TypeEnvironnementConfigAdminWindows Environnement() {
    TypeEnvironnementConfigAdminWindows e;
    e.EstAdministrateur = [this] { return Administrateur; };
    e.ExecuterEtAttendre = [this](std::span<const String> AArguments, const Ref<IAttente>&) {
      // The arguments are copied, because the span only looks at the caller's memory and may not
      // be read after the call.
      Executions.emplace_back(AArguments.begin(), AArguments.end());
      return CodeRole;
    };
    e.AfficherDialogue = [this](TWinControl*, const TypeParamConfigAdminWindows& AParam,
                                const Ref<ISessionsClientsHttp>&, const Ref<IAttente>&) {
      // The screen is only noted and answers true. A true result with one dialogue thus means that
      // the screen decided, not the elevated role.
      Dialogues.push_back(AParam);
      return true;
    };
    // Held down, these keys would ask for a window. Answering false keeps the keyboard of the
    // machine that runs the tests out of the result.
    e.ShiftCtrlEnfonces = [] { return false; };
    e.Executable = u"/opt/kerbel/console";
    return e;
  }
};

class LancementConfigAdminWindows : public test::EcransEssai {};

TEST_F(LancementConfigAdminWindows, WithoutRightsTheProgramIsStartedElevatedWithTheRequestAsOneArgument) {
  LanceurEssai lanceur;
  TypeParamConfigAdminWindows param;
  // Quotes, a backslash and semicolons, together with the semicolon in the folder below, would
  // break the request if its text form did not protect its own separators.
  param.Titre = u"Titre \"cité\"; a\\b;";
  param.DossierConfig = u"/var/lib/Kerbel/a;b";
  param.Affichages = TypeAffichagesConfigAdminWindows{cawServices};
  EXPECT_TRUE(LancerConfigAdminWindows(nullptr, param, nullptr, lanceur.Environnement()));
  ASSERT_EQ(lanceur.Executions.size(), 1u);
  const std::vector<String>& v = lanceur.Executions.front();
  // Four arguments exactly: pkexec, the program, the name of the role and the whole request.
  // Spaces or quotes in the title must not make a fifth.
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0], u"pkexec");
  EXPECT_EQ(v[1], u"/opt/kerbel/console");
  EXPECT_EQ(v[2], u"CONFIG_ADMIN_WINDOWS");
  // The text is read back with the role's own reader and compared as a whole, so the test holds to
  // what the role will understand and not to how it is written.
  EXPECT_EQ(ParamConfigAdminWindowsDepuisTexte(v[3]), param) << "the text reaches the role unchanged";
  EXPECT_TRUE(lanceur.Dialogues.empty());
  EXPECT_TRUE(TextesMessages().empty());
}

TEST_F(LancementConfigAdminWindows, TheRolesOutcomeDecidesAndARefusedElevationFallsBackToTheScreenHere) {
  // The third argument makes the request silent, so the role shows nothing itself and the launcher
  // has to speak when it fails.
  const TypeParamConfigAdminWindows demarrage =
      ParamActionServiceWindowsParNom(GASW_Demarrage, u"SERVEUROV11Service1", true, false);
  const struct {
    bool Administrateur;
    int32_t Code;
    bool Resultat;
    size_t Executions, Dialogues;
    bool Message;
  } cas[] = {
      {false, 0, true, 1, 0, false},    // the role did it
      {false, 1, false, 1, 0, true},    // the role failed silently: told here
      {false, 126, true, 1, 1, false},  // elevation refused: the screen here (which answers true here)
      {false, -1, true, 1, 1, false},   // pkexec missing: the same
      {true, 0, true, 0, 1, false},     // an administrator: no elevation
  };
  // Code 0 succeeds and code 1 fails with a message. 126 and -1 mean the role did not run at all,
  // so the screen opens here: one execution and one dialogue. An administrator goes straight to
  // the screen, with no execution.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Code);
    // The messages add up over the cases, while the launcher is new in each, so only the messages
    // need a starting count.
    const size_t avant = TextesMessages().size();
    LanceurEssai lanceur;
    lanceur.Administrateur = c.Administrateur;
    lanceur.CodeRole = c.Code;
    EXPECT_EQ(LancerConfigAdminWindows(nullptr, demarrage, nullptr, lanceur.Environnement()), c.Resultat);
    EXPECT_EQ(lanceur.Executions.size(), c.Executions);
    EXPECT_EQ(lanceur.Dialogues.size(), c.Dialogues);
    const std::vector<String> textes = TextesMessages();
    if (c.Message) {
      ASSERT_EQ(textes.size(), avant + 1);
      EXPECT_EQ(textes.back(), u"L'opération sur le service SERVEUROV11Service1 n'a pas pu être effectuée !");
    } else {
      EXPECT_EQ(textes.size(), avant);
    }
  }
}

TEST_F(LancementConfigAdminWindows, AServiceEntryPointCarriesTheServicesParametersAndRefusesAnEmptyProgram) {
  // The command line holds quotes and there is one dependency, so that losing or altering either
  // on the way to the request would show.
  const Ref<TParametresServiceNTStd> parametres = Creer<TParametresServiceNTStd>(
      nullptr, u"SERVEUROV11Service1", u"Serveur Orvalis 11", u"Le serveur", u"/opt/kerbel/serveur", u"-Serveur \"A\"",
      std::vector<String>{u"reseau"}, TypeLoginOffusque::Create(u""), TypeMotDePasseOffusque::Create(u""));
  // The request built from the parameters carries everything the role needs to install the
  // service, since the role is another process and sees only its text.
  const TypeParamConfigAdminWindows param =
      ParamActionServiceWindows(GASW_CreationDemarrage, *parametres, u"Orvalis", true, false);
  EXPECT_TRUE(param.ModeSilencieux);
  EXPECT_TRUE(param.Affichages.EstVide()) << "no window unless Shift and Ctrl are held";
  EXPECT_EQ(param.Titre, u"Gestion des services Windows");
  EXPECT_EQ(param.ServiceWindows.Identifiant, u"SERVEUROV11Service1");
  EXPECT_EQ(param.ServiceWindows.Executable, u"/opt/kerbel/serveur");
  EXPECT_EQ(param.ServiceWindows.LigneDeCommande, u"-Serveur \"A\"");
  EXPECT_EQ(param.ServiceWindows.Dependances, std::vector<String>{u"reseau"});

  const Ref<TParametresServiceNTStd> sansProgramme =
      Creer<TParametresServiceNTStd>(nullptr, u"S", u"T", u"D", u"", u"", std::vector<String>{},
                                     TypeLoginOffusque::Create(u""), TypeMotDePasseOffusque::Create(u""));
  // The missing program must be found before anything is started. The text is compared too, so an
  // exception thrown for another reason does not pass for this one.
  try {
    InstallerServiceWindows(*sansProgramme, u"Orvalis", true, false, false);
    FAIL() << "installed without a program";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Chemin de l'exécutable du service Windows non renseigné");
  }
}

TEST_F(LancementConfigAdminWindows, TheServersRequestsNameTheServiceByItsParametersOrItsIdentifier) {
  const Ref<IParametresServicesNT> parametres(
      Creer<TParametresServiceNTStd>(nullptr, u"SERVEUROV11Service1", u"Serveur Orvalis 11", u"Le serveur",
                                     u"/opt/kerbel/serveur", u"", std::vector<String>{}, TypeLoginOffusque::Create(u""),
                                     TypeMotDePasseOffusque::Create(u""))
          .get());
  // The identifier "autre" differs on purpose from the one in the parameters: when parameters are
  // given, theirs wins. The empty title is replaced by the usual one.
  const TypeParamConfigAdminWindows installation =
      ParamConfigurationServicesWindows(GASW_CreationDemarrage, u"autre", parametres, true, true, u"");
  EXPECT_EQ(installation.Titre, u"Gestion des services Windows");
  EXPECT_TRUE(installation.ModeSilencieux);
  EXPECT_TRUE(installation.SansMessageReussite);
  EXPECT_EQ(installation.ServiceWindows.Identifiant, u"SERVEUROV11Service1");
  EXPECT_EQ(installation.ServiceWindows.NomApplication, u"Serveur Orvalis 11");
  EXPECT_EQ(installation.ServiceWindows.Executable, u"/opt/kerbel/serveur");
  // Without parameters, as for a stop, the identifier given is all that names the service, and the
  // title given is kept.
  const TypeParamConfigAdminWindows arret =
      ParamConfigurationServicesWindows(GASW_Arret, u"SERVEUROV11Service1", nullptr, false, false, u"ORVALIS (Nord)");
  EXPECT_EQ(arret.Titre, u"ORVALIS (Nord)");
  EXPECT_EQ(arret.ServiceWindows.Action, GASW_Arret);
  EXPECT_EQ(arret.ServiceWindows.Identifiant, u"SERVEUROV11Service1");
  EXPECT_FALSE(arret.ModeSilencieux);
}

// --- What the elevated role accepts

class RequeteConfigAdminWindows : public testing::Test {
protected:
  // Builds a small installation: a program that can be executed, a link to it in the same folder,
  // and in the data folder a link that leads to /etc.
  RequeteConfigAdminWindows() {
    std::filesystem::create_directories(FDossier / "opt/bin");
    std::filesystem::create_directories(FDossier / "donnees/Kerbel");
    std::ofstream(FDossier / "opt/bin/serveur") << "#!/bin/sh\n";
    std::filesystem::permissions(FDossier / "opt/bin/serveur", std::filesystem::perms::owner_all);
    std::filesystem::create_symlink(FDossier / "opt/bin/serveur", FDossier / "opt/bin/lien");
    // A path through this link begins with the data folder but ends in the system's, so a check on
    // the text alone would let it pass.
    std::filesystem::create_directory_symlink("/etc", FDossier / "donnees/Kerbel/etc");
    // First the folder the programs must come from, then the root the data folders must lie under.
    FLimites = {FDossier.Sous("opt/bin"), FDossier.Sous("donnees/Kerbel")};
    FServices.Ajouter(u"SERVEUROV11Service1", u"Kerbel - Serveur Orvalis", u"inactive");
    // A unit that exists but is not the maker's, to show that being installed is not enough to be
    // started, removed or replaced by this role.
    FServices.Ajouter(u"sshd", u"OpenBSD Secure Shell server", u"active");
  }

  test::DossierTemporaire FDossier;
  TypeLimitesConfigAdminWindows FLimites;
  ServicesEssai FServices;
};

TEST_F(RequeteConfigAdminWindows, OnlyTheMakersServicesInstalledProgramsAndDataFoldersPass) {
  // Each case fills only the fields its request needs. Service2 is not among the units, so its
  // rows are judged on the program alone, while sshd is refused even with a good program. A data
  // folder must lie below the root: the root itself is refused, and Orvalis/Config is accepted
  // though it does not exist yet.
  const struct {
    const char* Cas;
    TypeGenreActionServiceWindows Action;
    String Identifiant, Executable, Dossier, Url;
    bool Accepte;
  } cas[] = {
      {"start of a maker's service", GASW_Demarrage, u"SERVEUROV11Service1", u"", u"", u"", true},
      {"stop of a system service", GASW_Arret, u"sshd", u"", u"", u"", false},
      {"removal of a system service", GASW_Suppression, u"sshd", u"", u"", u"", false},
      {"a name that is no unit name", GASW_Demarrage, u"../x", u"", u"", u"", false},
      {"installation of the server", GASW_Creation, u"SERVEUROV11Service2", FDossier.Sous("opt/bin/serveur"), u"", u"",
       true},
      {"installation over a system unit", GASW_Creation, u"sshd", FDossier.Sous("opt/bin/serveur"), u"", u"", false},
      {"a program outside the folder", GASW_Creation, u"SERVEUROV11Service2", u"/bin/sh", u"", u"", false},
      {"a program through a link", GASW_Creation, u"SERVEUROV11Service2", FDossier.Sous("opt/bin/lien"), u"", u"",
       false},
      {"a program named with ..", GASW_Creation, u"SERVEUROV11Service2", FDossier.Sous("opt/bin/../bin/serveur"), u"",
       u"", false},
      {"a data folder", GASW_Aucune, u"", u"", FDossier.Sous("donnees/Kerbel/Orvalis/Config"), u"", true},
      {"the data root itself", GASW_Aucune, u"", u"", FDossier.Sous("donnees/Kerbel"), u"", false},
      {"a folder through a link", GASW_Aucune, u"", u"", FDossier.Sous("donnees/Kerbel/etc/x"), u"", false},
      {"a folder outside", GASW_Aucune, u"", u"", u"/etc/sudoers.d", u"", false},
      {"an URL prefix", GASW_Aucune, u"", u"", u"", u"https://+:443/orvalis/", true},
      {"no URL", GASW_Aucune, u"", u"", u"", u"pas une url", false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    TypeParamConfigAdminWindows param;
    param.ServiceWindows.Action = c.Action;
    param.ServiceWindows.Identifiant = c.Identifiant;
    param.ServiceWindows.Executable = c.Executable;
    param.DossierConfig = c.Dossier;
    param.UrlAReserver = c.Url;
    // A refusal comes as an exception, so the request counts as accepted unless one is thrown.
    bool accepte = true;
    try {
      VerifierRequeteConfigAdminWindows(param, FLimites, FServices);
    } catch (const Exception&) {
      accepte = false;
    }
    EXPECT_EQ(accepte, c.Accepte);
  }
  // Checked after all the cases, accepted ones included: judging a request must not itself start,
  // stop or remove a unit.
  EXPECT_TRUE(FServices.Commandes().empty()) << "the check changes nothing";
}

TEST_F(RequeteConfigAdminWindows, AServiceActionTellsWhyAStartFailedEvenWhenSilent) {
  std::vector<std::pair<String, uint8_t>> messages;
  // The text is copied, since the view may not outlive the call.
  const auto signaler = [&](StringView ATexte, uint8_t AGenre) { messages.emplace_back(String(ATexte), AGenre); };
  const Ref<IAttente> attente(Creer<AttenteImmediate>().get());
  TypeParamConfigAdminWindows param =
      ParamActionServiceWindowsParNom(GASW_Demarrage, u"SERVEUROV11Service1", true, false);

  // The server ends at once with its "being updated" code.
  FServices.Unite(u"SERVEUROV11Service1").ReponseDemarrage = 0;
  // A copy: changing it leaves the unit as it is, so the script below can hold both the present
  // state and the failed one.
  TypeProprietesUnite echoue = FServices.Unite(u"SERVEUROV11Service1").Proprietes;
  echoue.ActiveState = u"failed";
  echoue.ExecMainStatus = 1000;
  // The unit is read twice in its present state and then as failed. The start itself answered 0,
  // so the failure can be seen only by going on reading the state afterwards.
  FServices.Unite(u"SERVEUROV11Service1").EtatsScriptes = {FServices.Unite(u"SERVEUROV11Service1").Proprietes,
                                                           FServices.Unite(u"SERVEUROV11Service1").Proprietes, echoue};
  // False although the start command was accepted: what counts is the state the service reaches.
  EXPECT_FALSE(ExecuterActionServiceWindows(FServices, param, attente, signaler));
  ASSERT_EQ(messages.size(), 1u) << "silent: only the reason";
  // The request has no application name, so the text uses the unit's description. Once
  // NomApplication is set below, the removal's text says "Orvalis" instead.
  EXPECT_EQ(messages[0].first,
            u"L'application associée au service Kerbel - Serveur Orvalis est en cours de mise à jour.\r\n\r\n"
            u"Veuillez patienter");

  // Not silent, a removal: its success text; a failure: asked to retry.
  messages.clear();
  param = ParamActionServiceWindowsParNom(GASW_Suppression, u"SERVEUROV11Service1", false, false);
  param.ServiceWindows.NomApplication = u"Orvalis";
  // The same removal twice: the first one succeeds, and the second, coming when the service is
  // already gone, gives the failure text.
  EXPECT_TRUE(ExecuterActionServiceWindows(FServices, param, attente, signaler));
  EXPECT_FALSE(ExecuterActionServiceWindows(FServices, param, attente, signaler));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].first, u"Le service Windows Orvalis a bien été désinstallé.");
  EXPECT_EQ(messages[1].first, u"Veuillez renouveler l'opération plus tard.");
}

// --- The screen

class EcranConfigAdminWindows : public test::EcransEssai {
protected:
  EcranConfigAdminWindows() {
    // Apart from its short name, what sets each of these three apart from sshd is the "Kerbel - "
    // that begins its description. Alpha and Charlie are stopped and Bravo runs, so a selection of
    // all three mixes both states.
    FServices.Ajouter(u"a", u"Kerbel - Alpha", u"inactive");
    FServices.Ajouter(u"b", u"Kerbel - Bravo", u"active");
    FServices.Ajouter(u"c", u"Kerbel - Charlie", u"inactive");
    FServices.Ajouter(u"sshd", u"OpenBSD Secure Shell server", u"active");
    // Makes this wait the one found by whoever asks the dictionary for IAttente. The dictionary is
    // shared by the process, hence the removal in the destructor.
    TSingletonDictionnaireExtensions::AjouterExtensions({IAttente::IID}, Ref<IInterface>(FAttente->CommeIInterface()));
  }
  ~EcranConfigAdminWindows() override { TSingletonDictionnaireExtensions::SupprimerExtension(IAttente::IID); }

  // Builds the window over the units of the test and opens it with the request. The window keeps
  // pointers to FServices and to the editor, so each test frees the window itself before these go
  // away.
  TFicheConfigAdminWindowsSkinnee& Fiche(bool AAdministrateur, const TypeParamConfigAdminWindows& AParam,
                                         IEditeurSecurite* AEditeur = nullptr) {
    TypeMachineConfigAdminWindows machine;
    machine.Administrateur = AAdministrateur;
    machine.Services = &FServices;
    machine.EditeurDroits = AEditeur;
    auto& fiche = Creer<TFicheConfigAdminWindowsSkinnee>(ComposantApplication(), machine);
    // Kept aside because the function already returns the window, and a test may want to check
    // that the opening itself was accepted.
    FResultatInitialisation = fiche.Initialiser(AParam, nullptr, Ref<IAttente>(FAttente));
    return fiche;
  }
  static TypeParamConfigAdminWindows ParamTout() {
    TypeParamConfigAdminWindows param;
    param.Titre = u"Administration des paramètres Windows";
    param.Affichages = TypeAffichagesConfigAdminWindows{cawServeurHttp, cawServices};
    return param;
  }

  test::DossierTemporaire FDossier;
  ServicesEssai FServices;
  Ref<AttenteImmediate> FAttente = Creer<AttenteImmediate>();
  bool FResultatInitialisation = false;
};

TEST_F(EcranConfigAdminWindows, TheServicesMenuActsOnTheEligibleRowsAndStopsAtTheFirstFailure) {
  TFicheConfigAdminWindowsSkinnee& fiche = Fiche(true, ParamTout());
  TFrameConfigAdminWindows& frame = fiche.Frame();
  // Four units exist: sshd is not listed, so no action of this screen can reach it.
  ASSERT_EQ(frame.Services().size(), 3u) << "only the maker's services";
  EXPECT_EQ(frame.Services()[0].Titre, u"Kerbel - Alpha");

  // The selection, its handler and the update of the actions are called one after the other, so
  // the captions can be read without waiting for the window to do it.
  frame.ListeServices->SetLignesSelectionnees({0, 1, 2});
  frame.ListeServicesSurSelection();
  frame.MettreAJourActionsServices();
  // Each caption counts only the rows its action can serve: two stopped services give the plural,
  // one running service the singular, though three rows are selected.
  EXPECT_EQ(frame.ActionLancerService->Caption(), u"Lancer les services");
  EXPECT_TRUE(frame.ActionLancerService->Enabled());
  EXPECT_EQ(frame.ActionArreterService->Caption(), u"Arrêter le service");
  EXPECT_TRUE(frame.ActionArreterService->Enabled());
  EXPECT_EQ(frame.EditExecutable->Text(), u"3 services sélectionnés");

  // One answer covers the whole selection: the question is asked once, not for each service.
  FMessages->Repondre({mrYes});
  frame.ActionLancerService->Execute();
  const std::vector<String> attendues{u"start a", u"start c"};
  EXPECT_EQ(FServices.Commandes(), attendues) << "only the stopped ones, the running one left alone";
  EXPECT_EQ(TextesMessages().front(), u"Voulez-vous vraiment démarrer les services ?");

  // Both stopped again; the first refuses: the second is not tried.
  FServices.Unite(u"a").Proprietes.ActiveState = u"inactive";
  FServices.Unite(u"c").Proprietes.ActiveState = u"inactive";
  // The start of Alpha will answer this error, and the unit stays inactive.
  FServices.Unite(u"a").ReponseDemarrage = EACCES;
  // The units were changed behind the screen's back, so the list is read again before the menu is
  // worked out from it.
  frame.ActualiserServices();
  frame.ListeServices->SetLignesSelectionnees({0, 2});
  frame.MettreAJourActionsServices();
  FMessages->Repondre({mrYes});
  frame.ActionLancerService->Execute();
  // Two starts from the first part and the failed one of Alpha make three. A fourth would mean
  // that Charlie had been tried after the failure.
  EXPECT_EQ(FServices.Commandes().size(), 3u);
  EXPECT_EQ(FServices.Commandes().back(), u"start a");
  // Found at position 0 means the text begins with this. What follows, the reason, is left open.
  EXPECT_EQ(
      TextesMessages().back().rfind(u"L'opération sur le service Kerbel - Alpha n'a pas pu être effectuée !\r\n", 0),
      0u);
  Liberer(&fiche);
}

TEST_F(EcranConfigAdminWindows, AReservedPrefixIsSelectedAndEveryMessageOfTheOpeningShowsInOrderAfterIt) {
  // The window is not given this object, yet it finds the reservation: both read the same stored
  // configuration.
  TAdminConfigHttp config;
  config.CreerReservation(TypeReservationUrl::Create(u"https://+:8443/orvalis/", u"D:(A;;GX;;;BU)"));
  TypeParamConfigAdminWindows param = ParamTout();
  param.UrlAReserver = u"https://+:8443/orvalis/";
  // A file stands where the folder would be made: the rights step fails.
  std::ofstream(FDossier / "fichier") << "x";
  // A folder cannot be made below a plain file, whatever the rights of the account that runs the
  // test.
  param.DossierConfig = FDossier.Sous("fichier/config");
  TFicheConfigAdminWindowsSkinnee& fiche = Fiche(true, param);
  // The opening answers true and shows nothing yet. The steps and their messages wait for
  // TraiterEvenements.
  EXPECT_TRUE(FResultatInitialisation);
  EXPECT_TRUE(TextesMessages().empty()) << "nothing before the window shows";
  TraiterEvenements();
  const std::vector<String> textes = TextesMessages();
  // One message only: the prefix is reserved too, but its message belongs to a later step, which
  // the failure prevents.
  ASSERT_EQ(textes.size(), 1u) << "the folder failure stops the steps after it";
  EXPECT_EQ(
      textes[0].rfind(u"Échec de la modification des droits sur le dossier \"" + FDossier.Sous("fichier/config"), 0),
      0u)
      << UTF8Encode(textes[0]);

  // The first window is freed and the bad folder taken out of the request, so the second opening
  // gets as far as the prefix.
  Liberer(&fiche);
  param.DossierConfig.clear();
  TFicheConfigAdminWindowsSkinnee& seconde = Fiche(true, param);
  // Added before any event is handled, so it has to wait behind the messages of the opening.
  seconde.Frame().SignalerMessage(u"deuxième", GM_Information);
  TraiterEvenements();
  const std::vector<String> suite = TextesMessages();
  // One message from the first window and two from this one.
  ASSERT_EQ(suite.size(), 3u);
  EXPECT_EQ(suite[1], u"Le préfixe d'URL https://+:8443/orvalis/ est déjà réservé.");
  EXPECT_EQ(suite[2], u"deuxième") << "a second message is kept, not dropped";
  // The reservation that was already there is selected, and the port field shows the 8443 taken
  // from its prefix.
  EXPECT_EQ(seconde.Frame().ListeReservations->GetLignesSelectionnees(), TypeLignesSelec{0});
  EXPECT_EQ(seconde.Frame().EdPortTcp->Text(), u"8443");
  Liberer(&seconde);
}

// A permissions editor that notes what it was shown and answers the access list given, as the
// console's window would once the user ticked its boxes.
class TEditeurDroitsEssai : public TObjetInterfacable, public IEditeurSecurite {
  ORV_CLASSE(TEditeurDroitsEssai, TObjetInterfacable, IEditeurSecurite)
public:
  // The test makes this object as a local variable, whereas those made with Creer pass true here.
  TEditeurDroitsEssai() : TObjetInterfacable(false) {}
  // Asks the object for its name and its access list, notes both, then acts as the user: an empty
  // Reponse closes the window without a change, another one is read as an access list and handed
  // back through SetSecurity, whose result is returned.
  int EditSecurity(void*, const Ref<ISecurityInformation>& AObjet) override {
    SI_OBJECT_INFO info;
    AObjet->GetObjectInformation(info);
    TypeDescripteurSecurite lu;
    AObjet->GetSecurity(DACL_SECURITY_INFORMATION, lu, false);
    Vus.push_back(info.pszObjectName + u" " + EcrireSddl(lu));
    if (Reponse.empty()) return 0;
    TypeDescripteurSecurite nouveau;
    LireSddl(Reponse, nouveau);
    return AObjet->SetSecurity(DACL_SECURITY_INFORMATION, nouveau);
  }
  std::vector<String> Vus;
  String Reponse;
};

TEST_F(EcranConfigAdminWindows, ADoubleClickOnTheRightsOpensTheEditorAndMakesTheReservationAgain) {
  TAdminConfigHttp config;
  config.CreerReservation(TypeReservationUrl::Create(u"http://+:80/orvalis/", u"D:(A;;GA;;;BU)"));
  // Declared before the window, which keeps a pointer to it and is freed at the end of the test,
  // while this object still exists.
  TEditeurDroitsEssai editeur;
  TFicheConfigAdminWindowsSkinnee& fiche = Fiche(true, ParamTout(), &editeur);
  fiche.SetLeft(0);
  fiche.SetTop(0);
  fiche.Show();
  TraiterEvenements();
  TListeSelec& liste = *fiche.Frame().ListeReservations;
  const auto doubleCliquer = [&liste] {
    // The middle of the first reservation's second column, the rights. The list's numbers are
    // turned into the grid's before the cell is measured.
    const TRect r = liste.Grille().CellRect(liste.GetColonneListe(1), liste.GetLigneListe(0), false);
    const TPoint centre{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    // Moves the clock on before the two clicks, so that the first cannot be paired with the last
    // click of the call before.
    AvancerTemps(2000);
    SimulerClic(liste.Grille(), centre);
    SimulerClic(liste.Grille(), centre);
    TraiterEvenements();
  };
  // Full control shows as both rights; closing without a change changes nothing.
  doubleCliquer();
  // The stored GA is shown to the editor as GXGW, the two rights it has boxes for.
  ASSERT_EQ(editeur.Vus, std::vector<String>{u"http://+:80/orvalis/ D:(A;;GXGW;;;BU)"});
  // Still written GA: had the list been written back after the closing, it could have come out as
  // GXGW.
  EXPECT_EQ(config.ListerReservationsUrl().front().Sddl, u"D:(A;;GA;;;BU)");
  // Both boxes of another account ticked: full control again, the protection mark dropped.
  editeur.Reponse = u"D:AR(A;;GXGW;;;BU)(A;;GX;;;SY)";
  doubleCliquer();
  // The reservation is made again in place of the old one, so there is still just one for this
  // prefix.
  ASSERT_EQ(config.ListerReservationsUrl().size(), 1u);
  // GXGW for BU is joined back into GA, GX alone for SY stays as it is, and the "AR" after "D:" is
  // gone.
  EXPECT_EQ(config.ListerReservationsUrl().front().Sddl, u"D:(A;;GA;;;BU)(A;;GX;;;SY)");
  EXPECT_EQ(fiche.Frame().Reservations().front().Sddl, u"D:(A;;GA;;;BU)(A;;GX;;;SY)") << "the list read again";
  Liberer(&fiche);
}

TEST_F(EcranConfigAdminWindows, WithoutRightsEverythingShowsNothingChangesAndTheReasonIsToldOnce) {
  TypeParamConfigAdminWindows param = ParamTout();
  // A start is asked for on purpose: without the rights it must not be tried, even though the
  // request names a service that could be started.
  param.ServiceWindows.Action = GASW_Demarrage;
  param.ServiceWindows.Identifiant = u"a";
  TFicheConfigAdminWindowsSkinnee& fiche = Fiche(false, param);
  TraiterEvenements();
  // The whole list of messages is compared, so neither a second telling nor an error about the
  // start can slip in.
  EXPECT_EQ(TextesMessages(), std::vector<String>{u"Il faut être administrateur Windows pour modifier ces paramètres, "
                                                  u"vous ne pourrez que les consulter."});
  EXPECT_TRUE(FServices.Commandes().empty());
  EXPECT_FALSE(fiche.Frame().ResultatActionService());
  // Reading stays possible: the services are listed as for an administrator, and only the means to
  // change something are closed.
  EXPECT_EQ(fiche.Frame().Services().size(), 3u);
  EXPECT_FALSE(fiche.Frame().BtnCreerLiaisons->Enabled());
  EXPECT_FALSE(fiche.Frame().ListeReservations->AvecOption(cSelecAvecLigneNouveau)) << "no creation row";
  Liberer(&fiche);
}

TEST_F(EcranConfigAdminWindows, TheReservationsTabAsDrawn) {
  TAdminConfigHttp config;
  config.CreerReservation(TypeReservationUrl::Create(u"http://+:80/orvalis/", u"D:(A;;GX;;;BU)"));
  config.CreerReservation(TypeReservationUrl::Create(u"https://+:443/autre/", u"D:(A;;GA;;;BU)(A;;GX;;;BA)"));
  TypeParamConfigAdminWindows param = ParamTout();
  TFicheConfigAdminWindowsSkinnee& fiche = Fiche(true, param);
  // A fixed place and a window really shown, so that the picture taken does not depend on where
  // the system would have put it.
  fiche.SetLeft(0);
  fiche.SetTop(0);
  fiche.Show();
  TraiterEvenements();
  // Compares the drawn window with the stored picture of that name, so a wanted change of the
  // layout needs a new picture.
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(fiche), "config-systeme"));
  Liberer(&fiche);
}

TEST_F(EcranConfigAdminWindows, ReservationsUnderTheFilteredPathShowOnGreenUnlessSelected) {
  TAdminConfigHttp config;
  config.CreerReservation(TypeReservationUrl::Create(u"http://+:80/orvalis/", u"D:(A;;GX;;;BU)"));
  config.CreerReservation(TypeReservationUrl::Create(u"https://+:443/autre/", u"D:(A;;GA;;;BU)"));
  config.CreerReservation(TypeReservationUrl::Create(u"https://+:443/orvalis/api/", u"D:(A;;GX;;;BU)"));
  TypeParamConfigAdminWindows param = ParamTout();
  // Matches the path of the address and not its host or port: both "/orvalis/" and "/orvalis/api/"
  // fit, "/autre/" does not.
  param.FiltreReservations = u"/orvalis";
  TFicheConfigAdminWindowsSkinnee& fiche = Fiche(true, param);
  fiche.SetLeft(0);
  fiche.SetTop(0);
  fiche.Show();
  TListeSelec& liste = *fiche.Frame().ListeReservations;
  // Both columns of a row, read beside their texts' ends: "1" green, "0" not.
  const auto verts = [&] {
    // The selection has just changed, so the list must be drawn again before its picture is taken.
    TraiterEvenements();
    const std::unique_ptr<TBitmap> image = CaptureControle(liste.Grille());
    std::string lus;
    for (int32_t ligne = 0; ligne < 3; ++ligne)
      for (int32_t colonne = 0; colonne < 2; ++colonne) {
        const TRect r = liste.GetRectCelluleContenu(ligne, colonne);
        // A pixel takes four bytes. The one read lies 3 above the cell's bottom and 4 before its
        // right edge, where the background shows and not the text.
        const uint8_t* p = image->ScanLine(r.Bottom - 3) + 4 * (r.Right - 4);
        // The bytes lie in the order blue, green, red, so the colour looked for is red 192, green
        // 220, blue 192. Any other colour, the selection's included, gives "0".
        lus += p[2] == 192 && p[1] == 220 && p[0] == 192 ? '1' : '0';
      }
    return lus;
  };
  std::vector<String> prefixes;
  for (const TypeReservationUrl& reservation : fiche.Frame().Reservations()) prefixes.push_back(reservation.PrefixeUrl);
  // The order is checked first, since the digits below have a meaning only if row 0 is "autre" and
  // rows 1 and 2 are the two "orvalis".
  ASSERT_EQ(prefixes,
            (std::vector<String>{u"https://+:443/autre/", u"https://+:443/orvalis/api/", u"http://+:80/orvalis/"}));
  liste.SetLignesSelectionnees({0});
  // Two digits for each row: "00" for "autre", then "11" and "11". Selecting row 0 hides no green,
  // as it had none.
  EXPECT_EQ(verts(), "001111");
  liste.SetLignesSelectionnees({2});
  // With row 2 selected, the selection's colour covers its green and its "11" becomes "00"; row 1
  // keeps its own.
  EXPECT_EQ(verts(), "001100");
  Liberer(&fiche);
}

// --- The certificate of a new binding

class CertificatLiaison : public testing::Test {
protected:
  // A self-signed certificate made by openssl with these extensions; nil when openssl failed.
  Ref<ICertificat> Certificat(const std::string& ANom, const std::string& AUsage, const std::string& ANoms) {
    const std::string pem = (FDossier / (ANom + ".pem")).string();
    const std::string cle = (FDossier / (ANom + ".key")).string();
    // A list of arguments and not a command line, so no quoting is needed. The key is written
    // without a password, which lets openssl finish without asking anything.
    const std::vector<String> arguments{u"openssl",
                                        u"req",
                                        u"-x509",
                                        u"-newkey",
                                        u"ec",
                                        u"-pkeyopt",
                                        u"ec_paramgen_curve:prime256v1",
                                        u"-nodes",
                                        u"-days",
                                        u"30",
                                        u"-subj",
                                        u"/CN=" + UTF8ToString(ANom),
                                        u"-keyout",
                                        UTF8ToString(cle),
                                        u"-out",
                                        UTF8ToString(pem),
                                        u"-addext",
                                        u"extendedKeyUsage=" + UTF8ToString(AUsage),
                                        u"-addext",
                                        u"subjectAltName=" + UTF8ToString(ANoms)};
    // Covers a missing openssl as well as one that refuses the arguments. The test then stops on
    // its own check of the certificates.
    if (ExecuterEtAttendre(arguments) != 0) return nullptr;
    // Read as binary so the bytes reach ChargerCertificat just as openssl wrote them.
    std::ifstream fichier(pem, std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of a text.
    const std::string texte((std::istreambuf_iterator<char>(fichier)), std::istreambuf_iterator<char>());
    return ChargerCertificat(TBytes(texte.begin(), texte.end()));
  }
  // Each call writes its certificate and key here under its own name, so two certificates can be
  // made in one test, and the private keys go away with the folder.
  test::DossierTemporaire FDossier;
};

TEST_F(CertificatLiaison, AClientCertificateIsRefusedAndTheHostMustBeNamed) {
  // It names the very host that is checked below, so only its use, for clients, can be the reason
  // of the refusal.
  const Ref<ICertificat> client = Certificat("client", "clientAuth", "DNS:srv.test");
  const Ref<ICertificat> serveur = Certificat("serveur", "serverAuth", "DNS:www.lycee.test,DNS:*.ent.test");
  ASSERT_TRUE(client && serveur) << "openssl could not make the certificates";
  try {
    // An exception is the refusal. The text is compared with the one about server authentication,
    // so a refusal for another cause would fail the test.
    VerifierCertificatLiaison(client, u"srv.test", true);
    FAIL() << "a client certificate passed";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), RS_CertificatSansAuthentificationServeur);
  }
  // Letter case does not count in a host's name. The star stands for exactly one label:
  // "a.ent.test" fits, "ent.test" has none in its place and "a.b.ent.test" has two. "srv.test" is
  // named only by the other certificate.
  const struct {
    StringView Hote;
    bool Nomme;
  } cas[] = {{u"www.lycee.test", true}, {u"WWW.Lycee.Test", true}, {u"a.ent.test", true},
             {u"ent.test", false},      {u"a.b.ent.test", false},  {u"srv.test", false}};
  for (const auto& c : cas) EXPECT_EQ(CertificatNommeHote(*serveur, c.Hote), c.Nomme) << UTF8Encode(c.Hote);
}

}  // namespace
}  // namespace orv
