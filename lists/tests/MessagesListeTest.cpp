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
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/html/CouleursCss.h"
#include "ui/html/DocumentHtml.h"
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
    for (int32_t i = 0; i < 4; ++i) {
      auto colonne = CreerColonne<TInfoColonneTexteEssai>(u"C" + IntToStr(i), 80);
      Colonnes.push_back(colonne.get());
      Liste->AjouterColonne(std::move(colonne));
    }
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
  std::vector<TInfoColonneTexteEssai*> Colonnes;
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

namespace orv {
namespace {

// The hint HintShow chooses at APoint.
String HintAuPoint(ListeMessages& AListe, TPoint APoint) {
  THintInfo info;
  info.CursorPos = APoint;
  AListe.HintShow(info);
  return info.HintStr;
}

TEST(MessagesListe, OverAnHtmlLinkTheHintIsItsAddressEscapedNotItsTitle) {
  GrilleMessages g;
  ListeMessages& l = *g.Liste;
  THtmlDocument lien;
  lien.SetHTMLString(u"<a href=\"https://exemple.fr/?q=a<b\" title=\"Aide\">aide en ligne</a>");
  THtmlDocument titre;
  titre.SetHTMLString(u"<span title=\"Le titre\">texte long</span>");
  g.Colonnes[2]->Remplir = [&](uint32_t AArticle, TypeInfosCell& AInfos) {
    if (AArticle != 4 && AArticle != 5) return;
    AInfos.FDrawCell = dwHtml;
    AInfos.FHtmlDoc = AArticle == 4 ? &lien : &titre;
  };
  g.Panneau.HintDeCellule = u"celui du panneau";
  l.Repaint();
  TraiterEvenements();
  const auto surTexte = [&](int32_t ARow) {
    const TRect r = l.CellRect(2, ARow, false);
    return TPoint{r.Left + 6, (r.Top + r.Bottom) / 2};
  };
  const String hint = HintAuPoint(l, surTexte(4));
  EXPECT_TRUE(EstTexteHtml(hint));
  EXPECT_NE(hint.find(u"https://exemple.fr/?q=a&lt;b"), String::npos) << UTF8Encode(hint);
  EXPECT_NE(hint.find(u"underline"), String::npos) << UTF8Encode(hint);
  EXPECT_NE(hint.find(ConvertirCouleurEnCss(0xD25214)), String::npos) << UTF8Encode(hint);
  EXPECT_EQ(hint.find(u"Aide"), String::npos) << UTF8Encode(hint);
  EXPECT_EQ(HintAuPoint(l, surTexte(5)), u"Le titre");
  // Away from the documents the panel's hint comes back.
  EXPECT_EQ(HintAuPoint(l, g.Centre(3, 6)), u"celui du panneau");
}

TEST(MessagesListe, WithTheSpyOnTheHintListsTheRenderersOfTheCell) {
  GrilleMessages g;
  ListeMessages& l = *g.Liste;
  g.Panneau.HintDeCellule = u"a < b";
  TKerbelListe::SetEspionPeinture(true);
  l.Repaint();
  TraiterEvenements();
  const String hint = HintAuPoint(l, g.Centre(2, 3));
  TKerbelListe::SetEspionPeinture(false);
  ASSERT_TRUE(EstTexteHtml(hint));
  EXPECT_NE(hint.find(u"<p>a &lt; b</p><b><u>Liste des proc peinture</b></u><ol><li>DrawStdCell</li>"), String::npos)
      << UTF8Encode(hint);
  // The diagnostic table follows, with the column's names.
  EXPECT_NE(hint.find(u"<td>Titrel Court</td>"), String::npos) << UTF8Encode(hint);
  EXPECT_NE(hint.find(u"<td>Coord</td><td>Col 2, Row 3</td>"), String::npos) << UTF8Encode(hint);
  // Spy off: the plain hint.
  EXPECT_EQ(HintAuPoint(l, g.Centre(2, 3)), u"a < b");
}

// ---------------------------------------------------------------------------
// The hints' HTML

TEST(HintHtmlListe, TheBlockEscapesPlainTextAndKeepsMarkedHtml) {
  GrilleMessages g;
  ListeMessages& l = *g.Liste;
  const TColorsArray sans = ViderCouleursHtml();
  EXPECT_EQ(l.ConstruireHtmlHint(u"   ", sans, {}), u"");
  const int32_t taille = l.GetCanvasDessin().Font().Size();
  const String attribut = u"style=\" font-size: " + IntToStr(taille) + u"pt;\" overrideftsize";
  struct Cas {
    String Texte;
    String Attendu;
  };
  for (const Cas& c : {Cas{u"a < b", MarquerTexteHtml(u"<div " + attribut + u">a &lt; b</div>", 0)},
                       Cas{u"x\r\ny", MarquerTexteHtml(u"<div " + attribut + u">x<br />y</div>", 0)},
                       Cas{MarquerTexteHtml(u"<b>gras</b>", 120),
                           MarquerTexteHtml(u"<div " + attribut + u"><b>gras</b></div>", 120)}}) {
    SCOPED_TRACE(UTF8Encode(c.Texte));
    EXPECT_EQ(l.ConstruireHtmlHint(c.Texte, sans, {}), c.Attendu);
  }
  // Style and colours come before the size.
  const String style = l.ConstruireHtmlHint(u"t", CouleursHtml(clNone, clRed, clNone), TFontStyles{fsBold});
  EXPECT_NE(style.find(u"font-weight:bold;"), String::npos) << UTF8Encode(style);
  EXPECT_LT(style.find(u"bold"), style.find(u"font-size"));
  EXPECT_EQ(l.ConstruireHtmlHintBrut(u"<i>x</i>", sans, {}, 7),
            MarquerTexteHtml(u"<div " + attribut + u"><i>x</i></div>", 7));
}

TEST(HintHtmlListe, TheDiagnosticSaysWhenThereIsNoHintAndEscapesTheData) {
  GrilleMessages g;
  ListeMessages& l = *g.Liste;
  l.Repaint();
  TraiterEvenements();
  g.Colonnes[2]->DefinirTexte(3, u"<script>");
  const TPoint p = g.Centre(2, 3);
  const String diagnostic = l.HintDiagnostic(u"", p.X, p.Y);
  int32_t parametre = -1;
  const String html = ExtraireTexteHtml(diagnostic, parametre, -1);
  EXPECT_EQ(html.rfind(u"<i>Pas de hint sur place suffisante</i><table", 0), 0u) << UTF8Encode(html);
  EXPECT_NE(html.find(u"<td>Nom</td><td>C2</td>"), String::npos) << UTF8Encode(html);
  EXPECT_NE(html.find(u"<td>Numero</td><td>3</td>"), String::npos) << UTF8Encode(html);
  EXPECT_NE(html.find(u"<td>ToString</td><td>&lt;script&gt;</td>"), String::npos) << UTF8Encode(html);
  EXPECT_EQ(html.find(u"<script>"), String::npos);
  // Beyond the columns: the start text and an empty table; without data no
  // section of the data interface.
  EXPECT_EQ(ExtraireTexteHtml(l.HintDiagnostic(u"h", 415, p.Y), parametre, -1),
            u"h<table style=\"border: 1px black solid; font-family: courier new; margin-top: 12px;\"></table>");
  l.SetInterfaceurListe(Ref<IInterfaceurListe>());
  EXPECT_EQ(l.HintDiagnostic(u"h", p.X, p.Y).find(u"Interfaceur liste"), String::npos);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// A panel that counts the tracking frames asked for and may empty them.
class PanneauSurvol : public PanneauMessages {
public:
  int32_t CadresDemandes = 0;
  bool Vider = false;
  void SurSelectionRectPerso(const TListCoord&, TypeCellSelectKind, TypeSelectRectDrawing AEtape,
                             TRect& ARect) override {
    if (AEtape == srdCellOverlay) ++CadresDemandes;
    if (Vider) ARect = TRect{};
  }
};

struct GrilleSurvol : GrilleMessages {
  GrilleSurvol() {
    Liste->Repaint();
    TraiterEvenements();
  }
  void Survoler(TPoint AP, TShiftState AShift = {}) {
    SimulerSouris(*Liste, ActionSouris::Deplacement, mbLeft, AP, AShift);
    TraiterEvenements();
  }
};

TEST(SurvolListe, TheSameCellTwiceDrawsOneFrameAndAnEmptyAnswerNone) {
  GrilleMessages g;
  ListeMessages& l = *g.Liste;
  PanneauSurvol panneau;
  // The panel of this test counts the frames: the grid is made again with it.
  ListeMessages* liste = CreerListe<ListeMessages>(g.Forme.get(), &panneau);
  liste->SetParent(g.Forme.get());
  liste->SetDimensions(1, 11, false);
  liste->SetBounds(0, 0, 420, 320);
  for (int32_t i = 0; i < 4; ++i) liste->AjouterColonne(CreerColonne<TInfoColonneTexteEssai>(u"D" + IntToStr(i), 80));
  liste->SetFixedCols(1);
  liste->SetInterfaceurListe(Ref<IInterfaceurListe>(Creer<TInterfaceurListeEssai>(true, 10, &panneau.Journal)));
  l.SetVisible(false);
  liste->Repaint();
  TraiterEvenements();
  const auto centre = [liste](int32_t ACol, int32_t ARow) {
    const TRect r = liste->CellRect(ACol, ARow, false);
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  };
  SimulerSouris(*liste, ActionSouris::Deplacement, mbLeft, centre(2, 3));
  SimulerSouris(*liste, ActionSouris::Deplacement, mbLeft, TPoint{centre(2, 3).X + 3, centre(2, 3).Y});
  TraiterEvenements();
  EXPECT_EQ(panneau.CadresDemandes, 1);
  EXPECT_EQ(liste->DrapeauxSurvol() & 4, 4);
  // A row frame spans the list from x 0.
  EXPECT_EQ(liste->RectSuivi().Left, 0);
  panneau.Vider = true;
  SimulerSouris(*liste, ActionSouris::Deplacement, mbLeft, centre(2, 5));
  TraiterEvenements();
  EXPECT_EQ(panneau.CadresDemandes, 2);
  EXPECT_EQ(liste->DrapeauxSurvol() & 4, 0);
  EXPECT_FALSE(liste->RetourVisuelDessine());
  liste->Terminer();
  delete liste;
}

TEST(SurvolListe, CtrlFramesACellButNotInTheFirstColumnAndItsReleaseRemovesIt) {
  GrilleSurvol g;
  ListeMessages& l = *g.Liste;
  g.Survoler(g.Centre(0, 3), TShiftState{ssCtrl});
  EXPECT_EQ(l.DrapeauxSurvol() & 8, 0);
  g.Survoler(g.Centre(2, 3), TShiftState{ssCtrl});
  EXPECT_EQ(l.DrapeauxSurvol(), 8);
  EXPECT_TRUE(l.RetourVisuelDessine());
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(l), "surbrillance-ctrl"));
  SimulerTouche(VK_CONTROL);
  TraiterEvenements();
  EXPECT_EQ(l.DrapeauxSurvol() & 8, 0);
  EXPECT_FALSE(l.RetourVisuelDessine());
}

TEST(SurvolListe, TheTrackingFrameTintsTheRowAndItsLeftColumn) {
  GrilleSurvol g;
  ListeMessages& l = *g.Liste;
  g.Survoler(g.Centre(2, 4));
  l.RafraichirEcran();
  g.Survoler(g.Centre(1, 4));
  EXPECT_TRUE(l.RetourVisuelDessine());
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(l), "survol-suivi"));
  // No feedback while a child window is open in the grid.
  TEdit* editeur = new TEdit(g.Forme.get());
  editeur->SetParent(&l);
  EXPECT_TRUE(l.FenetreEnfant());
  l.RafraichirEcran();
  g.Survoler(g.Centre(2, 6));
  EXPECT_FALSE(l.RetourVisuelDessine());
  editeur->SetParent(nullptr);
  EXPECT_FALSE(l.FenetreEnfant());
  delete editeur;
}

TEST(SurvolListe, TheTypeAheadFrameOverEveryRowStartsAtTheTopWithOneTriangleThere) {
  GrilleSurvol g;
  ListeMessages& l = *g.Liste;
  l.NoterSaisieRapide(u"nom", 1);
  l.NoterLignesRecherche(1, l.RowCount() - 1, true, u"");
  l.RafraichirEcran();
  TraiterEvenements();
  const std::unique_ptr<TBitmap> image = CaptureControle(l);
  EXPECT_TRUE(ComparerAvecReference(*image, "cadre-recherche"));
  const TColor selection = l.CouleurSelectionCourante();
  const TRect derniere = l.CellRect(0, l.RowCount() - 1, false);
  const int32_t milieu = l.DrawInfoDisposition().ListBoundaryX / 2;
  // The frame's top line is at y 0, a triangle hangs from it in the middle,
  // and the bottom edge has none.
  EXPECT_EQ(image->Canvas().Pixels(milieu + 40, 1), selection);
  EXPECT_EQ(image->Canvas().Pixels(milieu, 4), selection);
  EXPECT_NE(image->Canvas().Pixels(milieu, derniere.Bottom - 4), selection);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(EspionListe, EachCellShowsItsCountOfRenderersAndTheCommandsSwitchTheSpy) {
  GrilleMessages g;
  ListeMessages& l = *g.Liste;
  const std::unique_ptr<TDbgCommandList> commandes = l.CommandesDebug();
  // The spy's three, then the sources of the column class and of the data interface.
  ASSERT_EQ(commandes->Count(), 5);
  EXPECT_EQ(commandes->Items(0).Name, u"Activer espion structure peintures");
  EXPECT_EQ(commandes->Items(1).Name, u"Désactiver espion structure peintures");
  EXPECT_EQ(commandes->Items(2).Name, u"ClampInView pire cellule");
  commandes->Items(0).Execute(commandes->Items(0));
  EXPECT_TRUE(TKerbelListe::EspionPeintureActif());
  l.Repaint();
  TraiterEvenements();
  // A text cell: one renderer, " 1 " on green at its right edge.
  const TRect r = l.CellRect(2, 3, false);
  bool vert = false;
  for (int32_t x = r.Right - 12; x < r.Right; ++x)
    vert = vert || l.BitmapPeinture().Canvas().Pixels(x, (r.Top + r.Bottom) / 2 - 6) == GetCouleurVerte();
  EXPECT_TRUE(vert);
  EXPECT_GE(l.MaxProcsPeinture(), 1);
  EXPECT_TRUE(ComparerAvecReference(l.BitmapPeinture(), "espion-peinture"));
  commandes->Items(1).Execute(commandes->Items(1));
  EXPECT_FALSE(TKerbelListe::EspionPeintureActif());
}

}  // namespace
}  // namespace orv
