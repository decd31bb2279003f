// The plannings tab of the network controller client against the fake controller run as a process
// of its own: what each user sees, the context menu and the button by the selected planning, the
// renaming, creation, duplication and deletion sent to the controller (its refusals kept), and the
// administration of a planning with its launch check, server parameter file, system service and
// switch.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "administration/entites/tests/EssaiServeurAdministre.h"
#include "administration/serveurs/GestionServeurAdministreSignale.h"
#include "comm/DeclarerClassesComm.h"
#include "comm/interlocutor/Connecteurs.h"
#include "comm/interlocutor/InterlocuteurServiceCommunication.h"
#include "comm/interlocutor/UtilitaireInterlocuteursDistants.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "foundation/DeclarerClasses.h"
#include "foundation/object/InterfaceExtensible.h"
#include "lists/essais/BasePlanningsEssai.h"
#include "lists/grid/KerbelListe.h"
#include "lists/panel/KBSkinListe.h"
#include "lists/selection/ListeSelec.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "platform/win/CleRegistre.h"
#include "platform/win/Ressources.h"
#include "screens/serveurs/ContenuServeurDonnees.h"
#include "screens/serveurs/FrameASListeServeurDonnees.h"
#include "screens/tests/EcransEssai.h"
#include "screens/tests/RessourcesDiodesEssai.h"
#include "shell/traitements/ImplGestionTraitementDiffere.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "system/threads/AttenteApplication.h"
#include "system/windows/SurchargeRepertoires.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/Fichiers.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/TournerBoucle.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "users/DeclarerClassesUtilisateurs.h"
#include "users/evenements/ServicesUTI.h"

namespace orv {

namespace {

// Runs the plannings tab against a fake controller in a process of its own. A helper starts that
// process, connects the console to it over a named channel and makes it the provider of the base's
// services. What the tab asks for then shows in three places: the lines the process prints, the
// journal of a fake service configuration and the journal of switch requests. The fixture joins
// these around one map of service states, which the tab reads and the fake configuration changes.
// Each test first checks that the controller is ready, then shows the frame for a user and selects
// plannings.
constexpr uint32_t kRolesControleur = 8;
// The role the console's own end is created with. The role above is the one it looks for among
// those it reaches through the channel.
constexpr uint32_t kRolesConsole = 0x400;
// The process receives its key as hexadecimal text on its command line, while the console sets its
// own as bytes once the controller has been found.
constexpr char kCle1Hex[] = "636c652064652073657373696f6e";
constexpr StringView kCanal = u"\\\\.\\pipe\\Kerbel\\Essai\\Plannings";

// The fake controller serving the data-servers service, and the console's end of its channel; the
// base's services are the controller's.
class TControleurPlanningsEssai {
public:
  // Brings the connection up step by step and returns at the first step that fails, leaving FPret
  // false. A constructor cannot make a gtest assertion stop the test, so each test checks Pret()
  // before anything else.
  TControleurPlanningsEssai(const std::filesystem::path& ADossier, TBaseXiUTI& ABase, const std::string& ARefuses) {
    DeclarerClassesFondation();
    DeclarerClassesComm();
    DeclarerClassesUtilisateurs();
    DeclarerServicesUTI();
    std::vector<std::string> arguments{test::ProgrammeFauxControleur(),
                                       "--canal",
                                       UTF8Encode(kCanal),
                                       "--dossier",
                                       ADossier.string(),
                                       "--cle1",
                                       kCle1Hex,
                                       "--serveurs-donnees",
                                       "1"};
    // The comma-separated names of the calls the controller must refuse. The option is left out
    // when there are none.
    if (!ARefuses.empty()) arguments.insert(arguments.end(), {"--refuser-sd", ARefuses});
    FPair = std::make_unique<test::ProcessusExterne>(arguments);
    // The process prints "pret" once it can be reached. Connecting before that line could find no
    // channel to open.
    if (!FPair->Demarre() || FPair->LireLigne(30000) != "pret") return;
    FAttente = Ref<IAttente>(Creer<TAttenteApplicationVcl>(true, FBoucle).get());
    FFabrique = Creer<TFabriqueInvocateursInterlocuteurs>(true, kTypeClientServicesCommunication, FAttente, nullptr);
    FConnecteur = Creer<TConnecteurClientTubeNomme>(
        FAttente, kCanal, Ref<IInterface>(static_cast<IFabriqueInvocateursInterlocuteurs*>(FFabrique.get())),
        kVersionProtocoleConnecteurs, kAccesClientServeurDonnees, kModeClientServeurDonnees, ADossier.string());
    FConsole = Creer<TInterlocuteurServiceCommunication>(
        kRolesConsole, Ref<IConnecteurServiceCommunication>(FConnecteur.get()), nullptr, false);
    FConsole->ActiverConnecteur(true);
    // The other end appears through messages, so the loop has to turn while waiting. A plain sleep
    // would never see the role arrive.
    test::TournerBoucleJusqua(
        FBoucle,
        [&] {
          FControleur = TrouverInterlocuteurParRole(FConsole->Moi(), kRolesControleur);
          return FControleur != nullptr;
        },
        30000);
    if (!FControleur) return;
    // Done only once the controller is known, and before any service is called through it.
    ChiffrerCanal(FControleur, TBytes{'c', 'l', 'e', ' ', 'd', 'e', ' ', 's', 'e', 's', 's', 'i', 'o', 'n'});
    bool cle = false;
    // The flag is tested before reading, so that no further line is taken from the process once
    // "cle" has come. The very short read lets the message loop keep turning between two attempts.
    test::TournerBoucleJusqua(
        FBoucle, [&] { return cle || (cle = FPair->LireLigne(1) == "cle"); }, 30000);
    if (!cle) return;
    FControleur->PreparerProxies(nullptr);
    // Set only when all the steps succeeded. The destructor relies on it to know whether there is
    // a provider to withdraw.
    FBase = &ABase;
    TSetupBaseXi::SetFournisseurServices(FBase, FControleur, nullptr);
    FPret = true;
  }
  // Undoes the connection from the user's side inwards: the base stops using the controller, the
  // references go, the console's end closes, and only then is the process stopped. Each pointer is
  // tested, since the constructor may have stopped at any step.
  ~TControleurPlanningsEssai() {
    if (FBase) TSetupBaseXi::SetFournisseurServices(FBase, nullptr, nullptr);
    FControleur = nullptr;
    if (FConsole) FConsole->Fermer();
    FConsole = nullptr;
    if (FPair) FPair->Arreter();
  }

  bool Pret() const { return FPret; }
  // The calls the controller received since the last reading.
  std::vector<std::string> Appels() {
    // Reading consumes the lines, so a second call returns only what came after the first. The
    // first line may take 3 seconds to come, and the following ones 300 ms each. An empty line
    // ends the reading, and with nothing to read the result is an empty list.
    std::vector<std::string> lignes;
    for (std::string ligne = FPair->LireLigne(3000); !ligne.empty(); ligne = FPair->LireLigne(300))
      if (ligne.rfind("sd ", 0) == 0) lignes.push_back(ligne.substr(3));
    return lignes;
  }

private:
  // Declared first so that it is destroyed last: the wait object below is built on this loop.
  TBoucleMessages FBoucle{&HorlogeMonotoneMs};
  std::unique_ptr<test::ProcessusExterne> FPair;
  Ref<IAttente> FAttente;
  Ref<TFabriqueInvocateursInterlocuteurs> FFabrique;
  Ref<TConnecteurClientTubeNomme> FConnecteur;
  Ref<TInterlocuteurServiceCommunication> FConsole;
  Ref<IInterlocuteur> FControleur;
  TBaseXiUTI* FBase = nullptr;
  bool FPret = false;
};

// The machine's service configuration: each request a line, an installation makes the service run.
class TConfigurationServicesEssai : public TObjetInterfacable, public IConfigurationServicesWindows {
  ORV_CLASSE(TConfigurationServicesEssai, TObjetInterfacable, IConfigurationServicesWindows)
public:
  // Keeps a reference to the caller's map, not a copy, so the map must outlive this object. It is
  // how an installation asked by the list becomes visible to the list itself.
  explicit TConfigurationServicesEssai(std::map<String, uint32_t>& AEtats) : TObjetInterfacable(true), FEtats(AEtats) {}
  void GererServiceWindows(TypeGenreActionServiceWindows AAction, const String& AIdentifiant,
                           const Ref<IParametresServicesNT>&, bool AOption1, bool AOption2,
                           const String& ATitre) override {
    Titres.push_back(ATitre);
    // The action is written as its number: in the tests below 2 installs and starts, 3 removes and
    // 5 starts. A silent installation thus gives "2 <identifier> silencieux sans-message".
    Journal.push_back(std::to_string(AAction) + " " + UTF8Encode(AIdentifiant) + (AOption1 ? " silencieux" : "") +
                      (AOption2 ? " sans-message" : ""));
    // 4 is the state Windows gives a running service. When Refuser is set, the request is still
    // written in the journal but the state stays as it was, as after an installation that failed.
    if (AAction == GASW_CreationDemarrage && !Refuser) FEtats[AIdentifiant] = 4;
    if (AAction == GASW_Demarrage) FEtats[AIdentifiant] = 4;
    if (AAction == GASW_Suppression) FEtats.erase(AIdentifiant);
  }
  void AfficherGestionServiceWindows(const String&) override {}
  std::vector<std::string> Journal;
  // The caption each request gives the configuration screen.
  std::vector<String> Titres;
  // Acts on installations only: starting and removing still change the state.
  bool Refuser = false;

private:
  std::map<String, uint32_t>& FEtats;
};

// An extension of the application while it lives.
class TExtensionEssai {
public:
  // Registers the extension for the whole process, and the destructor removes it by the same
  // identifier, so one test leaves nothing behind for the next.
  TExtensionEssai(const Guid& AIID, const Ref<IInterface>& AExtension) : FIID(AIID) {
    TSingletonDictionnaireExtensions::AjouterExtensions({FIID}, AExtension);
  }
  ~TExtensionEssai() { TSingletonDictionnaireExtensions::SupprimerExtension(FIID); }
  // Copying is forbidden because each copy's destructor would remove the extension, the first one
  // while the other is still in use.
  TExtensionEssai(const TExtensionEssai&) = delete;
  TExtensionEssai& operator=(const TExtensionEssai&) = delete;

private:
  Guid FIID;
};

// The console's switches and refreshes asked by the list.
class TDemandesActionEssai : public TObjetInterfacable, public IAbonneDemandeActionSurEntiteAdministrable {
  ORV_CLASSE(TDemandesActionEssai, TObjetInterfacable, IAbonneDemandeActionSurEntiteAdministrable)
public:
  TDemandesActionEssai() : TObjetInterfacable(true) {}
  void BasculerVers(const String& AIdentifiant) override { Journal.push_back("basculer " + UTF8Encode(AIdentifiant)); }
  void Actualiser(const String& AIdentifiant) override { Journal.push_back("actualiser " + UTF8Encode(AIdentifiant)); }
  std::vector<std::string> Journal;
};

// Holds the base, the fake machine and the controller, and shows the frame on demand. The order of
// the members matters: those built from others come after them, and all are ready before the
// constructor's body starts the controller.
class ListePlannings : public test::EcransEssai {
protected:
  // ARefuses goes to the controller's command line and so has to be known at construction. A
  // derived fixture passes it.
  explicit ListePlannings(const std::string& ARefuses = "") {
    TServicesApplication::SetBouclePrincipaleEnCours(true);
    DeclarerRessourcesModule(HInstance(), RessourcesDiodesEssai());
    // The fake subscriber listens on the server's own invoker, the one Montrer hands to the frame,
    // so the switches asked by the list reach its journal.
    FServeur->InvocateurDemandesAction()->Ajouter(Ref<IInterface>(FDemandes->CommeIInterface()), false);
    FControleur = std::make_unique<TControleurPlanningsEssai>(FDossier.Chemin(), *B.Base, ARefuses);
    FForme.SetBounds(0, 0, 960, 420);
    // The machine's common data (where the servers' folders are) in the test's folder.
    TCleRegistre cle;
    // The folder override is read from the registry. Without it the servers' files would go to the
    // machine's real common data instead of the test's folder.
    EXPECT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleSurchargeRepertoiresWindows, KEY_WRITE), 0);
    EXPECT_EQ(cle.EcrireValeur(kSurchargeDonneesCommunes, TValeurRegistre::Chaine(FDossier.Sous("donnees"))), 0);
  }
  // Takes things down in the reverse order of use: the frame, then the controller its services
  // come from, then the server, and last the deferred treatments. The main loop flag goes back to
  // false for the tests that follow.
  ~ListePlannings() override {
    FForme.Hide();
    // Null when the test stopped before showing a frame or has already freed it.
    if (FFrame) Liberer(FFrame);
    FControleur.reset();
    LibererEntite(std::move(FServeur));
    FGestion->Terminer();
    TServicesApplication::SetBouclePrincipaleEnCours(false);
  }

  // Logs the user in, then creates and shows the frame for him. The login comes first because the
  // frame reads its rights and its rows when it is built. A test that calls this twice must free
  // the first frame itself.
  TFrameASListeServeurDonneesModeLanceur& Montrer(uint32_t AUtilisateur, bool AMenuInterne = false,
                                                  bool AAdministrateur = true) {
    B.Connecter(AUtilisateur);
    TypeParametresFrameASListeServeurDonneesOV parametres;
    parametres.BaseUtilisateurs = Ref<IGestionNetBaseUtilisateurs>(B.Gestion.get());
    parametres.InstanciateurParametresServiceNT = Instanciateur;
    parametres.ParametresConnexion = Ref<IParametresConnexionServiceNTClient>(
        Creer<TParametresConnexionServiceNTClient>(
            true,
            Ref<IPersistanceParametresApplicatif>(
                TPersistanceParametresApplicatif::Create(FDossier.Sous("console.xcfg"), nullptr, u"2026.4.6").get()),
            nullptr, 49300)
            .get());
    parametres.CheminServeurCompatible = u"/opt/kerbel/ServeurOrvalis";
    parametres.InvocateurDemandesAction = FServeur->InvocateurDemandesAction();
    TypeEnvironnementListePlannings environnement;
    // Read from the map at each question, so a test can change a service's state after the frame
    // is shown. An identifier missing from the map gives 0, which means no service.
    environnement.EtatService = [this](const String& AIdentifiant) {
      const auto etat = FEtats.find(AIdentifiant);
      return etat == FEtats.end() ? 0u : etat->second;
    };
    // The name and address that tell this workstation's plannings from those last started on
    // another one.
    environnement.Poste = TypePosteLocal{String(test::kPosteEssaiPlannings), {u"10.0.0.5"}};
    environnement.Administrateur = AAdministrateur;
    environnement.MenuInterne = AMenuInterne;
    FFrame = &Creer<TFrameASListeServeurDonneesModeLanceur>(FForme, *FServeur, parametres, environnement);
    FFrame->SetParent(&FForme);
    FForme.Show();
    TraiterEvenements();
    return *FFrame;
  }
  // Goes from the planning to its GUID, then to the service identifier through the same instance
  // as the frame. The keys the tests put in FEtats are therefore the ones the frame will look up.
  String Identifiant(uint32_t APlanning) {
    TypeServeurDonnees planning;
    B.Plannings()->LireServeurDonnees(APlanning, planning);
    return Instanciateur->GetParametresServiceNT(planning.GUID)->Identifiant();
  }
  // The planning's row selected, as a click would.
  void Selectionner(const std::vector<uint32_t>& APlannings) {
    // The selection is set from the code, so the frame's handler is called by hand afterwards.
    // Without that call the button would still show the state of the previous selection.
    TContenuServeurDonnees& contenu = *FFrame->Contenu();
    contenu.GetTableServeurDonnees().SelectionnerNumeros(contenu, *FFrame->Liste(), APlannings);
    FFrame->SurChangementSelection();
  }
  // The context menu's visible entries as "caption" or "(caption)" when disabled.
  std::vector<String> Menu() {
    // A new menu is filled at each call, from the rows selected at that moment. Separators come
    // out as "-", and a selection that allows no menu gives an empty list.
    TPopupMenu menu(nullptr);
    FFrame->InitialiserPopupMenuListePlannings(menu, *FFrame->Liste(), FFrame->Liste()->GetLignesSelectionnees());
    std::vector<String> entrees;
    for (int i = 0; i < menu.Items().Count(); ++i) {
      const TMenuItem& element = *menu.Items().Items(i);
      // For example a disabled entry Dupliquer is returned as "(Dupliquer)", so one comparison
      // checks the captions, their order and their state.
      if (element.Visible()) entrees.push_back(element.Enabled() ? element.Caption() : u"(" + element.Caption() + u")");
    }
    return entrees;
  }
  // The middle of planning APlanning's cell in column AColonne, in the grid.
  TPoint MilieuCellule(uint32_t APlanning, int32_t AColonne) {
    // Goes from the planning's number to its article, then searches the grid for the row and the
    // column that show it. Both are looked up because the position on screen follows the sort and
    // the order of the columns, not the order of the content.
    TListeSelec& liste = *FFrame->Liste();
    TKerbelListe& grille = liste.Grille();
    const uint32_t article = FFrame->Contenu()->GetTableServeurDonnees().ArticlesDeNumeros({APlanning}).front();
    // The fixed rows are titles and hold no planning.
    for (int32_t ligne = grille.FixedRows(); ligne < grille.RowCount(); ++ligne) {
      uint32_t numero = 0;
      // A line that belongs to no article is passed over, as is one for another planning.
      if (!FFrame->Contenu()->GetArticleDeLigne(liste.GetLigneContenu(ligne), numero) || numero != article) continue;
      for (int32_t colonne = 0; colonne < grille.ColCount(); ++colonne)
        if (liste.GetColonneContenu(colonne) == AColonne) {
          const TRect cellule = grille.CellRect(colonne, ligne, false);
          return TPoint{(cellule.Left + cellule.Right) / 2, (cellule.Top + cellule.Bottom) / 2};
        }
    }
    // Reached when the planning is not displayed. The failure is recorded, and the empty point
    // returned only lets the test go on.
    ADD_FAILURE() << "no cell for planning " << APlanning;
    return {};
  }
  // The server parameter file of planning APlanning, where the service will look for it.
  std::filesystem::path FichierServeur(uint32_t APlanning) {
    TypeServeurDonnees planning;
    B.Plannings()->LireServeurDonnees(APlanning, planning);
    // Looks for Serveurs/<GUID>/ServeurOrvalis.xcfg anywhere under the common data, so the folders
    // above Serveurs are left free. An empty path means that no file was written for this
    // planning.
    for (const auto& entree : std::filesystem::recursive_directory_iterator(FDossier / "donnees"))
      if (entree.path().filename() == "ServeurOrvalis.xcfg" &&
          entree.path().parent_path().filename() == UTF8Encode(planning.GUID) &&
          entree.path().parent_path().parent_path().filename() == "Serveurs")
        return entree.path();
    return {};
  }
  void ExecuterTraitements() {
    // Stops after twenty treatments, so that one that keeps queuing another cannot hang the test.
    for (int i = 0; i < 20 && FGestion->ExisteTraitementsEnAttente(); ++i) FGestion->ExecuterTraitement(true);
  }

  test::DossierTemporaire FDossier;
  test::TBasePlanningsEssai B;
  // As the console's: the program's own version in the services' identifiers.
  Ref<IInstanciateurParametresServiceNT> Instanciateur{Creer<TInstanciateurParametresServiceNTServeurOV>(
      true, InformationApplicationServeurDonnees(nullptr), nullptr, Ref<IGestionBaseUtilisateurs>(B.Gestion.get()),
      u"/opt/kerbel/ServeurOrvalis")};
  // Service states by identifier, shared by the frame, the fake configuration and the tests: 1 is
  // stopped, 4 is running, and no entry means no service. It is declared before FConfiguration,
  // which keeps a reference to it.
  std::map<String, uint32_t> FEtats;
  Ref<TConfigurationServicesEssai> FConfiguration = Creer<TConfigurationServicesEssai>(FEtats);
  Ref<TDemandesActionEssai> FDemandes = Creer<TDemandesActionEssai>();
  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  Ref<test::TVerrouServeurEssai> FVerrou = Creer<test::TVerrouServeurEssai>();
  Ref<test::TAttenteServeurEssai> FAttente = Creer<test::TAttenteServeurEssai>();
  std::unique_ptr<test::TServeurEssai> FServeur = CreerPossede<test::TServeurEssai>(
      FVerrou, FGestion,
      Ref<IInformationApplication>(Creer<TInformationApplication>(true, u"ORVALIS", PKB_OV, GAI_AdminControleur,
                                                                  TypeVersion{2026, 4, 6, 0}, 1,
                                                                  TypePaysDistribution::FRANCE, 0)
                                       .get()),
      FAttente);
  // Declared after the objects they publish, so they are withdrawn from the dictionary before
  // those objects are released.
  TExtensionEssai FExtensionGestion{IGestionTraitementDiffere::IID, Ref<IInterface>(FGestion->CommeIInterface())};
  TExtensionEssai FExtensionConfiguration{IConfigurationServicesWindows::IID,
                                          Ref<IInterface>(FConfiguration->CommeIInterface())};
  std::unique_ptr<TControleurPlanningsEssai> FControleur;
  TForm FForme{nullptr};
  TFrameASListeServeurDonneesModeLanceur* FFrame = nullptr;
};

TEST_F(ListePlannings, TheSuperAdministratorSeesEveryPlanningAndTheMenuFollowsTheSelection) {
  ASSERT_TRUE(FControleur->Pret());
  // Nord's service is installed and stopped: the three diodes show.
  FEtats[Identifiant(B.Nord)] = 1;
  TFrameASListeServeurDonneesModeLanceur& frame = Montrer(B.Super);
  EXPECT_TRUE(frame.PanelTitreListe->Caption().starts_with(u"Plannings de "))
      << UTF8Encode(frame.PanelTitreListe->Caption());
  EXPECT_NE(frame.PanelTitreListe->Caption().find(u"DUPONT"), String::npos);
  ASSERT_TRUE(frame.Liste()->Visible());
  EXPECT_EQ(frame.Liste()->NombreLignes(), 8);
  EXPECT_EQ(TContenuServeurDonnees::TitreColonne(3), u"Base de données");
  // Nothing is selected yet, so there is no service to act on.
  EXPECT_FALSE(frame.BtnInstallerService->Visible());
  const std::unique_ptr<TBitmap> image = CaptureControle(FForme);
  EXPECT_TRUE(ComparerAvecReference(*image, "liste-plannings"));

  // Another workstation's planning, off without service: not to duplicate, its service to install.
  Selectionner({B.Casse});
  // The entries to start, stop or remove a service are absent, not disabled, because this planning
  // has none.
  EXPECT_EQ(Menu(), (std::vector<String>{u"(Dupliquer)", u"(Supprimer le planning sélectionné)", u"-",
                                         u"Installer en tant que service windows"}));
  EXPECT_TRUE(frame.BtnInstallerService->Visible());
  EXPECT_EQ(frame.BtnInstallerService->Caption(), u"Installer");
  // This workstation's planning with its service stopped.
  Selectionner({B.Nord});
  // The service is stopped: starting it is offered and stopping it is disabled. The installation
  // entry is gone since the service already exists.
  EXPECT_EQ(Menu(), (std::vector<String>{
                        u"Dupliquer", u"Supprimer le planning sélectionné", u"Démarrer le service windows associé",
                        u"(Arrêter le service Windows associé)", u"Supprimer le service Windows associé"}));
  EXPECT_EQ(frame.BtnInstallerService->Caption(), u"Démarrer");
  // A refresh keeps the selected planning, wherever its row went.
  const uint32_t numero = frame.Contenu()->NumerosSelection().front();
  frame.Actualiser();
  EXPECT_EQ(frame.Contenu()->NumerosSelection(), std::vector<uint32_t>{numero});
  // Two rows: no menu, no button.
  Selectionner({B.Nord, B.College});
  EXPECT_TRUE(Menu().empty());
  EXPECT_FALSE(frame.BtnInstallerService->Visible());
  // The pointing hand where a click administers: not on the name, nor on another workstation's.
  TKerbelListe& grille = frame.Liste()->Grille();
  for (const auto& [planning, colonne, curseur] :
       {std::tuple{B.Nord, 4, crHandPoint}, {B.Nord, 1, crDefault}, {B.Casse, 4, crDefault}}) {
    // The cursor changes on a mouse move, so each case moves the pointer before reading it.
    SimulerSouris(grille, ActionSouris::Deplacement, mbLeft, MilieuCellule(planning, colonne));
    EXPECT_EQ(grille.Cursor(), curseur) << planning << " " << colonne;
  }
}

// Without the system administrator's rights, installing and starting show the elevation shield.
TEST_F(ListePlannings, TheShieldMarksInstallingAndStartingWhenTheConsoleIsNotElevated) {
  ASSERT_TRUE(FControleur->Pret());
  // One planning in each situation: Nord has a stopped service, Alpha a running one and Casse
  // none.
  FEtats[Identifiant(B.Nord)] = 1;
  FEtats[Identifiant(B.Alpha)] = 4;
  for (const bool administrateur : {false, true}) {
    TFrameASListeServeurDonneesModeLanceur& frame = Montrer(B.Super, false, administrateur);
    for (const auto& [planning, libelle] :
         {std::pair{B.Casse, u"Installer"}, {B.Nord, u"Démarrer"}, {B.Alpha, u"Administrer"}}) {
      Selectionner({planning});
      EXPECT_EQ(frame.BtnInstallerService->Caption(), libelle);
      // Installing and starting change the machine's services and need elevation. Administrer only
      // switches to a running server, so Alpha has no shield even without the rights.
      EXPECT_EQ(frame.BtnInstallerService->ElevationRequired(), !administrateur && planning != B.Alpha)
          << administrateur << " " << UTF8Encode(libelle);
    }
    // The rights are given when the frame is created, so the second pass needs a new one. The
    // pointer is cleared to keep the destructor from freeing the old frame again.
    Liberer(FFrame);
    FFrame = nullptr;
  }
}

TEST_F(ListePlannings, TheInternalMenuAddsTheGuidEntry) {
  ASSERT_TRUE(FControleur->Pret());
  Montrer(B.Super, true);
  Selectionner({B.College});
  const std::vector<String> menu = Menu();
  ASSERT_GE(menu.size(), 2u);
  // Only the last two entries are compared, since those before them depend on the planning's
  // service.
  EXPECT_EQ(std::vector<String>(menu.end() - 2, menu.end()), (std::vector<String>{u"-", u"Voir le GUID"}));
}

TEST_F(ListePlannings, AUserWithoutRightsSeesTheReasonAndAnAdministratorHisPlannings) {
  ASSERT_TRUE(FControleur->Pret());
  TFrameASListeServeurDonneesModeLanceur& frame = Montrer(B.Simple);
  // The list is hidden and the panel behind it carries the explanation.
  EXPECT_FALSE(frame.Liste()->Visible());
  EXPECT_EQ(frame.PanelPrincipal->Caption(),
            u"Vos droits d'accès sont insuffisants. Vous n'avez pas les "
            u"autorisations pour administrer un planning");
  EXPECT_EQ(frame.PanelTitreListe->Caption(), u"Plannings");
  // The frame stays the same while the user changes under it. Actualiser has to read the rights
  // again, or the list would remain hidden.
  B.Connecter(B.Admin);
  frame.Actualiser();
  EXPECT_TRUE(frame.Liste()->Visible());
  EXPECT_EQ(frame.Liste()->NombreLignes(), 4);
  // While a name is typed, a refresh leaves the rows alone.
  frame.SurEditionEnCours(true);
  B.Connecter(B.Super);
  frame.Actualiser();
  // The new user may see eight plannings, but the four rows stay as they were while the edit is
  // open.
  EXPECT_EQ(frame.Liste()->NombreLignes(), 4);
  frame.SurEditionEnCours(false);
  frame.Actualiser();
  // The refresh held back is not replayed by itself: the rows change at the next call, once the
  // edit is over.
  EXPECT_EQ(frame.Liste()->NombreLignes(), 8);
}

TEST_F(ListePlannings, RenamingCreatingAndDuplicatingGoToTheController) {
  ASSERT_TRUE(FControleur->Pret());
  TFrameASListeServeurDonneesModeLanceur& frame = Montrer(B.Super);
  TContenuServeurDonnees& contenu = *frame.Contenu();
  const uint32_t article = contenu.GetTableServeurDonnees().ArticlesDeNumeros({B.Nord}).front();
  // A copy of the row. The changes below reach the content only through ValiderModification.
  TypeAffServeurDonnees ligne = *contenu.GetTable().Contenu(article);
  // A name another planning has: told, nothing sent, the typed name kept in the row.
  ligne.Nom = u"Annexe";
  // The duplicate is found on the console's side. The list of calls at the end holds no renaming
  // to Annexe, which proves nothing was sent for it.
  contenu.ValiderModification(article, ligne, 1);
  EXPECT_EQ(TextesMessages(), std::vector<String>{u"Ce nom est déjà utilisé dans la liste !"});
  EXPECT_EQ(contenu.GetTable().Contenu(article)->Nom, u"Annexe");
  ligne.Nom = u"Lycée Sud";
  contenu.ValiderModification(article, ligne, 1);
  TypeAffServeurDonnees nouveau;
  contenu.InitialiserNouveau(nouveau);
  nouveau.Nom = u"Nouveau";
  // Starts at a value that cannot be mistaken for the result, so the 0 checked below was really
  // written.
  uint32_t cree = 99;
  contenu.CreerArticle(nouveau, cree);
  EXPECT_EQ(cree, 0u);  // the controller's planning is not in this base until it is read again
  // The answer is prepared before the call, because the duplication asks its question while it
  // runs.
  FMessages->Repondre({mrYes});
  Selectionner({B.Nord});
  contenu.Dupliquer(*frame.Liste());
  // The copy (6001) gets the duplicating user as an administrator.
  EXPECT_EQ(FControleur->Appels(),
            (std::vector<std::string>{
                "ModifierNomSysteme " + std::to_string(B.Nord) + " Lycée Sud", "Creer Nouveau admin",
                "Dupliquer " + std::to_string(B.Nord) + " utilisateurs",
                "AffecterUtilisateurAuGroupe 6001 " + std::to_string(B.Super) + " " + std::to_string(B.GroupeAdmin)}));
}

TEST_F(ListePlannings, DeletionAsksAndCallsTheControllerBeforeRemovingTheService) {
  ASSERT_TRUE(FControleur->Pret());
  FEtats[Identifiant(B.Nord)] = 1;
  TFrameASListeServeurDonneesModeLanceur& frame = Montrer(B.Super);
  TContenuServeurDonnees& contenu = *frame.Contenu();
  // A planning whose server is launched: refused.
  Selectionner({B.Alpha});
  // FEtats holds nothing for Alpha, so the refusal comes from the planning being launched and not
  // from the state of its service.
  EXPECT_FALSE(contenu.SupprimerPlanning(*frame.Liste()));
  EXPECT_EQ(TextesMessages().back(),
            u"Vous devez arrêter le service windows de ce planning pour pouvoir le supprimer.");
  // With its service: the question names it, the controller goes first, then the service.
  FMessages->Repondre({mrYes});
  Selectionner({B.Nord});
  // The answer yes was queued just before, since this call waits for the question to be answered.
  contenu.SupprimerPlanning(*frame.Liste());
  EXPECT_EQ(TextesMessages().back(),
            u"Confirmez-vous la suppression de ce planning, de son serveur et de son service windows associé ?");
  EXPECT_EQ(FControleur->Appels(), std::vector<std::string>{"Supprimer " + std::to_string(B.Nord)});
  EXPECT_EQ(FConfiguration->Journal, std::vector<std::string>{"3 " + UTF8Encode(Identifiant(B.Nord))});
  // The removal ends with a request to refresh, not to switch, since the server is gone.
  EXPECT_EQ(FDemandes->Journal, std::vector<std::string>{"actualiser " + UTF8Encode(Identifiant(B.Nord))});
  // Without service: the plain question.
  FMessages->Repondre({mrYes});
  Selectionner({B.College});
  contenu.SupprimerPlanning(*frame.Liste());
  EXPECT_EQ(TextesMessages().back(), u"Confirmez-vous la suppression de ce planning ?");
  // The previous reading consumed Nord's deletion, so only this one is left.
  EXPECT_EQ(FControleur->Appels(), std::vector<std::string>{"Supprimer " + std::to_string(B.College)});
}

// The same fixture with a controller that refuses deletion and renaming.
class ListePlanningsRefusees : public ListePlannings {
protected:
  ListePlanningsRefusees() : ListePlannings("Supprimer,ModifierNomSysteme") {}
};

TEST_F(ListePlanningsRefusees, ARefusedDeletionLeavesTheServiceInPlace) {
  ASSERT_TRUE(FControleur->Pret());
  FEtats[Identifiant(B.Nord)] = 1;
  TFrameASListeServeurDonneesModeLanceur& frame = Montrer(B.Super);
  FMessages->Repondre({mrYes});
  Selectionner({B.Nord});
  // The refusal reaches the caller as an exception, which is what stops the deletion before the
  // service is touched.
  EXPECT_ANY_THROW(frame.Contenu()->SupprimerPlanning(*frame.Liste()));
  // The controller writes a call down even when it refuses it, so the attempt is visible here.
  EXPECT_EQ(FControleur->Appels(), std::vector<std::string>{"Supprimer " + std::to_string(B.Nord)});
  // No removal was asked of the service, which shows that the controller is called first. In the
  // other order, a refused deletion would leave a planning without its service.
  EXPECT_TRUE(FConfiguration->Journal.empty());
  // A refused name is handled as a name already used.
  EXPECT_TRUE(frame.Contenu()->GererExceptionEdition(0, EOperationImpossibleCS(u"refusé")));
  EXPECT_EQ(FMessages->Appels().back().Titre, u"Création impossible !");
}

TEST_F(ListePlannings, AdministeringChecksTheLaunchInstallsStartsThenSwitches) {
  ASSERT_TRUE(FControleur->Pret());
  TFrameASListeServeurDonneesModeLanceur& frame = Montrer(B.Super);
  // Launched elsewhere: ten seconds of countdown, nothing queued.
  Selectionner({B.Alpha});
  frame.BtnInstallerServiceClick();
  EXPECT_EQ(FMessages->Appels().back().Texte, u"Cette publication est en cours d'utilisation.");
  EXPECT_EQ(FMessages->Appels().back().Delai, 10000);
  // No treatment is queued for a planning in use elsewhere, so closing the message leaves nothing
  // to run later.
  EXPECT_FALSE(FGestion->ExisteTraitementsEnAttente());
  // This workstation's planning without service: installed silently, then the switch.
  Selectionner({B.Nord});
  // The click only queues the installation. The journal is still empty here and fills once the
  // treatments are run.
  frame.BtnInstallerServiceClick();
  EXPECT_TRUE(FConfiguration->Journal.empty());
  ExecuterTraitements();
  const std::string nord = UTF8Encode(Identifiant(B.Nord));
  EXPECT_EQ(FConfiguration->Journal, std::vector<std::string>{"2 " + nord + " silencieux sans-message"});
  // Captioned with the product's name and version ("Orvalis 2026") and the planning's name.
  EXPECT_EQ(FConfiguration->Titres,
            std::vector<String>{InformationApplicationServeurDonnees(nullptr)->GetNomProduitEtMillesime() +
                                u" (Lycée Nord)"});
  EXPECT_TRUE(FConfiguration->Titres.front().starts_with(u"Orvalis 20"));
  // The switch follows because the fake installation set the service's state to running.
  EXPECT_EQ(FDemandes->Journal, std::vector<std::string>{"basculer " + nord});
  // Before the installation, the server's file: its name and description, then how it logs in to
  // the controller as the connected user, closed to the machine's other accounts.
  const std::filesystem::path fichier = FichierServeur(B.Nord);
  ASSERT_FALSE(fichier.empty());
  std::string contenu = test::LireFichierTexte(fichier);
  const size_t administration = contenu.find("<PARAMETRESADMINISTRATIONADISTANCE");
  const size_t connexion = contenu.find("<PARAMETRESSERVICENT");
  ASSERT_NE(administration, std::string::npos);
  // The administration section comes first in the file and the connection section after it.
  EXPECT_LT(administration, connexion);
  EXPECT_NE(contenu.find("<NOM>Lycée Nord</NOM>"), std::string::npos);
  // Searched from the connection section onwards, so a login placed in the first section would not
  // satisfy this.
  EXPECT_NE(contenu.find("<LOGIN>", connexion), std::string::npos);
  // The file holds a login, yet this name must not be readable anywhere in it.
  EXPECT_EQ(contenu.find("jean.dupont"), std::string::npos);
  // (Readable by the product's group where the machine has one, for the service's account.)
  namespace fs = std::filesystem;
  const fs::perms droits = fs::status(fichier).permissions();
  // None of these bits may be set. Modes 0600 and 0640 pass, while 0644 fails because other
  // accounts could read the file.
  EXPECT_EQ(droits & (fs::perms::others_all | fs::perms::group_write | fs::perms::owner_exec), fs::perms::none);
  EXPECT_EQ(droits & fs::perms::owner_all, fs::perms::owner_read | fs::perms::owner_write);
  // The service removed: the login goes from the file, the rest stays.
  FConfiguration->Journal.clear();
  FDemandes->Journal.clear();
  // False asks for the removal, here on Nord, which is still the selected planning.
  frame.Contenu()->InstallerServiceSelection(*frame.Liste(), false);
  EXPECT_EQ(FConfiguration->Journal, std::vector<std::string>{"3 " + nord});
  // Read again from the disk, since the text held until now dates from before the removal.
  contenu = test::LireFichierTexte(fichier);
  EXPECT_EQ(contenu.find("<LOGIN>"), std::string::npos);
  EXPECT_EQ(contenu.find("<EMPREINTENUMERIQUE>"), std::string::npos);
  EXPECT_NE(contenu.find("<PARAMETRESADMINISTRATIONADISTANCE"), std::string::npos);
  // Installed but stopped: started, then the switch; a failed installation switches to nothing.
  FConfiguration->Journal.clear();
  FDemandes->Journal.clear();
  // The removal erased the entry, so the service is put back as installed and stopped.
  FEtats[Identifiant(B.Nord)] = 1;
  Selectionner({B.Nord});
  frame.BtnInstallerServiceClick();
  ExecuterTraitements();
  EXPECT_EQ(FConfiguration->Journal, std::vector<std::string>{"5 " + nord});
  FConfiguration->Refuser = true;
  // With no entry left, the next click is an installation again, and this time it is refused.
  FEtats.clear();
  frame.BtnInstallerServiceClick();
  ExecuterTraitements();
  // This journal was not cleared after the start that succeeded. A single entry therefore means
  // the failed installation added no switch.
  EXPECT_EQ(FDemandes->Journal, std::vector<std::string>{"basculer " + nord});
  // Last started on another workstation: the question; yes clears the association there.
  FMessages->Repondre({mrYes});
  Selectionner({B.Casse});
  frame.BtnInstallerServiceClick();
  // The two names differ only by the case of their letters, and still count as two workstations.
  EXPECT_EQ(FMessages->Appels().back().Texte,
            u"Lors de son dernier lancement ce planning était associé à un autre poste.\r\nLe lancement depuis ce "
            u"poste aura pour effet de réinitialiser le nom du poste associé (ancien nom = \"POSTE.lycee.fr\", "
            u"nouveau nom = \"poste.lycee.fr\").\r\nConfirmez-vous le lancement ?");
  // This is the first reading of the calls in this test, so it covers all that came before:
  // installing, starting and removing Nord's service sent nothing to the controller.
  EXPECT_EQ(FControleur->Appels(),
            std::vector<std::string>{"SupprimerAssociationPosteHote " + std::to_string(B.Casse)});
  // After the yes, the launch waits in the queue. The test leaves it there, and the fixture's
  // destructor ends the deferred treatments.
  EXPECT_TRUE(FGestion->ExisteTraitementsEnAttente());
}

}  // namespace
}  // namespace orv
