/*
 * Drives TKBEdit through simulated keys, clicks, cursor positions and an injected clock, then
 * reads back its colours, sizes, tip window, events and pixels. FormeEditEssai gives a test a
 * shown form with the edit, a rival for the focus and a default button; what the test does only
 * settles once TraiterEvenements has run the posted messages or AvancerTemps has moved the clock.
 * The picture tests build their forms with EditsDessinEssai instead, setting the edits up first
 * and calling Montrer afterwards. Their drawing functions are registered in two suites, so that
 * the last test can start the second suite inside an Xvfb session and hold both runs to the same
 * reference pictures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/properties/PiktFontCodes.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBInfoTypeWindow.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/inputs/Chaines_Saisies.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {
namespace {

// The cast keeps 16 bits, so the code has to fit in one UTF-16 unit; the result is a string of
// exactly one character.
String GlyphePiktEdit(TypeCodeChar ACode) { return String(1, static_cast<char16_t>(ACode)); }

// A plain square picture of ATaille pixels.
std::unique_ptr<TBitmap> CarreEdit(int ATaille, TColor ACouleur) {
  // The caller owns the picture and hands it on to SetIcone by moving it. The size is set before
  // the canvas is used, so that there are pixels to fill.
  auto image = std::make_unique<TBitmap>();
  image->SetSize(ATaille, ATaille);
  image->Canvas().Brush().SetColor(ACouleur);
  image->Canvas().FillRect(Rect(0, 0, ATaille, ATaille));
  return image;
}

// An edit that counts its icon's presses and releases.
class EditCompteur : public TKBEdit {
public:
  // The counters hang on the edit's own events, so a test that assigned OnButtonDown or OnButtonUp
  // again would stop the counting.
  explicit EditCompteur(TComponent* AOwner) : TKBEdit(AOwner) {
    OnButtonDown = [this](TComponent&) { ++Enfoncements; };
    OnButtonUp = [this](TComponent&) { ++Relachements; };
  }
  // The platform's report of a press in the icon zone, alone.
  void AppuyerZone(TPoint APoint) { ClicZoneIcone(true, APoint); }
  // Public and writable: a test sets both back to zero between two phases rather than building
  // another form.
  int Enfoncements = 0;
  int Relachements = 0;
};

// A shown form on one 96 DPI monitor with the edit under test, a second
// edit to take the focus away, and a default button that counts its clicks.
struct FormeEditEssai {
  // The monitor is described in the initialiser, ahead of the form and its controls, so that they
  // are created at 96 DPI. The work area ends at 740 of 768, which leaves 28 pixels at the bottom
  // outside it.
  FormeEditEssai() : moniteurs(DefinirMoniteursEssai({{Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 740), 96, true}})) {
    // The injected clock from the start: the watches count its time.
    AvancerTemps(0);
    forme.SetBounds(100, 100, 320, 120);
    forme.SetColor(clWhite);
    // The edit gets its parent first, which makes it the first control and so the one the form
    // focuses when shown; TheFocusComingAndGoing relies on that order.
    edit.SetParent(&forme);
    edit.SetBounds(10, 10, 160, 20);
    autre.SetParent(&forme);
    autre.SetBounds(10, 50, 160, 20);
    bouton.SetParent(&forme);
    bouton.SetBounds(200, 80, 80, 24);
    // Being the default button, it receives an Enter that the edit does not keep, and "clic" in
    // evenements is the trace of it.
    bouton.SetDefault(true);
    bouton.OnClick = [this](TComponent&) { evenements.push_back("clic"); };
    forme.Show();
    // Showing and focusing leave messages behind; they are run here so that a test starts from a
    // settled form.
    TraiterEvenements();
  }
  // Characters and keys are simulated without naming a target and go to the focused control, so
  // tests call this before typing.
  void Focaliser() {
    edit.SetFocus();
    TraiterEvenements();
  }
  // The tip's text, empty when none is shown.
  String Info() const { return edit.FenetreInfo() ? edit.FenetreInfo()->Caption() : String(); }

  // Declared first, hence destroyed last: the monitor setup outlives the form and the controls.
  GardeEssai moniteurs;
  TForm forme{nullptr};
  // The three controls are created with the form as owner, which frees them; the references here
  // must not be deleted.
  EditCompteur& edit = *new EditCompteur(&forme);
  TKBEdit& autre = *new TKBEdit(&forme);
  TButton& bouton = *new TButton(&forme);
  std::vector<std::string> evenements;
};

// The screen's resolution for one test, 96 again at its end.
struct ResolutionEcranEdit {
  // The destructor puts back a fixed 96 rather than the value found, so these objects are not
  // meant to be nested.
  explicit ResolutionEcranEdit(int ADpi) { Screen().SetPixelsPerInch(ADpi); }
  ~ResolutionEcranEdit() { Screen().SetPixelsPerInch(96); }
};

// Each channel is compared by itself and the limit is included: with a tolerance of 24, channel
// values 100 and 124 match while 100 and 125 do not. One channel out of range is enough to refuse.
bool ProcheEdit(TColor AA, TColor AB, int ATolerance) {
  const auto canal = [](TColor ACouleur, int ADecalage) {
    // ColorToRGB comes first because a TColor may name a system colour, whose bits are no channels
    // until it is resolved.
    return static_cast<int>((ColorToRGB(ACouleur) >> ADecalage) & 0xFF);
  };
  for (int d : {0, 8, 16})
    if (std::abs(canal(AA, d) - canal(AB, d)) > ATolerance) return false;
  return true;
}

// The columns of the picture, from AXMin on, holding a pixel of ACouleur.
std::vector<int> ColonnesCouleurEdit(TBitmap& AImage, TColor ACouleur, int AXMin, int ATolerance = 24) {
  // Columns are added from left to right, so front() and back() are the extent of what was drawn.
  // Both need a non-empty result, which the callers assert first.
  std::vector<int> colonnes;
  for (int x = AXMin; x < AImage.Width(); ++x)
    for (int y = 0; y < AImage.Height(); ++y)
      if (ProcheEdit(AImage.Canvas().Pixels(x, y), ACouleur, ATolerance)) {
        colonnes.push_back(x);
        // One matching pixel settles the column; without the break a column would be listed once
        // per matching row.
        break;
      }
  return colonnes;
}

TEST(TKBEdit, SkinnedInputOfTheStandardHeightWhateverTheSizeAsked) {
  FormeEditEssai f;
  EXPECT_EQ(f.edit.StyleElements(), TStyleElements{seBorder});
  EXPECT_EQ(f.edit.Color(), GetCouleurFondSaisie(false));
  EXPECT_EQ(f.edit.CouleurCadre, TColor(0xE47501));
  EXPECT_FALSE(f.edit.AutoSize());
  EXPECT_EQ(f.edit.Font().Name(), u"Arial");
  EXPECT_EQ(f.edit.Font().Size(), 8);
  EXPECT_TRUE(f.edit.Font().Style().Contient(fsBold));
  // Built without owner or parent, so the default size is read before any form or layout can act
  // on it.
  TKBEdit neuf(nullptr);
  EXPECT_EQ(neuf.Width(), 60);
  EXPECT_EQ(neuf.Height(), 20);

  // A height above the standard and one below it both come back to 20, while the width given in
  // the same SetBounds call is kept.
  f.edit.SetHeight(40);
  EXPECT_EQ(f.edit.Height(), 20);
  f.edit.SetBounds(10, 10, 200, 5);
  EXPECT_EQ(f.edit.Height(), 20);
  EXPECT_EQ(f.edit.Width(), 200);
  // 144 / 96 is 1.5, so the standard height goes from 20 to 30. Declared after the form, this
  // object is destroyed before it and puts the resolution back while the form still exists.
  ResolutionEcranEdit ecran(144);
  EXPECT_EQ(f.edit.Height(), 30) << "the form's new resolution";
  f.edit.SetHeight(40);
  EXPECT_EQ(f.edit.Height(), 30);
  EXPECT_EQ(HauteurSaisie(&f.edit), 30);
}

TEST(TKBEdit, ReadOnlyAndDisabledTakeTheGreyedInputColour) {
  FormeEditEssai f;
  // Read-only and disabled are each undone before the other is tried, so either one is shown to
  // grey the field alone and to give the normal colour back.
  f.edit.SetReadOnly(true);
  EXPECT_EQ(f.edit.Color(), GetCouleurFondSaisie(true));
  f.edit.SetReadOnly(false);
  EXPECT_EQ(f.edit.Color(), GetCouleurFondSaisie(false));
  f.edit.SetEnabled(false);
  EXPECT_EQ(f.edit.Color(), GetCouleurFondSaisie(true));
  f.edit.SetEnabled(true);
  EXPECT_EQ(f.edit.Color(), GetCouleurFondSaisie(false));
}

TEST(TKBEdit, TheLabelModeIsReadOnlyTextOnThePanelBackgroundOnce) {
  FormeEditEssai f;
  // The icon is set before the label mode, so that the last check can compare its zone once the
  // border is gone.
  f.edit.DefinirIcone(GlyphePiktEdit(C_icon_search), clNone);
  f.edit.TransformerEnLibelle();
  EXPECT_TRUE(f.edit.ReadOnly());
  EXPECT_EQ(f.edit.Color(), GetCouleurFond());
  EXPECT_EQ(f.edit.BorderStyle(), bsNone);
  // The edit was placed at 10 and the label mode moves it down by 3. A second call that moved it
  // again would give 16, which the repeated check rules out.
  EXPECT_EQ(f.edit.Top(), 13);
  f.edit.TransformerEnLibelle();
  EXPECT_EQ(f.edit.Top(), 13) << "once only";
  EXPECT_EQ(f.edit.LargeurZoneIcone(), MesurerGlyphe(f.edit, GlyphePiktEdit(C_icon_search)).cx)
      << "no border around the glyph any more";
}

// The zone a glyph or a picture reserves, and the part of it that takes
// presses: the picture centred in the text's height.
TEST(TKBEdit, TheIconZoneFitsTheGlyphOrThePictureAndItsMargins) {
  FormeEditEssai f;
  EXPECT_EQ(f.edit.LargeurZoneIcone(), 0);
  EXPECT_FALSE(f.edit.IconeVisible());
  const String loupe = GlyphePiktEdit(C_icon_search);
  f.edit.DefinirIcone(loupe, clRed);
  // The glyph's size depends on the font, so the expected zone is derived from a measurement
  // instead of a fixed number.
  const TSize glyphe = MesurerGlyphe(f.edit, loupe);
  EXPECT_GT(glyphe.cx, 4);
  EXPECT_LE(glyphe.cx, 2 * glyphe.cy);
  EXPECT_TRUE(f.edit.IconeVisible());
  // The 4 pixels beyond the glyph are its border; the label mode test expects the bare glyph
  // width.
  EXPECT_EQ(f.edit.LargeurZoneIcone(), glyphe.cx + 4);
  // With no picture the glyph takes the whole zone, unlike a picture, which is centred inside it.
  EXPECT_EQ(CalculerRectIcone(f.edit, nullptr, loupe), f.edit.RectZoneIcone());
  EXPECT_EQ(MesurerGlyphe(f.edit, u""), (TSize{0, 0}));

  struct Cas {
    int Taille;
    // Expected width of the reserved zone, margins included.
    int Zone;
  };
  // The text's height is 20 - 2 x 2: a smaller picture gets its margins.
  for (const Cas c : {Cas{16, 16}, Cas{10, 16}, Cas{18, 18}}) {
    SCOPED_TRACE(c.Taille);
    // The edit takes ownership of the picture; each turn replaces the one before, and the glyph
    // set earlier remains stored under it.
    f.edit.SetIcone(CarreEdit(c.Taille, clGreen));
    EXPECT_EQ(f.edit.GlyphePicto(), loupe) << "a picture wins over the glyph, which stays";
    EXPECT_EQ(f.edit.LargeurZoneIcone(), c.Zone);
    const TRect zone = f.edit.RectZoneIcone();
    const TRect icone = CalculerRectIcone(f.edit, f.edit.Icone(), loupe);
    EXPECT_EQ(icone.Width(), c.Taille);
    EXPECT_EQ(icone.Height(), c.Taille);
    // Taille 10 in a height of 16 gives (16 - 10) / 2 = 3, so the zone is 3 + 10 + 3 = 16. Taille
    // 18 would give -1, which max turns into 0: the picture starts at the zone's corner and the
    // zone is 18 wide.
    const int marge = std::max(0, (f.edit.ClientHeight() - c.Taille) / 2);
    EXPECT_EQ(icone.Left, zone.Left + marge);
    EXPECT_EQ(icone.Top, zone.Top + marge);
  }
  // A picture without pixels is not the same as no picture: it still takes precedence over the
  // glyph, so nothing is shown and no room is reserved.
  f.edit.SetIcone(std::make_unique<TBitmap>());
  EXPECT_FALSE(f.edit.IconeVisible()) << "an empty picture hides the glyph too";
  EXPECT_EQ(f.edit.LargeurZoneIcone(), 0);
  // Removing the icon clears both sources, the glyph and the picture; otherwise the glyph would
  // come back once the picture was gone.
  f.edit.SupprimerIcone();
  EXPECT_EQ(f.edit.LargeurZoneIcone(), 0);
  EXPECT_EQ(f.edit.GlyphePicto(), u"");
  EXPECT_EQ(f.edit.Icone(), nullptr);
}

// The placeholder's pixels: its grey, from 4 pixels inside the client area.
TEST(TKBEdit, ThePlaceholderGoesWithTheFirstCharacterAndComesBackOnTheLastRelease) {
  FormeEditEssai f;
  f.edit.SetTexteAide(u"Rechercher une salle");
  // The edit has the focus and is still empty: the placeholder is expected to stay until a
  // character arrives, not to go when the field is entered.
  f.Focaliser();
  const TColor gris = GetCouleurTexte(false);
  // The client area starts inside the frame.
  const int origine = (f.edit.Width() - f.edit.ClientWidth()) / 2;
  // Searching from column 0 also shows that nothing in the frame passes for the placeholder's
  // grey, since the first match must lie inside the client area.
  std::vector<int> colonnes = ColonnesCouleurEdit(*CaptureControle(f.edit), gris, 0);
  ASSERT_FALSE(colonnes.empty()) << "no placeholder drawn";
  EXPECT_GE(colonnes.front(), origine + 4);
  EXPECT_LE(colonnes.front(), origine + 5) << "the italic R starts at x = 4";
  EXPECT_GT(colonnes.back(), origine + 60) << "the whole placeholder";

  SimulerCaracteres(u"b");
  TraiterEvenements();
  EXPECT_EQ(f.edit.Text(), u"b");
  // The search starts 20 pixels in, past the single typed letter, and with a tolerance of 8
  // instead of 24, so that the letter itself is not taken for a remainder of the placeholder.
  EXPECT_TRUE(ColonnesCouleurEdit(*CaptureControle(f.edit), gris, origine + 20, 8).empty());
  SimulerTouche(VK_BACK);
  TraiterEvenements();
  EXPECT_EQ(f.edit.Text(), u"");
  colonnes = ColonnesCouleurEdit(*CaptureControle(f.edit), gris, 0);
  ASSERT_FALSE(colonnes.empty()) << "the placeholder is back";
  EXPECT_GT(colonnes.back(), origine + 60);
}

TEST(TKBEdit, ATypedLetterInAReadOnlyEditShowsTheNoticeBesideTheFieldForFiveSeconds) {
  FormeEditEssai f;
  f.edit.SetText(u"Salle 12");
  f.edit.SetReadOnly(true);
  f.Focaliser();
  SimulerCaracteres(u"a");
  // The letter is refused as well as reported: the text must not have changed.
  EXPECT_EQ(f.edit.Text(), u"Salle 12");
  ASSERT_NE(f.edit.FenetreInfo(), nullptr);
  // The first check ties the tip to its constant, the second pins the wording the user reads.
  EXPECT_EQ(f.Info(), RS_ReadOnly);
  EXPECT_EQ(f.Info(), u"Ce champ ne peut pas être modifié");
  // Beside the field: its client origin (inside the 2-pixel border) moved by
  // its width and a scroll bar's; at the top of the edit.
  const TPoint coin = f.edit.ClientToScreen(TPoint{0, 0});
  EXPECT_EQ(f.edit.FenetreInfo()->Left(), coin.X + 2 + f.edit.Width() + GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(f.edit.FenetreInfo()->Top(), coin.Y);
  EXPECT_TRUE(f.edit.FenetreInfo()->Visible());
  // 4800 + 200 reaches exactly 5000 on the injected clock: the tip is still there just before the
  // limit and gone on it, without real waiting.
  AvancerTemps(4800);
  EXPECT_EQ(f.Info(), RS_ReadOnly);
  AvancerTemps(200);
  EXPECT_EQ(f.edit.FenetreInfo(), nullptr) << "gone after 5 s";

  // Keys with Ctrl, and Tab, Enter and Escape, are no typing.
  SimulerTouche('C', {ssCtrl});
  SimulerTouche(VK_ESCAPE);
  EXPECT_EQ(f.edit.FenetreInfo(), nullptr);

  // The form moved: the tip does not stay behind.
  SimulerCaracteres(u"z");
  ASSERT_NE(f.edit.FenetreInfo(), nullptr);
  f.forme.SetLeft(f.forme.Left() + 30);
  // Only 100 ms pass, far from the 5 seconds, so it is the form's move and not the time limit that
  // closes the tip.
  AvancerTemps(100);
  EXPECT_EQ(f.edit.FenetreInfo(), nullptr);

  // A key that is accepted again hides the tip still shown.
  SimulerCaracteres(u"z");
  ASSERT_NE(f.edit.FenetreInfo(), nullptr);
  f.edit.SetReadOnly(false);
  // No time is advanced between the two keys, so the time limit cannot be what hides the tip.
  SimulerCaracteres(u"!");
  EXPECT_EQ(f.edit.FenetreInfo(), nullptr);
  EXPECT_EQ(f.edit.Text(), u"Salle 12!") << "the caret was at the end";
}

TEST(TKBEdit, APasteOverTheLengthLimitShowsTheNoticeWithTheLimit) {
  FormeEditEssai f;
  f.edit.SetMaxLength(8);
  f.edit.SetText(u"ab");
  f.Focaliser();
  // The caret goes behind "ab", so the room is 8 - 2 = 6 and the paste contributes "012345" out of
  // its ten characters.
  f.edit.SetSelStart(2);
  Clipboard().SetAsText(u"0123456789");
  SimulerTouche('V', {ssCtrl});
  // The notice names the field's limit, 8, and not the 6 characters that were really taken from
  // the clipboard.
  EXPECT_EQ(f.Info(), Format(RS_MaxLengthClip, {8}));
  EXPECT_EQ(f.Info(), u"Le nombre de caractères étant limité, seuls les 8 premiers ont été pris en compte");
  EXPECT_EQ(f.edit.Text(), u"ab012345");

  // What fits in the room the selection leaves shows nothing.
  AvancerTemps(5000);
  // The whole text is selected and will be replaced, so the room is the full 8 characters and the
  // eight pasted ones fit exactly.
  f.edit.SelectAll();
  Clipboard().SetAsText(u"12345678");
  SimulerTouche('V', {ssCtrl});
  EXPECT_EQ(f.edit.FenetreInfo(), nullptr);
  EXPECT_EQ(f.edit.Text(), u"12345678");

  // No tip for an edit without the focus.
  f.autre.SetFocus();
  TraiterEvenements();
  // The tip is asked for directly, which shows that the focus condition belongs to AfficherInfo
  // itself and not to the typing that usually leads to it.
  f.edit.AfficherInfo(u"Hors champ");
  EXPECT_EQ(f.edit.FenetreInfo(), nullptr);
}

TEST(TKBEdit, AnIconPressActsOnceTheMouseMessageIsOverAndEndsOnceOutOfTheDoubleClickBox) {
  FormeEditEssai f;
  f.edit.DefinirIcone(GlyphePiktEdit(C_icon_search), clNone);
  // The focus starts on the other edit, so that the later check can show that pressing the icon
  // also focuses the field.
  f.autre.SetFocus();
  TraiterEvenements();
  const TRect zone = f.edit.RectZoneIcone();
  const TPoint p{(zone.Left + zone.Right) / 2, (zone.Top + zone.Bottom) / 2};
  // The same point in two systems: mouse messages carry client coordinates, while the cursor that
  // is watched during a press has a screen position.
  const TPoint ecran = f.edit.ClientToScreen(p);

  {
    // The press acts once the mouse message that brought it is over.
    auto curseur = DefinirPositionCurseurEssai(ecran);
    f.edit.AppuyerZone(p);
    // Still zero right after the report: the press has only been posted, and the pump on the next
    // line delivers it.
    EXPECT_EQ(f.edit.Enfoncements, 0);
    TraiterEvenements();
    EXPECT_EQ(f.edit.Enfoncements, 1);
    // The release message is delivered by hand with the cursor still on the icon, so nothing but
    // the message can have ended the press.
    f.edit.MessagePersonnalise(WM_ICONE_RELACHEE, 0, 0);
    EXPECT_EQ(f.edit.Relachements, 1);
    // The next block counts from zero. The third block does not reset, so its expected numbers go
    // on from 1.
    f.edit.Enfoncements = f.edit.Relachements = 0;
  }
  {
    // Held, then the cursor goes 10 pixels away: released once.
    auto curseur = DefinirPositionCurseurEssai(ecran);
    SimulerSouris(f.edit, ActionSouris::Appui, mbLeft, p);
    TraiterEvenements();
    EXPECT_EQ(f.edit.Enfoncements, 1);
    AvancerTemps(300);
    EXPECT_EQ(f.edit.Relachements, 0) << "still held inside the box";
    auto loin = DefinirPositionCurseurEssai(TPoint{ecran.X + 10, ecran.Y});
    // The cursor is looked at as the clock advances, so moving it changes nothing until some time
    // has passed.
    AvancerTemps(100);
    EXPECT_EQ(f.edit.Relachements, 1);
    // The real button comes up after the press has already ended; it must not count as a second
    // release.
    SimulerSouris(f.edit, ActionSouris::Relache, mbLeft, p);
    TraiterEvenements();
    AvancerTemps(100);
    EXPECT_EQ(f.edit.Relachements, 1) << "the release ends nothing more";
    EXPECT_TRUE(f.edit.Focused());
  }
  {
    auto curseur = DefinirPositionCurseurEssai(ecran);
    // A whole click adds one press and one release, taking both counts from 1 to 2.
    SimulerClic(f.edit, p);
    TraiterEvenements();
    EXPECT_EQ(f.edit.Enfoncements, 2);
    EXPECT_EQ(f.edit.Relachements, 2);
    // Held past 5 s: the press ends by itself.
    SimulerSouris(f.edit, ActionSouris::Appui, mbLeft, p);
    TraiterEvenements();
    EXPECT_EQ(f.edit.Enfoncements, 3);
    // The cursor has not moved, so only the elapsed 5 seconds can end this press. The mouse
    // release that follows finds nothing left to end.
    AvancerTemps(5000);
    EXPECT_EQ(f.edit.Relachements, 3);
    SimulerSouris(f.edit, ActionSouris::Relache, mbLeft, p);
    TraiterEvenements();
    EXPECT_EQ(f.edit.Relachements, 3);
    // Disabled, the icon is no button.
    f.edit.SetEnabled(false);
    SimulerClic(f.edit, p);
    TraiterEvenements();
    EXPECT_EQ(f.edit.Enfoncements, 3);
  }
}

TEST(TKBEdit, EnterAsksTheHandlerBeforeTheDefaultButton) {
  struct Cas {
    // What the handler writes back: mrNone keeps the Enter from the default button, mrOk leaves
    // the field and then clicks, mrCancel clicks without leaving the field first.
    TModalResult Reponse;
    std::vector<std::string> Attendus;
  };
  for (const Cas& c :
       {Cas{mrNone, {"question"}}, Cas{mrOk, {"question", "sortie", "clic"}}, Cas{mrCancel, {"question", "clic"}}}) {
    SCOPED_TRACE(c.Reponse);
    // A new form for each answer, so the list of events starts empty and the focus starts in the
    // field.
    FormeEditEssai f;
    f.edit.OnModalResult = [&](TComponent&, TModalResult& AResultat) {
      EXPECT_EQ(AResultat, mrOk);
      f.evenements.push_back("question");
      // The result is passed by reference: it arrives as mrOk and what is left in it decides what
      // happens next.
      AResultat = c.Reponse;
    };
    // OnExit is logged in the same list as the click, so the comparison checks their order too:
    // the field is left before the button acts.
    f.edit.OnExit = [&](TComponent&) { f.evenements.push_back("sortie"); };
    f.Focaliser();
    SimulerTouche(VK_RETURN);
    TraiterEvenements();
    EXPECT_EQ(f.evenements, c.Attendus);
  }
  FormeEditEssai sans;
  sans.Focaliser();
  SimulerTouche(VK_RETURN);
  // Without a handler Enter goes straight to the default button, and the click is already recorded
  // before any message is run.
  EXPECT_EQ(sans.evenements, std::vector<std::string>{"clic"});
}

TEST(TKBEdit, AThirdClickWithinTheDoubleClickTimeSelectsTheWholeText) {
  FormeEditEssai f;
  f.edit.SetText(u"Salle des professeurs");
  f.Focaliser();
  const TPoint p{30, 10};
  SimulerClic(f.edit, p);
  SimulerClic(f.edit, p);
  // The text has 21 characters, so fewer than 21 selected means that the second click has not yet
  // taken everything.
  EXPECT_LT(f.edit.SelLength(), 21) << "a double click selects a word";
  // Half the double-click time keeps the third click inside the period that joins it to the two
  // before.
  AvancerTemps(GetDoubleClickTime() / 2);
  SimulerClic(f.edit, p);
  EXPECT_EQ(f.edit.SelStart(), 0);
  EXPECT_EQ(f.edit.SelLength(), 21);
}

TEST(TKBEdit, TheFocusComingAndGoing) {
  FormeEditEssai f;
  int pertes = 0;
  f.edit.OnKillFocus = [&](TComponent&) { ++pertes; };
  // The form gave its first control the focus when shown.
  EXPECT_TRUE(f.edit.Entre());
  f.autre.SetFocus();
  TraiterEvenements();
  EXPECT_FALSE(f.edit.Entre());
  EXPECT_EQ(pertes, 1);
  // Reset so that regaining the focus and showing the tip must together add no loss.
  pertes = 0;
  f.Focaliser();
  EXPECT_TRUE(f.edit.Entre());
  f.edit.SetReadOnly(true);
  // The tip is a window of its own. If it took the focus, the field would record a loss and count
  // as left just by showing its message.
  SimulerCaracteres(u"a");
  ASSERT_NE(f.edit.FenetreInfo(), nullptr);
  EXPECT_EQ(pertes, 0) << "the tip takes no focus";
  f.autre.SetFocus();
  TraiterEvenements();
  EXPECT_TRUE(f.autre.Focused());
  EXPECT_FALSE(f.edit.Entre());
  EXPECT_EQ(pertes, 1);
  EXPECT_EQ(f.edit.FenetreInfo(), nullptr) << "leaving the field hides its tip";
}

// --- Pictures ---

struct EditsDessinEssai {
  // White behind the edits, so that frames and greyed fields stand out in the captures.
  EditsDessinEssai() { forme.SetColor(clWhite); }
  TKBEdit& Ajouter(int ATop) {
    // Owned by the form; the caller only configures the edit through the reference, before
    // Montrer.
    auto& e = *new TKBEdit(&forme);
    e.SetParent(&forme);
    e.SetBounds(10, ATop, 150, 20);
    return e;
  }
  // Returns void because a gtest ASSERT returns from the function holding it. A failure here
  // leaves Montrer alone: the caller goes on, with the failure recorded.
  void Montrer() {
    forme.Show();
    TraiterEvenements();
    // A real X server exposes and activates the window in its own time, so that run has to wait;
    // elsewhere running the messages is enough.
    if (SessionXvfb::EstSousXvfb())
      ASSERT_TRUE(AttendreFenetreActive(forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
    TraiterEvenements();
  }
  TForm forme{nullptr};
};

void DessinerEditsAide() {
  // The comparison is pixel by pixel, so the fonts are checked first and nothing is drawn if they
  // are not the expected ones.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  EditsDessinEssai d;
  d.forme.SetBounds(40, 40, 170, 120);
  const TAlignment alignements[] = {taLeftJustify, taCenter, taRightJustify};
  for (int i = 0; i < 3; ++i) {
    // The tops are 10, 36 and 62, 26 pixels apart, which leaves 88 for the fourth edit.
    TKBEdit& e = d.Ajouter(10 + 26 * i);
    e.SetAlignment(alignements[i]);
    e.SetTexteAide(u"Rechercher");
  }
  // The focus goes to read-only text without frame: no edit shows a
  // blinking caret, which no picture could pin.
  TKBEdit& libelle = d.Ajouter(88);
  libelle.SetText(u"Sans cadre ni curseur");
  libelle.TransformerEnLibelle();
  // First in the tab order, so the form gives it the focus on showing and no placeholder edit
  // receives a caret even briefly.
  libelle.SetTabOrder(0);
  d.Montrer();
  libelle.SetFocus();
  // Puts the caret at the start with nothing selected, as a highlighted selection would change the
  // picture.
  libelle.SetSelStart(0);
  TraiterEvenements();
  if (SessionXvfb::EstSousXvfb()) ASSERT_TRUE(AttendreFocus(libelle)) << "le focus n'a pas été donné en 10 s";
  ASSERT_TRUE(libelle.Focused());
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(d.forme), "edit-aide"));
}

TEST(TKBEditReference, PlaceholdersLeftCentredAndRight) { DessinerEditsAide(); }
// The same body under another suite name, which lets the Xvfb session select it with a filter;
// both runs compare with one reference.
TEST(TKBEditReferenceSousXvfb, PlaceholdersLeftCentredAndRight) { DessinerEditsAide(); }

void DessinerEditsIconeCadre() {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  EditsDessinEssai d;
  d.forme.SetBounds(40, 40, 170, 192);
  TKBEdit& glyphe = d.Ajouter(10);
  glyphe.SetText(u"Glyphe");
  glyphe.DefinirIcone(GlyphePiktEdit(C_icon_search), clNone);
  TKBEdit& image = d.Ajouter(36);
  image.SetText(u"Image");
  // A side of 10 in a text height of 16 exercises the 3-pixel margins around a small picture.
  image.SetIcone(CarreEdit(10, clGreen));
  TKBEdit& centre = d.Ajouter(62);
  centre.SetText(u"Centré");
  centre.SetAlignment(taCenter);
  TKBEdit& permanent = d.Ajouter(88);
  permanent.SetText(u"Cadre 2");
  // This frame is shown without the focus, so the picture holds it together with the focus frame
  // of the read-only edit further down.
  permanent.CadrePermanent = true;
  permanent.DefinirIcone(GlyphePiktEdit(C_icon_search), clRed);
  TKBEdit& inactif = d.Ajouter(114);
  inactif.SetText(u"Désactivé");
  inactif.SetEnabled(false);
  TKBEdit& lecture = d.Ajouter(140);
  lecture.SetText(u"Lecture seule");
  lecture.SetReadOnly(true);
  // Placed at 163 because the label mode moves the edit down by 3, to 166, which is the regular 26
  // below the edit at 140.
  TKBEdit& libelle = d.Ajouter(163);
  libelle.SetText(u"Libellé");
  libelle.TransformerEnLibelle();
  d.Montrer();
  // The 1-pixel frame of focus, on the read-only edit: it shows no caret,
  // whose blinking no picture could pin.
  lecture.SetFocus();
  lecture.SetSelStart(0);
  TraiterEvenements();
  if (SessionXvfb::EstSousXvfb()) ASSERT_TRUE(AttendreFocus(lecture)) << "le focus n'a pas été donné en 10 s";
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(d.forme), "edit-icone-cadre"));
}

TEST(TKBEditReference, IconsFramesStatesAndLabel) { DessinerEditsIconeCadre(); }
TEST(TKBEditReferenceSousXvfb, IconsFramesStatesAndLabel) { DessinerEditsIconeCadre(); }

TEST(TKBEditReference, TheSamePicturesUnderARealXServer) {
  SessionXvfb session;
  // The filter names only the suite made for Xvfb, so this test does not start itself again.
  const SessionXvfb::Resultat r = session.ExecuterEssai("TKBEditReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // An exit code of 0 is not enough, since gtest also succeeds when a filter matches nothing. The
  // number has to follow any test added to that suite.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 2 tests"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
