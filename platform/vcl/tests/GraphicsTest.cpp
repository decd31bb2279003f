/*
 * Checks the graphics classes through their public calls and through the Qt objects made from
 * them: PoliceQt for fonts, CouleurQt for colours, ImageQt for bitmaps. Each test builds its own
 * objects, so no state passes from one to the next. Property tests set a value and read back what
 * it implies, while bitmap tests write raw bytes through ScanLine and then convert, save, copy or
 * paint them to see which survive. The font tests also depend on the machine, since the expected
 * substitute faces have to be installed.
 */
#include "platform/vcl/Graphics.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/vcl/GraphicsQt.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

TEST(TFont, SizeHeightAndResolution) {
  struct Cas {
    int PixelsPerInch;
    int Size;
    int Height;
  };
  // Height is minus Size * PixelsPerInch / 72, rounded to the nearest pixel: 8 * 96 / 72 = 10.67
  // gives -11, and 8 * 120 / 72 = 13.33 gives -13. Reading Size back must round too, as 13 * 72 /
  // 120 = 7.8 has to return 8.
  for (const Cas& c : {Cas{96, 8, -11}, Cas{144, 8, -16}, Cas{96, 9, -12}, Cas{120, 8, -13}}) {
    SCOPED_TRACE(c.PixelsPerInch);
    TFont font;
    font.SetPixelsPerInch(c.PixelsPerInch);
    font.SetSize(c.Size);
    EXPECT_EQ(font.Height(), c.Height);
    EXPECT_EQ(font.Size(), c.Size);
    EXPECT_EQ(PoliceQt(font).pixelSize(), -c.Height);
  }
  TFont font;
  font.SetHeight(-20);
  // The font is still at its default resolution, which this result fixes at 96: 20 * 72 / 96 = 15.
  EXPECT_EQ(font.Size(), 15);
  // A cell height reads as a negative size, as on the original system.
  font.SetHeight(20);
  EXPECT_EQ(font.Size(), -15);
  // A positive height covers the whole cell, including the space above the letters, so the pixel
  // size handed to Qt has to be smaller than 20.
  EXPECT_LT(PoliceQt(font).pixelSize(), 20);
}

TEST(TFont, MeasuringAtAnotherResolutionFollowsTheSizeSetAgain) {
  TFont ecran;
  ecran.SetName(u"Arial");
  ecran.SetSize(8);
  TFont copie;
  copie.SetPixelsPerInch(144);
  // Assign carries the size over, not the pixels: the source is 11 pixels high at 96 per inch, but
  // the copy keeps its own 144 and becomes 8 * 144 / 72 = 16.
  copie.Assign(ecran);
  EXPECT_EQ(copie.Size(), 8);
  EXPECT_EQ(PoliceQt(copie).pixelSize(), 16);
  // Changing the resolution alone keeps the pixels until the size is set again.
  TFont police;
  police.SetSize(8);
  police.SetPixelsPerInch(144);
  EXPECT_EQ(PoliceQt(police).pixelSize(), 11);
  // Setting the same number again is not a no-op here, because the height has to be worked out
  // anew from the current resolution.
  police.SetSize(8);
  EXPECT_EQ(PoliceQt(police).pixelSize(), 16);
}

TEST(TFont, NamesKeepWhatCodeSetAndDrawWithTheTablesFace) {
  struct Cas {
    const char16_t* Nom;
    const char* Face;
  };
  // The lookup ignores case, a face that is itself a substitute maps to itself, and an unknown
  // name falls back to DejaVu Sans.
  for (const Cas& c : {Cas{u"Arial", "Liberation Sans"}, Cas{u"arial", "Liberation Sans"},
                       Cas{u"Courier New", "Liberation Mono"}, Cas{u"Calibri", "Carlito"},
                       Cas{u"Tahoma", "DejaVu Sans"}, Cas{u"Small Fonts", "DejaVu Sans"},
                       Cas{u"Liberation Sans", "Liberation Sans"}, Cas{u"Nimbus Inconnue", "DejaVu Sans"}}) {
    SCOPED_TRACE(QString::fromUtf16(c.Nom).toStdString());
    TFont font;
    font.SetName(c.Nom);
    font.SetSize(10);
    EXPECT_EQ(font.Name(), c.Nom);
    const QFont realisee = PoliceQt(font);
    // QFontInfo reports the family Qt really resolved, whereas QFont would only repeat the one
    // requested.
    EXPECT_EQ(QFontInfo(realisee).family().toStdString(), c.Face);
    // The text is measured as with the face itself.
    QFont face(QString::fromUtf8(c.Face));
    face.setPixelSize(realisee.pixelSize());
    // The widths are compared exactly, so the reference font needs the same pixel size and no
    // kerning, which would otherwise move the letters.
    face.setKerning(false);
    EXPECT_EQ(QFontMetricsF(realisee).horizontalAdvance("Orvalis"),
              QFontMetricsF(face).horizontalAdvance("Orvalis"));
  }
}

TEST(TFont, StylesAssignAndChangeNotification) {
  // Each style owns one bit, so a set fits in a byte and converts both ways: bold 1 plus
  // strike-out 8 is 9.
  EXPECT_EQ(TFontStyles{fsBold}.Octet(), 1);
  EXPECT_EQ(TFontStyles{fsItalic}.Octet(), 2);
  EXPECT_EQ(TFontStyles{fsUnderline}.Octet(), 4);
  EXPECT_EQ(TFontStyles{fsStrikeOut}.Octet(), 8);
  EXPECT_EQ((TFontStyles{fsBold, fsStrikeOut}), TFontStyles::DeOctet(9));

  TFont source;
  source.SetName(u"Calibri");
  source.SetHeight(-20);
  source.SetStyle({fsBold, fsItalic});
  source.SetColor(clRed);
  source.SetOrientation(900);
  source.SetQuality(fqAntialiased);
  TFont font;
  int changements = 0;
  font.SetOnChange([&](TGraphicsObject& AEmetteur) {
    EXPECT_EQ(&AEmetteur, &font);
    ++changements;
  });
  font.Assign(source);
  // Assign changes several properties but must notify once, after which the counter serves as the
  // baseline for the setters below.
  EXPECT_EQ(changements, 1);
  EXPECT_EQ(font.Name(), u"Calibri");
  EXPECT_EQ(font.Height(), -20);
  EXPECT_EQ(font.Style(), (TFontStyles{fsBold, fsItalic}));
  EXPECT_EQ(font.Color(), clRed);
  EXPECT_EQ(font.Orientation(), 900);
  EXPECT_EQ(font.Charset(), DEFAULT_CHARSET);
  font.SetColor(clRed);  // unchanged: no notification
  font.SetName(u"");     // ignored
  EXPECT_EQ(changements, 1);
  // Size 12 means a height of -16 at 96 per inch, which differs from the assigned -20 and so
  // counts as a change.
  font.SetSize(12);
  EXPECT_EQ(changements, 2);
  const QFont realisee = PoliceQt(font);
  EXPECT_TRUE(realisee.bold());
  EXPECT_TRUE(realisee.italic());
  EXPECT_FALSE(realisee.underline());
}

TEST(TPenTBrush, OrdinalsAsStored) {
  const TPenStyle stylos[] = {psSolid, psDash,        psDot,       psDashDot,  psDashDotDot,
                              psClear, psInsideFrame, psUserStyle, psAlternate};
  // The position in the array is the expected ordinal, so inserting or reordering an enumerator
  // breaks the test. The loop bound is written by hand and must follow the array's length.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(stylos[i], i);
  const TBrushStyle brosses[] = {bsSolid,     bsClear,     bsHorizontal, bsVertical,
                                 bsFDiagonal, bsBDiagonal, bsCross,      bsDiagCross};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(brosses[i], i);
}

TEST(TPenTBrush, DefaultsAndColourOfAClearBrush) {
  TPen stylo;
  EXPECT_EQ(stylo.Color(), clBlack);
  EXPECT_EQ(stylo.Width(), 1);
  // A negative width never shows: the pen still reads 1.
  stylo.SetWidth(-3);
  EXPECT_EQ(stylo.Width(), 1);
  TBrush brosse;
  EXPECT_EQ(brosse.Color(), clWhite);
  brosse.SetStyle(bsClear);
  // Giving a clear brush a colour makes it solid again, so code that wants a clear brush must set
  // the style after the colour.
  brosse.SetColor(clRed);
  EXPECT_EQ(brosse.Style(), bsSolid);
  TBitmap motif;
  TBrush copie;
  brosse.SetBitmap(&motif);
  copie.Assign(brosse);
  // The copy holds the same pointer, not a duplicate of the pattern, so the bitmap has to outlive
  // the use of both brushes.
  EXPECT_EQ(copie.Bitmap(), &motif);
  EXPECT_EQ(copie.Color(), clRed);
}

TEST(CouleurQt, SystemColoursAndNone) {
  EXPECT_EQ(CouleurQt(clHighlightText), QColor(255, 255, 255));
  EXPECT_EQ(CouleurQt(RGB(1, 2, 3)), QColor(1, 2, 3));
  // clNone has no Qt equivalent and gives an invalid QColor, which callers can test for.
  EXPECT_FALSE(CouleurQt(clNone).isValid());
}

TEST(TBitmap, ScanLineInTheSystemsByteOrder) {
  for (TPixelFormat format : {pf24bit, pf32bit}) {
    SCOPED_TRACE(format);
    TBitmap bitmap;
    bitmap.SetPixelFormat(format);
    EXPECT_TRUE(bitmap.Empty());
    bitmap.SetSize(3, 2);
    uint8_t* ligne = bitmap.ScanLine(0);
    EXPECT_EQ(ligne[0], 0xFF);  // new pixels are white
    // Bytes run blue, green, red, so 3, 2, 1 reads as 0x010203. The mask below drops the opacity
    // that Qt puts in the top byte.
    ligne[0] = 3;
    ligne[1] = 2;
    ligne[2] = 1;
    EXPECT_EQ(ImageQt(bitmap).pixelColor(0, 0).rgb() & 0xFFFFFF, 0x010203u);
    // Rows go from 0 to Height - 1, so with a height of 2 both 2 and -1 must throw.
    test::AttendreException<EInvalidGraphicOperation>([&] { bitmap.ScanLine(2); }, RS_LigneBitmapHorsLimites);
    test::AttendreException<EInvalidGraphicOperation>([&] { bitmap.ScanLine(-1); }, RS_LigneBitmapHorsLimites);
    // Growing keeps the pixels both sizes share.
    bitmap.SetSize(4, 4);
    EXPECT_EQ(bitmap.ScanLine(0)[0], 3);
    EXPECT_EQ(bitmap.ScanLine(3)[0], 0xFF);
  }
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(1, 1);
  bitmap.ScanLine(0)[0] = 9;
  // Changing the format converts the existing pixels: blue stays 9 and the added fourth byte is
  // filled with 0xFF, fully opaque.
  bitmap.SetPixelFormat(pf32bit);
  EXPECT_EQ(bitmap.ScanLine(0)[0], 9);
  EXPECT_EQ(bitmap.ScanLine(0)[3], 0xFF);
  // At four bytes a pixel this asks for about 40 GB. The failed resize must leave the bitmap as it
  // was, still 1 wide.
  test::AttendreException<EOutOfResources>([&] { bitmap.SetSize(100000, 100000); },
                                           RS_MemoireImageInsuffisante);
  EXPECT_EQ(bitmap.Width(), 1);
}

TEST(TBitmap, SavedAndLoadedAsBmp) {
  for (TPixelFormat format : {pf24bit, pf32bit}) {
    SCOPED_TRACE(format);
    TBitmap bitmap;
    bitmap.SetPixelFormat(format);
    bitmap.SetSize(3, 2);
    // Within a row every byte differs, and the rows start at 0 and 10, so swapped channels,
    // columns or rows would show. The largest value is 21, well inside a byte.
    for (int y = 0; y < 2; ++y)
      for (int i = 0; i < 3 * (format == pf24bit ? 3 : 4); ++i) bitmap.ScanLine(y)[i] = static_cast<uint8_t>(10 * y + i);
    TBytesStream flux;
    bitmap.SaveToStream(flux);
    // Offset 28 of a BMP file is the low byte of its bits-per-pixel field.
    EXPECT_EQ(flux.Bytes()[28], format == pf24bit ? 24 : 32);
    // Saving leaves the position after the last byte written, so the stream has to be rewound
    // before loading.
    flux.SetPosition(0);
    TBitmap relu;
    relu.LoadFromStream(flux);
    EXPECT_EQ(relu.PixelFormat(), format);
    // The dimensions are asserted, not just expected, because the row comparison below would read
    // out of range on a smaller bitmap.
    ASSERT_EQ(relu.Width(), 3);
    ASSERT_EQ(relu.Height(), 2);
    for (int y = 0; y < 2; ++y)
      EXPECT_EQ(0, std::memcmp(relu.ScanLine(y), bitmap.ScanLine(y), 3 * (format == pf24bit ? 3 : 4)));
  }
  // The signature is right but the header is cut short, so recognising the first two bytes is not
  // enough to accept a file.
  TBytesStream invalide(TBytes{'B', 'M', 0});
  TBitmap bitmap;
  test::AttendreException<EInvalidGraphic>([&] { bitmap.LoadFromStream(invalide); }, RS_BitmapNonValide);
}

TEST(TBitmap, TransparentColour) {
  TBitmap bitmap;
  EXPECT_EQ(bitmap.TransparentColor(), clNone);
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(2, 2);
  uint8_t* basGauche = bitmap.ScanLine(1);
  basGauche[0] = 30;
  basGauche[1] = 20;
  basGauche[2] = 10;
  EXPECT_EQ(bitmap.TransparentMode(), tmAuto);
  // In automatic mode the colour is read from the bottom-left pixel, here row 1, column 0. An
  // empty bitmap has no such pixel and gives clNone.
  EXPECT_EQ(bitmap.TransparentColor(), RGB(10, 20, 30));
  // Setting a colour explicitly also switches the mode to fixed, so the pixels no longer decide
  // it.
  bitmap.SetTransparentColor(clFuchsia);
  EXPECT_EQ(bitmap.TransparentMode(), tmFixed);
  EXPECT_EQ(bitmap.TransparentColor(), clFuchsia);
  bitmap.SetTransparent(true);
  TBitmap copie;
  copie.Assign(bitmap);
  EXPECT_TRUE(copie.Transparent());
  EXPECT_EQ(copie.TransparentColor(), clFuchsia);
  // The copy has pixels of its own.
  copie.ScanLine(1)[0] = 99;
  EXPECT_EQ(bitmap.ScanLine(1)[0], 30);
}

TEST(TBitmap, DrawnOpaqueWithoutItsTransparentColourOrByItsOpacities) {
  TBitmap source;
  source.SetSize(2, 1);
  uint8_t* p = source.ScanLine(0);
  const uint8_t pixels[] = {30, 20, 10, 0, 0xFF, 0, 0xFF, 0xFF};  // alpha 0, then fuchsia
  std::memcpy(p, pixels, sizeof pixels);
  // Paints the source, captured by reference so that later settings apply, onto a fresh white 4 by
  // 2 target. Stretched over the full rectangle, source pixel 0 covers columns 0 and 1, and pixel
  // 1 covers columns 2 and 3.
  auto dessiner = [&](const TRect& ARect) {
    TBitmap cible;
    cible.SetPixelFormat(pf24bit);
    cible.SetSize(4, 2);
    QPainter peintre(&ImageQt(cible));
    TPeintreQt p{peintre};
    source.Draw(p, ARect);
    // Painting has to finish before the image is returned, as the target bitmap is destroyed with
    // this scope.
    peintre.end();
    return ImageQt(cible);
  };
  QImage image = dessiner({0, 0, 4, 2});
  // By default the fourth byte is ignored, so the pixel with opacity 0 is still painted in full.
  EXPECT_EQ(image.pixelColor(1, 1), QColor(10, 20, 30));
  EXPECT_EQ(image.pixelColor(2, 0), QColor(255, 0, 255));
  source.SetTransparent(true);
  source.SetTransparentColor(clFuchsia);
  image = dessiner({0, 0, 4, 2});
  EXPECT_EQ(image.pixelColor(1, 1), QColor(10, 20, 30));
  EXPECT_EQ(image.pixelColor(2, 0), QColor(255, 255, 255));
  // A rectangle of zero width draws nothing and leaves the target white.
  image = dessiner({0, 0, 0, 2});
  EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 255, 255));
  // With its opacity read, a pixel of opacity 0 leaves what is beneath, one
  // of 255 is laid as it is; a copy reads it the same way.
  source.SetTransparent(false);
  source.SetAlphaFormat(afDefined);
  TBitmap copie;
  copie.Assign(source);
  EXPECT_EQ(copie.AlphaFormat(), afDefined);
  image = dessiner({0, 0, 4, 2});
  EXPECT_EQ(image.pixelColor(1, 1), QColor(255, 255, 255));
  EXPECT_EQ(image.pixelColor(2, 0), QColor(255, 0, 255));
  // Transparency wins over the opacities.
  source.SetTransparent(true);
  image = dessiner({0, 0, 4, 2});
  EXPECT_EQ(image.pixelColor(1, 1), QColor(10, 20, 30));
  EXPECT_EQ(image.pixelColor(2, 0), QColor(255, 255, 255));
}

// A picture of another kind, to check that kinds do not mix.
class AutreImage : public TGraphic {
public:
  // The fixed 7 by 5 size lets a test recognise this kind of picture from its dimensions alone.
  int Width() const override { return 7; }
  void SetWidth(int) override {}
  int Height() const override { return 5; }
  void SetHeight(int) override {}
  bool Empty() const override { return false; }
  void Draw(TPeintreQt&, const TRect&) const override {}
  void LoadFromStream(TStream&) override {}
  void SaveToStream(TStream&) const override {}
  // There is no state to copy, so accepting the same kind does nothing, while any other kind is
  // refused with the conversion error.
  void Assign(const TGraphic& ASource) override {
    if (!dynamic_cast<const AutreImage*>(&ASource)) AffectationImpossible(ASource);
  }
  std::unique_ptr<TGraphic> Cloner() const override { return std::make_unique<AutreImage>(); }
  StringView NomClasse() const override { return u"TAutreImage"; }
};

TEST(TPicture, HoldsACopyOfOnePicture) {
  TPicture image;
  EXPECT_EQ(image.Graphic(), nullptr);
  EXPECT_EQ(image.Width(), 0);
  AutreImage autre;
  image.SetGraphic(&autre);
  ASSERT_NE(image.Graphic(), nullptr);
  // The picture keeps its own copy, so the caller's object stays the caller's and may be a local
  // variable.
  EXPECT_NE(image.Graphic(), &autre);
  EXPECT_EQ(image.Width(), 7);
  TBitmap bitmap;
  test::AttendreException<EConvertError>([&] { bitmap.Assign(autre); },
                                         u"Impossible d'affecter un TAutreImage à un TBitmap.");
  // Asking for the bitmap replaces a picture of another kind.
  image.Bitmap().SetSize(4, 3);
  EXPECT_EQ(image.Width(), 4);
  TPicture copie;
  copie.Assign(image);
  EXPECT_EQ(copie.Height(), 3);
  EXPECT_NE(copie.Graphic(), image.Graphic());
  // Passing null empties the picture.
  copie.SetGraphic(nullptr);
  EXPECT_EQ(copie.Graphic(), nullptr);
}

}  // namespace
}  // namespace orv
