// The trace window of a data server's base traces: the comparison offered only for a changed text
// and a diff tool set, the tool run with the two texts in files of the owner only, the modal mode
// returning once the window is closed.
#include "ui/dialogs/FicheTrace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "platform/win/CleRegistre.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"
#include "tests/support/SurchargeEnvironnement.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/spelling/KBSpellRichEdit.h"
#include "ui/tests/FenetreModaleEssai.h"

namespace orv {
namespace {

// In the control's own coordinates, as SimulerClic is given them here.
TPoint MilieuTrace(const TControl& AControle) { return {AControle.Width() / 2, AControle.Height() / 2}; }

// The trace windows shown now.
std::vector<TFicheTrace*> FichesTrace() {
  // Hidden windows are left out. The pointers hold only until the windows close, so the tests call
  // this again after each close instead of keeping an old list.
  std::vector<TFicheTrace*> fiches;
  for (int i = 0; i < Screen().FormCount(); ++i)
    if (auto* f = dynamic_cast<TFicheTrace*>(Screen().Forms(i)); f && f->Visible()) fiches.push_back(f);
  return fiches;
}

class FicheTraceEssai : public testing::Test {
protected:
  // Temporary files made during a test go to its own folder through TMPDIR.
  FicheTraceEssai() {
    std::filesystem::create_directories(FDossier / "tmp");
    FEnvironnement.Definir("TMPDIR", (FDossier / "tmp").string());
  }
  ~FicheTraceEssai() override {
    // The windows are gathered in a list before the first one is closed, so the loop does not walk
    // the screen's own list while closing changes it. Pumping the events then lets them finish
    // closing.
    for (TFicheTrace* fiche : FichesTrace()) fiche->Close();
    TraiterEvenements();
  }
  // A diff tool that records its arguments, then the mode and content of the two files.
  void Comparateur() {
    const std::filesystem::path script = FDossier / "comparer";
    // The first seven arguments are options and titles, so the two files are "$8" and "$9". The
    // script writes to a ".tmp" file and renames it at the end: as soon as the journal exists it
    // is complete, which Journal() relies on.
    std::ofstream(script) << "#!/bin/sh\nj=\"" << (FDossier / "journal").string()
                          << ".tmp\"\nprintf '%s\\n' \"$@\" > \"$j\"\nstat -c %a \"$8\" \"$9\" >> \"$j\"\ncat \"$8\" "
                             "\"$9\" >> \"$j\"\nmv \"$j\" \""
                          << (FDossier / "journal").string() << "\"\n";
    // The script needs the execute right to be started as a program.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    TCleRegistre cle;
    // The tool is found through this registry value, so a test that skips this helper runs without
    // one.
    ASSERT_EQ(cle.Creer(HKEY_CURRENT_USER, u"Software\\Thingamahoochie\\WinMerge", KEY_ALL_ACCESS), 0);
    ASSERT_EQ(cle.EcrireValeur(u"Executable", TValeurRegistre::Chaine(UTF8ToString(script.string()))), 0);
  }
  // What the tool recorded, once it has run (a separate process: bounded wait).
  std::string Journal() {
    // At most 200 waits of 25 ms, about 5 seconds; after that the file is read whether it is there
    // or not, and the checks on its content fail.
    for (int i = 0; i < 200 && !std::filesystem::exists(FDossier / "journal"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    return test::LireFichierTexte(FDossier / "journal");
  }

  test::DossierTemporaire FDossier;
  // Declared after FDossier, so the variable is restored before the folder object is destroyed.
  test::SurchargeEnvironnement FEnvironnement;
};

TEST_F(FicheTraceEssai, AChangedTextIsComparedInTheToolWithFilesOfTheOwnerOnly) {
  Comparateur();
  // The same object serves the three calls, since each text is compared with the one before it.
  const Ref<IAfficheurTrace> afficheur(Creer<TAfficheurTraceFicheTrace>(u"Serveur de données").get());
  afficheur->AfficherTexte(u"Lecture de la base", u"Table élèves : 12", u"base", true, 1);
  std::vector<TFicheTrace*> fiches = FichesTrace();
  ASSERT_EQ(fiches.size(), 1u);
  EXPECT_EQ(fiches[0]->Caption(), u"Serveur de données");
  EXPECT_EQ(fiches[0]->MemoTrace->Caption(), u"Lecture de la base");
  EXPECT_FALSE(fiches[0]->LabelTracesDifferentes->Visible()) << "no previous text";
  EXPECT_FALSE(fiches[0]->BtnComparaisonTraces->Visible());
  SimulerClic(*fiches[0]->BtnFermer, MilieuTrace(*fiches[0]->BtnFermer));
  TraiterEvenements();
  EXPECT_TRUE(FichesTrace().empty()) << "the window frees itself on close";

  afficheur->AfficherTexte(u"Lecture de la base", u"Table élèves : 12", u"base", true, 1);
  EXPECT_TRUE(FichesTrace().empty()) << "the same text is not shown again";
  // Only the last digit changes, from 12 to 13, and that is enough to show the window again with
  // the comparison offered.
  afficheur->AfficherTexte(u"Lecture de la base", u"Table élèves : 13", u"base", true, 1);
  fiches = FichesTrace();
  ASSERT_EQ(fiches.size(), 1u);
  EXPECT_TRUE(fiches[0]->LabelTracesDifferentes->Visible());
  EXPECT_EQ(fiches[0]->LabelTracesDifferentes->Caption(), u"La nouvelle trace est différente de l'ancienne !");
  ASSERT_TRUE(fiches[0]->BtnComparaisonTraces->Visible());
  SimulerClic(*fiches[0]->BtnComparaisonTraces, MilieuTrace(*fiches[0]->BtnComparaisonTraces));
  TraiterEvenements();
  const std::string journal = Journal();
  // The seven arguments before the file paths, one per line as the script prints them.
  const std::string debut = "/e\n/wl\n/wr\n/dl\nAncienne trace\n/dr\nNouvelle trace\n";
  ASSERT_EQ(journal.substr(0, debut.size()), debut) << journal;
  EXPECT_NE(journal.find("/Verificateur"), std::string::npos);
  // The second path ends in ".log", then come the modes of both files, then the old text. Mode 600
  // gives read and write to the owner and nothing to others.
  EXPECT_NE(journal.find(".log\n600\n600\nTable élèves : 12"), std::string::npos) << journal;
  EXPECT_NE(journal.find("Table élèves : 13"), std::string::npos) << journal;
}

TEST_F(FicheTraceEssai, WithoutToolNothingIsOfferedAndTheModalModeWaitsForTheClose) {
  const Ref<IAfficheurTrace> afficheur(Creer<TAfficheurTraceFicheTrace>(u"Serveur").get());
  afficheur->AfficherTexte(u"Base", u"un", u"cle", false, 1);
  // The first window is closed so that the modal one below is the only one left to handle.
  for (TFicheTrace* fiche : FichesTrace()) fiche->Close();
  TraiterEvenements();
  // Set only inside the handler, so it proves that the window really opened during the call.
  bool vue = false;
  test::DansFenetreModale<TFicheTrace>([&vue](TFicheTrace& AFiche) {
    vue = true;
    EXPECT_FALSE(AFiche.LabelTracesDifferentes->Visible());
    EXPECT_FALSE(AFiche.BtnComparaisonTraces->Visible());
    SimulerClic(*AFiche.BtnFermer, MilieuTrace(*AFiche.BtnFermer));
  });
  // The text differs from "un", yet the label and the button stay hidden, as this test sets up no
  // tool. The last argument is the mode: 1 shows the window and returns, 2 waits for it to be
  // closed.
  afficheur->AfficherTexte(u"Base", u"deux", u"cle", false, 2);
  EXPECT_TRUE(vue) << "mode 2 returned before the window was closed";
  EXPECT_TRUE(FichesTrace().empty());
  afficheur->AfficherTexte(u"Base", u"trois", u"cle", false, 0);
  EXPECT_TRUE(FichesTrace().empty()) << "mode 0 shows nothing";
}

TEST(FicheTraceReference, TheComparisonLabelAndButton) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  TFicheTrace fiche(nullptr, u"Serveur de données", u"Lecture de la base");
  fiche.AjouterTexte(u"Table élèves : 13 enregistrements");
  fiche.AjouterTexte(u"Table classes : 4 enregistrements");
  // The old text and the tool path are given directly, so the label and the button appear without
  // a registry value, and the tool is never started.
  fiche.MemoriserComparaison(u"Table élèves : 12 enregistrements", u"/usr/bin/comparer");
  fiche.SetLeft(0);
  fiche.SetTop(0);
  fiche.Show();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(fiche), "fiche-trace-comparaison"));
  // Hidden and not closed: this window is a local object, and closing would make it free itself.
  fiche.Hide();
}

}  // namespace
}  // namespace orv
