// The fuzz target of a picture reader that decodes bytes into 32-bit or 24-bit pixels: whatever the
// bytes, decoding never crashes nor leaks, never allocates above 256 MB (the run stops there), and a
// picture it accepts has the depth the reader promises, a size and every pixel of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz/Commun.h"
#include "platform/rtl/ImageBmp.h"

namespace orv::fuzz {

template <typename Lire>
int EssayerLecteurImage(const uint8_t* AOctets, size_t ATaille, int ABitsParPixel, Lire&& ALire) {
  TPixelsBmp pixels;
  try {
    pixels = ALire(std::span<const uint8_t>(AOctets, ATaille));
  } catch (const EInvalidGraphic&) {
    return 0;
  }
  if (pixels.BitsParPixel != ABitsParPixel || pixels.Largeur <= 0 || pixels.Hauteur <= 0 ||
      pixels.Octets.size() != static_cast<size_t>(pixels.OctetsParLigne() * pixels.Hauteur))
    std::abort();
  return 0;
}

}  // namespace orv::fuzz

// The two entry points of such a target: ALecture is an expression of the bytes `AOctets`
// (a std::span<const uint8_t>) giving the pixels.
#define ORV_FUZZ_LECTEUR_IMAGE(ABits, ALecture)                                                       \
  extern "C" int LLVMFuzzerInitialize(int* AArgc, char*** AArgv) {                                    \
    orv::fuzz::LimiterAllocations(AArgc, AArgv, 256);                                                 \
    return 0;                                                                                         \
  }                                                                                                   \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctetsFuzz, size_t ATailleFuzz) {             \
    return orv::fuzz::EssayerLecteurImage(AOctetsFuzz, ATailleFuzz, ABits,                            \
                                          [](std::span<const uint8_t> AOctets) { return ALecture; }); \
  }
