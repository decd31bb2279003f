// The list copied as text: the line format, what a whole-list, selection
// and level copy writes, the clipboard and its toast; under Xvfb, another
// program reads the copied bytes.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/InterfaceurListeEssai.h"
#include "lists/essais/PanneauListeEssai.h"
#include "lists/grid/KerbelListe.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/GestionCacheImages.h"
#include "ui/drawing/GestionCouleurs.h"

extern char** environ;

namespace orv {
namespace {

// Text columns of 100 pixels titled by ATitres over ALignes articles, one
// title row, in a grid on a form, with a panel that logs.
struct GrilleCopie {
  GrilleCopie(std::vector<String> ATitres, int32_t ALignes) : Forme(std::make_unique<TForm>(nullptr)) {
    OptionsLibrairies().GestionThemesVCL.ModeSombre = false;
    DeclarerRessourcesDessin();
    Cache = Creer<TGestionCacheImages>(true);
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
    TSingletonDictionnaireExtensions::AjouterExtensions(
        {IGestionCacheImages::IID}, Ref<IInterface>(static_cast<IGestionCacheImages*>(Cache.get())));
    Forme->SetBounds(10, 10, 600, 300);
    Liste = CreerListe<TKerbelListe>(Forme.get(), &Panneau);
    Liste->SetParent(Forme.get());
    Liste->AppliquerJeuCouleurs(JeuxCouleurs()[0]);
    Liste->SetDimensions(1, ALignes + 1, false);
    Liste->SetBounds(0, 0, 560, 260);
    for (const String& titre : ATitres) {
      auto colonne = CreerColonne<TInfoColonneTexteEssai>(titre, 100);
      colonne->TitreLong = titre;
      colonne->TitreCourt = titre;
      Colonnes.push_back(colonne.get());
      Liste->AjouterColonne(std::move(colonne));
    }
    Modele = Creer<TInterfaceurListeEssai>(true, ALignes, nullptr);
    Liste->SetInterfaceurListe(Ref<IInterfaceurListe>(Modele));
  }
  ~GrilleCopie() {
    Liste->Terminer();
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
    OptionsLibrairies().GestionThemesVCL.ModeSombre = FAvant;
  }
  std::vector<String> Extraire(bool ASelectionSeule = false, int32_t ANiveau = -1) {
    return Liste->ExtraireLignesTexte(u'\t', true, ANiveau, ASelectionSeule, false);
  }

  TPanneauListeEssai Panneau;
  std::unique_ptr<TForm> Forme;
  Ref<TGestionCacheImages> Cache;
  TKerbelListe* Liste = nullptr;
  Ref<TInterfaceurListeEssai> Modele;
  std::vector<TInfoColonneTexteEssai*> Colonnes;
  const bool FAvant = OptionsLibrairies().GestionThemesVCL.ModeSombre;
};

TEST(CopieListe, TheLineFormatQuotesWhatWouldShiftTheCells) {
  struct Cas {
    const char* Nom;
    std::vector<String> Cellules;
    char16_t Separateur;
    const char16_t* Attendu;
  };
  const Cas cas[] = {
      {"plain cells", {u"Nom", u"Prénom"}, u'\t', u"Nom\tPrénom"},
      {"a space", {u"Dupont", u"Jean Paul"}, u'\t', u"Dupont\t\"Jean Paul\""},
      {"a quote doubled", {u"a\"b"}, u'\t', u"\"a\"\"b\""},
      {"a tab kept inside", {u"a\tb", u"c"}, u'\t', u"\"a\tb\"\tc"},
      {"line breaks", {u"a\r\nb"}, u'\t', u"\"a\r\nb\""},
      {"a control character", {u"a\u0001b"}, u'\t', u"\"a\u0001b\""},
      {"the separator", {u"a;b", u"c"}, u';', u"\"a;b\";c"},
      {"a character above the blank", {u"a!b"}, u'\t', u"a!b"},
      {"a lone empty cell", {u""}, u'\t', u"\"\""},
      {"empty cells among others", {u"", u"x", u""}, u'\t', u"\tx\t"},
      {"the search's blank separator", {u"Jean Paul", u"x"}, u' ', u"\"Jean Paul\" x"},
      {"no cell", {}, u'\t', u""},
  };
  for (const Cas& c : cas) EXPECT_EQ(TKerbelListe::LigneTexte(c.Cellules, c.Separateur), c.Attendu) << c.Nom;
  EXPECT_EQ(TKerbelListe::TexteLignes({u"a", u"\"\""}), u"a\r\n\"\"\r\n");
}

TEST(CopieListe, AWholeCopyWritesTitlesOnceAndLeavesOutHiddenAndCreationRows) {
  GrilleCopie g({u"Nom", u"Prénom"}, 4);
  TKerbelListe& l = *g.Liste;
  g.Colonnes[0]->DefinirTexte(1, u"Dupont");
  g.Colonnes[1]->DefinirTexte(1, u"Jean Paul");
  g.Colonnes[1]->DefinirTexte(2, u"Dit \"Jo\"");
  g.Colonnes[1]->DefinirTexte(3, u"a\tb");
  g.Colonnes[1]->DefinirTexte(4, u"");
  EXPECT_THAT(g.Extraire(),
              testing::ElementsAre(u"Nom\tPrénom", u"Dupont\t\"Jean Paul\"", u"\"Nom 2\"\t\"Dit \"\"Jo\"\"\"",
                                   u"\"Nom 3\"\t\"a\tb\"", u"\"Nom 4\"\t"));
  // Two title rows: the same title on both is written once.
  l.SetFixedRows(2);
  std::vector<String> lignes = g.Extraire();
  ASSERT_GE(lignes.size(), 2u);
  EXPECT_EQ(lignes[0], u"Nom\tPrénom");
  EXPECT_EQ(lignes[1], u"\t");
  // The second fixed row becomes the creation row, never copied; the row
  // of article 2 (grid row 3), hidden by the search, neither.
  l.SetZiZOptions(l.ZiZOptions().Inclure(AvecCreation));
  g.Panneau.RechercheAffichee = true;
  g.Panneau.LignesFiltrees = {3};
  l.LignesFiltreesChangees();
  lignes = g.Extraire();
  EXPECT_THAT(lignes, testing::ElementsAre(u"Nom\tPrénom", u"Dupont\t\"Jean Paul\"", u"\"Nom 3\"\t\"a\tb\""));
}

TEST(CopieListe, AOneColumnListWritesAnEmptyCellAsTwoQuotes) {
  GrilleCopie g({u"Nom"}, 1);
  g.Colonnes[0]->DefinirTexte(1, u"");
  EXPECT_THAT(g.Extraire(), testing::ElementsAre(u"Nom", u"\"\""));
}

TEST(CopieListe, SpansLeaveEmptyCellsWithinTheColumnCount) {
  GrilleCopie g({u"A", u"B", u"C"}, 2);
  TKerbelListe& l = *g.Liste;
  l.SetAvecFusionCellules(true);
  g.Colonnes[0]->ColSpans[1] = 2;
  g.Colonnes[1]->ColSpans[2] = 5;
  EXPECT_THAT(g.Extraire(), testing::ElementsAre(u"A\tB\tC", u"\"A 1\"\t\t\"C 1\"", u"\"A 2\"\t\"B 2\"\t"));
}

TEST(CopieListe, ARowSelectionCopiesItsRowsWithoutTitlesToTheClipboard) {
  GrilleCopie g({u"Nom", u"Prénom"}, 5);
  TKerbelListe& l = *g.Liste;
  for (const uint32_t d : {1u, 3u, 4u}) l.SelectionnerLigne(d);
  Clipboard().SetAsText(u"avant");
  EXPECT_TRUE(l.ExtraireLignesTexte(u'\t', true, -1, true, true).empty());
  EXPECT_EQ(Clipboard().AsText(), u"\"Nom 1\"\t\"Prénom 1\"\r\n\"Nom 3\"\t\"Prénom 3\"\r\n\"Nom 4\"\t\"Prénom 4\"\r\n");
  EXPECT_THAT(g.Panneau.Toasts, testing::ElementsAre(u"La sélection a été copiée dans le presse-papiers"));
  // The whole list, titles included, with its own message; the owner's row
  // cursor saved, set on the first data row, moved and given back.
  g.Panneau.Journal.clear();
  l.ExtraireLignesTexte(u'\t', true, -1, false, true);
  EXPECT_EQ(Clipboard().AsText().substr(0, 13), u"Nom\tPrénom\r\n\"");
  EXPECT_EQ(g.Panneau.Toasts.back(), u"La liste a été copiée dans le presse-papiers");
  EXPECT_EQ(g.Panneau.Entrees("SurSauverPointeurs").size(), 1u);
  EXPECT_THAT(g.Panneau.Entrees("SurAccederAuPremier"), testing::ElementsAre("SurAccederAuPremier 0 1"));
  EXPECT_EQ(g.Panneau.Entrees("SurAvancer").size(), 4u);
  EXPECT_EQ(g.Panneau.Entrees("SurRestaurerPointeurs").size(), 1u);
}

TEST(CopieListe, ACellSelectionCopiesTheRowsHoldingCellsOverTheirColumns) {
  GrilleCopie g({u"A", u"B", u"C", u"D"}, 5);
  TKerbelListe& l = *g.Liste;
  l.SetOptions(l.Options().Inclure(goCellSelect));
  l.SelectionCellules().Ajouter(TListCoord{1, 2});
  l.SelectionCellules().Ajouter(TListCoord{3, 4});
  // Row 3 holds no selected cell: it is left out.
  EXPECT_THAT(g.Extraire(true), testing::ElementsAre(u"\"B 2\"\t\t", u"\t\t\"D 4\""));
}

TEST(CopieListe, ALevelCopyKeepsTheRowsOfItsLevel) {
  GrilleCopie g({u"A"}, 4);
  TKerbelListe& l = *g.Liste;
  std::vector<TypeInfosCell>& niveaux = l.NiveauxLignesExport();
  // One record per grid row; the table stops the walk where it ends.
  for (const int32_t niveau : {0, 1, 2, 1}) {
    niveaux.emplace_back();
    niveaux.back().Level = niveau;
  }
  l.ExtraireLignesTexte(u'\t', true, 1, false, true);
  EXPECT_EQ(Clipboard().AsText(), u"A\r\n\"A 1\"\r\n\"A 3\"\r\n");
  EXPECT_EQ(g.Panneau.Toasts.back(), u"Les lignes ont été copiées dans le presse-papiers");
}

TEST(CopieListe, TheIndexationEventAddsOrReplacesCellsAndLines) {
  GrilleCopie g({u"A", u"B"}, 3);
  g.Panneau.Indexation = [](int32_t ACol, int32_t ARow, int32_t& AGenre) -> String {
    // ARow: the data row, from 0.
    if (ARow == 0 && ACol == 0) return u"avant";  // goes on with the cell
    if (ARow == 1 && ACol == 1) {
      AGenre = TKerbelListe::idxRemplacerCellule;
      return u"remplacée";
    }
    if (ARow == 2) {
      AGenre = TKerbelListe::idxRemplacerLigne;
      return u"ligne";
    }
    return String();
  };
  EXPECT_THAT(g.Extraire(), testing::ElementsAre(u"A\tB", u"avant\t\"A 1\"\t\"B 1\"", u"\"A 2\"\tremplacée", u"ligne"));
}

TEST(CopieListe, AnEmptyTextLeavesTheClipboardAndShowsNothing) {
  GrilleCopie g({u"A"}, 2);
  TKerbelListe& l = *g.Liste;
  Clipboard().SetAsText(u"avant");
  l.CopierTexteDansPressePapier(u"", u"message");
  // A grid whose column table and column count differ gives no line.
  l.SetDimensions(3, 3, false);
  EXPECT_TRUE(l.ExtraireLignesTexte(u'\t', true, -1, false, false).empty());
  l.ExtraireLignesTexte(u'\t', true, -1, false, true);
  EXPECT_EQ(Clipboard().AsText(), u"avant");
  EXPECT_TRUE(g.Panneau.Toasts.empty());
}

TEST(CopieListe, APictureAloneTakesThePanelsHintText) {
  GrilleCopie g({u"A"}, 1);
  TBitmap image;
  image.SetSize(4, 4);
  g.Colonnes[0]->Dessiner = [&g, &image](int32_t, const TRect& ARect) {
    g.Liste->GetCanvasDessin().Draw(ARect.Left, ARect.Top, image);
  };
  g.Panneau.TexteHint = u"Validé";
  EXPECT_THAT(g.Extraire(), testing::ElementsAre(u"A", u"Validé"));
  // The search's word list asks for no hint.
  EXPECT_THAT(g.Liste->ExtraireLignesTexte(u' ', false, -1, false, false), testing::ElementsAre(u"A", u"\"\""));
}

// A column whose fixed cells (bottom rows, right column cells, footer) and
// bottom caption hold "<kind> <row>", or the text a test gives for a row.
class ColonneFixeCopie : public TInfoColonneTexteEssai {
public:
  using TInfoColonneTexteEssai::TInfoColonneTexteEssai;
  bool GetFixedInfosCell(uint32_t, TypeFixedCellKind AKind, int32_t ARow, TListZiZDrawState&,
                         TypeInfosCell& AInfos) override {
    AInfos.FDrawCell = dwTexte;
    const auto texte = TextesFixes.find(ARow);
    AInfos.FTexte = texte != TextesFixes.end() ? texte->second : Format(u"%d-%d", {static_cast<int>(AKind), ARow});
    return true;
  }
  bool GetFixedBottomTitleInfosCell(int32_t ARow, TListZiZDrawState&, TypeInfosCell& AInfos) override {
    AInfos.FDrawCell = dwTexte;
    AInfos.FTexte = Format(u"Total%d", {ARow});
    return true;
  }
  std::map<int32_t, String> TextesFixes;
};

TEST(CopieListe, BottomRowsAndRightColumnsKeepTheirPlaceAndQuoting) {
  GrilleCopie g({}, 3);
  TKerbelListe& l = *g.Liste;
  for (const char16_t* nom : {u"A", u"B", u"C"}) {
    auto colonne = CreerColonne<ColonneFixeCopie>(nom, 100);
    colonne->TitreLong = nom;
    l.AjouterColonne(std::move(colonne));
  }
  ColonneFixeCopie droite(u"Droite", 80), bord(u"Bord", 80);
  droite.TitreLong = u"Droite";
  bord.TitreLong = u"Bord";
  // A tab, a line break and a quote in right cells stay inside their cells;
  // the footer cell of the rightmost right column goes beside the first
  // bottom row only.
  droite.TextesFixes[1] = u"x\ty";
  droite.TextesFixes[3] = u"l1\nl2 \"q\"";
  g.Panneau.ColonnesDroite = {&bord, &droite};
  g.Panneau.CellulesPied = {1, 0};
  g.Panneau.LignesBas = 2;
  g.Panneau.Decalage = 2;
  g.Panneau.RechercheAffichee = true;
  g.Panneau.LignesFiltrees = {2};
  l.LignesFiltreesChangees();
  EXPECT_THAT(g.Extraire(), testing::ElementsAre(u"A\tB\tC\tDroite\tBord", u"\"A 1\"\t\"B 1\"\t\"C 1\"\t\"x\ty\"\t2-1",
                                                 u"\"A 3\"\t\"B 3\"\t\"C 3\"\t\"l1\nl2 \"\"q\"\"\"\t2-3",
                                                 u"\tTotal0\t1-0\t\t3-3", u"\tTotal1\t1-1"));
  // A caption spanning every column writes no title; a selection copy no
  // bottom row; a cell-selection mode no right column.
  g.Panneau.Decalage = 3;
  EXPECT_THAT(g.Extraire(), testing::ElementsAre(testing::_, testing::_, testing::_, u"\t\t\t\t3-3", u"\t\t"));
  l.SelectionnerLigne(1);
  EXPECT_THAT(g.Extraire(true), testing::ElementsAre(u"\"A 1\"\t\"B 1\"\t\"C 1\"\t\"x\ty\"\t2-1"));
  l.SetOptions(l.Options().Inclure(goCellSelect));
  EXPECT_EQ(g.Extraire()[1], u"\"A 1\"\t\"B 1\"\t\"C 1\"");
}

// Runs AProgramme's argument vector and gives what it wrote, the test loop
// and the toolkit running meanwhile (the console answers the clipboard's
// requests while the other program reads).
std::string SortieProgramme(std::vector<std::string> AArguments) {
  int tube[2];
  if (pipe2(tube, O_CLOEXEC) != 0) return "<pipe>";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
  std::vector<char*> argv;
  for (std::string& a : AArguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(tube[1]);
  if (rc != 0) {
    close(tube[0]);
    return "<spawn>";
  }
  fcntl(tube[0], F_SETFL, O_NONBLOCK);
  std::string sortie;
  bool fini = false;
  AttendreServeurX(
      [&] {
        char tampon[4096];
        ssize_t n;
        while ((n = read(tube[0], tampon, sizeof tampon)) > 0) sortie.append(tampon, static_cast<size_t>(n));
        if (n == 0) fini = true;
        return fini;
      },
      20000);
  close(tube[0]);
  if (!fini) kill(pid, SIGKILL);
  int statut = 0;
  waitpid(pid, &statut, 0);
  return sortie;
}

// Run by the next test, in a program of its own under Xvfb.
TEST(CopieListeSousXvfb, AnotherProgramReadsTheCopyAsUtf8) {
  ASSERT_TRUE(SessionXvfb::EstSousXvfb());
  GrilleCopie g({u"Nom", u"Prénom"}, 1);
  g.Colonnes[0]->DefinirTexte(1, u"Dupont");
  g.Colonnes[1]->DefinirTexte(1, u"Jean Paul");
  g.Forme->Show();
  ASSERT_TRUE(AttendreFenetreExposee());
  g.Liste->ExtraireLignesTexte(u'\t', true, -1, false, true);
  const std::string octets = SortieProgramme({"xclip", "-o", "-selection", "clipboard"});
  const std::string attendu = "Nom\tPr\xC3\xA9nom\r\nDupont\t\"Jean Paul\"\r\n";
  EXPECT_EQ(octets, attendu);
  // Python's csv reader with a tab delimiter reads every cell back.
  Clipboard().SetAsText(
      TKerbelListe::TexteLignes({TKerbelListe::LigneTexte({u"a\"b", u"c\td", u"e\r\nf", u""}, u'\t')}));
  std::string hex;
  for (const unsigned char c : SortieProgramme({"xclip", "-o", "-selection", "clipboard"})) {
    static constexpr char kChiffres[] = "0123456789abcdef";
    hex += kChiffres[c >> 4];
    hex += kChiffres[c & 15];
  }
  const std::string lu =
      SortieProgramme({"/usr/bin/python3", "-c",
                       "import csv, io, sys\n"
                       "texte = bytes.fromhex(sys.argv[1]).decode('utf-8')\n"
                       "print(repr(list(csv.reader(io.StringIO(texte, newline=''), delimiter='\\t'))))",
                       hex});
  EXPECT_EQ(lu, "[['a\"b', 'c\\td', 'e\\r\\nf', '']]\n");
}

TEST(CopieListeXvfb, AnotherProgramReadsTheCopyAsUtf8) {
  SessionXvfb session;
  SessionXvfb::Resultat r = session.ExecuterEssai("CopieListeSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_THAT(r.Sortie, testing::HasSubstr("[  PASSED  ] 1 test")) << r.Sortie;
}

}  // namespace
}  // namespace orv
