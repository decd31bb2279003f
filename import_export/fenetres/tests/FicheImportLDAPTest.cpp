// The directory import window against a private directory server (slapd): the address as typed
// and as used, connecting and the object classes, ten lines or all, the filter, the question
// before a password goes out in clear, a server that does not answer, the format remembered and
// saved, leaving with Cancel, the controller's check, and an import into the fake controller.
#include "import_export/fenetres/FicheImportUtilisateurOV.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "platform/vcl/Graphics.h"

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/tests/InformationApplicationEssai.h"
#include "import_export/fenetres/FrameImportSelectionChamps.h"
#include "import_export/fenetres/GestionImportUtilisateurs.h"
#include "import_export/moteur/CorrespondanceImportExport.h"
#include "import_export/moteur/ImportExportView.h"
#include "import_export/sources/ImportLDAP.h"
#include "import_export/utilisateurs/GestionFormatImportUtilisateurs.h"
#include "import_export/utilisateurs/ViewsImportUtilisateurs.h"
#include "import_export/utilisateurs/tests/ControleurUtilisateursEssai.h"
#include "lists/essais/DessinListeEssai.h"
#include "lists/selection/KBSelec.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "shell/traitements/ServiceKerbelActualisation.h"
#include "system/windows/ChoixFichiers.h"
#include "system/windows/SurchargeRepertoires.h"
#include "tests/peers/ldap/AnnuaireEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/SurchargeEnvironnement.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/forms/RegistreFiches.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {
namespace {

// Format files held in memory; the save dialog answers with Reponse (nothing when empty).
class TFormatsEssai : public TObjetInterfacable, public IGUIChoixFichier {
  ORV_CLASSE(TFormatsEssai, TObjetInterfacable, IGUIChoixFichier)
public:
  TFormatsEssai() : TObjetInterfacable(true) {}
  // The open dialog always acts as cancelled, so no test here can load a format by picking a file.
  bool ChoisirFichierAOuvrir(String&, bool, StringView, StringView, StringView, StringView,
                             const TypeDefinitionsFiltre&, bool) override {
    return false;
  }
  bool ChoisirFichierAEnregistrer(String& AFichier, bool, StringView, StringView, StringView, StringView,
                                  const TypeDefinitionsFiltre&) override {
    if (Reponse.empty()) return false;
    AFichier = Reponse;
    return true;
  }
  // Says yes for any path, even one missing from Contenus. Whether a format can be read is settled
  // by LireFichier alone.
  bool VerifierFichier(StringView, bool) override { return true; }
  bool LireFichier(StringView AFichier, TBytes& AContenu) override {
    const auto trouve = Contenus.find(String(AFichier));
    // An unknown path fails and leaves AContenu as the caller passed it.
    if (trouve == Contenus.end()) return false;
    AContenu = trouve->second;
    return true;
  }
  bool EcrireFichier(StringView AFichier, const TBytes& AContenu) override {
    // Saving again under the same path replaces the content, so the size of Contenus counts
    // distinct files, not saves.
    Contenus[String(AFichier)] = AContenu;
    return true;
  }

  // Keyed by the path exactly as received. Two spellings of one path would be two files.
  std::map<String, TBytes> Contenus;
  String Reponse;
};

// Stands for the window's caller and counts its refreshes: the completed import must give 1, the
// refused one 0.
class TAppelantImportLDAP : public TObjetInterfacable, public IActualisable {
  ORV_CLASSE(TAppelantImportLDAP, TObjetInterfacable, IActualisable)
public:
  TAppelantImportLDAP() : TObjetInterfacable(true) {}
  void Actualiser() override { ++Appels; }
  int Appels = 0;
};

// One directory server is shared by the whole suite, because it is started in SetUpTestSuite. The
// configuration folder, message recorder, format files and window are built anew for every test,
// so a remembered format or a recorded message does not pass from one test to the next.
class FenetreImportLDAP : public testing::Test {
protected:
  static void SetUpTestSuite() {
    Dossier = std::make_unique<test::DossierTemporaire>();
    // The row counts below depend on these figures: the tests expect 27 entries in all, two more
    // than the 25 asked for here, and 5 whose cn begins with "a". The password test also needs
    // this server to offer no TLS.
    Annuaire = std::make_unique<test::TAnnuaireEssai>(Dossier->Chemin(), test::LdifUtilisateursEssai(25, 5), false);
  }
  static void TearDownTestSuite() {
    // The server was built on the folder's path, so it goes before the folder does.
    Annuaire.reset();
    Dossier.reset();
  }

  FenetreImportLDAP() {
    FDessin.Installer();
    // Must come before InitialiserRegistre, so that the registry opens under this test's folder
    // and not in the configuration of the person running the tests.
    FEnvironnement.Definir("XDG_CONFIG_HOME", (FDossier.Chemin() / "config").string());
    EnregistrerPileGestionMessageSimple(Ref<IPileGestionMessageSimple>(FPile));
    // The user's hive of this test's own configuration folder.
    test::TInformationApplicationEssai application(false);
    application.FNomProduit = u"Essai";
    InitialiserRegistre(application);
  }
  ~FenetreImportLDAP() override {
    // The window goes first, while the registry and the message stack still exist. Left to the
    // member destructors, it would be destroyed after both had been taken down.
    Fiche.reset();
    FinaliserRegistre();
    RetirerPileGestionMessageSimple();
    // Undoes the registration made by the test that plays a client. Done here, it also happens
    // when that test stops early on a failed ASSERT.
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
  }

  static bool AnnuairePret() {
    if (Annuaire->Pret()) return true;
    // On a developer's machine a missing slapd merely skips the test. With CI defined, whatever
    // its value, a failure is recorded as well, so the build cannot pass with these tests silently
    // left out.
    if (std::getenv("CI")) ADD_FAILURE() << "slapd: " << Annuaire->Erreur();
    return false;
  }

  TFicheImportUtilisateurOV& Ouvrir(const Ref<IGestionBaseUtilisateurs>& ABase = nullptr) {
    // Replaces any window opened before, so a reference returned by an earlier call is no longer
    // valid. Without ABase the window can still be opened and connected, which is enough for the
    // tests that do not import.
    Fiche = std::make_unique<TFicheImportUtilisateurOV>(nullptr, Ref<IActualisable>(Appelant.get()), ABase, nullptr,
                                                        nullptr, Ref<IGUIChoixFichier>(Formats.get()));
    Fiche->Initialiser();
    Fiche->Show();
    // Lets the events queued by Show run, so that the test starts on a settled window.
    TraiterEvenements();
    return *Fiche;
  }
  // The test directory, anonymously.
  static void Adresser(TFicheImportLDAP& AFiche, bool AAnonyme = true) {
    AFiche.EditURL->SetText(UTF8ToString(Annuaire->Uri()));
    AFiche.EditRacine->SetText(UTF8ToString(test::TAnnuaireEssai::kRacine));
    // Login and password are filled in even for an anonymous connection: the check box alone must
    // decide whether they are used.
    AFiche.EditLogin->SetText(UTF8ToString(test::TAnnuaireEssai::kAdministrateur));
    AFiche.EditPwd->SetText(UTF8ToString(Annuaire->MotDePasse()));
    AFiche.CBAnonyme->SetChecked(AAnonyme);
  }
  // Connected, the people's class chosen, its uid and sn shown as the login and the name.
  static void ConnecterEtAssocier(TFicheImportLDAP& AFiche) {
    Adresser(AFiche);
    // The handlers are called directly, without a simulated click. The helper returns void because
    // the ASSERT_ macros need it.
    AFiche.BtnConnexionClick();
    ASSERT_NE(AFiche.Source(), nullptr);
    const int32_t personne = AFiche.CBObjectClass->Items().IndexOf(u"inetOrgPerson");
    // Greater than 0 rules out two cases at once: -1 when the class is not listed, and 0, which is
    // the multiple selection entry.
    ASSERT_GT(personne, 0);
    AFiche.CBObjectClass->SetItemIndex(personne);
    AFiche.CBObjectClassChange();
    ASSERT_EQ(AFiche.ClassesChoisies(), std::vector<String>{u"inetOrgPerson"});
    // What a saved format would give: three attributes read, two of them mapped.
    TStringList colonnes;
    for (const char16_t* colonne : {u"uid", u"sn", u"givenName"}) colonnes.Add(colonne);
    // givenName is read but left unmapped on purpose: the grid is later expected to have the
    // columns uid and sn alone.
    AFiche.Source()->SetChampsSelectionnes(colonnes);
    TImportExport& import = *AFiche.VueBase().GetTable();
    // The mapping is written straight into the correspondence object, past the window's controls,
    // which is why the grid has to be refreshed by the two lines on the check box below.
    AFiche.CorrespondanceFenetre().Associer(u"uid", import.ChercherChamp(u"Login"));
    AFiche.CorrespondanceFenetre().Associer(u"sn", import.ChercherChamp(u"Nom"));
    // Shown again: the grid takes the mapping.
    AFiche.CBToutVisualiser->SetChecked(true);
    // Back to unchecked, so the callers start from the ten-line preview.
    AFiche.CBToutVisualiser->SetChecked(false);
  }
  // Keeps the texts alone. A test that needs a title goes to FMessages->Appels().
  std::vector<String> Messages() const {
    std::vector<String> textes;
    for (const auto& appel : FMessages->Appels()) textes.push_back(appel.Texte);
    return textes;
  }

  static inline std::unique_ptr<test::DossierTemporaire> Dossier;
  static inline std::unique_ptr<test::TAnnuaireEssai> Annuaire;

  TDessinListeEssai FDessin;
  // A fixed monitor in place of the machine's own, so that the window's layout and the reference
  // picture do not depend on where the tests run.
  GardeEssai FEcran = DefinirMoniteursEssai({MoniteurEssai{TRect{0, 0, 1280, 1024}, TRect{0, 0, 1280, 984}, 96, true}});
  // Declared before FEnvironnement, hence destroyed after it: the folder outlives the variable
  // that points into it.
  test::DossierTemporaire FDossier;
  test::SurchargeEnvironnement FEnvironnement;
  // Answers No to any question for which the test has not prepared another answer with Repondre.
  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrNo);
  Ref<TPileGestionMessageSimple> FPile = Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages));
  Ref<TFormatsEssai> Formats = Creer<TFormatsEssai>();
  Ref<TAppelantImportLDAP> Appelant = Creer<TAppelantImportLDAP>();
  std::unique_ptr<TFicheImportUtilisateurOV> Fiche;
};

TEST_F(FenetreImportLDAP, TheAddressIsShownAndUsedInTheDirectorysFormAndTheLastFormatRemembered) {
  TFicheImportUtilisateurOV& fiche = Ouvrir();
  EXPECT_EQ(fiche.Caption(), u"Import de données depuis un LDAP");
  EXPECT_EQ(fiche.NomFormat(), u"Defaut_ImportUser");
  // Formats is empty here, so it is the default path that gets remembered, although Formats has no
  // such file to give.
  EXPECT_EQ(LireValeurSession(u"Format Import Utilisateur"), DossierExecutable() + u"/Defaut_ImportUser.XML");
  EXPECT_FALSE(fiche.FormatModifie());
  EXPECT_FALSE(fiche.BtnImporter->Enabled());
  for (const auto& [tape, utilise] :
       {std::pair<StringView, StringView>{u"ldap://serveur.local", u"LDAP://serveur.local/"},
        {u"LDAP://serveur.local/", u"LDAP://serveur.local/"},
        {u"serveur:389", u"LDAP://serveur:389/"},
        {u"", u""}}) {
    fiche.EditURL->SetText(tape);
    EXPECT_EQ(fiche.UrlNormalisee(), utilise);
    // Read after UrlNormalisee: the edit box must show the address in the form used, not as it was
    // typed.
    EXPECT_EQ(fiche.EditURL->Text(), utilise);
  }
}

TEST_F(FenetreImportLDAP, ConnectingListsTheClassesAndTheGridShowsTenLinesOrAll) {
  if (!AnnuairePret()) GTEST_SKIP() << "slapd: " << Annuaire->Erreur();
  TFicheImportUtilisateurOV& fiche = Ouvrir();
  ConnecterEtAssocier(fiche);
  // The address as the source used it.
  EXPECT_EQ(fiche.EditURL->Text(), u"LDAP://" + UTF8ToString(Annuaire->Uri().substr(7)) + u"/");
  EXPECT_EQ(fiche.CBObjectClass->Items().Strings(0), u"-- Sélection multiple --");
  EXPECT_GE(fiche.CBObjectClass->Items().IndexOf(u"organizationalUnit"), 1);
  EXPECT_EQ(fiche.Frame().Colonnes(), (std::vector<String>{u"uid", u"sn"}));
  EXPECT_TRUE(fiche.BtnImporter->Enabled());
  EXPECT_TRUE(fiche.FormatModifie());
  // Every entry matches "(objectclass=*)": ten of them shown, then all.
  EXPECT_EQ(fiche.VueSimulation().GetNbLignes(), 10);
  fiche.CBToutVisualiser->SetChecked(true);
  // The class chosen does not narrow the rows: the 25 people and two other entries are all
  // counted.
  EXPECT_EQ(fiche.VueSimulation().GetNbLignes(), 27);
  fiche.EditFiltre->SetText(u"cn=a*");
  fiche.BtnApplyClick();
  // The typed condition has no parentheses. It is wrapped and joined by "&" to the class filter,
  // not put in its place.
  EXPECT_EQ(fiche.Source()->FFiltre, u"(&(objectclass=*)(cn=a*))");
  // All lines are still being shown, so 5 is the effect of the filter and not of the ten-line
  // limit.
  EXPECT_EQ(fiche.VueSimulation().GetNbLignes(), 5);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(FenetreImportLDAP, APasswordForADirectoryWithoutTlsIsAskedAboutOnceBeforeItLeaves) {
  if (!AnnuairePret()) GTEST_SKIP() << "slapd: " << Annuaire->Erreur();
  // Compared word for word with what the window says, line break included.
  const String question =
      u"Le serveur LDAP ne propose pas de connexion chiffrée : le mot de passe serait transmis en clair sur le "
      u"réseau.\r\nVoulez-vous vous connecter quand même ?";
  TFicheImportUtilisateurOV& fiche = Ouvrir();
  Adresser(fiche, false);
  // No: nothing is sent, nothing else is said, the import area stays off.
  fiche.BtnConnexionClick();
  EXPECT_EQ(Messages(), std::vector<String>{question});
  EXPECT_EQ(fiche.Source(), nullptr);
  // The preview holds a source of its own, so it is checked apart from the window's.
  EXPECT_EQ(fiche.VueSimulation().VueLDAP().FSource, nullptr);
  EXPECT_FALSE(fiche.BtnImporter->Enabled());
  // Not even the multiple selection entry is there: the list is filled after a successful
  // connection.
  EXPECT_EQ(fiche.CBObjectClass->Items().Count(), 0);
  // Yes: bound as the administrator; the later binds of the same connection ask no more.
  FMessages->Repondre({mrYes});
  fiche.BtnConnexionClick();
  ASSERT_NE(fiche.Source(), nullptr);
  fiche.CBObjectClass->SetItemIndex(fiche.CBObjectClass->Items().IndexOf(u"inetOrgPerson"));
  fiche.CBObjectClassChange();
  // Two clicks on connect, two questions. Choosing a class after the second must not add a third.
  EXPECT_EQ(Messages(), (std::vector<String>{question, question}));
  EXPECT_GT(fiche.CBObjectClass->Items().Count(), 1);
  // Anonymous: no password, no question.
  fiche.CBAnonyme->SetChecked(true);
  EXPECT_FALSE(fiche.EditPwd->Enabled());
  fiche.BtnConnexionClick();
  EXPECT_NE(fiche.Source(), nullptr);
  EXPECT_EQ(Messages().size(), 2u);
}

TEST_F(FenetreImportLDAP, AServerThatDoesNotAnswerIsShownAndLeavesTheImportAreaOff) {
  TFicheImportUtilisateurOV& fiche = Ouvrir();
  // A port of the loopback address that nothing listens on: the one of a server just stopped.
  int port = 0;
  {
    // A server of its own, stopped when this block ends, so the shared one keeps running for the
    // other tests.
    test::DossierTemporaire dossier;
    test::TAnnuaireEssai arrete(dossier.Chemin(), {}, false);
    if (!arrete.Pret()) GTEST_SKIP() << "slapd: " << arrete.Erreur();
    port = std::stoi(arrete.Uri().substr(arrete.Uri().rfind(':') + 1));
  }
  fiche.EditURL->SetText(u"127.0.0.1:" + UTF8ToString(std::to_string(port)));
  // Anonymous, so that no question about the password adds to the single message expected.
  fiche.CBAnonyme->SetChecked(true);
  fiche.BtnConnexionClick();
  ASSERT_EQ(Messages().size(), 1u);
  // rfind from position 0 tests the beginning of the text. Whatever follows the sentence is left
  // free.
  EXPECT_EQ(Messages()[0].rfind(u"Connexion impossible, vérifier les informations saisies.", 0), 0u);
  EXPECT_EQ(fiche.Source(), nullptr);
  EXPECT_EQ(fiche.VueSimulation().VueLDAP().FSource, nullptr);
  EXPECT_FALSE(fiche.BtnImporter->Enabled());
  EXPECT_FALSE(fiche.PanelVisualisation->Enabled());
}

TEST_F(FenetreImportLDAP, TheFormatSavedIsRememberedAndCancelNeverAsksToSave) {
  TFicheImportUtilisateurOV& fiche = Ouvrir();
  fiche.EditURL->SetText(u"annuaire.exemple.fr");
  fiche.CBMemoriserMdp->SetChecked(true);
  ASSERT_TRUE(fiche.FormatModifie());
  // The modal result has to be set before Hide, because leaving depends on it: Cancel drops the
  // changes without a word, while mrOk further down brings the question about saving.
  fiche.SetModalResult(mrCancel);
  fiche.Hide();
  EXPECT_TRUE(Messages().empty());

  // Shown again: what was typed is gone with the format not saved.
  fiche.Show();
  EXPECT_EQ(fiche.EditURL->Text(), u"");
  fiche.EditURL->SetText(u"annuaire.exemple.fr");
  // Flipped and then checked, so the box really changes whatever state the reopened window gave
  // it.
  fiche.CBMemoriserMdp->SetChecked(!fiche.CBMemoriserMdp->Checked());
  fiche.CBMemoriserMdp->SetChecked(true);
  // No such folder is created on disk: TFormatsEssai uses the path as a key in memory.
  const String chemin = UTF8ToString((FDossier.Chemin() / "formats" / "annuaire.xml").string());
  Formats->Reponse = chemin;
  FMessages->Repondre({mrYes});
  fiche.SetModalResult(mrOk);
  fiche.Hide();
  EXPECT_EQ(Messages(), std::vector<String>{u"Avant de quitter, voulez-vous enregistrer ce format d'import ?"});
  // The name is the file's, without folder or extension, while the session value keeps the full
  // path.
  EXPECT_EQ(fiche.NomFormat(), u"annuaire");
  EXPECT_EQ(LireValeurSession(u"Format Import Utilisateur"), chemin);
  ASSERT_EQ(Formats->Contenus.size(), 1u);
  EXPECT_FALSE(fiche.FormatModifie());

  // Shown again: the format saved is the one read, the address as it was used.
  fiche.Show();
  EXPECT_EQ(fiche.NomFormat(), u"annuaire");
  EXPECT_EQ(fiche.EditURL->Text(), u"LDAP://annuaire.exemple.fr/");
  EXPECT_TRUE(fiche.CBMemoriserMdp->Checked());
  // Filling the controls from the saved format must not count as a change by the user.
  EXPECT_FALSE(fiche.FormatModifie());
}

TEST_F(FenetreImportLDAP, OnAClientWithoutItsControllerNothingIsImported) {
  if (!AnnuairePret()) GTEST_SKIP() << "slapd: " << Annuaire->Erreur();
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(
      IInformationApplication::IID,
      Ref<IInformationApplication>(
          Creer<test::TInformationApplicationEssai>(true, TypeVersion{2025, 0, 1}, PKB_OV, GAI_Client).get()));
  // Its services record the calls they receive, which lets the test prove that none was made.
  essai::TBaseImportUTIEssai base;
  TFicheImportUtilisateurOV& fiche = Ouvrir(Ref<IGestionBaseUtilisateurs>(base.Gestion.get()));
  ConnecterEtAssocier(fiche);
  fiche.BtnImporterClick();
  // back() on an empty list is undefined, hence an ASSERT before reading the last message.
  ASSERT_FALSE(FMessages->Appels().empty());
  EXPECT_EQ(FMessages->Appels().back().Texte, u"Le controleur est désactivé");
  EXPECT_EQ(FMessages->Appels().back().Titre, u"Modification impossible !");
  EXPECT_TRUE(base.Services->Appels.empty());
  EXPECT_EQ(Appelant->Appels, 0);
}

TEST_F(FenetreImportLDAP, AnImportFromTheDirectoryReachesTheControllerAndShowsItsReport) {
  if (!AnnuairePret()) GTEST_SKIP() << "slapd: " << Annuaire->Erreur();
  test::DossierTemporaire dossier;
  essai::TControleurUtilisateursEssai controleur(dossier.Chemin());
  if (!controleur.Pret()) {
    // FAIL returns from the test, so the skip below is reached outside CI alone.
    if (std::getenv("CI")) FAIL() << "the fake controller did not start";
    GTEST_SKIP() << "the fake controller did not start";
  }
  controleur.Base.Connecter(controleur.Base.Utilisateur(u"ADMIN", u"admin"));
  TFicheImportUtilisateurOV& fiche = Ouvrir(Ref<IGestionBaseUtilisateurs>(controleur.Base.Gestion.get()));
  ConnecterEtAssocier(fiche);
  // Brings the import down to five entries, the number of calls and the figure in the report
  // checked below.
  fiche.EditFiltre->SetText(u"cn=a*");
  fiche.BtnApplyClick();
  ASSERT_EQ(fiche.VueSimulation().GetNbLignes(), 5);
  // The picture shows a fixed address and password: the server's port and password are drawn.
  fiche.EditURL->SetText(u"LDAP://annuaire.exemple.fr/");
  // The source is already connected, so changing these two fields does not alter the rows to
  // import.
  fiche.EditPwd->SetText(u"secret");
  TraiterEvenements();
  const std::unique_ptr<TBitmap> capture = CaptureControle(fiche);
  EXPECT_TRUE(ComparerAvecReference(*capture, "import-ldap"));

  // The user's click on "Importer" and on the check box that closes the window after it.
  SimulerClic(*fiche.CheckBoxFermerImport, TPoint{5, 9});
  // Checked before importing: had the click missed the box, the mrOk expected at the end would
  // fail for a misleading reason.
  ASSERT_TRUE(fiche.CheckBoxFermerImport->Checked());
  SimulerClic(*fiche.BtnImporter, TPoint{20, 12});
  const std::vector<std::string> appels = controleur.Appels(5);
  ASSERT_EQ(appels.size(), 5u);
  // One creation per directory entry, recognised by the start of the call. The values sent are not
  // compared.
  for (const std::string& appel : appels) EXPECT_EQ(appel.rfind("Creer |NOM", 0), 0u) << appel;
  ASSERT_FALSE(FMessages->Appels().empty());
  EXPECT_EQ(FMessages->Appels().back().Titre, u"Rapport d'import");
  EXPECT_NE(FMessages->Appels().back().Texte.find(u"5"), String::npos) << UTF8Encode(FMessages->Appels().back().Texte);
  // One refresh for the whole import, not one per user.
  EXPECT_EQ(Appelant->Appels, 1);
  EXPECT_EQ(fiche.ModalResult(), mrOk);
}

TEST_F(FenetreImportLDAP, TheImportManagerOpensTheDirectoryWindowAndFreesIt) {
  bool vue = false;
  // Queued before the window opens, because ImporterLDAP does not return until the window is
  // closed. The function runs meanwhile, finds the window among the screen's forms and cancels it.
  BoucleEssais().Poster([&vue] {
    TraiterEvenements();
    for (int i = 0; i < Screen().FormCount(); ++i)
      if (auto* fiche = dynamic_cast<TFicheImportUtilisateurOV*>(Screen().Forms(i))) {
        vue = true;
        EXPECT_EQ(fiche->Caption(), u"Import de données depuis un LDAP");
        fiche->SetModalResult(mrCancel);
      }
  });
  const Ref<TGestionImportUtilisateurs> gestion = Creer<TGestionImportUtilisateurs>(nullptr, nullptr, nullptr);
  gestion->ImporterLDAP(Ref<IActualisable>(Appelant.get()));
  // Without this, a window never found would pass unnoticed, as the checks in the queued function
  // would not have run.
  EXPECT_TRUE(vue);
  for (int i = 0; i < Screen().FormCount(); ++i)
    EXPECT_EQ(dynamic_cast<TFicheImportUtilisateurOV*>(Screen().Forms(i)), nullptr);
}

TEST_F(FenetreImportLDAP, SeveralClassesAreChosenInTheCheckListUnderTheCombo) {
  if (!AnnuairePret()) GTEST_SKIP() << "slapd: " << Annuaire->Erreur();
  TFicheImportUtilisateurOV& fiche = Ouvrir();
  Adresser(fiche);
  fiche.BtnConnexionClick();
  ASSERT_NE(fiche.Source(), nullptr);
  TStrings& elements = fiche.CBObjectClass->Items();
  const int32_t personne = elements.IndexOf(u"inetOrgPerson");
  const int32_t unite = elements.IndexOf(u"organizationalUnit");
  ASSERT_GT(personne, 0);
  // The clicks below go in the opposite order, so this order is what makes the final comparison
  // meaningful.
  ASSERT_GT(unite, personne);
  String titre;
  // Queued first for the same reason as above: CBObjectClassChange opens the check list and waits
  // for it to close.
  BoucleEssais().Poster([&] {
    TraiterEvenements();
    for (int i = 0; i < Screen().FormCount(); ++i)
      if (auto* liste = dynamic_cast<TKBSelec*>(Screen().Forms(i))) {
        titre = liste->Caption();
        // The list holds the classes alone: row = item - 1.
        liste->Liste().InverserCoche(unite - 1, 0);
        // Item 0 of the combo, the multiple selection entry, has no row in the list. A class at
        // item 3 is therefore at row 2.
        liste->Liste().InverserCoche(personne - 1, 0);
        TraiterEvenements();
        liste->Fermer(mrOk);
      }
  });
  fiche.CBObjectClass->SetItemIndex(0);
  fiche.CBObjectClassChange();
  // Still empty if the check list never opened, so this also proves that the queued function did
  // its work.
  EXPECT_EQ(titre, u"Sélection des Classes");
  // In the list's order, whatever the order of the clicks.
  EXPECT_EQ(fiche.ClassesChoisies(), (std::vector<String>{u"inetOrgPerson", u"organizationalUnit"}));
  // The preview must query the same classes as the window reports.
  EXPECT_EQ(fiche.VueSimulation().VueLDAP().FObjet, fiche.ClassesChoisies());
  // The combo stays on the multiple selection entry and does not move to one of the chosen
  // classes.
  EXPECT_EQ(fiche.CBObjectClass->ItemIndex(), 0);
  EXPECT_TRUE(fiche.FormatModifie());
}

}  // namespace
}  // namespace orv
