#include <gmock/gmock.h>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QWindow>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// An edit that writes down its icon zone's clicks, paints a frame and an
// icon in the zone, and may paint its empty text itself; its text written
// under its own change guard raises no change.
class EditSonde : public TCustomEdit {
public:
  using TCustomEdit::TCustomEdit;
  struct Clic {
    bool Appui;
    TPoint Point;
  };
  std::vector<Clic> Clics;
  bool PeindreIcone = false;
  bool RemplacerVide = false;
  int Changements = 0;
  void EcrireGarde(StringView ATexte) {
    FGarde = true;
    SetText(ATexte);
    FGarde = false;
  }

protected:
  void ClicZoneIcone(bool AAppui, TPoint APoint) override { Clics.push_back({AAppui, APoint}); }
  void PeindreCadre(TCanvas& ACanvas) override {
    if (!PeindreIcone) return;
    ACanvas.Brush().SetStyle(bsClear);
    ACanvas.Pen().SetColor(clNavy);
    ACanvas.Rectangle(0, 0, Width(), Height());
    const TRect zone = RectZoneIcone();
    ACanvas.Brush().SetColor(RGB(0xD0, 0x20, 0x20));
    ACanvas.FillRect(Rect(zone.Left + 3, zone.Top + 3, zone.Right - 3, zone.Bottom - 3));
  }
  bool PeindreTexteVide(TCanvas& ACanvas) override {
    if (!RemplacerVide) return false;
    ACanvas.Brush().SetColor(clLime);
    ACanvas.FillRect(Rect(0, 0, 16, 8));
    return true;
  }
  bool ChangementBloque() const override { return FGarde; }
  void Change() override {
    ++Changements;
    TCustomEdit::Change();
  }

private:
  bool FGarde = false;
};

// A form at (30, 30) with an edit of 160 x 24 at (10, 10), shown.
struct FormeEdit {
  FormeEdit() : Forme(std::make_unique<TForm>(nullptr)) {
    Forme->SetBounds(30, 30, 200, 60);
    Edit = new EditSonde(Forme.get());
    Edit->SetParent(Forme.get());
    Edit->SetBounds(10, 10, 160, 24);
    Forme->Show();
    TraiterEvenements();
    Edit->SetFocus();
    TraiterEvenements();
  }
  std::unique_ptr<TForm> Forme;
  EditSonde* Edit;
};

TEST(Edit, PasteStopsAtMaxLengthAndCodeIsCutWithoutSplittingAPair) {
  FormeEdit f;
  TCustomEdit& e = *f.Edit;
  e.SetMaxLength(8);
  e.SetText(u"ab");
  e.SetSelStart(2);
  Clipboard().SetAsText(u"0123456789");
  SimulerTouche('V', {ssCtrl});
  EXPECT_EQ(e.Text(), u"ab012345");
  // Full: typing adds nothing more.
  SimulerCaracteres(u"z");
  EXPECT_EQ(e.Text(), u"ab012345");

  // A huge clipboard: only what fits is taken.
  e.SetText(u"");
  Clipboard().SetAsText(String(size_t{4} << 20, u'x'));
  e.PasteFromClipboard();
  EXPECT_EQ(e.Text(), String(8, u'x'));

  struct Cas {
    int MaxLength;
    StringView Donne;
    StringView Attendu;
  };
  for (const Cas& c : {Cas{3, u"ab\U0001D11E", u"ab"}, Cas{4, u"ab\U0001D11E", u"ab\U0001D11E"},
                       Cas{0, u"été \U0001D11E", u"été \U0001D11E"}, Cas{2, u"abcdef", u"ab"}}) {
    e.SetMaxLength(c.MaxLength);
    e.SetText(c.Donne);
    EXPECT_EQ(e.Text(), c.Attendu) << "MaxLength " << c.MaxLength;
  }
  // A lower limit cuts the text already there.
  e.SetMaxLength(0);
  e.SetText(u"abcdef");
  e.SetMaxLength(3);
  EXPECT_EQ(e.Text(), u"abc");
}

TEST(Edit, CopyAndCutAreRefusedWhenCopyIsOffOrTheTextIsMasked) {
  FormeEdit f;
  TCustomEdit& e = *f.Edit;
  e.SetText(u"secret");
  for (const bool masque : {false, true}) {
    e.AutoriserCopie(masque);
    e.SetPasswordChar(masque ? u'*' : 0);
    Clipboard().SetAsText(u"avant");
    e.SelectAll();
    SimulerTouche('C', {ssCtrl});
    EXPECT_EQ(Clipboard().AsText(), u"avant") << masque;
    SimulerTouche('X', {ssCtrl});
    EXPECT_EQ(Clipboard().AsText(), u"avant") << masque;
    EXPECT_EQ(e.Text(), u"secret") << masque;
  }
  // Masked, each character shows as the password character.
  e.SetPasswordChar(u'#');
  EXPECT_EQ(WidgetQt(e).findChild<QLineEdit*>()->displayText(), QStringLiteral("######"));
  // Allowed and in clear: copy and cut go through.
  e.AutoriserCopie(true);
  e.SetPasswordChar(0);
  e.SelectAll();
  SimulerTouche('C', {ssCtrl});
  EXPECT_EQ(Clipboard().AsText(), u"secret");
  e.SetSelStart(0);
  e.SetSelLength(3);
  SimulerTouche('X', {ssCtrl});
  EXPECT_EQ(Clipboard().AsText(), u"sec");
  EXPECT_EQ(e.Text(), u"ret");
}

TEST(Edit, TheContextMenuRefusesCopyAndCanBeRefusedWhole) {
  FormeEdit f;
  TCustomEdit& e = *f.Edit;
  e.SetText(u"secret");
  e.SelectAll();
  e.AutoriserCopie(false);
  QLineEdit& ligne = *WidgetQt(e).findChild<QLineEdit*>();
  EXPECT_FALSE(ligne.dragEnabled()) << "glisser le texte le copierait";
  const auto demanderMenu = [&] {
    QContextMenuEvent demande(QContextMenuEvent::Mouse, QPoint(5, 5), ligne.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&ligne, &demande);
  };
  // The menu runs its own loop: looked at from a task of ours, then closed.
  int menus = 0;
  bool copieActive = true, couperActif = true;
  BoucleEssais().Poster([&] {
    TraiterEvenements();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    ++menus;
    for (QAction* action : menu->actions()) {
      if (action->text().endsWith(QStringLiteral("\tCtrl+C"))) copieActive = action->isEnabled();
      if (action->text().endsWith(QStringLiteral("\tCtrl+X"))) couperActif = action->isEnabled();
    }
    menu->close();
  });
  demanderMenu();
  EXPECT_EQ(menus, 1);
  EXPECT_FALSE(copieActive);
  EXPECT_FALSE(couperActif);

  // Refused whole: no menu at all (a menu would wait for the user here).
  e.AutoriserMenuContextuel(false);
  demanderMenu();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  e.AutoriserCopie(true);
  EXPECT_TRUE(ligne.dragEnabled());
}

TEST(Edit, EnterAndEscapeReachOnKeyDown) {
  FormeEdit f;
  std::vector<Word> touches;
  f.Edit->OnKeyDown = [&](TComponent&, Word& AKey, TShiftState) { touches.push_back(AKey); };
  SimulerTouche(VK_ESCAPE);
  SimulerTouche(VK_RETURN);
  EXPECT_EQ(touches, (std::vector<Word>{VK_ESCAPE, VK_RETURN}));
}

TEST(Edit, APressInTheIconZoneGoesToTheZoneAndLeavesTheCaret) {
  FormeEdit f;
  EditSonde& e = *f.Edit;
  e.SetText(u"bonjour");
  e.DefinirZoneIcone(16);
  const TRect zone = e.RectZoneIcone();
  ASSERT_EQ(zone.Width(), 16);
  EXPECT_EQ(e.ClientWidth(), e.Width() - 16 - 2 * zone.Top);
  e.SetSelStart(3);
  const TPoint dedans{zone.Left + 8, e.Height() / 2};
  SimulerClic(e, dedans);
  ASSERT_EQ(e.Clics.size(), 2u);
  EXPECT_TRUE(e.Clics[0].Appui);
  EXPECT_FALSE(e.Clics[1].Appui);
  EXPECT_EQ(e.Clics[0].Point, dedans);
  EXPECT_EQ(e.SelStart(), 3);
  EXPECT_EQ(e.SelLength(), 0);
  // Left of the zone, the press edits: the caret moves, the zone hears nothing.
  SimulerClic(e, TPoint{2 + zone.Top, e.Height() / 2});
  EXPECT_EQ(e.SelStart(), 0);
  EXPECT_EQ(e.Clics.size(), 2u);
  // The control hears the press once the platform placed the caret: a
  // selection made then stays.
  e.OnMouseDown = [&](TComponent&, TMouseButton, TShiftState, int, int) { e.SelectAll(); };
  SimulerClic(e, TPoint{2 + zone.Top, e.Height() / 2});
  EXPECT_EQ(e.SelLength(), 7);
}

// The icon zone stands for a frame around the text: pressing it, even
// twice quickly, leaves the focus in the other field of the form (the toolkit
// would give it to what is pressed), while a press on the text takes it.
TEST(Edit, APressInTheIconZoneLeavesTheFocusWhereItIs) {
  FormeEdit f;
  EditSonde& e = *f.Edit;
  e.DefinirZoneIcone(16);
  TEdit& autre = *new TEdit(f.Forme.get());
  autre.SetParent(f.Forme.get());
  autre.SetBounds(10, 36, 160, 20);
  autre.SetFocus();
  TraiterEvenements();
  ASSERT_TRUE(autre.Focused());
  const TRect zone = e.RectZoneIcone();
  const TPoint dedans{zone.Left + 8, e.Height() / 2};
  SimulerClic(e, dedans);
  EXPECT_EQ(e.Clics.size(), 2u) << "la zone a entendu l'appui et le relâchement";
  EXPECT_TRUE(autre.Focused());
  SimulerSouris(e, ActionSouris::DoubleClic, mbLeft, dedans);
  EXPECT_EQ(e.Clics.size(), 6u);
  EXPECT_TRUE(autre.Focused());
  // Beside the zone, the press is the text's.
  SimulerClic(e, TPoint{zone.Left - 4, e.Height() / 2});
  EXPECT_TRUE(e.Focused());
  EXPECT_EQ(e.Clics.size(), 6u);
}

TEST(Edit, TypedTextNeverRunsUnderTheIconZone) {
  FormeEdit f;
  EditSonde& e = *f.Edit;
  e.DefinirZoneIcone(16);
  TraiterEvenements();
  const TRect zone = e.RectZoneIcone();
  const auto pixelsZone = [&] {
    const std::unique_ptr<TBitmap> capture = CaptureControle(e);
    std::vector<TColor> pixels;
    for (int y = zone.Top; y < zone.Bottom; ++y)
      for (int x = zone.Left; x < zone.Right; ++x) pixels.push_back(capture->Canvas().Pixels(x, y));
    return pixels;
  };
  const std::vector<TColor> vide = pixelsZone();
  SimulerCaracteres(String(40, u'W'));
  ASSERT_EQ(e.Text(), String(40, u'W'));
  EXPECT_EQ(pixelsZone(), vide);
  // Without the zone, the same text fills that place.
  e.DefinirZoneIcone(0);
  TraiterEvenements();
  EXPECT_NE(pixelsZone(), vide);
}

TEST(Edit, TheFrameHookPaintsOverTheWholeControlAndTheEmptyHookReplacesTheHint) {
  FormeEdit f;
  EditSonde& e = *f.Edit;
  e.SetTextHint(u"Rechercher");
  e.DefinirZoneIcone(16);
  e.PeindreIcone = true;
  e.RemplacerVide = true;
  e.Invalidate();
  std::unique_ptr<TBitmap> capture = CaptureControle(e);
  EXPECT_EQ(capture->Canvas().Pixels(0, 0), clNavy) << "le cadre couvre le contrôle entier";
  const TRect zone = e.RectZoneIcone();
  EXPECT_EQ(capture->Canvas().Pixels(zone.Left + 8, e.Height() / 2), RGB(0xD0, 0x20, 0x20));
  // The empty text's painting starts inside the frame.
  const int cadre = zone.Top;
  EXPECT_EQ(capture->Canvas().Pixels(cadre, cadre), clLime);
  EXPECT_EQ(capture->Canvas().Pixels(cadre + 15, cadre + 7), clLime);
  EXPECT_NE(capture->Canvas().Pixels(cadre + 16, cadre + 8), clLime);
  // With a text, the empty painting is not asked for.
  e.SetText(u"x");
  capture = CaptureControle(e);
  EXPECT_NE(capture->Canvas().Pixels(cadre + 8, cadre + 4), clLime);
  // Empty again without the hook: the platform shows the hint, whose glyphs
  // leave a trace in the text area.
  e.RemplacerVide = false;
  e.SetText(u"");
  const auto encre = [&] {
    const std::unique_ptr<TBitmap> c = CaptureControle(e);
    int pixels = 0;
    for (int y = 3; y < e.Height() - 3; ++y)
      for (int x = 3; x < zone.Left; ++x) pixels += c->Canvas().Pixels(x, y) != clWhite;
    return pixels;
  };
  const int avecIndication = encre();
  e.SetTextHint(u"");
  // Only the caret is left.
  EXPECT_GT(avecIndication, encre() + 20);
}

TEST(Edit, ChangeIsRaisedForTheUserAndForCodeButNotUnderTheDescendantsGuard) {
  FormeEdit f;
  EditSonde& e = *f.Edit;
  int evenements = 0;
  e.OnChange = [&](TComponent&) { ++evenements; };
  e.SetText(u"a");
  EXPECT_EQ(evenements, 1);
  EXPECT_FALSE(e.Modified());
  e.EcrireGarde(u"b");
  EXPECT_EQ(evenements, 1);
  EXPECT_EQ(e.Text(), u"b");
  e.SetSelStart(1);
  SimulerCaracteres(u"c");
  EXPECT_EQ(evenements, 2);
  EXPECT_TRUE(e.Modified());
  EXPECT_TRUE(e.CanUndo());
  e.Undo();
  EXPECT_EQ(e.Text(), u"b");
}

TEST(Edit, CaseReadOnlySelectionAndAutoSelect) {
  FormeEdit f;
  TCustomEdit& e = *f.Edit;
  e.SetCharCase(ecUpperCase);
  SimulerCaracteres(u"abé");
  EXPECT_EQ(e.Text(), u"ABÉ");
  e.SetText(u"xY");
  EXPECT_EQ(e.Text(), u"XY");
  e.SetCharCase(ecLowerCase);
  EXPECT_EQ(e.Text(), u"xy");
  e.SetCharCase(ecNormal);

  e.SetText(u"bonjour");
  e.SetSelStart(1);
  e.SetSelLength(3);
  EXPECT_EQ(e.SelText(), u"onj");
  e.SetSelText(u"—");
  EXPECT_EQ(e.Text(), u"b—our");
  EXPECT_EQ(e.SelStart(), 2);
  e.SelectAll();
  e.ClearSelection();
  EXPECT_EQ(e.Text(), u"");

  e.SetText(u"fixe");
  e.SetReadOnly(true);
  SimulerCaracteres(u"z");
  Clipboard().SetAsText(u"collé");
  e.PasteFromClipboard();
  EXPECT_EQ(e.Text(), u"fixe");
  e.SetReadOnly(false);

  // The focus coming by code or by the keyboard selects all; with AutoSelect
  // off, it leaves the caret.
  auto& autre = Creer<TEdit>(*f.Forme);
  autre.SetParent(f.Forme.get());
  autre.SetBounds(10, 34, 50, 20);
  autre.SetFocus();
  TraiterEvenements();
  e.SetFocus();
  TraiterEvenements();
  EXPECT_EQ(e.SelLength(), 4);
  e.SetAutoSelect(false);
  SimulerTouche(VK_TAB);
  SimulerTouche(VK_TAB, {ssShift});
  ASSERT_TRUE(e.Focused());
  EXPECT_EQ(e.SelLength(), 0);
}

// The reference picture: a text with part of it selected and an icon zone
// painted by the frame hook. Read-only, so that no caret blinks in the
// picture.
struct FormeReferenceEdit {
  FormeReferenceEdit() : Forme(std::make_unique<TForm>(nullptr)) {
    Forme->SetBounds(30, 30, 180, 44);
    Edit = new EditSonde(Forme.get());
    Edit->SetParent(Forme.get());
    Edit->SetReadOnly(true);
    // The focus the form gives it on activation keeps the selection.
    Edit->SetAutoSelect(false);
    Edit->SetBounds(10, 10, 160, 24);
    Edit->Font().SetName(u"Arial");
    Edit->Font().SetHeight(-13);
    Edit->DefinirZoneIcone(18);
    Edit->PeindreIcone = true;
    Edit->SetText(u"Orvalis édite");
    Edit->SetSelStart(8);
    Edit->SetSelLength(5);
    Forme->Show();
  }
  std::unique_ptr<TForm> Forme;
  EditSonde* Edit;
};

TEST(Edit, TextSelectionAndIconZoneMatchTheReference) {
  FormeReferenceEdit f;
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*f.Edit), "edit-zone-icone"));
  if (std::getenv("ORV_MAJ_REFERENCES")) return;
  // One glyph less is another picture.
  f.Edit->SetText(u"Orvalis édit");
  f.Edit->SetSelStart(8);
  f.Edit->SetSelLength(4);
  EXPECT_FALSE(ComparerAvecReference(*CaptureControle(*f.Edit), "edit-zone-icone"));
}

// Run by the next test, in a program of its own under Xvfb.
TEST(EditSousXvfb, TextSelectionAndIconZoneMatchTheReference) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  FormeReferenceEdit f;
  ASSERT_TRUE(AttendreFenetreActive(*f.Forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*f.Edit), "edit-zone-icone"));
}

TEST(EditXvfb, TheScreenShowsTheReferenceEdit) {
  SessionXvfb session;
  SessionXvfb::Resultat r = session.ExecuterEssai("EditSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_THAT(r.Sortie, testing::HasSubstr("[  PASSED  ] 1 test")) << r.Sortie;
}

}  // namespace
}  // namespace orv
