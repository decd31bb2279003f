/*
 * Drives an application's error handler through its exception entry point and checks what reaches
 * the user and what reaches the report sender. The fixture builds the handler over two recorders,
 * one for plain messages and one for sent reports, with one exception class configured as ignored
 * and another as message-only. Modal windows are answered by callbacks, so a test that expects a
 * box first arms its answer, then hands over the exception, then reads the recorders. The modal
 * call returns once the callback has clicked a button, which is why the checks after it can run in
 * sequence.
 */
#include "app/fenetres/GestionRapportErreurAppGraphique.h"

#include <gtest/gtest.h>

#include "comm/services/InvocateursMultiples.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/logging/DeclarerClassesJournalisation.h"
#include "foundation/serialisation/ExceptionSerialisable.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Simulation.h"
#include "shell/noyau/ApplicationKerbelVcl.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/SaisirMemo.h"
#include "ui/messages/KBMessagesNCheckBox.h"
#include "ui/spelling/KBSpellRichEdit.h"
#include "ui/tests/FenetreModaleEssai.h"

namespace orv {
namespace {

class EErreurSimpleEssai : public Exception, public TObject {
  ORV_CLASSE(EErreurSimpleEssai, Exception)
public:
  using Exception::Exception;
};
class EErreurIgnoreeEssai : public Exception, public TObject {
  ORV_CLASSE(EErreurIgnoreeEssai, Exception)
public:
  using Exception::Exception;
};

// Stands in for the real sender: it keeps a copy of the report content, or throws before storing
// anything when Lever is set, so a failed send leaves Contenus as it was.
class TEnvoiEnregistre : public TObjetInterfacable, public IEnvoiRapportErreur {
  ORV_CLASSE(TEnvoiEnregistre, TObjetInterfacable, IEnvoiRapportErreur)
public:
  TEnvoiEnregistre() : TObjetInterfacable(true) {}
  void Envoyer(const TypeEmetteurRapportErreur&, const TypeContenuRapportErreur& AContenu) override {
    if (Lever) throw Exception(u"réseau coupé");
    Contenus.push_back(AContenu);
  }
  bool Lever = false;
  std::vector<TypeContenuRapportErreur> Contenus;
};

// The providers' interface is declared as the console's start-up declares it, before the manager.
bool DeclarerJournalisation() {
  DeclarerClassesJournalisation();
  return true;
}

// Members are built in declaration order and the constructor body runs last, so the message stack
// and the sender are plugged in once the handler exists.
class RapportErreurEssai : public testing::Test {
protected:
  RapportErreurEssai() {
    // The stack is registered outside the fixture object, so the destructor has to withdraw it;
    // otherwise the next test would still find this one's recorder.
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages.get())));
    FGestion->SetEnvoi(Ref<IEnvoiRapportErreur>(FEnvoi.get()));
  }
  ~RapportErreurEssai() override { RetirerPileGestionMessageSimple(); }

  // What the box leaves behind: its fields cleared and no box on screen.
  void VerifierFermee() {
    EXPECT_EQ(FGestion->ExceptionAffichee(), nullptr);
    EXPECT_EQ(FGestion->DateErreur(), 0);
    // Walks the screen's list of forms rather than a kept pointer, because a pointer to a freed
    // box could not be tested.
    for (int i = 0; i < Screen().FormCount(); ++i)
      EXPECT_EQ(dynamic_cast<TKBInformationNCheckBox*>(Screen().Forms(i)), nullptr) << "the box was freed";
  }

  // A member rather than a call in the constructor body, because members are initialised in
  // declaration order: moving it below FGestion would run the declaration too late.
  bool FDeclare = DeclarerJournalisation();
  TApplicationKerbelVcl FApplication{nullptr, nullptr, false, &BoucleEssais()};
  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrOk);
  Ref<TEnvoiEnregistre> FEnvoi = Creer<TEnvoiEnregistre>();
  // Passed by reference to the handler below, so it must be declared before it; it is then also
  // released after it.
  Ref<TGestionnaireInvocateursMultiples> FInvocateurs = Creer<TGestionnaireInvocateursMultiples>(true, geiPoursuivre);
  // The first class list names the exceptions to ignore, the second those shown as a plain message
  // without the report box. Swapping them would still compile, since both have the same type.
  Ref<TGestionRapportErreurAppGraphique> FGestion = Creer<TGestionRapportErreurAppGraphique>(
      FApplication, true, TypeApplicationRapportErreur{u"Orvalis", u"AdminServeurOV", 0, u"2026.1", true, 0}, nullptr,
      nullptr, Ref<IInterface>(), std::vector<const ClassInfo*>{EErreurIgnoreeEssai::StaticClassType()},
      std::vector<const ClassInfo*>{EErreurSimpleEssai::StaticClassType()}, *FInvocateurs);
};

TEST_F(RapportErreurEssai, AMessageOnlyExceptionShowsItsTextUnlessEmptyAndAnIgnoredOneNothing) {
  FGestion->TraiterException(nullptr, EErreurSimpleEssai(u""));
  FGestion->TraiterException(nullptr, EErreurIgnoreeEssai(u"ignorée"));
  // EAbort is in neither list and still has to stay silent, so the handler treats it apart from
  // the configured classes.
  FGestion->TraiterException(nullptr, EAbort(u"silencieux"));
  EXPECT_TRUE(FMessages->Appels().empty());
  FGestion->TraiterException(nullptr, EErreurSimpleEssai(u"Disque plein"));
  // A fatal check, since the lines below index the first recorded call.
  ASSERT_EQ(FMessages->Appels().size(), 1u);
  EXPECT_EQ(FMessages->Appels()[0].Texte, u"Disque plein");
  EXPECT_EQ(FMessages->Appels()[0].Titre, u"Une erreur est survenue");
  EXPECT_TRUE(FEnvoi->Contenus.empty());
}

TEST_F(RapportErreurEssai, TheBoxOffersTheReportAndItsCloseButtonSendsNothing) {
  // Proves that the callback ran. Without it, a box that failed to open would skip the checks
  // inside the callback and the test would still pass.
  bool vue = false;
  test::DansFenetreModale<TKBInformationNCheckBox>([&](TKBInformationNCheckBox& ABoite) {
    vue = true;
    // A fatal failure here leaves the callback, not the test, so the button is not dereferenced
    // when null.
    ASSERT_NE(ABoite.Bouton(KBBRappErr), nullptr);
    EXPECT_EQ(ABoite.Bouton(KBBRappErr)->Caption(), u"&Envoyer le rapport");
    EXPECT_NE(ABoite.Bouton(KBBFermer), nullptr);
    EXPECT_EQ(ABoite.GetTitreMessage(), u"Une erreur est survenue");
    EXPECT_EQ(ABoite.GetTexteMessage(), u"Accès refusé");
    // The date and the exception are set while the box is up; VerifierFermee checks that both are
    // reset once it has closed.
    EXPECT_NE(FGestion->DateErreur(), 0);
    EXPECT_NE(FGestion->ExceptionAffichee(), nullptr);
    ABoite.Bouton(KBBFermer)->Click();
  });
  FGestion->TraiterException(nullptr, Exception(u"Accès refusé"));
  EXPECT_TRUE(vue);
  EXPECT_TRUE(FEnvoi->Contenus.empty());
  VerifierFermee();
}

TEST_F(RapportErreurEssai, TheCommentTypedOrCancelledGoesWithTheReport) {
  struct Cas {
    const char* Nom;
    bool Valider;
    StringView Commentaire;
  };
  // Cancelling the memo drops the comment but not the report: both runs must record one sent
  // report, and they differ in Commentaire.
  for (const Cas& c : {Cas{"validated", true, u"ligne 1\r\nligne 2"}, Cas{"cancelled", false, u""}}) {
    SCOPED_TRACE(c.Nom);
    // The sender is shared by both runs, so it is emptied first; the size check below then counts
    // this run's report alone.
    FEnvoi->Contenus.clear();
    test::DansFenetreModale<TKBInformationNCheckBox>([&](TKBInformationNCheckBox& ABoite) {
      // The answer to the memo is armed from inside the box's callback, before the click on the
      // report button that opens the memo. Two modal loops are then nested, and the inner one ends
      // first.
      test::DansFenetreModale<TFicheMemo>([&](TFicheMemo& AMemo) {
        EXPECT_EQ(AMemo.Caption(), u"Envoi du rapport d'erreur");
        EXPECT_EQ(AMemo.LabelMemo->Caption(), u"Complément d'informations");
        EXPECT_EQ(AMemo.LabelRetourALaLigne->Caption(),
                  u"Merci de saisir ici les circonstances d'utilisation ayant générées l'erreur (fonctionnalité "
                  u"utilisée, commande activée ...)");
        EXPECT_TRUE(AMemo.BtnValider->Enabled());
        EXPECT_EQ(AMemo.MemoTexte->Text(), u"");
        AMemo.MemoTexte->SetText(u"ligne 1");
        // Puts the caret after the seven characters of "ligne 1", so that Return is pressed at the
        // end of the line.
        AMemo.MemoTexte->SetSelStart(7);
        SimulerTouche(VK_RETURN);
        TraiterEvenements();
        EXPECT_EQ(AMemo.ModalResult(), mrNone) << "Enter breaks the line";
        // The whole text is set again, so the comment compared later does not depend on how the
        // simulated Return was inserted.
        AMemo.MemoTexte->SetText(u"ligne 1\r\nligne 2");
        (c.Valider ? AMemo.BtnValider : AMemo.BtnAnnule)->Click();
      });
      ABoite.Bouton(KBBRappErr)->Click();
    });
    FGestion->TraiterException(nullptr, Exception(u"Index hors limites"));
    ASSERT_EQ(FEnvoi->Contenus.size(), 1u);
    EXPECT_EQ(FEnvoi->Contenus[0].Message, u"Index hors limites");
    EXPECT_EQ(FEnvoi->Contenus[0].NomClasse, u"Exception");
    EXPECT_EQ(FEnvoi->Contenus[0].Commentaire, c.Commentaire);
    EXPECT_NE(FEnvoi->Contenus[0].DateErreur, 0);
    VerifierFermee();
  }
}

TEST_F(RapportErreurEssai, AFailingSenderIsSwallowedAndTheBoxClosesAsUsual) {
  FEnvoi->Lever = true;
  test::DansFenetreModale<TKBInformationNCheckBox>([&](TKBInformationNCheckBox& ABoite) {
    test::DansFenetreModale<TFicheMemo>([&](TFicheMemo& AMemo) { AMemo.BtnValider->Click(); });
    ABoite.Bouton(KBBRappErr)->Click();
  });
  // The sender throws inside the handler's own call. The exception must not come back out, no
  // message may replace it, and the cleanup after the box must still happen.
  EXPECT_NO_THROW(FGestion->TraiterException(nullptr, Exception(u"boum")));
  EXPECT_TRUE(FMessages->Appels().empty()) << "nothing shown";
  VerifierFermee();
}

}  // namespace
}  // namespace orv
