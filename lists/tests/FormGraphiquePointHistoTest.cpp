// The chart page of the statistics window: the point cloud of one numeric column, the histogram
// of a text column, the bars of two columns (sums per abscissa, or pairs counted), the columns it
// takes from the grid and the combo boxes, its ordinate labels, and its pictures.
#include "lists/stats/FormGenerationGraphiquePointHisto.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "lists/essais/RessourcesDessinEssai.h"
#include "lists/essais/SourceStatsEssai.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/charts/KBGraphiques.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {
namespace {

// The position is set after CreateNombre and decides how the cell is charted: without a chosen
// column, the page keeps the cells that share the first cell's column.
TypeInfosCell NombreGraphiqueEn(double AV, int32_t AColonne, int32_t ALigne) {
  TypeInfosCell c;
  c.CreateNombre(AV, 0, azDefaut, false);
  c.FCellPos = TListCoord{AColonne, ALigne};
  return c;
}

TypeInfosCell TexteGraphiqueEn(StringView AT, int32_t AColonne, int32_t ALigne) {
  TypeInfosCell c;
  c.CreateStd(AT);
  c.FCellPos = TListCoord{AColonne, ALigne};
  return c;
}

// The row is computed from the size before the push, so the values land on rows 1, 2, 3 and so on,
// in the order given. Two columns built this way pair up row by row.
std::vector<TypeInfosCell> NombresGraphique(std::initializer_list<double> AValeurs, int32_t AColonne = 0) {
  std::vector<TypeInfosCell> cellules;
  for (const double v : AValeurs)
    cellules.push_back(NombreGraphiqueEn(v, AColonne, static_cast<int32_t>(cellules.size()) + 1));
  return cellules;
}

std::vector<TypeInfosCell> TextesGraphique(std::initializer_list<const char16_t*> ATextes, int32_t AColonne = 0) {
  std::vector<TypeInfosCell> cellules;
  for (const char16_t* t : ATextes)
    cellules.push_back(TexteGraphiqueEn(t, AColonne, static_cast<int32_t>(cellules.size()) + 1));
  return cellules;
}

// A serie's values as (caption, value).
std::vector<std::pair<String, double>> Valeurs(const TSerie& ASerie) {
  std::vector<std::pair<String, double>> valeurs;
  for (const TGraphValue* v : ASerie) valeurs.emplace_back(v->ValName, v->ValDouble);
  return valeurs;
}

class GraphiquePointHisto : public testing::Test {
protected:
  // The page is destroyed while the source and the drawing resources still exist. FPage is also
  // the last member declared, so keep it there if members are added.
  ~GraphiquePointHisto() override { FPage.reset(); }

  TFormGenerationGraphiquePointHisto& Page() {
    // The new page is built before the assignment destroys the previous one. A page reference
    // obtained from an earlier call is dangling afterwards.
    FPage = std::make_unique<TFormGenerationGraphiquePointHisto>(nullptr, Ref<IDataSourceListe>(FSource.get()));
    return *FPage;
  }
  // The page over a selection of cells, no column chosen in the grid.
  TFormGenerationGraphiquePointHisto& PageSurSelection(std::vector<TypeInfosCell> ACellules) {
    // The column is added without being selected, which makes the page fall back on the analysed
    // cells. Some column has to exist, since a list without columns hides the chart.
    FSource->AjouterColonne(u"Valeur");
    FSource->AnalyserCellules(-1, std::move(ACellules));
    TFormGenerationGraphiquePointHisto& page = Page();
    page.Actualiser();
    return page;
  }
  // The page over grid columns: the first the ordinate, the second (when given) the abscissa.
  TFormGenerationGraphiquePointHisto& PageSurColonnes(std::vector<TypeInfosCell> AOrd, TypeDrawCell ATypeOrd,
                                                      std::vector<TypeInfosCell> AAbs = {},
                                                      TypeDrawCell ATypeAbs = dwDefault) {
    // Selected must be set before Actualiser, which takes the ordinate and the abscissa from the
    // grid's selected columns in their order.
    FSource->AjouterColonne(u"Montant", std::move(AOrd), ATypeOrd).Selected = true;
    if (!AAbs.empty()) FSource->AjouterColonne(u"Classe", std::move(AAbs), ATypeAbs).Selected = true;
    // This lone cell of value 1 differs from the columns' own cells. The expected values come from
    // the columns, so a page that charted the selection instead would be caught.
    FSource->AnalyserCellules(-1, std::vector<TypeInfosCell>{NombreGraphiqueEn(1, 0, 1)});
    TFormGenerationGraphiquePointHisto& page = Page();
    page.Actualiser();
    return page;
  }
  // Goes through FPage on each call, so it follows the latest page. Page() must have run first,
  // otherwise the pointer is null.
  TKBGraphique& Graphique() const { return *FPage->KBGraphique; }
  const String& Titre() const { return Graphique().GraphStrings().Title(); }

  TRessourcesDessinEssai FRessources;
  Ref<TSourceStatsEssai> FSource = Creer<TSourceStatsEssai>();
  std::unique_ptr<TFormGenerationGraphiquePointHisto> FPage;
};

// Ten values give three series, the whole part of the square root of 10 (3.16). Once sorted, they
// are dealt in turn: 1 to the first series, 2 to the second, 3 to the third, 4 to the first again.
// An abscissa is labelled with the last rank of its turn, hence 3, 6, 9, 12. A single value makes
// one series and the label 1.
TEST_F(GraphiquePointHisto, NumbersAreSortedAndDealtIntoTheSquareRootOfTheirCountOfSeries) {
  struct Cas {
    std::vector<TypeInfosCell> Cellules;
    std::vector<std::vector<double>> Series;
    std::vector<String> Abscisses;
  };
  const Cas cas[] = {
      {NombresGraphique({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}),
       {{1, 4, 7, 10}, {2, 5, 8}, {3, 6, 9}},
       {u"3", u"6", u"9", u"12"}},
      {NombresGraphique({42}), {{42}}, {u"1"}},
  };
  for (const Cas& c : cas) {
    // A fresh source per case, because PageSurSelection adds a column to whatever source is
    // current.
    FSource = Creer<TSourceStatsEssai>();
    TFormGenerationGraphiquePointHisto& page = PageSurSelection(c.Cellules);
    ASSERT_EQ(Graphique().Series().Count(), static_cast<int32_t>(c.Series.size()));
    for (size_t s = 0; s < c.Series.size(); ++s) {
      const TSerie& serie = *Graphique().Series()[static_cast<int32_t>(s)];
      EXPECT_EQ(serie.SerieKind, skDots);
      EXPECT_EQ(serie.SerieName, IntToStr(static_cast<int32_t>(s) + 1));
      std::vector<double> valeurs;
      for (const TGraphValue* v : serie) valeurs.push_back(v->ValDouble);
      EXPECT_EQ(valeurs, c.Series[s]);
    }
    const auto& abscisses = Graphique().GetAbscisses();
    for (size_t k = 0; k < c.Abscisses.size() && k < abscisses.size(); ++k)
      EXPECT_EQ(abscisses[k].AbsText, c.Abscisses[k]);
    EXPECT_EQ(abscisses[0].AbsLblBrushColor, static_cast<TColor>(0xC0C0C0));
    EXPECT_EQ(Titre(), u"Nuage des valeurs de points de \"Sélection personnalisée\"");
    EXPECT_TRUE(page.AvecDonnees());
  }
}

// The 100 sits in column 3 between cells of column 2. It must be skipped without ending the
// reading, so the 7 that follows it is still charted. Three values remain, and the whole part of
// their square root is 1, hence the single series.
TEST_F(GraphiquePointHisto, WithoutChosenColumnOnlyTheFirstCellsColumnIsCharted) {
  std::vector<TypeInfosCell> cellules = NombresGraphique({5, 6}, 2);
  cellules.push_back(NombreGraphiqueEn(100, 3, 1));
  cellules.push_back(NombreGraphiqueEn(7, 2, 3));
  PageSurSelection(cellules);
  ASSERT_EQ(Graphique().Series().Count(), 1);
  std::vector<double> valeurs;
  for (const TGraphValue* v : *Graphique().Series()[0]) valeurs.push_back(v->ValDouble);
  EXPECT_EQ(valeurs, (std::vector<double>{5, 6, 7}));
}

// The empty text gets no bar: four cells give A twice and B once. The lower bound is fixed at 0
// because bar heights compare properly only from zero; an automatic bound could start at 1 and
// flatten B.
TEST_F(GraphiquePointHisto, TextsMakeAHistogramFromZero) {
  TFormGenerationGraphiquePointHisto& page = PageSurSelection(TextesGraphique({u"A", u"B", u"A", u""}));
  ASSERT_EQ(Graphique().Series().Count(), 1);
  const TSerie& serie = *Graphique().Series()[0];
  EXPECT_EQ(serie.SerieKind, skBars);
  EXPECT_EQ(Valeurs(serie), (std::vector<std::pair<String, double>>{{u"A", 2}, {u"B", 1}}));
  EXPECT_FALSE(Graphique().GraphAxisOptions().AutoOrds());
  EXPECT_EQ(Graphique().GraphAxisOptions().MinOrd(), 0);
  EXPECT_EQ(Titre(), u"Répartition de \"Sélection personnalisée\"");
  EXPECT_TRUE(page.AvecDonnees());
}

// The rows pair up as (1, 10), (2, 20), (3, 10), so abscissa 10 sums to 1 + 3 = 4 and 20 to 2. The
// comparison is ordered: 20 has to come before 10 although 10 appears first in the rows.
TEST_F(GraphiquePointHisto, TwoColumnsSumTheValuesPerAbscissaOrCountThePairs) {
  TFormGenerationGraphiquePointHisto& page =
      PageSurColonnes(NombresGraphique({1, 2, 3}), dwNombre, NombresGraphique({10, 20, 10}, 1), dwNombre);
  EXPECT_EQ(page.ColonneOrdonnee()->TitreLong, u"Montant");
  EXPECT_EQ(page.ColonneAbscisse()->TitreLong, u"Classe");
  // The combo index is the column's position in the source: Montant 0, Classe 1.
  EXPECT_EQ(page.CBColonneOrd->ItemIndex(), 0);
  EXPECT_EQ(page.CBColonneAbs->ItemIndex(), 1);
  ASSERT_FALSE(FSource->Marquages.empty());
  // The page also tells the source which two columns it uses, ordinate first; the last pair
  // reported must match its current choice.
  EXPECT_EQ(FSource->Marquages.back(), std::make_pair(page.ColonneOrdonnee(), page.ColonneAbscisse()));
  ASSERT_EQ(Graphique().Series().Count(), 1);
  EXPECT_EQ(Valeurs(*Graphique().Series()[0]), (std::vector<std::pair<String, double>>{{u"20", 2}, {u"10", 4}}));
  EXPECT_TRUE(Graphique().Series()[0]->SerieShowAverage);
  EXPECT_EQ(Titre(), u"Répartition des valeurs de \"Montant\" par \"Classe\"");

  // From the next PageSurColonnes on, the reference named page is dangling. The checks below go
  // through Graphique() and Titre(), which read the new page.
  FSource = Creer<TSourceStatsEssai>();
  // Two text columns cannot be summed, so the pairs are counted: (A, X) twice and (B, Y) once. An
  // abscissa text makes its own series, with bars captioned "abscissa - ordinate".
  PageSurColonnes(TextesGraphique({u"A", u"B", u"A"}), dwTexte, TextesGraphique({u"X", u"Y", u"X"}, 1), dwTexte);
  ASSERT_EQ(Graphique().Series().Count(), 2);
  EXPECT_EQ(Graphique().Series()[0]->SerieName, u"X");
  EXPECT_EQ(Valeurs(*Graphique().Series()[0]), (std::vector<std::pair<String, double>>{{u"X - A", 2}}));
  EXPECT_EQ(Valeurs(*Graphique().Series()[1]), (std::vector<std::pair<String, double>>{{u"Y - B", 1}}));
  EXPECT_EQ(Graphique().Series()[1]->SerieColor, CouleursStatistiques[1]);
  EXPECT_EQ(Titre(), u"Répartition de \"Montant\" par \"Classe\"");

  // Columns of different lengths: nothing is drawn.
  FSource = Creer<TSourceStatsEssai>();
  TFormGenerationGraphiquePointHisto& differentes =
      PageSurColonnes(NombresGraphique({1, 2, 3}), dwNombre, NombresGraphique({1, 2}, 1), dwNombre);
  EXPECT_EQ(Graphique().Series().Count(), 0);
  EXPECT_FALSE(differentes.AvecDonnees());
  EXPECT_EQ(Titre(), u"Sélectionner une colonne en ordonnée contenant des valeurs numériques");
}

// The page starts on the analysed cells because neither column is selected. Choosing Prix in the
// combo box then has to replace that selection in the shared source, not just on the page.
TEST_F(GraphiquePointHisto, ChoosingAnOrdinateEmptiesTheSelectionAndAResetEmptiesEverything) {
  FSource->AjouterColonne(u"Valeur");
  FSource->AjouterColonne(u"Prix", NombresGraphique({4, 5}), dwCurrency);
  FSource->AnalyserCellules(-1, NombresGraphique({1, 2, 3}));
  TFormGenerationGraphiquePointHisto& autre = Page();
  autre.Actualiser();
  EXPECT_EQ(Titre(), u"Nuage des valeurs de points de \"Sélection personnalisée\"");
  autre.CBColonneOrd->SetItemIndex(1);
  // Setting the index from code does not raise OnChange in the VCL, so the handler is called by
  // hand, as a user's choice would do.
  autre.CBColonneOrd->OnChange(*autre.CBColonneOrd);
  EXPECT_TRUE(FSource->GetCellules().empty());
  EXPECT_EQ(autre.ColonneOrdonnee()->TitreLong, u"Prix");
  EXPECT_EQ(Titre(), u"Nuage des valeurs de points de \"Prix\"");
  // A currency ordinate is labelled in euros whatever its cells say.
  EXPECT_EQ(autre.TexteOrdonnee(12), u"12\u00A0€");

  autre.Reinitialiser();
  EXPECT_EQ(Graphique().Series().Count(), 0);
  // After a reset the ordinate column is still there, so the pointer can be followed; it is the
  // column's list of cells that was emptied.
  EXPECT_TRUE(autre.ColonneOrdonnee()->FStatInfosCell.empty());
  EXPECT_EQ(Titre(), u"Sélectionner une colonne en ordonnée contenant des valeurs numériques");
}

// Actualiser is not called here: the constructor alone has to hide the chart and disable the combo
// box.
TEST_F(GraphiquePointHisto, AListWithoutColumnsDisablesTheChoice) {
  TFormGenerationGraphiquePointHisto& page = Page();
  EXPECT_FALSE(page.KBGraphique->Visible());
  EXPECT_FALSE(page.CBColonneOrd->Enabled());
}

TEST_F(GraphiquePointHisto, ThePicturesOfACloudAndAHistogram) {
  const struct {
    std::vector<TypeInfosCell> Cellules;
    const char* Reference;
  } images[] = {
      {NombresGraphique({12, 3, 7, 7, 25, 18, 9, 30, 14, 21}), "stats-nuage"},
      {TextesGraphique({u"A", u"B", u"A"}), "stats-histo"},
  };
  for (const auto& image : images) {
    FSource = Creer<TSourceStatsEssai>();
    TFormGenerationGraphiquePointHisto& page = PageSurSelection(image.Cellules);
    // The size is set before the window is shown, so the layout and the captured picture have the
    // dimensions of the reference.
    page.SetBounds(0, 0, 600, 400);
    page.Show();
    // Pending events are processed before the capture so that the page has been laid out and
    // painted.
    TraiterEvenements();
    EXPECT_TRUE(ComparerAvecReference(*CaptureControle(page), image.Reference));
    page.Hide();
  }
}

}  // namespace
}  // namespace orv
