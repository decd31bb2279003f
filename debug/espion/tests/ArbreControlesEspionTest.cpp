/*
 * Checks the tree model of the spy without its window, on a small form that is really shown. Each
 * fixture test fills FArbre from a control with Remplir, then reads nodes by number, so a change
 * to the form has to come before the fill it should appear in. The tests at the end cover the
 * parameters, the counters line and the class and visibility predicates, some of them on the same
 * form.
 */
#include "debug/espion/ArbreControlesEspion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debug/espion/CompteursEspion.h"
#include "debug/espion/ParametresF11.h"
#include "debug/espion/PredicatsControles.h"
#include "platform/rtl/ExpressionReguliere.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/skin/InfosDebug.h"

namespace orv {
namespace {

// A shown form: a panel "Haut" holding two buttons (one unnamed), a panel "Cache" hidden with a
// button inside, and a button "Deborde" that goes beyond the form's right side.
class FicheEspionnee : public testing::Test {
protected:
  void SetUp() override {
    FForme.SetName(u"FicheEssai");
    FForme.SetBounds(0, 0, 300, 200);
    FHaut.SetName(u"Haut");
    FHaut.SetParent(&FForme);
    FHaut.SetBounds(0, 0, 300, 80);
    FOk.SetName(u"Ok");
    FOk.SetParent(&FHaut);
    FOk.SetBounds(10, 10, 80, 25);
    // Left without a name on purpose: the tree must show a placeholder in its caption.
    FSansNom.SetParent(&FHaut);
    FSansNom.SetBounds(100, 10, 80, 25);
    FCache.SetName(u"Cache");
    FCache.SetParent(&FForme);
    FCache.SetBounds(0, 90, 100, 50);
    FCache.SetVisible(false);
    FDansCache.SetName(u"DansCache");
    FDansCache.SetParent(&FCache);
    FDeborde.SetName(u"Deborde");
    FDeborde.SetParent(&FForme);
    // Ends at 250 + 100 = 350, beyond the form's width of 300.
    FDeborde.SetBounds(250, 150, 100, 25);
    FForme.Show();
    TraiterEvenements();
  }

  std::vector<String> Legendes() const {
    std::vector<String> l;
    // Nodes are numbered from 1 to NombreNoeuds, both included.
    for (int n = 1; n <= FArbre.NombreNoeuds(); ++n) l.push_back(FArbre.Noeud(n).Caption);
    return l;
  }

  // The form comes first because the other controls take it as owner; being declared after it,
  // they are destroyed before it.
  TForm FForme{nullptr};
  TPanel FHaut{&FForme};
  TButton FOk{&FForme};
  TButton FSansNom{&FForme};
  TPanel FCache{&FForme};
  TButton FDansCache{&FForme};
  TButton FDeborde{&FForme};
  TArbreControlesEspion FArbre;
};

TEST_F(FicheEspionnee, TheTreeTellsEachControlsStateAndItsBranchsStatistics) {
  FArbre.Remplir(FOk, &FSansNom, nullptr, false);
  // In the brackets stand the number of controls listed below, at any depth, then the level out of
  // the deepest one. The form has 4 (Haut, its two buttons and Deborde) at level 1 of 3; Cache and
  // its button are not counted, as the invisibles are off.
  EXPECT_EQ(Legendes(), (std::vector<String>{u"FicheEssai: TForm [ 4 - 1/3 ]", u"Haut: TPanel [ 2 - 2/3 ]",
                                             u"Ok: TButton", u"[PAS DE NOM]: TButton", u"MASQUE - Deborde: TButton"}));
  // Numbers follow the order of the captions, a parent before its children: the form is 1, Haut 2,
  // Ok 3.
  EXPECT_EQ(FArbre.NoeudCurseur(), 3);
  EXPECT_EQ(FArbre.NoeudFocused(), 4);
  EXPECT_EQ(FArbre.Noeud(2).Numeros, (std::vector<int>{2, 2, 3}));
  EXPECT_TRUE(FArbre.Noeud(3).Numeros.empty());
  EXPECT_EQ(FArbre.Noeud(1).LeftImageIndex, std::vector<int>{PictoFiche});
  EXPECT_EQ(FArbre.Noeud(1).FontColor, GetCouleurVerte());
  EXPECT_EQ(FArbre.Noeud(5).LeftImageIndex, std::vector<int>{PictoMasque});
  EXPECT_EQ(FArbre.Noeud(5).FontColor, GetCouleurRouge());
  EXPECT_EQ(FArbre.NoeudsAnomalies(), std::vector<int>{5});
  // Nodes 3 and 4 are both at level 3; the first one wins.
  EXPECT_EQ(FArbre.NoeudLePlusProfond(), 3);

  // With the invisibles, the hidden panel and its branch come in red.
  FArbre.Remplir(FOk, nullptr, &FDansCache, true);
  // Two more nodes than before, Cache and DansCache, bring 5 to 7. They take numbers 5 and 6,
  // ahead of Deborde, which moves to 7.
  const std::vector<String> legendes = Legendes();
  ASSERT_EQ(legendes.size(), 7u);
  EXPECT_EQ(legendes[4], u"INVISIBLE - Cache: TPanel [ 1 - 2/3 ]");
  EXPECT_EQ(legendes[5], u"INVISIBLE - DansCache: TButton");
  EXPECT_EQ(FArbre.Noeud(5).FontColor, GetCouleurRouge());
  EXPECT_EQ(FArbre.NoeudMemorise(), 6);
  // The indent is counted from the exported node, not from the form: Haut starts at the margin,
  // its children four spaces in.
  EXPECT_EQ(FArbre.ExporterBranche(2),
            (std::vector<String>{u"Haut: TPanel [ 2 - 2/3 ]", u"    Ok: TButton", u"    [PAS DE NOM]: TButton"}));
}

TEST_F(FicheEspionnee, TheHintTableAndTheAdviceOfASingleClientChild) {
  // Moves the second button out so that Haut holds Ok alone, which the advice requires along with
  // the alignment.
  FSansNom.SetParent(&FForme);
  FOk.SetAlign(alClient);
  FArbre.Remplir(FOk, nullptr, nullptr, false);
  const int haut = FArbre.NoeudDeDonnee(&FHaut);
  EXPECT_EQ(FArbre.Noeud(haut).LeftImageIndex, std::vector<int>{PictoSeulFilsClient});
  const String hint = FArbre.Hint(haut, u"<i/>");
  // Both sides are cut at 200 characters: this fixes the start of the table, and the advice is
  // looked for separately below.
  EXPECT_EQ(hint.substr(0, 200),
            String(u"<table style=\"margins: 3px;\" border=\"1\"><tr><td>Nombre de fils directs</td><td "
                   u"style=\"text-align: center;\"><b>1</td></tr><tr><td>Nombre de contrôles total sous ce "
                   u"père</td><td style=\"text-align: center;\"><b>1</td></tr>")
                .substr(0, 200));
  EXPECT_NE(hint.find(u"<div style=\"font-weight: bold;\"><i/>Haut ne contient que Ok aligné alClient</div>"),
            String::npos);
  // A button without children has neither counts nor advice to give.
  EXPECT_EQ(FArbre.Hint(FArbre.NoeudDeDonnee(&FOk), u""), u"");
}

TEST_F(FicheEspionnee, OnlyWindowedControlsTakeADropAndTheMainFormStaysPut) {
  FArbre.Remplir(FOk, nullptr, nullptr, false);
  // The numbers are read once, before any move; the one drop that succeeds comes last, so they
  // hold until then.
  const int forme = FArbre.NoeudDeDonnee(&FForme);
  const int haut = FArbre.NoeudDeDonnee(&FHaut);
  const int ok = FArbre.NoeudDeDonnee(&FOk);
  const int deborde = FArbre.NoeudDeDonnee(&FDeborde);
  EXPECT_FALSE(FArbre.PeutGlisser(forme, &FForme));
  EXPECT_TRUE(FArbre.PeutGlisser(ok, &FForme));
  EXPECT_TRUE(FArbre.AccepteDepot(haut));
  // A button is windowed here: what refuses a drop is a node without a windowed control.
  EXPECT_FALSE(FArbre.AccepteDepot(0));
  EXPECT_FALSE(FArbre.Deposer(haut, ok)) << "a button holds no control";
  EXPECT_FALSE(FArbre.Deposer(haut, haut));
  EXPECT_TRUE(FArbre.Deposer(deborde, haut));
  EXPECT_EQ(FDeborde.Parent(), &FHaut);
}

TEST(ParametresF11, ResetShowsEverythingAndTheUsualCategories) {
  TypeParametresF11 p;
  // dtControls is also the field's initial value, so another one is set first; otherwise the check
  // would pass even if Reset left the field alone.
  p.DrawingType = dtNone;
  p.Reset();
  EXPECT_TRUE(p.ShowEfficiency && p.ShowPictures && p.ShowInvisibles);
  EXPECT_EQ(p.DrawingType, dtControls);
  // True at 0, 1 and 4, the places of the three categories that Reset ticks.
  EXPECT_EQ(p.CheckBoxDebugState, (std::array<bool, 6>{true, true, false, false, true, false}));
}

TEST(CompteursEspion, TheLineKeepsItsFormatWithTheProcesssFigures) {
  // The sum is 3745728 bytes, about 3.57 times 1048576, and shows as 4: the figure is not cut down
  // to 3.
  EXPECT_EQ(FormaterCompteursEspion(3 * 1048576 + 600000, 12, 1024, 40, 55),
            u" RAM: 4Mo - Handles: 12/1024 - Handles GDI: 40/55 ");
  const String ligne = LigneCompteursEspion();
  // The real figures change from run to run, so the shape alone is checked. Memory and handles may
  // not be zero, the GDI counts may.
  const TExpressionReguliere forme(
      u"^ RAM: [1-9][0-9]*Mo - Handles: [1-9][0-9]*/[1-9][0-9]* - Handles GDI: [0-9]+/[0-9]+ $");
  EXPECT_EQ(forme.Correspondances(ligne).size(), 1u) << UTF8Encode(ligne);
}

TEST_F(FicheEspionnee, TheClassChainStopsBeforeTheClassNamed) {
  EXPECT_EQ(DescriptionClasseControle(FOk, u"TControl"), u"TButton > TCustomButton > TButtonControl > TWinControl");
  // The button's own class is the one named, so it is kept instead of giving an empty text.
  EXPECT_EQ(DescriptionClasseControle(FOk, u"TButton"), u"TButton");
  EXPECT_TRUE(EstAfficheALEcran(FOk));
  EXPECT_FALSE(EstAfficheALEcran(FDansCache));
  EXPECT_TRUE(EstMasqueParParent(FDeborde));
  EXPECT_FALSE(EstMasqueParParent(FOk));
}

}  // namespace
}  // namespace orv
