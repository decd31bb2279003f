// The users list's data model: its rows (whole, independent values), the table's keys and indexes,
// the order of group rows and user rows, the selection restored from articles and read back as
// user numbers, and the list itself over a generated users base, on screen.
#include "lists/affichages/TableAffOV_Utilisateurs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "lists/essais/RessourcesDessinEssai.h"
#include "lists/grid/KerbelListe.h"
#include "lists/selection/ContenuSelecAff.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "users/schema/RequetesVisuFamilleBU.h"
#include "users/schema/TableUTI_FamilleBU.h"
#include "users/schema/TableUTI_IdSourceIdentifiant.h"
#include "users/schema/TableUTI_RelationFamilleBU.h"
#include "users/schema/TableUTI_SousFamilleBU.h"
#include "users/stockage/tests/essai/BancBaseUTIEssai.h"
#include "users/stockage/tests/essai/BaseUTIEssai.h"

namespace orv {
namespace {

// Column numbers as the list and the table exchange them. Columns 0 and 1 have a fixed meaning in
// GetTexteColonne; every other number is looked up in ColonnesRubriques, so 25 shows a group's
// text only after a test has mapped it to a group number.
constexpr int32_t cColLogin = 0;
constexpr int32_t cColNom = 1;
constexpr int32_t cColRubrique = 25;  // a group column

// The users table with the two columns of these tests: the login and the name.
class TTableAffUtilisateurEssai : public TTableAffUtilisateur {
public:
  // Group rows open and close (and pass their checks to their rows).
  bool EstDeployable(uint32_t, const TypeAffUtilisateur& AContenu) override {
    return AContenu.FNiveauAff == NA_Rubrique;
  }
  // A group row's band shows its title.
  bool GetInfosCumulArticle(uint32_t ANumeroArticle, TypeInfoCumul& AInfos) override {
    // The base decides first whether the article has a band. Returning early on false leaves
    // AInfos as the base left it and avoids reading the content of an article that has none.
    if (!TTableAffUtilisateur::GetInfosCumulArticle(ANumeroArticle, AInfos)) return false;
    AInfos.Texte = Table().Contenu(ANumeroArticle)->StrCumul;
    return true;
  }
  // The level is tested before the column, so a group row answers its title for any column. On a
  // user row a column above 1 goes through ColonnesRubriques to a group number, then to that
  // user's text for the group: with 25 mapped to 4, column 25 reads text 4, while the unmapped 26
  // falls back to text 0.
  String GetTexteColonne(uint32_t, const TypeAffUtilisateur& AContenu, int32_t ACol) override {
    if (AContenu.FNiveauAff == NA_Rubrique) return AContenu.StrCumul;  // a band across the row
    if (ACol == cColLogin) return AContenu.LoginUtilisateur;
    if (ACol == cColNom) return AContenu.Utilisateur.Nom + u" " + AContenu.Utilisateur.Prenom;
    return AContenu.Rubriques.ValeurOuVide(ColonnesRubriques().ValeurOuZero(static_cast<uint32_t>(ACol)));
  }

protected:
  int32_t ComparerColonneUtilisateur(const TypeAffUtilisateur& AA, const TypeAffUtilisateur& AB,
                                     int32_t ACol) override {
    // Gives -1, 1 or 0, the second comparison being a bool turned into an int. The first name is
    // not compared, so two users named Martin tie here and the base settles them by login; columns
    // other than the name tie too.
    return ACol == cColNom ? (AA.Utilisateur.Nom < AB.Utilisateur.Nom ? -1 : AA.Utilisateur.Nom > AB.Utilisateur.Nom)
                           : 0;
  }
};

TypeAffUtilisateur LigneRubrique(uint32_t ANumero, StringView ATitre) {
  TypeAffUtilisateur l;
  l.FNiveauAff = NA_Rubrique;
  l.NumeroRubrique = ANumero;
  l.StrCumul = String(ATitre);
  // The group starts open, so that its user rows get display rows as soon as the index is built.
  l.FDeployee = true;
  return l;
}

// ARubrique is the group's number in the users base, AParent the article number that
// AjouterArticle returned for the group's row. The two are unrelated values, and the second exists
// only once the group row has been added.
TypeAffUtilisateur LigneUtilisateur(uint32_t AUtilisateur, uint32_t ARubrique, uint32_t AParent, StringView ALogin,
                                    StringView ANom = u"") {
  TypeAffUtilisateur l;
  l.FNiveauAff = NA_Utilisateur;
  l.NumeroUtilisateur = AUtilisateur;
  l.NumeroRubrique = ARubrique;
  l.FChampParente = AParent;
  l.LoginUtilisateur = String(ALogin);
  l.Utilisateur.Nom = String(ANom);
  return l;
}

// The rows' texts of column 0 in display order.
std::vector<String> Ordre(TTableAffUtilisateurEssai& ATable) {
  std::vector<String> textes;
  // The bound is the number of indexed rows, not of stored articles, so the rows of a closed group
  // would not be listed. The index has to be up to date: the tests call ActualiserIndex after
  // their last change of sort or content.
  for (int32_t ligne = 0; ligne < ATable.Table().NombreArticlesIndex(); ++ligne) {
    const uint32_t numero = ATable.NumeroArticleDeLigne(ligne);
    textes.push_back(ATable.GetTexteColonne(numero, *ATable.Table().Contenu(numero), cColLogin));
  }
  return textes;
}

TEST(TableAffUtilisateurs, RowsAreWholeIndependentValues) {
  TypeAffUtilisateur a = LigneUtilisateur(3, 1, 0, u"dupont");
  a.Rubriques.Ajouter(1, u"Seconde");
  a.MotDePasseSaisi = TypeMotDePasseOffusque::Create(u"secret");
  // The copy is taken once both the texts and the password are set. If either were shared between
  // copies, the two changes made to b below would show when a is read again.
  TypeAffUtilisateur b = a;
  b.Rubriques.AjouterOuModifier(1, u"Terminale");
  b.MotDePasseSaisi = TypeMotDePasseOffusque::Create(u"autre");
  EXPECT_EQ(a.Rubriques.ValeurOuVide(1), u"Seconde");
  EXPECT_EQ(a.MotDePasseSaisi.ValeurEnClair(), u"secret");
  EXPECT_EQ(b.Rubriques.ValeurOuVide(1), u"Terminale");
  try {
    // Ajouter refuses a key already present, here 1, where AjouterOuModifier replaced the text of
    // the same key in b.
    a.Rubriques.Ajouter(1, u"x");
    // Reached only when nothing was raised. FAIL records the failure and returns from the test, so
    // the handler below does not swallow it.
    FAIL();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), u"Doublons non autorisés");
  }
}

// A generated users base: 100 users, their families and sub-families.
struct BaseUtilisateursEssai {
  BaseUtilisateursEssai() {
    // The tables are filled in the constructor's body, when Chiffreur and Base already exist.
    // Familles stays null until the assignment that follows, which hands it three tables of that
    // same base.
    test::RemplirBaseBancUTIEssai(Base->FTables, test::GenererDonneesBancUTIEssai(100, 251),
                                  *Chiffreur->ChiffreurNormal(false), *Chiffreur->ChiffreurSensible(false));
    Familles = std::make_unique<TRequetesVisuFamilleBU>(static_cast<TXiFamilleBU*>(Base->FTables[2]),
                                                        static_cast<TXiSousFamilleBU*>(Base->FTables[11]),
                                                        static_cast<TXiRelationFamilleBU*>(Base->FTables[21]));
  }
  // FTables is indexed by table number and the cast is not checked at run time, so the number and
  // the type must agree: 14 for the users, 18 for the identifier sources, and 2, 11 and 21 in the
  // constructor.
  TXiUtilisateur& Utilisateurs() const { return *static_cast<TXiUtilisateur*>(Base->FTables[14]); }
  TXiIdSourceIdentifiant* IdSources() const { return static_cast<TXiIdSourceIdentifiant*>(Base->FTables[18]); }

  // The order of these members matters. Base's initialiser reads Chiffreur, which must therefore
  // come first, and Familles comes last so that it is destroyed before the base whose tables it
  // points to.
  Ref<test::TChiffreurUTIEssai> Chiffreur = Creer<test::TChiffreurUTIEssai>();
  std::unique_ptr<test::TBaseXiUTIEssai> Base =
      CreerPossede<test::TBaseXiUTIEssai>(Ref<IFournisseurChiffreurs>(Chiffreur.get()));
  std::unique_ptr<TRequetesVisuFamilleBU> Familles;
};

TEST(TableAffUtilisateurs, GroupRowsAndUserRowsComeFromTheUsersBase) {
  BaseUtilisateursEssai b;
  // The set of open groups. InitLigneCumul derives FDeployee from membership in it: with {2},
  // group 2 is open and group 0 closed.
  const TypeEnsemble<uint32_t> deployees{2};
  for (const uint32_t rubrique : {0u, 2u}) {
    TypeAffUtilisateur l;
    l.InitLigneCumul(*b.Familles, deployees, rubrique);
    EXPECT_EQ(l.FNiveauAff, NA_Rubrique);
    EXPECT_EQ(l.NumeroRubrique, rubrique);
    EXPECT_EQ(l.FDeployee, rubrique == 2);
    // Group 0 is no sub-family of the base and gets a fixed title; the other groups take the name
    // of their sub-family.
    EXPECT_EQ(l.StrCumul, rubrique == 0 ? String(u"Sans rubrique") : b.Familles->NomSousFamille(2));
  }
  TypeAffUtilisateur l;
  // Group 0 follows the same rule as the others: it is open as soon as the set contains 0.
  l.InitLigneCumul(*b.Familles, TypeEnsemble<uint32_t>{0}, 0);
  EXPECT_TRUE(l.FDeployee);

  const uint32_t utilisateur = 7;
  TypeIdSourceIdentifiant id;
  id.Ident = 1;
  id.NumeroUtilisateur = utilisateur;
  id.SourceIdentifiant = SI_LDap;
  id.Identifiant = TypeLoginOffusque::Create(u"uid=jean");
  // Fatal on 0, the number returned when nothing was added, since the LDAP check further down
  // reads this record back.
  ASSERT_NE(b.Base->Ajouter(18, id), 0u);
  TypeAffUtilisateur u = LigneUtilisateur(utilisateur, 0, 0, u"");
  // A stale value put there on purpose. User 7 gets an LDAP source only, so the update has to
  // blank the CAS identifier and not merely fill the ones it finds.
  u.IdentifiantCas = u"ancien";
  // NumeroUtilisateur must already be set in the row: it is the key under which the name, the
  // login and the identifiers are read.
  u.MAJUtilisateur(b.Utilisateurs(), b.IdSources(), nullptr);
  EXPECT_EQ(u.Utilisateur.Nom, b.Utilisateurs().GetEnregistrement(utilisateur).Nom);
  // Without this check the equality above would also hold between two empty names; the login gets
  // the same guard below.
  EXPECT_FALSE(u.Utilisateur.Nom.empty());
  EXPECT_EQ(u.LoginUtilisateur, b.Utilisateurs().LoginUtilisateur(utilisateur).ValeurEnClair());
  EXPECT_FALSE(u.LoginUtilisateur.empty());
  EXPECT_EQ(u.IdentifiantLdap, u"uid=jean");
  EXPECT_EQ(u.IdentifiantCas, u"");
  EXPECT_FALSE(u.EstSuperviseur);
  b.Utilisateurs().SetUtilisateurReserve(utilisateur);
  // With no table of identifier sources the identifiers are emptied, not kept: the LDAP value read
  // a moment ago is gone afterwards.
  u.MAJUtilisateur(b.Utilisateurs(), nullptr, nullptr);
  EXPECT_TRUE(u.EstSuperviseur);
  EXPECT_EQ(u.IdentifiantLdap, u"");
}

// Two groups and group 0; user 5 is in both groups.
struct TableEssai {
  // T is bound to the table object and not to the pointer that owns it. It therefore stays usable
  // after a content has taken Possedee by move, for as long as that content lives.
  TableEssai() : Possedee(std::make_unique<TTableAffUtilisateurEssai>()), T(*Possedee) {
    Rubrique0 = T.Table().AjouterArticle(LigneRubrique(0, u"Sans rubrique"));
    // The titles are chosen for their case. By character codes "ABD" would come before "abc",
    // because A is 0x41 and a is 0x61; the expected orders put "abc" first. The groups are also
    // added in another order than the displayed one, and before the users, who need their article
    // numbers.
    RubriqueB = T.Table().AjouterArticle(LigneRubrique(2, u"ABD"));
    RubriqueA = T.Table().AjouterArticle(LigneRubrique(1, u"abc"));
    Martin1 = T.Table().AjouterArticle(LigneUtilisateur(5, 1, RubriqueA, u"martin", u"Martin"));
    Martin2 = T.Table().AjouterArticle(LigneUtilisateur(5, 2, RubriqueB, u"martin", u"Martin"));
    Durand = T.Table().AjouterArticle(LigneUtilisateur(3, 1, RubriqueA, u"durand", u"Martin"));
    Petit = T.Table().AjouterArticle(LigneUtilisateur(8, 0, Rubrique0, u"Petit", u"Petit"));
    T.Actualiser();
    T.Table().ActualiserIndex();
  }
  std::unique_ptr<TTableAffUtilisateurEssai> Possedee;  // until a content takes it
  TTableAffUtilisateurEssai& T;
  uint32_t Rubrique0, RubriqueA, RubriqueB, Martin1, Martin2, Durand, Petit;
};

TEST(TableAffUtilisateurs, KeysIndexesAndReads) {
  TableEssai e;
  TTableAffUtilisateurEssai& t = e.T;
  EXPECT_TRUE(t.ChampsNonLies().empty());
  EXPECT_EQ(t.ChampRef(), nullptr);  // a key of two fields: the table answers the references
  // The reference of a user row is the user's number, so both rows of user 5 share it. A group row
  // answers 0, whatever its group.
  EXPECT_EQ(t.GetNumeroRef(*t.Table().Contenu(e.Martin2)), 5u);
  EXPECT_EQ(t.GetNumeroRef(*t.Table().Contenu(e.RubriqueA)), 0u);
  EXPECT_EQ(t.ArticlesUtilisateur(5), (TNumerosArticles{e.Martin1, e.Martin2}));
  // The user number alone is ambiguous when a user is in several groups; adding the group number
  // makes the key unique and gives a single article.
  EXPECT_EQ(t.ArticleUtilisateur(5, 2), e.Martin2);
  EXPECT_EQ(t.ArticleRubrique(2), e.RubriqueB);
  EXPECT_EQ(t.ArticleRubrique(0), e.Rubrique0);
  // 0 means that no article was found.
  EXPECT_EQ(t.ArticleRubrique(9), 0u);

  // Filled beforehand to show that a failed read resets the row: the login goes from "x" to empty.
  // LireArticle raises for the same article number instead.
  TypeAffUtilisateur lu = LigneUtilisateur(1, 1, 1, u"x");
  EXPECT_FALSE(t.Table().EssayerLireArticle(99, lu));
  EXPECT_EQ(lu.LoginUtilisateur, u"");
  EXPECT_THROW(t.Table().LireArticle(99), EExceptionArticleInexistant);
  EXPECT_EQ(t.Table().LireArticle(e.Durand).LoginUtilisateur, u"durand");

  // No column: the empty row, nothing written.
  EXPECT_EQ(t.LireContenuCalcule(e.Durand, {}).NumeroUtilisateur, 0u);
  EXPECT_TRUE(t.Table().Contenu(e.Durand)->CleLogin.Cle.empty());
  // Display row 0 is the first group by title, not the first article added.
  EXPECT_EQ(t.LireLigne(0, {cColLogin}).StrCumul, u"abc");
  // The table has seven display rows, so 50 is out of range and gives an empty row without
  // raising. Its level and its group number equal those of the real group 0, so a caller cannot
  // tell the two apart by these fields.
  EXPECT_EQ(t.LireLigne(50, {cColLogin}).NumeroRubrique, 0u);
  EXPECT_EQ(t.LireLigne(50, {cColLogin}).FNiveauAff, NA_Rubrique);
  t.LireContenuCalcule(e.Durand, {cColLogin});
  EXPECT_FALSE(t.Table().Contenu(e.Durand)->CleLogin.Cle.empty());  // computed and written back
}

TEST(TableAffUtilisateurs, GroupsByTitleGroupZeroLastUsersEndingWithTheirLogins) {
  TableEssai e;
  TTableAffUtilisateurEssai& t = e.T;
  // Maps a column that no case sorts on, so that the last case meets a map which is not empty but
  // lacks its column, 26.
  t.ColonnesRubriques().Ajouter(cColRubrique, 4);
  struct Cas {
    const char* Nom;
    std::vector<int32_t> Colonnes;
    bool Descendant;
    std::vector<String> Attendu;
  };
  // In each pair of columns, -1 stands for no column. In the descending case the names in group
  // "abc" are both Martin, so the logins decide and turn with the direction, martin before durand,
  // while the groups stay where they were.
  const std::vector<Cas> cas = {
      {"no column: -1 decides",
       {-1, -1},
       false,
       {u"abc", u"durand", u"martin", u"ABD", u"martin", u"Sans rubrique", u"Petit"}},
      {"names tie: logins",
       {cColNom, -1},
       false,
       {u"abc", u"durand", u"martin", u"ABD", u"martin", u"Sans rubrique", u"Petit"}},
      {"descending: the groups keep their order, group 0 last",
       {cColNom, -1},
       true,
       {u"abc", u"martin", u"durand", u"ABD", u"martin", u"Sans rubrique", u"Petit"}},
      {"unmapped group column: texts of group 0",
       {26, -1},
       false,
       {u"abc", u"martin", u"durand", u"ABD", u"martin", u"Sans rubrique", u"Petit"}},
  };
  // Group 0's texts decide column 26, unmapped: Martin's text sorts before Durand's.
  for (const uint32_t a : {e.Martin1, e.Martin2, e.Durand}) {
    TypeAffUtilisateur l = t.Table().LireArticle(a);
    // By character codes "Zèbre" would come before "alpha", as Z is 0x5A and a is 0x61. The
    // expected order, martin before durand, holds only if case does not decide.
    l.Rubriques.Ajouter(0, a == e.Durand ? u"Zèbre" : u"alpha");
    t.Table().ModifierArticle(a, l);
  }
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    t.Table().Interfaceur()->SetEtatTri(c.Descendant ? 0x01FF : 0x0101);
    // The direction is set before the columns, and the index is rebuilt after both, so that the
    // order read next belongs to this case and not to the previous one.
    t.SetColonnesTri(c.Colonnes, false);
    t.Table().ActualiserIndex();
    // The -1 entries are not kept: {-1, -1} leaves no sort column, {1, -1} leaves one.
    EXPECT_EQ(t.ColonnesTri().size(), c.Colonnes[0] == -1 ? 0u : 1u);
    EXPECT_EQ(Ordre(t), c.Attendu);
  }
}

TEST(TableAffUtilisateurs, AGroupColumnComparesTheUsersTextsOfItsGroupOnTheirKeys) {
  TTableAffUtilisateurEssai t;
  t.ColonnesRubriques().Ajouter(cColRubrique, 4);
  // By character codes É (0xC9) would put "Émile" after "eve". The expected order is empty text,
  // ELAN, Émile, then the two "eve", which their logins u2 and u5 separate.
  const std::vector<std::pair<StringView, StringView>> lignes = {
      {u"u1", u"Émile"}, {u"u2", u"eve"}, {u"u3", u"ELAN"}, {u"u4", u""}, {u"u5", u"eve"}};
  // Serves as the user number here and as the article number further down. This relies on an empty
  // table numbering its articles from 1 in the order they are added.
  uint32_t numero = 0;
  for (const auto& [login, texte] : lignes) {
    TypeAffUtilisateur l = LigneUtilisateur(++numero, 0, 0, login);
    l.Rubriques.Ajouter(4, String(texte));
    t.Table().AjouterArticle(l);
  }
  t.RecalculerVisibilite();
  t.Table().Interfaceur()->SetEtatTri(0x0101);
  t.SetColonnesTri({cColRubrique, -1}, false);
  t.Table().ActualiserIndex();
  ASSERT_EQ(Ordre(t), (std::vector<String>{u"u4", u"u3", u"u1", u"u2", u"u5"}));
  // Sorting on the column has left a key for group 4 on every article, including the one whose
  // text is empty.
  for (uint32_t n = 1; n <= numero; ++n) EXPECT_NE(t.Table().Contenu(n)->ClesRubriques.Trouver(4), nullptr);
  // Descending, the logins that break a tie turn too.
  t.Table().Interfaceur()->SetEtatTri(0x01FF);
  t.SetColonnesTri({cColRubrique, -1}, false);
  t.Table().ActualiserIndex();
  EXPECT_EQ(Ordre(t), (std::vector<String>{u"u5", u"u2", u"u1", u"u3", u"u4"}));
  t.Table().Interfaceur()->SetEtatTri(0x0101);
  // A text changed after its key was made is keyed again when the column is computed.
  TypeAffUtilisateur l = t.Table().LireArticle(4);
  // Moves the fourth row from first to last place. Had the key of its former empty text been kept,
  // it would still sort first.
  l.Rubriques.AjouterOuModifier(4, u"zoé");
  t.Table().ModifierArticle(4, l);
  t.SetColonnesTri({cColRubrique, -1}, false);
  t.Table().ActualiserIndex();
  EXPECT_EQ(Ordre(t).back(), u"u4");
}

// A content whose articles check themselves as the test says.
class TContenuUtilisateursEssai : public TContenuSelecAff<TypeAffUtilisateur> {
public:
  using TContenuSelecAff::TContenuSelecAff;
  // Replaces the set of articles checked by default. It has to be called before the selection,
  // which compares the requested articles with this set.
  void CocherDeLuiMeme(std::initializer_list<uint32_t> AArticles) { FArticlesCochesParDefaut = AArticles; }
};

struct ListeEssai {
  explicit ListeEssai(TypeOptionsListeSelec AOptions)
      : Forme(std::make_unique<TForm>(nullptr)), Contenu(false, std::move(Table.Possedee)) {
    // By now Contenu owns the table and Table.Possedee is null, so the tests reach the table
    // through Table.T. This is why Table is declared before Contenu, whose initialiser empties it.
    Forme->SetBounds(0, 0, 400, 300);
    Liste = new TListeSelec(Forme.get());
    Liste->SetParent(Forme.get());
    Liste->SetColonnes({cColLogin, cColNom}, {110, 170}, {}, {});
    Liste->SetColonnesTri(cColLogin, -1);
    // A non-fatal check, because the ASSERT macros return from the function and cannot be used in
    // a constructor.
    EXPECT_TRUE(Liste->SetContenu(&Contenu, AOptions));
  }
  TableEssai Table;
  std::unique_ptr<TForm> Forme;
  TContenuUtilisateursEssai Contenu;
  TListeSelec* Liste = nullptr;
};

TEST(TableAffUtilisateurs, SelectingArticlesWithCheckBoxesLeavesPropagatingGroupsAndUnchecksTheRest) {
  ListeEssai l(TypeOptionsListeSelec{cSelecAvecCheck});
  TableEssai& e = l.Table;
  l.Contenu.CocherDeLuiMeme({e.Petit});
  l.Contenu.SelectionnerArticles(*l.Liste, {e.RubriqueA, e.Durand});
  EXPECT_EQ(l.Contenu.ArticlesSelectionnes(), (TypeEnsemble<uint32_t>{e.Durand}));  // the group is left to its rows
  // Petit is checked by default and was not requested, so it is recorded as unchecked. The
  // selection is thus kept as differences from the default state.
  EXPECT_EQ(l.Contenu.ArticlesDecoches(), (TypeEnsemble<uint32_t>{e.Petit}));
  EXPECT_EQ(l.Contenu.RefsSelectionnees(), (std::vector<uint32_t>{3}));
  EXPECT_EQ(l.Contenu.RefsDecochees(), (std::vector<uint32_t>{8}));
  EXPECT_EQ(l.Liste->LignesSelectionnees(), (TypeEnsemble<int32_t>{e.T.LigneDeNumeroArticle(e.Durand)}));
  EXPECT_EQ(l.Contenu.NumerosSelection(), (std::vector<uint32_t>{3}));
}

TEST(TableAffUtilisateurs, SelectingArticlesWithoutCheckBoxesForcesThemAll) {
  ListeEssai l(TypeOptionsListeSelec{cSelecAvecMultiSelection});
  TableEssai& e = l.Table;
  l.Contenu.SelectionnerArticles(*l.Liste, {e.Martin2, e.RubriqueB, e.Durand, e.Martin1});
  EXPECT_EQ(l.Contenu.ArticlesSelectionnes().Count(), 4);
  // A group row gives 0; user 5's two rows give 5 once.
  EXPECT_EQ(l.Contenu.NumerosSelection(), (std::vector<uint32_t>{0, 3, 5}));
  EXPECT_EQ(l.Liste->LignesSelectionnees().Count(), 4);

  // Row 99 does not exist and contributes article 0 to the set instead of being skipped, so a
  // caller has to expect 0 among the results.
  EXPECT_EQ(l.Contenu.ArticlesDeLignes({0, 99}), (TypeEnsemble<uint32_t>{0, e.RubriqueA}));
  EXPECT_EQ(l.Contenu.GetTable().LireArticle(l.Contenu.ArticleDeLigne(1)).LoginUtilisateur, u"durand");
  EXPECT_EQ(l.Contenu.LigneDeArticle(e.Durand), 1);
  // A closed group hides its rows: they have no display row.
  e.T.DeployerNumero(e.RubriqueA, false);
  // The list is refreshed after the group was closed and before the rows are looked up again,
  // since closing it changes the display rows.
  ASSERT_TRUE(l.Liste->Actualiser(true));
  // Hidden articles are dropped from the result: three articles asked for, one row returned. The
  // positions therefore do not match those of the request, whereas the single look-up answers -1.
  EXPECT_EQ(l.Contenu.LignesDeArticles({e.Martin1, e.Petit, e.Durand}),
            (std::vector<int32_t>{l.Contenu.LigneDeArticle(e.Petit)}));
  EXPECT_EQ(l.Contenu.LigneDeArticle(e.Martin1), -1);
}

// The users list over a generated users base of 100 users: three groups (sub-families of the base)
// of four users, user 5 in two of them, the third group closed, the other users under "Sans
// rubrique", last.
void VerifierListeUtilisateurs() {
  TRessourcesDessinEssai ressources;
  BaseUtilisateursEssai b;
  auto table = std::make_unique<TTableAffUtilisateurEssai>();
  // Taken before the table is moved into the content, since the pointer is null from then on.
  TTableAffUtilisateurEssai& t = *table;
  // Group 3 is left out of the set, which closes its row and hides its four users.
  const TypeEnsemble<uint32_t> deployees{0, 1, 2};
  // Translates a group number into the article number of its row, which the user rows need as
  // their parent.
  uint32_t rubriques[4] = {};
  for (uint32_t r = 0; r <= 3; ++r) {
    TypeAffUtilisateur l;
    l.InitLigneCumul(*b.Familles, deployees, r);
    rubriques[r] = t.Table().AjouterArticle(l);
  }
  const auto ajouter = [&](uint32_t AUtilisateur, uint32_t ARubrique) {
    // The login is left empty because the update on the next line reads it from the base, together
    // with the name.
    TypeAffUtilisateur l = LigneUtilisateur(AUtilisateur, ARubrique, rubriques[ARubrique], u"");
    l.MAJUtilisateur(b.Utilisateurs(), b.IdSources(), nullptr);
    return t.Table().AjouterArticle(l);
  };
  uint32_t cinq = 0;
  for (uint32_t u = 1; u <= 100; ++u) {
    // The integer division puts users 1 to 4 in group 1, 5 to 8 in group 2, 9 to 12 in group 3 and
    // the rest in group 0. For u = 5: 4 / 4 + 1 = 2, so the row added for user 5 after the loop,
    // in group 1, is a second one.
    const uint32_t article = ajouter(u, u <= 12 ? (u - 1) / 4 + 1 : 0);
    if (u == 5) cinq = article;
  }
  const uint32_t cinqBis = ajouter(5, 1);
  // Declared before the form, hence destroyed after it: the list keeps a pointer to this content.
  TContenuSelecAff<TypeAffUtilisateur> contenu(false, std::move(table));
  auto forme = std::make_unique<TForm>(nullptr);
  forme->SetBounds(0, 0, 360, 420);
  auto* liste = new TListeSelec(forme.get());
  liste->SetParent(forme.get());
  liste->SetAlign(alClient);
  liste->SetNombreLignesFixes(1);
  liste->SetColonnes({cColLogin, cColNom}, {130, 180}, {}, {});
  liste->SetColonnesTri(cColNom, -1);
  // ASSERT only leaves this function, which has to return void for it to compile; the calling test
  // then ends with the failure recorded.
  ASSERT_TRUE(liste->SetContenu(&contenu, TypeOptionsListeSelec{cSelecAvecCheck}));
  forme->Show();
  liste->Rafraichir();
  // Lets the pending events run, so that the cell rectangles are read from a list already laid out
  // and painted.
  TraiterEvenements();
  // Each row of user 5 is checked by its own click (the rows differ by their group in the key).
  for (const uint32_t article : {cinq, cinqBis}) {
    // Two conversions are chained: article to display row, then display row to grid row, which
    // also accounts for the fixed header row. The click aims at the middle of the cell, so the row
    // must be on screen.
    const TRect r = liste->Grille().CellRect(0, liste->GetLigneListe(t.LigneDeNumeroArticle(article)), false);
    SimulerClic(liste->Grille(), TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    TraiterEvenements();
  }
  EXPECT_EQ(contenu.ArticlesSelectionnes(), (TypeEnsemble<uint32_t>{cinq, cinqBis}));
  EXPECT_EQ(contenu.NumerosSelection(), (std::vector<uint32_t>{5}));
  liste->Invalidate();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*liste), "liste-selec-utilisateurs-rubriques"));
}

TEST(TableAffUtilisateursListe, GroupsUsersAndAUserInTwoGroupsSelectedOnce) { VerifierListeUtilisateurs(); }

// Run by the next test, in a program of its own under Xvfb.
TEST(TableAffUtilisateursListeSousXvfb, TheSameListOnARealScreen) {
  // Fatal, so that the picture is never compared on a display other than the one expected.
  ASSERT_TRUE(SessionXvfb::EstSousXvfb());
  VerifierListeUtilisateurs();
}

TEST(TableAffUtilisateursListeXvfb, TheSameListOnARealScreen) {
  SessionXvfb session;
  // The filter names the other suite, not this one, so the child program does not start this test
  // again.
  SessionXvfb::Resultat r = session.ExecuterEssai("TableAffUtilisateursListeSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // The exit code alone is not enough: a Google Test program whose filter matches nothing also
  // ends with 0. The text proves that one test did run and pass.
  EXPECT_THAT(r.Sortie, testing::HasSubstr("[  PASSED  ] 1 test")) << r.Sortie;
}

}  // namespace
}  // namespace orv
