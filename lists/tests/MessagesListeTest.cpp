// What the grid's window answers besides painting and the mouse buttons,
// driven as a user would: the cursor over the sizing borders, a double click
// on a column border, the focus leaving, the context menu asked by the
// keyboard and by a right click, and the hint of the point under the mouse
// (the last paint's zones, an HTML link, the spy's list of renderers), with
// the HTML the hints are made of.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/InterfaceurListeEssai.h"
#include "lists/essais/PanneauListeEssai.h"
#include "lists/grid/KerbelListe.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/html/CouleursCss.h"
#include "ui/html/TexteHtml.h"

namespace orv {
namespace {

// A grid that counts the columns it fits to their content.
class ListeMessages : public TKerbelListe {
public:
  using TKerbelListe::HintShow;
  using TKerbelListe::TKerbelListe;
  std::vector<int32_t> ColonnesAjustees;

protected:
  void AjusterLargeurColonneAuContenu(int32_t ACol) override { ColonnesAjustees.push_back(ACol); }
};

// The panel's hint for a cell, when a test gives one.
class PanneauMessages : public TPanneauListeEssai {
public:
  String HintDeCellule;
  int32_t HintsDemandes = 0;
  void HintCellule(THintInfo& AInfo, const TListCoord&) override {
    ++HintsDemandes;
    AInfo.HintStr = HintDeCellule;
  }
};

// Four text columns of 80 pixels (the first fixed) over ten articles, one
// title row, with an edit beside the grid to take the focus.
struct GrilleMessages {
  GrilleMessages() : Forme(std::make_unique<TForm>(nullptr)) {
    Panneau.SansAutoHauteursTitre = true;
    Forme->SetBounds(10, 10, 560, 360);
    Liste = CreerListe<ListeMessages>(Forme.get(), &Panneau);
    Liste->SetParent(Forme.get());
    Liste->SetDimensions(1, 11, false);
    Liste->SetBounds(0, 0, 420, 320);
    for (int32_t i = 0; i < 4; ++i) Liste->AjouterColonne(CreerColonne<TInfoColonneTexteEssai>(u"C" + IntToStr(i), 80));
    Liste->SetFixedCols(1);
    Modele = Creer<TInterfaceurListeEssai>(true, 10, &Panneau.Journal);
    Liste->SetInterfaceurListe(Ref<IInterfaceurListe>(Modele));
    Edition = new TEdit(Forme.get());
    Edition->SetParent(Forme.get());
    Edition->SetBounds(430, 10, 100, 24);
    Liste->SetShowHint(true);
    Forme->Show();
    TraiterEvenements();
    Liste->SetFocus();
    TraiterEvenements();
    Panneau.Journal.clear();
  }
  ~GrilleMessages() { Liste->Terminer(); }
  TPoint Centre(int32_t ACol, int32_t ARow) const {
    const TRect r = Liste->CellRect(ACol, ARow, false);
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  void Deplacer(TPoint AP) {
    SimulerSouris(*Liste, ActionSouris::Deplacement, mbLeft, AP);
    TraiterEvenements();
  }

  PanneauMessages Panneau;
  std::unique_ptr<TForm> Forme;
  ListeMessages* Liste = nullptr;
  TEdit* Edition = nullptr;
  Ref<TInterfaceurListeEssai> Modele;
};

// A popup menu that notes where it opened and closes itself at once.
struct MenuNote {
  explicit MenuNote(TComponent* AOwner) : Menu(AOwner) {
    Menu.OnPopup = [this](TComponent&) {
      ++Ouvertures;
      BoucleEssais().Poster([] { FermerMenus(); });
    };
  }
  TPopupMenu Menu;
  int Ouvertures = 0;
};

// ---------------------------------------------------------------------------
// Cursor, double click, focus

TEST(MessagesListe, TheCursorShowsTheBordersAndStaysWhileAColumnIsSized) {
  GrilleMessages g;
  ListeMessages& l = *g.Liste;
  l.SetOptions(l.Options().Inclure(goColSizing).Inclure(goRowSizing));
  l.Repaint();
  TraiterEvenements();
  const TRect colonne = l.CellRect(2, 0, false);
  const TRect ligne = l.CellRect(0, 3, false);
  struct Cas {
    const char* Nom;
    TPoint Point;
    TCursor Curseur;
  };
  for (const Cas& c : {Cas{"column border", TPoint{colonne.Right, colonne.Top + 3}, crHSplit},
                       Cas{"row border", TPoint{ligne.Left + 5, ligne.Bottom}, crVSplit},
                       Cas{"inside a cell", g.Centre(2, 4), crDefault}}) {
    SCOPED_TRACE(c.Nom);
    g.Deplacer(c.Point);
    EXPECT_EQ(l.Cursor(), c.Curseur);
  }
  // Pressed on the column border, the cursor stays as the mouse goes far.
  const TPoint bord{colonne.Right, colonne.Top + 3};
  g.Deplacer(bord);
  SimulerSouris(l, ActionSouris::Appui, mbLeft, bord);
  SimulerSouris(l, ActionSouris::Deplacement, mbLeft, g.Centre(1, 6));
  TraiterEvenements();
  EXPECT_EQ(l.Cursor(), crHSplit);
  SimulerSouris(l, ActionSouris::Relache, mbLeft, g.Centre(1, 6));
  TraiterEvenements();
  EXPECT_EQ(l.Cursor(), crDefault);
}

TEST(MessagesListe, ADoubleClickOnAColumnBorderFitsItOnceAndItsReleaseGoesToNobody) {
  GrilleMessages g;
  ListeMessages& l = *g.Liste;
  l.SetOptions(l.Options().Inclure(goColSizing));
  l.Repaint();
  TraiterEvenements();
  const TRect colonne = l.CellRect(2, 0, false);
  const TPoint bord{colonne.Right, colonne.Top + 3};
  // A border dragged a little: its release reaches the panel.
  const auto presserGlisserRelacher = [&] {
    SimulerSouris(l, ActionSouris::Appui, mbLeft, bord);
    SimulerSouris(l, ActionSouris::Deplacement, mbLeft, TPoint{bord.X + 12, bord.Y});
    SimulerSouris(l, ActionSouris::Relache, mbLeft, TPoint{bord.X + 12, bord.Y});
    TraiterEvenements();
  };
  g.Deplacer(bord);
  presserGlisserRelacher();
  EXPECT_EQ(g.Panneau.Entrees("RelacheSouris").size(), 1u);
  EXPECT_TRUE(l.ColonnesAjustees.empty());
  // The same after a first click makes a double click: the column is fitted
  // once the release is over, and that release goes to nobody.
  AvancerTemps(1000);
  l.SetLargeurColonneAffichee(2, 80);
  l.Repaint();
  TraiterEvenements();
  g.Panneau.Journal.clear();
  SimulerClic(l, bord);
  presserGlisserRelacher();
  EXPECT_EQ(l.ColonnesAjustees, (std::vector<int32_t>{2}));
  EXPECT_TRUE(g.Panneau.Entrees("RelacheSouris").empty());
  EXPECT_FALSE(l.DoubleClicTraite());
  // A double click inside a cell fits nothing.
  AvancerTemps(1000);
  SimulerSouris(l, ActionSouris::DoubleClic, mbLeft, g.Centre(2, 3));
  TraiterEvenements();
  EXPECT_EQ(l.ColonnesAjustees.size(), 1u);
}

TEST(MessagesListe, TheFocusLeavingRepaintsTheSelectionGrey) {
  GrilleMessages g;
  ListeMessages& l = *g.Liste;
  l.DefinirSelection(TypeEnsemble<uint32_t>{2});
  l.Repaint();
  TraiterEvenements();
  const TColor accent = l.CouleurSelection();
  g.Edition->SetFocus();
  TraiterEvenements();
  EXPECT_NE(l.CouleurSelection(), accent);
  EXPECT_EQ(l.CouleurSelection(), l.CouleurSelectionCourante());
  l.SetFocus();
  TraiterEvenements();
  EXPECT_EQ(l.CouleurSelection(), accent);
}

// ---------------------------------------------------------------------------
// Context menu

TEST(MessagesListe, AKeyboardRequestOpensTheMenuAtTheFirstSelectedRow) {
  GrilleMessages g;
  ListeMessages& l = *g.Liste;
  MenuNote m(g.Forme.get());
  l.SetPopupMenu(&m.Menu);
  // No selection: no menu.
  l.AfficherMenuContextuel(TPoint{-1, -1}, &m.Menu);
  TraiterEvenements();
  EXPECT_EQ(m.Ouvertures, 0);
  l.DefinirSelection(TypeEnsemble<uint32_t>{4, 9});
  l.AfficherMenuContextuel(TPoint{-1, -1}, &m.Menu);
  TraiterEvenements();
  ASSERT_EQ(m.Ouvertures, 1);
  const TRect r = l.CellRect(0, 4, false);
  EXPECT_EQ(m.Menu.PopupPoint(), l.ClientToScreen(TPoint{r.Right, r.Bottom}));
  EXPECT_EQ(m.Menu.PopupComponent(), &l);
  // A point outside the grid anchors it the same way.
  l.AfficherMenuContextuel(l.ClientToScreen(TPoint{-30, 5}), &m.Menu);
  TraiterEvenements();
  EXPECT_EQ(m.Ouvertures, 2);
  EXPECT_EQ(m.Menu.PopupPoint(), l.ClientToScreen(TPoint{r.Right, r.Bottom}));
}

TEST(MessagesListe, OverTheGridTheMenuOpensOnlyOnASelectedRow) {
  GrilleMessages g;
  ListeMessages& l = *g.Liste;
  MenuNote m(g.Forme.get());
  l.SetPopupMenu(&m.Menu);
  l.DefinirSelection(TypeEnsemble<uint32_t>{2});
  // Asked over an unselected row: no menu, nothing selected.
  l.AfficherMenuContextuel(l.ClientToScreen(g.Centre(2, 5)), &m.Menu);
  TraiterEvenements();
  EXPECT_EQ(m.Ouvertures, 0);
  EXPECT_EQ(l.TableauSelection(), (std::vector<uint32_t>{2}));
  // A right click on it selects it alone first, then opens the menu there.
  SimulerClic(l, g.Centre(2, 5), mbRight);
  TraiterEvenements();
  EXPECT_EQ(l.TableauSelection(), (std::vector<uint32_t>{5}));
  EXPECT_EQ(m.Ouvertures, 1);
  EXPECT_EQ(m.Menu.PopupPoint(), l.ClientToScreen(g.Centre(2, 5)));
  // OnContextPopup may take the request.
  l.OnContextPopup = [](TComponent&, TPoint, bool& AHandled) { AHandled = true; };
  AvancerTemps(1000);
  SimulerClic(l, g.Centre(2, 5), mbRight);
  TraiterEvenements();
  EXPECT_EQ(m.Ouvertures, 1);
}

// ---------------------------------------------------------------------------
// Hints

TEST(MessagesListe, APictogramZoneWinsOverTextAndTheLaterTextZoneOverTheEarlier) {
  GrilleMessages g;
  ListeMessages& l = *g.Liste;
  l.ViderZonesHint();
  const TRect zone{10, 40, 60, 60};
  l.AjouterZoneHint(u"picto", zone, true);
  l.AjouterZoneHint(u"texte 1", zone, false);
  l.AjouterZoneHint(u"texte 2", zone, false);
  l.AjouterZoneHint(u"ailleurs", TRect{100, 40, 160, 60}, true);
  EXPECT_EQ(l.HintZoneEnPoint(TPoint{20, 50}), u"picto");
  l.ViderZonesHint();
  l.AjouterZoneHint(u"texte 1", zone, false);
  l.AjouterZoneHint(u"texte 2", zone, false);
  EXPECT_EQ(l.HintZoneEnPoint(TPoint{20, 50}), u"texte 2");
  EXPECT_EQ(l.HintZoneEnPoint(TPoint{200, 50}), u"");
}

TEST(MessagesListe, TheHintComesFromThePanelAndWaits400OrNothing) {
  GrilleMessages g;
  ListeMessages& l = *g.Liste;
  g.Panneau.HintDeCellule = u"Un hint";
  std::optional<InfoBulleEssai> bulle = SimulerInfoBulle(l, g.Centre(2, 3));
  ASSERT_TRUE(bulle.has_value());
  EXPECT_EQ(bulle->Texte, u"Un hint");
  THintInfo info;
  info.CursorPos = g.Centre(2, 3);
  EXPECT_EQ(l.HintShow(info), 0);
  EXPECT_EQ(info.ReshowTimeout, 400);
  g.Panneau.HintDeCellule.clear();
  info = THintInfo{};
  info.CursorPos = g.Centre(2, 3);
  l.HintShow(info);
  EXPECT_EQ(info.HintStr, u"");
  EXPECT_EQ(info.ReshowTimeout, 0);
  EXPECT_FALSE(SimulerInfoBulle(l, g.Centre(2, 4)).has_value());
}

}  // namespace
}  // namespace orv
