// The list panel's published interface: the relays of the grid's notices
// and questions around the panel's own work, the property setters, the size
// arithmetic, the fixed bottom rows and right columns, the free text zone,
// the table-view window driven through its button, and the progress dial on
// a driven clock.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "lists/essais/DessinListeEssai.h"
#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/InterfaceurListeEssai.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/GestionCacheImages.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {
namespace {

// A panel whose incremental search a test shows or hides.
class TSkinListeRecherche : public TKBSkinListe {
public:
  using TKBSkinListe::TKBSkinListe;
  // Read anew at each question, so a test can flip it between two calls on the same panel.
  bool Recherche = false;
  bool RechercheIncrementaleAffichee() override { return Recherche; }
};

// A panel over four text columns of 60 pixels and ALignes articles, on a form.
struct InterfacePanneauEssai {
  // Builds in a fixed order: the drawing is installed before the panel exists, the panel gets its
  // parent and bounds, then its columns, and the article source comes last. The panel is smaller
  // than the form, 500 x 300 in 600 x 400.
  explicit InterfacePanneauEssai(int32_t ALignes = 20) : Forme(std::make_unique<TForm>(nullptr)) {
    Dessin.Installer();
    Forme->SetBounds(10, 10, 600, 400);
    Panneau = CreerSkinListe<TSkinListeRecherche>(Forme.get());
    Panneau->SetParent(Forme.get());
    Panneau->SetBounds(0, 0, 500, 300);
    TKerbelListe& l = Panneau->Liste();
    // One row more than the articles, for the title: 20 articles give 21 rows, and 0 articles
    // still leave the title row.
    l.SetDimensions(1, ALignes + 1, false);
    for (int32_t i = 0; i < 4; ++i) {
      auto colonne = CreerColonne<TInfoColonneTexteEssai>(u"C" + IntToStr(i), 60);
      // The plain pointer is taken before the move, which empties the unique_ptr. It lets a test
      // read a column's FRect once the grid holds the column.
      Colonnes.push_back(colonne.get());
      l.AjouterColonne(std::move(colonne));
    }
    Modele = Creer<TInterfaceurListeEssai>(true, ALignes, nullptr);
    Panneau->SetInterfaceurListe(Ref<IInterfaceurListe>(Modele));
  }
  ~InterfacePanneauEssai() {
    // The panel goes in the destructor's body, while the form, the drawing and the article source
    // are still alive; the members are destroyed only afterwards. The developer option is then put
    // back to what it was before the fixture was built.
    delete Panneau;
    OptionsLibrairies().EspionStructureKerbel = FEspion;
  }
  void Montrer() {
    // Tests that need a window, a layout on screen or a mouse call this first; the events are
    // drained so that what showing the form queued is done before the test goes on.
    Forme->Show();
    TraiterEvenements();
  }
  TKerbelListe& L() { return Panneau->Liste(); }
  // Handed out by reference: a test clears it before an action, and a handler can write into the
  // same vector, which places its entry among the panel's own.
  std::vector<std::string>& Journal() { return Panneau->FJournalMiseAJour; }

  std::unique_ptr<TForm> Forme;
  TDessinListeEssai Dessin;
  TSkinListeRecherche* Panneau = nullptr;
  Ref<TInterfaceurListeEssai> Modele;
  std::vector<TInfoColonneTexteEssai*> Colonnes;
  // Its initializer runs before the constructor's body, so it holds the option as it stood before
  // the panel was created.
  const bool FEspion = OptionsLibrairies().EspionStructureKerbel;
};

using Panneau = TSkinListeRecherche;

// Each case fires its relay twice on one panel, first with no handler and then with one that
// writes "evt" into the panel's journal. The position of "evt" in the result tells whether the
// owner is called before or after the panel's own work.
TEST(SkinListeInterface, EachRelayFiresItsEventBetweenThePanelsOwnWork) {
  struct Cas {
    const char* Nom;
    // Assigns a handler that writes "evt" into ALog.
    std::function<void(Panneau&, std::vector<std::string>& ALog)> Brancher;
    // Calls the relay directly, as the grid would, so no window or mouse is needed.
    std::function<void(Panneau&)> Declencher;
    // The whole journal expected with the handler in place, in order. The expectation without a
    // handler is derived from it.
    std::vector<std::string> AvecHandler;
  };
  const TListCoord c{1, 1};
  const Cas cas[] = {
      {"OnColumnMoved",
       [](Panneau& AP, auto& AJ) { AP.OnColumnMoved = [&AJ](TComponent&, int32_t, int32_t) { AJ.push_back("evt"); }; },
       [](Panneau& AP) { AP.GrilleColonneDeplacee(1, 2); },
       {"Reorganiser", "evt"}},
      {"OnColWidthsChanged",
       [](Panneau& AP, auto& AJ) { AP.OnColWidthsChanged = [&AJ](TComponent&) { AJ.push_back("evt"); }; },
       [](Panneau& AP) { AP.GrilleLargeursColonnesChangees(); },
       {"evt", "Reorganiser"}},
      {"OnTopLeftChanged",
       [](Panneau& AP, auto& AJ) { AP.OnTopLeftChanged = [&AJ](TComponent&) { AJ.push_back("evt"); }; },
       [](Panneau& AP) { AP.GrilleTopLeftChanged(); },
       {"Reorganiser", "evt"}},
      {"OnRowCountChanged",
       [](Panneau& AP, auto& AJ) { AP.OnRowCountChanged = [&AJ](TComponent&) { AJ.push_back("evt"); }; },
       [](Panneau& AP) { AP.GrilleNombreLignesChange(); },
       {"MettreAJourBoutons", "Reorganiser", "evt"}},
      {"OnRowHeightsChanged",
       [](Panneau& AP, auto& AJ) { AP.OnRowHeightsChanged = [&AJ](TComponent&) { AJ.push_back("evt"); }; },
       [](Panneau& AP) { AP.GrilleHauteursLignesChangees(); },
       {"Reorganiser", "evt"}},
      {"SurSuppression",
       [](Panneau& AP, auto& AJ) { AP.SurSuppressionEvt = [&AJ](TComponent&) { AJ.push_back("evt"); }; },
       [](Panneau& AP) { AP.SurSuppression(); },
       {"evt", "MettreAJourBoutons"}},
      {"SurTerminerEdition",
       [](Panneau& AP, auto& AJ) { AP.SurTerminerEditionEvt = [&AJ](TKerbelListe&) { AJ.push_back("evt"); }; },
       [](Panneau& AP) { AP.SurTerminerEdition(); },
       {"evt", "MettreAJourBoutons"}},
      {"SurTerminerCreation",
       [](Panneau& AP, auto& AJ) {
         // Answers false, the opposite of what the relay answers with no handler, and the buttons
         // are still updated: that work does not depend on the answer.
         AP.SurTerminerCreationEvt = [&AJ](TKerbelListe&) {
           AJ.push_back("evt");
           return false;
         };
       },
       [](Panneau& AP) { AP.SurTerminerCreation(); },
       {"evt", "MettreAJourBoutons"}},
      {"SurDeploiement",
       [](Panneau& AP, auto& AJ) { AP.SurDeploiement = [&AJ](TComponent&, bool) { AJ.push_back("evt"); }; },
       [](Panneau& AP) { AP.DoDeploiement(true); },
       {"evt", "MettreAJourBoutons"}},
      {"OnDropInfos",
       [](Panneau& AP, auto& AJ) {
         AP.OnDropInfos = [&AJ](TComponent&, TDragObject*, TDropTargetInfo, const TListCoord&, const TListCoord&) {
           AJ.push_back("evt");
         };
       },
       [c](Panneau& AP) { AP.DoDropInfos(nullptr, dtiReceiveDrop, c, c); },
       {"evt", "MettreAJourBoutons"}},
      {"OnBoutonFlecheClick",
       [](Panneau& AP, auto& AJ) { AP.OnBoutonFlecheClick = [&AJ](TComponent&, int32_t) { AJ.push_back("evt"); }; },
       [](Panneau& AP) { AP.DoBoutonFlecheClick(-1); },
       {"evt", "MettreAJourBoutons"}},
  };
  for (const Cas& k : cas) {
    // A new panel for each case, so that a handler or a layout left by one case cannot add entries
    // to the next.
    InterfacePanneauEssai p;
    // Without a handler: the panel's own work alone.
    std::vector<std::string> sans = k.AvecHandler;
    // {"Reorganiser", "evt"} becomes {"Reorganiser"}: a missing handler must take away its own
    // entry and nothing else.
    std::erase(sans, "evt");
    if (std::string(k.Nom) == "OnDropInfos") sans.clear();  // nothing to follow without a handler
    // Building the panel may have written entries already; only those of the relay count here.
    p.Journal().clear();
    k.Declencher(*p.Panneau);
    EXPECT_EQ(p.Journal(), sans) << k.Nom;
    p.Journal().clear();
    // The handler keeps a reference to the journal that lies inside the panel it is assigned to,
    // so the vector lasts as long as the handler can be called.
    k.Brancher(*p.Panneau, p.Journal());
    k.Declencher(*p.Panneau);
    EXPECT_EQ(p.Journal(), k.AvecHandler) << k.Nom;
  }
}

// Both relays used here call the owner before their own work, so an exception from the handler
// leaves through the relay and skips what follows. The empty journal shows that nothing was done
// ahead of the handler either.
TEST(SkinListeInterface, ARaisingHandlerLeavesTheWorkAfterItUndone) {
  InterfacePanneauEssai p;
  p.Panneau->OnColWidthsChanged = [](TComponent&) { throw std::runtime_error("refus"); };
  p.Journal().clear();
  EXPECT_THROW(p.Panneau->GrilleLargeursColonnesChangees(), std::runtime_error);
  EXPECT_TRUE(p.Journal().empty());
  p.Panneau->SurSuppressionEvt = [](TComponent&) { throw std::runtime_error("refus"); };
  EXPECT_THROW(p.Panneau->SurSuppression(), std::runtime_error);
  EXPECT_TRUE(p.Journal().empty());
}

// With no handler the relays that ask for permission say yes, those that offer to take over an
// action say no, and those that ask for a text give it back unchanged or give an empty one.
TEST(SkinListeInterface, UnassignedEventsGiveTheirDefaultAnswers) {
  InterfacePanneauEssai p;
  Panneau& l = *p.Panneau;
  const TListCoord c{1, 1};
  EXPECT_FALSE(l.SurCreation());
  EXPECT_FALSE(l.AccederAuPremier(c));
  EXPECT_FALSE(l.Avancer(c));
  EXPECT_TRUE(l.SurTerminerCreation());
  EXPECT_TRUE(l.DoDragCreate(c));
  EXPECT_EQ(l.DoDragTitle(1, 0, u"Titre"), u"Titre");
  int32_t genre = 3;
  EXPECT_EQ(l.IndexationLigne(1, 2, genre), u"");
  EXPECT_EQ(l.SurTypeSelection(c), ctkCell);
  int32_t largeur = 0;
  EXPECT_EQ(l.SurAccederHint(1, 1, u"C0", largeur), u"");
  // The five permission relays share one signature, so a list of member pointers covers them, each
  // called on the same cell.
  for (auto requete : {&Panneau::SurRequeteSelection, &Panneau::SurRequeteSuppression, &Panneau::SurRequeteDeplacement,
                       &Panneau::SurRequeteModification, &Panneau::SurRequeteCreation})
    EXPECT_TRUE((l.*requete)(c));

  // While the search shows, no creation and the handler is not asked.
  int demandes = 0;
  // Counts its calls and accepts each of them, so a refusal can only come from the panel.
  l.SurRequeteCreationEvt = [&](TComponent&, const TListCoord&) { return ++demandes > 0; };
  l.Recherche = true;
  EXPECT_FALSE(l.SurRequeteCreation(c));
  EXPECT_EQ(demandes, 0);
  // The same handler and the same cell with the search hidden: now the owner is asked once and its
  // answer passes through.
  l.Recherche = false;
  EXPECT_TRUE(l.SurRequeteCreation(c));
  EXPECT_EQ(demandes, 1);
}

TEST(SkinListeInterface, ColumnMovesNeedTheOptionAndSpareAReservedFirstColumn) {
  InterfacePanneauEssai p;
  Panneau& l = *p.Panneau;
  std::vector<std::pair<int32_t, int32_t>> demandes;
  // Records each question before answering and refuses only a move of column 3. The list thus
  // separates the moves the panel refuses by itself from those the owner refuses.
  l.SurAutoriserDeplacementColonneEvt = [&](TComponent&, int32_t ACol, int32_t ADest) {
    demandes.emplace_back(ACol, ADest);
    return ACol != 3;
  };
  // Without goColMoving every move is refused unasked.
  EXPECT_FALSE(l.SurAutoriserDeplacementColonne(1, 2));
  // The options are changed in a copy and handed back through the panel's setter, which keeps the
  // other options as they were.
  TListOptions options = p.L().Options();
  options.Inclure(goColMoving);
  l.SetOptions(options);
  // The check column takes index 0. From then on 0 is refused both as the column moved and as the
  // destination, and the owner hears of neither.
  l.SetAvecColonneCoche(true);
  EXPECT_FALSE(l.SurAutoriserDeplacementColonne(0, 2));
  EXPECT_FALSE(l.SurAutoriserDeplacementColonne(2, 0));
  EXPECT_TRUE(demandes.empty());
  EXPECT_TRUE(l.SurAutoriserDeplacementColonne(1, 2));
  EXPECT_FALSE(l.SurAutoriserDeplacementColonne(3, 1));
  // Only the moves that passed the panel's own checks are listed, the second of them refused by
  // the handler itself.
  EXPECT_EQ(demandes, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {3, 1}}));
}

TEST(SkinListeInterface, PropertySettersKeepTheGridConsistent) {
  InterfacePanneauEssai p;
  Panneau& l = *p.Panneau;
  TKerbelListe& g = p.L();
  // Column counts.
  l.SetColCount(-4);
  EXPECT_EQ(g.ColCount(), 1);
  l.SetColCount(0);
  EXPECT_EQ(g.FixedCols(), 0);
  // Asked for 5 fixed columns, then given 3 columns in all, the grid keeps 3 - 1 = 2 fixed, so
  // that one column is left to scroll.
  l.SetFixedCols(5);
  l.SetColCount(3);
  EXPECT_EQ(g.FixedCols(), 2);
  // FixedCols ends with a layout, FixedRows with the buttons.
  p.Journal().clear();
  // Only the last entry is checked, since a setter may write others on its way.
  l.SetFixedCols(1);
  ASSERT_FALSE(p.Journal().empty());
  EXPECT_EQ(p.Journal().back(), "Reorganiser");
  p.Journal().clear();
  l.SetFixedRows(3);
  ASSERT_FALSE(p.Journal().empty());
  EXPECT_EQ(p.Journal().back(), "MettreAJourBoutons");
  // Rows follow another rule than columns: with 2 rows left all of them may be fixed, so 3 fixed
  // rows become 2 and not 1.
  l.SetRowCount(2);
  EXPECT_EQ(g.FixedRows(), 2);
  // Unlike the column count, a row count of 0 is not accepted: one row stays.
  l.SetRowCount(0);
  EXPECT_EQ(g.RowCount(), 1);
  // Selection options.
  l.SetZiZOptions(TZiZOptions{AvecMultiSelec, SansSelection});
  EXPECT_EQ(g.ZiZOptions(), TZiZOptions{SansSelection});
  // Set on the grid itself to start without a title row; asking for creation through the panel
  // must bring one fixed row back.
  g.SetFixedRows(0);
  l.SetZiZOptions(TZiZOptions{AvecCreation});
  EXPECT_EQ(g.FixedRows(), 1);
  // Levels: out of range ignored, the first level current, none at 0.
  l.SetNombreNiveaux(10);
  l.SetNombreNiveaux(-1);
  EXPECT_EQ(l.GetNombreNiveaux(), 0);
  // Going from no level to three also moves the current level from 0 to 1, so it is valid at once.
  l.SetNombreNiveaux(3);
  EXPECT_EQ(l.GetNiveauCourant(), 1);
  // Level 4 of 3 is ignored and the current level stays at 1; level 3, the last one, is accepted.
  l.SetNiveauCourant(4);
  EXPECT_EQ(l.GetNiveauCourant(), 1);
  l.SetNiveauCourant(3);
  EXPECT_EQ(l.GetNiveauCourant(), 3);
  l.SetNombreNiveaux(0);
  EXPECT_FALSE(l.GetAvecBoutonSansCumul());
  EXPECT_EQ(l.GetNiveauCourant(), 0);
  // The indexed buttons, the arrows in pairs.
  EXPECT_TRUE(l.GetAvecBouton(bExport));
  // Only the up arrow is asked for, and the down arrow appears with it.
  l.SetAvecBouton(bFlecheHaut, true);
  EXPECT_TRUE(l.AscenseurV().BoutonInterne(bFlecheBas).Visible());
  EXPECT_FALSE(l.GetAvecBouton(bVisuTableAff));
}

// Reads the panel as the fixture leaves it, which touches none of these properties. The row height
// is compared after scaling to the control's resolution, the line width and the minimal column
// width as they are.
TEST(SkinListeInterface, AConstructedPanelHasThePublishedDefaults) {
  InterfacePanneauEssai p;
  TKerbelListe& g = p.L();
  using D = DefautsSkinListe;
  EXPECT_EQ(g.DefaultMinColWidth(), D::DefaultMinColWidthConstruit);
  EXPECT_EQ(g.DefaultRowHeight(), EchelleDPI(D::DefaultRowHeight, p.Panneau->DpiControle()));  // size level 1
  EXPECT_EQ(g.ListLineWidth(), D::ListLineWidth);
  EXPECT_EQ(g.Options(), D::Options);
  EXPECT_EQ(g.ZiZOptions(), D::ZiZOptions);
  EXPECT_EQ(g.EditableListe(), D::Editable);
  EXPECT_EQ(p.Panneau->GetAvecBouton(bExport), D::AvecBoutonExportCSV);
  EXPECT_EQ(p.Panneau->GetNiveauCourant(), D::NiveauCourant);
  EXPECT_EQ(p.Panneau->GetNombreTris(), D::NombreTris);
  EXPECT_EQ(p.Panneau->GetCumul(), 0);
}

TEST(SkinListeInterface, DisablingReachesTheGridOnlyAndScrollBarsFollowTheBars) {
  InterfacePanneauEssai p;
  Panneau& l = *p.Panneau;
  EXPECT_TRUE(l.GetEnabled());
  // The answer of GetEnabled comes from the grid's window: disabled before that window exists, the
  // list still reports true, and the request takes effect when the form is shown.
  l.SetEnabledListe(false);
  EXPECT_TRUE(l.GetEnabled()) << "no window yet";
  p.Montrer();
  EXPECT_FALSE(l.GetEnabled());
  // The panel and its bars stay enabled, so a disabled list can still be scrolled and exported.
  EXPECT_TRUE(l.Enabled());
  EXPECT_TRUE(l.AscenseurV().Enabled());
  EXPECT_TRUE(l.AscenseurV().BoutonInterne(bExport).Enabled());
  l.SetEnabledListe(true);
  // Without its scroll control or buttons a bar hides.
  l.SetAvecBouton(bExport, false);
  l.SetScrollBars(ssHorizontal);
  EXPECT_EQ(l.GetScrollBars(), ssHorizontal);
  l.SetScrollBars(ssVertical);
  EXPECT_FALSE(l.AscenseurH().ScrollBar().Visible());
  l.SetScrollBars(ssNone);
  EXPECT_FALSE(l.AscenseurV().Visible());
  EXPECT_FALSE(l.AscenseurV().ScrollBar().Visible());
}

TEST(SkinListeInterface, SizesCountTheLinesBarsAndBottomRows) {
  // No article, so the title row is the only row and the height can be added up by hand.
  InterfacePanneauEssai p(0);
  Panneau& l = *p.Panneau;
  // At 96 DPI an own height of 20 is 20 pixels, so the sums below need no scaling.
  l.SetDpiControle(96);
  // The button and the two labels are removed so that neither bar has anything to show and neither
  // adds to the totals.
  l.SetAvecBouton(bExport, false);
  l.AscenseurH().LabelExtraction().SetVisible(false);
  l.AscenseurH().LabelSelection().SetVisible(false);
  l.SetScrollBars(ssNone);
  ASSERT_EQ(l.GetScrollBars(), ssNone);
  p.L().SetRowCount(1);
  p.L().SetFixedRows(1);
  // A top border, the title row, a bottom border.
  const int32_t h0 = p.L().GetHauteurLigne(0);
  // The sum is floored by the panel's minimal height, which a single low row may not reach.
  EXPECT_EQ(l.HauteurTotale(), std::max(2 + h0, l.HauteurMinimale()));
  const int32_t sans = l.HauteurTotale();
  l.SetNombreLignesFixesBas(2);
  l.FixedBottomRows()[0]->SetRowHeight(20);
  l.FixedBottomRows()[1]->SetRowHeight(20);
  EXPECT_EQ(l.HauteurFixedBottomRows(), 40);
  EXPECT_EQ(l.HauteurFixedBottomRow(1), 20);
  // An index past the last bottom row gives 0 rather than failing.
  EXPECT_EQ(l.HauteurFixedBottomRow(2), 0);
  // 40, a line between them, and a line under the last row.
  EXPECT_EQ(l.HauteurTotale() - sans, 40 + 1 + 1);
  // Four columns of 60: 1 + 3 lines + 1 + 240.
  EXPECT_EQ(l.LargeurTotale(), 245);
  // The column's own 60 plus the room left in the panel: 500 - 245 = 255, hence 315. An unknown
  // column name gives 0.
  EXPECT_EQ(l.LargeurPourRemplirColonne(u"C1"), 500 + 60 - 245);
  EXPECT_EQ(l.LargeurPourRemplirColonne(u"Aucune"), 0);
  // The columns now take 3 x 60 + 400 = 580, and 585 with lines and borders. Filling the panel
  // would leave C0 with 500 + 60 - 585 = -25, and the negative result is returned as such: a
  // caller must be ready for it.
  p.L().SetLargeurColonneAffichee(2, 400);
  EXPECT_LT(l.LargeurPourRemplirColonne(u"C0"), 0);
  // Two borders, three rows at the default height and the two lines between them. The two bottom
  // rows of 20 pixels are still there but are not part of this height.
  EXPECT_EQ(l.HauteurPourLignes(3), 2 + 3 * p.L().DefaultRowHeight() + 1 + 1);
}

TEST(SkinListeInterface, BottomRowsAreAddedFreedAndReserveTheirRoom) {
  InterfacePanneauEssai p;
  Panneau& l = *p.Panneau;
  l.SetDpiControle(96);
  // Chosen so that the room of the bottom rows is a known number further down.
  p.L().SetDefaultRowHeight(22);
  p.Journal().clear();
  l.SetNombreLignesFixesBas(3);
  ASSERT_EQ(l.FixedBottomRows().size(), 3u);
  for (const auto& ligne : l.FixedBottomRows()) EXPECT_TRUE(ligne->DefaultRowHeight());
  l.SetNombreLignesFixesBas(1);
  // The same count again adds and frees nothing but still lays the panel out, which is why three
  // calls give three entries in the journal.
  l.SetNombreLignesFixesBas(1);
  EXPECT_EQ(l.FixedBottomRows().size(), 1u);
  EXPECT_EQ(p.Journal(), (std::vector<std::string>{"Reorganiser", "Reorganiser", "Reorganiser"}));
  l.SetNombreLignesFixesBas(2);
  TListZiZDrawInfo d;
  // The layout is computed for a given area of 400 x 250 instead of the control's own size, so no
  // window is needed.
  p.L().CalcDrawInfoXY(d, 400, 250, 1);
  // Two rows of 22 and the line between them: 22 + 22 + 1 = 45.
  EXPECT_EQ(d.FSumFixedBottom, 45);
  // The bottom rows follow the last row (mode 1) or the bottom (mode 2).
  p.L().SetRowCount(3);
  p.L().CalcDrawInfoXY(d, 400, 250, 1);
  EXPECT_EQ(d.CoinFixeDroitY, d.ListBoundaryY + 45);
  // Indexes start at 0, so 1 means that both bottom rows are wholly visible.
  EXPECT_EQ(d.GetIndexRow(plBottomFixed, vComplete), 1);
  p.L().CalcDrawInfoXY(d, 400, 250, 2);
  EXPECT_EQ(d.ListBoundaryY, 250 - 45);
  // An own height is at 96 DPI, scaled to the control's resolution, truncated.
  l.SetDpiControle(120);
  l.FixedBottomRows()[0]->SetRowHeight(30);
  // 30 x 120 / 96 = 37.5, cut down to 37 and not rounded up.
  EXPECT_EQ(l.FixedBottomRows()[0]->GetRowHeight(), 37);
  // A new default height reaches the rows that follow it.
  p.L().SetDefaultRowHeight(26);
  // Only the row without a height of its own takes the 26, and takes it unscaled even at 120 DPI,
  // whereas the row set to 30 stays at 37.
  l.ReappliquerHauteurDefautFixedBottomRows();
  EXPECT_EQ(l.FixedBottomRows()[1]->GetRowHeight(), 26);
  EXPECT_EQ(l.FixedBottomRows()[0]->GetRowHeight(), 37);
}

TEST(SkinListeInterface, ColumnNamesUnderAnAbscissaPreferCreationOrderAndTheRightEdge) {
  InterfacePanneauEssai p;
  Panneau& l = *p.Panneau;
  // Without lines the widths add up exactly: the right columns take 50 + 40 = 90 and their edges
  // touch.
  p.L().SetListLineWidth(0);
  auto droite1Possede = CreerColonne<TInfoColonneTexteEssai>(u"D1", 50);
  TInfoColonneTexteEssai* droite1 = droite1Possede.get();
  auto droite2Possede = CreerColonne<TInfoColonneTexteEssai>(u"D2", 50);
  TInfoColonneTexteEssai* droite2 = droite2Possede.get();
  // The reference returned here is used again after the second column is added, so adding a column
  // must not move the entries already there.
  TypeFixedRightCol& d1 = l.AjouterColonneFixeDroite(std::move(droite1Possede), 1);
  l.AjouterColonneFixeDroite(std::move(droite2Possede), 1).SetColWidth(40);
  d1.SetColWidth(50);
  EXPECT_TRUE(TKBCustomSkinListe::EstColonneFixeDroite(droite1));
  EXPECT_FALSE(TKBCustomSkinListe::EstColonneFixeDroite(p.Colonnes[0]));
  EXPECT_EQ(l.LargeurFixedRightCols(), 90);
  p.Montrer();
  l.Reorganiser();
  const TListZiZDrawInfo& d = p.L().DrawInfoDisposition();
  EXPECT_EQ(d.FSumFixedRight, 90);
  // Rightmost first.
  EXPECT_EQ(droite1->FRect.Right, d.CoinFixeDroitX);
  EXPECT_EQ(droite2->FRect.Right, droite1->FRect.Left);
  EXPECT_EQ(l.NomColonneEnX(60), u"C0");
  // This abscissa is both the left edge of D1 and the right edge of D2, and D1 gets it. D2 is
  // therefore probed one pixel inside.
  EXPECT_EQ(l.NomColonneEnX(droite1->FRect.Left), u"D1");
  EXPECT_EQ(l.NomColonneEnX(droite2->FRect.Left + 1), u"D2");
  EXPECT_EQ(l.NomColonneEnX(d.CoinFixeDroitX + 5), u"");
  // Clears the grid's columns and the fixed right ones together.
  l.ViderColonnes();
  EXPECT_TRUE(l.FixedRightCols().empty());
  EXPECT_EQ(p.L().NombreColonnes(), 0);
}

TEST(SkinListeInterface, TheFreeZoneKeepsItsTextTrimmedAndTakesItsHeight) {
  InterfacePanneauEssai p;
  Panneau& l = *p.Panneau;
  // Sets the one-line height of the zone: 1.5 x 22 = 33.
  p.L().SetDefaultRowHeight(22);
  p.Montrer();
  p.Journal().clear();
  l.AfficherZoneLibre(true, u"  Texte libre  ");
  EXPECT_EQ(l.GetZoneLibre().Caption(), u"Texte libre");
  const size_t apres = p.Journal().size();
  EXPECT_EQ(apres, 2u);  // shown, then its text
  // The new text is compared with the one kept before it is trimmed: with its blanks it differs
  // from "Texte libre" and causes one more layout, though the result is the same. Given without
  // blanks it is equal, and nothing happens.
  l.GetZoneLibre().SetCaption(u"  Texte libre  ");
  EXPECT_EQ(p.Journal().size(), apres + 1);
  l.GetZoneLibre().SetCaption(u"Texte libre");
  EXPECT_EQ(p.Journal().size(), apres + 1);
  // One line: 1.5 x 22 beats 1.2 x the line.
  EXPECT_EQ(l.HauteurZoneLibre(), 33);
  // The grid takes what the two borders, the horizontal bar and the zone leave. It gives up 32
  // pixels for a zone of 33, hence the + 1.
  EXPECT_EQ(p.L().Height(), 300 - 2 - l.GetHauteurAscenseurH() - 33 + 1);
  l.GetZoneLibre().SetVisible(false);
  EXPECT_EQ(l.HauteurZoneLibre(), 0);
  // Shown but without text, the zone takes no room at all.
  l.AfficherZoneLibre(true, u"");
  EXPECT_EQ(l.HauteurZoneLibre(), 0);
}

// A table-view factory that counts its windows, each a plain form.
class TFabriqueVisuEssai : public TObjetInterfacable, public IInstanciateurVisuTableAff {
  ORV_CLASSE(TFabriqueVisuEssai, TObjetInterfacable, IInstanciateurVisuTableAff)
public:
  TFabriqueVisuEssai() : TObjetInterfacable(true) {}
  class TFiche : public TObjetInterfacable, public IFicheVisuTableAff {
    ORV_CLASSE(TFiche, TObjetInterfacable, IFicheVisuTableAff)
  public:
    TFiche() : TObjetInterfacable(true), Forme(new TForm(nullptr)) {}
    TForm* GetFiche() override { return Forme; }
    void AfficherArticle(uint32_t AArticle) override { Articles.push_back(AArticle); }
    TForm* Forme;
    std::vector<uint32_t> Articles;
  };
  // Keeps what the panel passes so that the test can check it afterwards, then shows the window
  // itself. The count of creations is what tells a reused window from a second one.
  Ref<IFicheVisuTableAff> CreerFicheVisu(TComponent&, TPoint APosition, Ref<IInterfaceurListe> AInterfaceur,
                                         Ref<IHandlerEventFicheVisuTableAff> AHandler, TKBSkinData*,
                                         bool ANonModale) override {
    ++Creations;
    Position = APosition;
    Handler = AHandler;
    AvecInterfaceur = AInterfaceur != nullptr;
    NonModale = ANonModale;
    // The factory keeps a reference of its own, so the test can read the articles shown and close
    // the form whatever the panel does with the one it receives.
    Derniere = Creer<TFiche>();
    Derniere->Forme->Show();
    return Ref<IFicheVisuTableAff>(Derniere);
  }
  int Creations = 0;
  TPoint Position{};
  Ref<IHandlerEventFicheVisuTableAff> Handler;
  bool AvecInterfaceur = false;
  bool NonModale = false;
  Ref<TFiche> Derniere;
};

TEST(SkinListeInterface, TheTableViewButtonOpensOneWindowThatSelectsInTheList) {
  // The developer option shows the button; put back whatever the test ends with.
  struct Espion {
    const bool Avant = OptionsLibrairies().EspionStructureKerbel;
    // Turned on before the panel is built. The panel is declared later and so destroyed first: its
    // fixture puts back the true it found, then this object puts back the value from before the
    // test.
    Espion() { OptionsLibrairies().EspionStructureKerbel = true; }
    ~Espion() { OptionsLibrairies().EspionStructureKerbel = Avant; }
  } espion;
  InterfacePanneauEssai p;
  Panneau& l = *p.Panneau;
  TKBSkinListeBoutonImage& bouton = l.AscenseurV().BoutonInterne(bVisuTableAff);
  ASSERT_TRUE(bouton.Visible()) << "shown by the developer option";
  // Without a factory the button opens nothing.
  p.Montrer();
  // Places the button in the bar before its centre is clicked.
  l.AscenseurV().DisposerControles();
  SimulerClic(bouton, TPoint{bouton.Width() / 2, bouton.Height() / 2});
  TraiterEvenements();
  EXPECT_EQ(l.FicheVisuTableAff(), nullptr);

  auto fabrique = Creer<TFabriqueVisuEssai>();
  // The factory is shared by all panels of the program, which is why the test takes it away again
  // at its end.
  DefinirInstanciateurVisuTableAff(Ref<IInstanciateurVisuTableAff>(fabrique));
  // Two clicks, one window: the second click finds the one already open.
  for (int i = 0; i < 2; ++i) {
    SimulerClic(bouton, TPoint{bouton.Width() / 2, bouton.Height() / 2});
    TraiterEvenements();
  }
  EXPECT_EQ(fabrique->Creations, 1);
  ASSERT_NE(l.FicheVisuTableAff(), nullptr);
  EXPECT_TRUE(fabrique->AvecInterfaceur);
  EXPECT_TRUE(fabrique->NonModale);
  // The right edge of the vertical bar, in the panel's coordinates; only the abscissa is compared,
  // after conversion to the screen.
  const int32_t droite = l.AscenseurV().Left() + l.AscenseurV().Width();
  EXPECT_EQ(fabrique->Position.X, l.ClientToScreen(TPoint{droite, 0}).X);

  // A pick in the window selects the article alone; an article the list does not show changes nothing.
  p.L().SetLignesSelectionnees({2, 3});
  EXPECT_FALSE(fabrique->Handler->TrouverArticle(999));
  EXPECT_EQ(p.L().NombreLignesSelectionnees(), 2);
  EXPECT_TRUE(fabrique->Handler->TrouverArticle(7));
  EXPECT_EQ(p.L().NombreLignesSelectionnees(), 1);
  // The ranks of selected rows start at 1.
  EXPECT_EQ(p.L().LigneSelectionnee(1), 7u);
  // A change of selection shows its first article in the window.
  p.L().SetLignesSelectionnees({5});
  // Called by hand, as the notice that follows a change of selection; the last article recorded by
  // the window must be the selected one.
  l.SelectionChangee();
  EXPECT_EQ(fabrique->Derniere->Articles.back(), 5u);

  // Closing the window lets the panel open a new one.
  fabrique->Derniere->Forme->Close();
  // The panel forgets the window only once the events of its closing have been handled.
  TraiterEvenements();
  EXPECT_EQ(l.FicheVisuTableAff(), nullptr);
  DefinirInstanciateurVisuTableAff(Ref<IInstanciateurVisuTableAff>());
}

TEST(SkinListeInterface, TheDialShowsAfterHalfASecondCentredOnTheGrid) {
  InterfacePanneauEssai p(200);
  Panneau& l = *p.Panneau;
  p.Montrer();
  AvancerTemps(0);
  l.DebuterTraitement();
  // Exactly 500 milliseconds are not enough: the delay must be exceeded, and one more millisecond
  // makes the difference. Until then the dial is not even created.
  AvancerTemps(500);
  l.AfficherProgression(0, 200, 10);
  EXPECT_EQ(l.Sablier(), nullptr);
  AvancerTemps(1);
  l.AfficherProgression(0, 200, 11);
  ASSERT_NE(l.Sablier(), nullptr);
  THourglass& s = *l.Sablier();
  EXPECT_TRUE(s.Visible());
  const TRect g = p.L().BoundsRect();
  // Half the side of the dial: a quarter of the grid's smaller dimension, with 60 zoomed pixels at
  // most. A grid 200 pixels high gives 50, so a dial of 100; one of 400 would give 100 and is held
  // at the limit.
  const int32_t demi = std::min(std::min(g.Width(), g.Height()) / 4, l.ValeurZoomee(60));
  EXPECT_EQ(s.Width(), 2 * demi);
  EXPECT_EQ(s.Left() + demi, (g.Left + g.Right) / 2);
  EXPECT_EQ(s.Top() + demi, (g.Top + g.Bottom) / 2);
  // Hiding keeps the dial alive, so the reference taken above stays valid for the checks that
  // follow.
  l.MasquerProgression();
  EXPECT_FALSE(s.Visible());
  // Shown again, once: the same dial.
  l.AfficherProgression(0, 200, 150);
  EXPECT_EQ(l.Sablier(), &s);
  EXPECT_TRUE(s.Visible());
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// A text column that also fills the fixed cells: totals in the bottom rows,
// its own text in a right column's data cells, and the footer.
class TInfoColonneTotauxEssai : public TInfoColonneTexteEssai {
public:
  using TInfoColonneTexteEssai::TInfoColonneTexteEssai;
  // Answers for each kind of fixed cell, and returns true in each case, so the cell's content is
  // the one given here. A kind that is neither a bottom row nor a right column's data cell falls
  // into the last branch, the footer.
  bool GetFixedInfosCell(uint32_t AArticle, TypeFixedCellKind AKind, int32_t ARow, TListZiZDrawState&,
                         TypeInfosCell& AInfos) override {
    if (AKind == fckFixedBottomRow) {
      // Column numbers start at 1, so C1 has number 2 and shows 12 x 3 = 36 in the first bottom
      // row and 3 x 3 = 9 in the second.
      AInfos = TypeInfosCell().CreateStd(Nom + u" " + IntToStr(ARow == 0 ? 12 * (Numero + 1) : 3 * (Numero + 1)));
      AInfos.AppliquerLookTotal();
      if (ARow == 1 && EtendueBas > 1) {
        // Wider than its own column: shown whole only over the columns it covers.
        AInfos = TypeInfosCell().CreateStd(Nom + u" sur " + IntToStr(EtendueBas) + u" colonnes");
        AInfos.AppliquerLookTotal();
        // The span is set on the new content, as the line above has replaced the first one
        // together with its look.
        AInfos.ColSpan = EtendueBas;
      }
    } else if (AKind == fckFixedRightCol) {
      AInfos = TypeInfosCell().CreateStd(u"R" + IntToStr(static_cast<int32_t>(AArticle)));
    } else {
      AInfos = TypeInfosCell().CreateStd(ARow == 0 ? u"Σ" : u"μ");
      AInfos.AppliquerLookTotal();
    }
    return true;
  }
  // The columns its cell of the second bottom row covers.
  int32_t EtendueBas = 0;
};

// A plain function and not a test, because it runs both in the simulated environment and under a
// real X server. It returns void since the ASSERT macros need that; a failed one leaves this
// function only, not the test that called it.
void ComparerBandesFixesPanneau() {
  InterfacePanneauEssai p(30);
  Panneau& l = *p.Panneau;
  // Colours are fixed here because the result is compared with a stored picture.
  l.AppliquerJeuCouleurs(JeuxCouleurs()[0]);
  // The fixture's four columns give way to columns that fill the fixed cells; its pointers in
  // Colonnes are not used from here on.
  p.L().ViderColonnes();
  std::vector<TInfoColonneTotauxEssai*> colonnes;
  for (int32_t i = 0; i < 4; ++i) {
    auto colonne = CreerColonne<TInfoColonneTotauxEssai>(u"C" + IntToStr(i), i == 3 ? 200 : 70);
    colonne->TitreLong = u"Titre " + IntToStr(i);
    colonnes.push_back(colonne.get());
    p.L().AjouterColonne(std::move(colonne));
  }
  auto droitePossede = CreerColonne<TInfoColonneTotauxEssai>(u"D", 60);
  TInfoColonneTotauxEssai* droite = droitePossede.get();
  droite->TitreLong = u"Droite";
  l.AjouterColonneFixeDroite(std::move(droitePossede), 2);
  l.SetNombreLignesFixesBas(2);
  // The second bottom row's cell of C1 covers C2 too; the list is sorted on
  // the right column, descending.
  p.L().SetAvecFusionCellules(true);
  colonnes[1]->EtendueBas = 2;
  l.SetNombreTris(1);
  l.GetCurseurTri(1).Placer(droite->Numero, -1);
  p.Montrer();
  // On a real server the window is drawn some time after it is shown; a capture made before its
  // exposure could miss the content.
  if (SessionXvfb::EstSousXvfb()) ASSERT_TRUE(AttendreFenetreExposee(*p.Panneau));
  l.AscenseurV().MettreAJourVisibilite();
  l.AscenseurH().MettreAJourVisibilite();
  l.Reorganiser();
  TraiterEvenements();
  const TListZiZDrawInfo& d = p.L().DrawInfoDisposition();
  // The horizontal bar sits right under the grid, which ends with the bottom rows.
  EXPECT_EQ(l.AscenseurH().Top(), p.L().Top() + p.L().Height());
  EXPECT_EQ(d.GetIndexRow(plBottomFixed, vComplete), 1);
  EXPECT_EQ(d.GetIndexCol(pcRight, vComplete), 0);
  // The bands' cells are found under the mouse.
  TListCoord place;
  // Returns the cell under the point and fills in its coordinates, which are checked next to the
  // text.
  TMetaInfosCell* bas =
      l.CelluleFixedBottomRowsSousPoint(TPoint{colonnes[1]->FRect.Left + 5, d.ListBoundaryY + 3}, place);
  ASSERT_NE(bas, nullptr);
  // Bottom rows carry on the numbering of the grid's rows: with 31 rows the first one is row 31
  // and the second row 32.
  EXPECT_EQ(place, (TListCoord{1, p.L().RowCount()}));
  EXPECT_EQ(p.L().InfosMetaCellule(*bas).ToString(), u"C1 36");
  // Below the first bottom row and the line that follows it, then 3 pixels inside the second.
  const int32_t basDeux = d.ListBoundaryY + l.HauteurLigneFixeBas(0) + d.EffectiveVertLineWidth + 3;
  bas = l.CelluleFixedBottomRowsSousPoint(TPoint{colonnes[2]->FRect.Left + 5, basDeux}, place);
  ASSERT_NE(bas, nullptr);
  // The point lies over C2, yet the coordinates are those of C1, where the merged cell starts.
  EXPECT_EQ(place, (TListCoord{1, p.L().RowCount() + 1}));
  EXPECT_EQ(p.L().InfosMetaCellule(*bas).ToString(), u"C1 sur 2 colonnes");
  // The cell reaches at least the right edge of C2, and past it by no more than one line.
  EXPECT_GE(bas->FCellRect.Right, colonnes[2]->FRect.Right);
  EXPECT_LE(bas->FCellRect.Right, colonnes[2]->FRect.Right + d.EffectiveHorzLineWidth);
  TMetaInfosCell* cote = l.CelluleFixedRightColsSousPoint(TPoint{droite->FRect.Left + 5, d.FixedBoundaryY + 3}, place);
  ASSERT_NE(cote, nullptr);
  EXPECT_EQ(p.L().InfosMetaCellule(*cote).ToString(), u"R1");
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*p.Panneau), "lignes-bas-colonne-droite"));
  // Scrolled until C2 is the first column shown: the merged cell that starts
  // in C1, out of view, is drawn from its own start.
  p.L().SetLargeurColonneAffichee(3, 420);
  l.Reorganiser();
  p.L().SetLeftCol(2);
  TraiterEvenements();
  // Taken for the drawing it causes, which recomputes the cells for the scrolled position; the
  // picture itself is not kept.
  CaptureControle(*p.Panneau);
  ASSERT_EQ(p.L().LeftCol(), 2);
  bas = l.CelluleFixedBottomRowsSousPoint(TPoint{colonnes[2]->FRect.Left + 5, basDeux}, place);
  ASSERT_NE(bas, nullptr);
  EXPECT_EQ(place, (TListCoord{1, p.L().RowCount() + 1}));
  EXPECT_EQ(p.L().InfosMetaCellule(*bas).ToString(), u"C1 sur 2 colonnes");
  l.ViderColonnes();
}

// Captures the zone with a short text and then with one too long for a line, as alignment and
// height depend on the number of lines.
void ComparerZoneLibrePanneau() {
  InterfacePanneauEssai p(6);
  Panneau& l = *p.Panneau;
  l.AppliquerJeuCouleurs(JeuxCouleurs()[0]);
  p.Montrer();
  if (SessionXvfb::EstSousXvfb()) ASSERT_TRUE(AttendreFenetreExposee(*p.Panneau));
  l.AfficherZoneLibre(true, u"Trois élèves sans classe");
  l.Reorganiser();
  TraiterEvenements();
  std::unique_ptr<TBitmap> uneLigne = CaptureControle(*p.Panneau);
  l.AfficherZoneLibre(true,
                      u"Ces élèves n'ont pas de classe : ils n'apparaissent dans aucun emploi du temps tant "
                      u"qu'une classe ne leur est pas donnée.");
  l.Reorganiser();
  TraiterEvenements();
  // One line takes 33 pixels at a row height of 22; the long text must need more.
  EXPECT_GT(l.HauteurZoneLibre(), 33);
  std::unique_ptr<TBitmap> deuxLignes = CaptureControle(*p.Panneau);
  // Both states, one above the other.
  TBitmap image;
  // Both captures are of the same panel, so the width of the first serves for both.
  image.SetSize(uneLigne->Width(), uneLigne->Height() + deuxLignes->Height());
  image.Canvas().Draw(0, 0, *uneLigne);
  image.Canvas().Draw(0, uneLigne->Height(), *deuxLignes);
  EXPECT_TRUE(ComparerAvecReference(image, "zone-libre"));
}

TEST(SkinListeInterface, BottomRowsAndARightColumnMatchTheirReference) { ComparerBandesFixesPanneau(); }

TEST(SkinListeInterface, TheFreeZoneIsCentredOnOneLineAndLeftAlignedOnTwo) { ComparerZoneLibrePanneau(); }

// Run by the next test, in a program of its own under Xvfb.
TEST(SkinListeInterfaceSousXvfb, TheSamePicturesOnARealScreen) {
  // Fails at once when run outside Xvfb, before any picture is compared.
  ASSERT_TRUE(SessionXvfb::EstSousXvfb());
  ComparerBandesFixesPanneau();
  ComparerZoneLibrePanneau();
}

TEST(SkinListeInterface, ThePicturesUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("SkinListeInterfaceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // The exit code alone is not enough: a filter that matches no test also ends with 0, so the
  // output must state that one test passed.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// A copy manager of several lists that hands back a fixed text.
class TExportMultiEssai : public TObjetInterfacable, public IGestionExportCSVMultiListes {
  ORV_CLASSE(TExportMultiEssai, TObjetInterfacable, IGestionExportCSVMultiListes)
public:
  TExportMultiEssai() : TObjetInterfacable(true) {}
  // The separator is recorded because the choice is the panel's: the manager only receives it.
  String TexteListes(char16_t ASeparateur) override {
    ++Appels;
    Separateur = ASeparateur;
    return Texte;
  }
  String Texte = u"A\tB\r\n1\t2";
  int Appels = 0;
  char16_t Separateur = 0;
};

TEST(SkinListeInterface, AMultiListManagerMakesTheCopyUnlessTheListIsEmpty) {
  InterfacePanneauEssai p;
  Panneau& l = *p.Panneau;
  auto gestion = Creer<TExportMultiEssai>();
  p.Journal().clear();
  // Assigning a manager lays the panel out once.
  l.SetGestionExportCSVMultiListes(Ref<IGestionExportCSVMultiListes>(gestion));
  EXPECT_EQ(p.Journal(), std::vector<std::string>{"Reorganiser"});
  EXPECT_TRUE(l.AvecGestionExportCSVMultiListes());
  Clipboard().Clear();
  l.CopierListeCSV(-1);
  EXPECT_EQ(gestion->Appels, 1);
  EXPECT_EQ(gestion->Separateur, u'\t');
  EXPECT_EQ(Clipboard().AsText(), gestion->Texte);
  // An empty text leaves the clipboard alone; a list without columns asks nothing.
  Clipboard().SetAsText(u"avant");
  gestion->Texte.clear();
  l.CopierListeCSV(-1);
  EXPECT_EQ(Clipboard().AsText(), u"avant");
  l.SetColCount(0);
  l.CopierListeCSV(-1);
  // Two calls in all, one for each copy made while the list had columns; the last copy stops
  // before the manager.
  EXPECT_EQ(gestion->Appels, 2);
}

TEST(SkinListeInterface, ScalingTouchesOnlyTheOwnSizesOfTheBands) {
  InterfacePanneauEssai p;
  Panneau& l = *p.Panneau;
  // An own size is then the same number in pixels, so the scaled results can be read directly.
  l.SetDpiControle(96);
  l.SetNombreLignesFixesBas(2);
  l.FixedBottomRows()[0]->SetRowHeight(30);
  l.AjouterColonneFixeDroite(CreerColonne<TInfoColonneTexteEssai>(u"P", 50), 0).SetColWidth(50);
  l.AjouterColonneFixeDroite(CreerColonne<TInfoColonneTexteEssai>(u"Q", 50), 0);
  // A ratio of 3 to 2: the own height goes from 30 to 45 and the own width from 50 to 75. The
  // second row and the second column have no size of their own and must still follow the default
  // afterwards, instead of being given a fixed one.
  l.ChangeScale(3, 2);
  EXPECT_EQ(l.FixedBottomRows()[0]->RowHeight(), 45);
  EXPECT_TRUE(l.FixedBottomRows()[1]->DefaultRowHeight());
  EXPECT_EQ(l.FixedRightCols()[0]->GetColWidth(), 75);
  EXPECT_TRUE(l.FixedRightCols()[1]->DefaultColWidth());
  // The debug texts name the bands.
  const std::unique_ptr<TypeDicoDebug> dico = l.InfosDebug(TypeDebugGeneriques{dgInfos, dgInfosColonnes});
  EXPECT_NE(dico->Textes().at(dgInfos).find(u"<div>2 FixedBottomRows</div>"), String::npos);
  const String& table = dico->Textes().at(dgInfosColonnes);
  EXPECT_NE(table.find(u"<table border=\"1\"><tr><th>Rang</th><th>Nom</th>"), String::npos);
  // Ranks in the debug table start at 1, so Q, added second, has rank 2.
  EXPECT_NE(table.find(u"<tr><td>2</td><td>Q</td>"), String::npos);
  l.ViderColonnes();
}

TEST(SkinListeInterface, ResizingTheFormLaysThePanelOutAgain) {
  InterfacePanneauEssai p(100);
  Panneau& l = *p.Panneau;
  // Makes the panel follow the form; the fixture's own bounds would not change with it.
  l.SetAlign(alClient);
  p.Montrer();
  const int32_t avant = p.L().Height();
  p.Journal().clear();
  p.Forme->SetBounds(10, 10, 600, 250);
  TraiterEvenements();
  ASSERT_FALSE(p.Journal().empty());
  EXPECT_LT(p.L().Height(), avant);
  // After the new layout the horizontal bar ends at the bottom of the panel, and the vertical bar
  // starts where the grid ends.
  EXPECT_EQ(l.AscenseurH().Top() + l.AscenseurH().Height(), l.ClientHeight());
  EXPECT_EQ(l.AscenseurV().Left(), p.L().Left() + p.L().Width());
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(SkinListeInterface, TheCreationRowStopsWhereTheRightColumnsBegin) {
  InterfacePanneauEssai p;
  Panneau& l = *p.Panneau;
  // Row 0 holds the titles and row 1, also fixed, becomes the creation row whose rectangle is read
  // below.
  l.SetFixedRows(2);
  l.SetZiZOptions(TZiZOptions{AvecCreation});
  l.SetLibellesCreation(u"Créer", u"Créer un élève");
  TAbstractInfoColonne* droite =
      l.AjouterColonneFixeDroite(CreerColonne<TInfoColonneTexteEssai>(u"D", 60), 0).InfoColonne();
  p.Montrer();
  l.Reorganiser();
  TraiterEvenements();
  const TListZiZDrawInfo& d = p.L().DrawInfoDisposition();
  const TRect creation = p.L().CellRectInfo(1, 1, d, false);
  const int32_t y = (creation.Top + creation.Bottom) / 2;
  // The grid alone is captured, so the coordinates of its layout apply to the picture directly.
  std::unique_ptr<TBitmap> image = CaptureControle(p.L());
  // Two points at the same height on either side of the limit: 3 pixels before the end of the
  // scrolling columns the creation colour still shows, and 10 pixels into the right column only
  // the background does.
  EXPECT_EQ(image->Canvas().Pixels(d.ListBoundaryX - 3, y), p.L().CouleurLigneCreation());
  EXPECT_EQ(image->Canvas().Pixels(droite->FRect.Left + 10, y), p.L().CouleurFond());
  l.ViderColonnes();
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(SkinListeInterface, AClickedRowReachesTheOwnerAsASelectionChange) {
  InterfacePanneauEssai p;
  Panneau& l = *p.Panneau;
  p.Montrer();
  l.Reorganiser();
  int selections = 0, infos = 0;
  l.SurSelection = [&](TComponent&) { ++selections; };
  l.OnAfficherInfos = [&](TComponent&) { ++infos; };
  p.Journal().clear();
  // Row 3 of the grid counts the fixed rows in: with one title row it shows article 3 - 1 + 1 = 3.
  const TRect r = p.L().CellRectInfo(1, 3, p.L().DrawInfoDisposition(), false);
  SimulerClic(p.L(), TPoint{r.Left + 5, (r.Top + r.Bottom) / 2});
  TraiterEvenements();
  EXPECT_EQ(p.L().LigneSelectionnee(1), 3u - static_cast<uint32_t>(p.L().FixedRows()) + 1u);
  // One click may be announced more than once, so only a minimum is required; each announcement
  // must however come with one request to show the details.
  EXPECT_GE(selections, 1);
  EXPECT_EQ(infos, selections);
  EXPECT_NE(std::find(p.Journal().begin(), p.Journal().end(), "MettreAJourBoutons"), p.Journal().end());
  // The selection label shows the number of rows selected.
  EXPECT_EQ(l.LibelleSelection().Caption(), u"1");
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// A text column that gives its own cursors to the bottom rows and to its
// fixed right column.
class TInfoColonneCurseursEssai : public TInfoColonneTexteEssai {
public:
  using TInfoColonneTexteEssai::TInfoColonneTexteEssai;
  TCursor CurseurBas = crDefault;
  TCursor CurseurDroite = crDefault;
  // crDefault stands for no cursor of its own, in which case the grid's normal cursor is expected.
  TCursor GetFixedBottomCursor() override { return CurseurBas; }
  TCursor GetFixedRightCursor() override { return CurseurDroite; }
};

TEST(SkinListeInterface, AFixedRightColumnIsSortedOnLikeAnyColumnButNeverShownAmongTheGrids) {
  InterfacePanneauEssai p;
  Panneau& l = *p.Panneau;
  l.SetNombreTris(1);
  TAbstractInfoColonne& droite =
      *l.AjouterColonneFixeDroite(CreerColonne<TInfoColonneTexteEssai>(u"D", 60), 0).InfoColonne();
  p.Montrer();
  l.Reorganiser();
  TraiterEvenements();
  // Registered with a number, not among the grid's columns.
  EXPECT_EQ(p.L().NumeroColonne(u"D"), 5);
  EXPECT_EQ(droite.Numero, 5);
  EXPECT_EQ(p.L().ColCount(), 4);
  // Asking the grid to show it changes nothing: the panel alone places a fixed right column.
  p.L().SetColonneVisible(u"D", true);
  EXPECT_EQ(p.L().ColCount(), 4);
  // A click on its title sorts on it and draws the mark in its title.
  const TListZiZDrawInfo& d = p.L().DrawInfoDisposition();
  const TRect titre{droite.FRect.Left, 0, droite.FRect.Right, d.FixedBoundaryY};
  // Reads the title's pixels from a new capture at each call, so that the title before and after
  // the click can be compared without a stored picture.
  const auto titreDroite = [&] {
    std::unique_ptr<TBitmap> image = CaptureControle(p.L());
    std::vector<TColor> pixels;
    for (int32_t y = titre.Top; y < titre.Bottom; ++y)
      for (int32_t x = titre.Left; x < titre.Right; ++x) pixels.push_back(image->Canvas().Pixels(x, y));
    return pixels;
  };
  ASSERT_GT(titre.Width(), 0);
  const std::vector<TColor> avant = titreDroite();
  // The events are handled before the check, so the sort and the new drawing are done by then.
  SimulerClic(p.L(), TPoint{titre.Left + 10, titre.Top + 3});
  TraiterEvenements();
  EXPECT_EQ(l.NumeroColonneTri(1), 5);
  EXPECT_EQ(l.GetCurseurTri(1).GetNomColonne(), u"D");
  EXPECT_NE(titreDroite(), avant);
  // By name, away and back.
  l.GetCurseurTri(1).SetNomColonne(u"C1");
  EXPECT_EQ(l.NumeroColonneTri(1), 2);
  l.GetCurseurTri(1).SetNomColonne(u"D");
  EXPECT_EQ(l.NumeroColonneTri(1), 5);
  // Its descriptor removed from the grid, the panel's column goes too.
  EXPECT_TRUE(p.L().SupprimerColonne(5));
  EXPECT_TRUE(l.FixedRightCols().empty());
  EXPECT_EQ(l.LargeurFixedRightCols(), 0);
}

TEST(SkinListeInterface, TheCursorOverTheBandsIsTheOneTheirColumnGives) {
  InterfacePanneauEssai p;
  Panneau& l = *p.Panneau;
  p.L().ViderColonnes();
  std::vector<TInfoColonneCurseursEssai*> colonnes;
  for (int32_t i = 0; i < 2; ++i) {
    auto colonne = CreerColonne<TInfoColonneCurseursEssai>(u"C" + IntToStr(i), 80);
    colonnes.push_back(colonne.get());
    p.L().AjouterColonne(std::move(colonne));
  }
  colonnes[1]->CurseurBas = crHandPoint;
  auto droitePossede = CreerColonne<TInfoColonneCurseursEssai>(u"D", 60);
  TInfoColonneCurseursEssai* droite = droitePossede.get();
  droite->CurseurDroite = crHSplit;
  l.AjouterColonneFixeDroite(std::move(droitePossede), 1);
  l.SetNombreLignesFixesBas(1);
  p.Montrer();
  l.Reorganiser();
  TraiterEvenements();
  const TListZiZDrawInfo& d = p.L().DrawInfoDisposition();
  // Just below the scrolling rows, so inside the first bottom row.
  const int32_t basY = d.ListBoundaryY + 3;
  // Just below the titles, so inside the first data row.
  const int32_t donneeY = d.FixedBoundaryY + 5;
  struct Cas {
    const char* Ou;
    TPoint Point;
    TCursor Attendu;
  };
  const Cas cas[] = {
      {"bottom row of a column with its cursor", {colonnes[1]->FRect.Left + 5, basY}, crHandPoint},
      {"bottom row of a column without", {colonnes[0]->FRect.Left + 5, basY}, p.L().CurseurNormal()},
      {"right column, data row", {droite->FRect.Left + 5, donneeY}, crHSplit},
      {"right column, footer cell", {droite->FRect.Left + 5, basY}, crHSplit},
      {"data cell", {colonnes[1]->FRect.Left + 5, donneeY}, p.L().CurseurNormal()},
  };
  ASSERT_GT(droite->FRect.Width(), 0);
  // The moves follow one another on the same grid: the cursor must change each time and return to
  // normal after a band that had its own, which a single move would not show.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Ou);
    SimulerSouris(p.L(), ActionSouris::Deplacement, mbLeft, c.Point);
    EXPECT_EQ(p.L().Cursor(), c.Attendu);
  }
}

}  // namespace
}  // namespace orv
