// The tree view list: its rows follow the tree model, the selection follows the nodes across
// updates, check marks answer the mouse and the space bar, captions are edited in place, the
// buttons and arrows follow the selection, drags are judged by the target's drop rules, and its
// pictures (connector lines, counts, the path title, the dark theme) match their references.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "lists/arbre/InfoColonneTreeList.h"
#include "lists/arbre/KBTreeviewListe.h"
#include "lists/essais/DessinListeEssai.h"
#include "lists/grid/KerbelListe.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/DragObject.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/forms/I_Saisies.h"
#include "ui/forms/KBDragControlKerbel.h"

namespace orv {
namespace {

// A tree view on a form, its nodes named by their captions.
struct VueArbre {
  // The drawing setup goes in before the view is created, so that the view is built under the
  // chosen theme. The form stays hidden until Montrer: tests that only call methods leave it so,
  // those that use the mouse show it.
  explicit VueArbre(bool ASombre = false) : Forme(std::make_unique<TForm>(nullptr)) {
    Dessin.Installer(ASombre);
    Forme->SetBounds(10, 10, 420, 320);
    Vue = CreerSkinListe<TKBTreeviewListe>(Forme.get());
    Vue->SetParent(Forme.get());
    Vue->SetBounds(0, 0, 300, 260);
  }
  // The body runs before the members are destroyed, so the view goes while Forme and Dessin still
  // exist.
  ~VueArbre() { delete Vue; }
  // A parent of 0 puts the node at the top level. The number given back is recorded in Noms, which
  // lets rows and selections be compared by name; a later change of caption is not followed there.
  uint32_t Ajouter(StringView ANom, uint32_t APere = 0, TypeNodeCheck ACheck = ncNone) {
    TypeTreeNode noeud = DefaultTreeNode(ANom, nullptr);
    noeud.CheckType = ACheck;
    const uint32_t numero = Vue->AjouterNoeudFils(APere, noeud);
    Noms[numero] = String(ANom);
    return numero;
  }
  // A, B (B1, B2 (B21)), C.
  void ABC() {
    A = Ajouter(u"A");
    B = Ajouter(u"B");
    B1 = Ajouter(u"B1", B);
    B2 = Ajouter(u"B2", B);
    B21 = Ajouter(u"B21", B2);
    C = Ajouter(u"C");
  }
  void Montrer() {
    Forme->Show();
    TraiterEvenements();
  }
  TKerbelListe& L() { return Vue->Liste(); }
  std::vector<String> Lignes() {
    std::vector<String> lignes;
    TTableAffTreeList& t = Vue->TableArbre();
    // Ranks start at 1 and cover the displayed nodes, without the title row. Noms[] inserts an
    // empty name for a number that Ajouter did not record, so such a node appears as an empty
    // string and not as an error.
    for (int32_t r = 1; r <= t.NombreArticlesIndex(); ++r) lignes.push_back(Noms[t.ArticleAuRang(r)]);
    return lignes;
  }
  std::vector<String> NomsDe(const std::vector<uint32_t>& ANumeros) {
    std::vector<String> noms;
    for (const uint32_t n : ANumeros) noms.push_back(Noms[n]);
    return noms;
  }
  // The middle of a node's row, AX pixels from where its content starts (after the arrow).
  TPoint PointNoeud(uint32_t ANumero, int32_t AX) {
    // The node must have a row, hence open ancestors. AX picks the part that is hit: half a row
    // height falls on the check mark, 10 or 20 pixels on the text of a node without one.
    TypeInfoCumul cumul;
    EXPECT_TRUE(Vue->InfosCumulNoeud(ANumero, cumul));
    const TRect r = L().CellRect(0, Vue->LigneDeNoeud(ANumero), false);
    return TPoint{L().DebutTexteCumul(cumul) + AX, (r.Top + r.Bottom) / 2};
  }
  void Cliquer(TPoint APoint) {
    AvancerTemps(1000);  // never a double click
    SimulerClic(L(), APoint);
    TraiterEvenements();
  }

  std::unique_ptr<TForm> Forme;
  TDessinListeEssai Dessin;
  TKBTreeviewListe* Vue = nullptr;
  std::map<uint32_t, String> Noms;
  uint32_t A = 0, B = 0, B1 = 0, B2 = 0, B21 = 0, C = 0;
};

TEST(TreeviewListe, ANewViewHasNoRowsAndOnlyTheExpandAllButtonShownAndDisabled) {
  VueArbre v;
  EXPECT_EQ(v.L().RowCount(), 0);
  EXPECT_EQ(v.L().FixedRows(), 0);
  EXPECT_TRUE(v.Vue->GetAvecBouton(bDeploiement));
  // There is nothing to open yet; the button is enabled in the next test, once B has children.
  EXPECT_FALSE(v.Vue->GetBoutonInterne(bDeploiement).Enabled());
  for (const TypeBoutonInterne b : {bPlus, bCrayon, bPoubelle}) EXPECT_FALSE(v.Vue->GetAvecBouton(b)) << int(b);
  EXPECT_FALSE(v.Vue->ActiverCreation() || v.Vue->ActiverEdition() || v.Vue->ActiverSuppression());
  EXPECT_TRUE(v.Vue->ShowLines());
  EXPECT_EQ(v.Vue->GetNoeudCourant(), 0u);
  EXPECT_THROW(v.Vue->GetNoeud(7), EExceptionArticleInexistant);
}

TEST(TreeviewListe, RowsFollowTheModelAndTheTitleRowComesAndGoes) {
  VueArbre v;
  v.ABC();
  EXPECT_EQ(v.Lignes(), (std::vector<String>{u"A", u"B", u"C"}));
  EXPECT_EQ(v.L().RowCount(), 3);
  EXPECT_TRUE(v.Vue->GetBoutonInterne(bDeploiement).Enabled());
  // B starts closed, so only three rows show before this. Opening it brings out B21 as well as its
  // children, without a separate call for B2.
  v.Vue->SetDeploye(v.B, true);
  EXPECT_EQ(v.Lignes(), (std::vector<String>{u"A", u"B", u"B1", u"B2", u"B21", u"C"}));
  EXPECT_EQ(v.L().RowCount(), 6);

  // The title takes row 0 and pushes each node down by one: six nodes make seven rows, and A goes
  // from row 0 to row 1.
  v.Vue->SetShowNodePath(true);
  EXPECT_EQ(v.L().FixedRows(), 1);
  EXPECT_EQ(v.L().RowCount(), 7);
  EXPECT_EQ(v.Vue->LigneDeNoeud(v.A), 1);
  TypeNodeInfo info;
  // Rows 1 to 4 are A, B, B1, B2. Index is the place among the siblings counted from 0, so 1 for
  // B2; AbsoluteIndex counts down the tree from 0 with the title left out, hence 3.
  ASSERT_TRUE(v.Vue->GetInfosNoeudDeLigne(4, info));
  EXPECT_EQ(info.Numero, v.B2);
  EXPECT_EQ(info.Index, 1);
  EXPECT_EQ(info.AbsoluteIndex, 3);
  v.Vue->SetShowNodePath(false);
  EXPECT_EQ(v.L().FixedRows(), 0);
  EXPECT_EQ(v.L().RowCount(), 6);
  EXPECT_EQ(v.Vue->LigneDeNoeud(v.A), 0);

  // The second argument is the possible ancestor of the first, and a node does not count as its
  // own ancestor.
  EXPECT_TRUE(v.Vue->EstAncetre(v.B21, v.B));
  EXPECT_FALSE(v.Vue->EstAncetre(v.B, v.B));
  EXPECT_FALSE(v.Vue->EstAncetre(v.B, v.B21));
  v.Vue->Vider();
  EXPECT_EQ(v.L().RowCount(), 0);
}

TEST(TreeviewListe, TheSelectionFollowsItsNodesAcrossUpdates) {
  VueArbre v;
  v.ABC();
  std::vector<std::pair<uint32_t, bool>> changes;
  v.Vue->OnNodeChange = [&](TComponent&, uint32_t ANumero, const TypeTreeNode&) {
    changes.emplace_back(ANumero, true);
  };
  // Two nodes in collapsed branches: both branches open, both rows selected.
  v.Vue->SelectionnerNoeuds({v.B21, v.B1});
  EXPECT_EQ(v.Lignes(), (std::vector<String>{u"A", u"B", u"B1", u"B2", u"B21", u"C"}));
  EXPECT_EQ(v.NomsDe(v.Vue->GetNoeudsSelectionnes()), (std::vector<String>{u"B1", u"B21"}));
  EXPECT_EQ(v.Vue->GetNoeudCourant(), v.B21);

  // Deleting a node above them moves their rows; they stay selected.
  v.Vue->SupprimerNoeuds({v.A});
  EXPECT_EQ(v.Lignes(), (std::vector<String>{u"B", u"B1", u"B2", u"B21", u"C"}));
  EXPECT_EQ(v.NomsDe(v.Vue->GetNoeudsSelectionnes()), (std::vector<String>{u"B1", u"B21"}));

  changes.clear();
  v.Vue->SelectionnerNoeud(v.C);
  EXPECT_EQ(v.NomsDe(v.Vue->GetNoeudsSelectionnes()), (std::vector<String>{u"C"}));
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back().first, v.C);
  v.L().SetLignesSelectionnees({});
  v.Vue->ActualiserAffichageSelection();  // the grid's notice after its selection changed
  EXPECT_EQ(changes.back().first, 0u) << "an empty selection tells 0";
}

TEST(TreeviewListe, ModifierNoeudTakesTheOwnersFieldsAndAppliesTheCheckRules) {
  VueArbre v;
  const uint32_t p = v.Ajouter(u"P", 0, ncCheck);
  const uint32_t q = v.Ajouter(u"Q", p, ncCheck);
  TypeTreeNode n = v.Vue->GetNoeud(p);
  n.CheckCtrls = TypeChildCheckCtrls{ccCheckedLink};
  v.Vue->ModifierNoeud(p, n);
  n.Caption = u"P2";
  n.Checked = true;
  n.Level = 9;  // the tree's own field: not taken
  // The children are the tree's own too: emptying the list in this copy does not detach Q.
  n.NumerosFils.clear();
  v.Vue->ModifierNoeud(p, n);
  const TypeTreeNode apres = v.Vue->GetNoeud(p);
  EXPECT_EQ(apres.Caption, u"P2");
  EXPECT_EQ(apres.Level, 1);
  EXPECT_EQ(apres.NumerosFils, std::vector<uint32_t>{q});
  EXPECT_TRUE(apres.Checked);
  EXPECT_FALSE(v.Vue->GetNoeud(q).Checked) << "an owner's change goes up the links, not down";
}

TEST(TreeviewListe, ChecksAnswerTheMouseAndTheSpaceBar) {
  VueArbre v;
  const uint32_t x = v.Ajouter(u"X", 0, ncCheck);
  const uint32_t y = v.Ajouter(u"Y", 0, ncCheck);
  TypeTreeNode n = v.Vue->GetNoeud(y);
  n.Enabled = false;
  v.Vue->ModifierNoeud(y, n);
  v.Montrer();
  bool refuser = false;
  int demandes = 0;
  // The count tells the two ways of ticking apart: a click on an enabled node's mark asks once,
  // even when the answer is no, and the space bar does not ask at all.
  v.Vue->OnNodeChecking = [&](TComponent&, uint32_t, const TypeTreeNode&, bool& AAccept) {
    ++demandes;
    AAccept = !refuser;
  };
  const int32_t h = v.L().DefaultRowHeight();

  v.Cliquer(v.PointNoeud(x, h / 2));
  EXPECT_TRUE(v.Vue->GetNoeud(x).Checked);
  EXPECT_EQ(demandes, 1);
  refuser = true;
  v.Cliquer(v.PointNoeud(x, h / 2));
  EXPECT_TRUE(v.Vue->GetNoeud(x).Checked) << "refused";
  // The space bar does not ask.
  v.Vue->SelectionnerNoeud(x);
  Word espace = VK_SPACE;
  v.Vue->RelaisToucheGrille(espace, {});
  EXPECT_FALSE(v.Vue->GetNoeud(x).Checked);
  // Still the two questions of the two clicks: the space bar unticked X although the handler would
  // have refused.
  EXPECT_EQ(demandes, 2);

  // A disabled node toggles by neither.
  refuser = false;
  v.Cliquer(v.PointNoeud(y, h / 2));
  v.Vue->SelectionnerNoeud(y);
  v.Vue->RelaisToucheGrille(espace, {});
  EXPECT_FALSE(v.Vue->GetNoeud(y).Checked);
  EXPECT_EQ(demandes, 2);
}

// What the user does once the caption's field is open, from inside its loop: the step waits for
// the field (the click that opens it runs the loop before its release); a field still open
// afterwards is cancelled, so that a test never hangs.
void QuandChampOuvert(std::function<void(TCustomEdit&)> AActions, std::optional<String>& ATexteVu, int ARestant = 200) {
  // Each run either finds the field or posts itself again with one try less; when the tries run
  // out it stops and ATexteVu stays empty, which the caller can test. ATexteVu is held by
  // reference, so the caller's variable must live until the posted step has run. The lambda is
  // mutable so that AActions can be moved on to the next try.
  BoucleEssais().Poster([AActions = std::move(AActions), &ATexteVu, ARestant]() mutable {
    IControleDynamiqueSaisie* editeur = TSingletonGestionSaisies::ControleDynamiqueSaisie();
    // A missing editor and a handle that is not an edit field both count as not open yet.
    auto* champ = editeur ? dynamic_cast<TCustomEdit*>(editeur->GetHandle()) : nullptr;
    if (!champ) {
      if (ARestant > 0) QuandChampOuvert(std::move(AActions), ATexteVu, ARestant - 1);
      return;
    }
    // Read before the actions, which may change the text or close the field.
    ATexteVu = champ->Text();
    AActions(*champ);
    if (TSingletonGestionSaisies::EtatSaisie() == esInit) TSingletonGestionSaisies::SortirSiEnSaisie(true);
  });
}

TEST(TreeviewListe, ASecondClickOnTheSelectedRowsTextEditsItsCaption) {
  VueArbre v;
  v.ABC();
  v.Vue->SetActiverEdition(true);
  EXPECT_TRUE(v.Vue->GetAvecBouton(bCrayon));
  v.Montrer();
  int editions = 0;
  v.Vue->OnNodeEdited = [&](TComponent&, uint32_t ANumero, const TypeTreeNode& ANode) {
    ++editions;
    EXPECT_EQ(ANumero, v.A);
    EXPECT_EQ(ANode.Caption, u"Alpha");
  };
  std::optional<String> texteVu;
  // The first click selects; nothing is edited.
  v.Cliquer(v.PointNoeud(v.A, 10));
  EXPECT_EQ(v.Vue->GetNoeudCourant(), v.A);
  EXPECT_FALSE(texteVu.has_value());
  // The step is posted before the click because the click runs the loop while the field is open;
  // posted afterwards, it would come too late to type and press Enter.
  QuandChampOuvert(
      [](TCustomEdit& AChamp) {
        AChamp.SetText(u"Alpha");
        SimulerTouche(VK_RETURN);
      },
      texteVu);
  v.Cliquer(v.PointNoeud(v.A, 10));
  EXPECT_EQ(texteVu, String(u"A"));
  EXPECT_EQ(v.Vue->GetNoeud(v.A).Caption, u"Alpha");
  EXPECT_EQ(editions, 1);

  // The handler offers another text; left unchanged, nothing is written.
  v.Vue->OnNodeEditing = [](TComponent&, uint32_t, const TypeTreeNode&, String& AText, bool&) { AText = u"Autre"; };
  texteVu.reset();
  QuandChampOuvert([](TCustomEdit&) { SimulerTouche(VK_RETURN); }, texteVu);
  EXPECT_TRUE(v.Vue->EditerNoeudCourant());
  EXPECT_EQ(texteVu, String(u"Autre"));
  EXPECT_EQ(v.Vue->GetNoeud(v.A).Caption, u"Alpha");
  EXPECT_EQ(editions, 1);
}

TEST(TreeviewListe, ArrowsFollowTheSelectionAndMoveANodeAmongItsSiblings) {
  VueArbre v;
  v.ABC();
  v.Vue->SetAvecBouton(bFlecheHaut, true);
  v.Vue->SetActiverMultiSelection(true);
  v.Vue->SelectionnerNoeuds({v.A, v.C});
  v.Vue->MettreAJourBoutons();
  TKBFlatBoutonImage& haut = v.Vue->GetBoutonInterne(bFlecheHaut);
  TKBFlatBoutonImage& bas = v.Vue->GetBoutonInterne(bFlecheBas);
  EXPECT_FALSE(haut.Enabled());
  EXPECT_FALSE(bas.Enabled());

  v.Vue->SelectionnerNoeud(v.A);
  v.Vue->MettreAJourBoutons();
  EXPECT_FALSE(haut.Enabled());
  EXPECT_TRUE(bas.Enabled());
  bool refuser = true;
  // The handler is given the node and the sibling it would change places with, before anything
  // moves; its refusal leaves the order as it was.
  v.Vue->OnNodeUpDown = [&](TComponent&, const TypeNodeInfo& AOrigine, const TypeNodeInfo& ADestination,
                            bool& AAccept) {
    EXPECT_EQ(AOrigine.Numero, v.A);
    EXPECT_EQ(ADestination.Numero, v.B);
    AAccept = !refuser;
  };
  v.Vue->DoBoutonFlecheClick(1);
  EXPECT_EQ(v.Lignes(), (std::vector<String>{u"A", u"B", u"C"}));
  refuser = false;
  // The argument 1 means one place down: A, B, C becomes B, A, C. A now has a sibling above it, so
  // the up arrow is enabled without a further call to MettreAJourBoutons.
  v.Vue->DoBoutonFlecheClick(1);
  EXPECT_EQ(v.Lignes(), (std::vector<String>{u"B", u"A", u"C"}));
  EXPECT_EQ(v.NomsDe(v.Vue->GetNoeudsSelectionnes()), (std::vector<String>{u"A"}));
  EXPECT_TRUE(haut.Enabled());
}

TEST(TreeviewListe, CreatingAndDeletingWithTheButtons) {
  VueArbre v;
  v.ABC();
  v.Vue->SetActiverCreation(true);
  v.Vue->SetActiverSuppression(true);
  EXPECT_TRUE(v.Vue->GetAvecBouton(bPlus));
  // Without editing a new node cannot be edited: it goes again, after the owner was asked.
  std::vector<std::vector<uint32_t>> demandes;
  // AAccept arrives true, and since this handler leaves it so, the deletions go ahead; the
  // recorded numbers tell what was asked.
  v.Vue->OnNodeDeleting = [&](TComponent&, const std::vector<uint32_t>& ANumeros, bool& AAccept) {
    EXPECT_TRUE(AAccept);
    demandes.push_back(ANumeros);
  };
  v.Vue->SelectionnerNoeud(v.B);
  v.Vue->AjouterNoeudUtilisateur();
  EXPECT_EQ(v.Vue->NombreNoeuds(), 6);
  ASSERT_EQ(demandes.size(), 1u);

  // The deletion takes the selected node and its descendants, then selects the node now current.
  demandes.clear();
  v.Vue->SelectionnerNoeud(v.B);
  v.Vue->MettreAJourBoutons();
  EXPECT_TRUE(v.Vue->GetBoutonInterne(bPoubelle).Enabled());
  v.Vue->SupprimerSelection();
  ASSERT_EQ(demandes.size(), 1u);
  // One question covers the whole branch, parents before children, although only B was selected.
  EXPECT_EQ(v.NomsDe(demandes[0]), (std::vector<String>{u"B", u"B1", u"B2", u"B21"}));
  EXPECT_EQ(v.Lignes(), (std::vector<String>{u"A", u"C"}));
}

TEST(TreeviewListe, CountsAndThePathTitle) {
  VueArbre v;
  const uint32_t p = v.Ajouter(u"Dossier");
  const uint32_t f = v.Ajouter(u"Sans coche", p);
  TypeTreeNode n = DefaultTreeNode(u"c1", nullptr);
  n.CheckType = ncCheck;
  n.Checked = true;
  // The same n serves as a template: each call makes a separate node, here two ticked ones under
  // f. With the unticked one under p that gives 2 of 3; f itself has no mark and is not counted.
  v.Vue->AjouterNoeudFils(f, n);
  v.Vue->AjouterNoeudFils(f, n);
  n.Checked = false;
  v.Vue->AjouterNoeudFils(p, n);
  int32_t coches = 0, cochables = 0;
  v.Vue->ColonneArbre().CompterCoches(p, coches, cochables);
  EXPECT_EQ(coches, 2);
  EXPECT_EQ(cochables, 3) << "descendants at any depth, even under a child without a mark";

  const uint32_t long20 = v.Ajouter(u"Vingt caractères ici");
  // The inner call runs first, so Court is created under long20 and the leaf under Court. The
  // leaf's caption has two lines, of which the path keeps the first.
  const uint32_t feuille = v.Ajouter(u"Une feuille\r\nseconde ligne", v.Ajouter(u"Court", long20));
  TInfoColonneTreeList& c = v.Vue->ColonneArbre();
  EXPECT_EQ(c.CheminNoeud(feuille, false), u"Vingt caractères ici\\Court\\Une feuille");
  // With true, the 20-character caption is cut to its first 9 characters plus three dots, 12 in
  // all; the captions of 5 and 11 characters stay whole.
  EXPECT_EQ(c.CheminNoeud(feuille, true), u"Vingt car...\\Court\\Une feuille");
}

// --- Drag and drop ---

// A drag object made over the view's grid as the grid makes it.
struct GlisserNoeud {
  explicit GlisserNoeud(VueArbre& AVue) : V(AVue), Objet(AVue.L(), dlaAucun) {}
  // The row is looked up at the moment of the call, so the node must be displayed. The result is
  // false when the owner's OnDragCreate refuses the drag.
  bool Creer(uint32_t ANoeud) { return V.Vue->CreationGlisser(TListCoord{0, V.Vue->LigneDeNoeud(ANoeud)}, Objet); }
  void Survoler(uint32_t AOrigine, uint32_t ADestination) {
    // Both answers are put back first, so that what a test reads comes from this hover and not
    // from the one before. Hint is not reset here: the view has to set it itself.
    Objet.SetAcceptDrag(false);
    Objet.SetLookDragAction(dlaAucun);
    V.Vue->InfosSurvolGlisser(Objet, dsDragMove, TListCoord{0, V.Vue->LigneDeNoeud(AOrigine)},
                              TListCoord{0, V.Vue->LigneDeNoeud(ADestination)});
  }
  VueArbre& V;
  TDragControlKerbel Objet;
};

TEST(TreeviewListe, DragsAreJudgedByTheTargetsDropRules) {
  VueArbre v;
  v.ABC();
  v.Vue->SetActiverDragDrop(true);
  // B must be open for B1, B2 and B21 to have rows that the hovers can name.
  v.Vue->SetDeploye(v.B, true);
  struct Cas {
    const char* Nom;
    TypeActionDrop Regles;
    bool Accepte;
    TDragAction Look;
    const char16_t* Hint;
  };
  // B2 dragged onto A (above it) with A's rules.
  const std::vector<Cas> cas = {
      {"move only", TypeActionDrop{adMovePos}, true, dlaChangerPosition, u""},
      {"inside only", TypeActionDrop{adDropIn}, true, dlaInsererDedans, u""},
      {"neither", TypeActionDrop{}, false, dlaChangerPosition, u"Cette action n'est pas possible"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TypeTreeNode n = v.Vue->GetNoeud(v.A);
    // The rules are read from the target, so A is changed and not B2. The drag object is made anew
    // for each case, with no answer left over from the last.
    n.ActionDrop = c.Regles;
    v.Vue->ModifierNoeud(v.A, n);
    GlisserNoeud g(v);
    ASSERT_TRUE(g.Creer(v.B2));
    g.Survoler(v.B2, v.A);
    EXPECT_EQ(g.Objet.AcceptDrag(), c.Accepte);
    EXPECT_EQ(g.Objet.LookDragAction(), c.Look);
    EXPECT_EQ(g.Objet.Hint, c.Hint);
  }
  // Onto a descendant: refused with the hint; onto itself: not accepted, the default text.
  GlisserNoeud g(v);
  ASSERT_TRUE(g.Creer(v.B));
  EXPECT_EQ(g.Objet.Title, u"B");
  g.Survoler(v.B, v.B21);
  EXPECT_FALSE(g.Objet.AcceptDrag());
  EXPECT_EQ(g.Objet.Hint, u"Cette action n'est pas possible");
  // The same object still carries the refusal hint of the previous hover, so the empty text
  // expected below shows that the view clears it.
  g.Survoler(v.B, v.B);
  EXPECT_FALSE(g.Objet.AcceptDrag());
  EXPECT_EQ(g.Objet.Hint, u"");
  // Onto its own parent that takes nodes inside only.
  TypeTreeNode n = v.Vue->GetNoeud(v.B);
  n.ActionDrop = TypeActionDrop{adDropIn};
  v.Vue->ModifierNoeud(v.B, n);
  GlisserNoeud g2(v);
  ASSERT_TRUE(g2.Creer(v.B1));
  // B1 is already inside B, so dropping it there would change nothing, and B's rules allow no
  // other kind of drop.
  g2.Survoler(v.B1, v.B);
  EXPECT_FALSE(g2.Objet.AcceptDrag());
  EXPECT_EQ(g2.Objet.Hint, u"Cette action n'est pas possible");
}

TEST(TreeviewListe, TheDraggedNodeTravelsInTheDragObjectAndADropMovesIt) {
  VueArbre v;
  v.ABC();
  v.Vue->SetActiverDragDrop(true);
  bool annuler = false;
  v.Vue->OnDragCreate = [&](TComponent&, const TypeNodeInfo& AOrigine, TDragControlKerbel&) {
    EXPECT_EQ(AOrigine.Numero, v.C);
    return !annuler;
  };
  GlisserNoeud g(v);
  ASSERT_TRUE(g.Creer(v.C));
  // Any control finds the node under the interface's identifier.
  Ref<ITreeviewDragInfo> info;
  ASSERT_TRUE(g.Objet.DicoExtensions().TryGet(info));
  EXPECT_EQ(info->GetOriginNodeInfo().Numero, v.C);
  EXPECT_EQ(info->GetOriginNodeInfo().Node.Caption, u"C");
  annuler = true;
  // A second object is used for the refusal, so g keeps its node C for the drops below.
  GlisserNoeud refuse(v);
  EXPECT_FALSE(refuse.Creer(v.C));

  // C dropped above A: before it; exactly the moved node is selected.
  v.Vue->SelectionnerNoeuds({v.A, v.B});
  g.Survoler(v.C, v.A);
  ASSERT_TRUE(g.Objet.AcceptDrag());
  v.Vue->InfosGlisser(&g.Objet, dtiExchangePos, TListCoord{0, v.Vue->LigneDeNoeud(v.C)},
                      TListCoord{0, v.Vue->LigneDeNoeud(v.A)});
  EXPECT_EQ(v.Lignes(), (std::vector<String>{u"C", u"A", u"B"}));
  EXPECT_EQ(v.NomsDe(v.Vue->GetNoeudsSelectionnes()), (std::vector<String>{u"C"}));

  // A drop refused by the screen changes nothing.
  v.Vue->OnDropInfos = [](TComponent&, TDragObject*, TDropTargetInfo, const TypeNodeInfo&, TypeNodeInfo&, TypeDropKind&,
                          bool& AAccept) { AAccept = false; };
  g.Survoler(v.B, v.C);
  v.Vue->InfosGlisser(&g.Objet, dtiExchangePos, TListCoord{0, v.Vue->LigneDeNoeud(v.B)},
                      TListCoord{0, v.Vue->LigneDeNoeud(v.C)});
  EXPECT_EQ(v.Lignes(), (std::vector<String>{u"C", u"A", u"B"}));

  // A drop from another control reaches the screen accepted, as a drop inside.
  TEdit autre(v.Forme.get());
  // Made over an edit field, so there is no source node, and the origin cell passed below is -1,
  // -1. The field is declared after v and so destroyed before it, while its form still exists.
  TDragControlKerbel etranger(autre, dlaAucun);
  std::optional<std::pair<bool, TypeDropKind>> recu;
  v.Vue->OnDropInfos = [&](TComponent&, TDragObject*, TDropTargetInfo, const TypeNodeInfo&, TypeNodeInfo& ADestination,
                           TypeDropKind& AKind, bool& AAccept) {
    EXPECT_EQ(ADestination.Numero, v.A);
    recu = std::make_pair(AAccept, AKind);
  };
  v.Vue->InfosGlisser(&etranger, dtiReceiveDrop, TListCoord{-1, -1}, TListCoord{0, v.Vue->LigneDeNoeud(v.A)});
  ASSERT_TRUE(recu.has_value());
  EXPECT_TRUE(recu->first);
  EXPECT_EQ(recu->second, dkInside);
}

// The mouse of the drag tests: the platform's cursor is where the simulated input goes.
struct SourisArbre {
  void Action(TControl& AControle, ActionSouris AAction, TPoint APoint) {
    // Ends the old guard before the new position is set; emplace alone would end it afterwards.
    Curseur.reset();
    Curseur.emplace(DefinirPositionCurseurEssai(AControle.ClientToScreen(APoint)));
    SimulerSouris(AControle, AAction, mbLeft, APoint);
    TraiterEvenements();
  }
  std::optional<GardeEssai> Curseur;
};

TEST(TreeviewListe, DraggingWithTheMouseToTheLowerHalfOfARowPlacesTheNodeAfterIt) {
  VueArbre v;
  v.ABC();
  v.Vue->SetActiverDragDrop(true);
  for (const uint32_t n : {v.A, v.B, v.C}) {
    TypeTreeNode noeud = v.Vue->GetNoeud(n);
    // With both kinds of drop allowed, the half of the row under the pointer decides between them.
    noeud.ActionDrop = TypeActionDrop{adDropIn, adMovePos};
    v.Vue->ModifierNoeud(n, noeud);
  }
  v.Montrer();
  v.Vue->SelectionnerNoeud(v.A);
  const TRect cible = v.L().CellRect(0, v.Vue->LigneDeNoeud(v.B), false);
  const TPoint depart = v.PointNoeud(v.A, 20);
  SourisArbre s;
  AvancerTemps(1000);
  s.Action(v.L(), ActionSouris::Appui, depart);
  s.Action(v.L(), ActionSouris::Deplacement, TPoint{depart.X + 8, depart.Y});
  // Two pixels below the top edge of B's row, and later two above its bottom edge: the pointer
  // stays on one row, so the change of answer cannot come from a change of row.
  s.Action(v.L(), ActionSouris::Deplacement, TPoint{depart.X + 8, cible.Top + 2});
  // Over the upper half of B, coming from above: inside B.
  ASSERT_NE(v.L().ObjetGlisse(), nullptr);
  EXPECT_EQ(v.L().ObjetGlisse()->LookDragAction(), dlaInsererDedans);
  // The lower half of the same row is judged again: after B.
  s.Action(v.L(), ActionSouris::Deplacement, TPoint{depart.X + 8, cible.Bottom - 2});
  EXPECT_EQ(v.L().ObjetGlisse()->LookDragAction(), dlaChangerPosition);
  EXPECT_EQ(v.L().ObjetGlisse()->OverlayLine, TDragControlKerbel::dlpBottom);
  s.Action(v.L(), ActionSouris::Relache, TPoint{depart.X + 8, cible.Bottom - 2});
  EXPECT_EQ(v.Lignes(), (std::vector<String>{u"B", u"A", u"C"}));
  EXPECT_EQ(v.NomsDe(v.Vue->GetNoeudsSelectionnes()), (std::vector<String>{u"A"}));

  // Onto its own descendant: the refusal in the drag image.
  v.Vue->SetDeploye(v.B, false);
  // Whatever state the first drag left B in, it ends up open here, so B1 has a row to aim at. The
  // points are computed afterwards, because the rows have moved.
  v.Vue->SetDeploye(v.B, true);
  v.Vue->SelectionnerNoeud(v.B);
  const TPoint departB = v.PointNoeud(v.B, 20);
  const TRect b1 = v.L().CellRect(0, v.Vue->LigneDeNoeud(v.B1), false);
  const std::vector<String> avant = v.Lignes();
  AvancerTemps(1000);
  s.Action(v.L(), ActionSouris::Appui, departB);
  s.Action(v.L(), ActionSouris::Deplacement, TPoint{departB.X + 8, departB.Y});
  s.Action(v.L(), ActionSouris::Deplacement, TPoint{departB.X + 8, (b1.Top + b1.Bottom) / 2});
  ASSERT_NE(v.L().ObjetGlisse(), nullptr);
  EXPECT_FALSE(v.L().ObjetGlisse()->AcceptDrag());
  EXPECT_EQ(v.L().ObjetGlisse()->TexteAction(), u"Cette action n'est pas possible");
  // The release ends the drag; as the target refused it, the rows must equal those noted in avant.
  s.Action(v.L(), ActionSouris::Relache, TPoint{departB.X + 8, (b1.Top + b1.Bottom) / 2});
  EXPECT_EQ(v.Lignes(), avant);
}

// --- Pictures ---

// A 3-level tree with lines, check boxes, a radio group, a toggle, check counts and a disabled node.
void RemplirArbreImage(VueArbre& AVue) {
  // Adds straight to the view and records no name in Noms, so Lignes would show these nodes as
  // empty strings.
  const auto ajouter = [&](StringView ANom, uint32_t APere, TypeNodeCheck ACheck, bool ACoche = false,
                           bool AActif = true) {
    TypeTreeNode n = DefaultTreeNode(ANom, nullptr);
    n.CheckType = ACheck;
    n.Checked = ACoche;
    n.Enabled = AActif;
    return AVue.Vue->AjouterNoeudFils(APere, n);
  };
  AVue.Vue->SetShowCheckCount(true);
  const uint32_t options = ajouter(u"Options", 0, ncNone);
  const uint32_t envoi = ajouter(u"Envoi", options, ncNone);
  ajouter(u"Immédiat", envoi, ncRadio, true);
  ajouter(u"Différé", envoi, ncRadio);
  ajouter(u"Journal", options, ncCheck, true);
  ajouter(u"Archives", options, ncCheck, false, false);
  ajouter(u"Mode sombre", options, ncToggle, true);
  const uint32_t droits = ajouter(u"Droits", 0, ncNone);
  ajouter(u"Lecture", droits, ncCheck, true);
  ajouter(u"Écriture", droits, ncCheck);
  ajouter(u"Aide", 0, ncNone);
  AVue.Vue->SetDeploye(options, true);
  AVue.Vue->SetDeploye(droits, true);
}

void ComparerArbre(bool ASombre, bool AChemin, const char* ANom) {
  VueArbre v(ASombre);
  RemplirArbreImage(v);
  // The path picture shows child counts in place of check counts. Both upper captions are longer
  // than the 20 characters that CheminNoeud shortens in the test above, and selecting the leaf
  // opens its branches so that it has a row.
  if (AChemin) {
    v.Vue->SetShowNodePath(true);
    v.Vue->SetShowCheckCount(false);
    v.Vue->SetShowChildCount(true);
    const uint32_t haut = v.Vue->AjouterNoeudFils(0, DefaultTreeNode(u"Établissements scolaires", nullptr));
    const uint32_t milieu = v.Vue->AjouterNoeudFils(haut, DefaultTreeNode(u"Lycée Victor Hugo Nord", nullptr));
    const uint32_t feuille = v.Vue->AjouterNoeudFils(milieu, DefaultTreeNode(u"Emplois du temps", nullptr));
    v.Vue->SelectionnerNoeud(feuille);
  }
  v.Montrer();
  // The whole view is marked for repainting and the pending messages are handled before the
  // capture.
  v.Vue->Invalidate();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*v.Vue), ANom));
}

TEST(TreeviewListe, ThePicturesMatchTheirReferences) {
  ComparerArbre(false, false, "arbre-lignes");
  ComparerArbre(false, true, "arbre-chemin");
  // Same tree and options as the first picture, so the theme is the only thing that differs.
  ComparerArbre(true, false, "arbre-sombre");
}

}  // namespace
}  // namespace orv
