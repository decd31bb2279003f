#include "ui/html/KBHTMLViewer.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/html/InLineHtml.h"
#include "ui/skin/KBSkinData.h"

namespace orv {
namespace {

// A viewer that counts its layouts and lets the tests set what the pointer would.
class VueEssai : public TKBHTMLViewer {
public:
  using TKBHTMLViewer::TKBHTMLViewer;
  void CalculerMiseEnPage(int AMode) override {
    ++MisesEnPage;
    DernierMode = AMode;
    TKBHTMLViewer::CalculerMiseEnPage(AMode);
  }
  using TKBCustomHTMLViewer::FLienSurvole;
  using TKBCustomHTMLViewer::FSelection;
  int MisesEnPage = 0;
  int DernierMode = -1;
};

// A block of the given size in pixels, with the document's margin of 3 around it.
String Bloc(int ALargeur, int AHauteur) {
  return Format(u"<div style=\"width:%dpx;height:%dpx\">&nbsp;</div>", {ALargeur, AHauteur});
}

// A viewer in a shown form, AW x AH at (0, 0).
struct FormeVue {
  FormeVue(int AW, int AH) : Forme(std::make_unique<TForm>(nullptr)) {
    AvancerTemps(0);
    Forme->SetBounds(20, 20, 500, 400);
    Vue = new VueEssai(Forme.get());
    Vue->SetBounds(0, 0, AW, AH);
    Vue->SetParent(Forme.get());
    Forme->Show();
    TraiterEvenements();
  }
  TControlScrollBar& Barre() { return Vue->VertScrollBar(); }
  std::unique_ptr<TForm> Forme;
  VueEssai* Vue;
};

TEST(KBHTMLViewer, ATallDocumentScrollsItsZoneUnderTheBar) {
  FormeVue f(300, 200);
  const int S = GetSystemMetrics(SM_CXVSCROLL);
  f.Vue->ChargerHtml(Bloc(100, 294));
  EXPECT_TRUE(f.Barre().IsScrollBarVisible());
  EXPECT_EQ(f.Barre().Range(), 300);
  EXPECT_EQ(f.Vue->Zone().Height(), 300);
  EXPECT_EQ(f.Vue->Zone().Width(), 300 - S);
  EXPECT_EQ(f.Vue->Zone().Top(), 0);
  EXPECT_EQ(f.Vue->Height(), 200);
  // Scrolled by the bar, the zone moves up with the position.
  f.Barre().SetPosition(60);
  EXPECT_EQ(f.Vue->Zone().Top(), -60);

  // Without AutoScroll the layout keeps the bar's room, but no bar shows.
  f.Vue->SetAutoScroll(false);
  f.Vue->Recharger();
  EXPECT_FALSE(f.Barre().IsScrollBarVisible());
  EXPECT_EQ(f.Vue->Zone().BoundsRect(), (TRect{0, 0, 300 - S, 200}));

  // RemoveScroll: the whole width, no bar.
  f.Vue->SetAutoScroll(true);
  f.Vue->SetRemoveScroll(true);
  f.Vue->Recharger();
  EXPECT_FALSE(f.Barre().IsScrollBarVisible());
  EXPECT_EQ(f.Barre().Range(), 0);
  EXPECT_EQ(f.Vue->Zone().BoundsRect(), (TRect{0, 0, 300, 200}));
}

TEST(KBHTMLViewer, FixedWidthAndMaximumHeightSizeTheViewer) {
  FormeVue f(400, 200);
  const int S = GetSystemMetrics(SM_CXVSCROLL);
  f.Vue->SetLargeurEtHauteurMax(300, 100);
  const String source = u"<p>Un texte assez long pour la largeur</p>" + Bloc(10, 20);
  f.Vue->ChargerHtml(source);
  // What the document needs at the fixed width, measured on its own.
  THtmlDocument mesure;
  mesure.SetHTMLString(source);
  TypeDrawErrors erreurs;
  const TRect besoin = mesure.Draw(f.Vue->Zone().CanvasDessin(), TRect{0, 0, 300 - S, kHauteurMaxVueHtml},
                                   TypeDrawOptions{doCalcSize, doViewerMode}, erreurs);
  ASSERT_LT(besoin.Right, 300 - S);
  ASSERT_GT(besoin.Right, 150);
  ASSERT_LT(besoin.Bottom, 100);
  EXPECT_EQ(f.Vue->Width(), besoin.Right + S);
  EXPECT_EQ(f.Vue->Height(), besoin.Bottom);
  EXPECT_EQ(f.Vue->CalculerTailleDocument(300), besoin);
  EXPECT_FALSE(f.Barre().IsScrollBarVisible());
  // Taller than the maximum: cut there, under the bar.
  f.Vue->ChargerHtml(Bloc(10, 194));
  EXPECT_EQ(f.Vue->Height(), 100);
  EXPECT_TRUE(f.Barre().IsScrollBarVisible());
  EXPECT_EQ(f.Barre().Range(), 200);

  // Aligned at the top, only the height follows.
  f.Vue->SetAlign(alTop);
  f.Vue->ChargerHtml(Bloc(244, 54));
  EXPECT_EQ(f.Vue->Height(), 60);
  EXPECT_EQ(f.Vue->Width(), f.Forme->ClientWidth());

  // An empty document keeps the viewer at its width, within the maximum height.
  f.Vue->SetAlign(alNone);
  f.Vue->SetBounds(0, 0, 200, 150);
  f.Vue->ChargerHtml(u"");
  EXPECT_FALSE(f.Vue->Document().DocumentReady());
  EXPECT_EQ(f.Vue->Height(), 100);
  EXPECT_EQ(f.Vue->Zone().BoundsRect(), (TRect{0, 0, 200, 100}));
}

TEST(KBHTMLViewer, ADocumentTallerThanTheBarHoldsIsCut) {
  FormeVue f(200, 150);
  f.Vue->ChargerHtml(Bloc(50, 70000));
  EXPECT_EQ(f.Barre().Range(), kHauteurMaxVueHtml);
  EXPECT_EQ(f.Vue->Zone().Height(), kHauteurMaxVueHtml);
}

TEST(KBHTMLViewer, KeysMoveThePage) {
  FormeVue f(300, 180);
  f.Vue->ChargerHtml(Bloc(100, 994));
  ASSERT_EQ(f.Barre().Range(), 1000);
  f.Vue->SetFocus();
  const int fin = 1000 - f.Vue->ClientHeight();
  struct Cas {
    Word Touche;
    int Attendue;
  };
  // From 0: down 180, again 360, Up 350, Home 0, End the last position, Down there stays.
  for (const Cas& c : {Cas{VK_NEXT, 180}, Cas{VK_NEXT, 360}, Cas{VK_UP, 350}, Cas{VK_DOWN, 360}, Cas{VK_PRIOR, 180},
                       Cas{VK_HOME, 0}, Cas{VK_END, fin}, Cas{VK_DOWN, fin}}) {
    SimulerTouche(c.Touche);
    EXPECT_EQ(f.Barre().Position(), c.Attendue) << c.Touche;
    EXPECT_EQ(f.Vue->Zone().Top(), -c.Attendue) << c.Touche;
  }
  // Ctrl+0 takes the zoom back to 1 and lays out from the top.
  f.Vue->Document().SetZoomFactor(2);
  const int avant = f.Vue->MisesEnPage;
  SimulerTouche(VK_NUMPAD0, {ssCtrl});
  EXPECT_FLOAT_EQ(f.Vue->Document().ZoomFactor(), 1);
  EXPECT_EQ(f.Vue->MisesEnPage, avant + 1);
  EXPECT_EQ(f.Barre().Position(), 0);
}

TEST(KBHTMLViewer, TheWheelScrollsAndTellsOnceItIsOver) {
  FormeVue f(300, 180);
  f.Vue->ChargerHtml(Bloc(100, 994));
  int finsDefilement = 0;
  f.Vue->OnPostScroll = [&](TComponent& ASender) {
    EXPECT_EQ(&ASender, f.Vue);
    ++finsDefilement;
  };
  const int pas = f.Barre().Increment() + f.Vue->Document().LineSpacingPx();
  ASSERT_GT(pas, 0);
  SimulerMolette(*f.Vue, -120, TPoint{50, 50});
  SimulerMolette(*f.Vue, -120, TPoint{50, 50});
  SimulerMolette(*f.Vue, 120, TPoint{50, 50});
  EXPECT_EQ(f.Barre().Position(), pas);
  EXPECT_EQ(f.Vue->Zone().Top(), -pas);
  AvancerTemps(499);
  EXPECT_EQ(finsDefilement, 0);
  AvancerTemps(1);
  EXPECT_EQ(finsDefilement, 1);
  AvancerTemps(1000);
  EXPECT_EQ(finsDefilement, 1);
}

// The zoom label as shown over the page, in a 200 x 120 viewer.
TEST(KBHTMLViewer, CtrlWheelZoomsWithALabelThenLaysOut) {
  FormeVue f(200, 120);
  f.Vue->ChargerHtml(u"<p>Un texte</p>");
  int finsZoom = 0;
  f.Vue->OnPostZoom = [&](TComponent&) { ++finsZoom; };

  const int avant = f.Vue->MisesEnPage;
  SimulerMolette(*f.Vue, 120, TPoint{50, 50}, {ssCtrl});
  EXPECT_FLOAT_EQ(f.Vue->Document().ZoomFactor(), 2);
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*f.Vue), "vue-html-zoom-2"));
  AvancerTemps(499);
  EXPECT_EQ(finsZoom, 0);
  EXPECT_EQ(f.Vue->MisesEnPage, avant);
  AvancerTemps(1);
  EXPECT_EQ(finsZoom, 1);
  EXPECT_EQ(f.Vue->MisesEnPage, avant + 1);
  AvancerTemps(1000);
  EXPECT_EQ(finsZoom, 1);

  // Down twice from 2: 1, then 0,5 written with the French separator.
  SimulerMolette(*f.Vue, -120, TPoint{50, 50}, {ssCtrl});
  SimulerMolette(*f.Vue, -120, TPoint{50, 50}, {ssCtrl});
  EXPECT_FLOAT_EQ(f.Vue->Document().ZoomFactor(), 0.5f);
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*f.Vue), "vue-html-zoom-0-50"));
  // The two turns within 500 ms make one layout.
  AvancerTemps(500);
  EXPECT_EQ(finsZoom, 2);
  EXPECT_EQ(f.Vue->MisesEnPage, avant + 2);

  // 0.25 is the least zoom.
  f.Vue->Document().SetZoomFactor(0.25f);
  SimulerMolette(*f.Vue, -120, TPoint{50, 50}, {ssCtrl});
  EXPECT_FLOAT_EQ(f.Vue->Document().ZoomFactor(), 0.25f);
  AvancerTemps(500);

  // RemoveScroll without the debug option: Ctrl+wheel does not zoom.
  f.Vue->SetRemoveScroll(true);
  SimulerMolette(*f.Vue, 120, TPoint{50, 50}, {ssCtrl});
  EXPECT_FLOAT_EQ(f.Vue->Document().ZoomFactor(), 0.25f);
  EXPECT_FALSE(f.Vue->MinuterieActive(TKBCustomHTMLViewer::mtZoom));
}

TEST(KBHTMLViewer, AppendsWithin50MsLayOutOnceAndShowTheEnd) {
  FormeVue f(300, 150);
  f.Vue->ChargerHtml(Bloc(100, 100));
  const int avant = f.Vue->MisesEnPage;
  EXPECT_TRUE(f.Vue->AjouterHtml(Bloc(100, 200)));
  AvancerTemps(30);
  EXPECT_TRUE(f.Vue->AjouterHtml(Bloc(100, 200)));
  AvancerTemps(49);
  EXPECT_EQ(f.Vue->MisesEnPage, avant);
  AvancerTemps(1);
  EXPECT_EQ(f.Vue->MisesEnPage, avant + 1);
  EXPECT_EQ(f.Vue->DernierMode, 1);
  AvancerTemps(200);
  EXPECT_EQ(f.Vue->MisesEnPage, avant + 1);
  EXPECT_GT(f.Barre().Range(), 500);
  EXPECT_EQ(f.Barre().Position(), f.Barre().Range() - f.Vue->ClientHeight());
  EXPECT_EQ(f.Vue->Zone().Top(), -f.Barre().Position());
  // Nothing read: no layout to come.
  EXPECT_FALSE(f.Vue->AjouterHtml(u""));
  EXPECT_FALSE(f.Vue->MinuterieActive(TKBCustomHTMLViewer::mtAjout));
}

TEST(KBHTMLViewer, ResizesWithin50MsLayOutOnce) {
  FormeVue f(300, 150);
  f.Vue->ChargerHtml(Bloc(100, 400));
  const int avant = f.Vue->MisesEnPage;
  for (int h : {160, 170, 180, 190}) {
    f.Vue->SetHeight(h);
    AvancerTemps(10);
  }
  EXPECT_EQ(f.Vue->MisesEnPage, avant);
  AvancerTemps(40);
  EXPECT_EQ(f.Vue->MisesEnPage, avant + 1);
  EXPECT_EQ(f.Vue->DernierMode, 0);
  EXPECT_FALSE(f.Vue->MinuterieActive(TKBCustomHTMLViewer::mtTaille));
  AvancerTemps(200);
  EXPECT_EQ(f.Vue->MisesEnPage, avant + 1);
}

TEST(KBHTMLViewer, AfterDrawRunsLastAndWhatItRaisesStaysThere) {
  FormeVue f(200, 100);
  int appels = 0;
  f.Vue->OnAfterDraw = [&](TComponent&) {
    ++appels;
    throw std::runtime_error("décor");
  };
  EXPECT_NO_THROW(f.Vue->ChargerHtml(u"<p>a</p>"));
  EXPECT_GT(appels, 0);
  EXPECT_NO_THROW(f.Vue->RafraichirSurcouche());

  // Without a parent nothing is painted and the event is not raised.
  TForm forme(nullptr);
  VueEssai seule(&forme);
  int appelsSeule = 0;
  seule.OnAfterDraw = [&](TComponent&) { ++appelsSeule; };
  seule.ChargerHtml(u"<p>a</p>");
  seule.RafraichirSurcouche();
  EXPECT_EQ(appelsSeule, 0);
}

// A roll-over link under the pointer is underlined in its colour; a selection band is tinted.
TEST(KBHTMLViewer, OverlayShowsTheRollOverLinkAndTheSelection) {
  FormeVue f(220, 90);
  f.Vue->SetColor(clWhite);
  f.Vue->ChargerHtml(u"<p>Voir <a href=\"x\" class=\"over\">le lien</a> ici</p><p>Une autre ligne</p>");
  THtmlInLine* lien = nullptr;
  for (THtmlContent* noeud : f.Vue->Document().FlatChildNodes())
    if (auto* enLigne = dynamic_cast<THtmlInLine*>(noeud); enLigne && enLigne->InLineType() == hiA) lien = enLigne;
  ASSERT_NE(lien, nullptr);
  ASSERT_EQ(lien->UrlType(), utRollOver);
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*f.Vue), "vue-html-sans-survol"));

  f.Vue->FLienSurvole = dynamic_cast<THtmlInLine*>(lien->ChildNodes().front().get());
  f.Vue->RafraichirSurcouche();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*f.Vue), "vue-html-lien-survole"));
  EXPECT_TRUE(f.Vue->MinuterieActive(TKBCustomHTMLViewer::mtSurvol));
  // 200 ms later, the pointer being elsewhere, the underline goes.
  auto curseur = DefinirPositionCurseurEssai(TPoint{0, 0});
  AvancerTemps(200);
  EXPECT_EQ(f.Vue->FLienSurvole, nullptr);
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*f.Vue), "vue-html-sans-survol"));

  // Two text boxes on one line merge into one band, grown by a pixel, blended at 48 / 255.
  f.Vue->FSelection->push_back({u"Une", TRect{10, 40, 30, 50}});
  f.Vue->FSelection->push_back({u"autre", TRect{40, 40, 60, 50}});
  f.Vue->RafraichirSurcouche();
  TraiterEvenements();
  const auto capture = CaptureControle(*f.Vue);
  const TColor teinte = capture->Canvas().Pixels(35, 45);
  const TColor selection = GetCouleurSelection();
  const auto melange = [](int AFond, int ACouleur) { return (ACouleur * 48 + AFond * (255 - 48) + 127) / 255; };
  EXPECT_NEAR(GetRValue(teinte), melange(255, GetRValue(selection)), 1);
  EXPECT_NEAR(GetGValue(teinte), melange(255, GetGValue(selection)), 1);
  EXPECT_NEAR(GetBValue(teinte), melange(255, GetBValue(selection)), 1);
  EXPECT_EQ(capture->Canvas().Pixels(9, 39), teinte);
  EXPECT_EQ(capture->Canvas().Pixels(35, 52), clWhite);
  // Cleared, the page comes back as it was.
  f.Vue->EffacerSelection();
  f.Vue->RafraichirSurcouche();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*f.Vue), "vue-html-sans-survol"));
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// The skin data given to the viewer, or found on a skinned parent, gives the document its colours.
TEST(KBHTMLViewer, TheSkinGivesTheDocumentItsColourSet) {
  TForm forme(nullptr);
  TKBSkinData donnees(nullptr);
  TJeuxCouleurs jeu{RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), RGB(10, 11, 12), u"essai"};
  donnees.SetJeuCouleurs(jeu);
  TKBHTMLViewer vue(&forme);
  EXPECT_FALSE(vue.IsInitialized());
  ISkinnable& skinnable = vue;
  skinnable.SetKBSkinData(&donnees);
  EXPECT_TRUE(vue.IsInitialized());
  EXPECT_EQ(vue.Document().JeuCouleur().CouleurFoncee, RGB(7, 8, 9));
  EXPECT_EQ(vue.Document().JeuCouleur().CouleurSombre, RGB(10, 11, 12));

  // A viewer put in an initialised skinnable parent takes its data.
  TKBHTMLViewer enfant(&forme);
  enfant.SetParent(&vue);
  EXPECT_EQ(enfant.GetKBSkinData(), &donnees);
  EXPECT_EQ(enfant.Document().JeuCouleur().CouleurClaire, RGB(1, 2, 3));
}

}  // namespace
}  // namespace orv
