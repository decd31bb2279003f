// The configuration menu's "Gérer les profils d'envoi d'e-mails": the profiles window over the
// interlocutor's profile service, and the menu's own message when the service fails.
#include <gtest/gtest.h>

#include <vector>

#include "administration/extensions/ServiceProfilsMessagerie.h"
#include "app/fenetres/GestionMenuConfiguration.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/essais/Simulation.h"
#include "screens/parametres/FicheGestionProfilsMessagerie.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/tests/FenetreModaleEssai.h"

namespace orv {
namespace {

// The profiles of one server, or a server that refuses to give them.
class TProfilsMessagerieEssai : public TObjetInterfacable, public IServiceProfilsMessagerie {
  ORV_CLASSE(TProfilsMessagerieEssai, TObjetInterfacable, IServiceProfilsMessagerie)
public:
  // AEnPanne is fixed for the life of the object: true makes RecupererListe throw, false makes it
  // return a single profile.
  explicit TProfilsMessagerieEssai(bool AEnPanne) : TObjetInterfacable(true), FEnPanne(AEnPanne) {}

  TArrayProfilMessagerie RecupererListe() override {
    // Noted before the throw, so the failing case also finds exactly one RecupererListe in Appels.
    Appels.push_back("RecupererListe");
    if (FEnPanne) throw Exception(u"Service des profils indisponible");
    TypeProfilMessagerie profil;
    profil.Identifiant = u"P1";
    profil.Nom = u"Collège";
    profil.ConfigSmtp.NomServeur = u"smtp.college.fr";
    profil.ConfigSmtp.PortTcpServeur = 587;
    TArrayProfilMessagerie profils;
    profils.push_back(std::move(profil));
    return profils;
  }
  // The three writing calls leave only their name in Appels and change no profile. A test that
  // finds Appels equal to {"RecupererListe"} therefore also proves that nothing was added,
  // modified or deleted.
  void AjouterProfil(const TypeProfilMessagerie&) override { Appels.push_back("AjouterProfil"); }
  void ModifierProfil(const String&, const TypeProfilMessagerie&) override { Appels.push_back("ModifierProfil"); }
  void SupprimerProfil(const String&) override { Appels.push_back("SupprimerProfil"); }

  std::vector<std::string> Appels;

private:
  bool FEnPanne;
};

// Another product's messaging services: profiles can be managed.
class TServicesMessagerieEssai : public TObjetInterfacable, public IServiceMenuProduit {
  ORV_CLASSE(TServicesMessagerieEssai, TObjetInterfacable, IServiceMenuProduit)
public:
  TServicesMessagerieEssai() : TObjetInterfacable(true) {}
  bool Disponible() override { return true; }
  void Executer() override {}
};

// Puts a recording message handler in place for the length of each test, so that a message the
// menu shows can be read back from FMessages instead of waiting for an answer on the screen.
class MenuConfigurationProfilsMessagerie : public testing::Test {
protected:
  MenuConfigurationProfilsMessagerie() {
    // FMessages already exists here, since members are initialised before the constructor's body
    // runs.
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages.get())));
  }
  ~MenuConfigurationProfilsMessagerie() override { RetirerPileGestionMessageSimple(); }

  // Builds the menu around AService. The fixture's FFenetre is passed as its first argument, so
  // the reference returned stays in use through the test body while that component is alive.
  TGestionMenuConfiguration& Gestion(const Ref<TProfilsMessagerieEssai>& AService) {
    return Creer<TGestionMenuConfiguration>(FFenetre, true, false, nullptr,
                                            Ref<IServiceMenuProduit>(Creer<TServicesMessagerieEssai>().get()), nullptr,
                                            nullptr, nullptr, Ref<IInterface>(AService->CommeIInterface()), nullptr,
                                            nullptr, TypeAffichagesConfigAdminWindows{}, true);
  }

  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrOk);
  TComponent FFenetre{nullptr};
};

TEST_F(MenuConfigurationProfilsMessagerie, TheCommandOpensTheProfilesOfTheInterlocutorsServer) {
  const Ref<TProfilsMessagerieEssai> service = Creer<TProfilsMessagerieEssai>(false);
  TGestionMenuConfiguration& gestion = Gestion(service);
  // The action's state is refreshed by hand before Visible is read, as no message loop runs here
  // to do it.
  gestion.Action_GestionProfilMessagerie.Update();
  EXPECT_TRUE(gestion.Action_GestionProfilMessagerie.Visible());

  std::vector<String> noms;
  // Set up before Execute, because Execute does not return while the modal window is open. The
  // function reads the table's names, then clicks Annuler to close the window and let Execute go
  // on; noms is complete only after that.
  test::DansFenetreModale<TFicheGestionProfilsMessagerie>([&noms](TFicheGestionProfilsMessagerie& AFiche) {
    for (uint32_t numero : AFiche.Table().GetNumeros()) noms.push_back(AFiche.Table().LireArticle(numero).Profil.Nom);
    SimulerClic(*AFiche.BtnAnnuler, TPoint{10, 10});
  });
  gestion.Action_GestionProfilMessagerie.Execute();
  EXPECT_EQ(noms, std::vector<String>{u"Collège"});
  EXPECT_EQ(service->Appels, std::vector<std::string>{"RecupererListe"});
  EXPECT_TRUE(FMessages->Appels().empty());
}

TEST_F(MenuConfigurationProfilsMessagerie, AFailingServiceGivesTheMenusMessageAndNoWindow) {
  const Ref<TProfilsMessagerieEssai> service = Creer<TProfilsMessagerieEssai>(true);
  TGestionMenuConfiguration& gestion = Gestion(service);
  // Execute must not let the service's exception out, which would end the test here; it has to
  // come back as the single message checked below.
  gestion.Action_GestionProfilMessagerie.Execute();
  EXPECT_EQ(service->Appels, std::vector<std::string>{"RecupererListe"});
  ASSERT_EQ(FMessages->Appels().size(), 1u);
  EXPECT_EQ(FMessages->Appels()[0].Texte, u"Cette action n'est pas réalisable pour le moment.");
  // Forms of other types may be open: the cast gives null for them, and only a profiles window
  // fails the check.
  for (int i = 0; i < Screen().FormCount(); ++i)
    EXPECT_EQ(dynamic_cast<TFicheGestionProfilsMessagerie*>(Screen().Forms(i)), nullptr);
}

}  // namespace
}  // namespace orv
