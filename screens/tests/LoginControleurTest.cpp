// The controller's login prompt as the console meets it: the controller client entity reaches the
// fake network controller, run as its own process, and its machine shows the prompt the registered
// factory makes; the administrator types the login and the password. Run under a real X server.
#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "administration/DeclarerClassesAdministration.h"
#include "administration/controleur/ClientControleurServeurOV.h"
#include "administration/controleur/tests/EssaiClientControleur.h"
#include "comm/DeclarerClassesComm.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "foundation/DeclarerClasses.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/text/ComparaisonLocale.h"
#include "lists/grid/KerbelListe.h"
#include "lists/selection/ListeSelec.h"
#include "platform/rtl/Json.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/ServicesApplication.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/win/CleRegistre.h"
#include "platform/win/Ressources.h"
#include "screens/DeclarerClassesEcrans.h"
#include "screens/communs/DlgVerificationMDP.h"
#include "screens/serveurs/FrameASListeServeurDonnees.h"
#include "screens/tests/EcransEssai.h"
#include "screens/tests/RessourcesDiodesEssai.h"
#include "screens/tests/SaisiesChampsEssai.h"
#include "screens/utilisateurs/ContenuOV_AffectationsUtilisateurs.h"
#include "screens/utilisateurs/EcrListeProfilsUtilisateurs.h"
#include "screens/utilisateurs/EcrListeUtilisateurs.h"
#include "screens/utilisateurs/FicheListesAffectationUtilisateurs.h"
#include "screens/utilisateurs/FrameOV_Utilisateurs.h"
#include "screens/utilisateurs/ServiceBaseUTI.h"
#include "shell/DeclarerClassesApplication.h"
#include "system/DeclarerClassesSysteme.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "system/threads/AttenteApplication.h"
#include "system/windows/DroitsWindows.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/TournerBoucle.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/forms/I_Saisies.h"
#include "ui/inputs/KBComCtrls.h"
#include "users/DeclarerClassesUtilisateurs.h"
#include "users/connexion/InstanciateurBaseUTIOVClient.h"
#include "users/evenements/ServicesUTI.h"
#include "users/login/SecretAuthentification.h"
#include "users/schema/ServiceServeurDonnees.h"
#include "users/schema/TableUTI_AffectationUtilisateur.h"
#include "users/schema/TableUTI_IdSourceIdentifiant.h"
#include "users/schema/TableUTI_ServeurDonnees.h"
#include "users/schema/TableUTI_Utilisateur.h"
#include "users/stockage/tests/essai/InstanciateurBaseUTIEssai.h"
#include "users/stockage/tests/essai/NetBaseUTIEssai.h"

namespace orv {

// Defined in another translation unit; the profiles test passes it to DeclarerRessourcesModule
// before it creates the entity and the page. The declaration must stay in orv, outside the unnamed
// namespace, or it would name a different function, local to this file.
std::span<const TRessourceIntegree> ImagesProfilsEssai();

namespace {

// Types ATexte and Return into the in-place field once it is open (it opens from inside the click
// that asked it, in a loop of its own).
void SaisirDansChampOuvert(const String& ATexte, int AEssais = 0) {
  // There may be no editor yet, or one whose handle is not an edit control; both leave champ null
  // and go down the same retry path as a field that is not yet in state esInit.
  IControleDynamiqueSaisie* editeur = TSingletonGestionSaisies::ControleDynamiqueSaisie();
  auto* champ = editeur ? dynamic_cast<TCustomEdit*>(editeur->GetHandle()) : nullptr;
  if (!champ || TSingletonGestionSaisies::EtatSaisie() != esInit) {
    // Each retry is posted to the loop instead of waiting here, because the field can only open
    // once control goes back to that loop. AEssais goes from 0 to 200: two hundred reposts, then
    // the last call returns without typing and without a failure, so the caller's own expectations
    // must notice it.
    if (AEssais < 200) BoucleEssais().Poster([ATexte, AEssais] { SaisirDansChampOuvert(ATexte, AEssais + 1); });
    return;
  }
  // The whole content is selected first, so the typed characters replace what the field held
  // instead of being added to it.
  champ->SelectAll();
  SimulerCaracteres(ATexte);
  SimulerTouche(VK_RETURN);
}

// The same value goes into the digest and into the account's "alea" entry in DemarrerControleur.
// The two must stay equal, or the digest given to the fake controller no longer matches the one
// the typed password leads to.
constexpr StringView kAleaCompte = u"{2B7E1516-28AE-D2A6-ABF7-158809CF4F3C}";
constexpr char16_t kMotDePasseCompte[] = u"Secret!42";

// Stands in for the client's users base maker and changes one thing, the list formatter class.
// Constructors are inherited, so CreerEntite passes it the arguments the real class takes.
class TInstanciateurBaseLoginEssai : public TInstanciateurBaseUTIOVClient {
  ORV_CLASSE(TInstanciateurBaseLoginEssai, TInstanciateurBaseUTIOVClient)
public:
  using TInstanciateurBaseUTIOVClient::TInstanciateurBaseUTIOVClient;
  // The fake controller serves a stream generated for the tests, so the base is read with the
  // formats of the tests' users storage. CreerEntite completes this with ChiffrerUnitesUTIEssai,
  // applied to the base through the callback it hands over.
  Ref<IListeNetFormatterClass> GetListeNetFormatterClass() override { return test::ListeFormatsUTIEssai(); }
};

// Holds both ends of the link: the fake controller process (FPair) and the console's entity
// (FEntite). A test calls DemarrerControleur, then CreerEntite, then JusquAuDialogue, and types
// the credentials itself. After that it waits through Etat, Tourner or LignePair, which run the
// event loop and step the machine together.
class LoginControleurSousXvfb : public test::EcransEssai {
protected:
  // Registration has to come before CreerEntite, since those classes are looked up by name. The
  // main loop flag set here is global to the process, which is why the destructor puts it back to
  // false.
  LoginControleurSousXvfb() {
    // The classes the link, the users base and the entity create by name.
    DeclarerClassesFondation();
    DeclarerClassesSysteme();
    DeclarerClassesComm();
    DeclarerClassesApplication();
    DeclarerClassesBaseDonnees();
    DeclarerClassesUtilisateurs();
    DeclarerClassesAdministration();
    TServicesApplication::SetBouclePrincipaleEnCours(true);
    test::gMaintenantEssai = 1'000'000;
  }
  // The order matters: the entity loses its display control and is released while the peer still
  // runs, the loop then gets a moment for what was already posted, and only afterwards are the
  // peer and the deferred work manager stopped. Both pointers are tested because a test may have
  // stopped before creating either.
  ~LoginControleurSousXvfb() override {
    if (FEntite) {
      FEntite->SetControleAffichage(nullptr);
      LibererEntite(FEntite);
    }
    // The condition is never true, so the loop runs for its whole 50 ms. That lets callbacks
    // posted during the entity's release run while the fixture's members still exist.
    test::TournerBoucleJusqua(
        BoucleEssais(), [] { return false; }, 50);
    if (FPair) FPair->Arreter();
    FGestion->Terminer();
    TServicesApplication::SetBouclePrincipaleEnCours(false);
  }

  void SetUp() override {
    TCleRegistre cle;
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs with half
    // of these settings. The lock folder is placed under the test's temporary directory, away from
    // any folder shared with other runs.
    ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Kerbel\\Systeme", KEY_WRITE), 0);
    ASSERT_EQ(cle.EcrireValeur(kReglageDossierVerrous, TValeurRegistre::Chaine(FDossier.Sous("verrous"))), 0);
    // The process's own group is used because the tests cannot count on a particular group name
    // existing on the machine. getgrgid returns null when the group number has no entry, as can
    // happen in a minimal container, hence the check before gr_name is read.
    const group* groupe = ::getgrgid(::getgid());
    ASSERT_NE(groupe, nullptr);
    ASSERT_EQ(cle.EcrireValeur(kValeurGroupeUtilisateurs, TValeurRegistre::Chaine(UTF8ToString(groupe->gr_name))), 0);
  }

  // The fake controller with the account "Jean.Dupont" whose login answer is AResultat, over the
  // generated users stream; its address and port saved as the connection tab would have.
  void DemarrerControleur(bool AGroupes = false) {
    // Checked first, so that a machine without the interpreter fails on this line and not on a
    // missing stream or a peer that never starts.
    ASSERT_TRUE(test::CommandeDisponible("/usr/bin/python3"));
    // The generator writes two files that go together: the users stream the peer will serve, and a
    // manifest describing it. The tests take their expected numbers of users and servers from the
    // manifest, so a change in the generator does not need new constants here.
    ASSERT_EQ(test::Executer({"/usr/bin/python3",
                              test::CheminDonneesEssai("/../users/stockage/tests/fixtures/generer_stockage_uti.py"),
                              "flux", (FDossier.Chemin() / "utilisateurs.bin").string(),
                              (FDossier.Chemin() / "manifeste.json").string()}),
              0);
    FManifeste = ParserJSON(FDossier.Lire("manifeste.json"));
    ASSERT_TRUE(FManifeste);
    // The peer is given the digest and the random value that went into it, not the typed password.
    // A test that types another password therefore fails on the comparison of digests, not on a
    // prepared answer.
    const TypeMotDePasseOffusque empreinte = CalculerEmpreinteMotDePasse(
        TypeMotDePasseOffusque::Create(kMotDePasseCompte), TypeMotDePasseOffusque::Create(kAleaCompte), false);
    const nlohmann::json compte = {{"login", "Jean.Dupont"},
                                   {"alea", UTF8Encode(kAleaCompte)},
                                   {"empreinte_mot_de_passe", UTF8Encode(empreinte.ValeurEnClair())},
                                   {"comparaison_login", 20},
                                   {"comparaison_mot_de_passe", 0},
                                   {"genre", 0},
                                   {"ident", 1001},
                                   {"secret", "5345435245542d4a442d3432"},
                                   {"resultat", RRL_LoginOk}};
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the peer is started and reads it. Giving it a name would leave it open
    // until the function returns.
    std::ofstream(FDossier.Chemin() / "comptes.json")
        << nlohmann::json{{"refuser", false}, {"echouer_base", false}, {"comptes", {compte}}}.dump();
    // One port number serves both sides: it is passed to the peer on its command line and, below,
    // saved in the console's parameters. A fixed number could clash with another run on the same
    // machine.
    const int port = test::PortTcpLibre();
    ASSERT_GT(port, 0);
    std::vector<std::string> arguments{test::ProgrammeFauxControleur(),
                                       "--port",
                                       std::to_string(port),
                                       "--version",
                                       "2026.4.6.0",
                                       "--roles-console",
                                       std::to_string(kRolesConsoleVersControleur),
                                       "--comptes",
                                       (FDossier.Chemin() / "comptes.json").string(),
                                       "--base",
                                       (FDossier.Chemin() / "utilisateurs.bin").string()};
    // These switches are needed by the tests that change profiles, users, data servers or
    // assignments. The login, users tab and plannings tests leave AGroupes false and only read the
    // downloaded base.
    if (AGroupes)
      arguments.insert(arguments.end(), {"--groupes", "1", "--utilisateurs-appliques", "1", "--serveurs-donnees", "1",
                                         "--affectations", "1"});
    FPair = std::make_unique<test::ProcessusExterne>(arguments);
    ASSERT_TRUE(FPair->Demarre());
    // Nothing connects before the peer has printed this line; 30 seconds leave time for a slow
    // interpreter start. Another first line, such as an error text, fails here and shows up in the
    // message.
    ASSERT_EQ(FPair->LireLigne(30000), "pret");
    // The parameters are written into the object returned by Persistance(), the same one
    // CreerEntite hands to the entity. That sharing is how BasculerConnexion finds the address and
    // port without the test passing them.
    const auto parametres = Creer<TParametresConnexionServiceNTClient>(true, Persistance(), nullptr, uint16_t{21200});
    parametres->SetAdresseIP(u"127.0.0.1");
    parametres->SetPortTCP(static_cast<uint16_t>(port));
  }

  // Created on first use and then shared, whichever of DemarrerControleur and CreerEntite asks
  // first. Two objects over the same file could each hold different settings. The file lies in the
  // temporary folder, where the users tab test reads it back.
  Ref<IPersistanceParametresApplicatif> Persistance() {
    if (!FPersistance)
      FPersistance = Ref<IPersistanceParametresApplicatif>(
          TPersistanceParametresApplicatif::Create(FDossier.Sous("console.xcfg"), nullptr, u"2026.4.6"));
    return FPersistance;
  }

  void CreerEntite() {
    // Several fixture members are passed as their interfaces, so the entity works on the very
    // objects the tests look at afterwards, such as FReseau and its messages. The last argument is
    // the maker of the users base; it returns the test class in place of the standard one, with
    // the callback that treats the units of the test stream.
    FEntite = CreerPossede<TGestionServeurAdministreClientControleurServeurOV>(
        Persistance(), Ref<IVerrouillageAdministrationAuthentification>(FVerrou.get()), FGestion, FInformationConsole,
        Ref<IGestionGlobaleEvenements>(FEvenements.get()), u"/opt/orvalis/serveur", nullptr, FAttente,
        DescriptionApplicationConsole(*FInformationConsole), Ref<IGestionMessagesEvenementsReseau>(FReseau.get()),
        test::HorlogeEssai,
        [](const TypeExtensionsBaseAvecSession& AExtensions, const Ref<IFournisseurInterlocuteur>& AFournisseur) {
          return Ref<IInstanciateurBase>(Creer<TInstanciateurBaseLoginEssai>(
                                             true, AExtensions, uint8_t{0}, uint8_t{0}, AFournisseur,
                                             static_cast<int32_t>(kRoleBaseVersControleur),
                                             [](TBaseXi& ABaseXi, TNetBase&) { test::ChiffrerUnitesUTIEssai(ABaseXi); })
                                             .get());
        });
  }

  // Runs the loop and steps the machine until AFin holds (bounded).
  bool Tourner(const std::function<bool()>& AFin, uint64_t ADelaiMs = 20000) {
    // Each pass handles the window events, then steps the machine once, then asks AFin, so the
    // condition sees the result of that very step. False means the delay ran out. FEntite must
    // already exist, as the lambda uses it without a test.
    return test::TournerBoucleJusqua(
        BoucleEssais(),
        [&] {
          TraiterEvenements();
          FEntite->MachineConcrete().TraiterEtatCourant();
          return AFin();
        },
        ADelaiMs);
  }
  bool Etat(TypeEtatClientControleurOV AEtat) {
    // The state is compared after each step, so this suits states where the machine stays for a
    // while: one entered and left within a single step would be missed. On a timeout the callers
    // print EtatCourant(), which names the state it stopped in.
    return Tourner([&] { return FEntite->Machine()->GetEtat() == AEtat; });
  }
  std::string EtatCourant() { return UTF8Encode(NomEtatClientControleurOV(FEntite->Machine()->GetEtat())); }
  // Waits (ADelaiMs at most) for the peer's line starting with APrefixe; the line, or empty.
  std::string LignePair(const std::string& APrefixe, uint64_t ADelaiMs = 10000) {
    std::string vue;
    Tourner(
        [&] {
          // The lines after the one found stay for the next call.
          while (vue.empty()) {
            // A line that does not start with APrefixe is read and dropped. Waits must therefore
            // follow the order in which the peer writes: after a creation, "grp " comes first and
            // "base " second, and asking for "base " first would throw the "grp " line away.
            const std::string ligne = FPair->LireLigne(1);
            if (ligne.empty()) break;
            if (ligne.starts_with(APrefixe)) vue = ligne;
          }
          return !vue.empty();
        },
        ADelaiMs);
    return vue;
  }
  std::vector<String> MessagesServeur() {
    std::vector<String> messages;
    TypeMessagesServeur message;
    // Reading empties the queue, so each call returns only what arrived since the previous one.
    // Title and text are joined with a bar, which lets a test compare both in one string.
    while (FEntite->Get<TGestionASMessages>()->PrendreMessage(message))
      messages.push_back(message.Titre + u"|" + message.Message);
    return messages;
  }

  // Logged in as the account, the controller's users tab in AForme (1000 x 400, shown), its list
  // on the users of the controller's base.
  void ListeUtilisateursConnectee(TForm& AForme, TFicheOVUtilisateurs*& AFiche) {
    // An ASSERT inside a helper only returns from that helper, hence this wrapper, which stops the
    // caller as well. Callers of ListeUtilisateursConnectee must wrap it in the same way, or they
    // would go on with AFiche still null.
    ASSERT_NO_FATAL_FAILURE(DemarrerControleur(true));
    CreerEntite();
    ASSERT_NE(JusquAuDialogue(), nullptr);
    SimulerCaracteres(u"Jean.Dupont");
    SimulerTouche(VK_RETURN);
    SimulerCaracteres(kMotDePasseCompte);
    SimulerTouche(VK_RETURN);
    ASSERT_TRUE(Etat(ECC_EnEdition)) << EtatCourant();
    // The form is sized and shown only after the login. Shown earlier, it could take the focus
    // from the prompt and receive the simulated keys.
    AForme.SetBounds(0, 0, 1000, 400);
    auto* onglet =
        dynamic_cast<TAffichageAS*>(FEntite->CollectionAffichage()->GetItemFromID(kOngletUtilisateursReseau));
    ASSERT_NE(onglet, nullptr);
    AFiche = dynamic_cast<TFicheOVUtilisateurs*>(onglet->Instanciateur()->CreerFrame(&AForme));
    ASSERT_NE(AFiche, nullptr);
    AFiche->SetParent(&AForme);
    AForme.Show();
    TraiterEvenements();
  }
  // A click on the "new" row's cell of AColonne, as a user starts a user there.
  static void CliquerLigneNouveau(TListeSelec& AListe, int32_t AColonne) {
    TKerbelListe& grille = AListe.Grille();
    // The "new" row is the last of the grid's fixed rows: with two fixed rows it is grid row 1.
    // GetColonneListe turns the column's identifier into its grid position, and the click lands in
    // the middle of the cell, x = 140 for a cell from 100 to 180.
    const TRect r = grille.CellRect(AListe.GetColonneListe(AColonne), grille.FixedRows() - 1, false);
    SimulerClic(grille, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    TraiterEvenements();
  }

  // Connects with the saved parameters up to the prompt, which the registered factory made.
  TDlgVerificationMDP* JusquAuDialogue() {
    // Two stages, each with its own wait: the link is first brought to ECC_ConnexionPrete, then
    // the display control is attached and the machine goes on to ask for the login. A null result
    // comes with a recorded but non-fatal failure, so callers must still assert on the pointer.
    FEntite->BasculerConnexion();
    if (!Etat(ECC_ConnexionPrete)) {
      std::string raisons;
      // A failed connection can leave its reason in the entity's own message queue, in the network
      // messages or in the login failure text. All three are joined so that the failure can be
      // understood from the log alone.
      for (const String& m : MessagesServeur()) raisons += UTF8Encode(m) + "\n";
      for (const String& m : FReseau->FMessages) raisons += UTF8Encode(m) + "\n";
      ADD_FAILURE() << EtatCourant() << "\n" << raisons << UTF8Encode(FEntite->MachineConcrete().RaisonEchecLogin());
      return nullptr;
    }
    // The machine gets its display control only once the link is ready. The pointer is raw and
    // FControle belongs to the fixture, so the destructor takes it back with a null before
    // releasing the entity.
    FEntite->SetControleAffichage(FControle.get());
    if (!Etat(ECC_EnCoursDeSaisieDuLogin)) {
      ADD_FAILURE() << EtatCourant() << " " << UTF8Encode(FEntite->MachineConcrete().RaisonEchecLogin());
      return nullptr;
    }
    // The cast is the check that the registered factory was used: a dialogue of any other class
    // gives null and a failure, instead of a prompt whose fields the tests could not reach.
    auto* dialogue = dynamic_cast<TDialogueVerificationMDP*>(FEntite->MachineConcrete().Dialogue().get());
    if (!dialogue) {
      ADD_FAILURE() << "le dialogue n'est pas celui de la fabrique enregistrée";
      return nullptr;
    }
    TDlgVerificationMDP& fiche = dialogue->Fiche();
    EXPECT_TRUE(fiche.Visible());
    // Simulated keys go to the focused control, so typing must wait until the window is active.
    // This wait is made only under the virtual X server.
    if (SessionXvfb::EstSousXvfb()) EXPECT_TRUE(AttendreFenetreActive(fiche));
    TraiterEvenements();
    return &fiche;
  }

  test::DossierTemporaire FDossier;
  std::unique_ptr<TJSONValue> FManifeste;
  TEnregistrementFenetresEcrans FFenetres;
  Ref<IAttente> FAttente{Creer<TAttenteApplicationVcl>(true, BoucleEssais()).get()};
  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  Ref<TGestionGlobaleEvenements> FEvenements = Creer<TGestionGlobaleEvenements>(true);
  Ref<test::TVerrouServeurEssai> FVerrou = Creer<test::TVerrouServeurEssai>();
  // The version is the one the peer receives as "--version", and its first three numbers are those
  // given to the settings file. Keep them in step when one changes.
  Ref<IInformationApplication> FInformationConsole = test::InformationControleur({2026, 4, 6, 0}, GAI_AdminControleur);
  Ref<test::TMessagesReseauEssai> FReseau = Creer<test::TMessagesReseauEssai>();
  Ref<TControleAffichageSansFenetre> FControle = Creer<TControleAffichageSansFenetre>();
  Ref<IPersistanceParametresApplicatif> FPersistance;
  std::unique_ptr<test::ProcessusExterne> FPair;
  // Declared last because members are destroyed in reverse order: if anything is left to release
  // here, it goes before the process, the settings and the managers it was built on.
  std::unique_ptr<TGestionServeurAdministreClientControleurServeurOV> FEntite;
};

TEST_F(LoginControleurSousXvfb, TheTypedLoginLogsInAndLoadsTheUsersBase) {
  ASSERT_NO_FATAL_FAILURE(DemarrerControleur());
  CreerEntite();
  TDlgVerificationMDP* fiche = JusquAuDialogue();
  ASSERT_NE(fiche, nullptr);
  EXPECT_EQ(fiche->ActiveControl(), fiche->PUserName);
  // poDesigned makes the form keep the Left and Top set next instead of being centred, so the
  // picture is taken with the prompt at a known place, the corner of the screen.
  fiche->SetPosition(poDesigned);
  fiche->SetLeft(0);
  fiche->SetTop(0);
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*fiche), "dialogue-login"));

  // An empty login: said, and the focus stays in the login field.
  SimulerClic(*fiche->BtnOK, TPoint{10, 10});
  TraiterEvenements();
  // The whole list is compared, not just its last entry, so this also shows that nothing was said
  // between the opening of the prompt and the click.
  EXPECT_EQ(TextesMessages(), std::vector<String>{u"La saisie de votre idenfiant est obligatoire"});
  EXPECT_EQ(fiche->ActiveControl(), fiche->PUserName);

  SimulerCaracteres(u"Jean.Dupont");
  // Return in the login field moves on to the password field, and Return there validates the
  // prompt; the OK button is not clicked. The other tests log in with the same four calls.
  SimulerTouche(VK_RETURN);
  SimulerCaracteres(kMotDePasseCompte);
  SimulerTouche(VK_RETURN);
  TraiterEvenements();
  // Only window events have been handled since the last key; the machine is next stepped inside
  // Etat. The prompt can thus be seen in its waiting state, before the answer is dealt with.
  EXPECT_FALSE(fiche->BtnOK->Enabled()) << "the prompt waits for the controller's answer";
  EXPECT_EQ(fiche->EditMotDePasse->Text(), u"") << "no clear copy left in the field";
  ASSERT_TRUE(Etat(ECC_EnEdition)) << EtatCourant();
  // The peer's lines wait in its output until they are read, so this can come after the login has
  // finished. The prefix is the entire expected line, and the equality also rejects anything
  // written after it.
  EXPECT_EQ(LignePair("login SeLoguer"), "login SeLoguer");
  EXPECT_FALSE(fiche->Visible());
  TBaseXiUTI* base = FEntite->BaseUtilisateurs()->GetBaseXiUTI();
  ASSERT_NE(base, nullptr);
  // The manifest was written by the same generator run as the served stream, so equal numbers show
  // that the whole users table arrived and could be read.
  EXPECT_EQ(static_cast<int>(base->GetTable<TXiUtilisateur>()->GetNumeros().size()),
            FManifeste->at("utilisateurs").get<int>());
  for (const String& texte : TextesMessages()) EXPECT_EQ(texte.find(kMotDePasseCompte), String::npos);
}

TEST_F(LoginControleurSousXvfb, AWrongPasswordIsRefusedWithTheCausesAndAskedAgain) {
  ASSERT_NO_FATAL_FAILURE(DemarrerControleur());
  CreerEntite();
  TDlgVerificationMDP* fiche = JusquAuDialogue();
  ASSERT_NE(fiche, nullptr);
  // Called for its side effect: messages left from the connection are removed, so the single one
  // counted below can only come from the refused login.
  MessagesServeur();
  SimulerCaracteres(u"Jean.Dupont");
  SimulerTouche(VK_RETURN);
  SimulerCaracteres(u"Mauvais!42");
  SimulerTouche(VK_RETURN);
  // The wait ends on either outcome. If the password were wrongly accepted, the test would stop at
  // once and the next line would show the state, instead of running out the 20 seconds.
  ASSERT_TRUE(Tourner([&] {
    const auto etat = FEntite->Machine()->GetEtat();
    return etat == ECC_RechercheSuspendue || etat == ECC_EnEdition;
  })) << EtatCourant();
  EXPECT_EQ(FEntite->Machine()->GetEtat(), ECC_RechercheSuspendue);
  const std::vector<String> messages = MessagesServeur();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].starts_with(u"Échec lors de l'identification|Causes possibles")) << UTF8Encode(messages[0]);
}

// The end of the console's road: logged in, the controller's tab "UTILISATEURS" makes, through the
// registered maker, the users frame, whose list shows the downloaded users sorted on their logins.
TEST_F(LoginControleurSousXvfb, TheUsersTabShowsTheDownloadedUsersAfterTheLogin) {
  ASSERT_NO_FATAL_FAILURE(DemarrerControleur());
  CreerEntite();
  auto forme = std::make_unique<TForm>(nullptr);
  forme->SetBounds(0, 0, 1000, 560);
  auto* onglet = dynamic_cast<TAffichageAS*>(FEntite->CollectionAffichage()->GetItemFromID(kOngletUtilisateursReseau));
  ASSERT_NE(onglet, nullptr);
  ASSERT_TRUE(onglet->Instanciateur());
  {
    // Before the login: the message alone.
    TControl* frame = onglet->Instanciateur()->CreerFrame(forme.get());
    auto* fiche = dynamic_cast<TFicheOVUtilisateurs*>(frame);
    ASSERT_NE(fiche, nullptr);
    EXPECT_FALSE(fiche->PageControlUtilisateurs->Visible());
    EXPECT_EQ(fiche->LblMessage->Caption(), u"Vous devez être connecté au contrôleur pour accéder à ces informations.");
    Liberer(frame);
  }
  TDlgVerificationMDP* dialogue = JusquAuDialogue();
  ASSERT_NE(dialogue, nullptr);
  SimulerCaracteres(u"Jean.Dupont");
  SimulerTouche(VK_RETURN);
  SimulerCaracteres(kMotDePasseCompte);
  SimulerTouche(VK_RETURN);
  ASSERT_TRUE(Etat(ECC_EnEdition)) << EtatCourant();

  TControl* frame = onglet->Instanciateur()->CreerFrame(forme.get());
  frame->SetParent(forme.get());
  forme->Show();
  TraiterEvenements();
  auto* fiche = dynamic_cast<TFicheOVUtilisateurs*>(frame);
  ASSERT_NE(fiche, nullptr);
  ASSERT_TRUE(fiche->PageControlUtilisateurs->Visible());
  EXPECT_EQ(fiche->PageControlUtilisateurs->ActivePage(), fiche->TabSheets[PFU_Liste]);
  EXPECT_EQ(fiche->TabSheets[PFU_Liste]->Caption(), u"Liste des utilisateurs");
  EXPECT_TRUE(fiche->TabSheets[PFU_Profils]->TabVisible()) << "the profiles page's maker is registered";
  TListeSelec& liste = *fiche->FicheListe()->Liste();
  // The exact number is checked first, then a minimum of three, because the loop below reads rows
  // 0 to 2 and would otherwise ask for cells that are not there.
  const int lignes = liste.NombreLignes();
  EXPECT_EQ(lignes, FManifeste->at("utilisateurs").get<int>());
  ASSERT_GE(lignes, 3);
  std::string premiers;
  for (int32_t ligne = 0; ligne < 3; ++ligne) {
    const String login = liste.Contenu()->GetTexteCellule(liste, cColUtiLogin, ligne);
    // Rows are compared in pairs, 0 with 1 and then 1 with 2, on case-insensitive sort keys.
    // Less-or-equal is used since two logins may share the same key.
    if (ligne > 0)
      EXPECT_LE(CleTriSansCasse(liste.Contenu()->GetTexteCellule(liste, cColUtiLogin, ligne - 1)),
                CleTriSansCasse(login));
    premiers += UTF8Encode(login) + " ";
  }
  std::cout << "lignes " << lignes << " : " << premiers << std::endl;
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*forme), "ecran-utilisateurs-controleur"));
  // Closing the tab saves the display settings of the entity.
  Liberer(frame);
  EXPECT_NE(FDossier.Lire("console.xcfg").find("ParamsAffListeUtilisateurs"), std::string::npos);
  for (const String& texte : TextesMessages()) EXPECT_EQ(texte.find(kMotDePasseCompte), String::npos);
}

// The controller's tab "LISTEPLANNINGS", made through the registered maker once logged in: the
// plannings of the downloaded base under the connected user's title, grouped by workstation.
TEST_F(LoginControleurSousXvfb, ThePlanningsTabListsTheBasesPlanningsAfterTheLogin) {
  // The images are declared before the entity and the frame are made, so they can already be found
  // when the list is first drawn for the comparison.
  DeclarerRessourcesModule(HInstance(), RessourcesDiodesEssai());
  ASSERT_NO_FATAL_FAILURE(DemarrerControleur());
  CreerEntite();
  auto forme = std::make_unique<TForm>(nullptr);
  forme->SetBounds(0, 0, 960, 300);
  auto* onglet = dynamic_cast<TAffichageAS*>(FEntite->CollectionAffichage()->GetItemFromID(kOngletListePlannings));
  ASSERT_NE(onglet, nullptr);
  ASSERT_TRUE(onglet->Instanciateur());
  TDlgVerificationMDP* dialogue = JusquAuDialogue();
  ASSERT_NE(dialogue, nullptr);
  SimulerCaracteres(u"Jean.Dupont");
  SimulerTouche(VK_RETURN);
  SimulerCaracteres(kMotDePasseCompte);
  SimulerTouche(VK_RETURN);
  ASSERT_TRUE(Etat(ECC_EnEdition)) << EtatCourant();

  TControl* frame = onglet->Instanciateur()->CreerFrame(forme.get());
  frame->SetParent(forme.get());
  forme->Show();
  ASSERT_TRUE(AttendreFenetreActive(*forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  auto* plannings = dynamic_cast<TFrameASListeServeurDonneesModeLanceur*>(frame);
  ASSERT_NE(plannings, nullptr);
  EXPECT_TRUE(plannings->PanelTitreListe->Caption().starts_with(u"Plannings de "))
      << UTF8Encode(plannings->PanelTitreListe->Caption());
  // The base's plannings (neither was last launched on a workstation) under their group row.
  ASSERT_TRUE(plannings->Liste()->Visible());
  // The added one is the group row: with two servers in the manifest the list has three rows. A
  // planning launched on a workstation would bring another group and change this sum.
  EXPECT_EQ(plannings->Liste()->NombreLignes(), static_cast<int>(FManifeste->at("serveurs").size()) + 1);
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*forme), "onglet-plannings-controleur"));
  Liberer(frame);
}

// The profiles page of the same tab against the controller's users base: a name already taken never
// reaches the controller; a new one is created there and comes back as a modification command.
TEST_F(LoginControleurSousXvfb, TheProfilesPageRefusesATakenNameAndCreatesThroughTheController) {
  // Done before any window is created, so that every window of this test is drawn under the same
  // conditions as its reference picture.
  FDessin.Installer();
  DeclarerRessourcesModule(HInstance(), ImagesProfilsEssai());
  ASSERT_NO_FATAL_FAILURE(DemarrerControleur(true));
  CreerEntite();
  TDlgVerificationMDP* dialogue = JusquAuDialogue();
  ASSERT_NE(dialogue, nullptr);
  SimulerCaracteres(u"Jean.Dupont");
  SimulerTouche(VK_RETURN);
  SimulerCaracteres(kMotDePasseCompte);
  SimulerTouche(VK_RETURN);
  ASSERT_TRUE(Etat(ECC_EnEdition)) << EtatCourant();
  auto forme = std::make_unique<TForm>(nullptr);
  forme->SetBounds(0, 0, 1000, 600);
  auto* onglet = dynamic_cast<TAffichageAS*>(FEntite->CollectionAffichage()->GetItemFromID(kOngletUtilisateursReseau));
  ASSERT_NE(onglet, nullptr);
  auto* frame = dynamic_cast<TFicheOVUtilisateurs*>(onglet->Instanciateur()->CreerFrame(forme.get()));
  ASSERT_NE(frame, nullptr);
  frame->SetParent(forme.get());
  forme->Show();
  frame->PageControlUtilisateurs->SetActivePage(frame->TabSheets[PFU_Profils]);
  // Setting the active page from code does not raise the page control's change event, as a user's
  // click would, so the handler is called by hand. The profiles page is then looked for as the
  // sheet's only child control.
  frame->PageControlUtilisateursChange();
  TraiterEvenements();
  ASSERT_EQ(frame->TabSheets[PFU_Profils]->ControlCount(), 1);
  auto* page = dynamic_cast<TFicheProfilsUtilisateurs*>(frame->TabSheets[PFU_Profils]->Controls(0));
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->SuperAdministrateur());
  // This is the console's own copy of the users base. The services below send their changes to the
  // controller, and the copy follows when the resulting command comes back, which is why the
  // checks on it are waits and not immediate comparisons.
  TBaseXiUTI& base = *FEntite->BaseUtilisateurs()->GetBaseXiUTI();
  const uint32_t modification = base.GetTable<TXiGroupeUtilisateurs>()->NumeroGroupeDeNom(u"Modification");
  TListeSelec& liste = *page->ListeProfilsUtilisateurs;
  liste.SetLignesSelectionnees({page->ContenuProfils().LigneDeProfil(modification)});
  page->ListeProfilsUtilisateursSurSelection();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*forme), "ecran-profils"));

  // Typed in the creation row: a name the base holds, then a new one.
  const auto saisir = [&](StringView ATexte) {
    TKerbelListe& grille = liste.Grille();
    const TRect r = grille.CellRect(liste.GetColonneListe(0), grille.FixedRows() - 1, false);
    // Posted before the click because the click does not return until the in-place field closes:
    // the typing has to run from the field's inner loop. The text is copied into a String, since
    // the posted call must not depend on what the view points to.
    BoucleEssais().Poster([texte = String(ATexte)] { SaisirDansChampOuvert(texte); });
    SimulerClic(grille, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    TraiterEvenements();
  };
  saisir(u"Consultation bis");
  ASSERT_FALSE(TextesMessages().empty());
  EXPECT_EQ(TextesMessages().back(), u"Création impossible\r\n\r\nCe profil d'autorisation existe déjà");
  // An empty answer means that the full ten seconds passed without a matching line. The wait also
  // reads away other pending lines, so the checks that follow start on fresh output.
  EXPECT_EQ(LignePair("grp "), "") << "the taken name was never sent";
  // A new name goes to the controller's users base, whose modification command brings the profile
  // into the console's copy and its row into the list.
  saisir(u"Intendance");
  EXPECT_EQ(LignePair("grp "), "grp Creer 1|Intendance|10|32");
  EXPECT_TRUE(LignePair("base ").starts_with("base commandes "));
  // Both conditions are needed: NumeroGroupeDeNom gives 0 as long as the copy lacks the name, and
  // the list may still be without the row once the copy has it.
  ASSERT_TRUE(Tourner([&] {
    const uint32_t profil = base.GetTable<TXiGroupeUtilisateurs>()->NumeroGroupeDeNom(u"Intendance");
    return profil != 0 && page->ContenuProfils().LigneDeProfil(profil) >= 0;
  })) << "the controller's command never came back";
  // The users service works on the same copy, reached through the loaded base as the screens reach
  // it: a change comes back as a command, a taken name and first name is refused with the
  // controller's text.
  const uint32_t claire = base.GetTable<TXiUtilisateur>()->NumeroDIdent(1002);
  ServiceBaseUTI<IServiceUtilisateur>(&base)->ModifierPrenom(claire, u"Clara");
  EXPECT_EQ(LignePair("uti "), "uti ModifierPrenom " + std::to_string(claire) + " Clara");
  EXPECT_TRUE(LignePair("base ").starts_with("base commandes "));
  EXPECT_TRUE(Tourner([&] {
    TypeUtilisateur utilisateur;
    // The read result is tested first, so the first name is compared only when utilisateur has
    // really been filled.
    return base.GetTable<TXiUtilisateur>()->LireUtilisateur(claire, utilisateur) && utilisateur.Prenom == u"Clara";
  }));
  String refus;
  try {
    uint32_t numero = 0;
    // The login differs from the existing account's, so the surname and first name alone can cause
    // the refusal. If nothing were thrown, refus would stay empty and the comparison below would
    // fail.
    ServiceBaseUTI<IServiceUtilisateur>(&base)->Creer(u"M.", u"Dupont", u"Jean",
                                                      TypeLoginOffusque::Create(u"jean.dupont2"),
                                                      TypeFonctionsUtilisateur{FU_UtilisateurBase}, numero);
  } catch (const Exception& e) {
    refus = e.Message();
  }
  EXPECT_EQ(refus, u"Il existe déjà un utilisateur avec ce nom et ce prénom.");
  // The data servers' publication settings too: an empty published name is refused, a public port goes
  // out as a command.
  const uint32_t serveur = base.GetTable<TXiServeurDonnees>()->NumeroDIdent(1);
  // Emptied so that the previous refusal cannot be taken for this one if the call throws nothing.
  refus.clear();
  try {
    // The name is a single space: a blank name must be refused like an empty one.
    ServiceBaseUTI<IServiceServeurDonnees>(&base)->ModifierNomPublie(serveur, u" ");
  } catch (const Exception& e) {
    refus = e.Message();
  }
  EXPECT_EQ(refus, u"Le nom de publication doit être renseigné");
  ServiceBaseUTI<IServiceServeurDonnees>(&base)->ModifierPortTcpPublic(serveur, 8443);
  EXPECT_EQ(LignePair("sd ModifierPortTcpPublic"), "sd ModifierPortTcpPublic " + std::to_string(serveur) + " 8443");
  EXPECT_TRUE(LignePair("base ").starts_with("base commandes "));
  Liberer(frame);
}

// The assignments page of the same tab: the super-administrator chooses a planning of the
// controller's base and removes a user from it; the controller's command takes the row away.
TEST_F(LoginControleurSousXvfb, TheAssignmentsPageRemovesAUserThroughTheController) {
  ASSERT_NO_FATAL_FAILURE(DemarrerControleur(true));
  CreerEntite();
  TDlgVerificationMDP* dialogue = JusquAuDialogue();
  ASSERT_NE(dialogue, nullptr);
  SimulerCaracteres(u"Jean.Dupont");
  SimulerTouche(VK_RETURN);
  SimulerCaracteres(kMotDePasseCompte);
  SimulerTouche(VK_RETURN);
  ASSERT_TRUE(Etat(ECC_EnEdition)) << EtatCourant();
  auto forme = std::make_unique<TForm>(nullptr);
  forme->SetBounds(0, 0, 1000, 600);
  auto* onglet = dynamic_cast<TAffichageAS*>(FEntite->CollectionAffichage()->GetItemFromID(kOngletUtilisateursReseau));
  ASSERT_NE(onglet, nullptr);
  auto* frame = dynamic_cast<TFicheOVUtilisateurs*>(onglet->Instanciateur()->CreerFrame(forme.get()));
  ASSERT_NE(frame, nullptr);
  frame->SetParent(forme.get());
  forme->Show();
  ASSERT_TRUE(frame->TabSheets[PFU_Affectations]->TabVisible());
  EXPECT_EQ(frame->TabSheets[PFU_Affectations]->Caption(), u"Affectation dans les profils");
  frame->PageControlUtilisateurs->SetActivePage(frame->TabSheets[PFU_Affectations]);
  frame->PageControlUtilisateursChange();
  TraiterEvenements();
  ASSERT_EQ(frame->TabSheets[PFU_Affectations]->ControlCount(), 1);
  auto* page = dynamic_cast<TFicheListesAffectationUtilisateurs*>(frame->TabSheets[PFU_Affectations]->Controls(0));
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->ListePlannings->NombreLignes(), 2);
  TKerbelListe& plannings = page->ListePlannings->Grille();
  // GetCoordGrille converts list row 0 into its grid row, which also counts the fixed rows above
  // it. Passing 0 straight to CellRect would aim at a heading.
  const TRect premier = plannings.CellRect(0, page->ListePlannings->GetCoordGrille({0, 0}).Y, false);
  SimulerClic(plannings, TPoint{(premier.Left + premier.Right) / 2, (premier.Top + premier.Bottom) / 2});
  TraiterEvenements();
  ASSERT_TRUE(page->ListeAffectations->Visible());
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*forme), "ecran-affectations"));

  TBaseXiUTI& base = *FEntite->BaseUtilisateurs()->GetBaseXiUTI();
  // The planning is read from the page after the click, so the numbers below follow whichever
  // planning stands first in the list. The assignment's number must be taken now, since the
  // deletion removes its record from the copy.
  const uint32_t planning = page->ContenuAffectations()->Planning();
  const uint32_t claire = base.GetTable<TXiUtilisateur>()->NumeroDIdent(1002);
  const uint32_t profil = base.GetTable<TXiAffectationUtilisateur>()->GroupeDeUtilisateur(claire, planning);
  const uint32_t affectation = base.GetTable<TXiAffectationUtilisateur>()->NumeroAffectation(planning, claire);
  // Without this check the final wait could succeed for the wrong reason: a row that was never
  // there also gives a negative number.
  ASSERT_GE(page->ContenuAffectations()->LigneUtilisateur(profil, claire), 0);
  page->ListeAffectations->SetLignesSelectionnees({page->ContenuAffectations()->LigneUtilisateur(profil, claire)});
  // The answer is prepared before the key is sent, because the confirmation is asked while the
  // Delete key is being handled. The focus is set on the grid so that the key reaches it.
  FMessages->Repondre({mrYes});
  page->ListeAffectations->Grille().SetFocus();
  SimulerTouche(VK_DELETE);
  TraiterEvenements();
  EXPECT_EQ(LignePair("aff "), "aff SupprimerTableau " + std::to_string(affectation));
  EXPECT_TRUE(LignePair("base ").starts_with("base commandes "));
  EXPECT_TRUE(Tourner([&] {
    // The page is refreshed on every pass, since its rows must be rebuilt from the copy of the
    // base. The wait ends with the first refresh that follows the controller's command.
    page->Actualiser();
    return page->ContenuAffectations()->LigneUtilisateur(profil, claire) < 0;
  })) << "the controller's command never came back";
  Liberer(frame);
}

// The users list of the same tab: a user typed in its "new" row (login, name, first name) is
// created by the controller, and its row appears once the controller's command came back.
TEST_F(LoginControleurSousXvfb, AUserTypedInTheNewRowIsCreatedByTheController) {
  auto forme = std::make_unique<TForm>(nullptr);
  TFicheOVUtilisateurs* fiche = nullptr;
  ASSERT_NO_FATAL_FAILURE(ListeUtilisateursConnectee(*forme, fiche));
  ASSERT_TRUE(AttendreFenetreActive(*forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  TListeSelec& liste = *fiche->FicheListe()->Liste();
  const int lignes = liste.NombreLignes();
  {
    // The login typed in its field, over the "new" row, before Return.
    bool capture = false;
    const test::TSaisiesChamps saisies({u"Marie.Curie", u"Curie", u"Marie"}, [&] {
      TraiterEvenements();
      capture = ComparerAvecReference(*CaptureControle(*forme), "edition-utilisateur-controleur");
    });
    // The whole creation takes place inside this click: the three fields open one after the other
    // in their own loops and saisies fills them. It must therefore exist before the click and
    // outlive it; on return the counts are final.
    CliquerLigneNouveau(liste, cColUtiLogin);
    EXPECT_TRUE(saisies.Fini()) << "the creation stopped after " << saisies.Faites() << " fields";
    EXPECT_TRUE(capture);
  }
  const std::string creation = LignePair("uti Creer");
  // Only the part that was typed is looked for; the other values on the line are left open. The
  // order differs from the typing: surname and first name come before the login.
  EXPECT_NE(creation.find("|Curie|Marie|Marie.Curie|"), std::string::npos) << creation;
  EXPECT_TRUE(LignePair("base ").starts_with("base commandes "));
  EXPECT_TRUE(Tourner([&] {
    // Refreshed on each pass until exactly one more row is there. A user added twice would give
    // lignes + 2 and end in a timeout.
    liste.Actualiser(true);
    return liste.NombreLignes() == lignes + 1;
  })) << "the created user's row never came";
  // An identifier in a source reaches the controller's copy and comes back; cleared, it goes.
  TBaseXiUTI& base = *FEntite->BaseUtilisateurs()->GetBaseXiUTI();
  const uint32_t claire = base.GetTable<TXiUtilisateur>()->NumeroDIdent(1002);
  // Looks the identifier up the other way round, from its text to the user's number, with 0 when
  // nobody holds it. The two waits below use both results: claire after the change, 0 after the
  // clearing.
  const auto titulaire = [&] {
    return base.GetTable<TXiIdSourceIdentifiant>()->UtilisateurDIdentifiantEnClair(SI_Cas, u"claire.cas");
  };
  ServiceBaseUTI<IServiceUtilisateur>(&base)->ModifierIdentifiantCAS(claire, u"claire.cas");
  EXPECT_TRUE(LignePair("uti ModifierIdentifiantCAS").starts_with("uti ModifierIdentifiantCAS"));
  EXPECT_TRUE(Tourner([&] { return titulaire() == claire; })) << "the identifier never came back";
  // The clearing service takes a group of users, so the single number is passed as an array of
  // one.
  const uint32_t numeros[] = {claire};
  ServiceBaseUTI<IServiceUtilisateur>(&base)->EffacerIdentifiantCASTableau(numeros);
  EXPECT_TRUE(Tourner([&] { return titulaire() == 0; })) << "the cleared identifier stayed";
  Liberer(fiche);
}

// The same list refuses with a word, and sends the controller nothing: a login of one character in
// the "new" row, whose cells typed before stay; the supervisor's login.
TEST_F(LoginControleurSousXvfb, AShortLoginAndTheSupervisorsLoginAreRefusedAndNothingIsSent) {
  auto forme = std::make_unique<TForm>(nullptr);
  TFicheOVUtilisateurs* fiche = nullptr;
  ASSERT_NO_FATAL_FAILURE(ListeUtilisateursConnectee(*forme, fiche));
  ASSERT_TRUE(AttendreFenetreActive(*forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  TListeSelec& liste = *fiche->FicheListe()->Liste();
  const int lignes = liste.NombreLignes();
  // Row -1 addresses the "new" row in the list's content; the users themselves start at row 0.
  const auto nouveau = [&](int32_t AColonne) { return liste.Contenu()->GetTexteCellule(liste, AColonne, -1); };
  // Collects every message since the start of the test, with its title, and empties nothing. The
  // second comparison therefore lists the first refusal again before the new one.
  const auto messages = [&] {
    std::vector<String> textes;
    for (const auto& appel : FMessages->Appels()) textes.push_back(appel.Titre + u"|" + appel.Texte);
    return textes;
  };
  {
    // A login and a surname typed, the first name's field left with Escape.
    const test::TSaisiesChamps saisies({u"Marie.Curie", u"Curie"});
    CliquerLigneNouveau(liste, cColUtiLogin);
    EXPECT_TRUE(saisies.Fini()) << "the entry stopped after " << saisies.Faites() << " fields";
  }
  {
    const test::TSaisiesChamps saisies({u"M"});
    CliquerLigneNouveau(liste, cColUtiLogin);
    // One field was typed into and no more: the refusal ends the entry at once, before the
    // surname's field can be filled.
    EXPECT_EQ(saisies.Faites(), 1u);
    EXPECT_FALSE(saisies.Fini()) << "a field opened after the refused login";
  }
  EXPECT_EQ(messages(), std::vector<String>{u"Création impossible !|Le login doit avoir 2 caractères minimum"});
  // The refused one-letter login did not replace the one typed before, and the surname is kept
  // too, so the user can correct the row without starting again.
  EXPECT_EQ(nouveau(cColUtiLogin), u"Marie.Curie");
  EXPECT_EQ(nouveau(cColUtiNom), u"Curie");
  EXPECT_EQ(liste.NombreLignes(), lignes);

  // A double click on the supervisor's login.
  int32_t superviseur = -1;
  // The supervisor's row is searched by its login because its position depends on the sort order.
  // The loop stops at the first match; -1 means none and fails the assertion before any click.
  for (int32_t ligne = 0; ligne < liste.NombreLignes() && superviseur < 0; ++ligne)
    if (liste.Contenu()->GetTexteCellule(liste, cColUtiLogin, ligne) == u"SPR") superviseur = ligne;
  ASSERT_GE(superviseur, 0);
  TKerbelListe& grille = liste.Grille();
  const TListCoord cellule = liste.GetCoordGrille({cColUtiLogin, superviseur});
  const TRect r = grille.CellRect(cellule.X, cellule.Y, false);
  // Its two presses on the tests' clock, held still: a loaded machine's time between them is no
  // user's double click.
  AvancerTemps(0);
  SimulerSouris(grille, ActionSouris::DoubleClic, mbLeft, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  TraiterEvenements();
  // Ends the stopped clock begun by AvancerTemps. No assertion stands between the two calls, so a
  // failure cannot return early and leave the clock frozen for the next test.
  RetablirTempsReel();
  EXPECT_EQ(TSingletonGestionSaisies::ControleDynamiqueSaisie(), nullptr) << "a field opened on the supervisor's row";
  // An entry starting with the bar has an empty title. Comparing the complete list also shows that
  // the double click gave one message only.
  EXPECT_EQ(messages(), (std::vector<String>{u"Création impossible !|Le login doit avoir 2 caractères minimum",
                                             u"|Impossible de modifier l'identifiant de connexion \"Superviseur\" !"}));
  // The console's calls wait for their answers, which the controller writes after its line.
  EXPECT_EQ(LignePair("uti ", 1000), "");
  Liberer(fiche);
}

TEST(LoginControleur, UnderARealXServer) {
  SessionXvfb session;
  // Runs the fixture's tests in a separate process under the session's X server, selected by the
  // fixture's name, with three minutes for all of them. A TEST_F added to the fixture is picked up
  // by the pattern without a change here.
  const SessionXvfb::Resultat r = session.ExecuterEssai("LoginControleurSousXvfb.*", 180000);
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // The exit code alone is not enough, as a filter that matches nothing can also end with success.
  // The number must equal the count of TEST_F cases above, so adding or removing one means
  // changing it here.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 8 tests"), std::string::npos) << r.Sortie;
  // Searches everything the inner run printed, failure texts included. This goes further than the
  // checks inside the tests, which look only at the messages shown to the user.
  EXPECT_EQ(r.Sortie.find("Secret!42"), std::string::npos) << "the password reached the output";
}

}  // namespace
}  // namespace orv
