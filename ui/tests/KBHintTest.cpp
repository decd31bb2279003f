/*
 * Checks the size, position and painting of the hint windows, the manager that picks their class,
 * and the numbering of the named cursors. Tests that depend on the screen first build an active
 * form on a simulated monitor, because measuring gives an empty rectangle when no form is active.
 * CalcHintRect then gives a size, and ActivateHintData or DisplayHint shows the window and settles
 * where it goes. The application's hint colour and the cursor table are shared by the whole
 * process, so the tests that change them put them back.
 */
#include "ui/controls/KBHint.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ServicesApplication.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/CurseursNommes.h"
#include "ui/controls/KBInfoTypeWindow.h"
#include "ui/html/TexteHtml.h"

namespace orv {
namespace {

// A plain hint of many words: far wider than 450 pixels on one line.
String TexteLong(int AMots) {
  String texte;
  for (int i = 0; i < AMots; ++i) texte += i == 0 ? u"Absences" : u" absences";
  return texte;
}

// An active form on a 1024 x 768 monitor whose work area ends at AHautZone.
struct EcranHint {
  explicit EcranHint(int AHautZone = 740)
      : Moniteurs(DefinirMoniteursEssai({{Rect(0, 0, 1024, 768), Rect(0, 0, 1024, AHautZone), 96, true}})) {
    Forme.SetBounds(100, 100, 300, 200);
    Forme.Show();
    // Measuring needs an active form, so the form is shown, then activated, and the pending events
    // are handled before the test goes on.
    ActiverFenetre(Forme);
    TraiterEvenements();
  }
  // Declared before Forme, so the simulated monitor is in place when the form is built and is
  // still there when it is destroyed.
  GardeEssai Moniteurs;
  TForm Forme{nullptr};
};

TEST(THintManager, MakesTheHintsWhiteAndOursWhenTheyHaveAText) {
  // The application's colour is put back for the tests after this one.
  struct Retablir {
    // Read before the test changes it; the destructor also runs when an ASSERT leaves the test
    // early.
    TColor Couleur = Application()->HintColor;
    ~Retablir() { Application()->HintColor = Couleur; }
  } retablir;
  Application()->HintColor = clInfoBk;
  THintManager gestionnaire;
  EXPECT_EQ(Application()->HintColor, clWhite);
  THintInfo info;
  bool montrer = true;
  String vide;
  gestionnaire.OnShowHint(vide, montrer, info);
  EXPECT_FALSE(info.HintWindowClass);
  String texte = u"Imprimer";
  gestionnaire.OnShowHint(texte, montrer, info);
  ASSERT_TRUE(info.HintWindowClass);
  EXPECT_NE(dynamic_cast<TKBHintCommun*>(info.HintWindowClass().get()), nullptr);
  EXPECT_TRUE(montrer);
}

TEST(TKBHintCommun, NothingWithoutAnActiveForm) {
  TKBHintCommun hint(nullptr);
  // A form left active elsewhere would give a real rectangle, so the check runs only when there is
  // none.
  if (Screen().ActiveForm() == nullptr) EXPECT_EQ(hint.CalcHintRect(0, u"Imprimer", nullptr), TRect{});
}

TEST(TKBHintCommun, APlainHintWiderThan450PixelsWraps) {
  EcranHint ecran;
  TKBHintCommun hint(nullptr);
  const TRect court = hint.CalcHintRect(0, u"Absences", nullptr);
  EXPECT_GT(court.Width(), 6);
  const TRect r = hint.CalcHintRect(0, TexteLong(40), nullptr);
  // 450 limits the text and 6 is the margin around it, so 456 at most; the lower bound of 400
  // shows that lines are filled before they break.
  EXPECT_LE(r.Width(), 450 + 6);
  EXPECT_GT(r.Width(), 400);
  // The one-line hint counts 2 pixels beyond its line, taken off before multiplying: a 15-pixel
  // hint holds a 13-pixel line, and four lines need at least 4 * 13 + 2 = 54.
  EXPECT_GE(r.Height(), 4 * (court.Height() - 2) + 2);
  EXPECT_FALSE(hint.CoupeEnHauteur());
  EXPECT_FALSE(hint.CoupeEnLargeur());
  // A smaller maximum wins.
  EXPECT_LE(hint.CalcHintRect(200, TexteLong(40), nullptr).Width(), 206);
}

TEST(TKBHintCommun, AHintTallerThanTheWorkAreaIsCutAndMarkedRed) {
  EcranHint ecran(300);
  TKBHintCommun hint(nullptr);
  const TRect r = hint.CalcHintRect(0, TexteLong(600), nullptr);
  EXPECT_TRUE(hint.CoupeEnHauteur());
  EXPECT_EQ(r.Height(), 300);
  TBitmap b;
  b.Assign(hint.Bitmap());
  ASSERT_EQ(b.Height(), 300);
  // The bar, 6 to 3 pixels above the bottom, 50 pixels from the ends; the
  // triangle's white inside at the middle.
  EXPECT_EQ(b.Canvas().Pixels(60, 300 - 5), kCouleurMarqueCoupe);
  // The bar's last column: columns Width - 50 to Width - 1 are the 50 left free on the right.
  EXPECT_EQ(b.Canvas().Pixels(b.Width() - 51, 300 - 4), kCouleurMarqueCoupe);
  EXPECT_NE(b.Canvas().Pixels(40, 300 - 5), kCouleurMarqueCoupe);
  EXPECT_EQ(b.Canvas().Pixels(b.Width() / 2, 300 - 7), clWhite);
  EXPECT_EQ(b.Canvas().Pixels(b.Width() / 2, 300 - 1), kCouleurMarqueCoupe);
}

TEST(TKBHintCommun, NearTheBottomRightCornerItOpensAboveAndLeftOfTheCursor) {
  EcranHint ecran;
  // The hint is 100 x 40. From x = 1000 it would end at 1100, past 1024, so it moves left to 900;
  // from y = 730 it would end at 770, past 740, so it moves up to 690. Each direction is decided
  // on its own.
  const struct {
    TPoint Curseur;
    TPoint Coin;
  } cas[] = {
      {{500, 300}, {500, 300}},   // room: at the cursor
      {{1000, 730}, {900, 690}},  // bottom right: above and left
      {{1000, 300}, {900, 300}},  // right only
      {{500, 730}, {500, 690}},   // bottom only
  };
  for (const auto& c : cas) {
    const GardeEssai curseur = DefinirPositionCurseurEssai(c.Curseur);
    TKBHintCommun hint(nullptr);
    hint.ActivateHintData(Rect(0, 0, 100, 40), u"Imprimer", nullptr);
    EXPECT_EQ(hint.Left(), c.Coin.X) << c.Curseur.X << "," << c.Curseur.Y;
    EXPECT_EQ(hint.Top(), c.Coin.Y) << c.Curseur.X << "," << c.Curseur.Y;
    EXPECT_EQ(hint.Width(), 100);
  }
  // The data's point wins over the mouse's, and the data is freed (ASan).
  TKBHintCommun hint(nullptr);
  auto* donnees = new TKBHintData;
  donnees->FCursorPos = TPoint{20, 30};
  hint.ActivateHintData(Rect(0, 0, 100, 40), u"Imprimer", donnees);
  EXPECT_EQ(hint.Left(), 20);
  EXPECT_EQ(hint.Top(), 30);
}

TEST(TKBHintCommun, TheSameHtmlTwiceIsLaidOutOnce) {
  EcranHint ecran;
  TKBHintCommun hint(nullptr);
  const String html = MarquerTexteHtml(u"<b>Salle</b> 12 : <i>occupée</i>", 0);
  const TRect premier = hint.CalcHintRect(0, html, nullptr);
  EXPECT_GT(premier.Width(), 0);
  EXPECT_GT(premier.Height(), 0);
  EXPECT_EQ(hint.NombreMisesEnPageHtml(), 1);
  EXPECT_EQ(hint.CalcHintRect(0, html, nullptr), premier);
  EXPECT_EQ(hint.NombreMisesEnPageHtml(), 1);
  // A different text raises the count to 2, so the layout is skipped because the text is the same,
  // not because the window was already measured.
  hint.CalcHintRect(0, MarquerTexteHtml(u"Salle 13", 0), nullptr);
  EXPECT_EQ(hint.NombreMisesEnPageHtml(), 2);
}

TEST(TKBHintCommun, OnlyTheGuiThreadMayHideIt) {
  TKBHintCommun hint(nullptr);
  EXPECT_TRUE(hint.ShouldHideHint());
  // Starts true, so false can only come from the other thread; the join ends that thread before
  // the value is read.
  bool ailleurs = true;
  std::thread([&] { ailleurs = hint.ShouldHideHint(); }).join();
  EXPECT_FALSE(ailleurs);
}

TEST(TInfoTipWindow, MovesAboveOrBelowWhenItWouldPassTheRightSide) {
  EcranHint ecran;
  TForm& forme = ecran.Forme;
  auto* tip = new TInfoTipWindow(&forme);
  EXPECT_EQ(tip->FControl, &forme);
  EXPECT_EQ(tip->Color(), clWhite);
  const TRect taille = tip->CalcHintRect(250, u"Trois caractères au moins", nullptr);
  // Room on the right: at the point.
  tip->DisplayHint(u"Trois caractères au moins", Rect(0, 100, 1000, 130), TPoint{100, 200});
  EXPECT_EQ(tip->Left(), 100);
  EXPECT_EQ(tip->Top(), 200);
  // Past the right side, the rectangle's top above the room: above the point.
  tip->DisplayHint(u"Trois caractères au moins", Rect(0, 100, 120, 130), TPoint{100, 200});
  // The point is at x = 100 and the right side at 120, leaving 20 pixels across; between the
  // rectangle's top at 100 and the point at 200 there are 100 for the window's height.
  EXPECT_EQ(tip->Top(), 200 - taille.Height());
  // No room above: below by the window's height.
  tip->DisplayHint(u"Trois caractères au moins", Rect(0, 190, 120, 230), TPoint{100, 200});
  // The rectangle's top at 190 leaves only 10 pixels above the point.
  EXPECT_EQ(tip->Top(), 200 + tip->Height());
}

TEST(CurseursNommes, AllFortyTwoNamesResolveAndAMissingOneGivesTheDefault) {
  DeclarerRessourcesControles();
  const auto table = CurseursNommes();
  ASSERT_EQ(table.size(), 42u);
  EXPECT_EQ(table[0].Nom, u"CurseurDoubleClic");
  // Numbers start at 1 while the table starts at 0, so index 24 carries number 25.
  EXPECT_EQ(table[24].Numero, 25);
  EXPECT_EQ(table[24].Nom, u"CurseurClic");
  EXPECT_EQ(table[29].Nom, u"CurseurCtrl+Clic");
  EXPECT_EQ(table[37].Nom, u"CurseurActionImpossible");
  EXPECT_EQ(table[41].Nom, u"CurseurSuppression");
  EnregistrerCurseursNommes();
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].Numero, static_cast<TCursor>(i + 1));
    const TCurseurEcran c = Screen().Cursors(table[i].Numero);
    ASSERT_TRUE(c.Image) << i;
    EXPECT_EQ(c.Image->Width(), 32);
    EXPECT_EQ(c.PointChaud, (TPoint{0, 0}));
  }

  // A resource module without the click cursor: that number shows the default one.
  constexpr HMODULE kModuleCurseurs = 0x5EB0C025;
  RegisterModule(kModuleCurseurs, u"/essai/curseurs");
  std::vector<TRessourceIntegree> sansClic;
  std::vector<TBytes> octets;
  // Room for the whole table up front: emplace_back then never reallocates, and references to
  // earlier elements stay valid while sansClic is built from them.
  octets.reserve(table.size());
  for (const TCurseurNomme& c : table) {
    if (c.Numero == 25) continue;
    octets.emplace_back();
    ASSERT_TRUE(TrouverRessource(HInstance(), TTypeRessource(u"CURSOR"), c.Nom, octets.back()));
    sansClic.push_back(TRessourceIntegree{u"CURSOR", c.Nom, 0, octets.back()});
  }
  DeclarerRessourcesModule(kModuleCurseurs, sansClic);
  EnregistrerCurseursNommes(kModuleCurseurs);
  EXPECT_FALSE(Screen().Cursors(25).Image);
  EXPECT_EQ(Screen().Cursors(25).Forme, crDefault);
  // Number 24 keeps its image, so a missing resource affects its own number only.
  EXPECT_TRUE(Screen().Cursors(24).Image);
  // Registers from the default module again before the test module goes, so later tests find the
  // click cursor under 25.
  EnregistrerCurseursNommes();
  UnregisterModule(kModuleCurseurs);
  EXPECT_TRUE(Screen().Cursors(25).Image);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// The hint windows as shown: a plain hint that wraps, an HTML hint cut in
// height on a short work area.
TEST(KBHintReference, PlainAndCutHtmlHints) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  {
    EcranHint ecran;
    const GardeEssai curseur = DefinirPositionCurseurEssai(TPoint{200, 200});
    TKBHintCommun hint(nullptr);
    const String texte =
        u"Les absences de la semaine sont reportées dans la liste des élèves ; "
        u"les retards le sont à la fin de chaque journée, après la dernière heure de cours.";
    const TRect r = hint.CalcHintRect(0, texte, nullptr);
    hint.ActivateHintData(r, texte, nullptr);
    TraiterEvenements();
    EXPECT_TRUE(ComparerAvecReference(*CaptureControle(hint), "bulle-texte"));
  }
  {
    EcranHint ecran(160);
    const GardeEssai curseur = DefinirPositionCurseurEssai(TPoint{10, 10});
    TKBHintCommun hint(nullptr);
    String html = u"<b>Salles libres cette semaine</b>";
    // One-digit numbers get a leading zero, "Salle 01" to "Salle 30". With the title that makes 31
    // lines, far more than a 160-pixel work area can hold.
    for (int i = 1; i <= 30; ++i) html += u"<br>Salle " + String(i < 10 ? u"0" : u"") + IntToStr(i);
    const String texte = MarquerTexteHtml(html, 180);
    const TRect r = hint.CalcHintRect(0, texte, nullptr);
    EXPECT_TRUE(hint.CoupeEnHauteur());
    hint.ActivateHintData(r, texte, nullptr);
    TraiterEvenements();
    EXPECT_TRUE(ComparerAvecReference(*CaptureControle(hint), "bulle-html-coupee"));
  }
}

}  // namespace
}  // namespace orv
