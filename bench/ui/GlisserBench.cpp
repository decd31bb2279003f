// The drag image of the lists built again as the cursor goes from one list to another: 1 000
// builds alternating a plain title over one list and an HTML title over the other, each with its
// action box and pictogram, against the toolkit's painter drawing the same two boxes (the HTML
// title through the toolkit's rich-text document) into an image. Target: at most 2 times the
// anchor.
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include "bench/foundation/Ancre.h"
#include "platform/vcl/Controls.h"
#include "ui/forms/KBDragControlKerbel.h"

namespace orv {
namespace {

using bench::Chronometrer;

constexpr int kConstructions = 1000;
constexpr StringView kTitreSimple = u"Trois élèves de 6e A";
constexpr StringView kTitreHtml = u"<kerbelhtml!>[200]<b>3 élèves</b> de <i>6e A</i> vers <u>6e B</u>";

// What the toolkit needs for the same picture: the title box (frame and shadow), the action box
// (frame, a glyph square, its text), on a see-through colour.
void DessinerImageGlisseeAncre(QImage& AImage, const QString& ATitre, bool AHtml, const QString& AAction) {
  QFont police(QStringLiteral("Arial"));
  police.setPointSize(8);
  QFont gras = police;
  gras.setBold(true);
  const int m = 5;
  const int d = 16;
  QSize titre;
  QTextDocument document;
  if (AHtml) {
    document.setDocumentMargin(0);
    document.setDefaultFont(gras);
    document.setTextWidth(200);
    document.setHtml(ATitre);
    titre = document.size().toSize();
  } else {
    titre = QFontMetrics(gras).boundingRect(QRect(0, 0, 240, 10000), Qt::TextWordWrap, ATitre).size();
  }
  const QSize action = QFontMetrics(police).boundingRect(QRect(0, 0, 240, 10000), Qt::TextWordWrap, AAction).size();
  const QSize boiteTitre(titre.width() + 2 * m, titre.height() + 2 * m);
  const QSize boiteAction(action.width() + action.height() + 3 * m, action.height() + 2 * m);
  const int largeur = std::max(d + boiteTitre.width(), d + boiteAction.width());
  const int hauteur = boiteTitre.height() - m + boiteAction.height();
  AImage = QImage(largeur, hauteur, QImage::Format_RGB32);
  AImage.fill(QColor(255, 0, 255));
  QPainter p(&AImage);
  p.setBrush(Qt::white);
  p.setPen(QColor(192, 192, 192));
  p.drawRect(0, 0, d + boiteTitre.width() - 2, boiteTitre.height() - 2);
  p.setPen(QColor(128, 128, 128));
  p.drawLine(1, boiteTitre.height() - 1, d + boiteTitre.width() - 1, boiteTitre.height() - 1);
  p.drawLine(d + boiteTitre.width() - 1, 1, d + boiteTitre.width() - 1, boiteTitre.height() - 1);
  p.setPen(Qt::black);
  if (AHtml) {
    p.save();
    p.translate(d + m, m);
    document.drawContents(&p);
    p.restore();
  } else {
    p.setFont(gras);
    p.drawText(QRect(d + m, m, titre.width(), titre.height()), Qt::TextWordWrap, ATitre);
  }
  const int haut = boiteTitre.height() - m;
  p.setPen(QColor(0x79, 0x76, 0x76));
  p.drawRect(d, haut, boiteAction.width() - 1, boiteAction.height() - 1);
  p.fillRect(d + m, haut + m, action.height(), action.height(), Qt::red);
  p.setPen(Qt::black);
  p.setFont(police);
  p.drawText(QRect(d + 2 * m + action.height(), haut + m, action.width(), action.height()), Qt::TextWordWrap, AAction);
}

void BM_ImageGlisseeReconstruite(benchmark::State& AState) {
  TCustomControl a(nullptr);
  TCustomControl b(nullptr);
  TCustomControl c(nullptr);
  TDragControlKerbel glisse(a, dlaChangerPosition);
  glisse.SetLookDragAction(dlaChangerPosition);
  int64_t images = 0;
  auto notre = [&] {
    return Chronometrer([&] {
      for (int i = 0; i < kConstructions; ++i) {
        const bool html = i % 2 == 1;
        glisse.Title = String(html ? kTitreHtml : kTitreSimple);
        glisse.SetAcceptDrag(html);
        glisse.RecreateImgDrag(html ? &c : &b, dsDragMove);
        images += glisse.ImageGlissee() != nullptr;
      }
    });
  };
  const QString simple = QString::fromUtf16(kTitreSimple.data(), static_cast<qsizetype>(kTitreSimple.size()));
  const QString html = QStringLiteral("<b>3 élèves</b> de <i>6e A</i> vers <u>6e B</u>");
  QImage image;
  auto toolkit = [&] {
    return Chronometrer([&] {
      for (int i = 0; i < kConstructions; ++i) {
        if (i % 2 == 1)
          DessinerImageGlisseeAncre(image, html, true, QStringLiteral("Insérer au rang"));
        else
          DessinerImageGlisseeAncre(image, simple, false, QStringLiteral("L'insertion à ce rang n'est pas possible"));
      }
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"QPainter", toolkit}});
  if (images < static_cast<int64_t>(AState.iterations()) * kConstructions)
    AState.SkipWithError("une image n'a pas été construite");
}
BENCHMARK(BM_ImageGlisseeReconstruite)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
