/*
 * Exercises message boxes that hold a message, a question and extra controls in a frame, and the
 * variants that close by themselves after a delay. The texts given to a box are trimmed, escaped
 * unless the message may contain HTML, joined into one source and loaded into the viewer; added
 * controls stand in a panel below it and are reached by name. A component declared at the start of
 * a test owns the boxes, so they go with it. The countdown tests drive the clock from steps posted
 * before the modal show, since that call returns only once the box has closed.
 */
#include "ui/messages/KBMessagesNCheckBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/properties/tests/InformationApplicationEssai.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/KBHTMLViewer.h"

namespace orv {
namespace {

TPoint MilieuControle(const TControl& AControle) { return TPoint{AControle.Width() / 2, AControle.Height() / 2}; }

// The fatal assertion returns from this helper alone, so a missing button is reported without
// being dereferenced.
void ClicBoutonBoite(TKBCustomBoiteDeDialogue& ABoite, TKBBDBouton ABouton) {
  TKBButton* bouton = ABoite.Bouton(ABouton);
  ASSERT_NE(bouton, nullptr);
  SimulerClic(*bouton, MilieuControle(*bouton));
}

TFrameNCheckBox& Frame(TNCheckBoxableDelegue& ABoite) { return ABoite.NCheckBox().Frame(); }

// The texts are set in the order a caller sets them, the flag first (it is
// read when the message text is rebuilt).
struct CasHtml {
  const char* Nom;
  StringView TitreMessage, TexteMessage, TitreQuestion, TexteQuestion;
  bool DisplayHTML;
  StringView Source;
};

TEST(TFrameNCheckBox, TheViewersSourceIsBuiltFromTheFourTexts) {
  // Parts that are empty after trimming take no place, and a line break element stands only
  // between two present parts: four texts give four blocks and three separators, a lone title
  // gives none. The flag lets markup through in the message text only; titles and question text
  // stay escaped.
  const CasHtml cas[] = {
      {"message text escaped", u"", u"a < b & \"c\" > d", u"", u"", false,
       u"<div>a &lt; b &amp; &quot;c&quot; &gt; d</div>"},
      {"message text raw", u"", u"a <b>gras</b>", u"", u"", true, u"<div>a <b>gras</b></div>"},
      {"line breaks", u"", u"un\r\ndeux\nfin", u"", u"", false, u"<div>un<br />deux<br />fin</div>"},
      {"all four", u"Serveur <B>", u"Arrêté", u"Question", u"Relancer ?", false,
       u"<div style=\"font-weight: bold;\">Serveur &lt;B&gt;</div><br /><div>Arrêté</div><br />"
       u"<div style=\"font-weight: bold;\">Question</div><br /><div>Relancer ?</div>"},
      {"titles and question text escaped under the flag", u"<T>", u"<i>x</i>", u"<Q>", u"a<b", true,
       u"<div style=\"font-weight: bold;\">&lt;T&gt;</div><br /><div><i>x</i></div><br />"
       u"<div style=\"font-weight: bold;\">&lt;Q&gt;</div><br /><div>a&lt;b</div>"},
      {"empty texts skipped, blanks trimmed", u"  ", u"", u"\tTitre \r\n", u"", false,
       u"<div style=\"font-weight: bold;\">Titre</div>"},
      {"nothing", u"", u"", u"", u"", false, u""},
  };
  for (const CasHtml& c : cas) {
    SCOPED_TRACE(c.Nom);
    TComponent proprietaire(nullptr);
    auto& boite = Creer<TKBInformationNCheckBox>(proprietaire);
    INCheckBoxable& n = boite;
    n.SetDisplayHTML(c.DisplayHTML);
    n.SetTitreMessage(c.TitreMessage);
    n.SetTexteMessage(c.TexteMessage);
    n.SetTitreQuestion(c.TitreQuestion);
    n.SetTexteQuestion(c.TexteQuestion);
    TFrameNCheckBox& frame = Frame(boite);
    EXPECT_EQ(frame.ConstruireHtml(), c.Source);
    EXPECT_EQ(frame.HTMLViewer().Visible(), !c.Source.empty());
    if (!c.Source.empty()) EXPECT_EQ(frame.HTMLViewer().Document().HTMLString(), c.Source);
  }
}

TEST(TFrameNCheckBox, ALessThanSignIsTextWithoutTheFlagAndMarkupWithIt) {
  TComponent proprietaire(nullptr);
  for (const bool html : {false, true}) {
    auto& boite = Creer<TKBConfirmationNCheckBox>(proprietaire, TKBBDBoutons{KBBYes, KBBNo});
    boite.SetDisplayHTML(html);
    // Without the flag the same string is escaped and no input element results, so the lookup
    // answers false even though the text says checked.
    boite.SetTexteMessage(u"<input type=\"checkbox\" id=\"rappel\" checked> 3 < 4");
    // Parsed as HTML, the input exists and answers its state.
    EXPECT_EQ(boite.NCheckBox().GetHtmlNodeChecked(u"rappel"), html);
    EXPECT_FALSE(boite.NCheckBox().GetHtmlNodeChecked(u"autre"));
  }
}

TEST(TFrameNCheckBox, TheHtmlNodeStateIsTheFirstCheckableInputOfThatId) {
  TComponent proprietaire(nullptr);
  auto& boite = Creer<TKBInformationNCheckBox>(proprietaire);
  boite.SetDisplayHTML(true);
  // Three inputs share the id a. The text input cannot be checked and is passed over; the radio
  // comes next and is checked, so the answer is true and the unchecked box after it does not
  // count.
  boite.SetTexteMessage(
      u"<p><input type=\"text\" id=\"a\" value=\"x\"><input type=\"radio\" id=\"a\" checked>"
      u"<input type=\"checkbox\" id=\"a\"></p><div><input type=\"toggleswitch\" id=\"b\" checked></div>"
      u"<input type=\"checkbox\" id=\"c\">");
  EXPECT_TRUE(boite.NCheckBox().GetHtmlNodeChecked(u"a")) << "the text input is skipped, the radio answers";
  EXPECT_TRUE(boite.NCheckBox().GetHtmlNodeChecked(u"b"));
  EXPECT_FALSE(boite.NCheckBox().GetHtmlNodeChecked(u"c"));
}

TEST(TFrameNCheckBox, EmptyTextsHideTheViewerAndTheBottomCheckBoxLeavingThePanel) {
  TComponent proprietaire(nullptr);
  auto& boite = Creer<TKBSkinBoiteDeDialogueNCheckBox>(proprietaire, TKBBDBoutons{KBBOK}, u"Choix");
  TFrameNCheckBox& frame = Frame(boite);
  EXPECT_FALSE(frame.HTMLViewer().Visible());
  EXPECT_FALSE(frame.CheckBoxBas().Visible());
  EXPECT_FALSE(frame.PanelCheckBox().Visible()) << "until a control comes";
  // Position -1 appends. Adding the control brings the panel back, while the viewer and the bottom
  // check box stay hidden for want of text.
  boite.AjouterUneCheckBox(u"Copier les salles", 1, u"salles", -1, true, nullptr);
  EXPECT_TRUE(frame.PanelCheckBox().Visible());
  EXPECT_FALSE(frame.HTMLViewer().Visible());
  EXPECT_FALSE(frame.CheckBoxBas().Visible());
  boite.SetTexteCheckBoxBas(u"Ne plus poser la question");
  EXPECT_TRUE(frame.CheckBoxBas().Visible());
  EXPECT_EQ(frame.CheckBoxBas().Caption(), u"Ne plus poser la question");
  EXPECT_TRUE(frame.CheckBoxBas().WordWrap());
  EXPECT_EQ(frame.CheckBoxBas().Margins().Top(), 15);
  EXPECT_GT(frame.CheckBoxBas().Top(), frame.PanelCheckBox().Top()) << "below the panel";
  // Blanks count as no text once trimmed, so the check box leaves the layout again.
  boite.SetTexteCheckBoxBas(u"   ");
  EXPECT_FALSE(frame.CheckBoxBas().Visible());
  // The frame as built: 15 on the left, at most 450 high, the panel indented
  // by 15.
  EXPECT_EQ(frame.Padding().Left(), 15);
  EXPECT_EQ(frame.Constraints().MaxHeight(), 450);
  EXPECT_EQ(frame.PanelCheckBox().Margins().Left(), 15);
  EXPECT_EQ(frame.HTMLViewer().Margins().Left(), 0);
  EXPECT_EQ(frame.HTMLViewer().CursorEdit(), crHandPoint);
}

TEST(TFrameNCheckBox, ASameTextIsNotRebuiltButTheBoxIsResizedAnyway) {
  TComponent proprietaire(nullptr);
  auto& boite = Creer<TKBInformationNCheckBox>(proprietaire);
  int chargements = 0;
  // Counts the rebuilds from outside: loading a source raises this event, and a text found
  // unchanged must not raise it.
  Frame(boite).HTMLViewer().OnDocumentLoaded = [&](TComponent&) { ++chargements; };
  boite.SetTexteMessage(u"Sauvegarde terminée");
  EXPECT_EQ(chargements, 1);
  boite.SetTexteMessage(u"  Sauvegarde terminée \r\n");
  EXPECT_EQ(chargements, 1) << "the trimmed text did not change";
  EXPECT_EQ(boite.GetTexteMessage(), u"Sauvegarde terminée");
  // The box was re-sized with the minimum each time.
  EXPECT_GE(boite.TailleContenu().X, 450);
  EXPECT_GE(boite.TailleContenu().Y, 80);
  // The flag alone does not rebuild: the next text change does.
  boite.SetDisplayHTML(true);
  EXPECT_EQ(chargements, 1);
  // This text differs from the stored one, so the source is rebuilt, now with the flag in force:
  // the bold tag is kept as markup.
  boite.SetTexteMessage(u"<b>Sauvegarde</b>");
  EXPECT_EQ(Frame(boite).HTMLViewer().Document().HTMLString(), u"<div><b>Sauvegarde</b></div>");
}

TEST(TFrameNCheckBox, AddedControlsAreIndentedByLevelAndPlacedByPosition) {
  TComponent proprietaire(nullptr);
  auto& boite = Creer<TKBConfirmationNCheckBox>(proprietaire, TKBBDBoutons{KBBYes, KBBNo});
  boite.SetTexteMessage(u"Que faut-il copier ?");
  boite.AjouterUneCheckBox(u"Salles", 1, u"salles", -1, false, nullptr);
  // With an empty name the caption becomes the key, as the lookup below shows.
  boite.AjouterUnRadioButton(u"Professeurs", 2, u"", -1, false, nullptr);
  TFrameNCheckBox& frame = Frame(boite);
  auto* salles = dynamic_cast<TKBCheckBox*>(frame.ControleNomme(u"SALLES"));
  auto* profs = dynamic_cast<TKBRadioButton*>(frame.ControleNomme(u"Professeurs"));
  ASSERT_NE(salles, nullptr) << "names are looked up in any case";
  ASSERT_NE(profs, nullptr) << "keyed by its caption";
  // The indent is the level times 3: level 1 gives 3, level 2 gives 6.
  EXPECT_EQ(salles->Margins().Left(), 3);
  EXPECT_EQ(profs->Margins().Left(), 6) << "twice the default left margin";
  EXPECT_TRUE(salles->WordWrap());
  EXPECT_EQ(salles->Parent(), &frame.PanelCheckBox());
  // Position 0 of two: first; position 5: last.
  boite.AjouterUneCheckBox(u"Matières", 0, u"matieres", 0, false, nullptr);
  // Position 5 exceeds the three controls present and is taken as the end. The control before it
  // went in at 0, hence matieres, salles, Professeurs, classes.
  boite.AjouterUneCheckBox(u"Classes", 0, u"classes", 5, false, nullptr);
  std::vector<String> ordre;
  for (uint32_t i = 0; i < boite.GetNbCheckBox(); ++i) ordre.push_back(boite.GetNomIemeCheckBoxVisible(i));
  EXPECT_EQ(ordre, (std::vector<String>{u"matieres", u"salles", u"Professeurs", u"classes"}));
  // Valid indexes are 0 to 3 here; one past the last gives an empty name instead of failing.
  EXPECT_EQ(boite.GetNomIemeCheckBoxVisible(4), u"");
  // Stacked in that order, the panel as tall as they need.
  std::vector<TControl*> controles;
  for (const String& nom : ordre) controles.push_back(frame.ControleNomme(nom));
  for (size_t i = 1; i < controles.size(); ++i) EXPECT_GT(controles[i]->Top(), controles[i - 1]->Top()) << i;
  // The panel ends at the bottom margin of its last control, so no height is left unused and
  // nothing is cut off.
  EXPECT_EQ(frame.PanelCheckBox().Height(),
            controles.back()->Top() + controles.back()->Height() + controles.back()->Margins().Bottom());
  EXPECT_GT(frame.PanelCheckBox().Top(), frame.HTMLViewer().Top()) << "under the message";
  // A hidden control no longer counts.
  controles[1]->SetVisible(false);
  // Indexes run over the visible controls, so with salles hidden, Professeurs moves from 2 to 1.
  EXPECT_EQ(boite.GetNbCheckBox(), 3u);
  EXPECT_EQ(boite.GetNomIemeCheckBoxVisible(1), u"Professeurs");
}

TEST(TFrameNCheckBox, AChoiceButtonKeepsItsNaturalWidth) {
  TComponent proprietaire(nullptr);
  auto& boite = Creer<TKBSkinBoiteDeDialogueNCheckBox>(proprietaire, TKBBDBoutons{KBBCancel}, u"Choix");
  boite.AjouterUneCheckBox(u"Option", 1, u"option", -1, false, nullptr);
  boite.AjouterUnBouton(u"Tout sélectionner", u"", -1, nullptr);
  TFrameNCheckBox& frame = Frame(boite);
  auto* bouton = dynamic_cast<TButtonChoix*>(frame.ControleNomme(u"Tout sélectionner"));
  ASSERT_NE(bouton, nullptr);
  EXPECT_EQ(bouton->GroupeAlignementIndex(), 0);
  EXPECT_EQ(bouton->Margins().Left(), 0);
  // Less than half the panel's width shows that the button was not stretched across it.
  EXPECT_LT(bouton->Width(), frame.PanelCheckBox().Width() / 2);
  EXPECT_EQ(bouton->Left(), 0);
}

TEST(TFrameNCheckBox, ByNameOperationsFollowTheControlAndIgnoreUnknownNames) {
  TComponent proprietaire(nullptr);
  auto& boite = Creer<TKBInformationNCheckBox>(proprietaire);
  std::vector<std::string> clics;
  boite.AjouterUneCheckBox(u"Envoyer un rapport", 0, u"rapport", -1, true,
                           [&](TComponent&) { clics.push_back("rapport"); });
  EXPECT_TRUE(boite.GetCheckBoxChecked(u"Rapport"));
  EXPECT_TRUE(clics.empty()) << "the initial state raises no click";
  EXPECT_TRUE(boite.GetCheckBoxEnabled(u"rapport"));
  boite.SetCheckBoxEnabled(u"rapport", false);
  EXPECT_FALSE(boite.GetCheckBoxEnabled(u"rapport"));
  boite.SetCheckBoxEnabled(u"rapport", true);
  // The returned handler is only tested for being set; calling it would add to clics and spoil the
  // count below.
  EXPECT_TRUE(static_cast<bool>(boite.GetCheckBoxOnClick(u"rapport")));
  // Unknown: false, nothing changes, nothing raises.
  EXPECT_FALSE(boite.GetCheckBoxChecked(u"inconnu"));
  EXPECT_FALSE(boite.GetCheckBoxEnabled(u"inconnu"));
  EXPECT_FALSE(static_cast<bool>(boite.GetCheckBoxOnClick(u"inconnu")));
  boite.SetCheckBoxChecked(u"inconnu", true);
  boite.SetCheckBoxEnabled(u"inconnu", false);
  boite.SetCheckBoxOnClick(u"inconnu", nullptr);
  // Confirms that the calls for an unknown name did not fall on the existing control.
  EXPECT_TRUE(boite.GetCheckBoxChecked(u"rapport"));
  // The user's click through the mouse.
  boite.Show();
  // The layout has to be settled before the click point is worked out from the control's height.
  TraiterEvenements();
  TControl& rapport = *Frame(boite).ControleNomme(u"rapport");
  SimulerClic(rapport, TPoint{8, rapport.Height() / 2});
  EXPECT_EQ(clics, std::vector<std::string>{"rapport"});
  // The box started checked, so one click clears it.
  EXPECT_FALSE(boite.GetCheckBoxChecked(u"rapport"));
  // The bottom check box by the keyboard.
  boite.SetTexteCheckBoxBas(u"Ne plus afficher");
  TraiterEvenements();
  // The simulated key names no target, so the check box has to hold the focus first.
  Frame(boite).CheckBoxBas().SetFocus();
  SimulerTouche(VK_SPACE);
  EXPECT_TRUE(boite.GetCheckBoxBasChecked());
  boite.SetCheckBoxBasEnabled(false);
  EXPECT_FALSE(Frame(boite).CheckBoxBas().Enabled());
  boite.Hide();
}

TEST(TFrameNCheckBox, ATallMessageStopsTheFrameAt450) {
  TComponent proprietaire(nullptr);
  auto& boite = Creer<TKBInformationNCheckBox>(proprietaire);
  boite.AjouterUneCheckBox(u"Garder la trace", 0, u"trace", -1, false, nullptr);
  boite.SetTexteCheckBoxBas(u"Ne plus afficher");
  String texte;
  // Eighty lines are far more than 450 pixels can hold at a readable size, so the limit is
  // reached.
  for (int i = 0; i < 80; ++i) texte += u"Ligne de l'avertissement\n";
  boite.SetTexteMessage(texte);
  TFrameNCheckBox& frame = Frame(boite);
  TKBHTMLViewer& vue = frame.HTMLViewer();
  const auto avecMarges = [](const TControl& AControle) {
    return AControle.Height() + AControle.Margins().Top() + AControle.Margins().Bottom();
  };
  // The viewer is the part that gives way: it gets what is left of 450 after the panel and the
  // bottom check box, margins included, so those two keep their room under a long message.
  EXPECT_EQ(avecMarges(vue), 450 - avecMarges(frame.PanelCheckBox()) - avecMarges(frame.CheckBoxBas()));
  EXPECT_EQ(frame.Height(), 450);
  EXPECT_EQ(boite.TailleContenu().Y, 450);
  // The viewer's layout limits are reset once it loaded.
  String court = u"Court";
  boite.SetTexteMessage(court);
  // Going from the long text to a short one, the viewer must shrink; limits left from the first
  // layout would keep it tall.
  EXPECT_LT(vue.Height(), 100);
}

// --- Countdown ---

TEST(TKBCustomDelai, TheTimerIsMadeOnDemandAndFreedByZero) {
  TComponent proprietaire(nullptr);
  auto& boite = Creer<TKBInformationNCheckBoxAvecDelai>(proprietaire);
  IDelai& delai = boite;
  EXPECT_EQ(delai.GetDelai(), 0);
  delai.SetDelai(10000);
  EXPECT_EQ(delai.GetDelai(), 10000);
  // Zero stands for no countdown, both before the first setting and after this one.
  delai.SetDelai(0);
  EXPECT_EQ(delai.GetDelai(), 0);
  EXPECT_EQ(boite.Boutons(), TKBBDBoutons{KBBFermer});
  // The general dialog's variant creates its countdown at the end of its
  // construction, through its own InitialiserGenre.
  auto& generale = Creer<TKBSkinBoiteDeDialogueNCheckBoxAvecDelai>(proprietaire, TKBBDBoutons{KBBOK}, u"Choix");
  static_cast<IDelai&>(generale).SetDelai(500);
  EXPECT_EQ(static_cast<IDelai&>(generale).GetDelai(), 500);
}

TEST(TKBCustomDelai, AConfirmationLeftAloneAnswersZeroOnceTheDelayIsOver) {
  TComponent proprietaire(nullptr);
  AvancerTemps(0);
  auto& boite = Creer<TKBConfirmationNCheckBoxAvecDelai>(proprietaire, TKBBDBoutons{KBBYes, KBBNo});
  boite.SetTexteMessage(u"Se reconnecter au contrôleur ?");
  static_cast<IDelai&>(boite).SetDelai(10000);
  bool ouverteA9999 = false;
  // Posted before the modal show and run by its message loop, since Afficher(true) returns only
  // after the box has closed. Time goes to 9999, one unit short of 10000, where the box must still
  // be open; the last unit reaches the delay and closes it.
  BoucleEssais().Poster([&] {
    AvancerTemps(9999);
    // Kept in a variable because the box is already closed when the checks run.
    ouverteA9999 = boite.Visible();
    AvancerTemps(1);
  });
  boite.Afficher(true);
  EXPECT_TRUE(ouverteA9999);
  EXPECT_FALSE(boite.Visible());
  EXPECT_EQ(ModalResultDuBouton(boite.BoutonClique()), 0) << "no button was clicked, not Yes";
}

TEST(TKBCustomDelai, AButtonClickedBeforeTheDelayAnswersAndTheTimerGoesWithTheBox) {
  TComponent proprietaire(nullptr);
  AvancerTemps(0);
  auto* boite = &Creer<TKBConfirmationNCheckBoxAvecDelai>(proprietaire, TKBBDBoutons{KBBYes, KBBNo});
  static_cast<IDelai*>(boite)->SetDelai(10000);
  BoucleEssais().Poster([&] {
    // Time stops at 5000 of 10000, so the answer can only come from the click and not from the
    // countdown.
    AvancerTemps(5000);
    TraiterEvenements();
    ClicBoutonBoite(*boite, KBBNo);
  });
  boite->Afficher(true);
  // 7 is the modal result of No, as in the Windows dialog values; a delay that ran out would give
  // 0.
  EXPECT_EQ(ModalResultDuBouton(boite->BoutonClique()), 7);
  // Half of the delay is still to run when the box is freed. The next step takes the clock past
  // the deadline, where a timer that outlived the box would call into released memory.
  Liberer(boite);
  AvancerTemps(10000);  // nothing left to fire
}

// --- Reference image ---

void DessinerCasMessage() {
  // Declared first and destroyed last, so the test's application information is in place for as
  // long as the box lives.
  const test::TInformationApplicationDeclareeEssai information(Creer<test::TInformationApplicationEssai>(true));
  TComponent proprietaire(nullptr);
  auto& boite = Creer<TKBInformationNCheckBox>(proprietaire);
  boite.SetDisplayHTML(true);
  boite.SetTitreMessage(u"Copie des données");
  boite.SetTexteMessage(u"La copie vers <b>Serveur B</b> est terminée.<br />Choisissez ce qui est <i>gardé</i> :");
  boite.AjouterUneCheckBox(u"Les salles", 1, u"salles", -1, true, nullptr);
  boite.AjouterUneCheckBox(u"Les équipements des salles", 2, u"equipements", -1, false, nullptr);
  boite.AjouterUnBouton(u"Tout cocher", u"tout", -1, nullptr);
  boite.SetTexteCheckBoxBas(u"Ne plus afficher ce message");
  boite.SetPosition(poDesigned);
  boite.Show();
  // Activation is awaited, not only exposure: the focus given below needs an active window, and on
  // a real X server both arrive asynchronously.
  if (SessionXvfb::EstSousXvfb())
    ASSERT_TRUE(AttendreFenetreActive(boite)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  TraiterEvenements();
  // The focus ring of the default button would follow the activation.
  boite.PanelBoutons()->SetFocus();
  TraiterEvenements();
  if (SessionXvfb::EstSousXvfb())
    ASSERT_TRUE(AttendreFocus(*boite.PanelBoutons())) << "le focus n'a pas été donné en 10 s";
  // The capture is taken while the box is shown, and the comparison waits until it is hidden, so a
  // mismatch leaves no window open.
  const std::unique_ptr<TBitmap> image = CaptureControle(boite);
  boite.Hide();
  EXPECT_TRUE(ComparerAvecReference(*image, "message-cases"));
}

TEST(KBMessagesNCheckBoxReference, AnInformationWithEveryPart) { DessinerCasMessage(); }
TEST(KBMessagesNCheckBoxReferenceSousXvfb, AnInformationWithEveryPart) { DessinerCasMessage(); }

TEST(KBMessagesNCheckBoxReference, TheSamePictureUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("KBMessagesNCheckBoxReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // The output is checked as well as the code, because a filter that matches nothing can also exit
  // with 0. The count must follow the number of tests in the SousXvfb suite.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
