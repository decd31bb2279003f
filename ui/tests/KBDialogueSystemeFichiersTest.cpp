/*
 * Checks the choosers of files and folders, the reading and writing of local files, and the making
 * of pictures from the clipboard, without a user at the dialog. Repondre installs a handler that
 * gives a fixed reply and records the request; a test then calls a chooser and compares both the
 * recorded request and the arguments the chooser changed. The reply must be installed before the
 * chooser runs, and the record read after it. Files are real ones in a temporary folder made by
 * the test that needs them. The current folder, the environment and the clipboard belong to the
 * whole process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/rtl/String.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/PngImage.h"
#include "platform/vcl/essais/Simulation.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/SurchargeEnvironnement.h"
#include "ui/controls/ChoixFichiersLocaux.h"
#include "ui/controls/KBClipboard.h"
#include "ui/controls/KBDialogueSystemeFichiers.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Answers the next dialog with AChemins (nothing: cancelled) and keeps what it was asked.
std::shared_ptr<std::optional<TDemandeDialogueFichiers>> Repondre(std::vector<String> AChemins) {
  // Shared between the handler and the test, so the record outlives this function whichever of the
  // two lets go first. It stays without a value until a dialog is asked for, which is why some
  // tests check has_value before reading it.
  auto demande = std::make_shared<std::optional<TDemandeDialogueFichiers>>();
  RepondreDialogueFichiers([demande, AChemins](const TDemandeDialogueFichiers& ADemande) {
    *demande = ADemande;
    TReponseDialogueFichiers r;
    r.Confirme = !AChemins.empty();
    r.Chemins = AChemins;
    return r;
  });
  return demande;
}

// The stream is a temporary, destroyed at the end of the statement, so the text is on disk before
// the next line of the test runs. It creates no folder: the parent must exist.
void Ecrire(const fs::path& AChemin, const std::string& ATexte) { std::ofstream(AChemin) << ATexte; }

// Each open option is converted alone, so the expected set holds one dialog option or none.
// Converting them one by one shows which option is wrong, where a full set would hide two that
// were swapped.
TEST(TKBDialogueFichiers, FourteenOpenOptionsHaveACounterpartAndTheEightOthersNone) {
  const struct {
    TOpenOption Ouverture;
    std::optional<TFileDialogOption> Dialogue;
  } kCas[] = {{ofOverwritePrompt, fdoOverWritePrompt},
              {ofNoChangeDir, fdoNoChangeDir},
              {ofNoValidate, fdoNoValidate},
              {ofAllowMultiSelect, fdoAllowMultiSelect},
              {ofExtensionDifferent, fdoStrictFileTypes},
              {ofPathMustExist, fdoPathMustExist},
              {ofFileMustExist, fdoFileMustExist},
              {ofCreatePrompt, fdoCreatePrompt},
              {ofShareAware, fdoShareAware},
              {ofNoReadOnlyReturn, fdoNoReadOnlyReturn},
              {ofNoTestFileCreate, fdoNoTestFileCreate},
              {ofNoDereferenceLinks, fdoNoDereferenceLinks},
              {ofDontAddToRecent, fdoDontAddToRecent},
              {ofForceShowHidden, fdoForceShowHidden},
              {ofReadOnly, std::nullopt},
              {ofHideReadOnly, std::nullopt},
              {ofShowHelp, std::nullopt},
              {ofNoNetworkButton, std::nullopt},
              {ofNoLongNames, std::nullopt},
              {ofOldStyleDialog, std::nullopt},
              {ofEnableIncludeNotify, std::nullopt},
              {ofEnableSizing, std::nullopt}};
  for (const auto& c : kCas) {
    SCOPED_TRACE(static_cast<int>(c.Ouverture));
    // Stays empty for the rows with nullopt: an option without a counterpart must add nothing to
    // the result.
    TFileDialogOptions attendu;
    if (c.Dialogue) attendu.Inclure(*c.Dialogue);
    EXPECT_EQ(ConvertirOptionsOuverture({c.Ouverture}), attendu);
  }
}

// The filter is cut at the bars and read two parts at a time. "Texte|*.txt|Orphelin" has three
// parts: the first two make one type, and the third, a description with no mask after it, is
// dropped.
TEST(TKBDialogueFichiers, TheFilterGivesOneTypePerPairAndATrailingDescriptionNone) {
  auto demande = Repondre({});
  String nom = u"a.txt";
  EXPECT_FALSE(TKBDialogueFichiers::ChoisirFichier(nom, u"Texte|*.txt|Orphelin", u"txt", u"/tmp", {}, {}, {}));
  EXPECT_EQ(nom, u"a.txt") << "a cancel leaves the name";
  ASSERT_TRUE(demande->has_value());
  ASSERT_EQ((*demande)->Types.size(), 1u);
  EXPECT_EQ((*demande)->Types[0].DisplayName, u"Texte");
  EXPECT_EQ((*demande)->Types[0].FileMask, u"*.txt");
  EXPECT_TRUE(TypesFichiersDuFiltre(u"").empty());
  // Four parts make two types. The semicolon does not cut: "*.b;*.bb" stays the mask of the second
  // type.
  EXPECT_EQ(TypesFichiersDuFiltre(u"A|*.a|B|*.b;*.bb").size(), 2u);
}

// A name without a folder leaves the choice of the starting folder to the initial folder passed by
// the caller. The name itself goes into the dialog's name field, and the chosen path then replaces
// it.
TEST(TKBDialogueFichiers, ABareNameStartsInTheInitialFolderWithTheNameFilledIn) {
  test::DossierTemporaire dossier;
  const String initial = dossier.Sous("");
  Ecrire(dossier / "choisi.txt", "x");
  auto demande = Repondre({dossier.Sous("choisi.txt")});
  String nom = u"rapport.txt";
  ASSERT_TRUE(TKBDialogueFichiers::ChoisirFichier(nom, u"Texte|*.txt", u"txt", initial, u"Ouvrir", u"Importer",
                                                  {ofFileMustExist}));
  EXPECT_EQ((*demande)->Dossier, initial);
  EXPECT_EQ((*demande)->NomFichier, u"rapport.txt");
  EXPECT_EQ((*demande)->Titre, u"Ouvrir");
  EXPECT_EQ((*demande)->LibelleOk, u"Importer");
  // The same request type serves to open and to save; this flag tells the two apart, and the save
  // test below expects it true.
  EXPECT_FALSE((*demande)->Enregistrement);
  EXPECT_EQ(nom, dossier.Sous("choisi.txt"));
}

// Two sides of the default extension: ".csv" is passed to the dialog as "csv", and a reply without
// an extension, "export", comes back as "export.csv". The request also carries the overwrite
// option converted from the open options, while ofHideReadOnly has no counterpart to carry.
TEST(TKBDialogueFichiers, ASaveProposesTheExtensionWithoutItsDot) {
  test::DossierTemporaire dossier;
  auto demande = Repondre({dossier.Sous("export")});
  String nom = dossier.Sous("liste.csv");
  ASSERT_TRUE(TKBDialogueFichiers::ChoisirFichierPourSauvegarde(nom, u"CSV|*.csv", u".csv", {}, {}, {},
                                                                {ofOverwritePrompt, ofHideReadOnly}));
  EXPECT_TRUE((*demande)->Enregistrement);
  EXPECT_EQ((*demande)->ExtensionParDefaut, u"csv");
  EXPECT_TRUE((*demande)->Options.Contient(fdoOverWritePrompt));
  EXPECT_EQ(nom, dossier.Sous("export.csv"));
}

TEST(TKBDialogueFichiers, SeveralFilesReplaceTheList) {
  test::DossierTemporaire dossier;
  Ecrire(dossier / "a.txt", "a");
  Ecrire(dossier / "b.txt", "b");
  auto demande = Repondre({dossier.Sous("a.txt"), dossier.Sous("b.txt")});
  TStringList fichiers;
  // An old entry already in the list has two effects checked below: its folder becomes the
  // dialog's starting folder, ahead of the "/" passed as the initial one, and the entry itself is
  // gone after the choice, which gives a count of 2 and not 3.
  fichiers.Add(dossier.Sous("ancien.txt"));
  ASSERT_TRUE(TKBDialogueFichiers::ChoisirFichiers(fichiers, u"Texte|*.txt", {}, u"/", {}, {},
                                                   {ofAllowMultiSelect, ofFileMustExist}));
  EXPECT_EQ((*demande)->Dossier, dossier.Sous(""));
  ASSERT_EQ(fichiers.Count(), 2);
  EXPECT_EQ(fichiers.Strings(1), dossier.Sous("b.txt"));
}

TEST(TKBDialogueFichiers, AChosenFolderEndsWithASeparatorAndMayBecomeTheCurrentOne) {
  test::DossierTemporaire dossier;
  fs::create_directory(dossier / "choisi");
  // The current folder belongs to the process, so it is noted here and put back after each pass.
  // Otherwise the second pass and the following tests would start from a folder inside the
  // temporary one.
  const fs::path avant = fs::current_path();
  for (const bool actualiser : {false, true}) {
    SCOPED_TRACE(actualiser);
    auto demande = Repondre({dossier.Sous("choisi")});
    String chemin = dossier.Sous("");
    ASSERT_TRUE(TKBDialogueFichiers::ChoisirRepertoire(chemin, u"Rechercher un dossier", {}, nullptr, actualiser));
    EXPECT_TRUE((*demande)->Options.Contient(fdoPickFolders));
    EXPECT_TRUE((*demande)->Options.Contient(fdoPathMustExist));
    // The reply was "choisi" without a final separator; the chooser adds it.
    EXPECT_EQ(chemin, dossier.Sous("choisi/"));
    // Compares the folders themselves and not their spelling, so a temporary folder reached
    // through a link still matches. The result must equal the flag: the current folder moves on
    // the second pass and stays put on the first.
    EXPECT_EQ(fs::equivalent(fs::current_path(), dossier / "choisi"), actualiser);
    fs::current_path(avant);
  }
}

// Neither level of "nouveau/documents" exists at the start. After the cancel the upper one is
// looked for, so a leftover at either level would be seen, and the folder argument comes back
// empty.
TEST(TKBDialogueFichiers, SavingIntoAMissingFolderThenCancellingLeavesNoFolder) {
  test::DossierTemporaire dossier;
  auto demande = Repondre({});
  String repertoire = dossier.Sous("nouveau/documents");
  // The colon and the slash cannot stay in a proposed file name: they are taken out and the rest
  // is kept, which gives "Emploi du temps 6eA". A slash left in would make "A" a file in another
  // folder.
  String fichier = u"Emploi du temps: 6e/A";
  EXPECT_FALSE(TKBDialogueFichiers::EnregistrerLeFichierSous(repertoire, fichier, true, u"pdf", u"pdf"));
  EXPECT_FALSE(fs::exists(dossier / "nouveau"));
  EXPECT_TRUE(repertoire.empty());
  ASSERT_TRUE(demande->has_value());
  ASSERT_EQ((*demande)->Types.size(), 1u);
  EXPECT_EQ((*demande)->Types[0].DisplayName, u"Fichiers PDF");
  // The mask is a star followed by the extension as it was passed, without a dot added; the same
  // text appears in the title.
  EXPECT_EQ((*demande)->Types[0].FileMask, u"*pdf");
  EXPECT_EQ((*demande)->Titre, u"Enregistrer les fichiers *pdf sous :");
  // The request still names the folder the caller wanted, with a final separator, although it is
  // not there once the call returns.
  EXPECT_EQ((*demande)->Dossier, dossier.Sous("nouveau/documents/"));
  EXPECT_EQ((*demande)->NomFichier, u"Emploi du temps 6eA") << "the name made a plain file name";
  // Follows the third argument, true here; the next test passes false and expects the option
  // absent.
  EXPECT_TRUE((*demande)->Options.Contient(fdoOverWritePrompt));
}

// The folder proposed is "nouveau", missing at the start of each pass. Choosing a file in it keeps
// it; choosing one in "ailleurs" leaves no "nouveau" behind. The chosen path is only a reply and
// no file is written by the test.
TEST(TKBDialogueFichiers, SavingIntoTheCreatedFolderKeepsItAndGivesThePathWithoutExtension) {
  test::DossierTemporaire dossier;
  fs::create_directory(dossier / "ailleurs");
  const struct {
    std::string Choix;
    bool DossierGarde;
  } kCas[] = {{"nouveau/edt.pdf", true}, {"ailleurs/edt.pdf", false}};
  for (const auto& c : kCas) {
    SCOPED_TRACE(c.Choix);
    auto demande = Repondre({dossier.Sous(c.Choix)});
    String repertoire = dossier.Sous("nouveau");
    String fichier = u"edt";
    ASSERT_TRUE(TKBDialogueFichiers::EnregistrerLeFichierSous(repertoire, fichier, false, u"pdf", u"pdf"));
    EXPECT_FALSE((*demande)->Options.Contient(fdoOverWritePrompt));
    EXPECT_EQ(fs::exists(dossier / "nouveau"), c.DossierGarde);
    // The result must be the beginning of the complete chosen path. A result cut too short would
    // pass this check as well, so the next one requires the end to be "/edt":
    // ".../nouveau/edt.pdf" gives ".../nouveau/edt".
    EXPECT_EQ(fichier, CheminComplet(dossier.Sous(c.Choix)).substr(0, fichier.size()));
    EXPECT_EQ(fichier.substr(fichier.size() - 4), u"/edt");
    // The folder argument becomes the folder of the chosen file, here without a final separator.
    EXPECT_EQ(repertoire, fs::path(c.Choix).parent_path().string() == "nouveau" ? dossier.Sous("nouveau")
                                                                                : dossier.Sous("ailleurs"));
    // Gives the second pass the same start as the first, with no "nouveau"; otherwise the folder
    // kept by the first case would already exist.
    fs::remove_all(dossier / "nouveau");
  }
}

TEST(TKBDialogueFichiers, DeletingALinkRemovesTheLinkAndLeavesItsTarget) {
  test::DossierTemporaire dossier;
  Ecrire(dossier / "cible.txt", "garde");
  fs::create_symlink(dossier / "cible.txt", dossier / "lien.txt");
  EXPECT_TRUE(TKBDialogueFichiers::SupprimerFichierExistant(dossier.Sous("lien.txt")));
  // is_symlink looks at the link itself. exists would follow it, and would also answer false for a
  // link left in place whose target had been deleted.
  EXPECT_FALSE(fs::is_symlink(dossier / "lien.txt"));
  EXPECT_EQ(dossier.Lire("cible.txt"), "garde");
  EXPECT_FALSE(TKBDialogueFichiers::SupprimerFichierExistant(dossier.Sous("lien.txt"))) << "nothing there";
  EXPECT_TRUE(TKBDialogueFichiers::SupprimerFichierExistant(dossier.Sous("cible.txt")));
  EXPECT_FALSE(fs::exists(dossier / "cible.txt"));
}

TEST(TGUIChoixFichierLocal, CheckWriteAndReadBack) {
  test::DossierTemporaire dossier;
  const Ref<IGUIChoixFichier> choix = Creer<TGUIChoixFichierLocal>(TOpenOptions{ofFileMustExist});
  Ecrire(dossier / "seul.txt", "x");
  // Takes the write permission away from everyone, so the file can be read but not written. The
  // link made next leads to this file and must be refused for writing too.
  fs::permissions(dossier / "seul.txt", fs::perms::owner_read | fs::perms::group_read);
  fs::create_symlink(dossier / "seul.txt", dossier / "lien.txt");
  // For a missing file the answer depends on the use: "absent.txt" cannot be read but could be
  // written, since its folder exists. "manque/x.txt" is refused for writing because its folder
  // does not exist.
  const struct {
    std::string Nom;
    bool Ecriture;
    bool Attendu;
  } kCas[] = {{"", false, false},         {"", true, false},
              {"seul.txt", false, true},  {"seul.txt", true, false},
              {"lien.txt", true, false},  {"absent.txt", false, false},
              {"absent.txt", true, true}, {"manque/x.txt", true, false}};
  for (const auto& c : kCas) {
    SCOPED_TRACE(c.Nom + (c.Ecriture ? " écriture" : " lecture"));
    // An empty name is passed as an empty string and not through Sous, which would turn it into
    // the path of the temporary folder.
    EXPECT_EQ(choix->VerifierFichier(c.Nom.empty() ? String() : dossier.Sous(c.Nom), c.Ecriture), c.Attendu);
  }

  // Zeros at the start and at the end, and a byte above 127: treating the content as text would
  // cut or change it.
  const TBytes octets{0, 1, 2, 0xFF, 'a', 0};
  // Neither "sous" nor "dossier" exists yet: the write makes the missing folders, where
  // VerifierFichier above answers false for a missing one.
  ASSERT_TRUE(choix->EcrireFichier(dossier.Sous("sous/dossier/donnees.bin"), octets));
  TBytes relus;
  ASSERT_TRUE(choix->LireFichier(dossier.Sous("sous/dossier/donnees.bin"), relus));
  EXPECT_EQ(relus, octets);
  EXPECT_FALSE(choix->LireFichier(dossier.Sous("absent.bin"), relus));
  EXPECT_EQ(relus, octets) << "a failed read leaves the bytes";
  EXPECT_FALSE(choix->EcrireFichier(dossier.Sous("sous"), octets)) << "a folder is not replaced";
}

// The name comes back as a complete path even after a cancel. In "a/../b.txt" the folder "a" does
// not exist, and the two dots are still resolved, to "b.txt" in the temporary folder.
TEST(TGUIChoixFichierLocal, TheNameIsMadeCompleteChosenOrNot) {
  test::DossierTemporaire dossier;
  const Ref<IGUIChoixFichier> choix = Creer<TGUIChoixFichierLocal>(TOpenOptions{});
  TypeDefinitionsFiltre filtres =
      TypeDefinitionsFiltre::Create({TypeDefinitionFiltre::Create(u"Texte", u".txt")}, false);
  auto demande = Repondre({});
  String nom = dossier.Sous("a/../b.txt");
  EXPECT_FALSE(choix->ChoisirFichierAOuvrir(nom, true, {}, {}, {}, u"txt", filtres));
  EXPECT_EQ(nom, CheminComplet(dossier.Sous("b.txt")));
  EXPECT_EQ(nom.find(u".."), String::npos);
  EXPECT_EQ((*demande)->Types.size(), 1u);

  // Each call of Repondre makes a new record, so the variable must be replaced; the old one would
  // go on showing the first request.
  demande = Repondre({dossier.Sous("sortie")});
  nom = u"sortie.txt";
  ASSERT_TRUE(choix->ChoisirFichierAEnregistrer(nom, false, {}, {}, dossier.Sous(""), u"txt", filtres));
  // The chooser was created with no options at all, so saving adds the overwrite question by
  // itself.
  EXPECT_TRUE((*demande)->Options.Contient(fdoOverWritePrompt));
  EXPECT_EQ(nom, dossier.Sous("sortie.txt"));
}

TEST(TGUIChoixRepertoireLocal, ChooseAndCheckAFolder) {
  test::DossierTemporaire dossier;
  const Ref<IGUIChoixRepertoire> choix = Creer<TGUIChoixRepertoireLocal>(false);
  fs::create_directory(dossier / "d");
  auto demande = Repondre({dossier.Sous("d")});
  // Starts empty: a folder can be chosen without a previous one, and the result is complete and
  // ends with a separator.
  String chemin;
  ASSERT_TRUE(choix->ChoisirRepertoire(chemin, true, u"Rechercher dans :", u"&Valider"));
  EXPECT_EQ(chemin, CheminComplet(dossier.Sous("d/")));
  EXPECT_EQ(chemin.back(), u'/');
  EXPECT_EQ((*demande)->LibelleOk, u"&Valider");
  EXPECT_TRUE(choix->VerifierRepertoire(dossier.Sous("d"), true));
  EXPECT_FALSE(choix->VerifierRepertoire(dossier.Sous("absent"), false));
  EXPECT_FALSE(choix->VerifierRepertoire({}, false));
}

// A small script named xdg-open takes the place of the file manager's launcher and writes down its
// arguments, one per line. A path split at its spaces would therefore give several lines.
TEST(TGUIChoixRepertoireLocal, TheFileManagerGetsTheFolderAsOnePathNeverACommand) {
  test::DossierTemporaire dossier;
  fs::create_directories(dossier / "bin");
  const fs::path script = dossier / "bin" / "xdg-open";
  // The stream is closed at the end of the statement, before the script is given its execution
  // permission and run.
  std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                        << (dossier / "arguments").string() << "'\n";
  fs::permissions(script, fs::perms::owner_all);
  test::SurchargeEnvironnement environnement;
  // The script's folder comes first, so its xdg-open is found ahead of an installed one. The rest
  // of PATH is kept for the other programs.
  environnement.Definir("PATH", (dossier / "bin").string() + ":" + std::getenv("PATH"));
  // Points to a socket that does not exist, so no file manager can be reached through the session
  // bus and the launcher is what remains.
  environnement.Definir("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (dossier / "pas-de-bus").string());
  // A valid folder name that a shell would take for commands: it would create "pris" and cut the
  // name at the semicolon.
  const std::string piege = "a $(touch pris) ; b";
  fs::create_directories(dossier / piege);
  const Ref<IGUIChoixRepertoire> choix = Creer<TGUIChoixRepertoireLocal>(false);
  choix->OuvrirDansExplorateur(dossier.Sous(piege + "/rapport.pdf"));
  // The file named in the call is left out: its folder is passed, with a final separator, as a
  // single line. It is read at once, so the script must have finished when the call returns.
  EXPECT_EQ(dossier.Lire("arguments"), (dossier / piege).string() + "/\n");
  // The command would have run either in the temporary folder or in the current one, so both are
  // searched.
  EXPECT_FALSE(fs::exists(dossier / "pris"));
  EXPECT_FALSE(fs::exists(fs::current_path() / "pris"));
}

TEST(TKBClipboard, APictureOnlyFromAnImageOfTheClipboard) {
  // The clipboard outlives a test, so it is emptied before the first check and again at the end.
  Clipboard().Clear();
  EXPECT_EQ(TKBClipboard::CreateGraphicFromClipboard<TBitmap>(), nullptr);
  Clipboard().SetAsText(u"du texte");
  EXPECT_EQ(TKBClipboard::CreateGraphicFromClipboard<TPngImage>(), nullptr);

  TBitmap capture;
  capture.SetSize(37, 21);
  capture.Canvas().Brush().SetColor(clRed);
  capture.Canvas().FillRect(Rect(0, 0, 37, 21));
  Clipboard().DefinirImage(capture);
  std::unique_ptr<TPngImage> png = TKBClipboard::CreateGraphicFromClipboard<TPngImage>();
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->Width(), 37);
  EXPECT_EQ(png->Height(), 21);
  // Pixels are stored blue, green, red: index 2 is the red byte of the first pixel of row 10.
  EXPECT_EQ(png->Scanline(10)[2], 255) << "red";
  // This form takes a function that makes the empty picture, for a caller that knows the class
  // only at run time. The result has the base type.
  std::unique_ptr<TGraphic> bitmap =
      TKBClipboard::CreateGraphicFromClipboard([] { return std::make_unique<TBitmap>(); });
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->Width(), 37);
  Clipboard().Clear();
}

}  // namespace
}  // namespace orv
