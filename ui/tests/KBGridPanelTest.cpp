// The skinned flow and grid panels: their creation settings, the cells of a grid panel's items and
// the frames DrawBorders draws, neighbours sharing their line.
#include "ui/controls/KBGridPanel.h"

#include <gtest/gtest.h>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Moniteurs.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBFlowPanel.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSplitter.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {
namespace {

// Checks the cell geometry and the painted pixels of skinned panels on forms built for the
// purpose. Colonnes serves rows as well as columns: it adds the entries a collection lacks and
// gives the listed ones absolute sizes, and entries beyond the list keep their settings. The
// geometry test compares computed rectangles, then reads pixels from a capture of the panel. The
// picture tests share DessinerSeparateursGrille, which compares a whole form with a reference
// image; the last test runs it again inside an X session, against the same image.
void Colonnes(TCellCollection& ACellules, std::initializer_list<double> ATailles) {
  while (ACellules.Count() < static_cast<int>(ATailles.size())) ACellules.Add();
  int i = 0;
  for (double taille : ATailles) {
    ACellules.Items(i).SetSizeStyle(ssAbsolute);
    ACellules.Items(i++).SetValue(taille);
  }
}

TEST(TKBGridPanel, CellsOfItemsAndSharedFrameLines) {
  TForm forme(nullptr);
  forme.SetBounds(0, 0, 300, 200);
  forme.SetColor(clWhite);
  auto& grille = Creer<TKBGridPanel>(forme);
  grille.SetParent(&forme);
  grille.SetBounds(0, 0, 200, 100);
  EXPECT_EQ(grille.Font().Name(), u"Arial");
  EXPECT_FALSE(grille.ParentFont());
  // The columns cover x = 0 to 50 and 50 to 110, and the third is empty; the rows cover y = 0 to
  // 30 and 30 to 70.
  Colonnes(grille.ColumnCollection(), {50, 60, 0});
  Colonnes(grille.RowCollection(), {30, 40});
  auto& a = Creer<TKBLabel>(forme);
  auto& b = Creer<TKBLabel>(forme);
  auto& c = Creer<TKBLabel>(forme);
  auto& d = Creer<TKBLabel>(forme);
  grille.ControlCollection().AddControl(a, 0, 0);
  grille.ControlCollection().AddControl(b, 1, 0);
  // The reference is still read after the next AddControl, so the collection must not move its
  // items when it grows.
  TControlItem& large = grille.ControlCollection().AddControl(c, 0, 1);
  large.SetColumnSpan(2);
  TControlItem& vide = grille.ControlCollection().AddControl(d, 2, 1);
  grille.SetDrawBorders(true);
  forme.Show();
  TraiterEvenements();

  // The span adds the two columns, 50 + 60 = 110, over the second row's 40; the shared line is not
  // counted in this size.
  EXPECT_EQ(grille.TailleCellules(&large), (TPoint{110, 40}));
  EXPECT_EQ(grille.TailleCellules(nullptr), (TPoint{0, 0}));
  EXPECT_EQ(grille.RectangleCellule(&grille.ControlCollection().Items(0)), (TRect{0, 0, 50, 30}));
  // A cell with a left neighbour starts one pixel early, 50 - 1 = 49, so both frames fall on the
  // same line. The spanning cell does the same upwards, 30 - 1 = 29.
  EXPECT_EQ(grille.RectangleCellule(&grille.ControlCollection().Items(1)), (TRect{49, 0, 110, 30}));
  EXPECT_EQ(grille.RectangleCellule(&large), (TRect{0, 29, 110, 70}));
  // A column of value 0 has no cell to frame.
  EXPECT_EQ(grille.RectangleCellule(&vide), TRect{});

  // The line between the two first cells is drawn once, at x = 49; inside a cell the background.
  auto capture = CaptureControle(grille);
  EXPECT_EQ(capture->Canvas().Pixels(49, 15), GetCouleurBordure());
  EXPECT_EQ(capture->Canvas().Pixels(0, 15), GetCouleurBordure());
  EXPECT_EQ(capture->Canvas().Pixels(50, 15), grille.Color());
  EXPECT_EQ(capture->Canvas().Pixels(48, 15), grille.Color());
}

TEST(TKBFlowPanel, SkinnedPanelSettings) {
  TForm forme(nullptr);
  forme.SetColor(clTeal);
  auto& flux = Creer<TKBFlowPanel>(forme);
  flux.SetParent(&forme);
  EXPECT_EQ(flux.Font().Name(), u"Arial");
  // The panel was given no colour of its own, so this one must come from the form.
  EXPECT_EQ(flux.Color(), clTeal);
  EXPECT_FALSE(flux.ShowCaption());
  EXPECT_EQ(flux.BevelOuter(), bvNone);
}

// Two splitters (the second under the mouse), a horizontal and a vertical separator line, and a
// grid panel with its cells framed.
void DessinerSeparateursGrille() {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  // The destructor gives up the simulated pointer position even when an ASSERT leaves the function
  // early, so later tests do not inherit it.
  struct CurseurRendu {
    ~CurseurRendu() { RemplacerPositionCurseur(std::nullopt); }
  } curseur;
  TForm forme(nullptr);
  forme.SetBounds(0, 0, 360, 140);
  // A grey under the splitters, so that their white line shows.
  forme.SetColor(RGB(230, 230, 230));
  TKBSplitter* separateurs[2] = {};
  for (int i = 0; i < 2; ++i) {
    auto& panneau = Creer<TPanel>(forme);
    panneau.SetParent(&forme);
    panneau.SetBounds(i * 40, 0, 30, 140);
    panneau.SetAlign(alLeft);
    panneau.SetBevelOuter(bvNone);
    panneau.SetParentBackground(false);
    panneau.SetColor(clWhite);
    separateurs[i] = &Creer<TKBSplitter>(forme);
    separateurs[i]->SetParent(&forme);
    // The left edges 0, 30, 40 and 70 are set before alLeft because docking follows them: panel,
    // splitter, panel, splitter.
    separateurs[i]->SetLeft(i * 40 + 30);
    separateurs[i]->SetAlign(alLeft);
  }
  auto& horizontale = Creer<TKBLineSep>(forme);
  horizontale.SetParent(&forme);
  horizontale.SetBounds(100, 10, 60, 2);
  auto& verticale = Creer<TKBLineSep>(forme);
  verticale.SetParent(&forme);
  verticale.SetVertical(true);
  verticale.SetBounds(130, 20, 2, 100);
  auto& grille = Creer<TKBGridPanel>(forme);
  grille.SetParent(&forme);
  grille.SetBounds(170, 10, 180, 120);
  Colonnes(grille.ColumnCollection(), {80, 90});
  Colonnes(grille.RowCollection(), {40, 40, 30});
  // Five labels go into a grid of 2 x 3 cells, so one cell stays without a control in the picture.
  for (const char16_t* texte : {u"Nom", u"Valeur", u"Port", u"21200", u"Adresse"}) {
    auto& libelle = Creer<TKBLabel>(forme);
    libelle.SetCaption(texte);
    grille.ControlCollection().AddControl(libelle);
  }
  grille.SetDrawBorders(true);
  forme.Show();
  TraiterEvenements();
  // A real X server shows windows asynchronously; entering the splitter or capturing before the
  // form is active could give another picture.
  if (SessionXvfb::EstSousXvfb())
    ASSERT_TRUE(AttendreFenetreActive(forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  // The pointer position and the simulated entry use the same point of the second splitter, so
  // code that reads either one finds the mouse over it.
  RemplacerPositionCurseur(separateurs[1]->ClientToScreen(TPoint{4, 70}));
  SimulerEntree(*separateurs[1], TPoint{4, 70});
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(forme), "separateurs-grille"));
}

TEST(TKBGridPanelReference, SplittersLinesAndFramedCells) { DessinerSeparateursGrille(); }
TEST(TKBGridPanelReferenceSousXvfb, SplittersLinesAndFramedCells) { DessinerSeparateursGrille(); }

TEST(TKBGridPanelReference, TheSamePictureUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("TKBGridPanelReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // The exit code alone is not enough: googletest also returns 0 when the filter matches no test.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
