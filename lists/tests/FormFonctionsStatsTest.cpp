// The functions page of the statistics window: its columns by kind of cell with their headings
// and "Calculs groupés" columns, its rows by level, the cells it shows, the list cells a click on
// a minimum or a maximum selects, and its picture.
#include "lists/stats/FormFonctionsStats.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "lists/essais/RessourcesDessinEssai.h"
#include "lists/essais/SourceStatsEssai.h"
#include "lists/grid/KerbelListe.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBRadioCheck.h"

namespace orv {
namespace {

// Cells of a selection, each on its own row of the list.
struct SelectionStats {
  std::vector<TypeInfosCell> Cellules;
  // Works on the last cell added, so one must have been appended first. The row is the number of
  // cells so far, which starts at 1. The returned reference holds only until the next cell is
  // added, as the vector may then move.
  TypeInfosCell& Placer(int32_t AColonne, int32_t ANiveau) {
    TypeInfosCell& c = Cellules.back();
    c.FCellPos = TListCoord{AColonne, static_cast<int32_t>(Cellules.size())};
    c.Level = ANiveau;
    return c;
  }
  void Nombre(double AV, int32_t AColonne, int32_t ANiveau = 0) {
    Cellules.emplace_back().CreateNombre(AV, 0, azDefaut, false);
    Placer(AColonne, ANiveau);
  }
  // Takes hours but stores a fraction of a day: 1 hour becomes 1/24. The level is fixed at 0, so a
  // test that needs another one sets it on the last cell afterwards.
  void Duree(double AHeures, int32_t AColonne) {
    Cellules.emplace_back().CreateDuree(AHeures / 24, Ref<IOutilDureeCP>(), azDefaut);
    Placer(AColonne, 0);
  }
  void Date(int AA, int AM, int AJ, int32_t AColonne) {
    Cellules.emplace_back().CreateDate(EncodeDate(AA, AM, AJ), TypeDateTimeFormat{dfAnnee4Digits}, 0);
    Placer(AColonne, 0);
  }
};

class FonctionsStats : public testing::Test {
protected:
  // The order gives the column numbers used when cells are placed: 0 and 1 are numbers, 2 the
  // date, 3 and 4 durations.
  FonctionsStats() {
    for (const char16_t* titre : {u"Nombre A", u"Nombre B", u"Date", u"Durée A", u"Durée B"})
      FSource->AjouterColonne(titre);
  }
  // The page was built on FSource, so it goes first.
  ~FonctionsStats() override { FPage.reset(); }

  // The cells are analysed before the page is created, and the box is set without its event, so
  // that the explicit Actualiser fills the page with the right setting. A second call destroys the
  // previous page and ends the life of references to it.
  TFormFonctionsStats& Page(const SelectionStats& ASelection, bool ADetailler = false) {
    FSource->AnalyserCellules(-1, ASelection.Cellules);
    FPage = std::make_unique<TFormFonctionsStats>(nullptr, Ref<IDataSourceListe>(FSource.get()));
    FPage->CBSepLvl->SetCheckedSansEvenement(ADetailler);
    FPage->Actualiser();
    return *FPage;
  }
  // The long titles of the page's columns.
  std::vector<String> Titres() const {
    // Display order, with index 0 for the "Fonctions" column; the same numbering serves Groupe and
    // Cellule.
    std::vector<String> titres;
    TKerbelListe& l = FPage->ListeFunc->Liste();
    for (int32_t i = 0; i < l.ColonnesAffichees().Count(); ++i)
      titres.push_back(l.GetInfoColonneAffichee(i)->TitreLong);
    return titres;
  }
  // The group title over display column ACol; empty without.
  String Groupe(int32_t ACol) const {
    TGroupeColonne groupe;
    TKerbelListe& l = FPage->ListeFunc->Liste();
    return l.GroupeDeColonne(l.GetInfoColonneAffichee(ACol)->Nom, groupe, 0) ? groupe.Titre : String();
  }
  // The cell of display column ACol on the row of rank ARang (from 1) of the page.
  TypeInfosCell Cellule(int32_t ACol, int32_t ARang) const {
    // Asks the column directly for its cell, so values can be checked on a page that was never
    // shown.
    TypeInfosCell cellule;
    TListZiZDrawState etat;
    FPage->ListeFunc->Liste().GetInfoColonneAffichee(ACol)->GetInfosCell(FPage->Lignes().ArticleAuRang(ARang), etat,
                                                                         cellule);
    return cellule;
  }

  TRessourcesDessinEssai FRessources;
  Ref<TSourceStatsEssai> FSource = Creer<TSourceStatsEssai>();
  std::unique_ptr<TFormFonctionsStats> FPage;
};

TEST_F(FonctionsStats, ColumnsOfOneKindGoUnderOneHeadingWithTheirGroupedCalculations) {
  SelectionStats s;
  for (const double v : {1.0, 2.0, 3.0}) s.Nombre(v, 0);
  for (const double v : {10.0, 20.0}) s.Nombre(v, 1);
  s.Duree(1, 3);
  s.Duree(2, 3);
  s.Duree(0.5, 4);
  TFormFonctionsStats& page = Page(s);
  // A "Calculs groupés" column follows the columns of a kind when there are at least two of them,
  // which is the case for both numbers and durations. The date column has no cell and does not
  // appear.
  EXPECT_EQ(Titres(), (std::vector<String>{u"Fonctions", u"Nombre A", u"Nombre B", u"Calculs groupés", u"Durée A",
                                           u"Durée B", u"Calculs groupés"}));
  EXPECT_EQ(Groupe(1), u"Nombre");
  EXPECT_EQ(Groupe(3), u"Nombre");
  EXPECT_EQ(Groupe(6), u"Volume horaire");
  EXPECT_TRUE(page.AvecDonnees());
  // One level row (rank 1), then the five functions.
  ASSERT_EQ(page.Lignes().NombreArticlesIndex(), 6);
  const char16_t* fonctions[] = {u"Min", u"Max", u"Somme", u"Moyenne", u"Occurence"};
  // Rank 1 is the level row, so function r sits at rank r + 2: Max at 3, Somme at 4, Occurence at
  // 6.
  for (int32_t r = 0; r < 5; ++r) EXPECT_EQ(Cellule(0, r + 2).ToString(), fonctions[r]);
  // Each column its own values, each grouped column those of its kind only.
  EXPECT_EQ(Cellule(1, 3).GetStatDouble(), 3);
  EXPECT_EQ(Cellule(2, 3).GetStatDouble(), 20);
  // 1 + 2 + 3 + 10 + 20 = 36, without the durations. The count further down is 3 + 2 = 5 for the
  // same reason.
  EXPECT_EQ(Cellule(3, 4).ToString(), u"36,00");
  EXPECT_EQ(Cellule(3, 4).FTotalStyle, tsAverage);
  EXPECT_EQ(Cellule(3, 6).ToString(), u"5");
  // Durations are held in days, so the sum is multiplied by 24 to give 1 + 2 = 3 hours. The
  // division by 24 on the way in is not exact, hence the tolerance.
  EXPECT_NEAR(Cellule(4, 4).GetStatDouble() * 24, 3, 1e-9);
  EXPECT_NEAR(Cellule(5, 4).GetStatDouble() * 24, 0.5, 1e-9);
  EXPECT_EQ(Cellule(6, 6).ToString(), u"3");
}

TEST_F(FonctionsStats, SingleColumnsHaveNoHeadingAndTextsNoColumn) {
  SelectionStats s;
  s.Nombre(4, 0);
  s.Date(2024, 3, 1, 2);
  // A text cell has no helper, so it is appended and placed by hand. It lies in column 1, and
  // Nombre B therefore gets no column on the page.
  s.Cellules.emplace_back().CreateStd(u"texte");
  s.Placer(1, 0);
  FonctionsStats::Page(s);
  // One number column and one date column: with a single column per kind there is nothing to
  // group, so neither headings nor "Calculs groupés" appear.
  EXPECT_EQ(Titres(), (std::vector<String>{u"Fonctions", u"Nombre A", u"Date"}));
  EXPECT_EQ(Groupe(1), u"");
  EXPECT_FALSE(FPage->ListeFunc->Liste().AvecGroupesColonnes());

  // Nothing numeric: no row, the list hidden.
  SelectionStats textes;
  textes.Cellules.emplace_back().CreateStd(u"a");
  textes.Placer(1, 0);
  TFormFonctionsStats& vide = Page(textes);
  EXPECT_EQ(Titres(), (std::vector<String>{u"Fonctions"}));
  EXPECT_FALSE(vide.AvecDonnees());
  EXPECT_FALSE(vide.ListeFunc->Visible());
}

TEST_F(FonctionsStats, DetailedLevelsComeInOrderWithTheCellsOutsideAnyGroupLast) {
  SelectionStats s;
  // Level 0 marks a cell outside any group. It is added first here, so its place at the end cannot
  // come from the order of the cells.
  s.Nombre(5, 0, 0);
  s.Nombre(1, 0, 1);
  s.Nombre(2, 0, 2);
  s.Nombre(3, 0, 2);
  TFormFonctionsStats& detaillee = Page(s, true);
  EXPECT_TRUE(detaillee.PanelTitre->Visible());
  EXPECT_TRUE(detaillee.CBSepLvl->Enabled());
  // Three levels, each with one level row and five functions: 3 × 6 = 18. Level rows therefore
  // fall at ranks 1, 7 and 13.
  ASSERT_EQ(detaillee.Lignes().NombreArticlesIndex(), 18);
  const struct {
    int32_t Rang;
    const char16_t* Nom;
    double Somme;
  } niveaux[] = {{1, u"Niveau 1", 1}, {7, u"Niveau 2", 5}, {13, u"Niveau 3", 5}};
  // The sum lies three ranks below its level row, after Min and Max: ranks 4, 10 and 16. Level 2
  // adds 2 + 3; the level 0 cell alone gives the 5 named "Niveau 3".
  for (const auto& n : niveaux) {
    const TLigneAffichage* ligne = detaillee.Lignes().Contenu(detaillee.Lignes().ArticleAuRang(n.Rang));
    ASSERT_TRUE(ligne && ligne->FCumul);
    EXPECT_EQ(ligne->FLevelString, n.Nom);
    EXPECT_EQ(Cellule(1, n.Rang + 3).GetStatDouble(), n.Somme) << n.Rang;
  }
  const TKerbelListe& l = detaillee.ListeFunc->Liste();
  // FixedRows() is the index of the first row after the headings, here the first level row, which
  // has its normal height when levels are detailed.
  EXPECT_EQ(l.GetHauteurLigneStockee(l.FixedRows()), l.DefaultRowHeight());

  // Not detailed: one hidden level row over every level.
  TFormFonctionsStats& globale = Page(s, false);
  ASSERT_EQ(globale.Lignes().NombreArticlesIndex(), 6);
  // 5 + 1 + 2 + 3 = 11, at rank 4 as before: the level row is still counted and only its height is
  // 0, so function ranks are the same in both modes.
  EXPECT_EQ(Cellule(1, 4).GetStatDouble(), 11);
  const TKerbelListe& g = globale.ListeFunc->Liste();
  EXPECT_EQ(g.GetHauteurLigneStockee(g.FixedRows()), 0);
}

TEST_F(FonctionsStats, ClickingAMaximumSelectsItsFirstCellInTheList) {
  SelectionStats s;
  // The maximum 9 occurs in rows 2 and 3, so the test can tell the first match from the last.
  s.Nombre(7, 0);
  s.Nombre(9, 0);
  s.Nombre(9, 0);
  s.Nombre(1, 1);
  TFormFonctionsStats& page = Page(s);
  page.Show();
  TraiterEvenements();
  TKBSkinListe& liste = *page.ListeFunc;
  // The first row after the headings is the level row, then Min, then Max.
  const int32_t ligneMax = liste.Liste().FixedRows() + 2;
  const TRect max = liste.CellRect(1, ligneMax, false);
  SimulerClic(liste.Liste(), TPoint{(max.Left + max.Right) / 2, (max.Top + max.Bottom) / 2});
  ASSERT_FALSE(FSource->Selections.empty());
  // Column 0 and row 2 are coordinates in the analysed list, not on the page, where the click was
  // in display column 1.
  EXPECT_EQ(FSource->Selections.back(), (std::vector<TListCoord>{TListCoord{0, 2}}));

  // A sum selects nothing in the list.
  const TRect somme = liste.CellRect(2, ligneMax + 1, false);
  SimulerClic(liste.Liste(), TPoint{(somme.Left + somme.Right) / 2, (somme.Top + somme.Bottom) / 2});
  EXPECT_TRUE(FSource->Selections.back().empty());
  page.Hide();
}

TEST_F(FonctionsStats, ThePictureOfTwoNumberAndTwoDurationColumnsByLevel) {
  SelectionStats s;
  // Values 10 to 25 alternate between levels 1 and 2: 10, 16, 22 and 13, 19, 25.
  for (int i = 0; i < 6; ++i) s.Nombre(10 + 3 * i, 0, i % 2 + 1);
  for (int i = 0; i < 4; ++i) s.Nombre(100 - 7 * i, 1, i % 2 + 1);
  for (int i = 0; i < 4; ++i) {
    s.Duree(1 + 0.25 * i, 3);
    // Duree leaves the level at 0, which would add a third group to the picture.
    s.Cellules.back().Level = i % 2 + 1;
  }
  s.Duree(2.5, 4);
  s.Cellules.back().Level = 2;
  TFormFonctionsStats& page = Page(s, true);
  // A fixed size keeps the picture comparable, as the column widths depend on the page's width.
  page.SetBounds(0, 0, 760, 420);
  page.Show();
  // As the window does once shown: the widths spread over the page's width.
  page.Actualiser();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(page), "stats-fonctions"));
  page.Hide();
}

}  // namespace
}  // namespace orv
