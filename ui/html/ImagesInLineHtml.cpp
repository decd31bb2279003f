// The pictures of inline nodes: carried in the HTML as Base64 data behind one of the data prefixes
// (outside input: bounded before decoding, then by the platform's picture limits, checked on each
// format's header before any pixel is allocated), or taken from the program's resources by name.
// Every failure to decode or load leaves the node without picture and is not reported: a document
// shows what it can.
#include <exception>

#include "foundation/text/Base64Ansi.h"
#include "platform/rtl/Debogueur.h"
#include "platform/rtl/LimitesImages.h"
#include "platform/rtl/Stream.h"
#include "platform/vcl/JpegImage.h"
#include "platform/vcl/WicImage.h"
#include "ui/drawing/BalisesImages.h"
#include "ui/drawing/KBPngImage.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/InLineHtml.h"

namespace orv {
namespace {

constexpr size_t kPrefixeBmp = 4;
constexpr size_t kPrefixeWmf = 5;
constexpr size_t kPrefixeEmf = 6;

int32_t LireEntier16(const TBytes& AOctets, size_t APosition) {
  return static_cast<int16_t>(AOctets[APosition] | (AOctets[APosition + 1] << 8));
}

int32_t LireEntier32(const TBytes& AOctets, size_t APosition) {
  return static_cast<int32_t>(uint32_t{AOctets[APosition]} | (uint32_t{AOctets[APosition + 1]} << 8) |
                              (uint32_t{AOctets[APosition + 2]} << 16) | (uint32_t{AOctets[APosition + 3]} << 24));
}

// The bitmap reader has limits of its own, wider than those of the other pictures: an embedded
// bitmap is held to the same as every other format, and to APixelsMax, from its header.
void VerifierEnteteBmp(const TBytes& AOctets, int64_t APixelsMax) {
  if (AOctets.size() < 18) return;  // the reader refuses it
  const int32_t tailleEntete = LireEntier32(AOctets, 14);
  int64_t largeur = 0;
  int64_t hauteur = 0;
  if (tailleEntete == 12 && AOctets.size() >= 22) {
    largeur = LireEntier16(AOctets, 18);
    hauteur = LireEntier16(AOctets, 20);
  } else if (AOctets.size() >= 26) {
    largeur = LireEntier32(AOctets, 18);
    hauteur = LireEntier32(AOctets, 22);
  }
  // A negative height is a picture stored top row first.
  largeur = largeur < 0 ? -largeur : largeur;
  hauteur = hauteur < 0 ? -hauteur : hauteur;
  VerifierTailleImage(largeur, hauteur);
  if (largeur * hauteur > APixelsMax) throw EInvalidGraphic(RS_ImageTropGrande);
}

}  // namespace

void THtmlInLine::LireImageEmbarquee(StringView AValue) {
  String valeur(AValue);
  std::erase_if(valeur, [](char16_t AC) { return AC == u'\r' || AC == u'\n'; });
  size_t prefixe = 0;
  while (prefixe < PrefixesDonneesImage.size() && !StringView(valeur).starts_with(PrefixesDonneesImage[prefixe]))
    ++prefixe;
  // Neither a file nor an address is ever loaded.
  if (prefixe == PrefixesDonneesImage.size()) return;
  LibererImages();
  const StringView base64 = StringView(valeur).substr(PrefixesDonneesImage[prefixe].size());
  if (base64.size() > kLongueurMaxImageEmbarquee) return;
  // No metafile renderer here: such a picture gives none, as one that fails to load.
  if (prefixe == kPrefixeWmf || prefixe == kPrefixeEmf) return;
  THtmlDocument::TImagesEmbarquees* images = FDocument != nullptr ? &FDocument->ImagesEmbarquees() : nullptr;
  const String cle = String(PrefixesDonneesImage[prefixe]) + String(base64);
  if (images != nullptr) {
    const auto trouvee = images->Images.find(cle);
    if (trouvee != images->Images.end()) {
      FBmp = trouvee->second.Bmp;
      FWicImg = trouvee->second.Wic;
      return;
    }
    if (images->Octets >= THtmlDocument::kOctetsImagesDocument) {
      OutputDebugString(u"Image HTML non décodée : le document a atteint sa limite d'images décodées");
      return;
    }
  }
  TBytes octets;
  if (!DecoderBase64(base64, octets)) return;
  // A picture larger than what is left of the budget is refused on its header, before its pixels
  // are decoded.
  const int64_t pixelsMax =
      images != nullptr ? (THtmlDocument::kOctetsImagesDocument - images->Octets) / 4 : kPixelsImageMax;
  // Kept (a failure too, as no picture) so that the same data is never decoded twice.
  struct Memoriser {
    THtmlInLine& Noeud;
    THtmlDocument::TImagesEmbarquees* Images;
    const String& Cle;
    ~Memoriser() {
      if (Images == nullptr) return;
      const TGraphic* image = Noeud.FBmp ? static_cast<const TGraphic*>(Noeud.FBmp.get()) : Noeud.FWicImg.get();
      if (image != nullptr) Images->Octets += int64_t{image->Width()} * image->Height() * 4;
      Images->Images[Cle] = {Noeud.FBmp, Noeud.FWicImg};
      if (Images->Octets > THtmlDocument::kOctetsImagesDocument) {
        OutputDebugString(u"Image HTML écartée : le document dépasse sa limite d'images décodées");
        Noeud.LibererImages();
        Images->Images[Cle] = {};
      }
    }
  } memoriser{*this, images, cle};
  try {
    TBytesStream flux(octets);
    if (prefixe == kPrefixeBmp) {
      VerifierEnteteBmp(octets, pixelsMax);
      auto bitmap = std::make_unique<TBitmap>();
      bitmap->LoadFromStream(flux);
      if (bitmap->Width() <= 0 || bitmap->Height() <= 0) return;
      bitmap->SetTransparent(true);
      FBmp = std::move(bitmap);
    } else {
      auto image = std::make_unique<TWICImage>();
      image->LoadFromStream(flux, pixelsMax);
      if (image->Width() <= 0 || image->Height() <= 0) return;
      FWicImg = std::move(image);
    }
  } catch (const EInvalidGraphic& e) {
    // Undecodable data: no picture, silently; one past the budget is traced.
    if (images != nullptr && pixelsMax < kPixelsImageMax && e.Message() == RS_ImageTropGrande)
      OutputDebugString(
          u"Image HTML non décodée : elle dépasse ce qui reste de la limite d'images décodées du "
          u"document");
  } catch (const std::exception&) {
    // Undecodable data: no picture, silently.
  }
}

void THtmlInLine::LireImageRessource(StringView ANom) {
  LibererImages();
  // The program registers its image cache at start-up: a process without one is told.
  FPng = GetImageCache(ANom);
  if (FPng == nullptr) {
    try {
      FJpg = ChargerJpegDepuisRessource(ANom);
    } catch (const std::exception&) {
      FJpg.reset();
    }
  }
  if (FPng == nullptr && FJpg == nullptr) {
    try {
      FBmp = ChargerBitmapDepuisRessource(ANom);
    } catch (const std::exception&) {
      FBmp.reset();
    }
  }
  // A printer gets no transparency: the picture is flattened on the window's background.
  if (FPng != nullptr && FDocument != nullptr && FDocument->DrawOptions().Contient(doPrintMode)) {
    auto bitmap = std::make_unique<TBitmap>();
    FPng->InitTransparentBitmap(*bitmap, FDocument->CouleurFenetre());
    FBmp = std::move(bitmap);
    FPng = nullptr;
  }
}

}  // namespace orv
