// The update settings frame over an update client that records what it is sent: the status by the
// service manager's state and the client's connection, the normal and expert options, the latest
// version option sent back unchanged, the hour shown and typed, the search, and the link that
// starts a stopped update service then reads everything again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "administration/serveurs/GestionServeurAdministreSignale.h"
#include "foundation/DeclarerClasses.h"
#include "foundation/object/InterfaceExtensible.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/win/GestionnaireServices.h"
#include "screens/parametres/ActionMiseAJour.h"
#include "screens/parametres/FrameConfigMaj.h"
#include "screens/tests/EcransEssai.h"
#include "system/environnement/InformationApplication.h"
#include "ui/controls/KBGroupBox.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/messages/KBBoiteDeDialogue.h"

namespace orv {
namespace {

// An update client that answers what the test set and notes the settings it is sent.
class TClientSvcMajFrameEssai : public TObjetInterfacable, public IClientSvcMaj {
  ORV_CLASSE(TClientSvcMajFrameEssai, TObjetInterfacable, IClientSvcMaj, ISourceJournalEvenements)
public:
  TClientSvcMajFrameEssai() : TObjetInterfacable(true) {}

  bool EstConnecte() override { return Connecte; }
  bool ServiceTelechargementAccessible() override { return Telechargement; }
  TypeParamClientSvcMaj GetParam() override { return Param; }
  // Each call keeps the parameters twice: in Param, so that the next GetParam answers what was
  // just sent, and at the end of Envois, so that a test can count the sendings and compare each
  // one.
  void SetParam(const TypeParamClientSvcMaj& AParam) override {
    Param = AParam;
    Envois.push_back(AParam);
  }
  Ref<IInformationApplication> GetInformationApplication() override { return Information; }
  TypeVersion GetMeilleureVersion() override { return Meilleure; }
  void SetMeilleureVersion(const TypeVersion& AVersion) override { Meilleure = AVersion; }
  void Demarrer() override {}
  void Arreter() override {}
  void AttendreConnexionServiceMaj() override { ++Attentes; }
  // The call is counted before the exception, so a search that fails still adds one to Recherches.
  // The false answer means the test never follows a successful update.
  bool MettreAJour() override {
    ++Recherches;
    if (Erreur) throw Exception(u"Service injoignable");
    return false;
  }
  bool MajProgrammee(TypeProduitKerbel&, TypeGenreApplicationKerbel&, TypeVersion&, int32_t&,
                     TypeNatureDelaiAvantMaj&) override {
    return false;
  }
  void AjouterAbonne(const Ref<IAbonneClientSvcMaj>&) override {}
  void EnleverAbonne(const Ref<IAbonneClientSvcMaj>&) override {}
  Ref<IClientBasNiveauSvcMaj> GetClientBasNiveau() override { return nullptr; }
  Ref<IDOMDocument> GetDocumentJournal(const TypeCategories&, int) override { return nullptr; }
  Ref<IDOMDocument> GetDocumentExtraction(const std::vector<String>&) override { return nullptr; }

  bool Connecte = true;
  bool Telechargement = true;
  bool Erreur = false;
  TypeParamClientSvcMaj Param;
  TypeVersion Meilleure{2026, 1, 0, 5};
  // The same version as the default Meilleure, 2026.1.0.5, so a test that wants a newer version to
  // be offered has to set one itself.
  Ref<IInformationApplication> Information = Creer<TInformationApplication>(
      true, u"ORVALIS", PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 1, 0, 5}, 1, FRANCE, 0);
  std::vector<TypeParamClientSvcMaj> Envois;
  int Attentes = 0;
  int Recherches = 0;
};

// The console's service management as the link reaches it: a start of the unit in the fake manager.
class TConfigurationServicesMajEssai : public TObjetInterfacable, public IConfigurationServicesWindows {
  ORV_CLASSE(TConfigurationServicesMajEssai, TObjetInterfacable, IConfigurationServicesWindows)
public:
  explicit TConfigurationServicesMajEssai(TGestionnaireServicesFactice& AServices)
      : TObjetInterfacable(true), FServices(AServices) {}
  // Actions other than a start are ignored. After the start command the unit's state is set to
  // active here, since the frame reads the state again afterwards and has to find the service
  // running.
  void GererServiceWindows(TypeGenreActionServiceWindows AAction, const String& AIdentifiant,
                           const Ref<IParametresServicesNT>&, bool, bool, const String&) override {
    if (AAction != GASW_Demarrage) return;
    FServices.DemarrerUnite(AIdentifiant);
    FServices.Unite(AIdentifiant).Proprietes.ActiveState = u"active";
  }
  void AfficherGestionServiceWindows(const String&) override {}

private:
  // Held by reference, not owned: the manager must outlive this object, which the extension
  // dictionary may keep after the test body ends.
  TGestionnaireServicesFactice& FServices;
};

// Each test sets the service state, the client's answers and any extension first, then calls
// Ouvrir, because the frame reads them while it initialises. What the user does is then judged by
// FClient's records, FServices' commands and the controls themselves.
class ConfigMaj : public test::EcransEssai {
protected:
  ConfigMaj() {
    DeclarerClassesFondation();
    // The service runs by default; only the test of the stopped service changes this.
    FServices.Unite(u"MajKerbelService").Proprietes.ActiveState = u"active";
    FForme.SetBounds(0, 0, 560, 320);
  }
  // The dictionary is a singleton that outlives the fixture, and the extension registered in it
  // refers to FServices. It is removed here, in the destructor's body, while the members still
  // exist. The removal runs after every test, including those that registered nothing.
  ~ConfigMaj() override {
    FForme.Hide();
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().SupprimerExtension(
        IConfigurationServicesWindows::IID);
  }

  // Builds the frame, places and shows it, initialises it with the client, then runs the pending
  // events so that the caller sees a settled screen. The modifiers go into a member because the
  // frame receives a function that reads them when it is called, possibly after this method has
  // returned.
  TFrameConfigMaj& Ouvrir(TShiftState AModificateurs = {}) {
    FModificateurs = AModificateurs;
    FFrame = &Creer<TFrameConfigMaj>(
        FForme, [this] { return FModificateurs; }, &FServices);
    FFrame->SetParent(&FForme);
    FFrame->SetAlign(alClient);
    FForme.Show();
    FFrame->Initialiser(Ref<IClientSvcMaj>(FClient.get()));
    TraiterEvenements();
    return *FFrame;
  }

  // Declared before the form and the client, so destroyed after them: the frame holds this
  // manager's address.
  TGestionnaireServicesFactice FServices;
  Ref<TClientSvcMajFrameEssai> FClient = Creer<TClientSvcMajFrameEssai>();
  TShiftState FModificateurs;
  TForm FForme{nullptr};
  // The frame of the last Ouvrir. A test that opens a second one frees this one first, otherwise
  // two frames would fill the same form.
  TFrameConfigMaj* FFrame = nullptr;
};

TEST_F(ConfigMaj, AStoppedServiceShowsTheLinkWhichStartsItAndReadsAgain) {
  FServices.Unite(u"MajKerbelService").Proprietes.ActiveState = u"inactive";
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(
      IConfigurationServicesWindows::IID,
      Ref<IInterface>(Creer<TConfigurationServicesMajEssai>(FServices)->CommeIInterface()));
  TFrameConfigMaj& f = Ouvrir();
  EXPECT_EQ(f.LabelConnecte->Caption(), u"Le service de mise à jour est arrêté.");
  // TColor puts blue in the high byte and red in the low one, so 0x0000FF is red.
  EXPECT_EQ(f.LabelConnecte->Font().Color(), TColor(0x0000FF));
  ASSERT_TRUE(f.hlAction->Visible());
  EXPECT_EQ(f.hlAction->Caption(), u"Démarrer le service de mise à jour");

  SimulerClic(*f.hlAction, TPoint{5, 5});
  TraiterEvenements();
  // The whole list is compared: opening the frame sends no command, and the click sends exactly
  // one start.
  EXPECT_EQ(FServices.Commandes(), (std::vector<String>{u"start MajKerbelService"}));
  // One wait at the opening and one after the link.
  EXPECT_EQ(FClient->Attentes, 2) << "initialised again";
  EXPECT_FALSE(f.hlAction->Visible());
  EXPECT_FALSE(f.LabelConnecte->Visible()) << "connected, normal options: no text";
}

TEST_F(ConfigMaj, TheStatusFollowsTheClientsConnection) {
  struct Cas {
    bool Connecte, Telechargement;
    TShiftState Modificateurs;
    const char16_t* Texte;
    TColor Couleur;
    bool Boutons;
  };
  // The second case needs Shift and Ctrl because a working connection shows no text with the
  // normal options. In the same byte order, 0x00A5FF is orange and 0x008000 green.
  const Cas cas[] = {
      {true,
       false,
       {},
       u"Administration Serveur Orvalis est connecté au service de mise à jour, mais ce dernier ne parvient pas à "
       u"accéder à internet.",
       TColor(0x00A5FF),
       true},
      {true,
       true,
       {ssShift, ssCtrl},
       u"Administration Serveur Orvalis est connecté au service de mise à jour.",
       TColor(0x008000),
       true},
      {false,
       true,
       {},
       u"Administration Serveur Orvalis ne parvient pas à accéder au service de mise à jour.",
       TColor(0x0000FF),
       false},
  };
  for (const Cas& c : cas) {
    FClient->Connecte = c.Connecte;
    FClient->Telechargement = c.Telechargement;
    TFrameConfigMaj& f = Ouvrir(c.Modificateurs);
    EXPECT_TRUE(f.LabelConnecte->Visible());
    EXPECT_EQ(f.LabelConnecte->Caption(), c.Texte);
    EXPECT_EQ(f.LabelConnecte->Font().Color(), c.Couleur);
    EXPECT_EQ(f.btnRechercherMaj->Enabled() && f.btnJournal->Enabled(), c.Boutons);
    Liberer(FFrame);
  }
}

TEST_F(ConfigMaj, NormalOptionsSendTheirChoiceWithTheLatestVersionOptionUnchanged) {
  // The latest version option is set beside the automatic one to show that a click on the box
  // takes away only the latter.
  FClient->Param.OptionsMaj = {osmMajAutomatique, osmDerniereVersion};
  TFrameConfigMaj& f = Ouvrir();
  EXPECT_FALSE(f.ModeExpert());
  EXPECT_FALSE(f.gbMajAutomatique->Visible() || f.PanelMajHeureFixe->Visible() || f.cbMajDemarrage->Visible());
  ASSERT_TRUE(f.cbMajDesQuePossible->Visible());
  EXPECT_EQ(f.cbMajDesQuePossible->Caption(), u"Activer la mise à jour automatique");
  EXPECT_TRUE(f.cbMajDesQuePossible->Checked());
  SimulerClic(*f.cbMajDesQuePossible, TPoint{6, 8});
  // A single sending also proves that opening the frame wrote nothing.
  ASSERT_EQ(FClient->Envois.size(), 1u);
  EXPECT_EQ(FClient->Envois[0].OptionsMaj, TypeOptionsSvcMaj{osmDerniereVersion});
}

TEST_F(ConfigMaj, AFixedHourShowsItsHourAndATypedHourIsStoredInMinutes) {
  // The fixed hour without the automatic option: the panel shows, but its box is unchecked and the
  // hour is disabled until the click adds osmMajAutomatique.
  FClient->Param.OptionsMaj = {osmMajHeureFixe};
  // Minutes since midnight: 8 × 60 + 30 = 510, shown as 08h30.
  FClient->Param.HeureMaj = 510;
  TFrameConfigMaj& f = Ouvrir();
  ASSERT_TRUE(f.PanelMajHeureFixe->Visible());
  EXPECT_FALSE(f.cbMajHeureFixe->Checked());
  EXPECT_EQ(f.edHeureMaj->Caption(), u"08h30");
  EXPECT_FALSE(f.edHeureMaj->Enabled());
  SimulerClic(*f.cbMajHeureFixe, TPoint{6, 8});
  ASSERT_EQ(FClient->Envois.size(), 1u);
  EXPECT_EQ(FClient->Envois[0].OptionsMaj, (TypeOptionsSvcMaj{osmMajAutomatique, osmMajHeureFixe}));
  EXPECT_TRUE(f.edHeureMaj->Enabled());
  // The hour is passed as a fraction of a day: 9.25 / 24 is 9 hours and a quarter, stored as 9 ×
  // 60 + 15 = 555 minutes.
  f.SaisirHeureMaj(9.25 / 24, u"09h15");
  EXPECT_EQ(FClient->Envois.back().HeureMaj, 555);
  EXPECT_EQ(f.edHeureMaj->Caption(), u"09h15");
}

TEST_F(ConfigMaj, ExpertOptionsChooseBetweenAFixedHourAndAsSoonAsPossible) {
  // Automatic without a fixed hour is what the "as soon as possible" radio button stands for;
  // choosing the other button adds osmMajHeureFixe.
  FClient->Param.OptionsMaj = {osmMajAutomatique};
  TFrameConfigMaj& f = Ouvrir({ssShift, ssCtrl});
  EXPECT_TRUE(f.ModeExpert());
  EXPECT_TRUE(f.gbMajAutomatique->Visible() && f.cbMajDemarrage->Visible());
  EXPECT_FALSE(f.PanelMajHeureFixe->Visible() || f.cbMajDesQuePossible->Visible());
  EXPECT_TRUE(f.rbMajDesQuePossible->Checked());
  EXPECT_EQ(f.cbMajDemarrage->Caption(), u"Mettre à jour à chaque connexion");
  SimulerClic(*f.rbMajHeureFixe, TPoint{6, 8});
  ASSERT_EQ(FClient->Envois.size(), 1u);
  EXPECT_EQ(FClient->Envois[0].OptionsMaj, (TypeOptionsSvcMaj{osmMajAutomatique, osmMajHeureFixe}));
  EXPECT_TRUE(f.edHeureMaj->Enabled());
  // In expert mode the hour field sits in the group box, so it stays usable while
  // PanelMajHeureFixe is hidden.
  EXPECT_EQ(f.edHeureMaj->Parent(), f.gbMajAutomatique);
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(FForme), "config-maj-expert"));
}

TEST_F(ConfigMaj, TheNewerVersionLineAndTheSearchButton) {
  // An empty version stands for none known: the search button is hidden and the journal button
  // takes its place.
  FClient->Meilleure = TypeVersion();
  TFrameConfigMaj& vide = Ouvrir();
  EXPECT_FALSE(vide.btnRechercherMaj->Visible()) << "no best version known";
  EXPECT_EQ(vide.btnJournal->Left(), vide.btnRechercherMaj->Left());
  EXPECT_EQ(vide.LabelMeilleureVersion->Caption(), u"");
  Liberer(FFrame);

  FClient->Meilleure = TypeVersion{2026, 2, 0, 1};
  TFrameConfigMaj& f = Ouvrir();
  EXPECT_TRUE(f.btnRechercherMaj->Visible());
  // Only the start of the line is checked, not how the version after it is written.
  EXPECT_NE(f.LabelMeilleureVersion->Caption().find(u"Il existe une mise à jour plus récente : "), String::npos);
  // Set once the frame is open, so that the failure comes from the click alone; the exception's
  // text must then reach the user as a message.
  FClient->Erreur = true;
  SimulerClic(*f.btnRechercherMaj, TPoint{10, 10});
  TraiterEvenements();
  EXPECT_EQ(FClient->Recherches, 1);
  EXPECT_EQ(TextesMessages(), (std::vector<String>{u"Service injoignable"}));
}

TEST_F(ConfigMaj, TheUpdateCommandShowsTheSettingsOfTheRegisteredClientInADialog) {
  FClient->Meilleure = TypeVersion{2026, 2, 0, 1};
  // The action is not given the client: it has to find it in the dictionary, so the registration
  // comes before Execute.
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(
      IClientSvcMaj::IID, Ref<IInterface>(FClient->CommeIInterface()));
  TAction_MiseAJour& action = Creer<TAction_MiseAJour>(
      FForme, [] { return TShiftState{}; }, &FServices);
  EXPECT_EQ(action.Caption(), u"Mise à jour ...");
  String titre;
  bool frameInitialisee = false;
  // Prepared before Execute, which returns only once the dialog is closed. The function inspects
  // the dialog while it is open, then clicks its close button to let Execute end.
  test::QuandModale([&](TCustomForm& AFiche) {
    titre = AFiche.Caption();
    TraiterEvenements();
    frameInitialisee = FClient->Attentes == 1;
    EXPECT_TRUE(ComparerAvecReference(*CaptureControle(AFiche), "mise-a-jour"));
    auto& boite = dynamic_cast<TKBCustomBoiteDeDialogue&>(AFiche);
    ASSERT_NE(boite.Bouton(KBBFermer), nullptr);
    SimulerClic(*boite.Bouton(KBBFermer), TPoint{10, 10});
  });
  action.Execute();
  // The fixture's destructor removes only the service management extension, so the client is taken
  // out here, or later tests would still find it.
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().SupprimerExtension(IClientSvcMaj::IID);
  EXPECT_EQ(titre, u"Mise à jour");
  EXPECT_TRUE(frameInitialisee);
  EXPECT_EQ(test::FicheModale(), nullptr);
}

}  // namespace
}  // namespace orv
