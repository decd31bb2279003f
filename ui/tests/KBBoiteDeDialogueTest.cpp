/*
 * Checks a dialog made of a set of buttons, a caption and an optional hosted control: the answers
 * it gives, its button row, its sizing, and how it borrows the control. Modal cases go through
 * Executer, which queues the action before ShowModal blocks and closes whatever is still open.
 * Components live under an owner local to the test, which frees what the test has not freed
 * itself. The last tests compare a drawn dialog with a reference image, in the current session and
 * again under Xvfb.
 */
#include "ui/messages/KBBoiteDeDialogue.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "platform/win/Ressources.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/forms/KBFrame.h"
#include "ui/skin/DeclarerSkin.h"

namespace orv {
namespace {

// Runs ADialogue modally; AAction runs once it is up (a simulated click or
// key). A dialog the action did not close is closed with mrAbort, so that a
// fault fails the test instead of hanging it; AResteOuverte tells.
TModalResult Executer(TKBCustomBoiteDeDialogue& ADialogue, const std::function<void()>& AAction,
                      bool* AResteOuverte = nullptr) {
  // Posted before ShowModal, because that call does not return until the dialog closes; the modal
  // loop is what runs this lambda. Its captures by reference stay valid because this function is
  // still waiting in ShowModal.
  BoucleEssais().Poster([&] {
    TraiterEvenements();
    AAction();
    TraiterEvenements();
    // Must be read before the forced close below, which sets a result and would make an open
    // dialog look closed.
    if (AResteOuverte) *AResteOuverte = ADialogue.Visible() && ADialogue.ModalResult() == mrNone;
    // The caller does not get mrAbort back from this: the info test shows that ShowModal answers 0
    // when no button closed the dialog.
    if (ADialogue.ModalResult() == mrNone) ADialogue.SetModalResult(mrAbort);
  });
  return ADialogue.ShowModal();
}

// Relative to the control's own corner, the coordinates SimulerClic takes.
TPoint CentreDialogue(const TControl& AControle) { return TPoint{AControle.Width() / 2, AControle.Height() / 2}; }

TEST(TKBBoiteDeDialogue, ModalResultsOfTheButtons) {
  // Several buttons share a result, so the number alone does not tell which one was clicked.
  // KBBCreer and KBBInterrompre give 0, the value of mrNone, so the dialog cannot rely on a
  // nonzero result to close on them.
  const std::vector<std::pair<TKBBDBouton, TModalResult>> table = {
      {KBBAucun, 0},       {KBBYes, 6},   {KBBYesToAll, 14},   {KBBNo, 7},          {KBBNoToAll, 13},
      {KBBCancel, 2},      {KBBOK, 1},    {KBBRetry, 4},       {KBBVoirDonnees, 1}, {KBBExtraireDonnees, 1},
      {KBBFermer, 1},      {KBBCreer, 0}, {KBBInterrompre, 0}, {KBBExporter, 1},    {KBBRappErr, 1},
      {KBBSuppression, 6}, {KBBInfo, 0},
  };
  ASSERT_EQ(table.size(), 17u);
  for (const auto& [bouton, resultat] : table) EXPECT_EQ(ModalResultDuBouton(bouton), resultat) << int(bouton);
  EXPECT_EQ(sizeof(TKBBDBoutons), 4u);
  TKBBDBoutons boutons{KBBInfo, KBBYes};
  // Counting eight members to a byte, bit 1 of byte 0 is ordinal 1 and bit 0 of byte 2 is ordinal
  // 16. The seventeen values therefore need a third byte.
  EXPECT_EQ(boutons.Octets()[0], 0x02);
  EXPECT_EQ(boutons.Octets()[2], 0x01);
}

TEST(TKBBoiteDeDialogue, ButtonsInTheirOrderRightAlignedWithTheirCaptionsAndTabOrder) {
  TComponent proprietaire(nullptr);
  auto& d =
      Creer<TKBBoiteDeDialogueGenerale>(proprietaire, TKBBDBoutons{KBBOK, KBBCancel, KBBAucun}, u"Titre", nullptr);
  EXPECT_EQ(d.Boutons(), (TKBBDBoutons{KBBCancel, KBBOK})) << "KBBAucun is never shown";
  TKBButton* annuler = d.Bouton(KBBCancel);
  TKBButton* valider = d.Bouton(KBBOK);
  ASSERT_TRUE(annuler && valider);
  EXPECT_EQ(annuler->Caption(), u"&Annuler");
  EXPECT_EQ(valider->Caption(), u"&Valider");
  // The set was written with KBBOK first, yet Annuler stands on the left: the row follows the
  // buttons' fixed order, and the tab order goes with it.
  EXPECT_LT(annuler->Left(), valider->Left());
  EXPECT_EQ(valider->Left() - annuler->Left() - annuler->Width(), 6);
  EXPECT_LT(annuler->TabOrder(), valider->TabOrder());

  // Listed in the order the row shows them, since the loop below expects each button to lie to the
  // right of the one before.
  const std::vector<std::pair<TKBBDBouton, const char16_t*>> libelles = {
      {KBBYes, u"&Oui"},
      {KBBYesToAll, u"Oui pour tous"},
      {KBBNo, u"&Non"},
      {KBBNoToAll, u"Non pour tous"},
      {KBBRetry, u"&Réessayer"},
      {KBBVoirDonnees, u"Voir les données concernées"},
      {KBBExtraireDonnees, u"Extraire les données concernées"},
      {KBBFermer, u"&Fermer"},
      {KBBCreer, u"&Créer"},
      {KBBInterrompre, u"&Interrompre"},
      {KBBExporter, u"&Exporter"},
      {KBBRappErr, u"&Envoyer le rapport"},
      {KBBSuppression, u"&Confirmer la suppression"},
  };
  TKBBDBoutons tous;
  for (const auto& [bouton, libelle] : libelles) tous.Inclure(bouton);
  d.SetBoutons(tous);
  EXPECT_EQ(d.Bouton(KBBCancel), nullptr) << "the row is rebuilt";
  // Well below zero, because a right-aligned row of thirteen buttons may begin to the left of the
  // panel's edge.
  int gauche = -1000;
  for (const auto& [bouton, libelle] : libelles) {
    ASSERT_NE(d.Bouton(bouton), nullptr) << int(bouton);
    EXPECT_EQ(d.Bouton(bouton)->Caption(), libelle);
    EXPECT_GT(d.Bouton(bouton)->Left(), gauche) << "left to right in the buttons' order";
    gauche = d.Bouton(bouton)->Left();
  }
  TKBButton* dernier = d.Bouton(KBBSuppression);
  // The row ends 6 pixels from the panel's right edge, the same distance as between two buttons,
  // and is centred in height.
  EXPECT_EQ(dernier->Left() + dernier->Width(), d.PanelBoutons()->Width() - 6);
  EXPECT_EQ(dernier->Top(), (d.PanelBoutons()->Height() - dernier->Height()) / 2);

  // Every caption is a resource string the translation gives: a table that
  // answers each declared string by its identifier reaches every button.
  DeclarerClassesSkin();
  // The hook is global, so the former one is kept and put back as soon as the dialog is built.
  // Captions must therefore be loaded during construction, and later tests see the ordinary
  // strings. An identifier 1234 would give the caption "#1234".
  const TLoadResStringHook avant = LoadResStringHook();
  DefinirLoadResStringHook([](HMODULE, uint32_t AId, String& ATexte) {
    ATexte = u"#" + IntToStr(AId);
    return true;
  });
  auto& traduite = Creer<TKBBoiteDeDialogueGenerale>(proprietaire, tous, u"Titre", nullptr);
  DefinirLoadResStringHook(avant);
  for (const auto& [bouton, libelle] : libelles)
    EXPECT_EQ(traduite.Bouton(bouton)->Caption().substr(0, 1), u"#") << UTF8Encode(libelle);
}

// Which action closes a dialog of which buttons, with what answer.
struct CasFermeture {
  // Printed with a failed check, to tell which case of the table broke.
  const char* Nom;
  TKBBDBoutons Boutons;
  // A button to click, or KBBAucun for Escape; the close box when Fenetre.
  TKBBDBouton Clic;
  // When true, the dialog's Close is called and Clic is not looked at.
  bool Fenetre;
  TModalResult Reponse;
};

TEST(TKBBoiteDeDialogue, ClicksEscapeAndTheCloseBoxAnswerTheButtonsResult) {
  // Escape answers for a button that is shown: Cancel rather than OK gives 2, No gives 7, NoToAll
  // goes before No and gives 13, and Fermer alone gives 1. With only Creer shown, Escape still
  // closes and answers 1, while clicking Creer answers 0. The close box answers 0 whatever the
  // buttons.
  const CasFermeture cas[] = {
      {"Cancel OK, Escape", {KBBCancel, KBBOK}, KBBAucun, false, 2},
      {"Cancel OK, Valider", {KBBCancel, KBBOK}, KBBOK, false, 1},
      {"Cancel OK, Annuler", {KBBCancel, KBBOK}, KBBCancel, false, 2},
      {"Yes No, Escape", {KBBYes, KBBNo}, KBBAucun, false, 7},
      {"Yes No, Oui", {KBBYes, KBBNo}, KBBYes, false, 6},
      {"NoToAll No, Escape", {KBBYes, KBBNo, KBBNoToAll}, KBBAucun, false, 13},
      {"Fermer, Escape", {KBBFermer}, KBBAucun, false, 1},
      {"Fermer, the button", {KBBFermer}, KBBFermer, false, 1},
      {"Creer, Escape (no escape button shown)", {KBBCreer}, KBBAucun, false, 1},
      {"Creer, the button", {KBBCreer}, KBBCreer, false, 0},
      {"Yes No, the close box", {KBBYes, KBBNo}, KBBAucun, true, 0},
  };
  for (const CasFermeture& c : cas) {
    TComponent proprietaire(nullptr);
    auto& d = Creer<TKBBoiteDeDialogueGenerale>(proprietaire, c.Boutons, u"Question", nullptr);
    bool ouverte = false;
    const TModalResult r = Executer(
        d,
        [&] {
          if (c.Fenetre)
            d.Close();
          else if (c.Clic == KBBAucun)
            SimulerTouche(VK_ESCAPE);
          else
            SimulerClic(*d.Bouton(c.Clic), CentreDialogue(*d.Bouton(c.Clic)));
        },
        &ouverte);
    // Needed beside the result: a dialog that had to be closed by Executer also answers 0, which
    // would pass for a correct answer in the cases that expect 0.
    EXPECT_FALSE(ouverte) << c.Nom;
    EXPECT_EQ(r, c.Reponse) << c.Nom;
  }
}

TEST(TKBBoiteDeDialogue, AnInfoClickRunsItsEventAndKeepsTheDialogOpen) {
  TComponent proprietaire(nullptr);
  auto& d = Creer<TKBBoiteDeDialogueGenerale>(proprietaire, TKBBDBoutons{KBBOK, KBBInfo}, u"Info", nullptr);
  int infos = 0, valider = 0;
  d.SetEvenementBouton(KBBInfo, [&](TComponent&) { ++infos; });
  d.SetEvenementBouton(KBBOK, [&](TComponent& ASender) {
    // The event receives the clicked button as its sender, not the dialog.
    EXPECT_EQ(&ASender, d.Bouton(KBBOK));
    EXPECT_TRUE(d.Visible()) << "the event runs before the dialog closes";
    ++valider;
  });
  // No button stands behind KBBAucun, so setting an event or a state for it must have no effect;
  // the handler fails the test if it is ever called.
  d.SetEvenementBouton(KBBAucun, [&](TComponent&) { ADD_FAILURE(); });
  d.SetBoutonActif(KBBAucun, true);
  bool ouverte = false;
  // Closed by the test afterwards, by no button: 0.
  EXPECT_EQ(Executer(
                d, [&] { SimulerClic(*d.Bouton(KBBInfo), CentreDialogue(*d.Bouton(KBBInfo))); }, &ouverte),
            0);
  EXPECT_TRUE(ouverte);
  EXPECT_EQ(infos, 1);
  EXPECT_EQ(d.BoutonClique(), KBBAucun);
  // The same dialog is run a second time, so the first run must leave nothing behind that would
  // close it early or change its answer.
  EXPECT_EQ(Executer(d, [&] { SimulerClic(*d.Bouton(KBBOK), CentreDialogue(*d.Bouton(KBBOK))); }), 1);
  EXPECT_EQ(valider, 1);

  d.SetBoutonActif(KBBOK, false);
  EXPECT_FALSE(d.Bouton(KBBOK)->Enabled());
  // SetBoutons builds new button objects, so a pointer kept from before must not be used again.
  // The disabled state is held by the dialog and applied to the new KBBOK.
  d.SetBoutons(TKBBDBoutons{KBBOK});
  EXPECT_FALSE(d.Bouton(KBBOK)->Enabled()) << "a rebuilt button keeps its state";
}

TEST(TKBBoiteDeDialogue, WithoutHostedControlThreeHundredByOneHundredPlusTheButtonRow) {
  TComponent proprietaire(nullptr);
  auto& d = Creer<TKBBoiteDeDialogueGenerale>(proprietaire, TKBBDBoutons{KBBOK}, u"Vide", nullptr);
  EXPECT_EQ(d.BorderWidth(), 1);
  EXPECT_EQ(d.BorderStyle(), bsSingle);
  EXPECT_EQ(d.Position(), poOwnerFormCenter);
  EXPECT_EQ(d.DefaultMonitor(), dmDesktop);
  EXPECT_TRUE(d.KeyPreview());
  // One pixel of border on each side and the default width of 300 make 302.
  EXPECT_EQ(d.ClientWidth(), 2 * 1 + 300);
  // 136 in all: the default height plus 36 for the button part. The border counts in the width but
  // not in this height, unlike the case with a hosted control.
  EXPECT_EQ(d.ClientHeight(), 100 + 32 + 4);
  // Set before each fit (the form base's default stands until then).
  d.Show();
  d.Hide();
  // The row's buttons and the dialog's margins (no skin here: 15 more each).
  EXPECT_EQ(d.Constraints().MinWidth(), 1 + d.Bouton(KBBOK)->Width() + 15 + d.Margins().Left() + d.Margins().Right());

  auto& vide = Creer<TKBBoiteDeDialogueGenerale>(proprietaire, TKBBDBoutons{}, u"Sans boutons", nullptr);
  EXPECT_FALSE(vide.PanelBoutons()->Visible());
  EXPECT_EQ(vide.ClientHeight(), 100) << "no button part";
  vide.Show();
  vide.Hide();
  EXPECT_EQ(vide.Constraints().MinWidth(), 0);
  vide.SetBoutons(TKBBDBoutons{KBBFermer});
  EXPECT_TRUE(vide.PanelBoutons()->Visible());
  // Emptying the set hides the panel again and takes the minimum width back to 0, so no trace of
  // the removed button stays in the layout.
  vide.SetBoutons(TKBBDBoutons{});
  EXPECT_FALSE(vide.PanelBoutons()->Visible());
  EXPECT_EQ(vide.Constraints().MinWidth(), 0);
}

TEST(TKBBoiteDeDialogue, AFrameIsSizedToItsContentWithTheMinimumAndTheMaximumHeight) {
  TComponent proprietaire(nullptr);
  auto& cadre = Creer<TKBFrame>(proprietaire);
  // Starts below the minimum size, so the fit has to enlarge it.
  cadre.SetBounds(0, 0, 50, 20);
  auto* haut = new TPanel(&cadre);
  haut->SetParent(&cadre);
  haut->SetBounds(0, 0, 200, 40);
  haut->SetAlign(alTop);
  auto& d = Creer<TKBBoiteDeDialogueGenerale>(proprietaire, TKBBDBoutons{KBBOK}, u"Cadre", &cadre);
  EXPECT_EQ(cadre.Parent(), &d);
  EXPECT_EQ(cadre.Margins().Left(), 5);
  EXPECT_EQ(cadre.Margins().Top(), 10);
  EXPECT_EQ(cadre.Margins().Right(), 5);
  EXPECT_EQ(cadre.Margins().Bottom(), 5);
  // True applies the minimum of 450 by 80. At exactly that size the client area is 2 + 450 + 10 =
  // 462 wide and 2 + 80 + 15 + 36 = 133 high: borders, frame, the frame's margins and the button
  // part.
  d.AjusterTaille(true);
  EXPECT_GE(d.TailleContenu().X, 450);
  EXPECT_GE(d.TailleContenu().Y, 80);
  EXPECT_EQ(cadre.Width(), d.TailleContenu().X);
  EXPECT_EQ(cadre.Height(), d.TailleContenu().Y);
  // After the border (1) on the left as on the top.
  EXPECT_EQ(cadre.Left(), 1 + 5);
  EXPECT_EQ(cadre.Top(), 1 + 10);
  EXPECT_EQ(d.ClientWidth(), 2 + cadre.Width() + 10);
  EXPECT_EQ(d.ClientHeight(), 2 + cadre.Height() + 15 + 36);

  // Without the minimum: what the aligned child needs, at least the caption.
  d.AjusterTaille(false);
  // The height of the one child aligned to the top; the minimum of 80 no longer counts.
  EXPECT_EQ(d.TailleContenu().Y, 40);
  EXPECT_GE(d.TailleContenu().X, 57);
  // The frame's own maximum wins over the dialog's minimum: 30 is kept where 80 would be asked
  // for.
  cadre.Constraints().SetMaxHeight(30);
  d.AjusterTaille(true);
  EXPECT_EQ(d.TailleContenu().Y, 30);

  // The width is taken as given, while the height of 70 is cut to 30 by the constraint still set
  // on the frame.
  d.SetTailleControle(120, 70);
  EXPECT_EQ(cadre.Width(), 120);
  EXPECT_EQ(cadre.Height(), 30) << "still under its maximum height";
  EXPECT_EQ(d.ClientWidth(), 2 + 120 + 10);
}

TEST(TKBBoiteDeDialogue, TheHostedControlIsBorrowedAndFoundFromInside) {
  TComponent proprietaire(nullptr);
  // Both panels are owned by proprietaire, not by the dialog. The inner one is a child of the
  // hosted one, to test a lookup from two levels down.
  auto* panneau = new TPanel(&proprietaire);
  auto* dedans = new TPanel(&proprietaire);
  dedans->SetParent(panneau);
  panneau->SetBounds(0, 0, 120, 60);
  auto* d = &Creer<TKBBoiteDeDialogueGenerale>(proprietaire, TKBBDBoutons{KBBFermer}, u"Emprunt", panneau);
  // The search goes up the parents until it meets a dialog. A control outside any dialog, or a
  // null pointer, gives null.
  EXPECT_EQ(BoiteDeDialogueDe(dedans), d);
  EXPECT_EQ(BoiteDeDialogueDe(panneau), d);
  EXPECT_EQ(BoiteDeDialogueDe(d->Bouton(KBBFermer)), d);
  TPanel ailleurs(nullptr);
  EXPECT_EQ(BoiteDeDialogueDe(&ailleurs), nullptr);
  EXPECT_EQ(BoiteDeDialogueDe(nullptr), nullptr);
  // A weak pointer expires with the panel, so its life can be checked without touching memory that
  // might be freed. The assertion below stops the test before the panel is used if it is gone.
  const std::weak_ptr<const bool> vie = panneau->JetonVie();
  Liberer(d);
  ASSERT_FALSE(vie.expired()) << "the dialog does not free what its owner frees";
  // The dialog detaches the panel when it dies, and the panel keeps its own child.
  EXPECT_EQ(panneau->Parent(), nullptr);
  EXPECT_EQ(dedans->Parent(), panneau);

  // A control freed before the dialog is no longer followed.
  auto& d2 = Creer<TKBBoiteDeDialogueGenerale>(proprietaire, TKBBDBoutons{KBBFermer}, u"Emprunt", panneau);
  Liberer(panneau);
  // The dialog drops its pointer when the control dies, so the next fit falls back on the empty
  // width of 300 instead of reading a freed object.
  EXPECT_EQ(d2.Controle(), nullptr);
  d2.AjusterTaille(false);
  EXPECT_EQ(d2.ClientWidth(), 2 + 300);
}

// --- Reference image ---

void DessinerBoiteGenerale() {
  // Shared by the two drawing tests below. It returns void because ASSERT_TRUE leaves the function
  // with a plain return.
  TComponent proprietaire(nullptr);
  auto* contenu = new TPanel(&proprietaire);
  contenu->SetBounds(0, 0, 260, 60);
  contenu->SetCaption(u"Enregistrer les modifications ?");
  auto& d = Creer<TKBBoiteDeDialogueGenerale>(proprietaire, TKBBDBoutons{KBBCancel, KBBOK}, u"Enregistrement", contenu);
  d.SetSansBordure(true);
  d.AjusterTaille(false);
  d.Show();
  // An X server shows and activates a window asynchronously, so under Xvfb the picture has to wait
  // for it. Elsewhere there is nothing to wait for, and the wait is skipped.
  if (SessionXvfb::EstSousXvfb())
    ASSERT_TRUE(AttendreFenetreActive(d)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  TraiterEvenements();
  // The focus ring would follow the window manager's activation.
  d.PanelBoutons()->SetFocus();
  TraiterEvenements();
  // Focus is also given asynchronously; capturing too soon could still draw the ring on a button.
  if (SessionXvfb::EstSousXvfb()) ASSERT_TRUE(AttendreFocus(*d.PanelBoutons())) << "le focus n'a pas été donné en 10 s";
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(d), "boite-generale"));
}

TEST(KBBoiteDeDialogueReference, GeneralDialog) { DessinerBoiteGenerale(); }
// The same drawing under a suite name of its own, so that the filter used below picks exactly this
// test.
TEST(KBBoiteDeDialogueReferenceSousXvfb, GeneralDialog) { DessinerBoiteGenerale(); }

TEST(KBBoiteDeDialogueReference, TheSamePictureUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("KBBoiteDeDialogueReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // An exit code of 0 is not enough, as a filter that matches nothing can also end with it. The
  // summary line proves that one test ran and passed.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
