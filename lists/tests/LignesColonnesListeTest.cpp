// The grid's rows and columns as a list sets them: the setters and their
// checks, the row selection calls, the column registry with its order and
// look-ups, the displayed heights, the update bracket.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/InterfaceurListeEssai.h"
#include "lists/essais/PanneauListeEssai.h"
#include "lists/grid/KerbelListe.h"
#include "platform/vcl/Forms.h"
#include "ui/forms/I_Saisies.h"

namespace orv {
namespace {

using JournalLignes = std::vector<std::string>;

// A grid whose repaints and group rebuilds land in its panel's log.
class ListeJournalisee : public TKerbelListe {
public:
  using TKerbelListe::TKerbelListe;
  // Null while the fixture sets the grid up, so those calls go unlogged; the fixture sets it once
  // the grid is ready.
  TPanneauListeEssai* JournalPanneau = nullptr;
  void Invalidate() override {
    // Calls made inside an update bracket are not logged, since the grid drops them there. An
    // entry therefore stands for a repaint really asked for.
    if (JournalPanneau && !MiseAJourEnCours()) JournalPanneau->Journal.push_back("Invalidate");
    TKerbelListe::Invalidate();
  }

protected:
  void ReconstruireGroupesColonnes() override {
    // The inherited rebuild is not run: the tests only need to know when it is asked for, and
    // where it falls among the other calls.
    if (JournalPanneau) JournalPanneau->Journal.push_back("ReconstruireGroupesColonnes");
  }
};

// A grid of 600 x 200 pixels in a form, one title row, with the columns a
// test names (60 pixels wide at 96 DPI) and a model of 20 articles that
// follows the selection and logs into Modele.
struct GrilleLignesColonnes {
  // The columns come first, then the model, then the row count. The log is connected last and both
  // journals are cleared, so a test starts from empty logs.
  explicit GrilleLignesColonnes(std::vector<const char16_t*> ANoms = {u"A", u"B", u"C"})
      : Forme(std::make_unique<TForm>(nullptr)) {
    Liste = CreerListe<ListeJournalisee>(Forme.get(), &Panneau);
    Liste->SetBounds(0, 0, 600, 200);
    for (const char16_t* nom : ANoms) Liste->AjouterColonne(CreerColonne<TInfoColonneTexteEssai>(nom, 60));
    Interfaceur = Creer<TInterfaceurListeEssai>(true, 20, &Modele);
    Liste->SetInterfaceurListe(Ref<IInterfaceurListe>(Interfaceur));
    // Twenty data rows under one title row make 21 grid rows, so here data row n is also grid row
    // n.
    Liste->SetNombreLignesDonnees(20, false);
    Liste->JournalPanneau = &Panneau;
    Modele.clear();
    Panneau.Journal.clear();
  }
  // The model must be detached here. Members go in reverse order, so Interfaceur and its journal
  // Modele disappear before Forme frees the grid, and a later detachment would write into a
  // journal already gone.
  ~GrilleLignesColonnes() { Liste->Terminer(); }
  TAbstractInfoColonne* Colonne(StringView ANom) const { return Liste->ColonnesOrdreCreation().ColonneParNom(ANom); }
  // Names of a table, in its order.
  static std::vector<String> Noms(const TTableInfoColonne& ATable) {
    // Copies the names, so a result stays valid when the grid changes its tables afterwards.
    std::vector<String> noms;
    for (const TAbstractInfoColonne* c : ATable) noms.push_back(c->Nom);
    return noms;
  }
  // What every column operation leaves: the displayed columns in the user's
  // order, the column count their number, the numbers the creation places.
  void VerifierInvariants() const {
    const TKerbelListe& l = *Liste;
    // Starting at -1, the place of each displayed column in the user's order must be greater than
    // the one before it. That proves the same relative order and no column twice; a displayed
    // column missing from the order, with index -1, fails too.
    int32_t position = -1;
    for (const TAbstractInfoColonne* c : l.ColonnesAffichees()) {
      const int32_t p = l.ColonnesOrdonnees().IndexOf(c);
      EXPECT_GT(p, position) << UTF8Encode(c->Nom);
      position = p;
    }
    EXPECT_EQ(l.ColCount(), l.ColonnesAffichees().Count());
    // A column's number is its place in the creation table counted from 1, so the numbers have no
    // gaps.
    for (int32_t i = 0; i < l.ColonnesOrdreCreation().Count(); ++i)
      EXPECT_EQ(l.ColonnesOrdreCreation()[static_cast<size_t>(i)]->Numero, i + 1);
  }
  // Before Forme, so that the panel is still there when the form frees the grid.
  TPanneauListeEssai Panneau;
  std::unique_ptr<TForm> Forme;
  ListeJournalisee* Liste = nullptr;
  JournalLignes Modele;
  Ref<TInterfaceurListeEssai> Interfaceur;
};

// Passes only if the action raises the list's own exception with this exact message. Another type
// of exception is not caught here and fails the calling test; ACas tells which call went wrong.
void AttendreErreurIndice(const std::function<void()>& AAction, const char* ACas) {
  try {
    AAction();
    ADD_FAILURE() << ACas << ": nothing raised";
  } catch (const EInvalidListOperation& e) {
    EXPECT_EQ(e.Message(), u"Indice de grille hors limites") << ACas;
  }
}

TEST(LignesColonnesListe, CountsAndFixedPartsFollowTheirChecks) {
  GrilleLignesColonnes g;
  TKerbelListe& l = *g.Liste;
  // The columns added, no fixed one: the view starts at the first column.
  l.SetFixedCols(0);
  EXPECT_EQ(l.LeftCol(), 0);
  EXPECT_EQ(l.Current().X, 0);
  // Making one column fixed pushes the start of the view to the column after it.
  l.SetFixedCols(1);
  EXPECT_EQ(l.LeftCol(), 1);
  // Zero is accepted as a column count, whereas the -4 further down is raised to 1.
  l.SetColCount(0);
  EXPECT_EQ(l.ColCount(), 0);
  EXPECT_EQ(l.FixedCols(), 0);
  l.SetColCount(8);
  l.SetFixedCols(5);
  // At least one column has to stay free: with 3 columns left, the 5 fixed ones are cut to 2.
  l.SetColCount(3);
  EXPECT_EQ(l.ColCount(), 3);
  EXPECT_EQ(l.FixedCols(), 2);
  EXPECT_EQ(l.LeftCol(), 2) << "the view starts after the fixed columns left";
  l.SetColCount(-4);
  EXPECT_EQ(l.ColCount(), 1);
  EXPECT_EQ(l.FixedCols(), 0);

  // SetRowCount raises 0 to 1, unlike SetDimensions, which accepts a grid without rows.
  l.SetRowCount(0);
  EXPECT_EQ(l.RowCount(), 1);
  l.SetRowCount(10);
  l.SetFixedRows(2);
  EXPECT_EQ(l.TopLeft().Y, 2);  // the view starts after the fixed rows
  // Rows follow another rule than columns: the single row left may be a fixed one.
  l.SetRowCount(1);
  EXPECT_EQ(l.FixedRows(), 1);
  EXPECT_EQ(l.RowCount(), 1);

  // A creation row needs a fixed row to be.
  l.SetFixedRows(0);
  l.SetZiZOptions(TZiZOptions{AvecCreation});
  EXPECT_EQ(l.FixedRows(), 1);
  // Excluding the selection removes multiple selection from the set, so the two are not stored
  // together.
  l.SetZiZOptions(TZiZOptions{SansSelection, AvecMultiSelec});
  EXPECT_EQ(l.ZiZOptions(), TZiZOptions{SansSelection});
}

TEST(LignesColonnesListe, SizesKeepTheMinimumWidthAndRefuseAnIndexOutside) {
  GrilleLignesColonnes g;
  TKerbelListe& l = *g.Liste;
  // The minimum applies to widths only: a width of 3 becomes 16, while a row height of 3 is stored
  // as it is.
  l.SetDefaultMinColWidth(16);
  l.SetLargeurColonneAffichee(1, 3);
  EXPECT_EQ(l.GetLargeurColonneAffichee(1), 16);
  l.SetHauteurLigne(4, 3);
  EXPECT_EQ(l.GetHauteurLigneStockee(4), 3);
  // Valid indices run from 0 to the count less one, so the count itself is the first to be
  // refused.
  AttendreErreurIndice([&] { l.SetLargeurColonneAffichee(l.ColCount(), 40); }, "column = count");
  AttendreErreurIndice([&] { l.SetLargeurColonneAffichee(-1, 40); }, "column -1");
  AttendreErreurIndice([&] { l.SetHauteurLigne(l.RowCount(), 20); }, "row = count");
  AttendreErreurIndice([&] { l.SetHauteurLigne(-1, 20); }, "row -1");
  // Reading outside the range is milder than writing: it gives the default size and raises
  // nothing.
  EXPECT_EQ(l.GetLargeurColonneAffichee(-1), l.DefaultColWidth());
  EXPECT_EQ(l.GetHauteurLigneStockee(-1), l.DefaultRowHeight());
  // The descriptors follow the displayed widths.
  EXPECT_EQ(g.Colonne(u"B")->Largeur, 16);

  // Raising the minimum raises exactly the narrower widths; lowering it
  // changes none.
  l.SetDefaultColWidth(25);
  EXPECT_EQ(l.GetLargeurColonneAffichee(1), 25);  // every column back to the default
  l.SetLargeurColonneAffichee(0, 20);
  l.SetLargeurColonneAffichee(1, 40);
  // The widths were 20, 40 and 25. The new minimum makes them 30, 40 and 30, and lifts the default
  // from 25 to 30.
  l.SetDefaultMinColWidth(30);
  EXPECT_EQ(l.GetLargeurColonneAffichee(0), 30);
  EXPECT_EQ(l.GetLargeurColonneAffichee(1), 40);
  EXPECT_EQ(l.GetLargeurColonneAffichee(2), 30);
  EXPECT_EQ(l.DefaultColWidth(), 30);
  // The widths already raised stay at 30: their former values are not kept anywhere to return to.
  l.SetDefaultMinColWidth(10);
  EXPECT_EQ(l.GetLargeurColonneAffichee(0), 30);
  EXPECT_EQ(l.DefaultColWidth(), 30);
  EXPECT_EQ(l.HauteurStyleLignes(), 18);
  l.SetStyleHauteurLignes(1);
  EXPECT_EQ(l.HauteurStyleLignes(), 22);
  l.SetStyleHauteurLignes(7);
  EXPECT_EQ(l.HauteurStyleLignes(), 26);
  EXPECT_EQ(l.HauteurCarreStandard(), 22);
}

// A new row-height style gives its height to the rows stored at the former
// default; the title row and a row of its own height keep theirs.
TEST(LignesColonnesListe, ARowHeightStyleChangesTheStoredDefaultHeights) {
  GrilleLignesColonnes g;
  TKerbelListe& l = *g.Liste;
  l.SetStyleHauteurLignes(0);
  const int32_t titre = l.GetHauteurLigne(0);
  const int32_t normale = l.DefaultRowHeight();
  // Set before the style changes, so that row 7 no longer counts as a row at the default height.
  l.SetHauteurLigne(7, 40);
  ASSERT_EQ(l.GetHauteurLigne(3), normale);
  // The default goes to 26. Rows 3 and 12 were stored at the old default and follow; row 7 keeps
  // its 40 and row 0 its title height.
  l.SetStyleHauteurLignes(2);
  EXPECT_EQ(l.DefaultRowHeight(), 26);
  EXPECT_EQ(l.GetHauteurLigne(3), 26);
  EXPECT_EQ(l.GetHauteurLigne(12), 26);
  EXPECT_EQ(l.GetHauteurLigne(7), 40);
  EXPECT_EQ(l.GetHauteurLigne(0), titre);
}

TEST(LignesColonnesListe, ManyHeightsAtOnceAsOneByOneWithOneNotice) {
  using H = TKerbelListe::TLigneHorsDefaut;
  struct Cas {
    const char* Nom;
    std::vector<H> Hauteurs;
    // Whether the single call is expected to tell the panel that heights changed.
    bool Notice;
  };
  // Rows 3 and 7 start at 30 and 40 (default 18 elsewhere).
  const std::vector<Cas> cas = {
      {"moves", {{3, 18}, {7, 18}, {12, 30}, {15, 40}}, true},
      {"a row twice keeps the last", {{5, 25}, {5, 18}, {9, 50}, {9, 26}}, true},
      {"reset then set again: two changes", {{3, 18}, {3, 30}}, true},
      {"unchanged", {{3, 30}, {7, 40}, {4, 18}}, false},
      {"nothing", {}, false},
  };
  for (const Cas& c : cas) {
    // Two equal grids: one gets the heights through separate calls and serves as the reference,
    // the other gets them in one call.
    GrilleLignesColonnes un, lot;
    for (TKerbelListe* l : {un.Liste, lot.Liste}) {
      l->SetDefaultRowHeight(18);
      l->SetHauteurLigne(3, 30);
      l->SetHauteurLigne(7, 40);
      // Asking once builds the list of rows with other heights. The calls below then have to
      // maintain it, which is what the comparison checks.
      l->LignesHorsDefaut();  // kept up to date from here
    }
    lot.Panneau.Journal.clear();
    for (const H& h : c.Hauteurs) un.Liste->SetHauteurLigne(h.Ligne, h.Hauteur);
    lot.Liste->SetHauteursLignes(c.Hauteurs);
    for (int32_t r = 0; r < un.Liste->RowCount(); ++r)
      EXPECT_EQ(lot.Liste->GetHauteurLigneStockee(r), un.Liste->GetHauteurLigneStockee(r)) << c.Nom << " row " << r;
    // Turns the entries into pairs, which can be compared and printed directly.
    const auto lignes = [](const std::vector<H>& AListe) {
      std::vector<std::pair<int32_t, int32_t>> v;
      for (const H& h : AListe) v.emplace_back(h.Ligne, h.Hauteur);
      return v;
    };
    // The list kept along is the one the stored heights give.
    std::vector<std::pair<int32_t, int32_t>> attendues;
    // Walks the rows upwards, so the grid's list must be in ascending row order as well as
    // complete.
    for (int32_t r = 0; r < un.Liste->RowCount(); ++r)
      if (un.Liste->GetHauteurLigneStockee(r) != 18) attendues.emplace_back(r, un.Liste->GetHauteurLigneStockee(r));
    EXPECT_EQ(lignes(lot.Liste->LignesHorsDefaut()), attendues) << c.Nom;
    // One notice for a whole batch, or none if no step changed a height. Row 3 set to 18 and back
    // to 30 ends where it began, yet still counts as a change.
    EXPECT_EQ(lot.Panneau.Entrees("HauteursLignesChangees").size(), c.Notice ? 1u : 0u) << c.Nom;
  }

  // A row outside: the rows before it are set and noticed, the raise follows.
  GrilleLignesColonnes g;
  TKerbelListe& l = *g.Liste;
  l.SetDefaultRowHeight(18);
  g.Panneau.Journal.clear();
  // The faulty entry stands in the middle: row 2 before it is stored, row 4 after it is not
  // reached and keeps 18.
  const std::vector<H> dehors = {{2, 33}, {l.RowCount(), 20}, {4, 44}};
  AttendreErreurIndice([&] { l.SetHauteursLignes(dehors); }, "row = count");
  EXPECT_EQ(l.GetHauteurLigneStockee(2), 33);
  EXPECT_EQ(l.GetHauteurLigneStockee(4), 18);
  EXPECT_EQ(g.Panneau.Entrees("HauteursLignesChangees").size(), 1u);
  AttendreErreurIndice([&] { l.SetHauteursLignes(std::vector<H>{{-1, 20}}); }, "row -1");
}

TEST(LignesColonnesListe, HeightsAskedTogetherAnswerAsOneByOne) {
  // Many rows asked among many of other heights, and a few among a few.
  GrilleLignesColonnes g;
  TKerbelListe& l = *g.Liste;
  l.SetNombreLignesDonnees(400, false);
  l.SetDefaultRowHeight(18);
  // Every seventh row from 1 gets its own height: row 1 gets 21, row 8 gets 28 and row 15 gets 22.
  for (int32_t r = 1; r < l.RowCount(); r += 7) l.SetHauteurLigne(r, 20 + r % 13);
  // Row 50 belongs to that series (1 + 7 * 7), so this replaces its height with 0, which hides it.
  l.SetHauteurLigne(50, 0);
  l.LignesHorsDefaut();
  // Starts with the edges: an index before the rows, the title row, the first index past the end
  // and the last row. The others follow in descending order, so the call cannot count on sorted
  // input.
  std::vector<int32_t> lignes = {-1, 0, l.RowCount(), l.RowCount() - 1};
  for (int32_t r = 399; r >= 1; r -= 3) lignes.push_back(r);
  // Row 50 is not a multiple of 3, so the loop above does not produce it; the hidden row has to be
  // added by hand.
  lignes.push_back(50);
  // Asks first for the whole list, then for its first five entries only, to cover both a large and
  // a small request.
  for (const size_t n : {lignes.size(), size_t{5}}) {
    std::vector<int32_t> hauteurs(n);
    l.HauteursLignes(std::span<const int32_t>(lignes.data(), n), hauteurs);
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(hauteurs[i], l.GetHauteurLigne(lignes[i])) << "row " << lignes[i];
  }
}

TEST(LignesColonnesListe, DataRowsDefaultWidthsAndTheCheckColumn) {
  GrilleLignesColonnes g;
  TKerbelListe& l = *g.Liste;
  l.SetFixedRows(2);
  // 30 data rows and 2 fixed ones make 32. Data row 1 is grid row 2, so data row 12 is grid row
  // 13.
  l.DefinirNombreLignes(30, 0, 12);
  EXPECT_EQ(l.RowCount(), 32);
  EXPECT_EQ(l.TopRow(), 13);  // data row 12 at the top
  l.SetLignesSelectionnees({2});
  g.Panneau.Journal.clear();
  l.DefinirNombreLignes(30, 1, 0);  // mode 1 leaves the view
  EXPECT_EQ(l.TopRow(), 13);
  // The selected data row 2 is grid row 3 under two fixed rows, and it becomes the top row.
  l.DefinirNombreLignes(30, 2, 0);  // mode 2 shows the selection
  EXPECT_EQ(l.TopRow(), 3);

  // Gives all three columns a width of 25 first, so that the return to the descriptors' own
  // defaults has something to undo.
  for (int32_t i = 0; i < 3; ++i) l.SetLargeurColonneAffichee(i, 25);
  g.Panneau.Journal.clear();
  l.LargeursParDefaut();
  for (int32_t i = 0; i < 3; ++i)
    EXPECT_EQ(l.GetLargeurColonneAffichee(i), l.GetInfoColonneAffichee(i)->GetLargeurDefaultAuDPI());
  EXPECT_EQ(g.Panneau.Entrees("Invalidate").size(), 1u);  // one bracket, one repaint

  EXPECT_EQ(l.LargeurColonneCoche(), 0);
  l.SetAvecColonneCoche(true);
  // The width includes the grid line to the right of the column.
  EXPECT_EQ(l.LargeurColonneCoche(), l.GetLargeurColonneAffichee(0) + l.ListLineWidth());
  // A fixed column cannot scroll away, so the fixed part has to go before the view can leave
  // column 0.
  l.SetFixedCols(0);
  l.SetLeftCol(1);  // the check column scrolled away
  EXPECT_EQ(l.LargeurColonneCoche(), 0);
}

TEST(LignesColonnesListe, TitleRowsTakeTheTitleHeightsAndFilteredRowsNone) {
  GrilleLignesColonnes g;
  TKerbelListe& l = *g.Liste;
  // The creation row is the last fixed row, so two fixed rows are needed to keep a title row above
  // it.
  l.SetZiZOptions(TZiZOptions{AvecMultiSelec, AvecCreation});
  l.SetFixedRows(2);
  // Row 0 the title row, row 1 the creation row.
  EXPECT_EQ(l.GetHauteurLigne(0), l.HauteurTitre());
  EXPECT_EQ(l.GetHauteurLigne(1), l.DefaultRowHeight());
  // The panel can switch the automatic title heights off; row 0 then gets the ordinary default.
  g.Panneau.SansAutoHauteursTitre = true;
  EXPECT_EQ(l.GetHauteurLigne(0), l.DefaultRowHeight());
  g.Panneau.SansAutoHauteursTitre = false;
  // A title row with a height of its own stops the automatic heights.
  l.SetHauteurLigne(0, 40);
  EXPECT_FALSE(l.CalculAutoHauteursTitre());
  EXPECT_EQ(l.GetHauteurLigne(0), 40);

  // The filter alone hides nothing: the row's height becomes 0 only while the search is displayed.
  g.Panneau.LignesFiltrees = {5};
  EXPECT_EQ(l.GetHauteurLigne(5), l.DefaultRowHeight());  // the search is closed
  g.Panneau.RechercheAffichee = true;
  EXPECT_EQ(l.GetHauteurLigne(5), 0);
  EXPECT_EQ(l.GetHauteurLigne(6), l.DefaultRowHeight());
}

TEST(LignesColonnesListe, SwitchingToCellSelectionEmptiesTheRowSelection) {
  GrilleLignesColonnes g;
  TKerbelListe& l = *g.Liste;
  l.SetLignesSelectionnees({2, 3});
  g.Modele.clear();
  // The two kinds of selection exclude each other: entering cell selection empties the rows, and
  // the model hears it in a single call.
  l.SetOptions(l.Options() + TListOptions{goCellSelect});
  EXPECT_EQ(l.NombreLignesSelectionnees(), 0);
  EXPECT_EQ(g.Modele, (JournalLignes{"AffecterSelection(nil)"}));
  l.SelectionCellules().Ajouter(TListCoord{1, 2});
  // The same holds the other way round: leaving cell selection empties the selected cells.
  l.SetOptions(l.Options() - TListOptions{goCellSelect});
  EXPECT_TRUE(l.SelectionCellules().EstVide());
}

TEST(LignesColonnesListe, SelectionCallsTellTheFollowingModelInOrder) {
  GrilleLignesColonnes g;
  TKerbelListe& l = *g.Liste;
  // 0 and -2 are not data rows and are dropped without an exception; the current cell goes to the
  // last valid row, 8.
  l.SetLignesSelectionnees({0, 5, -2, 8});
  EXPECT_EQ(l.LignesSelection(), (std::vector<uint32_t>{5, 8}));
  EXPECT_EQ(l.Current().Y, 8);  // data row 8 under one title row
  // The model follows step by step: the old selection cleared, each row added, then the complete
  // result.
  EXPECT_EQ(g.Modele, (JournalLignes{"AffecterSelection(nil)", "AjouterSelection 5", "AjouterSelection 8",
                                     "AffecterSelection 5 8"}));

  // Given out of order but kept sorted. Ranks count from 1, so rank 1 is row 3 and rank 3 is row
  // 12; ranks outside 1 to 3 give 0, which is no data row.
  l.SetLignesSelectionnees({7, 3, 12});
  struct Cas {
    int32_t Rang;
    uint32_t Ligne;
  };
  for (const Cas& c : {Cas{1, 3}, Cas{2, 7}, Cas{3, 12}, Cas{0, 0}, Cas{4, 0}, Cas{-1, 0}})
    EXPECT_EQ(l.LigneSelectionnee(c.Rang), c.Ligne) << c.Rang;
  EXPECT_TRUE(l.EstLigneSelectionnee(7));
  EXPECT_FALSE(l.EstLigneSelectionnee(8));

  // A row the panel refuses: not selected, the current cell stays.
  g.Panneau.SurRequete = [](const TListCoord& ACellule) { return ACellule.Y != 10; };
  const TListCoord avant = l.Current();
  g.Modele.clear();
  EXPECT_FALSE(l.SelectionnerLigne(10));
  EXPECT_EQ(l.Current(), avant);
  // A selected row again: not added, but the current cell goes to it.
  EXPECT_FALSE(l.SelectionnerLigne(3));
  EXPECT_EQ(l.Current().Y, 3);
  EXPECT_FALSE(l.SelectionnerLigne(21));  // beyond the rows
  EXPECT_TRUE(l.DeselectionnerLigne(7));
  // The second removal finds nothing and says so. The log has one entry, so neither the refused
  // and repeated selections nor this call reached the model.
  EXPECT_FALSE(l.DeselectionnerLigne(7));
  EXPECT_EQ(g.Modele, (JournalLignes{"RetirerSelection 7"}));

  g.Modele.clear();
  g.Panneau.Journal.clear();
  l.SelectionnerTout();
  EXPECT_EQ(l.NombreLignesSelectionnees(), 19);  // every data row but the refused one
  EXPECT_FALSE(l.EstLigneSelectionnee(10));
  // The whole selection goes to the model in one call instead of 19 separate ones.
  ASSERT_EQ(g.Modele.size(), 1u);
  EXPECT_EQ(g.Modele[0].rfind("AffecterSelection 1 2 3", 0), 0u);
  EXPECT_EQ(g.Panneau.Entrees("ActualiserAffichageSelection").size(), 1u);

  l.SetZiZOptions(TZiZOptions{SansSelection});
  l.SelectionnerTout();  // nothing without multiple selection
  EXPECT_EQ(l.NombreLignesSelectionnees(), 19);
  // Emptying still works when selecting is excluded. The current cell goes to the last fixed row,
  // so it rests on no data row.
  l.AnnulerSelection();
  EXPECT_EQ(l.NombreLignesSelectionnees(), 0);
  EXPECT_EQ(l.Current().Y, l.FixedRows() - 1);
}

TEST(LignesColonnesListe, TheSelectionIsScrolledIntoViewOnlyWhenNoneOfItShows) {
  GrilleLignesColonnes g;
  TKerbelListe& l = *g.Liste;
  // Row 2 is in view and row 18 is not: one visible selected row is enough to leave the view
  // alone.
  l.SetLignesSelectionnees({2, 18});
  g.Panneau.Journal.clear();
  l.MontrerSelection();  // row 2 shows
  EXPECT_TRUE(g.Panneau.Entrees("PreTopLeftChanged").empty());
  l.SetLignesSelectionnees({18});
  l.MontrerSelection();
  EXPECT_EQ(g.Panneau.Entrees("PreTopLeftChanged").size(), 1u);
  // The view moved down but not past the selected row, so the row lies at or below the top.
  EXPECT_GT(l.TopRow(), 1);
  EXPECT_LE(l.TopRow(), 18);
}

TEST(LignesColonnesListe, RemovingAColumnRenumbersTheOthersAndLeavesItsGroups) {
  GrilleLignesColonnes g;
  TKerbelListe& l = *g.Liste;
  // Three different widths, so that a width left behind at an old position would show.
  l.SetLargeurColonneNumero(1, 40);
  l.SetLargeurColonneNumero(2, 50);
  l.SetLargeurColonneNumero(3, 70);
  // Both columns join the same group, number 1; removing A must leave the group in place with B
  // alone.
  l.AjouterGroupeColonnes(u"A", 1, 0, u"Groupe");
  l.AjouterGroupeColonnes(u"B", 1, 0, u"Groupe");
  // No column has the number 9: the call answers false and changes nothing.
  EXPECT_FALSE(l.SupprimerColonne(9));
  ASSERT_TRUE(l.SupprimerColonne(1));
  g.VerifierInvariants();
  EXPECT_EQ(GrilleLignesColonnes::Noms(l.ColonnesOrdreCreation()), (std::vector<String>{u"B", u"C"}));
  // Numbers are not permanent: B goes from 2 to 1 and C from 3 to 2. A number kept from before a
  // removal may mean another column.
  EXPECT_EQ(g.Colonne(u"B")->Numero, 1);
  EXPECT_EQ(g.Colonne(u"C")->Numero, 2);
  TGroupeColonne groupe;
  ASSERT_TRUE(l.GroupeParIdEtRang(1, groupe, 0));
  EXPECT_FALSE(groupe.NomsColonnes.Contient(u"A"));
  EXPECT_TRUE(groupe.NomsColonnes.Contient(u"B"));
  // Each remaining column keeps its own width where it now shows.
  EXPECT_EQ(l.GetLargeurColonneAffichee(0), 50);
  EXPECT_EQ(l.GetLargeurColonneAffichee(1), 70);

  // The groups go together with the columns.
  l.ViderColonnes();
  EXPECT_EQ(l.NombreColonnes(), 0);
  EXPECT_EQ(l.ColCount(), 0);
  EXPECT_FALSE(l.AvecGroupesColonnes());
}

TEST(LignesColonnesListe, OrderVisibilityAndMovesKeepTheTablesConsistent) {
  GrilleLignesColonnes g({u"A", u"B", u"C", u"D"});
  TKerbelListe& l = *g.Liste;
  // Both helpers read the tables again on each call, so they show the state after the latest
  // operation.
  const auto ordre = [&] { return GrilleLignesColonnes::Noms(l.ColonnesOrdonnees()); };
  const auto affichees = [&] { return GrilleLignesColonnes::Noms(l.ColonnesAffichees()); };

  l.RestaurerOrdreColonnes({3, 1}, {true});  // lengths differ: nothing
  EXPECT_EQ(ordre(), (std::vector<String>{u"A", u"B", u"C", u"D"}));
  // The list holds column numbers: 3 is C and 1 is A. Columns not named leave the user's order,
  // and the second list decides which ones show, here C alone.
  l.RestaurerOrdreColonnes({3, 1}, {true, false});
  EXPECT_EQ(ordre(), (std::vector<String>{u"C", u"A"}));
  EXPECT_EQ(affichees(), (std::vector<String>{u"C"}));
  EXPECT_EQ(l.ColCount(), 1);
  // A damaged layout naming a column twice, or no column, places each column once.
  l.RestaurerOrdreColonnes({3, 9, 1, 3, -2}, {true, true, false, true, true});
  EXPECT_EQ(ordre(), (std::vector<String>{u"C", u"A"}));
  EXPECT_EQ(affichees(), (std::vector<String>{u"C"}));
  g.VerifierInvariants();
  l.RestaurerOrdreColonnes({1, 2, 3, 4}, {true, true, true, true});

  g.Panneau.Journal.clear();
  l.SetColonneVisible(u"B", false);
  EXPECT_EQ(affichees(), (std::vector<String>{u"A", u"C", u"D"}));
  EXPECT_EQ(g.Panneau.Entrees("ReplacerCurseursTri").size(), 1u);
  // Nothing changes for the column, but the sort cursors are still placed a second time.
  l.SetColonneVisible(u"B", false);  // unchanged, the cursors placed again
  EXPECT_EQ(g.Panneau.Entrees("ReplacerCurseursTri").size(), 2u);
  l.SetColonneVisible(u"B", true);  // back at its place in the user's order
  EXPECT_EQ(affichees(), (std::vector<String>{u"A", u"B", u"C", u"D"}));
  // The flag overrides the request: the column stays displayed after being told to hide.
  g.Colonne(u"C")->ToujoursVisible = true;
  l.SetColonneVisibleNumero(3, false);
  EXPECT_TRUE(l.ColonneAffichee(u"C"));
  l.SetColonneVisibleNumero(4, false);
  // The opposite flag: a hidden column that is not permitted cannot be shown again.
  g.Colonne(u"D")->Autorisee = false;
  l.SetColonneVisibleNumero(4, true);
  EXPECT_FALSE(l.ColonneAffichee(u"D"));
  g.VerifierInvariants();

  // The target position counts from 1. D is hidden but keeps its place at the end of the user's
  // order.
  l.DeplacerColonne(u"C", 1);
  EXPECT_EQ(ordre(), (std::vector<String>{u"C", u"A", u"B", u"D"}));
  EXPECT_EQ(affichees(), (std::vector<String>{u"C", u"A", u"B"}));
  // The first argument is the creation number, so 1 means A although A now stands second.
  l.DeplacerColonneNumero(1, 99);  // past the end: last
  EXPECT_EQ(ordre(), (std::vector<String>{u"C", u"B", u"D", u"A"}));
  g.VerifierInvariants();

  g.Panneau.Journal.clear();
  // Here both arguments are displayed positions counted from 0: A goes from 2 to 0. The user's
  // order follows, with the hidden D still in it.
  l.ColonneDeplacee(2, 0);  // A dragged before C
  EXPECT_EQ(affichees(), (std::vector<String>{u"A", u"C", u"B"}));
  EXPECT_EQ(ordre(), (std::vector<String>{u"A", u"C", u"B", u"D"}));
  EXPECT_EQ(g.Panneau.Entrees("ColonneDeplacee"), (JournalLignes{"ColonneDeplacee 2 0"}));
  // For a row the test expects no more than the message to the panel, with the numbers unchanged.
  l.LigneDeplacee(3, 5);
  EXPECT_EQ(g.Panneau.Entrees("LigneDeplacee"), (JournalLignes{"LigneDeplacee 3 5"}));
  g.VerifierInvariants();

  // Step 1 now goes to column 4. Nothing is exchanged, so 4 stands at steps 1 and 4 and column 1
  // at none.
  l.SetOrdreEditionCreation(4, 1);
  l.SetOrdreEditionCreation(1, 9);  // no such step
  EXPECT_EQ(l.OrdreEditionCreation(), (std::vector<int32_t>{4, 2, 3, 4}));
}

TEST(LignesColonnesListe, LookUpsAnswerByNameNumberAndPosition) {
  GrilleLignesColonnes g({u"A", u"B", u"C"});
  TKerbelListe& l = *g.Liste;
  l.DeplacerColonne(u"C", 1);        // order C, A, B
  l.SetColonneVisible(u"A", false);  // shown C, B
  // The look-ups count differently. GetInfoColonne takes a creation number from 1,
  // GetInfoColonneAffichee and GetInfoColonneOrdonnee an index from 0, InfoColonneAfficheeRang a
  // rank from 1. Outside the range the first two give null.
  EXPECT_EQ(l.GetInfoColonne(1), g.Colonne(u"A"));
  EXPECT_EQ(l.GetInfoColonne(4), nullptr);
  EXPECT_EQ(l.GetInfoColonneAffichee(1), g.Colonne(u"B"));
  EXPECT_EQ(l.GetInfoColonneAffichee(2), nullptr);
  EXPECT_EQ(l.InfoColonneAfficheeRang(1), g.Colonne(u"C"));
  EXPECT_EQ(l.GetInfoColonneOrdonnee(1), g.Colonne(u"A"));
  // A is hidden, so a search among the displayed columns misses it while the general one finds it.
  EXPECT_EQ(l.InfoColonneAfficheeParNom(u"A"), nullptr);
  EXPECT_EQ(l.InfoColonneParNom(u"A"), g.Colonne(u"A"));
  struct Cas {
    const char* Nom;
    int32_t Obtenu;
    int32_t Attendu;
  };
  // The ranks here count from 1, with order C, A, B: A has rank 2. For the display rank, 0 means
  // hidden and -1 that the column does not exist, so the two must not be treated alike.
  for (const Cas& c :
       {Cas{"IndiceColonne A", l.IndiceColonne(u"A"), 2}, Cas{"IndiceColonne Z", l.IndiceColonne(u"Z"), -1},
        Cas{"NumeroColonne C", l.NumeroColonne(u"C"), 3}, Cas{"NumeroColonne Z", l.NumeroColonne(u"Z"), -1},
        Cas{"NumeroColonneAffichee 2", l.NumeroColonneAffichee(2), 2},
        Cas{"NumeroColonneAffichee 3", l.NumeroColonneAffichee(3), -1},
        Cas{"NumeroColonneOrdonnee 1", l.NumeroColonneOrdonnee(1), 3},
        Cas{"RangAffichageColonne B", l.RangAffichageColonne(2), 2},
        Cas{"RangAffichageColonne A hidden", l.RangAffichageColonne(1), 0},
        Cas{"RangAffichageColonne none", l.RangAffichageColonne(7), -1}, Cas{"RangColonne A", l.RangColonne(1), 2},
        Cas{"RangColonne none", l.RangColonne(0), -1}})
    EXPECT_EQ(c.Obtenu, c.Attendu) << c.Nom;
  EXPECT_EQ(l.GetNomColonne(2), u"B");
  EXPECT_EQ(l.GetNomColonne(5), u"");
  EXPECT_EQ(l.GetNomColonneAffichee(1), u"C");
  EXPECT_TRUE(l.ColonneAfficheeNumero(3));
  EXPECT_FALSE(l.ColonneAfficheeNumero(1));

  // Widths by identity; a hidden column keeps its width for later.
  l.SetLargeurColonne(u"A", 90);
  EXPECT_EQ(l.GetLargeurColonne(u"A"), 90);
  l.SetLargeurColonne(u"B", 33);
  EXPECT_EQ(l.GetLargeurColonneAffichee(1), 33);
  // Unknown columns get different fallbacks: by name, the width of the first displayed column; by
  // number, the default width.
  EXPECT_EQ(l.GetLargeurColonne(u"Z"), l.GetLargeurColonneAffichee(0));
  EXPECT_EQ(l.GetLargeurColonneNumero(9), l.DefaultColWidth());
}

TEST(LignesColonnesListe, SpreadsheetNamesGoOnWithTwoLetters) {
  GrilleLignesColonnes g;
  struct Cas {
    int32_t Colonne;
    const char16_t* Nom;
  };
  // Indices count from 0. The 26 single letters cover 0 to 25 and the 676 pairs 26 to 701, so 702
  // is the first with three letters. A negative index gives an empty name.
  for (const Cas& c : {Cas{0, u"A"}, Cas{25, u"Z"}, Cas{26, u"AA"}, Cas{51, u"AZ"}, Cas{52, u"BA"}, Cas{701, u"ZZ"},
                       Cas{702, u"AAA"}, Cas{-1, u""}})
    EXPECT_EQ(TKerbelListe::NomColonneTableur(c.Colonne), c.Nom) << c.Colonne;
  // Column index 1 is B, and the first row below the fixed ones is row 1 of the sheet.
  EXPECT_EQ(g.Liste->NomCellule(1, g.Liste->FixedRows()), u"B1");
  EXPECT_EQ(g.Liste->NomLigneTableur(12), u"12");
}

TEST(LignesColonnesListe, MajorityCellKindAndTheStepAfterAnEdit) {
  const auto cellule = [](TypeDrawCell AGenre, const char16_t* ATexte) {
    TypeInfosCell c;
    c.FDrawCell = AGenre;
    c.FTexte = ATexte;
    return c;
  };
  // With no cell to count the answer is the default kind.
  EXPECT_EQ(TKerbelListe::TypeCelluleMajoritaire({}), dwDefault);
  // Empty texts and unfilled cells are not counted.
  EXPECT_EQ(TKerbelListe::TypeCelluleMajoritaire(
                {cellule(dwTexte, u""), cellule(dwTexte, u""), cellule(dwDefault, u"x"), cellule(dwDate, u"1")}),
            dwDate);
  // A tie gives the lowest kind.
  EXPECT_EQ(TKerbelListe::TypeCelluleMajoritaire({cellule(dwDate, u"1"), cellule(dwNombre, u"2")}), dwNombre);

  GrilleLignesColonnes g;
  TKerbelListe& l = *g.Liste;
  struct Cas {
    TypeToucheDeValidation Touche;
    // The step to the next cell as columns, then rows, after an ordinary edit.
    TListCoord Normal;
    // The same while ActionSouris is 4. Only Return and Tab move then, both one column to the
    // right; every other key stays in place.
    TListCoord Creation;
  };
  const Cas cas[] = {
      {tvAucune, {0, 0}, {0, 0}},          {tvRetour, {0, 1}, {1, 0}},
      {tvTabulationAvant, {1, 0}, {1, 0}}, {tvTabulationArriere, {-1, 0}, {0, 0}},
      {tvFlecheHaut, {0, -1}, {0, 0}},     {tvFlecheBas, {0, 1}, {0, 0}},
      {tvDebut, {-1, 0}, {0, 0}},          {tvFin, {1, 0}, {0, 0}},
      {tvPageHaut, {0, -1}, {0, 0}},       {tvPageBas, {0, 1}, {0, 0}},
      {tvFlecheGauche, {-1, 0}, {0, 0}},   {tvFlecheDroite, {1, 0}, {0, 0}},
  };
  for (const Cas& c : cas) {
    // The same key is tried in both states, so the state alone explains the different step.
    l.SetActionSouris(0);
    EXPECT_EQ(l.OffsetSuivantParDefaut(c.Touche), c.Normal) << int(c.Touche);
    l.SetActionSouris(4);
    EXPECT_EQ(l.OffsetSuivantParDefaut(c.Touche), c.Creation) << int(c.Touche);
  }
}

TEST(LignesColonnesListe, TheUpdateBracketRunsItsActionsOnceInOrder) {
  GrilleLignesColonnes g;
  TKerbelListe& l = *g.Liste;
  l.DebutMiseAJour();
  // A second opening adds no level: the single FinMiseAJour below closes the bracket.
  l.DebutMiseAJour();     // does not nest
  l.AppliquerColonnes();  // inside a bracket: the groups are noted
  l.SetLargeurColonneAffichee(1, 90);
  l.SetHauteurLigne(3, 30);
  // The descriptor keeps the 60 pixels it was created with until the bracket closes.
  EXPECT_EQ(g.Colonne(u"B")->Largeur, 60);  // only noted
  // Each kind of change sets its own bit, so several changes of one kind would still leave a
  // single action to run.
  EXPECT_EQ(l.ChangementsDifferes(),
            TKerbelListe::kChangementLargeurs | TKerbelListe::kChangementHauteurs | TKerbelListe::kChangementGroupes);
  EXPECT_EQ(g.Panneau.Journal, JournalLignes{});
  l.FinMiseAJour();
  EXPECT_EQ(g.Colonne(u"B")->Largeur, 90);
  // The order is fixed and not that of the calls: the groups were asked for first but are rebuilt
  // after the widths and the heights. The repaint comes last, when all sizes are final.
  EXPECT_EQ(g.Panneau.Journal, (JournalLignes{"ActualiserBarreHorizontale", "SurTailleColonneChangee 2",
                                              "ActualiserBarreHorizontale", "LargeursColonnesChangees",
                                              "HauteursLignesChangees", "ReconstruireGroupesColonnes", "Invalidate"}));
  EXPECT_FALSE(l.MiseAJourEnCours());

  g.Panneau.Journal.clear();
  // Without an open bracket there is no repaint and no notice, so an extra closing call does no
  // harm.
  l.FinMiseAJour();  // alone: only clears
  EXPECT_EQ(g.Panneau.Journal, JournalLignes{});
  EXPECT_EQ(l.ChangementsDifferes(), 0);

  // Outside a bracket a width reaches its descriptor at once.
  l.SetLargeurColonneAffichee(0, 77);
  EXPECT_EQ(g.Colonne(u"A")->Largeur, 77);
  // The panel gets the column's number, 1 for A, not the index 0 given to the setter.
  EXPECT_EQ(g.Panneau.Entrees("SurTailleColonneChangee"), (JournalLignes{"SurTailleColonneChangee 1"}));
}

TEST(LignesColonnesListe, TheTypeAheadEndsWithItsTextAndState) {
  GrilleLignesColonnes g;
  TKerbelListe& l = *g.Liste;
  l.NoterSaisieRapide(u"dup", 1);
  g.Panneau.Journal.clear();
  l.ReinitialiserSaisieRapide();
  EXPECT_EQ(l.TexteRechercheClavier(), u"");
  EXPECT_EQ(l.EtatSaisieRapide(), 0);
  // The typed text was on display, so removing it needs one repaint.
  EXPECT_EQ(g.Panneau.Entrees("Invalidate").size(), 1u);
  // An empty text with a state still set: the state must be cleared even though there is nothing
  // to repaint.
  l.NoterSaisieRapide(u"", 1);
  g.Panneau.Journal.clear();
  l.ReinitialiserSaisieRapide();  // nothing typed: no repaint
  EXPECT_TRUE(g.Panneau.Entrees("Invalidate").empty());
  EXPECT_EQ(l.EtatSaisieRapide(), 0);
}

}  // namespace
}  // namespace orv
