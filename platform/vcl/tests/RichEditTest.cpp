/*
 * Drives a rich edit through simulated keys, clicks, pastes and drops, and checks its text,
 * positions, notifications and painting. EditeurSonde records what the control's hooks receive;
 * FormeEditeur puts it on a shown form and gives it the focus, which the keyboard tests need.
 * FormeReferenceEditeur builds a fixed scene for the picture tests, with the focus on a button
 * instead. The last test runs the same picture comparison in a separate program under Xvfb and
 * reads its exit code and output.
 */
#include <gmock/gmock.h>
#include <QApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/vcl/Button.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// A rich edit that writes down what its hooks hear, pastes what the test
// says in place of the clipboard's text, and paints its bands.
class EditeurSonde : public TCustomRichEdit {
public:
  using TCustomRichEdit::TCustomRichEdit;
  std::vector<TPoint> ClicsBande;
  std::vector<String> Colles;
  // When set, it is inserted in place of the pasted text; when empty, the paste takes the
  // inherited path.
  std::optional<String> CollerPlutot;
  int ChangementsMode = 0;
  int PeinturesVide = 0;
  bool PeindreLesBandes = false;

protected:
  void ClicBande(TPoint APoint) override { ClicsBande.push_back(APoint); }
  void CollerTexte(StringView ATexte) override {
    // The incoming text is noted before any replacement, so Colles holds what the clipboard
    // offered and not what was inserted.
    Colles.emplace_back(ATexte);
    if (CollerPlutot)
      SetSelText(*CollerPlutot);
    else
      TCustomRichEdit::CollerTexte(ATexte);
  }
  void ModeRemplacementChange() override { ++ChangementsMode; }
  void PeindreVide(TCanvas& ACanvas) override {
    ++PeinturesVide;
    ACanvas.Font().SetStyle({fsItalic});
    ACanvas.Font().SetColor(clGray);
    ACanvas.TextOut(2, 1, u"Saisissez un texte");
  }
  void PeindreBandes(TCanvas& ACanvas, const TRect& AHaut, const TRect& ABas, const TRect& ACadre) override {
    // Off by default, so tests that define bands without asking for their painting get none from
    // here.
    if (!PeindreLesBandes) return;
    ACanvas.Brush().SetColor(RGB(0xDD, 0xE6, 0xF0));
    ACanvas.FillRect(AHaut);
    ACanvas.Brush().SetColor(RGB(0xEE, 0xEE, 0xEE));
    ACanvas.FillRect(ABas);
    // A clear brush keeps the text from filling its own background over the band; the solid style
    // comes back below because FrameRect draws with the brush.
    ACanvas.Brush().SetStyle(bsClear);
    ACanvas.Font().SetColor(clBlack);
    ACanvas.TextOut(AHaut.Left + 4, AHaut.Top + 1, u"Commentaire");
    ACanvas.TextOut(ABas.Left + 4, ABas.Top + 1, u"42/100");
    ACanvas.Brush().SetStyle(bsSolid);
    ACanvas.Brush().SetColor(RGB(0x60, 0x60, 0x60));
    ACanvas.FrameRect(ACadre);
  }
};

// A shown form with the editor, focused.
struct FormeEditeur {
  FormeEditeur() : Forme(std::make_unique<TForm>(nullptr)) {
    Forme->SetBounds(30, 30, 300, 180);
    Editeur = &Creer<EditeurSonde>(*Forme);
    Editeur->SetParent(Forme.get());
    Editeur->SetBounds(10, 10, 260, 120);
    Forme->Show();
    // Events are handled once so that the form is really shown before the focus is asked for, and
    // again so that the focus has arrived before a test types.
    TraiterEvenements();
    Editeur->SetFocus();
    TraiterEvenements();
  }
  // The toolkit's own editor inside the control, for tests that must send it raw events. It is
  // dereferenced unchecked: the control must hold such a child.
  QPlainTextEdit& Plateforme() const { return *WidgetQt(*Editeur).findChild<QPlainTextEdit*>(); }
  std::unique_ptr<TForm> Forme;
  EditeurSonde* Editeur;
};

TEST(RichEdit, PositionsCountALineBreakOnceAndWordBreaksFindTheWords) {
  FormeEditeur f;
  EditeurSonde& e = *f.Editeur;
  e.SetText(u"abc\r\nxyz");
  EXPECT_EQ(e.Text(), u"abc\r\nxyz");
  // Three characters, one break and three characters make 7, although the returned string holds 8
  // with its CR and LF. The second line therefore starts at 4, and a line that does not exist
  // gives -1.
  EXPECT_EQ(e.GetTextLen(), 7);
  EXPECT_EQ(e.Lines().Count(), 2);
  EXPECT_EQ(e.IndexPremierCaractere(0), 0);
  EXPECT_EQ(e.IndexPremierCaractere(1), 4);
  EXPECT_EQ(e.IndexPremierCaractere(2), -1);
  EXPECT_EQ(e.LimiteMot(5, true), 4);
  EXPECT_EQ(e.LimiteMot(5, false), 7);
  e.SetSelStart(5);
  EXPECT_EQ(e.CaretPos().X, 1);
  EXPECT_EQ(e.CaretPos().Y, 1);
  e.SetSelStart(2);
  // Three positions from index 2 cover "c", the break and "x"; the text read back spells the break
  // as two characters.
  e.SetSelLength(3);
  EXPECT_EQ(e.SelText(), u"c\r\nx");

  // Left: the start of the word holding the index, or of the one before
  // when the index starts a word; right: the start of the next word.
  e.SetText(u"le chat  noir.");
  struct Cas {
    int Index;
    bool Gauche;
    int Limite;
  };
  // In "le chat  noir." the words start at 0, 3 and 9, and the full stop at 13 counts as a word of
  // its own. From 3 to the right the limit is 9, past both spaces; from 9 it is 13, then 14, the
  // end. At either end of the text the index stays where it is.
  const Cas cas[] = {{5, true, 3},   {3, true, 0},    {4, true, 3}, {1, false, 3},  {3, false, 9},
                     {9, false, 13}, {13, false, 14}, {0, true, 0}, {14, false, 14}};
  for (const Cas& c : cas) EXPECT_EQ(e.LimiteMot(c.Index, c.Gauche), c.Limite) << c.Index << (c.Gauche ? " <" : " >");

  // A point and its character, both ways, in client coordinates.
  e.SetText(u"première ligne\r\nseconde ligne");
  TraiterEvenements();
  // The first line has 14 characters and a break, so the second starts at 15 and index 19 is the
  // "n" of "seconde". The point is moved a little right and down below, to fall inside the
  // character and not on its edge.
  const TPoint p = e.PointDuCaractere(19);
  EXPECT_GT(p.Y, e.PointDuCaractere(3).Y);
  EXPECT_EQ(e.CaractereAuPoint(TPoint{p.X + 1, p.Y + 2}), 19);
  // Non-breaking spaces stay what they are.
  e.SetText(u"Saut de ligne\u00A0: Maj+Entrée");
  EXPECT_EQ(e.Text(), u"Saut de ligne\u00A0: Maj+Entrée");
  EXPECT_THROW(e.SetPlainText(false), EInvalidOperation);
}

TEST(RichEdit, MarksAreNoEditAndKeepTheSelection) {
  FormeEditeur f;
  EditeurSonde& e = *f.Editeur;
  e.SetText(u"abc\r\nxyz");
  int changements = 0, selections = 0;
  e.OnChange = [&](TComponent&) { ++changements; };
  e.OnSelectionChange = [&](TComponent&) { ++selections; };
  e.SetSelStart(1);
  e.SetSelLength(1);
  // Placing the selection has itself raised notifications; counting restarts so that what remains
  // is due to the marks.
  selections = 0;
  // Counts the pixels whose red exceeds both green and blue by more than 60. Black, white and grey
  // have equal parts and never count, so the text alone gives 0 and the red wave is what raises
  // the number.
  const auto encreRouge = [&] {
    const std::unique_ptr<TBitmap> c = CaptureControle(e);
    int n = 0;
    for (int y = 0; y < c->Height(); ++y)
      for (int x = 0; x < c->Width(); ++x) {
        const TColor p = c->Canvas().Pixels(x, y);
        n += GetRValue(p) > GetGValue(p) + 60 && GetRValue(p) > GetBValue(p) + 60;
      }
    return n;
  };
  EXPECT_EQ(encreRouge(), 0);
  // Start 4 and length 3 cover "xyz", the second line.
  e.DefinirMarques({{4, 3, smVague, clRed}});
  EXPECT_GT(encreRouge(), 5) << "la vague se voit";
  EXPECT_FALSE(e.CanUndo());
  EXPECT_EQ(changements, 0);
  EXPECT_EQ(selections, 0);
  EXPECT_EQ(e.SelStart(), 1);
  EXPECT_EQ(e.SelLength(), 1);

  e.SetSelStart(7);
  SimulerCaracteres(u"QR");
  EXPECT_EQ(e.Text(), u"abc\r\nxyzQR");
  EXPECT_TRUE(e.CanUndo());
  // One undo removes both typed letters and leaves nothing more to undo: the marks have put no
  // step of their own in the history.
  e.Undo();
  EXPECT_EQ(e.Text(), u"abc\r\nxyz");
  EXPECT_FALSE(e.CanUndo());
  e.EffacerMarques();
  EXPECT_EQ(encreRouge(), 0);
}

TEST(RichEdit, EveryPasteGoesThroughTheHookAndDropsCanBeRefused) {
  FormeEditeur f;
  EditeurSonde& e = *f.Editeur;
  e.SetText(u"ab");
  e.SetSelStart(2);
  Clipboard().SetAsText(u"hello");
  // The hook inserts "he" while the clipboard holds "hello", so the text shows whether the hook
  // was used, both for the key and for the method.
  e.CollerPlutot = u"he";
  SimulerTouche('V', {ssCtrl});
  EXPECT_EQ(e.Text(), u"abhe");
  e.PasteFromClipboard();
  EXPECT_EQ(e.Text(), u"abhehe");
  EXPECT_EQ(e.Colles, (std::vector<String>{u"hello", u"hello"}));

  // The default pastes within MaxLength, a line break counting one.
  e.CollerPlutot.reset();
  e.SetText(u"ab");
  e.SetSelStart(2);
  // "ab" takes 2 of the 6 positions, then "1", the break, "2" and "3" fill it; "45" is cut off,
  // and a typed "z" is refused too.
  e.SetMaxLength(6);
  Clipboard().SetAsText(u"1\r\n2345");
  e.PasteFromClipboard();
  EXPECT_EQ(e.Text(), u"ab1\r\n23");
  SimulerCaracteres(u"z");
  EXPECT_EQ(e.Text(), u"ab1\r\n23");
  // Zero lifts the limit, which would otherwise hinder the drops below.
  e.SetMaxLength(0);

  // A text dropped on the editor, as the toolkit delivers a drag.
  const auto deposer = [&](const QString& ATexte) {
    // The viewport gets the events because a scrolling Qt widget receives its drags there. They go
    // in the order of a real drag: enter, move, drop.
    QWidget& vue = *f.Plateforme().viewport();
    QMimeData donnees;
    donnees.setText(ATexte);
    const QPointF point(5, 5);
    QDragEnterEvent entree(point.toPoint(), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&vue, &entree);
    QDragMoveEvent deplacement(point.toPoint(), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&vue, &deplacement);
    QDropEvent depot(point, Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&vue, &depot);
    TraiterEvenements();
  };
  e.SetText(u"ab");
  deposer(QStringLiteral("DEPOT"));
  EXPECT_NE(e.Text(), u"ab") << "un dépôt accepté insère le texte";
  e.SetText(u"ab");
  e.AccepterDepot(false);
  deposer(QStringLiteral("DEPOT"));
  EXPECT_EQ(e.Text(), u"ab");
  // The three pastes are the two of "hello" and the one under MaxLength; the accepted drop has
  // added none.
  EXPECT_EQ(e.Colles.size(), 3u) << "un dépôt n'est pas un collage";
}

TEST(RichEdit, APressInABandReachesTheBandAndInsertTogglesOverwrite) {
  FormeEditeur f;
  EditeurSonde& e = *f.Editeur;
  // No band above, 18 pixels below and a line of 1, so the text ends 19 pixels before the
  // control's bottom: 120 - 19 = 101.
  e.DefinirBandes(0, 18, 1);
  TraiterEvenements();
  const TRect texte = e.RectTexte();
  EXPECT_EQ(texte.Bottom, e.Height() - 19);
  EXPECT_EQ(e.ClientRect().Height(), texte.Height());
  SimulerClic(e, TPoint{30, texte.Bottom + 3});
  ASSERT_EQ(e.ClicsBande.size(), 1u);
  EXPECT_EQ(e.ClicsBande[0].X, 30);
  EXPECT_EQ(e.ClicsBande[0].Y, texte.Bottom + 3);
  SimulerClic(e, TPoint{30, texte.Bottom - 3});
  EXPECT_EQ(e.ClicsBande.size(), 1u) << "un appui dans le texte n'est pas dans une bande";

  e.SetText(u"abc");
  e.SetFocus();
  TraiterEvenements();
  // Typing starts at the first character: in overwrite mode "XY" replaces "ab", then, back in
  // insert mode, "Z" goes in between "XY" and "c".
  e.SetSelStart(0);
  SimulerTouche(VK_INSERT);
  EXPECT_TRUE(e.ModeRemplacement());
  EXPECT_EQ(e.ChangementsMode, 1);
  SimulerCaracteres(u"XY");
  EXPECT_EQ(e.Text(), u"XYc");
  SimulerTouche(VK_INSERT);
  EXPECT_FALSE(e.ModeRemplacement());
  SimulerCaracteres(u"Z");
  EXPECT_EQ(e.Text(), u"XYZc");
  EXPECT_EQ(e.ChangementsMode, 2);
}

TEST(RichEdit, EnterShiftEnterAndTabFollowTheWantProperties) {
  FormeEditeur f;
  EditeurSonde& e = *f.Editeur;
  SimulerCaracteres(u"a");
  SimulerTouche(VK_RETURN);
  SimulerCaracteres(u"b");
  EXPECT_EQ(e.Text(), u"a\r\nb");
  e.SetWantReturns(false);
  // With WantReturns off a plain Enter leaves the text alone, while Shift+Enter still adds a
  // break.
  SimulerTouche(VK_RETURN);
  EXPECT_EQ(e.Text(), u"a\r\nb");
  // A line break, not a row break inside the line.
  SimulerTouche(VK_RETURN, {ssShift});
  EXPECT_EQ(e.Text(), u"a\r\nb\r\n");
  EXPECT_EQ(e.GetTextLen(), 4);
  SimulerTouche(VK_TAB);
  EXPECT_EQ(e.GetTextLen(), 4);
}

TEST(RichEdit, ALinkClickIsToldAndOpensNothing) {
  FormeEditeur f;
  EditeurSonde& e = *f.Editeur;
  std::vector<String> liens;
  e.OnLinkClick = [&](TComponent&, const String& AURL) { liens.push_back(AURL); };
  // The address covers indices 5 to 27. The full stop at 28 is not part of it, as the reported
  // text shows, and index 31 falls in "Fin".
  e.SetText(u"voir https://exemple.fr/aide. Fin");
  e.SetEnableURLs(true);
  TraiterEvenements();
  const TPoint dansLien = e.PointDuCaractere(10);
  const TRect texte = e.RectTexte();
  // Character points are relative to the text area, clicks to the control, so the area's corner is
  // added, plus a few pixels to land inside the character.
  const auto clic = [&](TPoint APoint) { SimulerClic(e, TPoint{texte.Left + APoint.X + 2, texte.Top + APoint.Y + 4}); };
  clic(dansLien);
  clic(e.PointDuCaractere(31));
  EXPECT_EQ(liens, (std::vector<String>{u"https://exemple.fr/aide"}));
  // Typing inside the text finds the links again.
  e.SetSelStart(5);
  SimulerCaracteres(u"X ");
  // The two characters typed at 5 move the address to 7 to 29, so index 12 is inside it.
  clic(e.PointDuCaractere(12));
  EXPECT_EQ(liens.size(), 2u);
  e.SetEnableURLs(false);
  clic(e.PointDuCaractere(12));
  EXPECT_EQ(liens.size(), 2u);
}

TEST(RichEdit, TheEmptyPaintingIsAskedOnlyWhileTheTextIsEmpty) {
  FormeEditeur f;
  EditeurSonde& e = *f.Editeur;
  CaptureControle(e);
  EXPECT_GT(e.PeinturesVide, 0);
  e.SetText(u"x");
  // Read after the text is set, so that earlier paintings of the empty editor are not held against
  // the capture below.
  const int avant = e.PeinturesVide;
  CaptureControle(e);
  EXPECT_EQ(e.PeinturesVide, avant);
  EXPECT_GT(e.HauteurLigne(), 8);
}

// The editor of the reference picture: bands painted by the test, a wave and a
// dotted mark, a link. A button holds the focus: no caret blinks in the picture.
struct FormeReferenceEditeur {
  FormeReferenceEditeur() : Forme(std::make_unique<TForm>(nullptr)) {
    Forme->SetBounds(40, 40, 300, 150);
    auto& bouton = Creer<TButton>(*Forme);
    bouton.SetParent(Forme.get());
    bouton.SetBounds(10, 115, 80, 26);
    Editeur = &Creer<EditeurSonde>(*Forme);
    Editeur->SetParent(Forme.get());
    Editeur->SetBounds(10, 10, 260, 100);
    Editeur->Font().SetName(u"Arial");
    Editeur->Font().SetHeight(-13);
    Editeur->PeindreLesBandes = true;
    Editeur->DefinirBandes(18, 18, 1);
    Editeur->MargesTexte(2, 2);
    Editeur->SetEnableURLs(true);
    Editeur->SetText(u"Une fôte et le le doublon.\r\nVoir www.exemple.fr pour l'aide.");
    // The wave lies under "fôte", indices 4 to 7, and the dots under the second "le", indices 15
    // and 16.
    Editeur->DefinirMarques({{4, 4, smVague, clRed}, {15, 2, smPointille, clFuchsia}});
    Forme->Show();
    bouton.SetFocus();
  }
  std::unique_ptr<TForm> Forme;
  EditeurSonde* Editeur;
};

TEST(RichEdit, BandsMarksAndALinkMatchTheReference) {
  FormeReferenceEditeur f;
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*f.Editeur), "editeur-bandes"));
  if (std::getenv("ORV_MAJ_REFERENCES")) return;
  // Without the dotted mark it is another picture.
  f.Editeur->DefinirMarques({{4, 4, smVague, clRed}});
  EXPECT_FALSE(ComparerAvecReference(*CaptureControle(*f.Editeur), "editeur-bandes"));
}

// Run by the next test, in a program of its own under Xvfb.
TEST(RichEditSousXvfb, BandsMarksAndALinkMatchTheReference) {
  // Fails at once on another Qt platform, where the comparison would say nothing about an X
  // screen.
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  FormeReferenceEditeur f;
  ASSERT_TRUE(AttendreFenetreExposee(*f.Forme)) << "la fenêtre n'a pas été exposée en 10 s";
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*f.Editeur), "editeur-bandes"));
}

TEST(RichEditXvfb, TheScreenShowsTheReferenceEditor) {
  SessionXvfb session;
  SessionXvfb::Resultat r = session.ExecuterEssai("RichEditSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // The exit code alone is not enough: a filter that matches no test also ends with 0, so the
  // output must name one passed test.
  EXPECT_THAT(r.Sortie, testing::HasSubstr("[  PASSED  ] 1 test")) << r.Sortie;
}

}  // namespace
}  // namespace orv
