// Look-ups in the last paint's matrix, and the column layout the grid
// saves and the user's column choice it applies.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/InterfaceurListeEssai.h"
#include "lists/essais/PanneauListeEssai.h"
#include "lists/essais/PersistanceColonnesEssai.h"
#include "lists/grid/KerbelListe.h"
#include "platform/vcl/Forms.h"

namespace orv {
namespace {

using JournalDisposition = std::vector<std::string>;

// A grid in a form with the named text columns of 60 pixels, 20 data rows
// under one title row, the first column fixed.
struct GrilleDisposition {
  // The form is made in the initialiser list because the grid is created under it in the body.
  // Columns take their numbers in the order of ANoms, starting at 1, so for A, B, C the number 3
  // means C wherever a test refers to a column by number.
  explicit GrilleDisposition(std::vector<const char16_t*> ANoms) : Forme(std::make_unique<TForm>(nullptr)) {
    Liste = CreerListe<TKerbelListe>(Forme.get(), &Panneau);
    Liste->SetBounds(0, 0, 600, 200);
    for (const char16_t* nom : ANoms) Liste->AjouterColonne(CreerColonne<TInfoColonneTexteEssai>(nom, 60));
    Liste->SetNombreLignesDonnees(20, false);
    Liste->SetFixedCols(1);
  }
  // Terminer runs in the destructor body, while the form and the panel are still alive; the
  // members are destroyed only afterwards.
  ~GrilleDisposition() { Liste->Terminer(); }
  TAbstractInfoColonne* Colonne(StringView ANom) const { return Liste->ColonnesOrdreCreation().ColonneParNom(ANom); }
  // A matrix of 4 lines of 4 cells laid out by hand: line l spans
  // 20 l..20 (l + 1), cell c 50 c..50 (c + 1), so that neighbours share
  // their borders; every cell drawn.
  void Matrice() {
    // Taken by reference, so the hand-made layout lands in the grid's own paint data, which the
    // look-ups read.
    TypeStructPaint& s = Liste->StructPaint();
    s.FCadranMatrice.Reinitialiser();
    // Column 0 and row 0 are the fixed ones, 1 to 3 the scrolled ones. No limits are given for a
    // fixed right part, and the cRight look-up relies on that.
    s.FCadranMatrice.SetLimites(cmLeftFixed, 0, 0);
    s.FCadranMatrice.SetLimites(cmHorzNormal, 1, 3);
    s.FCadranMatrice.SetLimites(cmTopFixed, 0, 0);
    s.FCadranMatrice.SetLimites(cmVertNormal, 1, 3);
    // Matrix line and grid row carry the same number here, so a row needs no conversion in the
    // expected values.
    s.FListYToRow = {0, 1, 2, 3};
    s.Dimensionner(4, 4);
    for (int32_t l = 0; l < 4; ++l)
      for (int32_t c = 0; c < 4; ++c) {
        TMetaInfosCell& m = *s.Cellule(l, c);
        m.AssignPosCellRect(c, l, Rect(50 * c, 20 * l, 50 * (c + 1), 20 * (l + 1)));
        m.FInitialized = true;
      }
  }
  // Declared before Forme so that it is destroyed after it: the grid holds the panel's address.
  TPanneauListeEssai Panneau;
  std::unique_ptr<TForm> Forme;
  TKerbelListe* Liste = nullptr;
};

TEST(DispositionColonnes, MatrixLookUpsGiveBordersToTheUpperRowAndTheLeftCell) {
  GrilleDisposition g({u"A", u"B", u"C", u"D"});
  TKerbelListe& l = *g.Liste;
  g.Matrice();
  TypeStructPaint& s = l.StructPaint();
  struct Cas {
    TListCoord Coord;
    int32_t Etat;
  };
  // Coordinates are column then row. 0 means the column is outside the matrix, 1 that the column
  // is found but the row is not, 2 that the cell is there and drawn.
  for (const Cas& c : {Cas{{1, 1}, 2}, Cas{{-1, 1}, 0}, Cas{{4, 1}, 0}, Cas{{1, 4}, 1}, Cas{{1, -1}, 1}})
    EXPECT_EQ(l.EtatCoordonnee(c.Coord), c.Etat) << c.Coord.X << "," << c.Coord.Y;
  TMetaInfosCell* m = nullptr;
  s.Cellule(2, 2)->FInitialized = false;
  // A cell inside the matrix but not drawn gives 3, and the pointer is still filled in.
  EXPECT_EQ(l.GetMetaInfosCell(TListCoord{2, 2}, m), 3);
  EXPECT_EQ(m, s.Cellule(2, 2));
  s.Cellule(2, 2)->FInitialized = true;

  EXPECT_EQ(l.GetMetaInfosCellSousPoint(TPoint{75, 40}, cCentral), s.Cellule(1, 1));   // rows 1 and 2 share y 40
  EXPECT_EQ(l.GetMetaInfosCellSousPoint(TPoint{100, 50}, cCentral), s.Cellule(2, 1));  // cells 1 and 2 share x 100
  EXPECT_EQ(l.GetMetaInfosCellSousPoint(TPoint{10, 5}, cCentral), s.Cellule(0, 0));
  // The last line ends at y 80, so 500 meets no line.
  EXPECT_EQ(l.GetMetaInfosCellSousPoint(TPoint{10, 500}, cCentral), nullptr);
  EXPECT_EQ(l.GetMetaInfosCellSousPoint(TPoint{10, 5}, cRight), nullptr);  // no fixed right column

  // A merged cell starting at column 1 covers columns 2 and 3 of line 1.
  s.Cellule(1, 2)->FPositionCell.X = -1;
  // Cells 2 and 3 both hold -1, yet the look-up from 3 must end at cell 1: the origin is found by
  // going left past the covered cells, not by applying a single offset.
  s.Cellule(1, 3)->FPositionCell.X = -1;
  // Converting a coordinate ignores the merge; only the origin look-up follows it.
  EXPECT_EQ(l.ConvertirCoordonnee(TListCoord{3, 1}), (TListCoord{3, 1}));
  EXPECT_EQ(l.GetMetaInfosCellOrigine(TListCoord{3, 1}), s.Cellule(1, 1));
  EXPECT_EQ(l.GetMetaInfosCellOrigine(TListCoord{0, 9}), nullptr);  // below the matrix
  // Scrolled by one column: grid column 3 is matrix column 2, column 1 in no column.
  l.SetLeftCol(2);
  // Matrix column 0 stays with the fixed column, so column 1 now shows grid column 2 and column 2
  // shows grid column 3.
  EXPECT_EQ(l.ConvertirCoordonnee(TListCoord{3, 1}), (TListCoord{2, 1}));
  EXPECT_EQ(l.ConvertirCoordonnee(TListCoord{1, 1}).X, -1);
  EXPECT_EQ(l.ConvertirCoordonnee(TListCoord{0, 0}), (TListCoord{0, 0}));

  // The matrix grows, never shrinks.
  std::vector<TLigneMetaInfosCells>& matrice = s.FMatricesInfosCells;
  TKerbelListe::DimensionnerMetaInfosCells(matrice, 2, 2);
  EXPECT_EQ(matrice.size(), 4u);
  EXPECT_EQ(matrice[0].Cellules.size(), 4u);
  // Lines that already exist are widened too, not just the added one: all five must have 6 cells.
  TKerbelListe::DimensionnerMetaInfosCells(matrice, 5, 6);
  ASSERT_EQ(matrice.size(), 5u);
  for (const TLigneMetaInfosCells& ligne : matrice) EXPECT_EQ(ligne.Cellules.size(), 6u);
  // The cell is fetched again because growing the vector can move its content; an address taken
  // before the call may no longer hold.
  EXPECT_EQ(&matrice[1].Cellules[1], s.Cellule(1, 1));
}

TEST(DispositionColonnes, EditedCellsVisibleColumnsAndTheTopLeftAfterAResize) {
  GrilleDisposition g({u"A", u"B", u"C", u"D", u"E", u"F", u"G", u"H", u"I", u"J", u"K", u"L"});
  TKerbelListe& l = *g.Liste;
  l.SetAvecFusionCellules(true);
  l.MarquerEditionCellule(TListCoord{2, 3});
  EXPECT_TRUE(l.EstCelluleEnEdition(2, 3));
  EXPECT_FALSE(l.EstCelluleEnEdition(3, 3));
  EXPECT_FALSE(l.EstCelluleEnEdition(2, 4));
  l.AnnulerEtatEdition();
  EXPECT_FALSE(l.EstCelluleEnEdition(2, 3));

  TListZiZDrawInfo info;
  // The visibility checks read the limits computed here, so this has to come first.
  l.CalcDrawInfo(info);
  EXPECT_TRUE(l.EstColonneVisible(info, 0));
  EXPECT_TRUE(l.EstColonneVisible(info, 3));
  // Ten columns fill the 600 pixels, 0 to 9; column 11 would start at 660.
  EXPECT_FALSE(l.EstColonneVisible(info, 11));  // 12 columns of 60 pixels in 600

  l.SetTopRow(15);
  l.SetLeftCol(5);
  l.AjusterTopLeft(1200, 600);  // now everything fits: back to the first scrolled cell
  EXPECT_EQ(l.TopLeft(), (TListCoord{l.FixedCols(), l.FixedRows()}));
  l.SetTopRow(15);
  l.AjusterTopLeft(600, 200);  // rows 15 to 20 and room below: back, not into the title row
  // Only bounds are checked, since the exact row depends on row heights that the test does not
  // set.
  EXPECT_LT(l.TopRow(), 15);
  EXPECT_GT(l.TopRow(), l.FixedRows());
  const int32_t haut = l.TopRow();
  l.SetTopRow(5);
  l.AjusterTopLeft(600, 200);  // the last row is not in view: nothing moves
  EXPECT_EQ(l.TopRow(), 5);
  // Starting from the row the adjustment itself chose, a second call must leave it alone, so
  // repeated resizes do not make the list creep.
  l.SetTopRow(haut);
  l.AjusterTopLeft(600, 200);
  EXPECT_EQ(l.TopRow(), haut);
}

TEST(DispositionColonnes, SavingWritesWhatItsFlagsAsk) {
  GrilleDisposition g({u"A", u"B", u"C"});
  TKerbelListe& l = *g.Liste;
  JournalDisposition journal;
  Ref<TPersistanceColonnesEssai> store = Creer<TPersistanceColonnesEssai>(true, &journal);
  l.SetLargeurColonne(u"A", 61);
  l.SetLargeurColonne(u"B", 62);
  l.SetLargeurColonne(u"C", 63);
  l.SetColonneVisible(u"B", false);
  g.Colonne(u"C")->Autorisee = false;
  g.Colonne(u"A")->LargeurMM = 150;
  // Column numbers by sort level: C is sorted first and A second, hence C.Tri=1 and A.Tri=2 below.
  // B is in no level, so its stored sort is removed and no direction is written.
  g.Panneau.ColonnesTri = {3, 1};
  g.Panneau.Cumul = 2;
  g.Panneau.Niveau = 1;
  l.SetNombreNiveaux(3);
  Ref<TInterfaceurListeEssai> modele = Creer<TInterfaceurListeEssai>(true, 20, nullptr);
  // One byte per level, the lowest for level 1: 0x01 goes to C as SensTri=1, 0x02 to A as
  // SensTri=2.
  modele->SetEtatTri(0x0201);  // level 1 ascending, level 2 descending
  l.SetInterfaceurListe(Ref<IInterfaceurListe>(modele));

  // Widths only where the user sizes columns.
  l.SauverColonnes(*store, 2);
  // Without goColSizing the width flag yields no size entry, but the resolution is still written.
  EXPECT_EQ(journal, (JournalDisposition{"DPIMemorise=96"}));
  journal.clear();
  l.SetOptions(l.Options() + TListOptions{goColSizing});
  // These flags add up to 239. The 231 used further down is the same set without 8, the flag that
  // writes Disponible.
  l.SauverColonnes(*store, 1 | 2 | 4 | 8 | 32 | 64 | 128);
  EXPECT_EQ(journal, (JournalDisposition{"DPIMemorise=96",          "Colonne_A.Rang=1",
                                         "Colonne_A.TailleEnPX=61", "Colonne_A.TailleEnMM=150",
                                         "Colonne_A.Visible=1",     "Colonne_A.Disponible=1",
                                         "Colonne_A.Tri=2",         "Colonne_A.SensTri=2",
                                         "Colonne_B.Rang=2",        "Colonne_B.TailleEnPX=62",
                                         "Colonne_B.TailleEnMM=0",  "Colonne_B.Visible=0",
                                         "Colonne_B.Disponible=1",  "Colonne_B.Tri removed",
                                         "Colonne_C.Rang=3",        "Colonne_C.TailleEnPX=63",
                                         "Colonne_C.TailleEnMM=0",  "Colonne_C.Visible=1",
                                         "Colonne_C.Disponible=0",  "Colonne_C.Tri=1",
                                         "Colonne_C.SensTri=1",     "Cumul=2",
                                         "NombreNiveaux=3",         "NiveauCourant=1"}));

  // With a provider held, the ranks are the merged order, then flags 231.
  store->OrdreSauve = {u"A", u"X", u"B"};
  // The provider is set before the journal is cleared, so that only what the save writes is
  // counted.
  l.SetPersistanceColonnes(Ref<IFournisseurPersistanceColonnes>(store));
  journal.clear();
  // X has no column in the grid but keeps its place after A: A, X, B merged with A, B, C gives A,
  // X, B, C.
  l.SauverOrdreColonnes();
  // Stops the test here if the journal is too short, as begin() + 5 would then run past its end.
  ASSERT_GE(journal.size(), 5u);
  EXPECT_EQ(JournalDisposition(journal.begin(), journal.begin() + 5),
            (JournalDisposition{"Colonne_A.Rang=1", "Colonne_X.Rang=2", "Colonne_B.Rang=3", "Colonne_C.Rang=4",
                                "DPIMemorise=96"}));
  // Four ranks in all: the column save that follows must not write ranks again, or B would fall
  // back from 3 to its own 2.
  EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                          [](const std::string& AE) { return AE.find(".Rang=") != std::string::npos; }),
            4);
  EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                          [](const std::string& AE) { return AE.find("Disponible") != std::string::npos; }),
            0);
  // The journal is destroyed before g, so the grid lets go of the store that writes to it before
  // the fixture's Terminer runs.
  l.SetPersistanceColonnes(Ref<IFournisseurPersistanceColonnes>());
}

TEST(DispositionColonnes, SavedOrdersMergeWithTheColumnsThereAreNow) {
  struct Cas {
    const char* Nom;
    std::vector<String> Noms;
    std::vector<String> Sauves;
    std::vector<String> Attendu;
  };
  const Cas cas[] = {
      {"a missing name after the last one met", {u"A", u"B", u"C"}, {u"A", u"X", u"B"}, {u"A", u"X", u"B", u"C"}},
      {"a missing name first", {u"A", u"B"}, {u"Z", u"B", u"A"}, {u"Z", u"A", u"B"}},
      {"a saved name met later does not go back", {u"A", u"B", u"C"}, {u"C", u"Y", u"A"}, {u"A", u"B", u"C", u"Y"}},
      {"nothing saved", {u"A"}, {}, {u"A"}},
  };
  // The present columns keep their own order; saved names without a column are slotted in after
  // the furthest column met so far. With A, B, C and saved C, Y, A, Y follows C, and meeting A
  // later moves nothing back.
  for (const Cas& c : cas) EXPECT_EQ(TKerbelListe::FusionnerOrdreColonnes(c.Noms, c.Sauves), c.Attendu) << c.Nom;
}

TEST(DispositionColonnes, AChoiceShowsOrdersAndMakesTheColumnsItNames) {
  GrilleDisposition g({u"A", u"B", u"C"});
  TKerbelListe& l = *g.Liste;
  JournalDisposition journal;
  Ref<TPersistanceColonnesEssai> store = Creer<TPersistanceColonnesEssai>(true, &journal);
  // Keys have the same form as the entries a save writes, the column's name between the prefix and
  // the property.
  store->Valeurs[u"Colonne_N.Editable"] = 1;
  store->Valeurs[u"Colonne_N.TailleEnMM"] = 250;
  store->Fabrique = [](StringView ANom) -> std::unique_ptr<TAbstractInfoColonneBase> {
    return CreerColonne<TInfoColonneTexteEssai>(ANom, 50);
  };
  l.SetPersistanceColonnes(Ref<IFournisseurPersistanceColonnes>(store));
  Ref<TInterfaceurListeEssai> modele = Creer<TInterfaceurListeEssai>(true, 20, nullptr);
  std::vector<String> ordreRecu;
  modele->SetSurOrdreColonnes([&](const std::vector<String>& ANoms) { ordreRecu = ANoms; });
  l.SetInterfaceurListe(Ref<IInterfaceurListe>(modele));

  // Hiding every column with one fixed column still shows the first choice.
  g.Panneau.Journal.clear();
  // C is named first, so it moves from position 2 to 0 and stays shown to fill the fixed column,
  // although its flag is false. A and B are hidden without being moved.
  l.AppliquerChoixColonnes({{u"C", false}, {u"A", false}, {u"B", false}});
  EXPECT_EQ(g.Panneau.Journal.front(), "DebutMiseAJourPanneau");
  EXPECT_EQ(g.Panneau.Journal.back(), "FinMiseAJourPanneau");
  EXPECT_EQ(g.Panneau.Entrees("ColonneDeplacee"), (JournalDisposition{"ColonneDeplacee 2 0"}));
  std::vector<String> affichees;
  for (const TAbstractInfoColonne* c : l.ColonnesAffichees()) affichees.push_back(c->Nom);
  EXPECT_EQ(affichees, (std::vector<String>{u"C"}));
  // The model receives the names actually shown, not the choice as it was passed.
  EXPECT_EQ(ordreRecu, (std::vector<String>{u"C"}));

  // A name without column: made by the list's factory with what the store knows.
  ordreRecu.clear();
  l.AppliquerChoixColonnes({{u"N", true}, {u"C", true}, {u"A", true}, {u"B", false}});
  TAbstractInfoColonne* n = g.Colonne(u"N");
  ASSERT_NE(n, nullptr);
  // The new column is numbered after the three existing ones, although it is displayed first.
  EXPECT_EQ(n->Numero, 4);
  EXPECT_TRUE(n->FEditable);
  EXPECT_EQ(n->LargeurMM, 250);
  affichees.clear();
  for (const TAbstractInfoColonne* c : l.ColonnesAffichees()) affichees.push_back(c->Nom);
  EXPECT_EQ(affichees, (std::vector<String>{u"N", u"C", u"A"}));
  EXPECT_EQ(ordreRecu, (std::vector<String>{u"N", u"C", u"A"}));
  // Detached here for the same reason as in the saving test: store and journal are declared after
  // g and go before it.
  l.SetPersistanceColonnes(Ref<IFournisseurPersistanceColonnes>());
}

}  // namespace
}  // namespace orv
