// The password rules beside the password entries: the lines the policy gives and their marks after
// a check, the box that shows the failed rules of a password typed in a list cell, and the small
// password entry window driven by typing.
#include <gtest/gtest.h>

#include "foundation/properties/tests/InformationApplicationEssai.h"
#include "screens/communs/SaisirMotDePasse.h"
#include "screens/communs/ViewerContraintesMotDePasse.h"
#include "screens/tests/EcransEssai.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/messages/KBBoiteDeDialogue.h"

namespace orv {
namespace {

// Checks the password rules in two stages: VerifContrainte judges a password and fills manquants,
// tropCourt and chaines, then ConstruireLignes turns those results into lines that HtmlContraintes
// writes as markup. The check has to run first, since the lines are built from what it found. The
// first two tests work on plain values. The others open real modal windows, so their typing and
// clicks are handed to QuandModale before the call that blocks until the window closes.
const TypeOptionsGenerationMotDePasse kLettreChiffreMajMin{OGMDP_AvecAuMoinsUneLettre, OGMDP_AvecAuMoinsUnChiffre,
                                                           OGMDP_AvecMelangeMinusculeMajuscule};

// The line of a rule without mark, and with its tick or cross.
String SansMarque(StringView ATexte) {
  // The first cell is empty but stays, 22 pixels wide, so a row has two cells with or without a
  // mark.
  return u"<tr><td style=\"width: 22px;\"></td><td>" + String(ATexte) + u"</td></tr>";
}
String AvecMarque(StringView ATexte, bool ASatisfaite) {
  // The first literal is wrapped in a String because the image name after it is a plain character
  // pointer, and two pointers cannot be added.
  return String(
             u"<tr><td style=\"vertical-align: top;\"><img style=\"margin-left: 3px; margin-right: 3px;\" "
             u"resourceid=\"") +
         (ASatisfaite ? u"CocheVerte" : u"CocheCroixRouge") + u"\"/></td><td>" + String(ATexte) + u"</td></tr>";
}
// The table is left open here, so each expected text has to end with its own closing tag.
constexpr StringView kTitre = u"<div>Le mot de passe doit :</div><table>";

// The expected order is length, digit, letter, mixture, names. It does not follow the order of the
// options in kLettreChiffreMajMin, which names the letter before the digit.
TEST(ContraintesMotDePasse, TheLinesOfAPolicyInTheirOrderWithAndWithoutMarks) {
  const std::vector<String> interdites{u"Dupont", u"jdupont"};
  TLignesAAfficher lignes;
  bool tropCourt = false, repetitions = false, chaines = false;
  TypesPwdChar manquants;
  // Twelve letters against a minimum of 12 are long enough, so the minimum itself is accepted. The
  // refusal comes from the missing digit and the missing capital.
  EXPECT_FALSE(TUtilitaireMotDePasse::VerifContrainte(12, kLettreChiffreMajMin, u"abcdefghijkl", interdites, false,
                                                      false, manquants, tropCourt, repetitions, chaines));
  // The true says that there are forbidden strings, which adds the line about the name. The two
  // false values leave out the rule about reusing the same password.
  lignes = TUtilitaireMotDePasseFrame::ConstruireLignes(12, kLettreChiffreMajMin, true, false, false, manquants,
                                                        tropCourt, chaines);
  EXPECT_EQ(HtmlContraintes(12, lignes, false),
            String(kTitre) + SansMarque(u"contenir au moins 12 caractères") +
                SansMarque(u"contenir au moins un caractère numérique") + SansMarque(u"contenir au moins une lettre") +
                SansMarque(u"mélanger des minuscules et des majuscules") +
                SansMarque(u"être différent du nom et de l'identifiant") + u"</table>");
  // Same lines as above; only the last argument changes, and each row now takes its tick or cross
  // from the check already made.
  EXPECT_EQ(HtmlContraintes(12, lignes, true), String(kTitre) + AvecMarque(u"contenir au moins 12 caractères", true) +
                                                   AvecMarque(u"contenir au moins un caractère numérique", false) +
                                                   AvecMarque(u"contenir au moins une lettre", true) +
                                                   AvecMarque(u"mélanger des minuscules et des majuscules", false) +
                                                   AvecMarque(u"être différent du nom et de l'identifiant", true) +
                                                   u"</table>");
}

TEST(ContraintesMotDePasse, EachLineIsPresentAndSatisfiedAsThePolicyAndThePasswordSay) {
  struct Cas {
    int32_t Taille;
    TypeOptionsGenerationMotDePasse Options;
    const char16_t* MotDePasse;
    std::vector<String> Interdites;
    // The first flag says whether the rule exists, the second whether this password breaks it.
    // Without the first there is no NouveauMDP line at all.
    bool InterdireIdentique, Identique;
    // Each entry pairs a rule with whether it is met, in the order of display; a rule the policy
    // lacks must be absent, not merely ticked.
    TLignesAAfficher Attendu;
    bool Valide;
  };
  const TypeOptionsGenerationMotDePasse special{OGMDP_AvecAuMoinsUnCaractereSpecial};
  // The second case has 11 capitals and a digit: 12 characters, a digit and a letter, but no small
  // letter, so MajMin alone fails and the whole is refused. The last has 3 characters for a
  // minimum of 4 and fails on length although it differs from the old password.
  const Cas cas[] = {
      // No rule: the title and an empty table, every password passes.
      {0, {}, u"", {}, false, false, {}, true},
      {12,
       kLettreChiffreMajMin,
       u"ABCDEFGHIJK1",
       {},
       false,
       false,
       {{TLigneAAfficher::Taille, true},
        {TLigneAAfficher::Chiffre, true},
        {TLigneAAfficher::Lettre, true},
        {TLigneAAfficher::MajMin, false}},
       false},
      {4,
       special,
       u"ab!d",
       {u"jean"},
       false,
       false,
       {{TLigneAAfficher::Taille, true}, {TLigneAAfficher::Special, true}, {TLigneAAfficher::Login, true}},
       true},
      // The forbidden strings ignore case.
      {4,
       {},
       u"JEAN",
       {u"jean"},
       false,
       false,
       {{TLigneAAfficher::Taille, true}, {TLigneAAfficher::Login, false}},
       false},
      {4, {}, u"abcd", {}, true, true, {{TLigneAAfficher::Taille, true}, {TLigneAAfficher::NouveauMDP, false}}, false},
      {4, {}, u"abc", {}, true, false, {{TLigneAAfficher::Taille, false}, {TLigneAAfficher::NouveauMDP, true}}, false},
  };
  for (const Cas& c : cas) {
    // Declared inside the loop so that a case starts with empty results and cannot inherit the
    // missing kinds of the one before.
    TypesPwdChar manquants;
    bool tropCourt = false, repetitions = false, chaines = false;
    EXPECT_EQ(
        TUtilitaireMotDePasse::VerifContrainte(c.Taille, c.Options, c.MotDePasse, c.Interdites, c.InterdireIdentique,
                                               c.Identique, manquants, tropCourt, repetitions, chaines),
        c.Valide)
        << UTF8Encode(c.MotDePasse);
    // The line about the names depends on the list having entries, not on the password: an empty
    // list gives no Login line.
    EXPECT_EQ(
        TUtilitaireMotDePasseFrame::ConstruireLignes(c.Taille, c.Options, !c.Interdites.empty(), c.InterdireIdentique,
                                                     c.Identique, manquants, tropCourt, chaines),
        c.Attendu)
        << UTF8Encode(c.MotDePasse);
  }
  EXPECT_EQ(HtmlContraintes(0, {}, true), String(kTitre) + u"</table>");
  // The special characters' line keeps its line break.
  EXPECT_EQ(TexteLigneContrainte(TLigneAAfficher::Special, 0),
            u"contenir au moins un caractère spécial \r\n(ni lettre, ni chiffre)");
}

// Searches depth first: the object itself, then the components it owns, then the controls placed
// in it. Both walks are needed because owner and parent are separate links, and a control can sit
// in a window that does not own it. Gives the first viewer found, or nullptr.
TViewerContraintesMDP* ViewerDans(TComponent& AComposant) {
  if (auto* viewer = dynamic_cast<TViewerContraintesMDP*>(&AComposant)) return viewer;
  for (int i = 0; i < AComposant.ComponentCount(); ++i)
    if (TViewerContraintesMDP* viewer = ViewerDans(*AComposant.Components(i))) return viewer;
  if (auto* controle = dynamic_cast<TWinControl*>(&AComposant))
    for (int i = 0; i < controle->ControlCount(); ++i)
      if (TViewerContraintesMDP* viewer = ViewerDans(*controle->Controls(i))) return viewer;
  return nullptr;
}

// Adds nothing to the shared fixture but a name of its own, because googletest refuses TEST and
// TEST_F under one suite name and ContraintesMotDePasse is already used by plain tests.
class ContraintesMotDePasseEcran : public test::EcransEssai {};

TEST_F(ContraintesMotDePasseEcran, ACellPasswordAgainstThePolicyShowsTheCrossedLinesAndTheMaskChangesNothing) {
  String titre, html;
  // The action runs inside the window's loop and writes to the two strings, which are compared
  // once the call below has returned.
  test::QuandModale([&](TCustomForm& AFiche) {
    titre = AFiche.Caption();
    // The markup is copied while the window is still up. If no viewer is found, html stays empty
    // and the comparison below fails.
    if (TViewerContraintesMDP* viewer = ViewerDans(AFiche)) html = viewer->Html();
    AFiche.SetModalResult(mrOk);
  });
  // The window is closed with mrOk and the answer is still false: the password decides, not the
  // button.
  EXPECT_FALSE(TUtilitaireMotDePasseFrame::VerifContraintesMessageKB(12, {}, u"abc", {}, false, false));
  EXPECT_EQ(titre, u"Modification impossible");
  EXPECT_EQ(html, String(kTitre) + AvecMarque(u"contenir au moins 12 caractères", false) + u"</table>");

  // The mask of an existing password, and a good password: no window.
  EXPECT_FALSE(TUtilitaireMotDePasseFrame::VerifContraintesMessageKB(
      12, {}, TUtilitaireMotDePasseFrame::kMasqueMotDePasse, {}, false, false));
  EXPECT_TRUE(TUtilitaireMotDePasseFrame::VerifContraintesMessageKB(12, {}, u"abcdefghijkl", {}, false, false));
  EXPECT_EQ(test::FicheModale(), nullptr);
  // The window of the first call does not pass through the simple message handler, so the recorder
  // has nothing.
  EXPECT_TRUE(TextesMessages().empty());
}

// The button follows the text as typed, while the click trims it and judges it again; the two can
// disagree, as the six characters of "Abc12 " show against a minimum of 6.
TEST_F(ContraintesMotDePasseEcran, ThePasswordIsCheckedAsTypedAndTrimmedOnValidation) {
  Ref<IInformationApplication> information(
      Creer<test::TInformationApplicationEssai>(true, TypeVersion{2026, 1, 0, 7}, PKB_VARDEX, GAI_Client).get());
  // Without an owner the window belongs to this scope, so its result and password can still be
  // read after ShowModal returns.
  TFicheSaisirMotDePasse fiche(nullptr);
  fiche.Initialiser(kLettreChiffreMajMin, 6, 32, {u"Dupont"}, information);
  EXPECT_EQ(fiche.EditTexte->MaxLength(), 32);
  // Before anything is typed the rules are listed without marks, so an empty field shows no cross.
  EXPECT_EQ(fiche.Viewer()->Html(), String(kTitre) + SansMarque(u"contenir au moins 6 caractères") +
                                        SansMarque(u"contenir au moins un caractère numérique") +
                                        SansMarque(u"contenir au moins une lettre") +
                                        SansMarque(u"mélanger des minuscules et des majuscules") +
                                        SansMarque(u"être différent du nom et de l'identifiant") + u"</table>");
  EXPECT_NE(fiche.EditTexte->CaractereMasque(), 0) << "the password typed is masked";
  String motDePasse;
  test::QuandModale([&](TCustomForm&) {
    EXPECT_FALSE(fiche.BtnValider->Enabled()) << "nothing typed";
    // Six characters are enough for the length, but there is no digit and no capital, and the text
    // equals "Dupont" once case is ignored.
    SimulerCaracteres(u"dupont");
    TraiterEvenements();
    EXPECT_FALSE(fiche.BtnValider->Enabled());
    EXPECT_NE(fiche.Viewer()->Html().find(AvecMarque(u"être différent du nom et de l'identifiant", false)),
              String::npos);
    fiche.EditTexte->SetText(u"");
    // Five characters and a blank: six as typed, five once trimmed.
    SimulerCaracteres(u"Abc12 ");
    TraiterEvenements();
    EXPECT_TRUE(fiche.BtnValider->Enabled());
    SimulerClic(*fiche.BtnValider, TPoint{10, 10});
    TraiterEvenements();
    EXPECT_EQ(fiche.ModalResult(), mrNone) << "trimmed, it is too short: the window stays";
    EXPECT_EQ(fiche.EditTexte->Text(), u"Abc12");
    // The click was on the button, so the focus goes back to the field and End puts the caret
    // after "Abc12"; the 3 then makes "Abc123", six characters without any blank.
    fiche.EditTexte->SetFocus();
    SimulerTouche(VK_END);
    SimulerCaracteres(u"3");
    TraiterEvenements();
    // No events are run here because QuandModale does so after the action. A window still
    // undecided then is closed with mrAbort, which the assertion on ShowModal would catch.
    SimulerClic(*fiche.BtnValider, TPoint{10, 10});
  });
  ASSERT_EQ(fiche.ShowModal(), mrOk);
  EXPECT_EQ(fiche.GetMotDePasse(), u"Abc123");
  EXPECT_TRUE(TextesMessages().empty());
}

}  // namespace
}  // namespace orv
