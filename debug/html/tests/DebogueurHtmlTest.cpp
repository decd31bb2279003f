/*
 * Tests of the HTML tree debugger on a viewer in a shown form, whose document has two table cells
 * that the fixture collects. They compare the debugger's tree, check marks and memo with those
 * cells, then open its window through the viewer. The factory, the main form and the kept window
 * rectangle are shared by the whole program, so the tests that set them put them back.
 */
#include "debug/html/DebogueurHtml.h"

#include <gtest/gtest.h>

#include <vector>

#include "debug/html/FicheSourceHtml.h"
#include "lists/arbre/KBTreeviewListe.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/html/BlockHtml.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/KBHTMLViewer.h"

namespace orv {
namespace {

// Walks the tree depth first, so the cells come in document order; the pointers lead into the
// document and are not copies.
void Cellules(const THtmlContent& ANoeud, std::vector<THtmlContent*>& ACellules) {
  for (const auto& fils : ANoeud.ChildNodes()) {
    if (const auto* bloc = dynamic_cast<const THtmlBlock*>(fils.get()); bloc && bloc->BlockType() == hbTd)
      ACellules.push_back(fils.get());
    Cellules(*fils, ACellules);
  }
}

// A shown viewer of a one-row table.
class DebogueurHtml : public testing::Test {
protected:
  void SetUp() override {
    FForme.SetBounds(0, 0, 300, 200);
    FVue.SetParent(&FForme);
    FVue.SetAlign(alClient);
    FForme.Show();
    FVue.ChargerHtml(u"<table><tr><td title=\"gauche\">a</td><td>b</td></tr></table><p>fin</p>");
    TraiterEvenements();
    // Gathered once, after the pending events have run; a later ChargerHtml does not refresh these
    // pointers.
    Cellules(FVue.Document(), FCellules);
  }

  TForm FForme{nullptr};
  // Declared after the form, the viewer is destroyed before it, its owner.
  TKBHTMLViewer FVue{&FForme};
  std::vector<THtmlContent*> FCellules;
};

TEST_F(DebogueurHtml, TheTreeFollowsTheDocumentFromItsRoot) {
  TKBHtmlDebugger fiche(nullptr, FVue);
  fiche.Charger();
  TKBTreeviewListe& arbre = fiche.TVDebug();
  const uint32_t racine = arbre.PremierNoeud();
  EXPECT_EQ(arbre.GetNoeud(racine).Caption, u"html");
  ASSERT_EQ(FCellules.size(), 2u);
  const uint32_t td = fiche.NoeudArbre(FCellules[0]);
  // 0 means that the tree has no node for this content.
  ASSERT_NE(td, 0u);
  EXPECT_EQ(fiche.NoeudHtml(td), FCellules[0]);
  EXPECT_EQ(fiche.TVDebugHint(td), u"<div>Title: gauche<div>");

  FVue.ChargerHtml(u"");
  TraiterEvenements();
  // The tree is filled again by hand after the new document is loaded.
  fiche.Charger();
  EXPECT_EQ(arbre.NombreNoeuds(), 1) << "a document without node: the root alone";
}

TEST_F(DebogueurHtml, TheCheckMarksACellWhoseHeightChangedAndNotOneThatOnlyMoved) {
  ASSERT_EQ(FCellules.size(), 2u);
  for (THtmlContent* c : FCellules) ASSERT_FALSE(c->Rects().empty());
  // Drawn where laid out (the engine draws a table's cells with the table's offset): no rectangle line.
  for (THtmlContent* c : FCellules) c->Rects() = c->CalcRects();
  EXPECT_EQ(DetailsNoeudHtml(*FCellules[0]).find(u"Calc rect"), String::npos);
  TRect& deplace = FCellules[0]->Rects()[0];
  // The first cell moves 3 to the right and keeps its size; the second grows by 4 in height
  // without moving. Both are references, so the cells themselves change.
  deplace = Rect(deplace.Left + 3, deplace.Top, deplace.Right + 3, deplace.Bottom);
  TRect& agrandi = FCellules[1]->Rects()[0];
  const TRect calcule = FCellules[1]->CalcRects()[0];
  agrandi.Bottom += 4;
  EXPECT_NE(
      DetailsNoeudHtml(*FCellules[1])
          .find(Format(u"Calc rect [%d,%d,%d,%d] %dx%d\r\nDraw rect [%d,%d,%d,%d] %dx%d",
                       {calcule.Left, calcule.Top, calcule.Right, calcule.Bottom, calcule.Width(), calcule.Height(),
                        agrandi.Left, agrandi.Top, agrandi.Right, agrandi.Bottom, agrandi.Width(), agrandi.Height()})),
      String::npos);

  TKBHtmlDebugger fiche(nullptr, FVue);
  fiche.Charger();
  fiche.SetBounds(0, 0, 400, 260);
  fiche.Show();
  // The click runs the comparison; of the two cells only the second, whose height differs, gets
  // checked and red.
  fiche.BoutonRectangles().Click();
  TKBTreeviewListe& arbre = fiche.TVDebug();
  const TypeTreeNode seulementDeplace = arbre.GetNoeud(fiche.NoeudArbre(FCellules[0]));
  const TypeTreeNode change = arbre.GetNoeud(fiche.NoeudArbre(FCellules[1]));
  EXPECT_FALSE(seulementDeplace.Checked);
  EXPECT_TRUE(change.Checked);
  EXPECT_EQ(change.CheckType, ncCheck);
  EXPECT_EQ(change.FontColor, TColor(0x0000FF));
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(fiche.TVDebug()), "debogueur-html-cellule-marquee"));
  // The user may not tick a node.
  bool accepte = true;
  // The handler is called directly, as the tree would for a tick, and must turn the acceptance
  // from true to false.
  arbre.OnNodeChecking(arbre, 1, arbre.GetNoeud(1), accepte);
  EXPECT_FALSE(accepte);
  fiche.Hide();
}

TEST_F(DebogueurHtml, ChoosingANodeFillsTheMemoButASelectionFromTheViewerDoesNot) {
  TKBHtmlDebugger fiche(nullptr, FVue);
  fiche.Charger();
  // A selection made through this method moves the tree's current node but leaves the memo empty,
  // while one made on the tree, below, fills it.
  fiche.SelectionnerContenu(FCellules[1]);
  EXPECT_EQ(fiche.TVDebug().GetNoeudCourant(), fiche.NoeudArbre(FCellules[1]));
  EXPECT_EQ(fiche.Memo().Text(), u"") << "not sent back";
  fiche.TVDebug().SelectionnerNoeud(fiche.NoeudArbre(FCellules[0]));
  EXPECT_EQ(fiche.Memo().Text(), DetailsNoeudHtml(*FCellules[0]));
}

TEST_F(DebogueurHtml, TheViewerOpensItThroughTheInstalledFactoryOnly) {
  // No factory is installed yet, so the request to open must leave the viewer without a debugger.
  FVue.OuvrirDebogueur(true);
  EXPECT_EQ(FVue.Debogueur(), nullptr);
  TOutilsDebogageHtml::DefinirFabriqueDebogueurHtml(
      Ref<IFabriqueDebogueurHtml>(Creer<TInstanciateurTVDebugger>(true).get()));
  FVue.OuvrirDebogueur(true);
  ASSERT_NE(FVue.Debogueur(), nullptr);
  auto* fiche = dynamic_cast<TKBHtmlDebugger*>(FVue.Debogueur()->Fenetre());
  ASSERT_NE(fiche, nullptr);
  EXPECT_TRUE(fiche->Visible());
  EXPECT_GT(fiche->TVDebug().NombreNoeuds(), 1);
  EXPECT_EQ(fiche->Owner(), &FForme);
  Ref<IHtmlTVDebugger> tv;
  ASSERT_TRUE(Supports<IHtmlTVDebugger>(FVue.Debogueur(), tv));
  EXPECT_EQ(tv->GetFiche(), fiche);
  // False closes the debugger, and the viewer then holds none.
  FVue.OuvrirDebogueur(false);
  EXPECT_EQ(FVue.Debogueur(), nullptr);
  TOutilsDebogageHtml::DefinirFabriqueDebogueurHtml({});
}

TEST_F(DebogueurHtml, ItsWindowOpensCentredOnTheMainWindowThenWhereTheUserLeftIt) {
  // One simulated screen makes the expected positions independent of the machine; the guard must
  // live until the end of the test.
  const GardeEssai moniteurs = DefinirMoniteursEssai({{TRect{0, 0, 1920, 1080}, TRect{0, 0, 1920, 1080}, 96, true}});
  // The destructor puts the shared settings back even when a failed ASSERT leaves the test early.
  struct Remise {
    TKBHTMLViewer& Vue;
    ~Remise() {
      Vue.OuvrirDebogueur(false);
      TOutilsDebogageHtml::DefinirFabriqueDebogueurHtml({});
      Application()->SetMainForm(nullptr);
      RectangleFichesDebogage() = TRect{};
    }
  } remise{FVue};
  FForme.SetBounds(100, 100, 1000, 800);
  Application()->SetMainForm(&FForme);
  TraiterEvenements();
  // An all-zero rectangle means that no position was kept, which asks for centring.
  RectangleFichesDebogage() = TRect{};
  TOutilsDebogageHtml::DefinirFabriqueDebogueurHtml(
      Ref<IFabriqueDebogueurHtml>(Creer<TInstanciateurTVDebugger>(true).get()));

  FVue.OuvrirDebogueur(true);
  ASSERT_NE(FVue.Debogueur(), nullptr);
  TCustomForm* fiche = FVue.Debogueur()->Fenetre();
  TraiterEvenements();
  EXPECT_TRUE(fiche->Visible());
  // The main window spans 100 to 1100 by 100 to 900, its centre is (600, 500), and 800 x 600
  // around it gives 200 to 1000 by 200 to 800.
  EXPECT_EQ(fiche->BoundsRect(), (TRect{200, 200, 1000, 800})) << "800 x 600 centred on the main window";

  fiche->SetBounds(40, 50, 500, 300);
  fiche->Close();
  TraiterEvenements();
  ASSERT_EQ(FVue.Debogueur(), nullptr);
  FVue.OuvrirDebogueur(true);
  ASSERT_NE(FVue.Debogueur(), nullptr);
  TraiterEvenements();
  // SetBounds took a width and a height: 40 + 500 and 50 + 300 give the right and bottom edges.
  EXPECT_EQ(FVue.Debogueur()->Fenetre()->BoundsRect(), (TRect{40, 50, 540, 350}));

  // The source window too: centred while nothing was kept, its last bounds given back.
  TRect rect{};
  // Posted before the call, because AfficherSourceHtml returns only once the modal window is
  // closed; the task runs in its loop and cancels it.
  Application()->Boucle().Poster([] {
    if (auto* source = dynamic_cast<TShowSourceForm*>(Screen().ActiveForm())) source->SetModalResult(mrCancel);
  });
  EXPECT_FALSE(AfficherSourceHtml(u"<p>a</p>", rect, nullptr));
  // The bounds come back even after a cancel. They are centred, not the debugger's last ones,
  // since the position comes from the caller's own rectangle.
  EXPECT_EQ(rect, (TRect{200, 200, 1000, 800}));
}

}  // namespace
}  // namespace orv
