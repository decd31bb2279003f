/*
 * Checks the console's application core at three depths. The first cases call free functions
 * directly and compare names, messages and default texts. The middle cases run the whole core in a
 * child process, because its services go into a dictionary shared by the process; a derived
 * application notes what the dictionary holds before the loop and what is removed at the end. The
 * last case launches the real executable twice and follows its lock file and activation message.
 * The argument list and the registry values outlive a single call, so they are set before a core
 * or program starts, and the argument list is put back afterwards.
 */
#include "app/coeur/ApplicationAdminServeurOV.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include "administration/controleur/ClientControleurServeurOV.h"
#include "administration/entites/VerrouillageAdministrationAuthentification.h"
#include "administration/serveurs/ListeServeursAdministresADistance.h"
#include "administration/serveurs/tests/EssaiGestionServeurs.h"
#include "app/coeur/RolesApplication.h"
#include "app/tests/ProgrammesEssaiConsole.h"
#include "comm/channels/PointDAttacheCanaux.h"
#include "comm/discovery/ParametresRechercheUDP.h"
#include "comm/interlocutor/Connecteurs.h"
#include "foundation/object/MetaInfo.h"
#include "foundation/serialisation/DeclarerClassesServices.h"
#include "foundation/text/LigneDeCommande.h"
#include "platform/loop/tests/DossierExecutionEssai.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/win/CleRegistre.h"
#include "shell/miseajour/InterfacesSvcMaj.h"
#include "shell/noyau/tests/EssaiApplication.h"
#include "shell/traitements/I_GestionTraitementDiffere.h"
#include "system/environnement/InformationApplication.h"
#include "system/threads/MessagesInterProcessus.h"
#include "system/windows/OutilsSysteme.h"
#include "system/windows/SurchargeRepertoires.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

TEST(ApplicationAdminServeur, LePrefixeDesTubesNePrendQueLesTroisPremiersNumerosDeVersion) {
  const Ref<IInformationApplication> information(
      Creer<TInformationApplication>(true, GetCodeProduit(PKB_OV), PKB_OV, GAI_AdminServeurDonnees,
                                     TypeVersion{2026, 0, 2, 5}, uint8_t{1}, FRANCE, uint8_t{0})
          .get());
  // Version 2026.0.2.5 gives the ending 2026.0.2: the fourth number is dropped, so two builds that
  // differ only there share the same pipe names.
  EXPECT_EQ(NomBaseTubesSignalement(*information), u"\\\\.\\pipe\\Kerbel\\ORVALIS\\ADMINSERVEUR\\FR\\2026.0.2");
}

TEST(ApplicationAdminServeur, LaLigneDeCommandeNeNommeUnServeurQuAvecLesTroisCommutateursEtUnPortEntier) {
  // A row with a non-null Erreur expects an EConvertError with that exact text; its Actif and Port
  // are then not compared.
  struct Cas {
    std::vector<String> Arguments;
    bool Actif;
    uint16_t Port;
    const char16_t* Erreur;
  };
  // Remote mode needs the switch, the address and the port together. A row lacking one of them, or
  // ending on -PortServeur with no value after it, gives the inactive answer with port 0 and no
  // error. A port that is present but unreadable is an error instead. The value 86836 is 65536 +
  // 21300, so cutting it to 16 bits would silently give 21300, the valid port of the first row.
  const Cas cas[] = {
      {{u"-AdminDistance", u"-AdresseServeur", u"serveur.lycee.example", u"-PortServeur", u"21300"},
       true,
       21300,
       nullptr},
      {{u"-AdresseServeur", u"127.0.0.1", u"-PortServeur", u"21300"}, false, 0, nullptr},
      {{u"-AdminDistance", u"-AdresseServeur", u"127.0.0.1", u"-PortServeur"}, false, 0, nullptr},
      {{u"-AdminDistance", u"-PortServeur", u"21300"}, false, 0, nullptr},
      {{u"-AdminDistance", u"-AdresseServeur", u"127.0.0.1", u"-PortServeur", u"abc"},
       false,
       0,
       u"'abc' n'est pas une valeur entière correcte"},
      // A port beyond 16 bits would name another one once cut.
      {{u"-AdminDistance", u"-AdresseServeur", u"127.0.0.1", u"-PortServeur", u"86836"},
       false,
       0,
       u"'86836' n'est pas une valeur entière correcte"},
  };
  for (const Cas& c : cas) {
    // The program's name takes the first place, as in argv, and the row's arguments follow. The
    // whole list is replaced for each row, so nothing is left from the row before.
    std::vector<String> arguments{u"orvalis-console"};
    arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
    TLigneDeCommande::DefinirArguments(arguments);
    SCOPED_TRACE(UTF8Encode(c.Arguments.back()));
    if (c.Erreur) {
      // Going past the call means that nothing was thrown, which is a failure here. An exception
      // of another type is not caught and fails the test through the framework.
      try {
        LireInfosAdministrationADistance();
        ADD_FAILURE() << "no error";
      } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), c.Erreur);
      }
      continue;
    }
    const TypeInfosAdministrationADistance infos = LireInfosAdministrationADistance();
    EXPECT_EQ(infos.Active_MonoServeur, c.Actif);
    EXPECT_EQ(infos.PortServeur, c.Port);
    // The address is compared with a literal because a single row is active; another active row
    // with a different address would need its own expected value.
    if (c.Actif) EXPECT_EQ(infos.AdresseServeur, u"serveur.lycee.example");
  }
  // The argument list belongs to the process, so it is put back to a plain program name for the
  // tests that run afterwards.
  TLigneDeCommande::DefinirArguments({u"app_console_tests"});
}

TEST(ApplicationAdminServeur, LesVingtQuatreClassesSeCreentDepuisLeRegistreEtUnNomInconnuEstNomme) {
  std::vector<StringView> noms = ClassesSerialisablesConsole();
  // The two iterators come from two separate calls, which requires the function to hand back the
  // same lasting container both times.
  noms.insert(noms.end(), ClassesSerialisablesProduit().begin(), ClassesSerialisablesProduit().end());
  // The total covers both lists, so adding or removing a class in either one means changing this
  // number.
  EXPECT_EQ(noms.size(), 24u);
  EXPECT_NO_THROW(VerifierClassesInstanciables(noms));
  try {
    // One declared and one unknown name go in together: the message must list the unknown one and
    // leave the other out.
    VerifierClassesInstanciables({u"TResultatEnvoiCourrier", u"TClasseInconnue"});
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Classes non déclarées : TClasseInconnue");
  }
}

TEST(ApplicationAdminServeur, InitLaisseLesDeuxConfirmationsDeSuppression) {
  // Two fields first get values other than their defaults, so an Init that did nothing would be
  // noticed. The confirmation texts must then be present, while the image name and the height are
  // cleared.
  TypePersonnalisationAffichage affichage;
  affichage.NomImageProduit = u"x";
  affichage.MinHeight = 3;
  affichage.Init();
  EXPECT_EQ(affichage.NomImageProduit, u"");
  EXPECT_EQ(affichage.MinHeight, 0);
  EXPECT_EQ(affichage.MessageConfirmationSuppressionServeurSansSWin, u"Confirmez-vous la suppression de ce serveur ?");
  EXPECT_EQ(affichage.MessageConfirmationSuppressionServeurAvecSWin,
            u"Confirmez-vous la suppression de ce serveur ainsi que le service windows associé ?");
}

// ---- The whole core in a child process, on a loop over the manual clock

// The maker of data-server entities a test declares under its own class name: plain test
// entities, and what the console handed it.
class TInstanciateurServeursEssai : public TObjetInterfacable,
                                    public IInstanciateurGestionServeurAdministre,
                                    public IParametrageInstanciateurServeurs {
  ORV_CLASSE(TInstanciateurServeursEssai, TObjetInterfacable, IInstanciateurGestionServeurAdministre,
             IParametrageInstanciateurServeurs)
public:
  TInstanciateurServeursEssai() : TObjetInterfacable(true) {}
  // Keeps the services handed over by the console. CreerGestionServeur reads them from here, so
  // this call has to come first; without it the entities would be built from default parameters.
  void Parametrer(const TypeParametresInstanciateurServeurs& AParametres) override {
    FParametres = AParametres;
    ++Parametrages;
  }
  // The connector factory and the identifier come from the caller, while the deferred processing,
  // application information, wait and description come from the stored parameters. Ownership of
  // the new entity passes to the caller.
  std::unique_ptr<TGestionServeurAdministreSignale> CreerGestionServeur(
      const Ref<IFabriqueConnecteursServicesCommunication>& AFabriqueConnecteurs,
      StringView AIdentifiantServeur) override {
    return CreerPossede<test::TServeurRegistreEssai>(
        AFabriqueConnecteurs, 0, AIdentifiantServeur, nullptr, FParametres.GestionTraitementDiffere,
        FParametres.InformationApplication, nullptr, false, u"IconeServeur", u"IconeServeur64", GAI_ServeurDonnees,
        FParametres.Attente, FParametres.Description, nullptr, nullptr);
  }
  // Static because the core creates the maker itself from its class name and the test has no
  // pointer to it. The count belongs to the process: a core run in a child changes the child's
  // copy, so the expected 1 does not depend on other tests.
  static inline int Parametrages = 0;

private:
  TypeParametresInstanciateurServeurs FParametres;
};

class TFabriqueInstanciateurServeursEssai : public TCustomInstanciateur {
  ORV_CLASSE(TFabriqueInstanciateurServeursEssai, TCustomInstanciateur)
public:
  using TCustomInstanciateur::TCustomInstanciateur;
  // The maker is used through its interface, so creation as a plain object gives nothing and
  // InstancierInterface does the work.
  std::unique_ptr<TObject> Instancier() override { return nullptr; }
  Ref<IInterface> InstancierInterface() override {
    // The class has several interface bases, so the cast picks the one through which it becomes an
    // IInterface. The returned reference is built before the temporary from Creer is released at
    // the end of the statement.
    return Ref<IInterface>(
        static_cast<IInstanciateurGestionServeurAdministre*>(Creer<TInstanciateurServeursEssai>().get()));
  }
};

void DeclarerInstanciateurServeursEssai() {
  // The factory is attached to the class's meta information, which outlives a test. The fixture
  // calls this function for each of its tests, and the check on IInstanciateur keeps a second
  // factory from being added.
  const Ref<IMetaInfoClasse> mi = TSingletonMetaInfo::GetMetaInfoClasse(TInstanciateurServeursEssai::StaticClassType());
  if (!Supports<IInstanciateur>(mi))
    mi->AjouterExtension(IInstanciateur::IID,
                         Creer<TFabriqueInstanciateurServeursEssai>(TInstanciateurServeursEssai::StaticClassType()));
}

// What the dictionary held once initialised, the state before the loop, and every removal of the
// finalisation in its order.
class TConsoleEssai : public TApplicationAdminServeurOV {
public:
  // The last argument is the class name by which the core finds the maker, so it must match the
  // class declared above and DeclarerInstanciateurServeursEssai must have run. The test folders
  // are set here, before Execute can use them.
  TConsoleEssai(TBoucleMessages& ABoucle, const test::DossierExecutionEssai& ACanal)
      : TApplicationAdminServeurOV(CreerInformationApplication(), nullptr,
                                   std::vector<uint16_t>(kPortsInterditsConsole.begin(), kPortsInterditsConsole.end()),
                                   nullptr, &ABoucle, u"TInstanciateurServeursEssai") {
    DefinirDossiersEssai(ACanal.Chemin(), UTF8ToString(ACanal.Chemin()));
  }

  // These results live in the application object, so a test copies those it needs after the
  // object's block before that block ends.
  std::vector<Guid> Presents;
  bool ClientMajUnSeulObjet = false;
  std::vector<String> Serveurs;
  bool PremiereEstLeClientControleur = false;
  String NomInstance;
  std::vector<Guid> Retraits;
  std::chrono::steady_clock::time_point DansLaBoucle;

protected:
  // Looks at the dictionary first, before the base class does its own work, so Presents shows what
  // initialisation alone put there. The server list and the instance name are read after the base
  // call. Terminer then ends the run, and Execute goes on to the finalisation.
  void AvantBouclePrincipale() override {
    // Presents follows the order of Services() and not the order of registration, which lets the
    // tests compare the two lists directly.
    for (const Guid& iid : Services())
      if (TSingletonDictionnaireExtensions::Connait(iid)) Presents.push_back(iid);
    // Asks the dictionary for the client under both identifiers and compares the results as the
    // same interface type, so two separate objects would leave the flag false. It also stays false
    // when there is no client, as in local mode.
    if (const auto maj = DictionnaireExtensions().Get<IClientSvcMaj>(true))
      ClientMajUnSeulObjet =
          Supports<IClientSvcMajSecondaire>(maj) &&
          DictionnaireExtensions().Get<IClientSvcMajSecondaire>(true) == Interroger<IClientSvcMajSecondaire>(maj);
    TApplicationAdminServeurOV::AvantBouclePrincipale();
    Ref<IGestionServeursAdministres> gestion;
    GetExtension(gestion, false);
    for (TGestionServeurAdministreSignale* serveur : gestion->GetServeurs()) Serveurs.push_back(serveur->Identifiant());
    // The cast gives null for an entity of another class, so the pointer turned into a boolean
    // tells whether the first entity is of the expected class.
    PremiereEstLeClientControleur =
        dynamic_cast<TGestionServeurAdministreClientControleurServeurOV*>(gestion->GetEntiteInstanciateurServeurs());
    Ref<IGestionInstancesApplication> instances;
    GetExtension(instances, false);
    NomInstance = instances->GetNom();
    // Taken last, so the time printed by the local test includes the base class's work and the
    // lookups above.
    DansLaBoucle = std::chrono::steady_clock::now();
    Terminer();
  }
  // The identifier is looked up before the base class removes it, since afterwards it would be
  // gone. Asking to remove a service that is absent leaves no trace in Retraits, so the list holds
  // real removals, in order.
  void Retirer(const Guid& AGuid) override {
    if (TSingletonDictionnaireExtensions::Connait(AGuid)) Retraits.push_back(AGuid);
    TApplicationAdminServeurOV::Retirer(AGuid);
  }

public:
  // The services expected once the core is initialised, with the two update client identifiers at
  // the end. The local test expects removals in the reverse of this order, so a service added here
  // also has to find its place in the expected removal lists.
  static std::vector<Guid> Services() {
    return {IGestionTraitementDiffere::IID,
            ISessionsClientsHttp::IID,
            IStockageParametresInternet::IID,
            IListeServeursAdministresADistance::IID,
            IGestionServeursAdministres::IID,
            IGestionInstancesApplication::IID,
            IVerrouillageAdministrationAuthentification::IID,
            IParametresRechercheUDP::IID,
            IClientSvcMaj::IID,
            IClientSvcMajSecondaire::IID};
  }
};

// The machine's hive of the test folder points the common data folder at "donnees" in it; the
// runtime folder (instance locks, local sockets) is the test's too.
class ConsoleSansFenetre : public testing::Test {
protected:
  // Runs before each test body, so the redirected data folder is in the registry before a core or
  // a launched program looks for it. The checks are EXPECT because the ASSERT forms contain a
  // return that a constructor does not allow.
  ConsoleSansFenetre() {
    TCleRegistre cle;
    EXPECT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleSurchargeRepertoiresWindows, KEY_WRITE), 0);
    EXPECT_EQ(cle.EcrireValeur(kSurchargeDonneesCommunes, TValeurRegistre::Chaine(FDossier.Sous("donnees"))), 0);
    DeclarerInstanciateurServeursEssai();
  }
  // The tests of this fixture change the argument list of the process; restoring it here also
  // covers a test that stops at a failed ASSERT.
  ~ConsoleSansFenetre() override { TLigneDeCommande::DefinirArguments({u"app_console_tests"}); }

  test::DossierTemporaire FDossier;
  test::DossierExecutionEssai FCanal;
};

// Works on its own copy and keeps the order of what remains, so the result can still be compared
// with a list in the order of Services(). An identifier that is not in the list changes nothing.
std::vector<Guid> Sans(std::vector<Guid> AListe, std::initializer_list<Guid> AEnleves) {
  for (const Guid& g : AEnleves) std::erase(AListe, g);
  return AListe;
}

TEST_F(ConsoleSansFenetre, EnModeLocalLesServicesSontLaSansClientDeMiseAJourEtPartentDansLOrdre) {
  // With no switch after the program's name the core starts in local mode. The list is set before
  // the child begins, which therefore starts with it.
  TLigneDeCommande::DefinirArguments({u"orvalis-console"});
  test::DansUnEnfant([this](test::TRapportEnfant& ARapport) {
    // The manual clock is put at zero before the loop that reads it is built, so the run does not
    // depend on the time of day.
    test::gMaintenantEssai = 0;
    TBoucleMessages boucle{test::HorlogeEssai};
    test::TPiloteEssai pilote{boucle};
    // Registered before the core exists, so that a message shown during initialisation is caught.
    // The reference is held outside the block below because the messages are read after the core
    // is gone.
    const Ref<test::TAfficheurEssai> afficheur = Creer<test::TAfficheurEssai>();
    TSingletonDictionnaireExtensions::AjouterExtensions(
        {IAfficheurInformation::IID}, Ref<IInterface>(static_cast<IAfficheurInformation*>(afficheur.get())));
    std::vector<Guid> presents, retraits;
    {
      // The inner block destroys the core before the checks on what is left in the dictionary, so
      // they see the state after the complete end.
      TConsoleEssai console{boucle, FCanal};
      console.DefinirPilote(&pilote);
      // Real time, unlike the loop's manual clock, because this measures how long the start truly
      // takes. The figure is printed and not compared with a limit.
      const auto debut = std::chrono::steady_clock::now();
      console.Execute();
      std::printf("[ temps    ] le coeur atteint sa boucle en %lld ms\n",
                  static_cast<long long>(
                      std::chrono::duration_cast<std::chrono::milliseconds>(console.DansLaBoucle - debut).count()));
      // Flushed at once, because buffered output is lost when a process ends through _exit.
      std::fflush(stdout);
      presents = console.Presents;
      retraits = console.Retraits;
      ARapport.Verifier(!console.GetADistance(), "local mode");
      ARapport.Verifier(console.Serveurs.empty(), "no server in local mode without installed servers");
      ARapport.Verifier(console.PremiereEstLeClientControleur, "the controller client as first entity");
      ARapport.Verifier(console.NomInstance.ends_with(u"LOCAL"), "instance key LOCAL");
      ARapport.Verifier(TInstanciateurServeursEssai::Parametrages == 1, "the maker given the services once");
    }
    // The text is built even when the check succeeds, so the first message may be read only if the
    // list is not empty.
    ARapport.Verifier(afficheur->Informations.empty(),
                      "no message: " + (afficheur->Informations.empty() ? "" : UTF8Encode(afficheur->Informations[0])));
    ARapport.Verifier(presents == Sans(TConsoleEssai::Services(), {IClientSvcMaj::IID, IClientSvcMajSecondaire::IID}),
                      "the services after initialisation, no update client");
    // Eight services in the reverse order of Services(), then the application's own identifier
    // last. That last one is not part of Services(), which is why nine removals answer to eight
    // services found present.
    const std::vector<Guid> ordre = {IParametresRechercheUDP::IID,
                                     IVerrouillageAdministrationAuthentification::IID,
                                     IGestionInstancesApplication::IID,
                                     IGestionServeursAdministres::IID,
                                     IListeServeursAdministresADistance::IID,
                                     IStockageParametresInternet::IID,
                                     ISessionsClientsHttp::IID,
                                     IGestionTraitementDiffere::IID,
                                     IApplicationConsoleAS::IID};
    ARapport.Verifier(retraits == ordre, "the removals in order");
    for (const Guid& iid : TConsoleEssai::Services())
      ARapport.Verifier(!TSingletonDictionnaireExtensions::Connait(iid), "a service left after the end");
    // This identifier is not in Services() either, so the loop above does not cover it.
    ARapport.Verifier(!TSingletonDictionnaireExtensions::Connait(IGestionMessagesEvenementsReseau::IID),
                      "network messages left after the loop");
  });
}

// Remote administration starts the update client, which waits (3 s at most) for the machine's
// update service: the fake one listens in the test's pipe folder, and this core runs on the
// real clock.
TEST_F(ConsoleSansFenetre, UnServeurDeLaLigneDeCommandeDonneLeModeDistantEtLaCleDeLaListeSauvee) {
  DeclarerClassesServices();
  DeclarerInterfacesSvcMaj();
  const std::filesystem::path tubes = FDossier / "tubes";
  std::filesystem::create_directories(tubes);
  // Limits the pipe folder to its owner, whatever rights the process's mask left when it was
  // created.
  chmod(tubes.c_str(), 0700);
  TCleRegistre reglages;
  // The core learns the pipe folder from this registry value and the fake service gets the same
  // folder as an argument. The two must agree, or the core would look for the service somewhere
  // else.
  ASSERT_EQ(reglages.Creer(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, KEY_WRITE), 0);
  ASSERT_EQ(reglages.EcrireValeur(kValeurDossierTubes, TValeurRegistre::Chaine(UTF8ToString(tubes.string()))), 0);
  test::ProcessusExterne service({test::ProgrammeFauxServiceMiseAJour(), "--canal", UTF8Encode(kTubeServiceMiseAJour),
                                  "--dossier", tubes.string(), "--derniere", "2026.0.0.1"},
                                 true);
  ASSERT_TRUE(service.Demarre());
  // Waiting for this line keeps the service's own start out of the short wait the core allows for
  // it.
  ASSERT_EQ(service.LireLigne(20000), "pret");

  const int port = test::PortTcpLibre();
  ASSERT_GT(port, 0);
  std::filesystem::create_directories(FDossier / "base");
  test::ProcessusExterne serveur({test::ProgrammeFauxServeurDonnees(), "--base", (FDossier / "base").string(),
                                  "--roles", "256", "--administration", "1", "--port-socket", std::to_string(port)});
  ASSERT_TRUE(serveur.Demarre());
  ASSERT_EQ(serveur.LireLigne(20000), "pret");
  // The server's announcement is followed by a wait on the port itself, so the console does not
  // try to connect before something listens there.
  ASSERT_TRUE(test::AttendrePortTcp(port, &serveur));

  TLigneDeCommande::DefinirArguments({u"orvalis-console", u"-AdminDistance", u"-AdresseServeur", u"127.0.0.1",
                                      u"-PortServeur", UTF8ToString(std::to_string(port))});
  // A fork without a new start: the peers above are the child's too.
  GTEST_FLAG_SET(death_test_style, "fast");
  // Runs in the process forked by EXPECT_EXIT and must end it itself, since its exit code is the
  // verdict. The report is therefore created and written out by hand here.
  const auto enfant = [this] {
    test::TRapportEnfant rapport;
    TBoucleMessages boucle(&HorlogeMonotoneMs);
    std::vector<Guid> presents, retraits;
    {
      TConsoleEssai console{boucle, FCanal};
      console.Execute();
      presents = console.Presents;
      retraits = console.Retraits;
      rapport.Verifier(console.GetADistance(), "remote mode");
      rapport.Verifier(console.Serveurs == std::vector<String>{u"tcp"}, "one registry entity tcp");
      rapport.Verifier(console.PremiereEstLeClientControleur, "the controller client as first entity");
      rapport.Verifier(console.NomInstance.ends_with(u"LOCAL"), "instance key LOCAL from the saved list");
      rapport.Verifier(console.ClientMajUnSeulObjet, "one update client under both identifiers");
    }
    // Here the complete list is expected, with both identifiers of the update client, where the
    // local test takes them out.
    rapport.Verifier(presents == TConsoleEssai::Services(), "every service with the update client");
    // The update client leaves between the server registry and the saved list. It appears under
    // one identifier: the secondary one is not a removal of its own, yet the loop below requires
    // it to be gone as well.
    rapport.Verifier(
        retraits == std::vector<Guid>{IParametresRechercheUDP::IID, IVerrouillageAdministrationAuthentification::IID,
                                      IGestionInstancesApplication::IID, IGestionServeursAdministres::IID,
                                      IClientSvcMaj::IID, IListeServeursAdministresADistance::IID,
                                      IStockageParametresInternet::IID, ISessionsClientsHttp::IID,
                                      IGestionTraitementDiffere::IID, IApplicationConsoleAS::IID},
        "the removals in order, the update client after the registry");
    for (const Guid& iid : TConsoleEssai::Services())
      rapport.Verifier(!TSingletonDictionnaireExtensions::Connait(iid), "a service left after the end");
    // The faults go to the error output, which the framework captures from the child and shows
    // when the exit code is not the expected one.
    std::fputs(rapport.Fautes.c_str(), stderr);
    std::fflush(stderr);
    // Ends at once, without the exit handlers and static destructors copied from the parent
    // process. It does not flush the standard streams either, hence the flush just before.
    _exit(rapport.Fautes.empty() ? 0 : 1);
  };
  // The empty pattern matches whatever the child writes, so the exit code alone decides.
  EXPECT_EXIT(enfant(), testing::ExitedWithCode(0), "");
}

TEST_F(ConsoleSansFenetre, UnPortNonEntierEstMontreUneFoisEtLaFinalisationTourneQuandMeme) {
  // All three switches are there, so the port is really read, and "abc" makes that reading throw
  // during the core's start.
  TLigneDeCommande::DefinirArguments(
      {u"orvalis-console", u"-AdminDistance", u"-AdresseServeur", u"127.0.0.1", u"-PortServeur", u"abc"});
  test::DansUnEnfant([this](test::TRapportEnfant& ARapport) {
    test::gMaintenantEssai = 0;
    TBoucleMessages boucle{test::HorlogeEssai};
    test::TPiloteEssai pilote{boucle};
    const Ref<test::TAfficheurEssai> afficheur = Creer<test::TAfficheurEssai>();
    TSingletonDictionnaireExtensions::AjouterExtensions(
        {IAfficheurInformation::IID}, Ref<IInterface>(static_cast<IAfficheurInformation*>(afficheur.get())));
    std::vector<Guid> retraits;
    {
      TConsoleEssai console{boucle, FCanal};
      console.DefinirPilote(&pilote);
      console.Execute();
      retraits = console.Retraits;
    }
    // Comparing the whole list checks the text and the count together: a second display of the
    // same error would fail.
    ARapport.Verifier(afficheur->Informations == std::vector<String>{u"'abc' n'est pas une valeur entière correcte"},
                      "one information");
    // The order of removal is left open on this path. What counts is that some removals took place
    // after the failed start and, in the loop below, that no service is left.
    ARapport.Verifier(!retraits.empty(), "the finalisation ran");
    for (const Guid& iid : TConsoleEssai::Services())
      ARapport.Verifier(!TSingletonDictionnaireExtensions::Connait(iid), "a service left after the end");
  });
}

// ---- The console's executable, headless

// Whether another process holds the lock file (a missing file is not held).
bool VerrouTenu(const std::string& AFichier) {
  // A lock taken with flock belongs to the opened file description, so this separate opening
  // conflicts with the one held by the other process. LOCK_NB makes the call answer at once
  // instead of waiting for the lock to be freed.
  const int fd = open(AFichier.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool tenu = flock(fd, LOCK_EX | LOCK_NB) != 0;
  // When the probe did obtain the lock, closing the descriptor gives it back; keeping it open
  // would make the test itself the holder.
  close(fd);
  return tenu;
}

TEST_F(ConsoleSansFenetre, LaConsoleDemarreSansFenetreEtUneSecondeFinitAussitotEnReveillantLaPremiere) {
  const Ref<IInformationApplication> information = CreerInformationApplication();
  // Built from the same application information and the key LOCAL, so that it computes the lock
  // file name and activation message number that the launched console uses. The test reads these
  // values from it and leaves the taking of the instance to the program.
  const auto instances = Creer<TGestionInstancesApplication>(true, *information, false, 4, u"LOCAL");
  const std::string verrou = UTF8Encode(instances->FichierVerrou(instances->NomInstance(1)));

  const auto debut = std::chrono::steady_clock::now();
  test::ProcessusExterne premiere({test::ProgrammeConsole()});
  ASSERT_TRUE(premiere.Demarre());
  // Bounded: the single instance is taken just before the main window and the loop.
  bool tenu = false;
  // Tries every 2 ms for up to 20 seconds. The lock is the sign that the start has come far enough
  // for a second launch to find the instance taken.
  while (!tenu && std::chrono::steady_clock::now() - debut < std::chrono::seconds(20)) {
    tenu = VerrouTenu(verrou);
    if (!tenu) usleep(2000);
  }
  // On failure the program's first line of output is added, which may tell why it did not reach
  // the lock.
  ASSERT_TRUE(tenu) << premiere.LireLigne(100);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - debut);
  std::printf("[ temps    ] instance unique prise %lld ms après le lancement\n", static_cast<long long>(ms.count()));

  TBoucleMessages boucle;
  std::vector<uint32_t> recus;
  // The receiver has to exist and accept the message before the second console starts, or the
  // message sent by that console could be missed. The first message ends the loop.
  TRecepteurMessagesInterProcessus recepteur(boucle, [&](uint32_t AMessage, uint32_t) {
    recus.push_back(AMessage);
    boucle.Terminer();
  });
  recepteur.Autoriser(instances->GetMessageActivation());

  std::string sortie;
  // The second console must find the instance taken, end with code 0 and write nothing. Its
  // message is handled afterwards, when the loop below runs.
  EXPECT_EQ(test::Executer({test::ProgrammeConsole()}, &sortie), 0);
  EXPECT_EQ(sortie, "");
  boucle.AjouterMinuterie(10000, [&] { boucle.Terminer(); });  // in case nothing comes
  boucle.Executer();
  // Requires the activation message exactly once. If the timer ended the loop instead, the list is
  // empty and the comparison fails.
  EXPECT_EQ(recus, std::vector<uint32_t>{instances->GetMessageActivation()});

  // A stop order from the system ends the loop; the finalisation leaves nothing behind (the
  // program runs under LeakSanitizer, whose report would fail the exit code).
  EXPECT_EQ(premiere.Arreter(), 0);
  // Reads what the first console wrote, line by line, until an empty answer; each line found is
  // reported as a failure, because a clean run prints nothing.
  for (std::string ligne = premiere.LireLigne(200); !ligne.empty(); ligne = premiere.LireLigne(200))
    ADD_FAILURE() << ligne;
}

}  // namespace
}  // namespace orv
