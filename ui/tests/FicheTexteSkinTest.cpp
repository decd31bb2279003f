/*
 * Checks the text entry window opened by SaisirTexte: what the caller's string holds after the
 * entry is confirmed or abandoned, and how the length and the read-only mode shape the window. The
 * handler is set up first, since it acts while the call is waiting.
 */
#include "ui/dialogs/FicheTexteSkin.h"

#include <gtest/gtest.h>

#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/tests/FenetreModaleEssai.h"

namespace orv {
namespace {

TEST(SaisirTexte, ValidatedTextIsTrimmedAndCancelledTextKept) {
  struct Cas {
    const char* Nom;
    Word Touche;
    bool Reponse;
    StringView Attendu;
  };
  // Enter turns "  x  " into "x"; Escape drops it and leaves "avant".
  for (const Cas& c : {Cas{"validated", VK_RETURN, true, u"x"}, Cas{"cancelled", VK_ESCAPE, false, u"avant"}}) {
    SCOPED_TRACE(c.Nom);
    String texte = u"avant";
    test::DansFenetreModale<TFicheTexteSkin>([&](TFicheTexteSkin& AFiche) {
      EXPECT_TRUE(AFiche.EditTexte->Focused());
      EXPECT_EQ(AFiche.BtnValider->Caption(), u"Valider");
      AFiche.EditTexte->SetText(u"  x  ");
      SimulerTouche(c.Touche);
    });
    EXPECT_EQ(SaisirTexte(u"Nom", 20, u"Nom :", false, texte, true), c.Reponse);
    EXPECT_EQ(texte, c.Attendu);
  }
}

TEST(SaisirTexte, TheWidthFollowsTheLengthAndAReadOnlyEntryCannotBeValidated) {
  int largeur10 = 0, largeur40 = 0;
  for (int* largeur : {&largeur10, &largeur40}) {
    String texte;
    test::DansFenetreModale<TFicheTexteSkin>([&](TFicheTexteSkin& AFiche) {
      *largeur = AFiche.ClientWidth();
      EXPECT_FALSE(AFiche.BtnValider->Enabled());
      EXPECT_FALSE(AFiche.EditTexte->Enabled());
    });
    // The pointer tells which pass this is, and so which length to ask for.
    SaisirTexte(u"Nom", largeur == &largeur10 ? 10 : 40, u"Nom :", true, texte, false);
  }
  // The lengths differ by 30 characters, so each must add nearly 7 pixels.
  EXPECT_GT(largeur40, largeur10 + 200) << "30 more \"W\"";
}

}  // namespace
}  // namespace orv
