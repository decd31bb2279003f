// Fitting a grid panel to its controls: rows and columns at their controls' sizes, the spans'
// need given to their last row or column, the width an alignment imposes kept.
#include "ui/controls/UtilitaireCP_Affichage.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// A control of the grid: its cell, its spans and its size.
struct CelluleAjustee {
  int Colonne, Ligne, SpanColonnes, SpanLignes, Largeur, Hauteur;
};

struct CasAjustement {
  const char* Nom;
  TAlign Alignement;
  int Colonnes, Lignes;
  std::vector<CelluleAjustee> Cellules;
  std::vector<double> LargeursAttendues;  // -1: not made absolute
  std::vector<double> HauteursAttendues;
  int LargeurClient;  // -1: the panel's own, kept
  int HauteurClient;
};

TEST(AjusterGridPanelAuContenu, RowsColumnsAndClientSize) {
  const CasAjustement cas[] = {
      {"simple",
       alNone,
       2,
       2,
       {{0, 0, 1, 1, 80, 20}, {1, 0, 1, 1, 40, 25}, {0, 1, 1, 1, 60, 30}, {1, 1, 1, 1, 90, 10}},
       {80, 90},
       {25, 30},
       170,
       55},
      // The width is imposed: the last column keeps its sizing, its control widens nothing.
      {"aligned top", alTop, 2, 1, {{0, 0, 1, 1, 80, 20}, {1, 0, 1, 1, 150, 30}}, {80, -1}, {30}, -1, 30},
      // Taller than both rows: the second takes the rest; the client height is the single rows'.
      {"two-row span",
       alNone,
       2,
       2,
       {{0, 0, 1, 1, 30, 20}, {0, 1, 1, 1, 30, 20}, {1, 0, 1, 2, 40, 70}},
       {30, 40},
       {20, 50},
       70,
       40},
      // The first row alone covers the span: both rows stay as they are.
      {"span that fits",
       alNone,
       2,
       2,
       {{0, 0, 1, 1, 30, 60}, {0, 1, 1, 1, 30, 10}, {1, 0, 1, 2, 40, 50}},
       {30, 40},
       {60, 10},
       70,
       70},
      {"two-column span", alNone, 2, 2, {{0, 0, 1, 1, 30, 20}, {0, 1, 2, 1, 100, 20}}, {30, 70}, {20, 20}, 30, 40},
      // An empty cell adds nothing.
      {"empty cell",
       alNone,
       2,
       2,
       {{0, 0, 1, 1, 50, 20}, {1, 0, 1, 1, 70, 15}, {0, 1, 1, 1, 45, 25}},
       {50, 70},
       {20, 25},
       120,
       45},
  };
  for (const CasAjustement& c : cas) {
    TForm forme(nullptr);
    forme.SetBounds(0, 0, 600, 400);
    auto& grille = Creer<TKBGridPanel>(forme);
    grille.SetParent(&forme);
    grille.SetBounds(0, 0, 300, 200);
    grille.SetAlign(c.Alignement);
    grille.ColumnCollection().Clear();
    grille.RowCollection().Clear();
    for (int i = 0; i < c.Colonnes; ++i) {
      TCellItem& colonne = grille.ColumnCollection().Add();
      colonne.SetSizeStyle(ssPercent);
      colonne.SetValue(50);
    }
    for (int j = 0; j < c.Lignes; ++j) grille.RowCollection().Add();
    for (const CelluleAjustee& cellule : c.Cellules) {
      auto& controle = Creer<TPanel>(forme);
      controle.SetParent(&grille);
      TControlItem& element = grille.ControlCollection().AddControl(controle, cellule.Colonne, cellule.Ligne);
      element.SetColumnSpan(cellule.SpanColonnes);
      element.SetRowSpan(cellule.SpanLignes);
      controle.SetBounds(0, 0, cellule.Largeur, cellule.Hauteur);
    }
    forme.Show();
    TraiterEvenements();
    const int largeurAvant = grille.ClientWidth();
    AjusterGridPanelAuContenu(&grille);
    for (int i = 0; i < c.Colonnes; ++i) {
      const TCellItem& colonne = grille.ColumnCollection().Items(i);
      if (c.LargeursAttendues[static_cast<size_t>(i)] < 0) {
        EXPECT_EQ(colonne.SizeStyle(), ssPercent) << c.Nom;
      } else {
        EXPECT_EQ(colonne.SizeStyle(), ssAbsolute) << c.Nom;
        EXPECT_EQ(colonne.Value(), c.LargeursAttendues[static_cast<size_t>(i)]) << c.Nom << " column " << i;
      }
    }
    for (int j = 0; j < c.Lignes; ++j)
      EXPECT_EQ(grille.RowCollection().Items(j).Value(), c.HauteursAttendues[static_cast<size_t>(j)])
          << c.Nom << " row " << j;
    EXPECT_EQ(grille.ClientWidth(), c.LargeurClient < 0 ? largeurAvant : c.LargeurClient) << c.Nom;
    EXPECT_EQ(grille.ClientHeight(), c.HauteurClient) << c.Nom;
  }
}

TEST(AjusterGridPanelAuContenu, NothingForAHiddenPanel) {
  TForm forme(nullptr);
  auto& grille = Creer<TKBGridPanel>(forme);
  grille.SetParent(&forme);
  grille.SetBounds(0, 0, 300, 200);
  grille.SetVisible(false);
  AjusterGridPanelAuContenu(&grille);
  AjusterGridPanelAuContenu(nullptr);
  EXPECT_EQ(grille.Height(), 200);
}

}  // namespace
}  // namespace orv
