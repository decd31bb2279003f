// What the drawing units of the component layer (canvases, controls) share
// about the Qt side of colours, fonts and bitmaps: the colour, the realised
// font and the image a bitmap keeps its pixels in. Included by .cpp files of
// platform/vcl and by its tests only.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <cstdint>

#include "platform/vcl/Graphics.h"

namespace orv {

// The colour resolved through ColorToRGB, opaque; clNone gives an invalid
// QColor (nothing to paint).
QColor CouleurQt(TColor AColor);

// The font as drawn: the face FamilleRealisee gives for its name, its pixel
// size from Height (a cell height is turned into a character height with the
// face's ascent and descent), its styles and quality. The orientation is the
// canvas's business.
QFont PoliceQt(const TFont& AFont);

struct TPeintreQt {
  QPainter& Peintre;
};

// The image that holds a bitmap's pixels: QImage::Format_BGR888 at 24 bits,
// QImage::Format_ARGB32 at 32 bits (whose bytes are B, G, R, A). Image ends
// the painters a canvas left open on the pixels first, so that what it gives
// may be read, painted on or replaced freely.
struct AccesImageQt {
  static QImage& Image(TBitmap& ABitmap);
  static const QImage& Image(const TBitmap& ABitmap);
  // For the bitmap's canvases only: a painter on the pixels (AOpaque: on the
  // same bytes seen as opaque 32-bit pixels, for a 32-bit bitmap), begun at
  // the first call and left open for the next operations; nullptr for an
  // empty bitmap. Every Prendre that gives a painter is paired with a Rendre,
  // and the painter's state is given back as found. Between the two, Image
  // leaves the painters open (a brush or a picture taken from the very
  // bitmap being painted is read as Qt reads an image being painted on).
  static QPainter* Prendre(TBitmap& ABitmap, bool AOpaque);
  static void Rendre(TBitmap& ABitmap);
  // The number (TPoliceDessin::Numero) of the font the canvases last set on
  // APeintre, a painter Prendre gave for this bitmap; 0 for none, and again 0
  // once the painter has ended.
  static uint64_t& PolicePeintre(TBitmap& ABitmap, const QPainter& APeintre);
};
inline QImage& ImageQt(TBitmap& ABitmap) { return AccesImageQt::Image(ABitmap); }
inline const QImage& ImageQt(const TBitmap& ABitmap) { return AccesImageQt::Image(ABitmap); }

}  // namespace orv
