/*
 * Checks the open and save file dialogs against a temporary folder, in two ways. Three tests
 * script the answer through RepondreDialogueFichiers, which hands over the request the dialog
 * built and returns a choice. The other two let Execute open the Qt dialog and play the person
 * from a timer, since Execute does not return before the dialog is settled. Answer or timer must
 * therefore be in place before Execute is called.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/vcl/FileDialog.h"
#include "platform/vcl/MetriquesPoliceQt.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// utf16() points into q, so q is a named local that lives until the String is built. The length is
// passed along, so nothing depends on a terminating zero.
String CheminOrv(const std::filesystem::path& AChemin) {
  const QString q = QString::fromStdString(AChemin.string());
  return String(reinterpret_cast<const char16_t*>(q.utf16()), static_cast<size_t>(q.size()));
}

std::vector<String> Liste(const TStrings& AListe) {
  std::vector<String> l;
  for (int i = 0; i < AListe.Count(); ++i) l.push_back(AListe.Strings(i));
  return l;
}

// The temporary stream is closed at the semicolon, so the one-byte file is on disk when the
// function returns.
void CreerFichier(const std::filesystem::path& AChemin) { std::ofstream(AChemin) << "x"; }

// A fresh folder for one test, removed with its content afterwards.
class DossierDialogue {
public:
  DossierDialogue() {
    // mkdtemp overwrites the six X in place with the unique name, which is why it gets a writable
    // string and why FChemin is set after the call.
    std::string modele = (std::filesystem::temp_directory_path() / "orv-dialogue-XXXXXX").string();
    if (!mkdtemp(modele.data())) throw std::runtime_error("mkdtemp");
    FChemin = modele;
  }
  ~DossierDialogue() {
    // With an error code remove_all reports a failure instead of throwing; an exception leaving a
    // destructor would end the whole test program.
    std::error_code e;
    std::filesystem::remove_all(FChemin, e);
  }
  // Two copies would name one folder, and the first destroyed would delete it under the other.
  DossierDialogue(const DossierDialogue&) = delete;
  DossierDialogue& operator=(const DossierDialogue&) = delete;
  const std::filesystem::path& Chemin() const { return FChemin; }
  std::filesystem::path operator/(const char* ARelatif) const { return FChemin / ARelatif; }

private:
  std::filesystem::path FChemin;
};

TEST(DialoguesFichiers, ASaveDialogAddsTheDefaultExtensionToTheNameGivenInItsFolder) {
  DossierDialogue dossier;
  TFileSaveDialog dialogue(nullptr);
  // The dot is dropped on the way: ".csv" reaches the request as "csv", and the answered name x
  // becomes x.csv. The single type is *.txt, so the extension comes from this setting and not from
  // the mask.
  dialogue.SetDefaultExtension(u".csv");
  dialogue.FileTypes().push_back({u"Texte", u"*.txt"});
  dialogue.SetOptions({fdoOverWritePrompt});
  dialogue.SetDefaultFolder(CheminOrv(dossier.Chemin()));
  dialogue.SetTitle(u"Exporter la liste");
  dialogue.SetOkButtonLabel(u"Exporter");
  std::optional<TDemandeDialogueFichiers> vue;
  RepondreDialogueFichiers([&](const TDemandeDialogueFichiers& ADemande) {
    vue = ADemande;
    return TReponseDialogueFichiers{true, {u"x"}, 0};
  });
  ASSERT_TRUE(dialogue.Execute());
  ASSERT_TRUE(vue);
  EXPECT_TRUE(vue->Enregistrement);
  EXPECT_EQ(vue->Titre, u"Exporter la liste");
  EXPECT_EQ(vue->LibelleOk, u"Exporter");
  EXPECT_EQ(vue->Dossier, CheminOrv(dossier.Chemin()));
  EXPECT_EQ(vue->ExtensionParDefaut, u"csv");
  ASSERT_EQ(vue->Types.size(), 1u);
  EXPECT_EQ(vue->Types[0].FileMask, u"*.txt");
  EXPECT_TRUE(vue->Options.Contient(fdoOverWritePrompt));
  EXPECT_EQ(dialogue.FileName(), CheminOrv(dossier / "x.csv"));
  EXPECT_EQ(Liste(dialogue.Files()), std::vector<String>{dialogue.FileName()});
}

TEST(DialoguesFichiers, ACancelledOrRefusedChoiceLeavesTheDialogAsItWas) {
  DossierDialogue dossier;
  // Both exist on disk, so the cases that name them are refused for their number or their kind and
  // not for being absent.
  CreerFichier(dossier / "present.txt");
  std::filesystem::create_directory(dossier / "sous");
  struct Cas {
    const char* Nom;
    bool Enregistrement;
    TFileDialogOptions Options;
    TReponseDialogueFichiers Reponse;
  };
  // Names are relative to the test's folder: nulle-part/x.txt fails because its parent does not
  // exist. present.txt is given twice and exists both times, so the count alone is what refuses
  // it.
  const std::vector<Cas> cas = {
      {"annulé", true, {fdoOverWritePrompt}, {false, {u"x"}, 0}},
      {"confirmé sans chemin", false, {}, {true, {}, 0}},
      {"fichier absent qui doit exister", false, {fdoFileMustExist}, {true, {u"absent.txt"}, 0}},
      {"dossier absent", true, {fdoPathMustExist}, {true, {u"nulle-part/x.txt"}, 0}},
      {"deux fichiers sans sélection multiple", false, {}, {true, {u"present.txt", u"present.txt"}, 0}},
      {"un fichier pour un dossier", false, {fdoPickFolders}, {true, {u"present.txt"}, 0}},
      {"un dossier pour un fichier", false, {}, {true, {u"sous"}, 0}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    std::unique_ptr<TCustomFileDialog> dialogue;
    if (c.Enregistrement)
      dialogue = std::make_unique<TFileSaveDialog>(nullptr);
    else
      dialogue = std::make_unique<TFileOpenDialog>(nullptr);
    dialogue->SetOptions(c.Options);
    dialogue->SetDefaultFolder(CheminOrv(dossier.Chemin()));
    // No answer above contains this name, so a refused choice that leaked into the dialog would
    // show in the checks below.
    dialogue->SetFileName(u"avant.txt");
    RepondreDialogueFichiers([&](const TDemandeDialogueFichiers&) { return c.Reponse; });
    EXPECT_FALSE(dialogue->Execute());
    EXPECT_EQ(dialogue->FileName(), u"avant.txt");
    EXPECT_EQ(dialogue->Files().Count(), 0);
  }
}

TEST(DialoguesFichiers, FoldersSeveralFilesAndANameWithItsFolder) {
  DossierDialogue dossier;
  std::filesystem::create_directory(dossier / "sous");
  CreerFichier(dossier / "un.txt");
  CreerFichier(dossier / "deux.csv");

  TFileOpenDialog repertoire(nullptr);
  repertoire.SetOptions({fdoPickFolders, fdoForceFileSystem, fdoPathMustExist});
  repertoire.SetDefaultFolder(CheminOrv(dossier.Chemin()));
  RepondreDialogueFichiers([](const TDemandeDialogueFichiers&) { return TReponseDialogueFichiers{true, {u"sous"}}; });
  ASSERT_TRUE(repertoire.Execute());
  EXPECT_EQ(repertoire.FileName(), CheminOrv(dossier / "sous"));

  TFileOpenDialog plusieurs(nullptr);
  plusieurs.SetOptions({fdoAllowMultiSelect, fdoFileMustExist});
  plusieurs.FileTypes() = {{u"Texte", u"*.txt"}, {u"Tableaux", u"*.csv;*.tsv"}};
  // Given with its folder, the name starts the dialog there.
  plusieurs.SetFileName(CheminOrv(dossier / "un.txt"));
  std::optional<TDemandeDialogueFichiers> vue;
  RepondreDialogueFichiers([&](const TDemandeDialogueFichiers& ADemande) {
    vue = ADemande;
    // One name is relative and one is a full path: the first is joined to the dialog's folder, the
    // second is kept as it is. The 2 selects the second type, counted from one.
    return TReponseDialogueFichiers{true, {u"un.txt", CheminOrv(dossier / "deux.csv")}, 2};
  });
  ASSERT_TRUE(plusieurs.Execute());
  // No default folder was set, so this one was split off the name given to SetFileName, leaving
  // un.txt as the name.
  EXPECT_EQ(vue->Dossier, CheminOrv(dossier.Chemin()));
  EXPECT_EQ(vue->NomFichier, u"un.txt");
  EXPECT_EQ(Liste(plusieurs.Files()),
            (std::vector<String>{CheminOrv(dossier / "un.txt"), CheminOrv(dossier / "deux.csv")}));
  EXPECT_EQ(plusieurs.FileName(), CheminOrv(dossier / "un.txt"));
  EXPECT_EQ(plusieurs.FileTypeIndex(), 2);
}

TEST(DialoguesFichiers, ThePersonsDialogIsTheToolkitsOwnWithTheDialogsSettings) {
  DossierDialogue dossier;
  TFileSaveDialog dialogue(nullptr);
  dialogue.SetDefaultExtension(u"csv");
  dialogue.FileTypes() = {{u"Texte", u"*.txt"}, {u"Tableaux", u"*.csv;*.tsv"}};
  dialogue.SetFileTypeIndex(2);
  dialogue.SetOptions({fdoOverWritePrompt});
  dialogue.SetDefaultFolder(CheminOrv(dossier.Chemin()));
  dialogue.SetTitle(u"Enregistrer les fichiers *.csv sous :");
  dialogue.SetOkButtonLabel(u"Enregistrer");
  // Each starting value differs from the one expected, so a timer that finds no dialog fails the
  // checks instead of passing them by chance.
  QStringList filtres;
  QString titre, libelle, suffixe, dossierMontre;
  bool natif = true;
  bool confirmeEcrasement = false;
  QFileDialog::FileMode mode = QFileDialog::Directory;
  // The person: looks at the dialog, types "y" and confirms.
  QTimer::singleShot(0, [&] {
    // The timer fires inside the event loop Execute runs, when the dialog is already the active
    // modal widget.
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    filtres = d->nameFilters();
    titre = d->windowTitle();
    libelle = d->labelText(QFileDialog::Accept);
    suffixe = d->defaultSuffix();
    dossierMontre = d->directory().absolutePath();
    natif = !d->testOption(QFileDialog::DontUseNativeDialog);
    confirmeEcrasement = !d->testOption(QFileDialog::DontConfirmOverwrite);
    mode = d->fileMode();
    d->selectFile(QStringLiteral("y"));
    // accept is protected in QFileDialog, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(d, "accept");
  });
  ASSERT_TRUE(dialogue.Execute());
  // The semicolons between masks become spaces, the form Qt reads in a name filter.
  EXPECT_EQ(filtres, (QStringList{QStringLiteral("Texte (*.txt)"), QStringLiteral("Tableaux (*.csv *.tsv)")}));
  EXPECT_EQ(titre, QStringLiteral("Enregistrer les fichiers *.csv sous :"));
  EXPECT_EQ(libelle, QStringLiteral("Enregistrer"));
  EXPECT_EQ(suffixe, QStringLiteral("csv"));
  EXPECT_EQ(dossierMontre, QString::fromStdString(dossier.Chemin().string()));
  EXPECT_FALSE(natif);
  EXPECT_TRUE(confirmeEcrasement);
  EXPECT_EQ(mode, QFileDialog::AnyFile);
  EXPECT_EQ(dialogue.FileName(), CheminOrv(dossier / "y.csv"));
  EXPECT_EQ(dialogue.FileTypeIndex(), 2);
}

TEST(DialoguesFichiers, AChoiceTheOptionsRefuseIsExplainedAndTheDialogComesBack) {
  DossierDialogue dossier;
  TFileSaveDialog dialogue(nullptr);
  dialogue.SetOptions({fdoPathMustExist});
  dialogue.SetDefaultFolder(CheminOrv(dossier.Chemin()));
  dialogue.SetFileName(u"avant.txt");
  // The person: names a file in a folder that does not exist, reads the
  // warning, then gives up in the dialog shown again.
  std::vector<std::string> vus;
  QString avertissement;
  // Each tick looks at whichever window is modal, acts on it and arms the next tick. The function
  // holds references to this test's locals; the branch that rejects returns without arming another
  // tick, so none is left to fire after the test ends.
  std::function<void()> personne = [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* d = qobject_cast<QFileDialog*>(modal)) {
      vus.push_back("dialogue");
      if (vus.size() == 1) {
        d->selectFile(QString::fromStdString((dossier / "nulle-part/x.txt").string()));
        QMetaObject::invokeMethod(d, "accept");
      } else {
        QMetaObject::invokeMethod(d, "reject");
        return;
      }
    } else if (auto* m = qobject_cast<QMessageBox*>(modal)) {
      vus.push_back("avertissement");
      avertissement = m->text();
      m->accept();
    }
    if (vus.size() < 10) QTimer::singleShot(10, personne);
  };
  QTimer::singleShot(0, personne);
  EXPECT_FALSE(dialogue.Execute());
  EXPECT_EQ(vus, (std::vector<std::string>{"dialogue", "avertissement", "dialogue"}));
  // The warning names the missing folder, not the file asked for in it.
  EXPECT_EQ(avertissement, QStringLiteral("Le dossier « ") + QString::fromStdString((dossier / "nulle-part").string()) +
                               QStringLiteral(" » n'existe pas."));
  EXPECT_EQ(dialogue.FileName(), u"avant.txt");
}

}  // namespace
}  // namespace orv
