// Measuring cells without painting them: row heights for a text or an HTML
// fragment, a column's width limits and its automatic width, found by
// drawing its cells into a recording canvas.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/InterfaceurCumulsEssai.h"
#include "lists/essais/InterfaceurListeEssai.h"
#include "lists/essais/PanneauListeEssai.h"
#include "lists/grid/KerbelListe.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"

namespace orv {
namespace {

// A panel whose OnCalcColWidth refuses or imposes a width when a test says so.
class PanneauMesures : public TPanneauListeEssai {
public:
  // Each call is noted before the answer is chosen. ALargeur keeps the value it came in with
  // unless Imposee holds one, and a false return tells the grid to give up the measure.
  bool SurCalculLargeurColonne(int32_t ACol, int32_t& ALargeur) override {
    Journal.push_back("SurCalculLargeurColonne " + std::to_string(ACol));
    if (Imposee) ALargeur = *Imposee;
    return !Refus;
  }
  bool Refus = false;
  // A width without margins: the grid adds a margin on both sides, so 150 comes back as 150 + 2 *
  // m.
  std::optional<int32_t> Imposee;
};

// A shown grid of two text columns and six rows, the title and five articles. The form is shown
// and its events handled before any measure, and the journal is emptied last, so tests count only
// the calls they cause.
struct GrilleMesures {
  GrilleMesures() : Forme(std::make_unique<TForm>(nullptr)) {
    Forme->SetBounds(10, 10, 640, 300);
    Liste = CreerListe<TKerbelListe>(Forme.get(), &Panneau);
    Liste->SetParent(Forme.get());
    for (const char16_t* nom : {u"A", u"B"}) {
      auto colonne = CreerColonne<TInfoColonneTexteEssai>(nom, 80);
      // The raw pointer is taken before the move, which leaves `colonne` empty. It lets a test
      // change the column once the grid has it.
      Colonnes.push_back(colonne.get());
      Liste->AjouterColonne(std::move(colonne));
    }
    Liste->SetDimensions(2, 6, false);
    Liste->SetBounds(0, 0, 600, 260);
    Modele = Creer<TInterfaceurListeEssai>(true, 5, nullptr);
    Liste->SetInterfaceurListe(Ref<IInterfaceurListe>(Modele));
    Forme->Show();
    TraiterEvenements();
    Liste->MesurerZero();
    Panneau.Journal.clear();
  }
  // Runs before any member is destroyed, so the panel, the form and the model all still exist
  // while the grid shuts down.
  ~GrilleMesures() { Liste->Terminer(); }
  // Width of the bare text, without margins. The cell font is applied first because the canvas may
  // still carry the font of an earlier drawing.
  int32_t LargeurTexte(StringView ATexte) {
    Liste->AppliquerPoliceCellule();
    return Liste->GetCanvasDessin().TextWidth(ATexte);
  }

  // Declared before Forme and so destroyed after it: the list was given this panel's address.
  PanneauMesures Panneau;
  std::unique_ptr<TForm> Forme;
  TKerbelListe* Liste = nullptr;
  Ref<TInterfaceurListeEssai> Modele;
  std::vector<TInfoColonneTexteEssai*> Colonnes;
};

TEST(MesuresListe, ATextLineAddsOneMarginAndMoreLinesTwo) {
  GrilleMesures g;
  TKerbelListe& l = *g.Liste;
  const int32_t m = l.MargeCellule();
  const int32_t ligne = l.TailleZero().cy;
  // With a line height of zero the comparisons below would prove little.
  ASSERT_GT(ligne, 0);
  EXPECT_EQ(l.HauteurPourTexte(ligne), ligne + m);
  EXPECT_EQ(l.HauteurPourTexte(2 * ligne), 2 * ligne + 2 * m);
  // A short text takes the default row height; a wrapped one grows with its lines.
  EXPECT_EQ(l.HauteurCelluleTexte(300, u"Court", {}), std::max(l.DefaultRowHeight(), ligne + m));
  const String long_ = u"Un texte assez long pour tenir sur plusieurs lignes dans une colonne étroite";
  // Only a lower bound, since the exact number of lines depends on the font's widths.
  EXPECT_GE(l.HauteurCelluleTexte(120, long_, {}), 3 * ligne + 2 * m);
  // The limit is inclusive: one line and two margins are just enough, and one pixel less is
  // refused.
  EXPECT_TRUE(l.HauteurSuffisante(Rect(0, 0, 10, ligne + 2 * m), m, ligne));
  EXPECT_FALSE(l.HauteurSuffisante(Rect(0, 0, 10, ligne + 2 * m - 1), m, ligne));
}

TEST(MesuresListe, AnHtmlFragmentThatDoesNotFitAnswersFalseWithItsHeight) {
  GrilleMesures g;
  TKerbelListe& l = *g.Liste;
  const int32_t m = l.MargeCellule();
  int32_t hauteur = 0;
  EXPECT_TRUE(l.MesurerHauteurHtml(300, u"<p>Deux</p><p>paragraphes</p>", hauteur));
  EXPECT_GE(hauteur, 2 * l.TailleZero().cy + 2 * m);
  const int32_t deux = hauteur;
  // A word wider than the column cannot be laid out whole.
  hauteur = 0;
  // Two margins and 12 pixels leave far too little for the word. The answer is false, yet the
  // height is still written; it was reset to 0 so that the value checked next can only come from
  // this call.
  EXPECT_FALSE(l.MesurerHauteurHtml(2 * m + 12, u"<p>Anticonstitutionnellement</p>", hauteur));
  EXPECT_GE(hauteur, l.DefaultRowHeight());
  int32_t une = 0;
  EXPECT_TRUE(l.MesurerHauteurHtml(300, u"<p>Un</p>", une));
  EXPECT_EQ(l.HauteurCelluleHtml(300, u"<p>Un</p>"), une);
  EXPECT_LT(une, deux);
}

TEST(MesuresListe, ASampleCellBoundsTheWidthBetweenItsWidthAndTwiceItPlusMargins) {
  GrilleMesures g;
  TKerbelListe& l = *g.Liste;
  const int32_t m = l.MargeCellule();
  TInfoColonneTexteEssai& a = *g.Colonnes[0];
  a.ChaineTypeCol = TypeInfosCell().CreateStd(u"00/00/0000");
  const int32_t echantillon = g.LargeurTexte(u"00/00/0000");
  // Keeps the two bounds in order: echantillon + 2 * m stays below 2 * echantillon only if the
  // sample is wider than two margins. With a sample of 60 and a margin of 2 they are 64 and 120.
  ASSERT_GT(echantillon, 2 * m);
  EXPECT_EQ(l.BornerLargeurColonne(&a, 1), echantillon + 2 * m);
  EXPECT_EQ(l.BornerLargeurColonne(&a, 10000), 2 * echantillon);
  const int32_t auto_ = l.AjusterLargeurColonne(0, false);
  EXPECT_GE(auto_, echantillon + 2 * m);
  EXPECT_LE(auto_, 2 * echantillon + 2 * m);
  // Without a descriptor: between 3 and 100 characters.
  const int32_t cw = l.TailleZero().cx;
  // For a zero 8 pixels wide, the limits would be 24 and 800.
  EXPECT_EQ(l.BornerLargeurColonne(nullptr, 1), 3 * cw);
  EXPECT_EQ(l.BornerLargeurColonne(nullptr, 100000), 100 * cw);
}

TEST(MesuresListe, TheTitlesPictureAndButtonsAlwaysFindRoom) {
  GrilleMesures g;
  TKerbelListe& l = *g.Liste;
  TInfoColonneTexteEssai& a = *g.Colonnes[0];
  auto image = std::make_shared<TBitmap>();
  image->SetSize(40, 16);
  a.FImage = image;
  a.DeclarerBtnTitrePopup(nullptr, u"", nullptr);
  ASSERT_NE(a.FBtnTitlePopupMenu, nullptr);
  const int32_t s = l.EspaceTitre();
  // The title's spacing, then the button and the picture, each with its own spacing. With s = 4
  // and a button of 16, that is 4 + 20 + 44 = 68.
  const int32_t requis = s + (a.FBtnTitlePopupMenu->GetWidth() + s) + (s + 40);
  EXPECT_GE(l.BornerLargeurColonne(&a, 1), requis);
  // The upper limit must not cut into this room either, however large the width asked for.
  EXPECT_GE(l.BornerLargeurColonne(&a, 100000), requis);
}

TEST(MesuresListe, TheAutomaticWidthMeasuresEveryCellOfTheColumn) {
  GrilleMesures g;
  TKerbelListe& l = *g.Liste;
  const int32_t m = l.MargeCellule();
  TInfoColonneTexteEssai& b = *g.Colonnes[1];
  // Limits wide enough for the 35-character text below, so the measure decides and not the bounds.
  b.NombreMinChar = 2;
  b.NombreMaxChar = 60;
  b.DefinirTexte(3, u"Le texte le plus long de la colonne");
  const int32_t attendue = g.LargeurTexte(u"Le texte le plus long de la colonne") + 2 * m;
  const int32_t largeur = l.AjusterLargeurColonne(1, false);
  EXPECT_GE(largeur, attendue);
  EXPECT_LE(largeur, attendue + 4 * m);
  // The owner's data followed the rows, and was given back.
  EXPECT_EQ(g.Panneau.Entrees("SurSauverPointeurs").size(), 1u);
  // Five articles take four advances, as the first needs none.
  EXPECT_EQ(g.Panneau.Entrees("SurAvancer").size(), 4u);
  EXPECT_EQ(g.Panneau.Entrees("SurRestaurerPointeurs").size(), 1u);
  EXPECT_EQ(l.CanvasExport(), nullptr);
  EXPECT_EQ(l.GetLargeurColonneAffichee(1), l.ValeurZoomee(80));  // not applied
  EXPECT_EQ(l.AjusterLargeurColonne(1, true), largeur);
  EXPECT_EQ(l.GetLargeurColonneAffichee(1), largeur);
  // The columns are 0 and 1, so index 2 is out of range and answers 0 instead of failing.
  EXPECT_EQ(l.AjusterLargeurColonne(2, true), 0);  // no such column
}

TEST(MesuresListe, TheOwnerMayRefuseOrImposeTheWidthWhichIsThenBounded) {
  GrilleMesures g;
  TKerbelListe& l = *g.Liste;
  const int32_t m = l.MargeCellule();
  const int32_t avant = l.GetLargeurColonneAffichee(0);
  g.Panneau.Refus = true;
  // A refusal answers 0 and leaves the displayed width alone, even when asked to apply.
  EXPECT_EQ(l.AjusterLargeurColonne(0, true), 0);
  EXPECT_EQ(l.GetLargeurColonneAffichee(0), avant);
  g.Panneau.Refus = false;
  // Opens the character limits so that the imposed widths pass unchanged.
  g.Colonnes[0]->NombreMinChar = 1;
  g.Colonnes[0]->NombreMaxChar = 100;
  g.Panneau.Imposee = 150;
  EXPECT_EQ(l.AjusterLargeurColonne(0, false), 150 + 2 * m);
  // Applied: equal to the current width, only repainted; else set.
  g.Panneau.Imposee = l.GetLargeurColonneAffichee(0) - 2 * m;
  g.Panneau.Journal.clear();
  EXPECT_EQ(l.AjusterLargeurColonne(0, true), l.GetLargeurColonneAffichee(0));
  EXPECT_TRUE(g.Panneau.Entrees("SurTailleColonneChangee").empty());
  g.Panneau.Imposee = 200;
  EXPECT_EQ(l.AjusterLargeurColonne(0, true), 200 + 2 * m);
  EXPECT_EQ(g.Panneau.Entrees("SurTailleColonneChangee").size(), 1u);
  // On a grid narrower than two rows' heights the lower bound wins.
  l.SetBounds(0, 0, l.DefaultRowHeight() + 5, 200);
  // Imposee is still 200, so only the bounds explain the result. With rows 18 high, the grid is 23
  // wide and the column gets 18.
  EXPECT_EQ(l.AjusterLargeurColonne(0, true), l.DefaultRowHeight());
}

TEST(MesuresListe, GroupedRowsAreMeasuredAsTheyAreDrawn) {
  // Article 1 groups the detail rows 2 and 3.
  const String masque = u"Le texte de B sur la ligne du groupe, que le groupe remplace partout et toujours";
  struct Cas {
    TypeDessinCumul Dessin;
    const char16_t* Groupe;  // the grouped row's text
    int32_t Retrait;         // of the detail rows, in open arrows
  };
  // Both ways of drawing a group: in dcLigne its long text must widen the first column; in
  // dcCellule its text is short and the detail rows are indented by three arrows instead.
  for (const Cas& c : {Cas{dcLigne, u"Un groupe au libellé plus long que ses lignes", 0}, Cas{dcCellule, u"G", 3}}) {
    SCOPED_TRACE(c.Dessin == dcLigne ? "rows" : "cells");
    GrilleMesures g;
    TKerbelListe& l = *g.Liste;
    const int32_t m = l.MargeCellule();
    auto modele = Creer<TInterfaceurCumulsEssai>(2, c.Dessin);
    // Pairs of article and parent: 1 has parent 0 and is the group, 2 and 3 hang under it.
    for (const auto& [article, parent] : {std::pair{1u, 0u}, {2u, 1u}, {3u, 1u}}) modele->Ajouter(article, parent);
    // Captures the case by reference, which holds because the grid and model are used only within
    // this turn of the loop. The indentation goes only to rows at the deepest level.
    modele->Ajuster = [&](TypeInfoCumul& ACumul) {
      if (ACumul.NumeroArticle == 1) ACumul.Texte = c.Groupe;
      if (ACumul.FLevel == ACumul.FLevelMax) ACumul.CustomLastLevelOrRepetitionIndent = c.Retrait;
    };
    l.SetNombreNiveaux(2);
    l.SetInterfaceurListe(Ref<IInterfaceurListe>(modele));
    l.DefinirNombreLignes(modele->NombreLignes(), 0, 0);
    for (TInfoColonneTexteEssai* colonne : g.Colonnes) {
      colonne->NombreMinChar = 1;
      colonne->NombreMaxChar = 200;
    }
    g.Colonnes[0]->DefinirTexte(2, u"a");
    // The longest text sits on the group's row, where it must not count. If it were measured, b
    // would reach its width and the last check would fail.
    g.Colonnes[1]->DefinirTexte(1, masque);
    g.Colonnes[1]->DefinirTexte(3, u"Détail");
    const int32_t a = l.AjusterLargeurColonne(0, false);
    const int32_t b = l.AjusterLargeurColonne(1, false);
    // In the other branch, an arrow of 9 and a margin of 2 would require the text's width + 27 +
    // 6.
    if (c.Dessin == dcLigne) {
      // The grouped row's own text is the first column's.
      EXPECT_GE(a, g.LargeurTexte(c.Groupe) + 2 * m);
    } else {
      // A detail cell starts further right by its indentation.
      EXPECT_GE(b, g.LargeurTexte(u"Détail") + c.Retrait * l.TailleFleche(true) + 3 * m);
    }
    // The column's own cell under a grouped row is never drawn.
    EXPECT_LT(b, g.LargeurTexte(masque));
  }
}

}  // namespace
}  // namespace orv
