// The users list's in-place entries over a small users base whose users service answers in-process
// (each call a line, then applied): a user typed in the "new" row, a login too short, a refused
// "new" row retried as it was kept, the supervisor's cells, a surname renamed, emptied or refused
// by the server, the call each other column sends, the status and password entries with their
// rights, the telephones.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "lists/grid/KerbelListe.h"
#include "lists/selection/KBSelec.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/essais/Reference.h"
#include "screens/tests/BaseUtilisateursEcransEssai.h"
#include "screens/tests/EcransEssai.h"
#include "screens/tests/ServicesBaseUTIEssai.h"
#include "screens/utilisateurs/ContenuAffUtilisateur.h"
#include "tests/support/TournerBoucle.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/forms/I_Saisies.h"
#include "users/connexion/DroitsUTI.h"
#include "users/login/ColonnesUtilisateurs.h"
#include "users/schema/TableUTI_IdSourceIdentifiant.h"
#include "users/schema/TableUTI_PaysBU.h"
#include "users/stockage/tests/essai/BaseUTIEssai.h"
#include "users/stockage/tests/essai/GestionNetBaseNeutreEssai.h"

namespace orv {
namespace {

// Martin (the supervisor, "SPR"), Jean Dupont and Paul Durand, in a list of their columns 1 to 4.
class EditionUtilisateurs : public test::EcransEssai {
protected:
  // Rows go straight into the tables and not through the services, so Services->Appels is still
  // empty when a test begins and a test can compare the whole list of calls. The order counts: the
  // rows are stored, the content reads them, the list receives the content, and the form is shown
  // last.
  EditionUtilisateurs() {
    TXiUtilisateur& table = *Gestion->Base->GetTable<TXiUtilisateur>();
    const auto utilisateur = [&](uint32_t AIdent, StringView ANom, StringView APrenom, StringView ALogin) {
      TypeUtilisateur u = test::UtilisateurEssai(table, AIdent, ANom, APrenom, ALogin);
      // The ident is imposed here, so the table's counter is raised by hand and does not stay
      // below an ident already stored. With users 1, 2 and 3 it ends at 3 or more.
      if (AIdent > table.GetDernierIdent()) table.SetDernierIdent(AIdent);
      return table.AjouterArticle(&u);
    };
    Superviseur = utilisateur(1, u"Martin", u"", u"SPR");
    Dupont = utilisateur(2, u"Dupont", u"Jean", u"Jean.Dupont");
    Durand = utilisateur(3, u"Durand", u"Paul", u"Paul.Durand");
    // Durand's CAS identifier, "paul.cas", is the one ACasIdentifierAnotherUserHoldsIsRefused
    // tries to give to Dupont.
    TypeIdSourceIdentifiant cas;
    cas.Ident = 40;
    cas.NumeroUtilisateur = Durand;
    cas.SourceIdentifiant = SI_Cas;
    cas.Identifiant = TypeLoginOffusque::Create(u"paul.cas");
    Gestion->Base->GetTable<TXiIdSourceIdentifiant>()->AjouterArticle(&cas);
    // Takes the number returned by AjouterArticle, so the row must be stored first. It makes
    // Martin the user whose names and status the tests expect to be locked.
    table.SetUtilisateurReserve(Superviseur);

    FForme.SetBounds(0, 0, 700, 300);
    Contenu = std::make_unique<TContenuAffUtilisateur>(
        std::make_unique<TTableAffUtilisateur>(Ref<IGestionBaseUtilisateurs>(Gestion.get()), nullptr, cColUtiLogin),
        Ref<IGestionBaseUtilisateurs>(Gestion.get()), nullptr, 0, [] {});
    Contenu->GetTableAff().Table().Interfaceur()->SetEtatTri(0x0101);
    // Filled before the list receives the content, so the first display already has its three
    // rows.
    Contenu->GetTableAff().Remplir(false, 0, 0);
    Liste = new TListeSelec(&FForme);
    Liste->SetParent(&FForme);
    Liste->SetAlign(alClient);
    Liste->SetColonnesEditables({1, 2, 3, 4}, {1, 2, 3});
    Liste->SetColonnes({1, 2, 3, 4}, {160, 160, 160, 100}, {}, {});
    Liste->SetNombreLignesFixes(1);
    // The list gets a plain pointer and Contenu stays the owner, which is why the destructor
    // detaches it before releasing the content. The options give the list its "new" row and let
    // one entry lead to the next cell, on which Taper's lists of several texts depend.
    Liste->SetContenu(Contenu.get(), {cSelecAvecLigneNouveau, cSelecEditableDoubleClic, cSelecItererCreation});
    FForme.Show();
    // Lets the pending events of the display run before a test asks the grid for cell rectangles
    // or sends it clicks.
    TraiterEvenements();
  }
  // Puts back what outlives the fixture, the extensions dictionary, the timer and the entry state,
  // so that the next test starts from the same point. The content is detached and then destroyed
  // while the list still exists; the list goes later, with FForme.
  ~EditionUtilisateurs() override {
    // Done for each test, including those that did not call Droits. The dictionary is a singleton,
    // and rights left in it would apply to the next test.
    TSingletonDictionnaireExtensions::SupprimerExtension(IDroitGestionSecuriteUTI::IID);
    Liste->DetacherContenu();
    Contenu.reset();
    BoucleEssais().SupprimerMinuterie(FGarde);
    // Makes the steps of Taper still waiting in the loop obsolete: they carry the previous number
    // and return at once when they run in a later test.
    ++GenerationSaisie();
    // Etape types only when a field is declared and the state is esInit, so both are reset for the
    // next fixture.
    TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
    TSingletonGestionSaisies::SetEtatSaisie(esInit);
  }

  // The row of AUtilisateur as stored, AModifier applied, sent for AColonne: the failure's text ("" when none).
  std::string Envoyer(uint32_t AUtilisateur, int32_t AColonne,
                      const std::function<void(TypeAffUtilisateur&)>& AModifier) {
    // front() needs the user to have at least one row in the table; a number without a row must
    // not be passed.
    const uint32_t article = Contenu->GetTableAff().ArticlesUtilisateur(AUtilisateur).front();
    // Works on a copy: the stored row still has its old values when ValiderModification receives
    // the new ones.
    TypeAffUtilisateur contenu = *Contenu->GetTable().Contenu(article);
    AModifier(contenu);
    try {
      Contenu->ValiderModification(article, contenu, AColonne);
    } catch (const Exception& e) {
      // Turns the exception into its text, so a test compares a refusal and a success in the same
      // way: "" means that ValiderModification returned normally.
      return UTF8Encode(e.Message());
    }
    return "";
  }
  // Returns a copy taken at the time of the call, so it must be called again after a change to see
  // the new values. As in Envoyer, the user must have a row.
  TypeAffUtilisateur Rangee(uint32_t AUtilisateur) {
    return *Contenu->GetTable().Contenu(Contenu->GetTableAff().ArticlesUtilisateur(AUtilisateur).front());
  }
  // The connected user is AConnecte; superadministrator or not, may manage security or not.
  void Droits(uint32_t AConnecte, bool ASuperAdministrateur, bool ASecurite);

  // Reads the cells through GetTexteCellule, so the texts are those the list shows. Rows start at
  // 0, which leaves out the "new" row, read elsewhere as row -1.
  std::vector<String> Colonne(int32_t AColonne) {
    std::vector<String> textes;
    for (int32_t ligne = 0; ligne < Liste->NombreLignes(); ++ligne)
      textes.push_back(Contenu->GetTexteCellule(*Liste, AColonne, ligne));
    return textes;
  }
  // An absent login gives the number of rows and not -1: with three users, 3. Tests for presence
  // therefore compare the result with NombreLignes(). The row is looked up by login each time it
  // is needed, since a refresh can move it.
  int32_t Ligne(StringView ALogin) {
    const std::vector<String> logins = Colonne(cColUtiLogin);
    return static_cast<int32_t>(std::find(logins.begin(), logins.end(), ALogin) - logins.begin());
  }
  // One line per message in the form "title|text"; a message without a title starts with "|". The
  // messages pile up during a test, so a later check sees the earlier ones too.
  std::vector<std::string> Messages() const {
    std::vector<std::string> textes;
    for (const auto& appel : FMessages->Appels()) textes.push_back(UTF8Encode(appel.Titre + u"|" + appel.Texte));
    return textes;
  }
  // Edits the cell (row -1: the "new" row) and types the texts in the fields it opens, each ended
  // by Return; AAvant runs once the first field is open, before it is typed in.
  void Taper(int32_t ALigne, int32_t AColonne, std::vector<String> ATextes, std::function<void()> AAvant = {}) {
    TKerbelListe& grille = Liste->Grille();
    // The "new" row is the last of the grid's fixed rows, hence FixedRows() - 1. The rectangle
    // serves only for the click in that row; an ordinary row is reached by its grid coordinates.
    const TRect r = grille.CellRect(Liste->GetColonneListe(AColonne), grille.FixedRows() - 1, false);
    // Shared pointers, because each step is posted with its own copy of the lambda and the texts
    // must live until the last of them has run.
    const auto textes = std::make_shared<const std::vector<String>>(std::move(ATextes));
    const auto avant = std::make_shared<std::function<void()>>(std::move(AAvant));
    // Posted before the edit is started: if opening the field runs a loop of its own, the first
    // step is already in the queue to type in it. Posted afterwards, it would wait for a return
    // that depends on it.
    BoucleEssais().Poster([textes, avant, generation = GenerationSaisie()] { Etape(textes, avant, generation, 0, 0); });
    // The "new" row is entered by a click; a row's cell is edited as the grid's chain edits it.
    if (ALigne < 0)
      SimulerClic(grille, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    else
      grille.EditerCelluleSimple(TListCoord{Liste->GetColonneListe(AColonne), Liste->GetLigneListe(ALigne)});
    TraiterEvenements();
    // Each call must end with the entry closed. A field still open here would receive the texts of
    // the next call.
    EXPECT_EQ(TSingletonGestionSaisies::ControleDynamiqueSaisie(), nullptr) << "un champ reste ouvert";
  }
  // Types the text number AIndice, then posts itself for the next one. While no edit field is
  // ready it posts itself again with AEssais + 1, up to 200 times for each text, since the count
  // restarts at 0 when the text changes. Past that limit it stops without a word, and the check at
  // the end of Taper reports the field left open.
  static void Etape(const std::shared_ptr<const std::vector<String>>& ATextes,
                    const std::shared_ptr<std::function<void()>>& AAvant, int AGeneration, size_t AIndice,
                    int AEssais) {
    // Stops after the last text, or when the fixture that posted the step is gone: its destructor
    // has changed the generation. The test comes first because the lines below use the shared
    // entry state.
    if (AIndice >= ATextes->size() || AGeneration != GenerationSaisie()) return;
    IControleDynamiqueSaisie* editeur = TSingletonGestionSaisies::ControleDynamiqueSaisie();
    // Null when no entry is open, and also when the control being edited is not an edit field.
    // Both cases count as "not ready yet".
    auto* champ = editeur ? dynamic_cast<TCustomEdit*>(editeur->GetHandle()) : nullptr;
    if (!champ || TSingletonGestionSaisies::EtatSaisie() != esInit) {
      if (AEssais < 200) BoucleEssais().Poster([=] { Etape(ATextes, AAvant, AGeneration, AIndice, AEssais + 1); });
      return;
    }
    // Selects the current content so that the characters typed replace it: "Dupond" typed over
    // "Dupont" gives "Dupond" and not the two joined.
    champ->SelectAll();
    SimulerCaracteres((*ATextes)[AIndice]);
    // At this point the characters of the first text have been sent and its Return has not, so the
    // function finds the field open with the entry under way.
    if (AIndice == 0 && *AAvant) (*AAvant)();
    // Posted before Return is sent, for the same reason as in Taper: Return can open the next
    // cell's field, and the step that types in it must already be waiting.
    BoucleEssais().Poster([=] { Etape(ATextes, AAvant, AGeneration, AIndice + 1, 0); });
    SimulerTouche(VK_RETURN);
  }
  // A static of the function, shared by the fixtures that follow one another in the program. A
  // member would disappear with the fixture, and an old step could not tell that it is out of
  // date.
  static int& GenerationSaisie() {
    static int generation = 0;
    return generation;
  }

  // The order of these members is a rule: Services and Publication are built on Gestion's base, so
  // Gestion comes first and is destroyed after them.
  Ref<test::TGestionBaseUTIEcransEssai> Gestion = Creer<test::TGestionBaseUTIEcransEssai>();
  Ref<test::TServicesBaseUTIEcrans> Services = Creer<test::TServicesBaseUTIEcrans>(*Gestion->Base);
  // The same services object answers for both interfaces, so their calls land in one list,
  // Services->Appels, in the order they were sent.
  test::TPublicationServicesEcrans Publication{*Gestion->Base,
                                               {{IServiceUtilisateur::IID, Services->CommeIInterface()},
                                                {IServiceIdSourceIdentifiant::IID, Services->CommeIInterface()}}};
  // The numbers returned by AjouterArticle, not the idents 1, 2 and 3 given to the rows. The
  // expected calls are built from these.
  uint32_t Superviseur = 0, Dupont = 0, Durand = 0;
  // Declared before Contenu and so destroyed after it; the list it owns would outlive the content
  // without the detachment made in the destructor.
  TForm FForme{nullptr};
  std::unique_ptr<TContenuAffUtilisateur> Contenu;
  TListeSelec* Liste = nullptr;  // owned by the form
  // Cancels an entry that a fault left open, which would otherwise keep the program waiting. The
  // destructor removes the timer so that it does not fire in the middle of another test.
  TBoucleMessages::IdMinuterie FGarde = BoucleEssais().AjouterMinuterie(
      20000, [] { TSingletonGestionSaisies::SortirSiEnSaisie(true); }, true);
};

// Replaces the rights published before, so a test can call it several times, as the status test
// does: superadministrator, then not, then again.
void EditionUtilisateurs::Droits(uint32_t AConnecte, bool ASuperAdministrateur, bool ASecurite) {
  TSingletonDictionnaireExtensions::SupprimerExtension(IDroitGestionSecuriteUTI::IID);
  TSingletonDictionnaireExtensions::AjouterExtensions(
      {IDroitGestionSecuriteUTI::IID},
      Ref<IInterface>(
          Creer<test::TDroitsSecuriteUTIEssai>(AConnecte, ASuperAdministrateur, ASecurite)->CommeIInterface()));
}

// The three texts follow the cells in the order the entry visits them: login, surname, first name.
// Nothing is sent between the cells; a single "Creer" goes out once the last one is confirmed.
TEST_F(EditionUtilisateurs, AUserTypedInTheNewRowIsCreatedAndShown) {
  bool capture = false;
  Taper(-1, cColUtiLogin, {u"Marie.Curie", u"Curie ", u"Marie"}, [&] {
    // Lets the field paint the characters just sent, so that the capture shows them.
    TraiterEvenements();
    capture = ComparerAvecReference(*CaptureControle(FForme), "edition-utilisateur");
  });
  EXPECT_TRUE(capture);
  ASSERT_EQ(Services->Appels.size(), 1u);
  // The surname was typed "Curie " and is sent without its final space. The expected functions are
  // computed from the set holding FU_UtilisateurBase alone, so the test does not depend on the
  // bit's position.
  EXPECT_EQ(Services->Appels[0], "Creer |Curie|Marie|Marie.Curie|" +
                                     std::to_string(TypeFonctionsUtilisateur{FU_UtilisateurBase}.Octets()[0]));
  Liste->Actualiser(true);
  EXPECT_THAT(Colonne(cColUtiNom), testing::Contains(u"Curie"));
  EXPECT_FALSE(Contenu->EditionEnCours());
}

TEST_F(EditionUtilisateurs, ALoginOfOneCharacterIsRefusedAndNothingSent) {
  // Return alone in the empty row ends the round without a word.
  Taper(-1, cColUtiLogin, {u""});
  EXPECT_TRUE(Messages().empty());
  EXPECT_FALSE(Contenu->EditionEnCours());
  // One character is under the minimum of two: the refusal comes before the service is called, so
  // the list of calls stays empty.
  Taper(-1, cColUtiLogin, {u"X"});
  EXPECT_THAT(Messages(), testing::ElementsAre("Création impossible !|Le login doit avoir 2 caractères minimum"));
  EXPECT_TRUE(Services->Appels.empty());
  EXPECT_FALSE(Contenu->EditionEnCours());
}

// A refused round keeps the typed row; the next one goes on from its cells confirmed as they are
// (Return alone), an empty first name included.
TEST_F(EditionUtilisateurs, ARefusedNewRowIsRetriedWithoutRetyping) {
  const std::string fonctions = std::to_string(TypeFonctionsUtilisateur{FU_UtilisateurBase}.Octets()[0]);
  // Names the calls the services must refuse. A refused call is still recorded, which is why the
  // final check finds two "Creer" lines.
  Services->Refuser = {"Creer"};
  Taper(-1, cColUtiLogin, {u"Marie.Curie", u"Curie", u""});
  // This round is refused on the length of its login, without a call. The next check shows that
  // "M" did not replace the login kept from the round before.
  Taper(-1, cColUtiLogin, {u"M"});
  EXPECT_EQ(Contenu->GetTexteCellule(*Liste, cColUtiLogin, -1), u"Marie.Curie");
  Services->Refuser.clear();
  Taper(-1, cColUtiLogin, {u"", u"", u"Marie"});
  EXPECT_THAT(Messages(),
              testing::ElementsAre("Création impossible !|Il existe déjà un utilisateur avec ce nom et ce prénom.",
                                   "Création impossible !|Le login doit avoir 2 caractères minimum"));
  // Three rounds but two calls: the first with an empty first name, refused by the server, and the
  // last with "Marie". The round of the login "M" sent nothing.
  EXPECT_THAT(Services->Appels, testing::ElementsAre("Creer |Curie||Marie.Curie|" + fonctions,
                                                     "Creer |Curie|Marie|Marie.Curie|" + fonctions));
  Liste->Actualiser(true);
  // Ligne returns the number of rows for an absent login, so "less than" means that the user is
  // found.
  EXPECT_LT(Ligne(u"Marie.Curie"), Liste->NombreLignes());
  // Once the user is created the kept row is emptied, and the next entry in row -1 starts from
  // nothing.
  EXPECT_EQ(Contenu->GetTexteCellule(*Liste, cColUtiLogin, -1), u"");
  EXPECT_FALSE(Contenu->EditionEnCours());
}

TEST_F(EditionUtilisateurs, TheSupervisorsNamesCannotChange) {
  const int32_t ligne = Ligne(u"SPR");
  // Goes through the columns from the login to the title, which follow one another: four columns,
  // hence the four messages below, in the same order.
  for (int32_t colonne = cColUtiLogin; colonne <= cColUtiCivilite; ++colonne) {
    // Each call has its own variable for the row, so whatever a call does to it cannot reach the
    // next column.
    int32_t l = ligne;
    EXPECT_FALSE(Contenu->EditerCellule(*Liste, cEditSelecCellule, colonne, l));
  }
  EXPECT_THAT(Messages(), testing::ElementsAre("|Impossible de modifier l'identifiant de connexion \"Martin\" !",
                                               "|Impossible de modifier le nom de l'utilisateur \"Martin\" !",
                                               "|Impossible de modifier le prénom de l'utilisateur \"Martin\" !",
                                               "|Impossible de modifier la civilité de l'utilisateur \"Martin\" !"));
  EXPECT_TRUE(Services->Appels.empty());
}

TEST_F(EditionUtilisateurs, ASurnameIsSentEmptiedOrRefusedByTheServer) {
  Taper(Ligne(u"Jean.Dupont"), cColUtiNom, {u"Dupond"});
  EXPECT_THAT(Services->Appels, testing::ElementsAre("ModifierNom " + std::to_string(Dupont) + " Dupond"));
  EXPECT_EQ(Contenu->GetTexteCellule(*Liste, cColUtiNom, Ligne(u"Jean.Dupont")), u"Dupond");
  Services->Appels.clear();
  // Two spaces count as an empty surname: the entry is refused before the service is called.
  Taper(Ligne(u"Jean.Dupont"), cColUtiNom, {u"  "});
  EXPECT_THAT(Messages(), testing::ElementsAre("|La saisie du nom est obligatoire"));
  EXPECT_TRUE(Services->Appels.empty());
  // The refusal is imposed here and does not come from a real clash: Jean Dupont renamed "Durand"
  // would still differ from Paul Durand by his first name.
  Services->Refuser = {"ModifierNom"};
  Taper(Ligne(u"Jean.Dupont"), cColUtiNom, {u"Durand"});
  // The first message is that of the blank surname above, since the messages are not cleared
  // within the test.
  EXPECT_THAT(Messages(), testing::ElementsAre(
                              "|La saisie du nom est obligatoire",
                              "Modification impossible !|Il existe déjà un utilisateur avec ce nom et ce prénom."));
  // After the refusal the row still shows "Dupond", the last surname the server accepted, and not
  // the "Durand" that was typed.
  EXPECT_EQ(Contenu->GetTexteCellule(*Liste, cColUtiNom, Ligne(u"Jean.Dupont")), u"Dupond");
  EXPECT_FALSE(Contenu->EditionEnCours());
}

// The identifier is compared without regard to case, since "PAUL.CAS" meets the stored "paul.cas",
// and the refusal comes before any call is sent. A free identifier is sent in two calls, the
// erasing first, even though Dupont had none.
TEST_F(EditionUtilisateurs, ACasIdentifierAnotherUserHoldsIsRefused) {
  const auto envoyer = [&](StringView AIdentifiant) -> std::string {
    const uint32_t article = Contenu->GetTableAff().ArticlesUtilisateur(Dupont).front();
    TypeAffUtilisateur contenu = *Contenu->GetTable().Contenu(article);
    contenu.IdentifiantCas = String(AIdentifiant);
    try {
      Contenu->ValiderModification(article, contenu, cColUtiIdentCas);
    } catch (const Exception& e) {
      return UTF8Encode(e.Message());
    }
    return "";
  };
  EXPECT_EQ(envoyer(u"PAUL.CAS"), "L'identifiant est déjà affecté à un autre utilisateur.");
  EXPECT_TRUE(Services->Appels.empty());
  EXPECT_EQ(envoyer(u"jean.cas"), "");
  EXPECT_THAT(Services->Appels, testing::ElementsAre("EffacerIdentifiantCASTableau " + std::to_string(Dupont),
                                                     "ModifierIdentifiantCAS " + std::to_string(Dupont) + " jean.cas"));
}

// Each column sends its own call with the user's value; the row then shows it.
TEST_F(EditionUtilisateurs, EachColumnSendsItsCall) {
  TBaseXiUTI& base = *Gestion->Base;
  TXiUtilisateur& utilisateurs = *base.GetTable<TXiUtilisateur>();
  TypePaysBU pays;
  pays.Ident = 70;
  pays.Nom = u"Belgique";
  const uint32_t belgique = base.GetTable<TXiPaysBU>()->AjouterArticle(&pays);
  const std::string n = std::to_string(Dupont);
  // One case per column: the change made to the row and the exact calls it must send, in order.
  struct Cas {
    int32_t Colonne;
    std::function<void(TypeAffUtilisateur&)> Modifier;
    std::vector<std::string> Appels;
  };
  // For the address, cColUtiAdresse1 + 2 is the third line, hence Adresse3, and the recorded call
  // gives the size of the encrypted value instead of its text. The country is sent as the row
  // number returned by AjouterArticle and not as the ident 70.
  const std::vector<Cas> cas{
      {cColUtiActif,
       [](TypeAffUtilisateur& AContenu) {
         AContenu.Utilisateur.CaracteristiquesUtilisateur.Inclure(CU_ConnexionInterdite);
         AContenu.EstDesactive = true;
       },
       {"GererDesactivation " + n + " 1"}},
      {cColUtiStatut,
       [](TypeAffUtilisateur& AContenu) { AContenu.Utilisateur.FonctionsUtilisateur.Inclure(FU_AdminBasePotentiel); },
       {"ModifierFonctions " + n + " " +
        std::to_string(TypeFonctionsUtilisateur{FU_UtilisateurBase, FU_AdminBasePotentiel}.Octets()[0])}},
      {cColUtiAdresse1 + 2,
       [&](TypeAffUtilisateur& AContenu) { AContenu.Utilisateur.Adresse3 = utilisateurs.ChiffrerChaine(u"Bât. B"); },
       {"ModifierAdresse3 " + n + " " + std::to_string(utilisateurs.ChiffrerChaine(u"Bât. B").FValeurChiffree.size())}},
      {cColUtiPays,
       [&](TypeAffUtilisateur& AContenu) { AContenu.Utilisateur.NumeroPays = belgique; },
       {"ModifierTableauPays " + n + " " + std::to_string(belgique)}},
      {cColUtiIdentWsFed,
       [](TypeAffUtilisateur& AContenu) { AContenu.IdentifiantWsFed = u"jean@ws"; },
       {"IdSource.Modifier " + n + " " + std::to_string(static_cast<int>(SI_WsFed)) + " jean@ws"}},
  };
  // The cases share the same user and their effects add up: the row disabled by the first case is
  // still disabled at the end of the test, where it is checked.
  for (const Cas& c : cas) {
    Services->Appels.clear();
    EXPECT_EQ(Envoyer(Dupont, c.Colonne, c.Modifier), "") << c.Colonne;
    EXPECT_EQ(Services->Appels, c.Appels) << c.Colonne;
  }
  // A new identifier replaces the record of the old one.
  const uint32_t ancien =
      Gestion->Base->GetTable<TXiIdSourceIdentifiant>()->NumeroIdSourceDUtilisateur(Dupont, SI_WsFed);
  // The record was made by the last case of the table above. Without it the deletion expected
  // below would have nothing to name.
  ASSERT_NE(ancien, 0u);
  Services->Appels.clear();
  EXPECT_EQ(
      Envoyer(Dupont, cColUtiIdentWsFed, [](TypeAffUtilisateur& AContenu) { AContenu.IdentifiantWsFed = u"jd@ws"; }),
      "");
  // The old record is deleted by its own number before the new identifier is sent: two calls, in
  // this order.
  EXPECT_THAT(Services->Appels, testing::ElementsAre("IdSource.Supprimer " + std::to_string(ancien),
                                                     "IdSource.Modifier " + n + " " +
                                                         std::to_string(static_cast<int>(SI_WsFed)) + " jd@ws"));
  Liste->Actualiser(true);
  EXPECT_EQ(Contenu->GetTexteCellule(*Liste, cColUtiPays, Ligne(u"Jean.Dupont")), u"Belgique");
  EXPECT_EQ(Contenu->GetTexteCellule(*Liste, cColUtiIdentWsFed, Ligne(u"Jean.Dupont")), u"jd@ws");
  EXPECT_TRUE(Rangee(Dupont).EstDesactive);
}

// Emptying a number also erases its dialling code, on the server and in the row; a mobile number
// without a code gets the default one, and the user is told.
TEST_F(EditionUtilisateurs, TelephonesKeepTheirDiallingCodesInStep) {
  // The telephone numbers are stored encrypted, so each reading or writing of a number or a code
  // needs this provider.
  IFournisseurChiffreurs& fournisseur = *Gestion->Base->GetTable<TXiUtilisateur>()->GetFournisseurChiffreurs();
  const std::string n = std::to_string(Dupont);
  // Prepares a fixed line that has both its code, 33, and its number. The calls it sends are
  // cleared just after and are not part of the check.
  Envoyer(Dupont, cColUtiTelFixe, [&](TypeAffUtilisateur& AContenu) {
    AContenu.Utilisateur.TelephoneFixe.SetIndicatif(u"33", fournisseur);
    AContenu.Utilisateur.TelephoneFixe.SetNumero(u"0145678912", fournisseur);
  });
  Services->Appels.clear();
  EXPECT_EQ(
      Envoyer(Dupont, cColUtiTelFixe,
              [&](TypeAffUtilisateur& AContenu) { AContenu.Utilisateur.TelephoneFixe.SetNumero(u"", fournisseur); }),
      "");
  // The change touches the number alone, yet two calls go out: the empty number, then the empty
  // code.
  EXPECT_THAT(Services->Appels, testing::ElementsAre("ModifierNumeroTelephoneFixe " + n + " ",
                                                     "ModifierIndicatifTelephoneFixe " + n + " "));
  EXPECT_EQ(Rangee(Dupont).Utilisateur.TelephoneFixe.GetIndicatif(fournisseur), u"");

  Services->Appels.clear();
  EXPECT_EQ(Envoyer(Dupont, cColUtiTelPortable,
                    [&](TypeAffUtilisateur& AContenu) {
                      AContenu.Utilisateur.TelephonePortable.SetNumero(u"0612345678", fournisseur);
                    }),
            "");
  EXPECT_THAT(Services->Appels, testing::ElementsAre("ModifierNumeroTelephonePortable " + n + " 0612345678",
                                                     "ModifierIndicatifTelephonePortable " + n + " 33"));
  EXPECT_EQ(Rangee(Dupont).Utilisateur.TelephonePortable.GetIndicatif(fournisseur), u"33");
  // A single message so far, that of the mobile number: emptying the fixed line erased its code
  // without telling the user anything.
  ASSERT_EQ(TextesMessages().size(), 1u);
  EXPECT_TRUE(TextesMessages()[0].starts_with(u"L'indicatif téléphonique ne peut pas être vide."));
  // When the server refuses the call, the failure reaches the caller as an exception, whose text
  // Envoyer returns.
  Services->Refuser = {"ModifierNumeroTelephoneFixe"};
  EXPECT_EQ(
      Envoyer(Dupont, cColUtiTelFixe,
              [&](TypeAffUtilisateur& AContenu) { AContenu.Utilisateur.TelephoneFixe.SetNumero(u"01", fournisseur); }),
      "L'utilisateur n'a pas pu être modifié.");
}

// The status: never the supervisor's, only by a superadministrator, and giving up one's own
// superadministration is asked first.
TEST_F(EditionUtilisateurs, TheStatusIsChosenBySuperAdministratorsOnly) {
  int32_t ligne = Ligne(u"SPR");
  // Both rights are granted, so the refusal that follows can only be due to the supervisor's row.
  Droits(Dupont, true, true);
  EXPECT_FALSE(Contenu->EditerCellule(*Liste, cEditSelecCellule, cColUtiStatut, ligne));
  // The right to manage security is kept and the superadministrator's is withdrawn: the first does
  // not replace the second for the status column.
  Droits(Dupont, false, true);
  ligne = Ligne(u"Paul.Durand");
  EXPECT_FALSE(Contenu->EditerCellule(*Liste, cEditSelecCellule, cColUtiStatut, ligne));
  EXPECT_EQ(TextesMessages(),
            (std::vector<String>{u"Le superviseur est toujours superadministrateur !",
                                 u"Seul un superadministrateur peut permettre à un utilisateur de devenir "
                                 u"\"Administrateur de planning\"."}));
  EXPECT_FALSE(Contenu->EditionEnCours());

  // Dupont, superadministrator, chooses "Utilisateur" for himself and answers No, then Yes.
  Envoyer(Dupont, cColUtiStatut, [](TypeAffUtilisateur& AContenu) {
    AContenu.Utilisateur.FonctionsUtilisateur.Inclure(FU_SuperAdministrateur);
    AContenu.Utilisateur.FonctionsUtilisateur.Inclure(FU_AdminBasePotentiel);
  });
  Droits(Dupont, true, true);
  // Prepares what will be done in the choice window; it must be called before EditerCellule, which
  // opens that window, and again for each opening.
  const auto choisirUtilisateur = [] {
    test::QuandModale([](TCustomForm& AFiche) {
      auto& fenetre = dynamic_cast<TKBSelec&>(AFiche);
      TListeSelec& liste = fenetre.Liste();
      // Row 2 of the choice window is "Utilisateur", as the functions sent at the end of the test
      // confirm.
      const TRect r = liste.Grille().CellRect(0, liste.GetLigneListe(2), false);
      SimulerClic(liste.Grille(), TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
      TraiterEvenements();
      SimulerClic(*fenetre.BoutonValider,
                  TPoint{fenetre.BoutonValider->Width() / 2, fenetre.BoutonValider->Height() / 2});
    });
  };
  Services->Appels.clear();
  // The answer is queued before the question is asked. No leaves the functions as they are, and
  // EditerCellule returns false without a call.
  FMessages->Repondre({mrNo});
  choisirUtilisateur();
  ligne = Ligne(u"Jean.Dupont");
  EXPECT_FALSE(Contenu->EditerCellule(*Liste, cEditSelecCellule, cColUtiStatut, ligne));
  EXPECT_TRUE(Services->Appels.empty());
  EXPECT_TRUE(TextesMessages().back().starts_with(u"Attention, vous avez demandé de vous supprimer les droits"));
  FMessages->Repondre({mrYes});
  choisirUtilisateur();
  EXPECT_TRUE(Contenu->EditerCellule(*Liste, cEditSelecCellule, cColUtiStatut, ligne));
  // After Yes the user keeps FU_UtilisateurBase alone: the two functions added at the start of
  // this part are both withdrawn by one call.
  EXPECT_THAT(Services->Appels,
              testing::ElementsAre("ModifierFonctions " + std::to_string(Dupont) + " " +
                                   std::to_string(TypeFonctionsUtilisateur{FU_UtilisateurBase}.Octets()[0])));
}

// A password needs the right to manage security; the user's own is sent as chosen, another's as
// initial, and the typed value leaves the row.
TEST_F(EditionUtilisateurs, APasswordIsSentAsChosenForOneselfAndAsInitialForOthers) {
  // Dupont is the connected user here, so Durand's row is another's and Dupont's row is his own in
  // the rest of the test.
  Droits(Dupont, false, false);
  int32_t ligne = Ligne(u"Paul.Durand");
  EXPECT_FALSE(Contenu->EditerCellule(*Liste, cEditSelecCellule, cColUtiMotDePasse, ligne));
  EXPECT_EQ(TextesMessages(), std::vector<String>{u"Vos droits sont insuffisants."});
  Droits(Dupont, true, true);
  const auto motDePasse = [](TypeAffUtilisateur& AContenu) {
    AContenu.MotDePasseSaisi = TypeMotDePasseOffusque::Create(u"Tr3s-Long-Secret");
  };
  EXPECT_EQ(Envoyer(Durand, cColUtiMotDePasse, motDePasse), "");
  EXPECT_EQ(Envoyer(Dupont, cColUtiMotDePasse, motDePasse), "");
  // Two different calls for the same typed password, chosen by whether the row is the connected
  // user's. The recorded lines do not contain the password.
  EXPECT_THAT(Services->Appels,
              testing::ElementsAre("AffecterMotDePasseInitial " + std::to_string(Durand) + "  0",
                                   "AffecterMotDePassePersonnalise " + std::to_string(Dupont) + "  0"));
  EXPECT_TRUE(Rangee(Durand).Utilisateur.SecretAuthentification.EstUnMotDePasseInitial());
  EXPECT_TRUE(Rangee(Dupont).Utilisateur.SecretAuthentification.EstUnMotDePassePersonnalise());
  EXPECT_EQ(Rangee(Dupont).MotDePasseSaisi.ValeurOffusquee.Taille(), 0u);
}

}  // namespace
}  // namespace orv
