// The title renderers of the grid: which caption a title takes, the frame
// and colours of a title, pictures placed against their caption and their
// fall-backs, and the picture of every kind of title.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "foundation/properties/PiktFontCodes.h"
#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/PanneauListeEssai.h"
#include "lists/grid/KerbelListe.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "ui/controls/KBDrawControls.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/GestionCacheImages.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {
namespace {

// A grid whose paint bitmap (AW x AH, white) is the drawing board, with the
// program's pictures and the pictogram font, in the light theme.
struct PlancheTitres {
  PlancheTitres(int AW, int AH) : Forme(std::make_unique<TForm>(nullptr)) {
    // The switch to the light theme comes before the pictures are declared and the list is
    // created, so both start out under the theme that the colour checks expect.
    OptionsLibrairies().GestionThemesVCL.ModeSombre = false;
    DeclarerRessourcesDessin();
    DeclarerPictogrammes();
    ChargerPolicePikt();
    Cache = Creer<TGestionCacheImages>(true);
    // The dictionary is shared by the whole process, so an entry already there for this interface
    // is taken out before the board's own cache goes in. The destructor removes the entry again.
    // Two boards alive together would share this one registration, and the first to go would take
    // it from the other.
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
    TSingletonDictionnaireExtensions::AjouterExtensions(
        {IGestionCacheImages::IID}, Ref<IInterface>(static_cast<IGestionCacheImages*>(Cache.get())));
    Forme->SetBounds(10, 10, 500, 300);
    Liste = CreerListe<TKerbelListe>(Forme.get(), &Panneau);
    Liste->SetParent(Forme.get());
    Liste->AppliquerJeuCouleurs(JeuxCouleurs()[0]);
    Liste->BitmapPeinture().SetSize(AW, AH);
    TCanvas& c = Liste->GetCanvasDessin();
    // The probes count on this ground: a pixel the renderer must not touch, such as x = 9 beside a
    // cell that starts at 10, has to read as white.
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(clWhite);
    c.FillRect(TRect{0, 0, AW, AH});
    Liste->MesurerZero();
  }
  ~PlancheTitres() {
    Liste->Terminer();
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
    OptionsLibrairies().GestionThemesVCL.ModeSombre = FAvant;
  }
  // ColorToRGB turns a system colour into its real value, so a pixel can be compared with a
  // constant or with a list colour passed through the same conversion.
  TColor Pixel(int AX, int AY) { return ColorToRGB(Liste->GetCanvasDessin().Pixels(AX, AY)); }
  // Whether the two areas of the board, AA and AB's size from their corners, hold the same pixels.
  bool MemesPixels(const TRect& AA, TPoint AB) {
    // AB gives a corner only, the size comes from AA, and the scan stops at the first difference.
    // An empty AA gives true without reading a pixel, so a caller must pass a rectangle that has
    // an area.
    for (int y = 0; y < AA.Height(); ++y)
      for (int x = 0; x < AA.Width(); ++x)
        if (Pixel(AA.Left + x, AA.Top + y) != Pixel(AB.X + x, AB.Y + y)) return false;
    return true;
  }
  // The initialiser runs before the constructor's body changes the option, so this holds the theme
  // in use before the board. The destructor writes it back for the tests that follow.
  const bool FAvant = OptionsLibrairies().GestionThemesVCL.ModeSombre;
  // The list is given the address of this panel. Members are destroyed in reverse order, so
  // declaring it before the form keeps it alive until the form is gone.
  TPanneauListeEssai Panneau;
  std::unique_ptr<TForm> Forme;
  TKerbelListe* Liste = nullptr;
  Ref<TGestionCacheImages> Cache;
};

// A square picture of one colour.
std::unique_ptr<TBitmap> ImageTitre(int ACote, TColor ACouleur) {
  auto b = std::make_unique<TBitmap>();
  b->SetSize(ACote, ACote);
  b->Canvas().Brush().SetColor(ACouleur);
  b->Canvas().FillRect(TRect{0, 0, ACote, ACote});
  return b;
}

// An export canvas serves as the probe: it records the text of the title, so the caption chosen is
// read as a string and not guessed from pixels.
TEST(TitresListe, ACaptionTooWideGivesTheShortOneExceptWhenMeasuringUnsizedColumns) {
  PlancheTitres p(200, 60);
  TKerbelListe& l = *p.Liste;
  struct Cas {
    const char* Nom;
    TModeExport Mode;
    bool TaillesUtilisateur;
    int Largeur;
    const char16_t* Attendu;
  };
  // The two measuring rows have widths that would give the opposite answer under the plain rule of
  // fit: 40 pixels are too few for the long caption, yet it is expected, and 190 are enough for
  // it, yet the short one is.
  const Cas cas[] = {
      {"fits", meCSV, false, 190, u"Nom de famille"},
      {"too wide", meCSV, false, 40, u"Nom"},
      {"measuring a grid the user does not size", meCalcSize, false, 40, u"Nom de famille"},
      {"measuring a grid the user sizes", meCalcSize, true, 190, u"Nom"},
  };
  for (const Cas& c : cas) {
    // One list serves the four cases, so goColSizing is first taken out and then put back if the
    // case asks for it. Otherwise a case would inherit the option from the one before.
    TListOptions options = l.Options() - TListOptions{goColSizing};
    if (c.TaillesUtilisateur) options = options + TListOptions{goColSizing};
    l.SetOptions(options);
    TCanvasExportCSV& enr = l.CreerCanvasExport(c.Mode);
    const TRect cellule{0, 0, c.Largeur, 30};
    enr.PrepareNextCellExportCSV(cellule);
    l.DrawTitle(cellule, u"Nom de famille", u"Nom", false, clNone, clNone, clNone, {});
    // An assertion and not an expectation, because the next line reads element 0. One text exactly
    // also shows that the title was not written in both its forms.
    ASSERT_EQ(enr.Textes().size(), 1u) << c.Nom;
    EXPECT_EQ(enr.Textes()[0].Texte, c.Attendu) << c.Nom;
    l.LibererCanvasExport();
  }
}

TEST(TitresListe, AFramedUnfilledTitleReadsFrameRingThenBackground) {
  PlancheTitres p(200, 60);
  TKerbelListe& l = *p.Liste;
  // The probes below tell the ring from the background by colour alone, so with equal colours they
  // would prove nothing.
  ASSERT_NE(l.CouleurLignesFixes(), l.CouleurFondTitre());
  // Right and bottom are exclusive, so the last pixel of this cell is (109, 39). The probes at y =
  // 25 and x = 60 lie halfway along the sides, away from the corners, and the caption is empty so
  // that no glyph can cover them.
  const TRect cellule{10, 10, 110, 40};
  l.DrawTitleExt(cellule, u"", clRed, taCenter, taVerticalCenter, false, clNone, clNone, {});
  // From the outside in, on the left side and on the top side.
  EXPECT_EQ(p.Pixel(10, 25), clRed);
  EXPECT_EQ(p.Pixel(11, 25), ColorToRGB(l.CouleurLignesFixes()));
  EXPECT_EQ(p.Pixel(12, 25), ColorToRGB(l.CouleurFondTitre()));
  EXPECT_EQ(p.Pixel(60, 10), clRed);
  EXPECT_EQ(p.Pixel(60, 11), ColorToRGB(l.CouleurLignesFixes()));
  EXPECT_EQ(p.Pixel(60, 12), ColorToRGB(l.CouleurFondTitre()));
  EXPECT_EQ(p.Pixel(109, 39), clRed);
  EXPECT_EQ(p.Pixel(9, 25), clWhite);  // nothing outside the cell
  // Filled: the frame two pixels in, on the given background.
  l.DrawTitleExt(TRect{120, 10, 190, 40}, u"", clBlue, taCenter, taVerticalCenter, true, clNone, clYellow, {});
  // The cell starts at x = 120: offset 1 is already background, offset 2 is the frame, and offset
  // 10 is background again, so the frame is a line and not a block.
  EXPECT_EQ(p.Pixel(121, 25), clYellow);
  EXPECT_EQ(p.Pixel(122, 25), clBlue);
  EXPECT_EQ(p.Pixel(130, 25), clYellow);
}

TEST(TitresListe, TheTextOfAnUnfilledTitleIsBoldInTheTitleColourWhateverIsPassed) {
  PlancheTitres p(300, 100);
  TKerbelListe& l = *p.Liste;
  // The three cells are 140 by 30, so a centred caption falls at the same offset in each and the
  // areas can be compared pixel by pixel.
  const TRect a{0, 0, 140, 30}, b{150, 0, 290, 30}, c{0, 40, 140, 70};
  // The text colour, background and style passed here are all unlike those of the second title.
  // Equal pixels therefore mean that an unfilled title ignores the three.
  l.DrawTitleExt(a, u"Classe", clNone, taCenter, taVerticalCenter, false, clRed, clBlue, {fsItalic});
  l.DrawTitleExt(b, u"Classe", clNone, taCenter, taVerticalCenter, true, clNone, clNone, {fsBold});
  l.DrawTitleExt(c, u"Classe", clNone, taCenter, taVerticalCenter, true, clNone, clNone, {});
  EXPECT_TRUE(p.MemesPixels(a, TPoint{b.Left, b.Top}));
  EXPECT_FALSE(p.MemesPixels(a, TPoint{c.Left, c.Top}));  // the probe sees the weight
  // The absence of red would also hold for a title drawn without its text, so the loop must find
  // at least one pixel of the title's text colour as well.
  bool encre = false;
  for (int y = a.Top; y < a.Bottom; ++y)
    for (int x = a.Left; x < a.Right; ++x) {
      EXPECT_NE(p.Pixel(x, y), clRed);
      encre = encre || p.Pixel(x, y) == ColorToRGB(l.GetCouleurTexteTitre());
    }
  EXPECT_TRUE(encre);
}

TEST(TitresListe, PicturesMoveToTheOtherSideWhenTheCaptionLeavesNoRoom) {
  PlancheTitres p(300, 100);
  TKerbelListe& l = *p.Liste;
  const auto image = ImageTitre(16, clGreen);
  const TRect cellule{0, 0, 120, 20};
  const String longue = u"Une légende bien trop longue pour la colonne";
  // With no room for a centred group, the picture goes to the side it had in the group: the left
  // when the text is on its right, the right when the text is on its left. The result must equal
  // that of the position that asks for this side directly.
  const TypeRectsElementTexte centre = l.DrawPicTitle(cellule, image.get(), ptpCenterPicRightTxt, longue, u"");
  const TypeRectsElementTexte gauche = l.DrawPicTitle(cellule, image.get(), ptpLeftPicCenterTxt, longue, u"");
  EXPECT_EQ(centre.RectElement, gauche.RectElement);
  EXPECT_EQ(centre.RectTexte, gauche.RectTexte);
  EXPECT_EQ(gauche.RectElement.Left, cellule.Left + l.EspaceTitre());
  EXPECT_TRUE(centre.TexteReduit);
  const TypeRectsElementTexte centreG = l.DrawPicTitle(cellule, image.get(), ptpCenterPicLeftTxt, longue, u"");
  const TypeRectsElementTexte droite = l.DrawPicTitle(cellule, image.get(), ptpRightPicCenterTxt, longue, u"");
  EXPECT_EQ(centreG.RectElement, droite.RectElement);
  EXPECT_EQ(droite.RectElement.Right, cellule.Right - l.EspaceTitre());

  // Room for both: the group centred, the picture left of the text.
  const TypeRectsElementTexte large =
      l.DrawPicTitle(TRect{0, 30, 300, 50}, image.get(), ptpCenterPicRightTxt, u"Photo", u"");
  EXPECT_FALSE(large.TexteReduit);
  // A picture pushed to the left would sit at the title margin. Being past 100 in a cell 300 wide
  // shows that the group was centred.
  EXPECT_GT(large.RectElement.Left, 100);
  EXPECT_GE(large.RectTexte.Left, large.RectElement.Right);
}

TEST(TitresListe, ANarrowPictureTitleTakesTheShortCaptionWrapsItThenDropsIt) {
  PlancheTitres p(300, 200);
  TKerbelListe& l = *p.Liste;
  const auto image = ImageTitre(16, clGreen);
  // The short caption fits beside the picture.
  TypeRectsElementTexte r =
      l.DrawPicTitle(TRect{0, 0, 70, 20}, image.get(), ptpLeftPicCenterTxt, u"Photographie", u"Ph.");
  // The two flags are independent: taking the short caption is not a reduction as long as that
  // caption fits whole on its line.
  EXPECT_TRUE(r.TitreCourtUtilise);
  EXPECT_FALSE(r.TexteReduit);
  // Too wide even short, in a tall cell: wrapped on several lines.
  r = l.DrawPicTitle(TRect{0, 30, 80, 110}, image.get(), ptpLeftPicCenterTxt, u"Photographie de classe",
                     u"Photo de classe");
  EXPECT_TRUE(r.TexteReduit);
  // The text rectangle must be higher than one line measured on the same canvas, which tells a
  // wrapped caption from one cut short on a single line.
  EXPECT_GT(r.RectTexte.Height(), l.GetCanvasDessin().TextHeight(u"0"));
  // No room at all: the caption goes, the picture is centred.
  const TRect etroite{100, 0, 130, 20};
  r = l.DrawPicTitle(etroite, image.get(), ptpLeftPicCenterTxt, u"Photographie", u"Ph.");
  // A dropped caption still gives a rectangle, of no width, against the right edge of the cell and
  // as high as the cell.
  EXPECT_EQ(r.RectTexte, (TRect{130, 0, 130, 20}));
  // Equal margins on both sides: an element 16 wide in this cell of 30 leaves 7 on each, from 107
  // to 123.
  EXPECT_EQ(r.RectElement.Left - etroite.Left, etroite.Right - r.RectElement.Right);
}

TEST(TitresListe, CheckTitlesAndTheTitleContentOfAColumn) {
  PlancheTitres p(300, 100);
  TKerbelListe& l = *p.Liste;
  const TRect coche = l.DrawStdCocheTitle(TRect{0, 0, 40, 30}, csCocheVerteAvecCadre);
  // The mark is centred in its cell of 40 by 30: (40 - 16) / 2 = 12 from the left and (30 - 16) /
  // 2 = 7 from the top.
  EXPECT_EQ(coche.Width(), 16);
  EXPECT_EQ(coche.Left, 12);
  EXPECT_EQ(coche.Top, 7);
  EXPECT_EQ(l.DrawStdCocheTitle(TRect{0, 0, 40, 30}, csPasDeCoche).Width(), 0);

  // A column's text title goes through the title renderer: the text rectangle noted twice.
  l.AjouterColonne(CreerColonne<TInfoColonneTexteEssai>(u"Eleve", 100));
  TAbstractInfoColonne& colonne = *l.ColonnesAffichees()[0];
  TContenuTitreListe contenu;
  contenu.Genre = TContenuTitreListe::Texte;
  contenu.Zone = TRect{0, 40, 200, 70};
  contenu.TexteLong = u"Élève";
  contenu.Couleurs = TCtrlColors{clNone, clNone, clNone, clNone};
  TRect image, texte;
  l.DessinerContenuTitre(colonne, contenu, image, texte);
  // Checked before the equality below, which two empty rectangles would satisfy too.
  EXPECT_GT(texte.Width(), 0);
  EXPECT_EQ(image, texte);
}

// Every kind of title on one board: long and short captions, framed and
// filled titles, picture titles in the four positions, a dropped caption, a
// check title, pictogram and shape titles, and a column's title with its
// three buttons.
void DessinerPlancheTitres(TKerbelListe& AListe, TAbstractInfoColonne& AColonne) {
  TKerbelListe& l = AListe;
  const auto image = ImageTitre(16, 0x2E8B57);
  // The same two captions are drawn at 140 and then at 40 pixels, so the width alone can change
  // which one appears.
  l.DrawTitle(TRect{0, 0, 140, 30}, u"Nom de famille", u"Nom", false, clNone, clNone, clNone, {});
  l.DrawTitle(TRect{142, 0, 182, 30}, u"Nom de famille", u"Nom", false, clNone, clNone, clNone, {});
  l.DrawTitleExt(TRect{184, 0, 300, 30}, u"Encadré", 0x0000C0, taCenter, taVerticalCenter, false, clNone, clNone, {});
  l.DrawTitleExt(TRect{302, 0, 418, 30}, u"Rempli", 0xC00000, taCenter, taVerticalCenter, true, clWhite, 0x704010,
                 {fsItalic});
  const TPicTextPosition positions[] = {ptpLeftPicCenterTxt, ptpRightPicCenterTxt, ptpCenterPicLeftTxt,
                                        ptpCenterPicRightTxt};
  // The cells are 102 wide every 104 pixels, so the last runs from 312 to 414 and stays within the
  // board's 420.
  for (int i = 0; i < 4; ++i)
    l.DrawPicTitle(TRect{i * 104, 32, i * 104 + 102, 62}, image.get(), positions[i], u"Photo", u"");
  l.DrawPicTitle(TRect{0, 64, 30, 94}, image.get(), ptpLeftPicCenterTxt, u"Photographie", u"Ph.");
  l.DrawStdCocheTitle(TRect{32, 64, 72, 94}, csCocheVerteAvecCadre);
  l.DrawPiktFontTitle(TRect{74, 64, 194, 94}, TypeInfoChar::CreateBasic(C_icon_utilisateur, clNone, efsNormal, rNormal),
                      ptpLeftPicCenterTxt, u"Élèves", u"");
  TShapeInfos forme;
  forme.CreateFull(csRoundRect, u"4e", TCtrlColors{clNone, 0xE0E0FF, 0x8080C0, clNone}, u"", pFin);
  l.DrawShapeTitle(TRect{196, 64, 316, 94}, forme, ptpRightPicCenterTxt, u"Niveau", u"");
  AColonne.DessinerTitre(TRect{0, 96, 260, 126}, u"Professeur principal", u"Prof.");
  // The buttons are painted by hand, after the title so that its ground does not cover them. A
  // button that was not declared is null and is skipped, as is a hidden one.
  for (TDrawButton* b : {AColonne.FBtnTitleAction, AColonne.FBtnTitlePopupMenu, AColonne.FBtnTitleParametre})
    if (b && b->GetVisible()) b->Paint();
}

void ComparerPlancheTitres() {
  PlancheTitres p(420, 128);
  // Other fonts would change the glyphs and make the comparison fail for a reason foreign to the
  // renderers, so the check comes before anything is drawn.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  TKerbelListe& l = *p.Liste;
  l.AjouterColonne(CreerColonne<TInfoColonneTexteEssai>(u"Professeur", 100));
  TAbstractInfoColonne& colonne = *l.ColonnesAffichees()[0];
  // The buttons must be declared before the board is drawn, since DessinerPlancheTitres paints
  // those it finds on the column.
  colonne.DeclarerBtnTitreParametre(u"", nullptr);
  colonne.DeclarerBtnTitrePopup(nullptr, u"", nullptr);
  colonne.DeclarerBtnTitreAction(TypeInfoChar::CreateBasic(0xF067, clNone, efsNormal, rNormal), u"Ajouter", nullptr,
                                 u"");
  DessinerPlancheTitres(l, colonne);
  EXPECT_TRUE(ComparerAvecReference(l.BitmapPeinture(), "titres"));
}

TEST(TitresListe, EveryTitleMatchesItsReference) { ComparerPlancheTitres(); }

// Run by the next test, in a program of its own under Xvfb.
TEST(TitresListeSousXvfb, TheSamePictureOnARealScreen) {
  // Run outside Xvfb, the test stops here and does not pass on a picture that never went through a
  // real X server.
  ASSERT_TRUE(SessionXvfb::EstSousXvfb());
  ComparerPlancheTitres();
}

TEST(TitresListe, TheTitlesPictureUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("TitresListeSousXvfb.*");
  // The exit code is not enough, since a GoogleTest run whose filter matches no test can also end
  // with 0. The count in the output proves that the one test ran; a second test in that suite
  // would need another count here.
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_THAT(r.Sortie, testing::HasSubstr("[  PASSED  ] 1 test")) << r.Sortie;
}

}  // namespace
}  // namespace orv
