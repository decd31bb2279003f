// The connection client of a data server, against a recording connection service: the state read
// from the server, the changes followed by quick refreshes, the connection with the administrator's
// login and the disconnection after the unlock, the server's two questions and their countdown, and
// the client subscribed to the questions as long as it lives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "administration/entites/tests/EssaiServeurAdministre.h"
#include "administration/extensions/GestionASConnexionServeur.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/object/InterfaceExtensible.h"

namespace orv {
namespace {

using test::gMaintenantEssai;

// Journal entries and expected values are UTF-8 std::string, so product strings pass through here
// before they are compared or printed by gtest.
std::string Texte(StringView ATexte) { return UTF8Encode(ATexte); }

// Stands in for the server's connection service. A call appends a line with its name and arguments
// to FJournal, so a test can check what was sent, how many times and in which order. Reads answer
// from FParametres and FEtat, which the tests fill beforehand.
class TServiceConnexionEssai : public TObjetInterfacable, public IServiceASConnexionServeurSecondaireOV {
  ORV_CLASSE(TServiceConnexionEssai, TObjetInterfacable, IServiceASConnexionServeurSecondaireOV)
public:
  TServiceConnexionEssai() : TObjetInterfacable(true) {}

  TypeParametresConnexion GetParametresConnexion() override {
    FJournal.push_back("GetParametresConnexion");
    return FParametres;
  }
  TypeInfosEtatInformationsConnexion GetInfosEtatConnexion() override {
    FJournal.push_back("GetInfosEtatConnexion");
    return FEtat;
  }
  void OperationNonUtilisee() override { FJournal.push_back("OperationNonUtilisee"); }
  void InitialiserParametres() override { FJournal.push_back("InitialiserParametres"); }
  void SetAdresseIP(const String& AAdresse) override { FJournal.push_back("SetAdresseIP " + Texte(AAdresse)); }
  void SetPortTCP(uint16_t APort) override { FJournal.push_back("SetPortTCP " + std::to_string(APort)); }
  void SeConnecter(const TypeLoginOffusque& ALogin, const TypeMotDePasseOffusque& AMotDePasse,
                   const TypeConfirmationSurConnexion& AConfirmations) override {
    // The two confirmations are booleans turned into digits, so {true, false} with the dialog's
    // default login gives "SeConnecter Jean.Dupont Secret!42 10". The entry is written before the
    // error is raised, so a refused connection still shows in the journal.
    FJournal.push_back("SeConnecter " + Texte(ALogin.ValeurEnClair()) + " " + Texte(AMotDePasse.ValeurEnClair()) + " " +
                       std::to_string(AConfirmations.ConfirmerChangementPosteOuAdressesIP) +
                       std::to_string(AConfirmations.ConfirmerReInitialisationAdresseIPEcoute));
    if (!FErreur.empty()) throw Exception(FErreur);
  }
  void SeDeconnecter() override {
    FJournal.push_back("SeDeconnecter");
    if (!FErreur.empty()) throw Exception(FErreur);
  }

  // Counts exact matches of the whole entry, arguments included: "SetPortTCP 21201" would not be
  // counted under "SetPortTCP". The comparison adds 0 or 1.
  size_t Nombre(const std::string& AAppel) const {
    size_t n = 0;
    for (const std::string& appel : FJournal) n += appel == AAppel;
    return n;
  }

  std::vector<std::string> FJournal;
  TypeParametresConnexion FParametres;
  TypeInfosEtatInformationsConnexion FEtat;
  // When not empty, SeConnecter and SeDeconnecter raise it after journalling the call; the other
  // calls ignore it. It stays in force until a test changes it, so one setting can fail several
  // orders in a row.
  String FErreur;
};

// The login dialog: answers the scripted login, or cancels when it is empty; counts its openings.
class TDialogueLoginConnexionEssai : public TObjetInterfacable, public IDialogueLoginAS {
  ORV_CLASSE(TDialogueLoginConnexionEssai, TObjetInterfacable, IDialogueLoginAS)
public:
  TDialogueLoginConnexionEssai() : TObjetInterfacable(true) {}
  // The three texts received are joined with bars, so three empty ones leave "||" in FArguments. A
  // cancel returns before ALogin and AMotDePasse are written, which leaves the caller's variables
  // as they were.
  bool DemanderLoginEtMotDePasse(StringView ACaption, StringView AMessage, StringView ALoginPropose, String& ALogin,
                                 String& AMotDePasse) override {
    ++FOuvertures;
    FArguments = Texte(ACaption) + "|" + Texte(AMessage) + "|" + Texte(ALoginPropose);
    if (FLogin.empty()) return false;
    ALogin = FLogin;
    AMotDePasse = u"Secret!42";
    return true;
  }
  int FOuvertures = 0;
  std::string FArguments;
  String FLogin = u"Jean.Dupont";
};

// Subscribes to the entity's login events and keeps the logins announced as memorised, in clear,
// so a test can tell a login that was given from one that was cancelled. The other events are
// ignored.
class TAbonneLoginConnexionEssai : public TObjetInterfacable, public IAbonneEvenementLoginServeurAdministre {
  ORV_CLASSE(TAbonneLoginConnexionEssai, TObjetInterfacable, IAbonneEvenementLoginServeurAdministre)
public:
  TAbonneLoginConnexionEssai() : TObjetInterfacable(true) {}
  void SurMemorisationLogin(const TypeLoginOffusque& ALogin) override {
    FMemorises.push_back(Texte(ALogin.ValeurEnClair()));
  }
  void SurServeurBaseUtilisateursPret() override {}
  void SurReussiteLogin(const TypeLoginOffusque&, const Guid&, uint32_t) override {}
  void SurDeLogin(bool) override {}
  std::vector<std::string> FMemorises;
};

// Puts one client on a test entity whose connection service, login dialog, message display and
// clock are all under the test's control. Work the client defers goes to FGestion and runs when a
// test calls Passes, so a test can look at the state between a call and its deferred effect.
class ConnexionServeur : public test::TBoucleTraitementsEssai {
protected:
  ConnexionServeur() {
    // The test clock is a global that the tests move forward by hand, so it is set again here to
    // give each test the same starting time whatever ran before.
    gMaintenantEssai = 90000;
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages)));
    TSingletonDictionnaireExtensions::AjouterExtensions({IDialogueLoginAS::IID},
                                                        Ref<IInterface>(FDialogue->CommeIInterface()));
    // The entity looks up its services by interface identifier in this map. Clearing the map later
    // is how a test takes the service away from a client that is already built.
    FServeur->FAutresServices[IServiceASConnexionServeurSecondaireOV::IID] =
        Ref<IInterface>(FService->CommeIInterface());
    FServeur->SetActualisationActive(true);
    FServeur->SetVerrouilleSeul(false);  // logged in
    FServeur->AbonnesLogin().Abonner(Ref<IAbonneEvenementLoginServeurAdministre>(FAbonneLogin));
    // The invoker has to exist before the client, which receives it in its constructor and
    // subscribes to it for the server's questions.
    FInvocateur = FGestionnaire->GetInvocateur<INotificationCSConfirmationConnexionPosteDifferent>();
    FClient = TGestionASConnexionServeurOV::Creer<TGestionASConnexionServeurOV>(*FServeur, FInvocateur);
  }
  ~ConnexionServeur() override {
    // A test may already have released the entity, hence the check for null. When it is still
    // there, the login subscriber is removed first, while its subscriber list can still be
    // reached.
    if (FServeur) FServeur->AbonnesLogin().Desabonner(Ref<IAbonneEvenementLoginServeurAdministre>(FAbonneLogin));
    LibererEntite(FServeur);
    FGestion->Terminer();
    // The extension dictionary and the message stack outlive the fixture. What the constructor
    // added is taken out here, or the next test would find this one's dialog and message recorder.
    TSingletonDictionnaireExtensions::SupprimerExtension(IDialogueLoginAS::IID);
    RetirerPileGestionMessageSimple();
  }

  // Runs the deferred work until the queue is empty, within 100 turns. The bound matters because
  // the clock does not move here: a refresh waiting for its time stays queued, and without the
  // bound the loop would not end.
  void Passes() {
    for (int i = 0; i < 100 && FGestion->ExisteTraitementsEnAttente(); ++i) FGestion->ExecuterTraitement(true);
  }
  // The server's questions, as its notifications reach the console's subscribers.
  INotificationCSConfirmationConnexionPosteDifferent& Serveur() {
    // Goes through the invoker's broadcaster and not straight to FClient, so a question reaches
    // the client through its subscription, and the tests that use it exercise that subscription
    // too.
    return *Interroger<INotificationCSConfirmationConnexionPosteDifferent>(FInvocateur->GetDiffuseur());
  }
  // The connection service's calls other than the refreshes' reads.
  std::vector<std::string> Ordres() const {
    std::vector<std::string> ordres;
    for (const std::string& appel : FService->FJournal)
      if (appel != "GetInfosEtatConnexion" && appel != "GetParametresConnexion") ordres.push_back(appel);
    return ordres;
  }

  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  Ref<test::TVerrouServeurEssai> FVerrou = Creer<test::TVerrouServeurEssai>();
  Ref<test::TAttenteServeurEssai> FAttente = Creer<test::TAttenteServeurEssai>();
  // Built from FVerrou, FGestion and FAttente, which therefore have to stay declared above it:
  // members are initialised in the order of their declaration.
  std::unique_ptr<test::TServeurEssai> FServeur =
      CreerPossede<test::TServeurEssai>(FVerrou, FGestion, test::Information({2026, 1, 0, 5}), FAttente);
  Ref<TServiceConnexionEssai> FService = Creer<TServiceConnexionEssai>();
  Ref<TDialogueLoginConnexionEssai> FDialogue = Creer<TDialogueLoginConnexionEssai>();
  Ref<TAbonneLoginConnexionEssai> FAbonneLogin = Creer<TAbonneLoginConnexionEssai>();
  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrNone);
  Ref<TGestionnaireInvocateursMultiples> FGestionnaire = Creer<TGestionnaireInvocateursMultiples>(true, geiPoursuivre);
  Ref<IInvocateurMultiple> FInvocateur;
  // A plain pointer to a client that lives with the entity. It must not be used once LibererEntite
  // has been called on FServeur.
  TGestionASConnexionServeurOV* FClient = nullptr;
};

TEST_F(ConnexionServeur, TheStateComesFromTheServersRecord) {
  struct Cas {
    bool EnRecherche;
    bool Connecte;
    uint8_t Etat;
  };
  // Searching takes precedence: the state is 1 whether or not the connected flag is set with it.
  // Otherwise it is 2 when connected and 0 when neither flag is set. The first two rows differ in
  // the connected flag alone to pin this down.
  for (const Cas& cas : {Cas{true, true, 1}, Cas{true, false, 1}, Cas{false, true, 2}, Cas{false, false, 0}}) {
    FService->FEtat = {true, cas.EnRecherche, cas.Connecte, false, false};
    FService->FParametres = {u"10.1.2.3", 21201};
    FClient->Actualiser();
    EXPECT_EQ(FClient->GetEtatConnexion(), cas.Etat) << cas.EnRecherche << cas.Connecte;
  }
  EXPECT_EQ(FClient->GetAdresse(), u"10.1.2.3");
  EXPECT_EQ(FClient->GetPort(), 21201);
  // The last row left both the searching and the connected flags false, so being active does not
  // depend on either of them.
  EXPECT_TRUE(FClient->EstActif());
  // The state is read before the parameters.
  EXPECT_EQ(FService->FJournal[0], "GetInfosEtatConnexion");
  EXPECT_EQ(FService->FJournal[1], "GetParametresConnexion");
  // The entity finds the client under its base class, although the object was created as the
  // derived TGestionASConnexionServeurOV. Code that knows only the base class relies on this
  // lookup.
  EXPECT_EQ(FServeur->Get<TGestionASConnexionServeur>(), FClient);
}

TEST_F(ConnexionServeur, OnlyTheProductsFormAnswersTheControllerInterface) {
  EXPECT_TRUE(Supports<IGestionConnexionControleur>(FClient->CommeIInterface()));
  EXPECT_TRUE(Supports<IGestionConnexionServeur>(FClient->CommeIInterface()));
  EXPECT_TRUE(Supports<IActualisable>(FClient->CommeIInterface()));
  // A form without the controller interface: the class's own list.
  class TSansControleur : public TGestionASConnexionServeur {
  public:
    // Passes no invoker, so this form is built without a source of server questions. The client
    // has to accept a null one.
    TSansControleur(TGestionServeurAdministre& AGestion) : TGestionASConnexionServeur(AGestion, nullptr) {}
    bool GetService(Ref<IServiceASConnexionServeurSecondaireOV>&) override { return false; }
  };
  // A second client on the same entity, held on the stack: it is destroyed at the end of the test
  // body, before the fixture releases the entity it refers to.
  TSansControleur autre(*FServeur);
  EXPECT_FALSE(Supports<IGestionConnexionControleur>(autre.CommeIInterface()));
  EXPECT_TRUE(Supports<IGestionConnexionServeur>(autre.CommeIInterface()));
}

TEST_F(ConnexionServeur, EachChangeReachesTheServerThenRefreshesEvery400MsFor4Seconds) {
  struct Cas {
    const char* Nom;
    std::function<void(TGestionASConnexionServeur&)> Action;
    const char* Appel;
  };
  const Cas cas[] = {
      {"port", [](TGestionASConnexionServeur& AClient) { AClient.SetPort(21201); }, "SetPortTCP 21201"},
      {"adresse", [](TGestionASConnexionServeur& AClient) { AClient.SetAdresse(u"10.0.0.9"); },
       "SetAdresseIP 10.0.0.9"},
      {"reinitialiser", [](TGestionASConnexionServeur& AClient) { AClient.Reinitialiser(); }, "InitialiserParametres"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    FService->FJournal.clear();
    // The clock is not set back between the cases, so the times below are measured from the moment
    // of this case's change.
    const uint64_t debut = gMaintenantEssai;
    c.Action(*FClient);
    // Checked before the first pass: the order goes to the service during the call itself, and the
    // refreshes alone are deferred.
    ASSERT_EQ(Ordres(), std::vector<std::string>{c.Appel});
    std::vector<uint64_t> lectures;
    // Moves the clock in steps of 10 over 8 seconds, twice the refresh period, to see the
    // refreshes stop as well as start. A pass that adds a state read notes the time elapsed since
    // the change.
    for (uint64_t t = 0; t <= 8000; t += 10) {
      const size_t avant = FService->Nombre("GetInfosEtatConnexion");
      Passes();
      if (FService->Nombre("GetInfosEtatConnexion") > avant) lectures.push_back(gMaintenantEssai - debut);
      gMaintenantEssai += 10;
    }
    // One read every 400 over 4000 gives at most ten: 400, 800, and so on to 4000. Fewer are
    // accepted because a read is noticed on a 10 step and the next delay may count from there; the
    // last may fall as late as 4400.
    ASSERT_GE(lectures.size(), 8u);
    ASSERT_LE(lectures.size(), 10u);
    EXPECT_GE(lectures.front(), 400u);
    for (size_t i = 1; i < lectures.size(); ++i) EXPECT_GE(lectures[i] - lectures[i - 1], 400u);
    EXPECT_LE(lectures.back(), 4400u);
    // The series ends by itself and leaves the queue empty, which also gives the next case a clean
    // start: a leftover refresh would be counted among its reads.
    EXPECT_FALSE(FGestion->ExisteTraitementsEnAttente());
  }
}

TEST_F(ConnexionServeur, WithoutTheServersServiceNothingHappens) {
  FService->FEtat = {true, false, true, false, false};
  FService->FParametres = {u"10.1.2.3", 21201};
  // One refresh with the service present gives the client a state of 2 and a port. The calls that
  // follow can then be seen to leave these values alone, and BasculerConnexion takes its
  // disconnection branch.
  FClient->Actualiser();
  FServeur->FAutresServices.clear();
  FService->FJournal.clear();
  FClient->Actualiser();
  FClient->SetPort(1);
  FClient->SetAdresse(u"x");
  FClient->Reinitialiser();
  FClient->Connecter({true, false});
  FClient->BasculerConnexion();  // connected: a disconnection
  EXPECT_TRUE(FService->FJournal.empty());
  // The dialog stayed closed although Connecter was called: the service is looked for before the
  // administrator is asked for a login that could not be used.
  EXPECT_EQ(FDialogue->FOuvertures, 0);
  EXPECT_FALSE(FGestion->ExisteTraitementsEnAttente());
  EXPECT_TRUE(FMessages->Appels().empty());
  // What was read before stays.
  EXPECT_EQ(FClient->GetEtatConnexion(), 2);
  EXPECT_EQ(FClient->GetPort(), 21201);
}

TEST_F(ConnexionServeur, SwitchingOnAsksTheLoginAndACancelSendsNothing) {
  // An empty scripted login makes the dialog cancel. The client has not been refreshed, so its
  // state is not connected and the switch goes towards a connection.
  FDialogue->FLogin.clear();
  FClient->BasculerConnexion();
  EXPECT_EQ(FDialogue->FOuvertures, 1);
  EXPECT_EQ(FDialogue->FArguments, "||");  // the dialog's own caption, no message, no login proposed
  EXPECT_TRUE(Ordres().empty());
  EXPECT_TRUE(FAbonneLogin->FMemorises.empty());
  EXPECT_FALSE(FGestion->ExisteTraitementsEnAttente());

  FDialogue->FLogin = u"Jean.Dupont";
  FClient->BasculerConnexion();
  // The final "00" means that neither confirmation is given: an ordinary connection leaves the
  // server free to ask its questions.
  EXPECT_EQ(Ordres(), std::vector<std::string>{"SeConnecter Jean.Dupont Secret!42 00"});
  EXPECT_EQ(FAbonneLogin->FMemorises, std::vector<std::string>{"Jean.Dupont"});
  EXPECT_EQ(FServeur->LoginMemorise().ValeurEnClair(), u"Jean.Dupont");
  EXPECT_TRUE(FGestion->ExisteTraitementsEnAttente());  // the quick refreshes
  // Connecting does not go through the unlock request; the login dialog is enough. The next test
  // shows the opposite for disconnecting.
  EXPECT_EQ(FServeur->FDemandesDeverrouillage, 0);
}

TEST_F(ConnexionServeur, SwitchingOffNeedsTheUnlockAndFailuresAreShown) {
  FService->FEtat = {true, false, true, false, false};
  FClient->Actualiser();
  FService->FJournal.clear();

  // The unlock is refused: it was requested once, and the order was not sent to the server.
  FServeur->FDeverrouillage = false;
  FClient->BasculerConnexion();
  EXPECT_EQ(FServeur->FDemandesDeverrouillage, 1);
  EXPECT_TRUE(Ordres().empty());

  FServeur->FDeverrouillage = true;
  FService->FErreur = u"Le serveur ne répond plus.";
  FClient->BasculerConnexion();
  // The service journals the call before raising, so the order is seen here even though it failed.
  // The exception does not leave BasculerConnexion; its text becomes an untitled information
  // message.
  EXPECT_EQ(Ordres(), std::vector<std::string>{"SeDeconnecter"});
  ASSERT_EQ(FMessages->Appels().size(), 1u);
  EXPECT_EQ(FMessages->Appels()[0].Texte, u"Le serveur ne répond plus.");
  EXPECT_EQ(FMessages->Appels()[0].Titre, u"");
  EXPECT_EQ(FMessages->Appels()[0].Genre, GM_Information);

  FService->FJournal.clear();
  // Called directly while the client still holds the connected state: Connecter does not look at
  // the state, unlike BasculerConnexion. Value-initialised confirmations are both false, hence the
  // "00". FErreur is still set, so this order fails too and adds a second message.
  FClient->Connecter({});
  EXPECT_EQ(Ordres(), std::vector<std::string>{"SeConnecter Jean.Dupont Secret!42 00"});
  ASSERT_EQ(FMessages->Appels().size(), 2u);
  EXPECT_EQ(FMessages->Appels()[1].Texte, u"Le serveur ne répond plus.");
}

TEST_F(ConnexionServeur, TheServersQuestionsAreWordedAsItAsks) {
  struct Cas {
    const char* Nom;
    std::function<void(INotificationCSConfirmationConnexionPosteDifferent&)> Question;
    const char16_t* Texte;
    // The confirmation that a yes must send back, seen in the journal as two digits: {true, false}
    // for a changed workstation or address gives "10", {false, true} for a listening address gives
    // "01".
    TypeConfirmationSurConnexion Confirmations;
  };
  const Cas cas[] = {
      {"poste et adresses",
       [](auto& AServeur) {
         // The first flag says that the workstation's name changed, the second that its address
         // did. The three cases on this notification cover both together and each alone, because
         // the wording differs for each.
         AServeur.SurDemandeConfirmationPosteOuAdressesIP(true, u"A", u"B", true, u"10.0.0.1", u"10.0.0.2");
       },
       u"Lors de son dernier lancement ce planning était associé à un autre poste.\r\nLe lancement depuis ce poste "
       u"aura pour effet de réinitialiser le nom et l'adresse IP du poste associé (ancien nom = \"A\", nouveau nom = "
       u"\"B\" et ancienne IP = \"10.0.0.1\", nouvelle IP = \"10.0.0.2\").\r\nConfirmez-vous le lancement ?",
       {true, false}},
      {"poste",
       [](auto& AServeur) { AServeur.SurDemandeConfirmationPosteOuAdressesIP(true, u"A", u"B", false, u"", u""); },
       u"Lors de son dernier lancement ce planning était associé à un autre poste.\r\nLe lancement depuis ce poste "
       u"aura pour effet de réinitialiser le nom du poste associé (ancien nom = \"A\", nouveau nom = \"B\")."
       u"\r\nConfirmez-vous le lancement ?",
       {true, false}},
      {"adresses",
       [](auto& AServeur) {
         AServeur.SurDemandeConfirmationPosteOuAdressesIP(false, u"A", u"A", true, u"10.0.0.1", u"10.0.0.2");
       },
       u"Lors de son dernier lancement ce planning était associé à un autre poste.\r\nLe lancement depuis ce poste "
       u"aura pour effet de réinitialiser l'adresse IP du poste associé (ancienne valeur = \"10.0.0.1\", nouvelle "
       u"valeur = \"10.0.0.2\").\r\nConfirmez-vous le lancement ?",
       {true, false}},
      {"une adresse d'écoute",
       [](auto& AServeur) { AServeur.SurDemandeConfirmationReInitialisationAdresseEcoute(u"10.0.0.1", false); },
       u"Impossible d'écouter sur l'adresse IP 10.0.0.1 (elle ne correspond pas à ce poste).\r\nConfirmez-vous le "
       u"lancement en réinitialisant cette adresse ?",
       {false, true}},
      {"plusieurs adresses d'écoute",
       [](auto& AServeur) { AServeur.SurDemandeConfirmationReInitialisationAdresseEcoute(u"10.0.0.1", true); },
       u"Impossible d'écouter sur l'adresse IP 10.0.0.1 (elle ne correspond pas à ce poste).\r\nConfirmez-vous le "
       u"lancement en réinitialisant cette adresse ?Vous pourrez ensuite configurer votre adresse d'écoute parmi "
       u"celles disponibles dans les paramètres de publication.",
       {false, true}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // The recorder keeps the messages of the earlier cases, so the counts are compared with this
    // starting value and the message looked at is the last one.
    const size_t messages = FMessages->Appels().size();
    FService->FJournal.clear();
    c.Question(Serveur());
    // Nothing shown inside the notification: the question waits for the main loop.
    EXPECT_EQ(FMessages->Appels().size(), messages);
    // The answer is scripted before the pass, since the pass is what shows the question and reads
    // the answer at once.
    FMessages->Repondre({mrYes});
    Passes();
    ASSERT_EQ(FMessages->Appels().size(), messages + 1);
    const test::TypeAppelMessageSimple& appel = FMessages->Appels().back();
    EXPECT_EQ(appel.Texte, c.Texte);
    EXPECT_TRUE(appel.AvecDelai);
    EXPECT_EQ(appel.Titre, u"");
    EXPECT_EQ(appel.Delai, 10000);
    EXPECT_EQ(appel.Genre, 1);
    EXPECT_EQ(appel.Boutons, 3);
    EXPECT_TRUE(appel.Modal);
    EXPECT_EQ(appel.Empilable, 0);
    EXPECT_FALSE(appel.TexteHTML);
    // The yes connects with the confirmation of this question.
    EXPECT_EQ(Ordres(),
              std::vector<std::string>{"SeConnecter Jean.Dupont Secret!42 " +
                                       std::to_string(c.Confirmations.ConfirmerChangementPosteOuAdressesIP) +
                                       std::to_string(c.Confirmations.ConfirmerReInitialisationAdresseIPEcoute)});
  }
}

TEST_F(ConnexionServeur, OnlyAnExplicitYesConnects) {
  // The countdown left alone, a no, a cancel: nothing is asked nor sent.
  for (const TModalResult reponse : {mrNone, mrNo, mrCancel}) {
    // The question is asked again on each turn, because an answer uses it up. Both parts are
    // flagged as changed, so the text is not empty for want of a reason to ask.
    Serveur().SurDemandeConfirmationPosteOuAdressesIP(true, u"A", u"B", true, u"10.0.0.1", u"10.0.0.2");
    FMessages->Repondre({reponse});
    Passes();
  }
  // The three questions were really shown, so the absence of a login and of an order comes from
  // the answers and not from questions that got lost.
  EXPECT_EQ(FMessages->Appels().size(), 3u);
  EXPECT_EQ(FDialogue->FOuvertures, 0);
  EXPECT_TRUE(Ordres().empty());
}

TEST_F(ConnexionServeur, ALockedEntityQueuesNoQuestion) {
  // The fixture starts unlocked; locking here comes before the notifications, which are what the
  // lock has to stop.
  FServeur->SetVerrouilleSeul(true);
  Serveur().SurDemandeConfirmationPosteOuAdressesIP(true, u"A", u"B", true, u"10.0.0.1", u"10.0.0.2");
  Serveur().SurDemandeConfirmationReInitialisationAdresseEcoute(u"10.0.0.1", true);
  // Looked at before the pass: the locked client does not even queue the question. Checking the
  // messages alone would not tell this from a question dropped when its turn came.
  EXPECT_FALSE(FGestion->ExisteTraitementsEnAttente());
  Passes();
  EXPECT_TRUE(FMessages->Appels().empty());
}

TEST_F(ConnexionServeur, AQuestionLeftQueuedWhenTheEntityGoesDoesNothing) {
  Serveur().SurDemandeConfirmationReInitialisationAdresseEcoute(u"10.0.0.1", false);
  // The question must be waiting before the entity goes, otherwise the rest of the test would
  // prove nothing about queued work.
  ASSERT_TRUE(FGestion->ExisteTraitementsEnAttente());
  EXPECT_EQ(FInvocateur->NombreAbonnes(), 1);
  // Takes the client away with the entity; FClient is dangling from here on, and the fixture's
  // destructor finds FServeur already released.
  LibererEntite(FServeur);
  // The client left the server's questions with its entity.
  EXPECT_EQ(FInvocateur->NombreAbonnes(), 0);
  // A yes is ready, so a question that survived its client would both be shown and lead to a
  // connection. The queued work has to notice that its client is gone.
  FMessages->Repondre({mrYes});
  Passes();
  EXPECT_TRUE(FMessages->Appels().empty());
  EXPECT_EQ(FDialogue->FOuvertures, 0);
}

}  // namespace
}  // namespace orv
