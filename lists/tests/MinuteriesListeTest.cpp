// The grid's timers (animated frames, scrolling during a drag, the watch of
// the cursor, the end of the type-ahead) driven by the test clock, the
// frames' picture, and the rescaling after a change of resolution.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/PanneauListeEssai.h"
#include "lists/grid/KerbelListe.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// A grid that counts its invalidations and may run a drag of rows.
class ListeMinuteriesEssai : public TKerbelListe {
public:
  using TKerbelListe::TKerbelListe;
  void Invalidate() override {
    if (!MiseAJourEnCours()) ++Invalidations;
    TKerbelListe::Invalidate();
  }
  bool GlissementDefilant() override { return Glissement; }
  int Invalidations = 0;
  bool Glissement = false;
};

// A shown grid of W x H pixels in a form (rows 18 high, columns 64 wide).
struct GrilleMinut {
  GrilleMinut(int32_t ACols, int32_t ARows, int32_t AW, int32_t AH) : Forme(std::make_unique<TForm>(nullptr)) {
    // The title row keeps its stored height: the rectangles below count it so.
    Panneau.SansAutoHauteursTitre = true;
    AvancerTemps(0);
    Forme->SetBounds(20, 20, AW + 40, AH + 40);
    Liste = CreerListe<ListeMinuteriesEssai>(Forme.get(), &Panneau);
    Liste->SetParent(Forme.get());
    Liste->SetDimensions(ACols, ARows, false);
    Liste->SetBounds(0, 0, AW, AH);
    Forme->Show();
    TraiterEvenements();
    Panneau.Journal.clear();
    Liste->Invalidations = 0;
  }
  ~GrilleMinut() { Liste->Terminer(); }
  TPanneauListeEssai Panneau;
  std::unique_ptr<TForm> Forme;
  ListeMinuteriesEssai* Liste = nullptr;
};

TEST(MinuteriesListe, TheFramesMoveEvery40MsExceptWhileTheUserSizesOrMoves) {
  GrilleMinut g(5, 10, 320, 200);
  ListeMinuteriesEssai& l = *g.Liste;
  l.SetRectsSurbrillance({Rect(65, 19, 194, 56)});
  ASSERT_TRUE(l.MinuterieActive(TKerbelListe::kMinuterieCadres));
  const int32_t d = l.LongueurTiret();
  EXPECT_GT(d, 1);
  EXPECT_EQ(l.PhaseTirets(), 0);
  AvancerTemps(40);
  EXPECT_EQ(l.PhaseTirets(), 1);
  AvancerTemps(39);
  EXPECT_EQ(l.PhaseTirets(), 1);
  AvancerTemps(1);
  EXPECT_EQ(l.PhaseTirets(), 2);
  // Drawn on the window: green dashes on the top side.
  const std::unique_ptr<TBitmap> image = CaptureControle(l);
  int verts = 0;
  for (int x = 65; x < 194; ++x) verts += image->Canvas().Pixels(x, 19) == 0x8000;
  EXPECT_GT(verts, 0);
  // While a column is resized (and in every state up to selecting) the phase stays.
  for (uint8_t etat = 1; etat <= 5; ++etat) {
    l.SetEtatSouris(etat);
    AvancerTemps(40);
    EXPECT_EQ(l.PhaseTirets(), 2) << int{etat};
  }
  l.SetEtatSouris(0);
  // The phase wraps at twice the dash length.
  l.SetPhaseTirets(2 * d - 1);
  AvancerTemps(40);
  EXPECT_EQ(l.PhaseTirets(), 0);
  // Starting the timer again starts its count again.
  AvancerTemps(30);
  l.DemarrerMinuterie(TKerbelListe::kMinuterieCadres, 40);
  AvancerTemps(30);
  EXPECT_EQ(l.PhaseTirets(), 0);
  AvancerTemps(10);
  EXPECT_EQ(l.PhaseTirets(), 1);

  // Emptied: the timer stops and the grid is repainted once.
  l.Invalidations = 0;
  l.SetRectsSurbrillance({});
  EXPECT_FALSE(l.MinuterieActive(TKerbelListe::kMinuterieCadres));
  EXPECT_EQ(l.Invalidations, 1);
  EXPECT_TRUE(l.RectsSurbrillance().empty());
  AvancerTemps(200);
  EXPECT_EQ(l.PhaseTirets(), 1);
  l.SetRectsSurbrillance({});
  EXPECT_EQ(l.Invalidations, 1);
}

TEST(MinuteriesListe, ADragJustAboveTheDataScrollsUpOneRowEach250Ms) {
  GrilleMinut g(5, 40, 320, 200);
  ListeMinuteriesEssai& l = *g.Liste;
  l.Glissement = true;
  l.MoveTopLeft(1, 4);
  TListZiZDrawInfo info;
  l.CalcDrawInfo(info);
  // Over the title row, just above the first data row.
  auto curseur = DefinirPositionCurseurEssai(l.ClientToScreen(TPoint{100, info.FixedBoundaryY - 1}));
  l.DemarrerMinuterie(TKerbelListe::kMinuterieDefilementGlisser, 250);
  AvancerTemps(249);
  EXPECT_EQ(l.TopRow(), 4);
  AvancerTemps(1);
  EXPECT_EQ(l.TopRow(), 3);
  AvancerTemps(250);
  EXPECT_EQ(l.TopRow(), 2);
  AvancerTemps(250);
  EXPECT_EQ(l.TopRow(), 1);
  AvancerTemps(1000);
  EXPECT_EQ(l.TopRow(), 1);
  EXPECT_EQ(l.TopLeft().X, 1);

  // Over the data: nothing; without a drag that places rows: nothing.
  {
    auto dedans = DefinirPositionCurseurEssai(l.ClientToScreen(TPoint{100, 100}));
    l.MoveTopLeft(1, 4);
    AvancerTemps(500);
    EXPECT_EQ(l.TopRow(), 4);
  }
  l.Glissement = false;
  AvancerTemps(500);
  EXPECT_EQ(l.TopRow(), 4);
  // Below the data, as far as a scroll bar's height: down, up to the last
  // top row that shows the last row.
  l.Glissement = true;
  auto dessous = DefinirPositionCurseurEssai(l.ClientToScreen(TPoint{100, info.ListBoundaryY + 2}));
  AvancerTemps(250);
  EXPECT_EQ(l.TopRow(), 5);
  l.MoveTopLeft(1, l.CalcMaxTopLeft().Y);
  AvancerTemps(250);
  EXPECT_EQ(l.TopRow(), l.CalcMaxTopLeft().Y);
  l.ArreterMinuterie(TKerbelListe::kMinuterieDefilementGlisser);
  EXPECT_FALSE(l.MinuterieActive(TKerbelListe::kMinuterieDefilementGlisser));
}

TEST(MinuteriesListe, TheHoverWatchAndTheTypeAheadEnd) {
  GrilleMinut g(5, 10, 320, 200);
  ListeMinuteriesEssai& l = *g.Liste;
  for (const auto& [longueur, attendu] :
       std::vector<std::pair<int32_t, unsigned>>{{0, 1000}, {1, 1300}, {5, 2500}, {9, 2500}})
    EXPECT_EQ(TKerbelListe::IntervalleFinRecherche(longueur), attendu) << longueur;
  l.DemarrerMinuterie(TKerbelListe::kMinuterieRecherche, TKerbelListe::IntervalleFinRecherche(2));
  AvancerTemps(1599);
  EXPECT_TRUE(l.MinuterieActive(TKerbelListe::kMinuterieRecherche));
  AvancerTemps(1);
  EXPECT_FALSE(l.MinuterieActive(TKerbelListe::kMinuterieRecherche));

  // The watch goes on while the cursor is over the grid, stops once it left.
  {
    auto dedans = DefinirPositionCurseurEssai(l.ClientToScreen(TPoint{10, 10}));
    l.DemarrerMinuterie(TKerbelListe::kMinuterieSurvol, 150);
    AvancerTemps(450);
    EXPECT_TRUE(l.MinuterieActive(TKerbelListe::kMinuterieSurvol));
  }
  auto dehors = DefinirPositionCurseurEssai(l.ClientToScreen(TPoint{330, 10}));
  AvancerTemps(150);
  EXPECT_FALSE(l.MinuterieActive(TKerbelListe::kMinuterieSurvol));
}

TEST(MinuteriesListe, BlockRectanglesWithAndWithoutTheirLines) {
  GrilleMinut g(10, 10, 320, 200);
  ListeMinuteriesEssai& l = *g.Liste;
  TListZiZDrawInfo info;
  l.CalcDrawInfo(info);
  TRect r;
  l.RectangleBloc(1, 1, 2, 2, r, false, info, true);
  EXPECT_EQ(r, Rect(65, 19, 194, 56));
  l.RectangleBloc(1, 1, 2, 2, r, true, info, true);
  EXPECT_EQ(r, Rect(65, 19, 195, 57));
  l.RectangleBloc(2, 2, 1, 1, r, true, info, true);
  EXPECT_EQ(r, TRect());
  // Starting beyond what is shown: nothing with clip.
  l.RectangleBloc(8, 1, 9, 1, r, false, info, true);
  EXPECT_EQ(r, TRect());
}

// A column whose default width cannot be had.
class ColonneSansLargeur : public TInfoColonneTexteEssai {
public:
  using TInfoColonneTexteEssai::TInfoColonneTexteEssai;
  int32_t GetLargeurDefaultAuDPI() override {
    if (LeverLargeur) throw Exception(u"Largeur introuvable");
    return TInfoColonneTexteEssai::GetLargeurDefaultAuDPI();
  }
  bool LeverLargeur = false;
};

TEST(MinuteriesListe, RescalingFollowsTheNewResolution) {
  // Without column sizing: every stored width and the defaults scale.
  {
    GrilleMinut g(5, 10, 320, 200);
    ListeMinuteriesEssai& l = *g.Liste;
    l.SetLargeurColonneAffichee(2, 40);
    l.SetHauteurLigne(3, 20);
    l.Invalidations = 0;
    g.Panneau.Journal.clear();
    l.ChangeScale(3, 2);
    EXPECT_EQ(l.GetLargeurColonneAffichee(2), 60);
    EXPECT_EQ(l.GetLargeurColonneAffichee(1), 96);
    EXPECT_EQ(l.DefaultColWidth(), 96);
    EXPECT_EQ(l.GetHauteurLigneStockee(3), 30);
    EXPECT_EQ(l.DefaultRowHeight(), 27);
    EXPECT_EQ(l.HauteurTitre(), 45);
    EXPECT_EQ(l.Zoom(), 1);
    EXPECT_TRUE(l.MisALEchelle());
    EXPECT_FALSE(l.MiseAJourEnCours());
    // One repaint, the panel told of the heights once.
    EXPECT_EQ(l.Invalidations, 1);
    EXPECT_EQ(std::count(g.Panneau.Journal.begin(), g.Panneau.Journal.end(), "HauteursLignesChangees"), 1);
  }
  // With column sizing: a width from a saved layout stays, the others take
  // their default; with row sizing the heights stay.
  GrilleMinut g(1, 10, 320, 200);
  ListeMinuteriesEssai& l = *g.Liste;
  l.SetOptions(l.Options() + TListOptions{goColSizing, goRowSizing});
  auto sauvee = CreerColonne<ColonneSansLargeur>(u"Sauvee", 80);
  sauvee->SetLargeurLuePersistance(true);
  sauvee->Largeur = 50;
  l.AjouterColonne(std::move(sauvee));
  l.AjouterColonne(CreerColonne<ColonneSansLargeur>(u"Defaut", 80));
  l.SetLargeurColonneAffichee(1, 33);
  l.SetHauteurLigne(3, 20);
  l.ChangeScale(3, 2);
  EXPECT_EQ(l.GetLargeurColonneAffichee(0), 50);
  EXPECT_EQ(l.GetLargeurColonneAffichee(1), l.ColonnesAffichees()[1]->GetLargeurDefaultAuDPI());
  EXPECT_EQ(l.GetLargeurColonneAffichee(1), 80);
  EXPECT_EQ(l.GetHauteurLigneStockee(3), 20);
  // A failure inside still closes the bracket.
  static_cast<ColonneSansLargeur*>(l.ColonnesAffichees()[1])->LeverLargeur = true;
  EXPECT_THROW(l.ChangeScale(2, 3), Exception);
  EXPECT_FALSE(l.MiseAJourEnCours());
}

// The frames at phase 3 around two blocks of a painted grid.
void DessinerCadresDeReference(TKerbelListe& AListe, TBitmap& AImage) {
  AImage.SetSize(260, 130);
  TCanvas& c = AImage.Canvas();
  c.Brush().SetColor(clWhite);
  c.FillRect(Rect(0, 0, 260, 130));
  c.Brush().SetColor(0xE0E0E0);
  c.FillRect(Rect(0, 0, 260, 18));
  c.FillRect(Rect(0, 0, 64, 130));
  c.Brush().SetColor(0xC0C0C0);
  for (int x = 64; x < 260; x += 65) c.FillRect(Rect(x, 0, x + 1, 130));
  for (int y = 18; y < 130; y += 19) c.FillRect(Rect(0, y, 260, y + 1));
  AListe.SetRectsSurbrillance({Rect(65, 19, 194, 56), Rect(130, 76, 260, 114)});
  AListe.SetPhaseTirets(3);
  AListe.DessinerCadresAnimes(c);
  AListe.SetRectsSurbrillance({});
}

TEST(MinuteriesListe, TheFramesPicture) {
  GrilleMinut g(5, 10, 320, 200);
  TBitmap image;
  DessinerCadresDeReference(*g.Liste, image);
  EXPECT_TRUE(ComparerAvecReference(image, "cadres-animes"));
  // Past half the period, the dash that started before each corner shows
  // its end there: on the top side from the left corner.
  TKerbelListe& l = *g.Liste;
  l.SetRectsSurbrillance({Rect(10, 10, 100, 60)});
  const int32_t d = l.LongueurTiret();
  l.SetPhaseTirets(d + 2);
  TBitmap petite;
  petite.SetSize(120, 80);
  l.DessinerCadresAnimes(petite.Canvas());
  EXPECT_EQ(petite.Canvas().Pixels(10, 10), 0x8000);
  EXPECT_EQ(petite.Canvas().Pixels(11, 10), 0x8000);
  EXPECT_EQ(petite.Canvas().Pixels(12, 10), 0xFFFFFF);
  EXPECT_EQ(petite.Canvas().Pixels(10 + d + 2, 10), 0x8000);
  // The left side travels upwards: its piece ends at the bottom corner.
  EXPECT_EQ(petite.Canvas().Pixels(10, 59), 0x8000);
  EXPECT_EQ(petite.Canvas().Pixels(10, 57), 0xFFFFFF);
}

// Run by the next test, in a program of its own under Xvfb.
TEST(CadresAnimesSousXvfb, TheSamePictureOnARealScreen) {
  ASSERT_TRUE(SessionXvfb::EstSousXvfb());
  GrilleMinut g(5, 10, 320, 200);
  TBitmap image;
  DessinerCadresDeReference(*g.Liste, image);
  EXPECT_TRUE(ComparerAvecReference(image, "cadres-animes"));
}

TEST(MinuteriesListe, TheFramesPictureUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("CadresAnimesSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_THAT(r.Sortie, testing::HasSubstr("[  PASSED  ] 1 test")) << r.Sortie;
}

}  // namespace
}  // namespace orv
