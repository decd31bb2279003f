/*
 * Checks how import formats, trees of named properties, are saved to and read back from XML files
 * in a temporary folder. The fixture registers a recording message stack and builds the format
 * manager with a scripted file chooser, so no window opens and each test can read both the
 * messages raised and the arguments a dialog received. Formats are written through EcrireFormat
 * and read again with LireFormat, or written by hand with Ecrire when a test needs a file that
 * must be refused. The dialog test goes through the chooser instead, where an empty Reponse plays
 * the user who cancels.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/properties/Proprietes.h"
#include "import_export/utilisateurs/GestionFormatImportUtilisateurs.h"
#include "system/windows/ChoixFichiers.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv {
namespace {

// This workstation's files, the dialogs answering with the file the test sets.
class TChoixFichierEssai : public TObjetInterfacable, public IGUIChoixFichier {
  ORV_CLASSE(TChoixFichierEssai, TObjetInterfacable, IGUIChoixFichier)
public:
  TChoixFichierEssai() : TObjetInterfacable(true) {}
  bool ChoisirFichierAOuvrir(String& AFichier, bool, StringView ATitre, StringView, StringView ARepertoire,
                             StringView AExtension, const TypeDefinitionsFiltre& AFiltres, bool) override {
    return Choisir(AFichier, ATitre, ARepertoire, AExtension, AFiltres);
  }
  bool ChoisirFichierAEnregistrer(String& AFichier, bool, StringView ATitre, StringView, StringView ARepertoire,
                                  StringView AExtension, const TypeDefinitionsFiltre& AFiltres) override {
    return Choisir(AFichier, ATitre, ARepertoire, AExtension, AFiltres);
  }
  // For writing, the answer depends on Protege alone and the disk is not consulted, so a path in a
  // folder that does not exist passes. For reading, the file has to open.
  bool VerifierFichier(StringView AFichier, bool APourEcrire) override {
    if (APourEcrire) return !Protege;
    return std::ifstream(UTF8Encode(AFichier)).good();
  }
  // The iterators work on the stream's buffer and leave its flags as they were, so the result is
  // that of the opening: an empty file gives true, a missing one gives false, and AContenu ends
  // empty in both cases.
  bool LireFichier(StringView AFichier, TBytes& AContenu) override {
    std::ifstream f(UTF8Encode(AFichier), std::ios::binary);
    AContenu.assign(std::istreambuf_iterator<char>(f), {});
    return f.good() || f.eof();
  }
  // Existing content is replaced. The folder is not created here: when it is missing the opening
  // fails, the write does nothing and false is returned.
  bool EcrireFichier(StringView AFichier, const TBytes& AContenu) override {
    std::ofstream f(UTF8Encode(AFichier), std::ios::binary);
    f.write(reinterpret_cast<const char*>(AContenu.data()), static_cast<std::streamsize>(AContenu.size()));
    return static_cast<bool>(f);
  }

  String Reponse;
  bool Protege = false;
  // What the last dialog was given, overwritten at each call of either dialog.
  String Titre, Repertoire, Extension, Filtre;

private:
  // Shared by both dialogs. The arguments are recorded before the answer is looked at, so a test
  // can check them even after a cancelled dialog. On cancel AFichier keeps the value the caller
  // passed in.
  bool Choisir(String& AFichier, StringView ATitre, StringView ARepertoire, StringView AExtension,
               const TypeDefinitionsFiltre& AFiltres) {
    Titre = ATitre;
    Repertoire = ARepertoire;
    Extension = AExtension;
    Filtre = AFiltres.ConstruireChaineFiltre();
    if (Reponse.empty()) return false;
    AFichier = Reponse;
    return true;
  }
};

class GestionFormatImport : public testing::Test {
protected:
  void SetUp() override {
    EnregistrerPileGestionMessageSimple(Ref<IPileGestionMessageSimple>(FPile));
    // The default file also settles the folder: the names used by the tests, such as "Essai", are
    // then looked up beside Defaut.xml, in formats.
    FGestion = Creer<TGestionFormatImportExportDesUtilisateurs>(Ref<IGUIChoixFichier>(FChoix.get()),
                                                                Sous("formats/Defaut.xml"));
    std::filesystem::create_directories(FDossier / "formats");
  }
  void TearDown() override { RetirerPileGestionMessageSimple(); }
  String Sous(const std::string& ARelatif) const { return FDossier.Sous(ARelatif); }
  // The stream is a temporary, closed at the end of the statement, so the text is complete on disk
  // before the next line of a test reads it.
  static void Ecrire(const std::filesystem::path& AChemin, std::string_view ATexte) {
    std::ofstream(AChemin, std::ios::binary) << ATexte;
  }

  test::DossierTemporaire FDossier;
  // The order of these members matters: FPile is built from FMessages, so it has to come after it.
  // The recorder is created with mrOk as its answer.
  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrOk);
  Ref<TPileGestionMessageSimple> FPile = Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages));
  Ref<TChoixFichierEssai> FChoix = Creer<TChoixFichierEssai>();
  Ref<TGestionFormatImportExportDesUtilisateurs> FGestion;
};

TEST_F(GestionFormatImport, AFormatFileIsTheDeclarationTheImportRootAndTheTree) {
  TProprietes format;
  format.Affecter(u"TYPEFORMAT", String(u"LDAP"));
  format.Affecter(u"VERSION", 4);
  // The dot makes a level of the tree: TOUTVOIR is written inside a Proprietes element named
  // GENERAL.
  format.Affecter(u"GENERAL.TOUTVOIR", true);
  FGestion->EcrireFormat(u"Essai", &format);
  const std::string fichier = (FDossier / "formats/Essai.xml").string();
  ASSERT_TRUE(std::filesystem::exists(fichier));
  std::ifstream f(fichier, std::ios::binary);
  const std::string octets((std::istreambuf_iterator<char>(f)), {});
  // A search that starts and ends at position 0 tests the prefix without scanning the rest of the
  // file.
  EXPECT_EQ(octets.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << octets;
  // The canonical form has no XML declaration and writes an empty element as a start and an end
  // tag, so the comparison does not depend on how the writer closes its elements. GENERAL is
  // expected first although it was set last, and true is stored as -1.
  if (test::CommandeDisponible("xmllint")) {
    std::string canonique;
    ASSERT_EQ(test::Executer({"xmllint", "--c14n", fichier}, &canonique), 0);
    EXPECT_EQ(canonique,
              "<IMPORT>\n  <Proprietes nom=\"GENERAL\">\n    <Boolean nom=\"TOUTVOIR\" val=\"-1\"></Boolean>\n"
              "  </Proprietes>\n  <String nom=\"TYPEFORMAT\">LDAP</String>\n"
              "  <Integer nom=\"VERSION\" val=\"4\"></Integer>\n</IMPORT>");
  }
  TProprietes relu;
  ASSERT_TRUE(FGestion->LireFormat(u"Essai", relu));
  // The defaults passed, 0 and false, differ from the expected values, so a property lost on the
  // way makes the test fail.
  EXPECT_EQ(LireEntierOption(relu, u"VERSION", 0), 4);
  EXPECT_TRUE(LireBooleenOption(relu, u"GENERAL.TOUTVOIR", false));
  EXPECT_TRUE(FMessages->Appels().empty());
}

TEST_F(GestionFormatImport, NamesFindTheirFileWithoutRegardToCaseAndStayInTheFolder) {
  // Three files set the traps: one good format, one with the root EXPORT, and one outside the
  // formats folder whose VERSION of 9 shows whether it was reached or altered.
  Ecrire(FDossier / "formats/DefautImport.xml", "<IMPORT><Integer nom=\"VERSION\" val=\"2\"/></IMPORT>");
  Ecrire(FDossier / "formats/Autre.XML", "<EXPORT><Integer nom=\"VERSION\" val=\"2\"/></EXPORT>");
  Ecrire(FDossier / "secret.xml", "<IMPORT><Integer nom=\"VERSION\" val=\"9\"/></IMPORT>");
  TProprietes lu;
  EXPECT_TRUE(FGestion->LireFormat(u"DefautImport", lu));
  EXPECT_TRUE(FGestion->LireFormat(u"defautimport", lu));
  EXPECT_EQ(LireEntierOption(lu, u"VERSION", 0), 2);
  // Another root, no file, a broken file, a name that leaves the folder: false, and nothing shown.
  Ecrire(FDossier / "formats/Casse.xml", "<IMPORT><VERSION");
  for (const char16_t* nom : {u"Autre", u"Absent", u"Casse", u"../secret", u"..", u""})
    EXPECT_FALSE(FGestion->LireFormat(nom, lu)) << UTF8Encode(nom);
  EXPECT_TRUE(FMessages->Appels().empty());

  // A file of the name in another case is written over; a new one is written in lower case.
  TProprietes format;
  format.Affecter(u"VERSION", 3);
  FGestion->EcrireFormat(u"DEFAUTIMPORT", &format);
  FGestion->EcrireFormat(u"Nouveau", &format);
  EXPECT_TRUE(std::filesystem::exists(FDossier / "formats/Nouveau.xml"));
  EXPECT_FALSE(std::filesystem::exists(FDossier / "formats/DEFAUTIMPORT.xml"));
  // Read through the old spelling, VERSION has gone from 2 to 3: the write under DEFAUTIMPORT
  // landed in DefautImport.xml.
  EXPECT_TRUE(FGestion->LireFormat(u"DefautImport", lu));
  EXPECT_EQ(LireEntierOption(lu, u"VERSION", 0), 3);
  // A null format writes no file and raises no message.
  FGestion->EcrireFormat(u"Essai", nullptr);
  EXPECT_FALSE(std::filesystem::exists(FDossier / "formats/Essai.xml"));
  EXPECT_TRUE(FMessages->Appels().empty());
  // Leaving the folder is silent on reading but raises one message on writing, and the file
  // outside keeps its text.
  FGestion->EcrireFormat(u"../secret", &format);
  ASSERT_EQ(FMessages->Appels().size(), 1u);
  std::ifstream secret(FDossier / "secret.xml");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(secret)), {}),
            "<IMPORT><Integer nom=\"VERSION\" val=\"9\"/></IMPORT>");
}

TEST_F(GestionFormatImport, WithoutAFolderTheFormatsGoToTheUsersConfigurationFolder) {
  test::SurchargeEnvironnement environnement;
  // Set before the manager is created, and pointing into the temporary folder, so the expected
  // path does not depend on the account that runs the test.
  environnement.Definir("XDG_CONFIG_HOME", (FDossier / "config").string());
  auto gestion = Creer<TGestionFormatImportExportDesUtilisateurs>(Ref<IGUIChoixFichier>(FChoix.get()), u"");
  EXPECT_EQ(gestion->Dossier(), Sous("config/kerbel"));
  EXPECT_EQ(gestion->FichierFormat(u"Defaut"), Sous("config/kerbel/Defaut.xml"));
}

TEST_F(GestionFormatImport, TheDialogsOfferTheFormatsAndRefuseAFileThatCannotBeWritten) {
  TProprietes format;
  format.Affecter(u"VERSION", 5);
  FGestion->EcrireFormat(u"Choisi", &format);
  FChoix->Reponse = Sous("formats/Choisi.xml");
  // The name goes in as the current format and comes back as the full path of the chosen file.
  String nom = u"Defaut";
  TProprietes lu;
  ASSERT_TRUE(FGestion->ChoisirEtLireFormat(0, TRect{}, nom, lu));
  EXPECT_EQ(nom, Sous("formats/Choisi.xml"));
  EXPECT_EQ(LireEntierOption(lu, u"VERSION", 0), 5);
  EXPECT_EQ(FChoix->Titre, u"Ouvrir le format");
  EXPECT_EQ(FChoix->Repertoire, Sous("formats"));
  EXPECT_EQ(FChoix->Extension, u"XML");
  EXPECT_EQ(FChoix->Filtre, u"Fichiers de format d'import (*.XML)|*.XML");

  // Nothing creates this folder: choosing a file to write neither needs it nor writes to it, yet
  // Dossier() already follows the choice.
  FChoix->Reponse = Sous("ailleurs/Nouveau.xml");
  ASSERT_TRUE(FGestion->ChoisirFormatAEcrire(0, TRect{}, nom));
  EXPECT_EQ(FChoix->Titre, u"Enregistrer le format sous");
  EXPECT_EQ(nom, Sous("ailleurs/Nouveau.xml"));
  EXPECT_EQ(FGestion->Dossier(), Sous("ailleurs"));

  // The chooser still returns a file here. The refusal comes from the check for writing that
  // follows, and it is told to the user once.
  FChoix->Protege = true;
  EXPECT_FALSE(FGestion->ChoisirFormatAEcrire(0, TRect{}, nom));
  ASSERT_EQ(FMessages->Appels().size(), 1u);
  EXPECT_EQ(FMessages->Appels()[0].Texte, u"Le fichier doit être accessible en écriture");
  EXPECT_EQ(FMessages->Appels()[0].Titre, u"Sauvegarde impossible");
  // An empty answer cancels the dialog, and the reading reports false.
  FChoix->Reponse.clear();
  EXPECT_FALSE(FGestion->ChoisirEtLireFormat(0, TRect{}, nom, lu));
}

}  // namespace
}  // namespace orv
