/*
 * Runs the spy as the application does, on a real form and through TraiterToucheEspionStructure.
 * That call blocks in a modal loop, so every test that opens the spy posts its checks first with
 * PendantEspion, and they run inside the loop. The order is therefore fixed: option, form and
 * cursor, PendantEspion, then the key. What the spy does to the controls is real and can be
 * checked during or after the run, while FParams takes the spy's choices only once the window has
 * closed.
 */
#include "debug/espion/FicheEspionStructureF11.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "debug/espion/CadreSelection.h"
#include "debug/espion/InstanciateurF11.h"
#include "debug/tests/BoitesScriptees.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "lists/arbre/KBTreeviewListe.h"
#include "lists/grid/SkinListeBoutonImage.h"
#include "platform/rtl/ExpressionReguliere.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/forms/KBDragControlKerbel.h"
#include "ui/html/KBHTMLViewer.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/inputs/KBNumericEdit.h"
#include "ui/skin/InfosDebug.h"

namespace orv {
namespace {

// The option of the spy on for the test.
class OptionEspion {
public:
  // The options are shared by the whole process, so the value found is put back by the destructor,
  // even when a failed ASSERT leaves the test early.
  explicit OptionEspion(bool AValeur) : FAvant(OptionsLibrairies().EspionStructureKerbel) {
    OptionsLibrairies().EspionStructureKerbel = AValeur;
  }
  ~OptionEspion() { OptionsLibrairies().EspionStructureKerbel = FAvant; }

private:
  bool FAvant;
};

// Runs AAction inside the spy's modal run once its tree is built, then
// closes it.
void PendantEspion(std::function<void(TFicheEspionStructureF11&)> AAction) {
  // The function holds a shared pointer to itself so that it can post itself again; emptying it
  // after the action breaks that cycle.
  auto attendre = std::make_shared<std::function<void()>>();
  *attendre = [attendre, AAction] {
    TInstanciateurF11* lanceur = LanceurEspionOuvert();
    TFicheEspionStructureF11* fiche = lanceur ? lanceur->Fiche() : nullptr;
    // The loop may run this before the launcher is registered, before its window is shown or
    // before the tree is filled. In each case it posts itself again and returns, which lets the
    // loop go on with the work being waited for.
    if (!fiche || !fiche->Visible() || fiche->TVControls().NombreNoeuds() == 0) {
      Application()->Boucle().Poster(*attendre);
      return;
    }
    AAction(*fiche);
    // A failed ASSERT in AAction returns from AAction alone, so this line is still reached and the
    // modal run ends instead of blocking the test.
    fiche->SetModalResult(mrCancel);
    *attendre = nullptr;
  };
  Application()->Boucle().Poster(*attendre);
}

std::vector<String> Legendes(TFicheEspionStructureF11& AFiche) {
  std::vector<String> legendes;
  // Goes through the numbers the tree gives rather than counting from 1, so the captions come in
  // the tree's own order.
  for (const uint32_t n : AFiche.TVControls().GetNumerosNoeuds())
    legendes.push_back(AFiche.TVControls().GetNoeud(n).Caption);
  return legendes;
}

// A shown form: a panel "Haut" with a button "Ok" and an unnamed label, a
// hidden panel "Cache" holding a button, and the mouse over "Ok".
class EspionStructure : public testing::Test {
protected:
  void SetUp() override {
    // Reset turns the invisibles on; tests that want the shorter tree switch them off before
    // pressing F11.
    FParams.Reset();
    FForme.SetName(u"FicheEssai");
    FForme.SetBounds(40, 40, 300, 200);
    FHaut.SetName(u"Haut");
    FHaut.SetParent(&FForme);
    FHaut.SetBounds(0, 0, 300, 80);
    FOk.SetName(u"Ok");
    FOk.SetParent(&FHaut);
    FOk.SetBounds(10, 10, 80, 25);
    FEtiquette.SetParent(&FHaut);
    // Without this the label could size itself to its text and lose the 80 by 25 bounds the tests
    // count on.
    FEtiquette.SetAutoSize(false);
    FEtiquette.SetBounds(100, 10, 80, 25);
    FCache.SetName(u"Cache");
    FCache.SetParent(&FForme);
    FCache.SetBounds(0, 90, 100, 50);
    FCache.SetVisible(false);
    FDansCache.SetName(u"DansCache");
    FDansCache.SetParent(&FCache);
    FForme.Show();
    TraiterEvenements();
  }

  GardeEssai Curseur(TControl& AControle) {
    // Five pixels in from the corner is still bare panel in FHaut, whose first child starts at
    // 10,10; over FOk or the label the point falls on the control itself.
    return DefinirPositionCurseurEssai(AControle.ClientToScreen(TPoint{5, 5}));
  }

  TypeParametresF11 FParams;
  TForm FForme{nullptr};
  TPanel FHaut{&FForme};
  TButton FOk{&FForme};
  TLabel FEtiquette{&FForme};
  TPanel FCache{&FForme};
  TButton FDansCache{&FForme};
};

TEST_F(EspionStructure, F11DoesNothingWithoutTheOption) {
  OptionEspion option(false);
  const auto curseur = Curseur(FOk);
  // With the option off no window may even be created, so the number of forms is compared as well
  // as the answer.
  const int formes = Screen().FormCount();
  EXPECT_FALSE(TraiterToucheEspionStructure(VK_F11, FParams));
  EXPECT_EQ(Screen().FormCount(), formes);
  EXPECT_EQ(LanceurEspionOuvert(), nullptr);
}

TEST_F(EspionStructure, F11OpensTheSpyOnceOnTheControlUnderTheCursor) {
  OptionEspion option(true);
  // A label has no window of its own: the window found under the mouse is its parent's, and the
  // launcher must go down among the children to reach the label.
  const auto curseur = Curseur(FEtiquette);
  // Shows that the posted checks really ran; if they were skipped, none of them could fail.
  bool vu = false;
  PendantEspion([&](TFicheEspionStructureF11& AFiche) {
    vu = true;
    EXPECT_EQ(AFiche.Caption(), u"Emplacement contrôle sous le curseur");
    EXPECT_EQ(AFiche.GetControleCourant(), &FEtiquette);
    EXPECT_EQ(AFiche.EdName().Text(), u"[PAS DE NOM]");
    // The form counts 5 here: Haut, its two children, Cache and the button inside it. The hidden
    // ones are in because Reset turned them on.
    EXPECT_EQ(Legendes(AFiche),
              (std::vector<String>{u"FicheEssai: TForm [ 5 - 1/3 ]", u"Haut: TPanel [ 2 - 2/3 ]", u"Ok: TButton",
                                   u"[PAS DE NOM]: TLabel", u"INVISIBLE - Cache: TPanel [ 1 - 2/3 ]",
                                   u"INVISIBLE - DansCache: TButton"}));
    const TExpressionReguliere compteurs(u"^ RAM: [0-9]+Mo - Handles: [0-9]+/[0-9]+ - Handles GDI: [0-9]+/[0-9]+ $");
    EXPECT_EQ(compteurs.Correspondances(AFiche.LblInfos().Caption()).size(), 1u);
    // A second F11 while the spy is open is let through.
    const int formes = Screen().FormCount();
    // gLanceurOuvert is set during the run, so the key is refused and no second window is created.
    EXPECT_FALSE(TraiterToucheEspionStructure(VK_F11, FParams));
    EXPECT_EQ(Screen().FormCount(), formes);
  });
  EXPECT_TRUE(TraiterToucheEspionStructure(VK_F11, FParams));
  EXPECT_TRUE(vu);
  // Cleared by the launcher's guard on the way out; were it still set, every later F11 would be
  // refused.
  EXPECT_EQ(LanceurEspionOuvert(), nullptr);
}

TEST_F(EspionStructure, TheInvisiblesButtonHidesAndShowsTheHiddenBranchAndItsChoiceIsKept) {
  OptionEspion option(true);
  const auto curseur = Curseur(FOk);
  PendantEspion([&](TFicheEspionStructureF11& AFiche) {
    TKBSkinListeBoutonImage& invisibles = AFiche.BoutonArbre(4);
    ASSERT_TRUE(invisibles.EstEnfonce());
    EXPECT_EQ(Legendes(AFiche).size(), 6u);
    // Node numbers hold for one build of the tree, so the node is looked up from its control each
    // time.
    const uint32_t cache = AFiche.NoeudDeControle(&FCache);
    EXPECT_EQ(AFiche.TVControls().GetNoeud(cache).FontColor, GetCouleurRouge());
    EXPECT_TRUE(ComparerAvecReference(*CaptureControle(AFiche.TVControls()), "espion-avec-invisibles"));
    invisibles.Click();
    TraiterEvenements();
    // Without Cache and its button the form's count falls from 5 to 3, while the branch of Haut
    // keeps its figures.
    EXPECT_EQ(Legendes(AFiche), (std::vector<String>{u"FicheEssai: TForm [ 3 - 1/3 ]", u"Haut: TPanel [ 2 - 2/3 ]",
                                                     u"Ok: TButton", u"[PAS DE NOM]: TLabel"}));
    // Zero is the answer for a control that has no node.
    EXPECT_EQ(AFiche.NoeudDeControle(&FCache), 0u);
    // The control that was current stays so across the new build.
    EXPECT_EQ(AFiche.GetControleCourant(), &FOk);
    EXPECT_TRUE(ComparerAvecReference(*CaptureControle(AFiche.TVControls()), "espion-sans-invisibles"));
  });
  ASSERT_TRUE(TraiterToucheEspionStructure(VK_F11, FParams));
  // The choice made in the window comes back through the copy of the parameters, and the run below
  // starts from it.
  EXPECT_FALSE(FParams.ShowInvisibles);
  // The next opening starts without the invisibles.
  PendantEspion([&](TFicheEspionStructureF11& AFiche) {
    EXPECT_FALSE(AFiche.BoutonArbre(4).EstEnfonce());
    EXPECT_EQ(AFiche.NoeudDeControle(&FCache), 0u);
  });
  ASSERT_TRUE(TraiterToucheEspionStructure(VK_F11, FParams));
}

TEST_F(EspionStructure, TheButtonsFindTheFocusedTheDeepestAndTheAnomalies) {
  OptionEspion option(true);
  FParams.ShowInvisibles = false;
  // The launcher reads the active control when it is built, so the focus has to be set before the
  // key is handled.
  FOk.SetFocus();
  const auto curseur = Curseur(FHaut);
  PendantEspion([&](TFicheEspionStructureF11& AFiche) {
    EXPECT_EQ(AFiche.GetControleCourant(), &FHaut);
    // Button 0 goes to the control that had the focus, button 1 back to the one under the mouse,
    // button 3 to the deepest node. The selection changes at each step, so no check can pass on
    // the result of the one before.
    AFiche.BoutonArbre(0).Click();
    EXPECT_EQ(AFiche.GetControleCourant(), &FOk);
    AFiche.BoutonArbre(1).Click();
    EXPECT_EQ(AFiche.GetControleCourant(), &FHaut);
    AFiche.BoutonArbre(3).Click();
    EXPECT_EQ(AFiche.GetControleCourant(), &FOk) << "the first node of the deepest level";
    EXPECT_EQ(AFiche.BoutonArbre(3).Hint(), u"Afficher le noeud le plus profond dans l'arbre [3]");
    // Only the form's pictogram: no advice.
    BoitesScriptees boites({IDOK});
    // Without an anomaly or advice the button must say so in exactly one box, answered here with
    // IDOK.
    AFiche.BoutonArbre(2).Click();
    ASSERT_EQ(boites.Vues().size(), 1u);
    EXPECT_EQ(boites.Vues()[0].Titre, u"Suggestions");
    EXPECT_EQ(boites.Vues()[0].Texte, u"Aucun conseil disponible dans cet arbre");
  });
  ASSERT_TRUE(TraiterToucheEspionStructure(VK_F11, FParams));

  // A control beyond its parent is an anomaly the button selects.
  FEtiquette.SetLeft(260);
  // At 260 and 80 wide the label ends at 340, beyond the 300 of its panel, and becomes an anomaly.
  PendantEspion([&](TFicheEspionStructureF11& AFiche) {
    // No answer is scripted, as no box is expected: the button has a node to select this time.
    BoitesScriptees boites({});
    AFiche.BoutonArbre(2).Click();
    EXPECT_TRUE(boites.Vues().empty());
    EXPECT_EQ(AFiche.GetControlesSelectionnes(), std::vector<TControl*>{&FEtiquette});
    EXPECT_EQ(AFiche.TVControls().GetNoeud(AFiche.NoeudDeControle(&FEtiquette)).Caption,
              u"MASQUE - [PAS DE NOM]: TLabel");
  });
  ASSERT_TRUE(TraiterToucheEspionStructure(VK_F11, FParams));
}

TEST_F(EspionStructure, DraggingANodeOntoAPanelMakesThePanelItsParent) {
  OptionEspion option(true);
  FParams.ShowInvisibles = false;
  // The refusal checked below applies to the application's main form, so the form must first be
  // given that role.
  ApplicationEssais().SetMainForm(&FForme);
  const auto curseur = Curseur(FOk);
  PendantEspion([&](TFicheEspionStructureF11& AFiche) {
    TKBTreeviewListe& arbre = AFiche.TVControls();
    // Builds the node description that the tree would pass to the drag handlers, which are called
    // directly here.
    const auto info = [&](TControl& AControle) {
      TypeNodeInfo i;
      i.Numero = AFiche.NoeudDeControle(&AControle);
      i.Node = arbre.GetNoeud(i.Numero);
      return i;
    };
    TDragControlKerbel glisse(arbre, dlaChangerPosition);
    EXPECT_FALSE(AFiche.TVControlsDragCreate(info(FForme), glisse)) << "the main form stays where it is";
    ASSERT_TRUE(AFiche.TVControlsDragCreate(info(FOk), glisse));
    EXPECT_EQ(glisse.Hint, u"Modifier le parent du contrôle Ok");
    glisse.SetAcceptDrag(true);
    AFiche.TVControlsDragInfos(glisse, info(FEtiquette));
    EXPECT_FALSE(glisse.AcceptDrag()) << "a label holds no control";
    // The previous call left the flag false; it is raised again so that the next answer comes from
    // the handler alone.
    glisse.SetAcceptDrag(true);
    AFiche.TVControlsDragInfos(glisse, info(FForme));
    EXPECT_TRUE(glisse.AcceptDrag());
    EXPECT_EQ(glisse.LookDragAction(), dlaInsererDedans);
    AFiche.TVControlsDropInfos(info(FOk), info(FForme));
    // The control itself has moved, not just its node.
    EXPECT_EQ(FOk.Parent(), &FForme);
    TraiterEvenements();
    // The nodes are looked up again after the events, since the numbers from before the drop may
    // no longer hold.
    EXPECT_EQ(arbre.GetNumeroPere(AFiche.NoeudDeControle(&FOk)), AFiche.NoeudDeControle(&FForme));
    EXPECT_EQ(AFiche.GetControleCourant(), &FOk);
  });
  ASSERT_TRUE(TraiterToucheEspionStructure(VK_F11, FParams));
  // The application outlives this test, so it must not keep a pointer to the fixture's form.
  ApplicationEssais().SetMainForm(nullptr);
}

TEST_F(EspionStructure, TheMenuExportsTheBranchAndOrdersTheSiblings) {
  OptionEspion option(true);
  FParams.ShowInvisibles = false;
  const auto curseur = Curseur(FHaut);
  const std::filesystem::path dossier = std::filesystem::path(testing::TempDir()) / "espion-export";
  std::filesystem::create_directories(dossier);
  const String fichier = UTF8ToString((dossier / "branche.txt").string());
  PendantEspion([&](TFicheEspionStructureF11& AFiche) {
    // The answer of the file dialog is set before the click, as the export asks for its path while
    // the click is being handled.
    RepondreDialogueFichiers([&](const TDemandeDialogueFichiers&) {
      TReponseDialogueFichiers r;
      r.Confirme = true;
      r.Chemins = {fichier};
      return r;
    });
    AFiche.MnuExportChildsClick();
    AFiche.MnuBringToFrontClick();
  });
  ASSERT_TRUE(TraiterToucheEspionStructure(VK_F11, FParams));
  TStringList lignes;
  lignes.LoadFromFile(fichier);
  // Haut and its two children, without the form above them: the export starts at the current node,
  // the panel under the mouse.
  ASSERT_EQ(lignes.Count(), 3);
  EXPECT_EQ(lignes.Strings(0), u"Haut: TPanel [ 2 - 2/3 ]");
  EXPECT_EQ(lignes.Strings(1), u"    Ok: TButton");
  EXPECT_EQ(lignes.Strings(2), u"    [PAS DE NOM]: TLabel");
  // The last child is the one drawn on top. Haut was the form's first child, so being last shows
  // that the command moved it.
  EXPECT_EQ(FForme.Controls(FForme.ControlCount() - 1), &FHaut);
  std::filesystem::remove_all(dossier);
}

// A panel that offers two debug commands (one with an event, one naming a
// class) and texts in two categories.
class TPanneauDebogue : public TPanel, public ICommandesDebug, public IInfoDebug {
public:
  using TPanel::TPanel;
  // The first command carries an event, whose runs are counted in FEvenements; the second has only
  // a class name, which the spy has to turn into a source path.
  std::unique_ptr<TDbgCommandList> CommandesDebug() override {
    auto liste = std::make_unique<TDbgCommandList>();
    liste->AjouterCommande(u"Direct", nullptr, 0);
    TDbgCommand& direct = const_cast<TDbgCommand&>(liste->Items(0));
    direct.Event = [this](TComponent&) { ++FEvenements; };
    liste->AjouterCommandeClasse(u"Source", u"TGamma");
    return liste;
  }
  // Ignores the categories asked for and gives both texts, so leaving out the unticked one is up
  // to the spy.
  std::unique_ptr<TypeDicoDebug> InfosDebug(TypeDebugGeneriques) override {
    auto dico = std::make_unique<TypeDicoDebug>();
    dico->Ajouter(dgErreur, u"<b>erreur</b>");
    dico->Ajouter(dgInfosColonnes, u"<b>colonnes</b>");
    return dico;
  }
  int FEvenements = 0;
};

TEST_F(EspionStructure, ThePanelShowsTheRulesOfTheCurrentControlAndItsAlignmentLocksTheBounds) {
  OptionEspion option(true);
  FParams.ShowInvisibles = false;
  // Haut is aligned and Ok is not, which gives the test one control with locked bounds and one
  // with free bounds.
  FHaut.SetAlign(alClient);
  // A hint without ShowHint is one of the anomalies the panel writes in red.
  FOk.SetHint(u"Aide");
  const auto curseur = Curseur(FOk);
  PendantEspion([&](TFicheEspionStructureF11& AFiche) {
    const auto& c = AFiche.Composants();
    EXPECT_TRUE(c.EdBounds[0]->Enabled());
    EXPECT_NE(AFiche.TexteInformations().find(u"<td style=\"color: red;\">Hint sans ShowHint :Aide</td>"), String::npos)
        << UTF8Encode(AFiche.TexteInformations());
    EXPECT_EQ(c.EdClassName->Text(), u"TButton > TCustomButton > TButtonControl > TWinControl");
    // The name Ok does not serve as a caption: with none set, the field shows a placeholder.
    EXPECT_EQ(c.EdCaption->Text(), u"<pas de caption défini>");
    AFiche.TVControls().SelectionnerNoeud(AFiche.NoeudDeControle(&FHaut));
    // The alignment decides the bounds of Haut, so none of the fields may be edited.
    for (const TKBNumericEdit* e : c.EdBounds) EXPECT_FALSE(e->Enabled());
    EXPECT_NE(AFiche.TexteInformations().find(u"      Anchors : Align"), String::npos);
    // The entries of the list follow the order of the enumeration, so the index is compared with
    // the value itself.
    EXPECT_EQ(c.CBAlign->ItemIndex(), alClient);
    EXPECT_EQ(c.EdOwner->Text(), u"FicheEssai :TForm");
  });
  ASSERT_TRUE(TraiterToucheEspionStructure(VK_F11, FParams));
}

TEST_F(EspionStructure, AnEditChangesEverySelectedControlAndARefreshChangesNone) {
  OptionEspion option(true);
  FParams.ShowInvisibles = false;
  TButton deux(&FForme);
  deux.SetParent(&FHaut);
  deux.SetBounds(200, 40, 30, 20);
  // A colour different from the others: if a refresh ran the field handlers, this button would
  // take the current control's colour and the comparison would show it.
  deux.SetColor(clYellow);
  const auto curseur = Curseur(FOk);
  PendantEspion([&](TFicheEspionStructureF11& AFiche) {
    const auto& c = AFiche.Composants();
    std::vector<uint32_t> noeuds;
    // The list names its type because the three controls are of different classes and have only a
    // base in common.
    for (TControl* ctl : std::initializer_list<TControl*>{&FOk, &FEtiquette, &deux})
      noeuds.push_back(AFiche.NoeudDeControle(ctl));
    AFiche.TVControls().SelectionnerNoeuds(noeuds);
    ASSERT_EQ(AFiche.GetControlesSelectionnes().size(), 3u);
    // A snapshot of what the fields could change: bounds, colour, visibility and enabled state.
    const auto etat = [&] {
      std::vector<String> e;
      for (TControl* ctl : std::initializer_list<TControl*>{&FOk, &FEtiquette, &deux})
        e.push_back(RectEnChaine(ctl->BoundsRect()) +
                    Format(u" %d %d %d", {int(ctl->Color()), ctl->Visible(), ctl->Enabled()}));
      return e;
    };
    const std::vector<String> avant = etat();
    AFiche.RefreshProprietes();
    EXPECT_EQ(etat(), avant) << "a refresh fills the fields without their handlers";
    // The first field is Left. The edit applies all the bounds shown, not Left alone: deux goes
    // from 200, 40, 30 by 20 to 42, 10, 80 by 25, the current button's bounds.
    c.EdBounds[0]->SetValue(42);
    for (TControl* ctl : std::initializer_list<TControl*>{&FOk, &FEtiquette, &deux}) {
      EXPECT_EQ(ctl->Left(), 42);
      EXPECT_EQ(ctl->BoundsRect(), FOk.BoundsRect()) << "all take the current control's bounds";
    }
  });
  ASSERT_TRUE(TraiterToucheEspionStructure(VK_F11, FParams));
}

TEST_F(EspionStructure, TheDebugPageShowsTheTickedCategoriesAndRunsTheCommands) {
  OptionEspion option(true);
  FParams.ShowInvisibles = false;
  test::DossierTemporaire dossier;
  const std::string racine = dossier.Chemin().string();
  // A small program description with two units and two classes, enough for the locator to find a
  // unit from a class and a path from a unit.
  test::EcrireFichier(dossier / "programme.sources",
                      "program programme;\n\nuses\n  Alpha in '" + racine + "/src/Alpha.cpp',\n  Gamma in '" + racine +
                          "/src/Gamma.cpp';\n\nclasses\n  TForm = Alpha,\n  TGamma = Gamma;\n\n"
                          "unit Alpha;\ninterface\nuses\n  ;\nimplementation\nuses\n  Gamma;\nend.\n\n"
                          "unit Gamma;\ninterface\nuses\n  ;\nimplementation\nuses\n  ;\nend.\n");
  test::EcrireFichier(dossier / "src/Gamma.cpp", "TGamma::TGamma() {}\n");
  TPanneauDebogue debogue(&FForme);
  debogue.SetName(u"Debogue");
  debogue.SetParent(&FForme);
  debogue.SetBounds(150, 90, 100, 50);
  TButton b1(&FForme), b2(&FForme);
  for (TButton* b : {&b1, &b2}) b->SetParent(&debogue);
  // One button shown and one hidden below the panel make the efficiency 1 out of 2, the 50% looked
  // for in the page.
  b2.SetVisible(false);
  TraiterEvenements();
  // Collects the paths that the locator would open, so nothing is launched.
  std::vector<String> ouverts;
  const auto curseur = Curseur(debogue);
  PendantEspion([&](TFicheEspionStructureF11& AFiche) {
    // Set before the node is selected, so that the panel is filled with this locator.
    AFiche.DefinirLocalisateur(
        TLocalisateurSources(dossier.Sous("programme"), [&](StringView AChemin) { ouverts.emplace_back(AChemin); }));
    // Selected explicitly, whichever control the mouse met: the buttons inside the panel were
    // given no bounds and may cover the point.
    AFiche.TVControls().SelectionnerNoeud(AFiche.NoeudDeControle(&debogue));
    const auto& c = AFiche.Composants();
    // The program file above lists TForm under Alpha.
    EXPECT_EQ(c.EdUnit->Text(), u"Alpha");
    const String& page = AFiche.TexteInfosDebug();
    EXPECT_NE(page.find(u"<td>1</td><td>1</td><td>50%</td>"), String::npos) << "efficiency of the two buttons";
    EXPECT_NE(page.find(u"<b>erreur</b>"), String::npos);
    // The panel does supply this text, but Reset leaves its category unticked.
    EXPECT_EQ(page.find(u"<b>colonnes</b>"), String::npos) << "InfoColonnes is not ticked";
    // The commands: the event directly, the class through the locator.
    TMenuItem& menu = AFiche.CmdDebug();
    ASSERT_EQ(menu.Count(), 2);
    EXPECT_EQ(menu.Items(0)->Caption(), u"Direct");
    menu.Items(0)->Click();
    EXPECT_EQ(debogue.FEvenements, 1);
    menu.Items(1)->Click();
    // TGamma leads to the unit Gamma, whose path is the file written at the start of the test.
    EXPECT_EQ(ouverts, std::vector<String>{dossier.Sous("src/Gamma.cpp")});
    // Alt+click on "Erreur": that box alone, pictures and efficiency included.
    TKBCheckBox& erreur = *c.CBInfosDebug[dgErreur];
    SimulerClic(erreur, TPoint{5, 5}, mbLeft, {ssAlt});
    // Exactly one box stays ticked: the one clicked, which must not be switched off by its own
    // click.
    for (const TKBCheckBox* cb : c.CBInfosDebug) EXPECT_EQ(cb->Checked(), cb == &erreur) << UTF8Encode(cb->Caption());
    EXPECT_FALSE(c.CBEfficiency->Checked());
    EXPECT_FALSE(c.CBPictures->Checked());
    EXPECT_EQ(AFiche.TexteInfosDebug().find(u"EFFICACITE"), String::npos);
  });
  ASSERT_TRUE(TraiterToucheEspionStructure(VK_F11, FParams));
  // The Alt+click choice comes back as it was left, with dgErreur at index 0.
  EXPECT_EQ(FParams.CheckBoxDebugState, (std::array<bool, 6>{true, false, false, false, false, false}));
  EXPECT_FALSE(FParams.ShowEfficiency);
}

TEST_F(EspionStructure, ThePanelsOfARuleBreakerAndOfAList) {
  OptionEspion option(true);
  FParams.ShowInvisibles = false;
  FParams.ShowPictures = false;
  // Auto-sized though windowed, anchors to the right, a hint not shown, the
  // font on its own colour.
  FOk.SetAutoSize(true);
  // The controls are changed before F11, so the spy finds the broken rules at its first display.
  FOk.SetAnchors({akLeft, akTop, akRight});
  FOk.SetHint(u"Aide");
  FOk.SetColor(clBlue);
  // The same blue as the background, which makes the text unreadable and should be reported.
  FOk.Font().SetColor(clBlue);
  TKBTreeviewListe* liste = CreerSkinListe<TKBTreeviewListe>(&FForme);
  liste->SetName(u"Liste");
  liste->SetParent(&FForme);
  liste->SetBounds(150, 90, 140, 100);
  TraiterEvenements();
  const auto curseur = Curseur(FOk);
  PendantEspion([&](TFicheEspionStructureF11& AFiche) {
    // The size of the captured panels depends on the window, so it leaves any maximised state and
    // takes fixed bounds before being compared with the reference image.
    AFiche.SetWindowState(wsNormal);
    AFiche.SetBounds(0, 0, 1280, 800);
    TraiterEvenements();
    TKBHTMLViewer& journal = *AFiche.Composants().HVLog;
    EXPECT_TRUE(ComparerAvecReference(*CaptureControle(journal), "espion-proprietes-anomalies"));
    // The second image is that of the debug page, so the list has to be current and the events
    // handled before the capture.
    AFiche.TVControls().SelectionnerNoeud(AFiche.NoeudDeControle(liste));
    TraiterEvenements();
    EXPECT_TRUE(ComparerAvecReference(*CaptureControle(AFiche.HTMLViewer()), "espion-infos-debug-liste"));
  });
  ASSERT_TRUE(TraiterToucheEspionStructure(VK_F11, FParams));
}

}  // namespace
}  // namespace orv
