/*
 * Turns the clipboard's bitmap into the picture kind the caller wants, giving nil when the format,
 * the reading or the factory yields nothing.
 */
#include "ui/controls/KBClipboard.h"

#include "platform/vcl/Clipbrd.h"

namespace orv {

std::unique_ptr<TGraphic> TKBClipboard::CreateGraphicFromClipboard(const TClasseGraphique& AClassGraphic) {
  if (!AClassGraphic || !Clipboard().HasFormat(CF_BITMAP)) return nullptr;
  TBitmap image;
  if (!Clipboard().LireImage(image)) return nullptr;
  std::unique_ptr<TGraphic> resultat = AClassGraphic();
  if (!resultat) return nullptr;
  resultat->Assign(image);
  return resultat;
}

}  // namespace orv
