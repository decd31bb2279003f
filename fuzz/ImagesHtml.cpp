// Fuzz target of the pictures embedded in the HTML the console shows (stored texts, mails, pages
// received): the first byte chooses one of the seven data prefixes, the other bytes are the picture,
// written in Base64 behind it and handed to an image node as its "src". Whatever the bytes, the node
// ends with at most one picture, within the size limits and the document's budget of decoded bytes
// (a larger picture is refused on its header, before its pixels are decoded), and nothing crashes,
// leaks or allocates more than that budget allows.
#include <cstdlib>

#include "foundation/text/Base64Ansi.h"
#include "fuzz/Commun.h"
#include "platform/rtl/LimitesImages.h"
#include "platform/vcl/WicImage.h"
#include "ui/drawing/BalisesImages.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/InLineHtml.h"

extern "C" int LLVMFuzzerInitialize(int* AArgc, char*** AArgv) {
  orv::fuzz::LimiterAllocations(AArgc, AArgv, 256);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser();
  if (ATaille == 0) return 0;
  const StringView prefixe = PrefixesDonneesImage[AOctets[0] % PrefixesDonneesImage.size()];
  String src = String(prefixe) + EncoderBase64(std::span(AOctets + 1, ATaille - 1), 76);

  THtmlDocument document;
  THtmlInLine& image = *document.AddInlineChild(hiImg);
  image.SetAttribute(StringView(), PositionMot(AttributsHtml, u"src"), src);
  const int nombre =
      (image.Bmp() != nullptr) + (image.WicImg() != nullptr) + (image.Jpg() != nullptr) + (image.Png() != nullptr);
  ORV_FUZZ_VERIFIER(nombre <= 1);
  for (const TGraphic* graphique :
       {static_cast<const TGraphic*>(image.Bmp()), static_cast<const TGraphic*>(image.WicImg())}) {
    if (graphique == nullptr) continue;
    ORV_FUZZ_VERIFIER(graphique->Width() > 0 && graphique->Width() <= kCoteImageMax);
    ORV_FUZZ_VERIFIER(graphique->Height() > 0 && graphique->Height() <= kCoteImageMax);
    ORV_FUZZ_VERIFIER(int64_t{graphique->Width()} * graphique->Height() * 4 <= THtmlDocument::kOctetsImagesDocument);
  }
  ORV_FUZZ_VERIFIER(document.ImagesEmbarquees().Octets <= THtmlDocument::kOctetsImagesDocument);
  ORV_FUZZ_VERIFIER(document.VerifierListePlate().empty());
  return 0;
}
