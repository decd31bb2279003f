// The toolkit's side of the image lists: an image's pixels with their
// opacity, for the menus' icons. Included by .cpp files of platform/vcl.
#pragma once

#include <QImage>

#include "platform/vcl/ImgList.h"

namespace orv {

struct AccesImagesListe {
  // A null image for an index outside the list.
  static QImage Image(const TCustomImageList& AListe, int AIndex, bool AEnabled);
};

}  // namespace orv
