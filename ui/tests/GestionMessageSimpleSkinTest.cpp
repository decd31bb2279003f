/*
 * Runs the skinned message handler against real boxes: which buttons appear, what each answer is
 * worth, where text and hosted controls go, and when the box is freed. Showing a box usually
 * blocks, so a test first posts an action with QuandBoiteAffichee, then makes the call; the action
 * runs inside the box's loop, looks at it and clicks. Boxes that do not wait may go through a
 * queue instead, which the idle step opens. The fixture installs the handler stack for each test
 * and removes it afterwards, and TraiterEvenements lets pending work finish before boxes are
 * counted.
 */
#include "ui/messages/GestionMessageSimpleSkin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/object/ServicesApplication.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ServicesApplication.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/messages/KBMessagesNCheckBox.h"
#include "ui/messages/PileMessagesEnAttente.h"

namespace orv {
namespace {

// The point is relative to the control itself, not to its parent or the screen.
TPoint MilieuBouton(const TControl& AControle) { return TPoint{AControle.Width() / 2, AControle.Height() / 2}; }

// The box on top of the screen, or nullptr.
TKBCustomBoiteDeDialogue* BoiteMessageAffichee() {
  for (TCustomForm* fiche : Screen().FormesDuDessus())
    if (auto* boite = dynamic_cast<TKBCustomBoiteDeDialogue*>(fiche)) return boite;
  return nullptr;
}

// Counts hidden boxes as well as visible ones, so a box that was closed but not freed is still
// noticed.
int NombreBoitesMessage() {
  int n = 0;
  for (int i = 0; i < Screen().FormCount(); ++i)
    if (dynamic_cast<TKBCustomBoiteDeDialogue*>(Screen().Forms(i))) ++n;
  return n;
}

// The captions of the box's buttons, left to right.
std::vector<String> LibellesBoutons(const TKBCustomBoiteDeDialogue& ABoite) {
  // Bouton returns null for a button the box does not have, and a button may exist without being
  // visible; both are left out.
  std::vector<TKBButton*> boutons;
  for (int i = 0; i < kNombreBoutonsDialogue; ++i)
    if (TKBButton* b = ABoite.Bouton(static_cast<TKBBDBouton>(i)); b && b->Visible()) boutons.push_back(b);
  // Sorted by position because the enumeration order is not the order on screen.
  std::sort(boutons.begin(), boutons.end(),
            [](TKBButton* AGauche, TKBButton* ADroite) { return AGauche->Left() < ADroite->Left(); });
  std::vector<String> libelles;
  for (TKBButton* b : boutons) libelles.push_back(b->Caption());
  return libelles;
}

// Runs AAction on the box once it is on screen (the loop turns until then).
void QuandBoiteAffichee(std::function<void(TKBCustomBoiteDeDialogue&)> AAction, int ATours = 200) {
  // Only posts the work and returns, so it has to be called before a call that blocks on the box.
  // What the action captures by reference must live until it has run. The lambda is mutable
  // because it moves the action on when it posts itself again.
  BoucleEssais().Poster([AAction = std::move(AAction), ATours]() mutable {
    TraiterEvenements();
    TKBCustomBoiteDeDialogue* boite = BoiteMessageAffichee();
    if (!boite || !boite->Visible()) {
      // Each failed try posts a new one with one turn less. At 0 the failure is recorded and
      // nothing more is posted, so the wait cannot go on for ever.
      ASSERT_GT(ATours, 0) << "no box came up";
      QuandBoiteAffichee(std::move(AAction), ATours - 1);
      return;
    }
    AAction(*boite);
  });
}

void ClicBoutonMessage(TKBCustomBoiteDeDialogue& ABoite, TKBBDBouton ABouton) {
  TKBButton* bouton = ABoite.Bouton(ABouton);
  // Ends this helper only, not the test that called it; the box then stays open until something
  // else closes it.
  ASSERT_NE(bouton, nullptr);
  SimulerClic(*bouton, MilieuBouton(*bouton));
}

// The console's stack, with the skinned handler at the bottom, while the
// fixture lives.
class GestionMessageSimpleSkin : public testing::Test {
protected:
  void SetUp() override { FPile = InstallerGestionMessageSimpleSkin(); }
  // The events still pending are handled after the stack is removed, so that work left by one test
  // does not run during the next.
  void TearDown() override {
    RetirerPileGestionMessageSimple();
    TraiterEvenements();
  }
  Ref<IPileGestionMessageSimple> FPile;
};

TEST(TraduireBoutonsMessage, OkIsValiderOnlyBesideCancelAlone) {
  struct Cas {
    TypeBoutonsMessage Bits;
    TKBBDBoutons Attendu;
  };
  const Cas cas[] = {
      {BM_Annuler | BM_OK, {KBBCancel, KBBOK}},
      {BM_OK, {KBBFermer}},
      {BM_Oui | BM_Non, {KBBYes, KBBNo}},
      {BM_Annuler | BM_OK | BM_Oui, {KBBYes, KBBCancel, KBBFermer}},
      {BM_Reessayer | BM_OuiPourTous | BM_NonPourTous, {KBBRetry, KBBYesToAll, KBBNoToAll}},
      // Bits 5 and 8 give nothing, 9 to 15 are ignored.
      {(1u << 5) | (1u << 8) | 0xFE00u, {}},
      {static_cast<TypeBoutonsMessage>(BM_Annuler | BM_OK | 0x8000u), {KBBCancel, KBBFermer}},
  };
  // OK becomes the Valider button only when the mask is exactly Cancel and OK; otherwise it is the
  // closing button. The comparison covers the whole mask: bit 15 gives no button of its own, yet
  // Cancel, OK and 0x8000 together give the closing button.
  for (const Cas& c : cas) EXPECT_EQ(TraduireBoutonsMessage(c.Bits), c.Attendu) << c.Bits;
}

TEST_F(GestionMessageSimpleSkin, TheButtonsShownAndTheAnswerOfTheOneClicked) {
  struct Cas {
    uint8_t Genre;
    TypeBoutonsMessage Bits;
    std::vector<String> Libelles;
    TKBBDBouton Clic;
    TModalResult Reponse;
  };
  // The answers are the usual modal results: 1 for OK and for the closing button, 6 for yes, 7 for
  // no.
  const Cas cas[] = {
      {GM_Dialogue, BM_Annuler | BM_OK, {u"&Annuler", u"&Valider"}, KBBOK, 1},
      {GM_DialogueGeneral, BM_OK, {u"&Fermer"}, KBBFermer, 1},
      {GM_Confirmation, BM_Oui | BM_Non, {u"&Oui", u"&Non"}, KBBYes, 6},
      {GM_Confirmation, BM_Oui | BM_Non, {u"&Oui", u"&Non"}, KBBNo, 7},
      // An information or an error box has its closing button alone.
      {GM_Information, BM_Oui | BM_Non | BM_Annuler | BM_OK, {u"&Fermer"}, KBBFermer, 1},
      {GM_Erreur, BM_Oui, {u"&Fermer"}, KBBFermer, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << "genre " << int(c.Genre) << ", bits " << c.Bits);
    std::vector<String> vus;
    QuandBoiteAffichee([&](TKBCustomBoiteDeDialogue& ABoite) {
      // The captions are read before the click, since the box does not outlive the call it ends.
      vus = LibellesBoutons(ABoite);
      ClicBoutonMessage(ABoite, c.Clic);
    });
    EXPECT_EQ(AfficherMessageSimple(true, u"Le serveur ne répond pas.", u"Serveur", c.Genre, c.Bits, nullptr, false,
                                    true, EM_ParDefaut, false),
              c.Reponse);
    EXPECT_EQ(vus, c.Libelles);
    // The box is not necessarily gone when the call returns; handling the events lets its release
    // take place before the count.
    TraiterEvenements();
    EXPECT_EQ(NombreBoitesMessage(), 0) << "freed after a modal show";
  }
}

TEST_F(GestionMessageSimpleSkin, TheTextAndTitleGoToTheFrameByGenre) {
  String titreMessage, texteMessage, legende;
  bool html = false;
  QuandBoiteAffichee([&](TKBCustomBoiteDeDialogue& ABoite) {
    // The reference form of the cast throws if the box does not offer this interface, where a
    // pointer would have to be tested.
    auto& n = dynamic_cast<INCheckBoxable&>(ABoite);
    titreMessage = n.GetTitreMessage();
    texteMessage = n.GetTexteMessage();
    html = n.GetDisplayHTML();
    ClicBoutonMessage(ABoite, KBBFermer);
  });
  AfficherInformation(u"<b>Copie</b> terminée", u"Copie", true);
  EXPECT_EQ(titreMessage, u"Copie");
  EXPECT_EQ(texteMessage, u"<b>Copie</b> terminée");
  EXPECT_TRUE(html);
  // A general dialog: the title is its caption, not the message's title.
  QuandBoiteAffichee([&](TKBCustomBoiteDeDialogue& ABoite) {
    // The variable still holds Copie from the first box, so finding it empty below proves that it
    // was read again.
    titreMessage = dynamic_cast<INCheckBoxable&>(ABoite).GetTitreMessage();
    legende = ABoite.Caption();
    ClicBoutonMessage(ABoite, KBBFermer);
  });
  AfficherMessageSimple(true, u"Texte", u"Réglages", GM_Dialogue, BM_OK, nullptr, false, true, EM_ParDefaut, false);
  EXPECT_EQ(titreMessage, u"");
  EXPECT_EQ(legende, u"Réglages");
}

TEST_F(GestionMessageSimpleSkin, UnseenMessagesAnswerAtOnceAndOffThreadQuestionsAnswerNo) {
  // Taken first, so that the comparison at the end holds whatever forms already exist.
  const int avant = Screen().FormCount();
  // With the first argument false nothing is shown and the answer depends on the genre: 1 for an
  // error or a modal form, 6 for an information or a confirmation. A question asked from another
  // thread differs: it answers 7, no.
  EXPECT_EQ(AfficherMessageSimple(false, u"x", u"", GM_Erreur, BM_OK, nullptr, false, true, 0, false), 1);
  EXPECT_EQ(AfficherMessageSimple(false, u"x", u"", GM_Information, BM_OK, nullptr, false, true, 0, false), 6);
  EXPECT_EQ(AfficherMessageSimple(false, u"x", u"", GM_FicheModale, BM_OK, nullptr, false, true, 0, false), 1);
  EXPECT_EQ(AfficherMessageSimple(false, u"x", u"", GM_Confirmation, BM_Oui | BM_Non, nullptr, false, true, 0, false),
            6);
  // Starts at -1, which is none of the answers expected, so a call that did not answer would show.
  TModalResult information = -1, question = -1;
  std::thread fil([&] {
    information = AfficherInformation(u"Hors du fil principal", u"");
    question = PoserQuestionOuiNon(u"Supprimer la salle ?", u"");
  });
  // The main thread handles no events while it waits here, so both calls must answer without its
  // help. The join also ensures that the two results are written before they are read.
  fil.join();
  EXPECT_EQ(information, 6);
  EXPECT_EQ(question, 7) << "nobody saw the question";
  EXPECT_EQ(Screen().FormCount(), avant) << "nothing shown";
}

// A control in its parent, filling it, lent to a box.
struct ControlePrete {
  // The host has its size before the control is attached, so filling it gives the control a real
  // area to lose and find again.
  ControlePrete() {
    Hote.SetBounds(0, 0, 400, 300);
    Controle.SetParent(&Hote);
    Controle.SetAlign(alClient);
  }
  // Declared first because members are built in declaration order and both panels need their
  // owner. It also frees them when the structure is destroyed.
  TComponent Proprietaire{nullptr};
  TKBSkinPanel& Hote = Creer<TKBSkinPanel>(Proprietaire);
  TKBSkinPanel& Controle = Creer<TKBSkinPanel>(Proprietaire);
};

TEST_F(GestionMessageSimpleSkin, AHostedControlGoesBackToItsParentAndAlignment) {
  ControlePrete pret;
  TKBSkinPanel& hote = pret.Hote;
  TKBSkinPanel& controle = pret.Controle;
  // The same control is lent four times in a row, so each round also checks that the one before
  // gave it back in a usable state.
  for (const uint8_t genre : {GM_Information, GM_Confirmation, GM_FicheModale, GM_DialogueGeneral}) {
    SCOPED_TRACE(int(genre));
    bool heberge = false;
    QuandBoiteAffichee([&](TKBCustomBoiteDeDialogue& ABoite) {
      heberge = controle.Parent() == &ABoite;
      // Takes the closing button if the box has one and yes otherwise, so the loop works whatever
      // buttons the genre makes of the mask.
      const TKBBDBouton bouton = ABoite.Bouton(KBBFermer) ? KBBFermer : KBBYes;
      ClicBoutonMessage(ABoite, bouton);
    });
    AfficherMessageSimple(true, u"", u"Fiche", genre, BM_Oui | BM_Non | BM_OK, &controle, false, true, 0, false);
    EXPECT_TRUE(heberge);
    EXPECT_EQ(controle.Parent(), &hote);
    EXPECT_EQ(controle.Align(), alClient);
  }
  // A button's event raises: the box stays, the exception goes to the
  // application's handler; closed by Escape, the control is given back.
  std::vector<String> erreurs;
  // Replaces the application's exception handler for the rest of the test and notes the messages
  // it receives.
  TPorteeGestionnaireException portee([&](std::exception_ptr AErreur) {
    try {
      std::rethrow_exception(AErreur);
    } catch (const Exception& e) {
      erreurs.push_back(e.Message());
    }
  });
  QuandBoiteAffichee([&](TKBCustomBoiteDeDialogue& ABoite) {
    ABoite.SetEvenementBouton(KBBFermer, [](TComponent&) { throw Exception(u"Échec du bouton"); });
    ClicBoutonMessage(ABoite, KBBFermer);
    // Posted from inside the action because the click has not closed the box: without this second
    // step the modal call would not return. The search finds the same box again and Escape closes
    // it.
    QuandBoiteAffichee([](TKBCustomBoiteDeDialogue&) { SimulerTouche(VK_ESCAPE); });
  });
  AfficherMessageSimple(true, u"", u"Fiche", GM_FicheModale, BM_OK, &controle, false, true, 0, false);
  EXPECT_EQ(erreurs, std::vector<String>{u"Échec du bouton"});
  EXPECT_EQ(controle.Parent(), &hote);
  EXPECT_EQ(controle.Align(), alClient);
  TraiterEvenements();
  EXPECT_EQ(NombreBoitesMessage(), 0);
}

// Shown without waiting, an information goes to the queue with the control
// it hosts; opened later, it shows it, and gives it back once closed.
TEST_F(GestionMessageSimpleSkin, AQueuedBoxShowsItsHostedControlAndGivesItBackWhenClosed) {
  ControlePrete pret;
  TKBSkinPanel& hote = pret.Hote;
  TKBSkinPanel& controle = pret.Controle;
  // The answer 0 means queued: nobody has replied yet. The action is posted after this call, and
  // not before it, because the call does not block.
  EXPECT_EQ(AfficherMessageSimple(true, u"", u"Fiche", GM_Information, BM_OK, &controle, false, false, 0, false), 0);
  bool heberge = false;
  std::weak_ptr<const bool> vie;
  QuandBoiteAffichee([&](TKBCustomBoiteDeDialogue& ABoite) {
    // A weak pointer to the box's life token: it expires with the box, whereas a plain pointer
    // could not be tested once the box is freed.
    vie = ABoite.JetonVie();
    heberge = controle.Parent() == &ABoite && controle.Visible() && controle.Width() > 0;
    ClicBoutonMessage(ABoite, KBBFermer);
  });
  // Plays the idle moment at which the queue opens its next box; true says that there was
  // something to do.
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  TraiterEvenements();
  EXPECT_TRUE(heberge);
  EXPECT_TRUE(vie.expired()) << "freed when closed";
  EXPECT_EQ(controle.Parent(), &hote);
  EXPECT_EQ(controle.Align(), alClient);
}

TEST(LargeurContenuMessage, ANarrowTextTakes300AndTheWidestLineOrTitleWidens) {
  EXPECT_EQ(LargeurContenuMessage(u"Court", u"Titre"), 300);
  const String longue(120, u'm');
  // Both kinds of line break are used, and the result must equal the width of the long line alone:
  // 120 letters decide, not the total length.
  const int large = LargeurContenuMessage(u"Court\r\n" + longue + u"\nfin", u"");
  EXPECT_GT(large, 300);
  EXPECT_EQ(LargeurContenuMessage(longue, u""), large) << "the longest line decides, whatever the line breaks";
  EXPECT_GT(LargeurContenuMessage(u"", longue), large) << "the title is measured in bold";
}

TEST_F(GestionMessageSimpleSkin, AdjustingTheWidthGivesTheContentThatWidth) {
  const String longue(150, u'm');
  int largeur = 0;
  QuandBoiteAffichee([&](TKBCustomBoiteDeDialogue& ABoite) {
    // The content is measured while the box is open, then compared after the call with what the
    // width function gives for the same text.
    largeur = ABoite.TailleContenu().X;
    ClicBoutonMessage(ABoite, KBBFermer);
  });
  AfficherMessageSimple(true, longue, u"", GM_Information, BM_OK, nullptr, true, true, 0, false);
  EXPECT_EQ(largeur, LargeurContenuMessage(longue, u""));
}

TEST_F(GestionMessageSimpleSkin, WithoutWaitingAnInformationAnswersZeroThenOpensAndFreesItself) {
  const TModalResult reponse =
      AfficherMessageSimple(true, u"Import terminé", u"", GM_Information, BM_OK, nullptr, false, false, 0, false);
  EXPECT_EQ(reponse, 0);
  TPileMessagesEnAttente& pile = TSingletonPileMessagesEnAttente::Pile();
  // The message waits in the queue and no box is visible yet, which is the state the idle step
  // below starts from.
  EXPECT_TRUE(pile.ContientEnAttente());
  EXPECT_EQ(pile.DernierAfficheVisible(), nullptr);
  std::weak_ptr<const bool> vie;
  QuandBoiteAffichee([&](TKBCustomBoiteDeDialogue& ABoite) {
    vie = ABoite.JetonVie();
    ClicBoutonMessage(ABoite, KBBFermer);
  });
  // No other box is visible: the idle step opens it.
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  TraiterEvenements();
  EXPECT_TRUE(vie.expired()) << "freed when closed";
  EXPECT_FALSE(pile.ContientEnAttente());
}

TEST_F(GestionMessageSimpleSkin, WithoutWaitingABoxOutsideTheQueueIsShownThenFreed) {
  // Two ways to stay out of the queue: a confirmation, under the default setting, and an
  // information marked EM_NonEmpilable.
  for (const uint8_t empilable : {EM_ParDefaut, EM_NonEmpilable}) {
    SCOPED_TRACE(int(empilable));
    const uint8_t genre = empilable == EM_ParDefaut ? GM_Confirmation : GM_Information;
    std::weak_ptr<const bool> vie;
    QuandBoiteAffichee([&](TKBCustomBoiteDeDialogue& ABoite) {
      vie = ABoite.JetonVie();
      ClicBoutonMessage(ABoite, genre == GM_Confirmation ? KBBYes : KBBFermer);
    });
    const TModalResult reponse =
        AfficherMessageSimple(true, u"Question", u"", genre, BM_Oui | BM_Non, nullptr, false, false, empilable, false);
    // Although the call was asked not to wait, the answer is that of the button clicked, 6 or 1,
    // and not the 0 of a queued message.
    EXPECT_EQ(reponse, genre == GM_Confirmation ? 6 : 1);
    TraiterEvenements();
    EXPECT_TRUE(vie.expired()) << "not left hidden until its owner goes";
    EXPECT_EQ(NombreBoitesMessage(), 0);
  }
}

TEST_F(GestionMessageSimpleSkin, APushedHandlerTakesTheNextMessageAndPoppingGivesTheSkinnedOneBack) {
  const Ref<test::TGestionMessageSimpleEnregistreur> enregistreur =
      Creer<test::TGestionMessageSimpleEnregistreur>(mrNo);
  // From here the recorder on top of the stack takes the messages: it answers with the mrNo it was
  // built with and shows no box.
  FPile->Empiler(Ref<IGestionMessageSimple>(enregistreur));
  EXPECT_EQ(PoserQuestionOuiNon(u"Continuer ?", u""), 7);
  ASSERT_EQ(enregistreur->Appels().size(), 1u);
  EXPECT_EQ(NombreBoitesMessage(), 0);
  FPile->Depiler();
  bool vue = false;
  QuandBoiteAffichee([&](TKBCustomBoiteDeDialogue& ABoite) {
    vue = true;
    ClicBoutonMessage(ABoite, KBBYes);
  });
  EXPECT_EQ(PoserQuestionOuiNon(u"Continuer ?", u""), 6);
  EXPECT_TRUE(vue);
  // Still one call: the second question went to the skinned handler and did not reach the
  // recorder.
  EXPECT_EQ(enregistreur->Appels().size(), 1u);
  EXPECT_EQ(FPile->GetNature(), 0);
}

TEST_F(GestionMessageSimpleSkin, ACountdownQuestionLeftAloneAnswersZeroAndAClickBeforeAnswersItsButton) {
  AvancerTemps(0);
  // Moves the time forward by the whole delay while the box is open, so the countdown ends without
  // a click and the answer is 0.
  QuandBoiteAffichee([&](TKBCustomBoiteDeDialogue&) { AvancerTemps(10000); });
  EXPECT_EQ(AfficherMessageAvecDelai(u"Se reconnecter ?", u"Contrôleur", 10000, GM_Confirmation, BM_Oui | BM_Non, true,
                                     0, false),
            0);
  QuandBoiteAffichee([&](TKBCustomBoiteDeDialogue& ABoite) {
    // Leaves 1000 of the 10000, so the countdown is still running and the click decides the
    // answer.
    AvancerTemps(9000);
    ClicBoutonMessage(ABoite, KBBYes);
  });
  EXPECT_EQ(AfficherMessageAvecDelai(u"Se reconnecter ?", u"Contrôleur", 10000, GM_Confirmation, BM_Oui | BM_Non, true,
                                     0, false),
            6);
  // An error left alone closes too.
  QuandBoiteAffichee([&](TKBCustomBoiteDeDialogue&) { AvancerTemps(10000); });
  EXPECT_EQ(AfficherMessageAvecDelai(u"Serveur arrêté", u"", 10000, GM_Erreur, BM_OK, true, 0, false), 0);
  // Goes well past the delays used above, including the countdown that a click cut short, to check
  // that none of them has an effect after its box is closed.
  AvancerTemps(20000);
  TraiterEvenements();
  EXPECT_EQ(NombreBoitesMessage(), 0);
}

}  // namespace
}  // namespace orv
