/*
 * Exercises a combo box through the states a user sees: closed box, open list, default text, hint,
 * wheel and owner drawing. The main fixture replaces the monitors, shows a form and moves the
 * focus to another field; tests then click, pick or scroll by simulation and read properties, the
 * list's size or the pixels of a capture. Events are processed after each such action, since the
 * checks need its final state. The last part composes one reference picture, drawn both in the
 * current session and in a child run under a real X server.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {
namespace {

// The combo with the closed box's content rectangle in view.
class TComboEssai : public TKBComboBox {
public:
  using TKBComboBox::TKBComboBox;
  using TKBComboBox::ZoneContenu;
};

// A shown form on a 1920-pixel-wide monitor at 96 DPI with the combo under
// test, 150 wide.
struct FormeComboEssai {
  FormeComboEssai() : moniteurs(DefinirMoniteursEssai({{Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040), 96, true}})) {
    AvancerTemps(0);
    forme.SetBounds(100, 100, 400, 300);
    forme.SetColor(clWhite);
    combo.SetParent(&forme);
    combo.SetBounds(10, 10, 150, 20);
    // The focus elsewhere: a focused closed box is highlighted.
    autre.SetParent(&forme);
    autre.SetBounds(10, 250, 100, 20);
    autre.SetTabOrder(0);
    forme.Show();
    TraiterEvenements();
    // Comes after Show, because a control can take the focus only once its window is visible.
    autre.SetFocus();
    TraiterEvenements();
  }
  void Ouvrir() {
    // Opens the list as a user does, by a click inside the 150 x 20 box, while Fermer goes through
    // the property.
    SimulerClic(combo, TPoint{40, 10});
    TraiterEvenements();
  }
  void Fermer() {
    combo.SetDroppedDown(false);
    TraiterEvenements();
  }
  TPoint CentreEntree(int AIndex) const {
    // The point is in the list's coordinates, so it must be simulated on Liste() and not on the
    // combo.
    const TRect r = combo.Liste().ItemRect(AIndex);
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // The ink of the closed box's content: how many pixels differ from the
  // background, and the darkest channel among them (grey text stays light).
  struct Encre {
    int Pixels = 0;
    int PlusSombre = 255;
  };
  // Repaints and captures the combo, then scans its content zone, leaving out the frame and the
  // button. Any pixel that is not exactly the background counts as ink, smoothed edges included.
  // An empty box gives 0 pixels and leaves PlusSombre at 255.
  Encre EncreBoite() {
    combo.Repaint();
    TraiterEvenements();
    auto image = CaptureControle(combo);
    const TRect zone = combo.ZoneContenu();
    // Resolves a possible system colour to plain RGB, without which no pixel could equal it.
    const TColor fond = ColorToRGB(combo.Color());
    Encre e;
    for (int x = zone.Left; x < zone.Right; ++x)
      for (int y = zone.Top; y < zone.Bottom; ++y) {
        const TColor c = ColorToRGB(image->Canvas().Pixels(x, y));
        if (c == fond) continue;
        ++e.Pixels;
        e.PlusSombre = std::min({e.PlusSombre, int(GetRValue(c)), int(GetGValue(c)), int(GetBValue(c))});
      }
    return e;
  }

  // Declared first: members are built in this order and destroyed in reverse, so the test monitor
  // is in force before the form exists and until after it is gone.
  GardeEssai moniteurs;
  TForm forme{nullptr};
  TComboEssai& combo = *new TComboEssai(&forme);
  TEdit& autre = *new TEdit(&forme);
};

TEST(TKBComboBox, APickOnlyListOf20PixelsWhateverTheLayoutAsks) {
  FormeComboEssai f;
  EXPECT_EQ(f.combo.Style(), csDropDownList);
  EXPECT_EQ(f.combo.DropDownCount(), 30);
  EXPECT_TRUE(f.combo.ShowHint());
  EXPECT_EQ(f.combo.Height(), 20);
  // Heights asked for from outside, larger or smaller, are refused; only the change of scale moves
  // the height, to 20 * 144 / 96 = 30.
  f.combo.SetHeight(40);
  EXPECT_EQ(f.combo.Height(), 20);
  f.combo.SetBounds(10, 10, 150, 12);
  EXPECT_EQ(f.combo.Height(), 20);
  f.forme.ChangeScale(144, 96);
  EXPECT_EQ(f.combo.Height(), 30);
}

TEST(TKBComboBox, TheOpenListIsAsWideAsItsWidestEntryWithinTwoThirdsOfTheMonitor) {
  FormeComboEssai f;
  const int barre = GetSystemMetricsForDpi(SM_CXVSCROLL, 96);
  f.combo.Items().Add(u"Lundi");
  f.combo.Items().Add(u"Mardi");
  f.Ouvrir();
  ASSERT_TRUE(f.combo.DroppedDown());
  EXPECT_EQ(f.combo.Liste().Width(), 150) << "narrow entries: the combo's width";
  EXPECT_FALSE(f.combo.LargeurARecalculer());
  f.Fermer();
  // An entry wider than 1280 stops the measure there.
  f.combo.Items().Add(String(400, u'W'));
  f.combo.Items().Add(u"après");
  // Adding entries only marks the width as out of date; the next opening measures it.
  EXPECT_TRUE(f.combo.LargeurARecalculer());
  f.Ouvrir();
  // 1280 is two thirds of the 1920-pixel monitor. The limit applies to the measured text, and the
  // scroll bar and 10 pixels of margin are added after it.
  EXPECT_EQ(f.combo.Liste().Width(), 1280 + barre + 10);
  f.Fermer();
  // The owner's measure has no limit.
  f.combo.OnCalcItemWidth = [](TWinControl&, TCanvas&, int AIndex) { return AIndex == 1 ? 1500 : 40; };
  // Entry 3 is "après", so the indexes before it stay as they were and entry 1 still gets 1500,
  // which passes the 1280 limit. The change of items comes after the new handler is set and before
  // the list is opened again.
  f.combo.Items().Delete(3);
  f.Ouvrir();
  EXPECT_EQ(f.combo.Liste().Width(), 1500 + barre + 10);
  f.Fermer();
  // Without entries: the text's width, no less than the combo's.
  f.combo.OnCalcItemWidth = nullptr;
  f.combo.Items().Clear();
  // With no entry and no text the measured part is 0, and this function returns just the bar and
  // the margin. The combo's own 150 pixels do not enter into this result.
  EXPECT_EQ(f.combo.CalculerLargeurListe(), barre + 10);
}

TEST(TKBComboBox, TheWidthMeasuredBeforeTheFormShowsIsTheOneTheShownComboNeeds) {
  // Builds its own form, since FormeComboEssai shows its form in the constructor and the first
  // measure here has to come before that.
  GardeEssai moniteurs = DefinirMoniteursEssai({{Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040), 96, true}});
  TForm forme(nullptr);
  forme.SetBounds(100, 100, 400, 300);
  TKBComboBox& combo = *new TKBComboBox(&forme);
  combo.SetParent(&forme);
  combo.Items().Add(u"Groupe");
  combo.Items().Add(u"Profil");
  combo.SetItemIndex(0);
  const int avant = combo.CalculerLargeurListe();
  forme.Show();
  TraiterEvenements();
  EXPECT_EQ(avant, combo.CalculerLargeurListe()) << "measured in the shown combo's font";
}

TEST(TKBComboBox, TheDefaultTextShowsInGreyItalicsUntilAnEntryIsChosenInTheList) {
  FormeComboEssai f;
  f.combo.Items().Add(u"Lundi");
  f.combo.Items().Add(u"Mardi");
  // Nothing chosen and no default text yet: the box must be blank, which also shows that the scan
  // does not take the frame for ink.
  EXPECT_EQ(f.EncreBoite().Pixels, 0);
  f.combo.SetDefaultText(u"Choisir un jour");
  EXPECT_TRUE(f.combo.AfficherTexteParDefaut());
  const FormeComboEssai::Encre defaut = f.EncreBoite();
  EXPECT_GT(defaut.Pixels, 20);
  EXPECT_GT(defaut.PlusSombre, 0x50) << "grey";
  f.Ouvrir();
  EXPECT_FALSE(f.combo.AfficherTexteParDefaut()) << "not while the list is open";
  const TPoint p = f.CentreEntree(1);
  // The pointer first enters the list at the entry, then clicks it, as a real mouse would.
  SimulerEntree(f.combo.Liste(), p);
  SimulerClic(f.combo.Liste(), p);
  TraiterEvenements();
  EXPECT_EQ(f.combo.ItemIndex(), 1);
  EXPECT_FALSE(f.combo.DroppedDown());
  EXPECT_FALSE(f.combo.AfficherTexteParDefaut());
  const FormeComboEssai::Encre choix = f.EncreBoite();
  EXPECT_GT(choix.Pixels, 20);
  EXPECT_LT(choix.PlusSombre, 0x30) << "the entry in the text colour";
  // An editable combo never shows it.
  f.combo.SetItemIndex(-1);
  f.combo.SetStyle(csDropDown);
  EXPECT_FALSE(f.combo.AfficherTexteParDefaut());
  EXPECT_EQ(f.combo.SelectionnerTexte(u"Mardi"), 1);
  // A text that is not in the list returns -1 and leaves the previous choice, 1, in place.
  EXPECT_EQ(f.combo.SelectionnerTexte(u"Dimanche"), -1);
  EXPECT_EQ(f.combo.ItemIndex(), 1);
}

TEST(TKBComboBox, AChoiceCutInTheBoxIsReadWholeInTheHintAboveTheHint) {
  FormeComboEssai f;
  const String longue = u"Établissement régional d'enseignement adapté de la Vallée";
  f.combo.Items().Add(u"Court");
  f.combo.Items().Add(longue);
  f.combo.SetHint(u"Choisir un site");
  struct Cas {
    int Index;
    String Attendu;
  };
  // "Court" fits in the box, so the hint stands alone; the long name does not fit and is put on a
  // line of its own before it.
  for (const Cas& c : {Cas{0, u"Choisir un site"}, Cas{1, longue + u"\r\n" + u"Choisir un site"}}) {
    f.combo.SetItemIndex(c.Index);
    TraiterEvenements();
    const auto bulle = SimulerInfoBulle(f.combo, TPoint{40, 10});
    ASSERT_TRUE(bulle.has_value());
    EXPECT_EQ(UTF8Encode(bulle->Texte), UTF8Encode(c.Attendu));
  }
  // Without a hint of its own, the choice alone.
  f.combo.SetHint(u"");
  const auto bulle = SimulerInfoBulle(f.combo, TPoint{40, 10});
  ASSERT_TRUE(bulle.has_value());
  EXPECT_EQ(UTF8Encode(bulle->Texte), UTF8Encode(longue));
}

TEST(TKBComboBox, TheWheelIsIgnoredOnRequestAndTheOwnerDrawsBoxAndListApart) {
  FormeComboEssai f;
  for (const char16_t* jour : {u"Lundi", u"Mardi", u"Mercredi"}) f.combo.Items().Add(jour);
  f.combo.SetItemIndex(1);
  f.combo.IgnorerMolette = true;
  f.combo.SetFocus();
  TraiterEvenements();
  SimulerMolette(f.combo, -120, TPoint{40, 10});
  SimulerMolette(f.combo, 120, TPoint{40, 10});
  TraiterEvenements();
  EXPECT_EQ(f.combo.ItemIndex(), 1);

  // Both handlers write to this one log, and the first word tells which of them was called.
  std::vector<std::string> dessins;
  f.combo.OnClosedBoxDrawItem = [&dessins](TWinControl&, TCanvas&, int AIndex, int, int, const TRect&,
                                           TOwnerDrawState AState) {
    dessins.push_back("boite " + std::to_string(AIndex) + (AState.Contient(odComboBoxEdit) ? " edit" : ""));
  };
  f.combo.OnComboBoxDrawItem = [&dessins](TWinControl&, TCanvas&, int AIndex, int, int, const TRect& ARect,
                                          TOwnerDrawState) {
    dessins.push_back("liste " + std::to_string(AIndex) + " " + std::to_string(ARect.Left));
  };
  f.combo.Repaint();
  TraiterEvenements();
  CaptureControle(f.combo);
  ASSERT_FALSE(dessins.empty());
  // The last drawing is the one that counts, as the box may be painted more than once. It carries
  // the index of the choice and the odComboBoxEdit state.
  EXPECT_EQ(dessins.back(), "boite 1 edit");
  EXPECT_EQ(f.combo.RectElement().Left, f.combo.ZoneContenu().Left + 1);
  // Cleared before the opening, so the count of "boite" entries below covers the opening itself as
  // well as the list's painting.
  dessins.clear();
  f.Ouvrir();
  CaptureControle(f.combo.Liste());
  // The list's entries, the chosen one too, go to OnComboBoxDrawItem, their
  // left moved in by 2.
  EXPECT_NE(
      std::find(dessins.begin(), dessins.end(), "liste 1 " + std::to_string(f.combo.Liste().ItemRect(1).Left + 2)),
      dessins.end());
  EXPECT_EQ(
      std::count_if(dessins.begin(), dessins.end(), [](const std::string& d) { return d.rfind("boite", 0) == 0; }), 0);
  f.Fermer();
}

// --- Pictures ---

// A combo with its default text, one whose choice is cut, and the open list
// of a third drawn by its owner (a coloured mark before each entry), side by
// side in one picture.
void DessinerCombos() {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  auto moniteurs = DefinirMoniteursEssai({{Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 740), 96, true}});
  AvancerTemps(0);
  TForm forme{nullptr};
  forme.SetColor(clWhite);
  forme.SetBounds(40, 40, 170, 100);
  const auto ajouter = [&forme](int ATop) -> TKBComboBox& {
    auto& c = *new TKBComboBox(&forme);
    c.SetParent(&forme);
    // The rows are 26 apart (10, 36, 62), which leaves 6 pixels between boxes of 20 and keeps all
    // three inside the form's height of 100.
    c.SetBounds(10, ATop, 150, 20);
    for (const char16_t* site : {u"Nord", u"Centre-ville et quartiers de la gare", u"Sud"}) c.Items().Add(site);
    return c;
  };
  TKBComboBox& defaut = ajouter(10);
  defaut.SetDefaultText(u"Choisir un site");
  TKBComboBox& coupe = ajouter(36);
  coupe.SetItemIndex(1);
  TKBComboBox& dessine = ajouter(62);
  dessine.SetItemIndex(2);
  dessine.OnComboBoxDrawItem = [&dessine](TWinControl&, TCanvas& ACanvas, int AIndex, int, int AHauteur,
                                          const TRect& ARect, TOwnerDrawState AState) {
    ACanvas.Brush().SetStyle(bsSolid);
    ACanvas.Brush().SetColor(AState.Contient(odSelected) ? GetCouleurSelection() : clWhite);
    ACanvas.FillRect(ARect);
    ACanvas.Brush().SetColor(AIndex == 0 ? GetCouleurVerte() : AIndex == 1 ? GetCouleurOrange() : GetCouleurRouge());
    // The mark is a square of AHauteur - 6 pixels, set in by 2 from the left and by 3 from top and
    // bottom. For an entry 16 high it spans 2 to 12, and the text starts at 16.
    ACanvas.FillRect(Rect(ARect.Left + 2, ARect.Top + 3, ARect.Left + 2 + AHauteur - 6, ARect.Bottom - 3));
    // A clear brush keeps TextOut from painting a background behind the letters.
    ACanvas.Brush().SetStyle(bsClear);
    ACanvas.Font().SetColor(AState.Contient(odSelected) ? clWhite : clBlack);
    ACanvas.TextOut(ARect.Left + AHauteur, ARect.Top + 1, dessine.Items().Strings(AIndex));
  };
  // A field of one pixel that exists to hold the focus. Declared after the form, it is destroyed
  // before it.
  TEdit focus(nullptr);
  focus.SetParent(&forme);
  focus.SetBounds(0, 90, 1, 1);
  focus.SetTabOrder(0);
  forme.Show();
  TraiterEvenements();
  // The focus out of the combos (no highlighted box), bounded in real time:
  // under load the X server activates the form late.
  if (SessionXvfb::EstSousXvfb())
    ASSERT_TRUE(AttendreFenetreActive(forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  focus.SetFocus();
  TraiterEvenements();
  if (SessionXvfb::EstSousXvfb()) ASSERT_TRUE(AttendreFocus(focus)) << "le focus n'a pas été donné en 10 s";
  ASSERT_TRUE(focus.Focused());
  // Taken while the list is still closed. The open list is a window of its own, so it needs a
  // separate capture.
  auto boites = CaptureControle(forme);
  dessine.SetDroppedDown(true);
  TraiterEvenements();
  if (SessionXvfb::EstSousXvfb()) ASSERT_TRUE(AttendreFenetreExposee(dessine.Liste()));
  auto liste = CaptureControle(dessine.Liste());
  dessine.SetDroppedDown(false);
  TBitmap image;
  // The form takes the first 170 columns and the list is drawn at (175, 5). The 10 added in each
  // direction leave it a white margin of 5 on every side, and the height is never less than the
  // form's 100.
  image.SetSize(170 + liste->Width() + 10, std::max(100, liste->Height() + 10));
  image.Canvas().Brush().SetColor(clWhite);
  image.Canvas().FillRect(Rect(0, 0, image.Width(), image.Height()));
  image.Canvas().Draw(0, 0, *boites);
  image.Canvas().Draw(175, 5, *liste);
  EXPECT_TRUE(ComparerAvecReference(image, "combo-defaut"));
}

TEST(TKBComboBoxReference, DefaultTextCutChoiceAndOwnerDrawnList) { DessinerCombos(); }
TEST(TKBComboBoxReferenceSousXvfb, DefaultTextCutChoiceAndOwnerDrawnList) { DessinerCombos(); }

TEST(TKBComboBoxReference, TheSamePictureUnderARealXServer) {
  SessionXvfb session;
  // The child run repeats DessinerCombos under its second name, where EstSousXvfb makes it wait
  // for the real window before each capture.
  const SessionXvfb::Resultat r = session.ExecuterEssai("TKBComboBoxReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
