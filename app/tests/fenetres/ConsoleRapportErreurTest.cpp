// The running console with its windows reports what a handler of its main window raises in the
// error-report box, not in the plain message of the windowless console: the console object is run
// on its loop, driven by the toolkit as the executable drives it, in a program of its own under a
// real X server (its services and windows stay registered for the process's life otherwise).
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "administration/DeclarerClassesAdministration.h"
#include "app/DeclarerClassesConsole.h"
#include "app/coeur/ApplicationAdminServeurOV.h"
#include "app/coeur/RolesApplication.h"
#include "app/fenetres/PartieGraphiqueFenetres.h"
#include "app/tests/fenetres/ConsoleSousXvfbEssai.h"
#include "app/tests/fenetres/DeclarationsConsoleEssai.h"
#include "comm/DeclarerClassesComm.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "foundation/DeclarerClasses.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "lists/DeclarerClassesListes.h"
#include "mail/DeclarerClassesMail.h"
#include "platform/loop/qt/PiloteBoucleQt.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "shell/DeclarerClassesApplication.h"
#include "system/DeclarerClassesSysteme.h"
#include "ui/messages/KBMessagesNCheckBox.h"
#include "ui/tests/FenetreModaleEssai.h"
#include "users/DeclarerClassesUtilisateurs.h"

namespace orv {
namespace {

// What the box showed when it came up over the main window.
struct BoiteVue {
  String Titre;
  String Texte;
  String Bouton;
  bool SurLaFenetrePrincipale = false;
};

// The product's console with its windows; once its main window is up, a button of that window
// whose handler raises is clicked, then the console ends.
class TConsoleExceptionEssai : public TApplicationAdminServeurOV {
public:
  TConsoleExceptionEssai(const test::DossierExecutionEssai& ACanal)
      : TApplicationAdminServeurOV(CreerInformationApplication(), nullptr,
                                   std::vector<uint16_t>(kPortsInterditsConsole.begin(), kPortsInterditsConsole.end()),
                                   std::make_unique<TPartieGraphiqueFenetres>(), &BoucleEssais()) {
    DefinirDossiersEssai(ACanal.Chemin(), UTF8ToString(ACanal.Chemin()));
  }

  bool FenetreVue = false;
  bool Clique = false;
  std::vector<BoiteVue> Boites;

protected:
  void AvantBouclePrincipale() override {
    TApplicationAdminServeurOV::AvantBouclePrincipale();
    TCustomForm* fenetre = Application()->MainForm();
    FenetreVue = fenetre != nullptr && fenetre->Visible();
    if (FenetreVue) {
      EXPECT_TRUE(AttendreFenetreActive(*fenetre)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
      auto& bouton = Creer<TButton>(*fenetre);
      bouton.SetParent(fenetre);
      bouton.SetBounds(10, 10, 120, 30);
      bouton.SetCaption(u"Calculer");
      bouton.OnClick = [this](TComponent&) {
        Clique = true;
        throw Exception(u"Index hors limites (3)");
      };
      TraiterEvenements();
      test::DansFenetreModale<TKBInformationNCheckBox>([this, fenetre](TKBInformationNCheckBox& ABoite) {
        BoiteVue vue{ABoite.GetTitreMessage(), ABoite.GetTexteMessage(), u"", ABoite.Owner() == fenetre};
        if (TKBButton* envoyer = ABoite.Bouton(KBBRappErr)) vue.Bouton = envoyer->Caption();
        Boites.push_back(vue);
        // Closed without sending: nothing leaves for the maker's services.
        ABoite.Bouton(KBBFermer)->Click();
      });
      SimulerClic(bouton, TPoint{60, 15});
      AttendreServeurX([this] { return !Boites.empty(); });
    }
    Terminer();
  }
};

TEST(ConsoleRapportErreurSousXvfb, AHandlerOfTheMainWindowThatRaisesOpensTheReportBox) {
  test::DeclarerConsoleEssai();
  const test::EnvironnementConsoleEssai environnement;
  // The plain messages, recorded: the windows' skinned boxes are not installed over them.
  const Ref<test::TGestionMessageSimpleEnregistreur> messages = Creer<test::TGestionMessageSimpleEnregistreur>();
  EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(messages.get())));
  {
    // As the executable: the toolkit drives the console's loop.
    TPiloteBoucleQt pilote(BoucleEssais());
    TConsoleExceptionEssai console(environnement.Canal);
    console.DefinirPilote(&pilote);
    console.Execute();
    ASSERT_TRUE(console.FenetreVue);
    EXPECT_TRUE(console.Clique);
    ASSERT_EQ(console.Boites.size(), 1u);
    EXPECT_EQ(console.Boites[0].Titre, u"Une erreur est survenue");
    EXPECT_EQ(console.Boites[0].Texte, u"Index hors limites (3)");
    EXPECT_EQ(console.Boites[0].Bouton, u"&Envoyer le rapport");
    EXPECT_TRUE(console.Boites[0].SurLaFenetrePrincipale);
  }
  for (const auto& appel : messages->Appels())
    EXPECT_EQ(appel.Texte.find(u"Index hors limites"), String::npos) << "a plain message: " << UTF8Encode(appel.Texte);
  RetirerPileGestionMessageSimple();
}

TEST(ConsoleRapportErreur, UnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("ConsoleRapportErreurSousXvfb.*", 120000);
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
