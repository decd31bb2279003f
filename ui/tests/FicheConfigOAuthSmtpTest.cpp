// The OAuth configuration form: the predefined applications the machine settings describe (a table
// of accounts, servers and held keys), an incomplete configuration, the token requests run through
// the form against the identity provider and relay gateway of the tests (the authorisation window
// polling on the test clock, a Cancel while a polling request is held, a cut token endpoint), and
// the test e-mail sent to the SMTP peer with the tokens.
#include "ui/dialogs/FicheConfigOAuthSmtp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/object/AttenteBloquante.h"
#include "mail/settings/RecuperateurJetonsOAuth2ClientGraphique.h"
#include "mail/tests/PointTermJetonsEssai.h"
#include "mail/tests/SessionSmtpEssai.h"
#include "platform/vcl/ServicesApplication.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "platform/win/CleRegistre.h"
#include "system/environnement/InformationApplication.h"
#include "system/threads/AttenteApplication.h"
#include "system/windows/OutilsSysteme.h"
#include "tests/support/DossierTemporaire.h"
#include "ui/controls/KBGroupBox.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/FicheLancementAuthNavigateur.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/tests/FenetreModaleEssai.h"

namespace orv {
namespace {

// Relative to the control's own corner, as SimulerClic expects, not to the form.
TPoint MilieuConfigOAuth(const TControl& AControle) { return {AControle.Width() / 2, AControle.Height() / 2}; }

// Writes one string value under the machine settings key, creating the key if needed. An ASSERT
// here leaves this function only, so a caller goes on with the setting absent.
void ReglageOAuthEssai(StringView ANom, StringView AValeur) {
  TCleRegistre cle;
  ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, KEY_WRITE), 0);
  ASSERT_EQ(cle.EcrireValeur(ANom, TValeurRegistre::Chaine(AValeur)), 0);
}

// The predefined applications of the tests.
void ReglagesApplicationsEssai() {
  ReglageOAuthEssai(kValeurHoteSmtpMicrosoft365, u"smtp.m365.essai");
  ReglageOAuthEssai(kValeurHotePlateformeIdentite, u"login.essai");
  ReglageOAuthEssai(kValeurHoteServiceOutlook, u"outlook.essai");
  // Two domains in one value, separated by a semicolon and a space. The table below uses an
  // account from each, so the splitting, the trimming and a difference of case are all covered.
  ReglageOAuthEssai(kValeurDomainesMinistere, u"ac-essai.fr; education.essai");
  ReglageOAuthEssai(kValeurIdClientKerbel, TypeLoginOffusque::Create(u"id-kerbel").ValeurHexa());
  ReglageOAuthEssai(kValeurIdClientMinistere, TypeLoginOffusque::Create(u"id-ministere").ValeurHexa());
  ReglageOAuthEssai(kValeurSecretClientMinistere, TypeMotDePasseOffusque::Create(u"secret-min").ValeurHexa());
}

// Builds SMTP settings with one confirmed sender, port 587 and OAuth authentication. The server
// and the login are what the form uses to choose a predefined application; a test that talks to a
// real peer replaces the port afterwards.
TypeParametresSmtp ParametresOAuthEssai(StringView AServeur, StringView ALogin, const TypeConfigOAuthSmtp& AConfig) {
  TypeParametresSmtp parametres;
  TypeInfoExpediteurSmtp expediteur;
  expediteur.NomEtAdresse = TypeNomEtAdresseEMail::Create(u"Secrétariat", u"secretariat@lycee.fr");
  expediteur.Confirmes = true;
  parametres.ComptesExpediteur.AjouterInfoExpediteur(expediteur);
  parametres.ConfigSmtp.NomServeur = String(AServeur);
  parametres.ConfigSmtp.PortTcpServeur = 587;
  parametres.ConfigSmtp.AvecAuthentification = true;
  parametres.ConfigSmtp.GenreAuthentification = gasOAuth;
  parametres.ConfigSmtp.Identifiant = TypeLoginOffusque::Create(ALogin);
  // A copy, so one configuration can serve several rows of a table without a form changing it for
  // the next.
  parametres.ConfigSmtp.ConfigOAuth = AConfig.Dupliquer();
  parametres.CompleterValeursParDefaut();
  return parametres;
}

class FicheConfigOAuthEssai : public test::PointTermJetonsEssai {
protected:
  FicheConfigOAuthEssai() {
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages.get())));
    AvancerTemps(0);
  }
  // The handler is registered outside the fixture, so it is withdrawn here; otherwise later tests
  // would still report to this recorder.
  ~FicheConfigOAuthEssai() override { RetirerPileGestionMessageSimple(); }

  // The form made while the keys AShift are held, as the SMTP frame makes it from a click.
  std::unique_ptr<TFicheConfigOAuthSmtp> Fiche(const TypeParametresSmtp& AParametres, TShiftState AShift = {},
                                               bool AAvecChoixScenario = false,
                                               const Ref<IInformationApplication>& AInformation = nullptr) {
    // Declared outside the click handler and built without an owner, so the form outlives the host
    // window, which is destroyed when this function returns.
    std::unique_ptr<TFicheConfigOAuthSmtp> fiche;
    TKBSkinForm hote(nullptr);
    auto& bouton = Creer<TKBButton>(hote);
    bouton.SetParent(&hote);
    bouton.SetBounds(0, 0, 80, 25);
    // The form is constructed inside the click because that is when the simulated keys count as
    // held; built after the click, it would see none of them and the swapped rows would fail.
    bouton.OnClick = [&](TComponent&) {
      fiche = std::make_unique<TFicheConfigOAuthSmtp>(nullptr, AInformation, FSessionHttp(), FAttente, AParametres,
                                                      FBase + u"/passerelle", AAvecChoixScenario, nullptr);
    };
    hote.Show();
    TraiterEvenements();
    SimulerClic(bouton, MilieuConfigOAuth(bouton), mbLeft, AShift);
    TraiterEvenements();
    hote.Hide();
    return fiche;
  }
  // Gives the session of the token peer when the base class has one, and otherwise a plain session
  // made on first use and kept by the fixture, since the form holds on to it after Fiche returns.
  TSessionClientsHttp& FSessionHttp() {
    if (!FSessions) FSessionsSansPair = std::make_unique<TSessionClientsHttp>(TypeInfoCreationSessionClientsHttp{});
    return FSessions ? FSessions->GetSession() : *FSessionsSansPair;
  }
  // Forgets the messages shown so far.
  void NouveauxMessages() {
    // The recorder is replaced, not emptied, so anything still referring to the old one's calls
    // should be dropped first. Loops over several cases call this to have each case start from an
    // empty list.
    RetirerPileGestionMessageSimple();
    FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrOk);
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages.get())));
  }
  // Copies the texts in the order they were shown. Tests compare the whole list, so an extra
  // message fails them just as a missing one does.
  std::vector<String> Messages() const {
    std::vector<String> textes;
    for (const test::TypeAppelMessageSimple& appel : FMessages->Appels()) textes.push_back(appel.Texte);
    return textes;
  }

  Ref<IAttente> FAttente = Creer<TAttenteBloquante>(true);
  std::unique_ptr<TSessionClientsHttp> FSessionsSansPair;
  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrOk);
};

// Each row builds a form and checks which application it selects. On the Microsoft 365 host an
// ordinary account gets the maker's and a ministry account the ministry's; holding Shift and Ctrl
// exchanges the two. On another server there is none.
TEST_F(FicheConfigOAuthEssai, PredefinedApplicationsFollowTheServerTheAccountAndTheHeldKeys) {
  ReglagesApplicationsEssai();
  // Rows are recognised as empty by the address of this object, so a new row with an empty
  // configuration must point here and not at an equal copy.
  const TypeConfigOAuthSmtp vide;
  TypeConfigOAuthSmtp kerbelStocke;
  // The same identifier as the one in the machine settings, which is how the form knows it for a
  // predefined application and not the user's own.
  kerbelStocke.IdClient = TypeLoginOffusque::Create(u"id-kerbel");
  kerbelStocke.SecretClient = TypeMotDePasseOffusque::Create(u"x");
  kerbelStocke.PointTermJeton = u"https://autre.essai/token";
  const String kerbel = u"- Application prédéfinie enregistrée par Kerbel -";
  const String ministere = u"- Application prédéfinie enregistrée par le ministère de l'Vevidazov azezivivo -";
  // Predefinie is the expectation on the code grant and PredefinieEnDevice the one after switching
  // to the device grant. The second is read only when the first is true.
  const struct {
    const char* Cas;
    const char16_t* Serveur;
    const char16_t* Login;
    TShiftState Touches;
    const TypeConfigOAuthSmtp* Config;
    bool Predefinie;
    const char16_t* IdClient;  // read back on the code grant
    String Texte;
    bool PredefinieEnDevice;
  } cas[] = {
      {"maker's for an ordinary account",
       u"SMTP.M365.essai",
       u"secretariat@ecole.fr",
       {},
       &vide,
       true,
       u"id-kerbel",
       kerbel,
       true},
      {"ministry's for a ministry account",
       u"smtp.m365.essai",
       u"prof@AC-essai.fr",
       {},
       &vide,
       true,
       u"id-ministere",
       ministere,
       false},
      {"swapped for a ministry account",
       u"smtp.m365.essai",
       u"prof@education.essai",
       {ssShift, ssCtrl},
       &vide,
       true,
       u"id-kerbel",
       kerbel,
       true},
      {"swapped for an ordinary account",
       u"smtp.m365.essai",
       u"secretariat@ecole.fr",
       {ssShift, ssCtrl},
       &vide,
       true,
       u"id-ministere",
       ministere,
       false},
      {"another server clears a predefined identifier",
       u"smtp.ecole.fr",
       u"secretariat@ecole.fr",
       {},
       &kerbelStocke,
       false,
       u"",
       String(),
       false},
      {"an empty configuration on another server", u"smtp.ecole.fr", u"", {}, &vide, false, u"", String(), false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    const auto fiche = Fiche(ParametresOAuthEssai(c.Serveur, c.Login, *c.Config), c.Touches);
    ASSERT_TRUE(fiche);
    EXPECT_EQ(fiche->Caption(), u"Configuration OAuth");
    EXPECT_EQ(fiche->ScenarioCourant(), soaCodeGrant);
    EXPECT_TRUE(fiche->rbCodeGrant->Checked());
    EXPECT_FALSE(fiche->gbScenario->Visible());
    EXPECT_EQ(fiche->AvecAppPredefinie(), c.Predefinie);
    EXPECT_EQ(fiche->gbAppKerbel->Visible(), c.Predefinie);
    EXPECT_EQ(fiche->gbAppPerso->Visible(), !c.Predefinie);
    EXPECT_EQ(fiche->cbPkce->Checked(), c.Config == &vide) << "an empty configuration takes PKCE";
    EXPECT_FALSE(fiche->btnActualiserJetons->Enabled()) << "no token yet";
    // An empty login hides the test e-mail button altogether; with a login it is shown, but stays
    // disabled as long as there is no token.
    EXPECT_EQ(fiche->btnTestEMail->Visible(), !String(c.Login).empty());
    if (fiche->btnTestEMail->Visible()) EXPECT_FALSE(fiche->btnTestEMail->Enabled());
    EXPECT_EQ(fiche->lbInfoJetons->Caption(), u"Il n'y a pas de jeton OAuth pour l'instant");
    const TypeConfigOAuthSmtp lue = fiche->GetConfigOAuth();
    EXPECT_EQ(lue.IdClient.ValeurEnClair(), c.IdClient);
    if (c.Predefinie) {
      EXPECT_EQ(fiche->lbAppKerbel->Caption(), c.Texte);
      // These 20 characters are the scheme, the host from the settings and the slash after it. The
      // rest of the path is left unchecked.
      EXPECT_EQ(lue.PointTermJeton.substr(0, 20), u"https://login.essai/");
      EXPECT_EQ(lue.Etendue, u"https://outlook.essai/SMTP.Send offline_access");
      // The secret has to follow the application: the ministry's comes from the settings, and the
      // maker's reads back empty.
      EXPECT_EQ(lue.SecretClient.ValeurEnClair(), c.Texte == ministere ? u"secret-min" : u"");
      // The device grant: the same application, or the user's own with no way back.
      fiche->ChoisirScenario(soaDeviceGrant);
      EXPECT_EQ(fiche->AvecAppPredefinie(), c.PredefinieEnDevice);
      EXPECT_EQ(fiche->gbAppPerso->Visible(), !c.PredefinieEnDevice);
      if (!c.PredefinieEnDevice) EXPECT_FALSE(fiche->btnVersAppKerbel->Visible());
      EXPECT_TRUE(fiche->pnPointTermPeripherique->Visible());
      EXPECT_FALSE(fiche->pnPointTermAutorisation->Visible());
      EXPECT_FALSE(fiche->cbPkce->Visible());
    } else {
      // The stored identifier and its secret are cleared on a foreign server, while the token
      // endpoint typed by the user is kept, as the last check of this branch shows.
      EXPECT_EQ(fiche->edIdClient->Text(), u"");
      EXPECT_EQ(fiche->edSecretClient->Text(), u"");
      EXPECT_EQ(fiche->edPointTermAutorisation->Text(), u"");
      EXPECT_EQ(fiche->edEtendue->Text(), u"");
      EXPECT_EQ(fiche->edPointTermJeton->Text(), c.Config == &vide ? u"" : u"https://autre.essai/token");
    }
  }
}

TEST_F(FicheConfigOAuthEssai, WithoutTheSettingsNoApplicationIsPredefined) {
  // The server and the account are ones that get the maker's application in the table above. The
  // settings are not written here, and that alone must leave the form without any.
  const auto fiche = Fiche(ParametresOAuthEssai(u"smtp.m365.essai", u"secretariat@ecole.fr", {}));
  ASSERT_TRUE(fiche);
  EXPECT_FALSE(fiche->AvecAppPredefinie());
  EXPECT_FALSE(fiche->AppPredefinieExiste(soaCodeGrant));
  EXPECT_FALSE(fiche->btnVersAppKerbel->Visible());
}

TEST_F(FicheConfigOAuthEssai, AnIncompleteConfigurationIsToldAndTheFormStaysOpen) {
  // Has an identifier and an authorisation endpoint but no token endpoint, so a request could not
  // be completed. The click must end in a message, before any authorisation window opens.
  TypeConfigOAuthSmtp config;
  config.IdClient = TypeLoginOffusque::Create(u"client 1");
  config.PointTermAutorisation = u"https://login.ecole.fr/autoriser";
  const auto fiche = Fiche(ParametresOAuthEssai(u"smtp.ecole.fr", u"secretariat@ecole.fr", config));
  ASSERT_TRUE(fiche);
  fiche->Show();
  SimulerClic(*fiche->btnDemanderJetons, MilieuConfigOAuth(*fiche->btnDemanderJetons));
  TraiterEvenements();
  EXPECT_EQ(Messages(), std::vector<String>{u"La configuration OAuth est incomplète."});
  EXPECT_TRUE(fiche->Visible());
  EXPECT_FALSE(fiche->GetConfigOAuth().AvecJetons);
}

// Against the identity provider and its gateway.
class FicheConfigOAuthPair : public FicheConfigOAuthEssai {
protected:
  void SetUp() override {
    DemarrerPointTermJetons({{"client", "client 1\ns3c ret/é\nrt1"}, {"secret", "S3cr€t"}});
    // A skip or a fatal failure inside the helper ends just the helper, so both are tested here
    // before going on.
    if (IsSkipped() || HasFatalFailure()) return;
    // Must hold the same value as the "secret" entry given to the peer above. It contains a
    // non-ASCII character, so both sides also have to agree on its encoding.
    ReglageOAuthEssai(kValeurSecretControlePasserelle, TypeMotDePasseOffusque::Create(u"S3cr€t").ValeurHexa());
  }

  // Fills the endpoints of both grants whatever the scenario, so the tests differ by AScenario
  // alone. The identifier and the client secret must stay equal to the first two lines of the
  // peer's "client" entry.
  TypeConfigOAuthSmtp ConfigPair(TypeScenarioOAuth AScenario) const {
    TypeConfigOAuthSmtp config;
    config.Scenario = AScenario;
    config.IdClient = TypeLoginOffusque::Create(u"client 1");
    config.SecretClient = TypeMotDePasseOffusque::Create(u"s3c ret/é");
    config.PointTermAutorisation = FBase + u"/autoriser";
    config.PointTermPeripherique = FBase + u"/oauth2/device";
    config.PointTermJeton = FBase + u"/oauth2/token";
    config.Etendue = u"https://outlook.office.com/SMTP.Send offline_access";
    config.Pkce = true;
    return config;
  }

  // Clicks "Demander des jetons OAuth" and moves the clock by AIntervalleMs until the authorisation
  // window closes; AOuverte gets whether it was still open after each tick.
  void DemanderJetons(TFicheConfigOAuthSmtp& AFiche, uint64_t AIntervalleMs, std::vector<bool>& AOuverte) {
    // Posted before the click, which returns only when the authorisation window has closed.
    // AOuverte and the interval can therefore be held by reference.
    test::DansFenetreModale<TFicheLancementAuthNavigateur>([&](TFicheLancementAuthNavigateur& AAutorisation) {
      // Bounded to 8 ticks: if the window never finishes, the vector holds eight times true, the
      // helper cancels the window and the comparison fails with a readable list.
      for (int i = 0; i < 8 && AAutorisation.ModalResult() == mrNone; ++i) {
        AvancerTemps(AIntervalleMs);
        TraiterEvenements();
        AOuverte.push_back(AAutorisation.ModalResult() == mrNone);
      }
    });
    SimulerClic(*AFiche.btnDemanderJetons, MilieuConfigOAuth(*AFiche.btnDemanderJetons));
    TraiterEvenements();
  }
};

TEST_F(FicheConfigOAuthPair, CodeGrantPollsTheGatewayUntilItsAnswerAndKeepsTheTokensForOK) {
  if (IsSkipped()) return;
  const auto fiche = Fiche(ParametresOAuthEssai(u"smtp.ecole.fr", u"secretariat@ecole.fr", ConfigPair(soaCodeGrant)));
  ASSERT_TRUE(fiche);
  fiche->Show();
  std::vector<bool> ouverte;
  // Ticks of 5 s match the pace of this window's polling, one request for each: still open after 5
  // and 10 s, closed at 15 s.
  DemanderJetons(*fiche, 5000, ouverte);
  // "/pull" answers 428 twice, then 200.
  EXPECT_EQ(ouverte, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(Messages(), std::vector<String>{u"Les jetons OAuth ont été obtenus avec succès."});
  // The expiry date at the end changes from run to run, so just the beginning of the text is
  // compared; rfind with position 0 tests a prefix.
  const String info = fiche->lbInfoJetons->Caption();
  EXPECT_EQ(info.rfind(u"Il y a un jeton d'accès et un jeton d'actualisation OAuth. Expiration du jeton d'accès : ", 0),
            0u)
      << UTF8Encode(info);
  EXPECT_TRUE(fiche->btnActualiserJetons->Enabled());
  EXPECT_TRUE(fiche->btnTestEMail->Enabled());
  const TypeConfigOAuthSmtp config = fiche->GetConfigOAuth();
  EXPECT_TRUE(config.AvecJetons);
  EXPECT_FALSE(config.JetonAcces.ValeurEnClair().empty());
  EXPECT_FALSE(config.JetonActualisation.ValeurEnClair().empty());
}

TEST_F(FicheConfigOAuthPair, DeviceGrantPollsWhilePendingAndARefusalIsShown) {
  if (IsSkipped()) return;
  // Ouverte lists the window's state after each tick of 3 s. In normal mode two answers are
  // pending and the third brings the tokens; with "400" the first answer is a refusal and closes
  // the window at once.
  const struct {
    const char* Mode;
    std::vector<bool> Ouverte;
    bool Jetons;
  } cas[] = {
      {"normal", {true, true, false}, true},
      {"400", {false}, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Mode);
    // Tells the peer how to answer before the form sends its first request.
    Controle("mode", c.Mode);
    NouveauxMessages();
    const auto fiche =
        Fiche(ParametresOAuthEssai(u"smtp.ecole.fr", u"secretariat@ecole.fr", ConfigPair(soaDeviceGrant)));
    ASSERT_TRUE(fiche);
    EXPECT_TRUE(fiche->gbScenario->Visible() || !fiche->rbCodeGrant->Checked());
    fiche->Show();
    std::vector<bool> ouverte;
    DemanderJetons(*fiche, 3000, ouverte);
    EXPECT_EQ(ouverte, c.Ouverte);
    ASSERT_EQ(Messages().size(), 1u);
    if (c.Jetons)
      EXPECT_EQ(Messages()[0], u"Les jetons OAuth ont été obtenus avec succès.");
    else
      EXPECT_EQ(Messages()[0].rfind(u"Rejet de la demande de jeton (code 400", 0), 0u) << UTF8Encode(Messages()[0]);
    // After a refusal the configuration must still say it has no tokens, and the form stays open
    // for another try.
    EXPECT_EQ(fiche->GetConfigOAuth().AvecJetons, c.Jetons);
    EXPECT_TRUE(fiche->Visible());
    fiche->Hide();
  }
}

// Acts in the authorisation window once it is up, then cancels it if still open. With the console's
// wait, the token requests before it run the loop, and this with it, many times over: the window is
// awaited for a while of real time rather than for some turns.
void DansAutorisation(std::function<void(TFicheLancementAuthNavigateur&)> AAction,
                      std::chrono::steady_clock::time_point AFin = std::chrono::steady_clock::now() +
                                                                   std::chrono::seconds(30)) {
  // Looks for the window at each turn of the loop and posts itself again until it is there. AFin
  // is passed on, since its default would otherwise restart the 30 s at every turn.
  BoucleEssais().Poster([AAction = std::move(AAction), AFin]() mutable {
    TFicheLancementAuthNavigateur* autorisation = nullptr;
    for (int i = 0; i < Screen().FormCount(); ++i)
      if (auto* f = dynamic_cast<TFicheLancementAuthNavigateur*>(Screen().Forms(i)); f && f->Visible())
        autorisation = f;
    if (!autorisation) {
      // Returning here stops the reposting, so a window that does not open gives one failure and
      // not an endless loop.
      ASSERT_LT(std::chrono::steady_clock::now(), AFin) << "the authorisation window did not open";
      DansAutorisation(std::move(AAction), AFin);
      return;
    }
    AAction(*autorisation);
    TraiterEvenements();
    if (autorisation->ModalResult() == mrNone) autorisation->SetModalResult(mrCancel);
  });
}

// Runs AAction from inside the wait of the authorisation window's next polling request; posted
// before the tick that sends it.
void PendantInterrogation(TFicheLancementAuthNavigateur& AAutorisation, std::function<void()> AAction,
                          int ATours = 100) {
  // The task can find a request under way only because the wait runs the loop while the answer is
  // awaited; with a wait that blocks, it would not run until the request was over. The window is
  // held by reference and must outlive these turns.
  BoucleEssais().Poster([&AAutorisation, AAction = std::move(AAction), ATours]() mutable {
    if (!AAutorisation.InterrogationEnCours()) {
      // At most 100 turns, counted down through the reposts, so that a tick which sends nothing
      // ends in a failure.
      ASSERT_GT(ATours, 0) << "no polling request was sent";
      PendantInterrogation(AAutorisation, std::move(AAction), ATours - 1);
      return;
    }
    AAction();
  });
}

TEST_F(FicheConfigOAuthPair, ACancelDuringAHeldPollTakesEffectWithItsAnswer) {
  if (IsSkipped()) return;
  // Libres chooses which answer is held. With 0 it is the first, still pending, and the cancel
  // wins; with 2 it is the third, the one that grants, and the tokens win over the cancel.
  const struct {
    const char* Cas;
    int Libres;  // polls answered before the held one
    TModalResult Resultat;
  } cas[] = {
      {"the held answer is pending: the window gives up", 0, mrCancel},
      {"the held answer grants: the tokens are kept", 2, mrOk},
  };
  // The console's own wait: the loop runs while a request is out, and the user may click.
  FAttente = Ref<IAttente>(Creer<TAttenteApplicationVcl>(true, BoucleEssais()).get());
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    NouveauxMessages();
    // The form receives FAttente when it is built, so the wait had to be replaced before this
    // point.
    const auto fiche =
        Fiche(ParametresOAuthEssai(u"smtp.ecole.fr", u"secretariat@ecole.fr", ConfigPair(soaDeviceGrant)));
    ASSERT_TRUE(fiche);
    fiche->Show();
    bool ouverteApresClic = false;
    TModalResult resultat = mrNone;
    DansAutorisation([&](TFicheLancementAuthNavigateur& AAutorisation) {
      // One poll for each tick, answered pending, with the window left open.
      for (int i = 0; i < c.Libres; ++i) AvancerTemps(3000);
      // Makes the peer hold its answers from now on. It comes after the free polls, which would
      // otherwise be held too.
      Controle("attente", "");
      // Queued now, run during the tick below: that tick sends the request and its wait turns the
      // loop, which brings the click in while the answer is still held.
      PendantInterrogation(AAutorisation, [&] {
        SimulerClic(*AAutorisation.btnAnnuler, MilieuConfigOAuth(*AAutorisation.btnAnnuler));
        TraiterEvenements();
        // Taken while the answer is still held: the click has been handled, yet the window is
        // there and its request is still out.
        ouverteApresClic = AAutorisation.Visible() && AAutorisation.InterrogationEnCours();
        // Lets the peer answer. Without this the request would stay held and the tick that sent it
        // would not come back normally.
        std::filesystem::remove(FDossier / "controle/attente");
      });
      // Returns once the held request has been answered, so the result read next already reflects
      // both the answer and the click. It is read here because the helper cancels a window left
      // open.
      AvancerTemps(3000);
      resultat = AAutorisation.ModalResult();
    });
    SimulerClic(*fiche->btnDemanderJetons, MilieuConfigOAuth(*fiche->btnDemanderJetons));
    TraiterEvenements();
    EXPECT_TRUE(ouverteApresClic) << "the click waits for the request's answer";
    EXPECT_EQ(resultat, c.Resultat);
    EXPECT_EQ(fiche->GetConfigOAuth().AvecJetons, c.Resultat == mrOk);
    // Giving up is silent: the user asked for it, so no message is expected.
    EXPECT_EQ(Messages(), c.Resultat == mrOk ? std::vector<String>{u"Les jetons OAuth ont été obtenus avec succès."}
                                             : std::vector<String>{});
    fiche->Hide();
  }
}

TEST_F(FicheConfigOAuthPair, ACutTokenEndpointIsReportedOneReportAtATimeAndPollingGoesOn) {
  if (IsSkipped()) return;
  const auto fiche = Fiche(ParametresOAuthEssai(u"smtp.ecole.fr", u"secretariat@ecole.fr", ConfigPair(soaDeviceGrant)));
  ASSERT_TRUE(fiche);
  fiche->Show();
  Controle("mode", "coupure");
  // The requests the token endpoint received since the last call.
  const auto requetes = [this] {
    // Reads the peer's output until 300 ms pass without a line and counts those that carry a
    // request body. Reading consumes them, so the next call starts from zero.
    int nombre = 0;
    for (std::string ligne = FPair->LireLigne(300); !ligne.empty(); ligne = FPair->LireLigne(300))
      nombre += ligne.rfind("CORPS ", 0) == 0;
    return nombre;
  };
  std::vector<std::string> rapports;
  int aLEcran = 0, aLEcranMax = 0, requetesSousRapport = 0;
  // The report stays on screen for two more intervals, as a message box would.
  TPorteeGestionnaireException gestionnaire([&](std::exception_ptr AErreur) {
    // Counts the reports open at once. Moving the clock inside this handler could raise a second
    // error, which would enter the handler again and bring the count to 2.
    aLEcranMax = std::max(aLEcranMax, ++aLEcran);
    try {
      std::rethrow_exception(AErreur);
    } catch (const std::exception& e) {
      rapports.push_back(e.what());
    }
    // A report over another one is the fault itself: it does not wait again.
    if (aLEcran == 1) {
      // Also clears away the request whose failure is being reported, so that the count taken
      // after the two ticks covers only what was sent under the report.
      EXPECT_GE(requetes(), 1);
      AvancerTemps(3000);
      AvancerTemps(3000);
      requetesSousRapport += requetes();
    }
    --aLEcran;
  });
  std::vector<bool> ouverte;
  test::DansFenetreModale<TFicheLancementAuthNavigateur>([&](TFicheLancementAuthNavigateur& AAutorisation) {
    // Three ticks with the connection cut give three reports: an error must neither close the
    // window nor stop its timer. Each handler moves the clock 6 s more, and those ticks must add
    // nothing.
    for (int i = 0; i < 3; ++i) AvancerTemps(3000);
    EXPECT_EQ(rapports.size(), 3u) << testing::PrintToString(rapports);
    // The endpoint works again, and the window then goes through the usual two pending answers
    // before the tokens, as if the cuts had not been counted.
    Controle("mode", "normal");
    for (int i = 0; i < 8 && AAutorisation.ModalResult() == mrNone; ++i) {
      AvancerTemps(3000);
      ouverte.push_back(AAutorisation.ModalResult() == mrNone);
    }
  });
  SimulerClic(*fiche->btnDemanderJetons, MilieuConfigOAuth(*fiche->btnDemanderJetons));
  TraiterEvenements();
  EXPECT_EQ(aLEcranMax, 1) << "one report at a time";
  EXPECT_EQ(ouverte, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(requetesSousRapport, 0) << "no tick polls while a report is on screen";
  EXPECT_EQ(Messages(), std::vector<String>{u"Les jetons OAuth ont été obtenus avec succès."});
  fiche->Hide();
}

TEST_F(FicheConfigOAuthEssai, TheTestMailGoesToTheServerWithTheTokenInXOAuth2) {
  // The peer offers XOAUTH2 only among the OAuth mechanisms; its account is "marie", its token "jeton-1".
  PairSmtpClientSmtpEssai pair("envoi:OAUTHBEARER");
  ASSERT_NE(pair.Port(), 0);
  TypeConfigOAuthSmtp config;
  config.IdClient = TypeLoginOffusque::Create(u"client 1");
  config.PointTermAutorisation = u"https://login.ecole.fr/autoriser";
  config.PointTermJeton = u"https://login.ecole.fr/jeton";
  config.Etendue = u"smtp offline_access";
  config.AvecJetons = true;
  config.JetonAcces = TypeMotDePasseOffusque::Create(u"jeton-1");
  config.JetonActualisation = TypeMotDePasseOffusque::Create(u"actualisation-1");
  // One hour ahead on the tick count's scale, in milliseconds, so the access token is still
  // current. The configured endpoints have no peer in this test, so a refresh could not succeed.
  config.ExpirationJetonAcces = static_cast<int64_t>(LireTickCount()) + 3600 * 1000;
  TypeParametresSmtp parametres = ParametresOAuthEssai(u"127.0.0.1", u"marie", config);
  // Replaces port 587 with the one the local peer listens on; the next line turns encryption off
  // for this plain connection.
  parametres.ConfigSmtp.PortTcpServeur = pair.Port();
  parametres.ConfigSmtp.SansChiffrement = true;
  parametres.ConfigSmtp.NomClient = u"poste.test";
  const Ref<IInformationApplication> information(
      Creer<TInformationApplication>(true, GetCodeProduit(PKB_OV), PKB_OV, GAI_AdminServeurDonnees,
                                     TypeVersion{2026, 4, 6, 0}, uint8_t{1}, FRANCE, uint8_t{0})
          .get());
  const auto fiche = Fiche(parametres, {}, false, information);
  ASSERT_TRUE(fiche);
  ASSERT_TRUE(fiche->btnTestEMail->Visible());
  ASSERT_TRUE(fiche->btnTestEMail->Enabled());
  fiche->Show();
  SimulerClic(*fiche->btnTestEMail, MilieuConfigOAuth(*fiche->btnTestEMail));
  TraiterEvenements();
  // The result's own text is shown ("Succès" only stands for a result without one).
  EXPECT_EQ(Messages(), std::vector<String>{u"Envoi d'e-mails : 1\r\n\r\nL'envoi s'est bien déroulé."});
  const std::vector<std::string> journal = pair.Journal();
  // Rebuilds the initial response of XOAUTH2: account and token, each field ended by a byte 1,
  // with one more at the end. The octal escape matters: it stops after three digits, while \x01a
  // would swallow the "a" of "auth" and give a single byte 0x1a.
  std::string hex;
  for (const unsigned char octet : std::string("user=marie\001auth=Bearer jeton-1\001\001")) {
    static constexpr char kChiffres[] = "0123456789abcdef";
    // High half first, in lower case, as in the peer's journal: "u" is 0x75 and gives "75".
    hex += kChiffres[octet >> 4];
    hex += kChiffres[octet & 15];
  }
  // Compares whole lines, so a response with anything added or missing does not match.
  const auto recu = [&journal](const std::string& ALigne) {
    return std::find(journal.begin(), journal.end(), ALigne) != journal.end();
  };
  EXPECT_TRUE(recu("O XOAUTH2 " + hex)) << testing::PrintToString(journal);
  // The test message goes back to the sender's own address, the one ParametresOAuthEssai puts in
  // the settings.
  EXPECT_TRUE(recu("C RCPT TO: <secretariat@lycee.fr>")) << testing::PrintToString(journal);
  fiche->Hide();
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// Draws the form in one of its two looks and compares it with the matching picture. The machine
// settings are written in both cases; the server name decides whether a predefined application
// applies.
void DessinerFicheConfigOAuth(bool APredefinie) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  test::DossierTemporaire dossier;
  ReglagesApplicationsEssai();
  TypeConfigOAuthSmtp config;
  // These values are drawn in the fields, so changing one calls for a new reference picture. They
  // are used only when the application is the user's own.
  config.IdClient = TypeLoginOffusque::Create(u"3f2c9a1e-5b7d-4e21-9c0a-8d6f4b2e1a07");
  config.SecretClient = TypeMotDePasseOffusque::Create(u"secret");
  config.PointTermAutorisation = u"https://login.ecole.fr/oauth2/autoriser";
  config.PointTermJeton = u"https://login.ecole.fr/oauth2/jeton";
  config.Etendue = u"smtp offline_access";
  config.Pkce = true;
  TSessionClientsHttp session(TypeInfoCreationSessionClientsHttp{});
  // Built directly, without the host button of the fixture, as no held key is needed. No request
  // is sent, so a plain session and a gateway address that leads nowhere are enough.
  TFicheConfigOAuthSmtp fiche(
      nullptr, nullptr, session, Creer<TAttenteBloquante>(true),
      ParametresOAuthEssai(APredefinie ? u"smtp.m365.essai" : u"smtp.ecole.fr", u"secretariat@ecole.fr",
                           APredefinie ? TypeConfigOAuthSmtp() : config),
      u"https://passerelle.essai", false, nullptr);
  // A fixed corner, set before showing, keeps the position out of the picture's possible
  // differences.
  fiche.SetLeft(0);
  fiche.SetTop(0);
  fiche.Show();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(fiche),
                                    APredefinie ? "config-oauth-predefinie" : "config-oauth-application-perso"));
  fiche.Hide();
}

// Two tests rather than one with both drawings, so that a difference in one look does not hide the
// state of the other.
TEST(FicheConfigOAuthReference, PredefinedApplication) { DessinerFicheConfigOAuth(true); }
TEST(FicheConfigOAuthReference, OwnApplication) { DessinerFicheConfigOAuth(false); }

}  // namespace
}  // namespace orv
