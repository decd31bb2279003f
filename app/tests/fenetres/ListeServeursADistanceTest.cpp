/*
 * Checks the list of servers administered at a distance at several depths: the entity and its tab,
 * the table's rows, the frame driven by simulated mouse and keys, the banner, a picture of both,
 * and the console's executable. Most tests go through one fixture, whose in-memory list service,
 * lock, message recorder and request subscriber stand around a freshly built entity; the frame
 * under test comes from that entity's tab. Typed input is queued on the message loop before the
 * action that opens a field, because that action returns only when the input is over. The message
 * stack, the extension dictionary and the input state are shared by the whole process, so the
 * fixture's destructor puts them back. The executable is tested by two linked tests: one opens an
 * X session and runs the other inside it.
 */
#include "app/fenetres/EntiteAdministrableListeServeursADistance.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "administration/entites/MoteurAffichageAS.h"
#include "administration/serveurs/tests/EssaiVerrouConsole.h"
#include "app/coeur/GestionInstancesApplication.h"
#include "app/coeur/RolesApplication.h"
#include "app/fenetres/FrameBandeauListeServeursADistance.h"
#include "app/fenetres/GestionMenuConfigurationAdminServeur.h"
#include "app/fenetres/PartieGraphiqueFenetres.h"
#include "app/tests/ProgrammesEssaiConsole.h"
#include "app/tests/fenetres/ConsoleSousXvfbEssai.h"
#include "app/tests/fenetres/essai/BarreServeursEssai.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/results/Resultat.h"
#include "lists/grid/KerbelListe.h"
#include "lists/selection/ListeSelec.h"
#include "platform/loop/tests/DossierExecutionEssai.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "platform/win/CleRegistre.h"
#include "screens/communs/FicheAProposDe.h"
#include "screens/serveurs/ContenuServeursADistance.h"
#include "screens/serveurs/FrameASListeServeursADistance.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "system/windows/SurchargeRepertoires.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/SurchargeEnvironnement.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/forms/I_Saisies.h"

namespace orv {
namespace {

// The saved remote servers of a test: kept in memory, each removal written down.
class TListeDistantsEssai : public TObjetInterfacable, public IListeServeursAdministresADistance {
  ORV_CLASSE(TListeDistantsEssai, TObjetInterfacable, IListeServeursAdministresADistance)
public:
  TListeDistantsEssai() : TObjetInterfacable(true) {}
  void Ajouter(const char* AIdentifiant, const char* ANom, const char* AAdresse, uint16_t APort,
               const char* ADescription = "") {
    TypeServeurAdministreADistance serveur;
    serveur.Identifiant = UTF8ToString(AIdentifiant);
    serveur.Nom = UTF8ToString(ANom);
    serveur.AdresseServeur = UTF8ToString(AAdresse);
    serveur.PortServeur = APort;
    serveur.Description = UTF8ToString(ADescription);
    Serveurs.push_back(serveur);
  }
  // The vector is returned by value, so a caller going through it is not disturbed by an addition
  // or a removal made meanwhile.
  std::vector<TypeServeurAdministreADistance> GetServeurs() override { return Serveurs; }
  TypeServeurAdministreADistance GetServeur(StringView AIdentifiant) override {
    for (const TypeServeurAdministreADistance& serveur : Serveurs)
      if (serveur.Identifiant == AIdentifiant) return serveur;
    // An unknown identifier is an error here, whereas ModifierServeur and SupprimerServeur only
    // write the call down and leave the servers as they are.
    throw Exception(u"Serveur administre à distance introuvable");
  }
  // A refused addition raises the cancellation the service's callers see for a name in use.
  String AjouterServeur(const TypeServeurAdministreADistance& AServeur) override {
    // The refusal comes before anything is recorded, so a refused server is in neither Ajouts nor
    // Serveurs.
    if (Refuser) throw EResultatAnnulation(Ref<IResultat>());
    Ajouts.push_back(Texte(AServeur));
    TypeServeurAdministreADistance serveur = AServeur;
    // The number is the count of additions so far, not the size of the list: the first addition
    // gives "n1", the second "n2", and a removal in between does not free a number for reuse.
    serveur.Identifiant = u"n" + IntToStr(static_cast<int32_t>(Ajouts.size()));
    Serveurs.push_back(serveur);
    return serveur.Identifiant;
  }
  void ModifierServeur(StringView AIdentifiant, const TypeServeurAdministreADistance& AServeur) override {
    Modifications.push_back(UTF8Encode(AIdentifiant) + ":" + Texte(AServeur));
    // The whole record is replaced, its identifier included. AServeur must therefore carry
    // AIdentifiant itself, or the server could no longer be found under it.
    for (TypeServeurAdministreADistance& serveur : Serveurs)
      if (serveur.Identifiant == AIdentifiant) serveur = AServeur;
  }
  void SupprimerServeur(StringView AIdentifiant) override {
    Suppressions.push_back(UTF8Encode(AIdentifiant));
    std::erase_if(Serveurs, [&](const TypeServeurAdministreADistance& AS) { return AS.Identifiant == AIdentifiant; });
  }
  bool GetActive() override { return true; }
  void SetActive(bool) override {}
  // The typing tests count on these two ports being refused.
  std::vector<uint16_t> GetPortsInterdits() override { return {21200, 21201}; }
  // No subscriber can be reached through this fake: rows that change in a test do so without any
  // notice from the service.
  Ref<IInvocateurMultiple> GetInvocateurAbonnes() override { return nullptr; }

  // One line of text to compare with; the identifier is left out. An empty description still
  // leaves its bar: "Gamma|g.lycee.example|8291|".
  static std::string Texte(const TypeServeurAdministreADistance& AServeur) {
    return UTF8Encode(AServeur.Nom + u"|" + AServeur.AdresseServeur + u"|" + IntToStr(AServeur.PortServeur) + u"|" +
                      AServeur.Description);
  }

  std::vector<TypeServeurAdministreADistance> Serveurs;
  std::vector<std::string> Suppressions;
  std::vector<std::string> Ajouts;
  std::vector<std::string> Modifications;
  // Once set, it refuses each addition whatever the name, until the test clears it.
  bool Refuser = false;
};

// What the main window is asked through the entity's action requests.
class TAbonneDemandesDistantsEssai : public TObjetInterfacable, public IAbonneDemandeActionSurEntiteAdministrable {
  ORV_CLASSE(TAbonneDemandesDistantsEssai, TObjetInterfacable, IAbonneDemandeActionSurEntiteAdministrable)
public:
  TAbonneDemandesDistantsEssai() : TObjetInterfacable(true) {}
  void BasculerVers(const String& AIdentifiantUnique) override {
    Demandes.push_back("basculer " + UTF8Encode(AIdentifiantUnique));
  }
  void Actualiser(const String& AIdentifiantUnique) override {
    Demandes.push_back("actualiser " + UTF8Encode(AIdentifiantUnique));
  }
  // The requests in the order they came, as a verb and the server's identifier, such as "basculer
  // a2".
  std::vector<std::string> Demandes;
};

// The console lock, counting the unlocks.
class TVerrouDistantsEssai : public test::TVerrouConsoleEssai {
public:
  // Only a call asking to unlock counts; a call asking to lock does nothing, and no lock state is
  // changed in either case.
  void SetVerrouille(bool AVerrouille) override {
    if (!AVerrouille) ++Deverrouillages;
  }
  int Deverrouillages = 0;
};

// Each test gets new fakes and the same three servers. The fixture keeps its own references to the
// fakes, so a test can read what they recorded after the entity has used them.
class ListeServeursADistance : public testing::Test {
protected:
  ListeServeursADistance() {
    // This registration and the message stack below outlive the fixture object, so the destructor
    // has to undo both for the next test.
    TSingletonDictionnaireExtensions::AjouterExtensions({IInformationApplication::IID},
                                                        Ref<IInterface>(FEssai.Console().get()));
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages.get())));
    // The servers are entered out of name order on purpose: rows must come out as Alpha, alpha2,
    // beta. Alpha is thus row 0 of the list but Serveurs[1] in the fake, which later tests rely
    // on.
    FListe->Ajouter("b", "beta", "b.lycee.example", 21300, "Lycée B");
    FListe->Ajouter("a", "Alpha", "10.0.0.1", 8291);
    FListe->Ajouter("a2", "alpha2", "a2.lycee.example", 443, "Deuxième");
  }
  ~ListeServeursADistance() override {
    // The entity goes first, while the message stack, the extension and the fakes it was given are
    // still in place. FEntite is empty here for a test that built none.
    LibererEntite(FEntite);
    RetirerPileGestionMessageSimple();
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    // Left running, the guard of this test could cancel the input of a later one.
    BoucleEssais().SupprimerMinuterie(FGarde);
    // A typing step still queued compares its number with this one and stops. It holds only the
    // texts and that number, nothing of the fixture, so it may run after the fixture is gone.
    ++GenerationSaisie();
    // The next test must start with no open field and with the state esInit, the one EtapeSaisie
    // waits for before it types.
    TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
    TSingletonGestionSaisies::SetEtatSaisie(esInit);
  }

  // Builds the entity around the fakes and keeps it in FEntite: the reference returned is good
  // until the next call or until LibererEntite. Empty titles make the entity use its own captions,
  // and 8291 is the port a new row starts from.
  TEntiteAdministrableListeServeursADistance& Entite(StringView ATitreOnglet = u"", StringView ATitreListe = u"") {
    FEntite = CreerPossede<TEntiteAdministrableListeServeursADistance>(
        Ref<IVerrouillageAdministrationAuthentification>(FVerrou.get()), FEssai.Traitements(),
        u"Gestion des serveurs distants", ATitreOnglet, u"IconeAjouterServeur", u"IconeServeur64",
        Ref<IListeServeursAdministresADistance>(FListe.get()), 8291, ATitreListe, u"");
    // Subscribed before any frame exists, so that no request made from the frame's button or menu
    // is missed.
    FEntite->InvocateurDemandesAction()->Ajouter(Ref<IInterface>(FDemandes->CommeIInterface()), false);
    return *FEntite;
  }
  // Takes the frame the way the entity offers it, through its first tab's instantiator, rather
  // than constructing it. Each call builds a new entity through Entite, so a test with its own
  // entity must not use it. AOwner is a form local to the caller, which ends before the fixture
  // releases the entity.
  TFrameASListeServeursADistance& Frame(TComponent& AOwner) {
    TOngletAS* onglet = dynamic_cast<TOngletAS*>(Entite().CollectionAffichage()->GetItemFromIndex(0));
    return dynamic_cast<TFrameASListeServeursADistance&>(*onglet->Instanciateur()->CreerFrame(&AOwner));
  }
  // The tab's frame shown in AForme, 760 x 400.
  TFrameASListeServeursADistance& FrameAffichee(TForm& AForme) {
    AForme.SetBounds(0, 0, 760, 400);
    TFrameASListeServeursADistance& frame = Frame(AForme);
    frame.SetParent(&AForme);
    AForme.Show();
    // Runs what showing the form has queued, so the test clicks on a list already laid out.
    TraiterEvenements();
    return frame;
  }
  // The rows as the list shows them, columns joined by "|".
  static std::vector<std::string> Lignes(TFrameASListeServeursADistance& AFrame) {
    TListeSelec& liste = *AFrame.Liste();
    std::vector<std::string> lignes;
    // Starts at row 0: the "new" row is -1 and is not part of the result.
    for (int32_t ligne = 0; ligne < liste.NombreLignes(); ++ligne) {
      std::string texte;
      for (int32_t colonne = 1; colonne <= 4; ++colonne)
        texte += (colonne > 1 ? "|" : "") + UTF8Encode(AFrame.Contenu()->GetTexteCellule(liste, colonne, ligne));
      lignes.push_back(texte);
    }
    return lignes;
  }
  // A click in the cell of that row and column (the row -1: the "new" row).
  static void Cliquer(TFrameASListeServeursADistance& AFrame, int32_t ALigne, int32_t AColonne) {
    const TRect r = AFrame.Liste()->GetRectCelluleContenu(ALigne, AColonne);
    SimulerClic(AFrame.Liste()->Grille(), TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    TraiterEvenements();
  }
  // The "new" row is reached here through the grid's own coordinates. It is the last of the fixed
  // rows above the data, so with two fixed rows it is grid row 1, and GetColonneListe turns the
  // list's column number into the grid's.
  static void CliquerLigneNouveau(TFrameASListeServeursADistance& AFrame, int32_t AColonne) {
    TKerbelListe& grille = AFrame.Liste()->Grille();
    const TRect r = grille.CellRect(AFrame.Liste()->GetColonneListe(AColonne), grille.FixedRows() - 1, false);
    SimulerClic(grille, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    TraiterEvenements();
  }
  // Types the texts in the fields the list opens, one after the other, each ended by Return. A
  // chain left over (a field that never came) stops with its test.
  static void Taper(std::vector<String> ATextes) {
    // Shared because the steps run after Taper has returned, when the parameter no longer exists.
    const auto textes = std::make_shared<const std::vector<String>>(std::move(ATextes));
    // Nothing is typed yet: the first step waits in the queue until a loop runs. Taper must
    // therefore be called before the click or the edit that opens the field, not after it.
    BoucleEssais().Poster([textes, generation = GenerationSaisie()] { EtapeSaisie(textes, generation, 0, 0); });
  }
  // Types one text per step and queues the step for the next. With three texts, indexes 0, 1 and 2
  // each fill a field, and the step at index 3 finds nothing left and ends the chain.
  static void EtapeSaisie(const std::shared_ptr<const std::vector<String>>& ATextes, int AGeneration, size_t AIndice,
                          int AEssais) {
    // The generation changes only between tests. Two chains started in the same test would share
    // it and both type, so the first must be used up before Taper is called again.
    if (AIndice >= ATextes->size() || AGeneration != GenerationSaisie()) return;
    IControleDynamiqueSaisie* editeur = TSingletonGestionSaisies::ControleDynamiqueSaisie();
    auto* champ = editeur ? dynamic_cast<TCustomEdit*>(editeur->GetHandle()) : nullptr;
    // A step that finds no field ready queues itself again, up to 200 times, and the count starts
    // from 0 for each text. After that the chain gives up in silence: the test's own expectations
    // fail, and the guard timer closes a field left open.
    if (!champ || TSingletonGestionSaisies::EtatSaisie() != esInit) {
      // The next field is not open yet (the one just ended is still there until its loop ends).
      if (AEssais < 200) BoucleEssais().Poster([=] { EtapeSaisie(ATextes, AGeneration, AIndice, AEssais + 1); });
      return;
    }
    // The field may already hold something, such as the default port or the name kept from a
    // refused entry. Selecting it all makes the typed text replace it instead of adding to it.
    champ->SelectAll();
    SimulerCaracteres((*ATextes)[AIndice]);
    // Queued before Return is sent, so the next step is already waiting should Return open the
    // next field and run its loop before SimulerTouche comes back.
    BoucleEssais().Poster([=] { EtapeSaisie(ATextes, AGeneration, AIndice + 1, 0); });
    SimulerTouche(VK_RETURN);
  }
  // One counter for all the tests of the program, kept in a function static and never set back, so
  // a number from an ended test cannot come up again.
  static int& GenerationSaisie() {
    static int generation = 0;
    return generation;
  }
  // The texts of all the messages shown since the test began, oldest first; the recorder is not
  // emptied between two actions.
  std::vector<std::string> TextesMessages() const {
    std::vector<std::string> textes;
    for (const auto& appel : FMessages->Appels()) textes.push_back(UTF8Encode(appel.Texte));
    return textes;
  }
  static std::vector<std::string> Captions(const TMenuItem& AMenu) {
    std::vector<std::string> textes;
    for (int i = 0; i < AMenu.Count(); ++i) textes.push_back(UTF8Encode(AMenu.Items(i)->Caption()));
    return textes;
  }

  test::TBarreServeursEssai FEssai;
  Ref<TVerrouDistantsEssai> FVerrou = Creer<TVerrouDistantsEssai>();
  Ref<TListeDistantsEssai> FListe = Creer<TListeDistantsEssai>();
  Ref<TAbonneDemandesDistantsEssai> FDemandes = Creer<TAbonneDemandesDistantsEssai>();
  // Questions are answered yes unless a test gives other answers with Repondre.
  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrYes);
  // Declared after the fakes, so it would be destroyed before them in any case.
  std::unique_ptr<TEntiteAdministrableListeServeursADistance> FEntite;
  // A field a fault left open is cancelled rather than hanging the program.
  TBoucleMessages::IdMinuterie FGarde = BoucleEssais().AjouterMinuterie(
      20000, [] { TSingletonGestionSaisies::SortirSiEnSaisie(true); }, true);
};

// This entity has no login of its own: it counts as connected and reachable from the start, and
// shows no lock button.
TEST_F(ListeServeursADistance, TheEntityIsAlwaysReachableWithoutLoginNorLockButton) {
  TEntiteAdministrableListeServeursADistance& entite = Entite();
  EXPECT_EQ(UTF8Encode(entite.Nom()), "Gestion des serveurs distants");
  EXPECT_EQ(UTF8Encode(entite.Icone()), "IconeAjouterServeur");
  EXPECT_EQ(UTF8Encode(entite.Icone64()), "IconeServeur64");
  EXPECT_EQ(entite.GetTypeEntite(), 1);
  EXPECT_TRUE(entite.EstConnecte());
  EXPECT_TRUE(entite.EstAccessible());
  EXPECT_FALSE(entite.BoutonVerrouVisible());
  EXPECT_EQ(entite.GetMessageInaccessible(), u"");
  EXPECT_EQ(entite.GetTitre(), Format(u"%s - Administration à distance", {FEssai.Console()->LibelleVersion(4, 2)}));
  // Locked first, so that the unlocking below is asked of an entity that really is locked.
  entite.SetVerrouille(true);
  EXPECT_TRUE(entite.EstVerrouille());
  // Its list answers without a login, and the console stays locked.
  EXPECT_TRUE(entite.Deverrouiller());
  EXPECT_EQ(FVerrou->Deverrouillages, 0);
}

TEST_F(ListeServeursADistance, ItsOneTabTakesTheDefaultCaptionWhenGivenNone) {
  for (const auto& [donne, attendu] : {std::pair{u"", "Liste des serveurs"}, std::pair{u"Planning", "Planning"}}) {
    // Releases the entity of the previous turn before Entite builds another; on the first turn
    // there is none yet.
    LibererEntite(FEntite);
    TCollectionAffichage* onglets = Entite(donne).CollectionAffichage();
    // These two checks stop the test, since the lines after them use the tab through its pointer.
    ASSERT_EQ(onglets->Nombre(), 1);
    auto* onglet = dynamic_cast<TOngletAS*>(onglets->GetItemFromIndex(0));
    ASSERT_NE(onglet, nullptr);
    EXPECT_EQ(UTF8Encode(onglet->Identifiant()), "LISTESERVEURSADISTANCE");
    EXPECT_EQ(UTF8Encode(onglet->Libelle), attendu);
    EXPECT_EQ(UTF8Encode(onglet->Icone()), "ConsoleListeServeur");
    EXPECT_TRUE(onglet->Instanciateur());
  }
}

// Works on the table alone, with neither entity nor form.
TEST_F(ListeServeursADistance, RowsComeByNameIgnoringCaseWithTheirFourColumns) {
  TTableAffServeurADistance table{Ref<IListeServeursAdministresADistance>(FListe.get())};
  table.Remplir();
  ASSERT_EQ(table.Nombre(), 3);
  std::vector<std::string> lignes;
  for (int32_t i = 0; i < table.Nombre(); ++i) {
    std::string ligne;
    for (int32_t colonne = 0; colonne <= 5; ++colonne)
      ligne += UTF8Encode(TTableAffServeurADistance::GetTexteColonne(table.Ligne(i), colonne)) + "|";
    lignes.push_back(ligne);
  }
  EXPECT_EQ(lignes, (std::vector<std::string>{"|Alpha|10.0.0.1|8291|||", "|alpha2|a2.lycee.example|443|Deuxième||",
                                              "|beta|b.lycee.example|21300|Lycée B||"}));
  std::vector<std::string> titres;
  // The titles use the same column numbers as the cells, so the two ends are empty here as well.
  for (int32_t colonne = 0; colonne <= 5; ++colonne)
    titres.push_back(UTF8Encode(TContenuServeursADistance::TitreColonne(colonne)));
  EXPECT_EQ(titres, (std::vector<std::string>{"", "Nom", "Nom domaine", "Port", "Description", ""}));
}

// Follows the button from no selection, through a row chosen with the mouse, back to no selection.
TEST_F(ListeServeursADistance, TheButtonFollowsTheSelectionAndSwitchesToTheChosenServer) {
  TForm forme(nullptr);
  TFrameASListeServeursADistance& frame = FrameAffichee(forme);
  EXPECT_EQ(UTF8Encode(frame.PanelTitreListe->Caption()), "Liste des serveurs administrés à distance");
  EXPECT_EQ(UTF8Encode(frame.BtnAdministrer->Caption()), "Administrer");
  EXPECT_EQ(Lignes(frame), (std::vector<std::string>{"Alpha|10.0.0.1|8291|", "alpha2|a2.lycee.example|443|Deuxième",
                                                     "beta|b.lycee.example|21300|Lycée B"}));
  EXPECT_FALSE(frame.BtnAdministrer->Enabled());
  // Pressed with no row, it asks nothing.
  frame.BtnAdministrerClick();
  EXPECT_TRUE(FDemandes->Demandes.empty());

  // The user picks the second row with the mouse, then presses the button.
  Cliquer(frame, 1, 1);
  // Row 1 is alpha2, whose identifier is "a2": the request checked below must carry that
  // identifier, not the name or the row number.
  EXPECT_EQ(frame.Liste()->GetLignesSelectionnees(), (TypeLignesSelec{1}));
  EXPECT_TRUE(frame.BtnAdministrer->Enabled());
  SimulerClic(*frame.BtnAdministrer, TPoint{20, 10});
  TraiterEvenements();
  EXPECT_EQ(FDemandes->Demandes, std::vector<std::string>{"basculer a2"});
  frame.Liste()->SetLignesSelectionnees({});
  // The selection is emptied by code and the handler is then called by the test itself, so this
  // part checks how the handler answers an empty selection. That a mouse click reaches it was seen
  // above.
  frame.SurChangementSelection();
  EXPECT_FALSE(frame.BtnAdministrer->Enabled());
  forme.Hide();
}

// The menu's entries are made when it opens, according to the selection. The form is never shown,
// so the test calls OnPopup itself in place of a right click.
TEST_F(ListeServeursADistance, TheContextMenuOffersItsTwoCommandsOnlyOnASelectedRow) {
  TForm forme(nullptr);
  TFrameASListeServeursADistance& frame = Frame(forme);
  frame.SetParent(&forme);
  frame.MenuListe()->OnPopup(*frame.MenuListe());
  EXPECT_TRUE(Captions(frame.MenuListe()->Items()).empty());

  // Row 2 is beta, identifier "b", the one the requests and the removal below must name.
  frame.Liste()->SetLignesSelectionnees({2});
  frame.MenuListe()->OnPopup(*frame.MenuListe());
  EXPECT_EQ(Captions(frame.MenuListe()->Items()),
            (std::vector<std::string>{"Administrer", "Supprimer l'administration à distance"}));
  frame.MenuListe()->Items().Items(0)->OnClick(*frame.MenuListe());
  EXPECT_EQ(FDemandes->Demandes, std::vector<std::string>{"basculer b"});

  // No: nothing changes; yes: the server leaves the list service and its row goes.
  FMessages->Repondre({mrNo});
  // The answer mrNo serves this question only; the second removal below gets the recorder's usual
  // yes.
  frame.MenuListe()->Items().Items(1)->OnClick(*frame.MenuListe());
  EXPECT_TRUE(FListe->Suppressions.empty());
  EXPECT_EQ(Lignes(frame).size(), 3u);
  // Checked before the first message is read, as reading it from an empty list would be undefined.
  ASSERT_EQ(FMessages->Appels().size(), 1u);
  EXPECT_EQ(UTF8Encode(FMessages->Appels()[0].Texte),
            "Confirmez-vous la suppression de l'administration à distance de ce serveur ?");

  frame.MenuListe()->OnPopup(*frame.MenuListe());
  frame.MenuListe()->Items().Items(1)->OnClick(*frame.MenuListe());
  EXPECT_EQ(FListe->Suppressions, std::vector<std::string>{"b"});
  EXPECT_EQ(Lignes(frame), (std::vector<std::string>{"Alpha|10.0.0.1|8291|", "alpha2|a2.lycee.example|443|Deuxième"}));
  // The selected row was the one removed, so the button has nothing left to act on.
  EXPECT_FALSE(frame.BtnAdministrer->Enabled());

  // The list's own removal asks for exactly one named row.
  String libelle;
  // Nothing is selected after the removal, hence the refusal. With row 1 selected the removal is
  // allowed, and the label receives the name to show, alpha2.
  EXPECT_FALSE(frame.Contenu()->PeutSupprimer(*frame.Liste(), {}, libelle));
  frame.Liste()->SetLignesSelectionnees({1});
  EXPECT_TRUE(frame.Contenu()->PeutSupprimer(*frame.Liste(), {}, libelle));
  EXPECT_EQ(libelle, u"alpha2");
}

// Plays three entries in the "new" row one after the other: a forbidden port, a valid server, then
// a name the service refuses. The messages and additions add up from one to the next.
TEST_F(ListeServeursADistance, ANewServerIsTypedInTheNewRowAndAddedToTheListService) {
  TForm forme(nullptr);
  TFrameASListeServeursADistance& frame = FrameAffichee(forme);
  TListeSelec& liste = *frame.Liste();

  // Name and host typed (blanks around them dropped), a forbidden port refused: nothing added, the
  // typed row kept.
  Taper({u"  Gamma ", u" g.lycee.example", u"21200"});
  CliquerLigneNouveau(frame, 1);
  EXPECT_EQ(TextesMessages(), std::vector<std::string>{"Le port 21200 n'est pas autorisé dans ce contexte"});
  EXPECT_TRUE(FListe->Ajouts.empty());
  // Row -1 reads the entry in progress. "  Gamma " was typed and "Gamma" is kept, so the blanks go
  // when the cell is accepted, before the server is added.
  EXPECT_EQ(UTF8Encode(frame.Contenu()->GetTexteCellule(liste, 1, -1)), "Gamma");
  EXPECT_EQ(UTF8Encode(frame.Contenu()->GetTexteCellule(liste, 2, -1)), "g.lycee.example");

  // The row entered again shows what was typed; the port typed again, blanks inside it: the server
  // is added and its row shown by name.
  Taper({u"Gamma", u"g.lycee.example", u"8 2 9 1"});
  CliquerLigneNouveau(frame, 1);
  // "8 2 9 1" has become 8291. No description was typed, so the record ends with an empty one.
  ASSERT_EQ(FListe->Ajouts, std::vector<std::string>{"Gamma|g.lycee.example|8291|"});
  // Gamma comes after beta because case is ignored: by character codes its capital G would put it
  // before alpha2.
  EXPECT_EQ(Lignes(frame),
            (std::vector<std::string>{"Alpha|10.0.0.1|8291|", "alpha2|a2.lycee.example|443|Deuxième",
                                      "beta|b.lycee.example|21300|Lycée B", "Gamma|g.lycee.example|8291|"}));
  // A new row starts again from the default port.
  EXPECT_EQ(UTF8Encode(frame.Contenu()->GetTexteCellule(liste, 1, -1)), "");
  // Starting a creation fills the port with the 8291 given to the entity and leaves the name
  // empty.
  frame.Contenu()->SurCreation(liste, cValidationDebut);
  EXPECT_EQ(UTF8Encode(frame.Contenu()->GetTexteCellule(liste, 3, -1)), "8291");
  EXPECT_EQ(UTF8Encode(frame.Contenu()->GetTexteCellule(liste, 1, -1)), "");

  // A name the service refuses is explained and the row left for another entry.
  FListe->Refuser = true;
  Taper({u"Delta", u"d.lycee.example", u"8291"});
  CliquerLigneNouveau(frame, 1);
  // The port message of the first entry is still recorded, so only the last message is looked at.
  EXPECT_EQ(FMessages->Appels().back().Texte, u"Ce nom est déjà utilisé dans la liste !");
  EXPECT_EQ(FMessages->Appels().back().Titre, u"Création impossible !");
  // Still 1, for Gamma: the fake raises its refusal before recording the addition.
  EXPECT_EQ(FListe->Ajouts.size(), 1u);
  forme.Hide();
}

// Edits the first row cell by cell. The cases run in order on the same row, and each starts from
// what the one before left: the port 80 accepted by the fourth is still there in the four that
// follow.
TEST_F(ListeServeursADistance, ACellTypedInPlaceIsCheckedThenSavedInTheListService) {
  TForm forme(nullptr);
  TFrameASListeServeursADistance& frame = FrameAffichee(forme);
  TListeSelec& liste = *frame.Liste();
  // Colonne is 1 for the name, 3 for the port, 4 for the description. Message is empty when none
  // may be shown, and Ligne is the whole first row expected afterwards, changed or not.
  struct Cas {
    int32_t Colonne;
    const char16_t* Tape;
    bool Accepte;
    const char* Message;
    const char* Ligne;
  };
  // The ports tried lie on both sides of the range: 0 is too low and 70000 is over 65535. Cut to
  // 16 bits before the check, 70000 would become 4464 and pass. A blank name is refused without a
  // message, while a blank description is accepted and means none.
  const Cas cas[] = {
      {3, u"0", false, "0 n'est pas un numéro de port valide.", "Alpha|10.0.0.1|8291|"},
      {3, u"70000", false, "70000 n'est pas un numéro de port valide.", "Alpha|10.0.0.1|8291|"},
      {3, u"21201", false, "Le port 21201 n'est pas autorisé dans ce contexte", "Alpha|10.0.0.1|8291|"},
      {3, u"80", true, "", "Alpha|10.0.0.1|80|"},
      {1, u"   ", false, "", "Alpha|10.0.0.1|80|"},
      {4, u"  ", true, "", "Alpha|10.0.0.1|80|"},
      {4, u" Salle 12 ", true, "", "Alpha|10.0.0.1|80|Salle 12"},
      {1, u" Able ", true, "", "Able|10.0.0.1|80|Salle 12"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Tape));
    // Taken before the edit, so the checks below concern the messages of this case alone.
    const size_t messages = FMessages->Appels().size();
    Taper({c.Tape});
    int32_t ligne = 0;
    // The edit runs the queued typing and comes back once the field is closed, with true only if
    // the value was taken.
    EXPECT_EQ(liste.EditerCelluleLigne(ligne, c.Colonne, {}, true), c.Accepte);
    // The row stays first even when renamed, since "Able" sorts before "alpha2".
    EXPECT_EQ(Lignes(frame).front(), c.Ligne);
    if (*c.Message) {
      ASSERT_EQ(FMessages->Appels().size(), messages + 1);
      EXPECT_EQ(UTF8Encode(FMessages->Appels().back().Texte), c.Message);
    } else {
      EXPECT_EQ(FMessages->Appels().size(), messages);
    }
  }
  // Only the four accepted edits reached the service. The blank description is among them although
  // it changed nothing, which is why the second record equals the first.
  EXPECT_EQ(FListe->Modifications,
            (std::vector<std::string>{"a:Alpha|10.0.0.1|80|", "a:Alpha|10.0.0.1|80|", "a:Alpha|10.0.0.1|80|Salle 12",
                                      "a:Able|10.0.0.1|80|Salle 12"}));
  // A host of 255 characters is taken; the field takes no 256th.
  Taper({String(256, u'h')});
  int32_t ligne = 0;
  EXPECT_TRUE(liste.EditerCelluleLigne(ligne, 2, {}, true));
  // Serveurs[1] is the server first named Alpha, as the fake keeps the order of entry.
  EXPECT_EQ(FListe->Serveurs[1].AdresseServeur.size(), 255u);
  forme.Hide();
}

// The saved list of the console itself: a new host replaces the server under a new identifier once
// the input is over; the rows are read again then, and the row's next change reaches the service.
TEST_F(ListeServeursADistance, AfterANewHostTheRowsNextChangeIsSaved) {
  // xmllint reads the saved file independently of the service that wrote it. Where CI is set in
  // the environment its absence fails the test; elsewhere the test is skipped.
  if (!test::CommandeDisponible("xmllint")) {
    if (std::getenv("CI")) FAIL() << "xmllint is missing";
    GTEST_SKIP() << "xmllint is not installed";
  }
  test::DossierTemporaire dossier;
  const std::filesystem::path fichier = dossier / "console.xcfg";
  {
    // The surrounding block closes the stream, so the file is complete on disk before the service
    // reads it. It holds one server and no identifier.
    std::ofstream flux(fichier);
    flux << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT><LISTESERVEURSADMINADISTANCE VERSION=\"1\">"
            "<ACTIVE>true</ACTIVE><SERVEURS><SERVEUR><NOMDOMAINE>a.lycee.example</NOMDOMAINE><PORTTCP>8291"
            "</PORTTCP><NOM>Alpha</NOM><DESCRIPTION></DESCRIPTION><FAMILLEADRESSERETENUE>0</FAMILLEADRESSERETENUE>"
            "<ADRESSERETENUE></ADRESSERETENUE></SERVEUR></SERVEURS></LISTESERVEURSADMINADISTANCE></ROOT>";
  }
  TCleRegistre cle;
  ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Kerbel\\Systeme", KEY_WRITE), 0);
  // Names a folder under the test's temporary one, and is written before the service is created so
  // that the service finds it.
  ASSERT_EQ(cle.EcrireValeur(kReglageDossierVerrous, TValeurRegistre::Chaine(dossier.Sous("verrous"))), 0);
  const Ref<TListeServeursAdministresADistance> service = Creer<TListeServeursAdministresADistance>(
      true,
      Ref<IPersistanceParametresApplicatif>(
          TPersistanceParametresApplicatif::Create(dossier.Sous("console.xcfg"), nullptr, u"2026.0.1")),
      FEssai.Traitements(), std::vector<uint16_t>{21200, 21201});
  // Built by hand because Entite would use the in-memory list. Frame calls Entite too, so the
  // tab's frame is also taken by hand below.
  FEntite = CreerPossede<TEntiteAdministrableListeServeursADistance>(
      Ref<IVerrouillageAdministrationAuthentification>(FVerrou.get()), FEssai.Traitements(), u"Distants", u"",
      u"IconeAjouterServeur", u"IconeServeur64", Ref<IListeServeursAdministresADistance>(service.get()), 8291, u"",
      u"");
  TForm forme(nullptr);
  forme.SetBounds(0, 0, 760, 400);
  auto* onglet = dynamic_cast<TOngletAS*>(FEntite->CollectionAffichage()->GetItemFromIndex(0));
  auto& frame = dynamic_cast<TFrameASListeServeursADistance&>(*onglet->Instanciateur()->CreerFrame(&forme));
  frame.SetParent(&forme);
  forme.Show();
  TraiterEvenements();
  TListeSelec& liste = *frame.Liste();

  Taper({u"b.lycee.example"});
  int32_t ligne = 0;
  EXPECT_TRUE(liste.EditerCelluleLigne(ligne, 2, {}, true));
  // Runs the work left waiting by the edit. Only after it are the rows read again with the
  // server's new identifier, which the next edit needs in order to be saved.
  FEssai.ExecuterTraitements();
  EXPECT_EQ(Lignes(frame), std::vector<std::string>{"Alpha|b.lycee.example|8291|"});
  Taper({u"Bêta"});
  // Set again so the second edit aims at the only row, whatever the first one left in the
  // variable.
  ligne = 0;
  EXPECT_TRUE(liste.EditerCelluleLigne(ligne, 1, {}, true));
  EXPECT_EQ(Lignes(frame), std::vector<std::string>{"Bêta|b.lycee.example|8291|"});
  EXPECT_TRUE(TextesMessages().empty());
  std::string sortie;
  // The count shows that the server was replaced: with the old one kept beside the new, it would
  // be 2. The name also checks that the accent survives in the file.
  EXPECT_EQ(
      test::Executer({"xmllint", "--xpath", "concat(//SERVEUR/NOM, '|', //SERVEUR/NOMDOMAINE, '|', count(//SERVEUR))",
                      fichier.string()},
                     &sortie),
      0);
  EXPECT_EQ(sortie, "Bêta|b.lycee.example|1\n");
  forme.Hide();
  // The service and its folder are local to the test and end before the fixture's destructor runs.
  // The frame and then the entity are therefore released here, while both still exist.
  Liberer(&frame);
  LibererEntite(FEntite);
}

TEST_F(ListeServeursADistance, TheBannerHasNoMenuAndBindsAboutToTheApplicationsHandler) {
  int aPropos = 0;
  const Ref<TInstanciateurFrameBandeauListeServeursADistance> instanciateur =
      Creer<TInstanciateurFrameBandeauListeServeursADistance>([&aPropos] { ++aPropos; }, u"");
  TForm forme(nullptr);
  TMainMenu menu(&forme);
  auto& gestion =
      Creer<TGestionMenuConfigurationAdminServeur>(forme, &Entite(), nullptr, nullptr, std::optional<bool>(true));
  // Starts with one entry, so that finding it empty afterwards shows that creating the banner
  // clears it.
  std::vector<TypeInfosMenus> menus{TypeInfosMenus{}};
  Ref<IFournisseurActionsAssistance> assistance;
  TControl* controle =
      instanciateur->CreerFrameBandeau(&forme, menu, FEntite.get(), nullptr, clWhite, u"", &gestion, menus, assistance);
  auto* bandeau = dynamic_cast<TFrameBandeauListeServeursADistance*>(controle);
  ASSERT_NE(bandeau, nullptr);
  EXPECT_EQ(bandeau->Entite(), FEntite.get());
  EXPECT_TRUE(menus.empty());
  EXPECT_FALSE(assistance);
  EXPECT_EQ(UTF8Encode(bandeau->LabelGestionDesPlannings->Caption()), "Gestion des serveurs administrés à distance");
  EXPECT_EQ(bandeau->LabelGestionDesPlannings->Font().Size(), 18);
  EXPECT_TRUE(bandeau->LabelGestionDesPlannings->Font().Style().Contient(fsBold));
  EXPECT_EQ(bandeau->PanelEtat->Height(), 70);
  EXPECT_EQ(bandeau->Constraints().MinHeight(), 80);
  EXPECT_EQ(bandeau->Constraints().MaxHeight(), 240);
  // The handler was tied to the action while the banner was created; running the action must call
  // it exactly once.
  EXPECT_TRUE(gestion.Action_APropos.Execute());
  EXPECT_EQ(aPropos, 1);
  // The console's update settings are offered beside "A propos".
  int miseAJour = 0;
  for (int i = 0; i < gestion.ActionsMenuConfiguration.ActionCount(); ++i)
    miseAJour += gestion.ActionsMenuConfiguration.Actions(i)->Caption() == u"Mise à jour ..." ? 1 : 0;
  EXPECT_EQ(miseAJour, 1);

  // A title given here replaces the default one. With neither handler nor menu manager there is
  // nothing to bind, and the banner must still be created.
  const Ref<TInstanciateurFrameBandeauListeServeursADistance> titre =
      Creer<TInstanciateurFrameBandeauListeServeursADistance>(nullptr, u"Plannings");
  auto* autre = dynamic_cast<TFrameBandeauListeServeursADistance*>(
      titre->CreerFrameBandeau(&forme, menu, FEntite.get(), nullptr, clWhite, u"", nullptr, menus, assistance));
  EXPECT_EQ(UTF8Encode(autre->LabelGestionDesPlannings->Caption()), "Plannings");
}

TEST_F(ListeServeursADistance, AboutOpensTheConsolesAboutBox) {
  TPartieGraphiqueFenetres partie;
  // Makes an entity of its own together with the banner's instantiator. The fixture does not know
  // that entity, so the test releases it at the end.
  TypePersonnalisationInstanciateurServeurs personnalisation = partie.CreerEntiteListeServeursADistance(
      Ref<IVerrouillageAdministrationAuthentification>(FVerrou.get()), FEssai.Traitements(),
      Ref<IListeServeursAdministresADistance>(FListe.get()), nullptr, FEssai.Console(),
      u"Gestion des serveurs distants", u"IconeAjouterServeur", u"IconeServeur64", 8291);
  const Ref<IInstanciateurFrameAdminServeur> instanciateur =
      Interroger<IInstanciateurFrameAdminServeur>(personnalisation.InstanciateurFrameBandeau);
  ASSERT_TRUE(instanciateur);
  TForm forme(nullptr);
  TMainMenu menu(&forme);
  auto& gestion =
      Creer<TGestionMenuConfigurationAdminServeur>(forme, &Entite(), nullptr, nullptr, std::optional<bool>(true));
  std::vector<TypeInfosMenus> menus;
  Ref<IFournisseurActionsAssistance> assistance;
  instanciateur->CreerFrameBandeau(&forme, menu, FEntite.get(), nullptr, clWhite, u"", &gestion, menus, assistance);
  // The box, once up, says whose it is and is closed.
  String titre;
  // Looks for the box from inside the message loop, since the action below does not return while
  // the box is open. A look that finds nothing queues another one: from 100 down to 0, that makes
  // 101 at most. ATours is captured by value because the call that received it has ended when the
  // step runs.
  std::function<void(int)> attendre = [&](int ATours) {
    BoucleEssais().Poster([&, ATours] {
      for (int i = 0; i < Screen().FormCount(); ++i)
        if (auto* boite = dynamic_cast<TFicheAProposDeOV*>(Screen().Forms(i)); boite && boite->Visible()) {
          // The caption is read before the box is told to close, while it certainly exists.
          titre = boite->LabelNomApplication->Caption();
          boite->SetModalResult(mrCancel);
          return;
        }
      if (ATours > 0) attendre(ATours - 1);
    });
  };
  // Has to come before the action is executed: once the box is open, only queued steps can still
  // run.
  attendre(100);
  EXPECT_TRUE(gestion.Action_APropos.Execute());
  EXPECT_EQ(titre, FEssai.Console()->LibelleVersion(4, 18));
  LibererEntite(std::move(personnalisation.EntiteInstanciateurServeurs));
}

// The banner above the list, as the main window shows them; ANom is the first server's name (a
// glyph less must be seen).
std::unique_ptr<TBitmap> CaptureListeDistants(TListeDistantsEssai& AListe, const char* ANom,
                                              const std::function<TFrameASListeServeursADistance&(TForm&)>& AFrame) {
  DeclarerRessourcesDessin();
  // Serveurs[1] is the server shown in the first row. The name must be changed before AFrame
  // builds the frame, which reads the list; "Alph" still sorts first, so the order of the rows
  // stays the same.
  AListe.Serveurs[1].Nom = UTF8ToString(ANom);
  TForm forme(nullptr);
  forme.SetBounds(0, 0, 760, 330);
  forme.SetColor(clWhite);
  const Ref<TInstanciateurFrameBandeauListeServeursADistance> instanciateur =
      Creer<TInstanciateurFrameBandeauListeServeursADistance>(nullptr, u"");
  TMainMenu menu(&forme);
  std::vector<TypeInfosMenus> menus;
  Ref<IFournisseurActionsAssistance> assistance;
  TControl* bandeau =
      instanciateur->CreerFrameBandeau(&forme, menu, nullptr, nullptr, clWhite, u"", nullptr, menus, assistance);
  bandeau->SetParent(&forme);
  // The banner takes the top at its own height, and the frame aligned below fills what remains of
  // the 330 high form.
  bandeau->SetAlign(alTop);
  TFrameASListeServeursADistance& frame = AFrame(forme);
  frame.SetParent(&forme);
  frame.SetAlign(alClient);
  frame.Liste()->SetLignesSelectionnees({0});
  forme.Show();
  // Runs the pending events before the capture, so the picture holds a form that has been drawn.
  TraiterEvenements();
  std::unique_ptr<TBitmap> image = CaptureControle(forme);
  forme.Hide();
  return image;
}

TEST_F(ListeServeursADistance, TheBannerAndTheListAsShown) {
  // A non-empty text means the expected fonts are not there; the comparison would then say nothing
  // about the banner or the list.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  // Frame is a protected member of the fixture, so the capture function, which stands outside it,
  // receives it through this lambda.
  const auto frame = [this](TForm& AForme) -> TFrameASListeServeursADistance& { return Frame(AForme); };
  EXPECT_TRUE(ComparerAvecReference(*CaptureListeDistants(*FListe, "Alpha", frame), "liste-serveurs-distants"));
}

// Guards the comparison itself: one letter less in one row, against the same reference, must be
// seen as a difference. A tolerance set too wide would make this test fail.
TEST_F(ListeServeursADistance, AMissingGlyphInARowFailsTheComparison) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  const auto frame = [this](TForm& AForme) -> TFrameASListeServeursADistance& { return Frame(AForme); };
  EXPECT_FALSE(ComparerAvecReference(*CaptureListeDistants(*FListe, "Alph", frame), "liste-serveurs-distants"));
}

// The names of the windows of the X server, as xwininfo lists them.
std::string FenetresX() {
  std::string sortie;
  // The exit code is ignored: a failed call gives a text without the wanted title, and the caller
  // asks again.
  test::Executer({"xwininfo", "-root", "-tree"}, &sortie);
  return sortie;
}

// The console's executable in remote administration, where a display answers: its saved list is
// switched on and holds the servers given (a fake data server's port each). It shows first the
// entity whose title contains ATitre; a stop order ends it with 0 and nothing written (it runs
// under LeakSanitizer, whose report would be).
void LancerConsoleDistante(const std::vector<int>& APorts, const std::string& ATitre) {
  // The environment and the saved servers must be ready before the process starts, as it takes
  // them from there.
  const test::EnvironnementConsoleEssai environnement;
  test::EcrireServeursDistantsConsole(environnement.Dossier, APorts);

  test::ProcessusExterne console({test::ProgrammeConsole()});
  // A failed assertion leaves this function only; the test that called it goes on.
  ASSERT_TRUE(console.Demarre());
  const auto debut = std::chrono::steady_clock::now();
  std::string fenetres;
  // Looks every 50 ms for 20 s, so about 400 times at most. The text is empty at first, hence at
  // least one look.
  while (fenetres.find(ATitre) == std::string::npos &&
         std::chrono::steady_clock::now() - debut < std::chrono::seconds(20)) {
    usleep(50000);
    fenetres = FenetresX();
  }
  EXPECT_NE(fenetres.find(ATitre), std::string::npos) << fenetres;
  // What it would write (an error) comes by now.
  int code = -1;
  // The line is read before the stop is ordered, since arguments are evaluated before the call:
  // the console has up to one second to write something while still running. The code starts at -1
  // so that one never filled in cannot pass for success.
  EXPECT_EQ(test::ArreterConsole(console, code, console.LireLigne(1000)), "");
  EXPECT_EQ(code, 0);
}

// Without a saved server the remote-servers list is the entity shown (the window takes its title);
// with one, the bar selects the server, which the console reached (its title names the server
// the fake data server says it is).
TEST(ConsoleDistanteSousXvfb, ItShowsTheRemoteServersListOrTheSavedServerAndAStopOrderEndsIt) {
  // Without this tool no title would ever be found, and each launch would wait its full 20 s for
  // nothing.
  ASSERT_TRUE(test::CommandeDisponible("xwininfo"));
  const Ref<IInformationApplication> information = CreerInformationApplication();
  // xwininfo prints window names between quotes; searching with them requires the whole title, not
  // a part of a longer one.
  LancerConsoleDistante({},
                        UTF8Encode(Format(u"\"%s - Administration à distance\"", {information->LibelleVersion(4, 2)})));

  test::DossierTemporaire base;
  const TypeVersion version = information->GetVersion();
  const int port = test::PortTcpLibre();
  test::ProcessusExterne serveur(
      {test::ProgrammeFauxServeurDonnees(), "--base", base.Chemin().string(), "--port-socket", std::to_string(port),
       "--version",
       std::to_string(version.GetNumeroOuZero(0)) + "." + std::to_string(version.GetNumeroOuZero(1)) + ".0.0"});
  ASSERT_TRUE(serveur.Demarre());
  // The server says it is ready, then its port is tried, so the console is not launched against a
  // port that does not answer yet.
  ASSERT_EQ(serveur.LireLigne(30000), "pret");
  ASSERT_TRUE(test::AttendrePortTcp(port, &serveur));
  LancerConsoleDistante({port}, " / 127.0.0.1 - Serveur ");
  // Stopped only after the console has ended, since the console needs it during the whole launch.
  kill(serveur.Pid(), SIGTERM);
  serveur.Arreter();
}

TEST(ConsoleDistante, UnderARealXServer) {
  SessionXvfb session;
  // Two launches, each waited for 20 s at most, and their stops.
  const SessionXvfb::Resultat r = session.ExecuterEssai("ConsoleDistanteSousXvfb.*", 180000);
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // The exit code alone is not enough: a filter that matches no test also ends with 0. The summary
  // line shows that the inner test really ran and passed.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
