// The controller client's state machine over a real TCP link: a listener that accepts and never
// speaks leaves the attempt to its time limit; the fake network controller, started as a separate
// process, goes through the compatibility check to the login dialog and the login.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "administration/controleur/tests/EssaiClientControleur.h"
#include "comm/interlocutor/InterlocuteurServiceCommunication.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "comm/tcp/GestionIncompatibiliteAvecVieuxServeur.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "system/threads/AttenteApplication.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/TournerBoucle.h"
#include "users/connexion/ManagerGestionnairesLoginClient.h"

namespace orv {
namespace {

// Listens on a free port of 127.0.0.1, prints it, then "accepte" for each connection, and never
// answers.
constexpr char kEcouteurMuet[] =
    "import socket,sys\n"
    "s=socket.socket();s.bind(('127.0.0.1',0));s.listen(4)\n"
    "print(s.getsockname()[1],flush=True)\n"
    "c=[]\n"
    "while True:\n"
    "  c.append(s.accept()[0]);print('accepte',flush=True)\n";

// Drives the machine across a real TCP socket whose other end is a child process. CreerLien builds
// the console's side on FBoucleReseau and leaves FLien and FConsoleLien; both are arguments of
// CreerMachine, so it has to run first. Tourner then alternates network traffic and machine steps
// until a condition holds. Two clocks are at work: the loop runs on the monotonic clock, while the
// machine's time limits follow gMaintenantEssai, which a test moves by hand.
class MachineClientControleurLien : public test::ClientControleurEssai {
protected:
  ~MachineClientControleurLien() override {
    // The machine was given the link and the interlocutor, so it goes before them. The
    // interlocutor is closed while its TCP client still exists, and the peer process is stopped
    // last.
    FMachine.reset();
    // Null when a test stopped on an assertion before CreerLien; the same holds for FPair below.
    if (FConsoleLien) FConsoleLien->Fermer();
    FConsoleLien = nullptr;
    FKbClient = nullptr;
    if (FPair) FPair->Arreter();
  }

  // The console's end of the controller link, as the controller client entity builds it.
  void CreerLien() {
    // One wait object, built on the network loop, is shared by the invoker factory and the
    // connector.
    const Ref<IAttente> attente(Creer<TAttenteApplicationVcl>(true, FBoucleReseau).get());
    const auto fabrique =
        Creer<TFabriqueInvocateursInterlocuteurs>(true, kTypeClientServicesCommunication, attente, nullptr);
    const Ref<IGestionIncompatibiliteAvecVieuxServeur> gestion(
        Creer<TGestionIncompatibiliteAvecVieuxServeur>(true, GAI_Controleur, FInformationConsole, nullptr));
    FKbClient = Creer<TKbClient>(FBoucleReseau, FInformationConsole, nullptr, gestion);
    // The cast through the factory's own interface settles which base subobject is handed over as
    // IInterface.
    const Ref<TConnecteurVclCS> connecteur =
        Creer<TConnecteurVclCS>(Ref<ICommuniquantReseau>(FKbClient.get()), attente,
                                Ref<IInterface>(static_cast<IFabriqueInvocateursInterlocuteurs*>(fabrique.get())));
    FConsoleLien = Creer<TInterlocuteurServiceCommunication>(
        0x400u, Ref<IConnecteurServiceCommunication>(static_cast<IConnecteurSockets*>(connecteur.get())),
        DescriptionApplicationConsole(*FInformationConsole), false);
    // Made from the same connector as FConsoleLien: the connection the machine opens through FLien
    // is the one that serves the console's interlocutor.
    FLien = TModuleClientVclComm::CreerGestionClient(Ref<IConnecteurSockets>(connecteur.get()));
  }

  // Runs the network loop and steps the machine until AFin holds (bounded).
  bool Tourner(const std::function<bool()>& AFin, uint64_t ADelaiMs = 20000) {
    // AFin is tested after a machine step in each pass, so it sees the state that step left. A
    // condition that never holds turns the call into a plain run of ADelaiMs, which the tests use
    // to show that nothing happens.
    return test::TournerBoucleJusqua(
        FBoucleReseau,
        [&] {
          FMachine->TraiterEtatCourant();
          return AFin();
        },
        ADelaiMs);
  }

  // Declared before the client and the link, hence destroyed after them.
  TBoucleMessages FBoucleReseau{&HorlogeMonotoneMs};
  Ref<TKbClient> FKbClient;
  Ref<TInterlocuteurServiceCommunication> FConsoleLien;
  Ref<IGestionClient> FLien;
  std::unique_ptr<test::ProcessusExterne> FPair;
};

TEST_F(MachineClientControleurLien, APeerThatAcceptsAndNeverSpeaksEndsTheAttemptAfter45s) {
  ASSERT_TRUE(test::CommandeDisponible("/usr/bin/python3"));
  FPair = std::make_unique<test::ProcessusExterne>(std::vector<std::string>{"/usr/bin/python3", "-c", kEcouteurMuet});
  ASSERT_TRUE(FPair->Demarre());
  // The system chose the port, since the script binds to port 0; the printed line is the one way
  // to learn it. An empty string means that no line came in time.
  const std::string port = FPair->LireLigne(10000);
  ASSERT_FALSE(port.empty());
  CreerLien();
  FInformations->SetAdresse(u"127.0.0.1");
  FInformations->SetPort(static_cast<uint16_t>(std::stoi(port)));
  CreerMachine(nullptr, FLien, FConsoleLien->Moi());
  FMachine->Activer();
  bool accepte = false;
  // The result is latched in accepte because the line can be read once only. The 1 ms wait keeps
  // the loop turning between reads.
  ASSERT_TRUE(Tourner([&] { return accepte || (accepte = FPair->LireLigne(1) == "accepte"); }));
  // A TCP accept is not enough to leave this state: no interlocutor has presented itself yet.
  EXPECT_EQ(FMachine->GetEtat(), ECC_EnCoursDeConnexion);
  EXPECT_TRUE(FLien->ConnecteurActif());

  // The limit is strict. For an attempt begun at T, T + 45000 is still within it and T + 45001
  // ends it.
  gMaintenantEssai += 45000;
  // Gives the machine 200 ms of steps in which it could wrongly give up.
  Tourner([] { return false; }, 200);
  EXPECT_EQ(FMachine->GetEtat(), ECC_EnCoursDeConnexion);
  gMaintenantEssai += 1;
  ASSERT_TRUE(Tourner([&] { return FMachine->GetEtat() == ECC_RechercheSuspendue; }, 2000));
  EXPECT_FALSE(FLien->ConnecteurActif());
  // No attempt of its own afterwards.
  gMaintenantEssai += 60000;
  Tourner([] { return false; }, 300);
  EXPECT_EQ(FMachine->GetEtat(), ECC_RechercheSuspendue);
  // The listener prints a line for each accept, so an empty read confirms that no second
  // connection was made.
  EXPECT_EQ(FPair->LireLigne(1), "");
}

TEST_F(MachineClientControleurLien, TheFakeControllerIsCheckedThenTheLoginTypedInTheDialogIsSentToIt) {
  test::DossierTemporaire dossier;
  // The stream is a temporary: it is flushed and closed at the end of this statement, before the
  // peer is started on the file.
  std::ofstream(dossier.Chemin() / "comptes.json")
      << R"({"refuser":false,"comptes":[{"login":"Jean.Dupont","alea":"{2B7E1516-28AE-D2A6-ABF7-158809CF4F3C}",)"
         R"("empreinte_mot_de_passe":"00","ident":1001,"secret":"5345435245542d4a442d3432"}]})";
  // Here the port is chosen on this side and passed on the command line, unlike the mute listener,
  // which announces its own.
  const int port = test::PortTcpLibre();
  ASSERT_GT(port, 0);
  FPair = std::make_unique<test::ProcessusExterne>(
      std::vector<std::string>{test::ProgrammeFauxControleur(), "--port", std::to_string(port), "--version",
                               "2026.4.6.0", "--comptes", (dossier.Chemin() / "comptes.json").string()});
  ASSERT_TRUE(FPair->Demarre());
  // Bounded, but generous: a sanitized peer starts slowly on a loaded machine.
  ASSERT_EQ(FPair->LireLigne(30000), "pret");

  const auto fabrique = Creer<test::TFabriqueDialogueMDPEssai>();
  // The dictionary is shared by the whole process, so the entry is removed at the end of the test.
  // It has to be there before the machine's first attempt, when the dialog is made.
  TSingletonDictionnaireExtensions::AjouterExtensions({IFabriqueDialogueVerificationMDP::IID},
                                                      Ref<IInterface>(fabrique->CommeIInterface()));
  CreerLien();
  const Ref<TManagerGestionnairesLoginClient> managers = Creer<TManagerGestionnairesLoginClient>();
  // The handler is filed under the interface of the login information, which is how a login typed
  // in the dialog finds it. It reaches the controller through FConsoleLien, so CreerLien comes
  // first.
  managers->EnregistrerGestionnaire(
      IInfosLoginKerbel::IID,
      Ref<IGestionnaireLoginClient>(Creer<TGestionnaireLoginClientKerbel>(
          nullptr, FInformationConsole, nullptr, nullptr,
          Ref<IFournisseurInterlocuteur>(Creer<TFournisseurInterlocuteur>(FConsoleLien->Moi()).get()),
          FServeur->GestionSessions(), nullptr, nullptr, false)));
  FInformations->SetAdresse(u"127.0.0.1");
  FInformations->SetPort(static_cast<uint16_t>(port));
  CreerMachine(nullptr, FLien, FConsoleLien->Moi(), Ref<IManagerGestionnairesLoginClient>(managers.get()));
  FMachine->Activer();
  // The machine rests in this state because no display control is set yet.
  ASSERT_TRUE(Tourner([&] { return FMachine->GetEtat() == ECC_ConnexionPrete; }))
      << UTF8Encode(NomEtatClientControleurOV(FMachine->GetEtat()));
  // Keeps the new state of each recorded change, which gives the road travelled in order.
  const std::vector<TypeEtatClientControleurOV> chemin = [&] {
    std::vector<TypeEtatClientControleurOV> etats;
    for (const auto& [ancien, nouveau] : FEtats->FChangements) etats.push_back(nouveau);
    return etats;
  }();
  EXPECT_EQ(chemin, (std::vector{ECC_ControleurTrouveOuDeconnecteDuServeur, ECC_EnCoursDeConnexion,
                                 ECC_InterlocuteurPret, ECC_ConnecteAuControleur, ECC_ConnexionPrete}));

  const auto controle = Creer<TControleAffichageSansFenetre>();
  // The entity now counts as shown, and this lets the machine open the login dialog.
  FServeur->SetControleAffichage(controle.get());
  ASSERT_TRUE(Tourner([&] { return FMachine->GetEtat() == ECC_EnCoursDeSaisieDuLogin; }));
  EXPECT_TRUE(fabrique->FDialogue->FVisible);
  EXPECT_TRUE(fabrique->FDialogue->FSaisie);

  fabrique->FDialogue->FVerificateur->SurLoginSaisi(TypeLoginOffusque::Create(u"Jean.Dupont"),
                                                    TypeMotDePasseOffusque::Create(u"Secret!42"));
  // The typed login is held in ECC_LoginSaisi until a step passes it to the managers.
  ASSERT_TRUE(Tourner([&] { return FMachine->GetEtat() != ECC_LoginSaisi; }));
  EXPECT_EQ(FMachine->GetEtat(), ECC_EnCoursDeLogin);
  bool appele = false;
  // This line is printed by the peer process, so it proves that the call crossed the link. The
  // result of Tourner is not needed, as appele is checked next.
  Tourner([&] { return appele || (appele = FPair->LireLigne(1) == "login InitialiserLogin"); }, 5000);
  EXPECT_TRUE(appele);
  EXPECT_FALSE(FInformations->GetInfosLogin());

  // What the handler of the login answer does on success; the machine then finishes the road.
  FMachine->ChangerEtat(ECC_Logue);
  ASSERT_TRUE(Tourner([&] { return FMachine->GetEtat() == ECC_EnEdition; }));
  EXPECT_EQ(FAbonneLogin->FMemorises, std::vector<String>{u"Jean.Dupont"});
  EXPECT_FALSE(fabrique->FDialogue->FVisible);

  // The controller goes: the link is lost, and the machine starts again towards it.
  FPair->Arreter();
  ASSERT_TRUE(Tourner([&] { return FMachine->GetEtat() != ECC_EnEdition; }));
  // The history is searched instead of the current state, because the machine may already have
  // moved on to a new attempt.
  const auto perte = std::find(FEtats->FChangements.begin(), FEtats->FChangements.end(),
                               std::make_pair(ECC_EnEdition, ECC_DeconnecteDuControleur));
  EXPECT_NE(perte, FEtats->FChangements.end());
  // Detached before the local controle is released.
  FServeur->SetControleAffichage(nullptr);
  TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueDialogueVerificationMDP::IID);
}

}  // namespace
}  // namespace orv
