/*
 * Checks the entry fields opened in place over a control, for text and for integers. The opening
 * call returns once the input has ended, so each test first hands QuandOuvert the keys and clicks
 * to play while the field is open, and looks at the result, the text and the key afterwards. The
 * state of the running input is shared through TSingletonGestionSaisies, where esInit means still
 * open. What concerns the open field has to be noted inside the played action, since the field is
 * gone after the call. A last group compares a picture with its reference, both directly and under
 * Xvfb.
 */
#include "ui/inputs/KBChampsSaisie.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/tests/ChampsSaisieEssai.h"

namespace orv {
namespace {

// Every key of the table allowed, for the table's own conditions.
bool ToutesTouchesEssai(Word AKey, TShiftState AShift, bool ADebut, bool AFin, TypeToucheDeValidation& ATouche) {
  // With the ten keys of the table allowed, a refusal can come only from the modifiers or from the
  // caret's place.
  return TesterToucheValidation(
      {VK_TAB, VK_RETURN, VK_PRIOR, VK_NEXT, VK_END, VK_HOME, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN}, AKey, AShift, ADebut,
      AFin, ATouche);
}

// A filter that drops digits.
class SansChiffres : public IFiltreCaractereSaisie {
public:
  // Setting the character to 0 drops it: '7' becomes 0, 'x' passes unchanged.
  void FiltrerCaractere(char16_t& ACaractere) override {
    if (ACaractere >= u'0' && ACaractere <= u'9') ACaractere = 0;
  }
};

TEST_F(ChampsSaisie, TheValidationKeysCountOnlyInTheirOwnConditions) {
  struct Cas {
    const char* Nom;
    Word Touche;
    TShiftState Maj;
    int Curseur;  // caret without selection, -1: the text selected
    bool Valide;
    TypeToucheDeValidation Attendue;
  };
  // The text is "abc", so caret 0 is its start, 1 is inside and 3 is its end. Left validates at 0
  // but not over the full selection, though that selection also begins at 0.
  const std::vector<Cas> cas = {
      {"Enter", VK_RETURN, {}, 1, true, tvRetour},
      {"Shift+Enter", VK_RETURN, {ssShift}, 1, false, tvAucune},
      {"Tab", VK_TAB, {}, 1, true, tvTabulationAvant},
      {"Shift+Tab", VK_TAB, {ssShift}, 1, true, tvTabulationArriere},
      {"Page Up", VK_PRIOR, {}, 1, true, tvPageHaut},
      {"Page Down", VK_NEXT, {}, 1, true, tvPageBas},
      {"End", VK_END, {}, 1, false, tvAucune},
      {"Ctrl+End", VK_END, {ssCtrl}, 1, true, tvFin},
      {"Home", VK_HOME, {}, 1, false, tvAucune},
      {"Ctrl+Home", VK_HOME, {ssCtrl}, 1, true, tvDebut},
      {"Left inside", VK_LEFT, {}, 1, false, tvAucune},
      {"Left at the start", VK_LEFT, {}, 0, true, tvFlecheGauche},
      {"Left over a selection from the start", VK_LEFT, {}, -1, false, tvAucune},
      {"Ctrl+Left inside", VK_LEFT, {ssCtrl}, 1, true, tvFlecheGauche},
      {"Right inside", VK_RIGHT, {}, 1, false, tvAucune},
      {"Right at the end", VK_RIGHT, {}, 3, true, tvFlecheDroite},
      {"Ctrl+Right inside", VK_RIGHT, {ssCtrl}, 1, true, tvFlecheDroite},
      {"Up", VK_UP, {}, 1, true, tvFlecheHaut},
      {"Shift+Up", VK_UP, {ssShift}, 1, false, tvAucune},
      {"Down", VK_DOWN, {}, 1, true, tvFlecheBas},
      {"Shift+Down", VK_DOWN, {ssShift}, 1, false, tvAucune},
      {"A letter", 'A', {}, 1, false, tvAucune},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Shared by the fixture from one case to the next, so it is reset before each opening.
    ResteOuvert = false;
    QuandOuvert([&](TCustomEdit& AChamp) {
      if (c.Curseur < 0) {
        AChamp.SelectAll();
      } else {
        AChamp.SetSelStart(c.Curseur);
        AChamp.SetSelLength(0);
      }
      SimulerTouche(c.Touche, c.Maj);
    });
    String texte = u"abc";
    TypeToucheDeValidation touche = tvAucune;
    // Returns for a refused key too, with false, after the played action has left the field open.
    const bool resultat = OuvrirChampSaisie(&Panel, Panel.RectangleTexte(0), 0, false, false, ToutesTouchesEssai,
                                            touche, texte, nullptr, false);
    EXPECT_TRUE(ChampVu);
    EXPECT_EQ(resultat, c.Valide);
    EXPECT_EQ(ResteOuvert, !c.Valide) << "a key that does not validate leaves the field open";
    if (c.Valide) EXPECT_EQ(touche, c.Attendue);
  }

  // Enter alone by default: Tab does not validate; with Enter and Tab it does.
  for (TTestToucheValidation test : {ToucheValidationEntree, ToucheValidationEntreeTabulation}) {
    ResteOuvert = false;
    // Shift+Tab rather than Tab, so the test that accepts it must also report the backward
    // direction.
    QuandOuvert([](TCustomEdit&) { SimulerTouche(VK_TAB, {ssShift}); });
    String texte = u"abc";
    TypeToucheDeValidation touche = tvAucune;
    const bool resultat =
        OuvrirChampSaisie(&Panel, Panel.RectangleTexte(0), 0, false, false, test, touche, texte, nullptr, false);
    EXPECT_EQ(resultat, test == ToucheValidationEntreeTabulation);
    if (resultat) EXPECT_EQ(touche, tvTabulationArriere);
  }
}

TEST_F(ChampsSaisie, EnterOnAnEmptyTextThatCancelsKeepsTheFieldOpenAndEscapeThenCancels) {
  bool ouvertApresEntree = false;
  QuandOuvert([&](TCustomEdit& AChamp) {
    AChamp.SetText(u"");
    SimulerTouche(VK_RETURN);
    // Noted between the two keys: Enter on the emptied text must have left the input running, and
    // Escape then ends it.
    ouvertApresEntree = TSingletonGestionSaisies::EtatSaisie() == esInit && AChamp.Visible();
    SimulerTouche(VK_ESCAPE);
  });
  String texte = u"Mardi";
  TypeToucheDeValidation touche = tvAucune;
  // The second flag is true here, unlike in the other calls: an empty text does not count as an
  // entry.
  EXPECT_FALSE(
      OuvrirChampSaisie(&Panel, Panel.RectangleTexte(0), 0, false, true, nullptr, touche, texte, nullptr, false));
  EXPECT_TRUE(ouvertApresEntree);
  EXPECT_FALSE(ResteOuvert);
  // The field was emptied, but a cancelled input leaves the caller's text as it was.
  EXPECT_EQ(texte, u"Mardi");
  EXPECT_EQ(ChampOuvert(), nullptr) << "unregistered";
}

TEST_F(ChampsSaisie, OverAPanelEditAClickElsewhereWithoutChangeCancelsAndEnterValidates) {
  TRect place;
  bool selectionne = false;
  // The position and the selection are read before the click, which closes the field.
  QuandOuvert([&](TCustomEdit& AChamp) {
    place = AChamp.BoundsRect();
    selectionne = AChamp.SelLength() == static_cast<int>(AChamp.Text().size());
    SimulerClic(Bouton, Centre(Bouton));
  });
  int clics = 0;
  Bouton.OnClick = [&](TComponent&) { ++clics; };
  String texte = u"Lundi";
  TypeToucheDeValidation touche = tvAucune;
  // "Lundi" was not changed, so leaving by a click is no entry, whereas Enter on the same text
  // below is one.
  EXPECT_FALSE(OuvrirChampSaisieSurControle(&Panel, 20, true, false, nullptr, touche, texte, nullptr));
  EXPECT_EQ(place, Panel.RectangleTexte(0)) << "laid over the panel's text";
  EXPECT_TRUE(selectionne);
  EXPECT_EQ(clics, 0) << "the click only ended the input";
  EXPECT_FALSE(ResteOuvert);

  // The same text validated by a key is an entry.
  QuandOuvert([](TCustomEdit&) { SimulerTouche(VK_RETURN); });
  EXPECT_TRUE(OuvrirChampSaisieSurControle(&Panel, 20, true, false, nullptr, touche, texte, nullptr));
  EXPECT_EQ(touche, tvRetour);
  EXPECT_EQ(texte, u"Lundi");

  // A changed text validated by a click elsewhere is an entry.
  QuandOuvert([&](TCustomEdit&) {
    // The text is selected when the field opens, so what is typed replaces it: "Jeudi", not
    // "LundiJeudi".
    SimulerCaracteres(u"Jeudi");
    SimulerClic(Bouton, Centre(Bouton));
  });
  EXPECT_TRUE(OuvrirChampSaisieSurControle(&Panel, 20, true, false, nullptr, touche, texte, nullptr));
  EXPECT_EQ(texte, u"Jeudi");
  EXPECT_TRUE(Forme.KeyPreview());

  // An input already running: it is ended, and nothing opens.
  class EditeurOuvert : public IControleDynamiqueSaisie {
  public:
    // Poses as another editor in use, over the button: it says it is visible, so the manager sees
    // an input under way.
    explicit EditeurOuvert(TWinControl& AControle) : FControle(AControle) {}
    bool EstVisible() override { return true; }
    TWinControl* GetHandle() override { return &FControle; }
    bool EstVide() override { return false; }

  private:
    TWinControl& FControle;
  } editeur(Bouton);
  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(&editeur);
  EXPECT_FALSE(OuvrirChampSaisieSurControle(&Panel, 20, true, false, nullptr, touche, texte, nullptr));
  // The opening call has asked the other input to end by validating, and itself gives up with
  // false.
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esValidationParSortirSiEnSaisie);
  // The editor is a local object: it must be unregistered before the test ends, or the shared
  // manager would keep a pointer to a destroyed object.
  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
}

TEST_F(ChampsSaisie, AFilterDropsTypedAndPastedCharactersAndKeepsTheCaret) {
  SansChiffres filtre;
  String apresCollage;
  int curseur = -1;
  QuandOuvert([&](TCustomEdit& AChamp) {
    AChamp.SetSelStart(2);
    AChamp.SetSelLength(0);
    // From "ab|cd" the 7 is dropped and x gives "abx|cd". Pasting "1a2b3" then adds "ab" without
    // its digits, which makes "abxabcd".
    SimulerCaracteres(u"7x");
    Clipboard().SetAsText(u"1a2b3");
    SimulerTouche('V', {ssCtrl});
    // Read before Enter, which closes the field.
    apresCollage = AChamp.Text();
    curseur = AChamp.SelStart();
    SimulerTouche(VK_RETURN);
  });
  String texte = u"abcd";
  TypeToucheDeValidation touche = tvAucune;
  EXPECT_TRUE(
      OuvrirChampSaisie(&Panel, Panel.RectangleTexte(0), 0, false, false, nullptr, touche, texte, &filtre, false));
  EXPECT_EQ(apresCollage, u"abxabcd");
  // The caret stood after the pasted text: 3 + 5 characters, in a text now of 7.
  EXPECT_EQ(curseur, 7);
  EXPECT_EQ(texte, u"abxabcd");
}

TEST_F(ChampsSaisie, AnExceptionDuringTheInputEndsItInErrorAndGivesEverythingBack) {
  QuandOuvert([](TCustomEdit& AChamp) {
    // Throws from inside the field's own key handling, while the opening call is still waiting.
    AChamp.OnKeyDown = [](TComponent&, Word&, TShiftState) { throw std::runtime_error("panne du gestionnaire"); };
    SimulerTouche('A');
  });
  String texte = u"Lundi";
  TypeToucheDeValidation touche = tvAucune;
  // The exception does not leave the call: it comes back as false, with one error message carrying
  // its text.
  EXPECT_FALSE(OuvrirChampSaisieSurControle(&Panel, 20, true, false, nullptr, touche, texte, nullptr));
  EXPECT_FALSE(ResteOuvert);
  EXPECT_EQ(texte, u"Lundi");
  EXPECT_TRUE(Forme.KeyPreview());
  EXPECT_EQ(ChampOuvert(), nullptr);
  ASSERT_EQ(Messages->Appels().size(), 1u);
  EXPECT_EQ(Messages->Appels()[0].Texte, u"panne du gestionnaire");
  EXPECT_EQ(Messages->Appels()[0].Genre, GM_Erreur);
}

TEST_F(ChampsSaisie, AnIntegerOutOfRangeIsRefusedWithItsBoundsAndTheFieldReopens) {
  String texteRouvert;
  int selection = -1;
  bool rouvert = false;
  // Played after the refusal: notes the state of the reopened field, then closes it.
  const auto suite = [&] {
    TraiterEvenements();
    rouvert = TSingletonGestionSaisies::EtatSaisie() == esInit;
    if (TCustomEdit* champ = ChampOuvert()) {
      texteRouvert = champ->Text();
      selection = champ->SelLength();
    }
    SimulerTouche(VK_ESCAPE);
    // In case Escape did not end the input: without this the opening call would go on waiting and
    // block the test.
    if (TSingletonGestionSaisies::EtatSaisie() == esInit) TSingletonGestionSaisies::SortirSiEnSaisie(true);
  };
  QuandOuvert(
      [&](TCustomEdit&) {
        // Replaces the selected 50 with 150, above the maximum of 100.
        SimulerCaracteres(u"150");
        SimulerTouche(VK_RETURN);
        // The message comes at the loop's next turn: what follows after it.
        BoucleEssais().Poster(suite);
      },
      true);
  int valeur = 50;
  TypeToucheDeValidation touche = tvAucune;
  EXPECT_FALSE(SaisirEntierSurControle(&Panel, false, 1, 100, true, false, nullptr, touche, valeur, false, u""));
  EXPECT_EQ(valeur, 50);
  ASSERT_EQ(Messages->Appels().size(), 1u);
  const test::TypeAppelMessageSimple& appel = Messages->Appels()[0];
  EXPECT_EQ(appel.Texte, u"Le nombre saisi doit être compris entre 1 et 100.");
  EXPECT_EQ(appel.Titre, u"Saisie incorrecte");
  EXPECT_EQ(appel.Genre, GM_Erreur);
  EXPECT_EQ(appel.Boutons, BM_OK);
  EXPECT_TRUE(appel.Modal);
  EXPECT_EQ(appel.Empilable, EM_NonEmpilable);
  EXPECT_FALSE(appel.TexteHTML);
  EXPECT_FALSE(appel.AjusterLargeur);
  EXPECT_TRUE(rouvert);
  // The field reopens with the caller's value, not with the refused 150.
  EXPECT_EQ(texteRouvert, u"50");
  EXPECT_EQ(selection, 2) << "the first text selected";

  // In range: the value; a caller's own message replaces the standard one.
  QuandOuvert(
      [](TCustomEdit&) {
        // 0 is below the minimum of 1, so this first entry is refused as well.
        SimulerCaracteres(u"0");
        SimulerTouche(VK_RETURN);
        // Posted so that it runs once the message has come and the field is open again; 42 then
        // replaces the selected 50, and Tab validates it.
        BoucleEssais().Poster([] {
          TraiterEvenements();
          SimulerCaracteres(u"42");
          SimulerTouche(VK_TAB);
          if (TSingletonGestionSaisies::EtatSaisie() == esInit) TSingletonGestionSaisies::SortirSiEnSaisie(true);
        });
      },
      true);
  EXPECT_TRUE(SaisirEntierSurControle(&Panel, false, 1, 100, true, false, ToucheValidationEntreeTabulation, touche,
                                      valeur, false, u"Entre 1 et 100"));
  EXPECT_EQ(valeur, 42);
  EXPECT_EQ(touche, tvTabulationAvant);
  // The list of messages keeps the one from the first part, so the second refusal makes two.
  ASSERT_EQ(Messages->Appels().size(), 2u);
  EXPECT_EQ(Messages->Appels()[1].Texte, u"Entre 1 et 100");
}

TEST_F(ChampsSaisie, AnIntegerOutOfRangeLeftOnAnotherActionsRequestIsCancelledSilently) {
  QuandOuvert([](TCustomEdit&) {
    SimulerCaracteres(u"150");
    // The input is ended from outside and not by a key: 150 is then dropped with neither message
    // nor reopening, and the value stays 50.
    TSingletonGestionSaisies::SortirSiEnSaisie(false);
  });
  int valeur = 50;
  TypeToucheDeValidation touche = tvAucune;
  EXPECT_FALSE(SaisirEntierSurControle(&Panel, false, 1, 100, true, false, nullptr, touche, valeur, false, u""));
  EXPECT_EQ(valeur, 50);
  EXPECT_TRUE(Messages->Appels().empty());

  // In range, the same request keeps the value; the undefined marker cancels.
  QuandOuvert([](TCustomEdit&) {
    SimulerCaracteres(u"75");
    TSingletonGestionSaisies::SortirSiEnSaisie(false);
  });
  EXPECT_TRUE(SaisirEntierSurControle(&Panel, false, 1, 100, true, false, nullptr, touche, valeur, false, u""));
  EXPECT_EQ(valeur, 75);
  // Enter on the unchanged 75, which is in range, would be an entry; the flag set to true in the
  // call below makes it a cancellation.
  QuandOuvert([](TCustomEdit&) { SimulerTouche(VK_RETURN); });
  EXPECT_FALSE(SaisirEntierSurControle(&Panel, false, 1, 100, true, false, nullptr, touche, valeur, true, u""));
  EXPECT_EQ(valeur, 75);
}

// --- Picture ---

// A text field open over a panel edit, its text selected: the field covers
// the panel's text exactly, in the panel's white, without frame.
void DessinerChampSurPlace() {
  // Checked before anything is drawn, since other fonts would change the picture.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  TForm forme(nullptr);
  forme.SetColor(clWhite);
  forme.SetBounds(40, 40, 240, 64);
  auto& panel = *new TKBPanelEdit(&forme);
  panel.SetParent(&forme);
  panel.SetBounds(10, 10, 160, 20);
  panel.SetCaption(u"Lundi");
  // No field opens over this second panel, so its text appears in the picture beside the open
  // field.
  auto& voisin = *new TKBPanelEdit(&forme);
  voisin.SetParent(&forme);
  voisin.SetBounds(10, 36, 160, 20);
  voisin.SetCaption(u"Mardi 14 h");
  forme.Show();
  TraiterEvenements();
  // The selected text's colour and the Escape key both need the form active.
  if (SessionXvfb::EstSousXvfb())
    ASSERT_TRUE(AttendreFenetreActive(forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  std::unique_ptr<TBitmap> image;
  // Posted before the field is opened because the opening call waits for the end of the input; the
  // action runs from within that wait.
  BoucleEssais().Poster([&] {
    // Lets the field be painted before the capture.
    TraiterEvenements();
    image = CaptureControle(forme);
    SimulerTouche(VK_ESCAPE);
    // Ends the input if Escape did not, so that the opening call can return.
    if (TSingletonGestionSaisies::EtatSaisie() == esInit) TSingletonGestionSaisies::SortirSiEnSaisie(true);
  });
  // Differs from the panel's "Lundi", so a part of the caption left uncovered would show in the
  // picture.
  String texte = u"Mercredi";
  TypeToucheDeValidation touche = tvAucune;
  EXPECT_FALSE(OuvrirChampSaisieSurControle(&panel, 20, true, false, nullptr, touche, texte, nullptr));
  // Stays null if the posted action did not run; stopping here avoids dereferencing it.
  ASSERT_TRUE(image);
  EXPECT_TRUE(ComparerAvecReference(*image, "champ-sur-place"));
}

TEST(ChampsSaisieReference, ATextFieldOpenOverAPanelEdit) { DessinerChampSurPlace(); }
// Has its own suite name so that the filter in the next test can pick it for the X session.
TEST(ChampsSaisieReferenceSousXvfb, ATextFieldOpenOverAPanelEdit) { DessinerChampSurPlace(); }

TEST(ChampsSaisieReference, TheSamePictureUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("ChampsSaisieReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // Makes sure that the filter matched a test, since a run with none also ends with code 0.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
