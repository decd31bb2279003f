// The document format of image and PDF output: A5, A4, A3 or a custom size (in pixels or
// millimetres, the width at most 3000 and the height at least 100), with its size in tenths of
// millimetres and in screen pixels.
#pragma once

#include <cstdint>

#include "platform/rtl/Types.h"

namespace orv {

enum TypeFormatDocument : uint8_t { impA5, impA4, impA3, impPersonnalise };
enum TypeUniteImageImp : uint8_t { imgMillimetre, imgPixel };

class TRenduImage {
public:
  static constexpr int32_t kTailleMaxDocPerso = 3000;
  static constexpr int32_t kTailleMinDocPerso = 100;

  TypeFormatDocument FormatDocument() const { return FFormatDocument; }
  void SetFormatDocument(TypeFormatDocument AFormat) { FFormatDocument = AFormat; }
  TSize TailleDocumentPersonnalise() const { return FTailleDocumentPersonnalise; }
  // The width is capped at 3000, the height raised to at least 100.
  void SetTailleDocumentPersonnaliseX(int32_t AValeur);
  void SetTailleDocumentPersonnaliseY(int32_t AValeur);
  TypeUniteImageImp UniteDocumentPersonnalise() const { return FUniteDocumentPersonnalise; }
  void SetUniteDocumentPersonnalise(TypeUniteImageImp AUnite) { FUniteDocumentPersonnalise = AUnite; }

  // Tenths of millimetres (portrait): the table for A5, A4 and A3; the custom size taken as
  // screen pixels otherwise.
  TSize TailleDocumentMM() const;
  TSize TailleDocumentPersonnaliseMM() const;
  // Screen pixels: the table's size for A5, A4 and A3, the custom size as stored otherwise.
  TSize TailleDocumentPixel() const;

  void Assign(const TRenduImage& ASource) { *this = ASource; }
  friend bool operator==(const TRenduImage&, const TRenduImage&) = default;

private:
  TypeFormatDocument FFormatDocument = impA4;
  TSize FTailleDocumentPersonnalise{1024, 768};
  TypeUniteImageImp FUniteDocumentPersonnalise = imgPixel;
};

}  // namespace orv
