/*
 * Turns decoded pixels or a module's bitmap resource into a bitmap; the resource road finds the
 * bytes, decodes them and ends in the pixel road.
 */
#include "platform/vcl/BitmapRessource.h"

#include <cstring>

#include "platform/rtl/Format.h"
#include "platform/rtl/ImageDib.h"

namespace orv {

void RemplirBitmap(TBitmap& ABitmap, const TPixelsBmp& APixels) {
  // The rows go into a local bitmap, assigned once complete: ABitmap is not touched while they are
  // copied.
  TBitmap bitmap;
  bitmap.SetPixelFormat(APixels.BitsParPixel == 32 ? pf32bit : pf24bit);
  bitmap.SetSize(APixels.Largeur, APixels.Hauteur);
  const auto pas = static_cast<size_t>(APixels.OctetsParLigne());
  for (int y = 0; y < APixels.Hauteur && pas > 0; ++y)
    std::memcpy(bitmap.ScanLine(y), APixels.Octets.data() + static_cast<size_t>(y) * pas, pas);
  ABitmap.Assign(bitmap);
}

void BitmapLoadFromResourceName(TBitmap& ABitmap, HMODULE AInstance, StringView ANom) {
  TBytes octets;
  if (!TrouverRessource(AInstance, RT_BITMAP, ANom, octets))
    throw EResNotFound(Format(RS_RessourceIntrouvable_S, {ANom}));
  RemplirBitmap(ABitmap, LireDib(octets));
}

}  // namespace orv
