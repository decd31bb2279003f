// The change of the connected administrator's own password and the password policy window, over a
// users base with a session whose services are the fake network controller's, run as a process of
// its own: the window's look, the current password's states and attempts (kept over the session),
// the new password sent; the policy's length, criteria and lifetime sent at once, the server's
// bit kept, editable from the rights of the base's session.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "lists/essais/BasePlanningsEssai.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "screens/communs/EcrMotDePasse.h"
#include "screens/communs/ViewerContraintesMotDePasse.h"
#include "screens/parametres/FrameParametreMotDePasse.h"
#include "screens/tests/BaseUtilisateursEcransEssai.h"
#include "screens/tests/EcransEssai.h"
#include "screens/tests/FauxControleurEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/TournerBoucle.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/inputs/KBSpinEdit.h"
#include "users/connexion/DroitsUTI.h"
#include "users/login/SecretAuthentification.h"
#include "users/schema/TableUTI_PolitiqueSecurite.h"

namespace orv {
namespace {

constexpr StringView kMotDePasseActuelEssai = u"Ancien-Secret-42";

// Paul Martin (administrator of base) connected, his password chosen; the administrative users'
// policy: 14 characters, letters, digits and mixed case, the server's own bit 16, 93 days.
class MotDePasseAdministrateur : public test::EcransEssai {
protected:
  MotDePasseAdministrateur() {
    TypeUtilisateur martin;
    B.Utilisateurs()->LireUtilisateur(B.Admin, martin);
    martin.SecretAuthentification.AffecterMotDePassePersonnalise(
        TypeMotDePasseOffusque::Create(kMotDePasseActuelEssai));
    B.Utilisateurs()->ModifierArticle(B.Admin, &martin);
    TypePolitiqueSecurite politique;
    politique.Ident = 70;
    politique.GenreIndividuAuthentifiable = GIAU_Administratif;
    politique.TailleMinMotDePasse = 14;
    for (const auto option : {OGMDP_AvecAuMoinsUneLettre, OGMDP_AvecAuMoinsUnChiffre,
                              OGMDP_AvecMelangeMinusculeMajuscule, OGMDP_AvecControleIdentifiantDifferent})
      politique.OptionsGenerationMotDePasse.Inclure(option);
    politique.DureeMaximumMotDePasse = 93;
    politique.PolitiqueChangementMotDePassePerime = PCMPP_ForcerChangement;
    B.Base->GetTable<TXiPolitiqueSecurite>()->AjouterArticle(&politique);
    B.Connecter(B.Admin);
    Controleur = std::make_unique<test::TFauxControleurEssai>(
        FDossier.Chemin(), u"\\\\.\\pipe\\Kerbel\\Essai\\MdpAdmin", *B.Base,
        std::vector<std::string>{"--utilisateurs", "1", "--politique", "1"});
    // As in the console, the connected user's rights live in the session of the server's users base
    // only, never in the application's dictionary.
    B.Base->GetExtensionsSession()->AjouterExtension(
        IDroitGestionSecuriteUTI::IID,
        Ref<IInterface>(Creer<test::TDroitsSecuriteUTIEssai>(0, true)->CommeIInterface()));
  }
  ~MotDePasseAdministrateur() override { Controleur.reset(); }

  std::vector<std::string> Messages() const {
    std::vector<std::string> textes;
    for (const auto& appel : FMessages->Appels()) textes.push_back(UTF8Encode(appel.Titre + u"|" + appel.Texte));
    return textes;
  }
  static void Taper(TWinControl& AChamp, StringView ATexte) {
    AChamp.SetFocus();
    SimulerCaracteres(ATexte);
    TraiterEvenements();
  }

  test::DossierTemporaire FDossier;
  test::TBasePlanningsEssai B;
  std::unique_ptr<test::TFauxControleurEssai> Controleur;
};

TEST_F(MotDePasseAdministrateur, TheWindowShowsTheLoginAndTheRulesThenSendsTheNewPassword) {
  ASSERT_TRUE(Controleur->Pret());
  bool capture = false;
  uint8_t etatAvecConfirmation = 0;
  bool nouveauxVidesApresEffacement = false;
  test::QuandModale([&](TCustomForm& AFiche) {
    auto& fiche = dynamic_cast<TEcranMotDePasse&>(AFiche);
    TraiterEvenements();
    capture = ComparerAvecReference(*CaptureControle(fiche), "ecran-mot-de-passe");
    EXPECT_EQ(fiche.PUserName->Text(), u"paul.martin");
    EXPECT_FALSE(fiche.PNewPassword->Enabled());
    Taper(*fiche.POldPassword, kMotDePasseActuelEssai);
    EXPECT_EQ(fiche.EtatEdition(), 3);  // both new fields empty, hence equal
    Taper(*fiche.PNewPassword, u"Nouveau");
    // One character less of the right current password empties and disables both new fields.
    fiche.POldPassword->SetFocus();
    SimulerTouche(VK_BACK);
    TraiterEvenements();
    nouveauxVidesApresEffacement =
        fiche.PNewPassword->Text().empty() && !fiche.PNewPassword->Enabled() && !fiche.PConfirmation->Enabled();
    fiche.POldPassword->SetText(kMotDePasseActuelEssai);
    Taper(*fiche.PNewPassword, u" Court1 ");
    Taper(*fiche.PConfirmation, u" Court1 ");
    etatAvecConfirmation = fiche.EtatEdition();
    // Too short: the crosses, and the window stays.
    fiche.BValiderClick();
    EXPECT_EQ(fiche.ModalResult(), mrNone);
    fiche.PNewPassword->SetText(u"  Nouveau-Secret-2026  ");
    fiche.PConfirmation->SetText(u"  Nouveau-Secret-2026  ");
    fiche.BValiderClick();
  });
  EditerMotDePasseAdministrateur(Ref<IGestionBaseUtilisateurs>(B.Gestion.get()));
  EXPECT_TRUE(capture);
  EXPECT_TRUE(nouveauxVidesApresEffacement);
  EXPECT_EQ(etatAvecConfirmation, 3);
  // Sent trimmed (its length only travels in the peer's line), by the connected user's number.
  EXPECT_THAT(Controleur->Appels("uti"),
              testing::ElementsAre("AffecterMotDePassePersonnalise " + std::to_string(B.Admin) + " 19 0"));
}

TEST_F(MotDePasseAdministrateur, ThreeWrongAttemptsCloseTheWindowForTheWholeSession) {
  ASSERT_TRUE(Controleur->Pret());
  TModalResult resultat = mrNone;
  test::QuandModale([&](TCustomForm& AFiche) {
    auto& fiche = dynamic_cast<TEcranMotDePasse&>(AFiche);
    for (int essai = 0; essai < 3 && fiche.ModalResult() == mrNone; ++essai) {
      fiche.POldPassword->SetText(u"faux");
      fiche.POldPassword->SetFocus();
      SimulerTouche(VK_RETURN);
      TraiterEvenements();
    }
    resultat = fiche.ModalResult();
  });
  EditerMotDePasseAdministrateur(Ref<IGestionBaseUtilisateurs>(B.Gestion.get()));
  EXPECT_EQ(resultat, mrCancel);
  // A fourth opening in the same session is refused at once.
  EditerMotDePasseAdministrateur(Ref<IGestionBaseUtilisateurs>(B.Gestion.get()));
  EXPECT_EQ(test::FicheModale(), nullptr);
  EXPECT_THAT(Messages(), testing::Each("|Mot de passe actuel incorrect !"));
  EXPECT_EQ(Messages().size(), 4u);
  EXPECT_TRUE(Controleur->Appels("uti").empty());
}

TEST_F(MotDePasseAdministrateur, ThePolicyWindowSendsEachChangeAndKeepsTheServersBit) {
  ASSERT_TRUE(Controleur->Pret());
  TFicheParametresSecuriteMotDePasse fiche(nullptr);
  fiche.Initialiser(Ref<IGestionBaseUtilisateurs>(B.Gestion.get()), nullptr, GIAU_Administratif);
  fiche.Show();
  TraiterEvenements();
  TFrameParametreMotDePasse& frame = *fiche.Frame();
  EXPECT_EQ(frame.CBNbCaracteres->Text(), u"14");
  EXPECT_EQ(frame.SpinDureeMaxMdp->Value(), 3);  // 93 days
  EXPECT_TRUE(frame.CBOptionCaractereLettre->Checked());
  EXPECT_FALSE(frame.CBOptionCaractereSpecial->Checked());

  // Unchecking one of the three criteria is refused and sends nothing.
  frame.CBOptionCaractereNumerique->SetChecked(false);
  EXPECT_TRUE(frame.CBOptionCaractereNumerique->Checked());
  EXPECT_THAT(Messages(), testing::ElementsAre("|Afin d'être conforme aux préconisations de la CNIL, vous devez "
                                               "conserver au moins 3 critères de complexité."));
  // A fourth criterion, ticked by the mouse, goes with the server's bit 16 as stored: 1 + 2 + 4 + 8 + 16.
  SimulerClic(*frame.CBOptionCaractereSpecial, TPoint{6, frame.CBOptionCaractereSpecial->Height() / 2});
  TraiterEvenements();
  frame.CBNbCaracteres->SetItemIndex(2);
  frame.CBNbCaracteresChange();
  frame.SpinDureeMaxMdp->SetValue(5);
  EXPECT_THAT(Controleur->Appels("ps"),
              testing::ElementsAre("ModifierOptionsGenerationMotDePasse 1 31", "ModifierTailleMinMotDePasse 1 16",
                                   "ModifierDureeMaximumMotDePasse 1 155"));
  fiche.Hide();
}

TEST_F(MotDePasseAdministrateur, MixedCaseBringsLettersAndALengthOutsideTheListSelectsNone) {
  ASSERT_TRUE(Controleur->Pret());
  TypePolitiqueSecurite politique;
  TXiPolitiqueSecurite& politiques = *B.Base->GetTable<TXiPolitiqueSecurite>();
  politiques.LirePolitique(GIAU_Administratif, politique);
  const uint32_t numero = politiques.NumeroDIdent(politique.Ident);
  politique.TailleMinMotDePasse = 13;
  politique.OptionsGenerationMotDePasse = {};
  for (const auto option : {OGMDP_AvecAuMoinsUnChiffre, OGMDP_AvecAuMoinsUnCaractereSpecial})
    politique.OptionsGenerationMotDePasse.Inclure(option);
  politiques.ModifierArticle(numero, &politique);
  TFicheParametresSecuriteMotDePasse fiche(nullptr);
  fiche.Initialiser(Ref<IGestionBaseUtilisateurs>(B.Gestion.get()), nullptr, GIAU_Administratif);
  fiche.Show();
  TraiterEvenements();
  TFrameParametreMotDePasse& frame = *fiche.Frame();
  EXPECT_EQ(frame.CBNbCaracteres->ItemIndex(), -1);
  frame.CBOptionMelangerMinusculeMajuscule->SetChecked(true);
  EXPECT_TRUE(frame.CBOptionCaractereLettre->Checked());
  // Digits, special, letters and mixed case in one call.
  EXPECT_THAT(Controleur->Appels("ps"), testing::ElementsAre("ModifierOptionsGenerationMotDePasse 1 15"));
  fiche.Hide();
}

}  // namespace
}  // namespace orv
