/*
 * Checks the process-wide clipboard with text, with a picture set by this process and with PNG
 * bytes offered through Qt. The picture tests start from one generated bitmap whose lone blue
 * pixel among red ones shows that positions and colours survive. The last test also gives broken
 * bytes straight to the decoding function, without the clipboard. The clipboard is shared state,
 * so each test puts its own content there before reading it.
 */
#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

#include "platform/rtl/Stream.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/PngImage.h"

namespace orv {
namespace {

// A 30 x 20 picture, red with a blue pixel at (3, 2).
std::unique_ptr<TBitmap> PressePapiersImage() {
  auto image = std::make_unique<TBitmap>();
  image->SetPixelFormat(pf32bit);
  image->SetSize(30, 20);
  image->Canvas().Brush().SetColor(clRed);
  image->Canvas().FillRect(Rect(0, 0, 30, 20));
  image->Canvas().SetPixels(3, 2, clBlue);
  return image;
}

TBytes PressePapiersPng(const TBitmap& AImage) {
  TPngImage png;
  png.Assign(AImage);
  TBytesStream flux;
  png.SaveToStream(flux);
  return flux.Bytes();
}

TEST(Clipboard, TextRoundTripsAndIsNoPicture) {
  Clipboard().SetAsText(u"x");
  EXPECT_TRUE(Clipboard().HasFormat(CF_TEXT));
  EXPECT_TRUE(Clipboard().HasFormat(CF_UNICODETEXT));
  EXPECT_FALSE(Clipboard().HasFormat(CF_BITMAP));
  TBitmap image;
  EXPECT_FALSE(Clipboard().LireImage(image));
  Clipboard().SetAsText(u"été \U0001D11E");
  EXPECT_EQ(Clipboard().AsText(), u"été \U0001D11E");
  // The accented word and the space take 4 UTF-16 units and the last character takes 2, so a limit
  // of 5 falls inside the pair and 4 units come back.
  EXPECT_EQ(Clipboard().TexteBorne(5), u"été ") << "la paire n'est pas coupée";
  Clipboard().Clear();
  EXPECT_FALSE(Clipboard().HasFormat(CF_TEXT));
  EXPECT_EQ(Clipboard().AsText(), u"");
}

TEST(Clipboard, APictureReadsBackWithItsSizeAndPixels) {
  const std::unique_ptr<TBitmap> source = PressePapiersImage();
  Clipboard().DefinirImage(*source);
  EXPECT_TRUE(Clipboard().HasFormat(CF_BITMAP));
  TBitmap lue;
  ASSERT_TRUE(Clipboard().LireImage(lue));
  EXPECT_EQ(lue.Width(), 30);
  EXPECT_EQ(lue.Height(), 20);
  EXPECT_EQ(lue.Canvas().Pixels(3, 2), clBlue);
  EXPECT_EQ(lue.Canvas().Pixels(4, 2), clRed);
}

TEST(Clipboard, AnotherProgramsPictureGoesThroughTheDecoderAndItsLimits) {
  const TBytes png = PressePapiersPng(*PressePapiersImage());
  // As another program offers it: PNG bytes, not a picture of this process.
  auto mime = std::make_unique<QMimeData>();
  mime->setData(QStringLiteral("image/png"),
                QByteArray(reinterpret_cast<const char*>(png.data()), static_cast<qsizetype>(png.size())));
  // The clipboard takes ownership of the mime data, hence the release.
  QGuiApplication::clipboard()->setMimeData(mime.release());
  EXPECT_TRUE(Clipboard().HasFormat(CF_BITMAP));
  TBitmap lue;
  ASSERT_TRUE(Clipboard().LireImage(lue));
  EXPECT_EQ(lue.Width(), 30);
  EXPECT_EQ(lue.Canvas().Pixels(3, 2), clBlue);

  // Damaged, or announcing a picture beyond the limits: no picture, the
  // bitmap unchanged.
  TBytes abime = png;
  abime.resize(abime.size() / 2);
  // PNG stores the width high byte first: 1 * 65536 + 0x86 * 256 + 0xA0 = 65536 + 34304 + 160 =
  // 100000.
  TBytes geant = png;
  // The header's width (bytes 16 to 19) made 100 000 pixels.
  geant[16] = 0, geant[17] = 0x01, geant[18] = 0x86, geant[19] = 0xA0;
  for (const TBytes& octets : {abime, geant, TBytes{1, 2, 3}}) {
    TBitmap image;
    // A size that none of the inputs announces, so a width still at 2 shows that refused bytes
    // left the bitmap alone.
    image.SetSize(2, 2);
    EXPECT_FALSE(LireImagePressePapiers(octets, image));
    EXPECT_EQ(image.Width(), 2);
  }
}

}  // namespace
}  // namespace orv
