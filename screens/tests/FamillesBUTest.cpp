// The families window of the users base and its two lists over a small base whose families services
// answer in-process (each call recorded as a line, then applied to the base): the rows and their
// order, the questions and refusals of the deletions, the "new" row typed in place and the name the
// server refuses, the sub-families shown for one selected family, the deferred entry that outlives
// its window, and the users list's title buttons that lead to these windows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "lists/grid/KerbelListe.h"
#include "lists/selection/KBSelec.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Reference.h"
#include "screens/communs/EditeurPolitiqueMotDePasse.h"
#include "screens/tests/BaseUtilisateursEcransEssai.h"
#include "screens/tests/EcransEssai.h"
#include "screens/tests/ServicesBaseUTIEssai.h"
#include "screens/utilisateurs/AffCP_FamillesBU.h"
#include "screens/utilisateurs/AffCP_SelecFamillesBU.h"
#include "screens/utilisateurs/ContenuAffUtilisateur.h"
#include "screens/utilisateurs/FicheCP_EditionFamilles.h"
#include "tests/support/TournerBoucle.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/forms/I_Saisies.h"
#include "ui/menus/KBPopupMenu.h"
#include "users/login/ColonnesUtilisateurs.h"
#include "users/schema/TableUTI_RelationFamilleBU.h"
#include "users/schema/TableUTI_SousFamilleBU.h"
#include "users/stockage/tests/essai/BaseUTIEssai.h"
#include "users/stockage/tests/essai/GestionNetBaseNeutreEssai.h"

namespace orv {
namespace {

// Stores a row with an imposed ident and returns its row number, the value other tables use to
// refer to it. The row is taken by value, so the caller's variable stays as it was.
template <class T>
uint32_t Ajouter(TXiClientServeur_& ATable, T AArticle) {
  // Keeps the table's counter at or above the idents imposed: families 10, 11 and 12 leave it at
  // 12 or more.
  if (AArticle.Ident > ATable.GetDernierIdent()) ATable.SetDernierIdent(AArticle.Ident);
  return ATable.AjouterArticle(&AArticle);
}

// Families "sport" (used), "Classe" (used through its sub-family "6A"; "6B" unused) and "Atelier";
// user 1 is in "6A" and in "Rugby".
class FamillesBU : public test::EcransEssai {
protected:
  // The rows are stored in the order of their references: user and families first, then the
  // sub-families, which hold a family's number, then the relations, which hold the numbers of all
  // three.
  FamillesBU() {
    TBaseXiUTI& base = *Gestion->Base;
    auto& familles = *base.GetTable<TXiFamilleBU>();
    auto& rubriques = *base.GetTable<TXiSousFamilleBU>();
    auto& relations = *base.GetTable<TXiRelationFamilleBU>();
    const auto famille = [&](uint32_t AIdent, StringView ANom, TypeGenresFamillesBU AGenres) {
      TypeFamilleBU f;
      f.Ident = AIdent;
      f.GUID = CreateGUID();
      f.Nom = String(ANom);
      f.GenresFamilles = AGenres;
      return Ajouter(familles, f);
    };
    const auto rubrique = [&](uint32_t AIdent, StringView ANom, uint32_t AFamille) {
      TypeSousFamilleBU s;
      s.Ident = AIdent;
      s.GUID = CreateGUID();
      s.Nom = String(ANom);
      s.NumeroFamille = AFamille;
      return Ajouter(rubriques, s);
    };
    TypeUtilisateur u;
    base.GetTable<TXiUtilisateur>()->ArticleVide(&u);
    u.Ident = 1;
    u.Nom = u"Dupont";
    Utilisateur = Ajouter(*base.GetTable<TXiUtilisateur>(), u);
    // The three genres differ on purpose: "sport" serves users and profiles, "Classe" users alone,
    // "Atelier" profiles alone. So "Atelier" is missing wherever a test expects the families of
    // users.
    Sport = famille(10, u"sport", {GFBU_Utilisateur, GFBU_GroupeUtilisateurs});
    Classe = famille(11, u"Classe", {GFBU_Utilisateur});
    Atelier = famille(12, u"Atelier", {GFBU_GroupeUtilisateurs});
    SixA = rubrique(20, u"6A", Classe);
    SixB = rubrique(21, u"6B", Classe);
    Rugby = rubrique(22, u"Rugby", Sport);
    // These two relations are what makes a sub-family "in use". "6B" gets none, so it is the one
    // that can be deleted.
    for (const uint32_t s : {SixA, Rugby}) {
      TypeRelationFamilleBU r;
      // Built from the sub-family's row number, so the two relations have different idents.
      r.Ident = 30 + s;
      r.GenreElement = GFBU_Utilisateur;
      r.NumeroElement = Utilisateur;
      // The family must be the one that holds the sub-family, "Classe" for "6A" and "sport" for
      // "Rugby", since a relation is looked up by both numbers.
      r.NumeroFamille = s == SixA ? Classe : Sport;
      r.NumeroSousFamille = s;
      Ajouter(relations, r);
    }
  }
  // The windows are local to the tests and already destroyed here; what remains to put back is the
  // guard timer and the entry state shared by the program.
  ~FamillesBU() override {
    BoucleEssais().SupprimerMinuterie(FGarde);
    ++GenerationSaisie();
    TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
    TSingletonGestionSaisies::SetEtatSaisie(esInit);
  }

  // Gives the windows and tables a reference of their own to the base the fixture holds.
  Ref<IGestionBaseUtilisateurs> Acces() const { return Ref<IGestionBaseUtilisateurs>(Gestion.get()); }
  // The column's texts of AListe as it shows them.
  static std::vector<String> Textes(TListeSelec& AListe, int32_t AColonne) {
    std::vector<String> textes;
    for (int32_t ligne = 0; ligne < AListe.NombreLignes(); ++ligne)
      textes.push_back(AListe.Contenu()->GetTexteCellule(AListe, AColonne, ligne));
    return textes;
  }
  // The row of AListe whose column 0 reads ANom.
  static int32_t Ligne(TListeSelec& AListe, StringView ANom) {
    // Compares the texts as shown, case included, and returns -1 when the name is absent. A test
    // that passes the result on must therefore name a row that is displayed.
    const std::vector<String> textes = Textes(AListe, 0);
    const auto it = std::find(textes.begin(), textes.end(), ANom);
    return it == textes.end() ? -1 : static_cast<int32_t>(it - textes.begin());
  }
  static void Cliquer(TListeSelec& AListe, int32_t ALigne, TShiftState AShift = {}) {
    // Clicks in the middle of the row's first cell. With ssCtrl in AShift the row is added to the
    // selection instead of replacing it.
    const TRect r = AListe.GetRectCelluleContenu(ALigne, 0);
    SimulerClic(AListe.Grille(), TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}, mbLeft, AShift);
    // The selection's effects, such as showing the sub-families, are awaited here so that the
    // caller can check them at once.
    TraiterEvenements();
  }
  // Double-clicks the "new" row, then types ATexte and Return into the field it opens.
  static void CreerParSaisie(TListeSelec& AListe, StringView ATexte) {
    TKerbelListe& grille = AListe.Grille();
    // The "new" row is the last fixed row of the grid, just above the first row of the content.
    const TRect r = grille.CellRect(AListe.GetColonneListe(0), grille.FixedRows() - 1, false);
    const auto texte = std::make_shared<const String>(ATexte);
    // The typing is queued before the click, so that it is already waiting if the click opens the
    // field in a loop of its own.
    BoucleEssais().Poster([texte, generation = GenerationSaisie()] { EtapeSaisie(texte, generation, 0); });
    SimulerClic(grille, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    TraiterEvenements();
  }
  // Types one text and stops. As long as no edit field is ready it posts itself again, up to 200
  // times; a step from a fixture already destroyed sees another generation and leaves without
  // touching the shared entry.
  static void EtapeSaisie(const std::shared_ptr<const String>& ATexte, int AGeneration, int AEssais) {
    if (AGeneration != GenerationSaisie()) return;
    IControleDynamiqueSaisie* editeur = TSingletonGestionSaisies::ControleDynamiqueSaisie();
    auto* champ = editeur ? dynamic_cast<TCustomEdit*>(editeur->GetHandle()) : nullptr;
    if (!champ || TSingletonGestionSaisies::EtatSaisie() != esInit) {
      if (AEssais < 200) BoucleEssais().Poster([=] { EtapeSaisie(ATexte, AGeneration, AEssais + 1); });
      return;
    }
    // Replaces the field's content instead of adding to it.
    champ->SelectAll();
    SimulerCaracteres(*ATexte);
    SimulerTouche(VK_RETURN);
  }
  static int& GenerationSaisie() {
    static int generation = 0;
    return generation;
  }
  // The window shown at its size, both lists made.
  std::unique_ptr<TFicheEditionFamillesBU> Fiche() {
    // Created without an owner, so the unique_ptr returned is the one that destroys the window; a
    // test can close it early with reset().
    auto fiche = std::make_unique<TFicheEditionFamillesBU>(nullptr, Acces());
    fiche->SetLeft(0);
    fiche->SetTop(0);
    fiche->Show();
    // The events of the display must have run before the tests use the two lists.
    TraiterEvenements();
    return fiche;
  }
  // One line per message, "title|text"; a question without a title starts with "|". The tests
  // often read the last one, since the messages pile up.
  std::vector<std::string> Messages() const {
    std::vector<std::string> textes;
    for (const auto& appel : FMessages->Appels()) textes.push_back(UTF8Encode(appel.Titre + u"|" + appel.Texte));
    return textes;
  }

  // Built first and destroyed after Services and Publication, which both work on its base.
  Ref<test::TGestionBaseUTIEcransEssai> Gestion = Creer<test::TGestionBaseUTIEcransEssai>();
  Ref<test::TServicesBaseUTIEcrans> Services = Creer<test::TServicesBaseUTIEcrans>(*Gestion->Base);
  // One object answers for the three services, so the calls on families, sub-families and
  // relations are recorded in a single ordered list.
  test::TPublicationServicesEcrans Publication{*Gestion->Base,
                                               {{IServiceFamilleBU::IID, Services->CommeIInterface()},
                                                {IServiceSousFamilleBU::IID, Services->CommeIInterface()},
                                                {IServiceRelationFamilleBU::IID, Services->CommeIInterface()}}};
  // Row numbers returned by Ajouter and not the idents 10 to 22; the expected calls are written
  // with them.
  uint32_t Sport = 0, Classe = 0, Atelier = 0, SixA = 0, SixB = 0, Rugby = 0, Utilisateur = 0;
  // A field a fault left open is cancelled rather than hanging the program.
  TBoucleMessages::IdMinuterie FGarde = BoucleEssais().AjouterMinuterie(
      20000, [] { TSingletonGestionSaisies::SortirSiEnSaisie(true); }, true);
};

TEST_F(FamillesBU, FamiliesComeByNameIgnoringCaseWithTheirGenresInTheirOrder) {
  TTableAffFamillesBU table(Acces());
  table.Remplir();
  std::vector<String> lignes;
  for (int32_t ligne = 0; ligne < table.Table().NombreArticlesIndex(); ++ligne) {
    // Goes from the displayed position to the row number in the index order, so the lines built
    // here check the sort as well as the texts.
    const uint32_t article = table.NumeroArticleDeLigne(ligne);
    lignes.push_back(table.GetTexteColonne(article, *table.ContenuPourColonne(article, 0), 0) + u"|" +
                     table.GetTexteColonne(article, *table.ContenuPourColonne(article, 1), 1));
  }
  EXPECT_THAT(lignes, testing::ElementsAre(u"Atelier|Profils d'utilisation", u"Classe|Utilisateurs",
                                           u"sport|Utilisateurs, Profils d'utilisation"));
  // Filling with one family keeps its sub-families alone: "6A" and "6B", two of the three stored,
  // without "Rugby".
  TTableAffSousFamillesBU rubriques(Acces());
  rubriques.Remplir(Classe);
  EXPECT_EQ(rubriques.Famille(), Classe);
  EXPECT_EQ(rubriques.Table().NombreArticlesIndex(), 2);
}

// A family in use can be deleted, unlike a sub-family in use: the question gives the number in
// use, and Yes sends the whole selection in one call.
TEST_F(FamillesBU, DeletingFamiliesNamesThoseInUseAndSendsThemAllOnYes) {
  struct Cas {
    std::vector<StringView> Selection;
    TModalResult Reponse;
    std::string Question;
    std::vector<std::string> Appels;
  };
  // In the first case "sport" is in use through "Rugby" and "Classe" through "6A", while "Atelier"
  // is not: 2 out of 3. The second case takes the singular wording for 1 out of 1, and the third,
  // where nothing is in use, a plain confirmation.
  const std::vector<Cas> cas{
      {{u"sport", u"Classe", u"Atelier"},
       mrYes,
       "2 familles sur 3 sont utilisés\r\nConfirmez-vous leurs suppressions ainsi que celles de toutes les "
       "références à leurs rubriques ?",
       // In display order.
       {"Famille.SupprimerTableau " + std::to_string(Atelier) + "," + std::to_string(Classe) + "," +
        std::to_string(Sport)}},
      {{u"Classe"},
       mrNo,
       "1 famille sur 1 est utilisée\r\nConfirmez-vous sa suppression ainsi que celle de toutes les références à "
       "ses rubriques ?",
       {}},
      {{u"Atelier"},
       mrYes,
       "Confirmez-vous la suppression de la sélection ?",
       {"Famille.SupprimerTableau " + std::to_string(Atelier)}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Question);
    // A new window for each case, so that no selection or refresh carries over from the one
    // before.
    std::unique_ptr<TFicheEditionFamillesBU> fiche = Fiche();
    TListeSelec& liste = *fiche->ListeFamilles();
    TypeLignesSelec lignes;
    // The rows are given in the order of the selection, "sport" first, while the call expected for
    // this case lists them in display order: the numbers sent do not follow the order of this
    // vector.
    for (const StringView nom : c.Selection) lignes.push_back(Ligne(liste, nom));
    Services->Appels.clear();
    // The messages of the earlier cases are still recorded, so the test counts from here and
    // requires exactly one more.
    const size_t avant = FMessages->Appels().size();
    // The answer must be queued before the deletion is requested, since the question is asked
    // inside that call.
    FMessages->Repondre({c.Reponse});
    fiche->ContenuFamilles()->ConfirmerSuppression(liste, lignes);
    ASSERT_EQ(FMessages->Appels().size(), avant + 1);
    EXPECT_EQ(UTF8Encode(FMessages->Appels().back().Texte), c.Question);
    EXPECT_EQ(Services->Appels, c.Appels);
    // Read again either way: three rows, none deleted by this base.
    EXPECT_EQ(liste.NombreLignes(), 3);
  }
}

TEST_F(FamillesBU, SubFamiliesInUseAreNeverSent) {
  std::unique_ptr<TFicheEditionFamillesBU> fiche = Fiche();
  TTableAffSousFamillesBU& table = fiche->ContenuSousFamilles()->GetTable();
  // Fills the sub-families' table directly, without selecting a family in the window, and then has
  // the list read it again.
  table.Remplir(Classe);
  TListeSelec& liste = *fiche->ListeSousFamilles();
  liste.Actualiser(true);
  // One used, one not: the count, then only the unused one goes.
  FMessages->Repondre({mrYes});
  // "6A" holds user 1 and "6B" nobody: the question announces 1 out of 2 in use, and Yes concerns
  // the other one alone.
  fiche->ContenuSousFamilles()->ConfirmerSuppression(liste, {Ligne(liste, u"6A"), Ligne(liste, u"6B")});
  EXPECT_EQ(Messages().back(),
            "|1 rubriques sur 2 sont utilisées et ne peuvent pas être supprimées.\r\nConfirmez vous la suppression "
            "des autres rubriques sélectionnées ?");
  EXPECT_THAT(Services->Appels, testing::ElementsAre("SousFamille.SupprimerTableau " + std::to_string(SixB)));
  // The deletion was applied to the base and the list read again, so "6B" is gone.
  EXPECT_THAT(Textes(liste, 0), testing::ElementsAre(u"6A"));
  // Only the used one: explained, nothing sent.
  Services->Appels.clear();
  // With nothing left to delete there is no question to answer: a message explains the refusal,
  // and no answer is prepared for it.
  fiche->ContenuSousFamilles()->ConfirmerSuppression(liste, {Ligne(liste, u"6A")});
  EXPECT_EQ(Messages().back(), "Suppression impossible !|La rubrique sélectionnée est utilisée");
  EXPECT_TRUE(Services->Appels.empty());
}

TEST_F(FamillesBU, OneSelectedFamilyShowsItsSubFamiliesAndTwoHideThem) {
  std::unique_ptr<TFicheEditionFamillesBU> fiche = Fiche();
  EXPECT_EQ(fiche->Caption(), u"Familles");
  EXPECT_EQ(fiche->BtnFermer->Caption(), u"Fermer");
  EXPECT_EQ(fiche->BtnFermer->ModalResult(), mrClose);
  EXPECT_THAT(Textes(*fiche->ListeFamilles(), 0), testing::ElementsAre(u"Atelier", u"Classe", u"sport"));
  // No family is selected when the window opens, so the panel shows its caption in place of the
  // list.
  EXPECT_FALSE(fiche->ListeSousFamilles()->Visible());
  EXPECT_EQ(fiche->PanelListeSousFamilles->Caption(), u"Sélectionnez une seule famille pour voir ses rubriques.");
  EXPECT_TRUE(fiche->PanelListeSousFamilles->ShowCaption());
  // Row 1 is "Classe" in the order checked above, hence "6A" and "6B" below.
  Cliquer(*fiche->ListeFamilles(), 1);
  ASSERT_TRUE(fiche->ListeSousFamilles()->Visible());
  EXPECT_FALSE(fiche->PanelListeSousFamilles->ShowCaption());
  EXPECT_THAT(Textes(*fiche->ListeSousFamilles(), 0), testing::ElementsAre(u"6A", u"6B"));
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*fiche), "familles-rubriques"));
  // Ctrl adds row 2, "sport", to the selection. With two families there is no single one to
  // detail, so the list is hidden and the caption returns.
  Cliquer(*fiche->ListeFamilles(), 2, TShiftState{ssCtrl});
  EXPECT_FALSE(fiche->ListeSousFamilles()->Visible());
  EXPECT_TRUE(fiche->PanelListeSousFamilles->ShowCaption());
}

TEST_F(FamillesBU, AFamilyTypedInTheNewRowIsCreatedForUsersAndATakenNameIsExplained) {
  std::unique_ptr<TFicheEditionFamillesBU> fiche = Fiche();
  TListeSelec& liste = *fiche->ListeFamilles();
  // The spaces around the name are removed before the call, which receives "Musique".
  CreerParSaisie(liste, u"  Musique ");
  EXPECT_THAT(Services->Appels, testing::ElementsAre("Famille.Creer Musique|1"));
  // The new row takes its place by name, between "Classe" and "sport", and not at the end of the
  // list.
  EXPECT_THAT(Textes(liste, 0), testing::ElementsAre(u"Atelier", u"Classe", u"Musique", u"sport"));
  EXPECT_EQ(liste.Contenu()->GetTexteCellule(liste, 1, Ligne(liste, u"Musique")), u"Utilisateurs");
  // The entry of its first sub-family is queued.
  EXPECT_TRUE(fiche->EntreeDifferee());
  // The refusal is imposed on the call. The server's answer becomes a message, and the list keeps
  // the four rows it had after "Musique".
  Services->Refuser = {"Famille.Creer"};
  CreerParSaisie(liste, u"Classe");
  EXPECT_EQ(Messages().back(), "Création impossible !|Cette donnée existe déjà !");
  EXPECT_EQ(liste.NombreLignes(), 4);
}

// The entry into the sub-families is queued to run later, when the window may be gone. It must
// then find that out by itself and return without using the window.
TEST_F(FamillesBU, TheDeferredEntryOfAClosedWindowDoesNothing) {
  std::unique_ptr<TFicheEditionFamillesBU> fiche = Fiche();
  fiche->SurModificationFamilles(0);
  // This reference keeps the queued entry alive beyond the window's destruction, so the test can
  // run it afterwards.
  const Ref<TTraitementDiffereEntrerEnEditionSousFamilles> entree = fiche->EntreeDifferee();
  ASSERT_TRUE(entree);
  fiche.reset();
  EXPECT_TRUE(entree->Executer());
}

// Records the password rules window's openings.
class TEditeurPolitiqueEssai : public TObjetInterfacable, public IEditeurPolitiqueMotDePasse {
  ORV_CLASSE(TEditeurPolitiqueEssai, TObjetInterfacable, IEditeurPolitiqueMotDePasse)
public:
  TEditeurPolitiqueEssai() : TObjetInterfacable(true) {}
  // Opens nothing and returns at once; the count is enough to prove that the button reached the
  // editor.
  void Editer(const Ref<IGestionBaseUtilisateurs>&, const Ref<IInformationApplication>&) override { ++Ouvertures; }
  int Ouvertures = 0;
};

TEST_F(FamillesBU, TheUsersListTitlesLeadToThePasswordRulesAndTheFamiliesWindows) {
  int actualisations = 0;
  // The last argument is what the content calls when the list has to be refreshed; the test counts
  // these calls.
  TContenuAffUtilisateur contenu(std::make_unique<TTableAffUtilisateur>(Acces(), nullptr, cColUtiLogin), Acces(),
                                 nullptr, 0, [&] { ++actualisations; });
  TListeSelec liste(nullptr);
  // Returns a description of each title button together with the options that hold them, because
  // the test also needs the buttons' OnClick. A button that is not GB_Parametre is described as
  // GB_Popup.
  const auto boutons = [&](int32_t AColonne) {
    TypeOptionsAffichageTitre options;
    contenu.GetOptionsAffichageTitre(liste, -1, AColonne, options);
    std::vector<std::string> genres;
    for (const TypeBoutonCellule& b : options.FBoutonsCellule)
      genres.push_back(std::string(b.GenreBouton == GB_Parametre ? "GB_Parametre " : "GB_Popup ") + UTF8Encode(b.Hint));
    return std::make_pair(genres, options);
  };
  // Without a registered window the password column has no button.
  EXPECT_TRUE(boutons(cColUtiMotDePasse).first.empty());
  const Ref<TEditeurPolitiqueEssai> editeur = Creer<TEditeurPolitiqueEssai>();
  // The password column offers its button only while an editor is registered, which the test shows
  // by asking for the same column before and after this call.
  TSingletonDictionnaireExtensions::AjouterExtensions({IEditeurPolitiqueMotDePasse::IID},
                                                      Ref<IInterface>(editeur->CommeIInterface()));
  auto [genres, options] = boutons(cColUtiMotDePasse);
  // Withdrawn as soon as the buttons are read, so that a failed ASSERT below cannot leave the
  // editor registered for other tests.
  TSingletonDictionnaireExtensions::SupprimerExtension(IEditeurPolitiqueMotDePasse::IID);
  ASSERT_THAT(genres, testing::ElementsAre("GB_Parametre "));
  TComponent source(nullptr);
  // The button obtained earlier still opens the editor although the extension has been withdrawn,
  // and the list is refreshed once after it.
  options.FBoutonsCellule[0].OnClick(source);
  EXPECT_EQ(editeur->Ouvertures, 1);
  EXPECT_EQ(actualisations, 1);
  auto [genresFamille, optionsFamille] = boutons(cColUtiFamille);
  EXPECT_THAT(genresFamille, testing::ElementsAre("GB_Popup ", "GB_Parametre Accéder à la liste des familles"));
  EXPECT_EQ(optionsFamille.FTitreColBtnCle, u"Toutes les familles");
  // A column past the last user column has the button to the families window but not the popup,
  // which belongs to the column of the families.
  EXPECT_THAT(boutons(cDerniereColonneUtilisateur + 1).first,
              testing::ElementsAre("GB_Parametre Accéder à la liste des familles"));
  // The families popup opens with "Nouveau" before the families of users by name.
  optionsFamille.FBoutonsCellule[0].OnClick(source);
  // "Atelier" is not in the menu, since it serves profiles and not users.
  std::vector<String> items;
  for (int i = 0; i < contenu.MenuFamilles()->Items().Count(); ++i)
    items.push_back(contenu.MenuFamilles()->Items().Items(i)->Caption());
  EXPECT_THAT(items, testing::ElementsAre(u"Nouveau", u"Classe", u"sport"));
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// Users 1 (in "6A" and "Rugby") and 2 (in no sub-family) given to the families choice window, which
// the test drives: the rows and their boxes as shown, the boxes changed, then "Valider".
class SelecFamillesBU : public FamillesBU {
protected:
  // Runs after the base fixture's constructor, so the families and user 1 already exist. No
  // relation is added for this second user, which gives the mixed boxes when both are chosen.
  SelecFamillesBU() {
    TypeUtilisateur u;
    Gestion->Base->GetTable<TXiUtilisateur>()->ArticleVide(&u);
    u.Ident = 2;
    u.Nom = u"Martin";
    u.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(u"martin"));
    Second = Ajouter(*Gestion->Base->GetTable<TXiUtilisateur>(), u);
  }
  // What the window showed when it opened, before the boxes were changed. Choisir appends to
  // Lignes without emptying it, so a test that checks the rows uses a Vu not filled before.
  struct Vu {
    String Titre;
    String Colonne;
    std::vector<String> Lignes;  // "name:state", a family row as "[name]"
  };
  // Opens the window over AElements, opens every family, notes what it shows, inverts the boxes of the rows named in
  // AInverser (in turn), then validates; its answer.
  bool Choisir(const std::vector<uint32_t>& AElements, uint32_t AFamille, bool AToutes,
               const std::vector<StringView>& AInverser, Vu& AVu, bool ACapturer = false) {
    // Each opening starts with an empty list of calls, so a test sees what this validation alone
    // has sent.
    Services->Appels.clear();
    // Must be prepared before ChoisirFamillesBU, which opens the window and returns once it is
    // closed. The captures by reference remain valid because the function runs during that call.
    test::QuandModale([&](TCustomForm& AFiche) {
      auto& fenetre = dynamic_cast<TKBSelec&>(AFiche);
      TListeSelec& liste = fenetre.Liste();
      auto& contenu = dynamic_cast<TContenuSelecCP_Familles&>(*liste.Contenu());
      AVu.Titre = fenetre.Caption();
      AVu.Colonne = contenu.GetTitreColonne(liste, 0, -1);
      // The families open as the button that opens them all does.
      contenu.GetTable().ToutDeployer(true);
      // The table is opened first, then the list is told through the button's own handler, so that
      // the rows read below include the sub-families.
      contenu.SurBoutonDeploiement(liste, true);
      for (int32_t ligne = 0; ligne < liste.NombreLignes(); ++ligne) {
        // CheckInitiale is the state the box had on opening, written as a number after the name,
        // for example "6A:2". A family row has no box to report and is noted in brackets.
        const TypeContenuLigne rangee = contenu.GetLigne(ligne);
        const String nom = contenu.GetTexteCellule(liste, 0, ligne);
        AVu.Lignes.push_back(rangee.GenreLigne == cLigneFamilleBU
                                 ? u"[" + nom + u"]"
                                 : nom + u":" + IntToStr(static_cast<int32_t>(rangee.CheckInitiale)));
      }
      if (ACapturer) EXPECT_TRUE(ComparerAvecReference(*CaptureControle(fenetre), "choix-familles"));
      // The boxes are inverted one after the other, so a name given twice is inverted twice, which
      // is how a mixed box is brought to unchecked.
      for (const StringView nom : AInverser) liste.InverserCoche(Ligne(liste, nom), 0);
      SimulerClic(*fenetre.BoutonValider,
                  TPoint{fenetre.BoutonValider->Width() / 2, fenetre.BoutonValider->Height() / 2});
    });
    return ChoisirFamillesBU(Acces(), AElements, GFBU_Utilisateur, AFamille, AToutes);
  }
  std::string Creation(uint32_t AElement, uint32_t ASousFamille) const {
    return "Relation.Creer 0|" + std::to_string(AElement) + "|" + std::to_string(ASousFamille);
  }
  // Returns 0 when the relation does not exist; the tests use this to see that a user has left a
  // sub-family.
  uint32_t RelationDe(uint32_t AElement, uint32_t AFamille, uint32_t ASousFamille) const {
    return Gestion->Base->GetTable<TXiRelationFamilleBU>()->NumeroRelation(GFBU_Utilisateur, AElement, AFamille,
                                                                           ASousFamille);
  }
  uint32_t Second = 0;
};

// The chosen users are compared box by box with their relations: a box left alone sends nothing, a
// ticked box creates the missing relations, and a cleared box deletes the existing ones.
TEST_F(SelecFamillesBU, TheBoxesSayWhoIsPlacedAndValidatingWritesOnlyWhatChanged) {
  Vu vu;
  // 0 unchecked, 1 checked, 2 mixed; families of the users only, by name.
  ASSERT_TRUE(Choisir({Second, Utilisateur}, 0, true, {}, vu, true));
  EXPECT_EQ(vu.Titre, u"Familles d'utilisateurs");
  EXPECT_EQ(vu.Colonne, u"Familles");
  EXPECT_THAT(vu.Lignes, testing::ElementsAre(u"[Classe]", u"6A:2", u"6B:0", u"[sport]", u"Rugby:2"));
  EXPECT_THAT(Services->Appels, testing::IsEmpty()) << "mixed boxes left alone change nothing";

  // "6A" ticked: the second user joins it; the first keeps its relation (not made again).
  const uint32_t relation6A = RelationDe(Utilisateur, Classe, SixA);
  ASSERT_NE(relation6A, 0u);
  ASSERT_TRUE(Choisir({Utilisateur, Second}, 0, true, {u"6A"}, vu));
  // One call for two users: the relation of the first already existed. The check after it, on the
  // same number, shows that it was not deleted and made again.
  EXPECT_THAT(Services->Appels, testing::ElementsAre(Creation(Second, SixA)));
  EXPECT_EQ(RelationDe(Utilisateur, Classe, SixA), relation6A);

  // "Rugby" cleared (mixed, then checked, then clear): the first user leaves it.
  const uint32_t relationRugby = RelationDe(Utilisateur, Sport, Rugby);
  // The name appears twice: the first inversion takes "Rugby" from mixed to checked, the second
  // from checked to unchecked. One deletion follows, since the second user had no relation there.
  ASSERT_TRUE(Choisir({Utilisateur, Second}, 0, true, {u"Rugby", u"Rugby"}, vu));
  EXPECT_THAT(Services->Appels, testing::ElementsAre("Relation.Supprimer " + std::to_string(relationRugby)));
  EXPECT_EQ(RelationDe(Utilisateur, Sport, Rugby), 0u);
}

TEST_F(SelecFamillesBU, OneFamilyOrNoElementShowsWhatItShould) {
  Vu vu;
  // For a single family the window takes its name as title and as column heading. With one user
  // the boxes cannot be mixed: "6A" is checked and "6B" is not.
  ASSERT_TRUE(Choisir({Utilisateur}, Classe, false, {}, vu));
  EXPECT_EQ(vu.Titre, u"Classe");
  EXPECT_EQ(vu.Colonne, u"Classe");
  EXPECT_THAT(vu.Lignes, testing::ElementsAre(u"6A:1", u"6B:0")) << "no family row";

  Vu aucun;
  // Without an element the window still opens and validates; the boxes are unchecked, and the
  // title no longer mentions the users.
  ASSERT_TRUE(Choisir({}, 0, true, {}, aucun));
  EXPECT_EQ(aucun.Titre, u"Familles");
  EXPECT_THAT(aucun.Lignes, testing::ElementsAre(u"[Classe]", u"6A:0", u"6B:0", u"[sport]", u"Rugby:0"));
}

TEST_F(SelecFamillesBU, ARefusedRelationIsToldAndTheOthersAreStillSent) {
  Services->Refuser = {"Relation.Creer"};
  Vu vu;
  // "6B" was empty for both users, so ticking it asks for two creations.
  ASSERT_TRUE(Choisir({Utilisateur, Second}, 0, true, {u"6B"}, vu));
  // The second creation is sent although the first was refused. The failures are counted and told
  // in a single message at the end, which gives the number, 2, and the server's reason.
  EXPECT_THAT(Services->Appels, testing::ElementsAre(Creation(Utilisateur, SixB), Creation(Second, SixB)));
  EXPECT_THAT(Messages(),
              testing::ElementsAre(testing::HasSubstr(
                  "2 modification(s) des rubriques n'ont pas pu être enregistrées :\r\nrefusé par le serveur")));
}

}  // namespace
}  // namespace orv
