/*
 * Opens the HTML error dialog through AfficherErreurHtml and examines it from inside its modal
 * loop. Each check is handed to DansFenetreModale before the call that shows the dialog, because
 * that call returns only once the dialog is closed. One part reads the captions, buttons and
 * viewer state; the other compares a capture with a reference picture, in the current session and
 * again in a child run under Xvfb.
 */
#include "ui/dialogs/FrameAfficHtml.h"

#include <gtest/gtest.h>

#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/html/KBHTMLViewer.h"
#include "ui/messages/KBBoiteDeDialogue.h"
#include "ui/tests/FenetreModaleEssai.h"

namespace orv {
namespace {

constexpr StringView kHtml =
    u"<p>Le serveur a refusé la <b>clé de licence</b>.</p><p>Vérifiez la date de fin de validité.</p>";

TEST(AfficherErreurHtml, TheMessageFollowsErreurAndTheViewerIsReadOnly) {
  // Set by the callback and checked at the end: if the dialog never opened, the expectations
  // inside would be skipped and the test would pass having checked nothing.
  bool vu = false;
  test::DansFenetreModale<TKBBoiteDeDialogueGenerale>([&](TKBBoiteDeDialogueGenerale& ABoite) {
    vu = true;
    auto& frame = dynamic_cast<TFrameAfficHtml&>(*ABoite.Controle());
    EXPECT_EQ(ABoite.Caption(), u"Licence");
    EXPECT_EQ(frame.ExplicationErreurComp->Caption(), u"La licence n'a pas pu être installée.");
    EXPECT_EQ(frame.MessageErreurComp->Caption(), u"Erreur : clé refusée");
    EXPECT_FALSE(frame.HTMLViewer->Editable());
    ASSERT_NE(ABoite.Bouton(KBBFermer), nullptr);
    EXPECT_EQ(ABoite.Boutons(), TKBBDBoutons{KBBFermer});
  });
  AfficherErreurHtml(u"Licence", u"La licence n'a pas pu être installée.", u"clé refusée", kHtml);
  EXPECT_TRUE(vu);
  // The dialog belongs to the call that opened it, so no form of its class may remain on the
  // screen's list after the return.
  for (int i = 0; i < Screen().FormCount(); ++i)
    EXPECT_EQ(dynamic_cast<TKBBoiteDeDialogueGenerale*>(Screen().Forms(i)), nullptr) << "the dialog was freed";
}

// --- Picture ---

void DessinerErreurHtml() {
  // Stops before the dialog opens when the pinned fonts are not as expected, since other glyphs
  // would change the picture.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  test::DansFenetreModale<TKBBoiteDeDialogueGenerale>([&](TKBBoiteDeDialogueGenerale& ABoite) {
    // Under Xvfb the window has to be active before the capture, as the comparison covers how it
    // is drawn.
    if (SessionXvfb::EstSousXvfb()) {
      ASSERT_TRUE(AttendreFenetreActive(ABoite)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
    }
    // Repaints and handles the pending events first, so the capture holds a finished drawing.
    ABoite.Repaint();
    TraiterEvenements();
    EXPECT_TRUE(ComparerAvecReference(*CaptureControle(ABoite), "erreur-html"));
  });
  AfficherErreurHtml(u"Licence", u"La licence n'a pas pu être installée.", u"clé refusée", kHtml);
}

TEST(AfficherErreurHtmlReference, TheDialogMatchesTheReference) { DessinerErreurHtml(); }
// Has a suite name of its own so that the child run can select it without selecting the test that
// starts the child.
TEST(AfficherErreurHtmlReferenceSousXvfb, TheDialog) { DessinerErreurHtml(); }

TEST(AfficherErreurHtmlReference, TheSamePictureUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("AfficherErreurHtmlReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // Exit code 0 is not enough: a filter that matches nothing can also end with 0, so the output
  // must report one test passed.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
