// What a test drawing lists needs of the process: the theme, the drawing resources, the
// pictograms and their font, and an image cache registered as the process's. Installer sets them
// up; the destruction takes the cache away and puts the theme back as it found it.
#pragma once

#include "ui/drawing/GestionCacheImages.h"

namespace orv {

class TDessinListeEssai {
public:
  TDessinListeEssai() = default;
  ~TDessinListeEssai();
  TDessinListeEssai(const TDessinListeEssai&) = delete;
  TDessinListeEssai& operator=(const TDessinListeEssai&) = delete;

  // The dark theme when ASombre, the light one otherwise.
  void Installer(bool ASombre = false);

private:
  bool FInstalle = false;
  bool FSombreAvant = false;
  Ref<TGestionCacheImages> FCache;
};

}  // namespace orv
