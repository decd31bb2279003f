// The controller client entity: its levels, action, tabs and messages without a controller, and
// the whole road against the fake network controller started as a separate process (the saved
// address and port, the connection, the login typed in the dialog, the users base of the generated
// stream, the lock), with the login answers of its account file.
#include "administration/controleur/ClientControleurServeurOV.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "administration/controleur/tests/EssaiClientControleur.h"
#include "comm/channels/ModeDeconnexionApplicatif.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/rtl/Json.h"
#include "platform/vcl/ActnList.h"
#include "platform/win/CleRegistre.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "system/threads/AttenteApplication.h"
#include "system/windows/DroitsWindows.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/TournerBoucle.h"
#include "users/connexion/QuiUTI.h"
#include "users/login/SecretAuthentification.h"
#include "users/schema/TableUTI_Utilisateur.h"
#include "users/stockage/tests/essai/InstanciateurBaseUTIEssai.h"
#include "users/stockage/tests/essai/NetBaseUTIEssai.h"

namespace orv {
namespace {

// Used twice by Fichiers: to compute the password's fingerprint and as the "alea" of the account
// file. The two must agree, or the fingerprint would not match the account it is written in.
constexpr StringView kAlea = u"{2B7E1516-28AE-D2A6-ABF7-158809CF4F3C}";

// The console's client instanciator over the tests' cipher and formats (the generated stream's).
class TInstanciateurBaseClientControleurEssai : public TInstanciateurBaseUTIOVClient {
  ORV_CLASSE(TInstanciateurBaseClientControleurEssai, TInstanciateurBaseUTIOVClient)
public:
  using TInstanciateurBaseUTIOVClient::TInstanciateurBaseUTIOVClient;
  Ref<IListeNetFormatterClass> GetListeNetFormatterClass() override { return test::ListeFormatsUTIEssai(); }
};

// The console lock as the application applies it: to the entity.
class TVerrouEntiteEssai : public test::TVerrouServeurEssai {
  ORV_CLASSE(TVerrouEntiteEssai, test::TVerrouServeurEssai)
public:
  // The base class records the change first, then the entity is told. Without an entity, before
  // CreerEntite or during the teardown, only the record is made.
  void SetVerrouille(bool AVerrouille) override {
    test::TVerrouServeurEssai::SetVerrouille(AVerrouille);
    if (FEntite) FEntite->SetVerrouille(AVerrouille);
  }
  // Not owned. CreerEntite sets it once the entity exists, and it has to be cleared before the
  // entity is freed, because the lock outlives it.
  TEntiteAdministrable* FEntite = nullptr;
};

class TInstanciateurFrameEssai : public TInstanciateurFrameAS {
  ORV_CLASSE(TInstanciateurFrameEssai, TInstanciateurFrameAS)
public:
  using TInstanciateurFrameAS::TInstanciateurFrameAS;
  // No control is made: the tests look only at whether a tab received an instanciator.
  TControl* CreerFrame(TComponent*) override { return nullptr; }
};

// The windows' makers of the tabs' frames: records what it is given.
class TFabriqueFramesEssai : public TObjetInterfacable, public IFabriqueInstanciateursFramesClientControleur {
  ORV_CLASSE(TFabriqueFramesEssai, TObjetInterfacable, IFabriqueInstanciateursFramesClientControleur)
public:
  TFabriqueFramesEssai() : TObjetInterfacable(true) {}
  // Called for each tab while the entity is being built. The identifiers pile up in call order,
  // whereas the two parameter records are overwritten, so the last call's values remain. Only the
  // planning list gets an instanciator; the null returned for the other tabs lets a test check
  // that such a tab ends up without one.
  Ref<IInstanciateurFrameAS> CreerInstanciateur(StringView AIdentifiantOnglet,
                                                TGestionServeurAdministreClientControleurServeurOV& AEntite,
                                                const TypeParametresFrameASListeServeurDonneesOV& APlannings,
                                                const TypeParametresFrameOVUtilisateurs& AUtilisateurs) override {
    FOnglets.emplace_back(AIdentifiantOnglet);
    FPlannings = APlannings;
    FUtilisateurs = AUtilisateurs;
    if (AIdentifiantOnglet != kOngletListePlannings) return nullptr;
    return Ref<IInstanciateurFrameAS>(Creer<TInstanciateurFrameEssai>(&AEntite).get());
  }
  std::vector<String> FOnglets;
  TypeParametresFrameASListeServeurDonneesOV FPlannings;
  TypeParametresFrameOVUtilisateurs FUtilisateurs;
};

class ClientControleur : public testing::Test {
protected:
  // The message stack and the two factories are registered before an entity exists, because the
  // entity asks for its tabs' frames during its own construction: FOnglets is already filled when
  // CreerEntite returns.
  ClientControleur() {
    TServicesApplication::SetBouclePrincipaleEnCours(true);
    // The test clock is a global, so it is put back to the same instant for each test; otherwise
    // the time added by one test would carry over to the next.
    gMaintenantEssai = 1'000'000;
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessagesSimples)));
    TSingletonDictionnaireExtensions::AjouterExtensions({IFabriqueDialogueVerificationMDP::IID},
                                                        Ref<IInterface>(FDialogues->CommeIInterface()));
    TSingletonDictionnaireExtensions::AjouterExtensions({IFabriqueInstanciateursFramesClientControleur::IID},
                                                        Ref<IInterface>(FFrames->CommeIInterface()));
  }
  // The order matters. The lock loses its pointer first, then the entity leaves its display
  // control and is freed, then the loop drains what it had posted, and only then do the peer and
  // the deferred processing stop. The global registrations go last, in the reverse order of the
  // constructor, so that the next test starts without them.
  ~ClientControleur() override {
    FVerrou->FEntite = nullptr;
    if (FEntite) {
      FEntite->SetControleAffichage(nullptr);
      LibererEntite(FEntite);
    }
    // The tasks still posted hold the wait, which leaves the loop when it goes: run them first.
    test::TournerBoucleJusqua(
        FBoucle, [] { return false; }, 50);
    if (FPair) FPair->Arreter();
    FGestion->Terminer();
    TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueInstanciateursFramesClientControleur::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueDialogueVerificationMDP::IID);
    RetirerPileGestionMessageSimple();
    TServicesApplication::SetBouclePrincipaleEnCours(false);
  }

  // This is done here and not in the constructor because the ASSERT macros return from a void
  // function. It points the lock folder into the temporary folder and names a group the process
  // belongs to.
  void SetUp() override {
    TCleRegistre cle;
    ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Kerbel\\Systeme", KEY_WRITE), 0);
    ASSERT_EQ(cle.EcrireValeur(kReglageDossierVerrous, TValeurRegistre::Chaine(FDossier.Sous("verrous"))), 0);
    const group* groupe = ::getgrgid(::getgid());
    // getgrgid returns null when the process's group has no entry in the group database; the name
    // could not be read then.
    ASSERT_NE(groupe, nullptr);
    ASSERT_EQ(cle.EcrireValeur(kValeurGroupeUtilisateurs, TValeurRegistre::Chaine(UTF8ToString(groupe->gr_name))), 0);
  }

  // Made on first use and then shared: DemarrerControleur writes the address and port through the
  // same object that CreerEntite later hands to the entity. A second object over the same file
  // could miss those values.
  Ref<IPersistanceParametresApplicatif> Persistance() {
    if (!FPersistance)
      FPersistance = Ref<IPersistanceParametresApplicatif>(
          TPersistanceParametresApplicatif::Create(FDossier.Sous("console.xcfg"), nullptr, u"2026.4.6"));
    return FPersistance;
  }

  // Builds the entity from the fixture's fakes. A test that needs saved parameters or an extra
  // registered factory must set them up before this call, since the entity reads them while it is
  // built.
  void CreerEntite() {
    FEntite = CreerPossede<TGestionServeurAdministreClientControleurServeurOV>(
        Persistance(), Ref<IVerrouillageAdministrationAuthentification>(FVerrou.get()), FGestion, FInformationConsole,
        Ref<IGestionGlobaleEvenements>(FEvenements.get()), u"/opt/orvalis/serveur", nullptr, FAttente,
        DescriptionApplicationConsole(*FInformationConsole), Ref<IGestionMessagesEvenementsReseau>(FReseau.get()),
        test::HorlogeEssai,
        [](const TypeExtensionsBaseAvecSession& AExtensions, const Ref<IFournisseurInterlocuteur>& AFournisseur) {
          // Replaces the users base's instanciator by the tests' one, with the formats and the
          // cipher of the generated stream, so that the base sent by the fake controller can be
          // read.
          return Ref<IInstanciateurBase>(Creer<TInstanciateurBaseClientControleurEssai>(
                                             true, AExtensions, uint8_t{0}, uint8_t{0}, AFournisseur,
                                             static_cast<int32_t>(kRoleBaseVersControleur),
                                             [](TBaseXi& ABaseXi, TNetBase&) { test::ChiffrerUnitesUTIEssai(ABaseXi); })
                                             .get());
        });
    FVerrou->FEntite = FEntite.get();
    // Joined after construction, so the journal holds no notice sent while the entity was being
    // built.
    FEntite->Abonnes().Abonner(Ref<IAbonneGestionServeurAdministre>(FAbonne.get()));
  }

  // The generated stream of 100 users, its manifest, and the controller's account whose login
  // answer is AResultat.
  void Fichiers(int AResultat, bool AEchouerBase = false) {
    // The stream is generated by a Python script, so a machine without the interpreter fails here
    // with a clear cause instead of later, at the connection.
    ASSERT_TRUE(test::CommandeDisponible("/usr/bin/python3"));
    ASSERT_EQ(test::Executer({"/usr/bin/python3",
                              test::CheminDonneesEssai("/../users/stockage/tests/fixtures/generer_stockage_uti.py"),
                              "flux", (FDossier.Chemin() / "utilisateurs.bin").string(),
                              (FDossier.Chemin() / "manifeste.json").string()}),
              0);
    FManifeste = ParserJSON(FDossier.Lire("manifeste.json"));
    ASSERT_TRUE(FManifeste);
    // The account stores a fingerprint, not the password. It is computed with the product's own
    // function from the same password that Saisir types, so the two match and the answer depends
    // on AResultat alone.
    const TypeMotDePasseOffusque empreinte = CalculerEmpreinteMotDePasse(TypeMotDePasseOffusque::Create(u"Secret!42"),
                                                                         TypeMotDePasseOffusque::Create(kAlea), false);
    const nlohmann::json compte = {{"login", "Jean.Dupont"},
                                   {"alea", UTF8Encode(kAlea)},
                                   {"empreinte_mot_de_passe", UTF8Encode(empreinte.ValeurEnClair())},
                                   {"comparaison_login", 20},
                                   {"comparaison_mot_de_passe", 0},
                                   {"genre", 0},
                                   {"ident", 1001},
                                   {"secret", "5345435245542d4a442d3432"},
                                   {"resultat", AResultat}};
    // The stream is a temporary, destroyed and so flushed at the end of this statement: the file
    // is complete before the controller is started on it.
    std::ofstream(FDossier.Chemin() / "comptes.json")
        << nlohmann::json{{"refuser", false}, {"echouer_base", AEchouerBase}, {"comptes", {compte}}}.dump();
  }

  // Starts the controller and saves its address and port in the console's parameter file, as the
  // connection tab would have.
  void DemarrerControleur(int AResultat = RRL_LoginOk, bool AEchouerBase = false) {
    // The files come first, since their paths are given to the process on its command line.
    // ASSERT_NO_FATAL_FAILURE is needed because a failed ASSERT in a helper returns from that
    // helper only, and the start would go on without them.
    ASSERT_NO_FATAL_FAILURE(Fichiers(AResultat, AEchouerBase));
    const int port = test::PortTcpLibre();
    ASSERT_GT(port, 0);
    FPair = std::make_unique<test::ProcessusExterne>(std::vector<std::string>{
        test::ProgrammeFauxControleur(), "--port", std::to_string(port), "--version", "2026.4.6.0", "--roles-console",
        std::to_string(kRolesConsoleVersControleur), "--comptes", (FDossier.Chemin() / "comptes.json").string(),
        "--base", (FDossier.Chemin() / "utilisateurs.bin").string()});
    ASSERT_TRUE(FPair->Demarre());
    // Bounded, but generous: a sanitized peer starts slowly on a loaded machine.
    ASSERT_EQ(FPair->LireLigne(30000), "pret");
    const auto parametres = Creer<TParametresConnexionServiceNTClient>(true, Persistance(), nullptr, uint16_t{21200});
    // Written before the entity is created, so that it finds this address and port among its saved
    // parameters.
    parametres->SetAdresseIP(u"127.0.0.1");
    parametres->SetPortTCP(static_cast<uint16_t>(port));
  }

  // Runs the loop and steps the machine until AFin holds (bounded).
  bool Tourner(const std::function<bool()>& AFin, uint64_t ADelaiMs = 20000) {
    return test::TournerBoucleJusqua(
        FBoucle,
        [&] {
          // The machine is stepped before the condition is tested, so AFin sees the state that the
          // step has just produced. The entity must exist: this dereferences it without a check.
          FEntite->MachineConcrete().TraiterEtatCourant();
          return AFin();
        },
        ADelaiMs);
  }
  bool Etat(TypeEtatClientControleurOV AEtat, uint64_t ADelaiMs = 20000) {
    // The state is read once after each step. A state entered and left within a single step is not
    // seen, so wait for one in which the machine rests.
    return Tourner([&] { return FEntite->Machine()->GetEtat() == AEtat; }, ADelaiMs);
  }
  // Waits (bounded) for the peer's line starting with APrefixe; the line, or empty.
  std::string LignePair(const std::string& APrefixe) {
    // Lines with another prefix are read and lost, so waits must follow the order in which the
    // peer writes. If it writes "login SeDeloguer" and then "jeton ok", waiting for "jeton" first
    // discards the login line, and a later wait for it ends empty after 5 seconds.
    std::string vue;
    Tourner(
        [&] {
          // Once the line is found nothing more is read, which leaves the following lines to the
          // next wait.
          if (vue.empty()) {
            const std::string ligne = FPair->LireLigne(1);
            if (ligne.starts_with(APrefixe)) vue = ligne;
          }
          return !vue.empty();
        },
        5000);
    return vue;
  }

  // Connects with the saved parameters up to the login dialog, the entity shown.
  void JusquAuDialogue() {
    // The display control is given only once the connection is ready. The machine rests in
    // ECC_ConnexionPrete without it and goes on to the login dialog when it gets it, which lets
    // both states be checked in turn.
    FEntite->BasculerConnexion();
    ASSERT_TRUE(Etat(ECC_ConnexionPrete)) << UTF8Encode(NomEtatClientControleurOV(FEntite->Machine()->GetEtat()));
    FEntite->SetControleAffichage(FControle.get());
    ASSERT_TRUE(Etat(ECC_EnCoursDeSaisieDuLogin));
    ASSERT_TRUE(FDialogues->FDialogue->FVisible);
  }
  // Answers through the dialog's verifier as a user would. It does not close the dialog: a test
  // that checks whether the dialog comes back sets FVisible to false beforehand.
  void Saisir() {
    FDialogues->FDialogue->FVerificateur->SurLoginSaisi(TypeLoginOffusque::Create(u"Jean.Dupont"),
                                                        TypeMotDePasseOffusque::Create(u"Secret!42"));
  }

  // "caption|enabled" of the entity's action as the last change of level left it.
  std::string Action() {
    return UTF8Encode(FEntite->Action()->Caption()) + (FEntite->Action()->Enabled() ? "|1" : "|0");
  }
  // "identifier:visible/active" of each tab after the refresh.
  std::string Onglets() {
    // The refresh comes first, because it is what brings Visible and Actif up to date.
    // "LISTEPLANNINGS:10;" reads as a tab that is visible but not active, and ":11;" as one that
    // is both.
    TypeChangementsUpdateCollectionAffichage changements;
    FEntite->CollectionAffichage()->Update(FEntite.get(), changements);
    std::string texte;
    for (int32_t i = 0; i < FEntite->CollectionAffichage()->Nombre(); ++i) {
      const TObjetAffichage* onglet = FEntite->CollectionAffichage()->GetItemFromIndex(i);
      texte +=
          UTF8Encode(onglet->Identifiant()) + ":" + (onglet->Visible ? "1" : "0") + (onglet->Actif ? "1" : "0") + ";";
    }
    return texte;
  }
  // Empties the entity's message queue and gives "title|text" for each message, so one without a
  // title starts with the bar. Taking is destructive: some tests call this for that effect alone,
  // to drop earlier messages before the step they check.
  std::vector<String> MessagesServeur() {
    std::vector<String> messages;
    TypeMessagesServeur message;
    while (FEntite->Get<TGestionASMessages>()->PrendreMessage(message))
      messages.push_back(message.Titre + u"|" + message.Message);
    return messages;
  }
  // Counts the "etat;" entries of the subscriber's journal since the start. The journal is not
  // cleared, so a test compares two counts.
  int ChangementsEtat() {
    int n = 0;
    for (size_t p = FAbonne->FJournal.find("etat;"); p != std::string::npos; p = FAbonne->FJournal.find("etat;", p + 1))
      ++n;
    return n;
  }

  // Members are destroyed in the reverse of this order, so the folder goes last, after the objects
  // that use files in it, and the entity, declared last, would go first.
  test::DossierTemporaire FDossier;
  std::unique_ptr<TJSONValue> FManifeste;
  // Declared before the registration and the wait, which are both built from a reference to it.
  TBoucleMessages FBoucle{&HorlogeMonotoneMs};
  TEnregistrementBouclePrincipale FEnregistrement{FBoucle};
  Ref<IAttente> FAttente{Creer<TAttenteApplicationVcl>(true, FBoucle).get()};
  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  Ref<TGestionGlobaleEvenements> FEvenements = Creer<TGestionGlobaleEvenements>(true);
  Ref<TVerrouEntiteEssai> FVerrou = Creer<TVerrouEntiteEssai>();
  Ref<IInformationApplication> FInformationConsole = test::InformationControleur({2026, 4, 6, 0}, GAI_AdminControleur);
  Ref<test::TMessagesReseauEssai> FReseau = Creer<test::TMessagesReseauEssai>();
  Ref<test::TGestionMessageSimpleEnregistreur> FMessagesSimples = Creer<test::TGestionMessageSimpleEnregistreur>();
  Ref<test::TFabriqueDialogueMDPEssai> FDialogues = Creer<test::TFabriqueDialogueMDPEssai>();
  Ref<TFabriqueFramesEssai> FFrames = Creer<TFabriqueFramesEssai>();
  Ref<test::TAbonneServeurEssai> FAbonne = Creer<test::TAbonneServeurEssai>();
  Ref<TControleAffichageSansFenetre> FControle = Creer<TControleAffichageSansFenetre>();
  // Empty until Persistance is first called; use that method rather than the field.
  Ref<IPersistanceParametresApplicatif> FPersistance;
  std::unique_ptr<test::ProcessusExterne> FPair;
  std::unique_ptr<TGestionServeurAdministreClientControleurServeurOV> FEntite;
};

TEST_F(ClientControleur, WithoutControllerTheLevelFollowsTheAttemptsAndEachChangeIsToldOnce) {
  CreerEntite();
  EXPECT_EQ(FEntite->Nom(), u"Gestion des plannings");
  EXPECT_EQ(FEntite->GetTypeEntite(), 1);
  EXPECT_EQ(FEntite->GetEtat(), ESA_Arrete);
  EXPECT_FALSE(FEntite->EstConnecte());
  Ref<IInterface> service;
  EXPECT_FALSE(FEntite->TryGetService(IServiceLoginKerbel::IID, service));

  FEntite->Informations()->SetTentativesActives(false);
  // Counted from here because the calls above may already have announced a level. If they had,
  // level 1 is not announced again and only the change to 2 is left to count.
  const int avant = ChangementsEtat();
  EXPECT_EQ(FEntite->GetNiveauConnexion(), 1);
  EXPECT_EQ(Action(), "Se connecter|1");
  EXPECT_EQ(FEntite->GetTexteEtatConnexion(), u"Déconnecté du contrôleur");
  EXPECT_FALSE(FEntite->BoutonVerrouVisible());
  FEntite->Informations()->SetTentativesActives(true);
  EXPECT_EQ(FEntite->GetNiveauConnexion(), 2);
  EXPECT_EQ(FEntite->GetNiveauConnexion(), 2);
  EXPECT_EQ(Action(), "Interrompre|1");
  // 0 to 1 (or to 2 at once), then 2: one notice per change, none for a level asked again.
  EXPECT_EQ(ChangementsEtat() - avant, avant == 0 ? 2 : 1);
  // Without a controller the three tabs stay visible, but only the connection tab is active.
  EXPECT_EQ(Onglets(), "CONNEXIONCONTROLEUR:11;LISTEPLANNINGS:10;UTILISATEURS:10;");
}

// The users import the windows register: made for the entity, with its users base and rights.
class TFabriqueImportEssai : public TObjetInterfacable,
                             public IFabriqueGestionImportUtilisateurs,
                             public IGestionImportUtilisateurs {
  ORV_CLASSE(TFabriqueImportEssai, TObjetInterfacable, IFabriqueGestionImportUtilisateurs, IGestionImportUtilisateurs)
public:
  TFabriqueImportEssai() : TObjetInterfacable(true) {}
  // The same object is both the factory and the import it makes, so a test can compare the pointer
  // the tab received with this one. The arguments are recorded to show what the entity passed.
  Ref<IGestionImportUtilisateurs> CreerGestionImport(TGestionServeurAdministreClientControleurServeurOV& AEntite,
                                                     const Ref<IGestionNetBaseUtilisateurs>& ABase,
                                                     const Ref<IGestionDroitsFonctionnelsAdmin>&) override {
    Entite = &AEntite;
    AvecBase = static_cast<bool>(ABase);
    // The cast chooses which of the two interfaces is handed out, since the object implements
    // both.
    return Ref<IGestionImportUtilisateurs>(static_cast<IGestionImportUtilisateurs*>(this));
  }
  void ImporterLDAP(const Ref<IActualisable>&) override {}
  void ImporterTexte(const Ref<IActualisable>&, bool) override {}
  TGestionServeurAdministreClientControleurServeurOV* Entite = nullptr;
  bool AvecBase = false;
};

TEST_F(ClientControleur, TheUsersTabGetsTheImportTheWindowsRegistered) {
  const Ref<TFabriqueImportEssai> fabrique = Creer<TFabriqueImportEssai>();
  // Registered before the entity is built and withdrawn straight after, which shows that the
  // entity asks for the import during its construction and keeps what it received.
  TSingletonDictionnaireExtensions::AjouterExtensions(
      {IFabriqueGestionImportUtilisateurs::IID},
      Ref<IInterface>(static_cast<IFabriqueGestionImportUtilisateurs*>(fabrique.get())));
  CreerEntite();
  TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueGestionImportUtilisateurs::IID);
  EXPECT_EQ(fabrique->Entite, FEntite.get());
  EXPECT_TRUE(fabrique->AvecBase);
  EXPECT_EQ(FFrames->FUtilisateurs.Import.get(), static_cast<IGestionImportUtilisateurs*>(fabrique.get()));
}

TEST_F(ClientControleur, TheTabFactoryGetsThePlanningListRecordAndAnInterlocutorErrorIsShown) {
  CreerEntite();
  // The tabs are asked for in this order, which is also the order of the collection that Onglets
  // reads.
  EXPECT_EQ(FFrames->FOnglets, (std::vector<String>{u"CONNEXIONCONTROLEUR", u"LISTEPLANNINGS", u"UTILISATEURS"}));
  EXPECT_EQ(FFrames->FPlannings.CheminServeurCompatible, u"/opt/orvalis/serveur");
  EXPECT_TRUE(FFrames->FPlannings.BaseUtilisateurs);
  EXPECT_TRUE(FFrames->FPlannings.ParametresConnexion);
  EXPECT_TRUE(FFrames->FPlannings.LienControleur);
  EXPECT_TRUE(FFrames->FPlannings.InstanciateurParametresServiceNT);
  EXPECT_EQ(FFrames->FUtilisateurs.Entite, FEntite.get());
  EXPECT_EQ(FFrames->FUtilisateurs.GenreListe, 7);
  const auto* plannings = static_cast<TOngletAS*>(FEntite->CollectionAffichage()->GetItemFromID(kOngletListePlannings));
  EXPECT_TRUE(plannings->Instanciateur());
  EXPECT_EQ(plannings->Libelle, u"Liste des plannings");
  EXPECT_EQ(plannings->Icone(), u"ConsoleUtilisateurConnecte");
  // The factory returned null for this tab: the tab still exists, without an instanciator.
  EXPECT_FALSE(static_cast<TOngletAS*>(FEntite->CollectionAffichage()->GetItemFromID(kOngletUtilisateursReseau))
                   ->Instanciateur());

  // The error is sent through the broadcaster of the interlocutor's subscribers, so it takes the
  // road of a real one without a connection. The expected text starts with the bar because the
  // message has no title, and the advice about the parameters is added to it.
  Interroger<IAbonneInterlocuteur>(FEntite->Interlocuteur()->GetAbonnes()->GetDiffuseur())
      ->SurErreur(nullptr, u"Erreur X", false);
  EXPECT_EQ(
      MessagesServeur(),
      std::vector<String>{u"|Erreur X\r\n\r\nVérifiez les paramètres de communication et l'état des applications."});
}

TEST_F(ClientControleur, TheConnectionManagerResetsTheSavedParametersAndWaitsForTheEndOfABlacklisting) {
  CreerEntite();
  const Ref<IGestionConnexionControleur> connexion = FEntite->GestionConnexion();
  connexion->SetAdresse(u"10.0.0.7");
  connexion->SetPort(4321);
  // The reset is checked twice: through the getters, and in the file read back from the disk,
  // which shows that it was saved as well.
  connexion->Reinitialiser();
  EXPECT_EQ(connexion->GetAdresse(), u"");
  EXPECT_EQ(connexion->GetPort(), 21200);
  const std::string fichier = FDossier.Lire("console.xcfg");
  EXPECT_NE(fichier.find("PARAMETRESSERVICENT"), std::string::npos) << fichier;
  EXPECT_NE(fichier.find("<PORTTCPSERVEUR>21200</PORTTCPSERVEUR>"), std::string::npos) << fichier;
  // An empty element may be written in either form, so both are accepted.
  EXPECT_TRUE(fichier.find("<ADRESSEIPSERVEUR/>") != std::string::npos ||
              fichier.find("<ADRESSEIPSERVEUR></ADRESSEIPSERVEUR>") != std::string::npos)
      << fichier;

  // The controller suspends this address for 60 s.
  FEntite->MachineConcrete().SurDeconnexionApplicative(MDA_AdresseIpBlacklistee, 60000);
  // Drops the message that the disconnection may have left, which is not what this test checks.
  MessagesServeur();
  // The suspension starts at 1000000 and lasts 60000, so it ends at 1060000. At 1059999 the switch
  // is still refused with a message; the single unit added further down reaches the end, and the
  // same switch goes through.
  gMaintenantEssai += 59999;
  connexion->BasculerConnexion();
  EXPECT_EQ(FEntite->Machine()->GetEtat(), ECC_SuspendreRecherche);
  ASSERT_EQ(FMessagesSimples->Appels().size(), 1u);
  EXPECT_EQ(FMessagesSimples->Appels()[0].Texte,
            u"Votre adresse IP est actuellement blacklistée.\r\nVeuillez patienter ...");
  EXPECT_EQ(FMessagesSimples->Appels()[0].Titre, u"");
  gMaintenantEssai += 1;
  connexion->SetAdresse(u"127.0.0.1");
  connexion->SetPort(9);
  connexion->BasculerConnexion();
  // Read without running the loop: the switch itself moved the machine and no attempt has been
  // made, so nothing needs to answer on that port.
  EXPECT_EQ(FEntite->Machine()->GetEtat(), ECC_DeconnecteDuControleur);
  EXPECT_TRUE(FEntite->Informations()->GetTentativesPossibles());
  EXPECT_EQ(FEntite->Informations()->GetAdresse(), u"127.0.0.1");
  EXPECT_EQ(FEntite->Informations()->GetPort(), 9);
  // Still the single message of the refused switch: the accepted one showed nothing.
  EXPECT_EQ(FMessagesSimples->Appels().size(), 1u);

  // Waiting for the next attempt: the switch stops the attempts.
  FEntite->Machine()->ChangerEtat(ECC_ControleurTrouveOuDeconnecteDuServeur);
  EXPECT_EQ(connexion->GetEtatConnexion(), 1);
  connexion->BasculerConnexion();
  EXPECT_EQ(FEntite->Machine()->GetEtat(), ECC_SuspendreRecherche);
  EXPECT_FALSE(FEntite->Informations()->GetTentativesPossibles());
  EXPECT_EQ(connexion->GetEtatConnexion(), 0);
}

TEST_F(ClientControleur, TheLoginAnswersMoveTheMachineAndShowTheirMessages) {
  CreerEntite();
  // One login answer with the state and messages it must produce; an empty list means that nothing
  // may be shown.
  struct TypeCas {
    TypeResultatReponseLogin Resultat;
    TypeEtatClientControleurOV Etat;
    std::vector<String> Messages;
  };
  const String causes =
      u"Échec lors de l'identification|Causes possibles : \r\n- identifiant invalide\r\n- mot de "
      u"passe incorrect\r\n- autorisations insuffisantes";
  for (const TypeCas& cas :
       std::vector<TypeCas>{{RRL_LoginOk, ECC_Logue, {}},
                            {RRL_LoginInconnu, ECC_SuspendreRecherche, {causes}},
                            {RRL_MotDePasseIncorrect, ECC_SuspendreRecherche, {causes}},
                            {RRL_DroitsInsuffisants, ECC_SuspendreRecherche, {causes}},
                            {RRL_GroupeInconnu, ECC_SuspendreRecherche, {causes}},
                            {RRL_UtilisateurDesactive, ECC_SuspendreRecherche, {u"|Votre compte a été désactivé."}},
                            {RRL_ConnexionRefusee, ECC_ConnexionPrete, {}},
                            {RRL_LimiteAtteinte, ECC_ConnexionPrete, {}}}) {
    // One entity serves the whole table, so each turn puts the machine back where a login answer
    // is expected.
    FEntite->Machine()->ChangerEtat(ECC_EnCoursDeLogin);
    // The answer is broadcast as the login client would do it, with no controller behind. The loop
    // does not run either, so the state read next is the one set by the handler itself, before the
    // machine takes a step from it.
    FEntite->GestionnairesLogin()
        ->GetGestionEvenements()
        ->GetGestionnaireInvocateurs()
        ->GetInvocateurEvenement<TEvenementReponseLoginClient>()
        .Diffuser(0, 1001, TypeStatutConnexion{}, TypeStatutConnexion{}, false, cas.Resultat, String());
    EXPECT_EQ(FEntite->Machine()->GetEtat(), cas.Etat) << static_cast<int>(cas.Resultat);
    // Reading the messages also empties the queue, so the next case starts with none.
    EXPECT_EQ(MessagesServeur(), cas.Messages) << static_cast<int>(cas.Resultat);
  }
}

TEST_F(ClientControleur, TheSavedControllerIsReachedTheTypedLoginLoadsTheUsersBaseAndTheLockParksTheMachine) {
  // The controller is started before the entity is created, because this is what saves the address
  // and port; the next check shows that the entity found them.
  ASSERT_NO_FATAL_FAILURE(DemarrerControleur());
  CreerEntite();
  EXPECT_EQ(FEntite->Informations()->GetAdresse(), u"127.0.0.1");
  ASSERT_NO_FATAL_FAILURE(JusquAuDialogue());

  EXPECT_EQ(FEntite->GetNiveauConnexion(), 3);
  EXPECT_EQ(Action(), "Se déconnecter|1");
  EXPECT_EQ(FEntite->GetTexteEtatConnexion(), u"Connecté au contrôleur");
  EXPECT_EQ(Onglets(), "CONNEXIONCONTROLEUR:11;LISTEPLANNINGS:10;UTILISATEURS:10;");
  EXPECT_TRUE(FEntite->EstConnecte());
  EXPECT_TRUE(FEntite->BoutonVerrouVisible());

  Saisir();
  ASSERT_TRUE(Etat(ECC_EnEdition)) << UTF8Encode(NomEtatClientControleurOV(FEntite->Machine()->GetEtat()));
  EXPECT_EQ(FEntite->GetNiveauConnexion(), 4);
  EXPECT_EQ(Onglets(), "CONNEXIONCONTROLEUR:11;LISTEPLANNINGS:11;UTILISATEURS:11;");
  TBaseXiUTI* base = FEntite->BaseUtilisateurs()->GetBaseXiUTI();
  ASSERT_NE(base, nullptr);
  auto* utilisateurs = base->GetTable<TXiUtilisateur>();
  // The count comes from the manifest written along with the stream, so it follows the generator
  // rather than a number repeated here.
  EXPECT_EQ(static_cast<int>(utilisateurs->GetNumeros().size()), FManifeste->at("utilisateurs").get<int>());
  const Ref<ISessionUtilisateur> session =
      FEntite->GestionSessions()->GetAccesseurSessionCourante()->GetSessionCourante();
  ASSERT_TRUE(session);
  auto* qui = dynamic_cast<TQuiUTI*>(session->GetQui());
  ASSERT_NE(qui, nullptr);
  const String nom = qui->GetLibelle(5);
  EXPECT_FALSE(nom.empty());
  // The title ends with the name of the logged-in user, taken from the current session.
  EXPECT_TRUE(FEntite->GetTitre().ends_with(u" - " + nom)) << UTF8Encode(FEntite->GetTitre());

  // The lock parks the machine and closes the session at the controller.
  FVerrou->SetVerrouille(true);
  // Checked at once: locking moves the machine without waiting for a step.
  EXPECT_EQ(FEntite->Machine()->GetEtat(), ECC_ConnecteAuControleur);
  // The log-out line must be awaited before the token line, since waiting for the second would
  // discard the first.
  EXPECT_EQ(LignePair("login SeDeloguer"), "login SeDeloguer");
  EXPECT_EQ(LignePair("jeton"), "jeton ok");
  // Hidden by hand, so that finding it visible again below proves that the dialog was reopened
  // after the unlocking.
  FDialogues->FDialogue->FVisible = false;
  FVerrou->SetVerrouille(false);
  EXPECT_EQ(FEntite->Machine()->GetEtat(), ECC_ConnexionPrete);
  ASSERT_TRUE(Etat(ECC_EnCoursDeSaisieDuLogin));
  EXPECT_TRUE(FDialogues->FDialogue->FVisible);

  // At level 3 with the console locked, the action releases the lock, then disconnects.
  FVerrou->SetVerrouille(true);
  // The login has not been typed again, so the level is 3 and not 4: connected, but without a
  // user.
  ASSERT_EQ(FEntite->GetNiveauConnexion(), 3);
  // Cleared so that the journal then holds only what the action does to the lock.
  FVerrou->FJournal.clear();
  FEntite->ExecuterAction();
  EXPECT_EQ(FVerrou->FJournal, "deverrou;");
  EXPECT_FALSE(FEntite->EstVerrouille());
  EXPECT_EQ(FEntite->Machine()->GetEtat(), ECC_SuspendreRecherche);
  EXPECT_FALSE(FEntite->Informations()->GetTentativesPossibles());
}

// A login step that fails after the controller accepted the login (its users base cannot be had):
// the user is told why in French, the machine keeps the reason, and the search is suspended.
TEST_F(ClientControleur, AUsersBaseThatCannotBeHadIsShownAndKeptAsTheReason) {
  // The true makes the account file ask the controller to fail on the users base, while the login
  // itself is still accepted.
  ASSERT_NO_FATAL_FAILURE(DemarrerControleur(RRL_LoginOk, true));
  CreerEntite();
  ASSERT_NO_FATAL_FAILURE(JusquAuDialogue());
  // Whatever was shown on the way to the dialog is dropped, so that exactly one message can be
  // required below.
  MessagesServeur();
  FDialogues->FDialogue->FVisible = false;
  Saisir();
  // The loop runs here, so the machine is awaited in ECC_RechercheSuspendue, where it rests, and
  // not in ECC_SuspendreRecherche, which a test that takes no step sees.
  ASSERT_TRUE(Etat(ECC_RechercheSuspendue)) << UTF8Encode(NomEtatClientControleurOV(FEntite->Machine()->GetEtat()));
  const std::vector<String> messages = MessagesServeur();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].starts_with(u"Échec de la connexion au contrôleur|")) << UTF8Encode(messages[0]);
  EXPECT_NE(messages[0].find(u"La base des utilisateurs est indisponible."), String::npos) << UTF8Encode(messages[0]);
  EXPECT_NE(FEntite->MachineConcrete().RaisonEchecLogin().find(u"La base des utilisateurs est indisponible."),
            String::npos);
}

TEST_F(ClientControleur, TheControllersRefusalsOfTheTypedLoginAreShown) {
  struct TypeCas {
    int Resultat;
    String Message;
    TypeEtatClientControleurOV Etat;
  };
  for (const TypeCas& cas : std::vector<TypeCas>{
           {RRL_MotDePasseIncorrect,
            u"Échec lors de l'identification|Causes possibles : \r\n- identifiant invalide\r\n- mot de passe "
            u"incorrect\r\n- autorisations insuffisantes",
            ECC_RechercheSuspendue},
           {RRL_UtilisateurDesactive, u"|Votre compte a été désactivé.", ECC_RechercheSuspendue},
           {RRL_ConnexionRefusee, u"", ECC_EnCoursDeSaisieDuLogin}}) {
    SCOPED_TRACE(cas.Resultat);
    // Each case needs its own controller, since the answer is fixed by the account file read by
    // that process. The port is chosen anew and saved over the previous one before the next entity
    // is created.
    ASSERT_NO_FATAL_FAILURE(DemarrerControleur(cas.Resultat));
    CreerEntite();
    ASSERT_NO_FATAL_FAILURE(JusquAuDialogue());
    MessagesServeur();
    FDialogues->FDialogue->FVisible = false;
    Saisir();
    ASSERT_TRUE(Etat(cas.Etat)) << UTF8Encode(NomEtatClientControleurOV(FEntite->Machine()->GetEtat()));
    // An empty Message stands for no message at all, not for a message without text.
    EXPECT_EQ(MessagesServeur(), cas.Message.empty() ? std::vector<String>{} : std::vector<String>{cas.Message});
    // Result 10: the dialog asks again.
    if (cas.Etat == ECC_EnCoursDeSaisieDuLogin) EXPECT_TRUE(FDialogues->FDialogue->FVisible);
    // The same order as in the fixture's destructor: the lock must lose its pointer before the
    // entity is freed, and the entity must be gone before the next turn creates another one and
    // its controller is replaced.
    FVerrou->FEntite = nullptr;
    FEntite->SetControleAffichage(nullptr);
    LibererEntite(FEntite);
    FPair->Arreter();
    FPair.reset();
  }
}

}  // namespace
}  // namespace orv
