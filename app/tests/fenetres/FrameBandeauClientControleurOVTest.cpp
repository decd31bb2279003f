// The controller client's banner: its layout, its two menu entries, what a change of the entity's
// connection level does (the plannings tab forward once logged in, the console's lock released
// without a connection) and what its maker binds in the configuration menu.
#include "app/fenetres/FrameBandeauClientControleurOV.h"

#include <gtest/gtest.h>

#include "administration/controleur/ClientControleurServeurOV.h"
#include "administration/entites/tests/EssaiServeurAdministre.h"
#include "app/fenetres/GestionMenuConfigurationAdminServeur.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "shell/traitements/ImplGestionTraitementDiffere.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"

namespace orv {
namespace {

// A server whose tabs hold the plannings list.
class TServeurPlanningsEssai : public test::TServeurEssai {
public:
  using test::TServeurEssai::TServeurEssai;
  std::unique_ptr<TCollectionAffichage> CreerCollectionAffichage() override {
    auto onglets = std::make_unique<TCollectionAffichage>(nullptr);
    onglets->Creer(u"CONNEXIONCONTROLEUR");
    onglets->Creer(kOngletListePlannings);
    return onglets;
  }
};

// The banner at the level the test sets.
class TBandeauEssai : public TFrameBandeauClientControleurOV {
public:
  using TFrameBandeauClientControleurOV::TFrameBandeauClientControleurOV;
  uint8_t Niveau = 0;

protected:
  uint8_t NiveauConnexion() override { return Niveau; }
};

class FrameBandeauClientControleurOV : public testing::Test {
protected:
  FrameBandeauClientControleurOV() { TServicesApplication::SetBouclePrincipaleEnCours(true); }
  ~FrameBandeauClientControleurOV() override {
    FServeur->SetControleAffichage(nullptr);
    LibererEntite(std::move(FServeur));
    FGestion->Terminer();
    TServicesApplication::SetBouclePrincipaleEnCours(false);
  }

  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  Ref<test::TVerrouServeurEssai> FVerrou = Creer<test::TVerrouServeurEssai>();
  std::unique_ptr<TServeurPlanningsEssai> FServeur = CreerPossede<TServeurPlanningsEssai>(
      FVerrou, FGestion,
      Ref<IInformationApplication>(Creer<TInformationApplication>(true, u"ORVALIS", PKB_OV, GAI_AdminControleur,
                                                                  TypeVersion{2026, 4, 6, 0}, 1,
                                                                  TypePaysDistribution::FRANCE, 0)
                                       .get()),
      Creer<test::TAttenteServeurEssai>());
  TForm FForme{nullptr};
};

TEST_F(FrameBandeauClientControleurOV, ItsLayoutAndItsTwoMenuEntries) {
  auto& bandeau = Creer<TBandeauEssai>(FForme, nullptr, clWhite, nullptr, nullptr);
  bandeau.SetParent(&FForme);
  EXPECT_EQ(bandeau.LabelGestionDesPlannings->Caption(), u"Gestion des plannings");
  EXPECT_EQ(bandeau.LabelGestionDesPlannings->Font().Size(), 18);
  EXPECT_TRUE(bandeau.LabelGestionDesPlannings->Font().Style().Contient(fsBold));
  EXPECT_EQ(bandeau.LabelEtat->Font().Size(), 14);
  EXPECT_EQ(bandeau.Constraints().MinHeight(), 120);
  EXPECT_EQ(bandeau.Constraints().MaxHeight(), 240);
  EXPECT_EQ(bandeau.ActionModifierMotDePasse->Caption(), u"Modifier le mot de passe...");
  EXPECT_EQ(bandeau.ActionModifierMotDePasse->Category(), u"FICHIER");
  // The action button keeps to the right of the state panel, whatever its width.
  for (const int largeur : {897, 640}) {
    bandeau.SetWidth(largeur);
    bandeau.PanelEtatPostResize();
    EXPECT_EQ(bandeau.BtnAction->Left(), bandeau.PanelEtat->Width() - 77 - 6);
  }

  const std::vector<TypeInfosMenus> menus = bandeau.GetInfosMenus();
  ASSERT_EQ(menus.size(), 2u);
  ASSERT_EQ(menus[0].MenusPeres.size(), 1u);
  EXPECT_EQ(menus[0].MenusPeres[0].Caption, u"Fichier");
  ASSERT_EQ(menus[1].MenusPeres.size(), 2u);
  EXPECT_EQ(menus[1].MenusPeres[1].Caption, u"Utilitaires");
  EXPECT_FALSE(menus[1].MenusPeres[0].Break);
  EXPECT_TRUE(menus[1].MenusPeres[1].Break);
  ASSERT_EQ(menus[1].Actions.size(), 1u);
  EXPECT_EQ(menus[1].Actions[0].Action, bandeau.ActionModifierMotDePasse);
}

TEST_F(FrameBandeauClientControleurOV, EachConnectionLevelDoesItsPart) {
  struct Cas {
    uint8_t Niveau;
    bool Verrouille;
    const char* Journal;     // the console lock
    bool OngletSelectionne;  // through the tab control
    bool OngletCourant;      // through the collection of a locked entity
  };
  const Cas cas[] = {
      {0, false, "deverrou;", false, false}, {1, false, "deverrou;", false, false},
      {2, false, "deverrou;", false, false}, {3, false, "", false, false},
      {4, false, "", true, false},           {4, true, "", false, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << int(c.Niveau) << (c.Verrouille ? " locked" : ""));
    const Ref<test::TControleAffichageEnregistreur> controle = Creer<test::TControleAffichageEnregistreur>();
    FServeur->SetControleAffichage(controle.get());
    FServeur->SetVerrouille(c.Verrouille);
    FServeur->CollectionAffichage()->SetObjetAffichageCourant(nullptr);
    FVerrou->FJournal.clear();
    auto& bandeau = Creer<TBandeauEssai>(FForme, nullptr, clWhite, nullptr, nullptr);
    bandeau.Niveau = c.Niveau;
    bandeau.SurChangementEtat(FServeur.get());
    EXPECT_EQ(FVerrou->FJournal, c.Journal);
    TObjetAffichage* plannings = FServeur->CollectionAffichage()->GetItemFromID(kOngletListePlannings);
    const bool selectionne = !controle->Appels.empty() &&
                             controle->Appels.back().Operation == test::TypeAppelControleAffichage::OA_Selection &&
                             controle->Appels.back().Objet == plannings;
    EXPECT_EQ(selectionne, c.OngletSelectionne);
    EXPECT_EQ(FServeur->CollectionAffichage()->ObjetAffichageCourant() == plannings, c.OngletCourant);
    // The password command waits for its screen: hidden at every level.
    bandeau.ActionModifierMotDePasseUpdate();
    EXPECT_FALSE(bandeau.ActionModifierMotDePasse->Visible());
    FServeur->SetControleAffichage(nullptr);
    Liberer(&bandeau);
  }
}

TEST_F(FrameBandeauClientControleurOV, ItsMakerBindsAboutAndHidesAboutTheBase) {
  const Ref<TInstanciateurFrameBandeauClientControleurOV> instanciateur =
      Creer<TInstanciateurFrameBandeauClientControleurOV>(nullptr, nullptr);
  TMainMenu menu(&FForme);
  auto& gestion =
      Creer<TGestionMenuConfigurationAdminServeur>(FForme, FServeur.get(), nullptr, nullptr, std::optional<bool>(true));
  gestion.Action_AProposDeLaBase.SetVisible(true);
  std::vector<TypeInfosMenus> menus;
  Ref<IFournisseurActionsAssistance> assistance;
  TControl* controle = instanciateur->CreerFrameBandeau(&FForme, menu, FServeur.get(), nullptr, clWhite, u"", &gestion,
                                                        menus, assistance);
  ASSERT_NE(dynamic_cast<TFrameBandeauClientControleurOV*>(controle), nullptr);
  EXPECT_EQ(menus.size(), 2u);
  EXPECT_FALSE(assistance);
  EXPECT_FALSE(gestion.Action_AProposDeLaBase.Visible());
  EXPECT_FALSE(gestion.Action_AProposDeLaBase.OnExecute);
  // The about box is not among the windows yet: the command runs and shows nothing, also once the
  // banner has gone.
  EXPECT_TRUE(gestion.Action_APropos.Execute());
  Liberer(controle);
  EXPECT_TRUE(gestion.Action_APropos.Execute());
}

}  // namespace
}  // namespace orv
