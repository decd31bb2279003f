/*
 * Resizes pictures in place with a cubic filter, falling back to a plain stretch, and turns codec
 * error codes into messages. RedimensionnerGraphique is the lenient entry: it refuses tiny sizes,
 * calls RedimensionnerImageWIC and swallows its errors. Both ways build the resized picture apart
 * and assign it at the end, so a failure before that leaves the original whole.
 */
#include "ui/drawing/KBWicImage.h"

#include <exception>
#include <memory>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/ImageCubique.h"
#include "platform/vcl/PngImage.h"
#include "platform/win/Ressources.h"
#include "ui/drawing/Chaines_Images.h"

namespace orv {

namespace {

// One row of the table that TexteErreurWinCodec searches from the top; the rows need no particular
// order, and Nom goes into the message as it stands.
struct KBWicImageCode {
  uint32_t Code;
  const char16_t* Nom;
};

// The codec error codes and their symbolic names, as the imaging codecs
// define them.
constexpr KBWicImageCode kKBWicImageCodes[] = {
    {0x898, u"FACILITY_WINCODEC_ERR"},
    {0x2000, u"WINCODEC_ERR_BASE"},
    {0x80004001, u"WINCODEC_ERR_NOTIMPLEMENTED"},
    {0x80004004, u"WINCODEC_ERR_ABORTED"},
    {0x80004005, u"WINCODEC_ERR_GENERIC_ERROR"},
    {0x80070005, u"WINCODEC_ERR_ACCESSDENIED"},
    {0x8007000E, u"WINCODEC_ERR_OUTOFMEMORY"},
    {0x80070057, u"WINCODEC_ERR_INVALIDPARAMETER"},
    {0x80070216, u"WINCODEC_ERR_VALUEOVERFLOW"},
    {0x88982F04, u"WINCODEC_ERR_WRONGSTATE"},
    {0x88982F05, u"WINCODEC_ERR_VALUEOUTOFRANGE"},
    {0x88982F07, u"WINCODEC_ERR_UNKNOWNIMAGEFORMAT"},
    {0x88982F0B, u"WINCODEC_ERR_UNSUPPORTEDVERSION"},
    {0x88982F0C, u"WINCODEC_ERR_NOTINITIALIZED"},
    {0x88982F0D, u"WINCODEC_ERR_ALREADYLOCKED"},
    {0x88982F40, u"WINCODEC_ERR_PROPERTYNOTFOUND"},
    {0x88982F41, u"WINCODEC_ERR_PROPERTYNOTSUPPORTED"},
    {0x88982F42, u"WINCODEC_ERR_PROPERTYSIZE"},
    {0x88982F43, u"WINCODEC_ERR_CODECPRESENT"},
    {0x88982F44, u"WINCODEC_ERR_CODECNOTHUMBNAIL"},
    {0x88982F45, u"WINCODEC_ERR_PALETTEUNAVAILABLE"},
    {0x88982F46, u"WINCODEC_ERR_CODECTOOMANYSCANLINES"},
    {0x88982F48, u"WINCODEC_ERR_INTERNALERROR"},
    {0x88982F49, u"WINCODEC_ERR_SOURCERECTDOESNOTMATCHDIMENSIONS"},
    {0x88982F50, u"WINCODEC_ERR_COMPONENTNOTFOUND"},
    {0x88982F51, u"WINCODEC_ERR_IMAGESIZEOUTOFRANGE"},
    {0x88982F52, u"WINCODEC_ERR_TOOMUCHMETADATA"},
    {0x88982F60, u"WINCODEC_ERR_BADIMAGE"},
    {0x88982F61, u"WINCODEC_ERR_BADHEADER"},
    {0x88982F62, u"WINCODEC_ERR_FRAMEMISSING"},
    {0x88982F63, u"WINCODEC_ERR_BADMETADATAHEADER"},
    {0x88982F70, u"WINCODEC_ERR_BADSTREAMDATA"},
    {0x88982F71, u"WINCODEC_ERR_STREAMWRITE"},
    {0x88982F72, u"WINCODEC_ERR_STREAMREAD"},
    {0x88982F73, u"WINCODEC_ERR_STREAMNOTAVAILABLE"},
    {0x88982F80, u"WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT"},
    {0x88982F81, u"WINCODEC_ERR_UNSUPPORTEDOPERATION"},
    {0x88982F8A, u"WINCODEC_ERR_INVALIDREGISTRATION"},
    {0x88982F8B, u"WINCODEC_ERR_COMPONENTINITIALIZEFAILURE"},
    {0x88982F8C, u"WINCODEC_ERR_INSUFFICIENTBUFFER"},
    {0x88982F8D, u"WINCODEC_ERR_DUPLICATEMETADATAPRESENT"},
    {0x88982F8E, u"WINCODEC_ERR_PROPERTYUNEXPECTEDTYPE"},
    {0x88982F8F, u"WINCODEC_ERR_UNEXPECTEDSIZE"},
    {0x88982F90, u"WINCODEC_ERR_INVALIDQUERYREQUEST"},
    {0x88982F91, u"WINCODEC_ERR_UNEXPECTEDMETADATATYPE"},
    {0x88982F92, u"WINCODEC_ERR_REQUESTONLYVALIDATMETADATAROOT"},
    {0x88982F93, u"WINCODEC_ERR_INVALIDQUERYCHARACTER"},
    {0x88982F94, u"WINCODEC_ERR_WIN32ERROR"},
    {0x88982F95, u"WINCODEC_ERR_INVALIDPROGRESSIVELEVEL"},
};

constexpr uint32_t kKBWicImageFormatNonGere = 0x88982F80;

// The picture takes the pixels of a bitmap; a PNG keeps its own fields.
void KBWicImagePrendre(TGraphic& AImage, const TBitmap& ABitmap) {
  // The qualified call bypasses TKBPngImage::Assign, which would take the bitmap for a foreign
  // picture and clear the resource name, treatment and scaling fields. A later clone needs them.
  if (auto* png = dynamic_cast<TPngImage*>(&AImage))
    png->TPngImage::Assign(ABitmap);
  else
    AImage.Assign(ABitmap);
}

}  // namespace

// The code 0x88982F60, for instance, puts WINCODEC_ERR_BADIMAGE into the message; a code not in
// the table gives the general text, without its number.
String TexteErreurWinCodec(uint32_t ACode) {
  for (const KBWicImageCode& c : kKBWicImageCodes)
    if (c.Code == ACode) return Format(LoadResString(RS_ErreurWinCodec_S), {StringView(c.Nom)});
  return LoadResString(RS_ErreurWinCodecInconnue);
}

bool RedimensionnerImageWIC(TGraphic* AImage, int AWidth, int AHeight, int AModeInterpolation) {
  (void)AModeInterpolation;  // always the cubic filter
  // True means the cubic filter did the work. False covers a null or empty picture, one already at
  // the size, and also one resized by the stretch below, so it does not mean that the picture is
  // unchanged.
  if (AImage == nullptr || AImage->Width() == 0 || AImage->Height() == 0) return false;
  if (AImage->Width() == AWidth && AImage->Height() == AHeight) return false;
  try {
    if (auto* png = dynamic_cast<TPngImage*>(AImage)) {
      const std::unique_ptr<TPngImage> copie = RedimensionnerImageCubique(*png, AWidth, AHeight);
      // Qualified for the same reason as in KBWicImagePrendre: AppliquerEchelleDPI sets FUpscaled
      // just before the resize, and the overriding Assign would reset it.
      png->TPngImage::Assign(*copie);
      return true;
    }
    if (auto* bitmap = dynamic_cast<TBitmap*>(AImage)) {
      const std::unique_ptr<TBitmap> copie = RedimensionnerImageCubique(*bitmap, AWidth, AHeight);
      bitmap->Assign(*copie);
      return true;
    }
    // Other kinds of picture, such as a JPEG, have no cubic version here; the exception takes them
    // to the stretch below, and its text is dropped.
    throw Exception(TexteErreurWinCodec(kKBWicImageFormatNonGere));
  } catch (const std::exception&) {
    // Stretched instead.
    TBitmap etire;
    // An error raised in this block leaves the function, since the catch does not cover itself;
    // RedimensionnerGraphique catches it, but a direct caller has to be ready for it.
    etire.SetSize(AWidth, AHeight);
    etire.Canvas().StretchDraw(TRect{0, 0, AWidth, AHeight}, *AImage);
    KBWicImagePrendre(*AImage, etire);
    return false;
  }
}

void RedimensionnerGraphique(TGraphic& AGraphic, int AWidth, int AHeight) {
  // A side of 0 or 1 leaves the picture as it is, so 40 x 1 is refused and 2 x 2 is the smallest
  // result. Proportions are the caller's concern: each side is taken as given.
  if (AWidth <= 1 || AHeight <= 1) return;
  if (AGraphic.Width() == AWidth && AGraphic.Height() == AHeight) return;
  try {
    // The result is ignored because the stretch also gives the wanted size; the last argument has
    // no effect.
    RedimensionnerImageWIC(&AGraphic, AWidth, AHeight, 2);
  } catch (const std::exception&) {
    // The picture stays at its size.
  }
}

}  // namespace orv
