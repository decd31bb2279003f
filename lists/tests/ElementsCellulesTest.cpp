// The cells with an element beside their text (pictures, pictograms,
// shapes, check pictures), the grouped-row and total colours, the HTML
// cells with a node shown selected, and the two reference images of every
// renderer, light and dark.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "foundation/properties/PiktFontCodes.h"
#include "lists/essais/DessinListeEssai.h"
#include "lists/essais/PanneauListeEssai.h"
#include "lists/grid/KerbelListe.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/GestionCacheImages.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/Polices.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/InLineHtml.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {
namespace {

// A grid whose paint bitmap is the drawing board, with the program's
// pictures, the pictogram font and an image cache, in the theme asked.
struct PlancheElements {
  // Dessin and Liste are members declared after Forme, yet they are already constructed when this
  // body runs, so the drawing resources of the asked theme can be installed first, before the list
  // is created and takes its colours.
  explicit PlancheElements(bool ASombre = false, int AW = 300, int AH = 120) : Forme(std::make_unique<TForm>(nullptr)) {
    Dessin.Installer(ASombre);
    Forme->SetBounds(10, 10, 400, 300);
    Liste = CreerListe<TKerbelListe>(Forme.get(), &Panneau);
    Liste->SetParent(Forme.get());
    Liste->AppliquerJeuCouleurs(JeuxCouleurs()[0]);
    // The bitmap gets its size before its canvas is filled, so that the fill covers the whole
    // board: 300 by 120 by default, 410 by 290 for the reference pictures.
    Liste->BitmapPeinture().SetSize(AW, AH);
    TCanvas& c = Liste->GetCanvasDessin();
    c.Brush().SetStyle(bsSolid);
    // The board starts with a flat background of the theme, so that gaps between cells and
    // pictures with transparent parts give the same pixels at each run.
    c.Brush().SetColor(ASombre ? TColor{0x202020} : clWhite);
    c.FillRect(TRect{0, 0, AW, AH});
    // The tests call the renderers directly, without going through a paint, so the cell font and
    // the measure of the zero are prepared here by hand.
    Liste->AppliquerPoliceCellule();
    Liste->MesurerZero();
  }
  // The body of a destructor runs before the members are destroyed, so the list ends its work
  // while its form, its panel and the drawing resources still exist.
  ~PlancheElements() { Liste->Terminer(); }
  // Declared before Forme so that it is destroyed after it: the list was given the address of this
  // panel.
  TPanneauListeEssai Panneau;
  std::unique_ptr<TForm> Forme;
  // A plain pointer that the fixture never deletes. The list is created with the form as its
  // owner, so it must not be used once Forme is gone.
  TKerbelListe* Liste = nullptr;
  TDessinListeEssai Dessin;
};

// A plain green picture of the size asked. The caller keeps it alive and lends the pointer to the
// renderer; the colour has no importance, as the test that uses it looks at rectangles and not at
// pixels.
std::unique_ptr<TBitmap> Image(int AW, int AH) {
  auto b = std::make_unique<TBitmap>();
  b->SetSize(AW, AH);
  b->Canvas().Brush().SetColor(clGreen);
  b->Canvas().FillRect(TRect{0, 0, AW, AH});
  return b;
}

// DrawPicCell returns where it put the picture and the text and whether the text had to be cut;
// the three layouts are checked on that result alone.
TEST(ElementsCellules, PicturesAreScaledAndPlacedBesideTheText) {
  PlancheElements p;
  TKerbelListe& l = *p.Liste;
  // Taller than the cell: scaled, its ratio kept.
  const auto haute = Image(40, 40);
  // The 40 by 40 picture has a height of 20 at most here, so a square result proves that the width
  // was scaled with it. With no text, nothing can be reduced.
  TypeRectsElementTexte r = l.DrawPicCell(TRect{0, 0, 100, 20}, haute.get(), {}, taCenter, taVerticalCenter, u"",
                                          taLeftJustify, {}, clBlack, bsSolid);
  EXPECT_GT(r.RectElement.Width(), 0);
  EXPECT_LE(r.RectElement.Height(), 20);
  EXPECT_EQ(r.RectElement.Width(), r.RectElement.Height());
  EXPECT_FALSE(r.TexteReduit);

  // Text and picture too wide: the picture takes two thirds at most.
  const auto large = Image(50, 16);
  // The picture is 50 wide and 16 high, so it fits the height of 20 but not its share of the
  // width: two thirds of 60 is 40. The text gets what is left and is reported as cut.
  r = l.DrawPicCell(TRect{0, 0, 60, 20}, large.get(), {}, taLeftJustify, taVerticalCenter, u"un texte bien trop long",
                    taLeftJustify, {}, clBlack, bsSolid);
  EXPECT_TRUE(r.TexteReduit);
  EXPECT_LE(r.RectElement.Width(), 40);
  EXPECT_GT(r.RectElement.Width(), 0);

  // A centred picture comes first before a right-aligned text, after any other.
  const auto petite = Image(16, 16);
  // The cell is 200 wide, enough for a picture of 16 and a short word, so that alignment alone
  // decides the order and the text stays whole.
  const TRect cellule{0, 30, 200, 50};
  r = l.DrawPicCell(cellule, petite.get(), {}, taCenter, taVerticalCenter, u"texte", taRightJustify, {}, clBlack,
                    bsSolid);
  EXPECT_LT(r.RectElement.Right, r.RectTexte.Left);
  r = l.DrawPicCell(cellule, petite.get(), {}, taCenter, taVerticalCenter, u"texte", taLeftJustify, {}, clBlack,
                    bsSolid);
  // The added 1 allows the text to end exactly where the picture begins: with integers, Right <
  // Left + 1 means Right <= Left.
  EXPECT_LT(r.RectTexte.Right, r.RectElement.Left + 1);
  EXPECT_FALSE(r.TexteReduit);
}

TEST(ElementsCellules, CheckPicturesByKindAndSize) {
  // The picture lookups below are static and take no grid, but the fixture has to exist first
  // because it installs the program's pictures.
  PlancheElements p;
  EXPECT_EQ(TKerbelListe::NomImageCoche(csCocheVideInactiveAvecCadre, false), u"cocheInactiveAvecCadre");
  // The small name is not the large one with a suffix: its first letter is also a capital, so one
  // cannot be built by adding to the other.
  EXPECT_EQ(TKerbelListe::NomImageCoche(csCocheVideInactiveAvecCadre, true), u"CocheInactiveAvecCadrePetit");
  EXPECT_EQ(TKerbelListe::GetImageCoche(csPasDeCoche, false), nullptr);
  // The loop steps through the enumeration by value, so it relies on the framed green check and
  // the inactive empty one being its two ends. A kind declared outside them would not be tested.
  for (int genre = csCocheVerteAvecCadre; genre <= csCocheVideInactiveAvecCadre; ++genre)
    for (bool petite : {false, true}) {
      const TKBPngImage* image = TKerbelListe::GetImageCoche(static_cast<TypeCocheSelec>(genre), petite);
      // Fatal, because the picture is dereferenced just below.
      ASSERT_NE(image, nullptr);
      // Our own pictures, not the stand-in of a missing resource.
      EXPECT_EQ(image->Width(), petite ? 12 : 16) << genre;
    }
  // A child's check: the small picture centred in the top band of a row.
  TKerbelListe& l = *p.Liste;
  const TRect r = l.DrawStdCoche(TRect{0, 0, 40, 40}, csCocheVerteAvecCadre, true);
  EXPECT_EQ(r.Width(), 12);
  // Centred in the width: (40 - 12) / 2 = 14.
  EXPECT_EQ(r.Left, 14);
  // The height used is that of a default row and not the 40 of the cell, so the check stays level
  // with the first row when the cell is taller.
  EXPECT_EQ(r.Top, (l.DefaultRowHeight() - 12) / 2);
  // Without a check the returned rectangle has no width, so a caller that reserves room for it
  // reserves none.
  EXPECT_EQ(l.DrawStdCoche(TRect{0, 0, 40, 40}, csPasDeCoche, false).Width(), 0);
}

TEST(ElementsCellules, GroupedLevelsAndTotalsTakeTheirColours) {
  PlancheElements p;
  TKerbelListe& l = *p.Liste;
  const TJeuxCouleurs& jeu = JeuxCouleurs()[0];
  // One level among a number of levels, and the background expected for it.
  struct Cas {
    int Niveau, Niveaux;
    TColor Attendu;
  };
  // The scale of colours shifts with the number of levels. With 7 levels, level 1 is dark and
  // level 2 medium; with 4, level 1 starts at medium, level 2 is light and level 3 grey; with 2,
  // level 1 is light at once.
  const Cas cas[] = {{1, 2, jeu.CouleurClaire}, {4, 0, jeu.CouleurClaire}, {1, 4, jeu.CouleurMoyen},
                     {2, 4, jeu.CouleurClaire}, {3, 4, 0xDCDBD9},          {1, 7, jeu.CouleurFoncee},
                     {2, 7, jeu.CouleurMoyen},  {4, 7, 0xDCDBD9},          {6, 7, 0xE2E2E2},
                     {4, 4, 0xE2E2E2}};  // the detail row: a cell that can't be edited
  for (const Cas& c : cas)
    EXPECT_EQ(l.CouleurFondCumul({gdAlternate2}, c.Niveau, c.Niveaux),
              c.Niveau == 4 && c.Niveaux == 4 ? TColor{0xEDEDED} : c.Attendu)
        << c.Niveau << "/" << c.Niveaux;
  // Level 1 of 7 has the dark background, so its text colour is expected to be the one that
  // contrasts with that background, computed by the same helper instead of written as a number.
  EXPECT_EQ(l.CouleurTexteCumul({}, 1, 7), ChoisirCouleurTexteContrastee(jeu.CouleurFoncee));
  l.SetNombreNiveaux(4);
  // A count of -1 stands for the grid's own number of levels. It was just set to 4, so level 3
  // gives the same grey as the 3 of 4 in the table.
  EXPECT_EQ(l.CouleurFondCumul({}, 3, -1), TColor{0xDCDBD9});
  // The last level is the detail row and has no level colour, whereas with a count of -2 even
  // level 9 has one.
  EXPECT_FALSE(TKerbelListe::NiveauAvecCouleur(4, 4));
  EXPECT_TRUE(TKerbelListe::NiveauAvecCouleur(9, -2));

  // Both are written by CouleursTotal and used again for each call, so a call that left them alone
  // would show the values of the one before.
  TColor fond, texte;
  l.CouleursTotal({gdAlternate1, gdAlternate2}, tsDarkTotal, fond, texte);
  EXPECT_EQ(fond, TColor{0x4B4B4B});
  EXPECT_EQ(texte, TColor{0xFFFFFF});
  l.CouleursTotal({gdAlternate2}, tsLightTotal, fond, texte);
  EXPECT_EQ(fond, TColor{0xEDEDED});
  EXPECT_EQ(texte, TColor{0x000000});
  // Dark theme: the same totals.
  PlancheElements sombre(true);
  // The dark fixture is built while the light one still lives and stays until the end of the test,
  // so the checks on l below run after the dark theme was installed.
  sombre.Liste->CouleursTotal({gdAlternate1}, tsDarkTotal, fond, texte);
  EXPECT_EQ(fond, TColor{0x4B4B4B});

  // A custom background replaces the total's here.
  TypeInfosCell infos;
  infos.FLookCell = lcTotal;
  infos.FTotalStyle = tsLightTotal;
  // A TColor has its blue byte first: this is red FF, green C0 and blue 00, an orange that none of
  // the total colours above could be mistaken for.
  infos.FCustomBkgColor = 0x00C0FF;
  EXPECT_TRUE(l.RemplirFondTotal(infos, TRect{0, 0, 10, 10}, {gdAlternate2}));
  // The pixel is read inside the 10 by 10 rectangle, which proves that the custom colour was
  // really painted and not merely accepted.
  EXPECT_EQ(ColorToRGB(l.GetCanvasDessin().Pixels(5, 5)), TColor{0x00C0FF});
  infos.FLookCell = lcStd;
  // The custom colour is still set in infos: the look of the cell decides, and a standard cell is
  // refused so that its caller fills it another way.
  EXPECT_FALSE(l.RemplirFondTotal(infos, TRect{20, 0, 30, 10}, {}));
}

// Drawing writes the selection into the nodes of the document itself, so the next drawing has to
// undo it. The test follows the flags and the background of two spans through three drawings of
// one document.
TEST(ElementsCellules, ASelectedHtmlCellShowsOnlyItsNodeSelectedAndPutsItsBackgroundBack) {
  PlancheElements p;
  TKerbelListe& l = *p.Liste;
  THtmlDocument document;
  // The second span has a background of its own, so that putting it back can be told from simply
  // clearing it.
  document.SetHTMLString(u"<span>un</span> <span style=\"background-color: #00FF00\">deux</span>");
  ASSERT_TRUE(document.PrepareDocument());
  std::vector<THtmlContent*> spans;
  // The nodes belong to the document and are kept here as plain pointers, good as long as it lives
  // and is not parsed again.
  for (THtmlContent* n : document.FlatChildNodes())
    if (auto* e = dynamic_cast<THtmlInLine*>(n); e && e->InLineType() == hiSpan) spans.push_back(n);
  // Fatal, because both spans are reached by index from here on.
  ASSERT_EQ(spans.size(), 2u);
  const TColor fondAvant = spans[1]->ColorBack();
  const TRect cellule{0, 0, 200, 20};
  l.DrawStdHTMLCache(cellule, &document, {gdSelected}, spans[1], false);
  EXPECT_FALSE(spans[0]->Selected());
  EXPECT_TRUE(spans[1]->Selected());
  EXPECT_EQ(spans[1]->ColorBack(), l.CouleurSelection());
  ASSERT_EQ(l.DocumentsHtmlPeints().size(), 1u);
  // Drawn again without the selected state: the flag falls and the span's own background returns
  // in place of the selection colour.
  l.DrawStdHTMLCache(cellule, &document, {}, nullptr, false);
  EXPECT_FALSE(spans[1]->Selected());
  EXPECT_EQ(spans[1]->ColorBack(), fondAvant);
  // Every node selected without a node given.
  l.DrawStdHTMLCache(cellule, &document, {gdSelected}, nullptr, false);
  EXPECT_TRUE(spans[0]->Selected());
  EXPECT_TRUE(spans[1]->Selected());
  // Three drawings of the same document still make one entry in the list of painted documents.
  EXPECT_EQ(l.DocumentsHtmlPeints().size(), 1u);
}

TEST(ElementsCellules, ADocumentFreedLeavesThePaintedList) {
  PlancheElements p;
  TKerbelListe& l = *p.Liste;
  {
    // The inner block ends the document's life before the grid's. Here the document is not
    // prepared by hand before it is drawn.
    THtmlDocument document;
    document.SetHTMLString(u"<b>gras</b>");
    l.DrawStdHTMLCache(TRect{0, 0, 100, 20}, &document, {}, nullptr, true);
    EXPECT_EQ(l.DocumentsHtmlPeints().size(), 1u);
  }
  // The list holds plain pointers, so an entry left behind would point to freed memory.
  EXPECT_TRUE(l.DocumentsHtmlPeints().empty());
}

// While the libraries' debug option is on, every HTML document drawn gets its red source button at
// the top-left of its box, drawn over the cell and keeping the document; the next paint frees it; a
// document freed meanwhile is no longer kept; without the option, no button.
TEST(ElementsCellules, AnHtmlCellGetsItsSourceButtonOnlyWhileTheDebugOptionIsOn) {
  PlancheElements p;
  TKerbelListe& l = *p.Liste;
  // Saves the global option and puts it back in its destructor, so that a fatal assertion leaving
  // the test early does not change the option for the tests that follow.
  struct Remise {
    bool Avant = OptionsLibrairies().debug;
    ~Remise() { OptionsLibrairies().debug = Avant; }
  } remise;
  // Collects the source buttons from the three control lists. The pointers belong to the grid, so
  // the search is made again at each call instead of keeping a result that a paint could free.
  const auto boutons = [&] {
    std::vector<THtmlDebugButton*> trouves;
    for (int32_t liste = 0; liste < 3; ++liste)
      for (const auto& controle : l.ControlesDessines(liste))
        if (auto* bouton = dynamic_cast<THtmlDebugButton*>(controle.get())) trouves.push_back(bouton);
    return trouves;
  };
  // Counts the pixels of pure red, FF in the low byte of a TColor. Edge pixels blended with the
  // background are not counted, which is why the check below asks for more than 0 and not for a
  // number.
  const auto rouges = [&](const TRect& AR) {
    int n = 0;
    for (int y = AR.Top; y < AR.Bottom; ++y)
      for (int x = AR.Left; x < AR.Right; ++x) n += ColorToRGB(l.GetCanvasDessin().Pixels(x, y)) == TColor{0x0000FF};
    return n;
  };
  // Held by a unique_ptr so that it can be freed in the middle of the test while its button still
  // exists.
  auto document = std::make_unique<THtmlDocument>();
  document->SetHTMLString(u"<b>gras</b>");
  l.DrawStdHTMLCache(TRect{40, 30, 240, 60}, document.get(), {}, nullptr, true);
  ASSERT_EQ(l.DocumentsHtmlPeints().size(), 1u);
  // Read after the drawing, which lays the document out in the cell. The cell starts at (40, 30),
  // so a button wrongly placed at the corner of the grid would miss the zone.
  const TRect boite = document->Rects().front();
  const TRect zone{boite.Left, boite.Top, boite.Left + l.TailleCarre(), boite.Top + l.TailleCarre()};

  // Set explicitly, so that the test does not depend on the value the option had.
  OptionsLibrairies().debug = false;
  l.PlacerBoutonsDebugHtml();
  EXPECT_TRUE(boutons().empty());
  EXPECT_EQ(rouges(zone), 0);

  OptionsLibrairies().debug = true;
  l.PlacerBoutonsDebugHtml();
  ASSERT_EQ(boutons().size(), 1u);
  // This reference is good until the next paint frees the button; it must not be used after
  // Peindre.
  THtmlDebugButton& bouton = *boutons().front();
  EXPECT_EQ(l.ControlesDessines(0).back().get(), &bouton);
  EXPECT_EQ(bouton.FName, u"DebugHtml");
  EXPECT_EQ(bouton.FHint, u"Voir le source HTML de la cellule");
  EXPECT_EQ(bouton.FHtmlDoc, document.get());
  EXPECT_TRUE(bouton.GetVisible());
  EXPECT_EQ(bouton.GetColors(), TCtrlColors::CreateMulti(0x0000FF, 0xFFFFFF, clNone, 0));
  EXPECT_EQ(bouton.GetBoundsRect(), zone);
  // The bug pictogram drawn in red over the cell.
  EXPECT_GT(rouges(zone), 0);

  // Its document freed: the button keeps none.
  document.reset();
  // The button outlives its document here, so a pointer it had kept would dangle.
  EXPECT_EQ(bouton.FHtmlDoc, nullptr);
  // The next paint frees the buttons of the last one.
  l.Peindre();
  // The option is still on, but the document that had the button is gone, so there is nothing left
  // to place a new one for.
  EXPECT_TRUE(boutons().empty());
}

// Every renderer once, on the grid's own bitmap, in one theme.
void DessinerPlanche(TKerbelListe& AL) {
  // The board has three columns, 134 apart, and rows 26 apart. A block draws its cells and then
  // moves ligne on, so inserting a row shifts what follows, changes both reference pictures and
  // needs a taller bitmap.
  TCanvas& c = AL.GetCanvasDessin();
  const int w = 130, h = 22;
  int ligne = 0;
  // Takes ligne by reference and so follows the current row. On row 2, cellule(1) is Left 4 + 134
  // = 138, Top 4 + 52 = 56, Right 268 and Bottom 78.
  auto cellule = [&](int ACol) {
    return TRect{4 + ACol * (w + 4), 4 + ligne * (h + 4), 4 + ACol * (w + 4) + w, 4 + ligne * (h + 4) + h};
  };
  // Called before each block, so that a bold style or a colour left on the canvas by one renderer
  // does not run into the next.
  auto police = [&] {
    AL.AppliquerPoliceCellule();
    c.Font().SetColor(clBlack);
  };
  police();
  // Standard cells in every state.
  const TListZiZDrawState etats[] = {
      {gdAlternate1}, {gdAlternate2}, {gdNotEditable, gdAlternate1}, {gdNotEditable, gdAlternate2}, {gdSelected}};
  for (int i = 0; i < 5; ++i) {
    AL.DrawStdCell(cellule(i % 3), u"Standard", etats[i], taLeftJustify, {}, clNone, bsSolid, taVerticalCenter);
    // Five states for three columns: the first three fill row 0, the last two start row 1, and the
    // red text below takes the cell that remains there.
    if (i % 3 == 2) ++ligne;
  }
  AL.DrawStdCell(cellule(2), u"Rouge", {gdAlternate2}, taRightJustify, {fsBold}, clRed, bsSolid, taVerticalCenter);
  ++ligne;
  police();
  AL.DrawFixedCell(cellule(0), u"Fixe", {gdFixed, gdNotEditable}, taCenter, {}, clNone, bsSolid, taVerticalCenter);
  AL.DrawFixedCell(cellule(1), u"Éditable", {gdFixed}, taLeftJustify, {}, clNone, bsSolid, taVerticalCenter);
  AL.DrawShadeCell(cellule(2), u"Grisé", {}, taLeftJustify, {});
  ++ligne;
  police();
  AL.DrawDeactivatedCell(cellule(0));
  // The words are given without accents and with ss, while the two cells hold an accented word and
  // a sharp s, so the pictures show how the marking treats both.
  AL.SetMotsRecherche(TKerbelListe::MotsDeRecherche(u"eleve strasse"));
  AL.DrawStdCell(cellule(1), u"une élève", {gdAlternate2}, taLeftJustify, {}, clNone, bsSolid, taVerticalCenter);
  AL.DrawStdCell(cellule(2), u"la straße", {gdAlternate1}, taCenter, {}, clNone, bsSolid, taVerticalCenter);
  ++ligne;
  police();
  // Two rows high with the gap between them: 2 * 22 + 4 = 48. It takes the first column of this
  // row and of the next, which is why both use cellule(1) and cellule(2) for the rest.
  const TRect haute{4, 4 + ligne * (h + 4), 4 + w, 4 + ligne * (h + 4) + 2 * h + 4};
  AL.DrawStdCell(haute, u"deux lignes pour une élève attentive", {gdAlternate2}, taLeftJustify, {}, clNone, bsSolid,
                 taAlignTop);
  // Cleared so that no later text of the board is marked.
  AL.SetMotsRecherche({});
  police();
  const TKBPngImage* coche = TKerbelListe::GetImageCoche(csCocheVerteAvecCadre, false);
  AL.DrawPicCell(cellule(1), coche, {gdAlternate2}, taLeftJustify, taVerticalCenter, u"Image", taLeftJustify, {},
                 clNone, bsSolid);
  AL.DrawPicShadeCell(cellule(2), coche, taRightJustify, taVerticalCenter, {}, u"Ombre", taLeftJustify, {});
  ++ligne;
  police();
  // A nearly white pictogram on a light cell, then below a black one on a selected cell: two cases
  // where the colour asked has little contrast with what is behind it.
  TypeInfoChar clair = TypeInfoChar::CreateBasic(C_icon_utilisateur, 0xF0F0F0, efsNormal, rGrand);
  clair.HintPiktFont = u"clair";
  AL.DrawPiktFontCell(cellule(1), clair, {gdAlternate2}, taLeftJustify, taVerticalCenter, u"Pâle", taLeftJustify, {},
                      clNone, bsSolid);
  TypeInfoChar sombre = TypeInfoChar::CreateBasic(C_icon_bug, clBlack, efsNormal, rNormal);
  AL.DrawPiktFontCell(cellule(2), sombre, {gdSelected}, taCenter, taVerticalCenter, u"", taLeftJustify, {}, clNone,
                      bsSolid);
  ++ligne;
  police();
  TShapeInfos forme;
  forme.CreateFull(csRoundRect, u"AB", TCtrlColors::CreateMulti(clWhite, 0x2050C0, 0x2050C0, clNone), u"forme", pFin);
  AL.DrawShapeCell(cellule(0), forme, {gdAlternate1}, taLeftJustify, taVerticalCenter, u"Forme", taLeftJustify, {},
                   clNone, bsSolid);
  int x = cellule(1).Left;
  // A strip of 20 for each kind, the normal checks at x and the small ones 120 further right. The
  // cell background is filled under the normal ones alone; the small ones are drawn straight on
  // the board.
  for (int genre = csCocheVerteAvecCadre; genre <= csCocheVideInactiveAvecCadre; ++genre) {
    AL.FillStdCell(TRect{x, cellule(1).Top, x + 20, cellule(1).Bottom}, {gdAlternate2});
    AL.DrawStdCoche(TRect{x, cellule(1).Top, x + 20, cellule(1).Bottom}, static_cast<TypeCocheSelec>(genre), false);
    AL.DrawStdCoche(TRect{x + 120, cellule(1).Top, x + 140, cellule(1).Bottom}, static_cast<TypeCocheSelec>(genre),
                    true);
    x += 20;
  }
  ++ligne;
  police();
  // Selected HTML nodes take the grid's selection colour, so it is refreshed before the drawings
  // that use it.
  AL.ActualiserCouleurSelection();
  AL.DrawStdHTML(cellule(0), u"<b>gras</b> et <i>italique</i>", {gdAlternate2}, false);
  THtmlDocument document;
  document.SetHTMLString(u"<span>un </span><span>deux</span><span> trois</span>");
  document.PrepareDocument();
  THtmlContent* noeud = nullptr;
  // There are three spans, so the node is chosen by its text as well as by its type.
  for (THtmlContent* n : document.FlatChildNodes())
    if (auto* e = dynamic_cast<THtmlInLine*>(n);
        e && e->InLineType() == hiSpan && THtmlDocument::GetNodeText(n) == u"deux")
      noeud = n;
  // Drawn selected and then unselected in the same cell, which must keep no trace of the
  // selection; the next cell shows the same node selected, for comparison.
  AL.DrawStdHTMLCache(cellule(1), &document, {gdSelected}, noeud, false);
  AL.DrawStdHTMLCache(cellule(1), &document, {}, nullptr, false);
  AL.DrawStdHTMLCache(cellule(2), &document, {gdSelected}, noeud, false);
  ++ligne;
  police();
  AL.DrawTotalCell(cellule(0), u"Total foncé", {gdAlternate1}, taLeftJustify, tsDarkTotal, {fsBold}, clNone,
                   taVerticalCenter);
  AL.DrawTotalCell(cellule(1), u"Total clair", {gdAlternate2}, taLeftJustify, tsLightTotal, {fsBold}, clNone,
                   taVerticalCenter);
  AL.DrawEditableTotalCell(cellule(2), u"Moyen", {gdAlternate1}, taRightJustify, tsAverage, {}, clNone);
  ++ligne;
  // Four columns of their own, 99 apart and 95 wide: level 1 goes from 4 to 99 and level 4 from
  // 301 to 396. The count of 7 makes the scale start at the dark colour.
  for (int niveau = 1; niveau <= 4; ++niveau) {
    police();
    const TRect r{4 + (niveau - 1) * 99, 4 + ligne * (h + 4), 4 + niveau * 99 - 4, 4 + ligne * (h + 4) + h};
    AL.DrawStdCumul(r, u"Niveau " + IntToStr(niveau), {}, niveau, 7, taLeftJustify, {fsBold}, 0);
  }
  ++ligne;
  police();
  AL.DrawEditableCumul(cellule(0), u"Cumul éditable", {}, taLeftJustify, 2, 4, {});
  AL.DrawPicCumul(cellule(1), coche, taRightJustify, taVerticalCenter, {}, u"Image", 1, 4, taLeftJustify);
}

// Each theme gets a new fixture, destroyed at the end of its turn, so nothing drawn in light is
// left on the dark board.
TEST(ElementsCellules, EveryRendererMatchesItsReferenceInBothThemes) {
  for (bool sombre : {false, true}) {
    // Three columns end at 4 + 3 * 134 = 406, within 410, and DessinerPlanche uses 11 rows of 26
    // below a margin of 4, which makes 290.
    PlancheElements p(sombre, 410, 4 + 11 * 26);
    // Checked before drawing: with other fonts the texts would differ from the reference and the
    // comparison would say nothing about the renderers.
    ASSERT_EQ(VerifierPolicesEpinglees(), "");
    DessinerPlanche(*p.Liste);
    EXPECT_TRUE(ComparerAvecReference(p.Liste->BitmapPeinture(), sombre ? "rendus-sombre" : "rendus-clair"));
  }
}

}  // namespace
}  // namespace orv
