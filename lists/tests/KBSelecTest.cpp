// The choice window: where it opens next to a rectangle, how its runs end (modal and popup, the
// results 0 to 3), what its bar shows, how it follows the sizes its list asks, and the standard
// choice dialogs with their two simple contents.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "lists/essais/RessourcesDessinEssai.h"
#include "lists/grid/KerbelListe.h"
#include "lists/panel/KBSkinListe.h"
#include "lists/selection/KBSelec.h"
#include "lists/selection/KBSelecStd.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBStdCtrls.h"

namespace orv {
namespace {

// --- Placement next to a rectangle (no screen needed)

struct CasPlacementSelec {
  // The window's wanted size, the rectangle it must leave visible, the work area, and the place
  // expected.
  const char* Nom;
  int32_t Largeur, Hauteur;
  TRect Rectangle;
  TRect Zone;
  TRect Attendu;
};

// The comparisons are strict, so rectangles that merely share an edge do not overlap: one ending
// at 10 and one starting at 10 are apart.
bool SeChevauchent(const TRect& AA, const TRect& AB) {
  return AA.Left < AB.Right && AB.Left < AA.Right && AA.Top < AB.Bottom && AB.Top < AA.Bottom;
}

TEST(KBSelecPlacement, NextToTheRectangleInsideTheWorkArea) {
  const TRect ecran = Rect(0, 0, 1024, 768);
  // A gap of 5 pixels is kept. First row: left 180 + 5 = 185, top 124 + 5 = 129. In the corner, a
  // tall window ends at 700 - 5 = 695 and touches the right edge, while a wide one ends at 900 - 5
  // = 895 and touches the bottom. When one edge alone is passed, the window slides back along that
  // direction: 768 - 300 = 468.
  const CasPlacementSelec cas[] = {
      {"below right of the corner", 200, 300, Rect(100, 100, 180, 124), ecran, Rect(185, 129, 385, 429)},
      {"corner, taller than wide: above", 200, 300, Rect(900, 700, 980, 724), ecran, Rect(824, 395, 1024, 695)},
      {"corner, wider than tall: to the left", 300, 200, Rect(900, 700, 980, 724), ecran, Rect(595, 568, 895, 768)},
      {"right edge only: moved left", 200, 100, Rect(900, 100, 980, 124), ecran, Rect(824, 129, 1024, 229)},
      {"bottom edge only: moved up", 200, 300, Rect(100, 600, 180, 624), ecran, Rect(185, 468, 385, 768)},
      {"taller than the area: top at 0, shortened", 200, 900, Rect(100, 100, 180, 124), ecran, Rect(185, 0, 385, 768)},
      {"an area of 10 pixels: 20 pixels high", 200, 60, Rect(100, 0, 180, 2), Rect(0, 0, 1024, 10),
       Rect(185, 0, 385, 20)},
      {"another monitor's area", 200, 300, Rect(1100, 100, 1180, 124), Rect(1024, 0, 2048, 768),
       Rect(1185, 129, 1385, 429)},
  };
  for (const CasPlacementSelec& c : cas) {
    const TRect place = CalculerPlacePresDuRect(c.Largeur, c.Hauteur, c.Rectangle, c.Zone);
    EXPECT_EQ(place, c.Attendu) << c.Nom;
    // Checked when the wanted height was kept; a shortened window is judged by its expected place
    // alone.
    if (place.Height() == c.Hauteur) EXPECT_FALSE(SeChevauchent(place, c.Rectangle)) << c.Nom;
  }
}

// --- A content of labels

class TContenuChoixSelecEssai : public TContenuSelec {
public:
  // ARefuse makes the content report that it filled nothing, which is how a test gets a run that
  // cannot start.
  explicit TContenuChoixSelecEssai(int32_t ANombre, bool ARefuse = false)
      : TContenuSelec(false), FNombre(ANombre), FRefuse(ARefuse) {}
  // Accepts whatever is selected and counts the call, so that a test can tell a close that
  // validates from one that does not.
  bool Valider(TListeSelec&, const TypeLignesSelec&, const TypeLignesSelec&) override {
    ++Validations;
    return true;
  }
  // Gives the row count and leaves both selections as received; the counter shows how often the
  // list was loaded.
  bool Remplir(TListeSelec&, TypeLignesSelec&, TypeLignesSelec&, int32_t& ANombre, bool) override {
    ++Remplissages;
    ANombre = FNombre;
    return ResultatRemplir(FRefuse ? TypeRemplissage::RienRempli : TypeRemplissage::Rempli);
  }
  // The text depends on the row alone: row 2 reads "Valeur 2" in whichever column.
  String GetTexteCellule(TListeSelec&, int32_t, int32_t ALigne) override { return Format(u"Valeur %d", {ALigne}); }
  int32_t Validations = 0;
  int32_t Remplissages = 0;

private:
  int32_t FNombre;
  bool FRefuse;
};

// Runs ALancement with AAction posted to run once the window is up. A window the action left
// open is closed with 3, so that a fault fails the test instead of hanging it.
TModalResult LancerSelec(TKBSelec& AFenetre, const std::function<void()>& AAction,
                         const std::function<TModalResult()>& ALancement) {
  // Posted before the launch because the launch does not return while the window is open: the
  // action has to run inside its event loop. Capturing by reference works since this function is
  // still waiting then.
  BoucleEssais().Poster([&] {
    // Lets the window finish opening before the action clicks on it or sends it keys.
    TraiterEvenements();
    AAction();
    TraiterEvenements();
    // A case whose action closes nothing therefore ends with mrAbort, and one case of the table
    // below counts on it.
    if (AFenetre.Visible() && AFenetre.ModalResult() == mrNone) AFenetre.Fermer(mrAbort);
  });
  return ALancement();
}

// In the control's own coordinates, as the simulated clicks take them.
TPoint CentreSelec(const TControl& AControle) { return TPoint{AControle.Width() / 2, AControle.Height() / 2}; }

// The centre of a content row of the window's grid.
TPoint CentreLigneSelec(TKBSelec& AFenetre, int32_t ALigne) {
  // ALigne counts content rows from 0, so the fixed rows are added: with one title row, row 3 is
  // row 4 of the grid. The last column is used, away from the first one where a check box may be.
  TKerbelListe& grille = AFenetre.Liste().Grille();
  const TRect r = grille.CellRect(grille.ColCount() - 1, grille.FixedRows() + ALigne, false);
  return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

TEST(KBSelec, TheDesignOfTheWindowAndItsBar) {
  // Owns the window, which is therefore freed with it at the end of the test; the reference below
  // must not be used beyond that.
  TComponent proprietaire(nullptr);
  TKBSelec& f = TKBSelec::CreateAvecProprietaire(proprietaire, u"Choix", nullptr, TRect{});
  EXPECT_EQ(f.Caption(), u"Choix");
  EXPECT_EQ(f.BoutonValider->Caption(), u"Valider");
  // No list has been loaded yet, so there is nothing to validate.
  EXPECT_FALSE(f.BoutonValider->Enabled());
  EXPECT_EQ(f.BoutonFermer->Caption(), u"Annuler");
  EXPECT_EQ(f.BoutonFermer->ModalResult(), mrCancel);
  // Together with the result mrCancel above, this lets Escape end the run like a click on the
  // button.
  EXPECT_TRUE(f.BoutonFermer->Cancel());
  EXPECT_FALSE(f.BoutonCustom->Visible());
  EXPECT_FALSE(f.KeyPreview());
  // The window refuses key preview: the property still reads false after being set.
  f.SetKeyPreview(true);
  EXPECT_FALSE(f.KeyPreview());
  // Fermer, Valider and the margin between them.
  EXPECT_EQ(f.GetLargeurBoutons(), 69 + 69 + 3);
  // As wide as its bar and its frame, or its minimum width.
  EXPECT_EQ(f.Width(), std::max(TKBSelec::kLargeurMin, f.GetLargeurBoutons() + f.GetLargeurCadre()));
}

TEST(KBSelec, AnEmptyCustomCaptionHidesTheButtonAndNarrowsTheBar) {
  TComponent proprietaire(nullptr);
  TKBSelec& f = TKBSelec::CreateAvecProprietaire(proprietaire, u"Choix", nullptr, TRect{});
  // The width without the third button, used as the base for both comparisons.
  const int32_t sans = f.GetLargeurBoutons();
  f.SetBoutonCustom(u"Tester", [](const TRect&) { return cActionNeutre; });
  EXPECT_TRUE(f.BoutonCustom->Visible());
  // The button adds its 73 pixels and one more margin of 3, making 217 where the bar had 141.
  EXPECT_EQ(f.GetLargeurBoutons(), sans + 73 + 3);
  // An empty caption removes the button, and its width and margin are given back: nothing of the
  // first call remains.
  f.SetBoutonCustom(u"", nullptr);
  EXPECT_FALSE(f.BoutonCustom->Visible());
  EXPECT_EQ(f.GetLargeurBoutons(), sans);
}

TEST(KBSelec, AContentTheListRefusesEndsWithAbortAndShowsNothing) {
  TComponent proprietaire(nullptr);
  TKBSelec& f = TKBSelec::CreateAvecProprietaire(proprietaire, u"Choix", nullptr, TRect{});
  TContenuChoixSelecEssai contenu(4, true);
  // Called directly, without LancerSelec: the refusal makes it return before a window is shown, so
  // there is no loop in which to act.
  EXPECT_EQ(f.Executer(&contenu, {cSelecModale}, {}), mrAbort);
  EXPECT_FALSE(f.Visible());
  EXPECT_FALSE(f.Lancee());
}

TEST(KBSelec, ASelfFreeingPopupAnswersAtOnceAndGoesWhenClosed) {
  TComponent proprietaire(nullptr);
  TKBSelec& f = TKBSelec::CreateAvecProprietaire(proprietaire, u"Choix", nullptr, Rect(100, 100, 180, 124));
  TContenuChoixSelecEssai contenu(4);
  // Expires when the window is destroyed, which lets the test observe the end without touching the
  // window itself.
  const std::weak_ptr<const bool> vie = f.JetonVie();
  // With cSelecAutodetruire the call returns while the window is still up, so mrNone means "no
  // answer yet". The content must live until the window closes. The other option keeps the window
  // open if it loses the focus.
  EXPECT_EQ(f.Executer(&contenu, {cSelecAutodetruire, cSelecResterSurPerteFocus}, {}), mrNone);
  EXPECT_TRUE(f.Visible());
  f.Close();
  // The window is freed by the time these events have been handled; f is not to be used from here
  // on.
  TraiterEvenements();
  EXPECT_TRUE(vie.expired());
}

// How a run ends: the result, the list's validations on the way.
struct CasFinSelec {
  // Validations is the number of times the content's Valider must have run by the end, and tells
  // apart runs that end with the same result.
  const char* Nom;
  TypeOptionsSelec Options;
  TypeOptionsListeSelec OptionsListe;
  std::function<void(TKBSelec&)> Action;
  TModalResult Resultat;
  int32_t Validations;
};

TEST(KBSelec, HowARunEnds) {
  // Escape, Annuler and the popup's close answer mrCancel without validating. Calls to
  // SurFinValidation stand for the list reporting its outcome, which is why the content's own
  // counter stays at 0 even when the result is mrOk.
  const CasFinSelec cas[] = {
      {"Escape", {cSelecModale}, {}, [](TKBSelec&) { SimulerTouche(VK_ESCAPE); }, mrCancel, 0},
      {"Annuler",
       {cSelecModale},
       {},
       [](TKBSelec& AFenetre) { SimulerClic(*AFenetre.BoutonFermer, CentreSelec(*AFenetre.BoutonFermer)); },
       mrCancel,
       0},
      {"the list validated",
       {cSelecModale},
       {},
       [](TKBSelec& AFenetre) { AFenetre.SurFinValidation(AFenetre.Liste(), cValidationOk); },
       mrOk,
       0},
      {"the list's validation abandoned",
       {cSelecModale},
       {},
       [](TKBSelec& AFenetre) { AFenetre.SurFinValidation(AFenetre.Liste(), cValidationAbort); },
       mrAbort,
       0},
      {"a validation still waiting",
       {cSelecModale},
       {},
       [](TKBSelec& AFenetre) { AFenetre.SurFinValidation(AFenetre.Liste(), cValidationEnAttente); },
       mrAbort,
       0},
      {"a popup closed by Annuler", {}, {}, [](TKBSelec& AFenetre) { AFenetre.BoutonFermer->Click(); }, mrCancel, 0},
      {"close only: Fermer validates first",
       {cSelecModale},
       {cSelecSansColorierSelection},
       [](TKBSelec& AFenetre) {
         // Without a coloured selection there is nothing to confirm: Valider goes and the other
         // button reads Fermer. Its click validates once, yet the result is still mrCancel.
         EXPECT_FALSE(AFenetre.BoutonValider->Visible());
         EXPECT_EQ(AFenetre.BoutonFermer->Caption(), u"Fermer");
         SimulerClic(*AFenetre.BoutonFermer, CentreSelec(*AFenetre.BoutonFermer));
       },
       mrCancel,
       1},
      {"close only by option",
       {cSelecModale, cSelecAvecBoutonFermer},
       {},
       [](TKBSelec& AFenetre) { EXPECT_FALSE(AFenetre.BoutonValider->Visible()); },
       mrAbort,
       0},
      {"a pure edit list closes without validating",
       {cSelecModale},
       {cSelecEditionPure},
       [](TKBSelec& AFenetre) { AFenetre.BoutonFermer->Click(); },
       mrCancel,
       0},
  };
  for (const CasFinSelec& c : cas) {
    // A new owner, window and content per row, so that options and counters start afresh.
    TComponent proprietaire(nullptr);
    TKBSelec& f = TKBSelec::CreateAvecProprietaire(proprietaire, u"Choix", nullptr, TRect{});
    TContenuChoixSelecEssai contenu(4);
    const TModalResult r = LancerSelec(
        f, [&] { c.Action(f); }, [&] { return f.Executer(&contenu, c.Options, c.OptionsListe); });
    EXPECT_EQ(r, c.Resultat) << c.Nom;
    EXPECT_EQ(contenu.Validations, c.Validations) << c.Nom;
    EXPECT_FALSE(f.Visible()) << c.Nom;
  }
}

TEST(KBSelec, TheCustomButtonRunsItsActionAndReloadsTheList) {
  TComponent proprietaire(nullptr);
  TKBSelec& f = TKBSelec::CreateAvecProprietaire(proprietaire, u"Choix", nullptr, TRect{});
  TContenuChoixSelecEssai contenu(4);
  int32_t actions = 0;
  TRect recu;
  // The returned value asks for a reload that keeps the selection; cActionNeutre, used in an
  // earlier test, is another possible answer.
  f.SetBoutonCustom(u"Tester", [&](const TRect& ARect) {
    ++actions;
    recu = ARect;
    return cActionMajGarderSelection;
  });
  int32_t remplissages = 0;
  LancerSelec(
      f,
      [&] {
        // Read once the window is up, because starting the run has already filled the list. The
        // click must add exactly one filling.
        remplissages = contenu.Remplissages;
        SimulerClic(*f.BoutonCustom, CentreSelec(*f.BoutonCustom));
        EXPECT_EQ(contenu.Remplissages, remplissages + 1);
        // The custom button does not end the run, so the action closes the window itself.
        f.Fermer(mrCancel);
      },
      [&] { return f.Executer(&contenu, {cSelecModale}, {}); });
  EXPECT_EQ(actions, 1);
  // The action gets the inner rectangle of the choice list. Comparing after the run is possible
  // because the owner still holds the window.
  EXPECT_EQ(recu, f.Liste().ListeChoix().ClientRect());
}

TEST(KBSelec, DuringARunTheListNeverShrinks) {
  TComponent proprietaire(nullptr);
  TKBSelec& f = TKBSelec::CreateAvecProprietaire(proprietaire, u"Choix", nullptr, TRect{});
  TListeSelec& liste = f.Liste();
  // Before the run the list takes what it asks.
  f.SurDemandeTaille(liste, 200, 300);
  // Smaller than the request just before, and obeyed: outside a run the list may shrink from 300
  // to 120.
  f.SurDemandeTaille(liste, 200, 120);
  EXPECT_EQ(liste.Height(), 120);
  TContenuChoixSelecEssai contenu(30);
  int32_t avant = 0, apres = 0, hauteurFenetre = 0, hauteurFenetreApres = 0;
  LancerSelec(
      f,
      [&] {
        // Taken inside the run, since the opening has sized the list for its 30 rows.
        avant = liste.Height();
        hauteurFenetre = f.Height();
        // Asks for 40 pixels less than the present height. During a run this must change neither
        // the list nor the window, which is checked after the close.
        f.SurDemandeTaille(liste, liste.Width(), avant - 40);
        apres = liste.Height();
        hauteurFenetreApres = f.Height();
        // A taller list grows the window with it.
        f.SurDemandeTaille(liste, liste.Width(), avant + 20);
        // Growth is still accepted, and the window gains the same 20 pixels, so its bar and frame
        // keep their share.
        EXPECT_EQ(liste.Height(), avant + 20);
        EXPECT_EQ(f.Height(), hauteurFenetre + 20);
        f.Fermer(mrCancel);
      },
      [&] { return f.Executer(&contenu, {cSelecModale}, {}); });
  EXPECT_EQ(apres, avant);
  EXPECT_EQ(hauteurFenetreApres, hauteurFenetre);
}

// --- Single and multiple choices

struct CasChoixUniqueSelec {
  // Selectionnee is the row selected at the opening, -1 for none. Attendu is the row answered, or
  // 99, the default the test passes.
  const char* Nom;
  TypeOptionsSelec Options;
  int32_t Selectionnee;
  std::function<void(TKBSelec&)> Action;
  int32_t Attendu;
  TModalResult Resultat;
};

TEST(KBSelec, ASingleChoiceAnswersTheRowOrTheDefault) {
  // The row comes back when the run ends with OK and a row is selected. A cancel, an abandoned
  // validation or an OK without a row gives 99, even if a row was selected at the opening.
  const CasChoixUniqueSelec cas[] = {
      {"Valider on the selected row",
       {cSelecModale},
       2,
       [](TKBSelec& AFenetre) { SimulerClic(*AFenetre.BoutonValider, CentreSelec(*AFenetre.BoutonValider)); },
       2,
       mrOk},
      {"a double click on a row",
       {cSelecModale},
       -1,
       [](TKBSelec& AFenetre) {
         TKerbelListe& grille = AFenetre.Liste().Grille();
         // The order a real mouse produces: a full click, then the double click in place of the
         // second press, then its release. Row 3 is not selected beforehand, so the answer 3 comes
         // from the mouse alone.
         SimulerClic(grille, CentreLigneSelec(AFenetre, 3));
         SimulerSouris(grille, ActionSouris::DoubleClic, mbLeft, CentreLigneSelec(AFenetre, 3));
         SimulerSouris(grille, ActionSouris::Relache, mbLeft, CentreLigneSelec(AFenetre, 3));
       },
       3,
       mrOk},
      {"Escape", {cSelecModale}, 2, [](TKBSelec&) { SimulerTouche(VK_ESCAPE); }, 99, mrCancel},
      {"an abandoned validation on a selected row",
       {cSelecModale},
       2,
       [](TKBSelec& AFenetre) { AFenetre.SurFinValidation(AFenetre.Liste(), cValidationAbort); },
       99,
       mrAbort},
      {"closed with OK and no row selected",
       {cSelecModale},
       -1,
       [](TKBSelec& AFenetre) { AFenetre.Fermer(mrOk); },
       99,
       mrOk},
      {"a popup that loses the activation",
       {},
       1,
       [](TKBSelec&) {
         // Takes the activation from the popup. It has to exist while the events are handled, and
         // they are handled before it leaves the scope.
         TForm autre(nullptr);
         autre.SetBounds(600, 400, 100, 100);
         autre.Show();
         ActiverFenetre(autre);
         TraiterEvenements();
       },
       99,
       mrCancel},
  };
  for (const CasChoixUniqueSelec& c : cas) {
    TComponent proprietaire(nullptr);
    // With an empty rectangle there is nothing for the window to be placed beside; these cases are
    // about the answer.
    TKBSelec& f = TKBSelec::CreateAvecProprietaire(proprietaire, u"Choix", nullptr, TRect{});
    // Kept by the test, not by the window: the raw pointer passed below stays valid for the whole
    // run.
    const std::unique_ptr<TContenuSelecEnum> contenu = CreerPossede<TContenuSelecEnum>(
        false, std::vector<String>{u"Un", u"Deux", u"Trois", u"Quatre", u"Cinq"}, std::vector<String>{},
        std::vector<TGraphic*>{}, std::vector<TypeInfoChar>{}, StringView());
    // A value that no case expects, so a launch that never answered cannot pass for a right one.
    int32_t choix = -2;
    const TModalResult r = LancerSelec(
        f, [&] { c.Action(f); },
        [&] {
          // The answer is a row number and says nothing of how the run ended, so the modal result
          // is read from the window afterwards.
          choix = f.SaisirChoixUnique(contenu.get(), 5, c.Selectionnee, 99, 0, c.Options, {});
          return f.ModalResult();
        });
    EXPECT_EQ(choix, c.Attendu) << c.Nom;
    EXPECT_EQ(r, c.Resultat) << c.Nom;
  }
}

TEST(KBSelec, AMultipleChoiceAnswersTheRowsInOrderOrNothingOnACancel) {
  // The same selection is closed in two ways, so the difference comes from the result alone.
  for (const TModalResult fin : {mrOk, mrCancel}) {
    TComponent proprietaire(nullptr);
    TKBSelec& f = TKBSelec::CreateAvecProprietaire(proprietaire, u"Choix", nullptr, TRect{});
    const std::unique_ptr<TContenuSelecEnum> contenu = CreerPossede<TContenuSelecEnum>(
        false, std::vector<String>{u"Un", u"Deux", u"Trois", u"Quatre"}, std::vector<String>{},
        std::vector<TGraphic*>{}, std::vector<TypeInfoChar>{}, StringView());
    TModalResult resultat = mrNone;
    std::vector<int32_t> choix;
    LancerSelec(
        f, [&] { f.Fermer(fin); },
        [&] {
          // The rows are given as 3, 1 and come back in ascending order as 1, 3. After a cancel
          // the list is empty: the initial selection is not returned.
          choix = f.SaisirChoixMultipleAvecModalResult(contenu.get(), 4, {3, 1}, resultat, {cSelecModale}, {});
          return resultat;
        });
    EXPECT_EQ(resultat, fin);
    EXPECT_EQ(choix, fin == mrOk ? std::vector<int32_t>({1, 3}) : std::vector<int32_t>{});
  }
}

// --- The simple contents

std::unique_ptr<TBitmap> ImageSelec(int32_t ALargeur, TColor ACouleur) {
  // The caller owns the image. Contents receive plain pointers to it, so it has to outlive them.
  auto image = std::make_unique<TBitmap>();
  image->SetSize(ALargeur, 16);
  image->Canvas().Brush().SetColor(ACouleur);
  image->Canvas().FillRect(Rect(0, 0, ALargeur, 16));
  return image;
}

TEST(ContenuSelecEnum, AValueWithNeitherPictureNorGlyphMeansSansImage) {
  auto image = ImageSelec(16, clRed);
  const TypeInfoChar glyphe = TypeInfoChar::CreateBasic(0x41, clBlack, {}, {});
  struct Cas {
    const char* Nom;
    std::vector<TGraphic*> Images;
    std::vector<TypeInfoChar> Glyphes;
    bool SansImage;
  };
  // There are three values, and one of them with neither picture nor glyph is enough. First row:
  // picture, glyph, picture. Second: the lists stop before the third value, which has nothing.
  // Third: a glyph is present, but its character is 0 and does not count.
  const Cas cas[] = {
      {"a picture or a glyph each", {image.get(), nullptr, image.get()}, {{}, glyphe}, false},
      {"the last value has none", {image.get(), nullptr}, {{}, glyphe}, true},
      {"a glyph of character 0 is none", {image.get(), nullptr, image.get()}, {{}, TypeInfoChar{}}, true},
      {"nothing at all", {}, {}, true},
  };
  for (const Cas& c : cas) {
    TContenuSelecEnum contenu(false, {u"a", u"b", u"c"}, {}, c.Images, c.Glyphes, u"");
    EXPECT_EQ(contenu.SansImage(), c.SansImage) << c.Nom;
  }
}

TEST(ContenuSelecEnum, TheWidthOfTheWidestLineAndOfThePicture) {
  TComponent proprietaire(nullptr);
  TKBSelec& f = TKBSelec::CreateAvecProprietaire(proprietaire, u"Choix", nullptr, TRect{});
  TListeSelec& liste = f.Liste();
  const String longue = u"Une ligne bien plus longue";
  // Two lines in one value: the width must come from the longer line, not from the whole text with
  // its line break, so this content is as wide as the one-line content below.
  TContenuSelecEnum deuxLignes(false, {u"Court", String(u"Bref\r\n") + longue}, {}, {}, {}, u"");
  TContenuSelecEnum uneLigne(false, {longue}, {}, {}, {}, u"");
  // The longest line, 10 pixels of margin, and what the list needs outside its columns.
  const int32_t largeur = liste.GetLargeurTexte(longue) + 10 + liste.GetLargeurHorsColonnes();
  EXPECT_EQ(deuxLignes.GetLargeurNecessaire(liste), largeur);
  EXPECT_EQ(uneLigne.GetLargeurNecessaire(liste), largeur);
  auto image = ImageSelec(24, clBlue);
  // One picture among two values is enough to widen the column: its 24 pixels and another 10 of
  // margin.
  TContenuSelecEnum avecImage(false, {longue, u"x"}, {}, {image.get()}, {}, u"");
  EXPECT_EQ(avecImage.GetLargeurNecessaire(liste), largeur + 24 + 10);
}

TEST(ContenuSelecEnum, TheCellsHintsAndTitle) {
  TComponent proprietaire(nullptr);
  TKBSelec& f = TKBSelec::CreateAvecProprietaire(proprietaire, u"Choix", nullptr, TRect{});
  TListeSelec& liste = f.Liste();
  auto image = ImageSelec(16, clRed);
  TContenuSelecEnum contenu(false, {u"a", u"b"}, {u"aide a"}, {image.get()}, {}, u"Valeurs");
  EXPECT_EQ(contenu.GetTexteCellule(liste, 0, 1), u"b");
  // A row past the end or before the start gives an empty text, not an error.
  EXPECT_EQ(contenu.GetTexteCellule(liste, 0, 2), u"");
  EXPECT_EQ(contenu.GetTexteCellule(liste, 0, -1), u"");
  TypeOptionsAffichageImageCellule options;
  EXPECT_EQ(contenu.GetImageCellule(liste, 0, 0, options), image.get());
  // The option repeats SansImage. Here the second value has no picture, so the text must not be
  // kept for the export alone.
  EXPECT_EQ(options.TextePourExportCSVUniquement, contenu.SansImage());
  EXPECT_EQ(contenu.GetImageCellule(liste, 0, 1, options), nullptr);
  // Set to true by the call when the value has a hint; it is put back to false before the second
  // call, so that the answer there is that call's own.
  bool forcer = false;
  EXPECT_EQ(contenu.GetHintCellule(liste, 0, 0, forcer), u"aide a");
  EXPECT_TRUE(forcer);
  forcer = false;
  EXPECT_EQ(contenu.GetHintCellule(liste, 0, 1, forcer), u"");
  EXPECT_FALSE(forcer);
  // The title does not depend on the column: asked for column 3, it is still the one given to the
  // constructor.
  EXPECT_EQ(contenu.GetTitreColonne(liste, 3, -1), u"Valeurs");
}

TEST(ContenuSelecStrings, RowsAreTheStringsAndTheGeneralCheckTogglesAll) {
  TComponent proprietaire(nullptr);
  TKBSelec& f = TKBSelec::CreateAvecProprietaire(proprietaire, u"Choix", nullptr, TRect{});
  TListeSelec& liste = f.Liste();
  // Passed to the content by pointer, and declared before it so as to be destroyed after it.
  TStringList chaines;
  chaines.Add(u"alpha");
  chaines.Add(u"beta");
  chaines.Add(u"gamma");
  TContenuSelecStrings contenu(false, &chaines, u"Titre");
  liste.SetContenuSimpleMultiple(&contenu, 3, {1}, {cSelecAvecCheck}, 200);
  EXPECT_EQ(contenu.GetTexteCellule(liste, 0, 2), u"gamma");
  EXPECT_EQ(contenu.GetTitreColonne(liste, 0, -1), u"Titre");
  // Here a row past the end throws, unlike TContenuSelecEnum, which answers an empty text.
  EXPECT_THROW(contenu.GetTexteCellule(liste, 0, 3), Exception);
  // One row of three is selected, hence the mixed state.
  EXPECT_EQ(contenu.GetEtatCocheGeneral(liste), cEtatMixte);
  // Column -1 and row -1 stand for the general check box. From the mixed state a first click
  // selects the three rows and a second one clears them.
  liste.ClicCellule(-1, -1, false, false, 10);
  EXPECT_EQ(liste.GetLignesSelectionnees(), (TypeLignesSelec{0, 1, 2}));
  EXPECT_EQ(contenu.GetEtatCocheGeneral(liste), cEtatCoche);
  liste.ClicCellule(-1, -1, false, false, 20);
  EXPECT_EQ(liste.GetLignesSelectionnees(), TypeLignesSelec{});
  EXPECT_EQ(contenu.GetEtatCocheGeneral(liste), cEtatDecoche);
}

// --- The dialogs

// The choice window the dialog opened.
TKBSelec* FenetreSelecOuverte() {
  // From the last form to the first, skipping forms of other kinds and choice windows that are not
  // visible; the result is null when none is open.
  for (int i = Screen().FormCount() - 1; i >= 0; --i)
    if (auto* f = dynamic_cast<TKBSelec*>(Screen().Forms(i)); f != nullptr && f->Visible()) return f;
  return nullptr;
}

// Posts AAction for the dialog's window once it is up; a window left open is cancelled.
void QuandSelecOuverte(const std::function<void(TKBSelec&)>& AAction) {
  // The action is copied because this function returns before it runs. What the action itself
  // captures by reference must live until the dialog has returned.
  BoucleEssais().Poster([AAction] {
    TraiterEvenements();
    TKBSelec* f = FenetreSelecOuverte();
    // The dialog creates its own window, so it has to be looked for once it is up; without it the
    // action is not run.
    ASSERT_NE(f, nullptr);
    AAction(*f);
    TraiterEvenements();
    // Prevents a dialog the action left open from blocking the test. The result is mrCancel here,
    // where LancerSelec uses mrAbort.
    if (f->Visible() && f->ModalResult() == mrNone) f->Fermer(mrCancel);
  });
}

TEST(SaisieStd, OneValue) {
  struct Cas {
    const char* Nom;
    std::function<void(TKBSelec&)> Action;
    int32_t Attendu;
  };
  const Cas cas[] = {
      {"Valider", [](TKBSelec& AFenetre) { AFenetre.BoutonValider->Click(); }, 1},
      {"Escape", [](TKBSelec&) { SimulerTouche(VK_ESCAPE); }, -1},
      {"closed with OK and nothing selected",
       [](TKBSelec& AFenetre) {
         // Row 1 is selected at the opening, so the selection is emptied first: OK without a row
         // must give the default -1.
         AFenetre.Liste().SetLignesSelectionnees({});
         AFenetre.Fermer(mrOk);
       },
       -1},
  };
  for (const Cas& c : cas) {
    // Before the dialog call, which does not return until the window is closed.
    QuandSelecOuverte(c.Action);
    // A new rectangle for each case, so that one opening cannot affect where the next takes place.
    TRect rect = Rect(100, 100, 180, 124);
    EXPECT_EQ(TSaisieStd::SaisirEnumerationAvecRetourPosition(u"Transformer en ...",
                                                              {u"Administration", u"Modification", u"Consultation"}, {},
                                                              {}, {}, 1, -1, {cSelecModale}, {}, rect, nullptr),
              c.Attendu)
        << c.Nom;
    // The dialog leaves no visible choice window behind, whichever way it ended.
    EXPECT_EQ(FenetreSelecOuverte(), nullptr) << c.Nom;
  }
}

TEST(SaisieStd, SeveralValuesWithoutTitleRowAndCancelled) {
  TModalResult resultat = mrNone;
  // Not a possible number of rows, so an action that never ran would be noticed.
  int32_t fixes = -1;
  QuandSelecOuverte([&](TKBSelec& AFenetre) {
    // Read while the window is open, since the dialog does not hand it out. An empty column title
    // gives no fixed row; the second call, with a title, gives one.
    fixes = AFenetre.Liste().NombreLignesFixes();
    SimulerTouche(VK_ESCAPE);
  });
  const std::vector<int32_t> choix = TSaisieStd::SaisirEnumerationsAvecRetourModalResult(
      u"Catégories", {u"Erreurs", u"Avertissements", u"Informations"}, {}, {}, {}, {0, 2}, Rect(100, 100, 180, 124),
      {cSelecModale}, {cSelecAvecCheck}, u"", nullptr, resultat);
  EXPECT_EQ(fixes, 0);
  EXPECT_EQ(resultat, mrCancel);
  // Rows 0 and 2 were selected at the opening, but a cancel answers nothing.
  EXPECT_TRUE(choix.empty());

  QuandSelecOuverte([&](TKBSelec& AFenetre) {
    fixes = AFenetre.Liste().NombreLignesFixes();
    // Closed without touching the selection: the rows given as 2, 0 come back sorted as 0, 2.
    AFenetre.Fermer(mrOk);
  });
  EXPECT_EQ(TSaisieStd::SaisirEnumerationsAvecRetourModalResult(
                u"Catégories", {u"Erreurs", u"Avertissements", u"Informations"}, {}, {}, {}, {2, 0},
                Rect(100, 100, 180, 124), {cSelecModale}, {cSelecAvecCheck}, u"Catégorie", nullptr, resultat),
            (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(fixes, 1);
  EXPECT_EQ(resultat, mrOk);
}

TEST(SaisieStd, TheGeneralCheckBoxOfAHalfCheckedListChecksThenUnchecksAll) {
  TModalResult resultat = mrNone;
  std::vector<TypeLignesSelec> etapes;
  QuandSelecOuverte([&](TKBSelec& AFenetre) {
    TKerbelListe& grille = AFenetre.Liste().Grille();
    // The first cell of the title row, which holds the general check box. It exists because the
    // dialog is given a column title.
    const TRect titre = grille.CellRect(0, 0, false);
    const TPoint centre{(titre.Left + titre.Right) / 2, (titre.Top + titre.Bottom) / 2};
    etapes.push_back(AFenetre.Liste().GetLignesSelectionnees());
    SimulerClic(grille, centre);
    etapes.push_back(AFenetre.Liste().GetLignesSelectionnees());
    // Two clicks on one point close together in time could count as a double click; moving the
    // simulated clock keeps them separate.
    AvancerTemps(2000);
    SimulerClic(grille, centre);
    etapes.push_back(AFenetre.Liste().GetLignesSelectionnees());
    AFenetre.Fermer(mrOk);
  });
  TSaisieStd::SaisirEnumerationsAvecRetourModalResult(u"Catégories", {u"Erreurs", u"Avertissements", u"Informations"},
                                                      {}, {}, {}, {1}, Rect(100, 100, 180, 124), {cSelecModale},
                                                      {cSelecAvecCheck}, u"Catégorie", nullptr, resultat);
  // Row 1 at the opening, then the three rows, then none: a half-checked list is completed before
  // it is emptied.
  EXPECT_EQ(etapes, (std::vector<TypeLignesSelec>{{1}, {0, 1, 2}, {}}));
}

// --- Under a real X server: where the windows open, and how they look

struct FenetreBoutonSelec {
  // Has no owner: it is a plain member, destroyed with the structure.
  TForm Forme{nullptr};
  TKBButton* Bouton;
  explicit FenetreBoutonSelec(const TRect& ABouton) {
    Forme.SetBounds(0, 0, 1024, 768);
    // Owned by the form, which frees it, so the structure does not delete the pointer.
    Bouton = new TKBButton(&Forme);
    Bouton->SetParent(&Forme);
    // Switched off before the caption is set, so that the button keeps exactly the rectangle the
    // test compares with.
    Bouton->SetAutoSize(false);
    Bouton->SetCaption(u"Pays");
    Bouton->SetBoundsRect(ABouton);
    Forme.Show();
  }
};

// Opens a self-freeing popup beside a button and checks that it leaves the button uncovered. The
// screen comparison is added when the code runs under Xvfb.
void CapturerChoixPresDe(const TRect& ABouton, int32_t ANombre, const char* AReference) {
  TRessourcesDessinEssai ressources;
  FenetreBoutonSelec fond(ABouton);
  // Waits for the X server to activate the background form before the popup opens over it.
  if (SessionXvfb::EstSousXvfb()) ASSERT_TRUE(AttendreFenetreActive(fond.Forme));
  // Created for a control rather than an owner: the button gives the place, and cSelecAutodetruire
  // below takes care of freeing the window.
  TKBSelec& f = TKBSelec::Create(u"Pays", fond.Bouton);
  const std::weak_ptr<const bool> vie = f.JetonVie();
  // A set column width, so that the size of the window does not hang on the texts.
  f.Liste().SetColonnes({0}, {120}, {}, {});
  TContenuChoixSelecEssai contenu(ANombre);
  ASSERT_EQ(f.Executer(&contenu, {cSelecAutodetruire, cSelecResterSurPerteFocus}, {}), mrNone);
  // A screenshot taken before the server has exposed the window could miss it.
  if (SessionXvfb::EstSousXvfb()) ASSERT_TRUE(AttendreFenetreExposee(f));
  TraiterEvenements();
  const TRect place = f.BoundsRect();
  EXPECT_FALSE(SeChevauchent(place, ABouton)) << AReference;
  if (SessionXvfb::EstSousXvfb()) {
    EXPECT_TRUE(ComparerAvecReference(*CaptureEcranEntier(), AReference));
  }
  f.Close();
  TraiterEvenements();
  EXPECT_TRUE(vie.expired());
}

TEST(KBSelecSousXvfb, NextToAButtonNearTheCentre) {
  CapturerChoixPresDe(Rect(400, 300, 480, 324), 6, "choix-pres-controle");
}

TEST(KBSelecSousXvfb, NextToAControlNearTheBottomRightCorner) {
  // With 14 rows there is no room below or to the right of this button, which puts the corner rule
  // of the placement test to work on a real window.
  CapturerChoixPresDe(Rect(900, 700, 980, 724), 14, "choix-coin");
}

TEST(KBSelecSousXvfb, TheSecondEnumerationOpensWhereTheFirstStood) {
  // The same variable goes to both calls and is not reset in between, as a caller that reopens its
  // dialog would do.
  TRect rect = Rect(300, 200, 380, 224);
  // Two different impossible points: if neither action ran, the final comparison would still fail.
  TPoint premiere{-1, -1}, seconde{-2, -2};
  QuandSelecOuverte([&](TKBSelec& AFenetre) {
    ASSERT_TRUE(AttendreFenetreExposee(AFenetre));
    // The position on the screen rather than the window's own fields, so that what the server
    // really did is compared.
    premiere = AFenetre.ClientToScreen(TPoint{0, 0});
    AFenetre.Fermer(mrCancel);
  });
  TSaisieStd::SaisirEnumerationAvecRetourPosition(u"Droit", {u"Administration", u"Consultation"}, {}, {}, {}, 0, -1,
                                                  {cSelecModale}, {}, rect, nullptr);
  QuandSelecOuverte([&](TKBSelec& AFenetre) {
    ASSERT_TRUE(AttendreFenetreExposee(AFenetre));
    seconde = AFenetre.ClientToScreen(TPoint{0, 0});
    AFenetre.Fermer(mrCancel);
  });
  TSaisieStd::SaisirEnumerationAvecRetourPosition(u"Droit", {u"Administration", u"Consultation"}, {}, {}, {}, 0, -1,
                                                  {cSelecModale}, {}, rect, nullptr);
  EXPECT_EQ(seconde, premiere);
}

TEST(KBSelecSousXvfb, AnEnumerationWithPicturesATwoLineLabelAndTheGeneralCheckBox) {
  TRessourcesDessinEssai ressources;
  // TColor has blue in the high byte and red in the low one: 0x3030C0 is mostly red, and 0xC06030
  // below mostly blue. The three images outlive the dialog, which gets plain pointers.
  auto rouge = ImageSelec(16, static_cast<TColor>(0x3030C0));
  auto vert = ImageSelec(16, static_cast<TColor>(0x30A030));
  auto bleu = ImageSelec(16, static_cast<TColor>(0xC06030));
  TModalResult resultat = mrNone;
  QuandSelecOuverte([&](TKBSelec& AFenetre) {
    ASSERT_TRUE(AttendreFenetreExposee(AFenetre));
    TraiterEvenements();
    // Captures the window alone, so the rest of the screen has no part in the comparison.
    EXPECT_TRUE(ComparerAvecReference(*CaptureControle(AFenetre), "choix-enumeration"));
    AFenetre.Fermer(mrCancel);
  });
  TSaisieStd::SaisirEnumerationsAvecRetourModalResult(
      u"Catégories", {u"Erreurs", u"Avertissements\r\net alertes", u"Informations"}, {},
      {rouge.get(), vert.get(), bleu.get()}, {}, {1}, Rect(300, 200, 380, 224), {cSelecModale},
      {cSelecAvecCheck, cSelecAdapterHauteurLignes}, u"Catégorie", nullptr, resultat);
}

TEST(KBSelecXvfb, TheWindowsOnARealScreen) {
  SessionXvfb session;
  // Runs the tests of the suite above again under the virtual X server, where their waits and
  // screen comparisons take place.
  const SessionXvfb::Resultat r = session.ExecuterEssai("KBSelecSousXvfb.*", 120000);
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // The return code alone would also accept a run in which no test matched or some were skipped.
  // The count must follow when a test is added to KBSelecSousXvfb.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 4 tests"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
