// The program's PNG pictures: TKBPngImage remembers the resource it came
// from, scales itself to the screen when loaded, can carry an image treatment
// (a variant painted over the decoded picture) and clones itself with or
// without that scaling. TGestionPngImage cuts the picture of one button state
// out of a horizontal strip of states and makes the substitute strip shown
// when one cannot be loaded. The loaders read the program's resource module;
// the image cache service is reached through the application's extensions.
// GUI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "foundation/object/Interface.h"
#include "platform/rtl/Couleurs.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/JpegImage.h"
#include "platform/vcl/PngImage.h"
#include "platform/win/Ressources.h"
#include "ui/drawing/DessinCanvas.h"

namespace orv {

// A treatment painted onto a picture, starting from another resource.
class ITraitementImage : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{DDCC204B-EAEB-4B31-B1EA-AE3A24EA86B2}");
  // Paints the treatment through the picture's canvas; ARect is (0, 0,
  // width, height).
  virtual void Executer(const TRect& ARect, TCanvas& ACanvas) = 0;
  // The resource whose picture the treatment starts from.
  virtual String GetNomRessourceSource() = 0;
};

class TKBPngImage : public TPngImage {
public:
  TKBPngImage();
  ~TKBPngImage() override;

  // The PNG resource of that name from the program's resource module, at its
  // stored size.
  void LoadFromResourceNameNoDPI(StringView AName);
  // The same (AInstance is not used), then scaled to the screen.
  void LoadFromResourceName(HMODULE AInstance, StringView AName);
  // Counts a scaled load; above 96 DPI the picture is enlarged to the screen.
  void AppliquerEchelleDPI();
  // Runs the treatment, if any, on the picture's canvas.
  void ExecuterTraitement();
  // The same with the canvas font at 96 DPI during the call.
  void ExecuterTraitementNoDPI();
  // A new picture sharing the treatment, loaded from the treatment's source
  // (else the resource) at its stored size, or scaled to the screen; the
  // treatment then runs on it. The clone is the caller's.
  std::unique_ptr<TKBPngImage> CloneNoDPI() const;
  std::unique_ptr<TKBPngImage> CloneDPI() const;

  // From another TKBPngImage the resource, treatment and scaling fields come
  // along; from any other picture they are cleared. Then the picture itself.
  void Assign(const TGraphic& ASource) override;
  std::unique_ptr<TGraphic> Cloner() const override;
  // Painted, then recorded in the image trace under its resource name.
  void Draw(TPeintreQt& APeintre, const TRect& ARect) const override;
  StringView NomClasse() const override { return u"TKBPngImage"; }

  // The bitmap takes the picture's size, filled with ATransparentColor, the
  // picture (scaled to the screen) drawn on it, and that colour transparent.
  void InitTransparentBitmap(TBitmap& ABitmap, TColor ATransparentColor) const;

  Ref<ITraitementImage> FTraitement;
  String FNomRessource;
  bool FUpscaled = false;
  int32_t FUpscaleCnt = 0;
};

// The pictures of the six button states, built on first need.
using TGraphicsEtats = std::array<std::unique_ptr<TKBPngImage>, 6>;

class TGestionPngImage {
public:
  TGestionPngImage() = delete;

  // Cuts state AIndexImage (from 0) of a strip of ANombreEtats states into
  // AGraphicEtat: bytes copied as stored; greyscale and palette strips copy
  // nothing; the opacity comes along from a strip that has one.
  static void CopierGraphicEtatDepuisGraphicComplet(TKBPngImage& AGraphicEtat, const TKBPngImage& AGraphicComplet,
                                                    int AIndexImage, int ANombreEtats);
  // Builds the state's picture from the strip of six at the screen's scale,
  // unless it already has the scaled height.
  static void AddOrUpdateState(TGraphicsEtats& AEtats, const TKBPngImage* AGraphicComplet, EnumFBITypeImage AEtat);
  // Replaces the picture by six crossed squares of AHeight in the states'
  // colours (nothing for nil).
  static void GenericPngLoadFromRessError(TPngImage* APng, int AHeight);
  // No cached picture is ever declared replaceable.
  static bool CleRemplacable(StringView ACle);
};

// A new picture of the resource, scaled to the screen; never fails: a
// 20 x 20 red picture stands in for a missing or broken resource.
std::unique_ptr<TKBPngImage> ChargerPngDepuisRessource(StringView ANom);
// Whether the program carries the picture of that name and type (RT_RCDATA
// for a PNG, "JPEG" for a JPEG), in its resource module or in itself: the
// windows that hide a missing picture ask before loading.
bool ImageRessourceExiste(StringView ANom, const TTypeRessource& AType);
// The "JPEG" resource of that name; the platform's error when missing.
std::unique_ptr<TJPEGImage> ChargerJpegDepuisRessource(StringView ANom);
// The bitmap resource of that name; the platform's error when missing.
std::unique_ptr<TBitmap> ChargerBitmapDepuisRessource(StringView ANom);

// The program's image cache, by resource name. Its images belong to it.
class IGestionCacheImages : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{61D38BE1-8361-4210-A72C-F5B20F6DD396}");
  virtual TKBPngImage* GetImage(StringView ANom) = 0;
  // The HTML tag that shows the cached picture (margins: left, top, right,
  // bottom; all 0 for none; empty title and id left out).
  virtual String GetBaliseImg(StringView ANom, const TRect& AMarges, StringView ATitre, StringView AId) = 0;
  // A key already present keeps its first treatment.
  virtual void AjouterTraitement(StringView ACle, const Ref<ITraitementImage>& ATraitement) = 0;
  virtual String GetCle(StringView ANom) = 0;
  virtual void Purger() = 0;
};

// The application's image cache; raises when it was never registered.
Ref<IGestionCacheImages> ObtenirGestionCacheImages();
TKBPngImage* GetImageCache(StringView ANom);
String GetBaliseImgCache(StringView ANom, const TRect& AMarges, StringView ATitre, StringView AId);

}  // namespace orv
