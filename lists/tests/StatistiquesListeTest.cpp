// What stands around the grid's cells: the in-cell controls hidden until a
// cell places them and their drop-down, the panel's image button that gives
// the focus back to the grid, and the statistics source that reads a grid's
// columns, cells and level captions and shows its results in it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "lists/essais/DessinListeEssai.h"
#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/InterfaceurListeEssai.h"
#include "lists/essais/PanneauListeEssai.h"
#include "lists/grid/GenStatsObjectListe.h"
#include "lists/grid/KerbelListe.h"
#include "lists/grid/SkinListeBoutonImage.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/GestionCacheImages.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/menus/KBPopupMenu.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {
namespace {

// Four text columns of 60 pixels over ALignes articles, one title row, in a
// 400 x 220 grid on a form, with a panel that logs and holds level buttons.
struct GrilleStatistiques {
  // The order matters: the drawing test double is installed before the grid exists, the columns
  // are added before the model is set, and the statistics source comes last because it is built on
  // the finished grid.
  explicit GrilleStatistiques(int32_t ALignes = 8) : Forme(std::make_unique<TForm>(nullptr)) {
    Dessin.Installer();
    Forme->SetBounds(10, 10, 500, 300);
    Liste = CreerListe<TKerbelListe>(Forme.get(), &Panneau);
    Liste->SetParent(Forme.get());
    Liste->AppliquerJeuCouleurs(JeuxCouleurs()[0]);
    // One row more than the articles, for the title row at row 0: the default of 8 articles gives
    // 9 rows, and article n stands in row n.
    Liste->SetDimensions(1, ALignes + 1, false);
    Liste->SetBounds(0, 0, 400, 220);
    for (int32_t i = 0; i < 4; ++i) {
      auto colonne = CreerColonne<TInfoColonneTexteEssai>(u"C" + IntToStr(i), 60);
      // The raw pointer is taken before the move, which leaves the local variable empty. The grid
      // owns the column from then on, so these pointers hold only as long as the grid keeps its
      // columns.
      Colonnes.push_back(colonne.get());
      Liste->AjouterColonne(std::move(colonne));
    }
    Modele = Creer<TInterfaceurListeEssai>(true, ALignes, nullptr);
    Liste->SetInterfaceurListe(Ref<IInterfaceurListe>(Modele));
    Source = Creer<TGenStatsObjectListe>(*Liste);
  }
  // The source refers to the grid, so it is released first; the grid is then shut down while the
  // form and the panel still exist.
  ~GrilleStatistiques() {
    Source = nullptr;
    Liste->Terminer();
  }
  // A level button of the panel in entry AEntree, captioned ACaption.
  TKBSkinListeBoutonImage* BoutonNiveau(int32_t AEntree, StringView ACaption) {
    // The form owns the button, so the panel's array holds a plain pointer. The entry is written
    // both in the tag and as the array index, and it is not range-checked: callers stay within 0
    // to 9.
    auto* bouton = new TKBSkinListeBoutonImage(Forme.get(), *Liste, true);
    bouton->SetTag(AEntree);
    bouton->SetCaption(ACaption);
    Panneau.BoutonsNiveaux[static_cast<size_t>(AEntree)] = bouton;
    return bouton;
  }
  TColor Pixel(int AX, int AY) { return ColorToRGB(Liste->BitmapPeinture().Canvas().Pixels(AX, AY)); }

  // Declared first, hence destroyed last: the grid keeps a pointer to this panel and goes with the
  // form, which is destroyed before it.
  TPanneauListeEssai Panneau;
  std::unique_ptr<TForm> Forme;
  TDessinListeEssai Dessin;
  TKerbelListe* Liste = nullptr;
  Ref<TInterfaceurListeEssai> Modele;
  std::vector<TInfoColonneTexteEssai*> Colonnes;
  Ref<TGenStatsObjectListe> Source;
};

// Builds a control of the given type and reads its visibility at once. No cell is drawn in
// between, so the answer is the state the control is created in.
template <class T>
bool CreeVisible(TKerbelListe& AListe) {
  auto controle =
      CreerControleDessine<T>(&AListe, &AListe.BitmapPeinture().Canvas(), &AListe.Canvas(), false, crDefault);
  return controle->GetVisible();
}

TEST(StatistiquesListe, EveryInCellControlIsHiddenUntilACellPlacesIt) {
  GrilleStatistiques g;
  EXPECT_FALSE(CreeVisible<TCellImage>(*g.Liste));
  EXPECT_FALSE(CreeVisible<TCellGroupedButton>(*g.Liste));
  EXPECT_FALSE(CreeVisible<TCellCheckbox>(*g.Liste));
  EXPECT_FALSE(CreeVisible<TCellComboBox>(*g.Liste));
  EXPECT_FALSE(CreeVisible<TCellRadioButton>(*g.Liste));
  EXPECT_FALSE(CreeVisible<TCellToggleSwitch>(*g.Liste));
  EXPECT_FALSE(CreeVisible<TCellZoneClick>(*g.Liste));
  EXPECT_FALSE(CreeVisible<TCellButton>(*g.Liste));
  EXPECT_FALSE(CreeVisible<THtmlDebugButton>(*g.Liste));
}

TEST(StatistiquesListe, ACellButtonDropsDownOnlyTheConsolesPopupMenu) {
  GrilleStatistiques g;
  auto bouton = CreerControleDessine<TCellButton>(g.Liste, &g.Liste->BitmapPeinture().Canvas(), &g.Liste->Canvas(),
                                                  false, crDefault);
  // Declared before the two menus whose handlers capture it by reference, so that it outlives
  // them.
  std::vector<std::string> journal;
  TPopupMenu autre(g.Forme.get());
  autre.OnPopup = [&](TComponent&) { journal.push_back("autre"); };
  bouton->FMenu = &autre;
  bouton->DropDownMenu(40, 50);
  EXPECT_TRUE(journal.empty());
  // The console's menu is asked to pop up (without entries it shows nothing).
  TKBPopupMenu menu(g.Forme.get());
  menu.OnInitBeforePopup = [&](TComponent&) { journal.push_back("console"); };
  bouton->FMenu = &menu;
  bouton->DropDownMenu(40, 50);
  // The whole journal is compared, so this also shows that the console's menu was asked once and
  // that the plain menu stayed silent.
  EXPECT_EQ(journal, std::vector<std::string>{"console"});
  EXPECT_FALSE(MenuOuvert());
}

TEST(StatistiquesListe, AListButtonGivesTheFocusBackToTheGridOnlyWhenAsked) {
  GrilleStatistiques g;
  TEdit* champ = new TEdit(g.Forme.get());
  champ->SetParent(g.Forme.get());
  // The field lies below the grid, which ends at y = 220, and the buttons go right of it, beyond x
  // = 400, so a simulated click reaches the button alone.
  champ->SetBounds(0, 240, 100, 24);
  auto* rend = new TKBSkinListeBoutonImage(g.Forme.get(), *g.Liste, true);
  auto* garde = new TKBSkinListeBoutonImage(g.Forme.get(), *g.Liste, false);
  for (TKBSkinListeBoutonImage* b : {rend, garde}) {
    b->SetParent(g.Forme.get());
    EXPECT_FALSE(b->DrawButtonFace());
    EXPECT_FALSE(b->Autosize());
    EXPECT_EQ(b->ListePanneau(), &g.Panneau);
  }
  rend->SetBounds(410, 10, 20, 20);
  garde->SetBounds(410, 40, 20, 20);
  int clics = 0;
  rend->OnClick = [&](TComponent&) { ++clics; };
  g.Forme->Show();
  TraiterEvenements();

  // The focus is first put in the field, so that the grid can only have it later if a click gave
  // it.
  champ->SetFocus();
  TraiterEvenements();
  ASSERT_TRUE(champ->Focused());
  // The button built with false is clicked first: after the other one the grid would already have
  // the focus, and this check could no longer tell them apart.
  SimulerClic(*garde, TPoint{10, 10});
  TraiterEvenements();
  EXPECT_FALSE(g.Liste->Focused());

  SimulerClic(*rend, TPoint{10, 10});
  TraiterEvenements();
  EXPECT_EQ(clics, 1);
  EXPECT_TRUE(g.Liste->Focused());
}

TEST(StatistiquesListe, AColumnIsCollectedOnceAndOnlyWhenDisplayed) {
  GrilleStatistiques g(5);
  g.Colonnes[1]->DefinirTexte(3, u"trois");
  g.Liste->SetColonneVisible(u"C3", false);
  // A hidden column is refused before any work: its list stays empty and the panel is not even
  // asked to save its pointers.
  EXPECT_FALSE(g.Source->PreparerColonne(g.Colonnes[3]));
  EXPECT_TRUE(g.Colonnes[3]->FStatInfosCell.empty());
  EXPECT_TRUE(g.Panneau.Entrees("SurSauverPointeurs").empty());

  ASSERT_TRUE(g.Source->PreparerColonne(g.Colonnes[1]));
  const std::vector<TypeInfosCell>& cellules = g.Colonnes[1]->FStatInfosCell;
  ASSERT_EQ(cellules.size(), 6u);  // the title row and the five data rows
  // The list is indexed by grid row, so the title row keeps an entry, left uninitialized, and data
  // row n is found at index n.
  EXPECT_FALSE(cellules[0].Initialized());
  EXPECT_EQ(cellules[1].FTexte, u"C1 1");
  EXPECT_EQ(cellules[3].FTexte, u"trois");
  EXPECT_EQ((cellules[3].FCellPos), (TListCoord{1, 3}));
  EXPECT_EQ(g.Colonnes[1]->FStatTypeCell, dwTexte);
  // Five articles are walked with one move to the first and four steps forward, then the panel's
  // pointers are restored once.
  EXPECT_EQ(g.Panneau.Entrees("SurAccederAuPremier"), std::vector<std::string>{"SurAccederAuPremier 1 1"});
  EXPECT_EQ(g.Panneau.Entrees("SurAvancer").size(), 4u);
  EXPECT_EQ(g.Panneau.Entrees("SurRestaurerPointeurs").size(), 1u);
  EXPECT_EQ(g.Liste->CanvasExport(), nullptr);

  // A second call keeps the filled list and asks nothing of the owner.
  g.Colonnes[1]->DefinirTexte(3, u"changé");
  // Emptied so that whatever the journal holds afterwards can only come from the second call.
  g.Panneau.Journal.clear();
  ASSERT_TRUE(g.Source->PreparerColonne(g.Colonnes[1]));
  EXPECT_EQ(g.Colonnes[1]->FStatInfosCell[3].FTexte, u"trois");
  EXPECT_TRUE(g.Panneau.Journal.empty());
}

TEST(StatistiquesListe, LevelCaptionsComeFromTheLevelButtonsWithinTheNineEntries) {
  GrilleStatistiques g;
  // With no level button in the panel, each of the nine names falls back to its number, counted
  // from 1 while the index counts from 0.
  TNomsNiveaux libelles = g.Source->GetNomsNiveaux();
  for (size_t i = 0; i < libelles.size(); ++i) EXPECT_EQ(libelles[i], u"Niveau " + IntToStr(int32_t(i + 1)));

  // Nine levels and the no-grouping button: entry i holds level 9 - i.
  g.Panneau.Niveaux = 9;
  for (int32_t i = 0; i < 9; ++i) g.BoutonNiveau(i, u"L" + IntToStr(9 - i));
  g.BoutonNiveau(9, u"sans");
  libelles = g.Source->GetNomsNiveaux();
  for (size_t i = 0; i < libelles.size(); ++i) EXPECT_EQ(libelles[i], u"L" + IntToStr(int32_t(i + 1))) << i;

  // Three levels: a button left in an entry beyond them has no level's index.
  g.Panneau.Niveaux = 3;
  // Only the array is emptied; the earlier buttons still belong to the form.
  g.Panneau.BoutonsNiveaux.fill(nullptr);
  // With three levels, entry i holds level 3 - i: entry 0 names level 3 (index 2) and entry 2
  // names level 1 (index 0). Entry 1 is empty, so level 2 keeps its default name, while entries 5
  // and 9 would give -2 and -6 and are ignored.
  g.BoutonNiveau(0, u"trois");
  g.BoutonNiveau(2, u"un");
  g.BoutonNiveau(5, u"hors");
  g.BoutonNiveau(9, u"sans");
  libelles = g.Source->GetNomsNiveaux();
  const std::vector<String> attendus{u"un",       u"Niveau 2", u"trois",    u"Niveau 4", u"Niveau 5",
                                     u"Niveau 6", u"Niveau 7", u"Niveau 8", u"Niveau 9"};
  EXPECT_EQ(std::vector<String>(libelles.begin(), libelles.end()), attendus);
}

TEST(StatistiquesListe, ColumnsSortNamesAndCellLabels) {
  GrilleStatistiques g;
  g.Liste->SetColonneVisible(u"C2", false);
  g.Panneau.ColonnesTri = {g.Colonnes[3]->Numero};
  // Both start with a dummy text: the second one coming back empty proves that the call clears it
  // when there is only one sort column.
  String tri1 = u"x", tri2 = u"x";
  const std::vector<TAbstractInfoColonneBase*> colonnes = g.Source->GetColonnes(tri1, tri2);
  EXPECT_EQ(colonnes, (std::vector<TAbstractInfoColonneBase*>{g.Colonnes[0], g.Colonnes[1], g.Colonnes[3]}));
  EXPECT_EQ(tri1, u"C3");
  EXPECT_EQ(tri2, u"");
  // Positions count displayed columns only: with C2 hidden, position 2 is C3, and position 3 is
  // past the end although the grid has four columns.
  EXPECT_EQ(g.Source->GetColonne(2), g.Colonnes[3]);
  EXPECT_EQ(g.Source->GetColonne(3), nullptr);
  // The column becomes a letter, 0 being A, and the row is kept as it is, since the title already
  // takes row 0.
  EXPECT_EQ(g.Source->TexteCoordonnees(TListCoord{1, 3}), u"B3");
}

TEST(StatistiquesListe, HighlightingAColumnLeavesTheSelectionUnlessAColumnIsGiven) {
  GrilleStatistiques g(4);
  ASSERT_TRUE(g.Liste->SelectionnerLigne(2));
  g.Colonnes[0]->Highlighted = true;
  // The first argument is the column to select, the second the one to highlight. The highlight
  // moves from column 0 to column 2, and with no column to select the selected row stays.
  g.Source->MarquerColonnes(nullptr, g.Colonnes[2]);
  EXPECT_FALSE(g.Colonnes[0]->Highlighted);
  EXPECT_TRUE(g.Colonnes[2]->Highlighted);
  EXPECT_TRUE(g.Liste->EstLigneSelectionnee(2));
  EXPECT_TRUE(g.Liste->SelectionCellules().EstVide());

  // Selecting a column replaces the row selection with the column's data cells, rows 1 to 4
  // without the title, and the null second argument removes the highlight.
  g.Source->MarquerColonnes(g.Colonnes[1], nullptr);
  EXPECT_FALSE(g.Colonnes[2]->Highlighted);
  EXPECT_TRUE(g.Colonnes[1]->Selected);
  EXPECT_FALSE(g.Liste->EstLigneSelectionnee(2));
  const std::vector<TListCoord> attendues{{1, 1}, {1, 2}, {1, 3}, {1, 4}};
  EXPECT_EQ(g.Liste->SelectionCellules().Cellules(), attendues);
  // The journal is not cleared in this test, so the count covers it from the start: neither
  // selecting the row nor highlighting logged a refresh.
  EXPECT_EQ(g.Panneau.Entrees("ActualiserAffichageSelection").size(), 1u);
  // An already selected column is not selected again.
  g.Source->MarquerColonnes(g.Colonnes[1], nullptr);
  EXPECT_EQ(g.Panneau.Entrees("ActualiserAffichageSelection").size(), 1u);
}

TEST(StatistiquesListe, SelectedCellsReplaceTheSelectionTheFirstCurrentAndShown) {
  // Row 20 is the 21st row of a grid 220 pixels high, so it could be in view without scrolling
  // only if rows were about 10 pixels high.
  GrilleStatistiques g(30);
  g.Forme->Show();
  TraiterEvenements();
  ASSERT_TRUE(g.Liste->SelectionnerLigne(2));
  // The row selected just before must disappear, and the first cell of the list, not the last,
  // becomes the current one.
  g.Source->SelectionnerCellules({TListCoord{2, 20}, TListCoord{3, 20}});
  EXPECT_EQ(g.Liste->SelectionCellules().Cellules(), (std::vector<TListCoord>{{2, 20}, {3, 20}}));
  EXPECT_EQ(g.Liste->Current(), (TListCoord{2, 20}));
  EXPECT_FALSE(g.Liste->EstLigneSelectionnee(2));
  // Brought into view.
  EXPECT_GT(g.Liste->CellRect(2, 20, true).Height(), 0);
}

}  // namespace
}  // namespace orv
