/*
 * Drives the memo field through simulated keys, clicks, focus changes and advanced time, then
 * reads back its text, counter, bands and colours. Each test builds its own shown form, so no
 * field state passes from one to the next; the clipboard alone is shared and is written before it
 * is pasted from. Events are processed after a change of focus or visibility, since the assertions
 * read the state those events leave. The picture checks sit in plain functions that two suites
 * call, and the last test runs the second suite again in a session with a real X server.
 */
#include "ui/spelling/KBSpellRichEdit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/vcl/Button.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {
namespace {

// A shown form with the memo field and a button after it, the field focused.
struct FormeMemoChamp {
  // The form is shown and its events processed before SetFocus, because a window that is not yet
  // visible cannot take the keyboard focus. The two raw pointers belong to components created with
  // the form as owner, so they are usable only while Forme lives.
  explicit FormeMemoChamp(int AHauteur = 120) : Forme(std::make_unique<TForm>(nullptr)) {
    Forme->SetBounds(30, 30, 320, 220);
    Champ = &Creer<TKBSpellRichEdit>(*Forme);
    Champ->SetParent(Forme.get());
    Champ->SetBounds(10, 10, 280, AHauteur);
    Bouton = &Creer<TButton>(*Forme);
    Bouton->SetParent(Forme.get());
    Bouton->SetBounds(10, 180, 80, 26);
    Forme->Show();
    TraiterEvenements();
    Champ->SetFocus();
    TraiterEvenements();
  }
  std::unique_ptr<TForm> Forme;
  TKBSpellRichEdit* Champ;
  TButton* Bouton;
};

TEST(TKBSpellRichEdit, TheLengthLimitRefusesTypingAndPastingPastItWithItsBubble) {
  FormeMemoChamp f;
  TKBSpellRichEdit& c = *f.Champ;
  AvancerTemps(0);
  c.SetMaxLength(10);
  SimulerCaracteres(u"abcdefghij");
  EXPECT_FALSE(c.BulleAffichee());
  SimulerCaracteres(u"k");
  EXPECT_EQ(c.Text(), u"abcdefghij");
  EXPECT_TRUE(c.BulleAffichee());
  EXPECT_EQ(c.TexteBulle(), u"Le nombre de caractères est limité à 10");
  // Ctrl+A and Ctrl+C still work; a selected character typed over is replaced.
  SimulerTouche('A', {ssCtrl});
  EXPECT_EQ(c.SelLength(), 10);
  SimulerTouche('C', {ssCtrl});
  EXPECT_EQ(Clipboard().AsText(), u"abcdefghij");
  c.SetSelStart(2);
  c.SetSelLength(1);
  // The field is full, but the key replaces the selected "c" at offset 2, so the length stays at
  // 10 and the limit has nothing to refuse.
  SimulerCaracteres(u"Z");
  EXPECT_EQ(c.Text(), u"abZdefghij");
  // The bubble raised by the refused "k" goes away by itself within these three seconds.
  AvancerTemps(3000);
  EXPECT_FALSE(c.BulleAffichee());

  // Twenty characters pasted into an empty field: the first ten, and the bubble.
  c.SetText(u"");
  Clipboard().SetAsText(u"0123456789ABCDEFGHIJ");
  SimulerTouche('V', {ssCtrl});
  EXPECT_EQ(c.Text(), u"0123456789");
  EXPECT_TRUE(c.BulleAffichee());
}

TEST(TKBSpellRichEdit, TheCounterTurnsRedPastNinetyPercentAndNeedsThreeLines) {
  FormeMemoChamp f;
  TKBSpellRichEdit& c = *f.Champ;
  c.SetMaxLength(100);
  // Ninety of 100 is exactly ninety percent and stays grey; 91 is the first length past the
  // threshold, so the two checks pin the comparison as strict.
  c.SetText(String(90, u'a'));
  EXPECT_EQ(c.InfosCompteur().FCaption, u"90/100");
  EXPECT_EQ(c.InfosCompteur().FCaptionClr, mfcGrayed);
  c.SetText(String(91, u'a'));
  EXPECT_EQ(c.InfosCompteur().FCaption, u"91/100");
  EXPECT_EQ(c.InfosCompteur().FCaptionClr, mfcRed);
  EXPECT_GT(c.RectBandeStatut().Height(), 0);
  // The owner may rewrite it.
  c.OnCountChar = [](TComponent&, const String& ATexte, TCountCharInfo& AInfos) {
    // The caption ends with the last digit of the length, so "abc" gives 3.
    AInfos.FCaption = u"mots : " + String(1, char16_t(u'0' + ATexte.size() % 10));
  };
  c.SetText(u"abc");
  EXPECT_EQ(c.InfosCompteur().FCaption, u"mots : 3");

  // A second form is needed because the field's height is set in the constructor. It is taken from
  // the first field's line height, so that it is two lines whatever the font.
  FormeMemoChamp basse(2 * c.HauteurLigne());
  EXPECT_EQ(basse.Champ->RectBandeStatut().Height(), 0) << "deux lignes : pas de bande d'état";
}

TEST(TKBSpellRichEdit, EnterFollowsWantReturnsAndTheHeightGrowsWithTheLines) {
  FormeMemoChamp f;
  TKBSpellRichEdit& c = *f.Champ;
  AvancerTemps(0);
  // With returns not wanted, plain Enter leaves the text alone while Shift+Enter still inserts a
  // line break, stored as CR LF.
  c.SetWantReturns(false);
  SimulerCaracteres(u"a");
  SimulerTouche(VK_RETURN);
  EXPECT_EQ(c.Text(), u"a");
  SimulerTouche(VK_RETURN, {ssShift});
  SimulerCaracteres(u"b");
  EXPECT_EQ(c.Text(), u"a\r\nb");

  c.SetWantReturns(true);
  c.SetText(u"1\r\n2\r\n3");
  // The caret goes to the end so that Enter opens a fourth line below the three present.
  c.SetSelStart(c.GetTextLen());
  c.SetAutoSize(true);
  // Both heights are read after the same 50 ms, so that the difference is the new line alone.
  AvancerTemps(50);
  const int hauteur = c.Height();
  SimulerTouche(VK_RETURN);
  AvancerTemps(50);
  EXPECT_EQ(c.Height(), hauteur + c.HauteurLigne());
}

TEST(TKBSpellRichEdit, TheEndOfAnEditIsToldOnceAndTextsAreTrimmed) {
  FormeMemoChamp f;
  TKBSpellRichEdit& c = *f.Champ;
  int fins = 0, sorties = 0;
  c.OnEndEdit = [&](TComponent&) { ++fins; };
  c.OnKillFocus = [&](TComponent&) { ++sorties; };
  // One typed character, then two losses of focus: the second follows no new typing, so OnEndEdit
  // stays at 1 while OnKillFocus reaches 2.
  SimulerCaracteres(u"x");
  f.Bouton->SetFocus();
  TraiterEvenements();
  c.SetFocus();
  TraiterEvenements();
  f.Bouton->SetFocus();
  TraiterEvenements();
  EXPECT_EQ(fins, 1);
  EXPECT_EQ(sorties, 2);
  EXPECT_TRUE(c.EstModifie());

  c.SetTexte(u"  abc  ");
  EXPECT_EQ(c.Text(), u"abc");
  c.SetTexteSansModification(u"\tdef \r\n");
  EXPECT_EQ(c.GetTexte(), u"def");
  EXPECT_FALSE(c.EstModifie());
  // A line break counts as one character against this limit: "a", "b", the break and "c" make 4,
  // although the returned string holds five code units.
  c.SetLimiteTexte(4);
  c.SetTexte(u"ab\r\ncdef");
  EXPECT_EQ(c.GetTexteLimite(), u"ab\r\nc");
}

TEST(TKBSpellRichEdit, PressesInTheCaptionBandReachItsDrawnControls) {
  FormeMemoChamp f;
  TKBSpellRichEdit& c = *f.Champ;
  c.SetShowCaption(true);
  c.SetCaption(u"Commentaire");
  int clics[2] = {0, 0};
  for (int& compte : clics) {
    // The lambda's reference is bound to the array element itself, so each button keeps its own
    // counter after the loop. The button is then moved into the field and must not be used through
    // the local afterwards.
    auto bouton = CreerControleDessine<TDrawButton>(&c, nullptr, nullptr, false, crDefault);
    bouton->FOnClick = [&compte](TDrawControl&) { ++compte; };
    c.AjouterControleDessine(std::move(bouton));
  }
  EXPECT_EQ(c.NombreControlesDessines(), 2);
  c.Repaint();
  TraiterEvenements();
  const TRect bande = c.RectBandeTitre();
  ASSERT_GT(bande.Height(), 0);
  // The first added is the rightmost.
  const int y = (bande.Top + bande.Bottom) / 2;
  SimulerClic(c, TPoint{bande.Right - 6, y});
  EXPECT_EQ(clics[0], 1);
  EXPECT_EQ(clics[1], 0);
  SimulerClic(c, TPoint{bande.Left + 10, y});  // on the caption: nothing
  EXPECT_EQ(clics[0] + clics[1], 1);

  int orthographe = 0;
  // The handler is replaced by a counter, so the click is only counted; the caption buttons' total
  // must stay at 1, which shows that a press reaches one control.
  c.BoutonOrthographe().FOnClick = [&](TDrawControl&) { ++orthographe; };
  const TRect statut = c.RectBandeStatut();
  SimulerClic(c, TPoint{statut.Right - 8, (statut.Top + statut.Bottom) / 2});
  EXPECT_EQ(orthographe, 1);
  EXPECT_EQ(clics[0] + clics[1], 1);
}

TEST(TKBSpellRichEdit, ShowingPutsTheCaretAtTheStartAndReadOnlyChangesTheBackground) {
  FormeMemoChamp f;
  TKBSpellRichEdit& c = *f.Champ;
  c.SetTexte(u"abc def");
  c.SetSelStart(5);
  f.Forme->Hide();
  TraiterEvenements();
  // The caret is moved while the form is hidden, so the 0 read afterwards can only come from
  // showing it again.
  c.SetSelStart(4);
  f.Forme->Show();
  TraiterEvenements();
  EXPECT_EQ(c.SelStart(), 0);
  EXPECT_EQ(c.SelLength(), 0);

  EXPECT_EQ(c.Color(), GetCouleurFondSaisie(false));
  c.SetReadOnly(true);
  EXPECT_EQ(c.Color(), GetCouleurFondSaisie(true));
  c.SetReadOnly(false);
  EXPECT_EQ(c.Color(), GetCouleurFondSaisie(false));
}

// The field of the reference pictures: both bands, 91 of 100 characters, overwrite mode, the
// spelling button; the button holds the focus.
struct FormeReferenceMemo : FormeMemoChamp {
  FormeReferenceMemo() {
    Champ->Font().SetName(u"Arial");
    Champ->SetShowCaption(true);
    Champ->SetCaption(u"Commentaire");
    Champ->SetMaxLength(100);
    Champ->SetTexte(u"Le professeur a déplacé le cours de mathématiques au jeudi matin, salle 12, comme prévu. O.");
    Champ->SetModeRemplacement(true);
    // Focus leaves the field before any capture, so the picture is that of an unfocused memo.
    Bouton->SetFocus();
    TraiterEvenements();
  }
};

// A real X server gives the focus on its own time: the pictures wait for it before they are taken.
// The focus asked for before the window was activated is asked again once it is.
void AttendreFocusSousXvfb(TWinControl& AControle) {
  // Outside that session there is nothing to wait for. The function has to return void, as gtest's
  // fatal assertions require.
  if (!SessionXvfb::EstSousXvfb()) return;
  ASSERT_TRUE(AttendreFenetreActive(AControle)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  if (!AControle.Focused()) AControle.SetFocus();
  ASSERT_TRUE(AttendreFocus(AControle)) << "le focus n'a pas été donné en 10 s";
}

void DessinerMemoBandes() {
  FormeReferenceMemo f;
  AttendreFocusSousXvfb(*f.Bouton);
  // 91 of 100 puts the counter past its red threshold; another length would change the picture, so
  // it is checked before the comparison.
  ASSERT_EQ(f.Champ->GetTextLen(), 91);
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*f.Champ), "memo-bandes"));
  // With this variable set the function stops here, so the picture that must differ is never
  // passed under the reference's name. Otherwise leaving overwrite mode must make the comparison
  // fail, which shows that it notices such a small change.
  if (std::getenv("ORV_MAJ_REFERENCES")) return;
  f.Champ->SetModeRemplacement(false);
  EXPECT_FALSE(ComparerAvecReference(*CaptureControle(*f.Champ), "memo-bandes"));
}

void DessinerMemoFiligrane() {
  FormeMemoChamp f;
  f.Champ->SetTexteFiligrane(u"Saisissez votre commentaire");
  // The placeholder is pictured on an empty field without the focus.
  f.Bouton->SetFocus();
  TraiterEvenements();
  AttendreFocusSousXvfb(*f.Bouton);
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*f.Champ), "memo-filigrane"));
}

TEST(TKBSpellRichEdit, BandsCounterAndOverwriteMatchTheReference) { DessinerMemoBandes(); }
TEST(TKBSpellRichEdit, ThePlaceholderMatchesTheReference) { DessinerMemoFiligrane(); }
TEST(TKBSpellRichEditSousXvfb, BandsCounterAndOverwrite) { DessinerMemoBandes(); }
TEST(TKBSpellRichEditSousXvfb, Placeholder) { DessinerMemoFiligrane(); }

TEST(TKBSpellRichEdit, TheSamePicturesUnderARealXServer) {
  SessionXvfb session;
  // The filter selects the suite named above. Exit code 0 would not prove that its tests ran, so
  // the output must also report two passed; a test added to that suite changes this count.
  const SessionXvfb::Resultat r = session.ExecuterEssai("TKBSpellRichEditSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 2 tests"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
