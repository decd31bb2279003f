/*
 * Opens the memo entry as its callers do and acts on it from inside. SaisirMemo blocks until its
 * window closes, so each test first gives DansFenetreModale the closure to run on the open
 * TFicheMemo. The last tests compare the window with a stored picture, both in this process and
 * under a real X server.
 */
#include "ui/dialogs/SaisirMemo.h"

#include <gtest/gtest.h>

#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/spelling/KBSpellRichEdit.h"
#include "ui/tests/FenetreModaleEssai.h"

namespace orv {
namespace {

TEST(SaisirMemo, EnterValidatesOrBreaksTheLineAsAsked) {
  struct Cas {
    bool EntreeRetourALaLigne;
    TShiftState Maj;
    bool Valide;
  };
  // Enter validates by default and Shift+Enter breaks the line; when Enter is asked to break the
  // line, it no longer validates.
  for (const Cas& c : {Cas{false, {}, true}, Cas{false, {ssShift}, false}, Cas{true, {}, false}}) {
    SCOPED_TRACE(testing::Message() << c.EntreeRetourALaLigne << " " << c.Maj.Contient(ssShift));
    String texte = u"ab";
    // Starts true, so the false expected in every row must have been written by the call.
    bool modifie = true;
    bool valideDansLaFenetre = false;
    String tape;
    test::DansFenetreModale<TFicheMemo>([&](TFicheMemo& AFiche) {
      EXPECT_TRUE(AFiche.MemoTexte->Focused());
      EXPECT_EQ(AFiche.MemoTexte->SelStart(), 2) << "the caret at the end";
      SimulerTouche(VK_RETURN, c.Maj);
      TraiterEvenements();
      valideDansLaFenetre = AFiche.ModalResult() == mrOk;
      // Read while the window is open, because a cancelled entry does not hand the typed text
      // back.
      tape = AFiche.MemoTexte->Text();
    });
    const bool resultat = SaisirMemo(u"Commentaire", u"Texte :", true, texte, 0, modifie, u"", c.EntreeRetourALaLigne);
    EXPECT_EQ(valideDansLaFenetre, c.Valide);
    EXPECT_EQ(resultat, c.Valide);
    if (c.Valide) {
      EXPECT_EQ(texte, u"ab");
      EXPECT_FALSE(modifie);
    } else {
      EXPECT_EQ(tape, u"ab\r\n") << "a line break";
      EXPECT_EQ(texte, u"ab") << "cancelled: the caller's text kept";
      EXPECT_FALSE(modifie);
    }
  }
}

TEST(SaisirMemo, ReadOnlyFocusesCancelAndTheHelpLineCarriesTheHint) {
  String texte = u"lecture seule";
  test::DansFenetreModale<TFicheMemo>([&](TFicheMemo& AFiche) {
    EXPECT_FALSE(AFiche.BtnValider->Enabled());
    // The memo cannot be edited and the validating button is disabled, so the focus goes to the
    // one button that still acts.
    EXPECT_TRUE(AFiche.BtnAnnule->Focused());
    EXPECT_FALSE(AFiche.PanelTitre->Visible()) << "no label, no title row";
    EXPECT_EQ(AFiche.LabelRetourALaLigne->Caption(), u"Aide\r\nPour insérer un retour à la ligne taper Maj. + Entrée");
  });
  EXPECT_FALSE(SaisirMemo(u"Commentaire", u"", false, texte, 0, u"Aide"));
  EXPECT_EQ(texte, u"lecture seule");
}

// --- Picture ---

void DessinerSaisieMemo() {
  // Checked first: with other fonts the picture would differ for reasons unrelated to the window.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  String texte = u"Le cours de jeudi est déplacé en salle 12.";
  test::DansFenetreModale<TFicheMemo>([&](TFicheMemo& AFiche) {
    // A real server shows and activates windows in its own time, so the capture has to wait for
    // it.
    if (SessionXvfb::EstSousXvfb()) {
      ASSERT_TRUE(AttendreFenetreActive(AFiche)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
    }
    // Takes the focus off the memo, so that no text caret gets into the picture.
    AFiche.BtnAnnule->SetFocus();
    // The caret's place shows in the status band: the same on every server.
    AFiche.MemoTexte->SetSelStart(0);
    TraiterEvenements();
    EXPECT_TRUE(ComparerAvecReference(*CaptureControle(AFiche), "saisie-memo"));
  });
  SaisirMemo(u"Commentaire", u"Commentaire de la séance :", true, texte, 200, u"Visible par les enseignants");
}

TEST(SaisirMemoReference, TheMemoEntryMatchesTheReference) { DessinerSaisieMemo(); }
// Same drawing under a second name, so that the session below can pick it out with its filter.
TEST(SaisirMemoReferenceSousXvfb, TheMemoEntry) { DessinerSaisieMemo(); }

TEST(SaisirMemoReference, TheSamePictureUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("SaisirMemoReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
