#include "app/fenetres/FichePrincipaleAdminServeur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>

#include "administration/serveurs/ListeServeursAdministresADistance.h"
#include "administration/serveurs/tests/EssaiVerrouConsole.h"
#include "app/coeur/GestionInstancesApplication.h"
#include "app/coeur/RolesApplication.h"
#include "app/fenetres/ControleServeurAdministrable.h"
#include "app/fenetres/CreerFiche.h"
#include "app/fenetres/FournisseurImagesOngletsAS.h"
#include "app/fenetres/GestionMenuConfigurationAdminServeur.h"
#include "app/fenetres/KBControleCollectionAffichageAS.h"
#include "app/fenetres/TuningBoutonAssistance2022.h"
#include "app/tests/ProgrammesEssaiConsole.h"
#include "app/tests/fenetres/ConsoleSousXvfbEssai.h"
#include "app/tests/fenetres/RessourcesFenetresEssai.h"
#include "app/tests/fenetres/essai/BarreServeursEssai.h"
#include "foundation/affichage/ServicesFiches.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/OptionsAdminServeur.h"
#include "platform/loop/tests/DossierExecutionEssai.h"
#include "platform/vcl/CanvasEnregistreur.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/TrayIcon.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "platform/win/Ressources.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/SurchargeEnvironnement.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/html/KBHTMLViewer.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/skin/GestionSkin.h"
#include "ui/skin/InterfacesFiches.h"

namespace orv {

namespace {

uint64_t gTicks = 1'000'000;
uint64_t Horloge() { return gTicks; }

// The secondary windows as the test says: open (a window stays) or not.
class TServicesFichesEssai : public TObjetInterfacable, public IServicesFiches {
  ORV_CLASSE(TServicesFichesEssai, TObjetInterfacable, IServicesFiches)
public:
  TServicesFichesEssai() : TObjetInterfacable(true) {}
  bool SortirDeSaisieEtFermerFiches(TControl*) override { return FicheOuverte; }
  bool FermerMenusEtFichesAuDessus(TControl*) override { return MenuOuvert; }
  bool MessageEnAttenteAffiche() override { return false; }
  bool ListeDeroulanteOuverte() override { return false; }
  bool FenetrePrincipaleReduite() override { return false; }
  bool FicheOuverte = false;
  bool MenuOuvert = false;
};

// The console's lock as the test sets it: every change is told to the lock's subscribers.
class TVerrouEtatEssai : public test::TVerrouConsoleEssai {
public:
  bool GetVerrouille() override { return Verrouille; }
  void SetVerrouille(bool AVerrouille) override {
    Verrouille = AVerrouille;
    FNotifications.Diffuser(AVerrouille);
  }
  bool Verrouille = false;
};

// The banners: a panel 80 high named after its entity, and one menu "Serveur" (group 50) with one
// action captioned after the entity; the calls are counted.
class TInstanciateurBandeauEssai : public TObjetInterfacable, public IInstanciateurFrameAdminServeur {
  ORV_CLASSE(TInstanciateurBandeauEssai, TObjetInterfacable, IInstanciateurFrameAdminServeur)
public:
  TInstanciateurBandeauEssai() : TObjetInterfacable(true) {}
  TControl* CreerFrameBandeau(TComponent* AOwner, TMainMenu&, TEntiteAdministrable* AEntite, TKBSkinData*, TColor,
                              const String&, TGestionMenuConfiguration* AGestionMenuConfiguration,
                              std::vector<TypeInfosMenus>& AInfosMenus,
                              Ref<IFournisseurActionsAssistance>& AFournisseurAssistance) override {
    ++Appels;
    AFournisseurAssistance = Fournisseur;
    EXPECT_TRUE(AGestionMenuConfiguration);
    TKBSkinPanel& bandeau = Creer<TKBSkinPanel>(*AOwner);
    bandeau.SetHeight(80);
    bandeau.SetColor(clSilver);
    TKBLabel& titre = Creer<TKBLabel>(bandeau);
    titre.SetParent(&bandeau);
    titre.SetBounds(20, 30, 200, 20);
    titre.SetCaption(u"Bandeau " + AEntite->Identifiant());
    TAction& action = Creer<TAction>(bandeau);
    action.SetCaption(u"Action " + AEntite->Identifiant());
    AInfosMenus.push_back(TypeInfosMenus::Creer({u"Serveur"}, {}, {50}, {&action}, {}));
    return &bandeau;
  }
  int Appels = 0;
  // The provider the next banners give.
  Ref<IFournisseurActionsAssistance> Fournisseur;
};

// A provider of one answer, counting the windows it filled and the actions freed.
class TFournisseurAssistanceEssai : public TObjetInterfacable, public IFournisseurActionsAssistance {
  ORV_CLASSE(TFournisseurAssistanceEssai, TObjetInterfacable, IFournisseurActionsAssistance)
public:
  class Reponse : public TActionReponse {
  public:
    explicit Reponse(int& ALiberees) : TActionReponse(u"Réponse", 0xF128, lbStdRoundRect), FLiberees(ALiberees) {}
    ~Reponse() override { ++FLiberees; }
    TypeGenreVisibiliteActionAssistance Visibilite() override { return GVAA_Visible; }
    void Execute() override {}
    int& FLiberees;
  };
  TFournisseurAssistanceEssai() : TObjetInterfacable(true) {}
  String GetNomLogo() override { return u"Logo"; }
  TActionsQuestions GetQuestions() override { return {}; }
  TActionsReponses GetReponses() override {
    ++Fenetres;
    TActionsReponses r;
    r.push_back(std::make_unique<Reponse>(Liberees));
    return r;
  }
  TActionsServices GetServices() override { return {}; }
  TActionsFooter GetActionsFooter() override { return {}; }
  int Fenetres = 0;
  int Liberees = 0;
};

// The captions of a menu's items, sub-menus in brackets.
std::string Captions(const TMenuItem& AMenu) {
  std::string texte;
  for (int i = 0; i < AMenu.Count(); ++i) {
    const TMenuItem& item = *AMenu.Items(i);
    if (!texte.empty()) texte += ",";
    texte += UTF8Encode(item.Caption());
    if (item.Count()) texte += "[" + Captions(item) + "]";
  }
  return texte;
}

class FenetrePrincipale : public testing::Test {
protected:
  FenetrePrincipale() {
    TSingletonDictionnaireExtensions::AjouterExtensions({IServicesFiches::IID},
                                                        Ref<IInterface>(FFiches->CommeIInterface()));
  }
  ~FenetrePrincipale() override {
    Liberer(FFenetre);
    OptionsAdminServeur().ForcerVisibiliteBarre = false;
    TSingletonDictionnaireExtensions::SupprimerExtension(IServicesFiches::IID);
  }

  // The window as the console object makes it, its services given, personalised and shown.
  TFormePrincipaleAdminServeur& Fenetre(int32_t AMinWidth = 0) {
    FFenetre = &Creer<TFormePrincipaleAdminServeur>(ComposantApplication(), &Horloge, std::optional<bool>(true));
    FFenetre->InitialiserServices(nullptr, FEssai.Attente(), FEssai.Traitements(), nullptr,
                                  Ref<IVerrouillageAdministrationAuthentification>(FVerrou.get()), FEssai.Registre(),
                                  nullptr, FEssai.Console(), nullptr);
    FFenetre->AppliquerPersonnalisation(false, u"", u"", u"", false, u"", u"", JeuxCouleurs()[0], clWhite, false,
                                        Ref<IInstanciateurFrameAdminServeur>(FBandeaux.get()),
                                        Ref<IInstanciateurFrameAdminServeur>(FBandeaux.get()), {}, 0, AMinWidth);
    FFenetre->Show();
    TraiterEvenements();
    return *FFenetre;
  }

  test::TBarreServeursEssai FEssai;
  Ref<TVerrouEtatEssai> FVerrou = Creer<TVerrouEtatEssai>();
  Ref<TServicesFichesEssai> FFiches = Creer<TServicesFichesEssai>();
  Ref<TInstanciateurBandeauEssai> FBandeaux = Creer<TInstanciateurBandeauEssai>();
  TFormePrincipaleAdminServeur* FFenetre = nullptr;
};

TEST_F(FenetrePrincipale, TheComponentsSitWhereTheWindowPutsThem) {
  FEssai.SansInstanciateur();
  FEssai.DefinirAjoutServeur(true, "Ajouter un serveur ...");
  FEssai.NouveauServeur("a", "A");
  TFormePrincipaleAdminServeur& f = Fenetre();
  EXPECT_EQ(f.ClientWidth(), 1024);
  EXPECT_EQ(f.ClientHeight(), 650);
  EXPECT_EQ(f.Constraints().MinHeight(), 650);
  EXPECT_EQ(f.PanelBandeauServeur->Parent(), f.PanelServeurActif);
  EXPECT_EQ(f.PanelBarreNavigation->Width(), 210);
  EXPECT_EQ(f.ControleCollectionAffichage()->Parent(), f.PanelBarreNavigation);
  EXPECT_EQ(f.ControleCollectionAffichage()->Left(), 12);
  // The working area: 10 pixels inside the piloting panel, right of the tabs.
  EXPECT_EQ(f.ScrollBoxContainer->Left(), 210 + 10);
  EXPECT_EQ(f.SkinPanelArrondi->Width(), f.ScrollBoxContainer->ClientWidth());
  EXPECT_TRUE(Captions(f.MainMenu->Items()).starts_with("Fichier[-,Ajouter un serveur ...,-,Quitter],Configuration["))
      << Captions(f.MainMenu->Items());
  EXPECT_EQ(UTF8Encode(f.LabelErreur->Caption()),
            "Un problème est survenu lors de l'installation.\r\n Veuillez arrêter tous les services windows " +
                UTF8Encode(FEssai.Console()->GetNomProduit()) + " avant de relancer l'installation.");
  EXPECT_FALSE(f.LabelErreur->Visible());
  EXPECT_EQ(f.LabelErreur->Font().Style(), TFontStyles{fsBold});
  EXPECT_EQ(f.PanelListeServeurs->Color(), clGrayText);
  EXPECT_EQ(f.OptionsConfigAdminWindows(), TypeAffichagesConfigAdminWindows{cawServices});
  EXPECT_TRUE(f.CmdOptionsDebugServeur->Visible());
  EXPECT_EQ(UTF8Encode(f.TrayIcon->BalloonTitle()), "Titre ballon");
  EXPECT_EQ(UTF8Encode(f.CmdOuvrir->Caption()), "Ouvrir ...");
  EXPECT_EQ(f.RangImageElevation(), -1);  // an administrator: no shield
  // The refresh service of 10 s is active, the window's own service registered but not active.
  EXPECT_TRUE(f.ServiceActualisation().GetActif());
  EXPECT_FALSE(f.GetActif());
}

TEST_F(FenetrePrincipale, TheServerBarShowsFromTwoServersAndTheWindowGrowsByItsWidth) {
  FEssai.SansInstanciateur();
  TEntiteAdministrable& a = FEssai.NouveauServeur("a", "A");
  TFormePrincipaleAdminServeur& f = Fenetre();
  EXPECT_FALSE(f.PanelListeServeurs->Visible());
  EXPECT_EQ(f.ClientWidth(), 1024);

  FEssai.NouveauServeur("b", "B");
  FEssai.Ajout(a);
  EXPECT_TRUE(f.PanelListeServeurs->Visible());
  EXPECT_EQ(f.ClientWidth(), 1024 + 105);

  // Told before it goes: one of the two is discounted.
  FEssai.Suppression(a);
  EXPECT_FALSE(f.PanelListeServeurs->Visible());
  EXPECT_EQ(f.ClientWidth(), 1024);
}

TEST_F(FenetrePrincipale, TheOptionShowsTheBarForOneServer) {
  OptionsAdminServeur().ForcerVisibiliteBarre = true;
  FEssai.SansInstanciateur();
  FEssai.NouveauServeur("a", "A");
  TFormePrincipaleAdminServeur& f = Fenetre();
  EXPECT_TRUE(f.PanelListeServeurs->Visible());
  EXPECT_EQ(f.ClientWidth(), 1024 + 105);
}

TEST_F(FenetrePrincipale, AnEntityThatAddsServersShowsTheBarAndAnImposedMinimumWidthKeepsTheWidth) {
  TFormePrincipaleAdminServeur& f = Fenetre(1024);
  EXPECT_TRUE(f.PanelListeServeurs->Visible());
  EXPECT_EQ(f.ClientWidth(), 1024);
}

TEST_F(FenetrePrincipale, EachChangeOfEntityRebuildsBannerMenusAndConfigurationAndLeavesOnlyTheCurrentOnes) {
  TEntiteAdministrable& a = FEssai.NouveauServeur("a", "A");
  TEntiteAdministrable& b = FEssai.NouveauServeur("b", "B");
  TFormePrincipaleAdminServeur& f = Fenetre();
  // Shown, the bar selected the first server.
  ASSERT_EQ(f.EntiteCourante(), &a);
  EXPECT_EQ(FBandeaux->Appels, 1);
  FEssai.Bascule(&a, nullptr);
  const std::string vide = Captions(f.MainMenu->Items());
  EXPECT_FALSE(f.FrameBandeau());
  EXPECT_EQ(vide.find("Serveur["), std::string::npos) << vide;

  FEssai.Bascule(nullptr, &a);
  const std::string avecA = Captions(f.MainMenu->Items());
  const std::string configurationA = Captions(*f.CmdConfiguration);
  EXPECT_NE(avecA.find("Serveur[Action a]"), std::string::npos) << avecA;
  ASSERT_TRUE(f.FrameBandeau());
  EXPECT_EQ(f.FrameBandeau()->Parent(), f.PanelBandeauServeur);
  EXPECT_EQ(f.PanelBandeauServeur->Height(), 80);
  EXPECT_EQ(f.GestionMenuConfiguration()->Owner(), &f);

  FEssai.Bascule(&a, &b);
  const std::string avecB = Captions(f.MainMenu->Items());
  EXPECT_EQ(avecB.find("Action a"), std::string::npos) << avecB;
  EXPECT_NE(avecB.find("Serveur[Action b]"), std::string::npos) << avecB;

  // Back to the same entity: everything again, nothing kept from before, no item more.
  FEssai.Bascule(&b, &a);
  EXPECT_EQ(Captions(f.MainMenu->Items()), avecA);
  EXPECT_EQ(Captions(*f.CmdConfiguration), configurationA);
  EXPECT_EQ(FBandeaux->Appels, 4);
  EXPECT_EQ(f.EntiteCourante(), &a);

  FEssai.Bascule(&a, nullptr);
  EXPECT_EQ(Captions(f.MainMenu->Items()), vide);
}

TEST_F(FenetrePrincipale, AServerThatGoesOffLeavesItsFrameForTheMessageOnceTheWindowsAreClosed) {
  FEssai.DefinirOnglets({{"UTILISATEURS", [](TComponent* AOwner) {
                            TKBSkinPanel& frame = Creer<TKBSkinPanel>(*AOwner);
                            frame.SetBounds(0, 0, 300, 200);
                            return static_cast<TControl*>(&frame);
                          }}});
  TEntiteAdministrable& a = FEssai.NouveauServeur("a", "A");
  a.SetVerrouille(false);  // logged in: the tab shows its frame
  TFormePrincipaleAdminServeur& f = Fenetre();
  ASSERT_EQ(f.EntiteCourante(), &a);
  // The strip chose its tab; the frame comes with the queued treatment.
  const std::vector<std::string> files = FEssai.EnAttente(true);
  ASSERT_NE(std::find(files.begin(), files.end(), "TTraitementDiffereChangementAffichage"), files.end());
  FEssai.ExecuterPrets(true);
  ASSERT_TRUE(f.FrameCourante());
  EXPECT_EQ(f.FrameCourante()->Parent(), f.SkinPanelArrondi);
  EXPECT_FALSE(f.KBHtmlViewer->Visible());

  FFiches->FicheOuverte = true;
  FEssai.DefinirEnService(a, false);
  auto& serveur = dynamic_cast<TGestionServeurAdministre&>(a);
  Interroger<IAbonneGestionServeurAdministre>(serveur.GetInvocateurAbonnes()->GetDiffuseur())
      ->SurChangementEtat(&serveur);
  ASSERT_EQ(FEssai.EnAttente(false), std::vector<std::string>{"TTraitementDifferePassageALEtatEteint"});
  EXPECT_EQ(FEssai.ExecuterPrets(false), 0);  // a secondary window is still open
  EXPECT_TRUE(f.FrameCourante());

  FFiches->FicheOuverte = false;
  EXPECT_EQ(FEssai.ExecuterPrets(false), 1);
  EXPECT_FALSE(f.ControleCollectionAffichage()->Enabled());
  EXPECT_FALSE(f.FrameCourante());
  EXPECT_TRUE(f.KBHtmlViewer->Visible());
  EXPECT_EQ(f.KBHtmlViewer->Parent(), f.SkinPanelArrondi);
}

TEST_F(FenetrePrincipale, ATabWhoseFrameMakerRaisesLeavesTheWorkingAreaEmpty) {
  FEssai.DefinirOnglets({{"CASSE", [](TComponent*) -> TControl* { throw std::runtime_error("frame impossible"); }}});
  TEntiteAdministrable& a = FEssai.NouveauServeur("a", "A");
  a.SetVerrouille(false);
  TFormePrincipaleAdminServeur& f = Fenetre();
  ASSERT_EQ(f.EntiteCourante(), &a);
  EXPECT_NO_THROW(FEssai.ExecuterPrets(true));
  EXPECT_FALSE(f.FrameCourante());
  EXPECT_TRUE(f.SkinPanelArrondi->Visible());
  EXPECT_FALSE(f.ChangementAffichageEnCours());
}

TEST_F(FenetrePrincipale, RefreshingTheSameServerTwiceQueuesOneBarRefresh) {
  TEntiteAdministrable& a = FEssai.NouveauServeur("a", "A");
  TFormePrincipaleAdminServeur& f = Fenetre();
  FEssai.ExecuterPrets(true);
  IAbonneDemandeActionSurEntiteAdministrable& demandes = f;
  demandes.Actualiser(u"A");
  demandes.Actualiser(u"a");
  EXPECT_EQ(FEssai.EnAttente(true), std::vector<std::string>{"TTraitementDiffereActualisationBarre"});
  FEssai.DefinirTitre(a, "Nouveau titre");
  EXPECT_EQ(FEssai.ExecuterPrets(true), 1);
  EXPECT_EQ(UTF8Encode(f.BarreServeurs()->Controle(u"a")->LabelTitre().Caption()), "Nouveau titre");
  demandes.Actualiser(u"inconnu");
  EXPECT_TRUE(FEssai.EnAttente(true).empty());
}

TEST_F(FenetrePrincipale, WithoutServerNorInstanciatorTheInstallationTextShowsAtTheNextRefresh) {
  FEssai.SansInstanciateur();
  TFormePrincipaleAdminServeur& f = Fenetre();
  f.ServiceActualisation().Executer();  // the first pass after activation
  EXPECT_TRUE(f.LabelErreur->Visible());
  f.LabelErreur->SetVisible(false);
  gTicks += 9'000;
  f.ServiceActualisation().Executer();
  EXPECT_FALSE(f.LabelErreur->Visible());
  gTicks += 1'000;
  f.ServiceActualisation().Executer();
  EXPECT_TRUE(f.LabelErreur->Visible());
}

TEST_F(FenetrePrincipale, SwitchingToAnIdentifierFindsTheEntityIgnoringCaseAndFollowsItsTitle) {
  FEssai.NouveauServeur("autre", "Autre");
  TEntiteAdministrable& tcp = FEssai.NouveauServeur("tcp", "Serveur TCP");
  TFormePrincipaleAdminServeur& f = Fenetre();
  FEssai.ExecuterPrets(true);
  ASSERT_TRUE(FEssai.EnAttente(true).empty());
  const std::string avant = UTF8Encode(f.EntiteCourante()->Identifiant());
  // Asked by the entity that adds servers: the window listens to its requests.
  Interroger<IAbonneDemandeActionSurEntiteAdministrable>(
      FEssai.Instanciateur().InvocateurDemandesAction()->GetDiffuseur())
      ->BasculerVers(u"TCP");
  ASSERT_EQ(FEssai.EnAttente(true), std::vector<std::string>{"TTraitementDiffereChangementServeurAdministre"});
  FEssai.Changements().clear();
  FEssai.ExecuterPrets(true);
  EXPECT_EQ(FEssai.Changements(), std::vector<std::string>{avant + ">tcp"});
  EXPECT_EQ(f.EntiteCourante(), &tcp);
  EXPECT_EQ(UTF8Encode(f.Caption()), "Serveur TCP");
  // Then the unlock of the entity, after the strip's display.
  const std::vector<std::string> ensuite = FEssai.EnAttente(true);
  EXPECT_NE(std::find(ensuite.begin(), ensuite.end(), "TTraitementDiffereDeverrouillerGestionServeurAdministre"),
            ensuite.end());
}

TEST_F(FenetrePrincipale, ATreatmentQueuedForAWindowThatWentDoesNothing) {
  TEntiteAdministrable& a = FEssai.NouveauServeur("a", "A");
  TFormePrincipaleAdminServeur& f = Fenetre();
  FEssai.ExecuterPrets(true);
  IAbonneDemandeActionSurEntiteAdministrable& demandes = f;
  demandes.BasculerVers(u"a");
  demandes.Actualiser(u"a");
  Liberer(FFenetre);
  FFenetre = nullptr;
  FEssai.Changements().clear();
  EXPECT_EQ(FEssai.ExecuterPrets(true), 0);  // both dropped
  EXPECT_TRUE(FEssai.Changements().empty());
  (void)a;
}

// The window shown with two servers (the bar), the first one's banner and its two tabs; the
// second server's title is ATitre (a glyph less must be seen). A minimum width is imposed, as the
// product does: the window keeps 1024 pixels with the bar, and fits the test screen of Xvfb.
std::unique_ptr<TBitmap> CaptureFenetre(const char* ATitre) {
  DeclarerRessourcesDessin();
  DeclarerRessourcesModule(HInstance(), RessourcesFenetresEssai());
  TFournisseurImagesOngletsAS::Enregistrer();
  test::TBarreServeursEssai essai;
  essai.SansInstanciateur();
  essai.DefinirOnglets({{"Utilisateurs", nullptr}, {"Publication", nullptr}});
  essai.NouveauServeur("a", "Alpha");
  essai.NouveauServeur("b", ATitre);
  const Ref<test::TVerrouConsoleEssai> verrou = Creer<test::TVerrouConsoleEssai>();
  const Ref<TInstanciateurBandeauEssai> bandeaux = Creer<TInstanciateurBandeauEssai>();
  auto& f = Creer<TFormePrincipaleAdminServeur>(ComposantApplication(), &Horloge, std::optional<bool>(true));
  f.SetLeft(0);
  f.SetTop(0);
  f.InitialiserServices(nullptr, essai.Attente(), essai.Traitements(), nullptr,
                        Ref<IVerrouillageAdministrationAuthentification>(verrou.get()), essai.Registre(), nullptr,
                        essai.Console(), nullptr);
  f.AppliquerPersonnalisation(false, u"", u"", u"", false, u"", u"", JeuxCouleurs()[1], clWhite, false,
                              Ref<IInstanciateurFrameAdminServeur>(bandeaux.get()),
                              Ref<IInstanciateurFrameAdminServeur>(bandeaux.get()), {}, 650, 1024);
  f.Show();
  if (SessionXvfb::EstSousXvfb())
    EXPECT_TRUE(AttendreFenetreActive(f)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  essai.ExecuterPrets(true);
  TraiterEvenements();
  std::unique_ptr<TBitmap> image = CaptureControle(f);
  Liberer(&f);
  TUTabTimer::Arreter();
  TSingletonDictionnaireExtensions::SupprimerExtension(IFournisseurImagesOngletsAS::IID);
  return image;
}

void DessinerFenetre() {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  const std::unique_ptr<TBitmap> image = CaptureFenetre("Beta");
  EXPECT_EQ(image->Width(), 1024);
  EXPECT_TRUE(ComparerAvecReference(*image, "fenetre-principale"));
}

TEST(FenetrePrincipaleReference, BarBannerTabsAndWorkingArea) { DessinerFenetre(); }

TEST(FenetrePrincipaleReference, AMissingGlyphFailsTheComparison) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  EXPECT_FALSE(ComparerAvecReference(*CaptureFenetre("Bet"), "fenetre-principale"));
}

TEST(FenetrePrincipaleReferenceSousXvfb, BarBannerTabsAndWorkingArea) { DessinerFenetre(); }

TEST(FenetrePrincipaleReference, TheSamePictureUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("FenetrePrincipaleReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

// Whether another process holds the lock file (a missing file is not held).
bool VerrouInstanceTenu(const std::string& AFichier) {
  const int fd = open(AFichier.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool tenu = flock(fd, LOCK_EX | LOCK_NB) != 0;
  close(fd);
  return tenu;
}

// The console's executable where a display answers: it takes its single instance and makes its
// windows with nothing in the way, and a stop order ends it with 0 and nothing written (it runs
// under LeakSanitizer, whose report would be).
TEST(ConsoleAvecFenetresSousXvfb, ItStartsWithItsWindowsAndAStopOrderEndsIt) {
  const test::EnvironnementConsoleEssai environnement(false);
  const Ref<IInformationApplication> information = CreerInformationApplication();
  const auto instances = Creer<TGestionInstancesApplication>(true, *information, false, 4, u"LOCAL");
  const std::string verrou = UTF8Encode(instances->FichierVerrou(instances->NomInstance(1)));

  test::ProcessusExterne console({test::ProgrammeConsole()});
  ASSERT_TRUE(console.Demarre());
  const auto debut = std::chrono::steady_clock::now();
  bool tenu = false;
  while (!tenu && std::chrono::steady_clock::now() - debut < std::chrono::seconds(30)) {
    tenu = VerrouInstanceTenu(verrou);
    if (!tenu) usleep(5000);
  }
  ASSERT_TRUE(tenu) << console.LireLigne(100);
  // The windows come right after the instance; what it would write (an error) comes then too.
  int code = -1;
  EXPECT_EQ(test::ArreterConsole(console, code, console.LireLigne(3000)), "");
  EXPECT_EQ(code, 0);
}

TEST(ConsoleAvecFenetres, UnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("ConsoleAvecFenetresSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

// The pixels of pure red, the colour of the square that stands for a picture the program lacks
// (a 32-bit capture: blue, green, red, opacity).
int PixelsRougesPurs(const TBitmap& AImage) {
  int n = 0;
  for (int y = 0; y < AImage.Height(); ++y) {
    const uint8_t* p = AImage.ScanLine(y);
    for (int x = 0; x < AImage.Width(); ++x, p += 4) n += p[0] == 0 && p[1] == 0 && p[2] == 255;
  }
  return n;
}

// The console's own program on a real screen: once its main window has settled (two captures a
// quarter of a second apart alike), the screen shows the program's pictures, the pictograms of its
// font and readable tabs, as its reference does, and no red square.
TEST(ConsoleFenetrePrincipaleSousXvfb, TheMainWindowShowsTheProgramsPictures) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  const test::EnvironnementConsoleEssai environnement(false);
  test::ProcessusExterne console({test::ProgrammeConsole()});
  ASSERT_TRUE(console.Demarre());
  // Settled as its reference shows it (a loaded machine may hold a step of its start a while).
  const std::unique_ptr<TBitmap> precedente = test::AttendreEcranStable(
      [](TBitmap& AImage) { return static_cast<bool>(ComparerAvecReference(AImage, "console-fenetre-principale")); },
      std::chrono::seconds(60));
  kill(console.Pid(), SIGTERM);
  EXPECT_EQ(console.Arreter(), 0);
  ASSERT_TRUE(precedente);
  EXPECT_EQ(PixelsRougesPurs(*precedente), 0);
  EXPECT_TRUE(ComparerAvecReference(*precedente, "console-fenetre-principale"));
}

// The icon set's licence goes with the program, beside it.
TEST(ConsoleFenetrePrincipale, TheIconSetsLicenceIsBesideTheProgram) {
  const std::filesystem::path licence =
      std::filesystem::path(test::ProgrammeConsole()).parent_path() / "LICENCE-MaterialDesignIcons.txt";
  std::ifstream fichier(licence);
  ASSERT_TRUE(fichier) << licence;
  const std::string texte((std::istreambuf_iterator<char>(fichier)), std::istreambuf_iterator<char>());
  EXPECT_NE(texte.find("SIL OPEN FONT LICENSE Version 1.1"), std::string::npos);
  EXPECT_NE(texte.find("Material Design Icons"), std::string::npos);
}

TEST(ConsoleFenetrePrincipale, UnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("ConsoleFenetrePrincipaleSousXvfb.*", 120000);
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

TEST(CreerFiche, TheFirstFormIsTheMainOneAndEachTakesTheSkinsBackgroundAndFont) {
  ASSERT_EQ(Application()->MainForm(), nullptr);
  TForm& premiere = CreerFiche<TForm>();
  TForm& seconde = CreerFiche<TForm>();
  EXPECT_EQ(Application()->MainForm(), &premiere);
  EXPECT_EQ(premiere.Owner(), &ComposantApplication());
  for (TForm* fiche : {&premiere, &seconde}) {
    EXPECT_EQ(fiche->Color(), GetCouleurFond());
    EXPECT_EQ(fiche->Font().Height(), -11);
  }
  Liberer(&seconde);
  Liberer(&premiere);
  EXPECT_EQ(Application()->MainForm(), nullptr);
}

TEST(TrayIcon, WithoutANotificationAreaItStaysHiddenAndRaisesNothing) {
  if (TTrayIcon::ZoneNotificationDisponible()) GTEST_SKIP() << "le bureau a une zone de notification";
  TTrayIcon icone(nullptr);
  icone.SetHint(u"Console");
  icone.SetBalloonHint(u"Texte");
  EXPECT_NO_THROW(icone.SetVisible(true));
  EXPECT_FALSE(icone.Visible());
  EXPECT_NO_THROW(icone.ShowBalloonHint());
  EXPECT_EQ(UTF8Encode(icone.Hint()), "Console");
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST_F(FenetrePrincipale, TheAssistanceButtonShowsOnlyWithAProviderAndOpensTheWindowModally) {
  TEntiteAdministrable& a = FEssai.NouveauServeur("a", "A");
  TEntiteAdministrable& b = FEssai.NouveauServeur("b", "B");
  TFormePrincipaleAdminServeur& f = Fenetre();
  TBoutonAssistance* bouton = nullptr;
  for (int i = 0; i < f.PanelBoutons->ComponentCount(); ++i)
    if (f.PanelBoutons->Components(i)->Name() == u"BtnAssistanceAdminConnexionSrvEcranPri")
      bouton = dynamic_cast<TBoutonAssistance*>(f.PanelBoutons->Components(i));
  ASSERT_TRUE(bouton);
  EXPECT_EQ(bouton->Caption(), u"Assistance");
  EXPECT_FALSE(bouton->Visible()) << "no provider";
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*f.PanelBoutons), "barre-titre-sans-assistance"));

  const Ref<TFournisseurAssistanceEssai> fournisseur = Creer<TFournisseurAssistanceEssai>();
  FBandeaux->Fournisseur = Ref<IFournisseurActionsAssistance>(fournisseur.get());
  FEssai.Bascule(&a, &b);
  EXPECT_TRUE(bouton->Visible());
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*f.PanelBoutons), "barre-titre-avec-assistance"));
  const int fiches = Screen().FormCount();
  std::function<void()> fermer = [&fermer] {
    for (int i = 0; i < Screen().FormCount(); ++i)
      if (Screen().Forms(i)->Visible() && Screen().Forms(i)->EstModale()) {
        Screen().Forms(i)->SetModalResult(mrCancel);
        return;
      }
    BoucleEssais().Poster(fermer);
  };
  BoucleEssais().Poster(fermer);
  SimulerClic(*bouton, TPoint{bouton->Width() / 2, bouton->Height() / 2});
  EXPECT_EQ(fournisseur->Fenetres, 1);
  EXPECT_EQ(fournisseur->Liberees, 1) << "the window freed its actions";
  EXPECT_EQ(Screen().FormCount(), fiches);

  FBandeaux->Fournisseur = nullptr;
  FEssai.Bascule(&b, &a);
  EXPECT_FALSE(bouton->Visible());
}

TEST_F(FenetrePrincipale, LockingCoversTheWorkingAreaFreesTheFrameAndUnlockingShowsTheTabAgain) {
  FEssai.DefinirOnglets({{"UTILISATEURS", [](TComponent* AOwner) {
                            TKBSkinPanel& frame = Creer<TKBSkinPanel>(*AOwner);
                            frame.SetBounds(0, 0, 300, 200);
                            return static_cast<TControl*>(&frame);
                          }}});
  TEntiteAdministrable& a = FEssai.NouveauServeur("a", "A");
  a.SetVerrouille(false);
  TFormePrincipaleAdminServeur& f = Fenetre();
  FEssai.ExecuterPrets(true);
  ASSERT_TRUE(f.FrameCourante());

  SimulerClic(*f.BtnVerrou, TPoint{f.BtnVerrou->Width() / 2, f.BtnVerrou->Height() / 2});
  EXPECT_TRUE(FVerrou->Verrouille) << "the button locks";
  EXPECT_TRUE(f.ImageVerrouillage()->Visible());
  EXPECT_FALSE(f.FrameCourante());
  EXPECT_EQ(f.SkinPanelArrondi->Align(), alClient);
  EXPECT_FALSE(f.ScrollBoxContainer->AlignWithMargins());
  EXPECT_FALSE(f.BoutonDemarrer()->Visible()) << "no help page set";

  FVerrou->SetVerrouille(false);
  EXPECT_FALSE(f.ImageVerrouillage()->Visible());
  EXPECT_TRUE(f.ScrollBoxContainer->AlignWithMargins());
  FEssai.ExecuterPrets(true);
  ASSERT_TRUE(f.FrameCourante()) << "the current tab shows again";
  EXPECT_EQ(f.FrameCourante()->Parent(), f.SkinPanelArrondi);
}

TEST_F(FenetrePrincipale, ALockArrivingWhileAMenuIsOpenWaitsForTheIdleQueue) {
  FEssai.NouveauServeur("a", "A");
  TFormePrincipaleAdminServeur& f = Fenetre();
  FFiches->MenuOuvert = true;
  FVerrou->SetVerrouille(true);
  EXPECT_FALSE(f.ImageVerrouillage()->Visible());
  ASSERT_EQ(FEssai.EnAttente(false), std::vector<std::string>{"TTraitementDiffereNotifyEvent"});
  FFiches->MenuOuvert = false;
  EXPECT_EQ(FEssai.ExecuterPrets(false), 1);
  EXPECT_TRUE(f.ImageVerrouillage()->Visible());
}

TEST_F(FenetrePrincipale, TheAddServerCommandFollowsTheRegistryAndAsksForANewIdentifier) {
  TFormePrincipaleAdminServeur& f = Fenetre();
  f.ActionAjoutServeur->Update();
  EXPECT_FALSE(f.ActionAjoutServeur->Visible()) << "the product allows no more server";
  EXPECT_FALSE(f.N3->Visible());

  FEssai.DefinirAjoutServeur(true, "Ajouter un serveur VARDEX ...");
  f.ActionAjoutServeur->Update();
  EXPECT_TRUE(f.ActionAjoutServeur->Visible());
  EXPECT_TRUE(f.N3->Visible());
  EXPECT_EQ(f.ActionAjoutServeur->Caption(), u"Ajouter un serveur VARDEX ...");
  f.Ajouterunserveur->Click();
  EXPECT_EQ(FEssai.Lancements(), std::vector<std::string>{""});
}

TEST_F(FenetrePrincipale, TheWorkingPanelsFrameThickensWithTheResolution) {
  TFormePrincipaleAdminServeur& f = Fenetre();
  for (const auto& [ppp, cadres] : {std::pair{96, 3}, std::pair{144, 4}, std::pair{192, 5}}) {
    TCanvasEnregistreur canvas(ppp);
    f.DessinerCadrePilotage(canvas, ppp);
    std::vector<TRect> rectangles;
    for (const TEnregistrementCanvas& e : canvas.Enregistrements())
      if (e.Operation == TOperationCanvas::FrameRect) {
        rectangles.push_back(e.Rect);
        EXPECT_EQ(e.Outils.CouleurBrosse, JeuxCouleurs()[0].CouleurFoncee);
      }
    ASSERT_EQ(static_cast<int>(rectangles.size()), cadres) << ppp;
    const int largeur = f.PanelPilotageServeur->Width();
    const int hauteur = f.PanelPilotageServeur->Height();
    EXPECT_EQ(rectangles.front(), (TRect{f.PanelBarreNavigation->Width(), 0, largeur, hauteur}));
    EXPECT_EQ(rectangles.back(), (TRect{f.PanelBarreNavigation->Width() + cadres - 1, cadres - 1, largeur - cadres + 1,
                                        hauteur - cadres + 1}));
  }
}

TEST_F(FenetrePrincipale, OpeningFromTheTrayShowsTheWindowAtItsMinimumSize) {
  TFormePrincipaleAdminServeur& f = Fenetre(1100);
  f.Hide();
  f.SetBounds(f.Left(), f.Top(), 1400, 900);
  f.CmdOuvrir->Click();
  EXPECT_TRUE(f.Visible());
  EXPECT_FALSE(f.TrayIcon->Visible());
  EXPECT_EQ(f.Width(), 1100);
  EXPECT_EQ(f.Constraints().MinWidth(), 1100);
}

TEST_F(FenetrePrincipale, TheInternalMenuRaisesTheErrorReportsTestException) {
  TFormePrincipaleAdminServeur& f = Fenetre();
  try {
    f.CmdDeclencherException->OnClick(*f.CmdDeclencherException);
    ADD_FAILURE() << "nothing raised";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Exception de test du rapport d'erreur (MenuKerbel)");
  }
}

}  // namespace
}  // namespace orv
