// The pictograms of list cells: a glyph with a glyph sign drawn through the one routine every cell,
// button and menu uses, against the toolkit drawing the same glyph at the same height and an
// ellipse for the sign. "ratio_qpainter" is our time over the toolkit's.
#include <benchmark/benchmark.h>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "foundation/properties/PiktFontCodes.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {
namespace {

constexpr int kCellule = 16;
constexpr int kCote = 10;       // cells per side of the bitmap
constexpr int kPassages = 100;  // kCote x kCote x kPassages = 10 000 cells per iteration (1 pass in a smoke run)

// The pixels that are not the white ground.
int PixelsEncres(const QImage& AImage) {
  int encres = 0;
  for (int y = 0; y < AImage.height(); ++y)
    for (int x = 0; x < AImage.width(); ++x) encres += (AImage.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
  return encres;
}

int PixelsEncres(TBitmap& ABitmap) {
  int encres = 0;
  for (int y = 0; y < ABitmap.Height(); ++y)
    for (int x = 0; x < ABitmap.Width(); ++x) encres += ColorToRGB(ABitmap.Canvas().Pixels(x, y)) != 0xFFFFFF;
  return encres;
}

// Target: ratio 10 or less.
void BM_Pictogramme(benchmark::State& AState) {
  const TypeInfoChar info = TypeInfoChar::CreateFull(C_icon_user, fsLock, taAlignBottom, fcNone, efsNormal);
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(kCote * kCellule, kCote * kCellule);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect(TRect{0, 0, bitmap.Width(), bitmap.Height()});
  canvas.Font().SetColor(clBlack);

  // The height our layout gives the glyph in a cell, which the toolkit draws it at.
  TypeDrawInfo boite;
  boite.Texte = info.CharsString();
  PreparerBoiteGlyphe(canvas, TSize{kCellule, kCellule}, boite);
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QFont police(QString::fromUtf16(kFamillePictogrammes.data(), static_cast<qsizetype>(kFamillePictogrammes.size())));
  police.setPixelSize(boite.FontHeight);
  const QString glyphe = QString(QChar(static_cast<char16_t>(C_icon_user)));

  const int passages = bench::TailleBanc(kPassages);
  const bench::Mesure notre = [&] {
    return bench::ChronometrerCpu([&] {
      for (int passage = 0; passage < passages; ++passage)
        for (int y = 0; y < kCote; ++y)
          for (int x = 0; x < kCote; ++x) {
            const TRect cellule{x * kCellule, y * kCellule, (x + 1) * kCellule, (y + 1) * kCellule};
            DessinerPictogramme(canvas, cellule, info, taCenter, taVerticalCenter, clWhite);
          }
    });
  };
  const bench::Mesure qpainter = [&] {
    return bench::ChronometrerCpu([&] {
      QPainter peintre(&image);
      peintre.setRenderHint(QPainter::Antialiasing);
      peintre.setFont(police);
      peintre.setPen(Qt::black);
      peintre.setBrush(QColor(255, 255, 255));
      for (int passage = 0; passage < passages; ++passage)
        for (int y = 0; y < kCote; ++y)
          for (int x = 0; x < kCote; ++x) {
            peintre.drawText(x * kCellule, y * kCellule + boite.FontHeight, glyphe);
            peintre.drawEllipse(x * kCellule + kCellule / 2, y * kCellule + kCellule / 2, kCellule / 2, kCellule / 2);
          }
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"qpainter", qpainter}});
  // Both sides drew ink: the font was installed and the cells were painted.
  if (PixelsEncres(bitmap) < kCote * kCote * 10 || PixelsEncres(image) < kCote * kCote * 10)
    AState.SkipWithError("un des deux côtés n'a rien dessiné");
  AState.SetItemsProcessed(AState.iterations() * kCote * kCote * passages);
}
BENCHMARK(BM_Pictogramme)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
