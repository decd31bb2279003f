// The pictures of the entities' tabs: a tab's icon is a PNG resource holding its three states side
// by side (normal, inactive, active), loaded at its stored size and cut in three. The main window
// registers the provider in the process-wide extension dictionary, where the tabs find it when
// they are given their icon. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "administration/entites/MoteurAffichageAS.h"
#include "ui/drawing/KBPngImage.h"

namespace orv {

// A tab's picture, owned.
class TImageOngletAS : public TObjetInterfacable, public IImageOngletAS {
  ORV_CLASSE(TImageOngletAS, TObjetInterfacable, IImageOngletAS)
public:
  explicit TImageOngletAS(std::unique_ptr<TKBPngImage> AImage);

  int32_t Largeur() override { return FImage->Width(); }
  int32_t Hauteur() override { return FImage->Height(); }
  const TKBPngImage& Image() const { return *FImage; }

private:
  std::unique_ptr<TKBPngImage> FImage;
};

class TFournisseurImagesOngletsAS : public TObjetInterfacable, public IFournisseurImagesOngletsAS {
  ORV_CLASSE(TFournisseurImagesOngletsAS, TObjetInterfacable, IFournisseurImagesOngletsAS)
public:
  TFournisseurImagesOngletsAS() : TObjetInterfacable(true) {}

  // The resource at its stored size; the resource layer's error when it is missing or unreadable.
  Ref<IImageOngletAS> ChargerImage(StringView ANom) override;
  // Part AEtat of ANombreEtats of a picture this provider made, its opacity with it.
  Ref<IImageOngletAS> CopierEtat(IImageOngletAS& AComplete, int32_t AEtat, int32_t ANombreEtats) override;

  // Registers a provider in the extension dictionary (in the place of any before it).
  static void Enregistrer();
};

// The PNG picture of a tab's picture; nil for a picture of another provider.
const TKBPngImage* ImagePngOngletAS(IImageOngletAS* AImage);

}  // namespace orv
