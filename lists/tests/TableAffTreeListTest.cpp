// The tree list model: ranks, levels and rows after each change, children loaded on demand, the
// check rules (radio buttons, check groups, links between a node and its children), moves with the
// refusals that keep the tree whole, deletion of subtrees and the update bracket.
#include "lists/tables/TableAffTreeList.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "ui/html/DocumentHtml.h"

namespace orv {
namespace {

// A tree whose nodes are named by their captions, with the events it raised.
class ArbreEssai : public ::testing::Test {
protected:
  uint32_t Ajouter(StringView ANom, uint32_t APere = 0, TypeNodeCheck ACheck = ncNone) {
    TypeTreeNode noeud = DefaultTreeNode(ANom, nullptr);
    noeud.CheckType = ACheck;
    const uint32_t numero = FArbre.AjouterFils(APere, cPositionDernierFils, noeud);
    FNoms[numero] = String(ANom);
    return numero;
  }
  // A, B (B1, B2), C.
  void ABC() {
    A = Ajouter(u"A");
    B = Ajouter(u"B");
    B1 = Ajouter(u"B1", B);
    B2 = Ajouter(u"B2", B);
    C = Ajouter(u"C");
  }
  std::vector<String> Lignes() {
    std::vector<String> lignes;
    for (int32_t r = 1; r <= FArbre.NombreArticlesIndex(); ++r) lignes.push_back(FNoms[FArbre.ArticleAuRang(r)]);
    return lignes;
  }
  std::vector<String> Noms(const std::vector<uint32_t>& ANumeros) {
    std::vector<String> noms;
    for (const uint32_t n : ANumeros) noms.push_back(FNoms[n]);
    return noms;
  }
  const TypeTreeNode& N(uint32_t ANumero) { return *FArbre.Noeud(ANumero); }
  void Cocher(uint32_t ANumero, bool ACoche, TypeCheckContext AContexte = ccUserAction) {
    FArbre.Cocher(ANumero, ACoche, AContexte);
  }
  void Modifier(uint32_t ANumero, const std::function<void(TypeTreeNode&)>& AChangement) {
    TypeTreeNode noeud = N(ANumero);
    AChangement(noeud);
    ASSERT_TRUE(FArbre.ModifierArticle(ANumero, noeud));
  }

  TTableAffTreeList FArbre;
  std::map<uint32_t, String> FNoms;
  uint32_t A = 0, B = 0, B1 = 0, B2 = 0, C = 0;
};

TEST_F(ArbreEssai, RanksLevelsAndRowsFollowTheTree) {
  EXPECT_EQ(FArbre.NombreNoeuds(), 0);
  EXPECT_EQ(FArbre.PremierNoeud(), 0u);
  EXPECT_EQ(FArbre.DernierNoeud(), 0u);
  EXPECT_FALSE(FArbre.EstToutDeploye());
  FArbre.DebutMiseAJour();
  EXPECT_TRUE(FArbre.FinMiseAJour());
  EXPECT_EQ(FArbre.NiveauMax(), 1);

  ABC();
  const std::vector<std::pair<uint32_t, std::pair<int32_t, int32_t>>> attendus = {
      {A, {1, 1}}, {B, {2, 1}}, {B1, {3, 2}}, {B2, {4, 2}}, {C, {5, 1}}};
  for (const auto& [numero, rangNiveau] : attendus) {
    EXPECT_EQ(N(numero).ChampTri, rangNiveau.first) << numero;
    EXPECT_EQ(N(numero).Level, rangNiveau.second) << numero;
  }
  EXPECT_EQ(Lignes(), (std::vector<String>{u"A", u"B", u"C"}));
  EXPECT_EQ(FArbre.NiveauMax(), 2);
  EXPECT_EQ(FArbre.PremierNoeud(), A);
  EXPECT_EQ(FArbre.DernierNoeud(), C);
  EXPECT_EQ(FArbre.Niveau(B1), 3);
  EXPECT_EQ(FArbre.IndiceFrere(B2), 1);
  EXPECT_EQ(FArbre.IndiceFrere(C), 2);
  EXPECT_EQ(FArbre.FrereSuivant(B1), B2);
  EXPECT_EQ(FArbre.FrerePrecedent(B1), 0u);

  FArbre.DeployerNoeud(B, false);
  EXPECT_EQ(Lignes(), (std::vector<String>{u"A", u"B", u"B1", u"B2", u"C"}));
  EXPECT_TRUE(FArbre.EstToutDeploye());
  FArbre.ReplierNoeud(B, false);
  EXPECT_EQ(Lignes(), (std::vector<String>{u"A", u"B", u"C"}));

  // A sibling before B and a first child of B take their places in the tree order.
  TypeTreeNode x = DefaultTreeNode(u"X", nullptr);
  FNoms[FArbre.AjouterFrere(B, cPositionAvant, x)] = u"X";
  x.Caption = u"B0";
  const uint32_t b0 = FArbre.AjouterFils(B, cPositionPremierFils, x);
  FNoms[b0] = u"B0";
  FArbre.DeployerNoeud(B, false);
  EXPECT_EQ(Lignes(), (std::vector<String>{u"A", u"X", u"B", u"B0", u"B1", u"B2", u"C"}));
  EXPECT_EQ(N(b0).ChampTri, 4);

  // Appends after the last node, below it and back up, then one under a middle node.
  const uint32_t c1 = Ajouter(u"C1", C);
  const uint32_t d = Ajouter(u"D");
  const uint32_t b3 = Ajouter(u"B3", B);
  const std::vector<std::pair<uint32_t, int32_t>> rangs = {{b3, 7}, {C, 8}, {c1, 9}, {d, 10}};
  for (const auto& [numero, rang] : rangs) EXPECT_EQ(N(numero).ChampTri, rang) << numero;
  EXPECT_EQ(N(c1).Level, 2);
  EXPECT_EQ(FArbre.DernierNoeud(), d);
}

TEST_F(ArbreEssai, ChildrenLoadedOnDemand) {
  ABC();
  Modifier(A, [](TypeTreeNode& ANoeud) { ANoeud.HasChildren = true; });
  // One arrow before anything is loaded.
  EXPECT_EQ(FArbre.GetListeFils(A, true, false), std::vector<uint32_t>{0});
  EXPECT_TRUE(FArbre.AFils(A));
  EXPECT_FALSE(FArbre.AFils(C));

  // Without a handler the node expands.
  EXPECT_TRUE(FArbre.Deployer(A, true));
  EXPECT_TRUE(N(A).EstDeploye);
  Modifier(A, [](TypeTreeNode& ANoeud) { ANoeud.EstDeploye = false; });

  // A handler that loads nothing refuses it; one that loads a child lets it through.
  bool charger = false;
  int32_t appels = 0;
  FArbre.OnNodeExpanding = [&](TObject*, uint32_t ANumero, const TypeTreeNode&, bool&) {
    ++appels;
    if (charger) Ajouter(u"A1", ANumero);
  };
  EXPECT_FALSE(FArbre.Deployer(A, true));
  EXPECT_FALSE(N(A).EstDeploye);
  charger = true;
  EXPECT_TRUE(FArbre.Deployer(A, true));
  EXPECT_EQ(Lignes(), (std::vector<String>{u"A", u"A1", u"B", u"C"}));

  // A node with neither children nor the flag asks nobody.
  appels = 0;
  EXPECT_FALSE(FArbre.Deployer(C, true));
  EXPECT_EQ(appels, 0);
}

TEST_F(ArbreEssai, RadioButtonsAmongSiblings) {
  const uint32_t r1 = Ajouter(u"R1", 0, ncRadio);
  const uint32_t r2 = Ajouter(u"R2", 0, ncRadio);
  const uint32_t r3 = Ajouter(u"R3", 0, ncRadio);
  // The first refresh checked the first radio button of the group.
  EXPECT_TRUE(N(r1).Checked);
  std::vector<std::pair<String, bool>> dits;
  FArbre.OnNodeChecked = [&](TObject*, uint32_t ANumero, const TypeTreeNode& ANoeud, TypeCheckContext) {
    dits.emplace_back(FNoms[ANumero], ANoeud.Checked);
  };

  // The only checked radio button stays checked: cleared, then checked again, both told.
  Cocher(r1, false);
  EXPECT_TRUE(N(r1).Checked);
  EXPECT_EQ(dits, (std::vector<std::pair<String, bool>>{{u"R1", false}, {u"R1", true}}));

  // Checking another one clears the others, each told.
  dits.clear();
  Cocher(r3, true);
  EXPECT_EQ(dits, (std::vector<std::pair<String, bool>>{{u"R3", true}, {u"R1", false}}));
  EXPECT_FALSE(N(r1).Checked);
  EXPECT_FALSE(N(r2).Checked);
  EXPECT_TRUE(N(r3).Checked);
}

TEST_F(ArbreEssai, CheckGroupKeepsOneChecked) {
  const uint32_t x = Ajouter(u"X", 0, ncCheck);
  const uint32_t y = Ajouter(u"Y", 0, ncCheck);
  const uint32_t z = Ajouter(u"Z", 0, ncCheck);
  for (const uint32_t n : {x, y, z}) Modifier(n, [](TypeTreeNode& ANoeud) { ANoeud.GroupIndex = 1; });
  Cocher(y, true);
  std::vector<TypeCheckContext> contextes;
  FArbre.OnNodeChecked = [&](TObject*, uint32_t ANumero, const TypeTreeNode&, TypeCheckContext AContexte) {
    if (ANumero == x) contextes.push_back(AContexte);
  };
  Cocher(y, false);
  EXPECT_TRUE(N(x).Checked);
  EXPECT_FALSE(N(y).Checked);
  EXPECT_FALSE(N(z).Checked);
  EXPECT_EQ(contextes, std::vector<TypeCheckContext>{ccConstraints});
}

TEST_F(ArbreEssai, CheckedLinkGoesDownAndUp) {
  const uint32_t p = Ajouter(u"P", 0, ncCheck);
  Modifier(p, [](TypeTreeNode& ANoeud) { ANoeud.CheckCtrls.Inclure(ccCheckedLink); });
  const uint32_t q = Ajouter(u"Q", p, ncCheck);
  const uint32_t r = Ajouter(u"R", p, ncCheck);

  Cocher(p, true);
  EXPECT_TRUE(N(q).Checked);
  EXPECT_TRUE(N(r).Checked);
  Cocher(q, false);
  EXPECT_TRUE(N(p).Checked);
  Cocher(r, false);
  EXPECT_FALSE(N(p).Checked);

  // A change made by a rule goes up but not down.
  Cocher(p, true, ccConstraints);
  EXPECT_FALSE(N(q).Checked);
  EXPECT_FALSE(N(r).Checked);
  Cocher(q, true, ccConstraints);
  EXPECT_TRUE(N(p).Checked);
}

TEST_F(ArbreEssai, DisabledCascadeAndLockedNodes) {
  const uint32_t p = Ajouter(u"P", 0, ncCheck);
  Modifier(p, [](TypeTreeNode& ANoeud) { ANoeud.CheckCtrls = TypeChildCheckCtrls{ccDisableCascade, ccCheckedLink}; });
  // An unchecked parent with a cascade makes its new children inactive.
  const uint32_t q = Ajouter(u"Q", p, ncCheck);
  const uint32_t r = Ajouter(u"R", p, ncCheck);
  EXPECT_FALSE(N(q).Enabled);
  Modifier(r, [](TypeTreeNode& ANoeud) { ANoeud.LockEnableCheck = true; });

  Cocher(p, true);
  EXPECT_TRUE(N(q).Enabled);
  EXPECT_TRUE(N(q).Checked);
  // The locked child keeps its state and stays inactive.
  EXPECT_FALSE(N(r).Checked);
  EXPECT_FALSE(N(r).Enabled);
  Cocher(r, true);
  EXPECT_FALSE(N(r).Checked);

  FArbre.SetActif(r, true);
  EXPECT_TRUE(N(r).Enabled);
  EXPECT_FALSE(N(r).LockEnableCheck);
}

TEST_F(ArbreEssai, RefusedMovesAndAddsLeaveTheTreeAsItWas) {
  ABC();
  FArbre.DeployerNoeud(B, false);
  const std::vector<String> avant = Lignes();
  struct Cas {
    const char* nom;
    uint32_t noeud;
    uint32_t cible;
    TypeDropKind genre;
  };
  for (const Cas& cas : {Cas{"inside a child", B, B1, dkInside}, Cas{"after a child", B, B2, dkBottom},
                         Cas{"onto itself", B, B, dkInside}, Cas{"no such target", B, 999999, dkUp}}) {
    EXPECT_FALSE(FArbre.DeplacerNoeud(cas.noeud, cas.cible, cas.genre)) << cas.nom;
    EXPECT_EQ(Lignes(), avant) << cas.nom;
    EXPECT_EQ(N(B1).NumeroPere, B) << cas.nom;
  }

  // Positions outside each operation's own store nothing.
  const TypeTreeNode x = DefaultTreeNode(u"X", nullptr);
  EXPECT_EQ(FArbre.AjouterFils(0, 5, x), 0u);
  EXPECT_EQ(FArbre.AjouterFils(B, cPositionAvant, x), 0u);
  EXPECT_EQ(FArbre.AjouterFrere(B, 4, x), 0u);
  EXPECT_EQ(FArbre.AjouterFils(999999, cPositionDernierFils, x), 0u);
  EXPECT_EQ(FArbre.NombreNoeuds(), 5);
}

TEST_F(ArbreEssai, MovesAmongSiblingsAndBetweenParents) {
  ABC();
  FArbre.DeployerNoeud(B, false);
  // Within one parent the node lands after the target coming from above, before it from below,
  // whatever the kind.
  EXPECT_TRUE(FArbre.DeplacerNoeud(A, B, dkUp));
  EXPECT_EQ(Lignes(), (std::vector<String>{u"B", u"B1", u"B2", u"A", u"C"}));
  EXPECT_TRUE(FArbre.DeplacerNoeud(A, B, dkBottom));
  EXPECT_EQ(Lignes(), (std::vector<String>{u"A", u"B", u"B1", u"B2", u"C"}));

  // Into another parent, before or after the target.
  EXPECT_TRUE(FArbre.DeplacerNoeud(C, B1, dkBottom));
  EXPECT_EQ(Lignes(), (std::vector<String>{u"A", u"B", u"B1", u"C", u"B2"}));
  EXPECT_EQ(N(C).Level, 2);
  EXPECT_EQ(N(C).NumeroPere, B);

  // Inside the current parent: listed once, last.
  EXPECT_TRUE(FArbre.DeplacerNoeud(B1, B, dkInside));
  EXPECT_EQ(N(B).NumerosFils, (std::vector<uint32_t>{C, B2, B1}));

  // Inside another node, which expands.
  EXPECT_TRUE(FArbre.DeplacerNoeud(B2, A, dkInside));
  EXPECT_EQ(Lignes(), (std::vector<String>{u"A", u"B2", u"B", u"C", u"B1"}));
  EXPECT_EQ(N(B2).Level, 2);

  // Up and down among siblings.
  EXPECT_FALSE(FArbre.MonterDescendre(C, -1));
  EXPECT_TRUE(FArbre.MonterDescendre(C, 1));
  EXPECT_EQ(N(B).NumerosFils, (std::vector<uint32_t>{B1, C}));
  bool bas = true;
  bool haut = true;
  FArbre.EtatFleches(B2, bas, haut);
  EXPECT_FALSE(bas);
  EXPECT_FALSE(haut);
  FArbre.EtatFleches(B1, bas, haut);
  EXPECT_TRUE(bas);
  EXPECT_FALSE(haut);
}

TEST_F(ArbreEssai, MovingTheOnlyChildAsksToCollapseItsParent) {
  ABC();
  const uint32_t c1 = Ajouter(u"C1", C);
  FArbre.DeployerNoeud(C, false);
  std::vector<uint32_t> demandes;
  bool accepter = false;
  FArbre.OnNodeCollapsingSansFils = [&](TObject*, uint32_t ANumero, const TypeTreeNode& ANoeud, bool& AAccept) {
    demandes.push_back(ANumero);
    EXPECT_TRUE(ANoeud.NumerosFils.empty());
    AAccept = accepter;
  };
  EXPECT_TRUE(FArbre.DeplacerNoeud(c1, A, dkUp));
  EXPECT_EQ(demandes, std::vector<uint32_t>{C});
  EXPECT_TRUE(N(C).EstDeploye);

  accepter = true;
  EXPECT_TRUE(FArbre.DeplacerNoeud(c1, B1, dkInside));
  FArbre.DeployerNoeud(B, false);
  EXPECT_TRUE(FArbre.DeplacerNoeud(c1, C, dkInside));
  EXPECT_EQ(demandes, (std::vector<uint32_t>{C, B1}));
  EXPECT_FALSE(N(B1).EstDeploye);
}

TEST_F(ArbreEssai, DeletingASubtree) {
  ABC();
  FArbre.DeployerNoeud(B, false);
  std::vector<uint32_t> annonces;
  bool accepter = false;
  FArbre.OnNodeDeleting = [&](TObject*, const std::vector<uint32_t>& ANumeros, bool& AAccept) {
    annonces = ANumeros;
    AAccept = accepter;
  };
  FArbre.SupprimerNoeuds({B});
  EXPECT_EQ(annonces, (std::vector<uint32_t>{B, B1, B2}));
  EXPECT_EQ(FArbre.NombreNoeuds(), 5);
  EXPECT_EQ(Lignes(), (std::vector<String>{u"A", u"B", u"B1", u"B2", u"C"}));

  accepter = true;
  FArbre.SupprimerNoeuds({B});
  EXPECT_EQ(FArbre.NombreNoeuds(), 2);
  EXPECT_EQ(Lignes(), (std::vector<String>{u"A", u"C"}));
  EXPECT_EQ(FArbre.GetRacine().NumerosFils, (std::vector<uint32_t>{A, C}));

  // The last child of an expanded node goes: the node collapses.
  const uint32_t a1 = Ajouter(u"A1", A);
  FArbre.DeployerNoeud(A, false);
  FArbre.SupprimerNoeuds({a1});
  EXPECT_FALSE(N(A).EstDeploye);
}

TEST_F(ArbreEssai, HtmlDocumentGoesWithTheLastCopy) {
  const uint32_t h = FArbre.AjouterFils(0, cPositionDernierFils, DefaultHtmlTreeNode(u"<b>gras</b>", nullptr));
  std::weak_ptr<THtmlDocument> document = N(h).HtmlDocument;
  ASSERT_FALSE(document.expired());
  EXPECT_EQ(document.lock()->HTMLString(), u"<b>gras</b>");
  TypeTreeNode copie;
  ASSERT_TRUE(FArbre.EssayerLireArticle(h, copie));
  FArbre.SupprimerNoeuds({h});
  EXPECT_FALSE(document.expired());
  copie = TypeTreeNode{};
  EXPECT_TRUE(document.expired());
}

TEST_F(ArbreEssai, SortingChildrenKeepsTiesInOrder) {
  ABC();
  const std::vector<std::pair<uint32_t, int32_t>> cles = {{A, 2}, {B, 1}, {C, 2}};
  for (const auto& cas : cles)
    Modifier(cas.first, [&cas](TypeTreeNode& ANoeud) { ANoeud.CustomSortIndex = cas.second; });
  FArbre.TrierFils(0, true);
  EXPECT_EQ(Lignes(), (std::vector<String>{u"B", u"A", u"C"}));
}

TEST_F(ArbreEssai, UpdateBracketRefreshesOnce) {
  int32_t actualisations = 0;
  FArbre.FSurActualisation = [&] { ++actualisations; };
  EXPECT_TRUE(FArbre.DebutMiseAJour());
  EXPECT_FALSE(FArbre.DebutMiseAJour());
  ABC();
  const uint32_t x = FArbre.AjouterFrere(A, cPositionAvant, DefaultTreeNode(u"X", nullptr));
  EXPECT_EQ(actualisations, 0);
  // Top-level nodes show at once; the ranks of nodes placed before others wait.
  EXPECT_TRUE(N(C).Visible);
  EXPECT_EQ(N(x).ChampTri, 0);
  EXPECT_TRUE(FArbre.FinMiseAJour());
  EXPECT_FALSE(FArbre.FinMiseAJour());
  EXPECT_EQ(actualisations, 1);
  EXPECT_EQ(N(x).ChampTri, 1);
  EXPECT_EQ(N(C).ChampTri, 6);

  FArbre.Vider();
  EXPECT_EQ(FArbre.NombreNoeuds(), 0);
  EXPECT_TRUE(FArbre.GetRacine().NumerosFils.empty());
}

TEST_F(ArbreEssai, ManyAddsWithoutBracket) {
  // A tree filled depth first, one refresh per node, as a screen that forgets the bracket does.
  std::vector<uint32_t> chemin{0};
  for (int32_t i = 0; i < 5000; ++i) {
    const int32_t profondeur = i % 6;
    chemin.resize(static_cast<size_t>(std::min<int32_t>(profondeur, static_cast<int32_t>(chemin.size()) - 1) + 1));
    chemin.push_back(FArbre.AjouterFils(chemin.back(), cPositionDernierFils, DefaultTreeNode(u"n", nullptr)));
  }
  EXPECT_EQ(FArbre.NombreNoeuds(), 5000);
  EXPECT_EQ(N(chemin.back()).ChampTri, 5000);
  FArbre.ToutDeployer(true, false, chemin);
  EXPECT_EQ(FArbre.NombreArticlesIndex(), 5000);
}

}  // namespace
}  // namespace orv
