/*
 * Drives the toasts of a skinned form through simulated clicks and a simulated clock, then
 * compares a picture of the four kinds with a stored reference image. Each test that needs toasts
 * first declares a ToastsInstalles and then the form, so the form is destroyed while the factory
 * is still in place. The picture helper is run by three tests: once with the expected texts, once
 * with a letter missing, and once more in a child run under Xvfb.
 */
#include "ui/dialogs/KBToastForm.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/forms/KBSkinForm.h"
#include "ui/pictograms/KBPiktFontImage.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {
namespace {

// The toast factory installed for one test, as the console installs it at start-up.
class ToastsInstalles {
public:
  // The temporary returned by Creer lives until the end of the full expression, so the object
  // still exists when the new Ref is made from its raw pointer.
  ToastsInstalles() { TFabriqueToastGlobale::Definir(Ref<IInstanciateurToast>(Creer<TInstanciateurToast>().get())); }
  // An empty Ref takes the factory out again, so the next test does not inherit it.
  ~ToastsInstalles() { TFabriqueToastGlobale::Definir(Ref<IInstanciateurToast>()); }
};

// Finds the toasts among the components the form owns. Hidden toasts are listed too, and the
// pointers are borrowed from the form.
std::vector<TKBToastForm*> ToastsDe(TComponent& AFiche) {
  std::vector<TKBToastForm*> toasts;
  for (int i = 0; i < AFiche.ComponentCount(); ++i)
    if (auto* t = dynamic_cast<TKBToastForm*>(AFiche.Components(i))) toasts.push_back(t);
  return toasts;
}

TEST(TKBToastForm, ShownAtTheBottomRightOfTheClientAreaThenMovedAndHiddenByAClick) {
  ToastsInstalles installes;
  TKBSkinForm fiche(nullptr);
  fiche.SetBounds(0, 0, 900, 700);
  DefinirTailleClient(fiche, 800, 600);
  fiche.Show();
  TraiterEvenements();
  // The sizes and margins expected below hold at 96 dpi, so another density ends the test here.
  ASSERT_EQ(fiche.PixelsPerInch(), 96);
  fiche.AfficherToast(0, u"x", true);
  std::vector<TKBToastForm*> toasts = ToastsDe(fiche);
  ASSERT_EQ(toasts.size(), 1u);
  TKBToastForm& toast = *toasts[0];
  EXPECT_TRUE(toast.Visible());
  const TPoint origine = fiche.ClientToScreen(TPoint{0, 0});
  EXPECT_EQ(toast.Width(), 240);
  EXPECT_EQ(toast.Height(), 50);
  // The toast stays two scroll bar widths away from the right edge: 800 - 240 leaves 560, and a
  // bar of 17 pixels would put it at 526 from the client origin.
  EXPECT_EQ(toast.Left(), origine.X + 800 - 240 - 2 * GetSystemMetricsForDpi(SM_CXVSCROLL, 96));
  EXPECT_EQ(toast.Top(), origine.Y + 600 - 50 - 2 * GetSystemMetricsForDpi(SM_CYHSCROLL, 96));
  EXPECT_EQ(toast.Color(), TColor(0x345700));

  // The second call reuses the toast already owned by the form, so the reference taken above stays
  // valid and shows the new kind, text, colour and place.
  fiche.AfficherToast(3, u"Attention", false);
  EXPECT_EQ(ToastsDe(fiche).size(), 1u) << "one toast per form";
  EXPECT_EQ(toast.Genre(), 3);
  EXPECT_EQ(toast.ShowCaption(), u"Attention");
  EXPECT_EQ(toast.Color(), TColor(0x0000B5));
  EXPECT_EQ(toast.Left(), origine.X + 400 - 120) << "centred";
  EXPECT_EQ(toast.Top(), origine.Y + 300 - 25);

  SimulerClic(toast, TPoint{200, 25});
  TraiterEvenements();
  EXPECT_FALSE(toast.Visible());
  EXPECT_FALSE(fiche.ToastVisible());
}

TEST(TKBToastForm, ATimedToastHidesAfterItsDelay) {
  ToastsInstalles installes;
  TKBSkinForm fiche(nullptr);
  fiche.SetBounds(0, 0, 400, 300);
  fiche.Show();
  AvancerTemps(0);
  fiche.AfficherToastTemporaire(1, u"Enregistré", true, 2000);
  // 1999 and then 1 make exactly 2000, which checks both sides of the limit: still visible just
  // before it, hidden on reaching it.
  AvancerTemps(1999);
  EXPECT_TRUE(fiche.ToastVisible());
  AvancerTemps(1);
  EXPECT_FALSE(fiche.ToastVisible());
  // The toast's own timer, for the callers that hold the toast.
  Ref<IToast> toast = TFabriqueToastGlobale::Get()->CreerToast(&fiche);
  toast->AfficherToastTemporaire(2, u"Copié", false, 2000);
  AvancerTemps(2000);
  EXPECT_FALSE(toast->EstVisible());
}

// --- Picture: the four kinds, one above the other ---

void DessinerToasts(StringView AEcart) {
  // The comparison is by pixels, so the fonts are checked first; a non-empty answer stops the
  // helper before anything is drawn.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  ToastsInstalles installes;
  TKBSkinForm fiche(nullptr);
  fiche.SetBounds(0, 0, 400, 300);
  fiche.Show();
  TraiterEvenements();
  TBitmap image;
  image.SetSize(240, 4 * 50);
  const StringView textes[] = {u"Enregistré", u"Copié dans le presse-papiers", u"Base en lecture seule",
                               u"Connexion perdue"};
  for (uint8_t genre = 0; genre < 4; ++genre) {
    Ref<IToast> toast = TFabriqueToastGlobale::Get()->CreerToast(&fiche);
    // Only the fourth kind takes its text from the argument, so a changed argument alters one band
    // of the picture and leaves the other three alone.
    toast->Afficher(genre, genre == 3 ? AEcart : textes[genre], false);
    auto& forme = dynamic_cast<TKBToastForm&>(*toast);
    if (SessionXvfb::EstSousXvfb())
      ASSERT_TRUE(AttendreFenetreActive(forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
    forme.Repaint();
    TraiterEvenements();
    // Each toast is 50 pixels high, so the kinds land at rows 0, 50, 100 and 150 of the 200-pixel
    // image.
    image.Canvas().Draw(0, genre * 50, *CaptureControle(forme));
    toast->Masquer();
  }
  // The expected text must match the reference and another text must not, which shows that the
  // comparison notices a difference as small as one letter.
  if (AEcart == textes[3]) {
    EXPECT_TRUE(ComparerAvecReference(image, "toasts"));
  } else {
    EXPECT_FALSE(ComparerAvecReference(image, "toasts"));
  }
}

TEST(TKBToastFormReference, TheFourKinds) { DessinerToasts(u"Connexion perdue"); }
TEST(TKBToastFormReference, OneGlyphLessIsSeen) { DessinerToasts(u"Connexion perdu"); }
// A suite name of its own lets the filter used below select this test alone.
TEST(TKBToastFormReferenceSousXvfb, TheFourKinds) { DessinerToasts(u"Connexion perdue"); }

TEST(TKBToastFormReference, TheSamePictureUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("TKBToastFormReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // The exit code is not enough, since a run whose filter selects no test can also end with 0; the
  // output must say that one test passed.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
