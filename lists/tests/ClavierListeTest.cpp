// The grid's keys through simulated input: the current cell moved by the
// arrows, the page keys, Home and End, the selection Shift extends, grouped
// rows walked with Left and Right, Delete and Escape; and the type-ahead
// search driven by the test clock with a fake matcher.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/properties/OptionsLibrairies.h"
#include "lists/essais/DeclarationsListesEssai.h"
#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/InterfaceurListeEssai.h"
#include "lists/essais/PanneauListeEssai.h"
#include "lists/grid/KerbelListe.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// A panel that also logs the keyboard's events and answers the owner's parser.
class PanneauClavier : public TPanneauListeEssai {
public:
  void SelectionChangee() override { Journal.push_back("SelectionChangee"); }
  void ReinitialiserEtatStatistiques() override { Journal.push_back("ReinitialiserEtatStatistiques"); }
  bool SurParseur(StringView ATexte, int32_t& ALigne) override {
    if (!Parseur) return false;
    Textes.push_back(UTF8Encode(ATexte));
    ALigne = Parseur(ATexte);
    return true;
  }
  std::function<int32_t(StringView)> Parseur;
  std::vector<std::string> Textes;
};

// A shown grid: a title row, ALignes data rows 18 pixels high, three
// columns 80 wide, in 300 x AHauteur pixels, focused.
struct GrilleClavier {
  explicit GrilleClavier(int32_t ALignes, int32_t AHauteur = 200) : Forme(std::make_unique<TForm>(nullptr)) {
    Panneau.SansAutoHauteursTitre = true;
    AvancerTemps(0);
    Forme->SetBounds(10, 10, 340, AHauteur + 40);
    Liste = CreerListe<TKerbelListe>(Forme.get(), &Panneau);
    Liste->SetParent(Forme.get());
    for (const char16_t* nom : {u"A", u"B", u"C"}) {
      auto colonne = CreerColonne<TInfoColonneTexteEssai>(nom, 80);
      Colonnes.push_back(colonne.get());
      Liste->AjouterColonne(std::move(colonne));
    }
    Liste->SetFixedCols(0);
    Liste->SetDimensions(3, ALignes + 1, false);
    Liste->SetDefaultRowHeight(18);
    Liste->SetBounds(0, 0, 300, AHauteur);
    Modele = Creer<TInterfaceurListeEssai>(true, ALignes, nullptr);
    Liste->SetInterfaceurListe(Ref<IInterfaceurListe>(Modele));
    Forme->Show();
    TraiterEvenements();
    Liste->SetFocus();
    TraiterEvenements();
    Liste->DisposerPeinture();
    Panneau.Journal.clear();
  }
  ~GrilleClavier() { Liste->Terminer(); }
  // Presses the key (with Shift and Ctrl as asked) and answers the current row.
  int32_t Touche(Word AVk, TShiftState AShift = {}) {
    SimulerTouche(AVk, AShift);
    return Liste->Current().Y;
  }
  std::vector<uint32_t> Selection() { return Liste->LignesSelection(); }

  PanneauClavier Panneau;
  std::unique_ptr<TForm> Forme;
  TKerbelListe* Liste = nullptr;
  Ref<TInterfaceurListeEssai> Modele;
  std::vector<TInfoColonneTexteEssai*> Colonnes;
};

TEST(ClavierListe, ArrowsPageKeysHomeAndEndMoveTheCurrentRowAndSelectIt) {
  GrilleClavier g(40);
  TKerbelListe& l = *g.Liste;
  ASSERT_TRUE(l.Focused());
  l.SetCurrent(0, 1);
  EXPECT_EQ(g.Touche(VK_DOWN), 2);
  EXPECT_EQ(g.Selection(), (std::vector<uint32_t>{2}));
  const int32_t page = l.VisibleCounts(l.DrawInfoDisposition()).Y;
  ASSERT_GT(page, 3);
  EXPECT_EQ(g.Touche(VK_NEXT), 2 + page);
  EXPECT_EQ(g.Touche(VK_PRIOR), 2);
  EXPECT_EQ(g.Touche(VK_PRIOR), 1);  // not above the first data row
  EXPECT_EQ(g.Touche(VK_END), 40);
  EXPECT_EQ(g.Selection(), (std::vector<uint32_t>{40}));
  // The last page stays full: the top row is the last one that still shows row 40.
  EXPECT_EQ(l.TopRow(), l.CalcMaxTopLeft().Y);
  EXPECT_EQ(g.Touche(VK_DOWN), 40);  // on the last row Down stays
  EXPECT_EQ(g.Touche(VK_HOME), 1);
  EXPECT_EQ(l.TopRow(), 1);
  EXPECT_EQ(g.Touche(VK_END, {ssCtrl}), 40);
  EXPECT_EQ(l.Current().X, 2);
  EXPECT_EQ(g.Touche(VK_HOME, {ssCtrl}), 1);
  EXPECT_EQ(l.Current().X, 0);
  // Ctrl+Up and Ctrl+Down change nothing.
  EXPECT_EQ(g.Touche(VK_DOWN, {ssCtrl}), 1);
}

TEST(ClavierListe, DownPastTheLastFullyVisibleRowMakesTheNewRowTheTopRow) {
  GrilleClavier g(40);
  TKerbelListe& l = *g.Liste;
  const int32_t derniere = l.DrawInfoDisposition().FTabIndexRow[plTopFixedCenter][vComplete];
  l.SetCurrent(0, derniere);
  EXPECT_EQ(g.Touche(VK_DOWN), derniere + 1);
  EXPECT_EQ(l.TopRow(), derniere + 1);
}

TEST(ClavierListe, UnselectableRowsAreSkippedAndTheFirstDataRowIsReachedWithoutSelection) {
  GrilleClavier g(6);
  TKerbelListe& l = *g.Liste;
  // Rows 1 and 4 (data rows 1 and 4) may not be selected.
  g.Panneau.SurRequete = [](const TListCoord& AC) { return AC.Y != 1 && AC.Y != 4; };
  l.SetCurrent(0, 3);
  EXPECT_EQ(g.Touche(VK_DOWN), 5);
  EXPECT_EQ(g.Selection(), (std::vector<uint32_t>{5}));
  EXPECT_EQ(g.Touche(VK_UP), 3);
  EXPECT_EQ(g.Touche(VK_UP), 2);
  // Above the first selectable row: the current cell goes to the first data row, unselected.
  EXPECT_EQ(g.Touche(VK_UP), 1);
  EXPECT_EQ(g.Selection(), (std::vector<uint32_t>{2}));
}

TEST(ClavierListe, ShiftExtendsTheSelectionOnlyFromASelectedRow) {
  GrilleClavier g(10);
  TKerbelListe& l = *g.Liste;
  l.SetCurrent(0, 2);
  EXPECT_EQ(g.Touche(VK_DOWN, {ssShift}), 3);
  EXPECT_EQ(g.Selection(), (std::vector<uint32_t>{3}));  // nothing was selected: the new row alone
  EXPECT_EQ(l.EtatSouris(), 5);
  EXPECT_EQ(g.Panneau.Entrees("ReinitialiserEtatStatistiques").size(), 1u);
  EXPECT_EQ(g.Touche(VK_DOWN, {ssShift}), 4);
  EXPECT_EQ(g.Touche(VK_DOWN, {ssShift}), 5);
  EXPECT_EQ(g.Selection(), (std::vector<uint32_t>{3, 4, 5}));
  EXPECT_EQ(g.Touche(VK_DOWN), 6);
  EXPECT_EQ(g.Selection(), (std::vector<uint32_t>{6}));
}

TEST(ClavierListe, WithoutSelectionArrowsDoNothingAndDeleteWithNothingSelectedIsNotConsumed) {
  GrilleClavier g(10);
  TKerbelListe& l = *g.Liste;
  TZiZOptions options = l.ZiZOptions();
  l.SetZiZOptions(options.Inclure(SansSelection));
  l.SetCurrent(0, 3);
  EXPECT_EQ(g.Touche(VK_DOWN), 3);
  EXPECT_EQ(g.Touche(VK_END), 3);
  EXPECT_EQ(l.TopRow(), 1);

  GrilleClavier h(10);
  TZiZOptions avecSuppression = h.Liste->ZiZOptions();
  h.Liste->SetZiZOptions(avecSuppression.Inclure(AvecSuppression));
  Word touche = VK_DELETE;
  h.Liste->KeyDown(touche, {});
  EXPECT_EQ(touche, VK_DELETE);
  EXPECT_TRUE(h.Panneau.Entrees("SurSuppression").empty());
  h.Liste->SetLignesSelectionnees({2});
  h.Liste->KeyDown(touche, {});
  EXPECT_EQ(touche, VK_DELETE);  // asked, still not consumed
  EXPECT_EQ(h.Panneau.Entrees("SurSuppression").size(), 1u);
}

TEST(ClavierListe, EscapeGivesUpAPendingCreationOnly) {
  GrilleClavier g(5);
  TKerbelListe& l = *g.Liste;
  g.Touche(VK_ESCAPE);
  EXPECT_TRUE(g.Panneau.Entrees("SelectionChangee").empty());
  TZiZOptions options = l.ZiZOptions();
  l.SetZiZOptions(options.Inclure(AvecCreation));
  l.SetActionSouris(4);
  g.Touche(VK_ESCAPE);
  EXPECT_EQ(g.Panneau.Entrees("SelectionChangee").size(), 1u);
}

TEST(ClavierListe, LeftAndRightCollapseExpandAndWalkGroupedRows) {
  // Article 1 heads 2 and 3; 3 heads 4.
  GrilleClavier g(5);
  TKerbelListe& l = *g.Liste;
  g.Modele->DefinirParent(2, 1);
  g.Modele->DefinirParent(3, 1);
  g.Modele->DefinirParent(4, 3);
  TypeInfoCumul cumul;
  ASSERT_TRUE(g.Modele->GetInfoCumul(1, cumul));
  ASSERT_TRUE(cumul.FEstDeploye);
  l.SetCurrent(0, 1);
  // Left collapses an open row; Right expands it, then goes to its first child.
  EXPECT_EQ(g.Touche(VK_LEFT), 1);
  g.Modele->GetInfoCumul(1, cumul);
  EXPECT_FALSE(cumul.FEstDeploye);
  EXPECT_TRUE(l.RepereClavier());
  EXPECT_EQ(g.Touche(VK_RIGHT), 1);
  g.Modele->GetInfoCumul(1, cumul);
  EXPECT_TRUE(cumul.FEstDeploye);
  EXPECT_EQ(g.Touche(VK_RIGHT), 2);
  // Left on a plain row goes to its parent.
  EXPECT_EQ(g.Touche(VK_DOWN), 3);
  EXPECT_EQ(g.Touche(VK_DOWN), 4);
  EXPECT_EQ(g.Touche(VK_LEFT), 3);
  EXPECT_EQ(g.Touche(VK_LEFT), 3);  // 3 collapses
  EXPECT_EQ(g.Touche(VK_LEFT), 1);  // then goes to 1
  // Any other key clears the cue.
  g.Touche(VK_SHIFT);
  EXPECT_FALSE(l.RepereClavier());
}

// A matcher for the tests: the first candidate whose text starts with what
// was typed; the texts it was given.
struct ParseurEssai {
  ParseurEssai() {
    FAncien =
        InstallerParseurListe([this](StringView ATexte, const std::vector<TypeInfosCell>& ACellules, TypeDrawCell) {
          Textes.push_back(UTF8Encode(ATexte));
          TMatchParse resultat;
          for (const TypeInfosCell& c : ACellules)
            if (c.ToString().starts_with(ATexte)) {
              resultat.Index = c.FCellPos.Y;
              resultat.Methode = apStartsWith;
              break;
            }
          return resultat;
        });
  }
  ~ParseurEssai() { InstallerParseurListe(FAncien); }
  std::vector<std::string> Textes;
  TParseurListe FAncien;
};

TEST(ClavierListe, TypedCharactersSearchTheSortedColumnUntilThePauseEndsThem) {
  ParseurEssai parseur;
  GrilleClavier g(6);
  TKerbelListe& l = *g.Liste;
  const char16_t* textes[] = {u"alpha", u"abricot", u"banane", u"cerise", u"citron", u"datte"};
  for (uint32_t a = 1; a <= 6; ++a) g.Colonnes[1]->DefinirTexte(a, textes[a - 1]);
  g.Panneau.ColonnesTri = {2};  // column B
  SimulerCaracteres(u"a");
  AvancerTemps(1299);
  SimulerCaracteres(u"b");
  EXPECT_EQ(parseur.Textes, (std::vector<std::string>{"a", "ab"}));
  EXPECT_EQ(l.Current().Y, 2);
  EXPECT_EQ(g.Selection(), (std::vector<uint32_t>{2}));
  EXPECT_EQ(l.TexteRechercheClavier(), u"ab");
  // After the pause (1 600 ms for two characters) a new search starts.
  AvancerTemps(1599);
  EXPECT_EQ(l.TexteRechercheClavier(), u"ab");
  AvancerTemps(1);
  EXPECT_TRUE(l.TexteRechercheClavier().empty());
  EXPECT_EQ(l.EtatSaisieRapide(), 0);
  EXPECT_EQ(l.ResultatSaisieRapide().Index, -1);
  SimulerCaracteres(u"c");
  EXPECT_EQ(parseur.Textes.back(), "c");
  EXPECT_EQ(l.Current().Y, 4);
  // Backspace takes the last character off; Escape ends the search.
  SimulerCaracteres(u"i");
  SimulerTouche(VK_BACK);
  EXPECT_EQ(parseur.Textes.back(), "c");
  SimulerTouche(VK_ESCAPE);
  EXPECT_TRUE(l.TexteRechercheClavier().empty());
  // A sort byte of 255 gives the candidates in reverse: the last "c" row first.
  g.Modele->SetEtatTri(0x01FF);
  l.ReinitialiserSaisieRapide();
  SimulerCaracteres(u"c");
  EXPECT_EQ(l.Current().Y, 5);
}

TEST(ClavierListe, ThePauseGrowsWithTheTypedTextUpToFiveCharacters) {
  const unsigned attendus[] = {1300, 1600, 1900, 2200, 2500, 2500};
  for (int32_t n = 1; n <= 6; ++n) EXPECT_EQ(TKerbelListe::IntervalleFinRecherche(n), attendus[n - 1]) << n;
}

TEST(ClavierListe, TheListsOwnMatcherFindsTheRowWhateverTheAccents) {
  // What the console installs at start-up.
  const test::TDeclarationsListesEssai declarations;
  GrilleClavier g(4);
  TKerbelListe& l = *g.Liste;
  const char16_t* textes[] = {u"Automne", u"Été", u"Hiver", u"Printemps"};
  for (uint32_t a = 1; a <= 4; ++a) g.Colonnes[1]->DefinirTexte(a, textes[a - 1]);
  g.Panneau.ColonnesTri = {2};
  SimulerCaracteres(u"ete");
  EXPECT_EQ(l.Current().Y, 2);
  EXPECT_EQ(g.Selection(), (std::vector<uint32_t>{2}));
  EXPECT_EQ(l.ResultatSaisieRapide().Methode, apStartsWith);
}

TEST(ClavierListe, WithoutSortNorParserAndOnCheckMarksCharactersOnlyAccumulate) {
  ParseurEssai parseur;
  GrilleClavier g(4);
  TKerbelListe& l = *g.Liste;
  l.SetCurrent(0, 1);
  SimulerCaracteres(u"ab");
  AvancerTemps(5000);
  EXPECT_EQ(l.TexteRechercheClavier(), u"ab");
  // Punctuation, symbols, the soft hyphen and the space are typed; a tab is not.
  for (char16_t c : {u',', u'€', char16_t{0x00AD}, u' ', u'\t'}) l.KeyPress(c);
  EXPECT_EQ(l.TexteRechercheClavier(), u"ab,€\u00AD ");
  EXPECT_TRUE(parseur.Textes.empty());
  EXPECT_FALSE(l.MinuterieActive(TKerbelListe::kMinuterieRecherche));
  // A sorted column of check marks is never searched either.
  l.ReinitialiserSaisieRapide();
  g.Colonnes[0]->Remplir = [](uint32_t, TypeInfosCell& AInfos) { AInfos.FDrawCell = dwCoche; };
  g.Panneau.ColonnesTri = {1};
  SimulerCaracteres(u"x");
  EXPECT_TRUE(parseur.Textes.empty());
  EXPECT_EQ(l.TexteRechercheClavier(), u"x");
}

TEST(ClavierListe, TheOwnersParserAnswerSelectsItsDataRow) {
  GrilleClavier g(8);
  TKerbelListe& l = *g.Liste;
  g.Panneau.Parseur = [](StringView ATexte) { return ATexte == u"z" ? 6 : -1; };
  SimulerCaracteres(u"z");
  EXPECT_EQ(g.Panneau.Textes, (std::vector<std::string>{"z"}));
  EXPECT_EQ(l.Current().Y, 6 + l.FixedRows() - 1);
  EXPECT_EQ(l.ResultatSaisieRapide().Methode, apValeur);
  EXPECT_EQ(l.ResultatSaisieRapide().Ponderation, 4);
  EXPECT_EQ(l.EtatSaisieRapide(), 2);
  // Forced to the automatic parser, the owner's is not asked.
  OptionsLibrairies().ForcerParseurListeAutomatique = true;
  l.ReinitialiserSaisieRapide();
  EXPECT_EQ(l.ResultatSaisieRapide().Index, -1);
  SimulerCaracteres(u"z");
  OptionsLibrairies().ForcerParseurListeAutomatique = false;
  EXPECT_EQ(g.Panneau.Textes.size(), 1u);
  // Enter ends the search; in an editable grid it is swallowed.
  TZiZOptions options = l.ZiZOptions();
  l.SetZiZOptions(options.Inclure(AvecModification));
  char16_t entree = u'\r';
  l.KeyPress(entree);
  EXPECT_EQ(entree, 0);
  EXPECT_TRUE(l.TexteRechercheClavier().empty());
}

}  // namespace
}  // namespace orv
