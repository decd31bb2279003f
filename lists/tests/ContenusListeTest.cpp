// What the grid's cells hold, read from the data model and the columns: the
// article of a row, the cell records, the grouped rows, the spans of cells
// over the columns after them and the export of a cell.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/InterfaceurListeEssai.h"
#include "lists/essais/PanneauListeEssai.h"
#include "lists/grid/KerbelListe.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Forms.h"

namespace orv {
namespace {

// Six text columns C0..C5 (the first two fixed) over five articles shown on
// rows 1 to 5; rows 6 and 7 show none.
struct GrilleContenus {
  GrilleContenus() : Forme(std::make_unique<TForm>(nullptr)) {
    Liste = CreerListe<TKerbelListe>(Forme.get(), &Panneau);
    Liste->SetDimensions(1, 8, false);
    Liste->SetBounds(0, 0, 600, 200);
    for (const char16_t* nom : {u"C0", u"C1", u"C2", u"C3", u"C4", u"C5"}) {
      auto colonne = CreerColonne<TInfoColonneTexteEssai>(nom, 60);
      Colonnes.push_back(colonne.get());
      Liste->AjouterColonne(std::move(colonne));
    }
    Liste->SetFixedCols(2);
    Modele = Creer<TInterfaceurListeEssai>(true, 5, nullptr);
    Liste->SetInterfaceurListe(Ref<IInterfaceurListe>(Modele));
  }
  ~GrilleContenus() { Liste->Terminer(); }
  TPanneauListeEssai Panneau;
  std::unique_ptr<TForm> Forme;
  TKerbelListe* Liste = nullptr;
  Ref<TInterfaceurListeEssai> Modele;
  std::vector<TInfoColonneTexteEssai*> Colonnes;
};

TEST(ContenusListe, RowsShowTheArticlesOfTheModel) {
  GrilleContenus g;
  TKerbelListe& l = *g.Liste;
  g.Modele->TrierSur({5, 4, 3, 2, 1});
  uint32_t article = 99;
  EXPECT_FALSE(l.ArticleDeLigne(0, article));  // the title row
  EXPECT_EQ(article, 0u);
  EXPECT_TRUE(l.ArticleDeLigne(1, article));
  EXPECT_EQ(article, 5u);
  EXPECT_TRUE(l.ArticleDeLigne(5, article));
  EXPECT_EQ(article, 1u);
  EXPECT_FALSE(l.ArticleDeLigne(6, article));  // past the model's rows: no article
  EXPECT_FALSE(l.ArticleDeLigne(8, article));
  // Grouped rows only: a flat list has none.
  EXPECT_FALSE(l.ArticleDeLigne(1, article, true));
  EXPECT_TRUE(l.AvecEnfants(3));
  g.Modele->DefinirParent(2, 1);
  EXPECT_TRUE(l.ArticleDeLigne(1, article, true));
  EXPECT_TRUE(l.AvecEnfants(1));
  EXPECT_FALSE(l.AvecEnfants(3));
  g.Modele->SetAvecIndex(false);
  EXPECT_FALSE(l.ArticleDeLigne(1, article));
}

TEST(ContenusListe, CellRecordsComeFromTheColumnAndAFaultClearsThem) {
  GrilleContenus g;
  TKerbelListe& l = *g.Liste;
  TypeInfosCell infos;
  const TRect r = Rect(1, 2, 3, 4);
  ASSERT_TRUE(l.InfosCelluleColonne(3, 2, r, infos));
  EXPECT_EQ(infos.FTexte, u"C3 2");
  EXPECT_EQ(infos.FCellRect, r);
  EXPECT_EQ(infos.FCellPos, (TListCoord{3, 2}));
  EXPECT_TRUE(g.Colonnes[3]->CollecteVue);
  EXPECT_FALSE(l.CollecteEnCours());
  // No article, or no column: nothing, and the record stays cleared.
  EXPECT_FALSE(l.InfosCelluleColonne(3, 6, r, infos));
  EXPECT_FALSE(infos.Initialized());
  EXPECT_FALSE(l.InfosCelluleColonne(6, 2, r, infos));
  // A column that raises: the record is cleared, the mark gone, the fault passed on.
  g.Colonnes[3]->Lever = true;
  infos = TypeInfosCell().CreateStd(u"avant");
  EXPECT_THROW(l.InfosCelluleColonne(3, 2, r, infos), Exception);
  EXPECT_FALSE(infos.Initialized());
  EXPECT_TRUE(infos.FTexte.empty());
  EXPECT_FALSE(l.CollecteEnCours());

  // The width of the content: each element, a gap after each, the margin.
  TypeInfosCell elements;
  elements.FCellRect = Rect(0, 0, 100, 18);
  EXPECT_EQ(l.LargeurContenuCellule(elements), 0);
  TElementInfo picto;
  picto.FKind = pkPikt;
  TElementInfo forme;
  forme.FKind = pkShapeTxt;
  forme.FText = u"abc";
  elements.FLeftElementInfos = {picto};
  elements.FRightElementInfos = {forme};
  EXPECT_EQ(l.TailleCarre(), 16);
  EXPECT_EQ(l.LargeurContenuCellule(elements), 16 + l.GetCanvasDessin().TextWidth(u"abc") + 2 * 3 + 4);

  struct Cas {
    bool Alterne, NonEditable;
    int32_t Index;
    TListZiZDrawState Attendu;
  };
  for (const Cas& c : std::vector<Cas>{{false, false, 1, {}},
                                       {true, false, 1, {gdAlternate1}},
                                       {true, false, 2, {gdAlternate2}},
                                       {true, true, 2, {gdAlternate2, gdNotEditable}},
                                       {false, true, 1, {gdNotEditable}}}) {
    TypeInfosCell cellule;
    cellule.Alterne = c.Alterne;
    cellule.NonEditable = c.NonEditable;
    EXPECT_EQ(TKerbelListe::EtatDessinInfos(cellule, c.Index), c.Attendu) << c.Alterne << c.NonEditable << c.Index;
  }
}

TEST(ContenusListe, SpansStayInTheirPartOfTheGrid) {
  GrilleContenus g;
  TKerbelListe& l = *g.Liste;
  // Row 2: a span of 5 from the last fixed column. Row 3: spans of 0, then 2
  // from the first scrolled column. Row 4: a span of 5 from column 4.
  g.Colonnes[1]->ColSpans[2] = 5;
  g.Colonnes[2]->ColSpans[3] = 0;
  g.Colonnes[3]->ColSpans[3] = 2;
  g.Colonnes[4]->ColSpans[4] = 5;
  g.Colonnes[2]->ColSpans[5] = -3;
  g.Colonnes[3]->ColSpans[5] = 3;
  struct Cas {
    TListCoord Cellule;
    bool DepuisDebut;
    bool Trouve;
    int32_t Premiere, Derniere;
    bool Coupee;
  };
  for (const Cas& c : std::vector<Cas>{
           {{1, 2}, true, true, 1, 1, true},  // cut at the end of the fixed columns
           {{0, 2}, true, false, 0, 0, false},
           {{4, 3}, true, true, 3, 4, false},    // a span of 0 steps by one
           {{4, 3}, false, false, 4, 4, false},  // from its own column only
           {{5, 3}, true, false, 5, 5, false},
           {{5, 4}, true, true, 4, 5, true},   // cut at the last column
           {{5, 5}, true, true, 3, 5, false},  // a negative span steps by one too
       }) {
    TEtendueCellule e;
    EXPECT_EQ(l.EtendueCellule(c.Cellule, e, c.DepuisDebut), c.Trouve) << c.Cellule.X << "," << c.Cellule.Y;
    EXPECT_EQ(e.PremiereColonne, c.Premiere) << c.Cellule.X << "," << c.Cellule.Y;
    EXPECT_EQ(e.DerniereColonne, c.Derniere) << c.Cellule.X << "," << c.Cellule.Y;
    EXPECT_EQ(e.Coupee, c.Coupee) << c.Cellule.X << "," << c.Cellule.Y;
  }
  TEtendueCellule e;
  ASSERT_TRUE(l.EtendueCellule(TListCoord{4, 3}, e, true));
  const TRect debut = l.CellRect(3, 3, false);
  const TRect fin = l.CellRect(4, 3, false);
  EXPECT_EQ(e.Rect, Rect(debut.Left, debut.Top, fin.Right, fin.Bottom));
  EXPECT_EQ(l.PremiereCelluleEtendue(TListCoord{4, 3}), (TListCoord{3, 3}));
  EXPECT_EQ(l.PremiereCelluleEtendue(TListCoord{5, 3}), (TListCoord{5, 3}));

  // Exported, a cell that a span covers holds nothing; its first cell holds its text.
  TypeInfosCell infos;
  String texte;
  EXPECT_FALSE(l.InfosCelluleExport(infos, texte, TListCoord{4, 3}, iceDefault));
  EXPECT_TRUE(texte.empty());
  EXPECT_FALSE(infos.Initialized());
  EXPECT_TRUE(l.InfosCelluleExport(infos, texte, TListCoord{3, 3}, iceDefault));
  EXPECT_EQ(texte, u"C3 3");
  EXPECT_EQ(infos.FCellPos, (TListCoord{3, 3}));
  // A row without article: nothing, and never a grouped row.
  EXPECT_FALSE(l.InfosCelluleExport(infos, texte, TListCoord{3, 6}, iceDefault));
  TypeInfoCumul cumul;
  EXPECT_FALSE(l.InfosCumulLigne(6, cumul, infos));
  EXPECT_EQ(l.ColSpanCellule(TListCoord{3, 6}), 0);
}

TEST(ContenusListe, GroupedRowsAreCompletedByTheirColumn) {
  GrilleContenus g;
  TKerbelListe& l = *g.Liste;
  // Article 1 heads articles 2 and 3: row 1 is a grouped row of level 1.
  g.Modele->DefinirParent(2, 1);
  g.Modele->DefinirParent(3, 1);
  TypeInfoCumul cumul;
  TypeInfosCell infos;
  // A column that keeps the base's answer: a grouped cell all the same, its
  // record left unfilled (the grid draws the grouped look).
  EXPECT_TRUE(l.InfosCumulCellule(3, 1, cumul, infos));
  EXPECT_FALSE(infos.Initialized());
  // One that answers no: not a grouped cell, the record cleared.
  for (TInfoColonneTexteEssai* c : g.Colonnes)
    c->SurCompleterCumul = [](uint32_t, TypeInfoCumul&, TypeInfosCell& AInfos) {
      AInfos.CreateStd(u"ignoré");
      return false;
    };
  EXPECT_FALSE(l.InfosCumulCellule(3, 1, cumul, infos));
  EXPECT_FALSE(infos.Initialized());
  // The row is grouped all the same.
  EXPECT_TRUE(l.InfosCumulLigne(1, cumul, infos));
  EXPECT_EQ(cumul.NumeroArticle, 1u);

  for (TInfoColonneTexteEssai* c : g.Colonnes)
    c->SurCompleterCumul = [](uint32_t AArticle, TypeInfoCumul& ACumul, TypeInfosCell& AInfos) {
      AInfos = TypeInfosCell().CreateStd(u"Groupe");
      ACumul.Texte = u"Groupe " + String(1, static_cast<char16_t>(u'0' + AArticle));
      return true;
    };
  EXPECT_TRUE(l.InfosCumulCellule(3, 1, cumul, infos));
  EXPECT_EQ(infos.FTexte, u"Groupe");
  EXPECT_EQ(cumul.CustomColIndex, -1);
  // With the check column the grouped row's text starts after it.
  l.SetAvecColonneCoche(true);
  EXPECT_TRUE(l.InfosCumulCellule(3, 1, cumul, infos));
  EXPECT_EQ(cumul.CustomColIndex, 1);
  // Drawn in cells: the custom column and indent follow the level.
  g.Colonnes[3]->SurCompleterCumul = [](uint32_t, TypeInfoCumul& ACumul, TypeInfosCell&) {
    ACumul.DessinCumul = dcCellule;
    ACumul.FLevel = 2;
    ACumul.FLevelMax = 3;
    return true;
  };
  EXPECT_TRUE(l.InfosCumulCellule(3, 1, cumul, infos));
  EXPECT_EQ(cumul.CustomColIndex, 2);
  EXPECT_TRUE(cumul.CustomIndentNegatif);
  EXPECT_EQ(cumul.FCelluleCumul, ccNonDefinie);
  // In the spreadsheet mode every grouped row can be selected.
  g.Modele->DefinirParent(5, 4);
  g.Colonnes[4]->SurCompleterCumul = [](uint32_t, TypeInfoCumul& ACumul, TypeInfosCell&) {
    ACumul.OptionsCumul = TypeOptionsCumul{};
    return true;
  };
  EXPECT_TRUE(l.InfosCumulCellule(4, 4, cumul, infos));
  EXPECT_FALSE(cumul.OptionsCumul.Contient(ocSelectionnable));
  g.Panneau.Tableur = true;
  EXPECT_TRUE(l.InfosCumulCellule(4, 4, cumul, infos));
  EXPECT_TRUE(cumul.OptionsCumul.Contient(ocSelectionnable));

  // Exported for the search, a grouped row above its deepest level shows its
  // completed record; the statistics of a displayed column hold one record per row.
  String texte;
  g.Colonnes[3]->SurCompleterCumul = [](uint32_t, TypeInfoCumul& ACumul, TypeInfosCell&) {
    ACumul.FLevel = 1;
    ACumul.FLevelMax = 2;
    ACumul.Texte = u"Tête";
    return true;
  };
  EXPECT_TRUE(l.InfosCelluleExport(infos, texte, TListCoord{3, 1}, iceParseur));
  EXPECT_EQ(texte, u"tete");
  EXPECT_EQ(infos.Level, 1);
  // Every record exported for the search carries its search text.
  EXPECT_EQ(infos.StringForParseur(), u"tete");
  g.Colonnes[2]->DefinirTexte(2, u"Élève à l'étude");
  EXPECT_TRUE(l.InfosCelluleExport(infos, texte, TListCoord{2, 2}, iceParseur));
  EXPECT_EQ(texte, u"eleve a l'etude");
  EXPECT_EQ(infos.StringForParseur(), u"eleve a l'etude");
  EXPECT_TRUE(l.InfosCelluleExport(infos, texte, TListCoord{2, 2}, iceDefault));
  EXPECT_EQ(texte, u"Élève à l'étude");
  EXPECT_TRUE(l.ValeursColonneStatistiques(*g.Colonnes[3]));
  EXPECT_EQ(static_cast<int32_t>(g.Colonnes[3]->FStatInfosCell.size()), l.RowCount());
}

}  // namespace
}  // namespace orv
