// The remote files of a data server against the fake data server run as its own process: the
// file-system service's calls and their waits, the chooser's acceptance of a path, the explorer
// (roots, filters, sort, navigation to a share, its folder-name check), the choosers the entity now
// gives for a remote server, and the hosting files generation.
#include <gtest/gtest.h>
#include <utime.h>

#include <filesystem>
#include <fstream>

#include "administration/DeclarerClassesAdministration.h"
#include "administration/entites/tests/EssaiServeurAdministre.h"
#include "administration/serveurs/GestionServeurAdministreSignale.h"
#include "administration/serveurs/tests/ServeurAnonymeEssai.h"
#include "comm/DeclarerClassesComm.h"
#include "comm/channels/AdresseSocket.h"
#include "comm/interlocutor/DescriptionApplication.h"
#include "comm/interlocutor/UtilitaireInterlocuteursDistants.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "database/tests/essai/ServicesServeurDonneesEssai.h"
#include "foundation/DeclarerClasses.h"
#include "lists/arbre/KBTreeviewListe.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/win/GestionnaireServices.h"
#include "screens/DeclarerClassesEcrans.h"
#include "screens/serveurs/ChoixFichiersADistance.h"
#include "screens/serveurs/FicheChoixRepertoireOuFichierADistance.h"
#include "screens/serveurs/FicheGenerationFichiersHebergement.h"
#include "screens/serveurs/FrameExplorateurADistance.h"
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
#include "ui/dialogs/FicheTexteSkin.h"
#include "ui/inputs/KBComCtrls.h"
#include "users/DeclarerClassesUtilisateurs.h"

namespace orv {
namespace {

using TServeurFichiersEssai = test::TServeurAnonymeEssai;

// The generation over the peer's hosting service, as the data server's entity makes it.
class TTraitementHebergementEssai : public TObjetInterfacable, public ITraitementGenerationFichiersHebergement {
  ORV_CLASSE(TTraitementHebergementEssai, TObjetInterfacable, ITraitementGenerationFichiersHebergement)
public:
  // The entity is kept by reference, so it must outlive this object. The base path is what the
  // form derives its proposed folder from.
  TTraitementHebergementEssai(TGestionServeurAdministre& AEntite, String ACheminBase)
      : TObjetInterfacable(true), FEntite(AEntite), FCheminBase(std::move(ACheminBase)) {}
  String GetCheminBase() override { return FCheminBase; }
  TypeStatutRetourGeneration Generer(StringView AChemin, StringView ANumero, bool AEcraser, const Ref<IProgression>&,
                                     TArrayDetailFichierGenereH& ADetails) override {
    // The form may call this twice, first without replacing and then with it, so the details of
    // the earlier call are cleared before each one.
    ADetails = {};
    return FEntite.GetService<IServiceASGestionHebergement>()->GenererFichiers(String(AChemin), String(ANumero),
                                                                               AEcraser, ADetails);
  }

private:
  TGestionServeurAdministre& FEntite;
  String FCheminBase;
};

// The server's folder chooser answering a given folder without its window.
class TChoixRepertoireDistantEssai : public TGUIChoixRepertoireADistance {
public:
  using TGUIChoixRepertoireADistance::TGUIChoixRepertoireADistance;
  // The argument carries the proposed folder in and the chosen one out, so the proposal is
  // recorded before it is overwritten. An empty FReponse stands for a cancelled choice. The
  // methods not overridden here keep the behaviour of the remote chooser and reach the fake
  // server.
  bool ChoisirRepertoire(String& ARepertoire, bool, StringView, StringView) override {
    FPropose = ARepertoire;
    ARepertoire = FReponse;
    return !FReponse.empty();
  }
  void OuvrirDansExplorateur(StringView AChemin) override { FOuverts.push_back(String(AChemin)); }
  String FReponse;
  String FPropose;
  std::vector<String> FOuverts;
};

// Most tests call Demarrer first and then work on FAppels or on a window from Choix. They check
// the effect in two places: the lines the peer prints for the calls it received, and the files
// under FRacine, which the server presents as its root "/".
class FichiersADistance : public test::EcransEssai {
protected:
  FichiersADistance() {
    // The classes are registered before any of them is needed, since Demarrer looks up its
    // services by type.
    DeclarerClassesFondation();
    DeclarerClassesSysteme();
    DeclarerClassesComm();
    DeclarerClassesApplication();
    DeclarerClassesBaseDonnees();
    DeclarerClassesUtilisateurs();
    DeclarerClassesAdministration();
    test::DeclarerServicesServeurDonneesEssai();
    TServicesApplication::SetBouclePrincipaleEnCours(true);
    std::filesystem::create_directories(FRacine.Chemin() / "Bases" / "Anciennes");
    std::filesystem::create_directories(FRacine.Chemin() / "Vide");
    std::ofstream(FRacine.Chemin() / "Bases" / "plan.orv") << "planning";
    // 10 KB against 9 KB is chosen for the sort by size: as texts "10,0Ko" comes before "9,00Ko",
    // while as numbers the order would be the reverse.
    std::ofstream(FRacine.Chemin() / "Bases" / "Lycee.orv") << std::string(10 * 1024, 'l');
    std::ofstream(FRacine.Chemin() / "Bases" / "notes.txt") << std::string(9 * 1024, 'n');
    // Opening the stream is enough to create the file, which stays empty for the reading test.
    std::ofstream(FRacine.Chemin() / "Bases" / "vide.orv");
    // One date for every entry, so that the list's dates do not depend on the day of the run.
    const utimbuf date{1772440200, 1772440200};  // 2 March 2026, 08:30 UTC
    // Done after all the files are written, because adding an entry to a folder changes that
    // folder's own date.
    for (const auto& entree : std::filesystem::recursive_directory_iterator(FRacine.Chemin()))
      ::utime(entree.path().c_str(), &date);
  }
  ~FichiersADistance() override {
    // The calls hold the entity's service, so they go before the entity; the peer is stopped after
    // the entity so that the connection is closed from this side first. The null checks matter for
    // tests that never call Demarrer.
    FAppels.reset();
    if (FServeur) LibererEntite(FServeur);
    // The condition never holds, so the loop runs for the whole delay and handles what the release
    // of the entity left to do.
    test::TournerBoucleJusqua(
        BoucleEssais(), [] { return false; }, 20);
    if (FPair) FPair->Arreter();
    FGestion->Terminer();
    TServicesApplication::SetBouclePrincipaleEnCours(false);
  }

  // The fake server over FRacine on a free port, an entity connected to it with its session, and
  // the calls of its file-system service.
  void Demarrer() {
    int port = 0;
    // An ASSERT leaves only the function it stands in. That is why this call is wrapped, and why
    // the tests wrap Demarrer itself: otherwise they would go on with null pointers after a failed
    // start.
    ASSERT_NO_FATAL_FAILURE(test::DemarrerFauxServeurDonnees(
        FPair, port, FBase.Chemin(),
        {"--systeme-fichiers", FRacine.Chemin().string(), "--generation-hebergement", "1"}));
    const Ref<IInformationApplication> console = Creer<TInformationApplication>(
        true, u"ORVALIS", PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 1, 0, 5}, 1, FRANCE, 0);
    // The connector goes to the port the peer was given on this machine, with the same identity as
    // the session opened further down.
    FServeur = CreerPossede<TServeurFichiersEssai>(
        Ref<IFabriqueConnecteursServicesCommunication>(
            Creer<TFabriqueConnecteursClientsSockets>(
                AdresseSocketDeTexte(kFamilleIPv4, u"127.0.0.1:" + IntToStr(static_cast<int64_t>(port))))
                .get()),
        0, u"{5D1E2A40-7B3C-4E61-9F08-2C4B6A8D0E13}", FVerrou, FGestion, console, nullptr, false, u"IconeServeur",
        u"IconeServeur64", GAI_ServeurDonnees, FAttente, DescriptionApplicationConsole(*console), test::HorlogeEssai,
        &FServices);
    // The connection is made by the event loop, so the loop has to run until the entity has its
    // correspondent.
    ASSERT_TRUE(test::TournerBoucleJusqua(
        BoucleEssais(), [&] { return FServeur->InterlocuteurServeur() != nullptr; }, 20000));
    ChiffrerCanal(FServeur->InterlocuteurServeur(), TBytes{'c', 'l', 'e', ' ', 'd', 'u', ' ', 'p', 'o', 's', 't', 'e'});
    // Waiting for the peer's line makes sure it has taken the key before the first call travels on
    // the channel.
    ASSERT_EQ(LignePair("cle"), "cle");
    Ref<test::IServiceEditionServeurEssai> edition;
    ASSERT_TRUE(FServeur->TryGetServiceType(edition));
    // The session is opened on the server first, and its identifier is then used for the session
    // created on the client side. Both ends must hold the same one.
    const Guid session = edition->OuvrirSession();
    ASSERT_TRUE(FServeur->GestionSessions()->CreerSessionClientExecutable(
        PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 1}, u"poste", true, Guid(), true, session,
        Guid::Litteral("{2B0C0D0E-1111-2222-3333-444455556666}"), Guid(), nullptr, 0, TypeStatutConnexion{}, 0,
        kIdentAdminServeurAnonyme, 0, 0, true, 0));
    // Made last, because the service is obtained through the connection and the session set up
    // above.
    FAppels = std::make_unique<TAppelsSystemeFichiersADistance>(
        FServeur->GetService<IServiceSystemeFichiersADistance>(), String(), FAttente);
  }

  // The peer's next line that starts with APrefixe (bounded); empty when none came.
  std::string LignePair(const std::string& APrefixe) {
    // Lines with another prefix are read and dropped, so a later search cannot find them: the
    // expected lines have to be asked for in the order the peer writes them. Both the number of
    // lines and each wait are bounded.
    for (int i = 0; i < 200; ++i) {
      const std::string ligne = FPair->LireLigne(5000);
      if (ligne.empty()) return {};
      if (ligne.rfind(APrefixe, 0) == 0) return ligne;
    }
    return {};
  }
  // The peer's lines that start with APrefixe among those already written.
  std::vector<std::string> LignesPair(const std::string& APrefixe) {
    std::vector<std::string> lignes;
    // Reads until the peer has been silent for 300 ms and drops what does not match. Tests also
    // call this just before an action, ignoring the result, so that the lines read afterwards
    // belong to that action.
    for (std::string ligne = FPair->LireLigne(300); !ligne.empty(); ligne = FPair->LireLigne(300))
      if (ligne.rfind(APrefixe, 0) == 0) lignes.push_back(ligne);
    return lignes;
  }
  // The explorer in the chooser form, initialised on AChemin.
  std::unique_ptr<TFicheChoixRepertoireOuFichierADistance> Choix(StringView AChemin,
                                                                 const TypeDefinitionsFiltre& AFiltres,
                                                                 bool ASauvegarde = false) {
    auto fiche = std::make_unique<TFicheChoixRepertoireOuFichierADistance>(nullptr);
    // The mount table is named before Initialiser, which builds the roots of the tree from it. In
    // most tests the file does not exist and no root for the workstation's shares appears.
    fiche->DefinirTableMontages(UTF8ToString(FMontages.string()));
    fiche->Initialiser(*FAppels, FSansControle, AChemin, u"orv", AFiltres, ASauvegarde, false);
    fiche->Show();
    TraiterEvenements();
    return fiche;
  }
  String Serveur(const char* AChemin) const { return UTF8ToString(AChemin); }

  test::DossierTemporaire FBase;
  test::DossierTemporaire FRacine;
  test::DossierTemporaire FPoste;
  // Built from FPoste, so it must stay declared after it.
  std::filesystem::path FMontages = FPoste.Chemin() / "mounts";
  Ref<IAttente> FAttente{Creer<TAttenteApplicationVcl>(true, BoucleEssais()).get()};
  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  Ref<test::TVerrouServeurEssai> FVerrou = Creer<test::TVerrouServeurEssai>();
  TGestionnaireServicesFactice FServices;
  // Left empty in all the tests that pass it on.
  TypeEnsemble<String> FSansControle;
  std::unique_ptr<test::ProcessusExterne> FPair;
  std::unique_ptr<TServeurFichiersEssai> FServeur;
  std::unique_ptr<TAppelsSystemeFichiersADistance> FAppels;
};

TEST_F(FichiersADistance, TheServiceAnswersOverTheWireAndItsFailuresRaise) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  const TypeInfosServeur infos = FAppels->InfosServeur();
  EXPECT_EQ(infos.NomMachineServeur, u"SERVEUR-ESSAI");
  ASSERT_EQ(infos.DisquesLocaux.size(), 1u);
  EXPECT_EQ(infos.DisquesLocaux[0].Chemin, u"/");
  // The files of the folder are left out, and the path comes back as the server names it, not as
  // it is on this disk.
  EXPECT_EQ(FAppels->RepertoiresFils(u"/Bases", false), (std::vector<String>{u"/Bases/Anciennes"}));

  struct Cas {
    const char16_t* Chemin;
    bool Fichier;
    bool Attendu;
  };
  // The kind asked for has to match: plan.orv exists but is refused as a folder. A share that the
  // server does not know gives false and not an exception.
  for (const Cas& cas :
       {Cas{u"/Bases/plan.orv", true, true}, Cas{u"/Bases", false, true}, Cas{u"/Bases/plan.orv", false, false},
        Cas{u"/Bases/absent.orv", true, false}, Cas{u"\\\\srv\\partage", false, false}}) {
    SCOPED_TRACE(UTF8Encode(cas.Chemin));
    EXPECT_EQ(FAppels->TestAccesChemin(cas.Chemin, cas.Fichier, false), cas.Attendu);
  }

  // A whole file there and back; an empty one reads as nothing.
  const Ref<IGUIChoixFichier> choix(
      Creer<TGUIChoixFichierADistance>(FServeur->GetService<IServiceSystemeFichiersADistance>(), FAttente).get());
  TBytes contenu;
  EXPECT_TRUE(choix->LireFichier(u"/Bases/plan.orv", contenu));
  EXPECT_EQ(std::string(contenu.begin(), contenu.end()), "planning");
  // False covers the empty file as well, so a caller cannot tell it from one that gave no content.
  EXPECT_FALSE(choix->LireFichier(u"/Bases/vide.orv", contenu));
  EXPECT_TRUE(choix->EcrireFichier(u"/Bases/copie.orv", TBytes{'a', 'b'}));
  // Read directly from the disk, so the check does not depend on the service that wrote the file.
  std::ifstream copie(FRacine.Chemin() / "Bases" / "copie.orv");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copie), {}), "ab");
  EXPECT_TRUE(choix->VerifierFichier(u"/Bases/nouveau.orv", true));

  // A name that would leave the server's root is refused there, with the server's text.
  try {
    // From /Bases, the first ".." leads to the root and the second one above it. The failure
    // travels back as an exception with the server's text.
    FAppels->ContenuFichier(u"/Bases/../../secret");
    ADD_FAILURE() << "lu hors de la racine";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Chemin refusé : /Bases/../../secret");
  }
  EXPECT_THROW(choix->EcrireFichier(u"/../evasion", TBytes{'x'}), Exception);
  // The name is looked for beside the root folder, where an unchecked "/../evasion" would have put
  // it.
  EXPECT_FALSE(std::filesystem::exists(FRacine.Chemin().parent_path() / "evasion"));
}

// A server that never reports: the wait ends after 45 s of the clock with its text.
TEST_F(FichiersADistance, AServerThatNeverAnswersTimesOut) {
  test::gMaintenantEssai = 1'000'000;
  // The wait measures its delay with the tick count, so replacing the source lets 45 seconds pass
  // without waiting for them.
  DefinirSourceTickCount([] { return test::gMaintenantEssai; });
  const Ref<test::TAttenteServeurEssai> attente = Creer<test::TAttenteServeurEssai>();
  // The service takes the call and never reports its end, so the timeout is the one way out of the
  // wait.
  TAppelsSystemeFichiersADistance appels(
      Ref<IServiceSystemeFichiersADistance>(Creer<test::TServiceFichiersInerteEssai>().get()), String(),
      Ref<IAttente>(attente.get()));
  try {
    appels.TestAccesChemin(u"/Bases", false, false);
    ADD_FAILURE() << "pas de délai";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Délai d'attente dépassé");
  }
  // The source is global to the program. It is put back before the checks so that the following
  // tests do not run on this clock.
  DefinirSourceTickCount(nullptr);
  // The upper bound leaves 200 ms, as the wait notices the end of the delay at one of its own
  // steps and not at the exact millisecond.
  EXPECT_GE(attente->FDuree, 45000u);
  EXPECT_LE(attente->FDuree, 45200u);
}

TEST_F(FichiersADistance, TheChosenPathIsCheckedOnTheServerBeforeTheChooserCloses) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  struct Cas {
    const char* Nom;
    const char16_t* Chemin;
    uint8_t Options;
    TModalResult Reponse;
    bool Accepte;
    const char16_t* Message;  // the last one shown, empty for none
  };
  // A save is a file choice with one more bit. With neither bit, the path is taken as a folder
  // and, as the first case shows, accepted without a message even if it does not exist.
  const uint8_t ouvrir = cOptionChoixFichiers, enregistrer = cOptionChoixFichiers | cOptionChoixSauvegarde;
  // The file cases give no extension, and "orv" is added before the check: /Bases/plan is looked
  // for as /Bases/plan.orv, which is also the name in the messages. An existing file is what
  // opening needs and what saving asks about.
  for (const Cas& cas : {
           Cas{"dossier", u"/absent", 0, mrYes, true, u""},
           Cas{"ouvrir existant", u"/Bases/plan", ouvrir, mrYes, true, u""},
           Cas{"ouvrir absent", u"/Bases/absent", ouvrir, mrYes, false,
               u"/Bases/absent.orv\r\nFichier inaccessible par le serveur\r\nVérifiez le nom du fichier et réessayez"},
           Cas{"remplacer oui", u"/Bases/plan", enregistrer, mrYes, true,
               u"/Bases/plan.orv\r\nVoulez-vous remplacer ce fichier ?"},
           Cas{"remplacer non", u"/Bases/plan", enregistrer, mrNo, false,
               u"/Bases/plan.orv\r\nVoulez-vous remplacer ce fichier ?"},
           Cas{"nouveau", u"/Bases/nouveau", enregistrer, mrYes, true, u""},
           Cas{"deux-points", u"/Bases/pl:an", enregistrer, mrYes, false,
               u"Un nom de fichier ne peut pas contenir les caractères suivants : \\/:*?\"<>|"},
           Cas{"dossier absent", u"/Absent/plan", enregistrer, mrYes, false,
               u"/Absent/\r\nRépertoire inaccessible par le serveur\r\nVous devez sélectionner un répertoire "
               u"existant"},
           Cas{"sans nom", u"/Bases/", enregistrer, mrYes, false, u"Vous devez fournir un nom de fichier"},
           Cas{"hors racine", u"/../plan", enregistrer, mrYes, false, u"Chemin refusé : /../plan.orv"},
       }) {
    SCOPED_TRACE(cas.Nom);
    // Only the replace question takes the answer.
    if (StringView(cas.Message).ends_with(u"Voulez-vous remplacer ce fichier ?")) FMessages->Repondre({cas.Reponse});
    const size_t avant = TextesMessages().size();
    EXPECT_EQ(AccepterCheminChoisiADistance(*FAppels, cas.Chemin, u"orv", cas.Options, FSansControle, u"Choix"),
              cas.Accepte);
    const std::vector<String> textes = TextesMessages();
    // With no new message the last text belongs to an earlier case, so the empty string is
    // compared in its place.
    EXPECT_EQ(textes.size() > avant ? textes.back() : String(), String(cas.Message));
    EXPECT_LE(textes.size(), avant + 1);
  }
}

TEST_F(FichiersADistance, TheExplorerListsFiltersAndSortsTheServersFiles) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  // The final true adds the entry for all the filters at index 0, so .txt is at 1 and .orv at 2.
  const TypeDefinitionsFiltre filtres = TypeDefinitionsFiltre::Create(
      {TypeDefinitionFiltre::Create(u"Textes", u".txt"), TypeDefinitionFiltre::Create(u"Bases", u".orv")}, true);
  const auto fiche = Choix(u"/Bases/plan.orv", filtres);
  TFrameExplorateurADistance& frame = fiche->Frame();
  // "Tous" first, then the filters: the start file's extension picks the third entry.
  EXPECT_EQ(frame.CBFiltres->ItemIndex(), 2);
  EXPECT_EQ(frame.CBFiltres->Items().Strings(0), u"Tous les fichiers (*.txt;*.orv)");
  EXPECT_EQ(frame.CheminCourant(), u"/Bases/");
  // Opening on a file path shows its folder and selects the file in it, which gives the chooser
  // its answer without a click.
  ASSERT_NE(frame.FListView->Selected(), nullptr);
  EXPECT_EQ(frame.FListView->Selected()->Caption(), u"plan.orv");
  EXPECT_EQ(fiche->Chemin(), u"/Bases/plan.orv");
  // No network mount here: two roots.
  EXPECT_EQ(frame.NoeudPartagesDuPoste(), 0u);
  EXPECT_NE(frame.NoeudAutresPartages(), 0u);

  // "Tous" sends every filter as a mask.
  LignesPair("fichiers");
  frame.CBFiltres->SetItemIndex(0);
  // Setting the index from code does not raise the event as a user's choice would, so the handler
  // is called by hand.
  frame.CBFiltres->OnChange(*frame.CBFiltres);
  EXPECT_EQ(LignePair("fichiers GetRepertoiresEtFichiers"), "fichiers GetRepertoiresEtFichiers /Bases [*.txt;*.orv] 0");
  // Reads the list anew at each call, in the order displayed, so it serves before and after each
  // sort.
  const auto noms = [&] {
    std::vector<String> resultat;
    for (int i = 0; i < frame.FListView->Items().Count(); ++i)
      resultat.push_back(frame.FListView->Items().Item(i).Caption());
    return resultat;
  };
  // Both filters now apply, so notes.txt has joined the list. The folder comes first whatever the
  // mask.
  EXPECT_EQ(noms(), (std::vector<String>{u"Anciennes", u"Lycee.orv", u"notes.txt", u"plan.orv", u"vide.orv"}));

  // Wide enough for the four columns.
  fiche->SetWidth(1200);
  TraiterEvenements();
  // A click on "Taille" sorts the texts: "9,00Ko" after "10,0Ko"; a second click reverses, folders last.
  TListView& liste = *frame.FListView;
  // The three columns before this one take 300, 200 and 200, so the fourth begins at 700 and x =
  // 750 falls 50 inside its header.
  const int xTaille = 300 + 200 + 200 + 50;
  AvancerTemps(1000);  // both clicks on the injected clock, a second apart
  SimulerClic(liste, TPoint{xTaille, 8});
  TraiterEvenements();
  EXPECT_EQ(frame.ColonneTri(), 3);
  EXPECT_TRUE(frame.TriAscendant());
  std::vector<String> fichiers = noms();
  // The lambda looks in fichiers by reference, so after each new assignment it gives the places in
  // the new order. A missing name would count as coming after all the others.
  const auto position = [&](StringView ANom) {
    return std::find(fichiers.begin(), fichiers.end(), ANom) - fichiers.begin();
  };
  EXPECT_LT(position(u"Lycee.orv"), position(u"notes.txt"));
  EXPECT_EQ(fichiers.front(), u"Anciennes");
  AvancerTemps(1000);
  SimulerClic(liste, TPoint{xTaille + 30, 8});  // away from the first: never a double click
  TraiterEvenements();
  EXPECT_FALSE(frame.TriAscendant());
  fichiers = noms();
  // The reversal applies to the whole order, folders included: the folder that led the ascending
  // list now ends it.
  EXPECT_EQ(fichiers.back(), u"Anciennes");
  EXPECT_GT(position(u"Lycee.orv"), position(u"notes.txt"));
}

TEST_F(FichiersADistance, AMountedShareAddsTheWorkstationsRoot) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  // Written before the window is opened, since the roots are built at that moment. The proc line
  // is a local mount and gives no node; the two network forms, //server/share and server:/path,
  // are both expected as a name with backslashes followed by the local mount point.
  std::ofstream(FMontages) << "proc /proc proc rw 0 0\n"
                              "//nas/partage /mnt/partage cifs rw,relatime 0 0\n"
                              "nas2:/export/plannings /mnt/plannings nfs4 rw 0 0\n";
  const auto fiche = Choix(u"/Bases", TypeDefinitionsFiltre{});
  TFrameExplorateurADistance& frame = fiche->Frame();
  ASSERT_NE(frame.NoeudPartagesDuPoste(), 0u);
  std::vector<String> montages;
  for (const uint32_t noeud : frame.FTVExplorateur->GetFils(frame.NoeudPartagesDuPoste()))
    montages.push_back(frame.FTVExplorateur->GetNoeud(noeud).Caption);
  EXPECT_EQ(montages,
            (std::vector<String>{u"\\\\nas\\partage (/mnt/partage)", u"\\\\nas2\\export\\plannings (/mnt/plannings)"}));
}

TEST_F(FichiersADistance, AnUnknownShareIsDeclaredOnceThenTheNavigationStops) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  const auto fiche = Choix(u"/Bases", TypeDefinitionsFiltre{});
  LignesPair("fichiers");
  // The share is made of the first two parts, so \\srv\partage is what gets declared and Bases is
  // the folder that would be opened inside it.
  fiche->Frame().AllerAuChemin(u"\\\\srv\\partage\\Bases");
  const std::vector<std::string> lignes = LignesPair("fichiers EditerPartage");
  // Exactly one line: after declaring the share, the navigation does not try to declare it a
  // second time when it still cannot be entered.
  EXPECT_EQ(lignes, (std::vector<std::string>{"fichiers EditerPartage \\\\srv\\partage 1"}));
  // The share is now under "Autres partages".
  const std::vector<uint32_t> partages = fiche->Frame().FTVExplorateur->GetFils(fiche->Frame().NoeudAutresPartages());
  ASSERT_EQ(partages.size(), 1u);
  EXPECT_EQ(fiche->Frame().FTVExplorateur->GetNoeud(partages[0]).Caption, u"\\\\srv\\partage");
}

TEST_F(FichiersADistance, AFolderNameCannotHoldTheNineCharacters) {
  // Each character is tried at the end of a name that is otherwise accepted, so the character
  // alone causes the refusal.
  for (const char16_t c : StringView(u"\\/:*?\"<>|")) {
    const size_t avant = TextesMessages().size();
    EXPECT_FALSE(ValiderNomDossier(String(u"Bases") + c));
    ASSERT_EQ(TextesMessages().size(), avant + 1);
    EXPECT_EQ(TextesMessages().back(), u"Un nom de dossier ne peut pas contenir les caractères suivants : \\/:*?\"<>|");
  }
  const size_t avant = TextesMessages().size();
  EXPECT_TRUE(ValiderNomDossier(u"Bases 2026"));
  EXPECT_TRUE(ValiderNomPartage(u"\\\\serveur\\partage"));
  EXPECT_FALSE(ValiderNomPartage(u"\\\\serveur"));
  EXPECT_FALSE(ValiderNomPartage(u"C:\\Bases"));
  // Two of the four calls were refused with one message each, and the two accepted names added
  // none.
  EXPECT_EQ(TextesMessages().size(), avant + 2);
  EXPECT_EQ(TextesMessages().back(), u"Nom de partage invalide");
}

TEST_F(FichiersADistance, TheEntityGivesTheRemoteChoosersOnceTheScreensAreRegistered) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  // The entity does not know the windows itself: this registration gives it the remote choosers,
  // so the object must exist before the first request and stay in scope during the test.
  TEnregistrementFenetresEcrans fenetres;
  const Ref<IGUIChoixFichier> fichier = FServeur->ChoisirFichier(false, {});
  ASSERT_TRUE(fichier);
  // The type is checked because a chooser for local files would answer to the same interface and
  // look for the paths on this machine.
  EXPECT_NE(dynamic_cast<TGUIChoixFichierADistance*>(fichier.get()), nullptr);
  EXPECT_TRUE(fichier->VerifierFichier(u"/Bases/plan.orv", false));
  const Ref<IGUIChoixRepertoire> repertoire = FServeur->ChoisirRepertoire(false, {});
  ASSERT_TRUE(repertoire);
  EXPECT_TRUE(repertoire->VerifierRepertoire(u"/Bases", true));
  // The folder chooser must also offer this interface for code that works on the server's files
  // through it.
  EXPECT_TRUE(Supports<IGUISystemeFichiersADistance>(repertoire));
}

TEST_F(FichiersADistance, TheChooserShowsTheServersTree) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  const auto fiche = Choix(u"/Bases/plan.orv",
                           TypeDefinitionsFiltre::Create({TypeDefinitionFiltre::Create(u"Bases", u".orv")}, false));
  fiche->SetCaption(u"Veuillez sélectionner un fichier");
  TraiterEvenements();
  // The picture can be compared because the fixture fixes the dates of the entries, and the
  // caption is set just above.
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*fiche), "explorateur-distant"));
}

// The chooser on a real X server against the fake data server: the screen shows it as the
// reference, and clicks of the mouse on the list's header sort it by size and back.
class FichiersADistanceSousXvfb : public FichiersADistance {};

// Not meant for the ordinary run: UnderARealXServer starts it by its name under its own X server.
// Here events pass through that server, so each effect is awaited instead of being read straight
// after the click.
TEST_F(FichiersADistanceSousXvfb, TheChooserOnTheScreenAndItsListSortedByClicks) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  const auto fiche = Choix(
      u"/Bases/plan.orv",
      TypeDefinitionsFiltre::Create(
          {TypeDefinitionFiltre::Create(u"Textes", u".txt"), TypeDefinitionFiltre::Create(u"Bases", u".orv")}, true));
  fiche->SetCaption(u"Veuillez sélectionner un fichier");
  // Two more filters offered, the start file's chosen: the window looks the same. The test's
  // monitors are wider than the server's screen: the window goes where it is whole.
  fiche->SetLeft(0);
  fiche->SetTop(0);
  // The capture and the clicks need a window that is exposed and active, which the X server grants
  // some time after Show.
  ASSERT_TRUE(AttendreFenetreActive(*fiche)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  // The same reference as the run without an X server, so a change in the drawing must suit both
  // tests.
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*fiche), "explorateur-distant"));

  TFrameExplorateurADistance& frame = fiche->Frame();
  TListView& liste = *frame.FListView;
  frame.CBFiltres->SetItemIndex(0);
  frame.CBFiltres->OnChange(*frame.CBFiltres);
  fiche->SetWidth(1200);  // wide enough for the four columns
  const auto noms = [&] {
    std::vector<String> resultat;
    for (int i = 0; i < liste.Items().Count(); ++i) resultat.push_back(liste.Items().Item(i).Caption());
    return resultat;
  };
  const auto position = [](const std::vector<String>& ANoms, StringView ANom) {
    return std::find(ANoms.begin(), ANoms.end(), ANom) - ANoms.begin();
  };
  // Five entries show that the new filter has been applied and the list filled before it is
  // clicked.
  ASSERT_TRUE(AttendreServeurX([&] { return noms().size() == 5; }));
  // "Taille" sorts the texts: "9,00Ko" after "10,0Ko", folders first; a second click reverses.
  const int xTaille = 300 + 200 + 200 + 50;
  AvancerTemps(1000);
  SimulerClic(liste, TPoint{xTaille, 8});
  // The column number tells that the click has been handled. Reading the names earlier could give
  // the order from before the sort.
  ASSERT_TRUE(AttendreServeurX([&] { return frame.ColonneTri() == 3; }));
  EXPECT_TRUE(frame.TriAscendant());
  std::vector<String> fichiers = noms();
  EXPECT_EQ(fichiers.front(), u"Anciennes");
  EXPECT_LT(position(fichiers, u"Lycee.orv"), position(fichiers, u"notes.txt"));
  AvancerTemps(1000);
  // The moved point and the second added to the clock both keep this from being joined to the
  // first click as a double click.
  SimulerClic(liste, TPoint{xTaille + 30, 8});
  ASSERT_TRUE(AttendreServeurX([&] { return !frame.TriAscendant(); }));
  fichiers = noms();
  EXPECT_EQ(fichiers.back(), u"Anciennes");
  EXPECT_GT(position(fichiers, u"Lycee.orv"), position(fichiers, u"notes.txt"));
}

TEST(FichiersADistanceXvfb, UnderARealXServer) {
  SessionXvfb session;
  // Runs the named test in a session with an X server and gives back its exit code and output,
  // with a limit on the time it may take.
  const SessionXvfb::Resultat r = session.ExecuterEssai("FichiersADistanceSousXvfb.*", 120000);
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // The exit code is also 0 when the filter matches nothing or the test is skipped, so the count
  // of passed tests is checked too. A second test in that fixture would need this text changed.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

TEST_F(FichiersADistance, TheTreesMenuFollowsTheNodeAndActsOnTheServer) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  const auto fiche = Choix(u"/Bases", TypeDefinitionsFiltre{});
  TFrameExplorateurADistance& frame = fiche->Frame();
  TKBTreeviewListe& arbre = *frame.FTVExplorateur;
  const uint32_t bases = arbre.GetNoeudCourant();
  ASSERT_EQ(arbre.GetNoeud(bases).IdString, u"/Bases");
  // The parent of /Bases is the disk. It takes a new folder but cannot be renamed, which is the
  // difference between the two menus below.
  const uint32_t disque = arbre.GetNumeroPere(bases);
  const std::vector<String> dossier{u"Créer un nouveau dossier ...", u"Renommer ...", u"Rafraîchir"};
  EXPECT_EQ(frame.EntreesMenu(bases), dossier);
  EXPECT_EQ(frame.EntreesMenu(disque), (std::vector<String>{u"Créer un nouveau dossier ...", u"Rafraîchir"}));
  EXPECT_EQ(frame.EntreesMenu(frame.NoeudAutresPartages()), (std::vector<String>{u"Déclarer un nouveau partage ..."}));
  EXPECT_TRUE(frame.EntreesMenu(frame.NoeudDisquesLocaux()).empty());

  // A new folder: made on the server, then selected.
  LignesPair("fichiers");
  // The handler is set before the menu command, which opens the name window and returns after it
  // has closed. Setting the modal result stands for a click on the button.
  test::QuandModale([](TCustomForm& AFiche) {
    auto& saisie = dynamic_cast<TFicheTexteSkin&>(AFiche);
    saisie.EditTexte->SetText(u"Neuf");
    saisie.SetModalResult(mrOk);
  });
  frame.ExecuterMenu(bases, u"Créer un nouveau dossier ...");
  // The line shows the parent and the new name sent as two arguments. Reading it also waits until
  // the peer has handled the call, before the disk is looked at.
  EXPECT_EQ(LignePair("fichiers CreerDossier"), "fichiers CreerDossier /Bases Neuf");
  EXPECT_TRUE(std::filesystem::is_directory(FRacine.Chemin() / "Bases" / "Neuf"));
  EXPECT_EQ(arbre.GetNoeud(arbre.GetNoeudCourant()).IdString, u"/Bases/Neuf");

  // Renaming a folder to its own name calls nothing.
  const uint32_t neuf = arbre.GetNoeudCourant();
  // Accepts the window with the name it proposes, which is the current one.
  test::QuandModale([](TCustomForm& AFiche) { AFiche.SetModalResult(mrOk); });
  LignesPair("fichiers");
  frame.ExecuterMenu(neuf, u"Renommer ...");
  // The lines were emptied just before the command, so an empty result shows that no rename was
  // sent, and not that it had been read earlier.
  EXPECT_TRUE(LignesPair("fichiers RenommerDossier").empty());
}

TEST(StatistiquesHebergement, TheMessageNamesEachKindWithItsCount) {
  struct Cas {
    const char* Nom;
    std::vector<TypeLigneMessage> Lignes;
    const char16_t* Attendu;
  };
  // The extension of the file picks the words, and an unknown one falls back to "éléments
  // inconnus". A count of 0 gives no line, so a list of zeros gives an empty message. The wording
  // stays plural even for 1.
  for (const Cas& cas : {
           Cas{"photos seules",
               {{u"Lycee.HCourriers", 0}, {u"Lycee.HPhotos", 12}},
               u"- 12 photos générées (fichier Lycee.HPhotos)"},
           Cas{"inconnu", {{u"Lycee.xyz", 2}}, u"- 2 éléments inconnus (fichier Lycee.xyz)"},
           Cas{"aucune", {{u"Lycee.HPhotos", 0}}, u""},
           Cas{"toutes",
               {{u"a.HCourriers", 1}, {u"a.HDocJoints", 2}, {u"a.HDocJointEtablissement", 3}, {u"a.HDocJointEleve", 4}},
               u"- 1 courriers archivés générés (fichier a.HCourriers)\r\n"
               u"- 2 documents joints générés (fichier a.HDocJoints)\r\n"
               u"- 3 documents joints établissement générés (fichier a.HDocJointEtablissement)\r\n"
               u"- 4 documents joints élève générés (fichier a.HDocJointEleve)"},
       }) {
    SCOPED_TRACE(cas.Nom);
    EXPECT_EQ(TFrameMessageStatsHebergement::ConstruireMessage(cas.Lignes), cas.Attendu);
  }
  TArrayDetailFichierGenereH details;
  // Filled in the reverse of the display order on purpose: the lines follow the order of the
  // kinds, not that of the assignments.
  details[GFH_Photos] = {u"b.HPhotos", 1};
  details[GFH_ArchivesCourriers] = {u"b.HCourriers", 1};
  const std::vector<TypeLigneMessage> lignes = TFrameMessageStatsHebergement::Lignes(details);
  // Each kind has its line even when nothing was generated for it. The kinds left empty are
  // dropped later, when the message is built.
  ASSERT_EQ(lignes.size(), 5u);
  EXPECT_EQ(lignes.front().FNomFichier, u"b.HCourriers");
  EXPECT_EQ(lignes.back().FNomFichier, u"b.HPhotos");
  // The folder is placed beside the base and named after its file without the extension.
  EXPECT_EQ(TFicheGenerationFichiersHebergement::DossierParDefaut(u"/srv/Bases/Lycee.orv"),
            u"/srv/Bases/Hébergement de Lycee");
}

TEST_F(FichiersADistance, TheHostingFilesAskBeforeReplacingAndMakeTheFolderOnTheServer) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  // Queued in advance because the question comes while the click is being handled, and the click
  // does not return before it is answered.
  FMessages->Repondre({mrYes});
  const Ref<TTraitementHebergementEssai> traitement =
      Creer<TTraitementHebergementEssai>(*FServeur, String(u"/Bases/Lycee.orv"));
  // The server's chooser, answering the proposed folder: that folder is made on the server, not here.
  const Ref<TChoixRepertoireDistantEssai> choix =
      Creer<TChoixRepertoireDistantEssai>(FServeur->GetService<IServiceSystemeFichiersADistance>(), FAttente);
  // The same folder as the one the form proposes, which does not exist yet, so the form has to
  // make it before the generation.
  choix->FReponse = u"/Bases/Hébergement de Lycee";
  TFicheGenerationFichiersHebergement fiche(nullptr);
  fiche.Initialiser(Ref<ITraitementGenerationFichiersHebergement>(traitement.get()),
                    Ref<IGUIChoixRepertoire>(choix.get()), false);
  // The blanks around the number are there to be removed: H-4242 alone appears in the calls below.
  fiche.FEditNumeroHebergement->SetText(u"  H-4242 ");
  // Leaves nothing from the start in the peer's output, so the calls read later come from the
  // click.
  LignesPair("fichiers");
  fiche.FBoutonValiderClick();
  EXPECT_EQ(choix->FPropose, u"/Bases/Hébergement de Lycee");
  EXPECT_EQ(fiche.ModalResult(), mrOk);
  EXPECT_TRUE(std::filesystem::is_directory(FRacine.Chemin() / "Bases" / "Hébergement de Lycee"));
  // The path is a server's path. Creating it with the local file functions would make /Bases on
  // the machine that runs the test.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path("/Bases")));
  EXPECT_EQ(TextesMessages(),
            (std::vector<String>{u"Des fichiers générés pour la base existent déjà. Voulez-vous les remplacer ?"}));
  // The last figure is the replace flag. The first call goes without it and reports files already
  // there; after the yes, the same call is made again with it.
  EXPECT_EQ(LignesPair("hebergement"),
            (std::vector<std::string>{"hebergement GenererFichiers /Bases/Hébergement de Lycee H-4242 0",
                                      "hebergement GenererFichiers /Bases/Hébergement de Lycee H-4242 1"}));
  EXPECT_EQ(fiche.Details()[GFH_Photos].NombreElements, 12);

  // Another folder chosen: the one made for the base stays on the server (its service deletes
  // nothing).
  std::filesystem::remove(FRacine.Chemin() / "Bases" / "Hébergement de Lycee");
  choix->FReponse = u"/Vide";
  TFicheGenerationFichiersHebergement autre(nullptr);
  autre.Initialiser(Ref<ITraitementGenerationFichiersHebergement>(traitement.get()),
                    Ref<IGUIChoixRepertoire>(choix.get()), false);
  // The form makes its proposed folder on the server and then asks the chooser, which answers
  // /Vide here. The proposed folder is therefore left behind unused.
  autre.FBoutonValiderClick();
  EXPECT_EQ(autre.ModalResult(), mrOk);
  EXPECT_TRUE(autre.GenerationReussie());
  // The two blanks enclose an empty number, as none was typed in this form. One call is enough
  // because nothing had to be replaced in /Vide.
  EXPECT_EQ(LignesPair("hebergement"), (std::vector<std::string>{"hebergement GenererFichiers /Vide  0"}));
  EXPECT_TRUE(std::filesystem::is_directory(FRacine.Chemin() / "Bases" / "Hébergement de Lycee"));
}

}  // namespace
}  // namespace orv
