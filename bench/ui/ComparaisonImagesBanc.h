// Both sides of a drawing benchmark must have drawn the same picture before
// they are timed: a fast path that skips part of the drawing would otherwise
// win. Anti-aliased edges and glyph placement may differ by a few levels or a
// pixel between our layers and the toolkit's own calls, so the comparison is
// loose: a pixel differs when a channel differs by more than ATolerance, and
// the pictures agree when few pixels differ compared with the ink drawn.
#pragma once

#include <QImage>
#include <algorithm>
#include <cstdlib>

namespace orv::bench {

struct TEcartImages {
  long Encre = 0;       // pixels that are not the ground in either picture
  long Differents = 0;  // pixels that differ beyond the tolerance
  bool MemeTaille = true;
};

inline TEcartImages EcartImages(const QImage& AA, const QImage& AB, QRgb AFond, int ATolerance) {
  TEcartImages ecart;
  if (AA.size() != AB.size()) {
    ecart.MemeTaille = false;
    return ecart;
  }
  const QImage a = AA.convertToFormat(QImage::Format_RGB32);
  const QImage b = AB.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < a.height(); ++y) {
    const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      const QRgb pa = la[x] & 0xFFFFFF;
      const QRgb pb = lb[x] & 0xFFFFFF;
      if (pa != (AFond & 0xFFFFFF) || pb != (AFond & 0xFFFFFF)) ++ecart.Encre;
      const int d =
          std::max({std::abs(qRed(pa) - qRed(pb)), std::abs(qGreen(pa) - qGreen(pb)), std::abs(qBlue(pa) - qBlue(pb))});
      if (d > ATolerance) ++ecart.Differents;
    }
  }
  return ecart;
}

// The pictures agree: same size, some ink, and at most APartMaximale of the
// ink differing.
inline bool ImagesConcordent(const QImage& AA, const QImage& AB, QRgb AFond, int ATolerance, double APartMaximale,
                             TEcartImages* AEcart = nullptr) {
  const TEcartImages ecart = EcartImages(AA, AB, AFond, ATolerance);
  if (AEcart != nullptr) *AEcart = ecart;
  return ecart.MemeTaille && ecart.Encre > 0 &&
         static_cast<double>(ecart.Differents) <= APartMaximale * static_cast<double>(ecart.Encre);
}

}  // namespace orv::bench
