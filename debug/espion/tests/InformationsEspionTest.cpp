/*
 * Runs the control inspection functions on real controls and compares what they return with
 * literal strings. The first test changes a panel and a button step by step and looks for one
 * expected line after each change; the other two check the HTML table of lines, then the
 * efficiency cell and table. The form is declared before the controls placed on it, so it is
 * destroyed after them.
 */
#include "debug/espion/InformationsEspion.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/vcl/Button.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// Text and anomaly flag must match on the same line; other lines the control gives are ignored.
bool Contient(const std::vector<TLigneInfoEspion>& ALignes, StringView ATexte, bool AAnomalie) {
  for (const TLigneInfoEspion& l : ALignes)
    if (l.Texte == ATexte && l.Anomalie == AAnomalie) return true;
  return false;
}

TEST(InformationsEspion, EachRuleGivesItsLineOrItsAnomaly) {
  TForm forme(nullptr);
  forme.SetBounds(0, 0, 300, 200);
  TPanel panneau(&forme);
  panneau.SetParent(&forme);
  TButton bouton(&forme);
  bouton.SetParent(&panneau);
  bouton.SetBounds(10, 10, 80, 25);
  forme.Show();
  TraiterEvenements();
  struct Cas {
    const char* Nom;
    std::function<void()> Preparer;
    TControl* Controle;
    String Texte;
    bool Anomalie;
  };
  // The cases run in this order on the same controls and their changes add up: the shown hint
  // needs the text set one case earlier, and the last case sets the anchors back to left and top.
  // Moving or removing a case can change what later ones find.
  const std::vector<Cas> cas = {
      {"aligné client", [&] { panneau.SetAlign(alClient); }, &panneau, u"      Anchors : Align", false},
      {"ancres ordinaires", [] {}, &bouton, u"      Anchors : akLeft,akTop", false},
      {"ancres à droite",
       [&] {
         bouton.SetAnchors({akLeft, akTop, akRight});
       },
       &bouton, u"Anchors incompatible DPI ! [akLeft,akTop,akRight]", true},
      {"bulle sans ShowHint", [&] { bouton.SetHint(u"Aide"); }, &bouton, u"Hint sans ShowHint :Aide", true},
      {"bulle montrée", [&] { bouton.SetShowHint(true); }, &bouton, u"         Hint : Aide", false},
      {"couleurs égales",
       [&] {
         bouton.SetColor(clRed);
         bouton.Font().SetColor(clRed);
       },
       &bouton, u"Couleur Font = Arrière-plan !!!", true},
      {"AutoSize fenêtré", [&] { panneau.SetAutoSize(true); }, &panneau, u"Autosize non recommandé sur un TWinControl",
       true},
      {"contraintes", [&] { bouton.Constraints().SetMaxWidth(90); }, &bouton, u"  Constraints : W(0 > 90) , H(0 > 0 )",
       false},
      {"seul fils client",
       [&] {
         bouton.SetAlign(alClient);
         bouton.SetAnchors({akLeft, akTop});
       },
       &panneau, u"Contrôle seul AlClient", true},
  };
  for (const Cas& c : cas) {
    c.Preparer();
    const std::vector<TLigneInfoEspion> lignes = InformationsControle(*c.Controle);
    EXPECT_TRUE(Contient(lignes, c.Texte, c.Anomalie)) << c.Nom;
  }
  forme.Hide();
}

TEST(InformationsEspion, TheTableHoldsTwoEntriesARowWithTheAnomaliesInRed) {
  // Three entries make two rows: the odd one ends alone, with no empty cell after it, and its
  // style joins the width and the red.
  EXPECT_EQ(TableHtmlInformations({{u"a", false}, {u"b", true}, {u"c", true}}),
            u"<table style=\"width: 100%;\"><tr><td style=\"width: 50%;\">a</td><td style=\"color: red;\">b</td>"
            u"</tr><tr><td style=\"width: 50%; color: red;\">c</td></tr></table>");
}

TEST(InformationsEspion, EfficiencyIsPlainFromHalfOrangeFromAThirdAndRedBelow) {
  const String rouge = u"<span style=\"font-weight: bold; background-color: red; color: white;\">25%</span>";
  // The arguments are the visible and invisible counts: 3 and 7 give 3 of 10, so 30%. With both at
  // zero there is no ratio and a dot is given.
  EXPECT_EQ(CelluleEfficience(0, 0), u".");
  EXPECT_EQ(CelluleEfficience(3, 1), u"75%");
  EXPECT_EQ(CelluleEfficience(1, 3), rouge);
  EXPECT_EQ(CelluleEfficience(3, 7),
            u"<span style=\"font-weight: bold; background-color: orange; color: white;\">30%</span>");
  EXPECT_EQ(CelluleEfficience(1, 1), u"50%");

  TForm forme(nullptr);
  TPanel panneau(&forme);
  panneau.SetParent(&forme);
  forme.Show();
  EXPECT_EQ(TableEfficience(panneau), u"") << "no control below";
  TButton boutons[4]{TButton(&forme), TButton(&forme), TButton(&forme), TButton(&forme)};
  for (TButton& b : boutons) b.SetParent(&panneau);
  boutons[0].SetVisible(false);
  EXPECT_EQ(TableEfficience(panneau),
            u"<table border=\"1\" style=\"text-align: center;\"><tr><th>CLASS</th><th>VISIBLE</th><th>INVISIBLE</th>"
            u"<th>EFFICACITE</th></tr><tr><td style=\"text-align: left;\">TButton</td><td>3</td><td>1</td><td>75%</td>"
            u"</tr><tr><th>1</th><th>3</th><th>1</th><th>75%</th></tr></table>");
  // The first button is already hidden, so 1 of 4 stays visible and the red 25% cell must appear.
  for (int i = 1; i < 3; ++i) boutons[i].SetVisible(false);
  EXPECT_NE(TableEfficience(panneau).find(rouge), String::npos);
}

}  // namespace
}  // namespace orv
