// The base file search: the folders and patterns it remembers in the parameter file, the walk of
// a real folder tree (the patterns, hidden and linked folders left alone), a click on a result
// that stops a walk held at a known folder, the sort by column, the Delete key on a file that
// cannot go and on one that can, the opener, and the window's picture.
#include "screens/serveurs/FicheRechercheFichiers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "foundation/text/XMLUtils.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/essais/Reference.h"
#include "screens/serveurs/StockageParametresRechercherBases.h"
#include "screens/tests/EcransEssai.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/DroitsFichiersStricts.h"
#include "tests/support/TournerBoucle.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Each test that opens the window hands this list to RemplirMotifs before Show. Its first entry is
// the one the pattern box shows at the start, as "*.orv".
const std::vector<String> kExtensionsRecherche{u".orv",      u".sauvs", u".archs", u".zips", u".arch.zip",
                                               u".sauv.zip", u".sauv",  u".arch",  u".bak"};

// The opener of the data server, recording what it is handed.
class TActionEssai : public TObjetInterfacable, public IActionFichierTrouve {
  ORV_CLASSE(TActionEssai, TObjetInterfacable, IActionFichierTrouve)
public:
  TActionEssai() : TObjetInterfacable(true) {}
  // The path is recorded before the answer is given, so a refused file counts too: a refusal
  // followed by an acceptance of the same file leaves two equal entries.
  bool SurFichierTrouve(const String& AFichier) override {
    FFichiers.push_back(AFichier);
    return FReponse;
  }
  std::vector<String> FFichiers;
  // False makes the window show its refusal message and stay open, true lets it close with mrOk. A
  // test can change it between two clicks.
  bool FReponse = true;
};

// A gate the walk waits at, before the folders the test names, until the test opens it.
class TBarriere {
public:
  // Blocks the thread that calls it, so it must run on the walk's side and not in the test's loop.
  // The match is on the end of the path because the temporary folder's start is not known
  // beforehand: with "/a/z", the folder "…/a" goes straight through and "…/a/z" waits.
  void Attendre(const String& ADossier) {
    if (!ADossier.ends_with(FDossier)) return;
    // A unique_lock, since the wait has to release the mutex while it sleeps; Ouvrir could not
    // take it otherwise.
    std::unique_lock verrou(FVerrou);
    FAtteinte = true;
    FCondition.notify_all();
    // The predicate covers an Ouvrir that came first, whose notification nobody heard, as well as
    // a wake-up without cause.
    FCondition.wait(verrou, [this] { return FOuverte; });
  }
  // The gate is not closed again: once open, later matching folders pass without waiting. A walk
  // held here cannot end until this is called.
  void Ouvrir() {
    const std::lock_guard verrou(FVerrou);
    FOuverte = true;
    FCondition.notify_all();
  }
  // Read without the lock, so it has to be set before the walk starts.
  String FDossier;

private:
  std::mutex FVerrou;
  std::condition_variable FCondition;
  bool FAtteinte = false;
  bool FOuverte = false;
};

class RechercheFichiers : public test::EcransEssai {
protected:
  RechercheFichiers() {
    // The window's dates are compared as text, so the zone is fixed; tzset makes the C library
    // take up the new TZ value.
    FEnvironnement.Definir("TZ", "UTC");
    ::tzset();
    Fichier("arbre/bases/lycee.arch.zip", 3000);
    Fichier("arbre/bases/college.sauv.zip", 12);
    // The extension in capitals checks that "*.orv" ignores case, and two full mebibytes give the
    // round "2,00Mo".
    Fichier("arbre/bases/Ecole.ORV", 2 * 1024 * 1024);
    Fichier("arbre/bases/notes.txt", 5);
    // This file and the next match "*.orv" on purpose: a walk that entered either folder would
    // show a row too many.
    Fichier("arbre/bases/.cache/cachee.orv", 1);
    Fichier("arbre/bases/$RECYCLE.BIN/jetee.orv", 1);
    // The link leads back to bases, so following it would list the same files twice and raise the
    // count of folders.
    fs::create_directory_symlink(FDossier / "arbre/bases", FDossier / "arbre/lien");
  }
  ~RechercheFichiers() override {
    // TZ goes back before tzset is called again, so that tests run later in the same process find
    // their own zone.
    FEnvironnement.Restaurer();
    ::tzset();
  }

  void Fichier(const std::string& ANom, size_t ATaille) {
    fs::create_directories((FDossier / ANom).parent_path());
    // The stream is a temporary, closed at the end of this statement. The date must be set after
    // that, as a later write would replace it with the current time.
    std::ofstream(FDossier / ANom) << std::string(ATaille, 'x');
    // 2026-03-01 08:30 UTC, a minute more per byte count's parity: dates that sort apart.
    const time_t date = 1772353800 + static_cast<time_t>(ATaille % 7) * 60;
    // The minutes added are the size modulo 7: 12 bytes give 5, 3000 give 4 and 2097152 give 1,
    // hence 08:35, 08:34 and 08:31. Dates thus run against sizes, and the two sorts give opposite
    // orders.
    const utimbuf temps{date, date};
    ::utime((FDossier / ANom).c_str(), &temps);
  }

  // Types the text in the combo, as the user would.
  static void Saisir(TKBComboBox& ACombo, StringView ATexte) {
    // Emptied first so that the typed text does not join what the box already holds. The focus
    // comes before the typing because SimulerCaracteres is not told which control to write to.
    ACombo.SetText(u"");
    ACombo.SetFocus();
    SimulerCaracteres(ATexte);
  }
  // Walks ADossier with the pattern text and waits for the end.
  static void Chercher(TRechercheFichiers& AFiche, const String& ADossier, StringView AMotifs) {
    // Set, not typed: the patterns' line completes what is typed from its entries.
    AFiche.ComboRech->SetText(AMotifs);
    Saisir(*AFiche.ComboPath, ADossier);
    // A failed ASSERT leaves this helper but not the test that called it, which goes on with its
    // next line.
    ASSERT_EQ(AFiche.RepertoireCourant(), ADossier);
    ASSERT_TRUE(AFiche.BtnRechercher->Enabled());
    SimulerClic(*AFiche.BtnRechercher, TPoint{5, 5});
    ASSERT_TRUE(test::TournerBoucleJusqua(
        BoucleEssais(), [&] { return !AFiche.RechercheEnCours(); }, 20000));
  }
  // Column 0 is the item's caption and column n its sub-item n - 1: folder 1, size 2, date 3. Rows
  // come in the order shown, so the result follows the current sort.
  static std::vector<String> Colonne(TRechercheFichiers& AFiche, int AColonne) {
    std::vector<String> textes;
    for (int i = 0; i < AFiche.ListeRecherche->Items().Count(); ++i) {
      const TListItem& element = AFiche.ListeRecherche->Items().Item(i);
      textes.push_back(AColonne == 0 ? element.Caption() : element.SubItems().Strings(AColonne - 1));
    }
    return textes;
  }
  // ALigne is the row's present position, which a sort changes, and it must exist. The click falls
  // 30 pixels in from the left, at mid-height.
  static void CliquerLigne(TRechercheFichiers& AFiche, int ALigne) {
    const TRect rect = AFiche.ListeRecherche->Items().Item(ALigne).DisplayRect();
    SimulerClic(*AFiche.ListeRecherche, TPoint{rect.Left + 30, (rect.Top + rect.Bottom) / 2});
  }

  test::DossierTemporaire FDossier;
  test::SurchargeEnvironnement FEnvironnement;
};

TEST_F(RechercheFichiers, TheSettingsKeepTwentyFoldersMostRecentFirstAndForgetThoseGone) {
  const String fichier = FDossier.Sous("console.xcfg");
  // Each call builds a new object over the same file, so the second storage reads what was written
  // to disk and not what the first still had in memory.
  auto persistance = [&] {
    return Ref<IPersistanceParametresApplicatif>(
        Creer<TPersistanceParametresApplicatif>(true, fichier, nullptr, u"2026.1", NDS_Application).get());
  };
  // The folders are really made, because those that no longer exist are dropped when the settings
  // are read back.
  for (int i = 0; i < 22; ++i) fs::create_directories(FDossier / ("d" + std::to_string(i)));
  {
    TStockageParametresRechercherBases stockage(persistance());
    EXPECT_TRUE(stockage.HistoRepertoires().empty());
    for (int i = 0; i < 22; ++i) EXPECT_TRUE(stockage.AjouterRepertoire(FDossier.Sous("d" + std::to_string(i)), false));
    EXPECT_EQ(stockage.HistoRepertoires().size(), 20u);
    EXPECT_EQ(stockage.HistoRepertoires().front(), FDossier.Sous("d21"));
    // First already, or elsewhere without selecting: nothing changes.
    EXPECT_FALSE(stockage.AjouterRepertoire(FDossier.Sous("d21"), false));
    EXPECT_FALSE(stockage.AjouterRepertoire(FDossier.Sous("d5"), true));
    // With false, d5 moves from its place to the head and pushes d21 to index 1; the same call
    // with true just above left the list as it was.
    EXPECT_TRUE(stockage.AjouterRepertoire(FDossier.Sous("d5"), false));
    EXPECT_EQ(stockage.HistoRepertoires()[1], FDossier.Sous("d21"));
    stockage.SetExtensions(u"*.orv;*.bak");
    stockage.SauverSiNecessaire();
    EXPECT_FALSE(stockage.Modification());
  }
  // The raw text is checked as well as the reading back, which would not notice an element renamed
  // on both sides.
  const std::string xml = FDossier.Lire("console.xcfg");
  EXPECT_NE(xml.find("<RechercheFichiers"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<extensions>*.orv;*.bak</extensions>"), std::string::npos) << xml;
  // A window never placed writes no dimension.
  EXPECT_NE(xml.find("<dimensions/>"), std::string::npos) << xml;

  // One of the twenty remembered folders goes, so nineteen come back with d5 still first. Dropping
  // it does not mark the settings as modified.
  fs::remove(FDossier / "d21");
  TStockageParametresRechercherBases relu(persistance());
  ASSERT_EQ(relu.HistoRepertoires().size(), 19u);
  EXPECT_EQ(relu.HistoRepertoires().front(), FDossier.Sous("d5"));
  EXPECT_EQ(relu.Extensions(), u"*.orv;*.bak");
  EXPECT_FALSE(relu.Modification());
}

TEST_F(RechercheFichiers, TheWalkFindsThePatternsAndLeavesHiddenAndLinkedFoldersAlone) {
  TRechercheFichiers fiche(nullptr, nullptr);
  fiche.RemplirMotifs(kExtensionsRecherche);
  fiche.Show();
  TraiterEvenements();
  EXPECT_EQ(fiche.Caption(), u"Rechercher une base");
  EXPECT_EQ(fiche.ComboPath->Text(), u"/");
  EXPECT_EQ(fiche.ComboRech->Text(), u"*.orv");
  struct Cas {
    StringView Motifs;
    std::vector<String> Noms;
  };
  // "*.zip" takes both double extensions, a pattern in capitals finds a name in small letters, and
  // "lycee" without a star finds nothing, as it is not taken for the start of a name. The same
  // window serves for each case, so rows left from the walk before would show.
  for (const Cas& c : {Cas{u"*.arch.zip", {u"lycee.arch.zip"}}, Cas{u"*.zip", {u"college.sauv.zip", u"lycee.arch.zip"}},
                       Cas{u"*.SAUV.ZIP", {u"college.sauv.zip"}}, Cas{u"*.orv;*.txt", {u"Ecole.ORV", u"notes.txt"}},
                       Cas{u"lycee", {}}}) {
    SCOPED_TRACE(UTF8Encode(c.Motifs));
    Chercher(fiche, FDossier.Sous("arbre"), c.Motifs);
    EXPECT_EQ(Colonne(fiche, 0), c.Noms);
    // The folder itself, bases/; not .cache, $RECYCLE.BIN nor the link.
    EXPECT_EQ(String(fiche.PanelTrouve->Text()),
              IntToStr(static_cast<int64_t>(c.Noms.size())) + u" fichier(s) trouvé(s) sur 2 dossiers parcourus.");
    EXPECT_TRUE(fiche.BtnAnnuler->Enabled());
    EXPECT_FALSE(fiche.BtnArreter->Enabled());
  }

  // Sorted by size, then by date.
  Chercher(fiche, FDossier.Sous("arbre"), u"*.orv;*.sauv.zip;*.arch.zip");
  // The sort goes by byte count, not by the text shown: as text, "2,00Mo" would come before
  // "2,93Ko" and put Ecole.ORV second.
  fiche.ListeRechercheColumnClick(2);
  EXPECT_EQ(Colonne(fiche, 0), (std::vector<String>{u"college.sauv.zip", u"lycee.arch.zip", u"Ecole.ORV"}));
  // 3000 / 1024 is 2.93 and 2097152 / 1048576 is 2.00.
  EXPECT_EQ(Colonne(fiche, 2), (std::vector<String>{u"12,0o.", u"2,93Ko", u"2,00Mo"}));
  EXPECT_EQ(Colonne(fiche, 1), std::vector<String>(3, FDossier.Sous("arbre/bases/")));
  EXPECT_EQ(Colonne(fiche, 3),
            (std::vector<String>{u"01/03/2026 08:35:00", u"01/03/2026 08:34:00", u"01/03/2026 08:31:00"}));
  fiche.ListeRechercheColumnClick(3);
  EXPECT_EQ(Colonne(fiche, 0), (std::vector<String>{u"Ecole.ORV", u"lycee.arch.zip", u"college.sauv.zip"}));

  // The chosen file goes to the opener, which closes the window; refused, it says so.
  Ref<TActionEssai> action = Creer<TActionEssai>();
  fiche.DefinirAction(Ref<IActionFichierTrouve>(action.get()));
  action->FReponse = false;
  // After the sort by date, row 1 is lycee.arch.zip.
  CliquerLigne(fiche, 1);
  ASSERT_TRUE(fiche.BtnOuvrirFichier->Enabled());
  SimulerClic(*fiche.BtnOuvrirFichier, TPoint{5, 5});
  EXPECT_EQ(TextesMessages(), std::vector<String>{u"Ouverture impossible : aucune base trouvée dans cette archive !"});
  EXPECT_EQ(fiche.ModalResult(), mrNone);
  action->FReponse = true;
  // The row is not clicked again: the refusal has to leave it selected for the same path to be
  // sent twice.
  SimulerClic(*fiche.BtnOuvrirFichier, TPoint{5, 5});
  EXPECT_EQ(action->FFichiers, std::vector<String>(2, FDossier.Sous("arbre/bases/lycee.arch.zip")));
  EXPECT_EQ(fiche.ModalResult(), mrOk);
}

TEST_F(RechercheFichiers, AClickOnAResultStopsTheWalk) {
  Fichier("a/premier.orv", 1);
  Fichier("a/z/suite.orv", 1);
  // Declared before the window, hence destroyed after it, because the hook given to the window
  // holds a reference to it.
  TBarriere barriere;
  barriere.FDossier = u"/a/z";
  TRechercheFichiers fiche(nullptr, nullptr);
  fiche.RemplirMotifs(kExtensionsRecherche);
  fiche.DefinirAvantDossier([&barriere](const String& ADossier) { barriere.Attendre(ADossier); });
  fiche.Show();
  TraiterEvenements();
  // Chercher cannot serve here: it waits for the walk to end, and the gate prevents that.
  Saisir(*fiche.ComboPath, FDossier.Sous("a"));
  SimulerClic(*fiche.BtnRechercher, TPoint{5, 5});
  EXPECT_FALSE(fiche.BtnAnnuler->Enabled());
  EXPECT_TRUE(fiche.BtnArreter->Enabled());
  // The first result must be on screen while the walk is held before a/z; otherwise there would be
  // no row to click during a walk.
  ASSERT_TRUE(test::TournerBoucleJusqua(
      BoucleEssais(), [&] { return fiche.ListeRecherche->Items().Count() == 1; }, 20000));
  // The click has to come before the gate opens. The other way round, the walk could reach
  // suite.orv and finish before it was told to stop.
  CliquerLigne(fiche, 0);
  barriere.Ouvrir();
  ASSERT_TRUE(test::TournerBoucleJusqua(
      BoucleEssais(), [&] { return !fiche.RechercheEnCours(); }, 20000));
  // The folder a/z is counted among the two, yet its suite.orv is not listed.
  EXPECT_EQ(Colonne(fiche, 0), std::vector<String>{u"premier.orv"});
  EXPECT_EQ(String(fiche.PanelTrouve->Text()),
            u"1 fichier(s) trouvé(s) sur 2 dossiers parcourus (recherche stoppée...)");
  EXPECT_TRUE(fiche.BtnOuvrirFichier->Enabled());
}

TEST_F(RechercheFichiers, DeleteKeepsTheRowOfAFileThatCannotGo) {
  TRechercheFichiers fiche(nullptr, nullptr);
  fiche.RemplirMotifs(kExtensionsRecherche);
  fiche.Show();
  TraiterEvenements();
  Chercher(fiche, FDossier.Sous("arbre/bases"), u"*.orv;*.arch.zip");
  ASSERT_EQ(Colonne(fiche, 0), (std::vector<String>{u"Ecole.ORV", u"lycee.arch.zip"}));
  CliquerLigne(fiche, 1);
  FMessages->Repondre({mrYes});
  // Removing a file takes the write right on its folder, not on the file. Reading and entering
  // stay allowed, so the file can still be seen.
  fs::permissions(FDossier / "arbre/bases", fs::perms::owner_read | fs::perms::owner_exec);
  {
    const test::TDroitsFichiersStricts droits;
    SimulerTouche(VK_DELETE);
  }
  // The right to write comes back for the second attempt below.
  fs::permissions(FDossier / "arbre/bases", fs::perms::owner_all);
  const String chemin = FDossier.Sous("arbre/bases/lycee.arch.zip");
  EXPECT_EQ(TextesMessages(), (std::vector<String>{u"Voulez-vous vraiment supprimer le fichier ?\r\n" + chemin,
                                                   u"Le fichier n'a pas pu être supprimé :\r\n" + chemin}));
  EXPECT_TRUE(fs::exists(FDossier / "arbre/bases/lycee.arch.zip"));
  EXPECT_EQ(Colonne(fiche, 0), (std::vector<String>{u"Ecole.ORV", u"lycee.arch.zip"}));

  // Once it can, the file, its row and its place in the sorts go.
  FMessages->Repondre({mrYes});
  // The same row is selected again, and the key that follows acts on that selection.
  CliquerLigne(fiche, 1);
  SimulerTouche(VK_DELETE);
  EXPECT_FALSE(fs::exists(FDossier / "arbre/bases/lycee.arch.zip"));
  EXPECT_EQ(Colonne(fiche, 0), std::vector<String>{u"Ecole.ORV"});
  // Sorting after the deletion shows that the removed file is gone from what the sort works on,
  // not just from the rows.
  fiche.ListeRechercheColumnClick(2);
  EXPECT_EQ(Colonne(fiche, 0), std::vector<String>{u"Ecole.ORV"});
}

TEST_F(RechercheFichiers, ThePicture) {
  TRechercheFichiers fiche(nullptr, nullptr);
  fiche.RemplirMotifs(kExtensionsRecherche);
  fiche.Show();
  TraiterEvenements();
  Chercher(fiche, FDossier.Sous("arbre/bases"), u"*.orv;*.sauv.zip;*.arch.zip");
  CliquerLigne(fiche, 1);
  // The test's folder changes from run to run: its texts are given a fixed one.
  fiche.ComboPath->SetText(u"/home/bases");
  // Sub-item 0 is the folder column. Sizes and dates are already fixed by the fixture and need no
  // replacing.
  for (int i = 0; i < fiche.ListeRecherche->Items().Count(); ++i)
    fiche.ListeRecherche->Items().Item(i).SubItems().SetStrings(0, u"/home/bases/");
  // Lets the new texts be painted before the window is captured.
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(fiche), "recherche-bases"));
}

}  // namespace
}  // namespace orv
