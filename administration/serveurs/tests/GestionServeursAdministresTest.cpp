// The registry of the administered servers: its three sources (command line, saved remote list,
// machine-wide list), the reloading on signals, the compatible executable, the removals and their
// questions, the launch loop on the manual clock.
#include "administration/serveurs/GestionServeursAdministres.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "administration/entites/tests/EssaiEntites.h"
#include "administration/serveurs/Chaines_Serveurs.h"
#include "administration/serveurs/GestionSignalementServeursAdministrables.h"
#include "administration/serveurs/tests/EssaiGestionServeurs.h"
#include "comm/channels/AdresseSocket.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/object/ServicesApplication.h"
#include "foundation/serialisation/tests/ProgressionEssai.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "shell/traitements/ImplGestionTraitementDiffere.h"
#include "shell/traitements/tests/EssaiTraitements.h"
#include "system/threads/AttenteApplication.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"

namespace orv {
namespace {

using test::gMaintenantEssai;

// Common prefix of the registry's two signalling channels: the version test expects this text
// followed by \Declaration and by \Diffusion, so a change here carries over to those expectations.
constexpr StringView kNomBaseEssai = u"\\\\.\\pipe\\Kerbel\\ORVALIS\\ADMINSERVEUR\\FR\\2026.4.6";

// The wait service of the launch loop: each wait moves the manual clock to the end of its pause and
// then runs what the test set for that turn.
class TAttenteRegistreEssai : public TObjetInterfacable, public IAttente {
  ORV_CLASSE(TAttenteRegistreEssai, TObjetInterfacable, IAttente, IReveilThread)
public:
  TAttenteRegistreEssai() : TObjetInterfacable(true) {}
  // The duration argument is ignored: the condition alone ends the wait. It is tested before each
  // tick, so a pause of 200 ms moves the clock by exactly 200, and a condition already met costs
  // no time at all. The launch tests count on this when they compare the clock with the number of
  // waits.
  void Attendre(const Ref<IConditionFinDAttente>& ACondition, int64_t) override {
    // Counted before the callback runs, so SurAttente receives 1 for the first wait.
    ++FAttentes;
    // The bound lets a condition that does not depend on the manual clock, such as the end of a
    // thread, leave this loop after 10000 simulated ms and go on to the real-time loop below.
    for (int i = 0; i < 10000 && !ACondition->EstAtteinte(false, true); ++i) {
      ++gMaintenantEssai;
      if (ExecuterServicesInactifs) TServicesApplication::Invoquer(dsiIdle);
    }
    // A communication thread starts or stops in real time, and its notices are run by the idle
    // services, as the application's wait does: a loaded machine may not give it the turns above.
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The manual clock stands still here; only real time passes and the idle services run whatever
    // the flag says. After 20 s the wait returns even if the condition is not met, so a blocked
    // stop shows up in the expectations of the test and does not hang it.
    while (!ACondition->EstAtteinte(false, true) && std::chrono::steady_clock::now() < fin) {
      TServicesApplication::Invoquer(dsiIdle);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Runs once the pause is over and before the caller looks again, so what the callback writes
    // or changes is visible to the very next look of the launch loop.
    if (SurAttente) SurAttente(FAttentes);
  }
  bool EstEnAttente() override { return false; }
  Ref<IInterface> DebutAttente() override { return nullptr; }
  void FinAttente(const Ref<IInterface>&) override {}
  void Reveiller() override {}
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}

  int FAttentes = 0;
  // Receives the number of the wait that just ended. It stays set until the test clears it, and
  // would then also run for the waits of the registry's stop.
  std::function<void(int)> SurAttente;
  // As the application's wait, each turn then runs the idle services: a stopping channel service is
  // only inactive once the notices its thread left are executed.
  bool ExecuterServicesInactifs = false;
};

// Stands in for the patience window: it records the options and caption asked for and hands out a
// progress object that the test can inspect during and after the launch.
class TFabriqueProgressionRegistreEssai : public TObjetInterfacable, public IFabriqueProgression {
  ORV_CLASSE(TFabriqueProgressionRegistreEssai, TObjetInterfacable, IFabriqueProgression)
public:
  TFabriqueProgressionRegistreEssai() : TObjetInterfacable(true) {}
  Ref<IFabriqueProgressionAsync> GetFabriqueAsync() override { return nullptr; }
  Ref<IProgression> CreerProgression(TKBPatienceOptions AOptions, const String& ACaption) override {
    FOptions = AOptions;
    FCaption = ACaption;
    // The factory keeps its own reference, so FVisible can still be read after
    // LancerServeurCompatible has returned. A second creation replaces the first, so only the
    // latest progress is observable.
    FProgression = Creer<test::TProgressionEssai>();
    return Ref<IProgression>(FProgression.get());
  }
  TKBPatienceOptions FOptions;
  String FCaption;
  Ref<test::TProgressionEssai> FProgression;
};

// Records the requests made on system services without carrying any out, so a removal test can run
// on a machine that has no such service.
class TConfigurationServicesRegistreEssai : public TObjetInterfacable, public IConfigurationServicesWindows {
  ORV_CLASSE(TConfigurationServicesRegistreEssai, TObjetInterfacable, IConfigurationServicesWindows)
public:
  TConfigurationServicesRegistreEssai() : TObjetInterfacable(true) {}
  void GererServiceWindows(TypeGenreActionServiceWindows AAction, const String& AIdentifiant,
                           const Ref<IParametresServicesNT>&, bool, bool, const String&) override {
    // One entry per request, as the number of the action, a colon and the identifier. A deletion
    // for SERVICEB is therefore IntToStr of GASW_Suppression followed by ":SERVICEB". The other
    // arguments are not kept.
    FActions.push_back(IntToStr(static_cast<int>(AAction)) + u":" + AIdentifiant);
  }
  void AfficherGestionServiceWindows(const String&) override {}
  std::vector<String> FActions;
};

class TApplicationRegistreEssai : public TObjetInterfacable, public IApplicationConsoleAS {
  ORV_CLASSE(TApplicationRegistreEssai, TObjetInterfacable, IApplicationConsoleAS)
public:
  TApplicationRegistreEssai() : TObjetInterfacable(true) {}
  bool FenetrePrincipaleMinimisee() override { return false; }
  // Only counts the request: really ending the application would end the test program with it.
  void TerminerApplication() override { ++FTerminaisons; }
  int FTerminaisons = 0;
};

// Supplies no model document and ignores the written one, so what the saved list holds in these
// tests comes from the console.xcfg file that EcrireListeDistante writes.
class TModeleParametresRegistreEssai : public TObjetInterfacable, public IFournisseurModeleParametresApplicatif {
  ORV_CLASSE(TModeleParametresRegistreEssai, TObjetInterfacable, IFournisseurModeleParametresApplicatif)
public:
  TModeleParametresRegistreEssai() : TObjetInterfacable(true) {}
  Ref<IDOMDocument> GetDocumentModele() override { return nullptr; }
  void DocumentEcrit(const Ref<IDOMDocument>&) override {}
};

// Builds one server element of the saved list. The description is derived from the name, so "a"
// gives "d a", which the tests find again in Descriptif. The texts go into the XML without
// escaping, so they must hold no markup characters. The element carries no identifier: tests read
// it back from FListe.
std::string DistantEssai(const std::string& AHote, const std::string& APort, const std::string& ANom) {
  return "<SERVEUR><NOMDOMAINE>" + AHote + "</NOMDOMAINE><PORTTCP>" + APort + "</PORTTCP><NOM>" + ANom +
         "</NOM><DESCRIPTION>d " + ANom +
         "</DESCRIPTION><FAMILLEADRESSERETENUE>0</FAMILLEADRESSERETENUE><ADRESSERETENUE></ADRESSERETENUE></SERVEUR>";
}

// Fixture for the whole registry. A test writes the lists it needs, calls CreerRegistre, then
// usually DemarrerGestionServeurs, and observes the result through Cles, the lines of FAbonne, the
// messages and the recorded service actions. The members are declared so that what others refer to
// comes first, since C++ destroys them in reverse order.
class RegistreServeurs : public test::TBoucleTraitementsEssai {
protected:
  RegistreServeurs() {
    // The manual clock is a variable shared by the tests, so each fixture sets it again; tests
    // measure a difference from their own starting value.
    gMaintenantEssai = 100000;
    // Redirects the special folders into the temporary folder. It comes first because both the
    // machine list and the registry find their files through FDossiers.
    FDossiers = test::PreparerMachineRegistre(FDossier.Chemin(), FConsole);
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages)));
    // The dictionary is a process-wide singleton, so the three services registered here and below
    // have to be withdrawn in the destructor, or the next test would find objects of this one.
    TSingletonDictionnaireExtensions::AjouterExtensions({IConfigurationServicesWindows::IID},
                                                        Ref<IInterface>(FConfiguration->CommeIInterface()));
    TSingletonDictionnaireExtensions::AjouterExtensions({IApplicationConsoleAS::IID},
                                                        Ref<IInterface>(FApplication->CommeIInterface()));
    TSingletonDictionnaireExtensions::AjouterExtensions({IFabriqueProgression::IID},
                                                        Ref<IInterface>(FProgressions->CommeIInterface()));
    // An empty but existing file, whose path, given by Present(), is the executable the listed
    // servers declare.
    test::EcrireFichier(FDossier / "present", "");
    // Receives the address of FServices, not a copy: a test that changes a unit afterwards changes
    // what the entities see.
    FInstanciateur = Creer<test::TInstanciateurRegistreEssai>(Ref<IGestionTraitementDiffere>(FGestion), FConsole,
                                                              FAttenteReseau, test::HorlogeEssai, &FServices);
  }
  ~RegistreServeurs() override {
    // The registry is stopped while the services and the deferred treatments still exist, and
    // FGestion ends last. A test that has already stopped its registry comes through here again,
    // because FRegistre stays set, so ArreterGestionServeurs has to accept a second call.
    if (FRegistre) ArreterRegistre();
    FRegistre = nullptr;
    FListe = nullptr;
    RetirerPileGestionMessageSimple();
    TSingletonDictionnaireExtensions::SupprimerExtension(IConfigurationServicesWindows::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IApplicationConsoleAS::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueProgression::IID);
    FGestion->Terminer();
  }

  // The saved remote list over its section (AActive: its switch).
  void EcrireListeDistante(bool AActive, const std::string& AServeurs) {
    // The file is written before the persistence object is created over it. FListe then becomes a
    // new object, so a registry created earlier stays bound to the former list: call this before
    // CreerRegistre.
    test::EcrireFichier(FDossier / "console.xcfg",
                        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT><LISTESERVEURSADMINADISTANCE "
                                    "VERSION=\"1\"><ACTIVE>") +
                            (AActive ? "true" : "false") + "</ACTIVE><SERVEURS>" + AServeurs +
                            "</SERVEURS></LISTESERVEURSADMINADISTANCE></ROOT>");
    auto persistance = TPersistanceParametresApplicatif::Create(
        FDossier.Sous("console.xcfg"),
        Ref<IFournisseurModeleParametresApplicatif>(Creer<TModeleParametresRegistreEssai>()), u"2026.4.6");
    FListe = Creer<TListeServeursAdministresADistance>(true, Ref<IPersistanceParametresApplicatif>(persistance),
                                                       Ref<IGestionTraitementDiffere>(FGestion),
                                                       std::vector<uint16_t>{21200, 21201});
  }
  void EcrireListeMachine(const std::string& AServeurs, const std::string& AExecutables = "") {
    // Built only to ask for its file name, so the fixture writes exactly where the persistence
    // class looks for the list of this console.
    const TPersistanceInfosServeursAdministres liste(FConsole, *FDossiers, FConsole->GetCodeGenre());
    // The whole file is replaced. Servers and executables that the call does not repeat are gone
    // from the list at the next reading, which is how the tests make a server disappear.
    test::EcrireFichier(UTF8Encode(liste.GetNomFichier()), test::ListeServeursEssai(AServeurs, AExecutables));
  }
  // By default the registry is in local mode with a maximum of 0, which refuses any addition. It
  // is created but not started, so a test can look at it before DemarrerGestionServeurs. An
  // earlier registry should be stopped first, since FRegistre is overwritten.
  void CreerRegistre(const TypeInfosAdministrationADistance& ADistance = {}, int32_t AMaximum = 0,
                     const std::string& AExecutableConsole = "/opt/orvalis/console/orvalis-console") {
    // Without a saved list from the test, an inactive and empty one is used. A list written
    // earlier is kept from one registry to the next.
    if (!FListe) EcrireListeDistante(false, "");
    FRegistre = orv::Creer<TGestionServeursAdministres>(
        Ref<IInstanciateurGestionServeurAdministre>(FInstanciateur), kNomBaseEssai, AMaximum, u"Ajouter un serveur",
        RS_ConfirmationAjoutServeur, RS_ConfirmationSuppressionServeurSansSWin,
        RS_ConfirmationSuppressionServeurAvecSWin, ADistance, Ref<IListeServeursAdministresADistance>(FListe),
        Ref<IGestionTraitementDiffere>(FGestion), FConsole, Ref<IAttente>(FAttente), FDossiers,
        DescriptionApplicationConsole(*FConsole), (FDossier / "tubes").string(), test::HorlogeEssai,
        UTF8ToString(AExecutableConsole));
    // The same subscriber follows each registry the test creates, so its lines accumulate unless
    // the test clears them.
    FRegistre->GetInvocateurAbonnes()->Ajouter(Ref<IInterface>(FAbonne->CommeIInterface()), false);
  }
  void ArreterRegistre() {
    // Raised for the stop only. The waits of the launch loop run with the flag down and so end on
    // clock ticks alone, without the idle services changing the registry in between.
    FAttente->ExecuterServicesInactifs = true;
    FRegistre->ArreterGestionServeurs();
    FAttente->ExecuterServicesInactifs = false;
  }
  // Keeps the order of GetServeurs, so comparing the result checks the place of each server as
  // well as its presence.
  std::vector<String> Cles() {
    std::vector<String> cles;
    for (TGestionServeurAdministreSignale* serveur : FRegistre->GetServeurs()) cles.push_back(serveur->Identifiant());
    return cles;
  }
  // Texts of all the messages shown since the fixture was built, errors included, in order. They
  // are not reset between steps, so later steps look at the last one or at the total.
  std::vector<String> Questions() const {
    std::vector<String> textes;
    for (const test::TypeAppelMessageSimple& appel : FMessages->Appels()) textes.push_back(appel.Texte);
    return textes;
  }
  // Runs the deferred treatments until ExecuterTraitement returns true. The limit of 100 calls
  // keeps a treatment that prevents this from blocking the test.
  void Passes() {
    for (int i = 0; i < 100 && !FGestion->ExecuterTraitement(true); ++i) {
    }
  }
  std::string Present() const { return (FDossier / "present").string(); }

  test::DossierTemporaire FDossier;
  // Version 2026.4.6.0 and architecture 1 are the reference for the listed servers and
  // executables: the tests write these four numbers for what should be accepted and vary one of
  // them for what should not.
  Ref<IInformationApplication> FConsole{Creer<TInformationApplication>(
      true, u"ORVALIS", PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 4, 6, 0}, uint8_t{1}, FRANCE, uint8_t{0})};
  Ref<IDossierSpecial> FDossiers;
  // The network loop runs on the real monotonic clock, unlike the registry and its entities, which
  // are given the manual one.
  TBoucleMessages FBoucleReseau{&HorlogeMonotoneMs};
  Ref<IAttente> FAttenteReseau{Creer<TAttenteApplicationVcl>(true, FBoucleReseau).get()};
  Ref<TAttenteRegistreEssai> FAttente = Creer<TAttenteRegistreEssai>();
  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  // Answers yes by default. Answers given through Repondre are used up first: after a single mrNo,
  // the next question gets yes again.
  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrYes);
  Ref<TConfigurationServicesRegistreEssai> FConfiguration = Creer<TConfigurationServicesRegistreEssai>();
  Ref<TApplicationRegistreEssai> FApplication = Creer<TApplicationRegistreEssai>();
  Ref<TFabriqueProgressionRegistreEssai> FProgressions = Creer<TFabriqueProgressionRegistreEssai>();
  Ref<test::TAbonneRegistreEssai> FAbonne = Creer<test::TAbonneRegistreEssai>();
  // Declared before FInstanciateur, which holds its address, so that it is destroyed after it.
  TGestionnaireServicesFactice FServices;
  Ref<test::TInstanciateurRegistreEssai> FInstanciateur;
  Ref<TListeServeursAdministresADistance> FListe;
  Ref<TGestionServeursAdministres> FRegistre;
};

TEST_F(RegistreServeurs, TheCommandLineServerIsTheOnlyOneWhateverTheSavedListHolds) {
  // The list is active and holds two valid servers, so the single key "tcp" below shows that the
  // command line replaces the list and is not merged with it.
  EcrireListeDistante(true, DistantEssai("127.0.0.1", "21300", "a") + DistantEssai("127.0.0.1", "21301", "b"));
  CreerRegistre({true, u"127.0.0.1", 21302});
  EXPECT_EQ(FRegistre->GestionSignalement(), nullptr);
  FRegistre->DemarrerGestionServeurs(nullptr);
  EXPECT_EQ(Cles(), std::vector<String>{u"tcp"});
  EXPECT_EQ(FAbonne->FLignes, std::vector<std::string>{"+tcp"});
  TGestionServeurAdministreSignale* serveur = FRegistre->GetServeur(u"tcp");
  EXPECT_EQ(serveur->Adresse(), u"127.0.0.1");
  EXPECT_TRUE(serveur->DerniereErreur().empty());
  // The factories are recorded in creation order. The cast checks the kind of channel chosen for a
  // remote server, here a socket and not a named pipe.
  const auto* fabrique = dynamic_cast<TFabriqueConnecteursClientsSockets*>(FInstanciateur->FFabriques.at(0).get());
  ASSERT_NE(fabrique, nullptr);
  EXPECT_EQ(fabrique->Adresse().ss_family, kFamilleIPv4);
  EXPECT_EQ(PortIPv4(fabrique->Adresse()), 21302);
  EXPECT_EQ(UTF8Encode(AdresseSocketVersTexte(fabrique->Adresse())), "127.0.0.1:21302");
  EXPECT_EQ(FApplication->FTerminaisons, 0);
  EXPECT_FALSE(FRegistre->AjoutServeurPossible());
}

// An address that does not resolve: on the command line the message is shown and the console ends;
// in the saved list the entity is there, with the message as its last error and no address.
TEST_F(RegistreServeurs, AnUnresolvableAddressEndsTheConsoleOnTheCommandLineAndIsAnErrorInTheSavedList) {
  // The top-level domain "invalid" is reserved and does not resolve, so the failure does not
  // depend on the network of the machine.
  CreerRegistre({true, u"serveur.invalid", 21300});
  FRegistre->DemarrerGestionServeurs(nullptr);
  EXPECT_TRUE(Cles().empty());
  ASSERT_EQ(FMessages->Appels().size(), 1u);
  const String message = FMessages->Appels()[0].Texte;
  EXPECT_TRUE(message.starts_with(u"Échec de la résolution DNS du nom \"serveur.invalid\"")) << UTF8Encode(message);
  EXPECT_TRUE(FMessages->Appels()[0].Titre.empty());
  EXPECT_EQ(FApplication->FTerminaisons, 1);
  // The first registry is stopped before another takes its place. Only the subscriber's lines are
  // cleared; the messages and the terminations go on counting, which is why both are still
  // expected to be 1 at the end.
  ArreterRegistre();

  FAbonne->FLignes.clear();
  EcrireListeDistante(true, DistantEssai("serveur.invalid", "21300", "a") + DistantEssai("127.0.0.1", "21301", "b"));
  CreerRegistre();
  EXPECT_EQ(FRegistre->GestionSignalement(), nullptr);
  FRegistre->DemarrerGestionServeurs(nullptr);
  const std::vector<TypeServeurAdministreADistance> enregistres = FListe->GetServeurs();
  // Both servers must be there and in the order of the saved list: the failed resolution of the
  // first neither drops it nor stops the loading of the second.
  ASSERT_EQ(Cles(), (std::vector<String>{enregistres[0].Identifiant, enregistres[1].Identifiant}));
  TGestionServeurAdministreSignale* inconnu = FRegistre->GetServeur(enregistres[0].Identifiant);
  EXPECT_EQ(inconnu->DerniereErreur(), message);
  EXPECT_EQ(inconnu->Nom(), u"a");
  EXPECT_EQ(inconnu->Descriptif(), u"d a");
  EXPECT_EQ(inconnu->Adresse(), u"serveur.invalid");
  // The first entity built is that of the unresolvable host: its address is all zeros.
  const auto* fabrique = dynamic_cast<TFabriqueConnecteursClientsSockets*>(FInstanciateur->FFabriques.at(0).get());
  ASSERT_NE(fabrique, nullptr);
  const auto* octets = reinterpret_cast<const uint8_t*>(&fabrique->Adresse());
  // Counts the zero bytes over the whole structure, address family included, so a partly filled
  // address would also fail.
  EXPECT_EQ(std::count(octets, octets + sizeof(sockaddr_storage), 0),
            static_cast<std::ptrdiff_t>(sizeof(sockaddr_storage)));
  EXPECT_EQ(sizeof(sockaddr_storage), 128u);
  EXPECT_TRUE(FRegistre->GetServeur(enregistres[1].Identifiant)->DerniereErreur().empty());
  EXPECT_EQ(FMessages->Appels().size(), 1u);  // nothing more shown
  EXPECT_EQ(FApplication->FTerminaisons, 1);
  EXPECT_EQ(FAbonne->FLignes.size(), 2u);
  // Identifiers compare exactly.
  String autreCasse = enregistres[1].Identifiant;
  for (char16_t& c : autreCasse) c = static_cast<char16_t>(std::tolower(c));
  // An identifier without capital letters is unchanged by the conversion and does exist in the
  // registry, so the check only applies when the two texts differ.
  if (autreCasse != enregistres[1].Identifiant) EXPECT_FALSE(FRegistre->ExisteServeur(autreCasse));
}

// Follows an addition, a change and a removal made in the saved list. The addition reaches the
// registry through the deferred treatments and needs Passes; the change of name and the removal
// are visible as soon as the call returns.
TEST_F(RegistreServeurs, TheSavedListsChangesReachTheRegistry) {
  EcrireListeDistante(true, DistantEssai("127.0.0.1", "21300", "a"));
  CreerRegistre();
  FRegistre->DemarrerGestionServeurs(nullptr);
  const String a = FListe->GetServeurs()[0].Identifiant;

  TypeServeurAdministreADistance b;
  b.AdresseServeur = u"127.0.0.1";
  b.PortServeur = 21301;
  b.Nom = u"b";
  const String idB = FListe->AjouterServeur(b);
  EXPECT_FALSE(FRegistre->ExisteServeur(idB));  // added once the current input is over
  Passes();
  EXPECT_EQ(Cles(), (std::vector<String>{a, idB}));

  // A copy of the saved record: changing its name has no effect until ModifierServeur hands it
  // back under the same identifier.
  TypeServeurAdministreADistance renomme = FListe->GetServeur(a);
  renomme.Nom = u"a2";
  FListe->ModifierServeur(a, renomme);
  EXPECT_EQ(FRegistre->GetServeur(a)->Nom(), u"a2");

  // Remote removal: the remote question, then the entity leaves on the list's notice.
  FRegistre->SupprimerServeur(FRegistre->GetServeur(a), true);
  EXPECT_EQ(Questions(), std::vector<String>{String(RS_ConfirmationSuppressionAdministrationADistance)});
  EXPECT_EQ(Cles(), std::vector<String>{idB});
  EXPECT_EQ(FListe->GetServeurs().size(), 1u);
  EXPECT_EQ(FAbonne->FLignes.back(), "-" + UTF8Encode(a));
  // Refused: nothing changes.
  FMessages->Repondre({mrNo});
  // The answer is now no, so the server must remain both in the registry and in the saved list.
  FRegistre->SupprimerServeur(FRegistre->GetServeur(idB), true);
  EXPECT_EQ(Cles(), std::vector<String>{idB});
  EXPECT_EQ(FListe->GetServeurs().size(), 1u);
  // Removing a remote server concerns the saved list only; no system service may be touched for
  // it.
  EXPECT_TRUE(FConfiguration->FActions.empty());
}

// The machine list holds a server of the console's version and one of a later fourth number.
TEST_F(RegistreServeurs, OnlyServersOfTheConsolesVersionAreShownAndAnotherVersionLeaves) {
  // The two versions differ only in the fourth number, 0 against 1, which is enough to keep
  // SERVICEB out: the comparison covers all four numbers.
  EcrireListeMachine(test::ServeurListeEssai("SERVICEA", Present(), "2026.4.6.0") +
                     test::ServeurListeEssai("SERVICEB", Present(), "2026.4.6.1"));
  CreerRegistre();
  // With neither a command-line address nor an active saved list, the registry works locally and
  // its signalling exists from creation, before the start.
  ASSERT_NE(FRegistre->GestionSignalement(), nullptr);
  EXPECT_EQ(FRegistre->GestionSignalement()->NomCanalDeclaration(), String(kNomBaseEssai) + u"\\Declaration");
  EXPECT_EQ(FRegistre->GestionSignalement()->NomCanalDiffusion(), String(kNomBaseEssai) + u"\\Diffusion");
  FRegistre->DemarrerGestionServeurs(nullptr);
  EXPECT_EQ(Cles(), std::vector<String>{u"SERVICEA"});
  EXPECT_TRUE(FAbonne->FLignes.empty());  // silent at start
  TGestionServeurAdministreSignale* a = FRegistre->GetServeur(u"SERVICEA");
  EXPECT_EQ(a->Nom(), u"Nom SERVICEA");
  EXPECT_EQ(a->Descriptif(), u"Descriptif SERVICEA");
  EXPECT_EQ(a->CheminCompletExe(), UTF8ToString(Present()));
  EXPECT_EQ(a->IdentifiantServiceWindows(), u"SERVICEA");
  EXPECT_EQ(a->IdentifiantServeur(), u"{G-SERVICEA}");
  EXPECT_EQ(a->InformationApplication()->GetVersion(), (TypeVersion{2026, 4, 6, 0}));
  EXPECT_EQ(a->InformationApplication()->GetArchitecture(), 1);
  const auto* fabrique = dynamic_cast<TFabriqueConnecteursClientsTubesNommes*>(FInstanciateur->FFabriques.at(0).get());
  ASSERT_NE(fabrique, nullptr);
  EXPECT_EQ(fabrique->NomTube(), u"tube-SERVICEA");

  // A new signal with a new name: the entity keeps its place, its own subscribers hear of it.
  EcrireListeMachine(test::ServeurListeEssai("SERVICEA", Present(), "2026.4.6.0", "", "tube-SERVICEA") +
                     test::ServeurListeEssai("SERVICEC", Present(), "2026.4.6.0"));
  // Called directly in place of a received signal. The registry compares the new list with its
  // entities: SERVICEA is known and stays, SERVICEC is new and is announced, and SERVICEB, which
  // was not shown, leaves without a line.
  FRegistre->ChargerServeursSignales(false);
  EXPECT_EQ(Cles(), (std::vector<String>{u"SERVICEA", u"SERVICEC"}));
  EXPECT_EQ(FAbonne->FLignes, std::vector<std::string>{"+SERVICEC"});
  // The same object, not an equal one: callers hold plain pointers to the entities, so a reload
  // has to update a known server in place.
  EXPECT_EQ(FRegistre->GetServeur(u"SERVICEA"), a);

  // The same server now of another version: told, then gone.
  EcrireListeMachine(test::ServeurListeEssai("SERVICEA", Present(), "2026.4.7.0") +
                     test::ServeurListeEssai("SERVICEC", Present(), "2026.4.6.0"));
  // SERVICEA is still in the list, but as 2026.4.7.0. It is removed like a server that left the
  // list, and the pointer taken above must not be used after this call.
  FRegistre->ChargerServeursSignales(false);
  EXPECT_EQ(Cles(), std::vector<String>{u"SERVICEC"});
  EXPECT_EQ(FAbonne->FLignes, (std::vector<std::string>{"+SERVICEC", "-SERVICEA"}));
  // A key without an entity, whether removed or unknown from the start, gives this state and is
  // not an error.
  EXPECT_EQ(FRegistre->GetEtatServeur(u"SERVICEA"), ESA_EteintSansService);
  EXPECT_EQ(FRegistre->GetEtatServeur(u"inconnu"), ESA_EteintSansService);
}

TEST_F(RegistreServeurs, RemovingALocalServerAsksTheQuestionOfItsSystemService) {
  EcrireListeMachine(test::ServeurListeEssai("SERVICEA", Present(), "2026.4.6.0") +
                     test::ServeurListeEssai("SERVICEB", Present(), "2026.4.6.0"));
  CreerRegistre();
  FRegistre->DemarrerGestionServeurs(nullptr);
  // Not installed: the question without service, no deletion asked.
  FRegistre->SupprimerServeur(FRegistre->GetServeur(u"SERVICEA"), true);
  // FServices holds no unit for SERVICEA at this point, which is what selects the question without
  // service.
  EXPECT_EQ(Questions(), std::vector<String>{String(RS_ConfirmationSuppressionServeurSansSWin)});
  EXPECT_TRUE(FConfiguration->FActions.empty());
  EXPECT_EQ(Cles(), std::vector<String>{u"SERVICEB"});
  EXPECT_EQ(FAbonne->FLignes, std::vector<std::string>{"-SERVICEA"});

  // Installed: the other question; refused, nothing changes; accepted, one deletion.
  FServices.Unite(u"SERVICEB").Proprietes.ActiveState = u"inactive";
  FMessages->Repondre({mrNo});
  FRegistre->SupprimerServeur(FRegistre->GetServeur(u"SERVICEB"), true);
  EXPECT_EQ(Questions().back(), String(RS_ConfirmationSuppressionServeurAvecSWin));
  EXPECT_EQ(Cles(), std::vector<String>{u"SERVICEB"});
  FRegistre->SupprimerServeur(FRegistre->GetServeur(u"SERVICEB"), true);
  // One entry in all: the refused attempt just before must not have recorded a deletion.
  EXPECT_EQ(FConfiguration->FActions, std::vector<String>{IntToStr(static_cast<int>(GASW_Suppression)) + u":SERVICEB"});
  EXPECT_TRUE(Cles().empty());
  // Both left the machine list for good.
  FRegistre->ChargerServeursSignales(false);
  EXPECT_TRUE(Cles().empty());
  // One question for SERVICEA and two for SERVICEB, the refused one and the accepted one.
  EXPECT_EQ(FMessages->Appels().size(), 3u);
}

TEST_F(RegistreServeurs, TheQueuedRemovalDoesNothingOnceTheEntityWent) {
  EcrireListeMachine(test::ServeurListeEssai("SERVICEA", Present(), "2026.4.6.0"));
  CreerRegistre();
  FRegistre->DemarrerGestionServeurs(nullptr);
  // Queued with confirmation while the entity exists, then overtaken by the direct removal below.
  // When Passes runs it, the pointer it was given refers to a destroyed entity, so the treatment
  // has to find out that the server went before using it.
  FGestion->Ajouter(
      Ref<ITraitementDiffere>(orv::Creer<TTraitementDiffereSupprimerServeur>(
                                  Ref<IGestionServeursAdministres>(FRegistre), FRegistre->GetServeur(u"SERVICEA"), true)
                                  .get()),
      true);
  FRegistre->SupprimerServeur(FRegistre->GetServeur(u"SERVICEA"), false);
  Passes();
  // No message, because the direct removal was asked without confirmation and the queued one gave
  // up before its question.
  EXPECT_TRUE(FMessages->Appels().empty());
  EXPECT_EQ(FAbonne->FLignes, std::vector<std::string>{"-SERVICEA"});
}

TEST_F(RegistreServeurs, TheCompatibleExecutableSharesTheLongestFolderWithTheConsole) {
  const std::filesystem::path racine = FDossier / "opt";
  // Creates a small script and sets its rights explicitly. With false the owner can only read it,
  // which gives a file that exists but cannot be run.
  auto executable = [&](const std::string& AChemin, bool AExecutable = true) {
    const std::filesystem::path chemin = racine / AChemin;
    test::EcrireFichier(chemin, "#!/bin/sh\n");
    std::filesystem::permissions(chemin,
                                 AExecutable ? std::filesystem::perms::owner_all : std::filesystem::perms::owner_read);
    return chemin.string();
  };
  // Only the path matters: no file is created for the console, since the search compares folders.
  const std::string console = (racine / "a/b/console/orvalis-console").string();
  const std::string ab = executable("a/b/serveur");
  const std::string a = executable("a/serveur");
  const std::string ax = executable("a/x/serveur");
  const std::string ay = executable("a/y/serveur");
  const std::string nonExecutable = executable("a/b/console/serveur", false);
  struct Cas {
    const char* Nom;
    std::string Executables;
    std::string Console;
    std::string Attendu;
  };
  // From a/b/console, the file in a/b shares two folders below the root of the test and the one in
  // a shares one, so a/b wins in either order. Those in a/x and a/y share only a, and the first
  // listed, a/y, is kept. In the fourth case the file beside the console would be the closest, but
  // it cannot run, so the choice falls back to a.
  const Cas cas[] = {
      {"deeper first", test::ExecutableListeEssai(ab, "2026.4.6.0") + test::ExecutableListeEssai(a, "2026.4.6.0"),
       console, ab},
      {"deeper last", test::ExecutableListeEssai(a, "2026.4.6.0") + test::ExecutableListeEssai(ab, "2026.4.6.0"),
       console, ab},
      {"equal folders keep the earlier",
       test::ExecutableListeEssai(ay, "2026.4.6.0") + test::ExecutableListeEssai(ax, "2026.4.6.0"), console, ay},
      {"another version, platform or a file that does not run",
       test::ExecutableListeEssai(ab, "2026.4.6.1") + test::ExecutableListeEssai(ab, "2026.4.6.0", "win32") +
           test::ExecutableListeEssai(nonExecutable, "2026.4.6.0") + test::ExecutableListeEssai(a, "2026.4.6.0"),
       console, a},
      {"only the root in common", test::ExecutableListeEssai(ab, "2026.4.6.0"), "/srv/orvalis/console/orvalis-console",
       ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    EcrireListeMachine("", c.Executables);
    // The registry is not started: the search reads the machine list itself and needs no entity.
    CreerRegistre({}, 0, c.Console);
    EXPECT_EQ(UTF8Encode(FRegistre->ChercherExecutableCompatible()), c.Attendu);
    ArreterRegistre();
  }

  // None: the launch shows the error after the question, and nothing else happens.
  CreerRegistre({}, 0, "/srv/orvalis/console/orvalis-console");
  FMessages->Repondre({mrYes});
  FRegistre->LancerServeurCompatible(u"");
  EXPECT_EQ(Questions(), (std::vector<String>{String(RS_ConfirmationAjoutServeur),
                                              u"Impossible de trouver un exécutable compatible.\r\nVeuillez "
                                              u"réinstaller l'applicatif"}));
  // No temporary entity was built and no wait took place: the search for the executable comes
  // before both.
  EXPECT_EQ(FInstanciateur->FIdentifiantsServeur.size(), 0u);
  EXPECT_EQ(FAttente->FAttentes, 0);
}

class RegistreLancement : public RegistreServeurs {
protected:
  // Runs after the constructor of the base fixture, so the folders and the console are ready. The
  // single executable lies in opt/a and the console in opt/a/console, so the search succeeds and
  // the tests reach the wait loop.
  void SetUp() override {
    const std::filesystem::path chemin = FDossier / "opt/a/serveur";
    test::EcrireFichier(chemin, "#!/bin/sh\n");
    std::filesystem::permissions(chemin, std::filesystem::perms::owner_all);
    FExecutable = chemin.string();
    EcrireListeMachine("", test::ExecutableListeEssai(FExecutable, "2026.4.6.0"));
    CreerRegistre({}, 0, (FDossier / "opt/a/console/orvalis-console").string());
  }
  std::string FExecutable;
};

// Given both to the launch and to the list entry of the new server: this shared identifier links
// the server that signals itself to the one that was launched.
constexpr char kGuidLance[] = "{7C1E9A52-3B4D-4E6F-8A9B-0C1D2E3F4A5B}";

// The new server signals after 1 s but stays off one more second: the labels form opens at the
// first look that finds it on.
TEST_F(RegistreLancement, TheLabelsFormOpensOnceTheNewServerIsRegisteredAndOn) {
  const uint64_t debut = gMaintenantEssai;
  // Each wait lasts 200 ms, so the fifth ends at 1000 ms, when the server enters the list, and the
  // tenth at 2000 ms, when its state becomes ESA_Arrete. The progress must be visible during all
  // of them.
  FAttente->SurAttente = [&](int AAttente) {
    EXPECT_TRUE(FProgressions->FProgression && FProgressions->FProgression->FVisible) << AAttente;
    if (AAttente == 5) {
      EcrireListeMachine(test::ServeurListeEssai("NOUVEAU", Present(), "2026.4.6.0", kGuidLance),
                         test::ExecutableListeEssai(FExecutable, "2026.4.6.0"));
      FRegistre->ChargerServeursSignales(false);
    }
    if (AAttente == 10)
      dynamic_cast<test::TServeurRegistreEssai*>(FRegistre->GetServeur(u"NOUVEAU"))->FEtatEssai = ESA_Arrete;
  };
  FRegistre->LancerServeurCompatible(UTF8ToString(kGuidLance));
  // Cleared before the fixture stops the registry: a wait of that stop would otherwise run the
  // callback and expect a progress that is hidden by then.
  FAttente->SurAttente = nullptr;
  // The look that follows the tenth wait finds the server on and ends the loop, so there is no
  // eleventh wait.
  EXPECT_EQ(FAttente->FAttentes, 10);
  EXPECT_EQ(gMaintenantEssai - debut, 2000u);
  EXPECT_FALSE(FProgressions->FProgression->FVisible);
  EXPECT_EQ(FProgressions->FCaption, u"Veuillez patienter pendant le démarrage de l'application");
  EXPECT_EQ(FProgressions->FOptions, TKBPatienceOptions{KBPOInfinie});
  auto* nouveau = dynamic_cast<test::TServeurRegistreEssai*>(FRegistre->GetServeur(u"NOUVEAU"));
  EXPECT_EQ(nouveau->FSaisiesLibelles, 1);
  // The temporary entity: a local channel without name, the GUID, the executable found, installed.
  ASSERT_EQ(FInstanciateur->FIdentifiantsServeur.size(), 2u);
  // Index 0 is the temporary entity that starts the server, index 1 the one created when NOUVEAU
  // appeared in the list. Only the second remains in the registry.
  EXPECT_EQ(FInstanciateur->FIdentifiantsServeur[0], UTF8ToString(kGuidLance));
  const auto* tube = dynamic_cast<TFabriqueConnecteursClientsTubesNommes*>(FInstanciateur->FFabriques[0].get());
  ASSERT_NE(tube, nullptr);
  EXPECT_TRUE(tube->NomTube().empty());
  EXPECT_EQ(Cles(), std::vector<String>{u"NOUVEAU"});
}

TEST_F(RegistreLancement, WithoutTheNewServerTheLoopGivesUpAt15000MsWithoutForm) {
  const uint64_t debut = gMaintenantEssai;
  std::vector<test::TServeurRegistreEssai*> creees;
  FInstanciateur->SurCreation = [&](test::TServeurRegistreEssai& AEntite) { creees.push_back(&AEntite); };
  FRegistre->LancerServeurCompatible(u"");
  // 75 waits of 200 ms reach exactly 15000 ms and the loop still goes on; the 76th brings it to
  // 15200, past the limit, and it gives up.
  EXPECT_EQ(FAttente->FAttentes, 76);
  EXPECT_EQ(gMaintenantEssai - debut, 15200u);
  EXPECT_FALSE(FProgressions->FProgression->FVisible);
  EXPECT_TRUE(Cles().empty());
  // A new GUID was drawn for the temporary entity, which installed its service and went.
  ASSERT_EQ(FInstanciateur->FIdentifiantsServeur.size(), 1u);
  Guid guid;
  EXPECT_TRUE(Guid::TryParse(FInstanciateur->FIdentifiantsServeur[0], guid));
  EXPECT_FALSE(guid.IsNull());
  // Only the number of creations is used: the temporary entity is already destroyed, so the stored
  // pointer must not be followed.
  ASSERT_EQ(creees.size(), 1u);

  // Refused question: nothing at all.
  FMessages->Repondre({mrNo});
  FRegistre->LancerServeurCompatible(u"");
  // Still the one identifier of the first launch: the refusal comes before any entity is built.
  EXPECT_EQ(FInstanciateur->FIdentifiantsServeur.size(), 1u);
}

TEST_F(RegistreServeurs, AServerMayBeAddedOnlyInLocalModeBelowTheMaximum) {
  EcrireListeMachine(test::ServeurListeEssai("SERVICEA", Present(), "2026.4.6.0"));
  struct Cas {
    const char* Nom;
    TypeInfosAdministrationADistance Distance;
    bool ListeActive;
    int32_t Maximum;
    bool Attendu;
  };
  // One server is shown in local mode, so a maximum of 2 leaves room and a maximum of 1 does not.
  // In the two remote cases the maximum of 5 is far from reached, so the refusal comes from the
  // mode alone.
  const Cas cas[] = {
      {"maximum 0", {}, false, 0, false},
      {"below the maximum", {}, false, 2, true},
      {"at the maximum", {}, false, 1, false},
      {"saved list active", {}, true, 5, false},
      {"command line", {true, u"127.0.0.1", 21300}, false, 5, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Written again for each case, because CreerRegistre would otherwise keep the list of the
    // previous one.
    EcrireListeDistante(c.ListeActive, "");
    CreerRegistre(c.Distance, c.Maximum);
    FRegistre->DemarrerGestionServeurs(nullptr);
    EXPECT_EQ(FRegistre->AjoutServeurPossible(), c.Attendu);
    ArreterRegistre();
  }
}

// The stop frees everything without telling, leaves the saved list and stops the start signals.
TEST_F(RegistreServeurs, TheStopFreesTheEntitiesSilentlyAndLeavesTheSavedList) {
  // The test entity writes its destruction here, so the text is declared before the entity and has
  // to outlive it.
  std::string journal;
  EcrireListeMachine(test::ServeurListeEssai("SERVICEA", Present(), "2026.4.6.0"));
  CreerRegistre();
  // Ownership passes to the registry, which from then on lends the entity through
  // GetEntiteInstanciateurServeurs.
  FRegistre->DemarrerGestionServeurs(std::make_unique<test::TEntiteEssai>(FGestion, journal));
  EXPECT_NE(FRegistre->GetEntiteInstanciateurServeurs(), nullptr);
  // Taken while the registry is subscribed, so that the stop must lower the number by exactly one.
  // The subscription exists even though this list is inactive.
  const int abonnesListe = FListe->GetInvocateurAbonnes()->NombreAbonnes();
  ArreterRegistre();
  EXPECT_EQ(journal.find("~entite;") != std::string::npos, true);
  EXPECT_EQ(FRegistre->GetEntiteInstanciateurServeurs(), nullptr);
  EXPECT_TRUE(Cles().empty());
  EXPECT_TRUE(FAbonne->FLignes.empty());
  EXPECT_EQ(FListe->GetInvocateurAbonnes()->NombreAbonnes(), abonnesListe - 1);
  EXPECT_EQ(FRegistre->GestionSignalement(), nullptr);
  // A signal after the stop changes nothing.
  FRegistre->ChargerServeursSignales(false);
  // The machine list still holds SERVICEA, so a registry that went on reading it would show the
  // server again here.
  EXPECT_TRUE(Cles().empty());
}

}  // namespace
}  // namespace orv
