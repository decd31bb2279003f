// The hover feedback driven by pointer moves: over the title rows, the sort
// hint where a click would sort (a frame and the arrow of that sort), the
// move hint where the column may be moved, nothing elsewhere; over the data
// cells, the overlay a column lays on its cell and the direct drawn controls
// drawn again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/InterfaceurCumulsEssai.h"
#include "lists/essais/InterfaceurListeEssai.h"
#include "lists/essais/PanneauListeEssai.h"
#include "lists/grid/ControlesCellules.h"
#include "lists/grid/KerbelListe.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/CurseursNommes.h"

namespace orv {
namespace {

// Four text columns of 80 pixels (numbers 1 to 4) over five articles, one
// title row, shown; with or without data.
struct GrilleTitres {
  explicit GrilleTitres(bool AAvecDonnees = true) : Forme(std::make_unique<TForm>(nullptr)) {
    Panneau.SansAutoHauteursTitre = true;
    Forme->SetBounds(10, 10, 360, 180);
    Liste = CreerListe<TKerbelListe>(Forme.get(), &Panneau);
    Liste->SetParent(Forme.get());
    Liste->SetDimensions(1, 6, false);
    Liste->SetBounds(0, 0, 340, 160);
    for (int32_t i = 0; i < 4; ++i) Liste->AjouterColonne(CreerColonne<TInfoColonneTexteEssai>(u"C" + IntToStr(i), 80));
    if (AAvecDonnees) {
      Modele = Creer<TInterfaceurListeEssai>(true, 5, &Panneau.Journal);
      Liste->SetInterfaceurListe(Ref<IInterfaceurListe>(Modele));
    }
    Forme->Show();
    TraiterEvenements();
    Liste->Repaint();
    TraiterEvenements();
    Panneau.Journal.clear();
  }
  ~GrilleTitres() { Liste->Terminer(); }
  // Moves the pointer over the title of ACol, after leaving the titles.
  void SurvolerTitre(int32_t ACol) {
    const TRect cellule = Liste->CellRect(ACol, 3, false);
    SimulerSouris(*Liste, ActionSouris::Deplacement, mbLeft, TPoint{cellule.Left + 5, cellule.Top + 5});
    Liste->RafraichirEcran();
    const TRect r = Liste->CellRect(ACol, 0, false);
    SimulerSouris(*Liste, ActionSouris::Deplacement, mbLeft, TPoint{(r.Left + r.Right) / 2, r.Top + 4});
    TraiterEvenements();
  }
  std::vector<std::string> Tris() const {
    std::vector<std::string> tris;
    for (const std::string& e : Panneau.Journal)
      if (e.rfind("SurAutoriserTri", 0) == 0) tris.push_back(e);
    return tris;
  }

  TPanneauListeEssai Panneau;
  std::unique_ptr<TForm> Forme;
  TKerbelListe* Liste = nullptr;
  Ref<TInterfaceurListeEssai> Modele;
};

TEST(SurvolTitresListe, TheSortHintAsksThePanelAndShowsTheArrowOfTheSortAClickWouldGive) {
  GrilleTitres g;
  TKerbelListe& l = *g.Liste;
  // Without sort cursor nor moving: nothing over the titles.
  g.SurvolerTitre(1);
  EXPECT_EQ(l.DrapeauxSurvol(), 0);
  EXPECT_FALSE(l.RetourVisuelDessine());
  EXPECT_TRUE(g.Tris().empty());

  g.Panneau.ColonnesTri = {3};
  g.Panneau.SensTris = {-1};
  g.SurvolerTitre(1);
  EXPECT_EQ(g.Tris(), std::vector<std::string>{"SurAutoriserTri C1"});
  EXPECT_EQ(l.DrapeauxSurvol(), 16);
  EXPECT_TRUE(l.RetourVisuelDessine());
  // The column sorted descending shows its arrow down.
  g.SurvolerTitre(2);
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(l), "survol-titre-tri"));
  // Moving within the same title asks once.
  g.Panneau.Journal.clear();
  const TRect r = l.CellRect(2, 0, false);
  SimulerSouris(l, ActionSouris::Deplacement, mbLeft, TPoint{r.Left + 3, r.Top + 3});
  TraiterEvenements();
  EXPECT_TRUE(g.Tris().empty());

  // A refused sort draws nothing.
  g.Panneau.RefuserTri = true;
  g.SurvolerTitre(1);
  EXPECT_EQ(g.Tris(), std::vector<std::string>{"SurAutoriserTri C1"});
  EXPECT_EQ(l.DrapeauxSurvol(), 0);
  EXPECT_FALSE(l.RetourVisuelDessine());
  // Unless the column may be moved: then it is tinted, without arrow.
  l.SetOptions(l.Options().Inclure(goColMoving));
  g.SurvolerTitre(1);
  EXPECT_TRUE(l.RetourVisuelDessine());
  EXPECT_EQ(l.DrapeauxSurvol(), 16);
  g.Panneau.RefuserDeplacementColonne = true;
  g.SurvolerTitre(1);
  EXPECT_FALSE(l.RetourVisuelDessine());
}

TEST(SurvolTitresListe, WithoutDataTheOneSortColumnShowsNoSortHint) {
  GrilleTitres g(false);
  TKerbelListe& l = *g.Liste;
  g.Panneau.ColonnesTri = {3};
  g.SurvolerTitre(2);
  EXPECT_EQ(g.Tris(), std::vector<std::string>{"SurAutoriserTri C2"});
  EXPECT_FALSE(l.RetourVisuelDessine());
  g.SurvolerTitre(1);
  EXPECT_TRUE(l.RetourVisuelDessine());
}

// A column that lays a red bar over the top of its hovered cell.
class ColonneOverlay : public TInfoColonneTexteEssai {
public:
  using TInfoColonneTexteEssai::TInfoColonneTexteEssai;
  int Appels = 0;
  void DessinerCelluleOverlay(int32_t, int32_t, const TRect& ARect, TCanvas& ACanvas, bool,
                              bool& ARafraichir) override {
    ++Appels;
    ACanvas.Brush().SetStyle(bsSolid);
    ACanvas.Brush().SetColor(clRed);
    ACanvas.FillRect(TRect{ARect.Left, ARect.Top, ARect.Right, ARect.Top + 3});
    ARafraichir = true;
  }
};

TEST(SurvolCellulesListe, AColumnOverlayIsDrawnAgainOverTheFeedbackAndDirectControlsCount) {
  GrilleTitres g;
  TKerbelListe& l = *g.Liste;
  auto colonne = CreerColonne<ColonneOverlay>(u"Surcouche", 60);
  ColonneOverlay* overlay = colonne.get();
  l.AjouterColonne(std::move(colonne));
  l.Repaint();
  TraiterEvenements();
  const TRect r = l.CellRect(4, 2, false);
  SimulerSouris(l, ActionSouris::Deplacement, mbLeft, TPoint{r.Left + 10, r.Top + 10});
  TraiterEvenements();
  EXPECT_EQ(l.DrapeauxSurvol() & 2, 2);
  EXPECT_EQ(l.DrapeauxSurvol() & 1, 0);
  // Asked, then drawn again once the old feedback is gone.
  EXPECT_EQ(overlay->Appels, 2);
  const std::unique_ptr<TBitmap> ecran = CaptureControle(l);
  // Red under the tracking frame's light tint.
  const TColor rouge = ColorToRGB(ecran->Canvas().Pixels(r.Left + 10, r.Top + 1));
  EXPECT_GT(GetRValue(rouge), 200) << rouge;
  EXPECT_LT(GetGValue(rouge), 60) << rouge;
  // Another column lays none.
  const TRect autre = l.CellRect(1, 3, false);
  SimulerSouris(l, ActionSouris::Deplacement, mbLeft, TPoint{autre.Left + 10, autre.Top + 10});
  TraiterEvenements();
  EXPECT_EQ(l.DrapeauxSurvol() & 2, 0);
  EXPECT_EQ(overlay->Appels, 2);

  // A direct drawn control no column places on the hovered cell is hidden
  // by the next hover, and nothing is drawn again for it.
  TCellButton* bouton = l.CreerBoutonCode(u"direct", 0xF013, u"", nullptr, 0, 0, dckInnerCellsOverlay);
  const TRect place = l.CellRect(2, 4, false);
  bouton->SetBoundsRect(Rect(place.Left + 2, place.Top + 2, place.Left + 16, place.Top + 16));
  bouton->SetVisible(true);
  const TRect troisieme = l.CellRect(1, 2, false);
  SimulerSouris(l, ActionSouris::Deplacement, mbLeft, TPoint{troisieme.Left + 10, troisieme.Top + 10});
  TraiterEvenements();
  EXPECT_FALSE(bouton->GetVisible());
  EXPECT_EQ(l.DrapeauxSurvol() & 1, 0);
}

// A column that shows a direct button at the right end of its hovered cell,
// its own cells blank.
class ColonneBoutonSurvol : public TInfoColonneTexteEssai {
public:
  using TInfoColonneTexteEssai::TInfoColonneTexteEssai;
  TCellButton* Bouton = nullptr;
  void DessinerCelluleOverlay(int32_t, int32_t, const TRect& ARect, TCanvas&, bool, bool& ARafraichir) override {
    Bouton->SetBoundsRect(Rect(ARect.Right - 20, ARect.Top + 2, ARect.Right - 4, ARect.Top + 18));
    Bouton->SetVisible(true);
    ARafraichir = false;
  }
};

// The dark pixels the window shows in ARect.
int32_t PixelsSombres(TKerbelListe& AListe, const TRect& ARect) {
  const std::unique_ptr<TBitmap> ecran = CaptureControle(AListe);
  int32_t n = 0;
  for (int32_t y = ARect.Top; y < ARect.Bottom; ++y)
    for (int32_t x = ARect.Left; x < ARect.Right; ++x) {
      const TColor c = ColorToRGB(ecran->Canvas().Pixels(x, y));
      if (GetRValue(c) < 120 && GetGValue(c) < 120 && GetBValue(c) < 120) ++n;
    }
  return n;
}

TEST(SurvolCellulesListe, TheDirectControlsShowOnTheHoveredCellOnlyAndTheCursorFollowsThem) {
  GrilleTitres g;
  TKerbelListe& l = *g.Liste;
  g.Forme->SetBounds(10, 10, 460, 180);
  l.SetBounds(0, 0, 440, 160);
  auto colonne = CreerColonne<ColonneBoutonSurvol>(u"Boutons", 100);
  ColonneBoutonSurvol& c = *colonne;
  c.Dessiner = [](int32_t, const TRect&) {};
  l.AjouterColonne(std::move(colonne));
  c.Bouton = l.CreerBoutonCode(u"action", 0xF013, u"", nullptr, 0, 0, dckInnerCellsOverlay);
  l.Repaint();
  TraiterEvenements();
  const auto survoler = [&](TPoint AP) {
    SimulerSouris(l, ActionSouris::Deplacement, mbLeft, AP);
    TraiterEvenements();
  };
  // Entering a cell of the column away from the button: the button shows on
  // that cell, drawn on the window.
  const TRect deux = l.CellRect(4, 2, false);
  survoler(TPoint{deux.Left + 10, deux.Top + 10});
  ASSERT_TRUE(c.Bouton->GetVisible());
  const TRect place = c.Bouton->GetBoundsRect();
  EXPECT_EQ(place.Top, deux.Top + 2);
  EXPECT_EQ(l.DrapeauxSurvol() & 1, 1);
  EXPECT_GT(PixelsSombres(l, place), 0);
  EXPECT_FALSE(c.Bouton->FEtats.Contient(dcsHot));
  EXPECT_EQ(l.Cursor(), l.CurseurNormal());

  // Onto the button within the cell: the button's cursor, drawn hot; off it
  // again: the normal cursor, no longer hot.
  survoler(TPoint{place.Left + 8, place.Top + 8});
  EXPECT_EQ(l.Cursor(), crCurseurClic);
  EXPECT_TRUE(c.Bouton->FEtats.Contient(dcsHot));
  EXPECT_EQ(l.DrapeauxSurvol() & 1, 1);
  survoler(TPoint{deux.Left + 12, deux.Top + 10});
  EXPECT_EQ(l.Cursor(), l.CurseurNormal());
  EXPECT_FALSE(c.Bouton->FEtats.Contient(dcsHot));
  // Moving within the cell away from the button leaves its look alone.
  survoler(TPoint{deux.Left + 14, deux.Top + 11});
  EXPECT_EQ(l.Cursor(), l.CurseurNormal());
  EXPECT_TRUE(c.Bouton->GetVisible());

  // A disabled button keeps the normal cursor and is never hot.
  c.Bouton->SetEnabled(false);
  survoler(TPoint{place.Left + 8, place.Top + 8});
  EXPECT_EQ(l.Cursor(), l.CurseurNormal());
  EXPECT_FALSE(c.Bouton->FEtats.Contient(dcsHot));
  c.Bouton->SetEnabled(true);

  // The next row: the button goes there, nothing of it stays on the first.
  const TRect trois = l.CellRect(4, 3, false);
  survoler(TPoint{trois.Left + 10, trois.Top + 10});
  EXPECT_EQ(c.Bouton->GetBoundsRect().Top, trois.Top + 2);
  EXPECT_EQ(l.ControleEnPoint(place.Left + 8, place.Top + 8, cCentral, 2, false), nullptr);
  EXPECT_EQ(PixelsSombres(l, place), 0);
  EXPECT_GT(PixelsSombres(l, c.Bouton->GetBoundsRect()), 0);
  // Another column places none: the button is hidden.
  const TRect autre = l.CellRect(1, 3, false);
  survoler(TPoint{autre.Left + 10, autre.Top + 10});
  EXPECT_FALSE(c.Bouton->GetVisible());
  EXPECT_EQ(l.DrapeauxSurvol() & 1, 0);
}

// The arrow of a closed grouped row and the button of another are drawn hot
// once under the pointer, with the clicking hand; the text of the row is not.
TEST(SurvolCellulesListe, AGroupedRowsArrowAndButtonAreDrawnHotOnce) {
  TPanneauListeEssai panneau;
  TForm forme(nullptr);
  forme.SetBounds(10, 10, 420, 300);
  TKerbelListe* l = CreerListe<TKerbelListe>(&forme, &panneau);
  l->SetParent(&forme);
  l->SetBounds(0, 0, 400, 280);
  l->SetFixedCols(0);
  l->AjouterColonne(CreerColonne<TInfoColonneTexteEssai>(u"A", 200));
  l->SetNombreNiveaux(3);
  const Ref<TInterfaceurCumulsEssai> modele = Creer<TInterfaceurCumulsEssai>(3, dcLigne);
  modele->Ajouter(1, 0);
  modele->Ajouter(2, 1);
  modele->Ajouter(3, 0);
  modele->Ajouter(4, 3);
  modele->SetDeploye(1, false);
  modele->SetDeploye(3, false);
  modele->Ajuster = [](TypeInfoCumul& ACumul) {
    if (ACumul.NumeroArticle == 3) ACumul.BoutonsCumul = {bcPlus};
  };
  l->SetInterfaceurListe(Ref<IInterfaceurListe>(modele));
  l->DefinirNombreLignes(modele->NombreLignes(), 0, 0);
  forme.Show();
  TraiterEvenements();
  const int32_t f = l->FixedRows();
  TypeInfoCumul premier, second;
  modele->GetInfoCumul(1, premier);
  modele->GetInfoCumul(3, second);
  const TRect r1 = l->CellRect(0, f, false);
  const TRect r2 = l->CellRect(0, f + 1, false);
  const auto survoler = [&](TPoint AP) {
    SimulerSouris(*l, ActionSouris::Deplacement, mbLeft, AP);
    TraiterEvenements();
  };
  survoler(TPoint{l->IndentationCumul(premier, true) + 2, (r1.Top + r1.Bottom) / 2});
  EXPECT_EQ(l->DrapeauxSurvol(), 32);
  EXPECT_EQ(l->Cursor(), crCurseurClic);
  EXPECT_TRUE(l->RetourVisuelDessine());
  const TRect zoneFleche = l->RectSuivi();
  EXPECT_EQ(zoneFleche.Top, r1.Top);
  EXPECT_EQ(zoneFleche.Left, l->IndentationCumul(premier, true));
  // Its button: another zone, drawn hot in the row's own colours.
  const int32_t bouton = l->GaucheBoutonCumul(second, 0) + 2;
  survoler(TPoint{bouton, (r2.Top + r2.Bottom) / 2});
  EXPECT_EQ(l->DrapeauxSurvol(), 32);
  EXPECT_EQ(l->RectSuivi().Left, l->GaucheBoutonCumul(second, 0));
  EXPECT_EQ(l->RectSuivi().Top, r2.Top);
  // The text of the row: no hot part, the hand goes.
  survoler(TPoint{r2.Right - 10, (r2.Top + r2.Bottom) / 2});
  EXPECT_EQ(l->DrapeauxSurvol() & 32, 0);
  EXPECT_NE(l->Cursor(), crCurseurClic);
  l->Terminer();
}

}  // namespace
}  // namespace orv
