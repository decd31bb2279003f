// The developer's HTML tools of the grid's cells: the source button of an
// HTML cell, clicked as a user would while the libraries' debug option is on
// (the debugging tools' source window shows the cell's HTML, and the text
// validated there is drawn in the cell), and the diagnostic hint bubble.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/InterfaceurListeEssai.h"
#include "lists/essais/PanneauListeEssai.h"
#include "lists/grid/ControlesCellules.h"
#include "lists/grid/KerbelListe.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/CurseursNommes.h"
#include "ui/controls/KBHint.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/InLineHtml.h"
#include "ui/html/OutilsDebogageHtml.h"

namespace orv {
namespace {

struct AffichageSource {
  String Texte;
  TRect Rect;
  TAppliquerSourceHtml Appliquer;
};

class FenetreSourceEssai : public TObjetInterfacable, public IFenetreSourceHtml {
  ORV_CLASSE(FenetreSourceEssai, TObjetInterfacable, IFenetreSourceHtml)
public:
  FenetreSourceEssai(bool AAuto, std::vector<AffichageSource>& AAffichages)
      : TObjetInterfacable(AAuto), FAffichages(AAffichages) {}
  void Afficher(StringView ATexte, const TRect& ARect, TAppliquerSourceHtml AAppliquer) override {
    FAffichages.push_back({String(ATexte), ARect, std::move(AAppliquer)});
  }

private:
  std::vector<AffichageSource>& FAffichages;
};

// Makes source windows for cells only, and notes for which grid.
class FabriqueSourceEssai : public TObjetInterfacable, public IFabriqueFenetreSourceHtml {
  ORV_CLASSE(FabriqueSourceEssai, TObjetInterfacable, IFabriqueFenetreSourceHtml)
public:
  using TObjetInterfacable::TObjetInterfacable;
  Ref<IFenetreSourceHtml> CreerFenetreSource(TKBCustomHTMLViewer&) override { return {}; }
  Ref<IFenetreSourceHtml> CreerFenetreSourceCellule(TWinControl& AHote) override {
    Hotes.push_back(&AHote);
    return Ref<IFenetreSourceHtml>(Creer<FenetreSourceEssai>(true, Affichages).get());
  }
  std::vector<TWinControl*> Hotes;
  std::vector<AffichageSource> Affichages;
};

// A factory of the viewers' windows only.
class SansCellules : public TObjetInterfacable, public IFabriqueFenetreSourceHtml {
  ORV_CLASSE(SansCellules, TObjetInterfacable, IFabriqueFenetreSourceHtml)
public:
  using TObjetInterfacable::TObjetInterfacable;
  Ref<IFenetreSourceHtml> CreerFenetreSource(TKBCustomHTMLViewer&) override { return {}; }
};

// A shown grid whose second column draws its cells with one HTML document,
// the debug option on; the option, the factory and the remembered place are
// put back after.
class SourceHtmlListe : public testing::Test {
protected:
  void SetUp() override {
    FDebugAvant = OptionsLibrairies().debug;
    OptionsLibrairies().debug = true;
    RectangleFichesDebogage() = TRect{30, 40, 630, 440};
    FDocument = std::make_unique<THtmlDocument>();
    FDocument->SetHTMLString(u"<b>Note</b> 12");
    FForme = std::make_unique<TForm>(nullptr);
    FPanneau.SansAutoHauteursTitre = true;
    FForme->SetBounds(10, 10, 420, 200);
    FListe = CreerListe<TKerbelListe>(FForme.get(), &FPanneau);
    FListe->SetParent(FForme.get());
    FListe->SetDimensions(1, 2, false);
    FListe->SetBounds(0, 0, 400, 180);
    FListe->AjouterColonne(CreerColonne<TInfoColonneTexteEssai>(u"Nom", 80));
    auto html = CreerColonne<TInfoColonneTexteEssai>(u"Html", 160);
    html->Remplir = [this](uint32_t, TypeInfosCell& AInfos) {
      AInfos.FDrawCell = dwHtml;
      AInfos.FHtmlDoc = FDocument.get();
    };
    FListe->AjouterColonne(std::move(html));
    FModele = Creer<TInterfaceurListeEssai>(true, 1, &FPanneau.Journal);
    FListe->SetInterfaceurListe(Ref<IInterfaceurListe>(FModele));
    FForme->Show();
    TraiterEvenements();
  }
  void TearDown() override {
    FListe->Terminer();
    FForme.reset();
    OptionsLibrairies().debug = FDebugAvant;
    TOutilsDebogageHtml::DefinirFabriqueFenetreSourceHtml({});
    RectangleFichesDebogage() = TRect{};
  }
  THtmlDebugButton* Bouton() const {
    for (const auto& controle : FListe->ControlesDessines(0))
      if (auto* bouton = dynamic_cast<THtmlDebugButton*>(controle.get())) return bouton;
    return nullptr;
  }
  void CliquerBouton() {
    THtmlDebugButton* bouton = Bouton();
    ASSERT_NE(bouton, nullptr);
    const TRect r = bouton->GetBoundsRect();
    SimulerClic(*FListe, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    TraiterEvenements();
  }
  Ref<FabriqueSourceEssai> Installer() {
    Ref<FabriqueSourceEssai> fabrique = Creer<FabriqueSourceEssai>(true);
    TOutilsDebogageHtml::DefinirFabriqueFenetreSourceHtml(Ref<IFabriqueFenetreSourceHtml>(fabrique.get()));
    return fabrique;
  }

  bool FDebugAvant = false;
  std::unique_ptr<THtmlDocument> FDocument;
  TPanneauListeEssai FPanneau;
  std::unique_ptr<TForm> FForme;
  TKerbelListe* FListe = nullptr;
  Ref<TInterfaceurListeEssai> FModele;
};

TEST_F(SourceHtmlListe, TheButtonOpensTheSourceWindowWhoseValidatedTextTheCellDraws) {
  const Ref<FabriqueSourceEssai> fabrique = Installer();
  CliquerBouton();
  ASSERT_EQ(fabrique->Affichages.size(), 1u);
  EXPECT_EQ(fabrique->Hotes, std::vector<TWinControl*>{FListe});
  EXPECT_EQ(fabrique->Affichages[0].Texte, u"<b>Note</b> 12");
  EXPECT_EQ(fabrique->Affichages[0].Rect, (TRect{30, 40, 630, 440}));
  ASSERT_TRUE(fabrique->Affichages[0].Appliquer);

  int marque = 0;
  FDocument->SetReservedDoNotUse(&marque);
  const size_t peinturesAvant = FPanneau.Journal.size();
  fabrique->Affichages[0].Appliquer(u"<i>Nouveau</i>");
  EXPECT_EQ(FDocument->HTMLString(), u"<i>Nouveau</i>");
  EXPECT_EQ(FDocument->ReservedDoNotUse(), nullptr);
  // Drawn again: the cell asks its column once more, and shows the new text.
  TraiterEvenements();
  EXPECT_GT(FPanneau.Journal.size(), peinturesAvant);
  EXPECT_EQ(FDocument->ToPlainText(false, true), u"Nouveau");
  EXPECT_NE(Bouton(), nullptr);
}

TEST_F(SourceHtmlListe, NothingWithoutASourceWindowNorForADocumentFreedMeanwhile) {
  // No factory, then a factory without windows for cells.
  CliquerBouton();
  const Ref<SansCellules> sansCellules = Creer<SansCellules>(true);
  TOutilsDebogageHtml::DefinirFabriqueFenetreSourceHtml(Ref<IFabriqueFenetreSourceHtml>(sansCellules.get()));
  CliquerBouton();
  EXPECT_EQ(FDocument->HTMLString(), u"<b>Note</b> 12");

  const Ref<FabriqueSourceEssai> fabrique = Installer();
  CliquerBouton();
  ASSERT_EQ(fabrique->Affichages.size(), 1u);
  // The document goes while its window is open: the text validated then
  // goes nowhere.
  FDocument.reset();
  fabrique->Affichages[0].Appliquer(u"<i>Trop tard</i>");
  TraiterEvenements();
  EXPECT_EQ(fabrique->Affichages.size(), 1u);
}

// The pointer over an input of an HTML cell tints it once, with the clicking
// hand; off the input, the tint goes and the normal cursor comes back.
TEST_F(SourceHtmlListe, AnInputOfAnHtmlCellIsTintedUnderThePointer) {
  OptionsLibrairies().debug = false;
  FDocument->SetHTMLString(u"<input type=\"checkbox\"> Note");
  FListe->Repaint();
  TraiterEvenements();
  const TRect cellule = FListe->CellRect(1, 1, false);
  const int32_t y = (cellule.Top + cellule.Bottom) / 2;
  int32_t xEntree = -1;
  for (int32_t x = cellule.Left; x < cellule.Right && xEntree < 0; ++x) {
    THtmlInLine* entree = nullptr;
    if (FDocument->HitTestInline(x, y, TypeHtmlsInLine{hiInput}, entree)) xEntree = x + 2;
  }
  ASSERT_GT(xEntree, 0);
  SimulerSouris(*FListe, ActionSouris::Deplacement, mbLeft, TPoint{xEntree, y});
  TraiterEvenements();
  EXPECT_TRUE(FListe->RetourVisuelDessine());
  EXPECT_EQ(FListe->Cursor(), crCurseurClic);
  EXPECT_EQ(FListe->DrapeauxSurvol(), 0);
  SimulerSouris(*FListe, ActionSouris::Deplacement, mbLeft, TPoint{cellule.Left + 2, y});
  TraiterEvenements();
  EXPECT_NE(FListe->Cursor(), crCurseurClic);
}

// A panel whose table view is open, with a hint for every cell.
class PanneauVueTable : public TPanneauListeEssai {
public:
  bool VueTableOuverte() override { return true; }
  void HintCellule(THintInfo& AInfo, const TListCoord&) override { AInfo.HintStr = u"Absent <le matin>"; }
};

// The hint asked over a cell while the panel's table view is open, shown
// in the console's hint window: the cell's hint, then the table telling how
// its column filled it.
TEST(BulleDiagnosticListe, TheHintOfACellCarriesItsDiagnosticTable) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  const GardeEssai moniteurs = DefinirMoniteursEssai({{TRect{0, 0, 1024, 768}, TRect{0, 0, 1024, 740}, 96, true}});
  PanneauVueTable panneau;
  panneau.SansAutoHauteursTitre = true;
  TForm forme(nullptr);
  forme.SetBounds(100, 100, 360, 200);
  TKerbelListe* liste = CreerListe<TKerbelListe>(&forme, &panneau);
  liste->SetParent(&forme);
  liste->SetDimensions(1, 4, false);
  liste->SetBounds(0, 0, 340, 180);
  auto colonne = CreerColonne<TInfoColonneTexteEssai>(u"Eleve", 120);
  colonne->TitreLong = u"Élève";
  colonne->TitreCourt = u"Él.";
  liste->AjouterColonne(std::move(colonne));
  const Ref<TInterfaceurListeEssai> modele = Creer<TInterfaceurListeEssai>(true, 3, &panneau.Journal);
  liste->SetInterfaceurListe(Ref<IInterfaceurListe>(modele));
  liste->SetShowHint(true);
  forme.Show();
  ActiverFenetre(forme);
  TraiterEvenements();

  const TRect cellule = liste->CellRect(0, 2, false);
  const std::optional<InfoBulleEssai> bulle =
      SimulerInfoBulle(*liste, TPoint{(cellule.Left + cellule.Right) / 2, (cellule.Top + cellule.Bottom) / 2});
  ASSERT_TRUE(bulle.has_value());
  for (const char16_t* morceau :
       {u"Absent &lt;le matin&gt;", u"<td>Nom</td><td>Eleve</td>", u"<td>Titrel Court</td><td>Él.</td>",
        u"<td>Coord</td><td>Col 0, Row 2</td>", u"<td>Rang</td><td>2</td>", u"<td>ToString</td><td>Eleve 2</td>"})
    EXPECT_NE(bulle->Texte.find(morceau), String::npos) << UTF8Encode(morceau) << "\n" << UTF8Encode(bulle->Texte);

  const GardeEssai curseur = DefinirPositionCurseurEssai(TPoint{200, 200});
  TKBHintCommun hint(nullptr);
  const TRect r = hint.CalcHintRect(0, bulle->Texte, nullptr);
  hint.ActivateHintData(r, bulle->Texte, nullptr);
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(hint), "bulle-diagnostic"));
  liste->Terminer();
}

}  // namespace
}  // namespace orv
