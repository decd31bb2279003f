// The users-base extension against the fake data server process over TCP: the console logs in as
// a09 does, then the extension loads the server's users base (a generated stream of 100 users),
// opens the anonymous administrator's session on a server without users base, waits for the
// server's base to be ready, and unloads the base after a logout.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "administration/entites/tests/EssaiEntites.h"
#include "administration/extensions/GestionASBaseUTI.h"
#include "administration/extensions/GestionServeurAdministreSignaleOV.h"
#include "administration/serveurs/tests/EssaiVerrouConsole.h"
#include "comm/channels/AdresseSocket.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/object/InterfaceExtensible.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/rtl/Json.h"
#include "platform/win/GestionnaireServices.h"
#include "system/environnement/InformationApplication.h"
#include "system/threads/AttenteApplication.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/TournerBoucle.h"
#include "users/connexion/InstanciateurBaseUTIOVClient.h"
#include "users/gestion/GestionBaseUtilisateurs.h"
#include "users/schema/TableUTI_Utilisateur.h"
#include "users/stockage/tests/essai/InstanciateurBaseUTIEssai.h"
#include "users/stockage/tests/essai/NetBaseUTIEssai.h"

namespace orv {
namespace {

// The console lock: unlocks the entity it is asked to.
class TVerrouBaseUTIEssai : public test::TVerrouConsoleEssai {
  ORV_CLASSE(TVerrouBaseUTIEssai, test::TVerrouConsoleEssai)
public:
  // Only the release is acted on: a call with true changes nothing. The release reaches the entity
  // recorded by VerrouillerEntite, and only if that entity is still locked, so a repeated release
  // has no effect.
  void SetVerrouille(bool AVerrouille) override {
    if (!AVerrouille && FEntite && FEntite->EstVerrouille()) FEntite->SetVerrouille(false);
  }
  // Records the entity whichever way the lock goes, because SetVerrouille gets no entity argument
  // and would otherwise not know which one to release.
  void VerrouillerEntite(TEntiteAdministrable* AEntite, bool AVerrouille) override {
    FEntite = AEntite;
    AEntite->SetVerrouille(AVerrouille);
  }

  // Not owned, and null until the first VerrouillerEntite call, which is why SetVerrouille tests
  // it. The entity must still exist when the console lock is released.
  TEntiteAdministrable* FEntite = nullptr;
};

// The login dialog: Jean.Dupont with his password, once.
class TDialogueBaseUTIEssai : public TObjetInterfacable, public IDialogueLoginAS {
  ORV_CLASSE(TDialogueBaseUTIEssai, TObjetInterfacable, IDialogueLoginAS)
public:
  TDialogueBaseUTIEssai() : TObjetInterfacable(true) {}
  // Keeps no count: each call fills both outputs and accepts. The login has to match the account
  // that Fichiers writes for the peer, whose ident 1001 the tests then expect in the session.
  bool DemanderLoginEtMotDePasse(StringView, StringView, StringView, String& ALogin, String& AMotDePasse) override {
    ALogin = u"Jean.Dupont";
    AMotDePasse = u"Secret!42";
    return true;
  }
};

// A view of the entity that counts the complete refreshes it is given.
class TVueCompteeBaseUTI : public TObjetInterfacable, public IActualisable {
  ORV_CLASSE(TVueCompteeBaseUTI, TObjetInterfacable, IActualisable)
public:
  TVueCompteeBaseUTI() : TObjetInterfacable(true) {}
  void Actualiser() override { ++FActualisations; }
  int FActualisations = 0;
};

class TServeurBaseUTIEssai : public TGestionServeurAdministreSignaleOV {
  ORV_CLASSE(TServeurBaseUTIEssai, TGestionServeurAdministreSignaleOV)
public:
  using TGestionServeurAdministreSignaleOV::TGestionServeurAdministreSignaleOV;
  std::unique_ptr<TCollectionAffichage> CreerCollectionAffichage() override {
    return std::make_unique<TCollectionAffichage>(nullptr);
  }
  // Derived from the on/off state alone, so no probe of the machine decides whether the entity can
  // be reached.
  bool EstAccessible() override { return !EstEteint(); }
  String GetLibelleActionServiceWindows(uint8_t) override { return u""; }
  Ref<IParametresServicesNT> GetParametresServiceWindows() override { return nullptr; }
};

// The console's client instanciator over the tests' cipher and formats (the generated stream's).
class TInstanciateurBaseUTIEssaiAS : public TInstanciateurBaseUTIOVClient {
  ORV_CLASSE(TInstanciateurBaseUTIEssaiAS, TInstanciateurBaseUTIOVClient)
public:
  using TInstanciateurBaseUTIOVClient::TInstanciateurBaseUTIOVClient;
  // Gives the formats the generated stream is written with. The matching cipher is the callback
  // passed to the constructor in Demarrer; both must agree with the stream for the base to be
  // read.
  Ref<IListeNetFormatterClass> GetListeNetFormatterClass() override { return test::ListeFormatsUTIEssai(); }
};

Ref<IInformationApplication> InformationConsole() {
  return Creer<TInformationApplication>(true, u"ORVALIS", PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 1, 0, 5},
                                        1, FRANCE, 0);
}

// Each test calls Demarrer first, since FPair, FServeur and FExtension are empty before it. The
// entity queues its treatments in FGestion and nothing runs them in the background: a test has to
// drain the queue before it looks at their effect. Members are destroyed in reverse order, so the
// temporary folder goes last, after the peer that was started on its files.
class GestionASBaseUTI : public test::TBoucleTraitementsEssai {
protected:
  // FMessages and FDialogue are already built when this body runs, so they can be registered here.
  // Both registrations reach beyond the fixture object, hence their removal in the destructor.
  GestionASBaseUTI() {
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages)));
    TSingletonDictionnaireExtensions::AjouterExtensions({IDialogueLoginAS::IID},
                                                        Ref<IInterface>(FDialogue->CommeIInterface()));
  }
  ~GestionASBaseUTI() override {
    // The entity goes first, while the loop, the queue and the registered dialog still exist. A
    // test may have released it already, in which case this is a second call on the same pointer.
    LibererEntite(FServeur);
    // The tasks still posted hold the wait, which leaves the loop when it goes: run them first.
    test::TournerBoucleJusqua(
        FBoucleReseau, [] { return false; }, 50);
    // The queue is ended only after the entity is gone and the posted tasks have run.
    FGestion->Terminer();
    TSingletonDictionnaireExtensions::SupprimerExtension(IDialogueLoginAS::IID);
    RetirerPileGestionMessageSimple();
  }

  // The generated stream of 100 users and its manifest, and the account file of the peer.
  void Fichiers() {
    // The ASSERT_ macros return from the function they stand in, so this helper and Demarrer have
    // to return void.
    ASSERT_TRUE(test::CommandeDisponible("/usr/bin/python3"));
    // One run writes both the stream served by the peer and the manifest that tells the tests what
    // the stream holds, so expected values follow the generator instead of being copied here.
    ASSERT_EQ(test::Executer({"/usr/bin/python3",
                              test::CheminDonneesEssai("/../users/stockage/tests/fixtures/generer_stockage_uti.py"),
                              "flux", (FDossier.Chemin() / "utilisateurs.bin").string(),
                              (FDossier.Chemin() / "manifeste.json").string()}),
              0);
    FManifeste = ParserJSON(FDossier.Lire("manifeste.json"));
    ASSERT_TRUE(FManifeste);
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // account file is complete before Demarrer starts the peer.
    std::ofstream(FDossier.Chemin() / "comptes.json")
        << "{\"comptes\": [{\"login\": \"Jean.Dupont\", \"alea\": \"{5B1C2D3E-4F50-4617-8A9B-0C1D2E3F4A5B}\", "
           "\"empreinte_mot_de_passe\": \"85FCD6FFD029A2B57D8B5F2951373E86012A715A3D3902B4EFDD58FA2386601E\", "
           "\"comparaison_login\": 20, \"comparaison_mot_de_passe\": 0, \"ident\": 1001, "
           "\"secret\": \"A1BA13C7DCAF8846544503BE9A28BE30\"}]}";
  }

  // Starts the peer with the roles ARoles (and AAutres), the entity connected to it (locked by the
  // connection) and its users-base extension.
  void Demarrer(uint32_t ARoles, std::vector<std::string> AAutres = {}) {
    // The files must exist first, as the peer's command line names them.
    Fichiers();
    const int port = test::PortTcpLibre();
    ASSERT_GT(port, 0);
    // The roles travel as a decimal number. The tests pass 264, which is 256 + 8, for a server
    // with a users base and 256 alone for one without, so the bit of value 8 makes the difference.
    std::vector<std::string> arguments{test::ProgrammeFauxServeurDonnees(),
                                       "--base",
                                       FDossier.Chemin().string(),
                                       "--roles",
                                       std::to_string(ARoles),
                                       "--administration",
                                       "1",
                                       "--port-socket",
                                       std::to_string(port),
                                       "--version",
                                       "2026.1.3.7",
                                       "--roles-console",
                                       std::to_string(kRolesConsoleVersServeur),
                                       "--comptes",
                                       (FDossier.Chemin() / "comptes.json").string(),
                                       "--base-utilisateurs",
                                       (FDossier.Chemin() / "utilisateurs.bin").string()};
    // Test-specific options come last, for example "--base-prete" followed by "2,0".
    arguments.insert(arguments.end(), AAutres.begin(), AAutres.end());
    FPair = std::make_unique<test::ProcessusExterne>(arguments);
    // Reading the ready line here also removes it from the peer's output, so LignesPair later
    // starts with what follows it.
    ASSERT_TRUE(FPair->Demarre() && FPair->LireLigne(20000) == "pret");
    ASSERT_TRUE(test::AttendrePortTcp(port, FPair.get()));
    const Ref<IInformationApplication> console = InformationConsole();
    // The event hub, wait, lock, queue and services passed here are fixture members declared
    // before FServeur, so they outlive the entity. The lambda builds the client instanciator with
    // the tests' cipher, and the connector factory targets the port the peer was just given.
    FServeur = CreerPossede<TServeurBaseUTIEssai>(
        *FEvenements,
        [](const TypeExtensionsBaseAvecSession& AExtensions, const Ref<IFournisseurInterlocuteur>& AFournisseur) {
          return Ref<IInstanciateurBase>(Creer<TInstanciateurBaseUTIEssaiAS>(
                                             true, AExtensions, uint8_t{2}, uint8_t{2}, AFournisseur, 1024,
                                             [](TBaseXi& ABaseXi, TNetBase&) { test::ChiffrerUnitesUTIEssai(ABaseXi); })
                                             .get());
        },
        SourceTickCount(&HorlogeMonotoneMs),
        Ref<IFabriqueConnecteursServicesCommunication>(
            Creer<TFabriqueConnecteursClientsSockets>(
                AdresseSocketDeTexte(kFamilleIPv4, u"127.0.0.1:" + IntToStr(static_cast<int64_t>(port))))
                .get()),
        0, u"{9C8B3D21-4E5F-4A61-8B7C-8D9E0F1A2B3C}", Ref<IVerrouillageAdministrationAuthentification>(FVerrou),
        Ref<IGestionTraitementDiffere>(FGestion.get()), console, Ref<IClientSvcMaj>(), false, u"IconeServeur",
        u"IconeServeur64", GAI_ServeurDonnees, FAttente, DescriptionApplicationConsole(*console),
        SourceTickCount(test::HorlogeEssai), static_cast<IGestionnaireServices*>(&FServices));
    FServeur->SetAdresse(u"127.0.0.1");
    // Points into the entity: it dangles once FServeur is released, so no test may use it after
    // LibererEntite.
    FExtension = &FServeur->GestionASBaseUTI();
    // The connection progresses only while the network loop turns, so the loop is run until the
    // server's interlocutor appears, for 20 seconds at most.
    ASSERT_TRUE(test::TournerBoucleJusqua(
        FBoucleReseau, [&] { return FServeur->InterlocuteurServeur() != nullptr; }, 20000));
    ASSERT_TRUE(FServeur->EstVerrouille());
    // Drains what the connection queued, so that a test sees only the treatments of its own steps.
    ExecuterTraitements();
  }

  // Runs the queued treatments until none is left (bounded).
  void ExecuterTraitements() {
    // A treatment that waits stays in the queue, so without the limit of 200 passes this loop
    // could spin forever. Reaching the limit is not reported: a caller that needs an empty queue
    // has to check it.
    for (int i = 0; i < 200 && FGestion->ExisteTraitementsEnAttente(); ++i) FGestion->ExecuterTraitement(true);
  }

  // The peer's lines that start with APrefixe among those it prints within ADelaiMs.
  std::vector<std::string> LignesPair(const std::string& APrefixe, int ADelaiMs = 300) {
    std::vector<std::string> lignes;
    // The delay applies to each line, not to the whole call, and the first empty result ends the
    // reading. Lines with another prefix are consumed and lost, so the order of calls matters: a
    // test cannot look for an earlier line after reading past it.
    for (std::string ligne; !(ligne = FPair->LireLigne(ADelaiMs)).empty();)
      if (ligne.rfind(APrefixe, 0) == 0) lignes.push_back(ligne);
    return lignes;
  }

  // Returns 0 when no session is open, which differs from both idents the tests expect.
  uint32_t IdentSessionCourante() {
    const Ref<ISessionUtilisateur> session =
        FServeur->GestionSessions()->GetAccesseurSessionCourante()->GetSessionCourante();
    return session ? session->GetProfil().IdentUtilisateur : 0;
  }

  test::DossierTemporaire FDossier;
  std::unique_ptr<TJSONValue> FManifeste;
  TBoucleMessages FBoucleReseau{&HorlogeMonotoneMs};
  // Built on FBoucleReseau, so it must stay declared after it.
  Ref<IAttente> FAttente{Creer<TAttenteApplicationVcl>(true, FBoucleReseau).get()};
  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  Ref<TGestionGlobaleEvenements> FEvenements = Creer<TGestionGlobaleEvenements>(true);
  Ref<TVerrouBaseUTIEssai> FVerrou = Creer<TVerrouBaseUTIEssai>();
  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrYes);
  Ref<TDialogueBaseUTIEssai> FDialogue = Creer<TDialogueBaseUTIEssai>();
  TGestionnaireServicesFactice FServices;
  std::unique_ptr<test::ProcessusExterne> FPair;
  std::unique_ptr<TServeurBaseUTIEssai> FServeur;
  TGestionASBaseUTI* FExtension = nullptr;
};

TEST_F(GestionASBaseUTI, TheLoginLoadsTheServersUsersBaseWithTheReceiverOfItsCommands) {
  Demarrer(264);
  const Ref<TVueCompteeBaseUTI> vue = Creer<TVueCompteeBaseUTI>();
  // Subscribed before the unlock, so the refresh asked for by the load is counted.
  FServeur->AbonnerActualisation(vue, true);
  FServeur->SetActualisationActive(true);
  ASSERT_TRUE(FServeur->Deverrouiller());
  ExecuterTraitements();
  // The load asks the entity's views for one complete refresh.
  EXPECT_EQ(vue->FActualisations, 1);
  FServeur->DesabonnerActualisation(vue, true);

  TBaseXiUTI* base = FExtension->GestionBaseUtilisateurs()->GetBaseXiUTI();
  ASSERT_NE(base, nullptr);
  auto* utilisateurs = base->GetTable<TXiUtilisateur>();
  // The expected count comes from the manifest, so changing the generated stream needs no change
  // here.
  EXPECT_EQ(static_cast<int>(utilisateurs->GetNumeros().size()), FManifeste->at("utilisateurs").get<int>());
  // NumeroDIdent gives 0 for an ident it does not find, so each user sampled in the manifest must
  // be present.
  for (const TJSONValue& choisi : FManifeste->at("choisis"))
    EXPECT_NE(utilisateurs->NumeroDIdent(choisi.at("ident").get<uint32_t>()), 0u);
  const Ref<IInterlocuteur> cible =
      GetInterlocuteurParRole(FExtension->InterlocuteurBaseUtilisateurs(), kRoleCibleCommandesBaseUTI);
  // Comparing the whole list proves two things: the base was requested exactly once, and the
  // request carried the id of the interlocutor that receives the base's commands.
  EXPECT_EQ(LignesPair("auth RecupererBaseUtilisateurs"),
            std::vector<std::string>{"auth RecupererBaseUtilisateurs " + UTF8Encode(cible->GetId().ToString())});
  EXPECT_EQ(IdentSessionCourante(), 1001u);
}

TEST_F(GestionASBaseUTI, WithoutUsersBaseTheSessionIsTheAnonymousAdministrators) {
  // Without the bit of value 8 the login still succeeds, but no base is requested and the session
  // takes the anonymous administrator's ident instead of 1001.
  Demarrer(256);
  ASSERT_TRUE(FServeur->Deverrouiller());
  EXPECT_EQ(FExtension->GestionBaseUtilisateurs()->GetBaseXiUTI(), nullptr);
  EXPECT_EQ(IdentSessionCourante(), kIdentAdminServeurAnonyme);
  EXPECT_TRUE(LignesPair("auth RecupererBaseUtilisateurs").empty());
}

TEST_F(GestionASBaseUTI, ALogoutUnloadsTheBaseAndALockWithoutBaseOnlyLogsOut) {
  Demarrer(264);
  // A lock with no base loaded: nothing queued, the server told.
  FExtension->SurDeLogin(true);
  EXPECT_FALSE(FGestion->ExisteTraitement(kIdentifiantChargementBaseUtilisateurs));
  EXPECT_EQ(LignesPair("auth SeDeloguer"), std::vector<std::string>{"auth SeDeloguer"});

  ASSERT_TRUE(FServeur->Deverrouiller());
  // The base is loaded as soon as Deverrouiller returns; the drain that follows only clears what
  // the login left queued.
  ASSERT_TRUE(FExtension->BaseChargee());
  // A plain logout queues the unload, which asks the views for a complete refresh.
  ExecuterTraitements();
  // Created after that drain, so the single refresh counted below can come only from the unload.
  const Ref<TVueCompteeBaseUTI> vue = Creer<TVueCompteeBaseUTI>();
  FServeur->AbonnerActualisation(vue, true);
  FServeur->SetActualisationActive(true);
  FExtension->SurDeLogin(false);
  // Load and unload share this treatment identifier. Checking it before the drain shows that the
  // logout defers the unload rather than doing it on the spot.
  EXPECT_TRUE(FGestion->ExisteTraitement(kIdentifiantChargementBaseUtilisateurs));
  ExecuterTraitements();
  EXPECT_EQ(vue->FActualisations, 1);
  FServeur->DesabonnerActualisation(vue, true);
  EXPECT_FALSE(FExtension->BaseChargee());
  EXPECT_EQ(FExtension->GestionBaseUtilisateurs()->GetBaseXiUTI(), nullptr);
}

TEST_F(GestionASBaseUTI, ALoadTreatmentThatOutlivesItsExtensionDoesNothing) {
  Demarrer(264);
  // Held by the test and never queued, so releasing the entity does not destroy it and it can be
  // run afterwards.
  const Ref<ITraitementDiffere> traitement(
      Creer<TTraitementDiffereChargementBaseUtilisateurs>(*FExtension, true, Guid(), 1001u).get());
  LibererEntite(FServeur);
  EXPECT_TRUE(traitement->Executer());
  // The entity was never unlocked, so no earlier request could appear here: an empty list means
  // the orphaned treatment sent nothing.
  EXPECT_TRUE(LignesPair("auth RecupererBaseUtilisateurs").empty());
}

TEST_F(GestionASBaseUTI, AFailedReloadIsShownOnce) {
  Demarrer(264);
  ASSERT_TRUE(FServeur->Deverrouiller());
  // A reload under a session the console cannot name: the download is refused before it leaves.
  FGestion->Ajouter(Ref<ITraitementDiffere>(
                        Creer<TTraitementDiffereChargementBaseUtilisateurs>(*FExtension, true, Guid(), 1001u).get()),
                    true);
  ExecuterTraitements();
  // The drain allows up to 200 passes, so a treatment that kept retrying would show more than one
  // message. The count also covers the first login, which must have shown none.
  ASSERT_EQ(FMessages->Appels().size(), 1u);
  EXPECT_EQ(FMessages->Appels()[0].Texte, u"L'accès est interdit aux utilisateurs non authentifiés.");
}

TEST_F(GestionASBaseUTI, TheSessionTreatmentWaitsForTheServersBaseThenLoadsIt) {
  Demarrer(264, {"--base-prete", "2,0"});
  ASSERT_TRUE(FServeur->Deverrouiller());
  ASSERT_TRUE(FExtension->BaseChargee());
  // The result is dropped on purpose: this empties the peer's output so that the questions counted
  // at the end all come from the steps below.
  LignesPair("auth");
  FExtension->DechargerBaseUtilisateurs();
  // The unload has to run before the ready signal, so that the base found loaded at the end is a
  // new load and not the first one.
  ExecuterTraitements();
  FExtension->SurServeurBaseUtilisateursPret();
  ASSERT_TRUE(FGestion->ExisteTraitement(kIdentifiantCreerSessionComplete));
  // The server answers "waiting" for two seconds: the treatment stays queued, asking at most twice
  // a second however often the loop passes.
  const uint64_t fin = HorlogeMonotoneMs() + 6000;
  // ExecuterTraitements would not do here: its 200 passes could be used up before the server is
  // ready. Each pass of this loop turns the network loop for about 20 ms, and the 6-second limit
  // leaves room beyond the two seconds of waiting.
  while (FGestion->ExisteTraitementsEnAttente() && HorlogeMonotoneMs() < fin) {
    FGestion->ExecuterTraitement(true);
    test::TournerBoucleJusqua(
        FBoucleReseau, [] { return false; }, 20);
  }
  EXPECT_TRUE(FExtension->BaseChargee());
  const std::vector<std::string> questions = LignesPair("auth BaseUtilisateursPrete");
  // At least one waiting answer and one final answer make two questions. At two per second, asking
  // at 0, 0.5, 1, 1.5 and 2 seconds gives the upper bound of five.
  EXPECT_GE(questions.size(), 2u);
  EXPECT_LE(questions.size(), 5u);
}

TEST_F(GestionASBaseUTI, ABaseNotConnectedDropsTheSessionTreatmentAndALockedEntityQueuesNone) {
  Demarrer(264, {"--base-prete", "1"});
  // Locked (by the connection): nothing queued.
  FExtension->SurServeurBaseUtilisateursPret();
  EXPECT_FALSE(FGestion->ExisteTraitement(kIdentifiantCreerSessionComplete));

  ASSERT_TRUE(FServeur->Deverrouiller());
  FExtension->SurServeurBaseUtilisateursPret();
  ASSERT_TRUE(FGestion->ExisteTraitement(kIdentifiantCreerSessionComplete));
  // A plain drain is enough, since this answer ends the treatment at once instead of keeping it
  // queued.
  ExecuterTraitements();
  EXPECT_FALSE(FGestion->ExisteTraitement(kIdentifiantCreerSessionComplete));
  // One question only: the treatment was dropped on the first answer, without asking again.
  EXPECT_EQ(LignesPair("auth BaseUtilisateursPrete").size(), 1u);
}

}  // namespace
}  // namespace orv
