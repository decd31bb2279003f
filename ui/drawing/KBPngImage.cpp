/*
 * Loads the program's pictures by resource name, scales them to the screen and cuts button states
 * out of strips. A load picks the module that carries the name, keeps the name in FNomRessource,
 * decodes the picture and may then enlarge it. Clones are loaded again from that name, or from the
 * treatment's source, and not from the current pixels, so Assign has to keep name and treatment in
 * step with the picture. The free functions at the end wrap loading with a fallback, existence
 * checks and access to the image cache.
 */
#include "ui/drawing/KBPngImage.h"

#include <cstring>
#include <exception>

#include "foundation/logging/DebuggerListeImage.h"
#include "foundation/object/InterfaceExtensible.h"
#include "platform/vcl/BitmapRessource.h"
#include "platform/win/Ressources.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/KBWicImage.h"

namespace orv {

namespace {

// Where the program's pictures are read: its resource module, or the program
// itself for a picture the resource module does not carry.
HMODULE KBPngImageModule(const TTypeRessource& AType, StringView ANom) {
  const HMODULE ressources = FindResourceHInstance(HInstance());
  TBytes contenu;
  // A name found in neither module also gives the program's own, so the caller's load or lookup is
  // what reports it missing.
  if (ressources != HInstance() && !TrouverRessource(ressources, AType, ANom, contenu)) return HInstance();
  return ressources;
}

// The colours of the six states, in their order.
constexpr TColor kKBPngImageCouleursEtats[6] = {RGB(192, 220, 192), RGB(192, 192, 192), RGB(166, 202, 240),
                                                RGB(139, 0, 0),     RGB(173, 255, 47),  RGB(250, 128, 114)};

void KBPngImagePixel(TBitmap& ABitmap, int AX, int AY, TColor ACouleur) {
  // TColor holds red in its low byte, while a 24-bit row stores blue, green, red: RGB(173, 255,
  // 47) is written as 47, 255, 173. The bitmap must be pf24bit and the point inside it, as nothing
  // is checked here.
  uint8_t* p = ABitmap.ScanLine(AY) + 3 * AX;
  p[0] = static_cast<uint8_t>(ACouleur >> 16);
  p[1] = static_cast<uint8_t>(ACouleur >> 8);
  p[2] = static_cast<uint8_t>(ACouleur);
}

}  // namespace

TKBPngImage::TKBPngImage() = default;
TKBPngImage::~TKBPngImage() = default;

void TKBPngImage::LoadFromResourceNameNoDPI(StringView AName) {
  FNomRessource = String(AName);
  TPngImage::LoadFromResourceName(KBPngImageModule(RT_RCDATA, AName), AName);
}

void TKBPngImage::LoadFromResourceName(HMODULE AInstance, StringView AName) {
  (void)AInstance;  // the program's resource module is always read
  LoadFromResourceNameNoDPI(AName);
  AppliquerEchelleDPI();
}

void TKBPngImage::AppliquerEchelleDPI() {
  ++FUpscaleCnt;
  if (DPICourant() > 96) {
    FUpscaled = true;
    RedimensionnerGraphique(*this, AdapterAuDPIEcran(Width()), AdapterAuDPIEcran(Height()));
  }
}

void TKBPngImage::ExecuterTraitement() {
  if (FTraitement) FTraitement->Executer(TRect{0, 0, Width(), Height()}, Canvas());
}

void TKBPngImage::ExecuterTraitementNoDPI() {
  if (!FTraitement) return;
  TFont& police = Canvas().Font();
  const int dpi = police.PixelsPerInch();
  // Point sizes become pixels through this value: 9 points make 12 pixels at 96 DPI but 18 at 144.
  // It is put back on both ways out, since the canvas stays with the picture.
  police.SetPixelsPerInch(96);
  try {
    ExecuterTraitement();
  } catch (...) {
    police.SetPixelsPerInch(dpi);
    throw;
  }
  police.SetPixelsPerInch(dpi);
}

std::unique_ptr<TKBPngImage> TKBPngImage::CloneNoDPI() const {
  auto clone = std::make_unique<TKBPngImage>();
  clone->FTraitement = FTraitement;
  // Loaded afresh because the current pixels may already be scaled and treated; running the
  // treatment on them would apply it twice. With a treatment, the clone's FNomRessource becomes
  // the source's name.
  clone->LoadFromResourceNameNoDPI(FTraitement ? FTraitement->GetNomRessourceSource() : FNomRessource);
  clone->ExecuterTraitementNoDPI();
  return clone;
}

std::unique_ptr<TKBPngImage> TKBPngImage::CloneDPI() const {
  auto clone = std::make_unique<TKBPngImage>();
  clone->FTraitement = FTraitement;
  clone->LoadFromResourceName(HInstance(), FTraitement ? FTraitement->GetNomRessourceSource() : FNomRessource);
  // Run after the scaling, so the treatment paints at screen size instead of being enlarged with
  // the picture.
  clone->ExecuterTraitement();
  return clone;
}

void TKBPngImage::Assign(const TGraphic& ASource) {
  if (&ASource == this) return;
  if (const auto* source = dynamic_cast<const TKBPngImage*>(&ASource)) {
    FUpscaled = source->FUpscaled;
    FUpscaleCnt = source->FUpscaleCnt;
    FNomRessource = source->FNomRessource;
    FTraitement = source->FTraitement;
  } else {
    // The new pixels no longer come from the old resource; with the old name or treatment kept, a
    // later clone would bring back the former picture.
    FUpscaled = false;
    FUpscaleCnt = 0;
    FNomRessource.clear();
    FTraitement = nullptr;
  }
  TPngImage::Assign(ASource);
}

std::unique_ptr<TGraphic> TKBPngImage::Cloner() const {
  auto clone = std::make_unique<TKBPngImage>();
  clone->Assign(*this);
  return clone;
}

void TKBPngImage::Draw(TPeintreQt& APeintre, const TRect& ARect) const {
  TPngImage::Draw(APeintre, ARect);
  TDebuggerListeImage::TraceImgRessource(FNomRessource);
}

void TKBPngImage::InitTransparentBitmap(TBitmap& ABitmap, TColor ATransparentColor) const {
  ABitmap.SetSize(Width(), Height());
  // Filled before the picture is drawn, so that its transparent pixels let this colour through and
  // SetTransparent then hides them.
  ABitmap.Canvas().Brush().SetColor(ATransparentColor);
  ABitmap.Canvas().FillRect(TRect{0, 0, Width(), Height()});
  if (FUpscaled) {
    const std::unique_ptr<TKBPngImage> clone = CloneDPI();
    ABitmap.Canvas().Draw(0, 0, *clone);
  } else {
    ABitmap.Canvas().Draw(0, 0, *this);
  }
  ABitmap.SetTransparentColor(ATransparentColor);
  ABitmap.SetTransparent(true);
}

void TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(TKBPngImage& AGraphicEtat,
                                                             const TKBPngImage& AGraphicComplet, int AIndexImage,
                                                             int ANombreEtats) {
  const uint8_t type = AGraphicComplet.Header().ColorType;
  // The copy below counts three bytes per pixel, which greyscale and palette rows do not have. The
  // test comes before the single-state case, so such a picture is refused there too.
  if (type == COLOR_GRAYSCALE || type == COLOR_PALETTE || type == COLOR_GRAYSCALEALPHA) return;
  if (ANombreEtats == 1) {
    AGraphicEtat.Assign(AGraphicComplet);
    return;
  }
  if (ANombreEtats <= 0 || AIndexImage < 0 || AIndexImage >= ANombreEtats) return;
  // A 96 x 16 strip of 6 states gives w = 16; state 2 starts at pixel 32, so each row copies 48
  // bytes from byte 96. A remainder is dropped: a width of 100 also gives 16 and leaves 4 columns
  // unused.
  const int w = AGraphicComplet.Width() / ANombreEtats;
  const int h = AGraphicComplet.Height();
  if (w == 0 || h == 0) return;
  const int debut = AIndexImage * w;
  TBitmap etat;
  etat.SetPixelFormat(pf24bit);
  etat.SetSize(w, h);
  for (int y = 0; y < h; ++y)
    std::memcpy(etat.ScanLine(y), AGraphicComplet.Scanline(y) + 3 * debut, static_cast<size_t>(3 * w));
  // This clears the name, treatment and any former opacity, so the name and alpha are set after
  // it. AGraphicEtat must not be the strip itself, whose alpha rows are still to be read.
  AGraphicEtat.Assign(etat);
  if (type == COLOR_RGBALPHA && AGraphicComplet.HasAlpha()) {
    AGraphicEtat.FNomRessource = AGraphicComplet.FNomRessource;
    AGraphicEtat.CreateAlpha();
    for (int y = 0; y < h; ++y)
      std::memcpy(AGraphicEtat.AlphaScanline(y), AGraphicComplet.AlphaScanline(y) + debut, static_cast<size_t>(w));
  }
}

void TGestionPngImage::AddOrUpdateState(TGraphicsEtats& AEtats, const TKBPngImage* AGraphicComplet,
                                        EnumFBITypeImage AEtat) {
  if (AGraphicComplet == nullptr || AGraphicComplet->Width() <= 0) return;
  std::unique_ptr<TKBPngImage>& etat = AEtats.at(static_cast<size_t>(AEtat));
  if (!etat) etat = std::make_unique<TKBPngImage>();
  const int hauteur = AdapterAuDPIEcran(AGraphicComplet->Height());
  // Height is the sole test: another strip of the same height does not replace a state already
  // built.
  if (etat->Height() == hauteur) return;
  // Cut at stored size, then scaled, so that the filter cannot mix in pixels of the neighbouring
  // states.
  CopierGraphicEtatDepuisGraphicComplet(*etat, *AGraphicComplet, static_cast<int>(AEtat), 6);
  RedimensionnerGraphique(*etat, AdapterAuDPIEcran(etat->Width()), hauteur);
}

void TGestionPngImage::GenericPngLoadFromRessError(TPngImage* APng, int AHeight) {
  if (APng == nullptr || AHeight <= 0) return;
  TBitmap bande;
  bande.SetPixelFormat(pf24bit);
  // Square states side by side, the layout that a cut into six expects: for AHeight 16 the strip
  // is 96 x 16 and state 1 covers x from 16 to 31.
  bande.SetSize(6 * AHeight, AHeight);
  bande.Canvas().Brush().SetColor(RGB(255, 0, 0));
  bande.Canvas().FillRect(TRect{0, 0, 6 * AHeight, AHeight});
  for (int i = 0; i < 6; ++i) {
    const int x0 = i * AHeight;
    bande.Canvas().Brush().SetColor(kKBPngImageCouleursEtats[i]);
    bande.Canvas().FillRect(TRect{x0, 0, x0 + AHeight, AHeight});
    for (int k = 0; k < AHeight; ++k) {
      KBPngImagePixel(bande, x0 + k, k, clBlack);
      KBPngImagePixel(bande, x0 + k, AHeight - 1 - k, clBlack);
    }
  }
  APng->Assign(bande);
}

bool TGestionPngImage::CleRemplacable(StringView ACle) {
  (void)ACle;
  return false;
}

std::unique_ptr<TKBPngImage> ChargerPngDepuisRessource(StringView ANom) {
  auto image = std::make_unique<TKBPngImage>();
  try {
    image->LoadFromResourceName(HInstance(), ANom);
    TDebuggerListeImage::TraceImgRessource(ANom);
  } catch (const std::exception&) {
    // The failed load has already set FNomRessource; assigning a plain bitmap clears it, so the
    // red square does not pass for the resource. It is not scaled.
    try {
      TBitmap rouge;
      rouge.SetPixelFormat(pf24bit);
      rouge.SetSize(20, 20);
      rouge.Canvas().Brush().SetColor(RGB(255, 0, 0));
      rouge.Canvas().FillRect(TRect{0, 0, 20, 20});
      image->Assign(rouge);
    } catch (const std::exception&) {
      // The picture stays as it is.
    }
  }
  return image;
}

bool ImageRessourceExiste(StringView ANom, const TTypeRessource& AType) {
  TBytes contenu;
  // KBPngImageModule falls back to the program without looking there, so this second lookup gives
  // the answer.
  return TrouverRessource(KBPngImageModule(AType, ANom), AType, ANom, contenu);
}

std::unique_ptr<TJPEGImage> ChargerJpegDepuisRessource(StringView ANom) {
  TResourceStream flux(KBPngImageModule(u"JPEG", ANom), ANom, u"JPEG");
  auto image = std::make_unique<TJPEGImage>();
  image->LoadFromStream(flux);
  return image;
}

std::unique_ptr<TBitmap> ChargerBitmapDepuisRessource(StringView ANom) {
  auto image = std::make_unique<TBitmap>();
  BitmapLoadFromResourceName(*image, KBPngImageModule(RT_BITMAP, ANom), ANom);
  return image;
}

Ref<IGestionCacheImages> ObtenirGestionCacheImages() {
  return TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IGestionCacheImages>(false);
}

// The image stays the cache's: the caller must not free it.
TKBPngImage* GetImageCache(StringView ANom) { return ObtenirGestionCacheImages()->GetImage(ANom); }

String GetBaliseImgCache(StringView ANom, const TRect& AMarges, StringView ATitre, StringView AId) {
  return ObtenirGestionCacheImages()->GetBaliseImg(ANom, AMarges, ATitre, AId);
}

}  // namespace orv
