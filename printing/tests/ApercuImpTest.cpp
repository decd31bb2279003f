/*
 * Checks the preview window's arithmetic and drawing through functions called without a window:
 * zoom steps and fitting, default size, page caption and the envelope frame of letters. Where the
 * frame depends on the documents, a scripted report's target supplies them; where it is drawn, a
 * bitmap receives it and single pixels are read back. The last test drives the page and copy
 * fields of the print dialog as one sequence, in which an entry is judged against the values left
 * by the earlier ones.
 */
#include "printing/fenetres/ApercuImp.h"

#include <gtest/gtest.h>

#include "platform/vcl/Graphics.h"
#include "printing/tests/RapportEssai.h"

namespace orv {
namespace {

TEST(ApercuImp, ZoomStepsAndTheirButtons) {
  struct Cas {
    TypeZoom Zoom, Moins, Plus;
    bool MoinsPossible, PlusPossible;
  };
  // A step is 20 and the result is held between 20 and 240. A button is off when a whole step no
  // longer fits, even if the zoom would still move: from 30 the step down lands on 20 instead of
  // 10, and from 230 the step up lands on 240 instead of 250.
  for (const Cas& cas : {Cas{20, 20, 40, false, true}, Cas{30, 20, 50, false, true}, Cas{40, 20, 60, true, true},
                         Cas{100, 80, 120, true, true}, Cas{220, 200, 240, true, true}, Cas{230, 210, 240, true, false},
                         Cas{240, 220, 240, true, false}}) {
    EXPECT_EQ(TApercuImp::ZoomMoins(cas.Zoom), cas.Moins) << int(cas.Zoom);
    EXPECT_EQ(TApercuImp::ZoomPlus(cas.Zoom), cas.Plus) << int(cas.Zoom);
    EXPECT_EQ(TApercuImp::ZoomMoinsPossible(cas.Zoom), cas.MoinsPossible) << int(cas.Zoom);
    EXPECT_EQ(TApercuImp::ZoomPlusPossible(cas.Zoom), cas.PlusPossible) << int(cas.Zoom);
  }
  // An A4 page (21 000 x 29 700 hundredths of mm) in 150 x 150 mm: the height decides, 0.505 -> 49.
  EXPECT_EQ(TApercuImp::ZoomAjuste(TSize{21000, 29700}, 150, 150, false), 49);
  // With the last argument true the width decides: 150 / 210 = 0.714 gives 70, one below the whole
  // percent as in the case above.
  EXPECT_EQ(TApercuImp::ZoomAjuste(TSize{21000, 29700}, 150, 150, true), 70);
  EXPECT_EQ(TApercuImp::ZoomAjuste(TSize{21000, 29700}, 5, 5, false), kZoomApercuMin);
  EXPECT_EQ(TApercuImp::ZoomAjuste(TSize{21000, 29700}, 9000, 9000, false), kZoomApercuMax);
}

TEST(ApercuImp, DefaultSizeAndPageLine) {
  // A small screen gives 95 % of its size in portrait (800 x 600 gives 760 x 570) and 85 % in
  // landscape; on 1920 x 1080 the expected sizes stay far below those shares.
  EXPECT_EQ(TApercuImp::TailleParDefaut(TSize{800, 600}, poPortrait), (TSize{760, 570}));
  EXPECT_EQ(TApercuImp::TailleParDefaut(TSize{1920, 1080}, poPortrait), (TSize{839, 889}));
  EXPECT_EQ(TApercuImp::TailleParDefaut(TSize{1000, 700}, poLandscape), (TSize{850, 595}));
  EXPECT_EQ(TApercuImp::TailleParDefaut(TSize{1920, 1080}, poLandscape), (TSize{1098, 739}));
  EXPECT_EQ(TApercuImp::TextePage(3, 12), u"Page 3 sur 12");
}

TEST(ApercuImp, TheEnvelopeFrameGoesOnTheFirstPageOfShortLetters) {
  essai::RapportEnregistre r;
  TListeDocuments& documents = r.Cible->Documents();
  // Letter A: pages 1 to 5; letter B: pages 6 to 11.
  for (int page = 1; page <= 11; ++page) documents.AjouterPage(page <= 5 ? u"A" : u"B", page, poPortrait, false, {});
  struct Cas {
    int Page;
    bool RectoVerso, Cadre;
  };
  // Letter A takes 5 sheets and gets the frame. B takes 6 single-sided and is refused, but 3 in
  // duplex and is accepted. Page 7 is not a first page, and page 12 belongs to no letter.
  for (const Cas& cas : {Cas{1, false, true}, Cas{2, false, false}, Cas{6, false, false}, Cas{6, true, true},
                         Cas{7, true, false}, Cas{12, false, false}}) {
    EXPECT_EQ(TApercuImp::CadreMailevaSurPage(*r.Cible, cas.Page, cas.RectoVerso), cas.Cadre) << cas.Page;
  }
}

TEST(ApercuImp, TheEnvelopeFrameIsDrawnAtItsPlace) {
  TBitmap image;
  image.SetSize(900, 500);
  image.Canvas().Brush().SetColor(clWhite);
  image.Canvas().FillRect(TRect{0, 0, 900, 500});
  const TPoint page{10, 10};
  TApercuImp::DessinerCadreMaileva(image.Canvas(), page, 100, clWhite);
  const TRect cadre = TApercuImp::RectCadreMaileva(page, 100);
  // 105 mm at the converter's screen resolution from the page's corner.
  EXPECT_EQ(cadre.Left, page.X + ConvertisseurImpression().MillimetresEnPixelsEcranX(105));
  const int margeX = cadre.Width() / 10;
  const int margeY = cadre.Height() * 35 / 100;
  // The inner box's solid edge in silver, the sheet's colour inside it, the frame's corner dotted.
  EXPECT_EQ(image.Canvas().Pixels(cadre.Left + margeX, cadre.Top + margeY + 3), clSilver);
  EXPECT_EQ(image.Canvas().Pixels(cadre.Left, cadre.Top), clSilver);
  EXPECT_EQ(image.Canvas().Pixels(cadre.Left - 2, cadre.Top - 2), clWhite);
  EXPECT_EQ(image.Canvas().Font().Color(), clBlack);
}

TEST(DocumentImprime, PagesAndCopiesAsTheDialogTakesThem) {
  TDocumentImprime document;
  document.NombrePage = 8;
  document.PageCourante = 3;
  document.ChoisirToutes();
  EXPECT_EQ(document.PremierePage(), 1);
  EXPECT_EQ(document.DernierePage(), 8);
  EXPECT_EQ(document.SaisirPremierePage(u"abc"), u"1") << "a non-numeric text keeps the page";
  EXPECT_EQ(document.SaisirPremierePage(u"9"), u"1");
  EXPECT_EQ(document.SaisirPremierePage(u"4"), u"4");
  // Refused because the first page is now 4, so 2 would end the range before it starts; the last
  // page stays 8.
  EXPECT_EQ(document.SaisirDernierePage(u"2"), u"8");
  EXPECT_EQ(document.SaisirDernierePage(u"6"), u"6");
  document.ChoisirPageCourante();
  EXPECT_EQ(document.PremierePage(), 3);
  EXPECT_EQ(document.DernierePage(), 3);
  for (StringView copies : {u"", u"0"}) {
    EXPECT_EQ(document.SaisirNombreCopie(copies), u"1");
    EXPECT_EQ(document.NombreCopie, 1);
  }
  EXPECT_EQ(document.SaisirNombreCopie(u"3"), u"3");
  TDocumentImprime vide;
  vide.ChoisirToutes();
  EXPECT_EQ(vide.PremierePage(), 0);
  EXPECT_EQ(vide.DernierePage(), 0);
}

}  // namespace
}  // namespace orv
