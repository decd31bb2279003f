// The grid's reports for the developer's debugging tools: the commands it
// offers, the tables of its columns and column groups, the evaluation of the
// panel's SurAccederHint handler against the cells' own hints, and that
// evaluation written to a private file handed to the desktop opener.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/InterfaceurListeEssai.h"
#include "lists/essais/PanneauListeEssai.h"
#include "lists/grid/KerbelListe.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv {
namespace {

// A panel whose SurAccederHint handler and cell hints a test gives.
class PanneauRapports : public TPanneauListeEssai {
public:
  // UTF-8, widened by NomPanneau. The export builds its file name from it, so a test can put
  // accents, slashes or nothing at all here.
  std::string Nom = "ListeEleves";
  // False takes away the export command and the dgSurAccederHint entry of the debug report, even
  // when that category is asked for.
  bool AvecGestionnaire = true;
  // The handler's answer and extra width for (column from 1, data row from 1).
  std::function<String(int32_t, int32_t, int32_t&)> Gestionnaire;
  // The hint of grid cell (column, row) without the handler; may raise.
  std::function<String(int32_t, int32_t)> HintAuto = [](int32_t, int32_t) { return String(); };
  // Counted over the life of the panel and not reset by DebuterTraitement, so a test that checks
  // it needs a new panel for each evaluation.
  int32_t Progressions = 0;
  // True at the end only if the progress display was hidden after the last DebuterTraitement.
  bool Termine = false;

  bool AvecSurAccederHint() override { return AvecGestionnaire; }
  // Columns count from 1 here but from 0 in HintAutomatiqueCellule, so the same cell is (2, 1)
  // here and (1, 1) there. Without a Gestionnaire the answer is empty, since calling an empty
  // std::function would throw.
  String SurAccederHint(int32_t AColonne, int32_t ALigne, StringView, int32_t& ALargeurSup) override {
    return Gestionnaire ? Gestionnaire(AColonne, ALigne, ALargeurSup) : String();
  }
  // Grid coordinates: with the single title row at row 0, data row n is grid row n, and only the
  // column differs from the handler's numbering.
  String HintAutomatiqueCellule(const TListCoord& ACellule) override { return HintAuto(ACellule.X, ACellule.Y); }
  String NomPanneau() override { return UTF8ToString(Nom); }
  void DebuterTraitement() override { Termine = false; }
  void AfficherProgression(double, double, double) override { ++Progressions; }
  void MasquerProgression() override { Termine = true; }
};

// Three text columns (the first fixed) over ARangees articles, one title row.
struct GrilleRapports {
  explicit GrilleRapports(uint32_t ARangees = 10) : Forme(std::make_unique<TForm>(nullptr)) {
    Panneau.SansAutoHauteursTitre = true;
    Forme->SetBounds(10, 10, 420, 300);
    Liste = CreerListe<TKerbelListe>(Forme.get(), &Panneau);
    Liste->SetParent(Forme.get());
    // One row more than the articles, for the title row: 10 articles give 11 rows, and 0 articles
    // leave the title alone.
    Liste->SetDimensions(1, static_cast<int32_t>(ARangees) + 1, false);
    Liste->SetBounds(0, 0, 400, 280);
    for (const char16_t* nom : {u"Classe", u"Eleve", u"Note"}) {
      auto colonne = CreerColonne<TInfoColonneTexteEssai>(nom, 80);
      // The angle brackets let the tests tell an escaped title, "Classe &lt;long&gt;", from one
      // copied raw into the HTML.
      colonne->TitreLong = String(nom) + u" <long>";
      Liste->AjouterColonne(std::move(colonne));
    }
    Liste->SetFixedCols(1);
    // The model receives the address of the panel's Journal, so Panneau has to outlive it. Members
    // are destroyed in reverse order of declaration, which puts Modele first, then Forme, and
    // Panneau last.
    Modele = Creer<TInterfaceurListeEssai>(true, ARangees, &Panneau.Journal);
    Liste->SetInterfaceurListe(Ref<IInterfaceurListe>(Modele));
  }
  // A destructor's body runs before its members are destroyed, so the list is ended while its
  // model, form and panel all still exist.
  ~GrilleRapports() { Liste->Terminer(); }

  PanneauRapports Panneau;
  std::unique_ptr<TForm> Forme;
  TKerbelListe* Liste = nullptr;
  Ref<TInterfaceurListeEssai> Modele;
};

// Keeps the order of the list, so that comparing the result with a vector checks the order of the
// commands as well as their names.
std::vector<std::u16string> Noms(const TDbgCommandList& ALIste) {
  std::vector<std::u16string> noms;
  for (int i = 0; i < ALIste.Count(); ++i) noms.push_back(ALIste.Items(i).Name);
  return noms;
}

bool Contient(StringView ATexte, StringView AMorceau) { return ATexte.find(AMorceau) != StringView::npos; }

// Moves on by one character after each hit, so overlapping matches count too: "aa" is found twice
// in "aaa".
size_t Occurrences(StringView ATexte, StringView AMorceau) {
  size_t n = 0;
  for (size_t p = ATexte.find(AMorceau); p != StringView::npos; p = ATexte.find(AMorceau, p + 1)) ++n;
  return n;
}

// A column of another class, to see each class once and sorted.
class TInfoColonneAutreEssai : public TInfoColonne {
public:
  using TInfoColonne::TInfoColonne;
  // Sorts before TInfoColonneTexteEssai although the test adds this column last, which separates
  // sorted order from order of insertion.
  String NomClasse() const override { return u"TInfoColonneAutre"; }
};

TEST(CommandesRapportsListe, ListedInOrderEachColumnClassOnceAndTheExportOnlyWithAHandler) {
  GrilleRapports g;
  // Four columns now share two classes, and the expected list has one command for each class.
  g.Liste->AjouterColonne(CreerColonne<TInfoColonneAutreEssai>(u"Autre", 40));
  const std::vector<std::u16string> attendus{u"Activer espion structure peintures",
                                             u"Désactiver espion structure peintures",
                                             u"ClampInView pire cellule",
                                             u"Ouvrir unité infocolonne TInfoColonneAutre",
                                             u"Ouvrir unité infocolonne TInfoColonneTexteEssai",
                                             u"Ouvrir unité table affichage InterfaceurListeEssai",
                                             u"Exporter le rapport éradication SurAccederHint"};
  auto commandes = g.Liste->CommandesDebug();
  EXPECT_EQ(Noms(*commandes), attendus);
  // ClassName holds the bare name, without the "Ouvrir unité" wording that Name puts in front of
  // it.
  EXPECT_EQ(commandes->Items(4).ClassName, u"TInfoColonneTexteEssai");
  EXPECT_EQ(commandes->Items(5).ClassName, u"InterfaceurListeEssai");

  g.Panneau.AvecGestionnaire = false;
  // The export is the last command, so the list expected without a handler is the same one short
  // of its final entry.
  commandes = g.Liste->CommandesDebug();
  EXPECT_EQ(Noms(*commandes), std::vector<std::u16string>(attendus.begin(), attendus.end() - 1));
}

TEST(InfosDebugListe, TablesOfTheColumnsShownAndHiddenAndOfTheGroupsWithTheDataEscaped) {
  GrilleRapports g;
  TKerbelListe& l = *g.Liste;
  l.SetColonneVisible(u"Note", false);
  // The 3 comes back as the first cell of the group's row, and Eleve as the column listed in it.
  l.AjouterGroupeColonnes(u"Eleve", 3, 0, u"Identité & <classe>");
  TypeDebugGeneriques categories;
  // With no category asked for, the general information is still given but the columns table is
  // left out.
  auto sansColonnes = l.GetInfosDebug(categories);
  EXPECT_EQ(sansColonnes->Texte(dgInfos), u"FixedCols: 1<br>FixedRows: 1");
  EXPECT_FALSE(sansColonnes->Contient(dgInfosColonnes));

  categories.Inclure(dgInfosColonnes);
  const auto dico = l.GetInfosDebug(categories);
  const String colonnes = dico->Texte(dgInfosColonnes);
  const String titre = u"<div style=\"font-weight: bold; font-size: 11pt; margin-bottom: 3px;\">";
  // Position 0 and not merely present: the report has to open with the table of the visible
  // columns.
  EXPECT_EQ(colonnes.find(titre + u"Triées visibles</div><table border=\"1\"><tr><th>Rang</th>"), 0u);
  EXPECT_TRUE(Contient(colonnes, titre + u"Triées toutes</div><table border=\"1\">"));
  // The fixed first column takes the fixed cells' colours; the names and
  // titles are escaped; the class name loses "TInfoColonne".
  EXPECT_TRUE(Contient(colonnes, u"<tr style=\"color: "));
  EXPECT_TRUE(
      Contient(colonnes, u"<td>1</td><td>TexteEssai</td><td>1</td><td>Classe</td><td>Classe &lt;long&gt;</td>"));
  EXPECT_TRUE(Contient(colonnes, u"<td>2</td><td>TexteEssai</td><td>2</td><td>Eleve</td>"));
  EXPECT_TRUE(Contient(colonnes, u"<td>False</td><td></td><td></td><td></td><td>("));
  // The hidden column, ranked after the shown ones, without rectangle.
  EXPECT_TRUE(Contient(colonnes, u"<td>3</td><td>TexteEssai</td><td>3</td><td>Note</td>"));
  EXPECT_TRUE(Contient(colonnes, u"<td>Null</td></tr></table>"));
  // A single Null over both tables: the hidden column is missing from the visible ones, and both
  // shown columns have a rectangle.
  EXPECT_EQ(Occurrences(colonnes, u"<td>Null</td>"), 1u);
  EXPECT_FALSE(Contient(colonnes, u"<long>"));
  // The group, never painted yet, with its title escaped.
  EXPECT_TRUE(Contient(colonnes, u"<table border=\"1\"><caption>Groupes de colonnes</caption>"));
  EXPECT_TRUE(Contient(colonnes,
                       u"<tr style=\"color: red; font-weight: bold;\"><td>3</td><td>Identité &amp; "
                       u"&lt;classe&gt;</td><td>Groupe non appliqué<br/>peinture écrasée</td>"));
  EXPECT_TRUE(Contient(colonnes, u"<td>Eleve<br /></td><td>0</td></tr></table>"));
}

TEST(InfosDebugListe, AGridWithoutColumnsOrWithoutDescriptorsSaysSo) {
  GrilleRapports g;
  TypeDebugGeneriques categories;
  categories.Inclure(dgInfosColonnes);
  g.Liste->ViderColonnes();
  g.Liste->SetColCount(0);
  // The fixed column set by GrilleRapports is gone along with the columns, while the title row
  // still counts as fixed.
  EXPECT_EQ(g.Liste->GetInfosDebug(categories)->Texte(dgInfos), u"FixedCols: 0<br>FixedRows: 1<br>Aucune colonne");
  // Columns by number but without descriptors are another case than no column at all, and get a
  // recommendation under dgRecommande.
  g.Liste->SetColCount(3);
  EXPECT_EQ(g.Liste->GetInfosDebug(categories)->Texte(dgRecommande),
            u"<div style=\"color: red; font-weight: bold;\">Liste codée sans InfoColonnes !");
}

// The handler's answers, the cells' own hints, and what the evaluation
// must say of the second column ("Eleve").
TEST(EvaluationSurAccederHint, EachColumnGetsItsCountsSampleAndSuggestion) {
  struct Cas {
    const char* Nom;
    uint32_t Rangees;
    std::function<String(int32_t, int32_t, int32_t&)> Gestionnaire;
    std::function<String(int32_t, int32_t)> HintAuto;
    std::vector<std::u16string> Attendus;
    std::vector<std::u16string> Absents;
  };
  // Takes 1 off the column to match hintAuto: for the first data row of Eleve the handler gets (2,
  // 1) and hintAuto (1, 1), and both give "h 1 1".
  const auto memeHint = [](int32_t AColonne, int32_t ALigne, int32_t&) {
    return Format(u"h %d %d", {AColonne - 1, ALigne});
  };
  const auto hintAuto = [](int32_t ACol, int32_t ARow) { return Format(u"h %d %d", {ACol, ARow}); };
  // In the expected rows, the cells after the column's name are the number of duplicates, the
  // number of differences, then a sample showing the first difference.
  const Cas cas[] = {
      {"always the automatic hint",
       10,
       memeHint,
       hintAuto,
       {u"<tr><td>Eleve</td><td>10</td><td>0</td><td></td>", u"DOUBLONS (100%) => SurAccederHint inutile ?</td>",
        u"<div>AUCUNE DIFFERENCE TROUVEE - Supprimer SurAccederHint ???"
        u"</div><div style=\"color: red;\">"},
       {u"DessinerCellule :"}},
      {"its own hints, escaped in the sample",
       10,
       [](int32_t, int32_t ALigne, int32_t&) { return Format(u"<b>%d</b> & co", {ALigne}); },
       hintAuto,
       {u"<tr><td>Eleve</td><td>0</td><td>10</td><td>Row 1, &lt;b&gt;1&lt;/b&gt; &amp; co\r\n</td>",
        u"Aucun doublon => SurAccederHint spécifique ?</td>",
        u"<div>DessinerCellule : conserver seulement les hints non déductibles dans SurAccederHint</div>"},
       {u"AUCUNE DIFFERENCE", u"<b>1</b>"}},
      {"both",
       10,
       [](int32_t AColonne, int32_t ALigne, int32_t&) {
         // Odd rows repeat the automatic hint and even rows differ: over 10 rows that makes 5
         // duplicates and 5 differences, the first difference on row 2.
         return ALigne % 2 ? Format(u"h %d %d", {AColonne - 1, ALigne}) : String(u"autre");
       },
       hintAuto,
       {u"<td>Eleve</td><td>5</td><td>5</td><td>Row 2, autre\r\n</td>",
        u"Différence et doublons trouvés => SurAccederHint spécifique ou erreur ? ?"},
       {}},
      {"nothing, the automatic hint works",
       10,
       nullptr,
       hintAuto,
       {u"<td>Eleve</td><td>0</td><td>0</td><td>Le hint auto fonctionne</td>", u"SurAccederHint ne renvoie rien</td>"},
       {}},
      {"nothing, nor the automatic hint",
       250,
       nullptr,
       [](int32_t, int32_t) { return String(); },
       {u"<td>Eleve</td><td>0</td><td>0</td><td>Stoppé à 200 test auto, pas de données !</td>"},
       {}},
      {"200 differences",
       250,
       [](int32_t, int32_t, int32_t&) { return String(u"x"); },
       hintAuto,
       {u"<td>Eleve</td><td>0</td><td>200</td>",
        u"Stoppé à 200 différences trouvées => SurAccederHint spécifique (à conserver) ?"},
       {}},
      {"200 differences and duplicates",
       450,
       [](int32_t AColonne, int32_t ALigne, int32_t&) {
         // Odd rows differ, so the 200th difference falls on row 399. The even rows 2 to 398
         // passed on the way are the 199 duplicates, and the rest of the 450 rows is not
         // evaluated.
         return ALigne % 2 ? String(u"autre") : Format(u"h %d %d", {AColonne - 1, ALigne});
       },
       hintAuto,
       {u"Stoppé à 200 différences trouvées, et 199 doublons => SurAccederHint spécifique ou erreur ?"},
       {}},
      {"a wider hint",
       5,
       [](int32_t, int32_t, int32_t& ALargeur) {
         // A width other than zero is flagged in front of the sample, whatever the text of the
         // hint.
         ALargeur = 12;
         return String(u"y");
       },
       hintAuto,
       {u"<td><span style=\"color: red;\"><b>LRG SUP !</span> Row 1, y\r\n</td>"},
       {}},
      {"a failing automatic hint counts as none",
       5,
       memeHint,
       [](int32_t, int32_t) -> String { throw Exception(u"panne"); },
       {u"<td>Eleve</td><td>0</td><td>5</td>"},
       {}},
  };
  for (const Cas& c : cas) {
    // A new grid for each case, so that Progressions starts from 0 and the row count is the case's
    // own.
    GrilleRapports g(c.Rangees);
    // A null handler becomes an empty std::function and every answer is empty. The evaluation then
    // tries the automatic hint instead, and gives up after 200 empty ones even if there are 250
    // rows.
    g.Panneau.Gestionnaire = c.Gestionnaire;
    g.Panneau.HintAuto = c.HintAuto;
    // An exception from HintAuto must not come out of this call: in the failing case the 5 rows
    // are counted as 5 differences.
    const String rapport = g.Liste->EvaluerSurAccederHint();
    for (const std::u16string& a : c.Attendus)
      EXPECT_TRUE(Contient(rapport, a)) << c.Nom << ": " << UTF8Encode(a) << "\n" << UTF8Encode(rapport);
    for (const std::u16string& a : c.Absents) EXPECT_FALSE(Contient(rapport, a)) << c.Nom << ": " << UTF8Encode(a);
    EXPECT_EQ(Occurrences(rapport, u"<tr><td>"), 3u) << c.Nom;
    // Progress goes by column and not by row: 3 calls for 5 rows as for 450.
    EXPECT_EQ(g.Panneau.Progressions, 3) << c.Nom;
    EXPECT_TRUE(g.Panneau.Termine) << c.Nom;
  }
}

TEST(EvaluationSurAccederHint, NoRowsGiveEmptyRowsAndNoColumnsAnErrorAndTheReportCarriesIt) {
  GrilleRapports g(0);
  g.Panneau.Gestionnaire = [](int32_t, int32_t, int32_t&) { return String(u"x"); };
  const String sansLignes = g.Liste->EvaluerSurAccederHint();
  // The handler would answer "x", but there is no data row to ask it about, so each of the three
  // columns reads as one without answers.
  EXPECT_EQ(Occurrences(sansLignes, u"SurAccederHint ne renvoie rien"), 3u);
  TypeDebugGeneriques categories;
  categories.Inclure(dgSurAccederHint);
  // The debug report carries the evaluation unchanged under a title, so both ways of getting it
  // must give the same text.
  EXPECT_EQ(g.Liste->GetInfosDebug(categories)->Texte(dgSurAccederHint),
            u"<div style=\"font-weight: bold; font-size: 11pt; margin-bottom: 3px;\">Evaluation SurAccederHint</div>" +
                sansLignes);
  g.Panneau.AvecGestionnaire = false;
  EXPECT_FALSE(g.Liste->GetInfosDebug(categories)->Contient(dgSurAccederHint));
  g.Liste->ViderColonnes();
  g.Liste->SetColCount(0);
  // The lack of columns is told in the returned HTML; nothing is raised.
  EXPECT_EQ(g.Liste->EvaluerSurAccederHint(), u"<div>Erreur données</div>");
}

// A fake desktop opener first in PATH logging its arguments, one a line,
// and the temporary folder in a test folder.
class ExportRapportListe : public testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directory(FTemporaire / "tmp");
    const std::filesystem::path script = FTemporaire / "xdg-open";
    // The shell's printf repeats its format for each argument, so a path split at a space would
    // give several bracketed lines. Appending keeps the lines of earlier runs. The temporary
    // stream closes at the end of the statement, leaving the script complete on disk.
    std::ofstream(script) << "#!/bin/sh\nprintf '[%s]\\n' \"$@\" >> \"" << (FTemporaire / "journal").string() << "\"\n";
    // The script needs its execute bit to be found as a command through PATH.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // getenv gives null for an unset variable, and building a string from null is undefined, hence
    // the test on the next line.
    const char* path = std::getenv("PATH");
    FEnvironnement.Definir("PATH", FTemporaire.Chemin().string() + ":" + (path ? path : ""));
    FEnvironnement.Definir("TMPDIR", (FTemporaire / "tmp").string());
  }
  // A directory iterator promises no order, so callers can't take the first file for the first
  // export.
  std::vector<std::filesystem::path> Rapports() const {
    std::vector<std::filesystem::path> fichiers;
    for (const auto& e : std::filesystem::directory_iterator(FTemporaire / "tmp")) fichiers.push_back(e.path());
    return fichiers;
  }

  test::DossierTemporaire FTemporaire;
  // Declared after FTemporaire and so destroyed before it, while the folder its variables point to
  // still exists.
  test::SurchargeEnvironnement FEnvironnement;
};

TEST_F(ExportRapportListe, ANewPrivateFileWithACleanedNameOpenedAsOneArgument) {
  GrilleRapports g;
  // Only the ASCII letters, the digit and the underscore are left in the file name: the dots,
  // slash, accented letters, spaces, dollar and parentheses go, which gives "lvesidliste_1".
  g.Panneau.Nom = "../Élèves $(id) liste_1";
  g.Panneau.Gestionnaire = [](int32_t, int32_t, int32_t&) { return String(u"<script>"); };
  // The spy runs the command as its menu item would.
  const auto commandes = g.Liste->CommandesDebug();
  // A reference into the list, valid as long as commandes holds it. The export is the last command
  // when there is a handler.
  const TDbgCommand& exporter = commandes->Items(commandes->Count() - 1);
  exporter.Execute(exporter);
  // Run twice to see that a second export makes another file and leaves the first in place.
  exporter.Execute(exporter);

  const auto fichiers = Rapports();
  ASSERT_EQ(fichiers.size(), 2u);
  EXPECT_NE(fichiers[0], fichiers[1]);
  std::string journal;
  for (const auto& f : fichiers) {
    const std::string nom = f.filename().string();
    EXPECT_EQ(nom.rfind("lvesidliste_1-", 0), 0u) << nom;
    // After the cleaned name and its dash come 6 characters that set one export apart from
    // another, then the 5 of ".html".
    EXPECT_EQ(nom.size(), std::string("lvesidliste_1-").size() + 6 + 5) << nom;
    EXPECT_EQ(nom.substr(nom.size() - 5), ".html");
    struct stat etat {};
    // lstat does not follow links, so S_ISREG speaks of the entry itself and would fail on a
    // symbolic link.
    ASSERT_EQ(lstat(f.c_str(), &etat), 0);
    EXPECT_TRUE(S_ISREG(etat.st_mode));
    // The mask drops the file type bits and keeps the permissions: read and write for the owner,
    // nothing for anyone else.
    EXPECT_EQ(etat.st_mode & 0777, 0600u) << nom;
    const std::string contenu = FTemporaire.Lire("tmp/" + nom);
    // The handler's answer is constant, so evaluating again gives the text that was exported. The
    // file adds one final newline.
    EXPECT_EQ(contenu, UTF8Encode(g.Liste->EvaluerSurAccederHint()) + "\n");
    EXPECT_NE(contenu.find("Row 1, &lt;script&gt;"), std::string::npos);
    EXPECT_EQ(contenu.find("<script>"), std::string::npos);
    EXPECT_NE(FTemporaire.Lire("journal").find("[" + f.string() + "]\n"), std::string::npos);
  }
  // Two lines for two runs: the opener got exactly one argument each time.
  EXPECT_EQ(Occurrences(UTF8ToString(FTemporaire.Lire("journal")), u"\n"), 2u);
}

TEST_F(ExportRapportListe, AFolderThatCannotTakeTheFileRaisesAndOpensNothing) {
  GrilleRapports g;
  // With nothing to build a name from, the file name starts with "liste", as the last check shows.
  g.Panneau.Nom = "";
  // This folder was not created by SetUp, and the export is expected to fail rather than make it.
  FEnvironnement.Definir("TMPDIR", (FTemporaire / "absent").string());
  EXPECT_THROW(g.Liste->ExporterRapportSurAccederHint(), Exception);
  // The script creates the log on its first run, so an empty read means the opener was not
  // started.
  EXPECT_EQ(FTemporaire.Lire("journal"), "");
  // The same grid succeeds once TMPDIR is valid: the folder is looked up at each export, and the
  // failure leaves nothing behind that blocks the next one.
  FEnvironnement.Definir("TMPDIR", (FTemporaire / "tmp").string());
  const String chemin = g.Liste->ExporterRapportSurAccederHint();
  EXPECT_EQ(std::filesystem::path(UTF8Encode(chemin)).filename().string().rfind("liste-", 0), 0u);
}

}  // namespace
}  // namespace orv
