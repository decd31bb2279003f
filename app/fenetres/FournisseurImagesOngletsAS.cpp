/*
 * Turns a PNG resource into a tab picture and cuts single states out of such a picture. Each
 * result is a new counted object that owns its image, so a part outlives the whole it was cut
 * from.
 */
#include "app/fenetres/FournisseurImagesOngletsAS.h"

#include "foundation/object/InterfaceExtensible.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

TImageOngletAS::TImageOngletAS(std::unique_ptr<TKBPngImage> AImage)
    : TObjetInterfacable(true), FImage(std::move(AImage)) {}

Ref<IImageOngletAS> TFournisseurImagesOngletsAS::ChargerImage(StringView ANom) {
  auto image = std::make_unique<TKBPngImage>();
  image->LoadFromResourceNameNoDPI(ANom);
  return Creer<TImageOngletAS>(std::move(image));
}

Ref<IImageOngletAS> TFournisseurImagesOngletsAS::CopierEtat(IImageOngletAS& AComplete, int32_t AEtat,
                                                            int32_t ANombreEtats) {
  const TKBPngImage* complete = ImagePngOngletAS(&AComplete);
  // A picture made by another class has no PNG to read here, so the copy stops before anything is
  // allocated.
  if (!complete) throw EInvalidOperation(u"Image d'onglet d'une autre origine");
  auto etat = std::make_unique<TKBPngImage>();
  TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(*etat, *complete, AEtat, ANombreEtats);
  return Creer<TImageOngletAS>(std::move(etat));
}

void TFournisseurImagesOngletsAS::Enregistrer() {
  // Removed before it is added, so that a second call replaces the entry held under this IID.
  TSingletonDictionnaireExtensions::SupprimerExtension(IFournisseurImagesOngletsAS::IID);
  const Ref<TFournisseurImagesOngletsAS> fournisseur = Creer<TFournisseurImagesOngletsAS>();
  TSingletonDictionnaireExtensions::AjouterExtensions({IFournisseurImagesOngletsAS::IID},
                                                      Ref<IInterface>(fournisseur->CommeIInterface()));
}

const TKBPngImage* ImagePngOngletAS(IImageOngletAS* AImage) {
  // The cast of a null pointer is null: no picture and a foreign picture get the same answer.
  auto* image = dynamic_cast<TImageOngletAS*>(AImage);
  return image ? &image->Image() : nullptr;
}

}  // namespace orv
