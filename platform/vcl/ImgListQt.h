// The toolkit's side of the image lists: an image's pixels with their
// opacity, for the menus' and list views' icons, and an image added from the
// toolkit's pixels. Included by .cpp files of platform/vcl.
#pragma once

#include <QImage>

#include "platform/vcl/ImgList.h"

namespace orv {

struct AccesImagesListe {
  // A null image for an index outside the list.
  static QImage Image(const TCustomImageList& AListe, int AIndex, bool AEnabled);
  // Adds the image, scaled to the list's size when it has another; its index.
  static int Ajouter(TCustomImageList& AListe, const QImage& AImage);
};

}  // namespace orv
