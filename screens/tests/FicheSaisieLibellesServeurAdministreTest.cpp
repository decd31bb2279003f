// The server labels form: Valider follows the name, the texts come back as typed, and the entity's
// labels entry sends them to the server only on Valider.
#include "screens/serveurs/FicheSaisieLibellesServeurAdministre.h"

#include <gtest/gtest.h>

#include "administration/entites/tests/EssaiServeurAdministre.h"
#include "foundation/object/InterfaceExtensible.h"
#include "screens/tests/EcransEssai.h"
#include "shell/traitements/ImplGestionTraitementDiffere.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {
namespace {

// The fixture joins a fake server entity to the real form through the extension dictionary:
// SaisirLibelles on the entity opens the form, and the fake service keeps in FLibelles what it was
// sent.
class FicheSaisieLibellesServeurAdministre : public test::EcransEssai {
protected:
  FicheSaisieLibellesServeurAdministre() {
    FServeur->FService = Creer<test::TServiceArretEssai>();
    // The dictionary is shared by the whole program, so the entry made here has to be taken out
    // again in the destructor or it would reach the tests that follow.
    TSingletonDictionnaireExtensions::AjouterExtensions(
        {ISaisieLibellesServeurAdministre::IID},
        Ref<IInterface>(Creer<TSaisieLibellesServeurAdministre>()->CommeIInterface()));
  }
  ~FicheSaisieLibellesServeurAdministre() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(ISaisieLibellesServeurAdministre::IID);
    // The entity was built with FGestion, so it is released before the deferred treatments are
    // ended.
    LibererEntite(std::move(FServeur));
    FGestion->Terminer();
  }

  // Declared before FServeur because the initializer of FServeur passes it on, and members are
  // initialised in the order of their declaration.
  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  std::unique_ptr<test::TServeurEssai> FServeur = CreerPossede<test::TServeurEssai>(
      Creer<test::TVerrouServeurEssai>(), FGestion,
      Ref<IInformationApplication>(Creer<TInformationApplication>(true, u"ORVALIS", PKB_OV, GAI_AdminControleur,
                                                                  TypeVersion{2026, 4, 6, 0}, 1,
                                                                  TypePaysDistribution::FRANCE, 0)
                                       .get()),
      Creer<test::TAttenteServeurEssai>());
};

TEST_F(FicheSaisieLibellesServeurAdministre, ValiderFollowsTheNameAndTheTextsComeBackAsTyped) {
  TComponent proprietaire(nullptr);
  // The form is created under an owner and returned as a reference, so the owner must be declared
  // first and live as long as the form is used.
  auto& fiche = Creer<TFicheSaisieLibellesServeurAdministre>(proprietaire);
  EXPECT_EQ(fiche.Caption(), u"Saisie des libellés du serveur");
  EXPECT_EQ(fiche.LabelNom->Caption(), u"Nom");
  EXPECT_EQ(fiche.LabelDescription->Caption(), u"Description");
  EXPECT_EQ(fiche.BtnAnnuler->Caption(), u"&Annuler");
  EXPECT_EQ(fiche.BtnValider->Caption(), u"&Valider");
  EXPECT_EQ(fiche.ClientWidth(), 400);
  EXPECT_EQ(fiche.BtnValider->Left(), 319);

  struct Cas {
    StringView Nom;
    bool Valide;
  };
  // Only the empty name disables the button. Three blanks count as a name, and GetNom gives them
  // back untrimmed.
  for (const Cas& c : {Cas{u"", false}, Cas{u"Lycée", true}, Cas{u"   ", true}}) {
    SCOPED_TRACE(UTF8Encode(c.Nom));
    fiche.Initialiser(c.Nom, u"x");
    EXPECT_EQ(fiche.BtnValider->Enabled(), c.Valide);
    EXPECT_EQ(fiche.GetNom(), c.Nom);
  }
  // Typing: cleared, then one character.
  fiche.EditNom->SetText(u"");
  EXPECT_FALSE(fiche.BtnValider->Enabled());
  fiche.EditNom->SetText(u"a");
  EXPECT_TRUE(fiche.BtnValider->Enabled());
}

TEST_F(FicheSaisieLibellesServeurAdministre, TheEntitySendsTheLabelsOnlyOnValider) {
  // Cancelled: nothing sent.
  test::QuandModale([](TCustomForm& AFiche) {
    auto& fiche = dynamic_cast<TFicheSaisieLibellesServeurAdministre&>(AFiche);
    EXPECT_EQ(fiche.GetNom(), u"Serveur A");
    // The name is changed before cancelling, so that a send made by mistake would leave a trace.
    fiche.EditNom->SetText(u"Autre");
    SimulerClic(*fiche.BtnAnnuler, TPoint{5, 5});
  });
  FServeur->SaisirLibelles();
  EXPECT_EQ(FServeur->FService->FLibelles, u"");

  // Typed by the keyboard, blanks kept, an empty description accepted.
  test::QuandModale([](TCustomForm& AFiche) {
    auto& fiche = dynamic_cast<TFicheSaisieLibellesServeurAdministre&>(AFiche);
    fiche.EditNom->SetFocus();
    fiche.EditNom->SelectAll();
    // The blanks at both ends are typed on purpose: trimming anywhere between the field and the
    // service would show in the recorded text.
    SimulerCaracteres(u" Lycée Nord ");
    fiche.EditDescription->SetText(u"");
    TraiterEvenements();
    SimulerClic(*fiche.BtnValider, TPoint{5, 5});
  });
  FServeur->SaisirLibelles();
  // The name with both its blanks stands before the bar, and nothing stands between the bar and
  // the semicolon, because the description is empty.
  EXPECT_EQ(FServeur->FService->FLibelles, u" Lycée Nord |;");
  EXPECT_TRUE(TextesMessages().empty());
}

}  // namespace
}  // namespace orv
