// The users text import window: the separator and header options it shows and changes, the file
// chosen again, the clipboard without a file panel or dialog, an import without data, and leaving
// with Cancel.
#include "import_export/fenetres/FicheImportAsciiUtilisateurOV.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "platform/vcl/Graphics.h"

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "import_export/fenetres/FrameImportSelectionChamps.h"
#include "import_export/fenetres/GestionImportUtilisateurs.h"
#include "import_export/moteur/CorrespondanceImportExport.h"
#include "import_export/moteur/ImportExportView.h"
#include "import_export/utilisateurs/ViewsImportUtilisateurs.h"
#include "import_export/utilisateurs/tests/ControleurUtilisateursEssai.h"
#include "import_export/utilisateurs/tests/EssaisImportUtilisateurs.h"
#include "lists/essais/DessinListeEssai.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "shell/traitements/ServiceKerbelActualisation.h"
#include "system/windows/ChoixFichiers.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/SurchargeEnvironnement.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {
namespace {

// Files held in memory; the open dialog answers with Reponse (nothing when empty).
class TFichiersEssai : public TObjetInterfacable, public IGUIChoixFichier {
  ORV_CLASSE(TFichiersEssai, TObjetInterfacable, IGUIChoixFichier)
public:
  TFichiersEssai() : TObjetInterfacable(true) {}
  // Counts the dialog before deciding its outcome, so a cancelled one is counted too, and records
  // the title for the test that compares it. AFichier is left alone on a cancel.
  bool ChoisirFichierAOuvrir(String& AFichier, bool, StringView ATitre, StringView, StringView, StringView,
                             const TypeDefinitionsFiltre&, bool) override {
    ++Dialogues;
    Titre = ATitre;
    if (Reponse.empty()) return false;
    AFichier = Reponse;
    return true;
  }
  // Behaves like a save dialog that the user cancels, which lets a test check that a format not
  // saved remains modified.
  bool ChoisirFichierAEnregistrer(String&, bool, StringView, StringView, StringView, StringView,
                                  const TypeDefinitionsFiltre&) override {
    return false;
  }
  bool VerifierFichier(StringView AFichier, bool) override { return Contenus.count(String(AFichier)) != 0; }
  // Hands over the stored bytes as they are, with no decoding, so that a test can feed the window
  // text that is not valid UTF-8.
  bool LireFichier(StringView AFichier, TBytes& AContenu) override {
    const auto trouve = Contenus.find(String(AFichier));
    if (trouve == Contenus.end()) return false;
    AContenu.assign(trouve->second.begin(), trouve->second.end());
    return true;
  }
  bool EcrireFichier(StringView, const TBytes&) override { return false; }

  // File contents by full name. They are byte strings, not String, so each test fixes the encoding
  // of its file itself.
  std::map<String, std::string> Contenus;
  String Reponse;
  String Titre;
  int Dialogues = 0;
};

// Stands for the screen that opened the import; it counts the refreshes so a test can check that
// the caller was told once.
class TAppelantEssai : public TObjetInterfacable, public IActualisable {
  ORV_CLASSE(TAppelantEssai, TObjetInterfacable, IActualisable)
public:
  TAppelantEssai() : TObjetInterfacable(true) {}
  void Actualiser() override { ++Appels; }
  int Appels = 0;
};

// Sets up a drawing double, a simulated monitor, a temporary configuration folder and a message
// recorder around one window. Formats and Sources are two separate file doubles, so a format file
// and a data file cannot be confused in a test.
class ImportTexteUtilisateurs : public testing::Test {
protected:
  // The environment is prepared before a window exists: the configuration folder points into the
  // temporary directory, away from the user's own, and messages go to the recorder instead of
  // opening a dialog that would block the test.
  ImportTexteUtilisateurs() {
    FDessin.Installer();
    FEnvironnement.Definir("XDG_CONFIG_HOME", (FDossier / "config").string());
    EnregistrerPileGestionMessageSimple(Ref<IPileGestionMessageSimple>(FPile));
  }
  // The window is destroyed explicitly while the message stack is still registered. Left to the
  // member destructors, it would go only after this body had removed the stack.
  ~ImportTexteUtilisateurs() override {
    Fiche.reset();
    RetirerPileGestionMessageSimple();
  }
  // The window over a file (none: from the clipboard), shown.
  TFicheImportAsciiUtilisateurOV& Ouvrir(bool AFichier,
                                         const std::function<void(TFicheImportAsciiUtilisateurOV&)>& AAvant = {}) {
    // The three services are null: these tests exercise the options and the preview without a
    // users base. A null last argument puts the window in clipboard mode. On a repeated call, the
    // assignment destroys the window of the previous call.
    Fiche = std::make_unique<TFicheImportAsciiUtilisateurOV>(nullptr, Ref<IActualisable>(Appelant.get()), nullptr,
                                                             nullptr, nullptr, Ref<IGUIChoixFichier>(Formats.get()),
                                                             AFichier ? Ref<IGUIChoixFichier>(Sources.get()) : nullptr);
    // Runs between construction and display, so the values a test puts into the view are there
    // when the window fills its controls.
    if (AAvant) AAvant(*Fiche);
    Fiche->Show();
    TraiterEvenements();
    return *Fiche;
  }
  // Only the texts, in the order shown, so a test can compare the whole list and thereby also
  // prove that no other message appeared.
  std::vector<String> Messages() const {
    std::vector<String> textes;
    for (const auto& appel : FMessages->Appels()) textes.push_back(appel.Texte);
    return textes;
  }

  TDessinListeEssai FDessin;
  // Fixes the screen the window is laid out on, so the result does not depend on the machine's
  // real monitors.
  GardeEssai FEcran = DefinirMoniteursEssai({MoniteurEssai{TRect{0, 0, 1280, 1024}, TRect{0, 0, 1280, 984}, 96, true}});
  test::DossierTemporaire FDossier;
  test::SurchargeEnvironnement FEnvironnement;
  // Declared before FPile, whose initializer takes it; members are built in declaration order, so
  // swapping the two would pass an unbuilt reference.
  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrNo);
  Ref<TPileGestionMessageSimple> FPile = Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages));
  Ref<TFichiersEssai> Formats = Creer<TFichiersEssai>();
  Ref<TFichiersEssai> Sources = Creer<TFichiersEssai>();
  Ref<TAppelantEssai> Appelant = Creer<TAppelantEssai>();
  std::unique_ptr<TFicheImportAsciiUtilisateurOV> Fiche;
};

// Each case stores a separator and a header line count in the view, opens the window and checks
// which controls reflect them.
TEST_F(ImportTexteUtilisateurs, TheOptionsShowTheSeparatorAndTheHeaderLinesStored) {
  struct Cas {
    char16_t Separateur;
    int32_t Entete;
    // A pointer to member, so that each row can name the radio button it expects; the test
    // resolves it on the window with fiche.*c.Bouton.
    TKBRadioButton* TFicheImportAsciiUtilisateurOV::*Bouton;
    // The text expected in the free separator field. An empty one also says that the "Autre"
    // button must be unchecked, which the test derives from its first character.
    const char16_t* Autre;
    int ElementEntete;
  };
  const Cas cas[] = {{u' ', 9, &TFicheImportAsciiUtilisateurOV::SelEspace, u"", 1},
                     {u'\t', 3, &TFicheImportAsciiUtilisateurOV::SelTab, u"", 2},
                     {u'|', 1, &TFicheImportAsciiUtilisateurOV::SelAutre, u"|", 0}};
  for (const Cas& c : cas) {
    TFicheImportAsciiUtilisateurOV& fiche = Ouvrir(true, [&](TFicheImportAsciiUtilisateurOV& AFiche) {
      TViewSourceImportTxt& vue = *AFiche.VueSimulation().GetViewSourceTxt();
      vue.FSeparateurChamps = c.Separateur;
      vue.FAvecEntete = true;
      vue.FNePasImporterXPremieresLignes = c.Entete;
    });
    // LireFormatCourant applies no format here (none exists): the view's values stay.
    EXPECT_TRUE((fiche.*c.Bouton)->Checked()) << static_cast<int>(c.Separateur);
    EXPECT_EQ(fiche.SelAutre->Checked(), c.Autre[0] != 0);
    EXPECT_EQ(fiche.EditAutre->Text(), c.Autre);
    // A count of 1 selects item 0 and a count of 3 selects item 2, while 9 falls back on item 1.
    EXPECT_EQ(fiche.ComboLignesIgnorees->ItemIndex(), c.ElementEntete);
    // Shown as "2", the stored count stays.
    EXPECT_EQ(fiche.VueSimulation().GetViewSourceTxt()->FNePasImporterXPremieresLignes, c.Entete);
    // Filling the controls from the view must not count as a change by the user, or opening the
    // window would be enough to bring up the save question.
    EXPECT_FALSE(fiche.FormatModifie());
    EXPECT_TRUE(fiche.PanelChoixSource->Visible());
    EXPECT_EQ(fiche.Caption(), u"Import de données");
    EXPECT_EQ(fiche.SelAutre->Caption(), u"Autre :");
  }
}

// Follows the separator through four states: ';' kept after the click on "Autre", '|' once typed,
// a null character when the field is emptied, then ',' from another button.
TEST_F(ImportTexteUtilisateurs, AutreKeepsTheSeparatorUntilACharacterIsTyped) {
  TFicheImportAsciiUtilisateurOV& fiche = Ouvrir(true, [](TFicheImportAsciiUtilisateurOV& AFiche) {
    AFiche.VueSimulation().GetViewSourceTxt()->FSeparateurChamps = u';';
  });
  ASSERT_TRUE(fiche.SelPointVirgule->Checked());
  TViewSourceImportTxt& vue = *fiche.VueSimulation().GetViewSourceTxt();
  // The user's click on "Autre :".
  SimulerClic(*fiche.SelAutre, TPoint{5, 9});
  ASSERT_TRUE(fiche.SelAutre->Checked());
  EXPECT_EQ(vue.FSeparateurChamps, u';');
  // The click alone marks the format as modified, even though the separator has not changed yet.
  EXPECT_TRUE(fiche.FormatModifie());
  fiche.EditAutre->SetText(u"|");
  EXPECT_EQ(vue.FSeparateurChamps, u'|');
  fiche.EditAutre->SetText(u"");
  EXPECT_EQ(vue.FSeparateurChamps, u'\0');
  fiche.SelVirgule->SetChecked(true);
  EXPECT_EQ(vue.FSeparateurChamps, u',');
}

// Chooses a file for the first time and checks the dialog's title, the name shown, the preview and
// the drawing of the window.
TEST_F(ImportTexteUtilisateurs, TheFileShownAndChosenAgain) {
  Sources->Contenus[u"/essai/u.csv"] = "Nom;Prenom;Mail\nDupont;Jean;j@d.fr\nDurand;Marie;m@d.fr\n";
  Sources->Reponse = u"/essai/u.csv";
  TFicheImportAsciiUtilisateurOV& fiche = Ouvrir(true, [](TFicheImportAsciiUtilisateurOV& AFiche) {
    TViewSourceImportTxt& vue = *AFiche.VueSimulation().GetViewSourceTxt();
    vue.FSeparateurChamps = u';';
    vue.FAvecEntete = true;
    vue.FNePasImporterXPremieresLignes = 2;
  });
  ASSERT_TRUE(fiche.ChoisirFichier());
  EXPECT_EQ(Sources->Titre, u"Choisissez le fichier à importer");
  EXPECT_TRUE(fiche.FormatModifie());
  EXPECT_EQ(fiche.LabelNomFichier->Caption(), u"/essai/u.csv");
  fiche.ReconstruireApercu(true);
  // The columns are named by their position, not by the words Nom, Prenom and Mail of the header
  // line.
  EXPECT_EQ(fiche.Frame().Colonnes(), (std::vector<String>{u"1", u"2", u"3"}));
  // Lets the pending events run first, so that the capture shows the rebuilt preview.
  TraiterEvenements();
  const std::unique_ptr<TBitmap> capture = CaptureControle(fiche);
  EXPECT_TRUE(ComparerAvecReference(*capture, "import-texte"));
  fiche.BtnSaveFormatClick();  // the save dialog cancelled: still modified
  EXPECT_TRUE(fiche.FormatModifie());
}

// The file is chosen twice with a change of option in between; only the second choice, of the same
// file, must leave the flag alone.
TEST_F(ImportTexteUtilisateurs, SameFileAgainLeavesTheFormatUnmodified) {
  Sources->Contenus[u"/essai/u.csv"] = "a;b\n";
  Sources->Reponse = u"/essai/u.csv";
  TFicheImportAsciiUtilisateurOV& fiche = Ouvrir(true);
  ASSERT_TRUE(fiche.ChoisirFichier());
  fiche.CBChampsPremiereLigne->SetChecked(!fiche.CBChampsPremiereLigne->Checked());
  ASSERT_TRUE(fiche.FormatModifie());
  // Hiding and showing the window again clears the flag, which gives the second choice a clean
  // starting point.
  Fiche->Hide();
  Fiche->Show();
  EXPECT_FALSE(fiche.FormatModifie());
  ASSERT_TRUE(fiche.ChoisirFichier());
  EXPECT_FALSE(fiche.FormatModifie());
}

// An empty file takes the import down to its message. The caller is still refreshed once, and with
// the closing box checked the window ends with mrOk.
TEST_F(ImportTexteUtilisateurs, AnImportWithoutDataSaysSoAndStillTellsTheCaller) {
  Sources->Contenus[u"/essai/vide.csv"] = "";
  Sources->Reponse = u"/essai/vide.csv";
  TFicheImportAsciiUtilisateurOV& fiche = Ouvrir(true);
  ASSERT_TRUE(fiche.ChoisirFichier());
  fiche.CheckBoxFermerImport->SetChecked(true);
  fiche.BtnImporterClick();
  EXPECT_EQ(Messages(), std::vector<String>{u"Aucune donnée à importer."});
  EXPECT_EQ(Appelant->Appels, 1);
  EXPECT_EQ(fiche.ModalResult(), mrOk);
}

// Compares the two ways out of a modified format: mrCancel leaves without a message, mrOk brings
// up the save question.
TEST_F(ImportTexteUtilisateurs, LeavingWithCancelNeverAsksToSave) {
  TFicheImportAsciiUtilisateurOV& fiche = Ouvrir(true);
  fiche.SelVirgule->SetChecked(true);
  ASSERT_TRUE(fiche.FormatModifie());
  fiche.SetModalResult(mrCancel);
  fiche.Hide();
  EXPECT_TRUE(Messages().empty());
  fiche.Show();
  fiche.SelTab->SetChecked(true);
  fiche.SetModalResult(mrOk);
  fiche.Hide();
  // Comparing the whole list also shows that the first exit and the second display added no
  // message.
  EXPECT_EQ(Messages(), std::vector<String>{u"Avant de quitter, voulez-vous enregistrer ce format d'import ?"});
}

// Goes through ImporterTexte itself, since the choice of the clipboard mode is made there.
TEST_F(ImportTexteUtilisateurs, FromTheClipboardNoFileIsAskedAndTheFilePanelIsHidden) {
  Clipboard().SetAsText(u"Nom;Prenom\nDupont;Jean\nDurand;Marie\n");
  bool vue = false;
  // ImporterTexte blocks in ShowModal, so the checks are posted beforehand and run inside the
  // modal loop. Capturing vue by reference holds because the call below returns only after that
  // loop has ended.
  BoucleEssais().Poster([&vue] {
    TraiterEvenements();
    // The window is local to ImporterTexte, so the only way to reach it is to look for its type
    // among the screen's forms.
    for (int i = 0; i < Screen().FormCount(); ++i)
      if (auto* fiche = dynamic_cast<TFicheImportAsciiUtilisateurOV*>(Screen().Forms(i))) {
        vue = true;
        EXPECT_TRUE(fiche->DepuisPressePapiers());
        EXPECT_FALSE(fiche->PanelChoixSource->Visible());
        EXPECT_EQ(fiche->VueSimulation().FTypeSource, tsiClipboard);
        EXPECT_FALSE(fiche->Frame().Colonnes().empty());
        const std::unique_ptr<TBitmap> capture = CaptureControle(*fiche);
        EXPECT_TRUE(ComparerAvecReference(*capture, "import-presse-papiers"));
        // Ends the modal loop; without it ImporterTexte would not return and the test would hang.
        fiche->SetModalResult(mrCancel);
      }
  });
  const Ref<TGestionImportUtilisateurs> gestion = Creer<TGestionImportUtilisateurs>(nullptr, nullptr, nullptr);
  gestion->ImporterTexte(Ref<IActualisable>(Appelant.get()), true);
  // The checks sit in the posted function, so if it never met the window they would be skipped
  // silently; this makes that case fail.
  EXPECT_TRUE(vue);
}

// A first line over the length limit, no header line, the users base attached: the columns come
// from the lines that can be read.
TEST_F(ImportTexteUtilisateurs, AFirstLineOverTheLimitLeavesTheColumnsOfTheOthers) {
  // Declared in the test, so it is destroyed before the fixture's window unless that window is
  // released first.
  essai::TBaseImportUTIEssai base;
  // "a;" and 1100 * 1024 characters make a line of 1,126,402, followed by six short lines of two
  // fields.
  std::string texte = "a;" + std::string(1100 * 1024, 'x') + "\n";
  for (int i = 0; i < 6; ++i) texte += "b;c\n";
  Sources->Contenus[u"/essai/gros.csv"] = texte;
  Sources->Reponse = u"/essai/gros.csv";
  // Built by hand because Ouvrir passes no users base, and this case needs one attached.
  Fiche = std::make_unique<TFicheImportAsciiUtilisateurOV>(
      nullptr, Ref<IActualisable>(Appelant.get()), Ref<IGestionBaseUtilisateurs>(base.Gestion.get()), nullptr, nullptr,
      Ref<IGUIChoixFichier>(Formats.get()), Ref<IGUIChoixFichier>(Sources.get()));
  TViewSourceImportTxt& vue = *Fiche->VueSimulation().GetViewSourceTxt();
  vue.FSeparateurChamps = u';';
  vue.FAvecEntete = false;
  Fiche->Show();
  TraiterEvenements();
  ASSERT_TRUE(Fiche->ChoisirFichier());
  Fiche->ReconstruireApercu(true);
  EXPECT_EQ(Fiche->Frame().Colonnes(), (std::vector<String>{u"1", u"2"}));
  // Releases the window while the base it refers to still exists.
  Fiche.reset();
}

// A damaged file (a field of a megabyte, bytes that are no UTF-8, lines of uneven length, a quote
// never closed), with and without its header line, imported through the window into the fake
// controller's users base: the preview shows its three columns, the run reaches the controller for
// each line that names a user and ends with its report.
TEST_F(ImportTexteUtilisateurs, ADamagedFileImportsIntoTheControllerAndEnds) {
  test::DossierTemporaire dossier;
  essai::TControleurUtilisateursEssai controleur(dossier.Chemin());
  // On a CI machine a controller that does not start is a failure; on another machine the test is
  // only skipped.
  if (!controleur.Pret()) {
    if (std::getenv("CI")) FAIL() << "the fake controller did not start";
    GTEST_SKIP() << "the fake controller did not start";
  }
  controleur.Base.Connecter(controleur.Base.Utilisateur(u"ADMIN", u"admin"));
  // Seven lines, each with its own peculiarity. Five of them end as calls to the controller and
  // the report counts the other two as ignored.
  std::string corps = "DURAND;Paul;pdurand\n";
  // 1,000,015 characters in all, shorter than the first line of the previous test, and this one is
  // imported.
  corps += "LEGRAND;" + std::string(1000 * 1000, 'x') + ";lgrand\n";
  // A hexadecimal escape goes on for as long as hexadecimal digits follow, so the next character
  // must not be one: here L and ';' end it.
  corps += "M\xe9LANIE;Ren\xe9;mrene\n";
  corps += "COURT\n";
  corps += "LONG;Luc;llong;en;trop;de;champs\n";
  corps += "\"OUVERT;Jean;jouvert\n";
  corps += "PETIT;Chlo\xc3\xa9;cpetit\n";
  // Both passes use the same body and the same expectations, so the header line must neither
  // become a user nor count among the ignored lines.
  for (const bool entete : {true, false}) {
    SCOPED_TRACE(entete ? "with a header line" : "without a header line");
    Sources->Contenus[u"/essai/abime.csv"] = (entete ? "Nom;Prenom;Login\n" : "") + corps;
    Sources->Reponse = u"/essai/abime.csv";
    Fiche = std::make_unique<TFicheImportAsciiUtilisateurOV>(
        nullptr, Ref<IActualisable>(Appelant.get()), Ref<IGestionBaseUtilisateurs>(controleur.Base.Gestion.get()),
        nullptr, nullptr, Ref<IGUIChoixFichier>(Formats.get()), Ref<IGUIChoixFichier>(Sources.get()));
    TViewSourceImportTxt& vue = *Fiche->VueSimulation().GetViewSourceTxt();
    vue.FSeparateurChamps = u';';
    vue.FAvecEntete = entete;
    Fiche->Show();
    TraiterEvenements();
    ASSERT_TRUE(Fiche->ChoisirFichier());
    Fiche->ReconstruireApercu(true);
    // The preview shows at least the three columns of the lines that name a user.
    const std::vector<String> colonnes = Fiche->Frame().Colonnes();
    // An ASSERT, not an EXPECT, because the loop below reads colonnes[0] to colonnes[2].
    ASSERT_GE(colonnes.size(), 3u);
    TImportExport& import = *Fiche->VueBase().GetTable();
    const char16_t* const champs[] = {u"Nom", u"Prenom", u"Login"};
    // Maps the first three columns by position to the fields Nom, Prenom and Login, whatever names
    // the columns have in this pass.
    for (size_t i = 0; i < 3; ++i)
      Fiche->Frame().GetCorrespondance()->Associer(colonnes[i], import.ChercherChamp(champs[i]));
    Fiche->BtnImporterClick();
    const std::vector<std::string> appels = controleur.Appels(5);
    ASSERT_EQ(appels.size(), 5u);
    // rfind with position 0 tests for a prefix: the fields the controller receives after the login
    // are not compared.
    EXPECT_EQ(appels[0].rfind("Creer |DURAND|Paul|pdurand|", 0), 0u) << appels[0];
    // The failure text is cut to 40 characters, since the whole call carries a million of them.
    EXPECT_EQ(appels[1].rfind("Creer |LEGRAND|xxxx", 0), 0u) << appels[1].substr(0, 40);
    // The byte E9 of the file is read as an accented e and reaches the controller as the two UTF-8
    // bytes C3 A9.
    EXPECT_EQ(appels[2].rfind("Creer |M\xc3\xa9LANIE|Ren\xc3\xa9|mrene|", 0), 0u) << appels[2];
    // The file is read in one encoding: not UTF-8 throughout, it is read as ANSI, this line too.
    EXPECT_EQ(appels[4].rfind("Creer |PETIT|Chlo\xc3\x83\xc2\xa9|cpetit|", 0), 0u) << appels[4];
    ASSERT_FALSE(FMessages->Appels().empty());
    // The report is the last message of the run, so earlier messages do not disturb the check.
    const String rapport = FMessages->Appels().back().Texte;
    EXPECT_EQ(FMessages->Appels().back().Titre, u"Rapport d'import");
    EXPECT_NE(rapport.find(u"5 utilisateurs ont été ajoutés"), String::npos) << UTF8Encode(rapport);
    EXPECT_NE(rapport.find(u"2 lignes ont été ignorées"), String::npos) << UTF8Encode(rapport);
    // The window lets go of the controller's base before the next pass, and after the last one
    // before the controller itself is destroyed.
    Fiche.reset();
  }
}

}  // namespace
}  // namespace orv
