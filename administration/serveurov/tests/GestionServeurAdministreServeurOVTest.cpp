// The data-server entity: its banner state and what follows from it (diode, texts, tabs, actions),
// its tabs and their frame makers, its extensions and option sets, its title after a login, and the
// removal of a local server whose system service runs, against the fake data server process over
// TCP. The connection and publication extensions' readings are recorded by a test subclass.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "administration/entites/GestionOptionsDynamiques.h"
#include "administration/entites/tests/EssaiEntites.h"
#include "administration/extensions/GestionASAdministrationADistance.h"
#include "administration/extensions/GestionASArchivageEtSauvegarde.h"
#include "administration/extensions/GestionASConnexionServeur.h"
#include "administration/extensions/GestionASFichierBase.h"
#include "administration/extensions/GestionCacheParametresSecurite.h"
#include "administration/serveurov/FournisseurInfosFichierServeurOV.h"
#include "administration/serveurov/GestionServeurAdministreServeurOV.h"
#include "administration/serveurov/InstanciateurServeurOV.h"
#include "administration/serveurs/Chaines_Serveurs.h"
#include "administration/serveurs/GestionServeursAdministres.h"
#include "administration/serveurs/tests/EssaiVerrouConsole.h"
#include "administration/serveurs/tests/GestionServeursAdministresEssai.h"
#include "comm/channels/AdresseSocket.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/object/MetaInfo.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/vcl/ActnList.h"
#include "platform/win/GestionnaireServices.h"
#include "shell/options/WrappersOptionsConsole.h"
#include "system/environnement/InformationApplication.h"
#include "system/threads/AttenteApplication.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/TournerBoucle.h"
#include "users/connexion/InstanciateurBaseUTIOVClient.h"
#include "users/connexion/QuiUTI.h"
#include "users/stockage/tests/essai/InstanciateurBaseUTIEssai.h"
#include "users/stockage/tests/essai/NetBaseUTIEssai.h"

namespace orv {
namespace {

// The identifier given to the entities built here, whether the double is told it is local or
// remote. The double's locality therefore comes from its own flag, not from this text.
constexpr StringView kGuidServeur = u"{9C8B3D21-4E5F-4A61-8B7C-8D9E0F1A2B3C}";
// One name ties three places together: the entity's service identifier, the key of the unit in the
// fake service manager, and the text recorded when a stop is asked.
const String kUniteServeur = u"serveurov-essai.service";

// ---- The banner table and the tabs' rules, without an entity

TEST(EtatBandeauServeurOV, TheFirstConditionThatHoldsGivesTheState) {
  // Connected to the server, both extensions there, then: (PublicationActive, Connecte, BaseChargee,
  // EnRecherche, GUIDNonValide) -> state.
  const std::vector<std::tuple<bool, bool, bool, bool, bool, int>> cas{
      {true, true, true, true, true, 6},      {true, false, true, true, true, 7},
      {false, true, true, true, true, 5},     {false, true, false, true, true, 4},
      {false, false, true, true, true, 3},    {false, false, true, false, true, 1},
      {false, false, false, false, false, 2}, {false, false, true, false, false, 2}};
  // The rows leave later conditions true to show that an earlier one hides them. Publication is
  // looked at first and gives 6 or 7 by the controller link. Without it, the link gives 5 or 4 by
  // the loaded base. Without either, a search gives 3, an unknown GUID 1, and 2 is what remains.
  // For example {false, true, false, true, true} gives 4 although a search is on and the GUID is
  // not valid.
  for (const auto& [publie, connecte, chargee, recherche, guid, attendu] : cas) {
    TypeEntreesEtatBandeau entrees;
    entrees.ExtensionsPresentes = true;
    entrees.PublicationActive = publie;
    entrees.Connecte = connecte;
    entrees.BaseChargee = chargee;
    entrees.EnRecherche = recherche;
    entrees.GUIDNonValide = guid;
    // The streamed booleans print as digits, so a failure names its row: 01011 is the row that
    // expects state 4.
    EXPECT_EQ(CalculerEtatBandeau(true, entrees), attendu) << publie << connecte << chargee << recherche << guid;
    // Not connected to its server, or an extension missing: nothing is known.
    EXPECT_EQ(CalculerEtatBandeau(false, entrees), 0);
    // This changes the row's own inputs, so it has to come after the two checks that need the
    // extensions present. The next row starts again from a new structure.
    entrees.ExtensionsPresentes = false;
    EXPECT_EQ(CalculerEtatBandeau(true, entrees), 0);
  }
}

TEST(EtatBandeauServeurOV, EachTabIsActiveInItsStates) {
  // The states 0..7 in which each tab is active, as a string of 0 and 1.
  const std::vector<std::pair<StringView, std::string>> cas{{kOngletServeurConnexionControleur, "11111111"},
                                                            {kOngletParametresConnexion, "00001110"},
                                                            {kOngletUtilisateurs, "00001110"},
                                                            {kOngletUtilisateursConnectes, "00000011"},
                                                            {kOngletSauvegardeEtArchivage, "00001111"},
                                                            {kOngletParametresSecurite, "11111111"},
                                                            {kOngletJournalAdmin, "11111111"},
                                                            {kOngletAdministrationDistance, "11111111"}};
  // The position in the string is the state number: 00000011 means active in states 6 and 7 only,
  // the two where the publication is active, and 00001110 means 4, 5 and 6, the three where the
  // controller link is up.
  for (const auto& [onglet, attendu] : cas) {
    std::string actifs;
    // The last argument says that no base is loaded, so the string shows what the state alone
    // decides. The loop after this one passes true for the backups tab and expects states 0 to 3
    // to open it as well.
    for (uint8_t etat = 0; etat <= 7; ++etat) actifs += OngletServeurOVActif(onglet, etat, false) ? '1' : '0';
    EXPECT_EQ(actifs, attendu) << UTF8Encode(onglet);
  }
  // A loaded base opens the backups tab in any state.
  for (uint8_t etat = 0; etat <= 7; ++etat) EXPECT_TRUE(OngletServeurOVActif(kOngletSauvegardeEtArchivage, etat, true));
}

TEST(FournisseurInfosFichierServeurOV, TheProductsBaseFileFacts) {
  const Ref<TFournisseurInfosFichierServeurOV> fournisseur = Creer<TFournisseurInfosFichierServeurOV>();
  EXPECT_EQ(fournisseur->GetExtensionBase(), u".orv");
  // The same call answers two different needs: with false it gives four filters that share one
  // title and differ by their extension, in a fixed order, and with true it gives none.
  const TypeDefinitionsFiltre filtres = fournisseur->GetFiltresOuverture(false);
  EXPECT_FALSE(filtres.FAvecFiltreTous);
  ASSERT_EQ(filtres.NombreFiltres(), 4);
  const StringView extensions[] = {u".orv", u".bak", u".sauv", u".arch"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(filtres.Get(i).Titre, u"Bases");
    EXPECT_EQ(filtres.Get(i).Extension, extensions[i]);
  }
  EXPECT_EQ(fournisseur->GetFiltresOuverture(true).NombreFiltres(), 0);
  // The annexes that are proposed and those that are mandatory are two separate lists with no
  // element in common. An annex moved from one to the other has to change both expectations.
  EXPECT_EQ(fournisseur->GetFichiersAnnexesProposes(),
            (TypeFichiersAnnexesArchives{FAA_Photos, FAA_EnvoiDocumentArchive, FAA_DocumentsJoints, FAA_QCM,
                                         FAA_ImageFondEcran, FAA_ModelesDocuments}));
  EXPECT_EQ(fournisseur->GetFichiersAnnexesObligatoires(),
            (TypeFichiersAnnexesArchives{FAA_JournalEvt, FAA_FichierProfils, FAA_FormatImp, FAA_SignatureEmail,
                                         FAA_FormatImpExp}));
}

// ---- Test doubles

// The connection extension as the main action sees it.
class TConnexionControleurEssai : public TObjetInterfacable, public IGestionConnexionControleur {
  ORV_CLASSE(TConnexionControleurEssai, TObjetInterfacable, IGestionConnexionServeur, IGestionConnexionControleur)
public:
  TConnexionControleurEssai() : TObjetInterfacable(true) {}
  // Answers what the test last wrote in FEtat. The main action turns it into its caption: 0 offers
  // to connect, 1 to interrupt and 2 to disconnect.
  uint8_t GetEtatConnexion() override { return FEtat; }
  uint16_t GetPort() override { return 0; }
  void SetPort(uint16_t) override {}
  String GetAdresse() override { return {}; }
  void SetAdresse(const String&) override {}
  void Reinitialiser() override {}
  // Only counts the request and leaves FEtat alone, so a test that wants the connection to
  // progress must set the state itself.
  void BasculerConnexion() override { ++FBascules; }
  // An attempt under way (1) counts as active just like an established link (2).
  bool EstActif() override { return FEtat != 0; }

  uint8_t FEtat = 0;
  int FBascules = 0;
};

// The entity with its extensions' readings recorded; ALocal stands for a server of this machine.
class TServeurOVEssai : public TGestionServeurAdministreServeurOV {
  ORV_CLASSE(TServeurOVEssai, TGestionServeurAdministreServeurOV)
public:
  // The flag is set once the base constructor has finished. The tabs test builds a local and a
  // remote entity from the same constructor arguments and expects ten and nine tabs, so the base
  // must not settle its tabs before this body has run. The nil last argument means that the entity
  // has no parameter file.
  TServeurOVEssai(bool ALocal, const TypeContexteServeurOV& AContexte,
                  const Ref<IFabriqueConnecteursServicesCommunication>& AFabriqueConnecteurs,
                  const Ref<IVerrouillageAdministrationAuthentification>& AVerrouillage)
      : TGestionServeurAdministreServeurOV(AContexte, AFabriqueConnecteurs, kGuidServeur, AVerrouillage, nullptr) {
    FLocal = ALocal;
  }

  // Written directly by the tests, which notifies nobody: the entity sees a change only when it
  // next asks for its inputs. Left at its defaults, it gives state 0.
  TypeEntreesEtatBandeau FEntrees;
  // Owned here and lent to the entity as a plain pointer. As a member of the derived class it
  // exists only after the base constructor and is gone before the base destructor, so neither of
  // them may count on it.
  Ref<TConnexionControleurEssai> FConnexion = Creer<TConnexionControleurEssai>();
  // The service switches asked: false puts in service, true stops.
  std::vector<bool> FBasculesService;

protected:
  // Replaces the whole structure, so nothing the caller had put in it beforehand survives.
  void LireEntreesEtatBandeau(TypeEntreesEtatBandeau& AEntrees) override { AEntrees = FEntrees; }
  IGestionConnexionControleur* GestionConnexionControleur() override { return FConnexion.get(); }
  // Reports success but does not touch PublicationActive. A test that goes on to stop the
  // publication must first set that input, otherwise the action would ask to put in service a
  // second time.
  bool BasculerMiseEnService(bool AArreter) override {
    FBasculesService.push_back(AArreter);
    return true;
  }
};

// Counts the state changes told.
class TAbonneEtatEssai : public TObjetInterfacable, public IAbonneGestionServeurAdministre {
  ORV_CLASSE(TAbonneEtatEssai, TObjetInterfacable, IAbonneGestionServeurAdministre)
public:
  TAbonneEtatEssai() : TObjetInterfacable(true) {}
  void SurSignalement(TGestionServeurAdministre*) override {}
  // The only notification counted, so reports and label changes that reach the subscriber cannot
  // disturb the expected totals.
  void SurChangementEtat(TGestionServeurAdministre*) override { ++FChangements; }
  void SurModificationLibelles(TGestionServeurAdministre*) override {}
  int FChangements = 0;
};

// The windows' frame makers: records each tab asked and what it was given.
class TFabriqueFramesServeurOVEssai : public TObjetInterfacable, public IFabriqueInstanciateursFramesServeurOV {
  ORV_CLASSE(TFabriqueFramesServeurOVEssai, TObjetInterfacable, IFabriqueInstanciateursFramesServeurOV)
public:
  TFabriqueFramesServeurOVEssai() : TObjetInterfacable(true) {}
  // Gives back no frame maker: the tabs are created with their identifiers and texts, but without
  // a window behind them.
  Ref<IInstanciateurFrameAS> CreerInstanciateur(StringView AIdentifiantOnglet, TGestionServeurAdministreServeurOV&,
                                                const TypeParametresFramesServeurOV& AParametres) override {
    FOnglets.emplace_back(AIdentifiantOnglet);
    // Each request overwrites the previous one, so after the tabs are built this holds the values
    // given for the last tab, while FOnglets keeps one entry per request in order.
    FParametres = AParametres;
    return nullptr;
  }
  std::vector<String> FOnglets;
  TypeParametresFramesServeurOV FParametres;
};

// The console lock: unlocks the entity it is asked to.
class TVerrouServeurOVEssai : public test::TVerrouConsoleEssai {
  ORV_CLASSE(TVerrouServeurOVEssai, test::TVerrouConsoleEssai)
public:
  // Acts on the last entity passed to VerrouillerEntite and only to unlock it. A request to lock
  // is ignored, and so is a call made before an entity was recorded or when the entity is already
  // unlocked.
  void SetVerrouille(bool AVerrouille) override {
    if (!AVerrouille && FEntite && FEntite->EstVerrouille()) FEntite->SetVerrouille(false);
  }
  // Records the entity before changing its lock, so that a later SetVerrouille(false) finds it.
  void VerrouillerEntite(TEntiteAdministrable* AEntite, bool AVerrouille) override {
    FEntite = AEntite;
    AEntite->SetVerrouille(AVerrouille);
  }
  // Not owned, and not cleared when the entity goes: SetVerrouille(false) may be called only while
  // the recorded entity lives.
  TEntiteAdministrable* FEntite = nullptr;
};

// The login dialog: Jean.Dupont with his password, or a cancel.
class TDialogueServeurOVEssai : public TObjetInterfacable, public IDialogueLoginAS {
  ORV_CLASSE(TDialogueServeurOVEssai, TObjetInterfacable, IDialogueLoginAS)
public:
  TDialogueServeurOVEssai() : TObjetInterfacable(true) {}
  // The request is counted before the cancel is looked at, so a test can tell a dialog that was
  // refused from one that was never shown. On a cancel the two output texts are left as they were.
  // Otherwise the login must be the one written in comptes.json by DemarrerPair, or the fake
  // server has no such account.
  bool DemanderLoginEtMotDePasse(StringView, StringView, StringView, String& ALogin, String& AMotDePasse) override {
    ++FDemandes;
    if (FAnnuler) return false;
    ALogin = u"Jean.Dupont";
    AMotDePasse = u"Secret!42";
    return true;
  }
  bool FAnnuler = false;
  int FDemandes = 0;
};

// The machine's service configuration: a stop stops the unit in the fake service manager unless
// refused.
class TConfigurationServicesEssai : public TObjetInterfacable, public IConfigurationServicesWindows {
  ORV_CLASSE(TConfigurationServicesEssai, TObjetInterfacable, IConfigurationServicesWindows)
public:
  explicit TConfigurationServicesEssai(TGestionnaireServicesFactice& AServices)
      : TObjetInterfacable(true), FServices(AServices) {}
  // The action is recorded first, as its number, a colon and the unit's name, so a refused stop
  // leaves a trace too. An accepted stop changes only the unit's ActiveState, which the entity
  // reads back through the same fake manager. Other actions are recorded without effect.
  void GererServiceWindows(TypeGenreActionServiceWindows AAction, const String& AIdentifiant,
                           const Ref<IParametresServicesNT>&, bool, bool, const String&) override {
    FActions.push_back(IntToStr(static_cast<int>(AAction)) + u":" + AIdentifiant);
    if (AAction == GASW_Arret && !FRefuserArret) FServices.Unite(AIdentifiant).Proprietes.ActiveState = u"inactive";
  }
  void AfficherGestionServiceWindows(const String&) override {}

  // A reference to the fixture's manager, which must live longer than this object. The fixture
  // ensures it by declaring FServices before FConfiguration.
  TGestionnaireServicesFactice& FServices;
  bool FRefuserArret = false;
  std::vector<String> FActions;
};

// The parameter files of the console: records the level asked.
class TListePersistancesEssai : public TObjetInterfacable, public IListePersistanceParametresApplicatif {
  ORV_CLASSE(TListePersistancesEssai, TObjetInterfacable, IListePersistanceParametresApplicatif)
public:
  TListePersistancesEssai() : TObjetInterfacable(true) {}
  // Recording and then answering nil lets a test check which level was asked, and how many times,
  // without a parameter file on disk.
  Ref<IPersistanceParametresApplicatif> GetPersistance(TypeNiveauDossierSpecial ANiveau) override {
    FNiveaux.push_back(ANiveau);
    return nullptr;
  }
  void Ajouter(const Ref<IPersistanceParametresApplicatif>&) override {}
  std::vector<TypeNiveauDossierSpecial> FNiveaux;
};

class TInstanciateurBaseUTIEssaiOV : public TInstanciateurBaseUTIOVClient {
  ORV_CLASSE(TInstanciateurBaseUTIEssaiOV, TInstanciateurBaseUTIOVClient)
public:
  using TInstanciateurBaseUTIOVClient::TInstanciateurBaseUTIOVClient;
  // The base read in these tests is the one built by the fixture generator, so its formats come
  // from the test list instead of the product's. It goes together with the encryption callback
  // passed in Contexte: the two must describe the same test base.
  Ref<IListeNetFormatterClass> GetListeNetFormatterClass() override { return test::ListeFormatsUTIEssai(); }
};

// The console presents itself as version 2026.1.0.5 while the fake server is started as
// 2026.1.3.7. The tests thus expect a connection between two versions that differ in their last
// two numbers.
Ref<IInformationApplication> InformationConsoleServeurOV() {
  return Creer<TInformationApplication>(true, u"ORVALIS", PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 1, 0, 5},
                                        1, FRANCE, 0);
}

// ---- The entity against the fake data server

class ServeurOV : public test::TBoucleTraitementsEssai {
protected:
  // The dictionary and the message stack are reached through process-wide access points, so what
  // is put there must be taken out by the destructor or it would leak into the next test. The
  // console lock and the parameter files are deliberately absent: the tests that need them in the
  // dictionary add and remove them themselves.
  ServeurOV() {
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages)));
    auto& dictionnaire = TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
    dictionnaire.AjouterExtensions({IDialogueLoginAS::IID}, Ref<IInterface>(FDialogue->CommeIInterface()));
    dictionnaire.AjouterExtensions({IFabriqueInstanciateursFramesServeurOV::IID},
                                   Ref<IInterface>(FFabrique->CommeIInterface()));
    dictionnaire.AjouterExtensions({IConfigurationServicesWindows::IID},
                                   Ref<IInterface>(FConfiguration->CommeIInterface()));
    dictionnaire.AjouterExtensions({IGestionServeursAdministres::IID}, Ref<IInterface>(FRegistre->CommeIInterface()));
  }
  // The order matters. The entity goes first because it may still use the doubles, then the loop
  // turns so that posted tasks finish, then the deferred treatments end, and only after that do
  // the extensions and the message stack disappear. A test that creates an entity in a local
  // variable must free it before it gets here.
  ~ServeurOV() override {
    if (FServeur) LibererEntite(FServeur);
    // The tasks still posted hold the wait, which leaves the loop when it goes: run them first.
    test::TournerBoucleJusqua(
        FBoucleReseau, [] { return false; }, 50);
    FGestion->Terminer();
    auto& dictionnaire = TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
    // The same four identifiers as in the constructor. An extension added there has to be added
    // here as well.
    for (const Guid& guid : {IDialogueLoginAS::IID, IFabriqueInstanciateursFramesServeurOV::IID,
                             IConfigurationServicesWindows::IID, IGestionServeursAdministres::IID})
      dictionnaire.SupprimerExtension(guid);
    RetirerPileGestionMessageSimple();
  }

  // Builds a new context at each call, but its services are the fixture's own objects. Two calls
  // therefore share the same wait, deferred treatments and service manager.
  TypeContexteServeurOV Contexte() {
    TypeContexteServeurOV contexte;
    contexte.SessionsHttp = FSessionsHttp;
    contexte.Attente = FAttente;
    contexte.Description = DescriptionApplicationConsole(*FConsole);
    contexte.GestionTraitementDiffere = Ref<IGestionTraitementDiffere>(FGestion.get());
    contexte.InformationApplication = FConsole;
    contexte.GestionGlobaleEvenements = Ref<IGestionGlobaleEvenements>(FEvenements.get());
    // The lambda captures nothing from the fixture, so the entity may keep it and call it later.
    // It is called for a users base, which it makes with the test formats and the test encryption
    // of units.
    contexte.FabriqueInstanciateurBaseUTI = [](const TypeExtensionsBaseAvecSession& AExtensions,
                                               const Ref<IFournisseurInterlocuteur>& AFournisseur) {
      return Ref<IInstanciateurBase>(Creer<TInstanciateurBaseUTIEssaiOV>(
                                         true, AExtensions, uint8_t{2}, uint8_t{2}, AFournisseur, 1024,
                                         [](TBaseXi& ABaseXi, TNetBase&) { test::ChiffrerUnitesUTIEssai(ABaseXi); })
                                         .get());
    };
    contexte.Horloge = SourceTickCount(test::HorlogeEssai);
    // Two clocks on purpose: the context's general clock is the test one, while the state of the
    // users base follows real time, as does the network loop.
    contexte.HorlogeEtatBaseUTI = SourceTickCount(&HorlogeMonotoneMs);
    // A plain pointer to a member of the fixture, valid only as long as the fixture. It is what
    // makes the units prepared by InstallerUnite visible to the entity.
    contexte.GestionnaireServices = &FServices;
    return contexte;
  }

  // Connects to the loopback address on the given port. Nothing is checked here: with a port on
  // which no server was started, the entity is simply created and stays disconnected, which
  // several tests rely on.
  Ref<IFabriqueConnecteursServicesCommunication> FabriqueConnecteurs(int APort) {
    return Ref<IFabriqueConnecteursServicesCommunication>(
        Creer<TFabriqueConnecteursClientsSockets>(
            AdresseSocketDeTexte(kFamilleIPv4, u"127.0.0.1:" + IntToStr(static_cast<int64_t>(APort))))
            .get());
  }

  // Starts the fake data server with ARoles (264: with its users base; 256: without) and answers
  // its port.
  int DemarrerPair(uint32_t ARoles, std::vector<std::string> AAutres = {}) {
    // The checks here are EXPECT and not ASSERT because the method returns a port, and the fatal
    // form needs a function that returns nothing. After a failure the start therefore goes on and
    // later checks may fail in turn.
    EXPECT_TRUE(test::CommandeDisponible("/usr/bin/python3"));
    EXPECT_EQ(test::Executer({"/usr/bin/python3",
                              test::CheminDonneesEssai("/../users/stockage/tests/fixtures/generer_stockage_uti.py"),
                              "flux", (FDossier.Chemin() / "utilisateurs.bin").string(),
                              (FDossier.Chemin() / "manifeste.json").string()}),
              0);
    // The stream is a temporary destroyed at the end of this statement, so the file is written and
    // closed before the server process that reads it is started.
    std::ofstream(FDossier.Chemin() / "comptes.json")
        << "{\"comptes\": [{\"login\": \"Jean.Dupont\", \"alea\": \"{5B1C2D3E-4F50-4617-8A9B-0C1D2E3F4A5B}\", "
           "\"empreinte_mot_de_passe\": \"85FCD6FFD029A2B57D8B5F2951373E86012A715A3D3902B4EFDD58FA2386601E\", "
           "\"comparaison_login\": 20, \"comparaison_mot_de_passe\": 0, \"ident\": 1001, "
           "\"secret\": \"A1BA13C7DCAF8846544503BE9A28BE30\"}]}";
    // The port is chosen before the process exists and passed on its command line, so the entity
    // and the server agree on it without having to read it back.
    const int port = test::PortTcpLibre();
    EXPECT_GT(port, 0);
    std::vector<std::string> arguments{test::ProgrammeFauxServeurDonnees(),
                                       "--base",
                                       FDossier.Chemin().string(),
                                       "--roles",
                                       std::to_string(ARoles),
                                       "--administration",
                                       "1",
                                       "--port-socket",
                                       std::to_string(port),
                                       "--version",
                                       "2026.1.3.7",
                                       "--roles-console",
                                       std::to_string(kRolesConsoleVersServeur),
                                       "--comptes",
                                       (FDossier.Chemin() / "comptes.json").string(),
                                       "--base-utilisateurs",
                                       (FDossier.Chemin() / "utilisateurs.bin").string()};
    // The options of a single test come last, after the common ones, and are passed exactly as
    // given.
    arguments.insert(arguments.end(), AAutres.begin(), AAutres.end());
    // Two waits are needed: the process announces on its output that it is ready, then the port
    // must really accept a connection. Without them the entity could try to connect too early and
    // the test would depend on the machine's speed.
    FPair = std::make_unique<test::ProcessusExterne>(arguments);
    EXPECT_TRUE(FPair->Demarre() && FPair->LireLigne(20000) == "pret");
    EXPECT_TRUE(test::AttendrePortTcp(port, FPair.get()));
    return port;
  }

  // The entity towards APort; with AConnecte, waits until it reached the server (locked then).
  void CreerServeur(int APort, bool ALocal, bool AConnecte) {
    FServeur = CreerPossede<TServeurOVEssai>(ALocal, Contexte(), FabriqueConnecteurs(APort),
                                             Ref<IVerrouillageAdministrationAuthentification>(FVerrou));
    FServeur->SetAdresse(u"127.0.0.1");
    if (!AConnecte) return;
    ASSERT_TRUE(test::TournerBoucleJusqua(
        FBoucleReseau, [&] { return FServeur->InterlocuteurServeur() != nullptr; }, 20000));
    ExecuterTraitements();
  }

  // A treatment may queue another one, so the queue is read again at each turn. The limit of 200
  // ends the loop if treatments keep queuing each other.
  void ExecuterTraitements() {
    for (int i = 0; i < 200 && FGestion->ExisteTraitementsEnAttente(); ++i) FGestion->ExecuterTraitement(true);
  }

  // Unlocks (logs in to) the server: its title then names the administrator the session holds.
  void VerifierTitreApresLogin(TGestionServeurAdministreServeurOV& AServeur) {
    const String avant = AServeur.GetTitre();
    EXPECT_EQ(avant.find(u" connecté"), String::npos);
    ASSERT_TRUE(AServeur.Deverrouiller());
    ExecuterTraitements();
    const Ref<ISessionUtilisateur> session =
        AServeur.GestionSessions()->GetAccesseurSessionCourante()->GetSessionCourante();
    ASSERT_TRUE(session);
    // The session gives its identity under a general type. The cast checks that it comes from the
    // users base, whose label is needed below.
    auto* qui = dynamic_cast<TQuiUTI*>(session->GetQui());
    ASSERT_NE(qui, nullptr);
    const String nom = qui->GetLibelle(5);
    EXPECT_NE(nom.find(u"Dupont"), String::npos) << UTF8Encode(nom);
    EXPECT_EQ(AServeur.GetTitre(), avant + u" - " + nom + u" connecté");
  }

  // "KEY:va;" for each tab after a refresh of the tabs (v visible, a active).
  std::string Onglets() {
    TypeChangementsUpdateCollectionAffichage changements;
    FServeur->CollectionAffichage()->Update(FServeur.get(), changements);
    std::string resultat;
    for (int32_t i = 0; i < FServeur->CollectionAffichage()->Nombre(); ++i) {
      TObjetAffichage* onglet = FServeur->CollectionAffichage()->GetItemFromIndex(i);
      resultat +=
          UTF8Encode(onglet->Identifiant()) + ":" + (onglet->Visible ? "1" : "0") + (onglet->Actif ? "1" : "0") + ";";
    }
    return resultat;
  }

  // Turns the two output texts into one pair, so that a single comparison shows both when it
  // fails.
  std::pair<String, String> DiodeEtLibelle() {
    String diode, libelle;
    FServeur->GetDiodeEtLibelle(diode, libelle);
    return {diode, libelle};
  }

  // Needs an entity already created by CreerServeur. Both halves are required: the entity must
  // know the unit's name, and the fake manager must hold a unit of that name in the wanted state.
  void InstallerUnite(StringView AEtat) {
    FServeur->SetIdentifiantServiceWindows(kUniteServeur);
    FServices.Unite(kUniteServeur).Proprietes.ActiveState = String(AEtat);
    FServices.Unite(kUniteServeur).Proprietes.UnitFileState = u"enabled";
  }

  // The order of these members is part of the fixture. They are destroyed from last to first, so
  // the entity and the server process object go before the folder that holds the server's files.
  // FBoucleReseau comes before the wait built on it, and FServices before the configuration that
  // refers to it.
  test::DossierTemporaire FDossier;
  TBoucleMessages FBoucleReseau{&HorlogeMonotoneMs};
  Ref<IAttente> FAttente{Creer<TAttenteApplicationVcl>(true, FBoucleReseau).get()};
  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  Ref<TGestionGlobaleEvenements> FEvenements = Creer<TGestionGlobaleEvenements>(true);
  Ref<IInformationApplication> FConsole = InformationConsoleServeurOV();
  // Stays nil: the entities here reach their server by socket.
  Ref<ISessionsClientsHttp> FSessionsHttp;
  Ref<TVerrouServeurOVEssai> FVerrou = Creer<TVerrouServeurOVEssai>();
  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrYes);
  Ref<TDialogueServeurOVEssai> FDialogue = Creer<TDialogueServeurOVEssai>();
  Ref<TFabriqueFramesServeurOVEssai> FFabrique = Creer<TFabriqueFramesServeurOVEssai>();
  TGestionnaireServicesFactice FServices;
  Ref<TConfigurationServicesEssai> FConfiguration = Creer<TConfigurationServicesEssai>(FServices);
  Ref<test::TGestionServeursAdministresEssai> FRegistre = Creer<test::TGestionServeursAdministresEssai>();
  std::unique_ptr<test::ProcessusExterne> FPair;
  std::unique_ptr<TServeurOVEssai> FServeur;
};

TEST_F(ServeurOV, TheBannerStateGivesTheDiodeTheTabsAndTheServiceAction) {
  CreerServeur(DemarrerPair(256), false, true);
  struct Cas {
    bool PublicationActive, Connecte, BaseChargee;
    int Etat;
    StringView Diode, Libelle;
    std::string Onglets;
    StringView Action;
    bool ActionActive;
  };
  // Each row gives three inputs, then what must follow from them. In state 5 the connected users
  // tab reads 10, visible but inactive, because it opens only in 6 and 7. In state 7 it is the
  // reverse for the connection settings and the users. Being remote, the server has nine tabs.
  const Cas cas[] = {
      {true, false, false, 7, u"DiodeVerte", u"En service",
       "CONNEXIONCONTROLEUR:11;PARAMETRESCONNEXION:10;UTILISATEURS:10;UTILISATEURSCONNECTES:11;"
       "SAUVEGARDEETARCHIVAGE:11;PARAMETRESSECURITE:11;EMAILSSERVEUR:11;MISEAJOUR:11;JOURNALADMIN:11;",
       u"Arrêter la mise en service", true},
      {false, true, true, 5, u"DiodeRouge", u"Indisponible",
       "CONNEXIONCONTROLEUR:11;PARAMETRESCONNEXION:11;UTILISATEURS:11;UTILISATEURSCONNECTES:10;"
       "SAUVEGARDEETARCHIVAGE:11;PARAMETRESSECURITE:11;EMAILSSERVEUR:11;MISEAJOUR:11;JOURNALADMIN:11;",
       u"Mettre en service ce planning", true},
      {true, true, true, 6, u"DiodeVerte", u"En service",
       "CONNEXIONCONTROLEUR:11;PARAMETRESCONNEXION:11;UTILISATEURS:11;UTILISATEURSCONNECTES:11;"
       "SAUVEGARDEETARCHIVAGE:11;PARAMETRESSECURITE:11;EMAILSSERVEUR:11;MISEAJOUR:11;JOURNALADMIN:11;",
       u"Arrêter la mise en service", true},
      // Not connected to the controller, not searching, but the base is loaded: backups still open.
      {false, false, true, 2, u"DiodeRouge", u"Indisponible",
       "CONNEXIONCONTROLEUR:11;PARAMETRESCONNEXION:10;UTILISATEURS:10;UTILISATEURSCONNECTES:10;"
       "SAUVEGARDEETARCHIVAGE:11;PARAMETRESSECURITE:11;EMAILSSERVEUR:11;MISEAJOUR:11;JOURNALADMIN:11;",
       u"Mettre en service ce planning", false},
  };
  // Only four inputs are written, so the search and the invalid GUID stay false. That is why the
  // last row falls through to state 2 and not to 3 or 1.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Etat);
    FServeur->FEntrees.ExtensionsPresentes = true;
    FServeur->FEntrees.PublicationActive = c.PublicationActive;
    FServeur->FEntrees.Connecte = c.Connecte;
    FServeur->FEntrees.BaseChargee = c.BaseChargee;
    EXPECT_EQ(FServeur->EtatBandeau(), c.Etat);
    EXPECT_EQ(DiodeEtLibelle(), std::make_pair(String(c.Diode), String(c.Libelle)));
    EXPECT_EQ(Onglets(), c.Onglets);
    // The caption and the enabled flag are computed by this update. Read without it, they would
    // still be those of the previous row.
    FServeur->ActionService().Update();
    EXPECT_EQ(FServeur->ActionService().Caption(), c.Action);
    EXPECT_EQ(FServeur->ActionService().Enabled(), c.ActionActive);
  }
  // With its defaults the structure says that the extensions are missing, so the state returns to
  // 0 and the server is told as off, although the connection to it is still open.
  FServeur->FEntrees = TypeEntreesEtatBandeau();
  EXPECT_EQ(FServeur->EtatBandeau(), 0);
  EXPECT_EQ(FServeur->GetEtatEnLigne(), ESA_EteintSansService);
}

TEST_F(ServeurOV, TheStateChangeIsToldAtTheFirstReadAfterIt) {
  CreerServeur(DemarrerPair(256), false, true);
  // States 3 to 5 are all the server bar's "stopped": only the banner tells these changes.
  FServeur->FEntrees.ExtensionsPresentes = true;
  FServeur->FEntrees.Connecte = true;
  // This first read settles state 4 (link up, no base loaded) before the subscriber is added.
  // Otherwise the passage from the initial state would be counted too.
  EXPECT_EQ(FServeur->GetEtat(), ESA_Arrete);
  const Ref<TAbonneEtatEssai> abonne = Creer<TAbonneEtatEssai>();
  FServeur->Abonnes().Abonner(Ref<IAbonneGestionServeurAdministre>(abonne.get()));
  FServeur->FEntrees.Connecte = false;
  FServeur->FEntrees.EnRecherche = true;
  // Changing the inputs tells nobody. The next line reads the state, finds 3 instead of 4 and
  // tells it once; the second read finds the same state and stays silent.
  EXPECT_EQ(abonne->FChangements, 0);
  EXPECT_EQ(FServeur->EtatBandeau(), 3);
  EXPECT_EQ(FServeur->EtatBandeau(), 3);
  EXPECT_EQ(abonne->FChangements, 1);
  // The search flag is still true here, but the link to the controller is looked at first, so the
  // state goes to 5 and a second change is told.
  FServeur->FEntrees.Connecte = true;
  FServeur->FEntrees.BaseChargee = true;
  EXPECT_EQ(FServeur->EtatBandeau(), 5);
  EXPECT_EQ(abonne->FChangements, 2);
  // The entity outlives this test's body, since the fixture's destructor frees it, so the
  // subscriber withdraws before its own variable goes.
  FServeur->Abonnes().Desabonner(Ref<IAbonneGestionServeurAdministre>(abonne.get()));
}

TEST_F(ServeurOV, ALocalServerHasTenTabsARemoteOneNineAndEachFrameMakerIsGivenItsValues) {
  // No server is started on this port: the tabs and their frame makers must exist before any
  // connection.
  const int port = test::PortTcpLibre();
  struct Cas {
    bool Local;
    int Nombre;
  };
  for (const Cas c : {Cas{true, 10}, Cas{false, 9}}) {
    SCOPED_TRACE(c.Local);
    // The recorder belongs to the fixture and serves both turns. Without this, the second list
    // would begin with the ten tabs of the first.
    FFabrique->FOnglets.clear();
    CreerServeur(port, c.Local, false);
    TCollectionAffichage* onglets = FServeur->CollectionAffichage();
    ASSERT_EQ(onglets->Nombre(), c.Nombre);
    EXPECT_EQ(onglets->GetItemFromIndex(c.Nombre - 1)->Identifiant(),
              c.Local ? u"ADMINISTRATIONDISTANCE" : u"JOURNALADMIN");
    ASSERT_NE(onglets->ObjetAffichageCourant(), nullptr);
    EXPECT_EQ(onglets->ObjetAffichageCourant()->Identifiant(), u"PARAMETRESCONNEXION");
    std::vector<String> attendus;
    for (int32_t i = 0; i < onglets->Nombre(); ++i) attendus.push_back(onglets->GetItemFromIndex(i)->Identifiant());
    // The comparison covers number and order: one frame maker is asked for each tab, in the order
    // in which the tabs are shown, with no repeats.
    EXPECT_EQ(FFabrique->FOnglets, attendus);
    auto* securite = dynamic_cast<TOngletAS*>(onglets->GetItemFromID(u"PARAMETRESSECURITE"));
    ASSERT_NE(securite, nullptr);
    EXPECT_EQ(securite->Libelle, u"Paramètres de sécurité");
    EXPECT_EQ(securite->Icone(), u"ConsoleParametreSecurite");
    auto* emails = dynamic_cast<TOngletAS*>(onglets->GetItemFromID(u"EMAILSSERVEUR"));
    ASSERT_NE(emails, nullptr);
    EXPECT_EQ(emails->Libelle, u"Paramètres d'envoi des e-mails");
    EXPECT_EQ(emails->Icone(), u"ConsoleJournal");
    // The next turn creates another entity in the same variable, so this one is released through
    // the helper first instead of being replaced by the assignment.
    LibererEntite(FServeur);
  }
  // These values were received for the last tab of the remote server, the second turn of the loop.
  const TypeParametresFramesServeurOV& parametres = FFabrique->FParametres;
  EXPECT_EQ(parametres.ValeurParametresSecurite, 65616u);
  EXPECT_EQ(parametres.AideParametresSecurite, u"MFicheParametresSecurite");
  EXPECT_EQ(parametres.GenreJournal, 2);
  EXPECT_EQ(parametres.IdentifiantServeur, kGuidServeur);
  EXPECT_EQ(parametres.Attente.get(), FAttente.get());
  EXPECT_EQ(parametres.InformationApplication.get(), FConsole.get());
  EXPECT_TRUE(parametres.BaseUtilisateurs);
}

TEST_F(ServeurOV, ADisconnectedLocalServerShowsItsUnitsStateInItsDiode) {
  CreerServeur(test::PortTcpLibre(), true, false);
  struct Cas {
    StringView EtatUnite;  // empty: no unit
    StringView Diode;
    TypeEtatServeurAdministre Etat;
  };
  // The order of the rows counts, because one entity goes through all three and a unit, once
  // installed, is not removed. The case without a unit must come first. A running unit gives a red
  // diode and not a green one, since the server itself is not reached.
  for (const Cas c : {Cas{u"", u"", ESA_EteintSansService}, Cas{u"inactive", u"DiodeGris", ESA_EteintAvecService},
                      Cas{u"active", u"DiodeRouge", ESA_EteintAvecService}}) {
    SCOPED_TRACE(UTF8Encode(c.EtatUnite));
    // An empty state stands for no unit at all: neither the service identifier nor the unit is
    // set.
    if (!c.EtatUnite.empty()) InstallerUnite(c.EtatUnite);
    EXPECT_EQ(DiodeEtLibelle(), std::make_pair(String(c.Diode), String(u"Indisponible")));
    EXPECT_EQ(FServeur->GetEtat(), c.Etat);
  }
}

TEST_F(ServeurOV, AnUnknownPlanningOfALocalServerSaysItNoLongerExists) {
  CreerServeur(DemarrerPair(256), true, true);
  // The name given here is the one expected inside the message.
  FServeur->AffecterInfosServeur(u"Lycée", u"", u"");
  FServeur->FEntrees.ExtensionsPresentes = true;
  // With the other inputs at false, the invalid GUID gives state 1. Clearing it below gives state
  // 2, where the message must be a different one even though the server is just as unusable.
  FServeur->FEntrees.GUIDNonValide = true;
  EXPECT_EQ(FServeur->GetMessageInaccessible(), u"Le planning Lycée n'existe plus.");
  FServeur->FEntrees.GUIDNonValide = false;
  EXPECT_NE(FServeur->GetMessageInaccessible(), u"Le planning Lycée n'existe plus.");
}

TEST_F(ServeurOV, TheExtensionsComeInOrderAndTheOptionsAreTheServersFourSets) {
  CreerServeur(test::PortTcpLibre(), false, false);
  // The security cache under its base class: the security panels find it so whatever the server.
  const std::vector<const ClassInfo*> attendues{
      TGestionASFichierBase::StaticClassType(),           TGestionASPublicationServeurOV::StaticClassType(),
      TGestionASConnexionServeur::StaticClassType(),      TGestionASBaseUTI::StaticClassType(),
      TGestionASParametresAffichage::StaticClassType(),   TGestionCacheParametresSecurite::StaticClassType(),
      TGestionASArchivageEtSauvegarde::StaticClassType(), TGestionASAdministrationADistance::StaticClassType()};
  std::vector<const ClassInfo*> extensions;
  // The entity may have other extensions between these eight. Only the order of the expected ones
  // among themselves is checked, and the full list of names is kept for the failure message.
  for (const ClassInfo* classe : FServeur->ClassesExtensions())
    if (std::find(attendues.begin(), attendues.end(), classe) != attendues.end()) extensions.push_back(classe);
  std::string noms;
  for (const ClassInfo* classe : FServeur->ClassesExtensions()) noms += UTF8Encode(classe->ClassName()) + " ";
  EXPECT_EQ(extensions, attendues) << noms;
  // The lookup is made with the base class but must answer the derived cache. Registering it under
  // its own class would hide it from the panels that look for the base one.
  EXPECT_NE(dynamic_cast<TGestionASCacheParametresSecurite*>(FServeur->Get<TGestionCacheParametresSecurite>()),
            nullptr);
  EXPECT_EQ(FServeur->ActionArreterApplication().GroupIndex(), 41);
  EXPECT_EQ(FServeur->ActionSupprimer().Caption(), u"Supprimer le serveur de ce planning");
  EXPECT_EQ(FServeur->GetLibelleActionServiceWindows(1), u"Démarrer le service Windows de ce serveur");

  const std::unique_ptr<TGestionOptionsDynamiques> options = FServeur->CreerGestionOptionsDynamiques();
  ASSERT_NE(options, nullptr);
  // The wrappers are plain pointers taken from the options object, so they are used only while it
  // is alive. Their position is checked as well as their type.
  const std::vector<TOptionsWrapper*> wrappers = options->Wrappers();
  ASSERT_EQ(wrappers.size(), 4u);
  EXPECT_NE(dynamic_cast<TOptionsWrapperCommunProduitsAS*>(wrappers[0]), nullptr);
  EXPECT_NE(dynamic_cast<TOptionsWrapperCommunProduitsFichiersInternetAS*>(wrappers[1]), nullptr);
  EXPECT_NE(dynamic_cast<TOptionsWrapperLibrairiesAS*>(wrappers[2]), nullptr);
  EXPECT_NE(dynamic_cast<TOptionsWrapperDebugAS*>(wrappers[3]), nullptr);
}

TEST_F(ServeurOV, TheMainActionFollowsTheConnectionToTheController) {
  CreerServeur(test::PortTcpLibre(), false, false);
  const std::pair<uint8_t, StringView> cas[] = {{0, u"Se connecter"}, {1, u"Interrompre"}, {2, u"Se déconnecter"}};
  for (const auto& [etat, libelle] : cas) {
    FServeur->FConnexion->FEtat = etat;
    // The caption does not follow the connection by itself: it is recomputed from the extension's
    // state at this call.
    FServeur->MettreAJourAction();
    EXPECT_EQ(FServeur->Action()->Caption(), libelle);
  }
  // The loop leaves the connection in state 2. Whatever the caption says, the action comes down to
  // a single toggle request to the extension.
  FServeur->ExecuterAction();
  EXPECT_EQ(FServeur->FConnexion->FBascules, 1);
}

TEST_F(ServeurOV, TheServiceActionPutsInServiceOrStopsOnlyOnceUnlocked) {
  CreerServeur(DemarrerPair(256), false, true);
  // The whole test depends on this starting point: on an unlocked server the cancelled dialog
  // below would never be asked for.
  ASSERT_TRUE(FServeur->EstVerrouille());
  FServeur->FEntrees.ExtensionsPresentes = true;
  FServeur->FEntrees.Connecte = true;
  FServeur->FEntrees.BaseChargee = true;
  // The administrator does not log in: nothing is asked of the server.
  FDialogue->FAnnuler = true;
  // State 5 would allow the publication, but the lock comes first: the dialog is shown, its cancel
  // ends the action, and no request may be recorded.
  FServeur->ActionService().OnExecute(FServeur->ActionService());
  EXPECT_TRUE(FServeur->FBasculesService.empty());
  EXPECT_GT(FDialogue->FDemandes, 0);

  FDialogue->FAnnuler = false;
  FServeur->ActionService().OnExecute(FServeur->ActionService());
  ExecuterTraitements();
  // The double recorded the request without applying it, so the test itself moves the server to
  // state 6. The same action then asks for a stop, which gives the expected sequence false, true.
  FServeur->FEntrees.PublicationActive = true;
  FServeur->ActionService().OnExecute(FServeur->ActionService());
  EXPECT_EQ(FServeur->FBasculesService, (std::vector<bool>{false, true}));
  // Without the extensions the action does nothing.
  FServeur->FEntrees.ExtensionsPresentes = false;
  // PublicationActive is still true here, but without the extensions the state is unknown, so no
  // third request may appear.
  FServeur->ActionService().OnExecute(FServeur->ActionService());
  EXPECT_EQ(FServeur->FBasculesService.size(), 2u);
}

TEST_F(ServeurOV, AfterTheLoginTheTitleNamesTheConnectedAdministrator) {
  // 264 is 256 plus 8, the part that brings the users base. The title needs it, since the
  // administrator's name is read from there.
  CreerServeur(DemarrerPair(264), false, true);
  // A fatal failure inside a helper leaves only that helper. The wrapper makes it end the test as
  // well.
  ASSERT_NO_FATAL_FAILURE(VerifierTitreApresLogin(*FServeur));
}

TEST_F(ServeurOV, TheRemovalOfARunningLocalServerStopsItsUnitFirst) {
  CreerServeur(DemarrerPair(256), true, true);
  InstallerUnite(u"active");
  ASSERT_TRUE(FServeur->Deverrouiller());
  ExecuterTraitements();

  // The stop is refused: the unit still runs, nothing is queued.
  FConfiguration->FRefuserArret = true;
  // The message recorder is in place for the questions asked on the way. The stop is requested,
  // but the unit stays active in the fake manager, and the removal goes by the state read there,
  // not by the request having been made.
  FServeur->ActionSupprimer().Execute();
  // Built in the same form as the configuration double records it: the action's number, a colon,
  // then the unit.
  const String arret = IntToStr(static_cast<int>(GASW_Arret)) + u":" + kUniteServeur;
  EXPECT_EQ(FConfiguration->FActions, std::vector<String>{arret});
  ExecuterTraitements();
  EXPECT_TRUE(FRegistre->FSuppressions.empty());

  // Once the service manager reports it stopped, the removal is queued, confirmed.
  FConfiguration->FRefuserArret = false;
  // Puts the entity back in a known unlocked state after the abandoned removal, whichever state
  // that one left. It does nothing if the entity is already unlocked.
  FVerrou->SetVerrouille(false);
  ASSERT_TRUE(FServeur->Deverrouiller());
  ExecuterTraitements();
  FServeur->ActionSupprimer().Execute();
  EXPECT_EQ(FConfiguration->FActions, (std::vector<String>{arret, arret}));
  EXPECT_EQ(FServices.Unite(kUniteServeur).Proprietes.ActiveState, u"inactive");
  // Still empty right after the action: the removal is only queued and reaches the registry when
  // the deferred treatments run. The entity is thus not removed from within its own action.
  EXPECT_TRUE(FRegistre->FSuppressions.empty());
  ExecuterTraitements();
  ASSERT_EQ(FRegistre->FSuppressions.size(), 1u);
  // The registry double keeps the entity and the confirmation flag of each request. It does not
  // destroy the entity, which remains owned by the fixture.
  EXPECT_EQ(FRegistre->FSuppressions[0].first, FServeur.get());
  EXPECT_TRUE(FRegistre->FSuppressions[0].second);
}

TEST_F(ServeurOV, TheBannerReadsTheServersLinkAndPublicationThroughTheRealExtensions) {
  const int port = DemarrerPair(256, {"--publication", "1", "--connexion-controleur", "1"});
  // The product's entity itself, not the recording subclass, so the banner inputs come from the
  // real extensions and what they read from the server.
  std::unique_ptr<TGestionServeurAdministreServeurOV> serveur = CreerPossede<TGestionServeurAdministreServeurOV>(
      Contexte(), FabriqueConnecteurs(port), kGuidServeur, Ref<IVerrouillageAdministrationAuthentification>(FVerrou),
      nullptr);
  serveur->SetAdresse(u"127.0.0.1");
  ASSERT_TRUE(test::TournerBoucleJusqua(
      FBoucleReseau, [&] { return serveur->InterlocuteurServeur() != nullptr; }, 20000));
  ExecuterTraitements();
  ASSERT_TRUE(serveur->Deverrouiller());
  // Both refreshes are needed before the state is read: one brings the link to the controller, the
  // other the publication and the base.
  serveur->Get<TGestionASConnexionServeur>()->Actualiser();
  serveur->Get<TGestionASPublicationServeurOV>()->Actualiser();
  // The fake server's base is loaded, not in service, and its link to the controller is off.
  EXPECT_EQ(serveur->EtatBandeau(), 2);
  EXPECT_EQ(serveur->GetEtat(), ESA_Arrete);
  serveur->MettreAJourAction();
  EXPECT_EQ(serveur->Action()->Caption(), u"Se connecter");
  serveur->ActionService().Update();
  EXPECT_FALSE(serveur->ActionService().Enabled());
  TypeChangementsUpdateCollectionAffichage changements;
  serveur->CollectionAffichage()->Update(serveur.get(), changements);
  // State 2 alone would close this tab. It is active because the base is loaded, while the
  // connection settings, which have no such exception, stay inactive.
  EXPECT_TRUE(serveur->CollectionAffichage()->GetItemFromID(u"SAUVEGARDEETARCHIVAGE")->Actif);
  EXPECT_FALSE(serveur->CollectionAffichage()->GetItemFromID(u"PARAMETRESCONNEXION")->Actif);
  // A local entity is not known to the fixture's destructor, so it has to be released here, while
  // the services it uses still exist.
  LibererEntite(serveur);
}

TEST_F(ServeurOV, TheSecurityBackupAndRemoteAdministrationExtensionsReadAndChangeTheServersSettings) {
  // The server's interlocutor also plays role 2, the one the security cache looks for.
  const int port =
      DemarrerPair(256 | kRoleInterlocuteurSecurite,
                   {"--fichier-base", "1", "--archivage", "1", "--administration-distance", "1", "--securite", "1"});
  std::unique_ptr<TGestionServeurAdministreServeurOV> serveur = CreerPossede<TGestionServeurAdministreServeurOV>(
      Contexte(), FabriqueConnecteurs(port), kGuidServeur, Ref<IVerrouillageAdministrationAuthentification>(FVerrou),
      nullptr);
  serveur->SetAdresse(u"127.0.0.1");
  ASSERT_TRUE(test::TournerBoucleJusqua(
      FBoucleReseau, [&] { return serveur->InterlocuteurServeur() != nullptr; }, 20000));
  ExecuterTraitements();
  ASSERT_TRUE(serveur->Deverrouiller());

  TGestionCacheParametresSecurite* securite = serveur->Get<TGestionCacheParametresSecurite>();
  ASSERT_NE(securite, nullptr);
  Ref<IServiceSecuriteServeurTCP> service;
  ASSERT_TRUE(securite->GetServiceSecurite(service));
  securite->Actualiser();
  // Where possible the variables start at the opposite of what is expected, parInterdiction at
  // true and the two others at false, so a call that filled nothing would be noticed.
  int32_t niveau = 0;
  bool filtrage = false, parInterdiction = true, consistant = false;
  TypeParametreInterdictionApplication interdiction;
  TypeBlocsIpBlacklistage blocs;
  securite->GetParametres(niveau, filtrage, parInterdiction, interdiction, blocs, consistant);
  EXPECT_EQ(niveau, 2);
  EXPECT_TRUE(filtrage);
  EXPECT_FALSE(parInterdiction);
  EXPECT_EQ(interdiction.FValeur, 0x8u);
  EXPECT_TRUE(consistant);
  ASSERT_EQ(blocs[ParametreSecurite_AdresseInterdite].size(), 1u);
  EXPECT_EQ(blocs[ParametreSecurite_AdresseInterdite][0], TypeBlocIp::Create({10, 9, 0, 0}, 16));
  EXPECT_EQ(blocs[ParametreSecurite_AdresseServeur].size(), 1u);
  EXPECT_TRUE(blocs[ParametreSecurite_AdresseClient].empty());
  ASSERT_EQ(securite->GetListePostesConnectes().size(), 1u);
  EXPECT_EQ(securite->GetListePostesConnectes()[0].IdentifiantMachine, u"PC-SALLE-12");
  EXPECT_EQ(securite->GetListePostesConnectes()[0].IP, (TBytes{10, 9, 1, 2}));
  EXPECT_TRUE(securite->GetListePostesConnectes()[0].EnBlackListe);
  EXPECT_EQ(securite->GetDatesSaturation(), (TArrayDatesSaturation{46000.5}));
  // A change made through the service the cache hands out, then the blacklist cleared: both read back.
  service->SetNiveauSecurite(4);
  securite->EffacerListeNoire();
  securite->GetParametres(niveau, filtrage, parInterdiction, interdiction, blocs, consistant);
  EXPECT_EQ(niveau, 4);
  EXPECT_FALSE(securite->GetListePostesConnectes()[0].EnBlackListe);

  TGestionASAdministrationADistance* distance = serveur->Get<TGestionASAdministrationADistance>();
  ASSERT_NE(distance, nullptr);
  distance->Actualiser();
  EXPECT_TRUE(distance->ParametresAdministration().Activer);
  EXPECT_EQ(distance->ParametresAdministration().AdresseEcoute, u"127.0.0.1");
  EXPECT_EQ(distance->ParametresAdministration().PortTCP, 21300);
  EXPECT_EQ(distance->BlocsIpAutorisees(),
            (TypeBlocsIp{TypeBlocIp::Create({192, 168, 1, 0}, 24), TypeBlocIp::Create({10, 0, 0, 0}, 8)}));
  EXPECT_EQ(distance->Message(), u"Administration à distance active.");

  // The backup client reads once the base-file client knows a base is in service (which it asks
  // while the entity is shown).
  const Ref<test::TControleAffichageEnregistreur> controle = Creer<test::TControleAffichageEnregistreur>();
  // The order of these steps is required: the entity is shown, then the base-file extension is
  // refreshed and learns that a base is in service, and only then can the backup extension read
  // its settings.
  serveur->SetControleAffichage(controle.get());
  serveur->Get<TGestionASFichierBase>()->Actualiser();
  TGestionASArchivageEtSauvegarde* archivage = serveur->Get<TGestionASArchivageEtSauvegarde>();
  ASSERT_NE(archivage, nullptr);
  archivage->Actualiser();
  EXPECT_EQ(archivage->GetParametresSauvegarde().FrequenceSauvegarde, 4);
  // The interval agrees with 24 hours divided by the frequency and rounded down: 24 / 4 gives 6
  // here, and after the change below 24 / 5, or 4.8, gives 4.
  EXPECT_EQ(archivage->GetIntervalleSauvegardesEnHeures(), 6);
  EXPECT_EQ(archivage->GetParametresArchivage().RepertoireArchivage, u"/srv/archives");
  // Works on a copy of the settings and changes a single field, because the whole structure is
  // sent back and the other fields must keep their values.
  TypeParametresSauvegarde sauvegarde = archivage->GetParametresSauvegarde();
  sauvegarde.FrequenceSauvegarde = 5;
  archivage->ModifierParametresSauvegarde(sauvegarde);
  EXPECT_EQ(archivage->GetIntervalleSauvegardesEnHeures(), 4);
  EXPECT_EQ(archivage->VerifierRepertoireSauvegarde(), u"Le dossier de sauvegarde est accessible.");
  const TArrayOfTypeAffichageListeArchi liste = archivage->GetListe();
  ASSERT_EQ(liste.size(), 2u);
  EXPECT_EQ(liste[0].TypeArchi, ETA_Sauvegarde);
  EXPECT_EQ(liste[1].CheminCompletBase, u"/srv/archives/serveur.arch");
  // The display control is a local object given as a plain pointer, so the entity lets go of it
  // before being freed.
  serveur->SetControleAffichage(nullptr);
  LibererEntite(serveur);
}

// ---- The instanciator

TEST_F(ServeurOV, TheInstanciatorMakesTheProductsEntityWithTheConsoleLockAndTheLevel2Parameters) {
  const Ref<TListePersistancesEssai> persistances = Creer<TListePersistancesEssai>();
  auto& dictionnaire = TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
  // Added for this test only. The lock and the parameter files must be in the dictionary before
  // the entity is asked for, since they are looked up during its creation.
  dictionnaire.AjouterExtensions({IVerrouillageAdministrationAuthentification::IID},
                                 Ref<IInterface>(FVerrou->CommeIInterface()));
  dictionnaire.AjouterExtensions({IListePersistanceParametresApplicatif::IID},
                                 Ref<IInterface>(persistances->CommeIInterface()));
  const Ref<TInstanciateurGestionServeurAdministreServeurOV> instanciateur =
      Creer<TInstanciateurGestionServeurAdministreServeurOV>(Contexte());
  std::unique_ptr<TGestionServeurAdministreSignale> entite =
      instanciateur->CreerGestionServeur(FabriqueConnecteurs(test::PortTcpLibre()), kGuidServeur);
  // Removed as soon as the entity exists, before the checks: the lock verified below must be the
  // one the entity kept, not one looked up again. It also leaves the dictionary as it was if a
  // fatal check ends the test.
  dictionnaire.SupprimerExtension(IVerrouillageAdministrationAuthentification::IID);
  dictionnaire.SupprimerExtension(IListePersistanceParametresApplicatif::IID);

  ASSERT_NE(dynamic_cast<TGestionServeurAdministreServeurOV*>(entite.get()), nullptr);
  // The cast gives the address of the interface inside the object, which may differ from that of
  // the object itself, so that the same interface is compared on both sides.
  EXPECT_EQ(entite->Verrouillage().get(), static_cast<IVerrouillageAdministrationAuthentification*>(FVerrou.get()));
  // A list of one element also proves that the parameter files were asked for only once.
  EXPECT_EQ(persistances->FNiveaux, std::vector<TypeNiveauDossierSpecial>{NDS_Application});
  EXPECT_EQ(entite->IdentifiantServeur(), kGuidServeur);
  EXPECT_EQ(entite->Icone(), u"IconeServeur");
  EXPECT_EQ(entite->Icone64(), u"IconeServeur64");
  EXPECT_FALSE(entite->CreationSuperAdministrateurPermise());
  LibererEntite(entite);
}

// The fake data server given on the command line: the registry makes the product's entity for it,
// which reaches it over TCP and, after the login, names the administrator in its title.
TEST_F(ServeurOV, TheCommandLinesServerIsTheProductsEntityAndNamesTheAdministratorAfterTheLogin) {
  const int port = DemarrerPair(264);
  const Ref<TListePersistancesEssai> persistances = Creer<TListePersistancesEssai>();
  auto& dictionnaire = TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
  dictionnaire.AjouterExtensions({IVerrouillageAdministrationAuthentification::IID},
                                 Ref<IInterface>(FVerrou->CommeIInterface()));
  dictionnaire.AjouterExtensions({IListePersistanceParametresApplicatif::IID},
                                 Ref<IInterface>(persistances->CommeIInterface()));
  // The registry receives the real instanciator and the address of the fake server as its remote
  // administration settings. The test never creates the entity itself. The port fits in 16 bits,
  // so the conversion loses nothing.
  Ref<TGestionServeursAdministres> registre = orv::Creer<TGestionServeursAdministres>(
      Ref<IInstanciateurGestionServeurAdministre>(Creer<TInstanciateurGestionServeurAdministreServeurOV>(Contexte())),
      u"\\\\.\\pipe\\Kerbel\\ORVALIS\\ADMINSERVEUR\\FR\\2026.1.0", 0, u"Ajouter un serveur",
      RS_ConfirmationAjoutServeur, RS_ConfirmationSuppressionServeurSansSWin, RS_ConfirmationSuppressionServeurAvecSWin,
      TypeInfosAdministrationADistance{true, u"127.0.0.1", static_cast<uint16_t>(port)}, nullptr,
      Ref<IGestionTraitementDiffere>(FGestion), FConsole, FAttente, nullptr, DescriptionApplicationConsole(*FConsole),
      (FDossier.Chemin() / "tubes").string(), test::HorlogeEssai, u"/opt/orvalis/console/orvalis-console");
  registre->DemarrerGestionServeurs(nullptr);
  // The server given this way is found under the fixed key tcp. The pointer is lent by the
  // registry and must not be used once the registry has stopped.
  auto* serveur = dynamic_cast<TGestionServeurAdministreServeurOV*>(registre->GetServeur(u"tcp"));
  ASSERT_NE(serveur, nullptr);
  ASSERT_TRUE(test::TournerBoucleJusqua(
      FBoucleReseau, [&] { return serveur->InterlocuteurServeur() != nullptr; }, 20000));
  ExecuterTraitements();
  ASSERT_NO_FATAL_FAILURE(VerifierTitreApresLogin(*serveur));
  // The registry is stopped and then released before the extensions are withdrawn, so its entity
  // ends while the console lock is still registered. The fixture's destructor does the rest.
  registre->ArreterGestionServeurs();
  registre = nullptr;
  dictionnaire.SupprimerExtension(IVerrouillageAdministrationAuthentification::IID);
  dictionnaire.SupprimerExtension(IListePersistanceParametresApplicatif::IID);
}

// The console knows the instanciator by its class name only: made empty through the class
// registry, it refuses an entity until the console's services are given, then makes it.
TEST_F(ServeurOV, TheConsoleMakesTheInstanciatorByItsClassNameAndGivesItItsServicesFirst) {
  // Must come before the lookup by name, which could not find the class otherwise. No other test
  // in these files calls it, in keeping with its limit of once per process.
  DeclarerInstanciateurServeursOV();
  Ref<IInterface> objet;
  {
    // Held while the class description is looked up and used to make the object, and released at
    // the end of this block. The object is declared outside so that it outlives the lock.
    TVerrouMetaInfo verrou;
    const Ref<IInstanciateur> fabrique =
        Interroger<IInstanciateur>(TSingletonMetaInfo::GetMetaInfoParNom(kClasseInstanciateurServeursOV));
    ASSERT_TRUE(fabrique);
    objet = fabrique->InstancierInterface();
  }
  // The two interfaces are asked of the same object, so what is given through the second changes
  // what the first can do.
  const Ref<IInstanciateurGestionServeurAdministre> instanciateur =
      Interroger<IInstanciateurGestionServeurAdministre>(objet);
  const Ref<IParametrageInstanciateurServeurs> parametrage = Interroger<IParametrageInstanciateurServeurs>(objet);
  ASSERT_TRUE(instanciateur);
  ASSERT_TRUE(parametrage);
  // The refusal has to come from the missing services alone: the arguments are the same kind as
  // those accepted further down.
  EXPECT_THROW(instanciateur->CreerGestionServeur(FabriqueConnecteurs(test::PortTcpLibre()), kGuidServeur),
               EInvalidOperation);

  const TypeContexteServeurOV contexte = Contexte();
  // Only five services are handed over. The test clock, the fake service manager and the users
  // base factory set by Contexte are not passed on, so the entity must be creatable without them.
  TypeParametresInstanciateurServeurs parametres;
  parametres.Attente = contexte.Attente;
  parametres.Description = contexte.Description;
  parametres.GestionTraitementDiffere = contexte.GestionTraitementDiffere;
  parametres.InformationApplication = contexte.InformationApplication;
  parametres.GestionGlobaleEvenements = contexte.GestionGlobaleEvenements;
  parametrage->Parametrer(parametres);
  // Neither the lock nor the parameter files are in the dictionary here, so this also covers an
  // entity made without them.
  std::unique_ptr<TGestionServeurAdministreSignale> entite =
      instanciateur->CreerGestionServeur(FabriqueConnecteurs(test::PortTcpLibre()), kGuidServeur);
  ASSERT_NE(dynamic_cast<TGestionServeurAdministreServeurOV*>(entite.get()), nullptr);
  EXPECT_EQ(entite->IdentifiantServeur(), kGuidServeur);
  LibererEntite(entite);
}

}  // namespace
}  // namespace orv
