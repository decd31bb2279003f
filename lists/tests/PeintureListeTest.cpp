// The grid's paint: the border plan, the paint structure and its matrix
// reused from paint to paint, the cells' states and colours, the owner's data
// cursor kept in step with the data lines, the overlays, and the picture of a
// small list compared with its reference (offscreen and on a real X server).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "lists/essais/DessinListeEssai.h"
#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/InterfaceurListeEssai.h"
#include "lists/essais/PanneauListeEssai.h"
#include "lists/grid/KerbelListe.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBDrawControls.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/GestionCacheImages.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {
namespace {

// A grid that logs the sort marks it is asked to draw.
class TListePeinte : public TKerbelListe {
public:
  using TKerbelListe::TKerbelListe;
  std::vector<std::string>* Journal = nullptr;

protected:
  void DessinerMarqueTri(const TRect&, int32_t ANiveau) override {
    if (Journal) Journal->push_back("MarqueTri " + std::to_string(ANiveau));
  }
};

// AColonnes text columns of 60 pixels (the first fixed) over ALignes
// articles, one title row, in a 400 x 220 grid with the theme's light colours.
struct GrillePeinte {
  explicit GrillePeinte(int32_t AColonnes = 4, int32_t ALignes = 8, int32_t ALargeur = 60)
      : Forme(std::make_unique<TForm>(nullptr)) {
    // The title row keeps its stored height, as in the reference pictures.
    Panneau.SansAutoHauteursTitre = true;
    Dessin.Installer();
    Forme->SetBounds(10, 10, 500, 300);
    Liste = CreerListe<TListePeinte>(Forme.get(), &Panneau);
    Liste->Journal = &Panneau.Journal;
    Liste->SetParent(Forme.get());
    Liste->AppliquerJeuCouleurs(JeuxCouleurs()[0]);
    Liste->SetDimensions(1, ALignes + 1, false);
    Liste->SetBounds(0, 0, 400, 220);
    for (int32_t i = 0; i < AColonnes; ++i) {
      auto colonne = CreerColonne<TInfoColonneTexteEssai>(u"C" + IntToStr(i), ALargeur);
      Colonnes.push_back(colonne.get());
      Liste->AjouterColonne(std::move(colonne));
    }
    Liste->SetFixedCols(1);
    Modele = Creer<TInterfaceurListeEssai>(true, ALignes, nullptr);
    Liste->SetInterfaceurListe(Ref<IInterfaceurListe>(Modele));
  }
  ~GrillePeinte() { Liste->Terminer(); }
  void Peindre() {
    Liste->DisposerPeinture();
    Liste->Peindre();
  }
  TypeStructPaint& S() { return Liste->StructPaint(); }
  // The matrix cell of grid cell (ACol, ARow).
  TMetaInfosCell& Cellule(int32_t ACol, int32_t ARow) {
    TMetaInfosCell* m = S().CelluleGrille(TListCoord{ACol, ARow}, Liste->FixedCols(), Liste->LeftCol());
    EXPECT_NE(m, nullptr) << ACol << " " << ARow;
    return *m;
  }
  TColor Pixel(int AX, int AY) { return ColorToRGB(Liste->BitmapPeinture().Canvas().Pixels(AX, AY)); }

  TPanneauListeEssai Panneau;
  std::unique_ptr<TForm> Forme;
  TDessinListeEssai Dessin;
  TListePeinte* Liste = nullptr;
  Ref<TInterfaceurListeEssai> Modele;
  std::vector<TInfoColonneTexteEssai*> Colonnes;
};

TEST(PeintureListe, ALineBetweenTwoColumnsOnlyWhenBothWantItAndTheCellCoversItOtherwise) {
  GrillePeinte g;
  g.Colonnes[1]->Borders = TypeCellBorders{cbLeft, cbTop, cbBottom};  // no line on its right
  g.Peindre();
  const std::vector<TypeCellBorders>& plan = g.S().FTabConsignes;
  ASSERT_EQ(plan.size(), 4u);
  EXPECT_TRUE(plan[0].Contient(cbRight));
  EXPECT_TRUE(plan[1].Contient(cbLeft));
  EXPECT_FALSE(plan[1].Contient(cbRight));
  // A column that wants both lines keeps its set: its left neighbour's cell
  // covers the line they do not share.
  EXPECT_TRUE(plan[2].Contient(cbLeft));
  EXPECT_TRUE(plan[2].Contient(cbRight));
  // One that wants a single line keeps it only when its neighbour agrees.
  g.Colonnes[0]->Borders = TypeCellBorders{cbTop, cbRight, cbBottom};
  g.Colonnes[1]->Borders = TypeCellBorders{cbTop, cbBottom};
  g.Liste->AppliquerConsignesBordures();
  EXPECT_FALSE(plan[0].Contient(cbRight));
  g.Colonnes[1]->Borders = TypeCellBorders{cbLeft, cbTop, cbBottom};
  g.Liste->AppliquerConsignesBordures();
  EXPECT_TRUE(plan[0].Contient(cbRight));

  g.Colonnes[0]->Borders = TypeCellBorders{cbLeft, cbTop, cbRight, cbBottom};
  g.Peindre();
  const TMetaInfosCell& gauche = g.Cellule(1, 2);
  const TMetaInfosCell& droite = g.Cellule(2, 2);
  const TMetaInfosCell& premiere = g.Cellule(0, 2);
  // The cell runs over the line to its neighbour's edge; the line at its left stays.
  EXPECT_EQ(gauche.FCellRect.Right, droite.FCellRect.Left);
  EXPECT_EQ(premiere.FCellRect.Right + 1, gauche.FCellRect.Left);
  const int y = (gauche.FCellRect.Top + gauche.FCellRect.Bottom) / 2;
  EXPECT_EQ(g.Pixel(gauche.FCellRect.Right - 1, y), ColorToRGB(gauche.FBrushColor));
  EXPECT_EQ(g.Pixel(droite.FCellRect.Right, y), ColorToRGB(droite.FColorVert));
  EXPECT_NE(ColorToRGB(droite.FColorVert), ColorToRGB(gauche.FBrushColor));
}

TEST(PeintureListe, HiddenRowsHaveNoLineAndTheCellsAreKeptFromPaintToPaint) {
  GrillePeinte g;
  g.Liste->SetHauteurLigne(3, 0);
  g.Peindre();
  EXPECT_EQ(g.S().FListYToRow, (std::vector<int32_t>{0, 1, 2, 4, 5, 6, 7, 8}));
  EXPECT_EQ(g.S().FNbRowsVisible, 8);
  EXPECT_EQ(g.S().FNBColsVisible, 4);
  EXPECT_EQ(g.S().FCadranMatrice.GetLimite(cmTopFixed, lFin), 0);
  EXPECT_EQ(g.S().FCadranMatrice.GetLimite(cmVertNormal, lDebut), 1);
  EXPECT_EQ(g.S().FCadranMatrice.GetLimite(cmHorzNormal, lDebut), 1);
  EXPECT_EQ(g.S().FCadranMatrice.GetLimite(cmRightFixed, lDebut), -1);
  // Row 4 sits right under row 2.
  EXPECT_EQ(g.Cellule(1, 4).FCellRect.Top, g.Cellule(1, 2).FCellRect.Bottom + 1);
  // The matrix line that shows a grid row: none for the hidden row, one out
  // of view or a bottom row when the grid has no fixed bottom rows.
  EXPECT_EQ(g.Liste->LigneMatriceDeLigne(0), 0);
  EXPECT_EQ(g.Liste->LigneMatriceDeLigne(2), 2);
  EXPECT_EQ(g.Liste->LigneMatriceDeLigne(3), -1);
  EXPECT_EQ(g.Liste->LigneMatriceDeLigne(4), 3);
  EXPECT_EQ(g.Liste->LigneMatriceDeLigne(9), -1);
  EXPECT_EQ(g.Liste->LigneMatriceDeLigneBas(0), -1);

  std::vector<TMetaInfosCell*> avant;
  for (int32_t l = 0; l < g.S().FNbRowsVisible; ++l)
    for (int32_t c = 0; c < g.S().FNBColsVisible; ++c) avant.push_back(g.S().Cellule(l, c));
  g.Liste->Peindre();
  size_t i = 0;
  for (int32_t l = 0; l < g.S().FNbRowsVisible; ++l)
    for (int32_t c = 0; c < g.S().FNBColsVisible; ++c) {
      EXPECT_EQ(g.S().Cellule(l, c), avant[i++]);
      EXPECT_TRUE(g.S().Cellule(l, c)->FInitialized);
    }
}

// The paint gives its main cells' records back once it is over; a hint or a
// recording asks the same column again for the same article and rectangle
// (a list breaker's gap not taken off), and the cells keep their painted look.
TEST(PeintureListe, ThePaintGivesBackTheRecordsAndAHintMakesThemAgainAsPainted) {
  GrillePeinte g;
  g.Colonnes[2]->FIsListBreaker = true;
  g.Colonnes[3]->Lever = true;
  std::map<uint32_t, TRect> demandes;
  g.Colonnes[2]->Remplir = [&](uint32_t AArticle, TypeInfosCell& AInfos) {
    demandes[AArticle] = AInfos.FCellRect;
    AInfos.FFontStyle = TFontStyles{fsBold};
  };
  g.Peindre();
  const std::map<uint32_t, TRect> peintes = demandes;
  ASSERT_GE(peintes.size(), 5u);
  ASSERT_GT(peintes.at(1).Right, g.Cellule(2, 1).FCellRect.Right);  // the gap of the list breaker
  for (int32_t l = 0; l < g.S().FNbRowsVisible; ++l)
    for (int32_t c = 0; c < g.S().FNBColsVisible; ++c) EXPECT_FALSE(g.S().Cellule(l, c)->AvecInfos()) << l << " " << c;

  demandes.clear();
  for (int32_t row : {1, 2, 5}) {
    TMetaInfosCell& m = g.Cellule(2, row);
    const TListZiZDrawState etat = m.FState;
    const TColor fond = m.FBrushColor;
    const TRect rect = m.FCellRect;
    const TypeInfosCell& infos = g.Liste->InfosMetaCellule(m);
    EXPECT_EQ(infos.FTexte, u"C2 " + IntToStr(row));
    EXPECT_TRUE(infos.FFontStyle.Contient(fsBold));
    EXPECT_EQ(infos.FCellRect, rect);
    EXPECT_EQ(infos.FCellPos, (TListCoord{2, row}));
    EXPECT_EQ(demandes.at(static_cast<uint32_t>(row)), peintes.at(static_cast<uint32_t>(row)));
    EXPECT_EQ(m.FState, etat);
    EXPECT_EQ(m.FBrushColor, fond);
    EXPECT_EQ(m.FCellRect, rect);
  }
  // The failing column's cell keeps the error look and no content.
  TMetaInfosCell& echec = g.Cellule(3, 2);
  EXPECT_FALSE(g.Liste->InfosMetaCellule(echec).Initialized());
  EXPECT_TRUE(echec.FEchecColonne);
  EXPECT_FALSE(echec.FResultatGetInfosCell);
  // A recording draws a painted cell again from its record.
  String texte;
  int32_t largeur = 0;
  g.Liste->TexteCelluleAuPoint(texte, TListCoord{1, 3}, largeur);
  EXPECT_EQ(texte, u"C1 3");
  g.Liste->Peindre();
  EXPECT_FALSE(g.Cellule(2, 1).AvecInfos());
  EXPECT_FALSE(g.Cellule(1, 3).AvecInfos());
}

TEST(PeintureListe, TheOwnersCursorFollowsTheDataLinesAndIsGivenBack) {
  GrillePeinte g;
  g.Peindre();
  const int32_t premiere = g.S().FCadranMatrice.GetLimite(cmVertNormal, lDebut);
  const int32_t derniere = g.S().FCadranMatrice.GetLimite(cmVertNormal, lFin);
  ASSERT_EQ(derniere - premiere + 1, 8);
  std::vector<std::string> attendu{"SurSauverPointeurs", "SurAccederAuPremier 0 1"};
  for (int32_t r = 2; r <= 8; ++r) attendu.push_back("SurAvancer 0 " + std::to_string(r));
  attendu.push_back("SurRestaurerPointeurs");
  EXPECT_EQ(g.Panneau.Entrees("Sur"), attendu);

  // A column that raises something else than an ordinary failure stops the
  // paint, and the cursor is still given back.
  struct Grave {};
  g.Panneau.Journal.clear();
  g.Liste->SetSurPeinture([](TKerbelListe&, int32_t APhase, bool&) {
    if (APhase == 1) throw Grave{};
  });
  EXPECT_THROW(g.Liste->Peindre(), Grave);
  EXPECT_FALSE(g.Liste->EnPeinture());
}

TEST(PeintureListe, FixedCellsSelectedRowsAndAFailingColumn) {
  GrillePeinte g;
  ASSERT_TRUE(g.Liste->SelectionnerLigne(2));
  g.Colonnes[2]->Lever = true;
  g.Peindre();
  for (const TListCoord c : {TListCoord{0, 0}, TListCoord{2, 0}, TListCoord{0, 3}}) {
    const TMetaInfosCell& m = g.Cellule(c.X, c.Y);
    EXPECT_TRUE(m.FState.Contient(gdFixed)) << c.X << " " << c.Y;
    EXPECT_TRUE(m.FState.Contient(gdNotEditable)) << c.X << " " << c.Y;
  }
  const TMetaInfosCell& choisie = g.Cellule(1, 2);
  EXPECT_TRUE(choisie.FState.Contient(gdSelected));
  EXPECT_FALSE(choisie.FState.Contient(gdFixed));
  EXPECT_EQ(choisie.FBrushColor, g.Liste->CouleurSelection());
  EXPECT_EQ(choisie.FFontColor, clHighlightText);
  const TMetaInfosCell& autre = g.Cellule(1, 3);
  EXPECT_FALSE(autre.FState.Contient(gdSelected));
  EXPECT_NE(autre.FBrushColor, g.Liste->CouleurSelection());
  // Alternate lines from the first data line.
  EXPECT_TRUE(g.Cellule(1, 1).FState.Contient(gdAlternate1));
  EXPECT_TRUE(autre.FState.Contient(gdAlternate1));
  EXPECT_TRUE(choisie.FState.Contient(gdAlternate2));
  // The failing column gets the error look in its cells, framed in red over
  // its lines; the next column is painted.
  const TMetaInfosCell& vide = g.Cellule(2, 3);
  EXPECT_TRUE(vide.FInitialized);
  EXPECT_FALSE(vide.FResultatGetInfosCell);
  EXPECT_TRUE(vide.FEchecColonne);
  EXPECT_GT(vide.FWidthVert, 0);
  EXPECT_TRUE(g.Cellule(3, 3).FResultatGetInfosCell);
  EXPECT_EQ(g.Liste->InfosMetaCellule(g.Cellule(3, 3)).FTexte, u"C3 3");
  const int y = (vide.FCellRect.Top + vide.FCellRect.Bottom) / 2;
  EXPECT_EQ(g.Pixel(vide.FCellRect.Left, y), ColorToRGB(GetCouleurRouge()));
}

// Each drawn cell is announced once, after it is complete: the column's own
// drawing is already on the bitmap when the panel hears of it.
TEST(PeintureListe, OnDrawCellComesOncePerDrawnCellAfterIt) {
  GrillePeinte g(3, 4);
  g.Colonnes[2]->Dessiner = [&](int32_t, const TRect& ARect) {
    TCanvas& c = g.Liste->BitmapPeinture().Canvas();
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(TColor{0x00C000});
    c.FillRect(ARect);
  };
  int32_t vues = 0;
  g.Panneau.Dessinee = [&](int32_t ACol, int32_t ARow) {
    if (ACol != 2 || ARow < 1) return;
    const TRect& r = g.Cellule(ACol, ARow).FCellRect;
    EXPECT_EQ(g.Pixel((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2), TColor{0x00C000}) << ARow;
    ++vues;
  };
  g.Peindre();
  EXPECT_EQ(vues, 4);
  std::vector<TListCoord> attendues;
  for (int32_t l = 0; l <= 4; ++l)
    for (int32_t c = 0; c < 3; ++c) attendues.push_back(TListCoord{c, l});
  std::vector<TListCoord>& vus = g.Panneau.CellulesDessinees;
  std::sort(vus.begin(), vus.end(),
            [](TListCoord AUne, TListCoord AAutre) { return std::tie(AUne.Y, AUne.X) < std::tie(AAutre.Y, AAutre.X); });
  EXPECT_EQ(vus, attendues);
}

// An ordinary failure, in the record or in the column's own drawing, shows
// the error look (" X " in a narrow cell) and the paint goes on; anything
// else leaves the cell red and reaches the caller.
TEST(PeintureListe, AFailingColumnShowsTheErrorLookAndAForeignFailureStopsThePaint) {
  GrillePeinte g(4, 3);
  g.Colonnes[1]->Lever = true;
  g.Colonnes[2]->Dessiner = [](int32_t ARow, const TRect&) {
    if (ARow == 2) throw Exception(u"Dessin en défaut");
  };
  g.Liste->SetLargeurColonneAffichee(1, 80);
  g.Liste->SetLargeurColonneAffichee(2, 16);
  g.Peindre();
  EXPECT_TRUE(ComparerAvecReference(g.Liste->BitmapPeinture(), "cellules-erreur"));
  EXPECT_EQ(g.Liste->InfosMetaCellule(g.Cellule(3, 3)).FTexte, u"C3 3");

  g.Colonnes[2]->Dessiner = [](int32_t ARow, const TRect&) {
    if (ARow == 2) throw 7;
  };
  EXPECT_THROW(g.Peindre(), int);
  const TRect& r = g.Cellule(2, 2).FCellRect;
  EXPECT_EQ(g.Pixel((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2), TColor{0x0000FF});
  EXPECT_FALSE(g.Liste->EnPeinture());
  // The owner's cursor was given back.
  EXPECT_EQ(g.Panneau.Journal.back(), "SurRestaurerPointeurs");
}

TEST(PeintureListe, CellsSelectedInAnyOrderAreAllPaintedSelected) {
  GrillePeinte g(8, 12, 40);
  g.Liste->SetOptions(g.Liste->Options() + TListOptions{goCellSelect});
  for (const TListCoord c : {TListCoord{5, 9}, TListCoord{1, 2}, TListCoord{3, 4}})
    g.Liste->SelectionCellules().Ajouter(c);
  g.Peindre();
  for (const TListCoord c : {TListCoord{5, 9}, TListCoord{1, 2}, TListCoord{3, 4}}) {
    EXPECT_TRUE(g.Cellule(c.X, c.Y).FState.Contient(gdSelected)) << c.X << " " << c.Y;
    EXPECT_EQ(g.Cellule(c.X, c.Y).FBrushColor, g.Liste->CouleurSelection());
  }
  EXPECT_FALSE(g.Cellule(2, 2).FState.Contient(gdSelected));
  EXPECT_FALSE(g.Cellule(5, 4).FState.Contient(gdSelected));
  const TGridCellsSelection& s = g.Liste->SelectionCellules();
  EXPECT_TRUE(TKerbelListe::ListeContientLigne(s, 9));
  EXPECT_FALSE(TKerbelListe::ListeContientLigne(s, 3));
  EXPECT_TRUE(TKerbelListe::ListeContientCellule(s, TListCoord{3, 4}));
  EXPECT_FALSE(TKerbelListe::ListeContientCellule(s, TListCoord{4, 3}));
}

TEST(PeintureListe, ACreationRowAloneEndsThePassBeforeTitleLinesAndSortMarks) {
  struct Cas {
    int32_t LignesFixes;
    bool Titres;
  };
  for (const Cas cas : {Cas{1, false}, Cas{2, true}}) {
    GrillePeinte g;
    g.Liste->SetZiZOptions(g.Liste->ZiZOptions() + TZiZOptions{AvecCreation});
    g.Liste->SetFixedRows(cas.LignesFixes);
    g.Panneau.ColonnesTri = {g.Colonnes[2]->Numero};
    g.Peindre();
    EXPECT_EQ(g.Panneau.Entrees("MarqueTri").size(), cas.Titres ? 1u : 0u) << cas.LignesFixes;
    // The creation row takes its colour; a title row the title background.
    const TMetaInfosCell& creation = g.Cellule(2, cas.LignesFixes - 1);
    EXPECT_EQ(creation.FBrushColor, g.Liste->CouleurLigneCreation());
    EXPECT_GT(g.Liste->StructPaint().FRectClickCreation.Width(), 0);
    if (cas.Titres) {
      EXPECT_EQ(g.Cellule(2, 0).FBrushColor, g.Liste->CouleurFondTitre());
      // The title line under the titles, across the column.
      const int y = g.Liste->BasTitres(g.Liste->DrawInfoDisposition());
      EXPECT_EQ(g.Pixel(g.Cellule(2, 0).FCellRect.Left + 10, y), TColor(0xC5C5C5));
    }
  }
}

TEST(PeintureListe, ADisabledGridIsVeiledWhenThePanelAsksAndNothingIsPaintedWhileSuspended) {
  GrillePeinte g;
  g.Peindre();
  const TPoint vide{395, 215};  // right of the columns, below the rows
  const TColor fond = g.Pixel(vide.X, vide.Y);
  g.Liste->SetEnabled(false);
  g.Peindre();
  EXPECT_EQ(g.Pixel(vide.X, vide.Y), fond);
  g.Panneau.Griser = true;
  g.Peindre();
  const TColor voile = g.Pixel(vide.X, vide.Y);
  EXPECT_NE(voile, fond);
  // Silver at 80 of 255 over the background.
  const int attendu = (GetRValue(fond) * 175 + 0xC0 * 80) / 255;
  EXPECT_NEAR(GetRValue(voile), attendu, 2);

  g.Liste->SetPeintureSuspendue(true);
  g.Colonnes[1]->Lever = true;
  g.Liste->Peindre();
  EXPECT_EQ(g.Pixel(vide.X, vide.Y), voile);
  EXPECT_TRUE(g.Cellule(1, 1).FResultatGetInfosCell);
}

TEST(PeintureListe, TheWheelScrollsTheRepaintAndTheSelectionGreysWhenTheFocusLeaves) {
  GrillePeinte g(4, 30);
  TEdit* autre = new TEdit(g.Forme.get());
  autre->SetParent(g.Forme.get());
  autre->SetBounds(0, 240, 100, 24);
  ASSERT_TRUE(g.Liste->SelectionnerLigne(3));
  ASSERT_TRUE(g.Liste->SelectionnerLigne(5));
  g.Forme->Show();
  TraiterEvenements();
  g.Liste->SetFocus();
  TraiterEvenements();
  SimulerMolette(*g.Liste, -120, TPoint{100, 100});
  ASSERT_EQ(g.Liste->TopRow(), 2);
  g.Liste->Invalidate();
  TraiterEvenements();  // the repaint the scroll asked for
  EXPECT_TRUE(ComparerAvecReference(g.Liste->BitmapPeinture(), "grille-defilee"));
  const TMetaInfosCell& choisie = g.Cellule(1, 3);
  const TPoint sonde{choisie.FCellRect.Right - 3, choisie.FCellRect.Top + 2};
  EXPECT_EQ(g.Pixel(sonde.X, sonde.Y), TColor{0xE47501});

  SimulerClic(*autre, TPoint{10, 10});
  TraiterEvenements();
  ASSERT_FALSE(g.Liste->Focused());
  g.Liste->Invalidate();
  TraiterEvenements();
  EXPECT_EQ(g.Pixel(sonde.X, sonde.Y), TColor{0x776E6B});
}

// The pixels of ARect on the grid's bitmap that differ from AFond.
int PixelsDifferents(GrillePeinte& AG, const TRect& ARect, TColor AFond) {
  int n = 0;
  for (int y = ARect.Top; y < ARect.Bottom; ++y)
    for (int x = ARect.Left; x < ARect.Right; ++x)
      if (AG.Pixel(x, y) != ColorToRGB(AFond)) ++n;
  return n;
}

// A value box the grid owns, far wider by default than the shares below.
TDrawControl* BoiteDessinee(GrillePeinte& AG, const char16_t* ANom) {
  auto boite = CreerControleDessine<TDrawEdit>(AG.Liste, &AG.Liste->BitmapPeinture().Canvas(),
                                               &AG.Liste->GetCanvasControle(), false, crDefault);
  boite->FName = ANom;
  boite->FTexte = ANom;
  boite->FLargeurDefaut = 500;
  return AG.Liste->EnregistrerControle(std::move(boite), dckInnerCells);
}

TElementInfo ElementControle(TDrawControl* AControle) {
  TElementInfo e;
  e.FKind = pkDrawCtrl;
  e.FDrawCtrl = AControle;
  return e;
}

// Two left elements and one right one in a 200-pixel cell, spacing 2: each
// gets trunc((200 - 4 x 2) / 3) = 64, the first 2 pixels in. A control that
// fills the cell takes the room left. A control no cell places stays hidden;
// a click on a placed one reaches the panel with its cell's article, but not
// on a disabled grid.
TEST(PeintureListe, ElementRowsShareTheCellAndPlaceTheDrawnControls) {
  GrillePeinte g(4, 4, 60);
  g.Liste->SetLargeurColonneAffichee(1, 200);
  TDrawControl* gauche1 = BoiteDessinee(g, u"G1");
  TDrawControl* gauche2 = BoiteDessinee(g, u"G2");
  TDrawControl* droite = BoiteDessinee(g, u"D1");
  TDrawControl* plein = BoiteDessinee(g, u"P1");
  plein->FRemplirCellule = true;
  EXPECT_FALSE(gauche1->GetVisible());
  int clics = 0;
  gauche1->FOnClick = [&](TDrawControl&) { ++clics; };
  bool placer = true;
  g.Colonnes[1]->Remplir = [&](uint32_t AArticle, TypeInfosCell& AInfos) {
    if (AArticle != 2 || !placer) return;
    AInfos.FLeftElementInfos = {ElementControle(gauche1), ElementControle(gauche2)};
    AInfos.FRightElementInfos = {ElementControle(droite)};
  };
  g.Colonnes[2]->Remplir = [&](uint32_t AArticle, TypeInfosCell& AInfos) {
    if (AArticle == 3 && placer) AInfos.FLeftElementInfos = {ElementControle(plein)};
  };
  g.Peindre();
  const TMetaInfosCell& m = g.Cellule(1, 2);
  const TRect r = m.FCellRect;
  ASSERT_EQ(r.Width(), 200);
  for (TDrawControl* c : {gauche1, gauche2, droite}) {
    EXPECT_TRUE(c->GetVisible()) << UTF8Encode(c->FName);
    EXPECT_EQ(c->GetWidth(), 64) << UTF8Encode(c->FName);
    EXPECT_EQ(c->GetColors().FClientColor, m.FBrushColor) << UTF8Encode(c->FName);
  }
  EXPECT_EQ(gauche1->GetBoundsRect().Left, r.Left + 2);
  EXPECT_EQ(gauche2->GetBoundsRect().Left, r.Left + 2 + 64 + 2);
  EXPECT_EQ(droite->GetBoundsRect().Right, r.Right - 2);
  const TRect c3 = g.Cellule(2, 3).FCellRect;
  EXPECT_EQ(plein->GetPosition(), (TPoint{c3.Left + 2, c3.Top}));
  EXPECT_EQ(plein->GetWidth(), c3.Width() - 2);
  // Drawn over the cells after the paint: the button's face is not the cell's background.
  EXPECT_GT(PixelsDifferents(g, gauche1->GetBoundsRect(), m.FBrushColor), 0);

  const TRect b = gauche1->GetBoundsRect();
  const TPoint centre{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
  gauche1->MouseDown(TShiftState{ssLeft}, centre.X, centre.Y);
  g.Liste->ClicControleDessine(*gauche1, centre.X, centre.Y);
  EXPECT_EQ(clics, 1);
  EXPECT_EQ(g.Panneau.Entrees("SurClicControleDessine"), std::vector<std::string>{"SurClicControleDessine G1 2 C1 0"});
  g.Liste->SetEnabled(false);
  gauche1->MouseDown(TShiftState{ssLeft}, centre.X, centre.Y);
  g.Liste->ClicControleDessine(*gauche1, centre.X, centre.Y);
  gauche1->ResetMouseState();
  EXPECT_EQ(clics, 1);
  EXPECT_EQ(g.Panneau.Entrees("SurClicControleDessine").size(), 1u);
  g.Liste->SetEnabled(true);

  placer = false;
  g.Peindre();
  EXPECT_FALSE(gauche1->GetVisible());
  EXPECT_FALSE(plein->GetVisible());
}

// Centre elements are the whole content (no text); a deactivated cell shows
// its look alone; a CSV export records a cell's own export text alone.
TEST(PeintureListe, CentreElementsDeactivatedCellsAndTheExportText) {
  GrillePeinte g(3, 4, 80);
  g.Colonnes[1]->Remplir = [](uint32_t AArticle, TypeInfosCell& AInfos) {
    AInfos.FTexte = u"Texte visible";
    if (AArticle == 1) AInfos.FCenterElementInfos.resize(1);  // an empty element
  };
  g.Peindre();
  const TMetaInfosCell& centre = g.Cellule(1, 1);
  const TMetaInfosCell& texte = g.Cellule(1, 3);
  EXPECT_EQ(PixelsDifferents(g, centre.FCellRect, centre.FBrushColor), 0);
  EXPECT_GT(PixelsDifferents(g, texte.FCellRect, texte.FBrushColor), 20);

  // Deactivated: the same pixels as the deactivated look alone.
  TypeInfosCell infos = TypeInfosCell().CreateStd(u"Ne se voit pas");
  infos.FCustomBkgColor = 0x00FF00;
  infos.FCellRect = Rect(10, 150, 90, 168);
  g.Liste->DessinerInfosCellule(infos, TListZiZDrawState{gdDeactivate}, false);
  g.Liste->DrawDeactivatedCell(Rect(110, 150, 190, 168));
  for (int y = 150; y < 168; ++y)
    for (int x = 10; x < 90; ++x) ASSERT_EQ(g.Pixel(x, y), g.Pixel(x + 100, y)) << x << " " << y;

  struct Cas {
    TModeExport Mode;
    const char16_t* Attendu;
  };
  for (const Cas cas : {Cas{meCSV, u"Pour le tableur"}, Cas{meCalcInfoCell, u"Texte visible"}}) {
    TCanvasExportCSV& canvas = g.Liste->CreerCanvasExport(cas.Mode);
    TypeInfosCell exporte = TypeInfosCell().CreateStd(u"Texte visible");
    exporte.CustomExportCSV = u"Pour le tableur";
    exporte.FCellRect = Rect(0, 0, 80, 18);
    canvas.PrepareNextCellExportCSV(exporte.FCellRect);
    g.Liste->DessinerInfosCellule(exporte, {}, false);
    EXPECT_EQ(canvas.GetTexte(), cas.Attendu) << static_cast<int>(cas.Mode);
    g.Liste->LibererCanvasExport();
  }
}

// Split cells: equal parts without split information, the last to the edge;
// with it, reference texts take their width plus two margins and the others
// their rounded share of the rest; a split part is laid out inside its own.
TEST(PeintureListe, SplitCellsAreLaidOutByTheirInformation) {
  GrillePeinte g;
  auto parts = [](int32_t ANombre, TypeSens ASens) {
    TypeInfosCell infos;
    infos.FDrawCell = dwSplittedCell;
    infos.FSens = ASens;
    infos.FCellPos = TListCoord{2, 5};
    infos.FSplittedCells.assign(static_cast<size_t>(ANombre), TypeInfosCell().CreateStd(u"x"));
    return infos;
  };
  auto bornes = [](const TypeInfosCell& AInfos, bool AHorizontal) {
    std::vector<std::pair<int32_t, int32_t>> b;
    for (const TypeInfosCell& p : AInfos.FSplittedCells)
      b.emplace_back(AHorizontal ? p.FCellRect.Left : p.FCellRect.Top,
                     AHorizontal ? p.FCellRect.Right : p.FCellRect.Bottom);
    return b;
  };
  using Bornes = std::vector<std::pair<int32_t, int32_t>>;

  TypeInfosCell trois = parts(3, sHorizontal);
  g.Liste->DecoupageCellule(Rect(0, 0, 100, 20), trois);
  EXPECT_EQ(bornes(trois, true), (Bornes{{0, 33}, {33, 66}, {66, 100}}));
  EXPECT_EQ(trois.FSplittedCells[1].FCellRect.Top, 0);
  EXPECT_EQ(trois.FSplittedCells[1].FCellRect.Bottom, 20);
  EXPECT_EQ(trois.FSplittedCells[2].FCellPos, (TListCoord{2, 5}));
  TypeInfosCell empilees = parts(3, sVertical);
  g.Liste->DecoupageCellule(Rect(10, 10, 60, 110), empilees);
  EXPECT_EQ(bornes(empilees, false), (Bornes{{10, 43}, {43, 76}, {76, 110}}));

  TCanvas& canvas = g.Liste->BitmapPeinture().Canvas();
  g.Liste->AppliquerPoliceCellule();
  canvas.Font().SetStyle({fsBold});
  const int32_t fixe = canvas.TextWidth(u"Total") + 2 * g.Liste->MargeCellule();
  canvas.Font().SetStyle({});
  TypeInfosCell ref = parts(3, sHorizontal);
  ref.FSplittedCells[0].FFontStyle = TFontStyles{fsBold};
  ref.FInfosSplit = {TypeInfoSplit{u"Total", 0}, TypeInfoSplit{u"", 30}, TypeInfoSplit{u"", 70}};
  ref.FSplittedCells[2] = parts(2, sHorizontal);
  g.Liste->DecoupageCellule(Rect(0, 0, 200, 20), ref);
  const int32_t reste = 200 - fixe;
  const int32_t trente = static_cast<int32_t>(std::lround(reste * 0.3));
  EXPECT_EQ(bornes(ref, true), (Bornes{{0, fixe}, {fixe, fixe + trente}, {fixe + trente, 200}}));
  const int32_t debut = fixe + trente, moitie = (200 - debut) / 2;
  EXPECT_EQ(bornes(ref.FSplittedCells[2], true), (Bornes{{debut, debut + moitie}, {debut + moitie, 200}}));
  // Shares under 100 leave the end of the cell empty.
  TypeInfosCell partiel = parts(2, sHorizontal);
  partiel.FInfosSplit = {TypeInfoSplit{u"", 30}, TypeInfoSplit{u"", 30}};
  g.Liste->DecoupageCellule(Rect(0, 0, 100, 20), partiel);
  EXPECT_EQ(bornes(partiel, true), (Bornes{{0, 30}, {30, 60}}));
}

// Cells drawn from their records: split cells (one nested), a total, the two
// hatchings, a background and a text colour of the record's own, rows of
// pictograms, shapes and a picture beside a text, centred pictograms and a
// drawn control alone in its cell.
TEST(PeintureListe, CellsDrawnFromTheirRecordsMatchTheirReference) {
  GrillePeinte g(3, 8, 130);
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  const TypeInfoChar engrenage = TypeInfoChar::CreateBasic(0xF013, clNone, efsNormal, rNormal);
  const TypeInfoChar etoile = TypeInfoChar::CreateBasic(0xF005, 0x0080FF, efsNormal, rNormal);
  TDrawControl* boite = BoiteDessinee(g, u"Boîte");
  auto element = [](TElementInfoKind AKind, const TypeInfoChar& APicto) {
    TElementInfo e;
    e.FKind = AKind;
    e.FInfoChar = APicto;
    return e;
  };
  auto forme = [](TypeCharShape AForme, StringView ATexte, TColor ACouleur) {
    TElementInfo e;
    e.FKind = pkShapeTxt;
    e.FInfoShape.CreateFull(AForme, ATexte, TCtrlColors::CreateMulti(clWhite, ACouleur, ACouleur, clNone), u"", pFin);
    return e;
  };
  g.Colonnes[1]->Remplir = [&](uint32_t AArticle, TypeInfosCell& AInfos) {
    switch (AArticle) {
      case 1: {
        AInfos.FDrawCell = dwSplittedCell;
        AInfos.FSens = sHorizontal;
        TypeInfosCell droite = TypeInfosCell().CreateStd(u"Droite");
        droite.FFontStyle = TFontStyles{fsBold};
        AInfos.FSplittedCells = {TypeInfosCell().CreateStd(u"Gauche"), droite};
        break;
      }
      case 2:
        AInfos.FTexte = u"Hachurée";
        AInfos.BrushHatch = cbhBDiagonal;
        AInfos.HatchColor = 0x0000C0;
        break;
      case 3:
        AInfos.FTexte = u"Fond du record";
        AInfos.FCustomBkgColor = 0x80FFFF;
        break;
      case 4:
        AInfos.FTexte = u"Réglages";
        AInfos.FLeftElementInfos = {element(pkPikt, engrenage)};
        AInfos.FRightElementInfos = {element(pkPikt, etoile)};
        break;
      case 5: AInfos.FCenterElementInfos = {element(pkPikt, engrenage), element(pkPikt, etoile)}; break;
      case 6: {
        AInfos.FTexte = u"Formes";
        AInfos.FLeftElementInfos = {forme(csRoundRect, u"A", 0xC06000), forme(csCircle, u"B", 0x008000)};
        TElementInfo image;
        image.FKind = pkPng;
        image.FText = u"CocheVerteAvecCadre";
        AInfos.FRightElementInfos = {image};
        break;
      }
      case 7:
        AInfos.FDrawCell = dwDrawCtrl;
        AInfos.FSingleElementInfo = ElementControle(boite);
        break;
      default: {
        // Three parts by reference text and shares, the last split again.
        AInfos.FDrawCell = dwSplittedCell;
        AInfos.FSens = sHorizontal;
        TypeInfosCell fin;
        fin.FDrawCell = dwSplittedCell;
        fin.FSens = sHorizontal;
        fin.FSplittedCells = {TypeInfosCell().CreateStd(u"c"), TypeInfosCell().CreateStd(u"d")};
        AInfos.FSplittedCells = {TypeInfosCell().CreateStd(u"Réf"), TypeInfosCell().CreateStd(u"b"), fin};
        AInfos.FInfosSplit = {TypeInfoSplit{u"Réf", 0}, TypeInfoSplit{u"", 40}, TypeInfoSplit{u"", 60}};
        break;
      }
    }
  };
  g.Colonnes[2]->Remplir = [](uint32_t AArticle, TypeInfosCell& AInfos) {
    switch (AArticle) {
      case 1:
        AInfos.FTexte = u"Total 12";
        AInfos.AppliquerLookTotal();
        break;
      case 2:
        AInfos.FTexte = u"Croisée";
        AInfos.BrushHatch = cbhDiagCross;
        AInfos.HatchColor = 0xC00000;
        break;
      case 3:
        AInfos.FTexte = u"Texte rouge";
        AInfos.FFontColor = 0x0000C0;
        break;
      default: break;
    }
  };
  g.Peindre();
  EXPECT_TRUE(boite->GetVisible());
  EXPECT_TRUE(ComparerAvecReference(g.Liste->BitmapPeinture(), "cellules-contenus"));
}

// The sizing grip of the last partly shown column, when the panel lets it be
// resized; each column's part of the creation row.
TEST(PeintureListe, TheLastColumnsGripAndTheColumnsCreationCells) {
  GrillePeinte g;
  g.Liste->SetZiZOptions(g.Liste->ZiZOptions() + TZiZOptions{AvecCreation});
  g.Liste->SetFixedRows(2);
  g.Peindre();
  const TRect titre = g.Cellule(3, 0).FCellRect;
  const TPoint prise{std::min(g.Liste->DrawInfoDisposition().ListWidth, titre.Right) - 1,
                     (titre.Top + titre.Bottom) / 2};
  EXPECT_NE(g.Pixel(prise.X, prise.Y), ColorToRGB(g.Liste->CouleurLignes()));
  EXPECT_TRUE(g.Panneau.Entrees("SurAutoriserChangerTailleColonne").empty());
  EXPECT_EQ(g.Colonnes[2]->LignesCreation, std::vector<int32_t>{1});

  g.Liste->SetOptions(g.Liste->Options() + TListOptions{goColSizing});
  g.Peindre();
  EXPECT_EQ(g.Pixel(prise.X, prise.Y), ColorToRGB(g.Liste->CouleurLignes()));
  EXPECT_EQ(g.Panneau.Entrees("SurAutoriserChangerTailleColonne"),
            std::vector<std::string>{"SurAutoriserChangerTailleColonne 3 1"});
}

// The pixels that differ between two pictures of the same size.
int PixelsEcart(TBitmap& AUne, TBitmap& AAutre) {
  if (AUne.Width() != AAutre.Width() || AUne.Height() != AAutre.Height()) return -1;
  int n = 0;
  for (int y = 0; y < AUne.Height(); ++y)
    for (int x = 0; x < AUne.Width(); ++x)
      if (AUne.Canvas().Pixels(x, y) != AAutre.Canvas().Pixels(x, y)) ++n;
  return n;
}

// The creation row: the long caption when it fits, else the short one, after
// the plus sign; nothing written without captions. Its start: right of the
// check column, else the creation column's left, the cells left of it in the
// list's background.
TEST(PeintureListe, TheCreationCaptionAndWhereItStarts) {
  GrillePeinte g(4, 4, 90);
  g.Liste->SetZiZOptions(g.Liste->ZiZOptions() + TZiZOptions{AvecCreation});
  g.Liste->SetFixedRows(2);
  g.Liste->SetCouleurLigneCreation(0xF0FFF0);
  const String court = u"Créer", lng = u"Créer un nouvel utilisateur de la liste";
  // The pixels of the creation row that are not its background, from AX on.
  auto ecrits = [&](int32_t AX) {
    const TRect r = g.Liste->StructPaint().FRectClickCreation;
    const TRect zone{std::max(AX, r.Left), r.Top, r.Right, r.Bottom};
    // The column lines are not writing.
    int n = 0;
    for (int y = zone.Top; y < zone.Bottom; ++y)
      for (int x = zone.Left; x < zone.Right; ++x) {
        const TColor p = g.Pixel(x, y);
        if (p != TColor{0xF0FFF0} && p != ColorToRGB(g.Liste->CouleurLignes()) &&
            p != ColorToRGB(g.Liste->CouleurLignesFixes()))
          ++n;
      }
    return n;
  };
  g.Peindre();
  EXPECT_EQ(ecrits(0), 0);

  g.Liste->SetLibellesCreation(court, lng);
  g.Peindre();
  const TRect r = g.Liste->StructPaint().FRectClickCreation;
  EXPECT_EQ(r.Left, 0);
  EXPECT_EQ(r.Right, g.Liste->DrawInfoDisposition().ListBoundaryX);
  g.Liste->AppliquerPoliceCellule();
  TCanvas& canvas = g.Liste->BitmapPeinture().Canvas();
  canvas.Font().SetName(u"Arial");
  const int32_t h = canvas.TextHeight(lng);
  const int32_t texte = g.Liste->MargeCellule() + static_cast<int32_t>(1.4 * h);
  const int32_t finCourt = texte + canvas.TextWidth(court) + 2;
  EXPECT_GT(ecrits(0), 0);
  EXPECT_GT(ecrits(finCourt), 0);  // the long caption runs on
  EXPECT_TRUE(ComparerAvecReference(g.Liste->BitmapPeinture(), "ligne-creation"));

  g.Liste->SetLargeurColonneAffichee(1, 30);
  g.Liste->SetLargeurColonneAffichee(2, 30);
  g.Liste->SetLargeurColonneAffichee(3, 30);
  g.Liste->SetBounds(0, 0, 150, 220);
  g.Peindre();
  ASSERT_LT(g.Liste->StructPaint().FRectClickCreation.Width(), canvas.TextWidth(lng));
  EXPECT_GT(ecrits(0), 0);
  EXPECT_EQ(ecrits(finCourt), 0);  // the short one only

  g.Liste->SetBounds(0, 0, 400, 220);
  g.Liste->SetColonneCreation(2);
  g.Peindre();
  const int32_t debut = g.Cellule(2, 1).FCellRect.Left;
  EXPECT_EQ(g.Liste->DebutColonneCreation(), debut);
  EXPECT_EQ(g.Liste->StructPaint().FRectClickCreation.Left, debut);
  EXPECT_EQ(g.Cellule(1, 1).FBrushColor, g.Liste->CouleurFond());
  EXPECT_EQ(g.Cellule(2, 1).FBrushColor, TColor{0xF0FFF0});
  EXPECT_EQ(g.Pixel(debut, g.Cellule(2, 1).FCellRect.Top + 2), ColorToRGB(g.Liste->CouleurLignes()));
  g.Liste->SetColonneCreation(9);
  g.Peindre();
  EXPECT_EQ(g.Liste->DebutColonneCreation(), 0);
  g.Liste->SetAvecColonneCoche(true);
  g.Liste->SetColonneCreation(1);
  g.Peindre();
  EXPECT_EQ(g.Liste->DebutColonneCreation(), g.Liste->GetLargeurColonneAffichee(0) + g.Liste->ListLineWidth());
}

// The double highlight frame and the frame of the edited cell.
TEST(PeintureListe, HighlightAndEditFrames) {
  GrillePeinte g;
  g.Peindre();
  const TColor h = ColorToRGB(g.Liste->GetCouleurSurbrillance());
  const TRect r = Rect(100, 100, 160, 130);
  g.Liste->CadreSurbrillance(g.Liste->BitmapPeinture().Canvas(), r);
  const TColor attendues[] = {h, h, clWhite, clWhite, h, h};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(g.Pixel(r.Left - 1 - i, 115), ColorToRGB(attendues[i])) << i;
  EXPECT_NE(g.Pixel(r.Left - 7, 115), h);
  EXPECT_NE(g.Pixel(r.Left, 115), h);

  g.Liste->MarquerEditionCellule(TListCoord{2, 3});
  g.Peindre();
  const TRect c = g.Cellule(2, 3).FCellRect;
  EXPECT_EQ(g.Pixel(c.Left - 2, (c.Top + c.Bottom) / 2), h);
  EXPECT_EQ(g.Pixel(c.Left - 1, (c.Top + c.Bottom) / 2), h);
  EXPECT_NE(g.Pixel(c.Left + 1, (c.Top + c.Bottom) / 2), h);
}

// Row and column sizing feedback drawn on the window over the last paint,
// then erased from the bitmap; a moved column shown at its target.
// With AEcran, on a real X server: the form exposed and active first, the
// pictures the screen's.
void VerifierRetoursSouris(bool AEcran) {
  GrillePeinte g(4, 8, 70);
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  g.Forme->Show();
  if (AEcran)
    ASSERT_TRUE(AttendreFenetreActive(*g.Liste));
  else
    TraiterEvenements();
  const std::unique_ptr<TBitmap> avant = CaptureControle(*g.Liste);
  std::vector<std::tuple<int32_t, TRect>> appels;
  g.Liste->SetSurDessinRedimensionnement(
      [&](TKerbelListe&, TCanvas&, int32_t ACol, const TRect& ARect) { appels.emplace_back(ACol, ARect); });
  g.Liste->SetEtatSouris(1);
  g.Liste->SetSuiviSouris(-1, 80, -1, 0);
  g.Liste->DessinerRetourTaille();
  g.Liste->SetEtatSouris(2);
  const int32_t gauche = g.Cellule(2, 0).FCellRect.Left;
  g.Liste->SetSuiviSouris(2, gauche + 110, -1, 0);
  g.Liste->DessinerRetourTaille();
  EXPECT_TRUE(g.Liste->RetourVisuelDessine());
  ASSERT_EQ(appels.size(), 1u);
  EXPECT_EQ(std::get<0>(appels[0]), 2);
  EXPECT_EQ(std::get<1>(appels[0]), Rect(gauche, 0, gauche + 110, g.Liste->ClientHeight()));
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*g.Liste), "retours-taille"));
  g.Liste->EffacerRetourVisuel();
  EXPECT_FALSE(g.Liste->RetourVisuelDessine());
  const std::unique_ptr<TBitmap> apres = CaptureControle(*g.Liste);
  EXPECT_EQ(PixelsEcart(*avant, *apres), 0);

  // Column 1 moved onto column 3: its title now shows there.
  g.Liste->SetEtatSouris(4);
  g.Liste->SetSuiviSouris(-1, 0, 1, 3);
  g.Liste->DessinerRetourDeplacement();
  const std::unique_ptr<TBitmap> deplace = CaptureControle(*g.Liste);
  // The target shows the moved column's pixels under the translucent highlight.
  const TRect source = g.Cellule(1, 2).FCellRect, cible = g.Cellule(3, 2).FCellRect;
  const TColor h = ColorToRGB(g.Liste->GetCouleurSurbrillance());
  auto melange = [](int ASource, int AVoile) { return (ASource * (255 - 30) + AVoile * 30) / 255; };
  int32_t ecarts = 0;
  for (int y = source.Top + 1; y < source.Bottom - 1; ++y)
    for (int x = 2; x < source.Width() - 2; ++x) {
      const TColor s = ColorToRGB(avant->Canvas().Pixels(source.Left + x, y));
      const TColor d = ColorToRGB(deplace->Canvas().Pixels(cible.Left + x - (cible.Width() - source.Width()), y));
      if (std::abs(GetRValue(d) - melange(GetRValue(s), GetRValue(h))) > 2 ||
          std::abs(GetBValue(d) - melange(GetBValue(s), GetBValue(h))) > 2)
        ++ecarts;
    }
  EXPECT_EQ(ecarts, 0);
  g.Liste->EffacerRetourVisuel();
  EXPECT_EQ(PixelsEcart(*avant, *CaptureControle(*g.Liste)), 0);
  g.Liste->SetEtatSouris(0);
}

TEST(PeintureListe, SizingAndMovingFeedbackOnTheWindow) { VerifierRetoursSouris(false); }

// Run by the users list's real-server test, in the same program under Xvfb.
TEST(PeintureListeSousXvfb, TheFeedbackOnARealScreen) {
  ASSERT_TRUE(SessionXvfb::EstSousXvfb());
  VerifierRetoursSouris(true);
}

// A users-like list: title row, creation row with its caption, alternating
// rows, two rows selected, a merged cell, a list breaker and its gap, an
// error cell and a split cell.
// With AEcran the form is shown and the picture is the one the server's
// exposure painted; AVariante "sombre" is the dark theme, "desactivee" the
// disabled grid under its veil.
void ComparerGrilleUtilisateurs(bool AEcran, const std::string& AVariante = "") {
  GrillePeinte g(5, 14, 70);
  if (AVariante == "sombre") {
    OptionsLibrairies().GestionThemesVCL.ModeSombre = true;
    g.Liste->AppliquerJeuCouleurs(JeuxCouleurs()[0]);
    g.Liste->SetCouleurLigneCreation(clBlack);  // as the panel sets it in this theme
  } else if (AVariante == "desactivee") {
    g.Liste->SetEnabled(false);
    g.Panneau.Griser = true;
  }
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  const char16_t* titres[] = {u"Nom", u"Prénom", u"Classe", u"Identifiant", u"Profil"};
  const char16_t* noms[] = {u"Martin", u"Bernard", u"Thomas",  u"Petit", u"Robert", u"Richard",  u"Durand",
                            u"Dubois", u"Moreau",  u"Laurent", u"Simon", u"Michel", u"Lefebvre", u"Leroy"};
  const char16_t* prenoms[] = {u"Léa",  u"Hugo", u"Chloé", u"Louis", u"Emma",    u"Jules", u"Inès",
                               u"Noah", u"Jade", u"Adam",  u"Lina",  u"Gabriel", u"Zoé",   u"Arthur"};
  for (int32_t i = 0; i < 5; ++i) g.Colonnes[static_cast<size_t>(i)]->TitreLong = titres[i];
  for (uint32_t a = 1; a <= 14; ++a) {
    g.Colonnes[0]->DefinirTexte(a, noms[a - 1]);
    g.Colonnes[1]->DefinirTexte(a, prenoms[a - 1]);
    g.Colonnes[2]->DefinirTexte(a, u"5e" + IntToStr(static_cast<int32_t>(a % 3 + 1)));
    g.Colonnes[3]->DefinirTexte(a, u"u" + IntToStr(static_cast<int32_t>(1000 + a)));
    g.Colonnes[4]->DefinirTexte(a, a % 4 == 0 ? u"Professeur" : u"Élève");
  }
  g.Liste->SetZiZOptions(g.Liste->ZiZOptions() + TZiZOptions{AvecCreation});
  g.Liste->SetFixedRows(2);
  g.Liste->SetLibellesCreation(u"Créer", u"Créer un utilisateur");
  // An error cell (its record fails) and a split cell.
  g.Colonnes[4]->Remplir = [](uint32_t AArticle, TypeInfosCell&) {
    if (AArticle == 2) throw Exception(u"Profil illisible");
  };
  g.Colonnes[2]->Remplir = [](uint32_t AArticle, TypeInfosCell& AInfos) {
    if (AArticle != 4) return;
    AInfos.FDrawCell = dwSplittedCell;
    AInfos.FSens = sHorizontal;
    AInfos.FSplittedCells = {TypeInfosCell().CreateStd(u"5e"), TypeInfosCell().CreateStd(u"B")};
  };
  g.Colonnes[3]->DefinirTexte(6, u"Compte fusionné sur deux colonnes");
  g.Colonnes[3]->ColSpans[6] = 2;
  g.Colonnes[1]->FIsListBreaker = true;
  g.Liste->SetAvecFusionCellules(true);
  g.Liste->SetLargeurColonneAffichee(3, 90);
  ASSERT_TRUE(g.Liste->SelectionnerLigne(3));
  ASSERT_TRUE(g.Liste->SelectionnerLigne(5));
  if (AEcran) {
    g.Forme->Show();
    ASSERT_TRUE(AttendreFenetreExposee(*g.Liste));
    // The grid repaints its selection in the accent while it holds the
    // focus: the focus goes to another control, so that it shows the
    // picture of the grid without the focus, as offscreen.
    auto* autre = new TEdit(g.Forme.get());
    autre->SetParent(g.Forme.get());
    autre->SetBounds(0, 0, 10, 10);
    autre->SetFocus();
    TraiterEvenements();
    g.Liste->Repaint();
    TraiterEvenements();
  } else {
    g.Peindre();
  }
  const std::string nom = AVariante.empty()       ? "grille-utilisateurs"
                          : AVariante == "sombre" ? "grille-utilisateurs-sombre"
                                                  : "grille-desactivee";
  EXPECT_TRUE(ComparerAvecReference(g.Liste->BitmapPeinture(), nom));
}

TEST(PeintureListe, AUsersListMatchesItsReference) { ComparerGrilleUtilisateurs(false); }

TEST(PeintureListe, TheDarkThemeAndTheDisabledVeilMatchTheirReferences) {
  ComparerGrilleUtilisateurs(false, "sombre");
  ComparerGrilleUtilisateurs(false, "desactivee");
}

// Run by the next test, in a program of its own under Xvfb.
TEST(PeintureListeSousXvfb, TheSamePictureOnARealScreen) {
  ASSERT_TRUE(SessionXvfb::EstSousXvfb());
  ComparerGrilleUtilisateurs(true);
}

TEST(PeintureListe, TheUsersListUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("PeintureListeSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_THAT(r.Sortie, testing::HasSubstr("[  PASSED  ] 2 tests")) << r.Sortie;
}

// Rows whose displayed height is not their stored one: the title row at the
// title height, rows the open search filters out, a zoomed grid. What the
// paint draws there and what a click or a cell rectangle finds must agree,
// and a row shown with no height takes no room.
TEST(PeintureListe, ClicksFindTheRowsDrawnAtTheirDisplayedHeights) {
  GrillePeinte g(4, 12);
  TKerbelListe& l = *g.Liste;
  g.Panneau.SansAutoHauteursTitre = false;
  l.SetHauteurLigne(2, 30);
  l.SetHauteurLigne(4, 0);
  g.Panneau.LignesFiltrees = {3, 6};
  g.Panneau.RechercheAffichee = true;
  const int32_t d = l.DefaultRowHeight();
  const int32_t titre = l.HauteurTitre();
  ASSERT_NE(titre, d);
  struct Cas {
    int32_t Ligne, Stockee, Affichee;
  };
  for (const Cas& c : {Cas{0, d, titre}, Cas{1, d, d}, Cas{2, 30, 30}, Cas{3, d, 0}, Cas{4, 0, 0}, Cas{5, d, d},
                       Cas{6, d, 0}, Cas{7, d, d}}) {
    EXPECT_EQ(l.GetHauteurLigneStockee(c.Ligne), c.Stockee) << c.Ligne;
    EXPECT_EQ(l.GetHauteurLigne(c.Ligne), c.Affichee) << c.Ligne;
  }
  EXPECT_FALSE(l.CelluleSelectionnable(TListCoord{1, 3}, false));

  // Paints and answers the grid rows of the matrix lines, after checking
  // that each drawn line is where the geometry puts its row.
  const auto lignesPeintes = [&] {
    g.Peindre();
    const std::vector<int32_t> lignes = g.S().FListYToRow;
    int32_t basPrecedent = -1;
    for (size_t i = 0; i < lignes.size(); ++i) {
      const int32_t row = lignes[i];
      const TRect r = g.Cellule(1, row).FCellRect;
      EXPECT_EQ(r.Height(), l.GetHauteurLigne(row)) << row;
      // The last line may run past the bottom, where the rectangle is clipped and nothing is clicked.
      const int32_t bas = std::min(r.Bottom, l.Height());
      EXPECT_EQ(Rect(r.Left, r.Top, r.Right, bas), l.CellRect(1, row, true)) << row;
      // The line of the row before is the only thing between two rows.
      if (basPrecedent >= 0) EXPECT_EQ(r.Top, basPrecedent + l.ListLineWidth()) << row;
      basPrecedent = r.Bottom;
      for (const int32_t y : {r.Top, (r.Top + bas) / 2, bas - 1})
        EXPECT_EQ(l.MouseCoord((r.Left + r.Right) / 2, y), (TListCoord{1, row})) << row << " at " << y;
    }
    return lignes;
  };
  EXPECT_EQ(lignesPeintes(), (std::vector<int32_t>{0, 1, 2, 5, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(l.CellRect(1, 1, true).Top, titre + 1);

  // The search filters other rows: the panel says so, the next layout reads them.
  g.Panneau.LignesFiltrees = {5};
  l.LignesFiltreesChangees();
  EXPECT_EQ(lignesPeintes(), (std::vector<int32_t>{0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12}));
  // Closing it shows every row of positive stored height again.
  g.Panneau.RechercheAffichee = false;
  EXPECT_EQ(lignesPeintes(), (std::vector<int32_t>{0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11}));

  // Zoomed, every row is taller: fewer fit, clicks still find them.
  l.SetAvecZoom(true);
  l.Zoomer(2);
  ASSERT_GT(l.FacteurZoomHauteur(), 1.0);
  ASSERT_GT(l.GetHauteurLigne(1), d);
  const std::vector<int32_t> zoomees = lignesPeintes();
  EXPECT_LT(zoomees.size(), 11U);
  EXPECT_EQ(zoomees[3], 3);
}

}  // namespace
}  // namespace orv
