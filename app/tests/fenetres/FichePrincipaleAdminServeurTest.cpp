/*
 * Drives the administration console's main window at two levels: inside the test process, on
 * services the tests control, and as a separate console program on a virtual X display. The
 * in-process tests prepare servers, tabs and services, build the window, then advance it by hand:
 * they run the queued treatments, drain the event loop or move a clock that stands still
 * otherwise. They read the result from the window's controls, from logs kept by the test objects,
 * or by comparing a capture with a reference picture. Suites whose name ends in SousXvfb need a
 * display, so each has a companion test that opens an Xvfb session and runs it there through a
 * filter.
 */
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
#include "screens/communs/FicheSaisieConnexionClient.h"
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

// Time in milliseconds, as the window sees it through Horloge. It moves only when a test adds to
// it and is not put back between tests, so a test must reason in increments (9'000 then 1'000 to
// reach a 10 s period) and not in absolute values.
uint64_t gTicks = 1'000'000;
uint64_t Horloge() { return gTicks; }

// The secondary windows as the test says: open (a window stays) or not.
class TServicesFichesEssai : public TObjetInterfacable, public IServicesFiches {
  ORV_CLASSE(TServicesFichesEssai, TObjetInterfacable, IServicesFiches)
public:
  TServicesFichesEssai() : TObjetInterfacable(true) {}
  // True means a window stayed open, so the treatment that asked must not go on: it remains queued
  // and asks again at the next run. The tests hold a treatment back by setting the flag and
  // release it by clearing it.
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
    // Stored before the broadcast, so that a subscriber that reads GetVerrouille while being told
    // already finds the new state.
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
  // Builds the banner under AOwner, and the label and the action under the banner, so freeing the
  // banner takes both with it. The menu description only borrows a pointer to that action, which
  // ties the menu entry to the banner's life: a change of entity has to renew both together.
  TControl* CreerFrameBandeau(TComponent* AOwner, TMainMenu&, TEntiteAdministrable* AEntite, TKBSkinData*, TColor,
                              const String&, TGestionMenuConfiguration* AGestionMenuConfiguration,
                              std::vector<TypeInfosMenus>& AInfosMenus,
                              Ref<IFournisseurActionsAssistance>& AFournisseurAssistance) override {
    ++Appels;
    // Written even when it is null: a null provider is how a banner says that it offers no
    // assistance, and the assistance test relies on it to see the button hide again.
    AFournisseurAssistance = Fournisseur;
    // The window has to create its configuration menu manager before it asks for a banner.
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
  // Counts its own destruction in the provider's counter, which shows that the window really
  // destroyed the actions handed over to it. It keeps a reference to that counter, so the provider
  // must outlive every action it gave.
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
    // One call is taken as one window filled, so a window that asked for its answers twice would
    // be counted as two.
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

// Fixture for the in-process tests. A test fills the members it needs, calls Fenetre once, then
// acts through FEssai, FVerrou, FFiches and FBandeaux, which the window keeps using after it is
// shown.
class FenetrePrincipale : public testing::Test {
protected:
  FenetrePrincipale() {
    // The dictionary of extensions is shared by the whole process. The service is therefore
    // registered before any window exists and withdrawn by the destructor, or the next test would
    // meet this one's object.
    TSingletonDictionnaireExtensions::AjouterExtensions({IServicesFiches::IID},
                                                        Ref<IInterface>(FFiches->CommeIInterface()));
  }
  ~FenetrePrincipale() override {
    // The window goes first, while the services it was given and the registered extension still
    // exist. The option is global as well: the test that forces the bar would otherwise change the
    // width found by the tests after it.
    Liberer(FFenetre);
    OptionsAdminServeur().ForcerVisibiliteBarre = false;
    TSingletonDictionnaireExtensions::SupprimerExtension(IServicesFiches::IID);
  }

  // The window as the console object makes it, its services given, personalised and shown.
  TFormePrincipaleAdminServeur& Fenetre(int32_t AMinWidth = 0) {
    FFenetre = &Creer<TFormePrincipaleAdminServeur>(ComposantApplication(), &Horloge, std::optional<bool>(true));
    // The services come before the personalisation, and Show comes last because showing the window
    // selects the first server, which already needs the services and the banner factories.
    FFenetre->InitialiserServices(nullptr, FEssai.Attente(), FEssai.Traitements(), FListeDistants,
                                  Ref<IVerrouillageAdministrationAuthentification>(FVerrou.get()), FEssai.Registre(),
                                  nullptr, FEssai.Console(), FFichesAide);
    // The start button is named only when it has a page to open: without FPageDemarrer both
    // strings are empty and the button stays hidden. The same factory is passed for both banner
    // roles, so FBandeaux->Appels counts the banners of either role.
    FFenetre->AppliquerPersonnalisation(false, u"", u"", u"", false, FPageDemarrer.empty() ? u"" : u"BoutonDemarrer",
                                        FPageDemarrer, JeuxCouleurs()[0], clWhite, false,
                                        Ref<IInstanciateurFrameAdminServeur>(FBandeaux.get()),
                                        Ref<IInstanciateurFrameAdminServeur>(FBandeaux.get()), {}, 0, AMinWidth);
    FFenetre->Show();
    // Showing the window posts events; they are handled now so that a test starts from a settled
    // layout.
    TraiterEvenements();
    return *FFenetre;
  }

  // Declared first, hence destroyed last: the queues and the registry outlive the other members of
  // the fixture.
  test::TBarreServeursEssai FEssai;
  Ref<TVerrouEtatEssai> FVerrou = Creer<TVerrouEtatEssai>();
  Ref<TServicesFichesEssai> FFiches = Creer<TServicesFichesEssai>();
  Ref<TInstanciateurBandeauEssai> FBandeaux = Creer<TInstanciateurBandeauEssai>();
  // A plain pointer, as the window is owned by the application component. That owner outlives the
  // test, so the fixture has to free the window itself.
  TFormePrincipaleAdminServeur* FFenetre = nullptr;
  // What the next window is given: the saved remote servers, the help pages and the start button's page.
  Ref<IListeServeursAdministresADistance> FListeDistants;
  Ref<IMonsieurFiche> FFichesAide;
  String FPageDemarrer;
};

TEST_F(FenetrePrincipale, TheComponentsSitWhereTheWindowPutsThem) {
  // Takes away the entity that can add servers. Its presence alone shows the server bar, so with
  // it gone and a single server the bar stays hidden and the window keeps its 1024 pixels.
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
  // Only the beginning is compared: the File menu must match entirely, with the command that adds
  // a server between two separators, while the content of the Configuration menu is left open
  // here.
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
  // The refresh service of 10 s is active, and so is the window's own periodic work.
  EXPECT_TRUE(f.ServiceActualisation().GetActif());
  EXPECT_TRUE(f.GetActif());
}

// Follows the count across the threshold in both directions: one server gives 1024 pixels, two
// give 1024 + 105 = 1129, and the removal brings back exactly 1024, so growing and shrinking must
// use the same amount.
TEST_F(FenetrePrincipale, TheServerBarShowsFromTwoServersAndTheWindowGrowsByItsWidth) {
  FEssai.SansInstanciateur();
  TEntiteAdministrable& a = FEssai.NouveauServeur("a", "A");
  TFormePrincipaleAdminServeur& f = Fenetre();
  EXPECT_FALSE(f.PanelListeServeurs->Visible());
  EXPECT_EQ(f.ClientWidth(), 1024);

  FEssai.NouveauServeur("b", "B");
  // The notification names the first server although the newcomer is the second: what decides is
  // the number of servers found at that moment, not the entity named.
  FEssai.Ajout(a);
  EXPECT_TRUE(f.PanelListeServeurs->Visible());
  EXPECT_EQ(f.ClientWidth(), 1024 + 105);

  // Told before it goes: one of the two is discounted.
  FEssai.Suppression(a);
  EXPECT_FALSE(f.PanelListeServeurs->Visible());
  EXPECT_EQ(f.ClientWidth(), 1024);
}

TEST_F(FenetrePrincipale, TheOptionShowsTheBarForOneServer) {
  // Set before the window is built, so that the bar is already there at the first layout.
  OptionsAdminServeur().ForcerVisibiliteBarre = true;
  FEssai.SansInstanciateur();
  FEssai.NouveauServeur("a", "A");
  TFormePrincipaleAdminServeur& f = Fenetre();
  EXPECT_TRUE(f.PanelListeServeurs->Visible());
  EXPECT_EQ(f.ClientWidth(), 1024 + 105);
}

TEST_F(FenetrePrincipale, AnEntityThatAddsServersShowsTheBarAndAnImposedMinimumWidthKeepsTheWidth) {
  // No server is declared and the entity that adds servers is left in place: that entity is enough
  // for the bar to show with a count of zero. The imposed width of 1024 then wins over the 1129
  // the window would otherwise take.
  TFormePrincipaleAdminServeur& f = Fenetre(1024);
  EXPECT_TRUE(f.PanelListeServeurs->Visible());
  EXPECT_EQ(f.ClientWidth(), 1024);
}

// Compares whole menus as text over a round trip from one entity to another and back. An entry
// left from the previous entity, or one added twice, makes the strings differ even when the
// expected entries are all there.
TEST_F(FenetrePrincipale, EachChangeOfEntityRebuildsBannerMenusAndConfigurationAndLeavesOnlyTheCurrentOnes) {
  TEntiteAdministrable& a = FEssai.NouveauServeur("a", "A");
  TEntiteAdministrable& b = FEssai.NouveauServeur("b", "B");
  TFormePrincipaleAdminServeur& f = Fenetre();
  // Shown, the bar selected the first server.
  ASSERT_EQ(f.EntiteCourante(), &a);
  EXPECT_EQ(FBandeaux->Appels, 1);
  FEssai.Bascule(&a, nullptr);
  // Taken with no entity selected, this text is what the menus must return to at the end of the
  // test.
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
  // One banner at the first display, none for the change to no entity, then one each for a, b and
  // a again: 1 + 3 = 4. A banner kept and reused when returning to a would give 3.
  EXPECT_EQ(FBandeaux->Appels, 4);
  EXPECT_EQ(f.EntiteCourante(), &a);

  FEssai.Bascule(&a, nullptr);
  EXPECT_EQ(Captions(f.MainMenu->Items()), vide);
}

// Covers a server that stops while a secondary window is open. The display must not change under
// that window, so the work is queued and tried again, and the frame remains until the window has
// closed.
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
  // Changing the state tells nobody: the test then sends the notification itself.
  FEssai.DefinirEnService(a, false);
  auto& serveur = dynamic_cast<TGestionServeurAdministre&>(a);
  // The diffuser is queried as a subscriber, so one call on it reaches those who subscribed, the
  // window among them.
  Interroger<IAbonneGestionServeurAdministre>(serveur.GetInvocateurAbonnes()->GetDiffuseur())
      ->SurChangementEtat(&serveur);
  ASSERT_EQ(FEssai.EnAttente(false), std::vector<std::string>{"TTraitementDifferePassageALEtatEteint"});
  // ExecuterPrets returns how many treatments actually ran. Here it is 0 because the treatment
  // finds a window open; it stays in the queue, which is why the same call gives 1 once the window
  // has closed.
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
  // The return type has to be written out: a lambda whose body only throws would be deduced as
  // returning void and would not fit a frame maker.
  FEssai.DefinirOnglets({{"CASSE", [](TComponent*) -> TControl* { throw std::runtime_error("frame impossible"); }}});
  TEntiteAdministrable& a = FEssai.NouveauServeur("a", "A");
  a.SetVerrouille(false);
  TFormePrincipaleAdminServeur& f = Fenetre();
  ASSERT_EQ(f.EntiteCourante(), &a);
  // The exception must stop inside the treatment, or it would break the loop that runs the queue.
  // The flag checked at the end must also fall on this path, otherwise the window would still
  // believe it is changing its display.
  EXPECT_NO_THROW(FEssai.ExecuterPrets(true));
  EXPECT_FALSE(f.FrameCourante());
  EXPECT_TRUE(f.SkinPanelArrondi->Visible());
  EXPECT_FALSE(f.ChangementAffichageEnCours());
}

TEST_F(FenetrePrincipale, RefreshingTheSameServerTwiceQueuesOneBarRefresh) {
  TEntiteAdministrable& a = FEssai.NouveauServeur("a", "A");
  TFormePrincipaleAdminServeur& f = Fenetre();
  // Empties the queue of what the display of the window put there, so that the lists read
  // afterwards hold only the effect of the requests.
  FEssai.ExecuterPrets(true);
  IAbonneDemandeActionSurEntiteAdministrable& demandes = f;
  // Both spellings name the same server, since identifiers are compared without regard to case,
  // and a second request joins the one already waiting.
  demandes.Actualiser(u"A");
  demandes.Actualiser(u"a");
  EXPECT_EQ(FEssai.EnAttente(true), std::vector<std::string>{"TTraitementDiffereActualisationBarre"});
  // The title changes after the requests and before the run: the label shows the new one because
  // the treatment reads it when it runs, not when it is queued.
  FEssai.DefinirTitre(a, "Nouveau titre");
  EXPECT_EQ(FEssai.ExecuterPrets(true), 1);
  EXPECT_EQ(UTF8Encode(f.BarreServeurs()->Controle(u"a")->LabelTitre().Caption()), "Nouveau titre");
  demandes.Actualiser(u"inconnu");
  EXPECT_TRUE(FEssai.EnAttente(true).empty());
}

// Checks the period of the refresh service without waiting. The first pass runs at once, the pass
// 9'000 ms later is too early, and the one at 9'000 + 1'000 = 10'000 ms runs.
TEST_F(FenetrePrincipale, WithoutServerNorInstanciatorTheInstallationTextShowsAtTheNextRefresh) {
  FEssai.SansInstanciateur();
  TFormePrincipaleAdminServeur& f = Fenetre();
  f.ServiceActualisation().Executer();  // the first pass after activation
  EXPECT_TRUE(f.LabelErreur->Visible());
  // Hidden by hand, so that a later pass leaves a visible trace: if the label is still hidden the
  // pass did nothing, if it is back the pass ran.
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
  // Read from the window instead of assumed, so the test does not depend on which server the bar
  // chose first.
  const std::string avant = UTF8Encode(f.EntiteCourante()->Identifiant());
  // Asked by the entity that adds servers: the window listens to its requests.
  Interroger<IAbonneDemandeActionSurEntiteAdministrable>(
      FEssai.Instanciateur().InvocateurDemandesAction()->GetDiffuseur())
      ->BasculerVers(u"TCP");
  ASSERT_EQ(FEssai.EnAttente(true), std::vector<std::string>{"TTraitementDiffereChangementServeurAdministre"});
  // The selection made at start-up is already in this log; cleared, it keeps just the switch,
  // written as previous>next, for instance "autre>tcp".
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

// The queue outlives the window, so a treatment must notice that its window is gone before
// touching it. The request for a change and the refresh both count as not run, and the log of
// changes stays empty.
TEST_F(FenetrePrincipale, ATreatmentQueuedForAWindowThatWentDoesNothing) {
  TEntiteAdministrable& a = FEssai.NouveauServeur("a", "A");
  TFormePrincipaleAdminServeur& f = Fenetre();
  FEssai.ExecuterPrets(true);
  IAbonneDemandeActionSurEntiteAdministrable& demandes = f;
  demandes.BasculerVers(u"a");
  demandes.Actualiser(u"a");
  Liberer(FFenetre);
  // The fixture's destructor frees whatever this points to, so it is cleared to avoid freeing the
  // window a second time.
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
  // Two tabs without a frame maker: the strip is drawn with its captions while the working area
  // shows no frame.
  essai.DefinirOnglets({{"Utilisateurs", nullptr}, {"Publication", nullptr}});
  essai.NouveauServeur("a", "Alpha");
  essai.NouveauServeur("b", ATitre);
  const Ref<test::TVerrouConsoleEssai> verrou = Creer<test::TVerrouConsoleEssai>();
  const Ref<TInstanciateurBandeauEssai> bandeaux = Creer<TInstanciateurBandeauEssai>();
  auto& f = Creer<TFormePrincipaleAdminServeur>(ComposantApplication(), &Horloge, std::optional<bool>(true));
  // Placed in the corner so that the whole window lies inside the virtual screen, where a part
  // beyond the edge could not be captured.
  f.SetLeft(0);
  f.SetTop(0);
  f.InitialiserServices(nullptr, essai.Attente(), essai.Traitements(), nullptr,
                        Ref<IVerrouillageAdministrationAuthentification>(verrou.get()), essai.Registre(), nullptr,
                        essai.Console(), nullptr);
  f.AppliquerPersonnalisation(false, u"", u"", u"", false, u"", u"", JeuxCouleurs()[1], clWhite, false,
                              Ref<IInstanciateurFrameAdminServeur>(bandeaux.get()),
                              Ref<IInstanciateurFrameAdminServeur>(bandeaux.get()), {}, 650, 1024);
  f.Show();
  // A real X server exposes and activates a window some time after Show returns; a capture made
  // earlier could show an unpainted or inactive window.
  if (SessionXvfb::EstSousXvfb())
    EXPECT_TRUE(AttendreFenetreActive(f)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  // The selected tab and its area are set by queued treatments, so they are run, and the events
  // they cause handled, before the picture is taken.
  essai.ExecuterPrets(true);
  TraiterEvenements();
  std::unique_ptr<TBitmap> image = CaptureControle(f);
  Liberer(&f);
  // The timer of the tabs and the picture provider belong to the process, not to the window. Both
  // are withdrawn here so that they do not act on the tests that follow.
  TUTabTimer::Arreter();
  TSingletonDictionnaireExtensions::SupprimerExtension(IFournisseurImagesOngletsAS::IID);
  return image;
}

// Shared by the two reference suites. It returns void because ASSERT_ macros need it, and they
// leave only this function, not the test that called it.
void DessinerFenetre() {
  // An empty answer means the expected fonts are in use. Text is drawn from them, so with others
  // the comparison would fail for a reason that has nothing to do with the window.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  const std::unique_ptr<TBitmap> image = CaptureFenetre("Beta");
  EXPECT_EQ(image->Width(), 1024);
  EXPECT_TRUE(ComparerAvecReference(*image, "fenetre-principale"));
}

TEST(FenetrePrincipaleReference, BarBannerTabsAndWorkingArea) { DessinerFenetre(); }

// Checks the comparison itself: the reference was drawn with "Beta", and "Bet" differs by a single
// letter in the bar. If this picture were accepted, the tolerance would be too wide for the other
// picture tests to mean anything.
TEST(FenetrePrincipaleReference, AMissingGlyphFailsTheComparison) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  EXPECT_FALSE(ComparerAvecReference(*CaptureFenetre("Bet"), "fenetre-principale"));
}

// Same drawing under a suite name of its own, so that a filter can select it alone inside the
// virtual display.
TEST(FenetrePrincipaleReferenceSousXvfb, BarBannerTabsAndWorkingArea) { DessinerFenetre(); }

TEST(FenetrePrincipaleReference, TheSamePictureUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("FenetrePrincipaleReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // The exit code is not enough: a filter that matches no test also ends with 0. The text requires
  // exactly one test to have passed, so adding a second one to the filtered suite means changing
  // this count too.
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
  // Comes first because the path of the lock and the console started below must both see this
  // environment, and it is destroyed last, after the console has been dealt with.
  const test::EnvironnementConsoleEssai environnement(false);
  const Ref<IInformationApplication> information = CreerInformationApplication();
  // The test never takes an instance with this object; it only asks it for the lock file's path,
  // which must be the one the console uses.
  const auto instances = Creer<TGestionInstancesApplication>(true, *information, false, 4, u"LOCAL");
  const std::string verrou = UTF8Encode(instances->FichierVerrou(instances->NomInstance(1)));

  test::ProcessusExterne console({test::ProgrammeConsole()});
  ASSERT_TRUE(console.Demarre());
  const auto debut = std::chrono::steady_clock::now();
  bool tenu = false;
  // Asks every 5 ms for at most 30 s. The steady clock keeps that limit true even if the system's
  // time is changed meanwhile.
  while (!tenu && std::chrono::steady_clock::now() - debut < std::chrono::seconds(30)) {
    tenu = VerrouInstanceTenu(verrou);
    if (!tenu) usleep(5000);
  }
  ASSERT_TRUE(tenu) << console.LireLigne(100);
  // The windows come right after the instance; what it would write (an error) comes then too.
  int code = -1;
  // The argument is evaluated before the call, so the console's output is read first, and only
  // then is the stop order sent.
  EXPECT_EQ(test::ArreterConsole(console, code, console.LireLigne(3000)), "");
  EXPECT_EQ(code, 0);
}

TEST(ConsoleAvecFenetres, UnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("ConsoleAvecFenetresSousXvfb.*", 120000);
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
  // The console is stopped before the picture is examined: a failed assertion below then leaves no
  // process behind.
  kill(console.Pid(), SIGTERM);
  EXPECT_EQ(console.Arreter(), 0);
  ASSERT_TRUE(precedente);
  EXPECT_EQ(PixelsRougesPurs(*precedente), 0);
  EXPECT_TRUE(ComparerAvecReference(*precedente, "console-fenetre-principale"));
}

// Whether the process has ended on its own (a zombie its parent has not waited for yet).
bool ProcessusTermine(int APid) {
  std::ifstream etat("/proc/" + std::to_string(APid) + "/stat");
  std::string contenu((std::istreambuf_iterator<char>(etat)), std::istreambuf_iterator<char>());
  const size_t fin = contenu.rfind(')');
  return fin == std::string::npos || (fin + 2 < contenu.size() && contenu[fin + 2] == 'Z');
}

// Whether the process ends on its own within ADelai. Its output closes while it ends, a moment
// before the system counts it as ended: on a loaded machine that moment lasts.
bool ProcessusTerminePendant(int APid, std::chrono::seconds ADelai) {
  const auto limite = std::chrono::steady_clock::now() + ADelai;
  while (!ProcessusTermine(APid)) {
    if (std::chrono::steady_clock::now() >= limite) return false;
    usleep(20000);
  }
  return true;
}

// The console's start as a user meets it, with hives of its own: one top-level window, titled with
// the console's version label, shows the controller client's banner and is neither
// blank nor marked by a missing picture; "Quitter" of the File menu ends the program with 0.
TEST(ConsoleDemarrageSousXvfb, OneWindowTitledWithTheVersionAndQuitterEndsIt) {
  const test::EnvironnementConsoleEssai environnement(false);
  const std::string titre = UTF8Encode(CreerInformationApplication()->LibelleVersion(4, 2));
  test::ProcessusExterne console({test::ProgrammeConsole()});
  ASSERT_TRUE(console.Demarre());
  // The version label, then what the selected entity adds (the architecture). How soon it comes is
  // the start-up benchmark's figure: a sanitized console on a loaded machine takes its time.
  const std::string fenetre = test::AttendreFenetreTitree(titre + " .*", std::chrono::seconds(60));
  ASSERT_NE(fenetre, "") << "no window titled " << titre << " within 60 s";
  // The wait returns one window; counting them shows that no second one carries the same title.
  EXPECT_EQ(test::FenetresTitrees(titre + " .*").size(), 1u);
  const std::unique_ptr<TBitmap> ecran = test::AttendreEcranStable(
      [](TBitmap& AImage) { return static_cast<bool>(ComparerAvecReference(AImage, "console-fenetre-principale")); },
      std::chrono::seconds(60));
  ASSERT_TRUE(ecran);
  EXPECT_EQ(PixelsRougesPurs(*ecran), 0);
  EXPECT_TRUE(ComparerAvecReference(*ecran, "console-fenetre-principale")) << "the controller client and its banner";
  // The focus must have reached the window before the keys are sent. Then alt+f opens the File
  // menu and q chooses "Quitter" in it, so the test depends on the shortcut letters of these two
  // entries.
  test::Taper({"windowfocus", "--sync", fenetre});
  test::Taper({"key", "--window", fenetre, "alt+f"});
  test::Taper({"key", "--window", fenetre, "q"});
  std::string sortie;
  // Reads until no line comes any more. The output is expected to be empty, and it is gathered so
  // that a failure shows what the console wrote.
  for (std::string ligne = console.LireLigne(20000); !ligne.empty(); ligne = console.LireLigne(20000))
    sortie += ligne + "\n";
  // Checked before Arreter, so that the end can be credited to the menu command and not to the
  // stop that follows.
  EXPECT_TRUE(ProcessusTerminePendant(console.Pid(), std::chrono::seconds(10))) << "still running after Quitter";
  EXPECT_EQ(console.Arreter(), 0) << sortie;
  EXPECT_EQ(sortie, "");
}

TEST(ConsoleDemarrage, UnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("ConsoleDemarrageSousXvfb.*", 120000);
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

// The icon set's licence goes with the program, beside it.
TEST(ConsoleFenetrePrincipale, TheIconSetsLicenceIsBesideTheProgram) {
  // The folder is taken from the path of the program itself, so the test looks where the program
  // was really built and not in the current directory.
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
  // The first form created becomes the main one only if there is none yet: a form left by another
  // test would falsify all that follows, hence the assertion before anything is created.
  ASSERT_EQ(Application()->MainForm(), nullptr);
  TForm& premiere = CreerFiche<TForm>();
  TForm& seconde = CreerFiche<TForm>();
  EXPECT_EQ(Application()->MainForm(), &premiere);
  EXPECT_EQ(premiere.Owner(), &ComposantApplication());
  for (TForm* fiche : {&premiere, &seconde}) {
    EXPECT_EQ(fiche->Color(), GetCouleurFond());
    EXPECT_EQ(fiche->Font().Height(), -11);
  }
  // The second form goes first, so the main form is the last to leave and the application must
  // then have forgotten it.
  Liberer(&seconde);
  Liberer(&premiere);
  EXPECT_EQ(Application()->MainForm(), nullptr);
}

TEST(TrayIcon, WithoutANotificationAreaItStaysHiddenAndRaisesNothing) {
  // The behaviour checked exists only on a desktop without a notification area. Elsewhere the icon
  // could really show, so the test is skipped instead of failing.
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
  // The button is reached by its component name, so renaming it in the window makes the assertion
  // below fail even though the button still works.
  for (int i = 0; i < f.PanelBoutons->ComponentCount(); ++i)
    if (f.PanelBoutons->Components(i)->Name() == u"BtnAssistanceAdminConnexionSrvEcranPri")
      bouton = dynamic_cast<TBoutonAssistance*>(f.PanelBoutons->Components(i));
  ASSERT_TRUE(bouton);
  EXPECT_EQ(bouton->Caption(), u"Assistance");
  EXPECT_FALSE(bouton->Visible()) << "no provider";
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*f.PanelBoutons), "barre-titre-sans-assistance"));

  const Ref<TFournisseurAssistanceEssai> fournisseur = Creer<TFournisseurAssistanceEssai>();
  FBandeaux->Fournisseur = Ref<IFournisseurActionsAssistance>(fournisseur.get());
  // The provider comes with a banner, so setting it changes nothing until another entity is
  // selected and its banner is built.
  FEssai.Bascule(&a, &b);
  EXPECT_TRUE(bouton->Visible());
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*f.PanelBoutons), "barre-titre-avec-assistance"));
  const int fiches = Screen().FormCount();
  // Closes the modal window from inside its own loop. As long as no modal form is visible the
  // function posts itself again, and once it has cancelled one it stops. It refers to itself by
  // reference, so the variable must live until the last run; it does, since the click below
  // returns only after the window has closed.
  std::function<void()> fermer = [&fermer] {
    for (int i = 0; i < Screen().FormCount(); ++i)
      if (Screen().Forms(i)->Visible() && Screen().Forms(i)->EstModale()) {
        Screen().Forms(i)->SetModalResult(mrCancel);
        return;
      }
    BoucleEssais().Poster(fermer);
  };
  // Posted before the click because the click does not return while the window is open: a line
  // written after it could not close that window.
  BoucleEssais().Poster(fermer);
  SimulerClic(*bouton, TPoint{bouton->Width() / 2, bouton->Height() / 2});
  EXPECT_EQ(fournisseur->Fenetres, 1);
  EXPECT_EQ(fournisseur->Liberees, 1) << "the window freed its actions";
  // The same number of forms as before the click shows that the assistance window was destroyed
  // and not merely hidden.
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

  // Goes through the button so that the whole path is covered: the click changes the lock, the
  // lock tells its subscribers, and the window then covers its working area.
  SimulerClic(*f.BtnVerrou, TPoint{f.BtnVerrou->Width() / 2, f.BtnVerrou->Height() / 2});
  EXPECT_TRUE(FVerrou->Verrouille) << "the button locks";
  EXPECT_TRUE(f.ImageVerrouillage()->Visible());
  EXPECT_FALSE(f.FrameCourante());
  // The picture has to cover the whole area, so the panel fills its container and the container
  // gives up its margins; the margins must come back with the unlock.
  EXPECT_EQ(f.SkinPanelArrondi->Align(), alClient);
  EXPECT_FALSE(f.ScrollBoxContainer->AlignWithMargins());
  EXPECT_FALSE(f.BoutonDemarrer()->Visible()) << "no help page set";

  // Unlocked from the lock and not from the window, which must therefore follow a change it did
  // not ask for. The picture leaves at once, but the frame, freed by the locking, returns only
  // when the queue is run.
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
  // The lock itself is already closed at this point; only the picture is late, so that the display
  // does not change under the open menu.
  EXPECT_FALSE(f.ImageVerrouillage()->Visible());
  ASSERT_EQ(FEssai.EnAttente(false), std::vector<std::string>{"TTraitementDiffereNotifyEvent"});
  FFiches->MenuOuvert = false;
  EXPECT_EQ(FEssai.ExecuterPrets(false), 1);
  EXPECT_TRUE(f.ImageVerrouillage()->Visible());
}

TEST_F(FenetrePrincipale, TheAddServerCommandFollowsTheRegistryAndAsksForANewIdentifier) {
  TFormePrincipaleAdminServeur& f = Fenetre();
  // The state of the command is computed by Update from the registry. It is called by hand here,
  // and again after the registry changes, since nothing is asserted about an automatic refresh.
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

// The frame is made of nested outlines one pixel thick: 3 at 96 dots per inch, 4 at 144, 5 at 192.
// The canvas only records the operations, so the test reads the rectangles instead of looking for
// pixels.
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
    // Each outline lies one pixel inside the one before, so the last is inset by cadres - 1. At
    // 144 with a navigation bar of 210, it starts at 210 + 3 = 213 and 3 from the top, and ends 3
    // pixels before the right and bottom edges.
    EXPECT_EQ(rectangles.back(), (TRect{f.PanelBarreNavigation->Width() + cadres - 1, cadres - 1, largeur - cadres + 1,
                                        hauteur - cadres + 1}));
  }
}

TEST_F(FenetrePrincipale, OpeningFromTheTrayShowsTheWindowAtItsMinimumSize) {
  TFormePrincipaleAdminServeur& f = Fenetre(1100);
  f.Hide();
  // Enlarged while hidden, so that the return to 1100 can only come from the command: the width
  // the user had is not restored, the imposed minimum is.
  f.SetBounds(f.Left(), f.Top(), 1400, 900);
  f.CmdOuvrir->Click();
  EXPECT_TRUE(f.Visible());
  EXPECT_FALSE(f.TrayIcon->Visible());
  EXPECT_EQ(f.Width(), 1100);
  EXPECT_EQ(f.Constraints().MinWidth(), 1100);
}

TEST_F(FenetrePrincipale, TheInternalMenuRaisesTheErrorReportsTestException) {
  TFormePrincipaleAdminServeur& f = Fenetre();
  // Written as a try block because the text of the exception matters, not only its type. The
  // failure line is reached only when the command raised nothing.
  try {
    f.CmdDeclencherException->OnClick(*f.CmdDeclencherException);
    ADD_FAILURE() << "nothing raised";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Exception de test du rapport d'erreur (MenuKerbel)");
  }
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// The help pages shown, by name.
class TFichesAideFenetreEssai : public TObjetInterfacable, public IMonsieurFiche {
  ORV_CLASSE(TFichesAideFenetreEssai, TObjetInterfacable, IMonsieurFiche)
public:
  TFichesAideFenetreEssai() : TObjetInterfacable(true) {}
  int32_t AfficherFiche(StringView ANom) override {
    Pages.push_back(UTF8Encode(ANom));
    return mrOk;
  }
  String TitreFiche(StringView) override { return {}; }
  // Passes through the first method, so a page is recorded in the same list whichever of the two
  // the window calls.
  int32_t AfficherFiche2(StringView ANom) override { return AfficherFiche(ANom); }
  String TitreFiche2(StringView) override { return {}; }
  std::vector<std::string> Pages;
};

// The saved remote servers: one, "srv-1", and the changes asked.
class TListeDistantsFenetreEssai : public TObjetInterfacable, public IListeServeursAdministresADistance {
  ORV_CLASSE(TListeDistantsFenetreEssai, TObjetInterfacable, IListeServeursAdministresADistance)
public:
  TListeDistantsFenetreEssai() : TObjetInterfacable(true) {
    Serveur.Identifiant = u"srv-1";
    Serveur.Nom = u"Lycée Nord";
    Serveur.AdresseServeur = u"nord.lycee.example";
    Serveur.PortServeur = 21300;
  }
  std::vector<TypeServeurAdministreADistance> GetServeurs() override { return {Serveur}; }
  // An unknown identifier raises instead of giving an empty record, so the window has to cope with
  // the exception when a link names a server that is not saved.
  TypeServeurAdministreADistance GetServeur(StringView AIdentifiant) override {
    if (AIdentifiant != Serveur.Identifiant) throw Exception(u"Serveur administre à distance introuvable");
    return Serveur;
  }
  String AjouterServeur(const TypeServeurAdministreADistance&) override { return {}; }
  // Only writes down what was asked, for example "srv-1:Lycée Nord bis|nord.lycee.example|21300",
  // and leaves Serveur as it was. The next window opened on the record therefore shows the first
  // name again.
  void ModifierServeur(StringView AIdentifiant, const TypeServeurAdministreADistance& AServeur) override {
    Modifications.push_back(UTF8Encode(String(AIdentifiant) + u":" + AServeur.Nom + u"|" + AServeur.AdresseServeur +
                                       u"|" + IntToStr(AServeur.PortServeur)));
  }
  void SupprimerServeur(StringView) override {}
  bool GetActive() override { return true; }
  void SetActive(bool) override {}
  std::vector<uint16_t> GetPortsInterdits() override { return {21200, 21201}; }
  Ref<IInvocateurMultiple> GetInvocateurAbonnes() override { return nullptr; }

  TypeServeurAdministreADistance Serveur;
  std::vector<std::string> Modifications;
};

// The link node of AHtml once the viewer has read it.
THtmlContent* NoeudLien(TKBHTMLViewer& AVue, StringView AHtml) {
  AVue.ChargerHtml(AHtml);
  AVue.PreparerDocument();
  for (THtmlContent* noeud : AVue.Document().FlatChildNodes())
    if (!noeud->URL().empty()) return noeud;
  return nullptr;
}

TEST_F(FenetrePrincipale, TheStartButtonOverTheLockPictureOpensItsHelpPage) {
  const Ref<TFichesAideFenetreEssai> fiches = Creer<TFichesAideFenetreEssai>();
  FFichesAide = Ref<IMonsieurFiche>(fiches.get());
  FPageDemarrer = u"PremiersPas";
  FEssai.NouveauServeur("a", "A");
  TFormePrincipaleAdminServeur& f = Fenetre();
  FVerrou->SetVerrouille(true);
  ASSERT_TRUE(f.BoutonDemarrer()->Visible()) << "a help page is set";
  // The button has just appeared: handling the events lets it take its final place before its
  // centre is computed for the click.
  TraiterEvenements();
  SimulerClic(*f.BoutonDemarrer(), TPoint{f.BoutonDemarrer()->Width() / 2, f.BoutonDemarrer()->Height() / 2});
  EXPECT_EQ(fiches->Pages, std::vector<std::string>{"PremiersPas"});
}

// Each dimension is the larger of the frame's and the one asked: 400x300 against a 900x700 frame
// gives 900x700, and 1200x650 gives 1200x700. The panel may thus exceed its box, which then
// scrolls, instead of squeezing the frame.
TEST_F(FenetrePrincipale, AShownFrameKeepsItsOwnSizeWhenTheWorkingAreaShrinks) {
  FEssai.DefinirOnglets({{"UTILISATEURS", [](TComponent* AOwner) {
                            TKBSkinPanel& frame = Creer<TKBSkinPanel>(*AOwner);
                            frame.SetBounds(0, 0, 900, 700);
                            return static_cast<TControl*>(&frame);
                          }}});
  TEntiteAdministrable& a = FEssai.NouveauServeur("a", "A");
  a.SetVerrouille(false);
  TFormePrincipaleAdminServeur& f = Fenetre();
  FEssai.ExecuterPrets(true);
  ASSERT_TRUE(f.FrameCourante());
  for (const auto& [demande, attendu] :
       {std::pair{TPoint{400, 300}, TPoint{900, 700}}, std::pair{TPoint{1200, 650}, TPoint{1200, 700}}}) {
    int largeur = demande.X, hauteur = demande.Y;
    // The two sizes are passed by reference and could be altered by the handler. They must come
    // back unchanged, as the minimum applies to the panel and not to the box.
    EXPECT_TRUE(f.ScrollBoxContainerCanResize(largeur, hauteur));
    EXPECT_EQ((TPoint{largeur, hauteur}), demande) << "the box takes the size asked";
    EXPECT_EQ((TPoint{f.SkinPanelArrondi->Width(), f.SkinPanelArrondi->Height()}), attendu);
  }
}

TEST_F(FenetrePrincipale, AMessageLinkEditsTheSavedServerAndSavesOnlyOnConfirmation) {
  const Ref<TListeDistantsFenetreEssai> liste = Creer<TListeDistantsFenetreEssai>();
  FListeDistants = Ref<IListeServeursAdministresADistance>(liste.get());
  TFormePrincipaleAdminServeur& f = Fenetre();
  // The window "Ajouter un serveur" on the saved record, answered as the test says.
  std::vector<std::string> vus;
  const auto repondre = [&](TModalResult AReponse, const char* ANouveauNom) {
    std::function<void()> regarder = [&, AReponse, ANouveauNom] {
      for (int i = 0; i < Screen().FormCount(); ++i)
        if (auto* fiche = dynamic_cast<TFicheSaisieConnexionClient*>(Screen().Forms(i));
            fiche && fiche->Visible() && fiche->EstModale()) {
          vus.push_back(UTF8Encode(fiche->Caption() + u"|" + fiche->EditNomDHote->Text() + u"|" +
                                   fiche->EditPort->Text() + u"|" + fiche->EditDescription->Text()));
          fiche->EditDescription->SetText(UTF8ToString(ANouveauNom));
          fiche->SetModalResult(AReponse);
          return;
        }
      BoucleEssais().Poster(regarder);
    };
    BoucleEssais().Poster(regarder);
  };
  const auto cliquer = [&](const char* ACible) {
    THtmlContent* lien =
        NoeudLien(*f.KBHtmlViewer, u"<div><a href=\"" + UTF8ToString(ACible) + u"\">Modifier</a></div>");
    ASSERT_TRUE(lien);
    // Starts at true, so that finding false afterwards proves that the handler itself refused the
    // navigation.
    bool executer = true;
    f.KBHtmlViewer->OnBeforeBrowse(*f.KBHtmlViewer, lien, executer);
    EXPECT_FALSE(executer) << "the viewer never navigates";
  };

  // The answer is prepared before the click because the click stays in the modal window until it
  // is answered. The description typed with the cancellation must be lost.
  repondre(mrCancel, "Annulé");
  cliquer("srv-1");
  EXPECT_TRUE(liste->Modifications.empty()) << "cancelled: nothing saved";
  repondre(mrOk, "Lycée Nord bis");
  cliquer("srv-1");
  EXPECT_EQ(liste->Modifications, std::vector<std::string>{"srv-1:Lycée Nord bis|nord.lycee.example|21300"});
  // Both openings show the saved values: the cancelled text did not leak into the record, and the
  // second window was read afresh from the list.
  EXPECT_EQ(vus, (std::vector<std::string>{"Ajouter un serveur|nord.lycee.example|21300|Lycée Nord",
                                           "Ajouter un serveur|nord.lycee.example|21300|Lycée Nord"}));
  // The command line's server and an identifier the list does not hold: no window, nothing raised.
  for (const char* cible : {"tcp", "inconnu"}) {
    SCOPED_TRACE(cible);
    // An ASSERT_ inside the lambda leaves only the lambda; this macro turns such a failure into
    // one of the test.
    EXPECT_NO_FATAL_FAILURE(cliquer(cible));
  }
  EXPECT_EQ(vus.size(), 2u);
  EXPECT_EQ(liste->Modifications.size(), 1u);
}

TEST_F(FenetrePrincipale, TheErrorLinesHintIsTheNamedServersLastConnectionError) {
  TEntiteAdministrable& a = FEssai.NouveauServeur("serveur-a", "A");
  FEssai.NouveauServeur("serveur-b", "B");
  TFormePrincipaleAdminServeur& f = Fenetre();
  // Loads a line whose id says what kind of block it is and whose title names the server, then
  // calls the viewer's hint handler. The text starts as "avant", so an answer of "avant" means the
  // handler left it alone.
  const auto hint = [&](const char* ATitre, const char* AIdentifiant) {
    f.KBHtmlViewer->ChargerHtml(u"<div><div id=\"" + UTF8ToString(AIdentifiant) + u"\" title=\"" +
                                UTF8ToString(ATitre) + u"\">Voir</div></div>");
    f.KBHtmlViewer->PreparerDocument();
    const std::vector<THtmlContent*>& noeuds = f.KBHtmlViewer->Document().FlatChildNodes();
    String texte = u"avant";
    // The nodes are handed over in reverse document order, from the innermost to the outermost, so
    // the handler meets the text before the block that carries the id and the title.
    f.KBHtmlViewer->OnHint(*f.KBHtmlViewer, std::vector<THtmlContent*>(noeuds.rbegin(), noeuds.rend()), texte);
    return UTF8Encode(texte);
  };
  FEssai.DefinirDerniereErreur(a, "Connexion refusée par 10.0.0.5:21300");
  // Three outcomes are told apart: the last error of the named server, found whatever the case of
  // its name, a fixed sentence when that server has none, and no change at all when the server or
  // the block is not recognised.
  EXPECT_EQ(hint("SERVEUR-A", "IDErreurConnexion"), "Connexion refusée par 10.0.0.5:21300");
  EXPECT_EQ(hint("serveur-b", "IDErreurConnexion"), "Aucun message n'est actuellement disponible");
  EXPECT_EQ(hint("serveur-z", "IDErreurConnexion"), "avant") << "no such server";
  EXPECT_EQ(hint("serveur-a", "AutreBloc"), "avant") << "not the error line";
}

TEST_F(FenetrePrincipale, ThePeriodicWorkRebuildsTheTabsOnlyWhenTheirStateChanged) {
  FEssai.DefinirOnglets({{"UTILISATEURS", nullptr}, {"JOURNAL", nullptr}});
  TEntiteAdministrable& a = FEssai.NouveauServeur("a", "A");
  TFormePrincipaleAdminServeur& f = Fenetre();
  TCollectionAffichage* onglets = a.CollectionAffichage();
  ASSERT_TRUE(onglets);
  int appels = 0;
  // The callback is the probe: it counts how often the window asks for the state of the tab, and
  // hides the tab through the state it is given. The window must then carry that value over to the
  // item.
  onglets->GetItemFromID(u"JOURNAL")->OnMiseAJour = [&appels](TObject*, TObjetAffichage&,
                                                              TypeEtatObjetAffichage& AEtat) {
    ++appels;
    AEtat.Visible = false;
  };
  // A second is more than the half-second limit, so the pass runs. The next call comes at the same
  // tick and must do nothing; only after another 1000 is the tab asked again.
  gTicks += 1000;
  f.ExecuterService();
  EXPECT_EQ(appels, 1);
  EXPECT_FALSE(onglets->GetItemFromID(u"JOURNAL")->Visible);
  f.ExecuterService();
  EXPECT_EQ(appels, 1) << "at most every half second";
  gTicks += 1000;
  f.ExecuterService();
  EXPECT_EQ(appels, 2);
}

TEST_F(FenetrePrincipale, TheServerDebugCommandsAskTheEntityToUnlockFirst) {
  TEntiteAdministrable& a = FEssai.NouveauServeur("a", "A");
  TFormePrincipaleAdminServeur& f = Fenetre();
  f.CmdDeclenchementExceptionServeur->Update();
  EXPECT_TRUE(f.CmdDeclenchementExceptionServeur->Enabled());
  // Remembered so that the check is on the difference: start-up may already have asked for a
  // login, and the command must add exactly one.
  const int saisies = FEssai.SaisiesLibelles(a);
  // The test server refuses to unlock: neither command goes further, nothing raises.
  EXPECT_NO_THROW(f.CmdDeclenchementExceptionServeur->Execute());
  EXPECT_EQ(FEssai.SaisiesLibelles(a), saisies + 1);
  FEssai.DefinirEnService(a, true);
  EXPECT_NO_THROW(f.CmdOptionsDebugServeur->Click());
  FEssai.Bascule(&a, nullptr);
  // With no entity selected the command has nothing to act on, and Update must find that out again
  // instead of keeping its earlier answer.
  f.CmdDeclenchementExceptionServeur->Update();
  EXPECT_FALSE(f.CmdDeclenchementExceptionServeur->Enabled()) << "no entity selected";
}

}  // namespace
}  // namespace orv
