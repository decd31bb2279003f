// The controller client's state machine over recording doubles on the manual clock: the start,
// the attempts and their time limit, the trace, the peer checks, the login road and the losses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "administration/controleur/Chaines_Controleur.h"
#include "administration/controleur/tests/EssaiClientControleur.h"
#include "comm/services/GestionnaireInvocateursMultiplesCS.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "platform/win/CleRegistre.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv {
namespace {

using Etats = std::vector<std::pair<TypeEtatClientControleurOV, TypeEtatClientControleurOV>>;

// Steps the machine by hand over doubles that record what it asks for: connections in FClient,
// messages in FMessages, logins in FManagers and changes of state in FEtats. A test usually sets
// the address, creates the machine, activates it and calls Etapes; Connecter then plays the
// arrival of a peer, without any socket. Time moves only when a test changes gMaintenantEssai, so
// limits can be checked to the millisecond. The closing test leaves the machine aside and checks
// the queue of network messages alone.
class MachineClientControleur : public test::ClientControleurEssai {
protected:
  // Active on an address and a port: the machine tries the controller at its first step.
  void Adresser(StringView AAdresse = u"10.0.0.7", uint16_t APort = 21200) {
    FInformations->SetAdresse(String(AAdresse));
    FInformations->SetPort(APort);
  }
  // A link that answered with a controller interlocutor of AInformation, met by the machine.
  Ref<IInterlocuteur> Connecter(const Ref<IInformationApplication>& AInformation,
                                uint32_t ARoles = cRoleInterlocuteurLogin) {
    const Ref<IInterlocuteur> pair = Pair(ARoles, AInformation);
    // Calls the machine's handler directly, so a test may use it without an earlier connection
    // attempt. The peer is returned for tests that later send from it or take it away.
    FMachine->SurConnexion(pair);
    return pair;
  }
};

TEST_F(MachineClientControleur, TheStartDependsOnActivityInterlocutorAndAddress) {
  // Each row combines the switches with the exact list of changes expected, in order.
  struct Cas {
    const char* Nom;
    bool Actif;
    bool InterlocuteurActif;
    uint16_t Port;
    StringView Adresse;
    Etats Attendus;
  };
  // A missing port or address passes through ECC_SuspendreRecherche, whereas an interlocutor that
  // is off goes straight to ECC_RechercheSuspendue. Port 0 counts as no port.
  const Cas cas[] = {
      {"inactive", false, true, 21200, u"10.0.0.7", {}},
      {"interlocutor off", true, false, 21200, u"10.0.0.7", {{ECC_DeconnecteDuControleur, ECC_RechercheSuspendue}}},
      {"port 0",
       true,
       true,
       0,
       u"10.0.0.7",
       {{ECC_DeconnecteDuControleur, ECC_SuspendreRecherche}, {ECC_SuspendreRecherche, ECC_RechercheSuspendue}}},
      {"no address",
       true,
       true,
       21200,
       u"",
       {{ECC_DeconnecteDuControleur, ECC_SuspendreRecherche}, {ECC_SuspendreRecherche, ECC_RechercheSuspendue}}},
      {"address and port",
       true,
       true,
       21200,
       u"10.0.0.7",
       {{ECC_DeconnecteDuControleur, ECC_ControleurTrouveOuDeconnecteDuServeur},
        {ECC_ControleurTrouveOuDeconnecteDuServeur, ECC_EnCoursDeConnexion}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    FEtats->FChangements.clear();
    // A fresh object for each row: a suspension switches the attempts off in it, and the next row
    // would inherit that.
    FInformations = Creer<TInformationsMachineAEtats>(false, test::HorlogeEssai);
    FConsole->SetActif(c.InterlocuteurActif);
    Adresser(c.Adresse, c.Port);
    CreerMachine();
    EXPECT_TRUE(FInformations->GetTentativesPossibles());  // switched on at creation
    if (c.Actif) FMachine->Activer();
    Etapes();
    EXPECT_EQ(FEtats->FChangements, c.Attendus);
    const bool suspendue = c.Actif && FMachine->GetEtat() == ECC_RechercheSuspendue;
    // Attempts end up off only after a suspension with the interlocutor on. For "port 0",
    // suspendue is true and the interlocutor is on, so the expected value is false || false =
    // false. For "interlocutor off" it is false || true = true, and for "inactive" it is true
    // because nothing was suspended.
    EXPECT_EQ(FInformations->GetTentativesPossibles(), !suspendue || !c.InterlocuteurActif);
    // The machine goes before the doubles are changed for the next row.
    FMachine.reset();
    FConsole->SetActif(true);
  }
}

TEST_F(MachineClientControleur, AttemptsStartAtOnceThenEveryFifteenSecondsAndTimeOutAfter45s) {
  Adresser();
  CreerMachine();
  FMachine->Activer();
  Etapes();
  ASSERT_EQ(FMachine->GetEtat(), ECC_EnCoursDeConnexion);
  // FConnexions holds the tick of each attempt. The first is made at the clock's starting value,
  // with no 15 s wait since none came before it.
  ASSERT_EQ(FClient->FConnexions, std::vector<uint64_t>{1'000'000});
  EXPECT_EQ(FClient->FAdresse, u"10.0.0.7");
  EXPECT_EQ(FClient->FPort, 21200);
  EXPECT_EQ(FMachine->TickDebutConnexion(), 1'000'000u);
  // 1'000'000 + 45'000 + 1: the first millisecond at which the limit is passed, not the last one
  // within it.
  EXPECT_EQ(FMachine->ProchaineEcheance(), 1'045'001u);

  // Held exactly 45000 ms, the attempt goes on; one more millisecond ends it, without a new one.
  gMaintenantEssai += 45000;
  EXPECT_TRUE(FMachine->TraiterEtatCourant());
  EXPECT_EQ(FMachine->GetEtat(), ECC_EnCoursDeConnexion);
  ++gMaintenantEssai;
  EXPECT_TRUE(FMachine->TraiterEtatCourant());
  // The time limit takes two steps: this state first, then ECC_RechercheSuspendue, with the
  // attempts switched off by the end.
  EXPECT_EQ(FMachine->GetEtat(), ECC_SuspendreRecherche);
  Etapes();
  EXPECT_EQ(FMachine->GetEtat(), ECC_RechercheSuspendue);
  EXPECT_EQ(FClient->FConnexions.size(), 1u);
  EXPECT_EQ(FClient->FDeconnexions, 1);
  EXPECT_FALSE(FInformations->GetTentativesPossibles());
  EXPECT_EQ(FMessages->FAffichages, (std::vector{GM_Deconnexion, GM_Deconnexion}));
  // A suspended machine asks for no wake-up; something outside has to start it again.
  EXPECT_EQ(FMachine->ProchaineEcheance(), std::nullopt);

  // The connection manager switches the attempts on again: the next one waits 15 s after the last.
  FInformations->SetTentativesActives(true);
  FMachine->ChangerEtat(ECC_ControleurTrouveOuDeconnecteDuServeur);
  Etapes();
  // This attempt leaves at once, as 45001 ms have passed since the first.
  EXPECT_EQ(FClient->FConnexions.size(), 2u);
  // Put back by hand just after an attempt, so that the 15 s spacing now applies in full.
  FMachine->ChangerEtat(ECC_ControleurTrouveOuDeconnecteDuServeur);
  // The spacing is strict as well: at 15000 ms the count stays at 2, and at 15001 ms the third
  // attempt leaves.
  EXPECT_EQ(FMachine->ProchaineEcheance(), gMaintenantEssai + 15001);
  gMaintenantEssai += 15000;
  Etapes();
  EXPECT_EQ(FClient->FConnexions.size(), 2u);
  gMaintenantEssai += 1;
  Etapes();
  EXPECT_EQ(FClient->FConnexions.size(), 3u);
}

TEST_F(MachineClientControleur, TheServiceStepsTheMachineFromTheMainLoop) {
  Adresser();
  CreerMachine();
  // The machine is stepped through the application service here, not by a direct call. While it is
  // inactive the call changes nothing.
  TServicesApplication::Invoquer(dsiBouclePrincApp);
  EXPECT_EQ(FMachine->GetEtat(), ECC_DeconnecteDuControleur);  // inactive
  FMachine->Activer();
  // More rounds than the two changes need; the extra ones must leave the state alone.
  for (int i = 0; i < 5; ++i) TServicesApplication::Invoquer(dsiBouclePrincApp);
  EXPECT_EQ(FMachine->GetEtat(), ECC_EnCoursDeConnexion);
  // The service passes on the machine's own deadline, 1'000'000 + 45'001, so the main loop knows
  // when to wake.
  EXPECT_EQ(TServicesApplication::ProchaineEcheance(dsiBouclePrincApp), 1'045'001u);
  // SetServiceActif returns the former setting: true as the service was on, then false as it had
  // just been switched off.
  EXPECT_TRUE(FMachine->SetServiceActif(false));
  EXPECT_FALSE(FMachine->SetServiceActif(true));
  // The entity's subscribers heard each step that changed the state.
  EXPECT_EQ(FAbonneServeur->FJournal, "etat;etat;");
  FMachine.reset();
  // Destroying the machine takes it out of the service, so no deadline is left behind.
  EXPECT_EQ(TServicesApplication::ProchaineEcheance(dsiBouclePrincApp), std::nullopt);
}

TEST_F(MachineClientControleur, TheStatesAreTracedAtTheLevelOfTheMachineSettings) {
  test::DossierTemporaire dossier;
  test::SurchargeEnvironnement environnement;
  // Sends the machine part of the registry to the temporary folder, so the HKEY_LOCAL_MACHINE
  // write below stays inside the test.
  environnement.Definir("ORV_REGISTRE_MACHINE", (dossier.Chemin() / "machine").string());
  {
    // The block ends the key's life before the machine is created and reads the setting.
    TCleRegistre cle;
    ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, u"Software\\Kerbel\\Traces", KEY_WRITE), 0);
    // This value becomes the trace level checked below.
    ASSERT_EQ(cle.EcrireValeur(u"EtatsServeur", TValeurRegistre::Entier32(1)), 0);
  }
  std::filesystem::create_directories(dossier.Chemin() / "instance" / "Debug");
  TSingletonDictionnaireExtensions::AjouterExtensions(
      {IDossierSpecial::IID},
      Ref<IInterface>(Creer<test::TDossierInstanceEssai>(UTF8ToString((dossier.Chemin() / "instance").string()))
                          ->CommeIInterface()));
  // With the interlocutor off, activation gives a single change of state, which keeps the trace
  // short and predictable.
  FConsole->SetActif(false);
  CreerMachine();
  // The folder is needed only while the machine is created. The changes traced later still land in
  // it, so the path is not looked up again.
  TSingletonDictionnaireExtensions::SupprimerExtension(IDossierSpecial::IID);
  EXPECT_EQ(FMachine->Trace().Niveau(), 1);
  FMachine->Activer();
  Etapes();
  FMachine->ChangerEtat(ECC_RechercheSuspendue);  // to the same state: traced and told too
  EXPECT_EQ(FEtats->FChangements, (Etats{{ECC_DeconnecteDuControleur, ECC_RechercheSuspendue},
                                         {ECC_RechercheSuspendue, ECC_RechercheSuspendue}}));

  // Binary mode keeps the carriage returns. getline removes only the line feed, which is why the
  // expected texts end in \r.
  std::ifstream fichier(dossier.Chemin() / "instance" / "Debug" / "Etats.traces", std::ios::binary);
  std::stringstream contenu;
  contenu << fichier.rdbuf();
  std::vector<std::string> lignes;
  for (std::string ligne; std::getline(contenu, ligne);) lignes.push_back(ligne);
  // One heading and two changes of state.
  ASSERT_EQ(lignes.size(), 3u) << contenu.str();
  EXPECT_NE(lignes[0].find("Traces des changements d'état :\r"), std::string::npos) << lignes[0];
  // Only the end of the line is compared, which leaves room for whatever the trace writes in
  // front.
  EXPECT_TRUE(lignes[1].ends_with("Passage de ECC_DeconnecteDuControleur à ECC_RechercheSuspendue\r")) << lignes[1];
  EXPECT_TRUE(lignes[2].ends_with("Passage de ECC_RechercheSuspendue à ECC_RechercheSuspendue\r")) << lignes[2];
}

TEST_F(MachineClientControleur, ACompatibleControllerLeadsToTheLoginDialogOnceTheEntityIsShown) {
  test::TFabriqueDialogueMDPEssai* fabrique = nullptr;
  {
    const auto f = Creer<test::TFabriqueDialogueMDPEssai>();
    // The plain pointer outlives f because the dictionary holds a reference to the factory; it is
    // good until SupprimerExtension at the end of the test.
    fabrique = f.get();
    TSingletonDictionnaireExtensions::AjouterExtensions({IFabriqueDialogueVerificationMDP::IID},
                                                        Ref<IInterface>(f->CommeIInterface()));
  }
  Adresser();
  CreerMachine();
  FMachine->Activer();
  Etapes();
  // Verdict 4: an older controller of the same two first numbers is accepted (and ends the
  // incompatibility an earlier one left).
  FServeur->NoterCompatibiliteServeur(false);
  Connecter(test::InformationControleur({2026, 4, 5, 0}, GAI_Controleur));
  Etapes();
  // Compatible, but nothing is shown yet, so the machine waits here with its dialog hidden.
  EXPECT_EQ(FMachine->GetEtat(), ECC_ConnexionPrete);
  EXPECT_FALSE(FServeur->ServeurIncompatible());
  EXPECT_EQ(FEtats->FChangements.back(), std::make_pair(ECC_ConnecteAuControleur, ECC_ConnexionPrete));
  ASSERT_EQ(fabrique->FCreations, 1);  // made at the first attempt, hidden
  EXPECT_FALSE(fabrique->FDialogue->FVisible);

  const auto controle = Creer<TControleAffichageSansFenetre>();
  // Setting a display control is what lets the next steps reach the input of the login.
  FServeur->SetControleAffichage(controle.get());
  Etapes();
  EXPECT_EQ(FMachine->GetEtat(), ECC_EnCoursDeSaisieDuLogin);
  EXPECT_TRUE(fabrique->FDialogue->FVisible);
  EXPECT_TRUE(fabrique->FDialogue->FSaisie);

  // The dialog's verifier reaches the machine: the login typed goes to the managers.
  fabrique->FDialogue->FVerificateur->SurLoginSaisi(TypeLoginOffusque::Create(u"Jean.Dupont"),
                                                    TypeMotDePasseOffusque::Create(u"Secret!42"));
  // The verifier only stores the login and changes the state; the managers receive it at the next
  // step.
  EXPECT_EQ(FMachine->GetEtat(), ECC_LoginSaisi);
  Etapes();
  EXPECT_EQ(FMachine->GetEtat(), ECC_EnCoursDeLogin);
  // While the login is under way the dialog stays on screen with its input closed.
  EXPECT_TRUE(fabrique->FDialogue->FVisible);
  EXPECT_FALSE(fabrique->FDialogue->FSaisie);
  ASSERT_EQ(FManagers->FLogins.size(), 1u);
  // The managers are handed the general interface; the login itself is read through
  // IInfosLoginKerbel.
  const Ref<IInfosLogin> infos = FManagers->FLogins[0];
  EXPECT_EQ(infos->GetModeLogin(), 0);
  EXPECT_EQ(infos->GetStatutDemande(), 7);
  EXPECT_EQ(infos->GetDemanderJeton(), 1);
  EXPECT_EQ(infos->GetGenreBaseDemandee(), 1);
  EXPECT_EQ(Interroger<IInfosLoginKerbel>(infos)->GetLogin().ValeurEnClair(), u"Jean.Dupont");
  // The typed password does not stay with the information object.
  EXPECT_FALSE(FInformations->GetInfosLogin());

  // The login answer's handler moves on; the next step tells the login subscribers and unlocks.
  FMachine->ChangerEtat(ECC_Logue);
  Etapes();
  EXPECT_EQ(FMachine->GetEtat(), ECC_EnEdition);
  EXPECT_EQ(FAbonneLogin->FMemorises, std::vector<String>{u"Jean.Dupont"});
  EXPECT_EQ(FVerrou->FJournal, "deverrou;");
  EXPECT_FALSE(fabrique->FDialogue->FVisible);

  // The link lost while editing.
  FMachine->TraiterPerteLien();
  EXPECT_EQ(FMachine->GetEtat(), ECC_DeconnecteDuControleur);
  FServeur->SetControleAffichage(nullptr);
  TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueDialogueVerificationMDP::IID);
}

TEST_F(MachineClientControleur, APeerThatIsNotAUsableControllerIsRefusedAndDisconnected) {
  struct Cas {
    const char* Nom;
    Ref<IInformationApplication> Pair;
    String Message;
  };
  // The console's label opens each of the three version messages below, followed on a second line
  // by the peer's label.
  const String libelleConsole = FInformationConsole->LibelleVersionDe({2026, 4, 6, 0}, 4, 2);
  const auto pairPlusRecent = test::InformationControleur({2026, 5, 0, 1}, GAI_Controleur);
  const auto pairPlusAncien = test::InformationControleur({2026, 3, 9, 0}, GAI_Controleur);
  const auto pairItalien = test::InformationControleur({2026, 4, 6, 0}, GAI_Controleur, TypePaysDistribution::ITALIE);
  // Title and text are joined by a bar. A client peer gets a message about the settings, the
  // others an invitation to download. 2026.5 and 2026.3 differ from the console in the second
  // number; the Italian peer has a suitable version, so country codes are added to both labels to
  // show the difference.
  const Cas cas[] = {
      {"a client", test::InformationControleur({2026, 4, 6, 0}, GAI_Client),
       u"Paramètres de connexion incorrects|" + FInformationConsole->GetNomApplication() +
           u" est paramétré pour se connecter au contrôleur mais l'adresse IP et le n° de port renseignés "
           u"correspondent au serveur."},
      {"newer (verdict 2)", pairPlusRecent,
       u"Télécharger la version compatible|" + libelleConsole + u"\r\n" + pairPlusRecent->LibelleVersion(4, 0)},
      {"older (verdict 5)", pairPlusAncien,
       u"Télécharger la version compatible|" + libelleConsole + u"\r\n" + pairPlusAncien->LibelleVersion(4, 0)},
      {"another country", pairItalien,
       u"Télécharger la version compatible|" + libelleConsole + u" - FR\r\n" + pairItalien->LibelleVersion(4, 0) +
           u" - IT"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    CreerMachine();
    FMachine->Activer();
    // The counter runs on from row to row, so each row is measured from its own start.
    const int deconnexions = FClient->FDeconnexions;
    // Starts the row as compatible, so the incompatibility found below comes from this peer.
    FServeur->NoterCompatibiliteServeur(true);
    Connecter(c.Pair);
    Etapes();
    // Refusing asks the client to disconnect but does not change the state by itself.
    EXPECT_EQ(FMachine->GetEtat(), ECC_InterlocuteurPret);  // the loss of the link will tell
    EXPECT_EQ(FClient->FDeconnexions, deconnexions + 1);
    // Reading the messages also empties the list, so a row sees only its own.
    EXPECT_EQ(MessagesServeur(), std::vector<String>{c.Message});
    EXPECT_TRUE(FServeur->ServeurIncompatible());
    FMachine.reset();
    // Unlinks the peers met so far; otherwise a search by role from the console could find one
    // from an earlier row.
    for (const Ref<TInterlocuteur>& pair : FPairs) DelierInterlocuteurs(FConsole->Moi(), pair->Moi());
  }
}

TEST_F(MachineClientControleur, AControllerReachedThroughTheRemoteAdministrationPortIsRefused) {
  CreerMachine();
  FMachine->Activer();
  // Stands between the console and the controller: the controller is created behind it through the
  // third argument of Pair.
  const Ref<IInterlocuteur> port = Pair(kRolePortAdministrationADistance, nullptr);
  const Ref<IInterlocuteur> controleur =
      Pair(cRoleInterlocuteurLogin, test::InformationControleur({2026, 4, 6, 0}, GAI_Controleur), port);
  // Checks the setup first: the controller must be found by its role even through the port, or the
  // refusal would prove nothing.
  ASSERT_EQ(TrouverInterlocuteurParRole(FConsole->Moi(), cRoleInterlocuteurLogin), controleur);
  FMachine->SurConnexion(controleur);
  Etapes();
  EXPECT_EQ(FMessages->FMessages,
            std::vector<String>{u"Connexion impossible sur le port d'administration à distance."});
  // The message is shown at once, under the same kind as a disconnection.
  EXPECT_EQ(FMessages->FAffichages, std::vector{GM_Deconnexion});
  EXPECT_EQ(FClient->FDeconnexions, 1);
  // This refusal does not go through the version check: the entity gets no message and the server
  // is not marked incompatible.
  EXPECT_TRUE(MessagesServeur().empty());
  EXPECT_FALSE(FServeur->ServeurIncompatible());
}

TEST_F(MachineClientControleur, ABlacklistingNoticeSuspendsTheAddressForItsDelay) {
  CreerMachine();
  FMachine->Activer();
  // The notice comes from the controller's interlocutor, which the machine listens to once met.
  const Ref<IInterlocuteur> controleur = Connecter(test::InformationControleur({2026, 4, 6, 0}, GAI_Controleur));
  // Sends the notice through the peer's own broadcaster, so it arrives by the machine's
  // subscription and not by a direct call.
  const auto notifier = [&](int64_t ADelai) {
    Interroger<INotifCSDeconnexion>(
        controleur->GetGestionnaireInvocateursMultiples()->GetInvocateur(INotifCSDeconnexion::IID)->GetDiffuseur())
        ->SurNotificationBlacklistage(MDA_AdresseIpBlacklistee, ADelai);
  };
  // Set by hand, so that the check below shows the notice closing the link.
  FClient->FActif = true;
  notifier(60000);
  // The delay is in milliseconds from now: 1'000'000 + 60'000.
  EXPECT_EQ(FMachine->GetFinBlacklistage(), 1'060'000u);
  EXPECT_FALSE(FClient->FActif);
  EXPECT_EQ(MessagesServeur(),
            std::vector<String>{u"Accès au serveur suspendu !|Vous avez dépassé le nombre de mauvaises identifications "
                                u"autorisées. Votre accès au serveur est momentanément suspendu.\r\nVeuillez patienter "
                                u"avant de vous reconnecter."});
  // Another mode: nothing.
  FMachine->TraiterDeconnexionApplicative(MDA_AdresseIpBlacklistee - 1, 10, false, 0, 0);
  EXPECT_EQ(FMachine->GetFinBlacklistage(), 1'060'000u);
  EXPECT_TRUE(MessagesServeur().empty());
  // The latest notice wins even when it ends earlier: 1'001'000 replaces 1'060'000.
  FMachine->TraiterDeconnexionApplicative(MDA_AdresseIpBlacklistee, 1000, false, 0, 0);
  EXPECT_EQ(FMachine->GetFinBlacklistage(), 1'001'000u);

  // Once the controller is gone the machine no longer hears it.
  FMachine->SurDeconnexion(controleur);
  EXPECT_EQ(FMachine->GetEtat(), ECC_DeconnecteDuControleur);
  // Empties what the previous notice left, so the last check sees only what comes after the
  // disconnection.
  MessagesServeur();
  // If the machine were still subscribed, the end would move to 1'005'000.
  notifier(5000);
  EXPECT_EQ(FMachine->GetFinBlacklistage(), 1'001'000u);
  EXPECT_TRUE(MessagesServeur().empty());
}

TEST_F(MachineClientControleur, CancellingTheDialogOrAFatalErrorSuspendsTheSearch) {
  Adresser();
  CreerMachine();
  FMachine->Activer();
  Etapes();
  // Changes the state at once; the following steps complete the suspension.
  FMachine->SurAnnulationLogin();
  EXPECT_EQ(FMachine->GetEtat(), ECC_SuspendreRecherche);
  Etapes();
  EXPECT_EQ(FMachine->GetEtat(), ECC_RechercheSuspendue);
  // The link lost once suspended changes nothing.
  FMachine->TraiterPerteLien();
  EXPECT_EQ(FMachine->GetEtat(), ECC_RechercheSuspendue);

  // The state is forced, as only the reaction to an error matters here: false leaves the editing
  // alone, true suspends the search.
  FMachine->ChangerEtat(ECC_EnEdition);
  FMachine->SurErreur(false);
  EXPECT_EQ(FMachine->GetEtat(), ECC_EnEdition);
  FMachine->SurErreur(true);
  EXPECT_EQ(FMachine->GetEtat(), ECC_SuspendreRecherche);
}

TEST_F(MachineClientControleur, NoStepRunsWhileTheMachineIsInsideAStepOrInactive) {
  CreerMachine();
  // ChangerEtat works on an inactive machine; it is the steps that are held back.
  FMachine->ChangerEtat(ECC_SuspendreRecherche);
  // The result is true even when the step does nothing, so it cannot serve to tell whether the
  // machine moved.
  EXPECT_TRUE(FMachine->TraiterEtatCourant());
  EXPECT_EQ(FMachine->GetEtat(), ECC_SuspendreRecherche);
  FMachine->Activer();
  // Deactivated before any step could run, so the waiting state must remain.
  FMachine->Desactiver();
  EXPECT_TRUE(FMachine->TraiterEtatCourant());
  EXPECT_EQ(FMachine->GetEtat(), ECC_SuspendreRecherche);
  int32_t valeur = 5;
  // Returns false and also sets its argument to zero, which the starting value of 5 makes visible.
  EXPECT_FALSE(FMachine->Operation6(valeur));
  EXPECT_EQ(valeur, 0);
  // The text and the flag start with the opposite of what is expected, to prove that
  // GetLoginInitial writes both.
  String texte = u"x";
  TypeLoginOffusque login;
  bool modifiable = false;
  FMachine->GetLoginInitial(texte, login, modifiable);
  EXPECT_TRUE(texte.empty());
  EXPECT_TRUE(modifiable);
  EXPECT_EQ(NomEtatClientControleurOV(ECC_ControleurTrouveOuDeconnecteDuServeur),
            u"ECC_ControleurTrouveOuDeconnecteDuServeur");
  // A value with no name of its own gives a question mark instead of failing.
  EXPECT_EQ(NomEtatClientControleurOV(static_cast<TypeEtatClientControleurOV>(15)), u"?");
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST_F(MachineClientControleur, NoStepRunsWhileAMessageWaitsOnScreenAndLosingTheLinkEndsTheInput) {
  const auto fiches = Creer<test::TServicesFichesScriptes>();
  // The scripted service decides whether a message is on screen and records the requests to end an
  // input.
  TSingletonDictionnaireExtensions::AjouterExtensions({IServicesFiches::IID},
                                                      Ref<IInterface>(fiches->CommeIInterface()));
  Adresser();
  CreerMachine();
  FMachine->Activer();
  fiches->MessageEnAttente = true;
  // The machine is active and has an address, so the waiting message alone holds it back. The
  // result is still true.
  EXPECT_TRUE(FMachine->TraiterEtatCourant());
  EXPECT_EQ(FMachine->GetEtat(), ECC_DeconnecteDuControleur);
  fiches->MessageEnAttente = false;
  Etapes();
  EXPECT_EQ(FMachine->GetEtat(), ECC_EnCoursDeConnexion);

  // The link lost while the entity is shown: the input in progress ends first.
  const auto controle = Creer<TControleAffichageSansFenetre>();
  // With a display control set, the entity counts as shown, which is the case where an input may
  // be in progress.
  FServeur->SetControleAffichage(controle.get());
  FMachine->TraiterPerteLien();
  EXPECT_EQ(FMachine->GetEtat(), ECC_DeconnecteDuControleur);
  // A single request, made with a null control.
  EXPECT_EQ(fiches->Fiches, std::vector<TControl*>{nullptr});
  FServeur->SetControleAffichage(nullptr);
  TSingletonDictionnaireExtensions::SupprimerExtension(IServicesFiches::IID);
}

TEST(AfficheurMessagesReseauSimple, ShowsTheOldestMessageOfAKindAsAnErrorOnePerCall) {
  const auto gestion = Creer<test::TGestionMessageSimpleEnregistreur>();
  // The stack is registered for the whole process, and the displayer reaches the recorder through
  // it.
  EnregistrerPileGestionMessageSimple(Ref<IPileGestionMessageSimple>(
      Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(gestion.get())).get()));
  const auto afficheur = Creer<TAfficheurMessagesEvenementsReseauSimple>();
  afficheur->AfficherMessage(GM_Deconnexion, false);  // none waiting: nothing
  afficheur->AjouterMessage(GM_Deconnexion, u"10.0.0.7", 21200, u"premier", u"Titre", {});
  afficheur->AjouterMessage(GM_Deconnexion, u"10.0.0.7", 21200, u"<b>second</b>", u"Titre", {omrFormatHTML});
  afficheur->AjouterMessage(GM_Delogin, u"10.0.0.7", 21200, u"autre", u"", {});
  // Messages of one kind leave in order of arrival, one per call: "premier" here, then
  // "<b>second</b>" at the next call.
  afficheur->AfficherMessage(GM_Deconnexion, false);
  afficheur->AfficherMessage(GM_Deconnexion, true);
  // The queue of this kind is now empty. The GM_Delogin message is not taken in its place, hence
  // two recorded calls and not three.
  afficheur->AfficherMessage(GM_Deconnexion, false);
  // Removed before the assertions, so that a failing ASSERT cannot leave the stack registered for
  // later tests.
  RetirerPileGestionMessageSimple();
  ASSERT_EQ(gestion->Appels().size(), 2u);
  EXPECT_EQ(gestion->Appels()[0].Texte, u"premier");
  EXPECT_EQ(gestion->Appels()[0].Titre, u"Titre");
  // The kind used for queueing is not the one displayed: a GM_Deconnexion message appears as an
  // error.
  EXPECT_EQ(gestion->Appels()[0].Genre, GM_Erreur);
  EXPECT_FALSE(gestion->Appels()[0].AvecDelai);
  EXPECT_EQ(gestion->Appels()[1].Texte, u"<b>second</b>");
  // The second argument of AfficherMessage asks for a timed display, 10000 here; the first message
  // was shown without one.
  EXPECT_TRUE(gestion->Appels()[1].AvecDelai);
  EXPECT_EQ(gestion->Appels()[1].Delai, 10000);
  // Comes from the omrFormatHTML option given when the message was added.
  EXPECT_TRUE(gestion->Appels()[1].TexteHTML);
  EXPECT_EQ(afficheur->NombreEnAttente(GM_Delogin), 1u);
}

}  // namespace
}  // namespace orv
