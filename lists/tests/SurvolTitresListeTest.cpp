// The hover feedback over the title rows, driven by pointer moves: the sort
// hint where a click would sort (a frame and the arrow of that sort), the
// move hint where the column may be moved, nothing elsewhere.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/InterfaceurListeEssai.h"
#include "lists/essais/PanneauListeEssai.h"
#include "lists/grid/KerbelListe.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"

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

}  // namespace
}  // namespace orv
