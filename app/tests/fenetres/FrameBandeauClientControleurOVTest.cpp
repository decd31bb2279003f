// The controller client's banner: its layout, its two menu entries, what a change of the entity's
// connection level does (the plannings tab forward once logged in, the console's lock released
// without a connection), what its maker binds in the configuration menu, and the console's own
// program reaching the controller and logging in under a real X server.
#include "app/fenetres/FrameBandeauClientControleurOV.h"

#include "administration/entites/EditionMotDePasse.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <string>
#include <vector>

#include "administration/controleur/ClientControleurServeurOV.h"
#include "administration/entites/tests/EssaiServeurAdministre.h"
#include "app/fenetres/GestionMenuConfigurationAdminServeur.h"
#include "app/tests/ProgrammesEssaiConsole.h"
#include "app/tests/fenetres/ConsoleSousXvfbEssai.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "shell/traitements/ImplGestionTraitementDiffere.h"
#include "tests/support/ProgrammeExterne.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"

namespace orv {
namespace {

// A password window that only counts its openings.
class TEditeurMotDePasseBandeauEssai : public TObjetInterfacable, public IEditeurMotDePasse {
  ORV_CLASSE(TEditeurMotDePasseBandeauEssai, TObjetInterfacable, IEditeurMotDePasse)
public:
  TEditeurMotDePasseBandeauEssai() : TObjetInterfacable(true) {}
  void EditerMotDePasse(const Ref<IGestionBaseUtilisateurs>&) override { ++Ouvertures; }
  int Ouvertures = 0;
};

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
  // The entity's action names it: the button takes the caption's width and a margin on each side,
  // still against the right edge.
  TAction action(&FForme);
  action.SetCaption(u"Se déconnecter");
  bandeau.BtnAction->SetAction(&action);
  bandeau.PanelEtatPostResize();
  TBitmap mesure;
  mesure.Canvas().Font().Assign(bandeau.BtnAction->Font());
  EXPECT_GE(bandeau.BtnAction->Width(), mesure.Canvas().TextWidth(u"Se déconnecter") + 2 * 15);
  EXPECT_EQ(bandeau.BtnAction->Left() + bandeau.BtnAction->Width(), bandeau.PanelEtat->Width() - 6);
  bandeau.BtnAction->SetAction(nullptr);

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
    // The password command: without the console's password window, hidden at every level; with
    // it, shown while connected.
    bandeau.ActionModifierMotDePasseUpdate();
    EXPECT_FALSE(bandeau.ActionModifierMotDePasse->Visible());
    TSingletonDictionnaireExtensions::AjouterExtensions(
        {IEditeurMotDePasse::IID}, Ref<IInterface>(Creer<TEditeurMotDePasseBandeauEssai>()->CommeIInterface()));
    bandeau.ActionModifierMotDePasseUpdate();
    EXPECT_EQ(bandeau.ActionModifierMotDePasse->Visible(), c.Niveau == 3 || c.Niveau == 4);
    TSingletonDictionnaireExtensions::SupprimerExtension(IEditeurMotDePasse::IID);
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
  // Without the application's information among the extensions the command shows nothing, also
  // once the banner has gone.
  EXPECT_TRUE(gestion.Action_APropos.Execute());
  Liberer(controle);
  EXPECT_TRUE(gestion.Action_APropos.Execute());
}

// ---- The console's own program against the fake controller

// The controller saved as the connection tab saves it (address and port in the console's parameter
// file), the fake controller listening there with the administrator's account: the console reaches
// it at start, its banner reads "Connecté au contrôleur" (its action "Se déconnecter") above its tabs
// and the login prompt; the login typed in the prompt is the controller's, and the users base that
// follows, which the console cannot read, ends the connection with its reason shown in French. A stop
// order ends the console with 0 and nothing written (LeakSanitizer's report would be).
TEST(ConsoleControleurSousXvfb, ItReachesTheSavedControllerAndLogsInAsTyped) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  ASSERT_TRUE(test::CommandeDisponible("xdotool"));
  const test::EnvironnementConsoleEssai environnement;
  const test::DossierTemporaire& dossier = environnement.Dossier;

  const std::unique_ptr<test::ProcessusExterne> controleur = test::DemarrerControleurConsole(dossier);
  ASSERT_TRUE(controleur);

  test::ProcessusExterne console({test::ProgrammeConsole()});
  ASSERT_TRUE(console.Demarre());
  // Connected: the login prompt comes with the connection.
  std::vector<std::string> invites;
  const auto debut = std::chrono::steady_clock::now();
  while (invites.empty() && std::chrono::steady_clock::now() - debut < std::chrono::seconds(60)) {
    usleep(100000);
    invites = test::FenetresTitrees("Connexion");
  }
  ASSERT_EQ(invites.size(), 1u);
  // The identifier's field, empty, where the caret blinks: painted over in the capture as in its
  // reference.
  const auto sansCurseur = [](TBitmap& AImage) {
    AImage.Canvas().Brush().SetColor(clWhite);
    AImage.Canvas().FillRect(Rect(415, 349, 609, 365));
    return static_cast<bool>(ComparerAvecReference(AImage, "console-controleur-connecte"));
  };
  const std::unique_ptr<TBitmap> connecte = test::AttendreEcranStable(sansCurseur, std::chrono::seconds(30));
  ASSERT_TRUE(connecte);
  EXPECT_TRUE(ComparerAvecReference(*connecte, "console-controleur-connecte"));

  // The login typed in the prompt, which has the focus: the identifier, then the password. The
  // controller accepts it; the users base it sends is enciphered with the tests' cipher, which the
  // console refuses: the user is told why in French, the prompt gone.
  const std::vector<std::string> login = test::SaisirLoginControleur(invites[0], *controleur);
  ASSERT_EQ(login.size(), 5u) << testing::PrintToString(login);
  EXPECT_EQ(login[3], "login SeLoguer");
  // The failure's box (it closes by itself after 10 s) over the banner back to "Déconnecté du
  // contrôleur".
  const std::unique_ptr<TBitmap> echec = test::AttendreEcranStable(
      [](TBitmap& AImage) {
        return test::FenetresTitrees("Information - Administration Serveur Orvalis").size() == 1 &&
               ComparerAvecReference(AImage, "console-controleur-echec");
      },
      std::chrono::seconds(30));
  ASSERT_TRUE(echec);
  EXPECT_TRUE(ComparerAvecReference(*echec, "console-controleur-echec"));
  EXPECT_TRUE(test::FenetresTitrees("Connexion").empty());

  // The stop order comes while the box is still shown: its modal run ends, then the console, with 0.
  EXPECT_EQ(test::FenetresTitrees("Information - Administration Serveur Orvalis").size(), 1u);
  int code = -1;
  EXPECT_EQ(test::ArreterConsole(console, code), "");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(controleur->Arreter(), 0);
}

TEST(ConsoleControleur, UnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("ConsoleControleurSousXvfb.*", 240000);
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
