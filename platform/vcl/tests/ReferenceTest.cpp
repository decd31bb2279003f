/*
 * Checks the image comparison that the picture tests rely on, using small images made in memory.
 * SetUp saves a reference PNG in a folder named after the running test, Comparer passes that
 * folder, an image and the same name to the comparison, and Sortie gives the path where its output
 * is expected. The tests then alter the image by one pixel, a block, a glyph or a row, or remove
 * the reference, and read the verdict, the message and the written files.
 */
#include <gmock/gmock.h>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <filesystem>

#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// A reference in a folder of its own, and the comparison's output files.
class ComparaisonReference : public testing::Test {
protected:
  void SetUp() override {
    Dossier = DossierResultatsEssais() / ("references-" + std::string(Nom()));
    fs::create_directories(Dossier);
    Reference = QImage(40, 30, QImage::Format_ARGB32);
    // The products stay within a byte: red reaches 39 * 6 = 234 and green 29 * 8 = 232.
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) Reference.setPixel(x, y, qRgb(x * 6, y * 8, 100));
    ASSERT_TRUE(Reference.save(QString::fromStdString((Dossier / (Nom() + ".png")).string()), "PNG"));
  }
  // Removes the reference folder alone; files named by Sortie lie beside it, not in it, and stay.
  void TearDown() override { fs::remove_all(Dossier); }

  // Valid only while a test runs, and leaves out the suite's name.
  static std::string Nom() { return testing::UnitTest::GetInstance()->current_test_info()->name(); }
  testing::AssertionResult Comparer(const QImage& AImage) {
    return ComparerAvecReferenceDans(Dossier, AImage, Nom());
  }
  fs::path Sortie(const char* ASuffixe) { return DossierResultatsEssais() / (Nom() + ASuffixe); }

  fs::path Dossier;
  QImage Reference;
};

TEST_F(ComparaisonReference, IdenticalImagePasses) {
  EXPECT_TRUE(Comparer(Reference));
  EXPECT_FALSE(fs::exists(Sortie(".obtenu.png")));
}

TEST_F(ComparaisonReference, OnePixelOffBy3Passes) {
  QImage image = Reference.copy();
  QRgb p = image.pixel(7, 9);
  // Red at x = 7 is 7 * 6 = 42, so it becomes 45.
  image.setPixel(7, 9, qRgb(qRed(p) + 3, qGreen(p), qBlue(p)));
  EXPECT_TRUE(Comparer(image));
}

TEST_F(ComparaisonReference, ChangedBlockFailsAndTheDiffMarksExactlyItsPixels) {
  QImage image = Reference.copy();
  // A white block of 10 by 10 gives the 100 pixels of the message, out of 40 * 30 = 1200; the
  // gradient has no white, so all of them differ.
  for (int y = 10; y < 20; ++y)
    for (int x = 20; x < 30; ++x) image.setPixel(x, y, qRgb(255, 255, 255));
  testing::AssertionResult r = Comparer(image);
  ASSERT_FALSE(r);
  EXPECT_THAT(r.message(), testing::HasSubstr("100 pixels sur 1200"));
  EXPECT_THAT(r.message(), testing::HasSubstr(Sortie(".diff.png").string()));

  QImage obtenu(QString::fromStdString(Sortie(".obtenu.png").string()));
  // QImage equality also compares formats, hence the conversion of the reloaded PNG.
  EXPECT_EQ(obtenu.convertToFormat(QImage::Format_ARGB32), image);
  QImage diff(QString::fromStdString(Sortie(".diff.png").string()));
  ASSERT_EQ(diff.size(), image.size());
  for (int y = 0; y < diff.height(); ++y)
    for (int x = 0; x < diff.width(); ++x) {
      bool dansBloc = x >= 20 && x < 30 && y >= 10 && y < 20;
      EXPECT_EQ(diff.pixel(x, y) == qRgb(255, 0, 0), dansBloc) << x << ", " << y;
    }
}

// The labels "AB" of a grid of 60 shapes on a 378 x 196 image, one of them drawn without its "A":
// a glyph is a few dozen pixels, far below a share of 0.5 % of the image, which the default no
// longer admits.
TEST_F(ComparaisonReference, OneGlyphErasedFromA378By196ImageFails) {
  auto dessiner = [](int AManquant) {
    QImage image(378, 196, QImage::Format_ARGB32);
    image.fill(qRgb(255, 255, 255));
    QPainter peintre(&image);
    peintre.setFont(QFont("DejaVu Sans", 8));
    peintre.setPen(QColor(0, 0, 0));
    // "B" is placed by the advance of "A" even when "A" is left out, so the two images differ by
    // that glyph alone.
    const int avanceA = peintre.fontMetrics().horizontalAdvance(QStringLiteral("A"));
    for (int i = 0; i < 60; ++i) {
      // Ten columns and six rows: shape 23 is in column 3, row 2, at (4 + 3 * 37, 20 + 2 * 32) =
      // (115, 84).
      const QPoint p(4 + (i % 10) * 37, 20 + (i / 10) * 32);
      if (i != AManquant) peintre.drawText(p, QStringLiteral("A"));
      peintre.drawText(p + QPoint(avanceA, 0), QStringLiteral("B"));
    }
    peintre.end();
    return image;
  };
  const QImage reference = dessiner(-1);
  // Replaces the 40 x 30 reference saved by SetUp under the same name.
  ASSERT_TRUE(reference.save(QString::fromStdString((Dossier / (Nom() + ".png")).string()), "PNG"));
  const QImage sansA = dessiner(23);
  EXPECT_TRUE(Comparer(reference));
  // A share of 0.005 of 74088 pixels admits about 370 differing ones.
  EXPECT_TRUE(ComparerAvecReferenceDans(Dossier, sansA, Nom(), 8, 0.005));  // what the old default let through
  testing::AssertionResult r = Comparer(sansA);
  ASSERT_FALSE(r);
  EXPECT_THAT(r.message(), testing::HasSubstr("pixels sur 74088"));
  EXPECT_TRUE(fs::exists(Sortie(".diff.png")));
}

TEST_F(ComparaisonReference, DifferentSizeFails) {
  EXPECT_FALSE(Comparer(Reference.copy(0, 0, 40, 29)));
}

TEST_F(ComparaisonReference, MissingReferenceFailsAndWritesTheImageObtained) {
  fs::remove(Dossier / (Nom() + ".png"));
  testing::AssertionResult r = Comparer(Reference);
  EXPECT_FALSE(r);
  EXPECT_THAT(r.message(), testing::HasSubstr("référence absente"));
  EXPECT_EQ(QImage(QString::fromStdString(Sortie(".obtenu.png").string())).convertToFormat(QImage::Format_ARGB32),
            Reference);
}

}  // namespace
}  // namespace orv
