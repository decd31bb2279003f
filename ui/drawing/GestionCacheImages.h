// The process-wide cache of the program's PNG pictures, by resource name:
// each resource is decoded once and shared (the pictures belong to the cache;
// callers borrow them). Some pictures have a short replacement text that
// stands for them where only text can go. The application registers one
// instance in its extensions under IGestionCacheImages. GUI thread only.
#pragma once

#include <memory>
#include <unordered_map>

#include "foundation/object/ObjetInterfacable.h"
#include "platform/rtl/String.h"
#include "ui/drawing/KBPngImage.h"

namespace orv {

class IFournisseurTexteRemplacementImage : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{B268A32E-2232-4E78-A41A-84C91F311B9D}");
  // The text of a picture obtained from the cache; empty for any other.
  virtual String GetTexteRemplacement(const TGraphic* AGraphic) = 0;
  // Registers or replaces the text of a picture name.
  virtual void AjouterTexteRemplacement(StringView ATexte, StringView ANom) = 0;
};

class TGestionCacheImages : public TObjetInterfacable,
                            public IGestionCacheImages,
                            public IFournisseurTexteRemplacementImage {
  ORV_CLASSE(TGestionCacheImages, TObjetInterfacable, IGestionCacheImages, IFournisseurTexteRemplacementImage)
public:
  // With the replacement texts of the check marks and the colour palette.
  explicit TGestionCacheImages(bool AAutoLiberation);
  ~TGestionCacheImages() override;

  // The cached picture of the name, loaded (and its treatment run) on first
  // request; recorded in the image trace when found in the cache.
  TKBPngImage* GetImage(StringView ANom) override;
  String GetBaliseImg(StringView ANom, const TRect& AMarges, StringView ATitre, StringView AId) override;
  void AjouterTraitement(StringView ACle, const Ref<ITraitementImage>& ATraitement) override;
  // "TKBPngImage-#<name>".
  String GetCle(StringView ANom) override;
  // Frees the pictures whose key is replaceable (none is).
  void Purger() override;

  String GetTexteRemplacement(const TGraphic* AGraphic) override;
  void AjouterTexteRemplacement(StringView ATexte, StringView ANom) override;

private:
  std::unordered_map<String, std::unique_ptr<TKBPngImage>> FImages;
  std::unordered_map<String, Ref<ITraitementImage>> FTraitements;
  std::unordered_map<String, String> FTextesRemplacement;
  // The pictures of this cache that have a replacement text; an entry leaves
  // with its picture.
  std::unordered_map<const TGraphic*, String> FClesGraphiques;
};

}  // namespace orv
