/*
 * Fills the message panel through its different creation methods and checks the sizes, positions,
 * checked states and date fields that come out, then does the same for the answer and box state
 * returned by a confirmation. The panel tests share a fixture whose form is already on screen, so
 * a test fills the panel, pumps the events where the result depends on them, and reads the child
 * controls. The confirmation tests register a message stack before asking anything and withdraw it
 * afterwards, because the registration lasts beyond a single call.
 */
#include "ui/dialogs/FichePanelTabrixMessage.h"

#include <gtest/gtest.h>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/forms/KBSkinForm.h"
#include "ui/inputs/KBCalendar.h"
#include "ui/messages/GestionMessageSimpleSkin.h"
#include "ui/messages/KBMessages.h"
#include "ui/tests/FenetreModaleEssai.h"

namespace orv {
namespace {

// Has to wrap to more lines than the panel's maximum height can hold at a width of 300, or the
// scrolling tests would have nothing to scroll.
constexpr const char16_t* kTexteLongPanneau =
    u"Les bases de données de ce serveur seront arrêtées pendant la sauvegarde. Les utilisateurs connectés "
    u"perdront les modifications qu'ils n'ont pas enregistrées. La sauvegarde peut durer plusieurs minutes "
    u"selon la taille des bases, et le serveur redémarrera ensuite de lui-même. Vérifiez qu'aucune "
    u"importation n'est en cours avant de continuer, puis prévenez les utilisateurs.";

// Entry 1 is marked checked whatever the count. With 2, "Option 1" stays clear and "Option 2" is
// checked; with 0, the mark sits on an entry beyond the count given to the panel and has no effect
// there.
TypeListeTexteEventCheckedPourCheckBox CasesPanneauEssai(int ANombre) {
  TypeListeTexteEventCheckedPourCheckBox items;
  for (int i = 0; i < ANombre; ++i) items[static_cast<size_t>(i)].Texte = u"Option " + IntToStr(i + 1);
  items[1].Checked = true;
  return items;
}

// A shown form holding the panel.
class PanneauMessageEssai : public testing::Test {
protected:
  // The form is shown and its events pumped before a test creates content, so the creation methods
  // work on a panel that is already visible.
  PanneauMessageEssai() {
    FFiche.SetBounds(0, 0, 600, 600);
    FPanneau = &Creer<TFichePanelTabrixMessage>(FFiche);
    FPanneau->SetParent(&FFiche);
    FFiche.Show();
    TraiterEvenements();
  }
  // The body runs before the members are destroyed, so the form is hidden while it and the panel
  // still exist.
  ~PanneauMessageEssai() override { FFiche.Hide(); }

  TKBSkinForm FFiche{nullptr};
  // Set in the constructor and not deleted by the fixture.
  TFichePanelTabrixMessage* FPanneau = nullptr;
};

TEST_F(PanneauMessageEssai, AShortContentTakesTheMinimumHeightWithoutBar) {
  // The three numbers are the width, the minimum height and the maximum height.
  FPanneau->CreerPanelTabrixMessageAvecCheckBoxEtComboBox(u"", u"", 418, 50, 418, false, false, false, false, 0,
                                                          CasesPanneauEssai(0), {}, -1, u"", nullptr);
  EXPECT_EQ(FPanneau->Height(), 50);
  EXPECT_EQ(FPanneau->Width(), 418);
  EXPECT_FALSE(FPanneau->ScrollBarPanel->Visible());
  // Without title and text this area takes no room, so the height of 50 comes from the minimum
  // alone.
  EXPECT_EQ(FPanneau->PanelTexte->Height(), 0);
  EXPECT_EQ(FPanneau->Color(), clWhite);
}

TEST_F(PanneauMessageEssai, ALongTextScrollsAloneBetweenTheComboAndTheList) {
  const std::vector<String> choix{u"Aujourd'hui", u"Demain", u"La semaine prochaine"};
  // Doubled so that the content passes the maximum height of 200 by a clear margin.
  const String longTexte = String(kTexteLongPanneau) + u" " + kTexteLongPanneau;
  FPanneau->CreerPanelTabrixMessageAvecCheckBoxEtComboBox(u"Sauvegarde", longTexte, 300, 50, 200, true, true, false,
                                                          false, 2, CasesPanneauEssai(2), choix, 1, u"Quand :",
                                                          nullptr);
  const int texte = FPanneau->PanelTexte->Height();
  // The full content height is the combo, the list and the unclipped text, plus 24 pixels of
  // spacing. PanelTexte keeps its whole height even when a part of it is hidden, which is why it
  // is measured here and not PanelTexteEtScrollBar.
  const int contenu = FPanneau->PanelComboBox->Height() + FPanneau->PanelCheckBoxEtRadioBouton->Height() + texte + 24;
  ASSERT_GT(contenu, 200);
  EXPECT_EQ(FPanneau->Height(), 200);
  ASSERT_TRUE(FPanneau->ScrollBarPanel->Visible());
  // The scroll range is what does not fit: a content of 260 in a panel of 200 would give a maximum
  // of 60.
  EXPECT_EQ(FPanneau->ScrollBarPanel->Max(), contenu - 200);
  // The 300 asked for plus 15; the test without a bar kept its 418 unchanged.
  EXPECT_EQ(FPanneau->Width(), 315);
  // Combo at the top, the text area under it, the list under the text area.
  EXPECT_EQ(FPanneau->PanelComboBox->Top(), 0);
  EXPECT_EQ(FPanneau->PanelTexteEtScrollBar->Top(), FPanneau->PanelComboBox->Height());
  EXPECT_EQ(FPanneau->PanelCheckBoxEtRadioBouton->Top(),
            FPanneau->PanelTexteEtScrollBar->Top() + FPanneau->PanelTexteEtScrollBar->Height());
  EXPECT_EQ(FPanneau->ComboBox()->ItemIndex(), 1);
  EXPECT_TRUE(FPanneau->CheckBox(1)->Checked());
  // Two items use indexes 0 and 1, and an index past them gives null.
  EXPECT_EQ(FPanneau->CheckBox(2), nullptr);

  // Both positions are noted before the drag, to prove afterwards that only the text moved.
  const int liste = FPanneau->PanelCheckBoxEtRadioBouton->Top();
  const int combo = FPanneau->PanelComboBox->Top();
  TScrollBar& barre = *FPanneau->ScrollBarPanel;
  // The thumb dragged from the top of the groove to its bottom.
  ASSERT_GT(barre.Height(), 60);
  // With a bar higher than 60, the press at 20 and the release at Height() - 20 are more than 20
  // pixels apart and the middle point lies between them. The moves carry ssLeft because a drag is
  // a move with the button held.
  SimulerSouris(barre, ActionSouris::Appui, mbLeft, TPoint{7, 20});
  SimulerSouris(barre, ActionSouris::Deplacement, mbLeft, TPoint{7, barre.Height() / 2}, {ssLeft});
  SimulerSouris(barre, ActionSouris::Deplacement, mbLeft, TPoint{7, barre.Height() - 20}, {ssLeft});
  SimulerSouris(barre, ActionSouris::Relache, mbLeft, TPoint{7, barre.Height() - 20});
  TraiterEvenements();
  EXPECT_GT(barre.Position(), 0);
  // The text slides up inside its area by the scroll position: at position 30 its top is at -30.
  EXPECT_EQ(FPanneau->PanelTexte->Top(), -barre.Position());
  EXPECT_EQ(FPanneau->PanelCheckBoxEtRadioBouton->Top(), liste);
  EXPECT_EQ(FPanneau->PanelComboBox->Top(), combo);
}

TEST_F(PanneauMessageEssai, TheResizeDrivenPanelLaysOutAgainOnAWidthChangeOnly) {
  FPanneau->CreerPanelTabrixMessageAvecCheckBox(u"Titre", u"Un texte court.", true, 418, 50, 418, false, false, 3,
                                                CasesPanneauEssai(3));
  // The reference height is read only once the width is set and the events are pumped, since the
  // layout of this panel follows its resize.
  FPanneau->SetWidth(418);
  TraiterEvenements();
  const int hauteur = FPanneau->Height();
  // A margin of 15 on each side: 418 leaves 388 for the title.
  EXPECT_EQ(FPanneau->Titre->Width(), 418 - 30);
  EXPECT_EQ(FPanneau->Titre->Left(), 15);
  EXPECT_EQ(FPanneau->TexteMessage->Top(), FPanneau->Titre->Top() + FPanneau->Titre->Height() + 15);
  EXPECT_EQ(FPanneau->PanelCheckBoxEtRadioBouton->Left(), 30);
  EXPECT_EQ(FPanneau->PanelCheckBoxEtRadioBouton->Top(), FPanneau->PanelTexteEtScrollBar->Height());
  EXPECT_EQ(hauteur, FPanneau->PanelTexteEtScrollBar->Height() + FPanneau->PanelCheckBoxEtRadioBouton->Height() + 24);

  // A change of height alone must be left as it is: 200 raised to 240 stays 240. Laying out again
  // here would bring the panel back to its content height.
  FPanneau->SetHeight(hauteur + 40);
  TraiterEvenements();
  EXPECT_EQ(FPanneau->Height(), hauteur + 40);

  FPanneau->SetWidth(300);
  TraiterEvenements();
  EXPECT_EQ(FPanneau->Titre->Width(), 300 - 30);
  // The new width does trigger a layout, so the height is the sum of the parts again and the 40
  // added above are gone.
  EXPECT_EQ(FPanneau->Height(),
            FPanneau->PanelTexteEtScrollBar->Height() + FPanneau->PanelCheckBoxEtRadioBouton->Height() + 24);
}

TEST_F(PanneauMessageEssai, AMixedListMakesTheNamedItemsCheckBoxes) {
  TypeListeTexteEventCheckedPourCheckBox items = CasesPanneauEssai(4);
  // Entry 1 is already checked by the helper, so entries 0, 1 and 2 all ask to be checked.
  items[0].Checked = true;
  items[2].Checked = true;
  // These numbers count from 1, while the accessors count from 0: the 2 makes index 1 a check box,
  // and indexes 0 and 2 stay radio buttons.
  const uint32_t cases[] = {2, 4};
  FPanneau->CreerPanelTabrixMessageAvecRadioButtonEtCheckBox(u"", u"Choisissez", false, 418, 50, 418, false, false, 4,
                                                             items, cases);
  ASSERT_NE(FPanneau->RadioButton(0), nullptr);
  ASSERT_NE(FPanneau->CheckBox(1), nullptr);
  // In a mixed list the check boxes are indented further than the radio buttons, 16 against 4.
  EXPECT_EQ(FPanneau->CheckBox(1)->Left(), 16);
  EXPECT_EQ(FPanneau->RadioButton(0)->Left(), 4);
  // The last radio item marked checked is the one checked.
  EXPECT_FALSE(FPanneau->RadioButton(0)->Checked());
  EXPECT_TRUE(FPanneau->RadioButton(2)->Checked());
  EXPECT_TRUE(FPanneau->CheckBox(1)->Checked());
  // Both accessors use the index of the item in the whole list, and each gives null for an item of
  // the other kind.
  EXPECT_EQ(FPanneau->RadioButton(1), nullptr);
  FPanneau->SetWidth(418);
  TraiterEvenements();
  // The box starts checked, so one click has to clear it.
  SimulerClic(*FPanneau->CheckBox(1), TPoint{6, 6});
  TraiterEvenements();
  EXPECT_FALSE(FPanneau->CheckBox(1)->Checked());
}

TEST_F(PanneauMessageEssai, DatedItemsGetTheirDateFieldUnderTheirButton) {
  TypeListeElementsAvecDate items;
  items[0].Texte = u"Maintenant";
  items[1].Texte = u"Plus tard";
  items[1].Checked = true;
  items[1].AvecDate = true;
  // The starting date lies inside its bounds, so the value read back does not depend on how a date
  // outside them is treated.
  items[1].DateMin = EncodeDate(2026, 1, 1);
  items[1].DateMax = EncodeDate(2026, 12, 31);
  items[1].Date = EncodeDate(2026, 6, 15);
  FPanneau->CreerPanelTabrixMessageAvecCheckBoxEtComboDateAssocie(u"Quand ?", u"", 418, 50, 418, true, true, true, 2,
                                                                  items);
  ASSERT_NE(FPanneau->ChampDate(1), nullptr);
  // An item without AvecDate has no field, and its index gives null.
  EXPECT_EQ(FPanneau->ChampDate(0), nullptr);
  EXPECT_TRUE(FPanneau->RadioButton(1)->Checked());
  EXPECT_EQ(FPanneau->ChampDate(1)->Left(), 26);
  EXPECT_EQ(FPanneau->ChampDate(1)->Top(), FPanneau->RadioButton(1)->Top() + FPanneau->RadioButton(1)->Height() + 4);
  EXPECT_EQ(FPanneau->ChampDate(1)->Date(), EncodeDate(2026, 6, 15));
  // At the bottom of the frame.
  EXPECT_EQ(FPanneau->PanelCheckBoxEtRadioBouton->Top() + FPanneau->PanelCheckBoxEtRadioBouton->Height(),
            FPanneau->Height());
  EXPECT_EQ(FPanneau->PanelCheckBoxEtRadioBouton->Left(), 5);
}

TEST_F(PanneauMessageEssai, ThePanelAsShown) {
  // The picture depends on the fonts, so the test stops here when the pinned ones are not in
  // place.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  FPanneau->CreerPanelTabrixMessageAvecCheckBoxEtComboBox(u"Sauvegarde", kTexteLongPanneau, 300, 50, 150, true, false,
                                                          false, false, 2, CasesPanneauEssai(2), {}, -1, u"", nullptr);
  // Scrolled before the capture, so the reference also shows the text shifted and the thumb away
  // from the top.
  FPanneau->ScrollBarPanel->SetPosition(20);
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*FPanneau), "panneau-message"));
}

// The skinned message boxes on top of the stack while the test runs.
class ConfirmationCaseEssai : public testing::Test {
protected:
  ConfirmationCaseEssai() : FPile(InstallerGestionMessageSimpleSkin()) {}
  // Withdrawn before FPile releases its reference, so that a later test does not find these boxes
  // still registered.
  ~ConfirmationCaseEssai() override { RetirerPileGestionMessageSimple(); }

  Ref<IPileGestionMessageSimple> FPile;
};

TEST_F(ConfirmationCaseEssai, TheBoxStateComesBackAsTheAnswerAllows) {
  struct Cas {
    bool AvecEtat;
    // Lets the box state come back even when the answer is No.
    bool Toujours;
    TKBBDBouton Bouton;
    TModalResult Reponse;
    bool Etat;
  };
  // The box gets ticked in each row. The tick comes back with Yes, or with No when Toujours is
  // set; without AvecEtat the result stays false even after Yes.
  const Cas cas[] = {{true, false, KBBNo, mrNo, false},
                     {true, true, KBBNo, mrNo, true},
                     {true, false, KBBYes, mrYes, true},
                     {false, false, KBBYes, mrYes, false}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.AvecEtat << c.Toujours << int(c.Bouton));
    // Set up before the question is asked, because the call below does not return until the box is
    // answered.
    test::DansFenetreModale<TKBConfirmation>([&](TKBConfirmation& ABoite) {
      auto* panneau = dynamic_cast<TConfirmation*>(ABoite.Controle());
      ASSERT_NE(panneau, nullptr);
      ASSERT_NE(panneau->CheckBox(0), nullptr);
      EXPECT_EQ(UTF8Encode(panneau->CheckBox(0)->Caption()), "Ne plus poser la question");
      EXPECT_FALSE(panneau->CheckBox(0)->Checked());
      SimulerClic(*panneau->CheckBox(0), TPoint{6, 6});
      TraiterEvenements();
      EXPECT_TRUE(panneau->CheckBox(0)->Checked());
      SimulerClic(*ABoite.Bouton(c.Bouton), TPoint{5, 5});
    });
    // Starts false, so a true can only have been written by the call.
    bool etat = false;
    EXPECT_EQ(ConfirmerAvecCaseACocher(true, u"Arrêter le serveur ?", u"Ne plus poser la question", true, c.AvecEtat,
                                       etat, u"Arrêt", false, c.Toujours),
              c.Reponse);
    EXPECT_EQ(etat, c.Etat);
  }
}

TEST(ConfirmerAvecCaseACocher, WithoutBoxTheQuestionGoesToTheMessageServiceAsText) {
  // Answers No to what it is asked and keeps the calls. The test holds its own reference, so they
  // can still be read once the stack is withdrawn.
  auto messages = Creer<test::TGestionMessageSimpleEnregistreur>(mrNo);
  EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(messages.get())));
  // Starts true to show that, without a box, the variable is left untouched: a reset to false
  // would fail the last check.
  bool etat = true;
  EXPECT_EQ(ConfirmerAvecCaseACocher(false, u"Continuer ?", u"", false, true, etat, u"Titre", false, false), mrNo);
  RetirerPileGestionMessageSimple();
  ASSERT_EQ(messages->Appels().size(), 1u);
  EXPECT_EQ(UTF8Encode(messages->Appels()[0].Texte), "Continuer ?");
  EXPECT_EQ(UTF8Encode(messages->Appels()[0].Titre), "Titre");
  EXPECT_EQ(messages->Appels()[0].Genre, GM_Confirmation);
  EXPECT_TRUE(messages->Appels()[0].AvecAffichage);
  EXPECT_EQ(messages->Appels()[0].Controle, nullptr);
  EXPECT_TRUE(etat);
}

}  // namespace
}  // namespace orv
