/*
 * Writes HTML image tags that carry the picture's bytes themselves. ConstruireBaliseImgPng saves
 * the picture to memory, encodes it in Base64 and passes the text to ConstruireBaliseImg, which
 * adds the data prefix and the optional attributes. A picture with nothing to write gives an empty
 * string, which the caller can insert as it is.
 */
#include "ui/drawing/BalisesImages.h"

#include "foundation/text/Base64Ansi.h"
#include "foundation/text/FragmentSgml.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Stream.h"
#include "ui/drawing/KBPngImage.h"

namespace orv {

String ConstruireStyleMarges(const TRect& AMarges, bool AAttribut) {
  if (AMarges.Left == 0 && AMarges.Top == 0 && AMarges.Right == 0 && AMarges.Bottom == 0) return String();
  // CSS wants top, right, bottom, left, not the rectangle's order: left 1, top 2, right 3, bottom
  // 4 gives "margin: 2px 3px 4px 1px;".
  const String style = Format(u"%s: %dpx %dpx %dpx %dpx;",
                              {StringView(u"margin"), AMarges.Top, AMarges.Right, AMarges.Bottom, AMarges.Left});
  return AAttribut ? Format(u"style=\"%s\"", {style}) : style;
}

String ConstruireBaliseImg(StringView ABase64, int32_t AGenreImage, const TRect& AMarges, StringView ATitre,
                           StringView AId) {
  // Kinds 0 to 6 index the prefix list; -1 or 7 gives an empty string, not a tag.
  if (AGenreImage < 0 || static_cast<size_t>(AGenreImage) >= PrefixesDonneesImage.size()) return String();
  // The id and the title each bring their own trailing space, so one left out leaves no gap.
  const String id = AId.empty() ? String() : Format(u"id=\"%s\" ", {AId});
  const String titre = ATitre.empty() ? String() : Format(u"title=\"%s\" ", {EchapperCaracteresHtml(ATitre, true)});
  return Format(u"<img %s%s%s src=\"%s%s\"/>", {id, titre, ConstruireStyleMarges(AMarges, true),
                                                PrefixesDonneesImage[static_cast<size_t>(AGenreImage)], ABase64});
}

String ConstruireBaliseImgPng(const TPngImage* AImage, int32_t AGenreImage, const TRect& AMarges, StringView ATitre,
                              StringView AId) {
  if (AImage == nullptr || AImage->Width() <= 0 || AImage->Height() <= 0) return String();
  TMemoryStream flux;
  // A named picture enlarged to the screen goes at its stored size: the tag's reader scales it.
  const auto* kb = dynamic_cast<const TKBPngImage*>(AImage);
  if (kb != nullptr && kb->FUpscaled && !kb->FNomRessource.empty()) {
    kb->CloneNoDPI()->SaveToStream(flux);
  } else {
    AImage->SaveToStream(flux);
  }
  if (flux.Size() <= 0) return String();
  const String base64 = EncoderBase64(std::span<const uint8_t>(flux.Memory(), static_cast<size_t>(flux.Size())));
  return ConstruireBaliseImg(base64, AGenreImage, AMarges, ATitre, AId);
}

}  // namespace orv
