// The login prompt used modally and the creation of the first super-administrator, driven by
// typing and clicks: what comes back on OK and on cancel, the fields focused, the messages of an
// empty field, and the password that may equal neither the names nor the login.
#include <gtest/gtest.h>

#include "foundation/properties/tests/InformationApplicationEssai.h"
#include "screens/communs/DlgVerificationMDP.h"
#include "screens/communs/FicheCreationNouvelUtilisateur.h"
#include "screens/communs/ViewerContraintesMotDePasse.h"
#include "screens/tests/EcransEssai.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {
namespace {

// Opens the two login windows through the functions that show them, and compares what comes back
// with what was typed. Each call blocks until its window closes, so the typing is given to
// QuandModale first. The action casts the form to its own class to reach the fields, and a
// different window would make that cast throw. FInformation is used by the creation of the
// super-administrator alone and is built anew for each test, as googletest makes one fixture
// object per test.
class DialoguesLogin : public test::EcransEssai {
protected:
  Ref<IInformationApplication> FInformation{
      Creer<test::TInformationApplicationEssai>(true, TypeVersion{2026, 1, 0, 7}, PKB_VARDEX, GAI_Client).get()};
};

TEST_F(DialoguesLogin, TheModalPromptFocusesTheFirstEmptyFieldAndGivesBackWhatWasTyped) {
  struct Cas {
    const char16_t* Propose;
    const char16_t* ATaper;
    const char16_t* Login;
  };
  // With no login proposed the user starts in the login field; with "Marie" proposed the focus is
  // already on the password and no login is typed.
  for (const Cas& c : {Cas{u"", u"Jean.Dupont", u"Jean.Dupont"}, Cas{u"Marie", u"", u"Marie"}}) {
    test::QuandModale([&](TCustomForm& AFiche) {
      auto& fiche = dynamic_cast<TDlgVerificationMDP&>(AFiche);
      EXPECT_EQ(fiche.Caption(), u"Identification");
      // An empty string starts with its terminating zero, so the test on the first character tells
      // whether a login was proposed.
      EXPECT_EQ(fiche.ActiveControl(), *c.Propose ? static_cast<TWinControl*>(fiche.EditMotDePasse)
                                                  : static_cast<TWinControl*>(fiche.PUserName));
      if (*c.ATaper) {
        SimulerCaracteres(c.ATaper);
        // Enter in the login field goes to the password.
        SimulerTouche(VK_RETURN);
        TraiterEvenements();
        EXPECT_EQ(fiche.ActiveControl(), fiche.EditMotDePasse);
      }
      // The leading blank is there to show that the password comes back untouched.
      SimulerCaracteres(u" Secret!42");
      // Enter in the password field validates the window, where in the login field it only moved
      // the focus.
      SimulerTouche(VK_RETURN);
    });
    String login, motDePasse;
    ASSERT_TRUE(DemanderLoginEtMotDePasse(u"", u"", c.Propose, login, motDePasse));
    EXPECT_EQ(login, c.Login);
    EXPECT_EQ(motDePasse, u" Secret!42") << "as typed, not trimmed";
  }
  EXPECT_TRUE(TextesMessages().empty());
}

// Three clicks on OK are refused, for an empty login, a blank one and an empty password. Each
// refusal leaves one message and puts the focus on the field to fill.
TEST_F(DialoguesLogin, AnEmptyFieldIsSaidAndKeepsTheFocusACancelGivesNothing) {
  test::QuandModale([&](TCustomForm& AFiche) {
    auto& fiche = dynamic_cast<TDlgVerificationMDP&>(AFiche);
    // The title given by the caller is shown; with an empty title the window says
    // "Identification", as in the test before.
    EXPECT_EQ(fiche.Caption(), u"Serveur du lycée");
    EXPECT_TRUE(fiche.LabelExplication->Visible());
    SimulerClic(*fiche.BtnOK, TPoint{10, 10});
    TraiterEvenements();
    EXPECT_EQ(fiche.ActiveControl(), fiche.PUserName);
    // Two blanks count as an empty login and bring the same message again.
    SimulerCaracteres(u"  ");
    SimulerClic(*fiche.BtnOK, TPoint{10, 10});
    TraiterEvenements();
    EXPECT_EQ(fiche.ActiveControl(), fiche.PUserName);
    // Replaces the blanks, where typing would have added to them.
    fiche.PUserName->SetText(u"Jean");
    SimulerClic(*fiche.BtnOK, TPoint{10, 10});
    TraiterEvenements();
    EXPECT_EQ(fiche.ActiveControl(), fiche.EditMotDePasse);
    EXPECT_EQ(fiche.ModalResult(), mrNone);
    // Both fields are filled when Escape is pressed, so the empty results below come from the
    // cancel and not from missing input.
    SimulerCaracteres(u"x");
    SimulerTouche(VK_ESCAPE);
  });
  // The variables start with a text so that a cancel which left them alone would be noticed: it
  // must empty them.
  String login = u"avant", motDePasse = u"avant";
  EXPECT_FALSE(DemanderLoginEtMotDePasse(u"Serveur du lycée", u"Identifiez-vous", u"", login, motDePasse));
  EXPECT_EQ(login, u"");
  EXPECT_EQ(motDePasse, u"");
  EXPECT_EQ(TextesMessages(), (std::vector<String>{u"La saisie de votre idenfiant est obligatoire",
                                                   u"La saisie de votre idenfiant est obligatoire",
                                                   u"La saisie du mot de passe est obligatoire"}));
}

TEST_F(DialoguesLogin, TheFirstSuperAdministratorNeedsEveryFieldAndAPasswordUnlikeTheNamesAndLogin) {
  const TypeOptionsGenerationMotDePasse options{OGMDP_AvecAuMoinsUneLettre};
  String nom, prenom;
  TypeLoginOffusque login = TypeLoginOffusque::Create(u"");
  TypeMotDePasseOffusque motDePasse = TypeMotDePasseOffusque::Create(u"");
  test::QuandModale([&](TCustomForm& AFiche) {
    auto& fiche = dynamic_cast<TFicheCreationNouvelUtilisateur&>(AFiche);
    EXPECT_EQ(fiche.Caption(), u"Création du premier superadministrateur");
    // The 8 in the label is the minimum length passed to the call below.
    EXPECT_EQ(fiche.LblMotDePasse->Caption(), u"Saisie du mot de passe (au moins 8 caractères ) :");
    EXPECT_EQ(fiche.ActiveControl(), fiche.EditNom);
    // The focus comes first because simulated characters go to the focused control; the events are
    // then run so that the window has reacted before the next field.
    const auto taper = [&](TWinControl& AChamp, StringView ATexte) {
      AChamp.SetFocus();
      SimulerCaracteres(ATexte);
      TraiterEvenements();
    };
    taper(*fiche.EditNom, u"Dupont");
    taper(*fiche.EditPrenom, u"Jean");
    // The other fields end up filled, with two equal passwords of 11 characters unlike this login,
    // so the login alone keeps the button disabled.
    taper(*fiche.EditLogin, u"j");
    taper(*fiche.EditMotDePasse, u"jdupont2026");
    taper(*fiche.EditMotDePasseConf, u"jdupont2026");
    EXPECT_FALSE(fiche.BtnOK->Enabled()) << "a login of one character";
    fiche.EditLogin->SetText(u"jdupont2026");
    // No events are run in between: the button has to follow the change of text at once.
    EXPECT_TRUE(fiche.BtnOK->Enabled());
    // The password equals the login: refused, the line crossed.
    fiche.EditMotDePasse->SetText(u"jdupont2026");
    fiche.EditMotDePasseConf->SetText(u"jdupont2026");
    SimulerClic(*fiche.BtnOK, TPoint{10, 10});
    TraiterEvenements();
    EXPECT_EQ(fiche.ModalResult(), mrNone);
    // Cross and text are searched as one piece, since the markup also holds the lines of the other
    // rules.
    EXPECT_NE(fiche.Viewer()->Html().find(u"CocheCroixRouge\"/></td><td>être différent du nom et de l'identifiant"),
              String::npos);
    // Equal once trimmed only: the button is there, a click keeps the window without a word.
    fiche.EditMotDePasse->SetText(u"Ailleurs2026 ");
    fiche.EditMotDePasseConf->SetText(u"Ailleurs2026");
    // The entries differ by one blank, 13 characters against 12, and the button stays enabled all
    // the same; the refusal comes with the click.
    EXPECT_TRUE(fiche.BtnOK->Enabled());
    SimulerClic(*fiche.BtnOK, TPoint{10, 10});
    TraiterEvenements();
    EXPECT_EQ(fiche.ModalResult(), mrNone);
    // The confirmation already holds this text, so correcting the first field is enough.
    fiche.EditMotDePasse->SetText(u"Ailleurs2026");
    SimulerClic(*fiche.BtnOK, TPoint{10, 10});
  });
  ASSERT_TRUE(SaisirPremierSuperAdministrateur(u"", u"", options, 8, FInformation, nom, prenom, login, motDePasse));
  EXPECT_EQ(nom, u"Dupont");
  EXPECT_EQ(prenom, u"Jean");
  EXPECT_EQ(login.ValeurEnClair(), u"jdupont2026");
  EXPECT_EQ(motDePasse.ValeurEnClair(), u"Ailleurs2026");
  // The refusals above showed in the window itself or not at all, never as a message.
  EXPECT_TRUE(TextesMessages().empty());

  // Cancelled, the values stay as they were.
  test::QuandModale([](TCustomForm&) { SimulerTouche(VK_ESCAPE); });
  EXPECT_FALSE(SaisirPremierSuperAdministrateur(u"Titre", u"Explication", options, 8, FInformation, nom, prenom, login,
                                                motDePasse));
  // The values come from the first call, so a cancel that emptied them would show here. This
  // differs from DemanderLoginEtMotDePasse, which clears its results on cancel.
  EXPECT_EQ(login.ValeurEnClair(), u"jdupont2026");
}

}  // namespace
}  // namespace orv
