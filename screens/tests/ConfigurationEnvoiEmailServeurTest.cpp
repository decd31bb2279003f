// A data server's e-mail sending tab against the fake data server run as its own process: what it
// reads and shows (the reference picture), the sender address outside the allowed domains, the SMTP
// settings written only when they changed and, when another administrator changed them meanwhile,
// only on Yes, the address the test sending asks for, the hosting provider's sending and the invalid
// addresses.
#include <gtest/gtest.h>

#include <fstream>

#include "administration/DeclarerClassesAdministration.h"
#include "administration/entites/tests/EssaiServeurAdministre.h"
#include "administration/extensions/ServiceConfigurationSMTPServeur.h"
#include "administration/serveurs/tests/ServeurAnonymeEssai.h"
#include "comm/DeclarerClassesComm.h"
#include "comm/channels/AdresseSocket.h"
#include "comm/interlocutor/DescriptionApplication.h"
#include "comm/interlocutor/UtilitaireInterlocuteursDistants.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "database/tests/essai/ServicesServeurDonneesEssai.h"
#include "foundation/DeclarerClasses.h"
#include "foundation/object/InterfaceExtensible.h"
#include "mail/DeclarerClassesMail.h"
#include "mail/ResultatEnvoiCourriers.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/win/GestionnaireServices.h"
#include "screens/communs/FrameSaisieAdresseEMail.h"
#include "screens/parametres/FicheConfigurationSmtp.h"
#include "screens/parametres/FrameConfigurationEnvoiEmailServeur.h"
#include "screens/tests/EcransEssai.h"
#include "shell/DeclarerClassesApplication.h"
#include "shell/noyau/tests/EssaiApplication.h"
#include "shell/traitements/ImplGestionTraitementDiffere.h"
#include "system/DeclarerClassesSysteme.h"
#include "system/environnement/InformationApplication.h"
#include "system/threads/AttenteApplication.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/FauxServeurDonneesEssai.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/TournerBoucle.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBGroupBox.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/forms/KBSkinForm.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/messages/KBBoiteDeDialogue.h"
#include "users/DeclarerClassesUtilisateurs.h"

namespace orv {
namespace {

TPoint Milieu(const TControl& AControle) { return {AControle.Width() / 2, AControle.Height() / 2}; }

// The address entry a dialog hosts, among its controls at any depth.
TFrameSaisieAdresseEMail* SaisieAdresseDans(TWinControl& AParent) {
  for (int i = 0; i < AParent.ControlCount(); ++i) {
    TControl* controle = AParent.Controls(i);
    if (auto* frame = dynamic_cast<TFrameSaisieAdresseEMail*>(controle)) return frame;
    if (auto* conteneur = dynamic_cast<TWinControl*>(controle))
      if (TFrameSaisieAdresseEMail* frame = SaisieAdresseDans(*conteneur)) return frame;
  }
  return nullptr;
}

// A click on the OK button of a general dialog.
void ValiderBoite(TCustomForm& AFiche) {
  auto& boite = dynamic_cast<TKBCustomBoiteDeDialogue&>(AFiche);
  TKBButton* ok = boite.Bouton(KBBOK);
  ASSERT_NE(ok, nullptr);
  SimulerClic(*ok, Milieu(*ok));
}

// Answers the two address entries of a test as they come up (polling the loop, bounded): an
// ill-formed address first, then, once it is shown back in red, a good one.
void RepondreAdresses(int& AEntrees, int ATours = 2000) {
  BoucleEssais().Poster([&AEntrees, ATours] {
    TCustomForm* fiche = test::FicheModale();
    TFrameSaisieAdresseEMail* frame = fiche ? SaisieAdresseDans(*fiche) : nullptr;
    if (frame && fiche->ModalResult() == mrNone) {
      if (AEntrees == 0 && frame->GetAdresse().empty()) {
        frame->zizSaisieAdresse->SetText(u"pas une adresse");
        ValiderBoite(*fiche);
        AEntrees = 1;
      } else if (AEntrees == 1 && frame->GetAdresse() == u"pas une adresse") {
        frame->zizSaisieAdresse->SetText(u"direction@lycee.fr");
        ValiderBoite(*fiche);
        AEntrees = 2;
        return;
      }
    }
    if (ATours > 0)
      RepondreAdresses(AEntrees, ATours - 1);
    else
      ADD_FAILURE() << "the address entries did not come";
  });
}

class ConfigurationEnvoiEmailServeur : public test::EcransEssai {
protected:
  ConfigurationEnvoiEmailServeur() {
    DeclarerClassesFondation();
    DeclarerClassesSysteme();
    DeclarerClassesComm();
    DeclarerClassesApplication();
    DeclarerClassesBaseDonnees();
    DeclarerClassesUtilisateurs();
    DeclarerClassesMail();
    DeclarerClassesAdministration();
    test::DeclarerServicesServeurDonneesEssai();
    TServicesApplication::SetBouclePrincipaleEnCours(true);
  }
  ~ConfigurationEnvoiEmailServeur() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IAttente::IID);
    FFiche.reset();
    if (FServeur) LibererEntite(FServeur);
    test::TournerBoucleJusqua(
        BoucleEssais(), [] { return false; }, 20);
    if (FPair) FPair->Arreter();
    FGestion->Terminer();
    TServicesApplication::SetBouclePrincipaleEnCours(false);
  }

  // The fake server with its e-mail sending service and the options given, an entity connected to
  // it, and the tab in a window of its own.
  void Demarrer(std::vector<std::string> AOptions = {"--envoi-emails", "1"}) {
    int port = 0;
    ASSERT_NO_FATAL_FAILURE(test::DemarrerFauxServeurDonnees(FPair, port, FBase.Chemin(), AOptions));
    FInformation = Creer<TInformationApplication>(true, u"ORVALIS", PKB_OV, GAI_AdminServeurDonnees,
                                                  TypeVersion{2026, 1, 0, 5}, 1, FRANCE, 0);
    FServeur = CreerPossede<test::TServeurAnonymeEssai>(
        Ref<IFabriqueConnecteursServicesCommunication>(
            Creer<TFabriqueConnecteursClientsSockets>(
                AdresseSocketDeTexte(kFamilleIPv4, u"127.0.0.1:" + IntToStr(static_cast<int64_t>(port))))
                .get()),
        0, u"{6E2F3B51-8C4D-4F72-A019-3D5C7B9E1F25}", FVerrou, FGestion, FInformation, nullptr, false, u"IconeServeur",
        u"IconeServeur64", GAI_ServeurDonnees, FAttente, DescriptionApplicationConsole(*FInformation),
        test::HorlogeEssai, &FServices);
    ASSERT_TRUE(test::TournerBoucleJusqua(
        BoucleEssais(), [&] { return FServeur->InterlocuteurServeur() != nullptr; }, 20000));
    ChiffrerCanal(FServeur->InterlocuteurServeur(), TBytes{'c', 'l', 'e', ' ', 'd', 'u', ' ', 'p', 'o', 's', 't', 'e'});
    bool cle = false;
    for (int i = 0; i < 200 && !cle; ++i) {
      const std::string ligne = FPair->LireLigne(5000);
      if (ligne.empty()) break;
      cle = ligne.rfind("cle", 0) == 0;
    }
    ASSERT_TRUE(cle);
    Ref<test::IServiceEditionServeurEssai> edition;
    ASSERT_TRUE(FServeur->TryGetServiceType(edition));
    const Guid session = edition->OuvrirSession();
    ASSERT_TRUE(FServeur->GestionSessions()->CreerSessionClientExecutable(
        PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 1}, u"poste", true, Guid(), true, session,
        Guid::Litteral("{3C1D0E2F-2222-3333-4444-555566667778}"), Guid(), nullptr, 0, TypeStatutConnexion{}, 0,
        kIdentAdminServeurAnonyme, 0, 0, true, 0));
    const Ref<IServiceConfigurationSMTPServeur> service = ServiceConfigurationSMTPServeur(*FServeur);
    ASSERT_TRUE(service);
    FFiche = std::make_unique<TKBSkinForm>(nullptr);
    FFiche->SetBounds(0, 0, 781, 555);
    FFrame = &Creer<TFrameConfigurationEnvoiEmailServeur>(*FFiche, FInformation, nullptr, FAttente, service);
    FFrame->SetParent(FFiche.get());
    FFrame->SetAlign(alClient);
  }

  // The peer's "smtp" lines written so far.
  std::vector<std::string> AppelsSmtp() {
    std::vector<std::string> lignes;
    for (std::string ligne = FPair->LireLigne(300); !ligne.empty(); ligne = FPair->LireLigne(300))
      if (ligne.rfind("smtp ", 0) == 0) lignes.push_back(ligne.substr(5));
    return lignes;
  }

  // Types ATexte into AChamp and leaves it for another field.
  void Saisir(TKBEdit& AChamp, StringView ATexte, TWinControl& ASuivant) {
    AChamp.SetFocus();
    AChamp.SelectAll();
    SimulerCaracteres(ATexte);
    ASuivant.SetFocus();
    TraiterEvenements();
  }

  test::DossierTemporaire FBase;
  Ref<IAttente> FAttente{Creer<TAttenteApplicationVcl>(true, BoucleEssais()).get()};
  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  Ref<test::TVerrouServeurEssai> FVerrou = Creer<test::TVerrouServeurEssai>();
  TGestionnaireServicesFactice FServices;
  Ref<IInformationApplication> FInformation;
  std::unique_ptr<test::ProcessusExterne> FPair;
  std::unique_ptr<test::TServeurAnonymeEssai> FServeur;
  std::unique_ptr<TKBSkinForm> FFiche;
  TFrameConfigurationEnvoiEmailServeur* FFrame = nullptr;
};

TEST_F(ConfigurationEnvoiEmailServeur, LoadingReadsTheServerAndWritesNothing) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  EXPECT_EQ(AppelsSmtp(),
            (std::vector<std::string>{"GetConfiguration", "GetInfosEnvoiMailServeur", "GetEnvoiServeurPossible",
                                      "GetActivationEnvoiNotifications", "LaBEEEstVide"}));
  TFrameConfigurationEnvoiEmailServeur& f = *FFrame;
  EXPECT_FALSE(f.PanelAnneePrecedente->Visible()) << "the server's store holds mails";
  EXPECT_EQ(f.grpConfigSMTP->Caption(), u"Déléguer l'envoi de tous les e-mails au serveur Orvalis");
  EXPECT_EQ(f.EditNomExpediteur->Text(), u"Lycée Jean Moulin");
  EXPECT_EQ(f.LBResumeServeurSMTP->Caption(), u"smtp.lycee.fr:587");
  // Without the hosting provider's sending, its choices are hidden and the own SMTP title shows.
  EXPECT_FALSE(f.RBServiceKerbel->Visible() || f.btnAdressesIncorrectes->Visible());
  EXPECT_TRUE(f.PanelPropreSMTP->Visible());
  EXPECT_TRUE(f.btnTesterEnvoi->Enabled());
  EXPECT_FALSE(f.lblParametresIncomplets->Visible());
  FFiche->Show();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*FFiche), "envoi-emails"));
  FFiche->Hide();
}

TEST_F(ConfigurationEnvoiEmailServeur, ASenderOutsideTheDomainsTurnsRedUntilTheProtectionIsOff) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  AppelsSmtp();
  TFrameConfigurationEnvoiEmailServeur& f = *FFrame;
  FFiche->Show();
  TraiterEvenements();
  Saisir(*f.EditAdresseExpediteurSMTP, u" secretariat@ailleurs.fr ", *f.EditDomainesAutorises);
  EXPECT_EQ(AppelsSmtp(), std::vector<std::string>{"SetAdresseExpediteurSmtpEnvoiMailServeur secretariat@ailleurs.fr"});
  EXPECT_EQ(f.EditAdresseExpediteurSMTP->Text(), u" secretariat@ailleurs.fr ");  // kept as typed
  EXPECT_EQ(f.LBAdresseExpediteurSMTP->Font().Color(), TColor{0x1E00DC});
  EXPECT_EQ(f.EditAdresseExpediteurSMTP->Font().Color(), TColor{0x1E00DC});
  EXPECT_NE(f.EditAdresseExpediteurSMTP->Hint().find(u"fortement conseillé"), String::npos);

  // A refresh while a field is being typed reads nothing.
  f.EditDomainesAutorises->SetFocus();
  f.Actualiser();
  EXPECT_TRUE(AppelsSmtp().empty());

  SimulerClic(*f.CBDesactivationProtectionDomaine, {6, 8});
  // Leaving the domains field writes them too.
  EXPECT_EQ(AppelsSmtp(), (std::vector<std::string>{"SetListeDomainesAutorises college.fr",
                                                    "SetDesactivationProtectionDomainesNonAutorises 1"}));
  EXPECT_EQ(f.LBAdresseExpediteurSMTP->Font().Color(), clWindowText);
  EXPECT_EQ(f.EditAdresseExpediteurSMTP->Hint(), u"");

  // Unchecking the delegation disables the group and the test, without the incomplete message.
  f.grpConfigSMTP->CaseTitre()->SetFocus();
  SimulerClic(*f.grpConfigSMTP->CaseTitre(), {6, 8});
  EXPECT_EQ(AppelsSmtp().front(), "SetEnvoiServeurPossible 0");
  EXPECT_FALSE(f.PanelNomExpediteur->Enabled() || f.EditAdresseExpediteurSMTP->Enabled());
  EXPECT_FALSE(f.btnTesterEnvoi->Enabled() || f.lblParametresIncomplets->Visible());
  FFiche->Hide();
}

TEST_F(ConfigurationEnvoiEmailServeur, TheSmtpSettingsAreWrittenOnlyWhenChangedAndAfterAnotherAdministratorOnYes) {
  const std::filesystem::path autre = FBase.Chemin() / "autre-administrateur";
  ASSERT_NO_FATAL_FAILURE(Demarrer({"--envoi-emails", "1", "--autre-administrateur", autre.string()}));
  AppelsSmtp();
  TFrameConfigurationEnvoiEmailServeur& f = *FFrame;
  FFiche->Show();
  TraiterEvenements();
  const auto dialogue = [](const char16_t* AServeur) {
    test::QuandModale([AServeur](TCustomForm& AFiche) {
      auto& d = dynamic_cast<TFicheConfigurationSmtp&>(AFiche);
      if (AServeur) d.Frame->EditSmtp->SetText(AServeur);
      SimulerClic(*d.btnValider, Milieu(*d.btnValider));
    });
    return true;
  };
  // OK without change: nothing read, nothing written.
  dialogue(nullptr);
  SimulerClic(*f.BTParametresSMTP, Milieu(*f.BTParametresSMTP));
  EXPECT_TRUE(AppelsSmtp().empty());

  // Changed here while another administrator changed the server's: asked, No keeps the server's.
  const struct {
    const char* Autre;  // the other administrator's server
    TModalResult Reponse;
    std::vector<std::string> Appels;
    const char16_t* Resume;
  } cas[] = {
      {"smtp.autre.fr", mrNo, {"GetConfiguration"}, u"smtp.autre.fr:587"},
      {"smtp.tiers.fr", mrYes, {"GetConfiguration", "SetConfiguration smtp.nouveau.fr:587"}, u"smtp.nouveau.fr:587"},
  };
  for (const auto& c : cas) {
    std::ofstream(autre) << c.Autre << "\n";
    const size_t messages = TextesMessages().size();
    FMessages->Repondre({c.Reponse});
    dialogue(u"smtp.nouveau.fr");
    SimulerClic(*f.BTParametresSMTP, Milieu(*f.BTParametresSMTP));
    EXPECT_EQ(AppelsSmtp(), c.Appels);
    ASSERT_EQ(TextesMessages().size(), messages + 1) << testing::PrintToString(TextesMessages());
    EXPECT_EQ(TextesMessages().back(),
              u"La configuration SMTP a été modifiée par un autre utilisateur.\r\nSouhaitez-vous poursuivre et "
              u"remplacer cette configuration par la vôtre ?");
    EXPECT_EQ(f.LBResumeServeurSMTP->Caption(), c.Resume);
  }
  FFiche->Hide();
}

TEST_F(ConfigurationEnvoiEmailServeur, TheTestAsksAnAddressUntilItIsWellFormed) {
  ASSERT_NO_FATAL_FAILURE(Demarrer({"--envoi-emails", "1", "--test-smtp-muet", "1"}));
  AppelsSmtp();
  TFrameConfigurationEnvoiEmailServeur& f = *FFrame;
  FFiche->Show();
  TraiterEvenements();
  // An ill-formed address brings the entry back with the text; the second one is taken.
  int entrees = 0;
  RepondreAdresses(entrees);
  SimulerClic(*f.btnTesterEnvoi, Milieu(*f.btnTesterEnvoi));
  EXPECT_EQ(entrees, 2);
  ASSERT_FALSE(FMessages->Appels().empty());

  // Cancel at the address stops the test without a server call.
  const size_t messages = FMessages->Appels().size();
  AppelsSmtp();
  test::QuandModale([](TCustomForm& AFiche) {
    TKBButton* annuler = dynamic_cast<TKBCustomBoiteDeDialogue&>(AFiche).Bouton(KBBCancel);
    ASSERT_NE(annuler, nullptr);
    SimulerClic(*annuler, Milieu(*annuler));
  });
  SimulerClic(*f.btnTesterEnvoi, Milieu(*f.btnTesterEnvoi));
  EXPECT_TRUE(AppelsSmtp().empty());
  EXPECT_EQ(FMessages->Appels().size(), messages);
  FFiche->Hide();
}

// Answers the test's address entry with a good address, then, when AAvancer, moves the test clock
// past the three minutes the console waits for the server's call back.
void RepondreAdresseTest(bool& ARepondu, bool AAvancer, int ATours = 2000) {
  BoucleEssais().Poster([&ARepondu, AAvancer, ATours] {
    TCustomForm* fiche = test::FicheModale();
    TFrameSaisieAdresseEMail* frame = fiche ? SaisieAdresseDans(*fiche) : nullptr;
    if (frame && fiche->ModalResult() == mrNone) {
      frame->zizSaisieAdresse->SetText(u"direction@lycee.fr");
      ValiderBoite(*fiche);
      ARepondu = true;
      if (AAvancer) BoucleEssais().Poster([] { AvancerTemps(180001); });
      return;
    }
    if (ATours > 0)
      RepondreAdresseTest(ARepondu, AAvancer, ATours - 1);
    else
      ADD_FAILURE() << "the address entry did not come";
  });
}

// The console's callback goes over the wire (the server receives the test); a server that never
// calls back leaves the console waiting three minutes, then the test fails.
TEST_F(ConfigurationEnvoiEmailServeur, AServerThatNeverCallsBackFailsAfterThreeMinutes) {
  ASSERT_NO_FATAL_FAILURE(Demarrer({"--envoi-emails", "1", "--test-smtp-muet", "1"}));
  TSingletonDictionnaireExtensions::AjouterExtensions({IAttente::IID}, Ref<IInterface>(FAttente.get()));
  AppelsSmtp();
  TFrameConfigurationEnvoiEmailServeur& f = *FFrame;
  FFiche->Show();
  TraiterEvenements();
  AvancerTemps(0);
  bool repondu = false;
  RepondreAdresseTest(repondu, true);
  SimulerClic(*f.btnTesterEnvoi, Milieu(*f.btnTesterEnvoi));
  EXPECT_TRUE(repondu);
  EXPECT_EQ(AppelsSmtp(), std::vector<std::string>{"Tester direction@lycee.fr"});
  ASSERT_FALSE(FMessages->Appels().empty());
  EXPECT_EQ(FMessages->Appels().back().Titre, u"La connexion avec le serveur SMTP a échoué");
  FFiche->Hide();
}

// A server that calls back at once: the console's wait ends with the server's result and trace,
// long before the three minutes.
TEST_F(ConfigurationEnvoiEmailServeur, TheServersCallBackEndsTheTest) {
  ASSERT_NO_FATAL_FAILURE(Demarrer({"--envoi-emails", "1"}));
  TSingletonDictionnaireExtensions::AjouterExtensions({IAttente::IID}, Ref<IInterface>(FAttente.get()));
  AppelsSmtp();
  TFrameConfigurationEnvoiEmailServeur& f = *FFrame;
  FFiche->Show();
  TraiterEvenements();
  AvancerTemps(0);
  bool repondu = false;
  RepondreAdresseTest(repondu, false);
  SimulerClic(*f.btnTesterEnvoi, Milieu(*f.btnTesterEnvoi));
  EXPECT_TRUE(repondu);
  EXPECT_EQ(AppelsSmtp(), std::vector<std::string>{"Tester direction@lycee.fr"});
  ASSERT_FALSE(FMessages->Appels().empty());
  EXPECT_EQ(FMessages->Appels().back().Titre,
            u"La connexion avec le serveur SMTP a pu être établie à partir de ce poste.");
  // The server's own result, read back from the call.
  EXPECT_EQ(FMessages->Appels().back().Texte,
            Creer<TResultatEnvoiMailServeur>(true, 1u, 0u, std::vector<String>{})->GetMessage());
  FFiche->Hide();
}

TEST_F(ConfigurationEnvoiEmailServeur, TheHostingProvidersSendingAndTheInvalidAddresses) {
  ASSERT_NO_FATAL_FAILURE(Demarrer({"--envoi-emails", "2"}));
  AppelsSmtp();
  TFrameConfigurationEnvoiEmailServeur& f = *FFrame;
  FFiche->Show();
  TraiterEvenements();
  EXPECT_TRUE(f.RBServiceKerbel->Visible() && f.RBPropreSMTP->Checked());
  EXPECT_FALSE(f.PanelPropreSMTP->Visible());
  SimulerClic(*f.RBServiceKerbel, {6, 8});
  EXPECT_EQ(AppelsSmtp(), std::vector<std::string>{"SetEnvoiServeurParApi 1"});
  // Only the sender's name counts now; the own server's fields are disabled.
  EXPECT_FALSE(f.EditAdresseExpediteurSMTP->Enabled() || f.PanelParametresSMTP->Enabled());
  EXPECT_TRUE(f.btnAdressesIncorrectes->Enabled());
  f.EditNomExpediteur->SetText(u"");
  EXPECT_FALSE(f.btnTesterEnvoi->Enabled());
  EXPECT_TRUE(f.lblParametresIncomplets->Visible());
  EXPECT_EQ(f.LBNomExpediteur->Font().Color(), TColor{0x1E00DC});

  SimulerClic(*f.btnAdressesIncorrectes, Milieu(*f.btnAdressesIncorrectes));
  EXPECT_EQ(AppelsSmtp(), std::vector<std::string>{"GetAdressesIncorrectes"});
  EXPECT_EQ(TextesMessages().back(), u"Félicitations, vous n'avez envoyé aucun e-mail vers des adresses incorrectes.");
  FFiche->Hide();
}

}  // namespace
}  // namespace orv
