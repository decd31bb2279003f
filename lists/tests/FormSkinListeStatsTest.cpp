// The statistics window and its distribution pie page: the window's title line, its resets and
// first page, the factory the lists register; the pie's slices and legend, the value table of a
// slice with the texts of another column, a click after the engine was emptied, and the pictures.
#include "lists/stats/FormSkinListeStats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "lists/essais/DeclarationsListesEssai.h"
#include "lists/essais/RessourcesDessinEssai.h"
#include "lists/essais/SourceStatsEssai.h"
#include "lists/panel/KBSkinListe.h"
#include "lists/stats/FormGenerationStatistiquesListe.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/ValueListEditor.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/charts/KBPieGraph.h"
#include "ui/charts/KBPieLegend.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/dialogs/KBToastForm.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {
namespace {

// The row matters as much as the text: the pie page finds the caption of a cell by looking up the
// same row in another column.
TypeInfosCell CelluleTexteStats(StringView AT, int32_t AColonne, int32_t ALigne) {
  TypeInfosCell c;
  c.CreateStd(AT);
  c.FCellPos = TListCoord{AColonne, ALigne};
  return c;
}

TypeInfosCell CelluleNombreStats(double AV, int32_t AColonne, int32_t ALigne) {
  TypeInfosCell c;
  c.CreateNombre(AV, 0, azDefaut, false);
  c.FCellPos = TListCoord{AColonne, ALigne};
  return c;
}

// Twelve words, the first the most frequent.
std::vector<TypeInfosCell> DouzeGroupesStats() {
  // Group g holds 13 - g cells, from 13 for "Mot 1" down to 2 for "Mot 12", 90 in total. No two
  // counts are equal, so the order of the slices does not depend on a tie rule.
  std::vector<TypeInfosCell> cellules;
  for (int32_t g = 0; g < 12; ++g)
    for (int32_t n = 0; n < 13 - g; ++n)
      cellules.push_back(CelluleTexteStats(u"Mot " + IntToStr(g + 1), 0, static_cast<int32_t>(cellules.size()) + 1));
  return cellules;
}

// Rows are read from 0 and the column titles are not among them: a table with one value yields one
// pair, an emptied one yields none.
std::vector<std::pair<String, String>> LignesTable(TValueListEditor& ATable) {
  std::vector<std::pair<String, String>> lignes;
  for (int i = 0; i < ATable.RowCount(); ++i) lignes.emplace_back(ATable.Keys(i), ATable.Values(i));
  return lignes;
}

// Every label but the selected one must be readable on the pie's light background: dark ink
// in its rectangle, not a colour carried over from the selection.
void EtiquettesLisibles(TKBPieGraph& AGraphe) {
  // Reads the chart's off-screen picture, so the caller must first let the chart redraw, through
  // the events or the timer.
  TCanvas& c = AGraphe.Buffer().Canvas();
  for (const TGraphValue* v : AGraphe.Serie()) {
    const TRect& r = v->ValRect;
    // The selected label has its own colours, and an empty rectangle means there is no label area
    // to examine.
    if (v->ValSelected || r == TRect{}) continue;
    int encre = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) {
        // ColorToRGB resolves system colours first; the channel macros would misread their raw
        // codes.
        const TColor p = ColorToRGB(c.Pixels(x, y));
        // A pixel counts as ink when its brightest channel is below 100. Black counts, while pure
        // red (255, 0, 0) does not, dark as two of its channels are.
        encre += std::max({GetRValue(p), GetGValue(p), GetBValue(p)}) < 100;
      }
    // At least one pixel in twenty must be ink: a label of 60 by 10 has 600 pixels and needs 30.
    // The slice's name is printed on failure.
    EXPECT_GE(encre * 20, r.Width() * r.Height()) << UTF8Encode(v->ValName);
  }
}

class Camembert : public testing::Test {
protected:
  ~Camembert() override { FPage.reset(); }
  TFormGenerationStatistiquesListe& Page(std::vector<TypeInfosCell> ACellules) {
    // The columns must have been added by the test before this call; the engine is then filled
    // before the page is built and refreshed.
    FSource->AnalyserCellules(-1, std::move(ACellules));
    FPage = std::make_unique<TFormGenerationStatistiquesListe>(nullptr, Ref<IDataSourceListe>(FSource.get()));
    FPage->Actualiser();
    return *FPage;
  }
  // Throws when no slice has this name, so a wrong caption fails the test at once instead of
  // handing back a null. The reference points into the chart's own series and must not be kept
  // across a refresh.
  TGraphValue& Tranche(StringView ANom) const {
    for (TGraphValue* v : FPage->PieGraph->Serie())
      if (v->ValName == ANom) return *v;
    throw Exception(u"pas de tranche");
  }

  TRessourcesDessinEssai FRessources;
  Ref<TSourceStatsEssai> FSource = Creer<TSourceStatsEssai>();
  std::unique_ptr<TFormGenerationStatistiquesListe> FPage;
};

// The colours repeat after ten slices: rank 10 takes colour 0 and rank 11 takes colour 1.
TEST_F(Camembert, TwelveGroupsMakeTwelveSlicesWhoseLastTwoReuseTheFirstColours) {
  FSource->AjouterColonne(u"Mot");
  TFormGenerationStatistiquesListe& page = Page(DouzeGroupesStats());
  TSerie& serie = page.PieGraph->Serie();
  ASSERT_EQ(serie.Count(), 12);
  EXPECT_EQ(page.PieLegend->Caption(), u"12 séries");
  EXPECT_EQ(serie[10]->ValColor, CouleursStatistiques[0]);
  EXPECT_EQ(serie[11]->ValColor, CouleursStatistiques[1]);
  EXPECT_EQ(serie[0]->ValName, u"Mot 1");
  EXPECT_EQ(page.PieGraph->Caption(), u"Sélection personnalisée");
  EXPECT_TRUE(page.AvecDonnees());
  EXPECT_EQ(page.ValueList->TitleKey(), u"Libellé");
  EXPECT_EQ(page.ValueList->TitleValue(), u"Occurence");
}

// Grade 12 is on rows 1, 3, 4, 5 and 6, and 15 on row 2. The "Alain" of row 2 must therefore be
// missing from the list, while the "alain" of row 4 is there. Bernard and bernard stay two
// separate keys, although they are equal once folded.
TEST_F(Camembert, ASliceListsItsTextsOrThoseOfTheCaptionColumnMostFrequentFirst) {
  // Grades in column 0, names in column 1 on the same rows; row 6 has no name.
  const double notes[] = {12, 15, 12, 12, 12, 12};
  const char16_t* noms[] = {u"bernard", u"Alain", u"Claire", u"alain", u"Bernard"};
  std::vector<TypeInfosCell> cellulesNotes, cellulesNoms;
  for (int32_t r = 0; r < 6; ++r) cellulesNotes.push_back(CelluleNombreStats(notes[r], 0, r + 1));
  for (int32_t r = 0; r < 5; ++r) cellulesNoms.push_back(CelluleTexteStats(noms[r], 1, r + 1));
  cellulesNoms.push_back(CelluleTexteStats(u"", 1, 6));
  // Selecting the column makes it the page's data column, which also gives the chart its caption
  // in place of the custom selection's.
  FSource->AjouterColonne(u"Note", cellulesNotes, dwNombre).Selected = true;
  FSource->AjouterColonne(u"Nom", cellulesNoms, dwTexte);
  TFormGenerationStatistiquesListe& page = Page(cellulesNotes);
  ASSERT_EQ(page.ColonneDonnees(), FSource->GetColonne(0));
  EXPECT_EQ(page.PieGraph->Caption(), u"Note");

  page.PieGraphValueClick(Tranche(u"12"));
  EXPECT_EQ(LignesTable(*page.ValueList), (std::vector<std::pair<String, String>>{{u"12", u"5"}}));
  EXPECT_EQ(page.LblValues->Caption(), u"Valeurs de 12");

  // Entry 0 stands for the slice's own texts, so the captions are shifted by one from the grid:
  // "Nom" is column 1 and entry 2. The handler refills the table for the slice clicked earlier,
  // without a new click.
  page.CBCaptions->SetItemIndex(2);
  page.CBCaptions->OnChange(*page.CBCaptions);
  const auto lignes = LignesTable(*page.ValueList);
  ASSERT_EQ(lignes.size(), 5u);
  // Equal counts in the order of their texts, letters folded; the row without name keeps its grade.
  std::vector<String> cles;
  for (const auto& [cle, nombre] : lignes) cles.push_back(cle);
  EXPECT_EQ(cles, (std::vector<String>{u"12", u"alain", u"Bernard", u"bernard", u"Claire"}));

  page.CBCaptions->SetItemIndex(0);
  page.CBCaptions->OnChange(*page.CBCaptions);
  EXPECT_EQ(LignesTable(*page.ValueList), (std::vector<std::pair<String, String>>{{u"12", u"5"}}));
}

TEST_F(Camembert, EmptyCellsMakeOneRowAndASliceTheEngineForgotListsNothing) {
  FSource->AjouterColonne(u"Mot");
  TFormGenerationStatistiquesListe& page =
      Page({CelluleTexteStats(u"", 0, 1), CelluleTexteStats(u"", 0, 2), CelluleTexteStats(u"a", 0, 3)});
  // The slice is named <vide>, but its row in the table keeps the real key, an empty text, with
  // both cells counted together.
  page.PieGraphValueClick(Tranche(u"<vide>"));
  EXPECT_EQ(LignesTable(*page.ValueList), (std::vector<std::pair<String, String>>{{u"", u"2"}}));

  // The histogram page emptied the shared engine meanwhile.
  FSource->Vider();
  // The chart still shows its slices after the engine was emptied, so Tranche finds "a" and the
  // click reaches a group without cells. The table must then be cleared, not left with the row of
  // the previous slice.
  EXPECT_NO_THROW(page.PieGraphValueClick(Tranche(u"a")));
  EXPECT_EQ(page.ValueList->RowCount(), 0);
}

// The count decides first: z with 5 leads and C with 1 ends the list, whatever their letters.
// Among the three texts counted twice, é is not an ASCII letter and is compared by its own code,
// which puts it after b.
TEST(OccurrencesCamembert, MostFrequentFirstThenTextsWithAsciiLettersFolded) {
  const std::map<String, int32_t> occurrences{{u"b", 2}, {u"A", 2}, {u"é", 2}, {u"z", 5}, {u"C", 1}};
  std::vector<String> ordre;
  for (const auto& [texte, nombre] : TrierOccurrences(occurrences)) ordre.push_back(texte);
  EXPECT_EQ(ordre, (std::vector<String>{u"z", u"A", u"b", u"é", u"C"}));
}

class FenetreStats : public testing::Test {
protected:
  ~FenetreStats() override { FFenetre.reset(); }
  // Replaces the previous window, so a reference from an earlier call no longer holds. The window
  // takes the source current at the time of the call.
  TFormSkinListeStats& Fenetre() {
    FFenetre = std::make_unique<TFormSkinListeStats>(nullptr, Ref<IDataSourceListe>(FSource.get()));
    return *FFenetre;
  }

  TRessourcesDessinEssai FRessources;
  Ref<TSourceStatsEssai> FSource = Creer<TSourceStatsEssai>();
  std::unique_ptr<TFormSkinListeStats> FFenetre;
};

TEST_F(FenetreStats, TheTitleNamesTheRangeAndAResetAsksForASelection) {
  FSource->AjouterColonne(u"Valeur");
  TFormSkinListeStats& f = Fenetre();
  EXPECT_EQ(f.PanelTitre->Caption(), u"Sélectionner des cellules");
  // The range runs from the smallest to the largest position. Column 3 is D and column 7 is H,
  // counting A as 0. The cell on row 0 is left out; otherwise the range would start in column A.
  std::vector<TypeInfosCell> cellules{CelluleNombreStats(1, 0, 0), CelluleNombreStats(2, 3, 5),
                                      CelluleNombreStats(3, 5, 8), CelluleNombreStats(4, 7, 12)};
  FSource->AnalyserCellules(-1, cellules);
  f.Actualiser();
  EXPECT_EQ(f.PanelTitre->Caption(), u"Plage de sélection de D5 à H12");
  EXPECT_TRUE(f.AvecDonnees());

  // The reset reaches the shared engine as well as the pages, which is why the source's own cells
  // are checked at the end.
  f.Reinitialiser();
  EXPECT_EQ(f.PanelTitre->Caption(), u"Sélectionner des cellules");
  // The pages that empty on a reset did; the functions page keeps its rows.
  EXPECT_FALSE(f.PageCamembert().AvecDonnees());
  EXPECT_FALSE(f.PageHistogramme().AvecDonnees());
  EXPECT_TRUE(f.PageFonctions().AvecDonnees());
  EXPECT_TRUE(FSource->GetCellules().empty());
}

TEST_F(FenetreStats, TheFirstShowOpensThePageThatHasData) {
  FSource->AjouterColonne(u"Valeur");
  FSource->AnalyserCellules(-1, std::vector<TypeInfosCell>{CelluleNombreStats(4, 0, 1), CelluleNombreStats(9, 0, 2)});
  TFormSkinListeStats& f = Fenetre();
  f.Show();
  TraiterEvenements();
  // The functions page has data too, as the next check shows, yet the histogram page is the one
  // opened.
  EXPECT_EQ(f.PageCtrlStats->ActivePage(), f.TSHistoBase);
  EXPECT_TRUE(f.PageFonctions().AvecDonnees());
  f.Hide();

  // Nothing anywhere: the pie page.
  FSource = Creer<TSourceStatsEssai>();
  TFormSkinListeStats& vide = Fenetre();
  vide.Show();
  TraiterEvenements();
  EXPECT_EQ(vide.PageCtrlStats->ActivePage(), vide.TSPie);
  vide.Hide();
}

TEST_F(FenetreStats, TheNoticeOfASelectionInProgressGoesWithTheRefresh) {
  // The toast factory is global and has to be in place before the window signals a selection in
  // progress.
  TFabriqueToastGlobale::Definir(Ref<IInstanciateurToast>(Creer<TInstanciateurToast>().get()));
  FSource->AjouterColonne(u"Valeur");
  TFormSkinListeStats& f = Fenetre();
  f.Show();
  TraiterEvenements();
  f.SignalerSelectionEnCours();
  EXPECT_TRUE(f.ToastVisible());
  FSource->AnalyserCellules(-1, std::vector<TypeInfosCell>{CelluleNombreStats(1, 0, 1)});
  f.Actualiser();
  EXPECT_FALSE(f.ToastVisible());
  f.Hide();
  // The window is destroyed while the factory is still set. The global is then emptied so that
  // later tests do not inherit it.
  FFenetre.reset();
  TFabriqueToastGlobale::Definir(Ref<IInstanciateurToast>());
}

TEST_F(FenetreStats, TheRegisteredFactoryMakesTheWindowOfTheListsForm) {
  const test::TDeclarationsListesEssai declarations;
  ASSERT_NE(InstanciateurStatistiquesListe(), nullptr);
  auto forme = std::make_unique<TForm>(nullptr);
  TKBSkinListe* panneau = CreerSkinListe<TKBSkinListe>(forme.get());
  panneau->SetParent(forme.get());
  // The factory receives the panel, but the window it makes must belong to the form that holds the
  // panel, as the check on Owner requires.
  Ref<IFicheStats> fiche =
      InstanciateurStatistiquesListe()->CreerFicheStatistiques(*panneau, Ref<TGenStatsObject>(FSource.get()));
  ASSERT_TRUE(fiche);
  EXPECT_NE(dynamic_cast<TFormSkinListeStats*>(fiche->Fiche()), nullptr);
  EXPECT_EQ(fiche->Fiche()->Owner(), forme.get());
  // The window is released before the panel it was made for. Deleting the panel by hand is
  // compatible with its owner: a component removes itself from its owner's list when destroyed, so
  // the form does not free it again.
  fiche = Ref<IFicheStats>();
  delete panneau;
}

TEST_F(FenetreStats, ThePicturesOfTheFunctionsAndPiePages) {
  // A users-like list: names, ages, weekly hours.
  FSource->AjouterColonne(u"Nom");
  FSource->AjouterColonne(u"Âge");
  FSource->AjouterColonne(u"Heures");
  const char16_t* noms[] = {u"Martin", u"Bernard", u"Thomas", u"Petit", u"Robert", u"Richard"};
  std::vector<TypeInfosCell> utilisateurs;
  for (int32_t r = 0; r < 6; ++r) {
    utilisateurs.push_back(CelluleTexteStats(noms[r], 0, r + 1));
    // Multiplication and remainder apply from left to right, so the ages are 30 + (7r mod 23): 30,
    // 37, 44, 51, 35, 42. They are varied but fixed, as a reference picture needs.
    utilisateurs.push_back(CelluleNombreStats(30 + 7 * r % 23, 1, r + 1));
    // Durations are fractions of a day, here 18 to 23 hours. The divisor must stay 24.0: a
    // division of integers would give 0 on each row.
    utilisateurs.emplace_back().CreateDuree((18 + r) / 24.0, Ref<IOutilDureeCP>(), azDefaut);
    utilisateurs.back().FCellPos = TListCoord{2, r + 1};
  }
  FSource->AnalyserCellules(-1, utilisateurs);
  TFormSkinListeStats& f = Fenetre();
  f.SetBounds(0, 0, 760, 460);
  f.Show();
  // The page is set explicitly because the first show chooses one according to the data.
  f.PageCtrlStats->SetActivePage(f.TSFunc);
  TraiterEvenements();
  // The selection completes once the window stands at its size.
  f.Actualiser();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(f), "stats-fenetre"));

  FSource->AnalyserCellules(-1, DouzeGroupesStats());
  f.Actualiser();
  f.PageCtrlStats->SetActivePage(f.TSPie);
  auto& camembert = dynamic_cast<TFormGenerationStatistiquesListe&>(*f.PageCamembert().Fiche());
  // Clicks the second slice, "Mot 2" with 12 cells, so that the picture includes a selected slice
  // and a filled value table. Its label is then the one EtiquettesLisibles skips.
  camembert.PieGraphValueClick(*camembert.PieGraph->Serie()[1]);
  TraiterEvenements();
  EtiquettesLisibles(*camembert.PieGraph);
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(f), "stats-camembert"));
  f.Hide();
}

TEST_F(FenetreStats, ThePiePageAt120Dpi) {
  // The charts rebuild their picture once a resize is over, on a timer: the test's clock drives it.
  AvancerTemps(0);
  // The density belongs to the global screen, so it is saved here and put back at the end for the
  // other tests.
  const int avant = Screen().PixelsPerInch();
  // Must come before the window is created, so that it is built at 120 dpi from the start.
  Screen().SetPixelsPerInch(120);
  FSource->AjouterColonne(u"Mot");
  FSource->AnalyserCellules(-1, DouzeGroupesStats());
  TFormSkinListeStats& f = Fenetre();
  f.SetBounds(0, 0, 790, 560);
  f.Show();
  f.PageCtrlStats->SetActivePage(f.TSPie);
  TraiterEvenements();
  f.Actualiser();
  auto& camembert = dynamic_cast<TFormGenerationStatistiquesListe&>(*f.PageCamembert().Fiche());
  camembert.PieGraphValueClick(*camembert.PieGraph->Serie()[1]);
  // Moves the test's clock far enough for the resize timer to fire. Without it the buffer examined
  // next could still hold the picture from before the resize.
  AvancerTemps(1000);
  EtiquettesLisibles(*camembert.PieGraph);
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(f), "stats-camembert-120dpi"));
  f.Hide();
  // The window goes before the density is restored, so it does not live through the change back.
  FFenetre.reset();
  Screen().SetPixelsPerInch(avant);
}

}  // namespace
}  // namespace orv
