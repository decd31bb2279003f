// A data server's settings tabs against the fake data server run as its own process: the remote
// administration (the warning without blocks, the deletion that sends the remaining blocks, the
// box that disables the settings, a port typed as a service name, a refused activation), the
// update tab whose frame is the low-level client of the server's update client, the journal tab's
// categories by the keys held and its error-report box (the server's switch), the security and
// e-mail tabs built by their makers, and the e-mail tab's previous year's panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "administration/extensions/GestionASAdministrationADistance.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/vcl/essais/Reference.h"
#include "screens/onglets/FrameAS_AdministrationADistance.h"
#include "screens/onglets/FrameAS_ConfigurationEnvoiEmailServeur.h"
#include "screens/onglets/Frame_ConfigMajAS.h"
#include "screens/onglets/Frame_JournalEvenementsAS.h"
#include "screens/onglets/Frame_ParametreSecuriteClientServeurAS.h"
#include "screens/tests/ImagesJournalEvenementsEssai.h"
#include "screens/tests/ServeurSecuriteEssai.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/forms/I_Saisies.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {
namespace {

// A chooser of the server's files that gives the one file it was told, and records the title asked.
class TChoixFichierEssai : public TObjetInterfacable, public IGUIChoixFichier {
  ORV_CLASSE(TChoixFichierEssai, TObjetInterfacable, IGUIChoixFichier)
public:
  explicit TChoixFichierEssai(String AFichier) : TObjetInterfacable(true), FFichier(std::move(AFichier)) {}
  // Succeeds without looking at the filter, the default names or the flags, as if the user had
  // picked FFichier. ATitre is copied into a String because a view need not outlive the call,
  // whereas the test reads Titres later.
  bool ChoisirFichierAOuvrir(String& AFichier, bool, StringView ATitre, StringView, StringView, StringView,
                             const TypeDefinitionsFiltre&, bool) override {
    Titres.emplace_back(ATitre);
    AFichier = FFichier;
    return true;
  }
  bool VerifierFichier(StringView, bool) override { return true; }
  // No content is ever supplied: the tests that use this chooser care about the path it returns,
  // so reading and both saving methods answer false.
  bool LireFichier(StringView, TBytes&) override { return false; }
  bool ChoisirFichierAEnregistrer(String&, bool, StringView, StringView, StringView, StringView,
                                  const TypeDefinitionsFiltre&) override {
    return false;
  }
  bool EcrireFichier(StringView, const TBytes&) override { return false; }

  // One entry per opening, so its size counts how often the chooser was opened. The e-mail test
  // relies on this to show that a click on the disabled panel opens nothing.
  std::vector<String> Titres;

private:
  String FFichier;
};

// The in-place field open now.
TCustomEdit* ChampPortOuvert() {
  // The singleton gives null while no in-place editor is open, and the cast gives null when the
  // open editor is not an edit field. Callers treat both cases as "not open yet".
  IControleDynamiqueSaisie* editeur = TSingletonGestionSaisies::ControleDynamiqueSaisie();
  return editeur ? dynamic_cast<TCustomEdit*>(editeur->GetHandle()) : nullptr;
}

// Types ATexte into the in-place field once it opens, then Enter (a bounded number of the loop's
// turns).
void TaperPort(String ATexte, int ATours = 1000) {
  // Posted instead of run at once, because the field does not exist yet: call this before the
  // click that opens it. The lambda is mutable so that ATexte can be moved on to the next attempt.
  BoucleEssais().Poster([ATexte = std::move(ATexte), ATours]() mutable {
    TraiterEvenements();
    TCustomEdit* champ = ChampPortOuvert();
    if (!champ) {
      // Each miss posts a new attempt with one turn less. With the default of 1000 the closure
      // runs at most 1001 times, the last with ATours at 0, which records a failure instead of
      // looping for ever.
      if (ATours > 0)
        TaperPort(std::move(ATexte), ATours - 1);
      else
        ADD_FAILURE() << "aucun champ ne s'est ouvert";
      // ATexte may have been moved away just above, so it must not be read after this point.
      return;
    }
    // Selecting everything makes the typed characters replace the current port; otherwise "http"
    // would be added to "21300".
    champ->SelectAll();
    SimulerCaracteres(ATexte);
    SimulerTouche(VK_RETURN);
  });
}

class OngletsServeur : public test::ServeurSecuriteEssai {
protected:
  OngletsServeur() {
    // The journal images are declared here, before a test builds a journal frame that may need
    // them.
    DeclarerRessourcesModule(HInstance(), ImagesJournalEvenementsEssai());
    FFiche.SetBounds(0, 0, 640, 420);
  }
  // FFiche is a member of this class, so it is hidden here, then destroyed, before the base
  // fixture and the server it holds are torn down.
  ~OngletsServeur() override { FFiche.Hide(); }

  // The remote-administration tab over the server started with AOptions.
  TFrameAdministrationADistance& OuvrirAdministration(const std::string& AMode = "1") {
    Demarrer({"--securite", "1", "--administration-distance", AMode});
    TGestionASAdministrationADistance* client = TGestionASAdministrationADistance::Creer(*FServeur);
    // The client reads the server's state before the frame is built over the same FServeur, so the
    // tab opens on real values.
    client->Actualiser();
    auto& frame = Creer<TFrameAdministrationADistance>(FFiche, *FServeur);
    frame.SetParent(&FFiche);
    FFiche.Show();
    TraiterEvenements();
    // The result is dropped on purpose. Reading the lines consumes those of the opening, so a
    // later LignePair returns a line caused by the test's own action.
    LignesPair("administration-distance");
    return frame;
  }

  TKBSkinForm FFiche{nullptr};
};

TEST_F(OngletsServeur, RemoteAdministrationShowsTheServersBlocksAndWarnsWhenNoneIsLeft) {
  TFrameAdministrationADistance& f = OuvrirAdministration();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(f.chkAutoriser->Checked());
  EXPECT_EQ(f.chkAutoriser->Caption(), u"Autoriser l'administration à distance");
  EXPECT_EQ(f.KBPanelEditPort->Caption(), u"21300");
  EXPECT_EQ(f.LabelErreurActivation->Caption(), u"Administration à distance active.");
  EXPECT_FALSE(f.LabelAucuneAdresseDefinie->Visible());
  // An ASSERT, because the row checks and the two deletions below make sense only with exactly two
  // blocks.
  ASSERT_EQ(f.Blocs().NombreBlocsIp, 2);
  // The first data row's hint (the list numbers it 1) and ghost text (grid row 2) name one block.
  EXPECT_EQ(f.HintLigne(1), u"Adresses IP de 192.168.1.0 à 192.168.1.255");
  EXPECT_EQ(f.InfoFantome(2), u"192.168.1.0/24");
  // With two blocks the data rows are 1 and 2, so 3 lies past the end and must give an empty hint,
  // not an error.
  EXPECT_EQ(f.HintLigne(3), u"");
  // Taken before the deletions, while both blocks are still listed as in the reference image.
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(FFiche), "administration-distance"));

  // Each deletion sends the remaining blocks at once, without a question.
  for (const char* restants : {"10.0.0.0/8", "-"}) {
    f.KBSkinListe1->Liste().SelectionnerLigne(1);
    f.ListesSurSuppression();
    EXPECT_EQ(LignePair("administration-distance Affecter"),
              std::string("administration-distance AffecterBlocsIpAutorisees ") + restants);
  }
  EXPECT_TRUE(TextesMessages().empty());
  TGestionASAdministrationADistance* client = FServeur->Get<TGestionASAdministrationADistance>();
  // The client is refreshed before the frame, so that the frame has the server's now empty list to
  // display.
  client->Actualiser();
  f.Actualiser();
  EXPECT_TRUE(f.LabelAucuneAdresseDefinie->Visible());
  EXPECT_EQ(f.LabelAucuneAdresseDefinie->Caption(),
            u"Vous n'avez défini aucun bloc d'adresses IP : personne n'est autorisé à se connecter au serveur à "
            u"distance");

  // Not allowed: everything but the box is disabled, the port explains why, and no warning.
  SimulerClic(*f.chkAutoriser, TPoint{6, 8});
  // Unticking the box sends the whole set of parameters: the activation drops to 0, while the
  // address and the port go out unchanged.
  EXPECT_EQ(LignePair("administration-distance Set"),
            "administration-distance SetParametresAdministration 0 127.0.0.1 21300");
  EXPECT_FALSE(f.chkAutoriser->Checked());
  // One expectation over an "or": it fails as soon as any of the three controls is still enabled.
  EXPECT_FALSE(f.KBPanelEditPort->Enabled() || f.KBSkinListe1->Enabled() || f.btnDefaut->Enabled());
  EXPECT_TRUE(f.KBPanelEditPort->ShowHint());
  EXPECT_FALSE(f.LabelAucuneAdresseDefinie->Visible());
}

TEST_F(OngletsServeur, APortTypedAsAServiceNameIsSentWithTheReservedPortWarning) {
  TFrameAdministrationADistance& f = OuvrirAdministration();
  if (HasFatalFailure()) return;
  // Queued before the click, since the typing has to happen while the click is handling its
  // in-place field.
  TaperPort(u"http");
  f.KBPanelEditPortClick();
  // The service name is turned into its number before sending, so the server receives 80 and never
  // the text "http". The activation and the address stay as they were.
  EXPECT_EQ(LignePair("administration-distance Set"),
            "administration-distance SetParametresAdministration 1 127.0.0.1 80");
  // An ASSERT, since the next check reads element 0. Exactly one message also shows that the
  // warning is not repeated.
  ASSERT_EQ(TextesMessages().size(), 1u);
  EXPECT_EQ(TextesMessages()[0],
            u"80 est un numéro de port TCP réservé. Il est possible que cela pose des problèmes de compatibilité avec "
            u"d'autres applications.");
  // After the entry the panel shows the resolved number, not the name that was typed.
  EXPECT_EQ(f.KBPanelEditPort->Caption(), u"80");
}

TEST_F(OngletsServeur, ARefusedActivationIsExplainedAndTheBoxFollowsTheServer) {
  // In mode "2" the fake server starts active on its port but refuses to be activated again, so
  // the refusal appears only after switching off.
  TFrameAdministrationADistance& f = OuvrirAdministration("2");
  if (HasFatalFailure()) return;
  // The first click switches the administration off, which the server accepts; the second asks for
  // it again and is refused.
  SimulerClic(*f.chkAutoriser, TPoint{6, 8});
  ASSERT_FALSE(f.chkAutoriser->Checked());
  SimulerClic(*f.chkAutoriser, TPoint{6, 8});
  // Both requests are already logged at this point. Each LignePair call takes the next matching
  // line, so the two expectations must stay in the order of the clicks: 0, then 1.
  EXPECT_EQ(LignePair("administration-distance Set"),
            "administration-distance SetParametresAdministration 0 127.0.0.1 21300");
  EXPECT_EQ(LignePair("administration-distance Set"),
            "administration-distance SetParametresAdministration 1 127.0.0.1 21300");
  // Guards the back() calls below, which are undefined on an empty list.
  ASSERT_FALSE(FMessages->Appels().empty());
  EXPECT_EQ(FMessages->Appels().back().Titre, u"Impossible d'activer l'administration à distance");
  EXPECT_NE(FMessages->Appels().back().Texte.find(u"Le port est déjà utilisé."), String::npos);
  EXPECT_FALSE(f.chkAutoriser->Checked()) << "the server's state after the refresh";
  EXPECT_EQ(f.LabelErreurActivation->Caption(), u"Le port 21300 est déjà utilisé par une autre application.");
}

TEST_F(OngletsServeur, TheUpdateTabIsTheLowLevelClientOfTheServersUpdateClient) {
  Demarrer({"--securite", "1", "--config-maj", "1"});
  if (HasFatalFailure()) return;
  // The key reader given here reports no key held, so the frame opens in its ordinary state.
  auto& f = Creer<TFrameConfigMajAS>(
      FFiche, *FServeur, [] { return TShiftState{}; }, &FServices);
  f.SetParent(&FFiche);
  FFiche.Show();
  TraiterEvenements();
  // The full list is compared, so opening the tab must cause exactly these two calls, in this
  // order.
  EXPECT_EQ(LignesPair("config-maj"),
            (std::vector<std::string>{"config-maj GetInformations", "config-maj AttendreConnexionServiceMaj"}));
  ASSERT_TRUE(f.PanelMajHeureFixe->Visible());
  EXPECT_EQ(f.edHeureMaj->Caption(), u"08h30");
  EXPECT_TRUE(f.cbMajHeureFixe->Checked());
  SimulerClic(*f.cbMajHeureFixe, TPoint{6, 8});
  // The time travels as minutes since midnight: 08h30 is 8 * 60 + 30 = 510.
  EXPECT_EQ(LignePair("config-maj SetParam"), "config-maj SetParam heure 510 1");
  // Unticking the box sends the time but leaves osmMajHeureFixe in the client's option set.
  EXPECT_EQ(f.ClientBasNiveau()->GetParam().OptionsMaj, TypeOptionsSvcMaj{osmMajHeureFixe}) << "kept";

  // What the server's variant answers by itself.
  IClientBasNiveauSvcMaj& client = *f.ClientBasNiveau();
  EXPECT_FALSE(client.EstLanceEnModeMaj() || client.GetMajProgrammeeActive() || client.EstArretePourMaj() ||
               client.InstallerVersionAEchoue({2026, 2, 0, 1}, 5));
  EXPECT_EQ(client.LaVersionEstInstallee({2027, 0, 0, 1}), u"");
  EXPECT_EQ(client.InstallerVersionMajeure({2027, 0, 0, 1}), u"");

  // A search goes to the server's client; the newer version found is proposed.
  FMessages->Repondre({mrNo});
  SimulerClic(*f.btnRechercherMaj, TPoint{10, 10});
  TraiterEvenements();
  EXPECT_EQ(LignePair("config-maj Chercher"), "config-maj ChercherDerniereVersionEx 1");
  EXPECT_EQ(TextesMessages().back(), u"Voulez-vous télécharger et installer une version plus récente ?");
}

TEST_F(OngletsServeur, TheJournalTabShowsEveryCategoryOnlyUnderShiftAndCtrl) {
  const std::filesystem::path journal = FBase.Chemin() / "journal";
  // The folder is created before the server starts, since its path is given on the command line.
  std::filesystem::create_directories(journal);
  Demarrer({"--securite", "1", "--journal", journal.string()});
  if (HasFatalFailure()) return;
  struct Cas {
    TShiftState Touches;
    const char* Ligne;
  };
  // The keys are compared as an exact set. Shift+Ctrl asks for every category, logged as "-",
  // while Shift alone, or Shift+Ctrl with Alt added, falls back to HIST.
  for (const Cas& cas : {Cas{{ssShift, ssCtrl}, "journal GetJournal - 0"}, Cas{{ssShift}, "journal GetJournal HIST 0"},
                         Cas{{ssShift, ssCtrl, ssAlt}, "journal GetJournal HIST 0"}}) {
    // The lambda keeps a reference to cas, which is sound because the maker lives no longer than
    // this turn of the loop.
    const Ref<TInstanciateurJournalDesEvenements> instanciateur =
        Creer<TInstanciateurJournalDesEvenements>(*FServeur, GAI_ServeurDonnees, [&cas] { return cas.Touches; });
    TControl* frame = instanciateur->CreerFrame(&FFiche);
    EXPECT_EQ(LignePair("journal GetJournal"), cas.Ligne);
    // Each frame is freed before the next one is built, so that FFiche never carries two journal
    // tabs at once.
    Liberer(frame);
  }

  // Without the server's administration service, the error-report box says the connection broke.
  auto& f = Creer<TFrameJournalDesEvenementsAS>(FFiche, *FServeur, GAI_ServeurDonnees, TypeCategories{u"HIST"});
  f.SetParent(&FFiche);
  FFiche.Show();
  TraiterEvenements();
  EXPECT_EQ(f.cbRapportErreur->Caption(), u"Envoyer automatiquement les rapports d'erreurs du service à Kerbel");
  EXPECT_EQ(f.cbRapportErreur->Top(), 4) << "above the base frame's controls";
  SimulerClic(*f.cbRapportErreur, TPoint{6, 8});
  EXPECT_EQ(TextesMessages(), std::vector<String>{u"Connexion interrompue"});
}

TEST_F(OngletsServeur, TheErrorReportBoxIsTheServersOwnSwitch) {
  const std::filesystem::path journal = FBase.Chemin() / "journal";
  std::filesystem::create_directories(journal);
  // The --applicatif option gives the fake server the service that the error-report box reads and
  // writes.
  Demarrer({"--securite", "1", "--journal", journal.string(), "--applicatif", "1"});
  if (HasFatalFailure()) return;
  auto& f = Creer<TFrameJournalDesEvenementsAS>(FFiche, *FServeur, GAI_ServeurDonnees, TypeCategories{u"HIST"});
  f.SetParent(&FFiche);
  FFiche.Show();
  TraiterEvenements();
  // Opening the tab reads the setting; this also takes the line away before the write is checked.
  EXPECT_EQ(LignePair("applicatif"), "applicatif GetConfigRapportErreur");
  EXPECT_FALSE(f.cbRapportErreur->Checked());
  SimulerClic(*f.cbRapportErreur, TPoint{6, 8});
  EXPECT_EQ(LignePair("applicatif Set"), "applicatif SetConfigRapportErreur 1");
  EXPECT_TRUE(TextesMessages().empty());
  // A refresh shows what the server keeps, whatever the box said meanwhile.
  f.cbRapportErreur->SetCheckedSansEvenement(false);
  f.Rafraichir();
  EXPECT_TRUE(f.cbRapportErreur->Checked());
  EXPECT_TRUE(LignesPair("applicatif Set").empty()) << "a refresh never writes";
}

TEST_F(OngletsServeur, ThePreviousYearsMailsAreShownForAnEmptyStoreOrUnderShiftAndCtrlAndChangedOnlyWhileStopped) {
  Demarrer({"--securite", "1", "--envoi-emails", "1"});
  if (HasFatalFailure()) return;
  // The maker is given no key reader, so this first frame shows the default behaviour; the second
  // frame below is built directly in order to inject the keys.
  const Ref<TInstanciateurFrameConfigurationEnvoiEmailServeurOV> emails =
      Creer<TInstanciateurFrameConfigurationEnvoiEmailServeurOV>(*FServeur, nullptr, FAttente);
  auto* parDefaut = dynamic_cast<TFrameASConfigurationEnvoiEmailServeur*>(emails->CreerFrame(&FFiche));
  ASSERT_NE(parDefaut, nullptr);
  EXPECT_FALSE(parDefaut->PanelAnneePrecedente->Visible()) << "the server's store holds mails";
  EXPECT_FALSE(parDefaut->grpArchivesBEE->Visible()) << "the tab never asks for the archives";
  EXPECT_TRUE(parDefaut->KBPanelTitre1->Visible());
  // Freed before the second frame is placed on the same form.
  Liberer(parDefaut);

  // Shift and Ctrl are reported as held, which shows the panel although the store still holds
  // mails.
  auto& f = Creer<TFrameASConfigurationEnvoiEmailServeur>(FFiche, *FServeur, nullptr, FAttente, false, [] {
    return TShiftState{ssShift, ssCtrl};
  });
  FFiche.SetBounds(0, 0, 800, 640);
  f.SetParent(&FFiche);
  FFiche.Show();
  TraiterEvenements();
  // The test keeps its own reference so that it can read Titres after the frame has used the
  // chooser.
  const Ref<TChoixFichierEssai> choix = Creer<TChoixFichierEssai>(u"/srv/mails/2025.bee");
  f.DefinirChoix(nullptr, Ref<IGUIChoixFichier>(choix.get()));
  ASSERT_TRUE(f.PanelAnneePrecedente->Visible());
  EXPECT_EQ(f.PanelAnneePrecedente->Caption(), u"E-mails de l'année précédente");
  EXPECT_TRUE(f.BTParcourirAnneePrecedente->Enabled()) << "the server is stopped";
  // Drops the smtp lines logged while the two frames were opening, so that the next check sees the
  // click's request.
  LignesPair("smtp");
  SimulerClic(*f.BTParcourirAnneePrecedente, TPoint{6, 6});
  EXPECT_EQ(LignePair("smtp SetEmplacement"), "smtp SetEmplacementMonofichierPrecedent /srv/mails/2025.bee");
  EXPECT_EQ(f.LBAnneePrecedente->Caption(), u"/srv/mails/2025.bee");
  // Lets pending repaints run before the capture, so that the new path is in the picture.
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(f), "envoi-emails-annee-precedente"));

  // In service, the panel is disabled at the next refresh and a click (by other means) sends nothing.
  FServeur->EtatEnLigne = ESA_EnService;
  f.Actualiser();
  for (TControl* c :
       std::initializer_list<TControl*>{f.PanelAnneePrecedente, f.LBAnneePrecedente, f.BTParcourirAnneePrecedente})
    EXPECT_FALSE(c->Enabled()) << UTF8Encode(c->Name());
  // The handler is called directly, because a simulated click would not get through to a disabled
  // button. It has to check the server's state by itself.
  f.BTParcourirAnneePrecedenteClick();
  // Still the single opening from the first click: the handler stopped before the chooser, not
  // merely before sending.
  EXPECT_EQ(choix->Titres.size(), 1u);
  EXPECT_TRUE(LignesPair("smtp SetEmplacement").empty());
}

TEST_F(OngletsServeur, TheSecurityAndEmailTabsAreBuiltOverTheServer) {
  // Needs no server, so it comes before the start. It pins down which kinds the value stands for
  // before the same 65616 is handed to the security maker below.
  EXPECT_EQ(GenresDeValeurSecurite(65616),
            (TypeGenresApplicationKerbel{GAI_ServeurHttp, GAI_ServiceWeb, GAI_ClientEchangeData}));
  Demarrer({"--securite", "1", "--envoi-emails", "1"});
  if (HasFatalFailure()) return;
  const Ref<TInstanciateurFrameParametreSecuriteClientServeurAS> securite =
      Creer<TInstanciateurFrameParametreSecuriteClientServeurAS>(*FServeur, 65616u, u"MFicheParametresSecurite");
  TControl* frameSecurite = securite->CreerFrame(&FFiche);
  ASSERT_NE(dynamic_cast<TFicheParametreSecuriteClientServeurAS*>(frameSecurite), nullptr);
  Liberer(frameSecurite);
  const Ref<TInstanciateurFrameConfigurationEnvoiEmailServeurOV> emails =
      Creer<TInstanciateurFrameConfigurationEnvoiEmailServeurOV>(*FServeur, nullptr, FAttente);
  auto* frameEmails = dynamic_cast<TFrameASConfigurationEnvoiEmailServeur*>(emails->CreerFrame(&FFiche));
  ASSERT_NE(frameEmails, nullptr);
  // Building the frame is enough to make it ask for the configuration; the sender's name checked
  // next comes from that answer.
  EXPECT_EQ(LignePair("smtp GetConfiguration"), "smtp GetConfiguration");
  EXPECT_EQ(frameEmails->EditNomExpediteur->Text(), u"Lycée Jean Moulin");
  Liberer(frameEmails);
}

}  // namespace
}  // namespace orv
