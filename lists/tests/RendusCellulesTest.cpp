// The renderers of plain cells: the state colours in both themes, the
// selection colour by focus, the deactivated dash, the editable look, the
// search words highlighted through the text's transformation, and what the
// renderers leave in a recording canvas.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "foundation/properties/OptionsLibrairies.h"
#include "lists/essais/PanneauListeEssai.h"
#include "lists/grid/KerbelListe.h"
#include "lists/grid/SurlignageRecherche.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {
namespace {

// A grid on a form, its paint bitmap sized for the samples, in the theme asked.
struct PlancheCellules {
  // The body switches the theme before the grid is created, because the mode is an
  // application-wide option rather than a setting of one grid. By then the default initialiser of
  // FAvant has already run, so the previous mode is saved for the destructor.
  explicit PlancheCellules(bool ASombre = false) : Forme(std::make_unique<TForm>(nullptr)) {
    OptionsLibrairies().GestionThemesVCL.ModeSombre = ASombre;
    Forme->SetBounds(10, 10, 400, 300);
    Liste = CreerListe<TKerbelListe>(Forme.get(), &Panneau);
    Liste->SetParent(Forme.get());
    Liste->AppliquerJeuCouleurs(JeuxCouleurs()[0]);
    Liste->BitmapPeinture().SetSize(300, 120);
    TCanvas& c = Liste->GetCanvasDessin();
    // The bitmap starts in fuchsia, a colour none of the tests expects, so a pixel that a renderer
    // leaves unpainted shows up as a mismatch instead of passing for white or grey.
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(clFuchsia);
    c.FillRect(TRect{0, 0, 300, 120});
    Liste->MesurerZero();
  }
  ~PlancheCellules() {
    // The destructor's body runs before the members go, so the grid is wound up while its form and
    // panel still exist. Restoring the mode keeps a dark sample from changing the tests that
    // follow.
    Liste->Terminer();
    OptionsLibrairies().GestionThemesVCL.ModeSombre = FAvant;
  }
  TColor Pixel(int AX, int AY) { return ColorToRGB(Liste->GetCanvasDessin().Pixels(AX, AY)); }
  const bool FAvant = OptionsLibrairies().GestionThemesVCL.ModeSombre;
  // Declared before the form, the panel is destroyed after it.
  TPanneauListeEssai Panneau;
  std::unique_ptr<TForm> Forme;
  TKerbelListe* Liste = nullptr;
};

TEST(RendusCellules, StateBackgroundsAndTextColoursFollowTheTheme) {
  struct Cas {
    TListZiZDrawState Etat;
    TColor Clair;
    TColor Sombre;
  };
  // Several states meet in one cell, and the rows fix which one decides. Deactivation beats both
  // the read-only state and the alternation: 0x949494 with or without them. gdAlternate2 alone
  // leaves the plain white, but together with gdNotEditable it gives 0xEDEDED.
  const Cas cas[] = {
      {{gdNotEditable, gdAlternate2}, 0xEDEDED, 0x776E6B},
      {{gdFixed, gdAlternate1}, 0xF8F8F8, 0x9C9C9C},  // the alternation wins over the fixed column
      {{gdDeactivate}, 0x949494, 0xC5C5C5},
      {{gdDeactivate, gdNotEditable, gdAlternate1}, 0x949494, 0xC5C5C5},
      {{gdNotEditable, gdFixed}, 0xE2E2E2, 0x4B4B4B},
      {{}, 0xFFFFFF, 0x000000},
      {{gdAlternate2}, 0xFFFFFF, 0x000000},
  };
  for (bool sombre : {false, true}) {
    PlancheCellules p(sombre);
    for (const Cas& c : cas)
      EXPECT_EQ(p.Liste->CouleurFondCellule(c.Etat), sombre ? c.Sombre : c.Clair)
          << (sombre ? "dark " : "light ") << &c - cas;
    EXPECT_EQ(p.Liste->CouleurSignePlus(), sombre ? TColor{0xF6F6F6} : TColor{0x776E6B});
    EXPECT_EQ(p.Liste->CouleurFondGrise(), sombre ? TColor{0xC5C5C5} : TColor{0xEDEDED});
    EXPECT_EQ(p.Liste->GetCouleurSurbrillance(),
              sombre ? JeuxCouleurs()[0].CouleurClaire : JeuxCouleurs()[0].CouleurFoncee);
  }
  // The text of a cell: white for black in the dark theme, the light red of
  // a selected cell; any colour of the light theme stays, except selected.
  PlancheCellules clair(false);
  EXPECT_EQ(clair.Liste->CouleurTexteCellule({}, clRed), clRed);
  EXPECT_EQ(clair.Liste->CouleurTexteCellule({}, clNone), GetCouleurTexte(true));
  EXPECT_EQ(clair.Liste->CouleurTexteCellule({gdSelected}, clRed), GetCouleurTexteSelection());
  // From here the global mode is dark, so the light grid is not asked again. The two samples nest:
  // this one saved the light mode set by the first, and destruction in reverse order puts back
  // light, then the mode from before the test.
  PlancheCellules sombre(true);
  EXPECT_EQ(sombre.Liste->CouleurTexteCellule({}, clBlack), clWhite);
  EXPECT_EQ(sombre.Liste->CouleurTexteCellule({gdSelected}, clRed), TColor{0x918BF5});
  EXPECT_EQ(sombre.Liste->CouleurTexteCellule({}, clRed), GetCouleurRouge(false));
  EXPECT_EQ(sombre.Liste->CouleurTexteCellule({}, 0x123456), TColor{0x123456});
}

TEST(RendusCellules, TheSelectionIsBlueOnlyWhileTheGridHoldsTheFocus) {
  PlancheCellules p;
  // The selection colour is refreshed by this call before each reading: grey while the form is not
  // yet shown, blue once the grid has the focus. gdAlternate1 is in the state to show that the
  // selection wins over the alternation.
  p.Liste->ActualiserCouleurSelection();
  EXPECT_EQ(p.Liste->CouleurFondCellule({gdSelected, gdAlternate1}), TColor{0x776E6B});
  p.Forme->Show();
  TraiterEvenements();
  p.Liste->SetFocus();
  TraiterEvenements();
  p.Liste->ActualiserCouleurSelection();
  // TColor holds blue in the highest of its three colour bytes, then green, then red: 0xE47501 is
  // blue E4, green 75, red 01.
  EXPECT_EQ(p.Liste->CouleurFondCellule({gdSelected, gdAlternate1}), TColor{0xE47501});
  EXPECT_EQ(p.Liste->EtatAlternance(1, {}), (TListZiZDrawState{gdAlternate1}));
  EXPECT_EQ(p.Liste->EtatAlternance(2, {gdFixed}), (TListZiZDrawState{gdFixed, gdAlternate2}));
}

TEST(RendusCellules, TheDeactivatedDashIsEightOrNinePixelsOnTheGreyFill) {
  // Integer division makes half of 20 and half of 21 both 10, so the dash covers x = 16 in either
  // cell (10 + 10 - 4) and the odd width shows in its length, 9 pixels against 8.
  for (const int largeur : {20, 21}) {
    PlancheCellules p;
    const TRect cellule{10, 10, 10 + largeur, 30};
    p.Liste->DrawDeactivatedCell(cellule);
    const TColor trait = ColorToRGB(p.Liste->CouleurLignes());
    // The scan tells the dash from the fill by colour alone, so with equal colours the count would
    // mean nothing.
    ASSERT_NE(trait, TColor{0x949494});
    int traits = 0;
    for (int y = cellule.Top; y < cellule.Bottom; ++y)
      for (int x = cellule.Left; x < cellule.Right; ++x) {
        const TColor c = p.Pixel(x, y);
        if (c == trait && y == 20) {
          ++traits;
        } else {
          // A pixel in the line colour outside row 20 fails here too, which would catch a border
          // or a second line. The assertion stops at the first bad pixel instead of reporting
          // hundreds.
          ASSERT_EQ(c, TColor{0x949494}) << x << "," << y;
        }
      }
    EXPECT_EQ(traits, largeur == 20 ? 8 : 9);
    EXPECT_EQ(p.Pixel(10 + largeur / 2 - 4, 20), trait);
  }
}

TEST(RendusCellules, AnEditableFixedCellShowsTheInputBetweenTwoBands) {
  PlancheCellules p;
  const TRect cellule{0, 0, 60, 22};
  p.Liste->DrawFixedCell(cellule, u"", {gdFixed}, taLeftJustify, {}, clBlack, bsSolid, taVerticalCenter);
  const int m = p.Liste->MargeCellule();
  for (int y = 0; y < 22; ++y) {
    // Each band is as high as the cell margin: with a margin of 2, rows 0, 1, 20 and 21 would be
    // grey and rows 2 to 19 in the input colour. The text is empty so that no ink crosses the
    // sampled column.
    const TColor attendue = y < m || y >= 22 - m ? TColor{0xE2E2E2} : ColorToRGB(GetCouleurFondSaisie(false));
    EXPECT_EQ(p.Pixel(30, y), attendue) << y;
  }
  // Not editable: the plain fixed background.
  p.Liste->DrawFixedCell(cellule, u"", {gdFixed, gdNotEditable}, taLeftJustify, {}, clBlack, bsSolid, taVerticalCenter);
  // The second drawing goes over the first, so this row has to change from the input colour back
  // to grey.
  EXPECT_EQ(p.Pixel(30, 11), TColor{0xE2E2E2});
}

TEST(RendusCellules, SearchHitsAreMappedBackToTheCharactersWritten) {
  using Plages = std::vector<std::pair<size_t, size_t>>;
  // Ranges are half-open and count code units of the text as written, while the words are already
  // transformed, in upper case without accents. "Maße x" is compared as "MASSE X": SS falls on the
  // single ß, range 2 to 3, and the X at index 6 maps back to 5.
  struct Cas {
    StringView Texte;
    std::vector<String> Mots;
    Plages Attendu;
  };
  // Hits of one word do not overlap: in "aaaa", AA is found at 0 and at 2 but not at 1, and the
  // touching ranges stay separate. An empty word gives no range, nor does a word longer than the
  // text.
  const Cas cas[] = {
      {u"élève", {u"ELEVE"}, {{0, 5}}},
      {u"e\u0301le\u0300ve", {u"ELEVE"}, {{0, 7}}},  // decomposed accents vanish
      {u"straße", {u"STRASSE"}, {{0, 6}}},           // one character gives two
      {u"Maße x", {u"SS"}, {{2, 3}}},
      {u"Maße x", {u"SSE", u"X"}, {{2, 4}, {5, 6}}},
      {u"aaaa", {u"AA"}, {{0, 2}, {2, 4}}},
      {u"abc", {u""}, {}},
      {u"abc", {u"ABCD"}, {}},
  };
  for (const Cas& c : cas) EXPECT_EQ(PlagesMotsRecherche(c.Texte, c.Mots), c.Attendu) << UTF8Encode(c.Texte);
  EXPECT_EQ(TKerbelListe::MotsDeRecherche(u"  élève  straße "), (std::vector<String>{u"ELEVE", u"STRASSE"}));
}

// The one-line highlight: light blue behind the characters of a hit, the
// fill colour behind the others, measured on the line's last row (no ink).
TEST(RendusCellules, OneLineSearchHighlightFillsBehindTheMatchedCharacters) {
  struct Cas {
    StringView Texte;
    StringView Recherche;
    // Both index the text as written: in "la straße" the hit runs from the s at 3 to just past the
    // e at 8, six characters although the word searched has seven.
    size_t Debut, Fin;
  };
  const Cas cas[] = {{u"une élève", u"eleve", 4, 9}, {u"la straße", u"STRASSE", 3, 9}};
  for (const Cas& c : cas) {
    PlancheCellules p;
    p.Liste->SetMotsRecherche(TKerbelListe::MotsDeRecherche(c.Recherche));
    const TRect cellule{0, 0, 200, 18};
    const TRect r =
        p.Liste->DrawStdCell(cellule, c.Texte, {gdAlternate2}, taLeftJustify, {}, clBlack, bsSolid, taVerticalCenter);
    TCanvas& canvas = p.Liste->GetCanvasDessin();
    const int debut = r.Left + canvas.TextWidth(c.Texte.substr(0, c.Debut));
    const int fin = r.Left + canvas.TextWidth(c.Texte.substr(0, c.Fin));
    const int y = r.Bottom - 1;
    for (int x = r.Left; x < r.Right; ++x)
      EXPECT_EQ(p.Pixel(x, y), x >= debut && x < fin ? TColor{0xE6D8AD} : TColor{0xFFFFFF})
          << UTF8Encode(c.Texte) << " x=" << x;
    EXPECT_EQ(p.Pixel(r.Right + 2, y), TColor{0xFFFFFF});
  }
}

TEST(RendusCellules, TheRecordingCanvasReceivesTheTextsAndNothingIsPainted) {
  PlancheCellules p;
  TKerbelListe& l = *p.Liste;
  const TRect cellule{10, 0, 110, 20};
  {
    TCanvasExportCSV& enr = l.CreerCanvasExport(meCSV);
    // Preparing a cell empties the texts recorded so far, which is why Textes() is empty after the
    // blank text below. That text trims to nothing and returns a rectangle of zero width at the
    // cell's left edge.
    enr.PrepareNextCellExportCSV(cellule);
    l.DessinerTexteCellule(cellule, u"  abc  ", {}, 4, taLeftJustify, taVerticalCenter, {}, {});
    ASSERT_EQ(enr.Textes().size(), 1u);
    EXPECT_EQ(enr.Textes()[0].Texte, u"abc");
    enr.PrepareNextCellExportCSV(cellule);
    EXPECT_EQ(l.DessinerTexteCellule(cellule, u" \t ", {}, 4, taLeftJustify, taVerticalCenter, {}, {}),
              (TRect{10, 0, 10, 20}));
    EXPECT_TRUE(enr.Textes().empty());

    // A selected standard cell records its text on the background it has
    // unselected, and paints nothing.
    enr.PrepareNextCellExportCSV(cellule);
    // The check on fills starts from this index, so it looks at the operations this drawing adds
    // and not at those of earlier cells.
    const size_t avant = enr.Enregistrements().size();
    l.DrawStdCell(cellule, u"texte", {gdSelected, gdNotEditable, gdAlternate2}, taLeftJustify, {fsBold}, clRed, bsSolid,
                  taVerticalCenter);
    EXPECT_EQ(enr.GetTexte(), u"texte");
    EXPECT_EQ(enr.Textes()[0].Position, (TPoint{10 + l.MargeCellule(), 0}));
    EXPECT_EQ(enr.Brush().Color(), TColor{0xEDEDED});
    EXPECT_EQ(enr.Font().Color(), clRed);
    EXPECT_TRUE(enr.Font().Style().Contient(fsBold));
    for (size_t i = avant; i < enr.Enregistrements().size(); ++i)
      EXPECT_NE(enr.Enregistrements()[i].Operation, TOperationCanvas::FillRect);
    l.LibererCanvasExport();
  }
  {
    // A wrapped text with search words goes through the HTML engine.
    TCanvasExportCSV& enr = l.CreerCanvasExport(meCalcInfoCell);
    l.SetMotsRecherche({u"MOTS"});
    const TRect haute{0, 0, 60, 80};
    enr.PrepareNextCellExportCSV(haute);
    l.DessinerTexteCellule(haute, u"des mots sur plusieurs lignes <b>", {}, 4, taCenter, taVerticalCenter, {},
                           {otSansPointsSuspension});
    // The markup in the text is escaped and the alignment becomes the style of the div. The search
    // word, though present in the text, leaves no highlight in the recorded HTML.
    EXPECT_EQ(enr.Html(), u"<div style=\"text-align: center;\">des mots sur plusieurs lignes &lt;b&gt;</div>");
    l.LibererCanvasExport();
  }
}

TEST(RendusCellules, TheCellKindChoosesTheRendererAndItsHint) {
  PlancheCellules p;
  TKerbelListe& l = *p.Liste;
  TypeInfosCell infos;
  infos.DefaultsProps(TRect{0, 0, 150, 20}, TListCoord{1, 1});
  infos.FDrawCell = dwMail;
  TCanvasExportCSV& enr = l.CreerCanvasExport(meCSV);
  struct Cas {
    StringView Texte;
    bool Rouge;
  };
  for (const Cas& c : {Cas{u"pas une adresse", true}, Cas{u"eleve@ecole.fr", false}, Cas{u"a@b.fr;c", true}}) {
    infos.FTexte = String(c.Texte);
    infos.Invalider();
    // The kind is given again after Invalider, so the cell is drawn as a mail whatever that call
    // leaves in the field.
    infos.FDrawCell = dwMail;
    enr.PrepareNextCellExportCSV(infos.FCellRect);
    l.DessinerContenuCellule(infos, {gdAlternate1});
    EXPECT_EQ(enr.GetTexte(), c.Texte);
    EXPECT_EQ(enr.Font().Color(), c.Rouge ? GetCouleurRouge(false) : infos.FFontColor) << UTF8Encode(c.Texte);
  }
  l.LibererCanvasExport();

  // An empty zero has no hint; any other cell has its own over the cell.
  TypeInfosCell nombre;
  nombre.DefaultsProps(TRect{0, 0, 80, 20}, TListCoord{1, 1});
  nombre.FDrawCell = dwNombre;
  nombre.FAffZero = azVide;
  nombre.FHint = u"aide";
  l.DessinerContenuCellule(nombre, {});
  EXPECT_TRUE(l.ZonesHint().empty());
  nombre.FValue = 3;
  nombre.Invalider();
  nombre.FDrawCell = dwNombre;
  l.DessinerContenuCellule(nombre, {});
  ASSERT_EQ(l.ZonesHint().size(), 1u);
  EXPECT_EQ(l.ZonesHint()[0].FTexte, u"aide");
  EXPECT_EQ(l.ZonesHint()[0].FRect, nombre.FCellRect);
}

TEST(RendusCellules, TheTraceKeepsTheOutermostRendererWhileTheSpyIsOn) {
  PlancheCellules p;
  TKerbelListe& l = *p.Liste;
  // With the spy off, the start of a trace leaves no name. With it on, the nested FillStdCell does
  // not replace DrawFixedCell, and the name goes once both traces have ended, so each start needs
  // its matching end.
  l.DebutTraceDessin(u"DrawStdCell");
  EXPECT_TRUE(l.RenduActif().empty());
  l.FinTraceDessin();
  l.SetEspionPeinture(true);
  l.DebutTraceDessin(u"DrawFixedCell");
  l.DebutTraceDessin(u"FillStdCell");
  EXPECT_EQ(l.RenduActif(), u"DrawFixedCell");
  l.FinTraceDessin();
  l.FinTraceDessin();
  EXPECT_TRUE(l.RenduActif().empty());
  // The switch is the application's: the other tests run without the spy.
  TKerbelListe::SetEspionPeinture(false);
}

}  // namespace
}  // namespace orv
