// The display tables of the lists: rows and grouping rows from the special fields, expansion, the
// selection kept by reference across sorts and deletions, the change notifications, the neutral
// answers of an interface whose operations are not bound, and the typed tables of the selection
// lists (sort columns with their directions, computed columns, group rows).
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

#include "lists/essais/TableAffUtilisateursEssai.h"
#include "lists/tables/TableAff.h"
#include "lists/tables/TypesAffFamillesBU.h"

namespace orv {
namespace {

// A display table of users-like rows without owner, counting its expansion notifications.
class TXiArbreEssai : public TXiTableAffListe<TypeAffUtilisateurEssai> {
public:
  int32_t ComparerContenus(const TypeAffUtilisateurEssai& AA, const TypeAffUtilisateurEssai& AB) override {
    return AA.Nom < AB.Nom ? -1 : AB.Nom < AA.Nom ? 1 : 0;
  }
  void SurDeploiement(uint32_t ANumero, const TypeAffUtilisateurEssai&, bool ADeploye) override {
    Deploiements.push_back({ANumero, ADeploye});
  }
  uint32_t Ajouter(StringView ANom, uint32_t APere = 0, bool AGroupe = false, bool ADeploye = true) {
    TypeAffUtilisateurEssai c;
    c.Numero = ++FDernier;
    c.Nom = String(ANom);
    c.NumeroPere = APere;
    c.FEstDeployable = AGroupe;
    c.FEstDeploye = ADeploye;
    c.FEstVisible = true;
    return AjouterArticle(&c);
  }
  void Arbre() { DeclarerChamps(u"NumeroPere", u"", u"FEstDeployable", u"FEstDeploye", u"FValeurTri", u"FEstVisible"); }
  void Actualiser() {
    RecalculerVisibilite();
    ActualiserIndex();
  }
  std::vector<uint32_t> Lignes() const {
    std::vector<uint32_t> lignes;
    for (int32_t r = 1; r <= NombreArticlesIndex(); ++r) lignes.push_back(ArticleAuRang(r));
    return lignes;
  }
  std::vector<std::pair<uint32_t, bool>> Deploiements;

private:
  uint32_t FDernier = 0;
};

// The grid's side of the selection: the ranks the table hands back.
class TSelectionGrilleEssai : public TObjetInterfacable, public ISelectionManagerListe {
  ORV_CLASSE(TSelectionGrilleEssai, TObjetInterfacable, ISelectionManagerListe)
public:
  TSelectionGrilleEssai() : TObjetInterfacable(false) {}
  void AjouterLignesSelection(const std::vector<uint32_t>& ALignes) override { Recues = ALignes; }
  std::vector<uint32_t> LignesSelection() override { return Recues; }
  std::vector<uint32_t> Recues;
};

TEST(TablesAff, ATableWithoutSpecialFieldsShowsEveryArticleFlat) {
  TXiArbreEssai xi;
  xi.DeclarerChamps(u"", u"", u"", u"", u"", u"");
  EXPECT_FALSE(xi.EstToutDeploye());  // empty
  const uint32_t a = xi.Ajouter(u"Dubois");
  const uint32_t b = xi.Ajouter(u"Martin", a, true);
  xi.Ajouter(u"Petit", a);
  EXPECT_EQ(xi.NombreArticlesIndex(), 3);
  TypeInfoCumul infos;
  EXPECT_FALSE(xi.GetInfosCumul(b, infos));
  EXPECT_TRUE(xi.GetListeFils(a, false, false).empty());
  EXPECT_EQ(xi.GetNumeroParent(b), 0u);
  std::vector<uint32_t> numeros;
  EXPECT_FALSE(xi.Deployer(b, false, false, numeros));
  EXPECT_FALSE(xi.DeployerArticles({b}, false, false, numeros));
  EXPECT_FALSE(xi.ToutDeployer(false, false, numeros));
  EXPECT_FALSE(xi.AvecChampTri());
  EXPECT_FALSE(xi.Interfaceur()->AvecRegroupement());
}

TEST(TablesAff, MisspeltOrMistypedNamesTurnTheirFeatureOff) {
  TXiArbreEssai xi;
  // "Nom" is a text, not a parent number; "Numero" not a Boolean.
  xi.DeclarerChamps(u"Nom", u"", u"Numero", u"FEstDeploy", u"FValeurTri", u"");
  EXPECT_EQ(xi.ChampsNonLies(), (std::vector<String>{u"Nom", u"Numero", u"FEstDeploy"}));
  EXPECT_EQ(xi.ChampPere(), nullptr);
  EXPECT_TRUE(xi.AvecChampTri());
}

TEST(TablesAff, ExpandingAParentShowsItsChildrenAndTellsEveryRequest) {
  TXiArbreEssai xi;
  xi.Arbre();
  const uint32_t groupe = xi.Ajouter(u"A groupe", 0, true, false);
  const uint32_t enfant = xi.Ajouter(u"B membre", groupe);
  const uint32_t seul = xi.Ajouter(u"C seul");
  xi.Actualiser();
  EXPECT_EQ(xi.Lignes(), (std::vector<uint32_t>{groupe, seul}));
  EXPECT_EQ(xi.RangArticle(enfant), 0);
  EXPECT_EQ(xi.GetListeFils(groupe, true, false), (std::vector<uint32_t>{enfant}));
  EXPECT_TRUE(xi.AFils(groupe));
  EXPECT_FALSE(xi.EstToutDeploye());

  std::vector<uint32_t> numeros;
  EXPECT_TRUE(xi.Deployer(groupe, true, false, numeros));
  EXPECT_EQ(xi.Lignes(), (std::vector<uint32_t>{groupe, enfant, seul}));  // the child right under its parent
  EXPECT_TRUE(xi.EstToutDeploye());
  // Asked again: no change, but told.
  EXPECT_FALSE(xi.Deployer(groupe, true, false, numeros));
  EXPECT_EQ(xi.Deploiements.size(), 2u);
  // Articles already in the asked state: nothing told.
  EXPECT_FALSE(xi.DeployerArticles({groupe}, true, false, numeros));
  EXPECT_EQ(xi.Deploiements.size(), 2u);
  EXPECT_TRUE(xi.ToutDeployer(false, false, numeros));
  EXPECT_EQ(xi.RangArticle(enfant), 0);
  EXPECT_EQ(xi.Deploiements.back(), (std::pair<uint32_t, bool>{groupe, false}));
}

TEST(TablesAff, TheSelectionFollowsItsArticlesThroughSortsCollapsesAndDeletions) {
  TXiArbreEssai xi;
  xi.Arbre();
  xi.DeclarerChampsReference({u"Numero"});
  TSelectionGrilleEssai grille;
  xi.Interfaceur()->SetSelectionManager(&grille);
  const uint32_t groupe = xi.Ajouter(u"M groupe", 0, true, true);
  const uint32_t dubois = xi.Ajouter(u"Dubois", groupe);
  const uint32_t zola = xi.Ajouter(u"Zola");
  const uint32_t abel = xi.Ajouter(u"Abel");
  xi.Actualiser();
  ASSERT_EQ(xi.Lignes(), (std::vector<uint32_t>{abel, groupe, dubois, zola}));
  // The grid selects the rows of Abel, Dubois and Zola.
  const std::vector<uint32_t> rangs{1, 3, 4};
  xi.Interfaceur()->AffecterSelection(&rangs);
  EXPECT_TRUE(xi.Interfaceur()->SuitSelection());

  // Abel renamed: he now sorts last; the three articles keep their selection at their new ranks.
  TypeAffUtilisateurEssai c = *xi.Contenu(abel);
  c.Nom = u"Zz";
  xi.ModifierArticle(abel, &c);
  xi.ActualiserIndex();
  ASSERT_EQ(xi.Lignes(), (std::vector<uint32_t>{groupe, dubois, zola, abel}));
  EXPECT_EQ(grille.Recues, (std::vector<uint32_t>{2, 3, 4}));

  // The user collapses the group: Dubois is hidden and stays selected; the full recomputation that
  // follows opens the group again for him.
  std::vector<uint32_t> numeros;
  ASSERT_TRUE(xi.Deployer(groupe, false, false, numeros));
  EXPECT_EQ(xi.RangArticle(dubois), 0);
  xi.Actualiser();
  EXPECT_GT(xi.RangArticle(dubois), 0);
  EXPECT_TRUE(xi.Contenu(groupe)->FEstDeploye);

  // Deleted: Zola's reference goes.
  ASSERT_TRUE(xi.SupprimerArticles({zola}));
  // References are the users' numbers: Dubois 2, Abel 4.
  EXPECT_EQ(xi.Selection().References(false), (std::vector<TypeReferenceLigne>{{4}, {2}}));
  EXPECT_EQ(xi.ArticleDeReference({2, 7}), 0u);  // more values than reference fields
  EXPECT_EQ(xi.ArticleDeReference({2}), dubois);
  xi.Interfaceur()->SetSelectionManager(nullptr);
}

// A recomputation takes only what changed since the last one and what lies under it: each step
// changes the tree as a list or the user would, and every article must then show as a
// recomputation of the whole table from scratch would have it.
TEST(TablesAff, EachRecomputationShowsWhatAFullOneWould) {
  class TXiMasqueEssai : public TXiArbreEssai {
  public:
    // A rule that reads outside the records: the table is told when it changes.
    bool ContenuVisible(const TypeAffUtilisateurEssai& AContenu) override { return AContenu.Nom != Masque; }
    String Masque;
  } xi;
  xi.Arbre();
  const uint32_t r1 = xi.Ajouter(u"R1", 0, true);
  const uint32_t s1 = xi.Ajouter(u"S1", r1, true);
  const uint32_t m1 = xi.Ajouter(u"M1", s1);
  const uint32_t m2 = xi.Ajouter(u"M2", s1);
  const uint32_t s2 = xi.Ajouter(u"S2", r1, true);
  xi.Ajouter(u"M3", s2);
  const uint32_t r2 = xi.Ajouter(u"R2", 0, true);
  const uint32_t s3 = xi.Ajouter(u"S3", r2, true);
  const uint32_t m4 = xi.Ajouter(u"M4", s3);
  xi.Actualiser();

  const auto changer = [&xi](uint32_t ANumero, const std::function<void(TypeAffUtilisateurEssai&)>& AChangement) {
    TypeAffUtilisateurEssai c = *xi.Contenu(ANumero);
    AChangement(c);
    ASSERT_TRUE(xi.ModifierArticle(ANumero, &c));
  };
  const auto deployer = [&changer](uint32_t ANumero, bool ADeploye) {
    changer(ANumero, [ADeploye](TypeAffUtilisateurEssai& AContenu) { AContenu.FEstDeploye = ADeploye; });
  };
  const auto deplacer = [&changer](uint32_t ANumero, uint32_t APere) {
    changer(ANumero, [APere](TypeAffUtilisateurEssai& AContenu) { AContenu.NumeroPere = APere; });
  };
  struct TypeEtape {
    const char* Nom;
    std::function<void()> Changer;
  };
  const TypeEtape etapes[] = {
      {"a group collapsed", [&] { deployer(s1, false); }},
      {"its parent collapsed, the group opened again",
       [&] {
         deployer(r1, false);
         deployer(s1, true);
       }},
      {"the parent opened", [&] { deployer(r1, true); }},
      {"a member moved under a group collapsed with it",
       [&] {
         deployer(s1, false);
         deplacer(m4, s1);
       }},
      {"the group opened", [&] { deployer(s1, true); }},
      {"a group deleted under its members", [&] { ASSERT_TRUE(xi.SupprimerArticles({s1})); }},
      // The deleted group's number may come back with one of them, and its former members under it.
      {"members added under an open and a closed group",
       [&] {
         xi.Ajouter(u"M5", s2);
         deployer(s3, false);
         xi.Ajouter(u"M6", s3);
       }},
      {"the rule hides a group",
       [&] {
         xi.Masque = u"S2";
         xi.InvaliderVisibilite();
       }},
      {"the rule shows it again",
       [&] {
         xi.Masque.clear();
         xi.InvaliderVisibilite();
       }},
      {"a loop of parent links",
       [&] {
         deplacer(m1, m2);
         deplacer(m2, m1);
         deployer(r2, false);
       }},
  };
  const std::function<bool(uint32_t, int32_t)> attendu = [&](uint32_t ANumero, int32_t AProfondeur) {
    const TypeAffUtilisateurEssai* c = xi.Contenu(ANumero);
    if (c == nullptr || !xi.ContenuVisible(*c)) return false;
    if (c->NumeroPere == 0) return true;
    const TypeAffUtilisateurEssai* pere = xi.Contenu(c->NumeroPere);
    return pere != nullptr && pere->FEstDeploye && AProfondeur < 8 && attendu(c->NumeroPere, AProfondeur + 1);
  };
  for (const TypeEtape& etape : etapes) {
    SCOPED_TRACE(etape.Nom);
    etape.Changer();
    xi.Actualiser();
    for (const uint32_t numero : xi.GetNumeros()) {
      if (numero == m1 || numero == m2) continue;  // in the loop: shown either way
      EXPECT_EQ(xi.Contenu(numero)->FEstVisible, attendu(numero, 0)) << "article " << numero - xi.GetNumeroBase();
      EXPECT_EQ(xi.RangArticle(numero) > 0, xi.Contenu(numero)->FEstVisible)
          << "article " << numero - xi.GetNumeroBase();
    }
  }
}

TEST(TablesAff, EmptyingTheTableIsToldOnceAsItsOwnKind) {
  TXiArbreEssai xi;
  xi.Arbre();
  xi.Ajouter(u"Dubois");
  xi.Ajouter(u"Martin");
  std::vector<int32_t> genres;
  xi.Interfaceur()->SetSurActualisationDonnees([&](int32_t AKind) { genres.push_back(AKind); });
  xi.Ajouter(u"Petit");
  xi.SupprimerArticles({1 + xi.GetNumeroBase()});
  ASSERT_EQ(genres, (std::vector<int32_t>{0, 2}));
  genres.clear();
  xi.Vider();
  EXPECT_EQ(genres, (std::vector<int32_t>{3}));
}

TEST(TablesAff, TheVisibleFieldsARecomputationWritesAreToldOnce) {
  TXiArbreEssai xi;
  xi.Arbre();
  const uint32_t groupe = xi.Ajouter(u"Dubois", 0, true);
  for (const char16_t* nom : {u"Martin", u"Petit", u"Robert"}) xi.Ajouter(nom, groupe);
  xi.RecalculerVisibilite();
  std::vector<int32_t> genres;
  xi.Interfaceur()->SetSurActualisationDonnees([&](int32_t AKind) { genres.push_back(AKind); });
  std::vector<uint32_t> numeros;
  ASSERT_TRUE(xi.Deployer(groupe, false, false, numeros));
  EXPECT_EQ(genres, (std::vector<int32_t>{1, 1})) << "the group's own change, then its three rows hidden at once";
  genres.clear();
  xi.InvaliderVisibilite();
  xi.RecalculerVisibilite();
  EXPECT_TRUE(genres.empty()) << "nothing written, nothing told";
  // Every article computed again, three rows shown.
  TypeAffUtilisateurEssai ouvert = *xi.Contenu(groupe);
  ouvert.FEstDeploye = true;
  ASSERT_TRUE(xi.ModifierArticle(groupe, &ouvert));
  xi.InvaliderVisibilite();
  xi.RecalculerVisibilite();
  EXPECT_EQ(genres, (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(xi.NombreArticlesIndex(), 4);
}

TEST(TablesAff, AnInterfaceWithOnlyItsGroupProcedureAnswersNeutrally) {
  auto interfaceur = Creer<TInterfaceurListe>(true, nullptr, String(u"TXiEssai"));
  interfaceur->SetProcGetInfosCumul([](uint32_t ANumero, TypeInfoCumul&) { return ANumero == 1; });
  TypeInfoCumul infos;
  EXPECT_TRUE(interfaceur->GetInfoCumul(1, infos));
  bool conserver = false;
  std::vector<uint32_t> lignes{9};
  EXPECT_FALSE(interfaceur->Deployer(1, true, conserver, lignes));
  EXPECT_TRUE(lignes.empty());
  EXPECT_FALSE(interfaceur->DeployerArticles({1}, true, conserver, lignes));
  EXPECT_FALSE(interfaceur->DeployerTout(true, conserver, lignes));
  EXPECT_FALSE(interfaceur->EstToutDeploye());
  interfaceur->GetEnfants(lignes, 1, true, true);
  EXPECT_TRUE(lignes.empty());
  EXPECT_EQ(interfaceur->GetParent(1), 0u);
  EXPECT_FALSE(interfaceur->AvecFils(1));
  EXPECT_NO_THROW(interfaceur->NombreLignesModifie());
  EXPECT_FALSE(interfaceur->SuitSelection());
  EXPECT_EQ(interfaceur->GetIndexAffichage(), nullptr);
  EXPECT_EQ(interfaceur->GetNomUnite(), u"TXiEssai");
}

TEST(TablesAff, AFlatTableHasNoGroupRowsAndNothingToExpand) {
  TTableAffUtilisateursEssai t(false);
  const uint32_t a = t.Ajouter(1, u"Dubois", u"Léa", 0, true);
  t.Ajouter(2, u"Martin", u"Hugo");
  TypeInfoCumul infos;
  EXPECT_FALSE(t.Table().GetInfosCumul(a, infos));
  EXPECT_FALSE(t.EstToutDeploye());
  EXPECT_FALSE(t.ToutDeployer(true));
  EXPECT_EQ(t.OrdreParents(), nullptr);
  EXPECT_TRUE(t.ChampsNonLies().empty());
  EXPECT_EQ(t.Table().Interfaceur()->GetNomUnite(), u"TXiTableAffListeSelec");
}

TEST(TablesAff, SortColumnsCompareEachInItsOwnDirection) {
  TTableAffUtilisateursEssai t(false);
  t.SetColonnesTri({-1, cColPrenomEssai}, false);
  EXPECT_EQ(t.ColonnesTri(), (std::vector<int32_t>{cColPrenomEssai}));
  t.SetColonnesTri({cColNomEssai, cColPrenomEssai}, false);
  t.Table().Interfaceur()->SetEtatTri(0x01FF);  // level 1 descending, level 2 ascending
  TypeAffUtilisateurEssai a, b;
  a.Nom = b.Nom = u"Martin";
  a.Prenom = u"Hugo";
  b.Prenom = u"Léa";
  EXPECT_LT(t.ComparerContenus(a, b), 0);  // decided by the first names, ascending
  b.Nom = u"Dubois";
  EXPECT_LT(t.ComparerContenus(a, b), 0);  // Martin before Dubois, descending
  b = a;
  b.Numero = 1;
  EXPECT_LT(t.ComparerContenus(a, b), 0);  // all equal: the number, undirected
}

TEST(TablesAff, AComputedColumnIsComputedOnceAndWrittenBack) {
  TTableAffUtilisateursEssai t(false);
  const uint32_t a = t.Ajouter(4, u"Dubois", u"Léa");
  EXPECT_EQ(t.LireContenuCalcule(a, {}).Nom, u"");  // no column: the empty record
  EXPECT_EQ(t.LireContenuCalcule(a, {cColGroupesEssai}).Groupes, u"G1");
  EXPECT_EQ(t.LireContenuCalcule(a, {cColGroupesEssai}).Groupes, u"G1");
  EXPECT_EQ(t.Calculs, 1);
  // Drawing reads the stored record in place.
  EXPECT_EQ(t.ContenuPourColonne(a, cColGroupesEssai), t.Table().Contenu(a));
  EXPECT_EQ(t.Calculs, 1);
  EXPECT_EQ(t.LireContenuCalcule(999, {cColGroupesEssai}).Nom, u"");
}

TEST(TablesAff, ADeployableRecordWithoutChildrenIsAGroupRowWithoutButton) {
  TTableAffUtilisateursEssai t(true);
  const uint32_t vide = t.Ajouter(1, u"Groupe vide", u"", 0, true);
  const uint32_t plein = t.Ajouter(2, u"Groupe", u"", 0, true);
  const uint32_t membre = t.Ajouter(3, u"Membre", u"", plein);
  TypeInfoCumul infos;
  ASSERT_TRUE(t.GetInfosCumulArticle(vide, infos));
  EXPECT_FALSE(infos.OptionsCumul.Contient(ocDeployable));
  EXPECT_FALSE(infos.FEstDeploye);                              // expanded flag set, no child
  EXPECT_FALSE(infos.OptionsCumul.Contient(ocSelectionnable));  // no filter, default options
  ASSERT_TRUE(t.GetInfosCumulArticle(plein, infos));
  EXPECT_TRUE(infos.OptionsCumul.Contient(ocDeployable));
  EXPECT_TRUE(infos.FEstDeploye);
  EXPECT_EQ(infos.FLevel, 1);
  EXPECT_EQ(infos.FLevelMax, 2);
  EXPECT_FALSE(t.GetInfosCumulArticle(membre, infos));
  EXPECT_EQ(t.GetNumeroRef(*t.Table().Contenu(membre)), 3u);
  // Collapsed: the member has no row.
  t.Table().Interfaceur()->SetSurActualisationDonnees([](int32_t) {});
  ASSERT_TRUE(t.ToutDeployer(false));
  t.Actualiser();
  EXPECT_EQ(t.LigneDeNumeroArticle(membre), -1);
  EXPECT_EQ(t.NumeroArticleDeLigne(0), vide);  // sorted on the numbers
  EXPECT_EQ(t.ArticlesMemeReference({membre, 999}), (std::vector<uint32_t>{membre}));
}

// Two key fields: no reference field.
class TTableAffDeuxClesEssai : public TTableAff<TypeAffUtilisateurEssai> {
public:
  TTableAffDeuxClesEssai()
      : TTableAff<TypeAffUtilisateurEssai>(u"FValeurTri", u"", u"", u"", u"", {u"Numero", u"NumeroPere"}) {}
};

TEST(TablesAff, TwoKeyFieldsLeaveTheReferenceUnbound) {
  TTableAffDeuxClesEssai t;
  TypeAffUtilisateurEssai c;
  c.Numero = 12;
  EXPECT_EQ(t.GetNumeroRef(c), 0u);
  t.SetNumeroRef(c, 5);
  EXPECT_EQ(c.Numero, 12u);
}

// A table whose reference is written into the key shifted, as a list that keys its rows otherwise.
class TTableAffRefDecaleeEssai : public TTableAffUtilisateursEssai {
public:
  TTableAffRefDecaleeEssai() : TTableAffUtilisateursEssai(false) {}
  void SetNumeroRef(TypeAffUtilisateurEssai& AContenu, uint32_t AValeur) override { AContenu.Numero = AValeur + 100; }
};

// The articles of many references at once are those the key search finds for each: whether the
// table matches them in one walk or searches each (few references, a key of two fields, values
// spread too wide), whatever SetNumeroRef writes into the key.
TEST(TablesAff, ArticlesOfManyReferencesAreThoseTheKeySearchFindsForEach) {
  const auto remplir = [](TTableAff<TypeAffUtilisateurEssai>& ATable, const std::vector<uint32_t>& ANumeros) {
    for (const uint32_t numero : ANumeros) {
      TypeAffUtilisateurEssai contenu;
      contenu.Numero = numero;
      ATable.Table().AjouterArticle(contenu);
    }
  };
  const auto parRecherches = [](TTableAff<TypeAffUtilisateurEssai>& ATable, const std::vector<uint32_t>& AReferences) {
    TypeEnsemble<uint32_t> articles;
    for (const uint32_t reference : AReferences) {
      TypeAffUtilisateurEssai cle{};
      ATable.Table().InitialiserContenu(cle);
      ATable.SetNumeroRef(cle, reference);
      for (const uint32_t numero : ATable.RechercherParCle(cle)) articles.Ajouter(numero);
    }
    return articles.EnTableau();
  };
  const auto ensemble = [](const std::vector<uint32_t>& ANumeros) {
    return TypeEnsemble<uint32_t>(std::span<const uint32_t>(ANumeros)).EnTableau();
  };
  // Users 1 to 40 but 7, 13 and 21 twice (two groups), then the edges of the unsigned range.
  std::vector<uint32_t> numeros;
  for (uint32_t n = 1; n <= 40; ++n)
    if (n != 7) numeros.push_back(n);
  for (const uint32_t n : {13u, 21u, 0u, 0xFFFFFFFFu, 0x80000000u, 101u, 102u, 103u, 104u, 105u}) numeros.push_back(n);
  const std::vector<std::vector<uint32_t>> cas = {
      {2, 7, 9, 13, 21, 22, 23, 39, 40, 41, 500},  // many, some absent
      {13, 13, 21},                                // few: one search each
      {0, 1, 2, 3, 4, 5},                          // from 0
      {1, 2, 3, 4, 0xFFFFFFFFu},                   // too wide for one walk
      {0x80000000u, 0x7FFFFFFFu, 0xFFFFFFFEu, 0xFFFFFFFFu},
  };
  TTableAffUtilisateursEssai simple(false);
  TTableAffRefDecaleeEssai decalee;
  TTableAffDeuxClesEssai deuxCles;
  for (TTableAff<TypeAffUtilisateurEssai>* table :
       std::initializer_list<TTableAff<TypeAffUtilisateurEssai>*>{&simple, &decalee, &deuxCles}) {
    remplir(*table, numeros);
    for (const std::vector<uint32_t>& references : cas)
      EXPECT_EQ(ensemble(table->RechercherParReferences(references)), parRecherches(*table, references))
          << references.size() << " references, first " << references[0];
  }
  // The shifted key finds users 101 to 105 for references 1 to 6, not users 1 to 6.
  std::vector<uint32_t> trouves;
  for (const uint32_t numero : decalee.RechercherParReferences({1, 2, 3, 4, 5, 6}))
    trouves.push_back(decalee.Table().Contenu(numero)->Numero);
  EXPECT_EQ(ensemble(trouves), (std::vector<uint32_t>{101, 102, 103, 104, 105}));
  EXPECT_TRUE(simple.RechercherParReferences({}).empty());
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// The families list's table: its names bind, and it is flat.
class TTableAffFamillesEssai : public TTableAff<TypeAffFamilleBU> {
public:
  TTableAffFamillesEssai() : TTableAff<TypeAffFamilleBU>(u"FValeurTri", u"", u"", u"", u"", {u"NumeroFamille"}) {}
};

TEST(TablesAff, TheFamiliesRecordBindsItsSortValueAndKey) {
  TTableAffFamillesEssai t;
  EXPECT_TRUE(t.ChampsNonLies().empty());
  TypeAffFamilleBU f;
  f.NumeroFamille = 8;
  f.Nom = u"Classes";
  const uint32_t a = t.Table().AjouterArticle(&f);
  EXPECT_EQ(t.GetNumeroRef(*t.Table().Contenu(a)), 8u);
  EXPECT_TRUE(t.Table().AvecChampTri());
  EXPECT_EQ(t.OrdreParents(), nullptr);
}

}  // namespace
}  // namespace orv
