// The controller choice frame over a recording connection manager: the gauge, the fields and the
// defaults button follow the connection state, the gauge sits in the middle of its panel, the
// defaults come back through the manager and a new port reaches it.
#include <gtest/gtest.h>

#include "administration/entites/tests/EssaiServeurAdministre.h"
#include "administration/serveurs/GestionConnexionServeur.h"
#include "app/fenetres/FrameASChoixControleur.h"
#include "platform/vcl/essais/Simulation.h"
#include "screens/communs/FrameConnexionServeurAvecDecouverte.h"
#include "shell/traitements/ImplGestionTraitementDiffere.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/wait/KBGaugeInfinie.h"

namespace orv {
namespace {

// Stands in for the connection manager, so the tests decide the state the frame reads and see what
// it asks for. The fields are public: a test writes FEtat directly, then has the frame refresh.
// Port and address changes and resets each add one line to FJournal in call order, so comparing
// the whole journal also catches an extra or misplaced call.
class TGestionConnexionEssai : public TObjetInterfacable, public IGestionConnexionServeur {
  ORV_CLASSE(TGestionConnexionEssai, TObjetInterfacable, IGestionConnexionServeur)
public:
  TGestionConnexionEssai() : TObjetInterfacable(true) {}
  uint8_t GetEtatConnexion() override { return FEtat; }
  uint16_t GetPort() override { return FPort; }
  void SetPort(uint16_t APort) override {
    FPort = APort;
    FJournal.push_back(u"port " + IntToStr(APort));
  }
  String GetAdresse() override { return FAdresse; }
  void SetAdresse(const String& AAdresse) override {
    FAdresse = AAdresse;
    FJournal.push_back(u"adresse " + AAdresse);
  }
  // Writes the fields directly instead of going through the setters, so a reset leaves a single
  // journal line, with no "port" or "adresse" beside it.
  void Reinitialiser() override {
    FAdresse.clear();
    // Differs from the initial 4100, so a frame still showing the old port after a reset is
    // caught.
    FPort = 21200;
    FJournal.push_back(u"reinitialiser");
  }
  // Leaves no trace in the journal and keeps FEtat as it is; the state moves only when a test
  // assigns it.
  void BasculerConnexion() override {}
  uint8_t FEtat = 0;
  uint16_t FPort = 4100;
  String FAdresse = u"controleur.lycee.fr";
  std::vector<String> FJournal;
};

class FrameASChoixControleur : public testing::Test {
protected:
  FrameASChoixControleur() {
    TServicesApplication::SetBouclePrincipaleEnCours(true);
    FForme.SetBounds(0, 0, 600, 420);
    // The frame receives the same manager object that the fixture keeps, so a later change to
    // FEtat is what its next refresh reads.
    FFrame = &Creer<TFrameASChoixControleur>(FForme, *FServeur, Ref<IGestionConnexionServeur>(FGestionConnexion.get()),
                                             2, 16u, 32u);
    FFrame->SetParent(&FForme);
    FForme.Show();
    TraiterEvenements();
    FFrame->PanelParametreConnexionServeurPostInitSkinData();
  }
  // The frame was built on *FServeur, so it is freed before the server is released. The deferred
  // processing, which the server was also given, is ended after both.
  ~FrameASChoixControleur() override {
    FForme.Hide();
    Liberer(FFrame);
    LibererEntite(std::move(FServeur));
    FGestion->Terminer();
    TServicesApplication::SetBouclePrincipaleEnCours(false);
  }

  // Declared before FServeur, whose initializer uses it: members are initialized in declaration
  // order.
  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  Ref<TGestionConnexionEssai> FGestionConnexion = Creer<TGestionConnexionEssai>();
  std::unique_ptr<test::TServeurEssai> FServeur = CreerPossede<test::TServeurEssai>(
      Creer<test::TVerrouServeurEssai>(), FGestion,
      Ref<IInformationApplication>(Creer<TInformationApplication>(true, u"ORVALIS", PKB_OV, GAI_AdminControleur,
                                                                  TypeVersion{2026, 4, 6, 0}, 1,
                                                                  TypePaysDistribution::FRANCE, 0)
                                       .get()),
      Creer<test::TAttenteServeurEssai>());
  TForm FForme{nullptr};
  TFrameASChoixControleur* FFrame = nullptr;
};

TEST_F(FrameASChoixControleur, TheGaugeFieldsAndDefaultsFollowTheState) {
  EXPECT_EQ(FFrame->PanelTitreChoixServeur->Caption(), u" Connexion au contrôleur");
  EXPECT_FALSE(FFrame->LabelAccesDirect->Visible());
  struct Cas {
    uint8_t Etat;
    bool BoutonVisible, Gauge, Modifiable;
  };
  // State 1 comes twice because the gauge also depends on the disconnect button: shown with the
  // button visible, hidden without it. The fields can be edited in state 0 alone.
  for (const Cas& c : {Cas{0, true, false, true}, Cas{1, true, true, false}, Cas{1, false, false, false},
                       Cas{2, true, false, false}}) {
    FGestionConnexion->FEtat = c.Etat;
    // Set before the refresh, which must find the button's visibility already in place to decide
    // on the gauge.
    FFrame->BtnDeconnecter->SetVisible(c.BoutonVisible);
    FFrame->Actualiser();
    // The cast prints the state as a number; a uint8_t would be streamed as a character.
    EXPECT_EQ(FFrame->Gauge()->Visible(), c.Gauge) << int(c.Etat);
    EXPECT_EQ(FFrame->Connexion().EditAdresseIP->Enabled(), c.Modifiable) << int(c.Etat);
    EXPECT_EQ(FFrame->Connexion().EditPortTCP->Enabled(), c.Modifiable) << int(c.Etat);
    EXPECT_EQ(FFrame->BtnValeursParDefaut->Enabled(), c.Etat == 0) << int(c.Etat);
  }
  // In a panel of 500 x 40, the gauge (174 wide) at the middle.
  FFrame->PanelParametreConnexionServeur->SetAlign(alNone);
  FFrame->PanelParametreConnexionServeur->SetBounds(0, 0, 500, 40);
  FFrame->PlacerGauge();
  // Half of the height of 40: the gauge's top edge, not its centre, lies at mid-height.
  EXPECT_EQ(FFrame->Gauge()->Top(), 20);
  // Centred across the width: (500 - 174) / 2 = 163.
  EXPECT_EQ(FFrame->Gauge()->Left(), 163);
}

TEST_F(FrameASChoixControleur, TheDefaultsComeBackThroughTheManagerAndANewPortReachesIt) {
  FGestionConnexion->FEtat = 0;
  FFrame->BtnValeursParDefaut->Click();
  // Exactly one line: the frame takes up the defaults without writing them back through the
  // setters.
  EXPECT_EQ(FGestionConnexion->FJournal, std::vector<String>{u"reinitialiser"});
  EXPECT_EQ(FFrame->Connexion().PortTCP(), 21200);
  // The change handlers are called directly, so this covers the path from them to the manager, not
  // typing in the fields.
  FFrame->Connexion().SurChangementPort(21201);
  FFrame->Connexion().SurChangementAdresse(u"10.0.0.9");
  EXPECT_EQ(FGestionConnexion->FJournal, (std::vector<String>{u"reinitialiser", u"port 21201", u"adresse 10.0.0.9"}));
}

}  // namespace
}  // namespace orv
