/*
 * Works out the size of an output document, either from a table of paper formats or from the
 * custom size, which is held in screen pixels. Each size method deals with the custom format
 * first, because the table has no entry for it.
 */
#include "printing/options/RenduImage.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "printing/dessin/ConvertisseurUnitesImp.h"

namespace orv {

namespace {

// Width x height in millimetres, portrait: A5, A4, A3.
constexpr std::array<TSize, 3> kFormatsMm{{{148, 210}, {210, 297}, {297, 420}}};

}  // namespace

void TRenduImage::SetTailleDocumentPersonnaliseX(int32_t AValeur) {
  FTailleDocumentPersonnalise.cx = std::min(AValeur, kTailleMaxDocPerso);
}

void TRenduImage::SetTailleDocumentPersonnaliseY(int32_t AValeur) {
  FTailleDocumentPersonnalise.cy = std::max(AValeur, kTailleMinDocPerso);
}

// The format serves as index into kFormatsMm, so both must keep the same order. A4 gives 2100 by
// 2970, in tenths of millimetres.
TSize TRenduImage::TailleDocumentMM() const {
  if (FFormatDocument == impPersonnalise) return TailleDocumentPersonnaliseMM();
  const TSize mm = kFormatsMm[FFormatDocument];
  return TSize{mm.cx * 10, mm.cy * 10};
}

TSize TRenduImage::TailleDocumentPersonnaliseMM() const {
  const TConvertisseurUnitesImp convertisseur(ghcManuel);
  // Multiplying before rounding keeps the tenth: 270.93 mm gives 2709, where rounding first would
  // give 2710.
  return TSize{ArrondiImpression(convertisseur.PixelsEcranXEnMillimetres(FTailleDocumentPersonnalise.cx) * 10),
               ArrondiImpression(convertisseur.PixelsEcranYEnMillimetres(FTailleDocumentPersonnalise.cy) * 10)};
}

TSize TRenduImage::TailleDocumentPixel() const {
  if (FFormatDocument == impPersonnalise) return FTailleDocumentPersonnalise;
  const TSize mm = kFormatsMm[FFormatDocument];
  const TConvertisseurUnitesImp convertisseur(ghcImprimante);
  return TSize{convertisseur.MillimetresEnPixelsEcranX(mm.cx), convertisseur.MillimetresEnPixelsEcranY(mm.cy)};
}

}  // namespace orv
